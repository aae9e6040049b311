#pragma once

#include "ui/forms/TFrmAABase.h"

class QGridLayout;
class QPushButton;
class QVBoxLayout;
class TSSHeaderPanel;

// A modal dialog: a window of its own above the main window, ended by a modal result.
class TFrmADialogBase : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmADialogBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                    int value)
        : TFrmAABase(owner, accessMode, std::move(callback), recordId, parentKey, value)
    {
        makeDialog();
    }

protected:
    // The frame of a dialog of options: the header panel, then a body ("PnlMain") whose grid the
    // dialog fills; `bodyStretch` lets the body take the height the window gains.
    QGridLayout *buildHeaderAndBody(TSSHeaderPanel *&header, int bodyStretch);
    // Below the body: its buttons on the right (the first is the default, the last the cancel
    // button), then the footer panel.
    void buildButtonRow(const QList<QPushButton *> &buttons);
    // The dialog's outer column (header, body, buttons, footer).
    QVBoxLayout *frameLayout() const { return m_frame; }

private:
    QVBoxLayout *m_frame = nullptr;
};
