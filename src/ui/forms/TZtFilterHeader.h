#pragma once

#include <QHeaderView>
#include <QList>

class QLineEdit;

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

    QSize sizeHint() const override;

    static constexpr const char *ColumnMimeType = "application/x-quorvel-grid-column";

signals:
    void filterEdited(int logicalIndex, const QString &text);

protected:
    void updateGeometries() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void placeEditors();

    QList<QLineEdit *> m_editors;
    bool m_filterVisible = false;
    int m_pressedSection = -1;
    QPoint m_pressPos;
};
