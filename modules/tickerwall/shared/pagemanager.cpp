#include "modules/tickerwall/shared/pagemanager.h"

void TPageManager::Init()
{
    GoingBack = false;
    CurrentPage = 0;
    PageCount = 1;
    PageSize = 0;
    FirstItem = 0;
    ItemCount = 0;
    OnChange = nullptr;
    OnOverflow = nullptr;
}

void TPageManager::CountPages()
{
    if (PageSize <= 0 || ItemCount <= 0)
        PageCount = 1;
    else
        PageCount = ItemCount / PageSize + (ItemCount % PageSize != 0 ? 1 : 0);
}

void TPageManager::Changed()
{
    FirstItem = PageSize * CurrentPage;
    if (OnChange)
        OnChange(*this);
}

void TPageManager::SetItemCount(std::int32_t count)
{
    ItemCount = count;
    CountPages();
    if (GoingBack || CurrentPage >= PageCount)
        CurrentPage = PageCount - 1;
    Changed();
}

void TPageManager::SetPageSize(std::int32_t size)
{
    PageSize = size;
    CountPages();
    CurrentPage = 0;
    Changed();
}

void TPageManager::SetPage(std::int32_t page)
{
    if (page < 0) {
        if (OnOverflow) {
            bool cancel = false;
            GoingBack = true;
            // The handler may load the previous group and set a new item count, which then
            // lands on that group's last page.
            TOverflowHandler handler = OnOverflow;
            handler(*this, 0, cancel);
            GoingBack = false;
            if (cancel)
                return;
        }
        CurrentPage = PageCount - 1;
    } else if (page >= PageCount) {
        if (OnOverflow) {
            bool cancel = false;
            TOverflowHandler handler = OnOverflow;
            handler(*this, 1, cancel);
            if (cancel)
                return;
        }
        CurrentPage = 0;
    } else {
        CurrentPage = page;
    }
    Changed();
}
