/*
 * Converts colours between stored text, packed integers and Qt colours, and picks readable colour
 * pairs. Parsing tries the name table, then a decimal or hex number, then a Qt colour name.
 * Formatting looks the value up in the same table or falls back to hex. Plain values keep red in
 * the low byte. Values with a top byte of FF are system colours, taken from the application
 * palette or from a fixed table when no GUI application runs. Contrast uses relative luminance,
 * and ZtReadColorPair relies on it to replace a default that would not stand out.
 */
#include "core/app/ZtColor.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct NamedColor
{
    const char *name;
    TColor color;
};

// Parsing takes the first name that matches, and ZtColorToStr returns the first name holding a
// value, so the order of entries decides both.
const NamedColor kNamedColors[] = {
    {"clBlack", 0x000000},
    {"clMaroon", 0x000080},
    {"clGreen", 0x008000},
    {"clOlive", 0x008080},
    {"clNavy", 0x800000},
    {"clPurple", 0x800080},
    {"clTeal", 0x808000},
    {"clGray", 0x808080},
    {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},
    {"clLime", 0x00FF00},
    {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},
    {"clFuchsia", 0xFF00FF},
    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF},
    {"clMedGray", 0xA4A0A0},
    {"clActiveBorder", clSystemColor | 10},
    {"clActiveCaption", clSystemColor | 2},
    {"clAppWorkSpace", clSystemColor | 12},
    {"clBackground", clSystemColor | 1},
    {"clBtnFace", clSystemColor | 15},
    {"clBtnHighlight", clSystemColor | 20},
    {"clBtnShadow", clSystemColor | 16},
    {"clBtnText", clSystemColor | 18},
    {"clCaptionText", clSystemColor | 9},
    {"clDefault", clDefault},
    {"clGradientActiveCaption", clSystemColor | 27},
    {"clGradientInactiveCaption", clSystemColor | 28},
    {"clGrayText", clSystemColor | 17},
    {"clHighlight", clSystemColor | 13},
    {"clHighlightText", clSystemColor | 14},
    {"clHotLight", clSystemColor | 26},
    {"clInactiveBorder", clSystemColor | 11},
    {"clInactiveCaption", clSystemColor | 3},
    {"clInactiveCaptionText", clSystemColor | 19},
    {"clInfoBk", clSystemColor | 24},
    {"clInfoText", clSystemColor | 23},
    {"clMenu", clSystemColor | 4},
    {"clMenuBar", clSystemColor | 30},
    {"clMenuHighlight", clSystemColor | 29},
    {"clMenuText", clSystemColor | 7},
    {"clNone", clNone},
    {"clScrollBar", clSystemColor | 0},
    {"cl3DDkShadow", clSystemColor | 21},
    {"cl3DLight", clSystemColor | 22},
    {"clWindow", clSystemColor | 5},
    {"clWindowFrame", clSystemColor | 6},
    {"clWindowText", clSystemColor | 8},
};

bool parseNumber(const QString &text, TColor &color)
{
    QString t = text.trimmed();
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else
        v = t.toLongLong(&ok, 10);
    // Both the signed and the unsigned 32-bit ranges are accepted. For example, "-16777201" and
    // "$FF00000F" both give the button face value once cast to 32 bits.
    if (!ok || v < -2147483648LL || v > 0xFFFFFFFFLL)
        return false;
    // Going through uint32 wraps values above 0x7FFFFFFF into negative TColor values.
    color = TColor(std::uint32_t(v));
    return true;
}

// Windows' classic system colours, used when no application palette is there.
QColor systemFallback(int index)
{
    // Only a few indexes have a fixed colour here; every other index falls back to black.
    switch (index) {
    case 1:
        return QColor(0, 128, 128);
    case 5:
        return Qt::white;
    case 12:
        return QColor(171, 171, 171);
    case 13:
        return QColor(0, 120, 215);
    case 14:
        return Qt::white;
    case 15:
        return QColor(240, 240, 240);
    case 16:
        return QColor(160, 160, 160);
    case 17:
        return QColor(109, 109, 109);
    case 20:
        return Qt::white;
    case 24:
        return QColor(255, 255, 225);
    default:
        return Qt::black;
    }
}

} // namespace

bool ZtTryStrToColor(const QString &text, TColor &color)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Names are matched ignoring case and before numbers are tried, so "clred" reads as red.
    for (const NamedColor &n : kNamedColors) {
        if (t.compare(QLatin1String(n.name), Qt::CaseInsensitive) == 0) {
            color = n.color;
            return true;
        }
    }
    if (parseNumber(t, color))
        return true;
    // Last, any name or #RRGGBB form that QColor accepts, such as "steelblue", is packed like a
    // plain colour.
    if (QColor::isValidColor(t)) {
        color = ZtQColorToColor(QColor(t));
        return true;
    }
    return false;
}

