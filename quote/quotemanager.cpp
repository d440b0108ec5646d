/*
 * Keeps the symbol records of each exchange in a sorted table, with one index across the tables
 * for quick look-ups, and applies quote frames to the records. A frame is decoded into slots
 * beside a list of its ids, its record is found or created, the listed fields are written, and a
 * message goes to the notice thread. Real-time frames also enter a ring and, where a history is
 * open, become ticks. symbolLock_ guards changes to the tables, while the frame path reads the
 * index without it. A loaded symbol file replaces an exchange's whole table, after which the index
 * is rebuilt.
 */
#include "quote/quotemanager.h"

#include "common/quotes/format009.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/messages.h"
#include "platform/core/prefetch.h"
#include "platform/core/stringlist.h"
#include "quote/storefiles.h"

#include <optional>
#include <algorithm>
#include <atomic>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

using records::TQuoteSymbolRecord;
using records::TSymbolKey;
using records::TSymbolRelation;

namespace {

// Quote folders created by the store, below the root, in this order.
const char* const kStoreFolders[] = {
    "Quote/Config",
    "Quote/Symbols",
    "Quote/HistData",
    "Quote/HistData/Tick",
    "Quote/HistData/Minute",
    "Quote/HistData/Day",
    "Quote/HistData/Week",
    "Quote/HistData/Month",
    "Quote/Relation",
    "Quote/HistData/Aboard",
    "Quote/HistData/PriceTable",
    "Quote/Message",
    "Quote/Billboard",
    "Quote/BoardGroup",
};

// "(零股)" in code page 950: the suffix of an odd-lot twin's name.
constexpr char kOddLotSuffix[] = "(\xB9\x73\xAA\xD1)";

// A null code counts as empty. The scan stops after 32 bytes, so a longer text reports 32 and not
// its real length.
std::size_t CodeLength(const char* code)
{
    return code ? ::strnlen(code, 32) : 0;
}

// The searched code as the key text has it: left-justified in 20 columns, padded with spaces.
struct PaddedCode {
    unsigned char bytes[20];
    // "AB" becomes the two letters and 18 spaces; a code longer than 20 bytes is cut to 20.
    explicit PaddedCode(const char* code, std::size_t length)
    {
        // The spaces go in first, so that the copy leaves the padding behind the code.
        std::memset(bytes, ' ', sizeof bytes);
        std::memcpy(bytes, code, std::min(length, sizeof bytes));
    }
};

// Compares a record's key with (exchange, code, sub-exchange) as the key texts "%04X%-20s%04X"
// compare byte by byte; with any sub-exchange only the first two parts count.
int CompareKey(const TQuoteSymbolRecord* r, std::uint16_t exchange, const PaddedCode& code, std::uint16_t subExchange,
               bool anySub)
{
    // Comparing the numbers gives the same order as comparing four-digit hexadecimal texts, since
    // those have a fixed width.
    if (r->Key.exc != exchange)
        return r->Key.exc < exchange ? -1 : 1;
    // Unsigned bytes put code page 950 characters after ASCII, as a byte compare does; with a
    // signed char they would sort first and the binary search would miss.
    const auto* s = reinterpret_cast<const unsigned char*>(r->Key.sno);
    std::size_t i = 0;
    for (; i < sizeof code.bytes && s[i]; ++i)
        if (s[i] != code.bytes[i])
            return s[i] < code.bytes[i] ? -1 : 1;
    // The record's code has ended, so its remaining columns count as spaces. Record "AB" against
    // searched "AB C" is equal in the third column and has a space against 'C' in the fourth, so
    // the record comes first. Codes that differ only in trailing spaces are equal.
    for (; i < sizeof code.bytes; ++i)
        if (code.bytes[i] != ' ')
            return ' ' < code.bytes[i] ? -1 : 1;
    // With anySub a record of sub-exchange 4 matches just as one of sub-exchange 0 does.
    if (anySub || r->Key.sexc == subExchange)
        return 0;
    return r->Key.sexc < subExchange ? -1 : 1;
}

// "No value" in a real field is NaN. A double whose bytes are all 0xFF is a NaN too, so the memset
// calls on the value array and this test agree.
bool IsNumber(double v)
{
    return !std::isnan(v);
}

// Minutes east of UTC as they stand now, daylight saving included.
double LocalOffsetMinutes()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // 480 minutes is UTC+8, used when the local time can't be had.
    if (!::localtime_r(&now, &local))
        return 480;
    // tm_gmtoff is in seconds: 28800 gives 480.
    return static_cast<double>(local.tm_gmtoff) / 60.0;
}

} // namespace

TQuoteManager::TQuoteManager(std::uint32_t noticeThreadId, const std::string& rootFolder)
    : TManager(rootFolder),
      root_(IncludeTrailingPathDelimiter(rootFolder)),
      noticeThreadId_(noticeThreadId),
      symbolLock_("KVRTQ_RegisterRTQuote"),
      loginEchoLock_("KVRTQ_LoginEchoSyncObject"),
      historyLock_("KVRTQ_HistoryDataSyncObject"),
      aboardLock_("KVRTQ_AboardDataSyncObject"),
      priceTableLock_("KVRTQ_PriceTableSyncObject"),
      realTime_(RealTimePayload, RealTimeSlots)
{
    // The two decoders keep their own scheme and table. The frame methods set the scheme of
    // quoteDecoder_ again for each frame, so this is only its starting state.
    quoteDecoder_.SetScheme(0);
    bookDecoder_.SetScheme(1);
    quoteDecoder_.SelectTable(0);
    bookDecoder_.SelectTable(1);
    std::memset(&transferTick_, 0xFF, sizeof transferTick_);
    serverTime_ = CreationTime();
    // The empty parentheses zero the block; without them its bytes would be indeterminate.
    account_.reset(new std::uint8_t[AccountBlockSize]());
    localTimeZoneOffset_ = LocalOffsetMinutes();
    // The folders are made before format009_ is built, as it is given one of them.
    for (const char* folder : kStoreFolders)
        ForceDirectories(plat::ResolvePath(root_ + folder));
    symbolInfo_ = std::make_unique<TStringList>();
    advSymInfo_ = std::make_unique<TStringList>();
    for (auto& list : keyed_)
        list = std::make_unique<TStringList>();
    format009_ = std::make_unique<TFormat009>(plat::ResolvePath(root_ + "Quote/Relation"), std::string());
}

