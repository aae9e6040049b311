// The result panel: bars and values, the chart, the marked path through the drawn tree, zoom
// and the picture of the tree, in both languages.
#include "Screenshots.h"
#include "TestProgramFolder.h"

#include "core/app/ZtSession.h"
#include "ui/forms/TSSComponents.h"
#include "ui/localization/ZtLocalizeWidgets.h"
#include "ui/sfi/TFlowDiagram.h"
#include "ui/sfi/TFrmCalcIFPResultFrame.h"
#include "ui/sfi/TIFPValueEdit.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGraphicsSimpleTextItem>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QStackedBarSeries>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <memory>

namespace {

using Values = std::array<double, TIFPTree::ParameterCount>;
using P = TIFPTree::Parameter;

// Builds the nine tree inputs from a few (parameter, value) pairs, indexed by the enum value of
// each parameter. For example, params({{P::prArtif, 0.5}}) sets the prArtif slot to 0.5 and leaves
// every other slot at 0.
Values params(std::initializer_list<std::pair<P, double>> set)
{
    // Value-initialisation sets every slot to 0.0, so a parameter that is not listed reads as zero
    // rather than as a missing value.
    Values v{};
    // Pairs are applied in order, so if a parameter is listed twice, its last value wins.
    for (const auto &[p, value] : set)
        v[std::size_t(p)] = value;
    // The array is returned by value, so each row or call gets its own copy.
    return v;
}

// A window with a host panel of the given name holding the result panel.
struct Host
{
    // Builds window, then a host frame with the given object name, then the result panel inside
    // it. Zero margins at both levels let the panel fill the window. The tests pass "PnlMain" or
    // "PnlLakeBrowser" here, and attachHost shows that this choice decides whether the navigation
    // buttons appear.
    explicit Host(const QString &hostName)
    {
        // A fixed window size gives every test the same space to lay the panel out in.
        window.resize(1180, 760);
        auto *outer = new QVBoxLayout(&window);
        outer->setContentsMargins(0, 0, 0, 0);
        host = new QFrame(&window);
        host->setObjectName(hostName);
        outer->addWidget(host);
        auto *inner = new QVBoxLayout(host);
        inner->setContentsMargins(0, 0, 0, 0);
        // The panel is parented to host, so Qt's parent chain deletes it together with window.
        frame = new TFrmCalcIFPResultFrame(host);
        inner->addWidget(frame);
    }
    // Declared before the two pointers and owning both widgets through Qt parenting. host and
    // frame do not own anything and become invalid when the Host goes out of scope.
    QWidget window;
    QFrame *host;
    TFrmCalcIFPResultFrame *frame;
};

// The one colour that marks the path, for both lines and blocks.
const QColor kBlue(0, 0, 255);

// A line counts as on the path only when it has the blue pen and a width of 4. Colour alone is not
// enough.
bool isMarked(const TFlowLine *l)
{
    return l->penColor() == kBlue && l->penWidth() == 4;
}

// The unmarked look of a line: a black pen of width 1.
bool isPlain(const TFlowLine *l)
{
    return l->penColor() == QColor(Qt::black) && l->penWidth() == 1;
}

// Collects every line of the drawn tree by type from the scene's items. The scene's order is not
// fixed, so callers sort the result where order matters.
QList<TFlowLine *> allLines(const TFlowDiagram *d)
{
    QList<TFlowLine *> lines;
    for (QGraphicsItem *item : d->scene()->items())
        if (auto *l = dynamic_cast<TFlowLine *>(item))
            lines << l;
    return lines;
}

// Collects every block by type, including the title block. That is why treeShape counts 24 blocks
// for 23 nodes.
QList<TFlowBlock *> allBlocks(const TFlowDiagram *d)
{
    QList<TFlowBlock *> blocks;
    for (QGraphicsItem *item : d->scene()->items())
        if (auto *b = dynamic_cast<TFlowBlock *>(item))
            blocks << b;
    return blocks;
}

// Lists the marked lines by object name. A line that is neither fully marked nor fully plain is
// listed with a trailing "?", so a half-styled line makes the comparison fail instead of being
// skipped.
QStringList markedLines(const TFlowDiagram *d)
{
    QStringList names;
    for (TFlowLine *l : allLines(d)) {
        if (isMarked(l))
            names << l->objectName();
        else if (!isPlain(l))
            names << l->objectName() + QStringLiteral("?");
    }
    // Sorted, so the result can be compared with sorted(path) whatever the scene's order.
    names.sort();
    return names;
}

// Same check as markedLines for blocks: marked means a blue fill, blue text and bold text, while
// plain means white, black and not bold. Callers expect at most one name, so this list is left
// unsorted.
QStringList markedBlocks(const TFlowDiagram *d)
{
    QStringList names;
    for (TFlowBlock *b : allBlocks(d)) {
        const bool marked = b->color() == kBlue && b->textColor() == kBlue && b->textBold();
        const bool plain =
            b->color() == QColor(Qt::white) && b->textColor() == QColor(Qt::black) && !b->textBold();
        if (marked)
            names << b->objectName();
        else if (!plain)
            names << b->objectName() + QStringLiteral("?");
    }
    return names;
}

// Turns a row's space-separated path into a sorted list. For example, "n0r n2l n0x n2x" becomes
// n0r, n0x, n2l, n2x, and doubled spaces produce no empty entries.
QStringList sorted(const QString &names)
{
    QStringList list = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    list.sort();
    return list;
}

// Every bar set of the chart with the value it holds in each category.
struct ChartBar
{
    // The set's label, for example "CL 3   " with three trailing spaces.
    QString label;
    QColor colour;
    // One value per category, in the order of the set's indices.
    QList<double> values;
};

// Reads the bar sets of the panel's probability series in the order the series holds them.
// showResult relies on that order being class 5 first.
QList<ChartBar> chartBars(const TFrmCalcIFPResultFrame *f)
{
    QList<ChartBar> bars;
    for (QBarSet *set : f->probabilitySeries()->barSets()) {
        ChartBar b{set->label(), set->color(), {}};
        for (int i = 0; i < set->count(); ++i)
            b.values << set->at(i);
        bars << b;
    }
    return bars;
}

} // namespace

