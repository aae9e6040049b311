/*
 * Modal dialog run by a local event loop. ShowModal shows the window application-modal and waits
 * until setModalResult, a result button or an accepted close quits the loop. m_loop points at that
 * stack loop only during a run, and the destructor quits it if it is still running. An optional
 * shared hook gets the dialog once it is on screen, and Enter and Escape map to the default and
 * cancel buttons.
 */
#include "forms/TFrmADialogBase.h"

#include "core/ZtMessages.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>

namespace {
// One hook shared by every dialog.
TFrmADialogBase::ModalHook &modalHook()
{
    static TFrmADialogBase::ModalHook hook;
    return hook;
}
// Each button keeps its result as a property, read at click time.
const char *const kResultProperty = "ztModalResult";
} // namespace

TFrmADialogBase::TFrmADialogBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId,
                                 int parentKey, int value)
    : TFrmAABase(owner, accessMode, std::move(callback), recordId, parentKey, value)
{
    // A dialog of its own, not an MDI child; freed by whoever ran it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The owner becomes the Qt parent of a separate dialog window, so the dialog stays above it.
    setParent(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
}

TFrmADialogBase::~TFrmADialogBase()
{
    if (m_loop)
        m_loop->quit();
}

void TFrmADialogBase::setModalHook(ModalHook hook)
{
    modalHook() = std::move(hook);
}

int TFrmADialogBase::ShowModal()
{
    // Reset so that a result from an earlier run cannot end this run at once.
    m_modalResult = mrNone;
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    m_loop = &loop;
    show();
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) {
        raise();
        activateWindow();
    }
    if (modalHook()) {
        QPointer<TFrmADialogBase> self(this);
        // The hook fires once the loop is running. The QPointer covers a dialog destroyed before
        // the timer fires, and isModalRunning skips a run already ended.
        QTimer::singleShot(0, this, [self] {
            if (self && self->isModalRunning())
                modalHook()(self);
        });
    }
    // A result set while showing ends the run without entering the loop.
    if (m_modalResult == mrNone)
        loop.exec(QEventLoop::DialogExec);
    m_loop = nullptr;
    // Ending a modal run closes the dialog, whichever way it ended.
    setWindowOpeningCancelled(true);
    hide();
    return m_modalResult;
}

void TFrmADialogBase::setModalResult(int result)
{
    m_modalResult = result;
    if (m_loop)
        m_loop->quit();
}

void TFrmADialogBase::setButtonResult(QAbstractButton *button, int result)
{
    button->setProperty(kResultProperty, result);
    connect(button, &QAbstractButton::clicked, this, [this, button] {
        // A result of mrNone (0) leaves the dialog open.
        const int r = button->property(kResultProperty).toInt();
        if (r != mrNone)
            setModalResult(r);
    });
}

void TFrmADialogBase::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier || event->modifiers() == Qt::KeypadModifier) {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            auto *focused = qobject_cast<QAbstractButton *>(focusWidget());
            // A focused button takes precedence over the default button.
            QAbstractButton *target = focused ? focused : m_defaultButton.data();
            if (target && target->isEnabled()) {
                target->click();
                return;
            }
        } else if (event->key() == Qt::Key_Escape) {
            if (m_cancelButton && m_cancelButton->isEnabled())
                m_cancelButton->click();
            else
                close();
            return;
        }
    }
    TFrmAABase::keyPressEvent(event);
}

void TFrmADialogBase::closeEvent(QCloseEvent *event)
{
    TFrmAABase::closeEvent(event);
    // Acts only on an accepted close during a run, and keeps a result that was already set.
    if (event->isAccepted() && m_loop) {
        // Closing by the window's own button counts as Cancel.
        if (m_modalResult == mrNone)
            m_modalResult = mrCancel;
        m_loop->quit();
    }
}
