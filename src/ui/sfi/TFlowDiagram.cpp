/*
 * Draws a diagram of blocks and connecting lines in a graphics scene, shown by a view that takes
 * no input. Blocks paint a rectangle with a gradient fill and wrapped, centred text. Lines paint a
 * polyline with an optional arrow head and a labelled box at an anchor point. The view creates the
 * items, finds them by object name, zooms by scaling, and renders the scene into an image. Setters
 * that change an item's extent call prepareGeometryChange; the others call update. Plain lines sit
 * at z 1, marked lines at 2 and blocks at 3, so blocks cover the ends of lines.
 */
#include "ui/sfi/TFlowDiagram.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QScrollBar>
#include <QtMath>

namespace {

constexpr int kTextFlags = Qt::AlignCenter | Qt::TextWordWrap;
constexpr qreal kArrowLength = 7.0;

// Blends each channel linearly: a share of 0 gives base and 1 gives tint. White mixed with pure
// red at 0.30 gives (1, 0.7, 0.7).
QColor mixed(const QColor &base, const QColor &tint, qreal share)
{
    return QColor::fromRgbF(float(base.redF() + (tint.redF() - base.redF()) * share),
                            float(base.greenF() + (tint.greenF() - base.greenF()) * share),
                            float(base.blueF() + (tint.blueF() - base.blueF()) * share));
}

// The size is in pixels, which are scene units here, so text grows and shrinks with the zoom like
// the shapes do.
QFont diagramFont(int pixelSize)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixelSize);
    return f;
}

} // namespace

// ---------------------------------------------------------------------------------------------
TFlowBlock::TFlowBlock(const QString &name, const QRectF &rect, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_rect(rect), m_font(diagramFont(12))
{
    setObjectName(name);
    setZValue(3);
}

void TFlowBlock::setText(const QString &text)
{
    m_text = text;
    update();
}

void TFlowBlock::setColor(const QColor &color)
{
    m_color = color;
    update();
}

// The pen width changes boundingRect, so the scene must be told before the geometry changes.
void TFlowBlock::setPen(const QColor &color, int width)
{
    prepareGeometryChange();
    m_penColor = color;
    m_penWidth = width;
}

void TFlowBlock::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TFlowBlock::setTextBold(bool bold)
{
    m_bold = bold;
    update();
}

void TFlowBlock::setFont(const QFont &font)
{
    m_font = font;
    update();
}

QRectF TFlowBlock::boundingRect() const
{
    // The margin is half the widest pen the block can draw, plus 1. Tinted blocks draw with at
    // least width 2; a width of 4 gives a margin of 3.
    const qreal m = qMax(m_penWidth, 2) / 2.0 + 1.0;
    return m_rect.adjusted(-m, -m, m, m);
}

void TFlowBlock::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Any colour other than white is treated as a tint. It is drawn as a pale gradient from 12% to
    // 30% of the colour, with an outline in the colour itself and at least 2 wide.
    const bool tinted = m_color != QColor(Qt::white);
    QLinearGradient fill(m_rect.topLeft(), m_rect.bottomLeft());
    if (tinted) {
        // A full-strength fill would swallow a text of the same colour.
        fill.setColorAt(0, mixed(Qt::white, m_color, 0.12));
        fill.setColorAt(1, mixed(Qt::white, m_color, 0.30));
    } else {
        fill.setColorAt(0, m_color);
        fill.setColorAt(1, m_gradientColor);
    }
    QPen outline(tinted ? m_color : m_penColor, tinted ? qMax(m_penWidth, 2) : m_penWidth);
    outline.setJoinStyle(Qt::MiterJoin);
    painter->setPen(outline);
    painter->setBrush(fill);
    painter->drawRect(m_rect);
    QFont f = m_font;
    f.setBold(m_bold);
    painter->setFont(f);
    painter->setPen(m_textColor);
    painter->drawText(m_rect, kTextFlags, m_text);
}

// ---------------------------------------------------------------------------------------------
TFlowLine::TFlowLine(const QString &name, const QPolygonF &points, QGraphicsItem *parent)
    : QGraphicsObject(parent), m_points(points), m_font(diagramFont(12))
{
    setObjectName(name);
    setZValue(1);
    // The text anchor defaults to the centre of the points' bounding box. With no points, the
    // default anchor is kept.
    if (!points.isEmpty())
        m_anchor = points.boundingRect().center();
}

void TFlowLine::setText(const QString &text)
{
    // The text size changes textRect and therefore boundingRect.
    prepareGeometryChange();
    m_text = text;
}

void TFlowLine::setTextPlace(const QPointF &anchor, qreal maxWidth)
{
    prepareGeometryChange();
    m_anchor = anchor;
    m_maxWidth = maxWidth;
}

void TFlowLine::setArrow(bool arrow)
{
    prepareGeometryChange();
    m_arrow = arrow;
}

void TFlowLine::setPen(const QColor &color, int width)
{
    prepareGeometryChange();
    m_penColor = color;
    m_penWidth = width;
    // A marked line is drawn over the plain lines it meets.
    setZValue(width > 1 ? 2 : 1);
}

void TFlowLine::setFont(const QFont &font)
{
    prepareGeometryChange();
    m_font = font;
}

// The text wraps at m_maxWidth within a 1000-high layout box and is padded 4 units left and right
// and 1 unit top and bottom. The result is centred on the anchor; empty text gives a null
// rectangle.
QRectF TFlowLine::textRect() const
{
    if (m_text.isEmpty())
        return {};
    const QFontMetricsF fm(m_font);
    QRectF r = fm.boundingRect(QRectF(0, 0, m_maxWidth, 1000), kTextFlags, m_text);
    r.adjust(-4, -1, 4, 1);
    r.moveCenter(m_anchor);
    return r;
}

