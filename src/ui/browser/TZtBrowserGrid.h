#pragma once

#include "core/forms/TZtGridModel.h"

#include <QWidget>

class TZtGridView;

// The browser's grids on the grid framework: one model and view, the rows of a table or view
// restricted by fixed parameters (bound, never pasted), grouped with the groups always open,
// and the row moves the browser needs (first data row, next and prior skipping group rows,
// seeking a key or a group). The only place the browser touches the grid framework.
class TZtBrowserGrid : public QWidget
{
    Q_OBJECT
public:
    explicit TZtBrowserGrid(const QString &objectName, QWidget *parent = nullptr);

    TZtGridView *view() const { return m_view; }
    TZtGridModel *model() const { return m_model; }

    void setSource(const QString &table, const QString &keyField, const QList<TZtGridColumn> &columns);
    void setCaptions(const QStringList &captions);
    void setColumnHidden(const QString &column, bool hidden);
    bool columnHidden(const QString &column) const;
    // The filter row and header sorting (off: the rows keep the designed order).
    void setUserFiltering(bool on);
    // Rows whose column equals the value; applied at the next reload.
    void setParameter(const QString &column, const QVariant &value);
    void setGrouping(const QString &column); // empty: no grouping
    void setSort(const QString &column);     // ascending; empty: key order
    // Reads the rows again (groups open) and keeps no focus.
    void reload();

    bool isEmpty() const;
    int rowCount() const; // data rows
    bool currentIsGroup() const;
    bool currentIsData() const;
    // A column's value on the focused data row, or the group's value on a group row of that
    // column; invalid otherwise.
    QVariant value(const QString &column) const;
    QVariant currentKey() const;
    // Position of the focused row among all shown rows, groups included (-1 without focus).
    int focusedRowIndex() const;
    bool focusedIsLast() const;

    bool focusFirstDataRow();
    bool focusLastDataRow();
    bool focusKey(const QVariant &key);
    // The group row (top level) whose value equals `value`.
    bool focusGroup(const QVariant &value);
    // The next or prior data row, passing over group rows; false at the end.
    bool focusNextDataRow();
    bool focusPriorDataRow();

signals:
    void focusChanged();
    void dataRowDoubleClicked();

private:
    void applyFilter();
    void spanGroups(const QModelIndex &parent);
    QVariant groupValue(const QModelIndex &group, int column) const;
    void setFocusIndex(const QModelIndex &index);
    void headerMenu(const QPoint &pos);

    TZtGridView *m_view;
    TZtGridModel *m_model;
    QList<TZtFilterCriterion> m_params;
    bool m_userFiltering = false;
};
