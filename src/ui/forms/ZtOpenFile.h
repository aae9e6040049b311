#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a file with the program the desktop associates with it (a local-file URL through the
// desktop services, xdg-open on Linux). When nothing opened it, the user is told so in the
// standard message dialog. Returns whether it was opened.
bool ZtOpenFileWithDesktop(const QString &absoluteFile);

// Tests and scripts answer the desktop instead: the hook gets the URL and says whether a
// program took it. An empty hook restores the desktop services.
using TZtOpenUrlHook = std::function<bool(const QUrl &url)>;
void ZtSetOpenUrlHook(TZtOpenUrlHook hook);
