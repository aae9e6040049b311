#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QThread>
#include <QStringList>
#include <functional>
#include <map>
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
    // The caption's code: a six-character indicator code (the field's label) or a UI text code.
    QString captionCode;
    // A UI text code shown in brackets after the caption ("South Limit Latitude (Decimal Degrees)").
    QString captionNoteCode;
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

// One criterion as SQL on its column, comparing as the grid does (text without regard to case);
// its values are appended to binds. Empty for an unknown operator.
QString ZtGridCriterionSql(const TZtGridColumn &column, const TZtFilterCriterion &criterion,
                           QVariantList &binds);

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
    // A query source: the rows of fixed SQL whose parameters (`?`) take the binds, in order.
    void setSourceQuery(const QString &connectionName, const QString &sql, const QVariantList &binds,
                        const QString &keyField, const QList<TZtGridColumn> &columns);
    void setSourceBinds(const QVariantList &binds);
    const QList<TZtGridColumn> &columns() const { return m_columns; }

    // Master-detail: every data row holds one detail row, where the view shows the next level's
    // rows (a widget of its own); its height is what the view gives it.
    void setDetails(bool on);
    bool hasDetails() const { return m_details; }
    bool isDetailRow(const QModelIndex &index) const;
    QModelIndex detailRowOf(const QModelIndex &dataRow) const;
    QModelIndex masterRowOf(const QModelIndex &detailRow) const;
    void setDetailHeight(const QModelIndex &detailRow, int height);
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
    // Counting many rows moves to the background: until it ends the grid holds the matching rows
    // found among the first rows read (countPending), and countKnown brings the rest.
    void refresh();
    // Rows that match the filter (so far, while the count is pending).
    int matchingCount() const;
    bool countPending() const { return m_countPending; }
    // How many rows are counted on the spot before the count moves to the background.
    void setCountSampleRows(int rows) { m_countSampleRows = rows; }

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
    // The count of matching rows, once known.
    void countKnown(int count);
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
    struct SortTerm
    {
        QString expression;
        int column; // in a row's values; the key stands after the columns
        bool descending;
    };
    QList<SortTerm> sortTerms() const;
    QString orderClause(bool reversed = false) const;
    QVariantList sortValues(const QVector<QVariant> &row) const;
    // Rows after (or before) the sort values in the grid's order.
    QString beyondClause(const QVariantList &values, bool forward, QVariantList &binds) const;
    std::vector<QVector<QVariant>> readRows(Node *node, const QVariantList *from, bool forward, int limit,
                                            int skip) const;
    std::vector<QVector<QVariant>> readBlock(Node *node, int block) const;
    QString sortExpression(int column) const;
    QString selectList() const;
    QString quoted(const QString &identifier) const;
    QString fromSql() const;
    Node *slotOf(Node *leaf, int row) const;
    int positionInLeaf(Node *leaf, const QVariant &key) const;
    QVariantList sortValuesOfKey(const QVariant &key) const;
    // The conditions, in reading order, that together give the rows beyond the values; `split`
    // lets the nulls of the first term be a piece of their own, so each piece reads by a range.
    QList<QPair<QString, QVariantList>> beyondPieces(const QVariantList &from, bool forward, bool split) const;
    void runQuery(class QSqlQuery &q, const QString &sql, const QVariantList &binds) const;
    void reportReadFailure(const QString &message) const;
    void startBackgroundCount(const QString &sql, const QVariantList &binds);
    void applyCount(int count);
    // Finishes a pending count now (a seek needs every row's place).
    void ensureCounted();
    bool passesFilter(Node *leaf, const QVariant &key) const;

    QString m_connection;
    QString m_table;
    QString m_sourceSql;
    QVariantList m_sourceBinds;
    bool m_details = false;
    mutable std::map<std::pair<Node *, int>, std::unique_ptr<Node>> m_slots;
    QString m_keyField;
    QList<TZtGridColumn> m_columns;
    QList<TZtFilterCriterion> m_filter;
    QList<QPair<int, Qt::SortOrder>> m_sort;
    QList<int> m_groups;
    std::unique_ptr<Node> m_root;
    mutable int m_cachedRows = 0;
    mutable quint64 m_useClock = 0;
    mutable bool m_readFailed = false;
    int m_countSampleRows = 50000;
    bool m_countPending = false;
    quint64 m_countGeneration = 0; // a count that ends after the next refresh is dropped
    QList<QPointer<QThread>> m_counters;
};
