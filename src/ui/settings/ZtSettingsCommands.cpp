/*
 * Binds the two settings menu items of the main form to their dialogs' Launch functions, ignoring
 * whether the dialog saved.
 */
#include "ui/settings/ZtSettingsCommands.h"

#include "ui/app/TFrmMainForm.h"
#include "ui/settings/TFrmSystemPropertiesEditDialog.h"
#include "ui/settings/TFrmUserPreferencesEditDialog.h"

void ZtRegisterSettingsCommands(TFrmMainForm *main)
{
    main->setMenuCommand(QStringLiteral("ItmUserPrefs"), [] { TFrmUserPreferencesEditDialog::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmSysProperties"),
                         [] { TFrmSystemPropertiesEditDialog::Launch(); });
}
