// The standard message, database error and About dialogs.
#include "ModalAnswers.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "ui/app/TZtApplication.h"
#include "ui/forms/TFrmHelpAboutViewDialog.h"
#include "ui/forms/TFrmStandardDbErrorDialog.h"
#include "ui/forms/TFrmStandardMessageDialog.h"

#include <QAccessible>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

// ModalAnswers scripts the modal loops: each queued answer handles one dialog in turn, and seen
// records the text and title of each dialog shown.
class TstDialogs : public QObject
{
    Q_OBJECT

    static QLabel *messageLabel(QWidget *d) { return d->findChild<QLabel *>(QStringLiteral("LblMessage")); }

private slots:
    // Resets the session to a known application name, so window titles can be compared with fixed
    // strings.
    void init() { ZtSessionReset(QStringLiteral("Quorvel")); }

    // A labelTop and buttonTop of 0 mark the wrapped case, where the height is checked against the
    // label's own line count.
    void messageSizing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("labelTop");
        QTest::addColumn<int>("buttonTop");
        QTest::newRow("one line") << "Save Changes To This Record?" << 174 << 32 << 90;
        QTest::newRow("three lines") << "one\ntwo\nthree" << 174 << 18 << 90;
        // Up to three lines keep the base height of 174; each further line adds 16. Five lines
        // give 174 + 2 * 16 = 206 and push the buttons down by the same 32.
        QTest::newRow("five lines grow by 32") << "1\n2\n3\n4\n5" << 206 << 18 << 122;
        // Twelve copies of 'Lake Shore Survey ' and then a second line: the first line is longer
        // than the 410-pixel label, so it wraps.
        QTest::newRow("wrapped text counts")
            << QString(12, QLatin1Char(' ')).replace(" ", "Lake Shore Survey ") + "\nend" << 174 + 0 << 0
            << 0;
    }

    void messageSizing()
    {
        QFETCH(QString, text);
        QFETCH(int, height);
        QFETCH(int, labelTop);
        QFETCH(int, buttonTop);
        TFrmStandardMessageDialog d(nullptr);
        d.Build(text, mtInformation, {mbOK});
        QCOMPARE(d.width(), 580);
        QLabel *label = messageLabel(&d);
        // Lines are counted at 16 pixels each; the next check requires the label height to be an
        // exact multiple.
        const int lines = label->height() / 16;
        QCOMPARE(label->height() % 16, 0);
        if (labelTop == 0) {
            // A long paragraph wraps at 410 pixels: more lines than line breaks.
            QVERIFY(lines > 2);
            // Three lines (48 pixels) fit the base height, and every further line adds 16. Six
            // wrapped lines, for example, give 174 + 96 - 48 = 222.
            QCOMPARE(d.height(), 174 + qMax(0, lines * 16 - 48));
            return;
        }
        QCOMPARE(d.height(), height);
        QCOMPARE(label->y(), labelTop);
        QCOMPARE(label->width(), 410);
        QCOMPARE(d.buttons().first()->y(), buttonTop);
    }

    void buttonsAndKeys()
    {
        // Language '1' gives the English captions checked below; italianCaptions uses '2'.
        ZtCurrentUser().Language = QStringLiteral("1");
        TFrmStandardMessageDialog d(nullptr);
        d.Build(QStringLiteral("Save?"), mtConfirmation, {mbYes, mbNo, mbCancel});
        const auto b = d.buttons();
        QCOMPARE(b.size(), 3);
        QCOMPARE(b[0]->text(), QStringLiteral("&Yes"));
        QCOMPARE(b[1]->text(), QStringLiteral("&No"));
        QCOMPARE(b[2]->text(), QStringLiteral("&Cancel"));
        // Three 90-pixel buttons with 18 pixels between them are centred in the 580-pixel width:
        // (580 - 270 - 36) / 2 = 137.
        QCOMPARE(b[0]->x(), (580 - 3 * 90 - 2 * 18) / 2);
        // The step from one button to the next is its width plus the gap: 90 + 18 = 108.
        QCOMPARE(b[1]->x() - b[0]->x(), 108);
        QCOMPARE(b[0]->size(), QSize(90, 27));
        QCOMPARE(d.windowTitle(), QStringLiteral("Quorvel - Confirmation"));

        ModalAnswers answers;
        QWidget *focused = nullptr;
        // Records which control holds the focus while the dialog is up, then presses Return, which
        // must choose that focused first button.
        answers.answers << [&focused](TFrmAABase *dlg) {
            focused = dlg->focusWidget();
            QTest::keyClick(dlg, Qt::Key_Return);
        };
        QCOMPARE(d.ShowModal(), int(mrYes));
        QCOMPARE(focused, b[0]);

        // The same dialog is shown a second time with a new scripted answer.
        answers.answers << [](TFrmAABase *dlg) { QTest::keyClick(dlg, Qt::Key_Escape); };
        QCOMPARE(d.ShowModal(), int(mrCancel)); // Escape is Cancel, never No
    }

    void buttonResults_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("result");
        QTest::newRow("ok") << int(mbOK) << "&OK" << int(mrOk);
        // mbIgnore is expected to show the '&OK' caption and still return mrOk.
        QTest::newRow("ignore shows OK") << int(mbIgnore) << "&OK" << int(mrOk);
        QTest::newRow("abort") << int(mbAbort) << "&Abort" << int(mrAbort);
        QTest::newRow("retry") << int(mbRetry) << "&Retry" << int(mrRetry);
        QTest::newRow("all") << int(mbAll) << "&All" << int(mrAll);
        QTest::newRow("no") << int(mbNo) << "&No" << int(mrNo);
    }

    void buttonResults()
    {
        QFETCH(int, button);
        QFETCH(QString, caption);
        QFETCH(int, result);
        TFrmStandardMessageDialog d(nullptr);
        d.Build(QStringLiteral("x"), mtWarning, {TZtMsgButton(button)});
        QCOMPARE(d.buttons().first()->text(), caption);
        ModalAnswers answers;
        answers.answers << [](TFrmAABase *dlg) {
            // Clicks the only button, so the result depends only on which button Build made.
            static_cast<TFrmStandardMessageDialog *>(dlg)->buttons().first()->click();
        };
        QCOMPARE(d.ShowModal(), result);
    }

    void italianCaptions()
    {
        ZtCurrentUser().Language = QStringLiteral("2");
        TFrmStandardMessageDialog d(nullptr);
        d.Build(QStringLiteral("x"), mtWarning, {mbYes, mbNo});
        QCOMPARE(d.windowTitle(), QStringLiteral("Quorvel - Attenzione"));
        QCOMPARE(d.buttons()[0]->text(), QStringLiteral("&Sì"));
    }

    // The data layer's message routine reaches the dialog through the handler.
    void messageThroughHandler()
    {
        // The handler shows the real message dialog, so ZtMessageDlg returns whatever the scripted
        // answer chooses. It is removed at the end, so later tests run without a handler.
        ZtSetMessageHandler([](TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text) {
            return TFrmStandardMessageDialog::Message(text, kind, buttons);
        });
        ModalAnswers answers;
        answers.answers << ModalAnswers::result(mrNo);
        QCOMPARE(ZtMessageDlg(mtError, {mbYes, mbNo}, QStringLiteral("Delete?")), int(mrNo));
        QCOMPARE(answers.seen.first().text, QStringLiteral("Delete?"));
        QCOMPARE(answers.seen.first().title, QStringLiteral("Quorvel - Error"));
        ZtSetMessageHandler({});
    }

    void databaseError()
    {
        ZtSystem().ApplicationTitle = QStringLiteral("Quorvel");
        TFrmStandardDbErrorDialog d(nullptr);
        d.Fill(QStringLiteral("Unable To Open Lake Country Table"),
               QStringLiteral("no such table: LakeCountry"));
        QCOMPARE(d.windowTitle(), QStringLiteral("Quorvel Database Error"));
        QCOMPARE(d.LblErrorMessage->text(), QStringLiteral("Unable To Open Lake Country Table"));
        // The memo joins both texts on two lines, each behind its own aligned label.
        QCOMPARE(d.MmoNxErrorMsg->toPlainText(),
                 QStringLiteral("Expected Error  : Unable To Open Lake Country Table\n"
                                "Exception Error : no such table: LakeCountry"));
        QCOMPARE(d.EdtNxErrorNo->text(), QStringLiteral("?"));

        ModalAnswers answers;
        // One answer for each Show below, in order: Retry makes Show return false, while the
        // window's close button and Cancel make it return true.
        answers.answers << ModalAnswers::click(QStringLiteral("BtnRetry"))
                        << [](TFrmAABase *dlg) { dlg->close(); } // the window's close button
                        << ModalAnswers::click(QStringLiteral("BtnCancel"));
        QVERIFY(!TFrmStandardDbErrorDialog::Show(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(TFrmStandardDbErrorDialog::Show(QStringLiteral("a"), QStringLiteral("b")));
        QVERIFY(TFrmStandardDbErrorDialog::Show(QStringLiteral("a"), QStringLiteral("b")));
    }

    // Stored values reach messages: markup in them is shown as typed, never interpreted (what a
    // screen reader reads of a label is its shown text).
    void messagesArePlainText_data()
    {
        QTest::addColumn<bool>("errorDialog");
        QTest::newRow("message dialog") << false;
        QTest::newRow("database error dialog") << true;
    }

    void messagesArePlainText()
    {
        QFETCH(bool, errorDialog);
        // Holds tags and an ampersand; as plain text, the label's accessible name must match it
        // character for character.
        const QString text = QStringLiteral("<h1>Lake</h1> & <b>Garda</b>");
        TFrmStandardMessageDialog message(nullptr);
        TFrmStandardDbErrorDialog error(nullptr);
        QLabel *label = nullptr;
        if (errorDialog) {
            error.Fill(text, QStringLiteral("b"));
            label = error.LblErrorMessage;
        } else {
            message.Build(text, mtError, {mbOK});
            label = messageLabel(&message);
        }
        // The accessible name is the label's shown text, so equality with the raw string shows the
        // markup was not rendered.
        QAccessibleInterface *shown = QAccessible::queryAccessibleInterface(label);
        QVERIFY(shown);
        QCOMPARE(shown->text(QAccessible::Name), text);
    }

    // Modal windows reach screen readers as dialogs named by their caption.
    void dialogsAreDialogsToScreenReaders()
    {
        ZtCurrentUser().Language = QStringLiteral("1");
        ZtSystem().ApplicationTitle = QStringLiteral("Quorvel");
        QList<std::pair<QAccessible::Role, QString>> seen;
        ModalAnswers answers;
        // Records the role and name a screen reader would get for each dialog, or NoRole and an
        // empty name when there is no interface, then closes it.
        auto look = [&seen](TFrmAABase *dlg) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(dlg);
            seen << std::pair{a ? a->role() : QAccessible::NoRole,
                              a ? a->text(QAccessible::Name) : QString()};
            dlg->close();
        };
        answers.answers << look << look << look;
        TFrmStandardMessageDialog::Message(QStringLiteral("Lake"), mtWarning, {mbOK});
        TFrmStandardDbErrorDialog::Show(QStringLiteral("a"), QStringLiteral("b"));
        // Cleared before Launch; the about test shows that closing the About dialog sets this
        // flag.
        TFrmAABase::setWindowOpeningCancelled(false);
        TFrmHelpAboutViewDialog::Launch(nullptr);
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0], (std::pair{QAccessible::Dialog, QStringLiteral("Quorvel - Warning")}));
        QCOMPARE(seen[1], (std::pair{QAccessible::Dialog, QStringLiteral("Quorvel Database Error")}));
        QCOMPARE(seen[2], (std::pair{QAccessible::Dialog, QStringLiteral("About Quorvel")}));
    }

    void about()
    {
        // Language '2' gives the Italian title and version caption checked inside the answer.
        ZtCurrentUser().Language = QStringLiteral("2");
        ModalAnswers answers;
        answers.answers << [](TFrmAABase *dlg) {
            auto *about = static_cast<TFrmHelpAboutViewDialog *>(dlg);
            QCOMPARE(about->windowTitle(), QStringLiteral("Informazioni su Quorvel"));
            QCOMPARE(about->LblVersion->text(), QStringLiteral("Versione 1.0 RC"));
            QVERIFY(!about->LblCompanyName->text().isEmpty());
            QTest::keyClick(dlg, Qt::Key_Escape);
        };
        TFrmAABase::setWindowOpeningCancelled(false);
        TFrmHelpAboutViewDialog::Launch(nullptr);
        // Exactly one modal dialog appeared, and it was the About window.
        QCOMPARE(answers.classes(), QStringList{QStringLiteral("TFrmHelpAboutViewDialog")});
        QVERIFY(TFrmAABase::windowOpeningCancelled()); // set by the closing dialog
    }
};

// Uses TZtApplication instead of a test main macro, because these tests build and show widgets.
int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    TstDialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_dialogs.moc"
