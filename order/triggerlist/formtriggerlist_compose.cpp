// Composing the alert order from the dialog's panel: the order-information record that BookKeep's
// TransOrderInfo turns into the ticket, with each input check and its message.
#include "order/triggerlist/formtriggerlist.h"

#include "order/triggerlist/triggerrows.h"
#include "order/triggerlist/triggertables.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/quoterecords.h"

#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Caption shared by PutInfoField, ComposeStock and OrderSymbolOf for boxes that end the composing.
constexpr const char* RefusedCaption = "下單訊息(M) - 無法下單";
constexpr const char* SideCaption = "下單訊息(M) - 買賣別索引值錯誤";

// A whole number, nothing else.
bool ReadInteger(const std::string& text, long& value)
{
    // strtol reads nothing from an empty text and leaves end on its terminator, so without this
    // test the check below would pass and return 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    // strtol reports overflow through errno and does not reset it on success, so a value left by
    // an earlier call would refuse a good number.
    errno = 0;
    value = std::strtol(text.c_str(), &end, 10);
    // A stop before the terminator means other characters follow: "12" passes, "12a" and "3.5" are
    // refused. A number too large for a long sets errno and is refused too.
    return errno == 0 && end && *end == 0;
}

// Applies ReadInteger's rule that the text must be consumed to its end: "101.5" gives 101.5,
// "101.5x" fails. A text that fails may still be a price keyword, which CheckStockPrice tests
// next.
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

// Copies the text and zeroes the rest of the slot, so nothing of an earlier value stays behind it.
// The box takes UTF-8, hence the conversion from code page 950 for the message.
bool TFormTriggerList::PutInfoField(char* slot, std::size_t size, const std::string& text, const char* field)
{
    // The strict comparison keeps room for a terminating zero: a slot of 8 bytes takes 7
    // characters and refuses 8. An empty text fits and clears the slot.
    if (text.size() < size) {
        std::memcpy(slot, text.data(), text.size());
        std::memset(slot + text.size(), 0, size - text.size());
        return true;
    }
    ShowBox(std::string("「") + field + "」的內容過長（" + plat::Cp950ToUtf8(text) + "），無法下單。", RefusedCaption,
            MB_ICONERROR);
    return false;
}

// Runs the composer of the given kind on a fresh record and hands the result to BookKeep. An
// unknown kind leaves composed false and sends nothing. The composers show their own boxes for
// most refusals, so none is added here.
bool TFormTriggerList::ComposeOrder(int kind, TOrderForm* ticket, records::AccountPairRecord* pair,
                                    records::AccountRecord* account)
{
    if (!ticket || kind == KindNone)
        return false;
    records::TOrderInfoRecord info;
    // A composer writes just the fields its kind uses; zeroing the record is what leaves the
    // others empty for TransOrderInfo.
    std::memset(&info, 0, sizeof info);
    // Defaults of an order that is no spread: combination code 00 and spread mark 1. ComposeFuture
    // rewrites both, while the stock, option and foreign composers rely on them. The zeroed record
    // supplies the terminator after the two copied bytes.
    std::memcpy(info.CombinationCode, "00", 2);
    info.SpreadMark[0] = '1';
    info.Account = account;
    info.AccountPair = pair;
    bool composed = false;
    if (kind == KindStock)
        composed = ComposeStock(info);
    else if (kind == KindFuture)
        composed = ComposeFuture(info);
    else if (kind == KindOption)
        composed = ComposeOption(info);
    else if (kind == KindIntFut)
        composed = ComposeForeign(info);
    // Leaving here keeps FHeader and FLastInfo as the last fully composed order set them.
    if (!composed)
        return false;
    info.OrderKind[0] = 'T';
    FHeader = TOrderAcct(account).GetAccountKey();
    // The copy is taken before the call, so it holds the record as composed, and it is replaced
    // even when TransOrderInfo then returns false.
    FLastInfo = info;
    return FBookKeep && FBookKeep->TransOrderInfo(ticket, &info);
}

