
/*
 * Matches a report from the order server to the stored entry, request, fill or error record it
 * belongs to, and holds the index that makes the entry search quick. The boolean rules compare two
 * records field by field; the Scan and Find functions walk a vector or list and return the first
 * record that passes. TEntryIndex hashes an entry's account and identifiers into flat tables, and
 * a look-up there only gathers candidates: EntryByReportPasses still decides on each. An entry
 * therefore has to be indexed again after its key fields change, and removed before it is freed.
 */
#include "order/brokerlink/entrustpool.h"
#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/exceptions.h"
#include "platform/core/prefetch.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

#include <sys/mman.h>

using records::EntrustRecord;
using records::ReportEntry;

using fieldcompare::FieldIs;
using fieldcompare::SameText;

namespace {

using records::FieldString;

// A field may fill its whole width with no NUL, so it is copied into a buffer one byte longer and
// ended there before it is parsed.
template <std::size_t N>
bool ValidNumber(const char (&field)[N])
{
    char copy[N + 1];
    std::memcpy(copy, field, N);
    copy[N] = '\0';
    return ValidOrderNo(copy);
}

EntrustRecord* At(const records::TRecordList* list, std::int32_t i)
{
    return static_cast<EntrustRecord*>(records::RecordListItem(list, i));
}

// The records of an entry's list lie apart, each in its own 700 bytes: the lines a rule reads
// (the first reach bytes) of every record are asked for before the first is compared, so that
// their fetches overlap rather than follow each other.
template <std::size_t Reach, typename Rule>
EntrustRecord* FindIn(const records::TRecordList* list, const EntrustRecord& r, Rule rule)
{
    const std::int32_t count = records::RecordListCount(list);
    // The loop stops at 16 records, so a long list does not ask for more lines than the cache can
    // usefully hold; later records are simply fetched when compared.
    for (std::int32_t i = 0; i < count && i < 16; ++i)
        if (const char* q = static_cast<const char*>(list->Items[i]))
            for (std::size_t at = 0; at < Reach; at += 64)
                plat::PrefetchRead(q + at);
    for (std::int32_t i = 0; i < count; ++i)
        if (EntrustRecord* q = At(list, i); q && rule(r, *q))
            return q;
    return nullptr;
}

// Entries that are null or have no Main are passed over, and the earliest match in the vector's
// order wins.
template <typename Rule>
ReportEntry* Scan(const std::vector<void*>& entries, const EntrustRecord& r, Rule rule)
{
    for (void* p : entries) {
        auto* e = static_cast<ReportEntry*>(p);
        if (e && e->Main && rule(r, *e->Main))
            return e;
    }
    return nullptr;
}

} // namespace

// A leading blank counts as absent, so " 12" is not present even though digits follow.
bool PresentText(const char* text)
{
    return text && text[0] != '\0' && text[0] != ' ';
}

// strnlen stops at the field's width, so a number without a NUL is measured correctly. Ten
// characters are not long, eleven are.
bool LongTransactionNo(const EntrustRecord& r)
{
    return strnlen(r.TransactionNo, sizeof r.TransactionNo) > 10;
}

// Tells a real order number from a zero placeholder: "0000" gives 0 and is refused, "0012" gives
// 12 and passes. Text that starts with anything but a digit, such as "A000", passes without being
// parsed.
bool ValidOrderNo(const char* text)
{
    if (!text || !*text)
        return false;
    if (text[0] < '0' || text[0] > '9')
        return true;
    return std::strtol(text, nullptr, 10) != 0;
}

// The account type counts only when the report's is 'T' or 'F'. The test is one-sided: a report of
// another type passes a record of type 'T', but a 'T' report needs a 'T' record.
bool ReportAccountRule(const EntrustRecord& r, const EntrustRecord& m)
{
    if ((r.AccountType == 'T' || r.AccountType == 'F') && r.AccountType != m.AccountType)
        return false;
    return SameText(r.BranchCode, m.BranchCode) && SameText(r.AccountNo, m.AccountNo);
}

bool RefusedBeforeExchange(const EntrustRecord& r)
{
    return !PresentText(r.SheetNo) && r.ExchangeTime == 0;
}

