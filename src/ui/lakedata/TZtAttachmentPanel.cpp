/*
 * Shows a record window's attached-file rows in a grid ordered through a path-sorting proxy, with
 * View, New, Modify, Delete and Launch offered both as buttons and as pop-up menu items. The owner
 * supplies the rows and path field through setRows, the access mode through setAccessMode, and an
 * opener callback. View, New, Modify and Delete hand the command's mode and the current row's key
 * to that opener, while Launch resolves the stored path and opens the file itself. updateCommands
 * ties it together: it runs after every change to the rows, the current row, the mode or the
 * language, enabling commands and refreshing the record count and grid hint.
 */
#include "ui/lakedata/TZtAttachmentPanel.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtStoredPath.h"
#include "core/data/TZtCachedRows.h"
#include "core/forms/TFormUnit.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAction>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Sets the object name and hands back the same pointer, so a widget can be created, named and
// stored in one expression.
template <class T> T *named(T *w, const char *name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}
} // namespace

// The grid lists the files by path, ascending; rows of one path keep the order they were added in.
class TZtAttachmentOrder : public QSortFilterProxyModel
{
public:
    // The path field is looked up by name in the cached rows on every comparison; dynamic sorting
    // re-sorts the grid whenever rows are added, removed or changed.
    TZtAttachmentOrder(QObject *parent, const QString &pathField)
        : QSortFilterProxyModel(parent), m_pathField(pathField)
    {
        setDynamicSortFilter(true);
    }

protected:
    // left and right are source indices, so their rows index the cached rows directly, and the
    // column is ignored. Example: "b.jpg" against "A.JPG" compares case-insensitively and A.JPG
    // comes first; two rows both holding "a.jpg" fall back to source order, row 2 before row 5.
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        // The cast needs the source model to be a TZtCachedRows, which setRows guarantees.
        const auto *rows = static_cast<const TZtCachedRows *>(sourceModel());
        const int byPath = QString::compare(ZtFieldToStr(rows->value(left.row(), m_pathField)),
                                            ZtFieldToStr(rows->value(right.row(), m_pathField)),
                                            Qt::CaseInsensitive);
        return byPath != 0 ? byPath < 0 : left.row() < right.row();
    }

private:
    QString m_pathField;
};

// The widgets get no captions here; localize() supplies every caption and hint.
TZtAttachmentPanel::TZtAttachmentPanel(const char *gridName, const Texts &texts, QWidget *parent)
    : QFrame(parent), m_texts(texts)
{
    setObjectName(QStringLiteral("PnlAttachments"));
    Grid = named(new QTableView(this), gridName);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setAlternatingRowColors(true);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The custom policy makes the grid emit customContextMenuRequested, which the last connection
    // below turns into the pop-up menu.
    Grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto *options = named(new QFrame(this), "PnlOptions");
    options->setFixedWidth(150);
    LblOptions = named(new TSSHeaderLabel(options), "LblOptions");
    BtnOptView = named(new QPushButton(options), "BtnOptView");
    BtnOptNew = named(new QPushButton(options), "BtnOptNew");
    BtnOptMod = named(new QPushButton(options), "BtnOptMod");
    BtnOptDel = named(new QPushButton(options), "BtnOptDel");
    BtnOptLaunch = named(new QPushButton(options), "BtnOptLaunch");
    LblRecords = named(new QLabel(options), "LblRecords");
    EdtRecords = named(new QLineEdit(options), "EdtRecords");
    // The counter is display-only: it is read-only, takes no focus, and updateCommands fills it.
    EdtRecords->setReadOnly(true);
    EdtRecords->setAlignment(Qt::AlignRight);
    EdtRecords->setFocusPolicy(Qt::NoFocus);
    LblRecords->setBuddy(EdtRecords);
    auto *column = new QVBoxLayout(options);
    column->setContentsMargins(4, 0, 0, 0);
    column->addWidget(LblOptions);
    // The stretch after the buttons pushes the record counter to the bottom of the column.
    for (QPushButton *b : {BtnOptView, BtnOptNew, BtnOptMod, BtnOptDel, BtnOptLaunch})
        column->addWidget(b);
    column->addStretch(1);
    column->addWidget(LblRecords);
    column->addWidget(EdtRecords);

    PopOptions = new QMenu(this);
    PopOptions->setObjectName(QStringLiteral("PopOptions"));
    // Each menu item is created without text; localize() gives it one.
    auto action = [this](const char *name) {
        QAction *a = PopOptions->addAction(QString());
        a->setObjectName(QLatin1String(name));
        return a;
    };
    PopOptView = action("PopOptView");
    PopOptNew = action("PopOptNew");
    PopOptMod = action("PopOptMod");
    PopOptDel = action("PopOptDel");
    PopOptions->addSeparator();
    PopOptLaunch = action("PopOptLaunch");

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Grid, 1);
    row->addWidget(options);

    // Only the four record commands map to access modes, and the pairs and modes arrays run in
    // step, so entry i of each belongs together. Launch is wired separately because it opens the
    // file, not an edit window.
    const std::pair<QPushButton *, QAction *> commands[] = {
        {BtnOptView, PopOptView}, {BtnOptNew, PopOptNew}, {BtnOptMod, PopOptMod}, {BtnOptDel, PopOptDel}};
    const int modes[] = {faView, faNew, faModify, faDelete};
    for (int i = 0; i < 4; ++i) {
        const int mode = modes[i];
        connect(commands[i].first, &QPushButton::clicked, this, [this, mode] { open(mode); });
        connect(commands[i].second, &QAction::triggered, this, [this, mode] { open(mode); });
    }
    connect(BtnOptLaunch, &QPushButton::clicked, this, &TZtAttachmentPanel::launchCurrent);
    connect(PopOptLaunch, &QAction::triggered, this, &TZtAttachmentPanel::launchCurrent);
    // Double-click follows Modify's enabled state, so it does nothing in View or Delete mode or
    // when there is no current row.
    connect(Grid, &QTableView::doubleClicked, this, [this] {
        if (BtnOptMod->isEnabled())
            open(faModify);
    });
    // The request position is in viewport coordinates, so it is mapped through the viewport rather
    // than the grid.
    connect(Grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopOptions->popup(Grid->viewport()->mapToGlobal(pos)); });
}

