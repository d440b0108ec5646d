/*
 * Tells linked windows that a tab's symbol changed. SymbolChanged refreshes the exchange,
 * BroadcastSymbolSync fills a record from the window's links, and SendRecord passes it to the
 * container or to the form's own controller, as Embedded says. The posted account notice follows
 * and is not waited for. Of the function objects in the links, only Symbol may be left empty.
 */
#include "modules/tradepad/shared/ordersync.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "platform/core/messages.h"
#include "platform/ui/form.h"

#include <QtWidgets/QWidget>

#include <cstring>
#include <utility>

namespace ordersync {

namespace {

constexpr UINT kAccountNotice = 1031;

} // namespace

bool SendToContainer(QWidget* form, std::int32_t id, tagSyncOrderData& data)
{
    TSyncItem item{};
    if (!bookkeep::AddSyncData || !bookkeep::AddSyncData(&item, id, sizeof data, &data))
        return false;
    QWidget* parent = form ? form->parentWidget() : nullptr;
    const HWND window = parent ? plat::HandleOfWidget(parent) : HWND(0);
    // True means the store made the item, not that a container received it: without a parent
    // window nothing is sent.
    if (window)
        ::SendMessage(window, VNTR_SYNCLINK, 0, reinterpret_cast<LPARAM>(&item));
    return true;
}

void PostAccountNotice(std::intptr_t account)
{
    const HWND window = bookkeep::GetHandle ? bookkeep::GetHandle() : HWND(0);
    if (window)
        ::PostMessage(window, kAccountNotice, static_cast<WPARAM>(account), 0);
}

TWindowSync::TWindowSync(TWindowSyncLinks links, TWindowSyncStyle style) : links_(std::move(links)), style_(style) { }

void TWindowSync::SymbolChanged()
{
    links_.UpdateCurrentExchange();
    // Tested after the exchange update, so a symbol applied from a linked window still moves the
    // exchange and only the sending is held back.
    if (SyncDepth > 0)
        return;
    BroadcastSymbolSync();
}

void TWindowSync::BroadcastSymbolSync()
{
    records::ExchangeInfoRecord* exchange = links_.CurrentExchange();
    if (style_.SymbolNeedsExchange && !exchange)
        return;
    tagSyncOrderData data;
    // The record is passed on as raw bytes by its size, so fields not set below must read as zero.
    std::memset(&data, 0, sizeof data);
    data.OrderKind = 3;
    data.Exchange = exchange;
    data.OrderSymbol = links_.Symbol ? links_.Symbol() : nullptr;
    data.MarketLetter = links_.SymbolMarketLetter();
    SendRecord(VNTR_SYNCSYMBOLRECORD, data);
    PostAccountNotice();
}

void TWindowSync::PostAccountNotice()
{
    links_.EnsureBookKeep();
    // The qualified name reaches the free function; the member of the same name hides it here.
    ordersync::PostAccountNotice(links_.Account());
}

void TWindowSync::SendRecord(std::int32_t id, tagSyncOrderData& data)
{
    if (links_.Embedded()) {
        links_.EnsureBookKeep();
        SendToContainer(links_.Window, id, data);
        return;
    }
    TSyncCtrl* controller = links_.Controller();
    if (!controller)
        return;
    controller->ClearData();
    if (controller->AddData(id, sizeof data, &data))
        controller->Broadcast();
}

} // namespace ordersync
