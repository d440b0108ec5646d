#include "modules/triggerpad/alertorders.h"
#include "modules/triggerpad/alertsymbols.h"

#include "modules/triggerpad/orderalertform.h"
#include "modules/triggerpad/alertprices.h"
#include "modules/tradepad/shared/foreignpanel.h"
#include "modules/tradepad/shared/futurespanel.h"
#include "modules/tradepad/shared/optionpanel.h"
#include "modules/tradepad/shared/orderprice.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/orders/orderexch.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace triggerpad {

namespace {

constexpr char kPriceCaption[] = "下單訊息 - 價位錯誤";

// The price words of a stock price entry and the codes BookKeep writes for them.
const char* const kStockPriceWords[] = {"市價", "漲停", "平盤", "跌停", "範圍市價", "定盤價", "零股價", "競價"};

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool Number(const std::string& text, double& value)
{
    const std::string t = Trimmed(text);
    if (t.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(t.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// A text into a record slot; false when it does not fit, so no order goes out shortened.
template <std::size_t N>
bool Put(char (&slot)[N], const std::string& text)
{
    if (text.size() >= N)
        return false;
    std::memset(slot, 0, N);
    std::memcpy(slot, text.data(), text.size());
    return true;
}

// The futures tab over the controls of the layout shown.
orderpanels::TFuturesPanel FuturesPanel(const TOrderAlertForm& f)
{
    const bool layoutB = f.FutLayoutB();
    orderpanels::TFuturesControls controls;
    controls.Kind = layoutB ? f.ComboBox105B : f.ComboBox105;
    controls.Product = layoutB ? f.ComboBox102B : f.ComboBox102;
    controls.Condition = f.FutConditionCombo;
    controls.Position = f.FutPositionCombo;
    controls.Quantity = f.FutQtyEdit;
    controls.Price = f.FutPriceEdit;
    // This form's lists are code rows only, and an order without a kind carries a blank in its
    // attribute.
    orderpanels::TFuturesPanelStyle style;
    style.CodesFromText = false;
    style.NoKindMark = " ";
    return orderpanels::TFuturesPanel(controls, style);
}

// The single-option tab over its controls.
orderpanels::TOptionPanel OptionPanel(const TOrderAlertForm& f)
{
    orderpanels::TOptionControls controls;
    controls.Product = f.ComboBox200;
    controls.Month = f.ComboBox212;
    controls.Position = f.ComboBox202;
    controls.Condition = f.ComboBox203;
    controls.Quantity = f.Edit201;
    controls.Price = f.Edit202;
    // This form's lists are code rows only, and its option price is formatted against the chosen
    // contract.
    orderpanels::TOptionPanelStyle style;
    style.CodesFromText = false;
    style.PriceSymbol = orderpanels::TOptionPriceSymbol::Contract;
    return orderpanels::TOptionPanel(controls, style);
}

// The foreign futures tab over its controls.
orderpanels::TForeignFuturesPanel ForeignFuturesPanel(const TOrderAlertForm& f)
{
    orderpanels::TForeignFuturesControls controls;
    controls.OrderType = f.ComboBox304;
    controls.Method = f.ComboBox306;
    controls.Contract = f.ComboBox303;
    controls.StopType = f.ComboBox305;
    // This form's lists are code rows only.
    orderpanels::TForeignFuturesPanelStyle style;
    style.CodesFromText = false;
    return orderpanels::TForeignFuturesPanel(controls, style);
}

// What the shared tabs' composing asks of this form. Where this form words a refusal itself (an
// undefined side) it keeps its words; the rest are the language library's, the shipped words
// standing in where the library is not installed.
class TAlertComposeWindow final : public orderpanels::TComposeWindow {
public:
    TAlertComposeWindow(TOrderAlertForm& form, records::AccountRecord* account) : form_(form), account_(account) { }

    std::string Text(std::int32_t number) override
    {
        static const std::map<std::int32_t, const char*> own = {{30176, "買賣別尚未設定"},
                                                                {30177, "下單訊息 - 買賣別索引值錯誤"}};
        static const std::map<std::int32_t, const char*> shipped = {{155, "ROD 委託不可使用市價單。"},
                                                                    {156, "ROD 委託不可使用範圍市價單。"},
                                                                    {157, "委託條件錯誤"},
                                                                    {158, "此商品的 ROD 委託不可使用市價。"},
                                                                    {159, "此商品的 ROD 委託不可使用範圍市價。"}};
        if (const auto found = own.find(number); found != own.end())
            return found->second;
        if (const char* text = tonguebox::GetString ? tonguebox::GetString(number, 0) : nullptr; text && *text)
            return text;
        const auto fallback = shipped.find(number);
        return fallback == shipped.end() ? std::string() : fallback->second;
    }
    int ShowBox(const std::string& text, const std::string& caption, UINT flags, bool quiet) override
    {
        if (quiet)
            return form_.ShowOrderMessage(text, caption) ? 0 : IDOK;
        return MessageBox(form_.Handle(), text.c_str(), caption.c_str(), flags | MB_TOPMOST);
    }
    std::string SetupValues(BYTE kind, const char* key) override
    {
        form_.EnsureBookKeep();
        return form_.BookKeepLink ? form_.BookKeepLink->GetOrderSetupValues(kind, key) : std::string();
    }
    records::AccountRecord* User() override { return account_; }

private:
    TOrderAlertForm& form_;
    records::AccountRecord* account_;
};

// The tabs' orders over the form's controls and its symbol, side and quantity checks.
class TAlertOrderComposer {
public:
    TAlertOrderComposer(TOrderAlertForm& form, records::AccountRecord* account)
        : form_(form), window_(form, account) { }

    // A typed stock price: a positive number or one of the price words.
    bool CheckStockPrice(TEdit* price)
    {
        const std::string typed = price->Text();
        double value = 0;
        std::string caption = kPriceCaption;
        caption.append(" (輸入價位：").append(typed).append(")");
        if (!Number(typed, value)) {
            const std::string word = Trimmed(typed);
            for (const char* known : kStockPriceWords)
                if (word == known)
                    return true;
            MessageBox(form_.Handle(), "價位數值格式錯誤！", caption.c_str(), MB_TOPMOST);
            price->SetFocus();
            return false;
        }
        if (value <= 0) {
            MessageBox(form_.Handle(), "價位數值需大於0！", caption.c_str(), MB_TOPMOST);
            price->SetFocus();
            return false;
        }
        return true;
    }

    // The stock and odd-lot tab: the session, side, symbol, quantity and price, the amount
    // check, the new listing's warnings and the session's conditions.
    bool Stock(records::TOrderInfoRecord& r, records::AccountRecord* account)
    {
        const orderpanels::TStockOrderDraft entries = form_.FStockPanel->Draft();
        const std::string& session = entries.Session;
        const char letter = session.empty() ? 'C' : session[0];
        if (!Put(r.ProductClass, session))
            return false;
        std::string text;
        if (!form_.SideCode(form_.StockSide, text) || !Put(r.Side, text))
            return false;
        std::string code;
        if (!form_.FSymbols->ResolveStockSymbol(form_.ComboBox004, letter, code) || !Put(r.SymbolCode, code))
            return false;
        auto* symbol = reinterpret_cast<records::SymbolRecord*>(form_.ComboBox004->Tag());
        if (!symbol) {
            MessageBox(form_.Handle(), "轉換下單商品失敗!", "下單訊息(M) - 無法下單", MB_TOPMOST);
            return false;
        }
        r.OrderSymbol = symbol;
        const TOrdSym ordSym(symbol);
        form_.Edit001->SetTag(ordSym.GetTradeUnit() > 0 ? ordSym.GetTradeUnit() : 1000);
        if (!form_.CheckStockQuantity(form_.ComboBox002, form_.Edit001, text) || !Put(r.Quantity, text))
            return false;
        if (!CheckStockPrice(form_.Edit002))
            return false;
        orderpanels::TOrderPrice price;
        if (!orderpanels::TicketPrice(symbol, letter, true, form_.Edit002, price))
            return false;
        if (!form_.FPrices->CheckOrderAmount(form_.ComboBox002, form_.ComboBox004, form_.Edit002, form_.Edit001))
            return false;
        std::string priceText = price.Code;
        if (priceText == "0")
            priceText = plat::Utf8ToCp950("平盤");
        if (!Put(r.Price, priceText))
            return false;
        Put(r.PriceType, priceText == "S0" ? "MKT" : "LMT");
        Put(r.TimeInForce, "ROD");
        if (letter == 'C' && ordSym.GetKey().sexc != 4)
            Put(r.TimeInForce, entries.TimeInForce());
        // A new listing has no daily limit: no limit word, and every other price passes the release
        // and over-limit warnings, as on the order form. A listed stock's limits hold at the exchange.
        if (letter == 'C' || letter == 'D' || letter == 'L') {
            records::ExchangeInfoRecord* exchange = form_.BookKeepLink->GetOrdExchangeEx(letter, symbol);
            if (exchange && form_.BookKeepLink->IsInitialPublicOffering(symbol)) {
                const std::string typed = Trimmed(form_.Edit002->Text());
                if (typed == "漲停" || typed == "跌停") {
                    MessageBox(form_.Handle(), "無漲跌幅商品，不得以漲跌停價進行委託！", kPriceCaption, MB_TOPMOST);
                    return false;
                }
                TOrderExch exchangeInfo(exchange);
                TOrdSym warned(symbol);
                BYTE level = 0;
                const std::string typedPrice = plat::Utf8ToCp950(form_.Edit002->Text());
                if (!form_.BookKeepLink->CheckOrdWarn(&exchangeInfo, account, &warned, &level, typedPrice.c_str()))
                    return false;
                r.WarningCode = level;
            }
        }
        if (letter == 'C') {
            records::ExchangeInfoRecord* exchange = form_.BookKeepLink->GetOrdExchangeEx('C', symbol);
            if (exchange && TOrderExch(exchange).GetSessionState() != 1) {
                const std::string condition = records::FieldString(r.TimeInForce);
                if ((condition == "IOC" || condition == "FOK") &&
                    MessageBox(form_.Handle(),
                               "非逐筆交易時間，不提供 IOC、FOK 條件委託。\n\n按\"確定\"繼續下單，按\"取消\"修改條件委託。",
                               "下單訊息 - 證券商品委託條件檢查", MB_OKCANCEL | MB_TOPMOST) != IDOK) {
                    form_.ComboBox005->SetFocus();
                    return false;
                }
                if (priceText == "S0" &&
                    MessageBox(form_.Handle(), "非逐筆交易時間，不提供市價委託。\n\n按\"確定\"繼續下單，按\"取消\"修改價格。",
                               "下單訊息 - 證券商品市價委託", MB_OKCANCEL | MB_TOPMOST) != IDOK) {
                    form_.Edit002->SetText(std::string());
                    form_.Edit002->SetFocus();
                    return false;
                }
            }
        }
        return Put(r.TradeType, entries.TradeType);
    }

    // The futures tab, a spread's second leg with it: the order form's futures composing (its
    // day-order price rule, a spread's mark read from the formatted price) over this form's lists.
    bool Futures(records::TOrderInfoRecord& r)
    {
        orderpanels::TDerivativeOrderInputs inputs;
        inputs.Side = form_.FutSide;
        inputs.ResolveSymbol = [this](std::string& code) {
            return form_.FutLayoutB() ? form_.FSymbols->ComposeFuturesSymbol(form_.ComboBox102B, form_.ComboBox103, 1,
                                                                             code, form_.ComboBox105B)
                                      : form_.FSymbols->ResolveContractSymbol(form_.ComboBox102, code);
        };
        inputs.CheckQuantity = [this](std::string& quantity) {
            return form_.CheckContractQuantity(form_.FutQtyEdit, 'T', quantity);
        };
        const orderpanels::TFuturesPanel panel = FuturesPanel(form_);
        if (!panel.Order(window_, inputs, r))
            return false;
        form_.SetTag(panel.Draft().Spread() ? 1 : 0);
        return true;
    }

    // The single-option tab, its price against the chosen contract: the order form's option
    // composing over this form's lists.
    bool Options(records::TOrderInfoRecord& r)
    {
        orderpanels::TDerivativeOrderInputs inputs;
        inputs.Side = form_.OptionSide;
        inputs.ResolveSymbol = [this](std::string& code) {
            return form_.FSymbols->ComposeOptionSymbol(form_.ComboBox200, form_.ComboBox212, false, code,
                                                       form_.OptionSide, form_.ComboBox213);
        };
        inputs.CheckQuantity = [this](std::string& quantity) {
            return form_.CheckContractQuantity(form_.Edit201, 'O', quantity);
        };
        return OptionPanel(form_).Order(window_, inputs, r);
    }

    // The foreign futures tab, with the stop price of a stop order.
    bool Foreign(records::TOrderInfoRecord& r)
    {
        // The foreign panel's exchange, product and contract lists come with its own handlers; until
        // a contract is chosen there the panel composes nothing.
        if (form_.ComboBox300->ItemIndex() < 0 || form_.ComboBox304->ItemIndex() < 0 || Trimmed(form_.ComboBox302->Text()).empty())
            return false;
        std::string side;
        if (!form_.SideCode(form_.ForeignSide, side) || !Put(r.Side, side))
            return false;
        std::string code;
        if (!form_.FSymbols->ResolveComboSymbol(form_.ComboBox303, form_.ComboBox303->Text(), code) || !Put(r.SymbolCode, code))
            return false;
        std::string quantity;
        if (!form_.CheckContractQuantity(form_.Edit301, 'S', quantity) || !Put(r.Quantity, quantity) || !Put(r.QuantityCopy, quantity))
            return false;
        const orderpanels::TForeignFuturesDraft entries = ForeignFuturesPanel(form_).Draft();
        Put(r.TradeType, entries.Method);
        const std::string& orderType = entries.OrderType;
        Put(r.TimeInForce, orderType);
        Put(r.ProductClass, "S");
        auto* contract = entries.Contract;
        records::ExchangeInfoRecord* exchange = form_.BookKeepLink->GetOrdExchangeEx('S', contract);
        orderpanels::TOrderPrice price;
        if (!orderpanels::ForeignPrice(contract, exchange, form_.Edit303, form_.Edit305, price) ||
            !Put(r.Price, price.Code) || !Put(r.PriceType, price.PriceType))
            return false;
        r.OrderSymbol = contract;
        if (entries.CarriesStopPrice()) {
            if (entries.StopLimit() && form_.ComboBox305->ItemIndex() < 0)
                return false;
            orderpanels::TOrderPrice touch;
            if (!orderpanels::ForeignPrice(contract, exchange, form_.Edit304, form_.Edit306, touch))
                return false;
            // The stop price goes without the code's leading blanks.
            const std::size_t first = touch.Code.find_first_not_of(' ');
            if (!Put(r.StopPrice, first == std::string::npos ? std::string() : touch.Code.substr(first)))
                return false;
            if (entries.StopLimit())
                Put(r.StopType, entries.StopType);
        }
        return Put(r.Attribute, entries.Attribute());
    }

private:
    TOrderAlertForm& form_;
    TAlertComposeWindow window_;
};

} // namespace

std::optional<records::TOrderInfoRecord> ComposeAlertOrder(TOrderAlertForm& form, int kind,
                                                          records::AccountPairRecord* pair,
                                                          records::AccountRecord* account)
{
    records::TOrderInfoRecord r;
    std::memset(&r, 0, sizeof r);
    std::memcpy(r.CombinationCode, "00", 2);
    r.SpreadMark[0] = '1';
    r.AccountPair = pair;
    r.Account = account;
    TAlertOrderComposer composer(form, account);
    bool composed = false;
    switch (kind) {
    case 0:
    case 6:
        composed = composer.Stock(r, account);
        break;
    case 2:
        composed = composer.Futures(r);
        break;
    case 3:
        composed = composer.Options(r);
        break;
    case 4:
        composed = composer.Foreign(r);
        break;
    default:
        return std::nullopt;
    }
    if (!composed)
        return std::nullopt;
    r.OrderKind[0] = 'T';
    return r;
}

} // namespace triggerpad
