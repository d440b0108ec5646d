// TQuoteManager: group heads, hints, billboards, the board index and contents, message heads,
// the keyed-list files and the brokers of over-the-counter symbols, with the formats that fill
// them (9/13, 9/14, 9/18, 12/11-14, 19/11) and their files.
//
// The INI caches hold the server's bytes (code page 950) as they came. Texts that become section
// names, keys or values never carry a line break, and a section name never a "]", so a server
// text can never start a section or a key of its own.
#include "quote/quotemanager.h"

#include "common/contracts/quotenotices.h"
#include "common/records/codepagetext.h"
#include "platform/core/atomicfile.h"
#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

using records::TBillbrd;
using records::TBoardContents;
using records::TBoardIndexRecord;
using records::TBrokerLine;
using records::TBrokerQuote;
using records::TGrpHead;
using records::THintCfg;
using records::TMessageHead;
using records::TPopupHint;
using records::TQuoteSymbolRecord;
using records::TRecommendSymbol;
using records::TSymbolKey;

namespace {

constexpr const char* kGroupHeadFile = "Quote/Billboard/GroupHead.ini";
constexpr const char* kHintConfigFile = "Quote/Billboard/HintConfig.ini";
constexpr const char* kGroupHeadSection = "Fmt09-13:GroupHead";
constexpr const char* kBoardIndexFile = "Quote/BoardGroup/BoardIndex.ini";
constexpr const char* kMessageHeadFile = "Quote/Message/MessageHead.ini";
constexpr const char* kBrokerRecmdFile = "Quote/Relation/BrokerRecmd.ini";
constexpr const char* kBrokerQuoteFile = "Quote/Relation/BrokerQuote.dat";
// Stored as a list's update time when a 12/14 transfer named a symbol that could not be found, so
// a list with gaps does not carry the server's own stamp.
constexpr const char* kIncompleteTime = "20000101000000";
// Size of the ring of popup hints: once this many exist, PopupHintFormat overwrites the oldest
// record instead of adding one.
constexpr int kPopupSlots = 100;

// A contents file whose first byte is this marker carries the whole update time (a length byte
// and the text); a file without it has only the time's first character.
constexpr unsigned char kContentsMarker = 0xFF;

// The format attribute lets the compiler check the arguments against the format string, which
// matters because the lines mix %d, %ld and %s with width limits.
void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLine(const char* format, ...)
{
    // Tested before any formatting, so a disabled debug output costs only this call. The arguments
    // themselves are still evaluated by the caller.
    if (!plat::DebugOutputEnabled())
        return;
    // vsnprintf cuts a longer line to 1023 characters and a closing NUL.
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugString(line);
}

// Takes the text part of a frame. The body holds n + 1 bytes, so n is the index of its last byte:
// with n = 10 and from = 2 the text is body[2] to body[10], 9 bytes. A null body, or a frame that
// ends before `from`, gives an empty string.
std::string FrameText(const std::uint8_t* body, std::uint32_t n, std::uint32_t from)
{
    if (!body || n + 1 <= from)
        return std::string();
    const char* text = reinterpret_cast<const char*>(body) + from;
    return records::FieldString(text, n + 1 - from);
}

// The default width of 20 is that of the sno field in TSymbolKey. Callers that copy the result
// into a fixed field pass 19 to leave room for the closing NUL. A null code gives an empty string.
std::string CodeText(const char* code, std::size_t width = 20)
{
    return code ? records::FieldString(code, width) : std::string();
}

// Text that does not start with a number gives 0, so "0" and "" look the same here; use Number
// where that difference matters.
long Int(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

// A number, or nothing when the text does not start with one.
std::optional<long> Number(const std::string& text)
{
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol leaves `end` at the start when it consumed no digits, which tells "" or "abc" from a
    // real "0". Trailing characters are ignored, so "12ab" gives 12.
    if (end == text.c_str())
        return std::nullopt;
    return v;
}

// Empty pieces are kept, so positions stay meaningful: "a::b" at ':' gives "a", "" and "b". An
// empty text gives one empty piece, so the result has at least one element.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t end = text.find(separator, pos);
        out.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos)
            return out;
        pos = end + 1;
    }
}

// Items key "=" value at ",", in order (repeated keys kept).
std::vector<std::pair<std::string, std::string>> Items(const std::string& text)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& item : Split(text, ',')) {
        // Only the first "=" divides, so "sset=a=b" gives the value "a=b". Pieces without "=" or
        // with nothing before it are dropped: "cnt=1,x,=2" leaves only cnt. A value cannot hold a
        // comma, as the split at commas comes first.
        const std::size_t eq = item.find('=');
        if (eq == std::string::npos || eq == 0)
            continue;
        out.emplace_back(item.substr(0, eq), item.substr(eq + 1));
    }
    return out;
}

// Look-up by key over one frame's items. When a key is repeated the first one counts. Code that
// depends on the order of the items, or on repeated keys, walks Items itself instead.
struct Keyed {
    std::vector<std::pair<std::string, std::string>> items;
    explicit Keyed(const std::string& text) : items(Items(text)) { }
    std::optional<std::string> Get(const char* key) const
    {
        for (const auto& [k, v] : items)
            if (k == key)
                return v;
        return std::nullopt;
    }
    std::string Text(const char* key) const { return Get(key).value_or(std::string()); }
    // The fallback stands only for an absent key. A key that is present but empty or not numeric
    // gives 0, so with a fallback of -1 "cnt=" reads as 0 and a missing cnt as -1.
    long Int(const char* key, long fallback) const
    {
        const auto v = Get(key);
        return v ? std::strtol(v->c_str(), nullptr, 10) : fallback;
    }
};

// A server text as one INI value: line breaks and NULs become spaces.
std::string IniValue(std::string text)
{
    // Characters are replaced one for one, so the length does not change and a text without such
    // characters comes back as it was.
    for (char& c : text)
        if (c == '\r' || c == '\n' || c == '\0')
            c = ' ';
    return text;
}

// A server text as an INI section name or key: also no brackets and no "=".
std::string IniName(std::string text)
{
    text = IniValue(std::move(text));
    // These characters would end a section header or divide key from value when the file is read
    // back. The result can differ from the server's text, so a name is compared only after both
    // sides went through this.
    for (char& c : text)
        if (c == '[' || c == ']' || c == '=')
            c = '_';
    return text;
}

