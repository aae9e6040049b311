/*
 * Fills a workbook template with report data and writes the filled sheets back into the same
 * in-memory package. Each sheet's rows are parsed into row templates in which marker cells
 * {{#band}} and {{/band}} enclose rows that repeat once per data row of the named data set, and
 * tags {{variable}}, {{band.field}} and {{image band.field}} are replaced with values. The layout
 * turns the template rows into a list of output rows, each tied to a tree of band contexts; the
 * writer then emits cells from that list and moves formulas, merged ranges, conditional and other
 * ranges, defined names and drawing anchors to the rows they now name. fill runs the steps in a
 * fixed order: workbook and shared strings, parsing of every sheet, layout of every sheet, writing
 * of every sheet, then styles, strings and workbook. Pictures, new number formats, cell styles and
 * shared strings are added to the package as needed, and the calculation chain is dropped.
 */
#include "core/browser/TZtXlsxReport.h"

#include "core/app/ZtConvert.h"
#include "core/browser/TZtXlsxPackage.h"
#include "core/data/EZtDataError.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <memory>
#include <pugixml.hpp>
#include <vector>

namespace {
// Rounds the decimal a double is written as (its shortest form), half away from zero: 0.35 to one
// decimal gives 0.4 as a spreadsheet shows it, although its binary value lies just below 0.35.
double roundShown(double value, int decimals)
{
    char buf[40];
    // The scientific form puts the shortest digits before the 'e' and the exponent after it; for
    // 0.35 that is "3.5e-01".
    const auto res = std::to_chars(buf, buf + sizeof buf - 8, value, std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    // A text without an exponent, such as "inf" or "nan", is returned unchanged.
    if (e == std::string::npos)
        return value;
    // Adding the decimals to the exponent moves the decimal point in the text, not in binary:
    // "3.5e-01" with one decimal becomes "3.5e0", which reads back as exactly 3.5.
    const std::string scaled = text.substr(0, e + 1) + std::to_string(std::stoi(text.substr(e + 1)) + decimals);
    double y = value;
    std::from_chars(scaled.data(), scaled.data() + scaled.size(), y);
    // std::round rounds halves away from zero, so 3.5 gives 4 and -3.5 gives -4; dividing by 10
    // gives 0.4 in the 0.35 example.
    return std::round(y) / std::pow(10.0, decimals);
}


// Relationship types and content types are compared as exact texts with the package's parts.
constexpr const char *kRelDrawing =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/drawing";
constexpr const char *kRelImage = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/image";
constexpr const char *kRelSheet =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr const char *kRelStrings =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr const char *kRelCalcChain =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
constexpr const char *kRelStyles =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr const char *kCtDrawing = "application/vnd.openxmlformats-officedocument.drawing+xml";
constexpr const char *kCtStrings =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";

// ---------------------------------------------------------------------------------------------
// Small helpers

QString columnName(int col) // 0-based
{
    // Bijective base 26 on the 1-based column: 0 gives "A", 25 gives "Z", 27 gives 28, which
    // yields 'B' and then 1, which yields 'A', hence "AB".
    QString s;
    for (int c = col + 1; c > 0; c = (c - 1) / 26)
        s.prepend(QChar(u'A' + (c - 1) % 26));
    return s;
}

// "AB12" -> column 27 (0-based), row 12; false when the text is no cell reference.
bool parseCell(QStringView ref, int &col, int &row, bool *absCol = nullptr, bool *absRow = nullptr)
{
    // Accepts an optional '$', one to three ASCII letters (either case), an optional '$', then
    // digits that must end the text. "A", "A0", "A1B" and "ABCD1" are refused.
    int i = 0, n = int(ref.size());
    bool ac = false, ar = false;
    if (i < n && ref[i] == u'$') {
        ac = true;
        ++i;
    }
    int c = 0, letters = 0;
    // The ASCII bound keeps letters such as 'é' from yielding column values outside A to Z.
    while (i < n && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - u'A' + 1);
        ++i;
        ++letters;
    }
    if (letters == 0 || letters > 3)
        return false;
    if (i < n && ref[i] == u'$') {
        ar = true;
        ++i;
    }
    int r = 0, digits = 0;
    while (i < n && ref[i].isDigit()) {
        r = r * 10 + ref[i].digitValue();
        ++i;
        ++digits;
    }
    // A row of 0 is no cell; rows are returned 1-based and columns 0-based.
    if (digits == 0 || i != n || r == 0)
        return false;
    col = c - 1;
    row = r;
    if (absCol)
        *absCol = ac;
    if (absRow)
        *absRow = ar;
    return true;
}

void appendEscaped(QByteArray &out, const QByteArray &utf8, bool attribute = false)
{
    for (char ch : utf8) {
        const auto u = static_cast<unsigned char>(ch);
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            if (attribute)
                out += "&quot;";
            else
                out += ch;
            break;
        default:
            if (u < 0x20 && ch != '\t' && ch != '\n' && ch != '\r') {
                char buf[16];
                std::snprintf(buf, sizeof buf, "_x%04X_", unsigned(u));
                out += buf;
            } else
                out += ch;
        }
    }
}

// std::to_chars without a format writes the shortest text that reads back as the same double, e.g.
// 0.1 as "0.1".
void appendNumber(QByteArray &out, double v)
{
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(res.ptr - buf));
}

void appendInt(QByteArray &out, qint64 v)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, int(res.ptr - buf));
}

// Gives the same form TCell::style holds, e.g. 5 gives ` s="5"`.
QByteArray styleAttribute(int style)
{
    QByteArray a(" s=\"");
    appendInt(a, style);
    a += '"';
    return a;
}

// Lets pugixml serialise straight into a QByteArray.
struct QByteArrayWriter : pugi::xml_writer
{
    QByteArray *out;
    void write(const void *data, size_t size) override
    {
        out->append(static_cast<const char *>(data), int(size));
    }
};

