/*
 * One edit dialog class serves two record types, saved grid layouts and saved grid filters, chosen
 * by the layout flag. The flag selects the form unit, table, field names and localization codes,
 * and whether an auto-width check box exists. The constructor binds the name field to a
 * case-insensitive uniqueness query. Load supplies that query's user and grid parameters, keeps
 * the grid unit, data and auto-width value, and loads the record. readFields and writeFields move
 * the form name, data and auto-width indicator between the widgets, the stored values and the
 * table row, and the launch helper opens the right subclass modally with a caption chosen by mode.
 */
#include "ui/forms/TFrmSystemGridEditDialogs.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtSession.h"
#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TFrmASystemGridEditDialog::TFrmASystemGridEditDialog(bool layout, QWidget *owner, int accessMode,
                                                     TZtOpenerCallback callback, int recordId)
    : TFrmAEditBaseDialog(owner, accessMode, std::move(callback), recordId, 0, 0), m_layout(layout)
{
    // Every table, name and code below is chosen by this same flag, so a layout dialog never
    // touches the filter table and the other way round.
    FormUnit = layout ? fuSystemGridLayoutEditDialog : fuSystemGridFilterEditDialog;
    setObjectName(layout ? QStringLiteral("FrmSystemGridLayoutEditDialog")
                         : QStringLiteral("FrmSystemGridFilterEditDialog"));
    resize(520, 250);
    setEditTable(layout ? QStringLiteral("Users_Layouts") : QStringLiteral("Users_Filters"),
                 layout ? dtUserLayouts : dtUserFilters);
    setEntityTitle(layout ? QStringLiteral("0062") : QStringLiteral("0052"));

    auto *grid = new QGridLayout(fieldsPanel());
    LblName = new QLabel(fieldsPanel());
    LblName->setObjectName(layout ? QStringLiteral("LblLayoutName") : QStringLiteral("LblFilterName"));
    EdtName = new QLineEdit(fieldsPanel());
    EdtName->setObjectName(layout ? QStringLiteral("EdtLayoutName") : QStringLiteral("EdtFilterName"));
    LblFormName = new QLabel(fieldsPanel());
    LblFormName->setObjectName(QStringLiteral("LblFormName"));
    EdtFormName = new QLineEdit(fieldsPanel());
    EdtFormName->setObjectName(QStringLiteral("EdtFormName"));
    // The form name is shown but not editable; readFields fills it from the grid unit or from the
    // stored row.
    EdtFormName->setEnabled(false);
    LblFormName->setBuddy(EdtFormName);
    grid->addWidget(LblName, 0, 0);
    grid->addWidget(EdtName, 0, 1);
    grid->addWidget(LblFormName, 1, 0);
    grid->addWidget(EdtFormName, 1, 1);
    // Only layout dialogs create the auto-width check box; it is read-only too and sits under the
    // fields in the second column.
    if (layout) {
        ChkAutoWidthInd = new QCheckBox(fieldsPanel());
        ChkAutoWidthInd->setObjectName(QStringLiteral("ChkAutoWidthInd"));
        ChkAutoWidthInd->setEnabled(false);
        grid->addWidget(ChkAutoWidthInd, 2, 1);
    }
    // The empty fourth row takes the spare height, which keeps the fields at the top.
    grid->setRowStretch(3, 1);

    const QString nameField = layout ? QStringLiteral("GridLayoutName") : QStringLiteral("GridFilterName");
    // This is the only field registered here, so Load reaches it as the first entry of fields().
    const int name = addField(LblName, EdtName, nameField, true);
    // Unique per user and grid window, whatever the letter case.
    const QString table = layout ? QStringLiteral("USERS_LAYOUTS") : QStringLiteral("USERS_FILTERS");
    const QString param =
        layout ? QStringLiteral("ALayoutNameUpperCased") : QStringLiteral("AFilterNameUpperCased");
    // Counts rows of the same user and grid form that have the same name, comparing form and name
    // in upper case. RecordID <> :APk leaves out the record being edited, so saving it unchanged
    // does not count itself; %3 turns the parameter name into its placeholder.
    setUnique(name,
              QStringLiteral("SELECT COUNT(*) AS DupeCount FROM %1 WHERE ( UsersRecordID = :AUserPk ) AND "
                             "( UCase( GridFormName ) = :AFormNameUpperCased ) AND ( UCase( %2 ) = :%3 ) AND "
                             "( RecordID <> :APk )")
                  .arg(table, nameField, param),
              param, {}, vmUniqueWithinGrid);
}

