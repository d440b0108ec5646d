/*
 * Creates the bindings and covers of an order window on demand and keeps them for its lifetime.
 * Each Ensure method makes only what is still missing, so repeated calls are cheap and callers run
 * one before using the pointer it fills.
 */
#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/orderconfigcover.h"

#include <cstdint>

namespace orderpanels {

TOrderWindowLinks::TOrderWindowLinks(TComponent* window, TApplication* (*application)())
    : window_(window), application_(application)
{
}

// Defined here because the header only declares the owned types, and unique_ptr needs them
// complete to delete them. It does not unregister the window: ReleaseBookKeep has to run first.
TOrderWindowLinks::~TOrderWindowLinks() = default;

bool TOrderWindowLinks::EnsureConfigCovers()
{
    if (!OrderConfig)
        OrderConfig = std::make_unique<TOrderConfigInterface>();
    if (!CfgCover)
        CfgCover = std::make_unique<COrderCfgTypeCover>(1);
    if (!LayoutCover)
        LayoutCover = std::make_unique<COrderLayoutCover>(0);
    if (!SetupCover)
        SetupCover = std::make_unique<COrderSetupCfgCover>(2);
    return true;
}

void TOrderWindowLinks::EnsureBookKeep()
{
    if (!BookKeepLink)
        BookKeepLink = std::make_unique<TBookKeepInterface>(window_, application_());
}

void TOrderWindowLinks::ReleaseBookKeep()
{
    if (!BookKeepLink)
        return;
    // The registration is withdrawn through the binding itself, so this must precede the reset.
    BookKeepLink->RemoveFormPtr(window_);
    BookKeepLink.reset();
}

void TOrderWindowLinks::EnsureTicketKit()
{
    if (!TicketKitLink)
        TicketKitLink = std::make_unique<TTicketKitInterface>();
}

bool TOrderWindowLinks::FutLayoutB() const
{
    // Until EnsureConfigCovers has run the mode counts as 0, which is not the B layout.
    const std::int32_t mode = CfgCover ? CfgCover->GetFutPanelShowMode() : 0;
    return mode == 1 || mode == 2;
}

} // namespace orderpanels
