// The country list in the running program: commands, relocation, filters, groups, layouts.
#include "ModalAnswers.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/forms/ZtGridFormats.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAGridBase.h"
#include "ui/forms/TFrmSystemGridEditDialogs.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"
#include "ui/refdata/TFrmLakeCountryGridForm.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>

class TstGridWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Queue of scripted answers for modal dialogs, plus the record of the dialogs already seen; a
    // test pushes answers before the click that raises the dialog.
    std::unique_ptr<ModalAnswers> m_answers;
    // The main window is held here so that a test can close it and start the program again.
    std::unique_ptr<TFrmMainForm> m_main;

    void startProgram()
    {
        // ZtStartProgram opens the program on the test folder. The wait lasts until the first
        // modal dialog (the About box) has been answered. Clearing seen then makes every later
        // count in a test start at zero. Setting the active window lets key clicks and shortcuts
        // reach the program.
        m_main = ZtStartProgram(m_folder->path());
        QTRY_VERIFY(!m_answers->seen.isEmpty()); // About
        m_answers->seen.clear();
        QApplication::setActiveWindow(m_main.get());
    }

    TFrmLakeCountryGridForm *openList()
    {
        // The menu action opens the country list, or raises the existing one. processEvents lets
        // the new subwindow be added before the search below.
        m_main->findChild<QAction *>(QStringLiteral("ItmLakeIdenCountry"))->trigger();
        QCoreApplication::processEvents();
        for (QMdiSubWindow *s : m_main->mdiArea()->subWindowList())
            if (auto *g = qobject_cast<TFrmLakeCountryGridForm *>(s->widget()))
                return g;
        // nullptr when no country grid subwindow exists, which emptyTable checks with QVERIFY.
        return nullptr;
    }

    TFrmLakeCountryEditForm *editWindow()
    {
        for (QMdiSubWindow *s : m_main->mdiArea()->subWindowList())
            if (auto *e = qobject_cast<TFrmLakeCountryEditForm *>(s->widget()))
                return e;
        // nullptr when no edit window is open.
        return nullptr;
    }

    QString focusedCode(TFrmLakeCountryGridForm *g)
    {
        // Reads the Code field of the focused record; QVariant::toString gives an empty string for
        // an invalid value.
        return g->focusedValue(QStringLiteral("Code")).toString();
    }

    void addCountries()
    {
        // Five rows. Sorted by code they read AT, CH, FR, IT, SI, and the tests use these as row
        // positions (FR is row 2).
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia'), "
                           "('CH', 'Svizzera'), ('FR', 'France'), ('AT', 'Austria'), ('SI', 'Slovenia')"));
    }

    // The countries in a banded grid window (code, name, id) under the bands given.
    TFrmAGridBaseBand *bandedCountries(const QList<TZtGridBand> &bands)
    {
        addCountries();
        startProgram();
        // A bare banded grid built by hand rather than through a menu. It is handed to the MDI
        // area before LoadGridForm and shown last.
        auto *g = new TFrmAGridBaseBand(m_main.get(), faList, {}, 0, 0, 0);
        g->FormUnit = fuSetupDataIndicatorGridForm;
        g->setEntityTitles(QStringLiteral("0210"), QStringLiteral("0211"));
        // Three columns from LakeCountry keyed by RecordID. Logical column 0 is Code, 1 is
        // Description and 2 is RecordID, the indexes that the band tests move and resize.
        g->setGridSource(QStringLiteral("LakeCountry"), QStringLiteral("RecordID"),
                         {{QStringLiteral("Code"), QStringLiteral("Code")},
                          {QStringLiteral("Description"), QStringLiteral("Name")},
                          {QStringLiteral("RecordID"), QStringLiteral("Id"), false}},
                         0);
        g->setBands(bands);
        m_main->addMdiChild(g);
        g->LoadGridForm(QStringLiteral("Bands"));
        g->frameWindow()->show();
        return g;
    }

    // Types a name into the layout or filter dialog and saves it.
    static ModalAnswers::Answer saveNamed(const QString &name)
    {
        // The returned answer is queued and runs on the next modal dialog. The cast assumes that
        // dialog is a grid edit dialog, for a layout or a filter.
        return [name](TFrmAABase *d) {
            auto *dialog = static_cast<TFrmASystemGridEditDialog *>(d);
            dialog->EdtName->setText(name);
            dialog->BtnSave->click();
        };
    }

