// The price pick-up beside the alert form's price boxes ("▼" and the arrow keys): the panel's
// order symbol composed and checked, then the order tickets library's price table or its
// reference-price window; the option legs' symbols; and the stock panel's hint lines (quote,
// risk control and the detailed risk line).
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertsymbols.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "common/records/ticketrequests.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The order set-up category whose key "0" tells the table how many price levels to show.
constexpr BYTE kSetupPriceLevels = 3;
// Hint lines are built in a buffer of this many bytes, as the label's text once was.
constexpr std::size_t kHintBytes = 260;

// An unset OnLine pointer counts as off line. The price table, the quote line and the risk lines
// all stop on a false result before they touch the order link.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

records::SymbolRecord* TagSymbol(const TComboBox* combo)
{
    // The tag is read back as an address, so the combos passed here may hold only 0 or the address
    // of a symbol record in it.
    return combo ? reinterpret_cast<records::SymbolRecord*>(combo->Tag()) : nullptr;
}

// The code of the selected row of a choice-table list, empty without one.
std::string SelectedCode(const TComboBox* combo)
{
    const auto* row = combo ? static_cast<const TOpenCloseRow*>(combo->SelectedObject()) : nullptr;
    return row ? records::FieldString(row->Code) : std::string();
}

std::string Trim(const std::string& text)
{
    // A text of blanks alone returns early; after that a last non-blank character must exist, so
    // the length below is valid.
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

int IntegerOr0(const std::string& text)
{
    const std::string t = Trim(text);
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an older error would
    // otherwise reject a good number.
    errno = 0;
    const long value = std::strtol(t.c_str(), &end, 10);
    // The whole text must be a number in range: "12" gives 12, while "12a", an empty text and an
    // overflow give 0.
    return !t.empty() && errno == 0 && end && *end == '\0' ? static_cast<int>(value) : 0;
}

double NumberOr0(const std::string& text)
{
    const std::string t = Trim(text);
    char* end = nullptr;
    const double value = std::strtod(t.c_str(), &end);
    // NaN is the one value that differs from itself, so the self-comparison turns a typed "nan"
    // into 0.
    return !t.empty() && end && *end == '\0' && value == value ? value : 0;
}

TCustomEdit* AsCustomEdit(TEdit* edit)
{
    return reinterpret_cast<TCustomEdit*>(edit);
}

// A text of at most kHintBytes - 1 bytes, cut on a character of the code page.
std::string Bounded(const std::string& cp950)
{
    // One byte of the 260 stays free for the terminating zero. Characters of code page 950 may
    // take two bytes, and half of one would not convert back to UTF-8.
    return plat::Cp950CutToWidth(cp950, kHintBytes - 1);
}

} // namespace

void TOrderAlertForm::SBtnRefPriceClick(TComponent* sender)
{
    // The button's tag holds the kind that ShowPriceTable switches on, so a new button needs its
    // tag set to one of those cases.
    if (sender)
        ShowPriceTable(static_cast<int>(sender->Tag()), true, false);
}

void TOrderAlertForm::SpeedButton2Click(TComponent* sender)
{
    SBtnRefPriceClick(sender);
}

