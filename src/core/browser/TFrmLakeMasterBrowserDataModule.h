#pragma once

#include "core/browser/TSurveyResults.h"
#include "core/browser/ZtLakeCentre.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

class TZtConnection;
class TZtQuery;

// The data behind one lake browser and its reports: the lakes with their looked-up descriptions,
// one lake's record, documents, default photograph and map, shore zones and surveys, and the
// results of the last survey-result report. Read only, except through the main data module's
// survey result update. Every value reaches SQL as a bound parameter.
class TFrmLakeMasterBrowserDataModule : public QObject
{
    Q_OBJECT
public:
    // Read-only views the browser's grids read from (temporary, on the connection).
    static constexpr const char *LakeView = "ZtBrowserLake";
    static constexpr const char *SurveyView = "ZtBrowserSurvey";

    explicit TFrmLakeMasterBrowserDataModule(QObject *owner);
    ~TFrmLakeMasterBrowserDataModule() override;

    TZtConnection *connection() const { return m_connection; }

    // Prepares the views and checks that every table can be read; a failure raises (the
    // data-access routines have shown it).
    void OpenAll();
    // Reads the documents, default photograph and map, the record and the surveys of a lake.
    void OpenLake(int lakeId);
    int lakeId() const { return m_lakeId; }

    // The focused lake's record: stored fields, lookup descriptions (LKUP..., in the session
    // language), source descriptions (LkUp...Source) and coordinate texts (CALC...). Invalid
    // when the field is unknown or no lake is open.
    QVariant lakeValue(const QString &field) const;
    bool lakeFound() const;
    // Region, " | " when both are present, province.
    QString lakeInformation() const;
    // The lake's extent as stored.
    TZtCoordinate lakeBound(const QString &prefix) const; // "LatitudeNorth", ...
    TZtLakeCentre lakeCentre(bool roundSeconds) const;

    // Stored paths (as written in the document rows) of the default photograph and map; empty
    // when the lake has none.
    QString defaultPhotoPath() const;
    QString defaultMapPath() const;

    TZtQuery *QryLake;
    TZtQuery *QryDocs;
    TZtQuery *QryDocPhoto;
    TZtQuery *QryDocMap;
    // One row per survey of the lake and one per shore zone without survey (null SurveyID),
    // with ShoreGroupData; ordered by shore zone and form number.
    TZtQuery *QrySurvey;
    TZtQuery *QrySurveyValues;
    TZtQuery *QryShoreLake;
    TZtQuery *QrySurveyKeys;

    // The nine tree parameters of a survey as stored now, read again by SurveyID; false when
    // the survey no longer exists. Null values read as 0.
    bool ReadSurveyValues(int surveyId, std::array<double, 9> &values);
    // The lake of a shore zone, 0 when unknown.
    int ShoreLake(int shoreId);
    // The lake and shore zone of a survey, zeros when unknown.
    std::pair<int, int> SurveyLakeAndShore(int surveyId);

    // Survey results for the survey-result report: computes every survey row of QrySurvey from
    // the current row to the end (only `onlySurveyId` when above 0) with `compute`, which gets
    // the nine parameters in tree order. Rows of shore zones without survey get no result.
    using TComputeResult = std::function<TSurveyResult(const std::array<double, 9> &)>;
    void GatherSurveyResults(const TComputeResult &compute, int onlySurveyId = 0);
    TSurveyResults &surveyResults() { return m_results; }
    // The result of a survey of the last report, also kept as the last one looked up.
    const TSurveyResult *LookupResult(int surveyId);
    const TSurveyResult *lastLookup() const { return m_lastLookup; }
    QString ReportTitle;

    // The tree parameters, in the order the tree takes them.
    static const std::array<const char *, 9> &treeParameters();

private:
    TZtConnection *m_connection;
    int m_lakeId = 0;
    TSurveyResults m_results;
    const TSurveyResult *m_lastLookup = nullptr;
};
