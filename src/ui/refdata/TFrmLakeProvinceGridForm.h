#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of provinces.
class TFrmLakeProvinceGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeProvinceGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupProvince, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeProvinceGridForm>(ZtLookupProvince, std::move(callback));
    }
};
