// TOrderMsgReceiver: the window procedure that takes every notice reaching the order data store,
// report intake with its pop-ups and sounds, the account lists of the log-in, and the order
// message boxes.
#include "order/bookkeep/ordermsgreceiver.h"

#include "platform/media/soundeffectplayer.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/contracts/ordernotices.h"
#include "common/contracts/quotenotices.h"
#include "common/forms/orderlayoutcover.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

// The caption every order message box carries.
constexpr const char* OrderMessageCaption = "下單訊息(M) -";

// A list notice carries -1 in place of a record pointer to mark its end; 0 is not an end and gives
// false here.
bool IsListEnd(LPARAM lParam)
{
    return lParam == -1;
}

// Turns LParam into a record pointer, or null for the two values that are not addresses: 0
// (nothing) and -1 (list end). T is not checked at run time, so a caller must pick it by the
// notice's category and function.
template <typename T>
T* RecordOf(LPARAM lParam)
{
    return lParam == 0 || lParam == -1 ? nullptr : reinterpret_cast<T*>(lParam);
}

bool FileExists(const std::string& path)
{
    // The error_code overload reports a bad or unreachable path as false instead of throwing out
    // of the window procedure.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

// Callback handed to the brokerlink listing functions: the second argument is the TList that was
// passed along with it, so its type must stay TList*.
void AppendItem(void* item, void* list)
{
    static_cast<TList*>(list)->Add(item);
}

// Picks the open boxes whose caption contains OrderMessageCaption anywhere, so text may follow it.
// With anyOwner set, owner is ignored. The result is a separate vector, so callers can close boxes
// while walking it.
std::vector<plat::MessageBoxInfo> OrderMessageBoxes(HWND owner, bool anyOwner)
{
    std::vector<plat::MessageBoxInfo> boxes;
    for (const plat::MessageBoxInfo& box : plat::OpenMessageBoxes())
        if ((anyOwner || box.owner == owner) && box.caption.find(OrderMessageCaption) != std::string::npos)
            boxes.push_back(box);
    return boxes;
}

} // namespace

LRESULT TOrderMsgReceiver::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    // Result starts at 0 and is what the procedure returns, so a message not handled below answers
    // 0.
    TMessageRecord m{msg, wParam, lParam, 0};
    switch (msg) {
    case WM_BOOKKEEPSETUP:
    case WM_BOOKKEEPBATCHADD:
        SendToForms(m);
        break;
    case WM_BOOKKEEPNAMED: {
        // The name lies at byte 20 of the sender's record; read no further than the limit.
        if (lParam == 0 || lParam == -1)
            break;
        const char* text = reinterpret_cast<const char*>(lParam) + BookKeepNamedOffset;
        SendToNamedForms(m, records::FieldString(text, NamedNoticeLimit));
        break;
    }
    case WM_ORDERPASSWORD:
        m.Msg = WM_BOOKKEEPPASSWORD;
        PostToForms(m);
        break;
    case WM_ORDERMESSAGE:
        if (brokerlink::OrderEchoMessage)
            brokerlink::OrderEchoMessage(static_cast<std::int32_t>(lParam));
        break;
    case WM_ORDERNOTICE:
        // Runs before Msg is changed: the receiver's own lists are up to date before the forms get
        // WM_BOOKKEEPNOTICE, and whatever the handlers post themselves still goes out as
        // WM_ORDERNOTICE.
        OnOrderNotice(m);
        m.Msg = WM_BOOKKEEPNOTICE;
        PostToForms(m);
        break;
    case WM_QUOTEUPDATE:
        OnQuoteNotice(m);
        m.Msg = WM_BOOKKEEPQUOTE;
        SendToForms(m);
        break;
    default:
        break;
    }
    return m.Result;
}

