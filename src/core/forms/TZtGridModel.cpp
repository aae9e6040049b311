/*
 * A lazily read tree model for the grids over an SQL table or query: rows are fetched in blocks of
 * kBlockRows when a view asks for them. The tree's nodes are the root, group nodes built from
 * GROUP BY counts for each grouping column, and an optional detail slot under each data row. An
 * index's internal pointer is the node that holds its row. Blocks are read by keyset paging from
 * the sort values of blocks already read, and they are evicted least recently used across all
 * nodes once more than kMaxCachedRows rows are held. The filter, sort and grouping setters only
 * store settings; refresh() rebuilds the tree and counts the rows, finishing a large filtered
 * count on a background thread.
 */
#include "core/forms/TZtGridModel.h"

#include "core/data/EZtDataError.h"
#include "core/data/ZtSqlEngine.h"

#include <QLocale>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <limits>

namespace {
// Rows per block, the unit of reading, caching and anchoring: row r lives in block r / 200 at
// offset r % 200.
constexpr int kBlockRows = 200;
// Upper bound on the rows held in all blocks of all nodes together; rowAt evicts blocks beyond it.
constexpr int kMaxCachedRows = 20000;

// Escapes LIKE's wildcards with a backslash, matching the ESCAPE '\\' the statements use: "50%"
// becomes "50\%" and then matches a literal percent sign.
QString likeEscaped(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

// Compares group values read by different statements. Nulls match only nulls; otherwise equal
// variants or equal text forms match, so the integer 3 and the text "3" count as one value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}
} // namespace

// One node of the tree: the root, a group or a detail slot. A node whose level is below the number
// of grouping columns holds group children; a node at the last level is a leaf and holds data rows
// in blocks.
struct TZtGridModel::Node
{
    Node *parent = nullptr;
    // Position among the parent's groups, or, for a detail slot, the data row the slot belongs to.
    int row = 0;
    // Depth: 0 for the root, n for a group of the n-th grouping column.
    int level = 0;
    // A detail slot: the one child row of the data row `row` of `parent`, where the next level's
    // rows are shown.
    bool detailSlot = false;
    // Height the view asked for the detail row, returned as its size hint; 0 gives no hint.
    int detailHeight = 0;
    // The group's value of its grouping column, bound with IS ? so that a null group matches its
    // null rows.
    QVariant value;
    // Rows under the node. For a group this is its COUNT(*); for the root it is the matching rows,
    // which stay provisional while a background count runs.
    int count = 0;
    // Set before reading, so that repeated calls from the view do not query again.
    bool groupsLoaded = false;
    std::vector<std::unique_ptr<Node>> groups;
    struct Block
    {
        std::vector<QVector<QVariant>> rows;
        // Value of the model's use clock at the block's last access; the block with the smallest
        // value is evicted first.
        quint64 lastUse = 0;
    };
    // Blocks by number; a block that is absent was never read or has been evicted.
    QHash<int, Block> blocks;
    // The sort values of the first and last row of every block read so far: where the next read
    // starts (a few values per block, kept after the block's rows are dropped).
    struct Anchor
    {
        QVariantList first;
        QVariantList last;
    };
    QHash<int, Anchor> anchors;
};

// The root starts with a count of 0 until refresh() runs, so a new model shows no rows.
TZtGridModel::TZtGridModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

TZtGridModel::~TZtGridModel()
{
    // A count still running reports to this model: let it end first.
    for (const QPointer<QThread> &t : std::as_const(m_counters))
        if (t)
            t->wait();
}

// setSource clears m_sourceSql and its binds, so the query and its parameters are stored after
// that call. The table name stays empty, which makes fromSql() use the query.
void TZtGridModel::setSourceQuery(const QString &connectionName, const QString &sql,
                                  const QVariantList &binds, const QString &keyField,
                                  const QList<TZtGridColumn> &columns)
{
    setSource(connectionName, QString(), keyField, columns);
    m_sourceSql = sql;
    m_sourceBinds = binds;
}

// Only the parameters change; they take effect from the next statement the model runs.
void TZtGridModel::setSourceBinds(const QVariantList &binds)
{
    m_sourceBinds = binds;
}

QString TZtGridModel::fromSql() const
{
    // A query source is read as a derived table; its parameters come first in every statement.
    return m_sourceSql.isEmpty() ? quoted(m_table) : QStringLiteral("(%1) AS \"ZtSource\"").arg(m_sourceSql);
}

// A reset is needed because every data row's child count changes between 0 and 1, and the slot
// nodes that indexes point into are dropped.
void TZtGridModel::setDetails(bool on)
{
    beginResetModel();
    m_details = on;
    m_slots.clear();
    endResetModel();
}

// A detail row is one whose holding node is a slot rather than a group or a leaf.
bool TZtGridModel::isDetailRow(const QModelIndex &index) const
{
    return index.isValid() && parentNodeOf(index)->detailSlot;
}

QModelIndex TZtGridModel::detailRowOf(const QModelIndex &dataRow) const
{
    // Group rows and detail rows have no detail row of their own; index() creates the slot on
    // demand.
    return m_details && dataRow.isValid() && !isGroupRow(dataRow) && !isDetailRow(dataRow)
               ? index(0, 0, dataRow.siblingAtColumn(0))
               : QModelIndex();
}

QModelIndex TZtGridModel::masterRowOf(const QModelIndex &detailRow) const
{
    return isDetailRow(detailRow) ? parent(detailRow) : QModelIndex();
}

void TZtGridModel::setDetailHeight(const QModelIndex &detailRow, int height)
{
    if (!isDetailRow(detailRow))
        return;
    Node *slot = parentNodeOf(detailRow);
    if (slot->detailHeight == height)
        return;
    slot->detailHeight = height;
    // Only the size hint changes, so the view measures the row again without reading any data.
    emit dataChanged(detailRow, detailRow.siblingAtColumn(columnCount() - 1), {Qt::SizeHintRole});
}

// Slots are created lazily and kept in m_slots under (leaf, row). The pointer stored in their
// indexes therefore stays stable until a reset clears the map.
TZtGridModel::Node *TZtGridModel::slotOf(Node *leaf, int row) const
{
    auto &slot = m_slots[{leaf, row}];
    if (!slot) {
        slot = std::make_unique<Node>();
        slot->parent = leaf;
        slot->row = row;
        slot->detailSlot = true;
    }
    return slot.get();
}

// Starts a new source: filter, sort, grouping and all nodes are cleared, and the count stays at 0
// until refresh().
void TZtGridModel::setSource(const QString &connectionName, const QString &table, const QString &keyField,
                             const QList<TZtGridColumn> &columns)
{
    beginResetModel();
    m_connection = connectionName;
    m_table = table;
    m_sourceSql.clear();
    m_sourceBinds.clear();
    m_slots.clear();
    m_keyField = keyField;
    m_columns = columns;
    m_filter.clear();
    m_sort.clear();
    m_groups.clear();
    m_root = std::make_unique<Node>();
    m_cachedRows = 0;
    endResetModel();
}

void TZtGridModel::setColumnCaptions(const QStringList &captions)
{
    // Missing captions leave the earlier ones in place; extra captions are ignored.
    for (int i = 0; i < m_columns.size() && i < captions.size(); ++i)
        m_columns[i].caption = captions[i];
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int TZtGridModel::columnOf(const QString &key) const
{
    // Keys are matched without regard to case; the result is -1 when no column has the key.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TZtGridModel::setFilter(const QList<TZtFilterCriterion> &criteria)
{
    // Dropping unknown columns here lets whereClause index m_columns through columnOf without a
    // check.
    m_filter.clear();
    // Criteria on columns this grid does not have are left out.
    for (const TZtFilterCriterion &c : criteria)
        if (columnOf(c.column) >= 0)
            m_filter << c;
}

void TZtGridModel::setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order)
{
    m_sort.clear();
    // Pairs of (column, order); out-of-range columns are dropped so that sortExpression can index
    // m_columns directly.
    for (const auto &s : order)
        if (s.first >= 0 && s.first < m_columns.size())
            m_sort << s;
}

void TZtGridModel::setGrouping(const QList<int> &columns)
{
    m_groups.clear();
    // Duplicates are dropped, so each grouping column gives exactly one tree level.
    for (int c : columns)
        if (c >= 0 && c < m_columns.size() && !m_groups.contains(c))
            m_groups << c;
}

QString TZtGridModel::quoted(const QString &identifier) const
{
    return ZtSqlQuoted(identifier);
}

QString TZtGridModel::selectList() const
{
    QStringList cols;
    for (const TZtGridColumn &c : m_columns)
        cols << quoted(c.key);
    // The key is selected after the columns, so index m_columns.size() of a row vector holds the
    // key; keyOf and the key sort term rely on this.
    cols << quoted(m_keyField);
    return cols.join(QStringLiteral(", "));
}

QString TZtGridModel::sortExpression(int column) const
{
    const TZtGridColumn &c = m_columns[column];
    // Text columns go through the engine's text order, so the ORDER BY, the keyset comparisons and
    // the group order all agree.
    return c.textual ? ZtSqlTextOrder(quoted(c.key)) : quoted(c.key);
}

QList<TZtGridModel::SortTerm> TZtGridModel::sortTerms() const
{
    // The grid's full order is the grouping columns ascending, then the user's sort, then the key.
    // The key makes the order total, so keyset reads neither skip nor repeat rows. Each term keeps
    // its position in the row vector.
    QList<SortTerm> terms;
    for (int g : m_groups)
        terms.append({sortExpression(g), g, false});
    for (const auto &s : m_sort)
        terms.append({sortExpression(s.first), s.first, s.second == Qt::DescendingOrder});
    // column == m_columns.size() marks the key term.
    terms.append({quoted(m_keyField), int(m_columns.size()), false});
    return terms;
}

QString TZtGridModel::orderClause(bool reversed) const
{
    QStringList parts;
    for (const SortTerm &t : sortTerms())
        parts << t.expression + (t.descending != reversed ? QStringLiteral(" DESC") : QString());
    return parts.join(QStringLiteral(", "));
}

QVariantList TZtGridModel::sortValues(const QVector<QVariant> &row) const
{
    QVariantList values;
    // One value per sort term, in term order, taken from a row as selectList reads it; these
    // values become a block's anchor.
    for (const SortTerm &t : sortTerms())
        values << row.value(t.column);
    return values;
}

QString TZtGridModel::beyondClause(const QVariantList &values, bool forward, QVariantList &binds) const
{
    // Rows strictly after (or before) the values in the grid's order, written out term by term
    // so that nulls, which come first in ascending order, take their place too.
    const QList<SortTerm> terms = sortTerms();
    QStringList alternatives;
    QVariantList equalBinds;
    QStringList equal;
    // Example: terms (Name asc, Id asc), values ("Lugano", 7), forward give ((Name > ?) OR (Name =
    // ? AND Id > ?)) with the binds "Lugano", "Lugano", 7.
    for (int i = 0; i < terms.size(); ++i) {
        const QString &e = terms[i].expression;
        const QVariant &v = values.value(i);
        const bool up = forward != terms[i].descending;
        QString step;
        // Going up past a null, every non-null value follows. Going down from a null, nothing lies
        // before it on this term, so only the equality carries on to the later terms.
        if (v.isNull())
            step = up ? QStringLiteral("%1 IS NOT NULL").arg(e) : QString();
        else
            step = up ? QStringLiteral("%1 > ?").arg(e) : QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(e);
        if (!step.isEmpty()) {
            alternatives << QLatin1Char('(') + (equal + QStringList{step}).join(QStringLiteral(" AND ")) +
                                QLatin1Char(')');
            // Binds are appended in text order: the equalities of the earlier terms, then this
            // term's own value.
            binds << equalBinds;
            if (!v.isNull())
                binds << v;
        }
        if (v.isNull()) {
            equal << QStringLiteral("%1 IS NULL").arg(e);
        } else {
            equal << QStringLiteral("%1 = ?").arg(e);
            equalBinds << v;
        }
    }
    // "(1 = 0)" matches nothing and is used when no row can lie beyond, as when going down from
    // all-null values.
    return alternatives.isEmpty()
               ? QStringLiteral("(1 = 0)")
               : QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

std::vector<QVector<QVariant>> TZtGridModel::readRows(Node *node, const QVariantList *from, bool forward,
                                                      int limit, int skip) const
{
    // Keyset reading: the rows next to a known row, found through the index that serves the
    // order; only a jump far from every known row passes rows over.
    std::vector<QVector<QVariant>> rows;
    const int width = int(m_columns.size()) + 1;
    // Each run adds the filter and group conditions, then the keyset condition, then the row limit
    // and, with a skip, the skip count, in the order ZtSqlFirstRows and ZtSqlFirstRowsAfterSkip
    // expect.
    auto run = [&](const QString &extra, const QVariantList &extraBinds, int want, int passOver) {
        QVariantList binds;
        QString where = whereClause(node, binds);
        if (!extra.isEmpty()) {
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + extra;
            binds << extraBinds;
        }
        binds << want;
        if (passOver > 0)
            binds << passOver;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        // Reading backwards reverses the ORDER BY, so rows come nearest first and the caller has
        // to reverse them.
        runQuery(q,
                 QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                         .arg(selectList(), fromSql(), where, orderClause(!forward)) +
                     (passOver > 0 ? ZtSqlFirstRowsAfterSkip() : ZtSqlFirstRows()),
                 binds);
        while (q.next()) {
            QVector<QVariant> values(width);
            for (int i = 0; i < width; ++i)
                values[i] = q.value(i);
            rows.push_back(std::move(values));
        }
    };
    // With no starting row, the read begins at the start, or at the end when going backwards,
    // passing over `skip` rows.
    if (!from) {
        run(QString(), {}, limit, skip);
        return rows;
    }
    // Splitting is off when skipping, because each piece's run would pass over the same skip on
    // its own.
    const QList<QPair<QString, QVariantList>> pieces = beyondPieces(*from, forward, skip == 0);
    for (const auto &[condition, binds] : pieces)
        if (int(rows.size()) < limit)
            run(condition, binds, limit - int(rows.size()), skip);
    return rows;
}

QList<QPair<QString, QVariantList>> TZtGridModel::beyondPieces(const QVariantList &from, bool forward,
                                                               bool split) const
{
    QVariantList binds;
    const QString beyond = beyondClause(from, forward, binds);
    const QList<SortTerm> terms = sortTerms();
    const QVariant &first = from.value(0);
    const bool up = forward != terms.first().descending;
    // A null first value has no range to bound. Going down without splitting keeps a single piece
    // as well.
    if (first.isNull() || (!up && !split))
        return {{beyond, binds}};
    // A plain range on the first term lets the engine start reading at the row; towards the start
    // the nulls of the first term come last, as a piece of their own.
    QVariantList bounded{first};
    bounded << binds;
    const QString &e = terms.first().expression;
    // Example: forward from Name "Lugano" gives "Name >= ? AND (...)" with "Lugano" bound first.
    // The >= adds no rows, but it gives the engine a starting point in the index.
    if (up)
        return {{QStringLiteral("%1 >= ? AND %2").arg(e, beyond), bounded}};
    QList<QPair<QString, QVariantList>> pieces{{QStringLiteral("%1 <= ? AND %2").arg(e, beyond), bounded}};
    // No null piece is added when the first term is the key.
    if (terms.first().column < m_columns.size())
        pieces.append({QStringLiteral("%1 IS NULL").arg(e), {}});
    return pieces;
}

// Builds the SQL for one filter criterion and appends its binds. An unknown operator yields an
// empty string, which the caller leaves out.
QString ZtGridCriterionSql(const TZtGridColumn &c, const TZtFilterCriterion &f, QVariantList &binds)
{
    const QString field = ZtSqlQuoted(c.key);
    // Text columns compare in Unicode upper case; other columns are cast to text for LIKE
    // matching.
    const QString text = c.textual ? ZtSqlUpperCase(field) : QStringLiteral("CAST(%1 AS TEXT)").arg(field);
    const QString value = f.value.trimmed();
    if (f.op == QLatin1String("contains") || f.op == QLatin1String("begins")) {
        // Both sides are upper-cased, so "it" finds "Italy". With "con", contains binds "%CON%"
        // and begins binds "CON%".
        const QString escaped = likeEscaped(value.toUpper());
        binds << (f.op == QLatin1String("contains") ? QStringLiteral("%") + escaped : escaped) +
                     QStringLiteral("%");
        return text + QStringLiteral(" LIKE ? ESCAPE '\\'");
    }
    if (f.op == QLatin1String("empty") || f.op == QLatin1String("notEmpty")) {
        // empty matches both null and ''; notEmpty negates the whole test.
        const QString empty = QStringLiteral("(%1 IS NULL OR %1 = '')").arg(field);
        return f.op == QLatin1String("empty") ? empty : QStringLiteral("NOT ") + empty;
    }
    static const QHash<QString, QString> ops = {
        {QStringLiteral("equals"), QStringLiteral("=")},
        {QStringLiteral("notEquals"), QStringLiteral("<>")},
        {QStringLiteral("greater"), QStringLiteral(">")},
        {QStringLiteral("greaterOrEqual"), QStringLiteral(">=")},
        {QStringLiteral("less"), QStringLiteral("<")},
        {QStringLiteral("lessOrEqual"), QStringLiteral("<=")},
    };
    const QString op = ops.value(f.op);
    if (op.isEmpty())
        return {};
    if (c.textual) {
        binds << value.toUpper();
        return QStringLiteral("%1 %2 ?").arg(ZtSqlUpperCase(field), op);
    }
    bool ok = false;
    // A number typed with a decimal comma is read as well, so "3,5" binds 3.5. Text that is not a
    // number is bound as it stands.
    const double number =
        QLocale::c().toDouble(QString(value).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
    binds << (ok ? QVariant(number) : QVariant(value));
    return QStringLiteral("%1 %2 ?").arg(field, op);
}

QString TZtGridModel::whereClause(const Node *node, QVariantList &binds) const
{
    QStringList parts;
    // Filter conditions come first, then the chain of groups; the binds follow the same order.
    for (const TZtFilterCriterion &f : m_filter) {
        const QString part = ZtGridCriterionSql(m_columns[columnOf(f.column)], f, binds);
        if (!part.isEmpty())
            parts << part;
    }
    // The groups on the way to the node.
    for (const Node *n = node; n && n->parent; n = n->parent) {
        // IS rather than =, so that a group of null values matches its null rows. Level n uses the
        // n-th grouping column, and the root is skipped because it has no parent.
        parts << QStringLiteral("%1 IS ?").arg(quoted(m_columns[m_groups[n->level - 1]].key));
        binds << n->value;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void TZtGridModel::runQuery(QSqlQuery &q, const QString &sql, const QVariantList &binds) const
{
    // Forward-only reading is enough, since each caller reads its results once, in order.
    q.setForwardOnly(true);
    // A closed connection leaves the query's error empty: say so, with what opening it reported.
    const QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen()) {
        const QString opening = db.lastError().text().trimmed();
        throw EZtError(opening.isEmpty() ? QStringLiteral("Database not connected")
                                         : QStringLiteral("Database not connected: ") + opening);
    }
    if (!q.prepare(sql))
        throw EZtError(q.lastError().text());
    // The source query's parameters are bound first because its text stands in FROM, before any
    // WHERE or limit parameters.
    for (const QVariant &v : m_sourceBinds)
        q.addBindValue(v);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec())
        throw EZtError(q.lastError().text());
}

void TZtGridModel::reportReadFailure(const QString &message) const
{
    // One report per failure: the grid offers Retry, which refreshes.
    if (m_readFailed)
        return;
    m_readFailed = true;
    // The signal is emitted from const reads such as data(), hence the cast. m_readFailed also
    // stops further reads until refresh() clears it.
    emit const_cast<TZtGridModel *>(this)->readFailure(message);
}

void TZtGridModel::refresh()
{
    beginResetModel();
    m_slots.clear();
    m_root = std::make_unique<Node>();
    m_cachedRows = 0;
    m_readFailed = false;
    m_countPending = false;
    // A new generation leaves any background count still running with no one to report to.
    ++m_countGeneration;
    try {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        QVariantList binds;
        const QString where = whereClause(m_root.get(), binds);
        const QString count = QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where);
        // With grouping, or with no filter, the exact count is taken at once.
        if (m_filter.isEmpty() || !m_groups.isEmpty()) {
            // Unfiltered rows are counted by the engine from an index, without their columns.
            runQuery(q, count, binds);
            m_root->count = q.next() ? q.value(0).toInt() : 0;
        } else {
            // The first rows of the source are counted here: when that is all of them, the count
            // is exact; otherwise the matches among them stand until the full count arrives.
            const QString matches = where.isEmpty() ? QStringLiteral("1")
                                                    : QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END")
                                                          .arg(where.mid(QStringLiteral(" WHERE ").size()));
            // The WHERE text is reused inside CASE, so its binds follow the sample limit. Example:
            // sampling 10000 rows of a 50000-row table with 300 matches shows 300 rows at once,
            // and the background count then adds the rest.
            QVariantList sampleBinds{m_countSampleRows};
            sampleBinds << binds;
            // The source's parameters come first in the text, as they are bound.
            runQuery(q,
                     QStringLiteral("WITH \"ZtSample\" AS (SELECT * FROM %1%2) SELECT COUNT(*), SUM(%3) FROM "
                                    "\"ZtSample\"")
                         .arg(fromSql(), ZtSqlFirstRows(), matches),
                     sampleBinds);
            const bool read = q.next();
            const int scanned = read ? q.value(0).toInt() : 0;
            m_root->count = read ? q.value(1).toInt() : 0;
            // Fewer rows scanned than the sample size means the sample was the whole source, so
            // the count is already exact.
            if (scanned >= m_countSampleRows) {
                m_countPending = true;
                startBackgroundCount(count, binds);
            }
        }
    } catch (...) {
        // The reset has to end before the rethrow, or the view would stay inside a reset.
        endResetModel();
        throw;
    }
    endResetModel();
}

void TZtGridModel::startBackgroundCount(const QString &sql, const QVariantList &binds)
{
    // The reader settings are taken here, on the session connection's thread, because the counting
    // thread must not use that connection.
    const TZtReaderSettings settings = ZtEngineReaderSettings(QSqlDatabase::database(m_connection, false));
    const quint64 generation = m_countGeneration;
    QVariantList all = m_sourceBinds;
    all << binds;
    QThread *thread = QThread::create([this, settings, sql, all, generation] {
        int count = -1;
        QString error;
        // Each thread gets a connection name of its own, so counts running at the same time do not
        // share a connection.
        const QString name = QStringLiteral("ZtGridCount-%1").arg(quintptr(QThread::currentThreadId()));
        try {
            QSqlDatabase db = ZtEngineOpenReader(settings, name);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            if (!q.prepare(sql))
                throw EZtError(q.lastError().text());
            for (const QVariant &v : all)
                q.addBindValue(v);
            if (!q.exec() || !q.next())
                throw EZtError(q.lastError().text());
            count = q.value(0).toInt();
        } catch (const EZtError &e) {
            error = e.message();
        }
        // db has gone out of scope by this point, as removeDatabase expects.
        QSqlDatabase::removeDatabase(name);
        // The model waits for this thread before it goes, so it is still there.
        QMetaObject::invokeMethod(
            this,
            [this, generation, count, error] {
                // A refresh or a synchronous count since this count started makes its result
                // stale, and the result is dropped.
                if (generation != m_countGeneration || !m_countPending)
                    return;
                m_countPending = false;
                // count stays -1 when the query failed.
                if (count < 0)
                    reportReadFailure(error);
                else
                    applyCount(count);
            },
            Qt::QueuedConnection);
    });
    // The thread object deletes itself when it finishes; m_counters holds QPointers, so finished
    // threads turn null and are pruned when the next count starts.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_counters.removeAll(nullptr);
    m_counters << thread;
    thread->start(QThread::LowPriority);
}

void TZtGridModel::applyCount(int count)
{
    const int old = m_root->count;
    if (count > old) {
        // A block cut short by the provisional end is read again in full.
        if (old % kBlockRows != 0) {
            // Example: a provisional count of 450 ends block 2 after 50 rows. That block and its
            // anchor are dropped so they are read again with the new rows. With a count of 400 no
            // block is partial.
            const int partial = old / kBlockRows;
            m_cachedRows -= int(m_root->blocks.value(partial).rows.size());
            m_root->blocks.remove(partial);
            m_root->anchors.remove(partial);
        }
        // The new rows are inserted at the end, which keeps the rows and blocks already read.
        beginInsertRows({}, old, count - 1);
        m_root->count = count;
        endInsertRows();
    } else if (count < old) {
        beginResetModel(); // rows went meanwhile: read them again
        m_slots.clear();
        m_root = std::make_unique<Node>();
        m_cachedRows = 0;
        m_root->count = count;
        endResetModel();
    }
    // Emitted even when the count did not change.
    emit countKnown(count);
}

void TZtGridModel::ensureCounted()
{
    // Counts synchronously while a background count is pending, for callers that need the real
    // end. The generation bump discards the pending result.
    if (!m_countPending)
        return;
    QVariantList binds;
    const QString where = whereClause(m_root.get(), binds);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    runQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where), binds);
    m_countPending = false;
    ++m_countGeneration;
    applyCount(q.next() ? q.value(0).toInt() : 0);
}

int TZtGridModel::matchingCount() const
{
    return m_root->count;
}

bool TZtGridModel::holdsGroups(const Node *node) const
{
    // With two grouping columns, levels 0 and 1 hold groups, and nodes at level 2 are leaves
    // holding data rows.
    return node->level < m_groups.size();
}

void TZtGridModel::loadGroups(Node *node) const
{
    // Failed reads are not retried here; refresh() starts over with new nodes.
    if (node->groupsLoaded || m_readFailed)
        return;
    node->groupsLoaded = true;
    const int column = m_groups[node->level];
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QVariantList binds;
    const QString where = whereClause(node, binds);
    const QString field = quoted(m_columns[column].key);
    try {
        // Groups are ordered by the column's sort expression and then by the raw value, the same
        // first term the rows are ordered by.
        runQuery(q,
                 QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1 ORDER BY %4, %1")
                     .arg(field, fromSql(), where, sortExpression(column)),
                 binds);
    } catch (const EZtError &e) {
        // Reset so the node is not taken as holding no groups.
        node->groupsLoaded = false;
        reportReadFailure(e.message());
        return;
    }
    while (q.next()) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        // A child's row is its place in groups, which index() and parent() use.
        child->row = int(node->groups.size());
        child->level = node->level + 1;
        child->value = q.value(0);
        child->count = q.value(1).toInt();
        node->groups.push_back(std::move(child));
    }
}

