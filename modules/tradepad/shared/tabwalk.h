// The move to the next visible product tab (a hot key of both order windows), the tab left
// behind by a tab change and the place of the active tab among the visible ones, kept when the tabs
// take the focus. Each window names its tab control, where it keeps the tab left behind,
// its tab change and, as a style, the tabs it walks.
#pragma once

#include <cstdint>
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

struct TTabEnterLinks {
    TPageControles* const& Pages;
    // The place of the active tab among the visible tabs, kept by the window's keys (the tab keys
    // walk from it).
    std::int32_t& Position;
    // The number of visible tabs counted on entering (none: the window counts them with its account
    // tabs).
    std::function<void(std::int32_t count)> Counted;
};

class TTabEnter {
public:
    explicit TTabEnter(TTabEnterLinks links);

    void PageControl1Enter(TComponent* sender);

private:
    TTabEnterLinks links_;
};

} // namespace orderpanels