// Takes the rows without owning them and wraps them in a new ordering proxy owned by the panel.
// From then on, the count and commands follow the source model's resets, inserts and removals and
// the grid's current row.
void TZtAttachmentPanel::setRows(TZtCachedRows *rows, const QString &pathField)
{
    m_rows = rows;
    m_pathField = pathField;
    m_order = new TZtAttachmentOrder(this, pathField);
    m_order->setSourceModel(rows);
    // Sorting must be switched on once for the proxy to order rows at all; the column number
    // passed here is ignored by lessThan.
    m_order->sort(0);
    Grid->setModel(m_order);
    // Paths on one line, in a column wide enough to read them; the description takes the rest.
    Grid->setWordWrap(false);
    auto widenPath = [this] { Grid->horizontalHeader()->resizeSection(0, 260); };
    widenPath();
    // A reset gives the columns their default widths again.
    connect(m_order, &QAbstractItemModel::modelReset, this, widenPath);
    // These signals come from the source rows rather than the proxy, and the count is read from
    // the source too, so it covers every cached row.
    connect(rows, &QAbstractItemModel::modelReset, this, &TZtAttachmentPanel::updateCommands);
    connect(rows, &QAbstractItemModel::rowsInserted, this, &TZtAttachmentPanel::updateCommands);
    connect(rows, &QAbstractItemModel::rowsRemoved, this, &TZtAttachmentPanel::updateCommands);
    // The grid's selection model exists only after setModel, so this connection must come after
    // it.
    connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TZtAttachmentPanel::updateCommands);
    updateCommands();
}

// The mode is kept only to decide which commands are enabled; the opener gets the mode of the
// command that was chosen.
void TZtAttachmentPanel::setAccessMode(int accessMode)
{
    m_accessMode = accessMode;
    updateCommands();
}

// Texts are looked up afresh on each call, so it can run again after the interface language
// changes. The singular title is passed into each command's hint.
void TZtAttachmentPanel::localize()
{
    const QString title = ZtLocalizeControl(QLatin1String(m_texts.title));
    // A hint reads as the action's text, then " >> ", then the command's text localized with the
    // title as argument.
    auto hint = [&](const char *actionCode, const char *textCode) {
        return ZtLocalizeControl(QLatin1String(actionCode)) + QStringLiteral(" >> ") +
               ZtLocalizeControl(QLatin1String(textCode), title);
    };
    const struct
    {
        QPushButton *button;
        QAction *item;
        const char *caption;
        QString hint;
    } commands[] = {{BtnOptView, PopOptView, "0008", hint("0000", "001F")},
                    {BtnOptNew, PopOptNew, "0009", hint("0001", "001G")},
                    {BtnOptMod, PopOptMod, "000A", hint("0002", "001H")},
                    {BtnOptDel, PopOptDel, "000B", hint("0003", "001I")}};
    for (const auto &c : commands)
        ZtSetCaptionAndHint(ZtLocalizeControl(QLatin1String(c.caption)), c.hint, c.item, nullptr, c.button);
    // Launch's button caption comes from the owner's texts, while its menu item uses a shared
    // caption code; both get the same hint.
    const QString launchHint = ZtLocalizeControl(QStringLiteral("001J"), title);
    ZtSetCaptionAndHint(ZtLocalizeControl(QLatin1String(m_texts.launchButton)), launchHint, nullptr, nullptr,
                        BtnOptLaunch);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000G")), launchHint, PopOptLaunch, nullptr,
                        nullptr);
    // Buttons that share their captions with other windows say what they act on.
    for (QPushButton *b : {BtnOptView, BtnOptNew, BtnOptMod, BtnOptDel, BtnOptLaunch})
        b->setAccessibleDescription(ZtLongHint(ZtHint(b)));
    LblOptions->setText(ZtLocalizeControl(QStringLiteral("0033")));
    LblRecords->setText(ZtLocalizeControl(QStringLiteral("0034")));
    ZtSetHint(EdtRecords, ZtLocalizeControl(QStringLiteral("0035")));
    Grid->setAccessibleName(ZtLocalizeControl(QLatin1String(m_texts.plural)));
    // Runs last so that the grid hint is rebuilt in the new language.
    updateCommands();
}

