/*
 * Turns the System row's two map settings into a tile source and a web-map link, and reads a
 * lake's name and bounds for the map. The two readers each open a query, copy what they need and
 * close it. ZtTileSource and ZtMapLink work on the texts alone, using the built-in OpenStreetMap
 * values when a setting is empty.
 */
#include "core/browser/ZtMapSettings.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtStoredPath.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"

#include <QUrl>

QString ZtDefaultTileUrl()
{
    return QStringLiteral("https://tile.openstreetmap.org/{z}/{x}/{y}.png");
}

QString ZtDefaultTileAttribution()
{
    return QStringLiteral("\u00A9 OpenStreetMap contributors");
}

QString ZtDefaultMapLinkTemplate()
{
    return QStringLiteral("https://www.openstreetmap.org/#map=12/{lat}/{lon}");
}

TZtTileSource ZtTileSource(const QString &setting)
{
    TZtTileSource s;
    const QString text = setting.trimmed();
    if (text.isEmpty()) {
        s.UrlTemplate = ZtDefaultTileUrl();
        s.Attribution = ZtDefaultTileAttribution();
        return s;
    }
    const QUrl url(text);
    const QString scheme = url.scheme().toLower();
    // Only http or https with a host counts as online. A Windows path such as C:/maps/a.mbtiles
    // parses with scheme "c" and so falls through to the file case.
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty()) {
        s.UrlTemplate = text;
        // The default address keeps the OpenStreetMap credit; any other online source is credited
        // with its host name.
        s.Attribution = text == ZtDefaultTileUrl() ? ZtDefaultTileAttribution() : url.host();
        return s;
    }
    s.SourceKind = TZtTileSource::MBTiles;
    // A file: URL is turned into a local path; any other text is passed on as written.
    s.File = ZtResolveStoredPath(url.isLocalFile() ? url.toLocalFile() : text);
    return s;
}

TZtMapSettings ZtReadMapSettings(TZtConnection &connection)
{
    TZtMapSettings s;
    TZtQuery q(
        &connection, QStringLiteral("QryMapSettings"), nullptr,
        QStringLiteral("SELECT MapTileSource, MapLinkTemplate FROM System WHERE RecordID = :ARecordID"));
    q.setParam(QStringLiteral("ARecordID"), 1);
    // With rmFalse a failed read only yields false, so the settings stay empty and the defaults
    // apply.
    if (ZtDataQuery(dmOpen, ZtDataTableName(dtSystemProperties), q, rmFalse) && !q.isEmpty()) {
        s.TileSource = ZtFieldToStr(q.value(QStringLiteral("MapTileSource"))).trimmed();
        s.LinkTemplate = ZtFieldToStr(q.value(QStringLiteral("MapLinkTemplate"))).trimmed();
    }
    ZtDataClose(q);
    return s;
}

QString ZtMapLink(const QString &linkTemplate, const TZtLakeCentre &centre)
{
    QString link = linkTemplate.trimmed().isEmpty() ? ZtDefaultMapLinkTemplate() : linkTemplate.trimmed();
    const QString scheme = QUrl(link).scheme().toLower();
    // A template with any other scheme gives no link at all.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    link.replace(QLatin1String("{latspan}"), ZtFormatNumber7(centre.LatitudeSpan));
    link.replace(QLatin1String("{lonspan}"), ZtFormatNumber7(centre.LongitudeSpan));
    link.replace(QLatin1String("{lat}"), ZtFormatNumber7(centre.Latitude));
    // Longitude uses the trimmed general format, so the default template gives, for example,
    // 12/45.5083300/9.19.
    link.replace(QLatin1String("{lon}"), ZtFormatGeneral7(centre.Longitude));
    return link;
}

bool ZtReadMapLake(TZtConnection &connection, int lakeId, TZtMapLake &lake)
{
    TZtQuery q(
        &connection, QStringLiteral("QryMapLake"), nullptr,
        QStringLiteral("SELECT LakeID, LakeName, LatitudeNorthDeg, LatitudeNorthMin, LatitudeNorthSec, "
                       "LatitudeNorthSuf, LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, "
                       "LatitudeSouthSuf, LongitudeEastDeg, LongitudeEastMin, LongitudeEastSec, "
                       "LongitudeEastSuf, LongitudeWestDeg, LongitudeWestMin, LongitudeWestSec, "
                       "LongitudeWestSuf FROM Lake WHERE LakeID = :ALakeID"));
    q.setParam(QStringLiteral("ALakeID"), lakeId);
    bool found = false;
    if (ZtDataQuery(dmOpen, ZtDataTableName(dtLakeMaster), q, rmDialogFalse) && !q.isEmpty()) {
        lake.LakeId = lakeId;
        lake.LakeName = ZtFieldToStr(q.value(QStringLiteral("LakeName")));
        // The lookup reads the open query, so it is only used before ZtDataClose. When no row is
        // found, lake is left unchanged.
        lake.Bounds = ZtLakeBoundsFromRow([&q](const QString &field) { return q.value(field); });
        found = true;
    }
    ZtDataClose(q);
    return found;
}
