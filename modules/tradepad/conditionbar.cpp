// The conditional-order bar: a touch-price condition on a futures or option symbol, sent to the
// order server with the composed order (ConditionBegin, ConditionOrder, ConditionEnd) or alone
// as an e-mail notice.
#include "modules/tradepad/conditionbar.h"

#include "modules/tradepad/coderow.h"
#include "modules/tradepad/shared/foreignfuturestab.h"
#include "modules/tradepad/shared/futurestab.h"
#include "modules/tradepad/shared/optiontab.h"
#include "modules/tradepad/shared/stocktab.h"
#include "platform/ui/form.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/forminputpasswd.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/conditionrecord.h"
#include "common/records/orderrecords.h"
#include "components/controls/pages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QLineEdit>

#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace {

constexpr const char* RefusedCaption = "下單訊息(M) - 無法下單";
constexpr const char* ConditionField = "LAST";

// The bar's fixed tables, read up to the first row with an empty code.
TCodeRow ConditionKindTable[] = {{"0", "觸價"}, {"1", "觸量"}, {"", ""}};
// The codes drive SpeedButton601Click, while ComboBox602Exit finds the rows by name; a changed
// name must be changed there as well.
TCodeRow ConditionMarketTable[] = {{"1", "期貨"}, {"2", "選擇權"}, {"", ""}};
// The name is sent, not the code: BuildConditionRecord copies the combo's text, such as ">=", into
// the record. Rewording an entry changes the order data.
TCodeRow ComparisonTable[] = {{"0", ">"}, {"1", ">="}, {"2", "<"}, {"3", "<="}, {"", ""}};

// The risk notice the user confirms before every condition.
constexpr const char* RiskNotice = "１．條件單的設定與觸價機制會受網路品質影響，不能保證條件下單絕無風險，請客戶於委\n"
                                   "　　託前仔細評估可承擔之風險。\n"
                                   "\n"
                                   "２．由於期交所採逐筆撮合且每筆交易揭示，故委託市價時成交價可能非所見之揭示價位。\n"
                                   "\n"
                                   "３．每一條件設定僅於該交易日有效，收盤後若行情未達比價條件則該比價設定自動消失，\n"
                                   "　　不會延續至下一個交易日。\n"
                                   "\n"
                                   "４．條件下單設定時不會檢查保證金，但到價送單時仍會檢查保證金是否足夠，請客戶於設\n"
                                   "　　定條件時自行做好保證金的控管。\n";

// Items keep pointers into the table, so it must outlive the combo, as the static tables above do.
// The walk has no other end than a row with an empty code; the code "0" is a character and does
// not stop it.
void FillBarCombo(TComboBox* combo, TCodeRow* table)
{
    combo->Clear();
    for (TCodeRow* row = table; row->Code[0] != '\0'; ++row)
        combo->AddItem(row->Name, row);
    combo->SetItemIndex(0);
}

// ASCII letters in upper case; the trail byte of a double-byte character is left as it is.
std::string UpperAscii(const std::string& cp950)
{
    std::string out = cp950;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        // In code page 950 a trail byte can have the value of a letter: in 0xA4 0x61 the second
        // byte equals 'a', and raising it to 0x41 would make another character. Both bytes are
        // therefore stepped over; a lead byte at the very end simply ends the loop.
        if (byte >= 0x81 && byte <= 0xFE) {
            ++i;
            continue;
        }
        if (byte >= 'a' && byte <= 'z')
            out[i] = static_cast<char>(byte - 'a' + 'A');
    }
    return out;
}

// How the bar shows a symbol: an option by its name, anything else by its settlement month and
// name; from the quote record when there is one.
std::string ConditionDisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* symbol, int kind)
{
    // The quote record wins when both are given. On this path the caller's kind decides, 3 meaning
    // an option; below, the order symbol's own sexc does. With neither record the text is empty.
    if (quote) {
        TSymbol s(quote);
        const std::string name = plat::Cp950ToUtf8(s.GetText(fields::NAME).bytes);
        if (kind == 3)
            return name;
        return plat::Cp950ToUtf8(s.GetText(fields::SETMON).bytes) + " " + name;
    }
    if (!symbol)
        return std::string();
    const TOrdSym ordSym(symbol);
    const std::string name = plat::Cp950ToUtf8(ordSym.GetName().bytes);
    if (symbol->Key.sexc == 3)
        return name;
    return plat::Cp950ToUtf8(ordSym.GetContractMonthText().bytes) + " " + name;
}