// The first identifier that both records carry decides, and those further down are not looked at:
// with equal sheet numbers, differing order numbers do no harm. A match does not end the test,
// since the Value108 or trade date check below must pass too. KeysOf and IdKeys mirror these
// branches, so a change here has to be made there as well, or FindByReport will miss entries.
bool EntryByReportPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    if (!ReportAccountRule(r, m))
        return false;
    if (PresentText(r.SheetNo) && PresentText(m.SheetNo)) {
        if (!SameText(r.SheetNo, m.SheetNo))
            return false;
    } else if (LongTransactionNo(r) && LongTransactionNo(m)) {
        if (!SameText(r.TransactionNo, m.TransactionNo))
            return false;
    } else if (ValidNumber(r.OrderNo) && ValidNumber(m.OrderNo)) {
        if (!SameText(r.OrderNo, m.OrderNo))
            return false;
    } else if (r.ClientKey[0] && m.ClientKey[0]) {
        if (!SameText(r.ClientKey, m.ClientKey))
            return false;
    } else if (r.RouteValue != 0 && m.RouteValue != 0 && m.Status == '#') {
        // Differing route values refuse the entry only when both sources begin with 'H'; otherwise
        // it goes on to the last check. No shared identifier is needed here, which is why KeysOf
        // marks such entries loose.
        if (r.SourceCode[0] == 'H' && m.SourceCode[0] == 'H' && r.RouteValue != m.RouteValue)
            return false;
    } else {
        // With nothing else in common, an entry that already has a valid order number is refused,
        // and any other needs the same nonzero Value207.
        if (ValidNumber(m.OrderNo))
            return false;
        if (!(r.Value207 != 0 && m.Value207 != 0 && r.Value207 == m.Value207))
            return false;
    }
    // When both have a Value108 it settles the matter and the trade dates are ignored. Otherwise a
    // date of 0 on either side matches any date.
    if (r.Value108 != 0 && m.Value108 != 0)
        return r.Value108 == m.Value108;
    return r.TradeDate == m.TradeDate || r.TradeDate == 0 || m.TradeDate == 0;
}

bool EntryByConditionPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    // An entry whose order number is "!!" is recognised by order date and condition number alone;
    // not even the account is compared.
    if (FieldIs(m.OrderNo, "!!"))
        return r.OrderDate == m.OrderDate && r.ConditionNo == m.ConditionNo;
    return ReportAccountRule(r, m) && SameText(r.BatchCode, m.BatchCode) && r.OrderDate == m.OrderDate &&
        r.Value207 == m.Value207;
}

bool EntryByIdentifierPasses(const EntrustRecord& r, const EntrustRecord& m)
{
    if (!ReportAccountRule(r, m))
        return false;
    if (PresentText(r.SheetNo) && PresentText(m.SheetNo))
        return SameText(r.SheetNo, m.SheetNo);
    if (LongTransactionNo(r) && LongTransactionNo(m))
        return SameText(r.TransactionNo, m.TransactionNo);
    // The last resort compares the order numbers as they are, without the ValidNumber test that
    // EntryByReportPasses applies first.
    return SameText(r.OrderNo, m.OrderNo);
}

bool FillPasses(const EntrustRecord& r, const EntrustRecord& f)
{
    return ReportAccountRule(r, f) && SameText(r.SheetNo, f.SheetNo) && SameText(r.Text36, f.Text36) &&
        SameText(r.Symbol, f.Symbol);
}

bool RequestPasses(const EntrustRecord& r, const EntrustRecord& q)
{
    if (r.ClientKey[0] && q.ClientKey[0])
        // A server may answer an order's change and delete under the order's own key: each is
        // a request of its own, never the new order's (whose record the others would overwrite).
        return SameText(r.ClientKey, q.ClientKey) &&
            (r.FunctionCode == q.FunctionCode || !r.FunctionCode || !q.FunctionCode);
    // Nonzero route values on both sides are final either way: the dates, account and order number
    // below are then never compared.
    if (r.RouteValue != 0 && q.RouteValue != 0)
        return r.RouteValue == q.RouteValue;
    if (RequestDateRuleHolds(r) && (r.OrderDate != q.OrderDate || r.OrderTime != q.OrderTime))
        return false;
    if (!ReportAccountRule(r, q))
        return false;
    // A stored request that has no valid order number yet, say "0000", accepts the report whatever
    // number it brings.
    if (!ValidNumber(q.OrderNo))
        return true;
    return SameText(r.OrderNo, q.OrderNo);
}

