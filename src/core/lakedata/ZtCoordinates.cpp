/*
 * Converts coordinates between degrees-minutes-seconds and decimal degrees, maps hemisphere signs
 * to stored codes and back, and formats and parses the decimal text. The degrees-to-decimal path
 * works in integer ten-thousandths of a degree, with the two half-even helpers doing every
 * rounding step.
 */
#include "core/lakedata/ZtCoordinates.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr std::int64_t kUnits = 10000; // four decimals

// Nearest integer, halves to even.
std::int64_t roundHalfEven(double x)
{
    const double r = std::nearbyint(x); // the default rounding mode rounds halves to even
    return std::int64_t(r);
}

// Integer division rounded to the nearest whole number, halves to even, done on magnitudes with
// the sign put back last; the denominator must be nonzero. 9000/3600 is 2.5 and stays 2, while
// 12600/3600 is 3.5 and becomes 4.
std::int64_t divideHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    const bool negative = (numerator < 0) != (denominator < 0);
    std::int64_t n = numerator < 0 ? -numerator : numerator;
    const std::int64_t d = denominator < 0 ? -denominator : denominator;
    std::int64_t q = n / d;
    const std::int64_t twice = 2 * (n % d);
    if (twice > d || (twice == d && (q % 2) != 0))
        ++q;
    return negative ? -q : q;
}
} // namespace

QString ZtHemisphereCode(TZtCoordAxis axis, bool negative)
{
    if (axis == caLatitude)
        return negative ? QStringLiteral("2") : QStringLiteral("1");
    return negative ? QStringLiteral("4") : QStringLiteral("3");
}

int ZtHemisphereIndex(TZtCoordAxis axis, const QString &code)
{
    const QString c = code.trimmed();
    if (c == ZtHemisphereCode(axis, false))
        return 0;
    if (c == ZtHemisphereCode(axis, true))
        return 1;
    return -1;
}

double ZtDmsToDecimal(int degrees, int minutes, double seconds, bool negative)
{
    const std::int64_t secondUnits = roundHalfEven(seconds * double(kUnits));
    const std::int64_t total = std::int64_t(minutes) * 60 * kUnits + secondUnits;
    // For 45 30 30: 300000 second units plus 18000000 minute units make 18300000, and that divided
    // by 3600 is 5083.33, so 5083, which gives 45.5083.
    const std::int64_t fraction = divideHalfEven(total, 3600);
    const std::int64_t units = std::int64_t(degrees) * kUnits + fraction;
    const double value = double(units) / double(kUnits);
    if (value == 0)
        return 0; // never a negative zero
    return negative ? -value : value;
}

TZtDms ZtDecimalToDms(double value, int secondDecimals)
{
    TZtDms dms;
    dms.Negative = value < 0;
    const double a = std::fabs(value);
    dms.Degrees = int(std::floor(a));
    const double minutes = (a - dms.Degrees) * 60;
    dms.Minutes = int(std::floor(minutes));
    const double scale = std::pow(10.0, secondDecimals);
    dms.Seconds = std::round((minutes - dms.Minutes) * 60 * scale) / scale;
    // For 10.9999999: the minutes are 59.999994 and the seconds 59.99964, which round to 60.00 and
    // carry, giving 0 seconds and 60 minutes, then 0 minutes and 11 degrees.
    if (dms.Seconds >= 60) {
        dms.Seconds = 0;
        ++dms.Minutes;
    }
    if (dms.Minutes >= 60) {
        dms.Minutes = 0;
        ++dms.Degrees;
    }
    return dms;
}

QString ZtDecimalDegreesText(double value)
{
    // Seven significant digits first, then written with seven decimals.
    double v = QString::number(value, 'g', 7).toDouble();
    if (v == 0)
        v = 0; // "0.0000000", also for a negative zero
    return QString::number(v, 'f', 7);
}

double ZtDecimalDegreesFromText(const QString &text)
{
    QString t = text.trimmed();
    // Only the separator is swapped, so text holding both marks, such as "1,234.5", becomes
    // "1.234.5", fails to parse and yields 0.
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0.0;
}
