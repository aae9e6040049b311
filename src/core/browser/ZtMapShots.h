#pragma once

#include <QString>

class QImage;
class TZtConnection;

// "MapShots/" below the program folder, where captured maps are written.
QString ZtMapShotsFolder();

// The lake name reduced to letters, digits, "-" and "_"; "Lake" + id when nothing is left.
QString ZtMapShotBaseName(const QString &lakeName, int lakeId);
// True when `path` names a file directly or deeper inside `folder`, after resolving "..", links
// and the folder's own links.
bool ZtPathInsideFolder(const QString &path, const QString &folder);
// The first of folder + base + n + ".jpg", n = 1, 2, 3 ..., that does not exist yet.
QString ZtNextMapShotPath(const QString &folder, const QString &base);

struct TZtMapSaveResult
{
    bool Ok = false;
    bool Overwritten = false; // an earlier capture of the lake was replaced
    QString FilePath;         // absolute path of the written picture
    int DocumentId = 0;       // the lake's default map document after the save
    QString Error;            // why it failed
};

// Stores a captured map as the lake's default map picture. An earlier capture of the program
// (a .jpg inside MapShots/) is overwritten in place; otherwise a new picture is written and
// checked first, then in one transaction its document row is added as the default map and an
// older default map row loses its flag. On failure nothing of it stays behind.
TZtMapSaveResult ZtSaveMapCapture(TZtConnection &connection, int lakeId, const QString &lakeName,
                                  const QImage &image);
