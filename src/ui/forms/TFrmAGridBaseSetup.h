#pragma once

#include "ui/forms/TFrmAGridBase.h"

class QAction;
class QMenu;
class QPushButton;

// A grid window whose rows are viewed, created, changed and deleted through an edit window.
class TFrmAGridBaseSetup : public TFrmAGridBase
{
    Q_OBJECT
public:
    TFrmAGridBaseSetup(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                       int parentKey, int value);

    // Opens the edit window of the focused row for an access mode; every setup window provides it.
    virtual void OnCallCreateEditForm(int accessMode);
    void UpdateFormControls() override;
    void FormLocalizeControls() override;
    // After its own edit window reports: the inherited part, then the relocation.
    void GridFormCallback(TFormUnit sender, int accessMode, int recordId, int value) override;

    // The edit window's form unit, whose reports relocate the grid.
    void setEditFormUnit(TFormUnit unit) { m_editUnit = unit; }
    // The focused row's values, for the edit window's caption and key.
    QVariant focusedValue(const QString &key) const;

    QPushButton *BtnOptView;
    QPushButton *BtnOptNew;
    QPushButton *BtnOptMod;
    QPushButton *BtnOptDel;
    QPushButton *BtnOptPrint;
    QAction *ItmOptView;
    QAction *ItmOptNew;
    QAction *ItmOptMod;
    QAction *ItmOptDel;
    QAction *ItmOptPrint;
    QMenu *PopOptions;
    QAction *PopOptView;
    QAction *PopOptNew;
    QAction *PopOptMod;
    QAction *PopOptDel;

private:
    void command(int accessMode);
    TFormUnit m_editUnit = fuUnknown;
};

// The banded setup grid: the same commands over a grid with bands; columns do not stretch.
class TFrmAGridBaseBandSetup : public TFrmAGridBaseSetup
{
    Q_OBJECT
public:
    TFrmAGridBaseBandSetup(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                           int parentKey, int value)
        : TFrmAGridBaseSetup(owner, accessMode, std::move(callback), recordId, parentKey, value)
    {
        setDesignedAutoWidth(false);
    }
};