// format_raw adds no indentation or line breaks, so the text content of the parts keeps its
// whitespace as read.
QByteArray serialize(const pugi::xml_document &doc)
{
    QByteArray out;
    QByteArrayWriter w;
    w.out = &out;
    doc.save(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// Serialises one node with its subtree; used to keep <si> entries and cell children byte for byte.
QByteArray serializeNode(const pugi::xml_node &node)
{
    QByteArray out;
    QByteArrayWriter w;
    w.out = &out;
    node.print(w, "", pugi::format_raw, pugi::encoding_utf8);
    return out;
}

// "xl/workbook.xml" gives "xl/"; a name without a slash gives an empty text.
QString dirOf(const QString &part)
{
    const int slash = part.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : part.left(slash + 1);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; an empty part gives the package
// relationships "_rels/.rels".
QString relsOf(const QString &part)
{
    return dirOf(part) + QStringLiteral("_rels/") + part.mid(part.lastIndexOf(QLatin1Char('/')) + 1) +
           QStringLiteral(".rels");
}

// The part a relationship target names, relative to the part holding the relationship.
QString resolveTarget(const QString &fromPart, const QString &target)
{
    // Examples: "worksheets/sheet1.xml" from "xl/workbook.xml" gives "xl/worksheets/sheet1.xml";
    // "../media/a.jpeg" from "xl/drawings/drawing1.xml" gives "xl/media/a.jpeg";
    // "/xl/workbook.xml" gives "xl/workbook.xml". A ".." above the root is dropped.
    QString path = target.startsWith(QLatin1Char('/')) ? target.mid(1) : dirOf(fromPart) + target;
    QStringList out;
    for (const QString &p : path.split(QLatin1Char('/'))) {
        if (p == QLatin1String(".."))
            out.isEmpty() ? void() : out.removeLast();
        else if (!p.isEmpty() && p != QLatin1String("."))
            out << p;
    }
    return out.join(QLatin1Char('/'));
}

QString localName(const char *name)
{
    // Element and attribute names are compared without their namespace prefix, so "x:row" and
    // "row" both match "row".
    const char *colon = std::strrchr(name, ':');
    return QString::fromUtf8(colon ? colon + 1 : name);
}

QString prefixOf(const char *name)
{
    const char *colon = std::strrchr(name, ':');
    // The prefix keeps its colon ("x:worksheet" gives "x:"), so new elements can be named prefix +
    // local name in the same way as the template's.
    return colon ? QString::fromUtf8(name, int(colon - name + 1)) : QString();
}

pugi::xml_node childLocal(const pugi::xml_node &parent, const char *local)
{
    // Returns the first element child with that local name, or pugixml's null node, whose lookups
    // again give null nodes, so chained calls on a missing element give null as well.
    for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && localName(c.name()) == QLatin1String(local))
            return c;
    return {};
}

// ---------------------------------------------------------------------------------------------
// Template model

struct TSegment
{
    // Text is literal text, Variable is {{name}}, Field is {{band.field}} and Image is {{image
    // band.field}}; for the last two, text holds the band and field the field name.
    enum Kind
    {
        Text,
        Variable,
        Field,
        Image
    } kind = Text;
    QString text; // literal text, variable name or band name
    QString field;
    // The field's column in the data set last seen (looked up once, not per row).
    mutable const TZtReportTable *table = nullptr;
    mutable int column = -1;
};

struct TCell
{
    // 0-based column of the cell.
    int col = 0;
    QByteArray ref;   // column letters
    QByteArray style; // ' s="n"' or empty
    // The s attribute as a number, used to look up and copy the cell's format.
    int styleIndex = 0;
    QByteArray type;  // t attribute value
    // Kept for cells written unchanged, i.e. cells without tags and without formula.
    QByteArray inner; // raw children, for cells copied as they are
    QString formula;  // formula text when the cell has one
    QByteArray formulaAttrs;
    std::vector<TSegment> segments; // non-empty for a tagged cell
};

struct TRowTemplate
{
    int number = 0;
    QByteArray attrs; // every attribute but r
    std::vector<TCell> cells;
    // Names of the band a marker cell in this row opens or closes; a marker row itself produces no
    // output row.
    QString open, close; // band markers
};

struct TMerge
{
    // Columns 0-based and rows 1-based, as parseCell gives them.
    int c1, r1, c2, r2;
};

// One data row of a band while the report is laid out; a tree through the parents.
struct TContext
{
    // Index of the enclosing repetition in TSheet::contexts, -1 at the top of the sheet.
    int parent = -1;
    QString band;
    const TZtReportTable *table = nullptr;
    int row = 0;
    int from = 0, to = 0;       // template rows of the band
    // outFrom and outTo are indexes into TSheet::out; the rows of nested repetitions lie inside
    // this span.
    int outFrom = 0, outTo = 0; // its output rows with those of its details (indexes, end exclusive)
};

struct TOutRow
{
    // The template row this output row is a copy of, and its context index (-1 outside any band).
    int templateRow;
    int context;
};

struct TPicture
{
    QByteArray jpeg; // shared with the source: the same picture is the same bytes
    // Drawing anchors count rows and columns from 0, so r1 is the 1-based output row minus 1 and
    // r2 = r1 + 1 for a single cell.
    int c1, r1, c2, r2; // 0-based columns, 0-based rows, end exclusive
};

// ---------------------------------------------------------------------------------------------

class TZtXlsxFill
{
public:
    // The three references are held for the whole fill. Values of the named hash take precedence
    // over the source's variables of the same name.
    TZtXlsxFill(TZtXlsxPackage &pkg, TZtReportSource &source, const QHash<QString, QVariant> &named)
        : m_pkg(pkg), m_source(source), m_named(named)
    {}

    void fill();

    // Messages name the template file, as the package's own errors do.
    [[noreturn]] void fail(const QString &what) const
    {
        throw EZtError(
            QStringLiteral("Template \"%1\": %2").arg(QDir::toNativeSeparators(m_pkg.sourceName()), what));
    }

private:
    // Everything kept for one sheet: the parsed XML, the row templates by template row number,
    // merged ranges, and after layout the output rows, the tree of band repetitions, the pictures
    // to place and the moved merged ranges.
    struct TSheet
    {
        QString name;
        QString part;
        pugi::xml_document doc;
        std::map<int, TRowTemplate> rows;
        int maxTemplateRow = 0;
        int maxCol = 0;
        std::vector<TMerge> merges;
        std::multimap<int, int> mergesByTop;
        std::vector<TOutRow> out;
        // Indexed by template row, holding 1-based output rows: first is the first output copy of
        // the row, last the last one. layout sizes them maxTemplateRow + 2.
        std::vector<int> first, last; // output rows by template row
        std::vector<TContext> contexts;
        std::vector<TPicture> pictures;
        std::vector<TMerge> outMerges;
        // Output rows minus template rows; a row below the last template row moves by this much.
        int tailShift = 0;

        int mapFirst(int r) const
        {
            // Rows 0 and below stay as they are; rows past the table shift by tailShift, e.g. with
            // 5 template rows laid out as 8 output rows, row 9 maps to 12.
            if (r <= 0)
                return r;
            return r < int(first.size()) ? first[size_t(r)] : r + tailShift;
        }
        int mapLast(int r) const
        {
            if (r <= 0)
                return r;
            return r < int(last.size()) ? last[size_t(r)] : r + tailShift;
        }
        // The output row of template row r as seen from a cell laid out in `context`: inside the
        // innermost band repetition holding r, its first (or last, for the end of a range)
        // output among the rows of that repetition and its details, so that a reference into
        // a band grows with every row generated there; elsewhere the sheet-wide mapping.
        int mapIn(int context, int r, bool end) const
        {
            // Walks up from the cell's repetition to the innermost one whose template rows include
            // r; none found means the sheet-wide mapping.
            int c = context;
            while (c >= 0 && (r < contexts[size_t(c)].from || r > contexts[size_t(c)].to))
                c = contexts[size_t(c)].parent;
            if (c < 0)
                return end ? mapLast(r) : mapFirst(r);
            // One cache key per repetition, row and direction: the context in the high 32 bits,
            // the row shifted up by one, and the end flag in the lowest bit.
            const quint64 key = (quint64(quint32(c)) << 32) | (quint64(quint32(r)) << 1) | (end ? 1 : 0);
            auto hit = mapCache.constFind(key);
            if (hit != mapCache.constEnd())
                return hit.value();
            // Example: a band of template row 3 repeated for three data rows gives output indexes
            // 1, 2, 3 for those copies. From the second copy (outFrom 2, outTo 3), a start
            // reference to row 3 finds index 2 and returns 3, its own output row; outside the band
            // the sheet-wide mapping gives 2 to 4.
            const TContext &ctx = contexts[size_t(c)];
            int found;
            if (end) {
                // found is a 1-based output row: index i is row i + 1, so outFrom is the row just
                // above the repetition.
                found = ctx.outFrom; // nothing at or above r: the row above the repetition
                for (int i = ctx.outTo - 1; i >= ctx.outFrom; --i)
                    if (out[size_t(i)].templateRow <= r) {
                        found = i + 1;
                        break;
                    }
            } else {
                // outTo + 1 is the 1-based row just below the repetition's last output row.
                found = ctx.outTo + 1; // nothing at or below r: the row below the repetition
                for (int i = ctx.outFrom; i < ctx.outTo; ++i)
                    if (out[size_t(i)].templateRow >= r) {
                        found = i + 1;
                        break;
                    }
            }
            mapCache.insert(key, found);
            return found;
        }
        // Mutable because mapIn is const and called from the const rewriteFormula; the mapping it
        // caches does not change after layout.
        mutable QHash<quint64, int> mapCache;
    };

    pugi::xml_document &load(pugi::xml_document &doc, const QString &part);
    void readWorkbook();
    void readSharedStrings();
    void parseSheet(TSheet &sheet);
    std::vector<TSegment> parseTags(const QString &text, const TSheet &sheet, const QByteArray &ref, int row);
    void layout(TSheet &sheet);
    void layoutRange(TSheet &sheet, int from, int to, int context);
    const std::vector<int> &detailRows(const TZtReportTable *table, int context, const TSheet &sheet);
    void writeSheet(TSheet &sheet);
    void writeCell(QByteArray &out, TSheet &sheet, const TCell &cell, const TOutRow &o, int outRow);
    QVariant fieldValue(const TSheet &sheet, const TSegment &seg, int context, const QByteArray &cellRef);
    QVariant variableValue(const TSegment &seg, int context, const QByteArray &cellRef, const TSheet &sheet);
    QString rewriteFormula(const QString &formula, const TSheet *own, int context) const;
    const TSheet *sheetByName(const QString &name) const;
    int stringIndex(const QString &text);
    int dateStyle(int style);
    // How a number is written into a cell of a style: the decimals of its number format (-1 when
    // the format does not round, e.g. General), and for a format whose decimals are all optional
    // ("#,##0.####") the style to use for whole numbers, which would otherwise show a bare point.
    struct TNumberStyle
    {
        int decimals = -1;
        int wholeStyle = -1;
    };
    const TNumberStyle &numberStyle(int style);
    pugi::xml_node cellFormat(int style);
    int addNumberFormat(const QString &code);
    int copyStyle(int style, int numFmtId);
    void finishStyles();
    void finishStrings();
    void finishWorkbook();
    void writeDrawing(TSheet &sheet, const QString &sheetRels);

    TZtXlsxPackage &m_pkg;
    TZtReportSource &m_source;
    const QHash<QString, QVariant> &m_named;
    std::vector<std::unique_ptr<TSheet>> m_sheets;
    QString m_workbookPart;
    pugi::xml_document m_workbook;
    QString m_stringsPart;
    std::vector<QByteArray> m_strings; // raw <si> elements
    int m_templateStrings = 0;
    QHash<QString, int> m_stringIndex;
    std::vector<QString> m_templateStringText;
    QString m_stylesPart;
    pugi::xml_document m_styles;
    std::map<int, int> m_dateStyles;
    std::map<int, TNumberStyle> m_numberStyles;
    bool m_stylesChanged = false;
    int m_dateFormatId = -1;
    QHash<const TZtReportTable *, QHash<QString, std::vector<int>>> m_index;
    QHash<const TZtReportTable *, std::vector<int>> m_allRows;
    int m_drawingCount = 0;
    int m_mediaCount = 0;
};

pugi::xml_document &TZtXlsxFill::load(pugi::xml_document &doc, const QString &part)
{
    // parse_declaration keeps the XML declaration so that serialising writes it back;
    // parse_ws_pcdata_single keeps whitespace-only text that is an element's only child, such as
    // the space in <t> </t>, which default parsing would drop.
    const QByteArray &data = m_pkg.data(part);
    const pugi::xml_parse_result res = doc.load_buffer(
        data.constData(), size_t(data.size()),
        pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata_single, pugi::encoding_utf8);
    // A missing part fails inside m_pkg.data; a damaged one fails here with pugixml's description
    // and the byte offset.
    if (!res)
        fail(QStringLiteral("the part \"%1\" is not well-formed XML (%2 at byte %3)")
                 .arg(part, QString::fromUtf8(res.description()))
                 .arg(res.offset));
    return doc;
}

void TZtXlsxFill::readWorkbook()
{
    // The workbook part is the target of the package's office-document relationship.
    pugi::xml_document rels;
    load(rels, QStringLiteral("_rels/.rels"));
    // When several relationships have the officeDocument type, the last one is used.
    for (pugi::xml_node r : childLocal(rels, "Relationships").children())
        if (QString::fromUtf8(r.attribute("Type").value()).endsWith(QLatin1String("/officeDocument")))
            m_workbookPart = resolveTarget(QString(), QString::fromUtf8(r.attribute("Target").value()));
    if (m_workbookPart.isEmpty())
        fail(QStringLiteral("the package names no workbook"));
    load(m_workbook, m_workbookPart);
    pugi::xml_document wbRels;
    load(wbRels, relsOf(m_workbookPart));
    QHash<QString, QString> targets;
    // Keyed by relationship id, so the sheets below can find their parts; the shared strings and
    // styles parts are picked out by their relationship type.
    for (pugi::xml_node r : childLocal(wbRels, "Relationships").children()) {
        const QString type = QString::fromUtf8(r.attribute("Type").value());
        const QString target =
            resolveTarget(m_workbookPart, QString::fromUtf8(r.attribute("Target").value()));
        targets.insert(QString::fromUtf8(r.attribute("Id").value()), target);
        if (type == QLatin1String(kRelStrings))
            m_stringsPart = target;
        else if (type == QLatin1String(kRelStyles))
            m_stylesPart = target;
    }
    pugi::xml_node wb = childLocal(m_workbook, "workbook");
    pugi::xml_node sheets = childLocal(wb, "sheets");
    // Sheets are kept in workbook order, which is also the order the localSheetId of defined names
    // counts in.
    for (pugi::xml_node s : sheets.children()) {
        if (s.type() != pugi::node_element)
            continue;
        QString id;
        // The relationship id attribute is found by local name, whatever prefix the template uses
        // for it.
        for (pugi::xml_attribute a : s.attributes())
            if (localName(a.name()) == QLatin1String("id"))
                id = QString::fromUtf8(a.value());
        auto sheet = std::make_unique<TSheet>();
        sheet->name = QString::fromUtf8(s.attribute("name").value());
        sheet->part = targets.value(id);
        if (sheet->part.isEmpty() || !m_pkg.contains(sheet->part))
            fail(QStringLiteral("the sheet \"%1\" is missing (%2)")
                     .arg(sheet->name, sheet->part.isEmpty() ? id : sheet->part));
        m_sheets.push_back(std::move(sheet));
    }
    if (m_sheets.empty())
        fail(QStringLiteral("the workbook has no sheet"));
    // Styles are required because dates and number formats add formats and cell styles to it.
    if (m_stylesPart.isEmpty() || !m_pkg.contains(m_stylesPart))
        fail(QStringLiteral("the workbook has no styles part"));
    load(m_styles, m_stylesPart);
}

void TZtXlsxFill::readSharedStrings()
{
    // Without a strings part the list stays empty; a template cell of type "s" then fails in
    // parseSheet.
    if (m_stringsPart.isEmpty())
        return;
    pugi::xml_document doc;
    load(doc, m_stringsPart);
    for (pugi::xml_node si : childLocal(doc, "sst").children()) {
        if (si.type() != pugi::node_element)
            continue;
        QString text;
        // Plain and rich text alike: the concatenated runs, without phonetic hints.
        for (pugi::xpath_node t :
             si.select_nodes(".//*[local-name()='t'][not(ancestor::*[local-name()='rPh'])]"))
            text += QString::fromUtf8(t.node().child_value());
        // The raw entries are written back unchanged, so the template's string indexes stay valid.
        m_strings.push_back(serializeNode(si));
        m_templateStringText.push_back(text);
        // Only plain strings (first child <t>) are reused for new text, and only the first of
        // equal texts; a rich text string with the same letters would bring its formatting along.
        if (!m_stringIndex.contains(text) && si.first_child() && localName(si.first_child().name()) == "t")
            m_stringIndex.insert(text, int(m_strings.size()) - 1);
    }
    // Template strings count; finishStrings compares with it to know whether any were added.
    m_templateStrings = int(m_strings.size());
}

std::vector<TSegment> TZtXlsxFill::parseTags(const QString &text, const TSheet &sheet, const QByteArray &ref,
                                             int row)
{
    // Example: "Sum {{Count}} of {{Band.Field}}" gives Text "Sum ", Variable Count, Text " of "
    // and Field with band Band and field Field.
    std::vector<TSegment> segs;
    // An empty result marks a cell without tags, which writeCell copies unchanged.
    if (!text.contains(QLatin1String("{{")))
        return segs;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1String("{{"), pos);
        if (open < 0) {
            segs.push_back({TSegment::Text, text.mid(pos), {}});
            break;
        }
        if (open > pos)
            segs.push_back({TSegment::Text, text.mid(pos, open - pos), {}});
        const qsizetype close = text.indexOf(QLatin1String("}}"), open + 2);
        // A "{{" without a later "}}" stops the whole fill with the cell's name.
        if (close < 0)
            fail(QStringLiteral("sheet \"%1\" cell %2%3: a tag is not closed with \"}}\"")
                     .arg(sheet.name, QString::fromLatin1(ref))
                     .arg(row));
        QString tag = text.mid(open + 2, close - open - 2).trimmed();
        TSegment seg;
        // "image " is six characters; the rest must again name band and field.
        if (tag.startsWith(QLatin1String("image "))) {
            seg.kind = TSegment::Image;
            tag = tag.mid(6).trimmed();
        } else
            seg.kind = tag.contains(QLatin1Char('.')) ? TSegment::Field : TSegment::Variable;
        if (seg.kind != TSegment::Variable) {
            // Split at the first dot: "{{.x}}" and "{{Band.}}" fail, while "{{Band.a.b}}" names
            // field "a.b".
            const qsizetype dot = tag.indexOf(QLatin1Char('.'));
            if (dot <= 0 || dot == tag.size() - 1)
                fail(QStringLiteral("sheet \"%1\" cell %2%3: \"{{%4}}\" names no band and field")
                         .arg(sheet.name, QString::fromLatin1(ref))
                         .arg(row)
                         .arg(tag));
            seg.text = tag.left(dot);
            seg.field = tag.mid(dot + 1);
        } else {
            // "{{ }}" trims to an empty name and fails.
            if (tag.isEmpty())
                fail(QStringLiteral("sheet \"%1\" cell %2%3: an empty tag")
                         .arg(sheet.name, QString::fromLatin1(ref))
                         .arg(row));
            seg.text = tag;
        }
        segs.push_back(seg);
        pos = close + 2;
    }
    return segs;
}

