/*
 * Shows a grid model as a read-only tree with whole-row selection, group rows painted as bold
 * headings and columns that stay pinned at the left while the grid scrolls sideways. Pinning works
 * in three places: drawRow paints the fixed cells again over whatever scrolled under them, indexAt
 * maps points over them back to their unscrolled position, and scrolling repaints them.
 * Incremental search captures printable keys, collects them into a prefix and moves the focus to
 * the next match in the focused column. TZtGroupByBox accepts column headers dragged from the
 * filter header and shows each grouped column as a chip that signals its removal when clicked.
 */
#include "ui/forms/TZtGridView.h"

#include "core/app/ZtSession.h"
#include "core/forms/TZtGridModel.h"
#include "ui/forms/TZtFilterHeader.h"

#include <QDateTime>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QToolButton>

TZtGridView::TZtGridView(QWidget *parent) : QTreeView(parent), m_header(new TZtFilterHeader(this))
{
    setHeader(m_header);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    setAlternatingRowColors(true);
    setRootIsDecorated(false);
    // The grid sorts in SQL when the header's sort indicator changes, not through the view; turning
    // the view's sorting off also makes the sections unclickable, so they are made clickable again.
    setSortingEnabled(false);
    m_header->setSectionsClickable(true);
    m_header->setSortIndicatorShown(true);
    // Column -1 means no section carries the sort mark until the panel sets an order.
    m_header->setSortIndicator(-1, Qt::AscendingOrder);
    setAllColumnsShowFocus(true);
    setExpandsOnDoubleClick(true);
    // The header scrolls its pixels: the editors and buttons follow, the fixed sections are
    // painted again.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        m_header->placeEditors();
        if (!m_fixed.isEmpty())
            m_header->viewport()->update();
    });
}

void TZtGridView::setFixedColumns(const QList<int> &logical)
{
    // The view keeps its own copy so drawRow and scrolling can check whether pinned columns exist
    // without asking the header.
    m_fixed = logical;
    m_header->setFixedSections(logical);
    viewport()->update();
}

int TZtGridView::fixedWidth() const
{
    return m_header->fixedWidth();
}

QPoint TZtGridView::unscrolled(const QPoint &p) const
{
    // Example: offset 100, fixed width 80, click at x 30: the point becomes x -70, and the base
    // lookup, which adds the offset back, lands on content position 30, inside the pinned column.
    // Points right of the fixed width, or with no scrolling, pass unchanged.
    const int offset = horizontalOffset();
    return offset > 0 && p.x() < fixedWidth() ? QPoint(p.x() - offset, p.y()) : p;
}

void TZtGridView::scrollContentsBy(int dx, int dy)
{
    QTreeView::scrollContentsBy(dx, dy);
    // Scrolling moves the painted pixels, the fixed cells with them: paint them again.
    if (dx != 0 && !m_fixed.isEmpty())
        viewport()->update();
}

QModelIndex TZtGridView::indexAt(const QPoint &point) const
{
    return QTreeView::indexAt(unscrolled(point));
}

void TZtGridView::drawFixedCells(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The fixed columns drawn where they would be without scrolling, over what scrolled under them.
    const int width = fixedWidth();
    const QRect area(0, option.rect.y(), width, option.rect.height());
    // Rows are selected whole, so column 0's selection stands for the row.
    const bool selected = selectionModel() && selectionModel()->isSelected(index.siblingAtColumn(0));
    // The row's parity within its parent picks the alternate colour, which keeps the filled
    // background in step with the stripes the base view paints.
    const bool alternate = alternatingRowColors() && (index.row() & 1);
    painter->fillRect(area, selected ? palette().brush(QPalette::Highlight)
                                     : palette().brush(alternate ? QPalette::AlternateBase : QPalette::Base));
    // The number of ancestors gives the tree indentation for the column that carries the branches.
    int depth = 0;
    for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
        ++depth;
    for (int c : m_fixed) {
        // Logical indexes that are out of range or hidden are skipped and leave only the
        // background fill.
        if (c < 0 || c >= header()->count() || isColumnHidden(c))
            continue;
        QRect cell(header()->sectionPosition(c), option.rect.y(), header()->sectionSize(c), option.rect.height());
        if (c == treePosition()) {
            // Example: indentation 20, depth 1, root not decorated: 20 pixels for the branch lines
            // before the cell's text.
            const int indent = indentation() * (depth + (rootIsDecorated() ? 1 : 0));
            drawBranches(painter, QRect(cell.x(), cell.y(), indent, cell.height()), index.siblingAtColumn(c));
            cell.setLeft(cell.left() + indent);
        }
        QStyleOptionViewItem o = option;
        o.rect = cell;
        o.state = option.state;
        if (selected)
            o.state |= QStyle::State_Selected;
        const QModelIndex cellIndex = index.siblingAtColumn(c);
        itemDelegateForIndex(cellIndex)->paint(painter, o, cellIndex);
    }
    painter->save();
    painter->setPen(palette().color(QPalette::Mid));
    // A separator at the right edge of the pinned area marks where the scrolled columns pass under
    // it.
    painter->drawLine(width - 1, area.top(), width - 1, area.bottom());
    painter->restore();
}

TZtGridModel *TZtGridView::gridModel() const
{
    return qobject_cast<TZtGridModel *>(model());
}

