// The ladder's order parameters (position type, trade type, time in force, trigger price type,
// offset ticks) and SendLadderOrder, the one way every order of the window goes out.
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/splitquantity.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/ticketkitinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/messages.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Serves as a marker on the radio button, saying that the program made this choice and it need not
// be logged; SetPriceType puts it on just for the duration of the check.
constexpr const char* kQuietHint = "程式設定，可以不用寫入 Log 檔。";

// The format must take a precision and then a double, as in "%.*f": 2 decimals and 17.5 give
// "17.50". Longer results are cut to the buffer.
std::string Format(const char* format, int decimals, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, decimals, value);
    return text;
}

bool ParseInt(const std::string& text, int& value)
{
    return TryStrToInt(text, value);
}

// The first enabled radio of the group from the one with the tag on; none when all are off.
void CheckEnabledTag(std::initializer_list<TRadioButton*> group, int tag)
{
    for (TRadioButton* b : group)
        if (b->Tag() == tag && b->Enabled()) {
            b->SetChecked(true);
            return;
        }
    for (TRadioButton* b : group)
        if (b->Enabled()) {
            b->SetChecked(true);
            return;
        }
    // With none checked CheckedTag returns -1, and SendLadderOrder refuses the order unless its
    // caller gives a trade type.
    for (TRadioButton* b : group)
        b->SetChecked(false);
}

// Returns -1 when nothing is checked. Callers must test for that before they use the tag as an
// index.
int CheckedTag(std::initializer_list<TRadioButton*> group)
{
    for (TRadioButton* b : group)
        if (b->Checked())
            return static_cast<int>(b->Tag());
    return -1;
}

} // namespace

// ---- order parameters ---------------------------------------------------------------------------

int TPointExpertForm::GetFuturesOrderType() const
{
    return CheckedTag({OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade});
}

// A type that is disabled at the moment is not kept: the first enabled one in the order of this
// list is checked, so the result may differ from the tag asked for.
void TPointExpertForm::SetFuturesOrderType(int tag)
{
    CheckEnabledTag({OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade}, tag);
}

int TPointExpertForm::GetStockOrderType() const
{
    return CheckedTag({OrderTypeStock, OrderTypeLend, OrderTypeBorrow, OrderTypeDayTradeSell});
}

void TPointExpertForm::SetStockOrderType(int tag)
{
    CheckEnabledTag({OrderTypeStock, OrderTypeLend, OrderTypeBorrow, OrderTypeDayTradeSell}, tag);
}

// Unlike the order types this never reports "none": with nothing checked it checks ROD and returns
// its tag, which is why the method is not const.
int TPointExpertForm::GetOrderTerm()
{
    const int tag = CheckedTag({OrderTermROD, OrderTermIOC, OrderTermFOK});
    if (tag >= 0)
        return tag;
    OrderTermROD->SetChecked(true);
    return static_cast<int>(OrderTermROD->Tag());
}

void TPointExpertForm::SetOrderTerm(int tag)
{
    (tag == 1 ? OrderTermIOC : tag == 2 ? OrderTermFOK : OrderTermROD)->SetChecked(true);
}

// With nothing checked the type is 1. With check set, a stock without price limits accepts only
// type 0: the radio is switched to the limit price, the trader is told, and -1 tells the caller to
// stop. The switch does not let the current call go on.
int TPointExpertForm::GetPriceType(bool check)
{
    int type = 1;
    if (RBtnMarketPrice->Checked())
        type = 1;
    else if (RBtnMarketToPrice->Checked())
        type = 2;
    else if (RBtnLimitPrice->Checked())
        type = 0;
    if (check && type != 0 && symbol_ && symbol_->QuoteRecord && symbol_->Key.exc == 1 &&
        !symbol_->QuoteWrapper()->HasPriceLimits()) {
        SetPriceType(0, true);
        Message("【" + LabelSymbol->Caption() +
                "】沒有漲跌停限制！！！\n\r\n\r當策略條件觸發後委託送單只限使用 - 【限價】！");
        return -1;
    }
    return type;
}

