// TOrderMsgReceiver: life cycle, lists, registered forms and the recover queue.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/gridconfig.h"
#include "order/bookkeep/shared/ordersetup.h"
#include "platform/media/soundeffectplayer.h"
#include "order/bookkeep/systemcolors.h"
#include "order/bookkeep/tablayouts.h"
#include "common/base/urlscrambler.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/orderlayoutcover.h"
#include "common/forms/ordersetupcfgcover.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/orders/riskcontrol.h"

#include "platform/core/list.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <algorithm>

// Sets up and tears down the object that notifying libraries reach through one message window, and
// keeps its window registry, report lists and recover queue. Notices enter by the window procedure
// and go out through SendToForms, PostToForms or SendToNamedForms, which walk a copy of the
// registry and recheck each entry just before use. The registry is guarded by formsLock_, which is
// not held while a message is delivered. Construction order matters: the settings covers exist
// before they are queried, and the window exists before its handle goes to the sound player and
// the libraries.
TOrderMsgReceiver::TOrderMsgReceiver(TApplication* ownApplication)
    : commonLibFolder_(PlatformFolder(12)), ownApplication_(ownApplication)
{
    language_ = std::make_unique<TTongueBoxInterface>(commonLibFolder_);
    setupCfgCover_ = std::make_unique<COrderSetupCfgCover>(2);
    layoutCover_ = std::make_unique<COrderLayoutCover>(0);
    cfgTypeCover_ = std::make_unique<COrderCfgTypeCover>(1);

    orderAccounts_ = std::make_unique<TList>();
    accountPairs_ = std::make_unique<TList>();
    accountGroups_ = std::make_unique<TList>();
    matchList_ = std::make_unique<TList>();
    orderList_ = std::make_unique<TList>();
    errorList_ = std::make_unique<TList>();
    popupAccounts_ = std::make_unique<TList>();

    milliSecondMatchTime_ = cfgTypeCover_->GetEnabledTTimeMilliSecond();
    scrambleKey_ = cfgTypeCover_->GetURLParamKey(DefaultScrambleKey);
    if (scrambleKey_.empty())
        scrambleKey_ = DefaultScrambleKey;

    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WindowProc(msg, wParam, lParam); });
    soundPlayer_ = std::make_unique<TSoundEffectPlayer>(handle_);

    // The library entry points are function pointers that may be null, so each is tested before
    // the call.
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(handle_);
    if (pricelink::OpenRelation)
        pricelink::OpenRelation(handle_);
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&TOrderMsgReceiver::LanguageChanged, this);
    LoadTexts();
    MakePresentation();
}

// Undoes the set-up while handle_ is still valid: the libraries are told to close and the sound
// player goes before the window they were given is destroyed.
TOrderMsgReceiver::~TOrderMsgReceiver()
{
    ClearAllRptObj();
    if (tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&TOrderMsgReceiver::LanguageChanged);
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(handle_);
    if (pricelink::CloseRelation)
        pricelink::CloseRelation(handle_);
    soundPlayer_.reset();
    if (handle_)
        DestroyWindow(handle_);
    handle_ = 0;
}

// Static, so it can serve as a plain callback; data is the receiver that the constructor passed
// along with it.
void TOrderMsgReceiver::LanguageChanged(void* data)
{
    if (data)
        static_cast<TOrderMsgReceiver*>(data)->LoadTexts();
}

// Entry i of the id table fills texts_[i], so both keep the same order. A reload overwrites the
// strings in place, so a reference from Text() then shows the new language.
void TOrderMsgReceiver::LoadTexts()
{
    const auto& ids = TextIds();
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        // A null answer must become "", because a std::string cannot be built from a null pointer.
        const char* text = tonguebox::GetString ? tonguebox::GetString(ids[i], 0) : nullptr;
        texts_[i] = text ? text : "";
    }
}

// Valid indexes are 0 to 224; -1 or 225 yields the shared empty string, so the returned reference
// always has an object behind it.
const std::string& TOrderMsgReceiver::Text(int index) const
{
    static const std::string empty;
    return index >= 0 && index < TextCount ? texts_[static_cast<std::size_t>(index)] : empty;
}

// ---- registered order windows ----

void TOrderMsgReceiver::RegisterForm(TComponent* form)
{
    if (!form)
        return;
    // A component that is not a TForm is kept with handle 0: Forms() lists it, but StillRegistered
    // rejects it, so it gets no messages.
    auto* widget = dynamic_cast<TForm*>(form);
    std::lock_guard lock(formsLock_);
    for (const TRegisteredForm& f : forms_)
        if (f.Form == form)
            return;
    forms_.push_back({form, widget ? widget->Handle() : HWND(0)});
}

// Compares addresses only and does not dereference form; an unknown pointer changes nothing.
void TOrderMsgReceiver::UnregisterForm(TComponent* form)
{
    if (!form)
        return;
    std::lock_guard lock(formsLock_);
    forms_.erase(
        std::remove_if(forms_.begin(), forms_.end(), [form](const TRegisteredForm& f) { return f.Form == form; }),
        forms_.end());
}

std::vector<TComponent*> TOrderMsgReceiver::Forms() const
{
    std::lock_guard lock(formsLock_);
    std::vector<TComponent*> forms;
    for (const TRegisteredForm& f : forms_)
        forms.push_back(f.Form);
    return forms;
}

