// The batch recalculation window and the result view, driven in the running program.
#include "ModalAnswers.h"
#include "OpenerRecorder.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TSSComponents.h"
#include "ui/sfi/TFlowDiagram.h"
#include "ui/sfi/TFrmCalcIFPBatchForm.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"
#include "ui/sfi/TFrmCalcIFPResultViewForm.h"
#include "ui/sfi/TIFPValueEdit.h"

#include <QAction>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace {

using Values = TFrmCalcIFPResultViewForm::TValues;
// Inputs for which resultView expects a leaf of 22 and a class of 5, both in the frame and in the
// value reported to the opener callback.
const Values kLeaf22 = {0.40, 0, 0.30, 0, 0, 0, 0, 0.20, 0.05};
// Value-initialised, so every entry is zero; resultView expects the callback to report a value of
// 1 for it.
const Values kAllZero = {};

} // namespace

class TstSfiWindows : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Records each modal dialog the program shows in `seen` and answers it from `answers`, which a
    // test fills before the action that raises the dialog. batchStopsAtFailure fills it before
    // clicking, and the other tests leave it empty.
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;
    // Holds what the opener function passed to Launch was last called with, and how many times.
    // resultView uses `calls` to prove that a window brought forward does not report again.
    OpenerRecorder m_callback;

    // All helpers query the running program's own main connection, so rows they add are the ones
    // the windows read and update.
    QSqlDatabase db() { return ZtMainDataModule()->ADOConnMain->database(); }

    // Values are bound positionally in list order, one per question mark. A failed prepare or exec
    // fails the current test with the driver's error text.
    void exec(const QString &sql, const QVariantList &bound = {})
    {
        QSqlQuery q(db());
        QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
        for (const QVariant &v : bound)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // Surveys with Artif 0, 0.05, 0.10 ... and a stale result.
    QList<int> addSurveys(int count)
    {
        QList<int> ids;
        for (int n = 0; n < count; ++n) {
            QSqlQuery q(db());
            q.prepare(QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, Artif, Inter, IFP, IFP_leaf) "
                                     "VALUES (1, 1, ?, 0.5, 9, 99)"));
            q.addBindValue(0.05 * n);
            if (!q.exec())
                qFatal("%s", qPrintable(q.lastError().text()));
            ids << q.lastInsertId().toInt();
        }
        return ids;
    }

    // Returns -1 when no survey has that id, so a missing row never equals a computed leaf.
    int storedLeaf(int surveyId)
    {
        QSqlQuery q(db());
        q.prepare(QStringLiteral("SELECT IFP_leaf FROM Survey WHERE SurveyID = ?"));
        q.addBindValue(surveyId);
        q.exec();
        return q.next() ? q.value(0).toInt() : -1;
    }

    // Titles must match exactly. Callers count the result to prove a window was brought forward
    // rather than opened a second time.
    QList<QMdiSubWindow *> windowsTitled(const QString &title)
    {
        QList<QMdiSubWindow *> found;
        for (QMdiSubWindow *w : m_main->mdiArea()->subWindowList())
            if (w->windowTitle() == title)
                found << w;
        return found;
    }

    TFrmCalcIFPBatchForm *openBatch()
    {
        // Triggers the menu action by object name. processEvents lets the new subwindow be created
        // before the title search.
        m_main->findChild<QAction *>(QStringLiteral("ItmBatchSFICalc"))->trigger();
        QCoreApplication::processEvents();
        const QList<QMdiSubWindow *> w = windowsTitled(QStringLiteral("SFI Batch calculation"));
        // Returns null unless exactly one window has the title, so a duplicate batch window fails
        // the test at QVERIFY(w).
        return w.size() == 1 ? qobject_cast<TFrmCalcIFPBatchForm *>(w.first()->widget()) : nullptr;
    }

    TFrmCalcIFPResultViewForm *openView(const Values &values, int formNumber = 12,
                                        const QString &shore = QStringLiteral("North Bay"))
    {
        // Survey 77, dated 2023-06-15 09:30, which gives the identifier "12:06/15/2023" under
        // month-first order. Launch's result is read through data() and is null when an existing
        // view for the same form, shore and lake is only brought forward, as the second openView
        // in resultView shows.
        auto w = TFrmCalcIFPResultViewForm::Launch(
            faView, formNumber, shore, 77, values, QStringLiteral("Lake Garda"),
            QDateTime(QDate(2023, 6, 15), QTime(9, 30)), m_callback.function());
        QCoreApplication::processEvents();
        return qobject_cast<TFrmCalcIFPResultViewForm *>(w.data());
    }