void TZtXlsxFill::parseSheet(TSheet &sheet)
{
    // The parsed document stays in the sheet: writeSheet edits and serialises it after layout.
    load(sheet.doc, sheet.part);
    pugi::xml_node ws = childLocal(sheet.doc, "worksheet");
    pugi::xml_node data = childLocal(ws, "sheetData");
    if (!ws || !data)
        fail(QStringLiteral("the sheet \"%1\" has no cell data").arg(sheet.name));
    int lastRow = 0;
    for (pugi::xml_node rowNode : data.children()) {
        if (rowNode.type() != pugi::node_element)
            continue;
        TRowTemplate row;
        // A row without r follows the previous one; row numbers must rise strictly, since layout
        // walks the ordered map and output numbering relies on it.
        row.number = rowNode.attribute("r").as_int(lastRow + 1);
        if (row.number <= lastRow)
            fail(
                QStringLiteral("the sheet \"%1\" lists row %2 out of order").arg(sheet.name).arg(row.number));
        lastRow = row.number;
        // Every attribute but r is kept, escaped again, because writeSheet writes each copy of the
        // row with a new r.
        for (pugi::xml_attribute a : rowNode.attributes()) {
            if (std::strcmp(a.name(), "r") == 0)
                continue;
            row.attrs += ' ';
            row.attrs += a.name();
            row.attrs += "=\"";
            appendEscaped(row.attrs, QByteArray(a.value()), true);
            row.attrs += '"';
        }
        int lastCol = -1;
        for (pugi::xml_node c : rowNode.children()) {
            if (c.type() != pugi::node_element)
                continue;
            TCell cell;
            // A cell without r takes the column after the previous cell.
            int col = lastCol + 1, r = row.number;
            if (const char *ref = c.attribute("r").value(); *ref) {
                if (!parseCell(QString::fromUtf8(ref), col, r))
                    fail(QStringLiteral("the sheet \"%1\" has a cell named \"%2\"")
                             .arg(sheet.name, QString::fromUtf8(ref)));
            }
            lastCol = col;
            cell.col = col;
            // Only the column letters are kept; writeCell adds the output row number.
            cell.ref = columnName(col).toLatin1();
            sheet.maxCol = std::max(sheet.maxCol, col);
            if (pugi::xml_attribute s = c.attribute("s")) {
                cell.styleIndex = s.as_int();
                cell.style = QByteArray(" s=\"") + s.value() + '"';
            }
            cell.type = c.attribute("t").value();
            QString text;
            bool isText = false;
            // Three text forms can hold tags: shared strings, inline strings, and str cells
            // without a formula; a formula's cached string is no tag text.
            if (cell.type == "s") {
                const int idx = childLocal(c, "v").text().as_int(-1);
                if (idx < 0 || idx >= int(m_templateStringText.size()))
                    fail(QStringLiteral("sheet \"%1\" cell %2%3 names a missing shared string")
                             .arg(sheet.name, QString::fromLatin1(cell.ref))
                             .arg(row.number));
                text = m_templateStringText[size_t(idx)];
                isText = true;
            } else if (cell.type == "inlineStr") {
                for (pugi::xpath_node t : c.select_nodes(".//*[local-name()='t']"))
                    text += QString::fromUtf8(t.node().child_value());
                isText = true;
            } else if (cell.type == "str" && !childLocal(c, "f")) {
                text = QString::fromUtf8(childLocal(c, "v").child_value());
                isText = true;
            }
            // Attributes of the formula element are kept as written and written back unchanged.
            if (pugi::xml_node f = childLocal(c, "f")) {
                cell.formula = QString::fromUtf8(f.child_value());
                for (pugi::xml_attribute a : f.attributes()) {
                    cell.formulaAttrs += ' ';
                    cell.formulaAttrs += a.name();
                    cell.formulaAttrs += "=\"";
                    appendEscaped(cell.formulaAttrs, QByteArray(a.value()), true);
                    cell.formulaAttrs += '"';
                }
            }
            // All children of the cell, so a cell without tags and formula is written as it was.
            for (pugi::xml_node k : c.children())
                cell.inner += serializeNode(k);
            if (isText) {
                const QString trimmed = text.trimmed();
                // A marker must fill the whole trimmed text: "{{# Band }}" gives "Band" through
                // mid(3, size - 5) and trimming. Marker cells get no segments.
                if (trimmed.startsWith(QLatin1String("{{#")) && trimmed.endsWith(QLatin1String("}}")))
                    row.open = trimmed.mid(3, trimmed.size() - 5).trimmed();
                else if (trimmed.startsWith(QLatin1String("{{/")) && trimmed.endsWith(QLatin1String("}}")))
                    row.close = trimmed.mid(3, trimmed.size() - 5).trimmed();
                else
                    cell.segments = parseTags(text, sheet, cell.ref, row.number);
            }
            row.cells.push_back(std::move(cell));
        }
        // A row holding both markers cannot be placed in the band nesting and fails.
        if (!row.open.isEmpty() && !row.close.isEmpty())
            fail(QStringLiteral("sheet \"%1\" row %2 both opens and closes a band")
                     .arg(sheet.name)
                     .arg(row.number));
        // Rows come in rising order, so the last one read is the highest.
        sheet.maxTemplateRow = row.number;
        sheet.rows.emplace(row.number, std::move(row));
    }
    if (pugi::xml_node mc = childLocal(ws, "mergeCells")) {
        for (pugi::xml_node m : mc.children()) {
            if (m.type() != pugi::node_element)
                continue;
            const QString ref = QString::fromUtf8(m.attribute("ref").value());
            const QStringList ends = ref.split(QLatin1Char(':'));
            TMerge g{};
            if (ends.size() != 2 || !parseCell(ends[0], g.c1, g.r1) || !parseCell(ends[1], g.c2, g.r2))
                fail(QStringLiteral("the sheet \"%1\" has a merged range \"%2\"").arg(sheet.name, ref));
            // mergesByTop maps a merged range's top row to its index, so writing each output row
            // finds the ranges starting there.
            sheet.mergesByTop.emplace(g.r1, int(sheet.merges.size()));
            sheet.merges.push_back(g);
        }
    }
}

