/*
 * Builds and runs the program's main frame: an MDI area above a two-line status panel, a menu bar
 * built from a table, and the session's start-up, backup and shut-down. Menu actions are filed by
 * object name in m_items and run through m_commands, a name-to-function map that other modules
 * fill through setMenuCommand. The most recently constructed frame is reachable through ZtMainForm
 * until it is destroyed. The session opens only after the frame is first shown, because opening it
 * raises modal dialogs. A backup closes every window and the session, copies the database, then
 * opens the session again.
 */
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/ZtFonts.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtDatabaseBackup.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/forms/ZtFormSettings.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/ZtMenuCommands.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TFrmHelpAboutViewDialog.h"
#include "ui/forms/TFrmStandardDbErrorDialog.h"
#include "ui/forms/TFrmStandardMessageDialog.h"
#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/gis/TFrmGisExportDialog.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/settings/ZtSettingsCommands.h"
#include "ui/sfi/TFrmCalcIFPBatchForm.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Set by the constructor and cleared by the destructor only if it still points at that frame, so
// destroying an older frame does not wipe a newer one.
TFrmMainForm *g_mainForm = nullptr;

// The menu: object name, caption code (or fixed caption), hint code, shortcut, separator before.
struct MenuEntry
{
    // Object name of the action, and also its key in m_items and m_commands; a null name marks the
    // end of a submenu.
    const char *name;
    const char *caption; // a UI text code, or the fixed caption when `fixed`
    const char *hint;    // UI text code, or null
    // When true, caption is shown as it stands and LocalizeFrame leaves the item alone.
    bool fixed;
    // Standard key bound to the item; kNoKey binds none.
    QKeySequence::StandardKey shortcut;
    // Adds a separator to the current target menu, submenu or top-level, before the item.
    bool separatorBefore;
};

// One top-level menu: its own name, caption code and hint code, then its entries in display order.
struct MenuDef
{
    const char *name;
    const char *caption;
    const char *hint;
    std::initializer_list<MenuEntry> items;
};

constexpr auto kNoKey = QKeySequence::UnknownKey;

// Because its name is null, the entries after it go back into the top-level menu.
const MenuEntry kSub = {nullptr, nullptr, nullptr, false, kNoKey, false}; // marks the end of a submenu

} // namespace

// Returns null before any frame is built and after the registered one is destroyed.
TFrmMainForm *ZtMainForm()
{
    return g_mainForm;
}

// Builds widgets and menus and registers every module's commands; the session itself is opened
// later, by firstShow.
TFrmMainForm::TFrmMainForm(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    g_mainForm = this;
    setObjectName(QStringLiteral("FrmMainForm"));
    // Closing the frame hides it without deleting it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(ZtArial(13));
    setMinimumSize(800, 600);
    setWindowTitle(QStringLiteral("Quorvel Project"));

    auto *host = new QWidget(this);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    MdiArea = new QMdiArea(host);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    MdiArea->setBackground(QApplication::palette().color(QPalette::Dark));
    layout->addWidget(MdiArea, 1);
    // buildStatusArea creates PnlStatus, so it must run before the panel is added to the layout.
    buildStatusArea(host);
    layout->addWidget(PnlStatus);
    setCentralWidget(host);
    // buildMenu fills m_items, which ApplyMenuRule and mergeChildMenu look up by name.
    buildMenu();

    m_dataModule = new TFrmMainDataModule(this);

    // Created at the top-left corner, full work-area height and full screen width.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(0, 0, screen->geometry().width(), screen->availableGeometry().height());
    // Each change of active child re-applies menu enablement and swaps that child's own menu into
    // the bar.
    connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] {
        ApplyMenuRule();
        mergeChildMenu();
    });
    // These run after buildMenu has filled m_commands with the frame's own commands.
    ZtRegisterMenuCommands(this);
    ZtRegisterSettingsCommands(this);
    ZtRegisterSfiCommands(this);
}

