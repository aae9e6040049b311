/*
 * Formats browser values with the interface locale: numbers rounded to a decimal cap with trailing
 * zeros trimmed, short dates in the system date order, and lake-centre values with seven decimals.
 */
#include "core/browser/ZtBrowserFormat.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"

#include <cmath>
#include <limits>

QLocale ZtBrowserLocale()
{
    QLocale locale = ZtInterfaceLocale();
    // Resets the number options so group separators are on unless a caller turns them off.
    locale.setNumberOptions(QLocale::DefaultNumberOptions);
    return locale;
}

QString ZtFormatNumber(const QVariant &value, int maxDecimals, bool thousands)
{
    // Null values and blank strings give empty text, and text that is not a number is returned
    // unchanged.
    if (value.isNull() || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty()))
        return QString();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok)
        return value.toString();
    QLocale locale = ZtBrowserLocale();
    if (!thousands)
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Halves round away from zero as the value reads in decimals (12.35 gives 12.4), not as its
    // binary neighbour below.
    const double f = std::pow(10.0, maxDecimals);
    const double rounded = std::round(number * f * (1.0 + 4 * std::numeric_limits<double>::epsilon())) / f;
    QString text = locale.toString(rounded, 'f', maxDecimals);
    if (maxDecimals > 0) {
        // Trailing zeros and then a bare decimal point are removed, so 12.40 shows as 12.4 and
        // 3.00 as 3.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(locale.decimalPoint()))
            text.chop(locale.decimalPoint().size());
    }
    return text;
}

QString ZtFormatShortDate(const QVariant &value)
{
    const QDateTime date = ZtFieldToDate(value);
    if (!date.isValid())
        return QString();
    return ZtFormatDateTime(ZtDateTimeFormat(ZtSystem().DateOrder, 0, 0), date);
}

QString ZtLakeCentreText(double value)
{
    // Seven significant digits first, then written out with seven decimals.
    const double significant = QString::number(value, 'g', 7).toDouble();
    return ZtBrowserLocale().toString(significant, 'f', 7);
}
