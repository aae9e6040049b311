/*
 * An in-memory row cache over a SQL result, with a cursor, plus two subclasses that share its
 * fields, field index and state. TZtDataSet::open reads the whole result of runSelect, builds a
 * case-insensitive field index and moves to the first row; the base class is read-only, as edit,
 * append, insert, post and deleteRecord all throw. TZtTable overrides runSelect and the cursor
 * moves so that it holds one page in index order and reads neighbouring pages through keyset
 * conditions built by branches; it writes rows with an optimistic check and raises EZtRowConflict
 * when another user changed or deleted the row. TZtQuery runs caller SQL with named parameters,
 * either once per open or from a statement kept prepared for execSql. open must succeed before the
 * cursor, value and write calls.
 */
#include "core/data/ZtDataSet.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtSqlEngine.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>
#include <iterator>

namespace {

bool isNumeric(const QVariant &v)
{
    // Bool counts as a number, so true and false compare as 1 and 0.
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
        // Numbers compare as doubles, so int 2 equals double 2.0.
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Any number sorts before any text, so 5 comes before "A". Texts compare in upper case, so
    // "abc" equals "ABC".
    if (anum != bnum)
        return anum ? -1 : 1;
    return QString::compare(a.toString().toUpper(), b.toString().toUpper());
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
    // Empty when the data set has no parent.
    return parent() ? parent()->objectName() : QString();
}

void TZtDataSet::fail(const QString &message) const
{
    throw EZtError(message);
}

void TZtDataSet::requireActive() const
{
    // Only the inactive state fails; browse, edit and insert all pass.
    if (m_state == dsInactive)
        fail(QStringLiteral("%1: Cannot perform this operation on a closed dataset").arg(objectName()));
}

void TZtDataSet::open()
{
    // Opening an open data set is a no-op that keeps the held rows; close it first to read again.
    if (active())
        return;
    if (!m_connection || !m_connection->connected())
        fail(QStringLiteral("%1: Database not connected").arg(objectName()));
    // runSelect may return this scratch query or a query of its own (a prepared TZtQuery
    // statement), so rows are read from q, not from scratch.
    QSqlQuery scratch(m_connection->database());
    scratch.setForwardOnly(true);
    QSqlQuery &q = runSelect(scratch);
    const QSqlRecord rec = q.record();
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < rec.count(); ++i) {
        m_fields << rec.fieldName(i);
        // Upper-cased keys make field lookup ignore case: fieldPos("name") finds "Name".
        m_fieldIndex.insert(rec.fieldName(i).toUpper(), i);
    }
    m_rows.clear();
    while (q.next()) {
        Row row(m_fields.size());
        for (int i = 0; i < int(m_fields.size()); ++i)
            row[i] = q.value(i);
        m_rows.push_back(std::move(row));
    }
    // A fetch error ends the while loop just like the last row, so it is checked here.
    const QSqlError err = q.lastError();
    q.finish();
    if (err.isValid())
        fail(err.text());
    m_state = dsBrowse;
    // afterLoad lets a subclass derive state from the loaded rows. positionFirst, not the virtual
    // first, places the cursor so that TZtTable does not read the page again.
    afterLoad();
    positionFirst();
}

void TZtDataSet::close()
{
    m_rows.clear();
    m_buffer.clear();
    m_modified.clear();
    m_current = -1;
    // Rows and the cursor are reset, but m_fields and m_fieldIndex stay until the next open.
    m_eof = m_bof = true;
    m_state = dsInactive;
}

void TZtDataSet::setCurrent(int row)
{
    // The row is clamped into range: with 3 rows, setCurrent(7) gives 2 and setCurrent(-5) gives
    // 0; with no rows the result is -1.
    m_current = m_rows.empty() ? -1 : std::clamp(row, 0, int(m_rows.size()) - 1);
}

void TZtDataSet::positionFirst()
{
    setCurrent(0);
    m_bof = true;
    // bof is always true here; eof is true at once only when there are no rows.
    m_eof = m_rows.empty();
}

void TZtDataSet::first()
{
    positionFirst();
}

void TZtDataSet::next()
{
    // At the last row the cursor stays put and only eof is set.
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
    // bof is set as well only when there are no rows.
    m_bof = m_rows.empty();
}

