/*
 * Puts localized texts onto Qt widgets and actions: captions, hints, field labels, units, help
 * texts and code-list items. A hint is stored whole in a dynamic property and split at the first
 * "|" into a short tool tip and a long status tip, so later readers such as ZtApplyAccessibleTexts
 * can still get both parts. The loaders check each supplied control's class with qobject_cast and
 * throw an EZtError naming that class and the routine for any kind they don't handle. Toolkit
 * translations live in one static translator that is replaced each time the interface language is
 * loaded.
 */
#include "ui/localization/ZtLocalizeWidgets.h"

#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTextEdit>

namespace {
// Never returns: callers rely on the throw to skip any code after the call that assumes a
// supported control.
[[noreturn]] void timeToAdd(const char *what, const QWidget *control, const char *routine)
{
    throw EZtError(QStringLiteral("Time To Add %1 (%2) To %3!")
                       .arg(QLatin1String(what), QLatin1String(control->metaObject()->className()),
                            QLatin1String(routine)));
}

// Fills either memo kind; returns false for any other widget so the caller can raise its own
// error.
bool setMemoText(QWidget *w, const QString &text)
{
    if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
        p->setPlainText(text);
        return true;
    }
    if (auto *t = qobject_cast<QTextEdit *>(w)) {
        t->setPlainText(text);
        return true;
    }
    return false;
}
} // namespace

namespace {
const char *const kHintProperty = "ztHint";
}

void ZtSetHint(QWidget *control, const QString &hint)
{
    // "short|long": the tool tip shows the short part, the status line the long part.
    const int bar = hint.indexOf(QLatin1Char('|'));
    // The whole text is kept in the property, so ZtHint returns both parts and not only what the
    // tool tip shows.
    control->setProperty(kHintProperty, hint);
    // Example: "Depth|Maximum depth" gives the tool tip "Depth" and the status tip "Maximum
    // depth"; a hint without "|" shows whole in both.
    control->setToolTip(ZtHintDisplayText(bar < 0 ? hint : hint.left(bar)));
    control->setStatusTip(ZtLongHint(hint));
}

QString ZtHint(const QWidget *control)
{
    return control->property(kHintProperty).toString();
}

QString ZtLongHint(const QString &hint)
{
    const int bar = hint.indexOf(QLatin1Char('|'));
    // Only the first "|" splits; everything after it, including any later "|", is the long part.
    return ZtHintDisplayText(bar < 0 ? hint : hint.mid(bar + 1));
}

QString ZtHintDisplayText(QString text)
{
    // The texts also serve as captions, where "&&" stands for one "&"; a hint is read as it stands.
    return text.replace(QLatin1String("&&"), QLatin1String("&"));
}

void ZtLocalizeLoadGroupControls(const QString &groupCode, QWidget *header)
{
    const QString label = ZtLocalizeGroupLabel(groupCode);
    if (!header)
        return;
    // A null header is skipped above; any non-label header throws.
    if (auto *l = qobject_cast<QLabel *>(header))
        l->setText(label);
    else
        timeToAdd("AHeader", header, "ZtLocalizeLoadGroupControls");
}

