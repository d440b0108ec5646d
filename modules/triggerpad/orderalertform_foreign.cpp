// The foreign futures panel (exchanges of market 16, products, contracts, order types,
// conditions and methods from the order link's categories and field references), the side and
// price another window sends, the foreign contract of an applied symbol and the futures product
// typed into the first futures layout.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertsymbols.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/forms/moduleroutines.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"
#include "modules/tradepad/shared/optionlegs.h"
#include "modules/tradepad/shared/ordersymbols.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Foreign exchanges are the top-level categories of this market.
constexpr std::int16_t kForeignMarket = 16;
constexpr char kNoContract[] = "無此交易商品！";
constexpr char kNoContractCaption[] = "下單訊息(M) - 帶價下單失敗";
constexpr char kUnknownCaption[] = "下單訊息(M) - 查無此商品！";
constexpr char kUnknownText[] = "按\"確定\"繼續下單\n按\"取消\"更換商品";
// Quote field whose text DisplayText compares with "0" to tell a symbol without a contract month
// from a dated one.
constexpr int kMonthField = 333;

// brokerlink::OnLine is a hook that may be unset, so an unset hook counts as being offline.
bool OnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}


// The remembered text's item, else the first; no change handler runs.
void SelectTextOrFirst(TComboBox* combo, const std::string& text)
{
    if (combo->ItemCount() == 0)
        return;
    // An empty text is never looked up. Both it and a text no longer listed give -1, which selects
    // row 0.
    const int index = text.empty() ? -1 : combo->IndexOf(text);
    combo->SetItemIndex(index >= 0 ? index : 0);
}

// Strips spaces only, not tabs or line ends. For "  ab " first is 2 and the last non-space is 3,
// so the length is 3 - 2 + 1 = 2. A text made only of spaces gives an empty string.
std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text of a futures symbol as the first layout's product combo lists it.
std::string DisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* order)
{
    // The quote record wins when both are given; the order record is the fallback, and with
    // neither the text is empty. Dated contracts read "code name" with one space between them,
    // which is what lets ComboBox102Exit cut the code back out. A month of "0" shows the name
    // alone.
    if (quote) {
        TSymbol symbol(quote);
        const std::string name = plat::Cp950ToUtf8(symbol.GetText(0).bytes);
        if (Trim(symbol.GetText(kMonthField).bytes) == "0")
            return name;
        return records::FieldString(quote->Key.sno) + " " + name;
    }
    if (!order)
        return std::string();
    const TOrdSym symbol(order);
    const std::string name = plat::Cp950ToUtf8(symbol.GetName().bytes);
    if (Trim(symbol.GetContractMonthText().bytes) == "0")
        return name;
    return records::FieldString(order->Key.sno) + " " + name;
}

} // namespace

void TOrderAlertForm::ReloadForeignLists()
{
    LoadForeignExchanges();
}

// Rebuilds the whole panel from the order link while keeping the user's choices. Rows are restored
// from the exchange downwards, because ComboBox300Change and ComboBox304Change have to run for the
// restored exchange and order type before the choices that follow them are put back.
void TOrderAlertForm::LoadForeignExchanges()
{
    if (!ForeignCategories)
        ForeignCategories = std::make_unique<std::vector<void*>>();
    // These texts must be copied before the combos are cleared below. The product is not among
    // them, as it comes back from SavedForeignProduct.
    const std::string exchange = ComboBox300->Text(), contract = ComboBox303->Text(),
                      orderType = ComboBox304->Text(), condition = ComboBox305->Text(), method = ComboBox306->Text();
    ForeignCategories->clear();
    for (TComboBox* combo : {ComboBox300, ComboBox302, ComboBox303, ComboBox306, ComboBox304, ComboBox305})
        combo->Clear();
    // Without the hook the vector stays empty, and the method returns with all six combos cleared.
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AddNonNullItem, ForeignCategories.get());
    if (ForeignCategories->empty())
        return;
    FillForeignExchanges(ForeignCategories.get());
    SelectTextOrFirst(ComboBox300, exchange);
    // SetItemIndex runs no change handler, so it is called by hand to load the products of the
    // restored exchange.
    ComboBox300Change(ComboBox300);
    SelectTextOrFirst(ComboBox302, SavedForeignProduct);
    SelectTextOrFirst(ComboBox303, contract);
    SelectTextOrFirst(ComboBox304, orderType);
    ComboBox304Change(ComboBox304);
    SelectTextOrFirst(ComboBox305, condition);
    SelectTextOrFirst(ComboBox306, method);
}

