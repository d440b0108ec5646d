#include "common/options/optionchain.h"

#include "common/options/option.h"
#include "common/quotes/symbol.h"
#include "common/records/quoterecords.h"
#include "platform/core/prefetch.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <unordered_map>

namespace {

constexpr int kFieldLast = 4;
constexpr int kFieldPrev = 5;

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool IsUnset(double price)
{
    return price == 0.0 || IsNoNumber(price);
}

std::uint64_t Bits(double v)
{
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

std::size_t SlotHash(const void* p)
{
    // Records lie a fixed size apart: every bit of the address is mixed into the low ones.
    auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    h ^= h >> 33;
    h *= 0xFF51AFD7ED558CCDull;
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    return static_cast<std::size_t>(h ^ (h >> 33));
}

// The fields the chain answers itself: the premium and the Greeks, and the remaining days and
// the product's parameters, all of the option's resolution.
bool OwnField(int id)
{
    return (id >= kFieldBlackScholes && id <= kFieldRho) || (id >= kFieldRemainDays && id <= kFieldSV);
}

} // namespace

// What TOption reads an option's figures from, as the record holds it: the key and strike text
// (the side and the strike), the trade and last trading dates (the remaining days), and the
// relation block with what it points to (the underlying, the tick size, the product).
struct TOptionChain::Source {
    records::TSymbolKey key{};
    char eprc[sizeof records::TQuoteSymbolRecord::eprc]{};
    char side = 0;
    std::uint32_t pdate = 0, ldate = 0;
    const void* relation = nullptr;
    const void* relInfo = nullptr;
    const void* tick = nullptr;
    const void* underlying = nullptr;
    std::uint32_t underlyingKey = 0;

