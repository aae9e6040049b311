/*
 * Builds the lake edit window from static row tables. Each row yields a label, an editor (a text
 * box, a number box or a lookup box with its new button) and, where it has one, a source selector,
 * laid out on five tabbed pages next to four coordinate groups, a notes memo and the documents
 * panel. While being built, the controls are collected in m_pending and then registered with the
 * base in a fixed check order. m_localized, m_groupHeaders and m_namedBy keep what
 * FormLocalizeControls needs to label everything later. readFields opens the lists through the
 * data module before the base reads the record. Writing runs beforeWrite (the cascade on delete),
 * then afterWrite (the documents in the same transaction), then afterCommit or afterDiscarded,
 * which settle the document cache.
 */
#include "ui/lakedata/TFrmLakeMasterLakeEditForm.h"

#include "core/app/ZtConvert.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/TZtCachedRows.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/lakedata/TFrmLakeMasterLakeDataModule.h"
#include "ui/lakedata/TFrmLakeMasterLakeDocsEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"
#include "ui/lakedata/TZtNumberEdit.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/refdata/ZtLookupBoxes.h"
#include "ui/refdata/ZtLookupMembers.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Chooses the editor of a row. rkText gets a plain line edit, rkWhole a number edit with 0
// decimals, rkDecimal one with 4 decimals, and rkLookup a lookup box with a new button.
enum TZtLakeRowKind
{
    rkText,
    rkWhole,
    rkDecimal,
    rkLookup
};

// One value of the lake: its indicator, field, control and, where it has one, its data source.
struct TZtLakeRow
{
    // The localization code that FormLocalizeControls passes to ZtLocalizeLoadFieldControls for
    // the row's label, editor and unit.
    const char *code;
    // The stored column name, also used to build the label's object name ("Lbl" + field).
    const char *field;
    TZtLakeRowKind kind;
    // The object name of the editor; buildPages finds the typed controls by this name.
    const char *control;
    // The binding handed to ZtBindLookupBox, used only for rkLookup rows.
    const TZtLookupMember *member; // lookups
    const char *newButton;         // lookups
    int source;                    // position of its source selector, -1 for none
    // Bounds for number edits. They are used only when maximum is above zero; a row left at 0 and
    // 0 gets -1e12 to 1e12.
    double minimum = 0;
    double maximum = 0;
};

