/*
 * Paints column bands above a tree-view grid. Each band spans the columns whose UserRole header
 * data matches its keys, and parent codes can add an upper row of shared captions. Header resizes,
 * section moves, geometry changes and horizontal scrolling all trigger a repaint, so the bands
 * follow the columns. setBands also hands the fixed bands' columns to a TZtGridView. bandRect
 * places fixed bands by absolute section position and the others by viewport position, and
 * paintEvent draws the fixed ones last, over anything scrolled beneath them.
 */
#include "ui/forms/TZtBandHeader.h"

#include "ui/forms/TZtGridView.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTreeView>

TZtBandHeader::TZtBandHeader(QTreeView *view, QWidget *parent) : QWidget(parent), m_view(view)
{
    setObjectName(QStringLiteral("PnlBands"));
    // Its rows keep their height in a panel squeezed by its layout.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    QHeaderView *h = view->header();
    // Every signal only repaints; band rectangles are worked out from the header again on each
    // paint, and nothing is cached.
    auto repaint = [this] { update(); };
    connect(h, &QHeaderView::sectionResized, this, repaint);
    connect(h, &QHeaderView::sectionMoved, this, repaint);
    connect(h, &QHeaderView::geometriesChanged, this, repaint);
    connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void TZtBandHeader::setBands(const QList<TZtGridBand> &bands)
{
    m_bands = bands;
    // Only a TZtGridView is told the fixed columns; a plain QTreeView just gets the bands painted.
    if (auto *grid = qobject_cast<TZtGridView *>(m_view))
        grid->setFixedColumns(fixedColumns());
    updateGeometry();
    update();
}

QList<int> TZtBandHeader::fixedColumns() const
{
    QList<int> out;
    // Without a model there is no header data to match, so there are no fixed columns.
    if (!m_view->model())
        return out;
    for (const TZtGridBand &b : m_bands) {
        if (!b.fixed)
            continue;
        // Each key is matched against every section. A key that matches several columns adds each
        // of them, and a column that belongs to two fixed bands is listed twice.
        for (const QString &key : b.columns)
            for (int c = 0; c < m_view->header()->count(); ++c)
                if (m_view->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString() == key)
                    out << c;
    }
    return out;
}

void TZtBandHeader::setCaption(int band, const QString &caption)
{
    // Band indexes out of range are ignored.
    if (band >= 0 && band < m_bands.size()) {
        m_bands[band].caption = caption;
        update();
    }
}

bool TZtBandHeader::twoLevels() const
{
    for (const TZtGridBand &b : m_bands)
        if (!b.parentCode.isEmpty())
            return true;
    return false;
}

QSize TZtBandHeader::sizeHint() const
{
    // Each row is the font height plus 8 pixels. For example, a 15-pixel font gives 23, or 46 with
    // two levels.
    return QSize(100, (fontMetrics().height() + 8) * (twoLevels() ? 2 : 1));
}

QRect TZtBandHeader::bandRect(int band) const
{
    if (band < 0 || band >= m_bands.size() || !m_view->model())
        return {};
    QHeaderView *h = m_view->header();
    // Left and right start at the integer limits so that the first visible column sets both.
    // Hidden sections and unmatched keys are skipped; if no column is left, the band gets an empty
    // rectangle and is not drawn.
    int left = INT_MAX;
    int right = INT_MIN;
    // A fixed band does not scroll.
    const bool fixed = m_bands[band].fixed;
    for (const QString &key : m_bands[band].columns) {
        for (int c = 0; c < h->count(); ++c) {
            if (m_view->model()->headerData(c, Qt::Horizontal, Qt::UserRole).toString() != key ||
                h->isSectionHidden(c))
                continue;
            // For example, a fixed band over a column at position 0, with the view scrolled by 50
            // pixels, keeps x at 0, while its viewport position would be -50.
            const int x = fixed ? h->sectionPosition(c) : h->sectionViewportPosition(c);
            left = qMin(left, x);
            right = qMax(right, x + h->sectionSize(c));
        }
    }
    if (left == INT_MAX)
        return {};
    // The grid's columns start after its frame.
    const int offset = m_view->viewport()->geometry().left() + m_view->geometry().left() - geometry().left();
    // The rectangle takes the full height; paintEvent narrows it to the lower row when needed.
    return QRect(left + offset, 0, right - left, height());
}

void TZtBandHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const bool two = twoLevels();
    // With two levels each row is half the height, using integer division.
    const int rowHeight = two ? height() / 2 : height();
    auto draw = [&](const QRect &r, const QString &text) {
        QStyleOptionHeader opt;
        opt.initFrom(this);
        // A band wider than the view keeps its caption in the part that shows.
        opt.rect = r.intersected(rect());
        opt.text = text;
        opt.textAlignment = Qt::AlignCenter;
        opt.position = QStyleOptionHeader::Middle;
        style()->drawControl(QStyle::CE_Header, &opt, &p, this);
    };
    // A band without a parent takes both rows; one with a parent sits in the lower row.
    auto drawBand = [&](int b) {
        QRect r = bandRect(b);
        if (r.isEmpty())
            return;
        if (two && !m_bands[b].parentCode.isEmpty())
            r.setTop(rowHeight);
        draw(r, m_bands[b].caption);
    };
    // Unfixed bands are drawn first, so the parent captions and fixed bands drawn after them paint
    // over any overlap.
    for (int b = 0; b < m_bands.size(); ++b)
        if (!m_bands[b].fixed)
            drawBand(b);
    if (two) {
        // A run of consecutive bands with the same non-empty parent code shares one caption across
        // the union of their rectangles in the top row, using the first band's parentCaption.
        // Bands with the same parent that are not adjacent get separate captions. A band without a
        // parent forms a run of one and draws nothing here.
        for (int b = 0; b < m_bands.size();) {
            const QString parent = m_bands[b].parentCode;
            int last = b;
            while (last + 1 < m_bands.size() && !parent.isEmpty() && m_bands[last + 1].parentCode == parent)
                ++last;
            if (!parent.isEmpty()) {
                QRect united;
                for (int i = b; i <= last; ++i)
                    united = united.united(bandRect(i));
                if (!united.isEmpty())
                    draw(QRect(united.left(), 0, united.width(), rowHeight), m_bands[b].parentCaption);
            }
            b = last + 1;
        }
    }
    // The fixed bands last, whole, over the bands and upper captions scrolled under them.
    for (int b = 0; b < m_bands.size(); ++b)
        if (m_bands[b].fixed)
            drawBand(b);
}
