/*
 * Keeps the two lists that the tick checks work on, price-check settings and stop-order settings,
 * with the counter that numbers both and the log lines about them. The lists own their entries
 * through unique_ptr, so an entry's address stays fixed while the vector grows, and callers or a
 * running walk may hold raw pointers. Price-check settings are only marked as removed during a
 * walk and erased after it. Stop-order settings go from AddStopOrder through AttachOrder or
 * DropStopOrder to the order reports, and a cancelled one stays listed while anything of it is
 * open.
 */
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/base/routinelog.h"
#include "common/bindings/quoteinterface.h"
#include "common/quotes/histdata.h"
#include "common/quotes/symbol.h"
#include "common/records/orderrecords.h"
#include "platform/core/datetime.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace {

std::string Format(const char* form, auto... args)
{
    // The first snprintf only measures; the second writes into a string of exactly that length and
    // puts its terminating zero on the string's own terminator, hence size() + 1. For "%d" with
    // 42, n is 2 and the buffer limit 3. A zero or negative n gives an empty text.
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

int TimeInForceIndex(const TFlushSetting& s)
{
    // Limit orders take entry 0 of the time-in-force texts, every other price kind entry 1.
    return s.PriceKind != pkLimit ? 1 : 0;
}

} // namespace

TQuoteFlusher::TQuoteFlusher(HWND owner, TLogFile* log)
    : owner_(owner), symbol_(std::make_unique<TSymbol>()), history_(std::make_unique<THistData>()), log_(log)
{
}

TQuoteFlusher::~TQuoteFlusher()
{
    // Both clears write log lines, and clearing the stop orders also asks for their deletes, so
    // they run here while the members are still alive.
    ClearSettings();
    ClearStopOrders();
    CloseHistory();
}

void TQuoteFlusher::CloseHistory()
{
    // Closing needs both an opened record and a bound library function. The pointer is cleared
    // afterwards, so SetSymbol followed by the destructor does not close the same record twice.
    if (historyRecord_ && pricelink::CloseHistData)
        pricelink::CloseHistData(owner_, historyRecord_);
    historyRecord_ = nullptr;
    history_->Attach(nullptr);
}

void TQuoteFlusher::WriteLog(const std::string& text)
{
    if (!log_)
        return;
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(Now(), h, m, s, ms);
    char stamp[16];
    // The stamp takes ten characters and a terminator, as in <09:05:07>, so 16 bytes hold it.
    std::snprintf(stamp, sizeof stamp, "<%02d:%02d:%02d>", h, m, s);
    log_->WriteLine(stamp + text);
}

std::string TQuoteFlusher::NextNumber()
{
    // Price-check settings, stop orders and moving closes draw from this one counter, and
    // ClearSettings sets it back to 0.
    return StrategyNumber(counter_++);
}

std::string TQuoteFlusher::ConditionLine(const char* label, const TFlushSetting& s, int condition, bool lineEnd) const
{
    const TFlushUnit& c = s.Condition(condition);
    return Format("                        <%s：成交價 %s %s 執行 %s, %s, %s >%s", label,
                  OperatorText(c.Operator).c_str(), c.TriggerPriceText.c_str(), PriceKindText(s, condition).c_str(),
                  SideText(c.Side).c_str(), TimeInForceText(s.ProductClass, TimeInForceIndex(s)).c_str(),
                  lineEnd ? "\r\n" : "");
}

std::string TQuoteFlusher::PriceKindText(const TFlushSetting& s, int condition) const
{
    const TFlushUnit& c = s.Condition(condition);
    switch (s.PriceKind) {
    case pkLimit: {
        // For touch and OCO settings the limit is the trigger price moved by the offset, down for
        // a sell and up for a buy. With a trigger of 100, an offset of 2 and a tick of 1 the text
        // says 98 for a sell and 102 for a buy, unless a price limit holds it. The other kinds
        // show the trigger price itself.
        if (s.Kind == skTouch || s.Kind == skOco) {
            double value = 0;
            return "限價(" + OffsetPrice(s.OffsetTicks, c.Side == 'S', value, c.TriggerPrice) + ")";
        }
        return "限價(" + c.TriggerPriceText + ")";
    }
    case pkMarket:
        return "市價";
    case pkRangeMarket:
        return "範圍市價";
    default:
        return Format("價格類別錯誤(%d)", s.PriceKind);
    }
}

