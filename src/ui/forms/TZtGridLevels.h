#pragma once

#include "core/forms/TZtGridModel.h"
#include "ui/forms/TZtBandHeader.h"

#include <QFrame>
#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QVariantMap>

class QLabel;
class TZtGridView;
class TZtGridLevelPanel;

// A detail level of a nested grid: the rows of one master row, read by fixed SQL whose
// parameters take the leading binds and then the master row's values of the master keys.
struct TZtGridLevelDef
{
    QString name; // "Shore" names the level GrdShoreLvl and its view GrdShoreView
    QString sql;  // the rows of one master row
    QVariantList leadingBinds;
    QStringList masterKeys;    // fields of the master row, bound in this order
    QStringList contextFields; // fields of the master row its details remember (keys, names)
    QString keyField;
    QList<TZtGridColumn> columns;
    QList<TZtGridBand> bands;
    QStringList hidden;
    QList<QPair<QString, Qt::SortOrder>> sort;
    QHash<QString, QString> sortColumns; // a column sorted by another that holds its value
    QString readFailureText;             // shown in the database error dialog
};

// Gives the data rows of a grid view their next level when they expand: a panel with that
// level's own grid, read when the row first opens (never before).
class TZtDetailExpander : public QObject
{
    Q_OBJECT
public:
    TZtDetailExpander(TZtGridView *view, const QList<TZtGridLevelDef> &levels, const QVariantMap &context,
                      const QString &connectionName, int depth);

    TZtGridView *view() const { return m_view; }
    // The panel of an expanded data row (created and read when `create`), or null.
    TZtGridLevelPanel *panelOf(const QModelIndex &dataRow, bool create);
    // Panels open now, at this level.
    QList<TZtGridLevelPanel *> panels() const;
    // Expands (or collapses) every data row `depth` levels below this view. Expanding is a mode of
    // the level: rows expand as they come into view (and panels made later follow), so that the
    // rows never shown are never read.
    void expandAll(int depth, bool expand);
    bool expandsAll() const { return m_expandAll; }
    // The total height the view needs for its rows and open details, at most `limit`.
    int contentHeight(int limit) const;

signals:
    void panelCreated(TZtGridLevelPanel *panel);
    void detailHeightChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPanel(const QModelIndex &dataRow, TZtGridLevelPanel *panel);
    int shownHeight() const;
    int firstShownColumn() const;
    void scheduleShownRows();
    void expandShownRows();
    QVariantList masterValuesOf(const QModelIndex &dataRow) const;
    bool hasDetailRows(const QModelIndex &dataRow) const;

    TZtGridView *m_view;
    QList<TZtGridLevelDef> m_levels;
    QVariantMap m_context;
    QString m_connection;
    int m_depth;
    QList<QPointer<TZtGridLevelPanel>> m_panels;
    bool m_expandAll = false;
    bool m_shownRowsPending = false;
    QSet<QString> m_autoExpanded; // rows expanded by the mode: a row the user closes stays closed
    QMap<int, bool> m_deeper;     // Expand / Collapse All of deeper levels, for panels made later
};

// The grid of one detail level inside its master row: bands, column headers with the filter
// row, the rows and a footer with their count; sorting and filtering on their own.
class TZtGridLevelPanel : public QFrame
{
    Q_OBJECT
public:
    TZtGridLevelPanel(const TZtGridLevelDef &level, const QList<TZtGridLevelDef> &deeper,
                      const QVariantList &masterValues, const QVariantMap &context,
                      const QString &connectionName, int depth, QWidget *parent = nullptr);

    const TZtGridLevelDef &level() const { return m_level; }
    int depth() const { return m_depth; }
    // The master rows' remembered fields (for a survey: LakeID, LakeName, ShoreID, ShoreName).
    const QVariantMap &context() const { return m_context; }
    TZtGridModel *model() const { return m_model; }
    TZtGridView *view() const { return m_view; }
    TZtDetailExpander *expander() const { return m_expander; }
    TZtBandHeader *bandHeader() const { return m_bands; }
    QLabel *countLabel() const { return m_count; }
    // Reads the rows again, keeping the focused row when it still shows.
    void refresh();
    int preferredHeight() const;
    void setFilterRowVisible(bool on);

signals:
    void heightChanged();

private:
    void applyFilterRow();
    void showCount();

    TZtGridLevelDef m_level;
    int m_depth;
    QVariantMap m_context;
    TZtGridModel *m_model;
    TZtGridView *m_view;
    TZtBandHeader *m_bands = nullptr;
    QLabel *m_count;
    TZtDetailExpander *m_expander = nullptr;
};

// Puts the captions of a grid in the session language: columns by their caption codes (indicator
// labels for field codes, UI texts otherwise), bands by data-group codes (or UI text codes) and
// upper bands by data-section codes.
void ZtLocalizeGridCaptions(TZtGridModel *model, TZtBandHeader *bands);
