/*
 * Keeps one result per survey id: getOrAdd creates an empty one on first request, find returns
 * null when absent, and pictureBytes totals the stored JPEG sizes.
 */
#include "core/browser/TSurveyResults.h"

TSurveyResult &TSurveyResults::getOrAdd(int surveyId)
{
    auto &slot = m_results[surveyId];
    if (!slot)
        slot = std::make_unique<TSurveyResult>();
    return *slot;
}

const TSurveyResult *TSurveyResults::find(int surveyId) const
{
    const auto it = m_results.find(surveyId);
    return it == m_results.end() ? nullptr : it->second.get();
}

qint64 TSurveyResults::pictureBytes() const
{
    qint64 bytes = 0;
    for (const auto &[id, result] : m_results)
        bytes += result->Jpeg.size();
    return bytes;
}
