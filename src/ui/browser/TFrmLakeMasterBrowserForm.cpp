/*
 * The lake browser: one MDI window with tabs for the lake list, the focused lake's data, pictures
 * and documents, its shore zones and surveys, and the SFI result panel. The lake grid drives the
 * rest: a focus change opens that lake in the browser data module and reloads the documents, the
 * data panels and the survey grid. The survey grid's focus decides which popup, shore or survey,
 * the edit commands act on and whether calculation is allowed. Edit windows opened from the popups
 * report back through BrowserCallback, which reloads grids and refocuses the changed record.
 * m_loaded and m_busy hold back focus handlers while loading and during bulk reloads.
 */
#include "ui/browser/TFrmLakeMasterBrowserForm.h"

#include "core/app/ZtAppFolders.h"
#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/app/ZtStoredPath.h"
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "core/browser/TZtColumnLayout.h"
#include "core/browser/ZtBrowserFormat.h"
#include "core/browser/ZtLakeCentre.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/browser/TFrmLakeMapForm.h"
#include "ui/browser/TZtLakeDataPanels.h"
#include "ui/browser/ZtLakeReports.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtGridPanel.h"
#include "ui/forms/TZtGridView.h"
#include "ui/forms/TZtPictureBox.h"
#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/forms/ZtOpenFile.h"
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"
#include "ui/lakedata/TFrmLakeMasterShoreEditForm.h"
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <memory>

