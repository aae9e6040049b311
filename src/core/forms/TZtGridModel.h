#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// One column of a grid: a field of the table.
struct TZtGridColumn
{
    TZtGridColumn() = default;
    TZtGridColumn(const QString &k, const QString &c = {}, bool text = true)
        : key(k), caption(c), textual(text)
    {}

    QString key; // the field; also the column's key in saved layouts and filters
    QString caption;
    bool textual = true; // compared and sorted as text, without regard to case
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    std::function<QString(const QVariant &)> display; // optional formatting
};

// One criterion of a grid filter. Operators: contains, begins, equals, notEquals, greater,
// greaterOrEqual, less, lessOrEqual, empty, notEmpty.
struct TZtFilterCriterion
{
    QString column;
    QString op;
    QString value;
    bool operator==(const TZtFilterCriterion &o) const = default;
};

// The rows of one table for a grid, read from the database in blocks as they are shown, never
// all at once: filtering, sorting, grouping and counting run as SQL on the connection. Rows
// under groups are loaded when a group is opened. Every value reaches SQL as a bound parameter.
class TZtGridModel : public QAbstractItemModel
{
    Q_OBJECT
public:
    explicit TZtGridModel(QObject *parent = nullptr);
    ~TZtGridModel() override;

    void setSource(const QString &connectionName, const QString &table, const QString &keyField,
                   const QList<TZtGridColumn> &columns);
    const QList<TZtGridColumn> &columns() const { return m_columns; }
    // Captions in the session language, set when the window is localized.
    void setColumnCaptions(const QStringList &captions);
    int columnOf(const QString &key) const;
    QString keyField() const { return m_keyField; }

    void setFilter(const QList<TZtFilterCriterion> &criteria);
    const QList<TZtFilterCriterion> &filter() const { return m_filter; }
    void setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order);
    const QList<QPair<int, Qt::SortOrder>> &sortOrder() const { return m_sort; }
    void setGrouping(const QList<int> &columns);
    const QList<int> &grouping() const { return m_groups; }

    // Reads the counts again and resets the view; raises EZtError when the table cannot be read.
    void refresh();
    // Rows that match the filter.
    int matchingCount() const;

    bool isGroupRow(const QModelIndex &index) const;
    QVariant keyOf(const QModelIndex &index) const;
    QVariant valueOf(const QModelIndex &index, int column) const;
    // The data row of a key (opening the groups on its way) when it passes the filter; otherwise,
    // with `nearest`, the row now in its place in the grid's order, else an invalid index.
    QModelIndex indexOfKey(const QVariant &key, bool nearest = false);
    // Whether a read failed since the last refresh; reads stay off until the next refresh.
    bool readFailed() const { return m_readFailed; }
    // The first data row at or after `from` (in the grid's order) whose value in the column begins
    // with the text, ignoring case; invalid when there is none.
    QModelIndex findPrefix(int column, const QString &prefix, const QModelIndex &from);
    // The first data row in the grid's order (opening groups), or invalid when empty.
    QModelIndex firstDataRow();

    // The filter criterion a filter-row text stands for (">5" greater, "=x" equals, else contains).
    static TZtFilterCriterion criterionFromText(const QString &column, const QString &text);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    bool hasChildren(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // Rows held in memory now (for measuring).
    int cachedRows() const;

signals:
    // A read failed while rows were shown, searched or opened (not in refresh(), which raises).
    void readFailure(const QString &message);

private:
    struct Node;
    Node *nodeOf(const QModelIndex &index) const; // the node an index (group row) stands for
    Node *parentNodeOf(const QModelIndex &index) const;
    bool holdsGroups(const Node *node) const;
    void loadGroups(Node *node) const;
    const QVector<QVariant> *rowAt(Node *node, int row) const;
    QString whereClause(const Node *node, QVariantList &binds) const;
    QString orderClause() const;
    QString sortExpression(int column) const;
    QString selectList() const;
    QString quoted(const QString &identifier) const;
    int positionInLeaf(Node *leaf, const QVariant &key) const;
    void runQuery(class QSqlQuery &q, const QString &sql, const QVariantList &binds) const;
    void reportReadFailure(const QString &message) const;
    bool passesFilter(Node *leaf, const QVariant &key) const;

    QString m_connection;
    QString m_table;
    QString m_keyField;
    QList<TZtGridColumn> m_columns;
    QList<TZtFilterCriterion> m_filter;
    QList<QPair<int, Qt::SortOrder>> m_sort;
    QList<int> m_groups;
    std::unique_ptr<Node> m_root;
    mutable int m_cachedRows = 0;
    mutable quint64 m_useClock = 0;
    mutable bool m_readFailed = false;
};
