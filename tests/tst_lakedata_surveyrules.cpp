// The survey checks without a window: every rule as one table of cases, the vegetation sum over
// every combination that adds up to 1.00, and the one stored form of survey dates.
#include "core/lakedata/ZtSurveyRules.h"

#include <QDateTime>
#include <QTest>
#include <array>

// Checks the survey rule functions without a window. A data-driven table gives each rule an input,
// the message it must return and the value it must leave behind, because ZtCheckSurveyValue
// rewrites its argument in place. The vegetation-sum check is run over every five-way split of
// 0.05 steps that totals 1.00 or 1.05. Survey dates are written to a field and read back from many
// stored forms. The field tables are checked for uniqueness, grouping and check order. The tests
// share no state and can run in any order.
Q_DECLARE_METATYPE(TZtSurveyRule)
Q_DECLARE_METATYPE(TValidMessage)

class TstSurveyRules : public QObject
{
    Q_OBJECT

private slots:
    // Rows are grouped by rule. Within a rule, a row whose input would break several checks shows
    // which check wins. For example, -12 is negative and also too wide, yet it gets vmNoNegative.
    void rules_data()
    {
        QTest::addColumn<TZtSurveyRule>("rule");
        QTest::addColumn<double>("value");
        QTest::addColumn<TValidMessage>("message");
        QTest::addColumn<double>("shown"); // the value after normalisation

        using R = TZtSurveyRule;
        // Fractions: normalise to two decimals, 0 passes, then negative, width, range, steps.
        QTest::newRow("fraction 0") << R::Fraction << 0.0 << vmNone << 0.0;
        // 0.004 rounds to 0.00 at two decimals. It passes as zero, and the value is rewritten to
        // 0.
        QTest::newRow("fraction 0.004 is 0") << R::Fraction << 0.004 << vmNone << 0.0;
        QTest::newRow("fraction 0.35") << R::Fraction << 0.35 << vmNone << 0.35;
        QTest::newRow("fraction 1.00") << R::Fraction << 1.0 << vmNone << 1.0;
        // 0.33 is not a multiple of 0.05, so it fails the step check with its value unchanged.
        QTest::newRow("fraction 0.33") << R::Fraction << 0.33 << vmPercentIncrement05 << 0.33;
        QTest::newRow("fraction 0.333 to 0.33") << R::Fraction << 0.333 << vmPercentIncrement05 << 0.33;
        QTest::newRow("fraction 0.348 to 0.35") << R::Fraction << 0.348 << vmNone << 0.35;
        // 0.125 is exact in binary, so it rounds half up to 0.13. It then fails the step check
        // because 13 is not a multiple of 5.
        QTest::newRow("fraction 0.125 halves up") << R::Fraction << 0.125 << vmPercentIncrement05 << 0.13;
        // As a double, 0.29 * 100 is about 28.999999999999996. If normalisation truncated instead
        // of rounding, the shown value would become 0.28 rather than staying 0.29.
        QTest::newRow("fraction 0.29 (x100 below 29)") << R::Fraction << 0.29 << vmPercentIncrement05 << 0.29;
        QTest::newRow("fraction -0.05") << R::Fraction << -0.05 << vmNoNegative << -0.05;
        // -12 also exceeds the range and the 9.99 width, but the negative check comes first.
        QTest::newRow("fraction -12 negative first") << R::Fraction << -12.0 << vmNoNegative << -12.0;
        // Values from 1.01 to 9.99 fit the 9.99 width but exceed 1.00, so they get the range
        // message.
        QTest::newRow("fraction 1.05") << R::Fraction << 1.05 << vmPercentMaxRange << 1.05;
        QTest::newRow("fraction 1.01") << R::Fraction << 1.01 << vmPercentMaxRange << 1.01;
        QTest::newRow("fraction 9.99") << R::Fraction << 9.99 << vmPercentMaxRange << 9.99;
        // 9.996 rounds to 10.00, which no longer fits the 9.99 width. The width message is
        // returned even though the input was below 10, and the value is rewritten to 10.
        QTest::newRow("fraction 9.996 to 10.00") << R::Fraction << 9.996 << vmPercentFormat9d99 << 10.0;
        QTest::newRow("fraction 12") << R::Fraction << 12.0 << vmPercentFormat9d99 << 12.0;
        // Vegetation uses the same 0.05 step rule as fractions.
        QTest::newRow("vegetation 0.33") << R::Vegetation << 0.33 << vmPercentIncrement05 << 0.33;
        QTest::newRow("vegetation 0.95") << R::Vegetation << 0.95 << vmNone << 0.95;
        // Three-state: one decimal first, then exactly 0, 0.5 or 1.
        QTest::newRow("3-state 0") << R::ThreeState << 0.0 << vmNone << 0.0;
        QTest::newRow("3-state 0.5") << R::ThreeState << 0.5 << vmNone << 0.5;
        QTest::newRow("3-state 1") << R::ThreeState << 1.0 << vmNone << 1.0;
        // 0.45 is first rounded to one decimal, giving 0.5, which is then one of the three allowed
        // values.
        QTest::newRow("3-state 0.45 to 0.5") << R::ThreeState << 0.45 << vmNone << 0.5;
        // 0.7 survives the one-decimal rounding unchanged but is none of 0, 0.5 or 1.
        QTest::newRow("3-state 0.7") << R::ThreeState << 0.7 << vm3State << 0.7;
        QTest::newRow("3-state -0.5") << R::ThreeState << -0.5 << vm3State << -0.5;
        // The Tipol variant rejects the same value with a message of its own.
        QTest::newRow("tipol 0.7") << R::ThreeStateTipol << 0.7 << vm3StateTipol << 0.7;
        QTest::newRow("tipol 1") << R::ThreeStateTipol << 1.0 << vmNone << 1.0;
        // Two-state and integer ranges.
        QTest::newRow("2-state 0") << R::TwoState << 0.0 << vmNone << 0.0;
        QTest::newRow("2-state 1") << R::TwoState << 1.0 << vmNone << 1.0;
        QTest::newRow("2-state 2") << R::TwoState << 2.0 << vm2State << 2.0;
        QTest::newRow("0..3 3") << R::Range0To3 << 3.0 << vmNone << 3.0;
        QTest::newRow("0..3 4") << R::Range0To3 << 4.0 << vmIntRange0Thru3 << 4.0;
        QTest::newRow("0..3 -1") << R::Range0To3 << -1.0 << vmIntRange0Thru3 << -1.0;
        QTest::newRow("0..5 0") << R::Range0To5 << 0.0 << vmNone << 0.0;
        QTest::newRow("0..5 5") << R::Range0To5 << 5.0 << vmNone << 5.0;
        QTest::newRow("0..5 6") << R::Range0To5 << 6.0 << vmIntRange0Thru5 << 6.0;
        // 2.5 lies inside 0..5 but is not an integer, and it gets the same range message.
        QTest::newRow("0..5 2.5") << R::Range0To5 << 2.5 << vmIntRange0Thru5 << 2.5;
        // Form number: required, and within what the column holds.
        QTest::newRow("form 0") << R::FormNumber << 0.0 << vmRequiredField << 0.0;
        QTest::newRow("form -3") << R::FormNumber << -3.0 << vmRequiredField << -3.0;
        QTest::newRow("form 1") << R::FormNumber << 1.0 << vmNone << 1.0;
        QTest::newRow("form 32767") << R::FormNumber << 32767.0 << vmNone << 32767.0;
        // 32768 is the first value above 32767, the last accepted one.
        QTest::newRow("form 32768") << R::FormNumber << 32768.0 << vmExceedsMax << 32768.0;
        QTest::newRow("form 40000") << R::FormNumber << 40000.0 << vmExceedsMax << 40000.0;
        QTest::newRow("form 9999999") << R::FormNumber << 9999999.0 << vmExceedsMax << 9999999.0;
        // R::None performs no check and no normalisation, so even a negative value with one
        // decimal comes back untouched.
        QTest::newRow("unchecked") << R::None << -7.3 << vmNone << -7.3;
    }