int TZtDataSet::fieldPos(const QString &field) const
{
    // Unknown fields throw rather than return -1, so callers can index rows directly with the
    // result.
    const auto it = m_fieldIndex.constFind(field.toUpper());
    if (it == m_fieldIndex.constEnd())
        fail(QStringLiteral("%1: Field '%2' not found").arg(objectName(), field));
    return *it;
}

QVariant TZtDataSet::value(const QString &field) const
{
    requireActive();
    const int pos = fieldPos(field);
    // During edit or insert the buffer is read, so the caller sees its own unsaved values.
    if (m_state == dsEdit || m_state == dsInsert)
        return m_buffer[pos];
    // With no current row the result is a null QVariant, not an exception.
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
    // post writes only the marked columns, so a field never set keeps its database value.
    m_modified[pos] = true;
}

bool TZtDataSet::locate(const QString &field, const QVariant &value)
{
    requireActive();
    const int pos = fieldPos(field);
    // A linear scan of the held rows that stops at the first equal value under compareValues; on
    // no match the cursor does not move.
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
    // append, insert, post and deleteRecord all call this, so every write on a plain data set
    // throws.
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
    // The buffer is dropped without reading the row again; in browse state this only clears the
    // buffer.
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
    // On an inactive table the name is only stored, and the next open applies it through
    // resolveLayout.
    m_indexName = indexName;
    if (!active())
        return;
    // The key is read before resolveLayout, which clears and recomputes m_keyField.
    const QVariant key = m_current >= 0 ? m_rows[m_current][fieldPos(m_keyField)] : QVariant();
    // afterLoad recomputes the order positions for the new index before the page is rebuilt.
    resolveLayout();
    afterLoad();
    // The row in use stays current; its neighbours follow the new order from here.
    if (key.isValid())
        showPage({readByKey(key)}, 0, false, false);
    else
        first();
}

void TZtTable::resolveLayout()
{
    const QSqlDatabase db = m_connection->database();
    m_keyField.clear();
    m_sizes.clear();
    m_textFields.clear();
    m_notNullFields.clear();
    // The layout comes from the engine's column list on every call, so the schema is read each
    // time the table is opened.
    const QList<TZtColumnInfo> columns = ZtEngineTableColumns(db, m_tableName);
    if (columns.isEmpty())
        fail(QStringLiteral("no such table: %1").arg(m_tableName));
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    for (const TZtColumnInfo &c : columns) {
        const QString upper = c.name.toUpper();
        if (c.primaryKey)
            m_keyField = c.name;
        // A declared size such as "VARCHAR(50)" stores 50 under the upper-cased column name.
        const QRegularExpressionMatch m = sized.match(c.declaredType);
        if (m.hasMatch())
            m_sizes.insert(upper, m.captured(1).toInt());
        if (ZtEngineIsTextType(c.declaredType))
            m_textFields.insert(upper);
        if (c.notNull)
            m_notNullFields.insert(upper);
    }
    if (m_keyField.isEmpty())
        fail(QStringLiteral("%1 has no primary key").arg(m_tableName));
    m_autoKey = ZtEngineHasAutoKey(db, m_tableName);

    m_indexFields.clear();
    // The index name "PrimaryKey", in any case, means ordering by the key alone, with no index
    // lookup.
    if (m_indexName.compare(QLatin1String("PrimaryKey"), Qt::CaseInsensitive) == 0)
        m_indexFields << m_keyField;
    else
        m_indexFields = ZtEngineIndexFields(db, m_tableName, m_indexName);
    if (m_indexFields.isEmpty())
        fail(QStringLiteral("Index '%1' not found on table %2").arg(m_indexName, m_tableName));
    // The key settles ties, so that every row has one place and paging never skips or repeats.
    m_orderFields = m_indexFields;
    // For example, an index on (Name) with key ID gives the order (Name, ID).
    if (!m_orderFields.contains(m_keyField, Qt::CaseInsensitive))
        m_orderFields << m_keyField;
}

QString TZtTable::selectList() const
{
    // With no requested fields every column is read, and the key is among them.
    if (m_requestedFields.isEmpty())
        return QStringLiteral("*");
    QStringList wanted = m_requestedFields;
    // Row changes need the key even when the caller did not ask for it.
    if (!wanted.contains(m_keyField, Qt::CaseInsensitive))
        wanted << m_keyField;
    QStringList columns;
    for (const QString &f : std::as_const(wanted))
        columns << ZtSqlQuoted(f);
    return columns.join(QStringLiteral(", "));
}