// Fills the record from the stock panel and stops at the first check that fails, so the order of
// the steps decides which message the user sees. The record may be partly filled on false;
// ComposeOrder then drops it.
bool TFormTriggerList::ComposeStock(records::TOrderInfoRecord& info)
{
    // The order symbol of the stock.
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox004->Tag());
    records::SymbolRecord* orderSymbol = nullptr;
    if (symbol && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key = symbol->Key;
        // The key is a copy, so the quote symbol keeps its own sub-exchange while the lookup runs
        // with 0xFFFF in its place.
        key.sexc = 0xFFFF;
        orderSymbol = brokerlink::FindOrderSymbol(&key);
    }
    if (!orderSymbol) {
        ShowBox("轉換下單商品失敗!", RefusedCaption);
        return false;
    }
    info.OrderSymbol = orderSymbol;
    // The session is the product class.
    const auto* session = static_cast<const TTriggerCodeRow*>(ComboBox002->SelectedObject());
    if (!session)
        return false;
    // The first character of the session's code is the market: ResolveStockSymbol derives the
    // exchange from it, and the price formatter takes it as well.
    const char market = session->Code[0];
    if (!VN_PUT_FIELD(info, ProductClass, session->Code, "交易別"))
        return false;
    // The side and the symbol code.
    if (!ReadSideCombo(ComboBox001, info.Side))
        return false;
    std::string code;
    if (!ResolveStockSymbol(ComboBox004, market, code) || !VN_PUT_FIELD(info, SymbolCode, code, "商品代碼"))
        return false;
    // The quantity in the symbol's trade unit.
    Edit001->SetTag(TOrdSym(orderSymbol).GetTradeUnit());
    std::string quantity;
    if (!CheckStockQuantity(Edit001, quantity) || !VN_PUT_FIELD(info, Quantity, quantity, "數量"))
        return false;
    // The price.
    if (!CheckStockPrice(Edit002))
        return false;
    if (!FBookKeep->FormatPriceStringTEx(orderSymbol, static_cast<BYTE>(market), Edit002, info.Price, 0))
        return false;
    // A stock alert order is kept as a limit order; a market price goes as its keyword code.
    if (!VN_PUT_FIELD(info, PriceType, "LMT", "價格類別"))
        return false;
    // The condition the panel shows goes with the order (it went without one, whatever was
    // shown).
    const std::string condition = TrimBlanks(ComboBox005->Text());
    // A blank condition leaves TimeInForce empty and lets the order go on. The futures and option
    // panels refuse an order without a condition.
    if (!condition.empty() && !VN_PUT_FIELD(info, TimeInForce, condition, "委託條件"))
        return false;
    // The trade kind.
    const auto* tradeKind = static_cast<const TTriggerCodeRow*>(ComboBox003->SelectedObject());
    return tradeKind && VN_PUT_FIELD(info, TradeType, tradeKind->Code, "委託種類");
}

// Takes the side from the shown text and checks it against the item index: 買 must be index 0 and 賣
// index 1. When they disagree the order is refused, as either reading could trade the wrong way.
// The slot receives B, S or U even when the result is false, so its content counts only on true.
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