namespace {
// The source selectors in the order of their tags: field, selector, "new" button.
const char *const kSources[TFrmLakeMasterLakeEditForm::SourceCount][3] = {
    {"Origin_SourceID", "CbxOriginSource", "SpdNewOriginSource"},
    {"Tipology_SourceID", "CbxTipologySource", "SpdNewTipologySource"},
    {"Location_SourceID", "CbxLocationSource", "SpdNewLocationSource"},
    {"LatLon_SourceID", "CbxLatLonSource", "SpdNewLatLonSource"},
    {"Altitude_SourceID", "CbxAltitudeSource", "SpdNewAltitudeSource"},
    {"CatchmentAltitude_SourceID", "CbxCatchAltSource", "SpdNewCatchmentAltitudeSource"},
    {"CatchmentArea_SourceID", "CbxCatchmentAreaSource", "SpdNewCatchmentArea"},
    {"BanksSlope_SourceID", "CbxBanksSlopeSource", "SpdNewBankSlope"},
    {"ShorelineLength_SourceID", "CbxShorelineLengthSource", "SpdNewShorelineLengthSource"},
    {"Area_SourceID", "CbxAreaSource", "SpdNewAreaSource"},
    {"Volume_SourceID", "CbxVolumeSource", "SpdNewVolumeSource"},
    {"DepthMax_SourceID", "CbxDepthMaxSource", "SpdNewDepthMaxSource"},
    {"DepthAvg_SourceID", "CbxDepthAvgSource", "SpdNewDepthAvgSource"},
    {"RetentionTime_SourceID", "CbxRetentionTimeSource", "SpdNewRetentionTimeSource"},
    {"Discharge_SourceID", "CbxDischargeSource", "SpdNewDischargeSource"},
    {"VariationLevel_SourceID", "CbxVariationLevelSource", "SpdNewVariationLevelSource"},
    {"RainFall_SourceID", "CbxRainFallSource", "SpdNewRainFallSource"},
    {"TempMax_SourceID", "CbxTempMaxSource", "SpdNewTempMaxSource"},
    {"Substrate_SourceID", "CbxSubstrateSource", "SpdNewSubstrateSource"},
    {"TermedCirculation_SourceID", "CbxTermedCirculationSource", "SpdNewTermedCirculationSource"},
    {"Transparency_SourceID", "CbxTransparencySource", "SpdNewTransparencySource"},
    {"TrophicClass_SourceID", "CbxTrophicClassSource", "SpdNewTrophicClassSource"}};

// The index of TempMax_SourceID in kSources. TempMaxJan points to it and TempMaxJul has no source,
// so this single selector serves both temperatures.
constexpr std::size_t kTempMaxSource = 17;
// Gives the altitudes the range -32768 (as -kSmallMax - 1) to 32767.
constexpr double kSmallMax = 32767;
// Gives the volume the range 0 to 2147483647.
constexpr double kIntMax = 2147483647;

// Each source number must index kSources. Position 3 (LatLon) belongs to no row; buildPages adds
// it once for the four coordinates.
const TZtLakeRow kIdentification[] = {
    {"010101", "LakeName", rkText, "EdtLakeName", nullptr, nullptr, -1},
    {"010102", "ExtraID", rkText, "EdtExtraID", nullptr, nullptr, -1},
    {"010103", "Country", rkLookup, "CbxCountry", &ZtLookupCountry, "SpdNewCountry", -1},
    {"010104", "Region", rkLookup, "CbxRegion", &ZtLookupRegion, "SpdNewRegion", -1},
    {"010105", "Province", rkLookup, "CbxProvince", &ZtLookupProvince, "SpdNewProvince", -1}};
const TZtLakeRow kTopography[] = {
    {"010201", "Origin", rkLookup, "CbxOrigin", &ZtLookupOrigin, "SpdNewOrigin", 0},
    {"010202", "Tipology", rkLookup, "CbxTipology", &ZtLookupTipology, "SpdNewTipology", 1},
    {"010203", "Location", rkLookup, "CbxLocation", &ZtLookupLocation, "SpdNewLocation", 2}};
const TZtLakeRow kAltitudes[] = {
    {"010224", "Altitude", rkWhole, "EdtAltitude", nullptr, nullptr, 4, -kSmallMax - 1, kSmallMax},
    {"010225", "CatchmentAltitude", rkWhole, "EdtCatchmentAltitude", nullptr, nullptr, 5, -kSmallMax - 1,
     kSmallMax}};
// Volume is the only whole number here and carries its own range. CALARatio has no source and is
// filled by updateRatio. Discharge and VariationLevel are plain text, yet each still has a source
// selector.
const TZtLakeRow kMorphology[] = {
    {"010301", "CatchmentArea", rkDecimal, "EdtCatchmentArea", nullptr, nullptr, 6},
    {"010302", "BanksSlope", rkDecimal, "EdtBankSlope", nullptr, nullptr, 7},
    {"010303", "ShorelineLength", rkDecimal, "EdtShorelineLength", nullptr, nullptr, 8},
    {"010304", "Area", rkDecimal, "EdtArea", nullptr, nullptr, 9},
    {"010305", "Volume", rkWhole, "EdtVolume", nullptr, nullptr, 10, 0, kIntMax},
    {"010306", "DepthMax", rkDecimal, "EdtDepthMax", nullptr, nullptr, 11},
    {"010307", "DepthAvg", rkDecimal, "EdtDepthAvg", nullptr, nullptr, 12},
    {"010308", "RetentionTime", rkDecimal, "EdtRetentionTime", nullptr, nullptr, 13},
    {"010309", "Discharge", rkText, "EdtDischarge", nullptr, nullptr, 14},
    {"010310", "CALARatio", rkDecimal, "EdtCALARatio", nullptr, nullptr, -1},
    {"010311", "VariationLevel", rkText, "EdtVariationLevel", nullptr, nullptr, 15}};
// TempMaxJul has no selector of its own (-1), because source 17 covers both temperature rows.
const TZtLakeRow kClimate[] = {
    {"010401", "RainFall", rkDecimal, "EdtRainFall", nullptr, nullptr, 16},
    {"010402", "TempMaxJan", rkDecimal, "EdtTempMaxJan", nullptr, nullptr, 17},
    {"010403", "TempMaxJul", rkDecimal, "EdtTempMaxJul", nullptr, nullptr, -1},
    {"010404", "Substrate", rkLookup, "CbxSubstrate", &ZtLookupGeoSubstrate, "SpdNewSubstrate", 18}};
const TZtLakeRow kOthers[] = {
    {"010501", "TermedCirculation", rkLookup, "CbxTermedCirculation", &ZtLookupTermedCirc,
     "SpdNewTermedCirculation", 19},
    {"010502", "Transparency", rkDecimal, "EdtTransparency", nullptr, nullptr, 20},
    {"010503", "TrophicClass", rkLookup, "CbxTrophicClass", &ZtLookupTrophicClass, "SpdNewTrophicClass", 21}};

// The four limit coordinates: label code, the four part codes, the stored field prefix, the
// decimal box, and whether it is a latitude.
struct TZtLakeCoordinate
{
    // The base field code of the coordinate; fieldCode adds 1 to 4 to it for the degrees, minutes,
    // seconds and suffix.
    const char *labelCode;
    // The prefix of the stored fields and of the object names, for example LatitudeSouthDeg and
    // EdtLatitudeSouthDeg.
    const char *prefix;
    // The object name of the decimal box. This box is localized but not registered as a stored
    // field.
    const char *decimal;
    bool latitude;
};
// The order is south, west, north, east. Index c here matches Coordinates[c] in both buildPages
// and FormLocalizeControls.
const TZtLakeCoordinate kCoordinates[] = {{"010204", "LatitudeSouth", "edtLatSouth", true},
                                          {"010209", "LongitudeWest", "edtLonWest", false},
                                          {"010214", "LatitudeNorth", "edtLatNorth", true},
                                          {"010219", "LongitudeEast", "edtLonEast", false}};

// Parses the label code as a number, adds the part and pads the result back to six digits with
// zeros, since toInt drops the leading zero. For example, "010204" with part 3 gives 10207, which
// becomes "010207".
QString fieldCode(const char *labelCode, int part)
{
    return QStringLiteral("%1").arg(QString::fromLatin1(labelCode).toInt() + part, 6, 10, QLatin1Char('0'));
}

// Makes the new-record button that sits beside a lookup box or a source selector. It is named so
// that findChild and the hint code can reach it.
QToolButton *newButton(QWidget *parent, const char *name)
{
    auto *b = new TSSSpdRecNew(parent);
    b->setObjectName(QLatin1String(name));
    // Reachable from the keyboard, unlike a plain speed button.
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}
} // namespace

