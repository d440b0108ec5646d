#include "modules/tickerwall/shared/histvola.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/histdata.h"
#include "common/quotes/symbol.h"
#include "common/quotes/tickbeat.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"

#include <cmath>
#include <cstring>

void THistVolaData::Reset(std::int32_t n)
{
    values_.clear();
    capacity_ = n > 0 ? n : 0;
    values_.reserve(static_cast<std::size_t>(capacity_));
}

void THistVolaData::Push(float value)
{
    if (Count() < capacity_)
        values_.push_back(value);
}

void THistVolaData::Trim()
{
    capacity_ = Count();
}

float THistVolaData::Get(std::int32_t i) const
{
    if (capacity_ <= 0 || values_.empty())
        return 0;
    const std::int32_t last = Count() - 1;
    if (i < 0)
        return values_.back();
    if (i >= capacity_ || i > last)
        return values_.front();
    return values_[static_cast<std::size_t>(last - i)];
}

namespace {

constexpr std::uint8_t kDailyKind = 6;
constexpr std::uint16_t kDailyPeriod = 5;
constexpr int kHistoryFormat = 7;

void AppendClose(std::int32_t, std::int32_t, std::int32_t, double, double, double, double close, std::int32_t,
                 std::int32_t, double, double, double, void* user)
{
    static_cast<THistVolaData*>(user)->Push(static_cast<float>(close));
}

} // namespace

THistVola::THistVola(records::TQuoteSymbolRecord* record)
    : symbol_(std::make_unique<TSymbol>()),
      tickTable_(std::make_unique<TTickBeat>()),
      history_(std::make_unique<THistData>())
{
    window_ = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_QUOTEUPDATE && (l & 0xFF) == kHistoryFormat && registration_ &&
            w == reinterpret_cast<WPARAM>(registration_)) {
            Reload();
            if (reloaded_)
                reloaded_();
        }
        return 0;
    });
    SetSymbol(record);
}

THistVola::~THistVola()
{
    CloseRegistration();
    DestroyWindow(window_);
}

void THistVola::CloseRegistration()
{
    if (registration_ && pricelink::CloseHistData)
        pricelink::CloseHistData(window_, registration_);
    registration_ = nullptr;
    history_->Attach(nullptr);
}

void THistVola::SetSymbol(records::TQuoteSymbolRecord* record)
{
    CloseRegistration();
    record_ = record;
    symbol_->Attach(record);
    if (!record) {
        tickTable_->Attach(nullptr);
        closes_.Reset(0);
        return;
    }
    tickTable_->Attach(symbol_->GetTickBeatEntry());
    records::THistRequest request{};
    request.Key = symbol_->GetKey();
    request.Kind = kDailyKind;
    request.Period = kDailyPeriod;
    request.Flags = 0;
    if (pricelink::OpenHistData)
        registration_ = pricelink::OpenHistData(window_, &request);
    history_->Attach(registration_);
    Reload();
}

void THistVola::Reload()
{
    TPriceScale scale;
    scale.DecimalPoint = tickTable_->GetDecimalPoint();
    scale.NumeratorDP = tickTable_->GetNumeratorDP();
    scale.Denominator = tickTable_->GetDenominator();
    scale.Shift = 0;
    closes_.Reset(history_->GetCount());
    history_->ForEachBar(&AppendClose, &scale, &closes_);
    closes_.Trim();
}

long double THistVola::Calculate(std::int32_t count, std::int32_t tradeDays) const
{
    if (count <= 0)
        return 0;
    float sum = 0;
    float squares = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const float p = closes_.Get(i + 1);
        float x = 0;
        if (p != 0) {
            const float r = static_cast<float>(closes_.Get(i) / p);
            x = r > 0 ? static_cast<float>(std::log(r)) : 0.0f;
        }
        sum = static_cast<float>(sum + x);
        squares = static_cast<float>(squares + x * x);
    }
    const double n = count;
    // Q/N - S^2/(N(N-1)) is not the textbook sample variance, but the option parameters, the
    // warrant windows and the board all report this figure: it stays as it is.
    const float d = count < 2 ? 0.0f : static_cast<float>(sum * sum / (n * (n - 1)));
    const float v = static_cast<float>(static_cast<float>(squares / n) - d);
    const float sigma = v > 0 ? static_cast<float>(std::sqrt(v)) : 0.0f;
    return static_cast<long double>(sigma) * std::sqrt(static_cast<long double>(tradeDays <= 0 ? 250 : tradeDays));
}

TSVCache::TSVCache() = default;
TSVCache::~TSVCache() = default;

long double TSVCache::Request(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays)
{
    if (!record)
        return 0;
    for (const auto& [symbol, estimator] : estimators_)
        if (symbol == record)
            return estimator->Calculate(count, tradeDays);
    estimators_.emplace_back(record, std::make_unique<THistVola>(record));
    return estimators_.back().second->Calculate(count, tradeDays);
}
