/*
 * Answers which exchanges are in use and which versions are held by passing the question to the
 * quote manager behind store_, and hands new versions and marks back the same way. RelationKind
 * translates the encoders' version kinds into the store's for both reading and setting. The news
 * id and serial are kept here, under mutex_; calls into store_ are made without that lock. An
 * empty text from the store for group heads, board indexes or exchange data becomes "0" on the way
 * out.
 */
#include "quote/requeststore.h"

#include "common/records/quoterecords.h"
#include "common/quotes/format009.h"
#include "quote/quotemanager.h"

#include <algorithm>
#include <cstring>

namespace {

// An entry whose Flag has this value is left out of both exchange lists below; any other value, 0
// included, keeps it in.
constexpr std::int32_t kSwitchedOff = 999;

bool IsDefaultClass(const records::TExchClassEntry& e)
{
    // The NUL after "-" is compared too, so "-" matches and "-A" does not; the size bound keeps
    // the comparison inside the field.
    return std::strncmp(e.ClassText, "-", sizeof e.ClassText) == 0;
}

} // namespace

// Keeps a reference, not a copy, so the manager has to outlive this object.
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
    store_.SetSymbolInfoVersion(e, sub, true, t);
}
void TStoreStamps::SetAdvSymbolInfoVersion(int e, int sub, const std::string& t)
{
    store_.SetAdvSymInfoVersion(e, sub, true, t);
}
void TStoreStamps::SetRecommendVersion(const std::string& t)
{
    store_.SetRecommendVersion(t);
}
void TStoreStamps::SetTradeTimeVersion(int e, const std::string& t)
{
    store_.TradeInfo().SetTradeTimeVersion(e, t);
}
void TStoreStamps::SetTickBeatVersion(int e, const std::string& t)
{
    store_.TradeInfo().SetTickBeatVersion(e, t);
}
void TStoreStamps::SetGroupHeadVersion(int e, const std::string& t)
{
    store_.SetGroupHeadVersion(e, t);
}
void TStoreStamps::SetBoardIndexTime(int e, const std::string& t)
{
    store_.SetBoardIndexVersion(e, t);
}
void TStoreStamps::SetExchangeDataVersion(const std::string& t)
{
    store_.SetExchangeDataVersion(t);
}

void TStoreStamps::SetMaxNewsId(std::int32_t id)
{
    // The last value wins: nothing here compares it with the one held, so a smaller id replaces a
    // larger one.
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
        // The first default entry of an exchange decides alone: if it is switched off, the
        // exchange is left out even when a later default entry is not. The result is ascending and
        // free of duplicates.
        if (it != entries.end() && it->Flag != kSwitchedOff)
            out.push_back(e);
    }
    return out;
}

std::vector<int> TStoreStamps::ClassEntryExchanges()
{
    std::vector<int> out;
    // Entries of every class count, in the store's order, so an exchange can repeat: three entries
    // of exchange 5 that are not switched off give 5, 5, 5.
    for (const records::TExchClassEntry& c : store_.ExchangeClassCopies())
        if (c.Flag != kSwitchedOff && c.Exchange < QuoteExchangeSlots)
            out.push_back(c.Exchange);
    return out;
}

std::string TStoreStamps::SymbolInfoVersion(int e, int sub)
{
    // The store's text goes out unchanged, without the "0" that GroupHeadVersion puts in place of
    // an empty one.
    return store_.SymbolInfoVersion(e, sub);
}
std::string TStoreStamps::AdvSymbolInfoVersion(int e, int sub)
{
    return store_.AdvSymInfoVersion(e, sub);
}
std::string TStoreStamps::RecommendVersion()
{
    return store_.RecommendVersion();
}
std::string TStoreStamps::TradeTimeVersion(int e)
{
    return store_.TradeInfo().GetTradeTimeVersion(e);
}
std::string TStoreStamps::TickBeatVersion(int e)
{
    return store_.TradeInfo().GetTickBeatStamp(e);
}
std::string TStoreStamps::GroupHeadVersion(int e)
{
    const std::string text = store_.GroupHeadVersion(e);
    return text.empty() ? "0" : text;
}
std::string TStoreStamps::BoardIndexTime(int e)
{
    // A board index exists only for exchanges 1..30; without one the server is asked for all.
    if (e < 1 || e >= QuoteExchangeSlots)
        return std::string();
    const std::string text = store_.BoardIndexVersion(e);
    return text.empty() ? "0" : text;
}
std::string TStoreStamps::ExchangeDataVersion()
{
    const std::string text = store_.ExchangeDataVersion();
    return text.empty() ? "0" : text;
}

namespace {

TQuoteManager::TRelationKind RelationKind(TRequestStore::TVersionKind kind)
{
    switch (kind) {
    case TRequestStore::vkCategory:
        return TQuoteManager::rkCategory;
    case TRequestStore::vkProperty:
        return TQuoteManager::rkProperty;
    case TRequestStore::vkDividend:
        return TQuoteManager::rkDividend;
    // A kind without a case of its own lands here, so one added to TVersionKind shares the
    // relation list's version until it gets a case.
    default:
        return TQuoteManager::rkRelation;
    }
}

} // namespace

std::int32_t TStoreStamps::Version(TVersionKind kind)
{
    return store_.RelationVersion(RelationKind(kind));
}

void TStoreStamps::SetVersion(TVersionKind kind, std::int32_t value)
{
    // A version of 0 asks for a full transfer, which first forgets what the store holds.
    if (value == 0)
        store_.ResetReferenceList(RelationKind(kind));
    // Runs for 0 as well, and after the reset, so the value passed in is what is written last.
    store_.SetRelationVersion(RelationKind(kind), value);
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

void TStoreStamps::SetTradeTimeStale(int exchange)
{
    store_.TradeInfo().SetTradeTimeStale(exchange, 1);
}

void TStoreStamps::SetTickBeatStale(int exchange)
{
    store_.TradeInfo().SetTickBeatStale(exchange, 1);
}

// The group heads and board indexes keep their own marks.
void TStoreStamps::ClearGroupHeadMarks(int)
{
    // The store call takes no exchange, so the argument has no effect.
    store_.DisableGroupHeads();
}
void TStoreStamps::MarkBoardIndexAwaiting(int exchange)
{
    store_.BeginBoardIndex(exchange);
}