// One group's grid as it is being filled. The controls are parented to body, and row is the next
// free grid row, which each added row advances.
struct TFrmLakeMasterLakeEditForm::Page
{
    QWidget *body;
    QGridLayout *grid;
    int row = 0;
};

// The data module and the document cache are parented to the window and freed with it. The cache
// holds Document rows keyed by DocumentID, whose owner is LakeID.
TFrmLakeMasterLakeEditForm::TFrmLakeMasterLakeEditForm(QWidget *owner, int accessMode,
                                                       TZtOpenerCallback callback, int lakeId)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), lakeId, 0, 0),
      m_dm(new TFrmLakeMasterLakeDataModule(this)),
      m_docs(new TZtCachedRows(QStringLiteral("Document"), QStringLiteral("DocumentID"),
                               QStringLiteral("LakeID"), dtLakeDocument, this))
{
    FormUnit = fuLakeMasterLakeEditForm;
    setEditTable(QStringLiteral("Lake"), dtLakeMaster);
    setEntityTitle(QStringLiteral("0300"));
    buildPages();
    // PgcMain exists only after buildPages, so this call must come after it.
    setPageControl(PgcMain);
    // Any change in the document cache marks the lake as changed, so document edits are saved or
    // discarded together with the lake.
    connect(m_docs, &TZtCachedRows::rowsChanged, this, [this] { MarkChanged(); });
}

TFrmLakeMasterLakeEditForm::~TFrmLakeMasterLakeEditForm() = default;

// Each page is a scroll area wrapping a resizable body. Only the first group code is kept, and
// FormLocalizeControls uses its label as the tab caption.
QWidget *TFrmLakeMasterLakeEditForm::addPage(const char *name, std::vector<const char *> groups)
{
    auto *scroll = new QScrollArea(PgcMain);
    scroll->setObjectName(QStringLiteral("Scb") + QLatin1String(name));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    body->setObjectName(QStringLiteral("Pnl") + QLatin1String(name));
    scroll->setWidget(body);
    // The tab starts with no caption; FormLocalizeControls fills it in.
    PgcMain->addTab(scroll, QString());
    m_pages.emplace_back(scroll, groups.front());
    return body;
}

// Adds one table row to the page's grid: the label in column 0, the editor (with its new button or
// unit box) in column 1 and, if the row has a source, the selector in column 2. The pieces are
// queued for localization and field registration.
void TFrmLakeMasterLakeEditForm::addValueRow(Page &page, const TZtLakeRow &row)
{
    auto *label = new QLabel(page.body);
    label->setObjectName(QStringLiteral("Lbl") + QLatin1String(row.field));
    QWidget *editor = nullptr;
    QLineEdit *unit = nullptr;
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    if (row.kind == rkLookup) {
        auto *box = new TZtLookupBox(page.body);
        box->setObjectName(QLatin1String(row.control));
        QToolButton *add = newButton(page.body, row.newButton);
        // Binds the box to its lookup and to the button that adds a new entry.
        ZtBindLookupBox(box, *row.member, add);
        m_lookups.push_back(box);
        // The new button has no label of its own, so FormLocalizeControls names it after this
        // row's label.
        m_namedBy.emplace_back(add, label);
        line->addWidget(box, 1);
        line->addWidget(add);
        editor = box;
    } else {
        // Decimals and bounds come from the row. Altitude gets 0 decimals and -32768 to 32767;
        // Area has no maximum and gets 4 decimals and -1e12 to 1e12.
        QLineEdit *e =
            row.kind == rkText
                ? new QLineEdit(page.body)
                : new TZtNumberEdit(row.kind == rkWhole ? 0 : 4, row.maximum > 0 ? row.minimum : -1e12,
                                    row.maximum > 0 ? row.maximum : 1e12, page.body);
        e->setObjectName(QLatin1String(row.control));
        // The unit box is read-only and skipped by the focus chain. Localization fills it, and it
        // is hidden while empty.
        unit = new QLineEdit(page.body);
        unit->setObjectName(QLatin1String(row.control) + QStringLiteral("Unit"));
        unit->setReadOnly(true);
        unit->setFocusPolicy(Qt::NoFocus);
        unit->setFixedWidth(70);
        line->addWidget(e, 1);
        line->addWidget(unit);
        editor = e;
    }
    page.grid->addWidget(label, page.row, 0);
    page.grid->addLayout(line, page.row, 1);
    m_localized.push_back({row.code, label, editor, unit});
    // These are not registered yet: buildPages reorders them before calling addField.
    m_pending.push_back({label, editor, QLatin1String(row.field)});
    // The selector goes into column 2 of the same grid row, so it must be added before the row
    // advances.
    if (row.source >= 0)
        addSourceSelector(page, row.source, label);
    ++page.row;
}