// Frees what the manager owns in a fixed order and reports each stage through the progress
// callback. Each group of records is freed under the lock that belongs to it.
TQuoteManager::~TQuoteManager()
{
    Progress(1, "Free Memory - Format009");
    // An exception leaving a destructor would end the program, so one from format009_ is swallowed
    // and the records below are still freed.
    try {
        format009_.reset();
    } catch (...) {
    }
    Progress(1, "Free Memory - MemoryMapping");
    Progress(1, "Free Memory - Quote01");
    {
        TLockGuard lock(symbolLock_);
        for (TSymbolTable& table : tables_) {
            for (TQuoteSymbolRecord* r : table)
                FreeRecord(r);
            table.clear();
        }
        // The index holds pointers to the records just freed, so it is emptied under the same
        // lock.
        index_.Clear();
    }
    static const char* const kRest[] = {
        "Free Memory - Quote02", "Free Memory - Quote03", "Free Memeory - Quote04", "Free Memory - Quote05",
        "Free Memory - Quote06", "Free Memory - Quote07", "Free Memory - Quote08",  "Free Memory - Quote09",
        "Free Memory - Quote10", "Free Memory - Quote11", "Free Memory - Quote12",  "Free Memory - Quote13",
        "Free Memory - Quote14", "Free Memory - Quote15", "Free Memory - Quote16",  "Free Memory - Quote17",
        "Free Memory - Quote18",
    };
    for (const char* text : kRest)
        Progress(1, text);
    FreeHistories();
    {
        std::lock_guard lock(referenceMutex_);
        // Dividend, property and relation records have their own free functions; a category record
        // is a single block for free().
        for (records::TDividendRecord* r : dividends_)
            storefiles::FreeDividend(r);
        for (records::TCategoryRecord* r : categories_)
            std::free(r);
        for (records::TPropertyRecord* r : properties_)
            storefiles::FreeProperty(r);
        for (records::TRelInfoRecord* r : relations_)
            storefiles::FreeRelation(r);
        dividends_.clear();
        categories_.clear();
        properties_.clear();
        relations_.clear();
    }
    TLockGuard lock(loginEchoLock_);
    loginEcho_.clear();
}

void TQuoteManager::Progress(int phase, const char* text) const
{
    // The callback is optional: without one the progress texts are dropped.
    if (progress_)
        progress_(phase, text);
}

// ---- symbol tables ----------------------------------------------------------------------------

TQuoteManager::TSymbolTable* TQuoteManager::SymbolTable(std::uint32_t exchange)
{
    // Only the low 16 bits count, so callers can pass a bare exchange or a whole key. Key
    // 0x00040001 is exchange 1 with sub-exchange 4 and selects tables_[1].
    const std::uint16_t e = static_cast<std::uint16_t>(exchange & 0xFFFF);
    // Slot 0 is never handed out, so exchange 0 is refused like one past the end.
    if (e == 0 || e >= QuoteExchangeSlots)
        return nullptr;
    return &tables_[e];
}

// Binary search in one sorted table. The caller holds symbolLock_ if the table is shared. On a
// miss, position receives the place where the key would have to be inserted; it stays -1 when the
// table is null or empty or the code is null.
TQuoteSymbolRecord* TQuoteManager::SearchSymbolTable(std::uint32_t key, const char* code, const TSymbolTable* table,
                                                     int* position)
{
    if (position)
        *position = -1;
    if (!table || table->empty() || !code)
        return nullptr;
    const std::uint16_t exchange = static_cast<std::uint16_t>(key & 0xFFFF);
    const std::uint16_t sub = static_cast<std::uint16_t>(key >> 16);
    // Sub-exchange 0xFFFF means "any": the search then gives the first record with that exchange
    // and code.
    const bool any = sub == 0xFFFF;
    const PaddedCode padded(code, CodeLength(code));
    // The 0 is only a placeholder for the value lower_bound insists on; the key searched for is in
    // the captured variables.
    auto it = std::lower_bound(table->begin(), table->end(), 0, [&](const TQuoteSymbolRecord* r, int) {
        return CompareKey(r, exchange, padded, sub, any) < 0;
    });
    if (position)
        *position = static_cast<int>(it - table->begin());
    // lower_bound gives the first record not below the key, which need not be equal to it, hence
    // the second compare.
    if (it != table->end() && CompareKey(*it, exchange, padded, sub, any) == 0)
        return *it;
    return nullptr;
}

// The locked look-up, by binary search in the exchange's table. Null means not found, an exchange
// out of range, or a lock that wasn't obtained.
TQuoteSymbolRecord* TQuoteManager::LookupSymbol(std::uint32_t key, const char* code)
{
    TSymbolTable* table = SymbolTable(key);
    if (!table)
        return nullptr;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return nullptr;
    return SearchSymbolTable(key, code, table, nullptr);
}

// The look-up for the frame path: it asks index_ and takes no lock. It finds a record only if
// index_ was updated along with the tables, as AddSymbol and ResetSymbolRelations do.
TQuoteSymbolRecord* TQuoteManager::FindSymbolUnlocked(std::uint32_t key, const char* code)
{
    if (!SymbolTable(key))
        return nullptr;
    return index_.Find(static_cast<std::uint16_t>(key & 0xFFFF), static_cast<std::uint16_t>(key >> 16), code);
}

// Inserts a record at its sorted place and returns it, or returns the record that already has the
// key. The manager owns the record only when the same pointer comes back; with any other result,
// null included, the caller still has to free its own.
TQuoteSymbolRecord* TQuoteManager::AddSymbol(TQuoteSymbolRecord* record)
{
    if (!record)
        return nullptr;
    TSymbolTable* table = SymbolTable(record->Key.exc);
    if (!table)
        return nullptr;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return nullptr;
    const std::uint32_t key = MakeKey(record->Key.exc, record->Key.sexc);
    // One byte more than the key field, so the code is terminated even if it fills the field.
    char code[sizeof record->Key.sno + 1] = {};
    std::memcpy(code, record->Key.sno, sizeof record->Key.sno);
    int position = -1;
    // A record whose own sub-exchange is 0xFFFF searches as "any", so it counts as a duplicate of
    // any record with the same exchange and code.
    if (TQuoteSymbolRecord* existing = SearchSymbolTable(key, code, table, &position))
        return existing;
    // Position -1 comes from an empty table, where the end is the only place. Elsewhere, inserting
    // at the position found keeps the order that the searches rely on.
    table->insert(position < 0 ? table->end() : table->begin() + position, record);
    index_.Add(record);
    symbolsChanged_ = true;
    return record;
}

// Makes a record with an empty relation and two empty window lists, in no table yet. The code is
// cut to the key field, so callers check its length first. Null when any of the allocations fails,
// with nothing left behind.
TQuoteSymbolRecord* TQuoteManager::NewRecord(std::uint32_t key, const char* code)
{
    auto* r = static_cast<TQuoteSymbolRecord*>(std::calloc(1, sizeof(TQuoteSymbolRecord)));
    if (!r)
        return nullptr;
    auto* bytes = reinterpret_cast<std::uint8_t*>(r);
    // All bytes 0xFF make the real fields NaN and the 32-bit counters 0xFFFFFFFF, the marks for
    // "no value"; the zeros from calloc would read as real prices.
    std::memset(bytes + records::kQuoteValuesBegin, 0xFF, records::kQuoteValuesEnd - records::kQuoteValuesBegin);
    r->Key.exc = static_cast<std::uint16_t>(key & 0xFFFF);
    r->Key.sexc = static_cast<std::uint16_t>(key >> 16);
    // The last byte of the field is never written and stays zero from calloc, so the code is
    // terminated.
    std::strncpy(r->Key.sno, code, sizeof r->Key.sno - 1);
    auto* relation = static_cast<TSymbolRelation*>(std::calloc(1, sizeof(TSymbolRelation)));
    TWindowList* quotes = new (std::nothrow) TWindowList();
    TWindowList* bidAsk = new (std::nothrow) TWindowList();
    // free() and delete both accept null, so one branch cleans up whichever of the three
    // allocations failed.
    if (!relation || !quotes || !bidAsk) {
        std::free(relation);
        delete quotes;
        delete bidAsk;
        std::free(r);
        return nullptr;
    }
    relation->Key = r->Key;
    relation->QuoteList = quotes;
    relation->BidAskList = bidAsk;
    r->Relation = relation;
    return r;
}

