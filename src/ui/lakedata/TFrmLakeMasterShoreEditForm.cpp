/*
 * Builds the shore zone window: a lake selector above a scroll area holding three header-topped
 * grids (identification, the four corner coordinates with their source, notes). Each editor is
 * registered with the base form's field list in the order it is checked, and a query keeps the
 * shore name unique within the lake. readFields and writeFields tie the record to the lake key
 * ParentKey, and the shore's own key is RecordId. beforeWrite runs on the saving connection: a
 * delete first removes the shore's surveys and photographs, and any other save first checks that
 * the lake still exists. FormLocalizeControls fills the texts later, from six-digit codes, some of
 * them derived from each corner's label code.
 */
#include "ui/lakedata/TFrmLakeMasterShoreEditForm.h"

#include "core/app/ZtConvert.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TZtCoordinateGroup.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/forms/TZtLookupBox.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/refdata/ZtLookupBoxes.h"
#include "ui/refdata/ZtLookupMembers.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// One corner of the shore zone. labelCode localizes its row label, prefix builds both the object
// names and the column names, decimal is handed to the coordinate group as its decimal editor's
// name, and latitude picks caLatitude or caLongitude.
struct TZtShoreCoordinate
{
    const char *labelCode;
    const char *prefix;
    const char *decimal;
    bool latitude;
};
// Kept in the order of the Coordinates array. The label codes are five apart, so partCode can
// derive four part codes per corner without reaching the next corner: 020201 gives 020202 to
// 020205, and the next corner starts at 020206.
const TZtShoreCoordinate kCoordinates[] = {{"020201", "LatitudeSouth", "edtLatSouth", true},
                                           {"020206", "LongitudeWest", "edtLonWest", false},
                                           {"020211", "LatitudeNorth", "edtLatNorth", true},
                                           {"020216", "LongitudeEast", "edtLonEast", false}};
// One header and one grid per code; FormLocalizeControls finds each header again through the code
// stored in its GroupCode property.
const char *const kGroups[] = {"020100", "020200", "020300"};

// Adds part to the code read as a number and pads the result back to six digits, restoring the
// leading zero: "020211" with part 3 gives 20214, then "020214".
QString partCode(const char *labelCode, int part)
{
    return QStringLiteral("%1").arg(QString::fromLatin1(labelCode).toInt() + part, 6, 10, QLatin1Char('0'));
}

// Returns the same pointer it was given, so creating, naming and storing a widget fit in one
// expression.
template <class T> T *named(T *w, const QString &name)
{
    w->setObjectName(name);
    return w;
}
} // namespace

