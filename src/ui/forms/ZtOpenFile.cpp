#include "ui/forms/ZtOpenFile.h"

#include "core/app/ZtMessages.h"
#include "core/localization/ZtLocalize.h"

#include <QDesktopServices>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>

namespace {
TZtOpenUrlHook &hook()
{
    static TZtOpenUrlHook h;
    return h;
}

bool showFailureUnless(bool opened, const QString &failureText)
{
    if (!opened)
        ZtMessageDlg(mtWarning, {mbOK}, failureText);
    return opened;
}
} // namespace

void ZtSetOpenUrlHook(TZtOpenUrlHook h)
{
    hook() = std::move(h);
}

bool ZtOpenUrlWithDesktop(const QUrl &url, const QString &failureText)
{
    bool opened = false;
    if (url.isValid() && hook()) {
        opened = hook()(url);
    } else if (url.isValid()) {
        const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
        if (opener.isEmpty())
            return showFailureUnless(QDesktopServices::openUrl(url), failureText);
        // The desktop services only say that xdg-open started; its exit status says whether a
        // program took the file, and is awaited without holding up the window. The process is
        // left to run on when the program ends (a viewer may belong to it).
        auto *process = new QProcess;
        process->setStandardOutputFile(QProcess::nullDevice());
        process->setStandardErrorFile(QProcess::nullDevice());
        QObject::connect(process, &QProcess::finished, process,
                         [process, failureText](int code, QProcess::ExitStatus status) {
                             process->deleteLater();
                             if (status != QProcess::NormalExit || code != 0)
                                 ZtMessageDlg(mtWarning, {mbOK}, failureText);
                         });
        process->start(opener, {url.isLocalFile() ? url.toLocalFile() : url.toString(QUrl::FullyEncoded)});
        opened = process->waitForStarted();
        if (!opened)
            delete process;
    }
    return showFailureUnless(opened, failureText);
}

bool ZtOpenFileWithDesktop(const QString &absoluteFile)
{
    return ZtOpenUrlWithDesktop(
        QUrl::fromLocalFile(absoluteFile),
        ZtLocalizeControl(QStringLiteral("Q15E"), QDir::toNativeSeparators(absoluteFile)));
}
