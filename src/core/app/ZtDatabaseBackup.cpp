/*
 * Backs up the database as a compacted, gzip-compressed copy in its own folder, and describes the
 * outcome for messages. ZtDatabaseBackup opens the source, then deletes all but the newest
 * existing backup. Next it writes a compact copy named after the database and a time stamp,
 * compresses it beside itself, and removes the uncompressed copy. Exceptions of any kind are
 * caught and recorded in the result rather than thrown. Files that could not be removed are
 * collected as warnings.
 */
#include "core/app/ZtDatabaseBackup.h"

#include "core/data/EZtDataError.h"
#include "core/data/TZtDatabaseCopySource.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace {
QString className(const std::exception &e)
{
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, which std::free releases through the unique_ptr.
    // If demangling fails, the raw typeid name is used.
    std::unique_ptr<char, void (*)(void *)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? QString::fromLatin1(name.get()) : QString::fromLatin1(typeid(e).name());
}

quint32 modificationSeconds(const QString &file)
{
    const qint64 seconds = QFileInfo(file).lastModified().toSecsSinceEpoch();
    // The time is clamped into the unsigned 32-bit range, so a time before 1970 becomes 0.
    return quint32(std::clamp<qint64>(seconds, 0, 0xFFFFFFFFLL));
}
} // namespace

TZtMsgKind TRecBackupResult::messageKind() const
{
    return Succeeded ? mtInformation : mtError;
}

QString TRecBackupResult::messageText() const
{
    return Succeeded ? ZtBackupDoneText() : ZtBackupFailedText();
}

QString TRecBackupResult::errorBoxText() const
{
    // This is empty on success; on failure the error class and message follow a fixed Italian
    // prefix.
    return Succeeded ? QString()
                     : ErrorClass + QStringLiteral(": Impossibile aprire il DB - ") + ErrorMessage;
}

QString ZtBackupDoneText()
{
    return QStringLiteral("Effettuato backup del database");
}

QString ZtBackupFailedText()
{
    return QStringLiteral("Errore nel backup del database");
}

QString ZtBackupFilePattern()
{
    return QStringLiteral("*.bak.db.gz");
}

QString ZtBackupTimeStamp(const QDateTime &time)
{
    // The quoted '+' is a literal, and the stamp has no colons, so it fits in a file name.
    // Milliseconds keep two stamps in the same second apart.
    return time.toString(QStringLiteral("yyyy-MM-dd'+'hh-mm-ss-zzz"));
}

QString ZtBackupCopyName(const QString &databaseFile, const QDateTime &time)
{
    // completeBaseName drops only the last suffix, so "LakeData.db" gives
    // "LakeData.<stamp>.bak.db".
    return QFileInfo(databaseFile).completeBaseName() + QLatin1Char('.') + ZtBackupTimeStamp(time) +
           QStringLiteral(".bak.db");
}

QDateTime ZtBackupFileTime(const QFileInfo &file)
{
    const QDateTime birth = file.birthTime();
    // Creation time is used where the file system reports one; otherwise the last modification
    // time.
    return birth.isValid() ? birth : file.lastModified();
}

QStringList ZtPruneBackups(const QString &dataFolder, QStringList *failures)
{
    struct Backup
    {
        QString path;
        QString name;
        QDateTime time;
    };
    std::vector<Backup> backups;
    const QFileInfoList files =
        QDir(dataFolder)
            .entryInfoList({ZtBackupFilePattern()}, QDir::Files | QDir::CaseSensitive, QDir::NoSort);
    for (const QFileInfo &file : files)
        backups.push_back({file.absoluteFilePath(), file.fileName(), ZtBackupFileTime(file)});
    // Backups are sorted newest first, and equal times fall back to descending name, so which file
    // is kept does not depend on listing order.
    std::sort(backups.begin(), backups.end(), [](const Backup &a, const Backup &b) {
        return a.time != b.time ? a.time > b.time : a.name > b.name;
    });
    QStringList deleted;
    // Index 0, the newest, is kept. Since this runs before the new copy exists, a successful run
    // leaves the new backup and at most one earlier one.
    for (std::size_t i = 1; i < backups.size(); ++i) {
        if (QFile::remove(backups[i].path))
            deleted.append(backups[i].path);
        else if (failures)
            failures->append(backups[i].path);
    }
    return deleted;
}

// Nothing here catches exceptions, so any exception from the source reaches the caller. The
// returned text is compactCopy's error, empty or not.
QString ZtBackupCompactCopy(const QString &databaseFile, const QString &copyFile, int busyTimeoutMs)
{
    TZtDatabaseCopySource source(databaseFile, busyTimeoutMs);
    const QString compactionError = source.compactCopy(copyFile);
    source.close();
    return compactionError;
}

TRecBackupResult ZtDatabaseBackup(const QString &databaseFile, const TRecBackupOptions &options)
{
    TRecBackupResult result;
    const QFileInfo database(databaseFile);
    const QString folder = database.absolutePath();
    QString copyFile;
    try {
        // Opened before pruning: a missing or damaged file must not cost the earlier backups.
        TZtDatabaseCopySource source(database.absoluteFilePath(), options.BusyTimeoutMs);
        // Files that cannot be deleted go to Warnings and do not stop the backup.
        result.PrunedFiles = ZtPruneBackups(folder, &result.Warnings);

        // A time stamp given in the options makes the copy name predictable; otherwise the current
        // time is used.
        const QDateTime time = options.TimeStamp.isValid() ? options.TimeStamp : QDateTime::currentDateTime();
        result.CopyName = ZtBackupCopyName(databaseFile, time);
        copyFile = QDir(folder).filePath(result.CopyName);
        // A non-empty compaction error is recorded, but it does not stop the steps below.
        result.CompactionError = source.compactCopy(copyFile);
        // The snapshot is taken; holding the connection longer would only delay checkpoints.
        source.close();

        // The copy's modification time is read before compressing and handed to ZtGzipFile with
        // the copy's name.
        result.CopyModified = modificationSeconds(copyFile);
        const QString backupFile = copyFile + QStringLiteral(".gz");
        ZtGzipFile(copyFile, backupFile, result.CopyName.toLatin1(), result.CopyModified, options.WrapOutput);
        result.BackupFile = backupFile;
        // Succeeded is set only after every step above has returned without throwing.
        result.Succeeded = true;
    } catch (const EZtError &e) {
        result.ErrorClass = className(e);
        result.ErrorMessage = e.message();
    } catch (const std::exception &e) {
        result.ErrorClass = className(e);
        result.ErrorMessage = QString::fromLocal8Bit(e.what());
    } catch (...) {
        result.ErrorClass = QStringLiteral("Exception");
        result.ErrorMessage = QStringLiteral("Unknown error");
    }
    // The uncompressed copy is only a step: it never stays, whatever happened above.
    if (!copyFile.isEmpty())
        ZtEngineRemoveDatabaseFile(copyFile, &result.Warnings);
    // Errors and warnings travel in the result; this function never throws to its caller from the
    // try block.
    return result;
}
