// Coordinate rules of the lake and shore-zone windows: degrees/minutes/seconds and decimal
// degrees both ways, hemisphere codes, the decimal box's text.
#include "core/lakedata/ZtCoordinates.h"

#include <QTest>

class TstLakedataCoordinates : public QObject
{
    Q_OBJECT
private slots:
    void dmsToDecimal_data()
    {
        QTest::addColumn<int>("deg");
        QTest::addColumn<int>("min");
        QTest::addColumn<double>("sec");
        QTest::addColumn<bool>("negative");
        QTest::addColumn<QString>("text");
        // 45° 30′ 30″ is 45 + 0.5 + 30/3600 = 45.508333…, which rounds to 45.5083 at four decimals
        // and is written with seven decimals as 45.5083000.
        QTest::newRow("30 30 rounds to four decimals") << 45 << 30 << 30.0 << false << "45.5083000";
        QTest::newRow("south half") << 45 << 30 << 0.0 << true << "-45.5000000";
        QTest::newRow("south 30 45") << 45 << 30 << 45.0 << true << "-45.5125000";
        QTest::newRow("west longitude") << 12 << 15 << 0.0 << true << "-12.2500000";
        QTest::newRow("east three digits") << 145 << 30 << 10.0 << false << "145.5028000";
        // Zero in every field gives zero whatever the hemisphere flag says.
        QTest::newRow("all zero") << 0 << 0 << 0.0 << false << "0.0000000";
        // The negative flag on an all-zero value must not produce "-0.0000000".
        QTest::newRow("all zero south has no sign") << 0 << 0 << 0.0 << true << "0.0000000";
        // 0.18 s = 0.5 units of 1e-4 degree: halves go to the even neighbour.
        QTest::newRow("half to even, down") << 10 << 0 << 0.18 << false << "10.0000000";
        // 0.54 s is 0.00015°, which is 1.5 units of 1e-4 degree; the half goes to the even 2, so
        // the result is 10.0002.
        QTest::newRow("half to even, up") << 10 << 0 << 0.54 << false << "10.0002000";
        // 0.00004 s adds about 1.1e-8 degree, far below one unit of 1e-4, so the text stays
        // 1.0000000.
        QTest::newRow("seconds enter with four decimals") << 1 << 0 << 0.00004 << false << "1.0000000";
        // 44 + 59/60 + 59.99/3600 = 44.9999972…, which rounds up across both the minute and the
        // degree boundaries to 45.0000.
        QTest::newRow("just below 60 seconds") << 44 << 59 << 59.99 << false << "45.0000000";
        // 180 degrees, the largest longitude, keeps its minus sign when negative.
        QTest::newRow("largest longitude") << 180 << 0 << 0.0 << true << "-180.0000000";
    }
    void dmsToDecimal()
    {
        QFETCH(int, deg);
        QFETCH(int, min);
        QFETCH(double, sec);
        QFETCH(bool, negative);
        QFETCH(QString, text);
        // The conversion and the text formatter are checked together, so the rounding the expected
        // strings show can happen in either function.
        QCOMPARE(ZtDecimalDegreesText(ZtDmsToDecimal(deg, min, sec, negative)), text);
    }

