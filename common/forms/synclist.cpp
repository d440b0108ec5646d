/*
 * Carries typed data items from one form to others by window messages. On the sending side AddData
 * fills the list and Broadcast sends the main window a record that points at it; on the receiving
 * side ReceiveSync asks the notice's window for a count and then for each item, copies them and
 * calls OnSyncData. Both directions use the same list of a TSyncCtrl, so receiving replaces
 * whatever was waiting to be sent. The frame windows named in the record are looked up when the
 * source is set and again when its form style has changed.
 */
#include "common/forms/synclist.h"

#include "common/contracts/hostservices.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>

// Item.Data points into Data, so both live and die together. Entries are held by pointer, which
// keeps an item's address unchanged when the list is moved, sorted or grown.
struct TSyncList::Entry {
    TSyncItem Item{0, 0, nullptr};
    std::unique_ptr<char[]> Data;
};

TSyncList::TSyncList() = default;

TSyncList::~TSyncList()
{
    Clear();
}

void TSyncList::Remove(TSyncItem* item)
{
    // Items are matched by address, not by Id: a copy of an item, or null, removes nothing.
    auto it = std::find_if(FItems.begin(), FItems.end(),
                           [item](const std::unique_ptr<Entry>& e) { return &e->Item == item; });
    if (it != FItems.end())
        FItems.erase(it);
}

void TSyncList::Move(int from, int to)
{
    const int n = Count();
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    std::unique_ptr<Entry> moving = std::move(FItems[static_cast<std::size_t>(from)]);
    FItems.erase(FItems.begin() + from);
    // The target index counts after the removal, so the item ends up exactly at it: in A B C D,
    // Move(1, 3) gives A C D B and Move(3, 1) gives A D B C.
    FItems.insert(FItems.begin() + to, std::move(moving));
}

void TSyncList::Delete(int index)
{
    if (index >= 0 && index < Count())
        FItems.erase(FItems.begin() + index);
}

void TSyncList::Sort(int (*compare)(const TSyncItem*, const TSyncItem*))
{
    if (!compare)
        return;
    // Items that compare equal keep their order; the comparer returns a negative number when the
    // first goes before the second.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [compare](const std::unique_ptr<Entry>& a, const std::unique_ptr<Entry>& b) {
                         return compare(&a->Item, &b->Item) < 0;
                     });
}

void TSyncList::Clear()
{
    while (!FItems.empty())
        FItems.erase(FItems.begin());
    FMask = 0;
}

void TSyncList::Assign(const TSyncList* other)
{
    // Assigning a list to itself must stop here, since Clear would empty the source before it is
    // copied.
    if (!other || other == this)
        return;
    Clear();
    FMask = other->FMask;
    for (const auto& e : other->FItems)
        if (!AppendCopy(e->Item))
            return;
}

TSyncItem* TSyncList::GetItem(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &FItems[static_cast<std::size_t>(index)]->Item;
}

bool TSyncList::AppendCopy(const TSyncItem& item)
{
    auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry);
    if (!entry)
        return false;
    entry->Item.Id = item.Id;
    entry->Item.Size = item.Size;
    if (item.Size > 0 && item.Data) {
        entry->Data.reset(new (std::nothrow) char[static_cast<std::size_t>(item.Size)]);
        if (!entry->Data)
            return false;
        std::memcpy(entry->Data.get(), item.Data, static_cast<std::size_t>(item.Size));
        entry->Item.Data = entry->Data.get();
    } else {
        // Size 0 (or a missing buffer) carries no data.
        entry->Item.Size = 0;
    }
    // The entry joins the list only once its data is copied, so a failed allocation above leaves
    // the list as it was.
    FItems.push_back(std::move(entry));
    return true;
}

namespace {

HWND MainWindow()
{
    TForm* main = Application->MainForm();
    return main ? main->Handle() : 0;
}

// The topmost form that holds the widget (the form itself when it stands alone).
TForm* ParentForm(TForm* form)
{
    TForm* found = nullptr;
    for (QWidget* w = form; w; w = w->parentWidget())
        if (auto* f = dynamic_cast<TForm*>(w))
            found = f;
    // The walk goes on to the last parent, so the outermost form wins over nearer ones.
    return found;
}

// The form holds the other inside it or among its owners, so that the other lives while it does.
bool Encloses(const TForm* outer, const TForm* form)
{
    // Both walks start one step above the form, so a form does not enclose itself and a null form
    // gives false.
    for (const QWidget* w = form ? form->parentWidget() : nullptr; w; w = w->parentWidget())
        if (w == outer)
            return true;
    for (const TComponent* c = form ? form->Owner() : nullptr; c; c = c->Owner())
        if (c == outer)
            return true;
    return false;
}

} // namespace

TSyncCtrl::TSyncCtrl(TForm* form) : FList(std::make_unique<TSyncList>())
{
    SetSource(form);
}

TSyncCtrl::~TSyncCtrl() = default;

