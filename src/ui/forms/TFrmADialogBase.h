#pragma once

#include "ui/forms/TFrmAABase.h"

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
};
