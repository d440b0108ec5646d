// The window's other half beside the fill, the sending and the order rows: the symbol switch,
// the account list, the saved state, the strategy mode and the notice handlers. Setting and
// deleting strategies from the ladder's clicks is recorded in LadderCalls (and logged by the grid)
// until the strategies at a price come.
#include "modules/ladderpro/pointexpertform.h"

#include "common/forms/stalebanner.h"

#include "modules/ladderpro/formlogviewer.h"
#include "modules/ladderpro/laddermodule.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/codepagetext.h"
#include "components/colorbutton.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/updown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

constexpr const char* kNoAccount = "沒有可使用策略搶價功能的帳號！";

// Always "0x" and eight digits, ten characters in all, which is the longest hex form ReadState
// accepts.
std::string Hex8(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Exchange in the low half, sub-exchange in the high half: exc 2 with sexc 1 gives 0x00010002.
// SwitchToSavedSymbol splits the word the same way, so both must change together.
std::uint32_t FirstKeyWord(const records::TSymbolKey& key)
{
    return static_cast<std::uint32_t>(key.sexc) << 16 | key.exc;
}

} // namespace

// ---- ladder rows -------------------------------------------------------------------------------

void TPointExpertForm::RefillAfterResize()
{
    // The resize emptied the cells' objects, so a symbol with both records needs its order rows
    // built again, not just the prices filled.
    if (symbol_ && symbol_->HasBothRecords())
        RebuildOrderRows();
    else
        FillLadder();
}

void TPointExpertForm::SwitchToSymbolRecord(records::TQuoteSymbolRecord* record)
{
    // The question comes before anything is touched; Cancel leaves the window on its old symbol
    // with its strategies running.
    if (!record || !symbol_ || !ConfirmClearStrategies())
        return;
    TSymbol probe(record);
    records::TSymbolKey key = probe.GetKey();
    // The link functions are pointers that may be unset. The order symbol is then null, and
    // SwitchSymbol decides whether that is a change at all.
    records::SymbolRecord* orderSymbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    // The quote store keys exchange 16 apart from the order link: the order symbol's own key is
    // the one the orders and the saved state use.
    if (key.exc == 16 && orderSymbol)
        key = orderSymbol->Key;
    TPointerSymbol next;
    next.Key = key;
    next.OrderSymbolRecord = orderSymbol;
    next.QuoteRecord = record;
    SwitchSymbol(next);
}

// Unlike SwitchToSymbolRecord this asks nothing about running strategies. A caller that must not
// drop them silently has to call ConfirmClearStrategies first.
void TPointExpertForm::SwitchToKey(const records::TSymbolKey& key)
{
    if (!symbol_)
        return;
    TPointerSymbol next;
    next.Key = key;
    next.OrderSymbolRecord = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    next.QuoteRecord = pricelink::FindSymbol ? pricelink::FindSymbol(&key) : nullptr;
    SwitchSymbol(next);
}

void TPointExpertForm::SwitchSymbol(const TPointerSymbol& next)
{
    // A key the order link does not know, while the ladder shows no order symbol either, is
    // the same "nothing" as the symbol already shown.
    if (!symbol_ || next.OrderSymbolRecord == symbol_->OrderSymbolRecord)
        return;
    // The old symbol's quotes and bid/ask stop coming to this window, the new one's come.
    ladder::SwitchSymbolQuotes(noticeHandle_, *symbol_, next);
    // From here on symbol_ is read as the new symbol, so the quote switch above has to stay ahead
    // of all the steps that follow.
    const records::TSymbolKey key = symbol_->Key;
    // The order link asks the server for the symbol's order data.
    if (symbol_->OrderSymbolRecord && brokerlink::QueryOrderSymbol)
        brokerlink::QueryOrderSymbol(symbol_->OrderSymbolRecord);
    // The centre is placed anew, on the page of the symbol's market.
    centrePlaced_ = false;
    // Exchange 1 opens page 1, exchanges 2 and 12 page 0, everything else page 2.
    const int page = key.exc == 1 ? 1 : (key.exc == 2 || key.exc == 12) ? 0 : 2;
    PageCommodity->SetActivePageIndex(page);
    PageCommodityChange();
    // Accounts, pending orders, positions and the ladder's order rows for the new symbol.
    FillAccounts();
    // These run after FillAccounts, so they work with the account that was chosen for the new
    // market.
    ResetPending();
    ReloadPositions();
    if (symbol_->HasBothRecords())
        RebuildOrderRows();
    else
        ClearLadderRows();
    // Depends on whether the new symbol is an option, so it cannot run before the symbol has
    // changed.
    UpdateDayTradeChoice();
    // The switch goes into the window's log.
    char line[160];
    std::snprintf(line, sizeof line, "<切換商品><Exchange=0x%08X,Symbol=%s,Name=%s>", FirstKeyWord(key),
                  records::FieldString(key.sno).c_str(), LabelSymbol->Caption().c_str());
    WriteLogLine(line);
    // The strategies follow the new symbol; half-set ones are dropped.
    if (engine_)
        engine_->SetSymbol(symbol_->QuoteRecord);
    if (ocoHolder_)
        ocoHolder_->Reset();
    for (auto& holder : movingCloseHolders_)
        holder->Reset();
}

// An option is recognised by its order record having a strike text; without an order record the
// answer is no.
bool TPointExpertForm::IsOptionSymbol() const
{
    return symbol_ && symbol_->OrderSymbolRecord && !symbol_->OrderWrapper()->GetStrikeText().bytes.empty();
}

