// The lake map window on a real web view (offscreen): MBTiles basemap, saving the view as the
// lake's default map, the offline outlines when no tile loads, and a page that stays put.
#include "MapFixtures.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/browser/ZtMapShots.h"
#include "core/localization/ZtLocalize.h"
#include "ui/browser/TFrmLakeMapForm.h"
#include "ui/browser/TZtMapView.h"
#include "ui/forms/ZtOpenFile.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace {
// Timeout in milliseconds for every QTRY wait below. QTRY returns as soon as its condition holds,
// so a long limit costs nothing when a real offscreen web view loads quickly.
constexpr int kWait = 60000;

// How many distinct colours (in steps of 32) a picture has, and whether it has one near `c`.
int colourCount(const QImage &image)
{
    // Samples every seventh pixel in each direction, which is enough to tell a flat page from
    // drawn tiles.
    QSet<int> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7) {
            const QRgb p = image.pixel(x, y);
            // Each channel is divided by 32, giving 8 buckets per channel packed into one int key;
            // for example (200, 60, 40) falls into buckets 6, 1, 1.
            colours.insert((qRed(p) / 32) << 16 | (qGreen(p) / 32) << 8 | (qBlue(p) / 32));
        }
    return int(colours.size());
}
bool hasColour(const QImage &image, QColor c)
{
    for (int y = 0; y < image.height(); y += 5)
        for (int x = 0; x < image.width(); x += 5) {
            const QColor p = image.pixelColor(x, y);
            // A pixel matches when each channel differs by less than 24, so a colour shifted a
            // little by JPEG compression or smoothing still counts; sampling every fifth pixel
            // keeps the scan short.
            if (std::abs(p.red() - c.red()) < 24 && std::abs(p.green() - c.green()) < 24 &&
                std::abs(p.blue() - c.blue()) < 24)
                return true;
        }
    return false;
}
} // namespace

class TstMap : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Every call of the form's report callback as (mode, id, value), in call order; init clears
    // it, so each test sees only its own reports.
    QList<std::tuple<int, int, int>> m_reports;

    // Lago di Prova: 45°48'-45°52'30" N, 9°14'-9°20' E; centre 45.8375 N, 9.283333 E.
    int addLake(const QString &name)
    {
        // The bounds 45°52'30" = 45.875 and 45°48' = 45.8 give the latitude (45.875 + 45.8) / 2 =
        // 45.8375; 9°20' and 9°14' give (9.3333 + 9.2333) / 2 = 9.283333.
        m_folder->exec(
            QStringLiteral(
                "INSERT INTO Lake (LakeName, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, "
                "LatitudeNorthSuf, LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSuf, "
                "LongitudeEastDeg, LongitudeEastMin, LongitudeEastSuf, LongitudeWestDeg, "
                "LongitudeWestMin, LongitudeWestSuf) VALUES ('%1', 45, 52, 30, '1', 45, 48, '1', "
                "9, 20, '3', 9, 14, '3')")
                .arg(name));
        // The insert gives no LakeID, so the new lake is the one with the highest ID.
        return m_folder->value(QStringLiteral("SELECT MAX(LakeID) FROM Lake")).toInt();
    }
    void setTileSource(const QString &source)
    {
        // Updates every System row; each test calls this before launch, so the window starts with
        // that tile source.
        m_folder->exec(QStringLiteral("UPDATE System SET MapTileSource = '%1'").arg(source));
    }
    TFrmLakeMapForm *launch(int lakeId)
    {
        // Launch returns null for an unknown lake and the cast keeps it null; the callback stores
        // each report in m_reports.
        auto *w = qobject_cast<TFrmLakeMapForm *>(
            TFrmLakeMapForm::Launch(lakeId, [this](TFormUnit, int mode, int id, int value) {
                m_reports << std::make_tuple(mode, id, value);
            }));
        // A fixed size keeps the map view, the saved picture and the screenshots the same size
        // from run to run.
        if (w)
            w->resize(720, 540);
        return w;
    }

