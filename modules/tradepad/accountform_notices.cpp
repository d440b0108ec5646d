// Link items received from linked windows: symbol parts, prepared orders and option strategies.
// Every item is checked against the size its kind needs before it is read; others are dropped.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/optiontab.h"
#include "modules/tradepad/orderformaccounts.h"

#include "common/contracts/linkmessages.h"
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

namespace {

// Splits each linked item's id into a kind and a sub-kind, then stores the item or acts on it.
// Kinds 0 and 1 fill LinkedSymbol piece by piece, kind 2 carries a whole order that goes to the
// applier for its OrderKind, and kind 3 opens the option page or passes on a strategy.
// LinkedSymbol.Valid is 0 from the arrival of a new key until a detail follows it. Order and
// strategy records are copied out of the item's buffer before their fields are read.
constexpr std::int32_t kKeySize = sizeof(records::TSymbolKey);
constexpr std::int32_t kDetailSize = 16;
// The stock applier's quantity buffer: 68 bytes with the terminator.
constexpr std::size_t kStockQuantityBytes = 67;

} // namespace

void TTAccountForm::ReceiveSyncItem(TSyncItem* item)
{
    // An empty item may come without data, but a positive size needs a buffer. A negative size
    // must stop here: converted to std::size_t further down, it would become a huge length.
    if (!item || (item->Size > 0 && !item->Data) || item->Size < 0)
        return;
    const int kind = SyncItemKind(item->Id);
    const int subKind = SyncItemSubKind(item->Id);
    const auto* data = static_cast<const std::uint8_t*>(item->Data);

    if (kind == 0 || kind == 1) {
        // While BSConvertOn is off, symbol parts are dropped and LinkedSymbol keeps what it had.
        // Orders and strategies below do not depend on it.
        if (!BSConvertOn)
            return;
        if (kind == 0 && subKind == 0) {
            if (item->Size != kKeySize)
                return;
            // The detail still held belongs to the previous key, so the pair counts as invalid
            // until sub-kind 0 of kind 1 brings the new detail.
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
            // For example, ten double-byte characters take 20 bytes; nine of them, 18 bytes, are
            // kept rather than half of the tenth.
            const std::string cut = plat::Cp950CutToWidth(text, sizeof LinkedSymbol.Text - 1);
            // Clearing the whole field first ends the text with a zero and leaves no tail of a
            // longer earlier one.
            std::memset(LinkedSymbol.Text, 0, sizeof LinkedSymbol.Text);
            std::memcpy(LinkedSymbol.Text, cut.data(), cut.size());
        } else if (kind == 1 && subKind == 2) {
            if (item->Size != kKeySize + kDetailSize)
                return;
            // Key and detail come together here, the key first and the 16 detail bytes right
            // behind it, so the pair is valid at once.
            LinkedSymbol.Valid = 1;
            std::memcpy(&LinkedSymbol.Key, data, kKeySize);
            std::memcpy(LinkedSymbol.Detail, data + kKeySize, kDetailSize);
        }
        return;
    }

    if (kind == 2) {
        if (subKind != 3 || item->Size != static_cast<std::int32_t>(sizeof(tagSyncOrderData)))
            return;
        // The item's bytes need not be aligned for the record, so it is copied into an object of
        // its own, which is freed on every way out.
        auto order = std::make_unique<tagSyncOrderData>();
        std::memcpy(order.get(), data, sizeof(tagSyncOrderData));
        // Each text is read no further than its field, whether or not the sender ended it; a
        // stock order's quantity takes at most 67 bytes, cut on a character.
        const std::string price = records::FieldString(order->Text196);
        const std::string quantity = records::FieldString(order->Text20);
        switch (order->OrderKind) {
        case 0:
            LinkedIsStock = true;
            ApplyLinkedStockOrder(order->Value224, order->AccountPair, price.c_str(),
                                  plat::Cp950CutToWidth(quantity, kStockQuantityBytes).c_str(), order->OrderSymbol);
            break;
        case 1:
            ApplyLinkedDerivativeOrder(order->OrderSymbol, order->Data148, price.c_str(), order->Byte212);
            // The record's account is taken only when the box lists it.
            if (const int index = order->AccountPair ? ComboBox1->IndexOfObject(order->AccountPair) : -1; index >= 0) {
                ComboBox1->SetItemIndex(index);
                // The Tag is set by hand along with the index: it holds the account pair that
                // ShowCertificateSetup reads, and the two must name the same account.
                ComboBox1->SetTag(reinterpret_cast<std::intptr_t>(ComboBox1->ItemObject(index)));
            }
            break;
        case 2:
            if (ActivePageNumber() != 3) {
                if (auto* sheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage())) {
                    sheet->SetTabColor(clBtnFace);
                    // The sheet being left is remembered before the page changes; afterwards
                    // ActivePage would already give the option page.
                    PreviousSheet = sheet;
                }
                PageControl1->SetActivePage(TabSheet3);
                PageControl1Change(PageControl1);
            }
            // The option page is put in its combination mode before the legs of the order are
            // applied.
            FOptionTab->RadioButtonSimpleClick(RadioButtonComplex);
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
            // Nothing happens when the option page is already active or its tab is hidden, so
            // SwitchToOptionPending is set only when this item itself made the switch.
            if (ActivePageNumber() != 3 && TabSheet3->TabVisible()) {
                PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
                PageControl1->SetActivePage(TabSheet3);
                PageControl1Change(PageControl1);
                SwitchToOptionPending = true;
            }
        } else if (subKind == 5) {
            if (item->Size != static_cast<std::int32_t>(sizeof(TLinkedOptionStrategy)))
                return;
            auto strategy = std::make_unique<TLinkedOptionStrategy>();
            std::memcpy(strategy.get(), data, sizeof(TLinkedOptionStrategy));
            if (strategy->Kind == 5)
                FAccounts->ApplyOptionStrategy(strategy.get());
        }
    }
}
