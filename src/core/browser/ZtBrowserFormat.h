#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

// Number formats of the browser's lake data, in the session language's locale.
QLocale ZtBrowserLocale();

// A number with up to `maxDecimals` decimals (no trailing zeros), with thousands separators when
// asked; a null value gives an empty text.
QString ZtFormatNumber(const QVariant &value, int maxDecimals, bool thousands);

// A stored date in the session's short date format; empty when there is none.
QString ZtFormatShortDate(const QVariant &value);

// A lake-centre coordinate as shown: 7 significant digits written with 7 decimals, in the session's
// number format.
QString ZtLakeCentreText(double value);
