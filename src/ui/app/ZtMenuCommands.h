#pragma once

class TFrmMainForm;

// Connects the main menu's items to the windows that exist.
void ZtRegisterMenuCommands(TFrmMainForm *main);
