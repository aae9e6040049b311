#include "ui/forms/ZtLaunch.h"

#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TFrmADialogBase.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <memory>

bool ZtOpenOrActivateByCaption(const QString &caption, int matchMode, int accessMode)
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return false;
    const QList<QMdiSubWindow *> children = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const QString wanted = caption.toUpper();
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow *w = *it;
        const QString title = w->windowTitle().toUpper();
        if (matchMode == 0 ? title.contains(wanted) : title == wanted) {
            // View and Modify of one record share their caption: the other mode gives way.
            const auto *open = qobject_cast<const TFrmAABase *>(w->widget());
            if (accessMode != 0 && open && open->RequestedMode != accessMode && w->close())
                return false;
            if (w->isMinimized())
                w->showNormal();
            main->mdiArea()->setActiveSubWindow(w);
            w->raise();
            return true;
        }
    }
    return false;
}

QWidget *ZtActiveMdiChild()
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return nullptr;
    if (QMdiSubWindow *sub = main->mdiArea()->activeSubWindow())
        if (sub->widget())
            return sub->widget();
    return main;
}

TZtWaitCursor::TZtWaitCursor()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

TZtWaitCursor::~TZtWaitCursor()
{
    QGuiApplication::restoreOverrideCursor();
}

QPointer<TFrmAABase> ZtLaunchMdiChild(const QString &caption, const std::function<TFrmAABase *()> &create,
                                      const std::function<void(TFrmAABase *, const QString &)> &load,
                                      bool waitCursor, int accessMode)
{
    if (ZtOpenOrActivateByCaption(caption, 0, accessMode))
        return nullptr;
    std::unique_ptr<TZtWaitCursor> hourglass(waitCursor ? new TZtWaitCursor : nullptr);
    QPointer<TFrmAABase> window = create();
    if (TFrmMainForm *main = ZtMainForm())
        main->addMdiChild(window);
    load(window, caption);
    // A window whose loading failed has closed itself.
    if (window && !window->Failed)
        window->frameWindow()->show();
    return window;
}

int ZtLaunchModal(const std::function<TFrmAABase *()> &create, const std::function<void(TFrmAABase *)> &load)
{
    // The hourglass covers creating and loading, not the user's time in the dialog.
    auto hourglass = std::make_unique<TZtWaitCursor>();
    std::unique_ptr<TFrmAABase> dialog(create());
    load(dialog.get());
    hourglass.reset();
    if (TFrmAABase::windowOpeningCancelled() || dialog->Failed)
        return 0;
    return dialog->ShowModal();
}
