// TFlushQuote: price conditions on the quote stream. A condition names a symbol record, a quote
// field, a comparison and a threshold; when the field's value satisfies it the engine calls its
// one trigger callback, which may remove the condition, re-arm it or change it. For the last
// price and the two volume fields every new tick of the symbol is replayed in order from the
// symbol's baseline (the total volume at which evaluation starts), so a fast move cannot jump
// over a level between two notices. One symbol object per symbol record holds its conditions,
// its real-time registration and its tick history.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class THistData;
class TSymbol;

namespace records {
struct TQuoteSymbolRecord;
struct THistRecord;
} // namespace records

// Comparisons of a condition: value > threshold, <, =, >=, <=.
enum TFlushCompare : std::uint8_t { fcGreater = 0, fcLess = 1, fcEqual = 2, fcGreaterEqual = 3, fcLessEqual = 4 };

struct TFlushCondition {
    void* Owner = nullptr;
    records::TQuoteSymbolRecord* Record = nullptr;
    std::int32_t FieldId = 4;
    std::uint8_t Compare = fcGreaterEqual;
    double Threshold = 0;
};

// The client's trigger: (condition copy, user value, remove, fired, update, value). The copy and
// the user value may be changed; setting *update makes the engine take them back, *remove deletes
// the condition after the call, *fired is the condition's own fired byte.
using TFlushTrigger = std::function<void(TFlushCondition& condition, std::int32_t& state, std::uint8_t& remove,
                                         std::uint8_t& fired, std::uint8_t& update, double value)>;

struct TFlusher {
    TFlushCondition Condition;
    std::uint8_t TickMode = 0;
    std::uint8_t Fired = 0;
    std::int32_t UserValue = 0;
    TFlushTrigger Callback;
    // A condition added by a trigger during a replay starts with the ticks after the one that
    // triggered; one removed during a replay is only marked and freed when the replay ends.
    std::size_t FirstTick = 0;
    bool Dead = false;

    // False when the comparison byte is unknown or the callback threw (the condition then stays
    // fired and unchanged); done is set by the callback to delete the condition.
    bool Evaluate(double value, std::uint8_t& done);
};

class TFlushSymbol {
public:
    TFlushSymbol(records::TQuoteSymbolRecord* record, HWND window);
    ~TFlushSymbol();
    TFlushSymbol(const TFlushSymbol&) = delete;
    TFlushSymbol& operator=(const TFlushSymbol&) = delete;

    records::TQuoteSymbolRecord* Record() const { return record_; }
    std::int64_t Baseline() const { return baseline_; }
    void SetBaseline(std::int64_t baseline) { baseline_ = baseline; }
    int TickModeCount() const { return tickModeCount_; }
    bool HasTicks() const { return history_ != nullptr; }
    const std::vector<std::unique_ptr<TFlusher>>& Conditions() const { return conditions_; }
    // Conditions that are not marked removed.
    std::size_t LiveCount() const;

    TFlusher* Find(const TFlushCondition& condition) const;
    void Add(std::unique_ptr<TFlusher> flusher);
    // Deletes the condition (which must be this symbol's).
    void Delete(TFlusher* flusher);
    void Evaluate();
    // The exchange of the symbol's key.
    std::uint16_t Exchange() const;

private:
    void OpenTicks();
    void CloseTicks();
    std::int64_t TotalVolume() const;
    void Deleted(TFlusher* flusher);

    records::TQuoteSymbolRecord* record_;
    HWND window_;
    std::int64_t baseline_ = -1;
    int tickModeCount_ = 0;
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<THistData> history_;
    records::THistRecord* historyRecord_ = nullptr;
    bool registered_ = false;
    std::vector<std::unique_ptr<TFlusher>> conditions_;
    bool walking_ = false;
    std::size_t tickIndex_ = 0;
};

class TFlushQuote {
public:
    explicit TFlushQuote(TFlushTrigger trigger);
    ~TFlushQuote();
    TFlushQuote(const TFlushQuote&) = delete;
    TFlushQuote& operator=(const TFlushQuote&) = delete;

    // The condition object, or null without trigger callback, owner or quote record. An equal
    // condition (same owner, field, comparison and threshold) is returned as it is.
    TFlusher* AddFlusher(const TFlushCondition& condition, std::int32_t userValue);
    void RemoveFlusher(TFlusher* flusher);
    void Pause() { paused_ = 1; }
    void Resume() { paused_ = 0; }
    bool Paused() const { return paused_ != 0; }

    void OnQuote(records::TQuoteSymbolRecord* record);
    void ResetExchange(std::uint16_t exchange);
    void ResetAll();

    HWND Window() const { return window_; }
    const std::vector<std::unique_ptr<TFlushSymbol>>& Symbols() const { return symbols_; }
    TFlushSymbol* SymbolOf(records::TQuoteSymbolRecord* record) const;

private:
    LRESULT WndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    std::uint8_t paused_ = 0;
    HWND window_ = 0;
    std::vector<std::unique_ptr<TFlushSymbol>> symbols_;
    TFlushTrigger trigger_;
};