const std::vector<int> &TZtXlsxFill::detailRows(const TZtReportTable *table, int context, const TSheet &sheet)
{
    // A detail set is filtered only when a repetition of its master band encloses the context;
    // otherwise, and for sets without master, every row is returned.
    if (!table->master.isEmpty()) {
        for (int c = context; c >= 0; c = sheet.contexts[size_t(c)].parent) {
            const TContext &ctx = sheet.contexts[size_t(c)];
            if (ctx.band != table->master)
                continue;
            // The index maps the joined link values of each row to its row numbers and is built
            // once per table.
            auto &index = m_index[table];
            if (index.isEmpty()) {
                std::vector<int> cols;
                for (const QString &f : table->link)
                    cols.push_back(table->column(f));
                for (int i = 0; i < int(table->rows.size()); ++i) {
                    QString key;
                    for (int col : cols)
                        key += (col >= 0 ? table->rows[i][col].toString() : QString()) + QChar(0x1f);
                    index[key].push_back(i);
                }
                // The extra 0x1e entry keeps the index non-empty, so a table without rows is not
                // indexed again on every call.
                index.insert(QStringLiteral("\x1e"), {}); // marks the index as built
            }
            QString key;
            for (const QString &f : table->link) {
                const int col = ctx.table->column(f);
                // The key of the current master row, built the same way from the master table.
                key += (col >= 0 ? ctx.table->rows[ctx.row][col].toString() : QString()) + QChar(0x1f);
            }
            auto it = index.constFind(key);
            // Static, so the reference returned for no match stays valid after the call.
            static const std::vector<int> none;
            return it == index.constEnd() ? none : it.value();
        }
    }
    // An identity list 0..n-1 per table, rebuilt when the row count differs.
    auto &all = m_allRows[table];
    if (int(all.size()) != int(table->rows.size())) {
        all.resize(size_t(table->rows.size()));
        for (int i = 0; i < int(all.size()); ++i)
            all[size_t(i)] = i;
    }
    return all;
}

void TZtXlsxFill::layoutRange(TSheet &sheet, int from, int to, int context)
{
    // Puts output rows for template rows from..to into sheet.out, in order; rows missing from
    // sheetData are also placed, so gaps between template rows stay.
    for (int r = from; r <= to; ++r) {
        auto it = sheet.rows.find(r);
        // A close marker reached here belongs to no band opened in this range.
        if (it != sheet.rows.end() && !it->second.close.isEmpty())
            fail(QStringLiteral("sheet \"%1\" row %2 closes the band \"%3\", which is not open there")
                     .arg(sheet.name)
                     .arg(r)
                     .arg(it->second.close));
        if (it == sheet.rows.end() || it->second.open.isEmpty()) {
            sheet.out.push_back({r, context});
            continue;
        }
        // The opening marker row itself produces no output row.
        const QString band = it->second.open;
        // The matching end marker, counting bands of the same name opened inside.
        int depth = 0, end = -1;
        // Depth counts inner bands of the same name, so the close that matches this open is found;
        // the search stops at the end of the current range.
        for (auto j = std::next(it); j != sheet.rows.end() && j->first <= to; ++j) {
            if (j->second.open == band)
                ++depth;
            else if (j->second.close == band && depth-- == 0) {
                end = j->first;
                break;
            }
        }
        if (end < 0)
            fail(QStringLiteral("sheet \"%1\": the band \"%2\" opened in row %3 is not closed")
                     .arg(sheet.name, band)
                     .arg(r));
        // A band names a data set of the source; an unknown name stops the fill.
        const TZtReportTable *table = m_source.table(band);
        if (!table)
            fail(QStringLiteral("sheet \"%1\" row %2: there is no data set \"%3\"")
                     .arg(sheet.name)
                     .arg(r)
                     .arg(band));
        // Copied because the nested layout calls detailRows again, and inserting into the index
        // hashes can move the vectors a reference would point into.
        const std::vector<int> rows = detailRows(table, context, sheet);
        for (int dataRow : rows) {
            const int own = int(sheet.contexts.size());
            const int outFrom = int(sheet.out.size());
            // Pushed before the recursion and then addressed by index, since nested repetitions
            // push more contexts and may reallocate the vector.
            sheet.contexts.push_back(TContext{context, band, table, dataRow, r + 1, end - 1, outFrom, outFrom});
            layoutRange(sheet, r + 1, end - 1, own);
            // Only now is the end of this repetition's output known, its nested rows included.
            sheet.contexts[size_t(own)].outTo = int(sheet.out.size());
        }
        // The loop's ++r then steps past the close marker, which produces no output row either.
        r = end;
    }
}

void TZtXlsxFill::layout(TSheet &sheet)
{
    // Example: rows 1 header, 2 "{{#B}}", 3 detail, 4 "{{/B}}", 5 total, with three data rows,
    // give template rows 1, 3, 3, 3, 5 as output rows 1 to 5.
    layoutRange(sheet, 1, sheet.maxTemplateRow, -1);
    const size_t n = size_t(sheet.maxTemplateRow) + 2;
    sheet.first.assign(n, 0);
    sheet.last.assign(n, 0);
    for (size_t i = 0; i < sheet.out.size(); ++i) {
        const int t = sheet.out[i].templateRow;
        const int o = int(i) + 1;
        // In the example first[1] = 1, first[3] = 2 and first[5] = 5, while last[3] = 4.
        if (!sheet.first[size_t(t)])
            sheet.first[size_t(t)] = o;
        sheet.last[size_t(t)] = o;
    }
    const int total = int(sheet.out.size());
    // In the example 5 - 5 = 0; with an empty band, out is 1, 5, and rows below row 5 move up by
    // 3.
    sheet.tailShift = total - sheet.maxTemplateRow;
    // The sentinel past the table stands for the row below the last output row.
    sheet.first[n - 1] = sheet.last[n - 1] = total + 1;
    // Rows that do not appear (markers, empty bands) map to the next row below, or for the end of a
    // range to the row above.
    for (size_t t = n - 1; t-- > 1;)
        if (!sheet.first[t])
            sheet.first[t] = sheet.first[t + 1];
    // In the example last[2] = 1 and last[4] = 4; with an empty band last[3] = 1, which puts a
    // range over the band's rows upside down.
    int prev = 0;
    for (size_t t = 1; t < n - 1; ++t) {
        if (sheet.last[t])
            prev = sheet.last[t];
        else
            sheet.last[t] = prev;
    }
}

const TZtXlsxFill::TSheet *TZtXlsxFill::sheetByName(const QString &name) const
{
    // Compared without case, first match wins; a formula with an unknown name gets nullptr and is
    // left alone.
    for (const auto &s : m_sheets)
        if (s->name.compare(name, Qt::CaseInsensitive) == 0)
            return s.get();
    return nullptr;
}