void TPointExpertForm::UpdateDayTradeChoice()
{
    // Options have no day trade (nor has the quick-order mode without free style).
    const bool enable = !IsOptionSymbol() && (strategyMode_ != 0 || freeStyle_);
    // The rest runs only when the choice flips. An unchanged state leaves the user's order type
    // alone.
    if (OrderTypeDayTrade->Enabled() == enable)
        return;
    OrderTypeDayTrade->SetEnabled(enable);
    // Modes 1 to 4 go back to their default type on a flip in either direction: going from an
    // option to a future in mode 3 enables the day trade and still checks OrderTypeOpen. Mode 0
    // has no default here.
    TRadioButton* fallback = strategyMode_ == 1 || strategyMode_ == 2 ? OrderTypeAuto
        : strategyMode_ == 3 || strategyMode_ == 4                    ? OrderTypeOpen
                                                                      : nullptr;
    // In mode 0 a replacement is needed only when the checked type has just been disabled. If
    // OrderTypeAuto is disabled too, the day trade is simply unchecked below.
    if (!enable && OrderTypeDayTrade->Checked() && !fallback)
        fallback = OrderTypeAuto->Enabled() ? OrderTypeAuto : nullptr;
    if (fallback)
        CheckWithHint(fallback, "切換商品後因為當沖選項功能異動，倉別恢復預設");
    else if (!enable && OrderTypeDayTrade->Checked())
        OrderTypeDayTrade->SetChecked(false);
}

void TPointExpertForm::ShowPendingAnnotation()
{
    if (!annotationPending_)
        return;
    // Lowered before the click handler runs, so a nested call finds nothing left to show.
    annotationPending_ = false;
    MAnnotationClick();
}

// ---- accounts, orders, positions ----------------------------------------------------------------

void SortAccounts(std::vector<records::AccountRecord*>& accounts)
{
    // Branch right-aligned in 10, account in 15, compared byte by byte.
    const auto key = [](const records::AccountRecord* a) {
        // Padding on the left makes digit strings of different length sort by value: branch "12"
        // becomes eight spaces and "12" and comes before "101", because a space sorts below any
        // digit.
        char text[64];
        std::snprintf(text, sizeof text, "%10s%15s", records::FieldString(a->BranchCode).c_str(),
                      records::FieldString(a->AccountNo).c_str());
        return std::string(text);
    };
    // Accounts with equal keys keep the order in which they were listed.
    std::stable_sort(accounts.begin(), accounts.end(),
                     [&](const records::AccountRecord* a, const records::AccountRecord* b) { return key(a) < key(b); });
}

void TPointExpertForm::FillAccounts()
{
    // Without a symbol the market is 0, which fits no account, so the list ends up with its
    // placeholder only.
    const std::uint16_t market = symbol_ ? symbol_->Key.exc : 0;
    std::vector<records::AccountRecord*> all = ladder::ListOrderAccounts();
    SortAccounts(all);
    accounts_.clear();
    for (records::AccountRecord* account : all) {
        TOrderAcct acct(account);
        const char kind = acct.GetAccountType();
        bool fits = false;
        // Kind 'M' fits both markets, 'T' only exchange 1 and 'F' only exchanges 2 and 12.
        // futuresOnly_ shuts out exchange 1 for both of its kinds.
        if (market == 1)
            fits = !futuresOnly_ && (kind == 'T' || kind == 'M');
        else if (market == 2 || market == 12)
            fits = kind == 'F' || kind == 'M';
        // With the level check on, an account also needs bit 13 (0x2000) of its authority set.
        if (fits && accountLevelCheck_ && !(acct.GetAuthority() & (1u << 13)))
            fits = false;
        if (fits)
            accounts_.push_back(account);
    }
    // Marks the list changes below as made by code. It is lowered again before the single explicit
    // ComboBoxAccountChange, which then runs as for a choice by the user.
    settingFromCode_ = true;
    ComboBoxAccount->Clear();
    // Looks at all accounts, not the fitting ones: the annotation is shown once the order link
    // lists any account, even if none suits this market.
    if (!all.empty())
        ShowPendingAnnotation();
    // The account in use wins over the saved key, wherever it stands. If the key matches item 0
    // and account_ is item 2, the result is 2; the key alone picks its first match.
    int chosen = -1;
    for (records::AccountRecord* account : accounts_) {
        const int index = ComboBoxAccount->AddItem(ladder::AccountLabelText(account), account);
        TOrderAcct acct(account);
        if (account == account_)
            chosen = index;
        else if (chosen < 0 && std::memcmp(&acct.GetAccountKey(), &accountKey_, sizeof accountKey_) == 0)
            chosen = index;
    }
    if (accounts_.empty())
        ComboBoxAccount->AddItem(kNoAccount, nullptr);
    // With no match the first item is selected. In an empty list that is the placeholder, whose
    // object is null.
    ComboBoxAccount->SetItemIndex(chosen >= 0 ? chosen : 0);
    std::string listed;
    for (int i = 0; i < ComboBoxAccount->ItemCount(); ++i)
        listed += (i ? ", " : "") + ComboBoxAccount->ItemText(i);
    Trace("accounts " + listed);
    settingFromCode_ = false;
    ComboBoxAccountChange(nullptr);
}

// The reserves are refreshed before the positions, and both before anything is shown.
void TPointExpertForm::ReloadPositions()
{
    // The reserves read anew hold what the close button sent so far.
    closeSent_.clear();
    RefreshReserves();
    RefreshPositions();
    ShowPositions();
}

void TPointExpertForm::UpdateOrderPrompts()
{
    // The sense is inverted: a stored 0 or false means the prompt is wanted, so integer 0 gives
    // true and 1 gives false. No bookkeeping link, or a value of another type, counts as no
    // prompt.
    const auto isSet = [this](BYTE field) {
        if (!bookKeep_)
            return false;
        const TSetupValue value = bookKeep_->GetOrderSetupData(field, 4);
        if (const auto* n = std::get_if<std::int32_t>(&value))
            return *n == 0;
        if (const auto* b = std::get_if<bool>(&value))
            return !*b;
        return false;
    };
    // Field 4 governs the order ticket prompt and field 5 the delete prompt; the caption below
    // spells out both.
    confirmTicket_ = isSet(4);
    confirmDelete_ = isSet(5);
    StatusPanel1->SetCaption(std::string("下單提示 : ") + (confirmTicket_ ? "提示委託書" : "不提示委託書") + ", " +
                             (confirmDelete_ ? "提示委託刪單" : "不提示委託刪單"));
}

// ---- strategies ---------------------------------------------------------------------------------

