#include "core/sfi/TCalcIFPBatch.h"

#include "core/app/ZtMessages.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/TZtFastStatement.h"
#include "core/data/ZtConnection.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/sfi/TIFPTree.h"

#include <limits>
#include <memory>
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
void reportOrRaise(const QString &errorText, const QString &message)
{
    if (!ZtDbErrorDlg(errorText, message))
        throw EZtDataError(errorText);
}

// The per-row work of the driver layer (a variant per value, binding by name) costs more than the
// update itself, so the loop runs engine statements, on the same connection and inside its
// transactions.
std::unique_ptr<TZtFastStatement> prepared(const TZtConnection &connection, const QString &sql,
                                           const QString &errorText)
{
    for (;;) {
        try {
            return std::make_unique<TZtFastStatement>(connection, sql);
        } catch (const EZtError &e) {
            reportOrRaise(errorText, e.message());
        }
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
    explicit UpdateSlots(const TZtFastStatement &s)
        : classNo(s.parameterIndex(":AIFP")), leaf(s.parameterIndex(":AIFP_Leaf")),
          score(s.parameterIndex(":AIFP_score")), probability{s.parameterIndex(":AIFP_Pc1"),
                                                              s.parameterIndex(":AIFP_Pc2"),
                                                              s.parameterIndex(":AIFP_Pc3"),
                                                              s.parameterIndex(":AIFP_Pc4"),
                                                              s.parameterIndex(":AIFP_Pc5")},
          survey(s.parameterIndex(":ASurveyID"))
    {}

    // Types as the data module's update passes them: class and survey as integers, the rest as
    // floating-point values.
    bool execute(TZtFastStatement &s, int surveyId, const TIFPResult &r) const
    {
        s.bindInt(classNo, r.ClassNo);
        s.bindDouble(leaf, double(r.Leaf));
        s.bindDouble(score, r.Score);
        for (int i = 0; i < 5; ++i)
            s.bindDouble(probability[i], r.probability(i));
        s.bindInt(survey, surveyId);
        const bool done = s.step() == TZtFastStatement::stDone;
        s.reset();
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
    const auto read = prepared(connection, QString::fromLatin1(kReadSql), openText());
    const auto update = prepared(connection, m_dm.QryUpdSurveyIFP->sql(), prepareText());
    const UpdateSlots places(*update);

    // The read goes on after the last survey done. It is restarted there after every commit
    // and before any report, so that it never holds on to an old state of the database while
    // the user decides or another user writes.
    qint64 last = std::numeric_limits<qint64>::min();
    const auto pauseReading = [&] { read->reset(); };
    const auto resumeReading = [&] { read->bindInt(1, last); };

    // Inside a caller's transaction the caller decides what is kept.
    Chunk chunk(m_dm, !connection.inTransaction());
    int stored = 0;
    try {
        resumeReading();
        chunk.begin();
        for (;;) {
            const TZtFastStatement::TStep step = read->step();
            if (step == TZtFastStatement::stDone)
                break;
            if (step != TZtFastStatement::stRow) {
                const QString message = read->errorMessage();
                pauseReading();
                chunk.commit();
                reportOrRaise(openText(), message);
                chunk.begin();
                resumeReading();
                continue;
            }
            const TZtFastStatement &row = *read;
            const qint64 surveyId = row.columnInt(0);
            // A NULL reads as 0.
            const TIFPResult r =
                TIFPTree::Calculate(row.columnDouble(1), row.columnDouble(2), row.columnDouble(3),
                                    row.columnDouble(4), row.columnDouble(5), row.columnDouble(6),
                                    row.columnDouble(7), row.columnDouble(8), row.columnDouble(9));
            if (places.execute(*update, int(surveyId), r)) {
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
