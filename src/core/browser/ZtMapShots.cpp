/*
 * Saves a captured map picture as a lake's default map. ZtSaveMapCapture first looks up the lake's
 * current default-map document. If that document is a .jpg inside the MapShots folder, the picture
 * replaces it in place. Otherwise a new numbered file is written and checked, then recorded in one
 * transaction that adds a default-map Document row and clears the old row's flag. The helpers
 * build the file name, check that paths stay inside the folder and run the Document queries; their
 * raised errors become the result's text.
 */
#include "core/browser/ZtMapShots.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/app/ZtStoredPath.h"
#include "core/data/EZtDataError.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QSaveFile>

namespace {
constexpr int kJpegQuality = 90;
constexpr int kMaxBaseLength = 80;

// Writes through a temporary file, so a failed write leaves an existing picture untouched, and
// reads the result back.
QString writeJpeg(const QImage &image, const QString &path)
{
    if (image.isNull())
        return QStringLiteral("The map view gave no picture.");
    // The folder is created here as well, because the overwrite branch of ZtSaveMapCapture does
    // not create it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString() + QStringLiteral(": ") + path;
    if (!image.save(&file, "JPEG", kJpegQuality)) {
        file.cancelWriting();
        return QStringLiteral("Unable to encode the picture: ") + path;
    }
    if (!file.commit())
        return file.errorString() + QStringLiteral(": ") + path;
    // Reading only the header gives the size; a mismatch means the file on disk is not the picture
    // that was just encoded.
    QImageReader check(path, "jpeg");
    if (check.size() != image.size())
        return QStringLiteral("The written picture cannot be read back: ") + path;
    return {};
}

struct TZtDefaultMap
{
    int DocumentId = 0;
    QString FilePath;
};

TZtDefaultMap defaultMapOf(TZtConnection &connection, int lakeId)
{
    // When there are several default maps, the lowest DocumentID wins. When there are none,
    // DocumentId stays 0, which the caller treats as no old map.
    TZtQuery q(&connection, QStringLiteral("QryMapDefault"), nullptr,
               QStringLiteral("SELECT DocumentID, FilePath FROM Document WHERE LakeID = :ALakeID AND "
                              "DefaultMap = :ADefaultMap ORDER BY DocumentID"));
    q.setParam(QStringLiteral("ALakeID"), lakeId);
    q.setParam(QStringLiteral("ADefaultMap"), 1);
    // rmRaise turns a failed read into an exception, which ZtSaveMapCapture catches.
    ZtDataQuery(dmOpen, ZtDataTableName(dtLakeDocument), q, rmRaise);
    TZtDefaultMap d;
    if (!q.isEmpty()) {
        d.DocumentId = ZtFieldToInt(q.value(QStringLiteral("DocumentID")));
        d.FilePath = ZtFieldToStr(q.value(QStringLiteral("FilePath")));
    }
    ZtDataClose(q);
    return d;
}

void exec(TZtConnection &connection, const QString &sql, const QList<std::pair<QString, QVariant>> &params)
{
    TZtQuery q(&connection, QStringLiteral("QryMapSave"), nullptr, sql);
    for (const auto &[name, value] : params)
        q.setParam(name, value);
    ZtDataQuery(dmPrepare, ZtDataTableName(dtLakeDocument), q, rmRaise);
    // Prepared and then executed; both steps raise on failure, so the caller's transaction is
    // rolled back.
    ZtDataQuery(dmExecSqlRequired, QStringLiteral("Unable To Update ") + ZtDataTableName(dtLakeDocument), q,
                rmRaise);
    ZtDataClose(q);
}

bool lakeExists(TZtConnection &connection, int lakeId)
{
    TZtQuery q(&connection, QStringLiteral("QryMapLake"), nullptr,
               QStringLiteral("SELECT LakeID FROM Lake WHERE LakeID = :ALakeID"));
    q.setParam(QStringLiteral("ALakeID"), lakeId);
    ZtDataQuery(dmOpen, ZtDataTableName(dtLakeMaster), q, rmRaise);
    const bool found = !q.isEmpty();
    ZtDataClose(q);
    return found;
}

QString errorText(const std::exception &e)
{
    // EZtError keeps its message as a QString; any other exception falls back to what().
    const auto *zt = dynamic_cast<const EZtError *>(&e);
    return zt ? zt->message() : QString::fromUtf8(e.what());
}
} // namespace

QString ZtMapShotsFolder()
{
    return ZtAppFolders().Application + QStringLiteral("MapShots/");
}

