// The batch recalculation on a real database: what it stores, that a second run changes
// nothing, and that surveys done before a failing update keep their results.
#include "TestProgramFolder.h"

#include "core/app/ZtMessages.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/sfi/TCalcIFPBatch.h"
#include "core/sfi/TIFPTree.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <cstring>
#include <memory>

namespace {

const QStringList kParameters = {QStringLiteral("Artif"), QStringLiteral("Erbe"),  QStringLiteral("Inter"),
                                 QStringLiteral("Conca"), QStringLiteral("Cann"),  QStringLiteral("Arbo"),
                                 QStringLiteral("Strad"), QStringLiteral("Eterv"), QStringLiteral("Nigr")};
const QString kResults =
    QStringLiteral("IFP, IFP_leaf, IFP_score, IFP_Pc1, IFP_Pc2, IFP_Pc3, IFP_Pc4, IFP_Pc5");

QVariant null()
{
    return QVariant(QMetaType::fromType<double>());
}

// Nine values in tree order; NULL where not given.
QVariantList values(std::initializer_list<std::pair<int, double>> set)
{
    QVariantList v(9, null());
    for (const auto &[p, value] : set)
        v[p] = value;
    return v;
}

bool sameBits(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const double x = a.toDouble(), y = b.toDouble();
    return std::memcmp(&x, &y, sizeof x) == 0;
}

} // namespace

