/*
 * Restricts a line edit to numbers through a regular-expression validator built from the decimals
 * and range. It reads the text back with either separator and clamps out-of-range entries when
 * editing ends.
 */
#include "ui/lakedata/TZtNumberEdit.h"

#include <QRegularExpressionValidator>
#include <QVariant>
#include <cmath>

TZtNumberEdit::TZtNumberEdit(int decimals, double minimum, double maximum, QWidget *parent)
    : QLineEdit(parent), m_decimals(decimals)
{
    setAlignment(Qt::AlignRight);
    setMaximumWidth(110);
    // A minus sign can be typed only when the range reaches below zero. Example: minimum -5 and
    // maximum 1000 give 4 digits, so the pattern is "-?\d{0,4}([.,]\d{0,6})?"; "9999" can be typed
    // and becomes 1000 when the box is left.
    const QString sign = minimum < 0 ? QStringLiteral("-?") : QString();
    // A whole-number box takes a decimal separator too, so that "12.5" is not read as 125: the
    // window refuses the fraction when the box is checked.
    const QString pattern =
        decimals == 0
            ? sign + QStringLiteral("\\d{0,%1}([.,]\\d{0,6})?")
                         .arg(QString::number(std::max(std::abs(minimum), std::abs(maximum)), 'f', 0).size())
            : sign + QStringLiteral("\\d{0,12}([.,]\\d{0,%1})?").arg(decimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    // Whole numbers beyond the range are cut to it when the box is left.
    connect(this, &QLineEdit::editingFinished, this, [this, minimum, maximum] {
        // An empty box is left untouched, and so is a whole-number box holding a fraction.
        if (text().trimmed().isEmpty())
            return;
        const double v = value();
        if (hasFraction())
            return;
        if (v < minimum || v > maximum)
            setText(QString::number(std::clamp(v, minimum, maximum), 'f', m_decimals == 0 ? 0 : -1));
    });
}

bool TZtNumberEdit::hasFraction() const
{
    const double v = value();
    return m_decimals == 0 && v != std::trunc(v);
}

double TZtNumberEdit::value() const
{
    QString t = text().trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0.0;
}

void TZtNumberEdit::setValue(const QVariant &value)
{
    // Null, invalid and empty-string values all leave the box empty.
    if (value.isNull() || !value.isValid() || value.toString().isEmpty()) {
        clear();
        return;
    }
    const double v = value.toDouble();
    // Whole-number boxes show the rounded integer; decimal boxes show up to 15 significant digits.
    setText(m_decimals == 0 ? QString::number(qRound64(v)) : QString::number(v, 'g', 15));
}

QVariant TZtNumberEdit::storedValue() const
{
    if (m_decimals == 0)
        return QVariant(qint64(std::llround(value())));
    return QVariant(value());
}
