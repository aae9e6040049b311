/*
 * Keeps one owner record's child rows in memory and serves them as a table model, then writes the
 * pending edits as SQL on the owner's connection. load reads the column layout, then every row of
 * the owner, and keeps a copy in m_loaded for cancelChanges. appendRow, setValues and removeRowAt
 * only change memory: each row carries a state, and removed rows that came from the database are
 * queued by key in m_deleted. When the owner is saved, applyUpdates runs the statements and notes
 * new keys per row, and acceptUpdates, after the commit, folds those keys in and makes the result
 * the new baseline.
 */
#include "core/data/TZtCachedRows.h"

#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtSqlEngine.h"
#include "core/localization/ZtLocalize.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

TZtCachedRows::TZtCachedRows(const QString &table, const QString &keyField, const QString &ownerField,
                             int dataTableNo, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_keyField(keyField), m_ownerField(ownerField),
      m_dataTableNo(dataTableNo)
{}

// Keys were stored upper-cased by readLayout, so the lookup ignores case; a field without a size
// in its declared type is not in the hash and value() returns 0.
int TZtCachedRows::fieldSize(const QString &field) const
{
    return m_sizes.value(field.toUpper());
}

void TZtCachedRows::readLayout(TZtConnection &connection)
{
    QSqlQuery q(connection.database());
    q.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"));
    q.addBindValue(m_table);
    if (!q.exec())
        throw EZtError(q.lastError().text());
    m_fields.clear();
    m_sizes.clear();
    static const QRegularExpression sized(QStringLiteral("\\((\\d+)\\)"));
    while (q.next()) {
        const QString name = q.value(0).toString();
        m_fields << name;
        const QRegularExpressionMatch m = sized.match(q.value(1).toString());
        if (m.hasMatch())
            m_sizes.insert(name.toUpper(), m.captured(1).toInt());
    }
    if (m_fields.isEmpty())
        throw EZtError(QStringLiteral("no such table: %1").arg(m_table));
}

void TZtCachedRows::load(TZtConnection &connection, int ownerId)
{
    // The model reset stays open over the whole read, and the catch closes it before rethrowing,
    // so that views never see an unbalanced begin/end pair.
    beginResetModel();
    m_rows.clear();
    m_loaded.clear();
    m_deleted.clear();
    m_pendingDeletes = false;
    try {
        readLayout(connection);
        TZtQuery q(&connection, QStringLiteral("QryDocs"), this,
                   QStringLiteral("SELECT * FROM %1 WHERE %2 = :AOwnerID ORDER BY %3")
                       .arg(ZtSqlQuoted(m_table), ZtSqlQuoted(m_ownerField), ZtSqlQuoted(m_keyField)));
        q.setParam(QStringLiteral("AOwnerID"), ownerId);
        ZtDataTable(dmOpen, m_dataTableNo, q, rmDialogRaise);
        m_rows.reserve(std::size_t(q.recordCount()));
        for (q.first(); !q.eof(); q.next()) {
            Row r;
            for (const QString &f : std::as_const(m_fields))
                r.values.insert(f, q.value(f));
            m_rows.push_back(std::move(r));
        }
        ZtDataClose(q);
    } catch (...) {
        endResetModel();
        throw;
    }
    // The baseline is taken only after a successful read; cancelChanges restores it.
    m_loaded = m_rows;
    endResetModel();
}

void TZtCachedRows::clear()
{
    beginResetModel();
    m_rows.clear();
    m_loaded.clear();
    m_deleted.clear();
    m_pendingDeletes = false;
    endResetModel();
}

void TZtCachedRows::setColumns(const std::vector<Column> &columns)
{
    beginResetModel();
    m_columns = columns;
    endResetModel();
}

// A linear search over the key field; keys of new rows are temporary until acceptUpdates, so a
// lookup by database key finds a new row only after that.
int TZtCachedRows::rowOfKey(int key) const
{
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].values.value(m_keyField).toInt() == key)
            return int(i);
    return -1;
}

int TZtCachedRows::keyAt(int row) const
{
    // An out-of-range row gives 0, not an exception.
    return row >= 0 && row < count() ? m_rows[std::size_t(row)].values.value(m_keyField).toInt() : 0;
}

QVariant TZtCachedRows::value(int row, const QString &field) const
{
    if (row < 0 || row >= count())
        return {};
    return m_rows[std::size_t(row)].values.value(field);
}

int TZtCachedRows::appendRow(int ownerId, const QVariantMap &values, int key)
{
    // Every field of the layout is present, as null, before the caller's values are applied, so
    // applyUpdates can bind a value for each column.
    Row r;
    for (const QString &f : std::as_const(m_fields))
        r.values.insert(f, QVariant());
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        r.values.insert(it.key(), it.value());
    // A nonzero key passed in is kept as it is; a zero key takes ZtTempRecordId instead. The owner
    // field is always set from ownerId, overriding the caller's values.
    r.values.insert(m_keyField, key != 0 ? key : ZtTempRecordId());
    r.values.insert(m_ownerField, ownerId);
    r.state = rsInserted;
    const int row = count();
    beginInsertRows({}, row, row);
    m_rows.push_back(std::move(r));
    endInsertRows();
    emit rowsChanged();
    return row;
}

