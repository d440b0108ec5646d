/*
 * Turns news messages into changes of the in-memory lists, writes to the news files and notices to
 * a thread. NewsFormat picks a handler by subtype; the handlers parse, store and then post. Story
 * parts gather in one buffer until part 0 writes it out, so another story's part 1 in between
 * drops what was collected. A headline has to be stored before its relations, because Relation
 * takes date and time from the headline's slot. Load replaces the categories and belongs before
 * the first message. Where both locks are held, listsMutex_ is taken first and lock_ second.
 */
#include "quote/newsmanager.h"

#include "common/contracts/quotenotices.h"
#include "common/records/codepagetext.h"
#include "platform/core/atomicfile.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <tuple>

using records::TNewsCategory;
using records::TNewsHeader;
using records::TNewsListEntry;

namespace {

constexpr std::size_t kSlotSize = sizeof(TNewsHeader);
// HeadlineFile divides the id by 1000 to name the file, and the id modulo this count picks the
// slot inside it. The two must agree, or different ids would share a slot.
constexpr std::uint32_t kSlots = 1000;

// Cuts the text to width - 1 bytes, so the field always ends in a NUL; a field 20 wide keeps 19
// bytes. Clearing the whole field first matters because the records go to disk as raw bytes, and a
// shorter new title must not leave the tail of the old one behind. The width must be at least 1.
void Put(char* field, std::size_t width, const std::string& text)
{
    std::memset(field, 0, width);
    std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

// The one order of all entry lists: date, then time, then id. Load, Headline and GetRelations
// share it, and the binary search in Headline finds its place only while the lists are sorted by
// exactly this key.
auto EntryKey(const TNewsListEntry& e)
{
    return std::make_tuple(e.Date, e.Time, e.NewsId);
}

// A symbol code that names a file inside its folder: no separator, no "..", no control character.
bool SafeCode(const std::string& code)
{
    if (code.empty() || code.size() >= 16 || code.find("..") != std::string::npos)
        return false;
    // Read as unsigned, so that bytes of 0x80 and above, as in double-byte text, are not taken for
    // negative values and refused as control characters.
    for (unsigned char c : code)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// Reads the decimal id at the start of the code; text after the digits is ignored, so "123x" gives
// 123. Zero is refused because an id of 0 marks an empty headline slot.
std::optional<std::uint32_t> Id(const char* code)
{
    if (!code)
        return std::nullopt;
    char* end = nullptr;
    const unsigned long v = std::strtoul(code, &end, 10);
    if (end == code || v == 0 || v > 0xFFFFFFFFul)
        return std::nullopt;
    return static_cast<std::uint32_t>(v);
}

// Writes bytes at an offset of a file, creating it (and its folder) when missing, and flushes.
bool WriteAt(const std::string& file, long offset, const void* data, std::size_t size)
{
    ForceDirectories(ExtractFilePath(file));
    // Opening for update keeps the other slots of the file; "w+b" empties a file, so it comes
    // second, for one that is not there yet. A seek past the end leaves a gap that reads back as
    // zeros, which ReadSlot takes for empty slots.
    std::FILE* f = std::fopen(file.c_str(), "r+b");
    if (!f)
        f = std::fopen(file.c_str(), "w+b");
    if (!f)
        return false;
    const bool ok = std::fseek(f, offset, SEEK_SET) == 0 && std::fwrite(data, 1, size, f) == size;
    // The close comes first in the expression so that it runs even after a failed write. Its
    // result counts too, since buffered bytes may reach the file only here.
    return std::fclose(f) == 0 && ok;
}

// Takes whole records only: with records of 28 bytes, a text of 60 bytes gives two and the last 4
// bytes are dropped. The bytes are copied rather than cast, because a string's buffer need not be
// aligned for T.
template <class T>
std::vector<T> Records(const std::string& bytes)
{
    std::vector<T> out(bytes.size() / sizeof(T));
    if (!out.empty())
        std::memcpy(out.data(), bytes.data(), out.size() * sizeof(T));
    return out;
}

// The whole file, nullopt when it does not exist; a file that exists but cannot be read raises.
std::optional<std::string> ReadExisting(const std::string& file)
{
    if (!FileExists(file))
        return std::nullopt;
    std::optional<std::string> bytes = plat::ReadWholeFile(file);
    // Raising keeps a failed read apart from a missing file. Load would otherwise go on with empty
    // lists, and a later Close could write them over the stored ones.
    if (!bytes)
        throw EReadError(file);
    return bytes;
}

} // namespace

TNewsManager::TNewsManager(std::uint32_t noticeThreadId, const std::string& rootFolder)
    : TManager(rootFolder), root_(IncludeTrailingPathDelimiter(rootFolder) + "Quote/News/"), threadId_(noticeThreadId)
{
    // Relation opens its files with fopen, which creates a file but not its folder, so both
    // folders have to exist beforehand.
    ForceDirectories(root_ + "Stk");
    ForceDirectories(root_ + "Fin");
}

TNewsManager::~TNewsManager()
{
    Close();
}

std::string TNewsManager::NewsPath(const std::string& relative) const
{
    return root_ + relative;
}

void TNewsManager::Progress(int phase, const char* text) const
{
    if (progress_)
        progress_(phase, text);
}

// The message is queued, not waited for, and a failed post is ignored: the data is already stored
// by then. What wParam holds depends on the notice: a news id, a header's address or -1.
void TNewsManager::Post(WPARAM wParam, LPARAM lParam) const
{
    if (threadId_)
        PostThreadMessage(threadId_, WM_QUOTEUPDATE, wParam, lParam);
}

// ---- files -------------------------------------------------------------------------------------------

std::string TNewsManager::HeadlineFile(std::uint32_t newsId) const
{
    char name[32];
    // Id 1234567 gives "001/001234.nhl"; its slot in that file is 567.
    std::snprintf(name, sizeof name, "%03u/%06u.nhl", newsId / 1000000, newsId / 1000);
    return NewsPath(name);
}

// Id 1234567 gives "001/234/001234567.nct", so one folder holds at most 1000 stories.
std::string TNewsManager::StoryFile(std::uint32_t newsId) const
{
    char name[40];
    std::snprintf(name, sizeof name, "%03u/%03u/%09u.nct", newsId / 1000000, newsId / 1000 % 1000, newsId);
    return NewsPath(name);
}

// An empty result means the kind or the code was refused. Callers have to test for it before they
// open anything, since the code comes from a message or a caller and becomes part of a path.
std::string TNewsManager::RelationFile(int kind, const std::string& code) const
{
    if ((kind != rkStock && kind != rkFinance) || !SafeCode(code)) {
        if (plat::DebugOutputEnabled())
            OutputDebugString(("<KVPLK><News><refused relation code>" + code).c_str());
        return std::string();
    }
    return NewsPath(std::string(kind == rkStock ? "Stk/" : "Fin/") + code + ".nid");
}

// Seeks straight to the id's slot: with 140-byte records, id 1234567 is read at 567 x 140 = 79380.
// A short read or a zero id gives false, but header may have been written to by then, so its
// content counts only after true.
bool TNewsManager::ReadSlot(std::uint32_t newsId, TNewsHeader& header) const
{
    std::FILE* f = std::fopen(HeadlineFile(newsId).c_str(), "rb");
    if (!f)
        return false;
    const bool read = std::fseek(f, static_cast<long>(newsId % kSlots * kSlotSize), SEEK_SET) == 0 &&
        std::fread(&header, 1, kSlotSize, f) == kSlotSize;
    std::fclose(f);
    return read && header.NewsId != 0;
}

// ---- load and close ----------------------------------------------------------------------------------

void TNewsManager::Load()
{
    if (loaded_)
        return;
    Progress(0, "Loading News Category");
    // Everything is built in local lists and moved into the members at the end. If a read raises,
    // the members stay as they were and loaded_ stays false, so Close writes nothing.
    std::vector<std::unique_ptr<TCategory>> loaded;
    std::uint32_t serial = 0;
    std::uint32_t newsId = 0;
    if (std::optional<std::string> bytes = ReadExisting(NewsPath("NewsCate.dat"))) {
        for (const TNewsCategory& c : Records<TNewsCategory>(*bytes)) {
            auto category = std::make_unique<TCategory>();
            category->Record = c;
            // The bytes come from a file, so the terminators are set here rather than relied on;
            // the text fields are later read as C strings.
            category->Record.Code[sizeof c.Code - 1] = 0;
            category->Record.Name[sizeof c.Name - 1] = 0;
            category->Record.ListSlot = 0;
            serial = std::max(serial, c.Serial);
            loaded.push_back(std::move(category));
        }
    }
    std::sort(loaded.begin(), loaded.end(), [](const auto& a, const auto& b) {
        return std::strncmp(a->Record.Code, b->Record.Code, sizeof a->Record.Code) < 0;
    });
    if (std::optional<std::string> bytes = ReadExisting(NewsPath("CateCont.dat"))) {
        for (TNewsListEntry e : Records<TNewsListEntry>(*bytes)) {
            e.Code[sizeof e.Code - 1] = 0;
            auto it = std::find_if(loaded.begin(), loaded.end(), [&](const auto& c) {
                return std::strncmp(c->Record.Code, e.Code, sizeof e.Code) == 0;
            });
            if (it == loaded.end())
                continue; // its category is gone
            (*it)->List.push_back(e);
            // Reached only by entries whose category still exists, so a dropped entry does not
            // raise the highest id.
            newsId = std::max(newsId, e.NewsId);
        }
    }
    // The order in the file is not relied on; Headline's binary search needs each list sorted by
    // EntryKey.
    for (auto& c : loaded)
        std::stable_sort(c->List.begin(), c->List.end(),
                         [](const TNewsListEntry& a, const TNewsListEntry& b) { return EntryKey(a) < EntryKey(b); });
    std::lock_guard lock(listsMutex_);
    categories_ = std::move(loaded);
    maxSerial_ = serial;
    maxNewsId_ = newsId;
    dirty_ = false;
    loaded_ = true;
}

void TNewsManager::Close()
{
    if (!loaded_)
        return;
    Progress(1, "Saving News Category");
    std::lock_guard lock(listsMutex_);
    if (dirty_) {
        std::sort(categories_.begin(), categories_.end(), [](const auto& a, const auto& b) {
            return std::strncmp(a->Record.Code, b->Record.Code, sizeof a->Record.Code) < 0;
        });
        // Now() counts in days with the time of day as the fraction, so the limit is exact to the
        // time: an entry from the morning of the fifteenth day back is dropped when Close runs
        // that afternoon.
        const TDateTime oldest = Now() - KeepDays;
        std::string lists;
        std::string cats;
        for (const auto& c : categories_) {
            for (const TNewsListEntry& e : c->List) {
                TDateTime day = 0;
                TDateTime time = 0;
                // Splits the packed numbers: 20240105 gives 2024, 1 and 5, and 93000 gives 9, 30
                // and 0. An entry that forms no real date, such as 31 February, which
                // ParseDateTime lets through, is left out of the file.
                if (!TryEncodeDate(static_cast<int>(e.Date / 10000), static_cast<int>(e.Date / 100 % 100),
                                   static_cast<int>(e.Date % 100), day) ||
                    !TryEncodeTime(static_cast<int>(e.Time / 10000), static_cast<int>(e.Time / 100 % 100),
                                   static_cast<int>(e.Time % 100), 0, time))
                    continue;
                if (day + time < oldest)
                    continue;
                lists.append(reinterpret_cast<const char*>(&e), sizeof e);
            }
            cats.append(reinterpret_cast<const char*>(&c->Record), sizeof c->Record);
        }
        // Taken while listsMutex_ is held, the same order as in GetHeader. Code that took the two
        // the other way round could deadlock with either.
        TLockGuard files(lock_);
        plat::WriteFileAtomic(NewsPath("CateCont.dat"), lists);
        plat::WriteFileAtomic(NewsPath("NewsCate.dat"), cats);
    }
    Progress(1, "Free Memory - News Data");
    // Header pointers given out by GetHeader or sent in headline notices end here, as the cache
    // owns the records.
    registrations_.clear();
    categories_.clear();
    headers_.clear();
    loaded_ = false;
    dirty_ = false;
    collecting_ = false;
    story_.clear();
}

// ---- the messages ------------------------------------------------------------------------------------

int TNewsManager::NewsFormat(std::uint16_t, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || n < 1 || !code)
        return 0;
    // The payload after the format and subtype bytes, up to the frame's end or a NUL.
    std::string payload;
    if (n >= 2) {
        const char* text = reinterpret_cast<const char*>(body) + 2;
        payload = records::FieldString(text, n - 1);
    }
    const std::uint8_t subtype = body[1];
    bool taken = false;
    switch (subtype) {
    case 1:
        if (const auto id = Id(code))
            taken = StoryPart(*id, payload);
        break;
    case 2:
        if (const auto id = Id(code))
            taken = Headline(*id, payload);
        break;
    case 3:
        taken = Category(records::FieldString(code, 20), payload);
        break;
    // The subtype doubles as the relation kind: 4 equals rkStock and 5 equals rkFinance, so it is
    // passed on unchanged to the file name and the notice.
    case 4:
    case 5:
        if (const auto id = Id(code))
            taken = Relation(subtype, *id, payload);
        break;
    default:
        break;
    }
    return taken ? 1 : 0;
}

// The payload is a field that is not used here, the part number and the text. Part 1 starts a
// story and drops an unfinished one, other non-zero parts append, and part 0 stores the result.
// Parts are joined as they arrive: apart from 0 and 1 their numbers are not checked for order or
// gaps.
bool TNewsManager::StoryPart(std::uint32_t newsId, const std::string& payload)
{
    const std::size_t first = payload.find(',');
    if (first == std::string::npos)
        return false;
    // The second comma may be missing, as in "x,0", and then the text is empty. Only the first two
    // commas separate fields; later ones belong to the text.
    const std::size_t second = payload.find(',', first + 1);
    const std::string partText =
        payload.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    char* end = nullptr;
    const long part = std::strtol(partText.c_str(), &end, 10);
    if (end == partText.c_str())
        return false;
    const std::string text = second == std::string::npos ? std::string() : payload.substr(second + 1);
    if (part == 1) {
        storyId_ = newsId;
        story_.clear();
        collecting_ = true;
    } else if (!collecting_ || storyId_ != newsId) {
        return false; // a piece of a story that was never started
    }
    if (part != 0) {
        if (story_.size() + text.size() > StoryLimit) {
            if (plat::DebugOutputEnabled())
                OutputDebugString(("<KVPLK><News><story too long><id=" + std::to_string(newsId) + ">").c_str());
            // Ending the collection makes the story's remaining parts fail the check above, the
            // closing part 0 included, so no cut-off story is written.
            collecting_ = false;
            story_.clear();
            return false;
        }
        story_ += text;
        return true;
    }
    // Text that comes with part 0 is not appended; the part only closes the story.
    collecting_ = false;
    {
        // The block lets go of the file lock before the notice is posted, so a receiver that calls
        // GetBody at once does not have to wait for this thread.
        TLockGuard files(lock_);
        const std::string file = StoryFile(newsId);
        ForceDirectories(ExtractFilePath(file));
        if (!plat::WriteFileAtomic(file, story_))
            return false;
    }
    story_.clear();
    Post(static_cast<WPARAM>(newsId), QuoteNotice(4, 1));
    return true;
}

// Binary search, so categories_ must be sorted by the same strncmp order that Load and Category
// keep. The caller holds listsMutex_, and the pointer is good until Close or Load replaces the
// categories: inserting moves the owning pointers, not the categories.
TNewsManager::TCategory* TNewsManager::FindCategory(const std::string& code) const
{
    auto it = std::lower_bound(categories_.begin(), categories_.end(), code, [](const auto& c, const std::string& k) {
        return std::strncmp(c->Record.Code, k.c_str(), sizeof c->Record.Code) < 0;
    });
    if (it == categories_.end() || std::strncmp((*it)->Record.Code, code.c_str(), sizeof(*it)->Record.Code) != 0)
        return nullptr;
    return it->get();
}

// The payload is "code;code,date time,title", where the title may hold further commas. One
// headline can enter several category lists, but it has one cached header and one file slot. Codes
// of unknown categories are skipped; if none is known, the header and slot are still stored, while
// dirty_ and the highest id stay as they are.
bool TNewsManager::Headline(std::uint32_t newsId, const std::string& payload)
{
    const std::size_t first = payload.find(',');
    const std::size_t second = first == std::string::npos ? std::string::npos : payload.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const std::string categories = payload.substr(0, first);
    std::uint32_t date = 0;
    std::uint32_t time = 0;
    if (!ParseDateTime(payload.substr(first + 1, second - first - 1), date, time))
        return false;
    const std::string title = payload.substr(second + 1);

    TNewsHeader* header = nullptr;
    {
        std::lock_guard lock(listsMutex_);
        std::size_t pos = 0;
        // Walks the codes between semicolons: "A;;B" gives "A", an empty code that is skipped, and
        // "B". The test for the last code stands at the end so that a list without a semicolon
        // still gets its one pass.
        for (;;) {
            const std::size_t end = categories.find(';', pos);
            const std::string code = categories.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (TCategory* c = code.empty() ? nullptr : FindCategory(code)) {
                TNewsListEntry e{};
                e.Date = date;
                e.Time = time;
                e.NewsId = newsId;
                Put(e.Code, sizeof e.Code, code);
                auto at = std::lower_bound(c->List.begin(), c->List.end(), e,
                                           [](const auto& a, const auto& b) { return EntryKey(a) < EntryKey(b); });
                // A headline sent again with the same date, time and id replaces its entry, so a
                // repeat does not lengthen the list.
                if (at != c->List.end() && EntryKey(*at) == EntryKey(e))
                    *at = e;
                else
                    c->List.insert(at, e);
                maxNewsId_ = std::max(maxNewsId_, newsId);
                dirty_ = true;
            }
            if (end == std::string::npos)
                break;
            pos = end + 1;
        }
        auto at = std::lower_bound(headers_.begin(), headers_.end(), newsId,
                                   [](const auto& h, std::uint32_t id) { return h->NewsId < id; });
        // A known id keeps its record and is changed in place, so pointers already handed out see
        // the new title. Records are held by unique_ptr for the same reason: an insert moves the
        // pointers in the vector, not the records.
        if (at == headers_.end() || (*at)->NewsId != newsId) {
            auto made = std::make_unique<TNewsHeader>();
            made->NewsId = newsId;
            at = headers_.insert(at, std::move(made));
        }
        header = at->get();
        header->Date = date;
        header->Time = time;
        Put(header->Title, sizeof header->Title, title);
    }
    TNewsHeader slot = *header;
    {
        // The disk write runs after listsMutex_ is released, so readers of the lists do not wait
        // for it.
        TLockGuard files(lock_);
        WriteAt(HeadlineFile(newsId), static_cast<long>(newsId % kSlots * kSlotSize), &slot, sizeof slot);
    }
    // The notice carries the address of the cached record, not the id, so the receiver may use it
    // only until Close.
    Post(reinterpret_cast<WPARAM>(header), QuoteNotice(4, 2));
    return true;
}

// The payload is "number,serial,name", with any further commas kept in the name. A category that
// exists keeps its headline list and only gets new values; a new one is inserted at its sorted
// place. Number and serial are not checked: text without digits gives 0.
bool TNewsManager::Category(const std::string& code, const std::string& payload)
{
    if (code.empty())
        return false;
    const std::size_t first = payload.find(',');
    const std::size_t second = first == std::string::npos ? std::string::npos : payload.find(',', first + 1);
    if (second == std::string::npos)
        return false;
    const std::uint32_t number =
        static_cast<std::uint32_t>(std::strtoul(payload.substr(0, first).c_str(), nullptr, 10));
    const std::uint32_t serial =
        static_cast<std::uint32_t>(std::strtoul(payload.substr(first + 1, second - first - 1).c_str(), nullptr, 10));
    {
        std::lock_guard lock(listsMutex_);
        TCategory* c = FindCategory(code);
        if (!c) {
            auto made = std::make_unique<TCategory>();
            Put(made->Record.Code, sizeof made->Record.Code, code);
            // The place is sought with the code as stored, which Put may have shortened, so the
            // order matches what later searches compare.
            const std::string key = records::FieldString(made->Record.Code);
            auto at =
                std::lower_bound(categories_.begin(), categories_.end(), key, [](const auto& x, const std::string& k) {
                    return std::strncmp(x->Record.Code, k.c_str(), sizeof x->Record.Code) < 0;
                });
            c = categories_.insert(at, std::move(made))->get();
        }
        Put(c->Record.Name, sizeof c->Record.Name, payload.substr(second + 1));
        c->Record.Number = number;
        c->Record.Serial = serial;
        maxSerial_ = std::max(maxSerial_, serial);
        dirty_ = true;
    }
    Post(static_cast<WPARAM>(-1), QuoteNotice(4, 3));
    return true;
}

// The payload starts with the symbol codes, "A;B", up to the first comma or the end. An entry
// needs the headline's date and time, so without a stored headline nothing is appended; the notice
// is still posted and the message counts as taken.
bool TNewsManager::Relation(int kind, std::uint32_t newsId, const std::string& payload)
{
    const std::string codes = payload.substr(0, payload.find(','));
    TNewsHeader header{};
    const bool known = ReadSlot(newsId, header) && header.NewsId == newsId;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = codes.find(';', pos);
        const std::string code = codes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        const std::string file = code.empty() ? std::string() : RelationFile(kind, code);
        if (known && !file.empty()) {
            TNewsListEntry e{};
            e.Date = header.Date;
            e.Time = header.Time;
            e.NewsId = newsId;
            Put(e.Code, sizeof e.Code, code);
            TLockGuard files(lock_);
            // Appending avoids reading the file for each message, so a repeated message adds a
            // second entry; GetRelations removes it on the next read.
            if (std::FILE* f = std::fopen(file.c_str(), "ab")) {
                std::fwrite(&e, 1, sizeof e, f);
                std::fclose(f);
            }
        }
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    Post(static_cast<WPARAM>(newsId), QuoteNotice(4, kind));
    return true;
}

// "2024-01-05 09:30:00" gives 20240105 and 93000. The length test refuses short forms such as
// "2024-1-5 9:30:00" with its 16 characters. Days are checked only against 31, whatever the month,
// and the outputs are not touched on failure.
bool TNewsManager::ParseDateTime(const std::string& text, std::uint32_t& date, std::uint32_t& time)
{
    if (text.size() <= 17)
        return false;
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) != 6)
        return false;
    // A field out of its range is no time (and a year of seven digits would overflow the date).
    if (y < 1 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 ||
        s > 59)
        return false;
    date = static_cast<std::uint32_t>(y * 10000 + mo * 100 + d);
    time = static_cast<std::uint32_t>(h * 10000 + mi * 100 + s);
    return true;
}

