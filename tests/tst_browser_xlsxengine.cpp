// The xlsx template engine: bands with master-detail nesting, typed values, pictures, what moves
// below repeated rows, what is kept, and untrusted templates. Results are read back by openpyxl.
#include "core/browser/TZtXlsxReport.h"
#include "core/data/EZtDataError.h"

#include "XlsxTools.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Encodes a 40×30 image filled with one colour as JPEG bytes in memory. A table column can then
// carry picture data with no file on disk, and the probe's "jpeg" format check relies on these
// bytes being a JPEG.
QByteArray jpeg(QColor color)
{
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(color);
    QByteArray bytes;
    QBuffer buf(&bytes);
    // The buffer must be open for writing before QImage::save can put the encoded bytes into the
    // array.
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "JPEG");
    return bytes;
}

// Two lakes; the first has two shore zones (one with a picture), the second none.
TZtReportFixedSource lakeSource()
{
    TZtReportFixedSource src;
    TZtReportTable lake;
    lake.columns = {QStringLiteral("ID"), QStringLiteral("Name"), QStringLiteral("Area")};
    lake.append({1, QStringLiteral("Garda"), 368.2});
    // The name mixes XML-special characters and quotes, so reading it back unchanged in A7 shows
    // that text is escaped when written. The area 18 is an int, which the test expects to see
    // flagged as an integer number.
    lake.append({2, QStringLiteral("Orta <&> \"Cusio\""), 18});
    TZtReportTable zone;
    zone.columns = {QStringLiteral("ID"), QStringLiteral("Shore"), QStringLiteral("Pic")};
    // master and link tie each Zone row to the current Lake row by ID. Both zones therefore nest
    // under Garda (ID 1), and Orta gets none.
    zone.master = QStringLiteral("Lake");
    zone.link = {QStringLiteral("ID")};
    zone.append({1, QStringLiteral("North"), jpeg(Qt::red)});
    // South has a null picture, so only North's JPEG is placed and exactly one image is expected.
    zone.append({1, QStringLiteral("South"), QVariant()});
    src.tables.insert(QStringLiteral("Lake"), lake);
    src.tables.insert(QStringLiteral("Zone"), zone);
    // Row 1 of the template reads this variable. The "unknown variable" case renames the same tag
    // to show that an unresolved name is an error.
    src.variables.insert(QStringLiteral("Report_Title"), QStringLiteral("Lake List Report"));
    return src;
}

// The {{#Lake}}/{{/Lake}} and {{#Zone}}/{{/Zone}} marker rows open and close bands and do not
// appear in the output. The template's 11 rows, minus 4 markers, plus one extra lake row and one
// extra zone row, give the 9 rows checked later. '#' in merges and formulas stands for the row's
// own number. The print area A1:D11, the name Totals on B10 and SUM(B5:B5) all refer to template
// rows, and all must shift with the expansion.
const char *kTemplate =
    R"json({"styles": {"title": {"bold": true, "size": 16}, "hdr": {"bold": true, "fill": "DCE6F1"},
 "cell": {"border": true}},
 "sheets": [{"name": "Lakes", "landscape": true, "fitToWidth": true, "columns": {"A": 20, "B": 12},
   "printArea": "A1:D11", "printTitles": "3:3", "footer": "Page &P",
   "rows": [
     {"cells": [{"v": "{{Report_Title}}", "s": "title"}], "merge": ["A#:D#"]},
     {"cells": ["Date:", "{{Current_Date}}"]},
     {"cells": [{"v": "Name", "s": "hdr"}, {"v": "Area", "s": "hdr"}]},
     {"cells": ["{{#Lake}}"]},
     {"cells": [{"v": "{{Lake.Name}}", "s": "cell"}, {"v": "{{Lake.Area}}", "s": "cell"},
                "ID {{Lake.ID}}: {{Lake.Name}}", "=B#*2"], "merge": ["D#:E#"], "height": 18},
     {"cells": ["{{#Zone}}"]},
     {"cells": [null, "{{Zone.Shore}}", "{{image Zone.Pic}}"], "merge": ["C#:D#"]},
     {"cells": ["{{/Zone}}"]},
     {"cells": ["{{/Lake}}"]},
     {"cells": ["Total", "=SUM(B5:B5)", "=$B$2"]},
     {"cells": ["below"], "merge": ["A#:C#"]}
   ]}],
 "names": {"Totals": "Lakes!$B$10"}})json";

