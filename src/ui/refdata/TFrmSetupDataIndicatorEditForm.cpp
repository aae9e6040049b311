/*
 * Edit window for one dictionary data indicator. The base supplies the table and group boxes and
 * the English and Italian panels. The constructor adds two combo boxes that name the field, one by
 * field name and one by description; follow keeps them on the same position. It then builds one
 * Language set of controls per panel and registers the fields in the order they are checked. The
 * overrides react to the base's boxes. tableChanged sets the label preview width. groupChanged
 * refills both field boxes. updateEnabling turns the field boxes and the help memos on or off.
 * writeFields clears help outside table "3".
 */
#include "ui/refdata/TFrmSetupDataIndicatorEditForm.h"

#include "ui/forms/TZtLookupBox.h"

#include "core/data/ZtDataAccess.h"
#include "core/data/ZtDataSet.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/ZtLaunch.h"
#include "ui/refdata/TZtMemo.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {
// Data-entry windows give a label 236 pixels, the survey window 280.
constexpr int kLabelWidth = 236;
constexpr int kSurveyLabelWidth = 280;
// This is the index in the table box that gets the survey label width in tableChanged.
constexpr int kSurveyEntry = 2;

// Chooses the same position in the other box without running its handlers.
void follow(QComboBox *from, QComboBox *to)
{
    // blockSignals returns the earlier state, and restoring it keeps an outer block in force.
    // Without blocking, `to` would emit currentIndexChanged and run its own follow back into
    // `from`.
    const bool blocked = to->blockSignals(true);
    to->setCurrentIndex(from->currentIndex());
    to->blockSignals(blocked);
}
} // namespace

TFrmSetupDataIndicatorEditForm::TFrmSetupDataIndicatorEditForm(QWidget *owner, int accessMode,
                                                               TZtOpenerCallback callback, int recordId)
    : TFrmADictionaryEditBase(owner, accessMode, std::move(callback), recordId, fuSetupDataIndicatorEditForm,
                              "0130", QStringLiteral("DataIndicator"), dtDataIndicator, "013E", "013F")
{
    resize(790, 540);
    LblDataField = addLabel(fieldsPanel(), QStringLiteral("LblDataField"));
    // Both boxes sit in one row widget, so placeRow sees a single control beside the one label.
    auto *fieldBoxes = new QWidget(fieldsPanel());
    fieldBoxes->setObjectName(QStringLiteral("PnlDataField"));
    auto *row = new QHBoxLayout(fieldBoxes);
    row->setContentsMargins(0, 0, 0, 0);
    CbxDataFieldName = new TZtComboBox(fieldBoxes);
    CbxDataFieldName->setObjectName(QStringLiteral("CbxDataFieldName"));
    CbxDataFieldDesc = new TZtComboBox(fieldBoxes);
    CbxDataFieldDesc->setObjectName(QStringLiteral("CbxDataFieldDesc"));
    // With a stretch of 1 each, the two boxes split the row equally.
    row->addWidget(CbxDataFieldName, 1);
    row->addWidget(CbxDataFieldDesc, 1);
    placeRow(topGrid(), LblDataField, fieldBoxes);
    // Picking a name selects the description at the same index, and the other way round. This
    // relies on groupChanged filling both boxes from the same position in the loaded lists.
    connect(CbxDataFieldName, &QComboBox::currentIndexChanged, this,
            [this] { follow(CbxDataFieldName, CbxDataFieldDesc); });
    connect(CbxDataFieldDesc, &QComboBox::currentIndexChanged, this,
            [this] { follow(CbxDataFieldDesc, CbxDataFieldName); });

    // The object-name suffix is "Eng" or "Ita". The uppercase suffix is used only for the grid
    // caption's object name.
    Eng = buildLanguage(PnlEng, engGrid(), QStringLiteral("Eng"), QStringLiteral("ENG"));
    Ita = buildLanguage(PnlIta, itaGrid(), QStringLiteral("Ita"), QStringLiteral("ITA"));

    // Checked in this order: table, group, field, then label and hint of each language.
    addFieldRequiredWhileEnabled(LblDataField, CbxDataFieldName, QStringLiteral("DataField"));
    // Both boxes bind to the same DataField column, and each is required only while enabled.
    // updateEnabling enables them once a group is chosen.
    addFieldRequiredWhileEnabled(LblDataField, CbxDataFieldDesc, QStringLiteral("DataField"));
    // The first loop registers the required label and hint, English then Italian. The second
    // registers the optional grid caption, help and unit.
    for (auto [language, suffix] :
         {std::pair{&Eng, QStringLiteral("ENG")}, std::pair{&Ita, QStringLiteral("ITA")}}) {
        addField(language->LblLabel, language->EdtLabel, QStringLiteral("Label") + suffix, true);
        addField(language->LblHint, language->MmoHint, QStringLiteral("Hint") + suffix, true);
    }
    for (auto [language, suffix] :
         {std::pair{&Eng, QStringLiteral("ENG")}, std::pair{&Ita, QStringLiteral("ITA")}}) {
        addField(language->LblGrid, language->EdtGrid, QStringLiteral("Grid") + suffix);
        addField(language->LblHelp, language->MmoHelp, QStringLiteral("Help") + suffix);
        addField(language->LblUnit, language->EdtUnit, QStringLiteral("Unit") + suffix);
    }
    // This sizes the label previews for the table selected when the window opens.
    tableChanged();
}

