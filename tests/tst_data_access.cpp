// Data modes, report modes and the table data set against a real database file.
#include "TestProgramFolder.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/data/ZtSqlEngine.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <functional>
#include <memory>

namespace {
// Records every database error dialog and answers with the given function.
struct DialogRecorder
{
    // expected collects each dialog's title and exception its error text, in call order. answer
    // gets the 1-based call count and returns true for Retry or false for Cancel. The default
    // cancels at once.
    QStringList expected;
    QStringList exception;
    std::function<bool(int call)> answer = [](int) { return false; };

    void install()
    {
        // The handler keeps a pointer to this recorder, so the recorder must stay alive, at the
        // same address, for as long as the handler is installed.
        ZtSetDbErrorHandler([this](const QString &e, const QString &x) {
            expected << e;
            exception << x;
            // The count is taken after appending, so the first dialog is call 1.
            return answer(int(expected.size()));
        });
    }
};
} // namespace

// init gives each test a new program folder and data module and connects. Every database error
// dialog goes to m_dialogs. cleanup tears them down again.
class TstDataAccess : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Reset before m_folder in cleanup, so the data module and its connection go first.
    std::unique_ptr<TFrmMainDataModule> m_dm;
    DialogRecorder m_dialogs;

    // Creates a table parented to the data module, so it is freed with m_dm. "PrimaryKey" is the
    // default index.
    TZtTable *table(const QString &name, const QString &index = QStringLiteral("PrimaryKey"))
    {
        return new TZtTable(m_dm->ADOConnMain, QStringLiteral("Tbl") + name, m_dm.get(), name, index);
    }

    // Append, fill and post with rmRaise, so any failure throws and fails the calling test.
    void addCountry(TZtTable *t, const QString &code, const QString &description)
    {
        ZtDataTable(dmAppend, dtLakeCountry, *t, rmRaise);
        t->setValue(QStringLiteral("Code"), code);
        t->setValue(QStringLiteral("Description"), description);
        ZtDataTable(dmPost, dtLakeCountry, *t, rmRaise);
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = std::make_unique<TFrmMainDataModule>();
        // Clears the titles and any answer left by the previous test before installing the handler
        // again.
        m_dialogs = DialogRecorder();
        m_dialogs.install();
        QVERIFY(ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise));
    }

    void cleanup()
    {
        // journalByFileSystem's probe captures one of its locals by reference. It is replaced here
        // so that no later connection calls it after that local is gone.
        ZtSetFileSystemTypeProbe({});
        // The data module goes before the folder it works in.
        m_dm.reset();
        m_folder.reset();
    }

    // The write-ahead log needs shared memory on one host: on a network file system the
    // connection takes the rollback journal, and says so.
    void journalByFileSystem_data()
    {
        // type is what the probe reports for the database's file system, and network says whether
        // the rollback journal is expected instead of the write-ahead log.
        QTest::addColumn<qint64>("type");
        QTest::addColumn<bool>("network");
        QTest::newRow("ext4") << qint64(0xEF53) << false;
        QTest::newRow("tmpfs") << qint64(0x01021994) << false;
        // A probe answer of 0 is expected to be treated as local, keeping WAL.
        QTest::newRow("unreadable") << qint64(0) << false;
        QTest::newRow("NFS") << qint64(0x6969) << true;
        QTest::newRow("SMB") << qint64(0x517B) << true;
        QTest::newRow("CIFS") << qint64(0xFF534D42) << true;
        QTest::newRow("SMB2") << qint64(0xFE534D42) << true;
    }

    void journalByFileSystem()
    {
        QFETCH(qint64, type);
        QFETCH(bool, network);
        QString asked;
        // Records which path the connection asks about and answers with the row's type.
        ZtSetFileSystemTypeProbe([&asked, type](const QString &path) {
            asked = path;
            return type;
        });
        // Reconnecting switches the journal of the file the session already opened in WAL mode.
        QVERIFY(ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise));
        // The file system is asked about the database file itself.
        QCOMPARE(asked, ZtDatabaseFileName());
        QCOMPARE(m_dm->ADOConnMain->rollbackJournal(), network);
        QSqlQuery q(m_dm->ADOConnMain->database());
        QVERIFY(q.exec(QStringLiteral("PRAGMA journal_mode")) && q.next());
        // The journal mode actually in force is read back. "delete" is SQLite's rollback journal.
        QCOMPARE(q.value(0).toString(), network ? QStringLiteral("delete") : QStringLiteral("wal"));
        // finish releases the statement before any file checks.
        q.finish();
        if (network) // no write-ahead log left beside the file
            QVERIFY(!QFile::exists(ZtDatabaseFileName() + QStringLiteral("-wal")));
    }

    void connectionFailures_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a database") << QByteArray("This is a text file, not a database.\n");
    }

    void connectionFailures()
    {
        QFETCH(QByteArray, content);
        // The shared module is dropped first so that only the local module below tries to connect.
        m_dm.reset();
        m_folder = std::make_unique<TestProgramFolder>(false);
        // Installed again so the dialogs of this test's connection attempt are recorded from the
        // start.
        m_dialogs.install();
        if (!content.isEmpty()) {
            QFile f(ZtDatabaseFileName());
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        TFrmMainDataModule dm;
        // rmDialogFalse shows one dialog and returns false instead of throwing.
        QVERIFY(!ZtDataQuery(dmConnectNew, QString(), *dm.ADOConnMain, rmDialogFalse));
        QCOMPARE(m_dialogs.expected, QStringList{QStringLiteral("Database Connection Failed")});
        QVERIFY(!m_dialogs.exception.first().isEmpty());
        // For the "missing" row, no file was written and the failed connect must not create one.
        // The text file must still be there.
        QCOMPARE(QFile::exists(ZtDatabaseFileName()), !content.isEmpty()); // never created
        // Opening a session on a connection that never connected throws.
        QVERIFY_THROWS_EXCEPTION(EZtDataError, dm.SessionOpen());
    }

    void reportModes_data()
    {
        // Each mode is checked for two things: whether it shows a dialog and whether it throws.
        QTest::addColumn<int>("reportMode");
        QTest::addColumn<bool>("dialog");
        QTest::addColumn<bool>("raises");
        QTest::newRow("0 dialog, raise") << int(rmDialogRaise) << true << true;
        QTest::newRow("1 raise") << int(rmRaise) << false << true;
        QTest::newRow("2 dialog, false") << int(rmDialogFalse) << true << false;
        QTest::newRow("3 false") << int(rmFalse) << false << false;
        // A mode value outside the four named ones is expected to act like rmFalse: no dialog, no
        // exception, false returned.
        QTest::newRow("4 false") << 4 << false << false;
    }

    void reportModes()
    {
        QFETCH(int, reportMode);
        QFETCH(bool, dialog);
        QFETCH(bool, raises);
        // Names a table that does not exist, so opening it fails in every mode.
        auto *t = new TZtTable(m_dm->ADOConnMain, QStringLiteral("TblGone"), m_dm.get(),
                               QStringLiteral("NoSuchTable"));
        bool raised = false;
        // Starts as true, so the later check proves that false was really returned.
        bool result = true;
        try {
            result = ZtDataTable(dmOpen, dtLakeCountry, *t, reportMode);
        } catch (const EZtDataError &e) {
            raised = true;
            // The message is built from the dtLakeCountry title, not from the table name.
            QCOMPARE(e.message(), QStringLiteral("Unable To Open Lake Country Table"));
        }
        QCOMPARE(raised, raises);
        if (!raises)
            QVERIFY(!result);
        QCOMPARE(m_dialogs.expected.size(), dialog ? 1 : 0);
        if (dialog) {
            QCOMPARE(m_dialogs.expected.first(), QStringLiteral("Unable To Open Lake Country Table"));
            // The dialog's exception text carries the database error, which names the missing
            // table.
            QVERIFY(m_dialogs.exception.first().contains(QLatin1String("NoSuchTable")));
        }
    }

    void emptyResultInMode5()
    {
        // LakeCountry starts empty here. Mode dmOpenNotEmpty fails on an empty result, and the
        // default answer cancels after one dialog.
        auto *t = table(QStringLiteral("LakeCountry"));
        QVERIFY_THROWS_EXCEPTION(EZtDataError, ZtDataTable(dmOpenNotEmpty, dtLakeCountry, *t, rmDialogRaise));
        QCOMPARE(m_dialogs.expected, QStringList{QStringLiteral("Unable To Find Row(s) In Lake Country")});
        QVERIFY(!t->active());                                    // so that a retry reads again
        QVERIFY(ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise)); // mode 4 accepts it
        QVERIFY(t->isEmpty());
    }

    // Retry runs the same action again, as often as asked; only Cancel ends it.
    void retryRepeatsTheAction()
    {
        auto *t = table(QStringLiteral("LakeCountry"));
        // Retry on calls 1 and 2, Cancel on call 3. That makes three attempts and three dialogs,
        // and false is returned.
        m_dialogs.answer = [](int call) { return call < 3; };
        QVERIFY(!ZtDataTable(dmOpenNotEmpty, dtLakeCountry, *t, rmDialogFalse));
        QCOMPARE(m_dialogs.expected.size(), 3);

        // The third attempt finds the row another user added meanwhile.
        m_dialogs = DialogRecorder();
        m_dialogs.install();
        // On the second dialog, a row is inserted through the folder's own access, then Retry. The
        // third attempt finds the row, so only two dialogs appear.
        m_dialogs.answer = [this](int call) {
            if (call == 2)
                m_folder->exec(
                    QStringLiteral("INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italy')"));
            return true;
        };
        // Closed so that the next open reads again instead of reusing the empty result.
        ZtDataClose(*t);
        QVERIFY(ZtDataTable(dmOpenNotEmpty, dtLakeCountry, *t, rmDialogRaise));
        QCOMPARE(m_dialogs.expected.size(), 2);
        QCOMPARE(t->value(QStringLiteral("Code")).toString(), QStringLiteral("IT"));
    }

    void execModesRefusedByZtDataTable()
    {
        // The DELETE is never run. Both attempts must be refused before execution.
        auto *q = new TZtQuery(m_dm->ADOConnMain, QStringLiteral("QryX"), m_dm.get(),
                               QStringLiteral("DELETE FROM Lake"));
        // Both exec modes throw even under rmFalse, and no dialog is shown.
        for (int mode : {int(dmExecSql), int(dmExecSqlRequired)}) {
            try {
                ZtDataTable(mode, dtLakeMaster, *q, rmFalse);
                QFAIL("no error");
            } catch (const EZtDataError &e) {
                QCOMPARE(e.message(), QStringLiteral("ZtDataTable Not To Be Used With ExecSql DataModes!"));
            }
        }
        QVERIFY(m_dialogs.expected.isEmpty());
    }

    void statements()
    {
        auto *t = table(QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise);
        addCountry(t, QStringLiteral("IT"), QStringLiteral("Italia"));
        auto *q =
            new TZtQuery(m_dm->ADOConnMain, QStringLiteral("QryUpd"), m_dm.get(),
                         QStringLiteral("UPDATE LakeCountry SET Description = :ADesc WHERE Code = :ACode"));
        QVERIFY(ZtDataTable(dmPrepare, dtLakeCountry, *q, rmRaise));
        // The text with a quote and SQL is bound as a parameter, so it is stored as plain text.
        q->setParam(QStringLiteral("ADesc"), QStringLiteral("Italy'; DROP TABLE Lake; --"));
        q->setParam(QStringLiteral("ACode"), QStringLiteral("IT"));
        // dmExecSqlRequired succeeds because the IT row exists and is updated.
        QVERIFY(ZtDataQuery(dmExecSqlRequired, QStringLiteral("Unable To Rename"), *q, rmRaise));
        q->setParam(QStringLiteral("ACode"), QStringLiteral("FR"));
        // FR matches no row, and dmExecSql accepts that.
        QVERIFY(ZtDataQuery(dmExecSql, QStringLiteral("Unable To Rename"), *q, rmRaise)); // no row is fine
        // The same statement under dmExecSqlRequired with no row affected fails. Its dialog takes
        // the message passed in as its title.
        QVERIFY(!ZtDataQuery(dmExecSqlRequired, QStringLiteral("Unable To Rename"), *q, rmDialogFalse));
        QCOMPARE(m_dialogs.expected, QStringList{QStringLiteral("Unable To Rename")});

        auto *count = new TZtQuery(m_dm->ADOConnMain, QStringLiteral("QryDupeCheck"), m_dm.get(),
                                   QStringLiteral("SELECT COUNT(*) AS DupeCount FROM LakeCountry WHERE "
                                                  "UCase(Description) = :ADescription AND RecordID <> :APk"));
        // The count is 1 only if the stored description is exactly the bound string, compared
        // after UCase.
        count->setParam(QStringLiteral("ADescription"), QStringLiteral("ITALY'; DROP TABLE LAKE; --"));
        count->setParam(QStringLiteral("APk"), 0);
        QVERIFY(ZtDataQuery(dmOpen, QStringLiteral("Lake Country"), *count, rmRaise));
        QCOMPARE(count->value(QStringLiteral("DupeCount")).toInt(), 1);
        ZtDataClose(*count);
        // ZtDataClose both deactivates the query and drops its prepared statement.
        QVERIFY(!count->active() && !count->prepared());
    }

    // UCase compares accented letters too, as duplicate checks need.
    void unicodeUpperCase()
    {
        auto *t = table(QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise);
        addCountry(t, QStringLiteral("ZZ"), QStringLiteral("città di Mâcon"));
        QSqlQuery q(m_dm->ADOConnMain->database());
        // Both sides go through UCase, so a count of 1 means accented letters are uppercased as
        // well.
        q.prepare(QStringLiteral("SELECT COUNT(*) FROM LakeCountry WHERE UCase(Description) = UCase(?)"));
        q.addBindValue(QStringLiteral("CITTÀ DI MÂCON"));
        QVERIFY(q.exec() && q.next());
        QCOMPARE(q.value(0).toInt(), 1);
    }

    // A table opened on a named index reads in its order, seeks on its fields and keeps its
    // order through inserts, edits and deletes.
    void tableOnIndex()
    {
        // The table is opened on the two-field index LakeID, ShoreID instead of the primary key.
        auto *t = table(QStringLiteral("ShoreZone"), QStringLiteral("LakeIDShoreID"));
        ZtDataTable(dmOpen, dtShorezoneMaster, *t, rmRaise);
        QCOMPARE(t->indexFields(), (QStringList{"LakeID", "ShoreID"}));
        QList<int> keys;
        // Rows are inserted out of index order: lakes 3, 1, 2, 2.
        for (const auto &[lake, name] : {std::pair{3, "c"}, {1, "a"}, {2, "b1"}, {2, "b2"}}) {
            ZtDataTable(dmInsert, dtShorezoneMaster, *t, rmRaise);
            t->setValue(QStringLiteral("LakeID"), lake);
            t->setValue(QStringLiteral("ShoreName"), QString::fromLatin1(name));
            ZtDataTable(dmPost, dtShorezoneMaster, *t, rmRaise);
            // The identity given to the insert is the ShoreID the posted row now holds.
            keys << ZtDataLastIdentity();
            QCOMPARE(t->value(QStringLiteral("ShoreID")).toInt(), keys.last());
        }
        ZtDataClose(*t);
        ZtDataTable(dmOpen, dtShorezoneMaster, *t, rmRaise);
        QStringList order;
        for (t->first(); !t->eof(); t->next())
            order << t->value(QStringLiteral("ShoreName")).toString();
        // After reopening, rows come in index order: by LakeID, then by ShoreID for the two rows
        // of lake 2.
        QCOMPARE(order, (QStringList{"a", "b1", "b2", "c"}));

        // A seek with one value matches the first index field and lands on the first row of lake
        // 2, which is b1.
        QVERIFY(t->seek({2}));
        QCOMPARE(t->value(QStringLiteral("ShoreName")).toString(), QStringLiteral("b1"));
        // keys[3] is b2's ShoreID, so both fields together pick b2.
        QVERIFY(t->seek({2, keys[3]}));
        QCOMPARE(t->value(QStringLiteral("ShoreName")).toString(), QStringLiteral("b2"));
        QVERIFY(!t->seek({4}));
        // A failed seek leaves the cursor on the row it was on.
        QCOMPARE(t->value(QStringLiteral("ShoreName")).toString(), QStringLiteral("b2")); // stays

        // Moving the row to another lake moves it in the index.
        ZtDataTable(dmEdit, dtShorezoneMaster, *t, rmRaise);
        // With LakeID 9 the row sorts after c. The cursor stays on it, now the last of four,
        // reported by recNo as 3.
        t->setValue(QStringLiteral("LakeID"), 9);
        ZtDataTable(dmPost, dtShorezoneMaster, *t, rmRaise);
        QCOMPARE(t->recNo(), 3);
        // The seek on lake 1 lands on "a", which is then deleted, leaving three rows.
        t->seek({1});
        ZtDataTable(dmDelete, dtShorezoneMaster, *t, rmRaise);
        QCOMPARE(t->recordCount(), 3);

        QSqlQuery q(m_dm->ADOConnMain->database());
        QVERIFY(q.exec(QStringLiteral("SELECT LakeID, ShoreName FROM ShoreZone ORDER BY ShoreID")));
        QStringList stored;
        while (q.next())
            stored << q.value(0).toString() + q.value(1).toString();
        // In ShoreID order the inserts were c, a, b1, b2. Without the deleted "a" and with b2
        // moved, that gives 3c, 2b1, 9b2.
        QCOMPARE(stored, (QStringList{"3c", "2b1", "9b2"}));
    }

    void textIndexIsCaseInsensitive()
    {
        auto *t = table(QStringLiteral("LakeCountry"), QStringLiteral("Code"));
        ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise);
        addCountry(t, QStringLiteral("fr"), QStringLiteral("France"));
        addCountry(t, QStringLiteral("IT"), QStringLiteral("Italia"));
        addCountry(t, QStringLiteral("CH"), QStringLiteral("Svizzera"));
        t->first();
        // The text index ignores case, so CH comes before fr, which comes before IT.
        QCOMPARE(t->value(QStringLiteral("Code")).toString(), QStringLiteral("CH"));
        QVERIFY(t->seek({QStringLiteral("it")}));
        QCOMPARE(t->value(QStringLiteral("Description")).toString(), QStringLiteral("Italia"));
        QVERIFY(t->seek({QStringLiteral("FR")}));
    }

    void saveErrors()
    {
        auto *t = table(QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise);
        ZtDataTable(dmAppend, dtLakeCountry, *t, rmRaise);
        // The append is still pending when the post fails, so cancel is needed to drop it.
        t->setValue(QStringLiteral("Code"), QStringLiteral("ABC")); // longer than the field
        QVERIFY(!ZtDataTable(dmPost, dtLakeCountry, *t, rmDialogFalse));
        QCOMPARE(m_dialogs.expected, QStringList{QStringLiteral("Unable To Save Lake Country Data")});
        // Cancelling the failed append leaves the table as empty as before.
        t->cancel();
        QVERIFY(t->isEmpty());
        // With no current row, edit and delete fail quietly under rmFalse.
        QVERIFY(!ZtDataTable(dmEdit, dtLakeCountry, *t, rmFalse)); // nothing to edit
        QVERIFY(!ZtDataTable(dmDelete, dtLakeCountry, *t, rmFalse));
    }

    // Another process holding the write lock: mode 9 reports the lock, Retry succeeds once the
    // other user has finished.
    void lockedByAnotherUser()
    {
        // Seeds one survey row so that there is a record to edit.
        m_folder->exec(QStringLiteral("INSERT INTO Survey (ShoreID, LakeID, FormNumber) VALUES (1, 1, 7)"));
        // A short busy timeout keeps each attempt that meets the lock brief. It is set before the
        // reconnect on the next line.
        m_dm->ADOConnMain->setBusyTimeout(100);
        ZtDataQuery(dmConnectNew, QString(), *m_dm->ADOConnMain, rmRaise);
        auto *t = table(QStringLiteral("Survey"));
        ZtDataTable(dmOpen, dtSurveyMaster, *t, rmRaise);

        // A second connection under its own name stands for another user on the same database
        // file.
        QSqlDatabase other =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other-user"));
        other.setDatabaseName(m_folder->databaseFile());
        QVERIFY(other.open());
        {
            QSqlQuery lock(other);
            QVERIFY(lock.exec(QStringLiteral("BEGIN IMMEDIATE")));
            QVERIFY(lock.exec(QStringLiteral("UPDATE Survey SET Surveyor = 'other'")));
        }
        // The second dialog commits the other user's transaction and then retries. The third
        // attempt gets the lock, so two dialogs are recorded.
        m_dialogs.answer = [&other](int call) {
            if (call == 2)
                QSqlQuery(other).exec(QStringLiteral("COMMIT"));
            return true;
        };
        // Inside this session's own transaction, the edit needs the write lock the other
        // connection holds.
        m_dm->ADOConnMain->startTransaction();
        QVERIFY(ZtDataTable(dmEdit, dtSurveyMaster, *t, rmDialogRaise));
        QCOMPARE(m_dialogs.expected.size(), 2);
        QCOMPARE(m_dialogs.expected.first(), QStringLiteral("Survey Master Record Locked By Another User"));
        QVERIFY(m_dialogs.exception.first().contains(QLatin1String("locked")));
        t->setValue(QStringLiteral("Surveyor"), QStringLiteral("me"));
        QVERIFY(ZtDataTable(dmPost, dtSurveyMaster, *t, rmRaise));
        m_dm->ADOConnMain->commit();
        // The handle must be closed and released before removeDatabase, or Qt reports the
        // connection as still in use.
        other.close();
        other = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("other-user"));

        QSqlQuery q(m_dm->ADOConnMain->database());
        // "me" shows that this session's post came after the other user's commit and overwrote it.
        QVERIFY(q.exec(QStringLiteral("SELECT Surveyor FROM Survey")) && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("me"));
    }

    void disconnect()
    {
        // After disconnecting, an open fails quietly under rmFalse. dmConnect then reconnects the
        // same connection object, and opening works again.
        QVERIFY(ZtDataQuery(dmDisconnect, QString(), *m_dm->ADOConnMain, rmRaise));
        QVERIFY(!m_dm->ADOConnMain->connected());
        auto *t = table(QStringLiteral("LakeCountry"));
        QVERIFY(!ZtDataTable(dmOpen, dtLakeCountry, *t, rmFalse));
        QVERIFY(ZtDataQuery(dmConnect, QString(), *m_dm->ADOConnMain, rmRaise));
        QVERIFY(ZtDataTable(dmOpen, dtLakeCountry, *t, rmRaise));
    }
};

// QTEST_GUILESS_MAIN runs the data tests with a QCoreApplication and no display.
QTEST_GUILESS_MAIN(TstDataAccess)
#include "tst_data_access.moc"
