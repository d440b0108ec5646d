// The order forms' window-sync records on their way to the container that embeds a form, and the
// account notice to the order data store's window; the symbol record both order windows send their
// linked windows when the symbol of a tab changes.
#pragma once

#include <cstdint>
#include <functional>

class QWidget;
class TSyncCtrl;
struct tagSyncOrderData;

namespace records {
struct ExchangeInfoRecord;
struct SymbolRecord;
} // namespace records

namespace ordersync {

// Hands data to the window that is form's parent as the order data store's link item, with a
// synchronous VNTR_SYNCLINK: the container handles it before this returns (the record lives on
// the caller's stack). False when the order data store keeps no item for it.
bool SendToContainer(QWidget* form, std::int32_t id, tagSyncOrderData& data);

// Posts the account notice (1031, wParam the account) to the order data store's window.
void PostAccountNotice(std::intptr_t account);

// How a window's symbol record differs.
struct TWindowSyncStyle {
    // Without exchange information no symbol record goes out and no notice is posted.
    bool SymbolNeedsExchange = false;
};

// What the symbol record reads of its window, read when a record goes out.
struct TWindowSyncLinks {
    QWidget* Window = nullptr; // the form, the container's messages' sender
    std::function<bool()> Embedded; // inside a container (status 4)
    std::function<TSyncCtrl*()> Controller; // free-standing, the form's link controller (none: nothing sent)
    std::function<void()> EnsureBookKeep;
    std::function<std::intptr_t()> Account; // the selected account's slot
    std::function<void()> UpdateCurrentExchange;
    std::function<records::ExchangeInfoRecord*()> CurrentExchange;
    std::function<records::SymbolRecord*()> Symbol; // none: the record carries no symbol
    std::function<char()> SymbolMarketLetter; // the symbol record's market letter of the active tab
};

class TWindowSync {
public:
    TWindowSync(TWindowSyncLinks links, TWindowSyncStyle style);
    TWindowSync(const TWindowSync&) = delete;
    TWindowSync& operator=(const TWindowSync&) = delete;

    // The symbol changed: the current exchange follows it, and unless a linked window's symbol is
    // being applied (SyncDepth) the symbol record goes out.
    void SymbolChanged();
    // The symbol record (kind 3), then the account notice.
    void BroadcastSymbolSync();
    // Tells the order data store's window the current account.
    void PostAccountNotice();
    // Embedded, the record goes to the container through the order data store's item; free-standing,
    // the link controller's list is emptied and the record broadcast through it.
    void SendRecord(std::int32_t id, tagSyncOrderData& data);

    // Raised while a linked window's symbol is applied, so that it is not sent back.
    std::int32_t SyncDepth = 0;

private:
    TWindowSyncLinks links_;
    TWindowSyncStyle style_;
};

} // namespace ordersync
