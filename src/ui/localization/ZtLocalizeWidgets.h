#pragma once

#include "core/localization/ZtCode.h"

#include <QString>

class QAction;
class QComboBox;
class QWidget;

// A control's hint, kept whole. Of a "short|long" hint the tool tip shows the short part and the
// status line the long part; any other hint (also "short >> explanation") shows whole in both.
void ZtSetHint(QWidget *control, const QString &hint);
QString ZtHint(const QWidget *control);
// The part after "|", or the whole hint, as shown.
QString ZtLongHint(const QString &hint);
// Loads the toolkit's own translations for the interface language ("1" English, "2" Italian).
void ZtLoadToolkitTranslations(const QString &language);
// A hint as shown in the tool tip, the status line and to screen readers ("&&" read as "&").
QString ZtHintDisplayText(QString text);

// Header control: a label gets the group's label. Other kinds raise
// "Time To Add AHeader (<class>) To ZtLocalizeLoadGroupControls!".
void ZtLocalizeLoadGroupControls(const QString &groupCode, QWidget *header);

// Label (label or progress bar), editor hint (any text-based editor), unit (line edit) and survey
// help (memo or line edit), in that order; each may be null. An unsupported kind raises the
// "Time To Add ..." error after the earlier controls were set.
void ZtLocalizeLoadFieldControls(const QString &fieldCode, QWidget *label, QWidget *editor,
                                 QWidget *surveyHelp, QWidget *unit);

void ZtLocalizeMenuItem(QAction *item, const QString &captionCode, const QString &hintCode);
// Gives each present target the caption and the hint.
void ZtSetCaptionAndHint(const QString &caption, const QString &hint, QAction *item1, QAction *item2,
                         QWidget *control);

// Accessible names and descriptions for a window's controls: a control named by a label (its
// buddy) takes the label's text as name; every control with a hint takes its long part as
// description.
void ZtApplyAccessibleTexts(QWidget *window);

// Replaces the items of a drop-down list with a code table's rows, in table order.
void ZtCodeLoadCbx(TZtCode table, QComboBox *box, int column, bool descriptionOnly);
