#pragma once

#include "core/sfi/TIFPTree.h"
#include "ui/sfi/TBarEdit.h"
#include "ui/sfi/TFlowTree.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointer>
#include <array>
#include <functional>

class QBarCategoryAxis;
class QChartView;
class QGraphicsSimpleTextItem;
class QLabel;
class QProgressBar;
class QStackedBarSeries;
class QToolButton;
class TFlowDiagram;
class TIFPValueEdit;
class TSSHeaderLabel;

// Chart colours of the classes 1 to 5.
inline const std::array<QColor, 5> SFIClassColors = {
    QColor(0, 0, 255), QColor(0, 128, 0), QColor(255, 255, 0), QColor(255, 153, 0), QColor(255, 0, 0)};

// The panel that shows one survey's SFI result: the nine parameters as bars with their values,
// leaf, class and points, the class probabilities as a chart and the classification tree with
// the survey's path marked. Windows place it inside one of their panels and attach to it.
class TFrmCalcIFPResultFrame : public QFrame
{
    Q_OBJECT
public:
    using THostCallback = std::function<void()>;

    static constexpr int NormalZoom = 76;
    static constexpr int EnlargedZoom = 100;
    static constexpr QSize BitmapSize = QSize(1050, 865);
    static constexpr int BitmapZoom = 95;

    explicit TFrmCalcIFPResultFrame(QWidget *parent = nullptr);

    // The host panels for the normal and the enlarged diagram and what the host does when the
    // diagram is enlarged or restored. Styles and localizes the panel and adapts it to its host.
    void AttachHost(QWidget *normalHost, QWidget *enlargedHost, THostCallback onEnlarge,
                    THostCallback onRestore);
    void SetResultHeader(const QString &text);
    // Shows the result of the nine values in tree order and returns it.
    TIFPResult ShowResult(const std::array<double, TIFPTree::ParameterCount> &values);
    // Shows no result: empty values, leaf, class and points, no bars, no marked path.
    void ClearResult();
    // Whether a result is shown (ShowResult since the last ClearResult).
    bool hasResult() const { return m_hasResult; }
    // Marks the path from a node up to the top, after clearing any earlier one.
    void HighlightLeaf(int node);
    void ToggleDiagramZoom();
    bool diagramEnlarged() const { return m_enlarged; }
    // The marked tree as a picture of BitmapSize at BitmapZoom; the view stays as it is.
    QImage DiagramBitmap() const;
    // Rounded probability of class index + 1 (index 0 to 4) of the last result.
    float ClassProbability(int index) const;

    float lastScore() const { return m_score; }
    TFlowTree &flowTree() { return m_tree; }
    const TBarEditArray &barEdits() const { return m_bars; }
    QStackedBarSeries *probabilitySeries() const { return m_series; }
    // The value marks of the chart, class 1 first.
    QList<QGraphicsSimpleTextItem *> probabilityMarks() const { return m_marks; }

    QFrame *PnlCalcResult;
    QLabel *LblResultHdr;
    QFrame *PnlNB;
    QToolButton *BtnPrevSurveySFI;
    QToolButton *BtnNextSurveySFI;
    QFrame *PnlDiagLeft;
    TSSHeaderLabel *LblParamHdr;
    QProgressBar *pbArtif, *pbErbe, *pbInter, *pbConca, *pbCann, *pbArbo, *pbStrad, *pbEterv, *pbNigr;
    TIFPValueEdit *EdtArtif, *EdtErbe, *EdtInter, *EdtConca, *EdtCann, *EdtArbo, *EdtStrad, *EdtEterv,
        *EdtNigr;
    QFrame *PnlData;
    TSSHeaderLabel *LblDataHdr;
    QLabel *LblLeaf;
    TIFPValueEdit *EdtLeaf;
    QLabel *LblClass;
    TIFPValueEdit *EdtClass;
    QLabel *LblPoints;
    TIFPValueEdit *EdtPoints;
    QChartView *ChrSfiPie;
    QFrame *PnlCalcDiag;
    QFrame *PnlDiag;
    TFlowDiagram *DgrMain;
    QToolButton *BtnCalcDiagZoom;
    QToolButton *BtnCalcDiagZoomIn;
    QToolButton *BtnCalcDiagZoomBack;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildParameters();
    void buildData();
    void buildChart();
    void buildDiagram();
    void localize();
    void showChart();
    void placeMarks();
    void placeZoomButton();
    void moveToHost(QWidget *host);
    void setBackgroundFill(bool buttonFace);

    TFlowTree m_tree;
    TBarEditArray m_bars;
    TIFPResult m_result;
    int m_leaf = 0;
    int m_class = 0;
    float m_score = 0.0f;
    bool m_hasResult = false;
    bool m_enlarged = false;
    QPointer<QWidget> m_normalHost;
    QPointer<QWidget> m_enlargedHost;
    THostCallback m_onEnlarge;
    THostCallback m_onRestore;
    int m_normalIndex = -1;
    int m_normalStretch = 0;
    QStackedBarSeries *m_series = nullptr;
    QBarCategoryAxis *m_categories = nullptr;
    QList<QGraphicsSimpleTextItem *> m_marks;
};
