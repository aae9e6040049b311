/*
 * Converts a grid layout and a list of filter criteria to and from compact JSON text, so they can
 * be stored as strings and read back. Reading is lenient: missing keys take defaults, and entries
 * of the wrong type read as empty or zero.
 */
#include "core/forms/ZtGridLayout.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

QString TZtGridLayout::toJson() const
{
    QJsonArray cols;
    for (const Column &c : columns)
        cols.append(QJsonObject{{QStringLiteral("key"), c.key},
                                {QStringLiteral("visible"), c.visible},
                                {QStringLiteral("position"), c.position},
                                {QStringLiteral("width"), c.width}});
    QJsonArray sortArray;
    // Each sort entry becomes an object with key and descending, keeping the list's order.
    for (const auto &s : sort)
        sortArray.append(
            QJsonObject{{QStringLiteral("key"), s.first}, {QStringLiteral("descending"), s.second}});
    QJsonObject o{{QStringLiteral("columns"), cols},
                  {QStringLiteral("sort"), sortArray},
                  {QStringLiteral("groups"), QJsonArray::fromStringList(groups)},
                  {QStringLiteral("autoWidth"), autoWidth},
                  {QStringLiteral("groupBox"), groupBox}};
    // Compact output keeps the stored text on one line without indentation.
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

TZtGridLayout TZtGridLayout::fromJson(const QString &json)
{
    TZtGridLayout layout;
    // Text that is not a JSON object gives an empty object, so every loop below runs zero times
    // and the defaults stay.
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    for (const QJsonValue &v : o.value(QStringLiteral("columns")).toArray()) {
        const QJsonObject c = v.toObject();
        // A column without visible reads as visible, and a missing position or width reads as 0.
        layout.columns << Column{
            c.value(QStringLiteral("key")).toString(), c.value(QStringLiteral("visible")).toBool(true),
            c.value(QStringLiteral("position")).toInt(), c.value(QStringLiteral("width")).toInt()};
    }
    for (const QJsonValue &v : o.value(QStringLiteral("sort")).toArray()) {
        const QJsonObject s = v.toObject();
        layout.sort << qMakePair(s.value(QStringLiteral("key")).toString(),
                                 s.value(QStringLiteral("descending")).toBool());
    }
    for (const QJsonValue &v : o.value(QStringLiteral("groups")).toArray())
        layout.groups << v.toString();
    // These defaults match the struct's, auto width on and group box off, so a missing key leaves
    // the field as a fresh layout has it.
    layout.autoWidth = o.value(QStringLiteral("autoWidth")).toBool(true);
    layout.groupBox = o.value(QStringLiteral("groupBox")).toBool(false);
    return layout;
}

QString ZtGridFilterToJson(const QList<TZtFilterCriterion> &criteria)
{
    QJsonArray list;
    for (const TZtFilterCriterion &c : criteria)
        list.append(QJsonObject{{QStringLiteral("column"), c.column},
                                {QStringLiteral("operator"), c.op},
                                {QStringLiteral("value"), c.value}});
    return QString::fromUtf8(
        QJsonDocument(QJsonObject{{QStringLiteral("criteria"), list}}).toJson(QJsonDocument::Compact));
}

// Reverses ZtGridFilterToJson, except that criteria with an empty column are dropped. The operator
// and value are read as text.
QList<TZtFilterCriterion> ZtGridFilterFromJson(const QString &json)
{
    QList<TZtFilterCriterion> criteria;
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    for (const QJsonValue &v : o.value(QStringLiteral("criteria")).toArray()) {
        const QJsonObject c = v.toObject();
        const QString column = c.value(QStringLiteral("column")).toString();
        if (!column.isEmpty())
            criteria << TZtFilterCriterion{column, c.value(QStringLiteral("operator")).toString(),
                                           c.value(QStringLiteral("value")).toString()};
    }
    return criteria;
}
