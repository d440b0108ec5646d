// TOrderKernel's recovery across a dropped link (members declared in orderkernel.h): the day's
// report transfers the server opens and closes after a log-in, the orders that were on their
// way when the link dropped (carried into the next connection, shown as not yet confirmed until
// the day's reports find them by their client key or show that the server never had them; never
// sent again), and the trader's word about an order the link could not send at all.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/brokerlinkwindows.h"
#include "order/brokerlink/ordernoticetexts.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/sendresult.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/datetime.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using records::AccountRecord;
using records::EntrustRecord;
using records::FieldString;
using records::ReportEntry;

namespace {

char* HeapCopy(const std::string& text)
{
    auto* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy)
        std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool SameAccount(const AccountRecord* a, const AccountRecord* b)
{
    return a == b ||
        (a && b && std::strncmp(a->BranchCode, b->BranchCode, sizeof a->BranchCode) == 0 &&
         std::strncmp(a->AccountNo, b->AccountNo, sizeof a->AccountNo) == 0 && a->AccountType == b->AccountType);
}

// "2330 B 1000 @ 960, 9A95-0012345, ClientKey=..." for the order log.
std::string OrderText(const EntrustRecord& m)
{
    char line[200];
    std::snprintf(line, sizeof line, "%s %c %d @%s, %s-%s, ClientKey=%s", FieldString(m.Symbol).c_str(),
                  m.Side ? m.Side : '-', m.OrderQty, FieldString(m.Price).c_str(), FieldString(m.BranchCode).c_str(),
                  FieldString(m.AccountNo).c_str(), FieldString(m.ClientKey).c_str());
    return line;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The day's report transfers

void TOrderKernel::OpenReportTransfer(AccountRecord* account)
{
    std::lock_guard lock(EntriesLock());
    // The orders carried from the last connection wait among the day's reports from the moment
    // the first transfer opens: those the reports hold are found there by their client key.
    if (openTransfers_.empty() && !carried_.empty())
        RecreateCarriedOrders();
    if (std::find(openTransfers_.begin(), openTransfers_.end(), account) == openTransfers_.end())
        openTransfers_.push_back(account);
}

bool TOrderKernel::CloseReportTransfer(AccountRecord* account)
{
    std::lock_guard lock(EntriesLock());
    const auto open = std::find(openTransfers_.begin(), openTransfers_.end(), account);
    if (open == openTransfers_.end()) {
        // An end no opening announced ends every transfer, as a lone end mark always has.
        openTransfers_.clear();
        return true;
    }
    openTransfers_.erase(open);
    return openTransfers_.empty();
}

// ---------------------------------------------------------------------------------------------
// Orders on their way when the link dropped

bool TOrderKernel::Unanswered(const ReportEntry* entry)
{
    if (!entry || !entry->Main)
        return false;
    const EntrustRecord& m = *entry->Main;
    // A new order the server never answered has no order or sheet number of the server's; it is
    // still '#', or the send thread marked it as dropped unsent.
    if (m.FunctionCode != 'I' || !m.ClientKey[0] || m.OrderNo[0] || PresentText(m.SheetNo))
        return false;
    return m.Status == '#' || (m.Status == 'E' && m.Message && plat::Cp950ToUtf8(m.Message) == ordertexts::Unsent);
}

void TOrderKernel::CarryUnansweredOrders()
{
    std::lock_guard lock(EntriesLock());
    for (void* p : lists_.Snapshot(TOrderListKind::OrderEntries)) {
        const auto* entry = static_cast<const ReportEntry*>(p);
        if (!Unanswered(entry))
            continue;
        TCarriedOrder c;
        c.main = *entry->Main;
        c.main.Message = nullptr;
        c.main.Owner = nullptr;
        c.unsent = entry->Main->Status == 'E';
        // A carried order that the last connection already showed again keeps what it knew.
        for (const TAwaitedOrder& a : awaited_)
            if (a.entry == entry)
                c.unsent = a.unsent;
        carried_.push_back(c);
        exceptionLog_.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + "><斷線時傳送中的委託><待主機回報確認><" +
                                OrderText(c.main) + ">");
    }
    // The entries themselves retire with the lists.
    awaited_.clear();
    openTransfers_.clear();
}

void TOrderKernel::CarryAwaited(const ReportEntry* entry)
{
    const auto it =
        std::find_if(awaited_.begin(), awaited_.end(), [entry](const TAwaitedOrder& a) { return a.entry == entry; });
    if (it == awaited_.end())
        return;
    TCarriedOrder c;
    c.main = *entry->Main;
    c.main.Message = nullptr;
    c.main.Owner = nullptr;
    c.unsent = it->unsent;
    carried_.push_back(c);
    awaited_.erase(it);
}

void TOrderKernel::RecreateCarriedOrders()
{
    std::vector<TCarriedOrder> carried;
    carried.swap(carried_);
    for (TCarriedOrder& c : carried) {
        EntrustRecord r = c.main;
        r.Status = '#';
        ReportEntry* entry = NewEntry(r, "OREPORT_omRpt", true);
        AppendCopy(entry->Requests, *entry->Main, entry);
        awaited_.push_back({entry, c.unsent});
        QueueNotice("OrderTran_06", NoticeKind(1, 100), reinterpret_cast<LPARAM>(entry));
    }
}

void TOrderKernel::FoundAwaited(ReportEntry* entry)
{
    const auto it =
        std::find_if(awaited_.begin(), awaited_.end(), [entry](const TAwaitedOrder& a) { return a.entry == entry; });
    if (it == awaited_.end())
        return;
    awaited_.erase(it);
    // The report stands where the server placed it among the day's orders.
    MoveEntryToEnd(entry);
    exceptionLog_.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + "><斷線時傳送中的委託><主機已收到><" +
                            OrderText(*entry->Main) + ">");
}

