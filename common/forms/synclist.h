// Window links: a form publishes typed data items through its TSyncCtrl; the host relays them to
// the linked windows, which pull the items back one by one (the messages and records are in
// common/contracts/linkmessages.h). Items and their data are copied at every hand-over, so no
// window ever holds memory that another module owns.
#pragma once

#include "common/contracts/linkmessages.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class TForm;

class TSyncList {
public:
    TSyncList();
    // The operations are virtual in this order, since lists cross module boundaries.
    virtual void Remove(TSyncItem* item);
    virtual void Move(int from, int to);
    virtual void Delete(int index);
    virtual void Sort(int (*compare)(const TSyncItem*, const TSyncItem*));
    virtual ~TSyncList();
    virtual void Clear();
    virtual void Assign(const TSyncList* other);

    TSyncList(const TSyncList&) = delete;
    TSyncList& operator=(const TSyncList&) = delete;

    TSyncItem* GetItem(int index) const;
    int Count() const { return static_cast<int>(FItems.size()); }
    std::uint32_t Mask() const { return FMask; }
    void SetMask(std::uint32_t mask) { FMask = mask; }

    // Appends a copy of an item and of its data (none for size 0); false when it cannot be copied.
    bool AppendCopy(const TSyncItem& item);

private:
    struct Entry;
    std::uint32_t FMask = 0;
    std::vector<std::unique_ptr<Entry>> FItems;
};

class TSyncCtrl {
public:
    explicit TSyncCtrl(TForm* form);
    ~TSyncCtrl();
    TSyncCtrl(const TSyncCtrl&) = delete;
    TSyncCtrl& operator=(const TSyncCtrl&) = delete;

    void SetSource(TForm* form);
    bool AddData(std::int32_t id, std::int32_t size, const void* data);
    void ClearData();
    // Hands the list to the host; false without a source form or a main window to send to.
    bool Broadcast();
    // Pulls the items a notice announces and hands each one with data to OnSyncData.
    bool ReceiveSync(const TSyncNotice* notice);

    TForm* Source() const { return FSource; }
    TForm* MDIForm() const { return FMDIForm; }
    TForm* MDIChild() const { return FMDIChild; }
    TSyncList* List() const { return FList.get(); }

    std::function<void(TSyncItem* item)> OnSyncData;

private:
    void ResolveFrames();

    int FStyle = -1;
    TForm* FSource = nullptr;
    TForm* FMDIForm = nullptr;
    TForm* FMDIChild = nullptr;
    std::unique_ptr<TSyncList> FList;
};
