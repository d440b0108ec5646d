// TBulkTicketForm: sending the checked rows of the shown box (the send button, Ctrl+2) or one
// row (its own send button) through BrokerLink's batch: the rows' accounts checked against the
// logged-in pairs, the confirmation list, the batch, and the sent rows cleared out of the box.
#include "modules/bulkticket/bulkticketform.h"

#include "modules/bulkticket/frmbulkticketlist.h"
#include "modules/bulkticket/shared/apreport.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/batchclip.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/recordtypes.h"
#include "components/controls/pages.h"
#include "platform/core/list.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

using records::TAG_BULKTICKETDATA;

namespace {

constexpr const char* kSendCaption = "下單訊息(M) - 批次下單";
// Setup item read before the list is shown; a bool true stored under it skips the confirmation.
constexpr BYTE kNoEntrustPrompt = 4;

// Callback for ListAccountPair: the context pointer must be the TList that collects the pairs.
void AddToList(void* item, void* list)
{
    if (item && list)
        static_cast<TList*>(list)->Add(item);
}

// A chase row's quantities before the send re-priced them, put back when the batch did not go.
struct TChaseQuantities {
    // Borrowed from the row. SendRows writes through it before EndSend deletes the doomed rows, so
    // the ticket has to live that long.
    TOrderForm* Ticket;
    std::int32_t OrderQty;
    std::int32_t CancelQty;
};

} // namespace

// Takes the checked rows of the shown box; the index is not looked at when the first argument is
// true.
void TBulkTicketForm::btnBulkTicketClick(TComponent*)
{
    SendRows(true, -1);
}

// The index counts rows of the shown box. The row must still be checked, because SendRows passes
// over a row whose Flag is 0.
void TBulkTicketForm::SendBatchFromList(int index)
{
    SendRows(false, index);
}

// The shared status works as a lock on message boxes: while it is set, a further message is
// dropped without a trace. It is held for as long as MessageBox blocks. If the status functions
// are not bound, the box is shown without the lock.
void TBulkTicketForm::GuardedMessage(HWND owner, const std::string& text, const std::string& caption)
{
    if (bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())
        return;
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(1);
    MessageBox(owner, text.c_str(), caption.c_str(), MB_OK | MB_TOPMOST);
    if (bookkeep::SetErrMsgStatus)
        bookkeep::SetErrMsgStatus(0);
}