// Lakes with a two-row band of shore zones, a subtotal per lake and totals below.
const char *kFormulaTemplate = R"json({"sheets": [{"name": "F", "rows": [
             {"cells": ["Lake", "Value"]},
             {"cells": ["{{#Lake}}"]},
             {"cells": ["{{Lake.Name}}", "{{Lake.ID}}"]},
             {"cells": ["{{#Zone}}"]},
             {"cells": ["{{Zone.Shore}}", "{{Zone.Len}}"]},
             {"cells": ["double", "=B5*2"]},
             {"cells": ["{{/Zone}}"]},
             {"cells": ["subtotal", "=SUM(B5:B6)"]},
             {"cells": ["{{/Lake}}"]},
             {"cells": ["total", "=SUM(B3:B8)"]},
             {"cells": ["zones", "=COUNTA(A5:A5)"]}]}]})json";

// Reads a cell's "text" from the probe's JSON. A missing or non-text cell gives an empty string,
// so a mismatch fails the comparison instead of crashing.
QString text(const QJsonObject &cells, const char *ref)
{
    return cells.value(QLatin1String(ref)).toObject().value(QStringLiteral("text")).toString();
}

} // namespace

// Each test runs TZtXlsxReport on a template in one shared temporary directory, then inspects the
// result through XlsxTools::probe. Cells come back keyed by reference, with "text", "number",
// "date" or "formula" fields.
class TestXlsxEngine : public QObject
{
    Q_OBJECT

private slots:
    // Builds the shared template once for the tests that use it. makeTemplate returns an empty
    // string on success and error text otherwise, and QCOMPARE then shows that text.
    void initTestCase()
    {
        // Every path in these tests lies under m_dir, so nothing can run if the directory could
        // not be created.
        QVERIFY(m_dir.isValid());
        m_template = m_dir.filePath(QStringLiteral("template.xlsx"));
        QCOMPARE(XlsxTools::makeTemplate(kTemplate, m_template), QString());
    }