std::vector<QVector<QVariant>> TZtGridModel::readBlock(Node *node, int block) const
{
    const int start = block * kBlockRows;
    // The last block may be short: with 450 rows, block 2 holds 50 rows and is also lastBlock.
    const int size = qMin(kBlockRows, node->count - start);
    const int lastBlock = (node->count - 1) / kBlockRows;
    auto backwards = [](std::vector<QVector<QVariant>> rows) {
        std::reverse(rows.begin(), rows.end());
        return rows;
    };
    // The choice goes in this order: the start, a neighbour's anchor, the known end, then a jump
    // from the nearest known place.
    if (block == 0)
        return readRows(node, nullptr, true, size, 0);
    // Block k directly follows block k-1, so reading forward past block k-1's last row needs no
    // skip.
    if (auto before = node->anchors.constFind(block - 1); before != node->anchors.constEnd())
        return readRows(node, &before->last, true, size, 0);
    // Reading backwards from before the next block's first row yields this block's rows in
    // reverse.
    if (auto after = node->anchors.constFind(block + 1); after != node->anchors.constEnd())
        return backwards(readRows(node, &after->first, false, size, 0));
    // While the count is pending the rows held are not the end of the list.
    const bool endKnown = !(node == m_root.get() && m_countPending);
    if (block == lastBlock && endKnown) // the end is read from the end, in reverse
        return backwards(readRows(node, nullptr, false, size, 0));
    // A jump: from the nearest row known, the start or the end, passing over the rows between.
    int fromStart = start;
    // While the end is unknown, the end is never chosen as a starting point.
    int fromEnd = endKnown ? node->count - (start + size) : std::numeric_limits<int>::max();
    int nearest = -1;
    int nearestDistance = qMin(fromStart, fromEnd);
    for (auto it = node->anchors.constBegin(); it != node->anchors.constEnd(); ++it) {
        // The number of rows between this block and an anchored block k. For an earlier k it runs
        // from the end of block k up to start; for a later k it runs from the end of this block up
        // to block k.
        const int distance =
            it.key() < block ? start - (it.key() + 1) * kBlockRows : it.key() * kBlockRows - (start + size);
        if (distance < nearestDistance) {
            nearestDistance = distance;
            nearest = it.key();
        }
    }
    // Example: with only block 3 anchored, block 10 (start 2000) is 1200 rows past block 3 but
    // 2000 rows from the start. It is therefore read forward from block 3's last row, passing over
    // 1200 rows.
    if (nearest < 0)
        return fromStart <= fromEnd ? readRows(node, nullptr, true, size, fromStart)
                                    : backwards(readRows(node, nullptr, false, size, fromEnd));
    const Node::Anchor &anchor = node->anchors[nearest];
    return nearest < block ? readRows(node, &anchor.last, true, size, nearestDistance)
                           : backwards(readRows(node, &anchor.first, false, size, nearestDistance));
}

