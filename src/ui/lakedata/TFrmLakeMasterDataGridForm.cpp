/*
 * Shows lakes, the shore zones of each lake and the surveys of each shore zone as a three-level
 * banded grid. Nested detail expanders add the lower levels. The window builds the lake,
 * shore-zone and survey commands three times over: as bar menus, as a context popup and as
 * buttons. It tracks which level's grid view has the focus, and reads from that view's current
 * row, and from its panel's context, the keys that enable and drive the commands. When a lake,
 * shore or survey edit window reports a new, modified or deleted record, the grid is reloaded and
 * focus goes back to that record.
 */
#include "ui/lakedata/TFrmLakeMasterDataGridForm.h"

#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtGridLevels.h"
#include "ui/forms/TZtGridView.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"
#include "ui/lakedata/TFrmLakeMasterShoreEditForm.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/lakedata/ZtLakeMasterLevels.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace {
// Chooses the menus, header and launcher of each command group in buildCommands; the values play
// no part in the grid's level depths.
enum Group
{
    gLake,
    gShore,
    gSurvey
};

// Empty when there is no main data module; it is passed to the detail expander for its queries.
QString connectionName()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    return dm ? dm->ADOConnMain->connectionName() : QString();
}

// A key read with a bound parameter; 0 when there is none or it is not positive.
QList<int> readKeys(const QString &name, const QString &sql, const QString &param, int value, int count)
{
    // Keys start at zero, so a missing data module, a failed open or an empty result all give
    // zeros. Fields are taken by position: with "SELECT LakeID, ShoreID" and count 2, keys[0] is
    // LakeID and keys[1] is ShoreID. The values come from the row the query stands on after
    // opening.
    QList<int> keys(count, 0);
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        return keys;
    TZtQuery q(dm->ADOConnMain, name, nullptr, sql);
    q.setParam(param, value);
    if (ZtDataQuery(dmOpen, ZtDataTableName(dtLakeMaster), q, rmDialogFalse) && !q.isEmpty())
        for (int i = 0; i < count; ++i)
            keys[i] = qMax(0, q.value(q.fieldNames().value(i)).toInt());
    // Closed on both the success and the failure path once the query exists.
    ZtDataClose(q);
    return keys;
}
} // namespace

// Opened in list mode, with zero ids, since the lake level shows every lake.
TFrmLakeMasterDataGridForm::TFrmLakeMasterDataGridForm(QWidget *owner, TZtOpenerCallback callback)
    : TFrmAGridBaseBand(owner, faList, std::move(callback), 0, 0, 0)
{
    FormUnit = fuLakeMasterDataGridForm;
    setEntityTitles(QStringLiteral("0300"), QStringLiteral("0301"));
    const TZtLakeMasterLevel lakes = ZtLakeLevel();
    // LakeID is the key column, which model()->indexOfKey and focusKey use later to find a lake
    // row.
    setGridSourceQuery(lakes.sql, lakes.binds, QStringLiteral("LakeID"), lakes.columns, dtLakeMaster);
    setBands(lakes.bands);
    for (const QString &key : lakes.hidden)
        setColumnHidden(key);
    for (auto it = lakes.sortColumns.cbegin(); it != lakes.sortColumns.cend(); ++it)
        PnlGrd->setSortColumn(it.key(), it.value());
    ShowExpandButtons();
    resize(980, 620);
    GrdMain->setAccessibleName(QStringLiteral("Lake"));
    GrdMain->setObjectName(QStringLiteral("GrdMainView"));
    // The shore level and the survey level are handed over in that order. Panels under lake rows
    // report depth 1 and panels under shore rows report depth 2, as watchExpander and
    // GetFocusedKeys rely on.
    m_expander = new TZtDetailExpander(GrdMain, {ZtShoreLevel(), ZtSurveyLevel()}, {}, connectionName(), 0);
    watchExpander(m_expander);

    // The saved filters and layouts are not offered in this window; the toggles stay.
    for (QWidget *w : {static_cast<QWidget *>(LblFilters), static_cast<QWidget *>(CbxFilters),
                       static_cast<QWidget *>(SpdFilterAdd), static_cast<QWidget *>(SpdFilterDel),
                       static_cast<QWidget *>(LblLayouts), static_cast<QWidget *>(CbxLayouts),
                       static_cast<QWidget *>(SpdLayoutAdd), static_cast<QWidget *>(SpdLayoutDel)})
        w->hide();
    // These two menus stay hidden together with the hidden filter and layout controls above.
    ItmOptFilter->menuAction()->setVisible(false);
    ItmOptLayout->menuAction()->setVisible(false);
    buildCommands();

    // The view is marked as focused first, because GetFocusedKeys reads the focused view. A
    // double-click on a group row or an empty row gives lake id 0 and opens nothing.
    connect(GrdMain, &TZtGridView::dataRowDoubleClicked, this, [this] {
        viewFocused(GrdMain);
        if (GetFocusedKeys().lakeId != 0)
            CallCreateLakeMasterLakeEditForm(faModify);
    });
    watchView(GrdMain);
    // Walks up from the newly focused widget to this window. The first grid view found becomes the
    // focused level, so focus on a cell editor or another child still selects its own grid.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Only this window's views: focus moving to another window's grid keeps the focused level.
        if (!now || !isAncestorOf(now))
            return;
        for (QWidget *w = now; w && w != this; w = w->parentWidget())
            if (auto *view = qobject_cast<TZtGridView *>(w)) {
                viewFocused(view);
                return;
            }
    });
    // Before the lake rows are reloaded, the focus falls back to the lake grid, so keys are not
    // read from a detail view under a lake row that is being replaced.
    connect(GrdMain->gridModel(), &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_focusedView = GrdMain; });
    // Reaches only panels that already exist; panels made later take the toggle's state when they
    // are created in watchExpander.
    connect(this, &TFrmAGridBase::filterDisplayToggled, this, [this](bool on) {
        for (TZtGridLevelPanel *p : m_expander->panels())
            p->setFilterRowVisible(on);
    });
}