// Puts source selector number position, an index into kSources, Sources and SourceButtons, in
// column 2 of the current row. It registers the selector's field without a label; both the
// selector and its button take their accessible names from rowLabel.
void TFrmLakeMasterLakeEditForm::addSourceSelector(Page &page, int position, QWidget *rowLabel)
{
    const std::size_t i = std::size_t(position);
    auto *source = new TZtLookupBox(page.body);
    source->setObjectName(QLatin1String(kSources[i][1]));
    source->setEmptyKey(0);
    QToolButton *add = newButton(page.body, kSources[i][2]);
    // The tag of the button: the selector the edit window's report comes back to.
    add->setProperty("Tag", position);
    ZtBindLookupBox(source, ZtLookupDataSource, add, position);
    // Each selector reports its own position, captured by value, so sourceSaved knows which
    // selector to re-select after the lists are reloaded.
    connect(source, &TZtLookupBox::rowSaved, this, [this, position] { sourceSaved(position); });
    Sources[i] = source;
    SourceButtons[i] = add;
    auto *line = new QHBoxLayout;
    line->setSpacing(2);
    line->addWidget(source, 1);
    line->addWidget(add);
    page.grid->addLayout(line, page.row, 2);
    m_namedBy.emplace_back(source, rowLabel);
    m_namedBy.emplace_back(add, rowLabel);
    // The null label means this field has no label control; its name comes through m_namedBy
    // instead.
    m_pending.push_back({nullptr, source, QLatin1String(kSources[i][0])});
}

// Starts a group: a header localized by its group code, then a fresh grid whose rows restart at 0.
// The value column gets 3 parts of the spare width, the source column 2, and the label column at
// least 170 pixels.
TFrmLakeMasterLakeEditForm::Page TFrmLakeMasterLakeEditForm::addGroup(QWidget *body, QVBoxLayout *column,
                                                                      const char *groupCode,
                                                                      const char *headerName)
{
    auto *header = new TSSHeaderLabel(body);
    header->setObjectName(QLatin1String(headerName));
    m_groupHeaders.emplace_back(header, groupCode);
    column->addWidget(header);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 3);
    grid->setColumnStretch(2, 2);
    grid->setColumnMinimumWidth(0, 170);
    column->addLayout(grid);
    return Page{body, grid, 0};
}

