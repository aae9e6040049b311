// Database backup against real files: real SQLite databases, gzip files checked by the system's
// gzip, restored copies checked by SQLite itself.
#include "TestProgramFolder.h"

#include "core/app/ZtDatabaseBackup.h"
#include "core/app/ZtGzip.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <sqlite3.h>

namespace {
// The gzip command's exit code and standard output.
struct ToolRun
{
    // Stays -1 when the process did not finish within the timeout or did not exit normally, so any
    // comparison with 0 then fails.
    int exitCode = -1;
    QByteArray output;
};

// Runs a program to completion, waiting at most two minutes, optionally in a given working folder;
// only standard output is read, standard error is not.
ToolRun runTool(const QString &program, const QStringList &arguments, const QString &folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.output = process.readAllStandardOutput();
    return run;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

// Encodes a value least significant byte first, as gzip stores its header time and its trailer
// length: 0x01020304 gives the bytes 04 03 02 01.
QByteArray le32Bytes(quint32 value)
{
    QByteArray bytes;
    for (int i = 0; i < 4; ++i)
        bytes.append(char((value >> (8 * i)) & 0xFF));
    return bytes;
}

// The inverse of le32Bytes: it starts from the highest byte at at+3 and shifts each lower one in,
// so at+3 must lie inside bytes.
quint32 le32(const QByteArray &bytes, qsizetype at)
{
    quint32 value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(at + i));
    return value;
}

// The fixed fields of a gzip header written with only the name flag.
struct GzipHeader
{
    QByteArray start; // magic, method, flags
    quint32 mtime = 0;
    QByteArray extraFlagsAndSystem;
    QByteArray name;
};

// Fewer than 11 bytes give an empty header, whose empty start never equals the four expected bytes
// in verifyBackup.
GzipHeader gzipHeader(const QByteArray &bytes)
{
    GzipHeader header;
    if (bytes.size() < 11)
        return header;
    header.start = bytes.left(4);
    header.mtime = le32(bytes, 4);
    header.extraFlagsAndSystem = bytes.mid(8, 2);
    // Without a terminator after offset 10 the name field was cut off, and the name stays empty.
    const qsizetype end = bytes.indexOf('\0', 10);
    header.name = end < 0 ? QByteArray() : bytes.mid(10, end - 10);
    return header;
}

// The names in a folder, files and folders alike.
QStringList entries(const QString &folder)
{
    // Hidden and system entries are listed too, so any leftover file shows up in the folder
    // comparisons; the name order makes the list comparable with a sorted expectation.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Test set-up that cannot go on after a failure.
void require(bool condition, const char *what)
{
    // qFatal ends the whole test process, so a set-up step never goes on with a half-built
    // database.
    if (!condition)
        qFatal("set-up failed: %s", what);
}

// One connection of its own for the time of `work`.
void withDatabase(const QString &file, const std::function<void(QSqlDatabase &)> &work)
{
    // Each call takes a new connection name, so a name is never reused while Qt may still hold it.
    static int counter = 0;
    const QString name = QStringLiteral("tst_backup#%1").arg(++counter);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            qFatal("cannot open %s: %s", qPrintable(file), qPrintable(db.lastError().text()));
        // work runs while the connection is open; db.close and the end of the block follow before
        // the name is removed.
        work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Binds the values in order, then returns the first column of the first row; a failed query or an
// empty result ends the process.
QVariant scalar(QSqlDatabase &db, const QString &sql, const QVariantList &values = {})
{
    QSqlQuery q(db);
    q.prepare(sql);
    for (const QVariant &value : values)
        q.addBindValue(value);
    if (!q.exec() || !q.next())
        qFatal("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return q.value(0);
}

// Every row of every table, in row order: two databases with equal dumps hold the same data.
QMap<QString, QList<QVariantList>> dump(const QString &file)
{
    QMap<QString, QList<QVariantList>> tables;
    withDatabase(file, [&](QSqlDatabase &db) {
        QSqlQuery names(db);
        names.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
        QStringList tableNames;
        while (names.next())
            tableNames << names.value(0).toString();
        for (const QString &table : tableNames) {
            QSqlQuery rows(db);
            // Doubling embedded quotes turns any table name into a valid quoted identifier.
            const QString quoted = QLatin1Char('"') +
                                   QString(table).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                                   QLatin1Char('"');
            // Without ORDER BY SQLite guarantees no row order, so two databases with the same rows
            // could still give different lists.
            if (!rows.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(quoted)))
                qFatal("%s", qPrintable(rows.lastError().text()));
            // Indexing creates an entry even for an empty table, so a table present on one side
            // only makes the dumps differ.
            QList<QVariantList> &list = tables[table];
            while (rows.next()) {
                QVariantList row;
                for (int c = 0; c < rows.record().count(); ++c)
                    row << rows.value(c);
                list << row;
            }
        }
    });
    return tables;
}

QString pragma(const QString &file, const QString &name)
{
    QString value;
    withDatabase(file, [&](QSqlDatabase &db) {
        value = scalar(db, QStringLiteral("PRAGMA %1").arg(name)).toString();
    });
    return value;
}

// Lakes and surveys with long notes; the last third of the surveys deleted again, so the file has
// free pages that a compaction removes.
void fillDatabase(const QString &file, int surveys)
{
    withDatabase(file, [&](QSqlDatabase &db) {
        // One transaction for all inserts and the delete, committed once at the end.
        db.transaction();
        QSqlQuery lake(db);
        lake.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Notes) VALUES (?, ?)"));
        for (int i = 1; i <= 5; ++i) {
            lake.addBindValue(QStringLiteral("Lago %1 àèìòù").arg(i));
            // Each repetition contains %1, and arg replaces every occurrence of the lowest marker,
            // so all 40 copies carry i.
            lake.addBindValue(QStringLiteral("Sponde %1 ").repeated(40).arg(i));
            require(lake.exec(), "insert lake");
        }
        QSqlQuery survey(db);
        survey.prepare(
            QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, FormNumber, Surveyor, Arbo, Notes) "
                           "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < surveys; ++i) {
            // LakeID cycles over 1..5, the five lakes just inserted; ShoreID cycles over 1..3.
            survey.addBindValue(i % 5 + 1);
            survey.addBindValue(i % 3 + 1);
            survey.addBindValue(i);
            survey.addBindValue(QStringLiteral("Surveyor %1").arg(i % 7));
            survey.addBindValue(i * 0.05);
            // Notes of sixty repetitions make each survey take much room, so deleting a third of
            // them leaves free pages behind.
            survey.addBindValue(QStringLiteral("canneto %1, riva erosa; ").repeated(60).arg(i));
            require(survey.exec(), "insert survey");
        }
        QSqlQuery remove(db);
        remove.prepare(QStringLiteral("DELETE FROM Survey WHERE SurveyID > ?"));
        // Keeps ids up to surveys - surveys/3: with 300 surveys ids above 200 go and 200 stay,
        // with 30 surveys 20 stay, the counts the tests check.
        remove.addBindValue(surveys - surveys / 3);
        require(remove.exec(), "delete surveys");
        require(db.commit(), "commit");
    });
}

// Unpacks a backup with the system's gzip into a folder of its own, taking the name and time from
// the header (-N); returns the unpacked file.
QString unpack(const QString &backupFile, const QString &folder)
{
    const QString packed = QDir(folder).filePath(QStringLiteral("packed.gz"));
    // The backup is copied first because gzip -d removes the .gz it unpacks, and the original must
    // stay in the data folder.
    if (!QFile::copy(backupFile, packed))
        return QString();
    // -N takes the name and time from the header, so the unpacked file shows what the backup wrote
    // there.
    if (runTool(QStringLiteral("gzip"), {QStringLiteral("-d"), QStringLiteral("-N"), packed}, folder)
            .exitCode != 0)
        return QString();
    const QStringList files = entries(folder);
    // With the .gz gone after unpacking, exactly one file must remain; anything else gives an
    // empty path, which the callers' comparisons reject.
    return files.size() == 1 ? QDir(folder).filePath(files.first()) : QString();
}

// A disk that fills up: takes `room` bytes, then fails as a full disk does.
class FullDisk : public QIODevice
{
public:
    // Opens itself at construction so the backup can write to it at once; writes pass through to
    // file until room bytes are used up.
    FullDisk(QIODevice &file, qint64 room) : m_file(file), m_room(room) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 size) override
    {
        // Once room is used up, every write fails with the text a full disk gives, which
        // failingCompressionLeavesNoCopy looks for in the backup's message.
        if (m_room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        // A write larger than the room left is cut short: with 100 bytes of room, a 150-byte write
        // writes and returns 100, and the next write fails.
        const qint64 written = m_file.write(data, qMin(size, m_room));
        // A failed underlying write (-1) gives no room back.
        m_room -= qMax<qint64>(written, 0);
        return written;
    }

private:
    QIODevice &m_file;
    qint64 m_room;
};

// A long run of zeros, read in pieces, never held in memory.
class Zeros : public QIODevice
{
public:
    // Unbuffered, so QIODevice reads no further ahead into a buffer of its own; size() tells
    // readers where the data ends.
    explicit Zeros(qint64 size) : m_size(size) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    qint64 size() const override { return m_size; }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // pos() counts the bytes already handed out, so the last read is shortened, and at the end
        // n is 0.
        const qint64 n = qMin(maxSize, m_size - pos());
        std::memset(data, 0, size_t(n));
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    qint64 m_size;
};

// Run as a second process: commits rows that stay in the write-ahead log, then holds a write
// transaction open until told on standard input to commit it.
int holdWriteTransaction(const char *databaseFile)
{
    sqlite3 *db = nullptr;
    // Exit code 2 means the file could not be opened, 1 any later failure; the test expects 0.
    if (sqlite3_open_v2(databaseFile, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 2;
    auto exec = [db](const char *sql) {
        return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    auto insertLakes = [db](const char *prefix) {
        sqlite3_stmt *stmt = nullptr;
        // One prepared statement serves all 50 rows, reset after each step.
        if (sqlite3_prepare_v2(db, "INSERT INTO Lake (LakeName) VALUES (?)", -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        bool ok = true;
        for (int i = 0; i < 50 && ok; ++i) {
            const QByteArray name = QByteArray(prefix) + ' ' + QByteArray::number(i);
            // SQLITE_TRANSIENT makes SQLite copy the text, since name is rebuilt on every pass.
            sqlite3_bind_text(stmt, 1, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(stmt) == SQLITE_DONE && sqlite3_reset(stmt) == SQLITE_OK;
        }
        sqlite3_finalize(stmt);
        return ok;
    };
    auto changeNotes = [db] {
        sqlite3_stmt *stmt = nullptr;
        const char note[] = "uncommitted change";
        const bool ok =
            sqlite3_prepare_v2(db, "UPDATE Lake SET Notes = ?", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(stmt, 1, note, int(sizeof note - 1), SQLITE_STATIC) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_DONE;
        sqlite3_finalize(stmt);
        return ok;
    };
    // Committed rows stay in the write-ahead log: no checkpoint copies them into the file.
    const bool ready = exec("PRAGMA wal_autocheckpoint=0") && exec("BEGIN") && insertLakes("Committed") &&
                       exec("COMMIT") && exec("BEGIN IMMEDIATE") && insertLakes("Uncommitted") &&
                       changeNotes();
    // The parent waits for this line before it starts the backup, so the log and the open
    // transaction are already in place.
    std::printf(ready ? "ready\n" : "failed\n");
    std::fflush(stdout);
    char answer[16] = {};
    // Blocks until the parent sends a line; input that ends without one leaves told false, and the
    // transaction is not committed.
    const bool told = std::fgets(answer, sizeof answer, stdin) != nullptr;
    const bool committed = told && exec("COMMIT");
    sqlite3_close(db);
    return ready && committed ? 0 : 1;
}
} // namespace

// Each test gets a fresh program folder from init; results are checked with separate connections
// and the system's gzip rather than with the code under test.
class TstBackup : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    // The folder holding the database, where backups are written and pruned.
    QString dataFolder() const { return QFileInfo(m_folder->databaseFile()).absolutePath(); }

    // An earlier backup file, with a modification time `minutesAgo` in the past.
    QString makeEarlierBackup(const QString &name, int minutesAgo)
    {
        const QString path = QDir(dataFolder()).filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("earlier backup") < 0)
            qFatal("cannot write %s", qPrintable(path));
        // Only the modification time is moved back; the creation time stays the moment of writing,
        // which pruneOrdersByCreationTime relies on.
        file.setFileTime(QDateTime::currentDateTime().addSecs(-60 * minutesAgo),
                         QFileDevice::FileModificationTime);
        file.close();
        return path;
    }

    // The common checks of a finished backup: the file, its header and its content restored by gzip.
    void verifyBackup(const TRecBackupResult &result, qint64 startSeconds, qint64 endSeconds,
                      const QString &expectedContentOf)
    {
        QVERIFY2(result.Succeeded, qPrintable(result.errorBoxText()));
        QCOMPARE(result.messageKind(), mtInformation);
        QCOMPARE(result.messageText(), QStringLiteral("Effettuato backup del database"));
        QCOMPARE(result.errorBoxText(), QString());
        QCOMPARE(result.CompactionError, QString());
        QCOMPARE(result.Warnings, QStringList());
        QVERIFY(result.CopyName.startsWith(QStringLiteral("LakeData.")));
        QVERIFY(result.CopyName.endsWith(QStringLiteral(".bak.db")));
        QCOMPARE(result.BackupFile, QDir(dataFolder()).filePath(result.CopyName + QStringLiteral(".gz")));

        // gunzip -t checks the deflate stream, the checksum and the length independently of the
        // writer.
        QCOMPARE(runTool(QStringLiteral("gunzip"), {QStringLiteral("-t"), result.BackupFile}).exitCode, 0);
        const QByteArray bytes = readFile(result.BackupFile);
        const GzipHeader header = gzipHeader(bytes);
        // The flags byte is 08, the name flag alone, so the name follows the ten fixed bytes
        // directly.
        QCOMPARE(header.start, QByteArray("\x1F\x8B\x08\x08", 4));
        QCOMPARE(header.extraFlagsAndSystem, QByteArray(2, '\0'));
        QCOMPARE(header.name, result.CopyName.toLatin1());
        // The header time is the one the result reports and falls between the moments before and
        // after the backup.
        QCOMPARE(header.mtime, result.CopyModified);
        QVERIFY(qint64(header.mtime) >= startSeconds && qint64(header.mtime) <= endSeconds);

        QTemporaryDir restoreDir;
        const QString restored = unpack(result.BackupFile, restoreDir.path());
        QCOMPARE(QFileInfo(restored).fileName(), result.CopyName);
        QCOMPARE(QFileInfo(restored).lastModified().toSecsSinceEpoch(), qint64(header.mtime));
        // The trailer's last four bytes hold the unpacked length modulo 2^32, which for these
        // small databases is the file size.
        QCOMPARE(QFileInfo(restored).size(), qint64(le32(bytes, bytes.size() - 4)));
        QCOMPARE(pragma(restored, QStringLiteral("integrity_check")), QStringLiteral("ok"));
        // fillDatabase left free pages, so zero here shows the copy was compacted.
        QCOMPARE(pragma(restored, QStringLiteral("freelist_count")), QStringLiteral("0"));
        // An empty path skips the content comparison where the source changes during the test.
        if (!expectedContentOf.isEmpty())
            QCOMPARE(dump(restored), dump(expectedContentOf));
    }

private slots:
    // Every test function gets a new folder with a fresh database; cleanup removes it afterwards.
    void init() { m_folder = std::make_unique<TestProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    void copyName_data()
    {
        QTest::addColumn<QString>("databaseFile");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        // Names are base name, date and time with three-digit milliseconds: 9:05:03.120 gives
        // 09-05-03-120.
        const QDate day(2011, 7, 14);
        QTest::newRow("example") << QStringLiteral("/data/LakeData.db") << QDateTime(day, QTime(9, 5, 3, 120))
                                 << QStringLiteral("LakeData.2011-07-14+09-05-03-120.bak.db");
        QTest::newRow("same second, next millisecond")
            << QStringLiteral("/data/LakeData.db") << QDateTime(day, QTime(9, 5, 3, 121))
            << QStringLiteral("LakeData.2011-07-14+09-05-03-121.bak.db");
        // Zero milliseconds still take three digits, and a bare file name works as a full path
        // does.
        QTest::newRow("afternoon, zero milliseconds")
            << QStringLiteral("LakeData.db") << QDateTime(QDate(2024, 12, 1), QTime(23, 59, 59, 0))
            << QStringLiteral("LakeData.2024-12-01+23-59-59-000.bak.db");
    }

    void copyName()
    {
        QFETCH(QString, databaseFile);
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        QCOMPARE(ZtBackupCopyName(databaseFile, time), expected);
        // Every generated name plus .gz must match the pattern ZtBackupFilePattern returns.
        QVERIFY(QDir::match(ZtBackupFilePattern(), expected + QStringLiteral(".gz")));
    }

    void gzipWriter_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<quint32>("mtime");
        QByteArray text;
        // About 3 MiB of repetitive text, which compresses well.
        for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
            text += "riva " + QByteArray::number(i % 977) + " canneto, ";
        // Seeded random bytes, the same on every run, which hardly compress; the extra 7 bytes
        // make the size no power-of-two multiple.
        QByteArray noise(2 * 1024 * 1024 + 7, Qt::Uninitialized);
        QRandomGenerator generator(8);
        for (char &c : noise)
            c = char(generator.bounded(256));
        QTest::newRow("empty") << QByteArray() << QByteArray("empty.bak.db") << quint32(0);
        QTest::newRow("one byte") << QByteArray("x") << QByteArray("a") << quint32(1310630703);
        // Exactly 1 MiB, with the largest time 0xFFFFFFFF so all four time bytes are set.
        QTest::newRow("exactly one read chunk")
            << text.left(1024 * 1024) << QByteArray("chunk.db") << 0xFFFFFFFFu;
        QTest::newRow("text over several chunks")
            << text << QByteArray("LakeData.2011-07-14+09-05-03-120.bak.db") << quint32(1700000000);
        QTest::newRow("incompressible") << noise << QByteArray("noise.bin") << quint32(86400);
    }

    void gzipWriter()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, name);
        QFETCH(quint32, mtime);
        QTemporaryDir dir;
        const QString source = QDir(dir.path()).filePath(QStringLiteral("source"));
        const QString target = QDir(dir.path()).filePath(QStringLiteral("target.gz"));
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        file.close();

        // The returned count is the number of bytes read from the source.
        QCOMPARE(ZtGzipFile(source, target, name, mtime), quint64(content.size()));
        QCOMPARE(runTool(QStringLiteral("gunzip"), {QStringLiteral("-t"), target}).exitCode, 0);
        const ToolRun unpacked = runTool(QStringLiteral("gzip"), {QStringLiteral("-dc"), target});
        QCOMPARE(unpacked.exitCode, 0);
        QVERIFY(unpacked.output == content);
        const QByteArray bytes = readFile(target);
        // Ten fixed bytes: start with the name flag, the time little-endian, then zero extra flags
        // and system.
        QCOMPARE(bytes.left(10), QByteArray("\x1F\x8B\x08\x08", 4) + le32Bytes(mtime) + QByteArray(2, '\0'));
        QCOMPARE(bytes.mid(10, name.size() + 1), name + QByteArray(1, '\0'));
        QCOMPARE(le32(bytes, bytes.size() - 4), quint32(content.size()));
        // Nothing but the source and the output is left in the folder.
        QCOMPARE(entries(dir.path()), QStringList({QStringLiteral("source"), QStringLiteral("target.gz")}));
    }

    // The trailer keeps the length modulo 2^32; gzip checks it against what it unpacks.
    void gzipLengthPast4GiB()
    {
        QTemporaryDir dir;
        const QString target = QDir(dir.path()).filePath(QStringLiteral("zeros.gz"));
        // 2^32 + 5 bytes, so modulo 2^32 the trailer must hold 5.
        const qint64 size = (qint64(1) << 32) + 5;
        Zeros zeros(size);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The zeros come from Zeros in pieces, so more than 4 GiB passes through without being
        // held in memory.
        QCOMPARE(ZtGzipWrite(zeros, file, QByteArray("zeros"), 0, 1), quint64(size));
        file.close();
        QCOMPARE(le32(readFile(target), QFileInfo(target).size() - 4), quint32(5));
        QCOMPARE(runTool(QStringLiteral("gunzip"), {QStringLiteral("-t"), target}).exitCode, 0);
    }

    void backupRestoresSameDatabase_data()
    {
        QTest::addColumn<bool>("sessionOpen");
        QTest::newRow("session closed") << false;
        QTest::newRow("session open") << true;
    }

    void backupRestoresSameDatabase()
    {
        QFETCH(bool, sessionOpen);
        const QString database = m_folder->databaseFile();
        fillDatabase(database, 300);
        // Free pages must exist first, or freelist_count 0 in the restored copy would prove no
        // compaction.
        QVERIFY(pragma(database, QStringLiteral("freelist_count")).toInt() > 0);
        // With a session open the program's own connection holds the database while the backup
        // runs.
        if (sessionOpen)
            QVERIFY(m_folder->openSession());

        const qint64 start = QDateTime::currentSecsSinceEpoch();
        const TRecBackupResult result = ZtDatabaseBackup(database);
        verifyBackup(result, start, QDateTime::currentSecsSinceEpoch(), database);
        QCOMPARE(result.PrunedFiles, QStringList());
        // Compression with compaction must at least halve the size for these repetitive notes.
        QVERIFY(QFileInfo(result.BackupFile).size() < QFileInfo(database).size() / 2);
        QVERIFY(result.CopyModified > 0);

        // Nothing else is left in the data folder: no copy, no temporary.
        QStringList expected{QStringLiteral("LakeData.db"), QFileInfo(result.BackupFile).fileName()};
        if (sessionOpen) {
            // These files exist while the session's connection is open.
            expected << QStringLiteral("LakeData.db-shm") << QStringLiteral("LakeData.db-wal");
            // The session goes on working on its connection.
            QSqlQuery q(m_folder->dataModule()->ADOConnMain->database());
            QVERIFY(q.exec(QStringLiteral("SELECT COUNT(*) FROM Survey")) && q.next());
            // 300 surveys less the 100 deleted by fillDatabase.
            QCOMPARE(q.value(0).toInt(), 200);
        }
        expected.sort();
        QCOMPARE(entries(dataFolder()).join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    }

    // Another process has committed rows that are still only in the write-ahead log and holds a
    // write transaction open: the backup has the first and none of the second.
    void backupWhileAnotherProcessWrites()
    {
        const QString database = m_folder->databaseFile();
        fillDatabase(database, 30);
        QProcess writer;
        // Starts this same test program with --hold-write, which main routes to
        // holdWriteTransaction.
        writer.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--hold-write"), database});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(30000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("ready"));
        // The committed rows are in the log file, not yet in the database file.
        QVERIFY(QFileInfo(database + QStringLiteral("-wal")).size() > 0);

        const qint64 start = QDateTime::currentSecsSinceEpoch();
        const TRecBackupResult result = ZtDatabaseBackup(database);
        const qint64 end = QDateTime::currentSecsSinceEpoch();
        // Only after the backup is the writer told to commit; closing its input ends fgets either
        // way.
        writer.write("commit\n");
        writer.closeWriteChannel();
        QVERIFY(writer.waitForFinished(30000));
        QCOMPARE(writer.exitCode(), 0);
        verifyBackup(result, start, end, QString());

        QTemporaryDir restoreDir;
        const QString restored = unpack(result.BackupFile, restoreDir.path());
        const QString count = QStringLiteral("SELECT COUNT(*) FROM Lake WHERE LakeName LIKE ?");
        const QString changed = QStringLiteral("SELECT COUNT(*) FROM Lake WHERE Notes = ?");
        withDatabase(restored, [&](QSqlDatabase &db) {
            // The 50 committed rows from the log are in the backup, the uncommitted rows and note
            // changes are not, and 30 - 10 = 20 surveys remain.
            QCOMPARE(scalar(db, count, {QStringLiteral("Committed %")}).toInt(), 50);
            QCOMPARE(scalar(db, count, {QStringLiteral("Uncommitted %")}).toInt(), 0);
            QCOMPARE(scalar(db, changed, {QStringLiteral("uncommitted change")}).toInt(), 0);
            QCOMPARE(scalar(db, QStringLiteral("SELECT COUNT(*) FROM Survey")).toInt(), 20);
        });
        // The writer's transaction did go through afterwards: it was real.
        withDatabase(database, [&](QSqlDatabase &db) {
            QCOMPARE(scalar(db, count, {QStringLiteral("Uncommitted %")}).toInt(), 50);
        });
    }

    void pruneKeepsNewestEarlierBackup_data()
    {
        QTest::addColumn<QStringList>("earlier"); // oldest first
        // Indices refer to the earlier list as given, before any path is taken out.
        QTest::addColumn<int>("expectedKept");    // index into earlier, -1 none
        QTest::newRow("none") << QStringList() << -1;
        QTest::newRow("one") << QStringList{QStringLiteral("LakeData.2020-01-01+00-00-00-000.bak.db.gz")}
                             << 0;
        // The newest has the lowest name and the oldest not the highest: only the age decides.
        QTest::newRow("three") << QStringList{QStringLiteral("LakeData.2022-01-01+00-00-00-000.bak.db.gz"),
                                              QStringLiteral("Other.bak.db.gz"),
                                              QStringLiteral("LakeData.2019-01-01+00-00-00-000.bak.db.gz")}
                               << 2;
    }

    void pruneKeepsNewestEarlierBackup()
    {
        QFETCH(QStringList, earlier);
        QFETCH(int, expectedKept);
        QStringList paths;
        for (int i = 0; i < earlier.size(); ++i) {
            // Ages fall by 10 minutes per place: with three files the first is 30, the second 20
            // and the last 10 minutes old, so the last listed is the newest.
            paths << makeEarlierBackup(earlier[i], 10 * int(earlier.size() - i));
            QTest::qWait(20); // distinct creation times
        }
        // Files that only look alike stay untouched.
        const QStringList bystanders{QStringLiteral("LakeData.bak.db.gz.old"), QStringLiteral("notes.txt"),
                                     QStringLiteral("LakeData.2019-01-01+00-00-00-000.BAK.DB.GZ")};
        for (const QString &name : bystanders)
            makeEarlierBackup(name, 100);
        // A folder with a backup-like name must not be pruned either.
        QVERIFY(QDir(dataFolder()).mkdir(QStringLiteral("folder.bak.db.gz")));

        const qint64 start = QDateTime::currentSecsSinceEpoch();
        const TRecBackupResult result = ZtDatabaseBackup(m_folder->databaseFile());
        verifyBackup(result, start, QDateTime::currentSecsSinceEpoch(), m_folder->databaseFile());

        QStringList expected = bystanders;
        expected << QStringLiteral("folder.bak.db.gz") << QStringLiteral("LakeData.db")
                 << QFileInfo(result.BackupFile).fileName();
        QStringList pruned = paths;
        // takeAt removes the kept backup from the pruned list and adds its file name to the
        // expected folder; every other earlier backup must be reported as pruned.
        if (expectedKept >= 0)
            expected << pruned.takeAt(expectedKept).section(QLatin1Char('/'), -1);
        expected.sort();
        QCOMPARE(entries(dataFolder()).join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
        // Both lists are sorted because the order of reporting is not what is checked.
        QStringList reported = result.PrunedFiles;
        reported.sort();
        pruned.sort();
        QCOMPARE(reported, pruned);
    }

    // Creation time decides where the file system keeps it; otherwise the modification time.
    void pruneOrdersByCreationTime()
    {
        // The first file is created first, but its modification time is then moved an hour ahead
        // of the second's.
        const QString first = makeEarlierBackup(QStringLiteral("a.bak.db.gz"), 0);
        QTest::qWait(20);
        const QString second = makeEarlierBackup(QStringLiteral("b.bak.db.gz"), 0);
        QFile touched(first);
        QVERIFY(touched.open(QIODevice::Append));
        QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                                    QFileDevice::FileModificationTime));
        touched.close();
        // Where the file system records creation times, the first file is older and goes;
        // otherwise by modification time the first is newer, so the second goes.
        const bool birthTimes = QFileInfo(first).birthTime().isValid();
        const QString kept = birthTimes ? second : first;

        // Exactly one file is reported, since the newest earlier backup stays.
        QCOMPARE(ZtPruneBackups(dataFolder()), QStringList{birthTimes ? first : second});
        QVERIFY(QFileInfo::exists(kept));
    }

    // Folder names reach SQLite and the file system as they are: no URI reading, no lost accents.
    void backupInUnusualFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("spaces") << QStringLiteral("Dati del lago");
        QTest::newRow("accents") << QStringLiteral("Laghi àèéìòù ÄÖß");
        // A file: prefix, a query, a fragment and a percent escape, all of which a URI filename
        // would interpret.
        QTest::newRow("URI characters") << QStringLiteral("file:dati?mode=ro#%20");
    }

    void backupInUnusualFolder()
    {
        QFETCH(QString, folder);
        fillDatabase(m_folder->databaseFile(), 30);
        const QString data = QDir(m_folder->path()).filePath(folder);
        QVERIFY(QDir().mkpath(data));
        const QString database = QDir(data).filePath(QStringLiteral("LakeData.db"));
        // A copy of the filled database placed in the unusual folder.
        QVERIFY(QFile::copy(m_folder->databaseFile(), database));

        const qint64 start = QDateTime::currentSecsSinceEpoch();
        const TRecBackupResult result = ZtDatabaseBackup(database);
        QVERIFY2(result.Succeeded, qPrintable(result.errorBoxText()));
        // The backup is written next to the database, inside the unusual folder.
        QCOMPARE(QFileInfo(result.BackupFile).absolutePath(), QFileInfo(database).absolutePath());
        QTemporaryDir restoreDir;
        const QString restored = unpack(result.BackupFile, restoreDir.path());
        QCOMPARE(QFileInfo(restored).fileName(), result.CopyName);
        QVERIFY(qint64(result.CopyModified) >= start);
        QCOMPARE(dump(restored), dump(m_folder->databaseFile()));
        QStringList expected{QStringLiteral("LakeData.db"), QFileInfo(result.BackupFile).fileName()};
        expected.sort();
        // No copy or temporary file is left in the unusual folder.
        QCOMPARE(entries(data), expected);
    }

    void backupsInOneSecondGetDistinctNames()
    {
        // A fixed timestamp replaces the current time, so the names are known in advance.
        const QDateTime second(QDate(2031, 3, 4), QTime(10, 20, 30, 400));
        TRecBackupOptions options;
        options.TimeStamp = second;
        const TRecBackupResult first = ZtDatabaseBackup(m_folder->databaseFile(), options);
        // One millisecond later is enough for a distinct name, as milliseconds are part of it.
        options.TimeStamp = second.addMSecs(1);
        const TRecBackupResult next = ZtDatabaseBackup(m_folder->databaseFile(), options);
        QVERIFY(first.Succeeded && next.Succeeded);
        QCOMPARE(QFileInfo(first.BackupFile).fileName(),
                 QStringLiteral("LakeData.2031-03-04+10-20-30-400.bak.db.gz"));
        QCOMPARE(QFileInfo(next.BackupFile).fileName(),
                 QStringLiteral("LakeData.2031-03-04+10-20-30-401.bak.db.gz"));
        // The first backup is the only earlier one, and the newest earlier backup is kept, so
        // nothing is pruned.
        QCOMPARE(next.PrunedFiles, QStringList());
        QVERIFY(QFileInfo::exists(first.BackupFile) && QFileInfo::exists(next.BackupFile));
    }

    void failingCompressionLeavesNoCopy_data()
    {
        QTest::addColumn<bool>("folderInTheWay"); // a folder has the backup's name
        QTest::addColumn<qint64>("room");         // bytes the disk takes; negative: from the full size
        QTest::addColumn<QString>("message");
        const QString full = QStringLiteral("No space left on device");
        // 0 fails the first write, 100 after the header, -1 at half the full size, and -3 stops
        // three bytes short of the end, inside the eight-byte trailer.
        QTest::newRow("disk full at once") << false << qint64(0) << full;
        QTest::newRow("disk full after the header") << false << qint64(100) << full;
        QTest::newRow("disk full half-way") << false << qint64(-1) << full;
        QTest::newRow("disk full in the trailer") << false << qint64(-3) << full;
        QTest::newRow("backup name taken by a folder")
            << true << qint64(0) << QStringLiteral("Cannot create");
    }

    void failingCompressionLeavesNoCopy()
    {
        QFETCH(bool, folderInTheWay);
        QFETCH(qint64, room);
        QFETCH(QString, message);
        const QString database = m_folder->databaseFile();
        fillDatabase(database, 200);
        const auto before = dump(database);
        // A negative room is resolved against the real size, measured by compacting and packing
        // this database under the same name so the header length matches.
        if (room < 0) {
            // The size the backup of this database takes.
            QTemporaryDir dir;
            const QString copy = QDir(dir.path()).filePath(QStringLiteral("copy"));
            QCOMPARE(ZtBackupCompactCopy(database, copy), QString());
            ZtGzipFile(copy, copy + QStringLiteral(".gz"),
                       QByteArray("LakeData.2030-01-02+03-04-05-006.bak.db"), 0);
            const qint64 size = QFileInfo(copy + QStringLiteral(".gz")).size();
            // For a 40000-byte result, -1 gives 20000 bytes of room and -3 gives 39997.
            room = room == -1 ? size / 2 : size + room;
        }
        const QString earlier =
            makeEarlierBackup(QStringLiteral("LakeData.2020-01-01+00-00-00-000.bak.db.gz"), 60);
        TRecBackupOptions options;
        options.TimeStamp = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 6));
        const QString backupName = QStringLiteral("LakeData.2030-01-02+03-04-05-006.bak.db.gz");
        QStringList expected{QStringLiteral("LakeData.db"), QFileInfo(earlier).fileName()};
        if (folderInTheWay) {
            // A folder with the backup's name prevents the output file from being created.
            QVERIFY(QDir(dataFolder()).mkdir(backupName));
            expected << backupName;
        } else {
            // The backup's output file is wrapped in FullDisk, so writes fail once room is used.
            options.WrapOutput = [room](QIODevice &file) { return std::make_unique<FullDisk>(file, room); };
        }

        const TRecBackupResult result = ZtDatabaseBackup(database, options);
        QVERIFY(!result.Succeeded);
        QCOMPARE(result.messageKind(), mtError);
        QCOMPARE(result.messageText(), QStringLiteral("Errore nel backup del database"));
        QCOMPARE(result.ErrorClass, QStringLiteral("EZtError"));
        QVERIFY2(result.ErrorMessage.contains(message), qPrintable(result.ErrorMessage));
        QCOMPARE(result.errorBoxText(),
                 QStringLiteral("EZtError: Impossibile aprire il DB - ") + result.ErrorMessage);
        // A failed backup reports no file; the folder comparison shows no partial .gz or copy left
        // behind.
        QCOMPARE(result.BackupFile, QString());
        QCOMPARE(result.Warnings, QStringList());
        QCOMPARE(result.CopyName, QStringLiteral("LakeData.2030-01-02+03-04-05-006.bak.db"));
        expected.sort();
        QCOMPARE(entries(dataFolder()).join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
        // The database itself is unchanged by the failed backup.
        QCOMPARE(dump(database), before);
    }

    // A database that cannot be read costs no earlier backup.
    void unusableDatabaseKeepsEarlierBackups_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no database file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << QStringLiteral("unable to open database file");
        QTest::newRow("not a database") << QByteArray("Lake notes, not a database.\n").repeated(200)
                                        << QStringLiteral("file is not a database");
    }

