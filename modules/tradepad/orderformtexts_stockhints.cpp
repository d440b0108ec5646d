// The stock hints under the stock panel: the quote line's placeholder and the question about the
// symbol's active risk alarms.
#include "modules/tradepad/orderformtexts.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/ordercompose.h"
#include "modules/tradepad/shared/orderwindowlinks.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/riskcontrol.h"
#include "common/records/orderrecords.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

void AppendTerm(const char* text, void* data)
{
    if (text && data)
        static_cast<std::vector<std::string>*>(data)->push_back(text);
}

// A risk-alarm limit from the risk set-up: -1 when it is not a number.
std::int32_t LimitValue(const std::string& text)
{
    return StrToIntDef(Trim(text), -1);
}

} // namespace

std::string TOrderFormTexts::QuoteLinePlaceholder()
{
    return links_.LanguageText(30201) + "--" + links_.LanguageText(30202) + "--" + links_.LanguageText(30203) + "--" +
        links_.LanguageText(30204) + "--:--:--" + links_.LanguageText(161) + "--";
}

void TOrderFormTexts::ConfirmRiskAlarms()
{
    links_.Bindings.EnsureBookKeep();
    if (links_.Bindings.BookKeepLink && RiskOption)
        if (TRiskCtrlSetup* setup = links_.Bindings.BookKeepLink->GetRiskCtrlPtr()) {
            setup->Load();
            setup->GetOption(RiskOption.get());
        }
    std::vector<std::string> terms;
    if (brokerlink::ListRiskAlarmTerm)
        brokerlink::ListRiskAlarmTerm(&AppendTerm, &terms);
    auto* record = reinterpret_cast<records::SymbolRecord*>(links_.StockSymbol->Tag());
    std::string prompt;
    if (record && RiskOption && brokerlink::GetRiskAlarmStatus) {
        const records::TSymbolKey key = TOrdSym(record).GetKey();
        // Bit i of the mask switches term i; a term past the mask's 32 bits has no switch.
        const auto enabled = static_cast<std::uint32_t>(RiskOption->Enabled);
        for (std::size_t i = 0; i < terms.size() && i < 32; ++i) {
            if (!(enabled & (1u << i)))
                continue;
            std::int32_t value = 0;
            if (i == 2)
                value = LimitValue(RiskOption->MarginPieces);
            else if (i == 3)
                value = LimitValue(RiskOption->ShortPieces);
            if (brokerlink::GetRiskAlarmStatus(&key, terms[i].c_str(), value) != 1)
                continue;
            char message[260] = {};
            if (brokerlink::GetRiskAlarmMessage)
                brokerlink::GetRiskAlarmMessage(&key, terms[i].c_str(), sizeof message, message);
            message[sizeof message - 1] = 0;
            prompt += links_.LanguageText(34248) + plat::Cp950ToUtf8(message) + links_.LanguageText(34249);
        }
    }
    if (prompt.empty()) {
        links_.StockHintFlag() = true;
        return;
    }
    // The messages are the order server's text: they fill the format, never act as one.
    const int answer = links_.ShowBox(orderpanels::FillText(links_.LanguageText(20041), {prompt}),
                                      links_.LanguageText(30237), MB_YESNO);
    if (answer == IDYES) {
        links_.StockRiskAnswer() = 1;
        return;
    }
    links_.StockRiskAnswer() = 2;
    // The refused symbol goes whole: the price buttons and hints read the box's Tag.
    links_.StockSymbol->SetText(std::string());
    links_.StockSymbol->SetTag(0);
    links_.StockSymbol->SetFocus();
}
