// The margin trial: the "試算" button asks the broker's margin gateway what the order composed on
// the futures or options tab would tie up, and the panel shows the margin or the premium.
#include "modules/tradepad/orderformmargin.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/net/marginquery.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

namespace {

// An integer text as the trial reads it: anything that is not a whole integer counts as 0.
long IntegerOf(const std::string& text)
{
    // strtol would leave end on the terminator for an empty text too, but the early return makes
    // the 0 explicit.
    if (text.empty())
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be consumed: "12" gives 12, while "12a" and "1,000" give 0 and so fail
    // the callers' quantity tests.
    return end && *end == '\0' ? value : 0;
}

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    // Takes what strtod takes, so "1e3" is a number; "1,250" is not, because parsing stops at the
    // comma.
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

double NumberOr0(const std::string& text)
{
    // The full check comes first because strtod alone would turn "12abc" into 12 instead of 0.
    return IsNumber(text) ? std::strtod(text.c_str(), nullptr) : 0.0;
}

std::string Text(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// Cuts a code-page 950 text to at most limit bytes without splitting a double-byte character.
std::string CutCp950(const std::string& text, std::size_t limit)
{
    // end stays on a character boundary. With one single-byte character followed by a double-byte
    // one and a limit of 2, it reaches 1, then 1 + 2 exceeds 2 and only the first character is
    // kept.
    std::size_t end = 0;
    while (end < text.size()) {
        const auto lead = static_cast<unsigned char>(text[end]);
        // A lead byte that is the last byte of the text counts as one, so end cannot step past the
        // text.
        const std::size_t width = lead >= 0x81 && lead <= 0xFE && end + 1 < text.size() ? 2 : 1;
        if (end + width > limit)
            break;
        end += width;
    }
    return text.substr(0, end);
}

// One leg of a two-leg order. Call or put comes from the contract itself, where a side other than
// 1 reads as a put; buy or sell comes from the caller. The single option takes both from the tab's
// Side instead.
TOptionLeg LegOf(records::SymbolRecord* symbol, bool sells)
{
    const TOrdSym sym(symbol);
    TOptionLeg leg;
    leg.bs = sells ? "S" : "B";
    leg.poc = sym.GetSide() == 1 ? "C" : "P";
    leg.eprc = Text(sym.GetStrikeText());
    leg.setm = Text(sym.GetContractMonthText());
    return leg;
}

} // namespace

TOrderFormMargin::TOrderFormMargin(TOrderFormMarginLinks links) : form_(std::move(links)) { }

// Defined here because the header only forward-declares TMarginQuery, and unique_ptr needs the
// complete type to delete it.
TOrderFormMargin::~TOrderFormMargin() = default;

void TOrderFormMargin::OpenQuery()
{
    // The HTTP client pointer is read at this moment, so the form must have made its client before
    // this call. The result callback captures this; the query is held by this object and goes with
    // it.
    MarginQuery = std::make_unique<TMarginQuery>(form_.NMHttpQuery);
    MarginQuery->OnResult = [this](TMarginQuery* query, bool ok) { ShowMarginResult(query, ok); };
}

void TOrderFormMargin::SBtnMarginClick(TComponent*)
{
    // The check does the talking: SendMarginQuery tests the same entries again but gives up
    // without a message.
    if (CheckMarginInput())
        SendMarginQuery();
}

bool TOrderFormMargin::CheckMarginInput()
{
    const auto say = [this](const char* text) {
        ::MessageBox(form_.Window->Handle(), text, "保證金試算", MB_OK);
        return false;
    };
    // Page 2 is the futures tab and page 3 the option tab; on other pages the button does nothing
    // and says nothing.
    const int tab = form_.ActivePageNumber();
    if (tab == 2)
        return IntegerOf(form_.FFuturesTab->MarginQuantityText()) > 0 ? true : say("請輸入正確的委託數量。");
    if (tab != 3)
        return false;
    const int panel = form_.FOptionTab->MarginPanel();
    if (panel == 1) {
        if (IntegerOf(form_.FOptionTab->MarginQuantityText(false)) <= 0)
            return say("請輸入正確的委託數量。");
        const std::string price = form_.FOptionTab->MarginPriceText(false);
        if (price.empty())
            return say("請輸入正確的委託價格。");
        // Besides numbers only the two market-price words pass. Other text is refused without a
        // message, unlike an empty price.
        return IsNumber(price) || price == "市價" || price == "範圍市價";
    }
    // The two-leg panel is checked for quantity alone; its price goes to the query as it was
    // typed.
    if (panel == 2)
        return IntegerOf(form_.FOptionTab->MarginQuantityText(true)) > 0 ? true : say("請輸入正確的委託數量。");
    return false;
}

void TOrderFormMargin::SendMarginQuery()
{
    if (!MarginQuery)
        return;
    const int tab = form_.ActivePageNumber();
    if (tab == 2) {
        const std::string quantity = form_.FFuturesTab->MarginQuantityText();
        // Tested again because this method is public and can be called without CheckMarginInput.
        if (IntegerOf(quantity) < 1)
            return;
        records::SymbolRecord* contract = form_.FFuturesTab->MarginContract();
        if (!contract)
            return;
        MarginQuery->QueryFutures(Text(TOrdSym(contract).GetCommodityCode()), quantity);
        return;
    }
    if (tab != 3)
        return;
    TOptionTab& option = *form_.FOptionTab;
    const int panel = option.MarginPanel();
    if (panel == 1) {
        const std::string quantity = option.MarginQuantityText(false);
        std::string price = option.MarginPriceText(false);
        if (IntegerOf(quantity) < 1 || price.empty())
            return;
        if (!IsNumber(price)) {
            if (price != "市價" && price != "範圍市價")
                return;
            // The query gets a numeric price in every case, so both market-price words are sent as
            // "0".
            price = "0";
        }
        auto* symbol = option.ComposeMarginContract();
        if (!symbol)
            return;
        // Indexed by the tab's Side: buy call, buy put, sell call, sell put, so Side 2 gives "S"
        // and "C". A Side outside 0 to 3 leaves both fields of the leg as constructed.
        static const char* const Sides[4][2] = {{"B", "C"}, {"B", "P"}, {"S", "C"}, {"S", "P"}};
        const TOrdSym sym(symbol);
        TOptionLeg leg;
        if (option.Side >= 0 && option.Side < 4) {
            leg.bs = Sides[option.Side][0];
            leg.poc = Sides[option.Side][1];
        }
        leg.eprc = Text(sym.GetStrikeText());
        leg.setm = Text(sym.GetContractMonthText());
        MarginQuery->QueryOption(Text(sym.GetCommodityCode()), quantity, price, leg);
        return;
    }
    if (panel != 2)
        return;
    const std::string quantity = option.MarginQuantityText(true);
    if (IntegerOf(quantity) < 1)
        return;
    TOptionTab::TMarginLegs legs;
    // Both legs are used below without a further null test, so a true answer has to mean that
    // First and Second are set.
    if (!option.ComposeMarginLegs(legs))
        return;
    MarginQuery->QueryOptionCombo(legs.Type, Text(TOrdSym(legs.First).GetCommodityCode()), quantity,
                                  option.MarginPriceText(true), LegOf(legs.First, legs.FirstSells),
                                  LegOf(legs.Second, legs.SecondSells));
}

void TOrderFormMargin::ShowMarginResult(TMarginQuery* query, bool ok)
{
    if (!ok || !query) {
        // The type caption is reset as well, or a premium caption from an earlier answer would
        // stay above the "--".
        form_.LabelMarginType->SetCaption("保證金");
        form_.LabelMargin->SetCaption("--");
        return;
    }
    const double margin = NumberOr0(query->Cogtamt());
    const double premium = NumberOr0(query->OptPremium());
    // The margin wins whenever it is not zero. Margin "0" with premium "1250" shows 1250 as a
    // premium; an unreadable amount counts as 0.
    const bool premiumOnly = margin == 0 && premium != 0;
    const double amount = margin != 0 ? margin : premium;
    form_.LabelMarginType->SetCaption(premiumOnly ? "權利金" : "保證金");
    if (amount == 0) {
        form_.LabelMargin->SetCaption("0");
        return;
    }
    form_.EnsureBookKeep();
    // The order data library writes into a 64-byte buffer: the number and its currency must fit.
    char buffer[64] = {};
    std::string number;
    // The first pass formats the number without a suffix, because its length decides how much of
    // the currency fits.
    if (bookkeep::FormatdbValue) {
        if (const char* text = bookkeep::FormatdbValue(amount, buffer, nullptr))
            number = text;
    }
    // Used when the library function is absent or returns null or an empty text.
    if (number.empty()) {
        std::snprintf(buffer, sizeof buffer, "%.15g", amount);
        number = buffer;
    }
    const std::string currency = plat::Utf8ToCp950(query->Curr());
    // Of 64 bytes one is the terminator and one the space: a 10-byte number leaves 63 - 10 - 1 =
    // 52 for the currency. The comparison comes first because the subtraction is unsigned and
    // would wrap to a huge room for a long number.
    const std::size_t room = number.size() + 1 < sizeof buffer - 1 ? sizeof buffer - 1 - number.size() - 1 : 0;
    const std::string suffix = " " + plat::Cp950ToUtf8(CutCp950(currency, room));
    std::string shown = number + suffix;
    if (bookkeep::FormatdbValue) {
        // The second pass lets the library join number and currency. The suffix goes back to code
        // page 950, the encoding its length was cut in; if the call returns null, the text joined
        // above is shown.
        char again[64] = {};
        const std::string cpSuffix = plat::Utf8ToCp950(suffix);
        if (const char* text = bookkeep::FormatdbValue(amount, again, cpSuffix.c_str()))
            shown = plat::Cp950ToUtf8(text);
    }
    form_.LabelMargin->SetCaption(shown);
}