    static const records::TRelInfoRecord* RelInfoOf(const records::TQuoteSymbolRecord& r)
    {
        return r.Relation ? static_cast<const records::TRelInfoRecord*>(r.Relation->RelInfo) : nullptr;
    }
    void Take(const records::TQuoteSymbolRecord& r)
    {
        std::memcpy(&key, &r.Key, sizeof key);
        std::memcpy(eprc, r.eprc, sizeof eprc);
        side = r.poc[0];
        pdate = r.PDATE;
        ldate = r.ldate;
        relation = r.Relation;
        const records::TRelInfoRecord* info = RelInfoOf(r);
        relInfo = info;
        tick = r.Relation ? r.Relation->TickSize : nullptr;
        underlying = info ? info->Underlying : nullptr;
        underlyingKey = info ? info->UnderlyingKey : 0;
    }
    bool Matches(const records::TQuoteSymbolRecord& r) const
    {
        if (r.PDATE != pdate || r.ldate != ldate || r.poc[0] != side || r.Relation != relation ||
            std::memcmp(eprc, r.eprc, sizeof eprc) != 0 || std::memcmp(&key, &r.Key, sizeof key) != 0)
            return false;
        const records::TRelInfoRecord* info = RelInfoOf(r);
        return info == relInfo && (r.Relation ? r.Relation->TickSize : nullptr) == tick &&
            (info ? info->Underlying : nullptr) == underlying && (info ? info->UnderlyingKey : 0) == underlyingKey;
    }
};

struct TOptionChain::Entry {
    records::TQuoteSymbolRecord* record = nullptr;
    std::uint32_t checked = 0; // the moment its record was last compared with its source
    std::int32_t pair = -1; // -1: nothing to price (no underlying)
    std::int32_t underlying = -1;
    std::uint8_t side = 0;
    std::uint16_t decimals = 0;
    double remainDays = 0;
    double r = 0, q = 0, sigma = 0;
};

// The call and the put of one strike and expiry on one underlying at one set of parameters.
struct TOptionChain::Pair {
    double K, T, r, q, sigma;
    std::int32_t underlying;
    bool priced = false; // at an underlying price
    double S = 0; // what the figures were priced at
    std::uint32_t moment = 0;
    TBlackScholesCallPut figures{};
};

struct TOptionChain::Underlying {
    records::TQuoteSymbolRecord* record;
    std::unique_ptr<TSymbol> symbol;
    double price = 0;
    std::uint32_t moment = 0;
};

namespace {

struct PairKey {
    std::uint64_t bits[5];
    std::int32_t underlying;
    bool operator==(const PairKey& o) const
    {
        return underlying == o.underlying && std::memcmp(bits, o.bits, sizeof bits) == 0;
    }
};

struct PairKeyHash {
    std::size_t operator()(const PairKey& k) const
    {
        std::uint64_t h = static_cast<std::uint64_t>(k.underlying);
        for (std::uint64_t b : k.bits)
            h = (h ^ (h >> 29)) * 0x9E3779B97F4A7C15ull + b;
        return static_cast<std::size_t>(h ^ (h >> 33));
    }
};

} // namespace

struct TOptionChain::PairIndex : std::unordered_map<PairKey, std::int32_t, PairKeyHash> { };

TOptionChain::TOptionChain()
    : pairIndex_(std::make_unique<PairIndex>()),
      resolver_(std::make_unique<TOption>()),
      fallback_(std::make_unique<TOption>())
{
}

TOptionChain::~TOptionChain() = default;

TOptionChain::Refresh::Refresh(TOptionChain& chain, records::TQuoteSymbolRecord* const* records, std::size_t count)
    : chain_(chain)
{
    chain_.Begin(records, count);
}

TOptionChain::Refresh::~Refresh()
{
    chain_.End();
}

void TOptionChain::Begin(records::TQuoteSymbolRecord* const* records, std::size_t count)
{
    if (depth_++ == 0) {
        if (++moment_ == 0)
            moment_ = 1;
        shown_.clear();
    }
    cursor_ = shown_.size();
    shown_.reserve(shown_.size() + count);
    // A board asks for the same options in the same order refresh after refresh: each place's
    // entry of the refresh before is tried before the slots.
    lastOrder_.resize(std::max(lastOrder_.size(), count), -1);
    auto hinted = [&](std::size_t i) -> std::int32_t {
        const std::int32_t at = lastOrder_[i];
        return at >= 0 && std::size_t(at) < entries_.size() && entries_[std::size_t(at)].record == records[i] ? at : -1;
    };
    // A chain's records lie far apart, and each is compared with what its option was resolved
    // from: the lines that holds are asked for a few options ahead, and the option's slot.
    // Each place's hint is worked out when its lines are asked for and kept until its turn.
    constexpr std::size_t kAhead = 4;
    std::int32_t hints[kAhead];
    auto ahead = [&](std::size_t i) {
        const auto* r = reinterpret_cast<const char*>(records[i]);
        const std::int32_t at = hints[i % kAhead] = r ? hinted(i) : -1;
        if (!r)
            return;
        for (std::size_t offset :
             {offsetof(records::TQuoteSymbolRecord, PDATE), offsetof(records::TQuoteSymbolRecord, eprc),
              offsetof(records::TQuoteSymbolRecord, Relation)})
            plat::PrefetchRead(r + offset);
        if (at >= 0)
            plat::PrefetchRead(&sources_[std::size_t(at)]);
        else if (!slots_.empty())
            plat::PrefetchRead(&slots_[SlotHash(records[i]) & (slots_.size() - 1)]);
    };
    for (std::size_t i = 0; i < std::min(count, kAhead); ++i)
        ahead(i);
    // The rows to price are gathered first and priced together.
    order_.clear();
    toPrice_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const std::int32_t hint = hints[i % kAhead];
        if (i + kAhead < count)
            ahead(i + kAhead);
        if (!records[i]) {
            lastOrder_[i] = -1;
            continue;
        }
        const Entry& e = EntryOf(records[i], hint);
        const auto at = static_cast<std::int32_t>(&e - entries_.data());
        if (Reprices(e))
            toPrice_.push_back(e.pair);
        order_.push_back(at);
        lastOrder_[i] = at;
    }
    inputs_.resize(toPrice_.size());
    priced_.resize(toPrice_.size());
    for (std::size_t i = 0; i < toPrice_.size(); ++i) {
        Pair& p = pairs_[std::size_t(toPrice_[i])];
        inputs_[i] = {p.S, p.K, p.T, p.r, p.q, p.sigma};
        priced_[i] = &p.figures;
    }
    BlackScholesCallPuts(inputs_.data(), priced_.data(), inputs_.size());
    for (const std::int32_t at : order_) {
        const Entry& e = entries_[std::size_t(at)];
        Shown& s = shown_.emplace_back();
        s.record = e.record;
        FiguresOf(e, s.figures);
        s.priced = e.pair >= 0 && pairs_[std::size_t(e.pair)].priced;
        s.decimals = e.decimals;
    }
}

void TOptionChain::End()
{
    if (depth_ > 0 && --depth_ == 0)
        shown_.clear();
}

