/*
 * Shows one SFI result as a panel: nine parameter bars with value boxes, a row of leaf, class and
 * points boxes, a bar chart of the five class probabilities and the tree diagram. ShowResult fills
 * the bars, reads back what the boxes hold and runs TIFPTree::CalculateValues into m_result. The
 * data boxes, the chart, its marks and ClassProbability all read m_result. ToggleDiagramZoom moves
 * the whole frame between two host widgets, so AttachHost must be called first to record the
 * hosts, the callbacks and the frame's place in the normal host's layout.
 */
#include "ui/sfi/TFrmCalcIFPResultFrame.h"

#include "core/app/ZtConvert.h"
#include "core/localization/ZtLocalize.h"
#include "ui/forms/TSSComponents.h"
#include "ui/forms/ZtFonts.h"
#include "ui/forms/ZtInterfaceStyle.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFlowDiagram.h"
#include "ui/sfi/TIFPValueEdit.h"
#include "ui/sfi/ZtIFPDiagram.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QBoxLayout>
#include <QChart>
#include <QChartView>
#include <QEvent>
#include <QGraphicsSimpleTextItem>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QStackedBarSeries>
#include <QToolButton>
#include <QValueAxis>

namespace {

// Object names of a row's bar and editor, plus the key that ZtLocalizeLoadFieldControls uses to
// set their texts.
struct ParameterRow
{
    const char *bar;
    const char *editor;
    const char *indicator;
};

// Tree order.
constexpr ParameterRow kParameters[TIFPTree::ParameterCount] = {
    {"pbArtif", "EdtArtif", "050406"}, {"pbErbe", "EdtErbe", "040104"},   {"pbInter", "EdtInter", "040501"},
    {"pbConca", "EdtConca", "050403"}, {"pbCann", "EdtCann", "040103"},   {"pbArbo", "EdtArbo", "040101"},
    {"pbStrad", "EdtStrad", "050201"}, {"pbEterv", "EdtEterv", "050408"}, {"pbNigr", "EdtNigr", "040202"},
};

// Fixed pixel width of the left column that holds the parameters, the data boxes and the chart.
constexpr int kLeftWidth = 300;

// Returns the same pointer, so a widget can be created and named in one expression; the style
// sheet in setBackgroundFill selects PnlCalcResult by this name.
template <typename T> T *named(T *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The two pictures of the zoom button: a magnifier with a plus or a minus.
QIcon zoomIcon(bool zoomIn)
{
    QPixmap pixmap(20, 20);
    // A new QPixmap's contents are undefined, so it is cleared before drawing; its 20x20 size
    // matches the icon size set on the zoom button.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(40, 40, 40), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(QColor(230, 240, 255));
    p.drawEllipse(QPointF(8, 8), 6, 6);
    // The handle starts just outside the lens: (12.5, 12.5) is about 6.4 px from the centre (8,
    // 8), and the radius is 6.
    p.drawLine(QPointF(12.5, 12.5), QPointF(18, 18));
    p.setPen(QPen(QColor(0, 0, 160), 2));
    p.drawLine(QPointF(5, 8), QPointF(11, 8));
    // The vertical stroke turns the minus into a plus.
    if (zoomIn)
        p.drawLine(QPointF(8, 5), QPointF(8, 11));
    return QIcon(pixmap);
}

QString categoryText(int classNo)
{
    // The same text is used for the axis categories and for the bar set names.
    return QStringLiteral("CL %1   ").arg(classNo);
}

TIFPValueEdit *valueBox(QWidget *parent, const char *name, int minDecimals, int maxDecimals, int width)
{
    auto *e = named(new TIFPValueEdit(parent, minDecimals, maxDecimals), name);
    e->setFixedWidth(width);
    e->setFont(ZtArial(12));
    return e;
}

} // namespace

// The build order matters. buildParameters creates PnlDiagLeft's layout, which buildData and
// buildChart append to. buildDiagram fills DgrMain before m_tree.Build looks its components up by
// name.
TFrmCalcIFPResultFrame::TFrmCalcIFPResultFrame(QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("FrmCalcIFPResultFrame"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    PnlCalcResult = named(new QFrame(this), "PnlCalcResult");
    outer->addWidget(PnlCalcResult);

    auto *main = new QVBoxLayout(PnlCalcResult);
    main->setContentsMargins(6, 4, 6, 6);
    main->setSpacing(4);

    auto *headerRow = new QHBoxLayout;
    LblResultHdr = named(new QLabel(PnlCalcResult), "LblResultHdr");
    QFont headerFont(QStringLiteral("Tahoma"));
    headerFont.setPixelSize(16);
    headerFont.setBold(true);
    LblResultHdr->setFont(headerFont);
    // Lets a long header shrink instead of widening the row; SetResultHeader also puts the full
    // text in the tooltip.
    LblResultHdr->setMinimumWidth(1);
    headerRow->addWidget(LblResultHdr, 1);
    PnlNB = named(new QFrame(PnlCalcResult), "PnlNB");
    auto *nav = new QHBoxLayout(PnlNB);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(2);
    BtnPrevSurveySFI = named(new QToolButton(PnlNB), "BtnPrevSurveySFI");
    BtnPrevSurveySFI->setText(QStringLiteral("\u25C2"));
    BtnNextSurveySFI = named(new QToolButton(PnlNB), "BtnNextSurveySFI");
    BtnNextSurveySFI->setText(QStringLiteral("\u25B8"));
    for (QToolButton *b : {BtnPrevSurveySFI, BtnNextSurveySFI}) {
        b->setFixedSize(28, 24);
        b->setFont(ZtArial(16, true));
        nav->addWidget(b);
    }
    headerRow->addWidget(PnlNB);
    main->addLayout(headerRow);

    auto *body = new QHBoxLayout;
    body->setSpacing(6);
    PnlDiagLeft = named(new QFrame(PnlCalcResult), "PnlDiagLeft");
    PnlDiagLeft->setFixedWidth(kLeftWidth);
    body->addWidget(PnlDiagLeft);
    PnlCalcDiag = named(new QFrame(PnlCalcResult), "PnlCalcDiag");
    // Stretch 1 gives the diagram all the width that the fixed left column leaves.
    body->addWidget(PnlCalcDiag, 1);
    main->addLayout(body, 1);

    buildParameters();
    buildData();
    buildChart();
    buildDiagram();
    m_tree.Build(*DgrMain);
    // Draws every block and line plain until a result is shown.
    m_tree.Reset();
    // Starts with the gradient; AttachHost picks the final fill once the parent is known.
    setBackgroundFill(false);
}

void TFrmCalcIFPResultFrame::buildParameters()
{
    auto *column = new QVBoxLayout(PnlDiagLeft);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    LblParamHdr = named(new TSSHeaderLabel(PnlDiagLeft), "LblParamHdr");
    column->addWidget(LblParamHdr);

    auto *rows = new QGridLayout;
    rows->setContentsMargins(2, 0, 2, 0);
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(3);
    // Same order as kParameters, so row i fills the member named in kParameters[i].
    QProgressBar **bars[] = {&pbArtif, &pbErbe,  &pbInter, &pbConca, &pbCann,
                             &pbArbo,  &pbStrad, &pbEterv, &pbNigr};
    TIFPValueEdit **editors[] = {&EdtArtif, &EdtErbe,  &EdtInter, &EdtConca, &EdtCann,
                                 &EdtArbo,  &EdtStrad, &EdtEterv, &EdtNigr};
    // Entry i of m_bars matches kParameters[i] and values[i] in ShowResult.
    m_bars.clear();
    for (int i = 0; i < TIFPTree::ParameterCount; ++i) {
        auto *bar = named(new QProgressBar(PnlDiagLeft), kParameters[i].bar);
        bar->setRange(0, 100);
        bar->setValue(0);
        bar->setTextVisible(true);
        bar->setFont(ZtArial(12));
        bar->setFixedHeight(21);
        // Two decimals, 52 px wide.
        auto *editor = valueBox(PnlDiagLeft, kParameters[i].editor, 2, 2, 52);
        editor->setFixedHeight(21);
        *bars[i] = bar;
        *editors[i] = editor;
        rows->addWidget(bar, i, 0);
        rows->addWidget(editor, i, 1);
        m_bars.push_back(TBarEdit{bar, editor});
    }
    column->addLayout(rows);
}

void TFrmCalcIFPResultFrame::buildData()
{
    PnlData = named(new QFrame(PnlDiagLeft), "PnlData");
    auto *box = new QVBoxLayout(PnlData);
    box->setContentsMargins(0, 4, 0, 0);
    box->setSpacing(3);
    LblDataHdr = named(new TSSHeaderLabel(PnlData), "LblDataHdr");
    box->addWidget(LblDataHdr);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(2, 0, 2, 0);
    grid->setVerticalSpacing(1);
    LblLeaf = named(new QLabel(PnlData), "LblLeaf");
    EdtLeaf = valueBox(PnlData, "EdtLeaf", 0, 0, 70);
    LblClass = named(new QLabel(PnlData), "LblClass");
    EdtClass = valueBox(PnlData, "EdtClass", 0, 0, 70);
    LblPoints = named(new QLabel(PnlData), "LblPoints");
    EdtPoints = valueBox(PnlData, "EdtPoints", 2, 3, 70);
    const std::pair<QLabel *, TIFPValueEdit *> pairs[] = {
        {LblLeaf, EdtLeaf}, {LblClass, EdtClass}, {LblPoints, EdtPoints}};
    // Labels go in row 0 and their value boxes in row 1, one column per pair.
    for (int c = 0; c < 3; ++c) {
        pairs[c].first->setFont(ZtArial(12));
        pairs[c].first->setBuddy(pairs[c].second);
        grid->addWidget(pairs[c].first, 0, c, Qt::AlignHCenter);
        grid->addWidget(pairs[c].second, 1, c, Qt::AlignHCenter);
    }
    box->addLayout(grid);
    // Appended below the parameter rows; this needs the layout that buildParameters created.
    PnlDiagLeft->layout()->addWidget(PnlData);
}

void TFrmCalcIFPResultFrame::buildChart()
{
    auto *chart = new QChart;
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 2, 4, 2));
    QFont titleFont = ZtArial(12, true);
    chart->setTitleFont(titleFont);
    m_series = new QStackedBarSeries;
    m_series->setBarWidth(0.7);
    chart->addSeries(m_series);
    m_categories = new QBarCategoryAxis;
    // Class 1 on the left. (A reversed category axis would be the other way to get there, but
    // bar charts ignore the reversal.)
    for (int c = 1; c <= 5; ++c)
        m_categories->append(categoryText(c));
    m_categories->setGridLineVisible(false);
    m_categories->setLabelsFont(ZtArial(11, true));
    chart->addAxis(m_categories, Qt::AlignBottom);
    m_series->attachAxis(m_categories);
    auto *values = new QValueAxis;
    // Probabilities lie between 0 and 1; the axis is hidden because the marks show the numbers.
    values->setRange(0.0, 1.0);
    values->setVisible(false);
    values->setGridLineVisible(false);
    chart->addAxis(values, Qt::AlignLeft);
    m_series->attachAxis(values);
    // One text item per class, drawn in the chart's scene, with Z 10 so it sits above the bars.
    for (int c = 1; c <= 5; ++c) {
        auto *mark = new QGraphicsSimpleTextItem(chart);
        mark->setFont(ZtArial(11, true));
        mark->setZValue(10);
        m_marks << mark;
    }
    // A mark's position comes from plot coordinates, so it must be recomputed whenever the plot
    // area moves or resizes.
    connect(chart, &QChart::plotAreaChanged, this, [this] { placeMarks(); });

