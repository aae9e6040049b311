#include "ui/forms/TZtBandHeader.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>

TZtBandHeader::TZtBandHeader(QTreeView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("PnlBands"));
    QHeaderView *h = view->header();
    auto repaint = [this] { update(); };
    connect(h, &QHeaderView::sectionResized, this, repaint);
    connect(h, &QHeaderView::sectionMoved, this, repaint);
    connect(h, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void TZtBandHeader::setBands(const QList<TZtGridBand> &bands)
{
    m_bands = bands;
    updateGeometry();
    update();
}

void TZtBandHeader::setCaption(int band, const QString &caption)
{
    if (band >= 0 && band < m_bands.size()) {
        m_bands[band].caption = caption;
        update();
    }
}

QSize TZtBandHeader::sizeHint() const
{
    return QSize(100, fontMetrics().height() + 8);
}

QRect TZtBandHeader::bandRect(int band) const
{
    if (band < 0 || band >= m_bands.size() || !m_view->model())
        return {};
    QHeaderView *h = m_view->header();
    int left = INT_MAX;
    int right = INT_MIN;
    for (const QString &key : m_bands[band].columns) {
        for (int c = 0; c < h->count(); ++c) {
            if (m_view->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString() != key ||
                h->isSectionHidden(c))
                continue;
            const int x = h->sectionViewportPosition(c);
            left = qMin(left, x);
            right = qMax(right, x + h->sectionSize(c));
        }
    }
    if (left == INT_MAX)
        return {};
    // The grid's columns start after its frame.
    const int offset = m_view->viewport()->geometry().left() + m_view->geometry().left() - geometry().left();
    return QRect(left + offset, 0, right - left, height());
}

void TZtBandHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    for (int b = 0; b < m_bands.size(); ++b) {
        const QRect r = bandRect(b);
        if (r.isEmpty())
            continue;
        QStyleOptionHeader opt;
        opt.initFrom(this);
        opt.rect = r;
        opt.text = m_bands[b].caption;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    }
}
