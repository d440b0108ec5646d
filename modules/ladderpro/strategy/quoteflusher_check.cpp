// TQuoteFlusher: the symbol, its ticks, triggers, fills and moving closes.
#include "modules/ladderpro/strategy/quoteflusher.h"

#include "common/bindings/quoteinterface.h"
#include "common/quotes/histdata.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/quotes/tickbeat.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

std::string Format(const char* form, auto... args)
{
    const int n = std::snprintf(nullptr, 0, form, args...);
    std::string text(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0)
        std::snprintf(text.data(), text.size() + 1, form, args...);
    return text;
}

// Holds what WalkTicks needs of a tick, so that settings are compared after the history scan has
// ended.
struct TTickEntryCopy {
    std::int32_t Time;
    double Price;
    std::uint32_t Volume;
};

// Receives the scanned ticks, with user being the vector handed to ScanNewTicks. The third integer
// becomes the time and price3 the price; of the rest only the volume is kept.
void CollectTick(std::int32_t, std::int32_t, std::int32_t third, double, std::int32_t, double, std::int32_t,
                 double price3, std::int32_t, std::uint32_t volume, std::int32_t, void* user)
{
    static_cast<std::vector<TTickEntryCopy>*>(user)->push_back({third, price3, volume});
}

// VOLUME as a whole number; -1 without value.
std::int32_t VolumeOf(TSymbol& symbol)
{
    const double v = symbol.GetValue(fields::VOLUME);
    // 4294967295 would turn into -1 in 32 bits, the mark for "no value", so readings from there up
    // are treated as none.
    if (std::isnan(v) || v >= 4294967295.0)
        return -1;
    // An unsigned reading is kept in a signed field: 3000000000 is stored as -1294967296, and
    // WalkTicks casts it back before comparing.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// Whether TFlushSetting::Evaluate would answer other than 0 for the scaled price p, for a setting
// of that kind and operators with its levels scaled as t1 and t2.
bool WouldChange(std::int8_t kind, std::uint8_t op1, std::uint8_t op2, std::int64_t t1, std::int64_t t2, std::int64_t p)
{
    // Both comparisons include the level itself. Any other operator, opNone among them, never
    // reaches.
    const auto reaches = [p](std::uint8_t op, std::int64_t t) {
        return (op == opGreaterEqual && p >= t) || (op == opLessEqual && p <= t);
    };
    switch (kind) {
    case skTouch:
        return reaches(op1, t1);
    case skOco:
    case skStopLimit:
        return (op1 || op2) && (reaches(op1, t1) || reaches(op2, t2));
    case skMovingStop:
        // The stop in condition two is reached at its level, but the reference in condition one
        // must be passed: with t1 at 100 a price of 100 changes nothing and 101 moves an opGreater
        // setting.
        return reaches(op2, t2) || (op1 == opGreater && p > t1) || (op1 == opLess && p < t1);
    default:
        return false;
    }
}

bool ReadsAsNumber(const std::string& text, double& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    // The whole text has to be a number: "101.5" passes, "101.5x" does not, nor do texts that read
    // as infinity or NaN.
    return end && *end == 0 && std::isfinite(value);
}

} // namespace

void TQuoteFlusher::SetSymbol(records::TQuoteSymbolRecord* record)
{
    // Setting the same symbol again keeps all settings. A null record always goes on and clears,
    // even if none was set.
    if (record == symbolRecord_ && symbolRecord_)
        return;
    // The old symbol's settings and orders are cleared while its record is still attached, and its
    // history is closed before historyRecord_ is overwritten.
    ClearSettings();
    ClearStopOrders();
    CloseHistory();
    symbolRecord_ = record;
    symbol_->Attach(record);
    // A mark of -1 makes the next CheckPrice take the volume as its starting point instead of
    // checking prices.
    volumeMark_ = record ? VolumeOf(*symbol_) : -1;
    if (!record)
        return;
    records::THistRequest request{};
    request.Key = symbol_->GetKey();
    request.Kind = 0;
    request.Period = 1;
    request.Flags = 0;
    // Without the library function the record is null and the history is attached to nothing.
    // SkipToEnd then passes over the trades already in the history, so that new settings are not
    // tested against old prices.
    historyRecord_ = pricelink::OpenHistData ? pricelink::OpenHistData(owner_, &request) : nullptr;
    history_->Attach(historyRecord_);
    history_->SkipToEnd();
}

