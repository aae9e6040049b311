#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <map>
#include <memory>

// One survey's computed SFI result for the survey-result report. The drawn tree is kept as the
// bytes of a JPEG file: a bitmap of the tree per survey would take megabytes each.
struct TSurveyResult
{
    std::array<float, 5> Probabilities{}; // classes 1 to 5
    int Leaf = 0;
    int Class = 0;
    float Points = 0.0f;
    QByteArray Jpeg; // the drawn tree; empty when none was drawn
};

// The results of the last survey-result report, by SurveyID.
class TSurveyResults
{
public:
    // The result of a survey, created empty when absent.
    TSurveyResult &getOrAdd(int surveyId);
    // The result of a survey, or null when the last report did not compute it.
    const TSurveyResult *find(int surveyId) const;
    void clear() { m_results.clear(); }
    int count() const { return int(m_results.size()); }
    // Bytes held by the pictures (for measuring).
    qint64 pictureBytes() const;

private:
    std::map<int, std::unique_ptr<TSurveyResult>> m_results;
};
