/*
 * Converts between the relative, slash-separated paths the database stores and absolute paths
 * under the program folder. It also copies attached files into the Docs folder without replacing
 * anything already there.
 */
#include "core/app/ZtStoredPath.h"

#include "core/app/ZtAppFolders.h"
#include "core/localization/ZtLocalize.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ZtStoredPathSlashes(const QString &stored)
{
    QString s = stored;
    s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString ZtStoredPathFor(const QString &file)
{
    // A file outside the program folder gets a "../" form.
    const QString absolute = QFileInfo(ZtStoredPathSlashes(file)).absoluteFilePath();
    return QDir(ZtAppFolders().Application).relativeFilePath(absolute);
}

QString ZtResolveStoredPath(const QString &stored)
{
    const QString s = ZtStoredPathSlashes(stored.trimmed());
    if (s.isEmpty())
        return {};
    if (QDir::isAbsolutePath(s))
        return QDir::cleanPath(s);
    // The path is joined by plain concatenation, so the folder text supplies the separator;
    // cleanPath folds "Docs/../a.jpg" to "a.jpg".
    return QDir::cleanPath(ZtAppFolders().Application + s);
}

bool ZtIsInDocsFolder(const QString &stored)
{
    const QString s = ZtStoredPathSlashes(stored.trimmed());
    const int slash = s.lastIndexOf(QLatin1Char('/'));
    // True only for a file directly in a top-level "Docs": "Docs/a.png" is true, while
    // "x/Docs/a.png" and "Docs/sub/a.png" are false. The match is case-sensitive.
    return slash >= 0 && s.left(slash + 1) == QLatin1String("Docs/");
}

TZtDocsCopy ZtCopyIntoDocs(const QString &stored, const QDateTime &now)
{
    TZtDocsCopy result;
    const QString source = ZtResolveStoredPath(stored);
    const QFileInfo info(source);
    const QString name = info.fileName();
    auto fail = [&](const QString &detail) {
        result.Error = ZtLocalizeControl(QStringLiteral("Q15D"), name.isEmpty() ? stored : name);
        if (!detail.isEmpty())
            result.Error += QLatin1Char('\n') + detail;
        return result;
    };
    // An empty name, as from empty text or a path ending in "/", fails before Docs is touched, and
    // so does anything that is not a regular file.
    if (name.isEmpty() || !info.isFile())
        return fail(source);
    const QString docs = ZtAppFolders().Docs;
    if (!QDir().mkpath(docs))
        return fail(docs);
    QString target = name;
    if (QFileInfo::exists(docs + target)) {
        const QString stamp = now.toString(QStringLiteral("yyyy-MM-dd+hh-mm-ss-zzz"));
        const QString suffix = info.suffix();
        // completeBaseName keeps everything before the last suffix, so "a.tar.gz" becomes "a.tar",
        // then the stamp, then ".gz".
        target = info.completeBaseName() + stamp + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
        if (QFileInfo::exists(docs + target))
            return fail(docs + target);
    }
    QFile file(source);
    // QFile::copy refuses an existing target, so a file that appeared meanwhile makes the copy
    // fail rather than be replaced.
    if (!file.copy(docs + target))
        return fail(file.errorString());
    result.Ok = true;
    result.StoredPath = QStringLiteral("Docs/") + target;
    return result;
}
