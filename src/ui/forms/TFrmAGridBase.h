#pragma once

#include "core/forms/TZtGridModel.h"
#include "core/forms/ZtGridLayout.h"
#include "ui/forms/TFrmAABase.h"
#include "ui/forms/TZtBandHeader.h"
#include "ui/forms/TZtGridPanel.h"

#include <QPointer>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QToolButton;
class TSSHeaderLabel;
class TZtGridView;
class TZtGroupByBox;

// The base of every list window: a read-only grid of one table (a grid panel) with a filter
// band, a layout band, an options column, a record counter, saved layouts and filters, and the relocation of
// the edited record after an edit window reports. A concrete window names its table, columns,
// designed arrangement and (for setup windows) its edit window.
class TFrmAGridBase : public TFrmAABase
{
    Q_OBJECT
public:
    TFrmAGridBase(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                  int value);
    ~TFrmAGridBase() override;

    // The table and its columns; the designed arrangement is taken when the grid loads.
    void setGridSource(const QString &table, const QString &keyField, const QList<TZtGridColumn> &columns,
                       int dataTableNo);
    // A query source: fixed SQL whose parameters take the binds.
    void setGridSourceQuery(const QString &sql, const QVariantList &binds, const QString &keyField,
                            const QList<TZtGridColumn> &columns, int dataTableNo);
    void setEntityTitles(const QString &titleCode, const QString &pluralCode);
    // Hide a column, sort on one at design time.
    void setColumnHidden(const QString &key, bool hidden = true);
    void setDesignedSort(const QString &key, Qt::SortOrder order = Qt::AscendingOrder);
    void setDesignedGrouping(const QStringList &keys, bool showGroupBox);
    void ShowExpandButtons();
    // What the Expand All and Collapse All buttons do: every row of the grid by default.
    virtual void ExpandAll(bool expand);
    // Banded grids: captions over groups of columns, above the column headers.
    void setBands(const QList<TZtGridBand> &bands);
    TZtBandHeader *bandHeader() const;
    void setDesignedAutoWidth(bool on) { m_designedAutoWidth = on; }

    // Opens the table and readies the window; closes it when the table cannot be read.
    void LoadGridForm(const QString &caption);

    // The callback handed to every window the grid opens.
    virtual void GridFormCallback(TFormUnit sender, int accessMode, int recordId, int value);
    TZtOpenerCallback gridCallback();
    virtual void AfterGridLoaded() {}
    virtual void UpdateFormControls();

    void SetFilterDisplay(bool on);
    void SetIncSearch(bool on);
    void SetGroupDisplay(bool on);
    void SetNavigator(bool on);
    void SetAutoWidth(bool on);
    void ClearGridFilter();
    void ApplyLayout(int layoutId);
    void ApplyFilter(int filterId);
    void CustomizeColumns();
    // After an edit: read the table again and put the focus on the record (New, Modify) or on the
    // first data row (Delete).
    void RelocateRecord(int accessMode, int recordId);

    TZtGridLayout currentLayout() const;
    void restoreLayout(const TZtGridLayout &layout);
    QString entityTitle() const;
    QString pluralTitle() const;
    TZtGridModel *model() const { return m_model; }
    TZtGridView *grid() const { return GrdMain; }
    QModelIndex focusedRow() const;
    bool focusedIsDataRow() const;
    QMenu *childMenu() const override { return BarOptions; }

    void FormLocalizeControls() override;

