/*
 * Configures a spin box for each survey rule (decimals, range, single step and the number of steps
 * for Page Up/Down). Form-number boxes show and accept an empty text for 0. Stepping always lands
 * on multiples of the single step, and Page Up/Down reuse that stepping so large steps stay on the
 * same grid. An unfocused box passes the wheel on to the form.
 */
#include "ui/lakedata/TZtSurveySpin.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

TZtSurveySpin::TZtSurveySpin(TZtSurveyRule rule, QWidget *parent) : QDoubleSpinBox(parent), m_rule(rule)
{
    using R = TZtSurveyRule;
    switch (rule) {
    case R::Fraction:
    case R::Vegetation:
        setDecimals(2);
        setRange(0.0, 1.0);
        setSingleStep(0.05);
        m_largeSteps = 2;
        break;
    case R::ThreeState:
    case R::ThreeStateTipol:
        setDecimals(1);
        setRange(0.0, 1.0);
        setSingleStep(0.5);
        m_largeSteps = 2;
        break;
    case R::FormNumber:
        setDecimals(0);
        setRange(0, ZtFormNumberMax);
        // Only form numbers use the empty-for-zero text.
        m_emptyZero = true;
        break;
    case R::TwoState:
        setDecimals(0);
        setRange(0, 1);
        break;
    case R::Range0To3:
        setDecimals(0);
        setRange(0, 3);
        break;
    case R::Range0To5:
    // None and Date get the same integer range, 0 to 5, as Range0To5.
    case R::None:
    case R::Date:
        setDecimals(0);
        setRange(0, 5);
        break;
    }
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setFocusPolicy(Qt::StrongFocus);
    setKeyboardTracking(true);
}

QString TZtSurveySpin::textFromValue(double value) const
{
    if (m_emptyZero && value == 0.0)
        return QString();
    return QDoubleSpinBox::textFromValue(value);
}

double TZtSurveySpin::valueFromText(const QString &text) const
{
    if (m_emptyZero && text.trimmed().isEmpty())
        return 0.0;
    return QDoubleSpinBox::valueFromText(text);
}

QValidator::State TZtSurveySpin::validate(QString &input, int &pos) const
{
    // An empty text counts as complete, so the box can be left empty and valueFromText reads it as
    // 0.
    if (m_emptyZero && input.trimmed().isEmpty())
        return QValidator::Acceptable;
    return QDoubleSpinBox::validate(input, pos);
}

void TZtSurveySpin::stepBy(int steps)
{
    if (isReadOnly())
        return;
    // Steps land on the grid of the step: 0.33 goes up to 0.35 and down to 0.30.
    const double units = value() / singleStep();
    const double nearest = std::round(units);
    double from = nearest;
    // The tolerance treats floating-point noise as lying on the grid. For example, 0.15 / 0.05
    // gives about 2.9999999999999996, which rounds to 3, so a step up lands on 0.20 and not back
    // on 0.15.
    if (std::abs(units - nearest) > 1e-6)
        from = steps > 0 ? std::floor(units) : std::ceil(units);
    // The result is clamped, so stepping past either end stops at the range limit.
    setValue(std::clamp((from + steps) * singleStep(), minimum(), maximum()));
}

void TZtSurveySpin::keyPressEvent(QKeyEvent *event)
{
    // The large step is a whole number of steps, so that the value stays on the grid.
    if (!isReadOnly() && (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown)) {
        stepBy(event->key() == Qt::Key_PageUp ? m_largeSteps : -m_largeSteps);
        event->accept();
        return;
    }
    QDoubleSpinBox::keyPressEvent(event);
}

void TZtSurveySpin::wheelEvent(QWheelEvent *event)
{
    if (!hasFocus()) {
        // Ignoring the event passes it to the parent widget, so the form can scroll under an
        // unfocused box.
        event->ignore();
        return;
    }
    QDoubleSpinBox::wheelEvent(event);
}