private slots:
    void init()
    {
        // Each test function gets a fresh folder and answer queue, so saved filters, layouts and
        // rows never carry over between tests.
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
    }

    void cleanup()
    {
        // Leftover answers are dropped first, so no dialog raised while closing takes one meant
        // for the test. The program closes before the folder it runs on is removed.
        m_answers->answers.clear();
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    void emptyTable()
    {
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QVERIFY(g);
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Lake Country Setup"));
        // With no rows only New is enabled; View, Modify and Delete need a focused record.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("0"));
        QVERIFY(!g->BtnOptView->isEnabled() && !g->BtnOptMod->isEnabled() && !g->BtnOptDel->isEnabled());
        QVERIFY(g->BtnOptNew->isEnabled());
        // The grid's own options menu joins the main menu bar while the list is open.
        QVERIFY(m_main->menuBar()->actions().contains(g->BarOptions->menuAction()));
        // The menu item a second time brings the same window forward.
        QCOMPARE(openList(), g);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2); // with the lake browser opened at start
    }

    // New, Modify and Delete through the edit window, with the grid following the record.
    void editRoundTrips()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QCOMPARE(focusedCode(g), QStringLiteral("AT")); // sorted by code

        // New opens the edit window as another subwindow. The code is typed in lower case, yet the
        // test expects the grid to focus "DE".
        g->BtnOptNew->click();
        TFrmLakeCountryEditForm *e = editWindow();
        QVERIFY(e);
        QTest::keyClicks(e->EdtCode, QStringLiteral("de"));
        e->EdtDescription->setText(QStringLiteral("Germania"));
        e->BtnSave->click();
        // QTRY_ polls because the grid may be refreshed and moved to the saved record after the
        // click returns.
        QTRY_COMPARE(focusedCode(g), QStringLiteral("DE"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("6"));

        g->BtnOptMod->click();
        e = editWindow();
        QCOMPARE(e->EdtCode->text(), QStringLiteral("DE"));
        // This changes the key itself, so the grid must follow the record to its new code and
        // position; ZZ sorts last.
        e->EdtCode->setText(QStringLiteral("ZZ"));
        e->BtnSave->click();
        QTRY_COMPARE(focusedCode(g), QStringLiteral("ZZ"));

        // The answer is queued before Delete, so the confirmation raised by the edit window's
        // Delete button is answered Yes.
        m_answers->answers << ModalAnswers::result(mrYes);
        g->BtnOptDel->click();
        editWindow()->BtnDelete->click();
        // Back to five rows; with ZZ gone the focus lands on AT.
        QTRY_COMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QCOMPARE(focusedCode(g), QStringLiteral("AT"));
    }

    void filterRowAndSavedFilters()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        // Shows the filter row; editor(1) is the field under column 1, Description.
        g->SpdFilterDisplay->click();
        QLineEdit *nameFilter = g->grid()->filterHeader()->editor(1);
        QVERIFY(nameFilter && nameFilter->isVisible());
        // The expected count shows the match is case-insensitive and inside the text. "IA" keeps
        // Italia, Austria and Slovenia, but not Svizzera or France.
        QTest::keyClicks(nameFilter, QStringLiteral("IA"));
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3")); // Italia, Austria, Slovenia
        saveScreenshot(m_main.get(), QStringLiteral("country-grid-filtered.png"));
        QVERIFY(g->SpdFilterClear->isEnabled() && g->SpdFilterAdd->isEnabled());

        // The name dialog raised by SpdFilterAdd takes this answer and saves, and the combo box
        // selects the new filter.
        m_answers->answers << saveNamed(QStringLiteral("Ending in ia"));
        g->SpdFilterAdd->click();
        QTRY_COMPARE(g->CbxFilters->currentText(), QStringLiteral("Ending in ia"));
        // Clearing drops the filter and hides the filter row, but the saved entry stays in the box
        // for the step below.
        g->SpdFilterClear->click();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QVERIFY(!g->grid()->filterHeader()->filterRowVisible());

        // Choosing the saved entry refills the filter row with "IA", shows the row again and
        // applies it again.
        g->CbxFilters->setCurrentIndex(0); // applies the saved filter
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3"));
        QVERIFY(g->SpdFilterDisplay->isChecked());
        QCOMPARE(nameFilter->text(), QStringLiteral("IA"));

        // Two answers, used in order: the first clicks Delete in the filter dialog, the second
        // confirms the question that follows.
        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnDelete")) << ModalAnswers::result(mrYes);
        g->SpdFilterDel->click();
        // With the only saved filter deleted, its filter is dropped as well and all five rows
        // return.
        QTRY_COMPARE(g->CbxFilters->count(), 0);
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("5"));
        QVERIFY(!g->SpdFilterDisplay->isChecked());
    }

    // Grouped, a new row is revealed inside its group.
    void groupsAndRelocation()
    {
        // Only three countries, each with its own name, so grouping by name gives three groups of
        // one row each.
        m_folder->exec(QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia'), "
                                      "('CH', 'Svizzera'), ('FR', 'France')"));
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        // Shows the group-by panel. Emitting its columnDropped signal groups by column 1 without a
        // drag.
        g->SpdLayoutGroupDisplay->click();
        QVERIFY(g->PnlGroupBy->isVisible());
        emit g->PnlGroupBy->columnDropped(1);
        // The top level now holds the three group rows instead of data rows.
        QCOMPARE(g->model()->rowCount(), 3);
        QVERIFY(g->model()->isGroupRow(g->model()->index(0, 0)));
        // Modify may stay enabled only while the focus is on a data row, never on a group row.
        QVERIFY(!g->BtnOptMod->isEnabled() || g->focusedIsDataRow());

        g->BtnOptNew->click();
        TFrmLakeCountryEditForm *e = editWindow();
        QTest::keyClicks(e->EdtCode, QStringLiteral("be"));
        e->EdtDescription->setText(QStringLiteral("Belgique"));
        e->BtnSave->click();
        // The new record BE gets a group of its own, and the grid focuses it there.
        QTRY_COMPARE(focusedCode(g), QStringLiteral("BE"));
        const QModelIndex focused = g->focusedRow();
        // A valid parent means the focused row sits inside a group, and that group must be
        // expanded so the row can be seen.
        QVERIFY(focused.parent().isValid());
        QVERIFY(g->grid()->isExpanded(focused.parent()));
        saveScreenshot(m_main.get(), QStringLiteral("country-grid-grouped.png"));
    }

    // A saved layout survives a restart and comes back with the window.
    void savedLayouts()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        // Hides Description and turns Auto-Width off: the two settings the saved layout must bring
        // back.
        g->grid()->setColumnHidden(1, true);
        g->SpdLayoutAutoWidth->click(); // off
        m_answers->answers << saveNamed(QStringLiteral("Codes only"));
        g->SpdLayoutAdd->click();
        QTRY_COMPARE(g->CbxLayouts->currentText(), QStringLiteral("Codes only"));

        // The same name in other letters is refused for this grid.
        bool refused = false;
        QString message;
        // Answer for the dialog launched directly below. It tries the existing name in capitals.
        // If the dialog is still visible after Save, the save was refused, and the main window's
        // error line holds the reason.
        m_answers->answers << [&refused, &message, this](TFrmAABase *d) {
            auto *dialog = static_cast<TFrmASystemGridEditDialog *>(d);
            dialog->EdtName->setText(QStringLiteral("CODES ONLY"));
            dialog->BtnSave->click();
            refused = dialog->isVisible();
            message = m_main->errorLine();
            if (refused) {
                // Cancelling with a typed name raises a question; the queued No answers it so that
                // nothing is saved.
                m_answers->answers << ModalAnswers::result(mrNo); // do not save the typed name
                dialog->BtnCancel->click();
            }
        };
        // Launch shows the layout dialog modally for this grid's form unit and returns its result.
        // The refused name must leave the result as Cancel.
        QCOMPARE(TFrmSystemGridLayoutEditDialog::Launch(faNew, g->windowTitle(), fuLakeCountryGridForm, 0,
                                                        QStringLiteral("{}"), true, {}),
                 int(mrCancel));
        QVERIFY(refused);
        QCOMPARE(message,
                 QStringLiteral("\"Grid Layout Name\" Already Exists - MUST Be Unique Within Related "
                                "\"Grid Form Name\".."));

        // Index 0 is the layout designed into the form; choosing it shows Description again and
        // turns Auto-Width back on.
        g->CbxLayouts->setCurrentIndex(0); // the designed layout
        QVERIFY(!g->grid()->isColumnHidden(1));
        QVERIFY(g->SpdLayoutAutoWidth->isChecked());
        g->CbxLayouts->setCurrentIndex(1);
        QVERIFY(g->grid()->isColumnHidden(1));
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        // The navigator is turned on after the layout is chosen; the restart below checks that
        // this change is kept too.
        g->SpdLayoutNavigator->click();

        // The grid window closes first, then the main form. seen is cleared so that startProgram
        // waits for the new About box and not the old one.
        g->frameWindow()->close();
        m_main->close();
        m_main.reset();
        m_answers->seen.clear();
        startProgram();
        g = openList();
        // The layout chosen last is chosen again when the list reopens.
        QCOMPARE(g->CbxLayouts->currentText(), QStringLiteral("Codes only"));
        QVERIFY(g->grid()->isColumnHidden(1));
        QVERIFY(g->SpdLayoutNavigator->isChecked());

        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnDelete")) << ModalAnswers::result(mrYes);
        // The dialog's Delete and the Yes confirmation come from the two queued answers.
        g->SpdLayoutDel->click();
        // Only the designed layout remains; it is selected and shows Description again.
        QTRY_COMPARE(g->CbxLayouts->count(), 1);
        QCOMPARE(g->CbxLayouts->currentIndex(), 0);
        QVERIFY(!g->grid()->isColumnHidden(1));
    }

    // Bands follow their columns' place and width.
    void bands()
    {
        // Band 0 covers Code; band 1 covers Description and Id.
        TFrmAGridBaseBand *g = bandedCountries(
            {{QStringLiteral("000U"), {QStringLiteral("Code")}, {}},
             {QStringLiteral("000V"), {QStringLiteral("Description"), QStringLiteral("RecordID")}, {}}});
        QCoreApplication::processEvents();
        TZtBandHeader *bands = g->bandHeader();
        // The test expects band 0's caption to read "English".
        QCOMPARE(bands->bands()[0].caption, QStringLiteral("English"));
        QVERIFY(!g->SpdLayoutAutoWidth->isChecked());
        QHeaderView *h = g->grid()->header();
        const QRect english = bands->bandRect(0);
        // A band is as wide as the sections under it, so band 1 spans sections 1 and 2.
        QCOMPARE(english.width(), h->sectionSize(0));
        QCOMPARE(bands->bandRect(1).width(), h->sectionSize(1) + h->sectionSize(2));
        // Resizing Code to 150 makes band 0 150 wide and starts band 1 150 pixels right of band
        // 0's left edge.
        h->resizeSection(0, 150);
        QCOMPARE(bands->bandRect(0).width(), 150);
        QCOMPARE(bands->bandRect(1).left(), english.left() + 150);
        g->grid()->setColumnHidden(0, true);
        // With its only column hidden, band 0 has an empty rectangle. The column is shown again
        // for the moves below.
        QVERIFY(bands->bandRect(0).isEmpty());
        g->grid()->setColumnHidden(0, false);

        // A column dragged into another band goes back next to the columns of its own.
        h->moveSection(h->visualIndex(2), 0); // Id before Code
        // Dropping Id (logical 2) at the front is undone up to its band. Code stays first and Id
        // becomes the first column of band 1, before Description: Code, Id, Description.
        QCOMPARE(h->visualIndex(0), 0);
        QCOMPARE(h->visualIndex(2), 1);
        QCOMPARE(h->visualIndex(1), 2);
        // The bands stay side by side without overlapping.
        QVERIFY(bands->bandRect(0).right() < bands->bandRect(1).left());
        // Moving Id onto Description's place stays within band 1, so the move is kept and Id ends
        // at visual position 2.
        h->moveSection(h->visualIndex(2), h->visualIndex(1)); // inside its band: taken as it is
        QCOMPARE(h->visualIndex(2), 2);
        g->frameWindow()->close();
    }

    // A fixed band stays at the left while the grid scrolls sideways: its caption, its header
    // (a click there sorts its column) and its cells (a click there focuses its column).
    void fixedBand()
    {
        // Code alone in a fixed band. It is listed second, so it is band 1, and the Description/Id
        // band is band 0.
        TZtGridBand fixed(QStringLiteral("000U"), {QStringLiteral("Code")});
        fixed.fixed = true;
        TFrmAGridBaseBand *g =
            bandedCountries({{QStringLiteral("000V"), {QStringLiteral("Description"), QStringLiteral("RecordID")}}, fixed});
        QCoreApplication::processEvents();
        QHeaderView *h = g->grid()->header();
        // The fixed band's column is placed first even though its band is listed last.
        QCOMPARE(h->visualIndex(0), 0); // the fixed band's column comes first
        // Three sections of 600 give content 1800 wide; the check below requires room to scroll at
        // least 700.
        for (int c = 0; c < 3; ++c)
            h->resizeSection(c, 600);
        QCoreApplication::processEvents();
        TZtBandHeader *bands = g->bandHeader();
        const QRect before = bands->bandRect(1);
        QScrollBar *bar = g->grid()->horizontalScrollBar();
        QVERIFY(bar->maximum() >= 700);
        // After scrolling 700, the fixed band's rectangle must not move. Band 0 starts at 600 in
        // the content, so it is drawn at before.left() + 600 - 700, which is 100 pixels left of
        // the fixed band's left edge.
        bar->setValue(700); // the fixed column (600 wide) has scrolled out from under
        QCoreApplication::processEvents();
        QCOMPARE(bands->bandRect(1), before);
        QCOMPARE(bands->bandRect(0).left(), before.left() + 600 - 700);

        // A click 5 pixels in from the header's left lands on the fixed Code column even while
        // scrolled, and sorts by it.
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(5, h->height() / 4));
        QCOMPARE(h->sortIndicatorSection(), 0);
        // The scroll is set to 700 again after sorting; the check confirms the grid really is
        // scrolled for the cell click.
        bar->setValue(700);
        QCOMPARE(bar->value(), 700);
        // Only the y of row 1 is taken from a Description cell. The click at x = 5 falls on the
        // fixed Code cell, which takes the focus.
        const QRect row = g->grid()->visualRect(g->model()->index(1, 1));
        QTest::mouseClick(g->grid()->viewport(), Qt::LeftButton, {}, QPoint(5, row.center().y()));
        QCOMPARE(g->grid()->currentIndex().column(), 0);
        QCOMPARE(g->grid()->currentIndex().row(), 1);
        saveScreenshot(g->frameWindow(), QStringLiteral("grid-fixed-band.png"));
        g->frameWindow()->close();
    }

    // A column's drop-down lists the values left under the other columns' filter, blanks and
    // custom first, bounded; a choice filters the grid and shows as an expression with a clear
    // button.
    void filterDropDown()
    {
        addCountries();
        // A sixth row, XX, has an empty name; this brings the blank entries into the drop-down.
        m_folder->exec(QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('XX', '')"));
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        TZtGridPanel *p = g->PnlGrd;
        const int name = 1;
        // Fixed entries and blank entries come first, then the distinct names in sorted order.
        QCOMPARE(p->dropDownEntries(name),
                 (QStringList{"(All)", "(Custom...)", "(Blanks)", "(Non Blanks)", "Austria", "France", "Italia",
                              "Slovenia", "Svizzera"}));

        // Through the header's button, as a user picks it.
        TZtFilterHeader *h = g->grid()->filterHeader();
        // The drop-down menu runs its own event loop inside the mouse click below. So the choice
        // is made from a zero timer that fires once the menu is open: it selects France and
        // presses Return.
        QTimer::singleShot(0, this, [] {
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu);
            saveScreenshot(menu, QStringLiteral("grid-filter-dropdown.png"));
            for (QAction *a : menu->actions())
                if (a->text() == QLatin1String("France"))
                    menu->setActiveAction(a);
            QTest::keyClick(menu, Qt::Key_Return);
        });
        QVERIFY(h->dropDownButton(name)->isVisible());
        QTest::mouseClick(h->dropDownButton(name), Qt::LeftButton);
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        // Caption of the name column; the filter bar text starts with it.
        const QString name0 = g->model()->headerData(name, Qt::Horizontal).toString();
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
        QVERIFY(g->SpdFilterDisplay->isChecked());
        // The choice becomes an equality expression in the filter row and a readable line in the
        // filter bar.
        QCOMPARE(h->filterText(name), QStringLiteral("=France"));
        QVERIFY(p->filterBar()->isVisible());
        QCOMPARE(p->filterBarText()->text(), name0 + QStringLiteral(" = France"));
        QVERIFY(g->SpdFilterClear->isEnabled());
        saveScreenshot(m_main.get(), QStringLiteral("grid-filter-dropdown-chosen.png"));
        // The bar's clear button removes the filter, restoring all six rows, and hides the bar.
        p->findChild<QToolButton *>(QStringLiteral("BtnFilterBarClear"))->click();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("6"));
        QVERIFY(!p->filterBar()->isVisible());

        // Only what the other columns' filter leaves; blanks as a choice.
        QTest::keyClicks(h->editor(0), QStringLiteral("I")); // IT, SI
        // With Code filtered by "I" only IT and SI are left. mid(2) skips (All) and (Custom...),
        // so no blank entries are offered once XX is filtered out.
        QCOMPARE(p->dropDownEntries(name).mid(2), (QStringList{"Italia", "Slovenia"}));
        // Entry 3 is Slovenia: (All), (Custom...), Italia, Slovenia.
        p->chooseDropDownEntry(name, 3);
        QCOMPARE(focusedCode(g), QStringLiteral("SI"));
        // Filters on two columns are joined by ∧ in the bar, and the typed "I" shows as the
        // pattern *I*.
        QCOMPARE(p->filterBarText()->text(),
                 g->model()->headerData(0, Qt::Horizontal).toString() + QStringLiteral(" = *I*  \u2227  ") + name0 +
                     QStringLiteral(" = Slovenia"));
        // Filters are cleared and applied, so the drop-down sees every row again and offers
        // (Blanks). Its position is looked up, not assumed.
        h->clearFilters();
        p->applyFilterRow();
        const QStringList all = p->dropDownEntries(name);
        p->chooseDropDownEntry(name, int(all.indexOf(QStringLiteral("(Blanks)"))));
        // (Blanks) keeps only XX.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        QCOMPARE(focusedCode(g), QStringLiteral("XX"));

        // Bounded, and in the user's language.
        p->clearFilter();
        m_folder->exec(QStringLiteral("DELETE FROM LakeCountry"));
        // Replaces the rows with 1200 generated ones, for i from 0 to 1199. Each code is two
        // characters, picked by i / 36 and i % 36 from the 36 digits and letters; the names run
        // from Country 0000 to Country 1199.
        m_folder->exec(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 1199) "
            "INSERT INTO LakeCountry (Code, Description) SELECT substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', "
            "i / 36 + 1, 1) || substr('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ', i % 36 + 1, 1), "
            "printf('Country %04d', i) FROM n"));
        // Language "2" gives the Italian fixed entries. Language "1" is restored before the
        // checks, so a failed compare cannot leave it set.
        ZtCurrentUser().Language = QStringLiteral("2");
        const QStringList names = p->dropDownEntries(name);
        ZtCurrentUser().Language = QStringLiteral("1");
        // Two fixed entries, no blank entries because no name is empty, the first 1000 names, then
        // one ellipsis showing the list was cut.
        QCOMPARE(names.size(), 2 + 1000 + 1);
        QCOMPARE(names.mid(0, 3), (QStringList{"(Tutti)", "(Personalizza...)", "Country 0000"}));
        // Index 1001 is the thousandth name: 2 fixed entries + 999.
        QCOMPARE(names[1001], QStringLiteral("Country 0999"));
        QCOMPARE(names.last(), QStringLiteral("\u2026"));
    }

    // Display formats of the grid editor repository in both languages.
    void displayFormats_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("italian");
        using I = TZtGridItem;
        // English groups thousands with commas and uses a decimal point; Italian swaps the two
        // signs.
        QTest::newRow("4 decimals") << int(I::Number999K4) << QVariant(12345.67891) << "12,345.6789" << "12.345,6789";
        // 0.125 rounds half up to 0.13.
        QTest::newRow("2 decimals, half up") << int(I::Number9K2) << QVariant(0.125) << "0.13" << "0,13";
        QTest::newRow("1 decimal") << int(I::Number9K1) << QVariant(1234.25) << "1,234.3" << "1.234,3";
        QTest::newRow("whole, thousands") << int(I::Number999M) << QVariant(1234567) << "1,234,567" << "1.234.567";
        // 1234.5 rounds to 1235, with no grouping in either language.
        QTest::newRow("shown without decimals") << int(I::Number999I) << QVariant(1234.5) << "1235" << "1235";
        // Text holding a number is converted first, then formatted with two decimals.
        QTest::newRow("number from text") << int(I::Number9K2) << QVariant(QStringLiteral("3.5")) << "3.50" << "3,50";
        // A null value shows as empty text.
        QTest::newRow("no number") << int(I::Number9K2) << QVariant() << "" << "";
        // CheckBox reads "Y"/"N" text and CheckBoxBoolean reads a bool. Both show a ballot box,
        // ticked or empty.
        QTest::newRow("check Y") << int(I::CheckBox) << QVariant(QStringLiteral("Y")) << "\u2611" << "\u2611";
        QTest::newRow("check N") << int(I::CheckBox) << QVariant(QStringLiteral("N")) << "\u2610" << "\u2610";
        QTest::newRow("boolean true") << int(I::CheckBoxBoolean) << QVariant(true) << "\u2611" << "\u2611";
        QTest::newRow("boolean false") << int(I::CheckBoxBoolean) << QVariant(false) << "\u2610" << "\u2610";
        // The date reads day first in both languages, because the test sets the date order to
        // doDMY.
        QTest::newRow("date") << int(I::Date) << QVariant(QStringLiteral("2021-03-15 00:00:00")) << "15/03/2021"
                              << "15/03/2021";
    }

    void displayFormats()
    {
        QFETCH(int, item);
        QFETCH(QVariant, value);
        QFETCH(QString, english);
        QFETCH(QString, italian);
        // Date order and language are saved, set and restored before any compare. A failing
        // QCOMPARE returns at once and would otherwise leave them changed for later tests.
        const TZtDateOrder order = ZtSystem().DateOrder;
        ZtSystem().DateOrder = doDMY;
        ZtCurrentUser().Language = QStringLiteral("1");
        const QString en = ZtGridItemText(TZtGridItem(item), value);
        ZtCurrentUser().Language = QStringLiteral("2");
        const QString it = ZtGridItemText(TZtGridItem(item), value);
        ZtCurrentUser().Language = QStringLiteral("1");
        ZtSystem().DateOrder = order;
        QCOMPARE(en, english);
        QCOMPARE(it, italian);
    }

    // The session's date order decides how a date reads.
    void dateOrder()
    {
        // The order is restored before the compare, as above. Under doMDY, 15 March 2021 reads
        // month first.
        const TZtDateOrder order = ZtSystem().DateOrder;
        ZtSystem().DateOrder = doMDY;
        const QString text = ZtGridItemText(TZtGridItem::Date, QStringLiteral("2021-03-15 00:00:00"));
        ZtSystem().DateOrder = order;
        QCOMPARE(text, QStringLiteral("03/15/2021"));
    }

    // A header click sorts in the database and shows the arrow; the focused record keeps the focus
    // through sorting and filtering.
    void headerSortKeepsFocus()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QHeaderView *h = g->grid()->header();
        QVERIFY(h->sectionsClickable() && h->isSortIndicatorShown());
        // Row 2 in code order is FR.
        g->grid()->setCurrentIndex(g->model()->index(2, 0)); // FR
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
        // Clicks 5 pixels into the section, centred vertically on the header.
        auto clickHeader = [h](int section) {
            QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                              QPoint(h->sectionViewportPosition(section) + 5, h->height() / 2));
        };
        // Sorted ascending by name: Austria, France, Italia, Slovenia, Svizzera. The focus follows
        // FR to row 1.
        clickHeader(1); // Description
        QCOMPARE(h->sortIndicatorSection(), 1);
        QCOMPARE(g->model()->data(g->model()->index(0, 1)).toString(), QStringLiteral("Austria"));
        QCOMPARE(g->model()->data(g->model()->index(1, 1)).toString(), QStringLiteral("France"));
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
        // A second click reverses the order and puts Svizzera first.
        clickHeader(1);
        QCOMPARE(h->sortIndicatorOrder(), Qt::DescendingOrder);
        QCOMPARE(g->model()->data(g->model()->index(0, 1)).toString(), QStringLiteral("Svizzera"));
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));

        g->SpdFilterDisplay->click();
        QTest::keyClicks(g->grid()->filterHeader()->editor(1), QStringLiteral("a"));
        // Every name contains "a", so France stays and keeps the focus.
        QCOMPARE(focusedCode(g), QStringLiteral("FR")); // France still shows
        QTest::keyClicks(g->grid()->filterHeader()->editor(1), QStringLiteral("u"));
        // "au" leaves only Austria, which takes the focus once FR is gone.
        QCOMPARE(focusedCode(g), QStringLiteral("AT")); // only Austria is left
    }

    // After Modify under a filter, the edited record keeps the focus when it still passes the
    // filter; when it no longer does, the row now in its place gets it, never a row elsewhere.
    void modifyUnderFilter()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterDisplay->click();
        // "ia" in the name keeps Austria, Italia and Slovenia, which are AT, IT and SI in code
        // order.
        QTest::keyClicks(g->grid()->filterHeader()->editor(1), QStringLiteral("ia")); // AT, IT, SI
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3"));
        g->grid()->setCurrentIndex(g->model()->index(1, 0));
        QCOMPARE(focusedCode(g), QStringLiteral("IT"));
        g->BtnOptMod->click();
        editWindow()->EdtDescription->setText(QStringLiteral("Italiana"));
        editWindow()->BtnSave->click();
        // Italiana still contains "ia", so IT stays and keeps the focus.
        QTRY_COMPARE(focusedCode(g), QStringLiteral("IT"));

        g->grid()->setCurrentIndex(g->model()->index(2, 0));
        QCOMPARE(focusedCode(g), QStringLiteral("SI"));
        g->BtnOptMod->click();
        editWindow()->EdtDescription->setText(QStringLiteral("Slovenija"));
        // "Slovenija" has no "ia", so SI drops out. Row 2 no longer exists, and the focus goes to
        // IT, now the last row, rather than AT at the top.
        editWindow()->BtnSave->click();
        QTRY_COMPARE(g->EdtRecords->text(), QStringLiteral("2"));
        QCOMPARE(focusedCode(g), QStringLiteral("IT")); // the nearest row, not the first
    }

    // Read failures, at opening a filter or later while searching, go through the error dialog;
    // Retry reads again at once.
    void readFailureRetry()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterDisplay->click();
        // Answer that renames the table back before Retry, so this retry reads successfully.
        auto renameBackAndRetry = [this](TFrmAABase *d) {
            m_folder->exec(QStringLiteral("ALTER TABLE CountryGone RENAME TO LakeCountry"));
            d->findChild<QAbstractButton *>(QStringLiteral("BtnRetry"))->click();
        };
        // With the table renamed away, every read fails.
        m_folder->exec(QStringLiteral("ALTER TABLE LakeCountry RENAME TO CountryGone"));
        // The first Retry fails again because the table is still missing. The second answer
        // restores the table and retries.
        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnRetry")) << renameBackAndRetry;
        QTest::keyClicks(g->grid()->filterHeader()->editor(1), QStringLiteral("i"));
        QCOMPARE(m_answers->seen.size(), 2); // failed, retried and failed, retried and read
        QCOMPARE(m_answers->seen[0].className, QStringLiteral("TFrmStandardDbErrorDialog"));
        // "i" in the name keeps Italia, Svizzera, Austria and Slovenia: four rows, with the focus
        // on one of them.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("4"));
        QVERIFY(g->focusedIsDataRow());

        // Later: the incremental search meets the failure; Retry shows the rows again.
        m_answers->seen.clear();
        m_folder->exec(QStringLiteral("ALTER TABLE LakeCountry RENAME TO CountryGone"));
        m_answers->answers << renameBackAndRetry;
        // With incremental search on, typing reads the data. The failure and its retry may come
        // after the key click returns, hence the QTRY_ waits.
        g->SpdFilterSearch->click();
        QTest::keyClicks(g->grid(), QStringLiteral("s"));
        QTRY_COMPARE(m_answers->seen.size(), 1);
        QTRY_COMPARE(g->model()->data(g->model()->index(0, 0)).toString(), QStringLiteral("AT"));
        // After the successful retry the model no longer reports a failed read.
        QVERIFY(!g->model()->readFailed());
    }

    // Choosing the same saved filter again after the filter row changed applies it again.
    void savedFilterChosenAgain()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterDisplay->click();
        QLineEdit *nameFilter = g->grid()->filterHeader()->editor(1);
        QTest::keyClicks(nameFilter, QStringLiteral("IA"));
        m_answers->answers << saveNamed(QStringLiteral("Ending in ia"));
        g->SpdFilterAdd->click();
        QTRY_COMPARE(g->CbxFilters->currentText(), QStringLiteral("Ending in ia"));
        // The filter row now holds "IAL", which no name contains.
        QTest::keyClicks(nameFilter, QStringLiteral("L")); // "IAL": none
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("0"));
        nameFilter->setText(QStringLiteral("ital")); // Italia only
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        // Changing the row by hand clears the box's selection, so it shows no saved filter.
        QCOMPARE(g->CbxFilters->currentIndex(), -1); // the box no longer names what is shown
        // Because the box was at -1, choosing entry 0 is a real change and applies "IA" again:
        // three rows.
        g->CbxFilters->setCurrentIndex(0);
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("3"));
        QCOMPARE(nameFilter->text(), QStringLiteral("IA"));
    }

    // Ctrl+W is the grid's Auto-Width only (the frame closes with Ctrl+F4); Escape closes.
    void keyboard()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        QMdiSubWindow *frame = g->mdiSubWindow();
        QVERIFY(frame);
        // Gathers every action on the frame or in its system menu that is bound to Ctrl+W, without
        // duplicates. Only the grid's Auto-Width item may have it.
        const QKeySequence ctrlW(Qt::CTRL | Qt::Key_W);
        QList<QAction *> onCtrlW;
        for (QAction *a : frame->findChildren<QAction *>())
            if (a->shortcuts().contains(ctrlW))
                onCtrlW << a;
        for (QAction *a : frame->systemMenu()->actions())
            if (a->shortcuts().contains(ctrlW) && !onCtrlW.contains(a))
                onCtrlW << a;
        QCOMPARE(onCtrlW, QList<QAction *>{g->ItmOptLayoutAutoWidth});
        bool closeOnCtrlF4 = false;
        // Closing the frame must still be reachable through the system menu's Ctrl+F4.
        for (QAction *a : frame->systemMenu()->actions())
            closeOnCtrlF4 |= a->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_F4);
        QVERIFY(closeOnCtrlF4);

        g->grid()->setFocus();
        const bool autoWidth = g->SpdLayoutAutoWidth->isChecked();
        // Ctrl+W on the focused grid toggles Auto-Width.
        QTest::keyClick(g->grid(), Qt::Key_W, Qt::ControlModifier);
        QCOMPARE(g->SpdLayoutAutoWidth->isChecked(), !autoWidth);

        // Escape closes the country list, leaving only the lake browser.
        QTest::keyClick(g->grid(), Qt::Key_Escape);
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 1); // the lake browser opened at start
    }

    // The column list of a banded grid names each column's band; its buttons speak the language.
    void customizeBandedColumns()
    {
        startProgram();
        // A grid over DataIndicator. Both columns are captioned "Label", so only the band captions
        // tell them apart in the column list.
        auto *g = new TFrmAGridBaseBand(m_main.get(), faList, {}, 0, 0, 0);
        g->FormUnit = fuSetupDataIndicatorGridForm;
        g->setGridSource(QStringLiteral("DataIndicator"), QStringLiteral("RecordID"),
                         {{QStringLiteral("LabelENG"), QStringLiteral("Label")},
                          {QStringLiteral("LabelITA"), QStringLiteral("Label")}},
                         0);
        g->setBands({{QStringLiteral("000U"), {QStringLiteral("LabelENG")}, {}},
                     {QStringLiteral("000V"), {QStringLiteral("LabelITA")}, {}}});
        m_main->addMdiChild(g);
        g->LoadGridForm(QStringLiteral("Bands"));
        g->frameWindow()->show();
        QStringList items;
        QStringList buttons;
        // CustomizeColumns shows a modal dialog and blocks. So the dialog is read from a zero
        // timer, which collects the list texts and button texts and then rejects the dialog so the
        // call returns. The captures by reference stay valid because the timer fires before
        // CustomizeColumns returns.
        QTimer::singleShot(0, this, [&] {
            QWidget *dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            auto *list = dialog->findChild<QListWidget *>(QStringLiteral("LstColumns"));
            for (int i = 0; i < list->count(); ++i)
                items << list->item(i)->text();
            for (QPushButton *b : dialog->findChildren<QPushButton *>())
                buttons << b->text();
            static_cast<QDialog *>(dialog)->reject();
        });
        g->CustomizeColumns();
        // Each entry reads band caption, " - ", column caption.
        QCOMPARE(items, (QStringList{"English - Label", "Italian - Label"}));
        // Sorted so the check does not depend on the order in which findChildren returns the
        // buttons.
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"&Cancel", "&OK"}));
        g->frameWindow()->close();
    }

    void incrementalSearch()
    {
        addCountries();
        startProgram();
        TFrmLakeCountryGridForm *g = openList();
        g->SpdFilterSearch->click();
        QVERIFY(g->grid()->incrementalSearch());
        // Starting from AT in row 0, typing "f" jumps to FR.
        g->grid()->setCurrentIndex(g->model()->index(0, 0));
        QTest::keyClicks(g->grid(), QStringLiteral("f"));
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
        QTest::keyClicks(g->grid(), QStringLiteral("s")); // "FS": no match, stays
        QCOMPARE(focusedCode(g), QStringLiteral("FR"));
    }
};

int main(int argc, char *argv[])
{
    // The application object is created before the test object and lives through qExec.
    TZtApplication app(argc, argv);
    TstGridWindow test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_gridwindow.moc"
