#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of geological substrates.
class TFrmLakeGeoSubstrateGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeGeoSubstrateGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupGeoSubstrate, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeGeoSubstrateGridForm>(ZtLookupGeoSubstrate, std::move(callback));
    }
};
