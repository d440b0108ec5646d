// TQuoteKernel: the billboard, board and pop-up hint registrations and the requests they make.
#include "quote/quotekernel.h"

#include "quote/quotemanager.h"
#include "quote/quoterequests.h"
#include "common/records/codepagetext.h"

#include <algorithm>
#include <mutex>

using records::TBillbrd;
using records::TBoardContents;
using records::TGrpHead;

namespace {

// True only when the window was not yet in the list, so a repeated registration leaves one entry
// and callers can tell it from a new one.
bool Add(std::vector<HWND>& list, HWND window)
{
    if (std::find(list.begin(), list.end(), window) != list.end())
        return false;
    list.push_back(window);
    return true;
}

// False when the window was not in the list, which keeps a second unregistration from looking like
// the last one leaving.
bool Remove(std::vector<HWND>& list, HWND window)
{
    const auto it = std::find(list.begin(), list.end(), window);
    if (it == list.end())
        return false;
    list.erase(it);
    return true;
}

} // namespace

void TQuoteKernel::RegisterBillboard(HWND window, TBillbrd* billboard)
{
    if (!window || !billboard)
        return;
    bool first = false;
    {
        TLockGuard lock(billboardLock_);
        // Both tests count: with an empty list, window A gives true and size 1, so a request
        // follows; A again gives false, and B gives true but size 2, so neither sends. If the lock
        // fails, nothing is registered or requested.
        if (lock)
            first = Add(billboard->Registrations, window) && billboard->Registrations.size() == 1;
    }
    // Sent after the list's lock is released, since the request takes the store's boards mutex;
    // the two are not nested here.
    if (first)
        RequestBillboard(billboard, 1);
}

void TQuoteKernel::UnregisterBillboard(HWND window, TBillbrd* billboard)
{
    if (!window || !billboard)
        return;
    bool last = false;
    {
        TLockGuard lock(billboardLock_);
        // An empty list alone is not enough: a window that was never registered would otherwise
        // send a release for a billboard nobody holds.
        if (lock)
            last = Remove(billboard->Registrations, window) && billboard->Registrations.empty();
    }
    if (last)
        RequestBillboard(billboard, 0);
}

void TQuoteKernel::RegisterBoardContents(HWND window, TBoardContents* contents)
{
    if (!window || !contents)
        return;
    TLockGuard lock(boardLock_);
    if (lock)
        Add(contents->Registrations, window);
}

void TQuoteKernel::UnregisterBoardContents(HWND window, TBoardContents* contents)
{
    if (!window || !contents)
        return;
    TLockGuard lock(boardLock_);
    if (lock)
        Remove(contents->Registrations, window);
}

void TQuoteKernel::RequestBillboard(const TBillbrd* billboard, int registration)
{
    if (!billboard || !billboard->Head)
        return;
    int exchange = 0;
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::string time;
    {
        // The key and update time are copied together under the store's mutex, so the request is
        // encoded from one consistent state without holding it.
        std::lock_guard lock(store_->BoardsMutex());
        exchange = billboard->Head->exc;
        type = billboard->Head->ctype;
        id = billboard->Head->cid;
        time = billboard->UpdateTime;
    }
    requests_->RequestBillboard(exchange, type, id, 0, time, registration);
}

void TQuoteKernel::RequestBoardContents(const TBoardContents* contents, bool zeroTime)
{
    if (!contents || !contents->Index)
        return;
    records::TBoardIndexRecord index;
    std::string time;
    {
        std::lock_guard lock(store_->BoardsMutex());
        // Copies the whole index record, so nothing below reads through the pointer once the mutex
        // is released.
        index = *contents->Index;
        time = records::FieldString(contents->UpdateTime);
    }
    requests_->RequestBoardContents(index.exc, index.grptp, index.sgrp, index.grpid, 0, time, zeroTime);
}

void TQuoteKernel::ModifyHintConfig(TGrpHead* head, bool save)
{
    if (!head)
        return;
    int exchange = 0;
    std::uint32_t type = 0;
    std::uint32_t id = 0;
    std::string quoteDef;
    bool checked = false;
    {
        std::lock_guard lock(store_->BoardsMutex());
        exchange = head->exc;
        type = head->ctype;
        id = head->cid;
        quoteDef = head->Hint.UserSet.QuoteDef;
        checked = head->Hint.UserSet.Checked;
    }
    requests_->ModifyHintConfig(exchange, type, id, quoteDef, checked ? 1 : 0);
    if (save)
        store_->SaveHintConfig(head);
}

void TQuoteKernel::SendHintConfigs(int enable)
{
    // Holds copies, including the text, so the sending loop needs neither the group heads nor the
    // mutex.
    struct Item {
        int exchange;
        std::uint32_t type;
        std::uint32_t id;
        std::string quoteDef;
    };
    std::vector<Item> items;
    {
        std::lock_guard lock(store_->BoardsMutex());
        // An unchecked group is skipped whatever the enable value, so passing 0 reaches just the
        // groups that passing 1 would.
        for (const TGrpHead* h : store_->GroupHeads())
            if (h->ctype == 2 && h->enable && h->Hint.UserSet.Checked)
                items.push_back({h->exc, h->ctype, h->cid, h->Hint.UserSet.QuoteDef});
    }
    for (const Item& i : items)
        requests_->ModifyHintConfig(i.exchange, i.type, i.id, i.quoteDef, enable);
}

void TQuoteKernel::RequestRegisteredBoards()
{
    // Only pointers are gathered under the lock, so the records must stay allocated until the
    // requests below are made. Should the lock fail, boards are skipped but billboards are still
    // tried.
    std::vector<const TBoardContents*> boards;
    {
        TLockGuard lock(boardLock_);
        if (lock)
            for (const TBoardContents* c : store_->BoardContents())
                if (!c->Registrations.empty())
                    boards.push_back(c);
    }
    // False sends the stored update time instead of asking for the whole contents.
    for (const TBoardContents* c : boards)
        RequestBoardContents(c, false);
    std::vector<const TBillbrd*> billboards;
    {
        TLockGuard lock(billboardLock_);
        if (lock)
            for (const TBillbrd* b : store_->Billboards())
                if (!b->Registrations.empty())
                    billboards.push_back(b);
    }
    // Requested directly because the windows are still in the lists: RegisterBillboard would find
    // them there and send nothing.
    for (const TBillbrd* b : billboards)
        RequestBillboard(b, 1);
}
