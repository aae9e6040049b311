#pragma once

#include "ui/refdata/TFrmALookupEditBase.h"

// How a lake came to be.
class TFrmLakeOriginEditForm : public TFrmALookupEditBase
{
    Q_OBJECT
public:
    TFrmLakeOriginEditForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                           int value = 0)
        : TFrmALookupEditBase(ZtLookupOrigin, owner, accessMode, std::move(callback), recordId, value)
    {}
    // Opens the window on a record (the key names it in the caption), or brings it forward; the
    // value comes back unchanged in the callback.
    static QPointer<TFrmAABase> Launch(int accessMode, const QString &key, int recordId,
                                       TZtOpenerCallback callback, int value = 0)
    {
        return LaunchMember<TFrmLakeOriginEditForm>(ZtLookupOrigin, accessMode, key, recordId,
                                                    std::move(callback), value);
    }
};
