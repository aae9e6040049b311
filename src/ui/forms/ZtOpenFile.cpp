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

bool ZtOpenFileWithDesktop(const QString &absoluteFile)
{
    const QUrl url = QUrl::fromLocalFile(absoluteFile);
    const bool opened = hook() ? hook()(url) : QDesktopServices::openUrl(url);
    if (!opened)
        ZtMessageDlg(mtWarning, {mbOK},
                     ZtLocalizeControl(QStringLiteral("Q15E"), QDir::toNativeSeparators(absoluteFile)));
    return opened;
}