// Fills a fixed record field. The text is cut to N - 1 bytes by the code page 950 helper, so that
// a closing NUL remains, and the whole field is zeroed first so that nothing of a longer earlier
// text stays behind.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text)
{
    const std::string cut = plat::Cp950CutToWidth(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

using records::FieldString;

// Section name of a group head, used alike in the group head file and the hint file. Exchange 1,
// ctype 2 and cid 15 give "001:002:015", which LoadGroupHeads splits again at the colons. Numbers
// over three digits are written whole.
std::string HeadSection(const TGrpHead& h)
{
    char name[64];
    std::snprintf(name, sizeof name, "%.3d:%.3u:%.3u", static_cast<int>(h.exc), h.ctype, h.cid);
    return name;
}

// Key under which an exchange's group head stamp is kept: the exchange in the low 16 bits and
// 0xFFFF in the high ones, so exchange 1 gives "0xFFFF0001".
std::string VersionName(int exchange)
{
    char name[16];
    std::snprintf(name, sizeof name, "0x%08X", 0xFFFF0000u + static_cast<std::uint16_t>(exchange));
    return name;
}

// Reads one hint set. The prefix tells the server's defaults from the user's own values, as in
// "HintSets.Default.QuoteMin". Missing keys give empty texts, colour 0 and unchecked.
void ReadHint(const TMemIniFile& ini, const std::string& section, const char* prefix, THintCfg& cfg)
{
    const std::string p = prefix;
    cfg.QuoteMin = ini.ReadString(section, p + "QuoteMin", "");
    cfg.Operator = ini.ReadString(section, p + "Operator", "");
    cfg.QuoteDef = ini.ReadString(section, p + "QuoteDef", "");
    cfg.Color = ini.ReadInteger(section, p + "Color", 0);
    cfg.Checked = ini.ReadInteger(section, p + "Checked", 0) != 0;
    // What was just read equals the file, so there is nothing for SaveHintConfig to write.
    cfg.Modified = false;
}

// Only changes the ini in memory. The caller has to call UpdateFile, and to clear Modified where
// that is wanted.
void WriteHint(TMemIniFile& ini, const std::string& section, const char* prefix, const THintCfg& cfg)
{
    const std::string p = prefix;
    ini.WriteString(section, p + "QuoteMin", IniValue(cfg.QuoteMin));
    ini.WriteString(section, p + "Operator", IniValue(cfg.Operator));
    ini.WriteString(section, p + "QuoteDef", IniValue(cfg.QuoteDef));
    ini.WriteInteger(section, p + "Color", cfg.Color);
    ini.WriteInteger(section, p + "Checked", cfg.Checked ? 1 : 0);
}

// The order is exc, grptp, sgrp, grpid. FindBoardIndex and FindBoardContents take grpid before
// sgrp, and since all four are plain ints the compiler will not notice a swap.
std::string BoardSection(const TBoardIndexRecord& r)
{
    char name[64];
    std::snprintf(name, sizeof name, "%03d:%03d:%03d:%03d", r.exc, r.grptp, r.sgrp, r.grpid);
    return name;
}

// 0 means the board is gone, 999 that BeginBoardIndex marked it and the server has not confirmed
// it yet. Both keep a board out of BoardContents and out of the saved index.
bool InUse(const TBoardIndexRecord& r)
{
    return r.Enabled != 0 && r.Enabled != 999;
}

// The 24-byte key at the start of a symbol record.
TSymbolKey KeyOf(const TQuoteSymbolRecord& record)
{
    TSymbolKey key;
    // Relies on the record starting with exactly the bytes of TSymbolKey. A field placed before
    // them would put wrong keys into the saved contents files.
    std::memcpy(&key, &record, sizeof key);
    return key;
}

// Text by which recommend_ is sorted and searched. The code is right-aligned to 20 characters, so
// exchange 1, code "6488" and sub-exchange 4 give "01", 16 spaces, "6488" and "04". The order is
// thus exchange, then code, then sub-exchange.
std::string RecommendKeyText(int exchange, int subExchange, const std::string& code)
{
    char text[64];
    std::snprintf(text, sizeof text, "%02X%20s%02X", exchange & 0xFFFF, code.c_str(), subExchange & 0xFFFF);
    return text;
}

// Has to give the same text for a stored key as the other overload gives for the parts searched
// for. The binary search and the equality test both compare the two.
std::string RecommendKeyText(const TSymbolKey& key)
{
    return RecommendKeyText(key.exc, key.sexc, CodeText(key.sno));
}

// A broker line has the form "id=details", so this is the broker's id. A line without "=" comes
// back whole, as substr takes npos as the full length.
std::string LineName(const std::string& line)
{
    return line.substr(0, line.find('='));
}

// Extension of a message body file by its message type. Type 5 and unknown types share "tmp".
// SaveMessageHeads needs the same mapping to find the file again when it deletes a body.
const char* WriterExtension(std::uint32_t type)
{
    switch (type) {
    case 1:
        return "url";
    case 2:
        return "htm";
    case 3:
        return "brd";
    case 4:
        return "ord";
    case 6:
        return "txt";
    default:
        return "tmp";
    }
}

// The extension older readers look for (a type-1 body as "htm", a type-6 body as "tmp").
const char* ReaderExtension(std::uint32_t type)
{
    switch (type) {
    case 1:
    case 2:
        return "htm";
    case 3:
        return "brd";
    case 4:
        return "ord";
    default:
        return "tmp";
    }
}

// Written by shifts, low byte first, so the file does not depend on the byte order of the machine:
// 258 becomes 02 01 00 00.
void PutLE32(std::string& out, std::int32_t v)
{
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
}

// Reverses PutLE32. The cast to unsigned char keeps bytes of 0x80 and above from being
// sign-extended into the higher bits. The caller makes sure that four bytes are there.
std::int32_t GetLE32(const char* p)
{
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<unsigned char>(p[i]);
    return static_cast<std::int32_t>(u);
}

// Appends a key as 24 bytes: exc and sexc low byte first, then the whole 20-byte code field with
// whatever follows its NUL. GetKey reads the same layout, so the two have to change together, and
// existing files with them.
void PutKey(std::string& out, const TSymbolKey& key)
{
    out.push_back(static_cast<char>(key.exc & 0xFF));
    out.push_back(static_cast<char>(key.exc >> 8));
    out.push_back(static_cast<char>(key.sexc & 0xFF));
    out.push_back(static_cast<char>(key.sexc >> 8));
    out.append(key.sno, sizeof key.sno);
}

// Reads 24 bytes from p without a length check, so callers test the remaining size first.
TSymbolKey GetKey(const char* p)
{
    TSymbolKey key;
    key.exc = static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
    key.sexc = static_cast<std::uint16_t>(static_cast<unsigned char>(p[2]) | static_cast<unsigned char>(p[3]) << 8);
    std::memcpy(key.sno, p + 4, sizeof key.sno);
    // A code that fills its whole field in the file would otherwise have no end for the string
    // functions.
    key.sno[sizeof key.sno - 1] = '\0';
    return key;
}

} // namespace

// ---- look-ups ----------------------------------------------------------------------------------------

TGrpHead* TQuoteManager::FindGroupHead(int exchange, std::uint32_t ctype, std::uint32_t cid)
{
    // boardsMutex_ has to be lockable again by the thread that holds it: GroupHeadFormat and
    // PopupHintFormat call this with the lock already taken. The pointer returned outlives the
    // lock. It stays good when the list grows or is sorted, because the list holds unique_ptrs and
    // only those move.
    std::lock_guard lock(boardsMutex_);
    for (auto& h : groupHeads_)
        if (h->exc == static_cast<std::int16_t>(exchange) && h->ctype == ctype && h->cid == cid)
            return h.get();
    return nullptr;
}

// Matches ctype and cid only, as BillboardFormat has no exchange to pass. If heads of two
// exchanges share both numbers, the first billboard in the list is taken.
TBillbrd* TQuoteManager::FindBillboard(std::uint32_t ctype, std::uint32_t cid)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& b : billboards_)
        if (b->Head && b->Head->ctype == ctype && b->Head->cid == cid)
            return b.get();
    return nullptr;
}

// The vector is a copy, but its pointers lead to the live records, which later frames change in
// place. Disabled heads are included, so callers look at enable themselves.
std::vector<TGrpHead*> TQuoteManager::GroupHeads()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TGrpHead*> out;
    for (auto& h : groupHeads_)
        out.push_back(h.get());
    return out;
}

std::vector<TBillbrd*> TQuoteManager::Billboards()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TBillbrd*> out;
    for (auto& b : billboards_)
        out.push_back(b.get());
    return out;
}

// A hint is reused once the ring is full, so a pointer kept from here can later show a newer hint.
std::vector<TPopupHint*> TQuoteManager::PopupHints()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TPopupHint*> out;
    for (auto& h : popupHints_)
        out.push_back(h.get());
    return out;
}

TBoardIndexRecord* TQuoteManager::FindBoardIndex(int exc, int grptp, int grpid, int sgrp)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& r : boardIndex_)
        if (r->exc == exc && r->grptp == grptp && r->grpid == grpid && r->sgrp == sgrp)
            return r.get();
    return nullptr;
}

// Matches through the index record that the contents point to, so a change to that record is seen
// here at once.
TBoardContents* TQuoteManager::FindBoardContents(int exc, int grptp, int grpid, int sgrp)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& c : boardContents_) {
        const TBoardIndexRecord* r = c->Index;
        if (r && r->exc == exc && r->grptp == grptp && r->grpid == grpid && r->sgrp == sgrp)
            return c.get();
    }
    return nullptr;
}

// Returns boards that are no longer in use too, unlike BoardContents.
std::vector<TBoardIndexRecord*> TQuoteManager::BoardIndex()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TBoardIndexRecord*> out;
    for (auto& r : boardIndex_)
        out.push_back(r.get());
    return out;
}

std::vector<TBoardContents*> TQuoteManager::BoardContents()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TBoardContents*> out;
    // Boards that are gone or still waiting for the server's confirmation are left out, so a board
    // can vanish from this list during an index transfer and come back with its record.
    for (auto& c : boardContents_)
        if (c->Index && InUse(*c->Index))
            out.push_back(c.get());
    return out;
}

TMessageHead* TQuoteManager::FindMessageHead(const std::string& id)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& h : messageHeads_)
        if (h->MsgId == id)
            return h.get();
    return nullptr;
}

std::vector<TMessageHead*> TQuoteManager::MessageHeads()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TMessageHead*> out;
    for (auto& h : messageHeads_)
        out.push_back(h.get());
    return out;
}

std::vector<TRecommendSymbol*> TQuoteManager::RecommendSymbols()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TRecommendSymbol*> out;
    for (auto& r : recommend_)
        out.push_back(r.get());
    return out;
}

std::vector<TBrokerQuote*> TQuoteManager::BrokerQuotes()
{
    std::lock_guard lock(boardsMutex_);
    std::vector<TBrokerQuote*> out;
    for (auto& q : brokerQuotes_)
        out.push_back(q.get());
    return out;
}

// Binary search, so recommend_ has to stay in the order of RecommendKeyText. New symbols go in
// through InsertRecommendSymbol for that reason.
TRecommendSymbol* TQuoteManager::FindRecommendSymbol(int exchange, int subExchange, const char* code)
{
    std::lock_guard lock(boardsMutex_);
    const std::string key = RecommendKeyText(exchange, subExchange, CodeText(code));
    const auto it = std::lower_bound(recommend_.begin(), recommend_.end(), key,
                                     [](const auto& r, const std::string& k) { return RecommendKeyText(r->Key) < k; });
    // lower_bound gives the first entry not below the key, which may be another symbol or the end
    // of the list.
    if (it != recommend_.end() && RecommendKeyText((*it)->Key) == key)
        return it->get();
    return nullptr;
}

// Takes no lock and does not look for an existing entry. Callers hold boardsMutex_ and have first
// tried FindRecommendSymbol, otherwise a symbol could be listed twice.
TRecommendSymbol* TQuoteManager::InsertRecommendSymbol(const TSymbolKey& key)
{
    auto record = std::make_unique<TRecommendSymbol>();
    record->Key = key;
    const std::string text = RecommendKeyText(key);
    const auto it = std::lower_bound(recommend_.begin(), recommend_.end(), text,
                                     [](const auto& r, const std::string& k) { return RecommendKeyText(r->Key) < k; });
    // The record is inserted at its sorted place, which keeps the binary search valid without
    // sorting again. Only the unique_ptrs shift, so pointers to other symbols stay good.
    return recommend_.insert(it, std::move(record))->get();
}

// ---- format 9/13: group heads ---------------------------------------------------------------------