QString ZtMapShotBaseName(const QString &lakeName, int lakeId)
{
    QString base;
    // "Lago di Como" gives "LagodiComo"; a name made only of punctuation gives "Lake" + id, such
    // as "Lake12".
    for (const QChar c : lakeName)
        if (c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_'))
            base += c;
    base.truncate(kMaxBaseLength);
    return base.isEmpty() ? QStringLiteral("Lake") + QString::number(lakeId) : base;
}

bool ZtPathInsideFolder(const QString &path, const QString &folder)
{
    const QFileInfo folderInfo(folder);
    // The trailing '/' keeps a sibling folder such as MapShotsOld/ from matching MapShots/.
    const QString root =
        (folderInfo.exists() ? folderInfo.canonicalFilePath() : QDir::cleanPath(folder)) + QLatin1Char('/');
    // The file may not exist yet: its folder decides, through its links.
    const QFileInfo file(QDir::cleanPath(path));
    const QFileInfo parent(file.absolutePath());
    const QString parentPath = parent.exists() ? parent.canonicalFilePath() : parent.absoluteFilePath();
    QString full = parentPath + QLatin1Char('/') + file.fileName();
    // A link is judged by its target, so a link inside the folder that points elsewhere is
    // rejected.
    if (file.isSymLink())
        full = file.canonicalFilePath();
    // The folder itself, with no name after the root, does not count as inside.
    return full.startsWith(root) && full.size() > root.size();
}

QString ZtNextMapShotPath(const QString &folder, const QString &base)
{
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Counts up until a name is free: if LagodiComo1.jpg exists, it returns LagodiComo2.jpg.
    for (int n = 1;; ++n) {
        const QString path = dir + base + QString::number(n) + QStringLiteral(".jpg");
        if (!QFileInfo::exists(path))
            return path;
    }
}

TZtMapSaveResult ZtSaveMapCapture(TZtConnection &connection, int lakeId, const QString &lakeName,
                                  const QImage &image)
{
    TZtMapSaveResult r;
    const QString folder = ZtMapShotsFolder();
    TZtDefaultMap old;
    try {
        old = defaultMapOf(connection, lakeId);
    } catch (const std::exception &e) {
        r.Error = errorText(e);
        return r;
    }

    // Only a picture the program itself wrote is replaced; the user's own map stays as it is.
    const QString oldPath = ZtResolveStoredPath(old.FilePath);
    // Needs a document row, a .jpg ending in any letter case, and a location inside the map
    // folder.
    if (old.DocumentId > 0 && oldPath.endsWith(QLatin1String(".jpg"), Qt::CaseInsensitive) &&
        ZtPathInsideFolder(oldPath, folder)) {
        // No database change is made here, since the document row already points at this file.
        r.Error = writeJpeg(image, oldPath);
        r.Ok = r.Error.isEmpty();
        r.Overwritten = r.Ok;
        r.FilePath = oldPath;
        r.DocumentId = old.DocumentId;
        return r;
    }

    QDir().mkpath(folder);
    const QString path = ZtNextMapShotPath(folder, ZtMapShotBaseName(lakeName, lakeId));
    // The new name must also lie inside the folder before anything is written.
    if (!ZtPathInsideFolder(path, folder)) {
        r.Error = QStringLiteral("The picture would be written outside the map folder: ") + path;
        return r;
    }
    r.Error = writeJpeg(image, path);
    if (!r.Error.isEmpty()) {
        // A read-back failure happens after the file was committed, so the file is removed. The
        // name was free before, so no other picture is lost.
        QFile::remove(path);
        return r;
    }

    const QDateTime now = QDateTime::currentDateTime();
    const QString user = ZtCurrentUser().UserInitials;
    try {
        connection.startTransaction();
        // The lake may have been deleted since the map was opened.
        if (!lakeExists(connection, lakeId))
            throw EZtError(QStringLiteral("The lake no longer exists."));
        exec(connection,
             QStringLiteral(
                 "INSERT INTO Document (LakeID, FilePath, FileDescription, DefaultPhoto, DefaultMap, "
                 "CreateID, CreateDate, ChangeID, ChangeDate) VALUES (:ALakeID, :AFilePath, "
                 ":AFileDescription, :ADefaultPhoto, :ADefaultMap, :ACreateID, :ACreateDate, "
                 ":AChangeID, :AChangeDate)"),
             {{QStringLiteral("ALakeID"), lakeId},
              {QStringLiteral("AFilePath"), ZtStoredPathFor(path)},
              {QStringLiteral("AFileDescription"), QString()},
              {QStringLiteral("ADefaultPhoto"), 0},
              {QStringLiteral("ADefaultMap"), 1},
              {QStringLiteral("ACreateID"), user},
              {QStringLiteral("ACreateDate"), now},
              {QStringLiteral("AChangeID"), user},
              {QStringLiteral("AChangeDate"), now}});
        // Read right after the insert and before the update, so it is the new row's identity.
        r.DocumentId = int(connection.lastIdentity());
        // The old default only loses its flag after the new row is in, and both changes share one
        // transaction.
        if (old.DocumentId > 0)
            exec(connection,
                 QStringLiteral("UPDATE Document SET DefaultMap = :ADefaultMap, ChangeID = :AChangeID, "
                                "ChangeDate = :AChangeDate WHERE DocumentID = :ADocumentID"),
                 {{QStringLiteral("ADefaultMap"), 0},
                  {QStringLiteral("AChangeID"), user},
                  {QStringLiteral("AChangeDate"), now},
                  {QStringLiteral("ADocumentID"), old.DocumentId}});
        connection.commit();
    } catch (const std::exception &e) {
        try {
            if (connection.inTransaction())
                connection.rollback();
        } catch (const std::exception &) {
            // The first failure is the one worth reporting.
        }
        // The picture was written before the transaction, so it is deleted and the result is
        // cleared; a failed save leaves neither file nor row.
        QFile::remove(path);
        r = TZtMapSaveResult{};
        r.Error = errorText(e);
        return r;
    }
    r.Ok = true;
    r.FilePath = path;
    return r;
}
