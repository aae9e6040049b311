#include "core/data/ZtSqlEngine.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtSqlFunctions.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
void execOrThrow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql))
        throw EZtError(q.lastError().text());
}

QSqlQuery boundQuery(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EZtError(q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        throw EZtError(q.lastError().text());
    return q;
}
} // namespace

QString ZtEngineDriver()
{
    return QStringLiteral("QSQLITE");
}

QString ZtEngineConnectOptions(int busyTimeoutMs)
{
    return QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeoutMs);
}

void ZtEngineSetUpConnection(QSqlDatabase &db)
{
    // Reading the catalogue proves the file is a database at all.
    execOrThrow(db, QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    execOrThrow(db, QStringLiteral("PRAGMA journal_mode=WAL"));
    execOrThrow(db, QStringLiteral("PRAGMA synchronous=FULL"));
    ZtRegisterSqlFunctions(db);
}

qint64 ZtEngineLastIdentity(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT last_insert_rowid()")) || !q.next())
        throw EZtError(q.lastError().text());
    return q.value(0).toLongLong();
}

QList<TZtColumnInfo> ZtEngineTableColumns(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = boundQuery(
        db, QStringLiteral("SELECT name, type, pk, \"notnull\" FROM pragma_table_info(?)"), {table});
    QList<TZtColumnInfo> columns;
    while (q.next())
        columns.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt() == 1,
                        q.value(3).toInt() != 0 || q.value(2).toInt() == 1});
    return columns;
}

QStringList ZtEngineIndexFields(const QSqlDatabase &db, const QString &table, const QString &index)
{
    // Named indexes are stored as <Table>_<IndexName>.
    QSqlQuery q = boundQuery(db, QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"),
                             {table + QLatin1Char('_') + index});
    QStringList fields;
    while (q.next())
        fields << q.value(0).toString();
    return fields;
}

bool ZtEngineHasAutoKey(const QSqlDatabase &db, const QString &table)
{
    QSqlQuery q = boundQuery(
        db, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
        {table});
    return q.next() && q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
}

bool ZtEngineIsTextType(const QString &declaredType)
{
    // The engine's own rule for text affinity.
    const QString t = declaredType.toUpper();
    return t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) ||
           t.contains(QLatin1String("TEXT"));
}

QString ZtSqlQuoted(const QString &identifier)
{
    QString s = identifier;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString ZtSqlIsParam(const QString &expression)
{
    return expression + QStringLiteral(" IS ?");
}

QString ZtSqlUpperText(const QString &expression)
{
    return expression + QStringLiteral(" COLLATE ZtUpper");
}