int TQuoteManager::GroupHeadFormat(std::uint16_t exchange, const char*, const std::uint8_t* body, std::uint32_t n)
{
    // A frame can carry one head, a closing stamp, or both. Heads are taken into memory as they
    // come; sorting, saving and the notice wait for a frame with a new xtime.
    std::lock_guard lock(boardsMutex_);
    TGrpHead head;
    std::optional<std::string> stamp;
    // The loop goes over all items, so here the last of a repeated key counts, unlike a look-up
    // through Keyed.
    for (const auto& [k, v] : Items(FrameText(body, n, 2))) {
        if (k == "ctype")
            head.ctype = static_cast<std::uint32_t>(Int(v));
        else if (k == "cid")
            head.cid = static_cast<std::uint32_t>(Int(v));
        else if (k == "seq")
            head.seq = static_cast<std::uint32_t>(Int(v));
        else if (k == "exc")
            head.exc = static_cast<std::int16_t>(Int(v));
        else if (k == "enable")
            head.enable = Int(v) != 0;
        else if (k == "cn")
            head.Name = v;
        else if (k == "sset")
            head.SpecSet = v;
        else if (k == "xtime")
            stamp = v;
        else if (k == "dfo") {
            // Default hint as checked:minimum:operator:colour:default, with the colour in
            // hexadecimal: "1:5:>:FF:x" is checked, minimum "5", operator ">", colour 255 and
            // default "x". Parts missing at the end leave their fields as they were.
            const std::vector<std::string> parts = Split(v, ':');
            THintCfg& d = head.Hint.Default;
            if (parts.size() > 0)
                d.SetChecked(Int(parts[0]) != 0);
            if (parts.size() > 1)
                d.QuoteMin = parts[1];
            if (parts.size() > 2)
                d.Operator = parts[2];
            if (parts.size() > 3)
                d.SetColor(static_cast<std::int32_t>(std::strtoul(parts[3].c_str(), nullptr, 16)));
            if (parts.size() > 4)
                d.SetQuoteDef(parts[4]);
        }
    }
    // All three numbers identify a head, so a frame without one of them, such as a pure closing
    // frame, stores nothing.
    if (head.exc != 0 && head.ctype != 0 && head.cid != 0) {
        if (TGrpHead* found = FindGroupHead(head.exc, head.ctype, head.cid)) {
            // The user's own hint settings are not part of the frame, so they are carried over
            // before the record is overwritten. Overwriting in place keeps the billboard's Head
            // pointer valid.
            head.Hint.UserSet = found->Hint.UserSet;
            *found = head;
        } else if (head.enable) {
            // For a new head the user's settings start as the server's defaults. An unknown head
            // that arrives disabled is not stored at all.
            head.Hint.UserSet = head.Hint.Default;
            groupHeads_.push_back(std::make_unique<TGrpHead>(head));
            // Heads of ctype 2 carry hint settings and are looked up by PopupHintFormat; the other
            // types each get a billboard to hold their symbols.
            if (head.ctype != 2) {
                auto billboard = std::make_unique<TBillbrd>();
                billboard->Folder = &billboardFolder_;
                billboard->Head = groupHeads_.back().get();
                billboards_.push_back(std::move(billboard));
            }
        }
    }
    if (!stamp)
        return 0;
    // An unchanged stamp ends here, without sorting, saving or telling the windows.
    if (!SetGroupHeadVersion(exchange, *stamp))
        return 0;
    // Sorted by exchange, ctype and seq. The sort is stable, so heads with equal numbers keep
    // their order of arrival, and only the unique_ptrs move.
    std::stable_sort(groupHeads_.begin(), groupHeads_.end(), [](const auto& a, const auto& b) {
        if (a->exc != b->exc)
            return a->exc < b->exc;
        if (a->ctype != b->ctype)
            return a->ctype < b->ctype;
        return a->seq < b->seq;
    });
    SaveGroupHeads();
    PostNotice(exchange, QuoteNotice(9, 13));
    return 1;
}

// Returns whether the stamp is new, which GroupHeadFormat uses to decide if there is anything to
// save. The text is put through IniValue before the comparison, because that is the form in which
// it is stored.
bool TQuoteManager::SetGroupHeadVersion(int exchange, const std::string& text)
{
    std::lock_guard lock(boardsMutex_);
    const std::string name = VersionName(exchange);
    const std::string value = IniValue(text);
    for (auto& [k, v] : groupHeadVersions_) {
        if (k == name) {
            if (v == value)
                return false;
            v = value;
            return true;
        }
    }
    groupHeadVersions_.emplace_back(name, value);
    return true;
}

// An empty string means that no stamp is held for the exchange.
std::string TQuoteManager::GroupHeadVersion(int exchange)
{
    std::lock_guard lock(boardsMutex_);
    const std::string name = VersionName(exchange);
    for (const auto& [k, v] : groupHeadVersions_)
        if (k == name)
            return v;
    return std::string();
}

// The heads stay in memory, as billboards and hints point to them. One that the server sends again
// takes its enable value from that frame; the others are left out by the next SaveGroupHeads.
void TQuoteManager::DisableGroupHeads()
{
    std::lock_guard lock(boardsMutex_);
    for (auto& h : groupHeads_)
        h->enable = false;
}

// Appends heads and billboards without looking for existing ones, so it expects empty lists. The
// steps build on each other: heads first, then the user's hint settings over them, then the
// billboards.
void TQuoteManager::LoadGroupHeads()
{
    std::lock_guard lock(boardsMutex_);
    // Set before the early return, because billboards made later by GroupHeadFormat point to this
    // string even when no file exists yet.
    billboardFolder_ = Path("Quote/Billboard/");
    const std::string file = Path(kGroupHeadFile);
    if (!FileExists(file))
        return;
    TMemIniFile ini(file);
    groupHeadVersions_.clear();
    TStringList lines;
    ini.ReadSectionValues(kGroupHeadSection, &lines);
    for (int i = 0; i < lines.Count(); ++i)
        groupHeadVersions_.emplace_back(lines.Names(i), lines.ValueFromIndex(i));
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        // This section holds the stamps, one per exchange, and was read above.
        if (section == kGroupHeadSection)
            continue;
        const std::vector<std::string> parts = Split(section, ':');
        if (parts.size() <= 2)
            continue;
        auto head = std::make_unique<TGrpHead>();
        // "001:002:015" gives exchange 1, ctype 2 and cid 15. A first part that is not a number
        // gives 0xFFFF, which is -1 in the 16-bit field.
        head->exc = static_cast<std::int16_t>(Number(parts[0]).value_or(0xFFFF));
        head->ctype = static_cast<std::uint32_t>(Number(parts[1]).value_or(0));
        head->cid = static_cast<std::uint32_t>(Number(parts[2]).value_or(0));
        // The file holds the server's code page 950 text, which the ini reader hands back as
        // UTF-8; the record keeps the server's bytes, as a head that came over the link does.
        head->Name = plat::Utf8ToCp950(ini.ReadString(section, "Name", "NoName"));
        head->SpecSet = ini.ReadString(section, "SpecSet", "");
        head->seq = static_cast<std::uint32_t>(ini.ReadInteger(section, "Seq", 0));
        // Only enabled heads are written, so being in the file is what says a head is enabled.
        head->enable = true;
        if (head->ctype == 2) {
            ReadHint(ini, section, "HintSets.Default.", head->Hint.Default);
            // Starting value for heads that have no section of their own in the hint file read
            // below.
            head->Hint.UserSet = head->Hint.Default;
        }
        groupHeads_.push_back(std::move(head));
    }
    const std::string hintFile = Path(kHintConfigFile);
    if (FileExists(hintFile)) {
        TMemIniFile hints(hintFile);
        for (auto& h : groupHeads_) {
            const std::string section = HeadSection(*h);
            // Only settings the user has saved have a section here. The other heads keep the copy
            // of the defaults.
            if (h->ctype == 2 && hints.SectionExists(section))
                ReadHint(hints, section, "HintSets.UserSet.", h->Hint.UserSet);
        }
    }
    for (auto& h : groupHeads_) {
        if (h->ctype == 2 || !h->enable)
            continue;
        auto billboard = std::make_unique<TBillbrd>();
        billboard->Folder = &billboardFolder_;
        billboard->Head = h.get();
        billboards_.push_back(std::move(billboard));
    }
}

// Rewrites the whole file from memory. Clearing first is what removes the sections of heads that
// are disabled by now.
void TQuoteManager::SaveGroupHeads()
{
    std::lock_guard lock(boardsMutex_);
    TMemIniFile ini(Path(kGroupHeadFile));
    ini.Clear();
    for (const auto& [k, v] : groupHeadVersions_)
        ini.WriteString(kGroupHeadSection, k, v);
    for (const auto& h : groupHeads_) {
        if (!h->enable)
            continue;
        const std::string section = HeadSection(*h);
        ini.WriteString(section, "Name", IniValue(h->Name));
        ini.WriteString(section, "SpecSet", IniValue(h->SpecSet));
        ini.WriteInteger(section, "Seq", static_cast<int>(h->seq));
        if (h->ctype == 2)
            WriteHint(ini, section, "HintSets.Default.", h->Hint.Default);
    }
    ini.UpdateFile();
}

// With a null head all enabled ctype 2 heads are written anew. With a head given, only its section
// changes, and only if it was modified.
void TQuoteManager::SaveHintConfig(TGrpHead* head)
{
    std::lock_guard lock(boardsMutex_);
    TMemIniFile ini(Path(kHintConfigFile));
    int written = 0;
    const auto write = [&](TGrpHead& h) {
        const std::string section = HeadSection(h);
        ini.WriteString(section, "Name", IniValue(h.Name));
        WriteHint(ini, section, "HintSets.UserSet.", h.Hint.UserSet);
        // Cleared here rather than in WriteHint, which also writes the server's defaults.
        h.Hint.UserSet.Modified = false;
        ++written;
    };
    if (!head) {
        // Cleared only for the full rewrite. For a single head the sections read from the file
        // have to survive.
        ini.Clear();
        for (auto& h : groupHeads_)
            if (h->enable && h->ctype == 2)
                write(*h);
    } else if (head->Hint.UserSet.Modified) {
        write(*head);
    }
    // With nothing written the file is left alone, so a full save without any hint heads does not
    // empty it.
    if (written > 0)
        ini.UpdateFile();
}

// Takes no lock itself; BillboardFormat calls it with boardsMutex_ held. The file is the length of
// the time as four bytes, the time, then 24 bytes per key: a time of 14 characters and 2 symbols
// make 4 + 14 + 48 = 66 bytes.
void TQuoteManager::SaveBillboard(TBillbrd* billboard)
{
    if (!billboard || !billboard->Head)
        return;
    const TGrpHead& h = *billboard->Head;
    char name[64];
    std::snprintf(name, sizeof name, "%.3d_%.3u_%.3u.dat", static_cast<int>(h.exc), h.ctype, h.cid);
    const std::string file = Path("Quote/Billboard/") + name;
    // Tested before the empty list, so a disabled head loses its file even when it has no symbols.
    if (!h.enable) {
        DeleteFile(file);
        return;
    }
    // An empty billboard leaves an existing file as it is.
    if (billboard->Items.empty())
        return;
    std::string data;
    PutLE32(data, static_cast<std::int32_t>(billboard->UpdateTime.size()));
    data += billboard->UpdateTime;
    for (const TSymbolKey& key : billboard->Items)
        PutKey(data, key);
    plat::WriteFileAtomic(file, data);
}

