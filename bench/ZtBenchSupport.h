// Helpers shared by the window benchmarks: the range of a set of timings, the process's memory,
// the sqlite3 shell's own timing of a script on a database file (the floor of a measurement), and
// the open window of a class.
#pragma once

#include "ui/app/TFrmMainForm.h"

#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <stdexcept>
#include <vector>

inline QString ZtBenchRange(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("%1 / %2 / %3 ms (min / median / max of %4)")
        .arg(ms.front(), 0, 'f', 1)
        .arg(ms[ms.size() / 2], 0, 'f', 1)
        .arg(ms.back(), 0, 'f', 1)
        .arg(ms.size());
}

inline long ZtBenchRssKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    f.open(QIODevice::ReadOnly);
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Seconds the sqlite3 shell reports for the statements of the script (".timer on" is added).
inline double ZtBenchShellSeconds(const QString &file, const QString &statements)
{
    QProcess shell;
    shell.start(QStringLiteral("sqlite3"), {file});
    shell.write((QStringLiteral(".timer on\n") + statements).toUtf8());
    shell.closeWriteChannel();
    if (!shell.waitForFinished(60000))
        throw std::runtime_error("sqlite3 shell");
    double total = 0;
    static const QRegularExpression real(QStringLiteral("Run Time: real ([0-9.]+)"));
    for (auto m = real.globalMatch(QString::fromUtf8(shell.readAllStandardOutput())); m.hasNext();)
        total += m.next().captured(1).toDouble();
    return total;
}

// The first open MDI window of a class.
template <class Window> Window *ZtBenchWindow(TFrmMainForm &main)
{
    for (QMdiSubWindow *s : main.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<Window *>(s->widget()))
            return w;
    return nullptr;
}