QPointer<TFrmAABase> TFrmLakeMasterDataGridForm::Launch(TZtOpenerCallback callback)
{
    // The factory builds the window with the main form as owner. The third callback loads the grid
    // under the caption it is given.
    return ZtLaunchMdiChild(
        ZtLocalizeControl(QStringLiteral("0302")),
        [&] {
            auto *w = new TFrmLakeMasterDataGridForm(ZtMainForm(), std::move(callback));
            w->setObjectName(QStringLiteral("FrmLakeMasterDataGridForm"));
            return w;
        },
        [](TFrmAABase *w, const QString &caption) {
            static_cast<TFrmLakeMasterDataGridForm *>(w)->LoadGridForm(caption);
        });
}

TZtLakeMasterLaunchers &TFrmLakeMasterDataGridForm::Launchers()
{
    // One instance is shared by every lake master grid window. Its empty functions make the lake
    // and shore commands open their windows directly.
    static TZtLakeMasterLaunchers launchers;
    return launchers;
}

// For each group this makes a header, a bar menu, a popup submenu and, per command, a menu item, a
// popup item and a button. All three run the same lambda.
void TFrmLakeMasterDataGridForm::buildCommands()
{
    auto makeButton = [this](const char *name) {
        auto *b = new TSSBtnBase(PnlOptions, QString(), QString(), QString());
        b->setObjectName(QLatin1String(name));
        optionButtonsLayout()->addWidget(b);
        return b;
    };
    auto makeHeader = [this](const char *name) {
        auto *h = new TSSHeaderLabel(PnlOptions);
        h->setObjectName(QLatin1String(name));
        optionButtonsLayout()->addWidget(h);
        return h;
    };
    // New menus and the separator go in front of this action, ahead of whatever the bar already
    // held.
    QAction *first = BarOptions->actions().value(0);
    PopOptions = new QMenu(this);
    PopOptions->setObjectName(QStringLiteral("PopOptions"));
    auto makeMenus = [&](const char *itm, const char *pop, QMenu *&menu, QMenu *&popup) {
        menu = new QMenu(BarOptions);
        menu->setObjectName(QLatin1String(itm));
        BarOptions->insertMenu(first, menu);
        popup = PopOptions->addMenu(QString());
        popup->setObjectName(QLatin1String(pop));
    };
    // Only bar items receive shortcuts, and they are added to the window so the keys work while
    // focus is anywhere inside it. Popup items get an empty key, so each shortcut is registered
    // once.
    auto makeItem = [this](QMenu *menu, const QString &name, const QKeySequence &key) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(name);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        return a;
    };
    // Holds pointers to the member pointers, so the loop can store each new item, popup item and
    // button in its named field.
    struct Command
    {
        QAction **item;
        QAction **popup;
        QPushButton **button;
        const char *stem;
        int action; // an access mode, or 0 for Calculate SFI
    };
    const QList<std::tuple<Group, const char *, QKeyCombination, QList<Command>>> groups = {
        {gLake,
         "Lake",
         Qt::CTRL | Qt::SHIFT | Qt::Key_unknown,
         {{&ItmOptLakeView, &PopOptLakeView, &BtnOptLakeView, "View", faView},
          {&ItmOptLakeNew, &PopOptLakeNew, &BtnOptLakeNew, "New", faNew},
          {&ItmOptLakeMod, &PopOptLakeMod, &BtnOptLakeMod, "Mod", faModify},
          {&ItmOptLakeDel, &PopOptLakeDel, &BtnOptLakeDel, "Del", faDelete}}},
        {gShore,
         "Shore",
         Qt::SHIFT | Qt::ALT | Qt::Key_unknown,
         {{&ItmOptShoreView, &PopOptShoreView, &BtnOptShoreView, "View", faView},
          {&ItmOptShoreNew, &PopOptShoreNew, &BtnOptShoreNew, "New", faNew},
          {&ItmOptShoreMod, &PopOptShoreMod, &BtnOptShoreMod, "Mod", faModify},
          {&ItmOptShoreDel, &PopOptShoreDel, &BtnOptShoreDel, "Del", faDelete}}},
        {gSurvey,
         "Survey",
         Qt::CTRL | Qt::ALT | Qt::Key_unknown,
         {{&ItmOptSurveyView, &PopOptSurveyView, &BtnOptSurveyView, "View", faView},
          {&ItmOptSurveyNew, &PopOptSurveyNew, &BtnOptSurveyNew, "New", faNew},
          {&ItmOptSurveyMod, &PopOptSurveyMod, &BtnOptSurveyMod, "Mod", faModify},
          {&ItmOptSurveyDel, &PopOptSurveyDel, &BtnOptSurveyDel, "Del", faDelete},
          {&ItmOptSurveyCalc, &PopOptSurveyCalc, &BtnOptSurveyCalc, "Calc", 0}}}};
    // Calc has no letter here; it takes its own shortcut in the key choice below.
    const QHash<QString, Qt::Key> letters = {{QStringLiteral("View"), Qt::Key_V},
                                             {QStringLiteral("New"), Qt::Key_N},
                                             {QStringLiteral("Mod"), Qt::Key_M},
                                             {QStringLiteral("Del"), Qt::Key_D}};
    for (const auto &[group, name, modifiers, commands] : groups) {
        const QString g = QLatin1String(name);
        // The lake group reuses the existing options label as its header; the shore and survey
        // groups get new header labels stored in LblShoreHdr and LblSurveyHdr.
        if (group == gLake)
            optionButtonsLayout()->addWidget(LblOptions); // the lake commands' header
        else
            (group == gShore ? LblShoreHdr : LblSurveyHdr) =
                makeHeader(group == gShore ? "LblShoreHdr" : "LblSurveyHdr");
        // References to the member pointers, so makeMenus writes the new menus into ItmOptShore,
        // PopOptShore and so on.
        QMenu *&menu = group == gLake ? ItmOptLake : group == gShore ? ItmOptShore : ItmOptSurvey;
        QMenu *&popup = group == gLake ? PopOptLake : group == gShore ? PopOptShore : PopOptSurvey;
        makeMenus(("ItmOpt" + g).toLatin1().constData(), ("PopOpt" + g).toLatin1().constData(), menu, popup);
        for (const Command &c : commands) {
            const QString stem = QLatin1String(c.stem);
            // Only the modifiers of the group's combination are kept; the unknown key is dropped.
            // Examples: lake View gives Ctrl+Shift+V, shore Del gives Shift+Alt+D, and survey Calc
            // gives Ctrl+I.
            const QKeySequence key = c.action == 0
                                         ? QKeySequence(Qt::CTRL | Qt::Key_I)
                                         : QKeySequence(modifiers.keyboardModifiers() | letters.value(stem));
            *c.item = makeItem(menu, QStringLiteral("ItmOpt") + g + stem, key);
            *c.popup = makeItem(popup, QStringLiteral("PopOpt") + g + stem, {});
            *c.button = makeButton(("BtnOpt" + g + stem).toLatin1().constData());
            // Copied out so the lambda captures a value, not the loop's reference to c.
            const int action = c.action;
            // The controls are refreshed first, so the keys reflect the current focus. In the
            // survey group, action 0 opens the SFI result view instead of an edit window.
            auto run = [this, group, action] {
                UpdateFormControls();
                if (group == gLake)
                    CallCreateLakeMasterLakeEditForm(action);
                else if (group == gShore)
                    CallCreateLakeMasterShoreEditForm(action);
                else if (action == 0)
                    CallCalcIFPResultView();
                else
                    CallCreateLakeMasterSurveyEditForm(action);
            };
            connect(*c.item, &QAction::triggered, this, run);
            connect(*c.popup, &QAction::triggered, this, run);
            connect(*c.button, &QPushButton::clicked, this, run);
        }
    }
    // The print item and the print button exist but stay hidden, and UpdateFormControls keeps them
    // disabled.
    BarOptions->insertSeparator(first);
    ItmOptPrint = new QAction(BarOptions);
    ItmOptPrint->setObjectName(QStringLiteral("ItmOptPrint"));
    ItmOptPrint->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    ItmOptPrint->setVisible(false);
    BarOptions->insertAction(first, ItmOptPrint);
    BtnOptPrint = new TSSBtnBase(PnlOptions, QString(), QString(), QString());
    BtnOptPrint->setObjectName(QStringLiteral("BtnOptPrint"));
    BtnOptPrint->hide();
    // The popup's enabled states are recomputed just before it opens.
    connect(PopOptions, &QMenu::aboutToShow, this, [this] { UpdateFormControls(); });
}

