#include "core/forms/TZtGridModel.h"

#include "core/data/EZtDataError.h"

#include <QLocale>
#include <QSize>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
constexpr int kBlockRows = 200;
constexpr int kMaxCachedRows = 20000;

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

bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b || a.toString() == b.toString();
}
} // namespace

struct TZtGridModel::Node
{
    Node *parent = nullptr;
    int row = 0;
    int level = 0;
    // A detail slot: the one child row of the data row `row` of `parent`, where the next level's
    // rows are shown.
    bool detailSlot = false;
    int detailHeight = 0;
    QVariant value;
    int count = 0;
    bool groupsLoaded = false;
    std::vector<std::unique_ptr<Node>> groups;
    struct Block
    {
        std::vector<QVector<QVariant>> rows;
        quint64 lastUse = 0;
    };
    QHash<int, Block> blocks;
};

TZtGridModel::TZtGridModel(QObject *parent) : QAbstractItemModel(parent), m_root(std::make_unique<Node>()) {}

TZtGridModel::~TZtGridModel() = default;

void TZtGridModel::setSourceQuery(const QString &connectionName, const QString &sql,
                                  const QVariantList &binds, const QString &keyField,
                                  const QList<TZtGridColumn> &columns)
{
    setSource(connectionName, QString(), keyField, columns);
    m_sourceSql = sql;
    m_sourceBinds = binds;
}

void TZtGridModel::setSourceBinds(const QVariantList &binds)
{
    m_sourceBinds = binds;
}

QString TZtGridModel::fromSql() const
{
    // A query source is read as a derived table; its parameters come first in every statement.
    return m_sourceSql.isEmpty() ? quoted(m_table) : QStringLiteral("(%1) AS \"ZtSource\"").arg(m_sourceSql);
}

void TZtGridModel::setDetails(bool on)
{
    beginResetModel();
    m_details = on;
    m_slots.clear();
    endResetModel();
}

bool TZtGridModel::isDetailRow(const QModelIndex &index) const
{
    return index.isValid() && parentNodeOf(index)->detailSlot;
}

QModelIndex TZtGridModel::detailRowOf(const QModelIndex &dataRow) const
{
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
    emit dataChanged(detailRow, detailRow.siblingAtColumn(columnCount() - 1), {Qt::SizeHintRole});
}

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
    for (int i = 0; i < m_columns.size() && i < captions.size(); ++i)
        m_columns[i].caption = captions[i];
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

int TZtGridModel::columnOf(const QString &key) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].key.compare(key, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TZtGridModel::setFilter(const QList<TZtFilterCriterion> &criteria)
{
    m_filter.clear();
    // Criteria on columns this grid does not have are left out.
    for (const TZtFilterCriterion &c : criteria)
        if (columnOf(c.column) >= 0)
            m_filter << c;
}

void TZtGridModel::setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order)
{
    m_sort.clear();
    for (const auto &s : order)
        if (s.first >= 0 && s.first < m_columns.size())
            m_sort << s;
}

void TZtGridModel::setGrouping(const QList<int> &columns)
{
    m_groups.clear();
    for (int c : columns)
        if (c >= 0 && c < m_columns.size() && !m_groups.contains(c))
            m_groups << c;
}