void TQuoteFlusher::AddSetting(const TFlushSetting& s)
{
    std::string text = Format("<新增洗價設定><策略：%s><觸價委託：種類=%s,數量=%d>\r\n", KindName(s.Kind),
                              TradeTypeText(s.ProductClass, s.TradeType).c_str(), s.Quantity);
    switch (s.Kind) {
    case skTouch:
        text += ConditionLine("條  件", s, 1, false);
        break;
    case skOco:
    case skStopLimit:
        text += ConditionLine("條件一", s, 1, true);
        text += ConditionLine("條件二", s, 2, false);
        break;
    case skMovingStop:
        text += ConditionLine("條  件", s, 2, false);
        break;
    default:
        break;
    }
    WriteLog(text);
    // The request is logged before this test, so a refused setting leaves both its description and
    // the error in the log.
    if (s.Cond1.Operator == opNone && s.Cond2.Operator == opNone) {
        WriteLog("<新增洗價設定><錯誤：不指定運算子是不能洗價的>");
        return;
    }
    TFlushSetting* merge = nullptr;
    for (const auto& p : settings_) {
        const TFlushSetting& o = *p;
        if (!o.IsWaiting() || o.Kind != s.Kind || o.TradeType != s.TradeType || o.PriceKind != s.PriceKind)
            continue;
        // A differing offset keeps two settings apart only when they send limit orders.
        if (s.PriceKind == pkLimit && o.OffsetTicks != s.OffsetTicks)
            continue;
        // A setting that brings its number, as those made from fills and moving closes do, merges
        // only into one with the same number. Without a number, the first equal setting in the
        // list takes it.
        if (!s.Number.empty() && o.Number != s.Number)
            continue;
        bool equal = false;
        switch (s.Kind) {
        case skTouch:
            equal = s.Cond1.Operator != opNone && o.Cond1.SameCondition(s.Cond1);
            break;
        case skOco:
        case skStopLimit:
            equal = s.Cond1.Operator != opNone && s.Cond2.Operator != opNone && o.Cond1.SameCondition(s.Cond1) &&
                o.Cond2.SameCondition(s.Cond2);
            break;
        case skMovingStop:
            // A moving stop is compared by its stop level alone. The reference price in condition
            // one may differ, and the listed setting keeps its own.
            equal = s.Cond2.Operator != opNone && o.Cond2.SameCondition(s.Cond2);
            break;
        default:
            break;
        }
        if (equal) {
            merge = p.get();
            break;
        }
    }
    if (merge) {
        text = Format("<新增洗價設定><洗價設定已存在，累計委託數量。><策略編號=%s><原始數量=%d><新增數量=%d>",
                      merge->Number.c_str(), merge->Quantity, s.Quantity);
        // Only the quantity is added: 2 waiting and 3 new give 5. The listed setting keeps its
        // number and cost price.
        merge->Quantity += s.Quantity;
    } else {
        // The flags are reset whatever the caller's object carried. Adding is possible from inside
        // the trigger handler: the running walk works on its own list of pointers, so the new
        // setting is first checked by the next walk.
        auto copy = std::make_unique<TFlushSetting>(s);
        copy->Removed = false;
        copy->Failed = false;
        if (copy->Number.empty())
            copy->Number = NextNumber();
        text = Format("<新增洗價設定><新增一筆設定><策略編號=%s>", copy->Number.c_str());
        settings_.push_back(std::move(copy));
    }
    WriteLog(text + "<設定結束>");
}

void TQuoteFlusher::RemoveSetting(std::size_t index)
{
    // Under a walk of ticks the setting may be waiting for its hand-over: it is only marked.
    if (walking_)
        settings_[index]->Removed = true;
    else
        settings_.erase(settings_.begin() + static_cast<std::ptrdiff_t>(index));
}

void TQuoteFlusher::EraseRemovedSettings()
{
    // CheckPrice calls this once walking_ is false again, when no pointer taken by a walk is in
    // use.
    std::erase_if(settings_, [](const std::unique_ptr<TFlushSetting>& s) { return s->Removed; });
}

