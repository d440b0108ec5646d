/*
 * Queues alert orders and drains them on the calling thread. Execute appends a copy under the
 * lock, then takes items from the front one by one, confirming and sending each with the lock
 * free, until none is left; a call can therefore also send orders that other calls queued.
 * TakeFirst moves an item out before its ticket opens, so a nested drain cannot reach it again.
 */
#include "order/triggerlist/triggerqueue.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "platform/core/debugoutput.h"

TTriggerOrderQueue::TTriggerOrderQueue(std::chrono::milliseconds lockWait) : lockWait_(lockWait) { }

TTriggerOrderQueue::~TTriggerOrderQueue() = default;

bool TTriggerOrderQueue::Lock()
{
    // A semaphore has no owning thread, so a second Lock on the same thread waits out lockWait_
    // and answers false.
    return lock_.try_acquire_for(lockWait_);
}

void TTriggerOrderQueue::Unlock()
{
    // Call only after Lock answered true: an extra release would push the semaphore past its
    // maximum of 1.
    lock_.release();
}

std::size_t TTriggerOrderQueue::PendingCount()
{
    if (!Lock())
        return 0;
    const std::size_t n = items_.size();
    Unlock();
    return n;
}

std::unique_ptr<TTriggerOrderItem> TTriggerOrderQueue::TakeFirst(bool& locked)
{
    locked = Lock();
    if (!locked)
        return nullptr;
    std::unique_ptr<TTriggerOrderItem> item;
    if (!items_.empty()) {
        item = std::move(items_.front());
        items_.pop_front();
    }
    Unlock();
    return item;
}

bool TTriggerOrderQueue::Execute(const records::AccountHeader& header, const records::TOrderRecord& order,
                                 const TTriggerOrderSteps& steps)
{
    if (!steps.KnownAccount || !steps.KnownAccount(header))
        return false;
    if (!Lock()) {
        OutputDebugString("<TriggerList.dll><Create Order TimeOut : 3 sec.>");
        return false;
    }
    std::uint64_t own = 0;
    try {
        auto item = std::make_unique<TTriggerOrderItem>();
        item->Header = header;
        item->Order = order;
        own = item->Id = nextId_++;
        items_.push_back(std::move(item));
    } catch (...) {
        Unlock();
        return false;
    }
    Unlock();

    bool ownRefused = false;
    for (;;) {
        bool locked = false;
        std::unique_ptr<TTriggerOrderItem> item = TakeFirst(locked);
        if (!locked) {
            OutputDebugString("<TriggerList.dll><Entrust TimeOut : 3 sec.>");
            continue;
        }
        if (!item)
            break;
        if (steps.Confirm && !steps.Confirm(*item))
            continue; // declined: the item is dropped unsent
        const std::int32_t code = steps.Send ? steps.Send(*item) : -1;
        if (code != 0) {
            if (steps.Refused)
                steps.Refused(*item, code);
            // With Ids 1 and 2 pending and own 2, a refusal of 1 is reported yet this call still
            // answers true.
            if (item->Id == own)
                ownRefused = true;
        }
    }
    return !ownRefused;
}

std::vector<std::unique_ptr<TTriggerOrderItem>> TTriggerOrderQueue::TakeAll(bool& locked)
{
    std::vector<std::unique_ptr<TTriggerOrderItem>> all;
    locked = Lock();
    if (!locked)
        return all;
    for (auto& item : items_)
        all.push_back(std::move(item));
    // The moved-from pointers are null; left in place, TakeFirst would return one and Execute
    // would take the queue for empty.
    items_.clear();
    Unlock();
    return all;
}

void PrepareTriggerOrderForSending(records::TOrderRecord& order)
{
    if (order.Exchange == 16)
        order.SubExchange = -1;
}

std::int32_t SendTriggerOrder(TTriggerOrderItem& item)
{
    // Runs before the preparation, which overwrites SubExchange with -1 for exchange 16.
    if (bookkeep::ShiftPointRecoveryB)
        bookkeep::ShiftPointRecoveryB(&item.Order);
    PrepareTriggerOrderForSending(item.Order);
    if (!brokerlink::OpenNewOrder)
        return -1;
    records::ReportEntry* entry = nullptr;
    return brokerlink::OpenNewOrder(&item.Header, &item.Order, &entry);
}
