// The field validator on its own: passes over pages, the summary question, unsupported controls,
// and the root form's developer keys and window settings.
#include "ModalAnswers.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/forms/ZtFormSettings.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TValidator.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <memory>

namespace {
// Test window with a tab widget holding two line edits, one per page. The two hints use different
// separators: the tests expect fieldName of the first to give "Lake Name", and the error line for
// the second to name "Area of the lake surface".
class TwoPages : public TFrmAABase
{
    Q_OBJECT
public:
    explicit TwoPages(QWidget *owner) : TFrmAABase(owner, faModify, {}, 0, 0, 0)
    {
        // windowSettings writes its settings under this unit, and developerKeys expects
        // "LakeCountryGridForm" at the head of the window title.
        FormUnit = fuLakeCountryGridForm;
        tabs = new QTabWidget(this);
        first = new QLineEdit(tabs);
        second = new QLineEdit(tabs);
        ZtSetHint(first, QStringLiteral("Lake Name >> Name of the lake"));
        ZtSetHint(second, QStringLiteral("Lake Area|Area of the lake surface"));
        tabs->addTab(first, QStringLiteral("One"));
        tabs->addTab(second, QStringLiteral("Two"));
        tabs->resize(300, 100);
    }
    QTabWidget *tabs;
    QLineEdit *first;
    QLineEdit *second;
};
} // namespace

// Each test slot gets a fresh program folder, modal-answer recorder, main form and TwoPages window
// from init, and cleanup tears them down.
class TstValidator : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Dialogs shown are recorded in seen; answers queued in answers are handed out in turn. Tests
    // check seen to count the questions asked.
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;
    // Raw pointer handed to the main form's MDI area; cleanup never deletes it and only resets the
    // main form.
    TwoPages *m_window = nullptr;

    // The validator's message for the worst finding is read from the main form's PnlErrorLine
    // label.
    QString errorLine() { return m_main->findChild<QLabel *>(QStringLiteral("PnlErrorLine"))->text(); }

