// The lake master grid in the running program: three nested levels, focused keys and commands,
// derived columns, relocation after the edit windows report.
#include "tst_refdata_fixture.h"

#include "core/app/ZtSession.h"
#include "core/forms/TZtGridModel.h"
#include "ui/app/TZtApplication.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridLevels.h"
#include "ui/forms/TZtGridView.h"
#include "ui/lakedata/TFrmLakeMasterDataGridForm.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

// Runs each private slot against a fresh program started in init and stopped in cleanup, so every
// test function fills its own tables and opens its own copy of the lake master window.
class TstLakeMasterGrid : public QObject
{
    Q_OBJECT

    RefDataProgram p;
    // Filled by the launcher lambdas set in init, one entry per lake or shore edit request, as
    // action, caption and keys joined by bars; tests read it to see which edit window the grid
    // asked for without a real window being opened.
    QStringList m_opened; // captions the launcher hooks were given

    // Seeds two countries, two origins, three lakes, three shore zones and three surveys; Lugano
    // has no shore zone and all its latitude parts NULL, while Garda's south latitude parts are
    // all zero, so both give the empty coordinate text cases.
    void addLakes()
    {
        p.exec(QStringLiteral(
            "INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia'), ('CH', 'Svizzera')"));
        p.exec(QStringLiteral("INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES "
                              "('GL', 'Glacial', 'Glaciale'), ('VO', 'Volcanic', 'Vulcanico')"));
        p.exec(QStringLiteral(
            "INSERT INTO Lake (LakeID, LakeName, Country, Origin, LatitudeNorthDeg, LatitudeNorthMin, "
            "LatitudeNorthSec, LatitudeNorthSuf, LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec) "
            "VALUES "
            "(1, 'Garda', 'IT', 'GL', 45, 30, 12.4, '1', 0, 0, 0), (2, 'Bolsena', 'IT', 'VO', 42, 35, 5.5, "
            "'1', 0, 0, 0), "
            "(3, 'Lugano', 'CH', 'GL', NULL, NULL, NULL, NULL, NULL, NULL, NULL)"));
        p.exec(
            QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (10, 1, 'Sirmione'), "
                           "(11, 1, 'Desenzano'), (20, 2, 'Capodimonte')"));
        p.exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Arbu, Artif) "
            "VALUES (100, 1, 10, 7, '2024-05-02', 0.3, 0.1), (101, 1, 10, 8, '2024-05-03', 0.1, 0.2), "
            "(102, 1, 11, 9, '2024-06-01', 0.5, 0.0)"));
    }

    // The 1500 by 900 main window leaves room for the nested levels and band headers; choosing the
    // ItmLakeData item opens the grid form, which window<T>() then returns.
    TFrmLakeMasterDataGridForm *open()
    {
        p.main->resize(1500, 900);
        p.choose(QStringLiteral("ItmLakeData"));
        return p.window<TFrmLakeMasterDataGridForm>();
    }

    // Reads the display text of the column named by key, looking the column up by name so tests do
    // not depend on column order; parent selects a row inside a detail level when given.
    static QString cell(TZtGridModel *m, int row, const char *key, const QModelIndex &parent = {})
    {
        return m->index(row, m->columnOf(QLatin1String(key)), parent).data().toString();
    }

    // Compares the underlying value rather than the display text, so a numeric key such as LakeID
    // 1 matches however the cell is formatted; returns -1 when no top-level row holds the value.
    static int rowOf(TZtGridModel *m, const char *key, const QVariant &value)
    {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->valueOf(m->index(r, 0), m->columnOf(QLatin1String(key))) == value)
                return r;
        return -1;
    }

    // Opens the details of a lake and focuses a row of its shore zones.
    TZtGridLevelPanel *expandLake(TFrmLakeMasterDataGridForm *g, int lakeId)
    {
        // Makes the lake row current before expanding, so the focused keys already report this
        // lake when the detail panel appears.
        const QModelIndex lake = g->model()->index(rowOf(g->model(), "LakeID", lakeId), 0);
        g->grid()->setCurrentIndex(lake);
        g->grid()->expand(lake);
        // Returns the shore-zone panel that expanding created under the lake row.
        return g->expander()->panelOf(lake, false);
    }

