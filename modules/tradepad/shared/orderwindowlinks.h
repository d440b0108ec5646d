// The bindings and order set-up covers both order windows keep (the order form and the alert-order
// form): made on first use, the order data store's binding registered with its window and taken
// back before the window goes.
#pragma once

#include <memory>

class COrderCfgTypeCover;
class COrderLayoutCover;
class COrderSetupCfgCover;
class TApplication;
class TBookKeepInterface;
class TComponent;
class TOrderConfigInterface;
class TTicketKitInterface;

namespace orderpanels {

class TOrderWindowLinks {
public:
    // window registers with the order data store; application gives the application object its
    // binding is made with (each window's own).
    TOrderWindowLinks(TComponent* window, TApplication* (*application)());
    ~TOrderWindowLinks();

    TOrderWindowLinks(const TOrderWindowLinks&) = delete;
    TOrderWindowLinks& operator=(const TOrderWindowLinks&) = delete;

    // The order configuration and its three covers.
    bool EnsureConfigCovers();
    void EnsureBookKeep();
    // The order data store relays its notices to every registered window: a window that goes away
    // takes its registration with it before the binding is unloaded.
    void ReleaseBookKeep();
    // The binding loads the ticket library only when its file is there.
    void EnsureTicketKit();
    // The futures tab shows its B layout (the set-up's futures panel mode 1 or 2).
    bool FutLayoutB() const;

    std::unique_ptr<TOrderConfigInterface> OrderConfig;
    std::unique_ptr<COrderCfgTypeCover> CfgCover;
    std::unique_ptr<COrderLayoutCover> LayoutCover;
    std::unique_ptr<COrderSetupCfgCover> SetupCover;
    std::unique_ptr<TTicketKitInterface> TicketKitLink;
    std::unique_ptr<TBookKeepInterface> BookKeepLink;

private:
    TComponent* window_;
    TApplication* (*application_)();
};

} // namespace orderpanels
