/*
 * Implements the value box. m_value holds the exact number or nothing, and showValue rewrites the
 * line edit from it through textFromValue, so the text is a rounded view while the stored value
 * stays unrounded. Typed text reaches m_value only through takeTypedText, which runs when editing
 * finishes and when focus leaves. While typing, validate lets through empty text, locale numbers
 * and a bare sign or separator.
 */
#include "ui/sfi/TIFPValueEdit.h"

#include <QLineEdit>
#include <QLocale>

TIFPValueEdit::TIFPValueEdit(QWidget *parent, int minDecimals, int maxDecimals)
    : QAbstractSpinBox(parent), m_minDecimals(minDecimals), m_maxDecimals(qMax(minDecimals, maxDecimals))
{
    setButtonSymbols(QAbstractSpinBox::NoButtons);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QAbstractSpinBox::editingFinished, this, &TIFPValueEdit::takeTypedText);
    showValue();
}

void TIFPValueEdit::setValue(double value)
{
    m_value = value;
    showValue();
}

void TIFPValueEdit::clearValue()
{
    m_value.reset();
    showValue();
}

QString TIFPValueEdit::textFromValue(double value) const
{
    const QLocale l = locale();
    QString text = l.toString(value, 'f', m_maxDecimals);
    // Optional decimals ("#") are dropped when they are zeros.
    const QString point = l.decimalPoint();
    const int dot = text.indexOf(point);
    if (dot >= 0) {
        int keep = text.size();
        // Example with 2 to 3 decimals: "1.500" loses one zero and stops at "1.50". With 0 to 2
        // decimals, "3.00" trims to "3." and the bare separator is then cut, giving "3".
        while (keep > dot + point.size() + m_minDecimals && text.at(keep - 1) == QLatin1Char('0'))
            --keep;
        if (keep == dot + point.size())
            keep = dot;
        text.truncate(keep);
    }
    return text;
}

QValidator::State TIFPValueEdit::validate(QString &input, int &) const
{
    if (input.trimmed().isEmpty())
        return QValidator::Acceptable;
    const QLocale l = locale();
    bool ok = false;
    l.toDouble(input.trimmed(), &ok);
    if (ok)
        return QValidator::Acceptable;
    // A number on its way: a sign or a separator alone.
    const QString t = input.trimmed();
    if (t == l.negativeSign() || t == l.decimalPoint() || t == l.negativeSign() + l.decimalPoint())
        return QValidator::Intermediate;
    return QValidator::Invalid;
}

void TIFPValueEdit::fixup(QString &input) const
{
    if (m_value)
        input = textFromValue(*m_value);
    else
        input.clear();
}

void TIFPValueEdit::focusOutEvent(QFocusEvent *event)
{
    takeTypedText();
    QAbstractSpinBox::focusOutEvent(event);
}

void TIFPValueEdit::takeTypedText()
{
    const QString typed = lineEdit()->text().trimmed();
    if (typed.isEmpty()) {
        m_value.reset();
        return;
    }
    bool ok = false;
    // Text that does not parse keeps the earlier value, and showValue writes that value's text
    // back. Empty text clears the value without rewriting the box.
    const double v = locale().toDouble(typed, &ok);
    if (ok)
        m_value = v;
    showValue();
}

void TIFPValueEdit::showValue()
{
    lineEdit()->setText(m_value ? textFromValue(*m_value) : QString());
}
