// The lake browser on 10,000 lakes, 100,000 shore zones and 1,000,000 surveys: what opening it
// adds to the start, and switching lakes (record, photograph, map picture, documents and the
// surveys of a lake with 1,000 surveys). The same survey and document reads in the sqlite3
// shell are printed beside as the floor.
#include "BenchSupport.h"
#include "core/app/ZtAppFolders.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/TZtGridView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <sys/resource.h>

namespace {

// CPU seconds of this process: on a loaded machine the wall time also counts other programs.
double cpuMs()
{
    // Adds user and system time in milliseconds. For example, 1 s of user time and 250000 µs of
    // system time give 1250 ms.
    struct rusage u;
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// All statements run as one transaction between BEGIN and COMMIT. The first statement that fails
// ends the process, naming that statement.
void fill(const QString &file)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    // A failed open is not checked here; it shows up as the first statement failing.
    db.open();
    {
        QSqlQuery q(db);
        // Shore zones go ten to a lake, by (i - 1) / 10 + 1: zones 1..10 belong to lake 1 and zone
        // 11 to lake 2. Surveys after the first 1000 cycle over zones 11..100000, about ten per
        // zone, which is why the other lakes have about 100 each. Every lake gets one default
        // photograph and one default map.
        const char *statements[] = {
            "BEGIN",
            "INSERT INTO LakeRegion (Code, Description) VALUES ('LOM', 'Lombardia')",
            "INSERT INTO LakeProvince (Code, Description) VALUES ('BS', 'Brescia')",
            "INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES ('GL', 'Glacial', "
            "'Glaciale')",
            "INSERT INTO DataSource (RecordID, Source) VALUES (1, 'Regional survey')",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Lake (LakeID, LakeName, Region, Province, Origin, Origin_SourceID, Altitude, Area, "
            "CatchmentArea, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf, "
            "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf) "
            "SELECT i, 'Lake ' || i, 'LOM', 'BS', 'GL', 1, i % 3000, i * 1000.5, i * 3.25, 45, i % 60, 12.5, "
            "'1', "
            "45, 0, 0, '1' FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) "
            "SELECT i, (i - 1) / 10 + 1, 'Zone ' || i, 'Stretch number ' || i FROM n",
            // Lake 1 holds surveys 1 to 1,000; the others about 100 each.
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
            "INSERT INTO Survey (SurveyID, ShoreID, LakeID, FormNumber, SurveyDate, Surveyor, Arbo, Arbu, "
            "Cann, "
            "Erbe, Nigr, Inter, Strad, Conca, Artif, Eterv, IFP) "
            "SELECT i, s, (s - 1) / 10 + 1, i % 500, '2023-06-15T00:00:00', 'Surveyor ' || (i % 7), "
            "(i % 100) / 100.0, 0.1, 0.2, 0.3, 0.02, 0.4, 0.1, 0.2, (i % 37) / 37.0, 0.3, 1 + i % 5 "
            "FROM (SELECT i, CASE WHEN i <= 1000 THEN (i - 1) % 10 + 1 ELSE 11 + (i - 1001) % 99990 END AS s "
            "FROM n)",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Document (LakeID, FilePath, FileDescription, DefaultPhoto, DefaultMap) "
            "SELECT i, 'Docs/photo.jpg', 'Photograph', 1, 0 FROM n",
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
            "INSERT INTO Document (LakeID, FilePath, FileDescription, DefaultPhoto, DefaultMap) "
            "SELECT i, 'Docs/map.png', 'Map', 0, 1 FROM n",
            "COMMIT",
        };
        for (const char *sql : statements)
            if (!q.exec(QLatin1String(sql)))
                qFatal("%s", qPrintable(sql));
    }
    db.close();
    // Dropping the last handle lets removeDatabase remove the connection without it still being in
    // use.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

QString range(QList<double> ms)
{
    // The median is the element at size / 2: the third of 5 runs and the sixth of 10. The list
    // must not be empty.
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("min %1 ms, median %2 ms, max %3 ms")
        .arg(ms.first(), 0, 'f', 1)
        .arg(ms[ms.size() / 2], 0, 'f', 1)
        .arg(ms.last(), 0, 'f', 1);
}

} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    // Closes any modal dialog as soon as it opens, so no run waits for a click.
    TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    // Every document row points at Docs/photo.jpg or Docs/map.png, so both files are written
    // below.
    QDir(dir.path()).mkpath(QStringLiteral("Docs"));
    ZtSetApplicationFolder(dir.path());
    ZtCreateFreshDatabase(ZtDatabaseFileName());
    QElapsedTimer t;
    t.start();
    fill(ZtDatabaseFileName());
    out << "database filled in " << t.elapsed() << " ms\n";
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    photo.save(dir.path() + QStringLiteral("/Docs/photo.jpg"), "JPG", 85);
    QImage(800, 600, QImage::Format_RGB32).save(dir.path() + QStringLiteral("/Docs/map.png"));

    // Fifty rounds of events let the start-up finish before anything is timed.
    auto main = ZtStartProgram(dir.path());
    main->resize(1600, 1000);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();

    // Opening the browser (as start-up does): views, the lake list and the first lake.
    QList<double> opens, opensCpu;
    for (int run = 0; run < 5; ++run) {
        // Every MDI window is closed first, so each run opens the browser afresh.
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            w->close();
        QCoreApplication::processEvents();
        t.restart();
        const double c0 = cpuMs();
        TFrmLakeMasterBrowserForm::Launch();
        QCoreApplication::processEvents();
        // Grabbing the grid's viewport makes it paint, so the time includes drawing.
        TFrmLakeMasterBrowserForm::instance()->GrdMain->view()->viewport()->grab();
        opens << t.nsecsElapsed() / 1e6;
        opensCpu << cpuMs() - c0;
    }
    out << "opening the browser: " << range(opens) << "; cpu " << range(opensCpu) << "\n";

    // Switching to the lake with 1,000 surveys on the Survey Data tab, and back to another.
    auto *b = TFrmLakeMasterBrowserForm::instance();
    // The Survey Data tab is chosen before timing, so every switch loads that lake's surveys.
    b->tpMain->setCurrentWidget(b->tpSurvey);
    QList<double> big, bigCpu;
    QList<double> small, smallCpu;
    for (int run = 0; run < 10; ++run) {
        t.restart();
        double c0 = cpuMs();
        // Lake 1 has 1000 surveys. Lakes 5000 to 5009 are chosen in turn, so each switch back to
        // lake 1 comes from a different lake.
        b->GrdMain->focusKey(1);
        QCoreApplication::processEvents();
        b->GrdSurvey->view()->viewport()->grab();
        big << t.nsecsElapsed() / 1e6;
        bigCpu << cpuMs() - c0;
        t.restart();
        c0 = cpuMs();
        b->GrdMain->focusKey(5000 + run);
        QCoreApplication::processEvents();
        b->GrdSurvey->view()->viewport()->grab();
        small << t.nsecsElapsed() / 1e6;
        smallCpu << cpuMs() - c0;
    }
    out << "switching to the lake with 1,000 surveys: " << range(big) << "; cpu " << range(bigCpu) << " ("
        << b->GrdSurvey->rowCount() << " rows at the end)\n";
    out << "switching to a lake with about 100 surveys: " << range(small) << "; cpu " << range(smallCpu)
        << "\n";
    main->close();
    // The program is closed and released before the shell reads the same file.
    main.reset();

    const QString file = ZtDatabaseFileName();
    QList<double> floor;
    for (int run = 0; run < 5; ++run)
        floor << bench::shellMs(
            file, QStringLiteral("SELECT * FROM ShoreZone AS Z LEFT JOIN Survey AS S ON S.LakeID = "
                                 "Z.LakeID AND S.ShoreID = Z.ShoreID WHERE Z.LakeID = 1 ORDER BY "
                                 "Z.ShoreName, S.FormNumber;"));
    out << "floor, sqlite3 shell, surveys of that lake: " << range(floor) << "\n";
    floor.clear();
    for (int run = 0; run < 5; ++run)
        floor << bench::shellMs(file,
                                QStringLiteral("SELECT * FROM Document WHERE LakeID = 1 ORDER BY FilePath;"));
    out << "floor, sqlite3 shell, documents of that lake: " << range(floor) << "\n";
    return 0;
}