// ---- format 9/14: board index -----------------------------------------------------------------------

int TQuoteManager::BoardIndexFormat(std::uint16_t exchange, const char*, const std::uint8_t* body, std::uint32_t n)
{
    // The sign of cnt tells the frames apart: above 0 a board record, below 0 with an xtime the
    // end of the list, and anything else is ignored.
    std::lock_guard lock(boardsMutex_);
    const Keyed items(FrameText(body, n, 2));
    TBoardIndexRecord record{};
    record.exc = static_cast<std::int32_t>(items.Int("exc", 0));
    record.grptp = static_cast<std::int32_t>(items.Int("grptp", 0));
    record.sgrp = static_cast<std::int32_t>(items.Int("sgrp", 0));
    record.grpid = static_cast<std::int32_t>(items.Int("grpid", 0));
    record.Enabled = static_cast<std::int32_t>(items.Int("qtetp", 0));
    record.Seq = static_cast<std::int32_t>(items.Int("seq", 0));
    PutText(record.SpecSet, IniValue(items.Text("sset")));
    PutText(record.Name, IniValue(items.Text("cn")));
    PutText(record.Comment, IniValue(items.Text("cmt")));
    PutText(record.RelCate, IniValue(items.Text("rsno")));
    PutText(record.Target, IniValue(items.Text("udlystk")));
    const long cnt = items.Int("cnt", 0);
    // Cut to 15 characters at most before it is stored as the version.
    std::string xtime = items.Text("xtime").substr(0, 15);
    if (cnt > 0) {
        if (record.exc == 0 || record.grptp == 0)
            return 0;
        // A known board is overwritten in place, so the contents that point to it stay linked. Its
        // new Enabled value also replaces a 999 left by BeginBoardIndex, which is how a board is
        // confirmed.
        TBoardIndexRecord* found = FindBoardIndex(record.exc, record.grptp, record.grpid, record.sgrp);
        if (!found) {
            // A board not yet known is only taken when it is switched on.
            if (record.Enabled <= 0)
                return 0;
            boardIndex_.push_back(std::make_unique<TBoardIndexRecord>(record));
            found = boardIndex_.back().get();
            // Index and contents are made as a pair, so every contents entry has an Index. The
            // sort at the end of the transfer reads it without a test.
            auto contents = std::make_unique<TBoardContents>();
            contents->Index = found;
            boardContents_.push_back(std::move(contents));
        }
        *found = record;
        return 1;
    }
    if (cnt < 0 && !xtime.empty()) {
        // Without this flag SaveBoardIndex writes nothing. It is set at the end of a transfer, not
        // with each record.
        boardIndexChanged_ = true;
        if (exchange <= 30)
            SetBoardIndexVersion(exchange, IniValue(xtime));
        // Both lists are sorted by the same number, so boards and contents are shown in the same
        // order. Equal numbers keep the order in which they came.
        std::stable_sort(boardIndex_.begin(), boardIndex_.end(),
                         [](const auto& a, const auto& b) { return a->Seq < b->Seq; });
        std::stable_sort(boardContents_.begin(), boardContents_.end(),
                         [](const auto& a, const auto& b) { return a->Index->Seq < b->Index->Seq; });
        // Called after all records are in: boards of this exchange that still carry the mark were
        // not sent again, and are switched off before the windows are told.
        EndBoardIndex(exchange);
        PostNotice(exchange, QuoteNotice(9, 14));
        return 1;
    }
    return 0;
}

// First half of a mark and sweep. All boards of the exchange, or of every exchange when it is
// negative, are marked 999; records that arrive replace the mark, and EndBoardIndex switches off
// the rest. With boards A and B marked and only A sent, A takes its new value and B ends at 0.
void TQuoteManager::BeginBoardIndex(int exchange)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& r : boardIndex_)
        if (exchange < 0 || r->exc == exchange)
            r->Enabled = 999;
}

// The record stays in the list with Enabled 0, so pointers held by the contents remain valid.
void TQuoteManager::EndBoardIndex(int exchange)
{
    std::lock_guard lock(boardsMutex_);
    for (auto& r : boardIndex_)
        if (r->exc == exchange && r->Enabled == 999)
            r->Enabled = 0;
}

// Appends the boards of the file. The contents entries are made afterwards by LoadBoardContents,
// so that has to run second.
void TQuoteManager::LoadBoardIndex()
{
    std::lock_guard lock(boardsMutex_);
    const std::string file = Path(kBoardIndexFile);
    if (!FileExists(file))
        return;
    TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        TBoardIndexRecord r{};
        // Reads back a name made by BoardSection, in the order exc, grptp, sgrp, grpid. %d takes
        // leading zeros as decimal, so "010" is ten. Sections that do not give four numbers are
        // skipped.
        if (std::sscanf(section.c_str(), "%d:%d:%d:%d", &r.exc, &r.grptp, &r.sgrp, &r.grpid) != 4)
            continue;
        // Longer texts than the record holds are cut, as the server's are. The file holds UTF-8
        // (one of an earlier run code page 950, which the ini reader hands back as UTF-8 too);
        // the record keeps the server's code page, as an index that came over the link does.
        const auto text = [&](const char* key, const char* fallback) {
            return plat::Utf8ToCp950(ini.ReadString(section, key, fallback));
        };
        PutText(r.SpecSet, text("SpecSet", ""));
        PutText(r.Name, text("Name", "NoName"));
        PutText(r.Comment, text("Comment", "NoCommnent"));
        PutText(r.RelCate, text("RelCate", ""));
        PutText(r.Target, text("Target", ""));
        r.Enabled = ini.ReadInteger(section, "Enabled", 0);
        r.Seq = ini.ReadInteger(section, "Seq", 0);
        boardIndex_.push_back(std::make_unique<TBoardIndexRecord>(r));
    }
    // The list now equals the file, so SaveBoardIndex has nothing to do until the next transfer
    // ends.
    boardIndexChanged_ = false;
}

// Rewrites the file from the boards in use. Those switched off or still marked 999 disappear from
// it.
void TQuoteManager::SaveBoardIndex()
{
    std::lock_guard lock(boardsMutex_);
    if (!boardIndexChanged_)
        return;
    TMemIniFile ini(Path(kBoardIndexFile));
    ini.Clear();
    for (const auto& r : boardIndex_) {
        if (!InUse(*r))
            continue;
        const std::string section = BoardSection(*r);
        // Written as UTF-8, as every text file of the system.
        ini.WriteString(section, "SpecSet", plat::Cp950ToUtf8(FieldString(r->SpecSet)));
        ini.WriteString(section, "Name", plat::Cp950ToUtf8(FieldString(r->Name)));
        ini.WriteString(section, "Comment", plat::Cp950ToUtf8(FieldString(r->Comment)));
        ini.WriteString(section, "RelCate", plat::Cp950ToUtf8(FieldString(r->RelCate)));
        ini.WriteString(section, "Target", plat::Cp950ToUtf8(FieldString(r->Target)));
        ini.WriteInteger(section, "Enabled", r->Enabled);
        ini.WriteInteger(section, "Seq", r->Seq);
    }
    ini.UpdateFile();
    boardIndexChanged_ = false;
}

namespace {

// Same four numbers in the same order as BoardSection, as in "001_002_003_004.dat". Loading,
// saving and deleting all build the name here.
std::string ContentsFile(const std::string& folder, const TBoardIndexRecord& r)
{
    char name[64];
    std::snprintf(name, sizeof name, "%03d_%03d_%03d_%03d.dat", r.exc, r.grptp, r.sgrp, r.grpid);
    return folder + name;
}

} // namespace

// Needs the board index and the symbols in memory: it goes through the boards in use and turns
// each key of the file into a pointer to a symbol record.
void TQuoteManager::LoadBoardContents()
{
    std::lock_guard lock(boardsMutex_);
    const std::string folder = Path("Quote/BoardGroup/");
    for (auto& r : boardIndex_) {
        if (!InUse(*r))
            continue;
        TBoardContents* contents = FindBoardContents(r->exc, r->grptp, r->grpid, r->sgrp);
        if (!contents) {
            boardContents_.push_back(std::make_unique<TBoardContents>());
            contents = boardContents_.back().get();
            contents->Index = r.get();
        }
        contents->Changed = false;
        const std::string file = ContentsFile(folder, *r);
        if (!FileExists(file))
            continue;
        const std::optional<std::string> data = plat::ReadWholeFile(file);
        // A file that exists but cannot be read stops the load with an exception whose text is the
        // path. A missing file is normal and only leaves the board without symbols.
        if (!data)
            throw std::runtime_error(file);
        std::size_t pos = 0;
        std::memset(contents->UpdateTime, 0, sizeof contents->UpdateTime);
        if (!data->empty() && static_cast<unsigned char>((*data)[0]) == kContentsMarker && data->size() >= 2) {
            // At most 15 characters are copied into the field, while the position below moves on
            // by the full stated length, so the keys are found even behind a longer time. With FF
            // 0E and 14 characters the keys start at byte 16.
            const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>((*data)[1]), 15);
            // A file cut off inside its time is ignored: the time stays zeroed and the symbols are
            // left as they were.
            if (data->size() < 2 + length)
                continue;
            std::memcpy(contents->UpdateTime, data->data() + 2, length);
            pos = 2 + static_cast<unsigned char>((*data)[1]);
        } else if (!data->empty()) {
            // The form without a marker: one character of the time, then the keys from byte 1.
            contents->UpdateTime[0] = (*data)[0];
            pos = 1;
        }
        std::vector<TQuoteSymbolRecord*> symbols;
        // Stops at the last whole 24-byte key, so a cut-off one at the end is ignored.
        for (; pos + sizeof(TSymbolKey) <= data->size(); pos += sizeof(TSymbolKey)) {
            const TSymbolKey key = GetKey(data->data() + pos);
            // A key whose symbol is not found is dropped, so the list can be shorter than the
            // file.
            if (TQuoteSymbolRecord* s = FindSymbolUnlocked(MakeKey(key.exc, key.sexc), key.sno))
                symbols.push_back(s);
        }
        // The list is built first and only swapped in under the lock, so anyone reading the
        // symbols waits only briefly and sees either the old list or the new one.
        std::lock_guard symbolsLock(contents->SymbolsLock);
        contents->Symbols.swap(symbols);
    }
}

