#pragma once

#include <QHeaderView>
#include <QList>

class QLineEdit;
class QToolButton;

// The grid's column headers with an optional row of filter editors under them, and column
// drags out of the header (to the group-by box).
class TZtFilterHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TZtFilterHeader(QWidget *parent = nullptr);

    void setFilterRowVisible(bool visible);
    bool filterRowVisible() const { return m_filterVisible; }
    // Recreates the editors for the model's columns.
    void resetEditors();
    QString filterText(int logicalIndex) const;
    void setFilterText(int logicalIndex, const QString &text);
    void clearFilters();
    QLineEdit *editor(int logicalIndex) const;
    // A drop-down button at the right of each caption, listing the column's values.
    void setDropDownsEnabled(bool on);
    bool dropDownsEnabled() const { return m_dropDowns; }
    // The button's rectangle of a section, in the header.
    QRect dropDownRect(int logicalIndex) const;
    QToolButton *dropDownButton(int logicalIndex) const;
    // Sections that stay at the left while the header scrolls sideways.
    void setFixedSections(const QList<int> &logical);
    int fixedWidth() const;
    // Puts the filter editors under their sections again (after scrolling).
    void placeEditors();

    QSize sizeHint() const override;

    static constexpr const char *ColumnMimeType = "application/x-quorvel-grid-column";

signals:
    void filterEdited(int logicalIndex, const QString &text);
    void dropDownRequested(int logicalIndex, const QPoint &globalPos);

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // A point over the fixed sections, where they would be without scrolling.
    QPoint unscrolled(const QPoint &p) const;
    int sectionLeft(int logicalIndex) const;
    QList<int> m_fixed;

    QList<QLineEdit *> m_editors;
    QList<QToolButton *> m_buttons;
    bool m_filterVisible = false;
    bool m_dropDowns = false;
    int m_pressedSection = -1;
    QPoint m_pressPos;
};
