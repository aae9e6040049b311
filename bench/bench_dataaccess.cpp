// Times the everyday data paths on a generated database: opening the survey table on its
// index, seeking in it, and code-table look-ups.
#include "core/app/ZtAppFolders.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtFreshDatabase.h"
#include "core/localization/ZtCode.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const int surveys = argc > 1 ? QString::fromLatin1(argv[1]).toInt() : 50000;

    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("Data"));
    ZtSetApplicationFolder(dir.path());
    ZtCreateFreshDatabase(ZtDatabaseFileName());
    TFrmMainDataModule dm;
    ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);

    QElapsedTimer timer;
    timer.start();
    {
        dm.ADOConnMain->startTransaction();
        QSqlQuery q(dm.ADOConnMain->database());
        q.prepare(QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, FormNumber, Surveyor, Arbo, Erbe) "
                                 "VALUES (?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < surveys; ++i) {
            q.addBindValue((i * 7919) % 500 + 1);
            q.addBindValue((i * 104729) % 20 + 1);
            q.addBindValue(i % 1000);
            q.addBindValue(QStringLiteral("Surveyor %1").arg(i % 37));
            q.addBindValue((i % 21) * 0.05);
            q.addBindValue(((i + 5) % 21) * 0.05);
            q.exec();
        }
        dm.ADOConnMain->commit();
    }
    out << "generate " << surveys << " surveys: " << timer.elapsed() << " ms\n";

    TZtTable t(dm.ADOConnMain, QStringLiteral("TblSurvey"), nullptr, QStringLiteral("Survey"),
               QStringLiteral("LakeIDShoreIDSurveyID"));
    timer.restart();
    ZtDataTable(dmOpen, dtSurveyMaster, t, rmRaise);
    out << "open Survey on LakeIDShoreIDSurveyID (" << t.recordCount() << " rows): " << timer.elapsed()
        << " ms\n";

    timer.restart();
    int found = 0;
    for (int i = 0; i < 100000; ++i)
        found += t.seek({(i % 500) + 1, (i % 20) + 1}) ? 1 : 0;
    out << "100000 seeks on (LakeID, ShoreID): " << timer.elapsed() << " ms (" << found << " found)\n";

    timer.restart();
    int chars = 0;
    for (int i = 0; i < 200000; ++i)
        chars +=
            int(ZtCodeToDesc(ZtCode_UI_LOCALIZER, ZtTagToCode(ZtCode_UI_LOCALIZER, (i % 544) + 1)).size());
    out << "200000 UI text look-ups: " << timer.elapsed() << " ms (" << chars << " characters)\n";
    return 0;
}
