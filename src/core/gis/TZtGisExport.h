#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QSqlDatabase;

// The file formats of a GIS export, in the order the export dialog lists them.
enum TZtGisFormat
{
    gfGeoPackage,
    gfGeoJSON,
    gfKML,
    gfCSV
};

// The layers, as flags.
enum TZtGisLayer
{
    glLakes = 1,       // bounding box polygons
    glLakeCentres = 2, // centre points
    glShoreZones = 4,  // bounding box polygons with the latest survey's SFI result
    glSurveys = 8,     // points at the shore zone's centre
    glAll = 15
};

struct TZtGisExportOptions
{
    QString fileName; // the target; one-layer formats add "_<layer>" before the extension
    TZtGisFormat format = gfGeoPackage;
    int layers = glAll;
    std::optional<QSet<int>> lakeIds; // none: every lake
};

struct TZtGisExportResult
{
    bool ok = false;
    bool cancelled = false;
    QString error;
    QStringList files; // written files, when ok
};

// Called every few hundred rows with rows done and rows in all; false cancels.
using TZtGisProgress = std::function<bool(qint64 done, qint64 total)>;

// Writes the layers through GDAL/OGR in WGS 84, reading the session's database. Everything is
// written under temporary names and renamed only when all layers are complete, so a cancelled or
// failed export leaves no file behind (and an older export of the same name untouched).
TZtGisExportResult ZtGisExport(const QSqlDatabase &db, const TZtGisExportOptions &options,
                               const TZtGisProgress &progress = {});

// The layer names written ("lakes", "lake_centres", "shore_zones", "surveys").
QString ZtGisLayerName(TZtGisLayer layer);
// "gpkg", "geojson", "kml", "csv".
QString ZtGisExtension(TZtGisFormat format);
// Whether a format holds several layers in one file.
bool ZtGisFormatIsMultiLayer(TZtGisFormat format);
// The files an export writes, in layer order.
QStringList ZtGisOutputFiles(const TZtGisExportOptions &options);
