#pragma once

#include <array>

// The four columns of the lake data panels (parameter name, value, unit, data source) follow the
// width of their scrolling panel in steps: each step widens every column by one pixel and moves
// column n by n - 1 pixels, so each column takes a quarter of the growth.
class TZtColumnLayout
{
public:
    struct Column
    {
        int Left;
        int Width;
        int Shift;
    };
    static constexpr int MinimumWidth = 610;
    static constexpr int Step = 4;

    // What a resize asks of the tagged controls.
    struct Change
    {
        bool Reset = false; // back to the initial left and width of every column
        int Steps = 0;      // otherwise: move by Steps x shift, widen by Steps
        bool any() const { return Reset || Steps != 0; }
    };

    // Initial left, width and shift factor of the column with tag 1 to 4.
    static Column initial(int tag);

    int currentWidth() const { return m_current; }
    // The panel is now `width` pixels wide.
    Change resize(int width);

private:
    int m_current = MinimumWidth;
};
