/*
 * Builds the edit window for one member of a lookup table, described by a TZtLookupMember: either
 * a code with one description, a code with English and Italian descriptions, or a source text in a
 * memo. The member supplies the table, title, captions and text codes. Uniqueness checks compare
 * uppercased values against the other rows. Reference checks stop a delete, or a code change in
 * Modify, while lakes still refer to the row; for sources, shore zones count too, through an
 * overridden CountReferences that queries every lake source column.
 */
#include "ui/refdata/TFrmALookupEditBase.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/TFrmMainDataModule.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/refdata/TZtMemo.h"
#include "ui/refdata/ZtRefData.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// The lake fields that name a data source, in the order of the lake window's source selectors.
const char *const kLakeSourceFields[] = {"Origin_SourceID",          "Tipology_SourceID",
                                         "Location_SourceID",        "LatLon_SourceID",
                                         "Altitude_SourceID",        "CatchmentAltitude_SourceID",
                                         "CatchmentArea_SourceID",   "BanksSlope_SourceID",
                                         "ShorelineLength_SourceID", "Area_SourceID",
                                         "Volume_SourceID",          "DepthMax_SourceID",
                                         "DepthAvg_SourceID",        "RetentionTime_SourceID",
                                         "Discharge_SourceID",       "VariationLevel_SourceID",
                                         "RainFall_SourceID",        "TempMax_SourceID",
                                         "Substrate_SourceID",       "TermedCirculation_SourceID",
                                         "Transparency_SourceID",    "TrophicClass_SourceID"};

// Creates a label that only carries an object name; its text is set in FormLocalizeControls.
QLabel *label(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A width of 0 leaves the minimum width unconstrained; callers may fix the width afterwards.
QLineEdit *edit(QWidget *parent, const char *name, int width)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMinimumWidth(width);
    return e;
}

// Rows that refer to the record: one statement whose parameters all take the key.
int referenceCount(const QString &sql, const QStringList &params, const QVariant &key, int dataTableNo)
{
    // Each name in params is bound to the same key, so one record id can be matched against
    // several columns at once.
    TZtQuery q(ZtMainDataModule()->ADOConnMain, QStringLiteral("QryDeleteCount"), nullptr, sql);
    for (const QString &p : params)
        q.setParam(p, key);
    ZtDataQuery(dmOpen, ZtDataTableName(dataTableNo), q, rmDialogRaise);
    // The statement must return its count in a column named RecordCnt; the query is closed once
    // the count is read.
    const int count = ZtFieldToInt(q.value(QStringLiteral("RecordCnt")));
    ZtDataClose(q);
    return count;
}
} // namespace

TFrmALookupEditBase::TFrmALookupEditBase(const TZtLookupMember &member, QWidget *owner, int accessMode,
                                         TZtOpenerCallback callback, int recordId, int value)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), recordId, 0, value), m_member(member)
{
    // The member decides unit, table, title and which of the two layouts is built.
    FormUnit = member.editUnit;
    setEditTable(QLatin1String(member.table), member.dataTableNo);
    setEntityTitle(QLatin1String(member.title));
    PnlCentre = new QWidget(fieldsPanel());
    PnlCentre->setObjectName(QStringLiteral("PnlCentre"));
    // The fields stay centred in the window.
    auto *centre = new QGridLayout(fieldsPanel());
    // A single cell with centre alignment keeps PnlCentre at its natural size in the middle as the
    // window grows.
    centre->addWidget(PnlCentre, 0, 0, Qt::AlignCenter);
    if (member.kind == lkSource)
        buildSource();
    else
        buildCoded(member.kind == lkBilingual);
}

// Example: column "Code" gives "SELECT COUNT(*) AS DupeCount FROM <TABLE> WHERE ( UCase( Code ) =
// :ACode ) AND ( RecordID <> :APk )" with parameter "ACode"; excluding the edited RecordID keeps a
// row from clashing with itself.
void TFrmALookupEditBase::uniqueOn(int field, const QString &column)
{
    setUnique(
        field,
        QStringLiteral(
            "SELECT COUNT(*) AS DupeCount FROM %1 WHERE ( UCase( %2 ) = :A%2 ) AND ( RecordID <> :APk )")
            .arg(QString::fromLatin1(m_member.table).toUpper(), column),
        QStringLiteral("A") + column);
}