// Disconnects the focus hook and, if this is the registered frame, the global message handlers
// before the frame goes.
TFrmMainForm::~TFrmMainForm()
{
    removeHandlers();
    if (g_mainForm == this)
        g_mainForm = nullptr;
}

// Two 20 px rows with 1 px spacing fill the 41 px panel. The top row holds the error line and the
// hidden date; the bottom row holds the status line and the hidden user initials. Both text lines
// are plain text, so message text is never read as rich text.
void TFrmMainForm::buildStatusArea(QWidget *host)
{
    PnlStatus = new QFrame(host);
    PnlStatus->setObjectName(QStringLiteral("PnlStatus"));
    PnlStatus->setFixedHeight(41);
    PnlStatus->setFrameShape(QFrame::StyledPanel);
    auto *rows = new QVBoxLayout(PnlStatus);
    rows->setContentsMargins(4, 0, 4, 0);
    rows->setSpacing(1);
    const QFont bold = ZtArial(13, true);

    auto *top = new QFrame(PnlStatus);
    top->setObjectName(QStringLiteral("PnlTopLine"));
    top->setFixedHeight(20);
    auto *topLayout = new QHBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    PnlErrorLine = new QLabel(top);
    PnlErrorLine->setObjectName(QStringLiteral("PnlErrorLine"));
    PnlErrorLine->setTextFormat(Qt::PlainText);
    PnlErrorLine->setFont(bold);
    PnlDateLine = new QLabel(top);
    PnlDateLine->setObjectName(QStringLiteral("PnlDateLine"));
    ZtSetHint(PnlDateLine, QStringLiteral("System Date"));
    PnlDateLine->hide();
    topLayout->addWidget(PnlErrorLine, 1);
    topLayout->addWidget(PnlDateLine);

    auto *bottom = new QFrame(PnlStatus);
    bottom->setObjectName(QStringLiteral("PnlBottomLine"));
    bottom->setFixedHeight(20);
    auto *bottomLayout = new QHBoxLayout(bottom);
    bottomLayout->setContentsMargins(0, 0, 0, 0);
    PnlStatusLine = new QLabel(bottom);
    PnlStatusLine->setObjectName(QStringLiteral("PnlStatusLine"));
    PnlStatusLine->setTextFormat(Qt::PlainText);
    PnlStatusLine->setFont(bold);
    ZtSetHint(PnlStatusLine, QStringLiteral("Status && Hint Message Line"));
    PnlUserLine = new QLabel(bottom);
    PnlUserLine->setObjectName(QStringLiteral("PnlUserLine"));
    PnlUserLine->hide();
    bottomLayout->addWidget(PnlStatusLine, 1);
    bottomLayout->addWidget(PnlUserLine);

    rows->addWidget(top);
    rows->addWidget(bottom);
}

