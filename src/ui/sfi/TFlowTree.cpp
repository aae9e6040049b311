/*
 * Ties the flow-chart components to a fixed tree of 23 nodes and marks a path through it. Build
 * looks up each node's block and lines by name, then wires parents to children from a link table,
 * giving each child its parent's side line as InLine. Highlight walks ParentNode upward, colouring
 * only the starting block and widening lines along the way; Reset undoes this node by node.
 */
#include "ui/sfi/TFlowTree.h"

#include "ui/sfi/TFlowDiagram.h"

#include <QString>

namespace {

// Indexes into Nodes: a test node and its two children.
struct Link
{
    int parent;
    int left;
    int right;
};

// The children of every test node, left side first.
constexpr Link kLinks[] = {{0, 1, 2},   {1, 3, 4},   {2, 5, 6},   {3, 7, 8},    {4, 9, 10},  {6, 11, 12},
                           {7, 13, 14}, {8, 15, 16}, {9, 17, 18}, {11, 19, 20}, {20, 21, 22}};

const QColor kPlain = Qt::black;
const QColor kMarked = QColor(0, 0, 255);

void resetLine(TFlowLine *line)
{
    if (line)
        line->setPen(kPlain, 1);
}

void markLine(TFlowLine *line)
{
    if (line)
        line->setPen(kMarked, 4);
}

} // namespace

void TFlowNode::LinkChildren(TFlowNode *left, TFlowNode *right)
{
    LeftNode = left;
    RightNode = right;
    if (left) {
        left->ParentNode = this;
        left->InLine = LeftLine;
    }
    if (right) {
        right->ParentNode = this;
        right->InLine = RightLine;
    }
}

void TFlowNode::Highlight(int depth)
{
    if (depth == 0 && Block) {
        Block->setColor(kMarked);
        Block->setTextColor(kMarked);
        Block->setTextBold(true);
    }
    markLine(InLine);
    markLine(XLine);
    // Node 0 has no parent and ends the walk; starting at 21, the lines marked are n20l and n21x,
    // then n11r and n20x, and so on up to n0x.
    if (ParentNode)
        ParentNode->Highlight(depth + 1);
}

void TFlowNode::Reset()
{
    if (Block) {
        Block->setColor(Qt::white);
        Block->setTextColor(kPlain);
        Block->setTextBold(false);
    }
    resetLine(InLine);
    resetLine(XLine);
}

void TFlowTree::Build(const TFlowDiagram &diagram)
{
    for (int i = 0; i < NodeCount; ++i) {
        const QString name = QStringLiteral("n%1").arg(i);
        TFlowNode &node = Nodes[std::size_t(i)];
        // Clears the links from an earlier Build so that no stale pointers survive.
        node = TFlowNode();
        node.Block = diagram.block(name);
        node.XLine = diagram.line(name + QLatin1Char('x'));
        node.LeftLine = diagram.line(name + QLatin1Char('l'));
        node.RightLine = diagram.line(name + QLatin1Char('r'));
    }
    // Runs after every lookup, because LinkChildren copies the parent's LeftLine and RightLine
    // into its children.
    for (const Link &link : kLinks)
        Nodes[std::size_t(link.parent)].LinkChildren(&Nodes[std::size_t(link.left)],
                                                     &Nodes[std::size_t(link.right)]);
}

void TFlowTree::Reset()
{
    for (TFlowNode &node : Nodes)
        node.Reset();
}

void TFlowTree::Highlight(int n)
{
    if (n < 0 || n >= NodeCount)
        return;
    Nodes[std::size_t(n)].Highlight(0);
}
