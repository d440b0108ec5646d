// Composing the alert order from the dialog's panel: the order-information record that BookKeep's
// TransOrderInfo turns into the ticket, with each input check and its message.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggertables.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr const char* RefusedCaption = "下單訊息(M) - 無法下單";
constexpr const char* SideCaption = "下單訊息(M) - 買賣別索引值錯誤";

// A whole number, nothing else.
bool ReadInteger(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && end && *end == 0;
}

bool ReadNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == 0;
}

} // namespace

// A text into a field of the record; one that does not fit refuses the order with the field's
// name, as a shortened text would send another order.
#define VN_PUT_FIELD(info, field, text, label) PutInfoField(info.field, sizeof info.field, text, label)

bool TFormTriggerList::PutInfoField(char* slot, std::size_t size, const std::string& text, const char* field)
{
    if (text.size() < size) {
        std::memcpy(slot, text.data(), text.size());
        std::memset(slot + text.size(), 0, size - text.size());
        return true;
    }
    ShowBox(std::string("「") + field + "」的內容過長（" + plat::Cp950ToUtf8(text) + "），無法下單。", RefusedCaption,
            MB_ICONERROR);
    return false;
}

bool TFormTriggerList::ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair,
                                    records::AccountRecord* account)
{
    if (!ticket || kind == KindNone)
        return false;
    records::TOrderInfoRecord info;
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.CombinationCode, "00", 2);
    info.SpreadMark[0] = '1';
    info.Account = account;
    info.AccountPair = pair;
    bool composed = false;
    if (kind == KindStock)
        composed = ComposeStock(info);
    if (!composed)
        return false;
    info.OrderKind[0] = 'T';
    FHeader = TOrderAcct(account).GetAccountKey();
    return FBookKeep && FBookKeep->TransOrderInfo(ticket, &info);
}

bool TFormTriggerList::ComposeStock(records::TOrderInfoRecord& info)
{
    // 1.
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
    records::SymbolRecord* orderSymbol = nullptr;
    if (symbol && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key = symbol->Key;
        key.sexc = 0xFFFF;
        orderSymbol = brokerlink::FindOrderSymbol(&key);
    }
    if (!orderSymbol) {
        ShowBox("轉換下單商品失敗!", RefusedCaption);
        return false;
    }
    info.OrderSymbol = orderSymbol;
    // 2.
    const auto* session = static_cast<const TTriggerCodeRow*>(ComboBox002->SelectedObject());
    if (!session)
        return false;
    const char market = session->Code[0];
    if (!VN_PUT_FIELD(info, ProductClass, session->Code, "交易別"))
        return false;
    // 3.
    if (!ReadSideCombo(ComboBox001, info.Side))
        return false;
    std::string code;
    if (!ResolveStockSymbol(ComboBox004, market, code) || !VN_PUT_FIELD(info, SymbolCode, code, "商品代碼"))
        return false;
    // 4, 5.
    Edit001->SetTag(TOrdSym(orderSymbol).GetTradeUnit());
    std::string quantity;
    if (!CheckStockQuantity(Edit001, quantity) || !VN_PUT_FIELD(info, Quantity, quantity, "數量"))
        return false;
    // 6, 7.
    if (!CheckStockPrice(Edit002))
        return false;
    if (!FBookKeep->FormatPriceStringTEx(orderSymbol, static_cast<BYTE>(market), Edit002, info.Price, 0))
        return false;
    // A stock alert order is kept as a limit order; a market price goes as its keyword code.
    if (!VN_PUT_FIELD(info, PriceType, "LMT", "價格類別"))
        return false;
    // 8.
    const auto* tradeKind = static_cast<const TTriggerCodeRow*>(ComboBox003->SelectedObject());
    return tradeKind && VN_PUT_FIELD(info, TradeType, tradeKind->Code, "委託種類");
}

bool TFormTriggerList::ReadSideCombo(TComboBox* combo, char* side)
{
    const std::string text = combo->Text();
    const int index = combo->ItemIndex();
    char message[160];
    if (text == "買") {
        std::strcpy(side, "B");
        if (index == 0)
            return true;
        std::snprintf(message, sizeof message, "畫面顯示\"買\"，索引值 %d", index);
    } else if (text == "賣") {
        std::strcpy(side, "S");
        if (index == 1)
            return true;
        std::snprintf(message, sizeof message, "畫面顯示\"賣\"，索引值 %d", index);
    } else {
        std::strcpy(side, "U");
        std::snprintf(message, sizeof message, "畫面顯示不是\"買\"或\"賣\"，索引值 %d", index);
    }
    ShowBox(message, SideCaption);
    return false;
}

bool TFormTriggerList::ResolveStockSymbol(TComboBox* combo, char market, std::string& code)
{
    const std::string text = TrimBlanks(combo->Text());
    if (text.empty()) {
        ShowBox("請輸入股票代碼！", "下單訊息(M) - 查詢");
        combo->SetFocus();
        return false;
    }
    code = plat::Utf8ToCp950(text.substr(0, text.find(' ')));
    records::TSymbolKey key{};
    std::int16_t exchange = 0, second = 0;
    FBookKeep->GetExchangeByTran(market, &exchange, &second, 0);
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(second);
    std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
    records::TQuoteSymbolRecord* symbol = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    auto* tagged = reinterpret_cast<records::TQuoteSymbolRecord*>(combo->Tag());
    if (!symbol) {
        // The request's own symbol stands when the quote store does not hold the code.
        if (tagged && records::FieldString(tagged->Key.sno) == code)
            return true;
        if (ShowBox("按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！", MB_OKCANCEL) == IDCANCEL) {
            combo->Clear();
            return false;
        }
        return true;
    }
    if (symbol != tagged) {
        if (pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(Handle(), symbol);
        if (FRegistered && FRegistered != symbol && pricelink::CloseSymbol)
            pricelink::CloseSymbol(Handle(), FRegistered);
        FRegistered = symbol;
        combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        FSymbol = symbol;
    }
    return true;
}

bool TFormTriggerList::CheckStockQuantity(TEdit* edit, std::string& quantity)
{
    long lots = 0;
    if (!ReadInteger(TrimBlanks(edit->Text()), lots) || lots < 1 || lots > MaxStockLots) {
        char message[80];
        std::snprintf(message, sizeof message, "輸入數量需介於 1 ~ %d ！", MaxStockLots);
        ShowBox(message, "下單訊息(M) - 數量錯誤，不可下單！");
        edit->Clear();
        edit->SetFocus();
        return false;
    }
    const long unit = edit->Tag() > 0 ? static_cast<long>(edit->Tag()) : 1;
    quantity = std::to_string(lots * unit);
    return true;
}

bool TFormTriggerList::CheckStockPrice(TEdit* edit)
{
    const std::string text = TrimBlanks(edit->Text());
    const std::string caption = "下單訊息(M) - 價位錯誤 (輸入價位：" + text + ")";
    double value = 0;
    const char* message = nullptr;
    // "+0" and "-0" read as the number 0 and are refused here: BookKeep's formatter would take
    // them as limit keywords although this dialog asks it for no limit prices.
    if (ReadNumber(text, value))
        message = value > 0 ? nullptr : "價位數值需大於0！";
    else if (!IsPriceKeywordName(text))
        message = "價位數值格式錯誤！";
    if (!message)
        return true;
    ShowBox(message, caption);
    edit->SetFocus();
    return false;
}
