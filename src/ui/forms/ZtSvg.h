#pragma once

#include <QPixmap>
#include <QString>

// A picture of the program's own, drawn from its SVG resource at the given size.
QPixmap ZtSvgPixmap(const QString &name, const QSize &size);