private slots:
    void init()
    {
        // A fresh program folder and session for each test, so lakes, Document rows and map
        // pictures never carry over.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->openSession();
        m_reports.clear();
    }
    void cleanup()
    {
        // Map windows are top level and stay after a test ends, so they are deleted here, before
        // the folder and its session go.
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<TFrmLakeMapForm *>(w))
                delete w;
        m_folder.reset();
    }

    void mbtilesMapIsSavedAsDefaultMap()
    {
        const int lake = addLake(QStringLiteral("Lago di Prova"));
        // The tile that holds the lake centre at zoom 12; the MBTiles file covers the 7 by 7 block
        // around it, from x - 3 to x + 3 and from y - 3 to y + 3.
        const auto [x, y] = tileOf(45.8375, 9.283333, 12);
        // A checkerboard of two colours, so a capture shows the tiles and not a blank page.
        QVERIFY(makeMBTiles(
            m_folder->path() + QStringLiteral("/Data/field.mbtiles"), 12, x - 3, x + 3, y - 3, y + 3,
            [](int tx, int ty) { return (tx + ty) % 2 ? QColor(200, 60, 40) : QColor(60, 140, 200); },
            QStringLiteral("Field team basemap")));
        setTileSource(QStringLiteral("Data/field.mbtiles"));

        TFrmLakeMapForm *w = launch(lake);
        QVERIFY(w);
        // Before any tile loads the save button is off; once at least four tiles have loaded it
        // must be on.
        QVERIFY(!w->BtnMapPicSave->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(w->GoogleMap->tilesLoaded() >= 4, kWait);
        QVERIFY(w->BtnMapPicSave->isEnabled());
        QCOMPARE(w->BtnMapPicSave->text(), ZtLocalizeControl(QStringLiteral("Q19B")));
        // Loaded tiles may not be painted yet, so the grab is retried until the checkerboard's red
        // appears.
        QTRY_VERIFY_WITH_TIMEOUT(hasColour(w->GoogleMap->grab().toImage(), QColor(200, 60, 40)), kWait);
        QVERIFY(!w->GoogleMap->showsOutlines());
        saveScreenshot(w, QStringLiteral("map-mbtiles.png"));

        w->BtnMapPicSave->click();
        // The picture name is the lake name without blanks, followed by 1, inside the map shots
        // folder.
        const QString file = ZtMapShotsFolder() + QStringLiteral("LagodiProva1.jpg");
        QCOMPARE(w->savedFile(), file);
        const QImage shot(file);
        QCOMPARE(shot.size(), w->GoogleMap->size());
        QVERIFY(colourCount(shot) > 2);
        QVERIFY(hasColour(shot, QColor(200, 60, 40)));
        QVERIFY(hasColour(shot, QColor(60, 140, 200)));
        // The Document row holds the path relative to the program folder, with a forward slash,
        // and marks it as the lake's default map.
        QCOMPARE(m_folder
                     ->value(QStringLiteral(
                                 "SELECT COUNT(*) FROM Document WHERE LakeID = %1 AND DefaultMap = 1 AND "
                                 "FilePath = 'MapShots/LagodiProva1.jpg'")
                                 .arg(lake))
                     .toInt(),
                 1);
        // Only one Document row exists at this point, so its ID is read without a filter.
        const int documentId = m_folder->value(QStringLiteral("SELECT DocumentID FROM Document")).toInt();

        // The second capture replaces the same picture and adds no row.
        w->BtnMapPicSave->click();
        QCOMPARE(w->savedFile(), file);
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 1);
        QCOMPARE(QDir(ZtMapShotsFolder()).entryList(QDir::Files),
                 QStringList{QStringLiteral("LagodiProva1.jpg")});
        // Each click reports faModify with the lake and the same document ID, once per save.
        QCOMPARE(m_reports, (QList<std::tuple<int, int, int>>{{faModify, lake, documentId},
                                                              {faModify, lake, documentId}}));
    }

    void noTileSourceShowsOutlinesAndCannotSave()
    {
        const int lake = addLake(QStringLiteral("Lago senza sfondo"));
        // This file does not exist, so no tile can load and the map has to fall back to its
        // outlines.
        setTileSource(QStringLiteral("Data/missing.mbtiles"));
        TFrmLakeMapForm *w = launch(lake);
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w->GoogleMap->showsOutlines(), kWait);
        QCOMPARE(w->GoogleMap->tilesLoaded(), 0);
        // Tiles were requested and failed, rather than never being asked for.
        QVERIFY(w->GoogleMap->tilesFailed() > 0);
        QVERIFY(!w->BtnMapPicSave->isEnabled());
        QCOMPARE(w->LblMapStatus->text(), ZtLocalizeControl(QStringLiteral("Q19G")));
        // Land and sea of the outline layer are drawn.
        QTRY_VERIFY_WITH_TIMEOUT(hasColour(w->GoogleMap->grab().toImage(), QColor(0xf2, 0xef, 0xe9)) &&
                                     hasColour(w->GoogleMap->grab().toImage(), QColor(0xb5, 0xd0, 0xd0)),
                                 kWait);
        saveScreenshot(w, QStringLiteral("map-outlines.png"));
        // Clicking does nothing either (the save needs a loaded tile).
        QVERIFY(!w->BtnMapPicSaveClick());
        // The refused click returns false and adds no Document row.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document")).toInt(), 0);
    }

    void italianTexts()
    {
        // Language "2" is the setting that the Italian texts expected below go with.
        ZtCurrentUser().Language = QStringLiteral("2");
        const int lake = addLake(QStringLiteral("Lago di Prova"));
        setTileSource(QStringLiteral("Data/missing.mbtiles"));
        TFrmLakeMapForm *w = launch(lake);
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w->GoogleMap->showsOutlines(), kWait);
        QCOMPARE(w->windowTitle(), QStringLiteral("Mappa del lago - Lago di Prova"));
        QCOMPARE(w->BtnMapPicSave->text(), QStringLiteral("Salva mappa"));
        QCOMPARE(w->BtnClose->text(), QStringLiteral("Chiudi"));
        QCOMPARE(w->BtnMapPicLaunch->text(), QStringLiteral("Apri nel browser web"));
        QCOMPARE(w->GoogleMap->accessibleName(), QStringLiteral("Mappa di Lago di Prova"));
        QVERIFY(w->LblMapStatus->text().startsWith(QLatin1String("Impossibile caricare")));
        QTRY_VERIFY_WITH_TIMEOUT(hasColour(w->GoogleMap->grab().toImage(), QColor(0xb5, 0xd0, 0xd0)) &&
                                     hasColour(w->GoogleMap->grab().toImage(), QColor(0xf2, 0xef, 0xe9)),
                                 kWait);
        // The colour check passes as soon as both colours show anywhere, so a short pause lets the
        // page finish drawing before the screenshot.
        QTest::qWait(300);
        saveScreenshot(w, QStringLiteral("map-outlines-it.png"));
    }

    void pageStaysOnTheMap()
    {
        const int lake = addLake(QStringLiteral("Lago fermo"));
        setTileSource(QStringLiteral("Data/missing.mbtiles"));
        TFrmLakeMapForm *w = launch(lake);
        QVERIFY(w);
        QTRY_VERIFY_WITH_TIMEOUT(w->GoogleMap->showsOutlines(), kWait);
        bool finished = false;
        // The script tries two ways off the page: it sets location.href to an outside site, and it
        // clicks a link to a bundled resource. The closing 1 gives the script a result, so the
        // callback runs with a value.
        w->GoogleMap->page()->runJavaScript(
            QStringLiteral("window.location.href = 'https://example.com/';"
                           "document.body.innerHTML += '<a id=\"l\" href=\"qrc:/map/leaflet.js\">x</a>';"
                           "document.getElementById('l').click(); 1"),
            [&finished](const QVariant &) { finished = true; });
        // The callback only says that the script ran; the extra 500 ms gives any navigation time
        // to start before the URL is compared with the map page's own address.
        QTRY_VERIFY_WITH_TIMEOUT(finished, kWait);
        QTest::qWait(500);
        QCOMPARE(w->GoogleMap->url(), TZtMapPage::pageUrl());
    }

    void missingLakeOpensNothing()
    {
        // Lake 4242 does not exist in a fresh folder, so no window opens and no link is built.
        QVERIFY(!TFrmLakeMapForm::Launch(4242));
        QVERIFY(ZtLakeMapLink(4242).isEmpty());
        const int lake = addLake(QStringLiteral("Lago"));
        // With no link template set, the link is the OpenStreetMap address at zoom 12 for the lake
        // centre, with the latitude in seven decimals and the longitude in general format.
        QCOMPARE(ZtLakeMapLink(lake),
                 QStringLiteral("https://www.openstreetmap.org/#map=12/45.8375000/9.283333"));
    }
};

QTEST_MAIN(TstMap)
#include "tst_browser_map.moc"
