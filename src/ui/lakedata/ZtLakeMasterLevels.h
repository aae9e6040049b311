#pragma once

#include "core/forms/TZtGridModel.h"
#include "ui/forms/TZtGridLevels.h"

// The three levels of the lake master grid: lakes (the window's own grid), the shore zones of a
// lake and the surveys of a shore zone. Lookup descriptions (in the session language) and
// coordinate texts are computed in SQL, so they filter, sort and group like stored columns.
struct TZtLakeMasterLevel
{
    QString sql;
    QVariantList binds;
    QList<TZtGridColumn> columns;
    QList<TZtGridBand> bands;
    QStringList hidden;
    QHash<QString, QString> sortColumns; // a column sorted by another that holds its value
};

TZtLakeMasterLevel ZtLakeLevel();
TZtGridLevelDef ZtShoreLevel();
TZtGridLevelDef ZtSurveyLevel();
