// The alert-order form's stock price buttons and price words: the four glyph buttons of the stock
// panel, the market and market-to-limit buttons, the condition combos that empty a price word when
// "ROD" is chosen, the stock symbol chosen from its list, the amount check of a stock order and the
// quantity edits' selection and limits.
#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alerthints.h"
#include "modules/triggerpad/alertmessages.h"
#include "modules/triggerpad/alertstockpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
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

// These words go into the price edits as plain text in place of a number, so code that reads such
// an edit has to test for a number first, as EmptyWordForRod and CheckOrderAmount do.
constexpr char kMarketWord[] = "市價";
constexpr char kMarketToLimitWord[] = "範圍市價";
// Order set-up category 10: the largest amount of one stock order.
constexpr BYTE ItemMaxAmount = 10;
// Quote fields of the limit-up, reference and limit-down prices, and the current price.
constexpr int kFieldLimitUp = 43;
constexpr int kFieldReference = 5;
constexpr int kFieldLimitDown = 44;

// The selected object is cast to TOpenCloseRow without a check, so only combos whose rows hold
// that type may be passed. No combo, no selected row or a row without an object gives an empty
// code.
std::string RowCode(TComboBox* combo)
{
    const auto* row = combo && combo->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(combo->SelectedObject())
                                                       : nullptr;
    return row ? std::string(row->Code) : std::string();
}

bool IsNumber(const std::string& text)
{
    // Without this test an empty text would count as a number: strtod stops at once and leaves end
    // on the terminating zero.
    if (text.empty())
        return false;
    char* end = nullptr;
    std::strtod(text.c_str(), &end);
    // The whole text has to be used up, so "12.5" passes while "12.5x" and "12 " fail. The forms
    // strtod knows as "inf" and "nan" pass too, which is why CheckOrderAmount tests its product
    // with isfinite.
    return end && *end == '\0';
}

bool ReadNumber(const std::string& text, double& value)
{
    // Blanks around the number are cut first because IsNumber refuses trailing ones. On failure
    // value is left untouched, so a caller's starting value stays in force.
    const std::string trimmed = Trim(text);
    if (!IsNumber(trimmed))
        return false;
    value = std::strtod(trimmed.c_str(), nullptr);
    return true;
}

// A ROD condition takes no price word: the word goes, a typed number stays.
void EmptyWordForRod(TComboBox* conditions, TEdit* price)
{
    const auto* row = conditions->ItemIndex() >= 0 ? static_cast<const TOpenCloseRow*>(conditions->SelectedObject())
                                                   : nullptr;
    // With "ROD" chosen, "市價" is emptied and "12.5" stays. With any other condition, or no
    // selected row, the price is not touched.
    if (row && std::string(row->Code) == "ROD" && !IsNumber(price->Text()))
        price->SetText(std::string());
}

} // namespace

void TOrderAlertForm::BtnMarketClick(TComponent*)
{
    switch (PageControl1->ActivePageIndex()) {
    // Pages 0 and 6 share the stock panel's controls, so both write to the same price edit. A page
    // without a case here is left unchanged.
    case 0:
    case 6:
        Edit002->SetText(kMarketWord);
        break;
    case 2:
        FutPriceEdit->SetText(kMarketWord);
        break;
    case 3:
        Edit202->SetText(kMarketWord);
        break;
    default:
        break;
    }
}

void TOrderAlertForm::BtnMktToLmtClick(TComponent*)
{
    // The word only: the alert order is stored by OK, never sent from here.
    switch (PageControl1->ActivePageIndex()) {
    case 2:
        FutPriceEdit->SetText(kMarketToLimitWord);
        break;
    case 3:
        Edit202->SetText(kMarketToLimitWord);
        break;
    default:
        break;
    }
}

void TOrderAlertForm::ComboBox101BChange(TComponent*)
{
    EmptyWordForRod(ComboBox101B, Edit102B);
}

void TOrderAlertForm::ComboBox203Change(TComponent*)
{
    EmptyWordForRod(ComboBox203, Edit202);
}

// ---- the four price buttons of the stock panel ----

orderpanels::TStockPanel& TOrderAlertForm::StockPanel()
{
    // The panel is built on first use and kept, so the form's controls must exist before the first
    // call; their pointers are handed over once and not refreshed later.
    if (!FStockPanel) {
        orderpanels::TStockControls controls;
        controls.Session = ComboBox002;
        controls.TradeType = ComboBox003;
        controls.Symbol = ComboBox004;
        controls.Condition = ComboBox005;
        controls.Quantity = Edit001;
        controls.Price = Edit002;
        controls.LimitUp = SpeedButton4;
        controls.Last = SpeedButton5;
        controls.LimitDown = SpeedButton6;
        controls.Market = SpeedButton7;
        FStockPanel = std::make_unique<triggerpad::TAlertStockPanel>(controls);
        // The resolver reuses the combo's exit handler, which is therefore also entered with a
        // null sender. An empty symbol text is not resolved.
        FStockPanel->SetSymbolResolver([this] {
            if (!ComboBox004->Text().empty())
                ComboBox004Exit(nullptr);
        });
    }
    return *FStockPanel;
}

