// The survey window in the real program on a database of 1,000,000 surveys (and 10,000 beside it):
// time from the launcher to the window painted with all panels, labels, help texts and the
// photographs of the survey, and from Calculate SFI to the result view painted. The floor is the
// sqlite3 shell reading the same survey row, its photographs and its lake and shore names, in the
// same run on the same file.
#include "ZtBenchSupport.h"
#include "core/app/ZtAppFolders.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
// Fills a fresh database for each size over a direct connection, starts the whole program on it,
// then opens the survey window through its launcher and presses Calculate SFI. It does this seven
// times per size, timing each step until the window has been grabbed. The fill connection is
// removed before the program starts, and the program is closed before the sqlite3 shell reads the
// file. Only one survey has photographs, and every round opens that survey. Memory is the resident
// size before the first round compared with the size after the last opening.
const char *const kFractions[] = {"Arbo",  "Arbu",  "Cann",  "Erbe",  "Nudo",  "Igro",  "Nigr",
                                  "Esot",  "Inter", "Strad", "Ferro", "Parch", "Strut", "Conca",
                                  "Conve", "Compl", "Artif", "Canal", "Eterv"};
// 200 lakes with 10 shores each give 2000 shore zones, which the surveys cycle through.
constexpr int kLakes = 200;
constexpr int kShoresPerLake = 10;
constexpr int kPhotos = 20;

// Throws with the SQL text itself as the message.
void run(QSqlQuery &q, const QString &sql)
{
    if (!q.exec(sql))
        throw std::runtime_error(sql.toStdString());
}