    // Bands repeat per master row with their details; values keep their types; what lies below
    // moves down with merged ranges, formulas, defined names and the print area.
    void fillsNestedBands()
    {
        TZtReportFixedSource src = lakeSource();
        TZtXlsxReport report;
        // Current_Date is not a source variable. It is supplied as a named value, and row 2 of the
        // template needs it or the run fails on an unknown variable.
        report.setNamedValue(QStringLiteral("Current_Date"), QDateTime(QDate(2026, 12, 13), QTime(4, 48)));
        const QString out = m_dir.filePath(QStringLiteral("nested.xlsx"));
        report.run(m_template, out, src);
        const QJsonObject wb = XlsxTools::probe(out);
        // probe reports its own failures under an "error" key. QVERIFY2 prints that text instead
        // of letting later comparisons fail obscurely.
        QVERIFY2(!wb.contains(QStringLiteral("error")),
                 qPrintable(wb.value(QStringLiteral("error")).toString()));
        const QJsonObject sheet = wb.value(QStringLiteral("sheets")).toArray().at(0).toObject();
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();

        // Rows: 1 title, 2 date, 3 header, 4 Garda, 5-6 its zones, 7 Orta, 8 total, 9 below.
        QCOMPARE(text(cells, "A1"), QStringLiteral("Lake List Report"));
        // The date arrives as a real date cell, not text, and the probe renders it with seconds.
        // The check on the next lines shows the template's date format was applied to it.
        QCOMPARE(cells.value(QStringLiteral("B2")).toObject().value(QStringLiteral("date")).toString(),
                 QStringLiteral("2026-12-13 04:48:00"));
        QCOMPARE(sheet.value(QStringLiteral("formats")).toObject().value(QStringLiteral("B2")).toString(),
                 QStringLiteral("mm/dd/yyyy hh:mm"));
        QCOMPARE(text(cells, "A4"), QStringLiteral("Garda"));
        // Garda's area must come back as a number, not the text "368.2".
        QCOMPARE(cells.value(QStringLiteral("B4")).toObject().value(QStringLiteral("number")).toDouble(),
                 368.2);
        QCOMPARE(text(cells, "C4"), QStringLiteral("ID 1: Garda"));
        QCOMPARE(text(cells, "B5"), QStringLiteral("North"));
        QCOMPARE(text(cells, "B6"), QStringLiteral("South"));
        QCOMPARE(text(cells, "A7"), QStringLiteral("Orta <&> \"Cusio\""));
        const QJsonObject orta = cells.value(QStringLiteral("B7")).toObject();
        QCOMPARE(orta.value(QStringLiteral("number")).toInt(), 18);
        // The int flag separates 18, an int in the source, from a floating value.
        QVERIFY(orta.value(QStringLiteral("int")).toBool());
        QVERIFY(!cells.contains(QStringLiteral("B8")) || text(cells, "A8") == QStringLiteral("Total"));
        QCOMPARE(text(cells, "A8"), QStringLiteral("Total"));
        QCOMPARE(text(cells, "A9"), QStringLiteral("below"));
        // maxRow 9 shows nothing is left below "below": 11 template rows − 4 markers + 1 extra
        // lake row + 1 extra zone row.
        QCOMPARE(sheet.value(QStringLiteral("maxRow")).toInt(), 9);

        // Formulas: the band's own reference follows each repetition; a range over the band grows
        // to all its rows; an absolute reference above stays.
        auto formula = [&](const char *ref) {
            return cells.value(QLatin1String(ref)).toObject().value(QStringLiteral("formula")).toString();
        };
        QCOMPARE(formula("D4"), QStringLiteral("=B4*2"));
        QCOMPARE(formula("D7"), QStringLiteral("=B7*2"));
        // The template's SUM(B5:B5) covered only the band's single row. It grows to B4:B7, the
        // first to the last row generated for Lake, including the zone rows nested between.
        QCOMPARE(formula("B8"), QStringLiteral("=SUM(B4:B7)"));
        QCOMPARE(formula("C8"), QStringLiteral("=$B$2"));

        QStringList merged;
        for (const QJsonValue &v : sheet.value(QStringLiteral("merged")).toArray())
            merged << v.toString();
        // D#:E# is repeated for each lake row (4, 7) and C#:D# for each zone row (5, 6). A#:C#
        // moved with "below" from template row 11 to row 9. The comparison depends on the order in
        // which the probe lists the ranges.
        QCOMPARE(merged,
                 QStringList({QStringLiteral("A1:D1"), QStringLiteral("A9:C9"), QStringLiteral("C5:D5"),
                              QStringLiteral("C6:D6"), QStringLiteral("D4:E4"), QStringLiteral("D7:E7")}));
        // The defined name followed the Total row from template row 10 to output row 8.
        QCOMPARE(wb.value(QStringLiteral("names")).toObject().value(QStringLiteral("Totals")).toString(),
                 QStringLiteral("Lakes!$B$8"));
        // The print area loses two rows, as the sheet does (11 to 9), and comes back in absolute
        // form.
        QCOMPARE(sheet.value(QStringLiteral("printArea")).toString(), QStringLiteral("$A$1:$D$9"));

        // One picture, for the zone that has one, over its merged range C:D of its row.
        const QJsonArray images = sheet.value(QStringLiteral("images")).toArray();
        // Only North has a picture. South's null value produces no image and no error.
        QCOMPARE(images.size(), 1);
        const QJsonObject img = images.at(0).toObject();
        // The anchor is 0-based. Columns 2 to 4 span C and D up to the start of E, and rows 4 to 5
        // span row 5 only, which is the merged C5:D5 of North's row.
        QCOMPARE(img.value(QStringLiteral("fromCol")).toInt(), 2);
        QCOMPARE(img.value(QStringLiteral("fromRow")).toInt(), 4); // 0-based: row 5
        QCOMPARE(img.value(QStringLiteral("toCol")).toInt(), 4);
        QCOMPARE(img.value(QStringLiteral("toRow")).toInt(), 5);
        QCOMPARE(img.value(QStringLiteral("format")).toString(), QStringLiteral("jpeg"));

        // Kept: print setup, widths, heights of repeated rows, footer.
        QCOMPARE(sheet.value(QStringLiteral("orientation")).toString(), QStringLiteral("landscape"));
        QVERIFY(sheet.value(QStringLiteral("fitToPage")).toBool());
        QCOMPARE(sheet.value(QStringLiteral("fitToWidth")).toInt(), 1);
        QCOMPARE(sheet.value(QStringLiteral("printTitleRows")).toString(), QStringLiteral("3:3"));
        QCOMPARE(sheet.value(QStringLiteral("footer")).toString(), QStringLiteral("Page &P"));
        // Column A's width of 20 is kept from the template.
        QCOMPARE(sheet.value(QStringLiteral("widths")).toObject().value(QStringLiteral("A")).toDouble(),
                 20.0);
        // The height set on the band's template row is copied to every repetition: both lake rows,
        // 4 and 7.
        QCOMPARE(sheet.value(QStringLiteral("heights")).toObject().value(QStringLiteral("4")).toDouble(),
                 18.0);
        QCOMPARE(sheet.value(QStringLiteral("heights")).toObject().value(QStringLiteral("7")).toDouble(),
                 18.0);

        // Shared strings hold each text once; no calculation chain; recalculated on load.
        const QString sst = wb.value(QStringLiteral("sharedStrings")).toString();
        // ">Garda<" matches only a string item that is exactly "Garda". One match means the text
        // is stored once in the shared strings.
        QCOMPARE(sst.count(QStringLiteral(">Garda<")), 1);
        // The workbook is flagged so that its formulas are recalculated when it is opened, and no
        // part of the package may be a calculation chain.
        QVERIFY(wb.value(QStringLiteral("workbookXml"))
                    .toString()
                    .contains(QStringLiteral("fullCalcOnLoad=\"1\"")));
        for (const QJsonValue &p : wb.value(QStringLiteral("parts")).toArray())
            QVERIFY(!p.toString().contains(QStringLiteral("calcChain")));
    }

