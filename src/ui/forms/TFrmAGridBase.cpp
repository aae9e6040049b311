/*
 * Builds a list window around a grid panel, with a filter band above the grid, a layout band below
 * it, an options column on the right and an options menu whose checkable items mirror the bands'
 * toggle buttons. A concrete window declares its source (table or query), its titles and its
 * designed arrangement (sort, grouping, hidden columns, bands). LoadGridForm then applies that
 * arrangement, reads the rows, stores the designed layout, loads the saved layouts and filters,
 * and only then marks the window Ready and activates the panel. Each toggle goes through one Set*
 * method that changes the grid and then syncs its button and menu item. UpdateFormControls
 * recomputes which filter and layout commands are enabled after each change. Windows opened with
 * gridCallback report back to GridFormCallback, which reloads the lists and refocuses.
 */
#include "ui/forms/TFrmAGridBase.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TFrmSystemGridEditDialogs.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridLevels.h"
#include "ui/forms/TZtGridView.h"
#include "ui/forms/ZtFonts.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// A checkable text-only tool button with an object name for lookup; its checked state is meant to
// be set through syncToggle so it always matches its menu item.
QToolButton *toggle(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Like toggle but not checkable, for one-shot commands such as clearing the filter or expanding
// all groups.
QToolButton *plainButton(QWidget *parent, const char *name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// Each toggle has a button and a checked menu item that always agree.
void syncToggle(QToolButton *button, QAction *item, bool on)
{
    // The previous blocking states are kept and restored, so a caller that had already blocked one
    // side keeps it blocked; while blocked, setChecked emits no toggled signal to other listeners.
    const bool b1 = button->blockSignals(true);
    const bool b2 = item->blockSignals(true);
    button->setChecked(on);
    item->setChecked(on);
    button->blockSignals(b1);
    item->blockSignals(b2);
}
} // namespace

// The left column stacks the filter band, the grid (stretch 1) and the layout band, and the
// fixed-width options column sits to the right. buildMenu must run after buildFilterBand, because
// it connects the Clear menu item to SpdFilterClear.
TFrmAGridBase::TFrmAGridBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                             int parentKey, int value)
    : TFrmAABase(owner, accessMode, std::move(callback), recordId, parentKey, value), m_model(nullptr)
{
    resize(760, 520);
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(2, 2, 2, 2);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);

    buildFilterBand(this);
    left->addWidget(PnlFilter);

    PnlGrd = new TZtGridPanel(QStringLiteral("PnlGrd"), QStringLiteral("GrdMain"), this);
    // The panel stays inactive until LoadGridForm has finished and set Ready.
    PnlGrd->setActive(false);
    // The model is cached because the count, filter and grouping logic below all query it.
    m_model = PnlGrd->model();
    // A count that ends in the background shows when known.
    connect(m_model, &TZtGridModel::countKnown, this, [this] { updateRecordCount(); });
    GrdMain = PnlGrd->view();
    LblGridTitle = PnlGrd->titleLabel();
    LblGridTitle->show();
    PnlGroupBy = PnlGrd->groupByBox();
    PnlNavigator = PnlGrd->navigator();
    left->addWidget(PnlGrd, 1);

    buildLayoutBand(this);
    left->addWidget(PnlLayout);
    buildOptions(this);
    outer->addWidget(PnlOptions);
    buildMenu();

    connect(PnlGrd, &TZtGridPanel::rowsRead, this, [this] { updateRecordCount(); });
    connect(PnlGrd, &TZtGridPanel::filterChanged, this, [this] {
        // The saved filter is no longer what is shown, so choosing it again applies it again.
        const bool blocked = CbxFilters->blockSignals(true);
        CbxFilters->setCurrentIndex(-1);
        CbxFilters->blockSignals(blocked);
        UpdateFormControls();
    });
    // At the panel's request the filter row is opened on the view's header and the geometry
    // redone; the Filter Display button and menu item are then synced to on and listeners get
    // filterDisplayToggled(true).
    connect(PnlGrd, &TZtGridPanel::filterRowWanted, this, [this] {
        GrdMain->filterHeader()->setFilterRowVisible(true);
        GrdMain->refreshGeometry();
        syncToggle(SpdFilterDisplay, ItmOptFilterDisplay, true);
        emit filterDisplayToggled(true);
    });
}

TFrmAGridBase::~TFrmAGridBase() = default;