void TFrmALookupEditBase::buildCoded(bool bilingual)
{
    // The bilingual layout needs more height for its two language panels.
    resize(540, bilingual ? 330 : 270);
    auto *grid = new QGridLayout(PnlCentre);
    LblCode = label(PnlCentre, "LblCode");
    EdtCode = edit(PnlCentre, "EdtCode", 0);
    EdtCode->setFixedWidth(60);
    grid->addWidget(LblCode, 0, 0);
    grid->addWidget(EdtCode, 0, 1, Qt::AlignLeft);
    const int code = addField(LblCode, EdtCode, QStringLiteral("Code"), true);
    // The code is entered in upper case and must be unique regardless of case.
    setUpperCase(code);
    uniqueOn(code, QStringLiteral("Code"));
    if (bilingual) {
        const TZtLanguagePanel eng = ZtMakeLanguagePanel(PnlCentre, "PnlEng", "HdrEng");
        const TZtLanguagePanel ita = ZtMakeLanguagePanel(PnlCentre, "PnlIta", "HdrIta");
        PnlEng = eng.panel;
        HdrEng = eng.header;
        PnlIta = ita.panel;
        HdrIta = ita.header;
        LblDescriptionEng = label(PnlEng, "LblDescriptionEng");
        EdtDescriptionEng = edit(PnlEng, "EdtDescriptionEng", 260);
        LblDescriptionIta = label(PnlIta, "LblDescriptionIta");
        EdtDescriptionIta = edit(PnlIta, "EdtDescriptionIta", 260);
        eng.grid->addWidget(LblDescriptionEng, 0, 0);
        eng.grid->addWidget(EdtDescriptionEng, 0, 1);
        ita.grid->addWidget(LblDescriptionIta, 0, 0);
        ita.grid->addWidget(EdtDescriptionIta, 0, 1);
        // Each language panel spans both columns under the code row.
        grid->addWidget(PnlEng, 1, 0, 1, 2);
        grid->addWidget(PnlIta, 2, 0, 1, 2);
        // Two rows may share a description: no uniqueness here.
        addField(LblDescriptionEng, EdtDescriptionEng, QStringLiteral("DescriptionENG"), true);
        addField(LblDescriptionIta, EdtDescriptionIta, QStringLiteral("DescriptionITA"), true);
    } else {
        LblDescription = label(PnlCentre, "LblDescription");
        EdtDescription = edit(PnlCentre, "EdtDescription", 260);
        grid->addWidget(LblDescription, 1, 0);
        grid->addWidget(EdtDescription, 1, 1);
        // A single description must be unique, unlike the bilingual pair.
        uniqueOn(addField(LblDescription, EdtDescription, QStringLiteral("Description"), true),
                 QStringLiteral("Description"));
    }
    // Codes compare as uniqueness compares them: "it" in a lake refers to "IT".
    setReferenceCheck(
        QStringLiteral("SELECT COUNT(*) AS RecordCnt FROM Lake WHERE UCase( %1 ) = UCase( :ACode )")
            .arg(QLatin1String(m_member.lakeField)),
        QStringLiteral("ACode"), QStringLiteral("Code"), QStringLiteral("000W"));
    // A reference blocks the action with an error and an OK button only.
    setReferenceMessage(mtError, mbOK);
}

void TFrmALookupEditBase::buildSource()
{
    resize(580, 290);
    auto *column = new QVBoxLayout(PnlCentre);
    LblDesc = label(PnlCentre, "LblDesc");
    MmoDesc = new TZtMemo(PnlCentre);
    MmoDesc->setObjectName(QStringLiteral("MmoDesc"));
    // The memo font follows the current user's comments font size.
    MmoDesc->setFixedSize(400, 110);
    MmoDesc->setSelectAllOnEntry(true);
    QFont font = MmoDesc->font();
    font.setPointSize(ZtCurrentUser().CommentsFontSize);
    MmoDesc->setFont(font);
    column->addWidget(LblDesc);
    column->addWidget(MmoDesc);
    // Source windows set no reference statement of their own; CountReferences below counts their
    // references.
    uniqueOn(addField(LblDesc, MmoDesc, QStringLiteral("Source"), true), QStringLiteral("Source"));
    setReferenceMessage(mtError, mbOK);
}

