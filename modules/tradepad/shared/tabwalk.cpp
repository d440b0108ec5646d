/*
 * Moves the order window to its next visible tab and keeps track of the tab left behind.
 * SelectNextTab records the active sheet first, then walks either all pages or the style's ring,
 * and both walks read that record to know where to start and which tab to uncolour. TTabEnter
 * separately refreshes the active tab's position whenever the tab control takes the focus.
 */
#include "modules/tradepad/shared/tabwalk.h"

#include "modules/tradepad/shared/orderpanels.h"

#include "components/controls/pages.h"
#include "platform/ui/colors.h"

#include <utility>

namespace orderpanels {

namespace {

// The active tab's colour, red, green and blue 140.
constexpr TColor kActiveTabColor = static_cast<TColor>(0x8C8C8C);

} // namespace

TTabWalk::TTabWalk(TTabWalkLinks links, TTabWalkStyle style) : links_(std::move(links)), style_(std::move(style)) { }

void TTabWalk::PageControl1Changing(TComponent*, bool&)
{
    // The cast gives null when the active page is no TTabSheetes; both walks allow for that.
    links_.Previous = dynamic_cast<TTabSheetes*>(links_.Pages->ActivePage());
}

void TTabWalk::SelectNextTab()
{
    links_.Previous = dynamic_cast<TTabSheetes*>(links_.Pages->ActivePage());
    if (style_.Ring.empty())
        WalkPages();
    else
        WalkRing();
}

void TTabWalk::WalkPages()
{
    TPageControles* pages = links_.Pages;
    TTabSheetes* previous = links_.Previous;
    // With no visible page at all, page 0 remains the fallback.
    TCustomTabSheetes* fallback = pages->PageCount() > 0 ? pages->Pages(0) : nullptr;
    for (int i = 0; i < pages->PageCount(); ++i)
        if (pages->Pages(i)->TabVisible()) {
            fallback = pages->Pages(i);
            break;
        }
    TCustomTabSheetes* target = nullptr;
    bool after = false;
    // With page 2 of 0 to 3 hidden, page 1 leads to 3, and 3 finds nothing after it and falls back
    // to the first visible page.
    for (int i = 0; i < pages->PageCount() && !target; ++i) {
        TCustomTabSheetes* page = pages->Pages(i);
        if (page == previous)
            after = true;
        else if (after && page->TabVisible())
            target = page;
    }
    if (!target)
        target = fallback;
    if (!target)
        return;
    pages->SetActivePage(target);
    links_.Changed();
    target->SetTabColor(kActiveTabColor);
    // When the only visible page is its own target, it keeps the active colour.
    if (previous && previous != target)
        previous->SetTabColor(clBtnFace);
}

void TTabWalk::WalkRing()
{
    TTabSheetes* previous = links_.Previous;
    const int count = static_cast<int>(style_.Ring.size());
    int at = -1;
    for (int i = 0; i < count; ++i)
        if (*style_.Ring[static_cast<std::size_t>(i)] == previous)
            at = i;
    TTabSheetes* reached = nullptr;
    // In a ring of four, starting at index 3, the steps reach 0, 1 and 2 and stop before the start
    // comes round again.
    for (int step = 1; step < count && !reached; ++step) {
        TTabSheetes* sheet = *style_.Ring[static_cast<std::size_t>((at + step + count) % count)];
        if (sheet != previous && sheet->TabVisible())
            reached = sheet;
    }
    if (!reached)
        return;
    links_.Pages->SetActivePage(reached);
    // If the tab control did not take the page, neither the colours nor the tab change follow.
    if (links_.Pages->ActivePage() != reached)
        return;
    reached->SetTabColor(kActiveTabColor);
    if (previous && previous != reached)
        previous->SetTabColor(clBtnFace);
    links_.Changed();
}

TTabEnter::TTabEnter(TTabEnterLinks links) : links_(std::move(links)) { }

void TTabEnter::PageControl1Enter(TComponent*)
{
    if (links_.Counted)
        links_.Counted(VisibleTabCount(links_.Pages));
    links_.Position = VisibleTabPosition(links_.Pages);
}

} // namespace orderpanels
