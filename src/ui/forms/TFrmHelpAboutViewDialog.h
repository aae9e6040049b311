#pragma once

#include "ui/forms/TFrmADialogBase.h"

class QLabel;
class QPushButton;

// About the program: the index it computes, the version and the makers.
class TFrmHelpAboutViewDialog : public TFrmADialogBase
{
    Q_OBJECT
public:
    explicit TFrmHelpAboutViewDialog(QWidget *owner);
    void FormLocalizeControls() override;

    // Shown modally while no window opening was cancelled.
    static void Launch(QWidget *owner);

    QLabel *LblDevelopedBy;
    QLabel *LblMakerLink;
    QLabel *ImgShore;
    QLabel *LblIndexIta;
    QLabel *LblIndexEng;
    QLabel *LblVersion;
    QLabel *LblSystemName;
    QLabel *ImgIndex;
    QLabel *LblCompanyName;
    QPushButton *BtnClose;
};
