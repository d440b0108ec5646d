// The window's commands outside the grid: the strategy radios and the choices each strategy
// imposes, the change logs of the order choices, the offset edit, the close and moving-close
// buttons, the strategy delete buttons, the market buttons' hints and the symbol shortcut buttons.
#include "modules/ladderpro/pointexpertform.h"

#include "modules/ladderpro/formmovingclosepos.h"
#include "modules/ladderpro/shared/ladderwindow.h"
#include "modules/ladderpro/shared/pointersymbol.h"
#include "modules/ladderpro/shared/positionview.h"
#include "modules/ladderpro/shared/pricewithreport.h"
#include "modules/ladderpro/splitquantity.h"
#include "modules/ladderpro/strategy/flushsetting.h"
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/orderinterface.h"
#include "common/forms/moduleframe.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/quotes/symbol.h"
#include "components/colorbutton.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/panel.h"
#include "platform/ui/updown.h"

#include <cstdio>

// ---- strategy mode ------------------------------------------------------------------------------

namespace {
// The strategy settings bar: one line in the quick-order mode, two with a strategy's settings.
constexpr int kQuickBarHeight = 31;
constexpr int kStrategyBarHeight = 62;
} // namespace

void TPointExpertForm::ApplyStrategyMode(int mode)
{
    if (mode < 0 || mode > 4)
        return;
    TRadioButton* buttons[] = {RBtnStopStrategy, RBtnTouchPrice, RBtnOneCancelOther, RBtnStopLimit, RBtnMovingStopLoss};
    TRadioButton* button = buttons[mode];
    if (button == currentModeButton_)
        return;
    if (currentModeButton_) {
        currentModeButton_->SetFontColor(clBlack);
        currentModeButton_->SetChecked(false);
    }
    settingFromCode_ = true;
    button->SetChecked(true);
    settingFromCode_ = false;
    button->SetFontColor(clBlue);
    currentModeButton_ = button;

    ApplyModeEnables(mode);
    PageStradegy->SetActivePageIndex(mode);
    PageStradegyChange();
    // The trigger price kind means nothing to quick orders: the bar keeps one line for "洗價紀錄"
    // beside the strategy's name, and the ladder takes the rest.
    const bool quick = mode == 0;
    GroupBoxOrderPriceType->SetVisible(!quick);
    ButtonHistoryLog->SetBounds(quick ? LabelStradegy->x() + LabelStradegy->width() : LabelStradegy->x(),
                                quick ? 2 : 30, ButtonHistoryLog->width(), ButtonHistoryLog->height());
    PageStradegy->SetHeight(quick ? kQuickBarHeight : kStrategyBarHeight);
    PanelClientTop2->SetHeight(quick ? kQuickBarHeight : kStrategyBarHeight);

    // The defaults of the strategy, each with the hint its change log names.
    const bool futuresPage = PageCommodity->ActivePageIndex() == 0;
    const bool stockPage = PageCommodity->ActivePageIndex() == 1;
    CheckWithHint(mode == 3 || mode == 4 ? OrderTypeOpen : OrderTypeAuto,
                  futuresPage ? "切換策略後倉別恢復預設"
                              : "切換策略後倉別恢復預設(雖然目前不是期權商品，倉別仍需在背景中調整)");
    CheckWithHint(OrderTypeStock,
                  stockPage ? "切換策略後交易種類恢復預設"
                            : "切換策略後交易種類恢復預設(雖然目前不是證券商品，交易種類仍需在背景中調整)");
    CheckWithHint(OrderTermROD, "切換策略後委託條件恢復預設");
}