bool TPointExpertForm::ConfirmClearStrategies()
{
    // With nothing running there is no question and the answer is yes, so callers can ask
    // unconditionally.
    if (!engine_ || !engine_->HasActive())
        return true;
    const char* text =
        "【警示提醒】\n當您切換「帳號」、「商品」、「策略」或是點選「搶價下單」、「出清(平倉)」或「移動出清(移動平倉)」"
        "等，都將會清除目前執行中的策略。\n請確認要清除目前執行中的策略設定嗎？\n\n(★若您想保留目前執行中的策略設定，"
        "請按下【取消】鍵，並且您需要另外開啟新的〔搶價策略〕視窗，來執行；為了確保維持您的電腦效能，視窗至多可以執行5"
        "個)";
    // Only asks. Clearing the strategies after OK is the caller's work.
    return MessageBox(Handle(), text, captionBase_.c_str(), MB_OKCANCEL | MB_TOPMOST) == IDOK;
}

// Takes everything off without asking, for events the user cannot refuse. OnQuoteNotice passes
// reasons 1 and 3, OnOrderNotice passes 2; any other number is logged as its code. The strategy
// mode itself stays as it is.
void TPointExpertForm::ClearAllStrategies(int reason)
{
    const char* texts[] = {"看盤斷線", "下單斷線", "盤別改變，進入非可交易時段"};
    const std::string why = reason >= 1 && reason <= 3 ? texts[reason - 1] : "代號 " + std::to_string(reason);
    WriteLogLine("<強制清除所有策略><原因：" + why + "><開始執行>");
    if (engine_) {
        // The pending first leg of an OCO stays: the user completes or cancels it.
        engine_->DeleteSettingsBySide('B');
        engine_->DeleteStopOrdersBySide('B');
        engine_->DeleteSettingsBySide('S');
        engine_->DeleteStopOrdersBySide('S');
    }
    FillLadder();
    WriteLogLine("<強制清除所有策略><原因：" + why + "><執行完畢>");
}

// Returns true only if the mode really changed. The mode already set, a number outside 0 to 4, or
// Cancel in the question leave everything untouched and return false.
bool TPointExpertForm::SetStrategyMode(int mode)
{
    if (mode == strategyMode_ || mode < 0 || mode > 4)
        return false;
    // Leaving mode 0 goes ahead without a question.
    if (strategyMode_ != 0 && !ConfirmClearStrategies())
        return false;
    WriteLogLine("<切換策略><" + ModeName(strategyMode_) + " => " + ModeName(mode) + ">");
    // Settings and stop orders are cleared before strategyMode_ changes, so nothing set under the
    // old mode lives on under the new one.
    if (engine_) {
        engine_->ClearSettings();
        engine_->ClearStopOrders();
    }
    if (ocoHolder_)
        ocoHolder_->Reset();
    for (auto& holder : movingCloseHolders_)
        holder->Reset();
    strategyMode_ = mode;
    // Text that is no number counts the same as zero or less: the value is still missing.
    const auto positive = [](TEdit* edit) {
        int n = 0;
        return TryStrToInt(edit->Text(), n) && n > 0;
    };
    // Modes 3 and 4 send their limit order at the stop price, so the offset in ticks has no use
    // there and its controls are hidden.
    const bool offset = mode != 3 && mode != 4;
    RBtnLimitPrice->SetCaption(offset ? "限價：以觸發價格偏移" : "限價：以停損價格委託下單");
    EditOffsetTicks->SetVisible(offset);
    UpDownOffsetTicks->SetVisible(offset);
    LabelOffsetTicks->SetVisible(offset);
    // The switch goes through; the message only says what the strategy still needs.
    if (mode == 3 && (!positive(EditStopProfit) || !positive(EditStopLoss)))
        Message("請設定停損停利檔位。");
    else if (mode == 4 && !positive(EditMoveStopLoss))
        Message("請設定移動停損檔位。");
    // BuildStrategyHint takes the mode's name from cell 1 of the header, so a stale caption would
    // also give a wrong hint.
    GridQuote->SetCells(1, 0, ModeName(mode));
    GridQuote->SetCells(9, 0, ModeName(mode));
    ApplyStrategyMode(mode);
    SetCaption(captionBase_);
    FillLadder();
    return true;
}

