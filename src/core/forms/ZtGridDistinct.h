#pragma once

#include "core/forms/TZtGridModel.h"

#include <QVariantList>

// Where a grid's rows come from: a table, or fixed SQL whose parameters take the binds.
struct TZtGridSource
{
    QString connectionName;
    QString table;
    QString sql;
    QVariantList binds;
};

// The values present in one column of a grid's rows, for its filter drop-down.
struct TZtGridDistinct
{
    QVariantList values; // without nulls and empty texts, in the column's order
    bool blanks = false; // some rows have no value
    bool more = false;   // more values exist than were read
};

// The distinct values of `column` among the rows of `source` that pass `criteria` (the filter
// of the other columns), at most `limit` of them, read with one bound statement. Raises EZtError
// when the rows cannot be read.
TZtGridDistinct ZtGridDistinctValues(const TZtGridSource &source, const QList<TZtGridColumn> &columns,
                                     const QString &column, const QList<TZtFilterCriterion> &criteria,
                                     int limit);