void TOrderAlertForm::DrawStockButtonsEx()
{
    StockPanel().PaintPriceButtons(true);
}

void TOrderAlertForm::DrawStockButtons()
{
    StockPanel().PaintPriceButtons(false);
}

records::TQuoteSymbolRecord* TOrderAlertForm::FindQuoteForOrderSymbol(records::SymbolRecord* symbol)
{
    // The quote look-up is a function pointer that may be unset, so it is tested like the symbol;
    // either one missing means no quote.
    if (!symbol || !pricelink::FindSymbol)
        return nullptr;
    // The key is copied because its sexc is overwritten for the second look-up; the order symbol's
    // own record must keep its value.
    records::TSymbolKey key = symbol->Key;
    // The exact key goes first. A symbol with sexc 2, for example, is looked up with 2 and, if
    // that finds nothing, once more with 0xFFFF.
    if (records::TQuoteSymbolRecord* quote = pricelink::FindSymbol(&key))
        return quote;
    // The quote store may file the symbol without the order link's sub-kind, as the form's other
    // look-ups allow: without it a price word would read as no price and pass the amount check.
    if (key.sexc == 0xFFFF)
        return nullptr;
    key.sexc = 0xFFFF;
    return pricelink::FindSymbol(&key);
}

// ---- the stock symbol list ----

void TOrderAlertForm::ComboBox004Select(TComponent*)
{
    auto* chosen = ComboBox004->ItemIndex() >= 0 ? static_cast<records::SymbolRecord*>(ComboBox004->SelectedObject())
                                                 : nullptr;
    if (chosen) {
        // The look-up after the query works from this copy of the key, not from the row's record.
        records::TSymbolKey key = chosen->Key;
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(chosen);
        records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
        // The combo's tag carries the symbol record's address, or 0 when none was found.
        // CheckOrderAmount and the stock hint lines take their symbol from this tag, so it is set
        // before the caption and the hint are refreshed.
        ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        FMessages->NotifyOwnerCaption(0);
        FHints->RefreshStockHint();
    }
    if (ClearUsed)
        ClearingItems = true;
}

void TOrderAlertForm::ComboBox004KeyUp(TComponent*, WORD&, TShiftState)
{
    const QLineEdit* edit = ComboBox004->lineEdit();
    // Selected text ends the test before ClearStockHints runs, so hints and tag both stay.
    // Otherwise the tag is reset only when ClearStockHints returns true, and readers then see no
    // symbol.
    if ((!edit || !edit->hasSelectedText()) && FHints->ClearStockHints(false))
        ComboBox004->SetTag(0);
}

// ---- the amount of one stock order ----

