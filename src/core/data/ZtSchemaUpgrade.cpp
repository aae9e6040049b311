#include "core/data/ZtSchemaUpgrade.h"

#include "core/data/ZtConnection.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

namespace {
struct TZtAddedColumn
{
    const char *Table;
    const char *Column;
    const char *Definition; // the column's text in the schema, name included
};

// Fixed texts only: no value ever comes from outside.
const TZtAddedColumn kAddedColumns[] = {
    {"System", "MapTileSource", "MapTileSource VARCHAR(255) CHECK (length(MapTileSource) <= 255)"},
    {"System", "MapLinkTemplate", "MapLinkTemplate VARCHAR(255) CHECK (length(MapLinkTemplate) <= 255)"},
};

// Indexes added since the first schema: a database made before gets them at the next session.
const char *const kAddedIndexes[] = {
    "CREATE INDEX IF NOT EXISTS Survey_LakeIDShoreIDArbu ON Survey (LakeID, ShoreID, Arbu, SurveyID)",
    "CREATE INDEX IF NOT EXISTS Survey_LakeIDShoreIDSurveyDate ON Survey (LakeID, ShoreID, SurveyDate, "
    "SurveyID)",
};

QSet<QString> columnsOf(const QSqlDatabase &db, const QString &table)
{
    QSet<QString> columns;
    QSqlQuery q(db);
    if (q.exec(QStringLiteral("PRAGMA table_info(") + table + QLatin1Char(')')))
        while (q.next())
            columns.insert(q.value(1).toString().toUpper());
    return columns;
}
} // namespace

bool ZtUpgradeSchema(TZtConnection &connection)
{
    const QSqlDatabase db = connection.database();
    bool ok = true;
    for (const TZtAddedColumn &c : kAddedColumns) {
        const QString table = QLatin1String(c.Table);
        const QSet<QString> columns = columnsOf(db, table);
        // A missing table is not ours to create here.
        if (columns.isEmpty() || columns.contains(QString::fromLatin1(c.Column).toUpper()))
            continue;
        QSqlQuery q(db);
        ok = q.exec(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") +
                    QLatin1String(c.Definition)) &&
             ok;
    }
    for (const char *statement : kAddedIndexes) {
        QSqlQuery q(db);
        ok = q.exec(QLatin1String(statement)) && ok;
    }
    return ok;
}