// Gathers and checks the rows, asks for confirmation, then hands them over between BulkTicketBegin
// and BulkTicketEnd. Once sending_ is set, each way out has to pass through EndSend, or later
// sends would be turned away and the postponed clear or reload would not run.
void TBulkTicketForm::SendRows(bool all, int index)
{
    // A send is one at a time: a second one from inside the first one's list does nothing.
    if (!LinkUp() || !currentBox_ || currentBox_->Count() == 0 || sending_)
        return;
    TList pairs;
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AddToList, &pairs);
    // Set before the first message box or modal list, since both let the user go on clicking while
    // this call is still running.
    sending_ = true;

    // The box and the tab the send started on: rows added during the list may turn the tabs.
    TList* box = currentBox_;
    TCustomTabSheetes* page = PageControles1->ActivePage();
    // The low byte of the tab's Tag is the box key; SendRow compares it with BatchRecoveryKey to
    // choose between a chase and a new order.
    const int boxTag = page ? static_cast<int>(page->Tag() & 0xFF) : 0;

    std::vector<TAG_BULKTICKETDATA*> sendList;
    bool allFound = true;
    std::string missing;
    // Rows without a check mark or a ticket are passed over silently. A row that fails the account
    // check, or meets an unbound check function, goes into the missing text instead of the send
    // list.
    auto consider = [&](TAG_BULKTICKETDATA* row) {
        if (!row || !row->Flag || !row->Ticket)
            return;
        if (bookkeep::bValidCommoditybyAcct && bookkeep::bValidCommoditybyAcct(&pairs, row->Ticket)) {
            sendList.push_back(row);
            return;
        }
        allFound = false;
        if (missing.empty())
            missing = "登入帳號中找不到:\r";
        // Each account once: the key is looked for as a whole line, so that one account number
        // that begins another still gets its own line.
        const std::string key =
            plat::Cp950ToUtf8(row->Ticket->BranchCode.bytes) + "-" + plat::Cp950ToUtf8(row->Ticket->AccountNo.bytes);
        // With A-123 already listed, a search for A-12 between two line ends finds nothing, so
        // A-12 gets its own line; a second A-123 is found and skipped.
        if (("\r" + missing).find("\r" + key + "\r") == std::string::npos)
            missing += key + "\r";
    };
    if (all) {
        // Walks from the end, so the last row of the box comes first in the confirmation list and
        // in the batch.
        for (int i = box->Count() - 1; i >= 0; --i)
            consider(static_cast<TAG_BULKTICKETDATA*>(box->Items(i)));
    } else if (index >= 0 && index < box->Count()) {
        consider(static_cast<TAG_BULKTICKETDATA*>(box->Items(index)));
    }
    if (sendList.empty() && allFound) {
        GuardedMessage(Handle(), "無委託單可下單，請勾選委託單！", kSendCaption);
        EndSend();
        return;
    }
    // One row with an unknown account stops the whole send, including the rows that passed.
    if (!allFound) {
        missing += "等批次商品帳號!";
        GuardedMessage(0, missing, "批次下單訊息 - 無法轉入委託清單");
        EndSend();
        return;
    }

    // The list is skipped only for a stored bool that is true; a value of another type, or no
    // bookKeep_, still asks.
    bool confirm = true;
    if (bookKeep_) {
        const TSetupValue noPrompt = bookKeep_->GetOrderSetupData(kNoEntrustPrompt, 4);
        confirm = !(std::holds_alternative<bool>(noPrompt) && std::get<bool>(noPrompt));
    }
    // A list of its own, so rows entering the box while the confirmation is open do not join this
    // send.
    TList copy;
    for (TAG_BULKTICKETDATA* row : sendList)
        copy.Add(row);
    // The confirmation list keeps pointers to these two locals and writes through them, so they
    // must outlive it. Without a confirmation they stay at 1 and at the stored setting.
    std::int32_t multiplier = 1;
    std::int32_t clear = cfgCover_ && cfgCover_->GetClearAfterBulkTicket() ? 1 : 0;
    if (confirm) {
        // The window registers itself in the global and frees itself after closing, so it is
        // neither deleted nor used again here.
        TfrmBulkTicketList* list = frmBulkTicketList ? frmBulkTicketList : new TfrmBulkTicketList(Application);
        list->LoadSendList(&copy, &multiplier, bookKeep_);
        const int result = list->ShowWithClearFlag(&clear);
        lastMultiplier_ = multiplier;
        // BtnYesClick ends the list with 1; another result means no batch is begun and the clear
        // setting is not stored.
        if (result != 1) {
            RefreshSummaries(1);
            EndSend();
            return;
        }
    }
    lastMultiplier_ = multiplier;

    // An unbound function counts as a failed begin, since 302 is not zero.
    const std::int32_t begin = brokerlink::BulkTicketBegin ? brokerlink::BulkTicketBegin() : 302;
    if (cfgCover_)
        cfgCover_->SetClearAfterBulkTicket(clear != 0);
    if (begin != 0) {
        char text[200];
        std::snprintf(text, sizeof text, "批次下單無法開始(代碼 %d)，未送出任何委託，批次匣內容保留。", begin);
        GuardedMessage(Handle(), text, kSendCaption);
        RefreshSummaries(1);
        EndSend();
        return;
    }
    std::vector<TChaseQuantities> chased;
    int handed = 0;
    int refused = 0;
    std::int32_t firstCode = 0;
    for (void* item : copy.Items()) {
        auto* row = static_cast<TAG_BULKTICKETDATA*>(item);
        // SendRow overwrites both quantities of a chase ticket, so they are noted before the call.
        if (boxTag == records::BatchRecoveryKey && row && row->Ticket)
            chased.push_back({row->Ticket, row->Ticket->OrderQty, row->Ticket->CancelQty});
        std::int32_t code = 0;
        if (SendRow(row, boxTag, multiplier, &code) && code == 0) {
            ++handed;
            continue;
        }
        // A row counts as refused when SendRow returns false or leaves a non-zero code; the first
        // non-zero code is the one reported.
        ++refused;
        if (firstCode == 0)
            firstCode = code;
    }
    // Called even after refused rows, so that a begun batch is closed. Its own code is reported
    // only if no row gave one.
    const std::int32_t end = brokerlink::BulkTicketEnd ? brokerlink::BulkTicketEnd() : 302;
    if (end != 0 && firstCode == 0)
        firstCode = end;

    if (refused > 0 || end != 0) {
        // Nothing of this send leaves the box, and the chase rows keep the quantities they had:
        // the user sees what did not go and can send it again.
        for (const TChaseQuantities& q : chased) {
            // A chase of 5 left OrderQty 0 and CancelQty filled; if that stayed, the next send
            // would work out CancelQty from 0.
            q.Ticket->OrderQty = q.OrderQty;
            q.Ticket->CancelQty = q.CancelQty;
        }
        char text[300];
        std::snprintf(text, sizeof text,
                      "批次下單未全部送出: 交付 %d 筆, 被拒 %d 筆, 代碼 %d%s。\r批次匣內容未清除，請查看委託回報。",
                      handed, refused, firstCode, end != 0 ? " (批次送出失敗)" : "");
        GuardedMessage(Handle(), text, kSendCaption);
    } else if (clear) {
        // The sent rows leave their box; a row without a ticket goes with them.
        std::vector<void*> kept;
        // Goes through the box as it is now, so a row added during the confirmation is kept. Sent
        // rows are told by their pointer, not by their contents.
        for (void* item : box->Items()) {
            auto* row = static_cast<TAG_BULKTICKETDATA*>(item);
            if (!row)
                continue;
            const bool sent = std::find(sendList.begin(), sendList.end(), row) != sendList.end();
            if (!sent && row->Ticket) {
                // After a single-row send the remaining rows lose their check mark.
                if (!all)
                    row->Flag = 0;
                kept.push_back(row);
            } else {
                FreeRow(row);
            }
        }
        box->Clear();
        for (void* item : kept)
            box->Add(item);
        dirty_ = true;
        // The user may have turned to another tab meanwhile; the grid is given new data here only
        // if it still shows the box that was sent.
        if (adapter_ && box == currentBox_)
            adapter_->UpdateData(currentBox_);
        gridChanged_ = true;
        RefreshCurrentBox();
        TraceShownBox();
    }
    RefreshSummaries(1);
    EndSend();
}