namespace {

// The resulting text serves as identity, not only for display: the second OCO click is compared by
// it and DeleteSettingsAt is called with it.
std::string Fixed(int decimals, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// A price as an integer at the decimals, as the price limits are compared.
std::int64_t Scaled(double price, int decimals)
{
    // The added half rounds before the cut. 12.35 at two decimals may come out as 1234.9999... in
    // floating point and still gives 1235.
    return static_cast<std::int64_t>(price * std::pow(10.0, decimals) + 0.5);
}

} // namespace

// Sets a strategy from a click in column 1 or 9. The checks run from the link through account,
// symbol, price, quantity and order type to the price limits, each leaving at the first failure.
// Only then is the condition built, as a whole strategy in mode 1 or as one of two legs in mode 2.
void TPointExpertForm::SetStrategyAtPrice(char side, const std::string& price)
{
    if (strategyMode_ != 1 && strategyMode_ != 2)
        return;
    // Recorded before the checks, so clicks that are refused further down are in the list too.
    LadderCalls.push_back({"SetStrategyAtPrice", strategyMode_, side, price, 0});
    // A strategy needs the order link, an account and a symbol.
    if (!brokerlink::OnLine || !brokerlink::OnLine()) {
        Message("請先登入下單後再使用策略搶價。");
        return;
    }
    if (!account_) {
        Message("請先選擇下單帳號後再使用策略搶價。");
        return;
    }
    if (!symbol_ || !symbol_->HasBothRecords()) {
        Message("請先指定商品後再使用策略搶價。");
        return;
    }
    // The clicked price, in the symbol's decimals.
    const int decimals = symbol_->Decimals;
    double value = 0;
    if (!TryStrToFloat(price, value)) {
        Message("請先指定正確委託價格後再使用策略搶價。\n(目前指定的價格：" + price + ")");
        return;
    }
    // Brings the click to one spelling per price; later lookups compare this text and not the
    // number.
    const std::string priceText = decimals != 0 ? Fixed(decimals, value) : price;
    // The quantity.
    int lots = 0;
    if (!TryStrToInt(EditOrderQty->Text(), lots))
        lots = 0;
    // An unreadable quantity was turned into 0 above, so both cases end in the same message.
    if (lots == 0) {
        Message("請先指定委託數量後再使用策略搶價。");
        return;
    }
    // The product class and the trade type the strategy's order will carry.
    char productClass = 0;
    char tradeType = 0;
    const std::uint16_t exchange = symbol_->Key.exc;
    if (exchange == 1) {
        const int type = GetStockOrderType();
        // Indexed by the stock order type: type 0 gives '0', 1 gives '1', 2 gives '2' and 3 gives
        // '7'. The range check must stay ahead of the lookup.
        static const char codes[] = {'0', '1', '2', '7'};
        if (type < 0 || type > 3) {
            Message("請先指定正確交易種類再使用策略搶價。");
            return;
        }
        // Type 3 is a day-trade sale and so has no meaning on the buy side.
        if (type == 3 && side == 'B') {
            Message("買策略不支援現沖賣。");
            return;
        }
        tradeType = codes[type];
        productClass = 'C';
    } else if (exchange == 2 || exchange == 12) {
        const int type = GetFuturesOrderType();
        // The futures codes do not follow the type numbers: 0 gives '9', 1 gives '0', 2 gives '1'
        // and 3 gives 'Y'.
        static const char codes[] = {'9', '0', '1', 'Y'};
        if (type < 0 || type > 3) {
            Message("請先指定正確委託方式再使用策略搶價。");
            return;
        }
        tradeType = codes[type];
        // Options and other contracts share the exchange number, so the strike text decides the
        // class.
        productClass = IsOptionSymbol() ? 'O' : 'T';
    } else {
        Message("請先指定支援策略搶價的商品後再繼續使用。");
        return;
    }
    // The price type and the offset in ticks of the order the trigger sends.
    const int priceType = GetPriceType(true);
    // A negative price type or offset means there is no usable input, and the click ends with
    // nothing set.
    if (priceType < 0)
        return;
    const int offset = GetOffsetTicks();
    if (offset < 0)
        return;
    // Within the price limits: a trigger or an order price beyond them is refused or confirmed.
    TSymbol* quote = symbol_->QuoteWrapper();
    const double last = quote->GetValue(fields::LAST);
    // A symbol without price limits skips this whole block, the question about the order price
    // included.
    if (quote->HasPriceLimits()) {
        const double ceil = quote->GetValue(fields::CEIL);
        const double floor = quote->GetValue(fields::FLOOR);
        // The comparison is made on scaled integers, so a click exactly on the limit is accepted
        // whatever the floating-point rounding.
        const std::int64_t at = Scaled(value, decimals);
        char text[512];
        if (at > Scaled(ceil, decimals)) {
            std::snprintf(
                text, sizeof text,
                "策略條件觸發價格超過漲停價，請重新設定策略條件。\r\n(漲停價 : %.*f, 點選價格 : %s, 買賣 : %c)",
                decimals, ceil, priceText.c_str(), side);
            Message(text);
            return;
        }
        if (at < Scaled(floor, decimals)) {
            std::snprintf(
                text, sizeof text,
                "策略條件觸發價格超過跌停價，請重新設定策略條件。\r\n(跌停價 : %.*f, 點選價格 : %s, 買賣 : %c)",
                decimals, floor, priceText.c_str(), side);
            Message(text);
            return;
        }
        // Only price type 0 uses the offset. The order price moves against the user, up for a buy
        // and down for a sell: a buy at 109.5 with offset 2 and a tick of 0.5 would go out at
        // 110.5, past a limit of 110, and needs the user's consent.
        if (priceType == 0) {
            TTickBeat ticks(symbol_->OrderWrapper()->GetTickBeatRecord());
            const double orderPrice = ticks.OffsetTicks(value, 1, side == 'B' ? offset : -offset);
            // An empty text means no warning is needed; the test below relies on that.
            text[0] = 0;
            if (side == 'B' && Scaled(orderPrice, decimals) > Scaled(ceil, decimals))
                std::snprintf(
                    text, sizeof text,
                    "策略條件觸發後委託送單價格超過漲停價，請重新設定偏移檔位。\r\n(漲停價 : %.*f, 點選價格 : %s, "
                    "偏移檔位 : %d, 買賣 : %c)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。",
                    decimals, ceil, priceText.c_str(), offset, side);
            else if (side == 'S' && Scaled(orderPrice, decimals) < Scaled(floor, decimals))
                std::snprintf(
                    text, sizeof text,
                    "策略條件觸發後委託送單價格超過跌停價，請重新設定偏移檔位。\r\n(跌停價 : %.*f, 點選價格 : %s, "
                    "偏移檔位 : %d, 買賣 : %c)\r\n\r\n按\"確定\"繼續執行，按\"取消\"修改檔位。",
                    decimals, floor, priceText.c_str(), offset, side);
            if (text[0]) {
                // Taken before the box opens, to be compared with the window's state once it
                // closes.
                records::AccountRecord* account = account_;
                records::SymbolRecord* orderSymbol = symbol_->OrderSymbolRecord;
                const int mode = strategyMode_;
                if (MessageBox(Handle(), text, captionBase_.c_str(), MB_OKCANCEL | MB_TOPMOST) != IDOK) {
                    // Cancel takes the user straight to the offset, with its text selected for
                    // typing over.
                    EditOffsetTicks->SelectAll();
                    EditOffsetTicks->SetFocus();
                    return;
                }
                // The box pumped messages: a lost link or a switch meanwhile leaves nothing to set.
                if (mode != strategyMode_ || !SendStillValid(account, orderSymbol)) {
                    Trace("strategy click dropped: the link, account, symbol or strategy changed under the box");
                    return;
                }
            }
        }
    }
    // Without a last price the condition waits for the price to come down to it.
    const std::uint8_t comparison =
        !IsNoPrice(last) && Scaled(value, decimals) > Scaled(last, decimals) ? opGreaterEqual : opLessEqual;
    TFlushUnit leg;
    // The direction follows from where the click lies against the last price. With a last price of
    // 100, a click at 102 triggers at 102 or higher and one at 98 at 98 or lower; a click at 100
    // itself also gets the "or lower" test.
    leg.Operator = comparison;
    leg.TriggerPrice = value;
    leg.TriggerPriceText = priceText;
    leg.Side = side;
    if (strategyMode_ == 1) {
        // A touch-price strategy: one condition, set at once.
        TFlushSetting setting;
        setting.Kind = skTouch;
        setting.PriceKind = static_cast<std::uint8_t>(priceType);
        setting.OffsetTicks = static_cast<std::uint16_t>(offset);
        setting.ProductClass = productClass;
        setting.TradeType = tradeType;
        setting.Quantity = lots;
        setting.Cond1 = leg;
        if (engine_)
            engine_->AddSetting(setting);
        Trace(std::string("strategy 觸價 ") + side + " at " + priceText);
    } else if (ocoHolder_->Kind == 0) {
        // The first leg waits for the second click.
        ocoHolder_->Reset();
        // A Kind other than 0 is what marks a leg as waiting. The quantity is fixed by this first
        // click and is not read again for the second.
        ocoHolder_->Kind = skOco;
        ocoHolder_->Quantity = lots;
        ocoHolder_->Cond1 = leg;
    } else if (ocoHolder_->Cond1.TriggerPriceText != priceText) {
        // Price type, offset, product class and trade type come from the second click, so changes
        // made to them between the two clicks count for the whole strategy. Only the price decides
        // whether this is a second leg; the side is not compared.
        ocoHolder_->PriceKind = static_cast<std::uint8_t>(priceType);
        ocoHolder_->OffsetTicks = static_cast<std::uint16_t>(offset);
        ocoHolder_->ProductClass = productClass;
        ocoHolder_->TradeType = tradeType;
        ocoHolder_->Cond2 = leg;
        if (engine_)
            engine_->AddSetting(*ocoHolder_);
        // The reset must follow the AddSetting call, which reads the holder. Afterwards the next
        // click starts a new pair.
        ocoHolder_->Reset();
    } else {
        // The same price again cancels the first leg.
        ocoHolder_->Reset();
    }
    FillLadder();
}

// Needs no link, account or quantity, only a mode, an engine and a symbol, so a strategy can be
// taken off with the order link down.
void TPointExpertForm::DeleteStrategyAtPrice(char side, const std::string& price)
{
    if (strategyMode_ == 0 || !engine_ || !symbol_)
        return;
    LadderCalls.push_back({"DeleteStrategyAtPrice", strategyMode_, side, price, 0});
    double value = 0;
    if (!TryStrToFloat(price, value))
        return;
    // Formatted exactly as SetStrategyAtPrice formats the trigger text; with another spelling the
    // engine would be asked for a different price text.
    const std::string text = symbol_->Decimals != 0 ? Fixed(symbol_->Decimals, value) : price;
    // Modes 3 and 4 may have stop orders at this price besides settings, so both are deleted.
    if (strategyMode_ == 3 || strategyMode_ == 4)
        engine_->DeleteStopOrdersAt(strategyMode_, side, text);
    engine_->DeleteSettingsAt(strategyMode_, side, text);
    FillLadder();
}

// Null for an index out of range. The holder stays owned by movingCloseHolders_, so the pointer
// must not be deleted or kept longer than the list's entry.
TFlushSetting* TPointExpertForm::MovingCloseHolder(int index) const
{
    return index >= 0 && index < static_cast<int>(movingCloseHolders_.size())
        ? movingCloseHolders_[std::size_t(index)].get()
        : nullptr;
}

std::string TPointExpertForm::BuildStrategyHint() const
{
    // The names come from the header cells, so the hint calls the columns what the user sees above
    // them.
    const std::string left = GridQuote->Cells(1, 0);
    const std::string buy = GridQuote->Cells(3, 0);
    const std::string sell = GridQuote->Cells(7, 0);
    std::string hint;
    if (strategyMode_ == 0)
        hint = " == 停止執行策略 ==";
    else if (strategyMode_ <= 2)
        hint = " == 執行策略 : " + left + " ==\n請在「" + left + "」欄位中點擊即可設定觸發條件。";
    else
        hint = " == 執行策略 : " + left + " ==\n請先在「" + buy + "」或「" + sell +
            "」欄位中點擊產生委託單，待委託單成交後即開始執行策略。";
    // The added text follows what a click does: with free style on, the order columns send plain
    // orders in mode 0 only, and any strategy mode reports that as stopped.
    if (freeStyle_)
        hint += strategyMode_ == 0
            ? "\n\n == 執行搶價下單==\n請在「" + buy + "」或「" + sell + "」欄位中點擊即可委託下單。"
            : std::string("\n\n == 停止搶價下單 ==");
    return hint;
}

void TPointExpertForm::CollectQuantityPresets()
{
    // The shown buttons in order, then what the hidden ones and the presets past every button
    // hold: a narrow window never cuts the saved presets.
    std::vector<std::string> items;
    std::size_t shown = 0;
    // Stops at the first hidden button, which takes the shown ones to be an unbroken run from the
    // left.
    for (TSpeedButton* button : QtyButtons) {
        if (button->isHidden())
            break;
        items.push_back(button->Caption());
        ++shown;
    }
    // Hidden buttons give their captions, and past the last button the saved texts step in. With 5
    // buttons, 3 of them shown, and 7 saved presets, items 4 and 5 come from captions and 6 and 7
    // from the texts.
    for (std::size_t i = shown; i < std::max(QtyButtons.size(), qtyPresetTexts_.size()); ++i)
        items.push_back(i < QtyButtons.size() ? QtyButtons[i]->Caption() : qtyPresetTexts_[i]);
    // Empty presets beyond the shown buttons are no presets at all.
    while (items.size() > shown && items.back() == "--")
        items.pop_back();
    std::string text;
    for (const std::string& item : items)
        text += (text.empty() ? "" : ",") + item;
    // The joined string is what WriteState saves and the list is what the next call reads, so they
    // are set together.
    qtyPresets_ = text;
    qtyPresetTexts_ = items;
}

// Splits the saved string over the buttons. Presets beyond the last button stay in
// qtyPresetTexts_, from where CollectQuantityPresets writes them back; buttons without a preset
// show "--".
void TPointExpertForm::ShowQtySets()
{
    qtyPresetTexts_.clear();
    std::stringstream list(qtyPresets_);
    for (std::string item; std::getline(list, item, ',');)
        qtyPresetTexts_.push_back(item);
    for (std::size_t i = 0; i < QtyButtons.size(); ++i)
        QtyButtons[i]->SetCaption(i < qtyPresetTexts_.size() ? qtyPresetTexts_[i] : "--");
}

// ---- notices ------------------------------------------------------------------------------------

void TPointExpertForm::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    // The low byte is the format and the next one the subtype: an lParam of 0x0113 is format 19,
    // subtype 1.
    const int format = static_cast<int>(lParam & 0xFF);
    const int subtype = static_cast<int>((lParam >> 8) & 0xFF);
    if (!symbol_)
        return;
    // For some formats wParam carries a number and not a record, so the pointer is compared with
    // the window's own record before any use.
    auto* record = reinterpret_cast<records::TQuoteSymbolRecord*>(wParam);
    // Comes before the change tests: a notice that repeats the same price still proves the feed is
    // alive.
    if (StaleMark && record == symbol_->QuoteRecord && (format == 1 || format == 5 || format == 19))
        StaleMark->Fresh();
    if ((format == 1 || (format == 19 && subtype == 1)) && record == symbol_->QuoteRecord) {
        if (symbol_->TradeChanged()) {
            // The strategies are checked before the refill, so the ladder already shows what a
            // trigger has changed.
            if (engine_)
                engine_->CheckPrice(record);
            FillLadder();
            ShowFloatingProfit();
        }
    } else if ((format == 5 || (format == 19 && subtype == 5)) && record == symbol_->QuoteRecord) {
        // A change in the book only redraws; the strategies are checked on trades.
        if (symbol_->BookChanged())
            FillLadder();
    } else if (format == 9 && subtype == 1) {
        SwitchToSavedSymbol();
    } else if (format == 9 && subtype == 17 && (wParam & 0xFFFF) == 1) {
        ShowPositions();
    } else if (format == 10 || (format == 18 && subtype == 1)) {
        // Here the low 16 bits of wParam are passed on as a number.
        if (engine_)
            engine_->ResetSession(static_cast<std::uint16_t>(wParam & 0xFFFF));
    } else if (format == 90 && subtype == 2) {
        ClearAllStrategies(1);
    } else if (format == 90 && subtype == 13 && record == symbol_->QuoteRecord && record &&
               symbol_->QuoteWrapper()->GetFuturesState() != 1) {
        // Reached only for this window's own symbol, and only once its futures state is no longer
        // 1.
        ClearAllStrategies(3);
    }
}