// Frees the record, its relation and the two window lists. The lists come from new and the other
// two from calloc, so each goes back its own way. Twin, ExchClass and the history pointers are
// left alone, since they point to things the record doesn't own.
void TQuoteManager::FreeRecord(TQuoteSymbolRecord* record)
{
    if (!record)
        return;
    if (TSymbolRelation* relation = record->Relation) {
        delete static_cast<TWindowList*>(relation->QuoteList);
        delete static_cast<TWindowList*>(relation->BidAskList);
        std::free(relation);
    }
    std::free(record);
}

// Creates a record for a code the tables lack and adds it. Null for an exchange out of range, an
// empty or overlong code, or failed memory. If another record got the key first, that one is
// returned.
TQuoteSymbolRecord* TQuoteManager::CreateSymbol(std::uint32_t key, const char* code)
{
    const std::size_t length = CodeLength(code);
    if (!SymbolTable(key) || length == 0 || length >= sizeof(TSymbolKey::sno))
        return nullptr;
    // A leading underscore marks an odd-lot code, which is built from its board-lot record and not
    // from scratch.
    if (code[0] == '_')
        return CreateBitsSymbol(key, code, nullptr);
    TQuoteSymbolRecord* r = NewRecord(key, code);
    if (!r)
        return nullptr;
    // The first exchange-class entry of the exchange, when the exchange files gave one.
    records::TExchClassEntry* cls = nullptr;
    // Only the exchange is compared here. ResetSymbolRelations also matches the class text,
    // against a field that a record made from a bare code doesn't have yet.
    for (records::TExchClassEntry* e : exchangeClasses_)
        if (e->Exchange == r->Key.exc) {
            cls = e;
            break;
        }
    r->Relation->ExchClass = cls;
    if (cls) {
        r->PDATE = cls->dtDate;
        // VDATE never starts before PDATE: if vdDate is the earlier one, both become dtDate.
        r->VDATE = std::max(cls->vdDate, r->PDATE);
    }
    TQuoteSymbolRecord* inserted = AddSymbol(r);
    // Either the key was there already or the insert failed; the new record is in no table, so it
    // is freed here.
    if (inserted != r)
        FreeRecord(r);
    return inserted;
}

// Creates the odd-lot twin of a board-lot record, such as "_1234" for "1234", taking over its
// description and relation but not its quotes. The two records then point at each other through
// Twin. Null if there is no board lot to copy from.
TQuoteSymbolRecord* TQuoteManager::CreateBitsSymbol(std::uint32_t key, const char* code, TQuoteSymbolRecord* boardLot)
{
    const std::size_t length = CodeLength(code);
    if (!SymbolTable(key) || length < 2 || length >= sizeof(TSymbolKey::sno) || code[0] != '_')
        return nullptr;
    // code + 1 skips the underscore. Any sub-exchange will do, as the twin's key needn't name the
    // board lot's.
    if (!boardLot)
        boardLot = FindSymbolUnlocked(MakeKey(static_cast<std::uint16_t>(key & 0xFFFF), 0xFFFF), code + 1);
    if (!boardLot)
        return nullptr;
    TQuoteSymbolRecord* r = NewRecord(key, code);
    if (!r)
        return nullptr;
    // The descriptive header, from UpdateCount to the value array.
    constexpr std::size_t from = offsetof(TQuoteSymbolRecord, UpdateCount);
    // The copy ends where the value array begins, so the twin's prices keep the "no value" marks
    // from NewRecord.
    std::memcpy(reinterpret_cast<std::uint8_t*>(r) + from, reinterpret_cast<const std::uint8_t*>(boardLot) + from,
                records::kQuoteValuesBegin - from);
    r->UpdateCount = 0;
    char name[sizeof r->name] = {}; // the bytes after the text are copied too
    // Name "ABC" gets the six-byte suffix directly behind it. The precision stops the read at the
    // end of the field if the name has no terminator, and snprintf cuts the result to the field's
    // size.
    std::snprintf(name, sizeof name, "%.*s%s", static_cast<int>(::strnlen(boardLot->name, sizeof boardLot->name)),
                  boardLot->name, kOddLotSuffix);
    std::memcpy(r->name, name, sizeof name);
    TSymbolRelation* relation = r->Relation;
    // The assignment below overwrites the whole relation, so the twin's own lists are set aside
    // and put back. Sharing the board lot's lists would make FreeRecord delete them twice.
    void* quotes = relation->QuoteList;
    void* bidAsk = relation->BidAskList;
    *relation = *boardLot->Relation;
    // Histories and subscription states belong to one symbol, so the twin starts without them.
    relation->HistData = nullptr;
    relation->HistMatch = nullptr;
    relation->QuoteSubscribed = 0;
    relation->BidAskSubscribed = 0;
    relation->Key = r->Key;
    relation->QuoteList = quotes;
    relation->BidAskList = bidAsk;
    relation->Twin = boardLot;
    TQuoteSymbolRecord* inserted = AddSymbol(r);
    if (inserted != r) {
        FreeRecord(r);
        return inserted;
    }
    // The back link is set only once the twin is in the table; set earlier, it could point to a
    // record freed above.
    boardLot->Relation->Twin = r;
    return r;
}