void TOptionChain::NextMomentUnlessRefreshing()
{
    if (depth_ == 0 && ++moment_ == 0)
        moment_ = 1;
}

inline TOptionChain::Entry& TOptionChain::EntryOf(records::TQuoteSymbolRecord* record, std::int32_t hint)
{
    std::int32_t at = -1;
    if (hint >= 0)
        at = lastEntry_ = hint;
    else if (lastEntry_ >= 0 && entries_[std::size_t(lastEntry_)].record == record)
        at = lastEntry_;
    else
        at = lastEntry_ = LookUpEntry(record);
    Entry& entry = entries_[std::size_t(at)];
    if (entry.checked != moment_) {
        if (!sources_[std::size_t(at)].Matches(*record))
            Resolve(entry);
        entry.checked = moment_;
    }
    return entry;
}

std::int32_t TOptionChain::LookUpEntry(records::TQuoteSymbolRecord* record)
{
    std::int32_t at = -1;
    if (!slots_.empty()) {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = SlotHash(record) & mask; slots_[i]; i = (i + 1) & mask)
            if (entries_[std::size_t(slots_[i] - 1)].record == record) {
                at = slots_[i] - 1;
                break;
            }
    }
    if (at < 0) {
        if ((entries_.size() + 1) * 2 > slots_.size()) {
            slots_.assign(slots_.empty() ? 64 : slots_.size() * 2, 0);
            const std::size_t mask = slots_.size() - 1;
            for (std::size_t e = 0; e < entries_.size(); ++e) {
                std::size_t i = SlotHash(entries_[e].record) & mask;
                while (slots_[i])
                    i = (i + 1) & mask;
                slots_[i] = static_cast<std::int32_t>(e + 1);
            }
        }
        entries_.emplace_back();
        sources_.emplace_back();
        entries_.back().record = record;
        at = static_cast<std::int32_t>(entries_.size() - 1);
        const std::size_t mask = slots_.size() - 1;
        std::size_t i = SlotHash(record) & mask;
        while (slots_[i])
            i = (i + 1) & mask;
        slots_[i] = at + 1;
        Resolve(entries_.back());
    }
    return at;
}

void TOptionChain::Resolve(Entry& entry)
{
    TOption& o = *resolver_;
    o.Attach(entry.record);
    sources_[std::size_t(&entry - entries_.data())].Take(*entry.record);
    entry.checked = moment_;
    entry.side = o.GetSide();
    entry.decimals = o.GetDecimalPoint();
    entry.remainDays = o.GetRemainDays();
    // An option reads its product's parameters; any other record keeps an option's defaults
    // (the resolver still holds the last product's).
    auto take = [&entry](const TOption& from) {
        entry.r = from.GetRisklessRate();
        entry.q = from.GetDividendYield();
        entry.sigma = from.GetVolatility();
    };
    if (o.IsOptionSymbol() && o.GetRelationData())
        take(o);
    else
        take(TOption());
    records::TQuoteSymbolRecord* underlying = o.GetUnderlyingRecord();
    entry.underlying = underlying ? UnderlyingOf(underlying) : -1;
    entry.pair =
        underlying ? PairOf(entry.underlying, o.GetStrike(), o.YearsToExpiry(), entry.r, entry.q, entry.sigma) : -1;
    ++resolutions_;
}

std::int32_t TOptionChain::UnderlyingOf(records::TQuoteSymbolRecord* record)
{
    for (std::size_t i = 0; i < underlyings_.size(); ++i)
        if (underlyings_[i].record == record)
            return static_cast<std::int32_t>(i);
    underlyings_.push_back(Underlying{record, std::make_unique<TSymbol>()});
    return static_cast<std::int32_t>(underlyings_.size() - 1);
}

std::int32_t TOptionChain::PairOf(std::int32_t underlying, double K, double T, double r, double q, double sigma)
{
    const PairKey key{{Bits(K), Bits(T), Bits(r), Bits(q), Bits(sigma)}, underlying};
    const auto [it, added] = pairIndex_->emplace(key, static_cast<std::int32_t>(pairs_.size()));
    if (added)
        pairs_.push_back(Pair{K, T, r, q, sigma, underlying});
    return it->second;
}