// Touches only boards that a 12/14 transfer has changed since the last load or save.
void TQuoteManager::SaveBoardContents()
{
    std::lock_guard lock(boardsMutex_);
    const std::string folder = Path("Quote/BoardGroup/");
    for (auto& c : boardContents_) {
        if (!c->Changed || !c->Index)
            continue;
        const std::string file = ContentsFile(folder, *c->Index);
        // A board that is gone or has no symbols has no file, so an old one is removed rather than
        // loaded again at the next start.
        if (!InUse(*c->Index) || c->Symbols.empty()) {
            DeleteFile(file);
        } else {
            // The marker, the time's length and the whole time, then the keys.
            const std::string time = FieldString(c->UpdateTime);
            std::string data;
            data.push_back(static_cast<char>(kContentsMarker));
            // The length has to fit one byte, and LoadBoardContents keeps no more than 15
            // characters of it.
            data.push_back(static_cast<char>(time.size()));
            data += time;
            for (const TQuoteSymbolRecord* s : c->Symbols)
                PutKey(data, KeyOf(*s));
            plat::WriteFileAtomic(file, data);
        }
        c->Changed = false;
    }
}

// ---- format 12 -------------------------------------------------------------------------------------

int TQuoteManager::Format12(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    // n is the index of the last byte, so n of at least 1 guarantees body[1], the subtype read
    // next.
    if (!body || n < 1)
        return 0;
    // The history transfer's subtypes (quotemanager_transfer.cpp).
    switch (body[1]) {
    // These subtypes are passed on before boardsMutex_ is taken, so their handlers run without it.
    case 2:
    case 7:
        return CompactTicks(exchange, code, body, n);
    case 8:
        return MarginFigures(exchange, code, body, n);
    default:
        break;
    }
    // The four handlers below take no lock of their own and rely on this one, for the lists and
    // for the state they keep between frames.
    std::lock_guard lock(boardsMutex_);
    switch (body[1]) {
    case 11:
        return PopupHintFormat(exchange, code, FrameText(body, n, 2));
    case 12:
        return BillboardFormat(FrameText(body, n, 2));
    case 13:
        return MessageFormat(exchange, body, n);
    case 14:
        return BoardContentsFormat(exchange, FrameText(body, n, 2));
    default:
        return 0;
    }
}

// Item "m" has colon-separated parts: the exchange, the group id, one that is not used here, and a
// text for `second`. "1:15:x:y" finds the ctype 2 head with cid 15 of exchange 1 and sets second
// to "y". Missing parts give id 0 or an empty text.
int TQuoteManager::PopupHintFormat(std::uint16_t, const char* code, const std::string& text)
{
    const Keyed items(text);
    const std::vector<std::string> m = Split(items.Text("m"), ':');
    const std::optional<long> exchange = m.empty() ? std::nullopt : Number(m[0]);
    if (!exchange)
        return 0;
    const std::uint32_t groupId = m.size() > 1 ? static_cast<std::uint32_t>(Int(m[1])) : 0;
    TGrpHead* head = FindGroupHead(static_cast<int>(*exchange), 2, groupId);
    // Tested before a slot is taken, so a hint for an unknown group does not push out an older
    // one.
    if (!head)
        return 0;
    TPopupHint* hint;
    if (popupHints_.size() < static_cast<std::size_t>(kPopupSlots)) {
        popupHints_.push_back(std::make_unique<TPopupHint>());
        hint = popupHints_.back().get();
    } else {
        // The ring is full, so the oldest record is overwritten in place. Pointers handed out
        // earlier, in notices too, now show this hint.
        hint = popupHints_[static_cast<std::size_t>(popupIndex_)].get();
    }
    // Moves on while the ring is still filling as well. From a start at 0 it is back at 0 after
    // 100 hints, which is then the oldest slot.
    popupIndex_ = (popupIndex_ + 1) % kPopupSlots;
    hint->key = MakeKey(static_cast<std::uint16_t>(*exchange), 0xFFFF);
    std::memset(hint->code, 0, sizeof hint->code);
    // Two separate temporaries, which both live until the end of the statement, so the pointer
    // stays valid during the copy.
    std::memcpy(hint->code, CodeText(code, 19).data(), CodeText(code, 19).size());
    hint->head = head;
    hint->text = items.Text("q");
    hint->second = m.size() > 3 ? m[3] : std::string();
    PostNotice(reinterpret_cast<WPARAM>(hint), QuoteNotice(12, 11));
    return 1;
}

// A billboard comes in several frames. The one with cnt 1 chooses and empties it, those with sno
// add symbols, and one with xtime but no sno closes it. billboardReceiving_ carries the target
// from frame to frame.
int TQuoteManager::BillboardFormat(const std::string& text)
{
    const Keyed items(text);
    const long ctype = items.Int("ctype", -1);
    const long cid = items.Int("cid", -1);
    if (items.Int("cnt", -1) == 1) {
        // Set even when nothing is found. The null makes the following frames of an unknown
        // billboard be ignored instead of landing in the one before.
        billboardReceiving_ = FindBillboard(static_cast<std::uint32_t>(ctype), static_cast<std::uint32_t>(cid));
        if (billboardReceiving_)
            billboardReceiving_->Items.clear();
    }
    if (!billboardReceiving_)
        return 0;
    const std::string sno = items.Text("sno");
    if (!sno.empty()) {
        for (const std::string& entry : Split(sno, '|')) {
            const std::vector<std::string> parts = Split(entry, ':');
            if (parts.size() < 3)
                continue;
            const long e = Number(parts[0]).value_or(0xFFFF);
            // An exchange that is missing, not numeric or 0xFFFF names no symbol, so the entry is
            // skipped.
            if ((e & 0xFFFF) == 0xFFFF)
                continue;
            TSymbolKey key{};
            key.exc = static_cast<std::uint16_t>(e);
            key.sexc = static_cast<std::uint16_t>(Number(parts[1]).value_or(0xFFFF));
            // Cut to 19 bytes; the key was zeroed, so the code keeps its closing NUL.
            const std::string c = parts[2].substr(0, sizeof key.sno - 1);
            std::memcpy(key.sno, c.data(), c.size());
            billboardReceiving_->Items.push_back(key);
        }
        // A frame with symbols ends here, so an xtime in the same frame is not looked at.
        return 0;
    }
    const std::string xtime = items.Text("xtime");
    if (xtime.empty())
        return 0;
    TBillbrd* billboard = billboardReceiving_;
    billboard->UpdateTime = xtime;
    billboard->NextTradeTime = items.Text("nxtrdtm");
    // Saved only once the list is complete. A transfer that breaks off leaves the earlier file as
    // it was.
    SaveBillboard(billboard);
    billboardReceiving_ = nullptr;
    PostNotice(reinterpret_cast<WPARAM>(billboard), QuoteNotice(12, 12));
    return 1;
}

// A message id becomes both a file name and an INI section name. Path separators, the colon and
// ".." are refused for the first, brackets and "=" for the second, and control characters for
// both. A single dot and bytes from 0x80 up are allowed.
bool TQuoteManager::SafeMessageId(const std::string& id)
{
    if (id.empty() || id.size() > 64 || id.find("..") != std::string::npos)
        return false;
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == '[' || c == ']' || c == '=' || c == ':')
            return false;
    return true;
}

// An empty result means that the id was refused, and callers have to test for it before they open
// or write anything. Otherwise it is the folder, the id and the extension of the type, so a type 1
// body ends in ".url".
std::string TQuoteManager::MessageBodyFile(const std::string& id, std::uint32_t type) const
{
    if (!SafeMessageId(id))
        return std::string();
    return Path("Quote/Message/") + id + "." + WriterExtension(type);
}

