#pragma once

#include "core/browser/TZtReportData.h"

#include <QHash>
#include <QString>
#include <QVariant>

// Fills an xlsx template with report data and writes the result workbook.
//
// Tags are written in template cells (see Reports_Templates/README):
//   {{Name}}              a named variable or named value
//   {{Band.Field}}        a field of the current row of band Band
//   {{image Band.Field}}  a JPEG picture placed over the cell (or its merged range)
//   {{#Band}} ... {{/Band}}  rows between these marker rows repeat once per data row of Band;
//                         a band inside another repeats the detail rows of the current master row.
// Everything the engine does not fill is kept: styles, merged cells, column widths, row heights,
// print setup, headers and footers, drawings. What lies below repeated rows moves down with them
// (merged cells, defined names and print areas, drawing anchors, formula references). The
// calculation chain is dropped and the workbook asks to be recalculated when opened.
class TZtXlsxReport
{
public:
    static constexpr const char *DateTimeFormat = "mm/dd/yyyy hh:mm";

    // A value every template can name like a variable; looked up before the source's variables.
    void setNamedValue(const QString &name, const QVariant &value) { m_named.insert(name, value); }
    // Deflate level of the written parts (1 fastest ... 9 smallest).
    void setCompressionLevel(int level) { m_level = level; }

    // Raises EZtError naming the template on a damaged or unsafe template and on an unknown tag;
    // the result file is replaced only when the whole workbook was written.
    void run(const QString &templateFile, const QString &resultFile, TZtReportSource &source);

private:
    QHash<QString, QVariant> m_named;
    int m_level = 1;
};
