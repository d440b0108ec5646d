/*
 * Keeps the callbacks that modules register for pop-up, view and idle events, calls them when such
 * an event is reported, and relays window links to frames and module windows. Callbacks and
 * receivers may call back into the same object, so the walks use snapshots or indexes and links
 * wait in a queue. A link enters through Relay, is copied, and goes out through Deliver, one at a
 * time. A child window gets only a short notice and fetches the items through Pull, from a shared
 * list that holds the last link sent to a child.
 */
#include "host/services/notices.h"

#include "common/contracts/hostservices.h"
#include "common/forms/synclist.h"
#include "host/base/componentname.h"
#include "host/base/debugstring.h"
#include "host/base/hostglobals.h"
#include "host/base/langtext.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

void HostTrace(const std::string& text)
{
    THostGlobals* globals = THostGlobals::Instance();
    if (globals && globals->DebugText)
        globals->DebugText->Output("%s", text.c_str());
    else
        ::OutputDebugString(text.c_str());
}

// A link waiting for delivery. Record.List points to the entry's own List, so the sender's list
// isn't needed once Relay returns, but the entry must live until its delivery ends.
struct THostNotices::TQueuedLink {
    TSyncLinkRecord Record{};
    std::unique_ptr<TSyncList> List;
};

THostNotices::THostNotices(HWND controller) : FController(controller), FLinkList(std::make_unique<TSyncList>()) { }

THostNotices::~THostNotices() = default;

// ---- pop-up and view-changed notices ----

void THostNotices::SetNotice(std::vector<TNoticeEntry>& list, void* key, void* callback, void* data, bool remove)
{
    auto it = std::find_if(list.begin(), list.end(), [key](const TNoticeEntry& e) { return e.Key == key; });
    if (remove) {
        if (it != list.end())
            list.erase(it);
        return;
    }
    if (it == list.end()) {
        list.push_back(TNoticeEntry{key, callback, data});
        return;
    }
    it->Callback = callback;
    it->Data = data;
}

void THostNotices::SetPopupNotice(void* key, const TPopupFormNoticeRecord* record)
{
    SetNotice(FPopup, key, record ? reinterpret_cast<void*>(record->Proc) : nullptr, record ? record->Data : nullptr,
              record == nullptr);
}

void THostNotices::SetViewChangedNotice(void* key, const TViewChangedRecord* record)
{
    SetNotice(FViewChanged, key, record ? reinterpret_cast<void*>(record->Proc) : nullptr,
              record ? record->Data : nullptr, record == nullptr);
}

void THostNotices::NotifyPopup(TComponent* component, BYTE operation)
{
    // A callback may register or remove entries: call a snapshot, skipping entries gone meanwhile.
    const std::vector<TNoticeEntry> entries = FPopup;
    // A key registered anew during the walk is still called with the callback and data of the
    // snapshot; entries added meanwhile wait for the next notice.
    for (const TNoticeEntry& e : entries) {
        const bool present =
            std::any_of(FPopup.begin(), FPopup.end(), [&](const TNoticeEntry& x) { return x.Key == e.Key; });
        if (present && e.Callback)
            reinterpret_cast<TPopupFormNoticeProc>(e.Callback)(component, operation, e.Data);
    }
}

void THostNotices::NotifyViewChanged(TForm* frame, void* viewItem)
{
    if (!frame || !viewItem)
        return;
    const std::vector<TNoticeEntry> entries = FViewChanged;
    for (const TNoticeEntry& e : entries) {
        const bool present = std::any_of(FViewChanged.begin(), FViewChanged.end(),
                                         [&](const TNoticeEntry& x) { return x.Key == e.Key; });
        if (present && e.Callback)
            reinterpret_cast<TViewChangedProc>(e.Callback)(frame, viewItem, e.Data);
    }
}

// ---- idle notices ----

int THostNotices::SetIdleNotice(void* key, const deskapi::TIdleRegistration* record)
{
    auto it = std::find_if(FIdle.begin(), FIdle.end(), [key](const TIdleEntry& e) { return e.Key == key; });
    if (!record) {
        if (it == FIdle.end())
            return 3;
        // Disabled, not erased, because IdleTick may be walking FIdle by index when a callback
        // lands here.
        it->Disabled = 1;
        return 0;
    }
    if (!record->Proc)
        return 2;
    if (it != FIdle.end()) {
        // Enabled again with what it was first registered with.
        it->Disabled = 0;
        it->Elapsed = 0;
        return 1;
    }
    TIdleEntry entry;
    entry.Key = record->Key;
    entry.Seconds = record->Seconds;
    entry.Callback = record->Proc;
    entry.Data = record->Data;
    FIdle.push_back(entry);
    return 0;
}

void THostNotices::IdleTick(std::int32_t& idleSeconds)
{
    if (idleSeconds == -1) {
        idleSeconds = 0;
        return;
    }
    // The tick that finds the counter at 0 clears the entries, and later ticks add one. With
    // Seconds = 5 an entry reads 0 on the first tick after input and 5 on the sixth, where it
    // fires and restarts at 0; if no input comes, it fires again on the eleventh.
    for (TIdleEntry& e : FIdle)
        if (!e.Disabled)
            e.Elapsed = idleSeconds == 0 ? 0 : e.Elapsed + 1;
    // Counted without overflow: after 2^32 - 1 seconds the counter reads -1 and starts again.
    idleSeconds = static_cast<std::int32_t>(static_cast<std::uint32_t>(idleSeconds) + 1u);
    // Callbacks may add entries (never remove them): walk by index.
    for (std::size_t i = 0; i < FIdle.size(); ++i) {
        if (FIdle[i].Disabled || FIdle[i].Elapsed != FIdle[i].Seconds)
            continue;
        // The callback may add an entry and make FIdle reallocate, so it runs from a copy, and
        // Elapsed is cleared beforehand.
        const TIdleEntry e = FIdle[i];
        FIdle[i].Elapsed = 0;
        e.Callback(e.Seconds, e.Data);
    }
}

