// The hint lines: the stock panel's risk-control hints and reference quote line, and the emerging
// panel's quote line.
#include "modules/tradepad/orderformtexts.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/orderwindowlinks.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"

#include <array>
#include <initializer_list>
#include <string>

namespace {

// A composed risk-control line holds at most this many bytes of code page 950.
constexpr std::size_t kRiskLineBytes = 259;

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Fills each "%s" of a language wording with the next value, in code page 950. The wording comes
// from a file, so it is never handed to a printf: a "%s" without a value stays empty, values
// without a "%s" are dropped, "%%" is a percent sign and any other conversion stands as written.
std::string FillStringSlots(const std::string& wording, std::initializer_list<std::string> values)
{
    std::string out;
    auto next = values.begin();
    for (std::size_t i = 0; i < wording.size(); ++i) {
        if (wording[i] == '%' && i + 1 < wording.size() && wording[i + 1] == 's') {
            if (next != values.end())
                out += *next++;
            ++i;
        } else if (wording[i] == '%' && i + 1 < wording.size() && wording[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += wording[i];
        }
    }
    return out;
}

// Cuts a code page 950 text to the line's size without splitting a double-byte character.
std::string CutRiskLine(std::string line)
{
    if (line.size() <= kRiskLineBytes)
        return line;
    std::size_t keep = 0;
    while (keep < kRiskLineBytes) {
        const auto lead = static_cast<unsigned char>(line[keep]);
        const std::size_t width = lead >= 0x81 && lead <= 0xFE ? 2 : 1;
        if (keep + width > kRiskLineBytes)
            break;
        keep += width;
    }
    line.resize(keep);
    return line;
}

bool Blank(const std::string& text)
{
    return Trim(text).empty();
}

} // namespace

// Shared start of both risk-control builders: false when the label is to be left as it was;
// otherwise line holds the composed text (empty for no symbol, method or stock tab).
bool TOrderFormTexts::ComposeRiskLine(bool detailed, std::string& line)
{
    line.clear();
    const int tab = links_.ActivePage();
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(links_.StockSymbol->Tag());
    if (!symbol || links_.StockMethod->ItemIndex() < 0 || (tab != 0 && tab != 6))
        return true;
    const std::string methodCode = orderpanels::SelectedListCode(links_.StockMethod, false);
    const char method = methodCode.empty() ? 0 : methodCode[0];
    if (!brokerlink::FindRiskControlHint)
        return false;
    const TOrdSym ordSym(symbol);
    records::TSymbolKey key = ordSym.GetKey();
    records::RiskHintRecord* record = brokerlink::FindRiskControlHint(&key);
    if (!record)
        return false;
    const TRiskControl hints(record);
    const std::string cash1 = hints.GetCashHint1().bytes, cash2 = hints.GetCashHint2().bytes,
                      cash3 = hints.GetCashHint3().bytes;
    const std::string margin1 = hints.GetMarginHint1().bytes, margin2 = hints.GetMarginHint2().bytes;
    const std::string short1 = hints.GetShortHint1().bytes, short2 = hints.GetShortHint2().bytes,
                      short3 = hints.GetShortHint3().bytes;
    const std::string separator = "  ";
    switch (method) {
    case '0':
    case '7':
        if (cash1.empty() && cash2.empty() && cash3.empty())
            break;
        if (!detailed) {
            line = FillStringSlots(plat::Utf8ToCp950(links_.LanguageText(20036)), {cash1, cash2, cash3});
        } else {
            if (!Blank(cash1))
                line += cash1 + separator;
            if (!Blank(cash2))
                line += cash2 + separator + separator;
            if (!Blank(cash3))
                line += cash3;
        }
        break;
    case '1':
    case '3':
    case '2':
    case '4':
        if (!detailed) {
            if (margin1.empty() && margin2.empty() && short1.empty() && short2.empty())
                break;
            line = FillStringSlots(plat::Utf8ToCp950(links_.LanguageText(20037)),
                                   {margin1, short1 + short3, margin2, short2});
        } else if (method == '1' || method == '3') {
            // The detailed line leaves the second margin hint out.
            if ((!margin1.empty() || !margin2.empty()) && !Blank(margin1))
                line += margin1 + separator;
        } else if ((!short1.empty() || !short2.empty()) && !Blank(short1)) {
            line += short1 + separator;
        }
        break;
    default:
        return false;
    }
    line = CutRiskLine(line);
    return true;
}

void TOrderFormTexts::PutRiskLine(const std::string& cp950Line)
{
    links_.RiskLabel->SetCaption(plat::Cp950ToUtf8(cp950Line));
    const int tab = links_.ActivePage();
    if (tab != 0 && tab != 6) {
        links_.RiskLabel->SetVisible(false);
        return;
    }
    links_.RiskLabel->SetVisible(true);
    links_.RiskLabel->raise();
    links_.RiskLabel->SetTag(1);
}

void TOrderFormTexts::ShowRiskControlHint()
{
    if (!OrderLinkOnLine() || !links_.RiskLabel)
        return;
    std::string line;
    if (ComposeRiskLine(false, line))
        PutRiskLine(line);
}

void TOrderFormTexts::ShowRiskControlDetail()
{
    if (!OrderLinkOnLine() || !links_.RiskLabel)
        return;
    std::string line;
    if (!ComposeRiskLine(true, line))
        return;
    if (links_.RiskLabel == links_.RiskLabelB) {
        // On the bottom bar a clerk sees whose hints these are: the record's title first.
        std::string text;
        auto* login = links_.LoginAccount->ItemIndex() >= 0
            ? static_cast<records::AccountRecord*>(links_.LoginAccount->SelectedObject())
            : nullptr;
        auto* symbol = reinterpret_cast<records::SymbolRecord*>(links_.StockSymbol->Tag());
        links_.Bindings.EnsureBookKeep();
        if (login && symbol && links_.Bindings.BookKeepLink && links_.Bindings.BookKeepLink->IsClerkAccount(login) &&
            brokerlink::FindRiskControlHint) {
            records::TSymbolKey key = TOrdSym(symbol).GetKey();
            if (auto* record = brokerlink::FindRiskControlHint(&key))
                text = std::string(TRiskControl(record).GetTitle().bytes) + "  ";
        }
        line = CutRiskLine(text + line);
    }
    PutRiskLine(line);
}

namespace {

// bid, ask, last, time and change after their labels, as the quote record has them.
std::string LiveQuoteLine(const std::array<std::string, 5>& labels, TSymbol& fields)
{
    const auto text = [&fields](int id) { return plat::Cp950ToUtf8(fields.GetText(id).bytes); };
    return labels[0] + text(6) + labels[1] + text(7) + labels[2] + text(4) + labels[3] +
        plat::Cp950ToUtf8(fields.GetTimeText(15, 0).bytes) + labels[4] + text(18);
}

} // namespace

void TOrderFormTexts::ShowEmergingQuoteLine(std::intptr_t symbolRecord)
{
    // Off line the line keeps what it showed: the quote it would read may be stale.
    if (!OrderLinkOnLine())
        return;
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(symbolRecord);
    if (!symbol || !pricelink::FindSymbol) {
        links_.EmergingQuoteLine->SetCaption(messageTextD_);
        return;
    }
    records::TSymbolKey key = TOrdSym(symbol).GetKey();
    key.sexc = 0xFFFF;
    records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key);
    if (!quote) {
        links_.EmergingQuoteLine->SetCaption(messageTextD_);
        return;
    }
    // A listed stock of the same code is not this panel's symbol.
    if (quote->Key.sexc != 4)
        return;
    const std::array<std::string, 5> labels{links_.LanguageText(30201), links_.LanguageText(30202),
                                            links_.LanguageText(30203), links_.LanguageText(30204),
                                            links_.LanguageText(161)};
    TSymbol fields(quote);
    links_.EmergingQuoteLine->SetCaption(LiveQuoteLine(labels, fields));
    if (!links_.EmergingQuoteLine->Visible())
        links_.EmergingQuoteLine->SetVisible(true);
    links_.EmergingQuoteLine->raise();
}

void TOrderFormTexts::RefreshEmergingHint(bool)
{
    if (links_.EmergingSymbol->Tag() == 0 || !links_.Bindings.CfgCover)
        return;
    const std::int32_t hint = links_.Bindings.CfgCover->GetHintType();
    if (hint == 2 || hint == 3)
        ShowEmergingQuoteLine(links_.EmergingSymbol->Tag());
}

bool TOrderFormTexts::ResetEmergingQuoteLine(bool force)
{
    if (!links_.EmergingSymbol->Text().empty() && !force)
        return false;
    links_.EmergingQuoteLine->SetCaption(messageTextD_);
    return true;
}
