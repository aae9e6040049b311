/*
 * Shows one lake on a local web map page inside an isolated browser profile. prepareWebEngine()
 * registers the tile scheme once. The constructor builds an off-the-record profile that carries
 * the tile handler and the request filter, plus a page that stays on its own URL. showLake()
 * points the handler or the filter at the chosen tile source, replaces the channel's bridge with
 * one holding the page's settings, and reloads the page. The page reports tile counts back through
 * the bridge, and the view stores and re-emits them.
 */
#include "ui/browser/TZtMapView.h"

#include "core/browser/ZtMBTiles.h"

#include <QBuffer>
#include <QNetworkProxyFactory>
#include <QRegularExpression>
#include <QWebChannel>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <unistd.h>

// Serves "quorvel-tiles:/z/x/y" from the MBTiles file chosen in the settings; the page never
// names a file.
class TZtMapTileHandler : public QWebEngineUrlSchemeHandler
{
public:
    explicit TZtMapTileHandler(QObject *parent) : QWebEngineUrlSchemeHandler(parent) {}
    // Closes any open file first, so an empty name leaves no file open and every tile request then
    // fails.
    void setFile(const QString &file)
    {
        m_tiles.close();
        if (!file.isEmpty())
            m_tiles.open(file);
    }
    void requestStarted(QWebEngineUrlRequestJob *job) override
    {
        // Zoom takes one or two digits and x and y up to nine, so each fits an int; any other
        // path, including an extra segment, is refused as not found.
        static const QRegularExpression path(QStringLiteral("^/(\\d{1,2})/(\\d{1,9})/(\\d{1,9})$"));
        const QRegularExpressionMatch m = path.match(job->requestUrl().path());
        if (!m.hasMatch() || !m_tiles.isOpen()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        const QByteArray tile =
            m_tiles.tile(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        // A tile absent from the file is refused as not found rather than served as an empty
        // image.
        if (tile.isEmpty()) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        // The buffer is parented to the job, so it is freed with the request; the MIME type is
        // taken from the tile's bytes.
        auto *buffer = new QBuffer(job);
        buffer->setData(tile);
        job->reply(TZtMBTiles::mimeType(tile), buffer);
    }

private:
    TZtMBTiles m_tiles;
};

// Only the page's own files and tile images leave the page: anything else is blocked.
class TZtMapRequestFilter : public QWebEngineUrlRequestInterceptor
{
public:
    explicit TZtMapRequestFilter(QObject *parent) : QWebEngineUrlRequestInterceptor(parent) {}
    void setTileHost(const QString &host) { m_tileHost = host.toLower(); }
    // Each request starts blocked and passes only under one rule. Allowed are qrc files under
    // /map/ plus the web channel script, images over the tile scheme or data URLs, and images over
    // http or https from the one configured tile host. With an empty host, as set for MBTiles
    // sources, no remote request passes.
    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const QString scheme = url.scheme();
        bool allowed = false;
        if (scheme == QLatin1String("qrc"))
            allowed = url.path().startsWith(QLatin1String("/map/")) ||
                      url.path() == QLatin1String("/qtwebchannel/qwebchannel.js");
        else if (scheme == QLatin1String(TZtMapView::tileScheme()) || scheme == QLatin1String("data"))
            allowed = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage;
        else if (scheme == QLatin1String("https") || scheme == QLatin1String("http"))
            allowed = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeImage &&
                      !m_tileHost.isEmpty() && url.host().toLower() == m_tileHost;
        info.block(!allowed);
    }

private:
    QString m_tileHost;
};

QUrl TZtMapPage::pageUrl()
{
    return QUrl(QStringLiteral("qrc:/map/map.html"));
}

// Only a main-frame load of the map page itself is accepted; query and fragment are dropped before
// comparing, so the page URL with either still counts.
bool TZtMapPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    return isMainFrame && url.adjusted(QUrl::RemoveFragment | QUrl::RemoveQuery) == pageUrl();
}

// The static flag makes every call after the first a no-op. Scheme registration has to happen
// before any Qt WebEngine object is created, which is why the constructor calls this first.
void TZtMapView::prepareWebEngine()
{
    static bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    // Chromium's sandbox refuses to run as root (CI machines, containers): only then is it off.
    if (::geteuid() == 0 && qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // Tiles go through the desktop's proxy settings like any other program.
    QNetworkProxyFactory::setUseSystemConfiguration(true);
    // Path syntax means tile URLs carry no host, only /z/x/y; the secure flag gives them the
    // security treatment of https content.
    QWebEngineUrlScheme scheme(tileScheme());
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme);
    QWebEngineUrlScheme::registerScheme(scheme);
}

