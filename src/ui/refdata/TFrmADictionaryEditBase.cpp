/*
 * Builds the shared edit window for indicator dictionary entries: a table box, a group box whose
 * items depend on the chosen table, and English and Italian panels whose grids subclasses fill
 * with their own rows. Changing the table reloads the group list and then calls the tableChanged,
 * groupChanged and updateEnabling hooks in that order; changing the group calls the last two. The
 * group field is checked as required only while its box is enabled, and updateEnabling enables it
 * in New or Modify only once a table is chosen. Closing the window after a save re-reads the
 * dictionary once.
 */
#include "ui/refdata/TFrmADictionaryEditBase.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/data/ZtDataAccess.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/TValidator.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/refdata/TZtMemo.h"
#include "ui/refdata/ZtRefData.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TFrmADictionaryEditBase::TFrmADictionaryEditBase(QWidget *owner, int accessMode, TZtOpenerCallback callback,
                                                 int recordId, TFormUnit unit, const char *titleCode,
                                                 const QString &table, int dataTableNo,
                                                 const char *tableLabelCode, const char *groupLabelCode)
    : TFrmAEditBaseMdiChild(owner, accessMode, std::move(callback), recordId, 0, 0),
      m_tableLabelCode(tableLabelCode), m_groupLabelCode(groupLabelCode)
{
    FormUnit = unit;
    setEntityTitle(QLatin1String(titleCode));
    setEditTable(table, dataTableNo);
    auto *column = new QVBoxLayout(fieldsPanel());
    m_top = new QGridLayout;
    m_top->setColumnStretch(1, 1);
    column->addLayout(m_top);
    LblDataTable = addLabel(fieldsPanel(), QStringLiteral("LblDataTable"));
    CbxDataTable = new TZtComboBox(fieldsPanel());
    CbxDataTable->setObjectName(QStringLiteral("CbxDataTable"));
    LblDataGroup = addLabel(fieldsPanel(), QStringLiteral("LblDataGroup"));
    CbxDataGroup = new TZtComboBox(fieldsPanel());
    CbxDataGroup->setObjectName(QStringLiteral("CbxDataGroup"));
    placeRow(m_top, LblDataTable, CbxDataTable, Qt::AlignLeft);
    placeRow(m_top, LblDataGroup, CbxDataGroup);
    // The table box shows descriptions only and starts with nothing chosen; loadCodes blocks
    // signals, so no table change runs during construction.
    loadCodes(CbxDataTable, ZtCode_DATA_TABLE, true);
    CbxDataTable->setMinimumWidth(160);

    // Both language panels come from the same helper; their grids are kept for subclasses through
    // engGrid and itaGrid.
    const TZtLanguagePanel eng = ZtMakeLanguagePanel(fieldsPanel(), "PnlEng", "HdrEng");
    const TZtLanguagePanel ita = ZtMakeLanguagePanel(fieldsPanel(), "PnlIta", "HdrIta");
    PnlEng = eng.panel;
    HdrEng = eng.header;
    m_eng = eng.grid;
    PnlIta = ita.panel;
    HdrIta = ita.header;
    m_ita = ita.grid;
    auto *languages = new QHBoxLayout;
    languages->addWidget(PnlEng);
    languages->addWidget(PnlIta);
    column->addLayout(languages, 1);

    addField(LblDataTable, CbxDataTable, QStringLiteral("DataTable"), true);
    // Registered as required only while enabled, so an empty group box is no error while no table
    // is chosen and the box is disabled.
    addFieldRequiredWhileEnabled(LblDataGroup, CbxDataGroup, QStringLiteral("DataGroup"));
    connect(CbxDataTable, &QComboBox::currentIndexChanged, this, [this] { onTableChanged(); });
    connect(CbxDataGroup, &QComboBox::currentIndexChanged, this, [this] {
        groupChanged();
        // Enabling is re-evaluated after the subclass reacts to the new group.
        updateEnabling();
    });
}

