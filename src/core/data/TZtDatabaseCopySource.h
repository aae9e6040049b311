#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// The live database opened for a copy, on a connection of its own: read-write like any other
// connection of the program, so that the engine can recover a log left by a crashed writer; never
// created, its content only read. Every failure throws EZtError with the engine's message and the
// file.
class TZtDatabaseCopySource
{
public:
    TZtDatabaseCopySource(const QString &databaseFile, int busyTimeoutMs);
    ~TZtDatabaseCopySource();
    TZtDatabaseCopySource(const TZtDatabaseCopySource &) = delete;
    TZtDatabaseCopySource &operator=(const TZtDatabaseCopySource &) = delete;

    // Writes a compacted copy of one read snapshot into a new file (VACUUM INTO). If compacting
    // fails, writes a page-for-page copy of one snapshot instead and returns the compaction's
    // message; empty when the compacted copy was written.
    QString compactCopy(const QString &copyFile);
    // Closes the connection; a failure to close is an error.
    void close();

private:
    sqlite3 *m_db = nullptr;
    QString m_file;
    int m_busyTimeoutMs;
};

// Deletes a database file and the side files the engine may have made next to it; files that
// could not be deleted are added to `failures`.
void ZtEngineRemoveDatabaseFile(const QString &file, QStringList *failures = nullptr);