// Collects one message over several frames in messageReceiving_ and messageBody_. A negative mln
// completes the body and writes its file; a negative cnt stores the head, tells the windows and
// resets the state. Subject and text may contain commas, so they are read by length and Items
// cannot be used.
int TQuoteManager::MessageFormat(std::uint16_t exchange, const std::uint8_t* body, std::uint32_t n)
{
    const char* text = reinterpret_cast<const char*>(body) + 2;
    // The text starts at body[2] and n is the index of the last byte, so n - 1 bytes remain.
    const std::size_t size = n >= 1 ? n - 1 : 0;
    std::size_t pos = 0;
    // A frame without cnt keeps this value, so it closes the message just as a negative cnt does.
    long cnt = -99;
    long sln = 0;
    long mln = 0;
    TMessageHead& m = messageReceiving_;
    // Reads up to the next comma, a NUL or the end of the frame, and steps over the comma so that
    // pos stands at the next key.
    const auto valueToComma = [&]() {
        const std::size_t start = pos;
        while (pos < size && text[pos] != ',' && text[pos] != '\0')
            ++pos;
        std::string v(text + start, pos - start);
        if (pos < size && text[pos] == ',')
            ++pos;
        return v;
    };
    while (pos < size && text[pos] != '\0') {
        const std::size_t start = pos;
        while (pos < size && text[pos] != '=')
            ++pos;
        // What is left has no "=", so it is not an item.
        if (pos >= size)
            break;
        const std::string key(text + start, pos - start);
        ++pos;
        if (key == "sbj" || key == "msg") {
            // The length has to come earlier in the same frame, as sln and mln start at 0 for each
            // one. With "mln=5,msg=a,b=c" the text is "a,b=c". Without a positive length the value
            // ends at the next comma.
            const long length = key == "sbj" ? sln : mln;
            std::string value;
            bool ends = false;
            if (length > 0) {
                // The raw value may never reach past the frame.
                const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(length), size - pos);
                value.assign(text + pos, take);
                pos += take;
                ends = true;
            } else {
                value = valueToComma();
            }
            if (key == "sbj") {
                m.Subject = value;
            } else if (messageBody_.size() < MessageBodyLimit) {
                // Adds only as much as still fits under MessageBodyLimit, so the body cannot grow
                // without end however many frames come.
                messageBody_.append(value, 0, MessageBodyLimit - messageBody_.size());
            }
            // A value read by length is the last one taken from its frame.
            if (ends)
                break;
            continue;
        }
        const std::string value = valueToComma();
        if (key == "cnt")
            cnt = Int(value);
        else if (key == "sln")
            sln = Int(value);
        else if (key == "mln")
            mln = Int(value);
        else if (key == "msgtsz")
            messageBodySize_ =
                std::min<std::size_t>(static_cast<std::size_t>(std::max(0L, Int(value))), MessageBodyLimit);
        else if (key == "msgtp")
            m.MsgType = static_cast<std::uint32_t>(Int(value));
        else if (key == "msgid")
            m.MsgId = value;
        else if (key == "exprd")
            m.dtExpire = static_cast<std::uint32_t>(Int(value));
        else if (key == "kusrcn")
            m.Sender = value;
        else if (key == "sndd")
            m.xdSend = value;
        else if (key == "sbjid")
            m.SubjectID = static_cast<std::uint32_t>(Int(value));
        else if (key == "del")
            m.Deleted = !value.empty() && value[0] == 'Y';
    }
    // Done before the head is stored below, because that step empties messageBody_ and uses
    // messageBodyChanged_ to decide whether the message is news.
    if (mln < 0) {
        // A body longer than announced is cut; a shorter one is kept as it came.
        std::string saved = messageBody_;
        // With no announced size the body is kept whole, up to the limit.
        if (messageBodySize_ > 0 && saved.size() > messageBodySize_)
            saved.resize(messageBodySize_);
        const std::string file = MessageBodyFile(m.MsgId, m.MsgType);
        if (file.empty()) {
            DebugLine("<KVPLK><F12-13><Refused message id.><%.64s>", IniValue(m.MsgId).c_str());
        } else {
            std::ifstream held(file, std::ios::binary);
            const std::string before((std::istreambuf_iterator<char>(held)), std::istreambuf_iterator<char>());
            // The old file is compared with exactly the bytes about to be written, line end
            // included. Reading through the buffer iterators does not set the stream's error
            // flags, so !held means that the file could not be opened, which counts as changed.
            messageBodyChanged_ = !held || before != saved + "\r\n";
            // Closed before the file is replaced, as some systems do not replace a file that is
            // still open.
            held.close();
            plat::WriteFileAtomic(file, saved + "\r\n");
        }
    }
    if (cnt < 0) {
        if (SafeMessageId(m.MsgId)) {
            TMessageHead* stored = FindMessageHead(m.MsgId);
            // A message sent again as it came before (the server sends the day's messages
            // after every log-in, a reconnect's too) is no news: its windows are not told
            // again. What the last run kept is told once, as the first log-in brings it.
            const bool heard = std::find(messagesHeard_.begin(), messagesHeard_.end(), m.MsgId) != messagesHeard_.end();
            // The list covers this run only. LoadMessageHeads does not add to it, so a message
            // kept from the last run is still announced the first time it comes again.
            if (!heard)
                messagesHeard_.push_back(m.MsgId);
            bool news = true;
            if (!stored) {
                messageHeads_.push_back(std::make_unique<TMessageHead>(m));
                stored = messageHeads_.back().get();
            } else {
                // A repeat is news if this run has not heard it yet, its body changed, or one of
                // these fields differs. HadRead is not compared, as the frames do not carry it.
                news = !heard || messageBodyChanged_ || stored->Sender != m.Sender || stored->xdSend != m.xdSend ||
                    stored->Subject != m.Subject || stored->mExch != m.mExch || stored->MsgType != m.MsgType ||
                    stored->dtExpire != m.dtExpire || stored->SubjectID != m.SubjectID || stored->Deleted != m.Deleted;
                // The assignment below overwrites the whole record, so the reader's own state is
                // set aside and put back. The record itself stays in place, and pointers to it
                // remain good.
                const bool modified = stored->Modified;
                const bool hadRead = stored->HadRead;
                *stored = m;
                stored->HadRead = hadRead;
                stored->Modified = modified;
                stored->SetHadRead(m.HadRead);
            }
            // Each head goes to the file as soon as it is complete, so it does not depend on
            // SaveMessageHeads being reached.
            WriteMessageHead(*stored);
            if (news)
                PostNotice(reinterpret_cast<WPARAM>(stored), QuoteNotice(12, 13));
        } else if (!m.MsgId.empty() || !messageBody_.empty()) {
            DebugLine("<KVPLK><F12-13><Refused message id.><%.64s>", IniValue(m.MsgId).c_str());
        }
        // Reset after a refused message too, or its text would run into the next one.
        messageBody_.clear();
        messageBodySize_ = 0;
        messageBodyChanged_ = false;
        m = TMessageHead();
    } else if (cnt == 0) {
        // mExch is taken from the frame that carries cnt 0; later frames of the message do not
        // change it.
        m.mExch = exchange;
    }
    return 1;
}

// Works over several frames like BillboardFormat, with contentsReceiving_ as the target, but here
// one frame may carry both symbols and the closing xtime.
int TQuoteManager::BoardContentsFormat(std::uint16_t exchange, const std::string& text)
{
    const Keyed items(text);
    const int grptp = static_cast<int>(items.Int("grptp", 0));
    const int sgrp = static_cast<int>(items.Int("sgrp", 0));
    const int grpid = static_cast<int>(items.Int("grpid", 0));
    if (items.Int("cnt", 0) == 1) {
        // A board that is not known sets the pointer to null, and its following frames are then
        // ignored. The exchange comes from the frame itself, not from an item.
        contentsReceiving_ = FindBoardContents(exchange, grptp, grpid, sgrp);
        if (contentsReceiving_) {
            contentsReceiving_->Changed = true;
            // Taken after boardsMutex_, as in LoadBoardContents. Keep that order where both are
            // needed, or two threads can block each other.
            std::lock_guard symbolsLock(contentsReceiving_->SymbolsLock);
            contentsReceiving_->Symbols.clear();
        }
    }
    if (!contentsReceiving_)
        return 0;
    const std::string sno = items.Text("sno");
    if (!sno.empty()) {
        for (const std::string& entry : Split(sno, '|')) {
            const std::vector<std::string> parts = Split(entry, ':');
            const long e = parts.size() > 0 ? Number(parts[0]).value_or(-1) : -1;
            const long s = parts.size() > 1 ? Number(parts[1]).value_or(-1) : -1;
            const std::string c = parts.size() > 2 ? parts[2] : std::string();
            TQuoteSymbolRecord* symbol = nullptr;
            // Only exchanges 1 to 30 and codes of 1 to 19 bytes are looked up. A missing
            // sub-exchange is -1, which the cast turns into 0xFFFF.
            if (e > 0 && e <= 30 && !c.empty() && c.size() < 20)
                symbol = FindSymbolUnlocked(MakeKey(static_cast<std::uint16_t>(e), static_cast<std::uint16_t>(s)),
                                            c.c_str());
            if (symbol) {
                std::lock_guard symbolsLock(contentsReceiving_->SymbolsLock);
                contentsReceiving_->Symbols.push_back(symbol);
            } else {
                DebugLine(
                    "<KVPLK><F12-14><Cann't Find Out Symbol.><grpty=%d,sgrp=%d,grpid=%d><me=%ld,se=%ld,sno=%.20s>",
                    grptp, sgrp, grpid, e, s, IniValue(c).c_str());
                // Remembered until the closing frame, which may come much later, so that the list
                // is stamped as incomplete.
                contentsIncomplete_ = true;
            }
        }
    }
    const std::string xtime = items.Text("xtime");
    if (xtime.empty())
        return 0;
    TBoardContents* contents = contentsReceiving_;
    // With a symbol missing, the fixed early time is stored in place of the server's, so the list
    // does not pass for complete.
    PutText(contents->UpdateTime, contentsIncomplete_ ? std::string(kIncompleteTime) : xtime);
    contentsIncomplete_ = false;
    contentsReceiving_ = nullptr;
    PostNotice(reinterpret_cast<WPARAM>(contents), QuoteNotice(12, 14));
    return 1;
}

// ---- message heads ---------------------------------------------------------------------------------

namespace {

// The id is used as the section name unchanged, so it must have passed SafeMessageId. Both places
// that add to messageHeads_ test it first. Deleted is not written; SaveMessageHeads leaves such
// heads out instead.
void WriteHeadKeys(TMemIniFile& ini, const TMessageHead& h)
{
    const std::string& s = h.MsgId;
    ini.WriteBool(s, "HadRead", h.HadRead);
    ini.WriteString(s, "Sender", IniValue(h.Sender));
    ini.WriteString(s, "xdSend", IniValue(h.xdSend));
    ini.WriteString(s, "Subject", IniValue(h.Subject));
    ini.WriteInteger(s, "mExch", h.mExch);
    ini.WriteInteger(s, "MsgType", static_cast<int>(h.MsgType));
    ini.WriteInteger(s, "dtExpire", static_cast<int>(h.dtExpire));
    ini.WriteInteger(s, "SubjectID", static_cast<int>(h.SubjectID));
}

} // namespace

// Reads the file, replaces one section and writes it back, so the other messages stay as they are.
void TQuoteManager::WriteMessageHead(const TMessageHead& head)
{
    if (!SafeMessageId(head.MsgId))
        return;
    TMemIniFile ini(Path(kMessageHeadFile));
    WriteHeadKeys(ini, head);
    ini.UpdateFile();
}