void TQuoteFlusher::ResetSession(std::uint16_t exchange)
{
    if (!symbolRecord_ || exchange != symbol_->GetKey().exc)
        return;
    // Volume counts from the start again. With an old mark of 50000 kept, the new session's ticks
    // would be skipped until their volume passed 50000; with 0, the tick with volume 1 already
    // counts.
    volumeMark_ = 0;
    history_->SkipToEnd();
}

int TQuoteFlusher::Decimals() const
{
    return TTickBeat(static_cast<records::TTickBeatEntry*>(symbol_->GetTickBeatEntry())).GetDecimalPoint();
}

std::string TQuoteFlusher::OffsetPrice(int n, bool downward, double& value, double base) const
{
    TTickBeat beat(static_cast<records::TTickBeatEntry*>(symbol_->GetTickBeatEntry()));
    value = base;
    // With n at 0 the base is only formatted and not held within the limits; WalkTicks uses this
    // to get the text of a tick price.
    if (n != 0) {
        value = beat.OffsetTicksAcrossBands(base, downward ? -n : n);
        if (symbol_->HasPriceLimits()) {
            const double floor = symbol_->GetValue(fields::FLOOR);
            const double ceil = symbol_->GetValue(fields::CEIL);
            // Only the limit in the direction of the move is tested. With a ceiling of 110 and a
            // tick of 1, 109 moved up by 3 gives 112 and is held at 110.
            if (downward && value < floor)
                value = floor;
            if (!downward && value > ceil)
                value = ceil;
        }
    }
    return beat.FormatPrice(value, nullptr, false);
}

void TQuoteFlusher::CheckPrice(records::TQuoteSymbolRecord* record)
{
    // Notices for another symbol end here, as does any futures state but 1.
    if (!record || record != symbolRecord_ || symbol_->GetFuturesState() != 1)
        return;
    if (walking_) {
        // A notice pumped by the trigger handler's UI: the running walk takes its ticks next.
        recheck_ = true;
        return;
    }
    // The first notice without a known volume only sets the mark. Ticks up to that volume are then
    // skipped by WalkTicks, so the setting is not triggered by trades from before the
    // registration.
    if (volumeMark_ == -1) {
        WriteLog("<執行洗價><避開第一次註冊即時價不洗><" + symbol_->GetText(fields::TTIME).bytes + ", " +
                 symbol_->GetText(fields::LAST).bytes + ", " + symbol_->GetText(fields::VOLUME).bytes + ">");
        volumeMark_ = VolumeOf(*symbol_);
        return;
    }
    // Leaving before the walk means no setting is marked as reached while there is nobody to send
    // it.
    if (!OnTrigger)
        return;
    walking_ = true;
    // recheck_ is cleared before the walk, so a notice that arrives during the hand-over is kept
    // and leads to another pass. The handler may also have taken the symbol away, which ends the
    // loop.
    do {
        recheck_ = false;
        WalkTicks();
    } while (recheck_ && symbolRecord_);
    // HandOver catches the handler's exceptions, so these cannot leave walking_ set. It must be
    // false before the erase, after which no marked entry is left.
    walking_ = false;
    EraseRemovedSettings();
}

