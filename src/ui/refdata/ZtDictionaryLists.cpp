#include "ui/refdata/ZtDictionaryLists.h"

#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtCode.h"

namespace {
QString calc(TZtCode table, const QString &code)
{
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

QString ZtDictionaryListView(const QString &table, int dataTableNo, const QStringList &codeFields)
{
    const QString view = table + QStringLiteral("List");
    QString columns;
    for (const QString &field : codeFields)
        columns += QStringLiteral(", %1 AS CALC_%1").arg(field);
    // Without a connection the list's own opening reports the failure.
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm || !dm->ADOConnMain->connected())
        return view;
    TZtQuery q(dm->ADOConnMain, QStringLiteral("QryListView"), nullptr,
               QStringLiteral("CREATE TEMP VIEW IF NOT EXISTS %1 AS SELECT *%2 FROM main.%3")
                   .arg(view, columns, table));
    ZtDataQuery(dmExecSql, ZtDataTableName(dataTableNo), q, rmDialogFalse);
    ZtDataClose(q);
    return view;
}

TZtGridColumn ZtCalcColumn(const QString &codeField, QString (*text)(const QString &))
{
    TZtGridColumn column(QStringLiteral("CALC_") + codeField);
    column.display = [text](const QVariant &code) {
        return code.isNull() ? QString() : text(code.toString());
    };
    return column;
}
