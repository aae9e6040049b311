// Opens the country list over 100,000 and 300,000 rows in the real program: time to the first
// painted rows, time for one filter keystroke, and memory.
#include "core/app/ZtAppFolders.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TZtFilterHeader.h"
#include "ui/forms/TZtGridView.h"
#include "ui/refdata/TFrmLakeCountryGridForm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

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

void fill(const QString &file, int rows)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
    db.setDatabaseName(file);
    db.open();
    {
        QSqlQuery q(db);
        q.exec(QStringLiteral("BEGIN"));
        q.prepare(QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES (?, ?)"));
        for (int i = 0; i < rows; ++i) {
            q.addBindValue(QString(QChar('A' + i % 26)) + QChar('A' + (i / 26) % 26));
            q.addBindValue(QStringLiteral("Country number %1 of the survey").arg(i));
            q.exec();
        }
        q.exec(QStringLiteral("COMMIT"));
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}
} // namespace

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    QTextStream out(stdout);
    TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
    for (int rows : {100000, 300000}) {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        ZtCreateFreshDatabase(ZtDatabaseFileName());
        fill(ZtDatabaseFileName(), rows);
        auto main = ZtStartProgram(dir.path());
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        const long before = rssKb();

        QElapsedTimer t;
        t.start();
        auto window = TFrmLakeCountryGridForm::Launch();
        auto *grid = static_cast<TFrmLakeCountryGridForm *>(window.data());
        QCoreApplication::processEvents();
        grid->grid()->viewport()->grab();
        const qint64 open = t.elapsed();
        const QString total = grid->EdtRecords->text();
        const long afterOpen = rssKb();

        grid->SpdFilterDisplay->click();
        QLineEdit *filter = grid->grid()->filterHeader()->editor(1);
        t.restart();
        filter->setText(QStringLiteral("7"));
        QCoreApplication::processEvents();
        grid->grid()->viewport()->grab();
        const qint64 firstKey = t.elapsed();
        t.restart();
        filter->setText(QStringLiteral("77"));
        QCoreApplication::processEvents();
        grid->grid()->viewport()->grab();
        const qint64 secondKey = t.elapsed();

        // Scrolling through the whole table keeps the cache bounded.
        for (int r = 0; r < grid->model()->rowCount(); r += 997)
            grid->model()->data(grid->model()->index(r, 0));
        out << total << " rows: first painted rows " << open << " ms, filter keystrokes " << firstKey
            << " ms and " << secondKey << " ms (" << grid->EdtRecords->text() << " matching); memory +"
            << (afterOpen - before) << " KiB at opening, +" << (rssKb() - before)
            << " KiB after scrolling through; rows held " << grid->model()->cachedRows() << "\n";
        out.flush();
        grid->frameWindow()->close();
        main->close();
    }
    return 0;
}
