// TPageManager: the paging record of a board grid. It splits an item count into pages of a
// given size, keeps the current page and that page's first item, and tells its owner when the
// position changes or when the user pages past either end, so that the owner can move on to the
// previous or next group of symbols instead of wrapping round. No window, no I/O.
#pragma once

#include <cstdint>
#include <functional>

struct TPageManager {
    // Called after every change of position or size.
    using TChangeHandler = std::function<void(TPageManager& manager)>;
    // Called when the user pages past an end: direction 0 before the first page, 1 after the
    // last; setting cancel keeps the page as it is and reports nothing.
    using TOverflowHandler = std::function<void(TPageManager& manager, int direction, bool& cancel)>;

    bool GoingBack = false; // set only while the overflow handler runs for a move before page 0
    std::int32_t CurrentPage = 0;
    std::int32_t PageCount = 1;
    std::int32_t PageSize = 0; // 0: not set
    std::int32_t FirstItem = 0;
    std::int32_t ItemCount = 0;
    TChangeHandler OnChange;
    TOverflowHandler OnOverflow;

    void Init();
    void SetItemCount(std::int32_t count);
    void SetPageSize(std::int32_t size);
    void SetPage(std::int32_t page);

private:
    void CountPages();
    void Changed();
};
