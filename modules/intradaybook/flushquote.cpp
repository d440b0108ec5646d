/*
 * Turns quote notices into trigger callbacks for price conditions, grouped by symbol record.
 * Notices reach the engine's message window, WndProc finds the symbol, and its Evaluate collects
 * the new ticks once and runs them past each live condition. A symbol registers for quotes with
 * its first condition and opens tick history with its first tick-field condition; both are given
 * back when the last such condition goes. A callback may add or remove conditions in the middle of
 * a pass, so removal then only marks them and the pass frees them at its end.
 */
#include "modules/intradaybook/flushquote.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/histdata.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "common/records/storerecords.h"
#include "platform/core/messages.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t kFieldLast = 4;
constexpr std::int32_t kFieldVolume = 8;
constexpr std::int32_t kFieldSize = 10;

struct TFlushTick {
    double Price;
    std::uint32_t Size;
    std::uint32_t Volume;
};

void CollectTick(std::int32_t, std::int32_t, std::int32_t, double, std::int32_t, double, std::int32_t, double last,
                 std::int32_t size, std::uint32_t volume, std::int32_t, void* user)
{
    static_cast<std::vector<TFlushTick>*>(user)->push_back({last, static_cast<std::uint32_t>(size), volume});
}

void SkipTick(std::int32_t, std::int32_t, std::int32_t, double, std::int32_t, double, std::int32_t, double,
              std::int32_t, std::uint32_t, std::int32_t, void*)
{
}

// The user value is left out, so two conditions that differ only there count as one. Thresholds
// are compared exactly, without a tolerance.
bool SameCondition(const TFlushCondition& a, const TFlushCondition& b)
{
    return a.Owner == b.Owner && a.Record == b.Record && a.FieldId == b.FieldId && a.Compare == b.Compare &&
        a.Threshold == b.Threshold;
}

bool IsTickField(std::int32_t id)
{
    return id == kFieldLast || id == kFieldVolume || id == kFieldSize;
}

} // namespace

// ---- one condition ----

bool TFlusher::Evaluate(double value, std::uint8_t& done)
{
    // A fired condition stays quiet until the callback clears the fired byte, so one crossing does
    // not trigger again on each later tick.
    if (Fired)
        return true;
    bool holds = false;
    switch (Condition.Compare) {
    case fcGreater:
        holds = value > Condition.Threshold;
        break;
    case fcLess:
        holds = value < Condition.Threshold;
        break;
    case fcEqual:
        holds = value == Condition.Threshold;
        break;
    case fcGreaterEqual:
        holds = value >= Condition.Threshold;
        break;
    case fcLessEqual:
        holds = value <= Condition.Threshold;
        break;
    default:
        return false;
    }
    if (!holds)
        return true;
    std::uint8_t update = 0;
    // Set before the call because the callback gets this byte by reference: writing 0 re-arms the
    // condition, leaving it alone keeps it spent.
    Fired = 1;
    TFlushCondition copy = Condition;
    std::int32_t state = UserValue;
    try {
        if (Callback)
            Callback(copy, state, done, Fired, update, value);
    } catch (...) {
        // The condition stays fired and unchanged; the symbol's other conditions still run.
        return false;
    }
    // Only comparison, threshold and user value are taken back. Changes the callback makes to
    // owner, record or field in the copy are dropped, which keeps the condition under its symbol
    // and its tick mode valid.
    if (update) {
        Condition.Compare = copy.Compare;
        Condition.Threshold = copy.Threshold;
        UserValue = state;
    }
    return true;
}

// ---- one symbol ----

TFlushSymbol::TFlushSymbol(records::TQuoteSymbolRecord* record, HWND window)
    : record_(record), window_(window), symbol_(std::make_unique<TSymbol>(record))
{
}

TFlushSymbol::~TFlushSymbol()
{
    CloseTicks();
    if (registered_ && pricelink::CloseSymbol)
        pricelink::CloseSymbol(window_, record_);
}

std::uint16_t TFlushSymbol::Exchange() const
{
    return record_ ? record_->Key.exc : 0;
}

std::int64_t TFlushSymbol::TotalVolume() const
{
    const double v = symbol_->GetValue(kFieldVolume);
    // NaN, negative values and anything from 4294967295 up read as 0, so the result is never the
    // -1 that marks an unset baseline.
    if (std::isnan(v) || v < 0 || v >= 4294967295.0)
        return 0;
    return static_cast<std::int64_t>(v);
}

std::size_t TFlushSymbol::LiveCount() const
{
    return static_cast<std::size_t>(
        std::count_if(conditions_.begin(), conditions_.end(), [](const auto& f) { return !f->Dead; }));
}