void TQuoteFlusher::WalkTicks()
{
    std::vector<TTickEntryCopy> ticks;
    // The ticks are read before the list is tested, so with no settings they are dropped here.
    history_->ScanNewTicks(CollectTick, nullptr, &ticks);
    const std::size_t count = settings_.size();
    if (ticks.empty() || count == 0)
        return;
    const int decimals = Decimals();
    // The settings' levels scaled once per walk (again after a moving stop moved them): a tick is
    // then a few integer comparisons per setting, and only one that changes something goes
    // through Evaluate.
    // Nothing outside the walk runs before the hand-over, so a level's copy of kind, operators and
    // state stays true while it runs.
    struct Level {
        // The raw pointer stays good through the hand-over, because deletes only mark entries
        // while walking_ is set.
        TFlushSetting* setting;
        std::int64_t t1, t2;
        std::int8_t kind;
        std::uint8_t op1, op2;
        bool adjusted; // state -1, which a tick that meets no test turns back to 0
        bool done;
    };
    std::vector<Level> levels;
    levels.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // State 0 and -1 are still waiting; a positive state names a condition already reached,
        // and such a setting is not compared again.
        TFlushSetting* s = settings_[i].get();
        if (!s->Removed && s->State <= 0)
            levels.push_back({s, ScaledPrice(s->Cond1.TriggerPrice, decimals),
                              ScaledPrice(s->Cond2.TriggerPrice, decimals), s->Kind, s->Cond1.Operator,
                              s->Cond2.Operator, s->State == -1, false});
    }
    std::vector<TFlushSetting*> reached;
    for (const TTickEntryCopy& tick : ticks) {
        // With the mark at 500, a tick with volume 500 is skipped and 501 is checked. The cast
        // undoes the signed storage described at VolumeOf.
        if (tick.Volume <= static_cast<std::uint32_t>(volumeMark_))
            continue;
        const std::int64_t p = ScaledPrice(tick.Price, decimals);
        for (Level& level : levels) {
            if (level.done)
                continue;
            if (!WouldChange(level.kind, level.op1, level.op2, level.t1, level.t2, p)) {
                if (level.adjusted) {
                    level.setting->State = 0; // as Evaluate leaves a setting no test met
                    level.adjusted = false;
                }
                continue;
            }
            TFlushSetting& s = *level.setting;
            const std::int8_t r = s.Evaluate(tick.Time, decimals, tick.Price);
            level.adjusted = r == -1;
            // A reached setting is passed over for the remaining ticks, so it enters the hand-over
            // list once, with the first tick that met it.
            level.done = r > 0;
            if (r == 1 || r == 2) {
                const TFlushUnit& c = s.Condition(r);
                double price = 0;
                double value = 0;
                // The order price is fixed at the moment of the trigger, moved down for a sell and
                // up for a buy. If the setting yields no price, the text is left empty.
                s.OrderPriceText = s.GetOrderTriggerPrice(r, price)
                    ? OffsetPrice(s.OffsetTicks, c.Side == 'S', value, price)
                    : std::string();
                WriteLog(Format("<執行洗價><策略：%s><策略編號：%s><%s：%s>", KindName(s.Kind), s.Number.c_str(),
                                r == 1 ? "條件一" : "條件二", c.StatusText.c_str()));
                reached.push_back(&s);
            } else if (r == -1) {
                // The old text and the direction have to be taken before the next two lines
                // overwrite both levels. With the reference at 100, the stop at 97, 3 ticks of 1
                // and a trade at 102, the stop lies below, so the reference becomes 102 and the
                // stop 99.
                const std::string oldStop = s.Cond2.TriggerPriceText;
                const bool downward = s.Cond2.TriggerPrice < s.Cond1.TriggerPrice;
                s.Cond1.TriggerPriceText = OffsetPrice(0, downward, s.Cond1.TriggerPrice, tick.Price);
                s.Cond2.TriggerPriceText = OffsetPrice(s.StopLossTicks, downward, s.Cond2.TriggerPrice, tick.Price);
                // Later ticks of the same walk must meet the moved levels: after the move to 99, a
                // trade at 99 reaches the stop although 97 was never touched.
                level.t1 = ScaledPrice(s.Cond1.TriggerPrice, decimals);
                level.t2 = ScaledPrice(s.Cond2.TriggerPrice, decimals);
                WriteLog(Format("<執行洗價><策略：%s><策略編號：%s><調整停損價><移動停損 %d 檔，由 %s 改為 "
                                "%s><調整基準=%s><成本價=%s>",
                                KindName(s.Kind), s.Number.c_str(), s.StopLossTicks, oldStop.c_str(),
                                s.Cond2.TriggerPriceText.c_str(), s.Cond1.TriggerPriceText.c_str(),
                                s.CostPriceText.c_str()));
            }
        }
    }
    // Handed over only now: the handler may pump notices and delete settings, and every tick of
    // this walk has been compared already.
    for (TFlushSetting* s : reached)
        HandOver(*s);
}

