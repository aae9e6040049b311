#include "core/ZtMenuCommands.h"

#include "core/TFrmMainForm.h"
#include "refdata/TFrmLakeCountryGridForm.h"

void ZtRegisterMenuCommands(TFrmMainForm *main)
{
    main->setMenuCommand(QStringLiteral("ItmLakeIdenCountry"), [] { TFrmLakeCountryGridForm::Launch(); });
}
