#include "modules/reportform/reentrywatch.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"

void TReentryWatch::Track(records::ReportEntry* node)
{
    if (!node)
        return;
    TWait& wait = waits_[node];
    wait.Errors = records::RecordListCount(node->Errors);
    wait.Deleted = brokerlink::GetDeletedQuantity ? brokerlink::GetDeletedQuantity(node) : 0;
}

std::int32_t TReentryWatch::KeyOf(records::ReportEntry* node)
{
    // The dialog files the new order under the node's address cut to 32 bits, as the queue's
    // key is; the same cut finds it again.
    return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(node));
}

TReentryWatch::TOutcome TReentryWatch::Check(records::ReportEntry* node)
{
    auto it = waits_.find(node);
    if (it == waits_.end() || !node)
        return TOutcome::None;
    TOutcome outcome = TOutcome::Waiting;
    // What the server has taken (accepted deletes and cuts) against what is still open: a delete
    // on its way may already count as not open, but it is not taken until the server says so.
    const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
    const std::int32_t deleted = brokerlink::GetDeletedQuantity ? brokerlink::GetDeletedQuantity(node) : 0;
    const std::int32_t taken = deleted - it->second.Deleted;
    if (records::RecordListCount(node->Errors) > it->second.Errors)
        outcome = TOutcome::Refused;
    else if (left == 0 && taken > 0)
        outcome = TOutcome::Send;
    else if (left == 0 && !(brokerlink::GetDeletingQuantity && brokerlink::GetDeletingQuantity(node) > 0))
        outcome = TOutcome::Filled;
    if (outcome == TOutcome::Send)
        taken_[node] = taken;
    if (outcome != TOutcome::Waiting)
        waits_.erase(it);
    return outcome;
}

std::int32_t TReentryWatch::TakenBy(records::ReportEntry* node)
{
    auto it = taken_.find(node);
    if (it == taken_.end())
        return 0;
    const std::int32_t taken = it->second;
    taken_.erase(it);
    return taken;
}