records::TQuoteSymbolRecord* QuoteOf(const records::TSymbolKey& key)
{
    // FindSymbol takes a pointer it could write through; the copy keeps the caller's key
    // unchanged. An unbound link function counts as not found.
    records::TSymbolKey copy = key;
    return pricelink::FindSymbol ? pricelink::FindSymbol(&copy) : nullptr;
}

// Copies a text into a NUL-terminated slot; false when it does not fit whole.
bool PutSlot(char* slot, std::size_t size, const std::string& text)
{
    // A text as long as the slot is refused too, because the terminator needs a byte: a slot of 8
    // takes 7 characters. A refusal leaves the slot as it was.
    if (text.size() >= size)
        return false;
    std::memset(slot, 0, size);
    std::memcpy(slot, text.data(), text.size());
    return true;
}

} // namespace

// The links are kept for the bar's whole life, and its methods reach the form's controls and state
// through them.
TConditionBar::TConditionBar(TConditionBarLinks links) : form_(std::move(links)) { }

// Does nothing unless bit 2 of the packet order type is set. Ticking puts the condition button
// exactly where the order button stood and opens the panel; unticking reverses this.
void TConditionBar::CheckBoxCondClick(TComponent*)
{
    TConditionBarLinks& f = form_;
    if (!f.CfgCover || (f.CfgCover->GetPacketOrderType() & 2) == 0)
        return;
    // The space between BtnRefresh and BtnOrderFast, reused to the left of BtnClear. Example:
    // refresh at 10 with width 50 and fast at 64 give a gap of 4.
    const int gap = f.BtnOrderFast->Left() - f.BtnRefresh->Left() - f.BtnRefresh->Width();
    if (f.CheckBoxCond->Checked()) {
        f.BtnCndOrder->SetLeft(f.BtnOrder->Left());
        f.BtnCndOrder->SetVisible(true);
        f.BtnOrder->SetVisible(false);
        f.BtnClear->SetLeft(f.BtnCndOrder->Left() + f.BtnCndOrder->Width() + gap);
        f.PanelCndOrder->SetVisible(true);
        InitConditionBar();
        // The form grows once however often the box is ticked.
        if (!ConditionBarGrown) {
            f.Window->SetHeight(f.Window->Height() + f.PanelCndOrder->Height());
            ConditionBarGrown = true;
        }
    } else {
        f.BtnCndOrder->SetVisible(false);
        f.BtnOrder->SetVisible(true);
        if (f.CfgCover->GetBtnClearChangePos())
            f.BtnClear->SetLeft(f.BtnBulkTicket->Left());
        else
            f.BtnClear->SetLeft(f.BtnOrder->Left() + f.BtnOrder->Width() + gap);
        f.PanelCndOrder->SetVisible(false);
        // Shrinks only what was grown. Without the mark, a call with the box already unticked
        // would cut the window's height each time.
        if (ConditionBarGrown) {
            f.Window->SetHeight(f.Window->Height() - f.PanelCndOrder->Height());
            ConditionBarGrown = false;
        }
    }
}

// Runs on every tick of the box, so symbol, price and comparison from an earlier use are discarded
// rather than brought back.
void TConditionBar::InitConditionBar()
{
    TConditionBarLinks& f = form_;
    FillBarCombo(f.ComboBox604, ConditionKindTable);
    // Disabled after filling, which leaves the user with the first row, the touch price.
    f.ComboBox604->SetEnabled(false);
    FillBarCombo(f.ComboBox601, ConditionMarketTable);
    FillBarCombo(f.ComboBox603, ComparisonTable);
    f.ComboBox602->Clear();
    f.ComboBox602->SetText(std::string());
    // A zero tag means no symbol is held, and SendConditionOrder refuses on it. It is reset
    // together with the text, or an emptied box would still stand for the old symbol.
    f.ComboBox602->SetTag(0);
    f.Edit601->Clear();
    for (TComboBox* combo : {f.ComboBox601, f.ComboBox602, f.ComboBox603, f.ComboBox604}) {
        combo->SetFontColor(clYellow);
        combo->SetColor(clBlack);
    }
    f.Edit601->SetFontColor(clYellow);
    f.Edit601->SetColor(clBlack);
    f.Label9->SetFontColor(clRed);
    // The picker button's picture is not shipped: its caption says what it opens.
    if (f.SpeedButton601->Caption().empty())
        f.SpeedButton601->SetCaption("...");
}

