/*
 * Wraps a TZtGridModel and its TZtGridView in a frame that stacks, top to bottom, a hidden title,
 * a group-by box, an optional band header, the grid, a filter bar and a navigator. setSource or
 * setSourceQuery must come first: each clears the fixed parameters and the filter editors and
 * records the source that drop-down value queries reuse. The filter row's text becomes criteria
 * that, joined after the fixed parameters from setParameter, form the model's filter; read and
 * refresh fetch the rows, with failures going through the database error dialog. m_active and
 * m_userFiltering decide whether filter edits and header clicks re-read at once. Layouts are saved
 * and restored by column key, and the focus helpers move the current index through the view's
 * expanded row order.
 */
#include "ui/forms/TZtGridPanel.h"

#include "core/app/ZtMessages.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/forms/ZtGridDistinct.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

namespace {
// At most this many values in a column's filter drop-down.
constexpr int kDropDownLimit = 1000;

// The filter row's operator prefixes and the criteria they stand for.
const QList<QPair<QString, QString>> &operatorPrefixes()
{
    // Each criterion name appears once, so criterionText finds exactly one prefix for it; the
    // custom filter dialog lists these prefixes in this order, after its contains entry.
    static const QList<QPair<QString, QString>> prefixes = {
        {QStringLiteral("="), QStringLiteral("equals")},      {QStringLiteral("<>"), QStringLiteral("notEquals")},
        {QStringLiteral(">"), QStringLiteral("greater")},     {QStringLiteral(">="), QStringLiteral("greaterOrEqual")},
        {QStringLiteral("<"), QStringLiteral("less")},        {QStringLiteral("<="), QStringLiteral("lessOrEqual")},
    };
    return prefixes;
}

// textCriterion turns this localized text into an "empty" criterion and criterionText turns
// "empty" back into it, so the filter row, drop-down and filter bar all show the same words.
QString blanksText()
{
    return ZtLocalizeControl(QStringLiteral("Q14W"));
}

// The counterpart of blanksText for the "notEmpty" criterion, matched and produced the same way.
QString nonBlanksText()
{
    return ZtLocalizeControl(QStringLiteral("Q14X"));
}
} // namespace