namespace {

// Set by the constructor and cleared by the destructor only while it still names that window;
// QPointer also turns null when the window is deleted.
QPointer<TFrmLakeMasterBrowserForm> g_browser;

// Localized control text for a code given as a plain C string.
QString text(const char *code)
{
    return ZtLocalizeControl(QLatin1String(code));
}

// Column key, indicator code (empty: the key is the caption), numeric, hidden.
struct ColumnDef
{
    const char *key;
    const char *indicator;
    bool numeric;
    bool hidden;
    int decimals; // -1: as read; -2: a date
    // Thousands separators for the shown number; only read when decimals is 0 or more.
    bool thousands;
};

// Lake grid columns in grid order. hideColumns and gridCaptions index the grid by position in this
// array, so a row moved here moves its caption and hidden state with it. The hidden tail holds the
// id, further lookup columns and the numeric coordinate values the coordinate texts sort by.
const ColumnDef kLakeColumns[] = {
    {"LakeName", "010101", false, false, -1, false},
    {"ExtraID", "010102", false, false, -1, false},
    {"LKUPProvince", "010105", false, false, -1, false},
    {"LKUPRegion", "010104", false, false, -1, false},
    {"LKUPCountry", "010103", false, false, -1, false},
    {"LKUPOrigin", "010201", false, false, -1, false},
    {"LKUPTipology", "010202", false, false, -1, false},
    {"LKUPLocation", "010203", false, false, -1, false},
    {"CALCLatitudeS", "010204", false, false, -1, false},
    {"CALCLongitudeW", "010209", false, false, -1, false},
    {"CALCLatitudeN", "010214", false, false, -1, false},
    {"CALCLongitudeE", "010219", false, false, -1, false},
    {"Altitude", "010224", true, false, 0, true},
    {"CatchmentAltitude", "010225", true, false, 4, true},
    {"CatchmentArea", "010301", true, false, 4, true},
    {"BanksSlope", "010302", true, false, 4, true},
    {"ShorelineLength", "010303", true, false, 4, true},
    {"Area", "010304", true, false, 0, true},
    {"Volume", "010305", true, false, 0, false},
    {"DepthMax", "010306", true, false, 4, true},
    {"DepthAvg", "010307", true, false, 4, true},
    {"RetentionTime", "010308", true, false, 4, true},
    {"Discharge", "010309", false, false, -1, false},
    {"CALARatio", "010310", true, false, 4, true},
    {"VariationLevel", "010311", false, false, -1, false},
    {"RainFall", "010401", true, false, 1, true},
    {"TempMaxJan", "010402", true, false, 1, false},
    {"TempMaxJul", "010403", true, false, 1, false},
    {"LKUPGeoSubstrate", "010404", false, false, -1, false},
    {"LKUPTermedCirc", "010501", false, false, -1, false},
    {"Transparency", "010502", true, false, 1, false},
    {"LKUPTrophicClass", "010503", false, false, -1, false},
    {"LakeID", "", true, true, -1, false},
    {"Country", "010103", false, true, -1, false},
    {"Region", "010104", false, true, -1, false},
    {"Province", "010105", false, true, -1, false},
    {"Origin", "010201", false, true, -1, false},
    {"Tipology", "010202", false, true, -1, false},
    {"Location", "010203", false, true, -1, false},
    {"Substrate", "010404", false, true, -1, false},
    {"TermedCirculation", "010501", false, true, -1, false},
    {"TrophicClass", "010503", false, true, -1, false},
    {"CALCLatitudeSValue", "", true, true, -1, false},
    {"CALCLongitudeWValue", "", true, true, -1, false},
    {"CALCLatitudeNValue", "", true, true, -1, false},
    {"CALCLongitudeEValue", "", true, true, -1, false},
};

// The shore zone's name and description lead: grouped by date they are what says which shore
// zone a row belongs to (a shore zone without survey shows nothing else).
const ColumnDef kSurveyColumns[] = {
    {"ShoreName", "020101", false, true, -1, false},
    {"Description", "020102", false, true, -1, false},
    {"FormNumber", "030101", true, false, -1, false},
    {"SurveyDate", "030102", false, false, -2, false},
    {"Surveyor", "030103", false, false, -1, false},
    {"Arbo", "040101", true, false, 2, false},
    {"Arbu", "040102", true, false, 2, false},
    {"Cann", "040103", true, false, 2, false},
    {"Erbe", "040104", true, false, 2, false},
    {"Nudo", "040105", true, false, 2, false},
    {"Igro", "040201", true, false, 2, false},
    {"Nigr", "040202", true, false, 2, false},
    {"Esot", "040203", true, false, 2, false},
    {"Ampie", "040301", true, false, -1, false},
    {"Co_va", "040401", true, false, 2, false},
    {"Co_cb", "040402", true, false, 2, false},
    {"Co_ca", "040403", true, false, 2, false},
    {"Inter", "040501", true, false, 2, false},
    {"Tipol", "040601", true, false, 2, false},
    {"Usete", "050101", true, false, -1, false},
    {"Strad", "050201", true, false, 2, false},
    {"Ferro", "050202", true, false, 2, false},
    {"Parch", "050203", true, false, 2, false},
    {"Strut", "050301", true, false, 2, false},
    {"Pende", "050401", true, false, -1, false},
    {"Concp", "050402", true, false, -1, false},
    {"Conca", "050403", true, false, 2, false},
    {"Conve", "050404", true, false, 2, false},
    {"Compl", "050405", true, false, 2, false},
    {"Artif", "050406", true, false, 2, false},
    {"Canal", "050407", true, false, 2, false},
    {"Eterv", "050408", true, false, 2, false},
    {"Val", "060101", true, false, -1, false},
    {"IFP", "070101", true, false, -1, false},
    {"IFP_leaf", "070102", true, false, -1, false},
    {"IFP_score", "070103", true, false, 2, false},
    {"IFP_Pc1", "070104", true, false, 2, false},
    {"IFP_Pc2", "070105", true, false, 2, false},
    {"IFP_Pc3", "070106", true, false, 2, false},
    {"IFP_Pc4", "070107", true, false, 2, false},
    {"IFP_Pc5", "070108", true, false, 2, false},
    {"SurveyID", "", true, true, -1, false},
    {"ShoreID", "", true, true, -1, false},
    {"LakeID", "", true, true, -1, false},
    {"IdentificationDate", "020103", false, true, -2, false},
    {"ShoreGroupData", "020101", false, true, -1, false},
};

// Turns a column table into grid columns. With bilingualKeys each LKUP column except country,
// region and province gets the suffix ENG or ITA, so LKUPOrigin reads LKUPOriginENG in an English
// session; the table's own key is passed as the second argument unchanged.
template <std::size_t N> QList<TZtGridColumn> gridColumns(const ColumnDef (&defs)[N], bool bilingualKeys)
{
    QList<TZtGridColumn> columns;
    for (const ColumnDef &d : defs) {
        QString key = QLatin1String(d.key);
        // The bilingual descriptions are read in the session language.
        if (bilingualKeys && key.startsWith(QLatin1String("LKUP")) && key != QLatin1String("LKUPCountry") &&
            key != QLatin1String("LKUPRegion") && key != QLatin1String("LKUPProvince"))
            key += ZtLanguageIsEnglish() ? QStringLiteral("ENG") : QStringLiteral("ITA");
        TZtGridColumn c(key, QLatin1String(d.key), !d.numeric);
        // Numbers are right-aligned.
        if (d.numeric)
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
        const int decimals = d.decimals;
        const bool thousands = d.thousands;
        // -2 shows a short date; 0 or more formats with that many decimals, so Altitude shows 0
        // decimals with thousands separators; -1 leaves the display function unset.
        if (decimals == -2) {
            c.display = [](const QVariant &v) { return ZtFormatShortDate(v); };
        } else if (decimals >= 0) {
            c.display = [decimals, thousands](const QVariant &v) {
                return ZtFormatNumber(v, decimals, thousands);
            };
        }
        columns << c;
    }
    return columns;
}

// One caption per column in table order: the localized field label of the indicator, or the key
// itself when the indicator is empty, as for LakeID.
template <std::size_t N> QStringList gridCaptions(const ColumnDef (&defs)[N])
{
    QStringList captions;
    for (const ColumnDef &d : defs)
        captions << (*d.indicator ? ZtLocalizeFieldLabel(QLatin1String(d.indicator)) : QLatin1String(d.key));
    return captions;
}

// The pointer difference &d - defs is the column's index in the table and in the grid. Each hidden
// column's key is collected from the model and stored in the view's ztFixedHidden property.
template <std::size_t N> void hideColumns(TZtGridPanel *grid, const ColumnDef (&defs)[N])
{
    QStringList fixed;
    for (const ColumnDef &d : defs) {
        grid->view()->setColumnHidden(&d - defs, d.hidden);
        if (d.hidden)
            fixed << grid->model()->columns()[int(&d - defs)].key;
    }
    grid->view()->setProperty("ztFixedHidden", fixed);
}

QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *title(QWidget *parent, const char *name)
{
    // Header labels take the user's header colours.
    auto *l = new TSSHeaderPanel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

// The live browser, or null when none is open.
TFrmLakeMasterBrowserForm *TFrmLakeMasterBrowserForm::instance()
{
    return g_browser;
}

// Builds the compute callback for the data module. Each call draws the survey's nine values on the
// given panel and reads back the leaf, the class, the score and the five class probabilities. The
// picture cache is shared by every copy of the returned function and lives as long as they do, so
// a leaf's picture is rendered only the first time that leaf is met.
TFrmLakeMasterBrowserDataModule::TComputeResult
TFrmLakeMasterBrowserForm::PanelResultCalculator(TFrmCalcIFPResultFrame *panel)
{
    // The drawn tree shows only the path to the leaf: one picture per leaf serves every survey.
    auto pictures = std::make_shared<QHash<int, QByteArray>>();
    return [panel, pictures](const std::array<double, 9> &values) {
        TSurveyResult r;
        const TIFPResult shown = panel->ShowResult(values);
        for (int i = 0; i < 5; ++i)
            r.Probability[std::size_t(i)] = panel->ClassProbability(i);
        r.Leaf = shown.Leaf;
        r.Class = shown.ClassNo;
        r.Points = panel->lastScore();
        auto cached = pictures->constFind(r.Leaf);
        if (cached != pictures->constEnd()) {
            r.Picture = cached.value();
            return r;
        }
        // The buffer writes straight into r.Picture as JPEG at quality 90; the same bytes then go
        // into the cache under the leaf.
        QBuffer buffer(&r.Picture);
        buffer.open(QIODevice::WriteOnly);
        panel->DiagramBitmap().save(&buffer, "JPG", 90);
        pictures->insert(r.Leaf, r.Picture);
        return r;
    };
}

TFrmLakeMasterBrowserForm::TFrmLakeMasterBrowserForm(QWidget *owner)
    : TFrmAABase(owner, faList, {}, 0, 0, 0), m_dm(new TFrmLakeMasterBrowserDataModule(this))
{
    setObjectName(QStringLiteral("FrmLakeMasterBrowserForm"));
    FormUnit = fuLakeMasterDataBrowseForm;
    DataTableNo = dtLakeMaster;
    resize(1180, 760);
    // Registered before the widgets are built, so instance() finds it during construction.
    g_browser = this;

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);
    outer->setSpacing(4);
    TitleLakeName = title(this, "TitleLakeName");
    QFont big = TitleLakeName->font();
    big.setPixelSize(18);
    big.setBold(true);
    TitleLakeName->setFont(big);
    outer->addWidget(TitleLakeName);

    tpMain = new QTabWidget(this);
    tpMain->setObjectName(QStringLiteral("tpMain"));
    tpMain->setMovable(false);
    tpMain->tabBar()->setObjectName(QStringLiteral("tpMainTabs"));
    outer->addWidget(tpMain, 1);

    tpAbout = new QWidget(tpMain);
    tpAbout->setObjectName(QStringLiteral("tpAbout"));
    auto *aboutBox = new QVBoxLayout(tpAbout);
    LblAbout = new TSSHeaderPanel(tpAbout);
    LblAbout->setObjectName(QStringLiteral("PnlAbout"));
    aboutBox->addWidget(LblAbout);
    aboutBox->addStretch(1);
    tpMain->addTab(tpAbout, QString());
    // The About tab takes index 0 but is never shown; the visible tabs follow it.
    tpMain->setTabVisible(0, false);

    buildLakeList();
    buildLakeData();
    buildSurvey();

    tpCalculate = new QWidget(tpMain);
    tpCalculate->setObjectName(QStringLiteral("tpCalculate"));
    auto *calcBox = new QVBoxLayout(tpCalculate);
    calcBox->setContentsMargins(0, 0, 0, 0);
    FrmCalcIFPResultFrame = new TFrmCalcIFPResultFrame(tpCalculate);
    calcBox->addWidget(FrmCalcIFPResultFrame);
    tpMain->addTab(tpCalculate, QString());

    buildBottom();
    outer->addWidget(PnlMainBottom);

    // Each popup's object name is also its item prefix, so the lake items are PopOptLakeView,
    // PopOptLakeNew and so on; only the survey popup gets a Calc item.
    PopOptLake = buildPopup(QStringLiteral("PopOptLake"), QStringLiteral("PopOptLake"), false);
    PopOptShore = buildPopup(QStringLiteral("PopOptShore"), QStringLiteral("PopOptShore"), false);
    PopOptSurvey = buildPopup(QStringLiteral("PopOptSurvey"), QStringLiteral("PopOptSurvey"), true);
    PopOptSurveyCalc = popupItem(PopOptSurvey, "Calc");
    // Each popup's View, New, Mod and Del items get V, N, M and D under their own modifier pair,
    // so Ctrl+Alt+M modifies the focused survey. The actions are added to the form with
    // WidgetWithChildrenShortcut, so they answer only while the focus is inside this window and
    // also when the popup is closed.
    const struct
    {
        QMenu *menu;
        Qt::KeyboardModifiers mods;
    } shortcuts[] = {{PopOptLake, Qt::ShiftModifier | Qt::ControlModifier},
                     {PopOptShore, Qt::ShiftModifier | Qt::AltModifier},
                     {PopOptSurvey, Qt::ControlModifier | Qt::AltModifier}};
    for (const auto &s : shortcuts) {
        const char *suffixes[] = {"View", "New", "Mod", "Del"};
        const Qt::Key keys[] = {Qt::Key_V, Qt::Key_N, Qt::Key_M, Qt::Key_D};
        for (int i = 0; i < 4; ++i) {
            QAction *a = popupItem(s.menu, suffixes[i]);
            a->setShortcut(QKeySequence(s.mods | keys[i]));
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
    }
    PopOptSurveyCalc->setShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_I));
    PopOptSurveyCalc->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(PopOptSurveyCalc);