// ---- readers -----------------------------------------------------------------------------------------

void TNewsManager::Register(HWND window, bool add)
{
    // Adding a window twice keeps one entry, and removing one that is not there does nothing.
    std::lock_guard lock(listsMutex_);
    auto it = std::find(registrations_.begin(), registrations_.end(), window);
    if (add && it == registrations_.end())
        registrations_.push_back(window);
    else if (!add && it != registrations_.end())
        registrations_.erase(it);
}

std::vector<HWND> TNewsManager::Registrations() const
{
    std::lock_guard lock(listsMutex_);
    return registrations_;
}

// A miss in the cache reads the id's headline file, looks for the id in its records and caches the
// one found, so the next call needs no disk. An id that is not found is not remembered, and each
// call for it reads the file again.
const TNewsHeader* TNewsManager::GetHeader(std::uint32_t newsId)
{
    if (newsId == 0)
        return nullptr;
    std::lock_guard lock(listsMutex_);
    auto at = std::lower_bound(headers_.begin(), headers_.end(), newsId,
                               [](const auto& h, std::uint32_t id) { return h->NewsId < id; });
    if (at != headers_.end() && (*at)->NewsId == newsId)
        return at->get();
    std::optional<std::string> bytes;
    {
        TLockGuard files(lock_);
        bytes = ReadExisting(HeadlineFile(newsId));
    }
    if (!bytes)
        return nullptr;
    for (const TNewsHeader& h : Records<TNewsHeader>(*bytes)) {
        if (h.NewsId != newsId)
            continue;
        // The position found by the search above still holds, because listsMutex_ has been held
        // since then; releasing it around the file read would call for a new search.
        auto made = std::make_unique<TNewsHeader>(h);
        made->Title[sizeof made->Title - 1] = 0;
        return headers_.insert(at, std::move(made))->get();
    }
    return nullptr;
}