void TFrmLakeMasterLakeEditForm::buildPages()
{
    PgcMain = new QTabWidget(fieldsPanel());
    PgcMain->setObjectName(QStringLiteral("PgcMain"));
    // The chosen caption is bold and wider: the tab bar takes its new width at once.
    connect(PgcMain, &QTabWidget::currentChanged, this, [this] { PgcMain->tabBar()->updateGeometry(); });
    auto *outer = new QVBoxLayout(fieldsPanel());
    outer->setContentsMargins(4, 4, 4, 4);
    outer->addWidget(PgcMain);

    // Each page body stacks its groups in one vertical column. A final stretch keeps them at the
    // top.
    auto columnOf = [](QWidget *body) {
        auto *column = new QVBoxLayout(body);
        column->setSpacing(4);
        return column;
    };

    // Identification and topography.
    QWidget *body = addPage("Identification", {"010100", "010200"});
    QVBoxLayout *column = columnOf(body);
    Page page = addGroup(body, column, "010100", "HdrIdentification");
    for (const TZtLakeRow &r : kIdentification)
        addValueRow(page, r);
    page = addGroup(body, column, "010200", "HdrTopographical");
    for (const TZtLakeRow &r : kTopography)
        addValueRow(page, r);
    // Builds the four coordinate groups. Their object names come from the prefix; for
    // LatitudeSouth they are EdtLatitudeSouthDeg, EdtLatitudeSouthMin, EdtLatitudeSouthSec and
    // CbxLatitudeSouthSuf, plus the decimal box named in the table.
    for (std::size_t c = 0; c < 4; ++c) {
        const TZtLakeCoordinate &k = kCoordinates[c];
        const QByteArray p(k.prefix);
        const QByteArray deg = "Edt" + p + "Deg", min = "Edt" + p + "Min", sec = "Edt" + p + "Sec",
                         suf = "Cbx" + p + "Suf";
        auto *group = new TZtCoordinateGroup(
            k.latitude ? caLatitude : caLongitude,
            {deg.constData(), min.constData(), sec.constData(), suf.constData(), k.decimal}, body);
        group->setObjectName(QStringLiteral("Pnl") + QLatin1String(k.prefix));
        Coordinates[c] = group;
        auto *label = new QLabel(body);
        label->setObjectName(QStringLiteral("Lbl") + QLatin1String(k.prefix));
        page.grid->addWidget(label, page.row, 0);
        // The group spans columns 1 and 2, because a coordinate has no source of its own.
        page.grid->addWidget(group, page.row, 1, 1, 2);
        ++page.row;
        // Only the label is localized from the base code here. FormLocalizeControls localizes the
        // four parts from fieldCode.
        m_localized.push_back({k.labelCode, label, nullptr, nullptr});
        const QString field = QLatin1String(k.prefix);
        // Four stored fields per corner, such as LatitudeSouthDeg, LatitudeSouthMin,
        // LatitudeSouthSec and LatitudeSouthSuf.
        m_pending.push_back({nullptr, group->EdtDeg, field + QStringLiteral("Deg")});
        m_pending.push_back({nullptr, group->EdtMin, field + QStringLiteral("Min")});
        m_pending.push_back({nullptr, group->EdtSec, field + QStringLiteral("Sec")});
        m_pending.push_back({nullptr, group->CbxSuf, field + QStringLiteral("Suf")});
    }
    // One source serves all four corners. It sits on its own row after them, at kSources position
    // 3.
    LblLatLonSource = new QLabel(body);
    LblLatLonSource->setObjectName(QStringLiteral("LblLatLonSource"));
    page.grid->addWidget(LblLatLonSource, page.row, 0);
    addSourceSelector(page, 3, LblLatLonSource);
    ++page.row;
    for (const TZtLakeRow &r : kAltitudes)
        addValueRow(page, r);
    column->addStretch(1);

    body = addPage("Morphology", {"010300"});
    column = columnOf(body);
    page = addGroup(body, column, "010300", "HdrMorphological");
    for (const TZtLakeRow &r : kMorphology)
        addValueRow(page, r);
    column->addStretch(1);

    body = addPage("Climate", {"010400", "010500"});
    column = columnOf(body);
    page = addGroup(body, column, "010400", "HdrClimatic");
    for (const TZtLakeRow &r : kClimate)
        addValueRow(page, r);
    page = addGroup(body, column, "010500", "HdrOthers");
    for (const TZtLakeRow &r : kOthers)
        addValueRow(page, r);
    column->addStretch(1);

    body = addPage("Notes", {"010600"});
    column = columnOf(body);
    // The Notes group needs no grid rows; the memo goes straight into the column and takes all the
    // spare height.
    addGroup(body, column, "010600", "HdrNotes");
    MmoComments = new QPlainTextEdit(body);
    MmoComments->setObjectName(QStringLiteral("MmoComments"));
    column->addWidget(MmoComments, 1);
    m_localized.push_back({"010601", nullptr, MmoComments, nullptr});
    m_pending.push_back({nullptr, MmoComments, QStringLiteral("Notes")});

    body = addPage("Documents", {"010700"});
    column = columnOf(body);
    addGroup(body, column, "010700", "HdrDocuments");
    // The panel lists the document cache by its FilePath column. Opening a row calls openDocument
    // with the requested mode and the document key.
    PnlDocs = new TZtAttachmentPanel("GrdDocsView", {"030H", "030I", "000H"}, body);
    PnlDocs->setObjectName(QStringLiteral("GrdDocs"));
    PnlDocs->setRows(m_docs, QStringLiteral("FilePath"));
    PnlDocs->setOpener([this](int mode, int key) { openDocument(mode, key); });
    column->addWidget(PnlDocs, 1);

    // Typed access to the controls the window works with.
    auto find = [this](const char *name) { return findChild<QWidget *>(QLatin1String(name)); };
    EdtLakeName = static_cast<QLineEdit *>(find("EdtLakeName"));
    EdtExtraID = static_cast<QLineEdit *>(find("EdtExtraID"));
    const std::pair<TZtLookupBox **, const char *> lookups[] = {
        {&CbxCountry, "CbxCountry"},          {&CbxRegion, "CbxRegion"},
        {&CbxProvince, "CbxProvince"},        {&CbxOrigin, "CbxOrigin"},
        {&CbxTipology, "CbxTipology"},        {&CbxLocation, "CbxLocation"},
        {&CbxSubstrate, "CbxSubstrate"},      {&CbxTermedCirculation, "CbxTermedCirculation"},
        {&CbxTrophicClass, "CbxTrophicClass"}};
    for (const auto &[member, name] : lookups)
        *member = static_cast<TZtLookupBox *>(find(name));
    EdtCatchmentArea = static_cast<TZtNumberEdit *>(find("EdtCatchmentArea"));
    EdtArea = static_cast<TZtNumberEdit *>(find("EdtArea"));
    EdtCALARatio = static_cast<TZtNumberEdit *>(find("EdtCALARatio"));
    // textEdited fires only on user edits, not on setText, so loading a record leaves the stored
    // ratio alone.
    connect(EdtCatchmentArea, &QLineEdit::textEdited, this, [this] { updateRatio(); });
    connect(EdtArea, &QLineEdit::textEdited, this, [this] { updateRatio(); });

    // Checked in this order: the name, then degrees, minutes and seconds of each corner.
    std::vector<Pending> ordered;
    // This takes three passes. First the lake name, then the degrees, minutes and seconds of each
    // corner in Coordinates order, then everything else in creation order, skipping any control
    // already taken; the suffix boxes therefore fall into the last pass.
    for (const Pending &p : m_pending)
        if (p.control == EdtLakeName)
            ordered.push_back(p);
    for (TZtCoordinateGroup *g : Coordinates)
        for (const Pending &p : m_pending)
            if (p.control == g->EdtDeg || p.control == g->EdtMin || p.control == g->EdtSec)
                ordered.push_back(p);
    for (const Pending &p : m_pending)
        if (std::none_of(ordered.begin(), ordered.end(),
                         [&](const Pending &o) { return o.control == p.control; }))
            ordered.push_back(p);
    for (const Pending &p : ordered)
        addField(p.label, p.control, p.field, p.control == EdtLakeName);
    // m_pending served only this construction step.
    m_pending.clear();
    // Field 0 is the lake name, because the ordering above registered it first. The query counts
    // other lakes (LakeID <> :APk) whose upper-cased name equals the parameter.
    setUnique(
        0,
        QStringLiteral("SELECT COUNT(*) AS DupeCount FROM Lake WHERE ( UCase( LakeName ) = :ALakeName ) "
                       "AND ( LakeID <> :APk )"),
        QStringLiteral("ALakeName"));
}

