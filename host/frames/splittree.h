// The split tree of a view: how the children's rectangles tile the frame's client area, found
// again from the rectangles alone. Leaves are the children; 'H' groups stack their members one
// above the other, 'V' groups line them up side by side. From the tree the view learns which
// parts keep a fixed width or height and the share (ratio) each free part has of its group.
#pragma once

#include "platform/ui/uitypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class TCustomChildForm;

class ChildFormSplitTree {
public:
    static constexpr double NoRatio = -1.0;

    std::int32_t Index = 0;
    char Kind = 'X'; // 'X' made, 'N' leaf, 'H' stacked, 'V' side by side
    ChildFormSplitTree* Parent = nullptr; // not owned
    std::vector<ChildFormSplitTree*> Nodes; // members of a group, in joining order; not owned
    TRect Bounds;
    bool FixedWidth = false;
    bool FixedHeight = false;
    std::int32_t FixedWidthSize = 0;
    std::int32_t FixedHeightSize = 0;
    double Ratio = NoRatio;

    bool IsLeaf() const { return Kind == 'N' || Kind == 'X'; }

    // Bottom-up: a stack shares one width, fixed as soon as one member's is; its height is fixed
    // only when every member's is (and the other way round side by side).
    void ComputeFixed();
    // Top-down: a fixed group fixes its members, with their own sizes.
    void PropagateFixed();
    // Each free member's share of its group's free extent.
    void ComputeRatios();
};

using TSplitNodes = std::vector<std::unique_ptr<ChildFormSplitTree>>;

// Builds the tree of the children into nodes (leaves first, in child order, then the groups
// in the order they were made) and copies the leaves' fixed flags back to the children.
// Returns the root; when the rectangles do not tile into one tree, nodes is left empty and the
// result is null.
ChildFormSplitTree* BuildSplitTree(const std::vector<TCustomChildForm*>& children, TSplitNodes& nodes);