// Turns the typed text into an order symbol. On success the record is listed first, shown by its
// display text and held in the combo's Tag, from which the sending methods read it.
void TConditionBar::ComboBox602Exit(TComponent*)
{
    TConditionBarLinks& f = form_;
    const std::string typed = f.ComboBox602->Text();
    // The length is measured in code page 950 bytes, in which a Chinese character counts as two:
    // five of them already make 10.
    const std::string text = plat::Utf8ToCp950(typed);
    if (text.empty() || text.size() > 10)
        return;
    // The length is tested before the dash: ten bytes always give kind 3, an option. Shorter texts
    // with a dash, such as "ABC1-2", give 5, and "ABC12" keeps 0xFFFF, no particular kind.
    std::uint16_t kind = 0xFFFF;
    if (text.size() == 10)
        kind = 3;
    else if (text.find('-') != std::string::npos)
        kind = 5;
    records::TSymbolKey key{};
    key.exc = 2;
    key.sexc = kind;
    records::PutField(key.sno, UpperAscii(text));
    records::SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    records::TQuoteSymbolRecord* quote = QuoteOf(key);
    const int keyKind = kind == 0xFFFF ? -1 : kind;

    // The combo shows the held symbol under the text it was listed with (by this handler, or by
    // a symbol picked or linked into the bar, which lists an option by its quote name alone).
    auto* held = reinterpret_cast<records::SymbolRecord*>(f.ComboBox602->Tag());
    const int heldItem = held ? f.ComboBox602->IndexOfObject(held) : -1;
    // The box shows a display text, not a code, so leaving it unedited makes the lookup above
    // fail. Comparing with the held symbol's texts recognises this case; without it the question
    // below would appear on every such exit.
    if (!symbol && held &&
        ((heldItem >= 0 && f.ComboBox602->ItemText(heldItem) == typed) ||
         ConditionDisplayText(QuoteOf(held->Key), held, keyKind) == typed))
        return;
    if (!symbol) {
        // Cancel empties the box and returns to it; the other answer leaves the typed text in
        // place to be corrected. The focus is set only where the box can take it.
        if (f.ShowOrderBox(f.LanguageText(30182), f.LanguageText(30183), MB_OKCANCEL | MB_ICONQUESTION, false) ==
            IDCANCEL) {
            f.ComboBox602->SetText(std::string());
            if (f.ComboBox602->isVisible() && f.ComboBox602->isEnabled())
                f.ComboBox602->SetFocus();
        }
        return;
    }
    // With a quote the kind derived from the typed text decides, without one the order symbol's
    // own sexc does.
    const bool option = quote ? kind == 3 : symbol->Key.sexc == 3;
    f.ComboBox601->SetItemIndex(f.ComboBox601->IndexOf(option ? "選擇權" : "期貨"));
    const std::string display = ConditionDisplayText(quote, symbol, keyKind);
    // An earlier entry of the same record is removed first, so a symbol stands in the list once
    // and the latest is on top.
    const int earlier = f.ComboBox602->IndexOfObject(symbol);
    if (earlier >= 0)
        f.ComboBox602->DeleteItem(earlier);
    f.ComboBox602->InsertItem(0, display, symbol);
    f.ComboBox602->SetItemIndex(0);
    f.ComboBox602->SetText(display);
    // The box is narrow: it shows the text from its start, the settlement month first.
    if (QLineEdit* edit = f.ComboBox602->lineEdit())
        edit->setCursorPosition(0);
    // The Tag holds the record's address and is cast back in SendConditionOrder and
    // BuildConditionRecord; the bar does not free it.
    f.ComboBox602->SetTag(reinterpret_cast<std::intptr_t>(symbol));
}

