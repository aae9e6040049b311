#pragma once

#include "ui/refdata/TFrmALookupEditBase.h"

// How rich in nutrients a lake is.
class TFrmLakeTrophicClassEditForm : public TFrmALookupEditBase
{
    Q_OBJECT
public:
    TFrmLakeTrophicClassEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                                 int value = 0)
        : TFrmALookupEditBase(ZtLookupTrophicClass, owner, accessMode, std::move(callback), recordId, value)
    {}
    // Opens the window on a record (the key names it in the caption), or brings it forward; the
    // value comes back unchanged in the callback.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &key, int recordId,
                                       TZtOpenerCallback callback, int value = 0)
    {
        return LaunchMember<TFrmLakeTrophicClassEditForm>(ZtLookupTrophicClass, accessMode, key, recordId,
                                                          std::move(callback), value);
    }
};