    void decimalToDms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("deg");
        QTest::addColumn<int>("min");
        QTest::addColumn<double>("sec");
        QTest::addColumn<bool>("negative");
        QTest::newRow("north half") << "45.5" << 45 << 30 << 0.0 << false;
        QTest::newRow("west quarter") << "-12.25" << 12 << 15 << 0.0 << true;
        QTest::newRow("south 30 45") << "-45.5125" << 45 << 30 << 45.0 << true;
        // The text reader takes a comma as the decimal separator as well as a point.
        QTest::newRow("comma separator") << "7,5" << 7 << 30 << 0.0 << false;
        QTest::newRow("not a number is zero, north") << "abc" << 0 << 0 << 0.0 << false;
        QTest::newRow("empty is zero") << "" << 0 << 0 << 0.0 << false;
        // A zero value never comes back marked as south or west, even when the text carries a
        // minus sign.
        QTest::newRow("negative zero is north") << "-0" << 0 << 0 << 0.0 << false;
        // 59.99964 s would show as 60.00: carried into the minutes, then the degrees.
        QTest::newRow("seconds carry") << "0.9999999" << 1 << 0 << 0.0 << false;
        // 0.5028° × 3600 = 1810.08 s, which is 30 minutes and 10.08 seconds, so four decimals
        // cannot bring back the whole 10 seconds.
        QTest::newRow("four decimals") << "45.5028" << 45 << 30 << 10.08 << false;
    }
    void decimalToDms()
    {
        QFETCH(QString, text);
        QFETCH(int, deg);
        QFETCH(int, min);
        QFETCH(double, sec);
        QFETCH(bool, negative);
        const TZtDms dms = ZtDecimalToDms(ZtDecimalDegreesFromText(text));
        QCOMPARE(dms.Degrees, deg);
        QCOMPARE(dms.Minutes, min);
        // Seconds are doubles, so they are compared within 1e-9, and a failure prints the value
        // that came back.
        QVERIFY2(qAbs(dms.Seconds - sec) < 1e-9, qPrintable(QString::number(dms.Seconds)));
        QCOMPARE(dms.Negative, negative);
    }

    // Whole seconds survive the round trip through the decimal box's four decimals within 0.36 s.
    void roundTripStaysWithinFourDecimals()
    {
        // The grid covers degrees 0, 45 and 89, minutes 0 to 56 in steps of 7, and seconds 0 to 55
        // in steps of 5.5, so half seconds are included.
        for (int d : {0, 45, 89})
            for (int m = 0; m < 60; m += 7)
                for (double s = 0; s < 60; s += 5.5) {
                    const TZtDms back = ZtDecimalToDms(ZtDmsToDecimal(d, m, s, true));
                    const double seconds = back.Degrees * 3600.0 + back.Minutes * 60 + back.Seconds;
                    // Every input is built with the negative flag; only the all-zero point may
                    // come back unmarked, as in the "negative zero is north" row.
                    QVERIFY(back.Negative || (d == 0 && m == 0 && s == 0));
                    // 0.36 s equals one unit of 1e-4 degree (0.0001 × 3600), the finest step the
                    // decimal text keeps; 1e-9 absorbs double error at that limit.
                    QVERIFY(qAbs(seconds - (d * 3600.0 + m * 60 + s)) <= 0.36 + 1e-9);
                }
    }

    void hemisphereCodes()
    {
        QCOMPARE(ZtHemisphereCode(caLatitude, false), QStringLiteral("1"));
        QCOMPARE(ZtHemisphereCode(caLatitude, true), QStringLiteral("2"));
        QCOMPARE(ZtHemisphereCode(caLongitude, false), QStringLiteral("3"));
        QCOMPARE(ZtHemisphereCode(caLongitude, true), QStringLiteral("4"));
        // The index is the position within the axis' own pair: "2" is the second latitude entry,
        // and "3" is the first longitude entry.
        QCOMPARE(ZtHemisphereIndex(caLatitude, QStringLiteral("2")), 1);
        QCOMPARE(ZtHemisphereIndex(caLongitude, QStringLiteral("3")), 0);
        // A latitude code on a longitude and anything unknown match no entry.
        QCOMPARE(ZtHemisphereIndex(caLongitude, QStringLiteral("1")), -1);
        // An empty code is treated like an unknown one.
        QCOMPARE(ZtHemisphereIndex(caLatitude, QString()), -1);
        QCOMPARE(ZtHemisphereIndex(caLatitude, QStringLiteral("N")), -1);
    }
};

QTEST_GUILESS_MAIN(TstLakedataCoordinates)
#include "tst_lakedata_coordinates.moc"
