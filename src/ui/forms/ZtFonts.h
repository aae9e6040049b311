#pragma once

#include <QFont>

// The windows' designed font (Arial, or the metric-compatible face the system maps it to).
inline QFont ZtArial(int pixelSize, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}
