// User preferences and system properties in the running program.
#include "ModalAnswers.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtColor.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/forms/TValidator.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/settings/TFrmSystemPropertiesEditDialog.h"
#include "ui/settings/TFrmUserPreferencesEditDialog.h"
#include "ui/settings/TZtColorPicker.h"

#include <QAction>
#include <QColorDialog>
#include <QTimer>
#include <QComboBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTest>
#include <memory>

// Qt Test object whose private slots QTest::qExec runs as test functions, with init and cleanup
// wrapped around each one and around each data row. A test queues answers in m_answers->answers
// before it opens a dialog. A queued lambda receives the dialog that opened, and a result entry
// answers a message box. Afterwards the test reads m_answers->seen to check which modal windows
// appeared and in what order.
class TstSettings : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Holds the queued answers and the record of modal windows. An answer that a lambda pushes
    // must be queued before the click that raises its window, because the tests read their results
    // only after the modal chain has unwound.
    std::unique_ptr<ModalAnswers> m_answers;
    // Owns the running main form. cleanup passes it to closeProgram. Tests that close the program
    // themselves reset it first, so that shutdown effects can be checked.
    std::unique_ptr<TFrmMainForm> m_main;

    // Startup shows at least one modal window of its own. QTRY_VERIFY polls until that window has
    // been recorded, and then seen is cleared so that each test's indices count only its own
    // windows. The main form is made the active window before any of its actions are triggered.
    void start()
    {
        m_main = ZtStartProgram(m_folder->path());
        QTRY_VERIFY(!m_answers->seen.isEmpty());
        m_answers->seen.clear();
        QApplication::setActiveWindow(m_main.get());
    }

    // The tests read what the queued lambda captured as soon as this returns, so the dialog is
    // expected to have run and closed within trigger().
    void openPreferences() { m_main->findChild<QAction *>(QStringLiteral("ItmUserPrefs"))->trigger(); }

