/*
 * Provides a line edit that reads and writes dates in the format of the session's date order and
 * also accepts a few shorter typed forms. Parsing lives in the static parse, which date applies to
 * the current text. textChanged turns each change of the parsed date into one dateChanged signal,
 * and editingFinished rewrites a short form into the full one. The calendar pop-up is created on
 * first use and reports its pick as a user edit.
 */
#include "ui/forms/TZtDateEdit.h"

#include "core/app/ZtSession.h"
#include "core/localization/ZtLocalize.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Any order other than the three named ones uses month/day/year.
QString formatOf(TZtDateOrder order)
{
    switch (order) {
    case doDMY:
        return QStringLiteral("dd/MM/yyyy");
    case doYMD:
        return QStringLiteral("yyyy/MM/dd");
    case doISO:
        return QStringLiteral("yyyy-MM-dd");
    default:
        return QStringLiteral("MM/dd/yyyy");
    }
}
} // namespace

TZtDateEdit::TZtDateEdit(QWidget *parent) : QLineEdit(parent), m_format(formatOf(ZtSystem().DateOrder))
{
    setMaxLength(10);
    // For example, "dd/MM/yyyy" becomes "dd/mm/yyyy" and "MM/dd/yyyy" becomes "mm/dd/yyyy".
    setPlaceholderText(QString(m_format).replace(QLatin1String("MM"), QLatin1String("mm")).toLower());
    m_action =
        addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), QLineEdit::TrailingPosition);
    m_action->setObjectName(QStringLiteral("ActCalendar"));
    m_action->setText(ZtLocalizeControl(QStringLiteral("Q15K")));
    m_action->setToolTip(m_action->text());
    connect(m_action, &QAction::triggered, this, &TZtDateEdit::showCalendar);
    // A date typed in a short form ("06152024", "6/5/2024") is shown in the full form on leaving.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        const QDate d = date();
        if (d.isValid() && text() != d.toString(m_format))
            setText(d.toString(m_format));
    });
    connect(this, &QLineEdit::textChanged, this, [this] {
        const QDate d = date();
        // m_last starts as a null date, so text that parses to no date emits nothing until a date
        // has been shown; text that changes but still gives the same date emits nothing either.
        if (d != m_last) {
            m_last = d;
            emit dateChanged(d);
        }
    });
}

QDate TZtDateEdit::date() const
{
    return parse(text(), m_format);
}

QDate TZtDateEdit::parse(const QString &text, const QString &format)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QDate();
    QDate d = QDate::fromString(t, format);
    if (d.isValid())
        return d;
    // Digits only, in the order of the format: "06152024" is June 15, 2024 for mm/dd/yyyy.
    static const QRegularExpression digits(QStringLiteral("^\\d{8}$"));
    // For the digits-only case the separators are dropped from the format: "dd/MM/yyyy" becomes
    // "ddMMyyyy", so "15062024" reads as 15 June 2024.
    QString compact = format;
    compact.remove(QLatin1Char('/')).remove(QLatin1Char('-'));
    if (digits.match(t).hasMatch())
        return QDate::fromString(t, compact);
    // A day or month of one digit: "6/5/2024".
    QString loose = format;
    loose.replace(QLatin1String("MM"), QLatin1String("M")).replace(QLatin1String("dd"), QLatin1String("d"));
    d = QDate::fromString(t, loose);
    if (d.isValid())
        return d;
    // A year of two digits, as people write dates ("6/1/24"): the latest such year not beyond next year.
    loose.replace(QLatin1String("yyyy"), QLatin1String("yy"));
    d = QDate::fromString(t, loose);
    if (!d.isValid())
        return d;
    // Qt reads a two-digit year in the 1900s, so a century is added. "6/1/99" gives 1999, then
    // 2099, which lies beyond next year and so goes back to 1999.
    d = d.addYears(2000 - 1900);
    return d.year() > QDate::currentDate().year() + 1 ? d.addYears(-100) : d;
}

void TZtDateEdit::setDate(const QDate &date)
{
    setText(date.isValid() ? date.toString(m_format) : QString());
}

bool TZtDateEdit::hasInvalidText() const
{
    return !text().trimmed().isEmpty() && !date().isValid();
}

void TZtDateEdit::showCalendar()
{
    if (isReadOnly() || !isEnabled())
        return;
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setObjectName(QStringLiteral("CalPopup"));
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setAccessibleName(ZtLocalizeControl(QStringLiteral("Q15K")));
        // A pick sets the text and re-emits textEdited, so listeners that follow only user edits
        // see it; the pop-up then closes and focus returns to the box.
        connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate &d) {
            setDate(d);
            emit textEdited(text());
            m_calendar->hide();
            setFocus(Qt::PopupFocusReason);
        });
        // A single click also picks a date, through activated.
        connect(m_calendar, &QCalendarWidget::clicked, m_calendar, &QCalendarWidget::activated);
    }
    m_calendar->setSelectedDate(date().isValid() ? date() : QDate::currentDate());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(QPoint(0, height())));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void TZtDateEdit::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F4 ||
        (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
