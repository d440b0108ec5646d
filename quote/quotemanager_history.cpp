// TQuoteManager: history, margin and price-table records, their files, the insertion rules of
// their entries and the tick-date error log.
#include "quote/quotemanager.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "quote/histrequest.h"
#include "quote/storefiles.h"
#include "common/records/codepagetext.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using records::TAboardDay;
using records::TAboardRecord;
using records::TBarEntry;
using records::TExchClassEntry;
using records::THistRecord;
using records::TPriceTableRecord;
using records::TQuoteSymbolRecord;
using records::TTickEntry;

namespace {

constexpr std::uint8_t kComplete = 0x02;

std::string CodeOf(const char* field)
{
    return records::FieldString(field, 20);
}

bool ValidDate(std::uint32_t date)
{
    const std::uint32_t month = date / 100 % 100;
    const std::uint32_t day = date % 100;
    return date > 19999999 && date < 21000000 && day <= 31 && month >= 1 && month <= 12;
}

bool SpecialGroup(std::uint32_t exchange, std::uint32_t grp)
{
    return (exchange & 0xFFFF) == 1 && ((grp >= 800 && grp <= 899) || grp == 999);
}

template <typename Entry>
Entry* At(records::TRecordList* list, std::int32_t i)
{
    return static_cast<Entry*>(list->Items[i]);
}

// Binary search over a sorted entry list: the first position whose entry is not below the key.
template <typename Entry, typename Less>
std::int32_t LowerBound(records::TRecordList* list, const Entry& key, Less less)
{
    void** begin = list->Items;
    void** end = list->Items + list->Count;
    void** it =
        std::lower_bound(begin, end, &key, [&](void* e, const Entry* k) { return less(*static_cast<Entry*>(e), *k); });
    return static_cast<std::int32_t>(it - begin);
}

void FreeEntries(records::TRecordList* list)
{
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i)
        std::free(list->Items[i]);
    if (list)
        list->Count = 0;
}

// Writes a record's file, or deletes it when it cannot be written.
void WriteOrDelete(const std::string& path, const std::string& bytes)
{
    if (!plat::WriteFileAtomic(path, bytes))
        DeleteFile(path);
}

} // namespace

// ---- file names --------------------------------------------------------------------------------------

std::string TQuoteManager::AboardFileName(std::int32_t exchange, const std::string& code) const
{
    if (!SafeFileCode(code)) {
        DebugRefusedName(code);
        return std::string();
    }
    char name[16];
    std::snprintf(name, sizeof name, "%02X_", static_cast<unsigned>(exchange) & 0xFFFF);
    return Path("Quote/HistData/Aboard/") + name + code + ".dat";
}

std::string TQuoteManager::PriceTableFileName(std::int32_t exchange, const std::string& code) const
{
    if (!SafeFileCode(code)) {
        DebugRefusedName(code);
        return std::string();
    }
    char name[16];
    std::snprintf(name, sizeof name, "%02X_", static_cast<unsigned>(exchange) & 0xFFFF);
    return Path("Quote/HistData/PriceTable/") + name + code + ".dat";
}

// ---- history records -----------------------------------------------------------------------------------

std::vector<THistRecord*> TQuoteManager::Histories()
{
    TLockGuard lock(historyLock_);
    return histories_;
}

THistRecord* TQuoteManager::FindHistory(std::uint32_t key, const char* code, std::uint16_t period, std::uint8_t kind)
{
    if (!code)
        return nullptr;
    const std::uint16_t exchange = static_cast<std::uint16_t>(key & 0xFFFF);
    const std::uint16_t sub = static_cast<std::uint16_t>(key >> 16);
    const std::uint16_t wanted = kind == 0 ? 1 : period;
    TLockGuard lock(historyLock_);
    for (THistRecord* r : histories_) {
        if ((r->Exchange & 0xFFFF) != exchange || (sub != 0xFFFF && (r->Exchange >> 16) != sub))
            continue;
        if (r->Kind == kind && r->Period == wanted && std::strncmp(r->Code, code, sizeof r->Code) == 0)
            return r;
    }
    return nullptr;
}