// ---- hot-key receivers of the host ----

LRESULT THostNotices::SetHostHotkeyNotice(TComponent* receiver, const deskapi::THotkeyRegistration* record)
{
    if (record)
        return FHostReceivers.AddReceiver(receiver, record->Level, record->Proc, record->Data);
    return FHostReceivers.RemoveReceiver(receiver);
}

// ---- the symbol-link relay ----

bool THostNotices::IsLoop(const TSyncLinkRecord& record) const
{
    // Only a link that arrives during a delivery can be a loop, and it is one when it shares an Id
    // with the link being delivered. With 5 and 7 on the way, a link holding 7 and 9 is a loop;
    // one holding 9 alone is queued.
    if (!FBusy || !FDelivered || !record.List || !FDelivered->List)
        return false;
    const TSyncList& now = *FDelivered->List;
    for (int i = 0; i < record.List->Count(); ++i)
        for (int j = 0; j < now.Count(); ++j)
            if (record.List->GetItem(i)->Id == now.GetItem(j)->Id)
                return true;
    return false;
}

void THostNotices::ReportLoop(const TSyncLinkRecord& record)
{
    // The language text is a pattern with four places; it is filled, never used as a format.
    const std::string text =
        FillText(LangText(LinkLoopText),
                 {record.Source ? record.Source->Caption() : std::string(), ComponentClassName(record.Source),
                  record.Child ? record.Child->Caption() : std::string(), ComponentClassName(record.Child)});
    HostTrace(text);
    const std::string title = Application->Title() + LangText(LinkLoopTitleText);
    ::MessageBox(FController, text.c_str(), title.c_str(), MB_OK | MB_TOPMOST);
}

void THostNotices::Relay(const TSyncLinkRecord* record)
{
    if (!record)
        return;
    if (IsLoop(*record)) {
        // The message box in ReportLoop runs its own message loop, so more looping links can
        // arrive while it is open; they are dropped without a second box.
        if (!FLoopShown) {
            FLoopShown = true;
            ReportLoop(*record);
            FLoopShown = false;
        }
        return;
    }
    auto link = std::make_unique<TQueuedLink>();
    link->Record = *record;
    link->List = std::make_unique<TSyncList>();
    link->List->Assign(record->List);
    link->Record.List = link->List.get();
    FQueue.push_back(std::move(link));
    // A receiver that relays from inside its SendMessage call gets here with FBusy set. Its link
    // is only queued, and the outer call's loop delivers it after the current one, in order of
    // arrival.
    if (FBusy)
        return;

    FBusy = true;
    // Clears the state even if a delivery throws; with FBusy left set, later links would be queued
    // and never delivered.
    struct Reset {
        THostNotices* self;
        ~Reset()
        {
            self->FBusy = false;
            self->FDelivered = nullptr;
        }
    } reset{this};
    while (!FQueue.empty()) {
        std::unique_ptr<TQueuedLink> current = std::move(FQueue.front());
        FQueue.pop_front();
        FDelivered = current.get();
        Deliver(*current);
        FDelivered = nullptr;
    }
}

namespace {

// A queued link may outlive the windows it names: deliver only to forms still alive.
bool Alive(const TForm* form)
{
    if (!form)
        return false;
    const std::vector<TForm*> forms = plat::LiveForms();
    return std::find(forms.begin(), forms.end(), form) != forms.end();
}

} // namespace

void THostNotices::Deliver(TQueuedLink& link)
{
    TSyncLinkRecord& r = link.Record;
    // A frame takes precedence over a child and gets the whole record. If the frame has gone, the
    // link is dropped, even when it also names a child.
    if (r.Frame) {
        if (Alive(r.Frame))
            ::SendMessage(r.Frame->Handle(), VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&r));
        return;
    }
    if (r.Child) {
        if (!Alive(r.Child))
            return;
        // Must be filled before the message is sent: the notice carries the controller's window
        // and the mask but no items, and the child may pull those while SendMessage is still
        // running. The notice lies on the stack and is valid only during that call.
        FLinkList->Assign(r.List);
        TSyncNotice notice{FController, 0, FLinkList->Mask()};
        ::SendMessage(r.Child->Handle(), VNTR_SYNCLINK, reinterpret_cast<WPARAM>(r.Source),
                      reinterpret_cast<LPARAM>(&notice));
    }
}

LRESULT THostNotices::Pull(WPARAM request, LPARAM index) const
{
    if (request == VNTR_SYNCCOUNT)
        return FLinkList->Count();
    // The item's index sits in bits 16 to 31 of the parameter: 0x00030000 asks for item 3.
    if (request == VNTR_SYNCITEM)
        return reinterpret_cast<LRESULT>(
            FLinkList->GetItem(static_cast<int>((static_cast<std::uint64_t>(index) >> 16) & 0xFFFFu)));
    return 0;
}
