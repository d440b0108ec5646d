// The move to the next visible product tab (a hot key of both order windows) and the tab left
// behind by a tab change. Each window names its tab control, where it keeps the tab left behind,
// its tab change and, as a style, the tabs it walks.
#pragma once

#include <functional>
#include <vector>

class TComponent;
class TPageControles;
class TTabSheetes;

namespace orderpanels {

struct TTabWalkLinks {
    TPageControles* const& Pages;
    TTabSheetes*& Previous; // the tab left behind, kept by the window
    std::function<void()> Changed; // the window's tab change
};

struct TTabWalkStyle {
    // No ring: every page by its index, falling back to the first visible page, whose tab change
    // runs before the tabs are coloured. A ring (the window's sheets, in order): walked once round
    // from the active sheet; nothing happens when no other sheet of it is visible, and the tabs are
    // coloured before the tab change runs.
    std::vector<TTabSheetes* const*> Ring;
};

class TTabWalk {
public:
    TTabWalk(TTabWalkLinks links, TTabWalkStyle style);

    // Keeps the active sheet as the tab left behind; the change is never refused.
    void PageControl1Changing(TComponent* sender, bool& allowChange);
    void SelectNextTab();

private:
    void WalkPages();
    void WalkRing();

    TTabWalkLinks links_;
    TTabWalkStyle style_;
};

} // namespace orderpanels
