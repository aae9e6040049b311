/*
 * List window of the dictionary's data groups, read from a dictionary list view over
 * DataIndicatorGroup. The view adds calculated table and group columns beside the raw codes. The
 * constructor hides the raw codes and the id, groups the rows by calculated table and sorts table
 * then group. FormLocalizeControls captions the columns in the order they are declared here.
 * OnCallCreateEditForm opens the group edit window on the focused row.
 */
#include "ui/refdata/TFrmSetupDataGroupGridForm.h"

#include "core/data/ZtDataAccess.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmSetupDataGroupEditForm.h"
#include "ui/refdata/ZtDictionaryLists.h"
#include "ui/refdata/ZtRefData.h"

TFrmSetupDataGroupGridForm::TFrmSetupDataGroupGridForm(QWidget *owner, TZtOpenerCallback callback)
    : TFrmAGridBaseSetup(owner, faList, std::move(callback), 0, 0, 0)
{
    FormUnit = fuSetupDataGroupGridForm;
    setEditFormUnit(fuSetupDataGroupEditForm);
    setEntityTitles(QStringLiteral("0120"), QStringLiteral("0121"));
    // codes[0] is the table and codes[1] the group. The calculated columns built from them are
    // referred to below as CALC_DataTable and CALC_DataGroup.
    const QStringList codes = {QStringLiteral("DataTable"), QStringLiteral("DataGroup")};
    // The group heading shows in the first column, so a shown column comes first.
    setGridSource(ZtDictionaryListView(QStringLiteral("DataIndicatorGroup"), dtDataGroup, codes),
                  QStringLiteral("RecordID"),
                  {ZtCalcColumn(codes[1]),
                   ZtCalcColumn(codes[0]),
                   {QStringLiteral("LabelENG")},
                   {QStringLiteral("LabelITA")},
                   {codes[0]},
                   {codes[1]},
                   {QStringLiteral("RecordID"), QString(), false}},
                  dtDataGroup);
    // This leaves CALC_DataGroup, LabelENG and LabelITA visible. The calculated table column still
    // drives the grouping.
    for (const char *hidden : {"CALC_DataTable", "DataTable", "DataGroup", "RecordID"})
        setColumnHidden(QLatin1String(hidden));
    setDesignedGrouping({QStringLiteral("CALC_DataTable")}, false);
    // The two calls sort by table and then by group.
    setDesignedSort(QStringLiteral("CALC_DataTable"));
    setDesignedSort(QStringLiteral("CALC_DataGroup"));
    ShowExpandButtons();
    ZtRowsGrow(grid());
}

void TFrmSetupDataGroupGridForm::FormLocalizeControls()
{
    QStringList captions;
    // There are six captions, one per declared column up to DataGroup. The id keeps its own name
    // as the seventh.
    for (const char *code : {"0124", "0123", "0125", "0126", "0127", "0128"})
        captions << ZtLocalizeControl(QLatin1String(code));
    model()->setColumnCaptions(captions << QStringLiteral("RecordID"));
    TFrmAGridBaseSetup::FormLocalizeControls();
}

void TFrmSetupDataGroupGridForm::OnCallCreateEditForm(int accessMode)
{
    // A new group gets an empty code and id 0. Otherwise the focused row's group code becomes the
    // caption key.
    const bool onRow = accessMode != faNew;
    TFrmSetupDataGroupEditForm::Launch(
        accessMode, onRow ? focusedValue(QStringLiteral("DataGroup")).toString() : QString(),
        onRow ? focusedValue(QStringLiteral("RecordID")).toInt() : 0, gridCallback());
}

QPointer<TFrmAABase> TFrmSetupDataGroupGridForm::Launch(TZtOpenerCallback callback)
{
    // The caption is the localized list title, and that caption is what identifies the window to
    // bring forward.
    return ZtLaunchGridWindow(ZtLocalizeControl(QStringLiteral("0122")), [&] {
        return new TFrmSetupDataGroupGridForm(ZtMainForm(), std::move(callback));
    });
}
