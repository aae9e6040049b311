#pragma once

#include <QString>

class QWidget;
class TFrmCalcIFPResultFrame;
class TSurveyResults;

// What a report needs from the browser: its current lake and survey (0 for none), the result list
// the survey-result report fills (kept until the next one), and the result panel that computes
// and draws each survey's tree.
struct TZtReportContext
{
    int lakeId = 0;
    int surveyId = 0;
    TSurveyResults *results = nullptr;
    TFrmCalcIFPResultFrame *frame = nullptr;
};

// The template and the default result file of a report kind (0 to 4).
QString ZtReportTemplateFile(int kind);
QString ZtReportDefaultResultFile(int kind);

// Writes one report: reads the report's data, for kind 4 computes every survey's result through
// the panel, fills the template and replaces the result file only when the whole workbook was
// written. Without a panel, kind 4 stops with "Frame Not Assigned in LakeReports_Run!" and returns
// false. Engine and database errors propagate. With `view` the written file is opened.
bool LakeReports_Run(int kind, const QString &templateFile, const QString &resultFile, const QString &title,
                     bool view, bool allLakes, bool allSurveys, const TZtReportContext &context);

// Shows the report dialog of a kind modally (the browser's Print commands call this).
int ZtShowReportDialog(int kind, const TZtReportContext &context, bool viewDefault = true,
                       bool saveDefault = false);