TColor ZtStrToColorDef(const QString &text, TColor fallback)
{
    TColor c = fallback;
    return ZtTryStrToColor(text, c) ? c : fallback;
}

QString ZtColorToStr(TColor color)
{
    for (const NamedColor &n : kNamedColors)
        if (n.color == color)
            return QString::fromLatin1(n.name);
    // A colour with no name prints as eight hex digits: 0x00123456 gives "$00123456", and
    // parseNumber reads that back.
    return QStringLiteral("$%1").arg(std::uint32_t(color), 8, 16, QLatin1Char('0')).toUpper();
}

QColor ZtColorToQColor(TColor color)
{
    // An invalid QColor here means there is nothing to paint.
    if (color == clNone || color == clDefault)
        return QColor();
    // A top byte of FF marks a system colour, and the low byte is its index.
    if ((std::uint32_t(color) & 0xFF000000u) == 0xFF000000u) {
        const int index = int(std::uint32_t(color) & 0xFFu);
        // qGuiApp is set under a plain QCoreApplication too (tests without a screen).
        if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
            return systemFallback(index);
        const QPalette pal = QGuiApplication::palette();
        // Indexes without a palette role here fall back to the fixed table.
        switch (index) {
        case 1:
            return pal.color(QPalette::Window);
        case 5:
            return pal.color(QPalette::Base);
        case 7:
        case 8:
            return pal.color(QPalette::WindowText);
        case 12:
            return pal.color(QPalette::Dark);
        case 13:
            return pal.color(QPalette::Highlight);
        case 14:
            return pal.color(QPalette::HighlightedText);
        case 15:
            return pal.color(QPalette::Button);
        case 16:
            return pal.color(QPalette::Mid);
        case 17:
            return pal.color(QPalette::PlaceholderText);
        case 18:
            return pal.color(QPalette::ButtonText);
        case 20:
            return pal.color(QPalette::Light);
        case 23:
            return pal.color(QPalette::ToolTipText);
        case 24:
            return pal.color(QPalette::ToolTipBase);
        default:
            return systemFallback(index);
        }
    }
    const std::uint32_t v = std::uint32_t(color);
    // The low byte is red, so clRed (0x0000FF) gives QColor(255, 0, 0).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

TColor ZtQColorToColor(const QColor &color)
{
    // An invalid colour maps to clNone, and alpha is dropped.
    if (!color.isValid())
        return clNone;
    return TColor(std::uint32_t(color.red()) | (std::uint32_t(color.green()) << 8) |
                  (std::uint32_t(color.blue()) << 16));
}

namespace {
double luminance(TColor color)
{
    const QColor c = ZtColorToQColor(color);
    // This is the sRGB channel linearisation. With the weights below it gives the relative
    // luminance used for WCAG contrast.
    auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

TColor readableAgainst(TColor fallback, TColor other)
{
    constexpr double kReadable = 3.0;
    // The default is kept when its ratio is at least 3. Otherwise the function takes whichever of
    // black and white contrasts more, and black on a tie.
    if (ZtContrastRatio(fallback, other) >= kReadable)
        return fallback;
    return ZtContrastRatio(clBlack, other) >= ZtContrastRatio(clWhite, other) ? clBlack : clWhite;
}
} // namespace

double ZtContrastRatio(TColor a, TColor b)
{
    const double la = luminance(a), lb = luminance(b);
    // The 0.05 offsets keep the ratio finite for black: white against black gives (1 + 0.05) / (0
    // + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool ZtReadColorPair(const QString &backText, const QString &foreText, TColor defaultBack, TColor defaultFore,
                     TColor &back, TColor &fore)
{
    const bool backRead = ZtTryStrToColor(backText, back);
    const bool foreRead = ZtTryStrToColor(foreText, fore);
    // Only a colour that was not read gets replaced, and it is checked against the other colour.
    // When both fail, the background default stays as it is and only the text colour may change.
    if (!backRead && !foreRead) {
        back = defaultBack;
        fore = readableAgainst(defaultFore, back);
    } else if (!backRead) {
        back = readableAgainst(defaultBack, fore);
    } else if (!foreRead) {
        fore = readableAgainst(defaultFore, back);
    }
    // Even on false, a colour that was read keeps its parsed value.
    return backRead && foreRead;
}
