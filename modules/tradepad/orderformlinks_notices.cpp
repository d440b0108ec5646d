// Link items received from linked windows: symbol parts, prepared orders and option strategies.
// Every item is checked against the size its kind needs before it is read; others are dropped.
// Then the link's notice and the order form's symbol message, which bring such items and symbols.
#include "modules/tradepad/orderformlinks.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/ordersetupflags.h"
#include "modules/tradepad/syncdepthguard.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/orderformsync.h"

#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <cstring>
#include <memory>
#include <string>
#include "common/records/codepagetext.h"
#include "modules/tradepad/shared/stocktab.h"

namespace {

constexpr std::int32_t kKeySize = sizeof(records::TSymbolKey);
// Size of the detail part alone; the item that carries key and detail together must be exactly
// kKeySize plus this.
constexpr std::int32_t kDetailSize = 16;
// The stock applier's quantity buffer: 68 bytes with the terminator.
constexpr std::size_t kStockQuantityBytes = 67;

} // namespace

void TOrderFormLinks::ReceiveSyncItem(TSyncItem* item)
{
    // Null data passes only with a size of zero. A negative size has to stop here, since the text
    // part below casts the size to an unsigned count, where it would become a huge length.
    if (!item || (item->Size > 0 && !item->Data) || item->Size < 0)
        return;
    // The id packs two numbers. Kinds 0 and 1 gather parts of LinkedSymbol, kind 2 carries a
    // prepared order, and kind 3 either brings the option tab forward or applies a strategy.
    const int kind = SyncItemKind(item->Id);
    const int subKind = SyncItemSubKind(item->Id);
    const auto* data = static_cast<const std::uint8_t*>(item->Data);

    if (kind == 0 || kind == 1) {
        // This setting gates the symbol parts only; orders and strategies further down are taken
        // without asking it.
        if (!form_.OrderSetup.BSConvertOn)
            return;
        if (kind == 0 && subKind == 0) {
            if (item->Size != kKeySize)
                return;
            // A new key makes the detail already held out of date, so the entry turns invalid
            // until a detail follows. Key then detail ends with Valid at 1; detail then key ends
            // with it at 0.
            LinkedSymbol.Valid = 0;
            std::memcpy(&LinkedSymbol.Key, data, kKeySize);
        } else if (kind == 1 && subKind == 0) {
            if (item->Size != kDetailSize)
                return;
            LinkedSymbol.Valid = 1;
            std::memcpy(LinkedSymbol.Detail, data, kDetailSize);
        } else if (kind == 1 && subKind == 1) {
            // The text field holds 19 bytes and its end; a longer text is cut on a character.
            const std::string text =
                records::FieldString(reinterpret_cast<const char*>(data), static_cast<std::size_t>(item->Size));
            const std::string cut = plat::Cp950CutToWidth(text, sizeof LinkedSymbol.Text - 1);
            // Clearing the whole field first ends the new text and also wipes the tail of a longer
            // text held before. Valid is left as it was, because a text alone does not complete
            // the entry.
            std::memset(LinkedSymbol.Text, 0, sizeof LinkedSymbol.Text);
            std::memcpy(LinkedSymbol.Text, cut.data(), cut.size());
        } else if (kind == 1 && subKind == 2) {
            if (item->Size != kKeySize + kDetailSize)
                return;
            // Key and detail arrive together here, so the entry is valid at once; the text part is
            // not touched.
            LinkedSymbol.Valid = 1;
            std::memcpy(&LinkedSymbol.Key, data, kKeySize);
            std::memcpy(LinkedSymbol.Detail, data + kKeySize, kDetailSize);
        }
        // Kinds 0 and 1 change nothing on the form itself. The gathered entry is applied later, in
        // TakeLinkedSymbol.
        return;
    }

    if (kind == 2) {
        if (subKind != 3 || item->Size != static_cast<std::int32_t>(sizeof(tagSyncOrderData)))
            return;
        // The item's bytes are copied into a real record before any field is read, so their
        // alignment does not matter. Pointers into the record, such as Data148, last only until
        // this block is left, so the appliers must finish with them during the call.
        auto order = std::make_unique<tagSyncOrderData>();
        std::memcpy(order.get(), data, sizeof(tagSyncOrderData));
        // Each text is read no further than its field, whether or not the sender ended it; a
        // stock order's quantity takes at most 67 bytes, cut on a character.
        const std::string price = records::FieldString(order->Text196);
        const std::string quantity = records::FieldString(order->Text20);
        switch (order->OrderKind) {
        case 0:
            form_.FStockTab->LinkedIsStock = true;
            ApplyLinkedStockOrder(order->Value224, order->AccountPair, price.c_str(),
                                  plat::Cp950CutToWidth(quantity, kStockQuantityBytes).c_str(), order->OrderSymbol);
            break;
        case 1:
            // The quantity of a derivative order comes from Data148, not from Text20. This applier
            // has no account parameter, unlike the stock and emerging ones, which is why the
            // account is chosen right after it.
            ApplyLinkedDerivativeOrder(order->OrderSymbol, order->Data148, price.c_str(), order->Byte212);
            // The record's account is taken only when the box lists it.
            if (const int index = order->AccountPair ? form_.ComboBox1->IndexOfObject(order->AccountPair) : -1;
                index >= 0) {
                form_.ComboBox1->SetItemIndex(index);
                // The tag repeats the object of the selected row, so selection and tag must change
                // together; ChooseAccount sets the same pair.
                form_.ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(form_.ComboBox1->ItemObject(index)));
            }
            break;
        case 2:
            // When page 3 is already showing, the remembered sheet and the tab colours stay as
            // they are and the change handler is not run.
            if (form_.ActivePageNumber() != 3) {
                if (auto* sheet = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage())) {
                    sheet->SetTabColor(clBtnFace);
                    form_.PreviousSheet = sheet;
                }
                form_.PageControl1->SetActivePage(form_.TabSheet3);
                form_.PageControl1Change(form_.PageControl1);
            }
            ApplyLinkedComplexOrder(order.get());
            break;
        case 8:
            ApplyLinkedEmergingOrder(order->Value224, order->AccountPair, price.c_str(), quantity.c_str(),
                                     order->OrderSymbol);
            break;
        default:
            break;
        }
        return;
    }

    if (kind == 3) {
        if (subKind == 1) {
            // A hidden option tab is never brought forward by this item, and nothing is done when
            // the tab is already active.
            if (form_.ActivePageNumber() != 3 && form_.TabSheet3->TabVisible()) {
                form_.PreviousSheet = dynamic_cast<TTabSheetes*>(form_.PageControl1->ActivePage());
                form_.PageControl1->SetActivePage(form_.TabSheet3);
                form_.PageControl1Change(form_.PageControl1);
                // Raised only after a real switch and after the change handler has run, so an item
                // that finds page 3 active leaves the flag alone.
                form_.FOptionTab->SwitchToOptionPending = true;
            }
        } else if (subKind == 5) {
            if (item->Size != static_cast<std::int32_t>(sizeof(TLinkedOptionStrategy)))
                return;
            auto strategy = std::make_unique<TLinkedOptionStrategy>();
            std::memcpy(strategy.get(), data, sizeof(TLinkedOptionStrategy));
            // Only strategies of kind 5 are applied from an item; the ApplyStrategy callback in
            // the constructor makes no such test and also broadcasts afterwards.
            if (strategy->Kind == 5)
                form_.ApplyOptionStrategy(strategy.get());
        }
    }
}

