// The emerging-stock tab's handlers: its side and trade kind, the typed code resolved into an
// emerging stock (a listed code is offered to the securities tab), the recommended brokers of the
// stock and the price entry.
#include "modules/tradepad/emergingtab.h"
#include "modules/tradepad/shared/emergingpanel.h"
#include "modules/tradepad/shared/orderpanels.h"

#include "modules/tradepad/coderow.h"
#include "platform/ui/form.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/shared/stocktab.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/orderconfig.h"
#include "common/forms/bitbtncolorhook.h"
#include "common/forms/synclist.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"
#include "components/controls/pages.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/updown.h"
#include "platform/ui/checkbox.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "modules/tradepad/orderformsync.h"

#include <cstring>
#include <string>
#include <utility>

namespace {

// The sub-exchange that marks an order symbol as an emerging stock. cbbName1Exit treats a symbol
// with another value as a listed one and offers the securities tab.
constexpr std::uint16_t kEmergingSubExchange = 4;
// The symbol key's code field holds 19 characters and its terminator.
constexpr std::size_t kMaxCode = sizeof(records::TSymbolKey::sno) - 1;

// Yes moves the entry to the securities tab and No stays here, so the box must keep its MB_YESNO
// buttons for this wording to fit.
const char* const ListedQuestion =
    "欲下上市/櫃股票請選擇《證券類別》\n現在切換到上市/櫃下單請按『是(Y)』\n回到興櫃下單請按『否(N)』 ";

// The binding is a function pointer that may be unset, so it is tested before the call; unset
// counts as offline.
bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

// Cuts blanks at both ends and keeps those inside; only the space character counts, not tabs. " 12
// 3 " has its first non-blank at 1 and its last at 4, which gives 4 characters, "12 3".
std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The first character of the chosen row's list code, or 0 when there is none, so callers can
// compare it with a letter without testing for an empty choice.
char RowLetter(TComboBox* combo)
{
    const std::string code = orderpanels::SelectedListCode(combo, false);
    return code.empty() ? 0 : code[0];
}

// "code name" of the quote symbol when there is one, else of the order symbol (code page 950).
std::string DisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* symbol)
{
    // At least one of the two pointers must be set: without a quote the order symbol is
    // dereferenced untested.
    if (quote) {
        TSymbol q(quote);
        return orderpanels::SymbolDisplayText(records::FieldText(q.GetKey().sno).bytes, q.GetText(fields::NAME).bytes);
    }
    return orderpanels::SymbolDisplayText(records::FieldText(symbol->Key.sno).bytes, TOrdSym(symbol).GetName().bytes);
}

// Null is accepted and gives false, so callers can pass a symbol box's Tag without checking it.
// The two letters are compared case-sensitively, and only on the emerging sub-exchange.
bool IsAuCode(const records::SymbolRecord* symbol)
{
    return symbol && symbol->Key.sexc == kEmergingSubExchange && std::strncmp(symbol->Key.sno, "AU", 2) == 0;
}

} // namespace

TEmergingTab::TEmergingTab(TEmergingTabLinks links)
    : RecordLines(std::make_unique<TRcdSymInfo>()), form_(std::move(links))
{
    // The emerging tab starts on buy.
    Side = 0;
}

// Defined here, where TRcdSymInfo's header is included: the unique_ptr needs the complete type to
// delete it, and the class header only forward-declares it.
TEmergingTab::~TEmergingTab() = default;

