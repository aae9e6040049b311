#pragma once

#include <array>

class TFlowBlock;
class TFlowDiagram;
class TFlowLine;

// One node of the drawn tree: its block, the parent's side line that leads to it, its own stem
// line and its two side lines (each absent where the node has none), and its links.
class TFlowNode
{
public:
    TFlowBlock *Block = nullptr;
    TFlowLine *InLine = nullptr;
    TFlowLine *XLine = nullptr;
    TFlowLine *LeftLine = nullptr;
    TFlowLine *RightLine = nullptr;
    TFlowNode *ParentNode = nullptr;
    TFlowNode *LeftNode = nullptr;
    TFlowNode *RightNode = nullptr;

    void LinkChildren(TFlowNode *left, TFlowNode *right);
    // Marks the node at depth 0 (the leaf), then the lines on the way up to the top node.
    void Highlight(int depth);
    void Reset();
};

// The drawn classification tree: 23 nodes by node number.
class TFlowTree
{
public:
    static constexpr int NodeCount = 23;

    // Finds every node's components in the diagram ("n" + number, + "x", + "l", + "r") and links
    // parents to their children.
    void Build(const TFlowDiagram &diagram);
    // Every block white with regular black text, every line black and one pixel wide.
    void Reset();
    // The path from node `n` up to the top; a number outside 0 to 22 does nothing.
    void Highlight(int n);

    std::array<TFlowNode, NodeCount> Nodes;
};