QString TZtGridModel::quoted(const QString &identifier) const
{
    QString s = identifier;
    return QLatin1Char('"') + s.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString TZtGridModel::selectList() const
{
    QStringList cols;
    for (const TZtGridColumn &c : m_columns)
        cols << quoted(c.key);
    cols << quoted(m_keyField);
    return cols.join(QStringLiteral(", "));
}

QString TZtGridModel::sortExpression(int column) const
{
    const TZtGridColumn &c = m_columns[column];
    // Nulls become the lowest value so that row-value comparisons agree with the order.
    return c.textual ? QStringLiteral("IFNULL(%1, '') COLLATE ZtText").arg(quoted(c.key))
                     : QStringLiteral("IFNULL(%1, -1.0e308)").arg(quoted(c.key));
}

QString TZtGridModel::orderClause() const
{
    QStringList terms;
    for (int g : m_groups)
        terms << sortExpression(g);
    for (const auto &s : m_sort)
        terms << sortExpression(s.first) +
                     (s.second == Qt::DescendingOrder ? QStringLiteral(" DESC") : QString());
    terms << quoted(m_keyField);
    return terms.join(QStringLiteral(", "));
}

QString TZtGridModel::whereClause(const Node *node, QVariantList &binds) const
{
    QStringList parts;
    for (const TZtFilterCriterion &f : m_filter) {
        const int col = columnOf(f.column);
        const TZtGridColumn &c = m_columns[col];
        const QString field = quoted(c.key);
        const QString text = c.textual ? QStringLiteral("UCase(%1)").arg(field)
                                       : QStringLiteral("CAST(%1 AS TEXT)").arg(field);
        const QString value = f.value.trimmed();
        if (f.op == QLatin1String("contains") || f.op == QLatin1String("begins")) {
            parts << text + QStringLiteral(" LIKE ? ESCAPE '\\'");
            const QString escaped = likeEscaped(value.toUpper());
            binds << (f.op == QLatin1String("contains") ? QStringLiteral("%") + escaped : escaped) +
                         QStringLiteral("%");
        } else if (f.op == QLatin1String("empty") || f.op == QLatin1String("notEmpty")) {
            const QString empty = QStringLiteral("(%1 IS NULL OR %1 = '')").arg(field);
            parts << (f.op == QLatin1String("empty") ? empty : QStringLiteral("NOT ") + empty);
        } else {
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
                continue;
            if (c.textual) {
                parts << QStringLiteral("UCase(%1) %2 ?").arg(field, op);
                binds << value.toUpper();
            } else {
                bool ok = false;
                const double number =
                    QLocale::c().toDouble(QString(value).replace(QLatin1Char(','), QLatin1Char('.')), &ok);
                parts << QStringLiteral("%1 %2 ?").arg(field, op);
                binds << (ok ? QVariant(number) : QVariant(value));
            }
        }
    }
    // The groups on the way to the node.
    for (const Node *n = node; n && n->parent; n = n->parent) {
        parts << QStringLiteral("%1 IS ?").arg(quoted(m_columns[m_groups[n->level - 1]].key));
        binds << n->value;
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

void TZtGridModel::runQuery(QSqlQuery &q, const QString &sql, const QVariantList &binds) const
{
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
    emit const_cast<TZtGridModel *>(this)->readFailure(message);
}

void TZtGridModel::refresh()
{
    beginResetModel();
    m_slots.clear();
    m_root = std::make_unique<Node>();
    m_cachedRows = 0;
    m_readFailed = false;
    try {
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        QVariantList binds;
        const QString where = whereClause(m_root.get(), binds);
        runQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where), binds);
        m_root->count = q.next() ? q.value(0).toInt() : 0;
    } catch (...) {
        endResetModel();
        throw;
    }
    endResetModel();
}

int TZtGridModel::matchingCount() const
{
    return m_root->count;
}

bool TZtGridModel::holdsGroups(const Node *node) const
{
    return node->level < m_groups.size();
}

void TZtGridModel::loadGroups(Node *node) const
{
    if (node->groupsLoaded || m_readFailed)
        return;
    node->groupsLoaded = true;
    const int column = m_groups[node->level];
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    QVariantList binds;
    const QString where = whereClause(node, binds);
    const QString field = quoted(m_columns[column].key);
    try {
        runQuery(q,
                 QStringLiteral("SELECT %1, COUNT(*) FROM %2%3 GROUP BY %1 ORDER BY %4, %1")
                     .arg(field, fromSql(), where, sortExpression(column)),
                 binds);
    } catch (const EZtError &e) {
        node->groupsLoaded = false;
        reportReadFailure(e.message());
        return;
    }
    while (q.next()) {
        auto child = std::make_unique<Node>();
        child->parent = node;
        child->row = int(node->groups.size());
        child->level = node->level + 1;
        child->value = q.value(0);
        child->count = q.value(1).toInt();
        node->groups.push_back(std::move(child));
    }
}

const QVector<QVariant> *TZtGridModel::rowAt(Node *node, int row) const
{
    if (row < 0 || row >= node->count)
        return nullptr;
    const int block = row / kBlockRows;
    auto it = node->blocks.find(block);
    if (it == node->blocks.end()) {
        if (m_readFailed)
            return nullptr;
        Node::Block loaded;
        QSqlQuery q(QSqlDatabase::database(m_connection, false));
        QVariantList binds;
        const QString where = whereClause(node, binds);
        binds << kBlockRows << block * kBlockRows;
        try {
            runQuery(q,
                     QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT ? OFFSET ?")
                         .arg(selectList(), fromSql(), where, orderClause()),
                     binds);
        } catch (const EZtError &e) {
            reportReadFailure(e.message());
            return nullptr;
        }
        const int width = int(m_columns.size()) + 1;
        while (q.next()) {
            QVector<QVariant> values(width);
            for (int i = 0; i < width; ++i)
                values[i] = q.value(i);
            loaded.rows.push_back(std::move(values));
        }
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
            if (!oldestNode)
                break;
            m_cachedRows -= int(oldestNode->blocks.value(oldestBlock).rows.size());
            oldestNode->blocks.remove(oldestBlock);
            it = node->blocks.find(block);
        }
    }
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
    return static_cast<Node *>(index.internalPointer());
}

