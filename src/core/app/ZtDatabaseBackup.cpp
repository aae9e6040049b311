#include "core/app/ZtDatabaseBackup.h"

#include "core/data/EZtDataError.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <sqlite3.h>
#include <typeinfo>

namespace {
using TSqliteHandle = std::unique_ptr<sqlite3, int (*)(sqlite3 *)>;

QString sqliteMessage(sqlite3 *db, int rc)
{
    return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
}

TSqliteHandle openDatabase(const QString &file, int flags, int busyTimeoutMs)
{
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &raw, flags, nullptr);
    TSqliteHandle db(raw, sqlite3_close_v2);
    if (rc != SQLITE_OK)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(raw, rc), file));
    sqlite3_busy_timeout(raw, busyTimeoutMs);
    return db;
}

void closeDatabase(TSqliteHandle &db, const QString &file)
{
    const int rc = sqlite3_close(db.get());
    if (rc != SQLITE_OK)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(db.get(), rc), file));
    db.release();
}

// The live database: read-write like any other connection of the program, so that SQLite can
// recover a log left by a crashed writer; never created, its content only read.
TSqliteHandle openSource(const QString &databaseFile, int busyTimeoutMs)
{
    TSqliteHandle db = openDatabase(databaseFile, SQLITE_OPEN_READWRITE, busyTimeoutMs);
    // Opening is lazy: reading the catalogue proves the file is a database at all.
    sqlite3_stmt *stmt = nullptr;
    int rc = sqlite3_prepare_v2(db.get(), "SELECT COUNT(*) FROM sqlite_master", -1, &stmt, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW)
        throw EZtError(QStringLiteral("%1 (%2)").arg(sqliteMessage(db.get(), rc), databaseFile));
    return db;
}

// A copy and the side files SQLite may have made next to it.
void removeCopy(const QString &copyFile, QStringList *failures = nullptr)
{
    for (const QString &suffix :
         {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        const QString file = copyFile + suffix;
        if (QFileInfo::exists(file) && !QFile::remove(file) && failures)
            failures->append(file);
    }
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
    const int rc = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (rc != SQLITE_DONE)
        throw EZtError(QStringLiteral("%1 (%2)").arg(QString::fromUtf8(sqlite3_errstr(rc)), copyFile));
    closeDatabase(target, copyFile);
}

QString compactCopy(sqlite3 *source, const QString &copyFile, int busyTimeoutMs)
{
    // A file of the same name can only be a leftover of an interrupted backup of the same millisecond.
    removeCopy(copyFile);
    try {
        vacuumInto(source, copyFile);
        return QString();
    } catch (const EZtError &e) {
        removeCopy(copyFile);
        try {
            pageCopy(source, copyFile, busyTimeoutMs);
        } catch (...) {
            removeCopy(copyFile);
            throw;
        }
        return e.message();
    }
}

QString className(const std::exception &e)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(e).name());
}

quint32 modificationSeconds(const QString &file)
{
    const qint64 seconds = QFileInfo(file).lastModified().toSecsSinceEpoch();
    return quint32(std::clamp<qint64>(seconds, 0, 0xFFFFFFFFLL));
}
} // namespace

TZtMsgKind TRecBackupResult::messageKind() const
{
    return Succeeded ? mtInformation : mtError;
}

QString TRecBackupResult::messageText() const
{
    return Succeeded ? ZtBackupDoneText() : ZtBackupFailedText();
}

QString TRecBackupResult::errorBoxText() const
{
    return Succeeded ? QString()
                     : ErrorClass + QStringLiteral(": Impossibile aprire il DB - ") + ErrorMessage;
}

QString ZtBackupDoneText()
{
    return QStringLiteral("Effettuato backup del database");
}

QString ZtBackupFailedText()
{
    return QStringLiteral("Errore nel backup del database");
}

QString ZtBackupFilePattern()
{
    return QStringLiteral("*.bak.db.gz");
}

QString ZtBackupTimeStamp(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd'+'hh-mm-ss-zzz"));
}

QString ZtBackupCopyName(const QString &databaseFile, const QDateTime &time)
{
    return QFileInfo(databaseFile).completeBaseName() + QLatin1Char('.') + ZtBackupTimeStamp(time) +
           QStringLiteral(".bak.db");
}

QDateTime ZtBackupFileTime(const QFileInfo &file)
{
    const QDateTime birth = file.birthTime();
    return birth.isValid() ? birth : file.lastModified();
}

QStringList ZtPruneBackups(const QString &dataFolder, QStringList *failures)
{
    struct Backup
    {
        QString path;
        QString name;
        QDateTime time;
    };
    std::vector<Backup> backups;
    const QFileInfoList files =
        QDir(dataFolder)
            .entryInfoList({ZtBackupFilePattern()}, QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    for (const QFileInfo &file : files)
        backups.push_back({file.absoluteFilePath(), file.fileName(), ZtBackupFileTime(file)});
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.time != b.time ? a.time > b.time : a.name > b.name;
    });
    QStringList deleted;
    for (std::size_t i = 1; i < backups.size(); ++i) {
        if (QFile::remove(backups[i].path))
            deleted.append(backups[i].path);
        else if (failures)
            failures->append(backups[i].path);
    }
    return deleted;
}

QString ZtBackupCompactCopy(const QString &databaseFile, const QString &copyFile, int busyTimeoutMs)
{
    TSqliteHandle source = openSource(databaseFile, busyTimeoutMs);
    const QString compactionError = compactCopy(source.get(), copyFile, busyTimeoutMs);
    closeDatabase(source, databaseFile);
    return compactionError;
}

TRecBackupResult ZtDatabaseBackup(const QString &databaseFile, const TRecBackupOptions &options)
{
    TRecBackupResult result;
    const QFileInfo database(databaseFile);
    const QString folder = database.absolutePath();
    QString copyFile;
    try {
        // Opened before pruning: a missing or damaged file must not cost the earlier backups.
        TSqliteHandle source = openSource(database.absoluteFilePath(), options.BusyTimeoutMs);
        result.PrunedFiles = ZtPruneBackups(folder, &result.Warnings);

        const QDateTime time = options.TimeStamp.isValid() ? options.TimeStamp : QDateTime::currentDateTime();
        result.CopyName = ZtBackupCopyName(databaseFile, time);
        copyFile = QDir(folder).filePath(result.CopyName);
        result.CompactionError = compactCopy(source.get(), copyFile, options.BusyTimeoutMs);
        // The snapshot is taken; holding the connection longer would only delay checkpoints.
        closeDatabase(source, databaseFile);

        result.CopyModified = modificationSeconds(copyFile);
        const QString backupFile = copyFile + QStringLiteral(".gz");
        ZtGzipFile(copyFile, backupFile, result.CopyName.toLatin1(), result.CopyModified, options.WrapOutput);
        result.BackupFile = backupFile;
        result.Succeeded = true;
    } catch (const EZtError &e) {
        result.ErrorClass = className(e);
        result.ErrorMessage = e.message();
    } catch (const std::exception &e) {
        result.ErrorClass = className(e);
        result.ErrorMessage = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.ErrorClass = QStringLiteral("Exception");
        result.ErrorMessage = QStringLiteral("Unknown error");
    }
    // The uncompressed copy is only a step: it never stays, whatever happened above.
    if (!copyFile.isEmpty())
        removeCopy(copyFile, &result.Warnings);
    return result;
}
