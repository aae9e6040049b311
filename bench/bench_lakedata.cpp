// The lake window in the real program on a database of 10,000 lakes: time from the launcher to the
// window painted (all pages built, lookups and the 22 source lists read, the documents grid
// filled), on a lake without documents and on one with 500; and the documents page of that lake
// shown and painted, with its rows read again. The floor is the sqlite3 shell reading the same
// lake row, its documents and the lists, in the same run on the same file.
#include "ZtBenchSupport.h"
#include "core/app/ZtAppFolders.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/TZtCachedRows.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"

#include <QDir>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>
#include <ctime>
#include <stdexcept>

namespace {
// Half of this, lake 5,000, is the lake that gets all the documents.
constexpr int kLakes = 10000;
// Area_SourceID and Volume_SourceID are computed modulo this count plus one, so they stay between
// 1 and 300.
constexpr int kSources = 300;
// The lakes use i % kCountries + 1 as well, so they only name codes that were inserted.
constexpr int kCountries = 60;
// main checks that the documents panel holds exactly this many rows.
constexpr int kDocuments = 500;

// Two-letter country codes: AA, AB, ...
QString countryCode(int i)
{
    // i / 26 picks the first letter and i % 26 the second: 1 gives "AB", 27 gives "BB" and 60
    // gives "CI". fill starts at 1, so "AA" is never created.
    return QString(QChar(u'A' + i / 26)) + QChar(u'A' + i % 26);
}

// Throws with the query text on failure, so a failing insert names itself in the message.
void exec(QSqlQuery &q)
{
    if (!q.exec())
        throw std::runtime_error(q.lastQuery().toStdString());
}

// Lakes with a country and sources, the lists they choose from, and the documents of one lake.
int fill(const QString &file)
{
    // The documents are tied to LakeID 5,000 by number. That is the 5,000th lake inserted only if
    // the lakes get ids from 1 in insertion order.
    const int target = kLakes / 2;
    {
        // The named connection "fill" is separate from the program's own connection. The inner
        // scope destroys db and q before removeDatabase at the end of fill.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("open");
        QSqlQuery q(db);
        // BEGIN and COMMIT wrap all 10,860 inserts in one transaction; their own results are not
        // checked.
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO DataSource (Source) VALUES (?)"));
        for (int i = 1; i <= kSources; ++i) {
            // The number is padded to four digits, as in "Source 0007", so ordering by text
            // matches ordering by number.
            q.addBindValue(QStringLiteral("Source %1").arg(i, 4, 10, QLatin1Char('0')));
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES (?, ?)"));
        for (int i = 1; i <= kCountries; ++i) {
            q.addBindValue(countryCode(i));
            q.addBindValue(QStringLiteral("Country %1").arg(i));
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName, Country, Area, Volume, Altitude, Area_SourceID, "
                                 "Volume_SourceID, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 1; i <= kLakes; ++i) {
            q.addBindValue(QStringLiteral("Lake %1").arg(i));
            // Lake 1 gets countryCode(2), which is "AC".
            q.addBindValue(countryCode(i % kCountries + 1));
            q.addBindValue(i * 1.5);
            q.addBindValue(i * 100);
            q.addBindValue(i % 3000);
            q.addBindValue(i % kSources + 1);
            // The volume source is shifted by 7 from the area source, so the two lists select
            // different rows.
            q.addBindValue((i + 7) % kSources + 1);
            q.addBindValue(QStringLiteral("Notes of lake %1").arg(i));
            exec(q);
        }
        q.prepare(QStringLiteral("INSERT INTO Document (LakeID, FilePath, FileDescription) VALUES (?, ?, ?)"));
        for (int d = 0; d < kDocuments; ++d) {
            q.addBindValue(target);
            // Three-digit padding gives names such as "Docs/document007.pdf".
            q.addBindValue(QStringLiteral("Docs/document%1.pdf").arg(d, 3, 10, QLatin1Char('0')));
            q.addBindValue(QStringLiteral("Document %1").arg(d));
            exec(q);
        }
        q.exec(QStringLiteral("COMMIT"));
    }
    // Removal happens only after the scope has closed, when no QSqlDatabase or QSqlQuery on "fill"
    // remains.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return target;
}
} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    // Any modal TFrmAABase dialog is closed as soon as it appears, so it cannot block the
    // unattended run.
    TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
    const int rounds = 7;
    try {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        // Each run builds a new database in a temporary folder, so the numbers never depend on an
        // earlier run's file.
        ZtCreateFreshDatabase(ZtDatabaseFileName());
        QElapsedTimer t;
        t.start();
        const int target = fill(ZtDatabaseFileName());
        // Lake 5,001 has no documents, because every document row names the target lake.
        const int plain = target + 1;
        out << "== " << kLakes << " lakes, " << kSources << " data sources, " << kDocuments
            << " documents on one lake (generated in " << t.elapsed() << " ms)" << Qt::endl;
        // The program starts only after filling, so its windows read the full data.
        auto main = ZtStartProgram(dir.path());
        // Twenty event passes let startup work finish before any timing starts.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();

        // Besides the wall clock, the process's CPU time: on a loaded machine the first includes
        // the waits for a core.
        std::vector<double> openPlain, openDocs, docsPage, docsReload, openCpu;
        for (int r = 0; r < rounds; ++r) {
            // Each round opens the plain lake and then the documented one, so both see the program
            // in a similar state.
            for (int lake : {plain, target}) {
                // std::clock measures this process's CPU time, which runs alongside the wall timer
                // restarted next.
                const std::clock_t cpu = std::clock();
                t.restart();
                TFrmLakeMasterLakeEditForm::Launch(faModify, QStringLiteral("Lake %1").arg(lake), lake, {});
                // A missing window or one marked Failed stops the benchmark instead of timing
                // nothing.
                TFrmLakeMasterLakeEditForm *w = ZtBenchWindow<TFrmLakeMasterLakeEditForm>(*main);
                if (!w || w->Failed)
                    throw std::runtime_error("the lake window did not open");
                QCoreApplication::processEvents();
                // Grabbing the frame forces a paint, so the recorded time includes drawing the
                // window.
                w->frameWindow()->grab();
                (lake == plain ? openPlain : openDocs).push_back(t.nsecsElapsed() / 1e6);
                // CPU time is recorded only for the lake without documents.
                if (lake == plain)
                    openCpu.push_back(double(std::clock() - cpu) * 1000 / CLOCKS_PER_SEC);
                if (lake == target) {
                    // The count is checked before the page is timed, so the document times always
                    // cover 500 rows.
                    if (w->documents()->count() != kDocuments)
                        throw std::runtime_error("the documents were not all read");
                    t.restart();
                    // The documents page is taken to be the last tab of PgcMain.
                    w->PgcMain->setCurrentIndex(w->PgcMain->count() - 1);
                    QCoreApplication::processEvents();
                    w->frameWindow()->grab();
                    docsPage.push_back(t.nsecsElapsed() / 1e6);
                    t.restart();
                    // The reload reads the target lake's documents again through the main
                    // connection, then selects key 0 and paints.
                    w->documents()->load(*ZtMainDataModule()->ADOConnMain, target);
                    w->PnlDocs->selectKey(0);
                    QCoreApplication::processEvents();
                    w->frameWindow()->grab();
                    docsReload.push_back(t.nsecsElapsed() / 1e6);
                }
                w->Saved = true;
                w->frameWindow()->close();
                QCoreApplication::processEvents();
            }
        }
        out << "open lake window, no documents:   " << ZtBenchRange(openPlain) << Qt::endl;
        out << "  the same in CPU time:           " << ZtBenchRange(openCpu) << Qt::endl;
        out << "open lake window, 500 documents:  " << ZtBenchRange(openDocs) << Qt::endl;
        out << "documents page shown and painted: " << ZtBenchRange(docsPage) << Qt::endl;
        out << "500 documents read again, painted: " << ZtBenchRange(docsReload) << Qt::endl;
        main->close();
        // The program is released before the shell floors run, so the floors do not compete with
        // it on the same file.
        main.reset();
        const QString id = QString::number(target);
        // The lake row and both full lists are read in one shell process, matching what opening
        // the window reads.
        const double lakeFloor = ZtBenchShellSeconds(
            ZtDatabaseFileName(),
            QStringLiteral("SELECT * FROM Lake WHERE LakeID = %1;\n"
                           "SELECT Code, Description FROM LakeCountry ORDER BY Description;\n"
                           "SELECT RecordID, Source FROM DataSource ORDER BY Source;\n")
                .arg(id));
        const double docsFloor = ZtBenchShellSeconds(
            ZtDatabaseFileName(), QStringLiteral("SELECT * FROM Document WHERE LakeID = %1;\n").arg(id));
        out << "floor, sqlite3 shell (lake row, countries, sources once): "
            << QString::number(lakeFloor * 1000, 'f', 1) << " ms" << Qt::endl;
        out << "floor, sqlite3 shell (500 documents): " << QString::number(docsFloor * 1000, 'f', 1) << " ms"
            << Qt::endl;
    } catch (const std::exception &e) {
        out << "failed: " << e.what() << Qt::endl;
        // Exit code 2 marks a failed run.
        return 2;
    }
    return 0;
}