TZtMapView::TZtMapView(QWidget *parent) : QWebEngineView(parent)
{
    prepareWebEngine();
    setObjectName(QStringLiteral("GoogleMap"));
    m_profile = new QWebEngineProfile(this); // off the record: nothing of the map is kept on disk
    m_tiles = new TZtMapTileHandler(this);
    // Handler and filter are installed on this profile, so they apply only to this view's page.
    m_profile->installUrlSchemeHandler(tileScheme(), m_tiles);
    m_filter = new TZtMapRequestFilter(this);
    m_profile->setUrlRequestInterceptor(m_filter);
    m_page = new TZtMapPage(m_profile, this);
    QWebEngineSettings *s = m_page->settings();
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls,
                    true); // tile images only, see filter
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    setPage(m_page);
    // The channel stays for the page's lifetime; showLake() swaps only the object registered on
    // it.
    m_channel = new QWebChannel(this);
    m_page->setWebChannel(m_channel);
    setContextMenuPolicy(Qt::NoContextMenu);
}

TZtMapView::~TZtMapView()
{
    // The page must go before its profile.
    setPage(nullptr);
    // The page is a child of this view, but deleting it here makes it go before the profile when
    // Qt frees the remaining children.
    delete m_page;
}

void TZtMapView::showLake(const QString &lakeName, const TZtLakeCentre &centre, const TZtTileSource &source,
                          const QString &accessibleName)
{
    // Counts and the outline flag are cleared before the new page reports, so the getters never
    // show the previous lake's values.
    m_loaded = 0;
    m_failed = 0;
    m_outlines = false;
    QVariantMap config;
    config.insert(QStringLiteral("lakeName"), lakeName);
    config.insert(QStringLiteral("label"), accessibleName);
    config.insert(QStringLiteral("lat"), centre.Latitude);
    config.insert(QStringLiteral("lon"), centre.Longitude);
    config.insert(QStringLiteral("zoom"), 12);
    QString tileUrl;
    QString attribution = source.Attribution;
    // MBTiles: the handler serves the file and the filter gets no tile host, so only scheme URLs
    // load tiles. The page receives a template whose {z}/{x}/{y} fill the handler's path pattern.
    if (source.SourceKind == TZtTileSource::MBTiles) {
        m_tiles->setFile(source.File);
        m_filter->setTileHost({});
        tileUrl = QLatin1String(tileScheme()) + QStringLiteral(":/{z}/{x}/{y}");
        // A second, local reader supplies the attribution, and only when the source has none.
        TZtMBTiles file;
        if (attribution.isEmpty() && file.open(source.File))
            attribution = file.metadata(QStringLiteral("attribution"));
    } else {
        // Online: the handler is emptied and the filter admits images only from the template's
        // host.
        m_tiles->setFile({});
        m_filter->setTileHost(QUrl(source.UrlTemplate).host());
        tileUrl = source.UrlTemplate;
    }
    config.insert(QStringLiteral("tileUrl"), tileUrl);
    config.insert(QStringLiteral("attribution"), attribution);
    config.insert(QStringLiteral("outlinesAttribution"), QStringLiteral("Natural Earth"));

    // The old bridge leaves the channel at once, but deleteLater defers freeing it until control
    // returns to the event loop.
    if (m_bridge) {
        m_channel->deregisterObject(m_bridge);
        m_bridge->deleteLater();
    }
    // The new bridge is registered before the load starts, so the reloaded page sees the new
    // settings.
    m_bridge = new TZtMapBridge(config, this);
    // Counts are stored before being re-emitted, so a slot connected to the view's signals reads
    // the same values from the getters.
    connect(m_bridge, &TZtMapBridge::tilesReported, this, [this](int loaded, int failed) {
        m_loaded = loaded;
        m_failed = failed;
        emit tilesReported(loaded, failed);
    });
    connect(m_bridge, &TZtMapBridge::mapReady, this, [this](int loaded, int failed, bool outlines) {
        m_loaded = loaded;
        m_failed = failed;
        m_outlines = outlines;
        emit mapReady(loaded, failed, outlines);
    });
    m_channel->registerObject(QStringLiteral("bridge"), m_bridge);
    setAccessibleName(accessibleName);
    m_page->load(TZtMapPage::pageUrl());
}
