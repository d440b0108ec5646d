// TOrderFormSync: the window-sync records the order form sends its linked windows (the symbol
// record, the account record and the account reset), and the current account told to BookKeep's
// message window. Free-standing the records go out through the form's SyncIn controller; inside a
// container, through BookKeep to the container.
#pragma once

#include "common/forms/synclist.h"

#include <cstdint>
#include <memory>

class TTAccountForm;
struct tagSyncOrderData;

class TOrderFormSync {
public:
    explicit TOrderFormSync(TTAccountForm& form) : form_(form) { }
    TOrderFormSync(const TOrderFormSync&) = delete;
    TOrderFormSync& operator=(const TOrderFormSync&) = delete;

    // The symbol changed: the current exchange follows it, and unless a linked window's symbol
    // is being applied (SyncDepth) the symbol record goes out.
    void SymbolChanged();
    void BroadcastSymbolSync();
    // The account record (kind 7 when flag, else 4), unless the account lists are reloading.
    void BroadcastOrderData(bool flag);
    // The account reset (kind 5).
    void BroadcastOrderState();
    // Tells BookKeep's message window the current account.
    void PostAccountNotice();

    std::int32_t SyncDepth = 0;
    std::unique_ptr<TSyncCtrl> SyncIn;
    std::unique_ptr<TSyncCtrl> SyncOut;

private:
    void SendSyncRecord(std::int32_t id, tagSyncOrderData& data);

    TTAccountForm& form_;
};
