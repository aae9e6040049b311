/*
 * Creates and shows the main window; the caller owns it through the returned pointer.
 */
#include "ui/app/ZtStartup.h"

#include "ui/app/TFrmMainForm.h"

std::unique_ptr<TFrmMainForm> ZtStartProgram(const QString &programFolder)
{
    auto main = std::make_unique<TFrmMainForm>(programFolder);
    main->show();
    return main;
}