    // The value is passed by reference, so the second comparison checks the normalised value as
    // well as the returned message.
    void rules()
    {
        QFETCH(TZtSurveyRule, rule);
        QFETCH(double, value);
        QFETCH(TValidMessage, message);
        QFETCH(double, shown);
        QCOMPARE(ZtCheckSurveyValue(rule, value), message);
        QCOMPARE(value, shown);
    }

    // Every way five multiples of 0.05 add up to exactly 1.00 passes, though 250 of them exceed 1
    // when added as doubles; every way to 1.05 fails.
    void vegetationSumInHundredths()
    {
        // Each step is parsed from its two-decimal text, so it is the double nearest the decimal
        // hundredth. It is not the raw product k * 0.05, which can differ from that double in the
        // last bit.
        std::array<double, 21> steps{};
        for (int k = 0; k <= 20; ++k)
            steps[std::size_t(k)] = QString::number(k * 0.05, 'f', 2).toDouble();
        int exact = 0, doubleSumAbove1 = 0, over = 0;
        std::array<int, 5> k{};
        // The five nested loops visit all 21^5 = 4,084,101 index tuples. Only totals of 20 (a sum
        // of 1.00) and 21 (a sum of 1.05) are checked.
        for (k[0] = 0; k[0] <= 20; ++k[0])
            for (k[1] = 0; k[1] <= 20; ++k[1])
                for (k[2] = 0; k[2] <= 20; ++k[2])
                    for (k[3] = 0; k[3] <= 20; ++k[3])
                        for (k[4] = 0; k[4] <= 20; ++k[4]) {
                            const int total = k[0] + k[1] + k[2] + k[3] + k[4];
                            if (total != 20 && total != 21)
                                continue;
                            std::array<double, 5> v{};
                            double asDoubles = 0;
                            for (std::size_t i = 0; i < 5; ++i) {
                                v[i] = steps[std::size_t(k[i])];
                                asDoubles += v[i];
                            }
                            if (total == 20) {
                                ++exact;
                                // The bool adds 1 whenever the double sum exceeds 1.0. Because all
                                // of these rows must still pass, the function cannot be comparing
                                // the raw double sum with 1.0.
                                doubleSumAbove1 += asDoubles > 1.0;
                                QCOMPARE(ZtCheckVegetationSum(v), vmNone);
                            } else {
                                ++over;
                                QCOMPARE(ZtCheckVegetationSum(v), vmSumNotToBeGreaterThan1);
                            }
                        }
        // 10626 is C(24,4), the number of ways five counts can add to 20. No count can exceed 20
        // here, so the loop bound never cuts a case.
        QCOMPARE(exact, 10626);
        QCOMPARE(doubleSumAbove1, 250);
        // This only confirms that the 1.05 branch ran at all.
        QVERIFY(over > 0);

        // The next line shows that this split's double sum exceeds 1.0, yet the check accepts it.
        const std::array<double, 5> example{0, 0.05, 0.55, 0.30, 0.10};
        QVERIFY(example[0] + example[1] + example[2] + example[3] + example[4] > 1.0);
        QCOMPARE(ZtCheckVegetationSum(example), vmNone);
        // The function accepts arrays of other lengths. Three 0.35s sum to 1.05 and fail.
        QCOMPARE(ZtCheckVegetationSum(std::array<double, 3>{0.35, 0.35, 0.35}), vmSumNotToBeGreaterThan1);
        QCOMPARE(ZtCheckVegetationSum(std::array<double, 3>{0.30, 0.30, 0.40}), vmNone);
        // Values not yet normalised count as they will be shown.
        QCOMPARE(ZtCheckVegetationSum(std::array<double, 2>{0.499, 0.501}), vmNone);
    }

