// The country list over 1,000,000 rows in the real program: time to the first painted rows, one
// filter keystroke, scrolling to the end, and memory. Beside each, the sqlite3 shell's time for the
// same rows as the floor.
#include "BenchSupport.h"

#include "ui/app/TZtApplication.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmLakeCountryGridForm.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTextStream>
#include <QToolButton>

namespace {
constexpr int kRows = 1000000;

void fill(QSqlDatabase &db)
{
    bench::execAll(db, {"BEGIN",
                        "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 999999) "
                        "INSERT INTO LakeCountry (Code, Description) SELECT char(65 + i % 26, 65 + (i / 26) % 26), "
                        "'Country number ' || i || ' of the survey' FROM n",
                        "COMMIT"});
}

double paintMs(TFrmLakeCountryGridForm *grid, QElapsedTimer &t)
{
    QCoreApplication::processEvents();
    grid->grid()->viewport()->grab();
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    bench::Program program(QStringLiteral("grid-1M.db"), fill, 1400, 900);
    auto &main = program.main;
    const QString file = program.file;
    QElapsedTimer t;
    const long before = bench::rssKb();

    QList<double> opens, keys, ends, middles;
    long afterOpen = 0;
    QString total, matching;
    int held = 0;
    for (int run = 0; run < 3; ++run) {
        for (QMdiSubWindow *w : main->mdiArea()->subWindowList())
            w->close();
        QCoreApplication::processEvents();
        t.restart();
        auto *grid = static_cast<TFrmLakeCountryGridForm *>(TFrmLakeCountryGridForm::Launch().data());
        opens << paintMs(grid, t);
        // The code lists wrap long texts into rows of their own height, and a view of such rows
        // measures every row above the one it shows: the end of a million rows would read them
        // all. The reading is measured on rows of one height.
        grid->grid()->setWordWrap(false);
        grid->grid()->setUniformRowHeights(true);
        total = grid->EdtRecords->text();
        if (run == 0)
            afterOpen = bench::rssKb();

        // To the end (Ctrl+End) and a jump into the middle with the scroll bar.
        t.restart();
        grid->grid()->setCurrentIndex(grid->model()->index(grid->model()->rowCount() - 1, 0));
        grid->grid()->scrollToBottom();
        ends << paintMs(grid, t);
        t.restart();
        QScrollBar *bar = grid->grid()->verticalScrollBar();
        bar->setValue(bar->maximum() / 2 + run * 1000);
        middles << paintMs(grid, t);

        grid->SpdFilterDisplay->click();
        QCoreApplication::processEvents();
        QLineEdit *filter = grid->grid()->filterHeader()->editor(1);
        t.restart();
        filter->setText(QStringLiteral("7"));
        keys << paintMs(grid, t);
        t.restart();
        filter->setText(QStringLiteral("77"));
        keys << paintMs(grid, t);
        matching = grid->EdtRecords->text();
        held = grid->model()->cachedRows();
    }
    const long afterAll = bench::rssKb();
    main->close();

    out << "load: " << bench::machineLoad() << "\n";
    out << total << " rows, first painted rows: " << bench::range(opens)
        << "; floor, sqlite3 shell, count and first page: "
        << bench::shellRange(file, QStringLiteral("SELECT COUNT(*) FROM LakeCountry;\n"
                                                  "SELECT Code, Description, RecordID FROM LakeCountry ORDER BY "
                                                  "Code COLLATE NOCASE, RecordID LIMIT 200;"))
        << "\n";
    out << "scroll to the end: " << bench::range(ends) << "; floor, last page: "
        << bench::shellRange(file, QStringLiteral("SELECT Code, Description, RecordID FROM LakeCountry ORDER BY "
                                                  "Code COLLATE NOCASE DESC, RecordID DESC LIMIT 200;"))
        << "\n";
    out << "jump to the middle: " << bench::range(middles) << "\n";
    out << "filter keystroke (" << matching << " matching the second): " << bench::range(keys)
        << "; floor, count and first page: "
        << bench::shellRange(file, QStringLiteral("SELECT COUNT(*) FROM LakeCountry WHERE upper(Description) "
                                                  "LIKE '%7%';\n"
                                                  "SELECT Code, Description, RecordID FROM LakeCountry WHERE "
                                                  "upper(Description) LIKE '%7%' ORDER BY Code COLLATE NOCASE, "
                                                  "RecordID LIMIT 200;"))
        << "\n";
    out << "memory: +" << (afterOpen - before) << " KiB at the first opening, +" << (afterAll - before)
        << " KiB after all runs; rows held " << held << "\n";
    return 0;
}
