/*
 * Base for the application's windows, which run either as MDI children or, after makeDialog(), as
 * modal dialogs. A global registry of guarded pointers records every window with its owner, so
 * closing a window first closes the windows it owns. ShowModal() runs a nested event loop that
 * ends through setModalResult(), a result button, Escape or closing. A shared flag tells whether
 * the latest window opening was cancelled. The first show applies placement, localization and
 * accessible texts; per-form sizes are saved and restored by form unit; and an accessibility
 * factory presents each top-level window as a dialog.
 */
#include "ui/forms/TFrmAABase.h"

#include "core/app/ZtSession.h"
#include "core/forms/ZtFormSettings.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include "core/app/ZtMessages.h"

#include <QLayout>
#include <QAccessibleWidget>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

namespace {
// Cleared by each new window and set when a window closes or a modal run ends; read through
// windowOpeningCancelled().
bool g_openingCancelled = false;
// Dynamic property holding a button's modal result, read at click time.
const char *const kResultProperty = "ztModalResult";

// A function-local static shared by all windows; ShowModal() calls it once the modal loop is
// running.
TFrmAABase::ModalHook &modalHook()
{
    static TFrmAABase::ModalHook hook;
    return hook;
}

// Screen readers meet a window of its own (every modal window) as a dialog named by its caption,
// not as a plain pane.
class TZtWindowAccessible : public QAccessibleWidget
{
public:
    explicit TZtWindowAccessible(QWidget *window) : QAccessibleWidget(window) {}
    // A widget counts as a dialog only while it is top-level, so an MDI child keeps its normal
    // role.
    QAccessible::Role role() const override
    {
        return widget()->isWindow() ? QAccessible::Dialog : QAccessibleWidget::role();
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->isWindow())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

// Returning null for any other object lets Qt use its default interface.
QAccessibleInterface *windowAccessible(const QString &, QObject *object)
{
    if (auto *w = qobject_cast<TFrmAABase *>(object))
        return new TZtWindowAccessible(w);
    return nullptr;
}

// Guarded pointers become null when a window is deleted, so the list never holds a dangling
// window.
QList<QPointer<TFrmAABase>> &registry()
{
    static QList<QPointer<TFrmAABase>> all;
    return all;
}
} // namespace

// The Qt parent is null. The owner is kept only in m_owner for the registry, and makeDialog()
// later uses it as the dialog parent.
TFrmAABase::TFrmAABase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                       int parentKey, int value)
    : QWidget(nullptr), OpenerCallback(std::move(callback)), RequestedMode(accessMode),
      ResultingMode(accessMode), RecordId(recordId), Value(value), ParentKey(parentKey), m_owner(owner)
{
    g_openingCancelled = false;
    // The static initializer installs the factory once for the whole program.
    static const bool accessibleInstalled = [] {
        QAccessible::installFactory(windowAccessible);
        return true;
    }();
    Q_UNUSED(accessibleInstalled);
    // Windows free themselves on close unless makeDialog() turns this off.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(677, 388);
    setWindowIcon(QApplication::windowIcon());
    registry().append(this);
}

TFrmAABase::~TFrmAABase()
{
    // A window destroyed during ShowModal() ends its loop.
    if (m_loop)
        m_loop->quit();
    registry().removeAll(QPointer<TFrmAABase>(this));
    // Null entries left by other freed windows are pruned here too.
    registry().removeAll(QPointer<TFrmAABase>());
}

void TFrmAABase::ReportToOpener()
{
    // Without a callback nothing is reported.
    if (OpenerCallback)
        OpenerCallback(FormUnit, ResultingMode, RecordId, Value);
}

