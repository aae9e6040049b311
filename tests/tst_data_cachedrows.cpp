// Cached child rows: temporary keys, pending changes written inside the owner's transaction, a
// rolled-back write that can be repeated, and the model the grids show.
#include "TestProgramFolder.h"

#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/TZtCachedRows.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"

#include <QSignalSpy>
#include <QTest>

// Each test gets a fresh program folder from init. Lake 7 owns documents 1 and 2, and document 3
// belongs to lake 8, so the tests can check that another owner's row is left alone.
class TstDataCachedRows : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestProgramFolder> m_folder;
    // The main connection of the session opened in init. It belongs to the session, which the
    // folder holds, so it is not freed here.
    TZtConnection *m_conn = nullptr;

    // Builds a cache of Document rows keyed on DocumentID, with LakeID as the owner column, and
    // shows FilePath and DefaultPhoto. The tests expect the DefaultPhoto entry, whose third member
    // is true, to answer through CheckStateRole. Only the owner's rows are loaded, and this
    // happens at once.
    std::unique_ptr<TZtCachedRows> documents(int lakeId)
    {
        auto rows = std::make_unique<TZtCachedRows>(QStringLiteral("Document"), QStringLiteral("DocumentID"),
                                                    QStringLiteral("LakeID"), dtLakeDocument);
        rows->setColumns({{QStringLiteral("FilePath"), QStringLiteral("File Path")},
                          {QStringLiteral("DefaultPhoto"), QStringLiteral("Default Photo"), true}});
        rows->load(*m_conn, lakeId);
        return rows;
    }
    // Reads the folder's values for sql, so a whole result can be compared as one list.
    QVariantList column(const QString &sql) const { return m_folder->values(sql); }

