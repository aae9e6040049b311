/*
 * Wraps one grid model and view into a browser grid. Fixed parameters and the user's filter-row
 * text are merged into one criteria list. That list only takes effect when reload refreshes the
 * model, so a parameter set before reload is applied then. Reload also opens and spans every group
 * row, then reports a focus change. The focus moves skip group rows where needed and always end in
 * exactly one focusChanged signal, so listeners reread the current row after every move.
 */
#include "ui/browser/TZtBrowserGrid.h"

#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"

#include <QHeaderView>
#include <QMenu>
#include <QVBoxLayout>

TZtBrowserGrid::TZtBrowserGrid(const QString &objectName, QWidget *parent)
    : QWidget(parent), m_view(new TZtGridView(this)), m_model(new TZtGridModel(this))
{
    setObjectName(objectName);
    // The view is named after the grid, e.g. "GrdSurvey" gives "GrdSurveyView".
    m_view->setObjectName(objectName + QStringLiteral("View"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setModel(m_model);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { emit focusChanged(); });
    // Groups cannot be collapsed or opened by the user; a double-click is only passed on as
    // dataRowDoubleClicked.
    m_view->setExpandsOnDoubleClick(false);
    m_view->setItemsExpandable(false);
    m_view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->header(), &QWidget::customContextMenuRequested, this, &TZtBrowserGrid::headerMenu);
    connect(m_view, &TZtGridView::dataRowDoubleClicked, this, [this] { emit dataRowDoubleClicked(); });
    connect(m_view->filterHeader(), &TZtFilterHeader::filterEdited, this, [this] {
        // applyFilter only stores the criteria; the reload that follows reads the rows with them,
        // and focus then starts again at the first data row.
        applyFilter();
        reload();
        focusFirstDataRow();
    });
    connect(m_view->header(), &QHeaderView::sectionClicked, this, [this](int section) {
        // Clicking a header sorts only while user filtering is on, matching the clickable sections
        // set in setUserFiltering.
        if (!m_userFiltering)
            return;
        // Descending only when the clicked section is already the first sort key and ascending.
        // For example, with order [(2, ascending)], a click on section 2 gives descending and a
        // click on 3 gives ascending. The new order always has this single key.
        const auto order = m_model->sortOrder();
        const bool ascending =
            order.isEmpty() || order.first().first != section || order.first().second == Qt::DescendingOrder;
        m_model->setSortOrder({{section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder}});
        m_view->header()->setSortIndicatorShown(true);
        m_view->header()->setSortIndicator(section, ascending ? Qt::AscendingOrder : Qt::DescendingOrder);
        // The focused record's key is taken before the reload so the same record can be found
        // again; a group row or no focus gives an invalid key and focus falls to the first data
        // row.
        const QVariant key = currentKey();
        reload();
        if (!key.isValid() || !focusKey(key))
            focusFirstDataRow();
    });
}

void TZtBrowserGrid::setSource(const QString &table, const QString &keyField,
                               const QList<TZtGridColumn> &columns)
{
    // Rows come from the main connection. Filter editors and parameters are cleared, so parameters
    // must be set after the source.
    m_model->setSource(ZtMainDataModule()->ADOConnMain->connectionName(), table, keyField, columns);
    m_view->filterHeader()->resetEditors();
    m_params.clear();
}

void TZtBrowserGrid::setCaptions(const QStringList &captions)
{
    m_model->setColumnCaptions(captions);
}

void TZtBrowserGrid::setColumnHidden(const QString &column, bool hidden)
{
    const int c = m_model->columnOf(column);
    if (c >= 0)
        m_view->setColumnHidden(c, hidden);
}

bool TZtBrowserGrid::columnHidden(const QString &column) const
{
    const int c = m_model->columnOf(column);
    // An unknown column counts as hidden.
    return c < 0 || m_view->isColumnHidden(c);
}

void TZtBrowserGrid::setUserFiltering(bool on)
{
    m_userFiltering = on;
    m_view->filterHeader()->setFilterRowVisible(on);
    m_view->header()->setSectionsClickable(on);
}