QString TZtXlsxFill::rewriteFormula(const QString &f, const TSheet *own, int context) const
{
    // Relative references into the bands the cell repeats in follow its repetition; absolute ones
    // and references elsewhere follow the sheet's rows.
    auto mapRow = [&](const TSheet *sheet, int r, bool absolute, bool end) {
        if (sheet == own && !absolute)
            return sheet->mapIn(context, r, end);
        return end ? sheet->mapLast(r) : sheet->mapFirst(r);
    };
    QString out;
    out.reserve(f.size() + 8);
    const int n = int(f.size());
    int i = 0;
    // '.', '$' and '\\' belong to a token, so "$A$3" or "Sheet1.x" is read as one token.
    auto isNameChar = [](QChar c) {
        return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\';
    };
    while (i < n) {
        const QChar c = f[i];
        // A string literal with doubled quotes such as "a""b" is copied unchanged.
        if (c == u'"') { // string literal
            int j = i + 1;
            while (j < n && !(f[j] == u'"' && (j + 1 >= n || f[j + 1] != u'"')))
                j += (f[j] == u'"') ? 2 : 1;
            out += f.mid(i, j + 1 - i);
            i = j + 1;
            continue;
        }
        const TSheet *sheet = own;
        QString prefix;
        // A quoted sheet name unescapes doubled quotes to look the sheet up, while the original
        // text is kept as prefix; a quoted text not followed by '!' is copied unchanged.
        if (c == u'\'') {
            int j = i + 1;
            QString name;
            while (j < n) {
                if (f[j] == u'\'') {
                    if (j + 1 < n && f[j + 1] == u'\'') {
                        name += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                name += f[j++];
            }
            if (j + 1 < n && f[j + 1] == u'!') {
                prefix = f.mid(i, j + 2 - i);
                sheet = sheetByName(name);
                i = j + 2;
            } else {
                out += f.mid(i, j + 1 - i);
                i = j + 1;
                continue;
            }
        } else if (isNameChar(c) && (i == 0 || !isNameChar(f[i - 1]))) {
            int j = i;
            while (j < n && isNameChar(f[j]))
                ++j;
            if (j < n && f[j] == u'!') {
                prefix = f.mid(i, j + 1 - i);
                sheet = sheetByName(f.mid(i, j - i));
                i = j + 1;
            }
        } else {
            out += c;
            ++i;
            continue;
        }
        // A reference (or a name) starts at i.
        int j = i;
        while (j < n && isNameChar(f[j]))
            ++j;
        const QString first = f.mid(i, j - i);
        int col1, row1;
        bool ac1, ar1;
        // A token followed by '(' is a function call, e.g. "LOG10(", and not a cell.
        const bool isCell = parseCell(first, col1, row1, &ac1, &ar1) && !(j < n && f[j] == u'(');
        // Whole rows ("$3:$4") only after a sheet name or with dollar signs.
        auto rowOnly = [](const QString &s, int &r, bool &abs) {
            abs = s.startsWith(u'$');
            bool ok = false;
            r = (abs ? s.mid(1) : s).toInt(&ok);
            return ok && r > 0;
        };
        int k = j;
        QString second;
        if (k < n && f[k] == u':') {
            int m = k + 1;
            while (m < n && isNameChar(f[m]))
                ++m;
            second = f.mid(k + 1, m - k - 1);
            k = m;
        }
        out += prefix;
        // Sheets the workbook does not hold keep their references as written.
        if (!sheet) { // another workbook or an unknown sheet: untouched
            out += f.mid(i, (second.isEmpty() ? j : k) - i);
            i = second.isEmpty() ? j : k;
            continue;
        }
        int col2, row2;
        bool ac2, ar2;
        if (isCell && !second.isEmpty() && parseCell(second, col2, row2, &ac2, &ar2)) {
            // Example: SUM(A3:A3) in the total row of the layout example becomes SUM(A2:A4). With
            // an empty band, top 2 and bottom 1 give #REF!.
            const int top = mapRow(sheet, row1, ar1, false), bottom = mapRow(sheet, row2, ar2, true);
            // Every row of the range vanished (an empty band): as deleted rows, no reference.
            if (top > bottom && row1 <= row2)
                out += QStringLiteral("#REF!");
            else
                out += first.left(first.size() - QString::number(row1).size()) + QString::number(top) + u':' +
                       second.left(second.size() - QString::number(row2).size()) + QString::number(bottom);
            i = k;
        } else if (isCell) {
            out += first.left(first.size() - QString::number(row1).size()) +
                   QString::number(mapRow(sheet, row1, ar1, false));
            i = j;
        } else if (!second.isEmpty() && (!prefix.isEmpty() || first.startsWith(u'$')) &&
                   rowOnly(first, row1, ar1) && rowOnly(second, row2, ar2)) {
            out += (ar1 ? QStringLiteral("$") : QString()) +
                   QString::number(mapRow(sheet, row1, ar1, false)) + u':' +
                   (ar2 ? QStringLiteral("$") : QString()) + QString::number(mapRow(sheet, row2, ar2, true));
            i = k;
        } else {
            out += f.mid(i, j - i);
            i = j;
        }
    }
    return out;
}

int TZtXlsxFill::stringIndex(const QString &text)
{
    // The same text gets the same index; reuse of template strings follows the rules of
    // readSharedStrings.
    auto it = m_stringIndex.constFind(text);
    if (it != m_stringIndex.constEnd())
        return it.value();
    // xml:space="preserve" keeps leading and trailing blanks of the value.
    QByteArray si("<si><t xml:space=\"preserve\">");
    appendEscaped(si, text.toUtf8());
    si += "</t></si>";
    m_strings.push_back(std::move(si));
    const int idx = int(m_strings.size()) - 1;
    m_stringIndex.insert(text, idx);
    return idx;
}

pugi::xml_node TZtXlsxFill::cellFormat(int style)
{
    // Style indexes count the element children of cellXfs from 0.
    pugi::xml_node xfs = childLocal(childLocal(m_styles, "styleSheet"), "cellXfs");
    if (!xfs)
        fail(QStringLiteral("the styles part has no cell formats"));
    int i = 0;
    for (pugi::xml_node x : xfs.children())
        if (x.type() == pugi::node_element && i++ == style)
            return x;
    fail(QStringLiteral("a cell names the missing cell format %1").arg(style));
}

// Returns the id of an equal format code, or adds the code with the next free id, counting from
// 164 when the template has none higher.
int TZtXlsxFill::addNumberFormat(const QString &code)
{
    pugi::xml_node ss = childLocal(m_styles, "styleSheet");
    const QString p = prefixOf(ss.name());
    pugi::xml_node fmts = childLocal(ss, "numFmts");
    // A missing numFmts element is created as the first child of the stylesheet, with the
    // stylesheet's prefix.
    if (!fmts)
        fmts = ss.prepend_child((p + QStringLiteral("numFmts")).toUtf8().constData());
    int maxId = 163, count = 1;
    for (pugi::xml_node f : fmts.children()) {
        if (f.type() != pugi::node_element)
            continue;
        if (QString::fromUtf8(f.attribute("formatCode").value()) == code)
            return f.attribute("numFmtId").as_int();
        maxId = std::max(maxId, f.attribute("numFmtId").as_int());
        ++count;
    }
    pugi::xml_node f = fmts.append_child((p + QStringLiteral("numFmt")).toUtf8().constData());
    f.append_attribute("numFmtId") = maxId + 1;
    f.append_attribute("formatCode") = code.toUtf8().constData();
    (fmts.attribute("count") ? fmts.attribute("count") : fmts.append_attribute("count")) = count;
    m_stylesChanged = true;
    return maxId + 1;
}

// The copy goes to the end of cellXfs, so every existing style index stays valid; the return value
// is the new copy's index.
int TZtXlsxFill::copyStyle(int style, int numFmtId)
{
    pugi::xml_node source = cellFormat(style);
    pugi::xml_node xfs = source.parent();
    pugi::xml_node copy = xfs.append_copy(source);
    (copy.attribute("numFmtId") ? copy.attribute("numFmtId") : copy.append_attribute("numFmtId")) = numFmtId;
    (copy.attribute("applyNumberFormat") ? copy.attribute("applyNumberFormat")
                                         : copy.append_attribute("applyNumberFormat")) = 1;
    int count = 0;
    for (pugi::xml_node x : xfs.children())
        count += x.type() == pugi::node_element;
    (xfs.attribute("count") ? xfs.attribute("count") : xfs.append_attribute("count")) = count;
    m_stylesChanged = true;
    return count - 1;
}

int TZtXlsxFill::dateStyle(int style)
{
    // One copy per source style; every date cell shares the single DateTimeFormat code added on
    // first use.
    auto it = m_dateStyles.find(style);
    if (it != m_dateStyles.end())
        return it->second;
    if (m_dateFormatId < 0)
        m_dateFormatId = addNumberFormat(QLatin1String(TZtXlsxReport::DateTimeFormat));
    const int index = copyStyle(style, m_dateFormatId);
    m_dateStyles.emplace(style, index);
    return index;
}

// Finds the decimals a cell's format shows. Example: "#,##0.####" has four optional decimals, so
// numbers round to 4 places, and a copy of the style with "#,##0" is made for whole numbers.
const TZtXlsxFill::TNumberStyle &TZtXlsxFill::numberStyle(int style)
{
    auto it = m_numberStyles.find(style);
    if (it != m_numberStyles.end())
        return it->second;
    TNumberStyle info;
    const int id = cellFormat(style).attribute("numFmtId").as_int();
    // The codes of these built-in ids; any other id is looked up among the template's own formats,
    // and one found in neither gives an empty code and no rounding.
    static const std::map<int, const char *> builtIn = {{1, "0"},      {2, "0.00"}, {3, "#,##0"},
                                                        {4, "#,##0.00"}, {9, "0%"},   {10, "0.00%"}};
    QString code;
    bool custom = false;
    if (auto b = builtIn.find(id); b != builtIn.end())
        code = QLatin1String(b->second);
    else
        for (pugi::xml_node f : childLocal(childLocal(m_styles, "styleSheet"), "numFmts").children())
            if (f.attribute("numFmtId").as_int() == id) {
                code = QString::fromUtf8(f.attribute("formatCode").value());
                custom = true;
            }
    // The first section, without quoted text, escapes and bracketed parts; only plain digit
    // formats round (no dates, no exponents, no General).
    const QString first = code.section(QLatin1Char(';'), 0, 0);
    QString plain;
    // Quoted text, bracketed parts such as colours or conditions, and the character after '\\',
    // '_' or '*' are skipped.
    for (int i = 0; i < first.size(); ++i) {
        const QChar c = first[i];
        if (c == u'"') {
            const int close = first.indexOf(u'"', i + 1);
            i = close < 0 ? int(first.size()) : close;
        } else if (c == u'[') {
            const int close = first.indexOf(u']', i + 1);
            i = close < 0 ? int(first.size()) : close;
        } else if (c == u'\\' || c == u'_' || c == u'*')
            ++i;
        else
            plain += c;
    }
    bool digits = false, letters = false;
    for (QChar c : plain) {
        digits = digits || c == u'0' || c == u'#';
        letters = letters || c.isLetter();
    }
    // Any letter (dates, E exponents, General) means no rounding.
    if (digits && !letters) {
        const int point = int(plain.indexOf(u'.'));
        int decimals = 0, required = 0;
        for (int i = point + 1; point >= 0 && i < plain.size() && (plain[i] == u'0' || plain[i] == u'#'); ++i) {
            ++decimals;
            required += plain[i] == u'0';
        }
        // Each percent sign adds two places, since the shown value is the stored one times 100:
        // "0.0%" keeps 3 decimals of the stored value.
        info.decimals = decimals + 2 * int(plain.count(u'%'));
        // Only a custom single-section format whose decimals are all '#' gets a whole-number
        // style.
        if (custom && decimals > 0 && required == 0 && !code.contains(u';')) {
            // "#,##0.####" for whole numbers: the same without the point and its decimals.
            QString whole = code;
            const int at = int(whole.indexOf(u'.'));
            int end = at + 1;
            while (end < whole.size() && whole[end] == u'#')
                ++end;
            whole.remove(at, end - at);
            info.wholeStyle = copyStyle(style, addNumberFormat(whole));
        }
    }
    // Results are cached per style, including the ones that do not round.
    return m_numberStyles.emplace(style, info).first->second;
}

QVariant TZtXlsxFill::fieldValue(const TSheet &sheet, const TSegment &seg, int context,
                                 const QByteArray &cellRef)
{
    // Walks from the cell's repetition up its parents to the nearest repetition of the tag's band.
    for (int c = context; c >= 0; c = sheet.contexts[size_t(c)].parent) {
        const TContext &ctx = sheet.contexts[size_t(c)];
        if (ctx.band != seg.text)
            continue;
        if (seg.table != ctx.table) {
            seg.table = ctx.table;
            seg.column = ctx.table->column(seg.field);
        }
        const int col = seg.column;
        if (col >= 0)
            return ctx.table->rows[ctx.row].value(col);
        // A field the data set lacks is asked from the source for that row (a picture made on
        // request, for example); an invalid answer stops the fill.
        const QVariant v = m_source.unresolved(seg.text, seg.field, ctx.row);
        if (!v.isValid())
            fail(QStringLiteral("sheet \"%1\" cell %2: the data set \"%3\" has no field \"%4\"")
                     .arg(sheet.name, QString::fromLatin1(cellRef), seg.text, seg.field));
        return v;
    }
    // No enclosing repetition of the band: the tag stands outside its band.
    fail(QStringLiteral("sheet \"%1\" cell %2: \"%3.%4\" lies outside a band \"%3\"")
             .arg(sheet.name, QString::fromLatin1(cellRef), seg.text, seg.field));
}

QVariant TZtXlsxFill::variableValue(const TSegment &seg, int context, const QByteArray &cellRef,
                                    const TSheet &sheet)
{
    Q_UNUSED(context);
    // Named values are looked up first; only missing names reach the source, whose invalid answer
    // stops the fill.
    auto it = m_named.constFind(seg.text);
    if (it != m_named.constEnd())
        return it.value();
    const QVariant v = m_source.variable(seg.text);
    if (!v.isValid())
        fail(QStringLiteral("sheet \"%1\" cell %2: there is no variable \"%3\"")
                 .arg(sheet.name, QString::fromLatin1(cellRef), seg.text));
    return v;
}

void TZtXlsxFill::writeCell(QByteArray &out, TSheet &sheet, const TCell &cell, const TOutRow &o, int outRow)
{
    // The cell's name without a heap allocation: this runs for every cell of the report.
    char refBuffer[32];
    // Column letters (three at most from parseCell, eight copied at most) followed by the row
    // digits fit in 32 bytes.
    const qsizetype letters = std::min<qsizetype>(cell.ref.size(), 8);
    std::memcpy(refBuffer, cell.ref.constData(), size_t(letters));
    const auto end = std::to_chars(refBuffer + letters, refBuffer + sizeof refBuffer, outRow).ptr;
    // fromRawData does not copy, so ref is only valid while refBuffer lives, i.e. within this
    // call.
    const QByteArray ref = QByteArray::fromRawData(refBuffer, qsizetype(end - refBuffer));
    auto open = [&](const QByteArray &style, const char *type) {
        out += "<c r=\"";
        out += ref;
        out += '"';
        out += style;
        if (type) {
            out += " t=\"";
            out += type;
            out += '"';
        }
    };
    // A cell without tags is written as the template holds it, only with its new reference.
    if (cell.segments.empty()) {
        if (cell.formula.isEmpty()) {
            open(cell.style, cell.type.isEmpty() ? nullptr : cell.type.constData());
            if (cell.inner.isEmpty())
                out += "/>";
            else {
                out += '>';
                out += cell.inner;
                out += "</c>";
            }
            return;
        }
        // Cached results are left out: the workbook is recalculated when it is opened.
        open(cell.style,
             cell.type == "str" || cell.type == "b" || cell.type == "e" ? cell.type.constData() : nullptr);
        out += "><f";
        out += cell.formulaAttrs;
        out += '>';
        appendEscaped(out, rewriteFormula(cell.formula, &sheet, o.context).toUtf8());
        out += "</f></c>";
        return;
    }
    QVariant value;
    const bool single = cell.segments.size() == 1;
    // An image tag must be the cell's only segment; a null or empty value places no picture.
    if (single && cell.segments[0].kind == TSegment::Image) {
        const TSegment &seg = cell.segments[0];
        const QVariant v = fieldValue(sheet, seg, o.context, ref);
        const QByteArray jpeg = v.toByteArray();
        if (!v.isNull() && !jpeg.isEmpty()) {
            TPicture pic;
            pic.jpeg = jpeg;
            pic.c1 = cell.col;
            pic.c2 = cell.col + 1;
            pic.r1 = outRow - 1;
            pic.r2 = outRow;
            // Over the merged range the tag cell starts, when there is one.
            auto range = sheet.mergesByTop.equal_range(o.templateRow);
            for (auto m = range.first; m != range.second; ++m) {
                const TMerge &g = sheet.merges[size_t(m->second)];
                if (g.c1 == cell.col) {
                    pic.c2 = g.c2 + 1;
                    pic.r2 = std::max(outRow, sheet.mapIn(o.context, g.r2, true));
                }
            }
            sheet.pictures.push_back(pic);
        }
        // The cell itself stays empty with its style; the picture is placed by writeDrawing.
        open(cell.style, nullptr);
        out += "/>";
        return;
    }
    // A single tag keeps its value's type, so numbers and dates stay numbers.
    if (single) {
        const TSegment &seg = cell.segments[0];
        value = seg.kind == TSegment::Field      ? fieldValue(sheet, seg, o.context, ref)
                : seg.kind == TSegment::Variable ? variableValue(seg, o.context, ref, sheet)
                                                 : QVariant(seg.text);
    } else {
        // Several segments always give text; dates are written as MM/dd/yyyy text with hh:mm for
        // date-times.
        QString text;
        for (const TSegment &seg : cell.segments) {
            QVariant v;
            if (seg.kind == TSegment::Text)
                v = seg.text;
            else if (seg.kind == TSegment::Variable)
                v = variableValue(seg, o.context, ref, sheet);
            else if (seg.kind == TSegment::Field)
                v = fieldValue(sheet, seg, o.context, ref);
            if (v.typeId() == QMetaType::QDateTime)
                text += v.toDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm"));
            else if (v.typeId() == QMetaType::QDate)
                text += v.toDate().toString(QStringLiteral("MM/dd/yyyy"));
            else
                text += v.toString();
        }
        value = text;
    }
    // A null value of any type gives an empty cell with its style.
    switch (value.isNull() ? QMetaType::UnknownType : value.typeId()) {
    case QMetaType::UnknownType:
        open(cell.style, nullptr);
        out += "/>";
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        // A whole number uses the whole-number style of formats like "#,##0.####".
        const int whole = numberStyle(cell.styleIndex).wholeStyle;
        open(whole >= 0 ? styleAttribute(whole) : cell.style, nullptr);
        out += "><v>";
        appendInt(out, value.toLongLong());
        out += "</v></c>";
        break;
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        double d = value.toDouble();
        // Infinite and NaN values give an empty cell.
        if (!std::isfinite(d)) {
            open(cell.style, nullptr);
            out += "/>";
            break;
        }
        // A single-precision value as the shortest decimal that is that float (0.35f, not
        // 0.3499999940395355), then rounded to the decimals the cell shows.
        if (value.typeId() == QMetaType::Float) {
            char buf[32];
            const auto res = std::to_chars(buf, buf + sizeof buf, value.toFloat());
            std::from_chars(buf, res.ptr, d);
        }
        const TNumberStyle &ns = numberStyle(cell.styleIndex);
        // Rounding to the shown decimals makes the stored value agree with what the cell shows:
        // 0.35 with one decimal is written as 0.4.
        if (ns.decimals >= 0)
            d = roundShown(d, ns.decimals);
        // Example: 12.0 in a "#,##0.####" cell gets the "#,##0" style and shows "12" without a
        // point.
        open(ns.wholeStyle >= 0 && d == std::trunc(d) ? styleAttribute(ns.wholeStyle) : cell.style, nullptr);
        out += "><v>";
        appendNumber(out, d);
        out += "</v></c>";
        break;
    }
    // Booleans are written as 1 or 0 with type b.
    case QMetaType::Bool:
        open(cell.style, "b");
        out += value.toBool() ? "><v>1</v></c>" : "><v>0</v></c>";
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        // A date counts from the start of its day in local time.
        const QDateTime dt =
            value.typeId() == QMetaType::QDate ? value.toDate().startOfDay() : value.toDateTime();
        if (!dt.isValid()) {
            open(cell.style, nullptr);
            out += "/>";
            break;
        }
        // Days since 1899-12-30 plus the fraction of the day: 2000-01-01 12:00 gives 36526.5.
        const double serial =
            double(QDate(1899, 12, 30).daysTo(dt.date())) + dt.time().msecsSinceStartOfDay() / 86400000.0;
        // Dates get a copy of the cell's style with the date-time format, so the number shows as a
        // date.
        open(styleAttribute(dateStyle(cell.styleIndex)), nullptr);
        out += "><v>";
        appendNumber(out, serial);
        out += "</v></c>";
        break;
    }
    // Any other type is written as text through the shared string table; an empty text gives an
    // empty cell.
    default: {
        const QString text = value.toString();
        if (text.isEmpty()) {
            open(cell.style, nullptr);
            out += "/>";
            break;
        }
        open(cell.style, "s");
        out += "><v>";
        appendInt(out, stringIndex(text));
        out += "</v></c>";
    }
    }
}

