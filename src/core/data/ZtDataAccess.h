#pragma once

#include "core/data/EZtDataError.h"

#include <QString>

class TZtConnection;
class TZtDataSet;

// What a data-access call does; each prepares its own error text.
enum TZtDataMode
{
    dmConnectNew = 0,   // rebuild the connection string, connect
    dmConnect = 1,      // connect with the current connection string
    dmConnectAgain = 2, // the same as dmConnect
    dmDisconnect = 3,
    dmOpen = 4,
    dmOpenNotEmpty = 5, // an empty result is an error
    dmPrepare = 6,
    dmExecSql = 7,
    dmExecSqlRequired = 8, // no affected row is an error
    dmEdit = 9,
    dmAppend = 10,
    dmInsert = 11,
    dmPost = 12,
    dmDelete = 13
};

// How a failure is reported.
enum TZtReportMode
{
    rmDialogRaise = 0, // error dialog; Cancel raises EZtDataError
    rmRaise = 1,       // raise without a dialog
    rmDialogFalse = 2, // error dialog; Cancel returns false
    rmFalse = 3        // return false without a dialog
};

// Table numbers of the data-access calls; their names appear in error texts.
enum TZtDataTableNo
{
    dtDataGroup,
    dtDataIndicator,
    dtLakeDataSource,
    dtLakeDocument,
    dtLakeMaster,
    dtLakeCountry,
    dtLakeProvince,
    dtLakeRegion,
    dtLakeOrigin,
    dtLakeTipology,
    dtLakeLocation,
    dtLakeGeoSubstrate,
    dtLakeTermedCirc,
    dtLakeTrophicClass,
    dtSurveyPhotograph,
    dtShorezoneMaster,
    dtSurveyMaster,
    dtSystemProperties,
    dtUsers,
    dtUserFilters,
    dtUserLayouts,
    dtUnknown
};

QString ZtDataTableName(int tableNo);

// Runs one data mode on a table or statement. Report modes 0 and 1 return true or raise
// EZtDataError; 2 and above return false instead. Modes 7 and 8 are refused.
bool ZtDataTable(int dataMode, int tableNo, TZtDataSet &dataSet, int reportMode);
// The same with the caller's text as table name (or, for modes 7 and 8, as error text).
bool ZtDataQuery(int dataMode, const QString &text, TZtDataSet &dataSet, int reportMode);
// Connection modes 0 to 3.
bool ZtDataQuery(int dataMode, const QString &text, TZtConnection &connection, int reportMode);
// Closes (and for a statement unprepares) a data set; a failure is shown, never raised.
void ZtDataClose(TZtDataSet &dataSet);
// Key of the last row inserted on the main data module's connection.
int ZtDataLastIdentity();
