#pragma once

#include <QLineEdit>

// A number box that may stay empty (the record then stores 0): whole numbers within a range, or
// decimals with "." or "," as separator. Anything else cannot be typed. A whole-number box takes a
// separator as well and tells of the fraction (hasFraction), which its window refuses.
class TZtNumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    // decimals 0: whole numbers from `minimum` to `maximum`.
    TZtNumberEdit(int decimals, double minimum, double maximum, QWidget *parent = nullptr);

    bool isWhole() const { return m_decimals == 0; }
    // A whole-number box holding a number with a fraction ("12.5").
    bool hasFraction() const;
    // The number shown; 0 when empty.
    double value() const;
    // An empty text for a null value, else the number.
    void setValue(const QVariant &value);
    // What the record stores: an integer or a floating-point number, 0 when empty.
    QVariant storedValue() const;

private:
    int m_decimals;
};
