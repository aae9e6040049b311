#pragma once

#include "core/browser/TZtColumnLayout.h"

#include <QList>
#include <QScrollArea>

class QFrame;
class QLabel;
class QLineEdit;
class TFrmLakeMasterBrowserDataModule;

// The left side of the browser's Lake Data tab: a scrolling panel with the column header and
// the four parameter panels (topography, morphometry, climate, other), one row per indicator:
// label, value, unit and data source in four columns that share the panel's growth.
class TZtLakeDataPanels : public QScrollArea
{
    Q_OBJECT
public:
    explicit TZtLakeDataPanels(QWidget *parent = nullptr);

    // Labels, hints, units and group headers from the indicator dictionary.
    void localize();
    // Values and sources of the focused lake (empty when none).
    void showLake(const TFrmLakeMasterBrowserDataModule &dm);
    // The column rule for the panel's present width.
    void applyColumnLayout();
    const TZtColumnLayout &columnLayout() const { return m_layout; }

    QFrame *PnlGenHeader;
    QFrame *PnlGenTopo;
    QFrame *PnlGenMorf;
    QFrame *PnlGenClim;
    QFrame *PnlGenDive;
    QLabel *LblHdrParameter;
    QLabel *LblHdrValue;
    QLabel *LblHdrUnit;
    QLabel *LblHdrSrc;
    QList<QLabel *> GroupHeaders; // LblGenTopoHdr, LblGenMorfHdr, LblGenClimHdr, LblGenDiveHdr

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Row
    {
        QString indicator;
        QString valueField;
        QString sourceField;
        bool hasUnit;
        QLabel *label;
        QLineEdit *value;
        QLineEdit *unit;
        QLineEdit *source;
    };
    QFrame *addPanel(QWidget *host, const QString &name, const QString &headerName);
    // Every control that takes part in the column layout (tag 1 to 4).
    QList<QWidget *> taggedControls() const;

    QList<Row> m_rows;
    QList<QFrame *> m_panels;
    TZtColumnLayout m_layout;
};
