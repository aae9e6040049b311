/*
 * Shows lake countries as a grid of Code and Description with a hidden RecordID, sorted by code.
 * It opens the matching edit window, either empty for a new record or on the focused row.
 */
#include "refdata/TFrmLakeCountryGridForm.h"

#include "core/TFrmMainForm.h"
#include "core/ZtDataAccess.h"
#include "forms/ZtLaunch.h"
#include "localization/ZtLocalize.h"
#include "refdata/TFrmLakeCountryEditForm.h"

TFrmLakeCountryGridForm::TFrmLakeCountryGridForm(QWidget *owner, TZtOpenerCallback callback)
    : TFrmAGridBaseSetup(owner, faList, std::move(callback), 0, 0, 0)
{
    FormUnit = fuLakeCountryGridForm;
    setObjectName(QStringLiteral("FrmLakeCountryGridForm"));
    setEditFormUnit(fuLakeCountryEditForm);
    setEntityTitles(QStringLiteral("0210"), QStringLiteral("0211"));
    // Three columns; RecordID is carried so a row can be opened, but it is hidden below.
    setGridSource(QStringLiteral("LakeCountry"), QStringLiteral("RecordID"),
                  {{QStringLiteral("Code")}, {QStringLiteral("Description")}, {QStringLiteral("RecordID"), QString(), false}},
                  dtLakeCountry);
    setColumnHidden(QStringLiteral("RecordID"));
    setDesignedSort(QStringLiteral("Code"));
}

void TFrmLakeCountryGridForm::FormLocalizeControls()
{
    // Captions are set before the base localizes, in column order: code, description, then
    // RecordID left untranslated.
    model()->setColumnCaptions(
        {ZtLocalizeControl(QStringLiteral("0212")), ZtLocalizeControl(QStringLiteral("0213")), QStringLiteral("RecordID")});
    TFrmAGridBaseSetup::FormLocalizeControls();
}

void TFrmLakeCountryGridForm::OnCallCreateEditForm(int accessMode)
{
    // faNew has no row, so the code is empty and the record id is 0; any other mode reads both
    // from the focused row.
    const bool onRow = accessMode != faNew;
    TFrmLakeCountryEditForm::Launch(accessMode, onRow ? focusedValue(QStringLiteral("Code")).toString() : QString(),
                                    onRow ? focusedValue(QStringLiteral("RecordID")).toInt() : 0, gridCallback());
}

// Owned by the main form rather than the active child.
QPointer<TFrmAABase> TFrmLakeCountryGridForm::Launch(TZtOpenerCallback callback)
{
    return ZtLaunchMdiChild(
        ZtLocalizeControl(QStringLiteral("0214")),
        [&] { return new TFrmLakeCountryGridForm(ZtMainForm(), callback); },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAGridBase *>(w)->LoadGridForm(caption); });
}