// Looks the code up first under the exchange the letter maps to, then with the sub-exchange left
// open. True means that either lookup hit, so a caller must still test combo's Tag: it is 0 when
// only the open lookup found the code. On failure the Tag is left as it was, and cbbName1Exit
// zeroes it itself.
bool TEmergingTab::ResolveEmergingSymbol(TComboBox* combo, char letter, std::string& code)
{
    TEmergingTabLinks& f = form_;
    f.EnsureBookKeep();
    code.clear();
    if (!combo)
        return false;
    const std::string text = Trimmed(combo->Text());
    if (text.empty()) {
        f.ShowOrderBox(f.LanguageText(30180), f.LanguageText(30181), MB_OK | MB_ICONWARNING, true);
        combo->SetFocus();
        return false;
    }
    // Entries picked from the list read "code name", so only the part before the first blank is
    // the code: "1234 ABC" gives "1234". Without a blank, find returns npos and the whole text is
    // taken.
    code = plat::Utf8ToCp950(text.substr(0, text.find(' ')));
    // These starting values stand when the exchange binding is not loaded; -1 becomes 0xFFFF in
    // the key's unsigned field, the same value the second lookup uses.
    std::int16_t exchange = 1, subExchange = -1;
    if (bookkeep::GetExchangeByTran)
        bookkeep::GetExchangeByTran(letter, &exchange, &subExchange, 0);
    records::TSymbolKey key{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(subExchange);
    records::SymbolRecord* first = nullptr;
    records::SymbolRecord* second = nullptr;
    // A typed code longer than the key's code field names no symbol: it is not cut to fit.
    if (code.size() <= kMaxCode && brokerlink::FindOrderSymbol) {
        records::PutField(key.sno, code);
        first = brokerlink::FindOrderSymbol(&key);
        if (!first) {
            // 0xFFFF widens the search beyond the mapped sub-exchange. The key keeps this value,
            // so the quote lookup further down uses it as well.
            key.sexc = 0xFFFF;
            second = brokerlink::FindOrderSymbol(&key);
        }
    }
    if (!first && !second) {
        // Cancel empties the box and returns to it, provided it is visible; the other answer
        // leaves the typed text to be corrected. Both end in false.
        if (f.ShowOrderBox(f.LanguageText(30182), f.LanguageText(30183), MB_OKCANCEL | MB_ICONQUESTION, true) ==
                IDCANCEL &&
            combo->Visible()) {
            combo->SetText(std::string());
            combo->SetFocus();
        }
        return false;
    }
    // The quote library keys exchange 16's codes with a leading "2"; a code that no longer fits
    // the key once prefixed has no quote rather than another symbol's.
    records::TSymbolKey quoteKey = key;
    const std::string quoteCode = quoteKey.exc == 16 ? "2" + code : code;
    records::TQuoteSymbolRecord* quote = nullptr;
    if (quoteCode.size() <= kMaxCode && pricelink::FindSymbol) {
        records::PutField(quoteKey.sno, quoteCode);
        quote = pricelink::FindSymbol(&quoteKey);
    }
    // The form's current quote symbol is passed by address, and only when the quote differs from
    // it, so resolving the same code again does not activate it twice.
    if (quote && quote != f.CurrentQuoteSymbol && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&f.CurrentQuoteSymbol, quote, 0);
    // The Tag carries the order symbol's pointer, which the other handlers cast back. It takes
    // only the first lookup's result; a code found by the open lookup alone stores 0, which
    // cbbName1Exit handles as not emerging.
    combo->SetTag(reinterpret_cast<std::intptr_t>(first));
    return true;
}

void TEmergingTab::cbbBS1Change(TComponent*)
{
    TEmergingTabLinks& f = form_;
    if (!OrderLinkOnLine())
        return;
    const char side = RowLetter(f.cbbBS1);
    // Any letter but S counts as buy, also when no row is chosen, while the button colours below
    // change only for a definite B or S.
    Side = side == 'S' ? 1 : 0;
    if ((side == 'B' || side == 'S') && f.SideButtonHook(0) && f.SideButtonHook(1)) {
        const TColor pressed = static_cast<TColor>(140 | (140 << 8) | (140 << 16));
        f.SideButtonHook(0)->SetColor(side == 'B' ? pressed : clBtnFace);
        f.SideButtonHook(1)->SetColor(side == 'S' ? pressed : clBtnFace);
    }
    f.PaintPanelsBySide(f.PanelNtcStk, Side);
    // The default price is filled in only when the symbol box has items and the price is blank, so
    // a typed price is never overwritten. KeepQuantityOnce is asked last, only once the other two
    // conditions hold.
    if (f.cbbName1->ItemCount() > 0 && Trimmed(f.edtPrice1->Text()).empty() && !f.KeepQuantityOnce())
        f.edtPrice1->SetText(
            f.DefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(f.cbbName1->Tag()), Side == 1 ? 'S' : 'B'));
}