// Registers the array type, so it can serve as a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(Values)

class TstSfiPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestProgramFolder> m_folder;

    // Adds one row for each of the twelve leaves, giving the inputs, the leaf, the points text and
    // the lines of the path. In the path, nKl and nKr are the side lines from node K to its left
    // and right child, and nKx is the stem below node K. A leaf has no stem, so a path lists one
    // stem for each inner node it passes. For example, leaf 5 goes right at node 0 (n0r) and left
    // at node 2 (n2l), passing stems n0x and n2x.
    static void addLeafRows()
    {
        QTest::addColumn<Values>("values");
        QTest::addColumn<int>("leaf");
        QTest::addColumn<QString>("points");
        QTest::addColumn<QString>("path");
        QTest::newRow("leaf 5") << params({{P::prArtif, 0.5}}) << 5 << "2.14"
                                << "n0r n2l n0x n2x";
        QTest::newRow("leaf 10") << params({{P::prErbe, 0.5}, {P::prArbo, 0.5}}) << 10 << "2.78"
                                 << "n0l n1r n4r n0x n1x n4x";
        QTest::newRow("leaf 12") << params({{P::prArtif, 0.5}, {P::prInter, 0.5}, {P::prEterv, 0.5}}) << 12
                                 << "3.21"
                                 << "n0r n2r n6r n0x n2x n6x";
        QTest::newRow("leaf 13") << params({{P::prConca, 0.5}}) << 13 << "2.00"
                                 << "n0l n1l n3l n7l n0x n1x n3x n7x";
        // All inputs zero give leaf 14 with 1.15 points, which is the result the batch test
        // expects when every parameter is NULL.
        QTest::newRow("leaf 14, all zero") << params({}) << 14 << "1.15"
                                           << "n0l n1l n3l n7r n0x n1x n3x n7x";
        QTest::newRow("leaf 15") << params({{P::prInter, 0.5}}) << 15 << "2.90"
                                 << "n0l n1l n3r n8l n0x n1x n3x n8x";
        QTest::newRow("leaf 16") << params({{P::prInter, 0.5}, {P::prCann, 0.5}}) << 16 << "2.21"
                                 << "n0l n1l n3r n8r n0x n1x n3x n8x";
        QTest::newRow("leaf 17") << params({{P::prErbe, 0.5}}) << 17 << "3.15"
                                 << "n0l n1r n4l n9l n0x n1x n4x n9x";
        QTest::newRow("leaf 18") << params({{P::prErbe, 0.5}, {P::prStrad, 0.5}}) << 18 << "3.70"
                                 << "n0l n1r n4l n9r n0x n1x n4x n9x";
        QTest::newRow("leaf 19") << params({{P::prArtif, 0.3}, {P::prInter, 0.5}}) << 19 << "3.80"
                                 << "n0r n2r n6l n11l n0x n2x n6x n11x";
        QTest::newRow("leaf 21") << params({{P::prArtif, 0.4}, {P::prInter, 0.3}, {P::prEterv, 0.2}}) << 21
                                 << "4.14"
                                 << "n0r n2r n6l n11r n20l n0x n2x n6x n11x n20x";
        // The deepest path: five inner nodes, ending on the right branch of node 20.
        QTest::newRow("leaf 22")
            << params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}}) << 22
            << "4.73"
            << "n0r n2r n6l n11r n20r n0x n2x n6x n11x n20x";
    }

