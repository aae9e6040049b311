/*
 * Loads the current user's stored grid layouts and filters for this window into the layout and
 * filter combo boxes, applies one by its record id, and opens the layout or filter edit dialogs to
 * add or delete an entry. Each combo item carries its record id as item data; in the layout list,
 * id 0 stands for the designed arrangement kept in m_designed, which StoreDesignedLayout takes
 * from the grid. readSavedSettings fills the saved navigator flag and layout index once, and
 * ApplySavedGridSettings then uses them to pick a layout entry, so both it and LoadLayoutList must
 * run first. The dialogs report back through gridCallback.
 */
#include "ui/forms/TFrmAGridBase.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/forms/TFormUnit.h"
#include "ui/forms/TFrmSystemGridEditDialogs.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QToolButton>

// The grid windows' saved arrangements: the designed layout, the user's stored layouts and
// filters, and the window settings that choose them when the window opens.

namespace {
// Caption of the first layout entry, whose item data 0 makes ApplyLayout restore the designed
// arrangement.
const char *const kDefaultLayout = "Default Designed Grid Layout";
} // namespace

void TFrmAGridBase::readSavedSettings()
{
    // Once, at loading or at the first show, whichever comes first.
    if (m_settingsRead)
        return;
    m_settingsRead = true;
    // The saved index is not range-checked here; ApplySavedGridSettings does that against the
    // loaded list.
    std::tie(m_savedNavigator, m_savedLayoutIndex) = RestoreWindowSettings();
}

void TFrmAGridBase::StoreDesignedLayout()
{
    m_designed = currentLayout();
}

QList<QPair<int, QString>> TFrmAGridBase::loadNamedList(const QString &sql)
{
    QList<QPair<int, QString>> entries;
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        return entries;
    // Both lists bind the current user's record and this window's unit name, so a window lists
    // only its own entries; a failed read returns an empty list.
    TZtQuery q(dm->ADOConnMain, QStringLiteral("QryAll"), this, sql);
    q.setParam(QStringLiteral("AUsersPk"), ZtCurrentUser().RecordID);
    q.setParam(QStringLiteral("AGridFormName"), ZtFormUnitName(FormUnit));
    if (!ZtDataQuery(dmOpen, ZtDataTableName(dtUserLayouts), q, rmDialogFalse))
        return entries;
    // The name is taken from the fourth selected column, so the SQL passed in must select the name
    // field fourth, as GridLayoutName and GridFilterName are below.
    for (q.first(); !q.eof(); q.next())
        entries << qMakePair(ZtFieldToInt(q.value(QStringLiteral("RecordID"))),
                             ZtFieldToStr(q.value(q.fieldNames().value(3))));
    ZtDataClose(q);
    return entries;
}

void TFrmAGridBase::LoadLayoutList()
{
    // Signals stay blocked while refilling so that clearing and adding items fire no index change
    // that would apply a layout; the earlier blocking state is put back afterwards.
    const bool blocked = CbxLayouts->blockSignals(true);
    CbxLayouts->clear();
    CbxLayouts->addItem(QLatin1String(kDefaultLayout), 0);
    for (const auto &[id, name] : loadNamedList(
             QStringLiteral("SELECT RecordID, UsersRecordID, GridFormName, GridLayoutName FROM USERS_LAYOUTS "
                            "WHERE UsersRecordID = :AUsersPk AND GridFormName = :AGridFormName ORDER BY "
                            "UsersRecordID, GridFormName, GridLayoutName")))
        CbxLayouts->addItem(name, id);
    CbxLayouts->setCurrentIndex(0);
    CbxLayouts->blockSignals(blocked);
}

void TFrmAGridBase::LoadFilterList()
{
    const bool blocked = CbxFilters->blockSignals(true);
    CbxFilters->clear();
    for (const auto &[id, name] : loadNamedList(
             QStringLiteral("SELECT RecordID, UsersRecordID, GridFormName, GridFilterName FROM USERS_FILTERS "
                            "WHERE UsersRecordID = :AUsersPk AND GridFormName = :AGridFormName ORDER BY "
                            "UsersRecordID, GridFormName, GridFilterName")))
        CbxFilters->addItem(name, id);
    // No filter is selected after loading, and deleteFilter treats index -1 as nothing to delete.
    CbxFilters->setCurrentIndex(-1);
    CbxFilters->blockSignals(blocked);
}

void TFrmAGridBase::ApplySavedGridSettings()
{
    // Selecting the saved entry applies that layout.
    const int index =
        (m_savedLayoutIndex >= 0 && m_savedLayoutIndex < CbxLayouts->count()) ? m_savedLayoutIndex : 0;
    // Setting the index the combo already shows would emit no change, so the layout is applied
    // directly in that case.
    if (CbxLayouts->currentIndex() == index)
        ApplyLayout(CbxLayouts->itemData(index).toInt());
    else
        CbxLayouts->setCurrentIndex(index);
    SetNavigator(m_savedNavigator);
    UpdateFormControls();
}

