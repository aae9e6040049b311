// Stored paths of attached files and the copy into the Docs folder, on a temporary program folder.
#include "TestProgramFolder.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtStoredPath.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {
// Parent folders are created first, so paths several levels deep can be written. A failed QVERIFY
// returns from this helper only, but it still marks the calling test as failed.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// An unreadable or missing file yields an empty array, so content comparisons on it fail.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TstAppStoredPath : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramFolder> m_folder;
    QString m_app; // the program folder, a level below the temporary folder

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>(false);
        // Two levels of folders above the program folder keep every "../../" path used below
        // inside the temporary folder.
        m_app = m_folder->path() + QStringLiteral("/a/b/Quorvel/");
        QDir().mkpath(m_app);
        // Stored paths are made relative to, and resolved against, this folder.
        ZtSetApplicationFolder(m_app);
    }
    void cleanup() { m_folder.reset(); }

    // Each row gives a file relative to m_app and its expected stored form. Paths above or beside
    // the program folder stay relative, using "..".
    void relativeToProgramFolder_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("stored");
        QTest::newRow("below") << "Docs/map.png"
                               << "Docs/map.png";
        QTest::newRow("two levels above") << "../../photo.jpg"
                                          << "../../photo.jpg";
        QTest::newRow("beside") << "../Other/x.pdf"
                                << "../Other/x.pdf";
    }
    void relativeToProgramFolder()
    {
        QFETCH(QString, file);
        QFETCH(QString, stored);
        // cleanPath collapses the ".." parts, so m_app + "../Other/x.pdf" becomes
        // <temp>/a/b/Other/x.pdf, the form ZtResolveStoredPath must return.
        const QString absolute = QDir::cleanPath(m_app + file);
        QCOMPARE(ZtStoredPathFor(absolute), stored);
        QCOMPARE(ZtResolveStoredPath(stored), absolute);
    }

    void backslashesAreRead()
    {
        // Backslashes are accepted as separators.
        QCOMPARE(ZtResolveStoredPath(QStringLiteral("..\\..\\photo.jpg")),
                 QDir::cleanPath(m_app + QStringLiteral("../../photo.jpg")));
        QCOMPARE(ZtResolveStoredPath(QStringLiteral("Docs\\a.png")), m_app + QStringLiteral("Docs/a.png"));
        // Only a file directly in Docs counts. A subfolder of Docs, a Docs reached through "..",
        // and a bare file name do not.
        QVERIFY(ZtIsInDocsFolder(QStringLiteral("Docs\\a.png")));
        QVERIFY(ZtIsInDocsFolder(QStringLiteral("Docs/a.png")));
        QVERIFY(!ZtIsInDocsFolder(QStringLiteral("Docs/sub/a.png")));
        QVERIFY(!ZtIsInDocsFolder(QStringLiteral("../Docs/a.png")));
        QVERIFY(!ZtIsInDocsFolder(QStringLiteral("a.png")));
        // An empty stored path resolves to an empty string, not to the program folder.
        QCOMPARE(ZtResolveStoredPath(QString()), QString());
        // Resolving never depends on the working folder.
        QVERIFY(QDir::current().absolutePath() != QDir(m_app).absolutePath());
    }

    void copyIntoDocs()
    {
        const QString source = m_folder->path() + QStringLiteral("/outside/report.final.pdf");
        writeFile(source, "new");
        // A fixed time makes the time-stamped name predictable; the 7 milliseconds appear as
        // "007".
        const QDateTime now(QDate(2026, 12, 13), QTime(4, 5, 6, 7));
        const TZtDocsCopy first = ZtCopyIntoDocs(ZtStoredPathFor(source), now);
        QVERIFY2(first.Ok, qPrintable(first.Error));
        QCOMPARE(first.StoredPath, QStringLiteral("Docs/report.final.pdf"));
        QCOMPARE(readFile(m_app + QStringLiteral("Docs/report.final.pdf")), QByteArray("new"));

        // The name is taken: a time-stamped name, the existing file untouched.
        writeFile(m_app + QStringLiteral("Docs/report.final.pdf"), "old");
        // The time stamp goes before the last extension only: "report.final" +
        // "2026-12-13+04-05-06-007" + ".pdf".
        const TZtDocsCopy second = ZtCopyIntoDocs(ZtStoredPathFor(source), now);
        QVERIFY2(second.Ok, qPrintable(second.Error));
        QCOMPARE(second.StoredPath, QStringLiteral("Docs/report.final2026-12-13+04-05-06-007.pdf"));
        QCOMPARE(readFile(m_app + QStringLiteral("Docs/report.final.pdf")), QByteArray("old"));
        QCOMPARE(readFile(m_app + second.StoredPath), QByteArray("new"));
    }

    // Only the file name reaches the Docs folder, whatever the stored path says.
    void copyWritesOnlyIntoDocs()
    {
        // This file is at <temp>/a, which is m_app + "../../", the place the backslash path below
        // points to.
        writeFile(m_folder->path() + QStringLiteral("/a/secret.txt"), "x");
        const TZtDocsCopy r =
            ZtCopyIntoDocs(QStringLiteral("..\\..\\secret.txt"), QDateTime::currentDateTime());
        QVERIFY2(r.Ok, qPrintable(r.Error));
        QCOMPARE(r.StoredPath, QStringLiteral("Docs/secret.txt"));
        // Docs holds only the copy under its bare name, and the source folder still holds only its
        // original.
        QCOMPARE(QDir(m_app + QStringLiteral("Docs")).entryList(QDir::Files), QStringList{"secret.txt"});
        QCOMPARE(QDir(m_folder->path() + QStringLiteral("/a")).entryList(QDir::Files),
                 QStringList{"secret.txt"});
    }

    void copyFailures()
    {
        // A missing source.
        TZtDocsCopy r = ZtCopyIntoDocs(QStringLiteral("../nothing.png"), QDateTime::currentDateTime());
        // A failure gives Ok false, an error naming the file and an empty stored path.
        QVERIFY(!r.Ok);
        QVERIFY(r.Error.contains(QLatin1String("nothing.png")));
        QVERIFY(r.StoredPath.isEmpty());

        // Docs cannot be written: a file stands where the folder should be (this holds for
        // every user, root included).
        const QString source = m_folder->path() + QStringLiteral("/pic.png");
        writeFile(source, "p");
        // A plain file named Docs stands where the folder would go, so the copy cannot be made.
        writeFile(m_app + QStringLiteral("Docs"), "not a folder");
        r = ZtCopyIntoDocs(ZtStoredPathFor(source), QDateTime::currentDateTime());
        QVERIFY(!r.Ok);
        QVERIFY(r.StoredPath.isEmpty());
        QVERIFY(r.Error.contains(QLatin1String("pic.png")));
        // The blocking file is left unchanged.
        QCOMPARE(readFile(m_app + QStringLiteral("Docs")), QByteArray("not a folder"));
    }
};

QTEST_GUILESS_MAIN(TstAppStoredPath)
#include "tst_app_storedpath.moc"
