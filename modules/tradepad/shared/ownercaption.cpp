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

TOwnerCaption::TOwnerCaption(TOwnerCaptionLinks links, TOwnerCaptionStyle style)
    : links_(std::move(links)), style_(style)
{
}

void TOwnerCaption::NotifyOwnerCaption(std::int32_t tab)
{
    TComboBox* accounts = links_.Accounts();
    if (!links_.Embedded() || !accounts || accounts->ItemCount() == 0 || tab != links_.ActiveTab())
        return;
    std::int32_t& reported = links_.ReportedTab();
    if (links_.Reloading() && tab == reported)
        return;
    reported = tab;
    const std::string text = CaptionText(tab);
    // The text lives for the call only: the owner copies what it keeps.
    if (TForm* owner = links_.Owner ? links_.Owner() : nullptr)
        ::SendMessage(owner->Handle(), WM_ORDERFORMCAPTION, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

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
        records::SymbolRecord* symbol = TagSymbol(links_.OptionMonths());
        if (!symbol) {
            if (!style_.OptionQuoteOfAnySubExchange)
                links_.FollowQuote(nullptr);
            return text;
        }
        records::TSymbolKey key = symbol->Key;
        if (style_.OptionQuoteOfAnySubExchange)
            key.sexc = 0xFFFF;
        records::TQuoteSymbolRecord* quote = QuoteOfKey(key);
        if (quote && !style_.OptionQuoteOfAnySubExchange)
            links_.FollowQuote(quote);
        return text + SymbolName(symbol, quote);
    }
    case 4: {
        TComboBox* contracts = links_.ForeignContracts();
        const std::string contract = contracts->Text();
        if (style_.ForeignWithoutAccount)
            text = contract;
        if (contract.empty() || !links_.ResolveForeign(contract))
            return text;
        records::SymbolRecord* symbol = TagSymbol(contracts);
        if (!symbol && style_.ForeignWithoutAccount)
            return text;
        const std::string named =
            links_.ForeignExchanges()->Text() + "\\" + SymbolName(symbol, symbol ? QuoteOfKey(symbol->Key) : nullptr);
        return style_.ForeignWithoutAccount ? named : text + named;
    }
    default: {
        TComboBox* box = links_.SymbolBox ? links_.SymbolBox(tab) : nullptr;
        if (!box)
            return text;
        records::SymbolRecord* symbol = TagSymbol(box);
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
