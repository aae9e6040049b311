#pragma once

#include <QAbstractTableModel>
#include <QDateTime>
#include <QStringList>
#include <QVariant>
#include <vector>

class TZtConnection;

// The child rows of a record kept in memory while the record's window is open (the documents of
// a lake, the photographs of a survey): added, changed and deleted there, and written to the
// database only when the owner record is saved, inside the owner's transaction. A new row gets a
// temporary negative key (-1, -2, ...) until it is written.
//
// As a table model it shows the columns given to setColumns; booleans stored as 0/1 show as
// check states.
class TZtCachedRows : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString caption;
        bool boolean = false;
    };

    TZtCachedRows(const QString &table, const QString &keyField, const QString &ownerField, int dataTableNo,
                  QObject *parent = nullptr);

    QString table() const { return m_table; }
    QString keyField() const { return m_keyField; }
    QString ownerField() const { return m_ownerField; }
    QStringList fieldNames() const { return m_fields; }
    // Declared size of a text field (0 when it has none).
    int fieldSize(const QString &field) const;

    // Reads the owner's rows (by key); a failure goes through the data-access error handling.
    void load(TZtConnection &connection, int ownerId);
    // Empties the cache (no database access).
    void clear();

    void setColumns(const std::vector<Column> &columns);

    int count() const { return int(m_rows.size()); }
    int rowOfKey(int key) const;
    int keyAt(int row) const;
    QVariant value(int row, const QString &field) const;

    // A new row with a temporary key and the owner id; returns its row.
    int appendRow(int ownerId, const QVariantMap &values);
    void setValues(int row, const QVariantMap &values);
    void removeRowAt(int row);

    bool hasChanges() const;
    // Drops every pending change: the rows are as last loaded or written.
    void cancelChanges();

    // Writes the pending changes on the connection, which must be in a transaction: deletes,
    // updates, and inserts with `ownerId` as owner (the owner's real key once it has one).
    // Statement failures raise EZtDataError (an insert or update with `failureText`); the cache
    // keeps its pending state until acceptUpdates, so a rolled-back save can be repeated.
    void applyUpdates(TZtConnection &connection, int ownerId, const QString &failureText);
    // After the transaction committed: new rows take their database keys and the owner id,
    // and nothing is pending any more.
    void acceptUpdates();

    // The model.
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // Any change of the rows made through this object (not a load).
    void rowsChanged();

private:
    enum RowState
    {
        rsUnchanged,
        rsInserted,
        rsModified
    };
    struct Row
    {
        QVariantMap values;
        RowState state = rsUnchanged;
        int newKey = 0;   // the database key given by applyUpdates
        int newOwner = 0; // the owner id written by applyUpdates
    };

    void readLayout(TZtConnection &connection);

    QString m_table;
    QString m_keyField;
    QString m_ownerField;
    int m_dataTableNo;
    QStringList m_fields;
    QHash<QString, int> m_sizes;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    std::vector<Row> m_loaded;  // as last loaded or written, for cancelChanges
    std::vector<int> m_deleted; // keys of loaded rows deleted since
    bool m_pendingDeletes = false;
};
