#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of countries.
class TFrmLakeCountryGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeCountryGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupCountry, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeCountryGridForm>(ZtLookupCountry, std::move(callback));
    }
};