    void unusableDatabaseKeepsEarlierBackups()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString database = m_folder->databaseFile();
        // The fresh database is removed; for the damaged case plain text is written in its place.
        QVERIFY(QFile::remove(database));
        if (!content.isEmpty()) {
            QFile file(database);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
        }
        QStringList expected;
        for (int i = 0; i < 3; ++i)
            expected << QFileInfo(makeEarlierBackup(QStringLiteral("LakeData.%1.bak.db.gz").arg(i), 10 - i))
                            .fileName();
        // Only the damaged case leaves a LakeData.db in the folder.
        if (!content.isEmpty())
            expected << QStringLiteral("LakeData.db");
        expected.sort();

        const TRecBackupResult result = ZtDatabaseBackup(database);
        QVERIFY(!result.Succeeded);
        QVERIFY2(result.ErrorMessage.contains(message), qPrintable(result.ErrorMessage));
        QCOMPARE(result.errorBoxText(),
                 QStringLiteral("EZtError: Impossibile aprire il DB - ") + result.ErrorMessage);
        QCOMPARE(result.PrunedFiles, QStringList());
        QCOMPARE(entries(dataFolder()).join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
        if (!content.isEmpty())
            QCOMPARE(readFile(database), content);
    }

    // A damaged database cannot be compacted; its pages are backed up as they are.
    void failingCompactionPacksPageCopy()
    {
        const QString database = m_folder->databaseFile();
        int root = 0;
        int pageSize = 0;
        withDatabase(database, [&](QSqlDatabase &db) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT INTO Survey (LakeID, Notes) VALUES (?, ?)"));
            insert.addBindValue(1);
            insert.addBindValue(QStringLiteral("one survey"));
            QVERIFY(insert.exec());
            root = scalar(db, QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"),
                          {QStringLiteral("Survey")})
                       .toInt();
            pageSize = scalar(db, QStringLiteral("PRAGMA page_size")).toInt();
        });
        // Page 1 holds the schema, so the table's root must lie on a later page.
        QVERIFY(root > 1);
        // Without a log file the inserted row is in the database file itself, where the damage
        // will hit it.
        QVERIFY(!QFileInfo::exists(database + QStringLiteral("-wal")));
        {
            // A page type no b-tree page has.
            QFile file(database);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Page n starts at (n - 1) * pageSize: root 3 with 4096-byte pages gives offset 8192.
            QVERIFY(file.seek(qint64(root - 1) * pageSize));
            QCOMPARE(file.write("\x00", 1), qint64(1));
        }
        const QByteArray damaged = readFile(database);

