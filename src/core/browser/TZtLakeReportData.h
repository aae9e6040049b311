#pragma once

#include "core/browser/TSurveyResults.h"
#include "core/browser/TZtReportData.h"

#include <QDateTime>
#include <array>
#include <functional>
#include <QHash>
#include <QString>
#include <QStringList>

// The five report kinds, as the browser passes them.
enum TZtReportKind
{
    rkLakeList = 0,
    rkLakeData = 1,
    rkSurveyZone = 2,
    rkSurveyDate = 3,
    rkTreeDiagram = 4
};

struct TZtLakeReportOptions
{
    int kind = rkLakeList;
    QString title;
    int lakeId = 0;   // the browser's current lake, 0 for none
    int surveyId = 0; // the current survey of the lake, 0 for none
    bool allLakes = false;
    bool allSurveys = false;
    QDateTime now = QDateTime::currentDateTime();
};

// The data of one report run: the report's own queries with bound parameters (the browser's data
// sets are left alone), the report variables in the session language, and the survey results
// with their tree pictures for the survey-result report.
//
// Data sets: TblMain (lakes with lookups and coordinate texts); by shore zone TblRptMasterByZone
// and its TblRptDetailSurvey; by survey date CdsRptMasterBySurvey and its TblRptDetailSurvey;
// survey results QrySurvey (one row per survey, and one per shore zone without survey) with the
// picture field TreeImage.
class TZtLakeReportData : public TZtReportSource
{
public:
    explicit TZtLakeReportData(const TZtLakeReportOptions &options, const TSurveyResults *results = nullptr);

    // Runs the queries of the report kind; database failures raise EZtDataError.
    void load();
    void setResults(const TSurveyResults *results) { m_results = results; }
    // Survey results (after load, for the survey-result report): the list is cleared and every
    // survey row gets the result computed from its nine tree parameters (Artif, Erbe, Inter,
    // Conca, Cann, Arbo, Strad, Eterv, Nigr); a shore zone without survey gets none.
    using TComputeResult = std::function<TSurveyResult(const std::array<double, 9> &)>;
    void gatherResults(TSurveyResults &results, const TComputeResult &compute) const;

    const TZtReportTable *table(const QString &name) override;
    QVariant variable(const QString &name) override;
    void current(const QString &band, int row) override;
    QVariant unresolved(const QString &table, const QString &field, int row) override;

    // Template and default result names of a kind, without folder and extension.
    static QString templateName(int kind);
    static QString tempFileName(int kind);
    // The lake query: every lake, or the one of the parameter LakeID.
    static QString lakeQuerySql(bool oneLake);
    // Every report variable's name.
    static QStringList variableNames();

private:
    TZtReportTable query(const QString &name, const QString &sql, const QVariantHash &params) const;
    void loadLakes();
    const TSurveyResult *currentResult() const;

    TZtLakeReportOptions m_options;
    const TSurveyResults *m_results = nullptr;
    QHash<QString, TZtReportTable> m_tables;
    int m_surveyRow = -1;
};