// Title on top, then one row with display, search and clear on the left and the saved-filter box
// with its add and delete buttons on the right.
void TFrmAGridBase::buildFilterBand(QWidget *host)
{
    PnlFilter = new QFrame(host);
    PnlFilter->setObjectName(QStringLiteral("PnlFilter"));
    auto *v = new QVBoxLayout(PnlFilter);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    LblFilterTitle = new TSSHeaderLabel(PnlFilter);
    LblFilterTitle->setObjectName(QStringLiteral("LblFilterTitle"));
    v->addWidget(LblFilterTitle);
    auto *row = new QHBoxLayout;
    SpdFilterDisplay = toggle(PnlFilter, "SpdFilterDisplay");
    SpdFilterSearch = toggle(PnlFilter, "SpdFilterSearch");
    SpdFilterClear = plainButton(PnlFilter, "SpdFilterClear");
    LblFilters = new QLabel(PnlFilter);
    LblFilters->setObjectName(QStringLiteral("LblFilters"));
    CbxFilters = new QComboBox(PnlFilter);
    CbxFilters->setObjectName(QStringLiteral("CbxFilters"));
    CbxFilters->setMinimumWidth(180);
    // Lets Delete in the box empty it (see eventFilter).
    CbxFilters->installEventFilter(this);
    LblFilters->setBuddy(CbxFilters);
    SpdFilterAdd = new TSSSpdItemAdd(PnlFilter);
    SpdFilterAdd->setObjectName(QStringLiteral("SpdFilterAdd"));
    SpdFilterDel = new TSSSpdItemDel(PnlFilter);
    SpdFilterDel->setObjectName(QStringLiteral("SpdFilterDel"));
    for (QWidget *w : {static_cast<QWidget *>(SpdFilterDisplay), static_cast<QWidget *>(SpdFilterSearch),
                       static_cast<QWidget *>(SpdFilterClear)})
        row->addWidget(w);
    row->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(LblFilters), static_cast<QWidget *>(CbxFilters),
                       static_cast<QWidget *>(SpdFilterAdd), static_cast<QWidget *>(SpdFilterDel)})
        row->addWidget(w);
    v->addLayout(row);

    connect(SpdFilterDisplay, &QToolButton::clicked, this, [this](bool on) { SetFilterDisplay(on); });
    connect(SpdFilterSearch, &QToolButton::clicked, this, [this](bool on) { SetIncSearch(on); });
    // Clear turns the filter display off; SetFilterDisplay(false) also clears the grid filter and
    // empties the saved-filter box.
    connect(SpdFilterClear, &QToolButton::clicked, this, [this] {
        SetFilterDisplay(false);
        UpdateFormControls();
    });
    connect(SpdFilterAdd, &QToolButton::clicked, this, [this] { addFilter(); });
    connect(SpdFilterDel, &QToolButton::clicked, this, [this] { deleteFilter(); });
    // A chosen entry applies the saved filter whose id is its item data; index -1 (box emptied,
    // for example by Delete) turns the filter display off. Changes before the window is Ready,
    // such as while LoadGridForm fills the lists, are ignored.
    connect(CbxFilters, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!Ready)
            return;
        if (index >= 0)
            ApplyFilter(CbxFilters->itemData(index).toInt());
        else
            SetFilterDisplay(false);
        UpdateFormControls();
    });
}

