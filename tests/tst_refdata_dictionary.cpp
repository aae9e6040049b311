// The indicator dictionary in the running program: the group and indicator lists, their edit
// windows with the lists that depend on each other, and the labels read again after a change.
#include "tst_refdata_fixture.h"

#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TZtApplication.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/refdata/TFrmSetupDataGroupEditForm.h"
#include "ui/refdata/TFrmSetupDataGroupGridForm.h"
#include "ui/refdata/TFrmSetupDataIndicatorEditForm.h"
#include "ui/refdata/TFrmSetupDataIndicatorGridForm.h"
#include "ui/refdata/TZtMemo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <functional>

namespace {
// Collects the box's item texts in index order so a whole list can be compared in one QCOMPARE; a
// box with no items gives an empty list.
QStringList items(const QComboBox *box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Looks up the RecordID of the row whose code field holds the code, reading the first value of the
// query as an int through count, the same path the COUNT queries use.
int recordId(RefDataProgram &p, const QString &table, const QString &codeField, const QString &code)
{
    return p.count(QStringLiteral("SELECT RecordID FROM %1 WHERE %2 = '%3'").arg(table, codeField, code));
}
} // namespace

// Qt Test object whose private slots are the test functions; init and cleanup run around each one,
// so every test starts on a fresh program and database.
class TstRefDataDictionary : public QObject
{
    Q_OBJECT

    RefDataProgram p;

    // Opens an edit window on the row of a code (none: New) with this test as the opener.
    template <class Window>
    Window *open(int mode, const QString &table, const QString &codeField, const QString &code = {})
    {
        // A New window has no row yet, so it gets id 0 instead of a query on a blank code.
        const int id = code.isEmpty() ? 0 : recordId(p, table, codeField, code);
        // The opener callback comes from p.reported, so whatever the window reports on save or
        // delete lands in reported.calls, mode and recordId for the test to check.
        Window::Launch(mode, code, id, p.reported.function());
        // Lets the launched window reach the MDI area before window<Window>() searches it.
        QCoreApplication::processEvents();
        // The most recently created open window of that class, or nullptr if none opened.
        return p.window<Window>();
    }
    // Group rows are found in DataIndicatorGroup by their DataGroup code.
    TFrmSetupDataGroupEditForm *openGroup(int mode, const QString &code = {})
    {
        return open<TFrmSetupDataGroupEditForm>(mode, QStringLiteral("DataIndicatorGroup"),
                                                QStringLiteral("DataGroup"), code);
    }
    // Indicator rows are found in DataIndicator by their DataField code.
    TFrmSetupDataIndicatorEditForm *openIndicator(int mode, const QString &field = {})
    {
        return open<TFrmSetupDataIndicatorEditForm>(mode, QStringLiteral("DataIndicator"),
                                                    QStringLiteral("DataField"), field);
    }

private slots:
    // Runs before each test function: a new temporary folder and a started program.
    void init() { p.start(); }
    // Runs after each test function and closes the program, so no test sees another's database
    // changes.
    void cleanup() { p.stop(); }

    // Groups listed under their table, with the calculated texts of their codes.
    void groupList()
    {
        // Triggers the menu action by its object name, as a click on the menu item would.
        p.choose(QStringLiteral("ItmDataGroups"));
        auto *g = p.window<TFrmSetupDataGroupGridForm>();
        QVERIFY(g);
        QCOMPARE(g->objectName(), QStringLiteral("FrmSetupDataGroupGridForm"));
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Data Group Setup"));
        // The record counter shows all 25 groups of the fresh database.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("25"));
        QVERIFY(g->BtnLayoutAllExpand->isVisibleTo(g) && g->BtnLayoutAllCollapse->isVisibleTo(g));
        // The grid groups its rows by table, so the top level holds one row per table: three.
        QCOMPARE(g->model()->rowCount(), 3);
        const QModelIndex shore = g->model()->index(1, 0);
        // A table row's text carries the table number, its name and, in parentheses, how many
        // groups it holds.
        QCOMPARE(shore.data().toString(), QStringLiteral("Table : 2 - Shore (3)"));
        // The first child's first column is the calculated text, the code followed by its label.
        QCOMPARE(p.cell(g, 0, 0, shore), QStringLiteral("020100 - Shorezone Identification"));
        QCOMPARE(p.cell(g, 2, 2, shore), QStringLiteral("Notes"));
        // Gives the window time to paint before the screenshot is taken.
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("group-list.png"));
    }