// Takes over the records loaded for one exchange, drops those that are unusable, gives the rest
// fresh relations and puts them in place of the exchange's table. The records belong to this
// method from the call on, so the ones it doesn't keep are freed. Returns the number kept, or 0
// for an exchange out of range.
int TQuoteManager::ResetSymbolRelations(int exchange, TSymbolTable loaded)
{
    TSymbolTable* table = SymbolTable(static_cast<std::uint32_t>(exchange));
    if (!table) {
        for (TQuoteSymbolRecord* r : loaded) {
            // Relation is cleared before the free, as FreeRecord would otherwise follow a pointer
            // that came with the loaded data.
            if (r)
                r->Relation = nullptr;
            FreeRecord(r);
        }
        return 0;
    }
    TSymbolTable kept;
    for (TQuoteSymbolRecord* r : loaded) {
        if (!r)
            continue;
        r->Relation = nullptr; // a heap address from another run: meaningless
        // Flag 999 is what MarkSymbolsWithdrawn writes. An ldate of 0 means no last date, so only
        // a set one that lies before PDATE drops the record.
        const bool withdrawn =
            r->tsts == 'T' || r->flag < 0 || r->flag == 999 || (r->ldate != 0 && r->ldate < r->PDATE);
        const std::size_t codeLength = ::strnlen(r->Key.sno, sizeof r->Key.sno);
        // A record filed under another exchange would break the sorting by key, and a code without
        // a terminator can't be handled as text.
        if (withdrawn || r->Key.exc != exchange || codeLength == 0 || codeLength >= sizeof r->Key.sno) {
            FreeRecord(r);
            symbolsChanged_ = true;
            continue;
        }
        auto* relation = static_cast<TSymbolRelation*>(std::calloc(1, sizeof(TSymbolRelation)));
        TWindowList* quotes = new (std::nothrow) TWindowList();
        TWindowList* bidAsk = new (std::nothrow) TWindowList();
        if (!relation || !quotes || !bidAsk) {
            std::free(relation);
            delete quotes;
            delete bidAsk;
            FreeRecord(r);
            continue;
        }
        relation->Key = r->Key;
        relation->QuoteList = quotes;
        relation->BidAskList = bidAsk;
        r->Relation = relation;
        if (r->Key.exc == 1 && r->Key.sexc == 4)
            subExchange4_ = true;
        kept.push_back(r);
    }
    // Exchange-class entries: the first that fits each record, and its dates.
    for (records::TExchClassEntry* e : exchangeClasses_) {
        if (e->Exchange != exchange)
            continue;
        // An empty class text or a lone "-" fits every record of the exchange; any other text has
        // to equal the record's comn.
        const std::size_t textLength = ::strnlen(e->ClassText, sizeof e->ClassText);
        const bool anyClass = textLength == 0 || (textLength == 1 && e->ClassText[0] == '-');
        for (TQuoteSymbolRecord* r : kept) {
            if (!anyClass && std::strncmp(r->comn, e->ClassText, sizeof e->ClassText) != 0)
                continue;
            // The first entry that fits stays. Later fitting ones go through the same lines, but
            // with the first entry's dates, so taking the maximum again changes nothing.
            if (!r->Relation->ExchClass)
                r->Relation->ExchClass = e;
            const records::TExchClassEntry* cls = r->Relation->ExchClass;
            r->PDATE = std::max(r->PDATE, cls->dtDate);
            // Dates only move forward, and VDATE ends up no earlier than PDATE, which was raised
            // one line above.
            r->VDATE = std::max(std::max(r->VDATE, cls->vdDate), r->PDATE);
            r->UpdateCount = 0;
            r->BIDASKTIME = 0;
        }
    }
    // Stable, so records with equal keys keep their loaded order and the step below can keep the
    // first. The order has to be that of CompareKey, because SearchSymbolTable searches by it.
    std::stable_sort(kept.begin(), kept.end(), [](const TQuoteSymbolRecord* a, const TQuoteSymbolRecord* b) {
        const PaddedCode code(b->Key.sno, ::strnlen(b->Key.sno, sizeof b->Key.sno));
        return CompareKey(a, b->Key.exc, code, b->Key.sexc, false) < 0;
    });
    // A key twice in one file: the first record stays.
    TSymbolTable unique;
    for (TQuoteSymbolRecord* r : kept) {
        // After the sort, equal keys are neighbours, so comparing with the last record kept is
        // enough.
        if (!unique.empty()) {
            const PaddedCode code(r->Key.sno, ::strnlen(r->Key.sno, sizeof r->Key.sno));
            if (CompareKey(unique.back(), r->Key.exc, code, r->Key.sexc, false) == 0) {
                FreeRecord(r);
                continue;
            }
        }
        unique.push_back(r);
    }
    kept.swap(unique);
    {
        TLockGuard lock(symbolLock_);
        for (TQuoteSymbolRecord* old : *table)
            FreeRecord(old);
        *table = kept;
        // The index covers all exchanges and still points to the old records just freed, so it is
        // emptied and filled again from every table, under the same lock as the swap.
        index_.Clear();
        for (const TSymbolTable& t : tables_)
            for (TQuoteSymbolRecord* r : t)
                index_.Add(r);
    }
    // Odd-lot twins of exchange 1 (sub-exchange 4 has none).
    if (exchange == 1) {
        for (TQuoteSymbolRecord* r : kept) {
            if (r->Key.sexc == 4)
                continue;
            // The partner's code differs only by the underscore: "1234" looks for "_1234" and
            // "_1234" for "1234". This needs the rebuilt index; without a partner Twin becomes
            // null.
            const std::string twin = r->Key.sno[0] == '_' ? std::string(r->Key.sno + 1) : "_" + std::string(r->Key.sno);
            r->Relation->Twin = FindSymbolUnlocked(MakeKey(1, 0xFFFF), twin.c_str());
        }
    }
    return static_cast<int>(kept.size());
}

// Stores a copy of the entry and returns its address. Each entry is its own allocation, so the
// pointers that records keep in ExchClass stay valid when the vectors grow.
records::TExchClassEntry* TQuoteManager::AddExchangeClass(const records::TExchClassEntry& entry)
{
    auto owned = std::make_unique<records::TExchClassEntry>(entry);
    records::TExchClassEntry* e = owned.get();
    std::lock_guard lock(classesMutex_);
    classStorage_.push_back(std::move(owned));
    exchangeClasses_.push_back(e);
    return e;
}

// The vector is a copy but the entries are shared: a later SetExchangeClassFlags shows through
// these pointers.
std::vector<records::TExchClassEntry*> TQuoteManager::ExchangeClasses() const
{
    std::lock_guard lock(classesMutex_);
    return exchangeClasses_;
}

// Copies the entries themselves under the lock, so the result doesn't change with later updates.
std::vector<records::TExchClassEntry> TQuoteManager::ExchangeClassCopies() const
{
    std::lock_guard lock(classesMutex_);
    std::vector<records::TExchClassEntry> out;
    out.reserve(exchangeClasses_.size());
    for (const records::TExchClassEntry* e : exchangeClasses_)
        out.push_back(*e);
    return out;
}

void TQuoteManager::SetExchangeClassFlags(std::int32_t flag)
{
    std::lock_guard lock(classesMutex_);
    for (records::TExchClassEntry* e : exchangeClasses_)
        e->Flag = flag;
}

// Resets the exchange's clock and time slot and, with clearValues, empties the value arrays of its
// records. An entry narrows this to its sub-exchange and class text; null means the whole
// exchange.
void TQuoteManager::ClearQuotes(int exchange, const records::TExchClassEntry* entry, bool clearValues)
{
    TSymbolTable* table = SymbolTable(static_cast<std::uint32_t>(exchange));
    if (!table)
        return;
    exchangeClock_[exchange] = 0;
    exchangeTimeSlot_[exchange] = 0;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    const std::size_t textLength = entry ? ::strnlen(entry->ClassText, sizeof entry->ClassText) : 0;
    for (TQuoteSymbolRecord* r : *table) {
        if (entry) {
            if (r->Key.exc != entry->Exchange)
                continue;
            // Sub-exchange 0xFFFF in the entry fits all; otherwise it has to be equal.
            if (entry->SubExchange != 0xFFFF && r->Key.sexc != entry->SubExchange)
                continue;
            // A class text of two or more characters has to occur somewhere in the code; a shorter
            // one doesn't narrow the choice.
            if (textLength > 1 && !std::strstr(r->Key.sno, std::string(entry->ClassText, textLength).c_str()))
                continue;
        }
        if (clearValues) {
            // Both prices lie in the range about to be overwritten, so they are read first.
            const double last = r->LAST;
            const double prev = r->PREV;
            auto* bytes = reinterpret_cast<std::uint8_t*>(r);
            std::memset(bytes + records::kQuoteValuesBegin, 0xFF,
                        records::kQuoteValuesEnd - records::kQuoteValuesBegin);
            // The last price becomes the previous one: LAST 105 and PREV 100 leave PREV 105.
            // Without a LAST, the old PREV of 100 is put back.
            r->PREV = IsNumber(last) ? last : prev;
        }
    }
}

