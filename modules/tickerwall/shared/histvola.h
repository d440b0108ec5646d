// THistVola: the historical volatility of one symbol from its daily closes. Pointing it at a
// symbol opens that symbol's daily history with PriceLink for a hidden notice window; every
// history notice for that registration reloads the closes, so the figure becomes meaningful once
// the history has arrived (before that the store's closes, often none, give 0).
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace records {
struct THistRecord;
struct TQuoteSymbolRecord;
} // namespace records

class THistData;
class TSymbol;
class TTickBeat;

// The closes, oldest first, as 32-bit floats; Get counts back from the newest.
class THistVolaData {
public:
    // Empties the closes and makes room for n (the capacity).
    void Reset(std::int32_t n);
    // Appends while the count is below the capacity; drops the value otherwise.
    void Push(float value);
    // The capacity becomes the count.
    void Trim();
    // The i-th newest close (0 = newest): 0 without capacity, the newest for a negative i, the
    // oldest for i at or past the capacity.
    float Get(std::int32_t i) const;
    std::int32_t Count() const { return static_cast<std::int32_t>(values_.size()); }
    std::int32_t Capacity() const { return capacity_; }

private:
    std::vector<float> values_;
    std::int32_t capacity_ = 0;
};

class THistVola {
public:
    explicit THistVola(records::TQuoteSymbolRecord* record = nullptr);
    ~THistVola();
    THistVola(const THistVola&) = delete;
    THistVola& operator=(const THistVola&) = delete;

    // Closes the history registration held and opens the daily history of the record; a null
    // record only closes (the closes are emptied, so no other symbol's figure lingers).
    void SetSymbol(records::TQuoteSymbolRecord* record);
    // The closes again from the history registration.
    void Reload();
    // Told after a history notice reloaded the closes (an owner that reports the figure on).
    void SetReloaded(std::function<void()> handler) { reloaded_ = std::move(handler); }
    // The volatility of the newest count daily returns, annualised with tradeDays (250 when 0 or
    // less); 0 for a count of 0 or less.
    long double Calculate(std::int32_t count, std::int32_t tradeDays) const;

    records::TQuoteSymbolRecord* Symbol() const { return record_; }
    records::THistRecord* Registration() const { return registration_; }
    HWND NoticeWindow() const { return window_; }
    THistVolaData& Closes() { return closes_; }

private:
    void CloseRegistration();

    HWND window_ = 0;
    std::unique_ptr<TSymbol> symbol_;
    std::unique_ptr<TTickBeat> tickTable_;
    std::unique_ptr<THistData> history_;
    records::TQuoteSymbolRecord* record_ = nullptr;
    records::THistRecord* registration_ = nullptr;
    THistVolaData closes_;
    std::function<void()> reloaded_;
};

// The volatility request of the quote board's RequestSV export (and of the libraries that export
// the same routine): one estimator per symbol record, made on its first request and kept while
// the cache lives. The owner destroys it before PriceLink's binding goes.
class TSVCache {
public:
    TSVCache();
    ~TSVCache();
    TSVCache(const TSVCache&) = delete;
    TSVCache& operator=(const TSVCache&) = delete;

    // The volatility of the record's newest count daily returns, annualised with tradeDays (250
    // when 0 or less); 0 without a record or before its history has come.
    long double Request(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays);
    std::size_t Size() const { return estimators_.size(); }

private:
    std::vector<std::pair<records::TQuoteSymbolRecord*, std::unique_ptr<THistVola>>> estimators_;
};
