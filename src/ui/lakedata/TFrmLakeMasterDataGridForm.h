#pragma once

#include "ui/forms/TFrmAGridBase.h"

#include <QDateTime>
#include <QPointer>
#include <functional>

class QPushButton;
class TZtDetailExpander;
class TZtGridLevelPanel;
class TSSHeaderLabel;

// What the focused row of the three-level grid tells about the records the commands act on.
struct TZtLakeMasterKeys
{
    int lakeId = 0;
    int shoreId = 0;
    int surveyId = 0;
    QString lakeName;
    QString shoreName;
    int formNumber = 0;
    QDateTime surveyDate;
    bool noDataRow = true; // the focused level has no focused data row
    int level = 0;         // 0 lakes, 1 shore zones, 2 surveys
};

// Tests may observe the lake and shore-zone commands here; unset, the commands open the windows.
struct TZtLakeMasterLaunchers
{
    std::function<void(int action, const QString &caption, int lakeId, TZtOpenerCallback callback)> lakeEdit;
    std::function<void(int action, const QString &caption, int lakeId, int shoreId,
                       TZtOpenerCallback callback)>
        shoreEdit;
};

// The lake master grid: lakes, the shore zones of each lake and the surveys of each shore zone in
// one banded grid of three nested levels, with the commands that open their edit windows and the
// SFI result view, and the relocation on the worked record after each of them.
class TFrmLakeMasterDataGridForm : public TFrmAGridBaseBand
{
    Q_OBJECT
public:
    explicit TFrmLakeMasterDataGridForm(QWidget *owner, TZtOpenerCallback callback = {});

    static QPointer<TFrmAABase> Launch(TZtOpenerCallback callback = {});
    static TZtLakeMasterLaunchers &Launchers();

    TZtLakeMasterKeys GetFocusedKeys() const;
    void UpdateFormControls() override;
    void FormLocalizeControls() override;
    void GridFormCallback(TFormUnit sender, int accessMode, int recordId, int value) override;

    void CallCreateLakeMasterLakeEditForm(int action);
    void CallCreateLakeMasterShoreEditForm(int action);
    void CallCreateLakeMasterSurveyEditForm(int action);
    void CallCalcIFPResultView();
    // Expands (or collapses) the rows of the three levels in turn.
    void ExpandAll(bool expand) override;

    TZtDetailExpander *expander() const { return m_expander; }
    // The grid view that has the focus (lakes, or a shore-zone or survey detail).
    TZtGridView *focusedView() const;
    // The detail panel of a lake row (and, below it, of a shore row), when open.
    TZtGridLevelPanel *shorePanel(int lakeId) const;
    TZtGridLevelPanel *surveyPanel(int lakeId, int shoreId) const;

    TSSHeaderLabel *LblShoreHdr;
    TSSHeaderLabel *LblSurveyHdr;
    QMenu *ItmOptLake, *ItmOptShore, *ItmOptSurvey;
    QMenu *PopOptions, *PopOptLake, *PopOptShore, *PopOptSurvey;
    QAction *ItmOptLakeView, *ItmOptLakeNew, *ItmOptLakeMod, *ItmOptLakeDel;
    QAction *ItmOptShoreView, *ItmOptShoreNew, *ItmOptShoreMod, *ItmOptShoreDel;
    QAction *ItmOptSurveyView, *ItmOptSurveyNew, *ItmOptSurveyMod, *ItmOptSurveyDel, *ItmOptSurveyCalc;
    QAction *PopOptLakeView, *PopOptLakeNew, *PopOptLakeMod, *PopOptLakeDel;
    QAction *PopOptShoreView, *PopOptShoreNew, *PopOptShoreMod, *PopOptShoreDel;
    QAction *PopOptSurveyView, *PopOptSurveyNew, *PopOptSurveyMod, *PopOptSurveyDel, *PopOptSurveyCalc;
    QAction *ItmOptPrint;
    QPushButton *BtnOptLakeView, *BtnOptLakeNew, *BtnOptLakeMod, *BtnOptLakeDel;
    QPushButton *BtnOptShoreView, *BtnOptShoreNew, *BtnOptShoreMod, *BtnOptShoreDel;
    QPushButton *BtnOptSurveyView, *BtnOptSurveyNew, *BtnOptSurveyMod, *BtnOptSurveyDel, *BtnOptSurveyCalc;
    QPushButton *BtnOptPrint;

private:
    void buildCommands();
    void watchView(TZtGridView *view);
    void watchExpander(TZtDetailExpander *expander);
    void viewFocused(TZtGridView *view);
    void relocate(TFormUnit sender, int accessMode, int recordId);
    TZtGridLevelPanel *panelOfView(const TZtGridView *view) const;
    QVariant focusedSurveyValue(const QString &key) const;

    TZtDetailExpander *m_expander = nullptr;
    QPointer<TZtGridView> m_focusedView;
    bool m_busy = false;
};