void TConditionBar::SpeedButton601Click(TComponent*)
{
    TConditionBarLinks& f = form_;
    const auto* row = static_cast<const TCodeRow*>(f.ComboBox601->SelectedObject());
    if (!row)
        return;
    const std::string code = records::FieldString(row->Code);
    // Table code "1" (futures) becomes picker kind 2 and "2" (options) kind 3; another code gives
    // 0, which opens no picker.
    const std::int32_t kind = code == "1" ? 2 : code == "2" ? 3 : 0;
    if (kind != 0)
        f.ShowSymbolPicker(f.SpeedButton601, kind, 1);
}

// The notice alone needs no ticket, so null is passed; SendConditionOrder asks for one in order
// mode only. An unbound OnLine counts as being offline.
void TConditionBar::SpeedButton602Click(TComponent*)
{
    TConditionBarLinks& f = form_;
    if (brokerlink::OnLine && brokerlink::OnLine())
        SendConditionOrder(records::ConditionModeNotice, nullptr);
    else
        f.ShowOrderBox(f.LanguageText(30207), f.LanguageText(30173), MB_OK, false);
}

// The checks run from connection to account to password, and the first that fails ends the press.
// A zero account tag ends it without a message.
void TConditionBar::BtnCndOrderClick(TComponent*)
{
    TConditionBarLinks& f = form_;
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        f.ShowOrderBox(f.LanguageText(30207), f.LanguageText(31170), MB_OK, false);
        return;
    }
    if (f.ComboBox1->Tag() == 0)
        return;
    if (f.ComboBox1->ItemCount() == 0 || f.ComboBox1->ItemIndex() < 0) {
        f.ShowOrderBox(f.LanguageText(30135), f.LanguageText(31170), MB_OK, false);
        f.ComboBox1->SetFocus();
        return;
    }
    // The order password, once per window; this press ends with the dialog either way.
    if (!f.PasswordConfirmed) {
        if (InputOrderPassword(std::string(), 1))
            f.PasswordConfirmed = true;
        return;
    }
    // Lives until the handler returns. SendConditionOrder fills it and converts it into an order
    // record before sending, and does not take it over.
    auto ticket = std::make_unique<TOrderForm>();
    SendConditionOrder(records::ConditionModeOrder, ticket.get());
    // The focus returns to the price entry whether or not the order went out, as the result is not
    // asked for. Pages 0 and 6 share the stock tab; pages without a case keep the focus where it
    // is.
    switch (f.ActivePageNumber()) {
    case 0:
    case 6:
        f.FStockTab->FocusPriceEntry(true);
        break;
    case 2:
        f.FFuturesTab->FocusPriceEntry(true);
        break;
    case 3:
        f.FOptionTab->FocusPriceEntry(true);
        break;
    case 4:
        f.FForeignFuturesTab->FocusPriceEntry(true);
        break;
    default:
        break;
    }
}