// Same shape as the filter band; the expand-all and collapse-all buttons start hidden and appear
// only through ShowExpandButtons.
void TFrmAGridBase::buildLayoutBand(QWidget *host)
{
    PnlLayout = new QFrame(host);
    PnlLayout->setObjectName(QStringLiteral("PnlLayout"));
    auto *v = new QVBoxLayout(PnlLayout);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto *head = new QHBoxLayout;
    LblLayoutTitle = new TSSHeaderLabel(PnlLayout);
    LblLayoutTitle->setObjectName(QStringLiteral("LblLayoutTitle"));
    BtnLayoutAllExpand = plainButton(PnlLayout, "BtnLayoutAllExpand");
    BtnLayoutAllCollapse = plainButton(PnlLayout, "BtnLayoutAllCollapse");
    BtnLayoutAllExpand->hide();
    BtnLayoutAllCollapse->hide();
    head->addWidget(LblLayoutTitle, 1);
    head->addWidget(BtnLayoutAllExpand);
    head->addWidget(BtnLayoutAllCollapse);
    v->addLayout(head);
    auto *row = new QHBoxLayout;
    SpdLayoutGroupDisplay = toggle(PnlLayout, "SpdLayoutGroupDisplay");
    SpdLayoutNavigator = toggle(PnlLayout, "SpdLayoutNavigator");
    SpdLayoutAutoWidth = toggle(PnlLayout, "SpdLayoutAutoWidth");
    LblLayouts = new QLabel(PnlLayout);
    LblLayouts->setObjectName(QStringLiteral("LblLayouts"));
    CbxLayouts = new QComboBox(PnlLayout);
    CbxLayouts->setObjectName(QStringLiteral("CbxLayouts"));
    CbxLayouts->setMinimumWidth(180);
    LblLayouts->setBuddy(CbxLayouts);
    SpdLayoutAdd = new TSSSpdItemAdd(PnlLayout);
    SpdLayoutAdd->setObjectName(QStringLiteral("SpdLayoutAdd"));
    SpdLayoutDel = new TSSSpdItemDel(PnlLayout);
    SpdLayoutDel->setObjectName(QStringLiteral("SpdLayoutDel"));
    for (QWidget *w :
         {static_cast<QWidget *>(SpdLayoutGroupDisplay), static_cast<QWidget *>(SpdLayoutNavigator),
          static_cast<QWidget *>(SpdLayoutAutoWidth)})
        row->addWidget(w);
    row->addStretch();
    for (QWidget *w : {static_cast<QWidget *>(LblLayouts), static_cast<QWidget *>(CbxLayouts),
                       static_cast<QWidget *>(SpdLayoutAdd), static_cast<QWidget *>(SpdLayoutDel)})
        row->addWidget(w);
    v->addLayout(row);

    connect(SpdLayoutGroupDisplay, &QToolButton::clicked, this, [this](bool on) { SetGroupDisplay(on); });
    connect(SpdLayoutNavigator, &QToolButton::clicked, this, [this](bool on) { SetNavigator(on); });
    connect(SpdLayoutAutoWidth, &QToolButton::clicked, this, [this](bool on) { SetAutoWidth(on); });
    connect(SpdLayoutAdd, &QToolButton::clicked, this, [this] { addLayout(); });
    connect(SpdLayoutDel, &QToolButton::clicked, this, [this] { deleteLayout(); });
    connect(BtnLayoutAllExpand, &QToolButton::clicked, this, [this] { ExpandAll(true); });
    connect(BtnLayoutAllCollapse, &QToolButton::clicked, this, [this] { ExpandAll(false); });
    // A non-negative choice applies the layout whose id is its item data; unlike the filter box
    // there is no Ready check here.
    connect(CbxLayouts, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            ApplyLayout(CbxLayouts->itemData(index).toInt());
        UpdateFormControls();
    });
}

// The column is 112 pixels wide; the empty layout kept in m_optionButtons sits between the title
// and Close, so anything added to it appears there.
void TFrmAGridBase::buildOptions(QWidget *host)
{
    PnlOptions = new QFrame(host);
    PnlOptions->setObjectName(QStringLiteral("PnlOptions"));
    PnlOptions->setFixedWidth(112);
    auto *v = new QVBoxLayout(PnlOptions);
    v->setContentsMargins(2, 0, 2, 0);
    LblOptions = new TSSHeaderLabel(PnlOptions);
    LblOptions->setObjectName(QStringLiteral("LblOptions"));
    v->addWidget(LblOptions);
    auto *buttons = new QVBoxLayout;
    m_optionButtons = buttons;
    v->addLayout(buttons);
    BtnOptClose = new TSSBtnClose(PnlOptions);
    BtnOptClose->setObjectName(QStringLiteral("BtnOptClose"));
    v->addWidget(BtnOptClose);
    v->addStretch();
    PnlRecords = new QFrame(PnlOptions);
    PnlRecords->setObjectName(QStringLiteral("PnlRecords"));
    auto *r = new QVBoxLayout(PnlRecords);
    r->setContentsMargins(0, 0, 0, 0);
    LblRecords = new TSSHeaderLabel(PnlRecords);
    LblRecords->setObjectName(QStringLiteral("LblRecords"));
    // Read-only and focusable only by click, so Tab passes over the record count.
    EdtRecords = new QLineEdit(PnlRecords);
    EdtRecords->setObjectName(QStringLiteral("EdtRecords"));
    EdtRecords->setReadOnly(true);
    EdtRecords->setAlignment(Qt::AlignCenter);
    EdtRecords->setFont(ZtArial(13, true));
    EdtRecords->setFocusPolicy(Qt::ClickFocus);
    r->addWidget(LblRecords);
    r->addWidget(EdtRecords);
    v->addWidget(PnlRecords);
    // Close acts on frameWindow(), the window that holds this form, rather than on the form widget
    // itself.
    connect(BtnOptClose, &QPushButton::clicked, this, [this] { frameWindow()->close(); });
}