bool TFrmALookupEditBase::beforeSave()
{
    // Lakes keep the code itself: a new code for a row they refer to would orphan them.
    if (RequestedMode != faModify || !EdtCode)
        return true;
    const QString stored = ZtFieldToStr(editTable()->value(QStringLiteral("Code")));
    // Example: stored "it" and typed " IT " compare equal after trimming and uppercasing, so the
    // save goes on without a reference check.
    if (stored.toUpper() == EdtCode->text().trimmed().toUpper())
        return true;
    const QList<Reference> references = CountReferences();
    // With no referring rows the new code can be saved.
    if (TotalReferences(references) < 1)
        return true;
    // Returning false stops the save after the user sees which records still refer to the old
    // code.
    ZtMessageDlg(mtError, {mbOK}, ReferenceMessage(references, QStringLiteral("Q12A")));
    return false;
}

QList<TFrmAEditBase::Reference> TFrmALookupEditBase::CountReferences()
{
    // Coded members use the reference statement set in buildCoded.
    if (m_member.kind != lkSource)
        return TFrmAEditBase::CountReferences();
    // Lakes and shore zones both name sources.
    const QVariant key = editTable()->value(QStringLiteral("RecordID"));
    QStringList terms;
    QStringList params;
    for (const char *field : kLakeSourceFields) {
        // Each lake column gets its own parameter, AFormPk01 to AFormPk22, two digits with a
        // leading zero; all of them are bound to the same record id.
        params << QStringLiteral("AFormPk%1").arg(params.size() + 1, 2, 10, QLatin1Char('0'));
        terms << QStringLiteral("( %1 = :%2 )").arg(QLatin1String(field), params.last());
    }
    const int lakes = referenceCount(QStringLiteral("SELECT COUNT(*) AS RecordCnt FROM Lake WHERE ") +
                                         terms.join(QStringLiteral(" OR ")),
                                     params, key, DataTableNo);
    // Shore zones name a source only in LatLon_SourceID, so one parameter is enough.
    const int shores = referenceCount(
        QStringLiteral("SELECT COUNT(*) AS RecordCnt FROM ShoreZone WHERE LatLon_SourceID = :AFormPk"),
        {QStringLiteral("AFormPk")}, key, DataTableNo);
    // Lake and shore counts are returned as two separate references, each with its own label code.
    return {{QStringLiteral("000W"), lakes}, {QStringLiteral("000X"), shores}};
}

QString TFrmALookupEditBase::Caption(const TZtLookupMember &member, int accessMode, const QString &key)
{
    // A new record's caption names no key; an existing one's names it.
    return accessMode == faNew ? ZtLocalizeControl(QLatin1String(member.newCaption))
                               : ZtLocalizeControl(QLatin1String(member.editCaption), key);
}

void TFrmALookupEditBase::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    auto labelAndHint = [](QLabel *l, QWidget *control, const char *labelCode, const char *hintCode) {
        l->setText(ZtLocalizeControl(QLatin1String(labelCode)));
        ZtSetHint(control, ZtLocalizeControl(QLatin1String(hintCode)));
    };
    // Each group of controls is localized only if the member's layout created it.
    if (LblCode)
        labelAndHint(LblCode, EdtCode, m_member.code, m_member.code);
    if (LblDescription)
        labelAndHint(LblDescription, EdtDescription, m_member.description, m_member.description);
    if (PnlEng) {
        HdrEng->setText(ZtLocalizeControl(QStringLiteral("000U")));
        HdrIta->setText(ZtLocalizeControl(QStringLiteral("000V")));
        // The English description label uses the member's description code; the Italian one has
        // its own label code, and each editor its own hint code.
        labelAndHint(LblDescriptionEng, EdtDescriptionEng, m_member.description, m_member.english);
        labelAndHint(LblDescriptionIta, EdtDescriptionIta, m_member.italianLabel, m_member.italian);
    }
    if (MmoDesc)
        labelAndHint(LblDesc, MmoDesc, m_member.description, m_member.description);
}

void TFrmALookupEditBase::readFields()
{
    TFrmAEditBase::readFields();
    // The memo sizes are applied after the base class has loaded the record's values.
    ZtSetMemoSizes(this);
}
