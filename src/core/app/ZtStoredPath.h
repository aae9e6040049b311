#pragma once

#include <QDateTime>
#include <QString>

// Paths of attached files as the database keeps them: relative to the program folder, with "/"
// ("Docs/map.png", "../photos/a.jpg"). Reading accepts "\" too, as older rows have it. Nothing
// here changes the process's working folder; a stored path is always resolved explicitly.

// "\" becomes "/".
QString ZtStoredPathSlashes(const QString &stored);
// The stored form of a file: its path relative to the program folder, with "/".
QString ZtStoredPathFor(const QString &file);
// The absolute path of a stored path: relative paths are taken from the program folder.
QString ZtResolveStoredPath(const QString &stored);
// True when the stored path names a file directly in the Docs folder ("Docs/name").
bool ZtIsInDocsFolder(const QString &stored);

// The outcome of copying a file into the Docs folder.
struct TZtDocsCopy
{
    bool Ok = false;
    QString StoredPath; // "Docs/" + the target name when Ok
    QString Error;      // the failure, for the user
};
// Copies the file of a stored path into the Docs folder under its file name (never a folder
// part, so nothing is written outside Docs). When that name is taken, the target is the base
// name, `now` as "yyyy-MM-dd+hh-mm-ss-zzz" and the extension; an existing file is never replaced.
TZtDocsCopy ZtCopyIntoDocs(const QString &stored, const QDateTime &now);
