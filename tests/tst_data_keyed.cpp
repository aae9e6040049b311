// Tables opened on an index hold only the rows in use: their order, seeks and moves across many
// pages, and saves and deletes that never write over another user's change.
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace {
// The order a table on an index promises, computed here independently: nulls first, then
// numbers, then texts by their Unicode upper case; rows equal on the index by their key.
int compareKeyValue(const QVariant &a, const QVariant &b)
{
    // Two nulls compare equal, and a single null sorts before any value, so the nulls made by
    // nullOr come first in the expected order.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    // Any value that is not a QString counts as a number here and is compared through toLongLong;
    // text compared with an int gives 1, so numbers precede texts.
    const bool an = a.typeId() != QMetaType::QString, bn = b.typeId() != QMetaType::QString;
    if (an && bn)
        return a.toLongLong() < b.toLongLong() ? -1 : (a.toLongLong() > b.toLongLong() ? 1 : 0);
    if (an != bn)
        return an ? -1 : 1;
    // Texts compare by QString::compare on their upper-cased forms, which orders by code unit, not
    // by locale: 'fr' and 'FR' tie and fall back to the key, 'à' and 'À' both become 'À', and 'ZÉ'
    // sorts before 'À' because 'Z' has the lower code.
    return QString::compare(a.toString().toUpper(), b.toString().toUpper());
}

// One inserted row: the key the table assigned when it was posted, and the values written into its
// index fields, in index-field order.
struct Row
{
    qlonglong key;
    QVariantList index;
};

// Takes the rows by value and returns them in the order a walk of the table must produce; the
// caller's insert-order vector is left as it was.
std::vector<Row> expectedOrder(std::vector<Row> rows)
{
    // The key tie-break fully determines the result: rows equal on every index value, such as two
    // Survey rows {null, 2}, end up in ascending key order.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // Loops over a's values only; both rows come from the same values lambda, so the lists
        // have equal length. For the PrimaryKey table the lists are empty and the key alone
        // decides.
        for (int i = 0; i < int(a.index.size()); ++i)
            if (const int c = compareKeyValue(a.index[i], b.index[i]); c != 0)
                return c < 0;
        return a.key < b.key;
    });
    return rows;
}

// Turns one chosen value into a null QVariant so that an index column gets nulls at a steady rate;
// nullOr(4, 4) is null and nullOr(3, 4) is 3.
QVariant nullOr(int v, int nullWhen)
{
    return v == nullWhen ? QVariant() : QVariant(v);
}
} // namespace

