// The browser's data: lake centre, column layout, the data module on a real database, and the
// survey results of the survey-result report.
#include "TestProgramFolder.h"
#include "tst_browser_fixture.h"

#include "core/app/ZtSession.h"
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "core/browser/TZtColumnLayout.h"
#include "core/browser/ZtBrowserFormat.h"
#include "core/browser/ZtLakeCentre.h"
#include "core/data/ZtDataSet.h"
#include "core/sfi/TIFPTree.h"

#include <QTest>
#include <memory>

class TstBrowserData : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // The data module is created after the session is open and released before the folder.
    std::unique_ptr<TFrmLakeMasterBrowserDataModule> m_dm;

    // Walks QrySurvey from first to eof and collects one field as text; NULL values give "". It
    // then goes back to the first record, so later checks see the cursor where they expect it.
    QStringList surveyColumn(const QString &field)
    {
        QStringList out;
        TZtQuery *q = m_dm->QrySurvey;
        for (q->first(); !q->eof(); q->next())
            out << q->value(field).toString();
        q->first();
        return out;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        // Data is written before the session opens, and the data module is opened after the
        // session.
        fillBrowserFixture(*m_folder);
        m_folder->openSession();
        m_dm = std::make_unique<TFrmLakeMasterBrowserDataModule>(nullptr);
        m_dm->OpenAll();
    }

    void cleanup()
    {
        // The data module is destroyed before the folder, while its database still exists.
        m_dm.reset();
        m_folder.reset();
    }

    void lakeCentre_data()
    {
        // A quadrant of 1 or 2 is passed as its number's text; 0 passes an empty quadrant.
        QTest::addColumn<QList<double>>("north"); // deg, min, sec, quadrant (0: none)
        QTest::addColumn<QList<double>>("south");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("span");
        // 45°30' is 45.5 and 45°0' is 45.0, so the centre is 45.25 and the span is 0.5.
        QTest::newRow("both bounds") << QList<double>{45, 30, 0, 1} << QList<double>{45, 0, 0, 1} << 45.25
                                     << 0.5;
        // An all-zero bound without a quadrant counts as missing, so the centre is the north bound
        // and the span is 0.
        QTest::newRow("south missing")
            << QList<double>{45, 30, 0, 1} << QList<double>{0, 0, 0, 0} << 45.5 << 0.0;
        // A bound at 0°30' N is a bound, not a missing one.
        QTest::newRow("south at 0 degrees")
            << QList<double>{1, 0, 0, 1} << QList<double>{0, 30, 0, 1} << 0.75 << 0.5;
        // 0°0' with a quadrant is a bound at the equator: (1 + 0) / 2 = 0.5, span 1.
        QTest::newRow("equator with quadrant")
            << QList<double>{1, 0, 0, 1} << QList<double>{0, 0, 0, 1} << 0.5 << 1.0;
        // Quadrant 2 makes latitudes negative: -10 and -12 give -11, span 2.
        QTest::newRow("southern hemisphere")
            << QList<double>{10, 0, 0, 2} << QList<double>{12, 0, 0, 2} << -11.0 << 2.0;
        // 1799.6 seconds round to 1800, that is 0.5°, so both bounds are 45.5 and the span is 0.
        QTest::newRow("seconds rounded")
            << QList<double>{45, 0, 1799.6, 1} << QList<double>{45, 0, 1799.6, 1} << 45.5 << 0.0;
    }

    void lakeCentre()
    {
        QFETCH(QList<double>, north);
        QFETCH(QList<double>, south);
        QFETCH(double, latitude);
        QFETCH(double, span);
        auto bound = [](const QList<double> &v) {
            return TZtCoordinate{v[0], v[1], v[2], v[3] > 0 ? QString::number(int(v[3])) : QString()};
        };
        // The east and west bounds are empty, so the longitude and its span stay 0.
        const TZtLakeCentre c = ZtLakeCentre(TZtLakeBounds{bound(north), bound(south), {}, {}}, cvDisplay);
        QCOMPARE(c.Latitude, latitude);
        QCOMPARE(c.LatitudeSpan, span);
        QCOMPARE(c.Longitude, 0.0);
        QCOMPARE(c.LongitudeSpan, 0.0);
    }

    // Seven significant digits, written with seven decimals, in the session's notation.
    void centreText()
    {
        // The value is cut to seven significant digits and then padded to seven decimals:
        // 123.456789 becomes 123.4568, written 123.4568000.
        QCOMPARE(ZtLakeCentreText(45.25), QStringLiteral("45.2500000"));
        QCOMPARE(ZtLakeCentreText(123.456789), QStringLiteral("123.4568000"));
        QCOMPARE(ZtLakeCentreText(-0.5), QStringLiteral("-0.5000000"));
        // Language "2" switches to a decimal comma and dot thousands separators.
        ZtCurrentUser().Language = QStringLiteral("2");
        QCOMPARE(ZtLakeCentreText(45.25), QStringLiteral("45,2500000"));
        QCOMPARE(ZtFormatNumber(370000000.0, 0, true), QStringLiteral("370.000.000"));
        QCOMPARE(ZtFormatNumber(2350.12345, 4, true), QStringLiteral("2.350,1235"));
        // In language "1", trailing zeros are dropped: 2350.5 with 4 decimals shows as "2,350.5".
        // A null QVariant gives an empty string.
        ZtCurrentUser().Language = QStringLiteral("1");
        QCOMPARE(ZtFormatNumber(2350.5, 4, true), QStringLiteral("2,350.5"));
        QCOMPARE(ZtFormatNumber(QVariant(), 4, true), QString());
    }

    // Growing by 10 from 610 moves the columns by 0, 2, 4, 6 and widens each by 2; the rest of 2
    // waits; shrinking near the minimum resets.
    void columnLayout()
    {
        TZtColumnLayout layout;
        // The layout starts at 610 and moves in steps of 4. The 10 extra pixels make two steps,
        // width 618, and the remaining 2 wait.
        TZtColumnLayout::Change c = layout.resize(620);
        QVERIFY(!c.Reset);
        QCOMPARE(c.Steps, 2);
        QCOMPARE(layout.currentWidth(), 618);
        // Column tag t shifts by t - 1 per step, so with two steps the shifts are 0, 2, 4 and 6.
        for (int tag = 1; tag <= 4; ++tag)
            QCOMPARE(TZtColumnLayout::initial(tag).Shift * c.Steps, (tag - 1) * 2);
        QVERIFY(!layout.resize(620).any());
        // 622 - 618 = 4 gives one step.
        QCOMPARE(layout.resize(622).Steps, 1);
        // 700 - 622 = 78 gives 19 steps (76 pixels), width 698.
        QCOMPARE(layout.resize(700).Steps, 19);
        QCOMPARE(layout.currentWidth(), 698);
        // 650 - 698 = -48 gives -12 steps.
        QCOMPARE(layout.resize(650).Steps, -12);
        // 612 is near the minimum, so the layout resets to 610 instead of stepping.
        c = layout.resize(612);
        QVERIFY(c.Reset);
        QCOMPARE(layout.currentWidth(), 610);
        QVERIFY(!layout.resize(610).any());
    }

    void lakeRecord()
    {
        m_dm->OpenLake(1);
        QVERIFY(m_dm->lakeFound());
        // Region and province are joined with " | ".
        QCOMPARE(m_dm->lakeInformation(), QStringLiteral("Lombardia | Brescia"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("LKUPOrigin")).toString(), QStringLiteral("Glacial"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("LkUpOriginSource")).toString(),
                 QStringLiteral("Survey 2020"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("LKUPCountry")).toString(), QStringLiteral("Italia"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("CALCLatitudeN")).toString(),
                 QStringLiteral("45° 40' 0.00\" North"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("CALCLongitudeW")).toString(),
                 QStringLiteral("10° 30' 0.00\" East"));
        QCOMPARE(m_dm->defaultPhotoPath(), QStringLiteral("Docs/garda.png"));
        QCOMPARE(m_dm->defaultMapPath(), QStringLiteral("Docs/missing-map.png"));
        const TZtLakeCentre c = m_dm->lakeCentre(false);
        QCOMPARE(ZtLakeCentreText(c.Latitude), QStringLiteral("45.5000000"));
        QCOMPARE(ZtLakeCentreText(c.Longitude), QStringLiteral("10.6666700"));
        // Language "2" changes both the lookup text and the hemisphere word.
        ZtCurrentUser().Language = QStringLiteral("2");
        QCOMPARE(m_dm->lakeValue(QStringLiteral("LKUPOrigin")).toString(), QStringLiteral("Glaciale"));
        QCOMPARE(m_dm->lakeValue(QStringLiteral("CALCLatitudeN")).toString(),
                 QStringLiteral("45° 40' 0.00\" Nord"));
        ZtCurrentUser().Language = QStringLiteral("1");

        // Province only: no separator. The bound at 0°30' N keeps the centre between the two.
        m_dm->OpenLake(2);
        // With a province only, no separator is added.
        QCOMPARE(m_dm->lakeInformation(), QStringLiteral("Brescia"));
        // This matches the "south at 0 degrees" case: (1 + 0.5) / 2 = 0.75.
        QCOMPARE(m_dm->lakeCentre(true).Latitude, 0.75);
        QVERIFY(m_dm->defaultPhotoPath().isEmpty());
        m_dm->OpenLake(3);
        QCOMPARE(m_dm->lakeInformation(), QString());
        // For an unknown lake, lakeFound is false and every lakeValue is an invalid QVariant.
        m_dm->OpenLake(99);
        QVERIFY(!m_dm->lakeFound());
        QVERIFY(!m_dm->lakeValue(QStringLiteral("LakeName")).isValid());
    }

    // One row per survey, one per shore zone without survey, grouped texts with and without
    // a description; a lake without shore zones has no rows.
    void surveyRows()
    {
        m_dm->OpenLake(1);
        // Lake 1 has two surveys on the first zone, listed with SurveyID 2 before 1, and a zone
        // without survey whose SurveyID is empty.
        QCOMPARE(surveyColumn(QStringLiteral("ShoreGroupData")),
                 (QStringList{"North - Rocky banks", "North - Rocky banks", "South"}));
        QCOMPARE(surveyColumn(QStringLiteral("SurveyID")), (QStringList{"2", "1", ""}));
        m_dm->OpenLake(3);
        QCOMPARE(m_dm->QrySurvey->recordCount(), 0);
        QCOMPARE(m_dm->ShoreLake(3), 2);
        QCOMPARE(m_dm->SurveyLakeAndShore(3), std::make_pair(2, 3));
        // An unknown survey gives (0, 0).
        QCOMPARE(m_dm->SurveyLakeAndShore(42), std::make_pair(0, 0));
    }

    // The values are read from the record as it is now; a deleted survey has none.
    void rereadSurvey()
    {
        std::array<double, 9> v{};
        // v[0] is the Artif column, as the update below shows.
        QVERIFY(m_dm->ReadSurveyValues(1, v));
        QCOMPARE(v[0], 0.3);
        QCOMPARE(v[8], 0.02);
        m_folder->exec(QStringLiteral("UPDATE Survey SET Artif = 0.9 WHERE SurveyID = 1"));
        QVERIFY(m_dm->ReadSurveyValues(1, v));
        QCOMPARE(v[0], 0.9);
        m_folder->exec(QStringLiteral("DELETE FROM Survey WHERE SurveyID = 1"));
        // A deleted survey returns false.
        QVERIFY(!m_dm->ReadSurveyValues(1, v));
    }

    // Shore zones without survey get no result (not a shared all-zero one); every survey gets the
    // tree's result of its own values.
    void gatherResults()
    {
        m_dm->OpenLake(1);
        int calls = 0;
        // The callback runs once per survey row only. Of lake 1's three rows, the zone without
        // survey is skipped, so it runs twice.
        m_dm->GatherSurveyResults([&](const std::array<double, 9> &v) {
            ++calls;
            const TIFPResult r = TIFPTree::Calculate(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
            TSurveyResult out;
            out.Leaf = r.Leaf;
            out.Class = r.ClassNo;
            out.Points = float(r.Score);
            // Any fixed six bytes serve here; the check below only needs the size kept.
            out.Picture = QByteArray("\xff\xd8jpeg", 6);
            return out;
        });
        QCOMPARE(calls, 2);
        QCOMPARE(m_dm->surveyResults().count(), 2);
        // A lookup that finds nothing returns null and leaves lastLookup null.
        QVERIFY(!m_dm->LookupResult(0));
        QVERIFY(!m_dm->lastLookup());
        // A successful lookup is remembered in lastLookup.
        const TSurveyResult *r = m_dm->LookupResult(1);
        QVERIFY(r);
        QCOMPARE(m_dm->lastLookup(), r);
        // These are survey 1's stored values, so its result must equal the tree's result for them.
        const TIFPResult expected = TIFPTree::Calculate(0.3, 0.1, 0.5, 0.2, 0.1, 0.4, 0.1, 0.3, 0.02);
        QCOMPARE(r->Leaf, expected.Leaf);
        QCOMPARE(r->Class, expected.ClassNo);
        QCOMPARE(r->Picture.size(), 6);
        // Gathering leaves QrySurvey on its first record.
        QCOMPARE(m_dm->QrySurvey->recNo(), 0);
        // A survey not part of the report finds nothing; one survey only replaces the list.
        QVERIFY(!m_dm->LookupResult(3));
        // Passing survey 2 gathers that survey alone and replaces the whole list, so survey 1 is
        // no longer found.
        m_dm->GatherSurveyResults([](const std::array<double, 9> &) { return TSurveyResult{}; }, 2);
        QCOMPARE(m_dm->surveyResults().count(), 1);
        QVERIFY(!m_dm->LookupResult(1));
        QVERIFY(m_dm->LookupResult(2));
    }
};

QTEST_GUILESS_MAIN(TstBrowserData)
#include "tst_browser_data.moc"
