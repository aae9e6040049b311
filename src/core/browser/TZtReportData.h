#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// One data set of a report: named columns and rows of values. A detail data set names its master
// and the fields that link a row to its master row (the same names on both sides); inside the
// master's band only the rows whose link fields equal the current master row's are repeated.
struct TZtReportTable
{
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    QString master;
    QStringList link;

    int column(const QString &name) const { return columns.indexOf(name); }
    // Appends a row; its values follow the columns.
    void append(QVector<QVariant> row) { rows.append(std::move(row)); }
};

// What a report engine asks the program: data sets by name, named variables, and the values of
// fields no data set holds (a picture made on request). Values are texts, numbers, dates and
// date-times, booleans, or null; a picture is the bytes of a JPEG file.
class TZtReportSource
{
public:
    virtual ~TZtReportSource() = default;
    // The data set of a band; nullptr when there is none of that name.
    virtual const TZtReportTable *table(const QString &name) = 0;
    // A named variable; an invalid value when the name is unknown. May raise EZtError.
    virtual QVariant variable(const QString &name) = 0;
    // The engine is about to fill cells of this data row of a band (variables may follow it).
    virtual void current(const QString &band, int row)
    {
        Q_UNUSED(band);
        Q_UNUSED(row);
    }
    // A field the data set does not hold, for one of its rows; invalid when unknown.
    virtual QVariant unresolved(const QString &table, const QString &field, int row)
    {
        Q_UNUSED(table);
        Q_UNUSED(field);
        Q_UNUSED(row);
        return {};
    }
};

// A source of fixed tables and variables (tests, build tools, benchmarks).
class TZtReportFixedSource : public TZtReportSource
{
public:
    QHash<QString, TZtReportTable> tables;
    QHash<QString, QVariant> variables;

    const TZtReportTable *table(const QString &name) override
    {
        auto it = tables.constFind(name);
        return it == tables.constEnd() ? nullptr : &it.value();
    }
    QVariant variable(const QString &name) override { return variables.value(name); }
};