// Each item is also added to the form itself with a WidgetWithChildrenShortcut context, so its
// shortcut works while focus is anywhere inside this form, e.g. Ctrl+F toggles the filter display.
void TFrmAGridBase::buildMenu()
{
    BarOptions = new QMenu(this);
    BarOptions->setObjectName(QStringLiteral("BarOptions"));
    ItmOptFilter = BarOptions->addMenu(QString());
    ItmOptFilter->setObjectName(QStringLiteral("ItmOptFilter"));
    auto add = [this](QMenu *menu, const char *name, const QKeySequence &key = {}, bool checkable = false) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setCheckable(checkable);
        addAction(a);
        return a;
    };
    ItmOptFilterDisplay = add(ItmOptFilter, "ItmOptFilterDisplay", QKeySequence(Qt::CTRL | Qt::Key_F), true);
    ItmOptFilterSearch = add(ItmOptFilter, "ItmOptFilterSearch", QKeySequence(Qt::CTRL | Qt::Key_S), true);
    ItmOptFilterClear = add(ItmOptFilter, "ItmOptFilterClear", QKeySequence(Qt::CTRL | Qt::Key_E));
    ItmOptFilter->addSeparator();
    ItmOptFilterAdd = add(ItmOptFilter, "ItmOptFilterAdd");
    ItmOptFilterDel = add(ItmOptFilter, "ItmOptFilterDel");
    ItmOptLayout = BarOptions->addMenu(QString());
    ItmOptLayout->setObjectName(QStringLiteral("ItmOptLayout"));
    ItmOptLayoutGroupDisplay =
        add(ItmOptLayout, "ItmOptLayoutGroupDisplay", QKeySequence(Qt::CTRL | Qt::Key_G), true);
    ItmOptLayoutNavigator =
        add(ItmOptLayout, "ItmOptLayoutNavigator", QKeySequence(Qt::CTRL | Qt::Key_N), true);
    ItmOptLayoutAutoWidth =
        add(ItmOptLayout, "ItmOptLayoutAutoWidth", QKeySequence(Qt::CTRL | Qt::Key_W), true);
    ItmOptLayout->addSeparator();
    ItmOptLayoutCustomize = add(ItmOptLayout, "ItmOptLayoutCustomize");
    ItmOptLayout->addSeparator();
    ItmOptLayoutAdd = add(ItmOptLayout, "ItmOptLayoutAdd");
    ItmOptLayoutDel = add(ItmOptLayout, "ItmOptLayoutDel");
    BarOptions->addSeparator();
    ItmOptClose = add(BarOptions, "ItmOptClose");

    // A menu item passes the negation of its state before the click, i.e. its new checked state.
    connect(ItmOptFilterDisplay, &QAction::triggered, this, [this](bool on) { SetFilterDisplay(on); });
    connect(ItmOptFilterSearch, &QAction::triggered, this, [this](bool on) { SetIncSearch(on); });
    // The menu's Clear clicks the button, so both run the same handler.
    connect(ItmOptFilterClear, &QAction::triggered, SpdFilterClear, &QToolButton::click);
    connect(ItmOptFilterAdd, &QAction::triggered, this, [this] { addFilter(); });
    connect(ItmOptFilterDel, &QAction::triggered, this, [this] { deleteFilter(); });
    connect(ItmOptLayoutGroupDisplay, &QAction::triggered, this, [this](bool on) { SetGroupDisplay(on); });
    connect(ItmOptLayoutNavigator, &QAction::triggered, this, [this](bool on) { SetNavigator(on); });
    connect(ItmOptLayoutAutoWidth, &QAction::triggered, this, [this](bool on) { SetAutoWidth(on); });
    connect(ItmOptLayoutCustomize, &QAction::triggered, this, [this] { CustomizeColumns(); });
    connect(ItmOptLayoutAdd, &QAction::triggered, this, [this] { addLayout(); });
    connect(ItmOptLayoutDel, &QAction::triggered, this, [this] { deleteLayout(); });
    connect(ItmOptClose, &QAction::triggered, this, [this] { frameWindow()->close(); });
}

void TFrmAGridBase::setGridSource(const QString &table, const QString &keyField,
                                  const QList<TZtGridColumn> &columns, int dataTableNo)
{
    // Stored before the failure text is built, since readFailureText names the table through
    // DataTableNo.
    DataTableNo = dataTableNo;
    PnlGrd->setSource(table, keyField, columns);
    PnlGrd->setReadFailureText(readFailureText());
}

void TFrmAGridBase::setGridSourceQuery(const QString &sql, const QVariantList &binds, const QString &keyField,
                                       const QList<TZtGridColumn> &columns, int dataTableNo)
{
    DataTableNo = dataTableNo;
    PnlGrd->setSourceQuery(sql, binds, keyField, columns);
    PnlGrd->setReadFailureText(readFailureText());
}

// An empty code gives an empty title from entityTitle or pluralTitle.
void TFrmAGridBase::setEntityTitles(const QString &titleCode, const QString &pluralCode)
{
    m_titleCode = titleCode;
    m_pluralCode = pluralCode;
}

