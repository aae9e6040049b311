/*
 * Sets how usable a form's controls are for a given state, either one control at a time or by
 * walking a window's tree of containers. Editors with their own read-only setting use it; other
 * controls get an event filter that swallows their input. Both read-only and suspended checks live
 * as dynamic properties on the control, so other code can query them later through ZtIsReadOnly
 * and ZtChecksSuspended. Button panels, labels and similar decoration are left untouched, and a
 * control of a kind not handled raises an error.
 */
#include "ui/forms/ZtToggleControl.h"

#include "core/data/EZtDataError.h"
#include "core/forms/TFormUnit.h"
#include "ui/forms/TSSComponents.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolButton>

namespace {
// Dynamic property holding the read-only flag of every control passed to ZtSetReadOnly; the filter
// and ZtIsReadOnly both read it.
const char *const kReadOnly = "ztReadOnly";
// Dynamic property set on editors by ZtToggleControl: true in state 3, false in state 2.
const char *const kNoChecks = "ztNoChecks";

// Swallows the input of a list or check box that is read-only.
class ReadOnlyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    // The property is checked on every event, so clearing it re-enables input without removing the
    // filter; focus and paint events still pass, so the control stays visible and reachable.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!watched->property(kReadOnly).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            return false;
        }
    }
};

// Checks every ancestor, not just the parent; the match is a case-insensitive substring, so a name
// such as "pnlButtonsBottom" also counts.
bool insideButtonPanel(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (p->objectName().toUpper().contains(QLatin1String("PNLBUTTONS")))
            return true;
    return false;
}

// The kinds that take the editable and read-only states; combo boxes, check boxes and radio
// buttons have no read-only setting of their own and get the filter instead.
bool isEditor(const QWidget *w)
{
    return qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QCheckBox *>(w) ||
           qobject_cast<const QRadioButton *>(w);
}

// QLabel is a QFrame, so it is ruled out first; a plain QWidget counts only when its exact class
// is QWidget, not a subclass.
bool isContainer(const QWidget *w)
{
    if (qobject_cast<const QLabel *>(w))
        return false;
    return qobject_cast<const QFrame *>(w) || qobject_cast<const QGroupBox *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QStackedWidget *>(w) ||
           qobject_cast<const QSplitter *>(w) || w->metaObject() == &QWidget::staticMetaObject ||
           w->inherits("TFrmAABase");
}

// Tab pages are taken through widget(i), and a scroll area's content through widget(), so the walk
// reaches controls that are not direct children of the container; an empty scroll area yields no
// children.
QList<QWidget *> childControls(QWidget *container)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(container)) {
        QList<QWidget *> pages;
        for (int i = 0; i < tabs->count(); ++i)
            pages << tabs->widget(i);
        return pages;
    }
    if (auto *scroll = qobject_cast<QScrollArea *>(container))
        return scroll->widget() ? QList<QWidget *>{scroll->widget()} : QList<QWidget *>{};
    return container->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
}

void walk(QWidget *container, int state)
{
    for (QWidget *child : childControls(container)) {
        if (child->isWindow())
            continue;
        if (child->objectName().toUpper().contains(QLatin1String("PNLBUTTONS")))
            continue;
        // Item views and the text editors are QFrames too, so they must be toggled rather than
        // descended into.
        if (isContainer(child) && !qobject_cast<QAbstractItemView *>(child) && !isEditor(child))
            walk(child, state);
        else
            ZtToggleControl(child, state);
    }
}
} // namespace

