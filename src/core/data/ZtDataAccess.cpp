/*
 * Maps numbered data modes onto connection and data-set actions, and wraps each action in one loop
 * that shows an error dialog, retries, returns false or throws according to a report mode.
 * ZtDataTable and both ZtDataQuery overloads choose the name used in error texts and pass a lambda
 * to runDataMode. That lambda calls dataSetAction or connectionAction, which dispatch on the mode.
 * A row conflict with another user is never retried: on Retry the row is reloaded, and the call
 * then fails with EZtRowConflict or returns false.
 */
#include "core/data/ZtDataAccess.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"

#include <optional>

namespace {

// Indexed by TZtDataTableNo, so the order must match that enum; "Unknown" comes last and is the
// fallback for table numbers out of range.
const char *const kTableNames[] = {
    "Data Group",
    "Data Indicator",
    "Lake Data Source",
    "Lake Document",
    "Lake Master",
    "Lake Country",
    "Lake Province",
    "Lake Region",
    "Lake Origin",
    "Lake Tipology",
    "Lake Location",
    "Lake Geo Substrate",
    "Lake Termed Circ",
    "Lake Trophic Class",
    "Survey Photograph",
    "Shorezone Master",
    "Survey Master",
    "System Properties",
    "Users",
    "User Filters",
    "User Layouts",
    "Unknown",
};

// Builds the error text before the action runs; for example, dmPost on "Users" gives "Unable To
// Save Users Data". For the ExecSql modes the caller's text itself is the error. The default case
// gives an empty text, which runDataMode replaces.
QString preparedText(int mode, const QString &name, const QString &kind)
{
    switch (mode) {
    case dmConnectNew:
    case dmConnect:
    case dmConnectAgain:
        return QStringLiteral("Database Connection Failed");
    case dmDisconnect:
        return QStringLiteral("Database Disconnect Failed");
    case dmOpen:
    case dmOpenNotEmpty:
        return QStringLiteral("Unable To Open ") + name + kind;
    case dmPrepare:
        return QStringLiteral("Unable To Prepare ") + name + kind;
    case dmExecSql:
    case dmExecSqlRequired:
        return name;
    case dmEdit:
        return name + QStringLiteral(" Record Locked By Another User");
    case dmAppend:
        return QStringLiteral("Unable To Append New ") + name + QStringLiteral(" Record");
    case dmInsert:
        return QStringLiteral("Unable To Insert New ") + name + QStringLiteral(" Record");
    case dmPost:
        return QStringLiteral("Unable To Save ") + name + QStringLiteral(" Data");
    case dmDelete:
        return QStringLiteral("Unable To Delete ") + name + QStringLiteral(" Record");
    default:
        return QString();
    }
}

// Only TZtQuery has prepare and execSql, so a table passed with those modes throws EZtError, and
// runDataMode reports it like any other failure.
TZtQuery &statement(TZtDataSet &ds)
{
    auto *q = qobject_cast<TZtQuery *>(&ds);
    if (!q)
        throw EZtError(ds.objectName() + QStringLiteral(": not a statement"));
    return *q;
}

void connectionAction(int mode, TZtConnection &c)
{
    switch (mode) {
    // dmConnectNew disconnects first because connectDatabase returns early when already connected;
    // without this, the rebuilt string from ZtDatabaseFileName() would be ignored.
    case dmConnectNew:
        c.disconnectDatabase();
        c.buildConnectionString(ZtDatabaseFileName());
        c.connectDatabase();
        break;
    case dmConnect:
    case dmConnectAgain:
        c.connectDatabase();
        break;
    case dmDisconnect:
        c.disconnectDatabase();
        break;
    default:
        throw EZtError(QStringLiteral("Data mode %1 needs a data set").arg(mode));
    }
}

// Performs the action of one mode; `errorText` may be replaced by a more precise text.
void dataSetAction(int mode, TZtDataSet &ds, const QString &name, QString &errorText)
{
    switch (mode) {
    case dmConnectNew:
    case dmConnect:
    case dmConnectAgain:
    case dmDisconnect:
        if (!ds.connection())
            throw EZtError(ds.objectName() + QStringLiteral(": no connection"));
        connectionAction(mode, *ds.connection());
        break;
    case dmOpen:
        ds.open();
        break;
    case dmOpenNotEmpty:
        ds.open();
        // Emptiness is checked after a successful open, so an open failure keeps the
        // dmOpenNotEmpty text prepared earlier.
        if (ds.isEmpty()) {
            // Closed again so that Retry reads the table anew instead of finding it open and empty.
            ds.close();
            errorText = QStringLiteral("Unable To Find Row(s) In ") + name;
            throw EZtError(errorText);
        }
        break;
    case dmPrepare:
        statement(ds).prepare();
        break;
    case dmExecSql:
        statement(ds).execSql();
        break;
    case dmExecSqlRequired:
        // Zero affected rows throws with errorText, which for this mode is the caller's own text.
        if (statement(ds).execSql() == 0)
            throw EZtError(errorText);
        break;
    case dmEdit:
        ds.edit();
        break;
    case dmAppend:
        ds.append();
        break;
    case dmInsert:
        ds.insert();
        break;
    case dmPost:
        ds.post();
        break;
    case dmDelete:
        ds.deleteRecord();
        break;
    default:
        throw EZtError(QStringLiteral("Unknown data mode %1").arg(mode));
    }
}

// The localized text key depends on the kind: Q13A for a changed row, Q13B for a deleted one, with
// the table name as argument.
QString conflictText(EZtRowConflict::Kind kind, const QString &name)
{
    return ZtLocalizeControl(
        kind == EZtRowConflict::Changed ? QStringLiteral("Q13A") : QStringLiteral("Q13B"), name);
}

// The worker of every call: act, and on failure report, retry or raise by the report mode.
// A row another user changed or deleted is not tried again, as that would write over their
// work: Retry reads the row again into the data set and the call fails with EZtRowConflict, so
// that the caller shows the row as it is now.
template <typename Action>
bool runDataMode(int mode, const QString &name, const QString &kind, int reportMode, Action act,
                 TZtDataSet *dataSet = nullptr)
{
    for (;;) {
        // The text is rebuilt on each pass because dataSetAction may have replaced it on the
        // previous one.
        QString errorText = preparedText(mode, name, kind);
        QString failure;
        std::optional<EZtRowConflict::Kind> conflict;
        try {
            act(errorText);
            return true;
        } catch (const EZtRowConflict &e) {
            failure = e.message();
            conflict = e.kind();
            errorText = conflictText(e.kind(), name);
        } catch (const EZtError &e) {
            failure = e.message();
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
        }
        if (errorText.isEmpty())
            errorText = QStringLiteral("Unexpected Data Error");
        // Only the two dialog modes can retry, and only when ZtDbErrorDlg returns true; rmRaise
        // and rmFalse fail on the first error.
        const bool retry =
            (reportMode == rmDialogRaise || reportMode == rmDialogFalse) && ZtDbErrorDlg(errorText, failure);
        if (conflict) {
            // The reload happens only on Retry and only for a TZtTable; whether refreshRecord
            // succeeded travels in the exception.
            bool reloaded = false;
            if (retry)
                if (auto *table = qobject_cast<TZtTable *>(dataSet))
                    reloaded = table->refreshRecord();
            // Report modes 2 and 3 (and any higher value) return false instead of throwing.
            if (reportMode >= rmDialogFalse)
                return false;
            throw EZtRowConflict(errorText, *conflict, reloaded);
        }
        if (retry)
            continue;
        if (reportMode >= rmDialogFalse)
            return false;
        // The driver's message appears only in the dialog; the exception carries the prepared
        // text.
        throw EZtDataError(errorText);
    }
}

} // namespace

