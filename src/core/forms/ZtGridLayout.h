#pragma once

#include "core/forms/TZtGridModel.h"

#include <QList>
#include <QString>

// A grid's column arrangement, as saved with a name: columns by key with visibility, position and
// width, the sort, the grouping, and the auto-width and group-box states.
struct TZtGridLayout
{
    struct Column
    {
        QString key;
        bool visible = true;
        int position = 0;
        int width = 0;
    };
    QList<Column> columns;
    QList<QPair<QString, bool>> sort; // key, descending
    QStringList groups;
    bool autoWidth = true;
    bool groupBox = false;

    QString toJson() const;
    // Unreadable text gives an empty layout (which changes nothing when applied).
    static TZtGridLayout fromJson(const QString &json);
};

QString ZtGridFilterToJson(const QList<TZtFilterCriterion> &criteria);
QList<TZtFilterCriterion> ZtGridFilterFromJson(const QString &json);