// Collects account, symbol, the user's consent, the order and the condition, and then talks to the
// server. Each local refusal comes before ConditionBegin, so no batch is opened for incomplete
// data. True means that the batch was closed without an error code and, in order mode, that the
// order was accepted as well.
bool TConditionBar::SendConditionOrder(std::int32_t mode, TOrderForm* ticket)
{
    TConditionBarLinks& f = form_;
    auto* pairRecord = reinterpret_cast<records::AccountPairRecord*>(f.ComboBox1->Tag());
    if (!pairRecord)
        return false;
    const TAcctPair pair(pairRecord);
    records::AccountHeader header = pair.GetAccountKey();
    // A condition without a symbol would be stored empty on the server.
    if (f.ComboBox602->Tag() == 0) {
        f.ShowOrderBox(f.LanguageText(30182), f.LanguageText(30183), MB_OK, false);
        if (f.ComboBox602->isVisible() && f.ComboBox602->isEnabled())
            f.ComboBox602->SetFocus();
        return false;
    }
    if (f.ShowOrderBox(RiskNotice, f.LanguageText(30717), MB_OKCANCEL, false) != IDOK)
        return false;

    // Stays zeroed in notice mode, where no order is composed or sent.
    records::TOrderRecord order{};
    if (mode == records::ConditionModeOrder) {
        if (!ticket)
            return false;
        records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
        // Must precede the account check, which goes through BookKeepLink.
        f.EnsureBookKeep();
        if (!f.BookKeepLink->CheckOrderAccount01(nullptr, account, 73))
            return false;
        if (!f.CheckOrderAccount02(dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage()), account))
            return false;
        // The order takes two steps: the tab's entries go into the ticket, and the ticket into the
        // record ConditionOrder sends.
        if (!f.ComposeOrder(ticket, account, pairRecord))
            return false;
        if (!ticket->ToOrderRecord(order)) {
            f.ShowOrderBox("SendConditionOrder() - ToOrderRecord failed.", RefusedCaption, MB_OK, false);
            return false;
        }
    }
    records::TConditionRecord condition{};
    if (!BuildConditionRecord(condition, ConditionField, mode))
        return false;

    // Every failure is shown: a condition the user believes stored must not be missing silently.
    const auto showLinkCode = [&f](const char* step, std::int32_t code) {
        f.ShowOrderBox(std::string(step) + "() - " + std::to_string(code), RefusedCaption, MB_OK, false);
    };
    // Both ends are required before the first is called; a begin without an end to follow would
    // leave the batch open.
    if (!brokerlink::ConditionBegin || !brokerlink::ConditionEnd)
        return false;
    if (const std::int32_t code = brokerlink::ConditionBegin(&header, &condition); code != 0) {
        showLinkCode("ConditionBegin", code);
        return false;
    }
    std::int32_t orderCode = 0;
    if (mode == records::ConditionModeOrder) {
        records::ReportEntry* entry = nullptr;
        // An unbound function gives -1, which is then reported like any other order failure once
        // the batch is closed.
        orderCode = brokerlink::ConditionOrder ? brokerlink::ConditionOrder(&header, &order, &entry) : -1;
    }
    // The condition batch is the link's, whatever became of the order: it is closed in any case.
    const std::int32_t endCode = brokerlink::ConditionEnd(&header, &condition);
    if (orderCode != 0) {
        // The order's own code, as the order button shows it.
        const std::int32_t code = orderCode > 5 ? orderCode - 5 : orderCode;
        // Codes above 5 were lowered by 5, so 9 is shown like 4, and 1007 like 1002. Codes 1001 to
        // 1006 pick the texts 148, 150, 151, 152, 153 and 154: 149 is passed over because it is
        // the caption. Anything else, such as -1, is shown as a bare number.
        if (code == 4)
            f.ShowOrderBox(f.LanguageText(30097), f.LanguageText(30173), MB_OK, false);
        else if (code >= 1001 && code <= 1006)
            f.ShowOrderBox(f.LanguageText(148 + code - 1001 + (code > 1001 ? 1 : 0)), f.LanguageText(149), MB_OK,
                           false);
        else
            showLinkCode("ConditionOrder", code);
        return false;
    }
    if (endCode != 0) {
        showLinkCode("ConditionEnd", endCode);
        return false;
    }
    // Reached only when order and batch both returned 0, so a refused order keeps its entries for
    // another try. A notice alone never clears the order fields.
    if (mode == records::ConditionModeOrder && f.ClearAfterOrderOn)
        f.ClearAfterOrder();
    return true;
}

// Fills the record from the bar's controls. Without a held symbol it stays all zero and the result
// is still true, which is why SendConditionOrder tests the Tag beforehand. False means the price
// was refused and the user has been told.
bool TConditionBar::BuildConditionRecord(records::TConditionRecord& record, const char* field, std::int32_t mode)
{
    TConditionBarLinks& f = form_;
    std::memset(&record, 0, sizeof record);
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(f.ComboBox602->Tag());
    if (!symbol)
        return true;
    const std::string price = plat::Utf8ToCp950(f.Edit601->Text());
    // The price goes as typed: one longer than its slot is refused, never cut to another price.
    if (price.empty() || price.size() >= sizeof record.Second3) {
        f.ShowOrderBox(f.LanguageText(30718), f.LanguageText(168), MB_OK, false);
        if (f.Edit601->isVisible() && f.Edit601->isEnabled())
            f.Edit601->SetFocus();
        return false;
    }
    PutSlot(record.First1, sizeof record.First1, records::FieldString(symbol->Key.sno));
    PutSlot(record.First2, sizeof record.First2, field);
    PutSlot(record.Second3, sizeof record.Second3, price);
    PutSlot(record.Condition, sizeof record.Condition, f.ComboBox603->Text());
    // The same mode decides in SendConditionOrder whether an order follows, so the record and the
    // calls agree.
    record.KindMask = static_cast<std::uint32_t>(mode);
    return true;
}
