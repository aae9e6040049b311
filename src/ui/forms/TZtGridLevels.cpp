/*
 * Shows master-detail grids in which each expanded row carries a nested panel with the rows of the
 * next level. TZtDetailExpander watches one view: it puts a TZtGridLevelPanel as the index widget
 * of a data row's detail row and sizes that row to the panel's preferred height. While Expand All
 * is on, it opens the rows that come into view, first checking whether each has detail rows. Each
 * panel owns its own model and view, loads the level's query with the master row's key values, and
 * makes its own expander for the levels below, so the nesting repeats level by level. Panels
 * report heightChanged upward so that the outer expander refits the row holding them.
 */
#include "ui/forms/TZtGridLevels.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtCode.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

namespace {
constexpr int kMaxPanelRowsHeight = 320; // a longer detail scrolls inside its panel
}

TZtDetailExpander::TZtDetailExpander(TZtGridView *view, const QList<TZtGridLevelDef> &levels,
                                     const QVariantMap &context, const QString &connectionName, int depth)
    : QObject(view), m_view(view), m_levels(levels), m_context(context), m_connection(connectionName),
      m_depth(depth)
{
    TZtGridModel *model = view->gridModel();
    // The model learns whether its rows get detail rows; with no levels the view is left as it is.
    model->setDetails(!levels.isEmpty());
    if (levels.isEmpty())
        return;
    // Detail rows take the height of their panel.
    view->setUniformRowHeights(false);
    view->setRootIsDecorated(true);
    // A reset releases the panels (the view deletes them later).
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { m_panels.clear(); });
    // Rows coming into view expand while Expand All is on.
    view->viewport()->installEventFilter(this);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { scheduleShownRows(); });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        m_autoExpanded.clear();
        scheduleShownRows();
    });
    // A row opened in view reads its details at once; rows opened out of view (a view-wide
    // expand) read theirs when they come into view.
    connect(view, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        TZtGridModel *m = m_view->gridModel();
        if (m->isGroupRow(index) || m->isDetailRow(index))
            return;
        const QRect r = m_view->visualRect(index.siblingAtColumn(firstShownColumn()));
        // A row counts as in view when its rectangle overlaps the band from 0 to shownHeight in
        // the viewport.
        if (r.isValid() && r.bottom() >= 0 && r.top() <= shownHeight())
            panelOf(index, true);
        else
            scheduleShownRows();
    });
}

TZtGridLevelPanel *TZtDetailExpander::panelOf(const QModelIndex &dataRow, bool create)
{
    TZtGridModel *model = m_view->gridModel();
    const QModelIndex detail = model->detailRowOf(dataRow);
    if (!detail.isValid())
        return nullptr;
    // An existing panel is found in any column of the detail row, so a later change of the first
    // shown column does not build a second panel.
    for (int c = 0; c < model->columnCount(); ++c)
        if (auto *panel = qobject_cast<TZtGridLevelPanel *>(m_view->indexWidget(detail.siblingAtColumn(c))))
            return panel;
    if (!create)
        return nullptr;
    // The panel sits on the first shown column, which the spanned row stretches across the grid
    // (a hidden column would hide it).
    const QModelIndex slot = detail.siblingAtColumn(firstShownColumn());
    const TZtGridLevelDef &level = m_levels.first();
    const QVariantList masterValues = masterValuesOf(dataRow);
    QVariantMap context = m_context;
    // Each context field of the level is read from this data row and added to the inherited
    // context passed down.
    for (const QString &field : level.contextFields)
        context.insert(field, model->valueOf(dataRow, model->columnOf(field)));
    auto *panel =
        new TZtGridLevelPanel(level, m_levels.mid(1), masterValues, context, m_connection, m_depth + 1);
    // Row 0 under the data row is spanned so the panel can stretch across the grid.
    m_view->setFirstColumnSpanned(0, dataRow.siblingAtColumn(0), true);
    m_view->setIndexWidget(slot, panel);
    m_panels << panel;
    // A new panel inherits the deeper Expand All states: a state recorded here for depth d becomes
    // depth d-1 for the panel's own expander.
    if (panel->expander())
        for (auto it = m_deeper.constBegin(); it != m_deeper.constEnd(); ++it)
            panel->expander()->expandAll(it.key() - 1, it.value());
    fitPanel(dataRow, panel);
    const QPersistentModelIndex row(dataRow.siblingAtColumn(0));
    // The persistent index becomes invalid when the row is removed, so a late height change from
    // its panel refits nothing.
    connect(panel, &TZtGridLevelPanel::heightChanged, this, [this, row, panel] {
        if (row.isValid())
            fitPanel(row, panel);
    });
    emit panelCreated(panel);
    return panel;
}