void TOrderMsgReceiver::OnQuoteNotice(TMessageRecord& m)
{
    // Only format 9 with subtype 1 matters here, and only the low byte of WParam is used: 0x0203
    // passes 3. The notice goes on to the forms in either case.
    if (QuoteNoticeFormat(m.LParam) == 9 && QuoteNoticeSubtype(m.LParam) == 1)
        SetMExch2Vec(static_cast<std::int32_t>(m.WParam & 0xFF));
}

void TOrderMsgReceiver::OnOrderNotice(TMessageRecord& m)
{
    switch (NoticeCategory(m.WParam)) {
    case 1:
        OnReportNotice(m);
        break;
    case 2:
        OnServerDataNotice(m);
        break;
    case 9:
        OnAccountNotice(m);
        break;
    case 12: {
        // The renumbered message is a copy, so m keeps its own Msg and Result for the caller.
        TMessageRecord sent = m;
        sent.Msg = WM_BOOKKEEPCONDITION;
        SendToForms(sent);
        break;
    }
    case 21:
        OnExchangeNotice(m);
        break;
    case 1001:
        OnSessionNotice(m);
        break;
    default:
        break;
    }
}

void TOrderMsgReceiver::OnReportNotice(TMessageRecord& m)
{
    switch (NoticeFunction(m.WParam)) {
    case 20:
    case 21:
        PlayForeignWarning(RecordOf<records::ReportEntry>(m.LParam));
        break;
    case 101:
        // Intake comes before sound, so a report is in its list, and its pop-up requested, by the
        // time it is heard. Both calls accept the null that RecordOf gives for 0 or -1.
        AddOrderReport(RecordOf<records::EntrustRecord>(m.LParam));
        PlayReportSound(RecordOf<records::EntrustRecord>(m.LParam));
        break;
    case 102:
        AddMatchReport(RecordOf<records::EntrustRecord>(m.LParam));
        PlayReportSound(RecordOf<records::EntrustRecord>(m.LParam));
        break;
    default:
        break;
    }
}

void TOrderMsgReceiver::OnServerDataNotice(TMessageRecord& m)
{
    const int function = NoticeFunction(m.WParam);
    // Each LParam from 1 to 63 sets its own bit, so 5 adds 32 and a repeat changes nothing. The
    // upper bound keeps the shift inside 64 bits, and the one must be 64 bits wide for the same
    // reason. The notice still goes on to the posting below.
    if (function == 105 && m.LParam > 0 && m.LParam < 64)
        symbolExchanges_ |= std::uint64_t(1) << m.LParam;
    if (IsListEnd(m.LParam)) {
        switch (function) {
        // The ends of these lists are dropped here, while their single records are still posted by
        // the last lines of the method.
        case 6:
        case 8:
        case 17:
        case 19:
        case 21:
        case 34:
            return;
        case 10:
            dialogs_->BatchReloadBranches();
            return;
        default:
            PostToForms(m);
            return;
        }
    }
    // Function 5 is the reverse case: its records are held back one by one, and only its end is
    // posted, through the default branch above.
    if (function != 5)
        PostToForms(m);
}

void TOrderMsgReceiver::RefillAccountLists()
{
    // Emptied first, because the listing functions append: a second refill would otherwise double
    // the entries. A listing function that is not bound leaves its list empty.
    accountPairs_->Clear();
    orderAccounts_->Clear();
    accountGroups_->Clear();
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AppendItem, orderAccounts_.get());
    if (brokerlink::ListAccountPair)
        brokerlink::ListAccountPair(&AppendItem, accountPairs_.get());
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&AppendItem, accountGroups_.get());
}