void TZtGridView::setIncrementalSearch(bool on)
{
    m_incSearch = on;
    m_search.clear();
    // While searching, the focused cell (and so its column) is what typing acts on.
    setSelectionBehavior(on ? QAbstractItemView::SelectItems : QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(!on);
    if (on)
        setFocus();
}

void TZtGridView::updateGeometries()
{
    // The expand buttons sit in the first shown column, whichever columns are hidden or moved.
    QHeaderView *h = header();
    // Walks the columns in their shown order and stops at the first one that is not hidden. The
    // tree position changes only when it differs, and this runs before the base call so the
    // geometry uses the new position.
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        if (!h->isSectionHidden(logical)) {
            if (treePosition() != logical)
                setTreePosition(logical);
            break;
        }
    }
    QTreeView::updateGeometries();
}

void TZtGridView::keyPressEvent(QKeyEvent *event)
{
    TZtGridModel *m = gridModel();
    const QString text = event->text();
    // Only printable text with no modifier or Shift alone is searched. Shortcuts and navigation
    // keys go to the base view.
    if (m_incSearch && m && !text.isEmpty() && text.at(0).isPrint() &&
        event->modifiers() <= Qt::ShiftModifier) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Without a current cell, the search uses the column at the viewport's left edge.
        const int column = currentIndex().isValid() ? currentIndex().column() : header()->logicalIndexAt(0);
        // A pause or another column starts a new search.
        if (now - m_lastKey > 1500 || column != m_searchColumn)
            m_search.clear();
        m_lastKey = now;
        m_searchColumn = column;
        m_search += text;
        // The search starts from the current row. On a match the focus moves to the searched
        // column of the found row. With no match the focus stays, but the key is still consumed.
        const QModelIndex found = m->findPrefix(column, m_search, currentIndex());
        if (found.isValid()) {
            const QModelIndex target = m->index(found.row(), column, found.parent());
            scrollTo(target);
            setCurrentIndex(target);
        }
        return;
    }
    if (m_incSearch && event->key() == Qt::Key_Backspace) {
        // Backspace shortens the prefix without searching again. On an empty prefix it does
        // nothing. It reaches the base view only while searching is off.
        m_search.chop(1);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void TZtGridView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The overridden indexAt is used, so a double click over a pinned column hits the cell drawn
    // there.
    const QModelIndex index = indexAt(event->position().toPoint());
    TZtGridModel *m = gridModel();
    if (index.isValid() && m && m->isDetailRow(index))
        return; // inside a detail row the detail's own grid takes the clicks
    if (index.isValid() && m && !m->isGroupRow(index)) {
        emit dataRowDoubleClicked(index);
        return;
    }
    // Group rows and empty space reach the base view, which expands or collapses groups on double
    // click.
    QTreeView::mouseDoubleClickEvent(event);
}

void TZtGridView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    TZtGridModel *m = gridModel();
    if (m && m->isGroupRow(index)) {
        // Group rows read as headings across the whole row.
        QStyleOptionViewItem o = option;
        o.font.setBold(true);
        painter->fillRect(option.rect, palette().color(QPalette::AlternateBase).darker(106));
        QTreeView::drawRow(painter, o, index);
        return;
    }
    QTreeView::drawRow(painter, option, index);
    // Pinned cells are painted only after the grid has scrolled sideways, since unscrolled they
    // already sit in place. Group rows and detail rows never get them.
    if (!m_fixed.isEmpty() && horizontalOffset() > 0 && !(m && m->isDetailRow(index)))
        drawFixedCells(painter, option, index);
}

TZtGroupByBox::TZtGroupByBox(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("PnlGroupBy"));
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setMinimumHeight(30);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(4, 2, 4, 2);
    m_prompt = new QLabel(this);
    m_prompt->setObjectName(QStringLiteral("LblGroupByPrompt"));
    m_prompt->setEnabled(false);
    m_layout->addWidget(m_prompt);
    m_layout->addStretch();
    // Starts with no grouped columns, so only the prompt shows.
    setColumns({}, {});
}

void TZtGroupByBox::setColumns(const QList<int> &columns, const QStringList &captions)
{
    // The grid component's own prompt, in the session language.
    m_prompt->setText(ZtCurrentUser().Language == QLatin1String("1")
                          ? QStringLiteral("Drag a column header here to group by that column")
                          : QStringLiteral("Trascinare qui l'intestazione di una colonna per raggruppare"));
    // The prompt shows only while nothing is grouped.
    m_prompt->setVisible(columns.isEmpty());
    // Every earlier chip is dropped before the new set is built. deleteLater removes them once
    // control returns to the event loop, so they are not deleted while a click on one of them is
    // still being handled.
    for (QToolButton *b : findChildren<QToolButton *>())
        b->deleteLater();
    for (int i = 0; i < columns.size(); ++i) {
        auto *chip = new QToolButton(this);
        chip->setObjectName(QStringLiteral("BtnGroup%1").arg(columns[i]));
        chip->setText(captions.value(i) + QStringLiteral("  \u2715"));
        chip->setAutoRaise(false);
        const int column = columns[i];
        connect(chip, &QToolButton::clicked, this, [this, column] { emit columnRemoved(column); });
        // Inserting before the trailing stretch keeps the chips packed at the left, after the
        // prompt.
        m_layout->insertWidget(m_layout->count() - 1, chip);
    }
}

void TZtGroupByBox::dragEnterEvent(QDragEnterEvent *event)
{
    // Only drags carrying the filter header's column format are accepted. Other drops are refused.
    if (event->mimeData()->hasFormat(QLatin1String(TZtFilterHeader::ColumnMimeType)))
        event->acceptProposedAction();
}

void TZtGroupByBox::dropEvent(QDropEvent *event)
{
    bool ok = false;
    // The payload is the column number as text. If it does not parse as an integer, the drop is
    // ignored and nothing is emitted.
    const int column = event->mimeData()->data(QLatin1String(TZtFilterHeader::ColumnMimeType)).toInt(&ok);
    if (ok) {
        event->acceptProposedAction();
        emit columnDropped(column);
    }
}
