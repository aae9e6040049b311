/*
 * Marks fields that fail validation through a dynamic property that the style sheet colours. It
 * writes the composed message on the main window's error line and moves the focus back to the
 * field. A single check runs resetCheck, then report, then showResult; outside a collecting pass
 * showResult marks and focuses at once, and inside one it only marks the control and records the
 * worst finding. Before a save, beginPass, endPage for each page, finishPass and endPass run in
 * that order: finishPass either lets the save go on, asking about warnings when needed, or shows
 * the worst finding and refuses the save.
 */
#include "ui/forms/TValidator.h"

#include "core/app/ZtConvert.h"
#include "core/app/ZtMessages.h"
#include "core/app/ZtSession.h"
#include "core/data/EZtDataError.h"
#include "core/localization/ZtLocalize.h"
#include "ui/app/TFrmMainForm.h"
#include "ui/localization/ZtLocalizeWidgets.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>

namespace {
// This property holds the level 0..3. levelOfControl reads it and setLevelProperty writes it, so
// each control carries its own state between checks.
const char *const kLevelProperty = "ztValidLevel";

// Only these control kinds may be marked. requireSupported throws EZtError, naming the widget's
// class and the operation, for any other kind.
bool supported(const QWidget *c)
{
    return qobject_cast<const QLineEdit *>(c) || qobject_cast<const QAbstractSpinBox *>(c) ||
           qobject_cast<const QComboBox *>(c) || qobject_cast<const QPlainTextEdit *>(c) ||
           qobject_cast<const QTextEdit *>(c) || qobject_cast<const QCheckBox *>(c) ||
           qobject_cast<const QRadioButton *>(c) || qobject_cast<const QGroupBox *>(c);
}

// Check boxes, radio buttons and group boxes sit on the button face; editors on the window colour.
bool onButtonFace(const QWidget *c)
{
    return qobject_cast<const QCheckBox *>(c) || qobject_cast<const QRadioButton *>(c) ||
           qobject_cast<const QGroupBox *>(c);
}
} // namespace

TValidator::TValidator(QObject *parent)
    : QObject(parent), m_immediate(ZtCurrentUser().ValWarnMode != QLatin1String("1"))
{}

void TValidator::resetCheck()
{
    // Clears the finding and the custom name. Call it before report so that an old message or name
    // does not carry into the next check.
    m_level = vlNone;
    m_message.clear();
    m_customNameSet = false;
    m_customName.clear();
}

void TValidator::setCustomName(const QString &name)
{
    m_customNameSet = true;
    m_customName = name;
}

void TValidator::report(int level, TValidMessage message)
{
    report(level, ZtLocalizeValidMessage(message));
}

void TValidator::report(int level, const QString &messageText)
{
    // The text is always stored, but the level changes only for a non-empty text; an empty text
    // keeps the previous level. For example, report(vlError, text) outside a pass, with no custom
    // name and immediate mode off, ends at vlWarning.
    m_message = messageText;
    if (!m_message.isEmpty())
        m_level = level;
    // Outside a pass, in "Show Warnings First", a finding is first a warning.
    if (m_level == level && !m_collecting && !m_customNameSet && !m_immediate)
        m_level = vlWarning;
}

QString TValidator::fieldName(const QWidget *control) const
{
    if (m_customNameSet)
        return m_customName;
    // Takes the control's hint, then its long form, then the short part of that.
    return ZtShortHint(ZtLongHint(ZtHint(control)));
}

QString TValidator::composedMessage(const QWidget *control) const
{
    // For example, a field named Qty with the message "must be positive" gives the quoted name, a
    // space, the message and two dots.
    return ZtQuotedStr(fieldName(control)) + QLatin1Char(' ') + m_message + QStringLiteral("..");
}

