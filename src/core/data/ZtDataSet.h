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

    virtual int recordCount() const { return int(m_rows.size()); }
    virtual bool isEmpty() const { return m_rows.empty(); }
    // Position of the current row, from 0 (-1 when there is none).
    virtual int recNo() const { return m_current; }
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    virtual void first();
    virtual void next();
    virtual void prior();
    virtual void last();

    QStringList fieldNames() const { return m_fields; }
    bool hasField(const QString &field) const { return m_fieldIndex.contains(field.toUpper()); }
    // The current row's value (the edit buffer while editing).
    QVariant value(const QString &field) const;
    void setValue(const QString &field, const QVariant &value);
    // Moves to the first row whose field equals the value (texts compared in upper case).
    virtual bool locate(const QString &field, const QVariant &value);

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
    void positionFirst();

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

// A table opened on a named index. It holds only the rows in use: a seek reads the row it finds,
// moving on reads the neighbouring rows by their key (never by counting), and a walk through the
// whole table reads it page by page. Rows are ordered by the index's fields, then the primary key;
// nulls come first and texts compare in Unicode upper case.
//
// Row changes are written straight to the table, and only while the row still holds what was read:
// its ChangeDate and ChangeID where the data set has them, else the values of the columns written.
// A row another user changed or deleted since it was read raises EZtRowConflict.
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
    // Reads the current row again as it is in the database now; false when it is gone.
    bool refreshRecord();

    int recordCount() const override;
    bool isEmpty() const override;
    int recNo() const override;
    void first() override;
    void next() override;
    void prior() override;
    void last() override;
    bool locate(const QString &field, const QVariant &value) override;

    void close() override;
    void edit() override;
    void append() override;
    void insert() override;
    void post() override;
    void cancel() override;
    void deleteRecord() override;

    // Rows read per step when moving on; small, as only the rows in use are held.
    static constexpr int PageSize = 50;

protected:
    QSqlQuery &runSelect(QSqlQuery &scratch) override;
    void afterLoad() override;

private:
    struct Clause
    {
        QString sql;
        QVariantList values;
    };

    void resolveLayout();
    QString selectList() const;
    QString orderBy(bool descending) const;
    QString orderColumn(int i) const;
    QVariantList orderValues(const Row &row) const;
    // The conditions that select, in order, the rows after (or before) a row's order values.
    std::vector<Clause> branches(const QVariantList &boundary, bool after) const;
    std::vector<Row> readRows(const QString &where, const QVariantList &values, bool descending,
                              int limit) const;
    Row readByKey(const QVariant &key) const;
    void showPage(std::vector<Row> rows, int current, bool atStart, bool atEnd);
    // The check that the row still holds what was read, for an UPDATE or DELETE of it.
    Clause unchangedSince(const Row &loaded, bool forDelete) const;
    [[noreturn]] void failConflict(const QVariant &key) const;
    // Runs a statement, prepared once while the table is open; the caller finishes it.
    QSqlQuery &execBound(const QString &sql, const QVariantList &values) const;

    QString m_tableName;
    QString m_indexName;
    QStringList m_requestedFields;
    QStringList m_indexFields;
    QStringList m_orderFields; // the index's fields and, unless among them, the primary key
    std::vector<int> m_orderPos;
    QSet<QString> m_textFields;    // upper-cased names of the fields with text affinity
    QSet<QString> m_notNullFields; // upper-cased names of the fields that never hold null
    QString m_keyField;
    bool m_autoKey = false;
    QHash<QString, int> m_sizes; // upper-cased field -> declared text size
    bool m_atStart = true;       // the held rows begin with the table's first row
    bool m_atEnd = true;         // the held rows end with the table's last row
    mutable QHash<QString, std::shared_ptr<QSqlQuery>> m_statements; // prepared while open, by their text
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