QLabel *TFrmADictionaryEditBase::addLabel(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QLineEdit *TFrmADictionaryEditBase::addLineEdit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

TZtMemo *TFrmADictionaryEditBase::addMemo(QWidget *parent, const QString &name, int height)
{
    auto *m = new TZtMemo(parent);
    m->setObjectName(name);
    m->setFixedHeight(height);
    return m;
}

void TFrmADictionaryEditBase::placeRow(QGridLayout *grid, QLabel *label, QWidget *control,
                                       Qt::Alignment alignment)
{
    // QGridLayout::rowCount is at least 1 even for an empty grid, so the first row is placed
    // explicitly at 0 and each later one goes below the last.
    const int row = grid->count() == 0 ? 0 : grid->rowCount();
    grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(control, row, 1, alignment);
}

int TFrmADictionaryEditBase::addFieldRequiredWhileEnabled(QLabel *label, QWidget *control,
                                                          const QString &fieldName)
{
    const int field = addField(label, control, fieldName);
    m_requiredWhileEnabled.insert(field);
    return field;
}

void TFrmADictionaryEditBase::localize(QLabel *label, const char *labelCode, QWidget *control,
                                       const char *hintCode)
{
    label->setText(ZtLocalizeControl(QLatin1String(labelCode)));
    ZtSetHint(control, ZtLocalizeControl(QLatin1String(hintCode)));
}

void TFrmADictionaryEditBase::loadCodes(QComboBox *box, TZtCode table, bool descriptionOnly)
{
    const bool blocked = box->blockSignals(true);
    // Column 1 of the code table fills the items; each item then stores its code as item data,
    // which tableCode reads back.
    ZtCodeLoadCbx(table, box, 1, descriptionOnly);
    for (int i = 0; i < box->count(); ++i)
        box->setItemData(i, ZtIndexToCode(table, i));
    // No entry is chosen after a reload; with signals still blocked, this reset fires no change
    // handler.
    box->setCurrentIndex(-1);
    box->blockSignals(blocked);
}

QPointer<TFrmAABase> TFrmADictionaryEditBase::launch(int accessMode, const char *newCaptionCode,
                                                     const char *editCaptionCode, const QString &key,
                                                     const std::function<TFrmAEditBase *()> &create)
{
    // In New mode the caption has no record key; otherwise the key is passed into the edit
    // caption.
    return ZtLaunchEditWindow(accessMode == faNew ? ZtLocalizeControl(QLatin1String(newCaptionCode))
                                                  : ZtLocalizeControl(QLatin1String(editCaptionCode), key),
                              accessMode, create);
}

QString TFrmADictionaryEditBase::tableCode() const
{
    return CbxDataTable->currentData().toString();
}

bool TFrmADictionaryEditBase::editing() const
{
    return RequestedMode == faNew || RequestedMode == faModify;
}

void TFrmADictionaryEditBase::onTableChanged()
{
    // Each table has its own groups; a new table starts with no group chosen.
    static const TZtCode groupTables[] = {ZtCode_DATA_GROUP_LAKE, ZtCode_DATA_GROUP_SHORE,
                                          ZtCode_DATA_GROUP_SURVEY};
    const int entry = CbxDataTable->currentIndex();
    // The table box index chooses the group table: index 0 the lake groups, 1 the shore groups, 2
    // the survey groups; -1 (no table) or any other index empties the group box.
    if (entry >= 0 && entry < int(std::size(groupTables))) {
        loadCodes(CbxDataGroup, groupTables[entry], false);
    } else {
        // Cleared with signals blocked so the group handler does not also run; groupChanged is
        // called explicitly below instead.
        const bool blocked = CbxDataGroup->blockSignals(true);
        CbxDataGroup->clear();
        CbxDataGroup->blockSignals(blocked);
    }
    // Subclasses see the new table before the group reset, and enabling is applied last so it
    // reflects both.
    tableChanged();
    groupChanged();
    updateEnabling();
}

void TFrmADictionaryEditBase::updateEnabling()
{
    // Outside New and Modify the group box's enabled state is left as it is.
    if (editing())
        CbxDataGroup->setEnabled(CbxDataTable->currentIndex() >= 0);
}

void TFrmADictionaryEditBase::readFields()
{
    TFrmAEditBase::readFields();
    ZtSetMemoSizes(this);
    // After loading a record the group box's enabled state must match the table that was read.
    updateEnabling();
}

void TFrmADictionaryEditBase::checkFieldExtra(int field)
{
    QWidget *control = fields()[std::size_t(field)].control;
    // A field registered through addFieldRequiredWhileEnabled is reported as missing only while
    // its control is enabled and empty.
    if (m_requiredWhileEnabled.contains(field) && control->isEnabled() && isEmptyValue(control))
        validator()->report(vlError, vmRequiredField);
}

void TFrmADictionaryEditBase::FormLocalizeControls()
{
    TFrmAEditBase::FormLocalizeControls();
    // The label code also serves as the hint code for both boxes.
    localize(LblDataTable, m_tableLabelCode, CbxDataTable, m_tableLabelCode);
    localize(LblDataGroup, m_groupLabelCode, CbxDataGroup, m_groupLabelCode);
    HdrEng->setText(ZtLocalizeControl(QStringLiteral("000U")));
    HdrIta->setText(ZtLocalizeControl(QStringLiteral("000V")));
}

void TFrmADictionaryEditBase::closeEvent(QCloseEvent *event)
{
    // The flag keeps the dictionary from being re-read more than once, even if the close event
    // arrives again.
    if (Saved && !m_dictionaryReread) {
        m_dictionaryReread = true;
        ZtRereadDictionary();
    }
    TFrmAEditBaseMdiChild::closeEvent(event);
}