void TOrderMsgReceiver::OnAccountNotice(TMessageRecord& m)
{
    auto* account = RecordOf<records::AccountRecord>(m.LParam);
    switch (NoticeFunction(m.WParam)) {
    case 1:
        if (IsListEnd(m.LParam)) {
            // Must be read before the next line overwrites firstAccount_. Null means no account is
            // known since the start or since session function 1, so this list end logs in the
            // saved batch accounts; later ends only reload them.
            const bool firstLogin = firstAccount_ == nullptr;
            firstAccount_ = brokerlink::OrderFirstAccount ? brokerlink::OrderFirstAccount() : nullptr;
            RefillAccountLists();
            // The list is told at its end only: each of its accounts reaches the batch accounts'
            // rows now (a principal logged in there shows its result).
            for (void* listed : orderAccounts_->Items())
                dialogs_->BatchUpdateAccount(static_cast<records::AccountRecord*>(listed));
            if (firstLogin)
                dialogs_->BatchLoginSaved();
            else
                dialogs_->BatchReloadAccounts();
            dialogs_->AppointAccount(1, nullptr);
        } else if (account) {
            dialogs_->BatchUpdateAccount(account);
        }
        break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 9:
    case 16: {
        const int function = NoticeFunction(m.WParam);
        // account is null here when LParam is 0 or -1, and is passed on as such; only the
        // OpenBrowser calls below require a record.
        dialogs_->AppointAccount(1, account);
        dialogs_->BatchAcctUpdateAndSave(account);
        if (function == 4 && account)
            dialogs_->OpenBrowser(nullptr, nullptr, account, nullptr, 0, 4);
        if (function == 16 && account)
            dialogs_->OpenBrowser(nullptr, nullptr, account, nullptr, 1, 4);
        // Without order accounts, the pairs, groups and pop-up choices are dropped as well, so
        // none of them outlives the accounts.
        if (orderAccounts_->Count() == 0)
            ClearAccountLists();
        break;
    }
    case 11:
        dialogs_->BatchShowAccount(account);
        dialogs_->AppointAccount(1, nullptr);
        break;
    case 14:
        // Single records of this function are ignored; only the end of the list counts.
        if (IsListEnd(m.LParam))
            dialogs_->AppointAccount(2, nullptr);
        break;
    case 22:
        dialogs_->BatchShowAccount(nullptr);
        dialogs_->AppointAccount(1, nullptr);
        break;
    default:
        break;
    }
}

void TOrderMsgReceiver::OnExchangeNotice(TMessageRecord& m)
{
    if (NoticeFunction(m.WParam) != 1)
        return;
    PostToForms(m);
    dialogs_->ShowExchangeStatus(m.LParam);
}

void TOrderMsgReceiver::OnSessionNotice(TMessageRecord& m)
{
    switch (NoticeFunction(m.WParam)) {
    case 1:
        // Makes the next end of the account list count as a first log-in in OnAccountNotice.
        firstAccount_ = nullptr;
        break;
    case 2:
        // The link's notice copies go with it (at the next drop at the latest): the pop-ups
        // count what comes after the link is back.
        orderList_->Clear();
        matchList_->Clear();
        // Only the low 32 bits of LParam count, read as signed: 0xFFFFFFFF arrives as -1.
        dialogs_->LinkDropped(static_cast<int>(static_cast<std::int32_t>(m.LParam)));
        ClearAccountLists();
        break;
    default:
        break;
    }
}

void TOrderMsgReceiver::ClearAccountLists()
{
    orderAccounts_->Clear();
    accountPairs_->Clear();
    accountGroups_->Clear();
    // The pop-up choices are emptied together with the account lists, so PlayReportSound and
    // ShouldPopupReport then filter against an empty list.
    popupAccounts_->Clear();
    popupEntries_.clear();
    dialogs_->BatchClearAccounts();
}

void TOrderMsgReceiver::AddOrderReport(records::EntrustRecord* report)
{
    if (!report)
        return;
    // Newest first: the report goes to the front, and before the pop-up is requested, so the list
    // already holds it by then. The list stores the pointer itself, not a copy of the record.
    orderList_->Insert(0, report);
    if (ShouldPopupReport(report))
        dialogs_->PopupReport(false);
}

void TOrderMsgReceiver::AddMatchReport(records::EntrustRecord* report)
{
    if (!report)
        return;
    matchList_->Insert(0, report);
    if (ShouldPopupReport(report))
        dialogs_->PopupReport(true);
}

