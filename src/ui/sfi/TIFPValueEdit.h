#pragma once

#include <QAbstractSpinBox>
#include <optional>

// A number box without spin buttons that keeps the exact value it was given and shows it with a
// fixed number of decimals ("0.00": 2 and 2; "###0.00#": 2 to 3; "##0": none). It may be empty.
class TIFPValueEdit : public QAbstractSpinBox
{
    Q_OBJECT
public:
    explicit TIFPValueEdit(QWidget *parent = nullptr, int minDecimals = 2, int maxDecimals = 2);

    void setValue(double value);
    // Empty: no value shown.
    void clearValue();
    bool isEmpty() const { return !m_value.has_value(); }
    // The value, 0 when empty.
    double value() const { return m_value.value_or(0.0); }
    QString textFromValue(double value) const;

    void stepBy(int) override {}
    QValidator::State validate(QString &input, int &pos) const override;
    void fixup(QString &input) const override;

protected:
    StepEnabled stepEnabled() const override { return StepNone; }
    void focusOutEvent(QFocusEvent *event) override;

private:
    void takeTypedText();
    void showValue();

    std::optional<double> m_value;
    int m_minDecimals;
    int m_maxDecimals;
};
