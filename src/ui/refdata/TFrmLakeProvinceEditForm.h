#pragma once

#include "ui/refdata/TFrmALookupEditBase.h"

// A province of the lakes.
class TFrmLakeProvinceEditForm : public TFrmALookupEditBase
{
    Q_OBJECT
public:
    TFrmLakeProvinceEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                             int value = 0)
        : TFrmALookupEditBase(ZtLookupProvince, owner, accessMode, std::move(callback), recordId, value)
    {}
    // Opens the window on a record (the key names it in the caption), or brings it forward; the
    // value comes back unchanged in the callback.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &key, int recordId,
                                       TZtOpenerCallback callback, int value = 0)
    {
        return LaunchMember<TFrmLakeProvinceEditForm>(ZtLookupProvince, accessMode, key, recordId,
                                                      std::move(callback), value);
    }
};
