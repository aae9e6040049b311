#pragma once

#include <QDate>
#include <QLineEdit>

class QAction;
class QCalendarWidget;

// A date box that may stay empty (a record without a date), in the system's date order
// (mm/dd/yyyy, dd/mm/yyyy or yyyy/mm/dd), with a calendar pop-up from the button at its end.
// Delete or Backspace on a selected text empties it as in any text box. Read-only boxes (View)
// neither type nor open the calendar.
class TZtDateEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TZtDateEdit(QWidget *parent = nullptr);

    // The date shown; a null date when the box is empty or its text is no date. Besides the full
    // form, the box reads the form's digits alone ("06152024") and days or months of one digit.
    QDate date() const;
    static QDate parse(const QString &text, const QString &format);
    // A null date empties the box.
    void setDate(const QDate &date);
    // True when the box holds text that is not a date of the format.
    bool hasInvalidText() const;
    // The form the user reads in the placeholder ("mm/dd/yyyy").
    QString formatHint() const { return placeholderText(); }
    // The display format of the session's date order (Qt notation).
    QString dateFormat() const { return m_format; }

    void showCalendar();
    QCalendarWidget *calendar() const { return m_calendar; }
    QAction *calendarAction() const { return m_action; }

protected:
    // Alt+Down or F4 opens the calendar, as in other date boxes.
    void keyPressEvent(QKeyEvent *event) override;

signals:
    // The date changed (also to empty), by the user or by setDate.
    void dateChanged(const QDate &date);

private:
    QString m_format;
    QDate m_last;
    QAction *m_action;
    QCalendarWidget *m_calendar = nullptr;
};