// Maps the proxy's current index back to the source, because the grid shows sorted rows while keys
// and fields are read by source row.
int TZtAttachmentPanel::currentRow() const
{
    if (!m_rows || !m_order)
        return -1;
    const QModelIndex current = m_order->mapToSource(Grid->currentIndex());
    return current.isValid() ? current.row() : -1;
}

// 0 stands for no row, and open() relies on it to refuse View, Modify and Delete.
int TZtAttachmentPanel::currentKey() const
{
    if (!m_rows)
        return 0;
    const int row = currentRow();
    return row >= 0 ? m_rows->keyAt(row) : 0;
}

// Nothing happens when there are no rows, which also keeps m_order from being used before setRows.
// When the key's row cannot be mapped, the index is invalid and shown row 0 is taken instead.
void TZtAttachmentPanel::selectKey(int key)
{
    if (!m_rows || m_rows->count() == 0)
        return;
    const QModelIndex shown = m_order->mapFromSource(m_rows->index(m_rows->rowOfKey(key), 0));
    const int row = shown.isValid() ? shown.row() : 0;
    // Both the current index and the selection are set, because the grid can hold a current index
    // without a highlighted row.
    Grid->setCurrentIndex(m_order->index(row, 0));
    Grid->selectRow(row);
}

// With at least one row, the enabled commands depend on the mode. View mode enables View and
// Launch. New or Modify mode enables all five. Delete mode enables none. With no rows, only New
// can be enabled, and only while editing.
void TZtAttachmentPanel::updateCommands()
{
    const int count = m_rows ? m_rows->count() : 0;
    // Picking the first row when none is current makes the commands usable at once. This emits
    // currentRowChanged, and the nested call finds a valid index and goes no further; m_order is
    // set whenever count is above 0.
    if (count > 0 && !Grid->currentIndex().isValid())
        Grid->setCurrentIndex(m_order->index(0, 0));
    const bool any = count > 0 && Grid->currentIndex().isValid();
    const bool editing = m_accessMode == faNew || m_accessMode == faModify;
    const bool viewable = any && m_accessMode != faDelete;
    BtnOptView->setEnabled(viewable);
    PopOptView->setEnabled(viewable);
    BtnOptLaunch->setEnabled(viewable);
    PopOptLaunch->setEnabled(viewable);
    BtnOptNew->setEnabled(editing);
    PopOptNew->setEnabled(editing);
    BtnOptMod->setEnabled(any && editing);
    PopOptMod->setEnabled(any && editing);
    BtnOptDel->setEnabled(any && editing);
    PopOptDel->setEnabled(any && editing);
    // The count is the number of cached rows, formatted in the interface locale.
    EdtRecords->setText(ZtInterfaceLocale().toString(count));
    // The grid hint is the plural title; a phrase built with the singular title is appended only
    // while a row is current.
    QString hint = ZtLocalizeControl(QLatin1String(m_texts.plural));
    if (any)
        hint += QLatin1Char(' ') +
                ZtLocalizeControl(QStringLiteral("001N"), ZtLocalizeControl(QLatin1String(m_texts.title)));
    ZtSetHint(Grid, hint);
}

// New sends key 0. The other commands need a current row, so without one nothing reaches the
// opener; without an opener nothing happens at all.
void TZtAttachmentPanel::open(int accessMode)
{
    if (!m_opener)
        return;
    const int key = accessMode == faNew ? 0 : currentKey();
    if (accessMode != faNew && key == 0)
        return;
    m_opener(accessMode, key);
}

// An empty path and a path that resolves to no existing regular file give the same warning, and
// nothing is opened.
void TZtAttachmentPanel::launchCurrent()
{
    const int row = currentRow();
    if (row < 0)
        return;
    // Surrounding spaces are dropped before the stored path is resolved to a file on disk.
    const QString path = ZtFieldToStr(m_rows->value(row, m_pathField)).trimmed();
    const QString file = ZtResolveStoredPath(path);
    if (path.isEmpty() || !QFileInfo(file).isFile()) {
        ZtMessageDlg(mtWarning, {mbOK}, ZtLocalizeControl(QStringLiteral("001C")));
        return;
    }
    ZtOpenFileWithDesktop(file);
}