// The base texts come first. Then this sets the tab captions, group headers, field rows with their
// units, the coordinate parts, the source hints, the accessible names of controls that have no
// label, the document column titles and, last, the minimum width that depends on all these texts.
void TFrmLakeMasterLakeEditForm::FormLocalizeControls()
{
    TFrmAEditBaseMdiChild::FormLocalizeControls();
    // Each tab is found by its scroll area, since tab indexes are not stored.
    for (const auto &[page, code] : m_pages)
        PgcMain->setTabText(PgcMain->indexOf(page), ZtLocalizeGroupLabel(QLatin1String(code)));
    for (const auto &[header, code] : m_groupHeaders)
        ZtLocalizeLoadGroupControls(QLatin1String(code), header);
    for (const Localized &l : m_localized) {
        ZtLocalizeLoadFieldControls(QLatin1String(l.code), l.label, l.editor, nullptr, l.unit);
        // A value without a unit (names, texts) shows no empty unit box.
        if (l.unit)
            l.unit->setVisible(!l.unit->text().isEmpty());
        // A unit box is named after its row, with the '&' mnemonic markers removed from the label
        // text.
        if (l.unit && l.label) {
            QString row = static_cast<QLabel *>(l.label)->text();
            row.remove(QLatin1Char('&'));
            l.unit->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q16B"), row));
        }
    }
    for (std::size_t c = 0; c < 4; ++c) {
        TZtCoordinateGroup *g = Coordinates[c];
        const char *code = kCoordinates[c].labelCode;
        // The parts follow the label code. LatitudeSouth 010204 gives Deg 010205, Min 010206, Sec
        // 010207 and Suf 010208, so the next corner, 010209, does not overlap.
        ZtLocalizeLoadFieldControls(fieldCode(code, 1), nullptr, g->EdtDeg, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(fieldCode(code, 2), nullptr, g->EdtMin, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(fieldCode(code, 3), nullptr, g->EdtSec, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(fieldCode(code, 4), nullptr, g->CbxSuf, nullptr, nullptr);
        ZtSetHint(g->EdtDecimal, ZtLocalizeControl(QStringLiteral("Q15J")));
        // The group gets the coordinate's label text for its own use.
        g->localize(ZtLocalizeFieldTexts(QLatin1String(code)).Label);
    }
    LblLatLonSource->setText(ZtLocalizeControl(QStringLiteral("Q15Q")));
    const QString sourceHint = ZtLocalizeControl(QStringLiteral("Q15P"));
    const QString newHint = ZtLocalizeControl(QStringLiteral("0001"));
    for (std::size_t i = 0; i < SourceCount; ++i) {
        ZtSetHint(Sources[i], sourceHint);
        ZtSetHint(SourceButtons[i], newHint + QLatin1Char('|') + newHint);
    }
    for (TZtLookupBox *box : m_lookups)
        if (box->newButton())
            ZtSetHint(box->newButton(), newHint + QLatin1Char('|') + newHint);
    // Controls without a label of their own are named after their row: "Origin, source",
    // "New Country", "New Origin, source".
    for (const auto &[control, label] : m_namedBy) {
        QString row = static_cast<QLabel *>(label)->text();
        row.remove(QLatin1Char('&'));
        // The LatLon selector and button are excluded, so they take LblLatLonSource's text as it
        // stands. For example, the Origin selector is named through Q15N with "Origin", while its
        // new button is also wrapped in Q15L below.
        const bool sourceRow =
            label != LblLatLonSource &&
            (std::find(Sources.begin(), Sources.end(), control) != Sources.end() ||
             std::find(SourceButtons.begin(), SourceButtons.end(), control) != SourceButtons.end());
        // One source serves both maximum temperatures: it is not January's alone.
        const bool temperatures = control == Sources[kTempMaxSource] || control == SourceButtons[kTempMaxSource];
        const QString name = temperatures ? ZtLocalizeControl(QStringLiteral("Q15T"))
                             : sourceRow  ? ZtLocalizeControl(QStringLiteral("Q15N"), row)
                                          : row;
        // Lookup boxes and source selectors take the name directly. Buttons get it wrapped in
        // Q15L, so the Country new button is named through Q15L with "Country".
        if (qobject_cast<TZtLookupBox *>(control))
            control->setAccessibleName(name);
        else
            control->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q15L"), name));
        if (auto *b = qobject_cast<QToolButton *>(control))
            b->setAccessibleDescription(ZtLongHint(ZtHint(b)));
    }
    MmoComments->setAccessibleName(ZtLocalizeFieldTexts(QStringLiteral("010601")).Label);
    // The two default flags are marked with true as their third value, unlike the path and
    // description columns.
    m_docs->setColumns({{QStringLiteral("FilePath"), ZtLocalizeControl(QStringLiteral("0402"))},
                        {QStringLiteral("FileDescription"), ZtLocalizeControl(QStringLiteral("0404"))},
                        {QStringLiteral("DefaultPhoto"), ZtLocalizeControl(QStringLiteral("0406")), true},
                        {QStringLiteral("DefaultMap"), ZtLocalizeControl(QStringLiteral("0408")), true}});
    PnlDocs->localize();
    // Every page's caption shows in full, without scrolling the tabs, whichever page is chosen:
    // the chosen caption is drawn bold, so the room for the widest bold caption is kept.
    QTabBar *tabs = PgcMain->tabBar();
    QFont bold = tabs->font();
    bold.setBold(true);
    const QFontMetrics plain(tabs->font()), strong(bold);
    int boldExtra = 0;
    for (int i = 0; i < tabs->count(); ++i)
        boldExtra = std::max(boldExtra, strong.horizontalAdvance(tabs->tabText(i)) -
                                            plain.horizontalAdvance(tabs->tabText(i)));
    // For example, with a tab bar size hint of 400 and a widest bold gain of 6 pixels, the minimum
    // width is 400 + 6 + 16 = 422.
    PgcMain->setMinimumWidth(tabs->sizeHint().width() + boldExtra + 16);
    keepLaidOutMinimum();
}

// A new lake has no name yet, so only an existing lake's name goes into the caption.
QString TFrmLakeMasterLakeEditForm::Caption(int accessMode, const QString &lakeName)
{
    return accessMode == faNew ? ZtLocalizeControl(QStringLiteral("0309"))
                               : ZtLocalizeControl(QStringLiteral("030A"), lakeName);
}

QPointer<TFrmAABase> TFrmLakeMasterLakeEditForm::Launch(int accessMode, const QString &lakeName, int lakeId,
                                                        TZtOpenerCallback callback)
{
    // Owner key 0 and the lake as the record key. The factory uses the active MDI child as the
    // owner and captures the parameters by reference.
    return ZtLaunchRecordWindow(
        fuLakeMasterLakeEditForm, 0, lakeId, accessMode, Caption(accessMode, lakeName),
        [&]() -> TFrmAABase * {
            return new TFrmLakeMasterLakeEditForm(ZtActiveMdiChild(), accessMode, std::move(callback),
                                                  lakeId);
        },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); });
}

void TFrmLakeMasterLakeEditForm::readFields()
{
    // The lists first, so that the stored keys find their rows.
    m_dm->OpenLookups(m_lookups);
    m_dm->OpenSources({Sources.begin(), Sources.end()});
    // A new lake has no key yet, so its documents hang on a temporary owner id until afterCommit
    // replaces it with RecordId.
    m_ownerId = RequestedMode == faNew ? ZtTempRecordId() : RecordId;
    m_docs->load(*ZtMainDataModule()->ADOConnMain, m_ownerId);
    TFrmAEditBaseMdiChild::readFields();
    // Set after the base read, so a new lake starts its corners at 0, 0, 0 with an empty suffix.
    if (RequestedMode == faNew)
        for (TZtCoordinateGroup *g : Coordinates)
            g->setValues(0, 0, 0, QString());
}

// The new buttons of the selectors and lookups are enabled only for new and modify. The documents
// panel follows the same mode, starts with no document chosen (key 0) and shows the first page.
void TFrmLakeMasterLakeEditForm::afterLoad()
{
    const bool editing = RequestedMode == faNew || RequestedMode == faModify;
    for (QToolButton *b : SourceButtons)
        b->setEnabled(editing);
    for (TZtLookupBox *box : m_lookups)
        if (box->newButton())
            box->newButton()->setEnabled(editing);
    PnlDocs->setAccessMode(RequestedMode);
    PnlDocs->selectKey(0);
    PgcMain->setCurrentIndex(0);
}

// Number edits give their stored value rather than their text; every other control falls back to
// the base.
QVariant TFrmLakeMasterLakeEditForm::controlValue(const QWidget *control) const
{
    if (auto *n = qobject_cast<const TZtNumberEdit *>(control))
        return n->storedValue();
    return TFrmAEditBaseMdiChild::controlValue(control);
}

void TFrmLakeMasterLakeEditForm::setControlValue(QWidget *control, const QVariant &value)
{
    if (auto *n = qobject_cast<TZtNumberEdit *>(control)) {
        n->setValue(value);
        return;
    }
    TFrmAEditBaseMdiChild::setControlValue(control, value);
}

// A number edit counts as empty only when its text is blank after trimming, so "0" counts as a
// value.
bool TFrmLakeMasterLakeEditForm::isEmptyValue(const QWidget *control) const
{
    if (auto *n = qobject_cast<const TZtNumberEdit *>(control))
        return n->text().trimmed().isEmpty();
    return TFrmAEditBaseMdiChild::isEmptyValue(control);
}

void TFrmLakeMasterLakeEditForm::checkFieldExtra(int field)
{
    // A whole number (the volume, the altitudes) typed with a fraction is refused, not rounded.
    if (auto *n = qobject_cast<const TZtNumberEdit *>(fields()[std::size_t(field)].control))
        if (n->hasFraction())
            validator()->report(vlError, ZtLocalizeControl(QStringLiteral("Q15U")));
}

// The ratio is catchment area divided by lake area, times 100, rounded to one decimal. For
// example, 50 and 4 give 1250.0. It changes only while editing, and only when both values are
// above zero; otherwise the old ratio stays.
void TFrmLakeMasterLakeEditForm::updateRatio()
{
    if (RequestedMode != faNew && RequestedMode != faModify)
        return;
    const double ca = EdtCatchmentArea->value();
    const double la = EdtArea->value();
    if (ca > 0 && la > 0)
        EdtCALARatio->setValue(RoundDecimals(ca / la * 100, 1));
}

QString TFrmLakeMasterLakeEditForm::deleteQuestion()
{
    // Counts what would go with the lake. Each subquery has its own parameter, and all four are
    // bound to RecordId below. Photographs are counted through the lake's surveys.
    TZtQuery q(ZtMainDataModule()->ADOConnMain, QStringLiteral("QryDeleteCount"), this,
               QStringLiteral(
                   "SELECT (SELECT COUNT(*) FROM Document WHERE LakeID = :ALakeDocumentID) AS DocumentCnt, "
                   "(SELECT COUNT(*) FROM ShoreZone WHERE LakeID = :ALakeShoreID) AS ShoreCnt, "
                   "(SELECT COUNT(*) FROM Survey WHERE LakeID = :ALakeSurveyID) AS SurveyCnt, "
                   "(SELECT COUNT(*) FROM Photo WHERE SurveyID IN "
                   "(SELECT SurveyID FROM Survey WHERE LakeID = :ALakePhotoID)) AS PhotoCnt"));
    for (const char *p : {"ALakeDocumentID", "ALakeShoreID", "ALakeSurveyID", "ALakePhotoID"})
        q.setParam(QLatin1String(p), RecordId);
    ZtDataTable(dmOpen, dtLakeMaster, q, rmDialogRaise);
    const int docs = ZtFieldToInt(q.value(QStringLiteral("DocumentCnt")));
    const int shores = ZtFieldToInt(q.value(QStringLiteral("ShoreCnt")));
    const int surveys = ZtFieldToInt(q.value(QStringLiteral("SurveyCnt")));
    const int photos = ZtFieldToInt(q.value(QStringLiteral("PhotoCnt")));
    // The four counts are read before the query is closed.
    ZtDataClose(q);
    // With nothing attached, the question is the short one. Otherwise each count is listed on its
    // own line, such as documents 2, shore zones 0, surveys 1, photos 3, before the closing
    // question.
    if (docs + shores + surveys + photos == 0)
        return ZtLocalizeControl(QStringLiteral("030B")) + QStringLiteral("\n\n") +
               ZtLocalizeControl(QStringLiteral("0011"));
    return ZtLocalizeControl(QStringLiteral("030C")) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("030D")) + QString::number(docs) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("030E")) + QString::number(shores) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("030F")) + QString::number(surveys) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("030G")) + QString::number(photos) + QStringLiteral("\n\n") +
           ZtLocalizeControl(QStringLiteral("0012"));
}