// Used for the lake grid and for every detail view. A right-click marks the view as focused before
// the popup opens at the click point, so the commands act on the level that was clicked.
void TFrmLakeMasterDataGridForm::watchView(TZtGridView *view)
{
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this, [this, view](const QPoint &pos) {
        viewFocused(view);
        PopOptions->popup(view->viewport()->mapToGlobal(pos));
    });
    auto follow = [this, view] { viewFocused(view); };
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this, follow);
    connect(view, &QAbstractItemView::pressed, this, follow);
}

void TFrmLakeMasterDataGridForm::watchExpander(TZtDetailExpander *expander)
{
    // Each new panel's view gets the same context menu and focus tracking. Its double-click opens
    // a shore edit at depth 1 or a survey edit at depth 2, but only on a data row. A nested
    // expander is watched in turn, so survey panels under shore rows are wired as well.
    connect(expander, &TZtDetailExpander::panelCreated, this, [this](TZtGridLevelPanel *panel) {
        TZtGridView *view = panel->view();
        watchView(view);
        const int depth = panel->depth();
        connect(view, &TZtGridView::dataRowDoubleClicked, this, [this, view, depth] {
            viewFocused(view);
            if (depth == 1 && GetFocusedKeys().shoreId != 0)
                CallCreateLakeMasterShoreEditForm(faModify);
            else if (depth == 2 && GetFocusedKeys().surveyId != 0)
                CallCreateLakeMasterSurveyEditForm(faModify);
        });
        // A new panel copies the current filter-row toggle state.
        panel->setFilterRowVisible(SpdFilterDisplay->isChecked());
        if (panel->expander())
            watchExpander(panel->expander());
    });
}