void TValidator::showResult(QWidget *control)
{
    // When there is no finding, a control still marked from an earlier check is unmarked and the
    // error line is cleared. An unmarked control leaves the error line as it is.
    if (m_level == vlNone) {
        if (levelOfControl(control) != vlNone) {
            ValidObjectOff(control);
            clearErrorLine();
        }
        return;
    }
    const QString text = composedMessage(control);
    // From here on, currentMessage and showOnErrorLine use the composed text instead of the raw
    // message.
    m_message = text;
    // A warning left unchanged a second time is passed over.
    const TFrmMainForm *main = ZtMainForm();
    // A second showing is recognised when the control already carries the same level and the main
    // window's error line holds identical text. Errors are never passed over this way.
    if ((m_level == vlWarning || m_level == vlActivation) && m_level == levelOfControl(control) && main &&
        main->errorLine() == text) {
        ValidObjectOff(control);
        clearErrorLine();
        return;
    }
    ValidObjectOn(control);
    // Inside a pass nothing is shown yet. Warnings and activation requirements are counted for the
    // summary, and the highest level seen so far wins. On a tie the first control is kept, because
    // the comparison is strict.
    if (m_collecting) {
        if (m_level == vlWarning)
            ++m_warnings;
        else if (m_level == vlActivation)
            ++m_activations;
        if (!m_worst || m_worstLevel < m_level) {
            m_worst = control;
            m_worstLevel = m_level;
            m_worstMessage = text;
        }
    } else {
        showOnErrorLine();
    }
}

int TValidator::levelOfControl(const QWidget *control)
{
    return control ? control->property(kLevelProperty).toInt() : vlNone;
}

bool TValidator::onEnterTest(QWidget *control) const
{
    return levelOfControl(control) != vlNone;
}

bool TValidator::onExitTest(QWidget *control, QWidget *focusTarget)
{
    // A null or unregistered target returns false, so the caller goes on to run the check of the
    // field being left.
    if (!isPassThrough(focusTarget))
        return false;
    clearErrorLine();
    ValidObjectOff(control);
    return true;
}

void TValidator::addPassThrough(QWidget *control)
{
    // Controls are held as QPointer, so a destroyed control becomes null and no longer matches.
    // Duplicates are not removed.
    m_passThrough << control;
}

bool TValidator::isPassThrough(const QWidget *control) const
{
    if (!control)
        return false;
    for (const QPointer<QWidget> &p : m_passThrough)
        if (p == control)
            return true;
    return false;
}

void TValidator::beginPass(QTabWidget *pages, int startPage)
{
    m_collecting = true;
    m_warnings = m_activations = 0;
    m_worst = nullptr;
    m_worstLevel = 0;
    m_worstMessage.clear();
    m_overallWorst = nullptr;
    m_overallLevel = 0;
    m_overallMessage.clear();
    m_overallPage = -1;
    // Page mode is 0 for a plain window, 2 when startPage is -2 (all pages are checked) and 1
    // otherwise. finishPass asks its question only in modes 0 and 2, and switches pages only in
    // mode 2.
    m_pageMode = !pages ? 0 : (startPage == -2 ? 2 : 1);
}

void TValidator::endPage(int pageIndex)
{
    // Only a strictly higher level replaces the overall worst, so on equal levels the earlier page
    // is kept. The page's worst is then reset for the next page.
    if (m_worst && m_worstLevel > m_overallLevel) {
        m_overallWorst = m_worst;
        m_overallLevel = m_worstLevel;
        m_overallMessage = m_worstMessage;
        m_overallPage = pageIndex;
    }
    m_worst = nullptr;
    m_worstLevel = 0;
    m_worstMessage.clear();
}

bool TValidator::finishPass(QTabWidget *pages, const QString &question)
{
    m_collecting = false;
    if (pages) {
        // With pages, the result sits in the overall fields, so endPage must have run for each
        // page before this call. Without pages, the window's worst finding is already in m_worst.
        m_worst = m_overallWorst;
        m_worstLevel = m_overallLevel;
        m_worstMessage = m_overallMessage;
    }
    // If nothing was marked, or the worst control was destroyed so its QPointer is null, the save
    // may go on.
    if (!m_worst)
        return true;
    // The level is read back from the control's property rather than from m_worstLevel.
    const int level = levelOfControl(m_worst);
    bool maySave = false;
    if (level == vlWarning || level == vlActivation) {
        maySave = true;
        // In page mode 1, warnings and activation requirements let the save go on without asking.
        if (m_pageMode != 1) {
            QString text;
            // For example, two activation requirements and one warning give "2 Activation
            // Requirements Found" and "1 Warning Found", each on its own line, followed by the
            // question. Only Yes allows the save; No and Cancel both refuse it.
            if (m_activations >= 1)
                text += (m_activations == 1
                             ? QStringLiteral("1 Activation Requirement Found")
                             : QStringLiteral("%1 Activation Requirements Found").arg(m_activations)) +
                        QLatin1Char('\n');
            if (m_warnings >= 1)
                text += (m_warnings == 1 ? QStringLiteral("1 Warning Found")
                                         : QStringLiteral("%1 Warnings Found").arg(m_warnings)) +
                        QLatin1Char('\n');
            text += question.isEmpty() ? ZtLocalizeControl(QStringLiteral("0010")) : question;
            maySave = ZtMessageDlg(mtConfirmation, {mbYes, mbNo, mbCancel}, text) == mrYes;
        }
    }
    if (maySave)
        return true;
    // The tab widget switches to the worst finding's page only in all-pages mode, and only when
    // another page is showing.
    if (pages && m_pageMode == 2 && m_overallPage >= 0 && pages->currentIndex() != m_overallPage)
        pages->setCurrentIndex(m_overallPage);
    // An error, or a warning the user declined, is shown now: its level and text go to the error
    // line, and its control is marked and focused, since collecting has ended.
    m_level = level;
    m_message = m_worstMessage;
    showOnErrorLine();
    ValidObjectOn(m_worst);
    return false;
}