// Returns the typed code in code page 950. When the quote store knows it, the dialog's
// registration, the combo's tag and FSymbol move to that symbol; otherwise they stay as they are.
bool TFormTriggerList::ResolveStockSymbol(TComboBox* combo, char market, std::string& code)
{
    const std::string text = TrimBlanks(combo->Text());
    if (text.empty()) {
        ShowBox("請輸入股票代碼！", "下單訊息(M) - 查詢");
        combo->SetFocus();
        return false;
    }
    // The code is the part before the first blank: "1234 name" gives "1234". Without a blank, find
    // returns npos and substr takes the whole text.
    code = plat::Utf8ToCp950(text.substr(0, text.find(' ')));
    records::TSymbolKey key{};
    std::int16_t exchange = 0, second = 0;
    FBookKeep->GetExchangeByTran(market, &exchange, &second, 0);
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(second);
    // The initializer zeroed the key, so copying at most one byte less than the field leaves it
    // terminated.
    std::strncpy(key.sno, code.c_str(), sizeof key.sno - 1);
    records::TQuoteSymbolRecord* symbol = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    auto* tagged = reinterpret_cast<records::TQuoteSymbolRecord*>(combo->Tag());
    if (!symbol) {
        // The request's own symbol stands when the quote store does not hold the code.
        if (tagged && records::FieldString(tagged->Key.sno) == code)
            return true;
        // A code that neither the store nor the tag knows is left to the user: OK goes on with the
        // typed code, Cancel clears the combo and ends the composing.
        if (ShowBox("按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！", MB_OKCANCEL) == IDCANCEL) {
            combo->Clear();
            return false;
        }
        return true;
    }
    if (symbol != tagged) {
        // The new symbol is registered before the previous one is closed. FRegistered changes
        // last, as the close still needs the old pointer.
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

// The edit holds lots, while the result is lots times the trade unit in the edit's tag: 3 lots at
// a unit of 1000 give "3000". The limit applies to the lots, before the multiplication.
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
    // A tag of 0 or less is replaced by 1, as multiplying by it would give a quantity of zero or
    // below.
    const long unit = edit->Tag() > 0 ? static_cast<long>(edit->Tag()) : 1;
    quantity = std::to_string(lots * unit);
    return true;
}

// Accepts a number above 0 or a known keyword name. A null message is the success signal;
// otherwise the refused text stays in the edit for correction and is quoted in the caption.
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

// Finds the order symbol for a quote symbol and shows the box itself on failure, so callers just
// return. With ownSecond the lookup keeps the symbol's sub-exchange, as options need; without it
// the key carries 0xFFFF.
records::SymbolRecord* TFormTriggerList::OrderSymbolOf(records::TQuoteSymbolRecord* symbol, bool ownSecond,
                                                       bool foreignCode)
{
    records::SymbolRecord* found = nullptr;
    if (symbol && brokerlink::FindOrderSymbol) {
        records::TSymbolKey key = symbol->Key;
        if (!ownSecond)
            key.sexc = 0xFFFF;
        // Exchange 16's quote codes carry a leading "2" that its order codes do not.
        if (foreignCode && key.exc == 16) {
            // The ranges overlap, which memmove allows and memcpy does not. "2ABC" becomes "ABC";
            // the last byte is cleared because the shift leaves it untouched.
            std::memmove(key.sno, key.sno + 1, sizeof key.sno - 1);
            key.sno[sizeof key.sno - 1] = 0;
        }
        found = brokerlink::FindOrderSymbol(&key);
    }
    if (!found)
        ShowBox("轉換下單商品失敗!", RefusedCaption);
    return found;
}

// Moves the dialog's quote registration to another symbol. A null or already registered symbol
// changes nothing, so composing the same contract again does not register it twice. The combo's
// tag and FSymbol are the callers' to update.
void TFormTriggerList::ReplaceRegistration(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol || symbol == FRegistered)
        return;
    if (pricelink::RegisterSymbol)
        pricelink::RegisterSymbol(Handle(), symbol);
    if (FRegistered && pricelink::CloseSymbol)
        pricelink::CloseSymbol(Handle(), FRegistered);
    FRegistered = symbol;
}

