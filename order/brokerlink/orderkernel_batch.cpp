// TOrderKernel's batches, conditional orders and batch delete (members declared in orderkernel.h).
// A batch collects up to MultiOrder order bodies into one message (1=1;2=7;60=count;) that is
// signed and sent as a whole; a flush that fails keeps the collected orders for the next one.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/certsigner.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderfields.h"
#include "order/brokerlink/orderstate.h"

#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

using orderfields::TOrderFieldTable;
using records::AccountRecord;
using records::ReportEntry;
namespace of = orderfields;

namespace {

using records::FieldString;

// With a two-digit count the head takes 14 characters, so 16 leaves room for a count of up to four
// digits.
constexpr std::size_t BatchHeadRoom = 16; // "1=1;2=7;60=nn;"

} // namespace

// ---------------------------------------------------------------------------------------------
// Batches

std::int32_t TOrderKernel::BulkTicketBegin()
{
    // The kernel has one batch for all callers: a second begin gets 301 until BulkTicketEnd has
    // run. The mutex makes the test and the opening one step.
    std::lock_guard lock(orderMutex_);
    if (bulk_.active)
        return 301;
    // The 0x20 bit of Authority bars an account from batches. Here it is tested on the leader, in
    // CollectBatch on the account of each order. Having no leader is no obstacle.
    AccountRecord* leader = FirstLeader();
    if (leader && (leader->Authority & 0x20))
        return 304;
    bulk_ = TBulkTicket{};
    bulk_.active = true;
    bulk_.leader = leader;
    return 0;
}

// Runs with orderMutex_ already held by the caller, as in CollectBatch and BulkTicketEnd, and
// takes no lock itself. An empty batch counts as success.
std::int32_t TOrderKernel::FlushBatch(AccountRecord* account)
{
    if (bulk_.count == 0)
        return 0;
    // The count goes in front of the bodies, so the head can only be written now. Two collected
    // orders give "1=1;2=7;60=2;" followed by both bodies.
    const std::string message = "1=1;2=7;60=" + std::to_string(bulk_.count) + ";" + bulk_.text;
    // One signature covers the whole message, so one account has to stand for all its orders: the
    // leader if there is one, else the account of the first collected order.
    AccountRecord* signer = bulk_.leader ? bulk_.leader : bulk_.first ? bulk_.first : account;
    const bool sign = AccountMustSign(signer);
    int code = 0;
    ordersend::TOutgoingCommand command;
    command.Body = message.c_str();
    if (!sign) {
        // The code tells where the flush stopped: 309 when the unsigned message was not queued,
        // 308 when signing failed or gave an empty signature, 307 when the signed message was not
        // queued.
        code = QueueCommand(command) ? 0 : 309;
    } else {
        std::string signature;
        if (!signer_->SignOrder(signer, message.c_str(), signature) || signature.empty()) {
            code = 308;
        } else {
            const std::string cert = signer_->CertificateText();
            command.Signature = signature.c_str();
            // Empty texts are passed as null pointers, so an absent certificate kind or text is
            // not handed on as an empty string.
            command.CaCode = system_.CertKindCode.empty() ? nullptr : system_.CertKindCode.c_str();
            command.CertText = cert.empty() ? nullptr : cert.c_str();
            code = QueueCommand(command) ? 0 : 307;
        }
    }
    // The collected orders are let go only once the message was taken.
    if (code == 0) {
        bulk_.count = 0;
        bulk_.text.clear();
        bulk_.first = nullptr;
    }
    return code;
}

// The caller must hold orderMutex_, since the text, the count and the first account change
// together. The order is written to text here, so every field, the serial number too, must be set
// before the call.
std::int32_t TOrderKernel::CollectBatch(AccountRecord* account, TOrderFieldTable& t)
{
    if (account->Authority & 0x20)
        return 304;
    if (t.Overflowed())
        return 305;
    const std::string body = of::WriteBody(t, 1, ServerTimeText(), FormatDateTime("hhnnss", Now()));
    // A line break inside a body refuses the order before it touches the collected text.
    if (body.find_first_of("\r\n") != std::string::npos)
        return 306;
    // A body that would carry the message past its limit goes out with the next message.
    if (bulk_.count > 0 && BatchHeadRoom + bulk_.text.size() + body.size() > of::MaxBatchText) {
        if (const std::int32_t code = FlushBatch(account))
            return code;
    }
    // A body too long even for a message of its own is refused. This test follows the flush, so
    // the earlier orders may already have gone out when 306 is returned.
    if (BatchHeadRoom + body.size() > of::MaxBatchText)
        return 306;
    bulk_.text += body;
    ++bulk_.count;
    if (!bulk_.first)
        bulk_.first = account;
    // With MultiOrder at 3, the third order sends the message without waiting for BulkTicketEnd.
    if (bulk_.count >= system_.MultiOrder)
        return FlushBatch(account);
    return 0;
}

