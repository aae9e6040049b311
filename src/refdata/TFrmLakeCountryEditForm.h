#pragma once

#include "forms/TFrmAABase.h"
#include "refdata/TFrmALookupEditBase.h"

#include <QPointer>

// A country of the lakes.
class TFrmLakeCountryEditForm : public TFrmALookupEditBase
{
    Q_OBJECT
public:
    TFrmLakeCountryEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int value = 0);

    static const TZtLookupMember Member;
    // Opens the window for a record (its code names it in the caption), or brings it forward.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &code, int recordId, TZtOpenerCallback callback,
                                       int value = 0);
};
