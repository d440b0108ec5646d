// TFlushReserve: the close queue, the sending pass and the timed close-out.
#include "modules/intradaybook/flushreserve.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"
#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"

#include <algorithm>
#include <cstdio>

namespace {

// Turns triggered stops and the timed close-out into closing orders. QueueClose stores a request
// and posts WM_DTP_SENDCLOSES, so the order goes out in a later message pass and not inside the
// trigger that asked for it; SendQueuedCloses then sizes, optionally confirms and sends the
// requests in arrival order. An accepted order lowers the entry's Remaining and leaves a record in
// sent_, which WorkingCloseQty counts until the order reports show the order. The queue and sent_
// hold raw entry pointers, so both must be emptied before entries are freed.
constexpr int kPostTries = 10;

std::string Printf(const char* form, auto... args)
{
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

// The trade type that closes a part: a carried long part by a margin sale, today's long part by
// a short sale, a carried short part by a short-cover purchase, today's short part by a margin
// purchase.
char ClosingTradeType(const TStopEntry& e)
{
    if (e.IsLong())
        return e.Key.Today ? '2' : '1';
    return e.Key.Today ? '1' : '2';
}

// Filled by the ScanCloses callback: Working sums the shares still open, while Reports also counts
// matching reports with nothing left, because the in-flight test compares report counts.
struct TCloseScan {
    const TStopEntry* Entry;
    std::uint32_t Working = 0;
    std::size_t Reports = 0;
};

// Whether a report is one of this module's closing orders of the part.
bool IsCloseOf(records::ReportEntry* report, const TStopEntry& e)
{
    // The test mirrors the fields SendQueuedCloses puts on the ticket; change one there, such as
    // the order kind or trade type, and the module's own orders are no longer recognised here.
    TOrderReport wrapper(report);
    TEntrust order(wrapper.GetEntrustRecord());
    if (order.GetFunctionCode() != 'I' || order.GetOrderKindCode() != "R0")
        return false;
    TReserveData reserve(const_cast<records::ReserveRecord*>(e.Key.Reserve));
    return order.GetBranchCode() == reserve.GetBranchCode() && order.GetAccountNo() == reserve.GetAccountNo() &&
        order.GetSymbol() == reserve.GetSymbol() && order.GetSide() == (e.IsLong() ? 'S' : 'B') &&
        order.GetTradeType() == ClosingTradeType(e);
}

TCloseScan ScanCloses(const TStopEntry& e)
{
    TCloseScan scan{&e};
    if (!brokerlink::ListOrderReport || !e.Key.Reserve)
        return scan;
    brokerlink::ListOrderReport(
        [](void* item, void* data) {
            auto* s = static_cast<TCloseScan*>(data);
            auto* report = static_cast<records::ReportEntry*>(item);
            if (!report || !IsCloseOf(report, *s->Entry))
                return;
            ++s->Reports;
            const std::int32_t left = brokerlink::GetLeftQuantity ? brokerlink::GetLeftQuantity(report) : 0;
            if (left > 0)
                s->Working += static_cast<std::uint32_t>(left);
        },
        &scan);
    return scan;
}

} // namespace

// A half is rounded up to whole units, so a lone unit still closes: Remaining 5000 with Unit 1000
// is 5 lots, (5 + 1) / 2 = 3, so 3000. Shares short of a full unit are left out of a half, and
// Remaining 500 with Unit 1000 gives 0, which the sender skips.
std::uint32_t TFlushReserve::CloseQuantity(const TStopEntry& e, bool rest)
{
    if (rest)
        return e.Remaining;
    if (e.Unit <= 1)
        return (e.Remaining + 1) / 2;
    const std::uint32_t lots = e.Remaining / e.Unit;
    return (lots + 1) / 2 * e.Unit;
}

std::uint32_t TFlushReserve::WorkingCloseQty(const TStopEntry& e) const
{
    const TCloseScan scan = ScanCloses(e);
    std::uint32_t inFlight = 0;
    // A sent order counts only until the matching reports outnumber its ReportsBefore; from then
    // on its open shares come from scan.Working, so they are not counted twice.
    for (const TSentClose& s : sent_)
        if (s.Entry == &e && scan.Reports <= s.ReportsBefore)
            inFlight += s.Quantity;
    return scan.Working + inFlight;
}

void TFlushReserve::SettleRemaining(TStopEntry& e) const
{
    const std::uint32_t working = WorkingCloseQty(e);
    e.Remaining = e.Quantity > working ? e.Quantity - working : 0;
}

void TFlushReserve::ClearCloses()
{
    queue_.clear();
    sent_.clear();
}

void TFlushReserve::QueueClose(TStopEntry* e, std::int16_t kind, std::uint8_t rest)
{
    if (!e || e->Remaining == 0)
        return;
    queue_.push_back({e, kind, rest});
    const int d = e->Decimals + 1;
    OutputDebugString(
        Printf("<庫存下單-觸價委託><%s><0x%08X><%s %-6s><Type=%d><CloseOut=%d><停損價1=%.*f><停損價2=%.*f>",
               FormatDateTime("hh:nn:ss", Now()).c_str(), static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(e)),
               e->SymbolKey.sno, plat::Cp950ToUtf8(records::FieldString(e->Name)).c_str(), kind, rest, d, e->LossLevel1,
               d, e->LossLevel2)
            .c_str());
    // PostMessage can fail, for example on a full message queue, so it is tried ten times, at
    // worst with 900 ms of sleep on the calling thread. If all tries fail, the request stays
    // queued and goes out with the next pass, since a pass works through the whole queue.
    for (int attempt = 0; attempt < kPostTries; ++attempt) {
        if (PostMessage(window_, WM_DTP_SENDCLOSES, 0, 0))
            break;
        if (attempt + 1 < kPostTries)
            Sleep(100);
    }
}