// The view is always recorded. Titles and controls are left alone until the window is Ready, and
// also during relocation; GridFormCallback calls this once more after relocation ends.
void TFrmLakeMasterDataGridForm::viewFocused(TZtGridView *view)
{
    if (!view)
        return;
    m_focusedView = view;
    if (!Ready || m_busy)
        return;
    // The titles follow the focused level.
    const TZtGridLevelPanel *panel = panelOfView(view);
    const int depth = panel ? panel->depth() : 0;
    // Rows are indexed by depth: the lake grid uses the first pair and a depth-1 shore panel the
    // second, for example.
    static const char *titles[][2] = {{"0300", "0301"}, {"0500", "0501"}, {"0600", "0601"}};
    setEntityTitles(QLatin1String(titles[depth][0]), QLatin1String(titles[depth][1]));
    UpdateFormControls();
}

TZtGridLevelPanel *TFrmLakeMasterDataGridForm::panelOfView(const TZtGridView *view) const
{
    // A detail view's direct parent is its level panel. The lake grid and null give null, which
    // callers treat as depth 0.
    return view && view != GrdMain ? qobject_cast<TZtGridLevelPanel *>(view->parentWidget()) : nullptr;
}

TZtGridView *TFrmLakeMasterDataGridForm::focusedView() const
{
    // The QPointer becomes null when the view is destroyed, and the focus then falls back to the
    // lake grid.
    return m_focusedView ? m_focusedView.data() : GrdMain;
}