void TPointExpertForm::SetPriceType(int type, bool quiet)
{
    TRadioButton* button = type == 0 ? RBtnLimitPrice : type == 2 ? RBtnMarketToPrice : RBtnMarketPrice;
    // The hint must be in place before SetChecked, so that a handler running inside it can tell a
    // program's change from a click, and it is cleared right after so that the next click does not
    // carry it.
    if (quiet)
        button->SetHint(kQuietHint);
    button->SetChecked(true);
    button->SetHint("");
}

// Only a limit price uses the offset, so other price types give 0 without looking at the edit. A
// result of -1 means the trader has already been told and the caller should stop.
int TPointExpertForm::GetOffsetTicks()
{
    if (!RBtnLimitPrice->Checked())
        return 0;
    // An offset that is no number counts as -1, below every minimum: the trader is told.
    int ticks = 0;
    if (!ParseInt(EditOffsetTicks->Text(), ticks))
        ticks = -1;
    if (ticks < UpDownOffsetTicks->Min()) {
        Message("請先指定\"策略條件觸發後委託送單價格\"再使用策略搶價。");
        return -1;
    }
    if (ticks > UpDownOffsetTicks->Max()) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "請先指定\"策略條件觸發後委託送單價格\"再使用策略搶價。\n數值超出範圍 (%d ~ %d)",
                      UpDownOffsetTicks->Min(), UpDownOffsetTicks->Max());
        Message(text);
        return -1;
    }
    return ticks;
}

// Price types 1 and 2 are sent as IOC whatever the term radios say; useTerm matters for a limit
// price only. GetStockTermText puts useTerm first instead, so with FOK checked and useTerm set,
// type 1 gives IOC here and FOK there.
std::string TPointExpertForm::GetTermText(int priceType, bool useTerm)
{
    if (priceType == 1 || priceType == 2)
        return "IOC";
    if (!useTerm)
        return "ROD";
    const int term = GetOrderTerm();
    return term == 1 ? "IOC" : term == 2 ? "FOK" : "ROD";
}

// The chosen term wins over the price type here. Only without useTerm does the price type decide:
// IOC for 1 and 2, ROD for the rest.
std::string TPointExpertForm::GetStockTermText(int priceType, bool useTerm)
{
    if (useTerm) {
        const int term = GetOrderTerm();
        return term == 1 ? "IOC" : term == 2 ? "FOK" : "ROD";
    }
    return priceType == 1 || priceType == 2 ? "IOC" : "ROD";
}

// ---- sending ------------------------------------------------------------------------------------

bool TPointExpertForm::SendStillValid(records::AccountRecord* account, records::SymbolRecord* symbol) const
{
    // A modal box pumps messages: a notice may have dropped the link or switched account or
    // symbol meanwhile, and the order must then not go out for what the user no longer sees.
    if (!brokerlink::OnLine || !brokerlink::OnLine())
        return false;
    // Compares pointers with those taken when the send began. Another account or symbol, or a
    // symbol that has lost one of its records, ends the send.
    return account_ == account && symbol_ && symbol_->OrderSymbolRecord == symbol && symbol_->HasBothRecords();
}