void TPointExpertForm::OnOrderNotice(WPARAM wParam, LPARAM lParam)
{
    // The order link goes on handling reports meanwhile: the entries are read as they stand.
    const TOrderReportLock reports;
    // The saved symbol waits for both links to know it.
    SwitchToSavedSymbol();
    // The reverse of a quote notice: both numbers sit in wParam, the kind in the low 16 bits and
    // the subtype above. 0x00140001 is kind 1, subtype 20.
    const int kind = static_cast<int>(wParam & 0xFFFF);
    const int subtype = static_cast<int>((wParam >> 16) & 0xFFFF);
    // Valid as a report only for some subtypes. Subtypes 100 and 102 read the same lParam as an
    // entrust record, so it must not be touched before the subtype is known.
    auto* report = reinterpret_cast<records::ReportEntry*>(lParam);
    if (kind == 1) {
        switch (subtype) {
        case 1:
        case 20:
            OnOrderReport(report, false);
            break;
        case 2:
        case 21:
            OnOrderReport(report, true);
            break;
        case 9:
        case 109:
            RebuildOrderRows();
            break;
        case 100:
        case 102:
            // 100 is handled as a report and then as a fill; 102 is only a fill. The stops come
            // after the report, and the ladder is refilled only if some were added.
            if (subtype == 100)
                OnOrderReport(report, false);
            if (engine_ && lParam && engine_->AddStopsOnFill(reinterpret_cast<records::EntrustRecord*>(lParam)))
                FillLadder();
            break;
        default:
            break;
        }
    } else if (kind == 2 && subtype == 6) {
        ReloadPositions();
    } else if (kind == 9 && (subtype == 1 || subtype == 11)) {
        // Only subtype 1 opens the day log, and it does so before the accounts and rows are
        // loaded; 11 just reloads.
        if (subtype == 1)
            OpenDayLog();
        FillAccounts();
        RebuildOrderRows();
    } else if (kind == 21 && subtype == 1) {
        RebuildOrderRows();
    } else if (kind == 1001 && subtype == 2) {
        // The strategies go first, before the account list is rebuilt and may select another
        // account.
        ClearAllStrategies(2);
        FillAccounts();
        RebuildOrderRows();
    }
}

