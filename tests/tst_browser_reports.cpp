// The five spreadsheet reports on a real database and the staged templates: values and nesting
// read back by openpyxl, pictures per survey result, texts in both languages, the report
// dialog's checks, the mends (no half-written result, own queries, stop without a result panel),
// and LibreOffice Calc opening every result.
#include "ModalAnswers.h"
#include "ProgramTeardown.h"
#include "Screenshots.h"
#include "TestProgramFolder.h"
#include "XlsxTools.h"
#include "tst_browser_fixture.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/browser/TSurveyResults.h"
#include "core/browser/TZtLakeReportData.h"
#include "core/browser/TZtXlsxReport.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"
#include "core/sfi/TIFPTree.h"
#include "ui/app/TZtApplication.h"
#include "ui/app/ZtStartup.h"
#include "ui/browser/TFrmLakeMasterBrowserForm.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/browser/TFrmFleXlsReportDialog.h"
#include "ui/browser/ZtLakeReports.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Yields an empty object when the probe holds no sheets, because QJsonArray::at returns Undefined
// for an index out of range, so later lookups find nothing instead of crashing.
QJsonObject firstSheet(const QJsonObject &wb)
{
    return wb.value(QStringLiteral("sheets")).toArray().at(0).toObject();
}

// Every text of a sheet, row by row in reading order ("A4=Garda").
QStringList texts(const QJsonObject &sheet)
{
    // Each entry becomes "REF=text", and the sort key is (row, column), so the output is
    // row-major: "A4" is keyed (4, 1) and comes before "B4" (4, 2).
    QStringList out;
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    QList<std::pair<std::pair<int, int>, QString>> sorted;
    // The cell reference is split into its leading letters, which give the column, and the digits
    // after them, which give the row.
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString ref = it.key();
        int i = 0;
        while (i < ref.size() && ref[i].isLetter())
            ++i;
        // Letters are read as base 26 with A=1, so "AB" gives 1*26+2 = 28. Only upper-case letters
        // map correctly.
        int col = 0;
        for (int k = 0; k < i; ++k)
            col = col * 26 + (ref[k].unicode() - 'A' + 1);
        const QJsonObject v = it.value().toObject();
        // A date wins over a number, and a number wins over text. Numbers use QString::number's
        // default format, so 368.2 reads "368.2", 49000 reads "49000" and -1 reads "-1", which is
        // the form the tests compare against.
        QString text = v.value(QStringLiteral("text")).toString();
        if (v.contains(QStringLiteral("number")))
            text = QString::number(v.value(QStringLiteral("number")).toDouble());
        if (v.contains(QStringLiteral("date")))
            text = v.value(QStringLiteral("date")).toString();
        sorted.append({{ref.mid(i).toInt(), col}, ref + QLatin1Char('=') + text});
    }
    // Keys are unique per cell reference, so the sort not being stable changes nothing.
    std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    for (const auto &s : sorted)
        out << s.second;
    return out;
}

// The texts' order: each expected text is found after the one before.
bool inOrder(const QStringList &all, const QStringList &expected)
{
    // The search for each expected text starts just past the previous match. A value listed twice,
    // such as "Rossi", must therefore occur twice in the sheet.
    qsizetype pos = 0;
    for (const QString &e : expected) {
        qsizetype found = -1;
        // Only the part after the first '=' is compared, so the cell reference never takes part in
        // a match.
        for (qsizetype i = pos; i < all.size() && found < 0; ++i)
            if (all[i].section(QLatin1Char('='), 1) == e)
                found = i;
        if (found < 0) {
            qWarning("not found in order: %s", qPrintable(e));
            return false;
        }
        pos = found + 1;
    }
    return true;
}

// The merged ranges holding "<form number label>: <number>" in the session language, each checked
// wide enough for its bold text (column widths count characters of the normal font); how many.
int formNumberRanges(const QJsonObject &sheet)
{
    // Column widths come keyed by column letter. A column missing from the map counts as 8.43, the
    // default width.
    const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
    const QJsonObject widths = sheet.value(QStringLiteral("widths")).toObject();
    // The label is looked up in the session language at call time, so the same check works after
    // the language is switched to Italian.
    const QString label = ZtLocalizeFieldLabel(QStringLiteral("030101")) + QStringLiteral(": ");
    int checked = 0;
    for (auto it = cells.begin(); it != cells.end(); ++it) {
        const QString text = it.value().toObject().value(QStringLiteral("text")).toString();
        if (!text.startsWith(label))
            continue;
        // Only merged ranges that start at the labelled cell are measured. A labelled cell with no
        // such range adds nothing to the count.
        for (const QJsonValue &m : sheet.value(QStringLiteral("merged")).toArray()) {
            // "A4:E4" splits into "A4" and "E4", and the walk then steps letter by letter from the
            // first column letter to the last.
            const QStringList ends = m.toString().split(QLatin1Char(':'));
            if (ends[0] != it.key())
                continue;
            double width = 0;
            for (QChar c = ends[0][0]; c <= ends[1][0]; c = QChar(c.unicode() + 1))
                width += widths.value(QString(c)).toDouble(8.43);
            if (width < 1.2 * (text.size() + 2)) { // room for a two-digit form number
                qWarning("too narrow for \"%s\": %s", qPrintable(text), qPrintable(m.toString()));
                // Returning -1 makes the caller's QCOMPARE against a positive count fail, and the
                // warning names the offending range.
                return -1;
            }
            ++checked;
        }
    }
    return checked;
}