// Returns a copy so that senders loop without the lock. A handler may then register or unregister
// windows; with the non-recursive mutex held, that would deadlock.
std::vector<TOrderMsgReceiver::TRegisteredForm> TOrderMsgReceiver::FormsSnapshot() const
{
    std::lock_guard lock(formsLock_);
    return forms_;
}

bool TOrderMsgReceiver::StillRegistered(const TRegisteredForm& entry) const
{
    // A handler run by an earlier send may have unregistered (or freed) a window of the snapshot;
    // handles are never reused, so a live handle is still the window that registered.
    if (!entry.Handle || !IsWindow(entry.Handle))
        return false;
    // Pointer and handle must both match, so a new form allocated at a freed form's address does
    // not pass for the old one.
    std::lock_guard lock(formsLock_);
    for (const TRegisteredForm& f : forms_)
        if (f.Form == entry.Form && f.Handle == entry.Handle)
            return true;
    return false;
}

// Waits for each window's handler in turn, in registration order; their results are dropped and
// m.Result stays unchanged.
void TOrderMsgReceiver::SendToForms(const TMessageRecord& m)
{
    for (const TRegisteredForm& f : FormsSnapshot())
        if (StillRegistered(f))
            SendMessage(f.Handle, m.Msg, m.WParam, m.LParam);
}

// Only queues the message, so anything LParam points to must live until the windows handle it.
void TOrderMsgReceiver::PostToForms(const TMessageRecord& m)
{
    for (const TRegisteredForm& f : FormsSnapshot())
        if (StillRegistered(f))
            PostMessage(f.Handle, m.Msg, m.WParam, m.LParam);
}

void TOrderMsgReceiver::SendToNamedForms(const TMessageRecord& m, const std::string& name)
{
    for (const TRegisteredForm& f : FormsSnapshot()) {
        if (!StillRegistered(f))
            continue;
        TForm* form = plat::FindForm(f.Handle);
        // A case-sensitive substring match: "Order" reaches both "OrderA" and "MyOrder", and an
        // empty name matches every form found.
        if (form && form->Name().find(name) != std::string::npos)
            SendMessage(f.Handle, m.Msg, m.WParam, m.LParam);
    }
}

// ---- lists ----

void TOrderMsgReceiver::OrderListClear()
{
    orderList_->Clear();
}

void TOrderMsgReceiver::MatchListClear()
{
    matchList_->Clear();
}

void TOrderMsgReceiver::ErrorListClear()
{
    errorList_->Clear();
}

void TOrderMsgReceiver::SetAcctPopupList(TList* entries)
{
    // The list goes first because it holds raw pointers to the copies that popupEntries_ frees
    // next. A null argument therefore leaves both empty.
    popupAccounts_->Clear();
    popupEntries_.clear();
    if (!entries)
        return;
    for (void* item : entries->Items()) {
        if (!item)
            continue;
        // Each copy has its own allocation, so the pointer in popupAccounts_ stays valid when the
        // vector grows.
        popupEntries_.push_back(std::make_unique<TPopupAccountEntry>(*static_cast<TPopupAccountEntry*>(item)));
        popupAccounts_->Add(popupEntries_.back().get());
    }
}

TReportPopupSettings TOrderMsgReceiver::PopupSettings() const
{
    TReportPopupSettings s;
    s.PopupOrder = layoutCover_->GetPopupOrder();
    s.PopupError = layoutCover_->GetPopupError();
    s.PopupMatch = layoutCover_->GetPopupMatch();
    s.PopupBook = layoutCover_->GetPopupBook();
    s.PopupDelChg = layoutCover_->GetPopupDelChg();
    s.CheckAcctReport = layoutCover_->GetCheckAcctReport();
    s.ForceShowErrRpt = setupCfgCover_->GetForceShowErrRpt();
    return s;
}

// ---- recover queue ----

void TOrderMsgReceiver::AddRecover(std::int32_t key, TOrderForm* ticket)
{
    auto it = recoverQueue_.find(key);
    if (it == recoverQueue_.end()) {
        recoverQueue_.emplace(key, ticket);
        return;
    }
    // Adding the same ticket again under its key must not delete it; a different ticket replaces
    // and frees the old one. One ticket under two keys would be deleted twice.
    if (it->second != ticket)
        delete it->second;
    it->second = ticket;
}

void TOrderMsgReceiver::RemoveRecover(std::int32_t key)
{
    auto it = recoverQueue_.find(key);
    if (it == recoverQueue_.end())
        return;
    TOrderForm* ticket = it->second;
    // Erased before the delete, so a look-up made while the ticket is being destroyed does not
    // find it.
    recoverQueue_.erase(it);
    delete ticket;
}

// The queue keeps ownership: the pointer is good until its key is replaced, removed or cleared.
TOrderForm* TOrderMsgReceiver::GetOrdFormObj(std::int32_t key) const
{
    auto it = recoverQueue_.find(key);
    return it == recoverQueue_.end() ? nullptr : it->second;
}

void TOrderMsgReceiver::ClearAllRptObj()
{
    std::map<std::int32_t, TOrderForm*> queue;
    // Empties the member first, so the loop stays valid even if a ticket's destructor reaches back
    // into the queue.
    queue.swap(recoverQueue_);
    for (auto& [key, ticket] : queue)
        delete ticket;
}