void TFlushReserve::SendQueuedCloses()
{
    // The confirmation ticket runs a modal loop that can deliver another WM_DTP_SENDCLOSES; the
    // flag turns that nested call away, and the outer loop picks up what was queued meanwhile.
    if (sending_)
        return;
    sending_ = true;
    TOrderForm ticket;
    while (!queue_.empty()) {
        const TCloseRequest request = queue_.front();
        TStopEntry* e = request.Entry;
        try {
            const std::uint32_t qty = CloseQuantity(*e, request.Rest != 0);
            TReserveData reserve(const_cast<records::ReserveRecord*>(e->Key.Reserve));
            if (qty == 0) {
                Log(FormatStopSet(5, e, "<委託略過>", Printf("<Type=%d><可出清股數為 0，不送出委託>", request.Kind)));
            } else {
                ticket = TOrderForm();
                ticket.FunctionCode = 'I';
                ticket.ProductClass = 'C';
                ticket.OrderKind1 = 'R';
                ticket.OrderKind2 = '0';
                ticket.TradeType = ClosingTradeType(*e);
                ticket.BranchCode = reserve.GetBranchCode();
                ticket.AccountNo = reserve.GetAccountNo();
                ticket.AccountType = reserve.GetAccountType();
                ticket.Exchange = static_cast<std::int16_t>(e->SymbolKey.exc);
                ticket.SubExchange = static_cast<std::int16_t>(e->SymbolKey.sexc);
                ticket.Symbol = records::CodePageText(records::FieldString(e->SymbolKey.sno));
                ticket.OrderQty = static_cast<std::int32_t>(qty);
                ticket.Side = e->IsLong() ? 'S' : 'B';
                ticket.Price = records::CodePageText(e->IsLong() ? "-0" : "+0");
                bool send = true;
                if (confirm_) {
                    int answer = 0;
                    if (ticket_)
                        answer = ticket_(&ticket);
                    else if (ticketkit::CreateGenEntrustForm)
                        answer = ticketkit::CreateGenEntrustForm(moduleframe::ModuleApplication(), &ticket);
                    // Only the answer 1 sends; with confirmation on and no ticket to show, answer
                    // stays 0 and the order is cancelled.
                    send = answer == 1;
                    // The ticket's modal loop may have run a lost link that freed the entries.
                    if (!settings_.Holds(e))
                        break;
                    if (!send)
                        Log(FormatStopSet(5, e, "<委託取消>", Printf("<Type=%d>", request.Kind)));
                }
                if (send) {
                    records::TOrderRecord record{};
                    ticket.ToOrderRecord(record);
                    records::AccountHeader header{};
                    records::PutField(header.BranchCode, ticket.BranchCode.bytes);
                    records::PutField(header.AccountNo, ticket.AccountNo.bytes);
                    header.AccountType = ticket.AccountType;
                    records::ReportEntry* made = nullptr;
                    // Taken before the order goes out, so a report that arrives during
                    // OpenNewOrder already counts as new.
                    const TCloseScan before = ScanCloses(*e);
                    const std::int32_t code =
                        brokerlink::OpenNewOrder ? brokerlink::OpenNewOrder(&header, &record, &made) : 999;
                    if (code == 0) {
                        // Earlier orders not yet reported will claim the next reports, so they
                        // raise the mark. With no reports yet, the first order gets ReportsBefore
                        // 0 and the second 1; the first report then settles the first record and
                        // leaves the second counted.
                        std::size_t inFlight = 0;
                        for (const TSentClose& s : sent_)
                            if (s.Entry == e && before.Reports <= s.ReportsBefore)
                                ++inFlight;
                        sent_.push_back({e, qty, before.Reports + inFlight});
                        // Lowered at once, so the next request for the entry is sized on what is
                        // left: of 5000 in units of 1000, a half sends 3000 and a following rest
                        // sends 2000.
                        e->Remaining -= std::min(e->Remaining, qty);
                        Log(FormatStopSet(5, e, "<委託送出>",
                                          Printf("<Type=%d><%c %u -0>", request.Kind, ticket.Side, qty)));
                    } else {
                        // The row already reads closed: the refusal is logged and shown.
                        lastCloseError_ =
                            Printf("%s 平倉委託失敗 (代碼 %d)", records::FieldString(e->SymbolKey.sno).c_str(), code);
                        Log(FormatStopSet(5, e, "<委託失敗>", Printf("<Type=%d><Code=%d>", request.Kind, code)));
                        PostToForms(WM_DTP_CLOSERESULT, 0, 0, reinterpret_cast<LPARAM>(e));
                    }
                }
            }
        } catch (...) {
            // A request that cannot be prepared or sent is dropped.
        }
        // The ticket's loop may have cleared the queue, so the front is erased only if there is
        // one and it is of this entry. Refused and cancelled requests leave the queue here too,
        // with no retry.
        if (!queue_.empty() && queue_.front().Entry == request.Entry)
            queue_.erase(queue_.begin());
    }
    sending_ = false;
}

