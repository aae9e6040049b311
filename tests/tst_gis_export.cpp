// The GIS export: every format read back by GDAL's Python bindings (CSV by Python's csv module),
// places in each hemisphere, attributes in both languages, rows without bounds, the shore zones'
// latest SFI, the lake filter, GeoPackage validation, cancel, and the export dialog.
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/gis/TZtGisExport.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/gis/TFrmGisExportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Lake 1 "Garda" north-east of Greenwich, lake 2 "Sur" south-west of it, lake 3 "Nowhere" without
// bounds. Shore zone 1 (Garda, with bounds) has two surveys, the later-dated one entered first;
// zone 2 (Garda) has neither bounds nor surveys; zone 3 (Sur) has one survey.
void fillFixture(const TestProgramFolder &f)
{
    // Fixture rows in dependency order: lookups first, then lakes, shore zones and surveys that
    // reference them by ID.
    const char *statements[] = {
        "INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italia')",
        "INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES ('GL', 'Glacial', 'Glaciale')",
        "INSERT INTO Lake (LakeID, LakeName, Country, Origin, Altitude, Area, "
        "LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf, "
        "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, "
        "LongitudeEastDeg, LongitudeEastMin, LongitudeEastSec, LongitudeEastSuf, "
        "LongitudeWestDeg, LongitudeWestMin, LongitudeWestSec, LongitudeWestSuf) VALUES "
        "(1, 'Garda', 'IT', 'GL', 65, 370.5, 45, 40, 0, '1', 45, 20, 0, '1', 10, 50, 0, '3', 10, 30, 0, '3')",
        "INSERT INTO Lake (LakeID, LakeName, Origin, "
        "LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, LatitudeNorthSuf, "
        "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, "
        "LongitudeEastDeg, LongitudeEastMin, LongitudeEastSec, LongitudeEastSuf, "
        "LongitudeWestDeg, LongitudeWestMin, LongitudeWestSec, LongitudeWestSuf) VALUES "
        "(2, 'Sur', 'GL', 15, 45, 0, '2', 16, 30, 0, '2', 68, 30, 0, '4', 70, 0, 0, '4')",
        "INSERT INTO Lake (LakeID, LakeName) VALUES (3, 'Nowhere')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description, IdentificationDate, "
        "LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSuf, LatitudeSouthDeg, LatitudeSouthMin, "
        "LatitudeSouthSuf, LongitudeEastDeg, LongitudeEastMin, LongitudeEastSuf, LongitudeWestDeg, "
        "LongitudeWestMin, LongitudeWestSuf) VALUES (1, 1, 'North', 'Rocky banks', '2020-03-04T00:00:00', "
        "45, 40, '1', 45, 35, '1', 10, 45, '3', 10, 35, '3')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName) VALUES (2, 1, 'South')",
        "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, "
        "LatitudeNorthDeg, LatitudeNorthSuf, LatitudeSouthDeg, LatitudeSouthSuf, "
        "LongitudeEastDeg, LongitudeEastSuf, LongitudeWestDeg, LongitudeWestSuf) VALUES "
        "(3, 2, 'East', 16, '2', 16, '2', 69, '4', 69, '4')",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, Surveyor, Artif, Ampie, IFP, "
        "IFP_leaf, IFP_score, IFP_Pc1, IFP_Pc2, IFP_Pc3, IFP_Pc4, IFP_Pc5) VALUES "
        "(1, 1, 1, 7, '2023-07-01T00:00:00', 'Rossi', 0.3, 4, 2, 11, 1.75, 0.25, 0.5, 0.25, 0, 0)",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, IFP, IFP_score, IFP_Pc3) "
        "VALUES (2, 1, 1, 8, '2023-06-15T00:00:00', 3, 3.0, 1)",
        "INSERT INTO Survey (SurveyID, LakeID, ShoreID, FormNumber, SurveyDate, IFP, IFP_score) "
        "VALUES (3, 2, 3, 1, '2022-05-02T00:00:00', 5, 4.5)",
    };
    for (const char *sql : statements)
        f.exec(QLatin1String(sql));
}

