/*
 * Builds a scroll area of fixed-position rows from the kPanels table and fills it from the data
 * module. The constructor walks each panel definition and creates a frame with a group header. For
 * each row it adds a label, a value edit, a unit edit and an optional source edit, records them in
 * m_rows and tags each with its column number 1 to 4. localize() and showLake() later walk m_rows
 * in that same order, and localize() pairs GroupHeaders with kPanels by index, so both lists must
 * stay in table order. On each resize, applyColumnLayout() moves the tagged controls as the column
 * layout's width rule dictates.
 */
#include "ui/browser/TZtLakeDataPanels.h"

#include "core/app/ZtConvert.h"
#include "core/browser/TFrmLakeMasterBrowserDataModule.h"
#include "core/browser/ZtBrowserFormat.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Row pitch: each row's controls are 21 pixels high, so 3 pixels separate consecutive rows.
constexpr int kRowHeight = 24;
// Height of the column heading and group header labels; a panel's rows start just below its group
// header, at this height plus 4.
constexpr int kHeaderHeight = 24;

// How a value is written: decimals at most, thousands separators; -1 for text.
struct Format
{
    int decimals;
    bool thousands;
};

// One indicator row: the indicator code used for localization, the data module field shown as the
// value, the field holding its source, whether a unit edit is shown, and how the value is
// formatted.
struct RowDef
{
    const char *indicator;
    const char *value;
    const char *source; // null: no source edit
    bool unit;
    Format format;
};

constexpr Format kText{-1, false};
constexpr Format kFloat4{4, true}; // ###,###.####

// One frame: its object name, its header label's name, the group code that localize() loads the
// header text from, and its rows in display order.
struct PanelDef
{
    const char *name;
    const char *header;
    const char *group;
    std::initializer_list<RowDef> rows;
};

// The table drives construction, localization and formatting, so a row added here gets its
// widgets, its localized texts and its format with no other change. Example: topography has five
// rows, so its frame is 28 + 5 × 24 + 4 = 152 pixels high.
const PanelDef kPanels[] = {
    {"PnlGenTopo",
     "LblGenTopoHdr",
     "010200",
     {{"010201", "LKUPOrigin", "LkUpOriginSource", false, kText},
      {"010202", "LKUPTipology", "LkUpTipologySource", false, kText},
      {"010203", "LKUPLocation", "LkUpLocationSource", false, kText},
      {"010224", "Altitude", "LkUpAltitudeSource", true, {0, true}},
      {"010225", "CatchmentAltitude", "LkUpCatchmentAltitudeSource", true, kFloat4}}},
    {"PnlGenMorf",
     "LblGenMorfHdr",
     "010300",
     {{"010301", "CatchmentArea", "LkUpCatchmentAreaSource", true, kFloat4},
      {"010302", "BanksSlope", "LkUpBanksSlopeSource", true, kFloat4},
      {"010303", "ShorelineLength", "LkUpShorelineLengthSource", true, kFloat4},
      {"010304", "Area", "LkUpAreaSource", true, {0, true}},
      {"010305", "Volume", "LkUpVolumeSource", true, {0, false}},
      {"010306", "DepthMax", "LkUpDepthMaxSource", true, kFloat4},
      {"010307", "DepthAvg", "LkUpDepthAvgSource", true, kFloat4},
      {"010308", "RetentionTime", "LkUpRetentionTimeSource", true, kFloat4},
      {"010309", "Discharge", "LkUpDischargeSource", true, kText},
      {"010310", "CALARatio", nullptr, true, kFloat4},
      {"010311", "VariationLevel", "LkUpVariationLevelSource", true, kText}}},
    {"PnlGenClim",
     "LblGenClimHdr",
     "010400",
     {{"010401", "RainFall", "LkUpRainfallSource", true, {1, true}},
      {"010402", "TempMaxJan", "LkUpTempMaxSource", true, {1, false}},
      {"010403", "TempMaxJul", nullptr, true, {1, false}},
      {"010404", "LKUPGeoSubstrate", "LkUpSubstrateSource", false, kText}}},
    {"PnlGenDive",
     "LblGenDiveHdr",
     "010500",
     {{"010501", "LKUPTermedCirc", "LkUpTermedCirculationSource", false, kText},
      {"010502", "Transparency", "LkUpTransparencySource", true, {1, false}},
      {"010503", "LKUPTrophicClass", "LkUpTrophicClassSource", false, kText}}},
};

