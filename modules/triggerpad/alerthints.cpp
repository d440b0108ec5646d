// The stock hint lines under the stock panel: their clearing, the line the HintType setting
// chooses, the quote line and the risk lines, the order server's risk notes for the symbol and the
// question about the symbol's active risk alarms before the user goes on.
#include "modules/triggerpad/alerthints.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertpanels.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "common/records/codepagetext.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <string>
#include <vector>

namespace triggerpad {

namespace {

// The order server's texts are at most this long, NUL included.
constexpr std::size_t kHintTextSize = 260;

// The alarm terms of the risk prompt by index; 2 and 3 take the order server's own message.
const char* const kAlarmTermTexts[] = {
    "【停資】", "【停券】", "", "", "【警示處置股】", "【單筆限制委託】", "【多筆限制委託】", "【平盤以下不得融券】"};

void AppendTerm(const char* text, void* data)
{
    if (text && data)
        static_cast<std::vector<std::string>*>(data)->push_back(text);
}

std::int32_t ThresholdValue(const std::string& text)
{
    return StrToIntDef(Trim(text), -1);
}

} // namespace

TAlertHints::TAlertHints(TOrderAlertForm& form)
    : StockHints({.Symbol = form.ComboBox004,
                  .RiskLabel = form.HintLabel,
                  .QuoteLine = form.LabelReferencePrice,
                  .QuotePlaceholder = [] { return std::string(" 買價:--  賣價:--  成交價:--  時間:--:--:--"); },
                  .Session = form.ComboBox002,
                  .TradeType = form.ComboBox003,
                  .HintType =
                      [&form] {
                          form.EnsureConfigCovers();
                          return form.CfgCover->GetHintType();
                      },
                  .ChildStatus = [&form] { return form.ChildStatus; },
                  .ShowRiskLine =
                      [this](bool detailed) {
                          detailed ? StockHints.ShowRiskControlDetail() : StockHints.ShowRiskControlHint();
                      },
                  .ShowQuoteLine = [this] { StockHints.ShowReferencePriceLine(TagSymbol(form_.ComboBox004)); },
                  .PromptAllowed = {},
                  .AskRiskAlarms =
                      [this] {
                          riskPromptPending_ = false;
                          WarnRiskyStock();
                      },
                  .QuoteLabels =
                      [] {
                          return std::array<std::string, 5>{" 買價:", "  賣價:", "  成交價:", "  時間:", ""};
                      },
                  .ActivePage = [&form] { return form.PageControl1->ActivePageIndex(); },
                  .RiskWording =
                      [](bool credit) {
                          return std::string(credit ? "融資：%-8s  融券：%-8s  融資：%-4s  融券：%s"
                                                    : "警示：%-8s  預收款項：%-8s  風控：%s");
                      },
                  .RiskLabelB = &form.LabelRiskControlB,
                  .ClerkLogin = [] { return bookkeep::IsClerkAccount && bookkeep::IsClerkAccount(nullptr); }},
                 orderpanels::AlertFormStockHintStyle()),
      StockEntry({form.ComboBox004, form.HintLabel, [this] { return StockHints.ClearStockHints(false); }, {}}),
      Colors(&form, form.OrderConfig, form.BookKeepLink, [&form] { return RepaintedControls(form); }),
      form_(form)
{
}

bool TAlertHints::WarnRiskyStock()
{
    form_.EnsureBookKeep();
    if (!RiskOption)
        RiskOption = std::make_unique<TRCOption>();
    if (TRiskCtrlSetup* setup = form_.BookKeepLink->GetRiskCtrlPtr()) {
        setup->Load();
        setup->GetOption(RiskOption.get());
    }
    std::vector<std::string> terms;
    if (brokerlink::ListRiskAlarmTerm)
        brokerlink::ListRiskAlarmTerm(&AppendTerm, &terms);
    const auto* symbol = reinterpret_cast<const records::SymbolRecord*>(form_.ComboBox004->Tag());
    std::string found; // UTF-8
    if (symbol && brokerlink::GetRiskAlarmStatus) {
        const records::TSymbolKey key = symbol->Key;
        const auto enabled = static_cast<std::uint32_t>(RiskOption->Enabled);
        // Bit i of the mask switches term i; the table names eight terms.
        for (std::size_t i = 0; i < terms.size() && i < std::size(kAlarmTermTexts); ++i) {
            if (!(enabled & (1u << i)))
                continue;
            if (i == 2 || i == 3) {
                const std::int32_t threshold =
                    ThresholdValue(i == 2 ? RiskOption->MarginPieces : RiskOption->ShortPieces);
                if (brokerlink::GetRiskAlarmStatus(&key, terms[i].c_str(), threshold) != 1)
                    continue;
                char message[kHintTextSize] = {};
                if (brokerlink::GetRiskAlarmMessage)
                    brokerlink::GetRiskAlarmMessage(&key, terms[i].c_str(), sizeof message, message);
                message[sizeof message - 1] = '\0';
                found += "【" + plat::Cp950ToUtf8(plat::Cp950CutToWidth(message, sizeof message - 1)) + "】";
            } else if (brokerlink::GetRiskAlarmStatus(&key, terms[i].c_str(), 0) == 1) {
                found += kAlarmTermTexts[i];
            }
        }
    }
    if (found.empty()) {
        riskPromptShown_ = false;
        return true;
    }
    riskPromptShown_ = true;
    const std::string question = "該商品" + found + "，是否確認下單？";
    const HWND owner = Application && Application->MainForm() ? Application->MainForm()->Handle() : form_.Handle();
    if (MessageBox(owner, question.c_str(), "下單警示通知", MB_YESNO | MB_TOPMOST) == IDYES)
        form_.Edit001->SetFocus();
    else
        form_.ComboBox004->SetFocus();
    return true;
}

} // namespace triggerpad