// Lakes, shore zones, surveys with fractions in steps of 0.05, and the photographs of one survey;
// returns that survey's id.
int fill(const QString &file, int surveys)
{
    int target = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(file);
        if (!db.open())
            throw std::runtime_error("open");
        QSqlQuery q(db);
        run(q, QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO Lake (LakeName) VALUES (?)"));
        for (int l = 1; l <= kLakes; ++l) {
            q.addBindValue(QStringLiteral("Lake %1").arg(l));
            q.exec();
        }
        q.prepare(QStringLiteral("INSERT INTO ShoreZone (LakeID, ShoreName) VALUES (?, ?)"));
        for (int l = 1; l <= kLakes; ++l)
            for (int s = 1; s <= kShoresPerLake; ++s) {
                q.addBindValue(l);
                q.addBindValue(QStringLiteral("Shore %1").arg(s));
                q.exec();
            }
        QStringList columns{QStringLiteral("LakeID"),     QStringLiteral("ShoreID"),
                            QStringLiteral("FormNumber"), QStringLiteral("SurveyDate"),
                            QStringLiteral("Surveyor"),   QStringLiteral("Notes")};
        for (const char *c : kFractions)
            columns << QLatin1String(c);
        q.prepare(QStringLiteral("INSERT INTO Survey (%1) VALUES (%2)")
                      .arg(columns.join(QLatin1Char(',')),
                           QStringList(columns.size(), QStringLiteral("?")).join(QLatin1Char(','))));
        QRandomGenerator random(16);
        const QDate first(2000, 1, 1);
        for (int i = 0; i < surveys; ++i) {
            // The shore cycles 1 to 2000 and the lake follows from it: survey 2345 takes shore 346
            // on lake 35, with form number 2 and a date i % 9000 days after 2000-01-01.
            const int shore = i % (kLakes * kShoresPerLake) + 1;
            q.bindValue(0, (shore - 1) / kShoresPerLake + 1);
            q.bindValue(1, shore);
            q.bindValue(2, i / (kLakes * kShoresPerLake) % 32000 + 1);
            q.bindValue(3, QDateTime(first.addDays(i % 9000), QTime(0, 0)));
            q.bindValue(4, QStringLiteral("Surveyor %1").arg(i % 37));
            q.bindValue(5, QStringLiteral("Notes of survey %1").arg(i));
            for (int c = 0; c < int(std::size(kFractions)); ++c)
                q.bindValue(6 + c, random.bounded(21) / 20.0);
            if (!q.exec())
                throw std::runtime_error("insert survey");
        }
        // target is surveys / 2, for example 500000 for a million, and is used as the SurveyID for
        // the photographs, the window and the floor.
        target = surveys / 2;
        q.prepare(QStringLiteral("INSERT INTO Photo (SurveyID, FilePath, ImgDescription) VALUES (?, ?, ?)"));
        for (int p = 0; p < kPhotos; ++p) {
            q.addBindValue(target);
            q.addBindValue(QStringLiteral("Docs/photo%1.jpg").arg(p));
            q.addBindValue(QStringLiteral("Photograph %1").arg(p));
            q.exec();
        }
        run(q, QStringLiteral("COMMIT"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return target;
}

// What the sqlite3 shell takes for the window's reads, from its own timer (seconds).
double shellFloor(const QString &file, int surveyId)
{
    // The survey id fills all four statements, which run in one shell session.
    return ZtBenchShellSeconds(
        file, QStringLiteral(
                  "SELECT * FROM Survey WHERE SurveyID = %1;\n"
                  "SELECT * FROM Photo WHERE SurveyID = %1;\n"
                  "SELECT LakeName FROM Lake WHERE LakeID = (SELECT LakeID FROM Survey WHERE SurveyID = %1);\n"
                  "SELECT ShoreName FROM ShoreZone WHERE ShoreID = (SELECT ShoreID FROM Survey WHERE "
                  "SurveyID = %1);\n")
                  .arg(surveyId));
}

} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    // Any modal TFrmAABase passed to the hook is closed at once, so it does not wait for input.
    TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
    const int rounds = 7;
    try {
        // A count on the command line measures that one size only.
        std::vector<int> sizes{10000, 1000000};
        if (argc > 1)
            sizes = {QString::fromLatin1(argv[1]).toInt()};
        for (int surveys : sizes) {
            QTemporaryDir dir;
            QDir(dir.path()).mkpath(QStringLiteral("Data"));
            ZtSetApplicationFolder(dir.path());
            ZtCreateFreshDatabase(ZtDatabaseFileName());
            QElapsedTimer t;
            t.start();
            const int target = fill(ZtDatabaseFileName(), surveys);
            out << "== " << surveys << " surveys (generated in " << t.elapsed() << " ms)" << Qt::endl;
            // Starts the program on the temporary folder; the twenty event passes let start-up
            // work run before the memory baseline is read.
            auto main = ZtStartProgram(dir.path());
            for (int i = 0; i < 20; ++i)
                QCoreApplication::processEvents();
            const long before = ZtBenchRssKb();

            std::vector<double> open, calc, launchOnly;
            long afterOpen = 0;
            for (int r = 0; r < rounds; ++r) {
                t.restart();
                // Opens survey target in modify mode; the window is then looked up among the main
                // window's windows.
                TFrmLakeMasterSurveyEditForm::Launch(faModify, 0, QStringLiteral("Shore"), 0, 0, target,
                                                     QStringLiteral("Lake"), QDateTime(), {});
                auto *w = ZtBenchWindow<TFrmLakeMasterSurveyEditForm>(*main);
                if (!w || w->Failed)
                    throw std::runtime_error("the survey window did not open");
                // launched is the launcher's time alone; open adds one event pass and a grab of
                // the frame, which makes it paint.
                const double launched = t.nsecsElapsed() / 1e6;
                QCoreApplication::processEvents();
                w->frameWindow()->grab();
                open.push_back(t.nsecsElapsed() / 1e6);
                launchOnly.push_back(launched);
                afterOpen = ZtBenchRssKb();

                t.restart();
                // The same survey is calculated each round, and the result view is found and
                // grabbed the same way as the window.
                w->BtnCalcSFI2->click();
                auto *view = ZtBenchWindow<TFrmCalcIFPResultViewForm>(*main);
                if (!view)
                    throw std::runtime_error("the result view did not open");
                QCoreApplication::processEvents();
                view->frameWindow()->grab();
                calc.push_back(t.nsecsElapsed() / 1e6);

                w->Saved = true;
                w->frameWindow()->close();
                QCoreApplication::processEvents();
            }
            out << "open survey window:     " << ZtBenchRange(open) << Qt::endl;
            out << "  of which the launcher: " << ZtBenchRange(launchOnly) << Qt::endl;
            out << "Calculate SFI to shown: " << ZtBenchRange(calc) << Qt::endl;
            // ZtBenchRssKb gives KB, so dividing by 1024 gives whole MB.
            out << "memory: " << (afterOpen - before) / 1024 << " MB more with the window open" << Qt::endl;
            // The program is closed and destroyed before the shell reads the file.
            main->close();
            main.reset();
            out << "floor, sqlite3 shell (survey, photographs, lake and shore names): "
                << QString::number(shellFloor(ZtDatabaseFileName(), target) * 1000, 'f', 1) << " ms"
                << Qt::endl;
        }
    } catch (const std::exception &e) {
        out << "failed: " << e.what() << Qt::endl;
        return 2;
    }
    return 0;
}
