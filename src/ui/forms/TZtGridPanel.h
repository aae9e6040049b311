#pragma once

#include "core/forms/TZtGridModel.h"
#include "core/forms/ZtGridDistinct.h"
#include "core/forms/ZtGridLayout.h"
#include "ui/forms/TZtBandHeader.h"

#include <QFrame>
#include <QHash>

class QLabel;
class QMenu;
class QToolButton;
class TSSHeaderLabel;
class TZtGridView;
class TZtGroupByBox;

// A grid usable inside any window: the rows of a table or query (read by the grid model), the
// column headers with the filter row and the column filter drop-downs, the band captions, the
// group-by box, the record navigator and the line showing the active filter with its clear
// button. Grid windows hold one; the browser's tabs hold several.
class TZtGridPanel : public QFrame
{
    Q_OBJECT
public:
    TZtGridPanel(const QString &objectName, const QString &viewName, QWidget *parent = nullptr);

    TZtGridModel *model() const { return m_model; }
    TZtGridView *view() const { return m_view; }
    TSSHeaderLabel *titleLabel() const { return m_title; }
    TZtGroupByBox *groupByBox() const { return m_groupBy; }
    QFrame *navigator() const { return m_navigator; }
    QFrame *filterBar() const { return m_filterBar; }
    QLabel *filterBarText() const { return m_filterText; }
    TZtBandHeader *bandHeader() const { return m_bands; }

    void setSource(const QString &table, const QString &keyField, const QList<TZtGridColumn> &columns);
    void setSourceQuery(const QString &sql, const QVariantList &binds, const QString &keyField,
                        const QList<TZtGridColumn> &columns);
    void setSourceBinds(const QVariantList &binds);
    void setBands(const QList<TZtGridBand> &bands);
    // The text the database error dialog shows when the rows cannot be read.
    void setReadFailureText(const QString &text) { m_readFailureText = text; }
    // Header clicks sort (and the filter row applies) only while the panel is active.
    void setActive(bool on) { m_active = on; }
    bool isActive() const { return m_active; }
    // A column whose header click sorts by another (hidden) column, e.g. a coordinate text by
    // its value.
    void setSortColumn(const QString &shown, const QString &sortedBy);

    // Rows whose column equals the value, besides the user's filter; applied at the next read.
    void setParameter(const QString &column, const QVariant &value);
    void setCaptions(const QStringList &captions);
    void setColumnHidden(const QString &column, bool hidden);
    bool columnHidden(const QString &column) const;
    // The filter row and header sorting (off: the rows keep the designed order).
    void setUserFiltering(bool on);
    void setFilterRowVisible(bool on);
    bool filterRowVisible() const;
    void setGroupDisplay(bool on);
    void setNavigator(bool on);
    void setAutoWidth(bool on);
    bool autoWidth() const { return m_autoWidth; }
    void setSort(const QString &column); // ascending; empty: key order
    // The model's order, the first column marked in the header.
    void setSortOrder(const QList<QPair<int, Qt::SortOrder>> &order);
    void setGroupingColumn(const QString &column);
    void setGrouping(const QList<int> &columns);
    // Groups always open, their captions across the whole row (the browser's survey list).
    void setGroupsAlwaysOpen(bool on);

    // Reads the rows; raises nothing: a failure goes through the error dialog (Retry reads
    // again) and gives false.
    bool read();
    // Reads the rows again, keeping the focused record when it is still shown.
    void refresh();
    // Reads the rows again (groups open) and keeps no focus.
    void reload();
    // The filter row's texts (and drop-down choices) become the model's filter and are read.
    void applyFilterRow();
    // Empties the filter row and the filter; true when a filter was active.
    bool clearFilter();
    // The filter row's editors show the criteria (and the filter is applied).
    void showFilter(const QList<TZtFilterCriterion> &criteria);
    // The readable form of the active filter ("Name = Garda and Area > 5").
    QString filterExpression() const;
    // Shows the filter's expression again (after the captions change language).
    void updateFilterBar();

    // The column filter drop-down of a column: its entries, in the user's language, then the
    // choice of one entry (index into the entries).
    QStringList dropDownEntries(int column);
    void chooseDropDownEntry(int column, int entry);
    void showDropDown(int column, const QPoint &globalPos);

    // The text of a filter row for a criterion, and back.
    static QString criterionText(const TZtFilterCriterion &c);
    static TZtFilterCriterion textCriterion(const QString &column, const QString &text);

    TZtGridLayout currentLayout() const;
    void restoreLayout(const TZtGridLayout &layout);

    bool isEmpty() const;
    int rowCount() const; // data rows
    bool currentIsGroup() const;
    bool currentIsData() const;
    // A column's value on the focused data row, or the group's value on a group row of that
    // column; invalid otherwise.
    QVariant value(const QString &column) const;
    QVariant currentKey() const;
    QModelIndex focusedRow() const;
    // Position of the focused row among all shown rows, groups included (-1 without focus).
    int focusedRowIndex() const;
    bool focusedIsLast() const;

    bool focusFirstDataRow();
    bool focusLastDataRow();
    // Puts the focus on a record (or, with `nearest`, on the row now in its place).
    bool focusKey(const QVariant &key, bool nearest = false, int column = 0);
    // The group row (top level) whose value equals `value`.
    bool focusGroup(const QVariant &value);
    bool focusNextDataRow();
    bool focusPriorDataRow();

signals:
    void focusChanged();
    void dataRowDoubleClicked();
    // After every read (the count may have changed) and every change of the filter.
    void rowsRead();
    void filterChanged();
    // A drop-down choice needs the filter row to show it.
    void filterRowWanted();

private:
    void spanGroups(const QModelIndex &parent);
    QVariant groupValue(const QModelIndex &group, int column) const;
    void setFocusIndex(const QModelIndex &index);
    void headerMenu(const QPoint &pos);
    void keepInsideBand(int logical, int oldVisual, int newVisual);
    QString customCriterion(int column);
    QList<TZtFilterCriterion> rowCriteria() const;

    TZtGridModel *m_model;
    TZtGridView *m_view;
    TSSHeaderLabel *m_title;
    TZtGroupByBox *m_groupBy;
    QFrame *m_navigator;
    QFrame *m_filterBar;
    QLabel *m_filterText;
    QToolButton *m_filterClear;
    TZtBandHeader *m_bands = nullptr;
    TZtGridSource m_source;
    QString m_readFailureText;
    QList<TZtFilterCriterion> m_params;
    QHash<QString, QString> m_sortColumns;
    QStringList m_dropValues; // the values behind the last drop-down's entries
    bool m_active = true;
    bool m_userFiltering = true;
    bool m_autoWidth = false;
    QList<int> m_widthsBefore; // column widths when auto width went on
    bool m_groupsOpen = false;
    bool m_applying = false;
    bool m_movingBack = false;
};
