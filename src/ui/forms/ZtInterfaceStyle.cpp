/*
 * Builds one application-wide Qt style sheet from the current user's preference record and applies
 * it, then restyles bevel widgets, which take their look through a method call instead of the
 * sheet. ZtInterfaceStyleSheet joins editor, menu, splitter, header, validation-mark and optional
 * tab rules in that order. ZtApplyInterfacePrefs sets the sheet only when it differs and then
 * restyles the bevels under one window or under every top-level window. Style codes are strings
 * compared literally, and each helper has its own fallback for an unknown code.
 */
#include "ui/forms/ZtInterfaceStyle.h"

#include "core/app/ZtColor.h"
#include "core/app/ZtSession.h"
#include "ui/forms/TSSComponents.h"

#include <QApplication>
#include <QWidget>

namespace {

// Spin boxes keep the platform frame: a styled frame would lose their arrow buttons.
const char *const kEditors = "QLineEdit, QComboBox, QPlainTextEdit, QTextEdit";

// Editors: "1" flat, "2" ultra-flat, "4" Office 2003, anything else the standard 3D look.
QString editorRules(const QString &style, bool shadows)
{
    // An empty border marks the standard look: no base rule is emitted, so editors keep the
    // platform frame.
    QString border;
    QString background;
    if (style == QLatin1String("1")) {
        border = QStringLiteral("1px solid #6f6f6f");
        background = QStringLiteral("#ffffff");
    } else if (style == QLatin1String("2")) {
        border = QStringLiteral("1px solid #c6c6c6");
        background = QStringLiteral("#fcfcfc");
    } else if (style == QLatin1String("4")) {
        border = QStringLiteral("1px solid #7f9db9");
        background =
            QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #eaf1fb)");
    }
    QString css;
    if (!border.isEmpty()) {
        // Example for style "4": border 1px solid #7f9db9, the gradient background, radius 3px,
        // padding 1px 2px; styles "1" and "2" get radius 0.
        QString rule = QStringLiteral("border: %1; background: %2; border-radius: %3px; padding: 1px 2px;")
                           .arg(border, background)
                           .arg(style == QLatin1String("4") ? 3 : 0);
        // Placed after the border declaration, so these right and bottom sides override the
        // general border on those two sides.
        if (shadows)
            rule += QStringLiteral(" border-right: 2px solid #8c8c8c; border-bottom: 2px solid #8c8c8c;");
        css += QStringLiteral("%1 { %2 }\n").arg(QLatin1String(kEditors), rule);
        // Emitted only together with a base rule; the standard look keeps the platform focus
        // frame.
        css += QStringLiteral("QLineEdit:focus, QComboBox:focus, QPlainTextEdit:focus, QTextEdit:focus "
                              "{ border-color: #3a78d4; }\n");
    } else if (shadows) {
        // The standard look with shadows sets just the right and bottom sides.
        css += QStringLiteral("%1 { border-right: 2px solid #8c8c8c; border-bottom: 2px solid #8c8c8c; }\n")
                   .arg(QLatin1String(kEditors));
    }
    return css;
}

struct MenuColours
{
    const char *barTop;
    const char *barBottom;
    const char *barText;
    const char *menu;
    const char *highlight;
    const char *highlightBorder;
};

// Menu styles "1" to "9"; anything else is "4".
MenuColours menuColours(const QString &style)
{
    // Entry order follows the codes: code n is entry n-1.
    static const MenuColours kStyles[9] = {
        {"#e3effe", "#9ebff6", "#000000", "#f6f6f6", "#ffeec2", "#000080"}, // Office 2003 blue
        {"#f3f7e0", "#b7c691", "#000000", "#f7f7ef", "#ffeec2", "#3f5d38"}, // Office 2003 olive
        {"#f3f3f7", "#c0c0d3", "#000000", "#f7f7f9", "#ffeec2", "#4b4b6f"}, // Office 2003 silver
        {"#e3edf9", "#c4dbf5", "#15428b", "#fafafa", "#ffe7a2", "#ffbd69"}, // Office 2007 Luna
        {"#5a5a5a", "#2f2f2f", "#ffffff", "#f1f1f1", "#ffe7a2", "#ffbd69"}, // Office 2007 Obsidian
        {"#f2f3f7", "#d0d4dd", "#000000", "#f7f8fa", "#ffe7a2", "#ffbd69"}, // Office 2007 silver
        {"#ece9d8", "#ece9d8", "#000000", "#ffffff", "#c1d2ee", "#316ac5"}, // Office XP
        {"#f5f8fc", "#dde7f2", "#000000", "#f0f0f0", "#dbe9f9", "#a8d8eb"}, // Vista
        {"#fbfaf7", "#e5e1d7", "#000000", "#fcfcf9", "#c1d2ee", "#316ac5"}, // Whidbey
    };
    // toInt gives 0 for text that is no number, so "" or "x" select entry 3, the fourth one, and
    // so do "0" and "10".
    const int i = style.toInt();
    return kStyles[(i >= 1 && i <= 9) ? i - 1 : 3];
}

QString menuRules(const QString &style)
{
    const MenuColours c = menuColours(style);
    // The placeholders take the six fields in order; %2 also colours the menu border and
    // separator, and %3 both the bar and its items.
    return QStringLiteral(
               "QMenuBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, stop:1 %2); color: "
               "%3; }\n"
               "QMenuBar::item { background: transparent; padding: 3px 8px; color: %3; }\n"
               "QMenuBar::item:selected { background: %5; border: 1px solid %6; color: #000000; }\n"
               "QMenuBar::item:disabled { color: #8a8a8a; }\n"
               "QMenu { background: %4; border: 1px solid %2; }\n"
               "QMenu::item { padding: 4px 24px 4px 24px; color: #000000; }\n"
               "QMenu::item:selected { background: %5; border: 1px solid %6; color: #000000; }\n"
               // Drop-down lists draw their items as menu items: the chosen one must stay readable.
               "QComboBox QAbstractItemView { selection-background-color: %5; selection-color: #000000; }\n"
               "QMenu::item:disabled { color: #8a8a8a; }\n"
               "QMenu::separator { height: 1px; background: %2; margin: 3px 6px; }\n")
        .arg(QLatin1String(c.barTop), QLatin1String(c.barBottom), QLatin1String(c.barText),
             QLatin1String(c.menu), QLatin1String(c.highlight), QLatin1String(c.highlightBorder));
}

// Splitters: "1" simple, "2" media-player 8, "3" media-player 9, "4" XP task bar, else simple.
QString splitterRules(const QString &style)
{
    // The simple handle follows the platform palette.
    QString handle = QStringLiteral("background: palette(mid);");
    if (style == QLatin1String("2"))
        handle = QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7f9fe0, stop:1 #2d4f9c);");
    else if (style == QLatin1String("3"))
        handle = QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #e9f0f9, stop:1 #9fb8da);"
            " border: 1px solid #7a96c2;");
    else if (style == QLatin1String("4"))
        handle = QStringLiteral(
            "background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #faf8f2, stop:1 #d2cdb9);"
            " border: 1px solid #a7a08a;");
    // The handle thickness is 6px for every style; only the fill changes.
    return QStringLiteral("QSplitter::handle { %1 }\nQSplitter::handle:horizontal { width: 6px; }\n"
                          "QSplitter::handle:vertical { height: 6px; }\n")
        .arg(handle);
}

