// Spreadsheet reports. (1) The lake list of 10,000 generated lakes with every column, written by
// LakeReports_Run (queries, fill and write), against openpyxl in write-only mode writing the same
// cells, and the lake query alone in the sqlite3 shell as the floor. (2) The survey-result report
// of 1,000 surveys, each computed and drawn by the result panel, in a process of its own so its
// peak memory is its own. Every measurement runs several times; the range is printed.
#include "core/app/ZtAppFolders.h"
#include "core/browser/TSurveyResults.h"
#include "core/browser/TZtLakeReportData.h"
#include "core/browser/TZtXlsxReport.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/browser/ZtLakeReports.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include "BenchCore.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Generates a database in a temporary application folder, then times the lake list three ways and
// runs the survey-result report in child processes of this same executable. setUp must come before
// any report call: it points the application folder at the temporary directory, stages the
// templates, creates and fills the database when asked, connects the shared data module and opens
// its session. The parent loads the lake rows itself through TZtLakeReportData and passes exactly
// those cells to openpyxl as JSON. Before the children start, it disconnects its own connection.
// Each child reconnects under the same folder and sends back one RESULT line, which main splits by
// position.
QTextStream out(stdout);

using bench::cpuSeconds;
using bench::execOrThrow;

// Lakes with every column filled, lookups to point at, and surveys on lake 1.
void generate(TZtConnection &c, int lakes, int surveys)
{
    // All inserts run in one transaction that is committed at the end; a failed prepare or exec
    // throws before the commit.
    QSqlQuery q(c.database());
    c.startTransaction();
    bench::seedLakeLookups(q);
    // A fixed seed makes every run generate the same values, so timings across runs measure the
    // same data.
    QRandomGenerator random(1818);
    // There are 47 columns, and bindValue binds by position, so the values list built per lake
    // must follow this column list in both order and count.
    if (!q.prepare(QStringLiteral(
            "INSERT INTO Lake (LakeName, ExtraID, Country, Region, Province, Origin, Tipology, Location, "
            "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, LongitudeWestDeg, "
            "LongitudeWestMin, LongitudeWestSec, LongitudeWestSuf, LatitudeNorthDeg, LatitudeNorthMin, "
            "LatitudeNorthSec, LatitudeNorthSuf, LongitudeEastDeg, LongitudeEastMin, LongitudeEastSec, "
            "LongitudeEastSuf, Altitude, CatchmentAltitude, CatchmentArea, BanksSlope, ShorelineLength, "
            "Area, "
            "Volume, DepthMax, DepthAvg, RetentionTime, Discharge, CALARatio, VariationLevel, RainFall, "
            "TempMaxJan, "
            "TempMaxJul, Substrate, TermedCirculation, Transparency, TrophicClass, Notes, Origin_SourceID, "
            "Area_SourceID) VALUES "
            "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,"
            "?,?,?,?,?,?,?,?)")))
        throw std::runtime_error(q.lastError().text().toStdString());
    for (int i = 0; i < lakes; ++i) {
        // k cycles through "1" to "9" (lake 0 gives "1", lake 10 gives "2"), so each code column
        // holds one of nine values, such as country "C1" or origin "01".
        const QString k = QString::number(i % 9 + 1);
        QVariantList v{QStringLiteral("Lake %1").arg(i),
                       QStringLiteral("X-%1").arg(i),
                       "C" + k,
                       "R" + k,
                       "P" + k,
                       "0" + k,
                       "0" + k,
                       "0" + k};
        // Four coordinate blocks in column order (south latitude, west longitude, north latitude,
        // east longitude) each get degrees, minutes, seconds and a suffix; the suffix alternates
        // "1", "3", "1", "3" with b.
        for (int b = 0; b < 4; ++b)
            v << 40 + i % 10 << i % 60 << random.bounded(6000) / 100.0 << QString::number(b % 2 ? 3 : 1);
        // The remaining 23 values, from Altitude to Area_SourceID in column order: lake 2500 gets
        // Altitude 100 + 500 = 600, CatchmentAltitude 500 + 500 = 1000 and Volume 2500 * 13 =
        // 32500.
        v << 100 + i % 2000 << 500 + i % 1000 << random.bounded(100000) / 10.0 << random.bounded(900) / 10.0
          << random.bounded(50000) / 10.0 << random.bounded(1000000) / 10.0 << i * 13
          << random.bounded(3000) / 10.0 << random.bounded(1000) / 10.0 << random.bounded(200) / 10.0
          << QStringLiteral("%1 m3/s").arg(i % 70) << random.bounded(10000) / 100.0
          << QStringLiteral("%1 cm").arg(i % 90) << random.bounded(20000) / 10.0 << random.bounded(100) / 10.0
          << random.bounded(350) / 10.0 << "0" + k << "0" + k << random.bounded(200) / 10.0 << "0" + k
          << QStringLiteral("Notes on lake %1").arg(i) << i % 9 + 1 << i % 9 + 1;
        for (int p = 0; p < v.size(); ++p)
            q.bindValue(p, v[p]);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    }
    QSqlQuery s(c.database());
    // Fifty shore zones, all on lake 1; survey i below takes shore i % 50 + 1, so survey 73 takes
    // 24.
    for (int z = 1; z <= 50; ++z)
        execOrThrow(s, QStringLiteral(
                    "INSERT INTO ShoreZone (LakeID, ShoreName, Description) VALUES (1, 'Zone %1', 'Bank %1')")
                    .arg(z));
    if (!s.prepare(
            QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, FormNumber, SurveyDate, Surveyor, Artif, "
                           "Erbe, Inter, Conca, Cann, Arbo, Strad, Eterv, Nigr) "
                           "VALUES (1,?,?,?,?,?,?,?,?,?,?,?,?,?)")))
        throw std::runtime_error(s.lastError().text().toStdString());
    for (int i = 0; i < surveys; ++i) {
        s.bindValue(0, i % 50 + 1);
        s.bindValue(1, i + 1);
        // The month is i % 12 + 1, padded to two digits, so survey 13 is dated 2025-02-01.
        // FormNumber is i + 1, so every survey has its own form number.
        s.bindValue(2, QStringLiteral("2025-%1-01T00:00:00.000").arg(i % 12 + 1, 2, 10, QLatin1Char('0')));
        s.bindValue(3, QStringLiteral("Surveyor %1").arg(i % 7));
        // Nine fractions, each a multiple of 0.05 from 0 to 1, because bounded(21) yields 0 to 20.
        for (int p = 0; p < 9; ++p)
            s.bindValue(4 + p, random.bounded(21) / 20.0);
        if (!s.exec())
            throw std::runtime_error(s.lastError().text().toStdString());
    }
    c.commit();
}