void TPointExpertForm::ApplyModeEnables(int mode)
{
    // Without free style the quick-order mode sends with the defaults only.
    const bool free = freeStyle_;
    const bool option = IsOptionSymbol();
    const bool ladder = mode == 0;
    const bool price = mode == 1 || mode == 2;
    ButtonClosePos->SetVisible(ladder);
    ButtonMovingClosePos->SetVisible(!ladder);
    OrderTypeAuto->SetEnabled(price || (ladder && free));
    OrderTypeOpen->SetEnabled(mode == 3 || mode == 4 || free);
    OrderTypeClose->SetEnabled(free);
    OrderTypeDayTrade->SetEnabled((!ladder || free) && !option);
    for (TRadioButton* type : {OrderTypeStock, OrderTypeLend, OrderTypeBorrow, OrderTypeDayTradeSell})
        type->SetEnabled(!ladder || free);
    for (QWidget* b : std::initializer_list<QWidget*>{CBBtnMarketBuy, CBBtnMarketSell, ButtonDelBuyOrder,
                                                      ButtonDelAllOrder, ButtonDelSellOrder})
        b->setVisible(ladder);
    for (TBitBtn* b : {ButtonDelStrategyBuy, ButtonDelStrategyAll, ButtonDelStrategySell})
        b->SetVisible(!ladder);
}

void TPointExpertForm::SetFreeStyle(bool on)
{
    freeStyle_ = on;
    ApplyModeEnables(strategyMode_);
}

void TPointExpertForm::CheckWithHint(TRadioButton* button, const std::string& hint)
{
    // A radio already checked fires no click: nothing to log.
    if (!button || button->Checked())
        return;
    button->SetHint(hint);
    button->SetChecked(true);
    if (button->Parent() == static_cast<QWidget*>(OrderTypeStk))
        LogOrderChoice(button, "切換交易種類");
    else if (button->Parent() == static_cast<QWidget*>(OrderTypeFut))
        LogOrderChoice(button, "切換倉別");
    else if (button->Parent() == static_cast<QWidget*>(OrderTerm))
        LogOrderChoice(button, "切換委託條件");
    button->SetHint("");
}

void TPointExpertForm::LogOrderChoice(TRadioButton* button, const char* head)
{
    const std::string hint = button->Hint();
    WriteLogLine(std::string("<") + head + "><" + button->Caption() + "><註：" + (hint.empty() ? "手動切換" : hint) +
                 ">");
}

void TPointExpertForm::StockOrderTypeChangeClick(TComponent* sender)
{
    if (auto* button = dynamic_cast<TRadioButton*>(sender); button && button->Checked())
        LogOrderChoice(button, "切換交易種類");
}

void TPointExpertForm::FutureOrderTypeChangeClick(TComponent* sender)
{
    if (auto* button = dynamic_cast<TRadioButton*>(sender); button && button->Checked())
        LogOrderChoice(button, "切換倉別");
}

void TPointExpertForm::OrderTermChangeClick(TComponent* sender)
{
    if (auto* button = dynamic_cast<TRadioButton*>(sender); button && button->Checked()) {
        LogOrderChoice(button, "切換委託條件");
        CBBtnMarketBuy->setToolTip(QString::fromStdString(MarketButtonHint('B')));
        CBBtnMarketSell->setToolTip(QString::fromStdString(MarketButtonHint('S')));
    }
}

void TPointExpertForm::PriceTypeChangeClick(TComponent* sender)
{
    auto* button = dynamic_cast<TRadioButton*>(sender);
    // A choice the program made says so in its hint and is not logged.
    if (!button || !button->Checked() || !button->Hint().empty())
        return;
    std::string line = "<切換策略條件委託送單價格><" + button->Caption() + ">";
    if (button == RBtnLimitPrice && EditOffsetTicks->Visible())
        line += "<偏移 " + EditOffsetTicks->Text() + " 檔><價格類別切換>";
    WriteLogLine(line);
}

void TPointExpertForm::EditOffsetTicksChange(TComponent*)
{
    int ticks = 0;
    if (!TryStrToInt(EditOffsetTicks->Text(), ticks) || ticks < 0 || ticks > 9999) {
        EditOffsetTicks->SetText(std::to_string(UpDownOffsetTicks->Position()));
        EditOffsetTicks->SelectAll();
    }
    if (RBtnLimitPrice->Checked())
        WriteLogLine("<切換策略條件委託送單價格><" + RBtnLimitPrice->Caption() + "><偏移 " + EditOffsetTicks->Text() +
                     " 檔><調整偏移檔位>");
}