void TQuoteManager::LoadMessageHeads()
{
    std::lock_guard lock(boardsMutex_);
    const std::string file = Path(kMessageHeadFile);
    if (!FileExists(file))
        return;
    TMemIniFile ini(file);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string s = sections.Strings(i);
        // Section names come from a file and later form file names, so they get the same test as
        // ids from the server. Heads already in memory are kept over those in the file.
        if (!SafeMessageId(s) || FindMessageHead(s))
            continue;
        auto h = std::make_unique<TMessageHead>();
        h->MsgId = s;
        h->HadRead = ini.ReadBool(s, "HadRead", false);
        h->Sender = ini.ReadString(s, "Sender", "");
        h->xdSend = ini.ReadString(s, "xdSend", "");
        h->Subject = ini.ReadString(s, "Subject", "");
        h->mExch = static_cast<std::uint16_t>(ini.ReadInteger(s, "mExch", 65535));
        h->MsgType = static_cast<std::uint32_t>(ini.ReadInteger(s, "MsgType", 0));
        h->dtExpire = static_cast<std::uint32_t>(ini.ReadInteger(s, "dtExpire", 0));
        h->SubjectID = static_cast<std::uint32_t>(ini.ReadInteger(s, "SubjectID", 0));
        messageHeads_.push_back(std::move(h));
    }
}

// Only marks the expired heads; their files go with the next SaveMessageHeads. A head whose
// dtExpire equals the date stays. Date 0 switches the rule off and leaves the marks as they are.
void TQuoteManager::SetMessageExpiry(std::uint32_t date)
{
    messageExpiry_ = date;
    if (date == 0)
        return;
    bool marked = false;
    {
        std::lock_guard lock(boardsMutex_);
        for (auto& h : messageHeads_) {
            h->Deleted = h->dtExpire < date;
            marked = marked || h->Deleted;
        }
    }
    // One notice for all the heads together, sent after the lock is released and only if at least
    // one is marked.
    if (marked)
        PostNotice(0, 0xFF0C);
}

// Rewrites the head file without the dropped messages and deletes their bodies. The records stay
// in messageHeads_, so pointers held elsewhere remain valid.
void TQuoteManager::SaveMessageHeads()
{
    std::lock_guard lock(boardsMutex_);
    const std::uint32_t expiry = messageExpiry_;
    // The expiry is tested again here, so heads that arrived after SetMessageExpiry are dropped
    // too.
    const auto dropped = [expiry](const TMessageHead& h) { return h.Deleted || (expiry != 0 && h.dtExpire < expiry); };
    bool any = false;
    for (const auto& h : messageHeads_)
        any = any || dropped(*h) || h->Modified;
    // New heads were already written one by one by WriteMessageHead, so without a dropped or
    // modified one the file is up to date.
    if (!any)
        return;
    TMemIniFile ini(Path(kMessageHeadFile));
    ini.Clear();
    const std::string folder = Path("Quote/Message/");
    for (const auto& h : messageHeads_) {
        if (dropped(*h)) {
            // The body under the extension it was written with, and under the older readers' one.
            if (SafeMessageId(h->MsgId)) {
                DeleteFile(folder + h->MsgId + "." + WriterExtension(h->MsgType));
                DeleteFile(folder + h->MsgId + "." + ReaderExtension(h->MsgType));
            }
            continue;
        }
        WriteHeadKeys(ini, *h);
        h->Modified = false;
    }
    ini.UpdateFile();
}

// ---- format 9/18: broker recommendations ------------------------------------------------------------

int TQuoteManager::RecommendFormat(std::uint16_t exchange, const char*, const std::uint8_t* body, std::uint32_t n)
{
    // A frame with cnt of 0 or more carries one broker for one symbol. A negative or missing cnt
    // ends the list, stores the version if there is one, and tells the windows.
    std::lock_guard lock(boardsMutex_);
    const Keyed items(FrameText(body, n, 2));
    if (items.Int("cnt", -1) < 0) {
        const std::string xtime = items.Text("xtime");
        if (!xtime.empty())
            SetRecommendVersion(IniValue(xtime));
        PostNotice(MakeKey(exchange, 0xFFFF), QuoteNotice(9, 18));
        return 1;
    }
    const long exc = items.Int("exc", 0xFFFF);
    const long sexc = items.Int("sexc", 0xFFFF);
    const auto sno = items.Get("sno");
    const auto qsid = items.Get("qsid");
    // Returns before the code is copied into its 20-byte field, which needs at most 19 characters
    // to keep the closing NUL. Such a frame is skipped but still counts as handled.
    if ((exc & 0xFFFF) == 0xFFFF || !sno || !qsid || sno->empty() || sno->size() >= 20 || qsid->empty())
        return 1;
    const long udate = items.Int("udate", 0);
    // Cleaned of "=" and brackets because it becomes the part before "=" in the line, which
    // LineName and the file's keys depend on.
    const std::string name = IniName(*qsid);
    // Builds "id=idna,trdppl,trdtel,udate,flag". A udate of 7 ends the line in ",7,Y" and a udate
    // of 0 in ",0,N". SaveRecommendSymbols decides by that last letter whether the line is kept.
    const std::string line = name + "=" + IniValue(items.Text("idna")) + "," + IniValue(items.Text("trdppl")) + "," +
        IniValue(items.Text("trdtel")) + "," + std::to_string(udate) + "," + (udate != 0 ? "Y" : "N");
    TRecommendSymbol* symbol = FindRecommendSymbol(static_cast<int>(exc), static_cast<int>(sexc), sno->c_str());
    // The windows walk a symbol's brokers under the record fields lock.
    TLockGuard fields(recordFieldsLock_);
    if (symbol) {
        auto it = std::find_if(symbol->Brokers.begin(), symbol->Brokers.end(),
                               [&](const TBrokerLine& b) { return LineName(b.Line) == name; });
        // Only the text is replaced, so the broker keeps its link to its quote. A broker with
        // udate 0 stays in memory with "N", but one not yet listed is not added.
        if (it != symbol->Brokers.end()) {
            it->Line = line;
        } else if (udate != 0) {
            symbol->Brokers.push_back({line, nullptr});
        }
        // Sorted by the whole line, which starts with the id. The quote pointers move along with
        // their lines.
        std::stable_sort(symbol->Brokers.begin(), symbol->Brokers.end(),
                         [](const TBrokerLine& a, const TBrokerLine& b) { return a.Line < b.Line; });
    } else if (udate != 0) {
        TSymbolKey key{};
        key.exc = static_cast<std::uint16_t>(exc);
        key.sexc = static_cast<std::uint16_t>(sexc);
        std::memcpy(key.sno, sno->data(), sno->size());
        InsertRecommendSymbol(key)->Brokers.push_back({line, nullptr});
    }
    return 1;
}

// ---- format 19/11: broker quotes --------------------------------------------------------------------

int TQuoteManager::BrokerQuoteFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body,
                                     std::uint32_t n)
{
    // The frame must hold at least three bytes, as body[0] to body[2] are read below and the text
    // starts at body[3].
    if (!body || n < 2)
        return 0;
    const std::string sno = CodeText(code, 19);
    if (sno.empty())
        return 0;
    std::lock_guard lock(boardsMutex_);
    const std::string text = FrameText(body, n, 3);
    DebugLine("<len:%03u><exch:%02u><sno:%s><mt=%d><st=%d><dp=%d>%.900s", n, exchange, sno.c_str(), body[0], body[1],
              body[2], text.c_str());
    // Quotes of this format are filed under sub-exchange 4, which the frame itself does not give.
    TRecommendSymbol* symbol = FindRecommendSymbol(exchange, 4, sno.c_str());
    if (!symbol) {
        TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 4;
        std::memcpy(key.sno, sno.data(), sno.size());
        symbol = InsertRecommendSymbol(key);
    }
    // These hold the last values seen, and each "sid" item applies them. The order of the items
    // therefore matters and keys may repeat: "bs=bid,tt=5,prc=10,vol=3,sid=A,vol=4,sid=B" gives A
    // a bid of 3 and B a bid of 4, both at price 10.
    std::string side;
    std::int32_t time = 0;
    std::string price;
    std::string volume;
    // The windows walk a symbol's brokers and read their quotes under the record fields lock.
    TLockGuard fields(recordFieldsLock_);
    for (const auto& [k, v] : Items(text)) {
        if (k == "bs") {
            side = v;
        } else if (k == "tt") {
            time = static_cast<std::int32_t>(Int(v));
        } else if (k == "prc") {
            price = v;
        } else if (k == "vol") {
            volume = v;
        } else if (k == "clr") {
            if (v != "Y")
                continue;
            // Clears the current side of all the symbol's brokers, so "bs" has to come before
            // "clr". Without a side nothing is cleared.
            for (TBrokerLine& b : symbol->Brokers) {
                if (!b.Quote)
                    continue;
                if (side == "bid") {
                    b.Quote->BidTime = 0;
                    std::memset(b.Quote->BidPrice, 0, sizeof b.Quote->BidPrice);
                    std::memset(b.Quote->BidVolume, 0, sizeof b.Quote->BidVolume);
                } else if (side == "ask") {
                    b.Quote->AskTime = 0;
                    std::memset(b.Quote->AskPrice, 0, sizeof b.Quote->AskPrice);
                    std::memset(b.Quote->AskVolume, 0, sizeof b.Quote->AskVolume);
                }
            }
        } else if (k == "sid") {
            // Cut to 7 bytes, because BrokerId takes 8 bytes in the file and the last one is its
            // closing NUL.
            const std::string id = IniName(v).substr(0, 7);
            if (id.empty())
                continue;
            auto it = std::find_if(symbol->Brokers.begin(), symbol->Brokers.end(),
                                   [&](const TBrokerLine& b) { return LineName(b.Line) == id; });
            if (it == symbol->Brokers.end()) {
                // A broker without a recommendation gets a line with its id as the name and dashes
                // for the contacts. The final "Y" makes SaveRecommendSymbols keep it.
                symbol->Brokers.push_back({id + "=" + id + ",--,--,20100000,Y", nullptr});
                // push_back may move the lines, so the iterator is taken anew.
                it = symbol->Brokers.end() - 1;
            }
            if (!it->Quote) {
                auto quote = std::make_unique<TBrokerQuote>();
                quote->Owner = symbol;
                quote->Key = symbol->Key;
                std::memcpy(quote->BrokerId, id.data(), id.size());
                // brokerQuotes_ owns the quote and the line only points to it. The address does
                // not change when the unique_ptr is moved into the list.
                it->Quote = quote.get();
                brokerQuotes_.push_back(std::move(quote));
            }
            TBrokerQuote& q = *it->Quote;
            if (side == "bid") {
                q.BidTime = time;
                PutText(q.BidPrice, price);
                PutText(q.BidVolume, volume);
            } else if (side == "ask") {
                q.AskTime = time;
                PutText(q.AskPrice, price);
                PutText(q.AskVolume, volume);
            }
        }
    }
    PostNotice(reinterpret_cast<WPARAM>(symbol), QuoteNotice(19, 11));
    return 1;
}