// Works only when deleting. Photographs come first because they are found through the lake's
// surveys; once the surveys are gone, that subquery would match nothing and the photographs would
// stay.
void TFrmLakeMasterLakeEditForm::beforeWrite(TZtConnection &connection)
{
    if (RequestedMode != faDelete)
        return;
    // Everything of the lake goes with it, its documents too, in the delete's transaction.
    const std::pair<const char *, int> statements[] = {
        {"DELETE FROM Photo WHERE SurveyID IN (SELECT SurveyID FROM Survey WHERE LakeID = :ALakeID)",
         dtSurveyPhotograph},
        {"DELETE FROM Survey WHERE LakeID = :ALakeID", dtSurveyMaster},
        {"DELETE FROM ShoreZone WHERE LakeID = :ALakeID", dtShorezoneMaster},
        {"DELETE FROM Document WHERE LakeID = :ALakeID", dtLakeDocument}};
    for (const auto &[sql, table] : statements) {
        // Each statement runs on the connection passed in, with the lake key as its only
        // parameter.
        TZtQuery q(&connection, QStringLiteral("QryDelete"), this, QLatin1String(sql));
        q.setParam(QStringLiteral("ALakeID"), RecordId);
        ZtDataQuery(dmExecSql, ZtLocalizeControl(QStringLiteral("001D"), ZtDataTableName(table)), q,
                    rmDialogRaise);
    }
}