// The order of steps matters: the application folder is set before ZtAppFolders or
// ZtDatabaseFileName is read, the templates are staged before any report needs them, and the
// database is created before the connection opens. With create false, the database already in the
// folder is used.
void setUp(QTemporaryDir &dir, TFrmMainDataModule &dm, int lakes, int surveys, bool create)
{
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    ZtSetApplicationFolder(dir.path());
    QDir().mkpath(ZtAppFolders().ReportsResults);
    QDir().mkpath(ZtAppFolders().ReportsTemplates);
    // Every .xlsx template staged in the program directory is copied into the temporary folder's
    // template directory.
    const QDir staged(QStringLiteral(QUORVEL_PROGRAM_DIR "/Reports_Templates"));
    for (const QString &f : staged.entryList({QStringLiteral("*.xlsx")}))
        QFile::copy(staged.filePath(f), ZtAppFolders().ReportsTemplates + f);
    if (create)
        ZtCreateFreshDatabase(ZtDatabaseFileName());
    ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);
    if (create)
        generate(*dm.ADOConnMain, lakes, surveys);
    dm.SessionOpen();
}

// Formats the spread of the runs with three decimals through the shared bench helper.
QString range(const QList<double> &v)
{
    return bench::secondsRange(v, 3);
}

// The survey-result report in this process; prints seconds and the process's peak memory.
int surveyChild(const QString &folder, int surveys)
{
    QTemporaryDir unused;
    TFrmMainDataModule dm;
    QDir(folder).mkpath(QStringLiteral("Data"));
    // Uses the parent's folder, so the child connects to the database the parent generated and
    // neither creates nor fills one.
    ZtSetApplicationFolder(folder);
    ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);
    dm.SessionOpen();
    // The result frame is parented to a 1180 x 760 host and handed to the report run, which uses
    // it for drawing.
    QWidget host;
    host.resize(1180, 760);
    auto *frame = new TFrmCalcIFPResultFrame(&host);
    frame->AttachHost(&host, nullptr, {}, {}); // localized as in the browser
    TSurveyResults results;
    QElapsedTimer t;
    t.start();
    const double cpu0 = cpuSeconds();
    // The results object and the frame are passed by pointer; afterwards, results.count() gives
    // how many survey results the run produced.
    LakeReports_Run(rkTreeDiagram, ZtReportTemplateFile(rkTreeDiagram),
                    ZtReportDefaultResultFile(rkTreeDiagram), QStringLiteral("Survey Results Report"), false,
                    false, true, {1, 0, &results, frame});
    const double seconds = t.nsecsElapsed() / 1e9;
    // ru_maxrss is the peak resident size in kilobytes on Linux, so dividing by 1024 gives MB.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    // Prints "RESULT seconds peakMB count fileBytes cpuSeconds"; main reads fields 0 to 4 by
    // position, so this order must stay in step with that parsing.
    out << "RESULT " << seconds << ' ' << usage.ru_maxrss / 1024.0 << ' ' << results.count() << ' '
        << QFileInfo(ZtReportDefaultResultFile(rkTreeDiagram)).size() << ' ' << cpuSeconds() - cpu0
        << Qt::endl;
    Q_UNUSED(surveys);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    // Uses the offscreen platform unless the caller chose one, so widgets can be created and drawn
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        // Child mode needs the flag, a folder and a survey count, so argc must exceed 3.
        if (argc > 3 && QLatin1String(argv[1]) == QLatin1String("--survey-child"))
            return surveyChild(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]).toInt());
        // Outside child mode, the first argument is the survey count, defaulting to 1000.
        const int lakes = 10000, surveys = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 1000, runs = 3;
        QTemporaryDir dir;
        TFrmMainDataModule dm;
        QElapsedTimer t;
        t.start();
        setUp(dir, dm, lakes, surveys, true);
        out << "generated " << lakes << " lakes and " << surveys << " surveys in " << t.elapsed() << " ms"
            << Qt::endl;

        // (1) Lake list.
        QList<double> ours, oursCpu;
        // All three runs write to the same default result file, whose size is printed afterwards.
        const QString result = ZtReportDefaultResultFile(rkLakeList);
        for (int r = 0; r < runs; ++r) {
            t.restart();
            const double c0 = cpuSeconds();
            LakeReports_Run(rkLakeList, ZtReportTemplateFile(rkLakeList), result,
                            QStringLiteral("Lake List Report"), false, true, false, {});
            ours << t.nsecsElapsed() / 1e9;
            oursCpu << cpuSeconds() - c0;
        }
        // The same cells for openpyxl: the values of the band's fields, as the report holds them.
        QFile json(
            QStringLiteral(QUORVEL_SOURCE_DIR "/resources/report_templates/LakeListReportTemplate.json"));
        json.open(QIODevice::ReadOnly);
        QStringList fields;
        // Captures the field name of every {{TblMain.Name}} tag in the template's JSON, in order
        // of appearance; each capture becomes one openpyxl column, so a repeated tag gives a
        // repeated column.
        const QRegularExpression tag(QStringLiteral("\\{\\{TblMain\\.(\\w+)\\}\\}"));
        for (auto m = tag.globalMatch(QString::fromUtf8(json.readAll())); m.hasNext();)
            fields << m.next().captured(1);
        TZtLakeReportOptions options;
        options.allLakes = true;
        // Loads the data and runs the engine separately, outside the timed loop, to split the
        // report's time into reading and filling plus writing.
        TZtLakeReportData data(options);
        t.restart();
        const double cpu0 = cpuSeconds();
        data.load();
        const double loadCpu = cpuSeconds() - cpu0, loadWall = t.nsecsElapsed() / 1e9;
        t.restart();
        const double cpu1 = cpuSeconds();
        {
            // The engine lives in its own scope, so its destruction falls within the
            // fill-and-write time printed next.
            TZtXlsxReport engine;
            engine.setNamedValue(QStringLiteral("Current_Date"), QDateTime::currentDateTime());
            engine.run(ZtReportTemplateFile(rkLakeList), dir.filePath(QStringLiteral("engine.xlsx")), data);
        }
        out << QStringLiteral(
                   "  of which reading the lakes: %1 s (cpu %2 s); filling and writing: %3 s (cpu %4 s)")
                   .arg(loadWall, 0, 'f', 3)
                   .arg(loadCpu, 0, 'f', 3)
                   .arg(t.nsecsElapsed() / 1e9, 0, 'f', 3)
                   .arg(cpuSeconds() - cpu1, 0, 'f', 3)
            << Qt::endl;
        // Reuses the loaded rows: each row becomes a JSON array of the captured fields' values in
        // template order.
        const TZtReportTable *lakesTable = data.table(QStringLiteral("TblMain"));
        QJsonArray rows;
        for (const auto &row : lakesTable->rows) {
            QJsonArray cells;
            for (const QString &f : fields)
                cells << QJsonValue::fromVariant(row.value(lakesTable->column(f)));
            rows << cells;
        }
        const QString cellsFile = dir.filePath(QStringLiteral("cells.json"));
        QFile cf(cellsFile);
        cf.open(QIODevice::WriteOnly);
        cf.write(QJsonDocument(rows).toJson(QJsonDocument::Compact));
        cf.close();
        // The script repeats the write sys.argv[3] times into a write-only workbook with the same
        // two heading rows, and prints one "wall cpu" line per run.
        const QString script = QStringLiteral(
            "import json,sys,time\nfrom openpyxl import Workbook\nrows=json.load(open(sys.argv[1]))\n"
            "for r in range(int(sys.argv[3])):\n t=time.perf_counter()\n c=time.process_time()\n "
            "wb=Workbook(write_only=True)\n"
            " ws=wb.create_sheet('Lakes')\n ws.append(['Lake List Report'])\n ws.append(['Report Date:'])\n"
            " [ws.append(row) for row in rows]\n wb.save(sys.argv[2])\n print(time.perf_counter()-t, "
            "time.process_time()-c)\n");
        QProcess py;
        // Runs python3 from /usr/bin; if it prints nothing, the run fails below with its standard
        // error.
        py.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), script, cellsFile, dir.filePath(QStringLiteral("openpyxl.xlsx")),
                  QString::number(runs)});
        py.waitForFinished(-1);
        QList<double> theirs, theirsCpu;
        // Each non-empty "wall cpu" line adds one run to each list.
        for (const QByteArray &line : py.readAllStandardOutput().split('\n'))
            if (!line.isEmpty()) {
                theirs << line.split(' ').value(0).toDouble();
                theirsCpu << line.split(' ').value(1).toDouble();
            }
        if (theirs.isEmpty())
            throw std::runtime_error("openpyxl: " + py.readAllStandardError().toStdString());
        // The floor: the lake query alone in the sqlite3 shell.
        QFile sqlFile(dir.filePath(QStringLiteral("lakes.sql")));
        sqlFile.open(QIODevice::WriteOnly);
        // .output /dev/null discards the rows, so the shell does not spend time printing them.
        sqlFile.write((".output /dev/null\n" + TZtLakeReportData::lakeQuerySql(false) + ";\n").toUtf8());
        sqlFile.close();
        QList<double> floor;
        // Each run is a fresh sqlite3 process timed from start to exit, so the floor includes
        // process start-up.
        for (int r = 0; r < runs; ++r) {
            QProcess sh;
            sh.setStandardInputFile(sqlFile.fileName());
            t.restart();
            sh.start(QStringLiteral("sqlite3"), {ZtDatabaseFileName()});
            sh.waitForFinished(-1);
            floor << t.nsecsElapsed() / 1e9;
        }
        // The ratios compare best runs; ours always has three entries, and theirs was checked for
        // emptiness above.
        const double best = *std::min_element(ours.begin(), ours.end());
        const double theirBest = *std::min_element(theirs.begin(), theirs.end());
        out << QStringLiteral("lake list, %1 lakes x %2 columns: ours %3 (file %4 KB)")
                   .arg(lakes)
                   .arg(fields.size())
                   .arg(range(ours))
                   .arg(QFileInfo(result).size() / 1024)
            << Qt::endl;
        out << QStringLiteral("  cpu time of ours: %1").arg(range(oursCpu)) << Qt::endl;
        out << QStringLiteral("  openpyxl write-only, same cells: %1, cpu %2")
                   .arg(range(theirs), range(theirsCpu))
            << Qt::endl;
        out << QStringLiteral("  floor, the lake query in sqlite3: %1").arg(range(floor)) << Qt::endl;
        // For example, ours at 0.4 s against openpyxl at 2.5 s prints 0.160 wall, which is within
        // the 0.20 target.
        out << QStringLiteral(
                   "  ratio ours / openpyxl (best runs): %1 wall, %2 cpu (target <= 0.20, and <= 3 s)")
                   .arg(best / theirBest, 0, 'f', 3)
                   .arg(*std::min_element(oursCpu.begin(), oursCpu.end()) /
                            *std::min_element(theirsCpu.begin(), theirsCpu.end()),
                        0, 'f', 3)
            << Qt::endl;

        // (2) Survey results, each run in a fresh process for its own peak memory.
        ZtDataQuery(dmDisconnect, QString(), *dm.ADOConnMain, rmRaise);
        QList<double> seconds, memory, cpu;
        QString detail;
        // Three children of this executable, each given the temporary folder and the survey count.
        for (int r = 0; r < runs; ++r) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--survey-child"), dir.path(), QString::number(surveys)});
            child.waitForFinished(-1);
            const QString text = QString::fromUtf8(child.readAllStandardOutput());
            // Output before the marker is ignored; without a marker, the run fails and both output
            // streams go into the error text.
            const qsizetype at = text.indexOf(QStringLiteral("RESULT "));
            if (at < 0)
                throw std::runtime_error("survey run: " + text.toStdString() +
                                         child.readAllStandardError().toStdString());
            // Offset 7 skips "RESULT "; parts are seconds, peak MB, result count, file bytes and
            // CPU seconds.
            const QStringList parts = text.mid(at + 7).trimmed().split(QLatin1Char(' '));
            seconds << parts[0].toDouble();
            memory << parts[1].toDouble();
            cpu << parts[4].toDouble();
            // detail keeps only the last run's count and file size; for example, 5242880 bytes
            // prints as 5.0 MB.
            detail = QStringLiteral("%1 results, file %2 MB")
                         .arg(parts[2])
                         .arg(parts[3].toDouble() / 1048576.0, 0, 'f', 1);
        }
        // Peak memory prints as whole-MB minimum and maximum instead of through the range helper.
        out << QStringLiteral(
                   "survey results, %1 surveys with trees: %2, peak memory %3 .. %4 MB (%5; targets <= 20 s, "
                   "<= 300 MB)")
                   .arg(surveys)
                   .arg(range(seconds))
                   .arg(*std::min_element(memory.begin(), memory.end()), 0, 'f', 0)
                   .arg(*std::max_element(memory.begin(), memory.end()), 0, 'f', 0)
                   .arg(detail)
            << Qt::endl;
        out << QStringLiteral("  cpu time of the survey-result runs: %1").arg(range(cpu)) << Qt::endl;
        return 0;
    } catch (const std::exception &e) {
        // Any std::exception from generation, queries or the children ends the bench with exit
        // code 2.
        out << "failed: " << e.what() << Qt::endl;
        return 2;
    }
}