    // One stored form, the day at midnight; any stored form reads back as its day.
    void surveyDates()
    {
        const QDate day(2024, 5, 1);
        const QVariant stored = ZtSurveyDateToField(day);
        QCOMPARE(stored.toDateTime(), QDateTime(day, QTime(0, 0)));
        // An invalid date becomes a null variant, not a midnight date-time.
        QVERIFY(ZtSurveyDateToField(QDate()).isNull());
        // A date only, ISO text with a T or a space, text with milliseconds, a late-evening
        // QDateTime and a plain QDate all read back as the same day, with the time dropped.
        for (const QVariant &v :
             {QVariant(QStringLiteral("2024-05-01")), QVariant(QStringLiteral("2024-05-01T10:30:00")),
              QVariant(QStringLiteral("2024-05-01 10:30:00")),
              QVariant(QStringLiteral("2024-05-01T00:00:00.000")), QVariant(QDateTime(day, QTime(23, 59))),
              QVariant(day)})
            QCOMPARE(ZtSurveyDateFromField(v), day);
        // A null variant reads back as an invalid date.
        QVERIFY(!ZtSurveyDateFromField(QVariant()).isValid());
        // A month of 13, a day the month lacks, a non-digit, an unpadded month or day, and empty
        // text are all rejected rather than adjusted.
        for (const char *text : {"2024-13-01T00:00:00", "2024-02-30", "20x4-05-01", "2024-5-1", ""})
            QVERIFY2(!ZtSurveyDateFromField(QString::fromLatin1(text)).isValid(), text);
    }

    // The window shows every field once, in groups that never come back after they end, and checks
    // every checked field once.
    void fieldTables()
    {
        QStringList shown;
        QStringList groups;
        for (const TZtSurveyField &f : ZtSurveyFields()) {
            shown << QLatin1String(f.column);
            const QString g = QLatin1String(f.group);
            // A new group starts only when the group code changes from the previous field's code.
            if (groups.isEmpty() || groups.last() != g) {
                // If the starting group was already seen, it has come back after ending. The
                // failure names the field's column.
                QVERIFY2(!groups.contains(g), f.column);
                groups << g;
            }
            // Each field's indicator code must begin with the first four characters of its group
            // code.
            QVERIFY(QLatin1String(f.indicator).startsWith(g.left(4)));
        }
        // removeDuplicates returns how many entries it dropped, so 0 means every column appears
        // once.
        QCOMPARE(shown.removeDuplicates(), 0);
        QCOMPARE(groups.first(), QStringLiteral("030100"));
        QCOMPARE(groups.last(), QStringLiteral("060100"));
        QStringList checked;
        for (const TZtSurveyField &f : ZtSurveyCheckOrder())
            checked << QLatin1String(f.column);
        QCOMPARE(checked.size(), shown.size() - 1); // the surveyor is not checked
        QCOMPARE(checked.removeDuplicates(), 0);
        // Checking starts with the form number and then the date, and ends with Val.
        QCOMPARE(checked.first(), QStringLiteral("FormNumber"));
        QCOMPARE(checked.at(1), QStringLiteral("SurveyDate"));
        QCOMPARE(checked.last(), QStringLiteral("Val"));
        // co_VA is a known column; IFP is not a column in the table.
        QVERIFY(ZtSurveyField(QStringLiteral("co_VA")));
        QVERIFY(!ZtSurveyField(QStringLiteral("IFP")));
    }
};

// Runs with a core application and no GUI, since no widgets are created.
QTEST_GUILESS_MAIN(TstSurveyRules)
#include "tst_lakedata_surveyrules.moc"