// The switch picks the price edit and the exchange letter for the panel and composes its symbol;
// any failure there returns before a window is opened. The common part then looks up exchange and
// tick data and opens either the price table or, with referenceOnly, the reference-price window.
// With show false the method stops after the symbol work, so the composing and its checks still
// run.
void TOrderAlertForm::ShowPriceTable(int kind, bool show, bool referenceOnly)
{
    if (!OrderLinkOnLine())
        return;
    EnsureBookKeep();
    char letter = 0;
    char side = 0;
    TEdit* priceEdit = nullptr;
    TEdit* secondEdit = nullptr;
    records::SymbolRecord* symbol = nullptr;
    records::SymbolRecord* secondLeg = nullptr;
    std::int32_t priceMode = 0;
    bool complexOption = false;
    std::string code;
    switch (kind) {
    case 0: {
        const std::string session = SelectedCode(ComboBox002);
        // The first character of the session's code becomes the letter for the symbol and the
        // exchange look-up; no chosen session gives 0.
        letter = session.empty() ? 0 : session[0];
        // The fixed-price session has no table of prices.
        if (letter == 'F')
            return;
        priceEdit = Edit002;
        if (!FSymbols->ResolveStockSymbol(ComboBox004, letter, code))
            return;
        // The tag is read only after the resolve has succeeded. The other cases keep the same
        // order: compose or resolve first, then read the tag.
        symbol = TagSymbol(ComboBox004);
        side = StockSide == 1 ? 'S' : 'B';
        if (letter == 'C' && CfgCover && CfgCover->GetEnableStockFunction20200323())
            priceMode = 2;
        break;
    }
    case 1: {
        letter = 'T';
        priceEdit = FutPriceEdit;
        if (FutLayoutB()) {
            // A product list with rows but no selection falls back to its first product before the
            // symbol is composed.
            if (ComboBox102B->ItemIndex() < 0 && ComboBox102B->ItemCount() > 0)
                ComboBox102B->SetItemIndex(0);
            if (!FSymbols->ComposeFuturesSymbol(ComboBox102B, ComboBox103, 1, code, ComboBox105B))
                return;
            symbol = TagSymbol(ComboBox102B);
        } else {
            if (!FSymbols->ResolveContractSymbol(ComboBox102, code))
                return;
            symbol = TagSymbol(ComboBox102);
        }
        break;
    }
    case 3:
    case 4: {
        auto* chosen = static_cast<records::SymbolRecord*>(ComboBox303->SelectedObject());
        // With no row selected, the symbol kept in the tag will do. If there is neither, the
        // method leaves quietly before ResolveContractSymbol is called.
        if (!chosen && ComboBox303->ItemIndex() < 0)
            chosen = TagSymbol(ComboBox303);
        if (!chosen)
            return;
        letter = 'S';
        // Kinds 3 and 4 share one contract list and differ in their edits: kind 3 uses Edit303
        // with Edit305, kind 4 uses Edit304 with Edit306.
        priceEdit = kind == 3 ? Edit303 : Edit304;
        secondEdit = kind == 3 ? Edit305 : Edit306;
        if (!FSymbols->ResolveContractSymbol(ComboBox303, code))
            return;
        symbol = TagSymbol(ComboBox303);
        priceMode = ForeignPriceMode;
        break;
    }
    case 2:
    case 5: {
        letter = 'O';
        if (RadioButtonSimple->Checked()) {
            priceEdit = Edit202;
            if (!FSymbols->ComposeOptionSymbol(ComboBox200, ComboBox212, false, code, OptionSide, ComboBox213))
                return;
            symbol = TagSymbol(ComboBox212);
            break;
        }
        complexOption = true;
        priceEdit = Edit502;
        if (!ComposeOptionLegSymbol(ComboBox500, ComboBox512, false, code, ComboBox514, ComboBox513))
            return;
        symbol = TagSymbol(ComboBox512);
        std::string strategy = SelectedCode(ComboBox501);
        if (!ComboBox501->SelectedObject())
            strategy = SelectedCode(ComboBox504);
        // The earlier second-leg symbol is dropped first, so a return for a strategy without a
        // second leg leaves no stale record in the tag.
        ComboBox522->SetTag(0);
        orderpanels::TLegLists legs;
        if (!orderpanels::SecondLegLists(strategy.empty() ? ' ' : strategy[0], {ComboBox512, ComboBox514, ComboBox513},
                                         {ComboBox522, ComboBox524, ComboBox523}, legs))
            return; // a strategy without a second-leg rule opens nothing
        std::string secondCode;
        // The first leg's symbol is required here because its key is the pattern for the second
        // leg's key.
        if (!symbol || !ComposeOptionLegSymbol(ComboBox500, legs.Month, false, secondCode, legs.CallPut, legs.Strike))
            return;
        // The second leg keeps all of the first leg's key except sno. Clearing sno and copying at
        // most one byte less than its size keeps it zero-terminated, with no rest of the first
        // leg's code behind a shorter one.
        records::TSymbolKey key = symbol->Key;
        std::memset(key.sno, 0, sizeof key.sno);
        std::strncpy(key.sno, secondCode.c_str(), sizeof key.sno - 1);
        secondLeg = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        break;
    }
    default:
        return;
    }

    if (kind == 1 || kind == 2 || kind == 5) {
        // The symbol may be replaced here, so the null test that follows also covers what
        // ContinuousNightTwin returns, and the exchange and tick look-ups below use the
        // replacement.
        if (symbol)
            symbol = orderpanels::ContinuousNightTwin(symbol, kind == 1 ? 7 : 8);
        if (CfgCover && CfgCover->GetEnabledMarketToLimit())
            priceMode = 1;
    }
    if (!show || !symbol)
        return;

    records::ExchangeInfoRecord* exchange = bookkeep::GetOrdExchangeEx ? bookkeep::GetOrdExchangeEx(letter, symbol)
                                                                       : nullptr;
    const TOrdSym order(symbol);
    records::TTickBeatEntry* tick = brokerlink::FindTickBeat
        ? brokerlink::FindTickBeat(static_cast<std::int16_t>(symbol->Key.exc), order.GetTickTableId(),
                                   static_cast<std::int32_t>(order.GetPriceDate()))
        : nullptr;
    EnsureTicketKit();
    TComponent* owner = Owner() ? Owner() : this;
    if (!referenceOnly) {
        // The request starts zeroed, so whichever of NumeratorEdit and SecondSymbol is not set
        // below stays null.
        records::TPriceTableRequest request{};
        request.OrderSymbol = symbol;
        // Only the stock panel passes a side; the other kinds send 0.
        request.Side = kind == 0 ? side : 0;
        request.PriceEdit = AsCustomEdit(priceEdit);
        request.Exchange = exchange;
        request.TickBeat = tick;
        request.Compound = complexOption ? 1 : 0;
        request.ReturnDigital = CfgCover && CfgCover->GetReturnDigital() ? 1 : 0;
        request.MarketMode = priceMode;
        // A missing or unreadable setting sends 0 levels.
        request.Levels = BookKeepLink ? IntegerOr0(BookKeepLink->GetOrderSetupValues(kSetupPriceLevels, "0")) : 0;
        // secondEdit is set for kinds 3 and 4 only, and it is passed on only if the contract's
        // price has a denominator. In the other cases the second leg goes into the request, null
        // unless a complex option found one.
        if (secondEdit && order.GetDenominator() != 0) {
            request.NumeratorEdit = AsCustomEdit(secondEdit);
        } else {
            request.SecondSymbol = secondLeg;
            if (complexOption && PageControl1->ActivePageIndex() == 3) {
                StrategyCode = static_cast<std::uint8_t>(reinterpret_cast<std::intptr_t>(ComboBox504->SelectedObject()));
                request.StrategyType = StrategyCode;
            }
        }
        if (ticketkit::CreatePriceTable)
            ticketkit::CreatePriceTable(owner, &request);
        return;
    }
    // The reference-price window takes a single symbol, so a complex option with its two legs
    // opens none.
    if (complexOption)
        return;
    // A price word or an empty box gives 0 as the centre. It is read before the "--" placeholder
    // is emptied below.
    const double centre = NumberOr0(priceEdit->Text());
    if (ticketkit::CreatePriceRef)
        ticketkit::CreatePriceRef(owner, AsCustomEdit(priceEdit), AsCustomEdit(Edit305), symbol, centre);
    if (priceEdit->Text().find("--") != std::string::npos)
        priceEdit->SetText(std::string());
}