// A triangle with its tip at the last point, pointing along the last segment. With pen width 2 it
// is 9 long and 11 wide at its base. It is empty when there is no arrow, when there are fewer than
// two points, or when the last segment has zero length.
QPolygonF TFlowLine::arrowHead() const
{
    if (!m_arrow || m_points.size() < 2)
        return {};
    const QPointF tip = m_points.last();
    const QPointF from = m_points.at(m_points.size() - 2);
    const QLineF back(tip, from);
    if (qFuzzyIsNull(back.length()))
        return {};
    const qreal length = kArrowLength + m_penWidth;
    const qreal halfWidth = 3.5 + m_penWidth;
    const QPointF unit = (from - tip) / back.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = tip + unit * length;
    return QPolygonF({tip, base + normal * halfWidth, base - normal * halfWidth});
}

QRectF TFlowLine::boundingRect() const
{
    // The margin covers half the pen plus the arrow's length. Pen width 2 gives 1 + 7 + 2 + 2 = 12
    // on each side.
    const qreal m = m_penWidth / 2.0 + kArrowLength + m_penWidth + 2.0;
    QRectF r = m_points.boundingRect().adjusted(-m, -m, m, m);
    return r.united(textRect().adjusted(-1, -1, 1, 1));
}

void TFlowLine::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPen pen(m_penColor, m_penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    QPolygonF path = m_points;
    const QPolygonF head = arrowHead();
    if (!head.isEmpty()) {
        // The line stops where the arrow head begins.
        const QPointF tip = path.last();
        const QPointF from = path.at(path.size() - 2);
        const QLineF back(tip, from);
        // The segment ends 1 unit inside the head so no gap shows between them, and the flat cap
        // keeps the line end from poking past the tip. The length is not zero here, because
        // arrowHead returned a head.
        path.last() = tip + (from - tip) / back.length() * (kArrowLength + m_penWidth - 1);
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
    }
    painter->drawPolyline(path);
    if (!head.isEmpty()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(m_penColor);
        painter->drawPolygon(head);
    }
    if (m_text.isEmpty())
        return;
    const QRectF box = textRect();
    painter->setPen(QPen(QColor(160, 160, 160), 1));
    painter->setBrush(Qt::white);
    painter->drawRoundedRect(box, 3, 3);
    painter->setFont(m_font);
    painter->setPen(Qt::black);
    painter->drawText(box, kTextFlags, m_text);
}

// ---------------------------------------------------------------------------------------------
TFlowDiagram::TFlowDiagram(QWidget *parent) : QGraphicsView(parent)
{
    auto *s = new QGraphicsScene(this);
    s->setBackgroundBrush(Qt::white);
    setScene(s);
    setBackgroundBrush(Qt::white);
    // The view only shows the diagram: it takes neither mouse input nor focus.
    setInteractive(false);
    setFocusPolicy(Qt::NoFocus);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    setAlignment(Qt::AlignCenter);
    setFrameShape(QFrame::NoFrame);
}

void TFlowDiagram::setDiagramSize(const QSizeF &size)
{
    // The scene rectangle starts at the origin and stays fixed, so adding items does not grow it.
    // renderPicture draws exactly this area.
    scene()->setSceneRect(QRectF(QPointF(0, 0), size));
}

QSizeF TFlowDiagram::diagramSize() const
{
    return scene()->sceneRect().size();
}

TFlowBlock *TFlowDiagram::addBlock(const QString &name, const QRectF &rect, const QString &text)
{
    auto *b = new TFlowBlock(name, rect);
    b->setText(text);
    scene()->addItem(b);
    return b;
}

TFlowLine *TFlowDiagram::addLine(const QString &name, const QPolygonF &points, const QString &text)
{
    auto *l = new TFlowLine(name, points);
    l->setText(text);
    scene()->addItem(l);
    return l;
}

// A linear search over every scene item that returns the first item with that object name, in the
// scene's item order; it returns null when there is none.
QGraphicsItem *TFlowDiagram::find(const QString &name) const
{
    const QList<QGraphicsItem *> all = scene()->items();
    for (QGraphicsItem *item : all)
        if (QGraphicsObject *o = item->toGraphicsObject(); o && o->objectName() == name)
            return item;
    return nullptr;
}

TFlowBlock *TFlowDiagram::block(const QString &name) const
{
    // Null both when nothing has that name and when the named item is a line.
    return dynamic_cast<TFlowBlock *>(find(name));
}

TFlowLine *TFlowDiagram::line(const QString &name) const
{
    return dynamic_cast<TFlowLine *>(find(name));
}

void TFlowDiagram::setZoom(int percent)
{
    m_zoom = percent;
    // The transform is reset first so that the zoom is absolute rather than cumulative: 150 always
    // means a scale of 1.5.
    resetTransform();
    scale(percent / 100.0, percent / 100.0);
    // A changed zoom starts again from the top of the diagram, where the tree begins.
    verticalScrollBar()->setValue(verticalScrollBar()->minimum());
    horizontalScrollBar()->setValue((horizontalScrollBar()->minimum() + horizontalScrollBar()->maximum()) /
                                    2);
}

// The scene is scaled by zoom and centred in the image. With an 800 by 600 scene, zoom 50 and a
// 1000 by 1000 image, the target is 400 by 300 at (300, 350). Anything larger than the image is
// clipped.
QImage TFlowDiagram::renderPicture(const QSize &size, int zoom) const
{
    QImage picture(size, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    const QRectF source = scene()->sceneRect();
    QRectF target(QPointF(0, 0), source.size() * (zoom / 100.0));
    target.moveCenter(QRectF(QPointF(0, 0), QSizeF(size)).center());
    scene()->render(&painter, target, source, Qt::KeepAspectRatio);
    return picture;
}
