#pragma once

#include <QString>

// Which of the two kinds a coordinate group is: latitudes are North/South (codes "1"/"2"),
// longitudes East/West (codes "3"/"4"). South and West are negative.
enum TZtCoordAxis
{
    caLatitude,
    caLongitude
};

// One coordinate in degrees, minutes and seconds, with its hemisphere as a sign.
struct TZtDms
{
    int Degrees = 0;
    int Minutes = 0;
    double Seconds = 0;
    bool Negative = false; // South or West
};

// The stored hemisphere code of a sign ("1" North, "2" South, "3" East, "4" West).
QString ZtHemisphereCode(TZtCoordAxis axis, bool negative);
// The entry of a hemisphere box for a stored code: 0 North/East, 1 South/West, -1 no match.
int ZtHemisphereIndex(TZtCoordAxis axis, const QString &code);

// Degrees + (minutes * 60 + seconds) / 3600 in fixed point with four decimals: the seconds enter
// rounded to four decimals, the quotient is rounded to four decimals (halves to even), then the
// degrees are added. 45 30 30 gives 45.5083, not 45.508333.
double ZtDmsToDecimal(int degrees, int minutes, double seconds, bool negative);
inline double ZtDmsToDecimal(const TZtDms &dms)
{
    return ZtDmsToDecimal(dms.Degrees, dms.Minutes, dms.Seconds, dms.Negative);
}

// The other way: the sign gives the hemisphere; degrees and minutes are the whole parts, the
// seconds keep `secondDecimals` decimals. Seconds that round up to 60 carry into the minutes (and
// minutes into the degrees), so the result never shows 60 seconds.
TZtDms ZtDecimalToDms(double value, int secondDecimals = 2);

// The decimal box's text: 7 significant digits shown with 7 decimals ("45.5083000").
QString ZtDecimalDegreesText(double value);
// The decimal box's number: "." or "," as decimal separator, surrounding blanks ignored; text
// that is not a number counts as 0.
double ZtDecimalDegreesFromText(const QString &text);