private slots:
    void init()
    {
        // A new folder for each test means every test starts from the same three documents.
        // cleanup drops the folder again.
        m_folder = std::make_unique<TestProgramFolder>();
        m_conn = m_folder->openSession()->ADOConnMain;
        // No Lake 8 row is inserted. Document 3 only carries LakeID 8 so that loading and writing
        // for lake 7 can be checked against it.
        m_folder->exec(QStringLiteral("INSERT INTO Lake (LakeID, LakeName) VALUES (7, 'Garda')"));
        m_folder->exec(QStringLiteral("INSERT INTO Document (DocumentID, LakeID, FilePath, DefaultPhoto) "
                                      "VALUES (1, 7, 'Docs/a.png', 1), (2, 7, 'Docs/b.pdf', 0), "
                                      "(3, 8, 'Docs/other.png', 0)"));
    }
    void cleanup() { m_folder.reset(); }

    void loadsTheOwnersRows()
    {
        auto rows = documents(7);
        // Only lake 7's two documents are loaded; document 3 is skipped.
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->value(0, QStringLiteral("FilePath")).toString(), QStringLiteral("Docs/a.png"));
        // The size comes from the FilePath column of the database, which is 255 here.
        QCOMPARE(rows->fieldSize(QStringLiteral("FilePath")), 255);
        // Column 1 is DefaultPhoto: the stored 1 comes back as Checked and the 0 as Unchecked.
        QCOMPARE(rows->data(rows->index(0, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(rows->data(rows->index(1, 1), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // The header shows the caption given in setColumns, not the field name.
        QCOMPARE(rows->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(),
                 QStringLiteral("File Path"));
        QVERIFY(!rows->hasChanges());
    }

    // A new owner (temporary key) with two new rows, a changed and a deleted one: all written
    // with the owner's real key inside one transaction, and no non-positive key left.
    void writesPendingChangesWithTheOwnersKey()
    {
        auto rows = documents(7);
        QSignalSpy changed(rows.get(), &TZtCachedRows::rowsChanged);
        // Both rows are appended for owner -5, a temporary key that is not in the database. Each
        // appended row also gets its own negative row key.
        const int a = rows->appendRow(-5, {{QStringLiteral("FilePath"), QStringLiteral("Docs/new1.png")}});
        const int b = rows->appendRow(-5, {{QStringLiteral("FilePath"), QStringLiteral("Docs/new2.png")},
                                           {QStringLiteral("DefaultPhoto"), true}});
        QVERIFY(rows->keyAt(a) < 0);
        // Temporary row keys count down, so the second appended row gets a smaller key than the
        // first.
        QVERIFY(rows->keyAt(b) < rows->keyAt(a));
        // The owner column keeps the temporary owner key until applyUpdates is given the real one.
        QCOMPARE(rows->value(a, QStringLiteral("LakeID")).toInt(), -5);
        rows->setValues(rows->rowOfKey(1),
                        {{QStringLiteral("FilePath"), QStringLiteral("Docs/changed.png")}});
        rows->removeRowAt(rows->rowOfKey(2));
        // One rowsChanged is emitted per edit: two appends, one setValues and one removal make 4.
        QCOMPARE(changed.count(), 4);
        QVERIFY(rows->hasChanges());

        // The cache writes inside the caller's transaction and does not commit by itself.
        // acceptUpdates comes only after commit, so pending changes are cleared only once the
        // write has succeeded.
        m_conn->startTransaction();
        // The 7 replaces the temporary owner -5 in the new rows. "fail" is only the message an
        // error would carry.
        rows->applyUpdates(*m_conn, 7, QStringLiteral("fail"));
        m_conn->commit();
        rows->acceptUpdates();

        QVERIFY(!rows->hasChanges());
        // Document 2 was deleted, document 1 changed and two new rows stored; sorting by path
        // makes the list order fixed.
        QCOMPARE(column(QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = 7 ORDER BY FilePath")),
                 (QVariantList{"Docs/changed.png", "Docs/new1.png", "Docs/new2.png"}));
        // No row was written with a temporary row key or a temporary owner.
        QCOMPARE(
            m_folder
                ->value(QStringLiteral("SELECT COUNT(*) FROM Document WHERE DocumentID <= 0 OR LakeID <= 0"))
                .toInt(),
            0);
        // DefaultPhoto given as the bool true is stored as 1.
        QCOMPARE(
            m_folder
                ->value(QStringLiteral("SELECT DefaultPhoto FROM Document WHERE FilePath = 'Docs/new2.png'"))
                .toInt(),
            1);
        // The cache now holds the database's keys and the owner id.
        for (int r = 0; r < rows->count(); ++r) {
            QVERIFY(rows->keyAt(r) > 0);
            QCOMPARE(rows->value(r, QStringLiteral("LakeID")).toInt(), 7);
        }
        // Lake 8's document survives, so the write touched only rows of the cache.
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document WHERE LakeID = 8")).toInt(),
                 1);
    }

    // A failed write is rolled back by the owner; the cache keeps its changes and the save can be
    // repeated.
    void failedWriteKeepsPendingChanges()
    {
        auto rows = documents(7);
        // Appended with the real owner key 7, so no temporary owner has to be replaced.
        rows->appendRow(7, {{QStringLiteral("FilePath"), QStringLiteral("Docs/new.png")}});
        rows->removeRowAt(rows->rowOfKey(1));
        // The database refuses any insert into Document for now.
        m_folder->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Document "
                                      "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        m_conn->startTransaction();
        bool raised = false;
        try {
            // The trigger makes the insert fail, and applyUpdates raises EZtDataError carrying the
            // message passed here.
            rows->applyUpdates(*m_conn, 7, QStringLiteral("Unable to Apply All Lake Document Updates!"));
        } catch (const EZtDataError &e) {
            raised = true;
            QCOMPARE(e.message(), QStringLiteral("Unable to Apply All Lake Document Updates!"));
        }
        // After rollback lake 7 still has its two original rows, whatever part of the write ran
        // before the failure.
        m_conn->rollback();
        QVERIFY(raised);
        // Changes stay pending because acceptUpdates was not called after the failed write.
        QVERIFY(rows->hasChanges());
        QCOMPARE(m_folder->value(QStringLiteral("SELECT COUNT(*) FROM Document WHERE LakeID = 7")).toInt(),
                 2);

        m_folder->exec(QStringLiteral("DROP TRIGGER refuse"));
        m_conn->startTransaction();
        // The same pending set is written again once the trigger is gone.
        rows->applyUpdates(*m_conn, 7, QStringLiteral("fail"));
        m_conn->commit();
        rows->acceptUpdates();
        // Document 1 is removed and the new row added; document 2 is untouched.
        QCOMPARE(column(QStringLiteral("SELECT FilePath FROM Document WHERE LakeID = 7 ORDER BY FilePath")),
                 (QVariantList{"Docs/b.pdf", "Docs/new.png"}));
    }

    void cancelDropsPendingChanges()
    {
        auto rows = documents(7);
        // A row appended with no values still counts as a pending change.
        rows->appendRow(7, {});
        rows->setValues(0, {{QStringLiteral("FilePath"), QStringLiteral("x")}});
        rows->removeRowAt(1);
        // Drops the appended row, the edit and the removal together, giving back the loaded state.
        rows->cancelChanges();
        QVERIFY(!rows->hasChanges());
        QCOMPARE(rows->count(), 2);
        QCOMPARE(rows->value(0, QStringLiteral("FilePath")).toString(), QStringLiteral("Docs/a.png"));
        // Document 2 is back at its loaded position.
        QCOMPARE(rows->rowOfKey(2), 1);
    }
};

// Runs the tests without creating a GUI application object.
QTEST_GUILESS_MAIN(TstDataCachedRows)
#include "tst_data_cachedrows.moc"