std::string TNewsManager::GetBody(std::uint32_t newsId)
{
    TLockGuard files(lock_);
    return plat::ReadWholeFile(StoryFile(newsId)).value_or(std::string());
}

// Reading also tidies the file: it is rewritten when duplicates went or when its size is no whole
// number of records. The file lock covers both the read and the rewrite, so that an entry Relation
// appends in between is not lost.
std::vector<TNewsListEntry> TNewsManager::GetRelations(int kind, const std::string& code)
{
    const std::string file = RelationFile(kind, code);
    if (file.empty())
        return {};
    TLockGuard files(lock_);
    std::optional<std::string> bytes = ReadExisting(file);
    if (!bytes)
        return {};
    std::vector<TNewsListEntry> entries = Records<TNewsListEntry>(*bytes);
    std::stable_sort(entries.begin(), entries.end(),
                     [](const TNewsListEntry& a, const TNewsListEntry& b) { return EntryKey(a) < EntryKey(b); });
    const std::size_t before = entries.size();
    // Compares neighbours only. Repeats with the same date and time lie together after the sort,
    // but the same id under another time stays if a different story sorts between them.
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const TNewsListEntry& a, const TNewsListEntry& b) { return a.NewsId == b.NewsId; }),
                  entries.end());
    // A leftover fragment must go as well: after 60 bytes of 28-byte entries, the next append
    // would start 4 bytes off and later entries would be read shifted.
    if (entries.size() != before || bytes->size() % sizeof(TNewsListEntry) != 0)
        plat::WriteFileAtomic(
            file,
            std::string_view(reinterpret_cast<const char*>(entries.data()), entries.size() * sizeof(TNewsListEntry)));
    return entries;
}