QMdiSubWindow *TFrmAABase::mdiSubWindow() const
{
    // Non-null only while the widget is hosted in an MDI sub-window.
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

// Moves, resizes, captions and state changes go to the MDI frame when there is one, since that is
// the window the user sees.
QWidget *TFrmAABase::frameWindow()
{
    if (QMdiSubWindow *sub = mdiSubWindow())
        return sub;
    return this;
}

QList<TFrmAABase *> TFrmAABase::ownedWindows(const QWidget *owner)
{
    QList<TFrmAABase *> owned;
    // Windows already freed, and closed MDI windows waiting to be freed, are skipped.
    for (const QPointer<TFrmAABase> &w : std::as_const(registry()))
        if (w && !w->m_closed && w->m_owner == owner)
            owned << w.data();
    return owned;
}

bool TFrmAABase::closeOwnedWindows(const QWidget *owner)
{
    // Guarded: closing one window may free others.
    QList<QPointer<TFrmAABase>> owned;
    // The list is copied into guarded pointers before closing, and a window freed in the meantime
    // is skipped.
    for (TFrmAABase *w : ownedWindows(owner))
        owned << w;
    for (const QPointer<TFrmAABase> &w : std::as_const(owned)) {
        if (!w)
            continue;
        QWidget *frame = w->frameWindow();
        // Each window is brought into view before it is asked to close, so one that refuses can be
        // seen. The first refusal stops the loop and returns false; with no owned windows the
        // result is true.
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->raise();
        if (!frame->close())
            return false;
    }
    return true;
}

bool TFrmAABase::windowOpeningCancelled()
{
    return g_openingCancelled;
}

void TFrmAABase::setWindowOpeningCancelled(bool cancelled)
{
    g_openingCancelled = cancelled;
}

// Only the standard message and process dialogs are centred vertically.
bool TFrmAABase::centresVertically() const
{
    return FormUnit == fuStandardMessageDialog || FormUnit == fuStandardProcessDialog;
}

void TFrmAABase::placeWindow(bool verticalCentre)
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return;
    // For an MDI child the position is relative to the client area. It is centred horizontally,
    // shifted 2 pixels left and never negative, and sits at the top unless centred vertically.
    // Example: client 1000 × 700, frame 600 × 400 and status area 20 give left 198 and top 130.
    const QRect client = main->clientRect();
    QWidget *frame = frameWindow();
    const int w = frame->width();
    const int h = frame->height();
    if (isMdiChild() && mdiSubWindow()) {
        const int left = qMax(0, (client.width() - w) / 2 - 2);
        int top = 0;
        if (verticalCentre) {
            top = (client.height() - h) / 2 - main->statusAreaHeight();
            if (top < 0)
                top = 0;
        }
        frame->move(left, top);
        return;
    }
    // Dialogs are centred over the main client area.
    const QRect outer = main->frameGeometry();
    // A dialog is top-level, so the client's top left is mapped to screen coordinates. Centred
    // vertically, it sits a quarter of the spare height below the main frame's top: with client
    // height 700 and frame height 400 that is 75 pixels.
    const QPoint clientTopLeft = main->mapToGlobal(client.topLeft());
    const int left = clientTopLeft.x() + (client.width() - w) / 2;
    const int top = verticalCentre ? outer.top() + (client.height() - h) / 4 : clientTopLeft.y();
    frame->move(left, top);
}

// Mode 1 centres horizontally, mode 0 vertically, and any other value both; a control larger than
// its container stays at 0.
void TFrmAABase::centreControl(QWidget *control, const QWidget *container, int mode)
{
    const int x = qMax(0, (container->width() - control->width()) / 2);
    const int y = qMax(0, (container->height() - control->height()) / 2);
    if (mode == 1)
        control->move(x, control->y());
    else if (mode == 0)
        control->move(control->x(), y);
    else
        control->move(x, y);
}

void TFrmAABase::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Setup runs only once, on the first show the application itself requests; a spontaneous show
    // from the window system is skipped.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    // An MDI child is deactivated inside the one main window: that too clears the error line.
    if (QMdiSubWindow *sub = mdiSubWindow())
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates before, Qt::WindowStates now) {
                    if (before.testFlag(Qt::WindowActive) && !now.testFlag(Qt::WindowActive))
                        if (TFrmMainForm *main = ZtMainForm())
                            main->clearErrorLineOf(this);
                });
    // Setup order: interface preferences, placement, localized texts, then accessible texts.
    ZtApplyInterfacePrefs();
    placeWindow(centresVertically());
    FormLocalizeControls();
    ZtApplyAccessibleTexts(this);
}

std::pair<bool, int> TFrmAABase::RestoreWindowSettings()
{
    // Returns false and 0 when the form has no saved settings. Sizes under 100 in either direction
    // are ignored, but the saved flag and number are still returned for the caller.
    const auto s = ZtReadFormSettings(ZtCurrentUser().FormSettings, FormUnit);
    if (!s)
        return {false, 0};
    QWidget *frame = frameWindow();
    if (s->Maximized) {
        frame->showMaximized();
    } else if (s->Height >= 100 && s->Width >= 100) {
        frame->showNormal();
        int height = s->Height;
        int width = s->Width;
        if (TFrmMainForm *main = ZtMainForm()) {
            // The restored size is clamped to the main client area, less the status area in
            // height.
            height = qMin(height, main->clientRect().height() - main->statusAreaHeight());
            width = qMin(width, main->clientRect().width());
        }
        frame->resize(width, height);
    }
    return {s->Flag, s->Number};
}

void TFrmAABase::SaveWindowSettings(bool flag, int number)
{
    QWidget *frame = frameWindow();
    TZtFormSettings s;
    // The frame's size is stored, which for an MDI child is the sub-window, matching what
    // RestoreWindowSettings() resizes.
    s.Maximized = frame->isMaximized();
    s.Height = frame->height();
    s.Width = frame->width();
    s.Flag = flag;
    s.Number = number;
    ZtWriteFormSettings(ZtCurrentUser().FormSettings, FormUnit, s);
}

bool TFrmAABase::event(QEvent *event)
{
    if (event->type() == QEvent::WindowDeactivate) {
        if (TFrmMainForm *main = ZtMainForm())
            main->clearErrorLineOf(this);
    }
    return QWidget::event(event);
}

