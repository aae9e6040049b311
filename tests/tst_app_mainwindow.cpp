// The whole program started in-process on a temporary program folder.
#include "ModalAnswers.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtFreshDatabase.h"
#include "core/data/ZtSqlEngine.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TFrmStandardDbErrorDialog.h"
#include "ui/forms/TFrmStandardMessageDialog.h"
#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/gis/TFrmGisExportDialog.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {
// An MDI child whose close check can refuse.
class TestWindow : public TFrmAABase
{
public:
    // Starts the whole program in-process on a temporary program folder and drives it through its
    // menu actions. It checks menus, localisation, stored window sizes, start-up dialogs,
    // missing-database handling, backup and interface styles. TestProgramFolder gives each test
    // its own folder and database, which some tests fill with rows before starting. ModalAnswers
    // takes queued answers for the modal dialogs and records each dialog it sees. TestWindow is an
    // MDI child whose close check a test can make refuse. start launches the program and polls
    // until the expected number of dialogs has been seen, and cleanup tears down the window, the
    // answers and then the folder. main gives the offscreen platform a larger screen before the
    // application object exists.
    explicit TestWindow(QWidget *owner) : TFrmAABase(owner, faList, {}, 0, 0, 0) {}
    // Read by canClose. Tests set it to false to make the window refuse, and back to true so the
    // window can close during teardown.
    bool allowClose = true;

protected:
    // Returning false here is what stops the main window's close, its exit and its backup in the
    // tests below.
    bool canClose() override { return allowClose; }
};

// Object names of every menu bar entry and menu item. startsLocalized checks that each exists as
// an action with non-empty text.
const QStringList kMenuItems = {"BarFile",
                                "ItmFileExport",
                                "ItmFileBackup",
                                "ItmFileExit",
                                "BarEdit",
                                "ItmEditCut",
                                "ItmEditCopy",
                                "ItmEditPaste",
                                "BarLake",
                                "ItmLakeBrowser",
                                "ItmLakeData",
                                "BarData",
                                "ItmLakeSources",
                                "ItmLakeIden",
                                "ItmLakeIdenCountry",
                                "ItmLakeIdenRegion",
                                "ItmLakeIdenProvince",
                                "ItmLakeTopo",
                                "ItmLakeTopoOrigin",
                                "ItmLakeTopoTipology",
                                "ItmLakeTopoLocation",
                                "ItmLakeClim",
                                "ItmLakeClimGeoSubstrate",
                                "ItmLakeOther",
                                "ItmLakeOtherTermedCirc",
                                "ItmLakeOtherTrophicClass",
                                "ItmDataGroups",
                                "ItmDataIndicators",
                                "BarSetup",
                                "ItmUserPrefs",
                                "ItmSysProperties",
                                "ItmBatchSFICalc",
                                "BarWindow",
                                "ItmWindowCascade",
                                "ItmWindowTile",
                                "ItmWindowMinimizeAll",
                                "BarHelp",
                                "ItmHelpMan",
                                "ItmHelpAbout"};
} // namespace

class TstMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;

    // Menu entries are found as QAction children by object name. The result is null when no child
    // has that name.
    QAction *action(const QString &name) { return m_main->findChild<QAction *>(name); }

    // Starts the program and waits for its start-up to finish (the About dialog, or an error).
    void start(int expectedDialogs = 1)
    {
        // The start-up dialogs appear after the program has started, so the count of seen dialogs
        // is polled with QTRY instead of compared once.
        m_main = ZtStartProgram(m_folder->path());
        QTRY_COMPARE(int(m_answers->seen.size()), expectedDialogs);
        // One more pass of the event loop lets work queued behind the last dialog finish before
        // the test inspects the window.
        QCoreApplication::processEvents();
    }

