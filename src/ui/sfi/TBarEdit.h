#pragma once

#include <vector>

class QProgressBar;
class TIFPValueEdit;

// One parameter row of the result panel: a bar filled to the value in hundredths and the box
// showing the value.
struct TBarEdit
{
    QProgressBar *Bar = nullptr;
    TIFPValueEdit *Editor = nullptr;

    void setValue(double value) const;
    // Empty box, empty bar.
    void clear() const;
    // The box's value; 0 when it is empty.
    double value() const;
};

using TBarEditArray = std::vector<TBarEdit>;