    connect(popupItem(PopOptLake, "View"), &QAction::triggered, this, [this] { openLakeEdit(faView); });
    connect(popupItem(PopOptLake, "New"), &QAction::triggered, this, [this] { openLakeEdit(faNew); });
    connect(popupItem(PopOptLake, "Mod"), &QAction::triggered, this, [this] { openLakeEdit(faModify); });
    connect(popupItem(PopOptLake, "Del"), &QAction::triggered, this, [this] { openLakeEdit(faDelete); });
    connect(popupItem(PopOptShore, "View"), &QAction::triggered, this, [this] { openShoreEdit(faView); });
    connect(popupItem(PopOptShore, "New"), &QAction::triggered, this, [this] { openShoreEdit(faNew); });
    connect(popupItem(PopOptShore, "Mod"), &QAction::triggered, this, [this] { openShoreEdit(faModify); });
    connect(popupItem(PopOptShore, "Del"), &QAction::triggered, this, [this] { openShoreEdit(faDelete); });
    connect(popupItem(PopOptSurvey, "View"), &QAction::triggered, this, [this] { openSurveyEdit(faView); });
    connect(popupItem(PopOptSurvey, "New"), &QAction::triggered, this, [this] { openSurveyEdit(faNew); });
    connect(popupItem(PopOptSurvey, "Mod"), &QAction::triggered, this, [this] { openSurveyEdit(faModify); });
    connect(popupItem(PopOptSurvey, "Del"), &QAction::triggered, this, [this] { openSurveyEdit(faDelete); });
    // The enabled state is checked here because the survey grid's double-click and the Calc button
    // call trigger() directly.
    connect(PopOptSurveyCalc, &QAction::triggered, this, [this] {
        if (!PopOptSurveyCalc->isEnabled())
            return;
        // Switching to the Calculate tab then runs CalculateSFI through tabChanged.
        setCalculateEnabled(true);
        tpMain->setCurrentWidget(tpCalculate);
    });

    // The tree grows over the whole browser while enlarged.
    FrmCalcIFPResultFrame->AttachHost(
        tpCalculate, this,
        [this] {
            PnlMainBottom->hide();
            tpMain->hide();
        },
        [this] {
            PnlMainBottom->show();
            tpMain->show();
        });
    FrmCalcIFPResultFrame->PnlNB->setVisible(true);
    connect(FrmCalcIFPResultFrame->BtnCalcDiagZoom, &QToolButton::clicked, this,
            [this] { FrmCalcIFPResultFrame->ToggleDiagramZoom(); });
    // Prior and Next move the survey grid's focus and recompute only when a move happened.
    connect(FrmCalcIFPResultFrame->BtnPrevSurveySFI, &QToolButton::clicked, this, [this] { PriorSurvey(); });
    connect(FrmCalcIFPResultFrame->BtnNextSurveySFI, &QToolButton::clicked, this, [this] { NextSurvey(); });
    connect(tpMain, &QTabWidget::currentChanged, this, [this](int index) { tabChanged(index); });
    // Calculation starts off; updateSurveyCommands turns it on for a focused survey row.
    setCalculateEnabled(false);
}

TFrmLakeMasterBrowserForm::~TFrmLakeMasterBrowserForm()
{
    // A newer browser that has already taken the global stays registered.
    if (g_browser == this)
        g_browser = nullptr;
}

QAction *TFrmLakeMasterBrowserForm::popupItem(QMenu *menu, const char *suffix) const
{
    // Items are found by object name: the menu's name plus the suffix, as buildPopup named them.
    // An unknown suffix gives null.
    return menu->findChild<QAction *>(menu->objectName() + QLatin1String(suffix));
}

// The items start without text; localizePopups sets their captions and hints.
QMenu *TFrmLakeMasterBrowserForm::buildPopup(const QString &name, const QString &prefix, bool withCalc)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(name);
    for (const char *suffix : {"View", "New", "Mod", "Del"}) {
        QAction *a = menu->addAction(QString());
        a->setObjectName(prefix + QLatin1String(suffix));
    }
    if (withCalc) {
        menu->addSeparator();
        QAction *a = menu->addAction(QString());
        a->setObjectName(prefix + QStringLiteral("Calc"));
    }
    return menu;
}

