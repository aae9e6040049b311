// Session open, store on exit and the survey result update against a real database file.
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/app/ZtPassword.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <memory>

class TstSession : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    // Returns the first row of a SELECT as a list, in column order, read through the data module's
    // main connection. A failed query or an empty result gives an empty list, so a comparison with
    // an expected list fails instead of crashing, and value(0) on it is an invalid QVariant whose
    // toInt() is 0.
    QVariantList row(const QString &sql)
    {
        QSqlQuery q(m_folder->dataModule()->ADOConnMain->database());
        if (!q.exec(sql) || !q.next())
            return {};
        QVariantList values;
        // record().count() is the number of selected columns, so the list is as long as the SELECT
        // list.
        for (int i = 0; i < q.record().count(); ++i)
            values << q.value(i);
        return values;
    }

private slots:
    // QTest calls init and cleanup around every test function, so each test starts on a new
    // program folder and database.
    void init() { m_folder = std::make_unique<TestProgramFolder>(); }
    void cleanup() { m_folder.reset(); }

    // A fresh database has no System or Users row: opening creates both with the defaults.
    void openCreatesMissingRows()
    {
        // Language is set to "2" before opening to show that opening replaces it with the stored
        // user's "1", checked below.
        ZtCurrentUser().Language = QStringLiteral("2");
        m_folder->openSession();
        const QVariantList user = row(QStringLiteral(
            "SELECT RecordID, UserID, UserInitials, UserName, SysLanguage, SysInterfaceStyle, SysMenuStyle, "
            "SysUseShadowsInd, SysHighlightTabsInd, SysSplitterStyle, SysValWarnMode, SysHeaderColor, "
            "SysHeaderFontColor, AllFormSettings, AllCommentsFontSize, CreateID, ChangeID, Password FROM "
            "Users"));
        // Only the first 17 columns are compared exactly. Password, at index 17, is salted, so it
        // is checked by verification instead.
        QCOMPARE(user.mid(0, 17), (QVariantList{1, "SFI", "SFI", "SFI User", "1", "2", "4", "N", "Y", "1",
                                                "1", "8388608", "-16777201", "", 10, "SFI", "SFI"}));
        // The default password is kept as a salted hash only.
        const QString stored = user.at(17).toString();
        // The plain default password must not appear anywhere inside the stored text.
        QVERIFY(!stored.contains(ZtDefaultUserPassword()));
        QVERIFY(ZtVerifyPassword(ZtDefaultUserPassword(), stored));
        QVERIFY(!ZtVerifyPassword(QStringLiteral("wrong"), stored));
        // Hashing the same password again gives a different string, so stored hashes can only be
        // matched through ZtVerifyPassword, never by equality.
        QVERIFY(ZtHashPassword(ZtDefaultUserPassword()) != stored); // salted

        // The created System row records the created user as LastUserID.
        QCOMPARE(row(QStringLiteral(
                     "SELECT RecordID, DateOrder, LastUserID, LastInterfaceStyle, LastUseShadowsInd "
                     "FROM System")),
                 (QVariantList{1, "M", "SFI", "2", "N"}));
        const TRecCurrentUser &u = ZtCurrentUser();
        QCOMPARE(u.UserID, QStringLiteral("SFI"));
        QCOMPARE(u.UserName, QStringLiteral("SFI User"));
        QCOMPARE(u.Language, QStringLiteral("1"));
        // The stored strings "8388608" and "-16777201" read back as clNavy and clBtnFace.
        QCOMPARE(u.HeaderColor, clNavy);
        QCOMPARE(u.HeaderFontColor, clBtnFace);
        // Opening the session also leaves these two tables open.
        QVERIFY(m_folder->dataModule()->TblDataIndicator->active());
        QVERIFY(m_folder->dataModule()->TblDataGroup->active());

        // A second open finds the rows and adds none.
        m_folder->openSession();
        // Row 1 is looked up by RecordID, so the second open neither duplicates it nor fails.
        QCOMPARE(row(QStringLiteral("SELECT COUNT(*) FROM Users")).value(0).toInt(), 1);
        QCOMPARE(row(QStringLiteral("SELECT COUNT(*) FROM System")).value(0).toInt(), 1);
    }

    // Only row 1 counts: a database holding other rows still gains row 1.
    void openAddsRowOneBesideOthers()
    {
        // Rows with RecordIDs 2 and 5 exist before opening. They count neither as the user row nor
        // as the system row.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, SysLanguage) VALUES (2, 'ABC', '2')"));
        m_folder->exec(QStringLiteral("INSERT INTO System (RecordID, DateOrder) VALUES (5, 'D')"));
        m_folder->openSession();
        // Users now has two rows: the inserted one and the created row 1. The session user comes
        // from row 1, not from the 'ABC' row.
        QCOMPARE(row(QStringLiteral("SELECT COUNT(*) FROM Users")).value(0).toInt(), 2);
        QCOMPARE(ZtCurrentUser().UserID, QStringLiteral("SFI"));
        // 'M' in the created row 1 gives doMDY; the 'D' of row 5 is ignored.
        QCOMPARE(ZtSystem().DateOrder, doMDY);
    }

    // Each row gives stored colours and a comments font size, then the values expected after
    // opening. Named colour strings are accepted, while empty or unrecognised ones fall back to
    // clNavy and clBtnFace. Sizes 6 and 22 are kept, but 5 and 23 become 10, so 6 to 22 lies
    // inside the accepted range.
    void userPreferencesLoad_data()
    {
        QTest::addColumn<QString>("headerColor");
        QTest::addColumn<QString>("fontColor");
        QTest::addColumn<int>("fontSize");
        QTest::addColumn<int>("expectedHeader");
        QTest::addColumn<int>("expectedFont");
        QTest::addColumn<int>("expectedSize");
        QTest::newRow("named colours") << "clRed"
                                       << "clWhite" << 6 << int(clRed) << int(clWhite) << 6;
        QTest::newRow("font size 22") << "8388608"
                                      << "-16777201" << 22 << int(clNavy) << int(clBtnFace) << 22;
        QTest::newRow("font size 5") << ""
                                     << "" << 5 << int(clNavy) << int(clBtnFace) << 10;
        QTest::newRow("font size 23, unknown colours") << "puce-ish"
                                                       << "nope" << 23 << int(clNavy) << int(clBtnFace) << 10;
    }

    void userPreferencesLoad()
    {
        QFETCH(QString, headerColor);
        QFETCH(QString, fontColor);
        QFETCH(int, fontSize);
        QFETCH(int, expectedHeader);
        QFETCH(int, expectedFont);
        QFETCH(int, expectedSize);
        // The lower-case 'y' and 'n' check that indicators are read without regard to case.
        // AllFormSettings holds CRLF and LF line ends and a trailing newline, yet it must read
        // back as exactly two lines.
        m_folder->exec(
            QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, UserName, SysLanguage, "
                           "SysUseShadowsInd, SysHighlightTabsInd, SysHeaderColor, SysHeaderFontColor, "
                           "AllCommentsFontSize, AllFormSettings) VALUES (1, 'MR', 'MRO', 'Maria Rossi', "
                           "'2', 'y', 'n', '%1', '%2', %3, 'first\r\nsecond\n')")
                .arg(headerColor, fontColor)
                .arg(fontSize));
        // DateOrder 'Y' maps to doYMD, checked at the end.
        m_folder->exec(QStringLiteral("INSERT INTO System (RecordID, DateOrder) VALUES (1, 'Y')"));
        m_folder->openSession();
        const TRecCurrentUser &u = ZtCurrentUser();
        QCOMPARE(int(u.HeaderColor), expectedHeader);
        QCOMPARE(int(u.HeaderFontColor), expectedFont);
        QCOMPARE(u.CommentsFontSize, expectedSize);
        QCOMPARE(u.UserInitials, QStringLiteral("MRO"));
        QCOMPARE(u.Language, QStringLiteral("2"));
        QVERIFY(u.UseShadows);
        QVERIFY(!u.HighlightTabs);
        QCOMPARE(u.FormSettings, (QStringList{"first", "second"}));
        QCOMPARE(ZtSystem().DateOrder, doYMD);
    }

    void storeOnExit()
    {
        m_folder->openSession();
        TRecCurrentUser &u = ZtCurrentUser();
        u.UserID = QStringLiteral("XY");
        u.InterfaceStyle = QStringLiteral("4");
        u.UseShadows = true;
        u.FormSettings = QStringList{QStringLiteral("MainForm line"), QStringLiteral("Other line")};
        QStringList shown;
        // The handler collects every message text and answers mrCancel. A successful store must
        // show none.
        ZtSetMessageHandler([&shown](TZtMsgKind, const QList<TZtMsgButton> &, const QString &text) {
            shown << text;
            return int(mrCancel);
        });
        m_folder->dataModule()->SessionStoreOnExit();
        QVERIFY(shown.isEmpty());
        // The session user's ID, interface style and shadows flag (true stored as 'Y') are written
        // to System's Last columns.
        QCOMPARE(row(QStringLiteral("SELECT LastUserID, LastInterfaceStyle, LastUseShadowsInd FROM System")),
                 (QVariantList{"XY", "4", "Y"}));
        // Form settings are joined with "\n". ChangeID comes from the user's initials, still
        // "SFI", not from the changed UserID "XY".
        QCOMPARE(row(QStringLiteral("SELECT AllFormSettings, ChangeID FROM Users WHERE RecordID = 1")),
                 (QVariantList{"MainForm line\nOther line", "SFI"}));
        // After the store, the transaction is closed and the preferences table is inactive.
        QVERIFY(!m_folder->dataModule()->ADOConnMain->inTransaction());
        QVERIFY(!m_folder->dataModule()->TblUpdUserPrefs->active());
    }

    // A failing store rolls back both writes and tells the user.
    void storeOnExitFailureRollsBack()
    {
        m_folder->openSession();
        ZtCurrentUser().UserID = QStringLiteral("ZZ");
        // The initials no longer fit ChangeID, so the Users write fails.
        ZtCurrentUser().UserInitials = QStringLiteral("TOOLONG"); // ChangeID holds 3 characters
        QStringList shown;
        // Only error messages offering just a Cancel button are collected, so the check below sees
        // exactly the failure message.
        ZtSetMessageHandler(
            [&shown](TZtMsgKind kind, const QList<TZtMsgButton> &buttons, const QString &text) {
                if (kind == mtError && buttons == QList<TZtMsgButton>{mbCancel})
                    shown << text;
                return int(mrCancel);
            });
        m_folder->dataModule()->SessionStoreOnExit();
        QCOMPARE(shown, QStringList{
                            QStringLiteral("Unable To Save Users Data\nUnable To Update Data Upon Logout.")});
        // LastUserID keeps "SFI", not "ZZ": the System write is rolled back together with the
        // failing Users write.
        QCOMPARE(row(QStringLiteral("SELECT LastUserID FROM System")).value(0).toString(),
                 QStringLiteral("SFI"));
        QVERIFY(!m_folder->dataModule()->ADOConnMain->inTransaction());
    }

    void updateSurveyResult()
    {
        // There are two surveys on the same shore and lake. Only 42 is updated, and 41 must keep a
        // NULL IFP.
        m_folder->exec(QStringLiteral("INSERT INTO Survey (SurveyID, ShoreID, LakeID) VALUES (41, 1, 1)"));
        m_folder->exec(QStringLiteral("INSERT INTO Survey (SurveyID, ShoreID, LakeID) VALUES (42, 1, 1)"));
        TFrmMainDataModule *dm = m_folder->openSession();
        // The arguments fill IFP, IFP_leaf and IFP_score, then IFP_Pc1 to IFP_Pc5 from the five
        // fractions. The SELECT checks the first, third and fifth of them.
        QVERIFY(dm->UpdateSurveyResult(42, 3, 22, 2.75, {0.1, 0.2, 0.4, 0.2, 0.1}));
        QCOMPARE(
            row(QStringLiteral("SELECT IFP, IFP_leaf, IFP_score, IFP_Pc1, IFP_Pc3, IFP_Pc5 FROM Survey WHERE "
                               "SurveyID = 42")),
            (QVariantList{3, 22, 2.75, 0.1, 0.4, 0.1}));
        QVERIFY(row(QStringLiteral("SELECT IFP FROM Survey WHERE SurveyID = 41")).value(0).isNull());
        // A second call on the same data module must succeed and overwrite the values; here the
        // leaf becomes 1.
        QVERIFY(dm->UpdateSurveyResult(42, 1, 1, 0.5, {1, 0, 0, 0, 0})); // prepared again
        QCOMPARE(row(QStringLiteral("SELECT IFP_leaf FROM Survey WHERE SurveyID = 42")).value(0).toInt(), 1);
    }
};

// QTEST_GUILESS_MAIN creates a core application only, so these tests run without a display.
QTEST_GUILESS_MAIN(TstSession)
#include "tst_app_session.moc"