// Runs gis_probe.py on a file and parses its JSON from stdout. On timeout (120 s) or a nonzero
// exit, stderr is logged but the output is still parsed. Unparsable output yields an empty object,
// so later comparisons fail instead of crashing.
QJsonObject probe(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(QUORVEL_SOURCE_DIR "/tests/support/gis_probe.py"), file});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        qWarning() << p.readAllStandardError();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Linear search by layer name. An unknown name gives an empty object, so its "count" reads as 0.
QJsonObject layerOf(const QJsonObject &ds, const QString &name)
{
    for (const QJsonValue &l : ds.value(QStringLiteral("layers")).toArray())
        if (l.toObject().value(QStringLiteral("name")).toString() == name)
            return l.toObject();
    return {};
}

// The feature whose attribute `key` equals `value`.
QJsonObject featureOf(const QJsonObject &layer, const QString &key, const QVariant &value)
{
    for (const QJsonValue &f : layer.value(QStringLiteral("features")).toArray()) {
        const QJsonObject attrs = f.toObject().value(QStringLiteral("attrs")).toObject();
        if (attrs.value(key).toVariant().toString() == value.toString())
            return f.toObject();
    }
    return {};
}

// A missing attribute gives an invalid QVariant: isNull is true and toString is empty.
QVariant attr(const QJsonObject &feature, const QString &key)
{
    return feature.value(QStringLiteral("attrs")).toObject().value(key).toVariant();
}

// minX, maxX, minY, maxY
QList<double> envelope(const QJsonObject &feature)
{
    // A point yields equal min and max pairs. A feature without geometry yields an empty list.
    QList<double> e;
    for (const QJsonValue &v : feature.value(QStringLiteral("envelope")).toArray())
        e << v.toDouble();
    return e;
}

// A size mismatch fails, so an empty envelope never matches a box. Each coordinate may differ by
// at most 1e-6; 10.8333 against 10 + 50/60 = 10.83333… fails, so the export must round as the
// constants do.
bool near(const QList<double> &a, const QList<double> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (std::abs(a[i] - b[i]) > 1e-6)
            return false;
    return true;
}

// Returns an empty string when the field is absent.
QString fieldType(const QJsonObject &layer, const QString &name)
{
    for (const QJsonValue &f : layer.value(QStringLiteral("fields")).toArray())
        if (f.toObject().value(QStringLiteral("name")).toString() == name)
            return f.toObject().value(QStringLiteral("type")).toString();
    return {};
}

// Garda: 45°20'–45°40' N, 10°30'–10°50' E; Sur: 16°30'–15°45' S, 70°00'–68°30' W; each limit in
// four decimals, as the edit windows convert.
const QList<double> kGardaBox = {10.5, 10.8333, 45.3333, 45.6667};
// South and west are negative: 16°30' S = -(16 + 30/60) = -16.5, 15°45' S = -15.75, 70° W = -70,
// 68°30' W = -68.5.
const QList<double> kSurBox = {-70.0, -68.5, -16.5, -15.75};
// Zone 1 centre: latitude (45°40' + 45°35') / 2, longitude (10°45' + 10°35') / 2, rounded to four
// decimals per limit as the edit windows convert.
const double kZoneLat = (45.6667 + 45.5833) / 2, kZoneLon = (10.75 + 10.5833) / 2;

} // namespace

// Each slot exports from a freshly filled program folder into its own temporary output directory.
class TstGisExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<QTemporaryDir> m_out;

    // Exports from the folder's main database connection. An empty progress callback is passed
    // when none is given.
    TZtGisExportResult run(TZtGisExportOptions o, const TZtGisProgress &progress = {})
    {
        return ZtGisExport(m_folder->dataModule()->ADOConnMain->database(), o, progress);
    }

    // Base output name "export.<ext>". Per-layer formats derive their file names from it, for
    // example export_lakes.csv.
    QString target(const QString &ext) const { return m_out->filePath(QStringLiteral("export.") + ext); }