// The model is a child of the panel and lives as long as it; drop-downs start enabled, and
// setBands later puts a band header just above the view.
TZtGridPanel::TZtGridPanel(const QString &objectName, const QString &viewName, QWidget *parent)
    : QFrame(parent), m_model(new TZtGridModel(this))
{
    setObjectName(objectName);
    auto *grd = new QVBoxLayout(this);
    grd->setContentsMargins(0, 0, 0, 0);
    grd->setSpacing(2);
    m_title = new TSSHeaderLabel(this);
    m_title->setObjectName(QStringLiteral("LblGridTitle"));
    m_title->hide();
    m_groupBy = new TZtGroupByBox(this);
    m_groupBy->hide();
    m_view = new TZtGridView(this);
    m_view->setObjectName(viewName);
    m_view->setModel(m_model);
    m_view->filterHeader()->setDropDownsEnabled(true);
    m_title->setBuddy(m_view);

    m_navigator = new QFrame(this);
    m_navigator->setObjectName(QStringLiteral("PnlNavigator"));
    auto *nav = new QHBoxLayout(m_navigator);
    nav->setContentsMargins(0, 0, 0, 0);
    // Each button carries its object name, which the click handler below checks to choose its
    // move.
    const QList<QPair<QStyle::StandardPixmap, QString>> moves = {
        {QStyle::SP_MediaSkipBackward, QStringLiteral("NavFirst")},
        {QStyle::SP_MediaSeekBackward, QStringLiteral("NavPrior")},
        {QStyle::SP_MediaSeekForward, QStringLiteral("NavNext")},
        {QStyle::SP_MediaSkipForward, QStringLiteral("NavLast")}};
    for (const auto &[icon, name] : moves) {
        auto *b = new QToolButton(m_navigator);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        nav->addWidget(b);
        // The name is copied into the lambda because a structured binding cannot be captured
        // directly before C++20, and the list dies when the constructor returns.
        connect(b, &QToolButton::clicked, this, [this, name = name] {
            const QModelIndex current = m_view->currentIndex();
            QModelIndex target;
            // First and Last take top-level model rows, which are group rows when grouped; Next
            // and Prior follow the view's visible order, which includes group and detail rows. On
            // an empty model Last asks for row -1, which gives an invalid index.
            if (name == QLatin1String("NavFirst"))
                target = m_model->index(0, 0);
            else if (name == QLatin1String("NavLast"))
                target = m_model->index(m_model->rowCount() - 1, 0);
            else if (name == QLatin1String("NavNext"))
                target = m_view->indexBelow(current);
            else
                target = m_view->indexAbove(current);
            // With no target (empty grid, first or last row already focused, or no current row)
            // focus stays where it is.
            if (target.isValid()) {
                m_view->setCurrentIndex(target);
                m_view->scrollTo(target);
            }
        });
    }
    nav->addStretch();
    m_navigator->hide();

    // The active filter as a readable expression, with the button that clears it.
    m_filterBar = new QFrame(this);
    m_filterBar->setObjectName(QStringLiteral("PnlFilterBar"));
    m_filterBar->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(m_filterBar);
    bar->setContentsMargins(4, 1, 4, 1);
    m_filterClear = new QToolButton(m_filterBar);
    m_filterClear->setObjectName(QStringLiteral("BtnFilterBarClear"));
    m_filterClear->setText(QStringLiteral("\u2715"));
    m_filterClear->setAutoRaise(true);
    m_filterText = new QLabel(m_filterBar);
    m_filterText->setObjectName(QStringLiteral("LblFilterBar"));
    bar->addWidget(m_filterClear);
    bar->addWidget(m_filterText, 1);
    m_filterBar->hide();
    // filterChanged is emitted even when clearFilter found nothing to remove.
    connect(m_filterClear, &QToolButton::clicked, this, [this] {
        clearFilter();
        emit filterChanged();
    });

    grd->addWidget(m_title);
    grd->addWidget(m_groupBy);
    grd->addWidget(m_view, 1);
    grd->addWidget(m_filterBar);
    grd->addWidget(m_navigator);

    // Fires for every change of the current index, including ones made in code, so setFocusIndex
    // emits only when the index stays the same.
    connect(m_view->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { emit focusChanged(); });
    connect(m_view, &TZtGridView::dataRowDoubleClicked, this, [this] { emit dataRowDoubleClicked(); });
    // applyFilterRow ignores edits made while showFilter fills the editors, because m_applying is
    // set then.
    connect(m_view->filterHeader(), &TZtFilterHeader::filterEdited, this, [this] { applyFilterRow(); });
    connect(m_view->filterHeader(), &TZtFilterHeader::dropDownRequested, this, &TZtGridPanel::showDropDown);
    // A dropped column becomes the innermost grouping level; a column already grouped is not added
    // twice.
    connect(m_groupBy, &TZtGroupByBox::columnDropped, this, [this](int column) {
        QList<int> g = m_model->grouping();
        if (!g.contains(column))
            g << column;
        setGrouping(g);
    });
    connect(m_groupBy, &TZtGroupByBox::columnRemoved, this, [this](int column) {
        QList<int> g = m_model->grouping();
        g.removeAll(column);
        setGrouping(g);
    });
    // Reads that fail while rows are shown, opened or searched go through the error dialog, after
    // the paint or key handling that met them; Retry reads again.
    connect(
        m_model, &TZtGridModel::readFailure, this,
        [this](const QString &message) {
            // ZtDbErrorDlg returns true for Retry; refresh, rather than read, is used so the
            // focused row is looked up again by key.
            if (ZtDbErrorDlg(m_readFailureText, message))
                refresh();
        },
        Qt::QueuedConnection);
    connect(m_view->header(), &QHeaderView::sortIndicatorChanged, this, [this](int column, Qt::SortOrder order) {
        // Only user sorting re-reads: a panel that is inactive or has user filtering off ignores
        // header clicks, and setSortOrder blocks this signal when it sets the indicator itself.
        if (!m_active || !m_userFiltering || column < 0 || column >= m_model->columnCount())
            return;
        // A column may sort by another that holds its value (a coordinate text by its number).
        const int sorted = m_model->columnOf(m_sortColumns.value(m_model->columns()[column].key));
        // The clicked column replaces the whole sort order with one key; for example, a click on
        // column 3 whose key is mapped to a column found at 5 gives {{5, order}}. Whenever
        // columnOf finds no column, the clicked column sorts itself.
        m_model->setSortOrder({{sorted >= 0 ? sorted : column, order}});
        refresh();
    });
    // Column drags are checked against the bands; keepInsideBand returns at once while no band
    // header exists.
    connect(m_view->header(), &QHeaderView::sectionMoved, this, &TZtGridPanel::keepInsideBand);
    m_view->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->header(), &QWidget::customContextMenuRequested, this, &TZtGridPanel::headerMenu);
}

namespace {
// The connection name of the main data module, or an empty name when there is no module.
QString mainConnectionName()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    return dm ? dm->ADOConnMain->connectionName() : QString();
}
} // namespace

// m_source keeps the connection and table with no SQL or binds, so drop-down value queries read
// the same rows as the model. Fixed parameters are cleared here, so setParameter has to follow
// this call.
void TZtGridPanel::setSource(const QString &table, const QString &keyField, const QList<TZtGridColumn> &columns)
{
    m_source = {mainConnectionName(), table, {}, {}};
    m_model->setSource(m_source.connectionName, table, keyField, columns);
    m_view->filterHeader()->resetEditors();
    m_params.clear();
}

