// The stock hint lines under the stock panel: their clearing, the line the HintType setting
// chooses, the order server's risk notes for the symbol and the question about the symbol's
// active risk alarms before the user goes on.
#include "modules/triggerpad/alerthints.h"

#include "modules/triggerpad/orderalertform.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/riskcontrol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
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

// Appends piece to a text bounded to kHintTextSize - 1 bytes, never splitting a character; false
// once the text is full.
bool AppendBounded(std::string& text, const std::string& piece)
{
    const std::string fitted = plat::Cp950CutToWidth(piece, kHintTextSize - 1 - text.size());
    text += fitted;
    return fitted.size() == piece.size();
}

struct THintLines {
    std::string text; // code page 950
    bool full = false;
};

void AppendHint(const void*, const char* line, void* data)
{
    auto* hints = static_cast<THintLines*>(data);
    if (!line || !hints || hints->full)
        return;
    // "%8s  ": the line right-aligned in eight places, then two blanks; the text holds what
    // fits of it.
    const std::string text = line;
    const std::string piece = std::string(text.size() < 8 ? 8 - text.size() : 0, ' ') + text + "  ";
    hints->full = !AppendBounded(hints->text, piece);
}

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
    : StockHints({form.ComboBox004, form.HintLabel, form.LabelReferencePrice,
                  [] { return std::string(" 買價:--  賣價:--  成交價:--  時間:--:--:--"); }}),
      StockEntry({form.ComboBox004, form.HintLabel, [this] { return StockHints.ClearStockHints(false); }, {}}),
      Colors(&form, form.OrderConfig, form.BookKeepLink, [&form] { return RepaintedControls(form); }),
      form_(form)
{
}

void TAlertHints::RefreshStockHint(bool prompt)
{
    if (form_.ComboBox004->ItemCount() > 0 && form_.ComboBox004->ItemIndex() >= 0)
        form_.ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(form_.ComboBox004->SelectedObject()));
    if (form_.ComboBox004->Tag() == 0)
        return;
    form_.EnsureConfigCovers();
    switch (form_.CfgCover->GetHintType()) {
    case 1:
        form_.FStockPanel->RefreshRiskLine(false);
        return;
    case 2:
        form_.FStockPanel->RefreshQuoteLine();
        return;
    case 3:
        if (form_.ChildStatus == 4)
            form_.FStockPanel->RefreshRiskLine(true);
        form_.FStockPanel->RefreshQuoteLine();
        return;
    case 4:
        ShowStockRiskNotes();
        if (prompt) {
            riskPromptPending_ = false;
            WarnRiskyStock();
        }
        return;
    default:
        return;
    }
}

bool TAlertHints::ShowStockRiskNotes()
{
    if (!form_.HintLabel)
        return false;
    const auto* symbol = reinterpret_cast<const records::SymbolRecord*>(form_.ComboBox004->Tag());
    if (!symbol)
        return true;
    const records::TSymbolKey key = symbol->Key;
    BYTE method = 0;
    if (form_.ComboBox003->ItemIndex() >= 0)
        if (const auto* row = static_cast<const TOpenCloseRow*>(form_.ComboBox003->SelectedObject()))
            if (row->Code[0] >= '1' && row->Code[0] <= '4')
                method = static_cast<BYTE>(row->Code[0] - '0');
    THintLines hints;
    if (!brokerlink::ListRiskManageHint || brokerlink::ListRiskManageHint(&AppendHint, &key, method, &hints) != 0)
        return true;
    form_.HintLabel->SetVisible(true);
    form_.HintLabel->SetCaption(plat::Cp950ToUtf8(hints.text));
    return true;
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
