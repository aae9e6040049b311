/*
 * Builds the survey window from the survey field table: one header-topped grid per group of fields
 * and one row per field (label, editor, unit, help), followed by the SFI class row, the notes and
 * the photograph panel. The photographs are kept in a TZtCachedRows under the survey's key (a
 * temporary key while the survey is new) and edited in their own windows. afterWrite writes them
 * on the survey's connection under the real key; they are accepted after commit or cancelled on
 * discard. writeFields recomputes the SFI class with TIFPTree from nine spin values, and the
 * calculate buttons open or reuse a result view that reports a class back. checkFieldExtra adds
 * range checks by rule, a vegetation sum check and a duplicate check on form number, day, lake and
 * shore.
 */
#include "ui/lakedata/TFrmLakeMasterSurveyEditForm.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/TZtCachedRows.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "core/sfi/TIFPTree.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/TValidator.h"
#include "ui/forms/TZtDateEdit.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/lakedata/TFrmLakeMasterSurveyPicsEditForm.h"
#include "ui/lakedata/TZtAttachmentPanel.h"
#include "ui/lakedata/TZtSurveySpin.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <array>
#include <tuple>

namespace {
// Survey labels are long: the dictionary window previews them at this width.
constexpr int kLabelWidth = 280;
// Pixels per scroll step, used both by the scroll bar and by the wheel handling in eventFilter.
constexpr int kScrollStep = 40;
// Width of every spin, date editor and unit box; the surveyor box spans two of these plus the grid
// spacing.
constexpr int kEditorWidth = 110;

// The vegetation group, whose fractions may not add up to more than 1.
const char *const kVegetation[] = {"Arbo", "Arbu", "Cann", "Erbe", "Nudo"};
// The tree's parameters in its order.
const char *const kTreeOrder[] = {"Artif", "Erbe",  "Inter", "Conca", "Cann",
                                  "Arbo",  "Strad", "Eterv", "Nigr"};

// Throws instead of returning null, so callers can use ADOConnMain directly.
TFrmMainDataModule &dataModule()
{
    TFrmMainDataModule *dm = ZtMainDataModule();
    if (!dm)
        throw EZtDataError(QStringLiteral("Unexpected Data Error"));
    return *dm;
}

// Joins the parts into an object name: name("Edt", "Arbo", "Unit") gives "EdtArboUnit".
QString name(const char *stem, const QString &column, const char *suffix = "")
{
    return QLatin1String(stem) + column + QLatin1String(suffix);
}
} // namespace