private slots:
    void init()
    {
        // A fresh folder and answer queue per test keep database rows and dialog records of one
        // test away from the next.
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
    }

    void cleanup()
    {
        if (m_main) {
            // Queued answers are dropped before closing, so any dialog raised while closing does
            // not consume an answer meant for another step.
            m_answers->answers.clear();
            m_main->close();
            // The form is destroyed before the folder that holds its database is removed.
            m_main.reset();
        }
        m_answers.reset();
        m_folder.reset();
    }

    void startsLocalized_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("exit");
        QTest::addColumn<QString>("data");
        // The File entry reads the same in English and Italian, while Exit and Data differ.
        QTest::newRow("english") << "1"
                                 << "&File"
                                 << "E&xit"
                                 << "&Data";
        QTest::newRow("italian") << "2"
                                 << "&File"
                                 << "&Esci"
                                 << "&Dati";
    }

    void startsLocalized()
    {
        QFETCH(QString, language);
        QFETCH(QString, file);
        QFETCH(QString, exit);
        QFETCH(QString, data);
        // The user row is inserted before start so the session opens as this user in the chosen
        // language.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, UserName, SysLanguage) "
                           "VALUES (1, 'MR', 'MRO', 'Maria Rossi', '%1')")
                .arg(language));
        start();
        // A normal start shows the About dialog and nothing else.
        QCOMPARE(m_answers->classes(), QStringList{QStringLiteral("TFrmHelpAboutViewDialog")});
        QCOMPARE(m_main->windowTitle(), QStringLiteral("Quorvel"));
        for (const QString &name : kMenuItems) {
            QAction *a = action(name);
            QVERIFY2(a, qPrintable(name));
            QVERIFY2(!a->text().isEmpty(), qPrintable(name));
        }
        QCOMPARE(action(QStringLiteral("BarFile"))->text(), file);
        QCOMPARE(action(QStringLiteral("ItmFileExit"))->text(), exit);
        QCOMPARE(action(QStringLiteral("BarData"))->text(), data);
        // Backup keeps the same text in both languages.
        QCOMPARE(action(QStringLiteral("ItmFileBackup"))->text(), QStringLiteral("&Backup"));
        // The status line shows a menu item's status tip while the item is under the pointer.
        QCOMPARE(
            action(QStringLiteral("ItmFileExport"))->statusTip(),
            language == "1"
                ? QStringLiteral(
                      "Export Lakes, Shore Zones And Surveys To A GIS File (GeoPackage, GeoJSON, KML, CSV)")
                : QStringLiteral(
                      "Esporta laghi, tratti e rilevazioni in un file GIS (GeoPackage, GeoJSON, KML, CSV)"));
        // Copy uses the platform's standard key sequence rather than a fixed one.
        QCOMPARE(action(QStringLiteral("ItmEditCopy"))->shortcut(), QKeySequence(QKeySequence::Copy));
        QVERIFY(m_main->sessionOpen());
        // Everything is enabled with the session open; arranging needs a child window, and the
        // lake browser opened at start is one.
        for (const char *name :
             {"BarFile", "BarEdit", "BarLake", "BarData", "BarSetup", "BarWindow", "BarHelp"})
            QVERIFY(action(QLatin1String(name))->isEnabled());
        // The lake browser is the only child window after start. Closing it must disable Tile, and
        // the check is polled because the update can come after the close.
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QVERIFY(action(QStringLiteral("ItmWindowTile"))->isEnabled());
        m_main->mdiArea()->subWindowList().first()->close();
        QTRY_VERIFY(!action(QStringLiteral("ItmWindowTile"))->isEnabled());

        // The user line shows the initials, with the full name in its hint, and stays hidden.
        auto *user = m_main->findChild<QLabel *>(QStringLiteral("PnlUserLine"));
        QCOMPARE(user->text(), QStringLiteral("MRO"));
        QCOMPARE(ZtHint(user), QStringLiteral("Current User >> Maria Rossi"));
        QVERIFY(user->isHidden());
        auto *date = m_main->findChild<QLabel *>(QStringLiteral("PnlDateLine"));
        // The date line uses the date-line pattern for today, formatted in the current user's
        // language.
        QCOMPARE(date->text(),
                 ZtFormatDateTime(QStringLiteral("ddd, mmm d, yy"), QDate::currentDate().startOfDay()));
        // One screenshot is saved per language, named en or it.
        saveScreenshot(m_main.get(), QStringLiteral("main-window-%1.png").arg(language == "1" ? "en" : "it"));
    }

    void exitStoresSettings()
    {
        start();
        // 900 x 700 differs from the creation size, so the second start shows whether the size was
        // restored.
        m_main->resize(900, 700);
        QCoreApplication::processEvents();
        // Exit hides the window and writes the form settings into the user row.
        action(QStringLiteral("ItmFileExit"))->trigger();
        QVERIFY(!m_main->isVisible());
        const QString stored =
            m_folder->value(QStringLiteral("SELECT AllFormSettings FROM Users")).toString();
        // The record is the form name, 32 spaces, N, height and width as five digits each, and
        // N00. For 700 by 900 the record reads N0070000900N00.
        QVERIFY2(
            stored.startsWith(QStringLiteral("MainForm") + QString(32, QLatin1Char(' ')) + "N0070000900N00"),
            qPrintable(stored));
        // No user row is inserted here, yet SFI is stored as the last user id.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT LastUserID FROM System")).toString(),
                 QStringLiteral("SFI"));
        QVERIFY(!m_main->sessionOpen());
        // The form is dropped before restarting, so only the new one exists.
        m_main.reset();

        // The next start restores the stored size.
        m_answers->seen.clear();
        start();
        QCOMPARE(m_main->size(), QSize(900, 700));
    }

    // The screen is 1600 x 1000 (see main); -1 expects the creation size.
    void restoreRule_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("expectedHeight");
        QTest::addColumn<int>("expectedWidth");
        // 650 by 820 is restored as stored.
        QTest::newRow("both used") << 650 << 820 << 650 << 820;
        // A stored height of 400 or width of 600 is not applied, and the creation value stays
        // instead.
        QTest::newRow("height 400 kept") << 400 << 820 << -1 << 820;
        QTest::newRow("width 600 kept") << 650 << 600 << 650 << -1;
        // A height of 1200 is cut to the 1000-pixel screen, while the width of 900 fits and is
        // used.
        QTest::newRow("taller than the screen") << 1200 << 900 << 1000 << 900;
    }

    void restoreRule()
    {
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(int, expectedHeight);
        QFETCH(int, expectedWidth);
        // The record follows the same layout that exit writes. 650 and 820 become 00650 and 00820,
        // so it ends in N0065000820N00.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, SysLanguage, "
                           "AllFormSettings) VALUES (1, 'SFI', 'SFI', '1', '%1')")
                .arg(QStringLiteral("MainForm") + QString(32, QLatin1Char(' ')) +
                     QStringLiteral("N%1%2N00").arg(ZtIntToZeroStr(height, 5), ZtIntToZeroStr(width, 5))));
        // A form built without starting the program gives the creation size to compare with. It is
        // destroyed before the real start.
        auto created = std::make_unique<TFrmMainForm>(m_folder->path());
        const QSize creation = created->size();
        created.reset();
        start();
        QCOMPARE(m_main->height(), expectedHeight < 0 ? creation.height() : expectedHeight);
        QCOMPARE(m_main->width(), expectedWidth < 0 ? creation.width() : expectedWidth);
    }

    void ownedWindowRefusesExit()
    {
        start();
        // The refusing child must make the main window's close fail. The window stays visible, the
        // session stays open and no settings are stored.
        auto *child = new TestWindow(m_main.get());
        child->allowClose = false;
        m_main->addMdiChild(child)->show();
        m_main->close();
        QVERIFY(m_main->isVisible());
        QVERIFY(m_main->sessionOpen());
        // Settings are written only once closing actually goes ahead.
        QVERIFY(m_folder->value(QStringLiteral("SELECT AllFormSettings FROM Users")).toString().isEmpty());
        // Lets the child close during cleanup.
        child->allowClose = true;
    }

    void missingDatabase()
    {
        // Removing the database file makes the connection fail at start.
        QFile::remove(m_folder->databaseFile());
        // The first answer cancels the database error dialog and the second confirms the message
        // that follows, so start waits for two dialogs.
        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnCancel")) << ModalAnswers::result(mrOk);
        start(2);
        QCOMPARE(m_answers->classes(),
                 (QStringList{"TFrmStandardDbErrorDialog", "TFrmStandardMessageDialog"})); // no About
        QCOMPARE(m_answers->seen[0].text, QStringLiteral("Database Connection Failed"));
        QCOMPARE(m_answers->seen[1].text, QStringLiteral("Database Connection Failed"));
        // Cancelling must not create a new database file.
        QVERIFY(!QFile::exists(m_folder->databaseFile()));
        // The commands that need a session are disabled, while Help and Data stay enabled.
        for (const char *name : {"BarFile", "BarEdit", "BarLake", "BarSetup", "BarWindow"})
            QVERIFY2(!action(QLatin1String(name))->isEnabled(), name);
        QVERIFY(action(QStringLiteral("BarHelp"))->isEnabled());
        QVERIFY(action(QStringLiteral("BarData"))->isEnabled());
        // A list opened without a session reports the failure with its text.
        QString failure = QStringLiteral("(no dialog)");
        // The memo text is read while the dialog still exists, before the answer cancels it.
        m_answers->answers << [&failure](TFrmAABase *d) {
            failure = d->findChild<QPlainTextEdit *>(QStringLiteral("MmoNxErrorMsg"))->toPlainText();
            ModalAnswers::click(QStringLiteral("BtnCancel"))(d);
        };
        // Lake Sources is listed under the enabled Data entry, so it can run without a session,
        // and it reports the failure in a third dialog.
        action(QStringLiteral("ItmLakeSources"))->trigger();
        QTRY_COMPARE(int(m_answers->seen.size()), 3);
        QCOMPARE(m_answers->seen[2].text, QStringLiteral("Unable To Open Lake Data Source Table"));
        QVERIFY2(failure.contains(QStringLiteral("Exception Error : Database not connected: ")),
                 qPrintable(failure));
        // Any child windows left by the failed attempt are closed before the main window.
        for (QMdiSubWindow *w : m_main->mdiArea()->subWindowList())
            w->close();
        // Exit without a session stores nothing and does not fail.
        m_main->close();
        QVERIFY(!m_main->isVisible());
    }

    // Retry after the database came back opens the session normally.
    void retryReconnects()
    {
        QFile::remove(m_folder->databaseFile());
        // The answer recreates the database file before pressing Retry. The retried connection
        // then finds the file, and start goes on to the About dialog.
        m_answers->answers << [this](TFrmAABase *d) {
            ZtCreateFreshDatabase(m_folder->databaseFile());
            ModalAnswers::click(QStringLiteral("BtnRetry"))(d);
        };
        start(2);
        QCOMPARE(m_answers->classes(), (QStringList{"TFrmStandardDbErrorDialog", "TFrmHelpAboutViewDialog"}));
        QVERIFY(m_main->sessionOpen());
        QVERIFY(action(QStringLiteral("BarFile"))->isEnabled());
    }

    void windowMenu()
    {
        start();
        // Without the lake browser opened at start.
        m_main->mdiArea()->subWindowList().first()->close();
        QCoreApplication::processEvents();
        QList<QMdiSubWindow *> subs;
        for (int i = 0; i < 3; ++i) {
            auto *w = new TestWindow(m_main.get());
            w->setWindowTitle(QStringLiteral("Window %1").arg(i));
            subs << m_main->addMdiChild(w);
            subs.last()->show();
        }
        QVERIFY(action(QStringLiteral("ItmWindowMinimizeAll"))->isEnabled());
        auto *menu = m_main->findChild<QMenu *>(QStringLiteral("BarWindow"));
        // Emitting aboutToShow directly makes the menu list the open windows without being shown.
        // Only entries whose text contains the test titles are counted.
        QMetaObject::invokeMethod(menu, "aboutToShow");
        QStringList listed;
        for (QAction *a : menu->actions())
            if (a->text().contains(QLatin1String("Window ")))
                listed << a->text();
        QCOMPARE(listed.size(), 3);
        // Minimize All must minimise every child. Cascade then runs over the minimised children
        // with no result checked.
        action(QStringLiteral("ItmWindowMinimizeAll"))->trigger();
        for (QMdiSubWindow *s : subs)
            QVERIFY(s->isMinimized());
        action(QStringLiteral("ItmWindowCascade"))->trigger();
        for (QMdiSubWindow *s : subs)
            s->close();
        // With no child left the command is disabled again. The check is polled because the update
        // can follow the closes.
        QTRY_VERIFY(!action(QStringLiteral("ItmWindowMinimizeAll"))->isEnabled());
    }

    void editCommandsAndHints()
    {
        start();
        auto *w = new TestWindow(m_main.get());
        auto *edit = new QLineEdit(QStringLiteral("Lago di Garda"), w);
        // The hint holds a caption and a longer text separated by a bar. Once the editor has
        // focus, the status line shows the part after the bar.
        ZtSetHint(edit, QStringLiteral("Lake Name|Name of the lake as commonly known"));
        m_main->addMdiChild(w)->show();
        // The main window is made active so that the focus request can reach the editor.
        m_main->activateWindow();
        edit->setFocus();
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(m_main->findChild<QLabel *>(QStringLiteral("PnlStatusLine"))->text(),
                 QStringLiteral("Name of the lake as commonly known"));
        edit->selectAll();
        // Edit commands act on the focused editor. Cut empties it and fills the clipboard, and
        // each of the two pastes appends the clipboard text.
        action(QStringLiteral("ItmEditCut"))->trigger();
        QCOMPARE(edit->text(), QString());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Lago di Garda"));
        action(QStringLiteral("ItmEditPaste"))->trigger();
        action(QStringLiteral("ItmEditPaste"))->trigger();
        QCOMPARE(edit->text(), QStringLiteral("Lago di GardaLago di Garda"));
        w->close();
    }

    // File > Export opens the export dialog modally, offering the lakes of the open browser's
    // current filter.
    void fileExportOpensDialog()
    {
        m_folder->exec(QStringLiteral(
            "INSERT INTO Lake (LakeID, LakeName) VALUES (1, 'Garda'), (2, 'Iseo'), (3, 'Idro')"));
        start();
        // The lake browser opened at start is reached through its instance. Its grid filter
        // decides what the export dialog offers.
        TZtGridModel *lakes = TFrmLakeMasterBrowserForm::instance()->GrdMain->model();
        lakes->setFilter({TZtGridModel::criterionFromText(QStringLiteral("LakeName"), QStringLiteral("I"))});
        lakes->refresh();
        QString offered;
        std::optional<QSet<int>> chosen;
        // Reads the option text and the chosen lake ids while the dialog is open, then cancels it.
        // The ids must equal the filtered set.
        m_answers->answers << [&](TFrmAABase *d) {
            auto *dialog = qobject_cast<TFrmGisExportDialog *>(d);
            QVERIFY(dialog);
            offered = dialog->RbnFilteredLakes->text();
            chosen = dialog->options().lakeIds;
            dialog->BtnCancel->click();
        };
        action(QStringLiteral("ItmFileExport"))->trigger();
        QCOMPARE(m_answers->seen.last().className, QStringLiteral("TFrmGisExportDialog"));
        QCOMPARE(offered, QStringLiteral("Lakes Of The Browser's Current Filter (2)"));
        QCOMPARE(chosen, std::optional<QSet<int>>(QSet<int>{2, 3}));
    }

    // A dialog's hints leave the status line with the dialog.
    void statusLineAfterDialogs()
    {
        start();
        QLabel *status = m_main->findChild<QLabel *>(QStringLiteral("PnlStatusLine"));
        QStringList during;
        // Focuses whichever of Close or Retry the dialog has, letting events run so its hint
        // reaches the status line. It then records the status text and closes the dialog.
        auto focusAll = [&during, status](TFrmAABase *dlg) {
            for (const char *name : {"BtnClose", "BtnRetry"})
                if (auto *b = dlg->findChild<QPushButton *>(QLatin1String(name))) {
                    b->setFocus();
                    QCoreApplication::processEvents();
                }
            during << status->text();
            dlg->close();
        };
        // One answer each for the About dialog and the error dialog below.
        m_answers->answers << focusAll << focusAll;
        action(QStringLiteral("ItmHelpAbout"))->trigger();
        const QString afterAbout = status->text();
        // Show returns after the queued answer has closed the error dialog.
        TFrmStandardDbErrorDialog::Show(QStringLiteral("a"), QStringLiteral("b"));
        const QString afterError = status->text();
        // Each dialog's button hint shows while the dialog is open, and the status line is empty
        // once it has closed.
        QCOMPARE(during, (QStringList{"Close And Exit", "Retry Operation Causing Error"}));
        QCOMPARE(afterAbout, QString());
        QCOMPARE(afterError, QString());
    }

    // On a network drive the session runs with the rollback journal and the status line says why,
    // also after the start-up dialog's hints are gone.
    void networkDriveNotice()
    {
        // The probe's result makes the program treat the database folder as a network drive. It is
        // cleared right after start so no other start sees it.
        ZtSetFileSystemTypeProbe([](const QString &) { return qint64(0x6969); });
        start();
        ZtSetFileSystemTypeProbe({});
        QLabel *status = m_main->findChild<QLabel *>(QStringLiteral("PnlStatusLine"));
        QCOMPARE(status->text(),
                 QStringLiteral("The Database Is On A Network Drive: Opened In "
                                "Rollback-Journal Mode (Write-Ahead Log Needs A Local Disk)"));
        // The main connection must report the delete journal mode, which is SQLite's rollback
        // journal, instead of a write-ahead log.
        QSqlQuery q(QSqlDatabase::database(ZtMainDataModule()->ADOConnMain->connectionName()));
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("delete"));
    }

    // An error escaping an event handler is shown in the message dialog and the program goes on.
    void unhandledErrorsAreShown()
    {
        start();
        m_answers->answers << ModalAnswers::result(mrOk);
        // The throw runs from the event loop, outside test code, so it escapes an event handler.
        // The queued answer confirms the message dialog that reports it.
        QTimer::singleShot(0, m_main.get(), [] {
            throw EZtError(QStringLiteral("Code (ZZZZ) Not Found In ZtLocalizeControl!"));
        });
        QTRY_COMPARE(int(m_answers->seen.size()), 2);
        QCOMPARE(m_answers->seen[1].text, QStringLiteral("Code (ZZZZ) Not Found In ZtLocalizeControl!"));
        QCOMPARE(m_answers->seen[1].title, QStringLiteral("Quorvel - Error"));
        QVERIFY(m_main->isVisible());
    }

    // File > Backup closes the windows and the session, writes the backup and opens the session
    // again; a window that refuses to close stops it before anything happens.
    void backupFromTheMenu()
    {
        start();
        // A QPointer turns null once the child is deleted, which lets the end of the test see that
        // the backup closed it.
        QPointer<TestWindow> child = new TestWindow(m_main.get());
        child->allowClose = false;
        m_main->addMdiChild(child)->show();
        // Answers the warning about the refusing window.
        m_answers->answers << ModalAnswers::result(mrOk);
        action(QStringLiteral("ItmFileBackup"))->trigger();
        const QStringList pattern{QStringLiteral("*.bak.db.gz")};
        // No backup file may appear in the Data folder while a window refuses to close.
        QVERIFY(QDir(m_folder->path() + QStringLiteral("/Data")).entryList(pattern).isEmpty());
        QVERIFY(m_main->sessionOpen());
        // The user is told why nothing happened.
        QCOMPARE(m_answers->seen.size(), 2);
        QCOMPARE(m_answers->seen.last().text,
                 QStringLiteral("No Backup Was Made: A Window Did Not Close. Save Or Discard Its Changes, "
                                "Then Choose Backup Again."));
        QCOMPARE(m_answers->seen.last().title, QStringLiteral("Quorvel - Warning"));

        child->allowClose = true;
        // Answers the information message after the backup.
        m_answers->answers << ModalAnswers::result(mrOk);
        action(QStringLiteral("ItmFileBackup"))->trigger();
        QCOMPARE(QDir(m_folder->path() + QStringLiteral("/Data")).entryList(pattern).size(), 1);
        QCOMPARE(m_answers->seen.last().text, QStringLiteral("Effettuato backup del database"));
        QCOMPARE(m_answers->seen.last().title, QStringLiteral("Quorvel - Information"));
        QVERIFY(m_main->sessionOpen());
        QVERIFY(action(QStringLiteral("BarFile"))->isEnabled());
        // Every window was closed; the lake browser opens again.
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(m_main->mdiArea()->subWindowList().first()->windowTitle(), QStringLiteral("Lake Browser"));
        QVERIFY(!child);
        // The settings were stored on the way.
        QVERIFY(m_folder->value(QStringLiteral("SELECT AllFormSettings FROM Users"))
                    .toString()
                    .startsWith(QLatin1String("MainForm")));
    }

    // A failed backup says what happened in words, with the technical detail below, before the
    // session reopens; the closing message follows.
    void backupFailureInWords()
    {
        start();
        TRecBackupOptions options;
        // The fixed time stamp makes the file name predictable. 2030-01-02 03:04:05.006 gives
        // LakeData.2030-01-02+03-04-05-006.bak.db.gz.
        options.TimeStamp = QDateTime(QDate(2030, 1, 2), QTime(3, 4, 5, 6));
        m_main->setBackupOptions(options);
        // A folder where the backup file goes makes writing it fail.
        QVERIFY(QDir(m_folder->path() + QStringLiteral("/Data"))
                    .mkdir(QStringLiteral("LakeData.2030-01-02+03-04-05-006.bak.db.gz")));
        bool sessionOpenAtFailure = true;
        // The first answer notes whether the session is open when the failure is shown, then
        // confirms it. The second confirms the closing message.
        m_answers->answers << [this, &sessionOpenAtFailure](TFrmAABase *d) {
            sessionOpenAtFailure = m_main->sessionOpen();
            d->setModalResult(mrOk);
        } << ModalAnswers::result(mrOk);
        action(QStringLiteral("ItmFileBackup"))->trigger();
        // Three dialogs are seen: About, the failure and the closing message.
        QCOMPARE(m_answers->seen.size(), 3);
        const QString failure = m_answers->seen[1].text;
        QVERIFY2(failure.startsWith(QStringLiteral(
                     "The Backup Could Not Be Made; The Database Itself Is Unchanged. Check That The Data "
                     "Folder Is Writable And Has Free Space, Then Try Again. Details:\n\nEZtError: ")),
                 qPrintable(failure));
        QCOMPARE(m_answers->seen[1].title, QStringLiteral("Quorvel - Error"));
        // The failure is shown while the session is still closed, before it reopens.
        QVERIFY(!sessionOpenAtFailure);
        QCOMPARE(m_answers->seen[2].text, QStringLiteral("Errore nel backup del database"));
        QVERIFY(m_main->sessionOpen());
    }

    // Each interface style, menu style and splitter style looks different.
    void interfaceStylesDiffer()
    {
        start();
        QLineEdit edit(QStringLiteral("Garda"));
        edit.resize(160, 26);
        QSet<QString> sheets;
        QList<QImage> editors;
        // Each interface style is applied and the same editor is grabbed as an image. Every pair
        // of images must differ.
        for (const char *style : {"1", "2", "3", "4"}) {
            ZtCurrentUser().InterfaceStyle = QLatin1String(style);
            ZtApplyInterfacePrefs();
            editors << edit.grab().toImage();
        }
        for (int i = 0; i < editors.size(); ++i)
            for (int j = i + 1; j < editors.size(); ++j)
                QVERIFY2(editors[i] != editors[j],
                         qPrintable(QStringLiteral("styles %1 and %2").arg(i + 1).arg(j + 1)));
        // Nine menu styles must give nine distinct style sheets.
        for (int menu = 1; menu <= 9; ++menu) {
            ZtCurrentUser().MenuStyle = QString::number(menu);
            sheets.insert(ZtInterfaceStyleSheet());
        }
        QCOMPARE(sheets.size(), 9);
        sheets.clear();
        // The menu style stays at 9 here, so only the splitter style varies between these four
        // sheets.
        for (int splitter = 1; splitter <= 4; ++splitter) {
            ZtCurrentUser().SplitterStyle = QString::number(splitter);
            sheets.insert(ZtInterfaceStyleSheet());
        }
        QCOMPARE(sheets.size(), 4);
        // Flipping shadows must give a sheet that differs from all four splitter sheets.
        ZtCurrentUser().UseShadows = !ZtCurrentUser().UseShadows;
        QVERIFY(!sheets.contains(ZtInterfaceStyleSheet()));
    }
};

int main(int argc, char *argv[])
{
    // A screen larger than the offscreen default, so that window sizes are not cut by it.
    QTemporaryDir configDir;
    // Only the offscreen platform reads a screen configuration file, so other platforms start
    // unchanged.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        const QString config = configDir.filePath(QStringLiteral("screens.json"));
        QFile f(config);
        f.open(QIODevice::WriteOnly);
        f.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 1600, "height": 1000,
                    "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        f.close();
        // The platform reads the file name from its argument, so the variable must be set before
        // TZtApplication is created.
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.toLocal8Bit());
    }
    TZtApplication app(argc, argv);
    TstMainWindow test;
    // Runs every test slot of TstMainWindow with the command-line options passed through.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_mainwindow.moc"
