// GIS export of 10,000 lakes, 100,000 shore zones and 1,000,000 surveys to a GeoPackage (every
// layer), against two floors measured in the same run on the same database: the sqlite3 shell
// reading the same three tables, and GDAL's own ogr2ogr copying them into a GeoPackage as plain
// tables. The database is generated once into a cache folder in the build tree and reused.
#include "core/app/ZtAppFolders.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtFreshDatabase.h"
#include "core/gis/TZtGisExport.h"

#include "BenchCore.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>
#include <sys/resource.h>

namespace {

// Every report line goes through this one stream. Qt::endl flushes each line, so per-run lines
// appear while the later runs are still going.
QTextStream out(stdout);

using bench::cpuSeconds;
using bench::execOrThrow;

// Lakes in all four quarters of the globe, ten shore zones per lake, ten surveys per zone with
// every parameter and a stored SFI result.
void generate(TZtConnection &c)
{
    // All three inserts share this query and run between startTransaction and commit, so the 1.11
    // million rows are committed together.
    QSqlQuery q(c.database());
    c.startTransaction();
    // The lookup rows are seeded first, inside the same transaction as the lakes.
    bench::seedLakeLookups(q);
    // The recursive CTE counts i from 1 to 10,000, and every column is derived from i. i % 4 < 2
    // picks latitude suffix '1' or '2', and odd or even i picks longitude suffix '3' or '4'.
    // Residues 0, 1, 2 and 3 give the four pairs (1,4), (1,3), (2,4) and (2,3), so each quarter
    // gets a quarter of the lakes. For lake 5: Country 'C6', latitude degree 6, south minute 5 and
    // north minute 10.
    execOrThrow(q,
         QStringLiteral(
             "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
             "INSERT INTO Lake (LakeID, LakeName, ExtraID, Country, Origin, Tipology, Location, Substrate, "
             "TermedCirculation, TrophicClass, Altitude, CatchmentAltitude, CatchmentArea, BanksSlope, "
             "ShorelineLength, Area, Volume, DepthMax, DepthAvg, RetentionTime, Discharge, CALARatio, "
             "VariationLevel, RainFall, TempMaxJan, TempMaxJul, Transparency, Notes, "
             "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, "
             "LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf, "
             "LongitudeWestDeg, LongitudeWestMin, LongitudeWestSec, LongitudeWestSuf, "
             "LongitudeEastDeg, LongitudeEastMin, LongitudeEastSec, LongitudeEastSuf) "
             "SELECT i, 'Lake ' || i, 'X-' || i, 'C' || (i % 9 + 1), '0' || (i % 9 + 1), '0' || (i % 9 + 1), "
             "'0' || (i % 9 + 1), '0' || (i % 9 + 1), '0' || (i % 9 + 1), '0' || (i % 9 + 1), i % 2000, "
             "i % 2500, i * 0.7, i % 90 * 0.5, i * 0.01, i * 1.3, i * 13, i % 300 * 0.9, i % 100 * 0.4, "
             "i % 40 * 0.25, (i % 70) || ' m3/s', i % 1000 * 0.1, (i % 90) || ' cm', i % 2000 * 1.1, "
             "i % 150 * 0.1, i % 350 * 0.1, i % 200 * 0.1, 'Notes on lake ' || i, "
             "i % 60 + 1, i % 50, i % 60 * 0.5, CASE WHEN i % 4 < 2 THEN '1' ELSE '2' END, "
             "i % 60 + 1, i % 50 + 5, i % 60 * 0.5, CASE WHEN i % 4 < 2 THEN '1' ELSE '2' END, "
             "i % 170 + 1, i % 50, 0, CASE WHEN i % 2 THEN '3' ELSE '4' END, "
             "i % 170 + 1, i % 50 + 6, 0, CASE WHEN i % 2 THEN '3' ELSE '4' END FROM n"));
    // (i - 1) / 10 + 1 puts ten zones on each lake: zones 1 to 10 on lake 1 and 11 to 20 on lake
    // 2. The join copies that lake's corner values and shifts the minutes by i % 5 and i % 6. For
    // zone 13 the date is '2013-02-01T00:00:00'.
    execOrThrow(q, QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description, IdentificationDate, Notes, "
                "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSuf, LatitudeNorthDeg, LatitudeNorthMin, "
                "LatitudeNorthSuf, LongitudeWestDeg, LongitudeWestMin, LongitudeWestSuf, LongitudeEastDeg, "
                "LongitudeEastMin, LongitudeEastSuf) "
                "SELECT i, (i - 1) / 10 + 1, 'Zone ' || i, 'Bank ' || i, "
                "printf('20%02d-%02d-01T00:00:00', 10 + i % 10, 1 + i % 12), 'Zone notes ' || i, "
                "L.LatitudeSouthDeg, L.LatitudeSouthMin + i % 5, L.LatitudeSouthSuf, L.LatitudeSouthDeg, "
                "L.LatitudeSouthMin + i % 5 + 1, L.LatitudeSouthSuf, L.LongitudeWestDeg, L.LongitudeWestMin "
                "+ i % 6, "
                "L.LongitudeWestSuf, L.LongitudeWestDeg, L.LongitudeWestMin + i % 6 + 1, L.LongitudeWestSuf "
                "FROM n JOIN Lake L ON L.LakeID = (i - 1) / 10 + 1"));
    // Ten surveys per zone: ShoreID = (i - 1) / 10 + 1, and LakeID = (i - 1) / 100 + 1 is the lake
    // of that zone. For survey 1234 this gives zone 124 and lake 13, and zone 124 is itself on
    // lake 13. Most parameters are i % m / (m - 1), which stays between 0 and 1.
    execOrThrow(
        q,
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO Survey (SurveyID, ShoreID, LakeID, FormNumber, SurveyDate, Surveyor, Arbo, Arbu, "
            "Cann, Erbe, Nudo, Igro, Nigr, Esot, Ampie, Co_va, Co_cb, Co_ca, Inter, Tipol, Usete, Strad, "
            "Ferro, Parch, Strut, Pende, Concp, Conca, Conve, Compl, Artif, Canal, Eterv, Val, IFP, "
            "IFP_leaf, IFP_score, IFP_Pc1, IFP_Pc2, IFP_Pc3, IFP_Pc4, IFP_Pc5, Notes) "
            "SELECT i, (i - 1) / 10 + 1, (i - 1) / 100 + 1, i % 30000, "
            "printf('20%02d-%02d-%02dT00:00:00', 10 + i % 15, 1 + i % 12, 1 + i % 28), "
            "'Surveyor ' || (i % 7), i % 21 / 20.0, i % 19 / 18.0, i % 17 / 16.0, i % 13 / 12.0, "
            "i % 11 / 10.0, i % 9 / 8.0, i % 7 / 6.0, i % 5 / 4.0, i % 6, i % 3 / 2.0, i % 3 / 2.0, "
            "(i + 1) % 3 / 2.0, i % 23 / 22.0, i % 3 / 2.0, i % 4, i % 29 / 28.0, i % 31 / 30.0, "
            "i % 37 / 36.0, i % 41 / 40.0, i % 6, i % 2, i % 43 / 42.0, i % 47 / 46.0, i % 53 / 52.0, "
            "i % 59 / 58.0, i % 61 / 60.0, i % 67 / 66.0, i % 6, i % 5 + 1, i % 40 + 1, i % 400 / 100.0 + 1, "
            "0.1, 0.2, 0.4, 0.2, 0.1, 'Survey ' || i FROM n"));
    // If any insert throws before this line, the commit is never reached.
    c.commit();
}

