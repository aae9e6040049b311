/*
 * Builds the list window of the dictionary's data indicators. Rows come from a view that adds a
 * text column for each of the table, group and field codes. The columns sit in three bands: a
 * fixed indicator band, an English band and an Italian band. The table and group texts are hidden
 * and serve as nested group headings. FormLocalizeControls gives the captions in the order the
 * columns are declared. OnCallCreateEditForm opens the edit window for the focused row, or an
 * empty one for New.
 */
#include "ui/refdata/TFrmSetupDataIndicatorGridForm.h"

#include "core/data/ZtDataAccess.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TZtGridView.h"

#include "core/localization/ZtLocalize.h"
#include "ui/refdata/TFrmSetupDataIndicatorEditForm.h"
#include "ui/refdata/ZtDictionaryLists.h"
#include "ui/refdata/ZtRefData.h"
#include <QHeaderView>

TFrmSetupDataIndicatorGridForm::TFrmSetupDataIndicatorGridForm(QWidget *owner, TZtOpenerCallback callback)
    : TFrmAGridBaseBandSetup(owner, faList, std::move(callback), 0, 0, 0)
{
    FormUnit = fuSetupDataIndicatorGridForm;
    setEditFormUnit(fuSetupDataIndicatorEditForm);
    setEntityTitles(QStringLiteral("0130"), QStringLiteral("0131"));
    const QString table = QStringLiteral("DataTable");
    const QString group = QStringLiteral("DataGroup");
    const QString field = QStringLiteral("DataField");
    // The group heading shows in the first column, so a shown column comes first.
    setGridSource(
        ZtDictionaryListView(QStringLiteral("DataIndicator"), dtDataIndicator, {table, group, field}),
        QStringLiteral("RecordID"),
        {ZtCalcColumn(field),
         ZtCalcColumn(table),
         ZtCalcColumn(group),
         {QStringLiteral("RecordID"), QString(), false},
         {table},
         {group},
         {field},
         {QStringLiteral("LabelENG")},
         {QStringLiteral("UnitENG")},
         {QStringLiteral("LabelITA")},
         {QStringLiteral("UnitITA")}},
        dtDataIndicator);
    // The indicator band names every indicator column, hidden ones included, so that each column
    // declared in the source belongs to a band.
    TZtGridBand indicator(QStringLiteral("0133"),
                          {QStringLiteral("CALC_DataField"), QStringLiteral("CALC_DataTable"),
                           QStringLiteral("CALC_DataGroup"), QStringLiteral("RecordID"), table, group, field});
    indicator.fixed = true;
    setBands({indicator,
              {QStringLiteral("000U"), {QStringLiteral("LabelENG"), QStringLiteral("UnitENG")}, {}},
              {QStringLiteral("000V"), {QStringLiteral("LabelITA"), QStringLiteral("UnitITA")}, {}}});
    // The raw codes and RecordID stay in the model while hidden, because OnCallCreateEditForm
    // reads DataField and RecordID from the focused row.
    for (const char *hidden :
         {"CALC_DataTable", "CALC_DataGroup", "RecordID", "DataTable", "DataGroup", "DataField"})
        setColumnHidden(QLatin1String(hidden));
    // Rows nest first under their table text, then under their group text.
    setDesignedGrouping({QStringLiteral("CALC_DataTable"), QStringLiteral("CALC_DataGroup")}, false);
    setDesignedSort(QStringLiteral("CALC_DataGroup"));
    setDesignedSort(QStringLiteral("CALC_DataTable"));
    ShowExpandButtons();
    ZtRowsGrow(grid());
    // Columns do not stretch in a banded list: widths that show the texts.
    for (auto [key, width] : {std::pair{"CALC_DataField", 240}, std::pair{"LabelENG", 200},
                              std::pair{"UnitENG", 90}, std::pair{"LabelITA", 180}, std::pair{"UnitITA", 80}})
        grid()->header()->resizeSection(model()->columnOf(QLatin1String(key)), width);
    resize(900, 560);
}

void TFrmSetupDataIndicatorGridForm::FormLocalizeControls()
{
    QStringList captions;
    // There is one caption per declared column, in setGridSource's order (11 entries). The empty
    // code marks the fourth column, RecordID, which keeps its field name. The label and unit codes
    // repeat for the English and Italian columns, and the band each sits in tells the language.
    for (const char *code :
         {"0136", "0134", "0135", "", "0139", "013A", "013B", "0137", "0138", "0137", "0138"})
        captions << (*code ? ZtLocalizeControl(QLatin1String(code)) : QStringLiteral("RecordID"));
    model()->setColumnCaptions(captions);
    TFrmAGridBaseBandSetup::FormLocalizeControls();
}

void TFrmSetupDataIndicatorGridForm::OnCallCreateEditForm(int accessMode)
{
    // New opens with no key and record id 0. Any other mode edits the focused row.
    const bool onRow = accessMode != faNew;
    TFrmSetupDataIndicatorEditForm::Launch(
        accessMode, onRow ? ZtCalcDataField(focusedValue(QStringLiteral("DataField")).toString()) : QString(),
        onRow ? focusedValue(QStringLiteral("RecordID")).toInt() : 0, gridCallback());
}

QPointer<TFrmAABase> TFrmSetupDataIndicatorGridForm::Launch(TZtOpenerCallback callback)
{
    // The lambda takes callback by reference and moves it only when ZtLaunchGridWindow actually
    // creates the window.
    return ZtLaunchGridWindow(ZtLocalizeControl(QStringLiteral("0132")), [&] {
        return new TFrmSetupDataIndicatorGridForm(ZtMainForm(), std::move(callback));
    });
}