void TZtXlsxFill::writeSheet(TSheet &sheet)
{
    pugi::xml_node ws = childLocal(sheet.doc, "worksheet");
    pugi::xml_node data = childLocal(ws, "sheetData");
    const QString p = prefixOf(ws.name());
    const QByteArray rowTag = (p + QStringLiteral("row")).toUtf8();
    QByteArray out;
    out.reserve(1 << 20);
    // -2 matches no context, so the first row always reports its context chain to the source.
    int lastContext = -2;
    for (size_t i = 0; i < sheet.out.size(); ++i) {
        const TOutRow &o = sheet.out[i];
        const int outRow = int(i) + 1;
        // Merged ranges starting in this row follow it; their bottom follows the repetition the
        // row belongs to.
        auto range = sheet.mergesByTop.equal_range(o.templateRow);
        for (auto m = range.first; m != range.second; ++m) {
            const TMerge &g = sheet.merges[size_t(m->second)];
            // A single-row range stays on this output row; a taller one ends where its bottom row
            // lies within this copy's repetition, and never above its top.
            const int r2 = g.r2 == g.r1 ? outRow : sheet.mapIn(o.context, g.r2, true);
            sheet.outMerges.push_back({g.c1, outRow, g.c2, std::max(r2, outRow)});
        }
        // Rows without a template (gaps in sheetData) write no element but keep their output
        // number.
        auto it = sheet.rows.find(o.templateRow);
        if (it == sheet.rows.end())
            continue;
        const TRowTemplate &row = it->second;
        // Before each new repetition the source hears the current data row of every enclosing
        // band, innermost first, so variables and fields asked afterwards refer to that row.
        if (o.context != lastContext) {
            for (int c = o.context; c >= 0; c = sheet.contexts[size_t(c)].parent)
                m_source.current(sheet.contexts[size_t(c)].band, sheet.contexts[size_t(c)].row);
            lastContext = o.context;
        }
        out += '<';
        out += rowTag;
        out += " r=\"";
        appendInt(out, outRow);
        out += '"';
        out += row.attrs;
        if (row.cells.empty()) {
            out += "/>";
            continue;
        }
        out += '>';
        // In a prefixed sheet the written tags get the same prefix; the raw inner XML of copied
        // cells already carries it.
        if (!p.isEmpty()) {
            // A prefixed sheet: cells carry the same prefix.
            QByteArray cells;
            for (const TCell &cell : row.cells)
                writeCell(cells, sheet, cell, o, outRow);
            const QByteArray pre = p.toUtf8();
            cells.replace("<c ", "<" + pre + "c ").replace("</c>", "</" + pre + "c>");
            cells.replace("<v>", "<" + pre + "v>").replace("</v>", "</" + pre + "v>");
            cells.replace("<f", "<" + pre + "f").replace("</f>", "</" + pre + "f>");
            out += cells;
        } else
            for (const TCell &cell : row.cells)
                writeCell(out, sheet, cell, o, outRow);
        out += "</";
        out += rowTag;
        out += '>';
    }

    // Placeholder for the generated rows, replaced after the rest of the sheet is serialised.
    while (data.first_child())
        data.remove_child(data.first_child());
    data.append_child(pugi::node_pcdata).set_value("@@QUORVEL-ROWS@@");

    // The dimension covers column A to the widest template column, down to the last output row, at
    // least row 1.
    if (pugi::xml_node dim = childLocal(ws, "dimension"))
        dim.attribute("ref").set_value(QStringLiteral("A1:%1%2")
                                           .arg(columnName(sheet.maxCol))
                                           .arg(std::max<qsizetype>(1, sheet.out.size()))
                                           .toUtf8()
                                           .constData());
    // The template's merged ranges are replaced by their moved copies; an empty list removes the
    // element.
    if (pugi::xml_node mc = childLocal(ws, "mergeCells")) {
        while (mc.first_child())
            mc.remove_child(mc.first_child());
        const QByteArray tag = (p + QStringLiteral("mergeCell")).toUtf8();
        for (const TMerge &g : sheet.outMerges) {
            pugi::xml_node m = mc.append_child(tag.constData());
            m.append_attribute("ref") = QStringLiteral("%1%2:%3%4")
                                            .arg(columnName(g.c1))
                                            .arg(g.r1)
                                            .arg(columnName(g.c2))
                                            .arg(g.r2)
                                            .toUtf8()
                                            .constData();
        }
        mc.attribute("count") ? void(mc.attribute("count").set_value(int(sheet.outMerges.size()))) : void();
        if (sheet.outMerges.empty())
            ws.remove_child(mc);
    }
    // Ranges named in other places move with the rows they name.
    auto mapSqref = [&](pugi::xml_attribute a) {
        if (!a)
            return;
        QStringList parts = QString::fromUtf8(a.value()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString &part : parts) {
            const QStringList ends = part.split(QLatin1Char(':'));
            int c1, r1, c2, r2;
            if (!parseCell(ends[0], c1, r1))
                continue;
            if (ends.size() == 2 && parseCell(ends[1], c2, r2))
                part = QStringLiteral("%1%2:%3%4")
                           .arg(columnName(c1))
                           .arg(sheet.mapFirst(r1))
                           .arg(columnName(c2))
                           .arg(std::max(sheet.mapFirst(r1), sheet.mapLast(r2)));
            else
                part = columnName(c1) + QString::number(sheet.mapFirst(r1));
        }
        a.set_value(parts.join(QLatin1Char(' ')).toUtf8().constData());
    };
    for (pugi::xml_node n : ws.children()) {
        const QString name = localName(n.name());
        if (name == QLatin1String("conditionalFormatting"))
            mapSqref(n.attribute("sqref"));
        else if (name == QLatin1String("autoFilter"))
            mapSqref(n.attribute("ref"));
        else if (name == QLatin1String("hyperlinks") || name == QLatin1String("dataValidations"))
            for (pugi::xml_node k : n.children())
                mapSqref(k.attribute(name == QLatin1String("hyperlinks") ? "ref" : "sqref"));
        else if (name == QLatin1String("rowBreaks"))
            for (pugi::xml_node k : n.children())
                if (pugi::xml_attribute id = k.attribute("id"))
                    id.set_value(sheet.mapLast(id.as_int()));
    }

    const QString sheetRels = relsOf(sheet.part);
    // Done before serialising, since a new drawing adds an element to the sheet's XML.
    writeDrawing(sheet, sheetRels);

    // The placeholder is found in the serialised sheet and replaced by the generated rows.
    QByteArray xml = serialize(sheet.doc);
    const int at = xml.indexOf("@@QUORVEL-ROWS@@");
    xml.replace(at, int(qstrlen("@@QUORVEL-ROWS@@")), out);
    m_pkg.set(sheet.part, xml);
}

