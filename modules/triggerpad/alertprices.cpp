// The alert-order form's prices: the market and market-to-limit words, the condition combos that
// empty a price word when "ROD" is chosen, the default price of a side, the amount check of a
// stock order, and the quantity edits' selection.
#include "modules/triggerpad/alertprices.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <QtGui/QColor>
#include <QtWidgets/QLineEdit>

#include <array>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr char kMarketWord[] = "市價";
// Order set-up category 10: the largest amount of one stock order.
constexpr BYTE ItemMaxAmount = 10;
// Quote fields of the limit-up, reference and limit-down prices, and the current price.
constexpr int kFieldLimitUp = 43;
constexpr int kFieldReference = 5;
constexpr int kFieldLimitDown = 44;

std::string RowCode(TComboBox* combo)
{
    const auto* row =
        combo && combo->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(combo->SelectedObject()) : nullptr;
    return row ? std::string(row->Code) : std::string();
}

bool IsNumber(const std::string& text)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

bool ReadNumber(const std::string& text, double& value)
{
    const std::string trimmed = Trim(text);
    if (!IsNumber(trimmed))
        return false;
    value = std::strtod(trimmed.c_str(), nullptr);
    return true;
}

// A ROD condition takes no price word: the word goes, a typed number stays.
void EmptyWordForRod(TComboBox* conditions, TEdit* price)
{
    const auto* row =
        conditions->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(conditions->SelectedObject()) : nullptr;
    if (row && std::string(row->Code) == "ROD" && !IsNumber(price->Text()))
        price->SetText(std::string());
}

// The quote symbol of a key; the quote store may file it without the order link's sub-kind (as
// the form's other look-ups allow: without it a price word would read as no price and pass the
// amount check).
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key))
        return quote;
    records::TSymbolKey any = key;
    any.sexc = 0xFFFF;
    return key.sexc != 0xFFFF ? pricelink::FindSymbol(&any) : nullptr;
}

} // namespace

namespace triggerpad {

TAlertPrices::TAlertPrices(TOrderAlertForm& form)
    : orderpanels::TDefaultOrderPrice(
          [&form] {
              form.EnsureBookKeep();
              return form.BookKeepLink.get();
          },
          &FindDefaultPriceQuote, {.PositiveOnly = true}),
      // The word only: the alert order is stored by OK, never sent from here.
      orderpanels::TMarketToLimitButton({[&form] { return form.PageControl1->ActivePageIndex(); },
                                         [&form](int tab, const char* word) {
                                             (tab == 2 ? form.FutPriceEdit : form.Edit202)->SetText(word);
                                             return true;
                                         },
                                         {}}),
      orderpanels::TPriceTable(PriceTableLinks(*this, form), orderpanels::AlertFormPriceTableStyle()),
      PriceTables([this](std::intptr_t kind, bool show) { ShowPriceTable(static_cast<int>(kind), show, false); }),
      form_(form)
{
}

void TAlertPrices::BtnMarketClick(TComponent*)
{
    switch (form_.PageControl1->ActivePageIndex()) {
    case 0:
    case 6:
        form_.Edit002->SetText(kMarketWord);
        break;
    case 2:
        form_.FutPriceEdit->SetText(kMarketWord);
        break;
    case 3:
        form_.Edit202->SetText(kMarketWord);
        break;
    default:
        break;
    }
}

records::TQuoteSymbolRecord* TAlertPrices::FindQuoteForOrderSymbol(records::SymbolRecord* symbol)
{
    return symbol ? FindQuote(symbol->Key) : nullptr;
}

// ---- the default price of a side and the amount of one stock order ----

bool TAlertPrices::FindDefaultPriceQuote(const records::SymbolRecord& symbol, records::TQuoteSymbolRecord*& quote)
{
    // The quote store keeps market-16 symbols under their code with "2" in front.
    records::TSymbolKey key = symbol.Key;
    if (key.exc == 16) {
        const std::string code = "2" + records::FieldString(symbol.Key.sno);
        if (code.size() >= sizeof key.sno)
            return false;
        records::PutField(key.sno, code.c_str());
    }
    quote = FindQuote(key);
    return true;
}

bool TAlertPrices::CheckOrderAmount(TComboBox* session, TComboBox* symbolCombo, TEdit* price, TEdit* quantity)
{
    if (RowCode(session) != "C")
        return true;
    form_.EnsureBookKeep();
    const std::string limitText = Trim(form_.BookKeepLink->GetOrderSetupValues(ItemMaxAmount, "X"));
    const long long limit = std::max(0LL, static_cast<long long>(StrToInt64Def(limitText, 0)));
    const long long lots = StrToInt64Def(Trim(quantity->Text()), -1);
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(symbolCombo->Tag());
    records::TQuoteSymbolRecord* quote = FindQuoteForOrderSymbol(symbol);
    double value = 0;
    if (!ReadNumber(price->Text(), value)) {
        const std::string word = Trim(price->Text());
        const int field = word == "漲停" ? kFieldLimitUp
            : word == "平盤"             ? kFieldReference
            : word == "跌停"             ? kFieldLimitDown
                                         : 0;
        if (field != 0 && quote) {
            TSymbol quoted(quote);
            const std::string text = plat::Cp950ToUtf8(quoted.GetText(field).bytes);
            if (text != "None" && text != "--")
                ReadNumber(text, value);
        }
    }
    const double unit = symbol ? static_cast<double>(TOrdSym(symbol).GetTradeUnit()) : 0.0;
    // In 64 bits: 499 lots of 1,000 shares at 9,000 passes 32 bits. A negative amount (a quantity
    // that is no number) is never below the limit.
    const double exact = unit * (static_cast<double>(lots) * value);
    const long long amount = std::isfinite(exact) && std::fabs(exact) < 9.0e18 ? static_cast<long long>(exact)
                                                                               : std::numeric_limits<long long>::max();
    if (limit == 0 || (amount >= 0 && amount < limit))
        return true;
    if (!form_.BookKeepLink->GetErrMsgStatus()) {
        form_.BookKeepLink->SetErrMsgStatus(1);
        char text[128];
        std::snprintf(text, sizeof text, "下單金額不可超過 %s 元！",
                      FormatIntWithCommas(static_cast<long>(limit)).c_str());
        TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : Application;
        MessageBox(application ? application->Handle() : form_.Handle(), text, "下單訊息 - 金額錯誤", MB_TOPMOST);
        form_.BookKeepLink->SetErrMsgStatus(0);
    }
    if (quantity->Visible() && quantity->Enabled())
        quantity->SetFocus();
    return false;
}

// ---- the quantity edits ----

void TAlertPrices::SelectEditOnce(TComponent* sender, TMouseButton, TShiftState, int, int)
{
    orderpanels::SelectAllOnce(dynamic_cast<TEdit*>(sender), nullptr);
}

void TAlertPrices::ClearEditSelectMark(TComponent* sender)
{
    orderpanels::ClearSelectMark(dynamic_cast<TEdit*>(sender), nullptr);
}

void TAlertPrices::ComboBox101BChange(TComponent*)
{
    EmptyWordForRod(form_.ComboBox101B, form_.Edit102B);
}

void TAlertPrices::ComboBox203Change(TComponent*)
{
    EmptyWordForRod(form_.ComboBox203, form_.Edit202);
}

} // namespace triggerpad