class TstSfiBatch : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    TFrmMainDataModule *m_dm = nullptr;
    QStringList m_dialogs;
    int m_started = -1;
    int m_steps = 0;

    // A connection of its own: it sees only what was committed.
    QSqlDatabase observer()
    {
        const QString name = QStringLiteral("observer");
        if (QSqlDatabase::contains(name))
            return QSqlDatabase::database(name);
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_folder->databaseFile());
        db.open();
        return db;
    }

    void run(const QString &sql, const QVariantList &bound = {})
    {
        QSqlQuery q(observer());
        QVERIFY2(q.prepare(sql), qPrintable(q.lastError().text()));
        for (const QVariant &v : bound)
            q.addBindValue(v);
        QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    }

    // A survey with the parameters and a stale result that the batch must replace.
    int addSurvey(const QVariantList &parameters)
    {
        QSqlQuery q(observer());
        q.prepare(QStringLiteral("INSERT INTO Survey (LakeID, ShoreID, %1, %2) VALUES (1, 1, %3)")
                      .arg(kParameters.join(QStringLiteral(", ")), kResults,
                           QStringList(17, QStringLiteral("?")).join(QStringLiteral(", "))));
        for (const QVariant &v : parameters)
            q.addBindValue(v);
        for (const QVariant &stale : QVariantList{9, 99, 9.99, 0.9, 0.9, 0.9, 0.9, 0.9})
            q.addBindValue(stale);
        if (!q.exec())
            qFatal("%s", qPrintable(q.lastError().text()));
        return q.lastInsertId().toInt();
    }

    QVariantList stored(int surveyId)
    {
        QSqlQuery q(observer());
        q.prepare(QStringLiteral("SELECT %1 FROM Survey WHERE SurveyID = ?").arg(kResults));
        q.addBindValue(surveyId);
        q.exec();
        QVariantList row;
        if (q.next())
            for (int i = 0; i < 8; ++i)
                row << q.value(i);
        return row;
    }

    QVariantList parametersOf(int surveyId)
    {
        QSqlQuery q(observer());
        q.prepare(QStringLiteral("SELECT %1 FROM Survey WHERE SurveyID = ?")
                      .arg(kParameters.join(QStringLiteral(", "))));
        q.addBindValue(surveyId);
        q.exec();
        q.next();
        QVariantList row;
        for (int i = 0; i < 9; ++i)
            row << q.value(i);
        return row;
    }

    static bool isResultOf(const QVariantList &row, const TIFPResult &r)
    {
        const QVariantList expected{r.ClassNo, r.Leaf, r.Score, r.Pc1, r.Pc2, r.Pc3, r.Pc4, r.Pc5};
        if (row.size() != 8)
            return false;
        for (int i = 0; i < 8; ++i)
            if (!sameBits(row[i], expected[i]))
                return false;
        return true;
    }

    static bool isStale(const QVariantList &row) { return row.size() == 8 && row[1].toInt() == 99; }

    TCalcIFPBatch batch(int chunkSize = TCalcIFPBatch::DefaultChunkSize)
    {
        TCalcIFPBatch b(*m_dm);
        b.setChunkSize(chunkSize);
        b.setProgress([this](int total) { m_started = total; }, [this] { ++m_steps; });
        return b;
    }

    // Retry is answered once at most, so that a failure that stays ends the run.
    void answerDialogs(bool retry, const std::function<void()> &meanwhile = {})
    {
        ZtSetDbErrorHandler([this, retry, meanwhile](const QString &expected, const QString &) {
            m_dialogs << expected;
            if (meanwhile)
                meanwhile();
            return retry && m_dialogs.size() == 1;
        });
    }

    // Updates of the listed surveys fail, rolling back the statement or the whole transaction.
    void refuseUpdates(const QString &raise, const QList<int> &surveyIds)
    {
        run(QStringLiteral("CREATE TABLE FailingSurvey (SurveyID INTEGER)"));
        for (int id : surveyIds)
            run(QStringLiteral("INSERT INTO FailingSurvey (SurveyID) VALUES (?)"), {id});
        run(QStringLiteral("CREATE TRIGGER RefuseResult BEFORE UPDATE OF IFP ON Survey "
                           "WHEN NEW.SurveyID IN (SELECT SurveyID FROM FailingSurvey) "
                           "BEGIN SELECT RAISE(%1, 'result refused'); END")
                .arg(raise));
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<TestProgramFolder>();
        m_dm = m_folder->openSession();
        m_dialogs.clear();
        m_started = -1;
        m_steps = 0;
    }

    void cleanup()
    {
        QSqlDatabase::database(QStringLiteral("observer")).close();
        QSqlDatabase::removeDatabase(QStringLiteral("observer"));
        m_folder.reset();
    }

    // What one survey gets, whatever result it had before; missing parameters read as 0.
    void storesResult_data()
    {
        QTest::addColumn<QVariantList>("parameters");
        QTest::addColumn<QVariantList>("expected");
        QTest::newRow("all parameters NULL")
            << values({}) << QVariantList{1, 14, 1.15, 0.85, 0.15, 0.0, 0.0, 0.0};
        QTest::newRow("Nigr exactly 0.05 on node 20")
            << values({{0, 0.40}, {1, 0}, {2, 0.30}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0.20}, {8, 0.05}})
            << QVariantList{5, 22, 4.73, 0.0, 0.0, 0.03, 0.21, 0.76};
        QTest::newRow("a NULL on the path")
            << values({{0, 0.5}}) << QVariantList{2, 5, 2.14, 0.21, 0.58, 0.11, 0.11, 0.0};
        QTest::newRow("all one") << QVariantList(9, 1.0)
                                 << QVariantList{3, 12, 3.21, 0.0, 0.12, 0.65, 0.18, 0.06};
    }

    void storesResult()
    {
        QFETCH(QVariantList, parameters);
        QFETCH(QVariantList, expected);
        const int id = addSurvey(parameters);
        QCOMPARE(batch().Run(), 1);
        const QVariantList row = stored(id);
        QCOMPARE(row.size(), 8);
        for (int i = 0; i < 8; ++i)
            QVERIFY2(sameBits(row[i], expected[i]),
                     qPrintable(QStringLiteral("column %1: %2").arg(i).arg(row[i].toString())));
        QSqlQuery types(observer());
        types.prepare(QStringLiteral("SELECT typeof(IFP), typeof(IFP_leaf), typeof(IFP_score) FROM Survey "
                                     "WHERE SurveyID = ?"));
        types.addBindValue(id);
        types.exec();
        QVERIFY(types.next());
        QCOMPARE(types.value(0).toString(), QStringLiteral("integer"));
        QCOMPARE(types.value(1).toString(), QStringLiteral("integer"));
        QCOMPARE(types.value(2).toString(), QStringLiteral("real"));
        QVERIFY(!m_dm->ADOConnMain->inTransaction());
    }

    // Many surveys over several chunks: every one stored, progress reported per survey, and a
    // second run leaves every stored bit as it was.
    void everySurveyAndSecondRun_data()
    {
        QTest::addColumn<int>("chunkSize");
        QTest::newRow("one chunk") << TCalcIFPBatch::DefaultChunkSize;
        QTest::newRow("chunks of 7") << 7;
        QTest::newRow("chunks of 1") << 1;
    }

    void everySurveyAndSecondRun()
    {
        QFETCH(int, chunkSize);
        QRandomGenerator random(77);
        QList<int> ids;
        for (int n = 0; n < 250; ++n) {
            QVariantList p;
            for (int i = 0; i < 9; ++i)
                p << (random.bounded(12) == 0 ? null() : QVariant(random.bounded(21) / 20.0));
            ids << addSurvey(p);
        }
        QCOMPARE(batch(chunkSize).Run(), 250);
        QCOMPARE(m_started, 250);
        QCOMPARE(m_steps, 250);
        QList<QVariantList> first;
        for (int id : ids) {
            const QVariantList p = parametersOf(id);
            const TIFPResult expected = TIFPTree::Calculate(
                p[0].toDouble(), p[1].toDouble(), p[2].toDouble(), p[3].toDouble(), p[4].toDouble(),
                p[5].toDouble(), p[6].toDouble(), p[7].toDouble(), p[8].toDouble());
            first << stored(id);
            QVERIFY2(isResultOf(first.last(), expected), qPrintable(QString::number(id)));
        }
        QCOMPARE(batch(chunkSize).Run(), 250);
        for (int i = 0; i < ids.size(); ++i) {
            const QVariantList again = stored(ids[i]);
            for (int c = 0; c < 8; ++c)
                QVERIFY(sameBits(again[c], first[i][c]));
        }
        QVERIFY(m_dialogs.isEmpty());
    }

    void emptyDatabase()
    {
        QCOMPARE(batch().Run(), 0);
        QCOMPARE(m_started, 0);
        QCOMPARE(m_steps, 0);
    }

    // A refused update ends the run after the error dialog: every survey before it keeps its
    // new result (committed, as another connection sees), the rest keep what they had.
    void keepsEarlierResults_data()
    {
        QTest::addColumn<QString>("raise");
        QTest::addColumn<int>("chunkSize");
        QTest::addColumn<int>("failing");
        QTest::newRow("statement refused inside a chunk") << "ABORT" << 100 << 6;
        QTest::newRow("statement refused first in a chunk") << "ABORT" << 3 << 6;
        QTest::newRow("first survey refused") << "ABORT" << 100 << 0;
        QTest::newRow("engine rolls the chunk back") << "ROLLBACK" << 100 << 6;
        QTest::newRow("engine rolls back after a commit") << "ROLLBACK" << 4 << 6;
        QTest::newRow("surveys updated one by one") << "ROLLBACK" << 1 << 6;
    }

    void keepsEarlierResults()
    {
        QFETCH(QString, raise);
        QFETCH(int, chunkSize);
        QFETCH(int, failing);
        QList<int> ids;
        for (int n = 0; n < 10; ++n)
            ids << addSurvey(values({{0, 0.05 * n}, {2, 0.5}}));
        refuseUpdates(raise, {ids[failing]});
        // Reported only once the surveys before it are committed.
        int committedWhenReported = -1;
        answerDialogs(false, [&] {
            committedWhenReported = 0;
            for (int n = 0; n < 10; ++n)
                committedWhenReported += isStale(stored(ids[n])) ? 0 : 1;
        });
        try {
            batch(chunkSize).Run();
            QFAIL("the run went on");
        } catch (const EZtDataError &e) {
            QCOMPARE(e.message(), QStringLiteral("Unable To Update Survey IFP"));
        }
        QCOMPARE(m_dialogs, QStringList{QStringLiteral("Unable To Update Survey IFP")});
        QCOMPARE(committedWhenReported, failing);
        QVERIFY(!m_dm->ADOConnMain->inTransaction());
        for (int n = 0; n < 10; ++n) {
            const QVariantList row = stored(ids[n]);
            const TIFPResult expected = TIFPTree::Calculate(0.05 * n, 0, 0.5, 0, 0, 0, 0, 0, 0);
            if (n < failing)
                QVERIFY2(isResultOf(row, expected),
                         qPrintable(QStringLiteral("survey %1 lost its result").arg(n)));
            else
                QVERIFY2(isStale(row), qPrintable(QStringLiteral("survey %1 was written").arg(n)));
        }
        QCOMPARE(m_steps, failing);
    }

    // Retry after the cause is gone finishes the run. The fix comes from another connection
    // while the dialog is open, so the run must not hold on to an old state of the database.
    void retryFinishesRun()
    {
        QList<int> ids;
        for (int n = 0; n < 10; ++n)
            ids << addSurvey(values({{1, 0.05 * n}}));
        refuseUpdates(QStringLiteral("ABORT"), {ids[4]});
        answerDialogs(true, [this] {
            QSqlQuery q(observer());
            QVERIFY(q.exec(QStringLiteral("DELETE FROM FailingSurvey")));
        });
        try {
            QCOMPARE(batch(3).Run(), 10);
        } catch (const EZtDataError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QCOMPARE(m_dialogs.size(), 1);
        for (int n = 0; n < 10; ++n)
            QVERIFY(isResultOf(stored(ids[n]), TIFPTree::Calculate(0, 0.05 * n, 0, 0, 0, 0, 0, 0, 0)));
    }

    // Another user writing between chunks (even changing the schema) does not stop the run.
    void otherWritersBetweenChunks()
    {
        answerDialogs(false);
        QList<int> ids;
        for (int n = 0; n < 12; ++n)
            ids << addSurvey(values({{5, 0.05 * n}, {1, 0.5}}));
        TCalcIFPBatch b(*m_dm);
        b.setChunkSize(4);
        int step = 0;
        b.setProgress({}, [this, &step] {
            // After every fourth survey the chunk is committed and nothing is held.
            if (++step % 4 == 0) {
                run(QStringLiteral("UPDATE System SET LastUserID = LastUserID"));
                run(QStringLiteral("CREATE TABLE Other%1 (x)").arg(step));
            }
        });
        try {
            QCOMPARE(b.Run(), 12);
        } catch (const EZtDataError &e) {
            QFAIL(qPrintable(e.message()));
        }
        QVERIFY(m_dialogs.isEmpty());
        for (int n = 0; n < 12; ++n)
            QVERIFY(isResultOf(stored(ids[n]), TIFPTree::Calculate(0, 0.5, 0, 0, 0, 0.05 * n, 0, 0, 0)));
    }

    // Chunks end by time as well: work that lasts longer than the commit interval is committed
    // while the run goes on, so another user sees it (and may write) meanwhile.
    void commitsByTime()
    {
        QList<int> ids;
        for (int n = 0; n < 5; ++n)
            ids << addSurvey(values({{2, 0.1 * n}}));
        TCalcIFPBatch b(*m_dm);
        b.setCommitInterval(std::chrono::milliseconds(20));
        // addSurvey seeds every survey with the stale leaf 99, so the other connection counts the
        // results committed so far; with one transaction for the run it would see 0 throughout.
        QList<int> visible;
        b.setProgress({}, [this, &visible] {
            QSqlQuery q(observer());
            q.exec(QStringLiteral("SELECT COUNT(*) FROM Survey WHERE IFP_leaf <> 99"));
            visible << (q.next() ? q.value(0).toInt() : -1);
            q.finish();
            QTest::qSleep(25);
        });
        QCOMPARE(b.Run(), 5);
        QCOMPARE(visible.size(), 5);
        // After each survey that followed a pause longer than the interval, the surveys up to it
        // were committed.
        for (int k = 1; k < 5; ++k)
            QVERIFY2(visible[k] >= k, qPrintable(QString::number(visible[k])));
        QCOMPARE(TCalcIFPBatch::DefaultCommitInterval, std::chrono::milliseconds(250));
    }

    // Inside a transaction of the caller nothing is committed by the run.
    void callerTransaction()
    {
        const int id = addSurvey(values({}));
        m_dm->ADOConnMain->startTransaction();
        QCOMPARE(batch(1).Run(), 1);
        QVERIFY(m_dm->ADOConnMain->inTransaction());
        m_dm->ADOConnMain->rollback();
        QVERIFY(isStale(stored(id)));
    }
};

QTEST_GUILESS_MAIN(TstSfiBatch)
#include "tst_sfi_batch.moc"
