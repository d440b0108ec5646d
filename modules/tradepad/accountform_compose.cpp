// Order composition: the order-information record of the active tab, with the entry checks of
// its market, handed to the order data store to fill the ticket. This source holds the entry
// point, the entry routines (sides, quantities, holder) and the stock, odd-lot and emerging tabs;
// accountform_compose_derivatives.cpp the futures and option tabs, accountform_compose_foreign.cpp
// the foreign markets.
#include "modules/tradepad/accountform.h"
#include "modules/tradepad/composeslots.h"
#include "modules/tradepad/shared/emergingpanel.h"

#include "common/base/utilityroutines.h"
#include "common/bindings/bookkeepinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/records/codepagetext.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"

#include "components/controls/pages.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

using namespace compose;
using records::FieldString;

namespace {

// The edit's text as a whole number; fallback for anything else.
long EditNumber(const TEdit* edit, long fallback)
{
    if (!edit)
        return fallback;
    const std::string text = edit->Text();
    const auto first = text.find_first_not_of(' ');
    const auto last = text.find_last_not_of(' ');
    if (first == std::string::npos)
        return fallback;
    const std::string t = text.substr(first, last - first + 1);
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(t.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0' ? value : fallback;
}


} // namespace

std::string TTAccountForm::FillText(const std::string& text, std::initializer_list<FormatArg> args)
{
    try {
        return Format(text, args);
    } catch (...) {
        return text; // a language text that is no format for these arguments stands as it is
    }
}

bool TTAccountForm::PutOrderText(char* slot, std::size_t size, const std::string& text, const char* field)
{
    if (text.size() < size) {
        std::memcpy(slot, text.data(), text.size());
        std::memset(slot + text.size(), 0, size - text.size());
        return true;
    }
    // A shortened text would send a different order.
    ShowOrderBox(Format("「%s」的內容過長（%s），無法下單。", {FormatArg(field), FormatArg(plat::Cp950ToUtf8(text))}),
                 "下單訊息(M) - 無法下單", MB_OK | MB_ICONERROR, false);
    return false;
}

bool TTAccountForm::ComposeOrder(TOrderForm* ticket, records::AccountRecord* account, records::AccountPairRecord* pair)
{
    if (!ticket)
        return false;
    records::TOrderInfoRecord record;
    if (!FillOrderInfo(record, account, pair))
        return false;
    EnsureBookKeep();
    return bookkeep::TransOrderInfo && bookkeep::TransOrderInfo(ticket, &record);
}

bool TTAccountForm::FillOrderInfo(records::TOrderInfoRecord& record, records::AccountRecord* account,
                                  records::AccountPairRecord* pair)
{
    EnsureBookKeep();
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.CombinationCode, "00", 2);
    record.SpreadMark[0] = '1';
    record.Account = account;
    record.AccountPair = pair;
    TCustomTabSheetes* page = PageControl1 ? PageControl1->ActivePage() : nullptr;
    if (!page)
        return false;
    if (page == TabSheet1 || page == TabSheet7)
        return ComposeStockOrder(record);
    if (page == TabSheet5)
        return ComposeEmergingOrder(record);
    if (page == TabSheet2)
        return ComposeFuturesOrder(record);
    if (page == TabSheet3)
        return RadioButtonSimple && !RadioButtonSimple->Checked() ? ComposeComplexOptionOrder(record)
                                                                  : ComposeOptionOrder(record);
    if (page == TabSheet4)
        return ComposeForeignFuturesOrder(record);
    if (page == TabSheet6)
        return ComposeForeignOptionOrder(record);
    return false;
}

// ---- entry routines ----