THistRecord* TQuoteManager::OpenHistory(std::uint32_t key, const char* code, THistRecord** match,
                                        TExchClassEntry** entry, std::uint16_t period, std::uint8_t kind)
{
    if (match)
        *match = nullptr;
    if (entry)
        *entry = nullptr;
    if (!code || ::strnlen(code, 20) >= 20)
        return nullptr;
    TQuoteSymbolRecord* symbol = LookupSymbol(key, code);
    TExchClassEntry* cls = symbol && symbol->Relation ? symbol->Relation->ExchClass : nullptr;
    if (!cls)
        cls = FindExchangeClass(static_cast<std::uint16_t>(key & 0xFFFF), 0xFFFF, "-");
    if (entry)
        *entry = cls;
    if (THistRecord* found = FindHistory(key, code, period, kind)) {
        if (match && kind == 0 && symbol && symbol->Relation) {
            TLockGuard lock(historyLock_);
            *match = static_cast<THistRecord*>(symbol->Relation->HistMatch);
        }
        return found;
    }
    const std::uint16_t recordPeriod = kind == 0 ? 1 : period;
    const std::string file = HistoryFileName(kind, key, recordPeriod, code);
    if (file.empty())
        return nullptr;
    THistRecord* r = nullptr;
    if (std::optional<std::string> bytes = plat::ReadWholeFile(file))
        r = storefiles::DecodeHistory(*bytes, kind);
    else
        r = storefiles::NewHistory();
    r->Exchange = key;
    std::memset(r->Code, 0, sizeof r->Code);
    std::strncpy(r->Code, code, sizeof r->Code - 1);
    r->Kind = kind;
    r->Period = recordPeriod;
    r->grp = symbol ? symbol->grp : 0;
    if (kind == 0 && cls)
        TrimTicks(r, cls->vdDate);
    THistRecord* trial = nullptr;
    if (kind == 0 && symbol && symbol->Relation) {
        trial = storefiles::NewHistory();
        std::memcpy(trial, r, 24);
        trial->Kind = r->Kind;
        trial->Period = r->Period;
        trial->grp = r->grp;
        r->LastTime = 0;
    }
    r->Flags = 0;
    TLockGuard lock(historyLock_);
    // The frame thread reads the relation's histories as ticks come in.
    if (trial) {
        std::atomic_ref<void*>(symbol->Relation->HistData).store(r, std::memory_order_release);
        std::atomic_ref<void*>(symbol->Relation->HistMatch).store(trial, std::memory_order_release);
        matches_.push_back(trial);
    }
    histories_.push_back(r);
    if (match)
        *match = trial;
    return r;
}

bool TQuoteManager::InsertTick(THistRecord* record, const TTickEntry& tick, bool setLast)
{
    if (!record || record->Kind != 0 || std::isnan(tick.Last) || tick.dtTime == 0xFFFFFFFFu)
        return false;
    if (!ValidDate(tick.vdDate)) {
        LogTickDateError(*record, tick);
        return false;
    }
    auto less = [](const TTickEntry& a, const TTickEntry& b) {
        if (a.vdDate != b.vdDate)
            return a.vdDate < b.vdDate;
        if (a.dtDate != b.dtDate)
            return a.dtDate < b.dtDate;
        if (a.dtTime != b.dtTime)
            return a.dtTime < b.dtTime;
        return a.Volume < b.Volume;
    };
    TLockGuard lock(historyLock_);
    if (!lock)
        return false;
    records::TRecordList* list = record->Entries;
    const std::int32_t at = LowerBound(list, tick, less);
    std::int32_t index = at;
    if (at < list->Count && !less(tick, *At<TTickEntry>(list, at))) {
        TTickEntry* old = At<TTickEntry>(list, at);
        const std::uint8_t repeat = old->Repeat;
        *old = tick;
        old->Repeat = static_cast<std::uint8_t>(repeat + 1);
    } else {
        auto* added = static_cast<TTickEntry*>(std::malloc(sizeof(TTickEntry)));
        if (!added || !records::RecordListInsert(list, at, added)) {
            std::free(added);
            return false;
        }
        *added = tick;
    }
    if (!SpecialGroup(record->Exchange, record->grp)) {
        // A size larger than the volume since the tick before it (of the same valid date) is cut
        // to that volume; a volume that went down changes nothing.
        for (std::int32_t j = index; j <= index + 1 && j < list->Count; ++j) {
            if (j == 0)
                continue;
            TTickEntry* e = At<TTickEntry>(list, j);
            const TTickEntry* before = At<TTickEntry>(list, j - 1);
            if (before->vdDate != e->vdDate)
                continue;
            const std::uint32_t difference = e->Volume - before->Volume;
            if (difference < e->Size)
                e->Size = difference;
        }
    }
    if (setLast) {
        record->LastDate = tick.dtDate;
        record->LastTime = tick.dtTime;
    }
    return true;
}

