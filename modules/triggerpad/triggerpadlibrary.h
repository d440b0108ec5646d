// The library-wide state of TriggerPad: the bindings made at the first entry-point call on the
// GUI thread (loading the library does no work) and freed when the library is unloaded, the send
// queue of TriggerListExecute, and the three entry points' work.
#pragma once

#include "common/contracts/triggerorder.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

namespace records {
struct TQuoteSymbolRecord;
}

class COrderCfgTypeCover;
class TBookKeepInterface;
class TComponent;
class TOrderAlertForm;
class TOrderConfigInterface;
class TOrderInterface;
class TQuoteInterface;
class TTicketKitInterface;
class TTongueBoxInterface;
class TVantoroPlatform;

struct TTriggerPadLibrary {
    // Made in this order; the destructor frees the queue and the form first, then the rest.
    TTriggerPadLibrary();
    ~TTriggerPadLibrary();
    TTriggerPadLibrary(const TTriggerPadLibrary&) = delete;
    TTriggerPadLibrary& operator=(const TTriggerPadLibrary&) = delete;

    std::unique_ptr<TVantoroPlatform> Platform;
    std::unique_ptr<TQuoteInterface> Quote;
    std::unique_ptr<TOrderInterface> Order;
    std::unique_ptr<TBookKeepInterface> BookKeep;
    std::unique_ptr<TTicketKitInterface> TicketKit;
    std::unique_ptr<TOrderConfigInterface> OrderConfig;
    std::unique_ptr<COrderCfgTypeCover> CfgCover;
    // Items leave the queue before they are handled, so a nested call never sees one twice.
    // Each item with the number of the call that queued it.
    struct TQueued {
        std::uint64_t Call;
        std::unique_ptr<records::TriggerOrderItem> Item;
    };
    std::deque<TQueued> Queue;
    std::uint64_t NextCall = 1;
    std::unique_ptr<TTongueBoxInterface> Language;
    // The last form made: a closed form frees itself once the message loop runs again, and one
    // still waiting for that at unload goes with the library, not after it.
    QPointer<TOrderAlertForm> LastForm;
};

// The library's state, made at the first call on the GUI thread; null on another thread.
TTriggerPadLibrary* TriggerPadLibrary();

namespace triggerpad {

bool PreOrderExecute(TComponent* owner, records::TQuoteSymbolRecord* symbol, records::TriggerOrderRequest* request,
                     std::intptr_t ownerValue);
bool TriggerListExecute(records::AccountHeader* header, records::TOrderRecord* order);
bool CloseTriggerListForm();

// What the drain does to an item's record between its ticket and OpenNewOrder: the order data
// store re-codes the price for the symbol's fractions, exchange 16 goes without a sub-exchange
// (-1), and a price word of the ticket becomes its code.
void PrepareForSending(const std::string& ticketPrice, records::TOrderRecord& order);

// Writes the code of every price-word row whose word equals word (UTF-8) over price; the last
// match wins. False when no row matched.
bool ApplyPriceWord(const std::string& word, char (&price)[16]);

} // namespace triggerpad
