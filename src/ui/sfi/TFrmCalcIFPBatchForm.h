#pragma once

#include "ui/forms/TFrmAABase.h"

#include <QPointer>

class QProgressBar;
class QPushButton;

// Recalculates and stores the SFI of every survey in the database.
class TFrmCalcIFPBatchForm : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmCalcIFPBatchForm(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                         int value = 0);

    // Opens the window, or brings the open one forward.
    static QPointer<TFrmAABase> Launch();

    void FormLocalizeControls() override;
    // The run behind the button.
    void BtnCalcClick();

    QProgressBar *ProgBar;
    QPushButton *BtnCalc;
};

class TFrmMainForm;
// Gives the main window's batch recalculation item its command.
void ZtRegisterSfiCommands(TFrmMainForm *mainForm);
