/*
 * Lays out the 23-node classification tree on a 1100 by 900 canvas and names its parts so other
 * code can find them. placeNode walks from node 0: a test node in kTests recurses into both
 * children and sits midway between them, and a leaf takes its kLeafColumns column; depth picks the
 * row. ZtBuildIFPDiagram adds the blocks, each test's stem and its two arrowed elbow lines with
 * branch labels. ZtLocalizeIFPDiagram later fills the texts by looking parts up by those names.
 */
#include "ui/sfi/ZtIFPDiagram.h"

#include "core/localization/ZtLocalize.h"
#include "ui/sfi/TFlowDiagram.h"

#include <array>

namespace {

// One test node: its left and right children, the localization code of its stem text and the
// labels of its two branches.
struct TestNode
{
    int node;
    int left;
    int right;
    const char *stemCode;
    const char *leftLabel;
    const char *rightLabel;
};

// The branch labels are the designed texts; node 6 reads 0,28 although it tests 0.22.
constexpr TestNode kTests[] = {
    {0, 1, 2, "0732", "<=0,22", ">0,22"},    {1, 3, 4, "0733", "<=0,18", ">0,18"},
    {2, 5, 6, "0734", "<=0,22", ">0,22"},    {3, 7, 8, "0735", "<=0,22", ">0,22"},
    {4, 9, 10, "0736", "<=0,28", ">0,28"},   {6, 11, 12, "0737", "<=0,28", ">0,28"},
    {7, 13, 14, "0738", ">0,25", "<=0,25"},  {8, 15, 16, "0739", "<=0,22", ">0,22"},
    {9, 17, 18, "0740", "<=0,28", ">0,28"},  {11, 19, 20, "0741", "<=0,38", ">0,38"},
    {20, 21, 22, "0742", "<=0,05", ">0,05"},
};

// Leaves from left to right; every leaf has a column of its own, so no two texts meet.
constexpr int kLeafColumns[] = {13, 14, 15, 16, 17, 18, 10, 5, 19, 21, 22, 12};

constexpr qreal kWidth = 1100;
constexpr qreal kHeight = 900;
constexpr qreal kBlockWidth = 56;
constexpr qreal kBlockHeight = 40;
constexpr qreal kColumn = 88;
constexpr qreal kFirstColumn = 66;
constexpr qreal kTop = 70;
constexpr qreal kLevel = 150;
constexpr qreal kStem = 50; // block bottom to the branching point
constexpr qreal kStemTextWidth = 150;
constexpr qreal kLabelWidth = 60;

struct Place
{
    qreal x = 0; // centre
    int depth = 0;
};

const TestNode *testOf(int node)
{
    for (const TestNode &t : kTests)
        if (t.node == node)
            return &t;
    return nullptr;
}

// Leaves sit in their columns, test nodes centred over their two children.
qreal placeNode(int node, int depth, std::array<Place, 23> &places)
{
    // Depth is stored before recursing, so each child gets depth + 1.
    places[std::size_t(node)].depth = depth;
    qreal x = 0;
    if (const TestNode *t = testOf(node)) {
        x = (placeNode(t->left, depth + 1, places) + placeNode(t->right, depth + 1, places)) / 2;
    } else {
        // Example: leaf 10 in the seventh column sits at 66 + 6 × 88 = 594. Leaves 17 and 18 sit
        // at 418 and 506, so their test node 9 sits at 462, and node 4, over 9 and 10, sits at
        // 528.
        for (int c = 0; c < int(std::size(kLeafColumns)); ++c)
            if (kLeafColumns[c] == node)
                x = kFirstColumn + c * kColumn;
    }
    places[std::size_t(node)].x = x;
    return x;
}

qreal blockTop(int depth)
{
    // The deepest row, depth 5 (nodes 21 and 22, reached through 0, 2, 6, 11 and 20), starts at 70
    // + 5 × 150 = 820 and ends at 860, inside the 900 height.
    return kTop + depth * kLevel;
}

QFont textFont(bool bold, bool italic)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(12);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace

void ZtBuildIFPDiagram(TFlowDiagram &diagram)
{
    diagram.setDiagramSize(QSizeF(kWidth, kHeight));
    // Every entry is filled by the walk from the root: each index from 0 to 22 is either a test in
    // kTests or a leaf in kLeafColumns.
    std::array<Place, 23> places{};
    placeNode(0, 0, places);

    auto *title = diagram.addBlock(QStringLiteral("DiagTitle"), QRectF(20, 16, 200, 34));
    QFont titleFont = textFont(true, false);
    titleFont.setPixelSize(16);
    title->setFont(titleFont);
    title->setPen(QColor(128, 128, 0), 2);

    for (int n = 0; n < 23; ++n) {
        const Place &p = places[std::size_t(n)];
        const QRectF rect(p.x - kBlockWidth / 2, blockTop(p.depth), kBlockWidth, kBlockHeight);
        // The names n0 to n22 follow the node numbers; ZtLocalizeIFPDiagram and the path marking
        // find blocks by these names.
        TFlowBlock *b = diagram.addBlock(QStringLiteral("n%1").arg(n), rect);
        b->setPen(QColor(128, 128, 0), 2);
    }

    for (const TestNode &t : kTests) {
        const Place &p = places[std::size_t(t.node)];
        const qreal bottom = blockTop(p.depth) + kBlockHeight;
        // Example for node 0 at depth 0: the block bottom is 110, the branching point is 160 and
        // the child blocks start at 220. Each side line runs across to the child's x and down to
        // the child's top, with its label centred on the vertical part.
        const qreal branch = bottom + kStem;
        const QString name = QStringLiteral("n%1").arg(t.node);
        TFlowLine *stem =
            diagram.addLine(name + QLatin1Char('x'), QPolygonF({QPointF(p.x, bottom), QPointF(p.x, branch)}));
        stem->setFont(textFont(false, true));
        stem->setTextPlace(QPointF(p.x, (bottom + branch) / 2), kStemTextWidth);

        const qreal childTop = blockTop(p.depth + 1);
        for (int side = 0; side < 2; ++side) {
            const Place &c = places[std::size_t(side == 0 ? t.left : t.right)];
            TFlowLine *l = diagram.addLine(
                name + QLatin1Char(side == 0 ? 'l' : 'r'),
                QPolygonF({QPointF(p.x, branch), QPointF(c.x, branch), QPointF(c.x, childTop)}),
                QLatin1String(side == 0 ? t.leftLabel : t.rightLabel));
            l->setArrow(true);
            l->setFont(textFont(true, false));
            l->setTextPlace(QPointF(c.x, (branch + childTop) / 2), kLabelWidth);
        }
    }
}

void ZtLocalizeIFPDiagram(TFlowDiagram &diagram)
{
    // Lookups that find nothing are skipped. Branch labels are not touched here and keep their
    // fixed texts.
    if (TFlowBlock *title = diagram.block(QStringLiteral("DiagTitle")))
        title->setText(ZtLocalizeControl(QStringLiteral("0730")));
    const QString node = ZtLocalizeControl(QStringLiteral("0731"));
    for (int n = 0; n < 23; ++n)
        if (TFlowBlock *b = diagram.block(QStringLiteral("n%1").arg(n)))
            b->setText(node + QLatin1Char(' ') + QString::number(n));
    for (const TestNode &t : kTests)
        if (TFlowLine *stem = diagram.line(QStringLiteral("n%1x").arg(t.node)))
            stem->setText(ZtLocalizeControl(QLatin1String(t.stemCode)));
}
