// The library-wide state of TriggerList: the bindings made at the first entry-point call (the
// platform, BrokerLink, BookKeep without a form, TicketKit when its file is there), the pending
// queue, and the one alert-order dialog.
#pragma once

#include "order/triggerlist/triggerqueue.h"

#include <memory>

class TBookKeepInterface;
class TFormTriggerList;
class TOrderInterface;
class TTicketKitInterface;
class TVantoroPlatform;

struct TTriggerListLibrary {
    TTriggerListLibrary();
    ~TTriggerListLibrary();
    TTriggerListLibrary(const TTriggerListLibrary&) = delete;
    TTriggerListLibrary& operator=(const TTriggerListLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> Platform;
    std::unique_ptr<TOrderInterface> Order;
    std::unique_ptr<TBookKeepInterface> BookKeep;
    std::unique_ptr<TTicketKitInterface> TicketKit;
    TTriggerOrderQueue Queue;
};

// The dialog while one exists; its destroy handler clears it.
extern TFormTriggerList* FormTriggerList;