void TPointExpertForm::OnSettingsNotice(WPARAM wParam, LPARAM lParam)
{
    const auto* record = reinterpret_cast<const std::int32_t*>(lParam);
    // Only record 1002 with code 1 concerns this window; a null lParam is ignored.
    if (record && *record == 1002 && (wParam & 0xFFFF) == 1)
        UpdateOrderPrompts();
}

void TPointExpertForm::SwitchToSavedSymbol()
{
    // Runs on every order notice, so it leaves early when nothing is saved or the ladder already
    // has a complete symbol. A symbol the user picked meanwhile is therefore never replaced by the
    // saved one.
    if (savedSymbolKey_.empty() || !pricelink::FindSymbol || !symbol_ || symbol_->HasBothRecords())
        return;
    const std::size_t dot = savedSymbolKey_.find('.');
    records::TSymbolKey key{};
    // The saved form is "0x00010002.CODE". Base 16 accepts the prefix and the conversion stops at
    // the dot; this example gives exc 2 and sexc 1.
    const std::uint32_t word = static_cast<std::uint32_t>(std::strtoul(savedSymbolKey_.c_str(), nullptr, 16));
    key.exc = static_cast<std::uint16_t>(word & 0xFFFF);
    key.sexc = static_cast<std::uint16_t>(word >> 16);
    const std::string code = dot == std::string::npos ? std::string() : savedSymbolKey_.substr(dot + 1);
    // A code longer than a key holds names no symbol; it is never cut into another one.
    if (code.empty() || code.size() >= sizeof key.sno)
        return;
    // The key was zeroed and the code is shorter than the field, so a terminating zero remains.
    std::memcpy(key.sno, code.data(), code.size());
    records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
    if (!record) {
        // A key saved without its market: any market of the exchange.
        key.sexc = 0xFFFF;
        record = pricelink::FindSymbol(&key);
    }
    // The saved key is kept, and a later notice tries again.
    if (!record) {
        Trace("saved symbol " + savedSymbolKey_ + " not in the quote store yet");
        return;
    }
    SwitchToSymbolRecord(record);
    // Forgotten only when both links know the symbol. With the order record still missing, the
    // next notice repeats the attempt.
    if (symbol_->HasBothRecords())
        savedSymbolKey_.clear();
    else
        Trace("saved symbol " + savedSymbolKey_ + " not in the order link yet");
}