bool TOrderAlertForm::ComposeOptionLegSymbol(TComboBox* product, TComboBox* month, bool quiet, std::string& code,
                                             TComboBox* callPut, TComboBox* strike)
{
    // The leg's call or put is the first character of its list's row ("Call", "Put").
    std::string kind = SelectedCode(callPut);
    // Without a code the list's visible text decides. "Put" gives 'P' and so side 1, "Call" gives
    // 0, and anything else, a missing list included, gives -1.
    if (kind.empty() && callPut)
        kind = callPut->Text();
    const char first = kind.empty() ? ' ' : kind[0];
    const int side = first == 'C' ? 0 : first == 'P' ? 1 : -1;
    // A leg's strike that is no number is named as a strike.
    return FSymbols->ComposeOptionContract(product, month, quiet, code, side, strike, "履約價格錯誤！");
}

void TOrderAlertForm::RefreshQuoteLine()
{
    ShowReferencePriceLine(TagSymbol(ComboBox004));
}

void TOrderAlertForm::ShowReferencePriceLine(records::SymbolRecord* symbol)
{
    // Off line the label keeps its last text; on line without a quote, or without a symbol, it
    // shows dashes.
    if (!OrderLinkOnLine())
        return;
    records::TQuoteSymbolRecord* quote = nullptr;
    if (symbol && pricelink::FindSymbol) {
        // The wildcard goes into a copy, so the symbol record keeps its own sub-kind.
        // FindQuoteForOrderSymbol tries the exact key first, while this look-up goes straight to
        // the wildcard.
        records::TSymbolKey key = symbol->Key;
        key.sexc = 0xFFFF; // any sub-kind
        quote = pricelink::FindSymbol(&key);
    }
    if (!quote) {
        LabelReferencePrice->SetCaption(" 買價:--  賣價:--  成交價:--  時間:--:--:--");
        return;
    }
    TSymbol fields(quote);
    // The quote's fields are code page 950 bytes, so the UTF-8 captions are converted to match
    // before joining. The line is cut in that one encoding and only then converted back for the
    // label.
    std::string line = plat::Utf8ToCp950(" 買價:") + fields.GetText(6).bytes + plat::Utf8ToCp950("  賣價:") +
        fields.GetText(7).bytes + plat::Utf8ToCp950("  成交價:") + fields.GetText(4).bytes +
        plat::Utf8ToCp950("  時間:") + fields.GetTimeText(15, 0).bytes;
    LabelReferencePrice->SetCaption(plat::Cp950ToUtf8(Bounded(line)));
    LabelReferencePrice->SetVisible(true);
    LabelReferencePrice->raise();
}

