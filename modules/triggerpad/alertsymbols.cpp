// The alert-order form's symbol resolution: the order symbol each panel's entry names (a typed
// stock code, a listed or foreign contract, a futures product and month, an option product, month,
// strike and side), its code for the order, the record kept in the combo's Tag and the quote symbol
// the form registers for its quotes. The alert form's boxes are owned by its own window.
#include "modules/triggerpad/alertsymbols.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/tradepad/shared/ordersymbols.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/triggerpad/alertoptionpanel.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace triggerpad {

namespace {

// Turns the entry in a combo into an order record and its code. ResolveContractSymbol and
// ResolveSpreadSymbol take the record from the combo, attach it to the form's OrdSym and read the
// code back from OrdSym's key. They compare the record's address with the combo's Tag, so that a
// quote is registered only when the contract has changed. Option and foreign contracts run through
// the base composer, which reaches this form only by the links built in ComposerLinks.
constexpr char kContinueOrChange[] = "按\"確定\"繼續下單\n按\"取消\"更換商品";
constexpr char kMonthError[] = "交易月份錯誤！";
constexpr char kMonthCaption[] = "下單訊息 - 交易月份錯誤";

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text made only of blanks ends here as an empty string; blanks inside other text are kept.
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

bool WholeNumber(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' && end != text.c_str();
}

bool DecimalNumber(const std::string& text, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    value = static_cast<float>(std::strtod(t.c_str(), &end));
    return end && *end == '\0' && std::isfinite(value);
}

// A key of market, sub-kind and code; false when the code does not fit the key's code field.
bool MakeKey(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code, records::TSymbolKey& key)
{
    // The key is cleared before the length check, so after a false return it holds the market and
    // sub-kind without a code.
    key = records::TSymbolKey{};
    key.exc = exchange;
    key.sexc = subExchange;
    if (code.size() > ordersymbols::MaxCodeLength)
        return false;
    records::CopyFixedText(key.sno, code.data(), code.size());
    return true;
}

records::SymbolRecord* FindOrder(const records::TSymbolKey& key)
{
    return brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
}

// The lookup is a pointer that may be unset; a caller then gets the same null as for a symbol the
// quote store does not know.
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey& key)
{
    return pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
}

// The quote store knows a market-16 symbol under its code with "2" in front.
records::TQuoteSymbolRecord* FindQuoteFor(const records::TSymbolKey& orderKey)
{
    records::TSymbolKey key = orderKey;
    if (key.exc == 16) {
        // A market-16 order code "ABC" is looked up as "2ABC"; OrderKeyOf in
        // alertsymbols_apply.cpp goes the opposite way.
        const std::string code = "2" + records::FieldString(orderKey.sno);
        // key is both source and target of this call. Its market and sub-kind are passed by value,
        // so the clearing inside MakeKey cannot lose them.
        if (!MakeKey(key.exc, key.sexc, code, key))
            return nullptr;
    }
    return FindQuote(key);
}

std::string CodeOf(const records::TSymbolKey& key)
{
    return records::FieldString(key.sno);
}

records::ProductRecord* SelectedProduct(TComboBox* combo)
{
    return combo && combo->ItemIndex() >= 0 ? static_cast<records::ProductRecord*>(combo->SelectedObject()) : nullptr;
}