// Checks, asks, builds the ticket, registers the stop and then sends, in that order, so that a
// refusal on the way leaves no stop behind. Modes 3 and 4 add a stop order. lots below 1 takes the
// quantity box, tradeType 0 the checked order type. True means the link accepted the order; after
// false lastSendCode_ holds the link's code, or -1 when the link was not reached.
bool TPointExpertForm::SendLadderOrder(int mode, char side, bool useTerm, std::int32_t lots, char tradeType,
                                       const std::string& priceText, int priceType)
{
    // Recorded before any check, so refused calls are listed too.
    LadderCalls.push_back({"SendLadderOrder", mode, side, priceText, priceType});
    lastSendCode_ = -1;
    // An order needs an account, a symbol and the order link.
    if (!account_ || !symbol_ || !symbol_->HasBothRecords())
        return false;
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        Trace("send dropped: the order link is down");
        return false;
    }
    // These are taken once, before any box can pump messages. After each question they are
    // compared with the form's current state by SendStillValid, and nothing below may go on with
    // them if that fails.
    records::AccountRecord* account = account_;
    records::SymbolRecord* orderSymbol = symbol_->OrderSymbolRecord;
    TSymbol* quote = symbol_->QuoteWrapper();
    TOrdSym* order = symbol_->OrderWrapper();
    const records::TSymbolKey key = symbol_->Key;
    const int decimals = symbol_->Decimals;

    // Futures only: whether the chosen price's session trades now.
    if (key.exc == 2 || key.exc == 12) {
        records::TQuoteSymbolRecord* sessionRecord = symbol_->QuoteRecord;
        if (key.exc == 2) {
            records::TSymbolKey night = key;
            night.exc = 12;
            // An exchange 2 symbol is questioned only if the same key also exists under exchange
            // 12. Without that record there is no second session to confuse it with, and the check
            // is skipped.
            sessionRecord = pricelink::FindSymbol ? pricelink::FindSymbol(&night) : nullptr;
        }
        if (sessionRecord) {
            const std::string commodity = quote->GetCommodityCode().bytes;
            const std::uint8_t kind = key.sexc == 3 ? 8 : 7;
            bool outOfSession = false;
            // Without exchange information the session state is unknown, and the trader is not
            // asked.
            bool known = false;
            if (records::ExchangeInfoRecord* info = brokerlink::FindExchangeInfo(key.exc, key.sexc, kind, commodity)) {
                known = true;
                outOfSession = TOrderExch(info).GetSessionState() != 1;
                // For exchange 2 the question is asked only when the other session is the one
                // trading. If exchange 2 is not in state 1 but 12 is, this stays true; if neither
                // is, it becomes false and the order goes on unasked. Without information for 12
                // it stays true.
                if (outOfSession && key.exc == 2)
                    if (records::ExchangeInfoRecord* other =
                            brokerlink::FindExchangeInfo(12, key.sexc, kind, commodity))
                        outOfSession = TOrderExch(other).GetSessionState() == 1;
            }
            if (known && outOfSession) {
                const int answer = MessageBox(
                    moduleframe::ModuleApplication() ? moduleframe::ModuleApplication()->Handle() : Handle(),
                    "您點選的價格非現行交易時段，是否繼續下單委託？\r\n\r\n按\"確定\"繼續下單，按\"取消\"重新委託。",
                    "下單訊息(M) - 價格錯誤", MB_OKCANCEL | MB_TOPMOST);
                // Even after OK the order goes on only if link, account and symbol are still the
                // same.
                if (answer != IDOK || !SendStillValid(account, orderSymbol))
                    return false;
            }
        }
    }

    // The quantity: the one given, else the quantity box's.
    if (lots < 1) {
        // Text that is no number counts as 0 and is caught by the check below, which has one
        // message for an empty box and another for a wrong entry.
        int edit = 0;
        if (!ParseInt(EditOrderQty->Text(), edit))
            edit = 0;
        lots = edit;
    }
    if (lots < 1) {
        Message(EditOrderQty->Text().empty() ? "請填入下單數量！" : "請填入正確數值格式！");
        EditOrderQty->SelectAll();
        EditOrderQty->SetFocus();
        return false;
    }

    // The ticket's price and price type from the price type chosen.
    std::string error;
    std::string ticketPrice;
    std::string priceCode;
    // Starts as the price given. Only a valid limit price on a symbol with decimals is rewritten:
    // "17.5" at 2 decimals becomes "17.50" for the stop strategy, while the ticket keeps " 17.5"
    // with its leading space.
    std::string strategyPrice = priceText;
    if (priceType == 1) {
        ticketPrice = "S0";
        priceCode = kPriceTypeMarket;
    } else if (priceType == 2) {
        // Exchange 1 tells buy from sell in the price text itself and leaves the price type code
        // empty; other exchanges use one text and a code.
        if (key.exc == 1) {
            ticketPrice = side == 'B' ? "+0" : "-0";
        } else {
            ticketPrice = "T0";
            priceCode = kPriceTypeMarketToLimit;
        }
    } else if (priceType != 0) {
        error = "未指定委託價格！(PriceType : " + std::to_string(priceType) + ")";
    } else {
        double value = 0;
        if (priceText.empty())
            error = "未指定委託價格！";
        else if (!TryStrToFloat(priceText, value))
            error = "委託價格錯誤！ (" + priceText + ")";
        else {
            ticketPrice = " " + priceText;
            priceCode = kPriceTypeLimit;
            if (decimals != 0)
                strategyPrice = Format("%.*f", decimals, value);
        }
    }

    // The trade type, when not given, from the order type chosen for the market.
    if (error.empty() && tradeType == 0) {
        if (key.exc == 1) {
            const int type = GetStockOrderType();
            // Indexed by the radio's tag, so the tags must stay 0 to 3 in this order: tag 3 gives
            // '7'. The codes of the futures branch depend on their tags in the same way.
            static const char codes[] = {'0', '1', '2', '7'};
            if (type < 0)
                error = "未指定交易種類！";
            else if (type == 3 && side == 'B')
                error = "無法執行委託買進，因為目前交易種類為 - 現沖賣。";
            else
                tradeType = codes[type];
        } else if (key.exc == 2 || key.exc == 12) {
            const int type = GetFuturesOrderType();
            static const char codes[] = {'9', '0', '1', 'Y'};
            if (type < 0)
                error = "未指定委託方式！";
            else
                tradeType = codes[type];
        }
    }
    if (!error.empty()) {
        Message(error);
        return false;
    }

    // The stop inputs and their warnings near the price limits.
    int takeProfit = 0;
    int stopLoss = 0;
    int triggerType = 0;
    // The warnings compare prices offset from the order's own price, so they need a limit price
    // and a symbol that has limits. In other cases only the tick ranges are checked.
    const bool limited = priceType == 0 && quote->HasPriceLimits();
    double price = 0;
    TryStrToFloat(priceText, price);
    TTickBeat ticks(order->GetTickBeatRecord());
    const double ceil = quote->GetValue(fields::CEIL);
    const double floor = quote->GetValue(fields::FLOOR);
    // OK goes on; Cancel (or a send the box outlived) puts the focus into the edit and ends.
    const auto warn = [&](const char* format, double limit, TEdit* edit) {
        const std::string text = Format(format, decimals, limit);
        const bool ok = MessageBox(Handle(), text.c_str(), captionBase_.c_str(), MB_OKCANCEL | MB_TOPMOST) == IDOK;
        if (!ok) {
            edit->SelectAll();
            edit->SetFocus();
            return false;
        }
        // OK alone is not enough: the box may have stayed open while account, symbol or link
        // changed.
        return SendStillValid(account, orderSymbol);
    };
    // Only informs and puts the focus into the edit; the caller has to return false itself.
    const auto refuse = [&](const char* format, int maximum, TEdit* edit) {
        char text[160];
        std::snprintf(text, sizeof text, format, maximum);
        Message(text);
        edit->SelectAll();
        edit->SetFocus();
    };
    constexpr const char* kStopLossRange = "請重新設定停損檔數。\r\n\r\n輸入數量必須介於 1 ~ %d！";
    constexpr const char* kProfitAboveCeil =
        "停利檔數超過漲停價，請重新設定停利檔數。(漲停價 : %.*f)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    constexpr const char* kLossBelowFloor =
        "停損檔數超過跌停價，請重新設定停損檔數。(跌停價 : %.*f)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    constexpr const char* kLossAboveCeil =
        "停損檔數超過漲停價，請重新設定停損檔數。(漲停價 : %.*f)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    constexpr const char* kProfitBelowFloor =
        "停利檔數超過跌停價，請重新設定停利檔數。(跌停價 : %.*f)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。";
    if (mode == 3) {
        // Text that is no number becomes 0 and so fails the range check, whose lower end is 1.
        if (!ParseInt(EditStopLoss->Text(), stopLoss))
            stopLoss = 0;
        if (!ParseInt(EditStopProfit->Text(), takeProfit))
            takeProfit = 0;
        if (stopLoss < 1 || stopLoss > UpDownStopLoss->Max()) {
            refuse(kStopLossRange, UpDownStopLoss->Max(), EditStopLoss);
            return false;
        }
        if (takeProfit < 1 || takeProfit > UpDownStopProfit->Max()) {
            refuse("請重新設定停利檔數。\r\n\r\n輸入數量必須介於 1 ~ %d！", UpDownStopProfit->Max(), EditStopProfit);
            return false;
        }
        if (limited) {
            if (side == 'B') {
                // A buy takes profit above and stops below its price. With ticks of 1, a buy at
                // 100 with 10 and 5 ticks gives 110 and 95; a ceiling of 108 brings up the profit
                // warning.
                const double profitPrice = ticks.OffsetTicks(price, 1, takeProfit);
                const double lossPrice = ticks.OffsetTicks(price, 1, -stopLoss);
                // At most one of the two warnings appears: once the profit target passes the
                // ceiling, the loss price is not compared.
                if (profitPrice > ceil) {
                    if (!warn(kProfitAboveCeil, ceil, EditStopProfit))
                        return false;
                } else if (lossPrice < floor) {
                    if (!warn(kLossBelowFloor, floor, EditStopLoss))
                        return false;
                }
            } else {
                // A sell mirrors the buy: the loss lies above the price and is compared with the
                // ceiling, the profit below it with the floor.
                const double lossPrice = ticks.OffsetTicks(price, 1, stopLoss);
                const double profitPrice = ticks.OffsetTicks(price, 1, -takeProfit);
                if (lossPrice > ceil) {
                    if (!warn(kLossAboveCeil, ceil, EditStopLoss))
                        return false;
                } else if (profitPrice < floor) {
                    if (!warn(kProfitBelowFloor, floor, EditStopProfit))
                        return false;
                }
            }
        }
    } else if (mode == 4) {
        // Mode 4 has a stop distance only; takeProfit stays 0 and goes to the strategy like that.
        if (!ParseInt(EditMoveStopLoss->Text(), stopLoss))
            stopLoss = 0;
        if (stopLoss < 1 || stopLoss > UpDownMoveStopLoss->Max()) {
            refuse(kStopLossRange, UpDownMoveStopLoss->Max(), EditMoveStopLoss);
            return false;
        }
        if (limited) {
            if (side == 'B' && ticks.OffsetTicks(price, 1, -stopLoss) < floor) {
                if (!warn(kLossBelowFloor, floor, EditMoveStopLoss))
                    return false;
            } else if (side == 'S' && ticks.OffsetTicks(price, 1, stopLoss) > ceil) {
                if (!warn(kLossAboveCeil, ceil, EditMoveStopLoss))
                    return false;
            }
        }
    }
    if (mode == 3 || mode == 4) {
        // This is the price type of the order sent when the stop triggers, apart from priceType,
        // which belongs to the order going out now. A negative value means GetPriceType has
        // already told the trader.
        triggerType = GetPriceType(true);
        if (triggerType < 0)
            return false;
    }

    // The ticket. It names the symbol as the order server keys it: a quote key may leave the
    // market of an exchange open (sub-exchange 0) where the order symbol names it.
    const records::TSymbolKey orderKey = orderSymbol->Key.exc != 0 ? orderSymbol->Key : key;
    TOrderAcct acct(account);
    TOrderForm ticket;
    ticket.BranchCode = acct.GetBranchCode();
    ticket.AccountNo = acct.GetAccountNo();
    ticket.AccountType = acct.GetAccountType();
    ticket.FunctionCode = 'I';
    char dayTrade = 'N';
    // Outside exchange 1, 'Y' is no trade type of the ticket but a request for a day trade: it
    // becomes '0' with the day trade mark set. On exchange 1, '7' stays as it is and the mark is
    // set beside it.
    if (tradeType == 'Y' && key.exc != 1) {
        tradeType = '0';
        dayTrade = 'Y';
    } else if (key.exc == 1 && tradeType == '7') {
        dayTrade = 'Y';
    }
    ticket.TradeType = tradeType;
    ticket.Exchange = static_cast<std::int16_t>(orderKey.exc);
    ticket.SubExchange = orderKey.exc == 16 ? -1 : static_cast<std::int16_t>(orderKey.sexc);
    const std::string code = records::FieldString(orderKey.sno);
    ticket.Symbol = records::CodePageText(code);
    // At least 1, so that a missing or zero unit cannot turn the order quantity into 0.
    const std::int32_t unit = std::max<std::int32_t>(1, order->GetTradeUnit());
    // lots counts trading lots, the ticket counts units: 3 lots at a unit of 1000 give 3000.
    ticket.OrderQty = lots * unit;
    ticket.CancelQty = 0;
    ticket.Price = records::CodePageText(ticketPrice);
    ticket.Side = side;
    ticket.PriceType = records::CodePageText(priceCode);
    ticket.OrderKind1 = 'H';
    ticket.OrderKind2 = 'S';
    ticket.TradeTypeMark = dayTrade;
    char compound[32] = {};
    if (key.exc == 1) {
        ticket.ProductClass = 'C';
        ticket.TimeInForce = records::CodePageText(GetStockTermText(priceType, useTerm));
    } else if (key.exc == 2 || key.exc == 12) {
        // Branches on the order key, not on the quote key, whose sub-exchange may be 0.
        switch (orderKey.sexc) {
        case 2:
        case 3:
        case 6:
            ticket.ProductClass = orderKey.sexc == 3 ? 'O' : 'T';
            if (orderKey.sexc == 3)
                ticket.OpenClose = 'O';
            ticket.TimeInForce = records::CodePageText(GetTermText(priceType, useTerm));
            // The blanks are part of a code with fixed positions. Trade type '0' with a day trade
            // gives "IY0  0 001", without one "IN0  0 001".
            std::snprintf(compound, sizeof compound, "I%c0  %c 001", dayTrade, tradeType);
            ticket.CompoundCode = records::CodePageText(compound);
            break;
        case 5:
        case 7: {
            ticket.ProductClass = 'T';
            ticket.TimeInForce = records::CodePageText(GetTermText(priceType, useTerm));
            char leg[32];
            // The second leg takes the opposite side and counts lots, not units: a buy of 3 gives
            // "F__S_3".
            std::snprintf(leg, sizeof leg, "F__%c_%d", side == 'B' ? 'S' : 'B', lots);
            ticket.SecondLeg = records::CodePageText(leg);
            // The price here may be below zero, and the sign goes into the last position of the
            // code: a limit price of -5 gives '2'. Zero, positive prices and orders without a
            // limit price give '1'.
            const char sign = priceType != 0 || price >= 0 ? '1' : '2';
            std::snprintf(compound, sizeof compound, "I%c0  %c201%c", dayTrade, tradeType, sign);
            ticket.CompoundCode = records::CodePageText(compound);
            break;
        }
        default:
            break;
        }
    } else {
        ticket.ProductClass = 'S';
        ticket.TimeInForce = records::CodePageText(GetTermText(priceType, useTerm));
        ticket.Denominator = order->GetDenominator();
    }
    // Every text must fit its field: a cut code or price would be another order.
    records::TOrderRecord record{};
    if (!ticket.ToOrderRecord(record)) {
        Trace("send dropped: the ticket does not fit the order record (" + code + ", " + ticketPrice + ")");
        return false;
    }

    // The order confirmation ticket, when the user asks for one.
    const char* priceNames[] = {"限價", "市價", "範圍市價"};
    // Used for the log line alone; the range check keeps an unknown type from reading past the
    // table.
    const std::string priceName = priceType >= 0 && priceType <= 2 ? priceNames[priceType] : "";
    if (confirmTicket_) {
        // The form works on the ticket itself, so its edits reach the send. Without the binding
        // the answer is 0, and the order is not sent, just as when the user cancels.
        const int answer = ticketkit::CreateGenEntrustForm
            ? ticketkit::CreateGenEntrustForm(moduleframe::ModuleApplication(), &ticket)
            : 0;
        if (answer != 1) {
            char line[256];
            std::snprintf(line, sizeof line,
                          "<提示委託確認書><使用者選擇【取消委託】><買賣(當沖)：%s(%c)><數量：%d><價格：%s, %s>",
                          side == 'B' ? "買" : "賣", dayTrade, lots, priceName.c_str(), ticketPrice.c_str());
            WriteLogLine(line);
            return false;
        }
        if (!SendStillValid(account, orderSymbol))
            return false;
        // The ticket may have changed the order: flatten it again.
        if (!ticket.ToOrderRecord(record))
            return false;
    }

    // The stop strategy of a stop order, made before the send.
    TStopOrderSetting* stop = nullptr;
    // The strategy has to exist before the send, so that it can be tied to the report entry as
    // soon as the link returns it. In exchange, each failed send must drop it again.
    if ((mode == 3 || mode == 4) && engine_)
        stop = engine_->AddStopOrder(mode, side, unit, 0, static_cast<std::uint8_t>(triggerType),
                                     static_cast<std::uint16_t>(takeProfit), static_cast<std::uint16_t>(stopLoss),
                                     tradeType, ticket.ProductClass, strategyPrice);

    // Only an order the link took keeps its stop and counts as pending.
    records::AccountHeader header = acct.GetAccountKey();
    records::ReportEntry* entry = nullptr;
    // A missing binding counts as a failure with code -1 and goes the same way as a refusal by the
    // link.
    const std::int32_t result = brokerlink::OpenNewOrder ? brokerlink::OpenNewOrder(&header, &record, &entry) : -1;
    lastSendCode_ = result;
    if (result != 0) {
        // No stop may keep watching for an order that was never placed.
        if (stop)
            engine_->DropStopOrder(stop);
        WriteLogLine("<下單失敗><代碼=" + std::to_string(result) + ">");
        return false;
    }
    if (stop) {
        // The stop is tied to its order here only when serial numbers are in use and the link has
        // handed back an entry; otherwise it stays in the engine unattached.
        if (serialNumbers_ && entry)
            engine_->AttachOrder(stop, entry);
    }
    // Reached by accepted orders alone, so a refused send never raises the pending count.
    IncPending();
    return true;
}