// Common end of a send. sending_ is dropped first, so the postponed work below runs outside the
// send.
void TBulkTicketForm::EndSend()
{
    sending_ = false;
    for (TAG_BULKTICKETDATA* row : doomedRows_) {
        delete row->Ticket;
        delete row;
    }
    // Emptied at once, so the next EndSend does not delete the same rows again.
    doomedRows_.clear();
    // What waited for the send: a clear first (it saves and empties everything), else a reload.
    if (pendingClear_) {
        // The flags are reset before the call, so that an EndSend reached from inside it would not
        // start the same work twice. A waiting reload is dropped in favour of the clear.
        pendingClear_ = false;
        pendingReload_ = false;
        pendingReloadClear_ = false;
        SaveAndClear();
    } else if (pendingReload_) {
        const bool clearFirst = pendingReloadClear_;
        pendingReload_ = false;
        pendingReloadClear_ = false;
        ReloadBatchData(clearFirst);
    }
}

// Returns false only for a missing row or ticket, and then leaves *code untouched. True means the
// broker call was tried and *code holds its result, so the caller has to test both.
bool TBulkTicketForm::SendRow(TAG_BULKTICKETDATA* row, int boxTag, std::int32_t multiplier, std::int32_t* code)
{
    if (!row || !row->Ticket)
        return false;
    TOrderForm* ticket = row->Ticket;
    ticket->OrderKind1 = 'A';
    ticket->OrderKind2 = 0;
    std::int32_t result = 0;
    if (boxTag == records::BatchRecoveryKey) {
        // Used when the symbol is not found.
        std::int32_t unit = 1000;
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(ticket->Exchange);
        key.sexc = static_cast<std::uint16_t>(ticket->SubExchange);
        records::PutField(key.sno, ticket->Symbol.bytes);
        if (records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr)
            unit = TOrdSym(symbol).GetTradeUnit();
        const char c = ticket->ProductClass;
        // With a unit of 1000, a class C ticket of 3 gives CancelQty 3000, while a class D ticket
        // of 50 gives 50. This must come before OrderQty is zeroed.
        ticket->CancelQty = c == 'C' || c == 'F' ? ticket->OrderQty * unit : ticket->OrderQty;
        ticket->OrderQty = 0;
        records::ChangeRequest request{};
        ticket->ToRecoverRecord(request);
        // A price held for this ticket in firstPrices_ replaces the one ToRecoverRecord wrote, so
        // the order of the two matters.
        if (auto it = firstPrices_.find(ticket); it != firstPrices_.end())
            records::PutField(request.Price, it->second);
        // AddRecover gets a heap copy taken after the quantities changed; this method does not
        // delete it.
        if (bookkeep::AddRecover)
            bookkeep::AddRecover(static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(row->Report)),
                                 new TOrderForm(*ticket));
        result = brokerlink::BatchRecoverOrder ? brokerlink::BatchRecoverOrder(row->Report, &request) : 302;
    } else {
        // The multiplier is applied to a copy: a row of 3 sent with multiplier 2 goes out as 6 and
        // still holds 3, so a repeated send does not multiply twice.
        TOrderForm copy(*ticket);
        records::AccountHeader header{};
        records::PutField(header.BranchCode, copy.BranchCode.bytes);
        records::PutField(header.AccountNo, copy.AccountNo.bytes);
        header.AccountType = copy.AccountType;
        copy.OrderQty *= multiplier;
        records::TOrderRecord record{};
        copy.ToOrderRecord(record);
        records::ReportEntry* entry = nullptr;
        result = brokerlink::BatchOpenNewOrder ? brokerlink::BatchOpenNewOrder(&header, &record, &entry) : 302;
    }
    if (code)
        *code = result;
    return true;
}