// Like setSource, but the source is a query with its binds; parameters and filter editors are
// reset the same way.
void TZtGridPanel::setSourceQuery(const QString &sql, const QVariantList &binds, const QString &keyField,
                                  const QList<TZtGridColumn> &columns)
{
    m_source = {mainConnectionName(), {}, sql, binds};
    m_model->setSourceQuery(m_source.connectionName, sql, binds, keyField, columns);
    m_view->filterHeader()->resetEditors();
    m_params.clear();
}

// The band header is made on the first call and inserted in the layout just before the view; later
// calls only replace its bands.
void TZtGridPanel::setBands(const QList<TZtGridBand> &bands)
{
    if (!m_bands) {
        m_bands = new TZtBandHeader(m_view, this);
        qobject_cast<QVBoxLayout *>(layout())->insertWidget(layout()->indexOf(m_view), m_bands);
    }
    m_bands->setBands(bands);
}

void TZtGridPanel::setSourceBinds(const QVariantList &binds)
{
    // The binds go to both m_source, used by drop-down value queries, and the model; nothing is
    // re-read here.
    m_source.binds = binds;
    m_model->setSourceBinds(binds);
}

void TZtGridPanel::setSortColumn(const QString &shown, const QString &sortedBy)
{
    // Used only when a header click sorts; the map is looked up by the clicked column's key.
    m_sortColumns.insert(shown, sortedBy);
}

void TZtGridPanel::setCaptions(const QStringList &captions)
{
    m_model->setColumnCaptions(captions);
}

void TZtGridPanel::setColumnHidden(const QString &column, bool hidden)
{
    const int c = m_model->columnOf(column);
    if (c >= 0)
        m_view->setColumnHidden(c, hidden);
}

// A column the model does not know counts as hidden.
bool TZtGridPanel::columnHidden(const QString &column) const
{
    const int c = m_model->columnOf(column);
    return c < 0 || m_view->isColumnHidden(c);
}

void TZtGridPanel::setUserFiltering(bool on)
{
    // One switch for all user control: the filter row, clickable (sortable) headers and the
    // drop-downs; it also gates the header-click sort handler.
    m_userFiltering = on;
    setFilterRowVisible(on);
    m_view->header()->setSectionsClickable(on);
    m_view->filterHeader()->setDropDownsEnabled(on);
}

void TZtGridPanel::setFilterRowVisible(bool on)
{
    m_view->filterHeader()->setFilterRowVisible(on);
    m_view->refreshGeometry();
}

bool TZtGridPanel::filterRowVisible() const
{
    return m_view->filterHeader()->filterRowVisible();
}

void TZtGridPanel::setGroupDisplay(bool on)
{
    // The group-by box is rebuilt from the model's grouping on every call, with captions in
    // grouping order.
    m_groupBy->setVisible(on);
    QStringList captions;
    for (int c : m_model->grouping())
        captions << m_model->columns()[c].caption;
    m_groupBy->setColumns(m_model->grouping(), captions);
    // Rows can expand when grouped or when the model has details, so the root decoration shows in
    // those cases only.
    m_view->setRootIsDecorated(!m_model->grouping().isEmpty() || m_model->hasDetails());
}

void TZtGridPanel::setNavigator(bool on)
{
    m_navigator->setVisible(on);
}

void TZtGridPanel::setAutoWidth(bool on)
{
    QHeaderView *h = m_view->header();
    // Fitting the columns to the view keeps their widths, which turning it off gives back.
    if (on && !m_autoWidth) {
        m_widthsBefore.clear();
        for (int c = 0; c < h->count(); ++c)
            m_widthsBefore << h->sectionSize(c);
    }
    // Widths come back only when the column count is unchanged; for example, 5 saved widths are
    // not applied if the header now has 6 sections. Hidden sections and saved widths of zero are
    // skipped.
    const bool restore = !on && m_autoWidth && m_widthsBefore.size() == h->count();
    m_autoWidth = on;
    h->setSectionResizeMode(on ? QHeaderView::Stretch : QHeaderView::Interactive);
    if (restore)
        for (int c = 0; c < h->count(); ++c)
            if (!h->isSectionHidden(c) && m_widthsBefore[c] > 0)
                h->resizeSection(c, m_widthsBefore[c]);
}

// Sorts ascending by the named column, or clears the order when the name is unknown; the header
// indicator is not touched and nothing is re-read.
void TZtGridPanel::setSort(const QString &column)
{
    const int c = m_model->columnOf(column);
    m_model->setSortOrder(c >= 0 ? QList<QPair<int, Qt::SortOrder>>{{c, Qt::AscendingOrder}}
                                 : QList<QPair<int, Qt::SortOrder>>{});
}