// Sends the order of a strategy whose condition has been met. State is the number of that
// condition, 1 or 2; any other state, or no symbol, sends nothing. The orders go out with mode 0,
// so they carry no stop of their own, and without the term radios: a limit price goes as ROD,
// types 1 and 2 as IOC.
bool TPointExpertForm::StrategyTriggered(TFlushSetting& setting)
{
    if (!symbol_ || (setting.State != 1 && setting.State != 2))
        return false;
    const int condition = setting.State;
    const TFlushUnit& reached = setting.Condition(condition);
    const char side = reached.Side;
    // A price stored with the strategy wins. Only an empty one on a limit order is worked out from
    // the condition reached, with the symbol's decimals: 17.5 at 2 gives "17.50".
    std::string price = setting.OrderPriceText;
    double value = 0;
    if (price.empty() && setting.PriceKind == pkLimit && setting.GetOrderTriggerPrice(condition, value)) {
        char text[64];
        std::snprintf(text, sizeof text, "%.*f", static_cast<int>(symbol_->Decimals), value);
        price = text;
    }
    const std::string head = std::string("<觸到價送單><策略：") + KindName(setting.Kind) + "><策略編號：" +
        setting.Number + ">" + (condition == 1 ? "<條件一>" : "<條件二>");
    const std::int32_t whole = setting.Quantity;
    char order[256];
    // Holds the strategy's whole quantity, so the log line of each chunk repeats the total; the
    // chunk's own lots appear in the trace.
    std::snprintf(order, sizeof order, "<委託單：買賣=%s,委託價格=%s,種類=%s,數量=%d>", SideText(side).c_str(),
                  engine_ ? engine_->PriceKindText(setting, condition).c_str() : price.c_str(),
                  TradeTypeText(setting.ProductClass, setting.TradeType).c_str(), whole);
    // A securities order holds at most 499 lots: the rest goes in further orders. Each chunk that
    // went out is logged; a refused one gets its code, and the rest are still sent.
    bool all = true;
    const bool securities = setting.ProductClass == 'C';
    // At 499 lots per order a securities strategy of 1200 needs at least three sends. Each passes
    // all the checks of SendLadderOrder anew, so one may fail while others go out.
    for (const std::int32_t lots : SplitQuantity(whole, securities)) {
        if (SendLadderOrder(0, side, false, lots, setting.TradeType, price, setting.PriceKind)) {
            WriteLogLine(head + order);
            Trace("triggered " + setting.Number + " sent " + std::to_string(lots));
            continue;
        }
        all = false;
        // The code belongs to this very chunk, because SendLadderOrder resets it to -1 on entry:
        // -1 shows a refusal before the link answered, another value is the link's own.
        WriteLogLine(head + "<送單失敗><數量=" + std::to_string(lots) + "><代碼=" + std::to_string(lastSendCode_) +
                     ">");
    }
    // A modal box would run inside the engine's walk: the message is posted and shown after it.
    if (!all)
        PostMessage(Handle(), kTriggerRefusedNotice, 0, 0);
    return all;
}
