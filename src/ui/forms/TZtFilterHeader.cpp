/*
 * Extends the horizontal header with one filter editor and one drop-down button per section, kept
 * as child widgets in lists indexed by logical column. resetEditors rebuilds them when the section
 * count changes, updateGeometries reserves the editor row below the captions, and placeEditors
 * lays each widget over its section after every resize, move or sort change. Sections listed as
 * fixed are drawn, placed and hit-tested at their unscrolled positions, so the other sections
 * scroll under them. Pressing a caption and dragging it vertically past the header's height starts
 * a drag that carries the column.
 */
#include "ui/forms/TZtFilterHeader.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QScrollBar>

TZtFilterHeader::TZtFilterHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setSectionsMovable(true);
    setSortIndicatorShown(true);
    setHighlightSections(true);
    connect(this, &QHeaderView::sectionResized, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionMoved, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sortIndicatorChanged, this, [this] { placeEditors(); });
    connect(this, &QHeaderView::sectionCountChanged, this, [this] { resetEditors(); });
}

void TZtFilterHeader::resetEditors()
{
    // Keeps the old texts by logical index so the filters survive the rebuild; a section beyond
    // the old count starts empty through texts.value.
    const QStringList texts = [this] {
        QStringList t;
        for (QLineEdit *e : std::as_const(m_editors))
            t << e->text();
        return t;
    }();
    qDeleteAll(m_editors);
    m_editors.clear();
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < count(); ++i) {
        auto *b = new QToolButton(this);
        b->setObjectName(QStringLiteral("BtnFilterDropDown%1").arg(i));
        b->setArrowType(Qt::DownArrow);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        connect(b, &QToolButton::clicked, this, [this, i] {
            // The point is the section's left edge just below the caption row, in global
            // coordinates.
            emit dropDownRequested(i, mapToGlobal(QPoint(sectionLeft(i), QHeaderView::sizeHint().height())));
        });
        m_buttons << b;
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
    const int editorHeight = m_editors.isEmpty() ? 0 : m_editors.first()->sizeHint().height();
    // Editors start one pixel below the caption row; the caption height comes from the base size
    // hint, which leaves out the editor row.
    const int top = QHeaderView::sizeHint().height() + 1;
    for (int i = 0; i < m_editors.size(); ++i) {
        QLineEdit *e = m_editors[i];
        QToolButton *b = m_buttons.value(i);
        const bool shown = !isSectionHidden(i);
        if (b) {
            // A button shows only when drop-downs are on and its section is shown and at least 40
            // pixels wide. Widgets of fixed sections are raised above those of sections scrolled
            // beneath them.
            b->setVisible(m_dropDowns && shown && sectionSize(i) >= 40);
            b->setGeometry(dropDownRect(i));
            if (m_fixed.contains(i))
                b->raise();
        }
        if (!m_filterVisible || !shown) {
            e->hide();
            continue;
        }
        e->setGeometry(sectionLeft(i), top, sectionSize(i), editorHeight);
        e->show();
        if (m_fixed.contains(i))
            e->raise();
    }
}

QToolButton *TZtFilterHeader::dropDownButton(int logicalIndex) const
{
    return m_buttons.value(logicalIndex);
}

void TZtFilterHeader::setDropDownsEnabled(bool on)
{
    m_dropDowns = on;
    placeEditors();
}

// Each fixed section is moved to the visual position of its place in the list, so the list {3, 1}
// puts column 3 first and column 1 second; out-of-range entries are kept but not moved.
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
    // Fixed sections use their position without scrolling, and the others use their position in
    // the scrolled viewport.
    return m_fixed.contains(logicalIndex) ? sectionPosition(logicalIndex) : sectionViewportPosition(logicalIndex);
}

QPoint TZtFilterHeader::unscrolled(const QPoint &p) const
{
    // QHeaderView adds the offset when it looks up a section, so taking the offset off here lands
    // on the fixed section drawn at that spot. With an offset of 100, a press at x 30 is looked up
    // at 30, not 130.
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
    // With a 24-pixel caption row the button is 16 pixels square, its left edge 18 pixels before
    // the section's right edge and 4 pixels from the top; on the sorted section it moves 18 pixels
    // further left.
    const int side = qMin(16, captionHeight - 4);
    int right = sectionLeft(logicalIndex) + sectionSize(logicalIndex);
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex)
        right -= side + 2; // left of the sort arrow
    return QRect(right - side - 2, (captionHeight - side) / 2, side, side);
}

void TZtFilterHeader::mousePressEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    const QPoint real = unscrolled(at);
    m_pressedSection = logicalIndexAt(real);
    m_pressPos = at;
    // The base class gets a copy with the translated position, so clicks, resizes and moves on
    // fixed sections act on the section the user sees.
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
        // Clearing the pressed section allows only one drag per press. exec runs the drag to its
        // end, and this move is not passed on to the base class.
        m_pressedSection = -1;
        auto *mime = new QMimeData;
        // The payload is the logical column number as text, with the caption as plain text for
        // other drop targets.
        mime->setData(QLatin1String(ColumnMimeType), QByteArray::number(column));
        mime->setText(model() ? model()->headerData(column, Qt::Horizontal).toString() : QString());
        auto *drag = new QDrag(this);
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(event);
}
