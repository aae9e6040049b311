#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of lake locations.
class TFrmLakeLocationGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeLocationGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupLocation, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeLocationGridForm>(ZtLookupLocation, std::move(callback));
    }
};
