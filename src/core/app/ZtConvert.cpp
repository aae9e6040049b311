/*
 * Converts between stored values and what the user sees: Y/N flags, rounding, padding, and field
 * readers that turn null or unreadable values into empty text or zero. ZtDateTimeFormat builds a
 * date-time pattern in which n means minutes and m means month unless it follows an hour.
 * ZtFormatDateTime walks such a pattern token by token, taking day and month names from a locale
 * chosen by the current user's language. ZtDmsToStr writes a coordinate with its hemisphere named
 * through the code tables.
 */
#include "core/app/ZtConvert.h"

#include "core/localization/ZtCode.h"

#include <QLocale>
#include <cmath>

QString ZtBoolToInd(bool value)
{
    return value ? QStringLiteral("Y") : QStringLiteral("N");
}

bool ZtIndToBool(const QString &text)
{
    return text.compare(QLatin1String("Y"), Qt::CaseInsensitive) == 0;
}

double RoundDecimals(double value, int decimals)
{
    // Worked example with 1 decimal: 1.25 scales to 12.5, whole is 12, and trunc(0.5 * 2) is 1,
    // giving 1.3. For -1.25 the half term is -1, giving -1.3. A fraction below one half, such as
    // 0.4, doubles to 0.8 and truncates to 0.
    const long double f = std::pow(10.0L, decimals);
    const long double scaled = static_cast<long double>(value) * f;
    const long double whole = std::trunc(scaled);
    const long double half = std::trunc((scaled - whole) * 2.0L);
    return static_cast<double>((whole + half) / f);
}

QString ZtDateTimeFormat(TZtDateOrder order, int dateStyle, int timeStyle)
{
    // Rows are date styles 0 to 3 and columns are indexed by int(order), so the non-ISO orders
    // must map to 0..2. doISO never indexes this table.
    static const char *const kDate[4][3] = {
        {"mm/dd/yyyy", "dd/mm/yyyy", "yyyy/mm/dd"},
        {"mm/dd/yy", "dd/mm/yy", "yy/mm/dd"},
        {"ddd, mmm d, yy", "ddd, d mmm, yy", "yy, mmm d, ddd"},
        {"dddd, mmmm d, yyyy", "dddd, d mmmm, yyyy", "yyyy, mmmm d, dddd"},
    };
    static const char *const kTimeIso[3] = {"hh:nn", "hh:nn:ss", "hh:nn:ss.zzz"};
    static const char *const kTime[3] = {"hh:nna/p", "hh:nn:ss am/pm", "hh:nn:ss.zzza/p"};

    // This default is used for a style outside 0..3, and for doISO with any style other than 4.
    QString date = QStringLiteral("mm/dd/yyyy");
    if (order == doISO && dateStyle == 4)
        date = QStringLiteral("yyyy-mm-dd");
    else if (order != doISO && dateStyle >= 0 && dateStyle <= 3)
        date = QString::fromLatin1(kDate[dateStyle][int(order)]);
    // Time style 0, or any value outside 1..3, gives the date alone.
    if (timeStyle < 1 || timeStyle > 3)
        return date;
    // For example, doISO with date style 4 and time style 2 gives "yyyy-mm-dd hh:nn:ss".
    const char *time = order == doISO ? kTimeIso[timeStyle - 1] : kTime[timeStyle - 1];
    return date + QLatin1Char(' ') + QString::fromLatin1(time);
}

