#pragma once

#include "core/localization/TValidMessage.h"

#include <QDate>
#include <QVariant>
#include <span>

// How a survey field is edited and checked.
enum class TZtSurveyRule
{
    None,            // no check (surveyor, notes, the SFI class)
    FormNumber,      // required, 1 to 32,767 (the column's range)
    Date,            // required
    Fraction,        // 0 to 1 in steps of 0.05
    Vegetation,      // a fraction of the vegetation group, whose sum may not exceed 1
    ThreeState,      // 0, 0.5 or 1 (continuity)
    ThreeStateTipol, // 0, 0.5 or 1 (typology of interruptions)
    TwoState,        // 0 or 1
    Range0To3,
    Range0To5
};

// One field of the survey window: its column, the dictionary indicator that labels it, the data
// group it is shown in and its rule.
struct TZtSurveyField
{
    const char *column;
    const char *indicator;
    const char *group;
    TZtSurveyRule rule;
};

// The fields in the window's order, group by group from the top (notes and photographs follow).
std::span<const TZtSurveyField> ZtSurveyFields();
// The same fields in the order a save checks them: form number, date, the fractions, the
// three-state values, the integer values, the expert evaluation last.
std::span<const TZtSurveyField> ZtSurveyCheckOrder();
// The field of a column, or null.
const TZtSurveyField *ZtSurveyField(const QString &column);

constexpr int ZtFormNumberMax = 32767;

// The fraction as its "0.00" text shows it: rounded to two decimals, halves away from zero.
double ZtNormaliseFraction(double value);
// Hundredths of a fraction as an integer (the value is rounded to two decimals first).
int ZtHundredths(double value);

// The rule for one value. Fractions and three-state values are normalised in place first (two
// decimals and one decimal), as the editor then shows them. vmNone when the value passes.
TValidMessage ZtCheckSurveyValue(TZtSurveyRule rule, double &value);
// The vegetation group (Arbo, Arbu, Cann, Erbe, Nudo): their sum may not exceed 1.00. Summed in
// hundredths, so that 0 + 0.05 + 0.55 + 0.30 + 0.10 is exactly 1.00.
TValidMessage ZtCheckVegetationSum(std::span<const double> values);

// Survey dates are stored in one form, the day at midnight, whatever time an editor or an
// import carried; no date is NULL.
QVariant ZtSurveyDateToField(const QDate &day);
QDate ZtSurveyDateFromField(const QVariant &value);