// Fills the record from the futures panel. Spread and day trade are worked out on the way and come
// together in the attribute text at the end, so the position, combination code and spread mark
// must be settled before that text is built.
bool TFormTriggerList::ComposeFuture(records::TOrderInfoRecord& info)
{
    // The product class, the side, the symbol code and the quantity.
    if (!VN_PUT_FIELD(info, ProductClass, "T", "交易別") || !ReadSideCombo(ComboBox101, info.Side))
        return false;
    std::string code;
    // ResolveComboSymbol may put a newly selected symbol into the combo's tag. The spread test and
    // the order symbol below read that tag, so this call comes first.
    if (!ResolveComboSymbol(ComboBox102, code) || !VN_PUT_FIELD(info, SymbolCode, code, "商品代碼"))
        return false;
    std::string quantity;
    if (!CheckContractQuantity(Edit101, 'T', quantity) || !VN_PUT_FIELD(info, Quantity, quantity, "口數"))
        return false;
    // A spread is a contract of the second sub-exchanges 5 and 7.
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox102->Tag());
    const int second = symbol ? static_cast<std::int16_t>(symbol->Key.sexc) : 0;
    const bool spread = second == 5 || second == 7;
    // The order symbol and the price.
    records::SymbolRecord* orderSymbol = OrderSymbolOf(symbol, false, false);
    if (!orderSymbol)
        return false;
    info.OrderSymbol = orderSymbol;
    if (!FBookKeep->FormatPriceStringFA(orderSymbol, 'T', spread ? 1 : 0, Edit102, info.Price, info.PriceType))
        return false;
    // A day trade goes as a new position with the day-trade flag.
    const std::string openClose = triggerrows::CodeOf(ComboBox104);
    if (openClose.empty())
        return false;
    // The code "Y" has no position of its own: it is sent as position "0", and the Y moves into
    // the attribute's second character.
    const bool dayTrade = openClose == "Y";
    const std::string position = dayTrade ? "0" : openClose;
    if (!VN_PUT_FIELD(info, TradeType, position, "新平倉"))
        return false;
    // A spread at a negative price carries sign mark 2.
    const bool negative = std::strchr(info.Price, '-') != nullptr;
    // A single contract keeps mark 1 even at a negative price.
    const char* sign = spread && negative ? "2" : "1";
    std::strcpy(info.SpreadMark, sign);
    // A spread's combination code and second leg.
    const char* strategy = " ";
    if (spread) {
        std::strcpy(info.CombinationCode, "01");
        if (!ReadSideCombo(ComboBox101, info.LegSide))
            return false;
        strategy = "2";
        char leg[64];
        // Buying 3 lots gives "F__B_3".
        std::snprintf(leg, sizeof leg, "F__%s_%s", info.LegSide, quantity.c_str());
        if (!VN_PUT_FIELD(info, SecondLeg, std::string(leg), "第二腳"))
            return false;
    } else {
        std::strcpy(info.CombinationCode, "00");
    }
    // The composition attribute and the time in force.
    char composition[32];
    // A single day trade gives "IY0  0 001": position 0, a blank strategy, code 00, mark 1. A
    // spread with position 0 at a negative price gives "IN0  02012": position 0, strategy 2, code
    // 01, mark 2.
    std::snprintf(composition, sizeof composition, "I%c0  %s%s%s%s", dayTrade ? 'Y' : 'N', position.c_str(), strategy,
                  info.CombinationCode, info.SpreadMark);
    const std::string condition = triggerrows::CodeOf(ComboBox103);
    return !condition.empty() && VN_PUT_FIELD(info, Attribute, std::string(composition), "委託屬性") &&
        VN_PUT_FIELD(info, TimeInForce, condition, "委託條件");
}