// The photograph cache reads table Photo, keyed by PhotoID and tied to the survey by SurveyID; the
// window owns it.
TFrmLakeMasterSurveyEditForm::TFrmLakeMasterSurveyEditForm(QWidget *owner, int accessMode,
                                                           TZtOpenerCallback callback, int surveyId)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), surveyId, 0, 0),
      m_photos(new TZtCachedRows(QStringLiteral("Photo"), QStringLiteral("PhotoID"),
                                 QStringLiteral("SurveyID"), dtSurveyPhotograph, this))
{
    setObjectName(QStringLiteral("FrmLakeMasterSurveyEditForm"));
    FormUnit = fuLakeMasterSurveyEditForm;
    setEntityTitle(QStringLiteral("0600"));
    setEditTable(QStringLiteral("Survey"), dtSurveyMaster);
    resize(980, 720);

    auto *fields = new QVBoxLayout(fieldsPanel());
    fields->setContentsMargins(4, 4, 4, 0);

    // The lake and shore zone above the scroll box: the survey cannot move to another one.
    auto *owners = new QGridLayout;
    LblLake = new QLabel(fieldsPanel());
    LblLake->setObjectName(QStringLiteral("LblLake"));
    CbxLake = new TZtComboBox(fieldsPanel());
    CbxLake->setObjectName(QStringLiteral("CbxLake"));
    LblShore = new QLabel(fieldsPanel());
    LblShore->setObjectName(QStringLiteral("LblShore"));
    CbxShore = new TZtComboBox(fieldsPanel());
    CbxShore->setObjectName(QStringLiteral("CbxShore"));
    LblLake->setBuddy(CbxLake);
    LblShore->setBuddy(CbxShore);
    owners->addWidget(LblLake, 0, 0);
    owners->addWidget(CbxLake, 0, 1);
    owners->addWidget(LblShore, 0, 2);
    owners->addWidget(CbxShore, 0, 3);
    owners->setColumnStretch(1, 1);
    owners->setColumnStretch(3, 1);
    fields->addLayout(owners);

    // The event filter on the viewport replaces the default wheel scrolling; see eventFilter.
    ScrlBoxMain = new QScrollArea(fieldsPanel());
    ScrlBoxMain->setObjectName(QStringLiteral("ScrlBoxMain"));
    ScrlBoxMain->setWidgetResizable(true);
    ScrlBoxMain->setFrameShape(QFrame::StyledPanel);
    // Every row is built into the body before the body is put into the scroll area.
    auto *scroll = new QWidget;
    scroll->setObjectName(QStringLiteral("PnlScroll"));
    buildRows(scroll);
    ScrlBoxMain->setWidget(scroll);
    ScrlBoxMain->verticalScrollBar()->setSingleStep(kScrollStep);
    ScrlBoxMain->viewport()->installEventFilter(this);
    fields->addWidget(ScrlBoxMain, 1);

    // BtnCalcSFI1 already exists here because buildRows created it, so both buttons can be
    // connected below.
    BtnCalcSFI2 = new QPushButton(PnlButtons);
    BtnCalcSFI2->setObjectName(QStringLiteral("BtnCalcSFI2"));
    // The button column is widened for the calculate button's caption.
    PnlButtons->setFixedWidth(108);
    BtnCalcSFI2->setGeometry(4, 80, 100, 27);
    connect(BtnCalcSFI1, &QPushButton::clicked, this, [this] { CalculateSFI(); });
    connect(BtnCalcSFI2, &QPushButton::clicked, this, [this] { CalculateSFI(); });
    // Calculating does not leave the field being edited.
    validator()->addPassThrough(BtnCalcSFI1);
    validator()->addPassThrough(BtnCalcSFI2);

    // Checked in the order of a save: form number, date, fractions, three-state, integers, Val.
    for (const TZtSurveyField &f : ZtSurveyCheckOrder())
        for (const Row &r : m_rows)
            if (QLatin1String(r.field->column) == QLatin1String(f.column))
                addField(r.label, r.editor, QLatin1String(f.column));
    // The surveyor is registered after the checked survey fields, and only if the field table
    // produced its row.
    for (const Row &r : m_rows)
        if (r.editor == EdtSurveyor)
            addField(r.label, EdtSurveyor, QStringLiteral("Surveyor"));
    // The class and the notes are registered last.
    addField(LblIFP, EdtIFP, QStringLiteral("IFP"));
    addField(LblNotes, MmoNotes, QStringLiteral("Notes"));

    // Photographs change in their own windows, in this window's cache: the survey is changed.
    connect(m_photos, &TZtCachedRows::rowsChanged, this, [this] { MarkChanged(); });
}

// Builds a frame holding a header and a grid, in that order. addRow and buildRows find the grid as
// layout item 1, so the header must stay item 0. The frame is appended to the parent's layout, so
// the parent needs a layout before this is called.
QWidget *TFrmLakeMasterSurveyEditForm::buildGroup(QWidget *parent, const QString &groupCode)
{
    auto *group = new QFrame(parent);
    group->setObjectName(QStringLiteral("PnlGroup") + groupCode);
    auto *box = new QVBoxLayout(group);
    box->setContentsMargins(0, 0, 0, 6);
    box->setSpacing(3);
    auto *header = new TSSHeaderLabel(group);
    header->setObjectName(QStringLiteral("LblGroup") + groupCode);
    box->addWidget(header);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(4, 0, 4, 0);
    grid->setHorizontalSpacing(6);
    grid->setColumnStretch(3, 1);
    // The same columns in every group, whether or not a group's fields have units.
    grid->setColumnMinimumWidth(0, kLabelWidth);
    grid->setColumnMinimumWidth(1, kEditorWidth);
    grid->setColumnMinimumWidth(2, kEditorWidth);
    box->addLayout(grid);
    parent->layout()->addWidget(group);
    return group;
}

