// The lake master grid on 10,000 lakes, 100,000 shore zones and 1,000,000 surveys in the real
// program: opening it, expanding a lake, expanding the shore zone with 1,000 surveys, and finding
// the survey again after it was saved. Beside each, the sqlite3 shell's time for the same rows.
#include "BenchSupport.h"

#include "core/forms/TFormUnit.h"
#include "core/forms/TZtGridModel.h"
#include "ui/app/TZtApplication.h"
#include "ui/forms/TZtGridLevels.h"
#include "ui/forms/TZtGridView.h"
#include "ui/lakedata/TFrmLakeMasterDataGridForm.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTextStream>

namespace {
// The first 1,000 surveys go to zone 1. The rest cycle over zones 2 to 100,000 through 2 + (i -
// 1001) % 99999: survey 1001 goes to zone 2, and survey 101,000 goes to zone 2 again. That spreads
// 999,000 surveys at about ten per zone. LakeID (s - 1) / 10 + 1 keeps each survey on its zone's
// lake.
void fill(QSqlDatabase &db)
{
    bench::execAll(
        db,
        {"BEGIN",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
         "INSERT INTO Lake (LakeID, LakeName, Altitude, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, "
         "LatitudeNorthSuf) SELECT i, 'Lake ' || i, i % 3000, 45, i % 60, 12.5, '1' FROM n",
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
         "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description) "
         "SELECT i, (i - 1) / 10 + 1, 'Zone ' || i, 'Stretch ' || i FROM n",
         // Shore zone 1 (of lake 1) holds 1,000 surveys; the others about ten each.
         "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000000) "
         "INSERT INTO Survey (SurveyID, ShoreID, LakeID, FormNumber, SurveyDate, Surveyor, Arbo, Arbu, Cann, "
         "Erbe, IFP) SELECT i, s, (s - 1) / 10 + 1, i % 500, '2023-06-15', 'Surveyor ' || (i % 7), "
         "(i % 100) / 100.0, (i % 37) / 37.0, 0.2, 0.3, 1 + i % 5 "
         "FROM (SELECT i, CASE WHEN i <= 1000 THEN 1 ELSE 2 + (i - 1001) % 99999 END AS s FROM n)",
         "COMMIT"});
}
} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    bench::Program program(QStringLiteral("mastergrid-1M.db"), fill, 1600, 1000);
    auto &main = program.main;
    const QString file = program.file;
    QElapsedTimer t;
    // Resident memory is taken before any grid opens, so both later readings are growth from here.
    const long before = bench::rssKb();

    QList<double> opens;
    TFrmLakeMasterDataGridForm *g = nullptr;
    // Every subwindow is closed first, so each of the five launches builds a new grid, not an
    // existing one.
    for (int run = 0; run < 5; ++run) {
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            w->close();
        QCoreApplication::processEvents();
        t.restart();
        g = static_cast<TFrmLakeMasterDataGridForm *>(TFrmLakeMasterDataGridForm::Launch().data());
        QCoreApplication::processEvents();
        // Grabbing the viewport forces a paint, so the time covers the first rows drawn.
        g->grid()->viewport()->grab();
        opens << t.nsecsElapsed() / 1e6;
    }
    // Only the grid from the last launch stays open for the expansion tests.
    g->frameWindow()->showMaximized();
    QCoreApplication::processEvents();

    // Expanding lakes never opened before.
    QList<double> lakes, lakesRead;
    for (int run = 0; run < 10; ++run) {
        // The keys run 4000, 4097, … 4873, all distinct, so no expansion can reuse rows read for
        // an earlier one.
        const QModelIndex lake = g->model()->indexOfKey(4000 + run * 97);
        g->grid()->scrollTo(lake);
        QCoreApplication::processEvents();
        t.restart();
        g->grid()->setCurrentIndex(lake);
        g->grid()->expand(lake);
        // Everything done inside setCurrentIndex and expand is counted here. The later reading
        // also covers event processing and the paint.
        lakesRead << t.nsecsElapsed() / 1e6; // the level's panel made and its rows read
        QCoreApplication::processEvents();
        g->grid()->viewport()->grab();
        lakes << t.nsecsElapsed() / 1e6;
    }

    // The shore zone with 1,000 surveys, read anew each run.
    const QModelIndex lake1 = g->model()->indexOfKey(1);
    g->grid()->scrollTo(lake1);
    g->grid()->setCurrentIndex(lake1);
    g->grid()->expand(lake1);
    QCoreApplication::processEvents();
    // This panel shows the shore zones of lake 1, and each later run refreshes and expands it.
    TZtGridLevelPanel *shores = g->expander()->panelOf(lake1, false);
    QList<double> shoreOpens, shoresRead;
    int surveys = 0;
    for (int run = 0; run < 10; ++run) {
        // The refresh and its events run before the timer restarts, so only the expansion of zone
        // 1 is measured.
        shores->refresh();
        QCoreApplication::processEvents();
        const QModelIndex shore = shores->model()->indexOfKey(1);
        t.restart();
        shores->view()->setCurrentIndex(shore);
        shores->view()->expand(shore);
        shoresRead << t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        g->grid()->viewport()->grab();
        shoreOpens << t.nsecsElapsed() / 1e6;
        // If the survey panel exists, its matching count is reported and should be 1,000.
        if (TZtGridLevelPanel *s = shores->expander()->panelOf(shore, false))
            surveys = s->model()->matchingCount();
    }

    // Saving a survey of that shore zone: the grid reads its tables again and finds it.
    QList<double> relocations, relocationsRead;
    for (int run = 0; run < 5; ++run) {
        // Surveys 500 to 900 all lie within the first 1,000, so each one belongs to zone 1 of lake
        // 1.
        const int survey = 500 + run * 100;
        t.restart();
        g->GridFormCallback(fuLakeMasterSurveyEditForm, faModify, survey, 0);
        relocationsRead << t.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
        g->grid()->viewport()->grab();
        relocations << t.nsecsElapsed() / 1e6;
        // A wrong focus is only printed; the timing for that run is still kept.
        if (g->GetFocusedKeys().surveyId != survey)
            out << "relocation did not focus survey " << survey << "\n";
    }
    // Taken before the window closes, so this reading includes everything still held by the open
    // grid and its panels.
    const long after = bench::rssKb();
    main->close();

    out << "load: " << bench::machineLoad() << "\n";
    out << "open (10,000 lakes): " << bench::range(opens) << "; floor, sqlite3 shell, first lakes and count: "
        << bench::shellRange(file, QStringLiteral("SELECT * FROM Lake ORDER BY LakeID LIMIT 200;\n"
                                                  "SELECT COUNT(*) FROM Lake;"))
        << "\n";
    out << "expand a lake (10 shore zones): " << bench::range(lakes) << ", of which panel made and rows read "
        << bench::range(lakesRead) << "; floor: "
        << bench::shellRange(file, QStringLiteral("SELECT * FROM ShoreZone WHERE LakeID = 4000 ORDER BY "
                                                  "ShoreName, ShoreID LIMIT 200;"))
        << "\n";
    out << "expand the shore zone with " << surveys << " surveys: " << bench::range(shoreOpens)
        << ", of which panel made and rows read " << bench::range(shoresRead) << "; floor: "
        << bench::shellRange(file, QStringLiteral("SELECT COUNT(*) FROM Survey WHERE LakeID = 1 AND ShoreID = 1;\n"
                                                  "SELECT * FROM Survey WHERE LakeID = 1 AND ShoreID = 1 "
                                                  "ORDER BY Arbu, SurveyID LIMIT 200;"))
        << "\n";
    out << "relocation after saving a survey: " << bench::range(relocations) << ", before painting "
        << bench::range(relocationsRead) << "\n";
    out << "memory: +" << (after - before) << " KiB over the session before opening\n";
    return 0;
}
