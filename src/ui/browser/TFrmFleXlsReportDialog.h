#pragma once

#include "ui/browser/ZtLakeReports.h"
#include "ui/forms/TFrmADialogBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TSSHeaderPanel;

// The report dialog: view, save and scope options, the result file, and Run, which may be pressed
// several times before Close.
class TFrmFleXlsReportDialog : public TFrmADialogBase
{
    Q_OBJECT
public:
    TFrmFleXlsReportDialog(QWidget *owner, int kind, const TZtReportContext &context);

    void FormLocalizeControls() override;
    void BtnSaveClick();
    void BtnBrowseClick();
    int kind() const { return m_kind; }
    QString title() const { return m_title; }

    TSSHeaderPanel *PnlHeader;
    QLabel *LblView;
    QCheckBox *ChkView;
    QLabel *LblSave;
    QCheckBox *ChkSave;
    QLabel *LblAllLakes;
    QCheckBox *ChkAllLakes;
    QLabel *LblAllSurveys;
    QCheckBox *ChkAllSurveys;
    QLabel *LblFilePath;
    QLineEdit *EdtFilePath;
    QPushButton *BtnBrowse;
    QPushButton *BtnSave;
    QPushButton *BtnCancel;

private:
    int m_kind;
    QString m_title;
    TZtReportContext m_context;
};
