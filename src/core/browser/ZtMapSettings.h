#pragma once

#include "core/browser/ZtLakeCentre.h"

#include <QString>

class TZtConnection;

// Where the map's tiles come from: an online address template or a local MBTiles file.
struct TZtTileSource
{
    enum Kind
    {
        Online,
        MBTiles
    };
    Kind SourceKind = Online;
    QString UrlTemplate; // with {z}, {x} and {y}
    QString File;        // absolute path of the MBTiles file
    QString Attribution;
};

// The two map settings of the System row; empty means the default.
struct TZtMapSettings
{
    QString TileSource;
    QString LinkTemplate;
};

QString ZtDefaultTileUrl();
QString ZtDefaultTileAttribution();
QString ZtDefaultMapLinkTemplate();

// The setting as a tile source: empty for OpenStreetMap, an http(s) address with {z}, {x} and {y}
// for other online tiles, anything else is an MBTiles file (relative to the program folder).
TZtTileSource ZtTileSource(const QString &setting);

// Reads the settings of System row 1; empty settings when the row or the columns are missing.
TZtMapSettings ZtReadMapSettings(TZtConnection &connection);

// The address of the web map at the lake. {lat} and {latspan}, {lonspan} are written with 7
// significant digits and 7 decimals, {lon} with up to 7 significant digits, always with a decimal
// point. Empty when the template (or the default for an empty one) is no http(s) address.
QString ZtMapLink(const QString &linkTemplate, const TZtLakeCentre &centre);

// The lake's name and bounds; false when the lake is not there.
struct TZtMapLake
{
    int LakeId = 0;
    QString LakeName;
    TZtLakeBounds Bounds;
};
bool ZtReadMapLake(TZtConnection &connection, int lakeId, TZtMapLake &lake);
