#include "ui/sfi/TBarEdit.h"

#include "ui/sfi/TIFPValueEdit.h"

#include <QProgressBar>
#include <algorithm>
#include <cmath>

void TBarEdit::setValue(double value) const
{
    Editor->setValue(value);
    // A bar ignores positions outside its range and would keep showing the previous survey.
    const double hundredths = std::round(value * 100.0);
    const int position = std::isfinite(hundredths)
                             ? int(std::clamp(hundredths, double(Bar->minimum()), double(Bar->maximum())))
                             : Bar->minimum();
    Bar->setValue(position);
}

void TBarEdit::clear() const
{
    Editor->clearValue();
    Bar->setValue(Bar->minimum());
}

double TBarEdit::value() const
{
    return Editor->value();
}