QString ZtDataTableName(int tableNo)
{
    // A number out of range maps to dtUnknown, so -1 or 99 both give "Unknown" instead of reading
    // past the table.
    if (tableNo < 0 || tableNo > dtUnknown)
        tableNo = dtUnknown;
    return QString::fromLatin1(kTableNames[tableNo]);
}

bool ZtDataTable(int dataMode, int tableNo, TZtDataSet &dataSet, int reportMode)
{
    // Refused before the loop, so the exception is raised whatever the report mode is.
    if (dataMode == dmExecSql || dataMode == dmExecSqlRequired)
        throw EZtDataError(QStringLiteral("ZtDataTable Not To Be Used With ExecSql DataModes!"));
    const QString name = ZtDataTableName(tableNo);
    return runDataMode(
        dataMode, name, dataSet.kindText(), reportMode,
        [&](QString &errorText) { dataSetAction(dataMode, dataSet, name, errorText); }, &dataSet);
}

bool ZtDataQuery(int dataMode, const QString &text, TZtDataSet &dataSet, int reportMode)
{
    return runDataMode(
        dataMode, text, dataSet.kindText(), reportMode,
        [&](QString &errorText) { dataSetAction(dataMode, dataSet, text, errorText); }, &dataSet);
}

bool ZtDataQuery(int dataMode, const QString &text, TZtConnection &connection, int reportMode)
{
    // With a connection there is no data set: non-connection modes throw from connectionAction and
    // go through the normal report path, and no conflict reload is possible.
    return runDataMode(dataMode, text, QStringLiteral(" Query"), reportMode,
                       [&](QString &) { connectionAction(dataMode, connection); });
}

void ZtDataClose(TZtDataSet &dataSet)
{
    // Closes first and then drops the prepared statement of a query; a std::exception shows a
    // dialog that names the data set and its owner instead of propagating.
    try {
        dataSet.close();
        if (auto *q = qobject_cast<TZtQuery *>(&dataSet))
            q->unprepare();
    } catch (const std::exception &) {
        ZtMessageDlg(mtError, {mbOK},
                     QStringLiteral("Exception in ZtDataClose, DataSet: ") + dataSet.objectName() +
                         QStringLiteral(" Owner: ") + dataSet.ownerName());
    }
}

int ZtDataLastIdentity()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    // Without a main data module there is no connection to ask, so this throws the generic data
    // error.
    if (!dm)
        throw EZtDataError(QStringLiteral("Unexpected Data Error"));
    return int(dm->ADOConnMain->lastIdentity());
}