void TEmergingTab::cbbShare1Change(TComponent*)
{
    TEmergingTabLinks& f = form_;
    const char kind = RowLetter(f.cbbShare1);
    if (kind != 'C' && kind != 'D')
        return;
    if (const KMWCOLOR* colors = f.OrderConfig ? f.OrderConfig->GetKMWCOLORPtr() : nullptr) {
        // Whole shares take the boxes' own colour, odd shares the odd-lot colour.
        const TColor color = colors->Slots[kind == 'C' ? 3 : 11];
        for (TComboBox* combo : {f.cbbShare1, f.cbbBS1, f.cbbName1, f.cbbHolder1})
            combo->SetColor(color);
        for (TEdit* edit : {f.edtUnit1, f.edtPrice1})
            edit->SetColor(color);
    }
    if (!f.KeepQuantityOnce()) {
        // A set-up value that is missing, not a number, zero or negative empties the quantity; "5"
        // writes "5".
        const int lots = StrToIntDef(Trimmed(f.OrderSetupValue(0, kind == 'C' ? "C" : "D")), 0);
        f.edtUnit1->SetText(lots > 0 ? std::to_string(lots) : std::string());
    }
    f.lblUnit1->SetCaption(f.LanguageText(30196));
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(f.cbbName1->Tag());
    // AU codes are refused for odd shares on this page. The same rule stands in cbbName1Exit,
    // because the user may choose the kind and the code in either order; change both together.
    if (kind == 'D' && f.PageControl1->ActivePage() == f.TabSheet5 && IsAuCode(symbol)) {
        f.ShowOrderBox(f.LanguageText(170), f.LanguageText(31170), MB_OK | MB_ICONWARNING, false);
        f.cbbName1->SetText(std::string());
        f.cbbName1->SetTag(0);
        f.edtPrice1->SetText(std::string());
        FClearEmergingPrice = true;
        f.FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    f.SetQuantityLimits();
    f.FStockTab->ShowTradeUnit();
}

// Takes the entry through its stages: resolve, leave on an index, send a listed code to the
// securities tab, refuse AU codes in odd shares, then tell the linked windows and load the
// brokers. Each early return keeps a rejected code from being broadcast or listed as recent.
void TEmergingTab::cbbName1Exit(TComponent*)
{
    TEmergingTabLinks& f = form_;
    if (Trimmed(f.cbbName1->Text()).empty())
        return;
    std::string code;
    if (!ResolveEmergingSymbol(f.cbbName1, 'E', code)) {
        f.cbbName1->SetTag(0);
        f.FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(f.cbbName1->Tag());
    records::TQuoteSymbolRecord* quote = nullptr;
    if (symbol) {
        records::TSymbolKey key = symbol->Key;
        // The lookup uses the resolved order symbol's own key, not the typed text.
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(symbol);
    }
    f.EnsureBookKeep();
    if (quote && bookkeep::bIsIndexSymbol && f.BookKeepLink && f.BookKeepLink->bIsIndexSymbol(quote, 1))
        return;
    // Built before the box is emptied below, since the securities tab is handed this text. With
    // neither record found, the box's own text is used.
    const std::string display = symbol || quote ? plat::Cp950ToUtf8(DisplayText(quote, symbol)) : f.cbbName1->Text();
    // A null symbol comes here too: the code exists, but not under the exchange the letter maps
    // to.
    if (!symbol || symbol->Key.sexc != kEmergingSubExchange) {
        const HWND owner = f.Window->Handle();
        const int answer =
            MessageBox(owner, ListedQuestion, f.LanguageText(3078).c_str(), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
        f.cbbName1->SetText(std::string());
        f.FTexts->ResetEmergingQuoteLine(true);
        if (answer != IDYES) {
            if (f.cbbName1->Visible())
                f.cbbName1->SetFocus();
            return;
        }
        // The listed code goes to the securities tab, which resolves it anew.
        f.PreviousSheet = dynamic_cast<TTabSheetes*>(f.PageControl1->ActivePage());
        f.PageControl1->SetActivePage(f.TabSheet1);
        // Called by hand after the page is set, so the form's page-change work is done before the
        // stock tab takes over the entry.
        f.PageControl1Change(f.PageControl1);
        f.FStockTab->TakeOverEntry(display, symbol);
        return;
    }
    if (f.PageControl1->ActivePage() == f.TabSheet5 && RowLetter(f.cbbShare1) == 'D' && IsAuCode(symbol)) {
        f.ShowOrderBox(f.LanguageText(170), f.LanguageText(31170), MB_OK | MB_ICONWARNING, false);
        f.cbbName1->SetText(std::string());
        f.cbbName1->SetTag(0);
        f.edtPrice1->SetText(std::string());
        f.FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    // A symbol that came from a linked window is not broadcast again, or the windows would echo it
    // to each other. The mark is dropped below whether or not anything was sent, so it covers one
    // entry only.
    if (!FSymbolFromLink && f.ChildStatus != 4 && f.CfgCover->GetSync() && f.FSync->SyncIn) {
        // Earlier data is cleared first, so the broadcast carries just this one key.
        f.FSync->SyncIn->ClearData();
        f.FSync->SyncIn->AddData(0, sizeof symbol->Key, &symbol->Key);
        f.FSync->SyncIn->Broadcast();
    }
    FSymbolFromLink = false;
    f.AddRecentSymbol(f.cbbName1, display);
    LoadRecommendedBrokers();
    f.NotifyOwnerCaption(1);
    f.FTexts->RefreshEmergingHint(false);
}

void TEmergingTab::cbbName1Change(TComponent*)
{
    TEmergingTabLinks& f = form_;
    // Runs before the default quantity is written, so that the keep-once mark is in place when
    // that write happens.
    f.KeepQuantityWhileClearing();
    f.SetDefaultQuantity(f.edtUnit1);
    f.FStockTab->ShowTradeUnit();
    // The Tag is dropped only when the quote line reports a reset, so a pointer resolved for the
    // earlier code does not outlive it.
    if (f.FTexts->ResetEmergingQuoteLine(false))
        f.cbbName1->SetTag(0);
}

void TEmergingTab::cbbName1Select(TComponent*)
{
    TEmergingTabLinks& f = form_;
    auto* quote = static_cast<records::TQuoteSymbolRecord*>(f.cbbName1->SelectedObject());
    if (!quote)
        return;
    // Brokers are loaded only for codes of four characters or more; "123" is passed over.
    if (std::strlen(quote->Key.sno) > 3)
        LoadRecommendedBrokers();
}

void TEmergingTab::edtPrice1Exit(TComponent*)
{
    TEmergingTabLinks& f = form_;
    const std::string text = Trimmed(f.edtPrice1->Text());
    // Needed only by the parse, which is used as a test; the number itself is discarded. An empty
    // edit passes.
    double price = 0;
    // Only a plain number is a price here: the price words of the stock panel are not.
    if (!text.empty() && !TryStrToFloat(text, price)) {
        f.ShowOrderBox(f.LanguageText(174), f.LanguageText(32484), MB_OK | MB_ICONWARNING, false);
        f.edtPrice1->SetText(std::string());
        f.edtPrice1->SetFocus();
    }
}

// A click in the emerging-stock price edit changes nothing: the reference prices open from
// their button and the arrow keys, and leaving the edit checks the price (edtPrice1Exit).
void TEmergingTab::edtPrice1Click(TComponent*) { }

void TEmergingTab::SpeedButton4Click(TComponent* sender)
{
    TEmergingTabLinks& f = form_;
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    // The button's Tag picks the price table; 7 stands in when the sender is not a speed button.
    f.ShowPriceTable(button ? button->Tag() : 7, true, false);
}

void TEmergingTab::LoadRecommendedBrokers()
{
    TEmergingTabLinks& f = form_;
    std::string code;
    records::TSymbolKey key{};
    // The resolve's own messages are not repeated for the broker list.
    if (!Trimmed(f.cbbName1->Text()).empty() && ResolveEmergingSymbol(f.cbbName1, 'E', code))
        if (auto* symbol = reinterpret_cast<records::SymbolRecord*>(f.cbbName1->Tag()))
            key = symbol->Key;
    // Runs also when nothing was resolved, so the previous stock's brokers never stay listed.
    FillRecommendedBrokers(key);
    if (f.cbbHolder1->ItemCount() > 0)
        f.cbbHolder1->SetItemIndex(0);
    // The broker box is not shown; the trace says what it lists.
    std::string listed;
    for (int i = 0; i < f.cbbHolder1->ItemCount(); ++i)
        listed += (i ? ", " : "") + f.cbbHolder1->ItemText(i);
    ::OutputDebugString(("[TTAccountForm] brokers of " + std::string(key.sno) + ": " + listed).c_str());
}

void TEmergingTab::FillRecommendedBrokers(const records::TSymbolKey& key)
{
    TEmergingTabLinks& f = form_;
    // The box is emptied before the records, because its items hold raw pointers into
    // RecommendInfos.
    f.cbbHolder1->Clear();
    RecommendInfos.clear();
    // The whole-market row gets a record with empty texts, which SelectRecommendedBroker skips, so
    // it is never matched as a broker.
    RecommendInfos.push_back(std::make_unique<TAG_RECOMMANDINFO>());
    f.cbbHolder1->AddItem("000T 全市場", RecommendInfos.back().get());
    if (!RecordLines || !brokerlink::FindRecommendSymbol)
        return;
    RecordLines->Attach(brokerlink::FindRecommendSymbol(&key));
    RecordLines->OnRecord = [this](const records::CodePageText& code, const records::CodePageText& name,
                                   const records::CodePageText& f2, const records::CodePageText& f3,
                                   const records::CodePageText& f4) {
        AddRecommendedBroker(code.bytes, name.bytes, f2.bytes, f3.bytes, f4.bytes);
    };
    RecordLines->EnumRecords(std::string());
    // The handler captures this and is wanted only for the enumeration, so it is removed and the
    // lines detached as soon as that ends.
    RecordLines->OnRecord = nullptr;
    RecordLines->Attach(nullptr);
}

void TEmergingTab::AddRecommendedBroker(const std::string& code, const std::string& name, const std::string& f2,
                                        const std::string& f3, const std::string& f4)
{
    TEmergingTabLinks& f = form_;
    // The server's texts are in code page 950; the box and the kept record hold them converted.
    auto info = std::make_unique<TAG_RECOMMANDINFO>();
    const std::string texts[5] = {code, name, f2, f3, f4};
    for (int i = 0; i < 5; ++i)
        info->Texts[i] = plat::Cp950ToUtf8(texts[i]);
    // Built before the record is moved into the list, after which info is null. Code "1234" and
    // name "ABC" give "1234 ABC".
    const std::string item = info->Texts[0] + " " + info->Texts[1];
    RecommendInfos.push_back(std::move(info));
    // The item points at the heap record, not at the vector's slot, so it stays valid when the
    // vector grows.
    f.cbbHolder1->AddItem(item, RecommendInfos.back().get());
}

// Rebuilds the list for the key and chooses the whole-market row first; that row stays chosen when
// no broker matches and false is returned.
bool TEmergingTab::SelectRecommendedBroker(const std::string& brokerCode, const records::TSymbolKey& key)
{
    TEmergingTabLinks& f = form_;
    FillRecommendedBrokers(key);
    if (f.cbbHolder1->ItemCount() > 0)
        f.cbbHolder1->SetItemIndex(0);
    // The kept texts were converted on arrival, so the wanted code must be converted too before
    // they are compared.
    const std::string wanted = plat::Cp950ToUtf8(brokerCode);
    for (int i = 0; i < f.cbbHolder1->ItemCount(); ++i) {
        const auto* info = static_cast<const TAG_RECOMMANDINFO*>(f.cbbHolder1->ItemObject(i));
        if (info && !info->Texts[0].empty() && info->Texts[0] == wanted) {
            f.cbbHolder1->SetItemIndex(i);
            return true;
        }
    }
    return false;
}

// Leaves the same single row that FillRecommendedBrokers starts with, but without asking the order
// link for brokers.
void TEmergingTab::ResetRecommendedBrokers()
{
    TEmergingTabLinks& f = form_;
    f.cbbHolder1->Clear();
    RecommendInfos.clear();
    RecommendInfos.push_back(std::make_unique<TAG_RECOMMANDINFO>());
    f.cbbHolder1->AddItem("000T 全市場", RecommendInfos.back().get());
    f.cbbHolder1->SetItemIndex(0);
}

// Hands the shared panel the tab's side and two callbacks, and returns the panel's result. The
// symbol is resolved anew with the session letter the panel supplies, not the fixed E of the exit
// handler.
bool TEmergingTab::Compose(orderpanels::TComposeWindow& window, records::TOrderInfoRecord& r)
{
    TEmergingTabLinks& f = form_;
    orderpanels::TStockOrderInputs inputs;
    inputs.Side = Side;
    inputs.ResolveSymbol = [this](char session, std::string& code) {
        return ResolveEmergingSymbol(form_.cbbName1, session, code);
    };
    inputs.AmountWithinLimit = [&f] { return f.CheckPriceEntry(f.cbbShare1, f.cbbName1, f.edtPrice1, f.edtUnit1); };
    return f.EmergingPanel().Order(window, inputs, r);
}

// The mask's bits depend on the cause. After an order, 1 is the symbol with its brokers, 2 the
// quantity and 4 the price. Otherwise 1 is the side, 2 the trade kind, 8 the symbol, 16 the
// quantity and 32 the price. Mask 2 thus puts back the quantity in one case and resets the kind
// box in the other.
void TEmergingTab::Clear(TClearCause cause, int mask)
{
    TEmergingTabLinks& f = form_;
    if (cause == TClearCause::AfterOrder) {
        if (mask & 1) {
            f.cbbName1->SetText(std::string());
            f.cbbName1->SetTag(0);
            f.FTexts->ResetEmergingQuoteLine(false);
            ResetRecommendedBrokers();
        }
        if (mask & 2)
            f.PutClearQuantity(f.edtUnit1, f.udNtcQty,
                               f.cbbShare1->ItemIndex() == 0       ? "C"
                                   : f.cbbShare1->ItemIndex() == 1 ? "D"
                                                                   : nullptr);
        if ((mask & 4) && (f.cbbShare1->ItemIndex() == 0 || f.cbbShare1->ItemIndex() == 1))
            f.edtPrice1->SetText(std::string());
        return;
    }
    if (mask & 1)
        f.ResetComboToFirst(f.cbbBS1, true);
    // Must come before the quantity below, whose lot key follows this box's row: mask 18 (2 + 16)
    // first returns the box to its first row and then puts back the quantity for "C".
    if (mask & 2)
        f.ResetComboToFirst(f.cbbShare1, true);
    if (mask & 8) {
        f.cbbName1->SetText(std::string());
        f.cbbName1->SetTag(0);
        ResetRecommendedBrokers();
        f.FTexts->ResetEmergingQuoteLine(false);
    }
    if (mask & 16)
        f.PutClearQuantity(f.edtUnit1, f.udNtcQty,
                           f.cbbShare1->ItemIndex() == 0       ? "C"
                               : f.cbbShare1->ItemIndex() == 1 ? "D"
                                                               : nullptr);
    // The price is emptied only while one of the first two trade kinds is chosen; with no row
    // chosen it stays.
    if ((mask & 32) && (f.cbbShare1->ItemIndex() == 0 || f.cbbShare1->ItemIndex() == 1))
        f.edtPrice1->SetText(std::string());
}

orderpanels::TProductTab::TLinkedPriceEntry
TEmergingTab::ApplyLinkedSide(std::int16_t side, char, const records::TSymbolKey&, const std::string&)
{
    // The link counts sides from 1 and the tab from 0: 1 becomes 0 (buy) and 2 becomes 1 (sell).
    // Any other value leaves the side and its colours alone, and the price edit is returned either
    // way.
    if (side == 1 || side == 2) {
        Side = side == 1 ? 0 : 1;
        form_.PaintPanelsBySide(form_.PanelNtcStk, Side);
    }
    return {form_.edtPrice1};
}
