// The linked windows' notices both order windows answer: the link's notice (VNTR_SYNCLINK), read
// through the container's item when embedded or the form's link controller when free-standing,
// and the symbol message (WM_ORDERFORMSYMBOL) with a symbol or an option strategy. What a window
// does with what arrived is its own step.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>

class TSyncCtrl;
struct TLinkedOptionStrategy;
struct TOrderFormSymbolMessage;
struct TSyncItem;

namespace orderpanels {

struct TLinkNoticeLinks {
    std::function<bool()> Embedded; // inside a container (status 4)
    std::function<void(TSyncItem*)> ReceiveItem; // embedded: the container's link item
    std::function<TSyncCtrl*()> Controller; // free-standing: the form's link controller (none: nothing read)
    // The linked record emptied before a notice is read, and whether the notice left a symbol in it.
    std::function<void()> ResetLinked;
    std::function<bool()> LinkedValid;
    std::function<void()> LinkedReceived; // the window's own step with the symbol received
    std::function<void(TLinkedOptionStrategy*)> ApplyStrategy;
    std::function<void(const TOrderFormSymbolMessage&)> ApplySymbol;
    // Raised while a notice is read and a symbol message applied, so that the symbol is not sent
    // back to the linked windows; none: nothing is raised.
    std::function<std::int32_t*()> HeldDepth;
};

class TLinkNotices {
public:
    explicit TLinkNotices(TLinkNoticeLinks links);
    TLinkNotices(const TLinkNotices&) = delete;
    TLinkNotices& operator=(const TLinkNotices&) = delete;

    void HandleLinkNotice(LPARAM lParam);
    void HandleSymbolMessage(LPARAM lParam);

private:
    TLinkNoticeLinks links_;
};

} // namespace orderpanels