bool TQuoteManager::InsertMatchTick(THistRecord* record, const TTickEntry& tick)
{
    if (!record || record->Kind != 0 || std::isnan(tick.Last) || tick.dtTime == 0xFFFFFFFFu)
        return false;
    auto less = [](const TTickEntry& a, const TTickEntry& b) {
        return a.dtDate != b.dtDate ? a.dtDate < b.dtDate : a.dtTime < b.dtTime;
    };
    TLockGuard lock(historyLock_);
    if (!lock)
        return false;
    records::TRecordList* list = record->Entries;
    const std::int32_t at = LowerBound(list, tick, less);
    if (at < list->Count && !less(tick, *At<TTickEntry>(list, at))) {
        TTickEntry* old = At<TTickEntry>(list, at);
        const std::uint8_t repeat = old->Repeat;
        *old = tick;
        old->Repeat = static_cast<std::uint8_t>(repeat + 1);
        return true;
    }
    auto* added = static_cast<TTickEntry*>(std::malloc(sizeof(TTickEntry)));
    if (!added || !records::RecordListInsert(list, at, added)) {
        std::free(added);
        return false;
    }
    *added = tick;
    return true;
}

bool TQuoteManager::InsertBar(THistRecord* record, const TBarEntry& bar, std::uint32_t tradeDate)
{
    if (!record || record->Kind < 1 || record->Kind > 8 || std::isnan(bar.Close))
        return false;
    const bool minutes = record->Kind == 1 || record->Kind == 5;
    records::TRecordList* list = record->Entries;
    TBarEntry* same = nullptr;
    for (std::int32_t i = 0; i < list->Count && !same; ++i) {
        TBarEntry* e = At<TBarEntry>(list, i);
        if (minutes ? (e->Date == tradeDate && e->Time == bar.Time) : e->Date == bar.Date)
            same = e;
    }
    if (same) {
        *same = bar;
    } else {
        auto* added = static_cast<TBarEntry*>(std::malloc(sizeof(TBarEntry)));
        if (!added || !records::RecordListAppend(list, added)) {
            std::free(added);
            return false;
        }
        *added = bar;
    }
    record->LastDate = bar.Date;
    record->LastTime = bar.Time;
    return true;
}

void TQuoteManager::TrimTicks(THistRecord* record, std::uint32_t date)
{
    if (!record || record->Kind != 0 || !record->Entries)
        return;
    records::TRecordList* list = record->Entries;
    std::int32_t n = 0;
    while (n < list->Count && At<TTickEntry>(list, n)->vdDate < date)
        std::free(list->Items[n++]);
    if (n > 0) {
        std::memmove(list->Items, list->Items + n, sizeof(void*) * static_cast<std::size_t>(list->Count - n));
        list->Count -= n;
    }
    if (record->Flags & kComplete) {
        const TTickEntry* last = list->Count ? At<TTickEntry>(list, list->Count - 1) : nullptr;
        record->LastDate = last ? last->dtDate : 0;
        record->LastTime = last ? last->dtTime : 0;
    }
}

void TQuoteManager::ReleaseHistory(THistRecord* record, bool free)
{
    if (!record)
        return;
    FreeEntries(record->Entries);
    if (free) {
        storefiles::FreeHistory(record);
        return;
    }
    record->LastDate = 0;
    record->LastTime = 0;
}

bool TQuoteManager::PrepareHistoryRequest(THistRecord* record, std::uint32_t requestFlags)
{
    if (!record)
        return false;
    const bool reload = (requestFlags & hrReload) != 0;
    const std::string code = CodeOf(record->Code);
    if (reload) {
        THistRecord* trial = nullptr;
        if (record->Kind == 0)
            if (TQuoteSymbolRecord* s = LookupSymbol(record->Exchange, code.c_str()))
                if (s->Relation && s->Relation->HistData == record)
                    trial = static_cast<THistRecord*>(s->Relation->HistMatch);
        TLockGuard lock(historyLock_);
        if (lock) {
            ReleaseHistory(record, false);
            record->Flags = 0;
            if (trial)
                ReleaseHistory(trial, false);
        }
    }
    if (!(requestFlags & hrMargin) || (record->Kind != 2 && record->Kind != 6))
        return false;
    TAboardRecord* margin = FindAboardData(record->Exchange, code.c_str());
    if (!margin)
        return false;
    TLockGuard lock(aboardLock_);
    if (reload && lock) {
        FreeEntries(margin->Days);
        margin->Complete = 0;
    }
    return records::RecordListCount(margin->Days) == 0;
}