void TValidator::endPass()
{
    // Resets all pass state. Unlike finishPass, it leaves m_level, m_message and the marks on the
    // controls untouched.
    m_collecting = false;
    m_warnings = m_activations = 0;
    m_worst = m_overallWorst = nullptr;
    m_worstLevel = m_overallLevel = 0;
    m_worstMessage.clear();
    m_overallMessage.clear();
    m_overallPage = -1;
    m_pageMode = 0;
}

void TValidator::showOnErrorLine() const
{
    if (TFrmMainForm *main = ZtMainForm())
        main->setErrorLine(m_message, levelBackground(m_level), levelText(m_level));
}

void TValidator::clearErrorLine()
{
    if (TFrmMainForm *main = ZtMainForm())
        main->setErrorLine(QString());
}

QColor TValidator::levelBackground(int level)
{
    // Any other level, vlNone included, gives an invalid QColor.
    switch (level) {
    case vlWarning:
        return QColor(255, 255, 0);
    case vlActivation:
        return QColor(255, 200, 120);
    case vlError:
        return QColor(255, 0, 0);
    default:
        return QColor();
    }
}

QColor TValidator::levelText(int level)
{
    switch (level) {
    case vlWarning:
    case vlActivation:
        return Qt::black;
    case vlError:
        return Qt::white;
    default:
        return QColor();
    }
}

void TValidator::requireSupported(const QWidget *control, const char *operation)
{
    if (!supported(control))
        throw EZtError(QStringLiteral("Time To Add %1 To \"%2\"")
                           .arg(QLatin1String(control->metaObject()->className()), QLatin1String(operation)));
}

void TValidator::setLevelProperty(QWidget *control, int level)
{
    control->setProperty(kLevelProperty, level);
    // The colours come from the style sheet's rules on this property.
    control->style()->unpolish(control);
    control->style()->polish(control);
    control->update();
}

void TValidator::ValidObjectOn(QWidget *control)
{
    requireSupported(control, "ValidObjectOn");
    setLevelProperty(control, m_level);
    // Inside a pass only the colour is set, so the focus does not jump from field to field while a
    // pass collects findings.
    if (!m_collecting) {
        // Focused without running its enter check.
        m_refocusing = true;
        control->setFocus(Qt::OtherFocusReason);
        m_refocusing = false;
        // A long window scrolls the marked field into view (focusing alone does not).
        for (QWidget *w = control->parentWidget(); w; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w))
                area->ensureWidgetVisible(control);
    }
}

void TValidator::ValidObjectOff(QWidget *control)
{
    requireSupported(control, "ValidObjectOff");
    setLevelProperty(control, vlNone);
}

QColor TValidator::CurrentValidColor(const QWidget *control) const
{
    requireSupported(control, "CurrentValidColor");
    const int level = levelOfControl(control);
    if (level != vlNone)
        return levelBackground(level);
    // An unmarked control reports its palette colour: Button and WindowText for check boxes, radio
    // buttons and group boxes, and Base and Text for editors.
    return control->palette().color(onButtonFace(control) ? QPalette::Button : QPalette::Base);
}

QColor TValidator::CurrentValidFontColor(const QWidget *control) const
{
    requireSupported(control, "CurrentValidFontColor");
    const int level = levelOfControl(control);
    if (level != vlNone)
        return levelText(level);
    return control->palette().color(onButtonFace(control) ? QPalette::WindowText : QPalette::Text);
}