// Builds the menu bar from the table below, then registers the frame's own commands. An entry
// named as one of the four group items opens a submenu, and the following entries go into it until
// a kSub entry. For example, ItmLakeIdenCountry, ItmLakeIdenRegion and ItmLakeIdenProvince land in
// the ItmLakeIden submenu.
void TFrmMainForm::buildMenu()
{
    const std::initializer_list<MenuDef> menus = {
        {"BarFile",
         "1002",
         "1003",
         {{"ItmFileExport", "Q20F", "Q20G", false, kNoKey, false},
          {"ItmFileBackup", "&Backup", nullptr, true, kNoKey, false},
          {"ItmFileExit", "1004", "1005", false, kNoKey, true}}},
        {"BarEdit",
         "1006",
         "1007",
         {{"ItmEditCut", "1008", "1009", false, QKeySequence::Cut, false},
          {"ItmEditCopy", "1010", "1011", false, QKeySequence::Copy, false},
          {"ItmEditPaste", "1012", "1013", false, QKeySequence::Paste, false}}},
        {"BarLake",
         "1014",
         "1015",
         {{"ItmLakeBrowser", "1016", "1017", false, kNoKey, false},
          {"ItmLakeData", "1018", "1019", false, kNoKey, false}}},
        {"BarData",
         "1070",
         "1071",
         {{"ItmLakeSources", "1020", "1021", false, kNoKey, false},
          {"ItmLakeIden", "1022", "1023", false, kNoKey, false},
          {"ItmLakeIdenCountry", "1024", "1025", false, kNoKey, false},
          {"ItmLakeIdenRegion", "1026", "1027", false, kNoKey, false},
          {"ItmLakeIdenProvince", "1028", "1029", false, kNoKey, false},
          kSub,
          {"ItmLakeTopo", "1030", "1031", false, kNoKey, false},
          {"ItmLakeTopoOrigin", "1032", "1033", false, kNoKey, false},
          {"ItmLakeTopoTipology", "1034", "1035", false, kNoKey, false},
          {"ItmLakeTopoLocation", "1036", "1037", false, kNoKey, false},
          kSub,
          {"ItmLakeClim", "1038", "1039", false, kNoKey, false},
          {"ItmLakeClimGeoSubstrate", "1040", "1041", false, kNoKey, false},
          kSub,
          {"ItmLakeOther", "1042", "1043", false, kNoKey, false},
          {"ItmLakeOtherTermedCirc", "1044", "1045", false, kNoKey, false},
          {"ItmLakeOtherTrophicClass", "1046", "1047", false, kNoKey, false},
          kSub,
          {"ItmDataGroups", "1054", "1055", false, kNoKey, true},
          {"ItmDataIndicators", "1056", "1057", false, kNoKey, false}}},
        {"BarSetup",
         "1048",
         "1049",
         {{"ItmUserPrefs", "1050", "1051", false, kNoKey, false},
          {"ItmSysProperties", "1052", "1053", false, kNoKey, false},
          {"ItmBatchSFICalc", "3002", "3001", false, kNoKey, true}}},
        {"BarWindow",
         "1058",
         "1059",
         {{"ItmWindowCascade", "1060", "1061", false, kNoKey, false},
          {"ItmWindowTile", "1062", "1063", false, kNoKey, false},
          {"ItmWindowMinimizeAll", "1064", "1065", false, kNoKey, false}}},
        {"BarHelp",
         "1066",
         "1067",
         {{"ItmHelpMan", "Help manual", nullptr, true, kNoKey, false},
          {"ItmHelpAbout", "1068", "1069", false, kNoKey, true}}},
    };

    // Files an action for later localization and lookup. The caption code goes into a property
    // (empty for fixed captions, which are set as text at once), and the hint code goes into
    // another property.
    auto remember = [this](QAction *a, const char *name, const char *caption, const char *hint, bool fixed) {
        a->setObjectName(QLatin1String(name));
        a->setProperty("ztCaption", fixed ? QString() : QLatin1String(caption));
        a->setProperty("ztHint", hint ? QLatin1String(hint) : QString());
        if (fixed)
            a->setText(QLatin1String(caption));
        m_items.insert(QLatin1String(name), a);
    };

    for (const MenuDef &def : menus) {
        // Created with empty text; LocalizeFrame fills it from the ztCaption property.
        QMenu *bar = menuBar()->addMenu(QString());
        bar->setObjectName(QLatin1String(def.name));
        // The top-level menu's action is filed too, so ApplyMenuRule can enable it by bar name.
        remember(bar->menuAction(), def.name, def.caption, def.hint, false);
        QMenu *sub = nullptr;
        for (const MenuEntry &e : def.items) {
            // A kSub entry closes the submenu.
            if (!e.name) {
                sub = nullptr;
                continue;
            }
            // Separators go into the open submenu, if any, so the ItmDataGroups separator, coming
            // after kSub, lands in the Data menu itself.
            QMenu *target = sub ? sub : bar;
            if (e.separatorBefore)
                target->addSeparator();
            const QString name = QLatin1String(e.name);
            // The four lookup groups of the Data menu are submenus.
            if (name == QLatin1String("ItmLakeIden") || name == QLatin1String("ItmLakeTopo") ||
                name == QLatin1String("ItmLakeClim") || name == QLatin1String("ItmLakeOther")) {
                // Submenus always hang off the top-level menu and get no command of their own.
                sub = bar->addMenu(QString());
                sub->setObjectName(name);
                remember(sub->menuAction(), e.name, e.caption, e.hint, e.fixed);
                continue;
            }
            QAction *a = target->addAction(QString());
            remember(a, e.name, e.caption, e.hint, e.fixed);
            if (e.shortcut != kNoKey)
                a->setShortcut(QKeySequence(e.shortcut));
            // Every plain item, including those without a command yet, runs through runCommand by
            // name, so a command can be registered after the menu exists.
            connect(a, &QAction::triggered, this, [this, name] { runCommand(name); });
        }
        if (QLatin1String(def.name) == QLatin1String("BarLake"))
            bar->addSeparator();
        if (QLatin1String(def.name) == QLatin1String("BarWindow")) {
            m_windowMenu = bar;
            // The Window menu's list of open windows is rebuilt each time the menu is about to
            // open.
            connect(bar, &QMenu::aboutToShow, this, [this] { rebuildWindowMenu(); });
        }
    }

    m_commands.insert(QStringLiteral("ItmFileExport"), [] { TFrmGisExportDialog::Launch(); });
    m_commands.insert(QStringLiteral("ItmFileBackup"), [this] { BackupDatabase(); });
    m_commands.insert(QStringLiteral("ItmFileExit"), [this] { close(); });
    m_commands.insert(QStringLiteral("ItmEditCut"), [this] { editCommand("cut"); });
    m_commands.insert(QStringLiteral("ItmEditCopy"), [this] { editCommand("copy"); });
    m_commands.insert(QStringLiteral("ItmEditPaste"), [this] { editCommand("paste"); });
    m_commands.insert(QStringLiteral("ItmWindowCascade"), [this] { MdiArea->cascadeSubWindows(); });
    m_commands.insert(QStringLiteral("ItmWindowTile"), [this] { MdiArea->tileSubWindows(); });
    m_commands.insert(QStringLiteral("ItmWindowMinimizeAll"), [this] { minimizeAll(); });
    m_commands.insert(QStringLiteral("ItmHelpMan"), [this] { openHelpManual(); });
    m_commands.insert(QStringLiteral("ItmHelpAbout"), [this] { TFrmHelpAboutViewDialog::Launch(this); });
}