// Counts cells whose whole text equals the value. The bool result of the comparison adds 0 or 1.
int countValue(const QStringList &all, const QString &value)
{
    int n = 0;
    for (const QString &t : all)
        n += t.section(QLatin1Char('='), 1) == value;
    return n;
}

} // namespace

class TstBrowserReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;
    // The tests queue handlers here for modal windows, and read `seen` to count the windows that
    // appeared.
    std::unique_ptr<ModalAnswers> m_answers;
    // Filled by the message handler installed in init. Cleared per test so exact-list comparisons
    // hold.
    QStringList m_messages;
    std::unique_ptr<QWidget> m_host;
    // Owned by m_host through Qt's parent-child ownership, so it is destroyed when m_host is reset
    // and is never deleted directly.
    TFrmCalcIFPResultFrame *m_frame = nullptr;
    // Handed to every report through context(). A run refills it, as surveyResults shows when the
    // count drops from 3 to 1 between runs.
    TSurveyResults m_results;

    TZtReportContext context(int lake = 1, int survey = 100)
    {
        // The defaults, lake 1 and survey 100, are the Garda lake and the first North survey
        // inserted in init.
        return TZtReportContext{lake, survey, &m_results, m_frame};
    }

    QString out(const QString &name) const { return ZtAppFolders().ReportsResults + name; }

    // The built templates, copied beside the program of the test's folder.
    static void stageTemplates()
    {
        // Both folders belong to the fresh test folder, so they are created before any template is
        // copied or result written.
        QDir().mkpath(ZtAppFolders().ReportsResults);
        QDir().mkpath(ZtAppFolders().ReportsTemplates);
        const QDir staged(QStringLiteral(QUORVEL_PROGRAM_DIR "/Reports_Templates"));
        // QFile::copy refuses an existing destination. This relies on each call following a fresh
        // TestProgramFolder, as init and surveyResultsFromTheBrowser arrange.
        for (const QString &f : staged.entryList({QStringLiteral("*.xlsx")}))
            QVERIFY(QFile::copy(staged.filePath(f), ZtAppFolders().ReportsTemplates + f));
    }

    QJsonObject run(int kind, const QString &file, bool allLakes, bool allSurveys, int lake = 1,
                    int survey = 100)
    {
        // Indexed by kind, so kind must lie in 0..4. libreOfficeOpensEveryReport builds the same
        // identifiers as 2200 + 100 * kind.
        const QString titles[] = {QStringLiteral("2200"), QStringLiteral("2300"), QStringLiteral("2400"),
                                  QStringLiteral("2500"), QStringLiteral("2600")};
        // The arguments after the title are: no viewing, then the two scope flags, then the report
        // context for the chosen lake and survey.
        if (!LakeReports_Run(kind, ZtReportTemplateFile(kind), out(file), ZtLocalizeControl(titles[kind]),
                             false, allLakes, allSurveys, context(lake, survey))) {
            // qFail records the failure but does not leave the calling test, so the caller then
            // sees an empty workbook.
            QTest::qFail("the report did not run", __FILE__, __LINE__);
            return {};
        }
        // A workbook the reader cannot read fails here with the reader's words, not later as
        // missing values.
        const QJsonObject wb = XlsxTools::probe(out(file));
        if (wb.contains(QStringLiteral("error")))
            QTest::qFail(qPrintable(wb.value(QStringLiteral("error")).toString()), __FILE__, __LINE__);
        return wb;
    }

