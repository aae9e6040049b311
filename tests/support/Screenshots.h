#pragma once

#include <QDir>
#include <QWidget>

// Saves a picture of a window when QUORVEL_SCREENSHOTS names a folder (to look at the windows
// as a user would); does nothing otherwise.
inline void saveScreenshot(QWidget *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name);
}