// ---- broker files -----------------------------------------------------------------------------------

void TQuoteManager::LoadBrokerQuotes()
{
    // Each record is read by fixed offsets: an unused slot at 0, the key at 4, the broker id at
    // 28, the bid at 36, 40 and 56, the ask at 72, 76 and 92, ending at byte 108. Owner stays
    // unset here. LoadRecommendSymbols links the quotes afterwards and drops those without a
    // broker.
    std::lock_guard lock(boardsMutex_);
    const std::optional<std::string> data = plat::ReadWholeFile(Path(kBrokerQuoteFile));
    if (!data)
        return;
    for (std::size_t pos = 0; pos + records::BrokerQuoteFileSize <= data->size(); pos += records::BrokerQuoteFileSize) {
        const char* p = data->data() + pos;
        auto q = std::make_unique<TBrokerQuote>();
        q->Key = GetKey(p + 4);
        std::memcpy(q->BrokerId, p + 28, sizeof q->BrokerId);
        q->BrokerId[sizeof q->BrokerId - 1] = '\0';
        q->BidTime = GetLE32(p + 36);
        std::memcpy(q->BidPrice, p + 40, 16);
        std::memcpy(q->BidVolume, p + 56, 16);
        q->AskTime = GetLE32(p + 72);
        std::memcpy(q->AskPrice, p + 76, 16);
        std::memcpy(q->AskVolume, p + 92, 16);
        // A field filled to its last byte in the file would otherwise have no end.
        for (char* field : {q->BidPrice, q->BidVolume, q->AskPrice, q->AskVolume})
            field[15] = '\0';
        brokerQuotes_.push_back(std::move(q));
    }
}

// Writes the fields one by one in the layout that LoadBrokerQuotes reads: 4 + 24 + 8 + 4 + 16 + 16
// + 4 + 16 + 16 = 108 bytes per quote. A change to one of the two needs the same change in the
// other.
void TQuoteManager::SaveBrokerQuotes()
{
    std::lock_guard lock(boardsMutex_);
    std::string data;
    data.reserve(brokerQuotes_.size() * records::BrokerQuoteFileSize);
    for (const auto& q : brokerQuotes_) {
        PutLE32(data, 0); // the owner slot means nothing in the file
        PutKey(data, q->Key);
        data.append(q->BrokerId, sizeof q->BrokerId);
        PutLE32(data, q->BidTime);
        data.append(q->BidPrice, 16);
        data.append(q->BidVolume, 16);
        PutLE32(data, q->AskTime);
        data.append(q->AskPrice, 16);
        data.append(q->AskVolume, 16);
    }
    // If the new file cannot be written the old one is deleted, so outdated quotes are not loaded
    // at the next start.
    if (!plat::WriteFileAtomic(Path(kBrokerQuoteFile), data))
        DeleteFile(Path(kBrokerQuoteFile));
}

// Has to run after LoadBrokerQuotes: its second half joins the quotes read there to their symbols
// and brokers.
void TQuoteManager::LoadRecommendSymbols()
{
    std::lock_guard lock(boardsMutex_);
    const std::string file = Path(kBrokerRecmdFile);
    // Only the reading depends on the file. The linking below runs in any case, so without listed
    // brokers all loaded quotes are dropped.
    if (FileExists(file)) {
        TMemIniFile ini(file);
        TStringList sections;
        ini.ReadSections(&sections);
        for (int i = 0; i < sections.Count(); ++i) {
            const std::string section = sections.Strings(i);
            int e = 0;
            int s = 0;
            char code[64] = {};
            // "001.004.6488" gives exchange 1, sub-exchange 4 and code "6488". Codes of 20
            // characters or more would not leave room for the closing NUL in the key and are
            // skipped.
            if (std::sscanf(section.c_str(), "%d.%d.%63s", &e, &s, code) != 3 || std::strlen(code) >= 20)
                continue;
            TSymbolKey key{};
            key.exc = static_cast<std::uint16_t>(e);
            key.sexc = static_cast<std::uint16_t>(s);
            std::memcpy(key.sno, code, std::strlen(code));
            // Two sections can name the same symbol in different spellings, such as "1.4.X" and
            // "001.004.X"; the first one is kept.
            if (FindRecommendSymbol(e, s, code))
                continue;
            TRecommendSymbol* symbol = InsertRecommendSymbol(key);
            TStringList lines;
            ini.ReadSectionValues(section, &lines);
            for (int j = 0; j < lines.Count(); ++j)
                symbol->Brokers.push_back({lines.Strings(j), nullptr});
        }
    }
    // A quote is kept only while its symbol and its broker are still listed. Every line is linked
    // afresh: a line left pointing at a quote this drops would be written through later.
    for (auto& symbol : recommend_)
        for (TBrokerLine& line : symbol->Brokers)
            line.Quote = nullptr;
    std::vector<std::unique_ptr<TBrokerQuote>> kept;
    for (auto& q : brokerQuotes_) {
        TRecommendSymbol* symbol = FindRecommendSymbol(q->Key.exc, q->Key.sexc, q->Key.sno);
        if (!symbol)
            continue;
        const std::string id = CodeText(q->BrokerId, sizeof q->BrokerId);
        auto it = std::find_if(symbol->Brokers.begin(), symbol->Brokers.end(),
                               [&](const TBrokerLine& b) { return LineName(b.Line) == id; });
        // All links were cleared above, so one that is set here belongs to an earlier quote in the
        // list. A second quote for the same broker is dropped.
        if (it == symbol->Brokers.end() || it->Quote)
            continue;
        q->Owner = symbol;
        it->Quote = q.get();
        kept.push_back(std::move(q));
    }
    // Destroys the quotes that were not moved to `kept`. By now no broker line points to one of
    // them.
    brokerQuotes_ = std::move(kept);
}

// Rewrites the file from memory with one section per symbol, such as "001.004.6488", and one key
// per broker. A symbol without a line to keep gets no section.
void TQuoteManager::SaveRecommendSymbols()
{
    std::lock_guard lock(boardsMutex_);
    TMemIniFile ini(Path(kBrokerRecmdFile));
    ini.Clear();
    for (const auto& symbol : recommend_) {
        char section[64];
        std::snprintf(section, sizeof section, "%03d.%03d.%s", symbol->Key.exc, symbol->Key.sexc,
                      IniName(CodeText(symbol->Key.sno)).c_str());
        for (const TBrokerLine& b : symbol->Brokers) {
            // Lines ending in "N" belong to withdrawn brokers and are left out, so they are gone
            // after the next start.
            if (b.Line.empty() || b.Line.back() != 'Y')
                continue;
            const std::size_t eq = b.Line.find('=');
            if (eq == std::string::npos || eq == 0)
                continue;
            ini.WriteString(section, b.Line.substr(0, eq), b.Line.substr(eq + 1));
        }
    }
    ini.UpdateFile();
}

// ---- keyed-list files -------------------------------------------------------------------------------

namespace {

// Indexed by the list number, so the order of the names has to follow that of TKeyedList. Swapping
// two would load one list's text into another.
constexpr const char* kKeyedFiles[TQuoteManager::klCount] = {
    "Quote/Relation/DerivSheets.dat",         "Quote/Relation/Warrants_20090508.dat",
    "Quote/Relation/StockProps_20090508.dat", "Quote/Relation/StockInfos_20090508.dat",
    "Quote/Relation/StockState_20090508.dat",
};

} // namespace

// Fills each list with the whole text of its file. A file that is missing or cannot be read leaves
// its list as it is and resets a version instead.
void TQuoteManager::LoadKeyedLists()
{
    for (int k = 0; k < klCount; ++k) {
        const std::string file = Path(kKeyedFiles[k]);
        const std::optional<std::string> data = FileExists(file) ? plat::ReadWholeFile(file) : std::nullopt;
        if (!data) {
            // Without the file the symbol data of exchange 1 is asked for again.
            std::lock_guard lock(versionsMutex_);
            const int i = symbolInfo_->IndexOfName("000001");
            // IndexOfName gives a negative index when there is no entry for this name, and then
            // there is no version to reset.
            if (i >= 0)
                symbolInfo_->SetValueFromIndex(i, "0");
            continue;
        }
        std::lock_guard lock(keyedMutex_);
        keyed_[k]->SetText(*data);
    }
}

// Returns a copy, so the caller can go through the lines without the lock. A list number out of
// range gives an empty result.
std::vector<std::string> TQuoteManager::KeyedLines(TKeyedList list)
{
    std::vector<std::string> out;
    if (list < 0 || list >= klCount)
        return out;
    std::lock_guard lock(keyedMutex_);
    for (int i = 0; i < keyed_[list]->Count(); ++i)
        out.push_back(keyed_[list]->Strings(i));
    return out;
}

void TQuoteManager::SaveKeyedLists()
{
    for (int k : {klStockState, klStockProps, klStockInfos, klWarrantInfo, klWarrants}) {
        // Only the stock state list depends on the flag; the other four are written each time.
        if (k == klStockState && !symbolsChanged_)
            continue;
        std::string text;
        {
            // The lock covers only the copy of the text, so other threads do not wait for the file
            // to be written.
            std::lock_guard lock(keyedMutex_);
            text = keyed_[k]->Text();
        }
        plat::WriteFileAtomic(Path(kKeyedFiles[k]), text);
    }
}
