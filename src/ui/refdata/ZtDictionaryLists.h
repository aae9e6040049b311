#pragma once

#include "core/forms/TZtGridModel.h"

#include <QString>
#include <QStringList>

// Dictionary codes as the lists and captions show them: the code, " - " and its name
// ("1 - Lake", "010100 - Lake Identification", "010101 - LakeName").
QString ZtCalcDataTable(const QString &tableCode);
QString ZtCalcDataGroup(const QString &groupCode);
QString ZtCalcDataField(const QString &fieldCode);

// The rows a dictionary list reads: the table with, for each code field, a column CALC_<field>
// holding the code's calculated text in the session language, computed in SQL so that filters,
// incremental search, sorting and grouping work on the text shown. The view lives on the main
// connection only. Returns the view's name; a failure is shown and leaves the list unable to open.
QString ZtDictionaryListView(const QString &table, int dataTableNo, const QStringList &codeFields);

// The column of a calculated text.
TZtGridColumn ZtCalcColumn(const QString &codeField);