// Each test gets a fresh program folder and session from init. The database error handler is
// replaced so that dialog texts are collected in m_dialogs and m_retry is returned as the answer.
class TstDataKeyed : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // Data module of the session that init opens; its main connection acts as user A in the
    // conflict tests.
    TFrmMainDataModule *m_dm = nullptr;
    // Expected-error texts passed to the handler, in the order they were raised; init clears it.
    QStringList m_dialogs;
    // Answer the handler returns. The conflict test treats true as Retry, where the row is
    // expected to be read again, and false as Cancel.
    bool m_retry = false;

    // Rows inserted through a table, in key order, with their index values.
    std::vector<Row> fill(const QString &table, const QString &index, int count,
                          const std::function<QVariantList(int)> &values)
    {
        // Opens the table on the given index with dtUnknown as its data set; with rmRaise,
        // failures are expected to throw rather than be answered through a dialog.
        TZtTable t(m_dm->ADOConnMain, QStringLiteral("TblFill"), nullptr, table, index);
        ZtDataTable(dmOpen, dtUnknown, t, rmRaise);
        std::vector<Row> rows;
        // All inserts run in one transaction, committed after the loop.
        m_dm->ADOConnMain->startTransaction();
        for (int i = 0; i < count; ++i) {
            const QVariantList v = values(i);
            ZtDataTable(dmInsert, dtUnknown, t, rmRaise);
            // Values go to indexFields() by position, so values(i) must return one entry per index
            // field. For LakeOrigin the list is empty and the row gets only its key.
            for (int f = 0; f < int(v.size()); ++f)
                t.setValue(t.indexFields()[f], v[f]);
            ZtDataTable(dmPost, dtUnknown, t, rmRaise);
            // The key is read after dmPost, once the table has assigned it. The row keeps the
            // values as given, so nulls stay null QVariants for expectedOrder.
            rows.push_back({t.value(t.keyField()).toLongLong(), v});
        }
        m_dm->ADOConnMain->commit();
        return rows;
    }

    // A second program on the same database file, with a connection of its own.
    std::unique_ptr<TZtConnection> otherUser()
    {
        // Opens its own TZtConnection on the same database file, so A sees this user's writes only
        // through the database.
        auto c = std::make_unique<TZtConnection>(QStringLiteral("OtherUser"));
        c->buildConnectionString(m_folder->databaseFile());
        c->connectDatabase();
        return c;
    }

    // Appends a country through connection c with a fixed ChangeID and ChangeDate. changeCountry
    // writes different values into both, so the row A read and the row B saved can be told apart.
    void addCountry(TZtConnection *c, const QString &code, const QString &description)
    {
        TZtTable t(c, QStringLiteral("TblAdd"), nullptr, QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, t, rmRaise);
        ZtDataTable(dmAppend, dtLakeCountry, t, rmRaise);
        t.setValue(QStringLiteral("Code"), code);
        t.setValue(QStringLiteral("Description"), description);
        t.setValue(QStringLiteral("ChangeID"), QStringLiteral("AAA"));
        t.setValue(QStringLiteral("ChangeDate"), QStringLiteral("2026-01-01T10:00:00.000"));
        ZtDataTable(dmPost, dtLakeCountry, t, rmRaise);
    }

    // Another user saves a new description (and stamp) of the country.
    void changeCountry(const QString &code, const QString &description, const QString &stamp)
    {
        // Works only on its own connection and commits before it returns, so A's next save meets
        // B's row already in the database.
        auto other = otherUser();
        TZtTable b(other.get(), QStringLiteral("TblB"), nullptr, QStringLiteral("LakeCountry"),
                   QStringLiteral("Code"));
        ZtDataTable(dmOpen, dtLakeCountry, b, rmRaise);
        // On failure QVERIFY returns from this helper only; the failure is still recorded and B's
        // save is skipped.
        QVERIFY(b.seek({code}));
        other->startTransaction();
        ZtDataTable(dmEdit, dtLakeCountry, b, rmRaise);
        b.setValue(QStringLiteral("Description"), description);
        b.setValue(QStringLiteral("ChangeID"), QStringLiteral("BBB"));
        b.setValue(QStringLiteral("ChangeDate"), stamp);
        ZtDataTable(dmPost, dtLakeCountry, b, rmRaise);
        other->commit();
    }