const QVector<QVariant> *TZtGridModel::rowAt(Node *node, int row) const
{
    // Returns null outside 0..count-1, after a failed read, or when the block came back shorter
    // than expected. The pointer points into the cache and stays valid only until the next block
    // loads.
    if (row < 0 || row >= node->count)
        return nullptr;
    const int block = row / kBlockRows;
    auto it = node->blocks.find(block);
    if (it == node->blocks.end()) {
        if (m_readFailed)
            return nullptr;
        Node::Block loaded;
        try {
            loaded.rows = readBlock(node, block);
        } catch (const EZtError &e) {
            reportReadFailure(e.message());
            return nullptr;
        }
        if (!loaded.rows.empty())
            node->anchors.insert(block, {sortValues(loaded.rows.front()), sortValues(loaded.rows.back())});
        m_cachedRows += int(loaded.rows.size());
        it = node->blocks.insert(block, std::move(loaded));
        // Keep memory bounded: drop the blocks used longest ago, in every node.
        while (m_cachedRows > kMaxCachedRows) {
            Node *oldestNode = nullptr;
            int oldestBlock = -1;
            quint64 oldest = ~quint64(0);
            std::function<void(Node *)> scan = [&](Node *n) {
                for (auto b = n->blocks.begin(); b != n->blocks.end(); ++b)
                    if (b.value().lastUse < oldest && !(n == node && b.key() == block)) {
                        oldest = b.value().lastUse;
                        oldestNode = n;
                        oldestBlock = b.key();
                    }
                for (auto &g : n->groups)
                    scan(g.get());
            };
            scan(m_root.get());
            // When only the new block is left, the cache stays over the limit rather than drop it.
            if (!oldestNode)
                break;
            m_cachedRows -= int(oldestNode->blocks.value(oldestBlock).rows.size());
            oldestNode->blocks.remove(oldestBlock);
            // Removing from a QHash can invalidate its iterators, so `it` is looked up again.
            it = node->blocks.find(block);
        }
    }
    // Every access makes the block the most recently used.
    it.value().lastUse = ++m_useClock;
    const int offset = row - block * kBlockRows;
    if (offset >= int(it.value().rows.size()))
        return nullptr;
    return &it.value().rows[std::size_t(offset)];
}