    // An empty master: its band rows vanish and what follows moves up.
    void emptyBandCollapses()
    {
        TZtReportFixedSource src = lakeSource();
        // The Lake table and its columns remain, and only the rows go. The band therefore runs
        // zero times, and so does the nested Zone band, whatever Zone holds.
        src.tables[QStringLiteral("Lake")].rows.clear();
        TZtXlsxReport report;
        // Row 2 still reads Current_Date, so it must be supplied even though the date is not
        // checked.
        report.setNamedValue(QStringLiteral("Current_Date"), QDateTime::currentDateTime());
        const QString out = m_dir.filePath(QStringLiteral("empty.xlsx"));
        report.run(m_template, out, src);
        const QJsonObject sheet =
            XlsxTools::probe(out).value(QStringLiteral("sheets")).toArray().at(0).toObject();
        const QJsonObject cells = sheet.value(QStringLiteral("cells")).toObject();
        // With no lake or zone rows, only title, date, header, Total and "below" remain, so Total
        // moves up from row 8 to row 4.
        QCOMPARE(text(cells, "A4"), QStringLiteral("Total"));
        QCOMPARE(text(cells, "A5"), QStringLiteral("below"));
        // Garda's zone picture is never placed, because no Lake repetition exists to host its
        // zones.
        QVERIFY(sheet.value(QStringLiteral("images")).toArray().isEmpty());
    }

