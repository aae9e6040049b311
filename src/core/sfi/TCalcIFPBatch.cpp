#include "core/sfi/TCalcIFPBatch.h"

#include "core/app/ZtMessages.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/sfi/TIFPTree.h"

#include <QSqlDriver>
#include <limits>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

const QString kCountSql = QStringLiteral("SELECT COUNT(*) FROM Survey");
// Forward only, in survey order; the result columns play no part in the calculation.
const char kReadSql[] = "SELECT SurveyID, Artif, Erbe, Inter, Conca, Cann, Arbo, Strad, Eterv, Nigr "
                        "FROM Survey WHERE SurveyID > ? ORDER BY SurveyID";

QString openText()
{
    return QStringLiteral("Unable To Open ") + ZtDataTableName(dtSurveyMaster) + QStringLiteral(" Query");
}

QString prepareText()
{
    return QStringLiteral("Unable To Prepare ") + ZtDataTableName(dtSurveyMaster) + QStringLiteral(" Query");
}

// A failure the user may retry, reported as the data-access routines do.
void reportOrRaise(const QString &errorText, sqlite3 *db)
{
    if (!ZtDbErrorDlg(errorText, QString::fromUtf8(sqlite3_errmsg(db))))
        throw EZtDataError(errorText);
}

// The engine's own handle of the connection. The per-row work of the driver layer (a variant
// per value, binding by name) costs more than the update itself, so the loop talks to the
// engine directly, on the same connection and inside its transactions.
sqlite3 *engineOf(const TZtConnection &connection)
{
    const QVariant handle = connection.database().driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw EZtError(QStringLiteral("Not an SQLite connection"));
    sqlite3 *db = *static_cast<sqlite3 *const *>(handle.data());
    if (!db)
        throw EZtError(QStringLiteral("Database not connected"));
    return db;
}

struct Finalize
{
    void operator()(sqlite3_stmt *statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, Finalize>;

Statement prepared(sqlite3 *db, const QByteArray &sql, const QString &errorText)
{
    for (;;) {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &statement, nullptr) == SQLITE_OK)
            return Statement(statement);
        sqlite3_finalize(statement);
        reportOrRaise(errorText, db);
    }
}

struct Done
{
    int surveyId;
    TIFPResult result;
};

// The surveys written since the last commit.
class Chunk
{
public:
    Chunk(TFrmMainDataModule &dm, bool ownTransactions) : m_dm(dm), m_own(ownTransactions) {}

    void begin()
    {
        if (m_own && !m_dm.ADOConnMain->inTransaction())
            m_dm.ADOConnMain->startTransaction();
    }

    void add(int surveyId, const TIFPResult &result) { m_done.push_back({surveyId, result}); }
    std::size_t size() const { return m_done.size(); }

    // Makes the finished surveys permanent.
    void commit()
    {
        TZtConnection &c = *m_dm.ADOConnMain;
        if (!m_own || !c.inTransaction()) {
            m_done.clear();
            return;
        }
        try {
            c.commit();
            m_done.clear();
            return;
        } catch (const EZtError &) {
            // Some failures make the engine roll the whole transaction back.
        }
        try {
            c.rollback();
        } catch (const EZtError &) {
            // Nothing is left to undo.
        }
        // Written again one by one, each update reported on its own as usual.
        const std::vector<Done> again = std::move(m_done);
        m_done.clear();
        for (const Done &d : again)
            m_dm.UpdateSurveyResult(d.surveyId, d.result.ClassNo, d.result.Leaf, d.result.Score,
                                    d.result.probabilities());
    }

    // While another error is on its way out.
    void commitQuietly() noexcept
    {
        try {
            commit();
        } catch (...) {
            // The error that ended the run is the one to report.
        }
    }

private:
    TFrmMainDataModule &m_dm;
    bool m_own;
    std::vector<Done> m_done;
};

int countSurveys(TFrmMainDataModule &dm)
{
    TZtQuery count(dm.ADOConnMain, QStringLiteral("QrySurveyCount"), nullptr, kCountSql);
    ZtDataTable(dmOpen, dtSurveyMaster, count, rmDialogRaise);
    const int total = count.value(count.fieldNames().value(0)).toInt();
    ZtDataClose(count);
    return total;
}

