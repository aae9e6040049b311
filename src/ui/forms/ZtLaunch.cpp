/*
 * Opens MDI windows and modal dialogs of the main form without duplicating an open window. Before
 * creating anything, each MDI launcher searches the open subwindows newest first, by caption or by
 * unit, parent key and record id. A match in the same mode is brought forward and nothing is
 * created; a match in another mode is closed, so a new window follows. A new window is created
 * under the wait cursor, added to the MDI area, linked back to its opener, loaded, and shown
 * unless Failed. Modal dialogs are owned by a unique_ptr and freed after ShowModal.
 */
#include "ui/forms/ZtLaunch.h"

#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TFrmADialogBase.h"

#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <memory>

bool ZtOpenOrActivateByCaption(const QString &caption, int matchMode, int accessMode)
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return false;
    const QList<QMdiSubWindow *> children = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    const QString wanted = caption.toUpper();
    // Newest first, so when several windows match, the most recent one is chosen.
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow *w = *it;
        const QString title = w->windowTitle().toUpper();
        // Example: wanted "ORDER" matches the title "Orders list" in mode 0, but in mode 1 only a
        // title equal to "order" ignoring case.
        if (matchMode == 0 ? title.contains(wanted) : title == wanted) {
            // View and Modify of one record share their caption: the other mode gives way.
            const auto *open = qobject_cast<const TFrmAABase *>(w->widget());
            // Access mode 0 and windows that are not TFrmAABase never close; a window that refuses
            // to close falls through and is activated.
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

namespace {
// Closing the active window brings back the window that opened it, not whichever window the MDI
// area would pick next (the browser, another lake).
class TZtOpenerReturn : public QObject
{
public:
    TZtOpenerReturn(QMdiSubWindow *frame, QMdiSubWindow *openerFrame)
        : QObject(frame), m_frame(frame), m_opener(openerFrame)
    {
        frame->installEventFilter(this);
    }
    ~TZtOpenerReturn() override
    {
        if (!m_wasActive || !m_opener)
            return;
        // After the MDI area has activated its own choice.
        QTimer::singleShot(0, m_opener.data(), [opener = m_opener] {
            // The timer's context is the opener, so the call is dropped if the opener is destroyed
            // first; the lambda also checks it again.
            if (opener && opener->mdiArea() && opener->isVisible())
                opener->mdiArea()->setActiveSubWindow(opener);
        });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The Close event arrives while the frame is still active, so activity is recorded here
        // and read in the destructor, which runs when the frame, this filter's parent, is
        // destroyed. Returning false lets the close go on.
        if (watched == m_frame && event->type() == QEvent::Close && m_frame->mdiArea())
            m_wasActive = m_frame->mdiArea()->activeSubWindow() == m_frame;
        return false;
    }

private:
    // Plain pointer: the filter is the frame's child and cannot outlive it.
    QMdiSubWindow *m_frame;
    QPointer<QMdiSubWindow> m_opener;
    bool m_wasActive = false;
};

void returnToOpenerOnClose(TFrmAABase *window)
{
    if (!window || !window->isMdiChild())
        return;
    // Only a window opened from another MDI child returns to it; others are left to the MDI area's
    // own choice.
    auto *opener = qobject_cast<TFrmAABase *>(window->owner());
    if (!opener || !opener->isMdiChild())
        return;
    auto *frame = qobject_cast<QMdiSubWindow *>(window->frameWindow());
    auto *openerFrame = qobject_cast<QMdiSubWindow *>(opener->frameWindow());
    // A window that shares its opener's frame gets no return link.
    if (frame && openerFrame && frame != openerFrame)
        new TZtOpenerReturn(frame, openerFrame);
}
} // namespace

bool ZtOpenOrActivateByKeys(TFormUnit unit, int parentKey, int recordId, int accessMode)
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return false;
    const bool isNew = accessMode == faNew;
    const QList<QMdiSubWindow *> children = main->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        QMdiSubWindow *w = *it;
        auto *form = qobject_cast<TFrmAABase *>(w->widget());
        if (!form || form->FormUnit != unit || form->ParentKey != parentKey)
            continue;
        // Example: a New request matches any New window of the unit and parent key whatever its
        // record id; View or Modify matches a window not in New with the same record id.
        const bool same =
            isNew ? form->RequestedMode == faNew : form->RequestedMode != faNew && form->RecordId == recordId;
        if (!same)
            continue;
        // The record open in another mode (View when Modify is asked for) gives way.
        if (form->RequestedMode != accessMode && w->close())
            return false;
        if (w->isMinimized())
            w->showNormal();
        main->mdiArea()->setActiveSubWindow(w);
        w->raise();
        return true;
    }
    return false;
}

QPointer<TFrmAABase> ZtLaunchRecordWindow(TFormUnit unit, int parentKey, int recordId, int accessMode,
                                          const QString &caption, const std::function<TFrmAABase *()> &create,
                                          const std::function<void(TFrmAABase *, const QString &)> &load)
{
    if (ZtOpenOrActivateByKeys(unit, parentKey, recordId, accessMode))
        return nullptr;
    // Held in a unique_ptr so the cursor is restored even if create or load throws.
    auto hourglass = std::make_unique<TZtWaitCursor>();
    // A QPointer becomes null if loading deletes the window, which the check before showing relies
    // on.
    QPointer<TFrmAABase> window = create();
    // The class name without its first character; a class "TAbc" gets the object name "Abc".
    window->setObjectName(QString::fromLatin1(window->metaObject()->className()).mid(1));
    if (TFrmMainForm *main = ZtMainForm())
        main->addMdiChild(window);
    // After addMdiChild, since the link needs the window's MDI frame.
    returnToOpenerOnClose(window);
    load(window, caption);
    if (window && !window->Failed)
        window->frameWindow()->show();
    return window;
}

QWidget *ZtActiveMdiChild()
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return nullptr;
    // Falls back to the main window when no subwindow is active or it holds no widget.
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
    // With waitCursor false the pointer stays empty and no cursor is set.
    std::unique_ptr<TZtWaitCursor> hourglass(waitCursor ? new TZtWaitCursor : nullptr);
    QPointer<TFrmAABase> window = create();
    if (TFrmMainForm *main = ZtMainForm())
        main->addMdiChild(window);
    returnToOpenerOnClose(window);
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
    // Freed on every way out, including a throw from load.
    std::unique_ptr<TFrmAABase> dialog(create());
    load(dialog.get());
    hourglass.reset();
    // The cancellation is read from a flag on TFrmAABase, not from this dialog.
    if (TFrmAABase::windowOpeningCancelled() || dialog->Failed)
        return 0;
    return dialog->ShowModal();
}