// The field's rule chooses the editor: Date creates the survey date editor, None creates the
// surveyor line edit, and every other rule creates a spin that applies that rule, remembering the
// form number spin. The returned reference points into m_rows and stays valid because buildRows
// reserves the vector's size first.
TFrmLakeMasterSurveyEditForm::Row &TFrmLakeMasterSurveyEditForm::addRow(QWidget *group,
                                                                        const TZtSurveyField &field)
{
    auto *grid = static_cast<QGridLayout *>(group->layout()->itemAt(1)->layout());
    const QString column = QLatin1String(field.column);
    Row r;
    r.field = &field;
    r.label = new QLabel(group);
    r.label->setObjectName(name("Lbl", column));
    r.label->setFixedWidth(kLabelWidth);
    r.label->setWordWrap(true);
    if (field.rule == TZtSurveyRule::Date) {
        EdtSurveyDate = new TZtDateEdit(group);
        EdtSurveyDate->setDate(QDate::currentDate());
        EdtSurveyDate->setFixedWidth(kEditorWidth);
        r.editor = EdtSurveyDate;
    } else if (field.rule == TZtSurveyRule::None) {
        EdtSurveyor = new QLineEdit(group);
        r.editor = EdtSurveyor;
    } else {
        r.editor = new TZtSurveySpin(field.rule, group);
        r.editor->setFixedWidth(kEditorWidth);
        if (field.rule == TZtSurveyRule::FormNumber)
            EdtFormNumber = static_cast<TZtSurveySpin *>(r.editor);
    }
    r.editor->setObjectName(name("Edt", column));
    r.unit = new QLineEdit(group);
    r.unit->setObjectName(name("Edt", column, "Unit"));
    r.unit->setEnabled(false);
    r.unit->setFixedWidth(kEditorWidth);
    r.help = new QPlainTextEdit(group);
    r.help->setObjectName(name("Mmo", column, "Help"));
    r.help->setReadOnly(true);
    r.help->setFocusPolicy(Qt::NoFocus);
    r.help->setFixedHeight(62);
    // The new row goes below the rows already in the grid.
    const int row = grid->rowCount();
    grid->addWidget(r.label, row, 0, Qt::AlignTop);
    // The surveyor spans the editor and unit columns, and its unit box is hidden.
    if (r.editor == EdtSurveyor) {
        EdtSurveyor->setFixedWidth(2 * kEditorWidth + grid->horizontalSpacing());
        grid->addWidget(r.editor, row, 1, 1, 2, Qt::AlignTop);
        r.unit->hide();
    } else {
        grid->addWidget(r.editor, row, 1, Qt::AlignTop);
        grid->addWidget(r.unit, row, 2, Qt::AlignTop);
    }
    grid->addWidget(r.help, row, 3);
    r.label->setBuddy(r.editor);
    m_rows.push_back(r);
    return m_rows.back();
}

// A new group starts whenever a field's group code differs from the previous field's, so each
// group's fields must be adjacent in the table; a code that came back later would get a second
// frame.
void TFrmLakeMasterSurveyEditForm::buildRows(QWidget *scroll)
{
    auto *column = new QVBoxLayout(scroll);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(4);
    m_rows.reserve(ZtSurveyFields().size() + 2);
    QWidget *group = nullptr;
    QString groupCode;
    for (const TZtSurveyField &f : ZtSurveyFields()) {
        if (QLatin1String(f.group) != groupCode) {
            groupCode = QLatin1String(f.group);
            group = buildGroup(scroll, groupCode);
        }
        addRow(group, f);
    }

    // The SFI class: calculated, never typed; its button beside it, no help memo.
    group = buildGroup(scroll, QStringLiteral("070100"));
    auto *grid = static_cast<QGridLayout *>(group->layout()->itemAt(1)->layout());
    LblIFP = new QLabel(group);
    LblIFP->setObjectName(QStringLiteral("LblIFP"));
    LblIFP->setFixedWidth(kLabelWidth);
    // Disabled and without buttons: only writeFields and resultReported change its value.
    EdtIFP = new TZtSurveySpin(TZtSurveyRule::None, group);
    EdtIFP->setObjectName(QStringLiteral("EdtIFP"));
    EdtIFP->setFixedWidth(kEditorWidth);
    EdtIFP->setEnabled(false);
    EdtIFP->setButtonSymbols(QAbstractSpinBox::NoButtons);
    EdtIFPUnit = new QLineEdit(group);
    EdtIFPUnit->setObjectName(QStringLiteral("EdtIFPUnit"));
    EdtIFPUnit->setEnabled(false);
    EdtIFPUnit->setFixedWidth(kEditorWidth);
    BtnCalcSFI1 = new QPushButton(group);
    BtnCalcSFI1->setObjectName(QStringLiteral("BtnCalcSFI1"));
    LblIFP->setBuddy(EdtIFP);
    grid->addWidget(LblIFP, 0, 0);
    grid->addWidget(EdtIFP, 0, 1);
    grid->addWidget(EdtIFPUnit, 0, 2);
    grid->addWidget(BtnCalcSFI1, 0, 3, Qt::AlignLeft);

    group = buildGroup(scroll, QStringLiteral("080100"));
    grid = static_cast<QGridLayout *>(group->layout()->itemAt(1)->layout());
    LblNotes = new QLabel(group);
    LblNotes->setObjectName(QStringLiteral("LblNotes"));
    LblNotes->setFixedWidth(kLabelWidth);
    MmoNotes = new QPlainTextEdit(group);
    MmoNotes->setObjectName(QStringLiteral("MmoNotes"));
    MmoNotes->setFixedHeight(110);
    MmoNotes->setTabChangesFocus(true);
    LblNotes->setBuddy(MmoNotes);
    grid->addWidget(LblNotes, 0, 0, Qt::AlignTop);
    grid->addWidget(MmoNotes, 0, 1, 1, 3);

    // The panel shows the cache's FilePath column and opens each photograph through openPhoto.
    group = buildGroup(scroll, QStringLiteral("090100"));
    PnlPics = new TZtAttachmentPanel("GrdPics", {"0607", "0608", "000I"}, group);
    PnlPics->setMinimumHeight(220);
    PnlPics->setRows(m_photos, QStringLiteral("FilePath"));
    PnlPics->setOpener([this](int accessMode, int photoId) { openPhoto(accessMode, photoId); });
    group->layout()->addWidget(PnlPics);
    // The stretch keeps the groups at the top when they are shorter than the viewport.
    column->addStretch(1);
}