std::int32_t TOrderKernel::BatchOpenNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                             ReportEntry** entry)
{
    // The caller's pointer is cleared before any test, so it is null on each refusal and whenever
    // no pending entry is made.
    if (entry)
        *entry = nullptr;
    {
        // The mutex is held only for this test and again for collecting. Filling the fields in
        // between runs without it.
        std::lock_guard lock(orderMutex_);
        if (!bulk_.active)
            return 302;
    }
    if (!header)
        return 303;
    // A limit below 2 means there is nothing to bundle: each order goes out at once through
    // OpenNewOrder, and BulkTicketEnd then has nothing to flush.
    if (system_.MultiOrder < 2)
        return OpenNewOrder(header, order, entry, false);
    if (!order)
        return 305;
    AccountRecord* account = OrderAccount(header);
    if (!account)
        return 303;
    TOrderFieldTable t;
    std::int32_t sub = -1;
    if (!FillNewOrder(t, account, order, false, sub))
        return 305;
    OrderLegs(t, order, sub);
    // A value that would break the batch text into other orders refuses the order.
    if (t.Overflowed() || !of::SafeValues(t))
        return 305;
    // The serial number is set before the body is written, so the sent order and the pending entry
    // made from the same table carry the same number.
    const bool pending = system_.SerialNumberEnabled;
    if (pending)
        t.Set(of::sSerial, NextSerial());
    std::int32_t code = 0;
    {
        std::lock_guard lock(orderMutex_);
        code = CollectBatch(account, t);
    }
    // The pending entry is made only after the order was taken, so a refused order leaves none
    // behind.
    if (code == 0 && pending) {
        ReportEntry* made = MakePendingEntry(t, account, order);
        if (entry)
            *entry = made;
    }
    return code;
}

std::int32_t TOrderKernel::BatchRecoverOrder(ReportEntry* entry, const records::ChangeRequest* request)
{
    {
        std::lock_guard lock(orderMutex_);
        if (!bulk_.active)
            return 302;
    }
    if (!entry)
        return 311;
    if (!request)
        return 312;
    if (system_.MultiOrder < 2)
        return RecoverOrder(entry, request);
    // Only the function codes C and D can go into a batch; others get 307.
    if (request->FunctionCode != 'C' && request->FunctionCode != 'D')
        return 307;
    TOrderFieldTable t;
    AccountRecord* account = nullptr;
    {
        // The entry is read, its account included, under the entries lock, which is released
        // before orderMutex_ is taken below. The two locks are not held together here.
        std::lock_guard lock(EntriesLock());
        if (!FillRecover(t, entry, request))
            return 307;
        account = entry->Account;
    }
    if (t.Overflowed() || !of::SafeValues(t))
        return 307;
    if (system_.SerialNumberEnabled)
        t.Set(of::sSerial, NextSerial());
    std::lock_guard lock(orderMutex_);
    return CollectBatch(account, t);
}

std::int32_t TOrderKernel::BulkTicketEnd()
{
    std::lock_guard lock(orderMutex_);
    if (!bulk_.active)
        return 302;
    std::int32_t code = 0;
    if (system_.MultiOrder >= 2 && bulk_.count > 0)
        code = FlushBatch(bulk_.first);
    // The end closes the batch even when its last flush fails: the caller hears the code, and
    // the next BulkTicketBegin of any module of the process is not refused by a batch that
    // nobody will end again.
    bulk_ = TBulkTicket{};
    return code;
}

// ---------------------------------------------------------------------------------------------
// Conditional orders