TFrmSetupDataIndicatorEditForm::Language
TFrmSetupDataIndicatorEditForm::buildLanguage(QFrame *panel, QGridLayout *grid, const QString &suffix,
                                              const QString &fieldSuffix)
{
    // For example, stem "LblLabel" with suffix "Eng" gives "LblLabelEng".
    auto name = [&suffix](const char *stem) { return QLatin1String(stem) + suffix; };
    // The braces value-initialize the struct, so every pointer is null until it is assigned.
    Language l{};
    l.LblLabel = addLabel(panel, name("LblLabel"));
    l.EdtLabel = addLineEdit(panel, name("EdtLabel"));
    l.LblLabelSize = addLabel(panel, name("LblLabel") + QStringLiteral("Size"));
    // The box frame shows the preview's edges, so the fixed width is visible.
    l.LblLabelSize->setFrameShape(QFrame::Box);
    l.LblGrid = addLabel(panel, name("LblGrid"));
    l.EdtGrid = addLineEdit(panel, QStringLiteral("EdtGrid") + fieldSuffix);
    l.LblHint = addLabel(panel, name("LblHint"));
    l.MmoHint = addMemo(panel, name("MmoHint"), 44);
    l.LblHelp = addLabel(panel, name("LblHelp"));
    l.MmoHelp = addMemo(panel, name("MmoHelp"), 100);
    l.LblUnit = addLabel(panel, name("LblUnit"));
    l.EdtUnit = addLineEdit(panel, name("EdtUnit"));
    l.EdtUnit->setMaximumWidth(160);

    // Each label over its control: the Italian captions are long, and the preview needs the width.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 0);
    // Each widget takes one cell, so using count() as the row puts each control on the next row
    // below the last. The preview and unit are left-aligned so their fixed and maximum widths hold
    // instead of stretching.
    for (QWidget *w :
         std::initializer_list<QWidget *>{l.LblLabel, l.EdtLabel, l.LblLabelSize, l.LblGrid, l.EdtGrid,
                                          l.LblHint, l.MmoHint, l.LblHelp, l.MmoHelp, l.LblUnit, l.EdtUnit})
        grid->addWidget(w, grid->count(), 0,
                        w == l.LblLabelSize || w == l.EdtUnit ? Qt::AlignLeft : Qt::Alignment());
    // An empty stretching row after the last control keeps the controls at the top.
    grid->setRowStretch(grid->rowCount(), 1);
    QLabel *preview = l.LblLabelSize;
    // The preview shows the label exactly as typed, at the fixed width that tableChanged set.
    connect(l.EdtLabel, &QLineEdit::textChanged, preview, &QLabel::setText);
    return l;
}

