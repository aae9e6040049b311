#pragma once

#include "ui/forms/TFrmAEditBase.h"

class QCheckBox;
class QLabel;
class QLineEdit;

// Names and stores (or deletes) a grid window's current layout or filter for the current user.
class TFrmASystemGridEditDialog : public TFrmAEditBaseDialog
{
    Q_OBJECT
public:
    // `layout` chooses the layout dialog; otherwise the filter dialog.
    TFrmASystemGridEditDialog(bool layout, QWidget *owner, int accessMode, TZtOpenerCallback callback,
                              int recordId);

    // Loads with the grid's form unit, its serialised layout or filter and its auto-width state.
    void Load(const QString &caption, TFormUnit gridUnit, const QString &data, bool autoWidth);
    void FormLocalizeControls() override;

    QLabel *LblName;
    QLineEdit *EdtName;
    QLabel *LblFormName;
    QLineEdit *EdtFormName;
    QCheckBox *ChkAutoWidthInd = nullptr;

protected:
    void readFields() override;
    void writeFields() override;

private:
    bool m_layout;
    TFormUnit m_gridUnit = fuUnknown;
    QString m_data;
    bool m_autoWidth = true;
};

class TFrmSystemGridLayoutEditDialog : public TFrmASystemGridEditDialog
{
    Q_OBJECT
public:
    TFrmSystemGridLayoutEditDialog(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId)
        : TFrmASystemGridEditDialog(true, owner, accessMode, std::move(callback), recordId)
    {}
    // Returns the modal result (OK after a save or delete).
    static int Launch(int accessMode, const QString &gridCaption, TFormUnit gridUnit, int recordId,
                      const QString &layoutData, bool autoWidth, TZtOpenerCallback callback);
};

class TFrmSystemGridFilterEditDialog : public TFrmASystemGridEditDialog
{
    Q_OBJECT
public:
    TFrmSystemGridFilterEditDialog(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId)
        : TFrmASystemGridEditDialog(false, owner, accessMode, std::move(callback), recordId)
    {}
    static int Launch(int accessMode, const QString &gridCaption, TFormUnit gridUnit, int recordId,
                      const QString &filterData, TZtOpenerCallback callback);
};
