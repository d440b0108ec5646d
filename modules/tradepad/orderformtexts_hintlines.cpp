// The hint lines: the emerging panel's quote line (the stock panel's are the shared hint lines').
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

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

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