// Lists the enabled top-level categories of the foreign market and selects the first. A null list
// leaves the combo as it was, while an empty list clears it.
void TOrderAlertForm::FillForeignExchanges(const std::vector<void*>* categories)
{
    if (!categories)
        return;
    ComboBox300->Clear();
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() == 0 || !category.IsTopLevel() || category.GetExchange() != kForeignMarket)
            continue;
        // The item's object is the category record itself; ComboBox300Change and
        // FindForeignExchangeIndex cast it back to TExchCateData, so no other kind of object may
        // be stored here.
        ComboBox300->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), item);
    }
    if (ComboBox300->ItemCount() > 0)
        ComboBox300->SetItemIndex(0);
}

int TOrderAlertForm::FindForeignExchangeIndex(std::int32_t market) const
{
    for (int i = 0; i < ComboBox300->ItemCount(); ++i) {
        const TExchCate category(static_cast<records::TExchCateData*>(ComboBox300->ItemObject(i)));
        // Both sides are cut to 16 bits so that a sign extension cannot spoil the match: -1 and
        // 65535 compare as equal.
        if (static_cast<std::uint16_t>(category.GetExchange()) == static_cast<std::uint16_t>(market))
            return i;
    }
    return -1;
}

void TOrderAlertForm::SelectForeignProducts(std::int32_t exchange, const std::vector<void*>* categories)
{
    FillForeignProducts(exchange, categories);
    if (ComboBox302->ItemCount() > 0)
        ComboBox302->SetItemIndex(0);
}

// Fills the product combo with the enabled lower-level categories whose id equals that of the
// exchange. Returns false, with the combo untouched, only for a null list; true says nothing about
// how many products were found, so SelectForeignProducts checks the count itself.
bool TOrderAlertForm::FillForeignProducts(std::int32_t exchange, const std::vector<void*>* categories)
{
    if (!categories)
        return false;
    ComboBox302->Clear();
    if (!ForeignProducts)
        ForeignProducts = std::make_unique<std::vector<void*>>();
    ForeignProducts->clear();
    for (void* item : *categories) {
        const TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() == 0 || category.IsTopLevel() || category.GetId() != exchange)
            continue;
        // The product's key: the category's two ids and its code; without relative information
        // the product is not offered.
        const std::string code = category.GetCode().bytes;
        // The length is checked before the copy into the key's fixed code field, so a code that is
        // too long is skipped, not cut to name a different product.
        if (code.size() > ordersymbols::MaxCodeLength || !brokerlink::FindRelativeInfo)
            continue;
        records::TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(category.GetExchange());
        key.sexc = static_cast<std::uint16_t>(category.GetSubExchange());
        records::CopyFixedText(key.sno, code.data(), code.size());
        records::ProductRecord* product = brokerlink::FindRelativeInfo(&key);
        if (!product)
            continue;
        // The combo row carries the product record while ForeignProducts keeps the category. Both
        // are appended together, so right after a fill row i of the combo and entry i of the
        // vector describe the same product.
        ComboBox302->AddItem(plat::Cp950ToUtf8(category.GetDisplayName().bytes), product);
        ForeignProducts->push_back(item);
    }
    return true;
}

// Lists the order methods that are enabled and have a field reference. The item's object is the
// reference's code text, not a copy, so that record must outlive the row. A null record keeps the
// old list.
void TOrderAlertForm::FillForeignOrderMethods(void* record)
{
    if (!record)
        return;
    ComboBox306->Clear();
    std::vector<void*> entries;
    TExchCate(static_cast<records::TExchCateData*>(record)).ForEachOrderType(&AddNonNullItem, &entries);
    for (void* entry : entries) {
        const TOrderType type(static_cast<records::TOrderTypeData*>(entry));
        if (!type.IsEnabled() || !type.GetFieldRef())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        ComboBox306->AddItem(plat::Cp950ToUtf8(reference.GetDisplayName().bytes), type.GetFieldRef()->Code);
    }
    // The first method; the order link's references carry no preferred one.
    if (ComboBox306->ItemCount() > 0)
        ComboBox306->SetItemIndex(0);
}

