#pragma once

#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TFrmAEditBase.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

// Ends a program a test started: every window closes without asking about changes, then the
// main window (which stores the settings) is closed and freed.
inline void closeProgram(std::unique_ptr<TFrmMainForm> &main)
{
    if (!main)
        return;
    for (QMdiSubWindow *w : main->mdiArea()->subWindowList()) {
        if (auto *e = qobject_cast<TFrmAEditBase *>(w->widget()))
            e->Saved = true;
        w->close();
    }
    main->close();
    main.reset();
}