void TOrderAlertForm::RefreshRiskLine(bool detailed)
{
    detailed ? ShowRiskControlDetail() : ShowRiskControlHint();
}

// A null result means the caller has nothing to write: off line or without a hint record the label
// stays as it is, and without a symbol, a trade type or a stock page it has already been emptied
// here. The method's code is meant for use only with a record.
records::RiskHintRecord* TOrderAlertForm::RiskHintForStock(std::string& method)
{
    if (!OrderLinkOnLine() || !HintLabel)
        return nullptr;
    auto* symbol = TagSymbol(ComboBox004);
    const int page = PageControl1->ActivePageIndex();
    method = SelectedCode(ComboBox003);
    if (!symbol || ComboBox003->ItemIndex() < 0 || (page != 0 && page != 6)) {
        HintLabel->SetCaption(std::string());
        ShowRiskLabel();
        return nullptr;
    }
    // Without a hint record for the stock the line stays as it is.
    return brokerlink::FindRiskControlHint ? brokerlink::FindRiskControlHint(&symbol->Key) : nullptr;
}

void TOrderAlertForm::ShowRiskLabel()
{
    // The risk line belongs to pages 0 and 6; on other pages the label is hidden and its caption
    // is left alone.
    const int page = PageControl1->ActivePageIndex();
    if (page != 0 && page != 6) {
        HintLabel->SetVisible(false);
        return;
    }
    HintLabel->SetVisible(true);
    HintLabel->raise();
    HintLabel->SetTag(1);
}