// Marks the records of one exchange, or of all for -1. They stay in their tables and can still be
// found; ResetSymbolRelations drops records with this flag when it is given them.
void TQuoteManager::MarkSymbolsWithdrawn(int exchange)
{
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    for (int e = 1; e < QuoteExchangeSlots; ++e) {
        if (exchange != -1 && e != exchange)
            continue;
        for (TQuoteSymbolRecord* r : tables_[e])
            r->flag = 999;
    }
}

bool TQuoteManager::HasSymbols()
{
    TLockGuard lock(symbolLock_);
    for (const TSymbolTable& t : tables_)
        if (!t.empty())
            return true;
    return false;
}

// A copy fit for a file: the relation is a heap address that means nothing to another run, so it
// is cleared in the copy and the live record keeps its own.
TQuoteSymbolRecord TQuoteManager::FileImageOf(const TQuoteSymbolRecord& record)
{
    TQuoteSymbolRecord image = record;
    image.Relation = nullptr;
    return image;
}

TWindowList* TQuoteManager::QuoteList(const TQuoteSymbolRecord* record)
{
    return record && record->Relation ? static_cast<TWindowList*>(record->Relation->QuoteList) : nullptr;
}

TWindowList* TQuoteManager::BidAskList(const TQuoteSymbolRecord* record)
{
    return record && record->Relation ? static_cast<TWindowList*>(record->Relation->BidAskList) : nullptr;
}

// ---- look-ups -----------------------------------------------------------------------------------

TQuoteSymbolRecord* TQuoteManager::FindSymbol(const TSymbolKey& key)
{
    char code[sizeof key.sno + 2] = {};
    const std::size_t length = ::strnlen(key.sno, sizeof key.sno);
    // On exchange 16 a code that starts with neither "FI" nor '2' is looked up with a '2' in
    // front: "ABC" becomes "2ABC". The buffer has room for this extra byte and the terminator.
    if (key.exc == 16 && std::strncmp(key.sno, "FI", 2) != 0 && key.sno[0] != '2') {
        code[0] = '2';
        std::memcpy(code + 1, key.sno, length);
    } else {
        std::memcpy(code, key.sno, length);
    }
    // A code that fills the key field leaves no room for its terminator, and no table holds such a
    // record.
    if (CodeLength(code) >= sizeof key.sno)
        return nullptr;
    return LookupSymbol(MakeKey(key.exc, key.sexc), code);
}

// Copies the table's pointers, not the records. They are valid until ResetSymbolRelations replaces
// that exchange's table. Empty for an exchange out of range or when the lock isn't obtained.
std::vector<TQuoteSymbolRecord*> TQuoteManager::CollectSymbols(int exchange)
{
    std::vector<TQuoteSymbolRecord*> out;
    if (exchange <= 0 || exchange >= QuoteExchangeSlots)
        return out;
    TLockGuard lock(symbolLock_);
    if (lock)
        out = tables_[exchange];
    return out;
}

// Finds the records whose code starts with the text, in all exchanges. Only if there are none does
// it try the start of the names, and the result is sorted by code in both cases.
std::vector<TQuoteSymbolRecord*> TQuoteManager::SymbolBoard(const char* text)
{
    std::vector<TQuoteSymbolRecord*> out;
    const std::size_t length = CodeLength(text);
    if (length == 0)
        return out;
    {
        TLockGuard lock(symbolLock_);
        if (!lock)
            return out;
        for (const TSymbolTable& table : tables_) {
            // Within a table the codes are sorted, so the records with the prefix are adjacent.
            const auto first = std::partition_point(table.begin(), table.end(), [&](const TQuoteSymbolRecord* r) {
                return std::strncmp(r->Key.sno, text, length) < 0;
            });
            // Starts from the first match, so it finds the end of the run: text "12" gives
            // everything from "12" up to, but not including, "13".
            const auto last = std::partition_point(first, table.end(), [&](const TQuoteSymbolRecord* r) {
                return std::strncmp(r->Key.sno, text, length) == 0;
            });
            out.insert(out.end(), first, last);
        }
        // Names aren't sorted, so this fallback looks at each record.
        if (out.empty())
            for (const TSymbolTable& table : tables_)
                for (TQuoteSymbolRecord* r : table)
                    if (std::strncmp(r->name, text, length) == 0)
                        out.push_back(r);
    }
    // The matches come table by table; sorting mixes the exchanges into one list by code.
    std::sort(out.begin(), out.end(), [](const TQuoteSymbolRecord* a, const TQuoteSymbolRecord* b) {
        return std::strncmp(a->Key.sno, b->Key.sno, sizeof a->Key.sno) < 0;
    });
    return out;
}

// Takes a ring position such as RealTimeQuote puts in its second notice. The read counts only if
// the ring answers with the very position asked for; a negative position fails whatever it
// answers.
bool TQuoteManager::GetRealTimeField(std::int32_t position, TRealTimeEntry& entry)
{
    return realTime_.Read(position, &entry) == position && position >= 0;
}

std::int32_t TQuoteManager::ExchangeClock(int exchange) const
{
    return exchange >= 0 && exchange < QuoteExchangeSlots ? exchangeClock_[exchange] : -1;
}

void TQuoteManager::ClearLoginEcho()
{
    TLockGuard lock(loginEchoLock_);
    if (lock)
        loginEcho_.clear();
}

// Returns the index to pass to LoginEcho, or -1 if the lock isn't obtained. ClearLoginEcho makes
// earlier indexes invalid, as numbering then starts at 0 again.
int TQuoteManager::AddLoginEcho(const std::string& text)
{
    TLockGuard lock(loginEchoLock_);
    if (!lock)
        return -1;
    loginEcho_.push_back(text);
    return static_cast<int>(loginEcho_.size()) - 1;
}

// Errors come back as text in place of the echo: -1 gives "Index Error : -1". A lock that isn't
// obtained gives the same text as an index past the end.
std::string TQuoteManager::LoginEcho(int index)
{
    if (index < 0)
        return "Index Error : " + std::to_string(index);
    TLockGuard lock(loginEchoLock_);
    if (!lock || index >= static_cast<int>(loginEcho_.size()))
        return "Index out of bounds : " + std::to_string(index);
    return loginEcho_[static_cast<std::size_t>(index)];
}

// Kinds count from 1: 1 is "Quote" and 7 is "Quote\News"; others give null. The paths are relative
// to the root and are static strings, not to be freed.
const char* TQuoteManager::QuotePath(int kind)
{
    static const char* const kPaths[] = {"Quote",           "Quote\\Config",           "Quote\\Symbols",
                                         "Quote\\HistData", "Quote\\HistData\\Aboard", "Quote\\Message",
                                         "Quote\\News"};
    return kind >= 1 && kind <= 7 ? kPaths[kind - 1] : nullptr;
}

void TQuoteManager::Post(TQuoteSymbolRecord* record, LPARAM lParam) const
{
    // Thread id 0 means nobody listens. The message carries the record's address, not a copy, so
    // the receiver sees the record as it is when it reads it.
    if (noticeThreadId_)
        PostThreadMessage(noticeThreadId_, WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(record), lParam);
}

