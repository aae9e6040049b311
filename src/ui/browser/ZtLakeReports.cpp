/*
 * Resolves report template and result paths under the application folders, and runs or offers
 * report generation. LakeReports_Run loads the report data under a wait cursor and, for the tree
 * diagram kind, computes survey results through the result panel. It then fills the template and
 * optionally opens the written file. ZtShowReportDialog opens the dialog in which the user chooses
 * these options.
 */
#include "ui/browser/ZtLakeReports.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/browser/TSurveyResults.h"
#include "core/browser/TZtLakeReportData.h"
#include "core/browser/TZtXlsxReport.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/browser/TFrmFleXlsReportDialog.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include <QCheckBox>
#include <QDateTime>

QString ZtReportTemplateFile(int kind)
{
    return ZtAppFolders().ReportsTemplates + TZtLakeReportData::templateName(kind) + QStringLiteral(".xlsx");
}

QString ZtReportDefaultResultFile(int kind)
{
    return ZtAppFolders().ReportsResults + TZtLakeReportData::tempFileName(kind) + QStringLiteral(".xlsx");
}

bool LakeReports_Run(int kind, const QString &templateFile, const QString &resultFile, const QString &title,
                     bool view, bool allLakes, bool allSurveys, const TZtReportContext &context)
{
    // Without the panel no result can be computed: the report stops instead of showing stale ones.
    if (kind == rkTreeDiagram && !context.frame) {
        // The error is shown and nothing is written.
        ZtMessageDlg(mtError, {mbCancel}, ZtLocalizeControl(QStringLiteral("Q18B")));
        return false;
    }
    TZtLakeReportOptions options;
    options.kind = kind;
    options.title = title;
    options.lakeId = context.lakeId;
    options.surveyId = context.surveyId;
    options.allLakes = allLakes;
    options.allSurveys = allSurveys;
    options.now = QDateTime::currentDateTime();
    {
        TZtWaitCursor wait;
        TZtLakeReportData data(options);
        data.load();
        TSurveyResults ownResults;
        if (kind == rkTreeDiagram) {
            // Results go into the caller's list when the context provides one, so they outlive the
            // call; otherwise they go into a local list that lasts only until the block ends,
            // after the report has run.
            TSurveyResults &results = context.results ? *context.results : ownResults;
            data.gatherResults(results, TFrmLakeMasterBrowserForm::PanelResultCalculator(context.frame));
            data.setResults(&results);
        }
        TZtXlsxReport report;
        // The date printed in the report is the same instant stored in the options.
        report.setNamedValue(QStringLiteral("Current_Date"), options.now);
        report.run(templateFile, resultFile, data);
    }
    if (view)
        ZtOpenFileWithDesktop(resultFile);
    return true;
}

int ZtShowReportDialog(int kind, const TZtReportContext &context, bool viewDefault, bool saveDefault)
{
    // The dialog is owned by the main form and starts with the given checkbox states; the second
    // callback does nothing.
    return ZtLaunchModal(
        [&]() -> TFrmAABase * {
            auto *dialog = new TFrmFleXlsReportDialog(ZtMainForm(), kind, context);
            dialog->ChkView->setChecked(viewDefault);
            dialog->ChkSave->setChecked(saveDefault);
            return dialog;
        },
        [](TFrmAABase *) {});
}