void TZtXlsxFill::writeDrawing(TSheet &sheet, const QString &sheetRels)
{
    pugi::xml_node ws = childLocal(sheet.doc, "worksheet");
    const QString p = prefixOf(ws.name());
    pugi::xml_document rels;
    // A sheet without relationships starts with an empty document; one is created below when a new
    // drawing needs it.
    if (m_pkg.contains(sheetRels))
        load(rels, sheetRels);
    pugi::xml_node relsRoot = childLocal(rels, "Relationships");
    QString drawingPart;
    pugi::xml_node drawingNode = childLocal(ws, "drawing");
    if (drawingNode) {
        QString id;
        for (pugi::xml_attribute a : drawingNode.attributes())
            if (localName(a.name()) == QLatin1String("id"))
                id = QString::fromUtf8(a.value());
        // The template's drawing is the target of the relationship the drawing element's id names.
        for (pugi::xml_node r : relsRoot.children())
            if (QString::fromUtf8(r.attribute("Id").value()) == id)
                drawingPart = resolveTarget(sheet.part, QString::fromUtf8(r.attribute("Target").value()));
        if (drawingPart.isEmpty() || !m_pkg.contains(drawingPart))
            fail(QStringLiteral("the drawing of the sheet \"%1\" is missing").arg(sheet.name));
    }
    // Without a template drawing and without pictures the sheet has nothing to place.
    if (drawingPart.isEmpty() && sheet.pictures.empty())
        return;

    pugi::xml_document drawing;
    if (!drawingPart.isEmpty())
        load(drawing, drawingPart);
    else {
        // A new drawing part for the pictures of this sheet.
        do
            drawingPart = QStringLiteral("xl/drawings/drawing%1.xml").arg(++m_drawingCount);
        while (m_pkg.contains(drawingPart));
        const char *fresh =
            "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
            "<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing\" "
            "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
            "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"/>";
        drawing.load_string(fresh, pugi::parse_default | pugi::parse_declaration);
        if (!relsRoot) {
            rels.load_string(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
                pugi::parse_default | pugi::parse_declaration);
            relsRoot = childLocal(rels, "Relationships");
        }
        // The smallest rIdN not used in the sheet's relationships.
        int n = 1;
        QSet<QString> ids;
        for (pugi::xml_node r : relsRoot.children())
            ids.insert(QString::fromUtf8(r.attribute("Id").value()));
        while (ids.contains(QStringLiteral("rId%1").arg(n)))
            ++n;
        const QByteArray id = QStringLiteral("rId%1").arg(n).toUtf8();
        pugi::xml_node rel = relsRoot.append_child("Relationship");
        rel.append_attribute("Id") = id.constData();
        rel.append_attribute("Type") = kRelDrawing;
        // mid(12) strips "xl/drawings/", giving a target relative to the sheet's folder.
        rel.append_attribute("Target") =
            QStringLiteral("../drawings/%1").arg(drawingPart.mid(12)).toUtf8().constData();
        m_pkg.set(sheetRels, serialize(rels));
        // The drawing element's place: before the elements that must follow it.
        static const char *after[] = {"legacyDrawing",   "legacyDrawingHF", "drawingHF",
                                      "picture",         "oleObjects",      "controls",
                                      "webPublishItems", "tableParts",      "extLst"};
        pugi::xml_node before;
        for (pugi::xml_node n2 : ws.children()) {
            for (const char *a : after)
                if (localName(n2.name()) == QLatin1String(a)) {
                    before = n2;
                    break;
                }
            if (before)
                break;
        }
        const QByteArray tag = (p + QStringLiteral("drawing")).toUtf8();
        pugi::xml_node d =
            before ? ws.insert_child_before(tag.constData(), before) : ws.append_child(tag.constData());
        // The new drawing element's r:id needs the relationships namespace declared on the sheet.
        if (!ws.attribute("xmlns:r"))
            ws.append_attribute("xmlns:r") =
                "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
        d.append_attribute("r:id") = id.constData();
        pugi::xml_document ct;
        load(ct, QStringLiteral("[Content_Types].xml"));
        pugi::xml_node types = childLocal(ct, "Types");
        pugi::xml_node o = types.append_child("Override");
        // A new part must be listed with its content type, or it is not read as a drawing.
        o.append_attribute("PartName") = ("/" + drawingPart).toUtf8().constData();
        o.append_attribute("ContentType") = kCtDrawing;
        m_pkg.set(QStringLiteral("[Content_Types].xml"), serialize(ct));
    }

    pugi::xml_node root = childLocal(drawing, "wsDr");
    const QString dp = prefixOf(root.name());
    // Anchors of the template's own drawing objects move with their rows.
    for (pugi::xml_node anchor : root.children()) {
        for (const char *edge : {"from", "to"}) {
            pugi::xml_node e = childLocal(anchor, edge);
            pugi::xml_node row = e ? childLocal(e, "row") : pugi::xml_node();
            if (!row)
                continue;
            const int r = row.text().as_int() + 1;
            row.text().set(sheet.mapFirst(r) - 1);
        }
    }
    if (!sheet.pictures.empty()) {
        const QString drawingRels = relsOf(drawingPart);
        pugi::xml_document drels;
        if (m_pkg.contains(drawingRels))
            load(drels, drawingRels);
        else
            drels.load_string(
                "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>",
                pugi::parse_default | pugi::parse_declaration);
        pugi::xml_node drRoot = childLocal(drels, "Relationships");
        QSet<QString> ids;
        for (pugi::xml_node r : drRoot.children())
            ids.insert(QString::fromUtf8(r.attribute("Id").value()));
        // New pictures continue the shape ids after the highest one in the drawing.
        int maxShapeId = 1;
        for (pugi::xpath_node n : root.select_nodes(".//*[local-name()='cNvPr']"))
            maxShapeId = std::max(maxShapeId, n.node().attribute("id").as_int());
        int next = 1;
        QByteArray anchors;
        // One media part per distinct picture: surveys ending in the same leaf share one tree.
        std::map<std::pair<const char *, qsizetype>, QString> shared;
        for (const TPicture &pic : sheet.pictures) {
            QString &id = shared[{pic.jpeg.constData(), pic.jpeg.size()}];
            if (id.isEmpty()) {
                while (ids.contains(QStringLiteral("rId%1").arg(next)))
                    ++next;
                id = QStringLiteral("rId%1").arg(next);
                ids.insert(id);
                QString media;
                // Media names are counted up until free, like drawing names.
                do
                    media = QStringLiteral("xl/media/quorvel%1.jpeg").arg(++m_mediaCount);
                while (m_pkg.contains(media));
                // Stored without compression, since JPEG data is already compressed.
                m_pkg.set(media, pic.jpeg, true);
                pugi::xml_node rel = drRoot.append_child("Relationship");
                rel.append_attribute("Id") = id.toUtf8().constData();
                rel.append_attribute("Type") = kRelImage;
                rel.append_attribute("Target") = ("../media/" + media.mid(9)).toUtf8().constData();
            }
            // Anchor elements take the drawing root's prefix.
            const QString x = dp;
            anchors +=
                QStringLiteral(
                    "<%1twoCellAnchor editAs=\"oneCell\"><%1from><%1col>%2</%1col><%1colOff>0</%1colOff>"
                    "<%1row>%3</%1row><%1rowOff>0</%1rowOff></%1from><%1to><%1col>%4</%1col>"
                    "<%1colOff>0</%1colOff><%1row>%5</%1row><%1rowOff>0</%1rowOff></%1to>")
                    .arg(x)
                    .arg(pic.c1)
                    .arg(pic.r1)
                    .arg(pic.c2)
                    .arg(pic.r2)
                    .toUtf8();
            anchors +=
                QStringLiteral(
                    "<%1pic><%1nvPicPr><%1cNvPr id=\"%2\" name=\"Picture %2\"/><%1cNvPicPr>"
                    "<a:picLocks noChangeAspect=\"1\"/></%1cNvPicPr></%1nvPicPr><%1blipFill>"
                    "<a:blip xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                    "r:embed=\"%3\"/><a:stretch><a:fillRect/></a:stretch></%1blipFill><%1spPr>"
                    "<a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"0\" cy=\"0\"/></a:xfrm>"
                    "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></%1spPr></%1pic>"
                    "<%1clientData/></%1twoCellAnchor>")
                    .arg(x)
                    .arg(++maxShapeId)
                    .arg(id)
                    .toUtf8();
        }
        // The picture markup uses the a: prefix, which must be declared on the root.
        if (!root.attribute("xmlns:a"))
            root.append_attribute("xmlns:a") = "http://schemas.openxmlformats.org/drawingml/2006/main";
        // As with the rows, the anchors are inserted as text into the serialised drawing.
        root.append_child(pugi::node_pcdata).set_value("@@QUORVEL-ANCHORS@@");
        QByteArray xml = serialize(drawing);
        xml.replace("@@QUORVEL-ANCHORS@@", anchors);
        m_pkg.set(drawingPart, xml);
        m_pkg.set(drawingRels, serialize(drels));
        // Pictures are JPEG files: their kind must be known to the package.
        pugi::xml_document ct;
        load(ct, QStringLiteral("[Content_Types].xml"));
        pugi::xml_node types = childLocal(ct, "Types");
        bool known = false;
        for (pugi::xml_node d : types.children())
            known = known || QString::fromUtf8(d.attribute("Extension").value())
                                     .compare(QLatin1String("jpeg"), Qt::CaseInsensitive) == 0;
        // A Default entry for the jpeg extension is added only if none exists yet, whatever the
        // case of the extension.
        if (!known) {
            pugi::xml_node d = types.prepend_child("Default");
            d.append_attribute("Extension") = "jpeg";
            d.append_attribute("ContentType") = "image/jpeg";
            m_pkg.set(QStringLiteral("[Content_Types].xml"), serialize(ct));
        }
    } else
        m_pkg.set(drawingPart, serialize(drawing));
}