// Fills the record from the option panel. Unlike a future, the order symbol is looked up with the
// contract's own sub-exchange, and the chosen strategy reaches just the price formatter.
bool TFormTriggerList::ComposeOption(records::TOrderInfoRecord& info)
{
    // The product class, the side, the symbol code and the quantity.
    if (!VN_PUT_FIELD(info, ProductClass, "O", "交易別") || !ReadSideCombo(ComboBox211, info.Side))
        return false;
    std::string code;
    if (!ResolveOptionSymbol(ComboBox200, ComboBox212, ComboBox214, ComboBox213, code) ||
        !VN_PUT_FIELD(info, SymbolCode, code, "商品代碼"))
        return false;
    std::string quantity;
    if (!CheckContractQuantity(Edit201, 'O', quantity) || !VN_PUT_FIELD(info, Quantity, quantity, "口數"))
        return false;
    // The order symbol.
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(ComboBox212->Tag());
    records::SymbolRecord* orderSymbol = OrderSymbolOf(symbol, true, false);
    if (!orderSymbol)
        return false;
    info.OrderSymbol = orderSymbol;
    // The price, by the chosen strategy.
    const int strategy = ComboBox201->ItemIndex() > 0 ? ComboBox201->ItemIndex() : 0;
    if (!FBookKeep->FormatPriceStringFA(orderSymbol, 'O', strategy, Edit202, info.Price, info.PriceType))
        return false;
    // Open or close, the time in force and the composition attribute.
    const std::string openClose = triggerrows::CodeOf(ComboBox202);
    const std::string condition = triggerrows::CodeOf(ComboBox203);
    if (openClose.empty() || condition.empty())
        return false;
    char composition[32];
    // An open-close code of "0" gives "IN0  0 001". The fixed 00 and 1 match the combination code
    // and spread mark that ComposeOrder put into the record, so the two have to change together.
    std::snprintf(composition, sizeof composition, "IN0  %s%s%s%s", openClose.c_str(), " ", "00", "1");
    return VN_PUT_FIELD(info, TradeType, openClose, "新平倉") && VN_PUT_FIELD(info, OptionMark, "O", "選擇權") &&
        VN_PUT_FIELD(info, TimeInForce, condition, "委託條件") &&
        VN_PUT_FIELD(info, Attribute, std::string(composition), "委託屬性");
}

// Maps the foreign panel's side, 0 for buy and 1 for sell, to the record's B or S. Other values
// leave the slot untouched and refuse the order.
bool TFormTriggerList::SideCodeOfIndex(int index, char* side)
{
    if (index == 0 || index == 1) {
        std::strcpy(side, index == 0 ? "B" : "S");
        return true;
    }
    ShowBox("買賣別尚未設定", SideCaption);
    return false;
}

// Returns the code of the chosen contract's symbol, not the text shown in the combo, which may be
// a contract month.
bool TFormTriggerList::ResolveComboSymbol(TComboBox* combo, std::string& code)
{
    if (TrimBlanks(combo->Text()).empty()) {
        ShowBox("請輸入商品代碼！", "下單訊息(M) - 查無商品");
        return false;
    }
    // A list with items answers with its selection; an empty list, which has none, with the symbol
    // kept in the tag.
    auto* symbol = static_cast<records::TQuoteSymbolRecord*>(
        combo->ItemCount() > 0 ? combo->SelectedObject() : reinterpret_cast<void*>(combo->Tag()));
    if (!symbol) {
        if (ShowBox("按\"確定\"繼續下單\n按\"取消\"更換商品", "下單訊息(M) - 查無此商品！", MB_OKCANCEL) == IDCANCEL)
            return false;
        // OK falls back on the symbol in the tag; without one there is no code to send and the
        // order is refused.
        symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(combo->Tag());
        if (!symbol)
            return false;
    }
    // A symbol that is already in the tag, as after the fallback above, needs no new registration.
    if (reinterpret_cast<records::TQuoteSymbolRecord*>(combo->Tag()) != symbol) {
        ReplaceRegistration(symbol);
        combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
        FSymbol = symbol;
    }
    code = records::FieldString(symbol->Key.sno);
    return true;
}

// Month and strike are tested for being numbers, and their values are not used further. The code
// comes from the symbol in the product combo's tag, which must already be the contract the combos
// show.
bool TFormTriggerList::ResolveOptionSymbol(TComboBox* product, TComboBox* month, TComboBox*, TComboBox* strike,
                                           std::string& code)
{
    long monthValue = 0;
    double strikeValue = 0;
    if (!ReadInteger(TrimBlanks(month->Text()), monthValue) || !ReadNumber(TrimBlanks(strike->Text()), strikeValue)) {
        ShowBox("交易月份錯誤！", "下單訊息(M) - 交易月份錯誤");
        return false;
    }
    auto* symbol = reinterpret_cast<records::TQuoteSymbolRecord*>(product->Tag());
    if (!symbol) {
        ShowBox("查無此商品！", "下單訊息(M) - 查無此商品");
        return false;
    }
    ReplaceRegistration(symbol);
    product->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    // ComposeOption takes its symbol from the month combo's tag, so the symbol is copied there.
    month->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    code = records::FieldString(symbol->Key.sno);
    return true;
}

