#include "ui/forms/TZtFilterHeader.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QScrollBar>

TZtFilterHeader::TZtFilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(true);
    setHighlightSections(true);
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { resetEditors(); });
}

void TZtFilterHeader::resetEditors()
{
    const QStringList texts = [this] {
        QStringList t;
        for (QLineEdit *e : std::as_const(m_editors))
            t << e->text();
        return t;
    }();
    qDeleteAll(m_editors);
    m_editors.clear();
    for (int i = 0; i < count(); ++i) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("EdtFilter%1").arg(i));
        e->setClearButtonEnabled(true);
        e->setText(texts.value(i));
        e->setVisible(m_filterVisible);
        connect(e, &QLineEdit::textChanged, this,
                [this, i](const QString &text) { emit filterEdited(i, text); });
        m_editors << e;
    }
    updateGeometries();
}

void TZtFilterHeader::setFilterRowVisible(bool visible)
{
    m_filterVisible = visible;
    for (QLineEdit *e : std::as_const(m_editors))
        e->setVisible(visible);
    updateGeometry();
    updateGeometries();
    if (parentWidget())
        parentWidget()->updateGeometry();
}

QString TZtFilterHeader::filterText(int logicalIndex) const
{
    return logicalIndex >= 0 && logicalIndex < m_editors.size() ? m_editors[logicalIndex]->text() : QString();
}

void TZtFilterHeader::setFilterText(int logicalIndex, const QString &text)
{
    if (logicalIndex >= 0 && logicalIndex < m_editors.size())
        m_editors[logicalIndex]->setText(text);
}

void TZtFilterHeader::clearFilters()
{
    for (QLineEdit *e : std::as_const(m_editors)) {
        const bool blocked = e->blockSignals(true);
        e->clear();
        e->blockSignals(blocked);
    }
}

QLineEdit *TZtFilterHeader::editor(int logicalIndex) const
{
    return m_editors.value(logicalIndex);
}

QSize TZtFilterHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    if (m_filterVisible && !m_editors.isEmpty())
        s.setHeight(s.height() + m_editors.first()->sizeHint().height() + 2);
    return s;
}

void TZtFilterHeader::updateGeometries()
{
    // The editors sit below the captions: the header's own area is the caption row.
    if (m_filterVisible && !m_editors.isEmpty())
        setViewportMargins(0, 0, 0, m_editors.first()->sizeHint().height() + 2);
    else
        setViewportMargins(0, 0, 0, 0);
    QHeaderView::updateGeometries();
    placeEditors();
}

void TZtFilterHeader::placeEditors()
{
    if (m_editors.isEmpty())
        return;
    const int editorHeight = m_editors.first()->sizeHint().height();
    const int top = QHeaderView::sizeHint().height() + 1;
    for (int i = 0; i < m_editors.size(); ++i) {
        QLineEdit *e = m_editors[i];
        if (!m_filterVisible || isSectionHidden(i)) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionLeft(i), top, sectionSize(i), editorHeight);
        e->show();
        if (m_fixed.contains(i))
            e->raise();
    }
}

void TZtFilterHeader::setDropDownsEnabled(bool on)
{
    m_dropDowns = on;
    viewport()->update();
}

void TZtFilterHeader::setFixedSections(const QList<int> &logical)
{
    m_fixed = logical;
    // The fixed sections come first.
    for (int i = 0; i < m_fixed.size(); ++i)
        if (m_fixed[i] >= 0 && m_fixed[i] < count() && visualIndex(m_fixed[i]) != i)
            moveSection(visualIndex(m_fixed[i]), i);
    viewport()->update();
    placeEditors();
}

int TZtFilterHeader::fixedWidth() const
{
    int width = 0;
    for (int c : m_fixed)
        if (c >= 0 && c < count() && !isSectionHidden(c))
            width += sectionSize(c);
    return width;
}

int TZtFilterHeader::sectionLeft(int logicalIndex) const
{
    return m_fixed.contains(logicalIndex) ? sectionPosition(logicalIndex) : sectionViewportPosition(logicalIndex);
}

QPoint TZtFilterHeader::unscrolled(const QPoint &p) const
{
    return offset() > 0 && p.x() < fixedWidth() ? QPoint(p.x() - offset(), p.y()) : p;
}

void TZtFilterHeader::paintEvent(QPaintEvent *event)
{
    QHeaderView::paintEvent(event);
    if (offset() <= 0 || m_fixed.isEmpty())
        return;
    // The fixed sections over the sections scrolled under them.
    QPainter p(viewport());
    for (int c : std::as_const(m_fixed))
        if (c >= 0 && c < count() && !isSectionHidden(c))
            paintSection(&p, QRect(sectionPosition(c), 0, sectionSize(c), viewport()->height()), c);
}

QRect TZtFilterHeader::dropDownRect(int logicalIndex) const
{
    const int captionHeight = QHeaderView::sizeHint().height();
    const int side = qMin(16, captionHeight - 4);
    const int right = sectionLeft(logicalIndex) + sectionSize(logicalIndex);
    return QRect(right - side - 2, (captionHeight - side) / 2, side, side);
}

void TZtFilterHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QHeaderView::paintSection(painter, rect, logicalIndex);
    if (!m_dropDowns || sectionSize(logicalIndex) < 40)
        return;
    QStyleOption opt;
    opt.initFrom(this);
    const QRect r = dropDownRect(logicalIndex);
    opt.rect = QRect(rect.right() - r.width() - 1, r.top(), r.width(), r.height());
    painter->save();
    style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &opt, painter, this);
    painter->restore();
}

void TZtFilterHeader::mousePressEvent(QMouseEvent *event)
{
    // The drop-down button lists the column's values instead of sorting.
    const QPoint at = event->position().toPoint();
    const QPoint real = unscrolled(at);
    const int section = logicalIndexAt(real);
    if (m_dropDowns && event->button() == Qt::LeftButton && section >= 0 && sectionSize(section) >= 40 &&
        dropDownRect(section).contains(at)) {
        emit dropDownRequested(section, mapToGlobal(QPoint(sectionLeft(section), height())));
        event->accept();
        return;
    }
    m_pressedSection = section;
    m_pressPos = at;
    QMouseEvent moved(event->type(), QPointF(real), event->globalPosition(), event->button(), event->buttons(),
                      event->modifiers(), event->pointingDevice());
    QHeaderView::mousePressEvent(&moved);
}

void TZtFilterHeader::mouseReleaseEvent(QMouseEvent *event)
{
    QMouseEvent moved(event->type(), QPointF(unscrolled(event->position().toPoint())), event->globalPosition(),
                      event->button(), event->buttons(), event->modifiers(), event->pointingDevice());
    QHeaderView::mouseReleaseEvent(&moved);
}

void TZtFilterHeader::mouseMoveEvent(QMouseEvent *event)
{
    // Dragging a caption down or up out of the header carries the column (to group by it).
    const QPoint pos = event->position().toPoint();
    if ((event->buttons() & Qt::LeftButton) && m_pressedSection >= 0 &&
        qAbs(pos.y() - m_pressPos.y()) > height()) {
        const int column = m_pressedSection;
        m_pressedSection = -1;
        auto *mime = new QMimeData;
        mime->setData(QLatin1String(ColumnMimeType), QByteArray::number(column));
        mime->setText(model() ? model()->headerData(column, Qt::Horizontal).toString() : QString());
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}
