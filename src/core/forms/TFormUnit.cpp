/*
 * Maps window identities to their names through a table indexed by enum value, and access modes to
 * localized action texts. The entries of kNames must stay in the same order as the TFormUnit
 * enumerators, because a name's position in the table is its enum value.
 */
#include "core/forms/TFormUnit.h"

#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"

namespace {
const char *const kNames[TFormUnitCount] = {
    "Unknown",
    "MainForm",
    "CalcIFPResultViewForm",
    "CalcIFPTreeViewForm",
    "FleXlsReportDialog",
    "HelpAboutViewDialog",
    "LakeDataSourceEditForm",
    "LakeDataSourceGridForm",
    "LakeCountryEditForm",
    "LakeCountryGridForm",
    "LakeGeoSubstrateEditForm",
    "LakeGeoSubstrateGridForm",
    "LakeMasterLakeEditForm",
    "LakeMasterLakeDocsEditForm",
    "LakeMasterShoreEditForm",
    "LakeMasterSurveyEditForm",
    "LakeMasterSurveyPicsEditForm",
    "LakeMasterDataBrowseForm",
    "LakeMasterDataGridForm",
    "LakeOriginEditForm",
    "LakeOriginGridForm",
    "LakeProvinceEditForm",
    "LakeProvinceGridForm",
    "LakeRegionEditForm",
    "LakeRegionGridForm",
    "LakeTermedCircEditForm",
    "LakeTermedCircGridForm",
    "LakeTipologyEditForm",
    "LakeTipologyGridForm",
    "LakeTrophicClassEditForm",
    "LakeTrophicClassGridForm",
    "LakeLocationEditForm",
    "LakeLocationGridForm",
    "SetupDataGroupEditForm",
    "SetupDataGroupGridForm",
    "SetupDataIndicatorEditForm",
    "SetupDataIndicatorGridForm",
    "StandardDbErrorDialog",
    "StandardEventsViewDialog",
    "StandardMessageDialog",
    "StandardProcessDialog",
    "StandardSqlViewDialog",
    "SystemGridFilterEditDialog",
    "SystemGridLayoutEditDialog",
    "SystemPropertiesEditDialog",
    "UserPrefsEditDialog",
    "GisExportDialog",
};
} // namespace

QString ZtFormUnitName(TFormUnit unit)
{
    const int i = int(unit);
    // Values outside the enumeration, such as a cast integer, give an empty name instead of
    // reading past the table.
    return (i >= 0 && i < TFormUnitCount) ? QString::fromLatin1(kNames[i]) : QString();
}

QString ZtFormActionToText(int accessMode)
{
    // Texts exist from faView through faCalc alone; faList, faCancelled, faFailed and faDialog
    // throw.
    if (accessMode < faView || accessMode > faCalc)
        throw EZtError(QStringLiteral("Unsupported Value Passed To ZtFormActionToText"));
    // "0000" View ... "0006" Calc, in mode order.
    return ZtLocalizeControl(QStringLiteral("000%1").arg(accessMode - faView));
}
