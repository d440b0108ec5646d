// TTriggerOrderQueue: the pending alert orders of the process, first in, first out. Each item is
// owned by the queue from the moment it is appended until it is sent or dropped. The lock guards
// only the list operations (append, take the first item): it is never held while a
// confirmation ticket is open or an order is sent, so a call that arrives from inside a ticket's
// modal loop queues and drains on its own.
#pragma once

#include "common/records/orderrecords.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <semaphore>
#include <vector>

struct TTriggerOrderItem {
    records::AccountHeader Header;
    records::TOrderRecord Order;
    std::uint64_t Id = 0; // which call queued it
};

// What a drain does with one item; the library fills it from its bindings, the tests with
// fakes.
struct TTriggerOrderSteps {
    // Known to the logged-in order link (OrderAccount not null).
    std::function<bool(const records::AccountHeader&)> KnownAccount;
    // The confirmation ticket: true when the order may go out.
    std::function<bool(TTriggerOrderItem&)> Confirm;
    // Sends the order; answers the order link's code (0 = accepted).
    std::function<std::int32_t(TTriggerOrderItem&)> Send;
    // A code other than 0: reported to the user and logged.
    std::function<void(const TTriggerOrderItem&, std::int32_t code)> Refused;
};

class TTriggerOrderQueue {
public:
    explicit TTriggerOrderQueue(std::chrono::milliseconds lockWait = std::chrono::milliseconds(3000));
    ~TTriggerOrderQueue();
    TTriggerOrderQueue(const TTriggerOrderQueue&) = delete;
    TTriggerOrderQueue& operator=(const TTriggerOrderQueue&) = delete;

    // Queues a copy of header and order, then sends every pending order. False when nothing was
    // queued (unknown account, lock not obtained) or when the order this call queued was
    // refused by the order link; true otherwise, also when the user declined its ticket.
    bool Execute(const records::AccountHeader& header, const records::TOrderRecord& order,
                 const TTriggerOrderSteps& steps);

    // The items still pending, taken out of the queue (at unload, to be logged); empty when the
    // lock is not obtained (the items then stay).
    std::vector<std::unique_ptr<TTriggerOrderItem>> TakeAll(bool& locked);

    std::size_t PendingCount();

    // Holds the lock as another holder would (tests of the time-outs).
    bool Lock();
    void Unlock();

private:
    std::unique_ptr<TTriggerOrderItem> TakeFirst(bool& locked);

    std::chrono::milliseconds lockWait_;
    std::binary_semaphore lock_{1};
    std::deque<std::unique_ptr<TTriggerOrderItem>> items_;
    std::uint64_t nextId_ = 1;
};

// Exchange 16 goes out without a second exchange.
void PrepareTriggerOrderForSending(records::TOrderRecord& order);

// The send step of a drain: the price points of a foreign order restored (its symbol looked up
// with the exchanges as queued), the order prepared, then handed to BrokerLink's OpenNewOrder.
// -1 without an order link.
std::int32_t SendTriggerOrder(TTriggerOrderItem& item);