QString TZtTable::orderColumn(int i) const
{
    const QString &f = m_orderFields[i];
    const QString quotedField = ZtSqlQuoted(f);
    // Text columns are wrapped in ZtSqlUpperText, and conditions use the same expression, so the
    // ORDER BY and the boundary comparisons agree.
    return m_textFields.contains(f.toUpper()) ? ZtSqlUpperText(quotedField) : quotedField;
}

QString TZtTable::orderBy(bool descending) const
{
    QStringList parts;
    for (int i = 0; i < int(m_orderFields.size()); ++i)
        parts << orderColumn(i) + (descending ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

QSqlQuery &TZtTable::runSelect(QSqlQuery &scratch)
{
    // The layout is resolved again on each open, so index and schema changes are picked up.
    resolveLayout();
    // The first page only; the rest is read as the caller moves on.
    const QString sql = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3 LIMIT %4")
                            .arg(selectList(), ZtSqlQuoted(m_tableName), orderBy(false))
                            .arg(PageSize);
    if (!scratch.exec(sql))
        fail(scratch.lastError().text());
    return scratch;
}

void TZtTable::afterLoad()
{
    m_orderPos.clear();
    for (const QString &f : std::as_const(m_orderFields))
        m_orderPos.push_back(fieldPos(f));
    m_atStart = true;
    // A first page shorter than PageSize means the whole table is held.
    m_atEnd = int(m_rows.size()) < PageSize;
}

QVariantList TZtTable::orderValues(const Row &row) const
{
    QVariantList values;
    // Uses the positions afterLoad stored, so afterLoad must have run for the current layout.
    for (int pos : m_orderPos)
        values << row[pos];
    return values;
}

// The rows after a boundary, in order, are: those equal to it on every order field but the last and
// greater on the last; then those equal on all but the last two and greater on the one before; and
// so on. Each branch is one range of the index, read in index order. Before a boundary the same
// holds mirrored, where "smaller" includes null (nulls come first).
std::vector<TZtTable::Clause> TZtTable::branches(const QVariantList &boundary, bool after) const
{
    std::vector<Clause> result;
    // Example: order (Name, ID) with boundary ("B", 7) and after set gives "Name = ? AND ID > ?"
    // with ("B", 7), then "Name > ?" with ("B"). Reading them in turn continues in index order.
    // Before the boundary the list is "Name = ? AND ID < ?", "Name < ?", then "Name IS NULL" if
    // Name can be null.
    for (int i = int(m_orderFields.size()) - 1; i >= 0; --i) {
        Clause prefix;
        QStringList conditions;
        for (int j = 0; j < i; ++j) {
            // A null prefix value is matched with IS NULL, since "= NULL" matches nothing; it
            // binds no value, so the values stay aligned with the placeholders.
            if (boundary[j].isNull()) {
                conditions << orderColumn(j) + QStringLiteral(" IS NULL");
            } else {
                conditions << orderColumn(j) + QStringLiteral(" = ?");
                prefix.values << boundary[j];
            }
        }
        const QVariant &v = boundary[i];
        const bool nullable = !m_notNullFields.contains(m_orderFields[i].toUpper());
        auto add = [&](const QString &condition, bool bound) {
            Clause c;
            c.sql = (QStringList(conditions) << condition).join(QStringLiteral(" AND "));
            c.values = prefix.values;
            if (bound)
                c.values << v;
            result.push_back(std::move(c));
        };
        if (after) {
            // After a null boundary every non-null value is greater, because nulls sort first.
            if (v.isNull())
                add(orderColumn(i) + QStringLiteral(" IS NOT NULL"), false);
            else
                add(orderColumn(i) + QStringLiteral(" > ?"), true);
        } else if (!v.isNull()) {
            add(orderColumn(i) + QStringLiteral(" < ?"), true);
            // Reading descending, nulls come after the smaller values, so the null branch is added
            // last.
            if (nullable)
                add(orderColumn(i) + QStringLiteral(" IS NULL"), false);
        }
    }
    return result;
}

std::vector<TZtDataSet::Row> TZtTable::readRows(const QString &where, const QVariantList &values,
                                                bool descending, int limit) const
{
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), ZtSqlQuoted(m_tableName));
    // An empty condition reads the whole table, and a limit of 0 means no LIMIT.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderBy(descending);
    if (limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    QSqlQuery &q = execBound(sql, values);
    std::vector<Row> rows;
    while (q.next()) {
        // Rows follow m_fields because selectList gives the same columns as at open.
        Row row(m_fields.size());
        for (int i = 0; i < int(m_fields.size()); ++i)
            row[i] = q.value(i);
        rows.push_back(std::move(row));
    }
    const QSqlError error = q.lastError();
    q.finish();
    if (error.isValid())
        fail(error.text());
    return rows;
}

TZtDataSet::Row TZtTable::readByKey(const QVariant &key) const
{
    std::vector<Row> rows = readRows(ZtSqlQuoted(m_keyField) + QStringLiteral(" = ?"), {key}, false, 1);
    // An empty Row means no row has that key; callers test row.empty().
    return rows.empty() ? Row() : std::move(rows.front());
}

void TZtTable::showPage(std::vector<Row> rows, int current, bool atStart, bool atEnd)
{
    m_rows = std::move(rows);
    m_atStart = atStart;
    m_atEnd = atEnd;
    setCurrent(current);
}

bool TZtTable::seek(const QVariantList &values)
{
    requireActive();
    // Values match the leading index fields. For example, an index on (Country, Name) accepts
    // seek({"IT"}) or seek({"IT", "Rome"}), and more values than index fields throw.
    if (values.isEmpty() || values.size() > int(m_indexFields.size()))
        fail(QStringLiteral("%1: Seek needs 1 to %2 values").arg(objectName()).arg(m_indexFields.size()));
    QStringList conditions;
    QVariantList bound;
    for (int i = 0; i < int(values.size()); ++i) {
        if (values[i].isNull()) {
            conditions << orderColumn(i) + QStringLiteral(" IS NULL");
        } else {
            conditions << orderColumn(i) + QStringLiteral(" = ?");
            bound << values[i];
        }
    }
    std::vector<Row> rows = readRows(conditions.join(QStringLiteral(" AND ")), bound, false, 1);
    if (rows.empty())
        return false;
    // Only the found row is held; atStart and atEnd are false, so next and prior read its
    // neighbours from the database.
    showPage(std::move(rows), 0, false, false);
    m_eof = m_bof = false;
    return true;
}

bool TZtTable::locate(const QString &field, const QVariant &value)
{
    requireActive();
    // Called only to throw for an unknown field; the search covers the whole table, not only the
    // held page.
    fieldPos(field);
    QString column = ZtSqlQuoted(field);
    if (m_textFields.contains(field.toUpper()))
        column = ZtSqlUpperText(column);
    std::vector<Row> rows = readRows(ZtSqlIsParam(column), {value}, false, 1);
    if (rows.empty())
        return false;
    showPage(std::move(rows), 0, false, false);
    m_eof = m_bof = false;
    return true;
}

bool TZtTable::refreshRecord()
{
    requireActive();
    // Unsaved edits are discarded before the row is read again.
    if (m_state == dsEdit || m_state == dsInsert)
        cancel();
    if (m_current < 0)
        return false;
    // Returns false when there is no current row or when the row no longer exists; otherwise the
    // page becomes that one fresh row.
    Row row = readByKey(m_rows[m_current][fieldPos(m_keyField)]);
    if (row.empty())
        return false;
    showPage({std::move(row)}, 0, false, false);
    return true;
}

int TZtTable::recordCount() const
{
    requireActive();
    // The count queries the whole table on every call, not the held rows.
    QSqlQuery &q = execBound(QStringLiteral("SELECT COUNT(*) FROM %1").arg(ZtSqlQuoted(m_tableName)), {});
    const int count = q.next() ? q.value(0).toInt() : 0;
    q.finish();
    return count;
}

bool TZtTable::isEmpty() const
{
    // Held rows answer at once; only an active table with an empty page asks the database.
    if (!m_rows.empty())
        return false;
    if (!active())
        return true;
    QSqlQuery &q = execBound(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(ZtSqlQuoted(m_tableName)), {});
    const bool empty = !q.next();
    q.finish();
    return empty;
}

// Zero-based. When the page began at the table start, the index within the page is the position.
int TZtTable::recNo() const
{
    if (m_current < 0)
        return -1;
    if (m_atStart)
        return m_current;
    // Counted, not held: the rows before the current one.
    int before = 0;
    // Sums one COUNT per branch before the row; boundary ("B", 7) counts Name = "B" AND ID < 7,
    // plus Name < "B", plus Name IS NULL when Name can be null.
    for (const Clause &c : branches(orderValues(m_rows[m_current]), false)) {
        QSqlQuery &q =
            execBound(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(ZtSqlQuoted(m_tableName), c.sql),
                      c.values);
        if (q.next())
            before += q.value(0).toInt();
        q.finish();
    }
    return before;
}

void TZtTable::first()
{
    requireActive();
    // Always reads the first page again, even when it is already held.
    std::vector<Row> rows = readRows(QString(), {}, false, PageSize);
    const bool atEnd = int(rows.size()) < PageSize;
    showPage(std::move(rows), 0, true, atEnd);
    m_bof = true;
    m_eof = m_rows.empty();
}

void TZtTable::last()
{
    requireActive();
    // Reads descending and then reverses; a short page means the table start was reached too.
    std::vector<Row> rows = readRows(QString(), {}, true, PageSize);
    const bool atStart = int(rows.size()) < PageSize;
    std::reverse(rows.begin(), rows.end());
    const int lastRow = int(rows.size()) - 1;
    showPage(std::move(rows), lastRow, atStart, true);
    m_eof = true;
    m_bof = m_rows.empty();
}

void TZtTable::next()
{
    requireActive();
    // Inside the page the cursor moves without a query.
    if (m_current + 1 < int(m_rows.size())) {
        setCurrent(m_current + 1);
        m_bof = false;
        return;
    }
    if (m_atEnd || m_rows.empty()) {
        m_eof = true;
        return;
    }
    // The next page, read from the index after the last row held.
    std::vector<Row> rows;
    const QVariantList boundary = orderValues(m_rows.back());
    for (const Clause &c : branches(boundary, true)) {
        // Each branch asks only for the room left: with a PageSize of 100, if the first branch
        // gives 30, the next is limited to 70.
        std::vector<Row> part = readRows(c.sql, c.values, false, PageSize - int(rows.size()));
        std::move(part.begin(), part.end(), std::back_inserter(rows));
        if (int(rows.size()) >= PageSize)
            break;
    }
    if (rows.empty()) {
        m_atEnd = true;
        m_eof = true;
        return;
    }
    // A page shorter than PageSize means no rows follow it.
    const bool atEnd = int(rows.size()) < PageSize;
    showPage(std::move(rows), 0, false, atEnd);
    m_bof = false;
}

void TZtTable::prior()
{
    requireActive();
    if (m_current > 0) {
        setCurrent(m_current - 1);
        m_eof = false;
        return;
    }
    if (m_atStart || m_rows.empty()) {
        m_bof = true;
        return;
    }
    std::vector<Row> rows;
    const QVariantList boundary = orderValues(m_rows.front());
    for (const Clause &c : branches(boundary, false)) {
        std::vector<Row> part = readRows(c.sql, c.values, true, PageSize - int(rows.size()));
        std::move(part.begin(), part.end(), std::back_inserter(rows));
        if (int(rows.size()) >= PageSize)
            break;
    }
    if (rows.empty()) {
        m_atStart = true;
        m_bof = true;
        return;
    }
    const bool atStart = int(rows.size()) < PageSize;
    // Reversed into ascending order; the current row is the last one, which is the row just before
    // the old first row.
    std::reverse(rows.begin(), rows.end());
    const int lastRow = int(rows.size()) - 1;
    showPage(std::move(rows), lastRow, atStart, false);
    m_eof = false;
}

QSqlQuery &TZtTable::execBound(const QString &sql, const QVariantList &values) const
{
    // The same few statements run again and again (a seek, the next page): each is prepared once
    // while the table is open. One that fails is prepared anew once, as the connection may have
    // been opened again since.
    for (int attempt = 0;; ++attempt) {
        // Statements are cached by their SQL text. The returned query lives in the cache, so
        // callers read it and call finish before the next execBound, which may clear the cache.
        auto it = m_statements.find(sql);
        const bool cached = it != m_statements.end();
        if (!cached) {
            // Past 64 statements the whole cache is dropped rather than trimmed.
            if (m_statements.size() >= 64)
                m_statements.clear();
            auto q = std::make_shared<QSqlQuery>(m_connection->database());
            q->setForwardOnly(true);
            if (!q->prepare(sql))
                fail(q->lastError().text());
            it = m_statements.insert(sql, q);
        }
        QSqlQuery &q = **it;
        // Values bind by position, so their order must follow the "?" marks in the text.
        for (int i = 0; i < int(values.size()); ++i)
            q.bindValue(i, values[i]);
        if (q.exec())
            return q;
        const QString message = q.lastError().text();
        m_statements.erase(it);
        // A cached statement that fails is dropped and prepared once more; a freshly prepared one
        // that fails throws at once.
        if (!cached || attempt > 0)
            fail(message);
    }
}

TZtTable::Clause TZtTable::unchangedSince(const Row &loaded, bool forDelete) const
{
    Clause c;
    QStringList conditions;
    auto same = [&](int pos) {
        conditions << ZtSqlIsParam(ZtSqlQuoted(m_fields[pos]));
        c.values << loaded[pos];
    };
    // The field index holds upper-cased names, so columns named ChangeDate and ChangeId in any
    // case are found.
    const auto changeDate = m_fieldIndex.constFind(QStringLiteral("CHANGEDATE"));
    const auto changeId = m_fieldIndex.constFind(QStringLiteral("CHANGEID"));
    if (changeDate != m_fieldIndex.constEnd() && changeId != m_fieldIndex.constEnd()) {
        // Every save stamps them, so they tell whether anyone saved the row since it was read.
        same(*changeDate);
        same(*changeId);
    } else {
        // Without the stamps: the columns about to be written (all of them for a delete).
        for (int i = 0; i < int(m_fields.size()); ++i)
            if (forDelete || (!m_modified.empty() && m_modified[i]))
                same(i);
    }
    c.sql = conditions.join(QStringLiteral(" AND "));
    return c;
}

// Reads the row again by its key to tell a changed row from a deleted one.
void TZtTable::failConflict(const QVariant &key) const
{
    const bool exists = !readByKey(key).empty();
    throw EZtRowConflict(exists ? QStringLiteral("Row changed by another user since it was read")
                                : QStringLiteral("Row deleted by another user since it was read"),
                         exists ? EZtRowConflict::Changed : EZtRowConflict::Deleted);
}

void TZtTable::edit()
{
    requireActive();
    // Calling edit again while editing keeps the current buffer and takes no new lock.
    if (m_state == dsEdit || m_state == dsInsert)
        return;
    if (m_current < 0)
        fail(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    // A no-op write takes the row's write lock now, so another user's lock shows here; inside
    // the caller's transaction the lock is held until commit. It touches the row only while the
    // row is still what was read.
    const Row &loaded = m_rows[m_current];
    const QVariant key = loaded[fieldPos(m_keyField)];
    m_modified.assign(m_fields.size(), false);
    const Clause check = unchangedSince(loaded, false);
    // SET key = key writes nothing; the values are the key first and then the check values, in the
    // order of the "?" marks.
    QString sql = QStringLiteral("UPDATE %1 SET %2 = %2 WHERE %2 = ?")
                      .arg(ZtSqlQuoted(m_tableName), ZtSqlQuoted(m_keyField));
    if (!check.sql.isEmpty())
        sql += QStringLiteral(" AND ") + check.sql;
    QSqlQuery &q = execBound(sql, QVariantList{key} + check.values);
    const int affected = q.numRowsAffected();
    q.finish();
    // Zero affected rows means the check failed; m_modified is cleared and the state stays browse
    // before the conflict is raised.
    if (affected == 0) {
        m_modified.clear();
        failConflict(key);
    }
    m_buffer = loaded;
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
    // The buffer starts all null with nothing marked, so post writes only the fields the caller
    // sets.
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
            names << ZtSqlQuoted(m_fields[i]);
            values << m_buffer[i];
        }
    }
    QVariant key;
    if (m_state == dsInsert) {
        // Without an automatic key the caller must set the key before post.
        if (!m_modified[keyPos] && !m_autoKey)
            fail(QStringLiteral("%1: Field '%2' must have a value").arg(m_tableName, m_keyField));
        // When no field was set, the row is inserted with all column defaults.
        const QString sql =
            names.isEmpty()
                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(ZtSqlQuoted(m_tableName))
                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(ZtSqlQuoted(m_tableName), names.join(QStringLiteral(", ")),
                           QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        QSqlQuery &q = execBound(sql, values);
        // A key the caller did not set comes from lastInsertId.
        key = m_modified[keyPos] ? m_buffer[keyPos] : QVariant(q.lastInsertId().toLongLong());
        q.finish();
    } else {
        const Row &loaded = m_rows[m_current];
        key = loaded[keyPos];
        // An edit that changed nothing writes nothing and runs no check.
        if (!names.isEmpty()) {
            QStringList sets;
            for (const QString &n : std::as_const(names))
                sets << n + QStringLiteral(" = ?");
            const Clause check = unchangedSince(loaded, false);
            QString sql =
                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                    .arg(ZtSqlQuoted(m_tableName), sets.join(QStringLiteral(", ")), ZtSqlQuoted(m_keyField));
            if (!check.sql.isEmpty())
                sql += QStringLiteral(" AND ") + check.sql;
            // Bound in placeholder order: the SET values, then the key, then the check values.
            QSqlQuery &q = execBound(sql, values + QVariantList{key} + check.values);
            const int affected = q.numRowsAffected();
            q.finish();
            if (affected == 0)
                failConflict(key);
        }
        // A changed key value is used for the read-back, so the row is found under its new key.
        if (m_modified[keyPos])
            key = m_buffer[keyPos];
    }
    // The saved row as the database holds it (defaults, the new key) is the current row now.
    Row saved = readByKey(key);
    // If the read-back finds nothing, the buffer is shown as the saved row instead.
    if (saved.empty())
        saved = std::move(m_buffer);
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified.clear();
    // The page is only the saved row; next and prior read its neighbours.
    showPage({std::move(saved)}, 0, false, false);
    m_eof = m_bof = false;
}

void TZtTable::cancel()
{
    TZtDataSet::cancel();
}

void TZtTable::close()
{
    // Dropping the statement cache makes a reopen prepare against the connection as it is then.
    m_statements.clear();
    TZtDataSet::close();
}

void TZtTable::deleteRecord()
{
    requireActive();
    // Deleting an unsaved insert only discards it, without touching the database.
    if (m_state == dsInsert) {
        cancel();
        return;
    }
    if (m_current < 0)
        fail(QStringLiteral("%1: Cannot perform this operation on an empty dataset").arg(objectName()));
    // A copy, not a reference, because the page is replaced below.
    const Row loaded = m_rows[m_current];
    const QVariant key = loaded[fieldPos(m_keyField)];
    const Clause check = unchangedSince(loaded, true);
    QString sql =
        QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(ZtSqlQuoted(m_tableName), ZtSqlQuoted(m_keyField));
    if (!check.sql.isEmpty())
        sql += QStringLiteral(" AND ") + check.sql;
    QSqlQuery &q = execBound(sql, QVariantList{key} + check.values);
    const int affected = q.numRowsAffected();
    q.finish();
    if (affected == 0)
        failConflict(key);
    m_state = dsBrowse;
    m_buffer.clear();
    m_modified.clear();
    // The row that followed the deleted one becomes current; after the last row, the one before.
    const QVariantList boundary = orderValues(loaded);
    // First the nearest row after, read ascending, then the nearest before, read descending, one
    // row each.
    for (const bool after : {true, false}) {
        for (const Clause &c : branches(boundary, after)) {
            std::vector<Row> rows = readRows(c.sql, c.values, !after, 1);
            if (!rows.empty()) {
                showPage(std::move(rows), 0, false, false);
                m_eof = false;
                return;
            }
        }
    }
    // With no row left on either side the page is empty and both eof and bof are set.
    showPage({}, -1, true, true);
    m_eof = m_bof = true;
}

// ---------------------------------------------------------------------------------------------
namespace {
QSet<QString> parameterNames(const QString &sql)
{
    // Collects the ":name" tokens: "a = :id AND b = :id2" gives {id, id2}.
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
    // Closing and dropping the prepared statement keeps the old SQL from running again; parameter
    // values set earlier are kept.
    close();
    unprepare();
    m_sql = sql;
    m_sqlParams = parameterNames(sql);
}

void TZtQuery::setParam(const QString &name, const QVariant &value)
{
    // A leading colon is optional, so ":id" and "id" set the same parameter.
    m_params.insert(name.startsWith(QLatin1Char(':')) ? name.mid(1) : name, value);
}

void TZtQuery::prepare()
{
    // Prepares only once; setSql or unprepare is needed before the statement is prepared again.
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
    // The kept prepared statement is used when there is one; otherwise the scratch query is
    // prepared for this open only.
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
    // Prepares on demand and returns the affected row count; finish releases the result but keeps
    // the statement prepared.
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
    // The statement stays prepared after close; ZtDataClose also calls unprepare.
    if (m_prepared)
        m_prepared->finish();
    TZtDataSet::close();
}
