/*
 * Checks and normalises the values of a survey form. A static table ties each column name to two
 * code strings and a rule; ZtCheckSurveyValue picks the check by rule and may round the caller's
 * value in place. The editor's check order is built lazily from names in that table. The date
 * helpers convert between QDate and the stored date-time field.
 */
#include "core/lakedata/ZtSurveyRules.h"

#include "core/app/ZtConvert.h"

#include <QDateTime>
#include <QString>
#include <array>
#include <cmath>

namespace {
using R = TZtSurveyRule;

// ZtSurveyField searches this table in order, so when column names match case-insensitively the
// first entry wins.
constexpr std::array<TZtSurveyField, 31> kFields = {{
    {"FormNumber", "030101", "030100", R::FormNumber}, {"SurveyDate", "030102", "030100", R::Date},
    {"Surveyor", "030103", "030100", R::None},         {"Ampie", "040301", "040300", R::Range0To5},
    {"Arbo", "040101", "040100", R::Vegetation},       {"Arbu", "040102", "040100", R::Vegetation},
    {"Cann", "040103", "040100", R::Vegetation},       {"Erbe", "040104", "040100", R::Vegetation},
    {"Nudo", "040105", "040100", R::Vegetation},       {"Igro", "040201", "040200", R::Fraction},
    {"Nigr", "040202", "040200", R::Fraction},         {"Esot", "040203", "040200", R::Fraction},
    {"Co_va", "040401", "040400", R::ThreeState},      {"Co_cb", "040402", "040400", R::ThreeState},
    {"Co_ca", "040403", "040400", R::ThreeState},      {"Inter", "040501", "040500", R::Fraction},
    {"Tipol", "040601", "040600", R::ThreeStateTipol}, {"Usete", "050101", "050100", R::Range0To3},
    {"Strad", "050201", "050200", R::Fraction},        {"Ferro", "050202", "050200", R::Fraction},
    {"Parch", "050203", "050200", R::Fraction},        {"Strut", "050301", "050300", R::Fraction},
    {"Pende", "050401", "050400", R::Range0To5},       {"Concp", "050402", "050400", R::TwoState},
    {"Conca", "050403", "050400", R::Fraction},        {"Conve", "050404", "050400", R::Fraction},
    {"Compl", "050405", "050400", R::Fraction},        {"Artif", "050406", "050400", R::Fraction},
    {"Canal", "050407", "050400", R::Fraction},        {"Eterv", "050408", "050400", R::Fraction},
    {"Val", "060101", "060100", R::Range0To5},
}};

// The order of the editor table: fractions, three-state values, integers, the evaluation last.
constexpr std::array<const char *, 30> kCheckOrder = {
    "FormNumber", "SurveyDate", "Arbo",  "Arbu",  "Cann",  "Erbe",  "Nudo",  "Igro",  "Nigr",  "Esot",
    "Inter",      "Strad",      "Ferro", "Parch", "Strut", "Conca", "Conve", "Compl", "Artif", "Canal",
    "Eterv",      "Co_va",      "Co_cb", "Co_ca", "Tipol", "Ampie", "Pende", "Usete", "Concp", "Val"};

// Every name in kCheckOrder must exist in kFields, since the lookup result is dereferenced
// directly; "Surveyor" has no entry, so the order holds 30 of the 31 fields.
std::array<TZtSurveyField, kCheckOrder.size()> makeCheckOrder()
{
    std::array<TZtSurveyField, kCheckOrder.size()> order{};
    for (std::size_t i = 0; i < kCheckOrder.size(); ++i)
        order[i] = *ZtSurveyField(QLatin1String(kCheckOrder[i]));
    return order;
}

// Rounds the caller's value to two decimals in place, then checks in order: zero passes, a
// negative fails, four or more digits before the point (10.00 and up) fail the format, above 100
// hundredths fails the range, and a step other than 5 hundredths fails the increment. 0.33 gives
// 33 and fails; 0.35 passes.
TValidMessage checkFraction(double &value)
{
    value = ZtNormaliseFraction(value);
    if (value == 0.0)
        return vmNone;
    if (value < 0.0)
        return vmNoNegative;
    if (QString::number(value, 'f', 2).size() > 4)
        return vmPercentFormat9d99;
    const int hundredths = ZtHundredths(value);
    if (hundredths > 100)
        return vmPercentMaxRange;
    if (hundredths % 5 != 0)
        return vmPercentIncrement05;
    return vmNone;
}

TValidMessage checkThreeState(double &value, TValidMessage message)
{
    // The rounded value is written back to the caller; only 0, 0.5 and 1 pass.
    value = RoundDecimals(value, 1);
    return value == 0.0 || value == 0.5 || value == 1.0 ? vmNone : message;
}

bool isWhole(double value)
{
    return std::trunc(value) == value;
}
} // namespace

