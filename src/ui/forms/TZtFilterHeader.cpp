#include "ui/forms/TZtFilterHeader.h"

#include <QApplication>
#include <QDrag>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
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
        e->setGeometry(sectionViewportPosition(i), top, sectionSize(i), editorHeight);
        e->show();
    }
}

void TZtFilterHeader::mousePressEvent(QMouseEvent *event)
{
    m_pressedSection = logicalIndexAt(event->position().toPoint());
    m_pressPos = event->position().toPoint();
    QHeaderView::mousePressEvent(event);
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
