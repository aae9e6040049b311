// Shared by the grid benchmarks: a generated database kept between runs, the sqlite3 shell's time
// for the same statement as the floor, ranges of several runs, and the process's memory.
#pragma once

#include "core/app/ZtAppFolders.h"
#include "core/data/ZtFreshDatabase.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAABase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>

namespace bench {

// The file `name` in the build's benchmark cache, made once by `fill` on a fresh database; later
// runs reuse it.
inline QString cachedDatabase(const QString &name, const std::function<void(QSqlDatabase &)> &fill)
{
    const QString dir = QStringLiteral(QUORVEL_BENCH_CACHE_DIR);
    QDir().mkpath(dir);
    const QString file = dir + QLatin1Char('/') + name;
    if (QFileInfo::exists(file))
        return file;
    const QString partial = file + QStringLiteral(".part");
    QFile::remove(partial);
    ZtCreateFreshDatabase(partial);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("bench-fill"));
        db.setDatabaseName(partial);
        if (!db.open())
            qFatal("cannot open %s", qPrintable(partial));
        QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = DELETE"));
        fill(db);
        QSqlQuery(db).exec(QStringLiteral("ANALYZE"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-fill"));
    if (!QFile::rename(partial, file))
        qFatal("cannot keep %s", qPrintable(file));
    return file;
}

// The running program on a copy of a cached database, in a program folder of its own.
struct Program
{
    QTemporaryDir dir;
    QString file; // the copy
    std::unique_ptr<TFrmMainForm> main;

    Program(const QString &cacheName, const std::function<void(QSqlDatabase &)> &fill, int width, int height)
    {
        TFrmAABase::setModalHook([](TFrmAABase *d) { d->close(); }); // the About dialog
        QElapsedTimer t;
        t.start();
        const QString cached = cachedDatabase(cacheName, fill);
        qInfo("database ready in %lld ms (%s)", t.elapsed(), qPrintable(cached));
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        ZtSetApplicationFolder(dir.path());
        file = ZtDatabaseFileName();
        QFile::copy(cached, file);
        main = ZtStartProgram(dir.path());
        main->resize(width, height);
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
    }
    ~Program()
    {
        if (main)
            main->close();
    }
};

inline void execAll(QSqlDatabase &db, std::initializer_list<const char *> statements)
{
    QSqlQuery q(db);
    for (const char *sql : statements)
        if (!q.exec(QLatin1String(sql)))
            qFatal("%s: %s", sql, qPrintable(q.lastError().text()));
}

// The sqlite3 shell's time for a script, in ms (-1 when the shell is missing).
inline double shellMs(const QString &file, const QString &sql)
{
    QProcess p;
    // The shell times statements it reads, not those given as arguments.
    p.start(QStringLiteral("sqlite3"), {file});
    p.write((QStringLiteral(".output /dev/null\n.timer on\n") + sql + QLatin1Char('\n')).toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(60000))
        return -1;
    double total = 0;
    bool any = false;
    auto it = QRegularExpression(QStringLiteral("Run Time: real ([0-9.]+)"))
                  .globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        total += it.next().captured(1).toDouble() * 1000.0;
        any = true;
    }
    return any ? total : -1;
}

inline QString range(QList<double> ms)
{
    if (ms.isEmpty())
        return QStringLiteral("none");
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1..%2 ms (median %3)")
        .arg(ms.first(), 0, 'f', 1)
        .arg(ms.last(), 0, 'f', 1)
        .arg(ms[ms.size() / 2], 0, 'f', 1);
}

inline QString shellRange(const QString &file, const QString &sql, int runs = 5)
{
    QList<double> ms;
    for (int i = 0; i < runs; ++i)
        ms << shellMs(file, sql);
    return range(ms);
}

inline long rssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

inline QString machineLoad()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).trimmed() : QString();
}

} // namespace bench
