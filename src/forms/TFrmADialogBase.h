#pragma once

#include "forms/TFrmAABase.h"

#include <functional>

#include <QAbstractButton>
class QEventLoop;

// A modal dialog: a window of its own above the main window, ended by a modal result.
class TFrmADialogBase : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmADialogBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                    int value);
    ~TFrmADialogBase() override;

    bool isMdiChild() const override { return false; }

    // Shows the dialog modally and returns its modal result (Cancel when closed by the window).
    int ShowModal();
    int modalResult() const { return m_modalResult; }
    // Ends a modal run with the result.
    void setModalResult(int result);
    bool isModalRunning() const { return m_loop != nullptr; }

    // A button that ends the dialog with `result` when clicked (0: does not end it).
    void setButtonResult(QAbstractButton *button, int result);
    // Enter presses the default button (or the focused button); Escape the cancel button.
    void setDefaultButton(QAbstractButton *button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    QAbstractButton *defaultButton() const { return m_defaultButton; }
    QAbstractButton *cancelButton() const { return m_cancelButton; }

    // Called once a modal dialog is on screen; lets tests and scripts look at it and answer it.
    using ModalHook = std::function<void(TFrmADialogBase *dialog)>;
    static void setModalHook(ModalHook hook);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    int m_modalResult = 0;
    QEventLoop *m_loop = nullptr;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
};
