#pragma once

#include <QFrame>
#include <QList>
#include <QTreeView>

class TZtFilterHeader;
class TZtGridModel;
class QHBoxLayout;
class QLabel;

// The grid: a read-only tree of rows (groups open to their rows) with whole-row selection, the
// filter header and incremental search.
class TZtGridView : public QTreeView
{
    Q_OBJECT
public:
    explicit TZtGridView(QWidget *parent = nullptr);

    TZtFilterHeader *filterHeader() const { return m_header; }
    TZtGridModel *gridModel() const;
    void refreshGeometry() { updateGeometries(); }
    int rowHeightOf(const QModelIndex &index) const { return rowHeight(index); }

    // Typing finds the next row whose value in the focused column begins with what was typed.
    void setIncrementalSearch(bool on);
    bool incrementalSearch() const { return m_incSearch; }
    QString searchText() const { return m_search; }

    // Columns that stay at the left while the grid scrolls sideways (moved there first).
    void setFixedColumns(const QList<int> &logical);
    const QList<int> &fixedColumns() const { return m_fixed; }
    // The width the fixed columns cover at the left of the viewport.
    int fixedWidth() const;
    // Over the fixed columns, their cells (wherever the grid has scrolled).
    QModelIndex indexAt(const QPoint &point) const override;

signals:
    void dataRowDoubleClicked(const QModelIndex &index);

protected:
    void updateGeometries() override;
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                 const QModelIndex &index) const override;
    void scrollContentsBy(int dx, int dy) override;

private:
    TZtFilterHeader *m_header;
    bool m_incSearch = false;
    QString m_search;
    qint64 m_lastKey = 0;
    int m_searchColumn = -1;
    QList<int> m_fixed;

    void drawFixedCells(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // A point over the fixed columns, where they would be without scrolling.
    QPoint unscrolled(const QPoint &p) const;
};

// Where columns are dropped (or chosen) to group the grid by them; each grouped column shows as
// a chip that removes the grouping when clicked.
class TZtGroupByBox : public QFrame
{
    Q_OBJECT
public:
    explicit TZtGroupByBox(QWidget *parent = nullptr);
    void setColumns(const QList<int> &columns, const QStringList &captions);

signals:
    void columnDropped(int column);
    void columnRemoved(int column);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QHBoxLayout *m_layout;
    QLabel *m_prompt;
};
