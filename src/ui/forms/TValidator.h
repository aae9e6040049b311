#pragma once

#include "core/localization/TValidMessage.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QWidget>

class QTabWidget;

// Finding levels: 0 none, 1 warning, 2 activation requirement, 3 error.
enum TZtValidLevel
{
    vlNone = 0,
    vlWarning = 1,
    vlActivation = 2,
    vlError = 3
};

// The field validator of a window: marks offending controls by colour, writes the message on
// the main window's error line and keeps the focus in the field; a collecting pass before a save
// decides whether the record may be saved. A control's state lives only in its colours.
class TValidator : public QObject
{
    Q_OBJECT
public:
    explicit TValidator(QObject *parent = nullptr);

    bool immediateMode() const { return m_immediate; }
    // The preferences dialog switches its own validator at once.
    void setImmediateMode(bool immediate) { m_immediate = immediate; }
    int currentLevel() const { return m_level; }
    QString currentMessage() const { return m_message; }
    bool collecting() const { return m_collecting; }

    void resetCheck();
    // Names the field in messages instead of the control's hint, until the next reset.
    void setCustomName(const QString &name);
    void report(int level, TValidMessage message);
    // A finding whose text is not one of the validation messages (already in the user's language).
    void report(int level, const QString &messageText);
    void showResult(QWidget *control);

    // 0..3 from the control's colours; 0 for no control.
    static int levelOfControl(const QWidget *control);
    // True when the control is marked: its check runs again on entering.
    bool onEnterTest(QWidget *control) const;
    // True when the focus goes to a pass-through control (the check of the field left is skipped;
    // the control is unmarked and the error line cleared).
    bool onExitTest(QWidget *control, QWidget *focusTarget);
    void addPassThrough(QWidget *control);
    bool isPassThrough(const QWidget *control) const;

    // A collecting pass: no tab widget for a plain window; startPage -2 for all pages.
    void beginPass(QTabWidget *pages = nullptr, int startPage = -1);
    void endPage(int pageIndex);
    // Whether the record may be saved; asks the summary question for warnings when needed.
    bool finishPass(QTabWidget *pages = nullptr, const QString &question = {});
    void endPass();

    void showOnErrorLine() const;
    static void clearErrorLine();

    // Paints the control in the current level's colours; outside a pass also focuses it.
    void ValidObjectOn(QWidget *control);
    static void ValidObjectOff(QWidget *control);
    QColor CurrentValidColor(const QWidget *control) const;
    QColor CurrentValidFontColor(const QWidget *control) const;

    static QColor levelBackground(int level);
    static QColor levelText(int level);
    // The control's field name: the short part of its long hint.
    QString fieldName(const QWidget *control) const;

    // True while the validator moves the focus itself; the windows skip their checks then.
    bool refocusing() const { return m_refocusing; }

private:
    QString composedMessage(const QWidget *control) const;
    static void requireSupported(const QWidget *control, const char *operation);
    static void setLevelProperty(QWidget *control, int level);

    bool m_immediate = false;
    int m_level = 0;
    QString m_message;
    bool m_customNameSet = false;
    QString m_customName;
    bool m_collecting = false;
    int m_warnings = 0;
    int m_activations = 0;
    QPointer<QWidget> m_worst;
    int m_worstLevel = 0;
    QString m_worstMessage;
    QPointer<QWidget> m_overallWorst;
    int m_overallLevel = 0;
    QString m_overallMessage;
    int m_overallPage = -1;
    int m_pageMode = 0;
    QList<QPointer<QWidget>> m_passThrough;
    bool m_refocusing = false;
};
