// Opens a record window on one survey in the real program, over 10,000 and 1,000,000 surveys:
// time from the command to the shown window, and the memory it takes, side by side.
#include "core/app/ZtAppFolders.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAEditBase.h"
#include "ui/forms/ZtLaunch.h"

#include <QDir>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <algorithm>

namespace {
// Returns the resident size in KiB from the VmRSS line, or 0 when that line is missing. An
// unopened file reads as empty and so also gives 0.
long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Surveys spread over 500 lakes of 20 shore zones each, written by the engine in one statement.
void fill(const QString &file, int surveys)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    db.open();
    {
        QSqlQuery q(db);
        // i runs from 0 to surveys - 1. Since 7919 is coprime with 500 and 104729 leaves 9 modulo
        // 20, consecutive surveys move across every lake and zone. For example, i = 1 gives lake
        // 420 and zone 10.
        q.prepare(QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
            "INSERT INTO Survey (LakeID, ShoreID, FormNumber, Surveyor, Arbo, Erbe, Notes, ChangeID, "
            "ChangeDate) "
            "SELECT (i * 7919) % 500 + 1, (i * 104729) % 20 + 1, i % 1000, 'Surveyor ' || (i % 37), "
            "(i % 21) * 0.05, ((i + 5) % 21) * 0.05, 'Field notes of survey ' || i, 'SFI', "
            "'2026-01-01T10:00:00.000' FROM n"));
        q.addBindValue(surveys);
        // The result is not checked. An empty table shows up as windows with no record.
        q.exec();
    }
    db.close();
    // The handle must be released before removeDatabase.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// A record window on the survey table with a few of its fields, as the survey window will have.
class TBenchSurveyWindow : public TFrmAEditBaseMdiChild
{
public:
    // Opens in modify mode on `recordId`. The edit table is set before the fields are added.
    TBenchSurveyWindow(int recordId) : TFrmAEditBaseMdiChild(nullptr, faModify, {}, recordId, 0, 0)
    {
        setEditTable(QStringLiteral("Survey"), dtSurveyMaster);
        auto *form = new QFormLayout(fieldsPanel());
        auto *surveyor = new QLineEdit(fieldsPanel());
        auto *number = new QSpinBox(fieldsPanel());
        // FormNumber values run 0..999, so 32767 holds them all.
        number->setMaximum(32767);
        auto *arbo = new QDoubleSpinBox(fieldsPanel());
        auto *note = new QLineEdit(fieldsPanel());
        const std::pair<const char *, QWidget *> fields[] = {
            {"Surveyor", surveyor}, {"FormNumber", number}, {"Arbo", arbo}, {"Notes", note}};
        for (const auto &[name, control] : fields) {
            auto *label = new QLabel(QString::fromLatin1(name), fieldsPanel());
            form->addRow(label, control);
            // Each control is tied to the column of the same name.
            addField(label, control, QString::fromLatin1(name));
        }
    }
};
} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
    const int runs = 5;
    for (int surveys : {10000, 1000000}) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        ZtCreateFreshDatabase(ZtDatabaseFileName());
        fill(ZtDatabaseFileName(), surveys);
        auto main = ZtStartProgram(dir.path());
        // Twenty rounds of events let the start-up finish before timing.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();

        // A survey in the middle of the table; every run a different one.
        std::vector<qint64> times;
        long memory = 0;
        for (int run = 0; run < runs; ++run) {
            // With 10000 surveys the IDs are 5000, 5997, 6994, 7991 and 8988. With 1000000 they
            // run from 500000 to 503988.
            const int id = surveys / 2 + run * 997;
            const long before = rssKb();
            QElapsedTimer t;
            t.start();
            auto window = ZtLaunchMdiChild(
                QStringLiteral("Survey %1").arg(id), [id] { return new TBenchSurveyWindow(id); },
                [](TFrmAABase *w, const QString &caption) {
                    // The loader receives the window caption.
                    static_cast<TFrmAEditBase *>(w)->LoadRecord(caption);
                },
                false);
            QCoreApplication::processEvents();
            // Grabbing paints the window, so the time runs up to a drawn window.
            window->grab();
            times.push_back(t.elapsed());
            // Memory can fall between readings, so the difference can be negative. Starting at 0
            // keeps only real increases.
            memory = std::max(memory, rssKb() - before);
            // The window is closed and its events are processed, so the next run starts without
            // it.
            window->frameWindow()->close();
            QCoreApplication::processEvents();
        }
        std::sort(times.begin(), times.end());
        // After sorting, the median of 5 runs is the third time.
        out << surveys << " surveys: record window open " << times.front() << ".." << times.back()
            << " ms (median " << times[times.size() / 2] << " ms, " << runs << " runs), memory +" << memory
            << " KiB at most per window\n";
        out.flush();
        // The program is closed on each pass, before the next database is built.
        main->close();
    }
    return 0;
}
