/*
 * Renders the named SVG from the program's resources into a transparent pixmap of the requested
 * size, left blank when unreadable.
 */
#include "ui/forms/ZtSvg.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap ZtSvgPixmap(const QString &name, const QSize &size)
{
    QSvgRenderer renderer(QStringLiteral(":/icons/%1.svg").arg(name));
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    if (!renderer.isValid())
        return pixmap;
    QPainter painter(&pixmap);
    renderer.render(&painter);
    return pixmap;
}