    ChrSfiPie = named(new QChartView(chart, PnlDiagLeft), "ChrSfiPie");
    ChrSfiPie->setRenderHint(QPainter::Antialiasing);
    ChrSfiPie->setMinimumHeight(170);
    ChrSfiPie->setFrameShape(QFrame::StyledPanel);
    // The cast is needed for the stretch argument; stretch 1 gives the chart the column's leftover
    // height.
    static_cast<QBoxLayout *>(PnlDiagLeft->layout())->addWidget(ChrSfiPie, 1);
}

void TFrmCalcIFPResultFrame::buildDiagram()
{
    auto *calcLayout = new QVBoxLayout(PnlCalcDiag);
    calcLayout->setContentsMargins(0, 0, 0, 0);
    PnlDiag = named(new QFrame(PnlCalcDiag), "PnlDiag");
    PnlDiag->setFrameShape(QFrame::StyledPanel);
    calcLayout->addWidget(PnlDiag);
    auto *diagLayout = new QVBoxLayout(PnlDiag);
    diagLayout->setContentsMargins(1, 1, 1, 1);
    DgrMain = named(new TFlowDiagram(PnlDiag), "DgrMain");
    diagLayout->addWidget(DgrMain);
    ZtBuildIFPDiagram(*DgrMain);
    DgrMain->setZoom(NormalZoom);

    // Neither hidden button is ever shown: they only hold the two pictures that BtnCalcDiagZoom
    // swaps between.
    BtnCalcDiagZoomIn = named(new QToolButton(PnlDiag), "BtnCalcDiagZoomIn");
    BtnCalcDiagZoomIn->setIcon(zoomIcon(true));
    BtnCalcDiagZoomIn->hide();
    BtnCalcDiagZoomBack = named(new QToolButton(PnlDiag), "BtnCalcDiagZoomBack");
    BtnCalcDiagZoomBack->setIcon(zoomIcon(false));
    BtnCalcDiagZoomBack->hide();
    BtnCalcDiagZoom = named(new QToolButton(PnlDiag), "BtnCalcDiagZoom");
    BtnCalcDiagZoom->setIcon(BtnCalcDiagZoomIn->icon());
    BtnCalcDiagZoom->setIconSize(QSize(20, 20));
    BtnCalcDiagZoom->setFixedSize(28, 28);
    BtnCalcDiagZoom->setAutoRaise(false);
    // BtnCalcDiagZoom is in no layout: it floats above DgrMain and placeZoomButton positions it.
    BtnCalcDiagZoom->raise();
    // Resizes of PnlDiag reposition the zoom button through eventFilter.
    PnlDiag->installEventFilter(this);
}