// The composer's links over this form: its boxes, its option tab's contract lists and the quote
// registration of its symbols.
orderpanels::TSymbolComposerLinks ComposerLinks(TAlertSymbols& self, TOrderAlertForm& form)
{
    using orderpanels::TSymbolFault;
    TOrderAlertForm* f = &form;
    return {.EnsureBookKeep = [f] { f->EnsureBookKeep(); },
            // The call list for sides 0 and 2, the put list for 1 and 3, none for any other.
            .SideContracts =
                [f](std::int32_t side) {
                    const bool put = side == 1 || side == 3;
                    // Side 2 gives the call list and side 3 the put list. A side outside 0 to 3
                    // gives a null list with Put false, so the list has to be tested before use.
                    TItemList* contracts = side == 0 || side == 2 ? &f->FOptionPanel->CallContracts
                        : put                                     ? &f->FOptionPanel->PutContracts
                                                                  : nullptr;
                    return orderpanels::TOptionContracts{contracts, put};
                },
            // The leg's call or put is the first character of its list's row ("Call", "Put"), else of
            // the list's text.
            .LegContracts =
                [f](TComboBox* callPut) {
                    std::string kind = TOrderAlertForm::SelectedRowCode(callPut);
                    if (kind.empty() && callPut)
                        kind = callPut->Text();
                    // Without a row code or text the blank matches neither letter, so Put is false
                    // and no contract list is assigned.
                    const char first = kind.empty() ? ' ' : kind[0];
                    orderpanels::TOptionContracts side;
                    side.Put = first == 'P';
                    if (first == 'C')
                        side.Contracts = &f->FOptionPanel->CallContracts;
                    else if (first == 'P')
                        side.Contracts = &f->FOptionPanel->PutContracts;
                    return side;
                },
            .ComboQuoteOf = [](const records::TSymbolKey& key) { return FindQuoteFor(key); },
            .CurrentQuote = [&self] { return self.CurrentSymbol; },
            .RegisterQuote = [&self](records::TQuoteSymbolRecord* quote) { self.RegisterQuote(quote); },
            .ComboSymbolTaken = [f](records::SymbolRecord* symbol) { f->OrdSym->Attach(symbol); },
            .Report =
                [f](TSymbolFault fault, bool leg) {
                    switch (fault) {
                    case TSymbolFault::ComboMonth:
                        f->FormBox(kMonthError, "下單訊息(M) - 交易月份錯誤", MB_OK);
                        break;
                    case TSymbolFault::NoComboSymbol:
                        f->FormBox("查無此商品！", "下單訊息 - 查無此商品！", MB_OK);
                        break;
                    case TSymbolFault::ComboMarket:
                        f->FormBox("市場別錯誤！", "下單訊息 - 市場別錯誤！", MB_OK);
                        break;
                    case TSymbolFault::OptionMonth:
                        f->ShowOrderMessage(kMonthError, kMonthCaption);
                        break;
                    case TSymbolFault::OptionStrike:
                        // A leg's strike that is no number is named as a strike.
                        f->FormBox(leg ? "履約價格錯誤！" : "價格錯誤！", "下單訊息 - 履約價格錯誤", MB_OK);
                        break;
                    case TSymbolFault::NoOptionContract:
                        f->FormBox("查無此商品！", "下單訊息 - 查無此商品", MB_OK);
                        break;
                    }
                },
            // A product item without a product on the options tab is the user's own choice.
            .ProductlessChoice =
                [f](TComboBox*) {
                    // A missing radio button counts as unchecked and selects ComboBox500.
                    TComboBox* shown =
                        f->RadioButtonSimple && f->RadioButtonSimple->Checked() ? f->ComboBox200 : f->ComboBox500;
                    // The index test separates an item picked without an object from no pick at
                    // all; only the first counts as a choice.
                    return f->PageControl1 && f->PageControl1->ActivePageIndex() == 3 && shown &&
                        shown->ItemIndex() >= 0 && !shown->SelectedObject();
                }};
}

} // namespace

// ComposerLinks receives *this before the base and the members are built. This works because the
// links only keep the reference for later calls; reading CurrentSymbol while building them would
// touch a member that does not exist yet.
TAlertSymbols::TAlertSymbols(TOrderAlertForm& form)
    : TSymbolComposer(ComposerLinks(*this, form), orderpanels::AlertFormSymbolComposerStyle()), form_(form)
{
}

// The box is modal but still lets the window handle messages, so another order message can be
// asked for while it is open. The status set to 1 around the box makes such a request return 0 at
// once, a value that is no button's. Without a BookKeepLink the box is shown with no such guard.
int TAlertSymbols::AskOrderMessage(const std::string& text, const std::string& caption)
{
    form_.EnsureBookKeep();
    if (form_.BookKeepLink && form_.BookKeepLink->GetErrMsgStatus())
        return 0;
    if (form_.BookKeepLink)
        form_.BookKeepLink->SetErrMsgStatus(1);
    const int answer = MessageBox(form_.Handle(), text.c_str(), caption.c_str(), MB_OKCANCEL | MB_TOPMOST);
    // The status has to be reset after every answer; left at 1, each later call would return 0
    // without showing its box.
    if (form_.BookKeepLink)
        form_.BookKeepLink->SetErrMsgStatus(0);
    return answer;
}

// Passes the address of CurrentSymbol, so the activation can change the slot itself. A null quote
// is ignored and leaves the slot as it was.
void TAlertSymbols::RegisterQuote(records::TQuoteSymbolRecord* quote)
{
    form_.EnsureBookKeep();
    if (quote && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&CurrentSymbol, quote, 0);
}

