#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of thermal circulations.
class TFrmLakeTermedCircGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeTermedCircGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupTermedCirc, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeTermedCircGridForm>(ZtLookupTermedCirc, std::move(callback));
    }
};
