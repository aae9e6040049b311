#pragma once

#include "core/lakedata/ZtSurveyRules.h"

#include <QDoubleSpinBox>

// The number box of a survey value, shaped by its rule: fractions "0.00" from 0 to 1 in steps of
// 0.05 (0.1 with Page Up/Down), three-state values "0.0" in steps of 0.5 (1 large), integers in
// their ranges, the form number from 1 to 32,767 shown empty while it is 0. The mouse wheel turns
// it only while it has the focus, so that the wheel scrolls the survey form.
class TZtSurveySpin : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit TZtSurveySpin(TZtSurveyRule rule, QWidget *parent = nullptr);

    TZtSurveyRule rule() const { return m_rule; }
    bool isInteger() const { return decimals() == 0; }
    // Steps of the large step (Page Up / Page Down).
    int largeSteps() const { return m_largeSteps; }

    QString textFromValue(double value) const override;
    double valueFromText(const QString &text) const override;
    QValidator::State validate(QString &input, int &pos) const override;
    void stepBy(int steps) override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    TZtSurveyRule m_rule;
    int m_largeSteps = 1;
    bool m_emptyZero = false;
};
