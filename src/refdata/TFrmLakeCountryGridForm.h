#pragma once

#include "forms/TFrmAGridBaseSetup.h"

// The list of countries.
class TFrmLakeCountryGridForm : public TFrmAGridBaseSetup
{
    Q_OBJECT
public:
    TFrmLakeCountryGridForm(QWidget *owner, TZtOpenerCallback callback = {});
    void OnCallCreateEditForm(int accessMode) override;
    void FormLocalizeControls() override;
    // Opens the list from the menu, or brings it forward.
    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {});
};
