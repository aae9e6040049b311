// The record edit framework, driven through the real country window in the running program.
#include "ModalAnswers.h"
#include "OpenerRecorder.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/forms/ZtFormSettings.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/ZtToggleControl.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <memory>

// Each test starts the whole program on a fresh folder, lets the About dialog shown at start go
// by, and opens country windows through Launch. The OpenerRecorder captures what each window
// reports when it closes.
class TstEditBase : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Created before the program starts, so the About dialog shown at start-up is answered and
    // recorded by it.
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;
    // Reset in each init. Its fields hold the last report a window sent back: number of calls,
    // unit, mode, value and record id.
    OpenerRecorder m_callback;

    // Inserts directly with SQL, bypassing the form, and takes the highest RecordID as the new
    // row's.
    int addCountry(const QString &code, const QString &name)
    {
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeCountry (Code, Description, CreateID, ChangeID) VALUES "
                           "('%1', '%2', 'ABC', 'ABC')")
                .arg(code, name));
        return m_folder->values(QStringLiteral("SELECT MAX(RecordID) FROM LakeCountry")).value(0).toInt();
    }

    TFrmLakeCountryEditForm *open(int mode, const QString &code = {}, int id = 0)
    {
        // 77 is a marker passed through Launch and expected back unchanged as the callback's
        // value.
        auto w = TFrmLakeCountryEditForm::Launch(mode, code, id, m_callback.function(), 77);
        // Lets the window finish opening before it is inspected. The cast yields null when Launch
        // opened nothing, which openTwiceActivates relies on.
        QCoreApplication::processEvents();
        return qobject_cast<TFrmLakeCountryEditForm *>(w.data());
    }

    QLabel *errorLine() { return m_main->findChild<QLabel *>(QStringLiteral("PnlErrorLine")); }

    // Writes the mode both into the Users table and into the running session's user, so the form
    // sees it however it reads it.
    void useMode(const char *mode)
    {
        m_folder->exec(QStringLiteral("UPDATE Users SET SysValWarnMode = '%1'").arg(QLatin1String(mode)));
        ZtCurrentUser().ValWarnMode = QLatin1String(mode);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
        m_callback = OpenerRecorder();
        m_main = ZtStartProgram(m_folder->path());
        // Waiting for the About dialog lets start-up finish; clearing seen keeps it out of each
        // test's checks.
        QTRY_COMPARE(int(m_answers->seen.size()), 1); // About
        m_answers->seen.clear();
        // Makes the main window active, so the key clicks and focus checks work on its MDI
        // windows.
        QApplication::setActiveWindow(m_main.get());
    }

    void cleanup()
    {
        // Queued answers are dropped first, so closing the program cannot consume answers left
        // over from a test.
        m_answers->answers.clear();
        // The program closes before the answers and the folder made in init are released.
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    void newCountryTypedAndSaved()
    {
        TFrmLakeCountryEditForm *w = open(faNew);
        QVERIFY(w);
        QCOMPARE(w->frameWindow()->windowTitle(), QStringLiteral("Setup New Lake Country"));
        QCOMPARE(w->PnlHeader->text(), QStringLiteral(" New Lake Country"));
        QVERIFY(w->BtnSave->isVisible() && w->BtnCancel->isVisible());
        QVERIFY(!w->BtnDelete->isVisible() && !w->BtnClose->isVisible());
        QCOMPARE(w->EdtCode->maxLength(), 2);
        QCOMPARE(w->EdtCode->accessibleName(), QStringLiteral("Country Code"));
        QTRY_VERIFY(w->EdtCode->hasFocus());
        QTest::keyClicks(w->EdtCode, QStringLiteral("it"));
        // The lower-case input is shown in upper case.
        QCOMPARE(w->EdtCode->text(), QStringLiteral("IT"));
        QTest::keyClick(w->EdtCode, Qt::Key_Return); // Enter moves on
        QVERIFY(w->EdtDescription->hasFocus());
        // Typed with a trailing space; the stored Description checked below has none.
        QTest::keyClicks(w->EdtDescription, QStringLiteral("Italia "));
        QVERIFY(w->Changed);
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.unit, fuLakeCountryEditForm);
        QCOMPARE(m_callback.mode, int(faNew));
        QCOMPARE(m_callback.value, 77);
        // Both CreateID and ChangeID must hold the session user, and RecordID must be the id the
        // window reported back.
        QCOMPARE(m_folder->values(QStringLiteral(
                     "SELECT Code || '|' || Description || '|' || CreateID || '|' || ChangeID || '|' || "
                     "RecordID FROM LakeCountry")),
                 QVariantList{QStringLiteral("IT|Italia|SFI|SFI|%1").arg(m_callback.recordId)});
        QVERIFY(m_callback.recordId > 0);
        // A save by button asks no question.
        QVERIFY(m_answers->seen.isEmpty());
        // Its size is kept for the next opening.
        QVERIFY(ZtReadFormSettings(ZtCurrentUser().FormSettings, fuLakeCountryEditForm).has_value());
    }

    void modifyAndAnswerTheCloseQuestion()
    {
        const int id = addCountry(QStringLiteral("FR"), QStringLiteral("Francia"));
        TFrmLakeCountryEditForm *w = open(faModify, QStringLiteral("FR"), id);
        QCOMPARE(w->frameWindow()->windowTitle(), QStringLiteral("Setup For Lake Country \"FR\""));
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Francia"));
        QCOMPARE(w->PnlCreateID->text(), QStringLiteral("ABC"));
        w->EdtDescription->setFocus();
        w->EdtDescription->selectAll();
        QTest::keyClicks(w->EdtDescription, QStringLiteral("France"));
        // Queued before the close, so the save question gets Yes and the change is saved on
        // closing.
        m_answers->answers << ModalAnswers::result(mrYes);
        w->frameWindow()->close();
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_answers->seen.first().text, QStringLiteral("Save Changes To This Record?"));
        QCOMPARE(m_callback.mode, int(faModify));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT Description || ChangeID FROM LakeCountry")),
                 QVariantList{"FranceSFI"});
    }

    // A second launch with the same caption brings the open window forward.
    void openTwiceActivates()
    {
        const int id = addCountry(QStringLiteral("CH"), QStringLiteral("Svizzera"));
        TFrmLakeCountryEditForm *first = open(faView, QStringLiteral("CH"), id);
        QVERIFY(first);
        // Lower-case 'ch' still matches the open window's caption, so Launch brings that window
        // forward and returns no new one.
        QVERIFY(!open(faView, QStringLiteral("ch"), id));
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2); // with the lake browser opened at start
    }

    // View and Modify share their caption: asking for the other mode closes the open window and
    // opens the record in the mode asked for; a window that refuses to close comes forward.
    void otherModeReplacesTheOpenWindow()
    {
        const int id = addCountry(QStringLiteral("CH"), QStringLiteral("Svizzera"));
        QPointer<TFrmLakeCountryEditForm> view = open(faView, QStringLiteral("CH"), id);
        QVERIFY(view);
        QPointer<TFrmLakeCountryEditForm> modify = open(faModify, QStringLiteral("CH"), id);
        QVERIFY(modify);
        // The View window closes on its own once Modify opens; QPointer turns null when it is
        // destroyed.
        QTRY_VERIFY(!view);
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2); // with the lake browser opened at start
        QCOMPARE(m_callback.mode, int(faView));                 // the View window reported its closing
        QVERIFY(!modify->EdtDescription->isReadOnly());
        modify->EdtDescription->setFocus();
        QTest::keyClicks(modify->EdtDescription, QStringLiteral("x"));
        m_answers->answers << ModalAnswers::result(mrCancel); // "Save Changes To This Record?"
        // The Modify window has unsaved text, so it asks before closing. The Cancel queued above
        // refuses the close, no View window opens, and the Modify window comes forward.
        QVERIFY(!open(faView, QStringLiteral("CH"), id));
        QCOMPARE(m_answers->seen.size(), 1);
        QVERIFY(modify);
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), modify->mdiSubWindow());
        QCOMPARE(m_main->mdiArea()->subWindowList().size(), 2);
    }

    // With a field marked, another MDI window can be activated: the focus goes there and stays
    // there, the field keeps its mark. Coming back shows the finding again, so that a warning is
    // never passed over unseen.
    void switchingWindowsLeavesTheMark_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("level");
        QTest::newRow("warnings first") << "1" << int(vlWarning);
        QTest::newRow("required immediate") << "2" << int(vlError);
    }

    void switchingWindowsLeavesTheMark()
    {
        QFETCH(QString, mode);
        QFETCH(int, level);
        // The qPrintable buffer lives until useMode returns, and useMode only reads it while it
        // runs.
        useMode(qPrintable(mode));
        const int id = addCountry(QStringLiteral("AT"), QStringLiteral("Austria"));
        QPointer<TFrmLakeCountryEditForm> w = open(faNew);
        QTRY_VERIFY(w->EdtCode->hasFocus());
        // Tabbing out of the empty required code marks it at the level the mode gives, and the
        // focus stays in the field.
        QTest::keyClick(w->EdtCode, Qt::Key_Tab);
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), level);
        QVERIFY(w->EdtCode->hasFocus());
        const QString message = QStringLiteral("\"Country Code\" Is A Required Field..");
        QCOMPARE(errorLine()->text(), message);

        // Another window opened from the menu meanwhile, then clicked.
        TFrmLakeCountryEditForm *other = open(faView, QStringLiteral("AT"), id);
        // Opened while the edit window still has its marked field.
        QVERIFY(other);
        QCoreApplication::processEvents();
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), other->mdiSubWindow());
        QTest::mouseClick(other->EdtDescription, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), other->mdiSubWindow());
        // Clicking the other window moves the focus into it and keeps it there; the mark does not
        // pull the focus back.
        QVERIFY(other->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), level);
        // The error line is cleared while the other window is active, but the field keeps its
        // level.
        QVERIFY(errorLine()->text().isEmpty());

        // Back in the edit window: the field is checked again and its finding shown.
        m_main->mdiArea()->setActiveSubWindow(w->mdiSubWindow());
        // Coming back re-checks the field, so the same level and message show again.
        QTRY_VERIFY(w->EdtCode->hasFocus());
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), level);
        QCOMPARE(errorLine()->text(), message);
    }

    // View shows only Close, the fields are read-only and no check runs.
    void viewIsReadOnly()
    {
        const int id = addCountry(QStringLiteral("AT"), QStringLiteral("Austria"));
        TFrmLakeCountryEditForm *w = open(faView, QStringLiteral("AT"), id);
        QVERIFY(w->BtnClose->isVisible());
        QVERIFY(!w->BtnSave->isVisible() && !w->BtnCancel->isVisible());
        QVERIFY(w->EdtCode->isReadOnly() && w->EdtDescription->isReadOnly());
        w->EdtCode->setFocus();
        // Clearing the code and moving the focus would trigger a check in an editable window; in
        // View no check may run.
        w->EdtCode->setText(QString());
        w->EdtDescription->setFocus();
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), 0);
        QCOMPARE(errorLine()->text(), QString());
        QTest::mouseClick(w->BtnClose, Qt::LeftButton);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.mode, int(faView));
        QVERIFY(m_answers->seen.isEmpty());
    }

    void referencedCountryIsKept()
    {
        const int id = addCountry(QStringLiteral("IT"), QStringLiteral("Italia"));
        // Two lakes refer to IT and one to CH, so the message must count exactly two references.
        m_folder->exec(
            QStringLiteral("INSERT INTO Lake (LakeName, Country) VALUES ('Garda', 'IT'), ('Como', 'IT'), "
                           "('Leman', 'CH')"));
        TFrmLakeCountryEditForm *w = open(faDelete, QStringLiteral("IT"), id);
        QVERIFY(w->BtnDelete->isVisible() && w->BtnCancel->isVisible());
        // In Delete mode the code field is disabled.
        QVERIFY(!w->EdtCode->isEnabled());
        // Answers the error message; the window then reports faCancelled and the row stays.
        m_answers->answers << ModalAnswers::result(mrOk);
        QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_answers->seen.first().text,
                 QStringLiteral("Record Referenced By: Lake\nTotal Record References: 2\n\n"
                                "Unable To Delete Record"));
        QCOMPARE(m_answers->seen.first().title, QStringLiteral("Quorvel - Error"));
        QCOMPARE(m_callback.mode, int(faCancelled));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT COUNT(*) FROM LakeCountry")).value(0).toInt(), 1);
    }

    void deleteAfterConfirmation_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("remaining");
        // A reported value of -1 marks the Cancel case, in which nothing is reported and the
        // window stays open.
        QTest::addColumn<int>("reported"); // -1: window stays open
        QTest::newRow("yes") << int(mrYes) << 0 << int(faDelete);
        QTest::newRow("no") << int(mrNo) << 1 << int(faCancelled);
        QTest::newRow("cancel") << int(mrCancel) << 1 << -1;
    }

    void deleteAfterConfirmation()
    {
        QFETCH(int, answer);
        QFETCH(int, remaining);
        QFETCH(int, reported);
        const int id = addCountry(QStringLiteral("SI"), QStringLiteral("Slovenia"));
        TFrmLakeCountryEditForm *w = open(faDelete, QStringLiteral("SI"), id);
        m_answers->answers << ModalAnswers::result(answer);
        QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
        QCoreApplication::processEvents();
        QCOMPARE(m_answers->seen.first().text, QStringLiteral("Delete This Record - Are You Sure?"));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT COUNT(*) FROM LakeCountry")).value(0).toInt(),
                 remaining);
        if (reported < 0) {
            QCOMPARE(m_callback.calls, 0);
            QVERIFY(w->isVisible());
        } else {
            QTRY_COMPARE(m_callback.calls, 1);
            QCOMPARE(m_callback.mode, reported);
        }
    }

    // "Show Warnings First": the first exit marks a warning and holds the focus; leaving the
    // unchanged field again passes over it. "Required Immediate": an error every time.
    void validationModes_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("firstLevel");
        QTest::addColumn<int>("secondLevel");
        // Mode '1' gives a warning on the first exit and lets the unchanged field pass the second
        // time; mode '2' gives an error both times.
        QTest::newRow("warnings first") << "1" << int(vlWarning) << int(vlNone);
        QTest::newRow("required immediate") << "2" << int(vlError) << int(vlError);
    }

    void validationModes()
    {
        QFETCH(QString, mode);
        QFETCH(int, firstLevel);
        QFETCH(int, secondLevel);
        useMode(qPrintable(mode));
        addCountry(QStringLiteral("IT"), QStringLiteral("Italia"));
        TFrmLakeCountryEditForm *w = open(faNew);
        QTRY_VERIFY(w->EdtCode->hasFocus());
        // 'iT' becomes IT, which duplicates the country added above, so the check fails on
        // uniqueness and not on emptiness.
        QTest::keyClicks(w->EdtCode, QStringLiteral("iT"));
        QTest::keyClick(w->EdtCode, Qt::Key_Tab);
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), firstLevel);
        QVERIFY(w->EdtCode->hasFocus());
        QCOMPARE(errorLine()->text(), QStringLiteral("\"Country Code\" Already Exists - MUST Be Unique.."));
        saveScreenshot(m_main.get(), QStringLiteral("country-edit-mode%1.png").arg(mode));
        QTest::keyClick(w->EdtCode, Qt::Key_Tab);
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), secondLevel);
        // The focus moves on to Description only when the second exit leaves the field unmarked.
        QCOMPARE(w->EdtDescription->hasFocus(), secondLevel == vlNone);
        // A valid value clears the mark and the line.
        w->EdtDescription->setText(QStringLiteral("San Marino"));
        w->EdtCode->setFocus();
        w->EdtCode->setText(QStringLiteral("SM"));
        // A new, unused code clears the mark and the error line in either mode.
        QTest::keyClick(w->EdtCode, Qt::Key_Tab);
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), 0);
        QCOMPARE(errorLine()->text(), QString());
        // Cancel still works while a field is marked.
        w->EdtCode->setFocus();
        w->EdtCode->clear();
        // Emptying the field marks it again, so the Cancel below runs with a field marked.
        QTest::keyClick(w->EdtCode, Qt::Key_Tab);
        QVERIFY(TValidator::levelOfControl(w->EdtCode) != 0);
        // No to the save question closes the window without saving; it reports faCancelled.
        m_answers->answers << ModalAnswers::result(mrNo);
        QTest::mouseClick(w->BtnCancel, Qt::LeftButton);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.mode, int(faCancelled));
    }

    // Save checks every field: all failures are errors, the first one gets the focus.
    void saveMarksEveryFailingField()
    {
        TFrmLakeCountryEditForm *w = open(faNew);
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), int(vlError));
        QCOMPARE(TValidator::levelOfControl(w->EdtDescription), int(vlError));
        // Both fields fail; the focus goes to the first of them, the code, and the error line
        // shows its message.
        QVERIFY(w->EdtCode->hasFocus());
        QCOMPARE(errorLine()->text(), QStringLiteral("\"Country Code\" Is A Required Field.."));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT COUNT(*) FROM LakeCountry")).value(0).toInt(), 0);
        QVERIFY(w->isVisible());
    }

    void closeQuestionWithEmptyRequiredField()
    {
        TFrmLakeCountryEditForm *w = open(faNew);
        QTest::keyClicks(w->EdtCode, QStringLiteral("DE"));
        // Typing and then clearing leaves the form changed, with the required code empty.
        w->EdtCode->clear();
        // Yes to saving makes the save fail on the empty code, so the window stays, the field is
        // marked and nothing is reported.
        m_answers->answers << ModalAnswers::result(mrYes);
        w->frameWindow()->close();
        QCoreApplication::processEvents();
        QVERIFY(w->isVisible());
        QCOMPARE(TValidator::levelOfControl(w->EdtCode), int(vlError));
        QCOMPARE(m_callback.calls, 0);
    }

    void untouchedNewClosesWithoutQuestion()
    {
        TFrmLakeCountryEditForm *w = open(faNew);
        w->frameWindow()->close();
        QTRY_COMPARE(m_callback.calls, 1);
        QVERIFY(m_answers->seen.isEmpty());
        QCOMPARE(m_callback.mode, int(faNew)); // closed, not cancelled
    }

    // A failed save keeps the window and what was typed; the changes are still unsaved, so closing
    // afterwards, by Cancel or by the window's close button, still asks; "No" then reports 12.
    void failedSaveKeepsTheCloseQuestion_data()
    {
        QTest::addColumn<bool>("byCancel");
        QTest::newRow("Cancel button") << true;
        QTest::newRow("window close button") << false;
    }

    void failedSaveKeepsTheCloseQuestion()
    {
        QFETCH(bool, byCancel);
        // The trigger makes every insert into LakeCountry fail inside the database.
        m_folder->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON LakeCountry "
                                      "BEGIN SELECT RAISE(ABORT, 'disk is full'); END"));
        TFrmLakeCountryEditForm *w = open(faNew);
        QTest::keyClicks(w->EdtCode, QStringLiteral("PL"));
        w->EdtDescription->setText(QStringLiteral("Polonia"));
        // Two answers for the failed save: Cancel on the database error dialog, then Cancel on the
        // message that follows it.
        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnCancel"))
                           << ModalAnswers::result(mrCancel);
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        // The database error dialog comes first and the message dialog second, both with the
        // save-failure text.
        QCOMPARE(m_answers->classes(),
                 (QStringList{"TFrmStandardDbErrorDialog", "TFrmStandardMessageDialog"}));
        QCOMPARE(m_answers->seen[0].text, QStringLiteral("Unable To Save Lake Country Data"));
        QCOMPARE(m_answers->seen[1].text,
                 QStringLiteral("Unable To Save Lake Country Data\nUnable To Complete Save Operation."));
        QVERIFY(w->isVisible());
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Polonia"));
        w->EdtDescription->setFocus();
        QTest::keyClicks(w->EdtDescription, QStringLiteral(" Nord"));
        // Cleared so that the count below covers only the close question.
        m_answers->seen.clear();
        m_answers->answers << ModalAnswers::result(mrCancel);
        if (byCancel)
            QTest::mouseClick(w->BtnCancel, Qt::LeftButton);
        else
            w->frameWindow()->close();
        QCOMPARE(m_answers->seen.size(), 1);
        QCOMPARE(m_answers->seen[0].text, QStringLiteral("Save Changes To This Record?"));
        // Cancel at the question keeps the window open; only No, queued next, lets it close.
        QVERIFY(w->isVisible()); // Cancel at the question keeps the window and the text
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Polonia Nord"));
        m_answers->answers << ModalAnswers::result(mrNo);
        w->frameWindow()->close();
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.mode, int(faCancelled));
    }

    void missingRecordFailsToOpen()
    {
        // The fresh folder has no country with this id, so the window fails to open and reports
        // faFailed after a message.
        open(faModify, QStringLiteral("XX"), 999);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.mode, int(faFailed));
        QCOMPARE(
            m_answers->seen.first().text,
            QStringLiteral("Unable To Find Record Requested.\nUnable To Proceed With Requested Operation."));
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 1); // the lake browser opened at start
    }

    void toggleErrors()
    {
        TFrmLakeCountryEditForm *w = open(faNew);
        // Each misuse below must throw EZtError with its own text; reaching QFAIL means the call
        // did not throw.
        try {
            DisableFormControls(faModify, w);
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(), QStringLiteral("DisableFormControls Only For faView & faDelete"));
        }
        try {
            DisableFormControls(faView, w->LblCode);
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(), QStringLiteral("Control Sent (LblCode) Is Not A Container"));
        }
        // A bare QMdiArea, a widget class that ZtToggleControl is expected to reject with a
        // message naming it.
        QMdiArea area;
        try {
            ZtToggleControl(&area, tsDisable);
            QFAIL("no error");
        } catch (const EZtError &e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Time To Add A Component (QMdiArea) To \"ZtToggleControl\""));
        }
    }
};

int main(int argc, char *argv[])
{
    // Uses TZtApplication instead of a test main macro, because these tests run the full program
    // with its windows.
    TZtApplication app(argc, argv);
    TstEditBase test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_editbase.moc"