void TZtDetailExpander::fitPanel(const QModelIndex &dataRow, TZtGridLevelPanel *panel)
{
    const int height = panel->preferredHeight();
    panel->setFixedHeight(height);
    // The detail row is 2 pixels taller than the panel, and refreshing the geometry moves the rows
    // below it.
    m_view->gridModel()->setDetailHeight(m_view->gridModel()->detailRowOf(dataRow), height + 2);
    m_view->refreshGeometry();
    emit detailHeightChanged();
}

QList<TZtGridLevelPanel *> TZtDetailExpander::panels() const
{
    QList<TZtGridLevelPanel *> out;
    for (const QPointer<TZtGridLevelPanel> &p : m_panels)
        if (p)
            out << p.data();
    return out;
}

// Depth 0 acts on this view. A larger depth is recorded for panels made later and is passed one
// level down to existing panels. For example, expandAll(2, true) here stores 2, and each current
// panel's expander gets expandAll(1, true), which in turn opens the rows of its own panels.
void TZtDetailExpander::expandAll(int depth, bool expand)
{
    if (m_levels.isEmpty())
        return;
    if (depth > 0) {
        m_deeper.insert(depth, expand);
        for (TZtGridLevelPanel *p : panels())
            if (p->expander())
                p->expander()->expandAll(depth - 1, expand);
        return;
    }
    m_expandAll = expand;
    // Clearing the set lets every row be tried again under the new state.
    m_autoExpanded.clear();
    if (expand)
        expandShownRows();
    else
        m_view->collapseAll();
}

int TZtDetailExpander::firstShownColumn() const
{
    QHeaderView *h = m_view->header();
    for (int visual = 0; visual < h->count(); ++visual)
        if (!h->isSectionHidden(h->logicalIndex(visual)))
            return h->logicalIndex(visual);
    // With every column hidden, the panel goes to column 0.
    return 0;
}

int TZtDetailExpander::shownHeight() const
{
    // A view not laid out yet shows about twenty lines.
    return qMax(m_view->viewport()->height(), m_view->fontMetrics().height() * 20);
}

void TZtDetailExpander::scheduleShownRows()
{
    // Many calls in one pass of the event loop lead to a single expandShownRows call once the loop
    // runs again.
    if (m_shownRowsPending)
        return;
    m_shownRowsPending = true;
    QTimer::singleShot(0, this, [this] {
        m_shownRowsPending = false;
        expandShownRows();
    });
}

void TZtDetailExpander::expandShownRows()
{
    // Only the rows in view: each expanded row reads its details, so rows never shown cost nothing.
    TZtGridModel *m = m_view->gridModel();
    const int bottom = shownHeight();
    int seen = 0;
    // Starts at the top row in view and walks the visible rows downward, at most 200 per pass,
    // stopping at the first row whose top lies below shownHeight.
    for (QModelIndex i = m_view->indexAt(QPoint(1, 1)); i.isValid() && seen < 200;
         i = m_view->indexBelow(i), ++seen) {
        if (m_view->visualRect(i).top() > bottom)
            break;
        const QModelIndex row = i.siblingAtColumn(0);
        if (m->isGroupRow(row) || m->isDetailRow(row))
            continue;
        if (m_expandAll) {
            const QString key = m->keyOf(row).toString();
            // Each row key is tried once per Expand All, so a row the user closes again stays
            // closed as it scrolls in and out of view.
            if (!m_autoExpanded.contains(key)) {
                m_autoExpanded.insert(key);
                // An empty detail stays closed: Expand All opens only rows that have a next level.
                if (!m_view->isExpanded(row) && hasDetailRows(row)) {
                    m_view->expand(row);
                    // Expanding fires the view's expanded signal, whose handler makes the panel
                    // for a row in view, so the row is skipped here.
                    continue;
                }
            }
        }
        // Rows that are already open get their panel here; panelOf returns the existing one when
        // there is one.
        if (m_view->isExpanded(row))
            panelOf(row, true);
    }
}

QVariantList TZtDetailExpander::masterValuesOf(const QModelIndex &dataRow) const
{
    TZtGridModel *model = m_view->gridModel();
    QVariantList values;
    // One value per master key of the next level, in the order of masterKeys; these are bound
    // after the level's leading binds.
    for (const QString &key : m_levels.first().masterKeys)
        values << model->valueOf(dataRow, model->columnOf(key));
    return values;
}

bool TZtDetailExpander::hasDetailRows(const QModelIndex &dataRow) const
{
    const TZtGridLevelDef &level = m_levels.first();
    QSqlQuery q(QSqlDatabase::database(m_connection, false));
    // Asked of the engine without reading the rows; a failure leaves the row to open (and report).
    if (!q.prepare(QStringLiteral("SELECT COUNT(*) FROM (%1) AS \"ZtDetail\"").arg(level.sql)))
        return true;
    for (const QVariant &v : level.leadingBinds + masterValuesOf(dataRow))
        q.addBindValue(v);
    // A failed run or a missing result row also counts as having rows.
    return !q.exec() || !q.next() || q.value(0).toInt() > 0;
}

