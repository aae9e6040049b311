/*
 * Builds display text for browser fields: a degrees-minutes-seconds coordinate with its quadrant
 * description, and a shore name joined to its description.
 */
#include "core/browser/ZtBrowserFields.h"

#include "core/localization/ZtCode.h"

QString ZtCoordinateText(const QVariant &degrees, const QVariant &minutes, const QVariant &seconds,
                         const QVariant &quadrant)
{
    const int d = degrees.toInt();
    const int m = minutes.toInt();
    const double s = seconds.toDouble();
    const QString q = quadrant.toString().trimmed();
    // All-zero parts with no quadrant give empty text; a quadrant alone still yields a zero
    // coordinate.
    if (d + m + s == 0 && q.isEmpty())
        return {};
    // Seconds keep two significant digits before printing with two decimals, so 12.345 prints as
    // 12.00.
    const double rounded = QString::number(s, 'g', 2).toDouble();
    return QString::number(d) + QChar(0x00B0) + QLatin1Char(' ') + QString::number(m) + QStringLiteral("' ") +
           QString::number(rounded, 'f', 2) + QStringLiteral("\" ") +
           (q.isEmpty() ? QString() : ZtCodeToDesc(ZtCode_GEOCODE_ALL, q, 1, zdEmpty));
}

QString ZtShoreNameDesc(const QString &name, const QString &description)
{
    return description.isEmpty() ? name : name + QStringLiteral(" - ") + description;
}
