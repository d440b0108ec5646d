// The emerging-stock panel: its side and trade kind, the typed code resolved into an emerging
// stock (a listed code is offered to the securities tab), the recommended brokers of the stock
// and the price entry.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/quantityedits.h"
#include "modules/tradepad/orderformtexts.h"
#include "modules/tradepad/ordersidebuttons.h"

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
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <cstring>
#include <string>

namespace {

constexpr std::uint16_t kEmergingSubExchange = 4;
// The symbol key's code field holds 19 characters and its terminator.
constexpr std::size_t kMaxCode = sizeof(records::TSymbolKey::sno) - 1;

const char* const ListedQuestion =
    "欲下上市/櫃股票請選擇《證券類別》\n現在切換到上市/櫃下單請按『是(Y)』\n回到興櫃下單請按『否(N)』 ";

bool OrderLinkOnLine()
{
    return brokerlink::OnLine && brokerlink::OnLine();
}

std::string Trimmed(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

char RowLetter(TComboBox* combo)
{
    const std::string code = TTAccountForm::SelectedRowCode(combo);
    return code.empty() ? 0 : code[0];
}

// "code name" of the quote symbol when there is one, else of the order symbol (code page 950).
std::string DisplayText(records::TQuoteSymbolRecord* quote, records::SymbolRecord* symbol)
{
    if (quote) {
        TSymbol q(quote);
        return TTAccountForm::SymbolDisplayText(records::FieldText(q.GetKey().sno).bytes,
                                                q.GetText(fields::NAME).bytes);
    }
    return TTAccountForm::SymbolDisplayText(records::FieldText(symbol->Key.sno).bytes, TOrdSym(symbol).GetName().bytes);
}

bool IsAuCode(const records::SymbolRecord* symbol)
{
    return symbol && symbol->Key.sexc == kEmergingSubExchange && std::strncmp(symbol->Key.sno, "AU", 2) == 0;
}

} // namespace

bool TTAccountForm::ResolveEmergingSymbol(TComboBox* combo, char letter, std::string& code)
{
    EnsureBookKeep();
    code.clear();
    if (!combo)
        return false;
    const std::string text = Trimmed(combo->Text());
    if (text.empty()) {
        ShowOrderBox(LanguageText(30180), LanguageText(30181), MB_OK | MB_ICONWARNING, true);
        combo->SetFocus();
        return false;
    }
    code = plat::Utf8ToCp950(text.substr(0, text.find(' ')));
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
            key.sexc = 0xFFFF;
            second = brokerlink::FindOrderSymbol(&key);
        }
    }
    if (!first && !second) {
        if (ShowOrderBox(LanguageText(30182), LanguageText(30183), MB_OKCANCEL | MB_ICONQUESTION, true) == IDCANCEL &&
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
    if (quote && quote != CurrentQuoteSymbol && bookkeep::ActivateSymbol)
        bookkeep::ActivateSymbol(&CurrentQuoteSymbol, quote, 0);
    combo->SetTag(reinterpret_cast<std::intptr_t>(first));
    return true;
}

void TTAccountForm::cbbBS1Change(TComponent*)
{
    if (!OrderLinkOnLine())
        return;
    const char side = RowLetter(cbbBS1);
    EmergingSide = side == 'S' ? 1 : 0;
    if ((side == 'B' || side == 'S') && SideButtonHooks[0] && SideButtonHooks[1]) {
        const TColor pressed = static_cast<TColor>(140 | (140 << 8) | (140 << 16));
        SideButtonHooks[0]->SetColor(side == 'B' ? pressed : clBtnFace);
        SideButtonHooks[1]->SetColor(side == 'S' ? pressed : clBtnFace);
    }
    PaintPanelsBySide(PanelNtcStk, EmergingSide);
    if (cbbName1->ItemCount() > 0 && Trimmed(edtPrice1->Text()).empty() && !FKeepQuantityOnce)
        edtPrice1->SetText(FSideButtons->GetDefaultOrderPrice(reinterpret_cast<records::SymbolRecord*>(cbbName1->Tag()),
                                                EmergingSide == 1 ? 'S' : 'B'));
}

void TTAccountForm::cbbShare1Change(TComponent*)
{
    const char kind = RowLetter(cbbShare1);
    if (kind != 'C' && kind != 'D')
        return;
    if (const KMWCOLOR* colors = OrderConfig ? OrderConfig->GetKMWCOLORPtr() : nullptr) {
        // Whole shares take the boxes' own colour, odd shares the odd-lot colour.
        const TColor color = colors->Slots[kind == 'C' ? 3 : 11];
        for (TComboBox* combo : {cbbShare1, cbbBS1, cbbName1, cbbHolder1})
            combo->SetColor(color);
        for (TEdit* edit : {edtUnit1, edtPrice1})
            edit->SetColor(color);
    }
    if (!FKeepQuantityOnce) {
        const int lots = StrToIntDef(Trimmed(FQuantities->OrderSetupValue(0, kind == 'C' ? "C" : "D")), 0);
        edtUnit1->SetText(lots > 0 ? std::to_string(lots) : std::string());
    }
    lblUnit1->SetCaption(LanguageText(30196));
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(cbbName1->Tag());
    if (kind == 'D' && PageControl1->ActivePage() == TabSheet5 && IsAuCode(symbol)) {
        ShowOrderBox(LanguageText(170), LanguageText(31170), MB_OK | MB_ICONWARNING, false);
        cbbName1->SetText(std::string());
        cbbName1->SetTag(0);
        edtPrice1->SetText(std::string());
        FClearEmergingPrice = true;
        FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    FQuantities->SetQuantityLimits();
    ShowTradeUnit();
}

void TTAccountForm::cbbName1Exit(TComponent*)
{
    if (Trimmed(cbbName1->Text()).empty())
        return;
    std::string code;
    if (!ResolveEmergingSymbol(cbbName1, 'E', code)) {
        cbbName1->SetTag(0);
        FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(cbbName1->Tag());
    records::TQuoteSymbolRecord* quote = nullptr;
    if (symbol) {
        records::TSymbolKey key = symbol->Key;
        quote = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
        if (brokerlink::QueryOrderSymbol)
            brokerlink::QueryOrderSymbol(symbol);
    }
    EnsureBookKeep();
    if (quote && bookkeep::bIsIndexSymbol && BookKeepLink && BookKeepLink->bIsIndexSymbol(quote, 1))
        return;
    const std::string display = symbol || quote ? plat::Cp950ToUtf8(DisplayText(quote, symbol)) : cbbName1->Text();
    if (!symbol || symbol->Key.sexc != kEmergingSubExchange) {
        const HWND owner = Handle();
        const int answer =
            MessageBox(owner, ListedQuestion, LanguageText(3078).c_str(), MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
        cbbName1->SetText(std::string());
        FTexts->ResetEmergingQuoteLine(true);
        if (answer != IDYES) {
            if (cbbName1->Visible())
                cbbName1->SetFocus();
            return;
        }
        // The listed code goes to the securities tab, which resolves it anew.
        PreviousSheet = dynamic_cast<TTabSheetes*>(PageControl1->ActivePage());
        PageControl1->SetActivePage(TabSheet1);
        PageControl1Change(PageControl1);
        ComboBox004->SetText(display);
        ComboBox004->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        ComboBox004Exit(ComboBox004);
        ComboBox002->SetFocus();
        return;
    }
    if (PageControl1->ActivePage() == TabSheet5 && RowLetter(cbbShare1) == 'D' && IsAuCode(symbol)) {
        ShowOrderBox(LanguageText(170), LanguageText(31170), MB_OK | MB_ICONWARNING, false);
        cbbName1->SetText(std::string());
        cbbName1->SetTag(0);
        edtPrice1->SetText(std::string());
        FTexts->ResetEmergingQuoteLine(true);
        return;
    }
    if (!FSymbolFromLink && ChildStatus != 4 && CfgCover->GetSync() && SyncIn) {
        SyncIn->ClearData();
        SyncIn->AddData(0, sizeof symbol->Key, &symbol->Key);
        SyncIn->Broadcast();
    }
    FSymbolFromLink = false;
    AddRecentSymbol(cbbName1, display);
    LoadRecommendedBrokers();
    FSideButtons->NotifyOwnerCaption(1);
    FTexts->RefreshEmergingHint(false);
}

void TTAccountForm::cbbName1Change(TComponent*)
{
    FQuantities->KeepQuantityWhileClearing();
    FQuantities->SetDefaultQuantity(edtUnit1);
    ShowTradeUnit();
    if (FTexts->ResetEmergingQuoteLine(false))
        cbbName1->SetTag(0);
}

void TTAccountForm::cbbName1Select(TComponent*)
{
    auto* quote = static_cast<records::TQuoteSymbolRecord*>(cbbName1->SelectedObject());
    if (!quote)
        return;
    if (std::strlen(quote->Key.sno) > 3)
        LoadRecommendedBrokers();
}

void TTAccountForm::edtPrice1Exit(TComponent*)
{
    const std::string text = Trimmed(edtPrice1->Text());
    double price = 0;
    // Only a plain number is a price here: the price words of the stock panel are not.
    if (!text.empty() && !TryStrToFloat(text, price)) {
        ShowOrderBox(LanguageText(174), LanguageText(32484), MB_OK | MB_ICONWARNING, false);
        edtPrice1->SetText(std::string());
        edtPrice1->SetFocus();
    }
}

// A click in the emerging-stock price edit changes nothing: the reference prices open from
// their button and the arrow keys, and leaving the edit checks the price (edtPrice1Exit).
void TTAccountForm::edtPrice1Click(TComponent*) { }

void TTAccountForm::SpeedButton4Click(TComponent* sender)
{
    auto* button = dynamic_cast<TSpeedButton*>(sender);
    ShowPriceTable(button ? button->Tag() : 7, true, false);
}

void TTAccountForm::LoadRecommendedBrokers()
{
    std::string code;
    records::TSymbolKey key{};
    // The resolve's own messages are not repeated for the broker list.
    if (!Trimmed(cbbName1->Text()).empty() && ResolveEmergingSymbol(cbbName1, 'E', code))
        if (auto* symbol = reinterpret_cast<records::SymbolRecord*>(cbbName1->Tag()))
            key = symbol->Key;
    FillRecommendedBrokers(key);
    if (cbbHolder1->ItemCount() > 0)
        cbbHolder1->SetItemIndex(0);
    // The broker box is not shown; the trace says what it lists.
    std::string listed;
    for (int i = 0; i < cbbHolder1->ItemCount(); ++i)
        listed += (i ? ", " : "") + cbbHolder1->ItemText(i);
    ::OutputDebugString(("[TTAccountForm] brokers of " + std::string(key.sno) + ": " + listed).c_str());
}

void TTAccountForm::FillRecommendedBrokers(const records::TSymbolKey& key)
{
    cbbHolder1->Clear();
    RecommendInfos.clear();
    RecommendInfos.push_back(std::make_unique<TAG_RECOMMANDINFO>());
    cbbHolder1->AddItem("000T 全市場", RecommendInfos.back().get());
    if (!RecordLines || !brokerlink::FindRecommendSymbol)
        return;
    RecordLines->Attach(brokerlink::FindRecommendSymbol(&key));
    RecordLines->OnRecord = [this](const records::CodePageText& code, const records::CodePageText& name,
                                   const records::CodePageText& f2, const records::CodePageText& f3,
                                   const records::CodePageText& f4) {
        AddRecommendedBroker(code.bytes, name.bytes, f2.bytes, f3.bytes, f4.bytes);
    };
    RecordLines->EnumRecords(std::string());
    RecordLines->OnRecord = nullptr;
    RecordLines->Attach(nullptr);
}

void TTAccountForm::AddRecommendedBroker(const std::string& code, const std::string& name, const std::string& f2,
                                         const std::string& f3, const std::string& f4)
{
    // The server's texts are in code page 950; the box and the kept record hold them converted.
    auto info = std::make_unique<TAG_RECOMMANDINFO>();
    const std::string texts[5] = {code, name, f2, f3, f4};
    for (int i = 0; i < 5; ++i)
        info->Texts[i] = plat::Cp950ToUtf8(texts[i]);
    const std::string item = info->Texts[0] + " " + info->Texts[1];
    RecommendInfos.push_back(std::move(info));
    cbbHolder1->AddItem(item, RecommendInfos.back().get());
}

bool TTAccountForm::SelectRecommendedBroker(const std::string& brokerCode, const records::TSymbolKey& key)
{
    FillRecommendedBrokers(key);
    if (cbbHolder1->ItemCount() > 0)
        cbbHolder1->SetItemIndex(0);
    const std::string wanted = plat::Cp950ToUtf8(brokerCode);
    for (int i = 0; i < cbbHolder1->ItemCount(); ++i) {
        const auto* info = static_cast<const TAG_RECOMMANDINFO*>(cbbHolder1->ItemObject(i));
        if (info && !info->Texts[0].empty() && info->Texts[0] == wanted) {
            cbbHolder1->SetItemIndex(i);
            return true;
        }
    }
    return false;
}

void TTAccountForm::ResetRecommendedBrokers()
{
    cbbHolder1->Clear();
    RecommendInfos.clear();
    RecommendInfos.push_back(std::make_unique<TAG_RECOMMANDINFO>());
    cbbHolder1->AddItem("000T 全市場", RecommendInfos.back().get());
    cbbHolder1->SetItemIndex(0);
}
