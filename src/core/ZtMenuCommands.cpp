/*
 * Binds menu item names on the main form to actions that open grid forms: one action per lookup
 * member, plus the data group and indicator grids.
 */
#include "core/ZtMenuCommands.h"

#include "core/TFrmMainForm.h"
#include "refdata/TFrmSetupDataGroupGridForm.h"
#include "refdata/TFrmSetupDataIndicatorGridForm.h"
#include "refdata/ZtLookupMembers.h"

void ZtRegisterMenuCommands(TFrmMainForm *main)
{
    for (const TZtLookupMember *m : ZtLookupMembers())
        main->setMenuCommand(QLatin1String(m->menuItem), [m] { m->launchGrid({}); });
    main->setMenuCommand(QStringLiteral("ItmDataGroups"), [] { TFrmSetupDataGroupGridForm::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmDataIndicators"),
                         [] { TFrmSetupDataIndicatorGridForm::Launch(); });
}
