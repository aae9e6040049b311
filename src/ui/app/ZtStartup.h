#pragma once

#include <QString>
#include <memory>

class TFrmMainForm;

// Starts the whole program in this process on a program folder: creates and shows the main
// window, whose first show opens the session (from the folder's Data/LakeData.db) and shows the
// About dialog. Tests use it with a temporary folder and TFrmADialogBase::setModalHook to answer
// the dialogs; the program itself passes its own folder.
std::unique_ptr<TFrmMainForm> ZtStartProgram(const QString &programFolder);