void TFrmASystemGridEditDialog::Load(const QString &caption, TFormUnit gridUnit, const QString &data,
                                     bool autoWidth)
{
    m_gridUnit = gridUnit;
    m_data = data;
    m_autoWidth = autoWidth;
    // The duplicate count needs the user and the grid.
    Field &f = const_cast<Field &>(fields().front());
    // The form unit name is upper-cased to match the UCase comparison in the query.
    f.dupeParams.insert(QStringLiteral("AUserPk"), ZtCurrentUser().RecordID);
    f.dupeParams.insert(QStringLiteral("AFormNameUpperCased"), ZtFormUnitName(gridUnit).toUpper());
    LoadRecord(caption);
}

void TFrmASystemGridEditDialog::readFields()
{
    TFrmAEditBase::readFields();
    // A new record takes its form name and auto-width value from what the launcher passed; an
    // existing one shows what is stored.
    if (RequestedMode == faNew) {
        EdtFormName->setText(ZtFormUnitName(m_gridUnit));
        if (ChkAutoWidthInd)
            ChkAutoWidthInd->setChecked(m_autoWidth);
    } else {
        EdtFormName->setText(ZtFieldToStr(TblEditMain->value(QStringLiteral("GridFormName"))));
        if (ChkAutoWidthInd)
            ChkAutoWidthInd->setChecked(
                ZtIndToBool(ZtFieldToStr(TblEditMain->value(QStringLiteral("GridAutoWidthInd")))));
    }
}

void TFrmASystemGridEditDialog::writeFields()
{
    TFrmAEditBase::writeFields();
    // The owning user is written only on creation, so a modify keeps the stored owner.
    if (RequestedMode == faNew)
        TblEditMain->setValue(QStringLiteral("UsersRecordID"), ZtCurrentUser().RecordID);
    TblEditMain->setValue(QStringLiteral("GridFormName"), EdtFormName->text());
    // The data column always receives the data passed to Load, on modify as well.
    TblEditMain->setValue(m_layout ? QStringLiteral("GridLayoutData") : QStringLiteral("GridFilterData"),
                          m_data);
    if (ChkAutoWidthInd)
        TblEditMain->setValue(QStringLiteral("GridAutoWidthInd"), ZtBoolToInd(ChkAutoWidthInd->isChecked()));
}

void TFrmASystemGridEditDialog::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    const QString name = ZtLocalizeControl(m_layout ? QStringLiteral("0067") : QStringLiteral("0055"));
    LblName->setText(name);
    ZtSetHint(EdtName, name);
    const QString form = ZtLocalizeControl(m_layout ? QStringLiteral("0064") : QStringLiteral("0054"));
    LblFormName->setText(form);
    ZtSetHint(EdtFormName, form);
    if (ChkAutoWidthInd) {
        ChkAutoWidthInd->setText(ZtLocalizeControl(QStringLiteral("0065")));
        ZtSetHint(ChkAutoWidthInd, ZtLocalizeControl(QStringLiteral("0066")));
    }
}

namespace {
int launch(bool layout, int accessMode, const QString &gridCaption, TFormUnit gridUnit, int recordId,
           const QString &data, bool autoWidth, const TZtOpenerCallback &callback)
{
    // New uses a fixed localized caption; other modes fill the localized text with the grid's
    // caption.
    const QString caption =
        accessMode == faNew
            ? ZtLocalizeControl(layout ? QStringLiteral("0060") : QStringLiteral("0050"))
            : ZtLocalizeControl(layout ? QStringLiteral("0061") : QStringLiteral("0051"), gridCaption);
    // The first lambda creates the subclass that matches the flag; the second casts it to the
    // shared base and loads it with the caption, grid unit, data and auto-width value.
    return ZtLaunchModal(
        [&]() -> TFrmAABase * {
            if (layout)
                return new TFrmSystemGridLayoutEditDialog(ZtMainForm(), accessMode, callback, recordId);
            return new TFrmSystemGridFilterEditDialog(ZtMainForm(), accessMode, callback, recordId);
        },
        [&](TFrmAABase *w) {
            static_cast<TFrmASystemGridEditDialog *>(w)->Load(caption, gridUnit, data, autoWidth);
        });
}
} // namespace

int TFrmSystemGridLayoutEditDialog::Launch(int accessMode, const QString &gridCaption, TFormUnit gridUnit,
                                           int recordId, const QString &layoutData, bool autoWidth,
                                           TZtOpenerCallback callback)
{
    return launch(true, accessMode, gridCaption, gridUnit, recordId, layoutData, autoWidth, callback);
}

int TFrmSystemGridFilterEditDialog::Launch(int accessMode, const QString &gridCaption, TFormUnit gridUnit,
                                           int recordId, const QString &filterData,
                                           TZtOpenerCallback callback)
{
    // Filter dialogs pass true for auto-width; only layout dialogs create the check box that shows
    // this value.
    return launch(false, accessMode, gridCaption, gridUnit, recordId, filterData, true, callback);
}
