#pragma once

#include "core/app/ZtSession.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QVariant>

// Booleans are stored as "Y"/"N"; "Y" in any case reads as true.
QString ZtBoolToInd(bool value);
bool ZtIndToBool(const QString &text);

// Rounds to n decimals, halves away from zero, computed in extended precision:
// (integer part of x*f + integer part of (fraction of x*f) * 2) / f with f = 10^n.
double RoundDecimals(double value, int decimals);

// Display format for a date order, a date style 0..3 (4 with doISO) and a time style 0..3
// (0: no time), in the date format notation below.
QString ZtDateTimeFormat(TZtDateOrder order, int dateStyle, int timeStyle);
// Formats with the notation d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz am/pm a/p,
// "/" and ":" separators and quoted literals. Names follow the session language.
QString ZtFormatDateTime(const QString &format, const QDateTime &value);

// Numbers and dates shown to the user follow the interface language, not the machine's locale.
QLocale ZtInterfaceLocale();

// Integer right-aligned in `width` with zeros instead of spaces.
QString ZtIntToZeroStr(int value, int width);
QString ZtRepeatStr(const QString &text, int count);
// Padded on the right with repeats of `fill`, or cut, to exactly `length` characters.
QString ZtPadStr(const QString &text, const QString &fill, int length);
QString ZtQuotedStr(const QString &text);

// Field values: null or empty give "" / 0.
QString ZtFieldToStr(const QVariant &value);
int ZtFieldToInt(const QVariant &value);
double ZtFieldToFloat(const QVariant &value);
// A date editor's value for a date field: no date clears the field. And back.
QVariant ZtDateToField(const QDateTime &value);
QDateTime ZtFieldToDate(const QVariant &value);

// "45° 30' 12.00\" North": seconds to two significant digits shown with two decimals; empty when
// degrees, minutes and seconds are all 0 and there is no hemisphere code.
QString ZtDmsToStr(int degrees, int minutes, double seconds, const QString &hemisphereCode);
