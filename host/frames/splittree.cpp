/*
 * Rebuilds nested stacks and rows from a flat list of child rectangles. BuildSplitTree joins
 * neighbours until one root is left, then runs ComputeFixed, PropagateFixed and ComputeRatios in
 * that order, since each later step reads flags the one before has settled. The nodes vector owns
 * the nodes; Parent, Nodes and the returned root only point into it.
 */
#include "host/frames/splittree.h"

#include "host/frames/childforms.h"

#include <algorithm>

void ChildFormSplitTree::ComputeFixed()
{
    if (IsLeaf())
        return;
    const bool stacked = Kind == 'H';
    // The flag joined by OR starts false, the one joined by AND true. Sizes add along the group
    // and take the largest across it: a stack of members fixed at 80 x 30 and 60 x 20 gets width
    // 80 and height 50.
    FixedWidth = !stacked;
    FixedHeight = stacked;
    for (ChildFormSplitTree* m : Nodes) {
        m->ComputeFixed();
        if (stacked) {
            FixedWidth = FixedWidth || m->FixedWidth;
            FixedHeight = FixedHeight && m->FixedHeight;
            FixedHeightSize += m->FixedHeightSize;
            FixedWidthSize = std::max(FixedWidthSize, m->FixedWidthSize);
        } else {
            FixedHeight = FixedHeight || m->FixedHeight;
            FixedWidth = FixedWidth && m->FixedWidth;
            FixedWidthSize += m->FixedWidthSize;
            FixedHeightSize = std::max(FixedHeightSize, m->FixedHeightSize);
        }
    }
}

void ChildFormSplitTree::PropagateFixed()
{
    // On a fixed side the measured extent replaces the sum or maximum from ComputeFixed.
    if (FixedWidth)
        FixedWidthSize = Bounds.Width();
    if (FixedHeight)
        FixedHeightSize = Bounds.Height();
    for (ChildFormSplitTree* m : Nodes) {
        if (FixedWidth) {
            m->FixedWidth = true;
            m->FixedWidthSize = m->Bounds.Width();
        }
        if (FixedHeight) {
            m->FixedHeight = true;
            m->FixedHeightSize = m->Bounds.Height();
        }
        // Members of a stack take its width size even where the width is free; in a row the same
        // goes for the height.
        if (Kind == 'H')
            m->FixedWidthSize = FixedWidthSize;
        else if (Kind == 'V')
            m->FixedHeightSize = FixedHeightSize;
        m->PropagateFixed();
    }
}

void ChildFormSplitTree::ComputeRatios()
{
    if (IsLeaf())
        return;
    const bool stacked = Kind == 'H';
    long long sum = 0;
    // Fixed members stay out of the sum and keep NoRatio. Stacked heights of 100 (fixed), 300 and
    // 100 give a sum of 400 and ratios of 0.75 and 0.25.
    for (const ChildFormSplitTree* m : Nodes) {
        if (stacked && !m->FixedHeight)
            sum += m->Bounds.Height();
        else if (!stacked && !m->FixedWidth)
            sum += m->Bounds.Width();
    }
    if (sum != 0) {
        for (ChildFormSplitTree* m : Nodes) {
            if (stacked && !m->FixedHeight)
                m->Ratio = static_cast<double>(m->Bounds.Height()) / static_cast<double>(sum);
            else if (!stacked && !m->FixedWidth)
                m->Ratio = static_cast<double>(m->Bounds.Width()) / static_cast<double>(sum);
        }
    }
    for (ChildFormSplitTree* m : Nodes)
        m->ComputeRatios();
}

namespace {

ChildFormSplitTree* NewGroup(TSplitNodes& nodes, char kind, ChildFormSplitTree* a, ChildFormSplitTree* b,
                             const TRect& bounds)
{
    auto group = std::make_unique<ChildFormSplitTree>();
    // Groups are appended, so the leaves keep their children's positions. Growing the vector moves
    // the unique_ptrs, not the nodes, so plain pointers stay valid.
    group->Index = static_cast<std::int32_t>(nodes.size());
    group->Kind = kind;
    group->Nodes = {a, b};
    group->Bounds = bounds;
    a->Parent = group.get();
    b->Parent = group.get();
    nodes.push_back(std::move(group));
    return nodes.back().get();
}

} // namespace

ChildFormSplitTree* BuildSplitTree(const std::vector<TCustomChildForm*>& children, TSplitNodes& nodes)
{
    nodes.clear();
    std::vector<ChildFormSplitTree*> candidates;
    for (std::size_t i = 0; i < children.size(); ++i) {
        const TCustomChildForm* child = children[i];
        auto leaf = std::make_unique<ChildFormSplitTree>();
        leaf->Index = static_cast<std::int32_t>(i);
        leaf->Kind = 'N';
        leaf->Bounds = child->Bounds;
        leaf->FixedWidth = child->FixedWidth;
        leaf->FixedHeight = child->FixedHeight;
        leaf->FixedWidthSize = child->FixedWidth ? child->Bounds.Width() : 0;
        leaf->FixedHeightSize = child->FixedHeight ? child->Bounds.Height() : 0;
        // A child with a nonzero InsideForm is not tiled, but its leaf is stored so that nodes[i]
        // still matches children[i].
        if (child->InsideForm == 0)
            candidates.push_back(leaf.get());
        nodes.push_back(std::move(leaf));
    }

    ChildFormSplitTree* root = nullptr;
    // A pass joins at most one pair. A (0,0,100,50), B (0,50,100,100) and C (100,0,200,100) need
    // two: A and B stack to (0,0,100,100), which then forms a row with C.
    const std::size_t passes = candidates.empty() ? 0 : candidates.size() - 1;
    for (std::size_t pass = 0; pass < passes; ++pass) {
        for (std::size_t k = 1; k < candidates.size(); ++k) {
            ChildFormSplitTree* a = candidates[k - 1];
            ChildFormSplitTree* b = candidates[k];
            const TRect& ra = a->Bounds;
            const TRect& rb = b->Bounds;
            char kind = 0;
            if (rb.Left == ra.Left && rb.Right == ra.Right)
                kind = 'H';
            else if (rb.Top == ra.Top && rb.Bottom == ra.Bottom)
                kind = 'V';
            if (!kind)
                continue;
            // A group covers both parts, whichever of them lies first (the split panel writes the
            // later part above or left of the earlier one, a view laid out by hand may not).
            const TRect bounds = Rect(std::min(ra.Left, rb.Left), std::min(ra.Top, rb.Top),
                                      std::max(ra.Right, rb.Right), std::max(ra.Bottom, rb.Bottom));
            // Three panels stacked in turn thus give one group of three, not nested pairs.
            if (a->Kind == kind) {
                a->Nodes.push_back(b);
                b->Parent = a;
                a->Bounds = bounds;
                root = a;
            } else {
                root = NewGroup(nodes, kind, a, b, bounds);
                candidates[k - 1] = root;
            }
            // The list has changed, so the next pass scans from the front, where the grown
            // rectangle may match a new neighbour.
            candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
            break;
        }
    }

    if (candidates.size() != 1) {
        nodes.clear();
        return nullptr;
    }
    // A lone candidate was never joined and is itself the root.
    if (!root)
        root = candidates.front();
    root->ComputeFixed();
    root->PropagateFixed();
    // A child that was free can come back fixed through its group.
    for (std::size_t i = 0; i < children.size(); ++i) {
        children[i]->FixedWidth = nodes[i]->FixedWidth;
        children[i]->FixedHeight = nodes[i]->FixedHeight;
    }
    root->ComputeRatios();
    return root;
}