    // Formulas around multi-row and nested bands: a reference into a band's rows grows to every row
    // generated for the repetition the formula belongs to (all of them below the band), a reference
    // within one repetition follows it, an empty band's range vanishes as deleted rows do. Checked
    // as text by openpyxl and as values by LibreOffice Calc recalculating the workbook.
    void formulasFollowBands()
    {
        // A second template is built per run in the same directory. Its Lake band has a two-row
        // Zone band (value, double), a subtotal per lake, a total and a COUNTA below.
        const QString tpl = m_dir.filePath(QStringLiteral("formulas.xlsx"));
        QCOMPARE(XlsxTools::makeTemplate(kFormulaTemplate, tpl), QString());
        TZtReportFixedSource src;
        TZtReportTable lake;
        lake.columns = {QStringLiteral("ID"), QStringLiteral("Name")};
        lake.append({1, QStringLiteral("Garda")});
        lake.append({2, QStringLiteral("Orta")});
        // Iseo has no zones, so its subtotal range covers no rows at all. This is the "empty band"
        // case that becomes #REF!.
        lake.append({3, QStringLiteral("Iseo")}); // no zones
        TZtReportTable zone;
        zone.columns = {QStringLiteral("ID"), QStringLiteral("Shore"), QStringLiteral("Len")};
        zone.master = QStringLiteral("Lake");
        zone.link = {QStringLiteral("ID")};
        zone.append({1, QStringLiteral("N"), 1});
        zone.append({1, QStringLiteral("S"), 2});
        zone.append({1, QStringLiteral("E"), 3});
        zone.append({2, QStringLiteral("W"), 10});
        src.tables.insert(QStringLiteral("Lake"), lake);
        src.tables.insert(QStringLiteral("Zone"), zone);
        const QString out = m_dir.filePath(QStringLiteral("formulas-out.xlsx"));
        // A fresh report object is enough here, because this template names no variables.
        TZtXlsxReport().run(tpl, out, src);

        // Rows: 2 Garda, 3-8 its zones (value, double), 9 subtotal, 10 Orta, 11-12, 13 subtotal,
        // 14 Iseo, 15 subtotal, 16 total, 17 zones.
        const QJsonObject cells =
            XlsxTools::probe(out).value(QStringLiteral("sheets")).toArray().at(0).toObject().value(
                QStringLiteral("cells")).toObject();
        auto formula = [&](const QString &ref) {
            return cells.value(ref).toObject().value(QStringLiteral("formula")).toString();
        };
        // Traced through the band layout: "=B5*2" sits in the zone's second row and follows its
        // repetition, so Garda's first zone gives B4=B3*2. SUM(B5:B6) spans one Zone band and
        // grows to all of a lake's zone rows: B3:B8 for Garda, B11:B12 for Orta. SUM(B3:B8) spans
        // the Lake band's interior and becomes B2:B15.
        const std::pair<const char *, const char *> expected[] = {
            {"B4", "=B3*2"},          {"B8", "=B7*2"},          {"B9", "=SUM(B3:B8)"},
            {"B12", "=B11*2"},        {"B13", "=SUM(B11:B12)"}, {"B15", "=SUM(#REF!)"},
            {"B16", "=SUM(B2:B15)"},  {"B17", "=COUNTA(A3:A11)"}};
        for (const auto &[ref, f] : expected)
            QCOMPARE(formula(QLatin1String(ref)), QLatin1String(f));

        // The values are recalculated by LibreOffice. Each inner list is one sheet row, starting
        // at index 0, with column B at index 1.
        const QList<QStringList> values = XlsxTools::calcValues(out, m_dir.path());
        QVERIFY(values.size() >= 17);
        // Maps a 1-based sheet row to the list. QStringList::value gives an empty string for a
        // missing column instead of failing.
        auto value = [&](int row) { return values[row - 1].value(1); };
        QCOMPARE(value(4), QStringLiteral("2"));
        // Garda's column B holds 1, 2, 2, 4, 3, 6, which sum to 18.
        QCOMPARE(value(9), QStringLiteral("18"));  // 1+2+3 and their doubles
        QCOMPARE(value(13), QStringLiteral("30")); // 10 + 20
        QCOMPARE(value(15), QStringLiteral("#REF!"));
        // A3:A11 runs from Garda's first zone row to Orta's only zone row. Each of its 9 rows has
        // text in A: values, "double", "subtotal" and Orta's name.
        QCOMPARE(value(17), QStringLiteral("9")); // texts from Garda's first zone to Orta's last
    }