// ---- closing positions --------------------------------------------------------------------------

std::int32_t TPointExpertForm::WorkingCloseLots(char side, char tradeType) const
{
    std::int32_t shares = 0;
    if (orderRows_)
        for (int i = 0; i < orderRows_->Count(); ++i)
            for (records::EntrustRecord* record :
                 static_cast<const TPriceWithReport*>(orderRows_->Objects(i))->Reports) {
                const TEntrust order(record);
                auto* node = static_cast<records::ReportEntry*>(record ? record->Owner : nullptr);
                if (order.GetSide() == side && order.GetTradeType() == tradeType && node && brokerlink::GetLeftQuantity)
                    shares += brokerlink::GetLeftQuantity(node);
            }
    return shares / std::max<std::int32_t>(1, TradeUnit());
}

void TPointExpertForm::ButtonClosePosClick(TComponent*)
{
    // 1. Closing ends the stop strategies first.
    if (strategyMode_ == 3 || strategyMode_ == 4) {
        if (SetStrategyMode(0))
            ApplyStrategyMode(0);
        else {
            settingFromCode_ = true;
            currentModeButton_->SetChecked(true);
            settingFromCode_ = false;
        }
        if (strategyMode_ != 0)
            return;
    }
    if (!symbol_)
        return;
    // The reserves may not show the window's last close yet: what its close orders still work
    // (or what went out since the reserves were read) is not closed twice.
    const auto left = [this](std::int64_t lots, char side, char tradeType) -> std::int32_t {
        const std::int32_t sent = closeSent_[std::string{side, tradeType}];
        const std::int64_t rest = lots - std::max(sent, WorkingCloseLots(side, tradeType));
        return rest > 0 ? static_cast<std::int32_t>(std::min<std::int64_t>(rest, 0x7FFFFFFF)) : 0;
    };
    const auto send = [this](char side, bool useTerm, std::int32_t lots, char tradeType, int priceType) {
        if (SendLadderOrder(0, side, useTerm, lots, tradeType, "", priceType)) {
            closeSent_[std::string{side, tradeType}] += lots;
            return true;
        }
        return false;
    };
    const std::uint16_t exchange = symbol_->Key.exc;
    if (exchange == 1) {
        // 2. Every closable stock quantity at market, in orders of at most 499 lots.
        const std::int32_t unit =
            std::max<std::int32_t>(1, symbol_->OrderSymbolRecord ? symbol_->OrderWrapper()->GetTradeUnit() : 1);
        const ladder::TClosableQuantities q = ladder::ClosableQuantities(symbol_->StockPosition);
        struct Group {
            std::int64_t Lots;
            char Side;
            char TradeType;
            const char* Head;
        };
        const std::int64_t cash = q.CashNet / unit;
        const Group groups[] = {
            {cash < 0 ? -cash : cash, cash > 0 ? 'S' : 'B', '0', nullptr},
            {q.MarginYesterday / unit, 'S', '1', "<庫存出清><融資昨餘 -> 融資賣出>"},
            {q.MarginBought / unit, 'S', '2', "<庫存出清><融資買進 -> 融券賣出>"},
            {q.ShortYesterday / unit, 'B', '2', "<庫存出清><融券昨餘 -> 融券買進>"},
            {q.ShortSold / unit, 'B', '1', "<庫存出清><融券賣出 -> 融資買進>"},
        };
        int chunks = 0;
        for (const Group& g : groups) {
            const std::int32_t lots = g.Lots > 0 ? left(g.Lots, g.Side, g.TradeType) : 0;
            if (lots <= 0)
                continue;
            char line[256];
            if (g.Head)
                std::snprintf(line, sizeof line, "%s<數量：%d><價格：%s>", g.Head, lots, "市價");
            else
                std::snprintf(line, sizeof line, "<庫存出清><現股><買賣：%s><數量：%d><價格：%s>",
                              SideText(g.Side).c_str(), lots, "市價");
            WriteLogLine(line);
            for (const std::int32_t chunk : SplitQuantity(lots, true)) {
                ++chunks;
                send(g.Side, false, chunk, g.TradeType, 1);
            }
        }
        if (chunks == 0)
            Message("沒有庫存數量可以執行出清!");
    } else if (exchange == 2 || exchange == 12) {
        // 3. Long and short lots at range market, closing.
        const std::int32_t longLots = left(symbol_->FuturesPosition.NetLong, 'S', '1');
        const std::int32_t shortLots = left(symbol_->FuturesPosition.NetShort, 'B', '1');
        char line[256];
        if (longLots > 0) {
            std::snprintf(line, sizeof line, "<部位平倉><多頭部位><賣出><數量：%d><價格：%s>", longLots, "市價");
            WriteLogLine(line);
            send('S', true, longLots, '1', 2);
        }
        if (shortLots > 0) {
            std::snprintf(line, sizeof line, "<部位平倉><空頭部位><買進><數量：%d><價格：%s>", shortLots, "市價");
            WriteLogLine(line);
            send('B', true, shortLots, '1', 2);
        }
        if (longLots <= 0 && shortLots <= 0)
            Message("沒有留倉數量可以執行平倉!");
    }
}

