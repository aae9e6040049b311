#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

class TZtConnection;

enum TZtDataSetState
{
    dsInactive,
    dsBrowse,
    dsEdit,
    dsInsert
};

// Rows read from the database with a current row. Every failure throws EZtError carrying the
// engine's message; the data-access routines turn it into the system's error texts.
class TZtDataSet : public QObject
{
    Q_OBJECT
public:
    TZtDataSet(TZtConnection *connection, const QString &name, QObject *owner);

    TZtConnection *connection() const { return m_connection; }
    void setConnection(TZtConnection *connection) { m_connection = connection; }
    // " Table" or " Query", as error texts name the kind of data set.
    virtual QString kindText() const = 0;
    QString ownerName() const;

    void open();
    virtual void close();
    bool active() const { return m_state != dsInactive; }
    TZtDataSetState state() const { return m_state; }

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    int recNo() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();

    QStringList fieldNames() const { return m_fields; }
    bool hasField(const QString &field) const { return m_fieldIndex.contains(field.toUpper()); }
    // The current row's value (the edit buffer while editing).
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    // Moves to the first row whose field equals the value (texts compared in upper case).
    bool locate(const QString &field, const QVariant &value);

    // Row changes; data sets that cannot change rows throw.
    virtual void edit();
    virtual void append();
    virtual void insert();
    virtual void post();
    virtual void cancel();
    virtual void deleteRecord();

protected:
    using Row = std::vector<QVariant>;

    // Runs the reading statement in `scratch` (or a statement of its own) and returns the
    // executed query, positioned before its first row.
    virtual QSqlQuery &runSelect(QSqlQuery &scratch) = 0;
    virtual void afterLoad() {}
    int fieldPos(const QString &field) const;
    [[noreturn]] void fail(const QString &message) const;
    void requireActive() const;
    void setCurrent(int row);

    TZtConnection *m_connection;
    QStringList m_fields;
    QHash<QString, int> m_fieldIndex; // upper-cased name -> column
    std::vector<Row> m_rows;
    Row m_buffer;
    std::vector<bool> m_modified;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    TZtDataSetState m_state = dsInactive;
};

// A table opened on a named index: rows in the index's order, seek on the index's fields, and
// row changes written straight to the table.
class TZtTable : public TZtDataSet
{
    Q_OBJECT
public:
    TZtTable(TZtConnection *connection, const QString &name, QObject *owner, const QString &tableName,
             const QString &indexName = QStringLiteral("PrimaryKey"), const QStringList &fields = {});

    QString kindText() const override { return QStringLiteral(" Table"); }
    QString tableName() const { return m_tableName; }
    QString indexName() const { return m_indexName; }
    void setIndexName(const QString &indexName);
    QStringList indexFields() const { return m_indexFields; }
    QString keyField() const { return m_keyField; }
    // Declared size of a text field (0 when it has none).
    int fieldSize(const QString &field) const { return m_sizes.value(field.toUpper()); }

    // Finds the first row whose leading index fields equal the values; false leaves the
    // current row where it was.
    bool seek(const QVariantList &values);

    void edit() override;
    void append() override;
    void insert() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;

protected:
    QSqlQuery &runSelect(QSqlQuery &scratch) override;
    void afterLoad() override;

private:
    void resolveLayout();
    int compareRows(const Row &a, const Row &b) const;
    int compareToKey(const Row &row, const QVariantList &values) const;
    int insertSorted(Row row);
    QSqlQuery execBound(const QString &sql, const QVariantList &values) const;

    QString m_tableName;
    QString m_indexName;
    QStringList m_requestedFields;
    QStringList m_indexFields;
    std::vector<int> m_indexPos;
    QString m_keyField;
    bool m_autoKey = false;
    QHash<QString, int> m_sizes; // upper-cased field -> declared text size
};

// A statement with named parameters (":AName"). Opening reads its rows; execSql runs it.
class TZtQuery : public TZtDataSet
{
    Q_OBJECT
public:
    TZtQuery(TZtConnection *connection, const QString &name, QObject *owner, const QString &sql = {});

    QString kindText() const override { return QStringLiteral(" Query"); }
    QString sql() const { return m_sql; }
    void setSql(const QString &sql);
    void setParam(const QString &name, const QVariant &value);
    QVariant param(const QString &name) const { return m_params.value(name); }

    void prepare();
    void unprepare();
    bool prepared() const { return m_prepared != nullptr; }
    // Runs the statement; returns the number of rows it changed.
    int execSql();

    void close() override;

protected:
    QSqlQuery &runSelect(QSqlQuery &scratch) override;

private:
    void bindAll(QSqlQuery &query) const;

    QString m_sql;
    QSet<QString> m_sqlParams; // the parameter names the statement uses
    QHash<QString, QVariant> m_params;
    std::unique_ptr<QSqlQuery> m_prepared;
};