void TZtGridPanel::setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order)
{
    m_model->setSortOrder(order);
    // Marking the header is no user's sort: the header's signal stays quiet.
    QHeaderView *h = m_view->header();
    const bool blocked = h->blockSignals(true);
    // The header can show one indicator, so only the first sort key is marked; an empty order
    // removes the mark.
    if (!order.isEmpty())
        h->setSortIndicator(order.first().first, order.first().second);
    else
        h->setSortIndicator(-1, Qt::AscendingOrder);
    // The earlier blocking state is put back rather than unblocking, so a caller that already
    // blocked the header keeps it blocked.
    h->blockSignals(blocked);
}

// Only the model changes: no re-read and no update of the group-by box.
void TZtGridPanel::setGroupingColumn(const QString &column)
{
    const int c = m_model->columnOf(column);
    m_model->setGrouping(c >= 0 ? QList<int>{c} : QList<int>{});
}

void TZtGridPanel::setGrouping(const QList<int> &columns)
{
    // Re-reading comes before updating the group-by box, which keeps its current visibility.
    m_model->setGrouping(columns);
    refresh();
    setGroupDisplay(m_groupBy->isVisible());
}

void TZtGridPanel::setGroupsAlwaysOpen(bool on)
{
    // With groups always open the user cannot collapse them, and read expands every group after
    // each read.
    m_groupsOpen = on;
    m_view->setExpandsOnDoubleClick(!on);
    m_view->setItemsExpandable(!on);
}

void TZtGridPanel::setParameter(const QString &column, const QVariant &value)
{
    // At most one fixed criterion per column: an earlier one for the same column is dropped. Fixed
    // criteria never show in the filter row or the filter bar.
    m_params.erase(std::remove_if(m_params.begin(), m_params.end(),
                                  [&](const TZtFilterCriterion &c) { return c.column == column; }),
                   m_params.end());
    // The value is compared as text with "equals"; the new filter takes effect at the next read.
    m_params << TZtFilterCriterion{column, QStringLiteral("equals"), value.toString()};
    m_model->setFilter(m_params + rowCriteria());
}

// One criterion per non-blank filter editor, in column order, each parsed by textCriterion.
QList<TZtFilterCriterion> TZtGridPanel::rowCriteria() const
{
    QList<TZtFilterCriterion> criteria;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        const QString text = m_view->filterHeader()->filterText(c);
        if (!text.trimmed().isEmpty())
            criteria << textCriterion(m_model->columns()[c].key, text);
    }
    return criteria;
}

bool TZtGridPanel::read()
{
    // Retry in the error dialog reads again; Cancel leaves the grid empty.
    for (;;) {
        try {
            m_model->refresh();
            break;
        } catch (const EZtError &e) {
            if (!ZtDbErrorDlg(m_readFailureText, e.message())) {
                emit rowsRead();
                return false;
            }
        }
    }
    // Groups are opened and their first columns spanned only after a successful read, starting
    // from the top level.
    if (m_groupsOpen && !m_model->grouping().isEmpty()) {
        m_view->expandAll();
        spanGroups({});
    }
    emit rowsRead();
    return true;
}

// If the focused row was a group or detail row, the key is invalid and focus goes to the first
// data row after reading.
void TZtGridPanel::refresh()
{
    const QModelIndex current = m_view->currentIndex();
    const QVariant key = currentIsData() ? m_model->keyOf(current) : QVariant();
    const int column = current.isValid() ? current.column() : 0;
    read();
    // The remembered key must match exactly (nearest is false) and keeps the column; otherwise the
    // first data row is focused, or none when there are no data rows.
    if (!focusKey(key, false, column))
        focusFirstDataRow();
}

// No attempt is made to keep the focused row; focusChanged tells listeners the row under the
// current index may differ.
void TZtGridPanel::reload()
{
    read();
    emit focusChanged();
}

TZtFilterCriterion TZtGridPanel::textCriterion(const QString &column, const QString &text)
{
    // The blanks and non-blanks texts must match exactly after trimming; any other text is parsed
    // by the model.
    const QString t = text.trimmed();
    if (t == blanksText())
        return {column, QStringLiteral("empty"), {}};
    if (t == nonBlanksText())
        return {column, QStringLiteral("notEmpty"), {}};
    return TZtGridModel::criterionFromText(column, t);
}

// The inverse of textCriterion for the filter row: for example, {greater, "10"} gives ">10", and a
// criterion with no prefix, such as contains, gives its bare value.
QString TZtGridPanel::criterionText(const TZtFilterCriterion &c)
{
    if (c.op == QLatin1String("empty"))
        return blanksText();
    if (c.op == QLatin1String("notEmpty"))
        return nonBlanksText();
    for (const auto &[prefix, op] : operatorPrefixes())
        if (op == c.op)
            return prefix + c.value;
    return c.value;
}