// Puts the active child's own menu, if it has one, before the Window menu, after removing the
// previous child's menu. A child that is not a TFrmAABase, or that has no menu, leaves none.
void TFrmMainForm::mergeChildMenu()
{
    QMenu *wanted = nullptr;
    if (QMdiSubWindow *sub = MdiArea->activeSubWindow())
        if (auto *w = qobject_cast<TFrmAABase *>(sub->widget()))
            wanted = w->childMenu();
    // The same menu is still active, so nothing moves.
    if (wanted == m_childMenu)
        return;
    if (m_childMenu)
        menuBar()->removeAction(m_childMenu->menuAction());
    m_childMenu = wanted;
    if (wanted)
        menuBar()->insertMenu(item(QStringLiteral("BarWindow")), wanted);
}

QAction *TFrmMainForm::item(const QString &name) const
{
    return m_items.value(name);
}

// Commands may be registered for any item name at any time; runCommand looks them up when the item
// is triggered.
void TFrmMainForm::setMenuCommand(const QString &itemName, std::function<void()> command)
{
    m_commands.insert(itemName, std::move(command));
}

void TFrmMainForm::runCommand(const QString &itemName)
{
    // Items whose windows are not part of the program yet have no command.
    const auto it = m_commands.constFind(itemName);
    // An entry holding an empty function counts as no command.
    if (it != m_commands.constEnd() && *it)
        (*it)();
}