std::int32_t TOrderKernel::ConditionBegin(const records::AccountHeader* header, records::TConditionRecord* record)
{
    // Begin sends the opening frame 1 and the condition itself, ConditionOrder adds orders, and
    // ConditionEnd sends the closing frame 9. The flag lets one such group be open at a time.
    std::lock_guard lock(orderMutex_);
    if (conditionOpen_)
        return 1;
    if (!header)
        return 2;
    if (!record)
        return 3;
    conditionOpen_ = SendCommand(of::ConditionFrame(1, *header, static_cast<std::int32_t>(record->KindMask)).c_str());
    if (!conditionOpen_)
        return 4;
    // This writes into the caller's record, and has to come before ConditionMessage builds its
    // text from that record. The rest of the field is zeroed so that no old characters follow the
    // word.
    std::memset(record->First2, 0, sizeof record->First2);
    std::memcpy(record->First2, "LAST", 4);
    if (!SendCommand(of::ConditionMessage(*record).c_str())) {
        // The frame is already out, but the group counts as closed again, so a new begin is not
        // refused with 1.
        conditionOpen_ = false;
        return 5;
    }
    return 0;
}

std::int32_t TOrderKernel::ConditionOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                          ReportEntry** entry)
{
    if (entry)
        *entry = nullptr;
    {
        std::lock_guard lock(orderMutex_);
        if (!conditionOpen_)
            return 4;
    }
    const std::int32_t code = OpenNewOrder(header, order, entry, true);
    // Codes of OpenNewOrder are moved up by 5, so its 1 comes back as 6 and cannot be mistaken for
    // the codes 1 to 5 of the condition calls.
    return code == 0 ? 0 : code + 5;
}

std::int32_t TOrderKernel::ConditionEnd(const records::AccountHeader* header, const records::TConditionRecord* record)
{
    std::lock_guard lock(orderMutex_);
    if (!header)
        return 2;
    if (!record)
        return 3;
    if (!conditionOpen_)
        return 4;
    // The flag falls before the frame is sent: even when the send fails with 5, the next
    // ConditionBegin can start.
    conditionOpen_ = false;
    return SendCommand(of::ConditionFrame(9, *header, static_cast<std::int32_t>(record->KindMask)).c_str()) ? 0 : 5;
}

bool TOrderKernel::CancelConditionOrder(const std::int32_t* key)
{
    // The key must point to two integers. The values 12 and 3 give
    // "1=12;2=7;19=12;205=3;94=HCND;".
    if (!key)
        return false;
    const std::string m = "1=12;2=7;19=" + std::to_string(key[0]) + ";205=" + std::to_string(key[1]) + ";94=HCND;";
    return SendCommand(m.c_str());
}

// ---------------------------------------------------------------------------------------------
// Batch delete