QString TFrmAGridBase::entityTitle() const
{
    return m_titleCode.isEmpty() ? QString() : ZtLocalizeControl(m_titleCode);
}

QString TFrmAGridBase::pluralTitle() const
{
    return m_pluralCode.isEmpty() ? QString() : ZtLocalizeControl(m_pluralCode);
}

void TFrmAGridBase::setColumnHidden(const QString &key, bool hidden)
{
    // Removing first keeps each key at most once, so true then false leaves the column shown.
    m_designedHidden.removeAll(key);
    if (hidden)
        m_designedHidden << key;
}

void TFrmAGridBase::setDesignedSort(const QString &key, Qt::SortOrder order)
{
    // Keys are appended in call order; the first one added becomes the header's sort indicator in
    // LoadGridForm.
    m_designedSort << qMakePair(key, order);
}

void TFrmAGridBase::setDesignedGrouping(const QStringList &keys, bool showGroupBox)
{
    m_designedGroups = keys;
    m_designedGroupBox = showGroupBox;
}

void TFrmAGridBase::setBands(const QList<TZtGridBand> &bands)
{
    PnlGrd->setBands(bands);
}

TZtBandHeader *TFrmAGridBase::bandHeader() const
{
    return PnlGrd->bandHeader();
}

void TFrmAGridBase::ExpandAll(bool expand)
{
    if (expand)
        GrdMain->expandAll();
    else
        GrdMain->collapseAll();
}

void TFrmAGridBase::ShowExpandButtons()
{
    BtnLayoutAllExpand->show();
    BtnLayoutAllCollapse->show();
}

TZtOpenerCallback TFrmAGridBase::gridCallback()
{
    QPointer<TFrmAGridBase> self(this);
    // The QPointer makes the callback do nothing once this window is destroyed, so a window
    // holding it may call it later.
    return [self](TFormUnit sender, int mode, int recordId, int value) {
        if (self)
            self->GridFormCallback(sender, mode, recordId, value);
    };
}

QModelIndex TFrmAGridBase::focusedRow() const
{
    return GrdMain->currentIndex();
}

bool TFrmAGridBase::focusedIsDataRow() const
{
    const QModelIndex i = focusedRow();
    // Group rows of a grouped grid are not records and do not count.
    return i.isValid() && !m_model->isGroupRow(i);
}

void TFrmAGridBase::LoadGridForm(const QString &caption)
{
    setWindowTitle(caption);
    frameWindow()->setWindowTitle(caption);
    readSavedSettings();
    QApplication::processEvents();
    // The window is disabled while the arrangement is applied and the rows are read.
    setEnabled(false);
    // Designed arrangement: sort, grouping, hidden columns.
    QList<QPair<int, Qt::SortOrder>> sort;
    // Designed keys become column numbers through the model; column order of the sort list is the
    // call order of setDesignedSort.
    for (const auto &s : std::as_const(m_designedSort))
        sort << qMakePair(m_model->columnOf(s.first), s.second);
    m_model->setSortOrder(sort);
    QList<int> groups;
    for (const QString &g : std::as_const(m_designedGroups))
        groups << m_model->columnOf(g);
    m_model->setGrouping(groups);
    for (int c = 0; c < m_model->columnCount(); ++c)
        GrdMain->setColumnHidden(c, m_designedHidden.contains(m_model->columns()[c].key));
    if (!sort.isEmpty())
        GrdMain->header()->setSortIndicator(sort.first().first, sort.first().second);
    SetGroupDisplay(m_designedGroupBox);
    SetAutoWidth(m_designedAutoWidth);
    // A failure shows the database error dialog; Retry reads again, Cancel gives up the window.
    if (!PnlGrd->read()) {
        Failed = true;
        ResultingMode = faFailed;
    }
    if (Failed) {
        // Opening is marked cancelled before the frame closes, and the window is enabled again
        // first.
        setWindowOpeningCancelled(true);
        setEnabled(true);
        frameWindow()->close();
        return;
    }
    setEnabled(true);
    GrdMain->setFocus();
    goToFirstDataRow();
    // The designed layout is stored after the designed arrangement is on the grid and before
    // ApplySavedGridSettings runs, so it is the designed arrangement that gets stored.
    StoreDesignedLayout();
    LoadLayoutList();
    ApplySavedGridSettings();
    LoadFilterList();
    // The flag keeps the currentChanged connection to one, even if LoadGridForm runs again.
    if (!m_watchingRows) {
        m_watchingRows = true;
        connect(GrdMain->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this] { UpdateFormControls(); });
    }
    AfterGridLoaded();
    Ready = true;
    PnlGrd->setActive(true);
    // The commands follow the focused row only once the window is ready.
    UpdateFormControls();
}