// Removes the previous window list, marked by the ztWindowList property, then appends a separator
// and one checkable entry per MDI child, numbered for keyboard access. For example, children
// titled A and B give "&1 A" and "&2 B", and the active one is checked.
void TFrmMainForm::rebuildWindowMenu()
{
    for (QAction *a : m_windowMenu->actions())
        if (a->property("ztWindowList").toBool()) {
            m_windowMenu->removeAction(a);
            a->deleteLater();
        }
    const QList<QMdiSubWindow *> windows = MdiArea->subWindowList();
    // With no children, the menu keeps only its fixed items and no separator.
    if (windows.isEmpty())
        return;
    QAction *separator = m_windowMenu->addSeparator();
    separator->setProperty("ztWindowList", true);
    int n = 0;
    for (QMdiSubWindow *w : windows) {
        QAction *a = m_windowMenu->addAction(QStringLiteral("&%1 %2").arg(++n).arg(w->windowTitle()));
        a->setProperty("ztWindowList", true);
        a->setCheckable(true);
        a->setChecked(w == MdiArea->activeSubWindow());
        // The window is held by a QPointer, so an entry triggered after its window has closed does
        // nothing.
        connect(a, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
            if (w) {
                if (w->isMinimized())
                    w->showNormal();
                MdiArea->setActiveSubWindow(w);
            }
        });
    }
}

// Minimizes the children from last to first in subWindowList order.
void TFrmMainForm::minimizeAll()
{
    const QList<QMdiSubWindow *> windows = MdiArea->subWindowList();
    for (auto it = windows.crbegin(); it != windows.crend(); ++it)
        (*it)->showMinimized();
}

// Sends cut, copy or paste to the focused widget by slot name, so any widget with such a slot
// answers and one without it is left alone. A focused spin box is routed to its inner line edit.
void TFrmMainForm::editCommand(const char *slot)
{
    QWidget *focus = QApplication::focusWidget();
    if (auto *spin = qobject_cast<QAbstractSpinBox *>(focus))
        focus = spin->findChild<QLineEdit *>();
    if (focus &&
        focus->metaObject()->indexOfSlot(QMetaObject::normalizedSignature(QByteArray(slot) + "()")) >= 0)
        QMetaObject::invokeMethod(focus, slot);
}

