/*
 * Makes a copy of a live SQLite database file through its own engine connection instead of copying
 * bytes. The constructor opens the existing file and checks it is a database, and compactCopy
 * first tries VACUUM INTO, then falls back to an online page-by-page backup. openDatabase and
 * closeDatabase share ownership of the engine handle through TSqliteHandle, whose deleter closes
 * it, so every thrown failure still closes the connection. close must be called for a close
 * failure to be reported; the destructor only closes without checking.
 */
#include "core/data/TZtDatabaseCopySource.h"

#include "core/data/EZtDataError.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {
using TSqliteHandle = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

QString sqliteMessage(sqlite3 *db, int rc)
{
    // Without a handle, the message comes from the result code alone.
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

TSqliteHandle openDatabase(const QString &file, int flags, int busyTimeoutMs)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    // The engine may give a handle even when opening fails; it is wrapped first so it is closed
    // after the throw, and its own message is used.
    TSqliteHandle db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(raw, rc), file));
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return db;
}

void closeDatabase(TSqliteHandle &db, const QString &file)
{
    // The plain close reports a busy connection instead of deferring it. The handle is released
    // only after success; on failure the wrapper's deleter closes it.
    const int rc = sqlite3_close(db.get());
    if (rc != SQLITE_OK)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(db.get(), rc), file));
    db.release();
}

void vacuumInto(sqlite3 *source, const QString &copyFile)
{
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(source, "VACUUM INTO ?1", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        const QByteArray target = QFile::encodeName(copyFile);
        rc = sqlite3_bind_text(stmt, 1, target.constData(), int(target.size()), SQLITE_TRANSIENT);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
    }
    // The message is read before finalizing; a prepare failure leaves stmt null, which finalize
    // accepts.
    const QString message = sqliteMessage(source, rc);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw EZtError(message);
}

// Every page as it is, in one read transaction, so as consistent as VACUUM INTO; it only skips the
// compaction. Never a byte copy of the file: that would miss the write-ahead log and could catch a
// checkpoint half-way.
void pageCopy(sqlite3 *source, const QString &copyFile, int busyTimeoutMs)
{
    TSqliteHandle target = openDatabase(copyFile, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, busyTimeoutMs);
    sqlite3_backup *backup = sqlite3_backup_init(target.get(), "main", source, "main");
    if (!backup)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(target.get(), SQLITE_ERROR), copyFile));
    // A page count of -1 copies every page in one step, so the copy is one snapshot.
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EZtError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(rc)), copyFile));
    closeDatabase(target, copyFile);
}
} // namespace

TZtDatabaseCopySource::TZtDatabaseCopySource(const QString &databaseFile, int busyTimeoutMs)
    : m_file(databaseFile), m_busyTimeoutMs(busyTimeoutMs)
{
    // Opened without the create flag, so a missing file fails here instead of making an empty
    // database.
    TSqliteHandle db = openDatabase(databaseFile, SQLITE_OPEN_READWRITE, busyTimeoutMs);
    // Opening is lazy: reading the catalogue proves the file is a database at all.
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "SELECT COUNT(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(db.get(), rc), databaseFile));
    m_db = db.release();
}

TZtDatabaseCopySource::~TZtDatabaseCopySource()
{
    if (m_db)
        sqlite3_close_v2(m_db);
}

QString TZtDatabaseCopySource::compactCopy(const QString &copyFile)
{
    // A file of the same name can only be a leftover of an interrupted backup of the same millisecond.
    ZtEngineRemoveDatabaseFile(copyFile);
    try {
        vacuumInto(m_db, copyFile);
        return QString();
    } catch (const EZtError &e) {
        // The partial output of the failed vacuum is removed before the page copy writes to the
        // same name.
        ZtEngineRemoveDatabaseFile(copyFile);
        try {
            pageCopy(m_db, copyFile, m_busyTimeoutMs);
        } catch (...) {
            ZtEngineRemoveDatabaseFile(copyFile);
            throw;
        }
        return e.message();
    }
}

void TZtDatabaseCopySource::close()
{
    // m_db is cleared before closing so the destructor cannot close it a second time, even if
    // closeDatabase throws.
    TSqliteHandle db(m_db, sqlite3_close_v2);
    m_db = nullptr;
    closeDatabase(db, m_file);
}

void ZtEngineRemoveDatabaseFile(const QString &file, QStringList *failures)
{
    // The bare file, then the rollback journal and write-ahead log files; a file that is absent is
    // not a failure.
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString path = file + suffix;
        if (QFileInfo::exists(path) && !QFile::remove(path) && failures)
            failures->append(path);
    }
}
