// Times the database backup on a generated database of about 1 GB (surveys with long notes) and,
// on the same compacted copy, our compression against the system's `gzip -6`.
// Argument: the database size in MB (default 1024).
#include "core/app/ZtDatabaseBackup.h"
#include "core/app/ZtGzip.h"
#include "core/data/ZtFreshDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <vector>

namespace {
QTextStream out(stdout);

// Prints the failed step and ends the process with status 1. Callers never get control back, so
// nothing after a failed statement runs.
[[noreturn]] void fail(const QString &what)
{
    out << "FAILED: " << what << Qt::endl;
    std::exit(1);
}

// Runs `sql` and, on error, fails with the statement and the driver's message joined by ": ".
void exec(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        fail(sql + QStringLiteral(": ") + q.lastError().text());
}

// Field notes: words drawn from a vocabulary, so the text compresses like real notes do, neither
// like a repeated string nor like noise.
QString note(QRandomGenerator &random, const QStringList &words, int length)
{
    // The loop stops only once the text reaches `length`, so the note can run past it by one word
    // and its separator. The reserve of 16 extra characters covers most of that.
    QString text;
    text.reserve(length + 16);
    while (text.size() < length) {
        text += words[int(random.bounded(quint32(words.size())))];
        // About one separator in 12 is a full stop, so the notes read as short sentences.
        text += random.bounded(12) == 0 ? QStringLiteral(". ") : QStringLiteral(" ");
    }
    return text;
}

// Builds 4000 words from 24 stems and 12 endings, and about one word in three gets a number from 0
// to 499. For example, "sponda" with "etto" and 42 gives "spondaetto42". The draws come from the
// caller's generator, so a fixed seed gives the same vocabulary every time.
QStringList vocabulary(QRandomGenerator &random)
{
    const QStringList stems{"riva",   "canneto", "erosione", "sponda", "ghiaia", "sabbia",
                            "alberi", "prato",   "strada",   "muro",   "molo",   "pontile",
                            "fosso",  "argine",  "salici",   "ontani", "shore",  "reed",
                            "bank",   "gravel",  "wall",     "jetty",  "bushes", "meadow"};
    const QStringList endings{"", "i", "o", "e", "a", "ale", "etto", "ina", "one", "s", "ed", "ing"};
    QStringList words;
    for (int i = 0; i < 4000; ++i)
        words << stems[int(random.bounded(quint32(stems.size())))] +
                     endings[int(random.bounded(quint32(endings.size())))] +
                     (random.bounded(3) == 0 ? QString::number(random.bounded(500)) : QString());
    return words;
}

void generate(const QString &file, qint64 targetBytes)
{
    const QString name = QStringLiteral("bench_backup");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open())
            fail(db.lastError().text());
        QSqlQuery q(db);
        // A rollback journal while filling: a 1 GB transaction through the log would be written twice.
        exec(q, QStringLiteral("PRAGMA journal_mode=DELETE"));
        // The fixed seed makes every run generate the same database, so results from different
        // runs compare.
        QRandomGenerator random(20110714);
        const QStringList words = vocabulary(random);
        const int noteLength = 4000;
        // Each row is counted as 5100 bytes: a 4000-character note plus 1100. For 1024 MB,
        // 1073741824 / 5100 gives 210537 rows.
        const qint64 rows = targetBytes / (noteLength + 1100);
        if (!db.transaction())
            fail(db.lastError().text());
        // SurveyID is not bound, so the engine assigns it.
        q.prepare(QStringLiteral(
            "INSERT INTO Survey (LakeID, ShoreID, FormNumber, SurveyDate, Surveyor, Arbo, Erbe, "
            "Cann, Artif, IFP, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (qint64 i = 0; i < rows; ++i) {
            // LakeID runs 1..500, ShoreID 1..20, and the day of the month 01..28.
            q.addBindValue(int(i % 500) + 1);
            q.addBindValue(int(i % 20) + 1);
            q.addBindValue(int(i % 1000));
            q.addBindValue(QStringLiteral("2011-07-%1T09:05:03").arg(i % 28 + 1, 2, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Surveyor %1").arg(i % 37));
            // The four cover values step by 0.05 from 0 to 1. Their offsets keep them apart within
            // a row: for i = 0 they are 0, 0.25, 0.45 and 0.65.
            q.addBindValue(double(i % 21) * 0.05);
            q.addBindValue(double((i + 5) % 21) * 0.05);
            q.addBindValue(double((i + 9) % 21) * 0.05);
            q.addBindValue(double((i + 13) % 21) * 0.05);
            q.addBindValue(int(i % 5) + 1);
            // Note lengths run from 3500 to 4499 characters, about 4000 on average.
            q.addBindValue(note(random, words, noteLength - 500 + int(random.bounded(1000))));
            if (!q.exec())
                fail(q.lastError().text());
        }
        // Deleted surveys leave free pages for the compaction to drop.
        q.prepare(QStringLiteral("DELETE FROM Survey WHERE SurveyID > ?"));
        // If the IDs were assigned 1..rows, this drops the last twentieth. With 210537 rows, that
        // is IDs above 200011, or 10526 surveys.
        q.addBindValue(rows - rows / 20);
        if (!q.exec())
            fail(q.lastError().text());
        if (!db.commit())
            fail(db.lastError().text());
        // The journal mode is switched back only after the commit, because it cannot change inside
        // an open transaction.
        exec(q, QStringLiteral("PRAGMA journal_mode=WAL"));
        // Releases the prepared statement so the connection closes with no query still active.
        q.finish();
        db.close();
    }
    // The inner block has already destroyed every handle to the connection, which removeDatabase
    // needs.
    QSqlDatabase::removeDatabase(name);
}

qint64 gzipCommand(const QString &source, const QString &target)
{
    QProcess gzip;
    gzip.setStandardOutputFile(target);
    QElapsedTimer timer;
    timer.start();
    // The timer also counts starting the process. The compressed stream goes from stdout straight
    // into `target`.
    gzip.start(QStringLiteral("gzip"), {QStringLiteral("-6"), QStringLiteral("-c"), source});
    // A crash, a non-zero exit or a failed wait all stop the benchmark, with gzip's error output
    // in the message.
    if (!gzip.waitForFinished(-1) || gzip.exitStatus() != QProcess::NormalExit || gzip.exitCode() != 0)
        fail(QStringLiteral("gzip -6: ") + QString::fromLocal8Bit(gzip.readAllStandardError()));
    return timer.elapsed();
}

qint64 ourGzip(const QString &source, const QString &target)
{
    QElapsedTimer timer;
    timer.start();
    // The archive is given the source's file name, and the whole in-process call is timed.
    ZtGzipFile(source, target, QFileInfo(source).fileName().toLatin1(), 0);
    return timer.elapsed();
}

QString mb(qint64 bytes)
{
    // Uses 1 MB = 1048576 bytes, so 1073741824 bytes prints as "1024.0 MB".
    return QString::number(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" MB");
}

qint64 best(std::vector<qint64> times)
{
    // The fastest run is the one least slowed by other work. The vector must not be empty.
    return *std::min_element(times.begin(), times.end());
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number reads as 0, which generates no rows.
    const qint64 megabytes = argc > 1 ? QString::fromLatin1(argv[1]).toLongLong() : 1024;

    QTemporaryDir dir;
    if (!dir.isValid())
        fail(QStringLiteral("no temporary folder"));
    const QString data = QDir(dir.path()).filePath(QStringLiteral("Data"));
    QDir().mkpath(data);
    const QString database = QDir(data).filePath(QStringLiteral("LakeData.db"));
    // The schema has to exist before `generate` inserts into Survey.
    ZtCreateFreshDatabase(database);

    QElapsedTimer timer;
    timer.start();
    generate(database, megabytes * 1024 * 1024);
    out << "generate database: " << mb(QFileInfo(database).size()) << " in " << timer.elapsed() << " ms"
        << Qt::endl;

    timer.restart();
    // Times the whole backup as the program runs it; the steps are named in the printout below.
    const TRecBackupResult result = ZtDatabaseBackup(database);
    const qint64 backupMs = timer.elapsed();
    if (!result.Succeeded)
        fail(result.errorBoxText());
    out << "backup (open, prune, VACUUM INTO, compress, delete copy): " << backupMs << " ms -> "
        << mb(QFileInfo(result.BackupFile).size()) << Qt::endl;

    // The same compacted copy for both compressors.
    const QString work = QDir(dir.path()).filePath(QStringLiteral("work"));
    QDir().mkpath(work);
    // The copy takes the name the backup itself uses, so the compressors see the same file name.
    const QString copy = QDir(work).filePath(result.CopyName);
    timer.restart();
    // An empty string means the compaction succeeded.
    const QString compactionError = ZtBackupCompactCopy(database, copy);
    if (!compactionError.isEmpty())
        fail(compactionError);
    out << "compaction step (VACUUM INTO): " << timer.elapsed() << " ms -> " << mb(QFileInfo(copy).size())
        << Qt::endl;

    const QString ours = copy + QStringLiteral(".ours.gz");
    const QString theirs = copy + QStringLiteral(".gzip.gz");
    std::vector<qint64> ourTimes;
    std::vector<qint64> gzipTimes;
    // Alternated, so that neither side profits from a warmer cache or a quieter moment.
    for (int run = 0; run < 2; ++run) {
        // Old outputs are removed so each run writes a new file.
        QFile::remove(ours);
        QFile::remove(theirs);
        ourTimes.push_back(ourGzip(copy, ours));
        gzipTimes.push_back(gzipCommand(copy, theirs));
        out << "run " << run + 1 << ": compression step " << ourTimes.back() << " ms, gzip -6 "
            << gzipTimes.back() << " ms" << Qt::endl;
    }
    // Both sizes come from the last run's files.
    out << "sizes: ours " << mb(QFileInfo(ours).size()) << ", gzip -6 " << mb(QFileInfo(theirs).size())
        << Qt::endl;
    QProcess check;
    // `gzip -t` checks that our archive decompresses correctly.
    check.start(QStringLiteral("gzip"), {QStringLiteral("-t"), ours});
    check.waitForFinished(-1);
    out << "gzip -t on ours: " << (check.exitCode() == 0 ? "ok" : "FAILED") << Qt::endl;

    // Below 1 ours is faster. For example, 4200 ms against 4000 ms gives 1.050, which is within
    // the 1.100 target.
    const double ratio = double(best(ourTimes)) / double(best(gzipTimes));
    out << "compression step / gzip -6 (best of 2): " << QString::number(ratio, 'f', 3)
        << " (target <= 1.100)" << Qt::endl;

    // Leave nothing behind.
    QFile::remove(result.BackupFile);
    dir.remove();
    // The exit status reflects only the archive check; the ratio target is reported but does not
    // fail the run.
    return check.exitCode() == 0 ? 0 : 1;
}