void TZtGridPanel::applyFilterRow()
{
    // Set only while showFilter fills the editors, so their partial contents never become the
    // model's filter.
    if (m_applying)
        return;
    m_model->setFilter(m_params + rowCriteria());
    // An inactive panel keeps the new filter in its model but neither re-reads nor updates the bar
    // until later.
    if (m_active) {
        refresh();
        updateFilterBar();
        emit filterChanged();
    }
}

bool TZtGridPanel::clearFilter()
{
    m_view->filterHeader()->clearFilters();
    // The model's filter holds the fixed parameters followed by row criteria, so more entries than
    // parameters means a row filter was present.
    const bool hadFilter = m_model->filter().size() > m_params.size();
    m_model->setFilter(m_params);
    // Only a panel that had a row filter re-reads; the return value tells the caller whether
    // anything was removed.
    if (hadFilter)
        refresh();
    updateFilterBar();
    return hadFilter;
}

void TZtGridPanel::showFilter(const QList<TZtFilterCriterion> &criteria)
{
    TZtFilterHeader *h = m_view->filterHeader();
    m_applying = true;
    h->clearFilters();
    // Criteria for columns without an editor are not shown but still join the model's filter
    // below.
    for (const TZtFilterCriterion &c : criteria) {
        const int column = m_model->columnOf(c.column);
        QLineEdit *e = h->editor(column);
        if (!e)
            continue;
        const bool blocked = e->blockSignals(true);
        h->setFilterText(column, criterionText(c));
        e->blockSignals(blocked);
    }
    m_applying = false;
    // Unlike applyFilterRow, this re-reads whether or not the panel is active.
    m_model->setFilter(m_params + criteria);
    refresh();
    updateFilterBar();
}

// Fixed parameters are left out, so the bar shows only what the user can clear.
QString TZtGridPanel::filterExpression() const
{
    QStringList parts;
    for (const TZtFilterCriterion &c : m_model->filter()) {
        if (m_params.contains(c))
            continue;
        const int column = m_model->columnOf(c.column);
        // An unknown column shows under its key instead of a caption.
        const QString caption = column >= 0 ? m_model->columns()[column].caption : c.column;
        QString text;
        if (c.op == QLatin1String("contains"))
            text = QStringLiteral("= *") + c.value + QStringLiteral("*");
        else if (c.op == QLatin1String("begins"))
            text = QStringLiteral("= ") + c.value + QStringLiteral("*");
        else if (c.op == QLatin1String("empty") || c.op == QLatin1String("notEmpty"))
            text = criterionText(c);
        else
            text = criterionText(c).chopped(c.value.size()) + QLatin1Char(' ') + c.value;
        parts << caption + QLatin1Char(' ') + text;
    }
    // Parts are joined by a logical-and sign with two spaces on each side, for example "Depth > 10
    // ∧  Name = *ab*".
    return parts.join(QStringLiteral("  \u2227  "));
}

void TZtGridPanel::updateFilterBar()
{
    const QString expression = filterExpression();
    m_filterText->setText(expression);
    // The bar hides when the expression is empty, that is when no row criterion is active.
    m_filterBar->setVisible(!expression.isEmpty());
    ZtSetHint(m_filterClear, ZtLocalizeControl(QStringLiteral("Q14Z")));
}

QStringList TZtGridPanel::dropDownEntries(int column)
{
    // "(All)", "(Custom...)", "(Blanks)" and "(Non Blanks)" when some rows have no value, then the
    // values that remain under the filter of the other columns.
    QStringList entries{ZtLocalizeControl(QStringLiteral("Q14U")), ZtLocalizeControl(QStringLiteral("Q14V"))};
    // m_dropValues runs parallel to the entries and holds the filter text each entry writes; the
    // two fixed entries get empty placeholders.
    m_dropValues = {QString(), QString()};
    if (column < 0 || column >= m_model->columnCount())
        return entries;
    const TZtGridColumn &c = m_model->columns()[column];
    TZtGridDistinct distinct;
    try {
        // At most kDropDownLimit values are fetched from the recorded source under the model's
        // whole current filter.
        distinct = ZtGridDistinctValues(m_source, m_model->columns(), c.key, m_model->filter(), kDropDownLimit);
    } catch (const EZtError &e) {
        // A failure shows the error dialog and leaves only the two fixed entries, whatever the
        // dialog's answer.
        ZtDbErrorDlg(m_readFailureText, e.message());
        return entries;
    }
    if (distinct.blanks) {
        entries << blanksText() << nonBlanksText();
        m_dropValues << blanksText() << nonBlanksText();
    }
    for (const QVariant &v : std::as_const(distinct.values)) {
        // The entry shows the column's display form when it has one, while the stored filter is
        // "=" plus the raw value, so the filter works on stored values.
        entries << (c.display ? c.display(v) : v.toString());
        m_dropValues << QStringLiteral("=") + v.toString();
    }
    // The ellipsis entry has no slot in m_dropValues, so showDropDown disables it and
    // chooseDropDownEntry ignores it.
    if (distinct.more)
        entries << QStringLiteral("\u2026");
    return entries;
}