// ---- the saved state ----------------------------------------------------------------------------

void TPointExpertForm::ReadState(TMemIniFile& ini)
{
    // A state of another window class or configuration version is ignored as a whole, and the
    // window keeps its current values.
    if (ini.ReadString("System", "ClassName", "") != "TPointExpertForm" ||
        ini.ReadString("System", "ConfigVersion", "20130101") != configVersion_)
        return;
    captionBase_ = ini.ReadString("Property", "Caption", captionBase_);
    // These flags only reach the members here; ApplyState carries them over to the check boxes.
    lastPriceInView_ = ini.ReadInteger("Property", "LastPriceInView", 1) != 0;
    topMost_ = ini.ReadInteger("Property", "TopMost", 0) != 0;
    showMatchQty_ = ini.ReadInteger("Property", "ShowMatchQty", 1) != 0;
    savedSymbolKey_.clear();
    // The key's first 32 bits as "0x" and hex digits, or as a decimal number; anything else is
    // read as 0, and a key of exchange 0 names no symbol.
    const std::string exchange = ini.ReadString("LastSymbol", "Exchange", "0");
    const std::string code = ini.ReadString("LastSymbol", "Symbol", "0000");
    // At most eight digits after the prefix, which is what 32 bits can hold.
    const bool hex = exchange.size() > 2 && exchange.size() <= 10 && exchange[0] == '0' &&
        (exchange[1] == 'x' || exchange[1] == 'X') &&
        exchange.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
    const bool decimal =
        !exchange.empty() && exchange.size() <= 10 && exchange.find_first_not_of("0123456789") == std::string::npos;
    const std::uint64_t word = hex ? std::strtoull(exchange.c_str() + 2, nullptr, 16)
        : decimal                  ? std::strtoull(exchange.c_str(), nullptr, 10)
                                   : 0;
    // The upper bound refuses rather than cuts: decimal 4294967298 would otherwise lose its high
    // bits and become exchange 2. Decimal 65538 is accepted and stored as 0x00010002.
    if (word <= 0xFFFFFFFFu && (word & 0xFFFF) != 0) {
        char text[16];
        std::snprintf(text, sizeof text, "0x%08X", static_cast<std::uint32_t>(word));
        savedSymbolKey_ = std::string(text) + "." + code;
    }
    const std::string branch = ini.ReadString("LastOrderAccount", "BranchNo", "");
    const std::string account = ini.ReadString("LastOrderAccount", "Account", "");
    // FillAccounts compares the whole structure byte by byte, so it is zeroed first. Copying one
    // byte less than each field keeps the terminator.
    accountKey_ = {};
    std::strncpy(accountKey_.BranchCode, branch.c_str(), sizeof accountKey_.BranchCode - 1);
    std::strncpy(accountKey_.AccountNo, account.c_str(), sizeof accountKey_.AccountNo - 1);
    accountKey_.AccountType = static_cast<char>(ini.ReadInteger("LastOrderAccount", "AcctType", 32));
    // 0 is the limit price, 2 is RBtnMarketToPrice, and 1 or any unknown number falls to
    // RBtnMarketPrice.
    const int priceType = ini.ReadInteger("LastStuff", "PriceType", 1);
    (priceType == 0 ? RBtnLimitPrice : priceType == 2 ? RBtnMarketToPrice : RBtnMarketPrice)->SetChecked(true);
    const int orderType = ini.ReadInteger("LastStuff", "OrderType", 0);
    TRadioButton* fut[] = {OrderTypeAuto, OrderTypeOpen, OrderTypeClose, OrderTypeDayTrade};
    // A number outside the array falls back to the first button; the stock types and the terms
    // below do the same.
    fut[orderType >= 0 && orderType < 4 ? orderType : 0]->SetChecked(true);
    const int stockType = ini.ReadInteger("LastStuff", "StockOrderType", 0);
    TRadioButton* stk[] = {OrderTypeStock, OrderTypeLend, OrderTypeBorrow, OrderTypeDayTradeSell};
    stk[stockType >= 0 && stockType < 4 ? stockType : 0]->SetChecked(true);
    const int term = ini.ReadInteger("LastStuff", "OrderTerm", 0);
    TRadioButton* terms[] = {OrderTermROD, OrderTermIOC, OrderTermFOK};
    terms[term >= 0 && term < 3 ? term : 0]->SetChecked(true);
    UpDownOrderQty->SetPosition(ini.ReadInteger("LastStuff", "OrderQuantity", 1));
    UpDownStopLoss->SetPosition(ini.ReadInteger("LastStuff", "StopLossTicks", 5));
    UpDownStopProfit->SetPosition(ini.ReadInteger("LastStuff", "StopProfitTicks", 5));
    UpDownMoveStopLoss->SetPosition(ini.ReadInteger("LastStuff", "MoveStopLossTicks", 5));
    UpDownOffsetTicks->SetPosition(ini.ReadInteger("LastStuff", "OffsetTicks", 0));
    // The present rectangle serves as the default, so a missing entry changes only its own part.
    lastRect_[0] = ini.ReadInteger("LastFormPos", "Left", lastRect_[0]);
    lastRect_[1] = ini.ReadInteger("LastFormPos", "Top", lastRect_[1]);
    lastRect_[2] = ini.ReadInteger("LastFormPos", "Width", lastRect_[2]);
    lastRect_[3] = ini.ReadInteger("LastFormPos", "Height", lastRect_[3]);
    qtyPresets_ = ini.ReadString("UserCollection", "OrderQtySets", qtyPresets_);
    symbolShortcuts_ = ini.ReadString("UserCollection", "SymbolSets", "");
    LoadSymbolSets();
    SetCaption(captionBase_);
}