TZtLakeMasterKeys TFrmLakeMasterDataGridForm::GetFocusedKeys() const
{
    TZtLakeMasterKeys keys;
    // An empty lake model, a not-ready window or a running relocation gives empty keys: all ids 0,
    // noDataRow true and level 0.
    if (!Ready || m_busy || model()->matchingCount() == 0)
        return keys;
    TZtGridView *view = focusedView();
    TZtGridModel *m = view->gridModel();
    const QModelIndex row = view->currentIndex();
    // Group rows and detail rows, which hold nested panels, do not count as data rows.
    const bool onData =
        m->matchingCount() > 0 && row.isValid() && !m->isGroupRow(row) && !m->isDetailRow(row);
    auto value = [m, row](const char *key) { return m->valueOf(row, m->columnOf(QLatin1String(key))); };
    const TZtGridLevelPanel *panel = panelOfView(view);
    // Level and noDataRow are set even when no data row is current, so a detail level with nothing
    // selected still reports its depth.
    keys.level = panel ? panel->depth() : 0;
    keys.noDataRow = !onData;
    if (!panel) {
        if (onData) {
            keys.lakeId = value("LakeID").toInt();
            keys.lakeName = value("LakeName").toString();
        }
        return keys;
    }
    // The ids of the parent levels come from the panel's context, not from a row. With a survey
    // row focused in the panel of shore 7 of lake 3, lakeId is 3 and shoreId is 7 from the
    // context, and surveyId comes from the row.
    const QVariantMap &context = panel->context();
    keys.lakeId = context.value(QStringLiteral("LakeID")).toInt();
    keys.lakeName = context.value(QStringLiteral("LakeName")).toString();
    if (panel->depth() == 1) {
        if (onData) {
            keys.shoreId = value("ShoreID").toInt();
            keys.shoreName = value("ShoreName").toString();
        }
        return keys;
    }
    keys.shoreId = context.value(QStringLiteral("ShoreID")).toInt();
    keys.shoreName = context.value(QStringLiteral("ShoreName")).toString();
    if (onData) {
        keys.surveyId = value("SurveyID").toInt();
        keys.formNumber = value("FormNumber").toInt();
        // Accepts either a date-time value or an ISO text date; anything else gives an invalid
        // date.
        const QVariant date = value("SurveyDate");
        keys.surveyDate = date.toDateTime().isValid() ? date.toDateTime()
                                                      : QDateTime::fromString(date.toString(), Qt::ISODate);
    }
    return keys;
}

void TFrmLakeMasterDataGridForm::UpdateFormControls()
{
    // The base controls are updated first. The command part below uses the items that
    // buildCommands creates.
    TFrmAGridBase::UpdateFormControls();
    if (!ItmOptLakeView) // still being built
        return;
    const TZtLakeMasterKeys k = GetFocusedKeys();
    auto enable = [](bool on, std::initializer_list<QObject *> targets) {
        for (QObject *o : targets) {
            if (auto *a = qobject_cast<QAction *>(o))
                a->setEnabled(on);
            else if (auto *w = qobject_cast<QWidget *>(o))
                w->setEnabled(on);
        }
    };
    // The enabling is chained by level. Lake New is always on; the other lake commands and shore
    // New need a lake; the other shore commands and survey New need a shore; the other survey
    // commands and Calc need a survey. Because parent ids come from the panel context, a focused
    // survey row enables all three groups.
    enable(true, {ItmOptLakeNew, PopOptLakeNew, BtnOptLakeNew});
    enable(k.lakeId != 0,
           {ItmOptLakeView, ItmOptLakeMod, ItmOptLakeDel, PopOptLakeView, PopOptLakeMod, PopOptLakeDel,
            BtnOptLakeView, BtnOptLakeMod, BtnOptLakeDel, ItmOptShoreNew, PopOptShoreNew, BtnOptShoreNew});
    enable(k.shoreId != 0, {ItmOptShoreView, ItmOptShoreMod, ItmOptShoreDel, PopOptShoreView, PopOptShoreMod,
                            PopOptShoreDel, BtnOptShoreView, BtnOptShoreMod, BtnOptShoreDel, ItmOptSurveyNew,
                            PopOptSurveyNew, BtnOptSurveyNew});
    enable(k.surveyId != 0, {ItmOptSurveyView, ItmOptSurveyMod, ItmOptSurveyDel, ItmOptSurveyCalc,
                             PopOptSurveyView, PopOptSurveyMod, PopOptSurveyDel, PopOptSurveyCalc,
                             BtnOptSurveyView, BtnOptSurveyMod, BtnOptSurveyDel, BtnOptSurveyCalc});
    enable(false, {ItmOptPrint, BtnOptPrint});
    // The hint is the plural title, extended with a text built on the entity title when a data row
    // is focused; it is set on the lake grid only.
    QString hint = pluralTitle();
    if (!k.noDataRow)
        hint += QLatin1Char(' ') + ZtLocalizeControl(QStringLiteral("001N"), entityTitle());
    ZtSetHint(GrdMain, hint);
}