void TSyncCtrl::SetSource(TForm* form)
{
    FSource = form;
    ResolveFrames();
}

void TSyncCtrl::ResolveFrames()
{
    FMDIForm = nullptr;
    FMDIChild = nullptr;
    if (!FSource)
        return;
    FStyle = FSource->FormStyle();
    const HWND main = MainWindow();
    // The cast to TComponent comes first because a form is also a QWidget and the address of its
    // component part may differ; the receiver gets the component's address.
    const WPARAM component = reinterpret_cast<WPARAM>(static_cast<TComponent*>(FSource));
    if (main)
        FMDIForm = reinterpret_cast<TForm*>(::SendMessage(main, deskapi::VNTR_GETMDIFORM, component, 0));
    const std::string name = FSource->Name();
    if (!FMDIForm) {
        const std::string text = "<DeskHost><SyncCtrl><SourceName=" + name +
            "><No MDIForm : Can't get MDIForm from Sync-Source. Checking Message ID \"VNTR_GETMDIFORM\" in Controller>";
        ::OutputDebugString(text.c_str());
    }
    if (main)
        FMDIChild = reinterpret_cast<TForm*>(::SendMessage(main, deskapi::VNTR_GETMDICHILD, component, 0));
    if (!FMDIChild) {
        const std::string text = "<DeskHost><SyncCtrl><SourceName=" + name +
            "><No MDIChild : Can't get MDIChild from Sync-Source. Checking Message ID \"VNTR_GETMDICHILD\" in "
            "Controller>";
        ::OutputDebugString(text.c_str());
    }
    // Only when the host answers neither request is a frame guessed: the outermost parent form,
    // else the owner if it is a form, else the source itself. FMDIForm stays null then.
    if (!FMDIForm && !FMDIChild) {
        TForm* parent = ParentForm(FSource);
        if (!parent || parent == FSource) {
            auto* owner = dynamic_cast<TForm*>(FSource->Owner());
            parent = owner ? owner : FSource;
        }
        FMDIChild = parent;
    }
}

bool TSyncCtrl::AddData(std::int32_t id, std::int32_t size, const void* data)
{
    if (size <= 0 || !data)
        return false;
    if (!FList->AppendCopy(TSyncItem{id, size, const_cast<void*>(data)}))
        return false;
    // The mask has one bit for each id modulo 32: id 35 sets bit 3 (0x8), as id 3 does. A set bit
    // therefore tells that one of several ids is there, not which.
    FList->SetMask(FList->Mask() | (1u << (static_cast<std::uint32_t>(id) % 32u)));
    return true;
}

void TSyncCtrl::ClearData()
{
    FList->Clear();
}

bool TSyncCtrl::Broadcast()
{
    if (!FSource)
        return false;
    if (FSource->FormStyle() != FStyle)
        ResolveFrames();
    // The record is a local and points at the live list, not at a copy, so receivers can use it
    // only while the SendMessage calls below run.
    TSyncLinkRecord record{FSource, FMDIForm, FMDIChild, FList.get()};
    // Hosted inside another window of the frame (a composite's): that window hears it first and
    // passes it to the windows it hosts beside this one. A window that hosts nothing ignores it.
    if (FMDIChild && FMDIChild != FSource && Encloses(FMDIChild, FSource))
        ::SendMessage(FMDIChild->Handle(), VNTR_SYNCHOSTED, reinterpret_cast<WPARAM>(FSource),
                      reinterpret_cast<LPARAM>(&record));
    const HWND main = MainWindow();
    if (!main)
        return false;
    ::SendMessage(main, VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&record));
    return true;
}

bool TSyncCtrl::ReceiveSync(const TSyncNotice* notice)
{
    if (!notice || !OnSyncData)
        return false;
    FList->Clear();
    FList->SetMask(notice->Mask);
    const LRESULT count =
        ::SendMessage(notice->Window, VNTR_SYNCPULL, VNTR_SYNCCOUNT, static_cast<LPARAM>(notice->Key));
    for (LRESULT i = 0; i < count; ++i) {
        // The request packs the item's index above the low 16 bits of the key: index 2 with key 5
        // gives 0x00020005.
        const LPARAM request = static_cast<LPARAM>((static_cast<std::uint32_t>(i) << 16) |
                                                   (static_cast<std::uint32_t>(notice->Key) & 0xFFFFu));
        auto* item =
            reinterpret_cast<const TSyncItem*>(::SendMessage(notice->Window, VNTR_SYNCPULL, VNTR_SYNCITEM, request));
        if (!item)
            continue;
        if (!FList->AppendCopy(*item))
            return false;
    }
    // Handlers run only after the whole pull has succeeded, so a failed copy means that no item is
    // delivered. The item passed belongs to FList and lasts until that list drops it.
    for (int i = 0; i < FList->Count(); ++i) {
        TSyncItem* item = FList->GetItem(i);
        if (item->Data)
            OnSyncData(item);
    }
    return true;
}