void TQuoteFlusher::DeleteSettingsAt(int kind, char side, const std::string& price)
{
    WriteLog(
        Format("<刪除洗價設定><過濾條件：%s,買賣=%s,Price=%s>", KindName(kind), SideText(side).c_str(), price.c_str()));
    for (std::size_t i = 0; i < settings_.size();) {
        const TFlushSetting& s = *settings_[i];
        const char* which = nullptr;
        // The range tests rely on the numeric order of the kind constants; condition one is not
        // looked at for moving stops. Prices are compared as text, so "100" and "100.0" are
        // different rows. If both conditions match, condition one is named in the log.
        if (!s.Removed && s.Kind == kind) {
            if (kind >= skTouch && kind <= skStopLimit && s.Cond1.Side == side && s.Cond1.TriggerPriceText == price)
                which = "<條件一>";
            else if (kind >= skOco && kind <= skMovingStop && s.Cond2.Side == side && s.Cond2.TriggerPriceText == price)
                which = "<條件二>";
        }
        if (!which) {
            ++i;
            continue;
        }
        // Logged before the removal, because s refers to an entry that RemoveSetting may free.
        WriteLog(Format("<刪除洗價設定><符合刪除設定><策略編號：%s>%s<洗價狀態：%s><停損檔數=%d,停利檔數=%d><"
                        "觸價後委託種類=%s,數量=%d>",
                        s.Number.c_str(), which, StateText(s.State).c_str(), s.StopLossTicks, s.TakeProfitTicks,
                        TradeTypeText(s.ProductClass, s.TradeType).c_str(), s.Quantity));
        // The size tells which way RemoveSetting went. After an erase the next setting has slid
        // into index i and must be looked at there; after mere marking the list is unchanged and i
        // moves on.
        const std::size_t before = settings_.size();
        RemoveSetting(i);
        if (settings_.size() == before)
            ++i;
    }
    WriteLog("<刪除洗價設定><刪除結束>");
}

void TQuoteFlusher::DeleteSettingsBySide(char side)
{
    WriteLog(Format("<批次刪除洗價設定><過濾條件：買賣=%s>", SideText(side).c_str()));
    for (std::size_t i = 0; i < settings_.size();) {
        const TFlushSetting& s = *settings_[i];
        // Kind and price play no part here, and a setting with both conditions on this side is
        // removed once, under condition one.
        const char* which = s.Removed ? nullptr
            : s.Cond1.Side == side    ? "<條件一>"
            : s.Cond2.Side == side    ? "<條件二>"
                                      : nullptr;
        if (!which) {
            ++i;
            continue;
        }
        WriteLog(Format("<批次刪除洗價設定><符合刪除設定><策略編號：%s>%s<洗價狀態：%s><停損檔數=%d,停利檔數=%d><"
                        "觸價後委託種類=%s,數量=%d>",
                        s.Number.c_str(), which, StateText(s.State).c_str(), s.StopLossTicks, s.TakeProfitTicks,
                        TradeTypeText(s.ProductClass, s.TradeType).c_str(), s.Quantity));
        const std::size_t before = settings_.size();
        RemoveSetting(i);
        if (settings_.size() == before)
            ++i;
    }
    WriteLog("<批次刪除洗價設定><批次刪除結束>");
}

void TQuoteFlusher::ClearSettings()
{
    WriteLog("<清除所有洗價設定>");
    // A walk holds raw pointers to these entries, so during one they stay allocated until
    // CheckPrice erases them. The counter restarts in both cases.
    if (walking_)
        for (auto& s : settings_)
            s->Removed = true;
    else
        settings_.clear();
    counter_ = 0;
}

TFlushSetting* TQuoteFlusher::FindSetting(const std::string& number)
{
    // Marked entries are skipped, since after ClearSettings inside a walk a new setting can carry
    // the number of one not yet erased. Reached and failed settings are still found.
    for (auto& s : settings_)
        if (!s->Removed && s->Number == number)
            return s.get();
    return nullptr;
}

bool TQuoteFlusher::HasActive() const
{
    for (const auto& s : settings_)
        if (s->IsWaiting())
            return true;
    for (const auto& s : stopOrders_)
        if (!s->Done)
            return true;
    return false;
}