void TOrderAlertForm::FillForeignOrderTypes(void* record)
{
    if (!record)
        return;
    // The object is the code text's address. It belongs to the reference record, not the combo, so
    // it still identifies the same order type after Clear and can be searched for below.
    void* chosen = ComboBox304->ItemIndex() >= 0 ? ComboBox304->SelectedObject() : nullptr;
    ComboBox304->Clear();
    if (!ForeignOrderTypes)
        ForeignOrderTypes = std::make_unique<std::vector<void*>>();
    ForeignOrderTypes->clear();
    std::vector<void*> entries;
    TExchCate(static_cast<records::TExchCateData*>(record)).ForEachTrustType(&AddNonNullItem, &entries);
    // Stays -1 when no listed type has a linked field. With linked fields 5, -1 and 9 in list
    // order it ends as 9.
    int linkedField = -1;
    for (void* entry : entries) {
        const TTrustType type(static_cast<records::TTrustTypeData*>(entry));
        if (!type.IsEnabled() || !type.GetFieldRef())
            continue;
        const TFieldRef reference(type.GetFieldRef());
        // The item's object is the code text, owned by the reference record.
        ComboBox304->AddItem(plat::Cp950ToUtf8(reference.GetDisplayName().bytes), type.GetFieldRef()->Code);
        // The last linked field decides the condition combo.
        if (reference.GetLinkedFieldId() >= 0)
            linkedField = reference.GetLinkedFieldId();
        ForeignOrderTypes->push_back(entry);
    }
    // Without a linked field the condition combo keeps its present rows.
    if (linkedField >= 0)
        FillLinkedFieldCombo(ComboBox305, linkedField);
    if (ComboBox304->ItemCount() == 0)
        return;
    // Compares addresses, not texts: the former order type is kept if the same code text is listed
    // again, otherwise the first row is taken.
    const int kept = chosen ? ComboBox304->IndexOfObject(chosen) : -1;
    ComboBox304->SetItemIndex(kept >= 0 ? kept : 0);
    ComboBox304Change(ComboBox304);
}

// Clears the combo, then adds one row for each reference with this field id and selects the first.
// If the hook is unset or nothing matches, the combo ends up empty.
void TOrderAlertForm::FillLinkedFieldCombo(TComboBox* combo, std::int32_t fieldId)
{
    combo->Clear();
    std::vector<void*> references;
    if (brokerlink::ListFieldReference)
        brokerlink::ListFieldReference(&AddNonNullItem, &references);
    for (void* item : references) {
        const TFieldRef reference(static_cast<records::TFieldRefData*>(item));
        if (reference.GetFieldId() == fieldId)
            combo->AddItem(plat::Cp950ToUtf8(reference.GetDisplayName().bytes),
                          static_cast<records::TFieldRefData*>(item)->Code);
    }
    if (combo->ItemCount() > 0)
        combo->SetItemIndex(0);
}

