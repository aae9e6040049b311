/*
 * Base window for all forms. Each form registers itself in a process-wide list of guarded pointers
 * together with the widget that owns it, so closing a form first closes every form it owns, and
 * one refused close stops the chain. On its first show requested by the application, it applies
 * the interface preferences, places itself in the main client area and localizes its controls. A
 * shared flag is cleared when any form is built and set when a close is accepted. When the form
 * sits inside an MDI subwindow, placement, restore and caption work act on that frame instead of
 * the form.
 */
#include "forms/TFrmAABase.h"

#include "core/TFrmMainForm.h"
#include "forms/ZtInterfaceStyle.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace {
// Shared by all forms: each constructor clears it, each accepted close sets it, and dialogs set it
// when a modal run ends.
bool g_openingCancelled = false;

QList<QPointer<TFrmAABase>> &registry()
{
    // Entries turn null when their form is destroyed; the destructor sweeps those null entries
    // out.
    static QList<QPointer<TFrmAABase>> all;
    return all;
}
} // namespace

// The widget gets no Qt parent here; the owner is kept only in m_owner, which ownedWindows matches
// when the owner closes.
TFrmAABase::TFrmAABase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                       int value)
    : QWidget(nullptr), OpenerCallback(std::move(callback)), RequestedMode(accessMode), ResultingMode(accessMode),
      RecordId(recordId), Value(value), ParentKey(parentKey), m_owner(owner)
{
    g_openingCancelled = false;
    setAttribute(Qt::WA_DeleteOnClose);
    resize(677, 388);
    setWindowIcon(QApplication::windowIcon());
    registry().append(this);
}

TFrmAABase::~TFrmAABase()
{
    // Removes this form first, then every entry whose form is already gone.
    registry().removeAll(QPointer<TFrmAABase>(this));
    registry().removeAll(QPointer<TFrmAABase>());
}

void TFrmAABase::ReportToOpener()
{
    if (OpenerCallback)
        OpenerCallback(FormUnit, ResultingMode, RecordId, Value);
}

QMdiSubWindow *TFrmAABase::mdiSubWindow() const
{
    // Null when the form is not hosted in a QMdiSubWindow, as for a top-level dialog.
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

QWidget *TFrmAABase::frameWindow()
{
    if (QMdiSubWindow *sub = mdiSubWindow())
        return sub;
    return this;
}

QList<TFrmAABase *> TFrmAABase::ownedWindows(const QWidget *owner)
{
    QList<TFrmAABase *> owned;
    for (const QPointer<TFrmAABase> &w : std::as_const(registry()))
        if (w && w->m_owner == owner)
            owned << w.data();
    return owned;
}

bool TFrmAABase::closeOwnedWindows(const QWidget *owner)
{
    // Guarded: closing one window may free others.
    QList<QPointer<TFrmAABase>> owned;
    for (TFrmAABase *w : ownedWindows(owner))
        owned << w;
    for (const QPointer<TFrmAABase> &w : std::as_const(owned)) {
        if (!w)
            continue;
        // Minimized frames are restored and others raised, so the form being closed is visible to
        // the user.
        QWidget *frame = w->frameWindow();
        if (frame->isMinimized())
            frame->showNormal();
        else
            frame->raise();
        // A refused close stops at once; later owned forms stay open and false makes the owner's
        // close fail too.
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

bool TFrmAABase::centresVertically() const
{
    return FormUnit == fuStandardMessageDialog || FormUnit == fuStandardProcessDialog;
}

void TFrmAABase::placeWindow(bool verticalCentre)
{
    TFrmMainForm *main = ZtMainForm();
    if (!main)
        return;
    const QRect client = main->clientRect();
    QWidget *frame = frameWindow();
    const int w = frame->width();
    const int h = frame->height();
    if (isMdiChild() && mdiSubWindow()) {
        // The form is centred horizontally and never placed left of 0. For example, a 1000-wide
        // client and a 600-wide frame give (400)/2-2 = 198. The vertical centre subtracts the
        // status area and is clamped to 0.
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
    const QPoint clientTopLeft = main->mapToGlobal(client.topLeft());
    const int left = clientTopLeft.x() + (client.width() - w) / 2;
    // Dialogs use a quarter of the spare height below the main frame's top. For example, a top of
    // 50, a client height of 700 and a frame height of 300 give 50 + 100 = 150. Without vertical
    // centring, the dialog sits at the client top.
    const int top = verticalCentre ? outer.top() + (client.height() - h) / 4 : clientTopLeft.y();
    frame->move(left, top);
}

void TFrmAABase::centreControl(QWidget *control, const QWidget *container, int mode)
{
    // Mode 1 centres horizontally and mode 0 vertically; any other value centres both ways. An
    // offset is clamped to 0 when the control is larger than its container.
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
    // Runs once, on the first show the application sends; later shows and spontaneous
    // window-system shows leave placement alone.
    if (m_shown || event->spontaneous())
        return;
    m_shown = true;
    ZtApplyInterfacePrefs();
    placeWindow(centresVertically());
    FormLocalizeControls();
}

bool TFrmAABase::event(QEvent *event)
{
    // Whenever this window loses activation, the main form's error line is cleared.
    if (event->type() == QEvent::WindowDeactivate) {
        if (TFrmMainForm *main = ZtMainForm())
            main->setErrorLine(QString());
    }
    return QWidget::event(event);
}

void TFrmAABase::closeEvent(QCloseEvent *event)
{
    // The close is refused when canClose says no or when any owned form refuses to close.
    if (!canClose() || !closeOwnedWindows(this)) {
        event->ignore();
        return;
    }
    g_openingCancelled = true;
    if (TFrmMainForm *main = ZtMainForm())
        main->setErrorLine(QString());
    event->accept();
}

void TFrmAABase::keyPressEvent(QKeyEvent *event)
{
    // F11 with Ctrl appends the unit name and class chain, and F11 with Shift appends position and
    // sizes. The contains checks keep repeated presses from adding a text twice. F11 with other
    // modifiers goes to the base handler.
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
    // Keeps the form's own title in step with its subwindow frame.
    if (frame != this)
        setWindowTitle(caption);
}
