/*
 * Adds View, New, Modify and Delete commands to the inherited grid window. Each one opens an edit
 * window and can be reached from a panel button, a bar item with a shortcut, a grid context menu
 * or a double-click on a row. Every trigger leads into command(), which always lets New through
 * but lets the other modes through only when the grid has matching rows and the focus is on a data
 * row; it then calls the overridable OnCallCreateEditForm. UpdateFormControls enables or disables
 * all triggers by that same rule, and FormLocalizeControls sets their captions and hints before
 * refreshing it. When the edit window registered through setEditFormUnit reports a New, Modify or
 * Delete, the grid relocates to the affected record.
 */
#include "ui/forms/TFrmAGridBaseSetup.h"

#include "core/app/ZtSession.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtGridView.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>

namespace {
// Creates an option button with empty captions and hint; FormLocalizeControls fills in its texts
// later.
QPushButton *optionButton(QWidget *parent, const char *name)
{
    auto *b = new TSSBtnBase(parent, QString(), QString(), QString());
    b->setObjectName(QLatin1String(name));
    return b;
}
} // namespace

TFrmAGridBaseSetup::TFrmAGridBaseSetup(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                       int recordId, int parentKey, int value)
    : TFrmAGridBase(owner, accessMode, std::move(callback), recordId, parentKey, value)
{
    BtnOptView = optionButton(PnlOptions, "BtnOptView");
    BtnOptNew = optionButton(PnlOptions, "BtnOptNew");
    BtnOptMod = optionButton(PnlOptions, "BtnOptMod");
    BtnOptDel = optionButton(PnlOptions, "BtnOptDel");
    for (QPushButton *b : {BtnOptView, BtnOptNew, BtnOptMod, BtnOptDel})
        optionButtonsLayout()->addWidget(b);
    // The print button is made but never added to the options layout, and it starts hidden and
    // disabled; UpdateFormControls keeps it disabled.
    BtnOptPrint = optionButton(PnlOptions, "BtnOptPrint");
    BtnOptPrint->hide();
    BtnOptPrint->setEnabled(false);

    // Each bar item's shortcut uses a widget-with-children context, so the key acts only while
    // focus is inside this window; adding the actions to the window itself further down is what
    // makes the shortcuts work.
    auto add = [this](const char *name, const QKeySequence &key) {
        QAction *a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        return a;
    };
    // New items are inserted before whatever is the bar's first action now; on an empty bar this
    // is null and Qt appends instead.
    QAction *first = BarOptions->actions().value(0);
    ItmOptView = add("ItmOptView", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    ItmOptNew = add("ItmOptNew", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N));
    ItmOptMod = add("ItmOptMod", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    ItmOptDel = add("ItmOptDel", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    ItmOptPrint = add("ItmOptPrint", QKeySequence(Qt::CTRL | Qt::Key_P));
    ItmOptPrint->setVisible(false);
    // The front of the bar ends up as the four commands, a separator, the hidden print item,
    // another separator, then the inherited items.
    BarOptions->insertActions(first, {ItmOptView, ItmOptNew, ItmOptMod, ItmOptDel});
    BarOptions->insertSeparator(first);
    BarOptions->insertAction(first, ItmOptPrint);
    BarOptions->insertSeparator(first);
    addActions({ItmOptView, ItmOptNew, ItmOptMod, ItmOptDel, ItmOptPrint});

    PopOptions = new QMenu(this);
    PopOptions->setObjectName(QStringLiteral("PopOptions"));
    PopOptView = PopOptions->addAction(QString());
    PopOptView->setObjectName(QStringLiteral("PopOptView"));
    PopOptNew = PopOptions->addAction(QString());
    PopOptNew->setObjectName(QStringLiteral("PopOptNew"));
    PopOptMod = PopOptions->addAction(QString());
    PopOptMod->setObjectName(QStringLiteral("PopOptMod"));
    PopOptDel = PopOptions->addAction(QString());
    PopOptDel->setObjectName(QStringLiteral("PopOptDel"));
    // With the custom policy the grid reports the click position in viewport coordinates, so it is
    // mapped to global coordinates before the popup opens.
    GrdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GrdMain, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { PopOptions->popup(GrdMain->viewport()->mapToGlobal(pos)); });

    const QList<std::tuple<QPushButton *, QAction *, QAction *, int>> commands = {
        {BtnOptView, ItmOptView, PopOptView, faView},
        {BtnOptNew, ItmOptNew, PopOptNew, faNew},
        {BtnOptMod, ItmOptMod, PopOptMod, faModify},
        {BtnOptDel, ItmOptDel, PopOptDel, faDelete}};
    // The mode is copied into m because C++17 lambdas cannot capture structured bindings; the
    // button, the bar item and the popup item of one row all run the same command.
    for (const auto &[button, item, popup, mode] : commands) {
        const int m = mode;
        connect(button, &QPushButton::clicked, this, [this, m] { command(m); });
        connect(item, &QAction::triggered, this, [this, m] { command(m); });
        connect(popup, &QAction::triggered, this, [this, m] { command(m); });
    }
    // A double-click on a data row is Modify.
    connect(GrdMain, &TZtGridView::dataRowDoubleClicked, this, [this] {
        // Same guard as in command(), so a double-click on an empty grid or outside a data row
        // does nothing.
        if (model()->matchingCount() > 0 && focusedIsDataRow())
            command(faModify);
    });
}

// Single entry point for all four commands; New needs no focused row because it creates one.
void TFrmAGridBaseSetup::command(int accessMode)
{
    if (accessMode != faNew && !(model()->matchingCount() > 0 && focusedIsDataRow()))
        return;
    OnCallCreateEditForm(accessMode);
}

// Fallback when a concrete window does not override this; the command then only shows this error
// and opens nothing.
void TFrmAGridBaseSetup::OnCallCreateEditForm(int)
{
    // A developer's error: the concrete window forgot to say which edit window it opens.
    QMessageBox::critical(
        this, ZtProgramTitle(),
        QStringLiteral(
            "Abstract Error\n\"OnCallCreateEditForm\" Must Be Overridden In Ultimate Child Form."));
}

// Looks up the column for the given key through the model, then reads that cell in the focused
// row.
QVariant TFrmAGridBaseSetup::focusedValue(const QString &key) const
{
    return model()->valueOf(focusedRow(), model()->columnOf(key));
}

// Runs the inherited update first, then sets the command states by the same row rule that
// command() applies.
void TFrmAGridBaseSetup::UpdateFormControls()
{
    TFrmAGridBase::UpdateFormControls();
    const bool onRow = model()->matchingCount() > 0 && focusedIsDataRow();
    for (QAction *a : {ItmOptView, ItmOptMod, ItmOptDel, PopOptView, PopOptMod, PopOptDel})
        a->setEnabled(onRow);
    for (QPushButton *b : {BtnOptView, BtnOptMod, BtnOptDel})
        b->setEnabled(onRow);
    ItmOptNew->setEnabled(true);
    PopOptNew->setEnabled(true);
    BtnOptNew->setEnabled(true);
    ItmOptPrint->setEnabled(false);
    BtnOptPrint->setEnabled(false);
    // With a focused data row the grid hint is the plural title, a space, and the localized 001N
    // text built from the entity title; without one it is only the plural title.
    QString hint = pluralTitle();
    if (onRow)
        hint += QLatin1Char(' ') + ZtLocalizeControl(QStringLiteral("001N"), entityTitle());
    ZtSetHint(GrdMain, hint);
}

void TFrmAGridBaseSetup::FormLocalizeControls()
{
    TFrmAGridBase::FormLocalizeControls();
    const QString title = entityTitle();
    const QList<std::tuple<const char *, const char *, const char *, QPushButton *, QAction *, QAction *>>
        commands = {{"0008", "0000", "001F", BtnOptView, ItmOptView, PopOptView},
                    {"0009", "0001", "001G", BtnOptNew, ItmOptNew, PopOptNew},
                    {"000A", "0002", "001H", BtnOptMod, ItmOptMod, PopOptMod},
                    {"000B", "0003", "001I", BtnOptDel, ItmOptDel, PopOptDel}};
    // Each command gets a caption, plus a hint made of the localized action, " >> " and the
    // localized text filled in with the entity title.
    for (const auto &[caption, action, text, button, item, popup] : commands) {
        const QString c = ZtLocalizeControl(QLatin1String(caption));
        const QString h = ZtLocalizeControl(QLatin1String(action)) + QStringLiteral(" >> ") +
                          ZtLocalizeControl(QLatin1String(text), title);
        ZtSetCaptionAndHint(c, h, item, popup, button);
    }
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000D")), ZtLocalizeControl(QStringLiteral("0005")),
                        ItmOptPrint, nullptr, BtnOptPrint);
    // Recomputes the enabled states and rebuilds the grid hint now that the titles are localized.
    UpdateFormControls();
}

void TFrmAGridBaseSetup::GridFormCallback(TFormUnit sender, int accessMode, int recordId, int value)
{
    TFrmAGridBase::GridFormCallback(sender, accessMode, recordId, value);
    // Only reports from the registered edit window, and only for modes that add, change or remove
    // a row, move the grid; View reports do not. Until setEditFormUnit is called the stored unit
    // is fuUnknown.
    if (sender == m_editUnit && (accessMode == faNew || accessMode == faModify || accessMode == faDelete))
        RelocateRecord(accessMode, recordId);
}
