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
// Hint lines are built in a buffer of this many bytes, as the label's text once was.
constexpr std::size_t kHintBytes = 260;

// A text of at most kHintBytes - 1 bytes, cut on a character of the code page.
std::string Bounded(const std::string& cp950)
{
    return plat::Cp950CutToWidth(cp950, kHintBytes - 1);
}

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
                  .ShowRiskLine = [this](bool detailed) { RefreshRiskLine(detailed); },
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
                      }},
                 orderpanels::AlertFormStockHintStyle()),
      StockEntry({form.ComboBox004, form.HintLabel, [this] { return StockHints.ClearStockHints(false); }, {}}),
      Colors(&form, form.OrderConfig, form.BookKeepLink, [&form] { return ColorControls(form); }),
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

void TAlertHints::RefreshRiskLine(bool detailed)
{
    detailed ? ShowRiskControlDetail() : ShowRiskControlHint();
}

records::RiskHintRecord* TAlertHints::RiskHintForStock(std::string& method)
{
    if (!OrderLinkOnLine() || !form_.HintLabel)
        return nullptr;
    auto* symbol = TagSymbol(form_.ComboBox004);
    const int page = form_.PageControl1->ActivePageIndex();
    method = TOrderAlertForm::SelectedRowCode(form_.ComboBox003);
    if (!symbol || form_.ComboBox003->ItemIndex() < 0 || (page != 0 && page != 6)) {
        form_.HintLabel->SetCaption(std::string());
        ShowRiskLabel();
        return nullptr;
    }
    // Without a hint record for the stock the line stays as it is.
    return brokerlink::FindRiskControlHint ? brokerlink::FindRiskControlHint(&symbol->Key) : nullptr;
}

void TAlertHints::ShowRiskLabel()
{
    const int page = form_.PageControl1->ActivePageIndex();
    if (page != 0 && page != 6) {
        form_.HintLabel->SetVisible(false);
        return;
    }
    form_.HintLabel->SetVisible(true);
    form_.HintLabel->raise();
    form_.HintLabel->SetTag(1);
}

void TAlertHints::ShowRiskControlHint()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    const char code = method.empty() ? ' ' : method[0];
    char buffer[kHintBytes] = {};
    if (code == '0') {
        const std::string a = risk.GetCashHint1().bytes, b = risk.GetCashHint2().bytes, c = risk.GetCashHint3().bytes;
        if (!a.empty() || !b.empty() || !c.empty())
            std::snprintf(buffer, sizeof buffer, plat::Utf8ToCp950("警示：%-8s  預收款項：%-8s  風控：%s").c_str(),
                          a.c_str(), b.c_str(), c.c_str());
    } else if (code >= '1' && code <= '4') {
        const std::string m1 = risk.GetMarginHint1().bytes, m2 = risk.GetMarginHint2().bytes;
        const std::string s1 = risk.GetShortHint1().bytes, s2 = risk.GetShortHint2().bytes,
                          s3 = risk.GetShortHint3().bytes;
        if (!m1.empty() || !m2.empty() || !s1.empty() || !s2.empty() || !s3.empty())
            std::snprintf(buffer, sizeof buffer,
                          plat::Utf8ToCp950("融資：%-8s  融券：%-8s  融資：%-4s  融券：%s").c_str(), m1.c_str(),
                          (s1 + s3).c_str(), m2.c_str(), s2.c_str());
    } else {
        return; // any other method leaves the line as it was
    }
    form_.HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(buffer)));
    ShowRiskLabel();
}

void TAlertHints::ShowRiskControlDetail()
{
    std::string method;
    records::RiskHintRecord* record = RiskHintForStock(method);
    if (!record)
        return;
    const TRiskControl risk(record);
    const char code = method.empty() ? ' ' : method[0];
    const std::string gap = "  ";
    const auto hint = [](const records::CodePageText& text) { return TrimBlanks(text.bytes); };
    std::string text;
    if (code == '0') {
        const std::string h1 = hint(risk.GetCashHint1()), h2 = hint(risk.GetCashHint2()),
                          h3 = hint(risk.GetCashHint3());
        if (!h1.empty())
            text += h1 + gap;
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
    if (form_.HintLabel == form_.LabelRiskControlB) {
        form_.HintLabel->SetCaption(std::string());
        if (bookkeep::IsClerkAccount && bookkeep::IsClerkAccount(nullptr))
            line = hint(risk.GetTitle()) + gap;
    }
    line += text;
    form_.HintLabel->SetCaption(plat::Cp950ToUtf8(Bounded(line)));
    ShowRiskLabel();
}

} // namespace triggerpad
