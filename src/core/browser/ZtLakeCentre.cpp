/*
 * Turns the four degree-minute-second bounds of a lake row into a centre and spans in decimal
 * degrees, and formats such values for map links. ZtLakeCentre converts each bound, collapses a
 * pair that has a missing bound, then averages and takes spans. Both formatters first cut a value
 * to 7 significant digits and then print it with '.' as the decimal point, whatever the locale.
 */
#include "core/browser/ZtLakeCentre.h"

#include <QtMath>
#include <cmath>

namespace {
// Reads prefix + "Deg", "Min", "Sec" and "Suf", for example "LatitudeNorthDeg". The hemisphere
// code is trimmed so that a padded stored code still compares equal.
TZtCoordinate coordinate(const std::function<QVariant(const QString &)> &field, const QString &prefix)
{
    TZtCoordinate c;
    c.Deg = field(prefix + QLatin1String("Deg")).toDouble();
    c.Min = field(prefix + QLatin1String("Min")).toDouble();
    c.Sec = field(prefix + QLatin1String("Sec")).toDouble();
    c.Suf = field(prefix + QLatin1String("Suf")).toString().trimmed();
    return c;
}

double decimalDegrees(const TZtCoordinate &c, TZtCentreVariant variant, const char *negativeCode)
{
    // Half away from zero, as the displayed seconds are rounded everywhere else.
    const double sec = variant == cvDisplay ? std::round(c.Sec) : c.Sec;
    // Minutes become seconds before the division: 45° 30' 30" gives 45 + (1800 + 30) / 3600 =
    // 45.508333.
    const double value = c.Deg + (c.Min * 60 + sec) / 3600;
    // Only the negative hemisphere's code negates the value: ZtLakeCentre passes "2" for latitude
    // and "4" for longitude. Any other code, including an empty one, keeps the value positive.
    return c.Suf == QLatin1String(negativeCode) ? -value : value;
}

// A pair with one missing bound collapses onto the other one.
void collapse(double &a, double &b, bool aMissing, bool bMissing)
{
    // A missing bound converts to 0, so a + b is the bound that is present. With north missing and
    // south at 45.5, both become 45.5 and the span is 0. With both missing, both stay 0.
    if (aMissing || bMissing)
        a = b = a + b;
}

// 7 significant digits, as a value.
double significant7(double value)
{
    // Goes through text in the 'g' format, so 45.508333333 becomes 45.50833.
    return QString::number(value, 'g', 7).toDouble();
}

// Digits before the decimal point; 0 or less for values below 1.
int magnitude(double value)
{
    // For example, 123.4 gives floor(2.09) + 1 = 3, and 0.05 gives floor(-1.30) + 1 = -1. The
    // caller below returns before reaching this with 0.
    return int(std::floor(std::log10(std::fabs(value)))) + 1;
}
} // namespace

TZtLakeBounds ZtLakeBoundsFromRow(const std::function<QVariant(const QString &)> &field)
{
    TZtLakeBounds b;
    b.North = coordinate(field, QStringLiteral("LatitudeNorth"));
    b.South = coordinate(field, QStringLiteral("LatitudeSouth"));
    b.East = coordinate(field, QStringLiteral("LongitudeEast"));
    b.West = coordinate(field, QStringLiteral("LongitudeWest"));
    return b;
}

bool ZtCoordinateMissing(const TZtCoordinate &c)
{
    return c.Deg == 0 && c.Min == 0 && c.Sec == 0 && c.Suf.isEmpty();
}

TZtLakeCentre ZtLakeCentre(const TZtLakeBounds &bounds, TZtCentreVariant variant)
{
    double north = decimalDegrees(bounds.North, variant, "2");
    double south = decimalDegrees(bounds.South, variant, "2");
    double east = decimalDegrees(bounds.East, variant, "4");
    double west = decimalDegrees(bounds.West, variant, "4");
    collapse(north, south, ZtCoordinateMissing(bounds.North), ZtCoordinateMissing(bounds.South));
    collapse(east, west, ZtCoordinateMissing(bounds.East), ZtCoordinateMissing(bounds.West));
    TZtLakeCentre c;
    c.Latitude = (north + south) / 2;
    c.Longitude = (west + east) / 2;
    c.LatitudeSpan = std::fabs(north - south);
    c.LongitudeSpan = std::fabs(east - west);
    return c;
}

QString ZtFormatNumber7(double value)
{
    const double v = significant7(value);
    QString text = QString::number(v, 'f', 7);
    // Only a negative zero loses its sign here, so -0.0 shows as "0.0000000".
    if (text.startsWith(QLatin1Char('-')) && v == 0)
        text.remove(0, 1);
    return text;
}

QString ZtFormatGeneral7(double value)
{
    const double v = significant7(value);
    if (v == 0)
        return QStringLiteral("0");
    // Values below 0.00001, or with more than 7 digits before the point, are written in scientific
    // form.
    if (std::fabs(v) < 0.00001 || magnitude(v) > 7) {
        // Scientific: mantissa without trailing zeros, "E" and the exponent without padding.
        QString text = QString::number(v, 'E', 6);
        const qsizetype e = text.indexOf(QLatin1Char('E'));
        QString mantissa = text.left(e);
        // 0.0000015 is "1.500000E-06" at this point; the mantissa is trimmed to "1.5" and the
        // result is "1.5E-6".
        const int exponent = text.mid(e + 1).toInt();
        while (mantissa.contains(QLatin1Char('.')) && mantissa.endsWith(QLatin1Char('0')))
            mantissa.chop(1);
        if (mantissa.endsWith(QLatin1Char('.')))
            mantissa.chop(1);
        return mantissa + QLatin1Char('E') + (exponent < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
               QString::number(std::abs(exponent));
    }
    // The decimals fill up to 7 significant digits: 12.34567 has magnitude 2 and gets 5 decimals.
    // 100 gets 4 decimals, "100.0000", which is trimmed below to "100".
    QString text = QString::number(v, 'f', qMax(0, 7 - magnitude(v)));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}