void TFrmLakeMasterBrowserForm::buildLakeList()
{
    tpLakeList = new QWidget(tpMain);
    tpLakeList->setObjectName(QStringLiteral("tpLakeList"));
    auto *box = new QVBoxLayout(tpLakeList);
    TitleLakeList_Info = title(tpLakeList, "TitleLakeList_Info");
    box->addWidget(TitleLakeList_Info);
    GrdMain = new TZtGridPanel(QStringLiteral("GrdMain"), QStringLiteral("GrdMainView"), tpLakeList);
    // The lake view is keyed by LakeID.
    GrdMain->setSource(QLatin1String(TFrmLakeMasterBrowserDataModule::LakeView), QStringLiteral("LakeID"),
                       gridColumns(kLakeColumns, true));
    GrdMain->setUserFiltering(true);
    // The coordinate texts sort by the bound's value, not by their text.
    for (const char *bound : {"CALCLatitudeS", "CALCLongitudeW", "CALCLatitudeN", "CALCLongitudeE"})
        GrdMain->setSortColumn(QLatin1String(bound), QLatin1String(bound) + QStringLiteral("Value"));
    // Must follow setSource, since it reads the model's column keys.
    hideColumns(GrdMain, kLakeColumns);
    GrdMain->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right-click opens the lake popup at the mouse position, mapped from viewport to global
    // coordinates.
    connect(GrdMain->view(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { PopOptLake->exec(GrdMain->view()->viewport()->mapToGlobal(p)); });
    box->addWidget(GrdMain, 1);
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    BtnSelectLake = button(tpLakeList, "BtnSelectLake");
    row->addWidget(BtnSelectLake);
    box->addLayout(row);
    tpMain->addTab(tpLakeList, QString());
    // Ignored until the browser has loaded and while BrowserCallback reloads the list (m_busy),
    // which then reads the lake once itself.
    connect(GrdMain, &TZtGridPanel::focusChanged, this, [this] {
        if (m_loaded && !m_busy)
            LakeFocusChanged();
    });
    // A double-click acts as Select and shows the Lake Data tab.
    connect(GrdMain, &TZtGridPanel::dataRowDoubleClicked, this, [this] { BtnSelectLake->click(); });
    connect(BtnSelectLake, &QPushButton::clicked, this, [this] { tpMain->setCurrentWidget(tpLakeData); });
}

void TFrmLakeMasterBrowserForm::buildLakeData()
{
    tpLakeData = new QWidget(tpMain);
    tpLakeData->setObjectName(QStringLiteral("tpLakeData"));
    auto *box = new QHBoxLayout(tpLakeData);
    box->setContentsMargins(2, 2, 2, 2);
    SplLakeData = new QSplitter(Qt::Horizontal, tpLakeData);
    SplLakeData->setObjectName(QStringLiteral("SplLakeData"));
    PnlRight = new TZtLakeDataPanels(SplLakeData);
    SplLakeData->addWidget(PnlRight);

    auto *side = new QWidget(SplLakeData);
    side->setObjectName(QStringLiteral("PnlLeft"));
    auto *sideBox = new QVBoxLayout(side);
    sideBox->setContentsMargins(0, 0, 0, 0);

    auto *photo = new QFrame(side);
    photo->setObjectName(QStringLiteral("PnlPic"));
    photo->setFrameShape(QFrame::StyledPanel);
    auto *photoBox = new QVBoxLayout(photo);
    TitleLakeData_Info = title(photo, "TitleLakeData_Info");
    photoBox->addWidget(TitleLakeData_Info);
    ImgPic = new TZtPictureBox(photo);
    ImgPic->setObjectName(QStringLiteral("ImgPic"));
    ImgPic->setMinimumSize(200, 150);
    // The form filters both picture boxes' events so a double-click opens the loaded file
    // (eventFilter).
    ImgPic->installEventFilter(this);
    photoBox->addWidget(ImgPic, 1);
    BtnPicLaunch = button(photo, "BtnPicLaunch");
    photoBox->addWidget(BtnPicLaunch, 0, Qt::AlignRight);
    sideBox->addWidget(photo, 1);

    PnlMap = new QFrame(side);
    PnlMap->setObjectName(QStringLiteral("PnlMap"));
    PnlMap->setFrameShape(QFrame::StyledPanel);
    auto *mapBox = new QVBoxLayout(PnlMap);
    auto *coords = new QHBoxLayout;
    LblLatitude = new QLabel(PnlMap);
    LblLatitude->setObjectName(QStringLiteral("LblLatitude"));
    EdtLatitude = new QLineEdit(PnlMap);
    EdtLatitude->setObjectName(QStringLiteral("EdtLatitude"));
    EdtLatitude->setReadOnly(true);
    LblLatitude->setBuddy(EdtLatitude);
    LblLongitude = new QLabel(PnlMap);
    LblLongitude->setObjectName(QStringLiteral("LblLongitude"));
    EdtLongitude = new QLineEdit(PnlMap);
    EdtLongitude->setObjectName(QStringLiteral("EdtLongitude"));
    EdtLongitude->setReadOnly(true);
    LblLongitude->setBuddy(EdtLongitude);
    for (QWidget *w : std::initializer_list<QWidget *>{LblLatitude, EdtLatitude, LblLongitude, EdtLongitude})
        coords->addWidget(w);
    mapBox->addLayout(coords);
    ImgMap = new TZtPictureBox(PnlMap);
    ImgMap->setObjectName(QStringLiteral("ImgMap"));
    ImgMap->setMinimumSize(200, 150);
    ImgMap->installEventFilter(this);
    mapBox->addWidget(ImgMap, 1);
    auto *mapButtons = new QHBoxLayout;
    mapButtons->addStretch(1);
    BtnMapPicSave = button(PnlMap, "BtnMapPicSave");
    BtnMapPicLaunch = button(PnlMap, "BtnMapPicLaunch");
    BtnMapLaunch = button(PnlMap, "BtnMapLaunch");
    BtnMapPicSave->hide(); // shown by the live map only
    for (QWidget *w : std::initializer_list<QWidget *>{BtnMapPicSave, BtnMapPicLaunch, BtnMapLaunch})
        mapButtons->addWidget(w);
    mapBox->addLayout(mapButtons);
    sideBox->addWidget(PnlMap, 1);

    auto *docs = new QFrame(side);
    docs->setObjectName(QStringLiteral("PnlDocs"));
    docs->setFrameShape(QFrame::StyledPanel);
    auto *docsBox = new QVBoxLayout(docs);
    GrdDocs = new TZtGridPanel(QStringLiteral("GrdDocs"), QStringLiteral("GrdDocsView"), docs);
    GrdDocs->setUserFiltering(false);
    // Only the path and description show; the lake id and default flags are loaded but hidden.
    QList<TZtGridColumn> docColumns = {TZtGridColumn(QStringLiteral("FilePath")),
                                       TZtGridColumn(QStringLiteral("FileDescription")),
                                       TZtGridColumn(QStringLiteral("LakeID"), {}, false),
                                       TZtGridColumn(QStringLiteral("DefaultPhoto"), {}, false),
                                       TZtGridColumn(QStringLiteral("DefaultMap"), {}, false)};
    GrdDocs->setSource(QStringLiteral("Document"), QStringLiteral("DocumentID"), docColumns);
    GrdDocs->setSort(QStringLiteral("FilePath"));
    for (const char *hidden : {"LakeID", "DefaultPhoto", "DefaultMap"})
        GrdDocs->setColumnHidden(QLatin1String(hidden), true);
    // ztFixedHidden names the same three columns, as hideColumns does for the other grids.
    GrdDocs->view()->setProperty("ztFixedHidden", QStringList{"LakeID", "DefaultPhoto", "DefaultMap"});
    GrdDocs->view()->header()->setSectionResizeMode(QHeaderView::Stretch);
    GrdDocs->view()->header()->setSectionsMovable(false);
    docsBox->addWidget(GrdDocs, 1);
    BtnDocLaunch = button(docs, "BtnDocLaunch");
    docsBox->addWidget(BtnDocLaunch, 0, Qt::AlignRight);
    sideBox->addWidget(docs, 1);

    SplLakeData->addWidget(side);
    // The four columns at their designed widths, the pictures and documents beside them.
    SplLakeData->setStretchFactor(0, 1);
    SplLakeData->setStretchFactor(1, 1);
    // The data panels start at the column layout's minimum width plus 30 pixels, the side column
    // at 500; equal stretch factors share any extra width.
    SplLakeData->setSizes({TZtColumnLayout::MinimumWidth + 30, 500});
    box->addWidget(SplLakeData);
    tpMain->addTab(tpLakeData, QString());

    connect(BtnMapLaunch, &QPushButton::clicked, this, &TFrmLakeMasterBrowserForm::BtnMapLaunchClick);
    connect(BtnMapPicLaunch, &QPushButton::clicked, this, &TFrmLakeMasterBrowserForm::BtnMapPicLaunchClick);
    // Opens the photo only when the lake has documents and the photo box loaded a file.
    connect(BtnPicLaunch, &QPushButton::clicked, this, [this] {
        if (GrdDocs->isEmpty() || m_photoFile.isEmpty())
            return;
        openFile(m_photoFile);
    });
    connect(GrdDocs, &TZtGridPanel::dataRowDoubleClicked, this, [this] { BtnDocLaunch->click(); });
    connect(GrdDocs, &TZtGridPanel::focusChanged, this, [this] { updateLakeCommands(); });
    // The stored path is resolved before opening; a blank path does nothing.
    connect(BtnDocLaunch, &QPushButton::clicked, this, [this] {
        const QString stored = ZtFieldToStr(GrdDocs->value(QStringLiteral("FilePath")));
        if (!stored.trimmed().isEmpty())
            openFile(ZtResolveStoredPath(stored));
    });
}

void TFrmLakeMasterBrowserForm::buildSurvey()
{
    tpSurvey = new QWidget(tpMain);
    tpSurvey->setObjectName(QStringLiteral("tpSurvey"));
    auto *box = new QVBoxLayout(tpSurvey);
    TitleLakeSurvey_Info = title(tpSurvey, "TitleLakeSurvey_Info");
    TitleLakeSurvey_Selected = title(tpSurvey, "TitleLakeSurvey_Selected");
    box->addWidget(TitleLakeSurvey_Info);
    box->addWidget(TitleLakeSurvey_Selected);
    GrdSurvey = new TZtGridPanel(QStringLiteral("GrdSurvey"), QStringLiteral("GrdSurveyView"), tpSurvey);
    GrdSurvey->setUserFiltering(false);
    // Group rows stay expanded, so every survey row is always reachable by focus moves.
    GrdSurvey->setGroupsAlwaysOpen(true);
    GrdSurvey->setSource(QLatin1String(TFrmLakeMasterBrowserDataModule::SurveyView), QStringLiteral("RowKey"),
                         gridColumns(kSurveyColumns, false));
    hideColumns(GrdSurvey, kSurveyColumns);
    // LakeID 0 until a lake is focused; reloadSurveys sets the real id.
    GrdSurvey->setParameter(QStringLiteral("LakeID"), 0);
    GrdSurvey->view()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(GrdSurvey->view(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        // A survey-date group row has no popup, so a right-click there shows nothing.
        if (m_surveyPopup)
            m_surveyPopup->exec(GrdSurvey->view()->viewport()->mapToGlobal(p));
    });
    box->addWidget(GrdSurvey, 1);

    auto *row = new QHBoxLayout;
    BtnSurveyGroupShoreZone = button(tpSurvey, "BtnSurveyGroupShoreZone");
    BtnSurveyGroupSurveyDate = button(tpSurvey, "BtnSurveyGroupSurveyDate");
    // Exclusive: one grouping button is checked at a time; SetSurveyGrouping also sets both
    // explicitly for calls from code.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    for (QPushButton *b : {BtnSurveyGroupShoreZone, BtnSurveyGroupSurveyDate}) {
        b->setCheckable(true);
        group->addButton(b);
        row->addWidget(b);
    }
    BtnSurveyGroupShoreZone->setChecked(true);
    row->addStretch(1);
    BtnAddShore = button(tpSurvey, "BtnAddShore");
    BtnAddSurvey = button(tpSurvey, "BtnAddSurvey");
    BtnEditRow = button(tpSurvey, "BtnEditRow");
    BtnOptSurveyCalc = button(tpSurvey, "BtnOptSurveyCalc");
    for (QPushButton *b : {BtnAddShore, BtnAddSurvey, BtnEditRow, BtnOptSurveyCalc})
        row->addWidget(b);
    box->addLayout(row);
    tpMain->addTab(tpSurvey, QString());

    connect(GrdSurvey, &TZtGridPanel::focusChanged, this, [this] {
        // Ignored until loaded; SetSurveyGrouping also clears m_loaded while it reloads, and calls
        // SurveyFocusChanged once afterwards.
        if (m_loaded)
            SurveyFocusChanged();
    });
    // A double-click computes the row through the Calc action, which checks its own enabled state.
    connect(GrdSurvey, &TZtGridPanel::dataRowDoubleClicked, this, [this] { PopOptSurveyCalc->trigger(); });
    connect(BtnSurveyGroupShoreZone, &QPushButton::clicked, this, [this] { SetSurveyGrouping(true); });
    connect(BtnSurveyGroupSurveyDate, &QPushButton::clicked, this, [this] { SetSurveyGrouping(false); });
    connect(BtnAddShore, &QPushButton::clicked, this, [this] { openShoreEdit(faNew); });
    connect(BtnAddSurvey, &QPushButton::clicked, this, [this] { openSurveyEdit(faNew); });
    connect(BtnEditRow, &QPushButton::clicked, this, [this] {
        // Edit triggers the Mod item of whichever popup the focused row chose: the shore zone's or
        // the survey's.
        if (m_surveyPopup)
            popupItem(m_surveyPopup, "Mod")->trigger();
    });
    connect(BtnOptSurveyCalc, &QPushButton::clicked, this, [this] { PopOptSurveyCalc->trigger(); });
}