std::span<const TZtSurveyField> ZtSurveyFields()
{
    return kFields;
}

std::span<const TZtSurveyField> ZtSurveyCheckOrder()
{
    // Built once on the first call and kept for the program's lifetime, so the returned span stays
    // valid.
    static const auto order = makeCheckOrder();
    return order;
}

const TZtSurveyField *ZtSurveyField(const QString &column)
{
    for (const TZtSurveyField &f : kFields)
        if (column.compare(QLatin1String(f.column), Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

double ZtNormaliseFraction(double value)
{
    return RoundDecimals(value, 2);
}

int ZtHundredths(double value)
{
    // A two-decimal value times 100 lies within rounding noise of its integer (0.29 * 100 is
    // 28.999...), so the nearest integer is taken, never the truncation.
    return int(std::llround(ZtNormaliseFraction(value) * 100.0));
}

TValidMessage ZtCheckSurveyValue(TZtSurveyRule rule, double &value)
{
    switch (rule) {
    case R::None:
    case R::Date:
        return vmNone;
    case R::FormNumber:
        // Below 1, including 0, counts as an empty form number; a number above ZtFormNumberMax and
        // a fractional one both report vmExceedsMax.
        if (value < 1.0)
            return vmRequiredField;
        return value > ZtFormNumberMax || !isWhole(value) ? vmExceedsMax : vmNone;
    case R::Fraction:
    case R::Vegetation:
        return checkFraction(value);
    case R::ThreeState:
        return checkThreeState(value, vm3State);
    case R::ThreeStateTipol:
        return checkThreeState(value, vm3StateTipol);
    case R::TwoState:
        return value == 0.0 || value == 1.0 ? vmNone : vm2State;
    case R::Range0To3:
        return value >= 0.0 && value <= 3.0 && isWhole(value) ? vmNone : vmIntRange0Thru3;
    case R::Range0To5:
        return value >= 0.0 && value <= 5.0 && isWhole(value) ? vmNone : vmIntRange0Thru5;
    }
    // Reached only for a rule value outside the named cases, which passes.
    return vmNone;
}

TValidMessage ZtCheckVegetationSum(std::span<const double> values)
{
    int sum = 0;
    // Whole hundredths keep the total exact: 0.35, 0.35 and 0.30 make 100 and pass, while three
    // times 0.35 makes 105 and fails.
    for (double v : values)
        sum += ZtHundredths(v);
    return sum > 100 ? vmSumNotToBeGreaterThan1 : vmNone;
}

QVariant ZtSurveyDateToField(const QDate &day)
{
    // An invalid day becomes a null variant that still carries the date-time type.
    if (!day.isValid())
        return QVariant(QMetaType(QMetaType::QDateTime));
    return QDateTime(day, QTime(0, 0));
}

QDate ZtSurveyDateFromField(const QVariant &value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QString) {
        // The stored form ("2024-05-01T00:00:00") read without a full parse: exports read it on
        // every row.
        const QString s = value.toString();
        // Fast path for text starting "yyyy-MM-dd": the three digit runs are summed by hand. A
        // non-digit stops the loop and its partial number is discarded, and an impossible date
        // such as month 13 also falls through to the general conversions below.
        if (s.size() >= 10 && s[4] == QLatin1Char('-') && s[7] == QLatin1Char('-')) {
            int n[3] = {0, 0, 0};
            const int from[3] = {0, 5, 8}, to[3] = {4, 7, 10};
            bool digits = true;
            for (int k = 0; k < 3 && digits; ++k)
                for (int i = from[k]; i < to[k] && digits; ++i) {
                    const char16_t c = s[i].unicode();
                    digits = c >= u'0' && c <= u'9';
                    n[k] = n[k] * 10 + (c - u'0');
                }
            if (digits && QDate::isValid(n[0], n[1], n[2]))
                return QDate(n[0], n[1], n[2]);
        }
    }
    const QDateTime dt = value.toDateTime();
    if (dt.isValid())
        return dt.date();
    // A bare date text, or a date with a blank before its time.
    return QDate::fromString(value.toString().left(10), Qt::ISODate);
}