void TFrmLakeMasterLakeEditForm::afterWrite(TZtConnection &connection)
{
    // The documents in the lake's own transaction: a failure leaves neither the lake nor them.
    if (m_docs->hasChanges())
        m_docs->applyUpdates(connection, ZtFieldToInt(TblEditMain->value(QStringLiteral("LakeID"))),
                             QStringLiteral("Unable to Apply All Lake Document Updates!"));
}

// After a delete the cache is left as it is. Otherwise the applied document changes become the new
// baseline, and later documents attach to the saved lake key.
void TFrmLakeMasterLakeEditForm::afterCommit()
{
    if (RequestedMode == faDelete)
        return;
    m_docs->acceptUpdates();
    m_ownerId = RecordId;
}

// Drops every document change made since the last commit, along with the lake's own changes.
void TFrmLakeMasterLakeEditForm::afterDiscarded()
{
    m_docs->cancelChanges();
}

// Opens the document editor on the cached row of key, using its description and the trimmed lake
// name for the caption. The guarded pointer lets the report be dropped if this window has closed
// before the document window reports.
void TFrmLakeMasterLakeEditForm::openDocument(int accessMode, int key)
{
    const int row = m_docs->rowOfKey(key);
    const QString description = ZtFieldToStr(m_docs->value(row, QStringLiteral("FileDescription")));
    QPointer<TFrmLakeMasterLakeEditForm> self(this);
    TFrmLakeMasterLakeDocsEditForm::Launch(
        accessMode, m_docs, description, m_ownerId, key, EdtLakeName->text().trimmed(),
        [self](TFormUnit, int mode, int id, int) {
            if (self)
                self->documentReported(mode, id);
        },
        this);
}

// Only new, modify and delete reports move the selection. After a delete no row is chosen (key 0);
// otherwise the reported document is chosen.
void TFrmLakeMasterLakeEditForm::documentReported(int accessMode, int key)
{
    if (accessMode != faNew && accessMode != faModify && accessMode != faDelete)
        return;
    PnlDocs->selectKey(accessMode == faDelete ? 0 : key);
    PnlDocs->updateCommands();
}

void TFrmLakeMasterLakeEditForm::sourceSaved(int position)
{
    // Every selector lists the new source; each keeps its value, the one whose button was pressed
    // has chosen the saved row already.
    const QVariant saved = Sources[std::size_t(position)]->key();
    m_dm->OpenSources({Sources.begin(), Sources.end()});
    Sources[std::size_t(position)]->setKey(saved);
}