bool TOrderAlertForm::CheckOrderAmount(TComboBox* session, TComboBox* symbolCombo, TEdit* price, TEdit* quantity)
{
    // The limit applies to session "C" alone; an order of any other session passes unchecked.
    if (RowCode(session) != "C")
        return true;
    EnsureBookKeep();
    const std::string limitText = Trim(BookKeepLink->GetOrderSetupValues(ItemMaxAmount, "X"));
    // A missing, unreadable or negative setting becomes 0, and 0 means no limit in the test below.
    const long long limit = std::max(0LL, static_cast<long long>(StrToInt64Def(limitText, 0)));
    // A quantity that is no number becomes -1, which turns the amount negative when unit and price
    // are positive.
    const long long lots = StrToInt64Def(Trim(quantity->Text()), -1);
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(symbolCombo->Tag());
    records::TQuoteSymbolRecord* quote = FindQuoteForOrderSymbol(symbol);
    double value = 0;
    if (!ReadNumber(price->Text(), value)) {
        const std::string word = Trim(price->Text());
        // Each of the three words picks the quote field that holds its price: "漲停" reads field 43,
        // "平盤" field 5 and "跌停" field 44. Another word gives 0, and no field is read.
        const int field = word == "漲停" ? kFieldLimitUp : word == "平盤" ? kFieldReference
                                                         : word == "跌停" ? kFieldLimitDown
                                                                           : 0;
        if (field != 0 && quote) {
            TSymbol quoted(quote);
            // The quote's text is in code page 950 and is converted before it is compared and
            // parsed.
            const std::string text = plat::Cp950ToUtf8(quoted.GetText(field).bytes);
            if (text != "None" && text != "--")
                ReadNumber(text, value);
        }
    }
    const double unit = symbol ? static_cast<double>(TOrdSym(symbol).GetTradeUnit()) : 0.0;
    // In 64 bits: 499 lots of 1,000 shares at 9,000 passes 32 bits. A negative amount (a quantity
    // that is no number) is never below the limit.
    const double exact = unit * (static_cast<double>(lots) * value);
    // Converting a double outside the 64-bit range to an integer is undefined, so an infinite, NaN
    // or huge product becomes the largest value instead. That value is never below a limit, so the
    // order is refused whenever a limit is set.
    const long long amount = std::isfinite(exact) && std::fabs(exact) < 9.0e18 ? static_cast<long long>(exact)
                                                                               : std::numeric_limits<long long>::max();
    if (limit == 0 || (amount >= 0 && amount < limit))
        return true;
    // The status is held at 1 while the message box is open, so another failed check in that time
    // returns false without opening a second box.
    if (!BookKeepLink->GetErrMsgStatus()) {
        BookKeepLink->SetErrMsgStatus(1);
        char text[128];
        std::snprintf(text, sizeof text, "下單金額不可超過 %s 元！", FormatIntWithCommas(static_cast<long>(limit)).c_str());
        TApplication* application = bookkeep::GetApplication ? bookkeep::GetApplication() : Application;
        MessageBox(application ? application->Handle() : Handle(), text, "下單訊息 - 金額錯誤", MB_TOPMOST);
        BookKeepLink->SetErrMsgStatus(0);
    }
    // The focus moves to the quantity only if that edit can take it; the order is refused either
    // way.
    if (quantity->Visible() && quantity->Enabled())
        quantity->SetFocus();
    return false;
}

// ---- the quantity edits ----

void TOrderAlertForm::Edit001MouseUp(TComponent*, TMouseButton, TShiftState, int, int)
{
    // Edit001Exit gets the same Edit001Mark, so the two handlers must go on sharing one mark.
    orderpanels::SelectAllOnce(Edit001, &Edit001Mark);
}

void TOrderAlertForm::Edit001Exit(TComponent*)
{
    orderpanels::ClearSelectMark(Edit001, &Edit001Mark);
}






void TOrderAlertForm::Edit101AChange(TComponent*)
{
    // Layout A's contract names its product.
    if (FutLayoutB() || ComboBox102->ItemIndex() < 0 || !ComboBox102->SelectedObject())
        return;
    EnsureBookKeep();
    auto* contract = static_cast<records::SymbolRecord*>(ComboBox102->SelectedObject());
    // The product comes from the chosen contract here, while the other quantity edits take it from
    // a product list. The flag is false for both futures edits and true for the two option edits.
    orderpanels::CapQuantity(BookKeepLink.get(), TOrdSym(contract).GetAdvSymInfoRecord(), false, Edit101A, UpDown101A);
}

void TOrderAlertForm::Edit101BChange(TComponent*)
{
    EnsureBookKeep();
    // With no product selected a null product is passed on to CapQuantity; there is no early
    // return as in Edit101AChange.
    auto* product = ComboBox102B->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject())
                                                   : nullptr;
    orderpanels::CapQuantity(BookKeepLink.get(), product, false, Edit101B, UpDown101B);
}

void TOrderAlertForm::Edit201Change(TComponent*)
{
    EnsureBookKeep();
    auto* product = ComboBox200->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(ComboBox200->SelectedObject())
                                                  : nullptr;
    orderpanels::CapQuantity(BookKeepLink.get(), product, true, Edit201, UpDown201);
}

void TOrderAlertForm::Edit501Change(TComponent*)
{
    EnsureBookKeep();
    auto* product = ComboBox500->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(ComboBox500->SelectedObject())
                                                  : nullptr;
    orderpanels::CapQuantity(BookKeepLink.get(), product, true, Edit501, UpDown501);
}

void TOrderAlertForm::SelectEditOnce(TComponent* sender, TMouseButton, TShiftState, int, int)
{
    // The edit is taken from the sender, so one handler can serve several edits. They have no mark
    // of their own, hence the null; a sender that is no TEdit becomes a null edit.
    orderpanels::SelectAllOnce(dynamic_cast<TEdit*>(sender), nullptr);
}

void TOrderAlertForm::ClearEditSelectMark(TComponent* sender)
{
    orderpanels::ClearSelectMark(dynamic_cast<TEdit*>(sender), nullptr);
}
