// The map's rules without a web view: lake centre and link text, picture names and places,
// MBTiles reading, saving a capture as the lake's default map, and the settings columns.
#include "MapFixtures.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/browser/ZtLakeCentre.h"
#include "core/browser/ZtMBTiles.h"
#include "core/browser/ZtMapSettings.h"
#include "core/browser/ZtMapShots.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>
#include <cmath>

// Registered so that TZtLakeBounds can be a column of QTest data tables.
Q_DECLARE_METATYPE(TZtLakeBounds)

namespace {
// Holds all four placeholders, so one comparison checks centre and span together; the expected
// links are the part after "ie=UTF8&".
const QString kPartTemplate =
    QStringLiteral("http://maps.example.com/?ie=UTF8&ll={lat},{lon}&spn={latspan},{lonspan}");

// Builds one coordinate from degrees, minutes, seconds and a one-character suffix; in the expected
// links below, suffixes "2" and "4" turn into negative values.
TZtCoordinate c(double deg, double min, double sec, const char *suf)
{
    return TZtCoordinate{deg, min, sec, QLatin1String(suf)};
}

// A 320 by 200 picture in one colour with a black vertical line every 20 pixels, so it is not
// flat; pixel (10, 10) lies between lines and keeps the fill colour.
QImage picture(QColor colour)
{
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(colour);
    for (int x = 0; x < 320; x += 20)
        for (int y = 0; y < 200; ++y)
            image.setPixelColor(x, y, Qt::black);
    return image;
}

QByteArray fileHash(const QString &path)
{
    QFile f(path);
    // A file that cannot be read hashes to an empty array, which never equals a real SHA-256
    // result.
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}
} // namespace