void TPointExpertForm::ButtonMovingClosePosClick(TComponent*)
{
    if (!symbol_ || !symbol_->QuoteRecord || !TradingNow()) {
        Message("非可交易時段，不開放搶價策略。");
        return;
    }
    char productClass = 0;
    const std::uint16_t exchange = symbol_->Key.exc;
    if (exchange == 1) {
        const ladder::TClosableQuantities q = ladder::ClosableQuantities(symbol_->StockPosition);
        if (q.CashNet == 0 && q.MarginYesterday <= 0 && q.MarginBought <= 0 && q.ShortYesterday <= 0 &&
            q.ShortSold <= 0) {
            Message("沒有庫存數量可以執行移動出清!");
            return;
        }
        productClass = 'C';
    } else if (exchange == 2 || exchange == 12) {
        if (symbol_->FuturesPosition.NetLong <= 0 && symbol_->FuturesPosition.NetShort <= 0) {
            Message("沒有留倉數量可以執行移動平倉!");
            return;
        }
        productClass = IsOptionSymbol() ? 'O' : 'T';
    } else {
        Message("該商品不支援移動平倉!");
        return;
    }
    if (!FormMovingClosePos)
        FormMovingClosePos = new TFormMovingClosePos(moduleframe::ModuleApplication());
    FormMovingClosePos->OnExecute = [this](int ticks, char side, std::int32_t lots, char tradeType, char cls) {
        MovingCloseConfirmed(ticks, side, lots, tradeType, cls);
    };
    int ticks = 0;
    if (!TryStrToInt(EditMoveStopLoss->Text(), ticks))
        ticks = 0;
    const std::int32_t unit = symbol_->OrderSymbolRecord ? symbol_->OrderWrapper()->GetTradeUnit() : 0;
    FormMovingClosePos->ShowFor(Handle(), LabelSymbol->Caption(), symbol_->FuturesPosition, symbol_->StockPosition,
                                productClass, unit, ticks);
    if (topMost_)
        ladder::SetTopMostWindow(FormMovingClosePos);
}

