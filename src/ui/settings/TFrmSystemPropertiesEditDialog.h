#pragma once

#include "ui/forms/TFrmAEditBase.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

// The system row: the date display order, and the program's folders to look at.
class TFrmSystemPropertiesEditDialog : public TFrmAEditBaseDialog
{
    Q_OBJECT
public:
    TFrmSystemPropertiesEditDialog(QWidget *owner, int accessMode, int recordId);

    void FormLocalizeControls() override;
    // Opens on the first System row, or as New when there is none; true when it saved.
    static bool Launch();

    QTabWidget *NbkMain;
    QComboBox *CbxDateOrder;
    QLineEdit *EdtDateOrder;
    QList<QLineEdit *> FolderEdits;

protected:
    void readFields() override;
    void writeFields() override;
    QVariant controlValue(const QWidget *control) const override;
    void afterSaved() override;
    void showEvent(QShowEvent *event) override;

private:
    void showExample();
};