void TQuoteFlusher::HandOver(TFlushSetting& s)
{
    // The handler of a setting earlier in the same list may have deleted this one. It is still
    // allocated, but must not be sent.
    if (s.Removed) {
        WriteLog(
            Format("<執行洗價><策略：%s><策略編號：%s><送單前策略已刪除：不送單>", KindName(s.Kind), s.Number.c_str()));
        s.Quantity = 0;
        return;
    }
    bool sent = false;
    try {
        // An empty handler counts as a failed send, the same as an answer of false or an
        // exception.
        sent = OnTrigger && OnTrigger(s);
    } catch (...) {
        sent = false;
    }
    // Cleared only after the handler has returned, since the handler works on this same object and
    // its quantity.
    s.Quantity = 0;
    if (!sent) {
        s.Failed = true;
        // The failure note goes to the condition that was reached, with condition one for any
        // state but 2.
        TFlushUnit& c = s.Condition(s.State == 2 ? 2 : 1);
        c.StatusText += "，送單失敗";
        WriteLog(
            Format("<執行洗價><策略：%s><策略編號：%s><錯誤：觸價後送單失敗>", KindName(s.Kind), s.Number.c_str()));
    }
}

bool TQuoteFlusher::AddStopsOnFill(records::EntrustRecord* fill)
{
    std::string priceText;
    std::int32_t lots = 0;
    TStopOrderSetting* from = nullptr;
    // The first setting whose OnFill accepts the fill supplies the price text and lots. False is
    // returned when none does, and also when the price text is not a number.
    for (auto& p : stopOrders_)
        if (p->OnFill(fill, priceText, static_cast<records::TTickBeatEntry*>(symbol_->GetTickBeatEntry()), lots)) {
            from = p.get();
            break;
        }
    if (!from)
        return false;
    WriteLog(Format("<收到成交回報後生成停損、停利洗價設定><委託單號=%s,成交價=%s,成交數量=%d>",
                    records::FieldString(fill->SheetNo).c_str(), priceText.c_str(), lots));
    double p = 0;
    const bool numeric = ReadsAsNumber(priceText, p);
    if (numeric) {
        TFlushSetting s;
        s.Number = from->Number;
        for (char& c : s.Number)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        s.CostPriceText = priceText;
        s.Kind = from->Kind;
        s.PriceKind = from->PriceKind;
        s.OffsetTicks = from->OffsetTicks;
        s.ProductClass = from->ProductClass;
        s.StopLossTicks = from->StopLossTicks;
        s.TakeProfitTicks = from->TakeProfitTicks;
        s.TradeType = CloseTradeType(from->ProductClass, from->TradeType);
        s.Quantity = lots;
        // The closing side is the opposite of the order's. Bought at 100 with take-profit 5,
        // stop-loss 3 and a tick of 1, it sells at 105 or higher or at 97 or lower; sold at 100,
        // it buys back at 95 or lower or at 103 or higher.
        const char k = from->Side == 'B' ? 'S' : 'B';
        if (from->TakeProfitTicks > 0) {
            s.Cond1.Operator = k == 'S' ? opGreaterEqual : opLessEqual;
            s.Cond1.TriggerPriceText = OffsetPrice(from->TakeProfitTicks, k == 'B', s.Cond1.TriggerPrice, p);
            s.Cond1.Side = k;
        } else if (from->Kind == skMovingStop) {
            // A moving stop without take-profit uses condition one as its reference, starting at
            // the fill price. The strict operator moves the stop only on a better price than that.
            s.Cond1.Operator = k == 'S' ? opGreater : opLess;
            s.Cond1.TriggerPrice = p;
            s.Cond1.TriggerPriceText = priceText;
            s.Cond1.Side = k;
        }
        if (from->StopLossTicks > 0) {
            s.Cond2.Operator = k == 'S' ? opLessEqual : opGreaterEqual;
            s.Cond2.TriggerPriceText = OffsetPrice(from->StopLossTicks, k == 'S', s.Cond2.TriggerPrice, p);
            s.Cond2.Side = k;
        }
        // Because the number is set, partial fills of one stop order at the same price add up
        // while the setting waits: 2 lots and then 3 give one setting of 5. A fill at another
        // price gets its own setting under the same number.
        AddSetting(s);
    }
    WriteLog("<收到成交回報後生成停損、停利洗價設定><新增設定結束>");
    // Comes last because from is read above. A cancelled setting leaves once this fill has used up
    // its open quantity.
    if (from->Cancelling && from->OpenQty == 0)
        RemoveStopOrder(from);
    return numeric;
}

