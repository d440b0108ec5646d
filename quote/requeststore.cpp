#include "quote/requeststore.h"

#include "common/records/quoterecords.h"
#include "quote/quotemanager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int kRecommend = -2; // the single texts' slots under tkSingle
constexpr int kExchangeData = -3;
constexpr std::int32_t kSwitchedOff = 999;

bool IsDefaultClass(const records::TExchClassEntry& e)
{
    return std::strncmp(e.ClassText, "-", sizeof e.ClassText) == 0;
}

} // namespace

TStoreStamps::TStoreStamps(TQuoteManager& store) : store_(store) { }

std::string TStoreStamps::Text(TTextKind kind, int exchange, int subExchange)
{
    std::lock_guard lock(mutex_);
    auto it = texts_.find({kind, {exchange, subExchange}});
    if (it != texts_.end())
        return it->second;
    // What the store does not hold is sent as "0": everything, please. A board index exists
    // only for exchanges 1..30.
    if (kind == tkBoardIndex && (exchange < 1 || exchange >= QuoteExchangeSlots))
        return std::string();
    return "0";
}

void TStoreStamps::SetText(TTextKind kind, int exchange, int subExchange, const std::string& text)
{
    std::lock_guard lock(mutex_);
    texts_[{kind, {exchange, subExchange}}] = text;
}

void TStoreStamps::SetSymbolInfoVersion(int e, int sub, const std::string& t)
{
    SetText(tkSymbolInfo, e, sub, t);
}
void TStoreStamps::SetAdvSymbolInfoVersion(int e, int sub, const std::string& t)
{
    SetText(tkAdvSymbolInfo, e, sub, t);
}
void TStoreStamps::SetRecommendVersion(const std::string& t)
{
    SetText(tkSingle, kRecommend, 0, t);
}
void TStoreStamps::SetTradeTimeVersion(int e, const std::string& t)
{
    SetText(tkTradeTime, e, 0, t);
}
void TStoreStamps::SetTickBeatVersion(int e, const std::string& t)
{
    SetText(tkTickBeat, e, 0, t);
}
void TStoreStamps::SetGroupHeadVersion(int e, const std::string& t)
{
    SetText(tkGroupHead, e, 0, t);
}
void TStoreStamps::SetBoardIndexTime(int e, const std::string& t)
{
    SetText(tkBoardIndex, e, 0, t);
}
void TStoreStamps::SetExchangeDataVersion(const std::string& t)
{
    SetText(tkSingle, kExchangeData, 0, t);
}

void TStoreStamps::SetMaxNewsId(std::int32_t id)
{
    std::lock_guard lock(mutex_);
    maxNewsId_ = id;
}

void TStoreStamps::SetMaxNewsSerial(std::int32_t serial)
{
    std::lock_guard lock(mutex_);
    maxNewsSerial_ = serial;
}

std::vector<int> TStoreStamps::ExchangesInUse()
{
    std::vector<int> out;
    const std::vector<records::TExchClassEntry> entries = store_.ExchangeClassCopies();
    for (int e = 0; e < QuoteExchangeSlots; ++e) {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const records::TExchClassEntry& c) {
            return c.Exchange == e && IsDefaultClass(c);
        });
        if (it != entries.end() && it->Flag != kSwitchedOff)
            out.push_back(e);
    }
    return out;
}

std::vector<int> TStoreStamps::ClassEntryExchanges()
{
    std::vector<int> out;
    for (const records::TExchClassEntry& c : store_.ExchangeClassCopies())
        if (c.Flag != kSwitchedOff && c.Exchange < QuoteExchangeSlots)
            out.push_back(c.Exchange);
    return out;
}

std::string TStoreStamps::SymbolInfoVersion(int e, int sub)
{
    return Text(tkSymbolInfo, e, sub);
}
std::string TStoreStamps::AdvSymbolInfoVersion(int e, int sub)
{
    return Text(tkAdvSymbolInfo, e, sub);
}
std::string TStoreStamps::RecommendVersion()
{
    return Text(tkSingle, kRecommend, 0);
}
std::string TStoreStamps::TradeTimeVersion(int e)
{
    return Text(tkTradeTime, e, 0);
}
std::string TStoreStamps::TickBeatVersion(int e)
{
    return Text(tkTickBeat, e, 0);
}
std::string TStoreStamps::GroupHeadVersion(int e)
{
    return Text(tkGroupHead, e, 0);
}
std::string TStoreStamps::BoardIndexTime(int e)
{
    return Text(tkBoardIndex, e, 0);
}
std::string TStoreStamps::ExchangeDataVersion()
{
    return Text(tkSingle, kExchangeData, 0);
}

std::int32_t TStoreStamps::Version(TVersionKind kind)
{
    std::lock_guard lock(mutex_);
    return kind >= 0 && kind < 4 ? versions_[kind] : 0;
}

void TStoreStamps::SetVersion(TVersionKind kind, std::int32_t value)
{
    std::lock_guard lock(mutex_);
    if (kind >= 0 && kind < 4)
        versions_[kind] = value;
}

std::uint32_t TStoreStamps::CurrentDate()
{
    return store_.ServerDate();
}

std::int32_t TStoreStamps::MaxNewsId()
{
    std::lock_guard lock(mutex_);
    return maxNewsId_;
}

std::int32_t TStoreStamps::MaxNewsSerial()
{
    std::lock_guard lock(mutex_);
    return maxNewsSerial_;
}

void TStoreStamps::MarkSymbolsWithdrawn(int exchange)
{
    store_.MarkSymbolsWithdrawn(exchange);
}

// The stale and awaiting marks are kept by the lists of trade times, tick sizes, group heads and
// board indexes themselves; a store without those lists has nothing to mark.
void TStoreStamps::SetTradeTimeStale(int) { }
void TStoreStamps::SetTickBeatStale(int) { }
void TStoreStamps::ClearGroupHeadMarks(int) { }
void TStoreStamps::MarkBoardIndexAwaiting(int) { }