TZtGridModel::Node *TZtGridModel::nodeOf(const QModelIndex &index) const
{
    if (!index.isValid())
        return m_root.get();
    Node *parent = parentNodeOf(index);
    if (parent->detailSlot || !holdsGroups(parent))
        return nullptr;
    loadGroups(parent);
    if (index.row() < 0 || index.row() >= int(parent->groups.size()))
        return nullptr;
    return parent->groups[std::size_t(index.row())].get();
}

QModelIndex TZtGridModel::index(int row, int column, const QModelIndex &parent) const
{
    if (parent.isValid() && !isGroupRow(parent)) {
        // The detail slot of a data row.
        if (!m_details || isDetailRow(parent) || row != 0 || column < 0 || column >= columnCount())
            return {};
        return createIndex(0, column, slotOf(parentNodeOf(parent), parent.row()));
    }
    Node *node = nodeOf(parent);
    if (!node || row < 0 || column < 0 || column >= columnCount())
        return {};
    return createIndex(row, column, node);
}

QModelIndex TZtGridModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Node *p = parentNodeOf(child);
    if (p && p->detailSlot)
        return createIndex(p->row, 0, p->parent);
    if (!p || p == m_root.get())
        return {};
    return createIndex(p->row, 0, p->parent);
}

int TZtGridModel::rowCount(const QModelIndex &parent) const
{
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
    return node->count;
}

int TZtGridModel::columnCount(const QModelIndex &) const
{
    return int(m_columns.size());
}

bool TZtGridModel::hasChildren(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return true;
    return isGroupRow(parent) || (m_details && parent.column() == 0 && !isDetailRow(parent));
}

bool TZtGridModel::isGroupRow(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    const Node *node = parentNodeOf(index);
    return !node->detailSlot && holdsGroups(node);
}

QVariant TZtGridModel::valueOf(const QModelIndex &index, int column) const
{
    if (!index.isValid() || isGroupRow(index) || isDetailRow(index))
        return {};
    const QVector<QVariant> *row = rowAt(parentNodeOf(index), index.row());
    return row && column >= 0 && column < row->size() ? row->at(column) : QVariant();
}

QVariant TZtGridModel::keyOf(const QModelIndex &index) const
{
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
        return QStringLiteral("%1 : %2 (%3)").arg(c.caption, value).arg(group->count);
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(m_columns[index.column()].alignment);
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    const QVariant v = valueOf(index, index.column());
    const TZtGridColumn &c = m_columns[index.column()];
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
    m_sort = {qMakePair(column, order)};
    refresh();
}

