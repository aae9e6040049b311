#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <array>
#include <memory>
#include <vector>

// The computed SFI result of one survey, as the survey-result report shows it. The drawn tree is
// kept as the bytes of a JPEG file: a thousand full-size bitmaps would not fit in memory.
struct TSurveyResult
{
    QByteArray Picture;                 // JPEG; empty when no tree was drawn
    std::array<float, 5> Probability{}; // classes 1 to 5
    int Leaf = 0;
    int Class = 0;
    float Points = 0.0f;
};

// Results by survey id (the decimal text of SurveyID), in the order they were added.
class TSurveyResults
{
public:
    // The result of a survey, added empty when there is none yet.
    TSurveyResult &getOrAdd(const QString &surveyId)
    {
        auto it = m_index.constFind(surveyId);
        if (it != m_index.constEnd())
            return *m_results[size_t(it.value())];
        m_index.insert(surveyId, int(m_results.size()));
        m_keys.push_back(surveyId);
        m_results.push_back(std::make_unique<TSurveyResult>());
        return *m_results.back();
    }
    const TSurveyResult *find(const QString &surveyId) const
    {
        auto it = m_index.constFind(surveyId);
        return it == m_index.constEnd() ? nullptr : m_results[size_t(it.value())].get();
    }
    void clear()
    {
        m_index.clear();
        m_keys.clear();
        m_results.clear();
    }
    int count() const { return int(m_results.size()); }
    const QString &key(int i) const { return m_keys[size_t(i)]; }

private:
    QHash<QString, int> m_index;
    std::vector<QString> m_keys;
    std::vector<std::unique_ptr<TSurveyResult>> m_results;
};