private slots:
    void init()
    {
        // A new program folder and session for each test, so no inserted rows, files or settings
        // carry over between tests.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->openSession();
        m_answers = std::make_unique<ModalAnswers>();
        m_messages.clear();
        // Every message is recorded. A message offering Cancel gets Cancel, and any other gets OK,
        // so no message box waits for a user.
        ZtSetMessageHandler([this](TZtMsgKind, const QList<TZtMsgButton> &buttons, const QString &text) {
            m_messages << text;
            return buttons.contains(mbCancel) ? int(mrCancel) : int(mrOk);
        });
        stageTemplates();
        m_host = std::make_unique<QWidget>();
        m_host->resize(1180, 760);
        m_frame = new TFrmCalcIFPResultFrame(m_host.get());
        // Attaching it to a host puts the panel in the same state the browser gives it before a
        // survey-result report needs it.
        m_frame->AttachHost(m_host.get(), nullptr, {}, {}); // as the browser hosts it: texts in place
        // m_results is a member that outlives a single test, so it is emptied here.
        m_results.clear();

        // Two lakes. Garda has shore zones North (surveys 100 and 101), South (survey 102) and
        // East (no survey). Orta has West with survey 200. The counts checked by the tests follow
        // from this layout.
        const QStringList sql = {
            "INSERT INTO LakeCountry (Code, Description) VALUES ('IT', 'Italy')",
            "INSERT INTO LakeOrigin (Code, DescriptionENG, DescriptionITA) VALUES ('01', 'Glacial', "
            "'Glaciale')",
            "INSERT INTO DataSource (RecordID, Source) VALUES (1, 'Regional atlas')",
            "INSERT INTO Lake (LakeID, LakeName, Country, Origin, Origin_SourceID, Altitude, Area, Volume, "
            "LatitudeSouthDeg, LatitudeSouthMin, LatitudeSouthSec, LatitudeSouthSuf, Notes) VALUES "
            "(1, 'Garda', 'IT', '01', 1, 65, 368.2, 49000, 45, 26, 12.345, '1', 'Largest lake')",
            "INSERT INTO Lake (LakeID, LakeName, Country, Area) VALUES (2, 'Orta', 'IT', 18.1)",
            "INSERT INTO ShoreZone (ShoreID, LakeID, ShoreName, Description, IdentificationDate) VALUES "
            "(10, 1, 'North', 'Rocky', '2025-05-01T00:00:00.000'), (11, 1, 'South', '', NULL), "
            "(13, 1, 'East', 'Reeds', NULL), (12, 2, 'West', '', NULL)",
            "INSERT INTO Survey (SurveyID, ShoreID, LakeID, FormNumber, SurveyDate, Surveyor, Artif, Erbe, "
            "Inter, "
            "Conca, Cann, Arbo, Strad, Eterv, Nigr, Ampie) VALUES "
            "(100, 10, 1, 1, '2025-06-01T00:00:00.000', 'Rossi', 0.1, 0.5, 0.1, 0.3, 0.2, 0.4, 0.1, 0.3, "
            "0.2, 3), "
            "(101, 10, 1, 2, '2025-07-01T00:00:00.000', 'Bianchi', 0.6, 0.1, 0.5, 0.1, 0.1, 0.1, 0.5, 0.1, "
            "0.6, 1), "
            "(102, 11, 1, 3, '2025-06-01T00:00:00.000', 'Rossi', 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, "
            "0.0, 2), "
            "(200, 12, 2, 1, '2025-08-01T00:00:00.000', 'Verdi', 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, 0.2, "
            "0.2, 1)"};
        for (const QString &s : sql)
            m_folder->exec(s);
    }

    void cleanup()
    {
        // Resets run in the reverse of creation order, so the host and its frame go before the
        // modal answers and the folder.
        m_host.reset();
        m_answers.reset();
        m_folder.reset();
    }

    // 137 distinct variables, each answered in the session language; result headers join the
    // word and the digit; unknown names are not variables.
    void variables()
    {
        const QStringList names = TZtLakeReportData::variableNames();
        QCOMPARE(names.size(), 137);
        // A set of the same size proves the 137 names hold no duplicate.
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), 137);
        // Default options and no load(): the names must still answer, since labels and headers
        // need no data.
        TZtLakeReportData data(TZtLakeReportOptions{});
        for (const QString &n : names)
            QVERIFY2(data.variable(n).isValid(), qPrintable(n));
        QCOMPARE(data.variable(QStringLiteral("Result_Hdr_Prob3")).toString(), QStringLiteral("Class3"));
        QCOMPARE(data.variable(QStringLiteral("Lake_Grp_GenIden")).toString(),
                 QStringLiteral("Identification"));
        // With no result list, the result class variable answers -1 rather than an invalid value.
        QCOMPARE(data.variable(QStringLiteral("Result_Obj_Class")), QVariant(-1));
        QVERIFY(!data.variable(QStringLiteral("Result_Hdr_Prob6")).isValid());
        QVERIFY(!data.variable(QStringLiteral("Lake_Fld_Unknown")).isValid());
        // The same data object answers in Italian after the switch. Labels are therefore resolved
        // when queried, not when the object is built.
        ZtCurrentUser().Language = QStringLiteral("2");
        QCOMPARE(data.variable(QStringLiteral("Result_Hdr_Prob3")).toString(), QStringLiteral("Classe3"));
        QCOMPARE(data.variable(QStringLiteral("Report_Date_Label")).toString(),
                 QStringLiteral("Data del report:"));
    }

    // The lake list: every lake with typed values, lookups and coordinate texts, the dictionary's
    // group headers, and the template's merged header ranges and print setup.
    void lakeList()
    {
        // All lakes, with the survey flag off, since the lake list has no survey scope.
        const QJsonObject wb = run(rkLakeList, QStringLiteral("list.xlsx"), true, false);
        QVERIFY2(!wb.contains(QStringLiteral("error")),
                 qPrintable(wb.value(QStringLiteral("error")).toString()));
        const QJsonObject sheet = firstSheet(wb);
        const QStringList all = texts(sheet);
        QVERIFY(
            inOrder(all, {QStringLiteral("Lake List Report"), QStringLiteral("Report Date:"),
                          QStringLiteral("Identification"), QStringLiteral("Lake Name"),
                          QStringLiteral("Garda"), QStringLiteral("Italy"), QStringLiteral("Glacial"),
                          QStringLiteral("45\u00b0 26' 12.00\" North"), QStringLiteral("65"),
                          QStringLiteral("368.2"), QStringLiteral("49000"), QStringLiteral("Largest lake"),
                          QStringLiteral("Orta"), QStringLiteral("18.1")}));
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        // Row 7 is the first data row. maxRow 8 below confirms one row for each of the two lakes.
        QVERIFY(cells.value(QStringLiteral("A7")).toObject().contains(QStringLiteral("text")));
        QCOMPARE(cells.value(QStringLiteral("A7")).toObject().value(QStringLiteral("text")).toString(),
                 QStringLiteral("Garda"));
        QVERIFY(
            cells.value(QStringLiteral("M7")).toObject().value(QStringLiteral("int")).toBool()); // Altitude
        QCOMPARE(sheet.value(QStringLiteral("maxRow")).toInt(), 8);
        QCOMPARE(sheet.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
        QVERIFY(sheet.value(QStringLiteral("fitToPage")).toBool());
        QVERIFY(sheet.value(QStringLiteral("merged")).toArray().contains(QStringLiteral("A1:AG1")));
        QVERIFY(sheet.value(QStringLiteral("merged")).toArray().contains(QStringLiteral("A4:E4")));
        // The report date cell keeps the template's date-time format.
        QCOMPARE(sheet.value(QStringLiteral("formats")).toObject().value(QStringLiteral("B2")).toString(),
                 QStringLiteral("mm/dd/yyyy hh:mm"));
        // The area keeps its decimals (368.2), a whole altitude shows no bare decimal point.
        QCOMPARE(cells.value(QStringLiteral("R7")).toObject().value(QStringLiteral("number")).toDouble(), 368.2);
        QCOMPARE(sheet.value(QStringLiteral("formats")).toObject().value(QStringLiteral("R7")).toString(),
                 QStringLiteral("#,##0.####"));
    }

    // Every template prints its header and footer inside the page margins, clear of the cells.
    void headerAndFooterFitTheirMargins_data()
    {
        QTest::addColumn<int>("kind");
        // One data row per report kind from the lake list to the survey results, named after its
        // template.
        for (int kind = rkLakeList; kind <= rkTreeDiagram; ++kind)
            QTest::newRow(qPrintable(TZtLakeReportData::templateName(kind))) << kind;
    }

    void headerAndFooterFitTheirMargins()
    {
        QFETCH(int, kind);
        // Reads the template itself, not a result, so a template with bad margins fails before any
        // report runs.
        const QJsonObject margins =
            firstSheet(XlsxTools::probe(ZtReportTemplateFile(kind))).value(QStringLiteral("margins")).toObject();
        const double line = 0.2; // inches taken by one header line of 9-10 pt and its spacing
        // Example: a header at 0.3 in plus the 0.2 in line ends at 0.5 in, which fits under a 0.75
        // in top margin. A top margin of 0.4 in would fail.
        QVERIFY(margins.value(QStringLiteral("header")).toDouble() + line <=
                margins.value(QStringLiteral("top")).toDouble());
        QVERIFY(margins.value(QStringLiteral("footer")).toDouble() + line <=
                margins.value(QStringLiteral("bottom")).toDouble());
    }

    // Lake data: the current lake only, unless all lakes are asked for.
    void lakeDataScope()
    {
        // Scope off: only the context lake (Garda) is written.
        QStringList all = texts(firstSheet(run(rkLakeData, QStringLiteral("data1.xlsx"), false, false)));
        QCOMPARE(countValue(all, QStringLiteral("Garda")), 2); // block title and name field
        QCOMPARE(countValue(all, QStringLiteral("Orta")), 0);
        QCOMPARE(countValue(all, QStringLiteral("Regional atlas")), 0); // sources are not shown here
        all = texts(firstSheet(run(rkLakeData, QStringLiteral("data2.xlsx"), true, false)));
        // With all lakes, each lake's block is followed by its own group header, Garda's before
        // Orta's.
        QVERIFY(inOrder(all, {QStringLiteral("Garda"), QStringLiteral("Identification"),
                              QStringLiteral("Orta"), QStringLiteral("Identification")}));
    }

    // Surveys nest lake -> shore zone -> survey, and lake -> survey date -> survey.
    void surveyNesting()
    {
        // Zone names join the description with " - " when it is not empty. South has an empty
        // description and shows its name alone. East has no survey but is still listed.
        QStringList all = texts(firstSheet(run(rkSurveyZone, QStringLiteral("zone.xlsx"), true, false)));
        QVERIFY(inOrder(all, {QStringLiteral("Garda"), QStringLiteral("North - Rocky"),
                              QStringLiteral("Rossi"), QStringLiteral("Bianchi"), QStringLiteral("South"),
                              QStringLiteral("Rossi"), QStringLiteral("East - Reeds"), QStringLiteral("Orta"),
                              QStringLiteral("West"), QStringLiteral("Verdi")}));
        // Rossi appears for surveys 100 and 102 only. Orta's survey is by Verdi.
        QCOMPARE(countValue(all, QStringLiteral("Rossi")), 2);
        // Two June surveys: 100 and 102. Orta's survey is in August.
        QCOMPARE(countValue(all, QStringLiteral("2025-06-01 00:00:00")), 2);

        // Only the current lake. June groups the North and South surveys by Rossi, then July holds
        // the North survey by Bianchi.
        all = texts(firstSheet(run(rkSurveyDate, QStringLiteral("date.xlsx"), false, false)));
        QVERIFY(inOrder(all, {QStringLiteral("Garda"), QStringLiteral("2025-06-01 00:00:00"),
                              QStringLiteral("North"), QStringLiteral("Rossi"), QStringLiteral("South"),
                              QStringLiteral("Rossi"), QStringLiteral("2025-07-01 00:00:00"),
                              QStringLiteral("North"), QStringLiteral("Bianchi")}));
        // Orta's survey is left out, since the scope is the current lake.
        QCOMPARE(countValue(all, QStringLiteral("Verdi")), 0);
    }

    // Survey results: one picture per row with a result, over the template's picture range, and
    // the computed values; a single survey unless all are asked for.
    void surveyResults()
    {
        // Current lake with all surveys, so 100, 101 and 102 are all computed.
        const QJsonObject wb = run(rkTreeDiagram, QStringLiteral("tree.xlsx"), false, true);
        QJsonObject sheet = firstSheet(wb);
        // Surveys ending in the same leaf share one picture part.
        QSet<int> leaves;
        for (int i = 0; i < m_results.count(); ++i)
            leaves << m_results.find(m_results.key(i))->Leaf;
        int media = 0;
        // Pictures are stored under xl/media/ in the workbook package. Their number must equal the
        // number of distinct leaves, not the number of surveys.
        for (const QJsonValue &p : wb.value(QStringLiteral("parts")).toArray())
            media += p.toString().startsWith(QStringLiteral("xl/media/"));
        QCOMPARE(media, int(leaves.size()));
        QStringList all = texts(sheet);
        // Three surveys; the shore zone without survey gets no result: -1 and no picture.
        QCOMPARE(m_results.count(), 3);
        QVERIFY(!m_results.find(QStringLiteral("0")));
        // Three placed images, even when fewer media parts back them.
        QCOMPARE(sheet.value(QStringLiteral("images")).toArray().size(), 3);
        QVERIFY(inOrder(all, {QStringLiteral("Garda"), QStringLiteral("North - Rocky"),
                              QStringLiteral("Parameters"), QStringLiteral("Class"), QStringLiteral("Class1"),
                              QStringLiteral("Class5"), QStringLiteral("North - Rocky"),
                              QStringLiteral("South"), QStringLiteral("East - Reeds")}));
        const TSurveyResult *r100 = m_results.find(QStringLiteral("100"));
        QVERIFY(r100 && r100->Class >= 1 && r100->Class <= 5 && !r100->Picture.isEmpty());
        QVERIFY(r100->Picture.startsWith("\xFF\xD8")); // JPEG
        // Eight -1 values: the eight result values of East, the zone with no survey.
        QCOMPARE(countValue(all, QStringLiteral("-1")), 8);
        // The form number's merged range is wide enough for its bold text.
        QCOMPARE(formNumberRanges(sheet), 4); // three surveys and the shore zone without one
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        // Numbers carry the decimals their cells show, not single-precision artefacts.
        for (auto it = cells.begin(); it != cells.end(); ++it) {
            const QJsonObject v = it.value().toObject();
            if (!v.contains(QStringLiteral("number")))
                continue;
            // Values are scaled by 1000 and must land on a whole number. A float 0.1 widened to
            // double gives 100.0000015, off by 1.5e-6, which exceeds the 1e-6 allowed.
            const double n = v.value(QStringLiteral("number")).toDouble() * 1000;
            QVERIFY2(qAbs(n - qRound64(n)) < 1e-6, qPrintable(it.key()));
        }
        // The first picture covers columns D to L of the first survey's block.
        const QJsonObject img = sheet.value(QStringLiteral("images")).toArray().at(0).toObject();
        QCOMPARE(img.value(QStringLiteral("fromCol")).toInt(), 3);
        QCOMPARE(img.value(QStringLiteral("toCol")).toInt(), 12);
        // The picture spans 24 rows of the block.
        QCOMPARE(img.value(QStringLiteral("toRow")).toInt() - img.value(QStringLiteral("fromRow")).toInt(),
                 24);

        sheet = firstSheet(run(rkTreeDiagram, QStringLiteral("tree1.xlsx"), false, false));
        // Scope off: only survey 100 is computed, so one result and one image, and Bianchi's
        // survey 101 is absent.
        QCOMPARE(m_results.count(), 1);
        QCOMPARE(sheet.value(QStringLiteral("images")).toArray().size(), 1);
        QCOMPARE(countValue(texts(sheet), QStringLiteral("Bianchi")), 0);
    }

    // The browser's way: Calculate SFI tab, Export, Run with every survey. Each survey gets the
    // result of its own values and its tree; the shore zone without survey gets -1 and no picture.
    void surveyResultsFromTheBrowser()
    {
        // This test uses the browser fixture instead of init's rows, so the folder, templates and
        // modal answers are rebuilt. The host and frame from init are gone.
        cleanup();
        m_folder = std::make_unique<TestProgramFolder>();
        fillBrowserFixture(*m_folder);
        m_folder->exec(QStringLiteral("INSERT INTO Users (RecordID, UserID, UserInitials, UserName, "
                                      "SysLanguage) VALUES (1, 'MR', 'MRO', 'Maria Rossi', '1')"));
        stageTemplates();
        m_answers = std::make_unique<ModalAnswers>();
        // Starts the whole program on the new folder. Its first modal window is answered by the
        // default ModalAnswers handling.
        std::unique_ptr<TFrmMainForm> main = ZtStartProgram(m_folder->path());
        QTRY_COMPARE(int(m_answers->seen.size()), 1); // About
        TFrmLakeMasterBrowserForm *b = TFrmLakeMasterBrowserForm::instance();
        QVERIFY(b);
        QVERIFY(b->GrdMain->focusKey(1)); // Garda: North with surveys 1 and 2, South without
        b->tpMain->setCurrentWidget(b->tpCalculate);
        QCoreApplication::processEvents();
        // The panel shows survey 1; the report computes survey 2 after it.
        QVERIFY(b->GrdSurvey->focusKey(1));
        b->CalculateSFI();
        // The expected result for the focused survey, computed directly from the tree with that
        // survey's parameters.
        const TIFPResult expected = TIFPTree::Calculate(0.3, 0.1, 0.5, 0.2, 0.1, 0.4, 0.1, 0.3, 0.02);
        QVERIFY(qAbs(b->FrmCalcIFPResultFrame->lastScore() - expected.Score) < 1e-6);
        const QString result = ZtReportDefaultResultFile(rkTreeDiagram);
        // Removing the old file first makes its existence afterwards proof that this run wrote it.
        QFile::remove(result);
        bool ran = false;
        // The dialog's answer: confirm the all-surveys option is offered, tick it, turn viewing
        // off so nothing is opened, run, note whether the file now exists, and close with Cancel.
        m_answers->answers << [&](TFrmAABase *w) {
            auto *d = qobject_cast<TFrmFleXlsReportDialog *>(w);
            QVERIFY(d && d->ChkAllSurveys->isVisibleTo(d));
            d->ChkAllSurveys->setChecked(true);
            d->ChkView->setChecked(false);
            d->BtnSave->click();
            ran = QFile::exists(result);
            d->BtnCancel->click();
        };
        b->BtnOptExport->click();
        QVERIFY(ran);
        const TSurveyResults &results = b->dataModule()->surveyResults();
        // Two results, for North's two surveys. South has none.
        QCOMPARE(results.count(), 2);
        QVERIFY(!results.find(QStringLiteral("0")));
        QCOMPARE(results.find(QStringLiteral("1"))->Leaf, expected.Leaf);
        // Survey 2's points differ from survey 1's score, so each survey was computed from its own
        // values.
        QVERIFY(qAbs(results.find(QStringLiteral("2"))->Points - expected.Score) > 1e-3);
        // After the report the panel shows the focused survey again, not the last one computed.
        QVERIFY2(qAbs(b->FrmCalcIFPResultFrame->lastScore() - expected.Score) < 1e-6,
                 qPrintable(QString::number(b->FrmCalcIFPResultFrame->lastScore())));
        // Closes the program before reading the written file.
        closeProgram(main);

        const QJsonObject sheet = firstSheet(XlsxTools::probe(result));
        QCOMPARE(sheet.value(QStringLiteral("images")).toArray().size(), 2);
        const QStringList all = texts(sheet);
        // North appears once per survey block, twice in all, before South.
        QVERIFY(inOrder(all, {QStringLiteral("Garda"), QStringLiteral("North - Rocky banks"),
                              QStringLiteral("North - Rocky banks"), QStringLiteral("South")}));
        QCOMPARE(countValue(all, QStringLiteral("-1")), 8); // South's eight result values
    }

    // A survey the result list does not hold: -1 in every result value and no picture.
    void surveyWithoutResult()
    {
        // Builds the data and the report directly, bypassing LakeReports_Run, so the result list
        // can be filled by hand.
        TZtLakeReportOptions options;
        options.kind = rkTreeDiagram;
        options.lakeId = 1;
        options.allSurveys = true;
        TZtLakeReportData data(options);
        data.load();
        TSurveyResults results;
        // A small solid JPEG serves as the picture for survey 100 only.
        QImage tree(60, 50, QImage::Format_RGB32);
        tree.fill(Qt::darkGreen);
        // QBuffer writes straight into the Picture byte array held in the result list, so saving
        // the image fills the stored result.
        QBuffer buffer(&results.getOrAdd(QStringLiteral("100")).Picture);
        buffer.open(QIODevice::WriteOnly);
        tree.save(&buffer, "JPEG");
        data.setResults(&results);
        TZtXlsxReport report;
        // The template reads the report date from this named value.
        report.setNamedValue(QStringLiteral("Current_Date"), QDateTime::currentDateTime());
        report.run(ZtReportTemplateFile(rkTreeDiagram), out(QStringLiteral("partial.xlsx")), data);
        const QJsonObject sheet = firstSheet(XlsxTools::probe(out(QStringLiteral("partial.xlsx"))));
        // Three of the four rows lack a result: eight values each.
        QCOMPARE(countValue(texts(sheet), QStringLiteral("-1")), 24);
        QCOMPARE(sheet.value(QStringLiteral("images")).toArray().size(), 1);
    }

    // Italian: the dictionary's labels, lookups and result headers in Italian.
    void italian()
    {
        ZtCurrentUser().Language = QStringLiteral("2");
        QStringList all = texts(firstSheet(run(rkLakeList, QStringLiteral("list-it.xlsx"), true, false, 1)));
        QVERIFY(inOrder(all, {QStringLiteral("Report elenco laghi"), QStringLiteral("Data del report:"),
                              QStringLiteral("Glaciale"), QStringLiteral("45\u00b0 26' 12.00\" Nord")}));
        // The English group header must not leak into the Italian report.
        QCOMPARE(countValue(all, QStringLiteral("Identification")), 0);
        const QJsonObject tree = firstSheet(run(rkTreeDiagram, QStringLiteral("tree-it.xlsx"), false, true));
        // The form-number width check again, now with the label in the session language.
        QCOMPARE(formNumberRanges(tree), 4);
        all = texts(tree);
        QVERIFY(inOrder(all, {QStringLiteral("Report risultati delle rilevazioni"),
                              QStringLiteral("Parametri"), QStringLiteral("Classe3")}));
    }

    // A run that fails leaves the previous result as it was; without a panel the survey-result
    // report stops with its message and writes nothing.
    void failuresKeepThePreviousResult()
    {
        const QString file = out(QStringLiteral("keep.xlsx"));
        // A first good run, whose bytes become the reference.
        QVERIFY(LakeReports_Run(rkLakeList, ZtReportTemplateFile(rkLakeList), file, QStringLiteral("t"),
                                false, true, false, context()));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QString error;
        try {
            // A missing template throws, and the message must name the file. The earlier result
            // must stay byte for byte the same.
            LakeReports_Run(rkLakeList, ZtAppFolders().ReportsTemplates + QStringLiteral("Missing.xlsx"),
                            file, QStringLiteral("t"), false, true, false, context());
        } catch (const EZtError &e) {
            error = e.message();
        }
        QVERIFY2(error.contains(QStringLiteral("Missing.xlsx")), qPrintable(error));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
        f.close();

        TZtReportContext noPanel = context();
        // No panel to compute results with.
        noPanel.frame = nullptr;
        // Even with a result already held for survey 100, the run must stop.
        m_results.getOrAdd(QStringLiteral("100"));
        const QString tree = out(QStringLiteral("nopanel.xlsx"));
        QVERIFY(!LakeReports_Run(rkTreeDiagram, ZtReportTemplateFile(rkTreeDiagram), tree,
                                 QStringLiteral("t"), false, false, true, noPanel));
        // Exactly one message; init cleared the list before this test.
        QCOMPARE(m_messages, QStringList{QStringLiteral("Frame Not Assigned in LakeReports_Run!")});
        QVERIFY(!QFile::exists(tree));
    }

    // With "View Results" the written file goes to the desktop's program; when none opens it the
    // user is told so.
    void viewOpensTheResult()
    {
        QList<QUrl> opened;
        bool accept = true;
        // Stands in for the desktop opener. It records each URL and reports success or failure
        // according to `accept`.
        ZtSetOpenUrlHook([&](const QUrl &url) {
            opened << url;
            return accept;
        });
        const QString file = out(QStringLiteral("view.xlsx"));
        QVERIFY(LakeReports_Run(rkLakeList, ZtReportTemplateFile(rkLakeList), file, QStringLiteral("t"), true,
                                true, false, context()));
        // Viewing on: exactly the written file is handed over, once, with no message.
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(file)});
        QVERIFY(m_messages.isEmpty());
        accept = false;
        QVERIFY(LakeReports_Run(rkLakeList, ZtReportTemplateFile(rkLakeList), file, QStringLiteral("t"), true,
                                true, false, context()));
        QCOMPARE(opened.size(), 2);
        // The notice may come as a handled message or as a modal window counted by ModalAnswers,
        // so the two counts together must be one.
        QCOMPARE(m_messages.size() + m_answers->seen.size(), 1);
        // Not opened after a failed run.
        try {
            // This template path does not exist, so the run throws before anything is written or
            // opened.
            LakeReports_Run(rkLakeList, file + QStringLiteral(".missing"), file, QStringLiteral("t"), true,
                            true, false, context());
        } catch (const EZtError &) {
        }
        QCOMPARE(opened.size(), 2);
        // Clears the hook so later tests use the normal opener.
        ZtSetOpenUrlHook({});
    }

    // The dialog: options by kind, the file check, runs into the default result file (twice, the
    // second replacing the first), in both languages.
    void dialog_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("allLakesShown");
        QTest::addColumn<bool>("allSurveysShown");
        // Columns: kind, whether "all lakes" is shown, and whether "all surveys" is shown. Only
        // the result report offers the survey option.
        QTest::newRow("lake list") << 0 << false << false;
        QTest::newRow("lake data") << 1 << true << false;
        QTest::newRow("by zone") << 2 << true << false;
        QTest::newRow("by date") << 3 << true << false;
        QTest::newRow("results") << 4 << false << true;
    }

    void dialog()
    {
        QFETCH(int, kind);
        QFETCH(bool, allLakesShown);
        QFETCH(bool, allSurveysShown);
        // Every kind shares one default result file, so the file is removed first to make its
        // reappearance meaningful.
        const QString result = ZtReportDefaultResultFile(kind);
        QVERIFY(result.endsWith(QStringLiteral("TempFile.xlsx")));
        QFile::remove(result);
        bool checked = false;
        // Runs while the dialog is shown modally. `checked` proves the dialog really appeared.
        m_answers->answers << [&](TFrmAABase *w) {
            auto *d = qobject_cast<TFrmFleXlsReportDialog *>(w);
            QVERIFY(d);
            checked = true;
            QCOMPARE(d->windowTitle(), d->title());
            QCOMPARE(d->PnlHeader->text(), QStringLiteral(" Print ") + d->title());
            QCOMPARE(d->ChkAllLakes->isVisibleTo(d), allLakesShown);
            QCOMPARE(d->ChkAllSurveys->isVisibleTo(d), allSurveysShown);
            // "All lakes" starts ticked only for the lake list (kind 0).
            QCOMPARE(d->ChkAllLakes->isChecked(), kind == 0);
            QVERIFY(d->ChkView->isChecked());
            // The file path and Browse stay disabled until "Save Results" is ticked.
            QVERIFY(!d->EdtFilePath->isEnabled() && !d->BtnBrowse->isEnabled());
            QCOMPARE(d->BtnSave->text(), QStringLiteral("Run"));
            QCOMPARE(d->LblSave->buddy(), d->ChkSave);
            saveScreenshot(d, QStringLiteral("report-dialog-%1.png").arg(kind));
            // The buttons follow the options closely: no empty band in between.
            const int optionsEnd = d->EdtFilePath->mapTo(d, QPoint(0, d->EdtFilePath->height())).y();
            // The gap between the bottom of the file field and the top of the Run button is at
            // most 40 px.
            QVERIFY2(d->BtnSave->mapTo(d, QPoint(0, 0)).y() - optionsEnd <= 40,
                     qPrintable(QString::number(d->BtnSave->mapTo(d, QPoint(0, 0)).y() - optionsEnd)));
            // Save without a file: the message, nothing written.
            d->ChkSave->setChecked(true);
            QVERIFY(d->BtnBrowse->isEnabled());
            d->BtnSave->click();
            // Exactly this message, and no file written.
            QCOMPARE(m_messages, QStringList{QStringLiteral(
                                     "File Name Must Be Selected When \"Save Results\" Is Checked!")});
            QVERIFY(!QFile::exists(result));
            // Into the default file, twice; the dialog stays open between runs.
            d->ChkSave->setChecked(false);
            d->ChkView->setChecked(false);
            d->BtnSave->click();
            QVERIFY(QFile::exists(result));
            const QDateTime first = QFileInfo(result).lastModified();
            // The wait lets the second write get a later modification time than the first.
            QTest::qWait(20);
            d->BtnSave->click();
            QVERIFY(QFileInfo(result).lastModified() > first);
            // Run does not close the dialog. Only Cancel does.
            QVERIFY(d->isVisible());
            d->BtnCancel->click();
        };
        // Blocks until the queued answer closes the dialog.
        ZtShowReportDialog(kind, context());
        QVERIFY(checked);
        // The last run's file must be a workbook the reader can open.
        QVERIFY(!XlsxTools::probe(result).contains(QStringLiteral("error")));
    }

    void dialogItalian()
    {
        ZtCurrentUser().Language = QStringLiteral("2");
        m_answers->answers << [](TFrmAABase *w) {
            // Unchecked cast: the only modal window here is the report dialog, as the seen count
            // below confirms.
            auto *d = static_cast<TFrmFleXlsReportDialog *>(w);
            QCOMPARE(d->windowTitle(), QStringLiteral("Report risultati delle rilevazioni"));
            QCOMPARE(d->BtnSave->text(), QStringLiteral("Esegui"));
            QCOMPARE(d->LblAllSurveys->text(), QStringLiteral("Includi tutte le rilevazioni"));
            saveScreenshot(d, QStringLiteral("report-dialog-it.png"));
            d->BtnCancel->click();
        };
        ZtShowReportDialog(rkTreeDiagram, context());
        // Exactly one modal window was shown.
        QCOMPARE(m_answers->seen.size(), 1);
    }

    // LibreOffice Calc opens each of the five results (one conversion of all five to PDF) and
    // shows their data.
    void libreOfficeOpensEveryReport()
    {
        QStringList files, titles;
        // All five kinds, with every lake and every survey included, each written to its own file.
        for (int kind = 0; kind <= 4; ++kind) {
            const QString file = out(QStringLiteral("lo-%1.xlsx").arg(kind));
            titles << ZtLocalizeControl(QString::number(2200 + 100 * kind));
            QVERIFY(LakeReports_Run(kind, ZtReportTemplateFile(kind), file, titles.last(), false, true, true,
                                    context()));
            files << file;
        }
        const QString pdfDir = ZtAppFolders().ReportsResults + QStringLiteral("pdf");
        QProcess lo;
        lo.setProcessChannelMode(QProcess::MergedChannels);
        // A private LibreOffice profile under the test folder, so the conversion never touches or
        // waits on the user's own profile. One headless process converts all five files.
        lo.start(QStringLiteral("soffice"),
                 QStringList{QStringLiteral("-env:UserInstallation=file://") + m_folder->path() +
                                 QStringLiteral("/lo"),
                             QStringLiteral("--headless"), QStringLiteral("--norestore"),
                             QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                             QStringLiteral("--outdir"), pdfDir} +
                     files);
        // Up to 240 s for the whole conversion.
        QVERIFY(lo.waitForFinished(240000));
        const QString log = QString::fromUtf8(lo.readAll());
        QCOMPARE(lo.exitCode(), 0);
        // LibreOffice can exit with 0 and still log a conversion error, so the log is searched
        // too.
        QVERIFY2(!log.contains(QStringLiteral("Error"), Qt::CaseInsensitive), qPrintable(log));
        for (int kind = 0; kind <= 4; ++kind) {
            const QString pdf = pdfDir + QStringLiteral("/lo-%1.pdf").arg(kind);
            QVERIFY2(QFile::exists(pdf), qPrintable(log));
            QProcess text;
            // pdftotext writes the text to standard output when given "-".
            text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
            QVERIFY(text.waitForFinished(60000));
            const QString content = QString::fromUtf8(text.readAllStandardOutput());
            // Each PDF must show its localized title and the first lake's name.
            QVERIFY2(content.contains(titles[kind]), qPrintable(content.left(400)));
            QVERIFY2(content.contains(QStringLiteral("Garda")), qPrintable(content.left(400)));
            // The first page as a picture, to look at the report as its reader will.
            const QString shots = qEnvironmentVariable("QUORVEL_SCREENSHOTS");
            // Images are taken only when the environment variable names a folder.
            if (!shots.isEmpty()) {
                QDir().mkpath(shots);
                const char *names[] = {"lake-list", "lake-data", "survey-zone", "survey-date",
                                       "survey-results"};
                // Renders page 1 only at 80 dpi into one PNG named report-<kind name>. pdftoppm
                // adds the .png extension.
                QProcess::execute(QStringLiteral("pdftoppm"),
                                  {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("80"),
                                   QStringLiteral("-singlefile"), QStringLiteral("-f"), QStringLiteral("1"),
                                   QStringLiteral("-l"), QStringLiteral("1"), pdf,
                                   shots + QStringLiteral("/report-%1").arg(QLatin1String(names[kind]))});
            }
        }
    }
};

int main(int argc, char *argv[])
{
    // The application object must exist before the test object, since the tests create widgets.
    TZtApplication app(argc, argv);
    TstBrowserReports test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_browser_reports.moc"
