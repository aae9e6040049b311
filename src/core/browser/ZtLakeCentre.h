#pragma once

#include <QString>

// One bound of a lake's extent as stored: degrees, minutes, seconds and the quadrant code
// ("1" North, "2" South, "3" East, "4" West).
struct TZtCoordinateBound
{
    int Deg = 0;
    int Min = 0;
    double Sec = 0.0;
    QString Suf;

    // Only a bound with nothing entered at all is missing: a lake at 0°30' N has a bound.
    bool missing() const { return Deg == 0 && Min == 0 && Sec == 0.0 && Suf.trimmed().isEmpty(); }
    // Signed decimal degrees; South and West are negative.
    double decimal(bool roundSeconds) const;
};

struct TZtLakeCentre
{
    double Latitude = 0.0;
    double Longitude = 0.0;
    double LatitudeSpan = 0.0;
    double LongitudeSpan = 0.0;
};

// The centre of a lake's extent and its spans. When one bound of a pair is missing, the other
// stands for both, so the centre is that bound and the span 0. The display rounds the seconds to
// whole numbers; the map uses them as stored.
TZtLakeCentre ZtLakeCentre(const TZtCoordinateBound &north, const TZtCoordinateBound &south,
                           const TZtCoordinateBound &east, const TZtCoordinateBound &west, bool roundSeconds);

// A centre coordinate as shown: 7 significant digits written with 7 decimals, in the session's
// number format.
QString ZtLakeCentreText(double value);