std::int32_t TOrderKernel::BatchDeleteOrder(AccountRecord* account, records::SymbolRecord* symbol, char cls, char side)
{
    if (!account)
        return 1;
    // There are two ways to delete: one request per order from here, or one message per product
    // group for the server to carry out. The orders are selected first in both cases, so that an
    // empty selection gives 2 and the server way knows which entries to mark.
    const bool serverSide = system_.BatchDeleteOrder;
    std::vector<ReportEntry*> selected;
    std::vector<std::int32_t> left;
    {
        std::lock_guard lock(EntriesLock());
        for (void* p : lists_.Snapshot(TOrderListKind::OrderEntries)) {
            auto* e = static_cast<ReportEntry*>(p);
            if (!e->Main || e->Account != account)
                continue;
            if (cls && e->Main->ProductClass != cls)
                continue;
            // With a symbol given, an order that has a second symbol is left out, even if its
            // first one matches.
            if (symbol && (e->SymbolRecord != symbol || e->SecondSymbolRecord))
                continue;
            if (side && e->Main->Side != side)
                continue;
            // Entries from a trade date before the exchange's current one are passed over. Without
            // exchange data the date is not tested.
            if (e->ExchangeInfo && e->Main->TradeDate < e->ExchangeInfo->TradeDate)
                continue;
            const std::int32_t quantity = LeftQuantity(e);
            if (quantity == 0)
                continue;
            // Both vectors grow together, so left[i] is the open quantity of selected[i]. The loop
            // below relies on that pairing.
            selected.push_back(e);
            left.push_back(quantity);
        }
    }
    if (selected.empty())
        return 2;

    if (!serverSide) {
        for (std::size_t i = 0; i < selected.size(); ++i) {
            ReportEntry* e = selected[i];
            records::ChangeRequest q{};
            {
                // The lock is taken anew for each order, only to copy its fields into the request,
                // and is released before RecoverOrder runs.
                std::lock_guard lock(EntriesLock());
                const records::EntrustRecord& m = *e->Main;
                q.FunctionCode = 'D';
                // The stored price may fill its field without a terminator, so its length is
                // measured within the field and one byte is kept free. The request starts zeroed,
                // which ends the text.
                std::memcpy(q.Price, m.Price, std::min(sizeof q.Price - 1, strnlen(m.Price, sizeof m.Price)));
                q.CancelQty = left[i];
                std::memcpy(q.OrderKind, m.OrderKindCode, sizeof q.OrderKind);
                q.OrderKind[3] = 0;
                q.ChangeFlag = 'N';
                std::memcpy(q.TimeInForce, m.TimeInForce, sizeof q.TimeInForce);
                std::memcpy(q.PriceType, m.PriceType, sizeof q.PriceType);
                std::memcpy(q.StopPrice, m.StopPrice, sizeof q.StopPrice);
                std::memcpy(q.ChasePrice, m.ChasePrice, sizeof q.ChasePrice);
                // These fields were copied at full width, so their last byte is set to zero to end
                // them as strings.
                q.TimeInForce[7] = q.PriceType[7] = q.StopPrice[15] = q.ChasePrice[15] = 0;
            }
            RecoverOrder(e, &q);
        }
        return 0;
    }

    AccountRecord* signer = account;
    // When there is a leader it signs in place of the account, and the 0x20 bit on either of them
    // refuses the deletion with 101.
    if (AccountRecord* leader = FirstLeader()) {
        if ((leader->Authority & 0x20) || (account->Authority & 0x20))
            return 101;
        signer = leader;
    }
    // Each letter becomes one message. A given class wins over the symbol, and the symbol over the
    // account type. An account of type M with neither one sends five messages, for C, F, D, T and
    // O.
    std::string groups;
    if (cls) {
        groups = std::string(1, cls);
    } else if (symbol) {
        const int exchange = symbol->Key.exc;
        groups = exchange == 1 ? "CFD" : exchange == 2 ? (symbol->Key.sexc == 3 ? "O" : "T") : "S";
    } else {
        switch (account->AccountType) {
        case 'F':
            groups = "TO";
            break;
        case 'M':
            groups = "CFDTO";
            break;
        case 'S':
            groups = "S";
            break;
        case 'T':
            groups = "CFD";
            break;
        default:
            return 0;
        }
    }
    const bool sign = AccountMustSign(signer);
    std::int32_t result = 0;
    for (char group : groups) {
        std::string m = "1=1;2=1;4=" + FieldString(account->BranchCode) + ";5=" + FieldString(account->AccountNo) +
            ";48=" + std::string(1, account->AccountType) + ";229=Y;6=D;12=" + std::string(1, group) + ";";
        if (symbol) {
            m += "13=" + FieldString(symbol->Key.sno) + ";51=" + std::to_string(symbol->Key.exc) +
                ";52=" + std::to_string(static_cast<std::int16_t>(symbol->Key.sexc)) + ";";
        }
        if (side == 'B' || side == 'S')
            m += "17=" + std::string(1, side) + ";";
        // Each message is signed separately, because the group letter in tag 12 is part of the
        // signed text.
        if (sign) {
            std::string signature;
            if (!signer_->SignOrder(signer, m.c_str(), signature) || signature.empty()) {
                // A failing group does not stop the others. The code kept is that of the last
                // failure: 103 for the first group and 102 for a later one return 102.
                result = 103;
                continue;
            }
            const std::string cert = signer_->CertificateText();
            if (!SendCommand(m.c_str(), signature.c_str(), true, nullptr, nullptr,
                             system_.CertKindCode.empty() ? nullptr : system_.CertKindCode.c_str(),
                             cert.empty() ? nullptr : cert.c_str()))
                result = 102;
        } else if (!SendCommand(m.c_str())) {
            result = 104;
        }
    }
    // One failed group is enough to return here, before any entry is marked, although messages of
    // other groups may have gone out.
    if (result != 0) {
        char line[160];
        std::snprintf(line, sizeof line, "<%s><KM-Server整批刪單><傳送指令發生錯誤><ErrorCode=%d>",
                      FormatDateTime("hh:nn:ss", Now()).c_str(), result);
        exceptionLog_.WriteLine(line);
        return result;
    }
    {
        std::lock_guard lock(EntriesLock());
        // The entries are marked before the notice is posted, so whoever reacts to it finds the
        // new status.
        for (ReportEntry* e : selected)
            e->Main->Status = '@';
    }
    PostNotice("OrderTran_09", NoticeKind(1, 109), 0);
    return 0;
}
