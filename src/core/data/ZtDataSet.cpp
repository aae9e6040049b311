#include "core/data/ZtDataSet.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtConnection.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace {

bool isNumeric(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

// Index order: nulls first, then numbers, then texts compared in Unicode upper case.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool an = a.isNull(), bn = b.isNull();
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const bool anum = isNumeric(a), bnum = isNumeric(b);
    if (anum && bnum) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (anum != bnum)
        return anum ? -1 : 1;
    return QString::compare(a.toString().toUpper(), b.toString().toUpper());
}

QString quoted(const QString &identifier)
{
    QString s = identifier;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

} // namespace

// ---------------------------------------------------------------------------------------------
TZtDataSet::TZtDataSet(TZtConnection *connection, const QString &name, QObject *owner)
    : QObject(owner), m_connection(connection)
{
    setObjectName(name);
}

QString TZtDataSet::ownerName() const
{
    return parent() ? parent()->objectName() : QString();
}

void TZtDataSet::fail(const QString &message) const
{
    throw EZtError(message);
}

void TZtDataSet::requireActive() const
{
    if (m_state == dsInactive)
        fail(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void TZtDataSet::open()
{
    if (active())
        return;
    if (!m_connection || !m_connection->connected())
        fail(QStringLiteral("%1: Database not connected").arg(objectName()));
    QSqlQuery scratch(m_connection->database());
    scratch.setForwardOnly(true);
    QSqlQuery &q = runSelect(scratch);
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        m_fieldIndex.insert(rec.fieldName(i).toUpper(), i);
    }
    m_rows.clear();
    while (q.next()) {
        Row row(m_fields.size());
        for (int i = 0; i < int(m_fields.size()); ++i)
            row[i] = q.value(i);
        m_rows.push_back(std::move(row));
    }
    const QSqlError err = q.lastError();
    q.finish();
    if (err.isValid())
        fail(err.text());
    m_state = dsBrowse;
    afterLoad();
    first();
}

void TZtDataSet::close()
{
    m_rows.clear();
    m_buffer.clear();
    m_modified.clear();
    m_current = -1;
    m_eof = m_bof = true;
    m_state = dsInactive;
}

void TZtDataSet::setCurrent(int row)
{
    m_current = m_rows.empty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
}

void TZtDataSet::first()
{
    setCurrent(0);
    m_bof = true;
    m_eof = m_rows.empty();
}

void TZtDataSet::next()
{
    if (m_current + 1 >= int(m_rows.size())) {
        m_eof = true;
        return;
    }
    setCurrent(m_current + 1);
    m_bof = false;
}

void TZtDataSet::prior()
{
    if (m_current <= 0) {
        m_bof = true;
        return;
    }
    setCurrent(m_current - 1);
    m_eof = false;
}

void TZtDataSet::last()
{
    setCurrent(int(m_rows.size()) - 1);
    m_eof = true;
    m_bof = m_rows.empty();
}

int TZtDataSet::fieldPos(const QString &field) const
{
    const auto it = m_fieldIndex.constFind(field.toUpper());
    if (it == m_fieldIndex.constEnd())
        fail(QStringLiteral("%1: Field '%2' not found").arg(objectName(), field));
    return *it;
}

QVariant TZtDataSet::value(const QString &field) const
{
    requireActive();
    const int pos = fieldPos(field);
    if (m_state == dsEdit || m_state == dsInsert)
        return m_buffer[pos];
    if (m_current < 0)
        return QVariant();
    return m_rows[m_current][pos];
}

void TZtDataSet::setValue(const QString &field, const QVariant &value)
{
    requireActive();
    if (m_state != dsEdit && m_state != dsInsert)
        fail(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const int pos = fieldPos(field);
    m_buffer[pos] = value;
    m_modified[pos] = true;
}

bool TZtDataSet::locate(const QString &field, const QVariant &value)
{
    requireActive();
    const int pos = fieldPos(field);
    for (int i = 0; i < int(m_rows.size()); ++i) {
        if (compareValues(m_rows[i][pos], value) == 0) {
            setCurrent(i);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

void TZtDataSet::edit()
{
    fail(QStringLiteral("%1: Cannot modify a read-only dataset").arg(objectName()));
}
void TZtDataSet::append()
{
    edit();
}
void TZtDataSet::insert()
{
    edit();
}
void TZtDataSet::post()
{
    edit();
}
void TZtDataSet::cancel()
{
    if (m_state == dsEdit || m_state == dsInsert)
        m_state = dsBrowse;
    m_buffer.clear();
    m_modified.clear();
}
void TZtDataSet::deleteRecord()
{
    edit();
}

// ---------------------------------------------------------------------------------------------
TZtTable::TZtTable(TZtConnection *connection, const QString &name, QObject *owner, const QString &tableName,
                   const QString &indexName, const QStringList &fields)
    : TZtDataSet(connection, name, owner), m_tableName(tableName), m_indexName(indexName),
      m_requestedFields(fields)
{}

void TZtTable::setIndexName(const QString &indexName)
{
    m_indexName = indexName;
    if (active()) {
        resolveLayout();
        afterLoad();
    }
}

void TZtTable::resolveLayout()
{
    QSqlDatabase db = m_connection->database();
    QSqlQuery q(db);
    m_keyField.clear();
    m_autoKey = false;
    m_sizes.clear();
    q.prepare(QStringLiteral("SELECT name, pk, type FROM pragma_table_info(?)"));
    q.addBindValue(m_tableName);
    if (!q.exec())
        fail(q.lastError().text());
    bool any = false;
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    while (q.next()) {
        any = true;
        if (q.value(1).toInt() == 1)
            m_keyField = q.value(0).toString();
        const QRegularExpressionMatch m = sized.match(q.value(2).toString());
        if (m.hasMatch())
            m_sizes.insert(q.value(0).toString().toUpper(), m.captured(1).toInt());
    }
    if (!any)
        fail(QStringLiteral("no such table: %1").arg(m_tableName));
    if (m_keyField.isEmpty())
        fail(QStringLiteral("%1 has no primary key").arg(m_tableName));
    q.finish();
    q.prepare(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"));
    q.addBindValue(m_tableName);
    if (q.exec() && q.next())
        m_autoKey = q.value(0).toString().contains(QLatin1String("AUTOINCREMENT"), Qt::CaseInsensitive);
    q.finish();

    m_indexFields.clear();
    if (m_indexName.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0) {
        m_indexFields << m_keyField;
    } else {
        // Named indexes are stored as <Table>_<IndexName>.
        q.prepare(QStringLiteral("SELECT name FROM pragma_index_info(?) ORDER BY seqno"));
        q.addBindValue(m_tableName + QLatin1Char('_') + m_indexName);
        if (!q.exec())
            fail(q.lastError().text());
        while (q.next())
            m_indexFields << q.value(0).toString();
        if (m_indexFields.isEmpty())
            fail(QStringLiteral("Index '%1' not found on table %2").arg(m_indexName, m_tableName));
    }
}

QSqlQuery &TZtTable::runSelect(QSqlQuery &scratch)
{
    resolveLayout();
    QStringList columns;
    if (m_requestedFields.isEmpty()) {
        columns << QStringLiteral("*");
    } else {
        QStringList wanted = m_requestedFields;
        // Row changes need the key even when the caller did not ask for it.
        if (!wanted.contains(m_keyField, Qt::CaseInsensitive))
            wanted << m_keyField;
        for (const QString &f : wanted)
            columns << quoted(f);
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2").arg(columns.join(QStringLiteral(", ")), quoted(m_tableName));
    if (!scratch.exec(sql))
        fail(scratch.lastError().text());
    return scratch;
}

void TZtTable::afterLoad()
{
    m_indexPos.clear();
    for (const QString &f : std::as_const(m_indexFields))
        m_indexPos.push_back(fieldPos(f));
    std::stable_sort(m_rows.begin(), m_rows.end(),
                     [this](const Row &a, const Row &b) { return compareRows(a, b) < 0; });
}

int TZtTable::compareRows(const Row &a, const Row &b) const
{
    for (int pos : m_indexPos) {
        const int c = compareValues(a[pos], b[pos]);
        if (c != 0)
            return c;
    }
    return 0;
}

int TZtTable::compareToKey(const Row &row, const QVariantList &values) const
{
    for (int i = 0; i < int(values.size()) && i < int(m_indexPos.size()); ++i) {
        const int c = compareValues(row[m_indexPos[i]], values[i]);
        if (c != 0)
            return c;
    }
    return 0;
}

bool TZtTable::seek(const QVariantList &values)
{
    requireActive();
    if (values.isEmpty() || values.size() > int(m_indexPos.size()))
        fail(QStringLiteral("%1: Seek needs 1 to %2 values").arg(objectName()).arg(m_indexPos.size()));
    const auto it =
        std::lower_bound(m_rows.begin(), m_rows.end(), values,
                         [this](const Row &row, const QVariantList &v) { return compareToKey(row, v) < 0; });
    if (it == m_rows.end() || compareToKey(*it, values) != 0)
        return false;
    setCurrent(int(it - m_rows.begin()));
    m_eof = m_bof = false;
    return true;
}

QSqlQuery TZtTable::execBound(const QString &sql, const QVariantList &values) const
{
    QSqlQuery q(m_connection->database());
    if (!q.prepare(sql))
        fail(q.lastError().text());
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec())
        fail(q.lastError().text());
    return q;
}

void TZtTable::edit()
{
    requireActive();
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (m_current < 0)
        fail(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    // A no-op write takes the row's write lock now, so another user's lock shows here; inside
    // the caller's transaction the lock is held until commit.
    const QVariant key = m_rows[m_current][fieldPos(m_keyField)];
    QSqlQuery q = execBound(
        QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?").arg(quoted(m_tableName), quoted(m_keyField)),
        {key});
    if (q.numRowsAffected() == 0)
        fail(QStringLiteral("Record was deleted by another user"));
    m_buffer = m_rows[m_current];
    m_modified.assign(m_fields.size(), false);
    m_state = dsEdit;
}

void TZtTable::append()
{
    insert();
}

void TZtTable::insert()
{
    requireActive();
    if (m_state == dsEdit || m_state == dsInsert)
        fail(QStringLiteral("%1: Dataset already in edit or insert mode").arg(objectName()));
    m_buffer.assign(m_fields.size(), QVariant());
    m_modified.assign(m_fields.size(), false);
    m_state = dsInsert;
}

void TZtTable::post()
{
    requireActive();
    if (m_state != dsEdit && m_state != dsInsert)
        fail(QStringLiteral("%1: Dataset not in edit or insert mode").arg(objectName()));
    const int keyPos = fieldPos(m_keyField);
    QStringList names;
    QVariantList values;
    for (int i = 0; i < int(m_fields.size()); ++i) {
        if (m_modified[i]) {
            names << quoted(m_fields[i]);
            values << m_buffer[i];
        }
    }
    if (m_state == dsInsert) {
        if (!m_modified[keyPos] && !m_autoKey)
            fail(QStringLiteral("%1: Field '%2' must have a value").arg(m_tableName, m_keyField));
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_tableName))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoted(m_tableName), names.join(QStringLiteral(", ")),
                           QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QSqlQuery q = execBound(sql, values);
        if (!m_modified[keyPos])
            m_buffer[keyPos] = q.lastInsertId().toLongLong();
        m_state = dsBrowse;
        setCurrent(insertSorted(std::move(m_buffer)));
    } else {
        if (!names.isEmpty()) {
            const QVariant oldKey = m_rows[m_current][keyPos];
            QStringList sets;
            for (const QString &n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            values << oldKey;
            QSqlQuery q =
                execBound(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                              .arg(quoted(m_tableName), sets.join(QStringLiteral(", ")), quoted(m_keyField)),
                          values);
            if (q.numRowsAffected() == 0)
                fail(QStringLiteral("Record was deleted by another user"));
        }
        Row row = std::move(m_buffer);
        m_rows.erase(m_rows.begin() + m_current);
        m_state = dsBrowse;
        setCurrent(insertSorted(std::move(row)));
    }
    m_buffer.clear();
    m_modified.clear();
    m_eof = m_bof = false;
}

int TZtTable::insertSorted(Row row)
{
    const auto it = std::upper_bound(m_rows.begin(), m_rows.end(), row,
                                     [this](const Row &a, const Row &b) { return compareRows(a, b) < 0; });
    const int pos = int(it - m_rows.begin());
    m_rows.insert(it, std::move(row));
    return pos;
}

void TZtTable::cancel()
{
    TZtDataSet::cancel();
}

void TZtTable::deleteRecord()
{
    requireActive();
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    if (m_current < 0)
        fail(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    const QVariant key = m_rows[m_current][fieldPos(m_keyField)];
    execBound(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted(m_tableName), quoted(m_keyField)),
              {key});
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified.clear();
    m_rows.erase(m_rows.begin() + m_current);
    setCurrent(m_current);
    m_eof = m_rows.empty() || m_current >= int(m_rows.size());
}

// ---------------------------------------------------------------------------------------------
namespace {
QSet<QString> parameterNames(const QString &sql)
{
    static const QRegularExpression named(QStringLiteral(":([A-Za-z_][A-Za-z0-9_]*)"));
    QSet<QString> names;
    for (auto m = named.globalMatch(sql); m.hasNext();)
        names.insert(m.next().captured(1));
    return names;
}
} // namespace

TZtQuery::TZtQuery(TZtConnection *connection, const QString &name, QObject *owner, const QString &sql)
    : TZtDataSet(connection, name, owner), m_sql(sql), m_sqlParams(parameterNames(sql))
{}

void TZtQuery::setSql(const QString &sql)
{
    close();
    unprepare();
    m_sql = sql;
    m_sqlParams = parameterNames(sql);
}

void TZtQuery::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void TZtQuery::prepare()
{
    if (m_prepared)
        return;
    if (!m_connection || !m_connection->connected())
        fail(QStringLiteral("%1: Database not connected").arg(objectName()));
    auto q = std::make_unique<QSqlQuery>(m_connection->database());
    q->setForwardOnly(true);
    if (!q->prepare(m_sql))
        fail(q->lastError().text());
    m_prepared = std::move(q);
}

void TZtQuery::unprepare()
{
    m_prepared.reset();
}

void TZtQuery::bindAll(QSqlQuery &query) const
{
    // Only the parameters the statement names: a stray value would break the count.
    for (auto it = m_params.constBegin(); it != m_params.constEnd(); ++it)
        if (m_sqlParams.contains(it.key()))
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
}

QSqlQuery &TZtQuery::runSelect(QSqlQuery &scratch)
{
    QSqlQuery &q = m_prepared ? *m_prepared : scratch;
    if (!m_prepared && !q.prepare(m_sql))
        fail(q.lastError().text());
    bindAll(q);
    if (!q.exec())
        fail(q.lastError().text());
    return q;
}

int TZtQuery::execSql()
{
    prepare();
    bindAll(*m_prepared);
    if (!m_prepared->exec())
        fail(m_prepared->lastError().text());
    const int affected = m_prepared->numRowsAffected();
    m_prepared->finish();
    return affected;
}

void TZtQuery::close()
{
    if (m_prepared)
        m_prepared->finish();
    TZtDataSet::close();
}
