#pragma once

#include <QString>
#include <QUrl>
#include <functional>

// Opens a file with the program the desktop associates with it (xdg-open, else the desktop
// services). When nothing opened it, the user is told so in the standard message dialog, at once
// or, as xdg-open reports it, when it has finished. Returns false when it surely was not opened.
bool ZtOpenFileWithDesktop(const QString &absoluteFile);
// Opens a web address in the desktop's web browser; when nothing opened it, the user is shown
// `failureText`. Returns whether it was opened.
bool ZtOpenUrlWithDesktop(const QUrl &url, const QString &failureText);

// Tests and scripts answer the desktop instead: the hook gets the URL and says whether a
// program took it. An empty hook restores the desktop services.
using TZtOpenUrlHook = std::function<bool(const QUrl &url)>;
void ZtSetOpenUrlHook(TZtOpenUrlHook hook);