void TZtCachedRows::setValues(int row, const QVariantMap &values)
{
    if (row < 0 || row >= count())
        return;
    Row &r = m_rows[std::size_t(row)];
    // The key field is never overwritten here, so a row cannot lose its identity through an edit.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (it.key() != m_keyField)
            r.values.insert(it.key(), it.value());
    // An inserted row stays inserted after edits, so it is still written with INSERT, not UPDATE.
    if (r.state == rsUnchanged)
        r.state = rsModified;
    emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
    emit rowsChanged();
}

void TZtCachedRows::removeRowAt(int row)
{
    if (row < 0 || row >= count())
        return;
    beginRemoveRows({}, row, row);
    const Row r = m_rows[std::size_t(row)];
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
    // A row that was never written needs no DELETE; only rows from the database are queued.
    if (r.state != rsInserted) {
        m_deleted.push_back(r.values.value(m_keyField).toInt());
        m_pendingDeletes = true;
    }
    emit rowsChanged();
}

bool TZtCachedRows::hasChanges() const
{
    if (m_pendingDeletes)
        return true;
    for (const Row &r : m_rows)
        if (r.state != rsUnchanged)
            return true;
    return false;
}

void TZtCachedRows::cancelChanges()
{
    beginResetModel();
    m_rows = m_loaded;
    m_deleted.clear();
    m_pendingDeletes = false;
    endResetModel();
}

void TZtCachedRows::applyUpdates(TZtConnection &connection, int ownerId, const QString &failureText)
{
    const QString table = ZtDataTableName(m_dataTableNo);
    for (int key : m_deleted) {
        TZtQuery q(&connection, QStringLiteral("QryDeleteRow"), this,
                   QStringLiteral("DELETE FROM %1 WHERE %2 = :AKey")
                       .arg(ZtSqlQuoted(m_table), ZtSqlQuoted(m_keyField)));
        q.setParam(QStringLiteral("AKey"), key);
        ZtDataQuery(dmExecSql, ZtLocalizeControl(QStringLiteral("001D"), table), q, rmDialogRaise);
    }
    // Rows are not marked as written here: a failed statement or a rollback leaves every state as
    // it was, so the same call can run again.
    for (Row &r : m_rows) {
        if (r.state == rsUnchanged)
            continue;
        QStringList columns;
        QStringList params;
        QStringList sets;
        int n = 0;
        std::vector<std::pair<QString, QVariant>> values;
        // The key column is left out of both statements, so the database assigns it on insert.
        // Parameters are numbered in field order: with fields ID, LakeID, Name, key ID and owner
        // LakeID, an insert becomes INSERT INTO table (LakeID, Name) VALUES (:AV0, :AV1).
        for (const QString &f : std::as_const(m_fields)) {
            if (f.compare(m_keyField, Qt::CaseInsensitive) == 0)
                continue;
            const QString p = QStringLiteral("AV%1").arg(n++);
            // The owner column is bound to ownerId for every written row, updates included, so
            // rows of a new owner get its real key.
            const QVariant v =
                f.compare(m_ownerField, Qt::CaseInsensitive) == 0 ? QVariant(ownerId) : r.values.value(f);
            columns << ZtSqlQuoted(f);
            params << QLatin1Char(':') + p;
            sets << ZtSqlQuoted(f) + QStringLiteral(" = :") + p;
            values.emplace_back(p, v);
        }
        const bool insert = r.state == rsInserted;
        const QString sql =
            insert ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(ZtSqlQuoted(m_table), columns.join(QStringLiteral(", ")),
                              params.join(QStringLiteral(", ")))
                   : QStringLiteral("UPDATE %1 SET %2 WHERE %3 = :AKey")
                         .arg(ZtSqlQuoted(m_table), sets.join(QStringLiteral(", ")), ZtSqlQuoted(m_keyField));
        TZtQuery q(&connection, QStringLiteral("QryApplyRow"), this, sql);
        for (const auto &[p, v] : values)
            q.setParam(p, v);
        if (!insert)
            q.setParam(QStringLiteral("AKey"), r.values.value(m_keyField));
        ZtDataQuery(dmExecSqlRequired, failureText, q, rmDialogRaise);
        // The new key is only noted in newKey; the row's values keep the temporary key until
        // acceptUpdates.
        r.newKey = insert ? int(connection.lastIdentity()) : r.values.value(m_keyField).toInt();
        r.newOwner = ownerId;
    }
}

void TZtCachedRows::acceptUpdates()
{
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        Row &r = m_rows[i];
        if (r.state == rsUnchanged)
            continue;
        // Only rows written by applyUpdates are touched; their noted key and owner replace the
        // temporary ones.
        r.values.insert(m_keyField, r.newKey);
        r.values.insert(m_ownerField, r.newOwner);
        r.state = rsUnchanged;
    }
    m_deleted.clear();
    m_pendingDeletes = false;
    m_loaded = m_rows;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(count() - 1, qMax(0, columnCount() - 1)));
}

int TZtCachedRows::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int TZtCachedRows::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TZtCachedRows::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= count() || index.column() >= columnCount())
        return {};
    const Column &c = m_columns[std::size_t(index.column())];
    const QVariant v = m_rows[std::size_t(index.row())].values.value(c.field);
    // A boolean column gives only a check state and centered alignment, with no display text.
    if (c.boolean) {
        if (role == Qt::CheckStateRole)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return Qt::AlignCenter;
        return {};
    }
    // A null value shows as an empty string.
    if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
        return v.isNull() ? QVariant(QString()) : v;
    return {};
}

QVariant TZtCachedRows::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_columns[std::size_t(section)].caption;
    return QAbstractTableModel::headerData(section, orientation, role);
}