private slots:
    // Each test starts the program and replaces the lake and shore edit launchers with recorders,
    // so New and Modify clicks for those two levels only log their arguments; survey and
    // calculation commands still open real windows.
    void init()
    {
        p.start();
        m_opened.clear();
        auto &l = TFrmLakeMasterDataGridForm::Launchers();
        l.lakeEdit = [this](int action, const QString &caption, int lakeId, TZtOpenerCallback) {
            m_opened << QStringLiteral("%1|%2|%3").arg(action).arg(caption).arg(lakeId);
        };
        l.shoreEdit = [this](int action, const QString &caption, int lakeId, int shoreId, TZtOpenerCallback) {
            m_opened << QStringLiteral("%1|%2|%3|%4").arg(action).arg(caption).arg(lakeId).arg(shoreId);
        };
    }

    // Resetting the shared launchers leaves no lambda holding this test object's m_opened after
    // the function ends.
    void cleanup()
    {
        TFrmLakeMasterDataGridForm::Launchers() = {};
        p.stop();
    }

    // No lakes: only Lake New.
    void noLakes()
    {
        // With empty tables the record count is 0 and only Lake New is enabled; every command
        // needing a focused lake, shore zone or survey is disabled.
        TFrmLakeMasterDataGridForm *g = open();
        QVERIFY(g);
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Lake Master Setup"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("0"));
        QVERIFY(g->BtnOptLakeNew->isEnabled() && g->ItmOptLakeNew->isEnabled());
        for (QPushButton *b :
             {g->BtnOptLakeView, g->BtnOptLakeMod, g->BtnOptLakeDel, g->BtnOptShoreView, g->BtnOptShoreNew,
              g->BtnOptShoreMod, g->BtnOptShoreDel, g->BtnOptSurveyView, g->BtnOptSurveyNew,
              g->BtnOptSurveyMod, g->BtnOptSurveyDel, g->BtnOptSurveyCalc})
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
        // The filter and layout combo boxes stay hidden while the expand-all button is shown.
        QVERIFY(!g->CbxFilters->isVisibleTo(g) && !g->CbxLayouts->isVisibleTo(g));
        QVERIFY(g->BtnLayoutAllExpand->isVisibleTo(g));
        g->BtnOptLakeNew->click();
        // The New command passes action 3, the new-lake caption and lake id 0, since no lake
        // exists yet.
        QCOMPARE(m_opened, QStringList{"3|Setup New Lake Master|0"});
    }

    // Lakes with their derived texts; a lake opens to its shore zones, a shore zone to its surveys;
    // each level has its own columns, count and focused row, and the commands follow the focus.
    void levelsAndFocusedKeys()
    {
        addLakes();
        TFrmLakeMasterDataGridForm *g = open();
        TZtGridModel *m = g->model();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3"));
        const int garda = rowOf(m, "LakeID", 1);
        QCOMPARE(cell(m, garda, "LKUPCountry"), QStringLiteral("Italia"));
        QCOMPARE(cell(m, garda, "LKUPOrigin"), QStringLiteral("Glacial"));
        // Garda stores 12.4 seconds and Bolsena 5.5; the expected texts 12.00 and 6.00 show the
        // seconds are rounded to whole before being written with two decimals.
        QCOMPARE(cell(m, garda, "CALCLatitudeN"), QStringLiteral("45\u00B0 30' 12.00\" North"));
        QCOMPARE(cell(m, rowOf(m, "LakeID", 2), "CALCLatitudeN"),
                 QStringLiteral("42\u00B0 35' 6.00\" North"));
        QCOMPARE(cell(m, garda, "CALCLatitudeS"), QString()); // all parts 0, no quadrant
        QCOMPARE(cell(m, rowOf(m, "LakeID", 3), "CALCLatitudeN"), QString());
        QCOMPARE(g->bandHeader()->bands().first().caption, QStringLiteral("Identification"));

        TZtGridLevelPanel *shores = expandLake(g, 1);
        QVERIFY(shores);
        QCOMPARE(shores->view()->objectName(), QStringLiteral("GrdShoreView"));
        QCOMPARE(shores->countLabel()->text(), QStringLiteral("2"));
        QCOMPARE(cell(shores->model(), 0, "ShoreName"), QStringLiteral("Desenzano")); // sorted by name
        // With only the lake row current, the focus is level 0: a shore zone can be added but none
        // can be modified.
        TZtLakeMasterKeys k = g->GetFocusedKeys();
        QCOMPARE(k.lakeId, 1);
        QCOMPARE(k.level, 0);
        QVERIFY(g->BtnOptShoreNew->isEnabled() && !g->BtnOptShoreMod->isEnabled());

        // Focus has to move into the detail view; the focused level follows the view that has
        // focus, not just a current index.
        shores->view()->setFocus();
        // Index 1 is Sirmione because the shore zones sort by name and Desenzano comes first.
        shores->view()->setCurrentIndex(shores->model()->index(1, 0)); // Sirmione
        k = g->GetFocusedKeys();
        QCOMPARE(k.level, 1);
        QCOMPARE(k.shoreId, 10);
        QCOMPARE(k.shoreName, QStringLiteral("Sirmione"));
        QCOMPARE(k.lakeName, QStringLiteral("Garda"));
        QVERIFY(g->BtnOptShoreMod->isEnabled() && g->BtnOptSurveyNew->isEnabled());
        QVERIFY(!g->BtnOptSurveyMod->isEnabled());
        g->BtnOptShoreMod->click();
        // Modify passes action 4, a caption naming both shore zone and lake, and the lake and
        // shore ids 1 and 10.
        QCOMPARE(m_opened.last(),
                 QStringLiteral("4|Setup For Lake Shore \"Sirmione\" On Lake \"Garda\"|1|10"));

        shores->view()->expand(shores->model()->index(1, 0));
        TZtGridLevelPanel *surveys = shores->expander()->panelOf(shores->model()->index(1, 0), false);
        QVERIFY(surveys);
        QCOMPARE(surveys->countLabel()->text(), QStringLiteral("2"));
        // Sirmione has surveys 100 (form 7, Arbu 0.3) and 101 (form 8, Arbu 0.1); sorted ascending
        // by Arbu, form 8 is row 0 and form 7 row 1.
        QCOMPARE(cell(surveys->model(), 0, "FormNumber"), QStringLiteral("8")); // by Arbu
        // Every column, shown or offered in Customize Columns, has a caption a user can read.
        for (const TZtGridModel *level : {m, shores->model(), surveys->model()})
            for (int c = 0; c < level->columnCount(); ++c) {
                const QString caption = level->headerData(c, Qt::Horizontal).toString();
                // The pattern rejects a lowercase letter followed by an uppercase one, as in a
                // field name like ShoreName, and any caption still carrying the CALC prefix.
                QVERIFY2(!caption.isEmpty() && !caption.contains(QRegularExpression(QStringLiteral("[a-z][A-Z]|CALC"))),
                         qPrintable(caption));
            }
        QStringList upper;
        for (const TZtGridBand &b : surveys->bandHeader()->bands())
            upper << b.parentCaption;
        QVERIFY(upper.contains(QStringLiteral("Survey Ecological")) &&
                upper.contains(QStringLiteral("Survey Structural")));
        surveys->view()->setFocus();
        // Row 1 is form 7, the survey with id 100, so the focused keys at level 2 carry survey,
        // shore and lake ids together.
        surveys->view()->setCurrentIndex(surveys->model()->index(1, 0)); // form 7
        k = g->GetFocusedKeys();
        QCOMPARE(k.level, 2);
        QCOMPARE(k.surveyId, 100);
        QCOMPARE(k.formNumber, 7);
        QCOMPARE(k.shoreId, 10);
        QCOMPARE(k.lakeId, 1);
        QVERIFY(g->BtnOptSurveyMod->isEnabled() && g->BtnOptSurveyCalc->isEnabled());
        // Survey View is not routed through the recording launchers, so it opens a real edit
        // window titled with shore zone and lake and loaded with record 100.
        g->BtnOptSurveyView->click();
        QTRY_VERIFY(p.window<TFrmLakeMasterSurveyEditForm>());
        QVERIFY(p.window<TFrmLakeMasterSurveyEditForm>()->frameWindow()->windowTitle().contains(
            QStringLiteral("On Shore \"Sirmione\" On Lake \"Garda\"")));
        QCOMPARE(p.window<TFrmLakeMasterSurveyEditForm>()->RecordId, 100);
        p.window<TFrmLakeMasterSurveyEditForm>()->frameWindow()->close();
        // Another window (the browser) comes forward and focuses its own grid: the focused level
        // here stays the survey.
        QVERIFY(p.main->mdiArea()->activeSubWindow() != g->frameWindow());
        QCOMPARE(g->GetFocusedKeys().surveyId, 100);
        g->BtnOptSurveyCalc->click();
        // The calculation command opens its result view for the focused survey's shore zone.
        QTRY_VERIFY(p.window<TFrmCalcIFPResultViewForm>());
        QCOMPARE(p.window<TFrmCalcIFPResultViewForm>()->shoreName(), QStringLiteral("Sirmione"));
        p.window<TFrmCalcIFPResultViewForm>()->frameWindow()->close();

        // An empty shore-zone detail: the lake is known, no shore zone is.
        TZtGridLevelPanel *none = expandLake(g, 3);
        QVERIFY(none);
        QCOMPARE(none->countLabel()->text(), QStringLiteral("0"));
        none->view()->setFocus();
        k = g->GetFocusedKeys();
        QCOMPARE(k.level, 1);
        QCOMPARE(k.lakeId, 3);
        QVERIFY(k.noDataRow);
        QVERIFY(g->BtnOptShoreNew->isEnabled());
        QVERIFY(!g->BtnOptShoreView->isEnabled() && !g->BtnOptSurveyNew->isEnabled());

        // Turning on the filter display also shows the filter row in the detail views, checked
        // here on the empty Lugano panel.
        g->SpdFilterDisplay->click();
        QVERIFY(none->view()->filterHeader()->filterRowVisible());
        // ExpandAll(false) collapses Garda's opened row and ExpandAll(true) opens it again.
        g->ExpandAll(false);
        QVERIFY(!g->grid()->isExpanded(g->model()->index(garda, 0)));
        g->ExpandAll(true);
        QVERIFY(g->grid()->isExpanded(g->model()->index(garda, 0)));
    }

    // Every opening of the window in a session is ready on its first lake, not only the first one.
    void reopenedWindowHasItsCommands()
    {
        addLakes();
        // Opening twice checks that the second window of the session also comes up focused on lake
        // 1 with its commands and hint set, not only the first.
        for (int opening = 1; opening <= 2; ++opening) {
            TFrmLakeMasterDataGridForm *g = open();
            QVERIFY(g);
            QCOMPARE(g->GetFocusedKeys().lakeId, 1); // the first lake
            QVERIFY2(g->BtnOptLakeMod->isEnabled() && g->ItmOptLakeMod->isEnabled() &&
                         g->BtnOptShoreNew->isEnabled(),
                     qPrintable(QStringLiteral("opening %1").arg(opening)));
            QVERIFY(ZtHint(g->grid()).contains(QStringLiteral(">> Double-Click To Modify Selected Lake")));
            QPointer<QWidget> frame = g->frameWindow();
            // Escape closes the form; the QPointer goes null if the frame is deleted, so the wait
            // accepts either a deleted or a hidden frame.
            QTest::keyClick(g, Qt::Key_Escape);
            QTRY_VERIFY(!frame || !frame->isVisible());
        }
    }

    // Lookup descriptions and coordinate texts filter and sort like stored columns, in the
    // session's language.
    void derivedColumnsFilterAndSort_data()
    {
        // Each row gives a user language value and an origin prefix written in that language; only
        // Bolsena's volcanic origin matches either prefix.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("origin");
        QTest::newRow("English") << "1"
                                 << "Volc";
        QTest::newRow("Italian") << "2"
                                 << "Vulc";
    }

    void derivedColumnsFilterAndSort()
    {
        QFETCH(QString, language);
        QFETCH(QString, origin);
        addLakes();
        // Setting the language before opening makes the origin lookup column show descriptions in
        // that language, and the filter matches those texts.
        ZtCurrentUser().Language = language;
        TFrmLakeMasterDataGridForm *g = open();
        TZtGridModel *m = g->model();
        g->SpdFilterDisplay->click();
        const int column = m->columnOf(QStringLiteral("LKUPOrigin"));
        QTest::keyClicks(g->grid()->filterHeader()->editor(column), origin);
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        QCOMPARE(cell(m, 0, "LakeName"), QStringLiteral("Bolsena"));
        g->SpdFilterClear->click();
        const int coordinate = m->columnOf(QStringLiteral("CALCLatitudeN"));
        // Filtering the north latitude text by 45 keeps only Garda; Bolsena's text starts with 42
        // and Lugano's is empty.
        QTest::keyClicks(g->grid()->filterHeader()->editor(coordinate), QStringLiteral("45"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        g->SpdFilterClear->click();

        // A header click on the description sorts by it: Glacial/Glaciale before Volcanic/Vulcanico.
        QHeaderView *h = g->grid()->header();
        // The first click sorts ascending by origin description: Garda and Lugano (glacial) come
        // before Bolsena, leaving Bolsena in row 2; the second click reverses the order and puts
        // it in row 0.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        QCOMPARE(h->sortIndicatorSection(), column);
        QCOMPARE(cell(m, 2, "LakeName"), QStringLiteral("Bolsena"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(column) + 5, h->height() / 2));
        QCOMPARE(cell(m, 0, "LakeName"), QStringLiteral("Bolsena"));
    }

    // A coordinate column sorts by the bound's value, South and West below zero, not by its text
    // ("8°" after "70°", "East" before "West"); a lake without the bound comes first.
    void coordinatesSortByValue_data()
    {
        // Each row names a coordinate column and the lake names in ascending order of that bound's
        // value.
        QTest::addColumn<QString>("column");
        QTest::addColumn<QStringList>("ascending");
        QTest::newRow("latitude north")
            << "CALCLatitudeN" << QStringList{"Dry", "Eight", "FortyFive", "Seventy"};
        // Seventy and Eight share one suffix and FortyFive has another; the expected order,
        // Seventy at 70 before Eight at 8.5 and both before FortyFive at 12, shows the first
        // suffix is sorted as negative values.
        QTest::newRow("longitude west")
            << "CALCLongitudeW" << QStringList{"Dry", "Seventy", "Eight", "FortyFive"};
    }

    void coordinatesSortByValue()
    {
        QFETCH(QString, column);
        QFETCH(QStringList, ascending);
        p.exec(QStringLiteral(
            "INSERT INTO Lake (LakeID, LakeName, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSuf, "
            "LongitudeWestDeg, LongitudeWestMin, LongitudeWestSuf) VALUES "
            "(1, 'Seventy', 70, 0, '1', 70, 0, '4'), (2, 'Eight', 8, 30, '1', 8, 30, '4'), "
            "(3, 'FortyFive', 45, 0, '1', 12, 0, '3'), (4, 'Dry', NULL, NULL, NULL, NULL, NULL, NULL)"));
        TFrmLakeMasterDataGridForm *g = open();
        TZtGridModel *m = g->model();
        QHeaderView *h = g->grid()->header();
        const int c = m->columnOf(column);
        // Scrolling brings the column into view, so its section viewport position lies within the
        // header and the click lands on that section.
        g->grid()->scrollTo(m->index(0, c));
        auto names = [m] {
            QStringList out;
            for (int r = 0; r < m->rowCount(); ++r)
                out << cell(m, r, "LakeName");
            return out;
        };
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        QCOMPARE(h->sortIndicatorSection(), c);
        QCOMPARE(names(), ascending);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + 5, h->height() / 2));
        // The second click sorts descending, so the expected list is the ascending one reversed.
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(names(), ascending);

        // The shore zones of a lake sort by their bounds' values the same way.
        p.exec(QStringLiteral(
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, LatitudeNorthDeg, LatitudeNorthSuf, "
            "LongitudeWestDeg, LongitudeWestSuf) VALUES (10, 1, 'Seventy', 70, '1', 70, '4'), "
            "(11, 1, 'Eight', 8, '1', 8, '4'), (12, 1, 'FortyFive', 45, '1', 12, '3'), "
            "(13, 1, 'Dry', NULL, NULL, NULL, NULL)"));
        // Collapsing first makes expandLake create a fresh panel that reads the shore zones just
        // inserted.
        g->grid()->collapseAll();
        TZtGridLevelPanel *shores = expandLake(g, 1);
        QVERIFY(shores);
        TZtGridModel *sm = shores->model();
        QHeaderView *sh = shores->view()->header();
        const int sc = sm->columnOf(column);
        shores->view()->scrollTo(sm->index(0, sc));
        QTest::mouseClick(sh->viewport(), Qt::LeftButton, {},
                          QPoint(sh->sectionViewportPosition(sc) + 5, sh->height() / 2));
        QCOMPARE(sh->sortIndicatorSection(), sc);
        QStringList shoreNames;
        for (int r = 0; r < sm->rowCount(); ++r)
            shoreNames << cell(sm, r, "ShoreName");
        // This reverse restores the ascending order reversed at 323, because one click on the
        // shore header sorts ascending.
        std::reverse(ascending.begin(), ascending.end());
        QCOMPARE(shoreNames, ascending);
    }

    // Auto width fits the columns to the grid; turned off, the columns take back their widths.
    void autoWidthOffRestoresWidths()
    {
        addLakes();
        TFrmLakeMasterDataGridForm *g = open();
        QHeaderView *h = g->grid()->header();
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        // Giving LakeName a width of 211 means the saved widths differ from the defaults, so
        // restoring them is a real check.
        h->resizeSection(g->model()->columnOf(QStringLiteral("LakeName")), 211);
        auto widths = [h] {
            QList<int> out;
            for (int c = 0; c < h->count(); ++c)
                out << (h->isSectionHidden(c) ? -1 : h->sectionSize(c));
            return out;
        };
        const QList<int> before = widths();
        // Ctrl+W toggles the auto width button; the event loop then runs so the fitted widths are
        // applied before they are compared.
        QTest::keyClick(g->grid(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(g->SpdLayoutAutoWidth->isChecked());
        QCoreApplication::processEvents();
        QVERIFY(widths() != before);
        QTest::keyClick(g->grid(), Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        QCOMPARE(widths(), before);
    }

    // After a new survey the grid shows its lake and shore zone open and the survey focused; after
    // a delete everything is read again and the first lake is focused.
    void relocation()
    {
        addLakes();
        TFrmLakeMasterDataGridForm *g = open();
        // The survey row is stored first, so the callback finds it when it rereads; survey 103
        // belongs to Garda's Desenzano shore zone.
        p.exec(QStringLiteral(
            "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, Arbu) VALUES (103, 1, 11, 12, 0.9)"));
        // After a new survey, the callback opens Garda and Desenzano and focuses survey 103 at
        // level 2; Desenzano then holds surveys 102 and 103, giving a count of 2.
        g->GridFormCallback(fuLakeMasterSurveyEditForm, faNew, 103, 0);
        TZtLakeMasterKeys k = g->GetFocusedKeys();
        QCOMPARE(k.level, 2);
        QCOMPARE(k.surveyId, 103);
        QCOMPARE(k.shoreId, 11);
        QCOMPARE(k.lakeId, 1);
        TZtGridLevelPanel *surveys = g->surveyPanel(1, 11);
        QVERIFY(surveys);
        QCOMPARE(surveys->countLabel()->text(), QStringLiteral("2"));
        QVERIFY(g->BtnOptSurveyMod->isEnabled());
        g->frameWindow()->showMaximized();
        QTest::qWait(50);
        saveScreenshot(p.main.get(), QStringLiteral("lake-master-grid-en.png"));

        // A new shore zone, Marta on Bolsena, is focused at level 1 under lake 2.
        p.exec(QStringLiteral("INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (12, 2, 'Marta')"));
        g->GridFormCallback(fuLakeMasterShoreEditForm, faNew, 12, 0);
        k = g->GetFocusedKeys();
        QCOMPARE(k.level, 1);
        QCOMPARE(k.shoreId, 12);
        QCOMPARE(k.lakeId, 2);

        // After the delete, the callback rereads the lakes: two remain, Garda is focused at level
        // 0 and its row is not expanded.
        p.exec(QStringLiteral("DELETE FROM Lake WHERE LakeID = 2"));
        g->GridFormCallback(fuLakeMasterLakeEditForm, faDelete, 2, 0);
        k = g->GetFocusedKeys();
        QCOMPARE(k.level, 0);
        QCOMPARE(k.lakeId, 1); // Garda is the first lake
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("2"));
        QVERIFY(!g->grid()->isExpanded(g->grid()->currentIndex()));
    }

    // The screenshot of the Italian grid, with a lake open to two levels.
    void italian()
    {
        addLakes();
        ZtCurrentUser().Language = QStringLiteral("2");
        TFrmLakeMasterDataGridForm *g = open();
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Gestione del lago"));
        // A modify callback for survey 100 relocates to it and opens its lake and shore zone,
        // giving the two open levels for the Italian screenshot.
        g->GridFormCallback(fuLakeMasterSurveyEditForm, faModify, 100, 0);
        QCOMPARE(g->GetFocusedKeys().surveyId, 100);
        QCOMPARE(g->LblShoreHdr->text(), QStringLiteral("Fascia perilacuale"));
        g->frameWindow()->showMaximized();
        QTest::qWait(50);
        saveScreenshot(p.main.get(), QStringLiteral("lake-master-grid-it.png"));
    }
};

int main(int argc, char *argv[])
{
    // The application object is built before the test object so the program's widgets can be
    // created; qExec then runs each private slot with init and cleanup around it.
    TZtApplication app(argc, argv);
    TstLakeMasterGrid test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_lakedata_mastergrid.moc"