// Looks up the spin for a column, ignoring case, with IFP handled first. It returns null for an
// unknown column and for the date and surveyor editors; treeValues and checkFieldExtra use the
// result unchecked, so their names must map to spins.
TZtSurveySpin *TFrmLakeMasterSurveyEditForm::spin(const QString &column) const
{
    if (column.compare(QLatin1String("IFP"), Qt::CaseInsensitive) == 0)
        return EdtIFP;
    for (const Row &r : m_rows)
        if (column.compare(QLatin1String(r.field->column), Qt::CaseInsensitive) == 0)
            return qobject_cast<TZtSurveySpin *>(r.editor);
    return nullptr;
}

// Reads the editor created for the Date-rule field.
QDate TFrmLakeMasterSurveyEditForm::surveyDate() const
{
    return EdtSurveyDate->date();
}

void TFrmLakeMasterSurveyEditForm::setSurveyDate(const QDate &date)
{
    EdtSurveyDate->setDate(date);
}

// A new survey's caption names only the shore and the lake; any other mode names the survey too.
QString TFrmLakeMasterSurveyEditForm::Caption(int accessMode, const QString &surveyIdentifier,
                                              const QString &shoreName, const QString &lakeName)
{
    if (accessMode == faNew)
        return ZtLocalizeControl(QStringLiteral("0602"), QVariantList{shoreName, lakeName});
    return ZtLocalizeControl(QStringLiteral("0603"), QVariantList{surveyIdentifier, shoreName, lakeName});
}

// The identifier is computed from the form number and date passed in. A new survey is created with
// id 0, and the load lambda hands over the lake and shore it belongs to.
QPointer<TFrmAABase> TFrmLakeMasterSurveyEditForm::Launch(int accessMode, int formNumber,
                                                          const QString &shoreName, int lakeId, int shoreId,
                                                          int surveyId, const QString &lakeName,
                                                          const QDateTime &surveyDate,
                                                          TZtOpenerCallback callback)
{
    const QString identifier = TFrmCalcIFPResultViewForm::SurveyIdentifier(formNumber, surveyDate);
    return ZtLaunchMdiChild(
        Caption(accessMode, identifier, shoreName, lakeName),
        [&] {
            return new TFrmLakeMasterSurveyEditForm(ZtActiveMdiChild(), accessMode, std::move(callback),
                                                    accessMode == faNew ? 0 : surveyId);
        },
        [&](TFrmAABase *w, const QString &caption) {
            static_cast<TFrmLakeMasterSurveyEditForm *>(w)->LoadSurvey(caption, identifier, lakeId, shoreId);
        });
}

// These members must be set before LoadRecord, because readFields and surveyKey use them.
void TFrmLakeMasterSurveyEditForm::LoadSurvey(const QString &caption, const QString &surveyIdentifier,
                                              int lakeId, int shoreId)
{
    m_surveyIdentifier = surveyIdentifier;
    m_lakeId = lakeId;
    m_shoreId = shoreId;
    // A new survey's photographs refer to a temporary key until the save gives the real one.
    if (RequestedMode == faNew)
        m_tempId = ZtTempRecordId();
    LoadRecord(caption);
}

// For a new survey the identifier follows the form number and date currently on screen, at
// midnight, so the photo windows name the survey as it is being typed.
QString TFrmLakeMasterSurveyEditForm::GetSurveyID() const
{
    if (RequestedMode != faNew)
        return m_surveyIdentifier;
    return TFrmCalcIFPResultViewForm::SurveyIdentifier(int(EdtFormNumber->value()),
                                                       QDateTime(surveyDate(), QTime(0, 0)));
}

// Fills each box with a single item, the owner's name with its id as data, or leaves it empty at
// index -1 if the row is gone.
void TFrmLakeMasterSurveyEditForm::loadNames()
{
    // Only this survey's lake and shore zone: the boxes never offer another one.
    TZtConnection *conn = dataModule().ADOConnMain;
    for (auto [box, sql, id] :
         {std::tuple{CbxLake, "SELECT LakeName FROM Lake WHERE LakeID = :AID", m_lakeId},
          std::tuple{CbxShore, "SELECT ShoreName FROM ShoreZone WHERE ShoreID = :AID", m_shoreId}}) {
        TZtQuery q(conn, QStringLiteral("QryOwnerName"), this, QLatin1String(sql));
        q.setParam(QStringLiteral("AID"), id);
        ZtDataQuery(dmOpen, ZtDataTableName(box == CbxLake ? dtLakeMaster : dtShorezoneMaster), q,
                    rmDialogRaise);
        box->clear();
        if (!q.isEmpty())
            box->addItem(ZtFieldToStr(q.value(q.fieldNames().value(0))), id);
        box->setCurrentIndex(q.isEmpty() ? -1 : 0);
        ZtDataClose(q);
    }
}