void TZtBrowserGrid::setParameter(const QString &column, const QVariant &value)
{
    // Any earlier criterion on the same column is dropped first, so each column has at most one
    // parameter; the value is compared as text with "equals".
    m_params.erase(std::remove_if(m_params.begin(), m_params.end(),
                                  [&](const TZtFilterCriterion &c) { return c.column == column; }),
                   m_params.end());
    m_params << TZtFilterCriterion{column, QStringLiteral("equals"), value.toString()};
    applyFilter();
}

void TZtBrowserGrid::spanGroups(const QModelIndex &parent)
{
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        // Group rows are taken to come before data rows under a parent, so the first data row ends
        // the scan at that level; each group is descended so nested groups span too.
        if (!m_model->isGroupRow(i))
            return;
        m_view->setFirstColumnSpanned(r, parent, true);
        spanGroups(i);
    }
}

void TZtBrowserGrid::applyFilter()
{
    // Parameters always apply; filter-row text is added per column only with user filtering on,
    // and blank text adds nothing.
    QList<TZtFilterCriterion> criteria = m_params;
    if (m_userFiltering)
        for (int c = 0; c < m_model->columnCount(); ++c) {
            const QString text = m_view->filterHeader()->filterText(c);
            if (!text.trimmed().isEmpty())
                criteria << TZtGridModel::criterionFromText(m_model->columns()[c].key, text);
        }
    m_model->setFilter(criteria);
}

void TZtBrowserGrid::setGrouping(const QString &column)
{
    const int c = m_model->columnOf(column);
    // An unknown column, including an empty name, removes grouping; at most one grouping level is
    // set here.
    m_model->setGrouping(c >= 0 ? QList<int>{c} : QList<int>{});
}

void TZtBrowserGrid::setSort(const QString &column)
{
    const int c = m_model->columnOf(column);
    m_model->setSortOrder(c >= 0 ? QList<QPair<int, Qt::SortOrder>>{{c, Qt::AscendingOrder}}
                                 : QList<QPair<int, Qt::SortOrder>>{});
}

void TZtBrowserGrid::reload()
{
    m_model->refresh();
    // Groups are always open, their captions across the whole row.
    if (!m_model->grouping().isEmpty()) {
        m_view->expandAll();
        spanGroups({});
    }
    // Emitted after the refresh so listeners see the new rows even when no current index changed.
    emit focusChanged();
}

bool TZtBrowserGrid::isEmpty() const
{
    // Counts matching data rows as reported by the model, not group rows.
    return m_model->matchingCount() == 0;
}

int TZtBrowserGrid::rowCount() const
{
    return m_model->matchingCount();
}

bool TZtBrowserGrid::currentIsGroup() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && m_model->isGroupRow(i);
}

bool TZtBrowserGrid::currentIsData() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && !m_model->isGroupRow(i);
}

QVariant TZtBrowserGrid::value(const QString &column) const
{
    const QModelIndex i = m_view->currentIndex();
    const int c = m_model->columnOf(column);
    if (!i.isValid() || c < 0)
        return {};
    if (m_model->isGroupRow(i))
        return groupValue(i, c);
    return m_model->valueOf(i, c);
}

QVariant TZtBrowserGrid::groupValue(const QModelIndex &group, int column) const
{
    // A group row holds the value of its grouped column only, the value of every row below it.
    const QList<int> &groups = m_model->grouping();
    // The group's depth picks its grouping column. For example, with grouping [3, 5], a group
    // inside a top-level group has depth 1 and answers only for column 5.
    int depth = 0;
    for (QModelIndex p = group.parent(); p.isValid(); p = p.parent())
        ++depth;
    if (depth >= groups.size() || groups[depth] != column)
        return {};
    QModelIndex row = group;
    // The value is read from the first data row found by descending first children; a group with
    // no data row gives an invalid value.
    while (row.isValid() && m_model->isGroupRow(row))
        row = m_model->index(0, 0, row);
    return row.isValid() ? m_model->valueOf(row, column) : QVariant();
}

QVariant TZtBrowserGrid::currentKey() const
{
    const QModelIndex i = m_view->currentIndex();
    // Group rows have no key.
    return i.isValid() && !m_model->isGroupRow(i) ? m_model->keyOf(i) : QVariant();
}

