#pragma once

class TFrmMainForm;

// Setup > User Preferences and System Properties.
void ZtRegisterSettingsCommands(TFrmMainForm *main);
