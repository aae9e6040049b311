#pragma once

#include <chrono>
#include <functional>

class TFrmMainDataModule;

// Recalculates the SFI of every survey from its stored parameters (a NULL reads as 0) and
// stores the results, survey by survey in SurveyID order, as UpdateSurveyResult does. For speed
// the updates are committed in chunks with one prepared statement; a chunk ends after a short
// time of work, so that the write lock is never held long against other users. No transaction
// spans the run, and whatever ends it, every survey before the end keeps its new values: on a failing
// update the finished part of the chunk is committed first, then UpdateSurveyResult repeats
// that survey's update and reports its failure (with Retry). The reading pauses at every commit
// and report, so other users may write meanwhile.
class TCalcIFPBatch
{
public:
    // Each commit waits for the disk twice (journal and checkpoint): a quarter second of work per
    // chunk keeps that small against the work, and other users wait at most that long.
    static constexpr std::chrono::milliseconds DefaultCommitInterval{250};
    // A chunk also ends after this many surveys.
    static constexpr int DefaultChunkSize = 100000;

    explicit TCalcIFPBatch(TFrmMainDataModule &dataModule);

    void setChunkSize(int surveys) { m_chunkSize = surveys < 1 ? 1 : surveys; }
    void setCommitInterval(std::chrono::milliseconds interval) { m_commitInterval = interval; }
    // `started` receives the number of surveys before the first one; `stepped` follows each one.
    void setProgress(std::function<void(int total)> started, std::function<void()> stepped);

    // Returns the number of surveys stored. A failure the user does not retry raises
    // EZtDataError after the surveys before it were committed.
    int Run();

private:
    TFrmMainDataModule &m_dm;
    int m_chunkSize = DefaultChunkSize;
    std::chrono::milliseconds m_commitInterval = DefaultCommitInterval;
    std::function<void(int)> m_started;
    std::function<void()> m_stepped;
};