// The codes are recovered from the file names, so "Stk/ABC.nid" gives "ABC"; another kind gives an
// empty list.
std::vector<std::string> TNewsManager::RelationCodes(int kind) const
{
    if (kind != rkStock && kind != rkFinance)
        return {};
    std::vector<std::string> codes;
    for (const std::string& name : plat::ListFiles(NewsPath(kind == rkStock ? "Stk" : "Fin"), "*.nid"))
        codes.push_back(ChangeFileExt(ExtractFileName(name), ""));
    return codes;
}

std::vector<TNewsCategory> TNewsManager::Categories() const
{
    std::lock_guard lock(listsMutex_);
    std::vector<TNewsCategory> out;
    for (const auto& c : categories_)
        out.push_back(c->Record);
    return out;
}

// Returns a copy made under the mutex, so the caller can walk it while new headlines arrive; an
// unknown category gives an empty list.
std::vector<TNewsListEntry> TNewsManager::Headlines(const std::string& category) const
{
    std::lock_guard lock(listsMutex_);
    const TCategory* c = FindCategory(category);
    return c ? c->List : std::vector<TNewsListEntry>();
}

std::uint32_t TNewsManager::MaxSerial() const
{
    std::lock_guard lock(listsMutex_);
    return maxSerial_;
}

// The highest id among entries put into a category list since Load, or loaded by it; a headline
// without a known category does not count.
std::uint32_t TNewsManager::MaxNewsId() const
{
    std::lock_guard lock(listsMutex_);
    return maxNewsId_;
}