// Every reported series uses this one format, so the export and both floors read alike.
QString range(const QList<double> &v)
{
    return bench::secondsRange(v, 2);
}

// Returns the wall seconds of one child process and appends that child's CPU seconds to cpu. It
// throws if the process cannot finish or exits with a nonzero code.
double timed(const QString &program, const QStringList &args, QList<double> &cpu)
{
    // RUSAGE_CHILDREN counts only children that have ended and been waited for. The difference
    // taken after waitForFinished is therefore this child's time alone.
    const double cpu0 = cpuSeconds(RUSAGE_CHILDREN);
    QElapsedTimer t;
    t.start();
    QProcess p;
    // The shell prints every row it reads. Sending that output to the null device keeps terminal
    // writing out of the floor.
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(program, args);
    // A timeout of -1 means no time limit, however long the copy takes.
    if (!p.waitForFinished(-1) || p.exitCode() != 0)
        throw std::runtime_error((program + QStringLiteral(" failed")).toStdString());
    cpu << cpuSeconds(RUSAGE_CHILDREN) - cpu0;
    return t.nsecsElapsed() / 1e9;
}

// Returns the output of the system uptime command, trimmed, and logged around the runs because
// load skews wall times. It is an empty string if the command gave no output.
QString uptime()
{
    QProcess p;
    p.start(QStringLiteral("uptime"));
    p.waitForFinished();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    try {
        // The number of runs comes from the first argument and defaults to 3. toInt yields 0 for
        // text that is not a number.
        const int runs = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 3;
        const QString cache = QStringLiteral(QUORVEL_BENCH_CACHE);
        // The Data subfolder is created before the application folder is set, and both happen
        // before ZtDatabaseFileName() is first read.
        QDir(cache).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(cache);
        // Decided once: an existing file is reused as is, so only the first invocation pays for
        // creation and generation.
        const bool create = !QFileInfo::exists(ZtDatabaseFileName());
        TFrmMainDataModule dm;
        QElapsedTimer t;
        // This timer covers creating the file, connecting and generating the rows; it is restarted
        // before each export.
        t.start();
        if (create)
            ZtCreateFreshDatabase(ZtDatabaseFileName());
        ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);
        if (create) {
            generate(*dm.ADOConnMain);
            out << "generated " << ZtDatabaseFileName() << " in " << t.nsecsElapsed() / 1e9 << " s"
                << Qt::endl;
        }
        dm.SessionOpen();

        // The export and the ogr2ogr copy both go into this directory, which is deleted with its
        // contents when it goes out of scope.
        QTemporaryDir dir;
        QList<double> exports, shell, ogr, exportCpu, shellCpu, ogrCpu, gaps;
        // Only the file size of the last run is reported.
        qint64 size = 0;
        for (int r = 0; r < runs; ++r) {
            out << "load before run " << r + 1 << ": " << uptime() << Qt::endl;
            TZtGisExportOptions o;
            o.fileName = dir.filePath(QStringLiteral("export.gpkg"));
            t.restart();
            // RUSAGE_SELF covers every thread of this process, so the export's CPU time includes
            // any work it spreads over threads.
            const double cpu0 = cpuSeconds(RUSAGE_SELF);
            // The window is live only while progress is reported: the longest time without a report
            // (from the start to the first, between two, from the last to the end) is how long it
            // would stand still.
            qint64 last = 0, gap = 0;
            // The callback ignores both counts and returns true each time. It only records the
            // longest stretch between two calls.
            const TZtGisExportResult result =
                ZtGisExport(dm.ADOConnMain->database(), o, [&](qint64, qint64) {
                    const qint64 now = t.nsecsElapsed();
                    gap = std::max(gap, now - last);
                    last = now;
                    return true;
                });
            exports << t.nsecsElapsed() / 1e9;
            // The last stretch runs from the last report to the end. For example, reports at 1, 4
            // and 5 s with the end at 9 s give stretches of 1, 3, 1 and 4, so 4 s is recorded.
            // With no report at all, last stays 0 and the whole run counts.
            gaps << std::max(gap, t.nsecsElapsed() - last) / 1e9;
            exportCpu << cpuSeconds(RUSAGE_SELF) - cpu0;
            // The timings are recorded before this check, but a failure throws before they are
            // printed.
            if (!result.ok)
                throw std::runtime_error(result.error.toStdString());
            out << "run " << r + 1 << ": export " << exports.last() << " s wall, " << exportCpu.last()
                << " s CPU, longest time without a progress report " << gaps.last() << " s" << Qt::endl;
            size = QFileInfo(o.fileName).size();
            // The three SELECTs go to the shell as a single argument, so one process reads all
            // three tables.
            shell << timed(
                QStringLiteral("sqlite3"),
                {ZtDatabaseFileName(), QStringLiteral("SELECT * FROM Lake; SELECT * FROM ShoreZone; "
                                                      "SELECT * FROM Survey;")},
                shellCpu);
            const QString copy = dir.filePath(QStringLiteral("copy.gpkg"));
            // The previous run's copy is removed first, so ogr2ogr always writes a new file.
            QFile::remove(copy);
            // The destination comes before the source, followed by the three table names to copy
            // as layers.
            ogr << timed(QStringLiteral("ogr2ogr"),
                         {QStringLiteral("-f"), QStringLiteral("GPKG"), copy, ZtDatabaseFileName(),
                          QStringLiteral("Lake"), QStringLiteral("ShoreZone"), QStringLiteral("Survey")},
                         ogrCpu);
        }
        // Integer division truncates the size, so 31,999,999 bytes shows as 30 MB.
        out << "GeoPackage export (4 layers, 10,000 lakes, 100,000 zones, 1,000,000 surveys): "
            << range(exports) << " wall, " << range(exportCpu) << " CPU over " << runs << " runs, file "
            << size / (1024 * 1024) << " MB (target <= 30 s); longest time without a progress report "
            << range(gaps) << Qt::endl;
        out << "floor, sqlite3 shell reading the three tables: " << range(shell) << " wall, "
            << range(shellCpu) << " CPU" << Qt::endl;
        out << "floor, ogr2ogr copying the three tables to GeoPackage without geometry: " << range(ogr)
            << " wall, " << range(ogrCpu) << " CPU" << Qt::endl;
        out << "load after: " << uptime() << Qt::endl;
    } catch (const std::exception &e) {
        // Any failure, whether in generation, export or a floor process, ends the benchmark with
        // exit code 1.
        out << "bench_gisexport failed: " << e.what() << Qt::endl;
        return 1;
    }
    return 0;
}