void TFrmLakeMasterBrowserForm::buildBottom()
{
    PnlMainBottom = new QFrame(this);
    PnlMainBottom->setObjectName(QStringLiteral("PnlMainBottom"));
    auto *box = new QHBoxLayout(PnlMainBottom);
    box->setContentsMargins(2, 2, 2, 2);
    DBNavLake = new QFrame(PnlMainBottom);
    DBNavLake->setObjectName(QStringLiteral("DBNavLake"));
    auto *nav = new QHBoxLayout(DBNavLake);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(1);
    const struct
    {
        const char *name;
        const char *glyph;
    } buttons[] = {{"NavFirst", "|◀"}, {"NavPrior", "◀"},  {"NavNext", "▶"}, {"NavLast", "▶|"},
                   {"NavInsert", "+"}, {"NavDelete", "−"}, {"NavEdit", "✎"}};
    for (const auto &b : buttons) {
        auto *t = new QToolButton(DBNavLake);
        t->setObjectName(QLatin1String(b.name));
        t->setText(QString::fromUtf8(b.glyph));
        t->setFixedSize(28, 24);
        nav->addWidget(t);
        // The button's name is captured per button; the shared handler compares it to pick the
        // action.
        connect(t, &QToolButton::clicked, this, [this, name = QLatin1String(b.name)] {
            // The navigator acts on the lake list: not while the SFI tab shows.
            if (tpMain->currentWidget() == tpCalculate)
                tpMain->setCurrentWidget(tpLakeList);
            // The moves act on the lake grid's focus; Insert, Delete and Edit open the lake edit
            // window in that mode.
            if (name == QLatin1String("NavFirst"))
                GrdMain->focusFirstDataRow();
            else if (name == QLatin1String("NavPrior"))
                GrdMain->focusPriorDataRow();
            else if (name == QLatin1String("NavNext"))
                GrdMain->focusNextDataRow();
            else if (name == QLatin1String("NavLast"))
                GrdMain->focusLastDataRow();
            else if (name == QLatin1String("NavInsert"))
                openLakeEdit(faNew);
            else if (name == QLatin1String("NavDelete"))
                openLakeEdit(faDelete);
            else if (name == QLatin1String("NavEdit"))
                openLakeEdit(faModify);
        });
    }
    box->addWidget(DBNavLake);
    box->addStretch(1);
    BtnOptExport = button(PnlMainBottom, "BtnOptExport");
    box->addWidget(BtnOptExport);
    connect(BtnOptExport, &QPushButton::clicked, this, [this] { Export(); });
}

// The kind follows the tab: 0 lake list, 1 lake data, 2 surveys by shore zone, 3 surveys by date,
// 4 SFI results; -1 for any other tab, such as the hidden About tab.
int TFrmLakeMasterBrowserForm::exportKind() const
{
    // The report follows the tab shown.
    QWidget *tab = tpMain->currentWidget();
    if (tab == tpLakeList)
        return 0;
    if (tab == tpLakeData)
        return 1;
    if (tab == tpSurvey)
        return BtnSurveyGroupShoreZone->isChecked() ? 2 : 3;
    if (tab == tpCalculate)
        return 4;
    return -1;
}

void TFrmLakeMasterBrowserForm::Export()
{
    const int kind = exportKind();
    // No report for a tab without a kind.
    if (kind < 0)
        return;
    TZtReportContext context;
    context.lakeId = m_dm->lakeId();
    // A missing or negative survey id becomes 0.
    context.surveyId = qMax(0, ZtFieldToInt(GrdSurvey->value(QStringLiteral("SurveyID"))));
    // The report reads the data module's survey results and draws on the browser's own result
    // panel.
    context.results = &m_dm->surveyResults();
    context.frame = FrmCalcIFPResultFrame;
    ZtShowReportDialog(kind, context, true, false);
    // The survey results report draws every survey on the panel: it shows the focused one again.
    if (kind == 4) {
        // Recomputes without the missing-row warning, or clears the panel when no survey was
        // shown.
        if (m_shownSurvey != 0)
            calculateFocused(false);
        else
            clearResult();
    }
}

QPointer<TFrmAABase> TFrmLakeMasterBrowserForm::Launch()
{
    // The owner is the main form; the loader lambda fills a newly created browser.
    QPointer<TFrmAABase> window = ZtLaunchMdiChild(
        text("0900"), [] { return new TFrmLakeMasterBrowserForm(ZtMainForm()); },
        [](TFrmAABase *w, const QString &caption) {
            static_cast<TFrmLakeMasterBrowserForm *>(w)->LoadBrowser(caption);
        });
    // Only a window that loaded is handed to the main form as the lake browser, which keeps it
    // fitted to the frame.
    if (window && !window->Failed)
        if (TFrmMainForm *main = ZtMainForm())
            main->setLakeBrowserWindow(window->mdiSubWindow());
    return window;
}

void TFrmLakeMasterBrowserForm::LoadBrowser(const QString &caption)
{
    setWindowTitle(caption);
    frameWindow()->setWindowTitle(caption);
    // Lets the caption paint before the data opens; the form stays disabled until loading ends.
    QApplication::processEvents();
    setEnabled(false);
    // Opening the data or reloading the list may throw EZtError, which marks the window failed.
    try {
        m_dm->OpenAll();
        GrdMain->reload();
    } catch (const EZtError &) {
        // The data-access routines have shown the error.
        Failed = true;
        ResultingMode = faFailed;
    }
    // A failed load cancels the opening and closes the frame instead of showing a half-filled
    // browser.
    if (Failed) {
        setCalculateEnabled(false);
        TFrmAABase::setWindowOpeningCancelled(true);
        frameWindow()->close();
        return;
    }
    setEnabled(true);
    frameWindow()->raise();
    localizePopups();
    // Set before the first focus move so the focus handlers run; when focusFirstDataRow returns
    // false, LakeFocusChanged is called directly so the panels, documents and surveys still follow
    // the empty list.
    m_loaded = true;
    tpMain->setCurrentWidget(tpLakeList);
    GrdMain->view()->setFocus();
    if (!GrdMain->focusFirstDataRow())
        LakeFocusChanged();
    // The lake list tab is current, where calculation is off.
    setCalculateEnabled(false);
    Ready = true;
}

void TFrmLakeMasterBrowserForm::FormLocalizeControls()
{
    tpMain->setTabText(tpMain->indexOf(tpLakeList), text("0901"));
    tpMain->setTabText(tpMain->indexOf(tpLakeData), text("0902"));
    tpMain->setTabText(tpMain->indexOf(tpSurvey), text("0903"));
    tpMain->setTabText(tpMain->indexOf(tpCalculate), text("0904"));
    LblAbout->setText(text("0700"));
    GrdMain->setCaptions(gridCaptions(kLakeColumns));
    GrdSurvey->setCaptions(gridCaptions(kSurveyColumns));
    // The document grid shows file and description; the hidden columns keep their keys as
    // captions.
    GrdDocs->setCaptions({ZtLocalizeControl(QStringLiteral("2005")),
                          ZtLocalizeFieldLabel(QStringLiteral("020102")), QStringLiteral("LakeID"),
                          QStringLiteral("DefaultPhoto"), QStringLiteral("DefaultMap")});
    PnlRight->localize();
    LblLatitude->setText(text("0920"));
    LblLongitude->setText(text("0921"));
    // Code "001E" with the lake name "000W" as argument; the caption adds an ellipsis, the hint
    // does not.
    const QString selectLake = ZtLocalizeControl(QStringLiteral("001E"), text("000W"));
    BtnSelectLake->setText(selectLake + QStringLiteral("..."));
    ZtSetHint(BtnSelectLake, selectLake);
    // Each launch hint joins the launch caption and the localized long text, naming the file kind,
    // with '|'.
    auto launchHint = [](const char *what) {
        return text("0007") + QLatin1Char('|') + ZtLocalizeControl(QStringLiteral("001J"), text(what));
    };
    BtnPicLaunch->setText(text("0007"));
    ZtSetHint(BtnPicLaunch, launchHint("00Z2"));
    BtnMapPicLaunch->setText(text("0007"));
    ZtSetHint(BtnMapPicLaunch, launchHint("00Z2"));
    BtnDocLaunch->setText(text("0007"));
    ZtSetHint(BtnDocLaunch, launchHint("00Z1"));
    // The caption says what the button does; the hint names the web map.
    BtnMapLaunch->setText(ZtLocalizeControl(QStringLiteral("Q19P")));
    ZtSetHint(BtnMapLaunch, text("0909"));
    BtnMapPicSave->setText(text("0007"));
    BtnSurveyGroupShoreZone->setText(text("0910"));
    BtnSurveyGroupSurveyDate->setText(text("0911"));
    BtnAddShore->setText(text("0950"));
    BtnAddSurvey->setText(text("0951"));
    BtnOptSurveyCalc->setText(text("000F"));
    BtnOptExport->setText(text("0905"));
    ZtSetHint(BtnOptExport, text("0906"));
    // navHints and navNames are parallel: entry i of one belongs to entry i of the other.
    const char *navHints[] = {"001P", "001Q", "001R", "001S", "0001", "0003", "0002"};
    const char *navNames[] = {"NavFirst",  "NavPrior",  "NavNext", "NavLast",
                              "NavInsert", "NavDelete", "NavEdit"};
    for (int i = 0; i < 7; ++i)
        if (auto *b = DBNavLake->findChild<QToolButton *>(QLatin1String(navNames[i]))) {
            ZtSetHint(b, text(navHints[i]));
            b->setAccessibleName(text(navHints[i]));
        }
    localizePopups();
    // Until the browser has loaded, the Lake Data tab is current; LoadBrowser then switches to the
    // lake list.
    if (!m_loaded)
        tpMain->setCurrentWidget(tpLakeData);
}