TStopOrderSetting* TQuoteFlusher::AddStopOrder(int kind, char side, std::int32_t unit, std::uint16_t offsetTicks,
                                               std::uint8_t priceKind, std::uint16_t takeProfitTicks,
                                               std::uint16_t stopLossTicks, char tradeType, char productClass,
                                               const std::string& priceText)
{
    // The null returned here can be passed on to ExpectOrder, AttachOrder and DropStopOrder, which
    // find no entry with that address and do nothing.
    if (takeProfitTicks == 0 && stopLossTicks == 0)
        return nullptr;
    for (auto& p : stopOrders_) {
        TStopOrderSetting& s = *p;
        // A setting being cancelled is not reused, because it is removed as soon as its open
        // quantity reaches 0.
        if (s.Done || s.Cancelling || s.Kind != kind || s.Side != side || s.PriceText != priceText ||
            s.ProductClass != productClass || s.TradeType != tradeType || s.PriceKind != priceKind)
            continue;
        if (priceKind == pkLimit && s.OffsetTicks != offsetTicks)
            continue;
        // Written before the assignments below, so that the line shows the new tick counts and the
        // ones they replace. The new counts hold for later fills of all orders in the setting,
        // including those attached earlier.
        WriteLog(Format(
            "<新增停損停利策略><策略：%s><策略編號：%s><停損檔數=%d,停利檔數=%d><原始委託單：買賣=%s,價格=%s,種類=%s>"
            "<覆蓋停損停利檔數：原始停損=%d,原始停利=%d>",
            KindName(kind), s.Number.c_str(), stopLossTicks, takeProfitTicks, SideText(side).c_str(), priceText.c_str(),
            TradeTypeText(productClass, tradeType).c_str(), s.StopLossTicks, s.TakeProfitTicks));
        s.PriceKind = priceKind;
        s.OffsetTicks = offsetTicks;
        s.StopLossTicks = stopLossTicks;
        s.TakeProfitTicks = takeProfitTicks;
        ++s.Awaiting;
        return &s;
    }
    auto s = std::make_unique<TStopOrderSetting>();
    std::string number = NextNumber();
    // Stop orders carry their number in lower case. AddStopsOnFill turns it into upper case for
    // the price-check settings made from their fills, so "c" and "C" belong together.
    for (char& c : number)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    s->Number = number;
    s->Kind = static_cast<std::int8_t>(kind);
    s->Side = side;
    s->Unit = unit > 0 ? unit : 1;
    s->OffsetTicks = offsetTicks;
    s->PriceKind = priceKind;
    s->TakeProfitTicks = takeProfitTicks;
    s->StopLossTicks = stopLossTicks;
    s->TradeType = tradeType;
    s->ProductClass = productClass;
    s->PriceText = priceText;
    // One order is expected from the start. For three orders the caller adds two with ExpectOrder,
    // and AttachOrder or DropStopOrder then counts from 3 down to 0.
    s->Awaiting = 1;
    WriteLog(Format("<新增停損停利策略><策略：%s><策略編號：%s><停損檔數=%d,停利檔數=%d><原始委託單：買賣=%s,價格=%s,"
                    "種類=%s><新增一筆>",
                    KindName(kind), s->Number.c_str(), stopLossTicks, takeProfitTicks, SideText(side).c_str(),
                    priceText.c_str(), TradeTypeText(productClass, tradeType).c_str()));
    stopOrders_.push_back(std::move(s));
    return stopOrders_.back().get();
}

void TQuoteFlusher::ExpectOrder(TStopOrderSetting* setting)
{
    // The pointer is looked up in the list before use, so a setting removed in the meantime is not
    // dereferenced.
    for (auto& s : stopOrders_)
        if (s.get() == setting)
            ++s->Awaiting;
}

void TQuoteFlusher::AttachOrder(TStopOrderSetting* setting, records::ReportEntry* node)
{
    for (auto& s : stopOrders_)
        if (s.get() == setting && node) {
            // The node may be listed already when the send returns, so it is not added twice, but
            // the wait still ends by one. A null node changes nothing here; that case belongs to
            // DropStopOrder.
            if (!s->HasOrder(node))
                s->Orders.push_back(node);
            if (s->Awaiting > 0)
                --s->Awaiting;
            s->OpenQty = s->OpenQuantity();
        }
}

void TQuoteFlusher::DropStopOrder(TStopOrderSetting* setting)
{
    for (auto& s : stopOrders_)
        if (s.get() == setting) {
            if (s->Awaiting > 0)
                --s->Awaiting;
            // With two orders expected and both sends failing, the first call leaves Awaiting at 1
            // and the setting stays; the second brings it to 0 and removes it. One attached order
            // is enough to keep it.
            if (s->Orders.empty() && s->Awaiting == 0) {
                WriteLog(Format("<新增停損停利策略><策略編號：%s><委託未送出：移除設定>", s->Number.c_str()));
                RemoveStopOrder(setting);
            }
            // RemoveStopOrder may have changed the vector under this loop, so the loop must not go
            // on.
            return;
        }
}