void TPointExpertForm::MovingCloseConfirmed(int ticks, char side, std::int32_t lots, char tradeType, char productClass)
{
    char line[256];
    std::snprintf(line, sizeof line, "<使用者執行移動平倉><策略：%s><停損檔位=%d,買賣=%s,數量=%d>", "移動停損", ticks,
                  SideText(side).c_str(), lots);
    WriteLogLine(line);
    if (strategyMode_ != 4) {
        if (!SetStrategyMode(4))
            return;
        ApplyStrategyMode(4);
    }
    const int priceKind = GetPriceType(true);
    if (priceKind < 0)
        return;
    if (productClass == 'C' && lots >= 500) {
        std::snprintf(line, sizeof line,
                      "庫存商品數量 %d 大於可下單數量 499，在執行移動出清策略觸發後自動拆為 2 筆或以上委託單送出。",
                      lots);
        Message(line);
    }
    if (side != 'B' && side != 'S')
        return;
    // Holders 1 and 2 for derivatives (closing 'S', 'B'); 3 to 8 for stocks by trade type and side.
    int index = -1;
    if (productClass == 'C') {
        const int group = tradeType == '1' || tradeType == '3' ? 1 : tradeType == '2' || tradeType == '4' ? 2 : 0;
        index = 3 + group * 2 + (side == 'S' ? 1 : 0);
    } else if (productClass == 'O' || productClass == 'T') {
        index = side == 'S' ? 1 : 2;
    }
    // The holder list counts from the moving closes (the OCO leg has its own).
    if (TFlushSetting* holder = MovingCloseHolder(index - 1); holder && engine_)
        engine_->AddMovingClose(*holder, static_cast<std::uint16_t>(ticks), 0, static_cast<std::uint8_t>(priceKind),
                                lots, tradeType, productClass, side);
    EditMoveStopLoss->SetText(std::to_string(ticks));
    FillLadder();
}

// ---- strategy delete buttons --------------------------------------------------------------------

void TPointExpertForm::ButtonDelStrategyBuyClick(TComponent*)
{
    if (!engine_)
        return;
    engine_->DeleteSettingsBySide('B');
    engine_->DeleteStopOrdersBySide('B');
    FillLadder();
}

void TPointExpertForm::ButtonDelStrategySellClick(TComponent*)
{
    if (!engine_)
        return;
    engine_->DeleteSettingsBySide('S');
    engine_->DeleteStopOrdersBySide('S');
    FillLadder();
}

void TPointExpertForm::ButtonDelStrategyAllClick(TComponent*)
{
    if (!engine_)
        return;
    for (const char side : {'B', 'S'}) {
        engine_->DeleteSettingsBySide(side);
        engine_->DeleteStopOrdersBySide(side);
    }
    FillLadder();
}

// ---- market buttons and symbol shortcuts --------------------------------------------------------

std::string TPointExpertForm::MarketButtonHint(char side) const
{
    const char* action = side == 'B' ? "買進" : "賣出";
    const int page = PageCommodity->ActivePageIndex();
    if (page != 0 && page != 1)
        return (side == 'B' ? CBBtnMarketBuy : CBBtnMarketSell)->Caption();
    const char* term = page == 0 ? "IOC" : OrderTermIOC->Checked() ? "IOC" : OrderTermFOK->Checked() ? "FOK" : "ROD";
    char text[64];
    std::snprintf(text, sizeof text, "市價 %s %s", term, action);
    return text;
}

void TPointExpertForm::SymbolButtonClick(TComponent* sender)
{
    if (!sender)
        return;
    const std::intptr_t tag = sender->Tag();
    if (tag < 0)
        ButtonSymbolSetupClick();
    else if (tag < static_cast<std::intptr_t>(shortcutRecords_.size()) && shortcutRecords_[std::size_t(tag)])
        SwitchToSymbolRecord(shortcutRecords_[std::size_t(tag)]);
}

void TPointExpertForm::OnSymbolsChosen(const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    shortcutRecords_ = symbols;
    std::string text;
    for (records::TQuoteSymbolRecord* record : shortcutRecords_) {
        if (!record)
            continue;
        const records::TSymbolKey key = TSymbol(record).GetKey();
        char word[16];
        std::snprintf(word, sizeof word, "0x%08X", static_cast<std::uint32_t>(key.sexc) << 16 | key.exc);
        text += (text.empty() ? "" : ",") + std::string(word) + "." + records::FieldString(key.sno);
    }
    symbolShortcuts_ = text;
    ShowSymbolButtons();
}