private slots:
    // Runs before every test function and every data row, so each one gets a new program folder
    // and an empty answer queue.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
    }

    // Leftover answers are dropped before shutdown so that no stale lambda answers a window raised
    // while closing. The folder is released last because the program was started on its path.
    void cleanup()
    {
        m_answers->answers.clear();
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    // A style chosen and then given up with No returns every window to the previous style.
    void previewAndGiveUp()
    {
        // Each step in this test is checked against the session and the style sheet as they are at
        // this point, after startup.
        start();
        const QString sheetBefore = qApp->styleSheet();
        // The combo index is one below the stored value: index 1 is the stored "2". Changing a
        // combo previews at once, so index 3 sets the session's style to "4" and alters the
        // application style sheet before anything is saved.
        m_answers->answers << [this, sheetBefore](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            QCOMPARE(p->CbxInterfaceStyle->currentIndex(), 1); // "2" Ultra-Flat
            QCOMPARE(p->CbxHeaderColor->color(), clNavy);
            p->CbxInterfaceStyle->setCurrentIndex(3);
            p->CbxMenuStyle->setCurrentIndex(6);
            QCOMPARE(ZtCurrentUser().InterfaceStyle, QStringLiteral("4"));
            QVERIFY(qApp->styleSheet() != sheetBefore);
            saveScreenshot(p, QStringLiteral("user-preferences.png"));
            // Cancel on a changed record asks the save question, and No is queued for it. The
            // answer must be in place before the click, because the question blocks.
            m_answers->answers << ModalAnswers::result(mrNo); // "Save Changes To This Record?"
            p->BtnCancel->click();
        };
        openPreferences();
        // Two windows appear: the preferences dialog and the save question.
        QCOMPARE(m_answers->seen.size(), 2);
        QCOMPARE(m_answers->seen[1].text, QStringLiteral("Save Changes To This Record?"));
        // Answering No rolls back both previews: the interface style returns to "2", and the menu
        // style changed to index 6 returns to "4". The style sheet and the stored value are
        // unchanged.
        QCOMPARE(ZtCurrentUser().InterfaceStyle, QStringLiteral("2"));
        QCOMPARE(ZtCurrentUser().MenuStyle, QStringLiteral("4"));
        QCOMPARE(qApp->styleSheet(), sheetBefore);
        QCOMPARE(m_folder->value(QStringLiteral("SELECT SysInterfaceStyle FROM Users")).toString(),
                 QStringLiteral("2"));
    }

    // Cancel gives nothing up before the close question is answered; "Yes" saves through the same
    // path as Save, with its effects on the running program (and on what is written at exit).
    void closeQuestionSavesLikeSave()
    {
        start();
        bool stillPreviewed = false;
        // The lambda captures stillPreviewed by reference, so the test reads it after the modal
        // dialog has closed.
        m_answers->answers << [&, this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            p->CbxInterfaceStyle->setCurrentIndex(3);
            p->CbxInterfaceLanguage->setCurrentIndex(1);
            // Cancel given to the save question keeps the dialog open, with the previewed style
            // and the combo selection still in place.
            m_answers->answers << ModalAnswers::result(mrCancel); // "Save Changes To This Record?"
            p->BtnCancel->click();
            stillPreviewed = p->isVisible() && ZtCurrentUser().InterfaceStyle == QLatin1String("4") &&
                             p->CbxInterfaceStyle->currentIndex() == 3;
            // The second Cancel raises the save question first and then the language notice, so
            // Yes and Ok are queued in that order.
            m_answers->answers << ModalAnswers::result(mrYes) << ModalAnswers::result(mrOk);
            p->BtnCancel->click();
        };
        openPreferences();
        QVERIFY(stillPreviewed);
        // Four windows appear: the dialog, the question answered Cancel, the question answered
        // Yes, and the language notice that Save also shows.
        QCOMPARE(m_answers->seen.size(), 4);
        QCOMPARE(m_answers->seen[3].text,
                 QStringLiteral("Interface Language Change Will Take Effect Upon Next Application Run."));
        QCOMPARE(ZtCurrentUser().InterfaceStyle, QStringLiteral("4"));
        // The style index 3 is stored as "4" and the language index 1 as "2". Joined, the two
        // values give "42".
        QCOMPARE(
            m_folder->value(QStringLiteral("SELECT SysInterfaceStyle || SysLanguage FROM Users")).toString(),
            QStringLiteral("42"));

        // The system properties dialog asks the same question when it is closed with the window's
        // close button, and Yes saves the change.
        m_answers->answers << [this](TFrmAABase *d) {
            auto *s = static_cast<TFrmSystemPropertiesEditDialog *>(d);
            s->CbxDateOrder->setCurrentIndex(1);
            m_answers->answers << ModalAnswers::result(mrYes);
            s->close(); // the window's close button
        };
        m_main->findChild<QAction *>(QStringLiteral("ItmSysProperties"))->trigger();
        QCOMPARE(m_answers->seen.last().text, QStringLiteral("Save Changes To This Record?"));
        // Date-order index 1 becomes doDMY, and the main form's date line is reformatted at once.
        QCOMPARE(ZtSystem().DateOrder, doDMY);
        QCOMPARE(m_main->findChild<QLabel *>(QStringLiteral("PnlDateLine"))->text(),
                 ZtFormatDateTime(ZtDateTimeFormat(doDMY, 2, 0), QDate::currentDate().startOfDay()));

        // Closing the main form runs the exit-time write, and LastInterfaceStyle then holds the
        // style saved above.
        m_main->close();
        m_main.reset();
        QCOMPARE(m_folder->value(QStringLiteral("SELECT LastInterfaceStyle FROM System")).toString(),
                 QStringLiteral("4"));
    }

    void saveKeepsPreferences()
    {
        start();
        m_answers->answers << [this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            // Each combo stores its index plus one, and the colour is stored by name. Menu index 0
            // gives "1", warn mode 1 gives "2" and language 1 gives "2", so the joined columns
            // read "1clRed22".
            p->CbxMenuStyle->setCurrentIndex(0);
            p->CbxHeaderColor->setColor(clRed);
            p->CbxValWarnMode->setCurrentIndex(1);
            p->CbxInterfaceLanguage->setCurrentIndex(1);      // Italian, from the next start
            // Save asks no save question; only the language notice appears, and it is answered Ok.
            m_answers->answers << ModalAnswers::result(mrOk); // the language notice
            p->BtnSave->click();
        };
        openPreferences();
        QCOMPARE(m_answers->seen.last().text,
                 QStringLiteral("Interface Language Change Will Take Effect Upon Next Application Run."));
        QCOMPARE(m_folder
                     ->value(QStringLiteral(
                         "SELECT SysMenuStyle || SysHeaderColor || SysValWarnMode || SysLanguage FROM Users"))
                     .toString(),
                 QStringLiteral("1clRed22"));
        // The session takes the new menu style and header colour at once, but the language keeps
        // its old value until the next start.
        QCOMPARE(ZtCurrentUser().MenuStyle, QStringLiteral("1"));
        QCOMPARE(ZtCurrentUser().HeaderColor, clRed);
        QCOMPARE(ZtCurrentUser().Language, QStringLiteral("1")); // until the next start

        m_main->close();
        m_main.reset();
        // seen is cleared so that start() waits for the new run's startup window and not for
        // entries left from the first run.
        m_answers->seen.clear();
        start();
        QCOMPARE(ZtCurrentUser().Language, QStringLiteral("2"));
        // The second start reads the stored language "2", and the Data menu action then shows its
        // Italian text.
        QCOMPARE(m_main->findChild<QAction *>(QStringLiteral("BarData"))->text(), QStringLiteral("&Dati"));
    }

    void fontSizeChecks_data()
    {
        // Each row gives the size that is entered, the point size the comments memo should
        // preview, and the error line that Save should leave.
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("message");
        // The preview keeps to the 6 to 22 range: 4 shows 6 and 30 shows 22. A zero counts as an
        // empty required field and also previews at 6.
        QTest::newRow("4") << 4 << 6 << "\"Comments Font Size\" Must Be Between 6 And 22..";
        QTest::newRow("0") << 0 << 6 << "\"Comments Font Size\" Is A Required Field..";
        QTest::newRow("30") << 30 << 22 << "\"Comments Font Size\" Must Be Between 6 And 22..";
    }

    void fontSizeChecks()
    {
        QFETCH(int, size);
        QFETCH(int, sample);
        QFETCH(QString, message);
        start();
        QString line;
        int shown = 0;
        bool stayed = false;
        m_answers->answers << [&, this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            // Setting the value previews the size on MmoComments before any save.
            p->EdsFontSize->setValue(size);
            shown = p->MmoComments->font().pointSize();
            // Save is refused: the dialog stays visible, and the reason is written to the main
            // form's error line, not shown in a box.
            p->BtnSave->click();
            stayed = p->isVisible();
            line = m_main->errorLine();
            // Saved is set so that close() asks no save question, since none is queued.
            p->Saved = true; // leave without questions
            p->close();
        };
        openPreferences();
        QCOMPARE(shown, sample);
        QVERIFY(stayed);
        QCOMPARE(line, message);
        // The refused save leaves the stored size at its prior value of "10".
        QCOMPARE(m_folder->value(QStringLiteral("SELECT AllCommentsFontSize FROM Users")).toString(),
                 QStringLiteral("10"));
    }

    // Unreadable header colours never hide the headers: the session reads readable ones, and the
    // preferences dialog opens with the defaults and says so, so that the user can repair them.
    void unreadableColourIsRepairable_data()
    {
        // Each row gives the stored background and font strings and the pair the session should
        // use instead. An unreadable background becomes clNavy beside clBtnFace, but clWhite
        // beside a dark clNavy font. An unreadable font on clWhite becomes clBlack, and when both
        // are unreadable the defaults clNavy and clBtnFace are used.
        QTest::addColumn<QString>("back");
        QTest::addColumn<QString>("fore");
        QTest::addColumn<TColor>("shownBack");
        QTest::addColumn<TColor>("shownFore");
        QTest::newRow("background") << "sky-ish"
                                    << "clBtnFace" << clNavy << clBtnFace;
        QTest::newRow("empty background") << ""
                                          << "clBtnFace" << clNavy << clBtnFace;
        QTest::newRow("background beside a dark font") << "sky-ish"
                                                       << "clNavy" << clWhite << clNavy;
        QTest::newRow("font on white") << "clWhite"
                                       << "" << clWhite << clBlack;
        QTest::newRow("both") << ""
                              << "" << clNavy << clBtnFace;
    }

    void unreadableColourIsRepairable()
    {
        QFETCH(QString, back);
        QFETCH(QString, fore);
        QFETCH(TColor, shownBack);
        QFETCH(TColor, shownFore);
        // The user row is written before start() so that the session reads these colour strings at
        // startup.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, UserName, SysLanguage, "
                           "SysHeaderColor, SysHeaderFontColor) "
                           "VALUES (1, 'MR', 'MRO', 'Maria Rossi', '1', '%1', '%2')")
                .arg(back, fore));
        start();
        QCOMPARE(ZtCurrentUser().HeaderColor, shownBack);
        QCOMPARE(ZtCurrentUser().HeaderFontColor, shownFore);
        // Every substituted pair has a contrast ratio of at least 3.0.
        QVERIFY(ZtContrastRatio(shownBack, shownFore) >= 3.0);
        // clNone marks values the lambda has not yet filled in.
        TColor pickedBack = clNone, pickedFore = clNone;
        QString line;
        bool asked = false;
        m_answers->answers << [&, this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            pickedBack = p->CbxHeaderColor->color();
            pickedFore = p->CbxHeaderFontColor->color();
            // The window the dialog came from gives up the focus after the dialog has opened.
            QTest::qWait(100);
            line = m_main->errorLine();
            // Changed being true shows that the defaults put in place of the unreadable colours
            // count as an edit, so leaving would offer to save them.
            asked = p->Changed;
            p->Saved = true;
            p->close();
        };
        // An MDI sub-window is active before the dialog opens, which gives the wait inside the
        // lambda a window that can take the focus away.
        QVERIFY(m_main->mdiArea()->activeSubWindow());
        openPreferences();
        // The dialog is the only modal window; the colour warning goes to the error line.
        QCOMPARE(m_answers->classes(), QStringList{QStringLiteral("TFrmUserPreferencesEditDialog")});
        QCOMPARE(line,
                 QStringLiteral("The Stored Header Colors Could Not Be Read And Are Shown As The Defaults: "
                                "Check Them And Save."));
        QCOMPARE(pickedBack, shownBack);
        QCOMPARE(pickedFore, shownFore);
        QVERIFY2(asked, "closing must offer to save the repaired colours");
    }

    // The picker's own entries speak the user's language; a colour without a name shows its swatch
    // and hex value.
    void colourPickerTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("none");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("navy");
        QTest::addColumn<QString>("buttonFace");
        QTest::newRow("english") << "1"
                                 << "None"
                                 << "Other Color..."
                                 << "Navy"
                                 << "Button Face";
        QTest::newRow("italian") << "2"
                                 << "Nessuno"
                                 << "Altro colore..."
                                 << "Blu marino"
                                 << "Sfondo dei pulsanti";
    }

    void colourPickerTexts()
    {
        QFETCH(QString, language);
        QFETCH(QString, none);
        QFETCH(QString, other);
        QFETCH(QString, navy);
        QFETCH(QString, buttonFace);
        // The picker takes its texts from the session language when it is built. It is built under
        // the row's language, and an English copy is built for comparison before the language is
        // restored.
        const QString before = ZtCurrentUser().Language;
        ZtCurrentUser().Language = language;
        TZtColorPicker picker;
        ZtCurrentUser().Language = QStringLiteral("1");
        TZtColorPicker english;
        ZtCurrentUser().Language = before;
        // The first entry is None and the last is Other Color..., with the named colours between
        // them.
        QCOMPARE(picker.itemText(0), none);
        QCOMPARE(picker.itemText(picker.count() - 1), other);
        // The two defaults of the header preferences are found by name, not added as raw values.
        const int named = picker.count();
        picker.setColor(clNavy);
        QCOMPARE(picker.currentText(), navy);
        picker.setColor(clBtnFace);
        QCOMPARE(picker.currentText(), buttonFace);
        // Selecting the two header defaults finds their named entries, so the count does not
        // change.
        QCOMPARE(picker.count(), named);
        // Every named colour has its own text in each language.
        QCOMPARE(english.count(), named);
        // Indices 1 to named-2 are the named colours. None shows a raw cl name, and every one
        // differs from its English text except in the English row itself.
        for (int i = 1; i < named - 1; ++i) {
            QVERIFY2(!picker.itemText(i).startsWith(QLatin1String("cl")), qPrintable(picker.itemText(i)));
            if (language != QLatin1String("1"))
                QVERIFY2(picker.itemText(i) != english.itemText(i), qPrintable(picker.itemText(i)));
        }
        // TColor keeps red in the low byte, so 0x123456 is red 0x56, green 0x34 and blue 0x12. It
        // is shown as "#563412", and its swatch has that colour at its centre.
        picker.setColor(TColor(0x123456));
        QCOMPARE(picker.currentText(), QStringLiteral("#563412"));
        QCOMPARE(picker.itemIcon(picker.currentIndex()).pixmap(16, 12).toImage().pixelColor(8, 6),
                 QColor(0x56, 0x34, 0x12));
        QCOMPARE(picker.color(), TColor(0x123456));
        // The unnamed colour is added before Other Color..., which stays last.
        QCOMPARE(picker.itemText(picker.count() - 1), other);
    }

    // "Other Color..." opens the colour dialog; giving it up leaves the colour and the record as
    // they were (no save question), a colour chosen there is a change.
    void otherColour()
    {
        start();
        TColor cancelledTo = clNone, chosenTo = clNone;
        bool changedAfterCancel = true, changedAfterChoice = false;
        // Activating Other Color... runs a modal QColorDialog that blocks this code. A timer owned
        // by the picker therefore polls every 20 ms and answers the dialog once it is open: it
        // accepts with the given colour, or rejects when the colour is invalid.
        const auto chooseOther = [](TZtColorPicker *picker, const QColor &answer) {
            auto *timer = new QTimer(picker);
            QObject::connect(timer, &QTimer::timeout, timer, [timer, answer] {
                auto *dialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
                // Until the colour dialog is the active modal widget, the timer keeps firing.
                if (!dialog)
                    return;
                timer->deleteLater();
                if (answer.isValid()) {
                    dialog->setCurrentColor(answer);
                    dialog->accept();
                } else {
                    dialog->reject();
                }
            });
            timer->start(20);
            const int other = picker->count() - 1;
            picker->setCurrentIndex(other);
            // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the
            // picker's handler.
            emit picker->activated(other);
        };
        m_answers->answers << [&](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            // An invalid QColor makes the timer reject the dialog.
            chooseOther(p->CbxHeaderColor, QColor());
            cancelledTo = p->CbxHeaderColor->color();
            changedAfterCancel = p->Changed;
            chooseOther(p->CbxHeaderColor, QColor(0x12, 0x34, 0x56));
            chosenTo = p->CbxHeaderColor->color();
            changedAfterChoice = p->Changed;
            m_answers->answers << ModalAnswers::result(mrNo); // "Save Changes To This Record?"
            p->BtnCancel->click();
        };
        openPreferences();
        // The rejected dialog leaves the picker on clNavy and the record unchanged.
        QCOMPARE(cancelledTo, clNavy);
        QVERIFY(!changedAfterCancel);
        QCOMPARE(chosenTo, ZtQColorToColor(QColor(0x12, 0x34, 0x56)));
        QVERIFY(changedAfterChoice);
        // The colour dialogs that the timer answers are not counted among seen. Only the dialog
        // and the save question appear.
        QCOMPARE(m_answers->seen.size(), 2);
        QCOMPARE(m_answers->seen[1].text, QStringLiteral("Save Changes To This Record?"));
    }

    void resetFormPreferences()
    {
        start();
        // A marker entry shows whether the reset cleared the stored form settings.
        ZtCurrentUser().FormSettings << QStringLiteral("something");
        // An extra MDI child is open, so the first reset is refused.
        auto *other = new QWidget;
        m_main->addMdiChild(other)->show();
        m_answers->answers << [this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            // Yes confirms the reset and Ok dismisses the refusal that follows it.
            m_answers->answers << ModalAnswers::result(mrYes) << ModalAnswers::result(mrOk);
            p->BtnResetFormPrefs->click();
            p->close();
        };
        openPreferences();
        // Three windows appear: the dialog, the confirmation and the refusal. The marker survives
        // the refusal.
        QCOMPARE(m_answers->classes().size(), 3);
        QCOMPARE(m_answers->seen[2].text,
                 QStringLiteral("Unable To Reset Form Preference And Size Settings.\n"
                                "Close All Open Forms And Retry Operation."));
        QVERIFY(ZtCurrentUser().FormSettings.contains(QStringLiteral("something")));
        // With every sub-window closed, the second reset confirmed with Yes goes through.
        for (QMdiSubWindow *w : m_main->mdiArea()->subWindowList())
            w->close();
        m_answers->answers << [this](TFrmAABase *d) {
            auto *p = static_cast<TFrmUserPreferencesEditDialog *>(d);
            m_answers->answers << ModalAnswers::result(mrYes);
            p->BtnResetFormPrefs->click();
            p->close();
        };
        openPreferences();
        // Only the dialog's own line, written when it closed, is left.
        QVERIFY(!ZtCurrentUser().FormSettings.contains(QStringLiteral("something")));
        QVERIFY(ZtCurrentUser().FormSettings.size() <= 1);
    }

    // Changing pages checks the page being left (and refuses while a field there is marked) and
    // the page being entered, whichever the pages are.
    void pagesCheckedOnLeavingAndEntering()
    {
        start();
        ZtCurrentUser().ValWarnMode = QStringLiteral("2"); // Required Immediate
        QList<int> pages;
        QList<int> levels;
        m_answers->answers << [&](TFrmAABase *d) {
            auto *s = static_cast<TFrmSystemPropertiesEditDialog *>(d);
            // A required field on the second page.
            QWidget *second = s->NbkMain->widget(1);
            // The extra edit is registered as a required field on page 1. With ValWarnMode "2" it
            // is marked as an error as soon as its page is checked.
            auto *extra = new QLineEdit(second);
            ZtSetHint(extra, QStringLiteral("Extra|Extra Field"));
            second->layout()->addWidget(extra);
            s->addField(nullptr, extra, QStringLiteral("LastUserID"), true);
            // Each call records the current page and the validation level of the extra field.
            auto look = [&] {
                pages << s->NbkMain->currentIndex();
                levels << TValidator::levelOfControl(extra);
            };
            // Entering page 1 checks it, and the empty field is marked vlError.
            s->NbkMain->setCurrentIndex(1); // entering checks the page
            look();
            // Leaving is refused while the field is marked, so the index stays at 1.
            s->NbkMain->setCurrentIndex(0); // leaving is refused
            look();
            // Once the field has text, leaving is allowed and the mark is cleared, which gives the
            // recorded pages 1, 1, 0.
            extra->setText(QStringLiteral("x"));
            s->NbkMain->setCurrentIndex(0);
            look();
            s->Saved = true; // leave without questions
            s->close();
        };
        m_main->findChild<QAction *>(QStringLiteral("ItmSysProperties"))->trigger();
        QCOMPARE(pages, (QList<int>{1, 1, 0}));
        QCOMPARE(levels, (QList<int>{vlError, vlError, vlNone}));
        // The page checks leave nothing on the main form's error line.
        QCOMPARE(m_main->errorLine(), QString());
    }

    // Without a System row the dialog creates it; the date order changes the program at once.
    // In Italian "New" agrees with the plural noun of the header.
    void systemPropertiesItalian()
    {
        start();
        // With no System row, the dialog opens in new-record mode, and the header shows it.
        m_folder->exec(QStringLiteral("DELETE FROM System"));
        // The language is changed in the session directly, and the dialog built afterwards takes
        // its texts from it.
        ZtCurrentUser().Language = QStringLiteral("2");
        QString header;
        m_answers->answers << [&](TFrmAABase *d) {
            auto *s = static_cast<TFrmSystemPropertiesEditDialog *>(d);
            // The header is captured inside the lambda, because the dialog is gone once the
            // trigger returns.
            header = s->PnlHeader->text();
            m_answers->answers << ModalAnswers::result(mrNo);
            s->BtnCancel->click();
        };
        m_main->findChild<QAction *>(QStringLiteral("ItmSysProperties"))->trigger();
        QCOMPARE(header, QStringLiteral(" Nuove Proprietà di sistema"));
    }

    void systemProperties()
    {
        start();
        m_folder->exec(QStringLiteral("DELETE FROM System"));
        m_answers->answers << [](TFrmAABase *d) {
            auto *s = static_cast<TFrmSystemPropertiesEditDialog *>(d);
            QCOMPARE(s->PnlHeader->text(), QStringLiteral(" New System Properties"));
            // A new record starts with date order index 0, and the data folder is shown read-only
            // and ends with "/Data/".
            QCOMPARE(s->CbxDateOrder->currentIndex(), 0);
            QVERIFY(s->FolderEdits[1]->text().endsWith(QLatin1String("/Data/")));
            QVERIFY(s->FolderEdits[1]->isReadOnly());
            // Index 2 orders the date year first, and EdtDateOrder shows today in that order as a
            // sample.
            s->CbxDateOrder->setCurrentIndex(2);
            QCOMPARE(s->EdtDateOrder->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            // An empty choice keeps the user on the first page.
            s->CbxDateOrder->setCurrentIndex(-1);
            // The page change is refused while the date order is empty.
            s->NbkMain->setCurrentIndex(1);
            QCOMPARE(s->NbkMain->currentIndex(), 0);
            s->CbxDateOrder->setCurrentIndex(2);
            s->BtnSave->click();
        };
        m_main->findChild<QAction *>(QStringLiteral("ItmSysProperties"))->trigger();
        // The new row's columns are joined, so that one string check covers the record ID, the
        // date order and the creator.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT RecordID || DateOrder || CreateID FROM System"))
                     .toString(),
                 QStringLiteral("1YSFI"));
        // After Save, index 2 is doYMD, and the date line switches to a year-first format at once.
        QCOMPARE(ZtSystem().DateOrder, doYMD);
        QCOMPARE(m_main->findChild<QLabel *>(QStringLiteral("PnlDateLine"))->text(),
                 ZtFormatDateTime(QStringLiteral("yy, mmm d, ddd"), QDate::currentDate().startOfDay()));
    }
};

int main(int argc, char *argv[])
{
    // The application object is built before the test object and the run, so the widgets the tests
    // create have an application to belong to.
    TZtApplication app(argc, argv);
    TstSettings test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_settings_dialogs.moc"