// A missing manual does nothing and shows no message.
void TFrmMainForm::openHelpManual()
{
    const QString manual = ZtAppFolders().Help + QStringLiteral("QUORVEL.pdf");
    if (QFile::exists(manual))
        QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

// This is the central widget's area, which holds both the MDI area and the status panel; before a
// central widget is set it is the whole frame.
QRect TFrmMainForm::clientRect() const
{
    return centralWidget() ? centralWidget()->geometry() : rect();
}

int TFrmMainForm::statusAreaHeight() const
{
    return PnlStatus->height();
}

// Clears the line only when it has no owner or this window owns it, so one window does not erase
// another's message.
void TFrmMainForm::clearErrorLineOf(const QObject *window)
{
    if (!m_errorLineOwner || m_errorLineOwner == window)
        setErrorLine(QString());
}

// An empty text releases ownership. An invalid background turns the fill off, and an invalid text
// colour falls back to dark red.
void TFrmMainForm::setErrorLine(const QString &text, const QColor &background, const QColor &textColour,
                                QObject *owner)
{
    m_errorLineOwner = text.isEmpty() ? nullptr : owner;
    PnlErrorLine->setText(text);
    PnlErrorLine->setAutoFillBackground(background.isValid());
    QPalette pal = PnlErrorLine->palette();
    pal.setColor(QPalette::Window, background.isValid() ? background : palette().color(QPalette::Button));
    pal.setColor(QPalette::WindowText, textColour.isValid() ? textColour : QColor(0xb0, 0, 0));
    PnlErrorLine->setPalette(pal);
}

QString TFrmMainForm::errorLine() const
{
    return PnlErrorLine->text();
}

// Writes m_systemDate, fixed when Initialise runs, in the system's date order.
void TFrmMainForm::WriteDateLine()
{
    PnlDateLine->setText(
        ZtFormatDateTime(ZtDateTimeFormat(ZtSystem().DateOrder, 2, 0), m_systemDate.startOfDay()));
}

// Only actions with a caption code are localized, and an action without a hint code uses its
// caption code as its hint. Fixed captions such as Backup keep their text.
void TFrmMainForm::LocalizeFrame()
{
    ZtSystem().ApplicationTitle = ZtLocalizeControl(QStringLiteral("1000"));
    setWindowTitle(ZtSystem().ApplicationTitle);
    for (QAction *a : std::as_const(m_items)) {
        const QString caption = a->property("ztCaption").toString();
        const QString hint = a->property("ztHint").toString();
        if (!caption.isEmpty())
            ZtLocalizeMenuItem(a, caption, hint.isEmpty() ? caption : hint);
    }
}

// Help is always enabled, the other listed menus follow the session, and the Data menu is not
// touched here. The window-arranging items also need at least one open child.
void TFrmMainForm::ApplyMenuRule()
{
    for (const char *name : {"BarFile", "BarEdit", "BarLake", "BarSetup", "BarWindow"})
        item(QLatin1String(name))->setEnabled(m_sessionOpen);
    item(QStringLiteral("BarHelp"))->setEnabled(true);
    const bool children = !MdiArea->subWindowList().isEmpty();
    for (const char *name : {"ItmWindowCascade", "ItmWindowTile", "ItmWindowMinimizeAll"})
        item(QLatin1String(name))->setEnabled(m_sessionOpen && children);
}

// Sizes the frame around the child's designed size. For example, a window designed at 540 x 270,
// with a 4 px frame and a 22 px title bar, gets a frame of 548 x 296.
QMdiSubWindow *TFrmMainForm::addMdiChild(QWidget *window)
{
    // The frame keeps the window's designed size, plus its own title bar and borders.
    const QSize designed = window->size();
    QMdiSubWindow *sub = MdiArea->addSubWindow(window);
    const int border = sub->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, sub);
    const int title = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, sub);
    sub->resize(designed + QSize(2 * border, title + border));
    // Closing a child deletes it, which fires the destroyed hook below.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // The frame's own Close (Ctrl+W here) would make the windows' Ctrl+W commands ambiguous, so
    // that none of them runs: the frame closes with Ctrl+F4.
    const QList<QKeySequence> closeKeys = QKeySequence::keyBindings(QKeySequence::Close);
    // Searches the frame's system menu for the action bound to the platform's Close keys and moves
    // it to Ctrl+F4.
    if (QMenu *system = sub->systemMenu())
        for (QAction *a : system->actions())
            for (const QKeySequence &key : a->shortcuts())
                if (closeKeys.contains(key)) {
                    a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F4));
                    break;
                }
    // Re-evaluated one event-loop turn later, once the destruction has finished, so the rule sees
    // the child list without the closed window.
    connect(sub, &QObject::destroyed, this,
            [this] { QTimer::singleShot(0, this, [this] { ApplyMenuRule(); }); });
    ApplyMenuRule();
    return sub;
}

void TFrmMainForm::setLakeBrowserWindow(QMdiSubWindow *window)
{
    m_lakeBrowser = window;
    FitLakeBrowser();
}

// Keeps the lake browser filling the client area above the status panel with a small margin. For
// example, a 1000 x 700 client with a 41 px panel gives width 996, x (1000 - 996) / 2 - 2 = 0, y 0
// and height 700 - 41 - 4 = 655.
void TFrmMainForm::FitLakeBrowser()
{
    if (!m_lakeBrowser)
        return;
    const QRect client = clientRect();
    const int width = client.width() - 4;
    m_lakeBrowser->setGeometry((client.width() - width) / 2 - 2, 0, width,
                               client.height() - statusAreaHeight() - 4);
}

void TFrmMainForm::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    FitLakeBrowser();
}

// Status tips from menus and widgets go to the frame's own status line. Empty tips, sent when the
// pointer leaves an item, are swallowed, so the line keeps its last text.
bool TFrmMainForm::event(QEvent *event)
{
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (!tip.isEmpty())
            PnlStatusLine->setText(tip);
        return true;
    }
    return QMainWindow::event(event);
}