int TZtGridModel::cachedRows() const
{
    return m_cachedRows;
}

TZtGridModel::Node *TZtGridModel::parentNodeOf(const QModelIndex &index) const
{
    // The internal pointer is the node holding the index's row, not a node of the row itself: a
    // data row points at its leaf, and a group row points at its group's parent.
    return static_cast<Node *>(index.internalPointer());
}

TZtGridModel::Node *TZtGridModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    Node *parent = parentNodeOf(index);
    // Rows of leaves and of slots have no node of their own.
    if (parent->detailSlot || !holdsGroups(parent))
        return nullptr;
    // Groups are loaded here because a view may ask for an index under a node before asking for
    // its row count.
    loadGroups(parent);
    if (index.row() < 0 || index.row() >= int(parent->groups.size()))
        return nullptr;
    return parent->groups[std::size_t(index.row())].get();
}

QModelIndex TZtGridModel::index(int row, int column, const QModelIndex &parent) const
{
    // A data row's only child is its detail slot, at row 0 and in any column, and it exists only
    // while details are on.
    if (parent.isValid() && !isGroupRow(parent)) {
        // The detail slot of a data row.
        if (!m_details || isDetailRow(parent) || row != 0 || column < 0 || column >= columnCount())
            return {};
        return createIndex(0, column, slotOf(parentNodeOf(parent), parent.row()));
    }
    Node *node = nodeOf(parent);
    // The row is not checked against the row count; reads outside it give null values.
    if (!node || row < 0 || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, node);
}