bool RequestByTransactionPasses(const EntrustRecord& r, const EntrustRecord& q)
{
    return r.OrderDate == q.OrderDate && r.RouteValue == q.RouteValue && SameText(r.TransactionNo, q.TransactionNo);
}

bool ErrorPasses(const EntrustRecord& r, const EntrustRecord& e)
{
    return ReportAccountRule(r, e) && SameText(r.OrderNo, e.OrderNo) && r.OrderDate == e.OrderDate &&
        r.OrderTime == e.OrderTime;
}

// The reach runs to the end of Symbol. If a rule comes to read a field beyond its reach, the
// result stays right but that field is no longer fetched ahead; the same holds for the three
// look-ups below.
EntrustRecord* FindFill(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn<offsetof(EntrustRecord, Symbol) + sizeof(EntrustRecord::Symbol)>(entry.Fills, r, FillPasses);
}

EntrustRecord* FindRequest(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn<offsetof(EntrustRecord, OrderTime) + sizeof(EntrustRecord::OrderTime)>(entry.Requests, r,
                                                                                         RequestPasses);
}

EntrustRecord* FindRequestByTransaction(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn<offsetof(EntrustRecord, OrderTime) + sizeof(EntrustRecord::OrderTime)>(entry.Requests, r,
                                                                                         RequestByTransactionPasses);
}

EntrustRecord* FindError(const ReportEntry& entry, const EntrustRecord& r)
{
    return FindIn<offsetof(EntrustRecord, OrderTime) + sizeof(EntrustRecord::OrderTime)>(entry.Errors, r, ErrorPasses);
}

ReportEntry* ScanEntryByReport(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByReportPasses);
}

ReportEntry* ScanEntryByCondition(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByConditionPasses);
}

ReportEntry* ScanEntryByIdentifier(const std::vector<void*>& entries, const EntrustRecord& r)
{
    return Scan(entries, r, EntryByIdentifierPasses);
}