    // Numbers are written as the decimals the cell shows: a single-precision value as the decimal
    // it holds, any value rounded to its format's decimals; a format with optional decimals shows
    // a whole number without a bare decimal point; General keeps every digit.
    void numbersFollowTheirFormat_data()
    {
        // format goes into the template's style. written is the number expected in the cell, and
        // shownFormat is the format the probe reports afterwards. That format differs from format
        // when optional decimals are dropped for a whole number.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<double>("written");
        QTest::addColumn<QString>("shownFormat");
        // 0.35f widened to double would be 0.3499999940395355. The engine writes the decimal the
        // float holds, 0.35.
        QTest::newRow("float, two decimals") << "0.00" << QVariant(0.35f) << 0.35 << "0.00";
        // The same artefact passed as a double still shows as 0.35 at two decimals, so it is
        // written rounded.
        QTest::newRow("float artefact, two decimals") << "0.00" << QVariant(0.3499999940395355) << 0.35
                                                      << "0.00";
        QTest::newRow("float, General") << "General" << QVariant(0.35f) << 0.35 << "General";
        // Under General no rounding applies, so the double keeps every digit.
        QTest::newRow("double, General") << "General" << QVariant(0.3499999940395355) << 0.3499999940395355
                                         << "General";
        QTest::newRow("optional decimals, fraction") << "#,##0.####" << QVariant(368.25) << 368.25
                                                     << "#,##0.####";
        // A whole value under an optional-decimals format is written with #,##0, so the cell shows
        // no bare trailing point. An int in the next row takes the same path.
        QTest::newRow("optional decimals, whole") << "#,##0.####" << QVariant(368.0) << 368.0 << "#,##0";
        QTest::newRow("optional decimals, integer") << "#,##0.####" << QVariant(49000) << 49000.0 << "#,##0";
        // Four optional decimals round 2350.123456 to 2350.1235.
        QTest::newRow("optional decimals, rounded") << "#,##0.####" << QVariant(2350.123456) << 2350.1235
                                                    << "#,##0.####";
        // No decimals: 1234.5 rounds to 1235, half away from zero.
        QTest::newRow("no decimals") << "#,##0" << QVariant(1234.5) << 1235.0 << "#,##0";
        // 0.35 is held just below 0.35 in binary: rounded as written, as a spreadsheet shows it.
        QTest::newRow("half of a shown decimal") << "0.0" << QVariant(0.35) << 0.4 << "0.0";
        // As in the row above, the decimal as written decides, so −2.675 becomes −2.68.
        QTest::newRow("negative half") << "0.00" << QVariant(-2.675) << -2.68 << "0.00";
        // The percent format shows 12.3%, so the stored fraction is rounded to three decimals,
        // 0.123.
        QTest::newRow("percent") << "0.0%" << QVariant(0.12345) << 0.123 << "0.0%";
    }