namespace {

// A number as 1 digit-run ("d") or zero-padded to `width` ("dd").
QString number(int value, int count, int width = 2)
{
    return count == 1 ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

int runLength(const QString &f, int i, QChar c)
{
    int n = 0;
    // Characters are lowercased before comparing, so "DdD" counts as a run of 3 when c is 'd'.
    while (i + n < f.size() && f[i + n].toLower() == c)
        ++n;
    return n;
}

} // namespace

QLocale ZtInterfaceLocale()
{
    // Language "1" selects US English; any other value selects Italian.
    return ZtCurrentUser().Language == QLatin1String("1") ? QLocale(QLocale::English, QLocale::UnitedStates)
                                                          : QLocale(QLocale::Italian, QLocale::Italy);
}

QString ZtFormatDateTime(const QString &format, const QDateTime &value)
{
    const QLocale locale = ZtInterfaceLocale();
    const QDate d = value.date();
    const QTime t = value.time();
    // This is decided once for the whole pattern, so an am/pm anywhere, even after the hour, makes
    // every hour a 12-hour value.
    const bool twelveHour = format.contains(QLatin1String("am/pm"), Qt::CaseInsensitive) ||
                            format.contains(QLatin1String("a/p"), Qt::CaseInsensitive);
    QString out;
    bool afterHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        // Text between matching quotes is copied unchanged, and an unclosed quote copies the rest
        // of the pattern.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const int end = format.indexOf(c, i + 1);
            const int stop = end < 0 ? format.size() : end;
            out += format.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        // am/pm and a/p are tested before single letters so their m is not taken as a month. An
        // upper-case first letter gives upper-case output, so "AM/PM" gives "PM".
        if (format.mid(i, 5).compare(QLatin1String("am/pm"), Qt::CaseInsensitive) == 0) {
            const QString s = t.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
            out += c.isUpper() ? s.toUpper() : s;
            i += 5;
            continue;
        }
        if (format.mid(i, 3).compare(QLatin1String("a/p"), Qt::CaseInsensitive) == 0) {
            const QString s = t.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
            out += c.isUpper() ? s.toUpper() : s;
            i += 3;
            continue;
        }
        // A token is a run of one letter in any case, and the length of the run picks the form.
        const int n = runLength(format, i, lc);
        if (lc == QLatin1Char('d')) {
            // d and dd give the day number, ddd the short weekday name, and four or more the long
            // name.
            if (n <= 2)
                out += number(d.day(), n);
            else if (n == 3)
                out += locale.dayName(d.dayOfWeek(), QLocale::ShortFormat);
            else
                out += locale.dayName(d.dayOfWeek(), QLocale::LongFormat);
            // Only a d token or a minute m clears afterHour. Separators, literals and other tokens
            // between an hour and an m leave it set, so the m is still read as minutes.
            afterHour = false;
        } else if (lc == QLatin1Char('m') && afterHour && n <= 2) {
            out += number(t.minute(), n);
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (n <= 2)
                out += number(d.month(), n);
            else if (n == 3)
                out += locale.monthName(d.month(), QLocale::ShortFormat);
            else
                out += locale.monthName(d.month(), QLocale::LongFormat);
        } else if (lc == QLatin1Char('y')) {
            // y and yy give two digits, and three or more give four, so a year ending in 07 gives
            // "07".
            out += n <= 2 ? number(d.year() % 100, 2) : number(d.year(), 4, 4);
        } else if (lc == QLatin1Char('h')) {
            int h = t.hour();
            if (twelveHour) {
                // On a 12-hour clock, 0 becomes 12 and 13 becomes 1.
                h %= 12;
                if (h == 0)
                    h = 12;
            }
            // At most two letters are consumed, and the rest of a longer run is read on the next
            // pass. So "hhh" at 9 o'clock gives "099".
            out += number(h, qMin(n, 2));
            afterHour = true;
            i += qMin(n, 2);
            continue;
        } else if (lc == QLatin1Char('n')) {
            out += number(t.minute(), n);
        } else if (lc == QLatin1Char('s')) {
            out += number(t.second(), n);
        } else if (lc == QLatin1Char('z')) {
            // z and zz give the milliseconds unpadded; three or more letters pad them to three
            // digits, so 5 ms gives "005".
            out += n < 3 ? QString::number(t.msec()) : number(t.msec(), n, 3);
        } else {
            // Separators and any other character stand for themselves.
            out += c;
            i += 1;
            continue;
        }
        i += n;
    }
    return out;
}

QString ZtIntToZeroStr(int value, int width)
{
    // The number is padded with spaces, which are then turned into zeros. For example, 7 at width
    // 3 gives "007"; a value wider than width is not cut.
    return QStringLiteral("%1")
        .arg(value, width, 10, QLatin1Char(' '))
        .replace(QLatin1Char(' '), QLatin1Char('0'));
}

QString ZtRepeatStr(const QString &text, int count)
{
    return count > 0 ? text.repeated(count) : QString();
}

QString ZtPadStr(const QString &text, const QString &fill, int length)
{
    if (length <= 0)
        return QString();
    QString out = text;
    // An empty fill leaves a short text as it is. Longer fills are cut by left(), so "ab" with
    // fill "xy" to length 5 gives "abxyx".
    while (out.size() < length && !fill.isEmpty())
        out += fill;
    return out.left(length);
}

QString ZtQuotedStr(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString ZtFieldToStr(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

int ZtFieldToInt(const QVariant &value)
{
    if (value.isNull())
        return 0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    // int(d) truncates toward zero, so "2.9" gives 2, and text that is not a number gives 0.
    return ok ? int(d) : 0;
}

double ZtFieldToFloat(const QVariant &value)
{
    if (value.isNull())
        return 0.0;
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? d : 0.0;
}

QVariant ZtDateToField(const QDateTime &value)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QDateTime ZtFieldToDate(const QVariant &value)
{
    if (value.isNull())
        return QDateTime();
    QDateTime dt = value.toDateTime();
    return dt;
}

QString ZtDmsToStr(int degrees, int minutes, double seconds, const QString &hemisphereCode)
{
    if (degrees == 0 && minutes == 0 && seconds == 0.0 && hemisphereCode.isEmpty())
        return QString();
    // Two significant digits, then shown with two decimals.
    const QString sig = QString::number(seconds, 'g', 2);
    // For example, 12.4 becomes "12" and then "12.00", while 123.4 becomes "1.2e+02", which reads
    // back as 120 and shows as "120.00".
    const QString sec = QString::number(sig.toDouble(), 'f', 2);
    // The hemisphere name comes from the geographic code table, in the same way as
    // ZtCoordinateText.
    return QString::number(degrees) + QStringLiteral("° ") + QString::number(minutes) + QStringLiteral("' ") +
           sec + QStringLiteral("\" ") + ZtCodeToDesc(ZtCode_GEOCODE_ALL, hemisphereCode, 1, zdEmpty);
}