private slots:
    // Every test gets a new folder and session. The handler installed here stands in for the
    // database error dialog: it records the expected text and answers m_retry.
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = m_folder->openSession();
        m_dialogs.clear();
        m_retry = false;
        ZtSetDbErrorHandler([this](const QString &expected, const QString &) {
            m_dialogs << expected;
            return m_retry;
        });
    }

    // Releases the folder made by init; the next test's init builds its own.
    void cleanup() { m_folder.reset(); }

    // Three index shapes: two nullable integer fields with duplicates, one nullable text field in
    // mixed case, and the primary key. Each has enough rows for the walks to cross page ends.
    void walkInIndexOrder_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("index");
        QTest::addColumn<int>("count");
        QTest::newRow("two nullable integers, duplicates") << "Survey"
                                                           << "LakeIDShoreIDSurveyID" << 137;
        QTest::newRow("text in any case, nulls") << "LakeCountry"
                                                 << "Code" << 121;
        QTest::newRow("primary key") << "LakeOrigin"
                                     << "PrimaryKey" << 60;
    }

    // Forwards and backwards across page ends, with positions counted, and a seek on every key.
    void walkInIndexOrder()
    {
        QFETCH(QString, table);
        QFETCH(QString, index);
        QFETCH(int, count);
        // Codes that differ only in case or accent. The index (i * 7) % 10 cycles through all ten
        // codes, because 7 and 10 share no factor.
        static const QStringList codes{"fr", "FR", "it", "b", "À", "à", "IT", "ch", "Zé", "zÉ"};
        // For Survey, i = 2 gives {14 % 5 = 4 → null, 6 % 4 = 2}, that is {null, 2}. For
        // LakeCountry, i = 10 gives null (every eleventh row), and i = 3 gives codes[21 % 10] =
        // 'FR'.
        const auto values = [&](int i) -> QVariantList {
            if (table == QLatin1String("Survey"))
                return {nullOr((i * 7) % 5, 4), nullOr((i * 3) % 4, 0)};
            if (table == QLatin1String("LakeCountry"))
                return {i % 11 == 10 ? QVariant() : QVariant(codes[(i * 7) % 10])};
            return {};
        };
        // fill returns the rows in insert order; expectedOrder sorts them by the comparison above,
        // independently of the table's own ordering.
        const std::vector<Row> expected = expectedOrder(fill(table, index, count, values));

        TZtTable t(m_dm->ADOConnMain, QStringLiteral("TblWalk"), nullptr, table, index);
        ZtDataTable(dmOpen, dtUnknown, t, rmRaise);
        // Passes only if the fresh folder holds none of this table's rows before fill.
        QCOMPARE(t.recordCount(), count);
        QList<qlonglong> forwards, backwards;
        // recNo must be zero-based and grow by one on each next, across every page.
        for (t.first(); !t.eof(); t.next()) {
            QCOMPARE(t.recNo(), int(forwards.size()));
            forwards << t.value(t.keyField()).toLongLong();
        }
        // Walking back from last and prepending rebuilds forward order, so both walks are compared
        // with the same key list.
        for (t.last(); !t.bof(); t.prior())
            backwards.prepend(t.value(t.keyField()).toLongLong());
        QList<qlonglong> keys;
        for (const Row &r : expected)
            keys << r.key;
        QCOMPARE(forwards, keys);
        QCOMPARE(backwards, keys);

        // A seek finds the first row of its key, and moving on from there follows the index.
        for (int i = 0; i < int(expected.size()); ++i) {
            // Only the first row of each run of equal index values is sought, since a seek must
            // land on the first row of its key. For example, of an adjacent 'fr' and 'FR' only the
            // lower-keyed row is checked.
            if (i > 0 &&
                std::equal(expected[i].index.begin(), expected[i].index.end(), expected[i - 1].index.begin(),
                           [](const QVariant &a, const QVariant &b) { return compareKeyValue(a, b) == 0; }))
                continue;
            // The PrimaryKey index is sought by the row's key; the other indexes are sought by the
            // index values, nulls included.
            const QVariantList key =
                index == QLatin1String("PrimaryKey") ? QVariantList{expected[i].key} : expected[i].index;
            QVERIFY(t.seek(key));
            QCOMPARE(t.value(t.keyField()).toLongLong(), expected[i].key);
            // recNo after a seek must equal the row's position in the expected order: the seek
            // places the cursor inside the ordered walk, not just on the row.
            QCOMPARE(t.recNo(), i);
            // A step back from the first row of a run reaches the previous row in order, or bof
            // when the run starts at position 0.
            t.prior();
            QCOMPARE(t.bof(), i == 0);
            if (i > 0)
                QCOMPARE(t.value(t.keyField()).toLongLong(), expected[i - 1].key);
        }
    }

    void partialKeySeekAndMissingKey()
    {
        // Row i gets lake i % 3 and shore 9 - i: lake 0 has shores 9, 6, 3, lake 1 has 8, 5, 2 and
        // lake 2 has 7, 4, 1, with no nulls.
        fill(QStringLiteral("Survey"), QStringLiteral("LakeIDShoreIDSurveyID"), 9, [](int i) {
            return QVariantList{i % 3, 9 - i};
        });
        TZtTable t(m_dm->ADOConnMain, QStringLiteral("TblSurvey"), nullptr, QStringLiteral("Survey"),
                   QStringLiteral("LakeIDShoreIDSurveyID"));
        ZtDataTable(dmOpen, dtSurveyMaster, t, rmRaise);
        // A seek on the first index field alone lands on the lowest shore of lake 1.
        QVERIFY(t.seek({1}));
        QCOMPARE(t.value(QStringLiteral("ShoreID")).toInt(), 2); // lake 1: shores 8, 5, 2
        // A full key that no row has returns false and leaves the cursor where it was.
        QVERIFY(!t.seek({1, 3}));
        QCOMPARE(t.value(QStringLiteral("ShoreID")).toInt(), 2); // stays
        // No lake is null, so this fails too and the cursor stays on lake 1, shore 2; two nexts
        // reach shore 8, and a third crosses to lake 2.
        QVERIFY(!t.seek({QVariant()}));
        t.next();
        t.next();
        QCOMPARE(t.value(QStringLiteral("ShoreID")).toInt(), 8);
        t.next();
        QCOMPARE(t.value(QStringLiteral("LakeID")).toInt(), 2);
    }

    // A: loads the country; B: changes and saves it; A: saves. B's change stays, A is told, and
    // Retry gives A the row as B left it.
    void saveAfterAnotherUsersChange_data()
    {
        QTest::addColumn<bool>("retry");
        QTest::newRow("cancel") << false;
        QTest::newRow("retry") << true;
    }

    void saveAfterAnotherUsersChange()
    {
        QFETCH(bool, retry);
        addCountry(m_dm->ADOConnMain, QStringLiteral("IT"), QStringLiteral("Italia"));
        TZtTable a(m_dm->ADOConnMain, QStringLiteral("TblA"), nullptr, QStringLiteral("LakeCountry"),
                   QStringLiteral("Code"));
        ZtDataTable(dmOpen, dtLakeCountry, a, rmRaise);
        // A reads the row before B changes it; this is the copy A later tries to write back.
        QVERIFY(a.seek({QStringLiteral("IT")}));
        changeCountry(QStringLiteral("IT"), QStringLiteral("Italy (B)"),
                      QStringLiteral("2026-01-02T11:00:00.000"));

        // Set just before the edit, so the conflict dialog gets this test row's answer.
        m_retry = retry;
        // The test opens the transaction and rolls it back after the expected failure, so nothing
        // of A's attempt stays.
        m_dm->ADOConnMain->startTransaction();
        try {
            // The conflict is expected already at dmEdit. With rmDialogRaise it must both go
            // through the handler and throw; reaching QFAIL means the edit was accepted.
            ZtDataTable(dmEdit, dtLakeCountry, a, rmDialogRaise);
            QFAIL("saved over another user's change");
        } catch (const EZtRowConflict &e) {
            QCOMPARE(e.kind(), EZtRowConflict::Changed);
            // reloaded() follows the handler's answer: only with Retry was the row read again
            // before the throw.
            QCOMPARE(e.reloaded(), retry);
            QCOMPARE(e.message(),
                     QStringLiteral("Lake Country Record Changed By Another User Since It Was Opened"));
        }
        m_dm->ADOConnMain->rollback();
        QCOMPARE(m_dialogs, QStringList{QStringLiteral(
                                "Lake Country Record Changed By Another User Since It Was Opened")});
        // The database still holds B's description, so A's attempt wrote nothing.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT Description FROM LakeCountry")).toString(),
                 QStringLiteral("Italy (B)"));
        // A's buffer shows B's text only after Retry; with Cancel it keeps what A read. In both
        // cases the data set is back in browse state.
        QCOMPARE(a.value(QStringLiteral("Description")).toString(),
                 retry ? QStringLiteral("Italy (B)") : QStringLiteral("Italia"));
        QCOMPARE(a.state(), dsBrowse);

        // Once read again, A's save goes through.
        if (retry) {
            // A now holds the row as B left it, so this edit and post are accepted and A's text
            // replaces B's.
            m_dm->ADOConnMain->startTransaction();
            ZtDataTable(dmEdit, dtLakeCountry, a, rmRaise);
            a.setValue(QStringLiteral("Description"), QStringLiteral("Italy (A)"));
            ZtDataTable(dmPost, dtLakeCountry, a, rmRaise);
            m_dm->ADOConnMain->commit();
            QCOMPARE(m_folder->value(QStringLiteral("SELECT Description FROM LakeCountry")).toString(),
                     QStringLiteral("Italy (A)"));
        }
    }

    // The same when B deleted the row: A's save and A's delete are refused with their own text.
    void saveOrDeleteAfterAnotherUsersDelete_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("save") << int(dmEdit);
        QTest::newRow("delete") << int(dmDelete);
    }

    void saveOrDeleteAfterAnotherUsersDelete()
    {
        QFETCH(int, mode);
        addCountry(m_dm->ADOConnMain, QStringLiteral("IT"), QStringLiteral("Italia"));
        // A second country lets the final check tell the deleted row from the rest.
        addCountry(m_dm->ADOConnMain, QStringLiteral("FR"), QStringLiteral("Francia"));
        // Opened without an index. The locate for 'it' must find the stored 'IT'.
        TZtTable a(m_dm->ADOConnMain, QStringLiteral("TblA"), nullptr, QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, a, rmRaise);
        QVERIFY(a.locate(QStringLiteral("Code"), QStringLiteral("it")));
        auto other = otherUser();
        TZtTable b(other.get(), QStringLiteral("TblB"), nullptr, QStringLiteral("LakeCountry"));
        ZtDataTable(dmOpen, dtLakeCountry, b, rmRaise);
        QVERIFY(b.locate(QStringLiteral("Code"), QStringLiteral("IT")));
        ZtDataTable(dmDelete, dtLakeCountry, b, rmRaise);

        m_dm->ADOConnMain->startTransaction();
        // mode carries dmEdit or dmDelete as an int. With rmDialogFalse, the refusal is expected
        // to go through the handler and come back as false instead of an exception.
        QVERIFY(!ZtDataTable(mode, dtLakeCountry, a, rmDialogFalse));
        m_dm->ADOConnMain->rollback();
        QCOMPARE(m_dialogs, QStringList{QStringLiteral(
                                "Lake Country Record Deleted By Another User Since It Was Opened")});
        // Only FR remains: B's delete stands, and A's rolled-back attempt restored nothing.
        QCOMPARE(m_folder->values(QStringLiteral("SELECT Code FROM LakeCountry")), QVariantList{"FR"});
    }

    // A delete checks the same: a row changed since it was read is not deleted.
    void deleteAfterAnotherUsersChange()
    {
        addCountry(m_dm->ADOConnMain, QStringLiteral("IT"), QStringLiteral("Italia"));
        TZtTable a(m_dm->ADOConnMain, QStringLiteral("TblA"), nullptr, QStringLiteral("LakeCountry"),
                   QStringLiteral("Code"));
        ZtDataTable(dmOpen, dtLakeCountry, a, rmRaise);
        // B seeks with lower-case 'it', so the Code index has to match 'IT' regardless of case.
        changeCountry(QStringLiteral("it"), QStringLiteral("Italy (B)"),
                      QStringLiteral("2026-01-02T11:00:00.000"));
        // A never moved after opening; with a single row in the table it sits on IT, and its
        // delete must throw because B changed the row after A read it.
        QVERIFY_THROWS_EXCEPTION(EZtRowConflict, ZtDataTable(dmDelete, dtLakeCountry, a, rmRaise));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT Description FROM LakeCountry")),
                 QVariantList{"Italy (B)"});
    }

    // Without the change stamps in the data set, the columns written are compared: another
    // user's change to a column this save does not write is kept, and no conflict arises.
    void withoutStampsTheWrittenColumnsDecide()
    {
        addCountry(m_dm->ADOConnMain, QStringLiteral("IT"), QStringLiteral("Italia"));
        // seek({1}) on PrimaryKey relies on the country added above having key 1.
        const auto open = [this](TZtTable &t) {
            ZtDataTable(dmOpen, dtLakeCountry, t, rmRaise);
            QVERIFY(t.seek({1}));
        };
        // The trailing list names the fields A's data set holds, Code and Description, so ChangeID
        // and ChangeDate are absent from it.
        TZtTable a(m_dm->ADOConnMain, QStringLiteral("TblA"), nullptr, QStringLiteral("LakeCountry"),
                   QStringLiteral("PrimaryKey"), {QStringLiteral("Code"), QStringLiteral("Description")});
        open(a);
        // Plain SQL changes Code behind A's back and writes no stamps.
        m_folder->exec(QStringLiteral("UPDATE LakeCountry SET Code = 'IX'"));
        ZtDataTable(dmEdit, dtLakeCountry, a, rmRaise);
        a.setValue(QStringLiteral("Description"), QStringLiteral("Italy"));
        // A writes only Description, so the new Code is no conflict and is kept: the row reads IX
        // with Italy.
        ZtDataTable(dmPost, dtLakeCountry, a, rmRaise);
        QCOMPARE(m_folder->values(QStringLiteral("SELECT Code || Description FROM LakeCountry")),
                 QVariantList{"IXItaly"});

        // This time the change hits the very column A writes, and A's buffer still holds 'Italy'
        // from its own post.
        m_folder->exec(QStringLiteral("UPDATE LakeCountry SET Description = 'Italien'"));
        ZtDataTable(dmEdit, dtLakeCountry, a, rmRaise);
        a.setValue(QStringLiteral("Description"), QStringLiteral("Italie"));
        // The post must throw, and the database keeps the other writer's 'Italien'.
        QVERIFY_THROWS_EXCEPTION(EZtRowConflict, ZtDataTable(dmPost, dtLakeCountry, a, rmRaise));
        QCOMPARE(m_folder->values(QStringLiteral("SELECT Description FROM LakeCountry")),
                 QVariantList{"Italien"});
    }
};

// Builds a test main with no GUI application object; this file drives only the data layer.
QTEST_GUILESS_MAIN(TstDataKeyed)
#include "tst_data_keyed.moc"