// Linear search over every row of every panel. The first row whose value field matches wins, and a
// field not in the table is shown as text. Example: "Altitude" gives zero decimals with
// separators, "Volume" zero decimals without.
Format formatOf(const QString &field)
{
    for (const PanelDef &p : kPanels)
        for (const RowDef &r : p.rows)
            if (field == QLatin1String(r.value))
                return r.format;
    return kText;
}

// Stores the column tag as a dynamic property, which taggedControls() reads later, and sets the
// initial left and width of that column; the caller supplies top and height.
void place(QWidget *w, int tag, int top, int height)
{
    w->setProperty("tag", tag);
    const TZtColumnLayout::Column c = TZtColumnLayout::initial(tag);
    w->setGeometry(c.Left, top, c.Width, height);
}

// Every edit in the grid is read-only: the panel only displays values.
QLineEdit *readOnlyEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    return e;
}

} // namespace

// The host keeps the layout's minimum width, so a narrower viewport scrolls horizontally instead
// of squeezing the fixed-position columns.
TZtLakeDataPanels::TZtLakeDataPanels(QWidget *parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("PnlRight"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *host = new QWidget(this);
    host->setObjectName(QStringLiteral("PnlRightClient"));
    host->setMinimumWidth(TZtColumnLayout::MinimumWidth);
    auto *stack = new QVBoxLayout(host);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(4);

    // The column heading frame joins m_panels, so its four tagged labels move with the columns
    // just like the rows below them.
    PnlGenHeader = new QFrame(host);
    PnlGenHeader->setObjectName(QStringLiteral("PnlGenHeader"));
    PnlGenHeader->setFixedHeight(kHeaderHeight + 4);
    m_panels << PnlGenHeader;
    auto header = [this](const char *name, int tag) {
        auto *l = new TSSHeaderLabel(PnlGenHeader);
        l->setObjectName(QLatin1String(name));
        place(l, tag, 2, kHeaderHeight);
        return l;
    };
    LblHdrParameter = header("LblHdrParameter", 1);
    LblHdrValue = header("LblHdrValue", 2);
    LblHdrUnit = header("LblHdrUnit", 3);
    LblHdrSrc = header("LblHdrSrc", 4);
    stack->addWidget(PnlGenHeader);

    for (const PanelDef &p : kPanels) {
        QFrame *panel = addPanel(host, QLatin1String(p.name), QLatin1String(p.header));
        // Rows begin under the panel's own group header, which sits at y 2 and is kHeaderHeight
        // high.
        int top = kHeaderHeight + 4;
        for (const RowDef &r : p.rows) {
            Row row;
            row.indicator = QLatin1String(r.indicator);
            row.valueField = QLatin1String(r.value);
            // An empty sourceField marks a row without a source; showLake() tests the source edit
            // pointer instead of this field.
            row.sourceField = r.source ? QLatin1String(r.source) : QString();
            row.hasUnit = r.unit;
            row.label = new QLabel(panel);
            row.label->setObjectName(QStringLiteral("Lbl") + row.valueField);
            place(row.label, 1, top, 21);
            row.value = readOnlyEdit(panel, QStringLiteral("Edt") + row.valueField);
            place(row.value, 2, top, 21);
            // The label's mnemonic moves focus to the value edit.
            row.label->setBuddy(row.value);
            row.unit = readOnlyEdit(panel, QStringLiteral("EdtUnit") + row.valueField);
            place(row.unit, 3, top, 21);
            // Tab skips the unit edit.
            row.unit->setFocusPolicy(Qt::NoFocus);
            // Rows without a source field keep a null source edit, which showLake() uses to skip
            // them.
            row.source = nullptr;
            if (r.source) {
                row.source = readOnlyEdit(panel, QStringLiteral("EdtSrc") + row.valueField);
                place(row.source, 4, top, 21);
            }
            // For rows without a unit the unit edit is still created and tagged, only hidden, so
            // taggedControls() still moves it.
            if (!r.unit)
                row.unit->hide();
            m_rows << row;
            top += kRowHeight;
        }
        // The frame's height fits its rows plus a 4-pixel margin; the vertical layout stacks the
        // frames at these fixed heights, and the final stretch takes any space left.
        panel->setFixedHeight(top + 4);
        stack->addWidget(panel);
    }
    stack->addStretch(1);
    setWidget(host);
}

// The group header spans the minimum width and carries no tag, so applyColumnLayout() widens it
// separately. GroupHeaders and m_panels grow in the order the panels are added.
QFrame *TZtLakeDataPanels::addPanel(QWidget *host, const QString &name, const QString &headerName)
{
    auto *panel = new QFrame(host);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    auto *hdr = new TSSHeaderLabel(panel);
    hdr->setObjectName(headerName);
    hdr->setGeometry(2, 2, TZtColumnLayout::MinimumWidth - 4, kHeaderHeight);
    GroupHeaders << hdr;
    m_panels << panel;
    return panel;
}

// Texts come from localization keys: the four column headings first, then each group header by its
// panel's group code, then each row by its indicator code. The unit edit is passed only for rows
// that show a unit.
void TZtLakeDataPanels::localize()
{
    LblHdrParameter->setText(ZtLocalizeControl(QStringLiteral("0916")));
    LblHdrValue->setText(ZtLocalizeControl(QStringLiteral("0917")));
    LblHdrUnit->setText(ZtLocalizeControl(QStringLiteral("0918")));
    LblHdrSrc->setText(ZtLocalizeControl(QStringLiteral("0919")));
    int i = 0;
    for (const PanelDef &p : kPanels)
        ZtLocalizeLoadGroupControls(QLatin1String(p.group), GroupHeaders[i++]);
    for (const Row &r : std::as_const(m_rows))
        ZtLocalizeLoadFieldControls(r.indicator, r.label, r.value, nullptr, r.hasUnit ? r.unit : nullptr);
}

// Each row reads its value field from the data module and formats it according to the table;
// sources are always plain text. Moving the cursor to 0 shows the start of any text longer than
// the edit.
void TZtLakeDataPanels::showLake(const TFrmLakeMasterBrowserDataModule &dm)
{
    for (const Row &r : std::as_const(m_rows)) {
        const QVariant v = dm.lakeValue(r.valueField);
        const Format f = formatOf(r.valueField);
        r.value->setText(f.decimals < 0 ? ZtFieldToStr(v) : ZtFormatNumber(v, f.decimals, f.thousands));
        r.value->setCursorPosition(0);
        if (r.source) {
            r.source->setText(ZtFieldToStr(dm.lakeValue(r.sourceField)));
            r.source->setCursorPosition(0);
        }
    }
}

// Only direct children of each frame count, and a control without a tag reads as 0, so the group
// headers are left out.
QList<QWidget *> TZtLakeDataPanels::taggedControls() const
{
    QList<QWidget *> controls;
    for (QFrame *panel : m_panels)
        for (QWidget *w : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (w->property("tag").toInt() > 0)
                controls << w;
    return controls;
}

// TZtColumnLayout::resize decides from the new width whether anything changes, and nothing moves
// when it reports no change. A reset returns each control to its column's initial left and width.
// Otherwise each control shifts right by Steps times its column's Shift and widens by Steps,
// keeping its top and height.
void TZtLakeDataPanels::applyColumnLayout()
{
    const TZtColumnLayout::Change change = m_layout.resize(width());
    if (!change.any())
        return;
    for (QWidget *w : taggedControls()) {
        const int tag = w->property("tag").toInt();
        const TZtColumnLayout::Column c = TZtColumnLayout::initial(tag);
        if (change.Reset)
            w->setGeometry(c.Left, w->y(), c.Width, w->height());
        else
            w->setGeometry(w->x() + change.Steps * c.Shift, w->y(), w->width() + change.Steps, w->height());
    }
    // The group headers span the four columns.
    const int span = m_layout.currentWidth() - 4;
    for (QLabel *h : std::as_const(GroupHeaders))
        h->setFixedWidth(span);
}

// The base class resizes the viewport first, so width() is current when the columns are
// recomputed.
void TZtLakeDataPanels::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    applyColumnLayout();
}