private slots:
    // Startup shows exactly one dialog, which the test waits for; it is then cleared so each test
    // counts only its own questions.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
        m_main = ZtStartProgram(m_folder->path());
        QTRY_COMPARE(int(m_answers->seen.size()), 1);
        m_answers->seen.clear();
        m_window = new TwoPages(m_main.get());
        m_main->addMdiChild(m_window)->show();
        // The main form is made active before the tests drive validation and send key clicks to
        // the window.
        QApplication::setActiveWindow(m_main.get());
    }

    // Objects are released in reverse order of creation: the main form is closed and destroyed
    // before the answer recorder and the folder go.
    void cleanup()
    {
        m_main->close();
        m_main.reset();
        m_answers.reset();
        m_folder.reset();
    }

    // Checked over all pages, the window turns to the page of the first worst finding.
    void passOverPages()
    {
        // A warning is reported on page 0 and an error on page 1. The error is the worst finding,
        // so the pass must fail and land on page 1 without asking anything.
        TValidator v;
        m_window->tabs->setCurrentIndex(0);
        v.beginPass(m_window->tabs, -2);
        v.resetCheck();
        v.report(vlWarning, vmNegWarning);
        v.showResult(m_window->first);
        v.endPage(0);
        v.resetCheck();
        v.report(vlError, vmRequiredField);
        v.showResult(m_window->second);
        v.endPage(1);
        // finishPass returns false because an error was found. With errors present no summary
        // question is shown, as the empty seen list confirms.
        QVERIFY(!v.finishPass(m_window->tabs));
        v.endPass();
        QCOMPARE(m_window->tabs->currentIndex(), 1);
        // Each control keeps the level it was shown with, so the two pages carry different levels
        // after the pass.
        QCOMPARE(TValidator::levelOfControl(m_window->second), int(vlError));
        QCOMPARE(TValidator::levelOfControl(m_window->first), int(vlWarning));
        QCOMPARE(errorLine(), QStringLiteral("\"Area of the lake surface\" Is A Required Field.."));
        QVERIFY(m_answers->seen.isEmpty());
    }

    // Only warnings: the summary question decides; a one-page pass saves without asking.
    void warningsAskTheQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("maySave");
        QTest::newRow("yes") << int(mrYes) << true;
        QTest::newRow("no") << int(mrNo) << false;
    }

    void warningsAskTheQuestion()
    {
        QFETCH(int, answer);
        QFETCH(bool, maySave);
        TValidator v;
        // One answer is queued for the summary question that finishPass will show.
        m_answers->answers << ModalAnswers::result(answer);
        v.beginPass();
        // Two warnings and no error: this makes finishPass ask the question, prefixed by the count
        // "2 Warnings Found".
        for (QLineEdit *e : {m_window->first, m_window->second}) {
            v.resetCheck();
            v.report(vlWarning, vmNegWarning);
            v.showResult(e);
        }
        QCOMPARE(v.finishPass(nullptr, QStringLiteral("Save Lake?")), maySave);
        v.endPass();
        QCOMPARE(m_answers->seen.size(), 1);
        QCOMPARE(m_answers->seen.first().text, QStringLiteral("2 Warnings Found\nSave Lake?"));

        // A second pass over page 0 alone with one warning returns true, and seen stays at 1, so
        // no question was asked this time.
        v.beginPass(m_window->tabs, 0);
        v.resetCheck();
        v.report(vlWarning, vmNegWarning);
        v.showResult(m_window->first);
        v.endPage(0);
        QVERIFY(v.finishPass(m_window->tabs));
        v.endPass();
        QCOMPARE(m_answers->seen.size(), 1);
    }

    void messagesNameTheField()
    {
        TValidator v;
        v.resetCheck();
        QCOMPARE(v.fieldName(m_window->first), QStringLiteral("Lake Name"));
        // A custom name replaces the hint's name in messages.
        v.setCustomName(QStringLiteral("Survey Form Number"));
        QCOMPARE(v.fieldName(m_window->first), QStringLiteral("Survey Form Number"));
        // A custom name keeps the level even in "Show Warnings First".
        v.report(vlError, vmSurveyFormNumberExists);
        QCOMPARE(v.currentLevel(), int(vlError));
        v.resetCheck();
        v.report(vlError, vmRequiredField);
        // The same error level is either kept or lowered to a warning, depending on immediateMode;
        // the test accepts whichever the mode gives.
        QCOMPARE(v.currentLevel(), v.immediateMode() ? int(vlError) : int(vlWarning));
    }

    // A QPushButton is not handled by the three colour operations. Each call must throw EZtError,
    // and the message names both the class and the operation.
    void unsupportedControls()
    {
        TValidator v;
        QPushButton button;
        const char *operations[] = {"ValidObjectOn", "ValidObjectOff", "CurrentValidColor"};
        const std::function<void()> calls[] = {[&] { v.ValidObjectOn(&button); },
                                               [&] { v.ValidObjectOff(&button); },
                                               [&] { v.CurrentValidColor(&button); }};
        // operations and calls are parallel arrays, so index i pairs each call with its expected
        // operation name.
        for (int i = 0; i < 3; ++i) {
            try {
                calls[i]();
                // QFAIL is reached only if the call returned without throwing.
                QFAIL("no error");
            } catch (const EZtError &e) {
                QCOMPARE(
                    e.message(),
                    QStringLiteral("Time To Add QPushButton To \"%1\"").arg(QLatin1String(operations[i])));
            }
        }
        // Before any result is shown, a line edit's valid colour is its palette Base colour. After
        // an error is shown, it becomes red with white text.
        QCOMPARE(v.CurrentValidColor(m_window->first), m_window->first->palette().color(QPalette::Base));
        v.beginPass();
        v.resetCheck();
        v.report(vlError, vmRequiredField);
        v.showResult(m_window->first);
        QCOMPARE(v.CurrentValidColor(m_window->first), QColor(255, 0, 0));
        QCOMPARE(v.CurrentValidFontColor(m_window->first), QColor(Qt::white));
        v.endPass();
    }

    void developerKeys()
    {
        QWidget *frame = m_window->frameWindow();
        frame->setWindowTitle(QStringLiteral("Lakes"));
        // After two Ctrl+F11 presses, the frame title carries the form unit and the class chain
        // from the window to TFrmAABase.
        QTest::keyClick(m_window, Qt::Key_F11, Qt::ControlModifier);
        QTest::keyClick(m_window, Qt::Key_F11, Qt::ControlModifier);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Lakes (LakeCountryGridForm < TwoPages < TFrmAABase)"));
        QTest::keyClick(m_window, Qt::Key_F11, Qt::ShiftModifier);
        QTest::keyClick(m_window, Qt::Key_F11, Qt::ShiftModifier);
        // After two Shift+F11 presses, the title holds exactly one "( T>" marker.
        QCOMPARE(frame->windowTitle().count(QLatin1String("( T>")), 1);
    }

    // Either dimension below 100 makes the stored size ignored, so the frame keeps its designed
    // size.
    void windowSettings_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("designed");
        QTest::newRow("used") << 300 << 400 << false;
        QTest::newRow("height below 100") << 99 << 400 << true;
        QTest::newRow("width below 100") << 300 << 60 << true;
    }

    void windowSettings()
    {
        QFETCH(int, height);
        QFETCH(int, width);
        QFETCH(bool, designed);
        QWidget *frame = m_window->frameWindow();
        const QSize before = frame->size();
        // The test expects RestoreWindowSettings to return the fourth field as its flag and the
        // fifth as its number.
        ZtWriteFormSettings(ZtCurrentUser().FormSettings, fuLakeCountryGridForm,
                            {false, height, width, true, 4});
        const auto [flag, number] = m_window->RestoreWindowSettings();
        QVERIFY(flag);
        QCOMPARE(number, 4);
        QCOMPARE(frame->size(), designed ? before : QSize(width, height));
        // Taller than the client area less the status area is cut to it.
        ZtWriteFormSettings(ZtCurrentUser().FormSettings, fuLakeCountryGridForm,
                            {false, 5000, 300, false, 0});
        // A stored height of 5000 exceeds the available room, so the frame height is clamped.
        m_window->RestoreWindowSettings();
        QCOMPARE(frame->height(), m_main->clientRect().height() - m_main->statusAreaHeight());
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before the test object and before qExec runs the slots.
    TZtApplication app(argc, argv);
    TstValidator test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_validator.moc"
