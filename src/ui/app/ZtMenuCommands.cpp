/*
 * Fills the main window's command table, keyed by menu item name: one entry per lookup member
 * opening its grid, plus the four fixed windows, each opened through its own Launch.
 */
#include "ui/app/ZtMenuCommands.h"

#include "ui/app/TFrmMainForm.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/lakedata/TFrmLakeMasterDataGridForm.h"
#include "ui/refdata/TFrmSetupDataGroupGridForm.h"
#include "ui/refdata/TFrmSetupDataIndicatorGridForm.h"
#include "ui/refdata/ZtLookupMembers.h"

void ZtRegisterMenuCommands(TFrmMainForm *main)
{
    // The member pointer is captured by value; each launchGrid call gets a default-constructed
    // argument.
    for (const TZtLookupMember *m : ZtLookupMembers())
        main->setMenuCommand(QLatin1String(m->menuItem), [m] { m->launchGrid({}); });
    main->setMenuCommand(QStringLiteral("ItmLakeData"), [] { TFrmLakeMasterDataGridForm::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmLakeBrowser"), [] { TFrmLakeMasterBrowserForm::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmDataGroups"), [] { TFrmSetupDataGroupGridForm::Launch(); });
    main->setMenuCommand(QStringLiteral("ItmDataIndicators"),
                         [] { TFrmSetupDataIndicatorGridForm::Launch(); });
}
