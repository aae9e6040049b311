/*
 * Edit window for one dictionary data group. The base constructor receives the form unit, the
 * table, the data type and the localization codes. The constructor then adds a label text and a
 * grid caption to each of the English and Italian panels and binds each to its column.
 * FormLocalizeControls runs the base's own localization first and then captions the four controls
 * added here. Launch opens the window, or brings it forward, named by the group code.
 */
#include "ui/refdata/TFrmSetupDataGroupEditForm.h"

#include "core/data/ZtDataAccess.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/ZtLaunch.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TFrmSetupDataGroupEditForm::TFrmSetupDataGroupEditForm(QWidget *owner, int accessMode,
                                                       TZtOpenerCallback callback, int recordId)
    : TFrmADictionaryEditBase(owner, accessMode, std::move(callback), recordId, fuSetupDataGroupEditForm,
                              "0120", QStringLiteral("DataIndicatorGroup"), dtDataGroup, "012B", "012C")
{
    resize(760, 300);
    LblLabelEng = addLabel(PnlEng, QStringLiteral("LblLabelEng"));
    EdtLabelEng = addLineEdit(PnlEng, QStringLiteral("EdtLabelEng"));
    LblGridEng = addLabel(PnlEng, QStringLiteral("LblGridEng"));
    EdtGridENG = addLineEdit(PnlEng, QStringLiteral("EdtGridENG"));
    LblLabelIta = addLabel(PnlIta, QStringLiteral("LblLabelIta"));
    EdtLabelIta = addLineEdit(PnlIta, QStringLiteral("EdtLabelIta"));
    LblGridIta = addLabel(PnlIta, QStringLiteral("LblGridIta"));
    EdtGridITA = addLineEdit(PnlIta, QStringLiteral("EdtGridITA"));
    // Each tuple pairs a language grid with a label and its control. The rows go in order: label
    // text first, then grid caption.
    for (auto [grid, label, control] :
         {std::tuple{engGrid(), LblLabelEng, EdtLabelEng}, std::tuple{engGrid(), LblGridEng, EdtGridENG},
          std::tuple{itaGrid(), LblLabelIta, EdtLabelIta}, std::tuple{itaGrid(), LblGridIta, EdtGridITA}})
        placeRow(grid, label, control);
    // Labels are required, grid captions are not; groups are not checked for repeats.
    addField(LblLabelEng, EdtLabelEng, QStringLiteral("LabelENG"), true);
    addField(LblLabelIta, EdtLabelIta, QStringLiteral("LabelITA"), true);
    // These two are registered without the true flag that the label texts pass.
    addField(LblGridEng, EdtGridENG, QStringLiteral("GridENG"));
    addField(LblGridIta, EdtGridITA, QStringLiteral("GridITA"));
}

void TFrmSetupDataGroupEditForm::FormLocalizeControls()
{
    TFrmADictionaryEditBase::FormLocalizeControls();
    // Both languages share the caption codes for label and grid caption; only the hint codes
    // differ by language.
    localize(LblLabelEng, "012D", EdtLabelEng, "012F");
    localize(LblGridEng, "012E", EdtGridENG, "012H");
    localize(LblLabelIta, "012D", EdtLabelIta, "012G");
    localize(LblGridIta, "012E", EdtGridITA, "012I");
}

QPointer<TFrmAABase> TFrmSetupDataGroupEditForm::Launch(int accessMode, const QString &groupCode,
                                                        int recordId, TZtOpenerCallback callback)
{
    // The two codes are the caption texts handed to launch, and the group code becomes the caption
    // key. When a window is built, the lambda parents it to the active MDI child and moves the
    // callback into it.
    return launch(accessMode, "0129", "012A", groupCode, [&] {
        return new TFrmSetupDataGroupEditForm(ZtActiveMdiChild(), accessMode, std::move(callback), recordId);
    });
}
