/*
 * A plain-text memo that acts like a single field in a form. Tab moves focus instead of inserting
 * a tab, and a maximum length is enforced after every text change. Unless line breaks are allowed,
 * Enter moves to the next control and pasted line breaks become blanks. It can also select the
 * whole text when it gets the focus.
 */
#include "ui/refdata/TZtMemo.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTimer>

TZtMemo::TZtMemo(QWidget *parent, bool lineBreaks) : QPlainTextEdit(parent), m_lineBreaks(lineBreaks)
{
    setTabChangesFocus(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Every edit, typed or pasted, runs through the length check.
    connect(this, &QPlainTextEdit::textChanged, this, [this] { enforceMaxLength(); });
}

void TZtMemo::setMaxLength(int length)
{
    // A negative length is clamped to 0, which means no limit.
    m_maxLength = qMax(0, length);
    enforceMaxLength();
}

void TZtMemo::enforceMaxLength()
{
    const QString text = toPlainText();
    // For example, with a limit of 5, "abcdefg" with the cursor at 7 becomes "abcde" with the
    // cursor at 5.
    if (m_maxLength <= 0 || text.size() <= m_maxLength)
        return;
    // What does not fit is dropped, as a line edit refuses it.
    const int position = qMin(textCursor().position(), m_maxLength);
    // Signals are blocked so that setPlainText does not re-enter this check. Listeners then get a
    // single textChanged once the cursor is back in place.
    const bool blocked = blockSignals(true);
    setPlainText(text.left(m_maxLength));
    blockSignals(blocked);
    QTextCursor cursor = textCursor();
    cursor.setPosition(position);
    setTextCursor(cursor);
    emit textChanged();
}

void TZtMemo::keyPressEvent(QKeyEvent *event)
{
    if (!m_lineBreaks && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // Enter with any modifier is swallowed, so it neither breaks the line nor moves the focus.
        if (event->modifiers() == Qt::NoModifier)
            QWidget::focusNextPrevChild(true);
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TZtMemo::focusInEvent(QFocusEvent *event)
{
    QPlainTextEdit::focusInEvent(event);
    if (!m_selectAllOnEntry)
        return;
    // After the click that brought the focus has placed the cursor.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            selectAll();
    });
}

void TZtMemo::insertFromMimeData(const QMimeData *source)
{
    if (m_lineBreaks || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // CRLF is replaced first so that it becomes one blank rather than two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    insertPlainText(text);
}