// shoreId becomes RecordId and lakeId becomes ParentKey, the two keys that readFields, writeFields
// and beforeWrite rely on.
TFrmLakeMasterShoreEditForm::TFrmLakeMasterShoreEditForm(QWidget *owner, int accessMode,
                                                         TZtOpenerCallback callback, int lakeId, int shoreId)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), shoreId, lakeId, 0)
{
    FormUnit = fuLakeMasterShoreEditForm;
    setEditTable(QStringLiteral("ShoreZone"), dtShorezoneMaster);
    setEntityTitle(QStringLiteral("0500"));

    auto *outer = new QVBoxLayout(fieldsPanel());
    outer->setContentsMargins(4, 4, 4, 4);
    auto *top = new QHBoxLayout;
    LblLake = named(new QLabel(fieldsPanel()), QStringLiteral("LblLake"));
    CbxLake = named(new TZtLookupBox(fieldsPanel()), QStringLiteral("CbxLake"));
    // Lists the Lake table by LakeID and shows LakeName; 0 is set as the box's empty key.
    CbxLake->setSource({QStringLiteral("Lake"), QStringLiteral("LakeID"), QStringLiteral("LakeID"),
                        QStringLiteral("LakeName"), QString(), dtLakeMaster});
    CbxLake->setEmptyKey(0);
    LblLake->setBuddy(CbxLake);
    top->addWidget(LblLake);
    top->addWidget(CbxLake, 1);
    outer->addLayout(top);

    // widgetResizable lets the body follow the scroll area's width, so grid column 1 can stretch.
    auto *scroll = named(new QScrollArea(fieldsPanel()), QStringLiteral("ScbMain"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = named(new QWidget(scroll), QStringLiteral("PnlScroll"));
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    auto *column = new QVBoxLayout(body);
    std::array<QGridLayout *, 3> grids{};
    // Column 0 of each grid is at least 170 pixels wide, which lines up the labels across groups.
    // Only the last grid, the notes, gets vertical stretch, so the memo takes the remaining
    // height.
    for (int g = 0; g < 3; ++g) {
        auto *header =
            named(new TSSHeaderLabel(body), QStringLiteral("HdrGroup") + QLatin1String(kGroups[g]));
        header->setProperty("GroupCode", QLatin1String(kGroups[g]));
        column->addWidget(header);
        grids[std::size_t(g)] = new QGridLayout;
        grids[std::size_t(g)]->setColumnMinimumWidth(0, 170);
        grids[std::size_t(g)]->setColumnStretch(1, 1);
        column->addLayout(grids[std::size_t(g)], g == 2 ? 1 : 0);
    }

    QGridLayout *grid = grids[0];
    EdtShoreName = named(new QLineEdit(body), QStringLiteral("EdtShoreName"));
    EdtDescription = named(new QLineEdit(body), QStringLiteral("EdtDescription"));
    EdtIdentificationDate = named(new TZtDateEdit(body), QStringLiteral("EdtIdentificationDate"));
    EdtIdentificationDate->setMaximumWidth(150);
    const std::pair<QWidget *, const char *> identification[] = {
        {EdtShoreName, "LblShoreName"},
        {EdtDescription, "LblDescription"},
        {EdtIdentificationDate, "LblIdentificationDate"}};
    // Each identification row's label takes its object name from the second member of the pair.
    for (int r = 0; r < 3; ++r) {
        m_labels[std::size_t(r)] = named(new QLabel(body), QLatin1String(identification[r].second));
        grid->addWidget(m_labels[std::size_t(r)], r, 0);
        grid->addWidget(identification[r].first, r, 1);
    }

    grid = grids[1];
    // Builds the part names from the prefix: LatitudeSouth gives EdtLatitudeSouthDeg,
    // EdtLatitudeSouthMin, EdtLatitudeSouthSec and CbxLatitudeSouthSuf, with edtLatSouth as the
    // decimal editor.
    for (int c = 0; c < 4; ++c) {
        const TZtShoreCoordinate &k = kCoordinates[c];
        const QByteArray p(k.prefix);
        const QByteArray deg = "Edt" + p + "Deg", min = "Edt" + p + "Min", sec = "Edt" + p + "Sec",
                         suf = "Cbx" + p + "Suf";
        Coordinates[std::size_t(c)] = new TZtCoordinateGroup(
            k.latitude ? caLatitude : caLongitude,
            {deg.constData(), min.constData(), sec.constData(), suf.constData(), k.decimal}, body);
        Coordinates[std::size_t(c)]->setObjectName(QStringLiteral("Pnl") + QLatin1String(k.prefix));
        m_coordinateLabels[std::size_t(c)] =
            named(new QLabel(body), QStringLiteral("Lbl") + QLatin1String(k.prefix));
        grid->addWidget(m_coordinateLabels[std::size_t(c)], c, 0);
        grid->addWidget(Coordinates[std::size_t(c)], c, 1);
    }
    // The source row sits at grid row 4, below the four corners.
    LblLatLonSource = named(new QLabel(body), QStringLiteral("LblLatLonSource"));
    CbxLatLonSource = named(new TZtLookupBox(body), QStringLiteral("CbxLatLonSource"));
    ZtBindLookupBox(CbxLatLonSource, ZtLookupDataSource);
    CbxLatLonSource->setEmptyKey(0);
    grid->addWidget(LblLatLonSource, 4, 0);
    grid->addWidget(CbxLatLonSource, 4, 1);

    // The memo has no label cell; it spans both columns.
    MmoComments = named(new QPlainTextEdit(body), QStringLiteral("MmoComments"));
    grids[2]->addWidget(MmoComments, 0, 0, 1, 2);

    // Checked in this order: the name, then degrees, minutes and seconds of each corner.
    addField(m_labels[0], EdtShoreName, QStringLiteral("ShoreName"), true);
    // Each part is registered under the column named by prefix plus part, for example
    // LatitudeSouthDeg. The label is null because the row label belongs to the whole group.
    for (int c = 0; c < 4; ++c) {
        const QString f = QLatin1String(kCoordinates[c].prefix);
        TZtCoordinateGroup *g = Coordinates[std::size_t(c)];
        addField(nullptr, g->EdtDeg, f + QStringLiteral("Deg"));
        addField(nullptr, g->EdtMin, f + QStringLiteral("Min"));
        addField(nullptr, g->EdtSec, f + QStringLiteral("Sec"));
    }
    // Description and date come after the coordinate numbers in the checking order, even though
    // they are shown above them.
    addField(m_labels[1], EdtDescription, QStringLiteral("Description"));
    addField(m_labels[2], EdtIdentificationDate, QStringLiteral("IdentificationDate"));
    // The hemisphere suffixes are checked after all the numeric parts of every corner.
    for (int c = 0; c < 4; ++c)
        addField(nullptr, Coordinates[std::size_t(c)]->CbxSuf,
                 QLatin1String(kCoordinates[c].prefix) + QStringLiteral("Suf"));
    addField(LblLatLonSource, CbxLatLonSource, QStringLiteral("LatLon_SourceID"));
    addField(nullptr, MmoComments, QStringLiteral("Notes"));
    // Field 0 is the first one registered, the shore name. The query counts other shores of the
    // same lake whose uppercased name equals the parameter; ShoreID <> :APk keeps the record from
    // matching itself. The lake id is bound once, here.
    setUnique(0,
              QStringLiteral(
                  "SELECT COUNT(*) AS DupeCount FROM ShoreZone WHERE ( UCase( ShoreName ) = :AShoreName ) "
                  "AND ( LakeID = :ALakeID ) AND ( ShoreID <> :APk )"),
              QStringLiteral("AShoreName"), {{QStringLiteral("ALakeID"), lakeId}});
}

// Runs the base localization first, then only those header labels that carry a GroupCode property.
void TFrmLakeMasterShoreEditForm::FormLocalizeControls()
{
    TFrmAEditBaseMdiChild::FormLocalizeControls();
    for (auto *header : findChildren<TSSHeaderLabel *>())
        if (header->property("GroupCode").isValid())
            ZtLocalizeLoadGroupControls(header->property("GroupCode").toString(), header);
    ZtLocalizeLoadFieldControls(QStringLiteral("010101"), LblLake, CbxLake, nullptr, nullptr);
    ZtLocalizeLoadFieldControls(QStringLiteral("020101"), m_labels[0], EdtShoreName, nullptr, nullptr);
    ZtLocalizeLoadFieldControls(QStringLiteral("020102"), m_labels[1], EdtDescription, nullptr, nullptr);
    ZtLocalizeLoadFieldControls(QStringLiteral("020103"), m_labels[2], EdtIdentificationDate, nullptr,
                                nullptr);
    // For each corner, the row label takes the corner's own code and the degree, minute, second
    // and suffix editors take codes 1 to 4 above it. The group's localize receives the label text,
    // so the label must be localized first.
    for (int c = 0; c < 4; ++c) {
        const char *code = kCoordinates[c].labelCode;
        TZtCoordinateGroup *g = Coordinates[std::size_t(c)];
        ZtLocalizeLoadFieldControls(QLatin1String(code), m_coordinateLabels[std::size_t(c)], nullptr, nullptr,
                                    nullptr);
        ZtLocalizeLoadFieldControls(partCode(code, 1), nullptr, g->EdtDeg, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(partCode(code, 2), nullptr, g->EdtMin, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(partCode(code, 3), nullptr, g->EdtSec, nullptr, nullptr);
        ZtLocalizeLoadFieldControls(partCode(code, 4), nullptr, g->CbxSuf, nullptr, nullptr);
        ZtSetHint(g->EdtDecimal, ZtLocalizeControl(QStringLiteral("Q15J")));
        g->localize(m_coordinateLabels[std::size_t(c)]->text());
    }
    // The source row has no field code and takes plain control texts.
    LblLatLonSource->setText(ZtLocalizeControl(QStringLiteral("Q15Q")));
    ZtSetHint(CbxLatLonSource, ZtLocalizeControl(QStringLiteral("Q15R")));
    // The memo has no visible label; field 020301 gives both its hint and its accessible name.
    ZtSetHint(MmoComments, ZtLocalizeFieldTexts(QStringLiteral("020301")).Hint);
    MmoComments->setAccessibleName(ZtLocalizeFieldTexts(QStringLiteral("020301")).Label);
}

// A new shore's caption names only the lake; any other mode names the shore and the lake.
QString TFrmLakeMasterShoreEditForm::Caption(int accessMode, const QString &shoreName,
                                             const QString &lakeName)
{
    if (accessMode == faNew)
        return ZtLocalizeControl(QStringLiteral("0502"), lakeName);
    return ZtLocalizeControl(QStringLiteral("0503"), QVariantList{shoreName, lakeName});
}

// The window is keyed by its unit, the lake id and the shore id. The factory lambda creates the
// form with the active MDI child as owner and moves the callback into it; the second lambda loads
// the record under the caption.
QPointer<TFrmAABase> TFrmLakeMasterShoreEditForm::Launch(int accessMode, const QString &shoreName,
                                                         const QString &lakeName, int lakeId, int shoreId,
                                                         TZtOpenerCallback callback)
{
    return ZtLaunchRecordWindow(
        fuLakeMasterShoreEditForm, lakeId, shoreId, accessMode, Caption(accessMode, shoreName, lakeName),
        [&]() -> TFrmAABase * {
            return new TFrmLakeMasterShoreEditForm(ZtActiveMdiChild(), accessMode, std::move(callback),
                                                   lakeId, shoreId);
        },
        [](TFrmAABase *w, const QString &caption) { static_cast<TFrmAEditBase *>(w)->LoadRecord(caption); });
}

// Both lookups are reloaded before the base reads the fields, so stored keys find their items. The
// lake box is set from ParentKey because LakeID is not a registered field. A new shore starts with
// zeroed coordinates and no suffix.
void TFrmLakeMasterShoreEditForm::readFields()
{
    CbxLake->reload();
    CbxLatLonSource->reload();
    TFrmAEditBaseMdiChild::readFields();
    CbxLake->setKey(ParentKey);
    if (RequestedMode == faNew)
        for (TZtCoordinateGroup *g : Coordinates)
            g->setValues(0, 0, 0, QString());
}

// LakeID is written only for a new shore; an existing shore keeps its lake.
void TFrmLakeMasterShoreEditForm::writeFields()
{
    TFrmAEditBaseMdiChild::writeFields();
    if (RequestedMode == faNew)
        TblEditMain->setValue(QStringLiteral("LakeID"), ParentKey);
}

// View and delete modes leave the box's enabled state as it is.
void TFrmLakeMasterShoreEditForm::afterLoad()
{
    // The lake is chosen by the caller; here it only shows which one.
    if (RequestedMode == faNew || RequestedMode == faModify)
        CbxLake->setEnabled(false);
}

void TFrmLakeMasterShoreEditForm::beforeWrite(TZtConnection &connection)
{
    // Photographs go first: they are found through their Survey rows, and deleting the surveys
    // first would leave the subquery nothing to match. The delete then returns without the lake
    // check.
    if (RequestedMode == faDelete) {
        const std::pair<const char *, int> statements[] = {
            {"DELETE FROM Photo WHERE SurveyID IN (SELECT SurveyID FROM Survey WHERE ShoreID = :AShoreID)",
             dtSurveyPhotograph},
            {"DELETE FROM Survey WHERE ShoreID = :AShoreID", dtSurveyMaster}};
        for (const auto &[sql, table] : statements) {
            TZtQuery q(&connection, QStringLiteral("QryDelete"), this, QLatin1String(sql));
            q.setParam(QStringLiteral("AShoreID"), RecordId);
            ZtDataQuery(dmExecSql, ZtLocalizeControl(QStringLiteral("001D"), ZtDataTableName(table)), q,
                        rmDialogRaise);
        }
        return;
    }
    // The lake may have been deleted since the window opened: no shore zone without its lake.
    TZtQuery q(&connection, QStringLiteral("QryLakeExists"), this,
               QStringLiteral("SELECT COUNT(*) AS LakeCnt FROM Lake WHERE LakeID = :ALakeID"));
    q.setParam(QStringLiteral("ALakeID"), ParentKey);
    ZtDataTable(dmOpen, dtLakeMaster, q, rmDialogRaise);
    const int lakes = ZtFieldToInt(q.value(QStringLiteral("LakeCnt")));
    ZtDataClose(q);
    if (lakes == 0)
        throw EZtError(ZtLocalizeControl(QStringLiteral("Q15M")));
}

// Counts the dependents that a delete would remove, on the main connection. The same shore id is
// bound under two names, one for each place it appears in the query.
QString TFrmLakeMasterShoreEditForm::deleteQuestion()
{
    TZtQuery q(
        ZtMainDataModule()->ADOConnMain, QStringLiteral("QryDeleteCount"), this,
        QStringLiteral("SELECT (SELECT COUNT(*) FROM Survey WHERE ShoreID = :ASurveyShoreID) AS SurveyCnt, "
                       "(SELECT COUNT(*) FROM Photo WHERE SurveyID IN (SELECT SurveyID FROM Survey "
                       "WHERE ShoreID = :ASurveyPhotoShoreID)) AS PhotoCnt"));
    q.setParam(QStringLiteral("ASurveyShoreID"), RecordId);
    q.setParam(QStringLiteral("ASurveyPhotoShoreID"), RecordId);
    ZtDataTable(dmOpen, dtShorezoneMaster, q, rmDialogRaise);
    const int surveys = ZtFieldToInt(q.value(QStringLiteral("SurveyCnt")));
    const int photos = ZtFieldToInt(q.value(QStringLiteral("PhotoCnt")));
    ZtDataClose(q);
    // With no surveys and no photographs, the plain question is shown; otherwise both counts are
    // listed before the final question.
    if (surveys + photos == 0)
        return ZtLocalizeControl(QStringLiteral("0504")) + QStringLiteral("\n\n") +
               ZtLocalizeControl(QStringLiteral("0011"));
    return ZtLocalizeControl(QStringLiteral("0505")) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("0506")) + QString::number(surveys) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("0507")) + QString::number(photos) + QStringLiteral("\n\n") +
           ZtLocalizeControl(QStringLiteral("0012"));
}
