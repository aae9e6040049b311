#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

class QTreeView;

// A band of a banded grid: a caption over a group of columns.
struct TZtGridBand
{
    TZtGridBand(const QString &code = {}, const QStringList &keys = {}, const QString &text = {},
                const QString &parent = {})
        : captionCode(code), columns(keys), caption(text), parentCode(parent)
    {}

    QString captionCode; // UI text code of the caption
    QStringList columns; // column keys under the band
    QString caption;     // the caption in the session language
    // A band over bands: consecutive bands with the same parent code share one upper caption.
    QString parentCode;
    QString parentCaption;
    // The band stays at the left while the grid scrolls sideways (its columns first).
    bool fixed = false;
};

// One row of band captions above a grid's column headers, following the columns' positions,
// widths and horizontal scrolling; a fixed band's columns stay at the left of the grid.
class TZtBandHeader : public QWidget
{
    Q_OBJECT
public:
    TZtBandHeader(QTreeView *view, QWidget *parent = nullptr);
    void setBands(const QList<TZtGridBand> &bands);
    const QList<TZtGridBand> &bands() const { return m_bands; }
    void setCaption(int band, const QString &caption);
    // The band's rectangle in this widget (empty when none of its columns shows).
    QRect bandRect(int band) const;
    QSize sizeHint() const override;
    bool twoLevels() const;
    // The logical columns of the fixed bands, in band order.
    QList<int> fixedColumns() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTreeView *m_view;
    QList<TZtGridBand> m_bands;
};
