#pragma once

#include "ui/forms/TFrmAABase.h"

// Records what a window reported to its opener through the callback.
struct OpenerRecorder
{
    int calls = 0;
    TFormUnit unit = fuUnknown;
    int mode = 0;
    int recordId = 0;
    int value = 0;

    TZtOpenerCallback function()
    {
        return [this](TFormUnit u, int m, int id, int v) {
            ++calls;
            unit = u;
            mode = m;
            recordId = id;
            value = v;
        };
    }
};