TAboardRecord* TQuoteManager::FindAboardData(std::int32_t exchange, const char* code)
{
    if (!code)
        return nullptr;
    TLockGuard lock(aboardLock_);
    for (TAboardRecord* r : aboards_)
        if ((r->Exchange & 0xFFFF) == (exchange & 0xFFFF) && std::strncmp(r->Code, code, sizeof r->Code) == 0)
            return r;
    return nullptr;
}

void TQuoteManager::SaveHistory(THistRecord* record)
{
    if (!record)
        return;
    const std::string file = HistoryFileName(record->Kind, record->Exchange, record->Period, CodeOf(record->Code));
    if (file.empty())
        return;
    std::uint32_t validDate = 0;
    std::uint32_t tradeDate = 0;
    if (record->Kind == 0)
        if (const TQuoteSymbolRecord* s = LookupSymbol(record->Exchange, CodeOf(record->Code).c_str())) {
            validDate = s->VDATE;
            tradeDate = s->PDATE;
        }
    TLockGuard lock(historyLock_);
    if (!lock)
        return;
    records::TRecordList* list = record->Entries;
    if (validDate != 0 && validDate != 0xFFFFFFFFu) {
        // Ticks of earlier days go.
        std::int32_t kept = 0;
        for (std::int32_t i = 0; i < list->Count; ++i) {
            TTickEntry* e = At<TTickEntry>(list, i);
            if (e->vdDate != 0 && e->vdDate != validDate && e->dtDate != tradeDate)
                std::free(e);
            else
                list->Items[kept++] = e;
        }
        list->Count = kept;
    }
    if (list->Count == 0) {
        DeleteFile(file);
        return;
    }
    WriteOrDelete(file, storefiles::EncodeHistory(*record));
}

// ---- margin records and price tables -------------------------------------------------------------------

TAboardRecord* TQuoteManager::MakeAboardData(std::int32_t exchange, const char* code)
{
    if (!code || ::strnlen(code, 20) >= 20)
        return nullptr;
    const std::int32_t key = (exchange & 0xFFFF) | static_cast<std::int32_t>(0xFFFF0000u);
    {
        TLockGuard lock(aboardLock_);
        for (TAboardRecord* r : aboards_)
            if ((r->Exchange & 0xFFFF) == (exchange & 0xFFFF) && std::strncmp(r->Code, code, sizeof r->Code) == 0)
                return r;
    }
    const std::string file = AboardFileName(exchange, code);
    if (file.empty())
        return nullptr;
    TAboardRecord* r = nullptr;
    if (FileExists(file) || DirectoryExists(file)) {
        std::optional<std::string> bytes = plat::ReadWholeFile(file);
        if (!bytes)
            throw EFOpenError(file);
        r = storefiles::DecodeAboard(*bytes);
    } else {
        r = storefiles::NewAboard();
    }
    r->Exchange = key;
    std::memset(r->Code, 0, sizeof r->Code);
    std::strncpy(r->Code, code, sizeof r->Code - 1);
    TLockGuard lock(aboardLock_);
    aboards_.push_back(r);
    return r;
}

void TQuoteManager::InsertAboardNode(TAboardRecord* record, const TAboardDay& day)
{
    if (!record || !record->Days)
        return;
    records::TRecordList* list = record->Days;
    auto less = [](const TAboardDay& a, const TAboardDay& b) { return a.Key < b.Key; };
    const std::int32_t at = LowerBound(list, day, less);
    if (at < list->Count && At<TAboardDay>(list, at)->Key == day.Key) {
        *At<TAboardDay>(list, at) = day;
        return;
    }
    auto* added = static_cast<TAboardDay*>(std::malloc(sizeof(TAboardDay)));
    if (!added || !records::RecordListInsert(list, at, added)) {
        std::free(added);
        throw EOutOfMemory("calloc AboradNode");
    }
    *added = day;
}

void TQuoteManager::SaveAboard(TAboardRecord* record)
{
    if (!record)
        return;
    const std::string file = AboardFileName(record->Exchange, CodeOf(record->Code));
    if (file.empty())
        return;
    TLockGuard lock(aboardLock_);
    WriteOrDelete(file, storefiles::EncodeAboard(*record));
}

