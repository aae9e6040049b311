#pragma once

#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QGraphicsView>
#include <QImage>
#include <QPolygonF>

// A block of the flow chart: a box with a gradient fill, an outline and a centred text.
class TFlowBlock : public QGraphicsObject
{
    Q_OBJECT
public:
    TFlowBlock(const QString &name, const QRectF &rect, QGraphicsItem *parent = nullptr);

    QRectF rect() const { return m_rect; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    // The block colour; white leaves the designed gradient, any other colour tints the block and
    // draws its outline so that the block stands out while its text stays readable.
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor penColor() const { return m_penColor; }
    void setPen(const QColor &color, int width);
    int penWidth() const { return m_penWidth; }
    QColor textColor() const { return m_textColor; }
    void setTextColor(const QColor &color);
    bool textBold() const { return m_bold; }
    void setTextBold(bool bold);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QRectF m_rect;
    QString m_text;
    QColor m_color = Qt::white;
    QColor m_gradientColor = Qt::yellow;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    QColor m_textColor = Qt::black;
    bool m_bold = false;
    QFont m_font;
};

// A line of the flow chart: a polyline (with an arrow head at its end when asked) and a text
// shown on a white box centred at an anchor point.
class TFlowLine : public QGraphicsObject
{
    Q_OBJECT
public:
    TFlowLine(const QString &name, const QPolygonF &points, QGraphicsItem *parent = nullptr);

    QPolygonF points() const { return m_points; }
    QString text() const { return m_text; }
    void setText(const QString &text);
    // Centre of the text box and the width after which the text wraps.
    void setTextPlace(const QPointF &anchor, qreal maxWidth);
    QRectF textRect() const;
    void setArrow(bool arrow);
    QColor penColor() const { return m_penColor; }
    int penWidth() const { return m_penWidth; }
    void setPen(const QColor &color, int width);
    QFont font() const { return m_font; }
    void setFont(const QFont &font);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

private:
    QPolygonF arrowHead() const;

    QPolygonF m_points;
    QString m_text;
    QPointF m_anchor;
    qreal m_maxWidth = 120;
    bool m_arrow = false;
    QColor m_penColor = Qt::black;
    int m_penWidth = 1;
    QFont m_font;
};

// The flow-chart control: a scene of named blocks and lines shown at a zoom in percent, for
// display only (it takes no input besides scrolling).
class TFlowDiagram : public QGraphicsView
{
    Q_OBJECT
public:
    explicit TFlowDiagram(QWidget *parent = nullptr);

    // The diagram's extent at zoom 100.
    void setDiagramSize(const QSizeF &size);
    QSizeF diagramSize() const;

    TFlowBlock *addBlock(const QString &name, const QRectF &rect, const QString &text = {});
    TFlowLine *addLine(const QString &name, const QPolygonF &points, const QString &text = {});
    // Components by name; null when the diagram has none of that name.
    TFlowBlock *block(const QString &name) const;
    TFlowLine *line(const QString &name) const;

    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    // The whole diagram drawn at `zoom` into a new picture of `size`, white around it; the view
    // itself is left as it is.
    QImage renderPicture(const QSize &size, int zoom) const;

private:
    QGraphicsItem *find(const QString &name) const;

    int m_zoom = 100;
};
