#pragma once

#include "core/browser/ZtLakeCentre.h"
#include "core/browser/ZtMapSettings.h"

#include <QVariantMap>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <memory>

class QWebChannel;
class QWebEngineProfile;
class TZtMapTileHandler;
class TZtMapRequestFilter;

// What the page may see and say: its settings as JSON data, and its tile counts.
class TZtMapBridge : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QVariantMap config READ config CONSTANT)
public:
    explicit TZtMapBridge(QVariantMap config, QObject *parent) : QObject(parent), m_config(std::move(config))
    {}
    QVariantMap config() const { return m_config; }

public slots:
    // Every tile that loaded or failed.
    void tiles(int loaded, int failed) { emit tilesReported(loaded, failed); }
    // The visible tiles are done (loaded or failed); `outlines` when the offline layer took over.
    void ready(int loaded, int failed, bool outlines) { emit mapReady(loaded, failed, outlines); }

signals:
    void tilesReported(int loaded, int failed);
    void mapReady(int loaded, int failed, bool outlines);

private:
    QVariantMap m_config;
};

// The page stays on the map: every navigation away is refused.
class TZtMapPage : public QWebEnginePage
{
    Q_OBJECT
public:
    using QWebEnginePage::QWebEnginePage;
    static QUrl pageUrl();

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// The web map: a local Leaflet page centred on a lake at zoom 12, with tiles from the online
// source or an MBTiles file, over a bundled layer of country outlines for when no tile loads.
class TZtMapView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit TZtMapView(QWidget *parent = nullptr);
    ~TZtMapView() override;

    // Loads the page for the lake; earlier counts are cleared.
    void showLake(const QString &lakeName, const TZtLakeCentre &centre, const TZtTileSource &source,
                  const QString &accessibleName);
    int tilesLoaded() const { return m_loaded; }
    int tilesFailed() const { return m_failed; }
    bool showsOutlines() const { return m_outlines; }

    // Sandbox, proxy and the tile scheme, set once before the first web view exists.
    static void prepareWebEngine();
    static const char *tileScheme() { return "quorvel-tiles"; }

signals:
    void tilesReported(int loaded, int failed);
    void mapReady(int loaded, int failed, bool outlines);

private:
    QWebEngineProfile *m_profile = nullptr;
    TZtMapPage *m_page = nullptr;
    QWebChannel *m_channel = nullptr;
    TZtMapBridge *m_bridge = nullptr;
    TZtMapTileHandler *m_tiles = nullptr;
    TZtMapRequestFilter *m_filter = nullptr;
    int m_loaded = 0;
    int m_failed = 0;
    bool m_outlines = false;
};