    // The list follows its edit window: a changed row stays focused, a new one is revealed in its
    // table's group.
    void groupListFollowsItsEditWindow()
    {
        p.choose(QStringLiteral("ItmDataGroups"));
        auto *g = p.window<TFrmSetupDataGroupGridForm>();
        // On opening, the focus sits on the first group, 010100.
        QCOMPARE(g->focusedValue(QStringLiteral("DataGroup")).toString(), QStringLiteral("010100"));
        // Modify opens the edit window on the focused row.
        g->BtnOptMod->click();
        auto *e = p.window<TFrmSetupDataGroupEditForm>();
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup For Data Group \"010100\""));
        e->EdtLabelEng->setText(QStringLiteral("Names and Codes"));
        e->BtnSave->click();
        // QTRY retries until the list has refreshed after the save and shows the new label on the
        // still focused row.
        QTRY_COMPARE(g->focusedValue(QStringLiteral("LabelENG")).toString(),
                     QStringLiteral("Names and Codes"));
        QCOMPARE(g->focusedValue(QStringLiteral("DataGroup")).toString(), QStringLiteral("010100"));

        g->BtnOptNew->click();
        e = p.window<TFrmSetupDataGroupEditForm>();
        // Index 2 is the third table, Survey, in the Lake, Shore, Survey order that newGroup
        // checks.
        e->CbxDataTable->setCurrentIndex(2);
        // Takes the last group the chosen table offers.
        e->CbxDataGroup->setCurrentIndex(e->CbxDataGroup->count() - 1);
        e->EdtLabelEng->setText(QStringLiteral("Pictures"));
        e->EdtLabelIta->setText(QStringLiteral("Immagini"));
        e->BtnSave->click();
        QTRY_COMPARE(g->focusedValue(QStringLiteral("LabelENG")).toString(), QStringLiteral("Pictures"));
        // One more record than the 25 the database starts with.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("26"));
        // The focused new row's parent is its table row, whose count has grown to 16.
        QCOMPARE(g->focusedRow().parent().data().toString(), QStringLiteral("Table : 3 - Survey (16)"));
        // The table row is expanded, so the new row is visible and not folded away.
        QVERIFY(g->grid()->isExpanded(g->focusedRow().parent()));
    }

    // Shore offers exactly its three groups; the group box waits for a table; the labels are
    // required, the grid captions are not; a change is read by windows opened afterwards.
    void newGroup()
    {
        // New with no code, so the window opens with record id 0.
        TFrmSetupDataGroupEditForm *e = openGroup(faNew);
        QVERIFY(e);
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup New Data Group"));
        QCOMPARE(e->PnlHeader->text(), QStringLiteral(" New Data Group"));
        // The tables in this order; later index choices rely on it: 0 Lake, 1 Shore, 2 Survey.
        QCOMPARE(items(e->CbxDataTable), (QStringList{"Lake", "Shore", "Survey"}));
        // No table is preselected.
        QCOMPARE(e->CbxDataTable->currentIndex(), -1);
        // The group box stays disabled until a table is chosen.
        QVERIFY(!e->CbxDataGroup->isEnabled());
        QCOMPARE(e->EdtLabelEng->maxLength(), 60);
        // Saving with nothing filled stops at the first missing control, the table.
        e->BtnSave->click();
        QCOMPARE(p.errorLine(), QStringLiteral("\"Data Table\" Is A Required Field.."));
        // Every required empty control is marked at error level at once, although the message
        // names only the first.
        for (QWidget *w : {static_cast<QWidget *>(e->CbxDataTable), static_cast<QWidget *>(e->EdtLabelEng),
                           static_cast<QWidget *>(e->EdtLabelIta)})
            QCOMPARE(TValidator::levelOfControl(w), int(vlError));
        QCOMPARE(TValidator::levelOfControl(e->CbxDataGroup), 0); // not usable, so not required
        QCOMPARE(TValidator::levelOfControl(e->EdtGridENG), 0);

        // Choosing Shore enables the group box and fills it with that table's groups only.
        e->CbxDataTable->setCurrentIndex(1);
        QVERIFY(e->CbxDataGroup->isEnabled());
        QCOMPARE(items(e->CbxDataGroup),
                 (QStringList{"020100 - Shorezone Identification", "020200 - Shorezone Topographical",
                              "020300 - Shorezone Notes"}));
        // No group is preselected even though the list is now filled.
        QCOMPARE(e->CbxDataGroup->currentIndex(), -1);
        e->BtnSave->click();
        QCOMPARE(p.errorLine(), QStringLiteral("\"Data Group\" Is A Required Field.."));
        // Index 2 is 020300 - Shorezone Notes.
        e->CbxDataGroup->setCurrentIndex(2);
        e->EdtLabelEng->setText(QStringLiteral("Remarks"));
        e->EdtLabelIta->setText(QStringLiteral("Osservazioni"));
        saveScreenshot(p.main.get(), QStringLiteral("group-edit.png"));
        e->BtnSave->click();
        // The window reports to its opener once when the save succeeds.
        QTRY_COMPARE(p.reported.calls, 1);
        QCOMPARE(p.reported.mode, int(faNew));
        // The concatenation "2" + "020300" + "Remarks" + "Osservazioni" comes out without the "-"
        // of IFNULL, so the empty grid caption is stored as empty text and not as NULL.
        QCOMPARE(p.values(QStringLiteral(
                              "SELECT DataTable || DataGroup || LabelENG || LabelITA || IFNULL(GridENG, '-') "
                              "FROM DataIndicatorGroup WHERE RecordID = %1")
                              .arg(p.reported.recordId)),
                 QVariantList{"2020300RemarksOsservazioni"});
    }

    // Modify changes a label; windows opened afterwards read the new one, and a deleted group is
    // gone from what they read.
    void groupChangesReachTheLabels()
    {
        // A free label, outside any window, to receive the text the loader sets.
        QLabel header;
        // Fills the label with the stored label of group 010300.
        ZtLocalizeLoadGroupControls(QStringLiteral("010300"), &header);
        QCOMPARE(header.text(), QStringLiteral("Morphometry and Hydrology"));
        TFrmSetupDataGroupEditForm *e = openGroup(faModify, QStringLiteral("010300"));
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup For Data Group \"010300\""));
        QCOMPARE(e->CbxDataTable->currentText(), QStringLiteral("Lake"));
        QCOMPARE(e->CbxDataGroup->currentText(), QStringLiteral("010300 - Lake Morphological"));
        QCOMPARE(e->EdtLabelEng->text(), QStringLiteral("Morphometry and Hydrology"));
        e->EdtLabelEng->setText(QStringLiteral("Shape and Size"));
        e->BtnSave->click();
        // Waits for the save to finish before reading the label again.
        QTRY_COMPARE(p.reported.calls, 1);
        // Loading again after the save gives the changed label, so the loader reads the current
        // stored value.
        ZtLocalizeLoadGroupControls(QStringLiteral("010300"), &header);
        QCOMPARE(header.text(), QStringLiteral("Shape and Size"));

        // A second window on the same group, this time in Delete mode.
        e = openGroup(faDelete, QStringLiteral("010300"));
        // The answer is queued before the click because the confirmation is modal; ModalAnswers
        // hands out answers in queue order.
        p.answers->answers << ModalAnswers::result(mrYes);
        e->BtnDelete->click();
        // Two reports in all: one from the modify, one from the delete.
        QTRY_COMPARE(p.reported.calls, 2);
        QCOMPARE(p.answers->seen.last().text, QStringLiteral("Delete This Record - Are You Sure?"));
        QCOMPARE(
            p.count(QStringLiteral("SELECT COUNT(*) FROM DataIndicatorGroup WHERE DataGroup = '010300'")), 0);
        // Asking for the label of a group no longer stored throws EZtError.
        QVERIFY_THROWS_EXCEPTION(EZtError, ZtLocalizeGroupLabel(QStringLiteral("010300")));
    }

    // Indicators under table and group, with an English and an Italian band.
    void indicatorList()
    {
        p.choose(QStringLiteral("ItmDataIndicators"));
        auto *g = p.window<TFrmSetupDataIndicatorGridForm>();
        QVERIFY(g);
        QCOMPARE(g->frameWindow()->windowTitle(), QStringLiteral("Data Indicator Setup"));
        // The fresh database holds 113 indicators.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("113"));
        QStringList bands;
        // Band captions in header order.
        for (const TZtGridBand &b : g->bandHeader()->bands())
            bands << b.caption;
        QCOMPARE(bands, (QStringList{"Indicator", "English", "Italian"}));
        const QModelIndex lake = g->model()->index(0, 0);
        // The Lake table holds 49 indicators.
        QCOMPARE(lake.data().toString(), QStringLiteral("Table : 1 - Lake (49)"));
        const QModelIndex identification = g->model()->index(0, 0, lake);
        // The first child of a table row is a group row, with its indicator count: five, the
        // fields newIndicator lists for 010100.
        QCOMPARE(identification.data().toString(),
                 QStringLiteral("Group : 010100 - Lake Identification (5)"));
        QCOMPARE(p.cell(g, 0, 0, identification), QStringLiteral("010101 - LakeName"));
        // columnOf finds the column by field name, so the check does not depend on column order.
        QCOMPARE(p.cell(g, 0, g->model()->columnOf(QStringLiteral("LabelITA")), identification),
                 QStringLiteral("Nome del lago"));
        QCOMPARE(g->focusedValue(QStringLiteral("DataField")).toString(), QStringLiteral("010101"));
        g->BtnOptMod->click();
        auto *e = p.window<TFrmSetupDataIndicatorEditForm>();
        QVERIFY(e);
        // The caption names the indicator by its calculated code-and-name text.
        QCOMPARE(e->frameWindow()->windowTitle(),
                 QStringLiteral("Setup For Data Indicator \"010101 - LakeName\""));
        // Cancel on an unchanged window closes it with no question.
        e->BtnCancel->click();
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("indicator-list.png"));
    }

    // Filters and incremental search work on the texts the lists show (the code and its name, in
    // the session language), not only on the stored codes.
    void listsFilterAndSearchTheirTexts()
    {
        p.choose(QStringLiteral("ItmDataIndicators"));
        auto *g = p.window<TFrmSetupDataIndicatorGridForm>();
        // Shows the filter row in the grid header.
        g->SpdFilterDisplay->click();
        // CALC_DataField is the calculated column holding "code - name".
        const int field = g->model()->columnOf(QStringLiteral("CALC_DataField"));
        // Typing the name, not the code, into that column's filter editor; the filter matches the
        // shown text.
        QTest::keyClicks(g->grid()->filterHeader()->editor(field), QStringLiteral("LakeName"));
        // Only 010101 - LakeName matches.
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("1"));
        QCOMPARE(g->focusedValue(QStringLiteral("CALC_DataField")).toString(),
                 QStringLiteral("010101 - LakeName"));
        // Clearing the filter brings back all 113 records.
        g->SpdFilterClear->click();
        QCOMPARE(g->EdtRecords->text(), QStringLiteral("113"));
        // Switches to incremental search, where typing into the grid moves the focus.
        g->SpdFilterSearch->click();
        // Puts the current cell in the calculated column of the first row of the focused row's
        // group, so the search runs along that column.
        g->grid()->setCurrentIndex(g->model()->index(0, field, g->focusedRow().parent()));
        // The typed code matches the start of the calculated text "010203 - ...".
        QTest::keyClicks(g->grid(), QStringLiteral("010203"));
        QCOMPARE(g->focusedValue(QStringLiteral("DataField")).toString(), QStringLiteral("010203"));
        g->frameWindow()->close();

        // The group list, in Italian: the table's name finds its groups.
        ZtCurrentUser().Language = QStringLiteral("2");
        p.choose(QStringLiteral("ItmDataGroups"));
        auto *groups = p.window<TFrmSetupDataGroupGridForm>();
        groups->SpdFilterDisplay->click();
        // The table column is made visible so its filter editor can be used.
        const int table = groups->model()->columnOf(QStringLiteral("CALC_DataTable"));
        groups->grid()->setColumnHidden(table, false);
        // Lower-case "fascia" finds "Fascia perilacuale", so the filter matches within the text
        // whatever the case.
        QTest::keyClicks(groups->grid()->filterHeader()->editor(table), QStringLiteral("fascia"));
        // The three shore groups remain.
        QCOMPARE(groups->EdtRecords->text(), QStringLiteral("3"));
        // Only the end of the text is checked, leaving the Italian word for the table prefix open;
        // on failure the actual text is printed.
        QVERIFY2(groups->model()->index(0, 0).data().toString().endsWith(
                     QStringLiteral(" : 2 - Fascia perilacuale (3)")),
                 qPrintable(groups->model()->index(0, 0).data().toString()));
    }

    // A new indicator: each list waits for the one before it, the field boxes go together, the
    // survey help is for survey fields only, and the label preview is as wide as the window that
    // shows the label.
    void newIndicator()
    {
        // New with no code, so record id 0.
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faNew);
        QVERIFY(e);
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Setup New Data Indicator"));
        QCOMPARE(e->PnlHeader->text(), QStringLiteral(" New Data Indicator"));
        // The Italian header widget carries its object name and is reachable by findChild.
        QCOMPARE(e->findChild<QWidget *>(QStringLiteral("HdrIta")), e->HdrIta);
        // Before a table is chosen every dependent box and both help memos are disabled.
        for (QWidget *w :
             {static_cast<QWidget *>(e->CbxDataGroup), static_cast<QWidget *>(e->CbxDataFieldName),
              static_cast<QWidget *>(e->CbxDataFieldDesc), static_cast<QWidget *>(e->Eng.MmoHelp),
              static_cast<QWidget *>(e->Ita.MmoHelp)})
            QVERIFY2(!w->isEnabled(), qPrintable(w->objectName()));
        // Length limits of the hint memo and the unit edit.
        QCOMPARE(e->Eng.MmoHint->maxLength(), 120);
        QCOMPARE(e->Ita.EdtUnit->maxLength(), 30);

        e->CbxDataTable->setCurrentIndex(0); // Lake
        QVERIFY(e->CbxDataGroup->isEnabled());
        // The field boxes still wait for a group, and help stays off for a lake table.
        QVERIFY(!e->CbxDataFieldName->isEnabled());
        QVERIFY(!e->Eng.MmoHelp->isEnabled());
        e->CbxDataGroup->setCurrentIndex(0); // 010100
        // Choosing a group enables both field boxes together.
        QVERIFY(e->CbxDataFieldName->isEnabled() && e->CbxDataFieldDesc->isEnabled());
        // The five fields of group 010100, each shown as code and name.
        QCOMPARE(items(e->CbxDataFieldName),
                 (QStringList{"010101 - LakeName", "010102 - ExtraID", "010103 - Country", "010104 - Region",
                              "010105 - Province"}));
        // The description box lists the same fields in the same order with a different text; item
        // 2 is Country.
        QCOMPARE(items(e->CbxDataFieldDesc).value(2), QStringLiteral("03 GEN_IDEN Country"));
        QCOMPARE(e->CbxDataFieldName->currentIndex(), -1);
        // Choosing a description moves the name box to the same index: 3 is 010104 - Region.
        e->CbxDataFieldDesc->setCurrentIndex(3);
        QCOMPARE(e->CbxDataFieldName->currentText(), QStringLiteral("010104 - Region"));
        // The same link in the other direction: name index 1 puts the description box on index 1.
        e->CbxDataFieldName->setCurrentIndex(1);
        QCOMPARE(e->CbxDataFieldDesc->currentIndex(), 1);

        // Typed key by key so the per-keystroke update runs; the preview label mirrors the text.
        QTest::keyClicks(e->Eng.EdtLabel, QStringLiteral("Other Identifier"));
        QCOMPARE(e->Eng.LblLabelSize->text(), QStringLiteral("Other Identifier"));
        // For a lake field the preview is 236 pixels wide.
        QCOMPARE(e->Eng.LblLabelSize->width(), 236);
        e->CbxDataTable->setCurrentIndex(2); // Survey
        // For a survey field both previews widen to 280 pixels.
        QCOMPARE(e->Eng.LblLabelSize->width(), 280);
        QCOMPARE(e->Ita.LblLabelSize->width(), 280);
        // Help memos are enabled only for the survey table.
        QVERIFY(e->Eng.MmoHelp->isEnabled() && e->Ita.MmoHelp->isEnabled());
        QCOMPARE(e->CbxDataGroup->currentIndex(), -1); // another table's groups, none chosen
        QCOMPARE(e->CbxDataGroup->itemText(4),         // the survey table's own names
                 QStringLiteral("040400 - Survey Ecological Continuity of Functional Formation"));
        // With the group cleared the field boxes are disabled and emptied.
        QVERIFY(!e->CbxDataFieldName->isEnabled());
        QCOMPARE(e->CbxDataFieldName->count(), 0);

        // findData picks the group by the code stored as item data, not by position.
        e->CbxDataGroup->setCurrentIndex(e->CbxDataGroup->findData(QStringLiteral("040100")));
        // The first field of 040100, stored as 040101 in the check below.
        e->CbxDataFieldName->setCurrentIndex(0);
        // The English label typed earlier survived the table change; the rest of the required
        // texts are filled here.
        e->Eng.MmoHint->setPlainText(QStringLiteral("Trees >> Share of trees"));
        e->Ita.EdtLabel->setText(QStringLiteral("Alberi"));
        e->Ita.MmoHint->setPlainText(QStringLiteral("Alberi >> Quota di alberi"));
        e->Eng.MmoHelp->setPlainText(QStringLiteral("Walk the stretch."));
        e->Eng.EdtUnit->setText(QStringLiteral("fraction"));
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("indicator-edit-new.png"));
        // Saves the survey indicator.
        e->BtnSave->click();
        QTRY_COMPARE(p.reported.calls, 1);
        // Expected "3 040100 040101 Other Identifier Walk the stretch. fraction []": the empty
        // brackets show the Italian grid caption stored as empty text, since a NULL would make the
        // whole concatenation NULL.
        QCOMPARE(
            p.values(QStringLiteral(
                         "SELECT DataTable || ' ' || DataGroup || ' ' || DataField || ' ' || LabelENG || "
                         "' ' || HelpENG || ' ' || UnitENG || ' [' || GridITA || ']' FROM "
                         "DataIndicator WHERE RecordID = %1")
                         .arg(p.reported.recordId)),
            QVariantList{"3 040100 040101 Other Identifier Walk the stretch. fraction []"});
    }

    // Save checks table, group, field, then English label and hint, then Italian label and hint.
    void indicatorValidationOrder_data()
    {
        // Rows run from nothing filled up to six of the seven checked controls.
        QTest::addColumn<int>("filled"); // how many of the checked controls are filled, in order
        QTest::addColumn<QString>("message");
        // Each message is the check reached once the first filled controls are set.
        QTest::newRow("nothing") << 0 << "\"Data Table\" Is A Required Field..";
        QTest::newRow("table") << 1 << "\"Data Group\" Is A Required Field..";
        QTest::newRow("group") << 2 << "\"Data Field\" Is A Required Field..";
        QTest::newRow("field") << 3 << "\"English Indicator Label\" Is A Required Field..";
        QTest::newRow("English label") << 4 << "\"English Indicator Hint\" Is A Required Field..";
        QTest::newRow("English hint") << 5 << "\"Italian Indicator Label\" Is A Required Field..";
        QTest::newRow("Italian label") << 6 << "\"Italian Indicator Hint\" Is A Required Field..";
    }

    void indicatorValidationOrder()
    {
        // The number of fill steps to run for this row.
        QFETCH(int, filled);
        QFETCH(QString, message);
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faNew);
        // Fill steps in validation order; the seventh control, the Italian hint, is never filled,
        // so even row six fails on it.
        const QList<std::function<void()>> fill = {[e] { e->CbxDataTable->setCurrentIndex(1); },
                                                   [e] { e->CbxDataGroup->setCurrentIndex(0); },
                                                   [e] { e->CbxDataFieldDesc->setCurrentIndex(0); },
                                                   [e] { e->Eng.EdtLabel->setText(QStringLiteral("L")); },
                                                   [e] { e->Eng.MmoHint->setPlainText(QStringLiteral("H")); },
                                                   [e] { e->Ita.EdtLabel->setText(QStringLiteral("L")); }};
        // Runs the first filled steps; 0 runs none.
        for (int i = 0; i < filled; ++i)
            fill[i]();
        // Every row's save must fail.
        e->BtnSave->click();
        QCOMPARE(p.errorLine(), message);
        // A failing save keeps the window open.
        QVERIFY(e->isVisible());
        // Nothing was stored: the count stays at the fresh 113.
        QCOMPARE(p.count(QStringLiteral("SELECT COUNT(*) FROM DataIndicator")), 113);
    }

    // Modify loads table, group and field; a new table means choosing group and field again; a
    // changed label is what windows opened afterwards show.
    void modifyIndicator()
    {
        // The label before the change.
        QCOMPARE(ZtLocalizeFieldTexts(QStringLiteral("020101")).Label, QStringLiteral("Shore Zone Name"));
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faModify, QStringLiteral("020101"));
        QVERIFY(e);
        QCOMPARE(e->CbxDataTable->currentText(), QStringLiteral("Shore"));
        QCOMPARE(e->CbxDataGroup->currentText(), QStringLiteral("020100 - Shorezone Identification"));
        QCOMPARE(e->CbxDataFieldName->currentText(), QStringLiteral("020101 - ShoreName"));
        QVERIFY(!e->Eng.MmoHelp->isEnabled()); // a shore field has no survey help
        QCOMPARE(e->Eng.LblLabelSize->text(), QStringLiteral("Shore Zone Name"));
        // A shore field gets the same 236 pixel preview as a lake field.
        QCOMPARE(e->Eng.LblLabelSize->width(), 236);
        // Loading a record does not mark the window as changed.
        QVERIFY(!e->Changed);

        // Choosing Lake clears the group and offers the lake's seven groups, with both field boxes
        // disabled.
        e->CbxDataTable->setCurrentIndex(0);
        QCOMPARE(e->CbxDataGroup->currentIndex(), -1);
        QCOMPARE(e->CbxDataGroup->count(), 7);
        QVERIFY(!e->CbxDataFieldName->isEnabled() && !e->CbxDataFieldDesc->isEnabled());
        // Going back to Shore does not restore the old group or field; both must be chosen again.
        e->CbxDataTable->setCurrentIndex(1);
        e->CbxDataGroup->setCurrentIndex(0);
        // Index 0 is 020101 again, so the record keeps its own field.
        e->CbxDataFieldName->setCurrentIndex(0);
        e->Eng.EdtLabel->setText(QStringLiteral("Stretch Name"));
        // Typing a label marks the window as changed.
        QVERIFY(e->Changed);
        e->BtnSave->click();
        QTRY_COMPARE(p.reported.calls, 1);
        // The report carries Modify mode.
        QCOMPARE(p.reported.mode, int(faModify));
        // The label read after the save is the new one.
        QCOMPARE(ZtLocalizeFieldTexts(QStringLiteral("020101")).Label, QStringLiteral("Stretch Name"));
    }

    // Help texts belong to survey fields: a survey indicator moved to the lake table loses them,
    // although its (now disabled) memos still show them.
    void movedOffSurveyDropsHelpTexts()
    {
        // Removes the lake indicator 010102 so that field is free for the survey indicator to move
        // onto.
        p.exec(QStringLiteral("DELETE FROM DataIndicator WHERE DataField = '010102'"));
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faModify, QStringLiteral("040101"));
        QVERIFY(e);
        // The survey record starts with help text in both languages.
        QVERIFY(!e->Eng.MmoHelp->toPlainText().isEmpty() && !e->Ita.MmoHelp->toPlainText().isEmpty());
        // Moving to Lake disables the help memos.
        e->CbxDataTable->setCurrentIndex(0); // Lake
        QVERIFY(!e->Eng.MmoHelp->isEnabled());
        // Picks group and field by their codes as item data.
        e->CbxDataGroup->setCurrentIndex(e->CbxDataGroup->findData(QStringLiteral("010100")));
        e->CbxDataFieldName->setCurrentIndex(e->CbxDataFieldName->findData(QStringLiteral("010102")));
        e->BtnSave->click();
        QTRY_COMPARE(p.reported.calls, 1);
        // COALESCE turns NULL into an empty text, so "1||" means table 1 with no help in either
        // language.
        QCOMPARE(
            p.values(QStringLiteral("SELECT DataTable || '|' || COALESCE(HelpENG, '') || '|' || "
                                    "COALESCE(HelpITA, '') FROM DataIndicator WHERE DataField = '010102'")),
            QVariantList{QStringLiteral("1||")});
    }

    // A stored field that its group does not list is shown with no field chosen.
    void indicatorWithUnknownField()
    {
        // Gives indicator 020103 a code its group's field list does not contain.
        p.exec(QStringLiteral("UPDATE DataIndicator SET DataField = '020199' WHERE DataField = '020103'"));
        // View mode, on the changed code.
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faView, QStringLiteral("020199"));
        QVERIFY(e);
        // The group is still read from the stored record.
        QCOMPARE(e->CbxDataGroup->currentData().toString(), QStringLiteral("020100"));
        // Neither field box finds the code, so both stay at -1.
        QCOMPARE(e->CbxDataFieldName->currentIndex(), -1);
        QCOMPARE(e->CbxDataFieldDesc->currentIndex(), -1);
        // View mode shows Close and makes the texts read-only.
        QVERIFY(e->BtnClose->isVisible());
        QVERIFY(e->Eng.MmoHint->isReadOnly());
    }

    // Language "2" shows the window in Italian: caption, table name and panel headers, with the
    // Italian preview and help of a survey record.
    void indicatorInItalian()
    {
        // Set before opening, so the window builds its texts in this language.
        ZtCurrentUser().Language = QStringLiteral("2");
        TFrmSetupDataIndicatorEditForm *e = openIndicator(faModify, QStringLiteral("040101"));
        QVERIFY(e);
        QCOMPARE(e->frameWindow()->windowTitle(), QStringLiteral("Scheda indicatore dei dati \"040101\""));
        // The survey table under its Italian name.
        QCOMPARE(e->CbxDataTable->currentText(), QStringLiteral("Rilevazione"));
        QCOMPARE((QStringList{e->HdrEng->text(), e->HdrIta->text()}), (QStringList{"Inglese", "Italiano"}));
        QCOMPARE(e->Ita.LblLabelSize->text(), QStringLiteral("Vegetazione arborea"));
        QVERIFY(e->Ita.MmoHelp->isEnabled());
        QTest::qWait(20);
        saveScreenshot(p.main.get(), QStringLiteral("indicator-edit-it.png"));
    }
};

int main(int argc, char *argv[])
{
    // The application object is built before the test object, since the windows need it.
    TZtApplication app(argc, argv);
    TstRefDataDictionary test;
    // Runs every private slot in turn; the return value is nonzero when any test fails.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_refdata_dictionary.moc"