// The surveyor's maximum length is the column size but never less than 1. A new survey returns
// after loading the cache, so its controls keep their built defaults, such as today's date.
void TFrmLakeMasterSurveyEditForm::readFields()
{
    loadNames();
    EdtSurveyor->setMaxLength(qMax(1, editTable()->fieldSize(QStringLiteral("Surveyor"))));
    // A new survey's cache is read too (empty, under the temporary key): that reads the columns
    // its new photographs are written with.
    m_photos->load(*dataModule().ADOConnMain, surveyKey());
    if (RequestedMode == faNew)
        return;
    TZtTable &t = *editTable();
    // Every number reads as a number: a NULL column shows 0.
    for (const Row &r : m_rows) {
        if (auto *s = qobject_cast<TZtSurveySpin *>(r.editor))
            s->setValue(ZtFieldToFloat(t.value(QLatin1String(r.field->column))));
    }
    EdtIFP->setValue(ZtFieldToFloat(t.value(QStringLiteral("IFP"))));
    setSurveyDate(ZtSurveyDateFromField(t.value(QStringLiteral("SurveyDate"))));
    EdtSurveyor->setText(ZtFieldToStr(t.value(QStringLiteral("Surveyor"))));
    MmoNotes->setPlainText(ZtFieldToStr(t.value(QStringLiteral("Notes"))));
}

