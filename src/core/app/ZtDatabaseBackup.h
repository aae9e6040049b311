#pragma once

#include "core/app/ZtGzip.h"
#include "core/app/ZtMessages.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

struct TRecBackupOptions
{
    // Time stamp of the copy's name; invalid means the current local time.
    QDateTime TimeStamp;
    // How long to wait for another process's lock on the database before giving up.
    int BusyTimeoutMs = 5000;
    // Put between the compressor and the backup file when set; tests make writing fail with it.
    TZtOutputWrapper WrapOutput;
};

struct TRecBackupResult
{
    bool Succeeded = false;
    QString BackupFile;       // the ".bak.db.gz" written, with its folder; empty on failure
    QString CopyName;         // the uncompressed copy's file name, as recorded in the gzip header
    quint32 CopyModified = 0; // the copy's modification time in the header, seconds since 1970
    QStringList PrunedFiles;  // earlier backups deleted, with their folder
    // Set when compacting failed: its message. The backup then packs a page-for-page copy taken
    // through SQLite's backup interface, as consistent as the compacted one.
    QString CompactionError;
    QString ErrorClass;   // on failure: the class name of the error
    QString ErrorMessage; // on failure: its message
    QStringList Warnings; // files that could not be deleted; the backup itself is not affected

    // The closing message: information "Effettuato backup del database" or error
    // "Errore nel backup del database".
    TZtMsgKind messageKind() const;
    QString messageText() const;
    // The plain message box of a failure: class, ": Impossibile aprire il DB - ", message. Empty on success.
    QString errorBoxText() const;
};

// Writes a compressed, compacted copy of `databaseFile` into its folder (the data folder) and keeps
// only the newest earlier backup besides it:
//  1. opens the database (a missing or unreadable database fails here, before anything is deleted);
//  2. deletes every file matching ZtBackupFilePattern() in the folder except the newest by
//     ZtBackupFileTime();
//  3. writes the copy ZtBackupCopyName() with VACUUM INTO; if that fails, takes a page-for-page copy
//     with SQLite's backup interface instead and reports CompactionError;
//  4. packs the copy into the copy's name + ".gz" (see ZtGzipFile), with the copy's name and
//     modification time in the header;
//  5. deletes the uncompressed copy, whether or not the steps before succeeded.
// Connection: the backup opens a connection of its own on the file and needs nothing of the session,
// so it works with the session open or closed and while other processes read or write the database.
// The copy is one read snapshot: every committed transaction is in it (also those still in the
// write-ahead log), no open one is. The database's content is only read (closing the connection may
// checkpoint the log, as any connection's closing does). No current folder is changed; every path
// is absolute. Never throws: the result tells.
TRecBackupResult ZtDatabaseBackup(const QString &databaseFile, const TRecBackupOptions &options = {});

// The two closing messages, in Italian in every language.
QString ZtBackupDoneText();
QString ZtBackupFailedText();

// "*.bak.db.gz": the backups of a data folder.
QString ZtBackupFilePattern();
// "yyyy-MM-dd+hh-mm-ss-zzz", milliseconds included so that two backups in one second differ.
QString ZtBackupTimeStamp(const QDateTime &time);
// The copy's file name: database name without its extension + "." + time stamp + ".bak.db",
// "LakeData.2011-07-14+09-05-03-120.bak.db" for LakeData.db.
QString ZtBackupCopyName(const QString &databaseFile, const QDateTime &time);
// The time that orders backups: the creation (birth) time where the file system keeps one, else
// the modification time, which for these write-once files is nearly the same moment.
QDateTime ZtBackupFileTime(const QFileInfo &file);
// Deletes the backups of the folder but the newest (ties: the later name). Returns the deleted
// files; those that could not be deleted go to `failures`.
QStringList ZtPruneBackups(const QString &dataFolder, QStringList *failures = nullptr);
// Step 3 on its own: writes the copy of `databaseFile` to the new file `copyFile`. Returns the
// compaction error when it had to fall back to the page copy, else an empty text. Throws EZtError
// when no copy could be made (and leaves none behind).
QString ZtBackupCompactCopy(const QString &databaseFile, const QString &copyFile, int busyTimeoutMs = 5000);