// Each popup's four items get their caption, a tooltip of the form "action >> hint" naming the
// popup's entity, and its long form as status tip.
void TFrmLakeMasterBrowserForm::localizePopups()
{
    const struct
    {
        QMenu *menu;
        const char *entity;
    } menus[] = {{PopOptLake, "0300"}, {PopOptShore, "0500"}, {PopOptSurvey, "0600"}};
    const struct
    {
        const char *suffix;
        const char *caption;
        const char *action;
        const char *hint;
    } items[] = {{"View", "0008", "0000", "001F"},
                 {"New", "0009", "0001", "001G"},
                 {"Mod", "000A", "0002", "001H"},
                 {"Del", "000B", "0003", "001I"}};
    for (const auto &m : menus)
        for (const auto &i : items) {
            QAction *a = popupItem(m.menu, i.suffix);
            a->setText(text(i.caption));
            const QString hint = text(i.action) + QStringLiteral(" >> ") +
                                 ZtLocalizeControl(QLatin1String(i.hint), text(m.entity));
            a->setStatusTip(ZtLongHint(hint));
            a->setToolTip(hint);
        }
    PopOptSurveyCalc->setText(text("000F"));
    const QString calcHint = ZtLocalizeControl(QStringLiteral("001K"), text("0600"));
    PopOptSurveyCalc->setStatusTip(calcHint);
    PopOptSurveyCalc->setToolTip(calcHint);
    ZtSetHint(BtnOptSurveyCalc, calcHint);
    // The Add buttons reuse the New items' tooltips, so they must follow the loop above.
    ZtSetHint(BtnAddSurvey, popupItem(PopOptSurvey, "New")->toolTip());
    ZtSetHint(BtnAddShore, popupItem(PopOptShore, "New")->toolTip());
}

void TFrmLakeMasterBrowserForm::LakeFocusChanged()
{
    const int lakeId = ZtFieldToInt(GrdMain->value(QStringLiteral("LakeID")));
    // Any EZtError stops the chain where it was thrown; the command states are updated in every
    // case.
    try {
        // Documents, lake data, surveys: all of the focused lake.
        m_dm->OpenLake(lakeId);
        GrdDocs->setParameter(QStringLiteral("LakeID"), lakeId);
        GrdDocs->reload();
        GrdDocs->focusFirstDataRow();
        showLakeData();
        reloadSurveys();
    } catch (const EZtError &) {
        // Shown by the data-access routines; the browser stays on what it has.
    }
    updateLakeCommands();
}

void TFrmLakeMasterBrowserForm::showLakeData()
{
    // Singular and plural entity names for the hints of both grids.
    m_singleName = text("0300");
    m_pluralName = text("0301");
    ZtSetHint(GrdMain->view(), m_pluralName);
    TitleLakeName->setText(ZtFieldToStr(m_dm->lakeValue(QStringLiteral("LakeName"))));
    m_lakeInfo = m_dm->lakeInformation();
    for (QLabel *l : {TitleLakeList_Info, TitleLakeData_Info, TitleLakeSurvey_Info})
        l->setText(m_lakeInfo);
    PnlRight->showLake(*m_dm);
    // The photo and map paths are kept only when the box loaded them; the launch buttons and
    // double-clicks test these.
    m_photoFile = loadPicture(ImgPic, m_dm->defaultPhotoPath());
    // Without a found lake the coordinate fields are emptied.
    if (m_dm->lakeFound()) {
        const TZtLakeCentre c = m_dm->lakeCentre(true);
        EdtLatitude->setText(ZtLakeCentreText(c.Latitude));
        EdtLongitude->setText(ZtLakeCentreText(c.Longitude));
    } else {
        EdtLatitude->clear();
        EdtLongitude->clear();
    }
    m_mapFile = loadPicture(ImgMap, m_dm->defaultMapPath());
}

QString TFrmLakeMasterBrowserForm::loadPicture(TZtPictureBox *image, const QString &storedPath)
{
    // No document row: "..."; a row whose file is missing or unreadable: the box says which.
    image->setFile(storedPath.isEmpty() ? QString() : ZtResolveStoredPath(storedPath));
    // Empty unless the box reports psLoaded.
    return image->status() == TZtPictureBox::psLoaded ? image->file() : QString();
}

void TFrmLakeMasterBrowserForm::reloadSurveys()
{
    // Reloading happens in SetSurveyGrouping, with the grouping already chosen.
    GrdSurvey->setParameter(QStringLiteral("LakeID"), m_dm->lakeId());
    SetSurveyGrouping(m_groupByShore);
}

// By shore zone the grid groups by ShoreGroupData, hides name and description (the group row shows
// them) and shows the date; by date it groups by SurveyDate, shows name and description and hides
// the date.
void TFrmLakeMasterBrowserForm::SetSurveyGrouping(bool byShoreZone)
{
    m_groupByShore = byShoreZone;
    BtnSurveyGroupShoreZone->setChecked(byShoreZone);
    BtnSurveyGroupSurveyDate->setChecked(!byShoreZone);
    GrdSurvey->setColumnHidden(QStringLiteral("ShoreName"), byShoreZone);
    GrdSurvey->setColumnHidden(QStringLiteral("Description"), byShoreZone);
    GrdSurvey->setColumnHidden(QStringLiteral("SurveyDate"), !byShoreZone);
    GrdSurvey->setGroupingColumn(byShoreZone ? QStringLiteral("ShoreGroupData")
                                             : QStringLiteral("SurveyDate"));
    // By date the rows follow the shore names, then the form numbers; by shore zone the form numbers.
    QList<QPair<int, Qt::SortOrder>> order;
    if (!byShoreZone)
        order << qMakePair(GrdSurvey->model()->columnOf(QStringLiteral("ShoreName")), Qt::AscendingOrder);
    order << qMakePair(GrdSurvey->model()->columnOf(QStringLiteral("FormNumber")), Qt::AscendingOrder);
    GrdSurvey->setSortOrder(order);
    const bool wasLoaded = m_loaded;
    m_loaded = false; // one focus change after the move, not one per step
    // Errors are shown by the data-access routines; the grid keeps what it has.
    try {
        GrdSurvey->reload();
        GrdSurvey->focusFirstDataRow();
    } catch (const EZtError &) {
    }
    // m_loaded is restored before the single focus update.
    m_loaded = wasLoaded;
    if (m_loaded)
        SurveyFocusChanged();
}