void TZtGridPanel::chooseDropDownEntry(int column, int entry)
{
    QString text;
    // Entry 0 leaves text empty, which clears the column's filter; entry 1 asks for a custom
    // criterion; from entry 2 on the stored text is used. For example, with blanks present,
    // entries 2 and 3 are blanks and non-blanks and entry 4 is the first value.
    if (entry == 1) {
        text = customCriterion(column);
        if (text.isEmpty())
            return;
    } else if (entry >= 2 && entry < m_dropValues.size()) {
        text = m_dropValues[entry];
    } else if (entry != 0) {
        return;
    }
    // The choice shows in the filter row, where it can be read and changed.
    if (!text.isEmpty() && !filterRowVisible())
        emit filterRowWanted();
    if (!text.isEmpty() && !filterRowVisible())
        setFilterRowVisible(true);
    m_view->filterHeader()->setFilterText(column, text); // applies through the editor's signal
}

// dropDownEntries refills m_dropValues, so entries and values always match the menu being built.
void TZtGridPanel::showDropDown(int column, const QPoint &globalPos)
{
    const QStringList entries = dropDownEntries(column);
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("PopFilterDropDown"));
    for (int i = 0; i < entries.size(); ++i) {
        QAction *a = menu.addAction(entries[i]);
        a->setData(i);
        a->setEnabled(i < 2 || i < m_dropValues.size());
        if (i == 1)
            menu.addSeparator();
    }
    // The chosen action's data is its index in the entry list, which chooseDropDownEntry maps back
    // through m_dropValues.
    if (QAction *chosen = menu.exec(globalPos))
        chooseDropDownEntry(column, chosen->data().toInt());
}

QString TZtGridPanel::customCriterion(int column)
{
    // An operator and a value, as the filter row would take them.
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("DlgCustomFilter"));
    dialog.setWindowTitle(ZtLocalizeControl(QStringLiteral("Q14Y")));
    auto *op = new QComboBox(&dialog);
    op->setObjectName(QStringLiteral("CbxCustomOperator"));
    // The first operator has empty data, so the bare value goes to the filter row unprefixed, as
    // if typed there.
    op->addItem(QStringLiteral("*\u2026*"), QString());
    for (const auto &prefix : operatorPrefixes())
        op->addItem(prefix.first, prefix.first);
    auto *value = new QLineEdit(&dialog);
    value->setObjectName(QStringLiteral("EdtCustomValue"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ZtLocalizeControl(QStringLiteral("000N")));
    buttons->button(QDialogButtonBox::Cancel)->setText(ZtLocalizeControl(QStringLiteral("000O")));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *form = new QFormLayout(&dialog);
    // QList::value gives a default column for an index out of range, so the caption is then empty.
    form->addRow(m_model->columns().value(column).caption, op);
    form->addRow(QString(), value);
    form->addRow(buttons);
    // A cancelled dialog or a blank value gives an empty string, which chooseDropDownEntry treats
    // as no choice.
    if (dialog.exec() != QDialog::Accepted || value->text().trimmed().isEmpty())
        return {};
    // For example, ">=" and " 5 " give ">=5", which textCriterion later parses.
    return op->currentData().toString() + value->text().trimmed();
}

TZtGridLayout TZtGridPanel::currentLayout() const
{
    // Everything is stored by column key, so a layout can be applied to a grid whose columns have
    // moved or changed.
    TZtGridLayout layout;
    const QHeaderView *h = m_view->header();
    for (int c = 0; c < m_model->columnCount(); ++c)
        layout.columns << TZtGridLayout::Column{m_model->columns()[c].key, !h->isSectionHidden(c), h->visualIndex(c),
                                                h->sectionSize(c)};
    for (const auto &s : m_model->sortOrder())
        layout.sort << qMakePair(m_model->columns()[s.first].key, s.second == Qt::DescendingOrder);
    for (int g : m_model->grouping())
        layout.groups << m_model->columns()[g].key;
    layout.autoWidth = m_autoWidth;
    layout.groupBox = !m_groupBy->isHidden();
    return layout;
}