double TOptionChain::PriceOfUnderlying(const Entry& entry)
{
    // As TOption::GetUnderlyingPrice: none without underlying or remaining days; LAST, else PREV.
    if (entry.underlying < 0 || !(entry.remainDays > 0))
        return 0;
    Underlying& u = underlyings_[std::size_t(entry.underlying)];
    if (u.moment != moment_) {
        u.symbol->Attach(u.record);
        double price = u.symbol->GetValue(kFieldLast);
        if (price == 0.0 || IsNoNumber(price))
            price = u.symbol->GetValue(kFieldPrev);
        u.price = price;
        u.moment = moment_;
    }
    return u.price;
}

inline bool TOptionChain::Reprices(const Entry& entry)
{
    if (entry.pair < 0)
        return false;
    Pair& p = pairs_[std::size_t(entry.pair)];
    if (p.moment == moment_)
        return false;
    const double S = PriceOfUnderlying(entry);
    p.moment = moment_;
    // The same inputs give the same bits: a row whose underlying did not move keeps its figures.
    if (p.priced && SameBits(p.S, S))
        return false;
    p.S = S;
    p.priced = !IsUnset(S);
    return p.priced;
}

void TOptionChain::Price(const Entry& entry)
{
    if (Reprices(entry)) {
        Pair& p = pairs_[std::size_t(entry.pair)];
        p.figures = BlackScholesCallPut(p.S, p.K, p.T, p.r, p.q, p.sigma);
    }
}

inline void TOptionChain::FiguresOf(const Entry& e, double (&figures)[6]) const
{
    const Pair* p = e.pair >= 0 ? &pairs_[std::size_t(e.pair)] : nullptr;
    if (!p || !p->priced) {
        std::fill(std::begin(figures), std::end(figures), 0.0);
        return;
    }
    // Any side but 1 prices a put, as the option does.
    const TBlackScholesFigures& f = e.side == 1 ? p->figures.call : p->figures.put;
    figures[0] = f.price;
    figures[1] = f.delta;
    figures[2] = f.gamma;
    figures[3] = f.theta;
    figures[4] = f.vega;
    figures[5] = f.rho;
}

double TOptionChain::ValueOf(const Entry& e, int id) const
{
    switch (id) {
    case kFieldRemainDays:
        return e.remainDays;
    case kFieldIIRate:
        return e.r * 100;
    case kFieldSIRate:
        return e.q * 100;
    case kFieldSV:
        return e.sigma * 100;
    default:
        break;
    }
    double figures[6];
    FiguresOf(e, figures);
    return figures[id - kFieldBlackScholes];
}

TOption& TOptionChain::Fallback(records::TQuoteSymbolRecord* record)
{
    if (depth_ == 0 || fallbackRecord_ != record || fallbackMoment_ != moment_) {
        fallback_->Attach(record);
        fallbackRecord_ = record;
        fallbackMoment_ = moment_;
    }
    return *fallback_;
}

double TOptionChain::LookUpValue(records::TQuoteSymbolRecord* record, int id)
{
    if (!record)
        return 0;
    if (!OwnField(id))
        return Fallback(record).GetValue(id);
    NextMomentUnlessRefreshing();
    const Entry& e = EntryOf(record);
    Price(e);
    return ValueOf(e, id);
}

records::CodePageText TOptionChain::GetText(records::TQuoteSymbolRecord* record, int id, bool trimZeros)
{
    if (!record)
        return records::CodePageText(resolver_->EmptyText);
    if (!OwnField(id) || id == kFieldRemainDays) {
        TOption& o = Fallback(record);
        o.SetTrimZeros(trimZeros);
        return o.GetText(id);
    }
    bool priced = false;
    double value = 0;
    int decimals = 0;
    bool found = false;
    if (id <= kFieldRho && depth_ > 0) {
        // In the refresh's order, as GetValue finds it.
        value = GetValue(record, id);
        found = cursor_ < shown_.size() && shown_[cursor_].record == record;
        if (found) {
            priced = shown_[cursor_].priced;
            decimals = shown_[cursor_].decimals;
        }
    }
    if (!found) {
        NextMomentUnlessRefreshing();
        const Entry& e = EntryOf(record);
        Price(e);
        priced = e.pair >= 0 && pairs_[std::size_t(e.pair)].priced;
        value = ValueOf(e, id);
        decimals = e.decimals;
    }
    // Every model text is empty while the underlying has no price (the rates' too).
    if (!priced || value == 0.0 || IsNoNumber(value))
        return records::CodePageText(resolver_->EmptyText);
    return OptionFigureText(value, id == kFieldBlackScholes || id >= kFieldIIRate ? decimals : 4, trimZeros);
}
