// Two users on one database: a record window never saves or deletes over another user's change.
// The other user is a second connection of its own on the same file, as another program would be.
#include "ModalAnswers.h"
#include "OpenerRecorder.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/refdata/TFrmLakeCountryEditForm.h"

#include <QLineEdit>
#include <QTest>
#include <memory>

class TstEditConflict : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    std::unique_ptr<ModalAnswers> m_answers;
    std::unique_ptr<TFrmMainForm> m_main;
    OpenerRecorder m_callback;
    int m_id = 0;

    TFrmLakeCountryEditForm *open(int mode)
    {
        auto w = TFrmLakeCountryEditForm::Launch(mode, QStringLiteral("IT"), m_id, m_callback.function());
        QCoreApplication::processEvents();
        return qobject_cast<TFrmLakeCountryEditForm *>(w.data());
    }

    // The other user saves the country through the data-access routines of their own program.
    void otherUserSaves(const QString &description)
    {
        TZtConnection other(QStringLiteral("OtherUser"));
        other.buildConnectionString(m_folder->databaseFile());
        other.connectDatabase();
        TZtTable t(&other, QStringLiteral("TblOther"), nullptr, QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, t, rmRaise);
        QVERIFY(t.seek({m_id}));
        other.startTransaction();
        ZtDataTable(dmEdit, dtLakeCountry, t, rmRaise);
        t.setValue(QStringLiteral("Description"), description);
        t.setValue(QStringLiteral("ChangeID"), QStringLiteral("BOB"));
        t.setValue(QStringLiteral("ChangeDate"), QDateTime::currentDateTime().addSecs(60));
        ZtDataTable(dmPost, dtLakeCountry, t, rmRaise);
        other.commit();
    }

    QVariantList stored()
    {
        return m_folder->values(QStringLiteral("SELECT Description || '|' || ChangeID FROM LakeCountry"));
    }

    QString conflictText(const char *what)
    {
        return QStringLiteral("Lake Country Record %1 By Another User Since It Was Opened")
            .arg(QLatin1String(what));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_answers = std::make_unique<ModalAnswers>();
        m_callback = OpenerRecorder();
        m_main = ZtStartProgram(m_folder->path());
        QTRY_COMPARE(int(m_answers->seen.size()), 1); // About
        m_answers->seen.clear();
        QApplication::setActiveWindow(m_main.get());
        m_folder->exec(
            QStringLiteral("INSERT INTO LakeCountry (Code, Description, CreateID, ChangeID, ChangeDate) "
                           "VALUES ('IT', 'Italia', 'ANN', 'ANN', '2026-01-01T10:00:00.000')"));
        m_id = m_folder->value(QStringLiteral("SELECT MAX(RecordID) FROM LakeCountry")).toInt();
    }

    void cleanup()
    {
        m_answers->answers.clear();
        closeProgram(m_main);
        m_answers.reset();
        m_folder.reset();
    }

    // A changes a country that B changed and saved meanwhile: nothing of B's is lost, A is told,
    // and Retry shows B's values in A's window (A may then save over them knowingly); Cancel
    // keeps what A typed.
    void saveAfterAnotherUsersChange_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("retry") << true;
        QTest::newRow("cancel") << false;
    }

    void saveAfterAnotherUsersChange()
    {
        QFETCH(bool, retry);
        TFrmLakeCountryEditForm *w = open(faModify);
        QVERIFY(w);
        otherUserSaves(QStringLiteral("Italy"));
        w->EdtDescription->setText(QStringLiteral("Italie"));
        m_answers->answers << ModalAnswers::click(retry ? QStringLiteral("BtnRetry")
                                                        : QStringLiteral("BtnCancel"));
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);

        QCOMPARE(m_answers->seen.size(), 1);
        QCOMPARE(m_answers->seen.first().className, QStringLiteral("TFrmStandardDbErrorDialog"));
        QCOMPARE(m_answers->seen.first().text, conflictText("Changed"));
        QCOMPARE(stored(), QVariantList{"Italy|BOB"});
        QVERIFY(w->isVisible());
        QCOMPARE(m_callback.calls, 0);
        if (!retry) {
            QCOMPARE(w->EdtDescription->text(), QStringLiteral("Italie"));
            return;
        }
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Italy"));
        QCOMPARE(w->PnlChangeID->text(), QStringLiteral("BOB"));
        saveScreenshot(w->frameWindow(), QStringLiteral("edit-conflict-reloaded.png"));
        w->EdtDescription->setText(QStringLiteral("Italie"));
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QTRY_COMPARE(m_callback.calls, 1);
        QCOMPARE(m_callback.mode, int(faModify));
        QCOMPARE(stored(), QVariantList{QStringLiteral("Italie|%1").arg(ZtCurrentUser().UserInitials)});
        QCOMPARE(m_answers->seen.size(), 1);
    }

    // B deleted the country: A's save is refused with its own text (here in Italian) and writes
    // nothing back; there is nothing to read again, so A's typing stays.
    void saveAfterAnotherUsersDelete()
    {
        TFrmLakeCountryEditForm *w = open(faModify);
        m_folder->exec(QStringLiteral("DELETE FROM LakeCountry"));
        w->EdtDescription->setText(QStringLiteral("Italie"));
        ZtCurrentUser().Language = QStringLiteral("2");
        m_answers->answers << [](TFrmAABase *d) {
            saveScreenshot(d, QStringLiteral("edit-conflict-deleted-it.png"));
            ModalAnswers::click(QStringLiteral("BtnRetry"))(d);
        };
        QTest::mouseClick(w->BtnSave, Qt::LeftButton);
        QCOMPARE(m_answers->seen.size(), 1);
        QCOMPARE(m_answers->seen.first().text,
                 QStringLiteral("Record Lake Country eliminato da un altro utente dopo l'apertura"));
        QVERIFY(stored().isEmpty());
        QVERIFY(w->isVisible());
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Italie"));
    }

    // A delete checks the same: a country B changed is not deleted; Retry shows it as B left it.
    void deleteAfterAnotherUsersChange()
    {
        TFrmLakeCountryEditForm *w = open(faDelete);
        otherUserSaves(QStringLiteral("Italy"));
        m_answers->answers << ModalAnswers::result(mrYes) << ModalAnswers::click(QStringLiteral("BtnRetry"));
        QTest::mouseClick(w->BtnDelete, Qt::LeftButton);
        QCOMPARE(m_answers->seen.size(), 2);
        QCOMPARE(m_answers->seen.last().text, conflictText("Changed"));
        QCOMPARE(stored(), QVariantList{"Italy|BOB"});
        QVERIFY(w->isVisible());
        QCOMPARE(w->EdtDescription->text(), QStringLiteral("Italy"));
    }
};

int main(int argc, char *argv[])
{
    TZtApplication app(argc, argv);
    TstEditConflict test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_forms_editconflict.moc"