QModelIndex TZtGridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Node *p = parentNodeOf(child);
    // A detail row's parent is its data row: row p->row of the leaf p->parent, column 0.
    if (p && p->detailSlot)
        return createIndex(p->row, 0, p->parent);
    // Rows held by the root have no parent.
    if (!p || p == m_root.get())
        return {};
    return createIndex(p->row, 0, p->parent);
}

int TZtGridModel::rowCount(const QModelIndex &parent) const
{
    // As in Qt's tree models, only column 0 has children.
    if (parent.column() > 0)
        return 0;
    if (parent.isValid() && !isGroupRow(parent))
        return m_details && !isDetailRow(parent) ? 1 : 0;
    Node *node = nodeOf(parent);
    if (!node)
        return 0;
    if (holdsGroups(node)) {
        loadGroups(node);
        return int(node->groups.size());
    }
    // A leaf reports its full count whether or not its rows are read; blocks load as rows are
    // asked for.
    return node->count;
}

int TZtGridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

bool TZtGridModel::hasChildren(const QModelIndex &parent) const
{
    // The root claims children before any count is read.
    if (!parent.isValid())
        return true;
    return isGroupRow(parent) || (m_details && parent.column() == 0 && !isDetailRow(parent));
}

bool TZtGridModel::isGroupRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    const Node *node = parentNodeOf(index);
    // A row is a group row when the node holding it holds groups.
    return !node->detailSlot && holdsGroups(node);
}