void TOrderKernel::ResolveCarriedOrders(const AccountRecord* account, bool all)
{
    std::vector<TAwaitedOrder> left;
    for (const TAwaitedOrder& a : awaited_) {
        ReportEntry* entry = a.entry;
        if (!all && !SameAccount(entry->Account, account)) {
            left.push_back(a);
            continue;
        }
        // The day's reports of its account are all in and none is this order: the server never
        // had it. It is told, never sent again.
        const std::string text = a.unsent ? ordertexts::Unsent : ordertexts::NotReceived;
        const std::string message = plat::Utf8ToCp950(text);
        auto fail = [&](EntrustRecord* r) {
            if (!r || r->Status != '#')
                return;
            r->Status = 'E';
            char* old = r->Message;
            r->Message = HeapCopy(message);
            RetireText(old);
        };
        fail(entry->Main);
        for (std::int32_t i = 0; i < records::RecordListCount(entry->Requests); ++i)
            fail(static_cast<EntrustRecord*>(records::RecordListItem(entry->Requests, i)));
        MoveEntryToEnd(entry);
        EntrustRecord* copy = NoticeCopy(*entry->Main, entry);
        QueueNotice("OrderTran_05", NoticeKind(1, 101), reinterpret_cast<LPARAM>(copy));
        QueueNotice("OrderTran_06", NoticeKind(1, 1), reinterpret_cast<LPARAM>(entry));
        exceptionLog_.WriteLine("<" + FormatDateTime("hh:nn:ss", Now()) + "><斷線時傳送中的委託><" + text + "><" +
                                OrderText(*entry->Main) + ">");
    }
    awaited_.swap(left);
}

void TOrderKernel::DropCarriedOrders()
{
    std::lock_guard lock(EntriesLock());
    carried_.clear();
    awaited_.clear();
    openTransfers_.clear();
}

// ---------------------------------------------------------------------------------------------
// Orders the link could not send

void TOrderKernel::TellNotSent(ordersend::TOrderSendResult result, bool newOrder)
{
    using ordersend::TOrderSendResult;
    const bool linkRefused = result == TOrderSendResult::UnsignedRefused || result == TOrderSendResult::SignedRefused;
    const bool noAccount = result == TOrderSendResult::UnknownAccount || result == TOrderSendResult::NoEntryAccount;
    if (!linkRefused && !noAccount)
        return;
    // Without the link the accounts are gone too: the trader hears of the link, not of an account.
    const char* text = nullptr;
    if (OnLine() && noAccount)
        text = newOrder ? ordertexts::UnknownAccount : ordertexts::UnknownAccountChange;
    else
        text = newOrder ? ordertexts::LinkDown : ordertexts::LinkDownChange;
    if (window_)
        PostMessage(window_, ordermsg::TellNotSent, 0, reinterpret_cast<LPARAM>(text));
}

void TOrderKernel::ShowNotSent(const char* text)
{
    // A run of refused orders (a ladder's clicks while the link is down) brings one box.
    if (notSentBoxOpen_ || !text)
        return;
    notSentBoxOpen_ = true;
    orderwindows::MessageBox(0, text, ordertexts::NotSentCaption,
                             orderwindows::BoxOk | orderwindows::BoxIconInformation | orderwindows::BoxTopmost);
    notSentBoxOpen_ = false;
}
