/*
 * Runs one clear of the active page, in a fixed order: the refusal test, the start step, the
 * page's bit mask, the tab's Clear and the end step. The optional links are tested before they are
 * called.
 */
#include "modules/tradepad/shared/clearbutton.h"

#include "modules/tradepad/shared/producttab.h"

#include <utility>

namespace orderpanels {

namespace {

// The bit that names every item of the family.
constexpr int kClearAll = 0x100;

} // namespace

TClearButton::TClearButton(TClearButtonLinks links) : links_(std::move(links)) { }

void TClearButton::BtnClearClick(TComponent* sender)
{
    if (links_.RefusedOffLine && links_.RefusedOffLine())
        return;
    if (links_.Starting)
        links_.Starting();
    const int page = links_.ActivePage();
    int mask = links_.Mask(page);
    if (mask == 0) {
        if (links_.IsClearButton(sender))
            links_.RefuseNoMask();
    } else {
        // 0x104 becomes 0xFF, while 0x05 passes unchanged.
        if (mask & kClearAll)
            mask = 0xFF;
        if (TProductTab* tab = links_.Tab(page))
            tab->Clear(TProductTab::TClearCause::Button, mask);
    }
    if (links_.Finished)
        links_.Finished();
}

} // namespace orderpanels