void TZtGridPanel::restoreLayout(const TZtGridLayout &layout)
{
    QHeaderView *h = m_view->header();
    // Columns are matched by key; what no longer exists is skipped.
    QList<TZtGridLayout::Column> columns = layout.columns;
    // Columns are placed in saved visual order; a key that no longer exists takes no slot, so
    // saved positions 0, 1, 2 with the second gone put the others at 0 and 1.
    std::sort(columns.begin(), columns.end(), [](const auto &a, const auto &b) { return a.position < b.position; });
    int nextVisual = 0;
    // Saved widths are taken as saved, not the ones before an earlier auto width.
    if (!layout.autoWidth) {
        // With the saved widths cleared, setAutoWidth(false) finds no widths to restore and does
        // not overwrite the widths set below.
        m_widthsBefore.clear();
        setAutoWidth(false);
    }
    // Set while moving so keepInsideBand does not pull columns back toward their bands during the
    // restore.
    m_movingBack = true; // a saved arrangement is taken as it was saved
    for (const TZtGridLayout::Column &c : std::as_const(columns)) {
        const int logical = m_model->columnOf(c.key);
        if (logical < 0)
            continue;
        h->moveSection(h->visualIndex(logical), qMin(nextVisual++, h->count() - 1));
        m_view->setColumnHidden(logical, !c.visible);
        if (c.width > 0 && !layout.autoWidth)
            h->resizeSection(logical, c.width);
    }
    m_movingBack = false;
    QList<QPair<int, Qt::SortOrder>> sort;
    for (const auto &s : layout.sort)
        if (m_model->columnOf(s.first) >= 0)
            sort << qMakePair(m_model->columnOf(s.first), s.second ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Grouping is set before the sort order, and one refresh at the end reads the rows once for
    // both.
    QList<int> groups;
    for (const QString &g : layout.groups)
        groups << m_model->columnOf(g);
    m_model->setGrouping(groups);
    setSortOrder(sort);
    setAutoWidth(layout.autoWidth);
    setGroupDisplay(layout.groupBox);
    refresh();
}

// Works on the visual positions of the band's other columns after the move; the move stands if it
// lands from one before the first to one after the last of them.
void TZtGridPanel::keepInsideBand(int logical, int, int newVisual)
{
    // A column moved away from the other columns of its band goes back next to them.
    if (m_movingBack || !m_bands || logical < 0 || logical >= m_model->columnCount())
        return;
    const QString key = m_model->columns()[logical].key;
    const TZtGridBand *band = nullptr;
    for (const TZtGridBand &b : m_bands->bands())
        if (b.columns.contains(key))
            band = &b;
    if (!band)
        return;
    QHeaderView *h = m_view->header();
    int first = INT_MAX;
    int last = INT_MIN;
    for (const QString &k : band->columns) {
        const int c = m_model->columnOf(k);
        if (c < 0 || c == logical)
            continue;
        first = qMin(first, h->visualIndex(c));
        last = qMax(last, h->visualIndex(c));
    }
    // A band whose only shown column is the moved one leaves first at INT_MAX, so any move stands.
    if (first == INT_MAX || (newVisual >= first - 1 && newVisual <= last + 1))
        return;
    // moveSection emits sectionMoved again; m_movingBack makes that nested call return at once.
    // For example, band columns at 2 and 3 after the move and the column dropped at 6 send it to
    // 4; dropped at 0 with others at 3 and 4, it goes to 2.
    m_movingBack = true;
    h->moveSection(newVisual, newVisual < first ? first - 1 : last + 1);
    m_movingBack = false;
}

bool TZtGridPanel::isEmpty() const
{
    // Both go by the model's matchingCount, not by rowCount, which counts top-level rows including
    // group rows.
    return m_model->matchingCount() == 0;
}

int TZtGridPanel::rowCount() const
{
    return m_model->matchingCount();
}

QModelIndex TZtGridPanel::focusedRow() const
{
    return m_view->currentIndex();
}

bool TZtGridPanel::currentIsGroup() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && m_model->isGroupRow(i);
}

bool TZtGridPanel::currentIsData() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && !m_model->isGroupRow(i) && !m_model->isDetailRow(i);
}

QVariant TZtGridPanel::value(const QString &column) const
{
    const QModelIndex i = m_view->currentIndex();
    const int c = m_model->columnOf(column);
    if (!i.isValid() || c < 0)
        return {};
    // On a group row only the grouped column of that level has a value; other columns give an
    // invalid value.
    if (m_model->isGroupRow(i))
        return groupValue(i, c);
    return m_model->valueOf(i, c);
}

QVariant TZtGridPanel::groupValue(const QModelIndex &group, int column) const
{
    // A group row holds the value of its grouped column only, the value of every row below it.
    const QList<int> &groups = m_model->grouping();
    // A group's depth is the number of its ancestors and picks its grouping level: with grouping
    // [2, 5], a top-level group answers for column 2 only and a nested group for column 5 only.
    int depth = 0;
    for (QModelIndex p = group.parent(); p.isValid(); p = p.parent())
        ++depth;
    if (depth >= groups.size() || groups[depth] != column)
        return {};
    // The value is read from the first data row reached by going down through first children.
    QModelIndex row = group;
    while (row.isValid() && m_model->isGroupRow(row))
        row = m_model->index(0, 0, row);
    return row.isValid() ? m_model->valueOf(row, column) : QVariant();
}