bool TZtDetailExpander::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view->viewport() && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        scheduleShownRows();
    return QObject::eventFilter(watched, event);
}

int TZtDetailExpander::contentHeight(int limit) const
{
    int height = 0;
    // Walks from the first row down through the open detail rows, summing each row's height. A
    // detail row counts at least its size hint, and any other row at least the font line plus 6
    // pixels. The walk stops once the limit is reached, and the sum is capped at the limit.
    for (QModelIndex i = m_view->gridModel()->index(0, 0); i.isValid() && height < limit;
         i = m_view->indexBelow(i))
        height += qMax(m_view->rowHeightOf(i),
                       m_view->gridModel()->isDetailRow(i)
                           ? m_view->gridModel()->data(i, Qt::SizeHintRole).toSize().height()
                           : m_view->fontMetrics().height() + 6);
    return qMin(height, limit);
}

TZtGridLevelPanel::TZtGridLevelPanel(const TZtGridLevelDef &level, const QList<TZtGridLevelDef> &deeper,
                                     const QVariantList &masterValues, const QVariantMap &context,
                                     const QString &connectionName, int depth, QWidget *parent)
    : QFrame(parent), m_level(level), m_depth(depth), m_context(context), m_model(new TZtGridModel(this))
{
    setObjectName(QStringLiteral("Grd%1Lvl").arg(level.name));
    setFrameShape(QFrame::StyledPanel);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    m_view = new TZtGridView(this);
    m_view->setObjectName(QStringLiteral("Grd%1View").arg(level.name));
    // The level's query gets its leading binds followed by the master row's values, so each panel
    // reads only the rows of its master.
    m_model->setSourceQuery(connectionName, level.sql, level.leadingBinds + masterValues, level.keyField,
                            level.columns);
    m_view->setModel(m_model);
    // The editors are rebuilt after setModel so there is one per column of the new model.
    m_view->filterHeader()->resetEditors();
    m_view->setAccessibleName(level.name);
    if (!level.bands.isEmpty()) {
        m_bands = new TZtBandHeader(m_view, this);
        m_bands->setBands(level.bands);
        layout->addWidget(m_bands);
    }
    layout->addWidget(m_view, 1);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("Lbl%1Count").arg(level.name));
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(m_count);

    QList<QPair<int, Qt::SortOrder>> sort;
    for (const auto &s : level.sort)
        sort << qMakePair(m_model->columnOf(s.first), s.second);
    m_model->setSortOrder(sort);
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_view->setColumnHidden(c, level.hidden.contains(m_model->columns()[c].key));
    m_view->header()->setSectionResizeMode(QHeaderView::Interactive);
    ZtLocalizeGridCaptions(m_model, m_bands);
    if (!sort.isEmpty())
        m_view->header()->setSortIndicator(sort.first().first, sort.first().second);
    if (!deeper.isEmpty()) {
        m_expander = new TZtDetailExpander(m_view, deeper, context, connectionName, depth);
        // A nested panel's growth passes up as this panel's heightChanged, which the outer
        // expander turns into a refit.
        connect(m_expander, &TZtDetailExpander::detailHeightChanged, this, &TZtGridLevelPanel::heightChanged);
    }
    connect(m_view, &QTreeView::expanded, this, &TZtGridLevelPanel::heightChanged);
    // The sideways scroll bar shows once the panel is laid out; the panel grows to keep its rows.
    connect(m_view->horizontalScrollBar(), &QScrollBar::rangeChanged, this, &TZtGridLevelPanel::heightChanged,
            Qt::QueuedConnection);
    connect(m_view, &QTreeView::collapsed, this, &TZtGridLevelPanel::heightChanged);
    connect(m_view->header(), &QHeaderView::sortIndicatorChanged, this,
            [this](int column, Qt::SortOrder order) {
                // A column with an entry in sortColumns sorts by the column named there; when that
                // lookup finds no column, the clicked column itself is sorted.
                const int sorted =
                    column >= 0 && column < m_model->columnCount()
                        ? m_model->columnOf(m_level.sortColumns.value(m_model->columns()[column].key))
                        : -1;
                m_model->setSortOrder({{sorted >= 0 ? sorted : column, order}});
                refresh();
            });
    connect(m_view->filterHeader(), &TZtFilterHeader::filterEdited, this, [this] { applyFilterRow(); });
    connect(m_model, &TZtGridModel::countKnown, this, [this] {
        showCount();
        emit heightChanged();
    });
    // A read failure is reported later through the event loop, and a true answer from ZtDbErrorDlg
    // reads again.
    connect(
        m_model, &TZtGridModel::readFailure, this,
        [this](const QString &message) {
            if (ZtDbErrorDlg(m_level.readFailureText, message))
                refresh();
        },
        Qt::QueuedConnection);
    refresh();
}

