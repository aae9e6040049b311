#pragma once

#include "ui/forms/TFrmADialogBase.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// Shows a database failure with Retry and Cancel and the engine's own message.
class TFrmStandardDbErrorDialog : public TFrmADialogBase
{
    Q_OBJECT
public:
    explicit TFrmStandardDbErrorDialog(QWidget *owner);

    void Fill(const QString &expectedError, const QString &exceptionError);
    // True when the user cancelled (also by closing the window), false for Retry.
    static bool Show(const QString &expectedError, const QString &exceptionError);

    QLabel *LblErrorMessage;
    QPushButton *BtnRetry;
    QPushButton *BtnCancel;
    QPlainTextEdit *MmoNxErrorMsg;
    QLineEdit *EdtNxErrorNo;
};