    // Filter band
    QFrame *PnlFilter;
    TSSHeaderLabel *LblFilterTitle;
    QToolButton *SpdFilterDisplay;
    QToolButton *SpdFilterSearch;
    QToolButton *SpdFilterClear;
    QLabel *LblFilters;
    QComboBox *CbxFilters;
    QToolButton *SpdFilterAdd;
    QToolButton *SpdFilterDel;
    // Grid
    TZtGridPanel *PnlGrd; // the grid with its filter row, bands, group box and navigator
    TSSHeaderLabel *LblGridTitle;
    TZtGroupByBox *PnlGroupBy;
    TZtGridView *GrdMain;
    QFrame *PnlNavigator;
    // Layout band
    QFrame *PnlLayout;
    TSSHeaderLabel *LblLayoutTitle;
    QToolButton *SpdLayoutGroupDisplay;
    QToolButton *SpdLayoutNavigator;
    QToolButton *SpdLayoutAutoWidth;
    QLabel *LblLayouts;
    QComboBox *CbxLayouts;
    QToolButton *SpdLayoutAdd;
    QToolButton *SpdLayoutDel;
    QToolButton *BtnLayoutAllExpand;
    QToolButton *BtnLayoutAllCollapse;
    // Options column
    QFrame *PnlOptions;
    TSSHeaderLabel *LblOptions;
    QPushButton *BtnOptClose;
    QFrame *PnlRecords;
    TSSHeaderLabel *LblRecords;
    QLineEdit *EdtRecords;
    // Options menu
    QMenu *BarOptions;
    QMenu *ItmOptFilter;
    QMenu *ItmOptLayout;
    QAction *ItmOptFilterDisplay;
    QAction *ItmOptFilterSearch;
    QAction *ItmOptFilterClear;
    QAction *ItmOptFilterAdd;
    QAction *ItmOptFilterDel;
    QAction *ItmOptLayoutGroupDisplay;
    QAction *ItmOptLayoutNavigator;
    QAction *ItmOptLayoutAutoWidth;
    QAction *ItmOptLayoutCustomize;
    QAction *ItmOptLayoutAdd;
    QAction *ItmOptLayoutDel;
    QAction *ItmOptClose;

signals:
    void filterDisplayToggled(bool on);

protected:
    // Reads the rows again, keeping the focused record when it is still shown.
    void refreshModel();
    // Puts the focus on a record of the grid (or, with `nearest`, on the row now in its place).
    bool focusKey(const QVariant &key, bool nearest, int column);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Where setup windows put their command buttons (above Close).
    QLayout *optionButtonsLayout() const { return m_optionButtons; }
    bool gridReady() const { return Ready; }

private:
    void buildFilterBand(QWidget *host);
    void buildLayoutBand(QWidget *host);
    void buildOptions(QWidget *host);
    void buildMenu();
    void LoadLayoutList();
    void LoadFilterList();
    void ApplySavedGridSettings();
    void readSavedSettings();
    void StoreDesignedLayout();
    QString readFailureText() const;
    void updateRecordCount();
    void setGrouping(const QList<int> &columns);
    void expandGroups();
    void goToFirstDataRow();
    void addLayout();
    void deleteLayout();
    void addFilter();
    void deleteFilter();
    QList<QPair<int, QString>> loadNamedList(const QString &sql);

    TZtGridModel *m_model;
    QString m_titleCode;
    QString m_pluralCode;
    TZtGridLayout m_designed;
    QList<QPair<QString, Qt::SortOrder>> m_designedSort;
    QStringList m_designedHidden;
    QStringList m_designedGroups;
    bool m_designedGroupBox = false;
    bool m_savedNavigator = false;
    int m_savedLayoutIndex = 0;
    bool m_settingsRead = false;
    QLayout *m_optionButtons = nullptr;
    bool m_watchingRows = false;
    bool m_designedAutoWidth = true;
};

// A grid whose column headers carry a row of bands; columns do not stretch to the width.
class TFrmAGridBaseBand : public TFrmAGridBase
{
    Q_OBJECT
public:
    TFrmAGridBaseBand(QWidget *owner, int accessMode, TZtOpenerCallback callback, int recordId, int parentKey,
                      int value)
        : TFrmAGridBase(owner, accessMode, std::move(callback), recordId, parentKey, value)
    {
        setDesignedAutoWidth(false);
    }
};
