#pragma once

#include <QString>
#include <QVariant>

// The text of a coordinate from its degrees, minutes, seconds and quadrant code ("1" North, "2"
// South, "3" East, "4" West, named in the session language): 45° 30' 12.00" North. Seconds show
// two decimals of at most two significant digits; `wholeSeconds` rounds them to a whole number
// first. Empty when the three numbers add up to 0 and the quadrant is empty. Nulls count as 0.
QString ZtCoordinateText(const QVariant &degrees, const QVariant &minutes, const QVariant &seconds,
                         const QString &quadrant, bool wholeSeconds);
