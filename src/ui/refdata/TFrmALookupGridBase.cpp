/*
 * Builds the list window shared by every lookup table from one TZtLookupMember. The constructor
 * picks the columns, the sort and whether the id shows from the member's kind.
 * FormLocalizeControls captions those same columns in the same order. OnCallCreateEditForm hands
 * the focused row to the member's launchEdit, which opens the edit window for that row. The member
 * is held by reference, so it must outlive the window.
 */
#include "ui/refdata/TFrmALookupGridBase.h"

#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TZtGridView.h"

namespace {
// Captions come from the member's localization codes.
QString text(const char *code)
{
    return ZtLocalizeControl(QLatin1String(code));
}
} // namespace

TFrmALookupGridBase::TFrmALookupGridBase(const TZtLookupMember &member, QWidget *owner,
                                         TZtOpenerCallback callback)
    : TFrmAGridBaseSetup(owner, faList, std::move(callback), 0, 0, 0), m_member(member)
{
    FormUnit = member.gridUnit;
    setEditFormUnit(member.editUnit);
    setEntityTitles(QLatin1String(member.title), QLatin1String(member.plural));
    // The record id column has an empty caption and a false third argument, and it is used in all
    // three layouts.
    const TZtGridColumn id(QStringLiteral("RecordID"), QString(), false);
    QList<TZtGridColumn> columns;
    // Data sources get the id and then the text; bilingual tables get code, English, Italian and
    // id; every other table gets code, description and id. FormLocalizeControls must list its
    // captions in this same order.
    if (member.kind == lkSource)
        columns = {id, {QStringLiteral("Source")}};
    else if (member.kind == lkBilingual)
        columns = {{QStringLiteral("Code")},
                   {QStringLiteral("DescriptionENG")},
                   {QStringLiteral("DescriptionITA")},
                   id};
    else
        columns = {{QStringLiteral("Code")}, {QStringLiteral("Description")}, id};
    setGridSource(QLatin1String(member.table), QStringLiteral("RecordID"), columns, member.dataTableNo);
    // For data sources the id stays visible and sorts the list. For coded kinds the id is hidden
    // and the code sorts.
    if (member.kind == lkSource) {
        setDesignedSort(QStringLiteral("RecordID"));
    } else {
        setColumnHidden(QStringLiteral("RecordID"));
        setDesignedSort(QStringLiteral("Code"));
    }
    ZtRowsGrow(grid());
}

void TFrmALookupGridBase::FormLocalizeControls()
{
    const TZtLookupMember &m = m_member;
    // There is one caption per column: two for sources, four for bilingual tables, three
    // otherwise. The id column is captioned with its own name, and for sources m.english captions
    // the text column.
    if (m.kind == lkSource)
        model()->setColumnCaptions({text(m.code), text(m.english)});
    else if (m.kind == lkBilingual)
        model()->setColumnCaptions(
            {text(m.code), text(m.english), text(m.italian), QStringLiteral("RecordID")});
    else
        model()->setColumnCaptions({text(m.code), text(m.description), QStringLiteral("RecordID")});
    TFrmAGridBaseSetup::FormLocalizeControls();
}

void TFrmALookupGridBase::OnCallCreateEditForm(int accessMode)
{
    const bool onRow = accessMode != faNew;
    // A new record gets id 0 and an empty key; any other access mode reads both from the focused
    // row.
    const int recordId = onRow ? focusedValue(QStringLiteral("RecordID")).toInt() : 0;
    QString key;
    if (onRow)
        key = m_member.kind == lkSource ? QString::number(recordId)
                                        : focusedValue(QStringLiteral("Code")).toString();
    m_member.launchEdit(accessMode, key, recordId, gridCallback(), 0);
}

QString TFrmALookupGridBase::listCaption(const TZtLookupMember &member)
{
    return text(member.listCaption);
}

QWidget *TFrmALookupGridBase::mainWindow()
{
    return ZtMainForm();
}