void TFrmLakeMasterDataGridForm::FormLocalizeControls()
{
    TFrmAGridBase::FormLocalizeControls();
    LblOptions->setText(ZtLocalizeControl(QStringLiteral("000W")));
    LblShoreHdr->setText(ZtLocalizeControl(QStringLiteral("000X")));
    LblSurveyHdr->setText(ZtLocalizeControl(QStringLiteral("000Y")));
    // The bar menus take their titles from their localized menu actions, and the popup submenus
    // copy those titles.
    ZtLocalizeMenuItem(ItmOptLake->menuAction(), QStringLiteral("0303"), QStringLiteral("0304"));
    ZtLocalizeMenuItem(ItmOptShore->menuAction(), QStringLiteral("0305"), QStringLiteral("0306"));
    ZtLocalizeMenuItem(ItmOptSurvey->menuAction(), QStringLiteral("0307"), QStringLiteral("0308"));
    ItmOptLake->setTitle(ItmOptLake->menuAction()->text());
    ItmOptShore->setTitle(ItmOptShore->menuAction()->text());
    ItmOptSurvey->setTitle(ItmOptSurvey->menuAction()->text());
    PopOptLake->setTitle(ItmOptLake->title());
    PopOptShore->setTitle(ItmOptShore->title());
    PopOptSurvey->setTitle(ItmOptSurvey->title());
    const QList<std::tuple<const char *, QList<std::tuple<QAction *, QAction *, QPushButton *>>>> groups = {
        {"0300",
         {{ItmOptLakeView, PopOptLakeView, BtnOptLakeView},
          {ItmOptLakeNew, PopOptLakeNew, BtnOptLakeNew},
          {ItmOptLakeMod, PopOptLakeMod, BtnOptLakeMod},
          {ItmOptLakeDel, PopOptLakeDel, BtnOptLakeDel}}},
        {"0500",
         {{ItmOptShoreView, PopOptShoreView, BtnOptShoreView},
          {ItmOptShoreNew, PopOptShoreNew, BtnOptShoreNew},
          {ItmOptShoreMod, PopOptShoreMod, BtnOptShoreMod},
          {ItmOptShoreDel, PopOptShoreDel, BtnOptShoreDel}}},
        {"0600",
         {{ItmOptSurveyView, PopOptSurveyView, BtnOptSurveyView},
          {ItmOptSurveyNew, PopOptSurveyNew, BtnOptSurveyNew},
          {ItmOptSurveyMod, PopOptSurveyMod, BtnOptSurveyMod},
          {ItmOptSurveyDel, PopOptSurveyDel, BtnOptSurveyDel}}}};
    // Rows follow the View, New, Mod, Del order of each group's commands. The columns give the
    // caption, the first part of the hint and the hint part that receives the group title.
    const char *texts[][3] = {{"0008", "0000", "001F"},
                              {"0009", "0001", "001G"},
                              {"000A", "0002", "001H"},
                              {"000B", "0003", "001I"}};
    for (const auto &[titleCode, commands] : groups) {
        const QString title = ZtLocalizeControl(QLatin1String(titleCode));
        for (int i = 0; i < commands.size(); ++i) {
            const auto &[item, popup, button] = commands[i];
            ZtSetCaptionAndHint(ZtLocalizeControl(QLatin1String(texts[i][0])),
                                ZtLocalizeControl(QLatin1String(texts[i][1])) + QStringLiteral(" >> ") +
                                    ZtLocalizeControl(QLatin1String(texts[i][2]), title),
                                item, popup, button);
        }
    }
    const QString calcHint =
        ZtLocalizeControl(QStringLiteral("001K"), ZtLocalizeControl(QStringLiteral("0600")));
    // The Calc menu items and the Calc button get different captions but share the same hint.
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000F")), calcHint, ItmOptSurveyCalc,
                        PopOptSurveyCalc, nullptr);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000E")), calcHint, nullptr, nullptr,
                        BtnOptSurveyCalc);
    ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000D")), ZtLocalizeControl(QStringLiteral("0005")),
                        ItmOptPrint, nullptr, BtnOptPrint);
    // Run again so the grid hint is rebuilt from the newly localized titles.
    UpdateFormControls();
}

