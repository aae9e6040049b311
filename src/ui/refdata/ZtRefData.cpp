/*
 * Helpers shared by the reference windows. They build a language panel, size memos to their fields
 * and re-read the dictionary tables. They also make list rows grow with wrapped text, with group
 * headings spanning the row, and launch edit and list windows as named MDI children.
 */
#include "ui/refdata/ZtRefData.h"

#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/forms/TZtGridModel.h"
#include "ui/forms/TFrmAEditBase.h"
#include "ui/forms/TFrmAGridBase.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtGridView.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/refdata/TZtMemo.h"

#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>

TZtLanguagePanel ZtMakeLanguagePanel(QWidget *parent, const char *panelName, const char *headerName)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(panelName));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(4, 4, 4, 4);
    auto *header = new TSSHeaderLabel(panel);
    header->setObjectName(QLatin1String(headerName));
    column->addWidget(header);
    auto *grid = new QGridLayout;
    // Only the editor column stretches, so labels keep their width.
    grid->setColumnStretch(1, 1);
    column->addLayout(grid);
    // The stretch keeps the header and fields at the top of the panel.
    column->addStretch();
    return {panel, header, grid};
}

void ZtSetMemoSizes(TFrmAEditBase *window)
{
    // Only TZtMemo controls are affected. A field size of 0 leaves the memo without a limit.
    for (const TFrmAEditBase::Field &f : window->fields())
        if (auto *memo = qobject_cast<TZtMemo *>(f.control))
            memo->setMaxLength(window->editTable()->fieldSize(f.name));
}

void ZtRereadDictionary()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        return;
    for (auto [table, number] : {std::pair{dm->TblDataIndicator, int(dtDataIndicator)},
                                 std::pair{dm->TblDataGroup, int(dtDataGroup)}}) {
        // Each table is closed before it is opened again, so the open reads fresh rows.
        ZtDataClose(*table);
        ZtDataTable(dmOpen, number, *table, rmDialogFalse);
    }
}

namespace {
// Measures a cell's text wrapped to its column's width.
class WrappingDelegate : public QStyledItemDelegate
{
public:
    explicit WrappingDelegate(TZtGridView *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize single = QStyledItemDelegate::sizeHint(option, index);
        TZtGridModel *model = m_grid->gridModel();
        // Group rows keep the single-line height.
        if (!model || model->isGroupRow(index))
            return single;
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        int width = m_grid->header()->sectionSize(index.column()) - 8;
        // The first column gives up the branch area of the row's level.
        if (m_grid->header()->visualIndex(index.column()) == 0) {
            // For example, a data row under two group levels in a tree with root decoration loses
            // 1 + 2 = 3 indentations.
            int levels = m_grid->rootIsDecorated() ? 1 : 0;
            for (QModelIndex p = index.parent(); p.isValid(); p = p.parent())
                ++levels;
            width -= levels * m_grid->indentation();
        }
        const QRect text = QFontMetrics(o.font).boundingRect(
            QRect(0, 0, qMax(width, 1), 100000), int(o.displayAlignment) | Qt::TextWordWrap, o.text);
        // The width is kept, and the height never falls below the single-line height.
        return {single.width(), qMax(single.height(), text.height() + 4)};
    }

private:
    TZtGridView *m_grid;
};

// Group headings are drawn from the first column across the row.
void spanGroups(TZtGridView *grid, const QModelIndex &parent)
{
    TZtGridModel *model = grid->gridModel();
    if (!model)
        return;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (!model->isGroupRow(index))
            return; // a level holds either groups or data rows
        grid->setFirstColumnSpanned(row, parent, true);
        // Collapsed groups are skipped. Their children get spanned when the group is expanded,
        // through the expanded signal.
        if (grid->isExpanded(index))
            spanGroups(grid, index);
    }
}
} // namespace

void ZtRowsGrow(TZtGridView *grid)
{
    grid->setWordWrap(true);
    grid->setUniformRowHeights(false);
    grid->setItemDelegate(new WrappingDelegate(grid));
    // Row heights follow the column widths, once a burst of resizes is over.
    auto *relayout = new QTimer(grid);
    relayout->setSingleShot(true);
    QObject::connect(relayout, &QTimer::timeout, grid, [grid] { grid->doItemsLayout(); });
    QObject::connect(grid->header(), &QHeaderView::sectionResized, relayout,
                     [relayout] { relayout->start(0); });
    // Spans are applied again from the top after each model reset.
    QObject::connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] { spanGroups(grid, {}); });
    QObject::connect(grid, &QTreeView::expanded, grid,
                     [grid](const QModelIndex &index) { spanGroups(grid, index); });
}

namespace {
// Creates the window through ZtLaunchMdiChild, names it, and loads it with the caption through the
// given member function.
template <class Window>
QPointer<TFrmAABase> launchNamed(const QString &caption, const std::function<Window *()> &create,
                                 void (Window::*load)(const QString &), int accessMode)
{
    return ZtLaunchMdiChild(
        caption,
        [&] {
            Window *w = create();
            // The first letter of the class name is dropped, so "TFrmLakeRegionEditForm" becomes
            // "FrmLakeRegionEditForm".
            w->setObjectName(QString::fromLatin1(w->metaObject()->className()).mid(1));
            return w;
        },
        [load](TFrmAABase *w, const QString &c) { (static_cast<Window *>(w)->*load)(c); }, true, accessMode);
}
} // namespace

QPointer<TFrmAABase> ZtLaunchEditWindow(const QString &caption, int accessMode,
                                        const std::function<TFrmAEditBase *()> &create)
{
    return launchNamed(caption, create, &TFrmAEditBase::LoadRecord, accessMode);
}

QPointer<TFrmAABase> ZtLaunchGridWindow(const QString &caption,
                                        const std::function<TFrmAGridBase *()> &create)
{
    // List windows are launched with access mode 0.
    return launchNamed(caption, create, &TFrmAGridBase::LoadGridForm, 0);
}