TPriceTableRecord* TQuoteManager::MakePriceTable(std::int32_t exchange, const char* code)
{
    if (!code || ::strnlen(code, 20) >= 20)
        return nullptr;
    {
        TLockGuard lock(priceTableLock_);
        for (TPriceTableRecord* r : priceTables_)
            if ((r->Exchange & 0xFFFF) == (exchange & 0xFFFF) && std::strncmp(r->Code, code, sizeof r->Code) == 0)
                return r;
    }
    const std::string file = PriceTableFileName(exchange, code);
    if (file.empty())
        return nullptr;
    TPriceTableRecord* r = nullptr;
    if (FileExists(file) || DirectoryExists(file)) {
        std::optional<std::string> bytes = plat::ReadWholeFile(file);
        if (!bytes)
            throw EFOpenError(file);
        r = storefiles::DecodePriceTable(*bytes);
    } else {
        r = storefiles::NewPriceTable();
    }
    r->Exchange = (exchange & 0xFFFF) | static_cast<std::int32_t>(0xFFFF0000u);
    std::memset(r->Code, 0, sizeof r->Code);
    std::strncpy(r->Code, code, sizeof r->Code - 1);
    TLockGuard lock(priceTableLock_);
    priceTables_.push_back(r);
    return r;
}

void TQuoteManager::SavePriceTable(TPriceTableRecord* record)
{
    if (!record || !record->Code[0] || !record->Entries)
        return;
    const std::string file = PriceTableFileName(record->Exchange, CodeOf(record->Code));
    if (file.empty())
        return;
    TLockGuard lock(priceTableLock_);
    WriteOrDelete(file, storefiles::EncodePriceTable(*record));
}

// ---- the tick-date error log ----------------------------------------------------------------------------

void TQuoteManager::LogTickDateError(const THistRecord& record, const TTickEntry& tick)
{
    std::lock_guard lock(tickDateMutex_);
    if (!tickDateLog_) {
        const std::string folder = Path("Quote/Log/Exception/");
        ForceDirectories(folder);
        tickDateLog_ = std::fopen((folder + "TickDateErr.Log").c_str(), "ab");
        if (!tickDateLog_)
            return;
    }
    std::fprintf(tickDateLog_, "sno=%s;vdDate=%d;dtDate=%d;dtTime=%d;Last=%.2f;Size=%d;Vol=%d;\r\n",
                 CodeOf(record.Code).c_str(), static_cast<int>(tick.vdDate), static_cast<int>(tick.dtDate),
                 static_cast<int>(tick.dtTime), tick.Last, static_cast<int>(tick.Size), static_cast<int>(tick.Volume));
    std::fflush(tickDateLog_);
}

void TQuoteManager::CloseTickDateLog()
{
    std::lock_guard lock(tickDateMutex_);
    if (!tickDateLog_)
        return;
    std::fclose(tickDateLog_);
    tickDateLog_ = nullptr;
    // A log past its limit makes room: it becomes the last one.
    const std::string folder = Path("Quote/Log/Exception/");
    const std::string log = folder + "TickDateErr.Log";
    if (FileExists(log) && FileSize(log) > TickDateLogLimit) {
        DeleteFile(folder + "TickDateErrLast.Log");
        RenameFile(log, folder + "TickDateErrLast.Log");
    }
}

// ---- the new day and the end ------------------------------------------------------------------------------

void TQuoteManager::ClearIntradayHistory(int exchange, const TExchClassEntry& scope)
{
    const std::size_t textLength = ::strnlen(scope.ClassText, sizeof scope.ClassText);
    for (TQuoteSymbolRecord* s : CollectSymbols(exchange)) {
        if (!s->Relation || (scope.SubExchange != 0xFFFF && s->Key.sexc != scope.SubExchange))
            continue;
        if (textLength > 0 && std::strncmp(s->comn, scope.ClassText, sizeof scope.ClassText) != 0)
            continue;
        for (void* h : {s->Relation->HistData, s->Relation->HistMatch}) {
            if (!h)
                continue;
            TLockGuard lock(historyLock_);
            if (lock)
                ReleaseHistory(static_cast<THistRecord*>(h), false);
        }
    }
}

void TQuoteManager::FreeHistories()
{
    // The transfer in progress loses its records with them.
    currentHistory_ = currentMatch_ = nullptr;
    currentAboard_ = nullptr;
    currentPriceTable_ = nullptr;
    {
        TLockGuard lock(historyLock_);
        for (THistRecord* r : histories_)
            ReleaseHistory(r, true);
        for (THistRecord* r : matches_)
            ReleaseHistory(r, true);
        histories_.clear();
        matches_.clear();
    }
    {
        TLockGuard lock(aboardLock_);
        for (TAboardRecord* r : aboards_)
            storefiles::FreeAboard(r);
        aboards_.clear();
    }
    {
        TLockGuard lock(priceTableLock_);
        for (TPriceTableRecord* r : priceTables_)
            storefiles::FreePriceTable(r);
        priceTables_.clear();
    }
    CloseTickDateLog();
}