// Uses the focused control's ZtHint, or its tool tip when that hint is empty, and shows the long
// part.
void TFrmMainForm::ShowFocusHint()
{
    const QWidget *now = QApplication::focusWidget();
    const QString hint = now ? ZtLongHint(ZtHint(now).isEmpty() ? now->toolTip() : ZtHint(now)) : QString();
    // Without a hint the status line keeps the session's standing notice.
    PnlStatusLine->setText(hint.isEmpty() ? m_sessionNotice : hint);
}

void TFrmMainForm::installHandlers()
{
    // Focus: the status line shows the long part of the focused control's hint.
    disconnect(m_focusConnection); // installed again after a backup
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *) { ShowFocusHint(); });
    // Routes the toolkit's message requests to the standard message dialog.
    ZtSetMessageHandler([](TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text) {
        return TFrmStandardMessageDialog::Message(text, kind, buttons);
    });
    // The handler returns the inverse of what the error dialog returns.
    ZtSetDbErrorHandler([](const QString &expected, const QString &exception) {
        return !TFrmStandardDbErrorDialog::Show(expected, exception);
    });
}

// Only the registered frame clears the global handlers, so an older frame's destruction cannot
// remove a newer frame's handlers.
void TFrmMainForm::removeHandlers()
{
    disconnect(m_focusConnection);
    if (g_mainForm == this) {
        ZtSetMessageHandler({});
        ZtSetDbErrorHandler({});
    }
}

// Every show after the first re-runs LocalizeFrame.
void TFrmMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_firstShow) {
        m_firstShow = false;
        // The start-up sequence shows modal dialogs, so it runs once the frame is on screen.
        QTimer::singleShot(0, this, [this] { firstShow(); });
        return;
    }
    LocalizeFrame();
}

// Opens the session. On failure the frame is still localized and the error is shown, but neither
// the browser nor the About dialog opens.
void TFrmMainForm::firstShow()
{
    move(0, 0);
    try {
        Initialise();
    } catch (const EZtError &e) {
        LocalizeFrame();
        ZtMessageDlg(mtError, {mbOK}, e.message());
        return;
    }
    LocalizeFrame();
    // The browser opens behind the About dialog.
    runCommand(QStringLiteral("ItmLakeBrowser"));
    TFrmHelpAboutViewDialog::Launch(this);
}

// Also reopens the session after a backup. The handlers are installed before the data module opens
// the session. The date line and menu rule are written once before the session opens, with menus
// still disabled, and again after m_sessionOpen and the user's settings are known.
void TFrmMainForm::Initialise()
{
    ZtSetApplicationFolder(m_programFolder);
    m_systemDate = QDate::currentDate();
    installHandlers();
    ZtSessionReset(QStringLiteral("Quorvel Project"));
    WriteDateLine();
    ApplyMenuRule();
    m_dataModule->SessionOpen();
    m_sessionOpen = true;
    ZtLoadToolkitTranslations(ZtCurrentUser().Language);
    ZtApplyInterfacePrefs();
    showUser(true);
    WriteDateLine();
    ApplyMenuRule();
    restoreOwnSettings();
    // Why this session runs without the write-ahead log.
    m_sessionNotice =
        m_dataModule->ADOConnMain->rollbackJournal() ? ZtLocalizeControl(QStringLiteral("Q12B")) : QString();
    PnlStatusLine->setText(m_sessionNotice);
}

void TFrmMainForm::showUser(bool show)
{
    PnlUserLine->setText(show ? ZtCurrentUser().UserInitials : QString());
    ZtSetHint(PnlUserLine, show ? QStringLiteral("Current User >> ") + ZtCurrentUser().UserName : QString());
}