private slots:
    // Data goes in before the session opens. Language "1" gives the English lookups ("Glacial")
    // that most tests expect, while "2" gives Italian.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        fillFixture(*m_folder);
        m_folder->openSession();
        ZtCurrentUser().Language = QStringLiteral("1");
        m_out = std::make_unique<QTemporaryDir>();
    }

    // The open-URL hook set by the dialog test is cleared so it cannot reach later tests.
    void cleanup()
    {
        ZtSetOpenUrlHook({});
        m_out.reset();
        m_folder.reset();
    }

    // The three GDAL-read formats: layers, counts, places in both hemispheres, no geometry without
    // bounds, typed attributes, the latest survey's SFI on the shore zone, survey points.
    void formatsReadBack_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("typedDates"); // a date field, not ISO text
        QTest::newRow("GeoPackage") << int(gfGeoPackage) << true;
        QTest::newRow("GeoJSON") << int(gfGeoJSON) << true;
        QTest::newRow("KML") << int(gfKML) << false;
    }

    void formatsReadBack()
    {
        QFETCH(int, format);
        QFETCH(bool, typedDates);
        TZtGisExportOptions o;
        o.format = TZtGisFormat(format);
        // The file extension comes from the format, so each row writes the file type GDAL expects.
        o.fileName = target(ZtGisExtension(o.format));
        const TZtGisExportResult r = run(o);
        QVERIFY2(r.ok, qPrintable(r.error));
        // The exporter reports exactly the files ZtGisOutputFiles predicts for the same options.
        QCOMPARE(r.files, ZtGisOutputFiles(o));

        QJsonObject lakes, centres, zones, surveys;
        // Multi-layer formats hold all four layers in one file, found by name. Other formats write
        // one file per layer in the order lakes, centres, zones, surveys.
        if (ZtGisFormatIsMultiLayer(o.format)) {
            const QJsonObject ds = probe(o.fileName);
            QStringList names;
            for (const QJsonValue &l : ds.value(QStringLiteral("layers")).toArray())
                names << l.toObject().value(QStringLiteral("name")).toString();
            names.sort();
            QCOMPARE(names, (QStringList{"lake_centres", "lakes", "shore_zones", "surveys"}));
            lakes = layerOf(ds, "lakes");
            centres = layerOf(ds, "lake_centres");
            zones = layerOf(ds, "shore_zones");
            surveys = layerOf(ds, "surveys");
        } else {
            QCOMPARE(r.files.size(), 4);
            lakes = probe(r.files[0]).value("layers").toArray().at(0).toObject();
            centres = probe(r.files[1]).value("layers").toArray().at(0).toObject();
            zones = probe(r.files[2]).value("layers").toArray().at(0).toObject();
            surveys = probe(r.files[3]).value("layers").toArray().at(0).toObject();
        }
        // Each count is 3 because rows without bounds (lake Nowhere, zone South) are still
        // exported.
        QCOMPARE(lakes.value("count").toInt(), 3);
        QCOMPARE(centres.value("count").toInt(), 3);
        QCOMPARE(zones.value("count").toInt(), 3);
        QCOMPARE(surveys.value("count").toInt(), 3);
        QCOMPARE(lakes.value("epsg").toString(), QStringLiteral("4326"));

        const QJsonObject garda = featureOf(lakes, "Lake Name", "Garda"),
                          sur = featureOf(lakes, "Lake Name", "Sur");
        QCOMPARE(garda.value("geometry").toString(), QStringLiteral("POLYGON"));
        QVERIFY2(near(envelope(garda), kGardaBox), qPrintable(QJsonDocument(garda).toJson()));
        QVERIFY2(near(envelope(sur), kSurBox), qPrintable(QJsonDocument(sur).toJson()));
        QVERIFY(featureOf(lakes, "Lake Name", "Nowhere").value("geometry").isNull());
        const QJsonObject surCentre = featureOf(centres, "Lake Name", "Sur");
        QCOMPARE(surCentre.value("geometry").toString(), QStringLiteral("POINT"));
        // Sur's centre is the midpoint of its box: (-70 + -68.5) / 2 = -69.25 and (-16.5 + -15.75)
        // / 2 = -16.125.
        QVERIFY(near(envelope(surCentre), {-69.25, -69.25, -16.125, -16.125}));
        QVERIFY(featureOf(centres, "Lake Name", "Nowhere").value("geometry").isNull());
        // Nowhere's centre row exists even though it has no geometry.
        QVERIFY(!featureOf(centres, "Lake Name", "Nowhere").isEmpty());

        QCOMPARE(attr(garda, "Origin").toString(), QStringLiteral("Glacial"));
        QCOMPARE(attr(garda, "Country").toString(), QStringLiteral("Italia"));
        QCOMPARE(attr(garda, "Lake Altitude").toInt(), 65);
        QCOMPARE(attr(garda, "Lake Area (LA)").toDouble(), 370.5);
        QCOMPARE(attr(sur, "South Limit Latitude").toDouble(), -16.5);
        if (o.format != gfKML) { // KML's own reader gives every attribute back as text
            QCOMPARE(fieldType(lakes, "Lake Altitude"), QStringLiteral("Integer"));
            QCOMPARE(fieldType(lakes, "Lake Area (LA)"), QStringLiteral("Real"));
        }

        // Zone 1: its later-dated survey (entered first) gives the SFI.
        const QJsonObject north = featureOf(zones, "Shore Zone Name", "North");
        QVERIFY(near(envelope(north), {10.5833, 10.75, 45.5833, 45.6667}));
        // Survey 1 (2023-07-01) is later than survey 2 (2023-06-15), so class 2, score 1.75 and
        // probability 0.5 all come from survey 1, not from the last row entered.
        QCOMPARE(attr(north, "Number Of Surveys").toInt(), 2);
        QCOMPARE(attr(north, "SFI Class").toInt(), 2);
        QCOMPARE(attr(north, "SFI Score").toDouble(), 1.75);
        QCOMPARE(attr(north, "Probability of Class 2").toDouble(), 0.5);
        // GDAL shows a date field as 2020/03/04; the file itself holds the ISO date.
        QCOMPARE(attr(north, "Identification Date").toString(),
                 typedDates ? QStringLiteral("2020/03/04") : QStringLiteral("2020-03-04"));
        // The stored bytes are checked, not just GDAL's view. For GeoPackage they are read through
        // the sqlite3 tool; otherwise (GeoJSON) the zone file, the third output, is read directly.
        if (typedDates) {
            QCOMPARE(fieldType(zones, "Identification Date"), QStringLiteral("Date"));
            QByteArray bytes;
            if (o.format == gfGeoPackage) {
                QProcess raw;
                raw.start(QStringLiteral("sqlite3"),
                          {o.fileName, QStringLiteral("SELECT \"Identification Date\" FROM shore_zones")});
                raw.waitForFinished();
                bytes = raw.readAllStandardOutput();
            } else {
                QFile text(r.files.value(2));
                QVERIFY(text.open(QIODevice::ReadOnly));
                bytes = text.readAll();
            }
            QVERIFY2(bytes.contains("2020-03-04"), bytes.constData());
        }
        QCOMPARE(attr(north, "Lake Name").toString(), QStringLiteral("Garda"));
        // Zone South has no bounds and no surveys. Its SFI class comes back either null or empty,
        // depending on the format's reader.
        const QJsonObject south = featureOf(zones, "Shore Zone Name", "South");
        QVERIFY(south.value("geometry").isNull());
        QCOMPARE(attr(south, "Number Of Surveys").toInt(), 0);
        QVERIFY(attr(south, "SFI Class").isNull() || attr(south, "SFI Class").toString().isEmpty());

        // Survey ID is matched as text, so the int 1 finds the feature whatever type the reader
        // gives.
        const QJsonObject s1 = featureOf(surveys, "Survey ID", 1);
        QCOMPARE(s1.value("geometry").toString(), QStringLiteral("POINT"));
        // A survey has no bounds of its own; it is placed at its shore zone's centre.
        QVERIFY2(near(envelope(s1), {kZoneLon, kZoneLon, kZoneLat, kZoneLat}),
                 qPrintable(QJsonDocument(s1).toJson()));
        QCOMPARE(attr(s1, "Shore Zone Name").toString(), QStringLiteral("North"));
        QCOMPARE(attr(s1, "Artificial Banks").toDouble(), 0.3);
        QCOMPARE(attr(s1, "Width of Functional Formations").toInt(), 4);
        QCOMPARE(attr(s1, "SFI Tree Leaf").toInt(), 11);
        QCOMPARE(attr(s1, "Surveyor").toString(), QStringLiteral("Rossi"));
        if (o.format == gfKML) { // placemarks carry a label a globe viewer shows
            QCOMPARE(attr(garda, "Name").toString(), QStringLiteral("Garda"));
            QCOMPARE(attr(north, "Name").toString(), QStringLiteral("North"));
            QVERIFY2(attr(s1, "Name").toString().startsWith(QLatin1String("North #")),
                     qPrintable(attr(s1, "Name").toString()));
        }
        // Every parameter and result column of a survey is there: ids, names, 3 identification,
        // 28 parameters, 8 results, notes (after the fields KML's reader adds of its own).
        const QJsonArray fields = surveys.value("fields").toArray();
        // Leading fields before "Survey ID" are skipped, so fields added by a reader do not change
        // the count of 5 + 3 + 28 + 8 + 1 = 45.
        qsizetype first = 0;
        while (first < fields.size() && fields[first].toObject().value("name").toString() != "Survey ID")
            ++first;
        QCOMPARE(fields.size() - first, 5 + 3 + 28 + 8 + 1);
        // No temporary file is left next to the export.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden).size(), r.files.size());
    }

    // CSV: headers in both languages, lookups in the session language, ISO dates, places as WKT
    // and X/Y columns, empty where bounds are missing.
    void csvBothLanguages()
    {
        // Language "2" should switch lookup values to Italian while headers keep both languages.
        ZtCurrentUser().Language = QStringLiteral("2");
        TZtGisExportOptions o;
        o.format = gfCSV;
        o.fileName = target("csv");
        // Without the surveys layer, exactly three files are expected.
        o.layers = glLakes | glLakeCentres | glShoreZones;
        const TZtGisExportResult r = run(o);
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.files,
                 (QStringList{m_out->filePath("export_lakes.csv"), m_out->filePath("export_lake_centres.csv"),
                              m_out->filePath("export_shore_zones.csv")}));
        const QJsonObject lakes = probe(r.files[0]);
        QStringList header;
        for (const QJsonValue &h : lakes.value("header").toArray())
            header << h.toString();
        QVERIFY2(header.contains("Lake Name / Nome del lago"), qPrintable(header.join('|')));
        QVERIFY(header.contains("Lake ID / ID lago"));
        QVERIFY(header.contains("Origin / Origine"));
        const QJsonArray rows = lakes.value("rows").toArray();
        QCOMPARE(rows.size(), 3);
        // Rows follow lake ID order, so row 0 is Garda and row 2 is Nowhere.
        const QJsonObject garda = rows[0].toObject(), nowhere = rows[2].toObject();
        QCOMPARE(garda.value("Origin / Origine").toString(), QStringLiteral("Glaciale"));
        // The ring starts at the west/south corner (10.5, 45.3333), in four decimals.
        QVERIFY2(garda.value("WKT").toString().startsWith("POLYGON ((10.5 45.3333"),
                 qPrintable(garda.value("WKT").toString()));
        QCOMPARE(nowhere.value("WKT").toString(), QString());
        // Row 1 is Sur. X and Y are read as text and converted, since the CSV reader gives
        // strings.
        const QJsonObject centre = probe(r.files[1]).value("rows").toArray()[1].toObject();
        QCOMPARE(centre.value("X").toString().toDouble(), -69.25);
        QCOMPARE(centre.value("Y").toString().toDouble(), -16.125);
        const QJsonObject zone = probe(r.files[2]).value("rows").toArray()[0].toObject();
        QCOMPARE(zone.value("Identification Date / Data di individuazione").toString(),
                 QStringLiteral("2020-03-04"));
        QCOMPARE(zone.value("SFI Class / Classe IFP").toString(), QStringLiteral("2"));
    }

    // The session language picks the lookup descriptions of every other format too.
    void lookupsInSessionLanguage()
    {
        ZtCurrentUser().Language = QStringLiteral("2");
        TZtGisExportOptions o;
        o.fileName = target("gpkg");
        // Only the lakes layer is needed to see the lookup language.
        o.layers = glLakes;
        QVERIFY(run(o).ok);
        const QJsonObject lakes = layerOf(probe(o.fileName), "lakes");
        QCOMPARE(attr(featureOf(lakes, "Lake Name", "Garda"), "Origin").toString(),
                 QStringLiteral("Glaciale"));
    }

    // Only the chosen lakes, with their own shore zones and surveys.
    void lakeFilter()
    {
        TZtGisExportOptions o;
        o.fileName = target("gpkg");
        // With lake 2 only, the zones and surveys of other lakes must be left out as well.
        o.lakeIds = QSet<int>{2};
        QVERIFY(run(o).ok);
        const QJsonObject ds = probe(o.fileName);
        QCOMPARE(layerOf(ds, "lakes").value("count").toInt(), 1);
        QCOMPARE(attr(layerOf(ds, "lakes").value("features").toArray()[0].toObject(), "Lake Name").toString(),
                 QStringLiteral("Sur"));
        QCOMPARE(layerOf(ds, "shore_zones").value("count").toInt(), 1);
        const QJsonObject survey = layerOf(ds, "surveys").value("features").toArray()[0].toObject();
        QCOMPARE(layerOf(ds, "surveys").value("count").toInt(), 1);
        QCOMPARE(attr(survey, "Survey ID").toInt(), 3);
        // Survey 3 sits at zone 3's centre. That zone's limits are 16° S and 69° W on both sides,
        // so the point is (-69, -16).
        QVERIFY(near(envelope(survey), {-69, -69, -16, -16}));
    }

    // GDAL's own GeoPackage validator accepts the file.
    void geopackageValid()
    {
        TZtGisExportOptions o;
        o.fileName = target("gpkg");
        QVERIFY(run(o).ok);
        QProcess p;
        // Channels are merged so the validator's complaints appear in the failure message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-m"), QStringLiteral("osgeo_utils.samples.validate_gpkg"), o.fileName});
        QVERIFY(p.waitForFinished(120000));
        QVERIFY2(p.exitCode() == 0, p.readAll().constData());
    }

    // Cancel in the middle of writing, or while the files are being finished after the last row,
    // leaves no file, and an earlier export of the same name as it was; a later run without
    // cancel replaces it.
    void cancelLeavesNothing_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<bool>("finishing");
        QTest::newRow("GeoPackage, writing") << int(gfGeoPackage) << false;
        QTest::newRow("CSV, writing") << int(gfCSV) << false;
        QTest::newRow("GeoPackage, finishing") << int(gfGeoPackage) << true;
        QTest::newRow("CSV, finishing") << int(gfCSV) << true;
    }

    void cancelLeavesNothing()
    {
        QFETCH(int, format);
        QFETCH(bool, finishing);
        // Enough surveys for several progress calls.
        m_folder->exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n WHERE i < 3100) "
                           "INSERT INTO Survey (SurveyID, LakeID, ShoreID, SurveyDate, IFP) "
                           "SELECT i, 1, 1, '2021-01-01T00:00:00', 1 FROM n"));
        TZtGisExportOptions o;
        o.format = TZtGisFormat(format);
        o.fileName = target(ZtGisExtension(o.format));
        const QStringList files = ZtGisOutputFiles(o);
        // The last predicted file is pre-filled with a marker. A cancelled run must leave that
        // earlier export untouched and create nothing else.
        QFile old(files.last());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("earlier export");
        old.close();

        int calls = 0;
        // Returning false cancels. The first three calls always continue. After that, writing
        // stops once done * 2 >= total, and finishing stops once done >= total, that is only after
        // the last row.
        const TZtGisExportResult r = run(o, [&](qint64 done, qint64 total) {
            // Stop once rows were written, half-way through the surveys or after the last.
            return ++calls < 4 || (finishing ? done < total : done * 2 < total);
        });
        QVERIFY(r.cancelled);
        QVERIFY(!r.ok);
        QVERIFY(calls >= 4);
        // Only the pre-existing file remains, with its content unchanged.
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QFileInfo(old).fileName()});
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("earlier export"));
        old.close();

        // An uncancelled run replaces the old file and writes every predicted file.
        QVERIFY(run(o).ok);
        QCOMPARE(QDir(m_out->path()).entryList(QDir::Files | QDir::Hidden).size(), files.size());
        if (o.format == gfGeoPackage)
            QCOMPARE(layerOf(probe(o.fileName), "surveys").value("count").toInt(), 3 + 3001);
    }

    // A failure (no such folder) reports the error and leaves nothing.
    void failureReported()
    {
        TZtGisExportOptions o;
        // The missing subfolder makes the export fail. It must be reported as an error, not as a
        // cancel, and leave the output folder empty.
        o.fileName = m_out->filePath("missing/export.gpkg");
        const TZtGisExportResult r = run(o);
        QVERIFY(!r.ok);
        QVERIFY(!r.cancelled);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(QDir(m_out->path()).isEmpty());
    }

    // The dialog: labels in the session language, the browser's filter offered only with a
    // browser, the extension following the format, the export run with the opener called.
    void dialog()
    {
        {
            // Without a browser filter, the filtered-lakes choice is disabled, and the file name
            // defaults to LakeData.gpkg under Exports_Results.
            TFrmGisExportDialog without(nullptr, std::nullopt);
            without.FormLocalizeControls();
            QVERIFY(!without.RbnFilteredLakes->isEnabled());
            QVERIFY(without.RbnAllLakes->isChecked());
            QVERIFY(without.EdtFileName->text().endsWith("Exports_Results/LakeData.gpkg"));
            QCOMPARE(without.ChkShoreZones->text(), QStringLiteral("Shore Zones With Their Latest SFI"));
        }
        ZtCurrentUser().Language = QStringLiteral("2");
        // With filter {1, 3}, the filtered choice is enabled and preselected, and its label shows
        // the count 2.
        TFrmGisExportDialog d(nullptr, QSet<int>{1, 3});
        d.FormLocalizeControls();
        QCOMPARE(d.windowTitle(), QStringLiteral("Esporta in GIS"));
        QVERIFY(d.RbnFilteredLakes->isEnabled());
        QVERIFY(d.RbnFilteredLakes->isChecked());
        QCOMPARE(d.RbnFilteredLakes->text(), QStringLiteral("Laghi del filtro attuale del browser (2)"));
        // The combo index is set from the format enum, so the combo's order must match it. The
        // file extension follows the selection.
        d.CbxFormat->setCurrentIndex(gfKML);
        QVERIFY(d.EdtFileName->text().endsWith("/LakeData.kml"));
        d.CbxFormat->setCurrentIndex(gfGeoPackage);
        d.EdtFileName->setText(target("gpkg"));
        d.ChkSurveys->setChecked(false);
        d.ChkOpenAfter->setChecked(true);
        QStringList opened;
        // The hook records the file the dialog asks to open and reports success.
        ZtSetOpenUrlHook([&](const QUrl &url) {
            opened << url.toLocalFile();
            return true;
        });
        // Five more shore zones along Garda's shores, one per SFI class, for the README's picture.
        const char *const edges[] = {"38, 40, 30, 40", "38, 40, 40, 50", "20, 38, 48, 50", "20, 22, 30, 48",
                                     "22, 38, 30, 32"};
        // Zones 11 to 15 on lake 1 each get one survey with IFP equal to c. The edge values go, in
        // order, to the south, north, west and east minutes.
        for (int c = 1; c <= 5; ++c) {
            const QStringList e = QString::fromLatin1(edges[c - 1]).split(", ");
            m_folder->exec(
                QStringLiteral(
                    "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, LatitudeSouthDeg, LatitudeSouthMin, "
                    "LatitudeSouthSuf, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSuf, "
                    "LongitudeWestDeg, LongitudeWestMin, LongitudeWestSuf, LongitudeEastDeg, "
                    "LongitudeEastMin, LongitudeEastSuf) VALUES "
                    "(%1, 1, 'Class %2', 45, %3, '1', 45, %4, '1', 10, %5, '3', 10, %6, '3')")
                    .arg(10 + c)
                    .arg(c)
                    .arg(e[0], e[1], e[2], e[3]));
            m_folder->exec(QStringLiteral("INSERT INTO Survey (SurveyID, LakeID, ShoreID, SurveyDate, IFP) "
                                          "VALUES (%1, 1, %1, '2024-05-01T00:00:00', %2)")
                               .arg(10 + c)
                               .arg(c));
        }
        d.resize(560, 420);
        d.show();
        // The short wait lets the dialog paint before the screenshot.
        QTest::qWait(50);
        saveScreenshot(&d, QStringLiteral("gis-export-dialog-it.png"));
        QStringList told;
        // Messages take answers from replies in turn: Ok first, then Cancel once the list runs
        // out.
        QList<int> replies{mrOk};
        ZtSetMessageHandler([&](TZtMsgKind, const QList<TZtMsgButton> &, const QString &text) {
            told << text;
            return replies.isEmpty() ? int(mrCancel) : replies.takeFirst();
        });
        d.BtnExportClick();
        QVERIFY2(d.lastResult().ok, qPrintable(d.lastResult().error));
        QCOMPARE(opened, QStringList{target("gpkg")});
        // The user is told which file was written.
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(QDir::toNativeSeparators(target("gpkg"))), qPrintable(told[0]));
        // Exporting again over it asks first; No leaves the file as it was.
        const QDateTime written = QFileInfo(target("gpkg")).lastModified();
        replies << mrNo;
        d.BtnExportClick();
        ZtSetMessageHandler({});
        QCOMPARE(told.size(), 2);
        QVERIFY2(told[1].startsWith(QStringLiteral("Questi file esistono già")), qPrintable(told[1]));
        QCOMPARE(QFileInfo(target("gpkg")).lastModified(), written);
        QCOMPARE(opened.size(), 1);
        const QJsonObject ds = probe(target("gpkg"));
        // Three layers because surveys were unchecked; two lakes (Garda and Nowhere) from filter
        // {1, 3}; zones North and South plus the five new ones.
        QCOMPARE(ds.value("layers").toArray().size(), 3);
        QCOMPARE(layerOf(ds, "lakes").value("count").toInt(), 2);
        const QJsonObject zones = layerOf(ds, "shore_zones");
        QCOMPARE(zones.value("count").toInt(), 2 + 5);
        for (int c = 1; c <= 5; ++c)
            QCOMPARE(attr(featureOf(zones, "Shore Zone Name", QStringLiteral("Class %1").arg(c)), "SFI Class")
                         .toInt(),
                     c);
        // The written file is copied only when QUORVEL_SCREENSHOTS names a folder.
        if (!qEnvironmentVariableIsEmpty("QUORVEL_SCREENSHOTS"))
            QFile::copy(target("gpkg"), qEnvironmentVariable("QUORVEL_SCREENSHOTS") + "/gis-export.gpkg");
        // Once the export returns, the progress bar is hidden again and the export button is
        // enabled.
        QVERIFY(!d.PrgExport->isVisible());
        QVERIFY(d.BtnExport->isEnabled());
    }
};

QTEST_MAIN(TstGisExport)
#include "tst_gis_export.moc"