// Checks the month text, the symbol and its market, then returns the order code. The tag set at
// the end is what ComposeForeign reads for its order symbol.
bool TFormTriggerList::ResolveForeignSymbol(TComboBox* combo, std::string& code)
{
    const std::string text = TrimBlanks(combo->Text());
    long month = 0;
    // The first word must be a whole number: "202512 X" passes as 202512, "DEC" is refused.
    if (!ReadInteger(text.substr(0, text.find(' ')), month)) {
        ShowBox("交易月份錯誤！", "下單訊息(M) - 交易月份錯誤");
        return false;
    }
    auto* symbol = static_cast<records::TQuoteSymbolRecord*>(
        combo->ItemCount() > 0 ? combo->SelectedObject() : reinterpret_cast<void*>(combo->Tag()));
    if (!symbol) {
        ShowBox("查無此商品！", "下單訊息(M) - 查無此商品！");
        return false;
    }
    // LoadForeignExchanges draws the same line and lists exchanges above 2.
    if (symbol->Key.exc <= 2) {
        ShowBox("市場別錯誤！", "下單訊息(M) - 市場別錯誤！");
        return false;
    }
    code = records::FieldString(symbol->Key.sno);
    // The leading character is dropped as in OrderSymbolOf, so the code and the order symbol
    // agree. The test for empty is needed because substr(1) throws on an empty string.
    if (symbol->Key.exc == 16 && !code.empty())
        code = code.substr(1);
    ReplaceRegistration(symbol);
    combo->SetTag(reinterpret_cast<std::intptr_t>(symbol));
    FSymbol = symbol;
    return true;
}

// Checks the lots against a limit per market, taken from BookKeep's setup values first and from
// FCfgCover second. The result is the number written anew, so "007" becomes "7".
bool TFormTriggerList::CheckContractQuantity(TEdit* edit, char market, std::string& quantity)
{
    constexpr const char* caption = "下單訊息(M) - 口數錯誤";
    char message[120];
    if (market != 'T' && market != 'O' && market != 'S') {
        std::snprintf(message, sizeof message, "交易別為定義(%c)，無法檢查數量限定範圍！", market);
        ShowBox(message, caption);
        edit->SetFocus();
        return false;
    }
    // The setup value is asked for by the market's character code as decimal text: "84" for T,
    // "79" for O, "83" for S. atoi gives 0 for a text without a number, which leads to the
    // fallback below.
    int most = FBookKeep
        ? std::atoi(FBookKeep->GetOrderSetupValues(1, std::to_string(static_cast<int>(market)).c_str()).c_str())
        : 0;
    // Options have their own limit here; T and S share the one of GetFMaxSize.
    if (most < 1 && FCfgCover)
        most = market == 'O' ? FCfgCover->GetOMaxSize() : FCfgCover->GetFMaxSize();
    // Without a limit from either source the quantity cannot be judged, so the order is refused
    // rather than passed unchecked.
    if (most < 1) {
        ShowBox("出現未知錯誤，無法檢查數量限定範圍！", caption);
        edit->SetFocus();
        return false;
    }
    long lots = 0;
    if (!ReadInteger(TrimBlanks(edit->Text()), lots) || lots < 1 || lots > most) {
        std::snprintf(message, sizeof message, "輸入數量需介於 1 ~ %d ！", most);
        ShowBox(message, caption);
        edit->SetFocus();
        return false;
    }
    quantity = std::to_string(lots);
    return true;
}