void TZtXlsxFill::finishStyles()
{
    // The styles part is rewritten only when a number format or cell style was added.
    if (m_stylesChanged)
        m_pkg.set(m_stylesPart, serialize(m_styles));
}

void TZtXlsxFill::finishStrings()
{
    // With the strings part present and no string added, the part is left as it was; without any
    // strings no part is needed.
    if (int(m_strings.size()) == m_templateStrings && !m_stringsPart.isEmpty())
        return;
    if (m_strings.empty())
        return;
    if (m_stringsPart.isEmpty()) {
        // The template had no text at all: the table is new to the package.
        m_stringsPart = dirOf(m_workbookPart) + QStringLiteral("sharedStrings.xml");
        pugi::xml_document rels;
        load(rels, relsOf(m_workbookPart));
        pugi::xml_node root = childLocal(rels, "Relationships");
        QSet<QString> ids;
        for (pugi::xml_node r : root.children())
            ids.insert(QString::fromUtf8(r.attribute("Id").value()));
        int n = 1;
        while (ids.contains(QStringLiteral("rId%1").arg(n)))
            ++n;
        pugi::xml_node rel = root.append_child("Relationship");
        rel.append_attribute("Id") = QStringLiteral("rId%1").arg(n).toUtf8().constData();
        rel.append_attribute("Type") = kRelStrings;
        rel.append_attribute("Target") = "sharedStrings.xml";
        m_pkg.set(relsOf(m_workbookPart), serialize(rels));
        pugi::xml_document ct;
        load(ct, QStringLiteral("[Content_Types].xml"));
        pugi::xml_node o = childLocal(ct, "Types").append_child("Override");
        o.append_attribute("PartName") = ("/" + m_stringsPart).toUtf8().constData();
        o.append_attribute("ContentType") = kCtStrings;
        m_pkg.set(QStringLiteral("[Content_Types].xml"), serialize(ct));
    }
    // count and uniqueCount are both set to the number of entries.
    QByteArray xml("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                   "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" count=\"");
    appendInt(xml, qint64(m_strings.size()));
    xml += "\" uniqueCount=\"";
    appendInt(xml, qint64(m_strings.size()));
    xml += "\">";
    for (const QByteArray &si : m_strings)
        xml += si;
    xml += "</sst>";
    m_pkg.set(m_stringsPart, xml);
}

void TZtXlsxFill::finishWorkbook()
{
    pugi::xml_node wb = childLocal(m_workbook, "workbook");
    const QString p = prefixOf(wb.name());
    // Defined names (print areas and titles among them) follow the rows they name.
    if (pugi::xml_node names = childLocal(wb, "definedNames"))
        for (pugi::xml_node d : names.children())
            if (d.type() == pugi::node_element) {
                // With a localSheetId the name belongs to that sheet, so its plain references are
                // mapped there; a name without sheet and without a sheet prefix has no sheet and
                // is left as written.
                const TSheet *own = nullptr;
                if (pugi::xml_attribute local = d.attribute("localSheetId"))
                    if (local.as_int() >= 0 && local.as_int() < int(m_sheets.size()))
                        own = m_sheets[size_t(local.as_int())].get();
                // Context -1 maps every reference by its sheet-wide rows.
                const QString text = rewriteFormula(QString::fromUtf8(d.child_value()), own, -1);
                d.text().set(text.toUtf8().constData());
            }
    // The calculation chain would name cells that moved: it goes, and the workbook is recalculated.
    pugi::xml_node calc = childLocal(wb, "calcPr");
    // A new calcPr goes after the last of these elements present, or at the end of the workbook.
    if (!calc) {
        pugi::xml_node anchor;
        for (const char *name : {"sheets", "functionGroups", "externalReferences", "definedNames"})
            if (pugi::xml_node n = childLocal(wb, name))
                anchor = n;
        calc = anchor ? wb.insert_child_after((p + QStringLiteral("calcPr")).toUtf8().constData(), anchor)
                      : wb.append_child((p + QStringLiteral("calcPr")).toUtf8().constData());
    }
    (calc.attribute("fullCalcOnLoad") ? calc.attribute("fullCalcOnLoad")
                                      : calc.append_attribute("fullCalcOnLoad")) = 1;
    m_pkg.set(m_workbookPart, serialize(m_workbook));

    pugi::xml_document rels;
    load(rels, relsOf(m_workbookPart));
    pugi::xml_node root = childLocal(rels, "Relationships");
    // The next sibling is taken before a relationship may be removed; the chain's part leaves the
    // package as well.
    for (pugi::xml_node r = root.first_child(); r;) {
        pugi::xml_node next = r.next_sibling();
        if (QString::fromUtf8(r.attribute("Type").value()) == QLatin1String(kRelCalcChain)) {
            m_pkg.remove(resolveTarget(m_workbookPart, QString::fromUtf8(r.attribute("Target").value())));
            root.remove_child(r);
        }
        r = next;
    }
    m_pkg.set(relsOf(m_workbookPart), serialize(rels));
    pugi::xml_document ct;
    load(ct, QStringLiteral("[Content_Types].xml"));
    pugi::xml_node types = childLocal(ct, "Types");
    for (pugi::xml_node o = types.first_child(); o;) {
        pugi::xml_node next = o.next_sibling();
        // Content type entries mentioning calcChain are removed with their part.
        if (QString::fromUtf8(o.attribute("ContentType").value()).contains(QLatin1String("calcChain")))
            types.remove_child(o);
        o = next;
    }
    m_pkg.set(QStringLiteral("[Content_Types].xml"), serialize(ct));
}

void TZtXlsxFill::fill()
{
    pugi::xml_document ct;
    // Loaded first only to fail early when the package has no valid content types part.
    load(ct, QStringLiteral("[Content_Types].xml"));
    readWorkbook();
    readSharedStrings();
    // Every sheet is parsed before any layout, and every sheet laid out before any is written,
    // since formulas may name rows of other sheets.
    for (auto &sheet : m_sheets)
        parseSheet(*sheet);
    for (auto &sheet : m_sheets)
        layout(*sheet);
    for (auto &sheet : m_sheets)
        writeSheet(*sheet);
    // Styles and strings are written last because writing the sheets adds to both.
    finishStyles();
    finishStrings();
    finishWorkbook();
}

} // namespace

void TZtXlsxReport::run(const QString &templateFile, const QString &resultFile, TZtReportSource &source)
{
    TZtXlsxPackage pkg;
    // The template is read into memory, filled there, and written to the result file at the
    // report's compression level; the template file itself is not changed.
    pkg.read(templateFile);
    TZtXlsxFill fill(pkg, source, m_named);
    fill.fill();
    pkg.write(resultFile, m_level);
}
