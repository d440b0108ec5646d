/*
 * Builds the caption of an order window's active tab and sends it to the host window.
 * NotifyOwnerCaption decides whether a caption is due and records the tab; CaptionText joins the
 * account text and the symbol's name, with a branch for options (tab 3), one for foreign futures
 * (tab 4) and one for the other tabs. The data comes through the links' function objects, and the
 * constructor fills the optional readers from the box functions. Along the way the window's
 * followed quote record may change.
 */
#include "modules/tradepad/shared/ownercaption.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/linkmessages.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"

#include <utility>

namespace orderpanels {

namespace {

// The Tag is an integer holding a record's address. Nothing checks the cast, so whoever sets the
// Tag must store a SymbolRecord pointer or 0.
records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

records::TQuoteSymbolRecord* QuoteOfKey(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// A symbol's name: the quote record's when it has one, else the order symbol's (UTF-8).
std::string SymbolName(records::SymbolRecord* symbol, records::TQuoteSymbolRecord* quote)
{
    if (quote) {
        TSymbol quoteSymbol(quote);
        const std::string name = plat::Cp950ToUtf8(quoteSymbol.GetText(fields::NAME).bytes);
        // A quote name of "--" counts as no name, so the order symbol's own name is used.
        if (!name.empty() && name != "--")
            return name;
    }
    return symbol ? plat::Cp950ToUtf8(TOrdSym(symbol).GetName().bytes) : std::string();
}

} // namespace

TOwnerCaptionStyle AlertFormOwnerCaptionStyle()
{
    TOwnerCaptionStyle style;
    style.OptionQuoteOfAnySubExchange = true;
    style.ForeignWithoutAccount = true;
    return style;
}

// Readers the window supplied are kept; the empty ones are made from its boxes. Each lambda holds
// its own copy of the box function rather than this object, so it stays valid when the caption
// object is copied. The two foreign text readers use their box without a null test, so those
// functions must return a box.
TOwnerCaption::TOwnerCaption(TOwnerCaptionLinks links, TOwnerCaptionStyle style)
    : links_(std::move(links)), style_(style)
{
    // A window that names its boxes: what they hold is read from them.
    if (!links_.TabSymbol)
        links_.TabSymbol = [box = links_.SymbolBox](int tab, records::SymbolRecord*& symbol) {
            const TComboBox* combo = box ? box(tab) : nullptr;
            if (!combo)
                return false;
            symbol = TagSymbol(combo);
            return true;
        };
    if (!links_.OptionSymbol)
        links_.OptionSymbol = [months = links_.OptionMonths] { return TagSymbol(months()); };
    if (!links_.ForeignContractText)
        links_.ForeignContractText = [contracts = links_.ForeignContracts] { return contracts()->Text(); };
    if (!links_.ForeignContractSymbol)
        links_.ForeignContractSymbol = [contracts = links_.ForeignContracts] { return TagSymbol(contracts()); };
    if (!links_.ForeignExchangeText)
        links_.ForeignExchangeText = [exchanges = links_.ForeignExchanges] { return exchanges()->Text(); };
}

void TOwnerCaption::NotifyOwnerCaption(std::int32_t tab)
{
    TComboBox* accounts = links_.Accounts();
    if (!links_.Embedded() || !accounts || accounts->ItemCount() == 0 || tab != links_.ActiveTab())
        return;
    // A reference into the window's own state, so the assignment below is what the next call
    // compares with. With 2 reported, a reload skips tab 2, while tab 0 goes out and becomes the
    // reported one.
    std::int32_t& reported = links_.ReportedTab();
    if (links_.Reloading() && tab == reported)
        return;
    reported = tab;
    // Built before the owner is looked up, so the followed quote is brought up to date even when
    // there is no host to tell.
    const std::string text = CaptionText(tab);
    // The text lives for the call only: the owner copies what it keeps.
    if (TForm* owner = links_.Owner ? links_.Owner() : nullptr)
        ::SendMessage(owner->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// More than a read: depending on the tab it calls ComposeOption, ResolveForeign and FollowQuote.
// An account "A1" gives "A1 : " in front of the name, and an empty account gives no separator.
std::string TOwnerCaption::CaptionText(int tab)
{
    TComboBox* accounts = links_.Accounts();
    std::string text = accounts ? accounts->Text() : std::string();
    if (!text.empty())
        text += " : ";
    switch (tab) {
    case 3: {
        if (!links_.SimpleOptions())
            return text + (links_.ComplexText ? links_.ComplexText() : std::string());
        if (!links_.ComposeOption())
            return text;
        records::SymbolRecord* symbol = links_.OptionSymbol();
        if (!symbol) {
            if (!style_.OptionQuoteOfAnySubExchange)
                links_.FollowQuote(nullptr);
            return text;
        }
        // A copy, because the sub-exchange may be overwritten for the lookup and the symbol's own
        // key must not change.
        records::TSymbolKey key = symbol->Key;
        if (style_.OptionQuoteOfAnySubExchange)
            key.sexc = 0xFFFF;
        records::TQuoteSymbolRecord* quote = QuoteOfKey(key);
        // A symbol without a quote record leaves the followed quote as it was; only a missing
        // symbol passes null.
        if (quote && !style_.OptionQuoteOfAnySubExchange)
            links_.FollowQuote(quote);
        return text + SymbolName(symbol, quote);
    }
    case 4: {
        const std::string contract = links_.ForeignContractText();
        // Replaces the account text, so with an empty contract this style's caption is empty.
        if (style_.ForeignWithoutAccount)
            text = contract;
        // The contract's symbol is read only after the text has been resolved.
        if (contract.empty() || !links_.ResolveForeign(contract))
            return text;
        records::SymbolRecord* symbol = links_.ForeignContractSymbol();
        if (!symbol && style_.ForeignWithoutAccount)
            return text;
        // Without a symbol the name is empty, so the other style's caption then ends in the
        // exchange and a backslash.
        const std::string named =
            links_.ForeignExchangeText() + "\\" + SymbolName(symbol, symbol ? QuoteOfKey(symbol->Key) : nullptr);
        return style_.ForeignWithoutAccount ? named : text + named;
    }
    default: {
        records::SymbolRecord* symbol = nullptr;
        if (!links_.TabSymbol(tab, symbol))
            return text;
        // No symbol clears the followed quote, unlike a tab that names none, which returned above
        // without touching it.
        if (!symbol) {
            links_.FollowQuote(nullptr);
            return text;
        }
        records::TQuoteSymbolRecord* quote = QuoteOfKey(symbol->Key);
        if (quote)
            links_.FollowQuote(quote);
        return text + SymbolName(symbol, quote);
    }
    }
}

} // namespace orderpanels