void TFrmLakeMasterBrowserForm::SurveyFocusChanged()
{
    ZtSetHint(GrdSurvey->view(), m_pluralName);
    QString selection;
    const QString shoreName = ZtFieldToStr(GrdSurvey->value(QStringLiteral("ShoreName")));
    // A shore group row chooses the shore popup; a date group row chooses none, which disables
    // Edit.
    if (GrdSurvey->currentIsGroup()) {
        if (m_groupByShore) {
            // The group row stands for its shore zone: name as grouped.
            selection = ZtLocalizeControl(QStringLiteral("0912"), focusedShore().second);
            m_surveyPopup = PopOptShore;
        } else {
            selection = ZtLocalizeControl(QStringLiteral("0913"),
                                          ZtFormatShortDate(GrdSurvey->value(QStringLiteral("SurveyDate"))));
            m_surveyPopup = nullptr;
        }
    } else if (GrdSurvey->currentIsData()) {
        const QString form = ZtFieldToStr(GrdSurvey->value(QStringLiteral("FormNumber")));
        const QString date = ZtFormatShortDate(GrdSurvey->value(QStringLiteral("SurveyDate")));
        const QString surveyor = ZtFieldToStr(GrdSurvey->value(QStringLiteral("Surveyor")));
        // With a surveyor "0914" takes four arguments; without one "0915" takes three.
        selection =
            !surveyor.isEmpty()
                ? ZtLocalizeControl(QStringLiteral("0914"), QVariantList{form, surveyor, date, shoreName})
                : ZtLocalizeControl(QStringLiteral("0915"), QVariantList{form, date, shoreName});
        m_surveyPopup = PopOptSurvey;
    }
    BtnAddSurvey->setEnabled(true);
    // An empty grid overrides the choice above: only a shore zone can be added, and Add Survey is
    // off.
    if (GrdSurvey->isEmpty()) {
        // No shore zone yet: only a shore zone can be added.
        m_surveyPopup = PopOptShore;
        BtnAddSurvey->setEnabled(false);
    }
    TitleLakeSurvey_Selected->setText(selection);
    FrmCalcIFPResultFrame->SetResultHeader(m_lakeInfo + QStringLiteral(" >> ") + selection);
    // The header names the focused row: a result of another survey must not stay beside it.
    if (m_shownSurvey != 0 && ZtFieldToInt(GrdSurvey->value(QStringLiteral("SurveyID"))) != m_shownSurvey)
        clearResult();
    updateSurveyCommands();
    const int row = GrdSurvey->focusedRowIndex();
    FrmCalcIFPResultFrame->BtnPrevSurveySFI->setEnabled(row > 1);
    FrmCalcIFPResultFrame->BtnNextSurveySFI->setEnabled(row >= 0 && !GrdSurvey->focusedIsLast());
}

// The lake popup's View, Mod and Del need a data row in the lake list; New stays available.
void TFrmLakeMasterBrowserForm::updateLakeCommands()
{
    const bool empty = GrdMain->isEmpty();
    const bool onData = !empty && GrdMain->currentIsData();
    for (const char *s : {"View", "Mod", "Del"})
        popupItem(PopOptLake, s)->setEnabled(onData);
    QString hint = m_pluralName.isEmpty() ? text("0301") : m_pluralName;
    if (!empty)
        hint += QLatin1Char(' ') + ZtLocalizeControl(QStringLiteral("001M"), text("0300"));
    ZtSetHint(GrdMain->view(), hint);
    BtnPicLaunch->setEnabled(!m_photoFile.isEmpty());
    BtnMapPicLaunch->setEnabled(!m_mapFile.isEmpty());
    // Open Document needs a document row with a non-blank path.
    BtnDocLaunch->setEnabled(!GrdDocs->isEmpty() &&
                             !ZtFieldToStr(GrdDocs->value(QStringLiteral("FilePath"))).trimmed().isEmpty());
}

// Only the popup chosen by SurveyFocusChanged has View, Mod and Del enabled, and neither has them
// on an empty grid. Calculation needs a survey row while the Surveys or Calculate tab shows.
void TFrmLakeMasterBrowserForm::updateSurveyCommands()
{
    const bool empty = GrdSurvey->isEmpty();
    for (QMenu *m : {PopOptShore, PopOptSurvey})
        for (const char *s : {"View", "Mod", "Del"})
            popupItem(m, s)->setEnabled(m == m_surveyPopup && !empty);
    // Both popups' Mod items carry caption "000A", so the shore one names the button for either.
    BtnEditRow->setText(popupItem(PopOptShore, "Mod")->text());
    if (m_surveyPopup) {
        BtnEditRow->setEnabled(true);
        ZtSetHint(BtnEditRow, popupItem(m_surveyPopup, "Mod")->toolTip());
    } else {
        BtnEditRow->setEnabled(false);
        ZtSetHint(BtnEditRow, QString());
    }
    QString hint = m_pluralName;
    if (!empty && GrdSurvey->currentIsData())
        hint += QLatin1Char(' ') + text("001O");
    ZtSetHint(GrdSurvey->view(), hint);
    QWidget *tab = tpMain->currentWidget();
    setCalculateEnabled(m_surveyPopup == PopOptSurvey && !empty && (tab == tpSurvey || tab == tpCalculate));
}

// Keeps the Calc action, the Calc button and the Calculate tab in one state.
void TFrmLakeMasterBrowserForm::setCalculateEnabled(bool on)
{
    PopOptSurveyCalc->setEnabled(on);
    BtnOptSurveyCalc->setEnabled(on);
    tpMain->setTabEnabled(tpMain->indexOf(tpCalculate), on);
}

void TFrmLakeMasterBrowserForm::tabChanged(int)
{
    // Tab changes during construction and loading do nothing.
    if (!m_loaded)
        return;
    QWidget *tab = tpMain->currentWidget();
    if (tab == tpLakeList) {
        GrdMain->view()->setFocus();
        setCalculateEnabled(false);
    } else if (tab == tpSurvey) {
        GrdSurvey->view()->setFocus();
        updateSurveyCommands();
    } else if (tab == tpLakeData) {
        setCalculateEnabled(false);
    } else if (tab == tpCalculate) {
        // Showing the Calculate tab computes the focused survey, with the missing-row handling on.
        CalculateSFI();
    }
}

void TFrmLakeMasterBrowserForm::CalculateSFI()
{
    calculateFocused(true);
}

void TFrmLakeMasterBrowserForm::clearResult()
{
    FrmCalcIFPResultFrame->ClearResult();
    m_shownSurvey = 0;
}

// Computes the focused survey's SFI on the panel and stores the result. With reloadWhenGone a
// survey that is gone brings a warning, reopens the lake, reloads the surveys and computes the
// newly focused row once.
void TFrmLakeMasterBrowserForm::calculateFocused(bool reloadWhenGone)
{
    // Nothing before loading or without an open survey query.
    if (!m_loaded || !m_dm->QrySurvey->active())
        return;
    const int surveyId = ZtFieldToInt(GrdSurvey->value(QStringLiteral("SurveyID")));
    // A row deleted before the grid read it has no values at all, not even its key.
    const bool rowGone = GrdSurvey->currentIsData() && !GrdSurvey->currentKey().isValid();
    // A shore zone without survey (or no row): nothing to compute, and no other row's result.
    if (surveyId < 1 && !rowGone) {
        clearResult();
        return;
    }
    // The grid row may be older than the record (saved meanwhile in another window): the values
    // are read again right before computing.
    std::array<double, 9> values{};
    bool found = false;
    try {
        // A gone row skips reading; ReadSurveyValues reports false when the record no longer
        // exists.
        found = !rowGone && m_dm->ReadSurveyValues(surveyId, values);
    } catch (const EZtError &) {
        clearResult();
        return;
    }
    if (!found) {
        clearResult();
        // Calls from Export and from the retry below stay silent.
        if (!reloadWhenGone)
            return;
        ZtMessageDlg(mtWarning, {mbOK}, text("Q17A"));
        try {
            m_dm->OpenLake(m_dm->lakeId());
        } catch (const EZtError &) {
        }
        reloadSurveys();
        // The panel shows the row now focused, computed as on showing the tab (once: a row gone
        // again meanwhile leaves the panel empty).
        if (tpMain->currentWidget() == tpCalculate)
            calculateFocused(false);
        return;
    }
    const TIFPResult result = FrmCalcIFPResultFrame->ShowResult(values);
    // Records which survey the panel shows; SurveyFocusChanged and Export compare against it.
    m_shownSurvey = surveyId;
    try {
        // m_lastStored changes only when the update reports true.
        if (ZtMainDataModule()->UpdateSurveyResult(surveyId, result.ClassNo, result.Leaf, result.Score,
                                                   result.probabilities()))
            m_lastStored = surveyId;
    } catch (const EZtError &) {
        // Reported by the main data module; the panel keeps showing the result.
    }
}

// Recomputes only when the focus moved; at the first or last row nothing changes.
void TFrmLakeMasterBrowserForm::PriorSurvey()
{
    if (GrdSurvey->focusPriorDataRow())
        CalculateSFI();
}

void TFrmLakeMasterBrowserForm::NextSurvey()
{
    if (GrdSurvey->focusNextDataRow())
        CalculateSFI();
}

