/*
 * Builds and runs one SELECT DISTINCT statement that lists the values of one grid column among the
 * source rows that the other columns' filters let through, for that column's filter drop-down.
 * Blank values are folded into a flag, and one extra row read tells whether the list was cut
 * short.
 */
#include "core/forms/ZtGridDistinct.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtSqlEngine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

TZtGridDistinct ZtGridDistinctValues(const TZtGridSource &source, const QList<TZtGridColumn> &columns,
                                     const QString &column, const QList<TZtFilterCriterion> &criteria,
                                     int limit)
{
    auto find = [&](const QString &key) -> const TZtGridColumn * {
        for (const TZtGridColumn &c : columns)
            if (c.key == key)
                return &c;
        return nullptr;
    };
    const TZtGridColumn *target = find(column);
    // An unknown column gives an empty result: no values, no blanks and no more.
    if (!target)
        return {};
    // Binds are positional, so the source SQL's parameters go first because its text comes before
    // the WHERE clause. The limit goes last, for the final placeholder.
    QVariantList binds = source.binds;
    QStringList where;
    for (const TZtFilterCriterion &f : criteria) {
        const TZtGridColumn *c = find(f.column);
        // The column's own criterion is skipped, so its drop-down still offers the values that its
        // current filter hides.
        if (!c || f.column == column)
            continue;
        const QString sql = ZtGridCriterionSql(*c, f, binds);
        if (!sql.isEmpty())
            where << sql;
    }
    const QString from = source.sql.isEmpty() ? ZtSqlQuoted(source.table)
                                              : QStringLiteral("(%1) AS \"ZtSource\"").arg(source.sql);
    const QString field = ZtSqlQuoted(target->key);
    const QString order = target->textual ? QStringLiteral("%1 COLLATE ZtText").arg(field) : field;
    // The blanks come first in the order (nulls, then the empty text), so one statement reads them
    // together with the first values.
    const QString sql =
        QStringLiteral("SELECT DISTINCT %1 FROM %2%3 ORDER BY %4 LIMIT ?")
            .arg(field, from,
                 where.isEmpty() ? QString()
                                 : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")),
                 order);
    binds << limit + 3; // a null, an empty text and one value beyond the limit
    QSqlQuery q(QSqlDatabase::database(source.connectionName, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw EZtError(q.lastError().text());
    for (const QVariant &v : std::as_const(binds))
        q.addBindValue(v);
    if (!q.exec())
        throw EZtError(q.lastError().text());
    TZtGridDistinct out;
    while (q.next()) {
        const QVariant v = q.value(0);
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty())) {
            out.blanks = true;
            continue;
        }
        // With a limit of 100 the statement reads up to 103 rows. Once 100 values are held, a
        // further non-blank row only sets more and ends the loop.
        if (out.values.size() == limit) {
            out.more = true;
            break;
        }
        out.values << v;
    }
    return out;
}