QVariant TZtGridModel::valueOf(const QModelIndex &index, int column) const
{
    if (!index.isValid() || isGroupRow(index) || isDetailRow(index))
        return {};
    // The value is copied out at once, because the row pointer lasts only until the next read.
    const QVector<QVariant> *row = rowAt(parentNodeOf(index), index.row());
    return row && column >= 0 && column < row->size() ? row->at(column) : QVariant();
}

QVariant TZtGridModel::keyOf(const QModelIndex &index) const
{
    // The key sits after the columns in every row vector.
    return valueOf(index, int(m_columns.size()));
}

QVariant TZtGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    if (isDetailRow(index)) {
        const int height = parentNodeOf(index)->detailHeight;
        return role == Qt::SizeHintRole && height > 0 ? QVariant(QSize(1, height)) : QVariant();
    }
    if (isGroupRow(index)) {
        if (role != Qt::DisplayRole || index.column() != 0)
            return role == Qt::FontRole ? QVariant() : QVariant();
        Node *group = nodeOf(index);
        if (!group)
            return {};
        const TZtGridColumn &c = m_columns[m_groups[group->level - 1]];
        const QString value = c.display ? c.display(group->value) : group->value.toString();
        // For example "Country : Italy (12)", with the value formatted by the column's display
        // function when it has one.
        return QStringLiteral("%1 : %2 (%3)").arg(c.caption, value).arg(group->count);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = valueOf(index, index.column());
    const TZtGridColumn &c = m_columns[index.column()];
    // The display function formats only the shown text; EditRole gets the raw value.
    if (role == Qt::DisplayRole && c.display)
        return c.display(v);
    return v;
}