TFlusher* TFlushSymbol::Find(const TFlushCondition& condition) const
{
    // Entries marked dead are passed over, so a trigger can remove a condition and add an equal
    // one in the same pass.
    for (const auto& f : conditions_)
        if (!f->Dead && SameCondition(f->Condition, condition))
            return f.get();
    return nullptr;
}

void TFlushSymbol::Add(std::unique_ptr<TFlusher> flusher)
{
    TFlusher* added = flusher.get();
    // Added while tick 2 is replayed, the condition starts at tick 3; outside a pass it starts at
    // 0.
    added->FirstTick = walking_ ? tickIndex_ + 1 : 0;
    conditions_.push_back(std::move(flusher));
    if (LiveCount() == 1 && !registered_) {
        // Updates that already flow carry a total volume to start from; a fresh registration
        // takes it from the first notice.
        const bool flowing = record_ && record_->Relation && record_->Relation->QuoteSubscribed;
        baseline_ = flowing ? TotalVolume() : -1;
        if (pricelink::RegisterSymbol)
            pricelink::RegisterSymbol(window_, record_);
        registered_ = true;
    }
    if (added->TickMode && ++tickModeCount_ == 1)
        OpenTicks();
}

// Expects the flusher to be marked dead already, otherwise LiveCount still counts it and the
// registration stays open. It may run only once per condition, since it lowers the tick count.
void TFlushSymbol::Deleted(TFlusher* flusher)
{
    if (flusher->TickMode && --tickModeCount_ == 0)
        CloseTicks();
    if (LiveCount() == 0 && registered_) {
        if (pricelink::CloseSymbol)
            pricelink::CloseSymbol(window_, record_);
        registered_ = false;
    }
}

void TFlushSymbol::Delete(TFlusher* flusher)
{
    auto it =
        std::find_if(conditions_.begin(), conditions_.end(), [flusher](const auto& f) { return f.get() == flusher; });
    if (it == conditions_.end() || (*it)->Dead)
        return;
    (*it)->Dead = true;
    Deleted(flusher);
    // During a pass Evaluate still holds a pointer to the condition and an index into the list, so
    // erasing waits until the pass ends.
    if (!walking_)
        conditions_.erase(it);
}

void TFlushSymbol::OpenTicks()
{
    records::THistRequest request{};
    request.Key = record_->Key;
    request.Kind = 0;
    request.Period = 1;
    request.Flags = 0;
    records::THistRecord* record = pricelink::OpenHistData ? pricelink::OpenHistData(window_, &request) : nullptr;
    if (history_) {
        if (pricelink::CloseHistData && historyRecord_)
            pricelink::CloseHistData(window_, historyRecord_);
        history_->Attach(record);
    } else {
        history_ = std::make_unique<THistData>(record);
    }
    historyRecord_ = record;
    // A known baseline moves to the current volume so earlier ticks stay out; an unset one is left
    // for the first notice.
    if (baseline_ != -1)
        baseline_ = TotalVolume();
    // Only ticks that arrive from now on are replayed.
    history_->ScanNewTicks(SkipTick, nullptr, nullptr);
}

void TFlushSymbol::CloseTicks()
{
    if (!history_)
        return;
    if (pricelink::CloseHistData && historyRecord_)
        pricelink::CloseHistData(window_, historyRecord_);
    history_.reset();
    historyRecord_ = nullptr;
}

void TFlushSymbol::Evaluate()
{
    // The first notice after a reset only sets the starting volume and tests no condition.
    if (baseline_ == -1) {
        baseline_ = TotalVolume();
        return;
    }
    std::vector<TFlushTick> ticks;
    if (tickModeCount_ > 0 && history_)
        history_->ScanNewTicks(CollectTick, nullptr, &ticks);
    walking_ = true;
    // Indexed because a trigger may append to the list: an iterator could become invalid, while
    // the index also reaches the new condition in this same pass.
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        TFlusher* f = conditions_[i].get();
        if (f->Dead)
            continue;
        std::uint8_t done = 0;
        if (f->TickMode) {
            for (std::size_t t = f->FirstTick; t < ticks.size() && !done && !f->Dead; ++t) {
                // With a baseline of 1200 a tick at total volume 1200 is skipped and one at 1205
                // is tested.
                if (static_cast<std::int64_t>(ticks[t].Volume) <= baseline_)
                    continue;
                tickIndex_ = t;
                const double value = f->Condition.FieldId == kFieldLast ? ticks[t].Price
                    : f->Condition.FieldId == kFieldVolume              ? double(ticks[t].Volume)
                                                                        : double(ticks[t].Size);
                // The loop goes on after a trigger: a re-armed condition is tested against the
                // remaining ticks with its updated threshold.
                f->Evaluate(value, done);
            }
        } else {
            // Other fields are tested once against the current value. Pointing at the last tick
            // makes a tick condition added by this trigger skip the whole batch: with 5 ticks the
            // index is 4 and FirstTick becomes 5.
            tickIndex_ = ticks.empty() ? 0 : ticks.size() - 1;
            f->Evaluate(symbol_->GetValue(f->Condition.FieldId), done);
        }
        f->FirstTick = 0;
        // A callback may set done and also remove the condition itself; the Dead test keeps
        // Deleted from counting it twice.
        if (done && !f->Dead) {
            f->Dead = true;
            Deleted(f);
        }
    }
    walking_ = false;
    std::erase_if(conditions_, [](const auto& f) { return f->Dead; });
}