void TQuoteFlusher::AddMovingClose(TFlushSetting& h, std::uint16_t n, std::uint16_t offsetTicks, std::uint8_t priceKind,
                                   std::int32_t quantity, char positionTradeType, char productClass, char k)
{
    const double last = symbol_->GetValue(fields::LAST);
    // Without a last price there is no base for the stop, so the holder and the list are left as
    // they are.
    if (std::isnan(last)) {
        WriteLog("<新增移動平倉設定><錯誤：商品沒有即時價>");
        return;
    }
    const std::string lastText = symbol_->GetText(fields::LAST).bytes;
    // The holder's number links it to the listed copy. One whose stop was already reached (state
    // 2) is spent, so a new setting is made instead.
    TFlushSetting* listed = h.Number.empty() ? nullptr : FindSetting(h.Number);
    if (listed && listed->State == 2)
        listed = nullptr;
    double stop = 0;
    // With a last price of 200, n at 4 and a tick of 1, the stop is 196 when closing by a sell and
    // 204 when closing by a buy.
    const std::string stopText = OffsetPrice(n, k == 'S', stop, last);
    if (listed) {
        listed->PriceKind = priceKind;
        listed->OffsetTicks = offsetTicks;
        // The quantity is replaced here, not added as in AddSetting, and the reference and stop
        // start again from the current price. Operators, side and trade type stay as they were.
        listed->Quantity = quantity;
        listed->CostPriceText = lastText;
        listed->Cond1.TriggerPrice = last;
        listed->Cond1.TriggerPriceText = lastText;
        listed->StopLossTicks = n;
        listed->Cond2.TriggerPrice = stop;
        listed->Cond2.TriggerPriceText = stopText;
        WriteLog(Format("<新增移動平倉設定><策略已經存在：更新欄位><停損檔位=%d,數量=%d>", n, quantity));
        return;
    }
    // The holder is refilled completely and keeps the new number, by which the next call finds the
    // listed copy. Later stop moves happen in that copy and do not show in the holder.
    h.Reset();
    h.Number = NextNumber();
    h.CostPriceText = lastText;
    h.Kind = skMovingStop;
    h.PriceKind = priceKind;
    h.OffsetTicks = offsetTicks;
    h.Quantity = quantity;
    h.ProductClass = productClass;
    h.TradeType = CloseTradeType(productClass, positionTradeType);
    h.StopLossTicks = n;
    h.TakeProfitTicks = 0;
    // The strict operator on the reference and the inclusive one on the stop match what
    // WouldChange tests for moving stops.
    h.Cond1.Operator = k == 'B' ? opLess : opGreater;
    h.Cond1.TriggerPrice = last;
    h.Cond1.TriggerPriceText = lastText;
    h.Cond1.Side = k;
    h.Cond2.Operator = k == 'B' ? opGreaterEqual : opLessEqual;
    h.Cond2.TriggerPrice = stop;
    h.Cond2.TriggerPriceText = stopText;
    h.Cond2.Side = k;
    WriteLog("<新增移動平倉設定><策略不存在：新增一筆>");
    AddSetting(h);
}