// Reloads the products of the chosen exchange and tries to carry product, contract and method
// across. It does nothing while offline or with no exchange selected, so the lists then stay as
// they are.
void TOrderAlertForm::ComboBox300Change(TComponent*)
{
    if (!OnLine() || ComboBox300->ItemIndex() < 0)
        return;
    // Must be read before the combo is cleared. The record's address is used afterwards to find
    // the same product in the new list.
    void* product = ComboBox302->ItemCount() > 0 && ComboBox302->ItemIndex() >= 0 ? ComboBox302->SelectedObject()
                                                                                   : nullptr;
    ForeignExchangeIndex = ComboBox300->ItemIndex();
    ComboBox302->Clear();
    const TExchCate exchange(static_cast<records::TExchCateData*>(ComboBox300->SelectedObject()));
    SelectForeignProducts(exchange.GetId(), ForeignCategories.get());
    // An exchange without products leaves only the contract combo to go by. If a selected contract
    // there does not resolve, SymbolChanged is not run.
    if (ComboBox302->ItemCount() == 0) {
        if (ComboBox303->ItemCount() > 0 && ComboBox303->ItemIndex() >= 0) {
            std::string code;
            if (!FSymbols->ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
                return;
        }
        SymbolChanged();
    } else {
        const std::string method =
            ComboBox306->ItemCount() > 0 && ComboBox306->ItemIndex() >= 0 ? ComboBox306->Text() : std::string();
        std::string contract;
        const int kept = product ? ComboBox302->IndexOfObject(product) : -1;
        // The contract text is remembered only if the same product is listed again; a month picked
        // for one product is not carried over to another.
        if (kept >= 0) {
            contract = ComboBox303->Text();
            ComboBox302->SetItemIndex(kept);
        }
        ComboBox302Change(ComboBox302);
        // Looked up after ComboBox302Change has run for the product. When found, the contract's
        // own handler is called too, since setting the index alone would leave the Tag on the
        // former record.
        const int contractIndex = contract.empty() ? -1 : ComboBox303->IndexOf(contract);
        if (contractIndex >= 0) {
            ComboBox303->SetItemIndex(contractIndex);
            ComboBox303Change(ComboBox303);
        }
        const int methodIndex = method.empty() ? -1 : ComboBox306->IndexOf(method);
        if (methodIndex >= 0)
            ComboBox306->SetItemIndex(methodIndex);
    }
    SelectTextOrFirst(ComboBox302, SavedForeignProduct);
}

// Puts the selected contract's record in the combo's Tag, resolves the symbol, then sets up the
// price edits and notifies the owner. A symbol that does not resolve stops before those last two
// steps.
void TOrderAlertForm::ComboBox303Change(TComponent*)
{
    if (ComboBox303->ItemCount() == 0 || ComboBox303->ItemIndex() < 0)
        return;
    ComboBox303->SetTag(reinterpret_cast<std::intptr_t>(ComboBox303->SelectedObject()));
    std::string code;
    if (!FSymbols->ResolveComboSymbol(ComboBox303, ComboBox303->Text(), code))
        return;
    SetupFractionEdits(reinterpret_cast<records::SymbolRecord*>(ComboBox303->Tag()), false);
    FMessages->NotifyOwnerCaption(4);
}

void TOrderAlertForm::RadioButton9Exit(TComponent*) { }
void TOrderAlertForm::RadioButton10Exit(TComponent*) { }

void TOrderAlertForm::Edit301DblClick(TComponent* sender)
{
    VolumnEditClick(sender);
}

void TOrderAlertForm::ApplyLinkedSideAndPrice(const TOrderFormSymbolMessage& record)
{
    ApplySideAndPrice(record.Detail);
}

// Takes over the side and price sent by another window. The block holds a 16-bit side at offset 0,
// a 32-bit price field number at offset 4 and 8 bytes of price text at offset 8. The side is
// applied through the same click handlers the buttons use; the price then goes into the edit of
// the panel that fits the symbol's market.
void TOrderAlertForm::ApplySideAndPrice(const std::uint8_t (&block)[16])
{
    records::TQuoteSymbolRecord* symbol = CurrentSymbol;
    // Nothing is applied without a current symbol, for an index symbol, or while no account is
    // selected.
    if (!symbol || (BookKeepLink && BookKeepLink->bIsIndexSymbol(symbol, 1)) || ComboBoxAccount->ItemIndex() < 0 ||
        ComboBoxAccount->ItemCount() == 0)
        return;
    TSymbol quote(symbol);
    std::int16_t side = 0;
    std::int32_t priceField = 0;
    // Copied bytewise, as the block is a plain byte array with no promised alignment for wider
    // integers.
    std::memcpy(&side, block, sizeof side);
    std::memcpy(&priceField, block + 4, sizeof priceField);
    // The price text is read within its 8 bytes, terminated or not.
    const char* raw = reinterpret_cast<const char*>(block + 8);
    const std::string blockText = records::FieldString(raw, 8);
    // Only 1 and 2 are swapped. A side of 0 stays 0 and means that no side was sent.
    if (ReverseSide && (side == 1 || side == 2))
        side = side == 1 ? 2 : 1;
    const std::uint16_t market = symbol->Key.exc;
    const std::uint16_t kind = symbol->Key.sexc;
    TEdit* price = nullptr;
    TEdit* fraction = nullptr;
    if (market == 1) {
        // One handler serves both buttons, so the button passed as sender is what tells the sides
        // apart.
        if (side == 1)
            KVSpeedButton3Click(KVSpeedButton3);
        else if (side == 2)
            KVSpeedButton3Click(KVSpeedButton4);
        price = Edit002;
    } else if (market == 2 || market == 12) {
        if (kind == 2 || kind == 5 || kind == 6 || kind == 7) {
            if (side == 1)
                KVSpeedButton7Click(FutBuyButton);
            else if (side == 2)
                KVSpeedButton7Click(FutSellButton);
            price = FutPriceEdit;
        } else if (kind == 3) {
            const std::string code = records::FieldString(symbol->Key.sno);
            // The character before the last is the option's month letter: A to L are calls, M to X
            // are puts. A code ending in "A5" is a call, one ending in "M5" a put.
            const bool put = code.size() >= 2 && code[code.size() - 2] > 'L';
            TBitBtn* button = nullptr;
            // With side 0 the panel's present OptionSide decides: 0 or 1 acts like side 1, 2 or 3
            // like side 2. For a put, side 0 and OptionSide 3 therefore pick SpeedButton19.
            if (side == 1 || (side == 0 && (OptionSide == 0 || OptionSide == 1)))
                button = put ? SpeedButton17 : SpeedButton16;
            else if (side == 2 || (side == 0 && (OptionSide == 2 || OptionSide == 3)))
                button = put ? SpeedButton19 : SpeedButton18;
            if (button)
                RefreshOptionStrikes(button, 0);
            price = Edit202;
            // Looked up after RefreshOptionStrikes, so that the search runs on the refreshed
            // strikes. A strike that is not listed leaves the selection alone.
            const int strike = ComboBox213->IndexOf(optionlegs::ReadLeg(symbol).strike);
            if (strike >= 0)
                ComboBox213->SetItemIndex(strike);
        }
    } else if (market != 0) {
        // All markets other than 0, 1, 2 and 12 use the foreign panel, the only one here with a
        // separate edit for the fraction.
        if (side == 1) {
            RadioButton9->SetChecked(true);
            RadioButton9Click(RadioButton9);
        } else if (side == 2) {
            RadioButton10->SetChecked(true);
            RadioButton9Click(RadioButton10);
        }
        price = Edit303;
        fraction = Edit305;
    }
    // Still null for market 0 and for kinds of markets 2 and 12 not handled above, which have no
    // price edit to fill.
    if (!price)
        return;
    // A field number of -1 means the price is the text in the block; any other number names a
    // field of the current symbol's quote.
    const std::string text = priceField == -1 ? blockText : std::string(quote.GetText(priceField).bytes);
    // Only these fields are accepted as prices. Any other number, such as 5 or 261, empties the
    // price edit instead of showing a value that is no price.
    const bool quotePrice = priceField == 4 || priceField == 6 || priceField == 7 ||
                            (priceField >= 256 && priceField <= 260) || (priceField >= 266 && priceField <= 270);
    if (priceField == -1) {
        price->SetText(text);
    } else if (!quotePrice) {
        price->SetText(std::string());
    } else if (quote.GetDecimalPoint() != 0) {
        price->SetText(text);
    } else {
        char* end = nullptr;
        // Reached when the symbol has no decimal places, where the price is shown as a whole part
        // and a fraction. The entire text must be a number: "112.5" passes, while "112.5x" stops
        // at the x and clears both edits.
        const double value = std::strtod(text.c_str(), &end);
        std::string whole, part;
        if (text.empty() || !end || *end != '\0' || !BookKeepLink ||
            !BookKeepLink->TransformQuoteFraction(symbol, value, &whole, &part)) {
            price->SetText(std::string());
            if (fraction)
                fraction->SetText(std::string());
            return;
        }
        price->SetText(whole);
        if (fraction)
            fraction->SetText(part);
    }
}

// Selects exchange, product and contract month for a symbol, in that order, because each list
// depends on the choice before it. Returns false after a message when the product or month is not
// listed; the selections made up to then stay.
bool TOrderAlertForm::SelectForeignContract(std::int32_t market, records::SymbolRecord* record, TComboBox* contracts,
                                            TComboBox* products)
{
    const TOrdSym symbol(record);
    const std::string code = record ? records::FieldString(record->Key.sno) : std::string();
    const std::string month = plat::Cp950ToUtf8(symbol.GetContractMonthText().bytes);
    const int exchange = FindForeignExchangeIndex(market);
    if (ComboBox300->ItemCount() > 0) {
        // An unlisted market falls back to the first exchange, and the handler then loads its
        // products before they are searched.
        ComboBox300->SetItemIndex(exchange >= 0 ? exchange : 0);
        ComboBox300Change(ComboBox300);
    }
    int match = -1;
    for (int i = 0; i < products->ItemCount() && match < 0; ++i) {
        const auto* product = static_cast<records::ProductRecord*>(products->ItemObject(i));
        const std::string productCode = product ? records::FieldString(TAdvSymInfo(const_cast<records::ProductRecord*>(product)).GetKey().sno) : std::string();
        // A product matches when its code occurs anywhere in the symbol's code, and the first
        // match in list order ends the loop. A null record gives an empty code, which matches
        // nothing. Empty product codes are left out because an empty string is found in every
        // text.
        if (!productCode.empty() && code.find(productCode) != std::string::npos)
            match = i;
    }
    if (match < 0) {
        ShowOrderMessage(kNoContract, kNoContractCaption);
        return false;
    }
    products->SetItemIndex(match);
    // The handler has to run before the month is searched in the contracts. It is tied to
    // ComboBox302, so for another product combo only the index is set.
    if (products == ComboBox302)
        ComboBox302Change(this);
    const int contract = month.empty() ? -1 : contracts->IndexOf(month);
    if (contract < 0) {
        ShowOrderMessage(kNoContract, kNoContractCaption);
        return false;
    }
    contracts->SetItemIndex(contract);
    return true;
}

// Resolves the futures product typed into the combo when the focus leaves it. A product found for
// the first time is added, selected and kept in the Tag; an unknown one is put to the user.
void TOrderAlertForm::ComboBox102Exit(TComponent*)
{
    const std::string typed = ComboBox102->Text();
    if (typed.empty())
        return;
    // Only the part before the first space is the code, as list rows read "code name"; without a
    // space the whole text is taken. It is converted because symbol keys hold their text in code
    // page 950.
    std::string code = plat::Utf8ToCp950(typed.substr(0, typed.find(' ')));
    // ASCII letters up; a double-byte character's two bytes stay as they are.
    for (std::size_t i = 0; i < code.size(); ++i) {
        const auto c = static_cast<unsigned char>(code[i]);
        // Skips the second byte of the character, which may fall in the ASCII letter range:
        // upper-casing A4 61 bytewise would give A4 41, a different character.
        if (c >= 0x80)
            ++i;
        else
            code[i] = static_cast<char>(std::toupper(c));
    }
    records::SymbolRecord* order = nullptr;
    records::TQuoteSymbolRecord* quote = nullptr;
    // A code longer than the key's code field names no symbol.
    if (code.size() <= ordersymbols::MaxCodeLength) {
        records::TSymbolKey key{};
        key.exc = 2;
        const auto* kindRow = ComboBox105->ItemIndex() >= 0
                                  ? static_cast<const TOpenCloseRow*>(ComboBox105->SelectedObject())
                                  : nullptr;
        // Kind 5 is asked for only when the selected row's code is "2". Otherwise the field is set
        // to -1, which is stored as 65535.
        key.sexc = static_cast<std::uint16_t>(kindRow && std::strcmp(kindRow->Code, "2") == 0 ? 5 : -1);
        records::CopyFixedText(key.sno, code.data(), code.size());
        // The query goes out before the lookups, so they can find what it brings in.
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(reinterpret_cast<records::SymbolRecord*>(&key));
        order = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    }
    if (!order) {
        // Rows without a contract month show only a name, so the code cut from them may find
        // nothing. If the text still equals that of the record kept in the Tag, the user changed
        // nothing and no question is asked.
        if (auto* resolved = reinterpret_cast<records::SymbolRecord*>(ComboBox102->Tag())) {
            records::TQuoteSymbolRecord* shown = pricelink::FindSymbol ? pricelink::FindSymbol(&resolved->Key) : nullptr;
            if (DisplayText(shown, resolved) == typed)
                return;
        }
        const int answer = FormBox(kUnknownText, kUnknownCaption, MB_OKCANCEL | MB_TOPMOST);
        // Cancel empties the combo and returns with the focus in it. OK keeps the typed text, also
        // sets the focus back, and goes on to refresh the hint.
        if (answer == IDCANCEL)
            ComboBox102->SetText(std::string());
        ComboBox102->setFocus();
        if (answer == IDCANCEL)
            return;
    } else {
        // A product already in the list is not added twice; the method returns without touching
        // selection, Tag or hint.
        if (ComboBox102->IndexOfObject(order) >= 0)
            return;
        if (quote)
            FSymbols->RegisterQuote(quote);
        const std::string shown = DisplayText(quote, order);
        if (shown.empty())
            return;
        const int index = ComboBox102->AddItem(shown, order);
        ComboBox102->SetItemIndex(index);
        // The Tag has to follow the new selection, because the next exit compares the unchanged
        // text with the record kept there.
        ComboBox102->SetTag(reinterpret_cast<std::intptr_t>(order));
        FMessages->NotifyOwnerCaption(2);
    }
    FHints->RefreshStockHint();
}
