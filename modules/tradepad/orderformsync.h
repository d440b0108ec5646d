// TOrderFormSync: the window-sync records the order form sends its linked windows (the symbol
// record, the account record and the account reset), and the current account told to BookKeep's
// message window. Free-standing the records go out through the form's SyncIn controller; inside a
// container, through BookKeep to the container.
#pragma once

#include "modules/tradepad/shared/ordersync.h"

#include "common/forms/synclist.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace records {
struct ExchangeInfoRecord;
} // namespace records

class QWidget;
class TComboBox;
class TOrdSym;
struct tagSyncOrderData;

// What the sync records read of the order form. The controls and the symbol are the form's own
// members, read when a record goes out: the form makes them after this.
struct TOrderFormSyncLinks {
    QWidget* Window = nullptr; // the form, the container's messages' sender
    const std::int32_t& ChildStatus; // 4 inside a container
    TComboBox* const& AccountCombo; // its Tag the account slot
    TComboBox* const& GroupCombo; // its Tag the group
    TComboBox* const& StockTradeType; // its row's code the stock tabs' market letter
    records::ExchangeInfoRecord* const& CurrentExchange;
    const std::unique_ptr<TOrdSym>& CurrentOrdSym;
    std::function<int()> ActivePage; // the active tab's number
    std::function<void()> UpdateCurrentExchange;
    std::function<void()> EnsureBookKeep;
    // The account lists are reloading (no account record then); a single account is being applied.
    std::function<bool()> AccountsReloading;
    std::function<bool()> SingleAccountApplying;
};

// The symbol record and the account notice are the shared window sync's (SymbolChanged,
// BroadcastSymbolSync, PostAccountNotice); the stock tabs' symbol record carries the exchange's
// market or 'C'.
class TOrderFormSync : public ordersync::TWindowSync {
public:
    explicit TOrderFormSync(TOrderFormSyncLinks links);
    TOrderFormSync(const TOrderFormSync&) = delete;
    TOrderFormSync& operator=(const TOrderFormSync&) = delete;

    // The account record (kind 7 when flag, else 4), unless the account lists are reloading.
    void BroadcastOrderData(bool flag);
    // The account reset (kind 5).
    void BroadcastOrderState();

    std::unique_ptr<TSyncCtrl> SyncIn;
    std::unique_ptr<TSyncCtrl> SyncOut;

private:
    TOrderFormSyncLinks links_;
};