// LakeID and ShoreID are written only for a new survey. An integer spin stores int(value), which
// drops any fraction.
void TFrmLakeMasterSurveyEditForm::writeFields()
{
    TZtTable &t = *editTable();
    if (RequestedMode == faNew) {
        t.setValue(QStringLiteral("LakeID"), m_lakeId);
        t.setValue(QStringLiteral("ShoreID"), m_shoreId);
    }
    for (const Row &r : m_rows) {
        const QString column = QLatin1String(r.field->column);
        if (auto *s = qobject_cast<TZtSurveySpin *>(r.editor))
            t.setValue(column, s->isInteger() ? QVariant(int(s->value())) : QVariant(s->value()));
    }
    t.setValue(QStringLiteral("SurveyDate"), ZtSurveyDateToField(surveyDate()));
    t.setValue(QStringLiteral("Surveyor"), EdtSurveyor->text().trimmed());
    t.setValue(QStringLiteral("Notes"), MmoNotes->toPlainText());

    // The stored result is always the tree's for the stored values, as the batch computes it.
    const TFrmCalcIFPResultViewForm::TValues v = treeValues();
    // Arguments in kTreeOrder order; the class is also shown in EdtIFP, and IFP_Pc1 to IFP_Pc5
    // take probabilities 0 to 4.
    const TIFPResult result = TIFPTree::Calculate(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    EdtIFP->setValue(result.ClassNo);
    t.setValue(QStringLiteral("IFP"), result.ClassNo);
    t.setValue(QStringLiteral("IFP_leaf"), result.Leaf);
    t.setValue(QStringLiteral("IFP_score"), result.Score);
    for (int i = 0; i < 5; ++i)
        t.setValue(QStringLiteral("IFP_Pc%1").arg(i + 1), result.probability(i));
}

// The key the photograph cache is loaded and opened under.
int TFrmLakeMasterSurveyEditForm::surveyKey() const
{
    return RequestedMode == faNew ? m_tempId : RecordId;
}

// A delete removes the photographs and returns. A new survey checks that its shore still belongs
// to its lake. A modification checks nothing here.
void TFrmLakeMasterSurveyEditForm::beforeWrite(TZtConnection &connection)
{
    if (RequestedMode == faDelete) {
        // The photographs go with the survey, in the same transaction.
        TZtQuery q(&connection, QStringLiteral("QryDeletePics"), this,
                   QStringLiteral("DELETE FROM Photo WHERE SurveyID = :ASurveyID"));
        q.setParam(QStringLiteral("ASurveyID"), RecordId);
        ZtDataQuery(dmExecSql, ZtLocalizeControl(QStringLiteral("001A")), q, rmDialogRaise);
        ZtDataClose(q);
        return;
    }
    if (RequestedMode != faNew)
        return;
    // The shore zone may have been deleted since the window opened: no orphan survey.
    TZtQuery q(&connection, QStringLiteral("QryParentCheck"), this,
               QStringLiteral("SELECT COUNT(*) AS ShoreCount FROM ShoreZone WHERE ShoreID = :AShoreID "
                              "AND LakeID = :ALakeID"));
    q.setParam(QStringLiteral("AShoreID"), m_shoreId);
    q.setParam(QStringLiteral("ALakeID"), m_lakeId);
    ZtDataQuery(dmOpen, ZtDataTableName(dtShorezoneMaster), q, rmDialogRaise);
    const int shores = ZtFieldToInt(q.value(QStringLiteral("ShoreCount")));
    ZtDataClose(q);
    if (shores == 0)
        throw EZtError(ZtLocalizeControl(QStringLiteral("Q16A")));
}

// After an insert, the new survey's key is read from the edit table's key field.
void TFrmLakeMasterSurveyEditForm::afterWrite(TZtConnection &connection)
{
    // The photographs in the survey's own transaction, under the survey's real key.
    const int id =
        RequestedMode == faNew ? ZtFieldToInt(editTable()->value(editTable()->keyField())) : RecordId;
    m_photos->applyUpdates(connection, id, QStringLiteral("Unable to Apply All Survey Photograph Updates!"));
}

// After a delete the cached rows are not accepted; the SQL in beforeWrite already removed their
// rows.
void TFrmLakeMasterSurveyEditForm::afterCommit()
{
    if (RequestedMode != faDelete)
        m_photos->acceptUpdates();
}

void TFrmLakeMasterSurveyEditForm::afterDiscarded()
{
    m_photos->cancelChanges();
}

// Counts the photographs a delete would remove; with none the plain question is shown, otherwise
// the count is listed.
QString TFrmLakeMasterSurveyEditForm::deleteQuestion()
{
    TZtQuery q(dataModule().ADOConnMain, QStringLiteral("QryDeleteCount"), this,
               QStringLiteral("SELECT COUNT(*) AS PhotoCnt FROM Photo WHERE SurveyID = :ASurveyID"));
    q.setParam(QStringLiteral("ASurveyID"), RecordId);
    ZtDataQuery(dmOpen, ZtDataTableName(dtSurveyPhotograph), q, rmDialogRaise);
    const int photos = ZtFieldToInt(q.value(QStringLiteral("PhotoCnt")));
    ZtDataClose(q);
    if (photos == 0)
        return ZtLocalizeControl(QStringLiteral("0604")) + QStringLiteral("\n\n") +
               ZtLocalizeControl(QStringLiteral("0011"));
    return ZtLocalizeControl(QStringLiteral("0605")) + QLatin1Char('\n') +
           ZtLocalizeControl(QStringLiteral("0606")) + QString::number(photos) + QStringLiteral("\n\n") +
           ZtLocalizeControl(QStringLiteral("0012"));
}

// A key that is not in the cache gives row -1 and an empty description. The QPointer drops reports
// that arrive after this window has closed. A new photograph is opened with id 0, and the survey
// key is passed with it.
void TFrmLakeMasterSurveyEditForm::openPhoto(int accessMode, int photoId)
{
    const int row = m_photos->rowOfKey(photoId);
    const QString description =
        row < 0 ? QString() : ZtFieldToStr(m_photos->value(row, QStringLiteral("ImgDescription")));
    QPointer<TFrmLakeMasterSurveyEditForm> self(this);
    TFrmLakeMasterSurveyPicsEditForm::Launch(
        accessMode, m_photos, description, surveyKey(), accessMode == faNew ? 0 : photoId, GetSurveyID(),
        [self](TFormUnit sender, int mode, int id, int) {
            if (self)
                self->photoReported(sender, mode, id);
        },
        this);
}

// Only reports from the photograph window count: a new or changed photograph is selected, and a
// delete refreshes the panel's commands.
void TFrmLakeMasterSurveyEditForm::photoReported(TFormUnit sender, int accessMode, int photoId)
{
    if (sender != fuLakeMasterSurveyPicsEditForm)
        return;
    if (accessMode == faNew || accessMode == faModify)
        PnlPics->selectKey(photoId);
    else if (accessMode == faDelete)
        PnlPics->updateCommands();
}

// Returns the scroll box to the top after loading.
void TFrmLakeMasterSurveyEditForm::afterLoad()
{
    PnlPics->setAccessMode(RequestedMode);
    if (RequestedMode == faNew || RequestedMode == faModify) {
        CbxLake->setEnabled(false);
        CbxShore->setEnabled(false);
    }
    if (RequestedMode == faDelete)
        BtnCalcSFI2->setEnabled(false);
    ScrlBoxMain->verticalScrollBar()->setValue(0);
}

// Reads the nine spins in kTreeOrder order, so TValues must have as many entries as kTreeOrder.
TFrmCalcIFPResultViewForm::TValues TFrmLakeMasterSurveyEditForm::treeValues() const
{
    TFrmCalcIFPResultViewForm::TValues values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = spin(QLatin1String(kTreeOrder[i]))->value();
    return values;
}

// Finds the survey field by the registered name; other fields return at once. For the date,
// unreadable text is left to its own finding, an empty date is reported as required, and a valid
// date is checked for duplicates. Spins with a rule get ZtCheckSurveyValue, which may change
// value; the corrected value is written back. A vegetation value that passes its own check is then
// checked with the other four in the sum.
void TFrmLakeMasterSurveyEditForm::checkFieldExtra(int index)
{
    const Field &f = fields()[std::size_t(index)];
    const TZtSurveyField *field = ZtSurveyField(f.name);
    if (!field)
        return;
    if (field->rule == TZtSurveyRule::Date) {
        // A text that is no date has its own finding already.
        if (EdtSurveyDate->hasInvalidText())
            return;
        if (!surveyDate().isValid())
            validator()->report(vlError, vmRequiredField);
        else
            checkDuplicate();
        return;
    }
    auto *s = qobject_cast<TZtSurveySpin *>(f.control);
    if (!s || field->rule == TZtSurveyRule::None)
        return;
    double value = s->value();
    TValidMessage message = ZtCheckSurveyValue(field->rule, value);
    if (value != s->value())
        s->setValue(value);
    if (message == vmNone && field->rule == TZtSurveyRule::Vegetation) {
        std::array<double, std::size(kVegetation)> parts{};
        for (std::size_t i = 0; i < parts.size(); ++i)
            parts[i] = spin(QLatin1String(kVegetation[i]))->value();
        message = ZtCheckVegetationSum(parts);
    }
    if (message != vmNone)
        validator()->report(vlError, message);
}

// Runs only in new and modify modes. APk is RecordId, which keeps the record from matching itself.
// The date label's text names the query in its error title.
void TFrmLakeMasterSurveyEditForm::checkDuplicate()
{
    if (RequestedMode != faNew && RequestedMode != faModify)
        return;
    // Any stored time of the day counts as that day.
    const QDate day = surveyDate();
    TZtQuery q(
        dataModule().ADOConnMain, QStringLiteral("QryDupeCheck"), this,
        QStringLiteral("SELECT COUNT(*) AS DupeCount FROM Survey WHERE (FormNumber = :AFormNumber) AND "
                       "(SurveyDate >= :ADayStart) AND (SurveyDate < :ANextDay) AND (LakeID = :ALakeID) "
                       "AND (ShoreID = :AShoreID) AND (SurveyID <> :APk)"));
    q.setParam(QStringLiteral("AFormNumber"), int(EdtFormNumber->value()));
    q.setParam(QStringLiteral("ADayStart"), day);
    q.setParam(QStringLiteral("ANextDay"), day.addDays(1));
    q.setParam(QStringLiteral("ALakeID"), m_lakeId);
    q.setParam(QStringLiteral("AShoreID"), m_shoreId);
    q.setParam(QStringLiteral("APk"), RecordId);
    QString label;
    for (const Row &r : m_rows)
        if (r.editor == EdtSurveyDate)
            label = r.label->text();
    ZtDataQuery(dmOpen, ZtLocalizeControl(QStringLiteral("0019")) + label, q, rmDialogRaise);
    const int count = ZtFieldToInt(q.value(QStringLiteral("DupeCount")));
    ZtDataClose(q);
    if (count > 0)
        validator()->report(vlError, vmSurveyFormNumberExists);
}

// Uses the values on screen, not the saved ones.
void TFrmLakeMasterSurveyEditForm::CalculateSFI()
{
    const QString lake = CbxLake->currentText();
    const QString shore = CbxShore->currentText();
    const int formNumber = int(EdtFormNumber->value());
    const QDateTime date(surveyDate(), QTime(0, 0));
    const TFrmCalcIFPResultViewForm::TValues values = treeValues();
    QPointer<TFrmLakeMasterSurveyEditForm> self(this);
    TZtOpenerCallback report = [self](TFormUnit sender, int, int, int value) {
        if (self)
            self->resultReported(sender, value);
    };
    const QString identifier = TFrmCalcIFPResultViewForm::SurveyIdentifier(formNumber, date);
    const QString caption = TFrmCalcIFPResultViewForm::Caption(identifier, shore, lake);
    // A view already open on this survey shows the values on screen now, and reports to this window.
    TFrmCalcIFPResultViewForm *view = m_resultView;
    // With no remembered view, this looks for an MDI window whose title contains the caption,
    // ignoring case.
    if (!view) {
        if (TFrmMainForm *main = ZtMainForm())
            for (QMdiSubWindow *sub : main->mdiArea()->subWindowList())
                if (auto *v = qobject_cast<TFrmCalcIFPResultViewForm *>(sub->widget()))
                    if (sub->windowTitle().toUpper().contains(caption.toUpper()))
                        view = v;
    }
    // A view that is reused takes this window's callback and record id and is reloaded with the
    // current values.
    if (view) {
        view->OpenerCallback = report;
        view->RecordId = RecordId;
        view->LoadResult(caption, identifier, shore, lake, values);
        ZtOpenOrActivateByCaption(caption, 1);
        m_resultView = view;
        return;
    }
    m_resultView = qobject_cast<TFrmCalcIFPResultViewForm *>(
        TFrmCalcIFPResultViewForm::Launch(faView, formNumber, shore, RecordId, values, lake, date, report)
            .data());
}

// Only classes 1 to 5 are taken.
void TFrmLakeMasterSurveyEditForm::resultReported(TFormUnit sender, int value)
{
    // The class goes into the record only while it is being entered or changed; Save stores it.
    if (sender != fuCalcIFPResultViewForm || (RequestedMode != faNew && RequestedMode != faModify))
        return;
    if (value >= 1 && value <= 5)
        EdtIFP->setValue(value);
}

void TFrmLakeMasterSurveyEditForm::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    ZtLocalizeLoadFieldControls(QStringLiteral("010101"), LblLake, CbxLake, nullptr, nullptr);
    ZtLocalizeLoadFieldControls(QStringLiteral("020101"), LblShore, CbxShore, nullptr, nullptr);
    // Finds the group frames by name; mid(8) drops the eight letters of "PnlGroup" and leaves the
    // six-digit code.
    for (QFrame *group : findChildren<QFrame *>(QRegularExpression(QStringLiteral("^PnlGroup\\d{6}$")))) {
        const QString code = group->objectName().mid(8);
        ZtLocalizeLoadGroupControls(code, group->findChild<QLabel *>(QStringLiteral("LblGroup") + code));
    }
    for (const Row &r : m_rows) {
        ZtLocalizeLoadFieldControls(QLatin1String(r.field->indicator), r.label, r.editor, r.help, r.unit);
        // A field without a unit (form number, date) shows no empty box.
        r.unit->setVisible(r.editor != EdtSurveyor && !r.unit->text().isEmpty());
    }
    ZtLocalizeLoadFieldControls(QStringLiteral("070101"), LblIFP, EdtIFP, nullptr, EdtIFPUnit);
    ZtLocalizeLoadFieldControls(QStringLiteral("080101"), LblNotes, MmoNotes, nullptr, nullptr);
    // The photograph columns get localized captions before the panel localizes itself.
    m_photos->setColumns({{QStringLiteral("FilePath"), ZtLocalizeControl(QStringLiteral("060B"))},
                          {QStringLiteral("ImgDescription"), ZtLocalizeControl(QStringLiteral("060D"))}});
    PnlPics->localize();
    for (QPushButton *b : {BtnCalcSFI1, BtnCalcSFI2})
        ZtSetCaptionAndHint(ZtLocalizeControl(QStringLiteral("000F")),
                            ZtLocalizeControl(QStringLiteral("001L")), nullptr, nullptr, b);
}