// ---- the real-time quote ---------------------------------------------------------------------------

namespace {

// The ids whose value the real-time quote's first pass does more with than keep it in its slots.
constexpr std::uint64_t kRealTimeSpecialIds = [] {
    // One bit per id, so the sink sorts out the four with a shift and a test: 21 is added up, 49
    // is scaled, 54 keeps its previous value and 58 selects the record.
    std::uint64_t bits = 0;
    for (int id : {21, 49, 54, 58})
        bits |= std::uint64_t{1} << id;
    return bits;
}();

// Asks for the lines of a record's header and value array that a real-time update writes (the
// look-up reads its index slot alone): they come while the frame is decoded, instead of each
// stalling the update.
inline void PrefetchQuoteLines(const TQuoteSymbolRecord* r)
{
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, UpdateCount)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, PriceDecimals)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, TTIME)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, LAST)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, NET)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, PREV)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, BID)>(r);
    plat::PrefetchWriteAt<offsetof(TQuoteSymbolRecord, ASKSIZE)>(r);
}

// What the first pass of a real-time frame leaves for the second, beside the update list. A
// slot is read only for an id the frame listed (the first pass wrote it), apart from the slots
// read before or without their id, which start at their no-value mark. Not filling the rest
// saves most of a short frame's time; the ids past Count are never written either: the ring
// keeps the filled part and reads the rest back as zeros (clearing the whole entry first cost a
// sixth of a short frame's time).
struct TRealTimeFields {
    double real[63];
    std::int32_t integer[63];
    TRealTimeEntry entry;
    std::int32_t svalPrevious = -1;
    std::uint16_t subExchange = 0xFFFF;
    bool value21Seen = false;

    TRealTimeFields()
    {
        // The limits are checked as a pair even if the frame brings only one, so both need a
        // defined start.
        real[43] = real[44] = QuoteNoValue();
        // -1 tells the sink that no id 54 has come yet.
        integer[54] = -1;
        entry.Kind = 0;
        entry.Count = 0;
        entry.Zero = 0;
    }
};

// The decoder's sink for the first pass: every field into its slots and the update list, in
// the order decoded. Inlined into the decoder's loop: a call per field would cost a fifth of
// the frame.
struct TRealTimeSink {
    TRealTimeFields& f;
    const TDecodeQuote& d;
    std::uint32_t count = 0; // ids in the update list

    bool Room() const { return count < std::size(f.entry.Ids); }

    // A field of the decoder's short way: an id of 1..62 outside kRealTimeSpecialIds, which the
    // list has room for. Returns whether it has room for another.
    __attribute__((always_inline)) bool Short(std::uint32_t id, std::uint32_t v, double value)
    {
        f.entry.Ids[count++] = static_cast<std::int16_t>(id);
        // Both slots: the second pass reads real[] for the real fields and integer[] for the
        // integer ones, and neither slot of any other id.
        f.real[id] = value;
        f.integer[id] = static_cast<std::int32_t>(v);
        return count < std::size(f.entry.Ids);
    }

    // Gets one decoded field; returning false stops the decoding. An id of 63 or more has no slot,
    // so it is only listed, for the readers of the ring.
    bool operator()(int result, std::int32_t id, std::int32_t v, double value)
    {
        if (id < 0 || id > 0x7FFF)
            return true; // an escaped id that no list slot can hold
        if (count >= std::size(f.entry.Ids))
            return false; // the update list is full: the rest of the frame is not applied
        if (id >= static_cast<std::int32_t>(std::size(f.real))) {
            f.entry.Ids[count++] = static_cast<std::int16_t>(id);
            return true; // only listed
        }
        if (!(kRealTimeSpecialIds >> id & 1)) {
            Short(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(v), result == 2 ? value : QuoteNoValue());
            return true;
        }
        f.entry.Ids[count++] = static_cast<std::int16_t>(id);
        switch (id) {
        case 49:
            // ASSET comes as an integer; the record keeps it as a real number with the frame's
            // decimal places.
            f.real[id] = static_cast<std::uint32_t>(v) / decodequote::kDivisors[d.Decimals()];
            break;
        case 58:
            f.subExchange = static_cast<std::uint16_t>(v & 0xFFFF);
            break;
        case 21:
            // The first value counts thousands and the later ones are added as they are: 5
            // followed by 250 gives 5250. The sums are done unsigned, so an overflow wraps and
            // isn't undefined.
            f.integer[21] = f.value21Seen
                ? static_cast<std::int32_t>(static_cast<std::uint32_t>(f.integer[21]) + static_cast<std::uint32_t>(v))
                : static_cast<std::int32_t>(static_cast<std::uint32_t>(v) * 1000u);
            f.value21Seen = true;
            break;
        case 54:
            // Keeps the last two values: 10 followed by 20 leaves 10 in svalPrevious and 20 in the
            // slot. A single value leaves svalPrevious at -1.
            if (f.integer[54] != -1)
                f.svalPrevious = f.integer[54];
            f.integer[54] = v;
            break;
        default:
            break;
        }
        return true;
    }
};

// The first pass. Its loop makes no calls, so it keeps what it needs in registers.
__attribute__((always_inline)) inline void DecodeRealTimeFields(TDecodeQuote& d, const std::uint8_t* body,
                                                                std::int32_t start, std::int32_t length,
                                                                TRealTimeFields& f)
{
    TRealTimeSink sink{f, d};
    d.ForEach(body, start, length, sink, kRealTimeSpecialIds);
    f.entry.Count = static_cast<std::uint8_t>(sink.count);
}

} // namespace