QVariant TZtGridPanel::currentKey() const
{
    return currentIsData() ? m_model->keyOf(m_view->currentIndex()) : QVariant();
}

// Counts every visible row above the current one, groups and details included, walking the whole
// way up.
int TZtGridPanel::focusedRowIndex() const
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return -1;
    int n = 0;
    while ((i = m_view->indexAbove(i)).isValid())
        ++n;
    return n;
}

bool TZtGridPanel::focusedIsLast() const
{
    const QModelIndex i = m_view->currentIndex();
    return i.isValid() && !m_view->indexBelow(i).isValid();
}

// At each level rows are spanned only up to the first row that is not a group; from there on the
// level is left as it is.
void TZtGridPanel::spanGroups(const QModelIndex &parent)
{
    for (int r = 0; r < m_model->rowCount(parent); ++r) {
        const QModelIndex i = m_model->index(r, 0, parent);
        if (!m_model->isGroupRow(i))
            return;
        m_view->setFirstColumnSpanned(r, parent, true);
        spanGroups(i);
    }
}

void TZtGridPanel::setFocusIndex(const QModelIndex &index)
{
    // setCurrentIndex emits no change when the index is already current, so focusChanged is
    // emitted here in that case only.
    const bool same = m_view->currentIndex() == index;
    m_view->setCurrentIndex(index);
    m_view->scrollTo(index);
    if (same)
        emit focusChanged();
}

bool TZtGridPanel::focusFirstDataRow()
{
    const QModelIndex first = m_model->firstDataRow();
    if (!first.isValid()) {
        m_view->setCurrentIndex({});
        return false;
    }
    // Collapsed ancestors are opened first so the focused row can be shown; with no data row the
    // current index is cleared.
    for (QModelIndex p = first.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    setFocusIndex(first);
    return true;
}

bool TZtGridPanel::focusLastDataRow()
{
    // The last shown row, inside the last group when grouped.
    QModelIndex last;
    // Goes down through the last child while it is a group row, ending on the last row of the last
    // group.
    for (QModelIndex parent; m_model->rowCount(parent) > 0;) {
        last = m_model->index(m_model->rowCount(parent) - 1, 0, parent);
        if (!m_model->isGroupRow(last))
            break;
        parent = last;
    }
    if (!last.isValid() || m_model->isGroupRow(last))
        return false;
    for (QModelIndex p = last.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    setFocusIndex(last);
    return true;
}

// An invalid key focuses nothing; with nearest, the model may return another row than an exact
// match.
bool TZtGridPanel::focusKey(const QVariant &key, bool nearest, int column)
{
    if (!key.isValid())
        return false;
    const QModelIndex found = m_model->indexOfKey(key, nearest);
    if (!found.isValid())
        return false;
    for (QModelIndex p = found.parent(); p.isValid(); p = p.parent())
        m_view->expand(p);
    // The row is found in column 0 and focused in the requested column under the same parent.
    setFocusIndex(m_model->index(found.row(), column, found.parent()));
    return true;
}

bool TZtGridPanel::focusGroup(const QVariant &value)
{
    // Only top-level groups are searched, by the first grouping column, stopping at the first row
    // that is not a group.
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

// Steps through the view's visible order, skipping group and detail rows; at the end focus is left
// unchanged and false is returned.
bool TZtGridPanel::focusNextDataRow()
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return false;
    while ((i = m_view->indexBelow(i)).isValid())
        if (!m_model->isGroupRow(i) && !m_model->isDetailRow(i)) {
            setFocusIndex(i);
            return true;
        }
    return false;
}

bool TZtGridPanel::focusPriorDataRow()
{
    QModelIndex i = m_view->currentIndex();
    if (!i.isValid())
        return false;
    while ((i = m_view->indexAbove(i)).isValid())
        if (!m_model->isGroupRow(i) && !m_model->isDetailRow(i)) {
            setFocusIndex(i);
            return true;
        }
    return false;
}

// Columns listed in the view's "ztFixedHidden" property are left out, so the user cannot show
// them; each toggle takes effect at once.
void TZtGridPanel::headerMenu(const QPoint &pos)
{
    // Showing or hiding columns from the column headers.
    QMenu menu(this);
    const QStringList fixedHidden = m_view->property("ztFixedHidden").toStringList();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (fixedHidden.contains(m_model->columns()[c].key))
            continue;
        QAction *a = menu.addAction(m_model->headerData(c, Qt::Horizontal).toString());
        a->setCheckable(true);
        a->setChecked(!m_view->isColumnHidden(c));
        connect(a, &QAction::toggled, this, [this, c](bool on) { m_view->setColumnHidden(c, !on); });
    }
    menu.exec(m_view->header()->mapToGlobal(pos));
}
