#include "ui/forms/ZtOpenFile.h"

#include "core/app/ZtMessages.h"
#include "core/localization/ZtLocalize.h"

#include <QDesktopServices>
#include <QDir>

namespace {
TZtOpenUrlHook &hook()
{
    static TZtOpenUrlHook h;
    return h;
}
} // namespace

void ZtSetOpenUrlHook(TZtOpenUrlHook h)
{
    hook() = std::move(h);
}

bool ZtOpenUrlWithDesktop(const QUrl &url, const QString &failureText)
{
    const bool opened = url.isValid() && (hook() ? hook()(url) : QDesktopServices::openUrl(url));
    if (!opened)
        ZtMessageDlg(mtWarning, {mbOK}, failureText);
    return opened;
}

bool ZtOpenFileWithDesktop(const QString &absoluteFile)
{
    return ZtOpenUrlWithDesktop(
        QUrl::fromLocalFile(absoluteFile),
        ZtLocalizeControl(QStringLiteral("Q15E"), QDir::toNativeSeparators(absoluteFile)));
}
