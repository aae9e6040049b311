// Times the everyday data paths on a generated database of 10,000 and 1,000,000 surveys: opening
// the survey table on its index, seeking one row by key and reading it, against the same query in
// the sqlite3 shell on the same file in the same run; and code-table look-ups.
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
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// The key of the i-th seek: a lake and one of its shore zones.
int lakeOf(int i)
{
    return (i * 37) % 500 + 1;
}
int shoreOf(int i)
{
    return (i * 11) % 20 + 1;
}

// Milliseconds the sqlite3 shell takes for a script on the file (output discarded); -1 without a shell.
qint64 shellMs(const QString &shell, const QString &file, const QByteArray &script)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(shell, {file});
    if (!p.waitForStarted())
        return -1;
    p.write(script);
    p.closeWriteChannel();
    p.waitForFinished(-1);
    return t.elapsed();
}

QString range(std::vector<double> v, int decimals)
{
    std::sort(v.begin(), v.end());
    return QString::number(v.front(), 'f', decimals) + QStringLiteral("..") +
           QString::number(v.back(), 'f', decimals);
}
} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    const int seeks = 20000;
    const int runs = 3;

    for (int surveys : {10000, 1000000}) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        ZtCreateFreshDatabase(ZtDatabaseFileName());
        TFrmMainDataModule dm;
        ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmRaise);

        QElapsedTimer timer;
        timer.start();
        {
            QSqlQuery q(dm.ADOConnMain->database());
            q.prepare(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                "INSERT INTO Survey (LakeID, ShoreID, FormNumber, Surveyor, Arbo, Erbe, Notes) "
                "SELECT (i * 7919) % 500 + 1, (i * 104729) % 20 + 1, i % 1000, 'Surveyor ' || (i % 37), "
                "(i % 21) * 0.05, ((i + 5) % 21) * 0.05, 'Field notes of survey ' || i FROM n"));
            q.addBindValue(surveys);
            q.exec();
        }
        out << "== " << surveys << " surveys (generated in " << timer.elapsed() << " ms)\n";

        std::vector<double> openMs, seekUs, floorUs;
        long openKb = 0;
        for (int run = 0; run < runs; ++run) {
            TZtTable t(dm.ADOConnMain, QStringLiteral("TblSurvey"), nullptr, QStringLiteral("Survey"),
                       QStringLiteral("LakeIDShoreIDSurveyID"));
            const long before = rssKb();
            timer.restart();
            ZtDataTable(dmOpen, dtSurveyMaster, t, rmRaise);
            openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
            openKb = std::max(openKb, rssKb() - before);

            // Seek, then read every field of the row, as a record window does.
            timer.restart();
            qint64 chars = 0;
            const QStringList fields = t.fieldNames();
            for (int i = 0; i < seeks; ++i) {
                if (!t.seek({lakeOf(i), shoreOf(i)}))
                    continue;
                for (const QString &f : fields)
                    chars += t.value(f).toString().size();
            }
            seekUs.push_back(double(timer.nsecsElapsed()) / 1e3 / seeks);

            // The same statement, with the keys written in, run by the sqlite3 shell; its start-up
            // (an empty script) is taken off.
            if (!shell.isEmpty()) {
                QByteArray script;
                for (int i = 0; i < seeks; ++i)
                    script +=
                        QStringLiteral("SELECT * FROM \"Survey\" WHERE \"LakeID\" = %1 AND \"ShoreID\" = %2 "
                                       "ORDER BY \"LakeID\", \"ShoreID\", \"SurveyID\" LIMIT 1;\n")
                            .arg(lakeOf(i))
                            .arg(shoreOf(i))
                            .toLatin1();
                const qint64 empty = shellMs(shell, ZtDatabaseFileName(), QByteArray("SELECT 1;\n"));
                const qint64 full = shellMs(shell, ZtDatabaseFileName(), script);
                floorUs.push_back(double(full - empty) * 1e3 / seeks);
            }
            if (chars == 0)
                out << "no survey found\n";
        }
        out << "open Survey on LakeIDShoreIDSurveyID: " << range(openMs, 2) << " ms, memory +" << openKb
            << " KiB\n";
        out << "seek (LakeID, ShoreID) + read all fields: " << range(seekUs, 1) << " us per row";
        if (!floorUs.empty())
            out << "; sqlite3 shell, same query and file: " << range(floorUs, 1) << " us per row";
        out << " (" << runs << " runs of " << seeks << ")\n";
        out.flush();
    }

    QElapsedTimer timer;
    timer.start();
    int chars = 0;
    for (int i = 0; i < 200000; ++i)
        chars +=
            int(ZtCodeToDesc(ZtCode_UI_LOCALIZER, ZtTagToCode(ZtCode_UI_LOCALIZER, (i % 544) + 1)).size());
    out << "200000 UI text look-ups: " << timer.elapsed() << " ms (" << chars << " characters)\n";
    return 0;
}
