#pragma once

#include "core/app/ZtDatabaseBackup.h"

#include <QDate>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class TFrmMainDataModule;

// The MDI frame: the whole menu, the two-row status area, start-up, exit and the handlers that
// turn hints and errors into status text and dialogs.
class TFrmMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // `programFolder` is the folder the data and document folders derive from.
    explicit TFrmMainForm(const QString &programFolder, QWidget *parent = nullptr);
    ~TFrmMainForm() override;

    TFrmMainDataModule *dataModule() const { return m_dataModule; }
    QMdiArea *mdiArea() const { return MdiArea; }
    bool sessionOpen() const { return m_sessionOpen; }
    // Options of File > Backup (tests fix the copy's time stamp).
    void setBackupOptions(const TRecBackupOptions &options) { m_backupOptions = options; }
    QDate systemDate() const { return m_systemDate; }

    // The client area (MDI area and status area) in window coordinates.
    QRect clientRect() const;
    int statusAreaHeight() const;

    // The error line in the given colours (none: the normal colours).
    // A line set with an owner window stays when another window loses the focus; without one, any
    // window losing the focus clears it.
    void setErrorLine(const QString &text, const QColor &background = {}, const QColor &textColour = {},
                      QObject *owner = nullptr);
    // Clears the line unless another window owns it.
    void clearErrorLineOf(const QObject *window);
    QString errorLine() const;
    // The status line: the long hint of the focused control, empty when none has the focus.
    void ShowFocusHint();
    // Writes the system date in the date order's format with names and a two-digit year.
    void WriteDateLine();
    // Frame caption and every menu item in the session language.
    void LocalizeFrame();
    // File, Edit, Lake, Setup and Window follow the session; the arrange items need a child.
    void ApplyMenuRule();

    // Adds a window as an MDI child and returns its frame.
    QMdiSubWindow *addMdiChild(QWidget *window);
    // The lake browser is kept fitted to the frame.
    void setLakeBrowserWindow(QMdiSubWindow *window);
    void FitLakeBrowser();

    // File > Backup: closes the windows and the session, writes the compressed copy of the
    // database, opens the session again and reports. A window that refuses to close stops it.
    void BackupDatabase();

    // Commands another part of the program provides for a menu item (by object name).
    void setMenuCommand(const QString &itemName, std::function<void()> command);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void buildMenu();
    void buildStatusArea(QWidget *host);
    void firstShow();
    void Initialise();
    void installHandlers();
    void removeHandlers();
    void showUser(bool show);
    void restoreOwnSettings();
    void storeOwnSettings();
    void editCommand(const char *slot);
    void openHelpManual();
    void rebuildWindowMenu();
    void minimizeAll();
    void runCommand(const QString &itemName);
    QAction *item(const QString &name) const;
    // Shows the active child window's own menu in the menu bar.
    void mergeChildMenu();

    QString m_programFolder;
    TFrmMainDataModule *m_dataModule = nullptr;
    QMdiArea *MdiArea = nullptr;
    QFrame *PnlStatus = nullptr;
    QLabel *PnlErrorLine = nullptr;
    QLabel *PnlDateLine = nullptr;
    QLabel *PnlStatusLine = nullptr;
    QString m_sessionNotice; // shown in the status line while no hint is
    TRecBackupOptions m_backupOptions;
    QLabel *PnlUserLine = nullptr;
    QMenu *m_windowMenu = nullptr;
    QHash<QString, QAction *> m_items;
    QHash<QString, std::function<void()>> m_commands;
    QPointer<QMdiSubWindow> m_lakeBrowser;
    QDate m_systemDate;
    bool m_firstShow = true;
    bool m_sessionOpen = false;
    QMetaObject::Connection m_focusConnection;
    QPointer<QMenu> m_childMenu;
    QPointer<QObject> m_errorLineOwner;
};

// The main window while it exists.
TFrmMainForm *ZtMainForm();
