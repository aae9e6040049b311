/*
 * Stores each form's window settings as one fixed-width line in a string list, keyed by the form's
 * trimmed unit name padded to 40 characters. Writing clamps the values and replaces the unit's
 * earlier line by appending the new one at the end. Reading takes the first line that starts with
 * the key, ignoring case, and accepts it only when it is exactly 54 characters long with
 * digit-only numeric fields.
 */
#include "core/forms/ZtFormSettings.h"

#include "core/app/ZtConvert.h"

namespace {
constexpr int kKeyLength = 40;
constexpr int kLineLength = 54;

QString key(const QString &unitName)
{
    return ZtPadStr(unitName.trimmed(), QStringLiteral(" "), kKeyLength);
}

int firstLineOf(const QStringList &lines, const QString &unitName)
{
    const QString k = key(unitName);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].startsWith(k, Qt::CaseInsensitive))
            return i;
    return -1;
}

// Empty text passes and gives 0; a sign or a space fails.
bool digits(const QString &text, int &value)
{
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    value = text.toInt();
    return true;
}
} // namespace

QString ZtFormSettingsLine(const QString &unitName, const TZtFormSettings &s)
{
    // Out-of-range values are clamped so that the line keeps its fixed width.
    const int height = s.Maximized ? 0 : qBound(0, s.Height, 99999);
    const int width = s.Maximized ? 0 : qBound(0, s.Width, 99999);
    return key(unitName) + ZtBoolToInd(s.Maximized) + ZtIntToZeroStr(height, 5) + ZtIntToZeroStr(width, 5) +
           ZtBoolToInd(s.Flag) + ZtIntToZeroStr(qBound(0, s.Number, 99), 2);
}

std::optional<TZtFormSettings> ZtReadFormSettings(const QStringList &lines, const QString &unitName)
{
    const int at = firstLineOf(lines, unitName);
    if (at < 0 || lines[at].size() != kLineLength)
        return std::nullopt;
    const QString line = lines[at];
    TZtFormSettings s;
    // Offsets are the indicator at 40, height 41–45, width 46–50, flag 51 and number 52–53. A
    // maximized form stores 00000 for both sizes.
    if (!digits(line.mid(41, 5), s.Height) || !digits(line.mid(46, 5), s.Width) ||
        !digits(line.mid(52, 2), s.Number))
        return std::nullopt;
    s.Maximized = ZtIndToBool(line.mid(40, 1));
    s.Flag = ZtIndToBool(line.mid(51, 1));
    return s;
}

std::optional<TZtFormSettings> ZtReadFormSettings(const QStringList &lines, TFormUnit unit)
{
    return ZtReadFormSettings(lines, ZtFormUnitName(unit));
}

void ZtWriteFormSettings(QStringList &lines, const QString &unitName, const TZtFormSettings &settings)
{
    const int at = firstLineOf(lines, unitName);
    // Only the first matching line is removed, and the new one goes last, so the lines change
    // order.
    if (at >= 0)
        lines.removeAt(at);
    lines << ZtFormSettingsLine(unitName, settings);
}

void ZtWriteFormSettings(QStringList &lines, TFormUnit unit, const TZtFormSettings &settings)
{
    ZtWriteFormSettings(lines, ZtFormUnitName(unit), settings);
}