void TFrmCalcIFPResultFrame::setBackgroundFill(bool buttonFace)
{
    // The selector names PnlCalcResult, so the child QFrames keep their own look. The button face
    // is used in the result view; otherwise a vertical gradient runs from white to light blue.
    PnlCalcResult->setStyleSheet(
        buttonFace
            ? QStringLiteral("QFrame#PnlCalcResult { background: palette(button); }")
            : QStringLiteral("QFrame#PnlCalcResult { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                             "stop:0 #ffffff, stop:1 #d6e2f3); }"));
}

bool TFrmCalcIFPResultFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Two kinds of object are watched: PnlDiag, and a host without a layout that moveToHost began
    // to watch, whose size the frame then follows.
    if (event->type() == QEvent::Resize) {
        if (watched == PnlDiag)
            placeZoomButton();
        else if (watched == parentWidget() && !parentWidget()->layout())
            setGeometry(parentWidget()->rect());
    }
    // Events are never consumed here.
    return QFrame::eventFilter(watched, event);
}

void TFrmCalcIFPResultFrame::placeZoomButton()
{
    // Top right, clear of the vertical scroll bar.
    BtnCalcDiagZoom->move(PnlDiag->width() - BtnCalcDiagZoom->width() - 22, 6);
    BtnCalcDiagZoom->raise();
}

void TFrmCalcIFPResultFrame::AttachHost(QWidget *normalHost, QWidget *enlargedHost, THostCallback onEnlarge,
                                        THostCallback onRestore)
{
    // The index and stretch let moveToHost put the frame back exactly where it was; if the frame
    // is not in that box layout, the index is -1 and the stretch 0.
    m_normalHost = normalHost;
    m_enlargedHost = enlargedHost;
    m_onEnlarge = std::move(onEnlarge);
    m_onRestore = std::move(onRestore);
    if (normalHost)
        if (auto *box = qobject_cast<QBoxLayout *>(normalHost->layout())) {
            m_normalIndex = box->indexOf(this);
            m_normalStretch = m_normalIndex >= 0 ? box->stretch(m_normalIndex) : 0;
        }
    ZtApplyInterfacePrefs(this);
    localize();
    // The parent's object name picks between two looks: inside PnlMain the header drops 3 px, the
    // button-face fill is used and the navigation buttons hide.
    const bool resultView = parentWidget() && parentWidget()->objectName() == QLatin1String("PnlMain");
    LblResultHdr->setContentsMargins(0, resultView ? 3 : 0, 0, 0);
    setBackgroundFill(resultView);
    PnlNB->setVisible(!resultView);
}

void TFrmCalcIFPResultFrame::localize()
{
    // The editors and the chart's marks inherit it: decimals read as the interface language writes them.
    setLocale(ZtInterfaceLocale());
    LblDataHdr->setText(ZtLocalizeControl(QStringLiteral("0703")));
    LblLeaf->setText(ZtLocalizeControl(QStringLiteral("0706")));
    LblClass->setText(ZtLocalizeControl(QStringLiteral("0707")));
    LblPoints->setText(ZtLocalizeControl(QStringLiteral("0708")));
    LblParamHdr->setText(ZtLocalizeControl(QStringLiteral("0702")));
    // Uses the order of m_bars, which buildParameters filled in kParameters order.
    for (int i = 0; i < TIFPTree::ParameterCount; ++i)
        ZtLocalizeLoadFieldControls(QLatin1String(kParameters[i].indicator), m_bars[std::size_t(i)].Bar,
                                    m_bars[std::size_t(i)].Editor, nullptr, nullptr);
    ChrSfiPie->chart()->setTitle(ZtLocalizeControl(QStringLiteral("070D")));
    // The hint follows m_enlarged, so localizing again while the diagram is enlarged keeps the
    // text for going back.
    ZtSetHint(BtnCalcDiagZoom,
              ZtLocalizeControl(m_enlarged ? QStringLiteral("070A") : QStringLiteral("0709")));
    ZtLocalizeIFPDiagram(*DgrMain);
}

void TFrmCalcIFPResultFrame::SetResultHeader(const QString &text)
{
    LblResultHdr->setText(text);
    LblResultHdr->setToolTip(text);
}

TIFPResult TFrmCalcIFPResultFrame::ShowResult(const std::array<double, TIFPTree::ParameterCount> &values)
{
    for (std::size_t i = 0; i < m_bars.size(); ++i)
        m_bars[i].setValue(values[i]);
    // The tree works on what the boxes hold.
    std::array<double, TIFPTree::ParameterCount> shown{};
    for (std::size_t i = 0; i < m_bars.size(); ++i)
        shown[i] = m_bars[i].value();
    // Fills m_result, which showChart, placeMarks and ClassProbability read later.
    TIFPTree::CalculateValues(shown, m_result);
    m_leaf = m_result.Leaf;
    m_class = m_result.ClassNo;
    m_score = float(m_result.Score);
    EdtLeaf->setValue(m_leaf);
    EdtClass->setValue(m_class);
    EdtPoints->setValue(double(m_score));
    showChart();
    // The leaf comes from its box as displayed; TFlowTree::Highlight ignores numbers outside 0 to
    // 22.
    HighlightLeaf(int(EdtLeaf->value()));
    m_hasResult = true;
    return m_result;
}

void TFrmCalcIFPResultFrame::ClearResult()
{
    for (const TBarEdit &bar : m_bars)
        bar.clear();
    m_result = TIFPResult();
    m_leaf = 0;
    m_class = 0;
    m_score = 0.0f;
    for (TIFPValueEdit *edit : {EdtLeaf, EdtClass, EdtPoints})
        edit->clearValue();
    // Removes the bar sets; the marks are emptied next, so their positions no longer matter.
    m_series->clear();
    for (QGraphicsSimpleTextItem *mark : std::as_const(m_marks))
        mark->setText(QString());
    m_tree.Reset();
    m_hasResult = false;
}

void TFrmCalcIFPResultFrame::showChart()
{
    m_series->clear();
    // Builds five sets, from class 5 down to 1, each with five values that are zero except in the
    // set's own category. For class 3 they are {0, 0, p, 0, 0}, so the stacked series shows one
    // visible bar per category. darker(140) divides the brightness by 1.4 for the border.
    for (int c = 5; c >= 1; --c) {
        auto *set = new QBarSet(categoryText(c));
        const QColor colour = SFIClassColors[std::size_t(c - 1)];
        set->setColor(colour);
        set->setBorderColor(colour.darker(140));
        // One bar per class: the class's own category holds its probability.
        for (int category = 0; category < 5; ++category)
            set->append(category == c - 1 ? m_result.probability(c - 1) : 0.0);
        m_series->append(set);
    }
    for (int c = 1; c <= 5; ++c)
        m_marks[c - 1]->setText(locale().toString(m_result.probability(c - 1), 'f', 2));
    placeMarks();
}

void TFrmCalcIFPResultFrame::placeMarks()
{
    QChart *chart = ChrSfiPie->chart();
    for (int c = 1; c <= 5; ++c) {
        QGraphicsSimpleTextItem *mark = m_marks[c - 1];
        // Maps (category index, probability) to the top of that class's bar; the mark is centred
        // over it and placed 1 px above.
        const QPointF top = chart->mapToPosition(QPointF(c - 1, m_result.probability(c - 1)), m_series);
        const QRectF r = mark->boundingRect();
        mark->setPos(top.x() - r.width() / 2, top.y() - r.height() - 1);
    }
}

void TFrmCalcIFPResultFrame::HighlightLeaf(int node)
{
    // Clears the previous path first, because Highlight only adds marks.
    m_tree.Reset();
    m_tree.Highlight(node);
}

void TFrmCalcIFPResultFrame::moveToHost(QWidget *host)
{
    // A missing host, or the current one, leaves everything as it is.
    if (!host || parentWidget() == host)
        return;
    if (QWidget *old = parentWidget()) {
        // Stops following the old host's size; this is only needed when moveToHost began watching
        // it.
        old->removeEventFilter(this);
        if (old->layout())
            old->layout()->removeWidget(this);
    }
    // A widget that changes parent becomes hidden, hence the show() at the end.
    setParent(host);
    if (auto *box = qobject_cast<QBoxLayout *>(host->layout())) {
        // Going back to the normal host reuses the recorded index and stretch; the index is
        // clamped, so 2 becomes 1 when the layout now holds only one item. Any other host appends
        // the frame with stretch 1.
        const bool normal = host == m_normalHost && m_normalIndex >= 0;
        box->insertWidget(normal ? qMin(m_normalIndex, box->count()) : box->count(), this,
                          normal ? m_normalStretch : 1);
    } else if (host->layout()) {
        host->layout()->addWidget(this);
    } else {
        // No layout: the panel fills the host, as client alignment would.
        setGeometry(host->rect());
        host->installEventFilter(this);
    }
    show();
}

void TFrmCalcIFPResultFrame::ToggleDiagramZoom()
{
    if (!m_enlarged) {
        // The enlarge callback runs before the move, while the restore callback runs after the
        // move back.
        if (m_onEnlarge)
            m_onEnlarge();
        moveToHost(m_enlargedHost);
        // Keeps the frame above its siblings in the enlarged host.
        raise();
        // The tree takes the whole panel.
        PnlDiagLeft->hide();
        DgrMain->setZoom(EnlargedZoom);
        BtnCalcDiagZoom->setIcon(BtnCalcDiagZoomBack->icon());
        ZtSetHint(BtnCalcDiagZoom, ZtLocalizeControl(QStringLiteral("070A")));
    } else {
        PnlDiagLeft->show();
        moveToHost(m_normalHost);
        if (m_onRestore)
            m_onRestore();
        DgrMain->setZoom(NormalZoom);
        BtnCalcDiagZoom->setIcon(BtnCalcDiagZoomIn->icon());
        ZtSetHint(BtnCalcDiagZoom, ZtLocalizeControl(QStringLiteral("0709")));
    }
    // Flipped last; localize reads m_enlarged to choose the hint.
    m_enlarged = !m_enlarged;
}

QImage TFrmCalcIFPResultFrame::DiagramBitmap() const
{
    // Uses the fixed BitmapSize and BitmapZoom members, whatever zoom the view currently shows.
    return DgrMain->renderPicture(BitmapSize, BitmapZoom);
}

float TFrmCalcIFPResultFrame::ClassProbability(int index) const
{
    // Indexes 0 to 4 stand for classes 1 to 5; any other index gives 0.
    if (index < 0 || index > 4)
        return 0.0f;
    return float(m_result.probability(index));
}