        const TRecBackupResult result = ZtDatabaseBackup(database);
        // The backup still succeeds; the failed compaction is only reported in CompactionError.
        QVERIFY2(result.Succeeded, qPrintable(result.errorBoxText()));
        QVERIFY2(result.CompactionError.contains(QStringLiteral("malformed")),
                 qPrintable(result.CompactionError));
        QCOMPARE(runTool(QStringLiteral("gunzip"), {QStringLiteral("-t"), result.BackupFile}).exitCode, 0);
        QTemporaryDir restoreDir;
        const QByteArray restored = readFile(unpack(result.BackupFile, restoreDir.path()));
        // Page for page, apart from the counters in the file header.
        QCOMPARE(restored.size(), damaged.size());
        // 100 bytes is the size of the SQLite file header.
        QVERIFY(restored.mid(100) == damaged.mid(100));
        QStringList expected{QStringLiteral("LakeData.db"), QFileInfo(result.BackupFile).fileName()};
        expected.sort();
        QCOMPARE(entries(dataFolder()).join(QLatin1Char('|')), expected.join(QLatin1Char('|')));
    }
};

int main(int argc, char *argv[])
{
    // Checked before QCoreApplication and QTest, so the writer process runs no test and needs
    // exactly these two arguments.
    if (argc == 3 && std::strcmp(argv[1], "--hold-write") == 0)
        return holdWriteTransaction(argv[2]);
    QCoreApplication app(argc, argv);
    TstBackup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_app_backup.moc"