void TQuoteFlusher::RemoveStopOrder(TStopOrderSetting* setting)
{
    std::erase_if(stopOrders_, [setting](const std::unique_ptr<TStopOrderSetting>& s) { return s.get() == setting; });
}

// Does not remove the setting itself: true tells the caller that it may. False leaves Cancelling
// set, which keeps AddStopOrder from reusing the setting and lets OnOrderReport or AddStopsOnFill
// remove it once OpenQty is 0.
bool TQuoteFlusher::CancelStopOrder(TStopOrderSetting& s, const std::string& head, bool withKind)
{
    std::string text;
    int refused = 0;
    std::int32_t code = 0;
    s.CancelOrders(text, &refused, &code);
    const std::string kind = withKind ? Format("<策略：%s>", KindName(s.Kind)) : std::string();
    WriteLog(Format("%s%s<策略編號：%s><總委託數量：%d><委託回報筆數=%d><委託單號:電子單號:刪單數量=%s>", head.c_str(),
                    kind.c_str(), s.Number.c_str(), s.OpenQty, static_cast<int>(s.Orders.size()), text.c_str()));
    if (refused > 0)
        WriteLog(Format("%s<策略編號：%s><刪單被拒><筆數=%d><代碼=%d>", head.c_str(), s.Number.c_str(), refused, code));
    // Its orders may still fill: the setting stays, and keeps making stops, until the reports
    // show nothing working.
    if (refused == 0 && s.OpenQuantity() == 0)
        return true;
    s.Cancelling = true;
    return false;
}

void TQuoteFlusher::DeleteStopOrdersAt(int kind, char side, const std::string& price)
{
    WriteLog(Format("<刪除停損單設定><過濾條件：%s,買賣=%s,Price=%s>", KindName(kind), SideText(side).c_str(),
                    price.c_str()));
    // Removal waits until the loop is over, because erasing inside it would invalidate its
    // iterators.
    std::vector<TStopOrderSetting*> freed;
    // CancelStopOrder stands last in the condition, so deletes are asked for only on settings that
    // passed the filter.
    for (auto& p : stopOrders_)
        if (p->Kind == kind && p->Side == side && p->PriceText == price &&
            CancelStopOrder(*p, "<刪除停損單設定>", false))
            freed.push_back(p.get());
    for (TStopOrderSetting* s : freed)
        RemoveStopOrder(s);
    WriteLog("<刪除停損單設定><刪除結束>");
}

void TQuoteFlusher::DeleteStopOrdersBySide(char side)
{
    WriteLog(Format("<批次刪除停損單設定><過濾條件：買賣=%s>", SideText(side).c_str()));
    std::vector<TStopOrderSetting*> freed;
    for (auto& p : stopOrders_)
        if (p->Side == side && CancelStopOrder(*p, "<批次刪除停損單設定>", true))
            freed.push_back(p.get());
    for (TStopOrderSetting* s : freed)
        RemoveStopOrder(s);
    WriteLog("<批次刪除停損單設定><刪除結束>");
}

void TQuoteFlusher::ClearStopOrders()
{
    WriteLog("<全部刪除停損單設定><刪除開始>");
    // The list need not be empty afterwards: settings with open quantity or a refused delete stay
    // behind as cancelling.
    std::vector<TStopOrderSetting*> freed;
    for (auto& p : stopOrders_)
        if (CancelStopOrder(*p, "<全部刪除停損單設定>", true))
            freed.push_back(p.get());
    for (TStopOrderSetting* s : freed)
        RemoveStopOrder(s);
    WriteLog("<全部刪除停損單設定><刪除結束>");
}

bool TQuoteFlusher::OnOrderReport(records::ReportEntry* node, bool noAttach)
{
    for (auto& p : stopOrders_) {
        // The first setting that claims the report ends the search.
        if (!p->OnOrderReport(node, noAttach))
            continue;
        if (p->Cancelling && p->OpenQty == 0) {
            WriteLog(Format("<刪除停損單設定><策略編號：%s><已無剩餘委託：移除設定>", p->Number.c_str()));
            // p refers to a slot of the vector and must not be used after this removal, hence the
            // return right behind it.
            RemoveStopOrder(p.get());
        }
        return true;
    }
    return false;
}