// Maximized wins; otherwise each side is clipped to the screen, and a stored height of 400 or less
// or a width of 600 or less is ignored. For example, on a 1920 x 1080 screen a stored 2500 x 300
// gives width 1920 and keeps the current height.
void TFrmMainForm::restoreOwnSettings()
{
    const auto s = ZtReadFormSettings(ZtCurrentUser().FormSettings, fuMainForm);
    // With no stored settings, the frame keeps the size the constructor gave it.
    if (!s)
        return;
    if (s->Maximized) {
        showMaximized();
        return;
    }
    showNormal();
    const QRect screen =
        QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
    int h = height();
    int w = width();
    if (screen.height() < s->Height)
        h = screen.height();
    else if (s->Height > 400)
        h = s->Height;
    if (screen.width() < s->Width)
        w = screen.width();
    else if (s->Width > 600)
        w = s->Width;
    resize(w, h);
}

void TFrmMainForm::storeOwnSettings()
{
    TZtFormSettings s;
    s.Maximized = isMaximized();
    s.Height = height();
    s.Width = width();
    ZtWriteFormSettings(ZtCurrentUser().FormSettings, fuMainForm, s);
}

// Closes every window and the session, copies the database with m_backupOptions under a wait
// cursor, reports any compaction or copy error, reopens the session, then reports the overall
// result.
void TFrmMainForm::BackupDatabase()
{
    const bool wasOpen = m_sessionOpen;
    if (wasOpen) {
        // No window may go on working on a closed connection: a refusal stops the backup here.
        bool closed = TFrmAABase::closeOwnedWindows(this);
        for (QMdiSubWindow *w : MdiArea->subWindowList())
            closed = closed && w->close();
        if (!closed) {
            ZtMessageDlg(mtWarning, {mbOK}, ZtLocalizeControl(QStringLiteral("Q12C")));
            return;
        }
    }
    TRecBackupResult result;
    {
        // The wait cursor covers only the disconnect and the copy, and ends before any message box
        // appears.
        TZtWaitCursor hourglass;
        if (wasOpen) {
            storeOwnSettings();
            m_dataModule->SessionStoreOnExit();
            ZtDataQuery(dmDisconnect, QString(), *m_dataModule->ADOConnMain, rmFalse);
            m_sessionOpen = false;
            showUser(false);
            ApplyMenuRule();
        }
        // Runs even when no session was open, for example after a failed start-up.
        result = ZtDatabaseBackup(ZtDatabaseFileName(), m_backupOptions);
    }
    // What went wrong is told in words first, the technical detail below, before the session
    // reopens (whose own failure would otherwise come first).
    const QString detail = QStringLiteral("\n\n");
    if (!result.CompactionError.isEmpty())
        ZtMessageDlg(mtWarning, {mbOK},
                     ZtLocalizeControl(QStringLiteral("Q12D")) + detail + result.CompactionError);
    if (!result.Succeeded)
        ZtMessageDlg(mtError, {mbOK},
                     ZtLocalizeControl(QStringLiteral("Q12E")) + detail + result.errorBoxText());
    // A failure to reopen is shown, but the backup result is still reported below.
    if (wasOpen) {
        try {
            TZtWaitCursor hourglass;
            Initialise();
            runCommand(QStringLiteral("ItmLakeBrowser"));
        } catch (const EZtError &e) {
            ZtMessageDlg(mtError, {mbOK}, e.message());
        }
    }
    ZtMessageDlg(result.messageKind(), {mbOK}, result.messageText());
}

// Asks launcher-owned windows first, then every MDI child; any refusal cancels the close and
// leaves the session open. Settings are stored only while a session is open.
void TFrmMainForm::closeEvent(QCloseEvent *event)
{
    if (!TFrmAABase::closeOwnedWindows(this)) {
        event->ignore();
        return;
    }
    // Children not opened through a launcher are asked too.
    for (QMdiSubWindow *w : MdiArea->subWindowList()) {
        if (!w->close()) {
            event->ignore();
            return;
        }
    }
    if (m_sessionOpen) {
        storeOwnSettings();
        m_dataModule->SessionStoreOnExit();
        m_sessionOpen = false;
        showUser(false);
    }
    event->accept();
}