void TZtGridLevelPanel::refresh()
{
    const QModelIndex current = m_view->currentIndex();
    // The current row's key is kept so the same record is current again after reading; a current
    // detail row keeps no key.
    const QVariant key =
        current.isValid() && !m_model->isDetailRow(current) ? m_model->keyOf(current) : QVariant();
    // Reads until it succeeds or ZtDbErrorDlg returns false, so each failure asks again.
    for (;;) {
        try {
            m_model->refresh();
            break;
        } catch (const EZtError &e) {
            if (!ZtDbErrorDlg(m_level.readFailureText, e.message()))
                break;
        }
    }
    showCount();
    QModelIndex target = key.isValid() ? m_model->indexOfKey(key) : QModelIndex();
    if (!target.isValid())
        target = m_model->firstDataRow();
    if (target.isValid())
        m_view->setCurrentIndex(target);
    emit heightChanged();
}

void TZtGridLevelPanel::showCount()
{
    m_count->setText(ZtInterfaceLocale().toString(m_model->matchingCount()));
}

int TZtGridLevelPanel::preferredHeight() const
{
    // With a 16-pixel line each row takes 22 pixels: five plain rows need 110 pixels, and twenty
    // would need 440, which is capped at 320.
    const int rows =
        m_expander ? m_expander->contentHeight(kMaxPanelRowsHeight)
                   : qMin(kMaxPanelRowsHeight, m_model->rowCount() * (m_view->fontMetrics().height() + 6));
    const int empty = m_view->fontMetrics().height() + 6; // an empty level still shows one line
    return (m_bands ? m_bands->sizeHint().height() : 0) + m_view->header()->sizeHint().height() +
           qMax(rows, empty) + m_view->frameWidth() * 2 + m_count->sizeHint().height() +
           (m_view->horizontalScrollBar()->isVisible() ? m_view->horizontalScrollBar()->sizeHint().height()
                                                       : 0) +
           6;
}

void TZtGridLevelPanel::setFilterRowVisible(bool on)
{
    // Hiding the row while a filter is active clears the editors with their signals blocked, so no
    // filterEdited refresh runs; it then drops the model's filter and reads once.
    if (!on && !m_model->filter().isEmpty()) {
        m_view->filterHeader()->clearFilters();
        m_model->setFilter({});
        refresh();
    }
    m_view->filterHeader()->setFilterRowVisible(on);
    m_view->refreshGeometry();
    // Nested panels follow the same state.
    if (m_expander)
        for (TZtGridLevelPanel *p : m_expander->panels())
            p->setFilterRowVisible(on);
    emit heightChanged();
}

void TZtGridLevelPanel::applyFilterRow()
{
    QList<TZtFilterCriterion> criteria;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString text = m_view->filterHeader()->filterText(c);
        // Blank editors add no criterion; each other editor becomes a criterion on its column's
        // key.
        if (!text.trimmed().isEmpty())
            criteria << TZtGridModel::criterionFromText(m_model->columns()[c].key, text);
    }
    m_model->setFilter(criteria);
    refresh();
}

void ZtLocalizeGridCaptions(TZtGridModel *model, TZtBandHeader *bands)
{
    auto text = [](const QString &code) {
        // A six-character code is looked up as a field label, and any other code as control text.
        return code.size() == 6 ? ZtLocalizeFieldLabel(code) : ZtLocalizeControl(code);
    };
    QStringList captions;
    bool any = false;
    for (const TZtGridColumn &c : model->columns()) {
        any |= !c.captionCode.isEmpty();
        QString caption = c.captionCode.isEmpty() ? c.caption : text(c.captionCode);
        if (!c.captionNoteCode.isEmpty())
            caption += QStringLiteral(" (") + ZtLocalizeControl(c.captionNoteCode) + QLatin1Char(')');
        captions << caption;
    }
    // Captions are set only when some column has a code, so a grid with only fixed captions keeps
    // its model captions.
    if (any)
        model->setColumnCaptions(captions);
    if (!bands)
        return;
    QList<TZtGridBand> localized = bands->bands();
    for (TZtGridBand &b : localized) {
        b.caption = b.captionCode.size() == 6 ? ZtLocalizeGroupLabel(b.captionCode)
                                              : ZtLocalizeControl(b.captionCode);
        if (!b.parentCode.isEmpty())
            b.parentCaption = ZtCodeToDesc(ZtCode_DATA_SECTION, b.parentCode, 1);
    }
    bands->setBands(localized);
}
