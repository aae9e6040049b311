#pragma once

#include <QString>

// Window identities; the name without "fu" keys a window's settings and its saved grid layouts
// and filters.
enum TFormUnit
{
    fuUnknown,
    fuMainForm,
    fuCalcIFPResultViewForm,
    fuCalcIFPTreeViewForm,
    fuFleXlsReportDialog,
    fuHelpAboutViewDialog,
    fuLakeDataSourceEditForm,
    fuLakeDataSourceGridForm,
    fuLakeCountryEditForm,
    fuLakeCountryGridForm,
    fuLakeGeoSubstrateEditForm,
    fuLakeGeoSubstrateGridForm,
    fuLakeMasterLakeEditForm,
    fuLakeMasterLakeDocsEditForm,
    fuLakeMasterShoreEditForm,
    fuLakeMasterSurveyEditForm,
    fuLakeMasterSurveyPicsEditForm,
    fuLakeMasterDataBrowseForm,
    fuLakeMasterDataGridForm,
    fuLakeOriginEditForm,
    fuLakeOriginGridForm,
    fuLakeProvinceEditForm,
    fuLakeProvinceGridForm,
    fuLakeRegionEditForm,
    fuLakeRegionGridForm,
    fuLakeTermedCircEditForm,
    fuLakeTermedCircGridForm,
    fuLakeTipologyEditForm,
    fuLakeTipologyGridForm,
    fuLakeTrophicClassEditForm,
    fuLakeTrophicClassGridForm,
    fuLakeLocationEditForm,
    fuLakeLocationGridForm,
    fuSetupDataGroupEditForm,
    fuSetupDataGroupGridForm,
    fuSetupDataIndicatorEditForm,
    fuSetupDataIndicatorGridForm,
    fuStandardDbErrorDialog,
    fuStandardEventsViewDialog,
    fuStandardMessageDialog,
    fuStandardProcessDialog,
    fuStandardSqlViewDialog,
    fuSystemGridFilterEditDialog,
    fuSystemGridLayoutEditDialog,
    fuSystemPropertiesEditDialog,
    fuUserPrefsEditDialog,
    fuGisExportDialog
};
constexpr int TFormUnitCount = fuGisExportDialog + 1;

// "LakeCountryGridForm" for fuLakeCountryGridForm.
QString ZtFormUnitName(TFormUnit unit);

// Access modes (form actions) passed by an opener and kept by the window.
enum TZtFormAction
{
    faList = 1,
    faView = 2,
    faNew = 3,
    faModify = 4,
    faDelete = 5,
    faReOrder = 6,
    faPrint = 7,
    faCalc = 8,
    faCancelled = 12,
    faFailed = 14,
    faDialog = 19
};

// The action's UI text ("View" ... "Calc"); other modes raise
// "Unsupported Value Passed To ZtFormActionToText".
QString ZtFormActionToText(int accessMode);
