#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of lake origins.
class TFrmLakeOriginGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeOriginGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupOrigin, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeOriginGridForm>(ZtLookupOrigin, std::move(callback));
    }
};