void TOrderAlertForm::ShowRiskControlHint()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    const char code = method.empty() ? ' ' : method[0];
    // The buffer starts empty, so a stock whose hints are all empty clears the line of the stock
    // before it.
    char buffer[kHintBytes] = {};
    if (code == '0') {
        const std::string a = risk.GetCashHint1().bytes, b = risk.GetCashHint2().bytes, c = risk.GetCashHint3().bytes;
        // The format is converted because the hints are code page 950 bytes. The widths count
        // bytes: a hint of two Chinese characters fills four of the eight and gets four blanks.
        if (!a.empty() || !b.empty() || !c.empty())
            std::snprintf(buffer, sizeof buffer, plat::Utf8ToCp950("警示：%-8s  預收款項：%-8s  風控：%s").c_str(),
                          a.c_str(), b.c_str(), c.c_str());
    } else if (code >= '1' && code <= '4') {
        const std::string m1 = risk.GetMarginHint1().bytes, m2 = risk.GetMarginHint2().bytes;
        const std::string s1 = risk.GetShortHint1().bytes, s2 = risk.GetShortHint2().bytes,
                          s3 = risk.GetShortHint3().bytes;
        // Methods '1' to '4' all show margin and short hints together. s1 and s3 are joined before
        // padding, so they share one column.
        if (!m1.empty() || !m2.empty() || !s1.empty() || !s2.empty() || !s3.empty())
            std::snprintf(buffer, sizeof buffer, plat::Utf8ToCp950("融資：%-8s  融券：%-8s  融資：%-4s  融券：%s").c_str(),
                          m1.c_str(), (s1 + s3).c_str(), m2.c_str(), s2.c_str());
    } else {
        return; // any other method leaves the line as it was
    }
    HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(buffer)));
    ShowRiskLabel();
}

void TOrderAlertForm::ShowRiskControlDetail()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    const char code = method.empty() ? ' ' : method[0];
    const std::string gap = "  ";
    // Hints are trimmed here, so one made of blanks counts as empty; the short line above compares
    // them untrimmed.
    const auto hint = [](const records::CodePageText& text) { return Trim(text.bytes); };
    std::string text;
    // Methods '2' and '4' use the short hints, '1' and '3' the margin hints. Unlike
    // ShowRiskControlHint, another method does not return: its text stays empty and replaces the
    // old line.
    if (code == '0') {
        const std::string h1 = hint(risk.GetCashHint1()), h2 = hint(risk.GetCashHint2()), h3 = hint(risk.GetCashHint3());
        if (!h1.empty())
            text += h1 + gap;
        // The second hint is followed by a double gap, so hints A, B and C give "A", two blanks,
        // "B", four blanks, "C" and two blanks.
        if (!h2.empty())
            text += h2 + gap + gap;
        if (!h3.empty())
            text += h3 + gap;
    } else if (code == '2' || code == '4') {
        if (!hint(risk.GetShortHint1()).empty() || !hint(risk.GetShortHint2()).empty())
            text += hint(risk.GetShortHint1()) + gap;
    } else if (code == '1' || code == '3') {
        if (!hint(risk.GetMarginHint1()).empty() || !hint(risk.GetMarginHint2()).empty())
            text += hint(risk.GetMarginHint1()) + gap;
    }
    std::string line;
    // Only LabelRiskControlB can carry the title, and only when IsClerkAccount is set and returns
    // true; the title then stands before the hints.
    if (HintLabel == LabelRiskControlB) {
        HintLabel->SetCaption(std::string());
        if (bookkeep::IsClerkAccount && bookkeep::IsClerkAccount(nullptr))
            line = hint(risk.GetTitle()) + gap;
    }
    line += text;
    HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(line)));
    ShowRiskLabel();
}