void TFrmLakeMasterDataGridForm::CallCreateLakeMasterLakeEditForm(int action)
{
    const TZtLakeMasterKeys k = GetFocusedKeys();
    // Only New may run without a focused lake; New always passes record id 0.
    if (action != faNew && k.lakeId == 0)
        return;
    const QString caption = action == faNew ? ZtLocalizeControl(QStringLiteral("0309"))
                                            : ZtLocalizeControl(QStringLiteral("030A"), k.lakeName);
    // A set hook receives the localized caption. The direct launch receives the lake name instead.
    if (Launchers().lakeEdit)
        Launchers().lakeEdit(action, caption, action == faNew ? 0 : k.lakeId, gridCallback());
    else
        TFrmLakeMasterLakeEditForm::Launch(action, k.lakeName, action == faNew ? 0 : k.lakeId,
                                           gridCallback());
}

void TFrmLakeMasterDataGridForm::CallCreateLakeMasterShoreEditForm(int action)
{
    const TZtLakeMasterKeys k = GetFocusedKeys();
    // A lake is needed even for New, because a new shore zone is created under the focused lake.
    if (k.lakeId == 0 || (action != faNew && k.shoreId == 0))
        return;
    const QString caption =
        action == faNew ? ZtLocalizeControl(QStringLiteral("0502"), k.lakeName)
                        : ZtLocalizeControl(QStringLiteral("0503"), QVariantList{k.shoreName, k.lakeName});
    if (Launchers().shoreEdit)
        Launchers().shoreEdit(action, caption, k.lakeId, action == faNew ? 0 : k.shoreId, gridCallback());
    else
        TFrmLakeMasterShoreEditForm::Launch(action, k.shoreName, k.lakeName, k.lakeId,
                                            action == faNew ? 0 : k.shoreId, gridCallback());
}

void TFrmLakeMasterDataGridForm::CallCreateLakeMasterSurveyEditForm(int action)
{
    const TZtLakeMasterKeys k = GetFocusedKeys();
    // A shore is needed even for New. Survey windows always open directly, with no hook.
    if (k.shoreId == 0 || (action != faNew && k.surveyId == 0))
        return;
    TFrmLakeMasterSurveyEditForm::Launch(action, k.formNumber, k.shoreName, k.lakeId, k.shoreId,
                                         action == faNew ? 0 : k.surveyId, k.lakeName, k.surveyDate,
                                         gridCallback());
}

QVariant TFrmLakeMasterDataGridForm::focusedSurveyValue(const QString &key) const
{
    TZtGridView *view = focusedView();
    // Reads the named column of the focused view's current row; it is only called after a survey
    // key has been found.
    return view->gridModel()->valueOf(view->currentIndex(), view->gridModel()->columnOf(key));
}

void TFrmLakeMasterDataGridForm::CallCalcIFPResultView()
{
    const TZtLakeMasterKeys k = GetFocusedKeys();
    if (k.surveyId == 0)
        return;
    // The i-th value is read from the i-th column named in order. A missing or non-numeric value
    // converts to 0.
    TFrmCalcIFPResultViewForm::TValues values{};
    const char *order[] = {"Artif", "Erbe", "Inter", "Conca", "Cann", "Arbo", "Strad", "Eterv", "Nigr"};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = focusedSurveyValue(QLatin1String(order[i])).toDouble();
    TFrmCalcIFPResultViewForm::Launch(faView, k.formNumber, k.shoreName, k.surveyId, values, k.lakeName,
                                      k.surveyDate, gridCallback());
}

void TFrmLakeMasterDataGridForm::ExpandAll(bool expand)
{
    // Goes through the lake, shore-zone and survey depths in that order, then gives focus back to
    // the lake grid.
    for (int depth = 0; depth < 3; ++depth)
        m_expander->expandAll(depth, expand);
    GrdMain->setFocus();
}

TZtGridLevelPanel *TFrmLakeMasterDataGridForm::shorePanel(int lakeId) const
{
    // Returns null when the lake key is not in the lake model or no panel is returned for its row.
    const QModelIndex lake = model()->indexOfKey(lakeId);
    return lake.isValid() ? m_expander->panelOf(lake, false) : nullptr;
}

TZtGridLevelPanel *TFrmLakeMasterDataGridForm::surveyPanel(int lakeId, int shoreId) const
{
    TZtGridLevelPanel *shores = shorePanel(lakeId);
    if (!shores || !shores->expander())
        return nullptr;
    const QModelIndex shore = shores->model()->indexOfKey(shoreId);
    return shore.isValid() ? shores->expander()->panelOf(shore, false) : nullptr;
}

