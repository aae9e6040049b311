#pragma once

#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "ui/forms/TFrmAABase.h"

#include <QPointer>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QTabWidget;
class QToolButton;
class TFrmCalcIFPResultFrame;
class TFrmLakeMasterBrowserDataModule;
class TZtGridPanel;
class TZtLakeDataPanels;
class TZtPictureBox;

// The lake browser: pick a lake, look at its data, default photograph, default map and
// documents, walk its shore zones and surveys, compute and store the SFI of one survey, and open
// the lake, shore-zone and survey edit windows, which report back to it.
class TFrmLakeMasterBrowserForm : public TFrmAABase
{
    Q_OBJECT
public:
    explicit TFrmLakeMasterBrowserForm(QWidget *owner);
    ~TFrmLakeMasterBrowserForm() override;

    // Opens the browser once (an open one comes to the front), fitted to the main window.
    static QPointer<TFrmAABase> Launch();
    // The open browser, if any.
    static TFrmLakeMasterBrowserForm *instance();
    // Survey results for the survey-result report, computed and drawn by a result panel; the
    // drawn tree is kept as JPEG bytes.
    static TFrmLakeMasterBrowserDataModule::TComputeResult
    PanelResultCalculator(TFrmCalcIFPResultFrame *panel);

    // Opening sequence: caption, data, first lake; a failure closes the window.
    void LoadBrowser(const QString &caption);
    void FormLocalizeControls() override;

    // What an edit window reports: form unit, resulting mode, record id.
    void BrowserCallback(TFormUnit sender, int accessMode, int recordId, int value);
    void BtnMapLaunchClick();
    void BtnMapPicLaunchClick();

    // Moves and commands of the browser, as the controls run them.
    void LakeFocusChanged();
    void SurveyFocusChanged();
    void SetSurveyGrouping(bool byShoreZone);
    // Computes and stores the SFI of the focused survey (on showing the Calculate SFI tab).
    void CalculateSFI();
    // The report dialog for the report of the tab shown (lake list, lake data, surveys by shore
    // zone or by date, survey result).
    void Export();
    int exportKind() const;
    void PriorSurvey();
    void NextSurvey();
    bool loaded() const { return m_loaded; }
    bool busy() const { return m_busy; }
    QString photoFile() const { return m_photoFile; }
    QString mapFile() const { return m_mapFile; }
    // The survey whose SFI was stored last (0 when none).
    int lastStoredSurvey() const { return m_lastStored; }
    // Whether the survey grid's popup is the shore menu, the survey menu or none.
    QMenu *surveyPopup() const { return m_surveyPopup; }
    TFrmLakeMasterBrowserDataModule *dataModule() const { return m_dm; }

    QTabWidget *tpMain;
    QWidget *tpAbout;
    QWidget *tpLakeList;
    QWidget *tpLakeData;
    QWidget *tpSurvey;
    QWidget *tpCalculate;
    QLabel *TitleLakeName;
    QLabel *TitleLakeList_Info;
    QLabel *TitleLakeData_Info;
    QLabel *TitleLakeSurvey_Info;
    QLabel *TitleLakeSurvey_Selected;
    QLabel *LblAbout;
    TZtGridPanel *GrdMain;
    QPushButton *BtnSelectLake;
    TZtLakeDataPanels *PnlRight;
    QSplitter *SplLakeData;
    TZtPictureBox *ImgPic;
    QPushButton *BtnPicLaunch;
    QLabel *LblLatitude;
    QLineEdit *EdtLatitude;
    QLabel *LblLongitude;
    QLineEdit *EdtLongitude;
    QFrame *PnlMap;
    TZtPictureBox *ImgMap;
    QPushButton *BtnMapPicSave;
    QPushButton *BtnMapPicLaunch;
    QPushButton *BtnMapLaunch;
    TZtGridPanel *GrdDocs;
    QPushButton *BtnDocLaunch;
    TZtGridPanel *GrdSurvey;
    QPushButton *BtnSurveyGroupShoreZone;
    QPushButton *BtnSurveyGroupSurveyDate;
    QPushButton *BtnAddShore;
    QPushButton *BtnAddSurvey;
    QPushButton *BtnEditRow;
    QPushButton *BtnOptSurveyCalc;
    TFrmCalcIFPResultFrame *FrmCalcIFPResultFrame;
    QFrame *PnlMainBottom;
    QFrame *DBNavLake;
    QPushButton *BtnOptExport;
    QMenu *PopOptLake;
    QMenu *PopOptShore;
    QMenu *PopOptSurvey;
    QAction *PopOptSurveyCalc;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildLakeList();
    void buildLakeData();
    void buildSurvey();
    void buildBottom();
    QMenu *buildPopup(const QString &name, const QString &prefix, bool withCalc);
    void localizePopups();
    void showLakeData();
    // Loads a default picture into an image; returns the resolved path when loaded.
    QString loadPicture(TZtPictureBox *image, const QString &storedPath);
    void reloadSurveys();
    void updateLakeCommands();
    void updateSurveyCommands();
    void setCalculateEnabled(bool on);
    // Computes, shows and stores the focused survey's SFI; a survey gone meanwhile is reported
    // and, with reloadWhenGone, the surveys are read again.
    void calculateFocused(bool reloadWhenGone);
    void clearResult();
    void tabChanged(int index);
    void openFile(const QString &path);
    TZtOpenerCallback browserCallback();
    void openLakeEdit(int accessMode);
    void openShoreEdit(int accessMode);
    void openSurveyEdit(int accessMode);
    // The shore zone of the focused survey row or shore-zone group row (0 when none).
    std::pair<int, QString> focusedShore() const;
    QAction *popupItem(QMenu *menu, const char *suffix) const;

    TFrmLakeMasterBrowserDataModule *m_dm;
    bool m_loaded = false;
    bool m_busy = false;
    bool m_groupByShore = true;
    QString m_photoFile;
    QString m_mapFile;
    QString m_singleName;
    QString m_pluralName;
    QString m_lakeInfo;
    QMenu *m_surveyPopup = nullptr;
    int m_lastStored = 0;
    int m_shownSurvey = 0; // the survey whose result the panel shows (0: none)
};