private slots:
    // Runs once for the class: one program folder and one open session serve every test and stay
    // alive until cleanupTestCase.
    void initTestCase()
    {
        // Numbers are shown in the system's notation; the expected texts use the point.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Held in a member, so the folder and its database stay alive until cleanupTestCase.
        m_folder = std::make_unique<TestProgramFolder>();
        m_folder->openSession();
    }

    // Puts the session back to language "1" (English, as attachHost's rows show) after each test,
    // so a test that switched to Italian does not change the texts of later tests.
    void cleanup() { ZtCurrentUser().Language = QStringLiteral("1"); }

    void cleanupTestCase() { m_folder.reset(); }

    // Every leaf: values, bars, leaf, class and points, chart, and exactly the path from the
    // leaf up to node 0 marked.
    void showResult_data() { addLeafRows(); }

    // Shows each leaf's inputs and checks everything the panel derives from them against
    // TIFPTree::Calculate on the same nine values.
    void showResult()
    {
        QFETCH(Values, values);
        QFETCH(int, leaf);
        QFETCH(QString, points);
        QFETCH(QString, path);
        Host h(QStringLiteral("PnlMain"));
        // The same frame serves as the normal and the enlarged host, and no callbacks are passed,
        // since this test never zooms.
        h.frame->AttachHost(h.host, h.host, {}, {});
        TFrmCalcIFPResultFrame *f = h.frame;
        const TIFPResult expected = TIFPTree::Calculate(values[0], values[1], values[2], values[3], values[4],
                                                        values[5], values[6], values[7], values[8]);
        // ShowResult must return exactly the result the tree computes on its own.
        QVERIFY(f->ShowResult(values) == expected);
        QCOMPARE(expected.Leaf, leaf);

        // Each editor keeps the exact input, and each bar shows it in hundredths. For example, 0.5
        // gives a bar value of 50 and 0.3 gives 30.
        for (std::size_t i = 0; i < values.size(); ++i) {
            const TBarEdit &b = f->barEdits()[i];
            QCOMPARE(b.Editor->value(), values[i]);
            QCOMPARE(b.Bar->value(), qRound(values[i] * 100));
        }
        // Leaf and class appear as whole numbers with no decimals. For example, leaf 12 shows
        // "12", not "12.00".
        QCOMPARE(f->EdtLeaf->value(), double(leaf));
        QCOMPARE(f->EdtLeaf->text(), QString::number(leaf));
        QCOMPARE(f->EdtClass->value(), double(expected.ClassNo));
        QCOMPARE(f->EdtClass->text(), QString::number(expected.ClassNo));
        // The points are handed on in single precision.
        QCOMPARE(f->EdtPoints->value(), double(float(expected.Score)));
        // lastScore keeps the same single-precision value as the box.
        QCOMPARE(f->lastScore(), float(expected.Score));
        // The text comes from the row. For example, leaf 21 shows "4.14".
        QCOMPARE(f->EdtPoints->text(), points);

        // One bar per class in its colour, class 1 on the left.
        const QList<ChartBar> bars = chartBars(f);
        // One bar set for each of the five classes.
        QCOMPARE(bars.size(), 5);
        for (const ChartBar &b : bars) {
            // The class number is the fourth character of the label. For example, "CL 3   ".mid(3,
            // 1) gives "3". Each set is non-zero only in its own category, so every category shows
            // one bar in its class's colour.
            const int c = b.label.mid(3, 1).toInt();
            QCOMPARE(b.label, QStringLiteral("CL %1   ").arg(c));
            // SFIClassColors is indexed from 0, so class c takes entry c - 1.
            QCOMPARE(b.colour, SFIClassColors[std::size_t(c - 1)]);
            for (int category = 0; category < 5; ++category)
                QCOMPARE(b.values[category], category == c - 1 ? expected.probability(c - 1) : 0.0);
        }
        QCOMPARE(chartBars(f).first().label, QStringLiteral("CL 5   ")); // added from class 5 down
        // The categories still run from class 1 on the left, even though the sets were added from
        // class 5 down.
        auto *axis = qobject_cast<QBarCategoryAxis *>(f->ChrSfiPie->chart()->axes(Qt::Horizontal).value(0));
        QVERIFY(axis);
        QCOMPARE(axis->categories(), (QStringList{"CL 1   ", "CL 2   ", "CL 3   ", "CL 4   ", "CL 5   "}));
        // Each probability label shows two decimals. For example, a probability of 0.85 shows
        // "0.85". ClassProbability returns the same value as a float.
        for (int c = 1; c <= 5; ++c) {
            QCOMPARE(f->probabilityMarks()[c - 1]->text(),
                     QString::number(expected.probability(c - 1), 'f', 2));
            QCOMPARE(f->ClassProbability(c - 1), float(expected.probability(c - 1)));
        }

        // Exactly the lines of the path are marked: none is missing, none extra and none
        // half-styled.
        QCOMPARE(markedLines(f->DgrMain), sorted(path));
        // Only the leaf block is marked; the inner nodes on the path are not.
        QCOMPARE(markedBlocks(f->DgrMain), QStringList{QStringLiteral("n%1").arg(leaf)});
    }

    // A second result leaves nothing of the first path behind.
    void newResultLeavesNoTrace()
    {
        // The browser host is used here, which shows that marking does not depend on the host's
        // name.
        Host h(QStringLiteral("PnlLakeBrowser"));
        h.frame->AttachHost(h.host, h.host, {}, {});
        // Leaf 22 first, then all zeros (leaf 14): none of the five-level path may stay marked
        // after the second result.
        h.frame->ShowResult(
            params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}}));
        QCOMPARE(markedBlocks(h.frame->DgrMain), QStringList{QStringLiteral("n22")});
        h.frame->ShowResult(params({}));
        QCOMPARE(markedLines(h.frame->DgrMain), sorted(QStringLiteral("n0l n1l n3l n7r n0x n1x n3x n7x")));
        QCOMPARE(markedBlocks(h.frame->DgrMain), QStringList{QStringLiteral("n14")});
        // Still five sets after the second result, so the chart's sets are replaced rather than
        // appended.
        QCOMPARE(chartBars(h.frame).size(), 5);
    }

    // A node number outside the tree clears the marks and marks nothing.
    void highlightOutside_data()
    {
        // Nodes run from 0 to 22, so 23 is the first number past the end. -1 and 1000 cover a
        // negative number and a far one.
        QTest::addColumn<int>("node");
        QTest::newRow("23") << 23;
        QTest::newRow("-1") << -1;
        QTest::newRow("1000") << 1000;
    }

    void highlightOutside()
    {
        QFETCH(int, node);
        Host h(QStringLiteral("PnlMain"));
        // A path is marked first, so the test can see that HighlightLeaf clears it. No AttachHost
        // call is needed for marking.
        h.frame->ShowResult(params({{P::prArtif, 0.5}}));
        h.frame->HighlightLeaf(node);
        QCOMPARE(markedLines(h.frame->DgrMain), QStringList());
        QCOMPARE(markedBlocks(h.frame->DgrMain), QStringList());
    }

    // The bar shows the value in hundredths within its range; the box shows two decimals and
    // keeps the value exactly as given, which is what the tree gets.
    void barsAndBoxes_data()
    {
        // artif is the only non-zero input. bar is the expected bar value and text the expected
        // box text, while leaf shows which value the tree actually received.
        QTest::addColumn<double>("artif");
        QTest::addColumn<int>("bar");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("leaf");
        QTest::newRow("0.35") << 0.35 << 35 << "0.35" << 5;
        // 0.29 * 100 lands just below 29 in doubles, so a bar of 29 shows that the value is
        // rounded, not truncated.
        QTest::newRow("0.29 is not 28") << 0.29 << 29 << "0.29" << 5;
        // The box rounds 0.219 to "0.22", but the tree still receives 0.219 and reaches leaf 14,
        // while 0.22 itself reaches leaf 5.
        QTest::newRow("0.219 shows 0.22 but stays below") << 0.219 << 22 << "0.22" << 14;
        // The largest double below 0.22 also shows "0.22" and still goes to leaf 14.
        QTest::newRow("the double below 0.22") << std::nextafter(0.22, 0.0) << 22 << "0.22" << 14;
        QTest::newRow("0.22 itself") << 0.22 << 22 << "0.22" << 5;
        // Outside the range the bar is clamped (1.5 gives 100, -0.2 gives 0), but the box shows
        // the value as it is and the tree receives it unchanged.
        QTest::newRow("above the range") << 1.5 << 100 << "1.50" << 5;
        QTest::newRow("below the range") << -0.2 << 0 << "-0.20" << 14;
    }

    void barsAndBoxes()
    {
        QFETCH(double, artif);
        QFETCH(int, bar);
        QFETCH(QString, text);
        QFETCH(int, leaf);
        Host h(QStringLiteral("PnlMain"));
        h.frame->AttachHost(h.host, h.host, {}, {});
        // A full bar first: a value outside the range must not leave it standing.
        h.frame->ShowResult(params({{P::prArtif, 0.5}}));
        // ShowResult returns the computed result, which the test uses to read the leaf.
        const TIFPResult r = h.frame->ShowResult(params({{P::prArtif, artif}}));
        QCOMPARE(h.frame->pbArtif->value(), bar);
        QCOMPARE(h.frame->pbArtif->maximum(), 100);
        QCOMPARE(h.frame->EdtArtif->text(), text);
        // The box holds the exact double, not the rounded value it displays.
        QCOMPARE(h.frame->EdtArtif->value(), artif);
        QCOMPARE(r.Leaf, leaf);
        // Instead of a percentage, the bar's format text is the parameter's name.
        QCOMPARE(h.frame->pbArtif->format(), QStringLiteral("Artificial Banks"));
    }

    // Typing into a box starts no calculation, and the next result overwrites it.
    void typedValuesAreOnlyShown()
    {
        // Types into a box with real key events, which is why the window must be shown and exposed
        // first.
        Host h(QStringLiteral("PnlMain"));
        h.frame->AttachHost(h.host, h.host, {}, {});
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        // Before any result the boxes are empty and read as 0.
        QVERIFY(h.frame->EdtArtif->isEmpty());
        QCOMPARE(h.frame->EdtArtif->text(), QString());
        // An empty box gives 0 to its bar-edit pair.
        QCOMPARE(h.frame->barEdits()[0].value(), 0.0);
        h.frame->ShowResult(params({}));
        QVERIFY(!h.frame->EdtArtif->isEmpty());
        // Ctrl+A selects the shown text, so the typed digits replace it instead of being added to
        // it.
        h.frame->EdtArtif->setFocus();
        QTest::keyClick(h.frame->EdtArtif, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(h.frame->EdtArtif, QStringLiteral("0.9"));
        QTest::keyClick(h.frame->EdtArtif, Qt::Key_Return);
        // The box takes the typed 0.9, but leaf 14 and its mark stay, so editing a box starts no
        // recalculation.
        QCOMPARE(h.frame->EdtArtif->value(), 0.9);
        QCOMPARE(h.frame->EdtLeaf->value(), 14.0);
        QCOMPARE(markedBlocks(h.frame->DgrMain), QStringList{QStringLiteral("n14")});
        // An emptied box reads as 0 again.
        QTest::keyClick(h.frame->EdtArtif, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(h.frame->EdtArtif, Qt::Key_Delete);
        QTest::keyClick(h.frame->EdtArtif, Qt::Key_Return);
        QVERIFY(h.frame->EdtArtif->isEmpty());
        QCOMPARE(h.frame->barEdits()[0].value(), 0.0);
        // The next result replaces whatever was typed or deleted and shows two decimals.
        h.frame->ShowResult(params({{P::prArtif, 0.1}}));
        QCOMPARE(h.frame->EdtArtif->value(), 0.1);
        QCOMPARE(h.frame->EdtArtif->text(), QStringLiteral("0.10"));
    }

    // Needs no AttachHost call. All zeros give class 1 a probability of 0.85, and any index
    // outside 0 to 4 returns 0.
    void classProbabilityOutside()
    {
        Host h(QStringLiteral("PnlMain"));
        h.frame->ShowResult(params({}));
        QCOMPARE(h.frame->ClassProbability(0), 0.85f);
        QCOMPARE(h.frame->ClassProbability(-1), 0.0f);
        QCOMPARE(h.frame->ClassProbability(5), 0.0f);
    }

    // The texts of the panel and the drawn tree in the session language; the navigation
    // buttons only outside the result view.
    void attachHost_data()
    {
        // language "1" is English and "2" Italian. navigation tells whether PnlNB should be
        // visible for that host, and texts lists the expected strings in the order of the actual
        // list below.
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("hostName");
        QTest::addColumn<bool>("navigation");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("result view, English") << "1"
                                              << "PnlMain" << false
                                              << QStringList{"Parameters",
                                                             "Results",
                                                             "Leaf",
                                                             "Class",
                                                             "Points",
                                                             "Artificial Banks",
                                                             "Non-hygrophilous Vegetation",
                                                             "Class (Probability)",
                                                             "Zoom In",
                                                             "SFI Tree",
                                                             "Node 7",
                                                             "Eterogenity of Arboreal Vegetations",
                                                             "Grass (%)"};
        QTest::newRow("browser, Italian") << "2"
                                          << "PnlLakeBrowser" << true
                                          << QStringList{"Parametri",
                                                         "Risultati",
                                                         "Foglia",
                                                         "Classe",
                                                         "Punteggio",
                                                         "Sponde artificiali",
                                                         "Vegetazione non igrofila",
                                                         "Classe (probabilità)",
                                                         "Ingrandisci",
                                                         "Albero IFP",
                                                         "Nodo 7",
                                                         "Eterogeneità della vegetazione arborea",
                                                         "Vegetazione erbacea (%)"};
    }

    void attachHost()
    {
        QFETCH(QString, language);
        QFETCH(QString, hostName);
        QFETCH(bool, navigation);
        QFETCH(QStringList, texts);
        // Set before the panel is built and attached, so every text is produced in this language.
        ZtCurrentUser().Language = language;
        Host h(hostName);
        h.frame->AttachHost(h.host, h.host, {}, {});
        // isVisible is true only for a shown window, so the navigation check needs the window on
        // screen.
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        TFrmCalcIFPResultFrame *f = h.frame;
        QCOMPARE(f->PnlNB->isVisible(), navigation);
        // The arrow buttons use the same glyphs in both languages.
        QCOMPARE(f->BtnPrevSurveySFI->text(), QStringLiteral("\u25C2"));
        QCOMPARE(f->BtnNextSurveySFI->text(), QStringLiteral("\u25B8"));
        // The result header has a top margin of 3 without navigation and 0 with it.
        QCOMPARE(f->LblResultHdr->contentsMargins().top(), navigation ? 0 : 3);
        // The order matches the texts column: panel labels, two bar formats, chart title, zoom
        // tooltip, the diagram title, node 7's block, and the labels of stems n6x and n1x.
        const QStringList actual{f->LblParamHdr->text(),
                                 f->LblDataHdr->text(),
                                 f->LblLeaf->text(),
                                 f->LblClass->text(),
                                 f->LblPoints->text(),
                                 f->pbArtif->format(),
                                 f->pbNigr->format(),
                                 f->ChrSfiPie->chart()->title(),
                                 f->BtnCalcDiagZoom->toolTip(),
                                 f->DgrMain->block(QStringLiteral("DiagTitle"))->text(),
                                 f->DgrMain->block(QStringLiteral("n7"))->text(),
                                 f->DgrMain->line(QStringLiteral("n6x"))->text(),
                                 f->DgrMain->line(QStringLiteral("n1x"))->text()};
        QCOMPARE(actual, texts);
        // The indicator hint goes onto the box.
        QVERIFY(ZtHint(f->EdtNigr).startsWith(texts[6] + QStringLiteral(" >> ")));
        f->SetResultHeader(QStringLiteral("Survey 12"));
        QCOMPARE(f->LblResultHdr->text(), QStringLiteral("Survey 12"));
        // Decimals follow the interface language, whatever the machine's locale.
        f->ShowResult(params({{P::prArtif, 0.35}}));
        // initTestCase set the default locale to US English, so a comma here can only come from
        // the Italian interface language.
        const QString point = language == QLatin1String("1") ? QStringLiteral(".") : QStringLiteral(",");
        QCOMPARE(f->EdtArtif->text(), QStringLiteral("0") + point + QStringLiteral("35"));
        // The points text uses the same separator as the parameter boxes.
        QVERIFY2(f->EdtPoints->text().contains(point), qPrintable(f->EdtPoints->text()));
    }

    // The drawn tree: 23 blocks, the stem and side lines of the eleven test nodes with their
    // fixed labels, every side line running from its parent's stem to its child's block, and
    // the flow tree linked the same way.
    void treeShape()
    {
        // Needs no AttachHost call, since the diagram and its flow tree exist as soon as the panel
        // is built.
        Host h(QStringLiteral("PnlMain"));
        const TFlowDiagram *d = h.frame->DgrMain;
        // For each inner node: its left and right child and the labels of the two side lines. Node
        // 7's labels are the other way round, with the ">" test on the left.
        const struct
        {
            int node, left, right;
            const char *leftLabel, *rightLabel;
        } tests[] = {
            {0, 1, 2, "<=0,22", ">0,22"},    {1, 3, 4, "<=0,18", ">0,18"},   {2, 5, 6, "<=0,22", ">0,22"},
            {3, 7, 8, "<=0,22", ">0,22"},    {4, 9, 10, "<=0,28", ">0,28"},  {6, 11, 12, "<=0,28", ">0,28"},
            {7, 13, 14, ">0,25", "<=0,25"},  {8, 15, 16, "<=0,22", ">0,22"}, {9, 17, 18, "<=0,28", ">0,28"},
            {11, 19, 20, "<=0,38", ">0,38"}, {20, 21, 22, "<=0,05", ">0,05"}};
        // 23 node blocks plus the title block.
        QCOMPARE(allBlocks(d).size(), 24); // with the title
        // 11 inner nodes times 3 lines each (stem, left, right) gives 33.
        QCOMPARE(allLines(d).size(), 33);
        TFlowTree &tree = h.frame->flowTree();
        // Each node in the flow tree points at the block of the same name, and every block is 56
        // by 40.
        for (int n = 0; n < 23; ++n) {
            QVERIFY(d->block(QStringLiteral("n%1").arg(n)));
            QCOMPARE(tree.Nodes[std::size_t(n)].Block, d->block(QStringLiteral("n%1").arg(n)));
            QCOMPARE(tree.Nodes[std::size_t(n)].Block->rect().size(), QSizeF(56, 40));
        }
        // The root has no parent and no incoming line.
        QVERIFY(!tree.Nodes[0].ParentNode && !tree.Nodes[0].InLine);
        for (const auto &t : tests) {
            const QString n = QStringLiteral("n%1").arg(t.node);
            TFlowLine *stem = d->line(n + QLatin1Char('x'));
            TFlowLine *left = d->line(n + QLatin1Char('l'));
            TFlowLine *right = d->line(n + QLatin1Char('r'));
            QVERIFY(stem && left && right);
            QCOMPARE(left->text(), QLatin1String(t.leftLabel));
            QCOMPARE(right->text(), QLatin1String(t.rightLabel));
            const TFlowNode &node = tree.Nodes[std::size_t(t.node)];
            QCOMPARE(node.XLine, stem);
            QCOMPARE(node.LeftNode, &tree.Nodes[std::size_t(t.left)]);
            QCOMPARE(node.RightNode, &tree.Nodes[std::size_t(t.right)]);
            QCOMPARE(tree.Nodes[std::size_t(t.left)].ParentNode, &node);
            QCOMPARE(tree.Nodes[std::size_t(t.left)].InLine, left);
            QCOMPARE(tree.Nodes[std::size_t(t.right)].InLine, right);
            const QRectF parent = node.Block->rect();
            // The stem leaves the parent block at its bottom centre.
            QCOMPARE(stem->points().first(), QPointF(parent.center().x(), parent.bottom()));
            for (const auto &[line, child] : {std::pair{left, t.left}, std::pair{right, t.right}}) {
                const QRectF c = tree.Nodes[std::size_t(child)].Block->rect();
                // Both side lines start where the stem ends and finish at the top centre of their
                // child block.
                QCOMPARE(line->points().first(), stem->points().last());
                QCOMPARE(line->points().last(), QPointF(c.center().x(), c.top()));
            }
            // The left child is drawn to the left of the right child.
            QVERIFY(tree.Nodes[std::size_t(t.left)].Block->rect().center().x() <
                    tree.Nodes[std::size_t(t.right)].Block->rect().center().x());
        }
        // The 12 leaves plus the 11 inner nodes make up all 23 nodes. A leaf has no stem and no
        // children.
        for (int leaf : {5, 10, 12, 13, 14, 15, 16, 17, 18, 19, 21, 22}) {
            QVERIFY(!d->line(QStringLiteral("n%1x").arg(leaf)));
            QVERIFY(!tree.Nodes[std::size_t(leaf)].XLine && !tree.Nodes[std::size_t(leaf)].LeftNode);
        }
    }

    // No text of the drawn tree touches another text, a block or a line it does not belong to,
    // in either language; the zooms scale the drawing as a whole.
    void noOverlappingTexts_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "1";
        QTest::newRow("Italian") << "2";
    }

    void noOverlappingTexts()
    {
        // Checks the layout in each language, since the Italian texts are longer.
        QFETCH(QString, language);
        ZtCurrentUser().Language = language;
        Host h(QStringLiteral("PnlMain"));
        h.frame->AttachHost(h.host, h.host, {}, {});
        const TFlowDiagram *d = h.frame->DgrMain;
        struct Box
        {
            QString owner;
            QRectF rect;
        };
        QList<Box> boxes;
        // Each block's text must fit inside its block with more than 4 pixels to spare.
        for (TFlowBlock *b : allBlocks(d)) {
            const QFontMetricsF fm(b->font());
            QVERIFY2(fm.horizontalAdvance(b->text()) < b->rect().width() - 4, qPrintable(b->text()));
            boxes << Box{b->objectName(), b->rect()};
        }
        // The label rectangle of every line joins the block rectangles in one list.
        for (TFlowLine *l : allLines(d))
            boxes << Box{l->objectName(), l->textRect()};
        // Nothing may reach outside the diagram's size.
        const QRectF scene(QPointF(0, 0), d->diagramSize());
        for (int i = 0; i < boxes.size(); ++i) {
            QVERIFY2(scene.contains(boxes[i].rect), qPrintable(boxes[i].owner));
            // Every pair of the 57 boxes is checked once, and a 2-pixel margin is required between
            // any two.
            for (int j = i + 1; j < boxes.size(); ++j)
                QVERIFY2(!boxes[i].rect.adjusted(-2, -2, 2, 2).intersects(boxes[j].rect),
                         qPrintable(boxes[i].owner + QStringLiteral(" meets ") + boxes[j].owner));
        }
        // A line passes under no text but its own.
        for (TFlowLine *l : allLines(d)) {
            // Each segment's bounding rectangle, grown by 2 pixels, must not meet the label of any
            // other line, while it may cross its own line's label.
            const QPolygonF p = l->points();
            for (int s = 0; s + 1 < p.size(); ++s) {
                const QRectF segment = QRectF(p[s], p[s + 1]).normalized().adjusted(-2, -2, 2, 2);
                for (TFlowLine *other : allLines(d))
                    if (other != l)
                        QVERIFY2(!segment.intersects(other->textRect()),
                                 qPrintable(l->objectName() + QStringLiteral(" crosses the text of ") +
                                            other->objectName()));
            }
        }
    }

    // Enlarging moves the panel to the enlarged host and asks the host to make room; restoring
    // puts it back where it was. The picture of the tree is the same in both states and leaves
    // the view as it is.
    void zoomAndPicture()
    {
        // A custom host with labels above and below the panel, so restoring can be seen to put the
        // panel back between them with its stretch.
        QWidget window;
        window.resize(1200, 800);
        auto *column = new QVBoxLayout(&window);
        auto *normal = new QFrame(&window);
        normal->setObjectName(QStringLiteral("PnlCalculate"));
        auto *normalLayout = new QVBoxLayout(normal);
        auto *above = new QLabel(QStringLiteral("above"), normal);
        normalLayout->addWidget(above);
        auto *frame = new TFrmCalcIFPResultFrame(normal);
        normalLayout->addWidget(frame, 1);
        normalLayout->addWidget(new QLabel(QStringLiteral("below"), normal));
        // An empty widget acts as the enlarged host. The panel must fill it once enlarged.
        auto *enlarged = new QWidget(&window);
        enlarged->setObjectName(QStringLiteral("PnlWide"));
        column->addWidget(normal, 1);
        column->addWidget(enlarged, 1);
        int enlargings = 0, restorings = 0;
        // The callbacks only count how often the panel asks its host to enlarge or restore.
        frame->AttachHost(
            normal, enlarged, [&] { ++enlargings; }, [&] { ++restorings; });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        frame->ShowResult(
            params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}}));
        // The normal view draws at zoom 76, the value of NormalZoom.
        QCOMPARE(frame->DgrMain->zoom(), TFrmCalcIFPResultFrame::NormalZoom);
        QCOMPARE(frame->DgrMain->zoom(), 76);
        // Taking the picture must leave the view's zoom and size as they were, which the next two
        // checks confirm.
        const QImage normalPicture = frame->DiagramBitmap();
        const QSize normalView = frame->DgrMain->size();
        QCOMPARE(frame->DgrMain->zoom(), 76);
        QCOMPARE(frame->DgrMain->size(), normalView);

        frame->BtnCalcDiagZoom->click(); // not bound by this host
        QVERIFY(!frame->diagramEnlarged());
        // Enlarging through the method works where the button click did not.
        frame->ToggleDiagramZoom();
        QVERIFY(frame->diagramEnlarged());
        QCOMPARE(enlargings, 1);
        QCOMPARE(restorings, 0);
        QCOMPARE(frame->parentWidget(), enlarged);
        // Lets pending layout events run before the panel's geometry is checked.
        QCoreApplication::processEvents();
        QCOMPARE(frame->geometry(), enlarged->rect());
        // The panel keeps filling the enlarged host after that host is resized.
        enlarged->resize(enlarged->width() - 50, enlarged->height() - 20);
        QCOMPARE(frame->geometry(), enlarged->rect());
        QCOMPARE(frame->DgrMain->zoom(), 100);
        // The left-hand part is hidden while enlarged, and the view draws at zoom 100.
        QVERIFY(!frame->PnlDiagLeft->isVisible());
        QCOMPARE(frame->BtnCalcDiagZoom->toolTip(), QStringLiteral("Zoom Out"));
        // The zoom button takes its icon from the hidden ZoomBack button, and from ZoomIn after
        // restoring.
        QCOMPARE(frame->BtnCalcDiagZoom->icon().cacheKey(), frame->BtnCalcDiagZoomBack->icon().cacheKey());

        const QSize enlargedView = frame->DgrMain->size();
        const QImage enlargedPicture = frame->DiagramBitmap();
        // The picture has a fixed size and is identical whether the view is enlarged or not.
        QCOMPARE(enlargedPicture.size(), QSize(1050, 865));
        QCOMPARE(frame->DgrMain->zoom(), 100);
        QCOMPARE(frame->DgrMain->size(), enlargedView);
        QCOMPARE(enlargedPicture, normalPicture);

        frame->ToggleDiagramZoom();
        QVERIFY(!frame->diagramEnlarged());
        QCOMPARE(restorings, 1);
        QCOMPARE(frame->parentWidget(), normal);
        // Back at index 1 with stretch 1, between the two labels, as it was placed at the start.
        QCOMPARE(normalLayout->indexOf(frame), 1);
        QCOMPARE(normalLayout->stretch(1), 1);
        QCOMPARE(frame->DgrMain->zoom(), 76);
        QVERIFY(frame->PnlDiagLeft->isVisible());
        QCOMPARE(frame->BtnCalcDiagZoom->toolTip(), QStringLiteral("Zoom In"));
        QCOMPARE(frame->BtnCalcDiagZoom->icon().cacheKey(), frame->BtnCalcDiagZoomIn->icon().cacheKey());
        // The two icon buttons are never shown themselves.
        QVERIFY(frame->BtnCalcDiagZoomIn->isHidden() && frame->BtnCalcDiagZoomBack->isHidden());
    }

    // The picture shows the marked tree at zoom 95: the marked leaf's outline blue, another
    // block's olive, the marked side line into the leaf blue.
    void pictureShowsThePath()
    {
        // The picture's colours are checked at points taken from the diagram's own geometry.
        Host h(QStringLiteral("PnlMain"));
        h.frame->ShowResult(
            params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}}));
        const QImage picture = h.frame->DiagramBitmap();
        // The picture always has BitmapSize, whatever the view's size.
        QCOMPARE(picture.size(), TFrmCalcIFPResultFrame::BitmapSize);
        // The tree is drawn at 0.95 of its diagram size and centred in the picture.
        const QSizeF drawn = h.frame->DgrMain->diagramSize() * 0.95;
        const QPointF origin((picture.width() - drawn.width()) / 2, (picture.height() - drawn.height()) / 2);
        // Maps a scene point to a pixel by scaling by 0.95 from the centred origin and truncating.
        // For example, a scene point (100, 50) lands at origin plus (95, 47.5).
        const auto at = [&](const QPointF &scenePoint) {
            const QPointF p = origin + scenePoint * 0.95;
            return picture.pixelColor(int(p.x()), int(p.y()));
        };
        const QRectF leaf = h.frame->DgrMain->block(QStringLiteral("n22"))->rect();
        const QRectF other = h.frame->DgrMain->block(QStringLiteral("n21"))->rect();
        // The left edge of leaf 22's block, halfway down, lies on its outline.
        const QColor leafEdge = at(QPointF(leaf.left(), leaf.center().y()));
        QVERIFY2(leafEdge.blue() > 200 && leafEdge.red() < 80 && leafEdge.green() < 80,
                 qPrintable(leafEdge.name()));
        // An unmarked block's outline must read as olive: strong red and green, little blue.
        const QColor otherEdge = at(QPointF(other.left(), other.center().y()));
        QVERIFY2(otherEdge.red() > 90 && otherEdge.green() > 90 && otherEdge.blue() < 60,
                 qPrintable(otherEdge.name()));
        // The midpoint of the first segment of n20r, the side line into leaf 22.
        const QPolygonF into = h.frame->DgrMain->line(QStringLiteral("n20r"))->points();
        const QColor lineColour = at((into[0] + into[1]) / 2);
        QVERIFY2(lineColour.blue() > 200 && lineColour.red() < 80, qPrintable(lineColour.name()));
    }

    // Pictures of the panel as a user sees it (saved when QUORVEL_SCREENSHOTS names a folder).
    void screenshots_data()
    {
        // The file column names the saved picture, and enlarged also zooms the tree before the
        // grab.
        QTest::addColumn<QString>("language");
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("enlarged");
        QTest::addColumn<QString>("file");
        const Values leaf22 =
            params({{P::prArtif, 0.40}, {P::prInter, 0.30}, {P::prEterv, 0.20}, {P::prNigr, 0.05}});
        QTest::newRow("all zero, English") << "1" << params({}) << false << "sfi-panel-zero-en.png";
        QTest::newRow("all zero, Italian") << "2" << params({}) << false << "sfi-panel-zero-it.png";
        QTest::newRow("leaf 22, English") << "1" << leaf22 << false << "sfi-panel-leaf22-en.png";
        QTest::newRow("leaf 22, Italian") << "2" << leaf22 << false << "sfi-panel-leaf22-it.png";
        QTest::newRow("leaf 22 enlarged, English")
            << "1" << leaf22 << true << "sfi-panel-leaf22-enlarged-en.png";
    }

    void screenshots()
    {
        QFETCH(QString, language);
        QFETCH(Values, values);
        QFETCH(bool, enlarged);
        QFETCH(QString, file);
        // Set before the panel is built, so both the panel's texts and the header's text follow
        // this row.
        ZtCurrentUser().Language = language;
        Host h(QStringLiteral("PnlMain"));
        h.frame->AttachHost(h.host, h.host, {}, {});
        h.frame->SetResultHeader(
            language == QLatin1String("1")
                ? QStringLiteral("Calculate SFI For Survey \"12:06/15/2023\" On Shore \"North Bay\" On Lake "
                                 "\"Lake Garda\"")
                : QStringLiteral("Calcolo IFP per la rilevazione \"12:06/15/2023\" sulla fascia perilacuale "
                                 "\"North Bay\" del lago \"Lake Garda\""));
        h.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&h.window));
        h.frame->ShowResult(values);
        if (enlarged)
            h.frame->ToggleDiagramZoom();
        h.frame->BtnCalcDiagZoom->setFocus();
        // Lets layout and painting finish before the window is grabbed.
        QCoreApplication::processEvents();
        // The grab is checked even when no screenshot folder is set.
        QVERIFY(!h.window.grab().isNull());
        saveScreenshot(&h.window, file);
        // Only the English leaf 22 row also saves the tree's picture on its own, into the same
        // folder.
        if (file == QLatin1String("sfi-panel-leaf22-en.png") &&
            !qEnvironmentVariableIsEmpty("QUORVEL_SCREENSHOTS"))
            h.frame->DiagramBitmap().save(qEnvironmentVariable("QUORVEL_SCREENSHOTS") +
                                          QStringLiteral("/sfi-diagram-leaf22.png"));
    }
};

// Uses the full application object, since these tests build and show widgets.
QTEST_MAIN(TstSfiPanel)
#include "tst_sfi_panel.moc"
