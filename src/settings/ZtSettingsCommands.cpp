/*
 * Binds the user preferences and system properties menu items to their dialogs through the main
 * form's command map.
 */
#include "settings/ZtSettingsCommands.h"

#include "core/TFrmMainForm.h"
#include "settings/TFrmSystemPropertiesEditDialog.h"
#include "settings/TFrmUserPreferencesEditDialog.h"

void ZtRegisterSettingsCommands(TFrmMainForm *main)
{
    main->setMenuCommand(QStringLiteral("ItmUserPrefs"), [] { TFrmUserPreferencesEditDialog::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmSysProperties"), [] { TFrmSystemPropertiesEditDialog::Launch(); });
}
