#pragma once

#include "ui/refdata/TFrmALookupGridBase.h"

// The list of data sources.
class TFrmLakeDataSourceGridForm : public TFrmALookupGridBase
{
    Q_OBJECT
public:
    explicit TFrmLakeDataSourceGridForm(QWidget *owner, TZtOpenerCallback callback = {})
        : TFrmALookupGridBase(ZtLookupDataSource, owner, std::move(callback))
    {}
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {})
    {
        return LaunchMember<TFrmLakeDataSourceGridForm>(ZtLookupDataSource, std::move(callback));
    }
};