// Applies one real-time frame. n is the index of the frame's last byte, so its length is n + 1.
// Returns 1 when a record was updated, and 0 for a frame without its decimals byte or a symbol
// that can be neither found nor created. The decoder is a shared member, set up anew for each
// frame, so frames have to be handled one at a time.
int TQuoteManager::RealTimeQuote(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    const std::uint8_t format = body[0];
    const bool twoByte = format == 19;
    // Format 19 has a second byte before the decimals, so its fields start at 3 and no longer at
    // 2.
    const std::uint32_t start = twoByte ? 3 : 2;
    if (n + 1 < start)
        return 0; // no decimals byte
    TDecodeQuote& d = quoteDecoder_;
    d.SetScheme(twoByte ? 1 : 0);
    d.SetDecimals(twoByte ? body[2] : body[1]);
    const std::int16_t decimals = static_cast<std::int16_t>(d.Decimals());
    const std::uint8_t secondByte = twoByte ? 1 : body[1];

    // The record the frame names when it names no sub-exchange, looked up before the fields
    // are decoded: its lines are on their way while the decoder works. A frame that names a
    // sub-exchange looks again.
    TQuoteSymbolRecord* anySub = FindSymbolUnlocked(MakeKey(exchange, 0xFFFF), code);
    if (anySub)
        PrefetchQuoteLines(anySub);

    TRealTimeFields f;
    DecodeRealTimeFields(d, body, static_cast<std::int32_t>(start), static_cast<std::int32_t>(n) + 1, f);
    const TRealTimeEntry& entry = f.entry;
    // TTIME goes through the exchange's clock, which keeps the frame's last one.
    std::int32_t* clock = exchange < QuoteExchangeSlots ? &exchangeClock_[exchange] : nullptr;
    const double* real = f.real;
    const std::int32_t* integer = f.integer;
    const double nan = QuoteNoValue();

    const std::uint32_t key = MakeKey(exchange, f.subExchange);
    TQuoteSymbolRecord* r = f.subExchange == 0xFFFF ? anySub : FindSymbolUnlocked(key, code);
    // A symbol not seen before is created by its first frame. That fails only for a bad exchange
    // or code, an odd-lot code without a board lot, or an insert or allocation that fails.
    if (!r)
        r = CreateSymbol(key, code);
    if (!r) {
        // The clock moves all the same.
        for (std::uint8_t i = 0; clock && i < entry.Count; ++i)
            if (entry.Ids[i] == 15)
                *clock = f.integer[15];
        if (plat::DebugOutputEnabled()) {
            char line[128];
            std::snprintf(line, sizeof line, "<KVPLK><Fmt=01><Symbol doesn't exists.><exch=%d><sno=%s>", exchange,
                          code);
            OutputDebugString(line);
        }
        return 0;
    }
    std::optional<TLockGuard> fields;
    fields.emplace(recordFieldsLock_);
    r->PriceDecimals = decimals;

    // The limits stand together (the frame's last ones), and on exchange 1 not over 9000 apart.
    auto ceilFloorOk = [&] {
        // A frame with only one limit fails this test, as the other is still NaN, and the one it
        // brought is stored as "no value". On exchange 1, limits of 10000 and 500 are 9500 apart
        // and both are dropped.
        return IsNumber(real[43]) && IsNumber(real[44]) && !(exchange == 1 && real[43] - real[44] > 9000);
    };
    auto netFromLast = [&] {
        // LAST 105 and PREV 100 give NET 5 and NETPCT 5. A PREV of 0 still gives a NET but no
        // percentage, which avoids the division by zero.
        r->NET = IsNumber(r->LAST) && IsNumber(r->PREV) ? r->LAST - r->PREV : nan;
        r->NETPCT = IsNumber(r->PREV) && r->PREV != 0 && IsNumber(r->NET) ? r->NET * 100 / r->PREV : nan;
    };
    // The ids of the update's tick, if it makes one (RecordRealTimeTick).
    std::uint64_t tickIds = 0;
    // The ids are applied in the frame's order, which matters where two touch the same field: id
    // 18 after id 4 replaces the computed NET, while id 4 after id 18 computes it again. A
    // repeated id finds its final slot value each time.
    for (std::uint8_t i = 0; i < entry.Count; ++i) {
        const std::int16_t id = entry.Ids[i];
        switch (id) {
        case 1:
            r->OPEN = real[1];
            break;
        case 2:
            r->HIGH = real[2];
            break;
        case 3:
            r->LOW = real[3];
            break;
        case 4:
            r->LAST = real[4];
            netFromLast();
            break;
        case 5:
            r->PREV = real[5];
            netFromLast();
            break;
        case 6:
            r->BID = real[6];
            break;
        case 7:
            r->ASK = real[7];
            break;
        case 8:
            r->VOLUME = static_cast<std::uint32_t>(integer[8]);
            // RecordRealTimeTick may read an integer slot only if its id was in the frame, as the
            // others hold indeterminate values. These bits tell it which of 8, 10, 20 and 38 were.
            tickIds |= std::uint64_t{1} << 8;
            break;
        case 9:
            r->OPENINT = static_cast<std::uint32_t>(integer[9]);
            break;
        case 10:
            r->SIZE = static_cast<std::uint32_t>(integer[10]);
            tickIds |= std::uint64_t{1} << 10;
            break;
        case 11:
            r->BIDSIZE = static_cast<std::uint32_t>(integer[11]);
            break;
        case 12:
            r->ASKSIZE = static_cast<std::uint32_t>(integer[12]);
            break;
        case 15:
            if (clock) {
                *clock = integer[15];
                r->TTIME = static_cast<std::uint32_t>(*clock);
            }
            break;
        // Not stored in the record: it only steers whether the update becomes a tick.
        case 20:
            tickIds |= std::uint64_t{1} << 20;
            break;
        case 18:
            r->NET = real[18];
            break;
        case 19:
            r->NETPCT = real[19];
            break;
        case 21:
            r->Value21 = static_cast<std::uint32_t>(integer[21]);
            break;
        case 22:
            r->PSVOLUME = static_cast<std::uint32_t>(integer[22]);
            break;
        case 23:
            r->FUTTRDSTAT = static_cast<std::uint16_t>(integer[23]);
            break;
        case 24:
            r->POPENINT = static_cast<std::uint32_t>(integer[24]);
            break;
        case 25:
            r->Value25 = static_cast<std::uint32_t>(integer[25]);
            break;
        // Both ids write the same field, so the later one in the frame wins.
        case 27:
        case 29:
            r->AVGPRC = real[id];
            break;
        case 30:
            r->LOT = static_cast<std::uint32_t>(integer[30]);
            break;
        case 31:
            r->BIDLOT = static_cast<std::uint32_t>(integer[31]);
            break;
        case 32:
            r->ASKLOT = static_cast<std::uint32_t>(integer[32]);
            break;
        case 35:
            r->ESVAL = static_cast<std::uint32_t>(integer[35]);
            break;
        case 36:
            r->Value36 = static_cast<std::uint32_t>(integer[36]);
            break;
        case 38:
            r->MATCHTYPE = static_cast<std::uint32_t>(integer[38]);
            tickIds |= std::uint64_t{1} << 38;
            break;
        case 40:
            r->BTRADE = static_cast<std::uint32_t>(integer[40]);
            break;
        case 41:
            r->ATRADE = static_cast<std::uint32_t>(integer[41]);
            break;
        case 43:
            r->CEIL = ceilFloorOk() ? real[43] : nan;
            break;
        case 44:
            r->FLOOR = ceilFloorOk() ? real[44] : nan;
            break;
        case 45:
            r->POPEN = real[45];
            break;
        case 46:
            r->PHIGH = real[46];
            break;
        case 47:
            r->PLOW = real[47];
            break;
        case 48:
            r->PVOL = static_cast<std::uint32_t>(integer[48]);
            break;
        case 49:
            r->wght = real[49];
            break;
        case 50:
            r->BTL = static_cast<std::uint32_t>(integer[50]);
            break;
        case 51:
            r->ATL = static_cast<std::uint32_t>(integer[51]);
            break;
        case 52:
            r->WARN = static_cast<std::uint16_t>(integer[52]);
            break;
        case 53:
            r->SETTP = real[53];
            break;
        case 54:
            // The frame's last value goes to SvalLow and the one before it to SvalHigh, which
            // reads 0xFFFFFFFF if the frame had only one.
            r->SvalLow = static_cast<std::uint32_t>(integer[54]);
            r->SvalHigh = static_cast<std::uint32_t>(f.svalPrevious);
            break;
        case 55:
            r->BIDVOLUME = static_cast<std::uint32_t>(integer[55]);
            break;
        case 56:
            r->ASKVOLUME = static_cast<std::uint32_t>(integer[56]);
            break;
        case 62:
            // The date only moves forward; an equal or earlier one is ignored.
            if (static_cast<std::uint32_t>(integer[62]) > r->VDATE)
                r->VDATE = static_cast<std::uint32_t>(integer[62]);
            break;
        default:
            break;
        }
    }
    ++r->UpdateCount;
    // The lock covers just the writes to the record and is released before the notice, the tick
    // and the ring.
    fields.reset();
    Post(r, QuoteNotice(89, 1));
    if (ticksKept_.load(std::memory_order_acquire))
        RecordRealTimeTick(*r, tickIds, integer);
    // The ids past Count read back as zeros: only the list's filled part is written.
    const std::int32_t ringPosition = realTime_.Write(
        &entry, static_cast<std::int32_t>(offsetof(TRealTimeEntry, Ids) + entry.Count * sizeof entry.Ids[0]));
    // This notice follows the ring write because it carries the position the fields can be read
    // from. 0xFFFF stands for a write that failed.
    Post(r, QuoteNotice(format, secondByte, ringPosition < 0 ? 0xFFFF : ringPosition));
    return 1;
}

