#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of trophic classes.
class TFrmLakeTrophicClassGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeTrophicClassGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupTrophicClass, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeTrophicClassGridForm>(ZtLookupTrophicClass, std::move(callback));
    }
};