TZtGridLayout TFrmAGridBase::currentLayout() const
{
    TZtGridLayout layout = PnlGrd->currentLayout();
    layout.autoWidth = SpdLayoutAutoWidth->isChecked();
    // The group box counts as on when the panel is shown or the button is checked.
    layout.groupBox = PnlGroupBy->isVisible() || SpdLayoutGroupDisplay->isChecked();
    return layout;
}

void TFrmAGridBase::restoreLayout(const TZtGridLayout &layout)
{
    PnlGrd->restoreLayout(layout);
    SetAutoWidth(layout.autoWidth);
    SetGroupDisplay(layout.groupBox);
}

void TFrmAGridBase::ApplyLayout(int layoutId)
{
    if (layoutId == 0) {
        restoreLayout(m_designed);
    } else {
        TFrmMainDataModule *dm = ZtMainDataModule();
        if (!dm)
            return;
        TZtQuery q(
            dm->ADOConnMain, QStringLiteral("QryOneLayout"), this,
            QStringLiteral("SELECT GridLayoutData, GridAutoWidthInd FROM USERS_LAYOUTS WHERE RecordID = "
                           ":AUsersLayoutsPk"));
        q.setParam(QStringLiteral("AUsersLayoutsPk"), layoutId);
        // A failed read or missing record leaves the columns as they were, but group display,
        // group expansion and focus still follow below.
        if (ZtDataQuery(dmOpen, ZtDataTableName(dtUserLayouts), q, rmDialogFalse) && !q.isEmpty()) {
            TZtGridLayout layout =
                TZtGridLayout::fromJson(ZtFieldToStr(q.value(QStringLiteral("GridLayoutData"))));
            // Auto width is on only when the stored indicator is "Y" in either case; any other
            // value, empty included, turns it off.
            layout.autoWidth =
                ZtFieldToStr(q.value(QStringLiteral("GridAutoWidthInd"))).toUpper() == QLatin1String("Y");
            restoreLayout(layout);
        }
        ZtDataClose(q);
    }
    SetGroupDisplay(SpdLayoutGroupDisplay->isChecked());
    expandGroups();
    GrdMain->setFocus();
}

void TFrmAGridBase::ApplyFilter(int filterId)
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (dm) {
        TZtQuery q(
            dm->ADOConnMain, QStringLiteral("QryOneFilter"), this,
            QStringLiteral("SELECT GridFilterData FROM USERS_FILTERS WHERE RecordID = :AUsersFiltersPk"));
        q.setParam(QStringLiteral("AUsersFiltersPk"), filterId);
        // The filter is shown and the filter band switched on only when the record was read.
        if (ZtDataQuery(dmOpen, ZtDataTableName(dtUserFilters), q, rmDialogFalse) && !q.isEmpty()) {
            PnlGrd->showFilter(ZtGridFilterFromJson(ZtFieldToStr(q.value(QStringLiteral("GridFilterData")))));
            SetFilterDisplay(true);
        }
        ZtDataClose(q);
    }
    GrdMain->setFocus();
}

void TFrmAGridBase::addLayout()
{
    // A new layout starts from the grid's current arrangement and auto width, with record id 0
    // because no record exists yet.
    TFrmSystemGridLayoutEditDialog::Launch(faNew, windowTitle(), FormUnit, 0, currentLayout().toJson(),
                                           SpdLayoutAutoWidth->isChecked(), gridCallback());
}

void TFrmAGridBase::deleteLayout()
{
    // Index 0 is the designed layout, which has no record to delete.
    if (!Ready || CbxLayouts->currentIndex() <= 0)
        return;
    TFrmSystemGridLayoutEditDialog::Launch(faDelete, windowTitle(), FormUnit,
                                           CbxLayouts->currentData().toInt(), QString(),
                                           SpdLayoutAutoWidth->isChecked(), gridCallback());
}

void TFrmAGridBase::addFilter()
{
    // A new filter is seeded with the model's current filter.
    TFrmSystemGridFilterEditDialog::Launch(faNew, windowTitle(), FormUnit, 0,
                                           ZtGridFilterToJson(m_model->filter()), gridCallback());
}

void TFrmAGridBase::deleteFilter()
{
    if (!Ready || CbxFilters->currentIndex() < 0)
        return;
    TFrmSystemGridFilterEditDialog::Launch(faDelete, windowTitle(), FormUnit,
                                           CbxFilters->currentData().toInt(), QString(), gridCallback());
}
