// The emerging-stock tab at the order form's keys: the walk over its boxes and edits (in the host's
// container the keys stay with the container), the side entry by the order set-up's mode, and the
// side keys.
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/keywalk.h"

#include "common/orders/orderconfigcover.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"

// True means the focused control is one of this tab's and the key is dealt with, even if the focus
// stayed put or the key was only passed on; false means none of the boxes tested here had the
// focus. When hosted, most steps call Keep instead of moving the focus.
bool TEmergingTab::WalkKey(QWidget* focused, const orderpanels::TKeyWalk& walk)
{
    using orderpanels::TKeyWalk;
    const TEmergingTabLinks& f = form_;
    const bool hosted = walk.Hosted;
    if (focused == f.cbbShare1) {
        if (walk.Enter() || walk.Right()) {
            // A disabled side box is skipped through FocusNextPrev, so the walk does not stop
            // here.
            if (hosted)
                walk.Keep();
            else if (f.cbbBS1->isEnabled())
                TKeyWalk::Focus(f.cbbBS1);
            else
                walk.FocusNextPrev(true);
        } else if (walk.Left()) {
            // With the account hidden, Left moves nothing but still counts as handled.
            if (hosted)
                walk.Keep();
            else if (!walk.AccountHidden())
                walk.FocusAccount();
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.cbbBS1) {
        if (walk.Enter() || walk.Right()) {
            hosted ? walk.Keep() : TKeyWalk::Focus(f.cbbName1);
        } else if (walk.Left()) {
            if (hosted)
                walk.Keep();
            else if (!f.cbbShare1->isHidden())
                TKeyWalk::Focus(f.cbbShare1);
            else
                walk.FocusAccount();
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.cbbName1) {
        if (walk.Enter() || walk.Right()) {
            // Unlike the boxes before it, this one moves on when hosted too, and HostedResult
            // follows only once the focus has moved. An unusable quantity edit leaves the focus
            // here.
            if (TKeyWalk::Usable(f.edtUnit1)) {
                TKeyWalk::Focus(f.edtUnit1);
                walk.HostedResult();
            }
        } else if (walk.Left()) {
            if (hosted)
                walk.Keep();
            else if (TKeyWalk::Usable(f.cbbBS1))
                TKeyWalk::Focus(f.cbbBS1);
            else
                walk.FocusNextPrev(false);
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.edtUnit1) {
        if (walk.Enter() || walk.Right()) {
            hosted ? walk.Keep() : TKeyWalk::Focus(f.edtPrice1);
        } else if (walk.Left()) {
            if (hosted)
                walk.Keep();
            else if (!f.cbbName1->isHidden())
                TKeyWalk::Focus(f.cbbName1);
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.edtPrice1) {
        // The forward walk ends at the price: Enter and Right have no step here and are passed on.
        if (walk.Left()) {
            if (hosted)
                walk.Keep();
            else if (!f.edtUnit1->isHidden())
                TKeyWalk::Focus(f.edtUnit1);
        } else {
            walk.PassOn();
        }
        return true;
    }
    if (focused == f.cbbHolder1) {
        if (walk.Left()) {
            // There is no hosted case for this box, so Left goes back to the price in a container
            // as well.
            if (!f.edtPrice1->isHidden())
                TKeyWalk::Focus(f.edtPrice1);
        } else {
            walk.PassOn();
        }
        return true;
    }
    return false;
}

void TEmergingTab::FocusSideEntry()
{
    const std::int32_t mode = form_.CfgCover->GetNTCMode();
    // Mode 1 enters at the lot kind box and mode 2 at the side box; any other mode hands Focus a
    // null.
    orderpanels::TKeyWalk::Focus(mode == 1 ? form_.cbbShare1 : mode == 2 ? form_.cbbBS1 : nullptr);
}

void TEmergingTab::ChooseSide(bool buy)
{
    // The side is the side box, as the colour buttons set it.
    if (form_.cbbBS1->ItemCount() > (buy ? 0 : 1)) {
        // Buy is row 0 and sell row 1, so a sell needs two rows listed; with fewer, neither the
        // choice nor the handler is touched.
        form_.cbbBS1->SetItemIndex(buy ? 0 : 1);
        cbbBS1Change(form_.cbbBS1);
    }
}

bool TEmergingTab::PanelKey(TComponent* sender, const orderpanels::TPanelKey& key)
{
    // Enter is not tested for: any key but Left that the caller hands in from the price edit or
    // the broker box sends the order.
    if (key.Left() || (sender != form_.edtPrice1 && sender != form_.cbbHolder1))
        return false;
    key.Order(sender);
    return true;
}
