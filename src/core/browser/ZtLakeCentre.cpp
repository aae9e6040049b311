#include "core/browser/ZtLakeCentre.h"

#include "core/browser/ZtBrowserFormat.h"

#include <cmath>

double TZtCoordinateBound::decimal(bool roundSeconds) const
{
    const double seconds = roundSeconds ? std::round(Sec) : Sec;
    double value = Deg + (Min * 60.0 + seconds) / 3600.0;
    const QString q = Suf.trimmed();
    if (q == QLatin1String("2") || q == QLatin1String("4"))
        value = -value;
    return value;
}

namespace {

// The two bounds of one axis, after standing one for the other when missing.
std::pair<double, double> pairOf(const TZtCoordinateBound &a, const TZtCoordinateBound &b, bool roundSeconds)
{
    double x = a.decimal(roundSeconds);
    double y = b.decimal(roundSeconds);
    if (a.missing() || b.missing()) {
        x = x + y;
        y = x;
    }
    return {x, y};
}

} // namespace

TZtLakeCentre ZtLakeCentre(const TZtCoordinateBound &north, const TZtCoordinateBound &south,
                           const TZtCoordinateBound &east, const TZtCoordinateBound &west, bool roundSeconds)
{
    const auto [n, s] = pairOf(north, south, roundSeconds);
    const auto [e, w] = pairOf(east, west, roundSeconds);
    TZtLakeCentre c;
    c.Latitude = (n + s) / 2.0;
    c.Longitude = (w + e) / 2.0;
    c.LatitudeSpan = std::fabs(n - s);
    c.LongitudeSpan = std::fabs(e - w);
    return c;
}

QString ZtLakeCentreText(double value)
{
    // Seven significant digits first, then written out with seven decimals.
    const double significant = QString::number(value, 'g', 7).toDouble();
    return ZtBrowserLocale().toString(significant, 'f', 7);
}
