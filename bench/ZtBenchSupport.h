// Helpers shared by the window benchmarks: the range of a set of timings, the process's memory,
// the sqlite3 shell's own timing of a script on a database file (the floor of a measurement), and
// the open window of a class.
#pragma once

#include "BenchSupport.h"
#include "ui/app/TFrmMainForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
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
    return bench::rssKb();
}

// Seconds the sqlite3 shell reports for the statements of the script.
inline double ZtBenchShellSeconds(const QString &file, const QString &statements)
{
    const double ms = bench::shellMs(file, statements);
    if (ms < 0)
        throw std::runtime_error("sqlite3 shell");
    return ms / 1000.0;
}

// The first open MDI window of a class.
template <class Window> Window *ZtBenchWindow(TFrmMainForm &main)
{
    for (QMdiSubWindow *s : main.mdiArea()->subWindowList())
        if (auto *w = qobject_cast<Window *>(s->widget()))
            return w;
    return nullptr;
}
