#pragma once

#include "core/forms/TFormUnit.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <utility>

class QEventLoop;
class QMenu;
class QMdiSubWindow;

// Called by a window when it finishes: sender's form unit, resulting access mode, record id, value.
using TZtOpenerCallback = std::function<void(TFormUnit sender, int accessMode, int recordId, int value)>;

// The root of every window except the main window: identity, the opener's parameters, show-time
// styling, placement and localization, closing of owned windows, and the developer keys.
class TFrmAABase : public QWidget
{
    Q_OBJECT
public:
    TFrmAABase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
               int value);
    ~TFrmAABase() override;

    TZtOpenerCallback OpenerCallback;
    bool Failed = false;
    bool Saved = false;
    bool Changed = false;
    int RequestedMode = 0;
    int ResultingMode = 0;
    bool Ready = false;
    bool ValidationActive = false;
    int RecordId = 0;
    TFormUnit FormUnit = fuUnknown;
    int Value = 0;
    int DataTableNo = 21;
    int ParentKey = 0;

    // Show-time localization; each window sets its captions and hints here.
    virtual void FormLocalizeControls() {}
    // Calls the opener's callback with form unit, resulting mode, record id and value.
    void ReportToOpener();

    QWidget *owner() const { return m_owner; }
    bool isMdiChild() const { return !m_dialog; }
    // The window frame: the MDI sub-window holding this window, or the window itself.
    QWidget *frameWindow();
    QMdiSubWindow *mdiSubWindow() const;

    // Windows owned by `owner`, in creation order.
    static QList<TFrmAABase *> ownedWindows(const QWidget *owner);
    // Asks each owned window (restored or brought to the front first) to close; stops at the
    // first refusal and returns false.
    static bool closeOwnedWindows(const QWidget *owner);

    // Set whenever a window closes, cleared by every new window; modal launchers show their
    // dialog only while it is clear.
    static bool windowOpeningCancelled();
    static void setWindowOpeningCancelled(bool cancelled);

    // Places the window over the main client area (see the placing rules).
    void placeWindow(bool verticalCentre);
    // mode 1 horizontally, 0 vertically, 2 both.
    static void centreControl(QWidget *control, const QWidget *container, int mode);

    // Size and state from the user's window settings; returns the stored flag and number
    // (false and 0 when none).
    std::pair<bool, int> RestoreWindowSettings();
    // Writes the window's size and state with a window-specific flag and number.
    void SaveWindowSettings(bool flag = false, int number = 0);

    // The window's own menu, shown in the main menu bar while the window is active.
    virtual QMenu *childMenu() const { return nullptr; }

    // Modal running, for dialogs: shows the window modally and returns its modal result
    // (Cancel when closed by the window's own button).
    int ShowModal();
    int modalResult() const { return m_modalResult; }
    void setModalResult(int result);
    bool isModalRunning() const { return m_loop != nullptr; }
    // A button that ends the modal run with `result` when clicked.
    void setButtonResult(QAbstractButton *button, int result);
    // Enter presses the default button (or the focused button); Escape the cancel button.
    void setDefaultButton(QAbstractButton *button) { m_defaultButton = button; }
    void setCancelButton(QAbstractButton *button) { m_cancelButton = button; }
    QAbstractButton *defaultButton() const { return m_defaultButton; }
    QAbstractButton *cancelButton() const { return m_cancelButton; }

    // Called once a modal window is on screen; lets tests and scripts look at it and answer it.
    using ModalHook = std::function<void(TFrmAABase *window)>;
    static void setModalHook(ModalHook hook);

protected:
    // Once the texts are known: the window keeps the minimum its layout needs, and its frame grows
    // to it, so that no caption or label is cut at the size the window opens with.
    void keepLaidOutMinimum();
    // Makes the window a modal dialog of its own above the owner instead of an MDI child.
    void makeDialog();
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    // The window's own close checks (for example unsaved changes); true lets it close.
    virtual bool canClose() { return true; }
    // Vertical centring on show: the message and process dialogs.
    bool centresVertically() const;

private:
    QPointer<QWidget> m_owner;
    bool m_shown = false;
    bool m_dialog = false;
    bool m_closed = false;
    int m_modalResult = 0;
    QEventLoop *m_loop = nullptr;
    QPointer<QAbstractButton> m_defaultButton;
    QPointer<QAbstractButton> m_cancelButton;
};