QString TFrmAGridBase::readFailureText() const
{
    // For example "Unable To Open " + the table's name + " Table".
    return QStringLiteral("Unable To Open ") + ZtDataTableName(DataTableNo) + QStringLiteral(" Table");
}

void TFrmAGridBase::refreshModel()
{
    PnlGrd->refresh();
}

bool TFrmAGridBase::focusKey(const QVariant &key, bool nearest, int column)
{
    return PnlGrd->focusKey(key, nearest, column);
}

void TFrmAGridBase::updateRecordCount()
{
    // The count is formatted in the interface locale, e.g. 1234 shows as "1,234" in an English
    // locale.
    EdtRecords->setText(ZtInterfaceLocale().toString(m_model->matchingCount()));
}

void TFrmAGridBase::setGrouping(const QList<int> &columns)
{
    PnlGrd->setGrouping(columns);
    UpdateFormControls();
}

void TFrmAGridBase::expandGroups()
{
    // Groups are expanded only when the model is grouped; the focus then goes to the first data
    // row in both cases.
    if (!m_model->grouping().isEmpty())
        GrdMain->expandAll();
    goToFirstDataRow();
}

void TFrmAGridBase::goToFirstDataRow()
{
    PnlGrd->focusFirstDataRow();
}

void TFrmAGridBase::SetFilterDisplay(bool on)
{
    // Turning off clears the grid filter and empties the saved-filter box first; turning on keeps
    // whatever filter is set.
    if (!on)
        ClearGridFilter();
    PnlGrd->setFilterRowVisible(on);
    syncToggle(SpdFilterDisplay, ItmOptFilterDisplay, on);
    emit filterDisplayToggled(on);
}

void TFrmAGridBase::SetIncSearch(bool on)
{
    // Like the other Set* methods, the grid is changed first and the button and menu item synced
    // after.
    GrdMain->setIncrementalSearch(on);
    syncToggle(SpdFilterSearch, ItmOptFilterSearch, on);
}

void TFrmAGridBase::SetGroupDisplay(bool on)
{
    PnlGrd->setGroupDisplay(on);
    syncToggle(SpdLayoutGroupDisplay, ItmOptLayoutGroupDisplay, on);
}

void TFrmAGridBase::SetNavigator(bool on)
{
    PnlGrd->setNavigator(on);
    syncToggle(SpdLayoutNavigator, ItmOptLayoutNavigator, on);
}

void TFrmAGridBase::SetAutoWidth(bool on)
{
    PnlGrd->setAutoWidth(on);
    syncToggle(SpdLayoutAutoWidth, ItmOptLayoutAutoWidth, on);
}

void TFrmAGridBase::ClearGridFilter()
{
    PnlGrd->clearFilter();
    // Signals are blocked so that emptying the box does not run its handler, which would call
    // SetFilterDisplay(false) again.
    const bool blocked = CbxFilters->blockSignals(true);
    CbxFilters->setCurrentIndex(-1);
    CbxFilters->blockSignals(blocked);
}

