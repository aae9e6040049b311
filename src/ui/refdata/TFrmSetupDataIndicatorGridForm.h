#pragma once

#include "ui/forms/TFrmAGridBaseSetup.h"

// The list of the dictionary's data indicators, grouped by table and group, with an English and
// an Italian band.
class TFrmSetupDataIndicatorGridForm : public TFrmAGridBaseBandSetup
{
    Q_OBJECT
public:
    explicit TFrmSetupDataIndicatorGridForm(QWidget *owner, TZtOpenerCallback callback = {});

    void OnCallCreateEditForm(int accessMode) override;
    void FormLocalizeControls() override;
    // Opens the list, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {});
};