void TFrmAABase::closeEvent(QCloseEvent *event)
{
    // Owned windows are closed first; if any refuses, or canClose() does, the close is ignored and
    // this window stays open.
    if (!closeOwnedWindows(this) || !canClose()) {
        event->ignore();
        return;
    }
    g_openingCancelled = true;
    if (TFrmMainForm *main = ZtMainForm())
        main->setErrorLine(QString());
    event->accept();
    // A closed MDI window is only waiting to be freed; it owns and asks nothing any more.
    m_closed = isMdiChild();
    if (m_loop) {
        // Closing by the window's own button counts as Cancel.
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        m_loop->quit();
    }
}

void TFrmAABase::makeDialog()
{
    m_dialog = true;
    // A window of its own, freed by whoever ran it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Reparenting to the owner with dialog flags makes it a top-level window over its owner, with
    // a title bar, system menu and close button.
    setParent(m_owner,
              Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

void TFrmAABase::setModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

int TFrmAABase::ShowModal()
{
    // The result is reset, so a value set before the call is discarded.
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_loop = &loop;
    show();
    // The offscreen platform has no window to raise or activate.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
    if (modalHook()) {
        QPointer<TFrmAABase> self(this);
        // The hook is posted with a zero timer so that it runs inside the modal loop; the guarded
        // pointer skips it if the window is gone or its run has ended.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isModalRunning())
                modalHook()(self);
        });
    }
    // A result set while the window was being shown ends the run without entering the loop.
    if (m_modalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    // Ending a modal run closes the window, whichever way it ended.
    g_openingCancelled = true;
    // The window is hidden here, not closed.
    hide();
    // The status line keeps no hint of the dialog's controls.
    if (TFrmMainForm *main = ZtMainForm())
        main->ShowFocusHint();
    return m_modalResult;
}

void TFrmAABase::setModalResult(int result)
{
    // Outside a modal run the result is only stored.
    m_modalResult = result;
    if (m_loop)
        m_loop->quit();
}

void TFrmAABase::setButtonResult(QAbstractButton *button, int result)
{
    // The result lives on the button and is read at each click, so setting the property again
    // changes it; with mrNone a click leaves the run going.
    button->setProperty(kResultProperty, result);
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        const int r = button->property(kResultProperty).toInt();
        if (r != mrNone)
            setModalResult(r);
    });
}

void TFrmAABase::keyPressEvent(QKeyEvent *event)
{
    // This applies to dialogs only, and only without modifiers, where keypad counts as none.
    // Return or Enter clicks the focused button, else the default button; if neither is enabled,
    // the key falls through to normal handling.
    if (m_dialog && (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier)) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
            QAbstractButton *target = focused ? focused : m_defaultButton.data();
            if (target && target->isEnabled()) {
                target->click();
                return;
            }
        } else if (event->key() == Qt::Key_Escape) {
            // Escape clicks the cancel button if it is enabled, otherwise closes the window, which
            // closeEvent() turns into mrCancel during a modal run.
            if (m_cancelButton && m_cancelButton->isEnabled())
                m_cancelButton->click();
            else
                close();
            return;
        }
    }
    // F11 shows information in the caption. With Ctrl it adds the form unit name plus the class
    // and its base class; with Shift it adds the frame's top, left, height and width and the
    // widget's own height and width. Each is appended only once, and F11 with any other modifiers
    // is handled normally.
    if (event->key() != Qt::Key_F11) {
        QWidget::keyPressEvent(event);
        return;
    }
    QWidget *frame = frameWindow();
    QString caption = frame->windowTitle();
    if (event->modifiers() == Qt::ControlModifier) {
        const QString unit = ZtFormUnitName(FormUnit);
        if (!caption.contains(unit))
            caption += QStringLiteral(" (%1 < %2 < %3)")
                           .arg(unit, QLatin1String(metaObject()->className()),
                                QLatin1String(metaObject()->superClass()->className()));
    } else if (event->modifiers() == Qt::ShiftModifier) {
        const QString sizes = QStringLiteral(" ( T>%1 L>%2 H>%3 W>%4 CH>%5 CW>%6 )")
                                  .arg(frame->y())
                                  .arg(frame->x())
                                  .arg(frame->frameGeometry().height())
                                  .arg(frame->frameGeometry().width())
                                  .arg(height())
                                  .arg(width());
        if (!caption.contains(sizes))
            caption += sizes;
    } else {
        QWidget::keyPressEvent(event);
        return;
    }
    frame->setWindowTitle(caption);
    // An MDI child shows its caption on the sub-window, so both carry the new title.
    if (frame != this)
        setWindowTitle(caption);
}

// Invalidating every nested layout and then activating the top one brings a new minimum through at
// once. The widget's minimum becomes its hint, and an MDI frame smaller than its own hint grows to
// fit.
void TFrmAABase::keepLaidOutMinimum()
{
    // A child's new minimum reaches the outer layouts only with the next layout pass: now.
    for (QLayout *l : findChildren<QLayout *>())
        l->invalidate();
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
    setMinimumSize(minimumSizeHint());
    QWidget *frame = frameWindow();
    if (frame == this)
        return;
    if (frame->layout())
        frame->layout()->activate();
    frame->resize(frame->size().expandedTo(frame->minimumSizeHint()));
}