    void numbersFollowTheirFormat()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(double, written);
        QFETCH(QString, shownFormat);
        const QString tpl = m_dir.filePath(QStringLiteral("number.xlsx"));
        // The format is pasted into the JSON without escaping. It therefore must not contain a
        // quote or a backslash, which holds for every row above.
        const QByteArray json = "{\"styles\": {\"n\": {\"numFmt\": \"" + format.toUtf8() +
                                "\"}}, \"sheets\": [{\"name\": \"N\", \"rows\": [{\"cells\": "
                                "[{\"v\": \"{{Value}}\", \"s\": \"n\"}]}]}]}";
        // Every data row rewrites the same template and output paths, one run at a time.
        QCOMPARE(XlsxTools::makeTemplate(json, tpl), QString());
        TZtReportFixedSource src;
        src.variables.insert(QStringLiteral("Value"), value);
        const QString out = m_dir.filePath(QStringLiteral("number-out.xlsx"));
        TZtXlsxReport().run(tpl, out, src);
        const QJsonObject sheet =
            XlsxTools::probe(out).value(QStringLiteral("sheets")).toArray().at(0).toObject();
        QCOMPARE(sheet.value(QStringLiteral("cells")).toObject().value(QStringLiteral("A1")).toObject().value(
                     QStringLiteral("number")).toDouble(),
                 written);
        // A cell the probe lists without a format counts as General.
        QCOMPARE(sheet.value(QStringLiteral("formats")).toObject().value(QStringLiteral("A1")).toString(
                     QStringLiteral("General")),
                 shownFormat);
    }

    // Untrusted or damaged templates and unknown tags: a clear error naming the template, and the
    // result file (here a previous good one) left as it was.
    void badTemplatesFailCleanly_data()
    {
        QTest::addColumn<QString>("maker"); // python code writing the template to sys.argv[1]
        QTest::addColumn<QString>("expected");
        // Each script opens the good template (argv[2]) and writes a new archive (argv[1]). Most
        // cases copy every entry and then damage exactly one thing.
        const QString copy = QStringLiteral("import sys,zipfile\nsrc=zipfile.ZipFile(sys.argv[2])\n"
                                            "z=zipfile.ZipFile(sys.argv[1],'w',zipfile.ZIP_DEFLATED)\n");
        // A "../" entry name must be refused before anything is unpacked.
        QTest::newRow("path outside the archive")
            << copy + QStringLiteral("[z.writestr(n,src.read(n)) for n in src.namelist()]\n"
                                     "z.writestr('../../evil.txt','x')\nz.close()")
            << QStringLiteral("leaves the archive");
        QTest::newRow("absolute path")
            << copy + QStringLiteral("[z.writestr(n,src.read(n)) for n in src.namelist()]\n"
                                     "z.writestr('/etc/evil.txt','x')\nz.close()")
            << QStringLiteral("leaves the archive");
        // 300 blocks of 1 MiB of zeros compress to very little, yet unpacked they pass the 256 MB
        // limit named in the message.
        QTest::newRow("zip bomb")
            << copy + QStringLiteral(
                          "[z.writestr(n,src.read(n)) for n in src.namelist()]\n"
                          "w=z.open('xl/media/big.bin','w',force_zip64=True)\n"
                          "blk=bytes(1<<20)\n[w.write(blk) for i in range(300)]\nw.close()\nz.close()")
            << QStringLiteral("exceed 256 MB");
        // 4100 empty extra entries must trip the entry-count limit, whatever their size.
        QTest::newRow("too many entries")
            << copy + QStringLiteral("[z.writestr(n,src.read(n)) for n in src.namelist()]\n"
                                     "[z.writestr('xl/x/%d.bin'%i,'') for i in range(4100)]\nz.close()")
            << QStringLiteral("too many entries");
        // Dropping the last 40 bytes of sheet1.xml cuts its closing tags, and the error must name
        // that part.
        QTest::newRow("broken XML")
            << copy + QStringLiteral("[z.writestr(n,src.read(n)[:-40] if n=='xl/worksheets/sheet1.xml' "
                                     "else src.read(n)) for n in src.namelist()]\nz.close()")
            << QStringLiteral("\"xl/worksheets/sheet1.xml\" is not well-formed XML");
        // The workbook still lists the sheet "Lakes", but its part is gone.
        QTest::newRow("missing sheet")
            << copy + QStringLiteral("[z.writestr(n,src.read(n)) for n in src.namelist() "
                                     "if n!='xl/worksheets/sheet1.xml']\nz.close()")
            << QStringLiteral("the sheet \"Lakes\" is missing");
        // Plain bytes that are not a zip at all.
        QTest::newRow("not a workbook")
            << QStringLiteral("import sys\nopen(sys.argv[1],'wb').write(b'plain text, no zip')")
            << QStringLiteral("not a workbook package");
        // The renamed tag stays in sheet1.xml only, so the engine meets a variable that neither
        // the source nor the named values define.
        QTest::newRow("unknown variable")
            << copy + QStringLiteral("[z.writestr(n,src.read(n).replace(b'Report_Title',b'No_Such_Name') "
                                     "if n=='xl/worksheets/sheet1.xml' else src.read(n)) for n in "
                                     "src.namelist()]\nz.close()")
            << QStringLiteral("there is no variable \"No_Such_Name\"");
        // The closing tag names a different band, so the Lake band opened in template row 4 never
        // closes.
        QTest::newRow("band not closed")
            << copy + QStringLiteral("[z.writestr(n,src.read(n).replace(b'{{/Lake}}',b'{{/Lakes}}') "
                                     "if n=='xl/worksheets/sheet1.xml' else src.read(n)) for n in "
                                     "src.namelist()]\nz.close()")
            << QStringLiteral("the band \"Lake\" opened in row 4 is not closed");
    }

    void badTemplatesFailCleanly()
    {
        QFETCH(QString, maker);
        QFETCH(QString, expected);
        // The file name comes from the data tag with spaces turned into underscores, so each case
        // leaves its own template in m_dir.
        const QString bad =
            m_dir.filePath(QStringLiteral("bad-%1.xlsx").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        // Runs the row's script with the damaged path and the good template as its two arguments.
        // Output starting with "ERROR:" means the script itself failed.
        const QByteArray made = XlsxTools::python({QStringLiteral("-c"), maker, bad, m_template});
        QVERIFY2(!made.startsWith("ERROR:"), made.constData());

        // A previous result with known bytes. A failed run must leave it exactly as it was.
        const QString out = m_dir.filePath(QStringLiteral("previous.xlsx"));
        QFile previous(out);
        QVERIFY(previous.open(QIODevice::WriteOnly));
        previous.write("previous good report");
        previous.close();
        // This path does not exist beforehand, and a failed run must not create it.
        const QString fresh = m_dir.filePath(QStringLiteral("never.xlsx"));

        TZtReportFixedSource src = lakeSource();
        TZtXlsxReport report;
        report.setNamedValue(QStringLiteral("Current_Date"), QDateTime::currentDateTime());
        // Both targets are tried. Each must end in an EZtError that names the problem and the
        // template.
        for (const QString &target : {out, fresh}) {
            QString message;
            // If run does not throw, message stays empty and the contains check below fails.
            try {
                report.run(bad, target, src);
            } catch (const EZtError &e) {
                message = e.message();
            }
            QVERIFY2(message.contains(expected), qPrintable(message));
            QVERIFY2(message.contains(QFileInfo(bad).fileName()), qPrintable(message));
        }
        QVERIFY(!QFile::exists(fresh));
        QVERIFY(previous.open(QIODevice::ReadOnly));
        QCOMPARE(previous.readAll(), QByteArray("previous good report"));
    }

private:
    // One directory for the whole test object, removed with it. The shared template, per-test
    // templates and all outputs live here.
    QTemporaryDir m_dir;
    QString m_template;
};

// QTEST_GUILESS_MAIN runs with a QCoreApplication, so image encoding and the reports need no
// display.
QTEST_GUILESS_MAIN(TestXlsxEngine)
#include "tst_browser_xlsxengine.moc"