void TAlertSymbols::FocusFuturesCombo(TComboBox* combo)
{
    if (combo && form_.FutPanel && form_.FutPanel->Enabled() && combo->Visible() && combo->Enabled())
        combo->SetFocus();
}

// True does not promise a code: when no contract is found and the user presses OK, the method goes
// on with a null record and leaves code as the caller passed it. A caller that needs a contract
// has to check code as well.
bool TAlertSymbols::ResolveContractSymbol(TComboBox* combo, std::string& code)
{
    form_.EnsureBookKeep();
    if (!combo)
        return false;
    // A blank text with a Tag other than 0 passes, because the Tag may still hold the record of a
    // contract.
    if (Trimmed(combo->Text()).empty() && combo->Tag() == 0) {
        form_.ShowOrderMessage("請輸入商品代碼！", "下單訊息(M) - 查無商品");
        FocusFuturesCombo(combo);
        return false;
    }
    // A combo without items can only keep its record in the Tag; one with items gives the object
    // of the selected row.
    auto* symbol = combo->ItemCount() == 0 ? reinterpret_cast<records::SymbolRecord*>(combo->Tag())
                                           : static_cast<records::SymbolRecord*>(combo->SelectedObject());
    if (!symbol && form_.FormBox(kContinueOrChange, "下單訊息(M) - 查無此商品！", MB_OKCANCEL) != IDOK) {
        FocusFuturesCombo(combo);
        return false;
    }
    form_.OrdSym->Attach(symbol);
    // Resolving the same contract twice registers its quote once. After a null record the Tag
    // becomes 0, so a blank text asks for a code the next time.
    if (combo->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        if (symbol)
            RegisterQuote(FindQuoteFor(form_.OrdSym->GetKey()));
        combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    if (symbol)
        code = CodeOf(form_.OrdSym->GetKey());
    return true;
}

void TAlertSymbols::ReportMonthError()
{
    form_.ShowOrderMessage(kMonthError, kMonthCaption);
}

void TAlertSymbols::RefuseWeek(const std::string& month)
{
    form_.FormBox("「" + Trimmed(month) + "」不是有效的週別月份！", kMonthCaption, MB_OK);
}

bool TAlertSymbols::GoOnWithoutContract(TComboBox* product)
{
    if (form_.FormBox(kContinueOrChange, "下單訊息(M) - 查無此商品！", MB_OKCANCEL) == IDOK)
        return true;
    FocusFuturesCombo(product);
    return false;
}

// The contract is the object of the month row; the product combo only remembers it in its Tag.
// Failures show a message when report is 1 and are silent for any other value. Unlike
// ResolveContractSymbol, a symbol without a quote record is refused here, and the user is not
// offered to go on.
bool TAlertSymbols::ResolveSpreadSymbol(TComboBox* product, TComboBox* month, int report, std::string& code)
{
    form_.EnsureBookKeep();
    auto* symbol =
        month && month->ItemIndex() >= 0 ? static_cast<records::SymbolRecord*>(month->SelectedObject()) : nullptr;
    if (!symbol) {
        if (report == 1)
            form_.ShowOrderMessage("查無此商品！", "下單訊息 - 查無此商品！");
        return false;
    }
    form_.OrdSym->Attach(symbol);
    records::TQuoteSymbolRecord* quote = FindQuote(form_.OrdSym->GetKey());
    if (!quote) {
        if (report == 1)
            form_.ShowOrderMessage("查無此商品！", "下單訊息 - 查無此商品！");
        return false;
    }
    // The Tag is compared before it is overwritten, since it is the only record of which contract
    // was registered last. The code is still written when nothing changed.
    if (product && product->Tag() != reinterpret_cast<std::intptr_t>(symbol)) {
        RegisterQuote(quote);
        product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    }
    code = CodeOf(form_.OrdSym->GetKey());
    return true;
}

} // namespace triggerpad

// Adds MB_TOPMOST to the caller's flags. Unlike AskOrderMessage, it neither reads nor sets the
// order message status, so it also shows while another order message is open.
int TOrderAlertForm::FormBox(const std::string& text, const std::string& caption, UINT flags)
{
    return MessageBox(Handle(), text.c_str(), caption.c_str(), flags | MB_TOPMOST);
}