// Edit windows report here after a change; views are ignored. A lake edit reloads the list, shows
// Lake Data and refocuses the saved lake, while a deletion leaves the first row focused. A shore
// or survey change reloads the surveys only while the Surveys or Calculate tab shows and the
// change is of this lake, or was a deletion, whose lake reads as 0.
void TFrmLakeMasterBrowserForm::BrowserCallback(TFormUnit sender, int accessMode, int recordId, int)
{
    if (accessMode != faNew && accessMode != faModify && accessMode != faDelete)
        return;
    // Holds back the lake grid's focus handler during the reload; LakeFocusChanged is called once
    // directly.
    m_busy = true;
    try {
        if (sender == fuLakeMasterLakeEditForm) {
            GrdMain->reload();
            GrdMain->focusFirstDataRow();
            tpMain->setCurrentWidget(tpLakeData);
            if (accessMode != faDelete)
                GrdMain->focusKey(recordId);
            m_busy = false;
            LakeFocusChanged();
        } else if ((sender == fuLakeMasterShoreEditForm || sender == fuLakeMasterSurveyEditForm) &&
                   (tpMain->currentWidget() == tpSurvey || tpMain->currentWidget() == tpCalculate)) {
            int lake = 0;
            int shore = 0;
            if (accessMode != faDelete) {
                if (sender == fuLakeMasterShoreEditForm) {
                    lake = m_dm->ShoreLake(recordId);
                    shore = recordId;
                } else {
                    std::tie(lake, shore) = m_dm->SurveyLakeAndShore(recordId);
                }
            }
            // Changes of another lake leave the surveys as they are.
            if (lake <= 0 || lake == m_dm->lakeId()) {
                m_dm->OpenLake(m_dm->lakeId());
                tpMain->setCurrentWidget(tpSurvey);
                reloadSurveys();
                if (accessMode != faDelete) {
                    bool moved = false;
                    // A shore zone is focused by its group row only in shore grouping, found by
                    // locating its row in QrySurvey and taking that row's ShoreGroupData; in date
                    // grouping the focus stays on the first row. A survey is focused by its key.
                    if (sender == fuLakeMasterShoreEditForm && m_groupByShore) {
                        // The shore zone's group, by its grouped text.
                        if (m_dm->QrySurvey->locate(QStringLiteral("ShoreID"), shore))
                            moved = GrdSurvey->focusGroup(
                                m_dm->QrySurvey->value(QStringLiteral("ShoreGroupData")));
                    } else if (sender == fuLakeMasterSurveyEditForm) {
                        moved = GrdSurvey->focusKey(recordId);
                    }
                    if (moved)
                        SurveyFocusChanged();
                }
            }
        }
    } catch (const EZtError &) {
        // Shown by the data-access routines.
    }
    // Reset here as well, for the exception path.
    m_busy = false;
    updateLakeCommands();
}

void TFrmLakeMasterBrowserForm::openFile(const QString &path)
{
    // A missing file shows the warning "001C" instead of opening.
    if (path.isEmpty() || !QFileInfo::exists(path)) {
        ZtMessageDlg(mtWarning, {mbOK}, text("001C"));
        return;
    }
    ZtOpenFileWithDesktop(path);
}

// The callback captures this; edit windows call it after their change.
TZtOpenerCallback TFrmLakeMasterBrowserForm::browserCallback()
{
    return [this](TFormUnit sender, int mode, int recordId, int value) {
        BrowserCallback(sender, mode, recordId, value);
    };
}

void TFrmLakeMasterBrowserForm::openLakeEdit(int accessMode)
{
    // New passes lake id 0 and no name; the other modes need a found lake.
    const int lakeId = accessMode == faNew ? 0 : m_dm->lakeId();
    if (accessMode != faNew && (lakeId <= 0 || !m_dm->lakeFound()))
        return;
    TFrmLakeMasterLakeEditForm::Launch(
        accessMode,
        accessMode == faNew ? QString() : ZtFieldToStr(m_dm->lakeValue(QStringLiteral("LakeName"))), lakeId,
        browserCallback());
}

void TFrmLakeMasterBrowserForm::openShoreEdit(int accessMode)
{
    // The focused row's shore zone, or for New the browser's lake.
    const int lakeId = m_dm->lakeId();
    if (lakeId <= 0 || !m_dm->lakeFound())
        return;
    const auto [shoreId, shoreName] = focusedShore();
    // Every mode except New needs a focused shore zone; New uses the browser's lake only.
    if (accessMode != faNew && shoreId <= 0)
        return;
    TFrmLakeMasterShoreEditForm::Launch(accessMode, accessMode == faNew ? QString() : shoreName,
                                        ZtFieldToStr(m_dm->lakeValue(QStringLiteral("LakeName"))), lakeId,
                                        accessMode == faNew ? 0 : shoreId, browserCallback());
}

void TFrmLakeMasterBrowserForm::BtnMapLaunchClick()
{
    if (m_dm->lakeId() <= 0 || !m_dm->lakeFound())
        return;
    // A saved capture becomes the lake's default map: show it here at once.
    TFrmLakeMapForm::Launch(m_dm->lakeId(), [this](TFormUnit, int, int lakeId, int) {
        // A capture saved for a lake no longer focused changes nothing here.
        if (lakeId != m_dm->lakeId())
            return;
        try {
            m_dm->OpenLake(lakeId);
            GrdDocs->reload();
            showLakeData();
        } catch (const EZtError &) {
            // Shown by the data-access routines.
        }
        updateLakeCommands();
    });
}

void TFrmLakeMasterBrowserForm::BtnMapPicLaunchClick()
{
    // The web link opens only while a map picture is loaded.
    if (m_dm->lakeId() > 0 && !m_mapFile.isEmpty())
        ZtOpenLakeMapLink(m_dm->lakeId());
}

std::pair<int, QString> TFrmLakeMasterBrowserForm::focusedShore() const
{
    if (GrdSurvey->currentIsData())
        return {ZtFieldToInt(GrdSurvey->value(QStringLiteral("ShoreID"))),
                ZtFieldToStr(GrdSurvey->value(QStringLiteral("ShoreName")))};
    // A shore zone's group row: its zone, found by the grouped text.
    const QVariant group = GrdSurvey->value(QStringLiteral("ShoreGroupData"));
    if (group.isValid() && m_dm->QrySurvey->active() &&
        m_dm->QrySurvey->locate(QStringLiteral("ShoreGroupData"), group))
        return {ZtFieldToInt(m_dm->QrySurvey->value(QStringLiteral("ShoreID"))),
                ZtFieldToStr(m_dm->QrySurvey->value(QStringLiteral("ShoreName")))};
    // Neither a data row nor a group row found in QrySurvey: shore id 0 and an empty name.
    return {0, QString()};
}

void TFrmLakeMasterBrowserForm::openSurveyEdit(int accessMode)
{
    // The focused row's survey, or for New the shore zone of the focused row.
    if (accessMode != faNew && ZtFieldToInt(GrdSurvey->value(QStringLiteral("SurveyID"))) <= 0)
        return;
    const auto [shoreId, shoreName] = focusedShore();
    // New also needs a shore zone, from the data row or the focused group row.
    if (shoreId <= 0)
        return;
    // The focused row's form number and date are passed in every mode, New included.
    TFrmLakeMasterSurveyEditForm::Launch(
        accessMode, ZtFieldToInt(GrdSurvey->value(QStringLiteral("FormNumber"))), shoreName, m_dm->lakeId(),
        shoreId, accessMode == faNew ? 0 : ZtFieldToInt(GrdSurvey->value(QStringLiteral("SurveyID"))),
        ZtFieldToStr(m_dm->lakeValue(QStringLiteral("LakeName"))),
        ZtFieldToDate(GrdSurvey->value(QStringLiteral("SurveyDate"))), browserCallback());
}

void TFrmLakeMasterBrowserForm::resizeEvent(QResizeEvent *event)
{
    TFrmAABase::resizeEvent(event);
    // Refits the data panels' columns to the new width.
    PnlRight->applyColumnLayout();
}

bool TFrmLakeMasterBrowserForm::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on a picture box opens its file; the event still goes on to the base filter.
    if (event->type() == QEvent::MouseButtonDblClick) {
        // Only a loaded picture opens.
        if (watched == ImgPic && !m_photoFile.isEmpty())
            openFile(m_photoFile);
        else if (watched == ImgMap && !m_mapFile.isEmpty())
            openFile(m_mapFile);
    }
    return TFrmAABase::eventFilter(watched, event);
}
