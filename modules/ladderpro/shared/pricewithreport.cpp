/*
 * Keeps the buy and sell totals of one ladder price in step with the reports listed there. A
 * report is identified by the address of its record, and both totals are rebuilt from the whole
 * list when a report is removed or comes in again. RemoveOrderReport works on the list of rows and
 * frees a row once its totals reach zero.
 */
#include "modules/ladderpro/shared/pricewithreport.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/entrust.h"
#include "common/records/orderrecords.h"
#include "platform/core/stringlist.h"

#include <algorithm>

TPriceWithReport::TPriceWithReport(bool fillRow, const std::string& price, const TEntrust& first)
    : FillRow(fillRow), Price(price)
{
    auto* record = static_cast<records::EntrustRecord*>(first.Record());
    Reports.push_back(record);
    Count(record);
}

// Adds one record to the running totals. An order counts with the quantity the order link says is
// still left, a fill with its matched quantity. A null record, or a side other than 'B' and 'S',
// adds nothing.
void TPriceWithReport::Count(const records::EntrustRecord* record)
{
    if (!record)
        return;
    auto* node = static_cast<records::ReportEntry*>(record->Owner);
    char side = 0;
    std::int32_t qty = 0;
    if (FillRow) {
        // A fill counts on the side of the order it belongs to.
        side = node && node->Main ? node->Main->Side : 0;
        qty = record->MatchedQty;
    } else {
        side = record->Side;
        qty = node && brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(node) : 0;
    }
    if (side == 'B')
        BuyQty += qty;
    else if (side == 'S')
        SellQty += qty;
}

bool TPriceWithReport::Holds(const records::EntrustRecord* record) const
{
    return std::find(Reports.begin(), Reports.end(), record) != Reports.end();
}

void TPriceWithReport::AddReport(const TEntrust& report)
{
    auto* record = static_cast<records::EntrustRecord*>(report.Record());
    // The quantity left may have changed since the report was first counted, so the totals are
    // rebuilt rather than left alone.
    if (Holds(record)) {
        Recount();
        return;
    }
    Reports.push_back(record);
    Count(record);
}

void TPriceWithReport::Recount()
{
    BuyQty = 0;
    SellQty = 0;
    for (const records::EntrustRecord* r : Reports)
        Count(r);
}

bool TPriceWithReport::Remove(const records::EntrustRecord* record)
{
    const auto it = std::find(Reports.begin(), Reports.end(), record);
    if (it == Reports.end())
        return false;
    Reports.erase(it);
    Recount();
    return true;
}

void RemoveOrderReport(const TEntrust* report, TStringList* rows)
{
    if (!report || !rows || !report->Record())
        return;
    const auto* record = static_cast<const records::EntrustRecord*>(report->Record());
    for (int i = 0; i < rows->Count(); ++i) {
        auto* row = static_cast<TPriceWithReport*>(rows->Objects(i));
        // Remove comes last in the condition because it already changes the row when it succeeds.
        if (!row || row->FillRow || !row->Remove(record))
            continue;
        // The totals decide, not the list: a row may still hold reports with nothing left or with
        // an uncounted side.
        if (row->BuyQty == 0 && row->SellQty == 0) {
            // The entry leaves the list before the row is freed, so the list never holds a
            // dangling pointer. The return below ends the loop, so the shifted indexes do not
            // matter.
            rows->Delete(i);
            delete row;
        }
        return;
    }
}