// The callbacks store only this and read form_ when they are called, so none of them may run
// before form_ has been initialised.
TOrderFormLinks::TOrderFormLinks(TOrderFormLinksForm links)
    : SideAndPrice(SidePriceLinks(), {}),
      Notices({.Embedded = [this] { return form_.ChildStatus == 4; },
               .ReceiveItem = [this](TSyncItem* item) { ReceiveSyncItem(item); },
               .Controller = [this] { return form_.FSync->SyncIn.get(); },
               .ResetLinked = [this] { std::memset(&LinkedSymbol, 0, sizeof LinkedSymbol); },
               .LinkedValid = [this] { return LinkedSymbol.Valid != 0; },
               .LinkedReceived = [this] { TakeLinkedSymbol(); },
               .ApplyStrategy =
                   [this](TLinkedOptionStrategy* strategy) {
                       form_.ApplyOptionStrategy(strategy);
                       form_.FSync->BroadcastOrderData(false);
                       form_.FSync->BroadcastOrderState();
                       form_.NotifyOwnerCaption(3);
                   },
               .ApplySymbol =
                   [this](const TOrderFormSymbolMessage& record) {
                       // The message carries the symbol parts without the linked symbol's valid mark.
                       TLinkedSymbol linked{};
                       // The request is built in a zeroed local record, not in LinkedSymbol, so it
                       // does not mix with parts still being gathered there. Valid is set by hand
                       // because the record starts at 0.
                       linked.Valid = 1;
                       std::memcpy(&linked.Key, record.Key, sizeof linked.Key);
                       std::memcpy(linked.Detail, record.Detail, sizeof linked.Detail);
                       std::memcpy(linked.Text, record.Text, sizeof record.Text);
                       ApplyLinkedRequest(linked);
                       form_.FSync->BroadcastOrderData(false);
                       form_.FSync->BroadcastOrderState();
                   },
               .HeldDepth = [this] { return &form_.FSync->SyncDepth; }}),
      form_(std::move(links))
{
}

// A linked window's symbol arrived with the link's notice: the entry it replaces is emptied, the
// symbol applied without being sent back, then the account record and the stock hints follow.
void TOrderFormLinks::TakeLinkedSymbol()
{
    // Pages 0 and 6 share the stock tab's symbol text. Page 1 has its own, emptied only in NTC
    // mode 1; on other pages no text is cleared here.
    const int page = form_.ActivePageNumber();
    if (page == 0 || page == 6)
        form_.FStockTab->ClearSymbolText();
    else if (page == 1 && form_.CfgCover && form_.CfgCover->GetNTCMode() == 1)
        form_.EmergingClearSymbolText();
    {
        // The inner braces end the guard before the broadcast below, so only the applying runs
        // under it.
        const TSyncDepthGuard guard(form_.FSync->SyncDepth);
        ApplyLinkedRequest(LinkedSymbol);
    }
    form_.FSync->BroadcastOrderData(false);
    // Exchange 1 with sub-exchange 0 or 1 counts as stock; 1 with 2, or 2 with 0, does not. The
    // flag must be set before the hint refresh, which is given its value.
    form_.FStockTab->LinkedIsStock =
        LinkedSymbol.Key.exc == 1 && (LinkedSymbol.Key.sexc == 0 || LinkedSymbol.Key.sexc == 1);
    form_.FTexts->StockHints.RefreshStockHint(form_.FStockTab->LinkedIsStock);
    form_.FTexts->RefreshEmergingHint(false);
}
