/*
 * Builds the rows of a dictionary list on the main connection. Code texts are written into a
 * temporary table, ZtCodeText. A temporary view adds a CALC_<field> column for each code field,
 * which looks up the code's text there. The ZtCalc functions format a code as "code - name", the
 * same text used in the temporary table. ZtCalcColumn names the matching grid column.
 */
#include "ui/refdata/ZtDictionaryLists.h"

#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtCode.h"

namespace {
QString calc(TZtCode table, const QString &code)
{
    // For example, table code "1" gives "1 - Lake".
    return code + QStringLiteral(" - ") + ZtCodeToDesc(table, code, 1);
}
} // namespace

QString ZtCalcDataTable(const QString &tableCode)
{
    return calc(ZtCode_DATA_TABLE, tableCode);
}

QString ZtCalcDataGroup(const QString &groupCode)
{
    return calc(ZtCode_DATA_GROUP_ALL, groupCode);
}

QString ZtCalcDataField(const QString &fieldCode)
{
    return calc(ZtCode_DATA_FIELD, fieldCode);
}

namespace {
// The code table whose texts a dictionary code field shows.
TZtCode codeTableOf(const QString &field)
{
    if (field == QLatin1String("DataTable"))
        return ZtCode_DATA_TABLE;
    if (field == QLatin1String("DataGroup"))
        return ZtCode_DATA_GROUP_ALL;
    // Any name other than DataTable or DataGroup is read as a field code.
    return ZtCode_DATA_FIELD;
}

bool execList(TZtQuery &q, int dataTableNo)
{
    // The query is closed whatever the outcome. Only the success flag is returned.
    const bool ok = ZtDataQuery(dmExecSql, ZtDataTableName(dataTableNo), q, rmDialogFalse);
    ZtDataClose(q);
    return ok;
}
} // namespace

QString ZtDictionaryListView(const QString &table, int dataTableNo, const QStringList &codeFields)
{
    // For example, table "DataIndicator" gives the view "DataIndicatorList".
    const QString view = table + QStringLiteral("List");
    // Without a connection the list's own opening reports the failure.
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm || !dm->ADOConnMain->connected())
        return view;
    // The texts of the codes, in the session language, sit in a table of the connection so that
    // the list filters, searches and sorts the texts it shows.
    TZtQuery make(dm->ADOConnMain, QStringLiteral("QryListTexts"), nullptr,
                  QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS ZtCodeText (CodeTable INTEGER NOT NULL, "
                                 "Code VARCHAR(10) NOT NULL, CodeText VARCHAR(120))"));
    if (!execList(make, dataTableNo))
        return view;
    QString columns;
    for (const QString &field : codeFields) {
        const TZtCode codeTable = codeTableOf(field);
        // A code table's texts are deleted and written again on each call, so they follow the
        // current session language.
        TZtQuery clear(dm->ADOConnMain, QStringLiteral("QryListTexts"), nullptr,
                       QStringLiteral("DELETE FROM ZtCodeText WHERE CodeTable = :ACodeTable"));
        clear.setParam(QStringLiteral("ACodeTable"), int(codeTable));
        execList(clear, dataTableNo);
        for (const TZtCodeRow &row : ZtCodeRows(codeTable)) {
            // A repeated code gives the same text (the last row's), so one row of it will do.
            const QString code = QString::fromUtf8(row.code);
            TZtQuery add(dm->ADOConnMain, QStringLiteral("QryListTexts"), nullptr,
                         QStringLiteral("INSERT INTO ZtCodeText (CodeTable, Code, CodeText) "
                                        "VALUES (:ACodeTable, :ACode, :AText)"));
            add.setParam(QStringLiteral("ACodeTable"), int(codeTable));
            add.setParam(QStringLiteral("ACode"), code);
            add.setParam(QStringLiteral("AText"), calc(codeTable, code));
            execList(add, dataTableNo);
        }
        // A NULL code stays NULL. A code with no stored text shows as the bare code. For example,
        // DataField "010101" gives CALC_DataField "010101 - LakeName".
        columns += QStringLiteral(", CASE WHEN %1 IS NULL THEN NULL ELSE COALESCE((SELECT t.CodeText FROM "
                                  "ZtCodeText t WHERE t.CodeTable = %2 AND t.Code = %1), %1) END "
                                  "AS CALC_%1")
                       .arg(field)
                       .arg(int(codeTable));
    }
    // The view is created only if it does not exist yet; on later calls only the text rows change.
    // "main." makes the view read the database table. Failures here are not checked, and the
    // view's name is returned either way.
    TZtQuery q(dm->ADOConnMain, QStringLiteral("QryListView"), nullptr,
               QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT *%2 FROM main.%3")
                   .arg(view, columns, table));
    execList(q, dataTableNo);
    return view;
}

TZtGridColumn ZtCalcColumn(const QString &codeField)
{
    // The prefix matches the CALC_ columns the list view adds.
    return TZtGridColumn(QStringLiteral("CALC_") + codeField);
}
