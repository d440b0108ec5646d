/*
 * Hands a linked window's notice or symbol message to the callbacks its order window supplied. An
 * embedded window passes the notice straight to ReceiveItem; a free-standing one empties the
 * linked record, lets the controller read the notice and then reacts to what was stored. Reading a
 * notice through the controller and applying a symbol message both happen under a raised depth.
 */
#include "modules/tradepad/shared/linknotices.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"

#include <utility>

namespace orderpanels {

namespace {

// Raises a depth for its life and puts the previous one back on every exit.
class THold {
public:
    explicit THold(std::int32_t* depth) : depth_(depth), previous_(depth ? *depth : 0)
    {
        if (depth_)
            ++*depth_;
    }
    ~THold()
    {
        // Restoring the saved value instead of decrementing keeps nested holds right: entered at
        // 1, the depth becomes 2 and returns to 1.
        if (depth_)
            *depth_ = previous_;
    }
    THold(const THold&) = delete;
    THold& operator=(const THold&) = delete;

private:
    std::int32_t* depth_;
    std::int32_t previous_;
};

} // namespace

TLinkNotices::TLinkNotices(TLinkNoticeLinks links) : links_(std::move(links)) { }

void TLinkNotices::HandleLinkNotice(LPARAM lParam)
{
    if (links_.Embedded()) {
        links_.ReceiveItem(reinterpret_cast<TSyncItem*>(lParam));
        return;
    }
    links_.ResetLinked();
    bool received = false;
    {
        const THold hold(links_.HeldDepth ? links_.HeldDepth() : nullptr);
        TSyncCtrl* controller = links_.Controller();
        received = controller && controller->ReceiveSync(reinterpret_cast<const TSyncNotice*>(lParam));
    }
    // The hold's block has closed by now, so LinkedReceived runs with the depth back at its
    // earlier value.
    if (received && links_.LinkedValid())
        links_.LinkedReceived();
}

void TLinkNotices::HandleSymbolMessage(LPARAM lParam)
{
    const auto* record = reinterpret_cast<const TOrderFormSymbolMessage*>(lParam);
    if (!record)
        return;
    const THold hold(links_.HeldDepth ? links_.HeldDepth() : nullptr);
    if (record->Strategy)
        links_.ApplyStrategy(record->Strategy);
    else
        links_.ApplySymbol(*record);
}

} // namespace orderpanels