QString headerRules(TColor background, TColor text)
{
    // name() gives #rrggbb, so any alpha in the colour is dropped.
    const QString bg = ZtColorToQColor(background).name();
    const QString fg = ZtColorToQColor(text).name();
    return QStringLiteral(
               "TSSHeaderLabel, TSSHeaderPanel, TSSFooterPanel { background-color: %1; color: %2; }\n")
        .arg(bg, fg);
}

void restyleBevels(QWidget *root, const QString &style)
{
    // findChildren searches recursively, so nested bevels are included; the root itself is not
    // checked.
    for (TSSBevel *bevel : root->findChildren<TSSBevel *>())
        bevel->applyInterfaceStyle(style);
}

} // namespace

QString ZtInterfaceStyleSheet()
{
    // Read on every call, so the sheet always reflects the current session user.
    const TRecCurrentUser &u = ZtCurrentUser();
    QString css = editorRules(u.InterfaceStyle, u.UseShadows);
    css += menuRules(u.MenuStyle);
    css += splitterRules(u.SplitterStyle);
    css += headerRules(u.HeaderColor, u.HeaderFontColor);
    // Validation marks: warnings yellow on black, activation requirements orange, errors white on red.
    css += QStringLiteral("*[ztValidLevel=\"1\"] { background: #ffff00; color: #000000; }\n"
                          "*[ztValidLevel=\"2\"] { background: #ffc878; color: #000000; }\n"
                          "*[ztValidLevel=\"3\"] { background: #ff0000; color: #ffffff; }\n");
    // Selected tabs take the palette highlight colours only when the user asks for it.
    if (u.HighlightTabs)
        css += QStringLiteral(
            "QTabBar::tab:selected { background: palette(highlight); color: palette(highlighted-text);"
            " font-weight: bold; }\n");
    return css;
}

void ZtApplyInterfacePrefs(QWidget *target)
{
    // One application style sheet reaches every window, open now or later; setting it again
    // re-polishes every widget, so only a change is applied.
    const QString css = ZtInterfaceStyleSheet();
    // Before an application object exists nothing is set.
    if (qApp && qApp->styleSheet() != css)
        qApp->setStyleSheet(css);
    const QString style = ZtCurrentUser().InterfaceStyle;
    // With a target, only that window's bevels are restyled; the sheet itself still reaches every
    // window.
    if (target) {
        restyleBevels(target, style);
        return;
    }
    for (QWidget *w : QApplication::topLevelWidgets())
        restyleBevels(w, style);
}