// Runs once, on the first non-spontaneous show, when the label and help texts are in place.
void TFrmLakeMasterSurveyEditForm::showEvent(QShowEvent *event)
{
    TFrmAEditBase::showEvent(event);
    if (!m_accessibleDone && !event->spontaneous()) {
        m_accessibleDone = true;
        applyAccessibleTexts();
    }
}

// Strips the & of each mnemonic so the label can be used as a name.
void TFrmLakeMasterSurveyEditForm::applyAccessibleTexts()
{
    // Each editor is named by its label (buddy) and described by its help; the unit box and the
    // help memo are named after their parameter.
    for (const Row &r : m_rows) {
        QString label = r.label->text();
        label.remove(QLatin1Char('&'));
        if (!r.help->toPlainText().isEmpty())
            r.editor->setAccessibleDescription(r.help->toPlainText());
        r.unit->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q16B"), label));
        r.help->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q16C"), label));
    }
    EdtIFPUnit->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q16B"), LblIFP->text()));
}

// Every wheel event on the viewport is consumed, including one with no vertical delta. A notch of
// +120 moves the bar up by one step (40 pixels), whatever the size of the delta.
bool TFrmLakeMasterSurveyEditForm::eventFilter(QObject *watched, QEvent *event)
{
    // One scroll step per notch of the wheel, up or down.
    if (watched == ScrlBoxMain->viewport() && event->type() == QEvent::Wheel) {
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        QScrollBar *bar = ScrlBoxMain->verticalScrollBar();
        if (delta != 0)
            bar->setValue(bar->value() + (delta > 0 ? -bar->singleStep() : bar->singleStep()));
        return true;
    }
    return TFrmAEditBase::eventFilter(watched, event);
}