void TFrmSetupDataIndicatorEditForm::tableChanged()
{
    // Index 2 of the table box gives 280 pixels; any other index, including -1, gives 236.
    const int width = CbxDataTable->currentIndex() == kSurveyEntry ? kSurveyLabelWidth : kLabelWidth;
    Eng.LblLabelSize->setFixedWidth(width);
    Ita.LblLabelSize->setFixedWidth(width);
}

void TFrmSetupDataIndicatorEditForm::groupChanged()
{
    // The fields of the chosen group, in the code table's order; none chosen.
    QStringList names;
    QStringList descriptions;
    QStringList codes;
    // The group's code is read from the box's item data. names, descriptions and codes come back
    // in parallel, so item i in either box carries codes[i] as its data.
    ZtLoadDataFieldLists(CbxDataGroup->currentData().toString(), names, descriptions, codes);
    for (auto [box, items] :
         {std::pair{CbxDataFieldName, &names}, std::pair{CbxDataFieldDesc, &descriptions}}) {
        // Blocking keeps the refill from running follow. Index -1 leaves no field chosen after the
        // group changes.
        const bool blocked = box->blockSignals(true);
        box->clear();
        for (int i = 0; i < items->size(); ++i)
            box->addItem(items->at(i), codes.at(i));
        box->setCurrentIndex(-1);
        box->blockSignals(blocked);
    }
}

void TFrmSetupDataIndicatorEditForm::updateEnabling()
{
    TFrmADictionaryEditBase::updateEnabling();
    // Outside editing, only the base's enabling applies.
    if (!editing())
        return;
    // The field boxes have items only once a group is chosen.
    const bool groupChosen = CbxDataGroup->currentIndex() >= 0;
    CbxDataFieldName->setEnabled(groupChosen);
    CbxDataFieldDesc->setEnabled(groupChosen);
    // Survey help exists only for survey fields.
    const bool survey = tableCode() == QLatin1String("3");
    Eng.MmoHelp->setEnabled(survey);
    Ita.MmoHelp->setEnabled(survey);
}

void TFrmSetupDataIndicatorEditForm::writeFields()
{
    // The base writes every field first, so the help values it stored are then replaced with
    // nulls.
    TFrmADictionaryEditBase::writeFields();
    // Help texts belong to survey fields only: an indicator moved to another table drops them.
    if (tableCode() != QLatin1String("3"))
        for (const char *field : {"HelpENG", "HelpITA"})
            TblEditMain->setValue(QLatin1String(field), QVariant());
}

void TFrmSetupDataIndicatorEditForm::FormLocalizeControls()
{
    TFrmADictionaryEditBase::FormLocalizeControls();
    // Both field boxes share one caption code and one hint code.
    localize(LblDataField, "013G", CbxDataFieldName, "013G");
    localize(LblDataField, "013G", CbxDataFieldDesc, "013G");
    // The hint codes are in the order label, grid caption, hint, help, unit, which matches the
    // localize calls below.
    const char *const english[] = {"013M", "013N", "013O", "013P", "013Q"};
    const char *const italian[] = {"013R", "013S", "013T", "013U", "013V"};
    for (auto [l, hints] : {std::pair{&Eng, english}, std::pair{&Ita, italian}}) {
        localize(l->LblLabel, "013H", l->EdtLabel, hints[0]);
        localize(l->LblGrid, "013I", l->EdtGrid, hints[1]);
        localize(l->LblHint, "013J", l->MmoHint, hints[2]);
        localize(l->LblHelp, "013K", l->MmoHelp, hints[3]);
        localize(l->LblUnit, "013L", l->EdtUnit, hints[4]);
    }
}

QPointer<TFrmAABase> TFrmSetupDataIndicatorEditForm::Launch(int accessMode, const QString &field,
                                                            int recordId, TZtOpenerCallback callback)
{
    // The two codes are caption texts handed to launch, and the field text becomes the caption
    // key. When a window is built, the lambda parents it to the active MDI child.
    return launch(accessMode, "013C", "013D", field, [&] {
        return new TFrmSetupDataIndicatorEditForm(ZtActiveMdiChild(), accessMode, std::move(callback),
                                                  recordId);
    });
}
