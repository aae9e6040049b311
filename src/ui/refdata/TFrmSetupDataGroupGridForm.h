#pragma once

#include "ui/forms/TFrmAGridBaseSetup.h"

// The list of the dictionary's data groups, grouped by data table.
class TFrmSetupDataGroupGridForm : public TFrmAGridBaseSetup
{
    Q_OBJECT
public:
    explicit TFrmSetupDataGroupGridForm(QWidget *owner, TZtOpenerCallback callback = {});

    void OnCallCreateEditForm(int accessMode) override;
    void FormLocalizeControls() override;
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {});
};