void TFrmLakeMasterDataGridForm::GridFormCallback(TFormUnit sender, int accessMode, int recordId, int value)
{
    // The base callback always runs. Relocation happens only for the three edit windows' new,
    // modify and delete. It runs under m_busy so the focus changes it causes do not retitle the
    // window or refresh its controls; the window is then updated once, for the view where
    // relocation ended.
    TFrmAGridBase::GridFormCallback(sender, accessMode, recordId, value);
    if ((sender == fuLakeMasterLakeEditForm || sender == fuLakeMasterShoreEditForm ||
         sender == fuLakeMasterSurveyEditForm) &&
        (accessMode == faNew || accessMode == faModify || accessMode == faDelete)) {
        m_busy = true;
        relocate(sender, accessMode, recordId);
        m_busy = false;
        viewFocused(focusedView());
    }
}

void TFrmLakeMasterDataGridForm::relocate(TFormUnit sender, int accessMode, int recordId)
{
    // The deleted record can't be refocused, so after reloading, the first lake row gets the
    // focus.
    if (accessMode == faDelete) {
        // Everything read again, the first lake focused.
        refreshModel();
        const QModelIndex first = model()->firstDataRow();
        if (first.isValid())
            GrdMain->setCurrentIndex(first);
        GrdMain->setFocus();
        return;
    }
    // The parent keys are read from the database before the reload. For example, survey 42 gives
    // {lake 3, shore 7}; after the reload lake 3 is focused and expanded, shore 7 is selected and
    // expanded, and survey 42 is selected.
    int lakeId = 0;
    int shoreId = 0;
    int surveyId = 0;
    if (sender == fuLakeMasterLakeEditForm) {
        lakeId = recordId;
    } else if (sender == fuLakeMasterShoreEditForm) {
        shoreId = recordId;
        lakeId = readKeys(QStringLiteral("QryGetShoreKeys"),
                          QStringLiteral("SELECT LakeID FROM SHOREZONE WHERE ( ShoreID = :AShoreID )"),
                          QStringLiteral("AShoreID"), recordId, 1)[0];
    } else {
        surveyId = recordId;
        const QList<int> keys =
            readKeys(QStringLiteral("QryGetSurveyKeys"),
                     QStringLiteral("SELECT LakeID, ShoreID FROM SURVEY WHERE ( SurveyID = :ASurveyID )"),
                     QStringLiteral("ASurveyID"), recordId, 2);
        lakeId = keys[0];
        shoreId = keys[1];
    }
    refreshModel();
    GrdMain->setFocus();
    // Keeps the current column while moving to the lake row. Stops if the lake is not found or its
    // id is not positive.
    if (lakeId <= 0 || !focusKey(lakeId, false, GrdMain->currentIndex().column()))
        return;
    // A lake edit ends at the lake row. A shore or survey with no positive shore id also ends
    // there.
    if (sender == fuLakeMasterLakeEditForm || shoreId <= 0)
        return;
    const QModelIndex lake = GrdMain->currentIndex();
    // The expansion is keyed on column 0 of the lake row.
    GrdMain->expand(lake.siblingAtColumn(0));
    // Passing true here, after the expansion, is how this call gets the shore panel.
    TZtGridLevelPanel *shores = m_expander->panelOf(lake, true);
    if (!shores)
        return;
    const QModelIndex shore = shores->model()->indexOfKey(shoreId);
    if (!shore.isValid())
        return;
    shores->view()->setCurrentIndex(shore);
    shores->view()->setFocus();
    // Set directly, so the final viewFocused call in GridFormCallback titles this level even if no
    // focus signal reaches this window.
    m_focusedView = shores->view();
    // Scrolls the lake grid to the detail row that holds the shore panel, so the selected shore is
    // brought into view.
    GrdMain->scrollTo(model()->detailRowOf(lake));
    // A shore edit, or a survey whose shore panel has no nested expander, stops here with the
    // shore selected.
    if (surveyId <= 0 || !shores->expander())
        return;
    shores->view()->expand(shore.siblingAtColumn(0));
    TZtGridLevelPanel *surveys = shores->expander()->panelOf(shore, true);
    if (!surveys)
        return;
    const QModelIndex survey = surveys->model()->indexOfKey(surveyId);
    // If the survey is not in its panel, the focus stays on the shore row already selected.
    if (!survey.isValid())
        return;
    surveys->view()->setCurrentIndex(survey);
    surveys->view()->setFocus();
    m_focusedView = surveys->view();
}