QVariant TZtGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        if (role == Qt::DisplayRole)
            return m_columns[section].caption;
        if (role == Qt::UserRole) // the column's key
            return m_columns[section].key;
        if (role == Qt::InitialSortOrderRole)
            return int(Qt::AscendingOrder);
    }
    return QAbstractItemModel::headerData(section, orientation, role);
}

void TZtGridModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= m_columns.size())
        return;
    // A header click replaces any multi-column sort with this single column and reads again;
    // grouping stays as it was.
    m_sort = {qMakePair(column, order)};
    refresh();
}

QVariantList TZtGridModel::sortValuesOfKey(const QVariant &key) const
{
    // Reads the row's sort values by key straight from the source, ignoring filter and groups, so
    // that a row that is filtered out still has a place. The result is empty when no row has the
    // key.
    QStringList fields;
    for (const SortTerm &t : sortTerms())
        fields << quoted(t.column < m_columns.size() ? m_columns[t.column].key : m_keyField);
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    runQuery(q,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(fields.join(QStringLiteral(", ")), fromSql(), quoted(m_keyField)),
             {key});
    QVariantList values;
    if (q.next())
        for (int i = 0; i < fields.size(); ++i)
            values << q.value(i);
    return values;
}

int TZtGridModel::positionInLeaf(Node *leaf, const QVariant &key) const
{
    // The row's place: the rows of its group that come before it in the grid's order.
    const QVariantList values = sortValuesOfKey(key);
    if (values.isEmpty())
        return -1;
    int before = 0;
    // Counts the rows that lie before the key's row, going backwards, in disjoint pieces whose
    // counts add up. For Name "Lugano" these are the earlier names up to "Lugano", plus the rows
    // with no name.
    for (const auto &[condition, extra] : beyondPieces(values, false, true)) {
        QVariantList binds;
        QString where = whereClause(leaf, binds);
        where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + condition;
        binds << extra;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        runQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where), binds);
        before += q.next() ? q.value(0).toInt() : 0;
    }
    return before;
}

bool TZtGridModel::passesFilter(Node *leaf, const QVariant &key) const
{
    // Whether the key's row passes the filter and belongs to the leaf's chain of groups.
    QVariantList binds;
    QString where = whereClause(leaf, binds);
    where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + quoted(m_keyField) +
             QStringLiteral(" = ?");
    binds << key;
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    runQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where), binds);
    return q.next() && q.value(0).toInt() > 0;
}

