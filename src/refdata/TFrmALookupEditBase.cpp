/*
 * Builds a two-field edit window for a coded lookup table, driven entirely by a TZtLookupMember
 * that supplies its table, text codes and the Lake field that refers to the code. The constructor
 * lays out the code and description edits in a panel and registers their duplicate and reference
 * checks with the edit base. FormLocalizeControls and resizeEvent keep that panel centred in the
 * fields panel as label texts and window size change.
 */
#include "refdata/TFrmALookupEditBase.h"

#include "core/ZtDataAccess.h"
#include "core/ZtMessages.h"
#include "localization/ZtLocalize.h"
#include "localization/ZtLocalizeWidgets.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

// m_member keeps a reference to member, so the member must outlive the window;
// TFrmLakeCountryEditForm passes its static Member.
TFrmALookupEditBase::TFrmALookupEditBase(const TZtLookupMember &member, QWidget *owner, int accessMode,
                                         TZtOpenerCallback callback, int recordId, int value)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), recordId, 0, value), m_member(member)
{
    FormUnit = member.editUnit;
    resize(540, 270);
    setEditTable(QLatin1String(member.table), member.dataTableNo);
    setEntityTitle(QLatin1String(member.titleCode));

    PnlCentre = new QWidget(fieldsPanel());
    PnlCentre->setObjectName(QStringLiteral("PnlCentre"));
    auto *grid = new QGridLayout(PnlCentre);
    LblCode = new QLabel(PnlCentre);
    LblCode->setObjectName(QStringLiteral("LblCode"));
    EdtCode = new QLineEdit(PnlCentre);
    EdtCode->setObjectName(QStringLiteral("EdtCode"));
    EdtCode->setFixedWidth(60);
    LblDescription = new QLabel(PnlCentre);
    LblDescription->setObjectName(QStringLiteral("LblDescription"));
    EdtDescription = new QLineEdit(PnlCentre);
    EdtDescription->setObjectName(QStringLiteral("EdtDescription"));
    EdtDescription->setMinimumWidth(260);
    grid->addWidget(LblCode, 0, 0);
    grid->addWidget(EdtCode, 0, 1, Qt::AlignLeft);
    grid->addWidget(LblDescription, 1, 0);
    grid->addWidget(EdtDescription, 1, 1);
    // Sized now so the panel has a real size before the first centring.
    PnlCentre->adjustSize();

    const QString upperTable = QString::fromLatin1(member.table).toUpper();
    const int code = addField(LblCode, EdtCode, QStringLiteral("Code"), true);
    setUpperCase(code);
    // Duplicate check for the code: it counts other rows whose upper-cased Code equals the value
    // bound to ACode, and RecordID <> :APk leaves out the record being edited.
    setUnique(code,
              QStringLiteral("SELECT COUNT(*) AS DupeCount FROM %1 WHERE ( UCase( Code ) = :ACode ) AND "
                             "( RecordID <> :APk )")
                  .arg(upperTable),
              QStringLiteral("ACode"));
    const int description = addField(LblDescription, EdtDescription, QStringLiteral("Description"), true);
    setUnique(description,
              QStringLiteral("SELECT COUNT(*) AS DupeCount FROM %1 WHERE ( UCase( Description ) = :ADescription ) "
                             "AND ( RecordID <> :APk )")
                  .arg(upperTable),
              QStringLiteral("ADescription"));
    // Reference check: it counts Lake rows whose lakeField column holds the code, such as
    // Lake.Country for lake countries, bound from the Code field.
    setReferenceCheck(
        QStringLiteral("SELECT COUNT(*) AS RecordCnt FROM Lake WHERE %1 = :ACode").arg(QLatin1String(member.lakeField)),
        QStringLiteral("ACode"), QStringLiteral("Code"), QStringLiteral("000W"));
    setReferenceMessage(mtError, mbOK);
}

// Static so a launcher can caption the window before it exists; faNew takes the New caption, and
// every other mode takes the edit caption filled with the code.
QString TFrmALookupEditBase::Caption(const TZtLookupMember &member, int accessMode, const QString &code)
{
    return accessMode == faNew ? ZtLocalizeControl(QLatin1String(member.newCaptionCode))
                               : ZtLocalizeControl(QLatin1String(member.editCaptionCode), code);
}

void TFrmALookupEditBase::FormLocalizeControls()
{
    // The base runs first, then the label texts, each of which also serves as its edit's hint.
    TFrmAEditBase::FormLocalizeControls();
    const QString codeText = ZtLocalizeControl(QLatin1String(m_member.codeLabelCode));
    const QString descText = ZtLocalizeControl(QLatin1String(m_member.descLabelCode));
    LblCode->setText(codeText);
    ZtSetHint(EdtCode, codeText);
    LblDescription->setText(descText);
    ZtSetHint(EdtDescription, descText);
    // Resized to the new label widths before it is centred, since the texts change the panel's
    // size.
    PnlCentre->adjustSize();
    centreControl(PnlCentre, fieldsPanel(), 2);
}

void TFrmALookupEditBase::resizeEvent(QResizeEvent *event)
{
    TFrmAEditBaseMdiChild::resizeEvent(event);
    // The fields stay centred in the window.
    centreControl(PnlCentre, fieldsPanel(), 2);
}