// ---- the engine ----

TFlushQuote::TFlushQuote(TFlushTrigger trigger) : trigger_(std::move(trigger))
{
    window_ = plat::CreateMessageTarget(
        [this](HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(hwnd, msg, wParam, lParam); });
    if (pricelink::OpenUtilityStatus)
        pricelink::OpenUtilityStatus(window_);
    if (pricelink::OpenExchInfo)
        pricelink::OpenExchInfo(window_);
}

TFlushQuote::~TFlushQuote()
{
    if (pricelink::CloseExchInfo)
        pricelink::CloseExchInfo(window_);
    if (pricelink::CloseUtilityStatus)
        pricelink::CloseUtilityStatus(window_);
    // The symbols close their registrations and histories through window_, so they go before the
    // window is destroyed.
    symbols_.clear();
    if (IsWindow(window_))
        DestroyWindow(window_);
}

TFlushSymbol* TFlushQuote::SymbolOf(records::TQuoteSymbolRecord* record) const
{
    for (const auto& s : symbols_)
        if (s->Record() == record)
            return s.get();
    return nullptr;
}

TFlusher* TFlushQuote::AddFlusher(const TFlushCondition& condition, std::int32_t userValue)
{
    if (!trigger_ || !condition.Owner || !condition.Record)
        return nullptr;
    TFlushSymbol* symbol = SymbolOf(condition.Record);
    if (symbol)
        if (TFlusher* same = symbol->Find(condition))
            return same;
    auto flusher = std::make_unique<TFlusher>();
    flusher->Condition = condition;
    flusher->TickMode = IsTickField(condition.FieldId) ? 1 : 0;
    flusher->UserValue = userValue;
    flusher->Callback = trigger_;
    TFlusher* result = flusher.get();
    if (!symbol) {
        symbols_.push_back(std::make_unique<TFlushSymbol>(condition.Record, window_));
        symbol = symbols_.back().get();
    }
    symbol->Add(std::move(flusher));
    return result;
}

void TFlushQuote::RemoveFlusher(TFlusher* flusher)
{
    if (!flusher)
        return;
    for (auto it = symbols_.begin(); it != symbols_.end(); ++it) {
        TFlushSymbol* symbol = it->get();
        const auto& list = symbol->Conditions();
        if (std::none_of(list.begin(), list.end(), [flusher](const auto& f) { return f.get() == flusher; }))
            continue;
        symbol->Delete(flusher);
        // While a pass runs the removed condition is still in the list, so this does not free the
        // symbol whose Evaluate is on the stack; OnQuote drops it afterwards.
        if (symbol->Conditions().empty())
            symbols_.erase(it);
        return;
    }
}

void TFlushQuote::OnQuote(records::TQuoteSymbolRecord* record)
{
    if (paused_)
        return;
    TFlushSymbol* symbol = SymbolOf(record);
    if (!symbol)
        return;
    symbol->Evaluate();
    // A trigger may have removed the symbol's last condition while it was replaying.
    std::erase_if(symbols_, [](const auto& s) { return s->Conditions().empty(); });
}

void TFlushQuote::ResetExchange(std::uint16_t exchange)
{
    for (const auto& s : symbols_)
        if (s->Exchange() == exchange)
            s->SetBaseline(0);
}

// Puts every symbol back to an unknown start, so its next notice only records the volume.
void TFlushQuote::ResetAll()
{
    for (const auto& s : symbols_)
        s->SetBaseline(-1);
}

LRESULT TFlushQuote::WndProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_QUOTEUPDATE)
        return 0;
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    // wParam carries the record pointer for a quote notice, but the exchange in its low 16 bits
    // for an exchange reset.
    if (format == 1 || (format == 19 && subtype == 1))
        OnQuote(reinterpret_cast<records::TQuoteSymbolRecord*>(wParam));
    else if (format == 10 || (format == 18 && subtype == 1))
        ResetExchange(static_cast<std::uint16_t>(wParam & 0xFFFF));
    else if (format == 90 && subtype == 2)
        ResetAll();
    return 0;
}