int TZtBrowserGrid::focusedRowIndex() const
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return -1;
    int n = 0;
    // Counts the shown rows above via indexAbove, group rows included; since groups are kept open
    // this is the row's position in the list.
    while ((i = m_view->indexAbove(i)).isValid())
        ++n;
    return n;
}

bool TZtBrowserGrid::focusedIsLast() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && !m_view->indexBelow(i).isValid();
}

void TZtBrowserGrid::setFocusIndex(const QModelIndex &index)
{
    const QModelIndex cell = index.sibling(index.row(), 0);
    // The selection model emits currentChanged only when the index differs, so an unchanged focus
    // is reported here, keeping exactly one focusChanged per call.
    const bool same = m_view->currentIndex() == cell;
    m_view->setCurrentIndex(cell);
    m_view->scrollTo(cell);
    if (same)
        emit focusChanged();
}

bool TZtBrowserGrid::focusFirstDataRow()
{
    const QModelIndex first = m_model->firstDataRow();
    if (!first.isValid()) {
        // With no matching data row the focus is cleared and nothing is emitted here.
        m_view->setCurrentIndex({});
        return false;
    }
    if (!m_model->grouping().isEmpty())
        m_view->expandAll();
    setFocusIndex(first);
    return true;
}

bool TZtBrowserGrid::focusLastDataRow()
{
    // The last shown row, inside the last group when grouped.
    QModelIndex last;
    // Follows the last child down through groups until a data row; a last group with no children
    // leaves a group row and gives false.
    for (QModelIndex parent; m_model->rowCount(parent) > 0;) {
        last = m_model->index(m_model->rowCount(parent) - 1, 0, parent);
        if (!m_model->isGroupRow(last))
            break;
        parent = last;
    }
    if (!last.isValid() || m_model->isGroupRow(last))
        return false;
    setFocusIndex(last);
    return true;
}

bool TZtBrowserGrid::focusKey(const QVariant &key)
{
    const QModelIndex found = m_model->indexOfKey(key);
    if (!found.isValid())
        return false;
    if (!m_model->grouping().isEmpty())
        m_view->expandAll();
    setFocusIndex(found);
    return true;
}

bool TZtBrowserGrid::focusGroup(const QVariant &value)
{
    // Only top-level rows are compared, against the first grouping column, and the scan stops at
    // the first data row.
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex i = m_model->index(r, 0);
        if (!m_model->isGroupRow(i))
            break;
        if (groupValue(i, m_model->grouping().value(0)) == value) {
            setFocusIndex(i);
            return true;
        }
    }
    return false;
}

bool TZtBrowserGrid::focusNextDataRow()
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return false;
    // Moves through the shown rows, so hidden or collapsed rows are never reached; group rows are
    // passed over.
    while ((i = m_view->indexBelow(i)).isValid())
        if (!m_model->isGroupRow(i)) {
            setFocusIndex(i);
            return true;
        }
    return false;
}

bool TZtBrowserGrid::focusPriorDataRow()
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return false;
    while ((i = m_view->indexAbove(i)).isValid())
        if (!m_model->isGroupRow(i)) {
            setFocusIndex(i);
            return true;
        }
    return false;
}

void TZtBrowserGrid::headerMenu(const QPoint &pos)
{
    // Showing or hiding columns from the column headers.
    QMenu menu(this);
    for (int c = 0; c < m_model->columnCount(); ++c) {
        // Column keys listed in the view's ztFixedHidden property are left out of the menu, so the
        // user cannot show them.
        if (m_view->property("ztFixedHidden").toStringList().contains(m_model->columns()[c].key))
            continue;
        QAction *a = menu.addAction(m_model->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!m_view->isColumnHidden(c));
        // Each toggle hides or shows its column at once; the menu and its actions end with exec's
        // return.
        connect(a, &QAction::toggled, this, [this, c](bool on) { m_view->setColumnHidden(c, !on); });
    }
    menu.exec(m_view->header()->mapToGlobal(pos));
}
