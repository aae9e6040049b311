/*
 * Gives the starting geometry of the four tagged columns and turns panel widths into whole-step
 * column changes, keeping the width reached so far in m_current.
 */
#include "core/browser/TZtColumnLayout.h"

#include <cstdlib>

TZtColumnLayout::Column TZtColumnLayout::initial(int tag)
{
    static constexpr std::array<Column, 4> columns = {Column{22, 200, 0}, Column{224, 120, 1},
                                                      Column{345, 120, 2}, Column{466, 140, 3}};
    // Any tag outside 1 to 4 gets an all-zero column.
    return (tag >= 1 && tag <= 4) ? columns[std::size_t(tag - 1)] : Column{0, 0, 0};
}

TZtColumnLayout::Change TZtColumnLayout::resize(int width)
{
    Change change;
    if (width == m_current)
        return change;
    // Shrinking to within one step of the minimum snaps back: from 700 to 612 (at most 614),
    // m_current becomes 610 and Reset is set.
    if (width <= m_current && width <= MinimumWidth + Step) {
        m_current = MinimumWidth;
        change.Reset = true;
        return change;
    }
    if (std::abs(width - m_current) >= Step) {
        // Whole steps only; the rest waits for the next resize.
        change.Steps = (width - m_current) / Step;
        m_current += Step * change.Steps;
    }
    return change;
}
