#pragma once

#include <QString>
#include <QVariant>
#include <functional>

// One bound of a lake as stored: degrees, minutes, seconds and the hemisphere code.
struct TZtCoordinate
{
    double Deg = 0;
    double Min = 0;
    double Sec = 0;
    QString Suf; // "1" North, "2" South, "3" East, "4" West, or empty
};

struct TZtLakeBounds
{
    TZtCoordinate North;
    TZtCoordinate South;
    TZtCoordinate East;
    TZtCoordinate West;
};

// Centre and extent in decimal degrees.
struct TZtLakeCentre
{
    double Latitude = 0;
    double Longitude = 0;
    double LatitudeSpan = 0;
    double LongitudeSpan = 0;
};

enum TZtCentreVariant
{
    cvDisplay, // seconds rounded to whole numbers first
    cvMap      // seconds as stored
};

// The four bounds of a lake row; `field` gives a column's value by name.
TZtLakeBounds ZtLakeBoundsFromRow(const std::function<QVariant(const QString &)> &field);
// A bound counts as missing when its degrees, minutes and seconds are all 0 and it has no
// hemisphere code.
bool ZtCoordinateMissing(const TZtCoordinate &c);
// The lake-centre rule. A bound counts as missing only when its degrees, minutes and seconds are
// all 0 and it has no hemisphere code; then the pair collapses onto the other bound (span 0).
TZtLakeCentre ZtLakeCentre(const TZtLakeBounds &bounds, TZtCentreVariant variant);

// Number format with 7 significant digits shown with 7 decimals, always with a decimal point.
QString ZtFormatNumber7(double value);
// General format with up to 7 significant digits and no trailing zeros, decimal point.
QString ZtFormatGeneral7(double value);