bool TOrderMsgReceiver::ShouldPopupReport(records::EntrustRecord* report) const
{
    // The leading :: is needed, since the member of the same name would otherwise hide the free
    // function that makes the decision.
    return report && ::ShouldPopupReport(*report, popupAccounts_.get(), PopupSettings());
}

std::int32_t TOrderMsgReceiver::Remaining(records::ReportEntry* entry) const
{
    // A remaining_ function, when set, replaces the brokerlink call entirely and also gets a null
    // entry; without it, a null entry or an unbound call counts as 0.
    if (remaining_)
        return remaining_(entry);
    if (!entry || !brokerlink::GetLeftQuantity)
        return 0;
    return brokerlink::GetLeftQuantity(entry);
}

void TOrderMsgReceiver::PlayReportSound(records::EntrustRecord* report)
{
    // Product class 'S' stays silent here; PlayForeignWarning sounds for that class alone.
    if (!report || report->ProductClass == 'S')
        return;
    // Only the account check is filled in from the layout; the other settings keep their defaults,
    // so they do not follow PopupSettings.
    TReportPopupSettings filter;
    filter.CheckAcctReport = layoutCover_->GetCheckAcctReport();
    if (!PassesPopupAccounts(*report, popupAccounts_.get(), filter))
        return;
    const std::optional<int> index =
        ReportSoundIndex(*report, Remaining(static_cast<records::ReportEntry*>(report->Owner)));
    // Tests whether there is an index, not its value, so sound 0 is played too.
    if (index)
        PlayAudio(*index);
}

void TOrderMsgReceiver::PlayAudio(int index)
{
    // Each sound has its own switch and file name under the same index; a missing file or player
    // simply means silence.
    if (!layoutCover_->GetEnableAudio(index))
        return;
    const std::string file = layoutCover_->GetAudioFileName(index);
    if (soundPlayer_ && FileExists(file))
        soundPlayer_->Play(file);
}

void TOrderMsgReceiver::PlayForeignWarning(records::ReportEntry* entry)
{
    if (!entry || !entry->Main || entry->Main->ProductClass != 'S')
        return;
    if (!layoutCover_->GetINTFUTAudio())
        return;
    const std::string file = PlatformFolder(1) + "/warning.wav";
    if (soundPlayer_ && FileExists(file))
        soundPlayer_->Play(file);
}

// ---- order message boxes ----

std::int32_t TOrderMsgReceiver::RemoveMsgBox(HWND owner)
{
    // Owner 0 stands for the application's own window. Without an application it stays 0, and only
    // boxes whose owner is 0 match.
    if (owner == 0 && application_)
        owner = application_->Handle();
    for (const plat::MessageBoxInfo& box : OrderMessageBoxes(owner, false)) {
        // Closing the box as its close button does: a box that cannot be closed that way stays.
        const int result = plat::MessageBoxCloseResult(box.flags);
        if (result != 0)
            plat::CloseMessageBox(box.id, result);
    }
    return 1;
}

// Appends to the caller's list without emptying it. The entries are box ids stored in
// pointer-sized slots, so they must be cast back to integers and never dereferenced. Returns 0
// only for a null list, and 1 even when no box is open.
std::int32_t TOrderMsgReceiver::GetMsgBoxWnd(TList* list)
{
    if (!list)
        return 0;
    for (const plat::MessageBoxInfo& box : OrderMessageBoxes(0, true))
        list->Add(reinterpret_cast<void*>(static_cast<std::intptr_t>(box.id)));
    return 1;
}

void TOrderMsgReceiver::SetFocuse2MsgForm()
{
    // Passing true makes the 0 owner irrelevant: order message boxes of every window are raised.
    for (const plat::MessageBoxInfo& box : OrderMessageBoxes(0, true))
        plat::RaiseMessageBox(box.id);
}
