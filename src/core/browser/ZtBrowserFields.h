#pragma once

#include <QString>
#include <QVariant>

// Coordinate text of a bound: empty when degrees, minutes and seconds are 0 and no quadrant is
// given; otherwise D° M' S.SS" and the quadrant's description in the session language, with the
// seconds rounded to two significant digits.
QString ZtCoordinateText(const QVariant &degrees, const QVariant &minutes, const QVariant &seconds,
                         const QVariant &quadrant);
// The shore name, then " - " and the description when there is one.
QString ZtShoreNameDesc(const QString &name, const QString &description);