int TZtGridModel::positionInLeaf(Node *leaf, const QVariant &key) const
{
    // The row's place: the rows of its group that come before it in the sort order.
    QStringList sortTerms;
    QList<bool> descending;
    for (const auto &s : m_sort) {
        sortTerms << sortExpression(s.first);
        descending << (s.second == Qt::DescendingOrder);
    }
    sortTerms << quoted(m_keyField);
    descending << false;

    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    runQuery(q,
             QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                 .arg(sortTerms.join(QStringLiteral(", ")), fromSql(), quoted(m_keyField)),
             {key});
    if (!q.next())
        return -1;
    QVariantList values;
    for (int i = 0; i < sortTerms.size(); ++i)
        values << q.value(i);
    q.finish();

    QVariantList binds;
    QString where = whereClause(leaf, binds);
    QStringList alternatives;
    QVariantList precedeBinds;
    for (int i = 0; i < sortTerms.size(); ++i) {
        QStringList conj;
        for (int j = 0; j < i; ++j) {
            conj << sortTerms[j] + QStringLiteral(" = ?");
            precedeBinds << values[j];
        }
        conj << sortTerms[i] + (descending[i] ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
        precedeBinds << values[i];
        alternatives << QLatin1Char('(') + conj.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    where += (where.isEmpty() ? QStringLiteral(" WHERE (") : QStringLiteral(" AND (")) +
             alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    binds << precedeBinds;
    runQuery(q, QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(fromSql(), where), binds);
    return q.next() ? q.value(0).toInt() : -1;
}

bool TZtGridModel::passesFilter(Node *leaf, const QVariant &key) const
{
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
        if (!m_groups.isEmpty()) {
            QStringList fields;
            for (int g : m_groups)
                fields << quoted(m_columns[g].key);
            QSqlQuery q(QSqlDatabase::database(m_connection, false));
            runQuery(q,
                     QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                         .arg(fields.join(QStringLiteral(", ")), fromSql(), quoted(m_keyField)),
                     {key});
            if (!q.next())
                return {};
            for (int level = 0; level < m_groups.size(); ++level) {
                loadGroups(node);
                Node *found = nullptr;
                for (auto &g : node->groups)
                    if (sameValue(g->value, q.value(level)))
                        found = g.get();
                if (!found)
                    return {};
                parentIndex = index(found->row, 0, parentIndex);
                node = found;
            }
        }
        // The place a row takes is counted among the rows that pass the filter; a row that does
        // not pass has no place of its own, only the row that now stands where it would be.
        const int pos = positionInLeaf(node, key);
        if (pos < 0 || node->count == 0)
            return {};
        if (!passesFilter(node, key)) {
            if (!nearest)
                return {};
            return index(qMin(pos, node->count - 1), 0, parentIndex);
        }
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
        QStringList terms;
        for (int g : m_groups)
            terms << sortExpression(g);
        QList<bool> descending(m_groups.size(), false);
        for (const auto &s : m_sort) {
            terms << sortExpression(s.first);
            descending << (s.second == Qt::DescendingOrder);
        }
        terms << quoted(m_keyField);
        descending << false;

        const TZtGridColumn &c = m_columns[column];
        const QString text = c.textual ? QStringLiteral("UCase(%1)").arg(quoted(c.key))
                                       : QStringLiteral("CAST(%1 AS TEXT)").arg(quoted(c.key));
        auto search = [&](bool afterCurrent) -> QVariant {
            QVariantList binds;
            QString where = whereClause(m_root.get(), binds);
            where += (where.isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + text +
                     QStringLiteral(" LIKE ? ESCAPE '\\'");
            binds << likeEscaped(prefix.toUpper()) + QStringLiteral("%");
            const QVariant fromKey = keyOf(from);
            if (afterCurrent && fromKey.isValid()) {
                QSqlQuery v(QSqlDatabase::database(m_connection, false));
                runQuery(v,
                         QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                             .arg(terms.join(QStringLiteral(", ")), fromSql(), quoted(m_keyField)),
                         {fromKey});
                if (v.next()) {
                    // At or after the current row: not strictly before it.
                    QStringList alternatives;
                    for (int i = 0; i < terms.size(); ++i) {
                        QStringList conj;
                        for (int j = 0; j < i; ++j) {
                            conj << terms[j] + QStringLiteral(" = ?");
                            binds << v.value(j);
                        }
                        conj << terms[i] + (descending[i] ? QStringLiteral(" > ?") : QStringLiteral(" < ?"));
                        binds << v.value(i);
                        alternatives << QLatin1Char('(') + conj.join(QStringLiteral(" AND ")) +
                                            QLatin1Char(')');
                    }
                    where += QStringLiteral(" AND NOT (") + alternatives.join(QStringLiteral(" OR ")) +
                             QLatin1Char(')');
                }
            }
            QSqlQuery q(QSqlDatabase::database(m_connection, false));
            runQuery(q,
                     QStringLiteral("SELECT %1 FROM %2%3 ORDER BY %4 LIMIT 1")
                         .arg(quoted(m_keyField), fromSql(), where, orderClause()),
                     binds);
            return q.next() ? q.value(0) : QVariant();
        };
        QVariant key = search(true);
        if (!key.isValid())
            key = search(false); // from the top again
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
    return {column, QStringLiteral("contains"), t};
}
