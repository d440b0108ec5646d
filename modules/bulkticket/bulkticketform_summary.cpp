// TBulkTicketForm: the counts and amounts under the grid.
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/batchsummary.h"

#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/ui/label.h"

#include <cstdio>
#include <string>

using records::TAG_BULKTICKETDATA;

namespace {

// Joins a heading with a buy and a sell figure, so the summary lines share one layout.
std::string BuySell(const char* head, std::int32_t buy, std::int32_t sell)
{
    return std::string(head) + "買" + batchsummary::QuantityText(buy) + " / 賣" + batchsummary::QuantityText(sell);
}

// Callback for ListOrderAccount. It only ever sets the flag, so the caller must start it at false;
// the context has to point to a bool.
void HasForeignAccount(void* item, void* found)
{
    if (auto* account = static_cast<records::AccountRecord*>(item); account && account->AccountType == 'S')
        *static_cast<bool*>(found) = true;
}

} // namespace

// Derives the box key from the active tab's caption, so renaming a tab changes which box is
// summed. The two captions tested first share one key; a tab called A gives 65, and no page or an
// empty caption gives 0.
int TBulkTicketForm::SummaryBoxKey() const
{
    TCustomTabSheetes* page = PageControles1 ? PageControles1->ActivePage() : nullptr;
    const std::string caption = page ? page->Caption() : std::string();
    if (caption == "庫存" || caption == "部位")
        return records::BatchReservesKey;
    if (caption == "追價")
        return records::BatchRecoveryKey;
    // The cast keeps a byte above 127 from becoming a negative key.
    return caption.empty() ? 0 : static_cast<unsigned char>(caption[0]);
}

// The configured mode picks the set of labels; mode and row matter to the plain counts only.
void TBulkTicketForm::RefreshSummaries(int mode, TAG_BULKTICKETDATA* row)
{
    if (cfgCover_ && cfgCover_->GetShowVKNBatchMode())
        ShowVKNSummary();
    else
        ShowCountSummary(mode, row);
}

// Mode 1 recounts the active tab's box from zero. Another mode adds the given row to the running
// counts_, so passing the same row twice counts it twice.
void TBulkTicketForm::ShowCountSummary(int mode, TAG_BULKTICKETDATA* row)
{
    using namespace batchsummary;
    TCounters& counts = counts_;
    if (mode == 1) {
        std::fill(std::begin(counts), std::end(counts), 0);
        if (TList* box = Box(SummaryBoxKey()))
            for (void* item : box->Items())
                if (auto* r = static_cast<TAG_BULKTICKETDATA*>(item); r && r->Ticket)
                    CountTicket(*r->Ticket, counts);
    } else if (row && row->Ticket) {
        CountTicket(*row->Ticket, counts);
    }
    LabelStock->SetCaption(BuySell("股  票委託數 : ", counts[StockBuy], counts[StockSell]));
    LabelBits->SetCaption(BuySell("零  股委託數 : ", counts[OddLotBuy], counts[OddLotSell]));
    LabelFuture->SetCaption(BuySell("期  貨委託數 : ", counts[FutureBuy], counts[FutureSell]));
    std::string option = BuySell("選擇權委託數 : ", counts[OptionBuy], counts[OptionSell]);
    if (counts[Compound] != 0)
        option += "  複式 : " + QuantityText(counts[Compound]);
    LabelOption->SetCaption(option);
    // The foreign line appears when there is something to count or when an account of type S
    // exists, so it can show zeros; otherwise the label is blanked.
    bool foreign = counts[ForeignBuy] != 0 || counts[ForeignSell] != 0;
    if (!foreign && brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&HasForeignAccount, &foreign);
    LabelIntFut->SetCaption(foreign ? BuySell("國  外委託數 : ", counts[ForeignBuy], counts[ForeignSell])
                                    : std::string());
}

// The three trade-type lines add up the tickets of all boxes, whereas the amount covers the active
// tab's box alone. boxes_ must exist here.
void TBulkTicketForm::ShowVKNSummary()
{
    using namespace batchsummary;
    TTradeTypeSums sums;
    for (const auto& [key, list] : boxes_->Lists) {
        if (!list)
            continue;
        for (void* item : list->Items())
            if (auto* r = static_cast<TAG_BULKTICKETDATA*>(item); r && r->Ticket)
                SumTradeType(*r->Ticket, sums);
    }
    LabelFuture->SetCaption(BuySell("現股 : ", sums.Buy[0], sums.Sell[0]));
    LabelOption->SetCaption(BuySell("融資 : ", sums.Buy[1], sums.Sell[1]));
    LabelIntFut->SetCaption(BuySell("融券 : ", sums.Buy[2], sums.Sell[2]));
    LabelTotalSum->SetCaption(ActiveBoxAmount());
    // Kept directly to the right of Label1, whatever width that has.
    LabelTotalSum->move(Label1->x() + Label1->width(), LabelTotalSum->y());
}

// Shares its calculation and format with the confirmation list, but passes no multiplier.
std::string TBulkTicketForm::ActiveBoxAmount() const
{
    return batchsummary::AmountText(batchsummary::BoxAmount(Box(SummaryBoxKey()), true));
}