QModelIndex TZtGridModel::indexOfKey(const QVariant &key, bool nearest)
{
    if (m_readFailed || !key.isValid())
        return {};
    try {
        Node *node = m_root.get();
        QModelIndex parentIndex;
        // The row's grouping values pick its path of groups from the root down to its leaf,
        // loading each level on the way.
        if (!m_groups.isEmpty()) {
            QStringList fields;
            for (int g : m_groups)
                fields << quoted(m_columns[g].key);
            QSqlQuery q(QSqlDatabase::database(m_connection, false));
            runQuery(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(fields.join(QStringLiteral(", ")), fromSql(), quoted(m_keyField)),
                     {key});
            // No row has the key.
            if (!q.next())
                return {};
            for (int level = 0; level < m_groups.size(); ++level) {
                loadGroups(node);
                Node *found = nullptr;
                for (auto &g : node->groups)
                    if (sameValue(g->value, q.value(level)))
                        found = g.get();
                // The row's group is not among the filtered groups.
                if (!found)
                    return {};
                parentIndex = index(found->row, 0, parentIndex);
                node = found;
            }
        }
        // The position may lie beyond a provisional count, so the exact count is taken first.
        ensureCounted();
        // The place a row takes is counted among the rows that pass the filter; a row that does
        // not pass has no place of its own, only the row that now stands where it would be.
        const int pos = positionInLeaf(node, key);
        if (pos < 0 || node->count == 0)
            return {};
        if (!passesFilter(node, key)) {
            if (!nearest)
                return {};
            // Example: with 5 rows and a filtered-out row that would sort last, pos is 5 and row 4
            // is returned.
            return index(qMin(pos, node->count - 1), 0, parentIndex);
        }
        // A position past the count means the count no longer matches the data.
        return pos < node->count ? index(pos, 0, parentIndex) : QModelIndex();
    } catch (const EZtError &e) {
        reportReadFailure(e.message());
        return {};
    }
}

QModelIndex TZtGridModel::findPrefix(int column, const QString &prefix, const QModelIndex &from)
{
    if (column < 0 || column >= m_columns.size())
        return {};
    try {
        const TZtGridColumn &c = m_columns[column];
        const QString text =
            c.textual ? ZtSqlUpperCase(quoted(c.key)) : QStringLiteral("CAST(%1 AS TEXT)").arg(quoted(c.key));
        // Searches the whole grid in its order, ignoring groups, for the first row whose column
        // text starts with the prefix in any case.
        auto search = [&](bool afterCurrent) -> QVariant {
            QVariantList binds;
            QString where = whereClause(m_root.get(), binds);
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + text +
                     QStringLiteral(" LIKE ? ESCAPE '\\'");
            // Binds follow the text order: the filter binds, the pattern, the current key, the
            // beyond values, and finally the row limit 1.
            binds << likeEscaped(prefix.toUpper()) + QStringLiteral("%");
            const QVariant fromKey = keyOf(from);
            if (afterCurrent && fromKey.isValid()) {
                const QVariantList values = sortValuesOfKey(fromKey);
                if (!values.isEmpty()) {
                    // At or after the current row.
                    binds << fromKey;
                    const QString beyond = beyondClause(values, true, binds);
                    where += QStringLiteral(" AND (%1 = ? OR %2)").arg(quoted(m_keyField), beyond);
                }
            }
            QSqlQuery q(QSqlDatabase::database(m_connection, false));
            runQuery(q,
                     QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4")
                             .arg(quoted(m_keyField), fromSql(), where, orderClause()) +
                         ZtSqlFirstRows(),
                     binds << 1);
            // Only the key is selected; an invalid variant means no row matched.
            return q.next() ? q.value(0) : QVariant();
        };
        QVariant key = search(true);
        if (!key.isValid())
            key = search(false); // from the top again
        // The found key is placed through indexOfKey, which opens the groups on the way.
        return key.isValid() ? indexOfKey(key) : QModelIndex();
    } catch (const EZtError &e) {
        reportReadFailure(e.message());
        return {};
    }
}

QModelIndex TZtGridModel::firstDataRow()
{
    QModelIndex parentIndex;
    Node *node = m_root.get();
    // Descends through the first group at each level; an empty level means there is no data row.
    while (holdsGroups(node)) {
        loadGroups(node);
        if (node->groups.empty())
            return {};
        parentIndex = index(0, 0, parentIndex);
        node = node->groups.front().get();
    }
    return node->count > 0 ? index(0, 0, parentIndex) : QModelIndex();
}

TZtFilterCriterion TZtGridModel::criterionFromText(const QString &column, const QString &text)
{
    // Two-character operators are tried before their one-character prefixes, so ">=5" is not read
    // as ">" followed by "=5".
    static const QList<QPair<QString, QString>> prefixes = {
        {QStringLiteral(">="), QStringLiteral("greaterOrEqual")},
        {QStringLiteral("<="), QStringLiteral("lessOrEqual")},
        {QStringLiteral("<>"), QStringLiteral("notEquals")},
        {QStringLiteral(">"), QStringLiteral("greater")},
        {QStringLiteral("<"), QStringLiteral("less")},
        {QStringLiteral("="), QStringLiteral("equals")},
    };
    const QString t = text.trimmed();
    for (const auto &p : prefixes)
        if (t.startsWith(p.first))
            return {column, p.second, t.mid(p.first.size()).trimmed()};
    // For example "<> 3" gives notEquals with "3"; text without an operator gives contains.
    return {column, QStringLiteral("contains"), t};
}
