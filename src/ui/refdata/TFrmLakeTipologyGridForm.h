#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of lake types.
class TFrmLakeTipologyGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeTipologyGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupTipology, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeTipologyGridForm>(ZtLookupTipology, std::move(callback));
    }
};