void ZtLocalizeLoadFieldControls(const QString &fieldCode, QWidget *label, QWidget *editor,
                                 QWidget *surveyHelp, QWidget *unit)
{
    static const char *const routine = "ZtLocalizeLoadFieldControls";
    const TZtIndicatorTexts texts = ZtLocalizeFieldTexts(fieldCode);
    if (label) {
        if (auto *l = qobject_cast<QLabel *>(label))
            l->setText(texts.Label);
        else if (auto *bar = qobject_cast<QProgressBar *>(label))
            bar->setFormat(texts.Label);
        else
            timeToAdd("ALabel", label, routine);
    }
    if (editor) {
        // Any text-based editor is accepted; the check happens before the hint is set, so an
        // unsupported editor gets no hint.
        const bool textEditor = qobject_cast<QLineEdit *>(editor) ||
                                qobject_cast<QAbstractSpinBox *>(editor) ||
                                qobject_cast<QComboBox *>(editor) || qobject_cast<QPlainTextEdit *>(editor) ||
                                qobject_cast<QTextEdit *>(editor);
        if (!textEditor)
            timeToAdd("AEditor", editor, routine);
        ZtSetHint(editor, texts.Hint);
    }
    if (unit) {
        auto *e = qobject_cast<QLineEdit *>(unit);
        // Because timeToAdd throws, the setText below is reached only with a line edit.
        if (!e)
            timeToAdd("AUnitOfMeasure", unit, routine);
        e->setText(texts.Unit);
    }
    if (surveyHelp) {
        if (auto *e = qobject_cast<QLineEdit *>(surveyHelp))
            e->setText(texts.Help);
        else if (!setMemoText(surveyHelp, texts.Help))
            timeToAdd("ASurveyHelper", surveyHelp, routine);
    }
}

void ZtLocalizeMenuItem(QAction *item, const QString &captionCode, const QString &hintCode)
{
    if (!item)
        return;
    item->setText(ZtLocalizeControl(captionCode));
    const QString hint = ZtLocalizeControl(hintCode);
    item->setToolTip(hint);
    // The tool tip keeps the whole localized hint, unlike ZtSetHint, which trims it to the short
    // part.
    item->setStatusTip(ZtLongHint(hint));
}

void ZtSetCaptionAndHint(const QString &caption, const QString &hint, QAction *item1, QAction *item2,
                         QWidget *control)
{
    for (QAction *item : {item1, item2}) {
        if (item) {
            item->setText(caption);
            item->setToolTip(hint);
            item->setStatusTip(ZtLongHint(hint));
        }
    }
    if (!control)
        return;
    // Buttons and labels show the caption as text; any other widget takes it as its window title.
    if (auto *b = qobject_cast<QAbstractButton *>(control))
        b->setText(caption);
    else if (auto *l = qobject_cast<QLabel *>(control))
        l->setText(caption);
    else
        control->setWindowTitle(caption);
    // Unlike the actions, the control's tool tip shows only the short part, and the whole hint is
    // kept for ZtHint.
    ZtSetHint(control, hint);
}

void ZtCodeLoadCbx(TZtCode table, QComboBox *box, int column, bool descriptionOnly)
{
    const QStringList items = ZtCodeListItems(table, column, descriptionOnly);
    // blockSignals returns the earlier state, which is restored afterwards so a caller that had
    // already blocked signals keeps them blocked.
    const bool blocked = box->blockSignals(true);
    box->setUpdatesEnabled(false);
    box->clear();
    box->addItems(items);
    box->setUpdatesEnabled(true);
    box->blockSignals(blocked);
}

void ZtApplyAccessibleTexts(QWidget *window)
{
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (QWidget *buddy = label->buddy()) {
            QString name = label->text();
            // Removes the mnemonic marker, so "&Depth" becomes the accessible name "Depth".
            name.remove(QLatin1Char('&'));
            buddy->setAccessibleName(name);
        }
    }
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Only controls that got a hint through ZtSetHint carry the property.
        const QString hint = ZtHint(w);
        if (!hint.isEmpty())
            w->setAccessibleDescription(ZtLongHint(hint));
    }
}

void ZtLoadToolkitTranslations(const QString &language)
{
    // The toolkit's own dialogs (colour, file) speak the interface language; English needs nothing.
    static QTranslator *installed = nullptr;
    // Any earlier translator is removed and freed first, so switching back to English leaves none
    // installed.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    // Only language code "2" loads a toolkit catalogue; other codes leave the toolkit
    // untranslated.
    if (language != QLatin1String("2"))
        return;
    auto *translator = new QTranslator;
    // The Italian base catalogue is looked up in Qt's installed translations folder; if loading
    // fails the translator is freed and never installed.
    if (translator->load(QStringLiteral("qtbase_it"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(translator);
        installed = translator;
    } else {
        delete translator;
    }
}