private slots:
    // Runs before every test function. Each test gets a fresh program folder, fresh recorders and
    // a newly started program.
    void init()
    {
        // Numbers are shown in the system's notation; the expected texts use the point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
        m_callback = OpenerRecorder();
        m_main = ZtStartProgram(m_folder->path());
        // QTRY_COMPARE polls until the startup dialog has been recorded. Clearing `seen`
        // afterwards lets each test check only the dialogs it caused.
        QTRY_COMPARE(int(m_answers->seen.size()), 1); // About
        m_answers->seen.clear();
        m_main->resize(1300, 900);
        QApplication::setActiveWindow(m_main.get());
        ZtRegisterSfiCommands(m_main.get());
    }

    void cleanup()
    {
        // Leftover answers are dropped so they cannot be applied to dialogs raised while closing.
        // The program is closed while the answer recorder and its folder still exist.
        m_answers->answers.clear();
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    // The menu opens one batch window; the run stores every survey with the button disabled
    // and the hourglass on meanwhile, and leaves the window ready for another run.
    void batchRun()
    {
        const QList<int> ids = addSurveys(30);
        TFrmCalcIFPBatchForm *w = openBatch();
        QVERIFY(w);
        // Comparing pointers proves that the second trigger returned the same form object.
        QCOMPARE(openBatch(), w); // brought forward, not opened twice
        QCOMPARE(w->BtnCalc->text(), QStringLiteral("Recalculate all SFI"));
        QCOMPARE(w->size(), QSize(557, 44));
        bool disabledMeanwhile = false;
        bool hourglassMeanwhile = false;
        // Progress value 1 is the first step of the run, so the lambda samples the button and
        // cursor while the run is still going. Both flags stay false if the bar never reaches 1.
        connect(w->ProgBar, &QProgressBar::valueChanged, w, [&](int value) {
            if (value == 1) {
                disabledMeanwhile = !w->BtnCalc->isEnabled();
                hourglassMeanwhile = QGuiApplication::overrideCursor() &&
                                     QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor;
            }
        });
        // The click runs the whole batch before returning, which is why the final state is checked
        // directly afterwards without QTRY.
        QTest::mouseClick(w->BtnCalc, Qt::LeftButton);
        QVERIFY(disabledMeanwhile);
        QVERIFY(hourglassMeanwhile);
        QCOMPARE(w->ProgBar->maximum(), 30);
        QCOMPARE(w->ProgBar->value(), 30);
        QVERIFY(w->BtnCalc->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        for (int n = 0; n < 30; ++n)
            QCOMPARE(storedLeaf(ids[n]), TIFPTree::Calculate(0.05 * n, 0, 0.5, 0, 0, 0, 0, 0, 0).Leaf);
        QVERIFY(m_answers->seen.isEmpty());
        saveScreenshot(m_main.get(), QStringLiteral("sfi-batch-en.png"));
        // Again, with the same outcome.
        QTest::mouseClick(w->BtnCalc, Qt::LeftButton);
        QCOMPARE(w->ProgBar->value(), 30);
        QVERIFY(m_answers->seen.isEmpty());
    }

    // A refused update shows the database error dialog; cancelling it ends the run there and
    // the surveys before keep their results. No further message follows.
    void batchStopsAtFailure()
    {
        const QList<int> ids = addSurveys(10);
        // The trigger aborts only the IFP update of ids[5], the sixth survey, by looking its id up
        // in the extra table.
        exec(QStringLiteral("CREATE TABLE FailingSurvey (SurveyID INTEGER)"));
        exec(QStringLiteral("INSERT INTO FailingSurvey (SurveyID) VALUES (?)"), {ids[5]});
        exec(
            QStringLiteral("CREATE TRIGGER RefuseResult BEFORE UPDATE OF IFP ON Survey WHEN NEW.SurveyID IN "
                           "(SELECT SurveyID FROM FailingSurvey) BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        TFrmCalcIFPBatchForm *w = openBatch();
        QVERIFY(w);
        // The database error dialog is answered with its Cancel button, which must end the run.
        m_answers->answers << ModalAnswers::click(QStringLiteral("BtnCancel"));
        QTest::mouseClick(w->BtnCalc, Qt::LeftButton);
        QCOMPARE(m_answers->classes(), QStringList{QStringLiteral("TFrmStandardDbErrorDialog")});
        QCOMPARE(m_answers->seen.first().text, QStringLiteral("Unable To Update Survey IFP"));
        for (int n = 0; n < 10; ++n)
            QCOMPARE(storedLeaf(ids[n]),
                     n < 5 ? TIFPTree::Calculate(0.05 * n, 0, 0.5, 0, 0, 0, 0, 0, 0).Leaf : 99);
        QCOMPARE(w->ProgBar->value(), 5);
        QVERIFY(w->BtnCalc->isEnabled());
        QVERIFY(!QGuiApplication::overrideCursor());
        // No transaction may be left open after the cancelled run.
        QVERIFY(!ZtMainDataModule()->ADOConnMain->inTransaction());
        QCOMPARE(windowsTitled(QStringLiteral("SFI Batch calculation")).size(), 1);
    }

    void batchWithoutSurveys()
    {
        // No surveys are added here. The run must leave the bar at 0, re-enable the button and
        // show no message.
        TFrmCalcIFPBatchForm *w = openBatch();
        QVERIFY(w);
        QTest::mouseClick(w->BtnCalc, Qt::LeftButton);
        QCOMPARE(w->ProgBar->value(), 0);
        QVERIFY(w->BtnCalc->isEnabled());
        QVERIFY(m_answers->seen.isEmpty());
    }

    // Form number, a colon and the date in the session's date order; nothing after the colon
    // without a date.
    void surveyIdentifier_data()
    {
        QTest::addColumn<QString>("dateOrder");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QString>("identifier");
        QTest::newRow("month first") << "M" << QDateTime(QDate(2023, 6, 15), QTime(9, 30)) << "12:06/15/2023";
        QTest::newRow("day first") << "D" << QDateTime(QDate(2023, 6, 15), QTime()) << "12:15/06/2023";
        QTest::newRow("no date") << "M" << QDateTime() << "12:";
        // 1899-12-30 counts as no date even with a time of day, as do earlier dates. 1899-12-31 is
        // the first date that is printed.
        QTest::newRow("day zero") << "M" << QDateTime(QDate(1899, 12, 30), QTime(18, 0)) << "12:";
        QTest::newRow("before day zero") << "M" << QDateTime(QDate(1850, 1, 1), QTime()) << "12:";
        QTest::newRow("day one") << "M" << QDateTime(QDate(1899, 12, 31), QTime()) << "12:12/31/1899";
    }

    void surveyIdentifier()
    {
        QFETCH(QString, dateOrder);
        QFETCH(QDateTime, date);
        QFETCH(QString, identifier);
        // The order is set on the session before the static call builds the identifier.
        ZtSetDateOrder(dateOrder);
        QCOMPARE(TFrmCalcIFPResultViewForm::SurveyIdentifier(12, date), identifier);
    }

    // The view shows the result, reports the class once, and a second request for the same
    // survey brings it forward without computing or reporting again.
    void resultView()
    {
        TFrmCalcIFPResultViewForm *w = openView(kLeaf22);
        QVERIFY(w);
        const QString caption = QStringLiteral(
            "Calculate SFI For Survey \"12:06/15/2023\" On Shore \"North Bay\" On Lake \"Lake Garda\"");
        QCOMPARE(w->frameWindow()->windowTitle(), caption);
        QCOMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.unit, fuCalcIFPResultViewForm);
        QCOMPARE(m_callback.mode, int(faView));
        QCOMPARE(m_callback.recordId, 77);
        // 5 is the class shown in EdtClass for kLeaf22, and it is reported once when the view
        // opens.
        QCOMPARE(m_callback.value, 5);
        QCOMPARE(w->result().Leaf, 22);
        QCOMPARE(w->surveyIdentifier(), QStringLiteral("12:06/15/2023"));
        QCOMPARE(w->shoreName(), QStringLiteral("North Bay"));
        QCOMPARE(w->lakeName(), QStringLiteral("Lake Garda"));
        QVERIFY(w->Ready && !w->Failed);
        TFrmCalcIFPResultFrame *f = w->FrmCalcIFPResultFrame;
        QCOMPARE(f->LblResultHdr->text(), caption);
        QCOMPARE(f->EdtLeaf->text(), QStringLiteral("22"));
        QCOMPARE(f->EdtClass->text(), QStringLiteral("5"));
        QVERIFY(!f->PnlNB->isVisible());
        QCOMPARE(w->PnlHeader->text(), QStringLiteral(" Calc Shorezone Functionality Index"));
        QCOMPARE(w->BtnClose->text(), QStringLiteral("Close"));
        QCOMPARE(w->BtnClose->toolTip(), QStringLiteral("Close And Exit"));
        QTRY_VERIFY(w->BtnClose->hasFocus());
        QCOMPARE(w->minimumSize(), QSize(871, 620));
        QVERIFY(w->width() >= 871 && w->height() >= 620);
        saveScreenshot(m_main.get(), QStringLiteral("sfi-result-view-en.png"));

        // Different values for the same form number, shore and lake still return null and leave
        // the first window's leaf at 22. So the match ignores the values.
        QVERIFY(!openView(kAllZero)); // same survey, shore and lake
        QCOMPARE(m_callback.calls, 1);
        QCOMPARE(windowsTitled(caption).size(), 1);
        QCOMPARE(m_main->mdiArea()->activeSubWindow(), w->frameWindow());
        QCOMPARE(f->EdtLeaf->text(), QStringLiteral("22"));

        // Form number 13 changes the identifier and caption, so a second window opens and reports
        // its own class.
        TFrmCalcIFPResultViewForm *other = openView(kAllZero, 13);
        QVERIFY(other && other != w);
        QCOMPARE(m_callback.calls, 2);
        QCOMPARE(m_callback.value, 1);

        // Closing reports nothing more.
        QTest::keyClick(other, Qt::Key_Escape);
        // The lake browser opened at start stays.
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 2);
        QCOMPARE(m_callback.calls, 2);
        QTest::mouseClick(w->BtnClose, Qt::LeftButton);
        QTRY_COMPARE(m_main->mdiArea()->subWindowList().size(), 1);
        QCOMPARE(m_callback.calls, 2);
    }

    // Enlarging gives the panel the whole window; restoring brings header, buttons and footer
    // back in their places.
    void resultViewZoom()
    {
        TFrmCalcIFPResultViewForm *w = openView(kLeaf22);
        QVERIFY(w);
        TFrmCalcIFPResultFrame *f = w->FrmCalcIFPResultFrame;
        QTest::mouseClick(f->BtnCalcDiagZoom, Qt::LeftButton);
        QVERIFY(f->diagramEnlarged());
        QVERIFY(!w->PnlMainHeader->isVisible() && !w->PnlButtons->isVisible() && !w->PnlFooter->isVisible());
        QCOMPARE(f->DgrMain->zoom(), 100);
        // The panel's geometry is applied after events, so it is polled until the frame fills
        // PnlMain.
        QTRY_COMPARE(f->geometry(), w->PnlMain->rect());
        saveScreenshot(m_main.get(), QStringLiteral("sfi-result-view-enlarged-en.png"));
        QTest::mouseClick(f->BtnCalcDiagZoom, Qt::LeftButton);
        QVERIFY(!f->diagramEnlarged());
        QVERIFY(w->PnlMainHeader->isVisible() && w->PnlButtons->isVisible() && w->PnlFooter->isVisible());
        // Restoring sets the diagram zoom back to 76 from the 100 used while enlarged.
        QCOMPARE(f->DgrMain->zoom(), 76);
        QTRY_VERIFY(w->PnlMainHeader->y() < f->y() && f->y() < w->PnlButtons->y() &&
                    w->PnlButtons->y() < w->PnlFooter->y());
        // The header starts at the top of PnlMain and the footer's bottom edge meets PnlMain's, so
        // nothing is left below the footer.
        QCOMPARE(w->PnlMainHeader->y(), 0);
        QCOMPARE(w->PnlFooter->geometry().bottom(), w->PnlMain->rect().bottom());
        // The Close button stays at the right of its panel.
        QVERIFY(w->BtnClose->geometry().right() > w->PnlButtons->width() - 20);
    }

    // Escape closes; Enter presses the focused button or Close, but only ends typing in a box.
    void resultViewKeys_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("enlarges");
        // Each row names the widget to focus by object name, the key to press, and whether the
        // view should close or enlarge its diagram.
        QTest::newRow("Escape on Close") << "BtnClose" << int(Qt::Key_Escape) << true << false;
        QTest::newRow("Enter on Close") << "BtnClose" << int(Qt::Key_Return) << true << false;
        QTest::newRow("Escape in a value box") << "EdtArtif" << int(Qt::Key_Escape) << true << false;
        QTest::newRow("Enter in a value box") << "EdtArtif" << int(Qt::Key_Return) << false << false;
        QTest::newRow("Enter on the zoom button") << "BtnCalcDiagZoom" << int(Qt::Key_Enter) << false << true;
    }

    void resultViewKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(bool, closes);
        QFETCH(bool, enlarges);
        // QPointer becomes null once the form is deleted, which is how a close is detected.
        QPointer<TFrmCalcIFPResultViewForm> w = openView(kAllZero);
        QVERIFY(w);
        auto *target = w->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        if (closes) {
            // Closing can finish after the key event returns, so the pointer is polled.
            QTRY_VERIFY(!w);
        } else {
            // Events are processed first, so a pending close would already have deleted the form
            // before w is checked.
            QCoreApplication::processEvents();
            QVERIFY(w);
            QCOMPARE(w->FrmCalcIFPResultFrame->diagramEnlarged(), enlarges);
        }
        // Only the launch reported to the callback; neither closing nor enlarging adds a call.
        QCOMPARE(m_callback.calls, 1);
    }

    void resultViewItalian()
    {
        // Language "2" is the value under which the texts below are expected in Italian. The date
        // in the caption still follows the month-first order.
        ZtCurrentUser().Language = QStringLiteral("2");
        TFrmCalcIFPResultViewForm *w = openView(kAllZero);
        QVERIFY(w);
        QCOMPARE(
            w->frameWindow()->windowTitle(),
            QStringLiteral(
                "Calcolo IFP per la rilevazione \"12:06/15/2023\" sulla fascia perilacuale \"North Bay\" "
                "del lago \"Lake Garda\""));
        // Diagram block n14 carries a translated label as well as the window texts.
        QCOMPARE(w->FrmCalcIFPResultFrame->DgrMain->block(QStringLiteral("n14"))->text(),
                 QStringLiteral("Nodo 14"));
        QCOMPARE(w->BtnClose->text(), QStringLiteral("Chiudi"));
        // The status line shows the focused button's hint in the session language.
        QTRY_VERIFY(w->BtnClose->hasFocus());
        // The main window's status line must show the focused Close button's status tip. The tip
        // must differ from the English tooltip text.
        QCOMPARE(m_main->findChild<QLabel *>(QStringLiteral("PnlStatusLine"))->text(),
                 w->BtnClose->statusTip());
        QVERIFY(w->BtnClose->statusTip() != QStringLiteral("Close And Exit"));
        saveScreenshot(m_main.get(), QStringLiteral("sfi-result-view-it.png"));
    }
};

int main(int argc, char *argv[])
{
    // The program's own application class is created before the test object, because init starts
    // the program inside it.
    TZtApplication app(argc, argv);
    TstSfiWindows test;
    // qExec runs init before and cleanup after each private slot, once per data row for the _data
    // tests.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sfi_windows.moc"