// The filter is installed once per control, marked by "ztReadOnlyFilter", and is parented to the
// control so it goes with it; kReadOnly is set in every branch.
void ZtSetReadOnly(QWidget *control, bool readOnly)
{
    if (auto *e = qobject_cast<QLineEdit *>(control))
        e->setReadOnly(readOnly);
    else if (auto *s = qobject_cast<QAbstractSpinBox *>(control))
        s->setReadOnly(readOnly);
    else if (auto *p = qobject_cast<QPlainTextEdit *>(control))
        p->setReadOnly(readOnly);
    else if (auto *t = qobject_cast<QTextEdit *>(control))
        t->setReadOnly(readOnly);
    else if (!control->property("ztReadOnlyFilter").toBool()) {
        control->installEventFilter(new ReadOnlyFilter(control));
        control->setProperty("ztReadOnlyFilter", true);
    }
    control->setProperty(kReadOnly, readOnly);
}

bool ZtIsReadOnly(const QWidget *control)
{
    return control->property(kReadOnly).toBool();
}

bool ZtChecksSuspended(const QWidget *control)
{
    return control->property(kNoChecks).toBool();
}

// Only states 0, 1 and 4 change an action; 2 and 3 leave it as it was.
void ZtToggleControl(QAction *item, int state)
{
    if (state == tsEnable || state == tsDisable || state == tsDeleteDisabled)
        item->setEnabled(state == tsEnable);
}

void ZtToggleControl(QWidget *control, int state)
{
    // These kinds are never changed by any state.
    if (qobject_cast<QLabel *>(control) || qobject_cast<QGroupBox *>(control) ||
        qobject_cast<TSSBevel *>(control) || qobject_cast<QSplitter *>(control) ||
        qobject_cast<QScrollArea *>(control) || qobject_cast<QProgressBar *>(control) ||
        qobject_cast<TSSFooterPanel *>(control))
        return;
    // Buttons inside a button panel are skipped; others are enabled only in state 0, disabled in 1
    // and 4, and left alone in 2 and 3.
    if (qobject_cast<QPushButton *>(control)) {
        if (insideButtonPanel(control))
            return;
        if (state == tsEnable || state == tsDisable || state == tsDeleteDisabled)
            control->setEnabled(state == tsEnable);
        return;
    }
    // State 2 makes an editor writable with checks on, state 3 read-only with checks off but still
    // enabled. For other states, a writable editor is enabled only in state 0; a read-only one is
    // left as is, except that state 4 disables it.
    if (isEditor(control)) {
        if (state == tsEditable || state == tsViewReadOnly) {
            ZtSetReadOnly(control, state == tsViewReadOnly);
            control->setProperty(kNoChecks, state == tsViewReadOnly);
        } else if (!ZtIsReadOnly(control)) {
            control->setEnabled(state == tsEnable);
        } else if (state == tsDeleteDisabled) {
            control->setEnabled(false);
        }
        return;
    }
    // Item views and tool buttons stay enabled in the editable and view states (0, 2, 3) and are
    // disabled in 1 and 4.
    if (qobject_cast<QAbstractItemView *>(control) || qobject_cast<QToolButton *>(control)) {
        control->setEnabled(state == tsEnable || state == tsEditable || state == tsViewReadOnly);
        return;
    }
    // Only the exact QFrame and QWidget classes pass here; their subclasses not handled above
    // reach the error.
    if (control->metaObject() == &QFrame::staticMetaObject ||
        control->metaObject() == &QWidget::staticMetaObject)
        return; // panels
    throw EZtError(QStringLiteral("Time To Add A Component (%1) To \"ZtToggleControl\"")
                       .arg(QLatin1String(control->metaObject()->className())));
}

// faView maps to state 3 and faDelete to state 4; any other mode, or a window that fails
// isContainer, raises an error before anything is changed.
void DisableFormControls(int accessMode, QWidget *window)
{
    if (accessMode != faView && accessMode != faDelete)
        throw EZtError(QStringLiteral("DisableFormControls Only For faView & faDelete"));
    if (!isContainer(window))
        throw EZtError(QStringLiteral("Control Sent (%1) Is Not A Container").arg(window->objectName()));
    walk(window, accessMode == faView ? tsViewReadOnly : tsDeleteDisabled);
}
