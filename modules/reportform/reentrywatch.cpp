#include "modules/reportform/reentrywatch.h"

#include "common/bindings/orderinterface.h"
#include "common/records/orderrecords.h"

void TReentryWatch::Track(records::ReportEntry* node)
{
    if (!node)
        return;
    waits_[node].Errors = records::RecordListCount(node->Errors);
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
    if (records::RecordListCount(node->Errors) > it->second.Errors) {
        outcome = TOutcome::Refused;
    } else if (!(brokerlink::GetDeletingQuantity && brokerlink::GetDeletingQuantity(node) > 0)) {
        const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
        const std::int32_t deleted = brokerlink::GetDeletedQuantity ? brokerlink::GetDeletedQuantity(node) : 0;
        if (left == 0)
            outcome = deleted > 0 ? TOutcome::Send : TOutcome::Filled;
    }
    if (outcome != TOutcome::Waiting)
        waits_.erase(it);
    return outcome;
}
