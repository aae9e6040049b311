#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of regions.
class TFrmLakeRegionGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeRegionGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupRegion, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeRegionGridForm>(ZtLookupRegion, std::move(callback));
    }
};