// Turns an update into a tick if it counts as one and the symbol has a history open. Ordinary
// ticks go to HistData and trial matches to HistMatch. The tick is filled from the record, so a
// price the frame didn't bring has its last known value.
void TQuoteManager::RecordRealTimeTick(const TQuoteSymbolRecord& r, std::uint64_t listed, const std::int32_t* integer)
{
    // What the frame carried: field 20 (tick control), SIZE, VOLUME and MATCHTYPE.
    auto has = [&](int id) { return (listed >> id & 1) != 0; };
    const bool control = has(20);
    const bool sizeOrVolume =
        (has(8) && integer[8] != -1 && integer[8] != 0) || (has(10) && integer[10] != -1 && integer[10] != 0);
    const bool matchType = has(38);
    // A trial match has bit 4 set in MATCHTYPE, except in groups 998 and 999, where that bit is
    // ignored.
    const bool trial = matchType && r.grp != 998 && r.grp != 999 && (integer[38] & 4) != 0;
    const std::int32_t tickControl = control ? integer[20] : 0;
    // A trial is kept whatever the control says. Otherwise control bit 2 forces a tick, bit 1
    // alone suppresses it, and with neither a SIZE or VOLUME that is set and not zero is needed:
    // SIZE 5 is kept under control 0 or 3 and dropped under 1.
    if (!trial && !((tickControl & 2) != 0 || ((tickControl & 1) == 0 && sizeOrVolume)))
        return;
    // A window opens the symbol's history on its own thread and hangs it on the relation once,
    // under the history lock, publishing it: a load that sees it sees the record whole.
    records::THistRecord* history = nullptr;
    if (r.Relation)
        history = static_cast<records::THistRecord*>(
            std::atomic_ref<void*>(trial ? r.Relation->HistMatch : r.Relation->HistData)
                .load(std::memory_order_acquire));
    if (!history)
        return;
    records::TTickEntry tick;
    // Fields not assigned below stay at the all-ones mark for "no value".
    std::memset(&tick, 0xFF, sizeof tick);
    tick.vdDate = std::max(r.VDATE, r.PDATE);
    tick.dtDate = r.PDATE;
    tick.dtTime = r.TTIME;
    tick.Bid = r.BID;
    tick.Ask = r.ASK;
    tick.Last = r.LAST;
    tick.Size = r.SIZE;
    tick.Volume = r.VOLUME;
    tick.MatchType = static_cast<std::uint8_t>(r.MATCHTYPE & 0xFF);
    tick.Repeat = 0;
    tick.Zero50 = 0;
    tick.BidSize = r.BIDSIZE;
    tick.AskSize = r.ASKSIZE;
    // Which insert is used has to match the history chosen above.
    const bool kept = trial ? InsertMatchTick(history, tick) : InsertTick(history, tick, false);
    if (!kept) {
        char line[160];
        std::snprintf(line, sizeof line, "<KVPLK><%s>sno=%s;dtTime=%d;Last=%.2f;Size=%d;Vol=%d;",
                      trial ? "InsertTryMatchTick" : "InsertTick", r.Key.sno, static_cast<int>(tick.dtTime), tick.Last,
                      static_cast<int>(tick.Size), static_cast<int>(tick.Volume));
        OutputDebugString(line);
    }
}

// Applies an odd-lot frame to the BT_ fields of the record with the given code, leaving that
// record's ordinary prices alone. Returns 1 in every case, also for a frame that is too short or a
// symbol that can't be created.
int TQuoteManager::OddLotQuote(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    // The decimals are in byte 2, so the last index n has to be at least 2.
    if (n < 2)
        return 1;
    TDecodeQuote& d = quoteDecoder_;
    // RealTimeQuote uses the same decoder and may have left it on scheme 1.
    d.SetScheme(0);
    d.SetDecimals(body[2]);
    const double nan = QuoteNoValue();
    double real[45];
    std::int32_t integer[16];
    std::fill(std::begin(real), std::end(real), nan);
    std::fill(std::begin(integer), std::end(integer), -1);
    std::int16_t order[102];
    int count = 0;
    const std::int32_t length = static_cast<std::int32_t>(n) + 1;
    std::int32_t position = 3;
    // The limit of 102 is the size of order; fields beyond it are not applied.
    while (position < length && count < 102) {
        const int result = d.Next(body, position, length);
        if (result == 0)
            continue;
        const std::int32_t id = d.FieldId();
        // Only these ids are kept. The arrays end just past the largest ones, 44 and 15, so
        // letting another id through would need larger arrays.
        switch (id) {
        case 4:
        case 5:
        case 6:
        case 7:
        case 43:
        case 44:
            // Result 2 is the one that carries a real number; with any other the field is still
            // listed and clears the record's value to "no value".
            real[id] = result == 2 ? d.RealValue() : nan;
            order[count++] = static_cast<std::int16_t>(id);
            break;
        case 8:
        case 15:
            integer[id] = d.IntValue();
            order[count++] = static_cast<std::int16_t>(id);
            break;
        default:
            break;
        }
    }
    const std::uint32_t key = MakeKey(exchange, 0xFFFF);
    TQuoteSymbolRecord* r = FindSymbolUnlocked(key, code);
    if (!r)
        r = CreateSymbol(key, code);
    if (!r)
        return 1;
    // Nothing is written until the whole frame is decoded and the record found. Only ids the frame
    // had are visited, so the other BT_ fields keep their values.
    for (int i = 0; i < count; ++i) {
        switch (order[i]) {
        case 4:
            r->BT_LAST = real[4];
            break;
        case 5:
            r->BT_PREV = real[5];
            break;
        case 6:
            r->BT_BID = real[6];
            break;
        case 7:
            r->BT_ASK = real[7];
            break;
        case 8:
            r->BT_VOLUME = static_cast<std::uint32_t>(integer[8]);
            break;
        case 15:
            r->BT_TIME = static_cast<std::uint32_t>(integer[15]);
            break;
        case 43:
            r->BT_CEIL = real[43];
            break;
        case 44:
            r->BT_FLOOR = real[44];
            break;
        }
    }
    Post(r, QuoteNotice(19, 6));
    return 1;
}