// Parameter positions of the result update, found by name once.
struct UpdateSlots
{
    explicit UpdateSlots(sqlite3_stmt *s)
        : classNo(sqlite3_bind_parameter_index(s, ":AIFP")),
          leaf(sqlite3_bind_parameter_index(s, ":AIFP_Leaf")),
          score(sqlite3_bind_parameter_index(s, ":AIFP_score")),
          probability{
              sqlite3_bind_parameter_index(s, ":AIFP_Pc1"), sqlite3_bind_parameter_index(s, ":AIFP_Pc2"),
              sqlite3_bind_parameter_index(s, ":AIFP_Pc3"), sqlite3_bind_parameter_index(s, ":AIFP_Pc4"),
              sqlite3_bind_parameter_index(s, ":AIFP_Pc5")},
          survey(sqlite3_bind_parameter_index(s, ":ASurveyID"))
    {}

    // Types as the data module's update passes them: class and survey as integers, the rest as
    // floating-point values.
    bool execute(sqlite3_stmt *s, int surveyId, const TIFPResult &r) const
    {
        sqlite3_bind_int(s, classNo, r.ClassNo);
        sqlite3_bind_double(s, leaf, double(r.Leaf));
        sqlite3_bind_double(s, score, r.Score);
        for (int i = 0; i < 5; ++i)
            sqlite3_bind_double(s, probability[i], r.probability(i));
        sqlite3_bind_int(s, survey, surveyId);
        const bool done = sqlite3_step(s) == SQLITE_DONE;
        sqlite3_reset(s);
        return done;
    }

    int classNo;
    int leaf;
    int score;
    int probability[5];
    int survey;
};

} // namespace

TCalcIFPBatch::TCalcIFPBatch(TFrmMainDataModule &dataModule) : m_dm(dataModule) {}

void TCalcIFPBatch::setProgress(std::function<void(int)> started, std::function<void()> stepped)
{
    m_started = std::move(started);
    m_stepped = std::move(stepped);
}

int TCalcIFPBatch::Run()
{
    TZtConnection &connection = *m_dm.ADOConnMain;
    const int total = countSurveys(m_dm);
    if (m_started)
        m_started(total);
    sqlite3 *db = engineOf(connection);
    const Statement read = prepared(db, QByteArray(kReadSql), openText());
    const Statement update = prepared(db, m_dm.QryUpdSurveyIFP->sql().toUtf8(), prepareText());
    const UpdateSlots places(update.get());

    // The read goes on after the last survey done. It is restarted there after every commit
    // and before any report, so that it never holds on to an old state of the database while
    // the user decides or another user writes.
    sqlite3_int64 last = std::numeric_limits<sqlite3_int64>::min();
    const auto pauseReading = [&] { sqlite3_reset(read.get()); };
    const auto resumeReading = [&] { sqlite3_bind_int64(read.get(), 1, last); };

    // Inside a caller's transaction the caller decides what is kept.
    Chunk chunk(m_dm, !connection.inTransaction());
    int stored = 0;
    try {
        resumeReading();
        chunk.begin();
        for (;;) {
            const int step = sqlite3_step(read.get());
            if (step == SQLITE_DONE)
                break;
            if (step != SQLITE_ROW) {
                pauseReading();
                chunk.commit();
                reportOrRaise(openText(), db);
                chunk.begin();
                resumeReading();
                continue;
            }
            sqlite3_stmt *row = read.get();
            const sqlite3_int64 surveyId = sqlite3_column_int64(row, 0);
            // A NULL reads as 0.
            const TIFPResult r = TIFPTree::Calculate(
                sqlite3_column_double(row, 1), sqlite3_column_double(row, 2), sqlite3_column_double(row, 3),
                sqlite3_column_double(row, 4), sqlite3_column_double(row, 5), sqlite3_column_double(row, 6),
                sqlite3_column_double(row, 7), sqlite3_column_double(row, 8), sqlite3_column_double(row, 9));
            if (places.execute(update.get(), int(surveyId), r)) {
                chunk.add(int(surveyId), r);
                last = surveyId;
                if (chunk.size() >= std::size_t(m_chunkSize)) {
                    pauseReading();
                    chunk.commit();
                    chunk.begin();
                    resumeReading();
                }
            } else {
                // Earlier surveys are made permanent before anything is reported; then the
                // survey goes through the usual update, whose error dialog offers Retry.
                pauseReading();
                chunk.commit();
                m_dm.UpdateSurveyResult(int(surveyId), r.ClassNo, r.Leaf, r.Score, r.probabilities());
                last = surveyId;
                chunk.begin();
                resumeReading();
            }
            ++stored;
            if (m_stepped)
                m_stepped();
        }
        pauseReading();
        chunk.commit();
    } catch (...) {
        pauseReading();
        chunk.commitQuietly();
        throw;
    }
    return stored;
}