bool TFlushReserve::IsMarketOpen() const
{
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    records::ExchangeInfoRecord* info = brokerlink::FindExchangeInfo(1, 0xFFFF, 1, "");
    return info && TOrderExch(info).GetSessionState() == 1;
}

void TFlushReserve::CloseOutTimer()
{
    if (!IsMarketOpen())
        return;
    const bool any = std::any_of(settings_.Entries().begin(), settings_.Entries().end(),
                                 [](const auto& e) { return e->ForcedClose != 0; });
    if (!any)
        return;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Now(), h, m, s, ms);
    // The clock is read as hhmmss: 13:25:00 gives 132500 and still waits, 13:25:01 gives 132501
    // and goes on.
    if (h * 10000 + m * 100 + s <= 132500)
        return;
    // Stopped for the pass, as QueueClose may sleep while posting, and set again after the catch,
    // so that an exception does not end the timer for good.
    KillTimer(window_, kCloseOutTimer);
    try {
        for (const auto& e : settings_.Entries()) {
            if (!e->ForcedClose)
                continue;
            // Cleared before queuing, so the next tick does not ask for the same close again.
            e->ForcedClose = 0;
            PostToForms(WM_DTP_PROFIT, 0, 0, reinterpret_cast<LPARAM>(e.get()));
            PostToForms(WM_DTP_SWITCHES, 0, 0, reinterpret_cast<LPARAM>(e.get()));
            QueueClose(e.get(), 7, 1);
            Log(FormatStopSet(5, e.get(), "<計時><收盤出清>", "<出清剩餘庫存>"));
        }
    } catch (...) {
    }
    SetTimer(window_, kCloseOutTimer, kCloseOutPeriodMs);
}
