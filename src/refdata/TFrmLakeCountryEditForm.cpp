/*
 * Binds the lookup edit base to the lake country table through one static member, and opens its
 * window or brings it forward.
 */
#include "refdata/TFrmLakeCountryEditForm.h"

#include "core/ZtDataAccess.h"
#include "forms/ZtLaunch.h"

// Order follows TZtLookupMember: edit unit, table number, table name, the text codes, then Country
// as the Lake field.
const TZtLookupMember TFrmLakeCountryEditForm::Member = {
    fuLakeCountryEditForm, dtLakeCountry, "LakeCountry", "0210", "0215", "0216", "0212", "0213", "Country"};

TFrmLakeCountryEditForm::TFrmLakeCountryEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                                 int recordId, int value)
    : TFrmALookupEditBase(Member, owner, accessMode, std::move(callback), recordId, value)
{
    setObjectName(QStringLiteral("FrmLakeCountryEditForm"));
}

// The caption is worked out before the window exists; the second callback loads the record under
// that caption.
QPointer<TFrmAABase> TFrmLakeCountryEditForm::Launch(int accessMode, const QString &code, int recordId,
                                                     TZtOpenerCallback callback, int value)
{
    return ZtLaunchMdiChild(
        Caption(Member, accessMode, code),
        [&] { return new TFrmLakeCountryEditForm(ZtActiveMdiChild(), accessMode, callback, recordId, value); },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); });
}
