/*
 * Keeps two in-memory tables, trading sessions and tick-size bands, whose entries are chosen by
 * exchange, price type and date range, and mirrors each in an ini file under one data folder. The
 * constructor loads both files; afterwards OnTradeTimeMessage and UpdateTickBeat replace or add
 * entries, and a message carrying a stamp makes its table be written out. The basic look-ups walk
 * a list and fall back on a default entry. Each table has its own lock, change flag and
 * per-exchange stamps, and methods ending in Locked expect the caller to hold that lock. Entries
 * are malloc or calloc blocks that own a record list, so they are released with FreeTradeTime or
 * FreeTickBeat, not with delete.
 */
#include "common/quotes/format009.h"

#include "common/base/delimitedtext.h"
#include "common/records/codepagetext.h"
#include "common/records/tradeinforecords.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

using records::TRecordList;
using records::TTickBand;
using records::TTickBeatEntry;
using records::TTradeSession;
using records::TTradeTimeEntry;

namespace {

// Size of the noted arrays in the two save methods, so exchanges 0 to 30 have a slot. Entries of
// other exchanges are still written, but their stamps are not.
constexpr int kNotedExchanges = 31;
constexpr std::size_t kTextLimit = 256; // formatted band and session texts stay below this
// FormatBands stops before 256 characters, so its longest text of 255 is read back by ParseBands
// without a cut.
constexpr std::size_t kBandTextLimit = 255;
// Longest part of one low:high:tick item that ParseBands looks at; the rest of the item is
// dropped.
constexpr std::size_t kBandItemLimit = 63;

// Used when a section has no Comment key. Both pass through PutFileText like text from the file,
// so they have to be UTF-8 here.
const char* const kTradeComment = "股市交易時間預設值";
const char* const kTickComment = "價格跳動檔位預設值";

// A decimal number as the C library reads a prefix: 0 when there is none.
long DecimalPrefix(const std::string& text)
{
    // Base 10 is given outright, so the zero padding of section names does not turn into octal:
    // "010" is 10, "-01" is -1 and "12x" is 12.
    return std::strtol(text.c_str(), nullptr, 10);
}

// A whole text as a decimal integer; fallback when it is not one.
long IntegerOr(const std::string& text, long fallback)
{
    // Needed before strtol: on an empty text the end pointer would already stand on the
    // terminator, and the test below would take it for a valid 0.
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // The whole text must have been used: "845" gives 845, while "845x" gives the fallback.
    return end && *end == '\0' ? v : fallback;
}

// A UTF-8 file text into a fixed code page 950 field, cut at a character boundary.
template <std::size_t N>
void PutFileText(char (&field)[N], const std::string& utf8)
{
    // N - 1 leaves room for the terminator. The width counts code page 950 bytes, so the
    // conversion has to come before the cut.
    const std::string cut = plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// As PutFileText, but for message text that is already in code page 950; converting it again would
// garble it.
template <std::size_t N>
void PutServerText(char (&field)[N], std::string_view cp950)
{
    const std::string cut = plat::Cp950CutToWidth(cp950, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// The way back from a fixed field to the UTF-8 of the ini file, used by both save methods.
template <std::size_t N>
std::string FileText(const char (&field)[N])
{
    return plat::Cp950ToUtf8(records::FieldView(field));
}

// Section names "%03d.%03d.%d": exchange, tick-table id and start date; a missing part is 0.
void SplitEntryName(const std::string& name, std::int32_t& exchange, std::int32_t& priceType, std::int32_t& start)
{
    // All three are set first, since a name with fewer points returns early or skips the last
    // part. "007.012.20240101" gives 7, 12 and 20240101; "5.3" gives 5, 3 and 0.
    exchange = priceType = start = 0;
    const std::size_t a = name.find('.');
    exchange = static_cast<std::int32_t>(DecimalPrefix(name.substr(0, a)));
    if (a == std::string::npos)
        return;
    const std::size_t b = name.find('.', a + 1);
    // With no second point the count is npos, which takes the rest of the name; otherwise it is
    // the length between the two points.
    priceType = static_cast<std::int32_t>(DecimalPrefix(name.substr(a + 1, b == std::string::npos ? b : b - a - 1)));
    if (b != std::string::npos)
        start = static_cast<std::int32_t>(DecimalPrefix(name.substr(b + 1)));
}

// Inverse of SplitEntryName, so a saved entry comes back under the same key. A price type of -1 is
// printed as "-01" and read back as -1, as in "002.-01.20240101".
std::string EntryName(std::int32_t exchange, std::int32_t priceType, std::int32_t start)
{
    // Three 32-bit numbers take at most 11 characters each, so with two points and the terminator
    // 36 bytes are enough.
    char name[48];
    std::snprintf(name, sizeof name, "%03d.%03d.%d", exchange, priceType, start);
    return name;
}

// Frees the items but not the list itself. The items come from malloc or calloc, hence std::free.
void FreeItems(TRecordList* list)
{
    if (!list)
        return;
    for (std::int32_t i = 0; i < list->Count; ++i)
        std::free(list->Items[i]);
    // Without this the list would go on counting pointers that are already freed.
    list->Count = 0;
}

// Takes the pointer by reference and nulls it, so that an entry or a local variable is not left
// pointing to the freed list.
void FreeList(TRecordList*& list)
{
    FreeItems(list);
    records::FreeRecordList(list);
    list = nullptr;
}

// Minutes of a session from start to end (hhmm), counting over midnight when the end comes
// first (a session that runs into the next day).
int SessionMinutes(int start, int end)
{
    // Turns hhmm into minutes since midnight: 845 becomes 8 * 60 + 45 = 525. Zero and negative
    // times count as midnight, and 2360 or more, such as 2400, as 23:59.
    auto minuteOfDay = [](int hhmm) {
        if (hhmm <= 0)
            return 0;
        if (hhmm >= 2360)
            return 23 * 60 + 59;
        const int minutes = hhmm % 100;
        // A time like 1275 is refused by an exception, which ParseSessions catches and turns into
        // false.
        if (minutes > 59)
            throw std::invalid_argument("minute part above 59");
        return hhmm / 100 * 60 + minutes;
    };
    // 0845 to 1345 is 825 - 525 = 300. 1500 to 0500 is 300 - 900 = -600, and adding a day makes it
    // 840. Equal times give 0, not a full day.
    int span = minuteOfDay(end) - minuteOfDay(start);
    if (span < 0)
        span += 24 * 60;
    return span;
}

// Guards the index into the noted arrays; exchange numbers come from files and messages and may
// lie outside them.
bool NotedSlot(std::int32_t exchange)
{
    return exchange >= 0 && exchange < kNotedExchanges;
}

} // namespace

TFormat009::TFormat009(const std::string& folder, const std::string& subfolder) : TManager(folder)
{
    std::string dataFolder = folder;
    if (!subfolder.empty()) {
        if (!dataFolder.empty() && dataFolder.back() != '/')
            dataFolder.push_back('/');
        dataFolder += subfolder;
    }
    // Done after the two parts are joined, so backslashes from either one are turned before the
    // path is resolved.
    for (char& c : dataFolder)
        if (c == '\\')
            c = '/';
    DataFolder = plat::ResolvePath(dataFolder);
    // The stamp lists must exist before the loads below, which clear and fill them.
    TradeStamps = std::make_unique<TStringList>();
    TickStamps = std::make_unique<TStringList>();
    // The folder is made before loading, so that a later save has somewhere to put its files.
    if (!DirectoryExists(DataFolder))
        ForceDirectories(DataFolder);
    LoadTradeInfo();
    LoadTickBeat();
}

// Unsaved changes are written before the tables are freed, because the save methods read the live
// entries. Each save has its own try block: an exception must not leave a destructor, and a
// failure on one table must not keep the other from being saved.
TFormat009::~TFormat009()
{
    try {
        if (TradeChanged)
            SaveTradeInfo();
    } catch (...) {
        // A table that cannot be written keeps its old file.
    }
    {
        // Taken only after SaveTradeInfo has returned, as that method takes TradeLock itself.
        TLockGuard lock(TradeLock);
        ClearTradeInfo();
    }
    try {
        if (TickChanged)
            SaveTickBeat();
    } catch (...) {
    }
    TLockGuard lock(TickLock);
    ClearTickBeat();
}

// ---------------------------------------------------------------------------------------------
// Entries

void TFormat009::FreeTickBeat(TTickBeatEntry* entry)
{
    if (!entry)
        return;
    // The bands go first, since the only pointer to them is inside the entry.
    FreeList(entry->Bands);
    std::free(entry);
}

void TFormat009::FreeTradeTime(TTradeTimeEntry* entry)
{
    if (!entry)
        return;
    FreeList(entry->Sessions);
    std::free(entry);
}

// Deep copy: the entry and each band get blocks of their own, so the copy outlives changes to the
// table. The caller owns it and releases it with FreeTickBeat. A null entry gives null.
TTickBeatEntry* TFormat009::CloneTickBeat(const TTickBeatEntry* entry)
{
    if (!entry)
        return nullptr;
    auto* copy = static_cast<TTickBeatEntry*>(std::calloc(1, sizeof(TTickBeatEntry)));
    if (!copy)
        throw std::bad_alloc();
    // This also copies the source's Bands pointer, which the next line must replace before
    // anything can free the copy; otherwise both entries would own one list.
    std::memcpy(copy, entry, sizeof(TTickBeatEntry));
    copy->Bands = records::NewRecordList();
    if (!copy->Bands) {
        std::free(copy);
        throw std::bad_alloc();
    }
    for (std::int32_t i = 0; i < records::RecordListCount(entry->Bands); ++i) {
        const auto* band = static_cast<const TTickBand*>(records::RecordListItem(entry->Bands, i));
        if (!band)
            continue;
        auto* b = static_cast<TTickBand*>(std::malloc(sizeof(TTickBand)));
        // When the append fails the new band is in no list, so it is freed by itself before the
        // copy and the bands already added.
        if (!b || !records::RecordListAppend(copy->Bands, b)) {
            std::free(b);
            FreeTickBeat(copy);
            throw std::bad_alloc();
        }
        *b = *band;
    }
    return copy;
}

// The caller holds TickLock. The first match in list order wins, and both ends of the date range
// count. Dates are compared unsigned, so a final date of -1 becomes the largest value and leaves
// the range open. Stale entries are found as well, unlike in FindTradeTimeLocked.
TTickBeatEntry* TFormat009::FindTickBeatLocked(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    for (TTickBeatEntry* e : TickList)
        if (e->Exchange == exchange && e->PriceType == priceType && static_cast<std::uint32_t>(e->StartDate) <= date &&
            date <= static_cast<std::uint32_t>(e->dtFinal))
            return e;
    return DefaultTick;
}

TTickBeatEntry* TFormat009::FindTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    TLockGuard lock(TickLock);
    // Without the lock the list must not be walked, since another thread may be changing it; the
    // default entry is the answer instead.
    if (!lock.Held())
        return DefaultTick;
    return FindTickBeatLocked(exchange, priceType, date);
}

// For callers that must tell a real entry from the fallback: null means that no entry matches or
// that the lock was not obtained.
TTickBeatEntry* TFormat009::FindOwnTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    TLockGuard lock(TickLock);
    if (!lock.Held())
        return nullptr;
    TTickBeatEntry* e = FindTickBeatLocked(exchange, priceType, date);
    return e == DefaultTick ? nullptr : e;
}

std::string TFormat009::GetTickBeatStamp(std::int32_t exchange)
{
    TLockGuard lock(TickLock);
    const std::string name = std::to_string(exchange);
    const int i = TickStamps->IndexOfName(name);
    // "0" stands for an exchange without a stamp, so the caller gets a text in either case.
    return i >= 0 ? TickStamps->ValueFromIndex(i) : std::string("0");
}

// Takes no lock itself; the callers in this class hold the one that belongs to the list passed in.
// Stamps are kept as "exchange=stamp" lines, one per name, so a known name has its value replaced.
// False means that an exception was swallowed.
bool TFormat009::SetStamp(std::int32_t exchange, const std::string& stamp, TStringList& stamps)
{
    try {
        const std::string name = std::to_string(static_cast<std::uint16_t>(exchange));
        const int i = stamps.IndexOfName(name);
        if (i < 0)
            stamps.Add(name + "=" + stamp);
        else
            stamps.SetValueFromIndex(i, stamp);
        return true;
    } catch (...) {
        return false;
    }
}

// The vector is a copy made under the lock, but the entries are still the table's: the caller must
// not free them, and their contents may change or go once the lock is released.
std::vector<TTradeTimeEntry*> TFormat009::TradeEntries()
{
    TLockGuard lock(TradeLock);
    return TradeList;
}

// As with TradeEntries, only the vector is copied; the pointers go dead when ClearTickBeat runs.
std::vector<TTickBeatEntry*> TFormat009::TickEntries()
{
    TLockGuard lock(TickLock);
    return TickList;
}

// Copies the lines as text under the lock, so the result stays valid whatever happens to the
// stamps later.
std::vector<std::string> TFormat009::TradeStampLines()
{
    TLockGuard lock(TradeLock);
    std::vector<std::string> lines;
    for (int i = 0; i < TradeStamps->Count(); ++i)
        lines.push_back(TradeStamps->Strings(i));
    return lines;
}

std::vector<std::string> TFormat009::TickStampLines()
{
    TLockGuard lock(TickLock);
    std::vector<std::string> lines;
    for (int i = 0; i < TickStamps->Count(); ++i)
        lines.push_back(TickStamps->Strings(i));
    return lines;
}

// ---------------------------------------------------------------------------------------------
// Session and band texts

bool TFormat009::ParseSessions(TRecordList* list, const std::string& text)
{
    // Items are start:end:minutes with an optional T1, parted by "|". "0845:1345:301:" gives 845,
    // 1345 and 301, not next-day. Sessions are appended to what the list holds, and those added
    // before a failure stay in it.
    if (!list)
        return false;
    try {
        for (const std::string& item : SplitDelimitedText(text, '|')) {
            const std::vector<std::string> parts = SplitDelimitedText(item, ':');
            if (parts.size() <= 2)
                continue;
            const int start = static_cast<int>(IntegerOr(parts[0], 0));
            const int end = static_cast<int>(IntegerOr(parts[1], 0));
            int minutes = static_cast<int>(IntegerOr(parts[2], 0));
            const bool nextDay = parts.size() > 3 && parts[3] == "T1";
            // Two zero times mark an unused item; IntegerOr also gives 0 for text that is no
            // number.
            if (start == 0 && end == 0)
                continue;
            // A missing or zero count is worked out with both end minutes included: 0845 to 1345
            // is 300 + 1 = 301.
            if (minutes == 0)
                minutes = SessionMinutes(start, end) + 1;
            auto* s = static_cast<TTradeSession*>(std::calloc(1, sizeof(TTradeSession)));
            // The list stores the pointer, so the fields can be filled in after the append. If the
            // append fails, the block is still this method's to free.
            if (!s || !records::RecordListAppend(list, s)) {
                std::free(s);
                return false;
            }
            s->Start = start;
            s->End = end;
            s->Minutes = minutes;
            s->NextDay = nextDay ? 1 : 0;
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::string TFormat009::FormatSessions(const TRecordList* list)
{
    std::string text;
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i) {
        const auto* s = static_cast<const TTradeSession*>(records::RecordListItem(list, i));
        if (!s)
            continue;
        char item[96];
        // Writes what ParseSessions reads: "0845:1345:301:|" for a day session and
        // "1500:0500:841:T1:|" for a next-day one. The minutes are written too, so a count that
        // was given is kept on reloading.
        std::snprintf(item, sizeof item, "%04d:%04d:%d:%s|", s->Start, s->End, s->Minutes, s->NextDay ? "T1:" : "");
        // Stops at the first session that does not fit, so the text ends after a whole item and
        // stays within 255 characters.
        if (text.size() + std::strlen(item) >= kTextLimit)
            break;
        text += item;
    }
    return text;
}

bool TFormat009::ParseBands(TRecordList* list, const std::string& text)
{
    if (!list)
        return false;
    try {
        // An item that crosses the limit is cut there and still read, with whatever is left of it.
        const std::string bounded = text.substr(0, kBandTextLimit);
        std::size_t pos = 0;
        while (pos < bounded.size()) {
            std::size_t bar = bounded.find('|', pos);
            if (bar == std::string::npos)
                bar = bounded.size();
            // Only the item is shortened. The next position comes from the real bar, so the
            // dropped tail is not taken for another band.
            const std::string item = bounded.substr(pos, std::min(bar - pos, kBandItemLimit));
            pos = bar + 1;
            if (item.empty())
                continue;
            double values[3] = {0, 0, 0};
            std::size_t from = 0;
            // The third value takes the rest of the item. Missing values stay 0: for "5:10" the
            // second pass finds no colon, from moves past the end, and the result is low 5, high
            // 10, tick 0.
            for (int k = 0; k < 3 && from <= item.size(); ++k) {
                std::size_t colon = k < 2 ? item.find(':', from) : std::string::npos;
                if (colon == std::string::npos)
                    colon = item.size();
                values[k] = std::strtod(item.substr(from, colon - from).c_str(), nullptr);
                from = colon + 1;
            }
            auto* b = static_cast<TTickBand*>(std::malloc(sizeof(TTickBand)));
            if (!b || !records::RecordListAppend(list, b)) {
                std::free(b);
                return false;
            }
            b->Low = values[0];
            b->High = values[1];
            b->Tick = values[2];
        }
        return true;
    } catch (...) {
        return false;
    }
}

std::string TFormat009::FormatBands(const TRecordList* list, int decimals)
{
    std::string text;
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i) {
        const auto* b = static_cast<const TTickBand*>(records::RecordListItem(list, i));
        if (!b)
            continue;
        // The first print only measures, because "%.*f" of a large figure can be very long. n
        // excludes the terminator, hence the extra byte below and the resize that takes it off
        // again.
        const int n =
            std::snprintf(nullptr, 0, "%.*f:%.*f:%.*f|", decimals, b->Low, decimals, b->High, decimals, b->Tick);
        if (n <= 0 || text.size() + static_cast<std::size_t>(n) >= kTextLimit)
            break;
        std::string item(static_cast<std::size_t>(n) + 1, '\0');
        std::snprintf(item.data(), item.size(), "%.*f:%.*f:%.*f|", decimals, b->Low, decimals, b->High, decimals,
                      b->Tick);
        item.resize(static_cast<std::size_t>(n));
        text += item;
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Trade-time table

void TFormat009::ClearTradeInfo()
{
    // The caller holds TradeLock. Pointers handed out earlier by the look-ups are dead after this.
    FreeTradeTime(DefaultTrade);
    DefaultTrade = nullptr;
    for (TTradeTimeEntry* e : TradeList)
        FreeTradeTime(e);
    TradeList.clear();
}

void TFormat009::LoadTradeInfo()
{
    TLockGuard lock(TradeLock);
    ClearTradeInfo();
    TradeStamps->Clear();
    TMemIniFile ini(DataFolder + "/" + TradeInfoFile);
    // Stamps are read from a section of their own in the same file; the loop below passes over
    // that section.
    ini.ReadSectionValues(TradeStampSection, TradeStamps.get());
    TStringList sections;
    ini.ReadSections(&sections);
    // Adding the missing name makes the loop build a default entry from the fallback values of the
    // reads.
    if (sections.IndexOf(DefaultSection) < 0)
        sections.Add(DefaultSection);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections.Strings(i);
        // Entry names have points in them; sections without one are not entries.
        if (SameText(name, TradeStampSection) || name.find('.') == std::string::npos)
            continue;
        auto* e = static_cast<TTradeTimeEntry*>(std::calloc(1, sizeof(TTradeTimeEntry)));
        if (!e)
            throw std::bad_alloc();
        e->Sessions = records::NewRecordList();
        std::int32_t exchange = 0, priceType = 0, start = 0;
        SplitEntryName(name, exchange, priceType, start);
        e->Exchange = static_cast<std::int16_t>(exchange);
        // The section name has no part for this field, so it gets the same -1 that
        // OnTradeTimeMessage sets.
        e->SubExchange = -1;
        e->PriceType = priceType;
        e->StartDate = start;
        // The final date, when absent, lies so far ahead that the entry does not run out.
        e->dtFinal = ini.ReadInteger(name, "dtFinal", 99991231);
        PutFileText(e->Symbol, ini.ReadString(name, "Symbol", ""));
        PutFileText(e->KeyStr, ini.ReadString(name, "KeyStr", "-"));
        PutFileText(e->Comment, ini.ReadString(name, "Comment", kTradeComment));
        e->TTLMins = ini.ReadInteger(name, "TTLMins", 0);
        // The result is not checked: after a bad item the entry keeps the sessions read before it.
        ParseSessions(e->Sessions, ini.ReadString(name, "Sections", DefaultSessions));
        // A stored total wins; only a missing or zero one is summed from the sessions.
        if (e->TTLMins == 0)
            for (std::int32_t k = 0; k < records::RecordListCount(e->Sessions); ++k)
                e->TTLMins += static_cast<const TTradeSession*>(records::RecordListItem(e->Sessions, k))->Minutes;
        // The default entry is held outside TradeList, so the searches reach it only as the
        // fallback. A second section of that name is freed, as nothing else would own it.
        if (name == DefaultSection && !DefaultTrade)
            DefaultTrade = e;
        else if (name == DefaultSection)
            FreeTradeTime(e);
        else
            TradeList.push_back(e);
    }
}

void TFormat009::SaveTradeInfo()
{
    TLockGuard lock(TradeLock);
    // Cleared before the write, so a caller that wants another try after an exception has to set
    // it again, as OnTradeTimeMessage does.
    TradeChanged = false;
    TMemIniFile ini(DataFolder + "/" + TradeInfoFile);
    // The file is rebuilt from memory, so sections of entries that are stale or gone do not linger
    // in it.
    ini.Clear();
    auto write = [&ini](const std::string& section, const TTradeTimeEntry* e) {
        ini.WriteInteger(section, "dtFinal", e->dtFinal);
        ini.WriteString(section, "Symbol", FileText(e->Symbol));
        ini.WriteString(section, "KeyStr", FileText(e->KeyStr));
        ini.WriteString(section, "Comment", FileText(e->Comment));
        ini.WriteInteger(section, "TTLMins", e->TTLMins);
        ini.WriteString(section, "Sections", FormatSessions(e->Sessions));
    };
    if (DefaultTrade)
        write(DefaultSection, DefaultTrade);
    bool noted[kNotedExchanges] = {};
    for (const TTradeTimeEntry* e : TradeList) {
        // Stale entries are left out and do not count for noted, so an exchange with nothing but
        // stale entries loses its stamp in the file as well.
        if (e->Transient)
            continue;
        if (NotedSlot(e->Exchange))
            noted[e->Exchange] = true;
        write(EntryName(e->Exchange, e->PriceType, e->StartDate), e);
    }
    for (int i = 0; i < TradeStamps->Count(); ++i) {
        const long exchange = IntegerOr(TradeStamps->Names(i), 0);
        // A stamp is written only beside at least one entry of its exchange. Otherwise the next
        // load would report a version for a table that the file does not hold.
        if (NotedSlot(static_cast<std::int32_t>(exchange)) && noted[exchange])
            ini.WriteString(TradeStampSection, TradeStamps->Names(i), TradeStamps->ValueFromIndex(i));
    }
    ini.UpdateFile();
}

// ---------------------------------------------------------------------------------------------
// Tick-size table

void TFormat009::ClearTickBeat()
{
    // The caller holds TickLock. DefaultTick is freed separately because it is not in TickList.
    FreeTickBeat(DefaultTick);
    DefaultTick = nullptr;
    for (TTickBeatEntry* e : TickList)
        FreeTickBeat(e);
    TickList.clear();
}

void TFormat009::LoadTickBeat()
{
    TLockGuard lock(TickLock);
    ClearTickBeat();
    TickStamps->Clear();
    TMemIniFile ini(DataFolder + "/" + TickBeatFile);
    ini.ReadSectionValues(TickStampSection, TickStamps.get());
    TStringList sections;
    ini.ReadSections(&sections);
    if (sections.IndexOf(DefaultSection) < 0)
        sections.Add(DefaultSection);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections.Strings(i);
        if (SameText(name, TickStampSection) || name.find('.') == std::string::npos)
            continue;
        auto* e = static_cast<TTickBeatEntry*>(std::calloc(1, sizeof(TTickBeatEntry)));
        if (!e)
            throw std::bad_alloc();
        e->Bands = records::NewRecordList();
        std::int32_t exchange = 0, priceType = 0, start = 0;
        SplitEntryName(name, exchange, priceType, start);
        e->Exchange = static_cast<std::int16_t>(exchange);
        e->PriceType = priceType;
        e->StartDate = start;
        e->dtFinal = ini.ReadInteger(name, "dtFinal", 99991231);
        e->DecimalPoint = static_cast<std::int16_t>(ini.ReadInteger(name, "DecimalPoint", 2));
        e->Denominator = static_cast<std::uint8_t>(ini.ReadInteger(name, "Denominator", 0));
        e->NumeratorDP = static_cast<std::uint8_t>(ini.ReadInteger(name, "NumeratorDP", 0));
        e->DisplayDP = static_cast<std::uint8_t>(ini.ReadInteger(name, "DisplayDP", 0));
        PutFileText(e->Comment, ini.ReadString(name, "Comment", kTickComment));
        std::string bands = ini.ReadString(name, "Sections", "");
        // Covers a key that is present but empty as well as a missing one, so that an entry does
        // not end up without bands for that reason.
        if (bands.empty())
            bands = DefaultBands;
        ParseBands(e->Bands, bands);
        if (name == DefaultSection && !DefaultTick)
            DefaultTick = e;
        else if (name == DefaultSection)
            FreeTickBeat(e);
        else
            TickList.push_back(e);
    }
}

void TFormat009::SaveTickBeat()
{
    TLockGuard lock(TickLock);
    SaveTickBeatLocked();
}

// The writing itself, apart from the locking, because UpdateTickBeat saves while it already holds
// TickLock.
void TFormat009::SaveTickBeatLocked()
{
    TickChanged = false;
    TMemIniFile ini(DataFolder + "/" + TickBeatFile);
    ini.Clear();
    auto write = [&ini](const std::string& section, const TTickBeatEntry* e) {
        ini.WriteInteger(section, "dtFinal", e->dtFinal);
        ini.WriteInteger(section, "DecimalPoint", e->DecimalPoint);
        ini.WriteInteger(section, "Denominator", e->Denominator);
        ini.WriteInteger(section, "NumeratorDP", e->NumeratorDP);
        ini.WriteInteger(section, "DisplayDP", e->DisplayDP);
        ini.WriteString(section, "Comment", FileText(e->Comment));
        // Band figures are printed with the entry's own number of decimals.
        ini.WriteString(section, "Sections", FormatBands(e->Bands, e->DecimalPoint));
    };
    if (DefaultTick)
        write(DefaultSection, DefaultTick);
    bool noted[kNotedExchanges] = {};
    for (const TTickBeatEntry* e : TickList) {
        if (e->Transient)
            continue;
        if (NotedSlot(e->Exchange))
            noted[e->Exchange] = true;
        write(EntryName(e->Exchange, e->PriceType, e->StartDate), e);
    }
    for (int i = 0; i < TickStamps->Count(); ++i) {
        const long exchange = IntegerOr(TickStamps->Names(i), 0);
        if (NotedSlot(static_cast<std::int32_t>(exchange)) && noted[exchange])
            ini.WriteString(TickStampSection, TickStamps->Names(i), TickStamps->ValueFromIndex(i));
    }
    ini.UpdateFile();
}

// Handles one tick-size message of key=value pairs parted by commas. A message with a long enough
// stamp saves the table; another one adds or replaces an entry. The result is 0 when the lock is
// not obtained or an exception is caught, and 1 otherwise, even when the message is ignored.
int TFormat009::UpdateTickBeat(const char* text)
{
    TTickBeatEntry entry{};
    TRecordList* bands = nullptr;
    try {
        TickChanged = true;
        const std::string line = text ? text : "";
        std::string bandText;
        // The pairs start after two leading characters. A text of two or fewer skips the loop,
        // leaves the exchange at 0 and is ignored below.
        std::size_t pos = line.size() > 2 ? 2 : line.size();
        while (pos < line.size()) {
            const std::size_t eq = line.find('=', pos);
            if (eq == std::string::npos)
                break;
            std::size_t comma = line.find(',', eq + 1);
            if (comma == std::string::npos)
                comma = line.size();
            const std::string key = line.substr(pos, eq - pos);
            const std::string value = line.substr(eq + 1, comma - eq - 1);
            pos = comma + 1;
            // Worked out for each value, text ones included; the keys that hold text simply do not
            // use it.
            const long number = DecimalPrefix(value);
            if (key == "exc") {
                entry.Exchange = static_cast<std::int16_t>(number);
                // Remembered across messages, because a stamp message need not name the exchange
                // that it closes.
                latestExchange_ = entry.Exchange;
            } else if (key == "prctp") {
                entry.PriceType = static_cast<std::int32_t>(number);
            } else if (key == "dp") {
                entry.DecimalPoint = static_cast<std::int16_t>(number);
            } else if (key == "sd") {
                entry.StartDate = static_cast<std::int32_t>(number);
            } else if (key == "ed") {
                entry.dtFinal = static_cast<std::int32_t>(number);
            } else if (key == "fmtprc") {
                bandText = value;
            } else if (key == "cmt") {
                PutServerText(entry.Comment, value);
            } else if (key == "xtime") {
                PutServerText(entry.ServerStamp, value);
            } else if (key == "decp") {
                entry.Denominator = static_cast<std::uint8_t>(number);
            } else if (key == "dpfmt") {
                entry.NumeratorDP = static_cast<std::uint8_t>(number);
            } else if (key == "showdp") {
                entry.DisplayDP = static_cast<std::uint8_t>(number);
            }
        }
        // A sent 10 is stored as 0, the value that an entry without this key in the file gets.
        if (entry.Denominator == 10)
            entry.Denominator = 0;
        // Needs at least nine characters; a shorter stamp stays in the entry and the message is
        // handled as bands.
        if (std::strlen(entry.ServerStamp) > 8) {
            // A stamp closes the table of the exchange whose bands came before it.
            {
                TLockGuard lock(TickLock);
                if (latestExchange_ != 0)
                    SetStamp(latestExchange_, entry.ServerStamp, *TickStamps);
                SaveTickBeatLocked();
            }
            return 1;
        }
        // Exchange 0 means that none was sent or that it was not a number; such a message changes
        // no entry.
        if (entry.Exchange == 0 || entry.StartDate == -1)
            return 1;
        bands = records::NewRecordList();
        // An empty band text is not a failure: it gives an entry with an empty list.
        if (!bands || !ParseBands(bands, bandText)) {
            FreeList(bands);
            return 1;
        }
        entry.Bands = bands;
        TLockGuard lock(TickLock);
        if (!lock.Held()) {
            FreeList(bands);
            return 0;
        }
        // The match is by range, not by equal start dates: a stored entry for 20200101 to 99991231
        // is replaced whole by a message that starts on 20240101.
        TTickBeatEntry* found =
            FindTickBeatLocked(entry.Exchange, entry.PriceType, static_cast<std::uint32_t>(entry.StartDate));
        // The fallback is not a match; overwriting it would change the answer for all keys without
        // an entry.
        if (found == DefaultTick)
            found = nullptr;
        if (found) {
            // The entry keeps its address, so pointers from FindTickBeat still hold, but a Bands
            // pointer kept from before does not. The copy also clears a stale mark, since the new
            // entry starts zeroed.
            FreeList(found->Bands);
            std::memcpy(found, &entry, sizeof entry);
        } else {
            auto* added = static_cast<TTickBeatEntry*>(std::malloc(sizeof(TTickBeatEntry)));
            if (!added)
                throw std::bad_alloc();
            std::memcpy(added, &entry, sizeof entry);
            try {
                TickList.push_back(added);
            } catch (...) {
                // Only the bare block is freed here. The bands still belong to the local pointer,
                // and the outer handler frees them.
                std::free(added);
                throw;
            }
        }
        // From here the table owns the list, and nulling the pointer keeps the handler below from
        // freeing it.
        bands = nullptr;
        return 1;
    } catch (...) {
        FreeList(bands);
        return 0;
    }
}

// ---------------------------------------------------------------------------------------------
// PriceLink's members: the trade-time message, its periods, the look-ups and the stale marks

int TFormat009::MinutesBetween(int start, int end)
{
    // Same reckoning as SessionMinutes: 1500 to 0500 is 300 - 900 + 1440 = 840. A minute part
    // above 59 throws, and ParseTradePeriods reports that as false.
    auto minuteOfDay = [](int hhmm) {
        if (hhmm <= 0)
            return 0;
        if (hhmm >= 2360)
            return 23 * 60 + 59;
        const int minutes = hhmm % 100;
        if (minutes > 59)
            throw std::invalid_argument("minute part above 59");
        return hhmm / 100 * 60 + minutes;
    };
    int span = minuteOfDay(end) - minuteOfDay(start);
    if (span < 0)
        span += 24 * 60; // a period that runs past midnight
    return span;
}

bool TFormat009::ParseTradePeriods(const char* text, TRecordList* list)
{
    if (!text || !list)
        return false;
    try {
        for (const std::string& part : SplitDelimitedText(text, '|')) {
            const std::vector<std::string> pieces = SplitDelimitedText(part, ':');
            int start = 0;
            int end = 0;
            bool t1 = false;
            // Messages carry no minute count, so T1 is the third piece here and not the fourth as
            // in the file. Items with fewer pieces keep both times at 0 and are skipped below.
            if (pieces.size() >= 3) {
                start = static_cast<int>(IntegerOr(pieces[0], 0));
                end = static_cast<int>(IntegerOr(pieces[1], 0));
                // Brings an end such as 2400 down to the last minute of the day, so 0000 to 2400
                // counts 1439 + 1 = 1440 minutes.
                if (end > 2359)
                    end = 2359;
                t1 = pieces[2] == "T1";
            }
            if (start == 0 && end == 0)
                continue;
            // The last minute belongs to the period, so 0845 to 1345 counts 301.
            const int minutes = MinutesBetween(start, end) + 1;
            auto* p = static_cast<TTradeSession*>(std::calloc(1, sizeof(TTradeSession)));
            if (!p || !records::RecordListAppend(list, p)) {
                std::free(p);
                return false;
            }
            p->Start = start;
            p->End = end;
            p->Minutes = minutes;
            p->NextDay = t1 ? 1 : 0;
        }
        return true;
    } catch (...) {
        return false;
    }
}

// The caller holds TradeLock. Two passes make an exact price type win over a -1 entry wherever
// they stand in the list; with price type 5 asked for, a -1 entry is returned only if no entry for
// 5 covers the date. Stale entries are skipped in both passes.
TTradeTimeEntry* TFormat009::FindTradeTimeLocked(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    auto holds = [&](const TTradeTimeEntry* e) {
        return !e->Transient && e->Exchange == exchange && static_cast<std::uint32_t>(e->StartDate) <= date &&
            date <= static_cast<std::uint32_t>(e->dtFinal);
    };
    for (TTradeTimeEntry* e : TradeList)
        if (holds(e) && e->PriceType == priceType)
            return e;
    for (TTradeTimeEntry* e : TradeList)
        if (holds(e) && e->PriceType == -1)
            return e;
    return DefaultTrade;
}

TTradeTimeEntry* TFormat009::FindTradeTime(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    TLockGuard lock(TradeLock);
    if (!lock.Held())
        return DefaultTrade;
    return FindTradeTimeLocked(exchange, priceType, date);
}

// Leaves out both fallbacks, the default entry and the -1 entry, and gives null instead.
TTradeTimeEntry* TFormat009::FindExactTradeTime(std::int16_t exchange, std::int32_t priceType, std::uint32_t date)
{
    TTradeTimeEntry* e = FindTradeTime(exchange, priceType, date);
    return e && e != DefaultTrade && e->PriceType == priceType ? e : nullptr;
}

std::string TFormat009::GetTradeTimeVersion(std::int32_t exchange)
{
    TLockGuard lock(TradeLock);
    const int i = TradeStamps->IndexOfName(std::to_string(exchange));
    return i >= 0 ? TradeStamps->ValueFromIndex(i) : std::string("0");
}

bool TFormat009::SetTradeTimeVersion(std::int32_t exchange, const std::string& text)
{
    TLockGuard lock(TradeLock);
    return SetStamp(exchange, text, *TradeStamps);
}

bool TFormat009::SetTickBeatVersion(std::int32_t exchange, const std::string& text)
{
    TLockGuard lock(TickLock);
    return SetStamp(exchange, text, *TickStamps);
}

// Marks the entries of one exchange, or of all when exchange is -1; a flag of 0 takes the mark
// off. Marked entries stay allocated, so pointers to them hold, but the look-ups and SaveTradeInfo
// pass them over. The default entry is not touched.
void TFormat009::SetTradeTimeStale(std::int32_t exchange, std::uint8_t flag)
{
    TLockGuard lock(TradeLock);
    for (TTradeTimeEntry* e : TradeList)
        if (exchange == -1 || e->Exchange == exchange)
            e->Transient = flag;
}

// Marked tick entries are left out of the file but are still found by the look-ups until a message
// replaces them.
void TFormat009::SetTickBeatStale(std::int32_t exchange, std::uint8_t flag)
{
    TLockGuard lock(TickLock);
    for (TTickBeatEntry* e : TickList)
        if (exchange == -1 || e->Exchange == exchange)
            e->Transient = flag;
}

// Handles one trade-time message: with an xtime key it records the stamp and saves the table,
// otherwise it stores one entry. The result is 1 on each path, so it does not tell whether
// anything was stored.
int TFormat009::OnTradeTimeMessage(std::int32_t exchange, const char*, const char* text, std::size_t length)
{
    TTradeTimeEntry entry{};
    std::string periods;
    std::string stamp;
    bool stamped = false;
    // A bounded copy, split at "," as the positional tokenizer does (empty pairs count for nothing).
    const std::string buffer = records::FieldString(text, length);
    std::size_t from = 0;
    while (from < buffer.size()) {
        // With no comma left find gives npos, and min turns that into the end of the buffer.
        const std::size_t comma = std::min(buffer.find(',', from), buffer.size());
        const std::string pair = buffer.substr(from, comma - from);
        from = comma + 1;
        const std::size_t eq = pair.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = pair.substr(0, eq);
        const std::string valueText = pair.substr(eq + 1);
        const char* value = valueText.c_str();
        if (key == "exc") {
            entry.Exchange = static_cast<std::int16_t>(std::strtol(value, nullptr, 10));
            entry.SubExchange = -1;
        } else if (key == "sno") {
            PutServerText(entry.Symbol, value);
        } else if (key == "comn") {
            PutServerText(entry.KeyStr, value);
        } else if (key == "cmt") {
            PutServerText(entry.Comment, value);
        } else if (key == "sd") {
            entry.StartDate = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
        } else if (key == "ed") {
            entry.dtFinal = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
        } else if (key == "prctp") {
            entry.PriceType = static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
        } else if (key == "trdtm") {
            // Only kept here; the periods are parsed after the loop, once it is known that this is
            // not a stamp message.
            periods = value;
        } else if (key == "xtime") {
            stamp = value;
            stamped = true;
        }
    }
    extraTimeReceived_ = false;
    if (stamped) {
        // Tells whether the latest message had a stamp; it is reset for each message, and an xtime
        // key with an empty value counts too.
        extraTimeReceived_ = true;
        TradeChanged = true;
        {
            TLockGuard lock(TradeLock);
            // Uses the exchange passed by the caller, not the exc of the message. The inner block
            // releases the lock before SaveTradeInfo takes it.
            SetStamp(exchange, stamp, *TradeStamps);
        }
        try {
            SaveTradeInfo();
        } catch (...) {
            // The table stays changed and is written again when the tables go.
            TradeChanged = true;
        }
        return 1;
    }
    TRecordList* list = records::NewRecordList();
    // Periods that do not parse drop the whole entry, so the one already in the table stays as it
    // was. An empty text parses to an empty list.
    if (!list || !ParseTradePeriods(periods.c_str(), list)) {
        FreeList(list);
        return 1;
    }
    // The message has no total of its own; it is the sum of the periods, such as 301 + 841 = 1142.
    for (std::int32_t i = 0; i < records::RecordListCount(list); ++i)
        entry.TTLMins += static_cast<const TTradeSession*>(records::RecordListItem(list, i))->Minutes;
    entry.Sessions = list;
    TLockGuard lock(TradeLock);
    if (!lock.Held()) {
        FreeList(list);
        return 1;
    }
    TTradeTimeEntry* found =
        FindTradeTimeLocked(entry.Exchange, entry.PriceType, static_cast<std::uint32_t>(entry.StartDate));
    // The search may fall back on the default or on a -1 entry. Neither may be overwritten by a
    // message for one price type, so a new entry is added then.
    if (found == DefaultTrade || (found && found->PriceType != entry.PriceType))
        found = nullptr;
    if (found) {
        // In place, so that the symbols pointing to the entry keep a valid one.
        FreeList(found->Sessions);
        std::memcpy(found, &entry, sizeof entry);
        return 1;
    }
    auto* added = static_cast<TTradeTimeEntry*>(std::malloc(sizeof(TTradeTimeEntry)));
    if (!added) {
        FreeList(list);
        return 1;
    }
    // The sessions now belong to the new entry, which is why a failed push_back below frees them
    // through FreeTradeTime.
    std::memcpy(added, &entry, sizeof entry);
    try {
        TradeList.push_back(added);
    } catch (...) {
        FreeTradeTime(added);
    }
    return 1;
}