class TstMapCore : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    int addLake(const QString &name)
    {
        // Quotes in the name are doubled so that a name such as Lac d'Annecy fits inside the SQL
        // literal; only latitude bounds are set.
        m_folder->exec(
            QStringLiteral(
                "INSERT INTO Lake (LakeName, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSuf, "
                "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSuf) VALUES ('%1', 45, 52, '1', "
                "45, 48, '1')")
                .arg(QString(name).replace(QLatin1Char('\''), QLatin1String("''"))));
        return m_folder->value(QStringLiteral("SELECT MAX(LakeID) FROM Lake")).toInt();
    }
    // The session's main connection, which these tests pass to ZtSaveMapCapture and
    // ZtReadMapSettings.
    TZtConnection &conn() { return *m_folder->dataModule()->ADOConnMain; }
    // Counts one lake's Document rows that are marked as default map; a save must keep this at
    // one.
    int defaultMaps(int lakeId)
    {
        return m_folder
            ->value(QStringLiteral("SELECT COUNT(*) FROM Document WHERE DefaultMap = 1 AND LakeID = %1")
                        .arg(lakeId))
            .toInt();
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->openSession();
    }
    void cleanup()
    {
        // Undoes the Italian default locale that linkText sets, so later tests format numbers in
        // the C locale.
        QLocale::setDefault(QLocale::c());
        m_folder.reset();
    }

    void linkText_data()
    {
        QTest::addColumn<TZtLakeBounds>("bounds");
        QTest::addColumn<QString>("link");
        // Here 45.875 and 45.8 give centre 45.8375 and span 0.075, and 9.3333 and 9.2333 give
        // 9.283333 and 0.1. Latitude and spans are printed with seven decimals, the longitude
        // centre in general format.
        QTest::newRow("north-east") << TZtLakeBounds{c(45, 52, 30, "1"), c(45, 48, 0, "1"), c(9, 20, 0, "3"),
                                                     c(9, 14, 0, "3")}
                                    << "ll=45.8375000,9.283333&spn=0.0750000,0.1000000";
        // Suffixes 2 and 4 make the bounds negative: latitudes -15.25 and -16.5 give centre
        // -15.875 and span 1.25, and longitudes -68.5 and -70 give -69.25 and span 1.5.
        QTest::newRow("south-west") << TZtLakeBounds{c(15, 15, 0, "2"), c(16, 30, 0, "2"), c(68, 30, 0, "4"),
                                                     c(70, 0, 0, "4")}
                                    << "ll=-15.8750000,-69.25&spn=1.2500000,1.5000000";
        // All-zero bounds still give a full link. In the next row latitudes 1 and 0.5 give 0.75
        // and span 0.5, while the empty west bound leaves the longitude at the east bound, 10,
        // with span 0.
        QTest::newRow("all zero") << TZtLakeBounds{} << "ll=0.0000000,0&spn=0.0000000,0.0000000";
        // Below one whole degree a bound still counts; only an empty bound collapses its pair.
        QTest::newRow("under one degree, one empty bound")
            << TZtLakeBounds{c(1, 0, 0, "1"), c(0, 30, 0, "1"), c(10, 0, 0, "3"), c(0, 0, 0, "")}
            << "ll=0.7500000,10&spn=0.5000000,0.0000000";
        // Seconds count as stored: 36.36" makes the north bound 46.0101, so the centre is 46.00505
        // and the span 0.0101. The longitudes 12.5 and about 12.4999972 give a centre that general
        // format rounds to 12.5, and a span of about 0.0000028.
        QTest::newRow("seconds as stored")
            << TZtLakeBounds{c(46, 0, 36.36, "1"), c(46, 0, 0, "1"), c(12, 30, 0, "3"), c(12, 29, 59.99, "3")}
            << "ll=46.0050500,12.5&spn=0.0101000,0.0000028";
        // 0°10' N and 0°20' with suffix 2 are 0.1667 and -0.3333, so the centre is -0.0833333 and
        // the span 0.5; 0°6' E and 0°30' with suffix 4 are 0.1 and -0.5, so the centre is -0.2 and
        // the span 0.6.
        QTest::newRow("across the equator and the meridian")
            << TZtLakeBounds{c(0, 10, 0, "1"), c(0, 20, 0, "2"), c(0, 6, 0, "3"), c(0, 30, 0, "4")}
            << "ll=-0.0833333,-0.2&spn=0.5000000,0.6000000";
    }
    void linkText()
    {
        QFETCH(TZtLakeBounds, bounds);
        QFETCH(QString, link);
        const QString base = QStringLiteral("http://maps.example.com/?ie=UTF8&");
        // The same text must come out in the C locale and again under the Italian locale set next,
        // whose decimal separator is a comma.
        QCOMPARE(ZtMapLink(kPartTemplate, ZtLakeCentre(bounds, cvMap)), base + link);
        // The Italian decimal comma never reaches the address.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(ZtMapLink(kPartTemplate, ZtLakeCentre(bounds, cvMap)), base + link);
    }

    void linkTemplates()
    {
        const TZtLakeCentre centre = ZtLakeCentre(
            TZtLakeBounds{c(45, 52, 30, "1"), c(45, 48, 0, "1"), c(9, 20, 0, "3"), c(9, 14, 0, "3")}, cvMap);
        // An empty template falls back to the OpenStreetMap address at zoom 12.
        QCOMPARE(ZtMapLink(QString(), centre),
                 QStringLiteral("https://www.openstreetmap.org/#map=12/45.8375000/9.283333"));
        // The setting opens web addresses only.
        QCOMPARE(ZtMapLink(QStringLiteral("file:///etc/passwd?{lat}"), centre), QString());
        // A template that is not an http or https address gives an empty link; the tests cover a
        // file address, a script address and a plain path.
        QCOMPARE(ZtMapLink(QStringLiteral("javascript:alert({lat})"), centre), QString());
        QCOMPARE(ZtMapLink(QStringLiteral("/usr/bin/xterm"), centre), QString());
    }

    // cvDisplay rounds seconds to whole numbers before it averages, so 36.36 becomes 36 and 29.5
    // becomes 30. cvMap keeps 36.36, so the two latitudes differ.
    void displayVariantRoundsSeconds()
    {
        const TZtLakeBounds b{c(46, 0, 36.36, "1"), c(46, 0, 0, "1"), c(12, 0, 29.5, "3"), c(12, 0, 0, "3")};
        const TZtLakeCentre display = ZtLakeCentre(b, cvDisplay);
        QCOMPARE(display.Latitude, 46 + 36.0 / 3600 / 2);
        QCOMPARE(display.Longitude, 12 + 30.0 / 3600 / 2);
        QVERIFY(ZtLakeCentre(b, cvMap).Latitude != display.Latitude);
    }

    void generalFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // General format keeps at most seven significant digits and drops trailing zeros, so 10
        // prints as 10 and 123.4567891 as 123.4568.
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("whole") << 10.0 << "10";
        QTest::newRow("seven digits") << 123.4567891 << "123.4568";
        QTest::newRow("small") << 0.00012345678 << "0.0001234568";
        // Very small values switch to exponent form with a capital E and an unpadded exponent, as
        // in 1E-6, while 0.00012345678 still prints in plain form.
        QTest::newRow("tiny") << 0.000001 << "1E-6";
        QTest::newRow("negative") << -9.2666666667 << "-9.266667";
    }
    void generalFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(ZtFormatGeneral7(value), text);
    }

    void pictureNames_data()
    {
        QTest::addColumn<QString>("lakeName");
        QTest::addColumn<QString>("base");
        // The base keeps letters, accented ones included, digits, dashes and underscores; blanks,
        // slashes, dots, quotes, colons, stars, question marks and backslashes are dropped.
        QTest::newRow("blanks") << "Lago di Prova"
                                << "LagodiProva";
        QTest::newRow("climbing out") << "a/../../x"
                                      << "ax";
        // When nothing is left, the base is Lake followed by the lake ID, here 7.
        QTest::newRow("only dots") << "../.."
                                   << "Lake7";
        QTest::newRow("empty") << ""
                               << "Lake7";
        QTest::newRow("accents kept") << "Wörthersee"
                                      << "Wörthersee";
        QTest::newRow("quote, colon, star") << "Lac d'Annecy: *?\\"
                                            << "LacdAnnecy";
        QTest::newRow("dash and underscore") << "Lago_di-Garda"
                                             << "Lago_di-Garda";
    }
    void pictureNames()
    {
        QFETCH(QString, lakeName);
        QFETCH(QString, base);
        // Only the base is returned; saving adds the number and .jpg, as in LagodiProva1.jpg.
        QCOMPARE(ZtMapShotBaseName(lakeName, 7), base);
    }

    void pathsInsideFolder()
    {
        const QString shots = ZtMapShotsFolder();
        QDir().mkpath(shots);
        // A path counts only if it lies strictly below the folder: a .. that climbs out is
        // outside, and so is the folder itself.
        QVERIFY(ZtPathInsideFolder(shots + QStringLiteral("x1.jpg"), shots));
        QVERIFY(!ZtPathInsideFolder(shots + QStringLiteral("../x1.jpg"), shots));
        QVERIFY(!ZtPathInsideFolder(shots, shots));
        // A link inside the folder that leads out of it is outside.
        QVERIFY(QFile::link(m_folder->path(), shots + QStringLiteral("out")));
        // The symbolic link out points at the program folder, so a path through it resolves
        // outside MapShots and is rejected.
        QVERIFY(!ZtPathInsideFolder(shots + QStringLiteral("out/x1.jpg"), shots));
    }

    void firstCaptureThenOverwrite()
    {
        const int lake = addLake(QStringLiteral("Lago di Prova"));
        // A picture left from a deleted document keeps its name.
        QDir().mkpath(ZtMapShotsFolder());
        // A LagodiProva1.jpg with no Document row makes the save take the next free number, 2, and
        // leave that file alone.
        QFile left(ZtMapShotsFolder() + QStringLiteral("LagodiProva1.jpg"));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write("old");
        left.close();

        const TZtMapSaveResult first =
            ZtSaveMapCapture(conn(), lake, QStringLiteral("Lago di Prova"), picture(Qt::red));
        QVERIFY2(first.Ok, qPrintable(first.Error));
        QVERIFY(!first.Overwritten);
        QCOMPARE(first.FilePath, ZtMapShotsFolder() + QStringLiteral("LagodiProva2.jpg"));
        // The new row has the relative path, an empty description, DefaultPhoto 0, DefaultMap 1,
        // and the current user's initials as both CreateID and ChangeID.
        QCOMPARE(m_folder
                     ->value(QStringLiteral(
                         "SELECT FilePath || '|' || IFNULL(FileDescription, '') || '|' || DefaultPhoto || "
                         "'|' || DefaultMap || '|' || CreateID || '|' || ChangeID FROM Document"))
                     .toString(),
                 QStringLiteral("MapShots/LagodiProva2.jpg||0|1|%1|%1").arg(ZtCurrentUser().UserInitials));
        QCOMPARE(first.DocumentId,
                 m_folder->value(QStringLiteral("SELECT DocumentID FROM Document")).toInt());
        const QImage written(first.FilePath);
        QCOMPARE(written.size(), QSize(320, 200));
        // Red above 200 and green below 60 leave room for JPEG changes to the red fill.
        QVERIFY(qRed(written.pixel(10, 10)) > 200 && qGreen(written.pixel(10, 10)) < 60);
        const QByteArray before = fileHash(first.FilePath);

        // A second capture for the same lake finds its own default map and writes over that file,
        // keeping both the path and the document ID.
        const TZtMapSaveResult second =
            ZtSaveMapCapture(conn(), lake, QStringLiteral("Lago di Prova"), picture(Qt::blue));
        QVERIFY2(second.Ok, qPrintable(second.Error));
        QVERIFY(second.Overwritten);
        QCOMPARE(second.FilePath, first.FilePath);
        QCOMPARE(second.DocumentId, first.DocumentId);
        QVERIFY(fileHash(second.FilePath) != before);
        QVERIFY(qBlue(QImage(second.FilePath).pixel(10, 10)) > 200);
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 1);
        // Two files remain: the left-over LagodiProva1.jpg and the overwritten LagodiProva2.jpg.
        QCOMPARE(QDir(ZtMapShotsFolder()).entryList(QDir::Files).size(), 2);
    }

    void usersOwnMapIsKept()
    {
        const int lake = addLake(QStringLiteral("Lago Blu"));
        QDir().mkpath(m_folder->path() + QStringLiteral("/Docs"));
        const QString own = m_folder->path() + QStringLiteral("/Docs/carta.png");
        QVERIFY(picture(Qt::green).save(own));
        const QByteArray ownHash = fileHash(own);
        // The user's own default map, stored with a backslash path outside MapShots, which the
        // capture must not write over.
        m_folder->exec(
            QStringLiteral("INSERT INTO Document (LakeID, FilePath, DefaultPhoto, DefaultMap) VALUES (%1, "
                           "'Docs\\carta.png', 0, 1)")
                .arg(lake));
        const int ownId = m_folder->value(QStringLiteral("SELECT MAX(DocumentID) FROM Document")).toInt();

        const TZtMapSaveResult r =
            ZtSaveMapCapture(conn(), lake, QStringLiteral("Lago Blu"), picture(Qt::red));
        QVERIFY2(r.Ok, qPrintable(r.Error));
        QVERIFY(!r.Overwritten);
        // The user's file stays byte for byte the same; its row loses DefaultMap, and the new
        // LagoBlu1.jpg becomes the only default map.
        QCOMPARE(fileHash(own), ownHash);
        QCOMPARE(defaultMaps(lake), 1);
        QCOMPARE(
            m_folder
                ->value(QStringLiteral("SELECT DefaultMap FROM Document WHERE DocumentID = %1").arg(ownId))
                .toInt(),
            0);
        QCOMPARE(
            m_folder->value(QStringLiteral("SELECT FilePath FROM Document WHERE DefaultMap = 1")).toString(),
            QStringLiteral("MapShots/LagoBlu1.jpg"));
    }

    void nameCannotLeaveMapShots()
    {
        const QString name = QStringLiteral("a/../../x");
        const int lake = addLake(name);
        // The name a/../../x reduces to the base ax, so the file lands inside MapShots as ax1.jpg.
        const TZtMapSaveResult r = ZtSaveMapCapture(conn(), lake, name, picture(Qt::red));
        QVERIFY2(r.Ok, qPrintable(r.Error));
        QCOMPARE(r.FilePath, ZtMapShotsFolder() + QStringLiteral("ax1.jpg"));
        QVERIFY(ZtPathInsideFolder(r.FilePath, ZtMapShotsFolder()));
        QCOMPARE(QDir(ZtMapShotsFolder()).entryList(QDir::Files), QStringList{QStringLiteral("ax1.jpg")});
        QVERIFY(!QFileInfo::exists(m_folder->path() + QStringLiteral("/x1.jpg")));
        QVERIFY(!QFileInfo::exists(QFileInfo(m_folder->path()).absolutePath() + QStringLiteral("/x1.jpg")));
    }

    void failuresLeaveNothing()
    {
        const int lake = addLake(QStringLiteral("Lago"));
        // MapShots is a file: nothing can be written below it.
        QFile blocker(ZtMapShotsFolder().chopped(1));
        // ZtMapShotsFolder ends in a separator, so chopped(1) names the folder itself; a file with
        // that name keeps the folder from being created.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        TZtMapSaveResult r = ZtSaveMapCapture(conn(), lake, QStringLiteral("Lago"), picture(Qt::red));
        QVERIFY(!r.Ok);
        QVERIFY(!r.Error.isEmpty());
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 0);
        QVERIFY(blocker.remove());

        // A lake deleted meanwhile: the picture goes again and no row points at it.
        r = ZtSaveMapCapture(conn(), lake + 100, QStringLiteral("Lago"), picture(Qt::red));
        // For an unknown lake the picture is removed again, no row is left, and no transaction
        // stays open on the connection.
        QVERIFY(!r.Ok);
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 0);
        QCOMPARE(QDir(ZtMapShotsFolder()).entryList(QDir::Files), QStringList());
        QVERIFY(!conn().inTransaction());

        // No picture at all.
        r = ZtSaveMapCapture(conn(), lake, QStringLiteral("Lago"), QImage());
        // A null image fails without adding a row.
        QVERIFY(!r.Ok);
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 0);
    }

    void mbtilesReading()
    {
        const QString file = m_folder->path() + QStringLiteral("/base.mbtiles");
        QVERIFY(makeMBTiles(
            file, 3, 1, 2, 5, 5, [](int x, int) { return x == 1 ? QColor(Qt::red) : QColor(Qt::blue); },
            QStringLiteral("Survey team")));
        TZtMBTiles tiles;
        QVERIFY(tiles.open(file));
        QCOMPARE(tiles.metadata(QStringLiteral("attribution")), QStringLiteral("Survey team"));
        // MBTiles rows count from the bottom: zoom 3 has 8 rows, so row 5 from the top is 8 - 1 -
        // 5 = 2 in the file.
        const QByteArray t = tiles.tile(3, 2, 5); // row 5 from the top is row 2 in the file
        QCOMPARE(TZtMBTiles::mimeType(t), QByteArray("image/png"));
        QCOMPARE(QImage::fromData(t).pixelColor(0, 0), QColor(Qt::blue));
        // The stored range is x 1 to 2 with y 5 only; outside it, or with a negative zoom, tile
        // returns an empty array.
        QVERIFY(tiles.tile(3, 2, 2).isEmpty());
        QVERIFY(tiles.tile(3, 9, 5).isEmpty());
        QVERIFY(tiles.tile(-1, 0, 0).isEmpty());

        TZtMBTiles none;
        QVERIFY(!none.open(m_folder->path() + QStringLiteral("/missing.mbtiles")));
        // open fails both on a missing file and on an SQLite file that holds no tiles.
        QVERIFY(!none.open(m_folder->databaseFile())); // an SQLite file without tiles
    }

    void tileSources()
    {
        // An empty source means the online default, with an OpenStreetMap attribution.
        TZtTileSource s = ZtTileSource(QString());
        QCOMPARE(s.SourceKind, TZtTileSource::Online);
        QCOMPARE(s.UrlTemplate, ZtDefaultTileUrl());
        QVERIFY(s.Attribution.contains(QLatin1String("OpenStreetMap")));
        s = ZtTileSource(QStringLiteral("https://tiles.example.org/{z}/{x}/{y}.png"));
        QCOMPARE(s.SourceKind, TZtTileSource::Online);
        // For any other web address the attribution is its host name.
        QCOMPARE(s.Attribution, QStringLiteral("tiles.example.org"));
        // A backslash path is read as an MBTiles file relative to the program folder, and the
        // resulting path uses forward slashes.
        s = ZtTileSource(QStringLiteral("Data\\field.mbtiles"));
        QCOMPARE(s.SourceKind, TZtTileSource::MBTiles);
        QCOMPARE(s.File, m_folder->path() + QStringLiteral("/Data/field.mbtiles"));
    }

    void olderDatabaseGetsTheMapColumns()
    {
        // Starts over without the session that init opened, so the older System table is in place
        // before any session opens.
        m_folder.reset();
        m_folder = std::make_unique<TestProgramFolder>();
        // The System table as an older program made it, with its row.
        m_folder->exec(QStringLiteral("DROP TABLE System"));
        m_folder->exec(QStringLiteral(
            "CREATE TABLE System (RecordID INTEGER NOT NULL PRIMARY KEY, DateOrder VARCHAR(1), "
            "LastUserID VARCHAR(20), LastInterfaceStyle VARCHAR(1), LastUseShadowsInd VARCHAR(1), "
            "CreateID VARCHAR(3), CreateDate DATETIME, ChangeID VARCHAR(3), ChangeDate DATETIME)"));
        m_folder->exec(QStringLiteral("INSERT INTO System (RecordID, DateOrder) VALUES (1, 'Y')"));
        // Opening the session adds the map columns to the old table, which the UPDATE below needs;
        // the existing DateOrder 'Y' still reads as doYMD.
        m_folder->openSession();
        QCOMPARE(ZtSystem().DateOrder, doYMD);
        m_folder->exec(QStringLiteral(
            "UPDATE System SET MapTileSource = 'Data/base.mbtiles', MapLinkTemplate = 'https://x/{lat}'"));
        const TZtMapSettings s = ZtReadMapSettings(conn());
        QCOMPARE(s.TileSource, QStringLiteral("Data/base.mbtiles"));
        QCOMPARE(s.LinkTemplate, QStringLiteral("https://x/{lat}"));
        // A second session finds the columns there and leaves the row alone.
        m_folder->openSession();
        // After the second session the single row still holds both the old DateOrder and the new
        // tile source.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT DateOrder || MapTileSource FROM System")).toString(),
                 QStringLiteral("YData/base.mbtiles"));
    }
};

QTEST_GUILESS_MAIN(TstMapCore)
#include "tst_browser_mapcore.moc"
