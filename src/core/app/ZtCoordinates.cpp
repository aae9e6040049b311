/*
 * Builds the display text of a coordinate. Nulls read as 0, and seconds are optionally rounded to
 * whole first. They are then cut to two significant digits and written with two decimals in the C
 * locale. The quadrant code is named through the code tables.
 */
#include "core/app/ZtCoordinates.h"

#include "core/app/ZtConvert.h"
#include "core/localization/ZtCode.h"

#include <QLocale>
#include <cmath>

QString ZtCoordinateText(const QVariant &degrees, const QVariant &minutes, const QVariant &seconds,
                         const QString &quadrant, bool wholeSeconds)
{
    const int deg = degrees.isNull() ? 0 : degrees.toInt();
    const int min = minutes.isNull() ? 0 : minutes.toInt();
    double sec = seconds.isNull() ? 0.0 : seconds.toDouble();
    const QString code = quadrant.trimmed();
    if (deg + min + sec == 0.0 && code.isEmpty())
        return {};
    if (wholeSeconds)
        sec = RoundDecimals(sec, 0);
    // Two significant digits, then written with two decimals (12.4 gives 12.00, 5.5 gives 5.50).
    if (sec != 0.0) {
        // For example, 123.4 has magnitude 2, so decimals is -1: 12.34 rounds to 12, and times 10
        // gives 120. For 0.456 the magnitude is -1, so decimals is 2, giving 0.46.
        const int magnitude = int(std::floor(std::log10(std::fabs(sec))));
        const int decimals = 1 - magnitude;
        sec = decimals >= 0 ? RoundDecimals(sec, decimals)
                            : RoundDecimals(sec / std::pow(10.0, -decimals), 0) * std::pow(10.0, -decimals);
    }
    // The C locale keeps a dot as the decimal point whatever the interface language.
    return QStringLiteral("%1\u00B0 %2' %3\" %4")
        .arg(deg)
        .arg(min)
        .arg(QLocale::c().toString(sec, 'f', 2), ZtCodeToDesc(ZtCode_GEOCODE_ALL, code, 1, zdEmpty));
}
