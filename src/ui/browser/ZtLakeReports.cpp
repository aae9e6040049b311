#include "ui/browser/ZtLakeReports.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/browser/TSurveyResults.h"
#include "core/browser/TZtLakeReportData.h"
#include "core/browser/TZtXlsxReport.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/browser/TFrmFleXlsReportDialog.h"
#include "ui/forms/ZtLaunch.h"
#if __has_include("ui/forms/ZtOpenFile.h")
#include "ui/forms/ZtOpenFile.h"
#define QUORVEL_HAS_OPEN_FILE 1
#endif
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDateTime>

namespace {

QByteArray jpegOf(const QImage &image)
{
    QByteArray bytes;
    if (image.isNull())
        return bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return bytes;
}

// Every survey row of the report is computed through the panel, which draws its tree.
void gatherResults(const TZtReportTable &surveys, TSurveyResults &results, TFrmCalcIFPResultFrame &frame)
{
    results.clear();
    static const char *const order[] = {"Artif", "Erbe",  "Inter", "Conca", "Cann",
                                        "Arbo",  "Strad", "Eterv", "Nigr"};
    std::array<int, TIFPTree::ParameterCount> columns{};
    for (int i = 0; i < TIFPTree::ParameterCount; ++i)
        columns[size_t(i)] = surveys.column(QLatin1String(order[i]));
    const int idColumn = surveys.column(QStringLiteral("SurveyID"));
    for (const auto &row : surveys.rows) {
        TSurveyResult &result = results.getOrAdd(QString::number(row.value(idColumn).toInt()));
        std::array<double, TIFPTree::ParameterCount> values{};
        for (int i = 0; i < TIFPTree::ParameterCount; ++i)
            values[size_t(i)] = row.value(columns[size_t(i)]).toDouble();
        const TIFPResult computed = frame.ShowResult(values);
        for (int c = 0; c < 5; ++c)
            result.Probability[size_t(c)] = frame.ClassProbability(c);
        result.Leaf = computed.Leaf;
        result.Class = computed.ClassNo;
        result.Points = frame.lastScore();
        result.Picture = jpegOf(frame.DiagramBitmap());
    }
}

} // namespace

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
            TSurveyResults &results = context.results ? *context.results : ownResults;
            gatherResults(*data.table(QStringLiteral("QrySurvey")), results, *context.frame);
            data.setResults(&results);
        }
        TZtXlsxReport report;
        report.setNamedValue(QStringLiteral("Current_Date"), options.now);
        report.run(templateFile, resultFile, data);
    }
#ifdef QUORVEL_HAS_OPEN_FILE
    if (view)
        ZtOpenFileWithDesktop(resultFile);
#else
    Q_UNUSED(view);
#endif
    return true;
}

int ZtShowReportDialog(int kind, const TZtReportContext &context, bool viewDefault, bool saveDefault)
{
    return ZtLaunchModal(
        [&]() -> TFrmAABase * {
            auto *dialog = new TFrmFleXlsReportDialog(ZtMainForm(), kind, context);
            dialog->ChkView->setChecked(viewDefault);
            dialog->ChkSave->setChecked(saveDefault);
            return dialog;
        },
        [](TFrmAABase *) {});
}