void TPointExpertForm::WriteState(TMemIniFile& ini)
{
    // Emptied first, so sections skipped below, such as the symbol or the account, do not survive
    // from an earlier save.
    ini.Clear();
    ini.WriteString("System", "ClassName", "TPointExpertForm");
    ini.WriteString("System", "ConfigVersion", configVersion_);
    ini.WriteString("Property", "Caption", captionBase_);
    ini.WriteInteger("Property", "LastPriceInView", lastPriceInView_ ? 1 : 0);
    ini.WriteInteger("Property", "TopMost", topMost_ ? 1 : 0);
    ini.WriteInteger("Property", "ShowMatchQty", showMatchQty_ ? 1 : 0);
    // Exchange 0 counts as no symbol, just as ReadState treats it.
    if (symbol_ && symbol_->Key.exc != 0) {
        ini.WriteString("LastSymbol", "Exchange", Hex8(FirstKeyWord(symbol_->Key)));
        ini.WriteString("LastSymbol", "Symbol", records::FieldString(symbol_->Key.sno));
    } else if (const std::size_t dot = savedSymbolKey_.find('.'); dot != std::string::npos) {
        // The restored symbol the links do not know yet stays the window's symbol.
        ini.WriteString("LastSymbol", "Exchange", savedSymbolKey_.substr(0, dot));
        ini.WriteString("LastSymbol", "Symbol", savedSymbolKey_.substr(dot + 1));
    }
    // With no account chosen the restored key is left alone and written back, so a session without
    // a login does not lose it.
    if (account_)
        accountKey_ = TOrderAcct(account_).GetAccountKey();
    const std::string branch = records::FieldString(accountKey_.BranchCode);
    const std::string account = records::FieldString(accountKey_.AccountNo);
    if (!branch.empty() && !account.empty()) {
        ini.WriteString("LastOrderAccount", "BranchNo", branch);
        ini.WriteString("LastOrderAccount", "Account", account);
        // Widened through unsigned char so that a type byte above 127 is not saved as a negative
        // number.
        ini.WriteInteger("LastOrderAccount", "AcctType", static_cast<unsigned char>(accountKey_.AccountType));
    }
    // These numbers must match the button order in ReadState: 0 limit, 1 market, 2
    // RBtnMarketToPrice.
    ini.WriteInteger("LastStuff", "PriceType", RBtnLimitPrice->Checked() ? 0 : RBtnMarketToPrice->Checked() ? 2 : 1);
    // The getters can return a negative number when nothing is chosen; it is saved as 0, the
    // default on reading.
    ini.WriteInteger("LastStuff", "OrderType", std::max(GetFuturesOrderType(), 0));
    ini.WriteInteger("LastStuff", "StockOrderType", std::max(GetStockOrderType(), 0));
    ini.WriteInteger("LastStuff", "OrderTerm", OrderTermIOC->Checked() ? 1 : OrderTermFOK->Checked() ? 2 : 0);
    ini.WriteInteger("LastStuff", "OrderQuantity", UpDownOrderQty->Position());
    ini.WriteInteger("LastStuff", "StopLossTicks", UpDownStopLoss->Position());
    ini.WriteInteger("LastStuff", "StopProfitTicks", UpDownStopProfit->Position());
    ini.WriteInteger("LastStuff", "MoveStopLossTicks", UpDownMoveStopLoss->Position());
    ini.WriteInteger("LastStuff", "OffsetTicks", UpDownOffsetTicks->Position());
    ini.WriteInteger("LastFormPos", "Left", x());
    ini.WriteInteger("LastFormPos", "Top", y());
    ini.WriteInteger("LastFormPos", "Width", width());
    ini.WriteInteger("LastFormPos", "Height", height());
    // Written as it stands. Presets changed on the buttons reach it only through
    // CollectQuantityPresets, which has to run before the save.
    ini.WriteString("UserCollection", "OrderQtySets", qtyPresets_);
    ini.WriteString("UserCollection", "SymbolSets", symbolShortcuts_);
}

// Second half of a restore: ReadState fills the members and this brings them to the controls, so
// it must come after it.
void TPointExpertForm::ApplyState()
{
    CheckBoxLastPriceInView->SetChecked(lastPriceInView_);
    // The recall button is of use only while the last price is not kept in view by itself.
    ButtonRecallLastPrice->SetEnabled(!lastPriceInView_);
    CheckBoxShowMatchQty->SetChecked(showMatchQty_);
    CheckBoxTopMost->SetChecked(topMost_);
    ShowQtySets();
    ShowSymbolButtons();
    // The accounts are listed first for the window as it stands. If the saved symbol is then
    // found, SwitchSymbol lists them again for its market; if not, the notices go on trying.
    FillAccounts();
    SwitchToSavedSymbol();
    if (FormLogViewer)
        FormLogViewer->RefreshCalendar();
}
