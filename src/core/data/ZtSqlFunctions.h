#pragma once

#include <QSqlDatabase>

// SQL functions the statements rely on: UCase(x), the Unicode upper case of a text, so that
// case-insensitive comparisons treat accented letters too; and the collation ZtText, the grids'
// text order without regard to case or accents; and the collation ZtUpper, the
// tables' key order of texts (Unicode upper case). Throws EZtError on failure.
void ZtRegisterSqlFunctions(QSqlDatabase &db);