// Takes the new record from the pool and throws EOutOfMemory if the pool gives none. With a null
// source the record keeps the contents the pool handed out, apart from Owner.
EntrustRecord* CopyEntrust(const EntrustRecord* from, ReportEntry* owner)
{
    EntrustRecord* copy = TEntrustPool::Instance().Allocate();
    if (!copy)
        throw EOutOfMemory("CreateEntrust");
    if (from)
        std::memcpy(copy, from, sizeof *copy);
    // Set after the copy, because the memcpy has just brought over the source's own Owner.
    copy->Owner = owner;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Reserve look-ups

bool ReservePasses(const records::ReserveRecord& stored, const records::ReserveRecord& key)
{
    // The wildcards are read from the key alone, so the arguments cannot be swapped: a key type of
    // 0 matches any type, and a key market below 4 or equal to 13 is not compared.
    return SameText(stored.BranchCode, key.BranchCode) && SameText(stored.AccountNo, key.AccountNo) &&
        (key.AccountType == 0 || stored.AccountType == key.AccountType) && SameText(stored.Symbol, key.Symbol) &&
        (key.Market < 4 || key.Market == 13 || stored.Market == key.Market) && stored.ComboId == key.ComboId;
}

// A combo id of 0 matches nothing, not even a stored record whose id is 0.
bool CompositePasses(const records::CompositeRecord& stored, const char* branch, const char* accountNo, char type,
                     std::int32_t comboId)
{
    return comboId != 0 && stored.ComboId == comboId && FieldIs(stored.BranchCode, branch) &&
        FieldIs(stored.AccountNo, accountNo) && (type == 0 || stored.AccountType == type);
}

bool ReserveDetailPasses(const records::ReserveDetailRecord& stored, const records::ReserveDetailRecord& key)
{
    return stored.DetailKey == key.DetailKey && SameText(stored.BranchCode, key.BranchCode) &&
        SameText(stored.AccountNo, key.AccountNo) && (key.AccountType == 0 || stored.AccountType == key.AccountType);
}

bool ReserveSymbolsPasses(const records::ReserveSymbols& stored, const char* branch, const char* accountNo, char type)
{
    return FieldIs(stored.BranchCode, branch) && FieldIs(stored.AccountNo, accountNo) &&
        (type == 0 || stored.AccountType == type);
}

records::ReserveSymbolEntry* FindReserveSymbolEntry(const records::ReserveSymbols& symbols, std::int16_t exchange,
                                                    const char* code)
{
    for (std::int32_t i = 0; i < records::RecordListCount(symbols.Symbols); ++i) {
        auto* e = static_cast<records::ReserveSymbolEntry*>(records::RecordListItem(symbols.Symbols, i));
        if (e && e->Exchange == exchange && FieldIs(e->Code, code))
            return e;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// TEntryIndex

namespace {

// Spreads a key's bits over the word (the finaliser of MurmurHash3).
std::uint64_t Mix(std::uint64_t x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    x *= 0xc4ceb9fe1a85ec53ULL;
    x ^= x >> 33;
    return x;
}

// A field's text (up to its NUL) hashed eight bytes at a time, continued from seed. Every word
// of the field counts, the bytes from the NUL on as zeros, so the field's width, not its text's
// length, fixes how many words it adds, and what follows the NUL never counts.
template <std::size_t N>
std::uint64_t HashField(std::uint64_t seed, const char (&field)[N])
{
    // Whole words are copied, so a width that is not a multiple of 8 would read past the field.
    // Little-endian order puts the first character in the lowest byte, which the mask below
    // depends on.
    static_assert(N % 8 == 0 && std::endian::native == std::endian::little);
    std::uint64_t h = seed;
    bool ended = false;
    for (std::size_t i = 0; i < N; i += 8) {
        std::uint64_t w = 0;
        if (!ended) {
            std::memcpy(&w, field + i, 8);
            // The top bit of each zero byte; the lowest one set is the first NUL's.
            if (const std::uint64_t zeros = (w - 0x0101010101010101ULL) & ~w & 0x8080808080808080ULL) {
                // For "AB" and a NUL the lowest marked bit is 23, so 23 - 7 = 16 and the mask
                // keeps the low 16 bits, the two letters. A NUL in the first byte gives bit 7 and
                // a mask of 0.
                w &= (std::uint64_t{1} << (std::countr_zero(zeros) - 7)) - 1;
                ended = true;
            }
        }
        h = (h ^ w) * 0x9e3779b97f4a7c15ULL;
        h ^= h >> 29;
    }
    return h;
}

// Never 0: 0 marks an absent key and a free cell.
std::uint64_t KeyOf(std::uint64_t h)
{
    h = Mix(h);
    return h ? h : 1;
}

// The account type is left out of the key because ReportAccountRule compares it only for some
// reports; with it in the key, entries that the rule accepts would not be found.
std::uint64_t AccountKey(const EntrustRecord& m)
{
    return KeyOf(HashField(HashField(0xcbf29ce484222325ULL, m.BranchCode), m.AccountNo));
}

// The kind goes into the seed so that the same text as a sheet number and as an order number gives
// different keys, and the account so that equal numbers of two accounts do not share a cell.
template <std::size_t N>
std::uint64_t IdKey(std::uint64_t account, int kind, const char (&field)[N])
{
    return KeyOf(HashField(account * 0x9e3779b97f4a7c15ULL + static_cast<std::uint64_t>(kind) + 1, field));
}

// The identifier keys of a record, as KeysOf indexes them (0: absent).
void IdKeys(const EntrustRecord& m, std::uint64_t account, std::uint64_t (&ids)[4])
{
    // These presence tests have to agree with those in EntryByReportPasses: an identifier the rule
    // would compare but that gets no key here could never lead to its entry.
    ids[0] = PresentText(m.SheetNo) ? IdKey(account, 0, m.SheetNo) : 0;
    ids[1] = LongTransactionNo(m) ? IdKey(account, 1, m.TransactionNo) : 0;
    ids[2] = ValidNumber(m.OrderNo) ? IdKey(account, 2, m.OrderNo) : 0;
    ids[3] = m.ClientKey[0] ? IdKey(account, 3, m.ClientKey) : 0;
}

} // namespace

namespace {
// 2 MiB. AllocateTable and FreeTable both choose between heap and mapping by this size, so they
// must use the same limit.
constexpr std::size_t kHugePage = std::size_t{2} << 20;
} // namespace

// A table of a huge page or more is a mapping of its own, so that the hint covers it alone (not
// the heap it would otherwise share a mapping with), placed at a huge page's boundary.
void* TEntryIndex::AllocateTable(std::size_t bytes, std::size_t align)
{
    if (bytes < kHugePage)
        return ::operator new (bytes, std::align_val_t{align});
    // One huge page more than needed is mapped, so that a boundary surely lies within the slack.
    // For 3 MiB, rounded is 4 MiB and 6 MiB are mapped; if the mapping starts 1 MiB before a
    // boundary, 1 MiB is given back in front and 1 MiB behind.
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* mapped = mmap(nullptr, rounded + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        throw std::bad_alloc();
    // The slack before the boundary and after the table goes back at once.
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start)
        munmap(mapped, aligned - start);
    if (const std::size_t after = start + rounded + kHugePage - (aligned + rounded))
        munmap(reinterpret_cast<void*>(aligned + rounded), after);
    void* p = reinterpret_cast<void*>(aligned);
    madvise(p, rounded, MADV_HUGEPAGE); // a hint: without huge pages the table works as well
    return p;
}

// The size must be the one given to AllocateTable, since it alone tells how the table was obtained
// and how long the mapping is.
void TEntryIndex::FreeTable(void* p, std::size_t bytes, std::size_t align)
{
    if (bytes < kHugePage) {
        ::operator delete (p, std::align_val_t{align});
        return;
    }
    munmap(p, (bytes + kHugePage - 1) / kHugePage * kHugePage);
}

// The mask works because the number of cells is a power of two: Grow starts at 16 and doubles. The
// table must have cells, so callers check size_ or grow first.
template <typename V>
std::size_t TEntryIndex::TFlatMap<V>::Home(std::uint64_t key) const
{
    return static_cast<std::size_t>(Mix(key)) & (cells_.size() - 1);
}

template <typename V>
V* TEntryIndex::TFlatMap<V>::Find(std::uint64_t key)
{
    return const_cast<V*>(static_cast<const TFlatMap*>(this)->Find(key));
}

template <typename V>
const V* TEntryIndex::TFlatMap<V>::Find(std::uint64_t key) const
{
    if (size_ == 0)
        return nullptr;
    // The probe needs no bound, as Get keeps at least a quarter of the cells free and it ends at
    // the first of them. The key must not be 0, which would match a free cell.
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        const TCell& c = cells_[i];
        if (c.key == key)
            return &c.value;
        if (c.key == 0)
            return nullptr;
    }
}

template <typename V>
void TEntryIndex::TFlatMap<V>::Prefetch(std::uint64_t key) const
{
    if (size_ != 0)
        plat::PrefetchRead(&cells_[Home(key)]);
}

// Returns the key's value, adding a fresh one if the key is new. The reference holds only until
// the next Get or Erase on this table, as both may move cells.
template <typename V>
V& TEntryIndex::TFlatMap<V>::Get(std::uint64_t key)
{
    // At most three quarters full: runs of taken cells stay short, and the table small enough
    // to stay in the caches longer.
    if ((size_ + 1) * 4 > cells_.size() * 3)
        Grow();
    // Growth is settled before this point, so the mask fits the current table. With 16 cells the
    // twelfth key still fits (48 is not above 48), while the thirteenth (52) doubles the table to
    // 32.
    const std::size_t mask = cells_.size() - 1;
    for (std::size_t i = Home(key);; i = (i + 1) & mask) {
        TCell& c = cells_[i];
        if (c.key == key)
            return c.value;
        if (c.key == 0) {
            c.key = key;
            ++size_;
            return c.value;
        }
    }
}

template <typename V>
void TEntryIndex::TFlatMap<V>::Erase(std::uint64_t key)
{
    if (size_ == 0)
        return;
    const std::size_t mask = cells_.size() - 1;
    std::size_t i = Home(key);
    while (cells_[i].key != key) {
        if (cells_[i].key == 0)
            return;
        i = (i + 1) & mask;
    }
    // Moves back each later cell of the run that may stand in the freed one (its home is not
    // between the free cell and itself), so that no search stops short of it.
    for (std::size_t j = (i + 1) & mask; cells_[j].key != 0; j = (j + 1) & mask) {
        const std::size_t home = Home(cells_[j].key);
        // Both distances are taken round the end of the table. With 16 cells, a free cell 15 and a
        // key in cell 1 whose home is 14, they are 3 and 2, so the key moves back; with home 0 the
        // first is 1 and it stays.
        if (((j - home) & mask) >= ((j - i) & mask)) {
            cells_[i] = std::move(cells_[j]);
            i = j;
        }
    }
    // The cell freed last is reset whole, value included, so that Get hands a later key an empty
    // value and not a leftover.
    cells_[i] = TCell{};
    --size_;
}

template <typename V>
void TEntryIndex::TFlatMap<V>::Clear()
{
    cells_.clear();
    cells_.shrink_to_fit();
    size_ = 0;
}

template <typename V>
void TEntryIndex::TFlatMap<V>::Grow()
{
    // The larger table is allocated before anything is changed, so a failed allocation leaves the
    // map as it was. After the swap this vector holds the old cells.
    std::vector<TCell, TTableAllocator<TCell>> old(std::max<std::size_t>(cells_.size() * 2, 16));
    old.swap(cells_);
    const std::size_t mask = cells_.size() - 1;
    for (TCell& c : old) {
        if (c.key == 0)
            continue;
        std::size_t i = Home(c.key);
        while (cells_[i].key != 0)
            i = (i + 1) & mask;
        cells_[i] = std::move(c);
    }
}

// An entry may be reached through several keys. The loose flag repeats the rule's branches that
// need no shared identifier, including the one that requires the entry to have no valid order
// number. The position is not set here; Index assigns it.
TEntryIndex::TKeys TEntryIndex::KeysOf(const EntrustRecord& m)
{
    TKeys k;
    k.account = AccountKey(m);
    IdKeys(m, k.account, k.ids);
    // The two ways to pass without a common identifier.
    k.loose = (m.Status == '#' && m.RouteValue != 0) || (k.ids[2] == 0 && m.Value207 != 0);
    return k;
}

// The position is left out: it says when the entry was indexed, not how it is found.
bool TEntryIndex::SameKeys(const TKeys& a, const TKeys& b)
{
    return a.loose == b.loose && a.account == b.account && a.ids[0] == b.ids[0] && a.ids[1] == b.ids[1] &&
        a.ids[2] == b.ids[2] && a.ids[3] == b.ids[3];
}

// Fills the gap with the last slot, which changes the bucket's order. That does no harm, because
// FindByReport compares positions and not places in the bucket.
void TEntryIndex::Erase(TBucket& bucket, ReportEntry* entry)
{
    const auto it = std::find_if(bucket.begin(), bucket.end(), [entry](const TSlot& s) { return s.entry == entry; });
    if (it != bucket.end()) {
        *it = bucket.back();
        bucket.pop_back();
    }
}

// An entry with a sheet number has all its identifiers in ids_, one without has them in
// unsheeted_. Gaining a sheet number therefore moves every key, and Unlink needs the keys the
// entry was linked under, not its present ones.
TEntryIndex::TFlatMap<TEntryIndex::TIdEntries>& TEntryIndex::TableOf(const TKeys& keys)
{
    return keys.ids[0] != 0 ? ids_ : unsheeted_;
}

void TEntryIndex::Link(ReportEntry* entry, const TKeys& keys)
{
    const TSlot slot{entry, keys.position};
    TFlatMap<TIdEntries>& table = TableOf(keys);
    for (const std::uint64_t id : keys.ids) {
        if (id == 0)
            continue;
        TIdEntries& e = table.Get(id);
        // The first entry of an identifier lies in the cell itself; a bucket in more_ is taken
        // only once a second entry shares the key.
        if (!e.first.entry) {
            e.first = slot;
            continue;
        }
        if (e.more == 0) {
            if (freeMore_.empty()) {
                more_.emplace_back();
                // The bucket's index plus one, so that 0 can mean none: the sixth bucket has index
                // 5 and is stored as 6.
                e.more = static_cast<std::uint32_t>(more_.size());
            } else {
                e.more = freeMore_.back() + 1;
                freeMore_.pop_back();
            }
        }
        more_[e.more - 1].push_back(slot);
    }
    if (keys.loose)
        loose_.Get(keys.account).push_back(slot);
}

void TEntryIndex::Unlink(ReportEntry* entry, const TKeys& keys)
{
    TFlatMap<TIdEntries>& table = TableOf(keys);
    for (const std::uint64_t id : keys.ids) {
        if (id == 0)
            continue;
        TIdEntries* e = table.Find(id);
        if (!e)
            continue;
        if (e->more != 0) {
            TBucket& others = more_[e->more - 1];
            if (e->first.entry == entry) {
                // The last of the others moves up into the cell, so first stays filled as long as
                // any entry has this key. The bucket cannot be empty here, since it is given up as
                // soon as its last slot goes.
                e->first = others.back();
                others.pop_back();
            } else {
                Erase(others, entry);
            }
            if (others.empty()) {
                // The emptied bucket stays in more_, because removing it would shift the indexes
                // other cells hold; its index is kept for Link to use again.
                freeMore_.push_back(e->more - 1);
                e->more = 0;
            }
        } else if (e->first.entry == entry) {
            table.Erase(id);
        }
    }
    if (keys.loose) {
        if (TBucket* bucket = loose_.Find(keys.account)) {
            Erase(*bucket, entry);
            if (bucket->empty())
                loose_.Erase(keys.account);
        }
    }
}

// Counts from 1 across all indexes, so no stamp is ever 0 and the 0 that ForgetKeys writes matches
// none. The atomic keeps stamps distinct between threads.
std::uint64_t TEntryIndex::NewStamp()
{
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

// The keys are kept in the entry's own room behind the index's stamp. A matching stamp is the only
// sign that the entry is in this index, so no separate table of members is needed.
bool TEntryIndex::KnownKeys(const ReportEntry& entry, TKeys& keys) const
{
    static_assert(std::is_trivially_copyable_v<TKeys> &&
                  sizeof(TKeys) + sizeof(std::uint64_t) <= sizeof entry.IndexRoom);
    if (entry.IndexRoom[0] != stamp_)
        return false;
    std::memcpy(static_cast<void*>(&keys), &entry.IndexRoom[1], sizeof keys);
    return true;
}

void TEntryIndex::KeepKeys(ReportEntry& entry, const TKeys& keys) const
{
    entry.IndexRoom[0] = stamp_;
    std::memcpy(&entry.IndexRoom[1], &keys, sizeof keys);
}

void TEntryIndex::ForgetKeys(ReportEntry& entry)
{
    entry.IndexRoom[0] = 0;
}

// Adds an entry, or moves it to its new keys once its Main has changed. Main must stay set while
// the entry is indexed, as FindByReport reads it through the slot without a test.
void TEntryIndex::Index(ReportEntry* entry, bool moveToEnd)
{
    if (!entry || !entry->Main)
        return;
    TKeys keys = KeysOf(*entry->Main);
    TKeys known;
    if (KnownKeys(*entry, known)) {
        // Most reports leave an entry's keys as they were: nothing to move then.
        if (!moveToEnd && SameKeys(known, keys))
            return;
        // The old links are found by the kept keys, since Main already holds the new values. The
        // entry keeps its position, and so its precedence among matches, unless it is to go to the
        // end.
        Unlink(entry, known);
        keys.position = moveToEnd ? nextPosition_++ : known.position;
    } else {
        keys.position = nextPosition_++;
        ++indexed_;
    }
    KeepKeys(*entry, keys);
    Link(entry, keys);
}

// Has to run before the entry is freed, because the slots hold plain pointers to it. An entry this
// index does not know is ignored.
void TEntryIndex::Remove(ReportEntry* entry)
{
    TKeys known;
    if (!entry || !KnownKeys(*entry, known))
        return;
    Unlink(entry, known);
    ForgetKeys(*entry);
    --indexed_;
}

void TEntryIndex::Clear()
{
    // The keys left in entries carry the old stamp: no look-up takes them for this index's.
    stamp_ = NewStamp();
    indexed_ = 0;
    ids_.Clear();
    unsheeted_.Clear();
    more_.clear();
    freeMore_.clear();
    loose_.Clear();
}

// Apart from the search, so that a caller can compute the keys, call Prefetch, and run
// FindByReport later with the same record and keys.
TEntryIndex::TReportKeys TEntryIndex::KeysOfReport(const EntrustRecord& r)
{
    TReportKeys keys;
    keys.account = AccountKey(r);
    IdKeys(r, keys.account, keys.ids);
    return keys;
}

void TEntryIndex::Prefetch(const TReportKeys& keys) const
{
    // A report with a sheet number passes an entry with one only if the two are the same, so its
    // other identifiers are looked for among the entries without one alone.
    const std::uint64_t(&ids)[4] = keys.ids;
    const bool sheeted = ids[0] != 0;
    for (int i = 0; i < 4; ++i) {
        if (ids[i] == 0)
            continue;
        if (i == 0 || !sheeted)
            ids_.Prefetch(ids[i]);
        if (i != 0)
            unsheeted_.Prefetch(ids[i]);
    }
    loose_.Prefetch(keys.account);
}

ReportEntry* TEntryIndex::FindByReport(const EntrustRecord& r) const
{
    const TReportKeys keys = KeysOfReport(r);
    // The keys' cells are fetched together rather than one after the other.
    Prefetch(keys);
    return FindByReport(r, keys);
}

// Returns the passing entry with the lowest position, whichever key led to it. All candidates are
// gone through even after a match, since a later bucket may hold an earlier entry.
ReportEntry* TEntryIndex::FindByReport(const EntrustRecord& r, const TReportKeys& keys) const
{
    const std::uint64_t account = keys.account;
    const std::uint64_t(&ids)[4] = keys.ids;
    const bool sheeted = ids[0] != 0;
    ReportEntry* best = nullptr;
    std::uint64_t bestPosition = 0;
    auto consider = [&](const TSlot& s) {
        // Positions are compared first, so an entry that could not win costs no read of its
        // record. This also drops the current best when another key leads to it again.
        if (best && s.position >= bestPosition)
            return;
        // The entry found is most often indexed again next (its report merged into it): the
        // keys it keeps are fetched while its record is read.
        plat::PrefetchRead(&s.entry->IndexRoom[0]);
        plat::PrefetchRead(&s.entry->IndexRoom[7]);
        // So is the list its report's record is looked for in.
        plat::PrefetchRead(s.entry->Requests);
        plat::PrefetchRead(s.entry->Fills);
        if (EntryByReportPasses(r, *s.entry->Main)) {
            best = s.entry;
            bestPosition = s.position;
        }
    };
    auto considerAll = [&](const TFlatMap<TIdEntries>& table, std::uint64_t id) {
        const TIdEntries* e = table.Find(id);
        if (!e)
            return;
        consider(e->first);
        if (e->more != 0)
            for (const TSlot& s : more_[e->more - 1])
                consider(s);
    };
    // A report with a sheet and an order number searches ids_ for the first and unsheeted_ for the
    // second; one with an order number alone searches both tables for it.
    for (int i = 0; i < 4; ++i) {
        if (ids[i] == 0)
            continue;
        if (i == 0 || !sheeted)
            considerAll(ids_, ids[i]);
        if (i != 0)
            considerAll(unsheeted_, ids[i]);
    }
    // Entries that can pass without a shared identifier are found by account only, so this bucket
    // is searched for every report.
    if (const TBucket* bucket = loose_.Find(account))
        for (const TSlot& s : *bucket)
            consider(s);
    return best;
}