void TFrmAGridBase::CustomizeColumns()
{
    // Columns shown or hidden with their check boxes, in their current order.
    QDialog dialog(this);
    // Lists the columns in their current visual order with a check box each; rows can be dragged
    // to reorder them.
    dialog.setObjectName(QStringLiteral("DlgCustomizeColumns"));
    QString title = ZtLocalizeControl(QStringLiteral("004A"));
    // The caption carries a '&' accelerator marker, which is removed for the title bar.
    dialog.setWindowTitle(title.remove(QLatin1Char('&')));
    auto *list = new QListWidget(&dialog);
    list->setObjectName(QStringLiteral("LstColumns"));
    list->setDragDropMode(QAbstractItemView::InternalMove);
    QHeaderView *h = GrdMain->header();
    for (int visual = 0; visual < h->count(); ++visual) {
        const int logical = h->logicalIndex(visual);
        // In a banded grid several bands hold columns of the same caption: name the band too.
        QString caption = m_model->columns()[logical].caption;
        // Example: bands "Start" and "End" both holding a "Date" column list them as "Start -
        // Date" and "End - Date".
        if (bandHeader())
            for (const TZtGridBand &band : bandHeader()->bands())
                if (band.columns.contains(m_model->columns()[logical].key) && !band.caption.isEmpty())
                    caption = band.caption + QStringLiteral(" - ") + caption;
        auto *item = new QListWidgetItem(caption, list);
        item->setData(Qt::UserRole, logical);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        item->setCheckState(h->isSectionHidden(logical) ? Qt::Unchecked : Qt::Checked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(ZtLocalizeControl(QStringLiteral("000N")));
    buttons->button(QDialogButtonBox::Cancel)->setText(ZtLocalizeControl(QStringLiteral("000O")));
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *layout = new QVBoxLayout(&dialog);
    layout->addWidget(list);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Rows are applied top-down: sections for rows above are already at positions 0..row-1, so
    // moving this one to position row only shifts sections after it.
    for (int row = 0; row < list->count(); ++row) {
        const int logical = list->item(row)->data(Qt::UserRole).toInt();
        h->moveSection(h->visualIndex(logical), row);
        GrdMain->setColumnHidden(logical, list->item(row)->checkState() != Qt::Checked);
    }
}

void TFrmAGridBase::RelocateRecord(int accessMode, int recordId)
{
    // The model is refreshed first so the saved or deleted record's change is shown before
    // focusing.
    refreshModel();
    if (accessMode == faNew || accessMode == faModify) {
        // A record that no longer passes the filter leaves the focus on the row in its place.
        focusKey(recordId, true, 0);
    } else if (accessMode == faDelete) {
        // After a delete the groups are expanded only when the group box is shown, then the first
        // data row is focused.
        if (PnlGroupBy->isVisible())
            GrdMain->expandAll();
        goToFirstDataRow();
    }
    UpdateFormControls();
}

void TFrmAGridBase::GridFormCallback(TFormUnit sender, int accessMode, int recordId, int)
{
    // After a layout is added, the list is reloaded and the new one (found by its id) is chosen;
    // after a delete, entry 0 is chosen. If that entry is already current, setCurrentIndex would
    // emit nothing, so the layout is applied directly.
    if (sender == fuSystemGridLayoutEditDialog && (accessMode == faNew || accessMode == faDelete)) {
        LoadLayoutList();
        const int index = accessMode == faNew ? CbxLayouts->findData(recordId) : 0;
        if (CbxLayouts->currentIndex() == index)
            ApplyLayout(CbxLayouts->itemData(index).toInt());
        else
            CbxLayouts->setCurrentIndex(qMax(0, index));
    } else if (sender == fuSystemGridFilterEditDialog && (accessMode == faNew || accessMode == faDelete)) {
        LoadFilterList();
        if (accessMode == faNew) {
            // Choosing the new filter's entry applies it through the box's handler once the window
            // is Ready.
            CbxFilters->setCurrentIndex(CbxFilters->findData(recordId));
        } else {
            // After a filter is deleted the display is turned off, which also clears the grid
            // filter.
            SetFilterDisplay(false);
            CbxFilters->setCurrentIndex(-1);
        }
    }
    UpdateFormControls();
}

void TFrmAGridBase::UpdateFormControls()
{
    // Clear and Add need a filter on the grid; Delete filter needs a chosen saved filter; Delete
    // layout needs an entry past index 0, so entry 0 can never be deleted.
    const bool filtered = !m_model->filter().isEmpty();
    SpdFilterClear->setEnabled(filtered);
    ItmOptFilterClear->setEnabled(filtered);
    SpdFilterAdd->setEnabled(filtered);
    ItmOptFilterAdd->setEnabled(filtered);
    const bool filterChosen = CbxFilters->currentIndex() >= 0;
    SpdFilterDel->setEnabled(filterChosen);
    ItmOptFilterDel->setEnabled(filterChosen);
    const bool layoutChosen = CbxLayouts->currentIndex() > 0;
    SpdLayoutDel->setEnabled(layoutChosen);
    ItmOptLayoutDel->setEnabled(layoutChosen);
    updateRecordCount();
}

void TFrmAGridBase::FormLocalizeControls()
{
    const QString title = entityTitle();
    // A null caption or hint leaves that part as it is; text is set only on buttons and labels,
    // hints on any widget.
    auto set = [](QWidget *w, const char *caption, const char *hint) {
        const QString c = caption ? ZtLocalizeControl(QLatin1String(caption)) : QString();
        const QString h = hint ? ZtLocalizeControl(QLatin1String(hint)) : QString();
        if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            if (caption)
                b->setText(c);
        } else if (auto *l = qobject_cast<QLabel *>(w)) {
            if (caption)
                l->setText(c);
        }
        if (hint)
            ZtSetHint(w, h);
    };
    auto item = [](QAction *a, const char *caption, const char *hint) {
        ZtLocalizeMenuItem(a, QLatin1String(caption), QLatin1String(hint));
    };
    LblOptions->setText(ZtLocalizeControl(QStringLiteral("0033")));
    ZtLocalizeGridCaptions(m_model, bandHeader());
    PnlGrd->updateFilterBar();
    LblRecords->setText(ZtLocalizeControl(QStringLiteral("0034")));
    ZtSetHint(EdtRecords, ZtLocalizeControl(QStringLiteral("0035")));
    ZtLocalizeMenuItem(BarOptions->menuAction(), QStringLiteral("0036"), QStringLiteral("0037"));
    BarOptions->setTitle(BarOptions->menuAction()->text());
    // The three band titles take the entity title as their argument.
    LblGridTitle->setText(ZtLocalizeControl(QStringLiteral("0030"), title));
    LblFilterTitle->setText(ZtLocalizeControl(QStringLiteral("0031"), title));
    LblLayoutTitle->setText(ZtLocalizeControl(QStringLiteral("0032"), title));
    item(ItmOptFilter->menuAction(), "0038", "0039");
    item(ItmOptFilterDisplay, "003A", "003B");
    set(SpdFilterDisplay, "003A", "003B");
    item(ItmOptFilterSearch, "003C", "003D");
    set(SpdFilterSearch, "003C", "003D");
    item(ItmOptFilterClear, "003E", "003F");
    set(SpdFilterClear, "003E", "003F");
    set(LblFilters, "003G", nullptr);
    set(CbxFilters, nullptr, "003H");
    item(ItmOptFilterAdd, "003I", "003J");
    set(SpdFilterAdd, nullptr, "003K");
    item(ItmOptFilterDel, "003L", "0040");
    set(SpdFilterDel, nullptr, "0041");
    item(ItmOptLayout->menuAction(), "0042", "0043");
    item(ItmOptLayoutGroupDisplay, "0044", "0045");
    set(SpdLayoutGroupDisplay, "0044", "0045");
    item(ItmOptLayoutNavigator, "0046", "0047");
    set(SpdLayoutNavigator, "0046", "0047");
    item(ItmOptLayoutAutoWidth, "0048", "0049");
    set(SpdLayoutAutoWidth, "0048", "0049");
    item(ItmOptLayoutCustomize, "004A", "004B");
    set(LblLayouts, "004C", nullptr);
    set(CbxLayouts, nullptr, "004D");
    item(ItmOptLayoutAdd, "004E", "004F");
    set(SpdLayoutAdd, nullptr, "004G");
    item(ItmOptLayoutDel, "004H", "004I");
    set(SpdLayoutDel, nullptr, "004J");
    set(BtnLayoutAllExpand, "004K", "004L");
    set(BtnLayoutAllCollapse, "004M", "004N");
    item(ItmOptClose, "004O", "004P");
    set(BtnOptClose, "004O", "004P");
    // Navigator buttons are looked up by object name; a button that is not found is skipped.
    for (const char *name : {"NavFirst", "NavPrior", "NavNext", "NavLast"}) {
        static const QHash<QString, QString> codes = {{QStringLiteral("NavFirst"), QStringLiteral("001P")},
                                                      {QStringLiteral("NavPrior"), QStringLiteral("001Q")},
                                                      {QStringLiteral("NavNext"), QStringLiteral("001R")},
                                                      {QStringLiteral("NavLast"), QStringLiteral("001S")}};
        if (auto *b = PnlNavigator->findChild<QToolButton *>(QLatin1String(name)))
            ZtSetHint(b, ZtLocalizeControl(codes.value(QLatin1String(name))));
    }
    keepLaidOutMinimum();
}

void TFrmAGridBase::keyPressEvent(QKeyEvent *event)
{
    // Close is the window's cancel button: Escape presses it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (BtnOptClose->isEnabled())
            BtnOptClose->click();
        return;
    }
    TFrmAABase::keyPressEvent(event);
}

bool TFrmAGridBase::eventFilter(QObject *watched, QEvent *event)
{
    // Delete empties the saved-filter box, which turns the filter off.
    if (watched == CbxFilters && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        // Emptying the box emits currentIndexChanged with -1 when an entry was chosen, and the
        // handler then turns the filter display off; the key is consumed.
        CbxFilters->setCurrentIndex(-1);
        return true;
    }
    return TFrmAABase::eventFilter(watched, event);
}

void TFrmAGridBase::showEvent(QShowEvent *event)
{
    // Saved settings are read again when the window is shown, as well as in LoadGridForm.
    readSavedSettings();
    TFrmAABase::showEvent(event);
}

void TFrmAGridBase::closeEvent(QCloseEvent *event)
{
    // Settings are saved only when the base class accepted the close; the navigator state and the
    // chosen layout are kept, with no choice (-1) saved as 0.
    TFrmAABase::closeEvent(event);
    if (event->isAccepted())
        SaveWindowSettings(SpdLayoutNavigator->isChecked(), qMax(0, CbxLayouts->currentIndex()));
}