bool TTAccountForm::GetSideCode(std::int32_t index, std::string& text)
{
    if (index == 0 || index == 1) {
        text = index == 0 ? "B" : "S";
        return true;
    }
    ShowOrderBox(LanguageText(30176), LanguageText(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool TTAccountForm::GetOptionSideCode(std::int32_t index, std::string& text)
{
    if (index >= 0 && index <= 3) {
        text = index <= 1 ? "B" : "S";
        return true;
    }
    ShowOrderBox(LanguageText(30176), LanguageText(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool TTAccountForm::GetComboSideCode(TComboBox* combo, std::string& text)
{
    // The messages count the legs from 1, as the trader sees them: the second leg's lists are
    // the second, every other list is the first.
    const int leg = combo && (combo == ComboBox521 || combo == cbx721) ? 2 : 1;
    const int index = combo ? combo->ItemIndex() : -1;
    if (index < 0) {
        ShowOrderBox(FillText(LanguageText(20032), {leg}), LanguageText(30178), MB_OK | MB_ICONWARNING, false);
        return false;
    }
    // A leg row carries its side code ("B" with "買", "S" with "賣").
    if (const auto* row = static_cast<const TCodeRow*>(combo->SelectedObject())) {
        const std::string code = records::FieldString(row->Code);
        if (code == "B" || code == "S") {
            text = code;
            return true;
        }
    }
    // Without a row, the shown word: the language's buy and sell words (the form's own words
    // when it has none) or the leg lists' short words.
    std::string buy = LanguageText(3638);
    std::string sell = LanguageText(30179);
    if (buy.empty())
        buy = "買進";
    if (sell.empty())
        sell = "賣出";
    const std::string shown = combo->Text();
    if (shown == buy || shown == "買") {
        text = "B";
        return true;
    }
    if (shown == sell || shown == "賣") {
        text = "S";
        return true;
    }
    text = "U";
    ShowOrderBox(FillText(LanguageText(20030), {leg}), LanguageText(30177), MB_OK | MB_ICONWARNING, false);
    return false;
}

bool TTAccountForm::GetHolderCode(TComboBox* combo, std::string& text)
{
    if (!combo || combo->ItemIndex() < 0)
        return false;
    const auto* info = static_cast<const TAG_RECOMMANDINFO*>(combo->SelectedObject());
    text = info ? plat::Utf8ToCp950(info->Texts[0]) : std::string();
    return true;
}

// Refuses a quantity out of range: one box at a time, the edit cleared when asked, and focused.
static bool RefuseQuantity(TTAccountForm& form, TEdit* edit, long limit, std::int32_t caption, bool clear)
{
    if (!(bookkeep::GetErrMsgStatus && bookkeep::GetErrMsgStatus())) {
        if (bookkeep::SetErrMsgStatus)
            bookkeep::SetErrMsgStatus(1);
        const HWND owner = Application ? Application->Handle() : HWND(0);
        MessageBox(owner, TTAccountForm::FillText(form.LanguageText(20025), {limit}).c_str(),
                   form.LanguageText(caption).c_str(), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        if (bookkeep::SetErrMsgStatus)
            bookkeep::SetErrMsgStatus(0);
    }
    if (clear)
        edit->Clear();
    edit->SetFocus();
    return false;
}

bool TTAccountForm::CheckStockQuantity(TComboBox* mode, TEdit* edit, std::string& text)
{
    EnsureBookKeep();
    if (!edit)
        return false;
    const std::string code = SelectedRowCode(mode);
    const char letter = code.empty() ? 'C' : code[0];
    const std::string key(1, letter == 'L' ? 'D' : letter);
    const std::string limitText = BookKeepLink ? BookKeepLink->GetOrderSetupValues(1, key.c_str()) : std::string();
    const std::intptr_t unit = edit->Tag();
    const orderpanels::TStockQuantityLimit limit = orderpanels::StockQuantityLimit(std::string(1, letter), limitText, unit);
    const long quantity = EditNumber(edit, -1);
    if (quantity < 1 || quantity > limit.Limit)
        return RefuseQuantity(*this, edit, limit.Limit, 30184, true);
    text = std::to_string(orderpanels::StockOrderQuantity(quantity, limit, unit));
    return true;
}

bool TTAccountForm::CheckEmergingQuantity(TComboBox* lotKind, TEdit* edit, std::string& text)
{
    EnsureBookKeep();
    if (!edit)
        return false;
    const std::int32_t ntcMode = CfgCover ? CfgCover->GetNTCMode() : 0;
    std::string kind;
    std::string limitText;
    if (ntcMode == 1) {
        kind = SelectedRowCode(lotKind);
        const char letter = kind.empty() ? 'C' : kind[0];
        if (BookKeepLink)
            limitText = BookKeepLink->GetOrderSetupValues(1, std::string(1, letter).c_str());
    }
    const orderpanels::TEmergingQuantity quantity =
        orderpanels::EmergingQuantity(ntcMode, kind, limitText, edit->Tag(), EditNumber(edit, -1));
    // The upper limit holds only with lot kinds to choose; no quantity below one share or lot
    // ever goes out.
    if (!quantity.Accepted)
        return RefuseQuantity(*this, edit, quantity.Limit, 30184, true);
    text = std::to_string(quantity.Order);
    return true;
}

bool TTAccountForm::CheckDerivativeQuantity(TEdit* edit, char market, std::string& text)
{
    EnsureBookKeep();
    if (!edit)
        return false;
    std::string key;
    long fallback = 0;
    const auto variantOf = [](records::ProductRecord* product) {
        return product ? TAdvSymInfo(product).GetVariant() : 0;
    };
    if (market == 'T') {
        records::ProductRecord* product = nullptr;
        if (edit == Edit101A && ComboBox102)
            product = TOrdSym(static_cast<records::SymbolRecord*>(ComboBox102->SelectedObject())).GetAdvSymInfoRecord();
        else if (edit == Edit101B && ComboBox102B)
            product = static_cast<records::ProductRecord*>(ComboBox102B->SelectedObject());
        key = variantOf(product) == 6 ? "T1" : "T";
        fallback = key == "T1" ? 499 : 100;
    } else if (market == 'O') {
        records::ProductRecord* product = nullptr;
        if (edit == Edit201 && ComboBox200)
            product = static_cast<records::ProductRecord*>(ComboBox200->SelectedObject());
        else if (edit == Edit501 && ComboBox500)
            product = static_cast<records::ProductRecord*>(ComboBox500->SelectedObject());
        key = variantOf(product) == 2 ? "O1" : "O";
        fallback = key == "O1" ? 499 : 200;
    } else if (market == 'S') {
        key = "S";
        fallback = CfgCover ? CfgCover->GetFMaxSize() : 0;
    } else {
        return false;
    }
    long limit = 0;
    const std::string limitText = BookKeepLink ? BookKeepLink->GetOrderSetupValues(1, key.c_str()) : std::string();
    if (!orderpanels::SetUpNumber(limitText, limit) || (market != 'S' && limit < 0))
        limit = fallback;
    const long quantity = EditNumber(edit, -999);
    if (quantity < 1 || quantity > limit)
        return RefuseQuantity(*this, edit, limit, 30185, false);
    text = plat::Utf8ToCp950(edit->Text());
    return true;
}

bool TTAccountForm::CheckPriceEntry(TComboBox* mode, TComboBox* symbol, TEdit* price, TEdit* quantity)
{
    // The single-order amount limit of the order set-up (MaxAmount), for whole shares of the
    // regular session only.
    constexpr BYTE ItemMaxAmount = 10;
    EnsureBookKeep();
    if (!BookKeepLink || !mode || !symbol || !price || !quantity)
        return true;
    const TSetupValue enabled = BookKeepLink->GetOrderSetupData(ItemMaxAmount, 4);
    const bool* on = std::get_if<bool>(&enabled);
    if (!on || !*on)
        return true;
    const auto* row = static_cast<const TCodeRow*>(mode->SelectedObject());
    if (mode->ItemIndex() < 0 || !row || row->Code[0] != 'C')
        return true;
    const long long limit = StrToIntDef(Trim(BookKeepLink->GetOrderSetupValues(ItemMaxAmount, "X")), 0);
    const long long lots = StrToIntDef(Trim(quantity->Text()), -1);
    auto* orderSymbol = reinterpret_cast<records::SymbolRecord*>(symbol->Tag());
    const TOrdSym ordSym(orderSymbol);
    double value = 0;
    const std::string priceText = Trim(price->Text());
    char* end = nullptr;
    errno = 0;
    const double number = priceText.empty() ? 0 : std::strtod(priceText.c_str(), &end);
    if (!priceText.empty() && end && *end == '\0' && errno == 0) {
        value = number;
    } else if (orderSymbol) {
        if (priceText == "漲停" || priceText == "市價")
            value = ordSym.GetCeiling();
        else if (priceText == "平盤")
            value = ordSym.GetReferencePrice();
        else if (priceText == "跌停")
            value = ordSym.GetFloor();
    }
    // In 64 bits: a large lot count times a whole-share unit and a price overflows 32.
    const auto amount =
        static_cast<long long>(static_cast<double>(ordSym.GetTradeUnit()) * static_cast<double>(lots) * value);
    if (limit == 0 || amount <= limit)
        return true;
    const std::string text = FillText(LanguageText(172), {FormatIntWithCommas(static_cast<long>(limit)).c_str()});
    ShowOrderBox(text, LanguageText(173), MB_OK | MB_ICONWARNING, true);
    if (quantity->isVisible() && quantity->isEnabled())
        quantity->SetFocus();
    return false;
}

// ---- stock and odd lot ----

bool TTAccountForm::ComposeStockOrder(records::TOrderInfoRecord& r)
{
    const orderpanels::TStockOrderDraft entries = StockPanel().Draft();
    const std::string& mode = entries.Session;
    if (!Put(*this, r.ProductClass, mode, kFieldMarket))
        return false;
    const char letter = mode.empty() ? 0 : mode[0];
    std::string text;
    if (!GetSideCode(StockSide, text) || !Put(*this, r.Side, text, kFieldSide))
        return false;
    std::string code;
    if (!ResolveStockSymbol(ComboBox004, letter, code) || !Put(*this, r.SymbolCode, code, kFieldSymbol))
        return false;
    auto* symbol = reinterpret_cast<records::SymbolRecord*>(ComboBox004->Tag());
    r.OrderSymbol = symbol;
    Edit001->SetTag(symbol ? TOrdSym(symbol).GetTradeUnit() : 1000);
    if (!CheckStockQuantity(ComboBox002, Edit001, text) || !Put(*this, r.Quantity, text, kFieldQuantity))
        return false;
    orderpanels::TOrderPrice price;
    if (!StockPanel().OrderPrice(symbol, letter, price) || !Put(*this, r.Price, price.Code, kFieldPrice))
        return false;
    if (!CheckPriceEntry(ComboBox002, ComboBox004, Edit002, Edit001))
        return false;
    if (!Put(*this, r.TradeType, entries.TradeType, kFieldTradeType))
        return false;
    Put(*this, r.TimeInForce, "ROD", kFieldTimeInForce);
    Put(*this, r.PriceType, "LMT", kFieldPriceType);

    const std::string priceText = FieldString(r.Price);
    if (letter == 'C') {
        const int condition = entries.Condition;
        Put(*this, r.TimeInForce, entries.TimeInForce(), kFieldTimeInForce);
        records::ExchangeInfoRecord* exchange = GetExchangeInfo('C');
        if (exchange && TOrderExch(exchange).GetSessionState() != 1) {
            // Outside continuous trading: these boxes stand on their own, without an owner.
            if (condition == 1 || condition == 2) {
                if (MessageBox(
                        0, "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。",
                        "下單訊息 - 證券商品委託條件檢查", MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST) != IDOK) {
                    ComboBox005->SetFocus();
                    return false;
                }
            }
            if (priceText == "S0") {
                if (MessageBox(0, "非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。",
                               "下單訊息 - 證券商品市價委託", MB_OKCANCEL | MB_ICONQUESTION | MB_TOPMOST) != IDOK) {
                    Edit002->Clear();
                    Edit002->SetFocus();
                    return false;
                }
            }
        }
        if (priceText == "S0")
            Put(*this, r.PriceType, "MKT", kFieldPriceType);
    }

    if (letter != 'F') {
        const char market = letter == 'D' || letter == 'L' ? letter : 'C';
        records::ExchangeInfoRecord* exchange = GetExchangeInfo(market);
        if (exchange && bookkeep::IsInitialPublicOffering && bookkeep::IsInitialPublicOffering(symbol)) {
            TOrderExch exchangeInfo(exchange);
            TOrdSym orderSymbol(symbol);
            auto* user = ComboBox2 && ComboBox2->ItemIndex() >= 0
                ? reinterpret_cast<records::AccountRecord*>(ComboBox2->Tag())
                : nullptr;
            BYTE level = 0;
            const std::string typed = plat::Utf8ToCp950(Edit002->Text());
            if (!bookkeep::CheckOrdWarn ||
                !bookkeep::CheckOrdWarn(&exchangeInfo, user, &orderSymbol, &level, typed.c_str()))
                return false;
            r.WarningCode = level;
        }
    }
    return true;
}

// ---- emerging stock ----

orderpanels::TEmergingPanel TTAccountForm::EmergingPanel() const
{
    orderpanels::TEmergingControls controls;
    controls.LotKind = cbbShare1;
    controls.Symbol = cbbName1;
    controls.Quantity = edtUnit1;
    controls.Price = edtPrice1;
    return orderpanels::TEmergingPanel(controls, CfgCover ? CfgCover->GetNTCMode() : 0);
}

bool TTAccountForm::ComposeEmergingOrder(records::TOrderInfoRecord& r)
{
    const orderpanels::TEmergingPanel panel = EmergingPanel();
    const std::string letterText = panel.Draft().Session;
    if (!Put(*this, r.ProductClass, letterText, kFieldMarket))
        return false;
    const char letter = letterText.empty() ? 0 : letterText[0];
    std::string text;
    if (!GetSideCode(EmergingSide, text) || !Put(*this, r.Side, text, kFieldSide))
        return false;
    std::string code;
    if (!ResolveEmergingSymbol(cbbName1, letter, code) || !Put(*this, r.SymbolCode, code, kFieldSymbol))
        return false;
    const orderpanels::TEmergingOrderDraft entries = panel.Draft();
    auto* symbol = entries.Symbol;
    r.OrderSymbol = symbol;
    edtUnit1->SetTag(panel.TradeUnit(entries));
    if (!CheckEmergingQuantity(cbbShare1, edtUnit1, text) || !Put(*this, r.Quantity, text, kFieldQuantity))
        return false;
    orderpanels::TOrderPrice price;
    if (!panel.OrderPrice(symbol, letter, price) || !Put(*this, r.Price, price.Code, kFieldPrice) ||
        !CheckPriceEntry(cbbShare1, cbbName1, edtPrice1, edtUnit1))
        return false;
    if (!GetHolderCode(cbbHolder1, text) || !Put(*this, r.HolderCode, text, kFieldHolder))
        return false;
    if (records::ExchangeInfoRecord* exchange = GetExchangeInfo('E')) {
        TOrderExch exchangeInfo(exchange);
        TOrdSym orderSymbol(symbol);
        auto* user = ComboBox2 && ComboBox2->ItemIndex() >= 0
            ? reinterpret_cast<records::AccountRecord*>(ComboBox2->Tag())
            : nullptr;
        BYTE level = 0;
        const std::string typed = plat::Utf8ToCp950(edtPrice1->Text());
        if (!bookkeep::CheckOrdWarn ||
            !bookkeep::CheckOrdWarn(&exchangeInfo, user, &orderSymbol, &level, typed.c_str()))
            return false;
        r.WarningCode = level;
    }
    return Put(*this, r.TradeType, "0", kFieldTradeType);
}
