// TQuoteManager: the reference and calendar formats. Every handler works on a bounded copy of
// the frame's text (never past the frame, never past a NUL in it) and cuts texts to their fields.
//
// Splitters, as the server's formats use them: positional lists with NextToken (two separators
// in a row give an empty token), some with strtok (runs of separators count as one, so an empty
// token shifts the later ones), and keyed lists loaded into a string list at ",".
#include "quote/quotemanager.h"

#include "common/base/utilityroutines.h"
#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "platform/core/debugoutput.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "quote/storefiles.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <optional>

using records::TCategoryRecord;
using records::TDividendItem;
using records::TDividendRecord;
using records::TExchClassEntry;
using records::TPropertyRecord;
using records::TQuoteSymbolRecord;
using records::TRelInfoMember;
using records::TRelInfoRecord;
using records::TTimeZoneEntry;

namespace {

// The frame's text from byte `from` of the body (n bytes follow the format byte), up to a NUL.
std::string FrameText(const std::uint8_t* body, std::uint32_t n, std::uint32_t from)
{
    // The body holds n + 1 bytes, the format byte included, so the text from `from` has n + 1 -
    // from bytes. With n = 5 and from = 2 that is 4 bytes, 2 to 5. The test comes first because
    // the subtraction is unsigned and would wrap to a huge length for a frame that ends before
    // `from`.
    if (!body || n + 1 <= from)
        return std::string();
    const char* text = reinterpret_cast<const char*>(body) + from;
    return records::FieldString(text, n + 1 - from);
}

// NextToken over a writable copy: tokens, each present or missing.
class Tokens {
public:
    explicit Tokens(std::string text) : buffer_(std::move(text)) { }
    // The next token; nullopt when nothing is left.
    std::optional<std::string> Next(const char* separator = ",")
    {
        // position_ carries the place from one call to the next, so one object can be read only
        // once, front to back. The separator may differ from call to call. An empty token comes
        // back as an empty string, which callers must tell apart from nullopt.
        char* t = NextToken(buffer_.data(), separator, position_);
        if (!t)
            return std::nullopt;
        return std::string(t);
    }

private:
    std::string buffer_;
    int position_ = 0;
};

// strtok: non-empty tokens only.
std::vector<std::string> StrTokens(const std::string& text, char separator)
{
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < text.size()) {
        // Without a further separator find gives npos, and the minimum turns that into the end of
        // the text, so the last token is taken whole and the loop then ends. "a,,b" gives "a" and
        // "b": at the second comma end equals pos and nothing is added.
        const std::size_t end = std::min(text.find(separator, pos), text.size());
        if (end > pos)
            out.push_back(text.substr(pos, end - pos));
        pos = end + 1;
    }
    return out;
}

// Reads leading digits and stops at the first other character, so "12:30" gives 12. A text with no
// number gives 0, with no sign of failure to the caller.
long Int(const std::string& text)
{
    return std::strtol(text.c_str(), nullptr, 10);
}

// The fallback serves only a token that is missing. A token that is there but empty gives 0, so
// for a field with fallback 3 a line that ends before it yields 3, while ",," at its place yields
// 0.
long IntOr(const std::optional<std::string>& token, long fallback)
{
    return token ? Int(*token) : fallback;
}

// A code page 950 wire text into a fixed field: at most width bytes, never half a character.
template <std::size_t N>
void PutText(char (&field)[N], const std::string& text, std::size_t width = N - 1)
{
    // Clearing the field first removes the tail of a longer old text. Since the cut is never wider
    // than N - 1, a NUL always follows the text, and a width above the field's size does no harm.
    const std::string cut = plat::Cp950CutToWidth(text, std::min(width, N - 1));
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

std::string CodeText(const char* code)
{
    return code ? records::FieldString(code, 20) : std::string();
}

// A keyed list (string list at ","): the value of the first item "key=...", or nullopt.
struct Keyed {
    TStringList list;
    explicit Keyed(const std::string& text)
    {
        // The delimiter has to be set before the text, because the text is split as it is loaded.
        list.SetDelimiter(',');
        list.SetDelimitedText(text);
    }
    std::optional<std::string> Get(const char* key) const
    {
        const std::size_t k = std::strlen(key);
        for (int i = 0; i < list.Count(); ++i) {
            const std::string item = list.Strings(i);
            // The size test makes item[k] a valid position, and the '=' test keeps a key from
            // matching a longer one that starts the same way: "setm" does not match "setm2=...".
            // If a key occurs twice, the first item counts.
            if (item.size() > k && item.compare(0, k, key) == 0 && item[k] == '=')
                return item.substr(k + 1);
        }
        return std::nullopt;
    }
    std::string Text(const char* key, const char* fallback = "") const { return Get(key).value_or(fallback); }
    // As with IntOr, the fallback stands for an absent key only. "cnt=" with nothing after it
    // gives 0, which the handlers below treat differently from a missing cnt with its fallback of
    // -1.
    long Int(const char* key, long fallback) const
    {
        const auto v = Get(key);
        return v ? std::strtol(v->c_str(), nullptr, 10) : fallback;
    }
};

std::string NowHhnnss()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char text[16];
    std::snprintf(text, sizeof text, "%02d%02d%02d", local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

void DebugLine(const char* format, ...) __attribute__((format(printf, 1, 2)));
void DebugLine(const char* format, ...)
{
    // Returning early saves the formatting, but the caller has already built its arguments, such
    // as the CodeText strings. A longer line is cut to 1023 characters by vsnprintf.
    if (!plat::DebugOutputEnabled())
        return;
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    OutputDebugString(line);
}

bool IsDefaultClass(const TExchClassEntry& e)
{
    // True only for the exact text "-", since the comparison includes the NUL after it. Entries
    // from ClassDefaults carry this text until a "comn" item replaces it.
    return std::strncmp(e.ClassText, "-", sizeof e.ClassText) == 0;
}

constexpr LPARAM Notice9(int subtype)
{
    return QuoteNotice(9, static_cast<std::uint8_t>(subtype));
}

} // namespace

void TQuoteManager::PostNotice(WPARAM wParam, LPARAM lParam) const
{
    // A thread id of 0 means that nobody is to be told. The message is only queued here and is
    // handled later on the other thread. Some callers pass a record's address as wParam, so that
    // record must still exist when the message is read.
    if (noticeThreadId_)
        PostThreadMessage(noticeThreadId_, WM_QUOTEUPDATE, wParam, lParam);
}

int TQuoteManager::ReferenceFormat(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    // At least one byte has to follow the format byte, or body[1] would lie outside the frame.
    if (!body || n < 1)
        return 0;
    const int subtype = body[1];
    // This copy lives until the handler returns, so a handler that gets text.c_str() must not keep
    // the pointer. The handlers that take body and n instead cut their own text, some from another
    // starting byte.
    const std::string text = FrameText(body, n, 2);
    switch (subtype) {
    case 2:
        return Dividend(exchange, code, text.c_str());
    case 6:
        return Category(exchange, code, text.c_str());
    case 7:
        return Property(exchange, code, text.c_str());
    case 8:
        return Relation(exchange, code, text.c_str());
    case 11:
    case 12:
        return TradeTables(exchange, code, body, n, subtype);
    case 15:
        return TimeZoneInfo(exchange, code, text.c_str());
    case 16:
        return SymbolInfo(exchange, code, text.c_str(), n);
    case 17:
        return AdvSymbolInfo(exchange, code, text.c_str(), n);
    case 13:
        return GroupHeadFormat(exchange, code, body, n);
    case 14:
        return BoardIndexFormat(exchange, code, body, n);
    case 18:
        return RecommendFormat(exchange, code, body, n);
    default:
        return 1; // subtype 1 and the others change nothing here
    }
}

// ---- format 9/2: dividends ---------------------------------------------------------------------------

int TQuoteManager::Dividend(std::uint16_t exchange, const char* code, const char* text)
{
    // A code of fewer than four characters is refused before anything is parsed.
    const std::string sno = CodeText(code);
    if (sno.size() < 4)
        return 0;
    Tokens tokens(text);
    // The first token is passed over. After it come the numbers for Values, one token each and 0
    // where missing, then the version, then optional key=value items.
    tokens.Next();
    TDividendItem values{};
    for (std::int32_t& v : values.Values)
        v = static_cast<std::int32_t>(IntOr(tokens.Next(), 0));
    const long version = IntOr(tokens.Next(), 0);
    long del = 0;
    while (auto item = tokens.Next()) {
        // The comparison covers all characters before '=', so the key must be exactly "del".
        // "del=1" sets del to 1, which removes the item below instead of storing it.
        const std::size_t eq = item->find('=');
        if (eq != std::string::npos && item->compare(0, eq, "del") == 0)
            del = Int(item->substr(eq + 1));
    }
    {
        std::lock_guard lock(referenceMutex_);
        // At most 19 bytes are copied into a zeroed buffer, so a NUL always lies within the 20
        // bytes compared below.
        char key[21] = {};
        std::memcpy(key, sno.data(), std::min<std::size_t>(sno.size(), 19));
        // dividends_ is kept in order of Code, and the same position serves for the lookup and for
        // the insertion, which keeps that order. The exchange takes no part in the search: it is
        // written when the record is made and not compared later.
        auto it =
            std::lower_bound(dividends_.begin(), dividends_.end(), key,
                             [](const TDividendRecord* r, const char* k) { return std::strncmp(r->Code, k, 20) < 0; });
        TDividendRecord* record = it != dividends_.end() && std::strncmp((*it)->Code, key, 20) == 0 ? *it : nullptr;
        if (!record) {
            // A new record enters dividends_ only after its item list exists. If either allocation
            // fails, what was made is freed and the table stays as it was.
            record = static_cast<TDividendRecord*>(std::calloc(1, sizeof(TDividendRecord)));
            if (!record)
                return 0;
            record->Items = records::NewRecordList();
            if (!record->Items) {
                std::free(record);
                return 0;
            }
            record->Exchange = exchange;
            record->SubExchange = 0xFFFF;
            std::memcpy(record->Code, key, sizeof record->Code);
            dividends_.insert(it, record);
        }
        // Values[0] identifies an item within its record, and it is also the sort key further
        // down. A second message with the same Values[0] overwrites the item instead of adding
        // one.
        std::int32_t found = -1;
        for (std::int32_t i = 0; i < records::RecordListCount(record->Items); ++i) {
            const auto* item = static_cast<const TDividendItem*>(records::RecordListItem(record->Items, i));
            if (item && item->Values[0] == values.Values[0]) {
                found = i;
                break;
            }
        }
        if (del < 1) {
            if (found >= 0) {
                *static_cast<TDividendItem*>(record->Items->Items[found]) = values;
            } else {
                // The list stores the pointer, so the values can be filled in after the append. If
                // the append fails, the list does not own the item and it has to be freed here.
                auto* item = static_cast<TDividendItem*>(std::malloc(sizeof(TDividendItem)));
                if (!item || !records::RecordListAppend(record->Items, item)) {
                    std::free(item);
                    return 0;
                }
                *item = values;
            }
            record->NeedsSorting = 1;
        } else if (found >= 0) {
            // The item's memory is released first, while its pointer can still be read from the
            // slot; then the slot is taken out. Removing an item leaves the others in order, so
            // NeedsSorting is not set.
            std::free(record->Items->Items[found]);
            records::RecordListDelete(record->Items, found);
        }
        // A positive version closes a batch. Until then changed records are only marked, and here
        // each marked one is sorted once, however many rows it received. Values[0] is compared as
        // unsigned, so a negative value sorts after the positive ones.
        if (version > 0) {
            dividendsChanged_ = true;
            for (TDividendRecord* r : dividends_) {
                if (!r->NeedsSorting || !r->Items)
                    continue;
                std::stable_sort(r->Items->Items, r->Items->Items + r->Items->Count, [](void* a, void* b) {
                    return static_cast<std::uint32_t>(static_cast<TDividendItem*>(a)->Values[0]) <
                        static_cast<std::uint32_t>(static_cast<TDividendItem*>(b)->Values[0]);
                });
                r->NeedsSorting = 0;
            }
        }
    }
    // The version is set and the notice posted after referenceMutex_ is released, and the notice
    // comes last, so a reader it wakes finds the sorted list.
    if (version > 0) {
        SetRelationVersion(rkDividend, static_cast<std::int32_t>(version));
        PostNotice(exchange, Notice9(2));
    }
    return 1;
}

// ---- format 9/6: categories --------------------------------------------------------------------------

int TQuoteManager::Category(std::uint16_t exchange, const char* code, const char* text)
{
    const std::vector<std::string> t = StrTokens(text, ',');
    // Positions count from 1, as the field numbers below do, and 0 must not be passed, since i - 1
    // would wrap. For "x,40,0,Name" token(2) is "40", token(4) is "Name" and token(5) is missing.
    auto token = [&t](std::size_t i) -> std::optional<std::string> {
        return i <= t.size() ? std::optional<std::string>(t[i - 1]) : std::nullopt;
    };
    TCategoryRecord r{};
    r.Exchange = exchange;
    r.ValueA = static_cast<std::int32_t>(IntOr(token(2), 0));
    const long version = IntOr(token(3), 0);
    PutText(r.Code, CodeText(code));
    PutText(r.Name, token(4).value_or(CodeText(code)));
    r.VersionMark = static_cast<std::int32_t>(IntOr(token(5), 0));
    const long order = IntOr(token(6), 0);
    // A positive sixth field decides the order; otherwise ValueA does. For a line with ValueA 40
    // and only five fields, order is 0 and the category sorts at 40.
    r.OrderValue = order > 0 ? static_cast<std::int32_t>(order) : r.ValueA;
    r.SubExchange = static_cast<std::int16_t>(IntOr(token(7), -1));
    PutText(r.TextB, token(9).value_or("0"));
    {
        std::lock_guard lock(referenceMutex_);
        // Exchange, sub-exchange and code together identify a category. A known one is overwritten
        // at its old address, so pointers to it stay valid; a new one goes to the end until the
        // next sort.
        auto it = std::find_if(categories_.begin(), categories_.end(), [&](const TCategoryRecord* c) {
            return c->Exchange == r.Exchange && c->SubExchange == r.SubExchange &&
                std::strncmp(c->Code, r.Code, sizeof r.Code) == 0;
        });
        if (it != categories_.end()) {
            **it = r;
        } else {
            auto* added = static_cast<TCategoryRecord*>(std::malloc(sizeof(TCategoryRecord)));
            if (!added)
                return 0;
            *added = r;
            categories_.push_back(added);
        }
        if (version > 0) {
            // Sorting waits for a positive version, the end of a batch. It is stable, so
            // categories with the same OrderValue keep the order in which they arrived.
            std::stable_sort(
                categories_.begin(), categories_.end(),
                [](const TCategoryRecord* a, const TCategoryRecord* b) { return a->OrderValue < b->OrderValue; });
            categoriesChanged_ = true;
        }
    }
    if (version > 0) {
        SetRelationVersion(rkCategory, static_cast<std::int32_t>(version));
        PostNotice(exchange, Notice9(6));
    }
    return 1;
}

// ---- format 9/7: properties --------------------------------------------------------------------------

int TQuoteManager::Property(std::uint16_t exchange, const char* code, const char* text)
{
    const std::vector<std::string> t = StrTokens(text, ',');
    // The first two fields, as a pair, identify the property. The name falls back to the frame's
    // code, and the message is refused only when both numbers are 0 and no name is left either.
    const std::int32_t a = t.size() >= 1 ? static_cast<std::int32_t>(Int(t[0])) : 0;
    const std::int32_t b = t.size() >= 2 ? static_cast<std::int32_t>(Int(t[1])) : 0;
    const long version = t.size() >= 3 ? Int(t[2]) : 0;
    const std::string name = t.size() >= 4 ? t[3] : CodeText(code);
    if (a == 0 && b == 0 && name.empty())
        return 0;
    {
        std::lock_guard lock(referenceMutex_);
        auto it = std::find_if(properties_.begin(), properties_.end(),
                               [&](const TPropertyRecord* p) { return p->ValueA == a && p->ValueB == b; });
        TPropertyRecord* p = nullptr;
        if (it != properties_.end()) {
            // A known property keeps its address and has its contents renewed in place. A new one
            // is used at once through Members, so NewProperty has to supply that list.
            p = *it;
        } else {
            p = storefiles::NewProperty();
            p->ValueA = a;
            p->ValueB = b;
            properties_.push_back(p);
        }
        p->Exchange = static_cast<std::int16_t>(exchange);
        PutText(p->Code, CodeText(code));
        PutText(p->Name, name);
        // One property's members may be spread over several messages. The list is cleared only
        // when the pair differs from that of the message before: (3,7), (3,7), (3,8) clears at the
        // first and the third, and the second adds to the first. Without this each part would wipe
        // out the previous one.
        if (!previousPropertySet_ || previousPropertyA_ != a || previousPropertyB_ != b)
            p->Members->Clear();
        previousPropertySet_ = true;
        previousPropertyA_ = a;
        previousPropertyB_ = b;
        // Members run from the fifth field up to "-1". Texts of three characters or fewer, and
        // members already in the list, are passed over, so a repeated message adds no duplicates.
        std::size_t i = 4;
        for (; i < t.size() && t[i] != "-1"; ++i)
            if (t[i].size() > 3 && p->Members->IndexOf(t[i]) < 0)
                p->Members->AddObject(t[i], nullptr);
        p->HasMembers = p->Members->Count() > 0 ? 1 : 0;
        // The options stand after the "-1"; the marker itself matches neither prefix and is
        // skipped. When there is no "-1", i is already at the end and this loop does nothing.
        for (; i < t.size(); ++i) {
            if (t[i].compare(0, 4, "seq=") == 0)
                p->Sequence = static_cast<std::int32_t>(Int(t[i].substr(4)));
            else if (t[i].compare(0, 5, "sexc=") == 0)
                p->SubExchange = static_cast<std::int16_t>(Int(t[i].substr(5)));
        }
        // Forgetting the previous pair at the end of a batch makes the next batch clear the list,
        // even if it starts with the same property.
        if (version > 0) {
            previousPropertySet_ = false;
            propertiesChanged_ = true;
        }
    }
    if (version > 0) {
        SetRelationVersion(rkProperty, static_cast<std::int32_t>(version));
        // Runs after referenceMutex_ is released and before the notice, so the receiver of the
        // notice is told only once the members have been resolved.
        ResolvePropertyMembers();
        PostNotice(exchange, Notice9(7));
    }
    return 1;
}

// ---- format 9/8: relations ---------------------------------------------------------------------------

namespace {

// "exchange:sub-exchange:code:price"; false unless both numbers are present and not -1.
bool RelationPart(const std::string& text, std::int16_t& exchange, std::int16_t& sub, char (&code)[20], double& price)
{
    // "1:2:ABCD:12.5" gives exchange 1, sub-exchange 2, code "ABCD" and price 12.5. Code and price
    // may be missing and then become "" and 0. The outputs are written only after the test has
    // passed, so on false they keep their values.
    Tokens parts(text);
    const auto e = parts.Next(":");
    const auto s = parts.Next(":");
    const auto c = parts.Next(":");
    const auto p = parts.Next(":");
    if (!e || !s || e->empty() || s->empty() || Int(*e) == -1 || Int(*s) == -1)
        return false;
    exchange = static_cast<std::int16_t>(Int(*e));
    sub = static_cast<std::int16_t>(Int(*s));
    PutText(code, c.value_or(""));
    price = p ? std::strtod(p->c_str(), nullptr) : 0;
    return true;
}

} // namespace

int TQuoteManager::Relation(std::uint16_t, const char*, const char* text)
{
    Tokens tokens(text);
    const auto exchange = tokens.Next();
    const auto sub = tokens.Next();
    const auto code = tokens.Next();
    // These three fields identify the relation, and the message is useless without them. The
    // exchange and code of the frame itself are not used.
    if (!exchange || !sub || !code || code->empty())
        return 0;
    const auto name = tokens.Next();
    // The fields do not arrive in the order of their numbers: K4 comes before the date and the
    // members, K3 after them. As the tokens are taken in sequence, moving one of these lines would
    // shift the fields after it.
    const long k1 = IntOr(tokens.Next(), 0);
    const long k2 = IntOr(tokens.Next(), 3);
    const long k4 = IntOr(tokens.Next(), 0);
    const auto date = static_cast<std::uint32_t>(IntOr(tokens.Next(), 0));
    // The whole member list is one token here, because its parts are separated by ";" and ":" and
    // not by commas.
    const std::string members = tokens.Next().value_or("");
    const long k3 = IntOr(tokens.Next(), 3);
    // The count tells whether more rows follow: 0 or less closes the batch below. The fallback of
    // 999 lets a line without this field pass as one in the middle of a batch.
    const long count = IntOr(tokens.Next(), 999);
    TRelInfoRecord values{};
    values.Exchange = static_cast<std::int16_t>(Int(*exchange));
    values.SubExchange = static_cast<std::int16_t>(Int(*sub));
    PutText(values.Code, *code);
    PutText(values.Name, name.value_or(*code));
    values.K1 = static_cast<std::uint8_t>(k1);
    values.K2 = static_cast<std::uint8_t>(k2);
    values.K3 = static_cast<std::uint8_t>(k3);
    values.K4 = static_cast<std::uint8_t>(k4);
    // This value remains when "udlystk" is absent or RelationPart refuses it.
    values.UnderlyingKey = 0xFFFFFFFFu;
    std::string underlying;
    // Items without '=' and unknown keys are ignored. For a repeated key the last item counts,
    // unlike in a Keyed list.
    while (auto item = tokens.Next()) {
        const std::size_t eq = item->find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = item->substr(0, eq);
        const std::string value = item->substr(eq + 1);
        if (key == "bet")
            values.bet = static_cast<std::int32_t>(Int(value));
        else if (key == "seq")
            values.seq = static_cast<std::int32_t>(Int(value));
        else if (key == "cmr")
            values.cmr = static_cast<std::int32_t>(Int(value));
        else if (key == "mcmr")
            values.mcmr = static_cast<std::int32_t>(Int(value));
        else if (key == "fmr")
            values.fmr = static_cast<std::int32_t>(Int(value));
        else if (key == "curr")
            PutText(values.Currency, value);
        else if (key == "udlystk")
            underlying = value;
        else if (key == "cnttp")
            values.ContractType = static_cast<std::uint8_t>(Int(value));
    }
    std::int16_t ue = 0;
    std::int16_t us = 0;
    // The key has the exchange in its low 16 bits and the sub-exchange in its high 16 bits: 1 and
    // 2 give 0x00020001. Both pass through an unsigned 16-bit type first, so a negative number
    // cannot spread its sign bits over the other half.
    if (!underlying.empty() && RelationPart(underlying, ue, us, values.UnderlyingCode, values.UnderlyingPrice))
        values.UnderlyingKey =
            static_cast<std::uint16_t>(ue) | (static_cast<std::uint32_t>(static_cast<std::uint16_t>(us)) << 16);
    // The windows read a relation record under the fields lock: the record is rewritten under it
    // in one step, its underlying and members already looked up, so no reader sees it half made.
    values.Underlying = ResolvedUnderlying(values);
    std::vector<TRelInfoMember> parsed;
    Tokens entries(members);
    while (auto entry = entries.Next(";")) {
        // A member that cannot be read is skipped and the rest of the list still counts. The
        // lookup in ResolvedMember is done here, before either lock is taken.
        TRelInfoMember m{};
        if (!RelationPart(*entry, m.Exchange, m.SubExchange, m.Code, m.Price))
            continue;
        m.Record = ResolvedMember(m);
        parsed.push_back(m);
    }
    {
        std::lock_guard lock(referenceMutex_);
        auto it = std::find_if(relations_.begin(), relations_.end(), [&](const TRelInfoRecord* r) {
            return r->Exchange == values.Exchange && r->SubExchange == values.SubExchange &&
                std::strncmp(r->Code, values.Code, sizeof r->Code) == 0;
        });
        // A new record stays out of relations_ until it is filled. The lock order is
        // referenceMutex_ first and recordFieldsLock_ inside it; code that needs both must take
        // them in this order, or two threads could block each other.
        TRelInfoRecord* r = it != relations_.end() ? *it : storefiles::NewRelation();
        {
            TLockGuard fields(recordFieldsLock_);
            // The old members are freed one by one, while the list itself is kept and filled
            // again. Setting Count to 0 drops the freed pointers before anything else can follow
            // them.
            for (std::int32_t i = 0; i < records::RecordListCount(r->Members); ++i)
                std::free(r->Members->Items[i]);
            r->Members->Count = 0;
            records::TRecordList* list = r->Members;
            // The copy ends where Members begins, so the record keeps its own list and whatever
            // fields come after it. A field that Relation is to set from values has to be declared
            // before Members.
            std::memcpy(r, &values, offsetof(TRelInfoRecord, Members));
            r->Members = list;
            for (const TRelInfoMember& m : parsed) {
                // If memory runs out, the loop stops and the relation keeps the members added so
                // far. The member that could not be appended belongs to no list and is freed here.
                auto* added = static_cast<TRelInfoMember*>(std::malloc(sizeof(TRelInfoMember)));
                if (!added || !records::RecordListAppend(list, added)) {
                    std::free(added);
                    break;
                }
                *added = m;
            }
        }
        if (it == relations_.end())
            relations_.push_back(r);
        // The end of the batch: only now are the relations put in order of seq, with equal ones
        // left in order of arrival.
        if (count <= 0) {
            std::stable_sort(relations_.begin(), relations_.end(),
                             [](const TRelInfoRecord* x, const TRelInfoRecord* y) { return x->seq < y->seq; });
            relationsChanged_ = true;
        }
    }
    // The version moves only forward. An older date leaves it alone, though the row's contents
    // have been stored all the same.
    if (date > static_cast<std::uint32_t>(RelationVersion(rkRelation)))
        SetRelationVersion(rkRelation, static_cast<std::int32_t>(date));
    if (count <= 0) {
        // Linking and resolving come before the notice, and both run without referenceMutex_. The
        // notice carries -1 in place of an exchange, since one batch may hold relations of
        // several.
        LinkRelationInfo(-1);
        ResolveRelations();
        PostNotice(static_cast<WPARAM>(-1), Notice9(8));
    }
    return 1;
}

// ---- format 9/11 and 9/12: trade times and tick sizes --------------------------------------------------

int TQuoteManager::TradeTables(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n,
                               int subtype)
{
    int result = 0;
    bool changed = false;
    if (subtype == 11) {
        const std::string text = FrameText(body, n, 2);
        // For trade times format009_ both stores the message and says afterwards whether something
        // new came, so ExtraTimeReceived has to be asked after the call.
        result = format009_->OnTradeTimeMessage(exchange, code, text.c_str(), text.size());
        changed = format009_->ExtraTimeReceived();
    } else {
        // The tick-size handler reads its line from the third byte on.
        const std::string line = FrameText(body, n, 0);
        result = format009_->UpdateTickBeat(line.c_str());
        // The value starts six characters after `at`, behind "xtime=", and ends at the next comma
        // or at the end of the line. More than eight characters count as a change:
        // "xtime=123456789," has nine and does, "xtime=12345678," has eight and does not.
        const std::size_t at = line.find("xtime=");
        if (at != std::string::npos) {
            const std::size_t end = std::min(line.find(',', at), line.size());
            changed = end - (at + 6) > 8;
        }
    }
    if (changed) {
        // The second argument chooses the table, 0 for trade times and 1 for tick sizes. The links
        // are renewed before the notice goes out, and without a change neither happens.
        LinkTradeTables(exchange, subtype == 11 ? 0 : 1);
        PostNotice(exchange, Notice9(subtype));
    }
    return result;
}

// ---- format 9/15: time zones -------------------------------------------------------------------------

int TQuoteManager::TimeZoneInfo(std::uint16_t exchange, const char* code, const char* text)
{
    DebugLine("<KVPLK><F09-15><%02d><%s><%s>", exchange, CodeText(code).c_str(), text);
    const Keyed items(text);
    // The sign of cnt separates the messages: a positive one carries a time zone, a negative one
    // ends the batch, and 0 or a missing cnt changes nothing.
    const long count = items.Int("cnt", 0);
    if (count > 0) {
        TTimeZoneEntry e{};
        e.Exchange = static_cast<std::uint16_t>(items.Int("exc", 0xFFFF));
        e.SubExchange = static_cast<std::uint16_t>(items.Int("sexc", 0xFFFF));
        PutText(e.ShortName, items.Text("name"));
        PutText(e.DaylightSaveTime, items.Text("dst"));
        // The value is multiplied by 60 and cut toward zero: "8" gives 480, "5.5" gives 330,
        // "-3.5" gives -210.
        e.TimeZoneOffset =
            static_cast<std::int32_t>(std::trunc(std::strtod(items.Text("tmzone", "0").c_str(), nullptr) * 60));
        // The zone's distance from the local one: with a local offset of 480, a zone of 540 gives
        // 60.
        e.LocalDifference = static_cast<std::int32_t>(std::trunc(e.TimeZoneOffset - localTimeZoneOffset_));
        e.SerialNo = static_cast<std::int32_t>(items.Int("seq", 999999));
        // Marks the entry for the message that ends the batch, which links only the exchanges with
        // marked entries.
        e.Changed = 1;
        // Without an "exc" item the entry would have no exchange to belong to, so it is not
        // stored.
        if (items.Get("exc")) {
            std::lock_guard lock(referenceMutex_);
            // Each entry is a separate allocation held by a unique_ptr, so its address also
            // survives when the vector grows.
            auto it = std::find_if(timeZones_.begin(), timeZones_.end(), [&](const auto& z) {
                return z->Exchange == e.Exchange && z->SubExchange == e.SubExchange;
            });
            if (it != timeZones_.end())
                **it = e; // in place: relation blocks point to it
            else
                timeZones_.push_back(std::make_unique<TTimeZoneEntry>(e));
        }
    } else if (count < 0) {
        SetExchangeDataVersion(items.Text("xtime"));
        std::vector<int> relink;
        {
            // The exchanges are collected and their marks cleared under the lock, and the linking
            // is done after it is released. An exchange with several changed sub-exchanges stands
            // in relink more than once and is linked again each time.
            std::lock_guard lock(referenceMutex_);
            for (const auto& z : timeZones_)
                if (z->Changed) {
                    z->Changed = 0;
                    relink.push_back(z->Exchange);
                }
        }
        for (int e : relink)
            if (e > 0 && e < QuoteExchangeSlots)
                LinkTimeZones(e);
        PostNotice(exchange, Notice9(15));
    }
    return 1;
}

// ---- format 9/16 and 9/17: symbol information ----------------------------------------------------------

void TQuoteManager::RekeySymbol(TQuoteSymbolRecord* record, std::uint16_t subExchange, const char* code)
{
    // Only the sub-exchange and the code can change here, never the exchange, so the record leaves
    // and re-enters the same table. The record object itself stays where it is, and pointers to it
    // remain valid.
    TSymbolTable* table = SymbolTable(record->Key.exc);
    if (!table)
        return;
    TLockGuard lock(symbolLock_);
    if (!lock)
        return;
    auto it = std::find(table->begin(), table->end(), record);
    if (it == table->end())
        return;
    // The record is taken out before its key changes. SearchSymbolTable looks for a place by key,
    // and a record with its new key still at the old position would disturb the order the search
    // relies on.
    table->erase(it);
    record->Key.sexc = subExchange;
    // A null code means that only the sub-exchange changes. Otherwise the field is cleared whole
    // and at most its size less one is copied, so the code always ends in a NUL.
    if (code) {
        std::memset(record->Key.sno, 0, sizeof record->Key.sno);
        std::strncpy(record->Key.sno, code, sizeof record->Key.sno - 1);
    }
    // The relation block holds its own copy of the key, which has to follow the record's.
    if (record->Relation)
        record->Relation->Key = record->Key;
    // A negative position after the search means that no later record exists, and the record goes
    // to the end.
    int position = -1;
    SearchSymbolTable(MakeKey(record->Key.exc, subExchange), record->Key.sno, table, &position);
    table->insert(position < 0 ? table->end() : table->begin() + position, record);
    // The index is rebuilt from every table, so a lookup by the new key works and the old one is
    // gone. The work grows with the number of all symbols, so callers should rekey only when
    // something really differs.
    index_.Clear();
    for (const TSymbolTable& t : tables_)
        for (TQuoteSymbolRecord* r : t)
            index_.Add(r);
    symbolsChanged_ = true;
}

namespace {

// setm: a 13-character text "yyyymm-yyyymm" keeps its first six and its last four characters;
// another text longer than six, except one of ten, keeps its first six.
std::uint32_t SettlementMonth(const std::string& setm)
{
    std::string text = setm;
    // "203003-203106" becomes "203003" + "3106", the number 2030033106, which still fits 32 bits.
    // A text of ten characters is left alone, as it already has the length of that joined form. An
    // empty text gives 0.
    if (text.size() == 13 && text[6] == '-')
        text = text.substr(0, 6) + text.substr(9);
    else if (text.size() > 6 && text.size() != 10)
        text = text.substr(0, 6);
    return static_cast<std::uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
}

} // namespace

int TQuoteManager::SymbolInfo(std::uint16_t exchange, const char* code, const char* text, std::uint32_t n)
{
    const Keyed items(text);
    // A negative or missing cnt marks the message that ends a batch; a row with symbol data needs
    // cnt of 0 or more.
    if (items.Int("cnt", -1) < 0) {
        DebugLine("<%s><KVPLK><F09-16><len:%03u><exch:%02d><sno:%s>%s", NowHhnnss().c_str(), n, exchange,
                  CodeText(code).c_str(), text);
        // Without a time stamp the end message does nothing. With one, the exchange's relations,
        // trade times, tick sizes and time zones are linked to the symbols first, then the version
        // is stored, and the notice goes out last.
        const std::string stamp = items.Text("xtime");
        if (stamp.empty())
            return 1;
        symbolsChanged_ = true;
        LinkRelationInfo(exchange);
        LinkTradeTables(exchange, 0);
        LinkTradeTables(exchange, 1);
        LinkTimeZones(exchange);
        SetSymbolInfoVersion(static_cast<int>(items.Int("exc", exchange)), static_cast<int>(items.Int("sexc", 0xFFFF)),
                             true, stamp);
        PostNotice(MakeKey(exchange, 0xFFFF), Notice9(16));
        return 1;
    }
    const auto exc = static_cast<std::uint16_t>(items.Int("exc", 0xFFFF));
    const auto sexc = static_cast<std::uint16_t>(items.Int("sexc", 0xFFFF));
    const std::string sno = items.Text("sno");
    // The code must leave room for its NUL in the key, so a text as long as the field is refused,
    // not cut: a cut code could name another symbol.
    if (exc == 0xFFFF || sno.empty() || sno.size() >= sizeof(records::TSymbolKey::sno))
        return 0;
    TQuoteSymbolRecord* r = FindSymbolUnlocked(MakeKey(exc, sexc), sno.c_str());
    // An unknown symbol is created only if the message has a flag of 0 or more. A known one is
    // updated either way.
    const long flag = items.Int("flag", -1);
    if (!r && flag >= 0) {
        // A symbol may already be stored under sub-exchange 0xFFFF, the value used when none is
        // given. When a message names its sub-exchange, that record is moved to the new key
        // instead of a second one being made, and its twin moves with it so that the two stay
        // together. Each move is announced with the record's address.
        if (items.Get("sexc")) {
            if (TQuoteSymbolRecord* moved = FindSymbolUnlocked(MakeKey(exc, 0xFFFF), sno.c_str())) {
                RekeySymbol(moved, sexc, nullptr);
                PostNotice(reinterpret_cast<WPARAM>(moved), QuoteNotice(9, 16, 1));
                if (TQuoteSymbolRecord* twin = moved->Relation ? moved->Relation->Twin : nullptr) {
                    RekeySymbol(twin, sexc, nullptr);
                    PostNotice(reinterpret_cast<WPARAM>(twin), QuoteNotice(9, 16, 1));
                }
                r = moved;
            }
        }
        if (!r)
            r = CreateSymbol(MakeKey(exc, sexc), sno.c_str());
    }
    if (!r)
        return 1;

    // The new contents are put together in this empty record and copied over in one step below.
    // Whatever the message does not give therefore becomes 0, empty or its default, unless it is
    // carried over from r by hand, as ecomn, esno, VDATE, PDATE and PriceDecimals are.
    TQuoteSymbolRecord h{};
    PutText(h.name, items.Text("name", sno.c_str()));
    PutText(h.comn, items.Text("comn", "-"));
    const std::string ecomn = items.Text("ecomn");
    const std::string esno = items.Text("esno");
    if (!ecomn.empty())
        PutText(h.ecomn, ecomn, 15);
    else
        std::memcpy(h.ecomn, r->ecomn, sizeof h.ecomn);
    if (!esno.empty())
        PutText(h.esno, esno, 19);
    else
        std::memcpy(h.esno, r->esno, sizeof h.esno);
    h.grp = static_cast<std::uint32_t>(items.Int("grp", 0));
    h.ldate = static_cast<std::uint32_t>(items.Int("ldate", 0));
    h.prctp = static_cast<std::uint32_t>(items.Int("prctp", 0));
    h.unit = static_cast<std::uint32_t>(items.Int("unit", 0));
    h.flag = static_cast<std::int16_t>(flag);
    // "Lot:Share:1000" gives the two unit names and a unit of 1000. This has to follow the "unit"
    // item, as the third part overrides it; with fewer parts the earlier value stands.
    if (const auto trdunt = items.Get("trdunt")) {
        const std::vector<std::string> parts = StrTokens(*trdunt, ':');
        if (parts.size() >= 1)
            PutText(h.TradeUnitName, parts[0], 15);
        if (parts.size() >= 2)
            PutText(h.LeastUnitName, parts[1], 7);
        if (parts.size() >= 3)
            h.unit = static_cast<std::uint32_t>(Int(parts[2]));
    }
    const std::string setm = items.Text("setm");
    h.setm = SettlementMonth(setm);
    // With both items SetmText reads "setm-setm2", with one of them just that text. The number in
    // h.setm comes from "setm" alone.
    if (const auto setm2 = items.Get("setm2"))
        PutText(h.SetmText, setm.empty() ? *setm2 : setm + "-" + *setm2);
    else
        PutText(h.SetmText, setm);
    h.wght = std::strtod(items.Text("wght", "0").c_str(), nullptr);
    // The two flags have different empty values: a blank for tsts and a NUL for noqvol.
    const std::string tsts = items.Text("tsts");
    h.tsts = tsts.empty() ? ' ' : tsts[0];
    const std::string noqvol = items.Text("noqvol");
    h.noqvol = noqvol.empty() ? '\0' : noqvol[0];
    PutText(h.deri, items.Text("deri"), 7);
    PutText(h.eprc, items.Text("eprc"), 16);
    PutText(h.poc, items.Text("poc"), 3);
    PutText(h.ccy, items.Text("ccy", "NTD"), 7);
    h.VDATE = r->VDATE;
    h.PDATE = r->PDATE;
    h.PriceDecimals = r->PriceDecimals;
    h.UpdateCount = 0;
    {
        // Only the bytes from UpdateCount up to kQuoteValuesBegin are replaced, so the quote
        // values from there on are kept. The order of the fields in TQuoteSymbolRecord matters
        // here: Key has to lie outside this range, because h leaves its own empty and the code
        // below goes on reading r->Key.
        constexpr std::size_t from = offsetof(TQuoteSymbolRecord, UpdateCount);
        TLockGuard lock(symbolLock_);
        std::memcpy(reinterpret_cast<std::uint8_t*>(r) + from, reinterpret_cast<const std::uint8_t*>(&h) + from,
                    records::kQuoteValuesBegin - from);
    }
    symbolsChanged_ = true;

    // PutKeyedText replaces the stored state. A value of fewer than three characters, such as an
    // empty "rsts=", removes it.
    if (const auto rsts = items.Get("rsts"))
        PutKeyedText(r->Key.exc, r->Key.sexc, r->Key.sno, *rsts, klStockState);

    // The code of the twin record counts only with five characters or more and if it fits the key.
    const std::string rlot = items.Text("rlot");
    if (rlot.size() >= 5 && rlot.size() < sizeof(records::TSymbolKey::sno)) {
        TQuoteSymbolRecord* twin = r->Relation ? r->Relation->Twin : nullptr;
        if (twin) {
            // The twin is rekeyed only if its sub-exchange or code differs, which avoids
            // rebuilding the index for each repeated message. If just the sub-exchange differs,
            // the null code keeps the name.
            const bool renamed = std::strncmp(twin->Key.sno, rlot.c_str(), sizeof twin->Key.sno) != 0;
            if (twin->Key.sexc != r->Key.sexc || renamed)
                RekeySymbol(twin, r->Key.sexc, renamed ? rlot.c_str() : nullptr);
        } else if (rlot[0] == '_') {
            twin = CreateBitsSymbol(MakeKey(r->Key.exc, r->Key.sexc), rlot.c_str(), r);
        }
        // The twin takes over the flag on every such message, whether it was just created or known
        // before.
        if (twin)
            twin->flag = r->flag;
    }
    return 1;
}

int TQuoteManager::AdvSymbolInfo(std::uint16_t exchange, const char* code, const char* text, std::uint32_t n)
{
    const Keyed items(text);
    if (items.Int("cnt", -1) < 0) {
        DebugLine("<%s><KVPLK><F09-17><len:%03u><exch:%02d><sno:%s>%s", NowHhnnss().c_str(), n, exchange,
                  CodeText(code).c_str(), text);
        // Without a time stamp no version is stored and no notice is posted, yet the message
        // counts as handled.
        const std::string stamp = items.Text("xtime");
        if (!stamp.empty()) {
            SetAdvSymInfoVersion(static_cast<int>(items.Int("exc", exchange)),
                                 static_cast<int>(items.Int("sexc", 0xFFFF)), true, stamp);
            PostNotice(MakeKey(exchange, 0xFFFF), Notice9(17));
        }
        return 1;
    }
    const long exc = items.Int("exc", 0xFFFF);
    const long sexc = items.Int("sexc", 0xFFFF);
    const std::string sno = items.Text("sno");
    if (exc == 0xFFFF || sno.empty() || sno.size() >= sizeof(records::TSymbolKey::sno))
        return 0;
    const int e = static_cast<int>(exc);
    const int s = static_cast<int>(sexc);
    // With all three items missing the text is "##::::", exactly six characters, so a longer one
    // has at least one value. The "##:" in front makes the merge replace the stored line: issue
    // 10, eprc 20 and eratio 0.5 are stored as "10:20:0.5:".
    const std::string sheet = "##:" + items.Text("issue") + ":" + items.Text("eprc") + ":" + items.Text("eratio") + ":";
    if (sheet.size() > 6)
        MergeKeyedText(e, s, sno.c_str(), sheet, klWarrantInfo);
    // These texts go on as they came, so each is added to the stored line unless it starts with
    // "##:" itself. No symbol record is looked up, so the texts can arrive before their symbol
    // exists.
    if (const auto v = items.Get("sinf"))
        MergeKeyedText(e, s, sno.c_str(), *v, klStockInfos);
    if (const auto v = items.Get("scgp"))
        MergeKeyedText(e, s, sno.c_str(), *v, klStockProps);
    if (const auto v = items.Get("rsno"))
        MergeKeyedText(e, s, sno.c_str(), *v, klWarrants);
    return 1;
}

// ---- keyed text lists --------------------------------------------------------------------------------

bool TQuoteManager::FindNameSorted(const std::string& key, const TStringList& list, int& position)
{
    // A binary search, which needs the list sorted by name in the order that compare gives. On a
    // miss, position is the index to insert before, or -1 to append: with names "a" and "c", "b"
    // gives 1 and "d" gives -1. Inserting there keeps the list sorted for the next search.
    int low = 0;
    int high = list.Count() - 1;
    if (high < 0) {
        position = -1;
        return false;
    }
    while (low <= high) {
        const int mid = (low + high) / 2;
        const int c = list.Names(mid).compare(key);
        if (c == 0) {
            position = mid;
            return true;
        }
        if (c < 0)
            low = mid + 1;
        else
            high = mid - 1;
    }
    position = low >= list.Count() ? -1 : low;
    return false;
}

namespace {

std::string KeyedName(int exchange, int subExchange, const char* code)
{
    char name[64];
    // Exchange 1, sub-exchange 2 and code "ABCD" give "001.002.ABCD". The numbers are padded to
    // three digits but not cut, so sub-exchange 0xFFFF appears as 65535. Writers and readers must
    // both build their names here, or the search would miss.
    std::snprintf(name, sizeof name, "%03d.%03d.%s", exchange, subExchange, CodeText(code).c_str());
    return name;
}

} // namespace

void TQuoteManager::SetKeyedLine(const std::string& name, const std::string& text, TKeyedList which, bool merge)
{
    if (which < 0 || which >= klCount)
        return;
    // Storing always replaces; merging replaces only if the text starts with "##:". That prefix is
    // an instruction and is removed when merging, but a plain store keeps it as part of the text.
    const bool replace = !merge || text.compare(0, 3, "##:") == 0;
    const std::string value = merge && text.compare(0, 3, "##:") == 0 ? text.substr(3) : text;
    std::lock_guard lock(keyedMutex_);
    TStringList& list = *keyed_[which];
    int position = -1;
    if (FindNameSorted(name, list, position)) {
        // A value of fewer than three characters deletes the line, in a merge as well. A merge
        // without the prefix puts the value directly behind the old one, with no separator added,
        // so the text has to bring its own.
        if (value.size() < 3)
            list.Delete(position);
        else if (replace)
            list.Put(position, name + "=" + value);
        else
            list.Put(position, list.Strings(position) + value);
    } else if (value.size() >= 3) {
        // The position comes from the failed search, so the new line lands where the sorted order
        // needs it. A short value for an unknown name stores nothing.
        if (position < 0)
            list.Add(name + "=" + value);
        else
            list.Insert(position, name + "=" + value);
    }
}

void TQuoteManager::PutKeyedText(int exchange, int subExchange, const char* code, const std::string& text,
                                 TKeyedList which)
{
    SetKeyedLine(KeyedName(exchange, subExchange, code), text, which, false);
}

void TQuoteManager::MergeKeyedText(int exchange, int subExchange, const char* code, const std::string& text,
                                   TKeyedList which)
{
    SetKeyedLine(KeyedName(exchange, subExchange, code), text, which, true);
}

// Returns the whole line, "name=value", so the caller has to take the name off. An unknown list or
// name gives an empty string. The result is a copy made under keyedMutex_.
std::string TQuoteManager::KeyedText(int exchange, int subExchange, const char* code, TKeyedList which)
{
    if (which < 0 || which >= klCount)
        return std::string();
    std::lock_guard lock(keyedMutex_);
    int position = -1;
    return FindNameSorted(KeyedName(exchange, subExchange, code), *keyed_[which], position)
        ? keyed_[which]->Strings(position)
        : std::string();
}

// ---- format 10: a new trading day -------------------------------------------------------------------

int TQuoteManager::NewTradingDay(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    const int subtype = body[1];
    DebugLine("<%s><KVPLK><Fmt10><len:%03u><exch:%02d><sno:%s>%s", NowHhnnss().c_str(), n, exchange,
              CodeText(code).c_str(), FrameText(body, n, 2).c_str());
    if (subtype != 1 && subtype != 2)
        return 0;
    // The fields start at byte 6 here, not at byte 2 as in format 11. Both the trade date and the
    // second field have to be present, or nothing is changed.
    Tokens tokens(FrameText(body, n, 6));
    const auto trade = tokens.Next();
    const auto second = tokens.Next();
    if (!trade || !second)
        return 0;
    // Stays empty unless an "rdate" or "rundate" item is found; then exDate takes the trade date
    // instead.
    std::optional<std::uint32_t> voidFrom;
    while (auto item = tokens.Next()) {
        const std::size_t eq = item->find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = item->substr(0, eq);
        if (key == "rdate" || key == "rundate")
            voidFrom = static_cast<std::uint32_t>(Int(item->substr(eq + 1)));
    }
    const auto tradeDate = static_cast<std::uint32_t>(Int(*trade));
    const auto secondValue = static_cast<std::uint32_t>(Int(*second));
    TExchClassEntry* entry = nullptr;
    // Takes the first entry of the exchange, whatever its class. If there is none, one is added
    // with the default class "-" and no dates.
    for (TExchClassEntry* e : ExchangeClasses())
        if (e->Exchange == exchange) {
            entry = e;
            break;
        }
    if (!entry) {
        TExchClassEntry fresh{};
        fresh.Exchange = exchange;
        fresh.SubExchange = 0xFFFF;
        fresh.ClassText[0] = '-';
        entry = AddExchangeClass(fresh);
    }
    // The calls below work on this copy, taken while classesMutex_ was held. They can then run
    // without the lock and still see values that belong together.
    TExchClassEntry applied;
    {
        std::lock_guard lock(classesMutex_);
        DebugLine("<FT10><10-001>exin->pvDate=%u,pvDate=%u,exin->dtDate=%u,dtDate=%u,exin->exDate=%u,exDate=%u,"
                  "exin->vdDate=%u",
                  entry->pvDate, subtype == 1 ? secondValue : entry->dtDate, entry->dtDate, tradeDate, entry->exDate,
                  voidFrom.value_or(tradeDate), entry->vdDate);
        // The old trade date has to be read before the next line overwrites it. For subtype 2 it
        // becomes the previous date: with dtDate 100 and a new trade date of 101, pvDate gets 100
        // and dtDate 101. For subtype 1 the message's second field gives the previous date.
        entry->pvDate = subtype == 1 ? secondValue : entry->dtDate;
        entry->dtDate = tradeDate;
        entry->exDate = voidFrom.value_or(tradeDate);
        // vdDate never goes back, even if an older trade date arrives.
        entry->vdDate = std::max(entry->vdDate, tradeDate);
        if (subtype == 2)
            entry->opTime = secondValue;
        entry->Flag = 1;
        applied = *entry;
    }
    ApplyExchangeClass(applied);
    // The class is applied before the new day starts, and the notice comes after both.
    StartNewDay(applied);
    PostNotice(exchange, QuoteNotice(10, static_cast<std::uint8_t>(subtype)));
    return 1;
}

// ---- formats 11 and 18: exchange-class information ---------------------------------------------------

namespace {

// What formats 11 and 18 share: the key=value items of an exchange-class entry.
void ClassItem(TExchClassEntry& e, const std::string& key, const std::string& value, bool& exDateGiven,
               bool& tradeDateGiven)
{
    const auto number = static_cast<std::uint32_t>(std::strtol(value.c_str(), nullptr, 10));
    if (key == "tdate") {
        e.dtDate = number;
        // The two flags tell the caller which dates were really given, since 0 could be either a
        // missing or a sent value.
        tradeDateGiven = true;
    } else if (key == "rdate") {
        e.exDate = number;
        exDateGiven = true;
    } else if (key == "cdate") {
        e.vdDate = number;
    } else if (key == "clr") {
        // Only the first character counts. An empty value gives a NUL, which is not 'Y' and so
        // turns the clearing off.
        e.DoClear = value.empty() ? '\0' : value[0];
    } else if (key == "tz") {
        // The sign is turned round: "8" gives -480, the same as the default in ClassDefaults, and
        // "-5.5" gives 330.
        e.TimeZoneOffsetOfQuote = static_cast<std::int32_t>(std::trunc(-std::strtod(value.c_str(), nullptr) * 60));
    } else if (key == "comn") {
        PutText(e.ClassText, value, 7);
    }
}

TExchClassEntry ClassDefaults(std::uint16_t exchange)
{
    TExchClassEntry e{};
    e.Exchange = exchange;
    e.SubExchange = 0xFFFF;
    e.ClassText[0] = '-';
    e.TimeZoneOffsetOfQuote = -480;
    // A message without a "clr" item thus counts as one that clears.
    e.DoClear = 'Y';
    e.Flag = 1;
    return e;
}

} // namespace

int TQuoteManager::ExchangeClassInfo(std::uint16_t exchange, const char* code, const std::uint8_t* body,
                                     std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    const int subtype = body[1];
    const std::string text = FrameText(body, n, 2);
    DebugLine("<%s><KVPLK><Fmt11><len:%03u><exch:%02d><sno:%s><mt=%d><st=%d>%s", NowHhnnss().c_str(), n, exchange,
              CodeText(code).c_str(), body[0], subtype, text.c_str());
    if (subtype > 2)
        return 0;
    TExchClassEntry e = ClassDefaults(exchange);
    Tokens tokens(text);
    bool exDateGiven = false;
    bool tradeDateGiven = false;
    // Three fields by position, then key=value items. As the items come later, a "tdate" item
    // overrides the first field. The second field means the previous date for subtype 1 and opTime
    // for subtype 2, and is dropped for subtype 0.
    if (auto t = tokens.Next())
        e.dtDate = static_cast<std::uint32_t>(Int(*t));
    if (auto t = tokens.Next()) {
        if (subtype == 1)
            e.pvDate = static_cast<std::uint32_t>(Int(*t));
        else if (subtype == 2)
            e.opTime = static_cast<std::uint32_t>(Int(*t));
    }
    if (auto t = tokens.Next())
        e.BestBA = static_cast<std::uint8_t>(Int(*t));
    while (auto item = tokens.Next()) {
        const std::size_t eq = item->find('=');
        if (eq != std::string::npos)
            ClassItem(e, item->substr(0, eq), item->substr(eq + 1), exDateGiven, tradeDateGiven);
    }
    // The class offset has the opposite sign to the local one, so the sum is their difference:
    // -480 with a local offset of 480 gives 0.
    e.QuoteTimeShift = static_cast<std::int32_t>(std::trunc(e.TimeZoneOffsetOfQuote + localTimeZoneOffset_));
    // These defaults need the final trade date, so they have to follow the loop over the items.
    e.vdDate = std::max(e.vdDate, e.dtDate);
    if (!exDateGiven)
        e.exDate = e.dtDate;
    TExchClassEntry* stored = FindExchangeClass(exchange, e.SubExchange, e.ClassText);
    bool newDay = false;
    {
        std::lock_guard lock(classesMutex_);
        // The old values are copied before the entry is overwritten. For an entry not yet stored
        // all dates are 0, so any date in the message counts as newer.
        const TExchClassEntry before = stored ? *stored : TExchClassEntry{};
        // On exchanges 1, 2 and 12 a day starts only when exDate or vdDate moves forward, so the
        // same message sent twice starts it once. On the others DoClear alone decides, and a
        // repeated message with 'Y' starts the day again.
        if (exchange == 1 || exchange == 2 || exchange == 12)
            newDay = before.exDate < e.exDate || before.vdDate < e.vdDate;
        else
            newDay = e.DoClear == 'Y';
        e.vdDate = std::max(e.vdDate, before.vdDate);
        if (stored)
            *stored = e;
    }
    if (!stored)
        stored = AddExchangeClass(e);
    // The default entry speaks for the whole exchange, so its dates are passed on to the other
    // classes. They are only raised: a class that already has a later date keeps it.
    if (IsDefaultClass(e)) {
        std::lock_guard lock(classesMutex_);
        for (TExchClassEntry* c : exchangeClasses_) {
            if (c->Exchange != exchange || IsDefaultClass(*c))
                continue;
            c->vdDate = std::max(c->vdDate, e.vdDate);
            c->dtDate = std::max(c->dtDate, e.dtDate);
            c->exDate = std::max(c->exDate, e.exDate);
            c->pvDate = std::max(c->pvDate, e.pvDate);
        }
    }
    ApplyExchangeClass(e);
    if (newDay)
        StartNewDay(e);
    if (newDay)
        PostNotice(exchange, QuoteNotice(10, 1));
    // Only the default class is announced with notice 11; for the others the notice of a new day
    // is the only one.
    if (IsDefaultClass(e))
        PostNotice(exchange, QuoteNotice(11, static_cast<std::uint8_t>(subtype)));
    return 1;
}

int TQuoteManager::ExchangeClassKeyed(std::uint16_t exchange, const char* code, const std::uint8_t* body,
                                      std::uint32_t n)
{
    if (!body || n < 1)
        return 0;
    const int subtype = body[1];
    const std::string text = FrameText(body, n, 6);
    DebugLine("<KVPLK><Fmt18><len:%03u><exch:%02d><sno:%s><mt=%d><st=%d>%s", n, exchange, CodeText(code).c_str(),
              body[0], subtype, text.c_str());
    // Here each field has its key, with none given by position. Three keys belong to this format
    // alone and the rest go to ClassItem. "sexc" lets an entry stand for one sub-exchange instead
    // of the default 0xFFFF.
    TExchClassEntry e = ClassDefaults(exchange);
    bool exDateGiven = false;
    bool tradeDateGiven = false;
    Tokens tokens(text);
    while (auto item = tokens.Next()) {
        const std::size_t eq = item->find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = item->substr(0, eq);
        const std::string value = item->substr(eq + 1);
        if (key == "pvdate")
            e.pvDate = static_cast<std::uint32_t>(Int(value));
        else if (key == "ttime")
            e.opTime = static_cast<std::uint32_t>(Int(value));
        else if (key == "sexc")
            e.SubExchange = static_cast<std::uint16_t>(Int(value));
        else
            ClassItem(e, key, value, exDateGiven, tradeDateGiven);
    }
    // The trade date is required: without it vdDate and exDate could not be derived below.
    if (!tradeDateGiven)
        return 0;
    e.QuoteTimeShift = static_cast<std::int32_t>(std::trunc(e.TimeZoneOffsetOfQuote + localTimeZoneOffset_));
    e.vdDate = std::max(e.vdDate, e.dtDate);
    if (!exDateGiven)
        e.exDate = e.dtDate;
    // DoClear decides for every exchange here; the stored dates are not compared as in format 11.
    const bool newDay = e.DoClear == 'Y';
    TExchClassEntry* stored = FindExchangeClass(exchange, e.SubExchange, e.ClassText);
    if (stored) {
        std::lock_guard lock(classesMutex_);
        *stored = e;
    } else {
        AddExchangeClass(e);
    }
    // The entry has been stored by now whatever the subtype, but only subtype 1 takes effect and
    // is announced.
    if (subtype != 1)
        return 0;
    ApplyExchangeClass(e);
    if (newDay) {
        StartNewDay(e);
        PostNotice(exchange, QuoteNotice(18, 1));
    }
    PostNotice(exchange, QuoteNotice(18, 1));
    return 1;
}

// ---- format 16: the server's date and time ------------------------------------------------------------

int TQuoteManager::ServerClock(std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    // This format has no subtype, so the text starts right after the format byte. Time and date
    // must both be present.
    const std::vector<std::string> t = StrTokens(FrameText(body, n, 1), ',');
    if (t.size() < 2)
        return 0;
    const long time = Int(t[0]);
    const auto date = static_cast<std::uint32_t>(Int(t[1]));
    // The server date only moves forward, and the message expiry is set from the date kept, not
    // from the one just received.
    if (date > serverDate_.load())
        serverDate_ = date;
    SetMessageExpiry(serverDate_.load());
    // The time is a number written as hhmmss: 93015 splits into 9, 30 and 15, which is 34215
    // seconds or about 0.396 of a day. serverTime_ holds that fraction, while the notice carries
    // the number as received.
    const long h = time / 10000;
    const long m = time / 100 % 100;
    const long s = time % 100;
    serverTime_ = static_cast<double>(h * 3600 + m * 60 + s) / 86400.0;
    PostNotice(static_cast<WPARAM>(time), QuoteNotice(16, 255));
    return 1;
}

// ---- format 19/13: trading status ---------------------------------------------------------------------

int TQuoteManager::TradingStatus(std::uint16_t exchange, const char* code, const std::uint8_t* body, std::uint32_t n)
{
    const std::string text = FrameText(body, n, 2);
    DebugLine("<KVPLK><Fmt19-13><len:%03u><exch:%02d><sno:%s>%s", n, exchange, CodeText(code).c_str(), text.c_str());
    const Keyed items(text);
    if (items.list.Count() <= 1)
        return 0;
    // The exchange comes from the text, not from the frame. A message without "exc", or with a
    // negative or missing "sts", changes nothing.
    const long exc = items.Int("exc", 0xFFFF);
    const long status = items.Int("sts", -1);
    if (!items.Get("exc") || status < 0)
        return 0;
    const auto sexc = static_cast<std::uint16_t>(items.Int("sexc", 0xFFFF));
    const std::string comn = items.Text("comn");
    const auto tm6 = static_cast<std::uint32_t>(items.Int("tm6", 0));
    TSymbolTable* table = SymbolTable(static_cast<std::uint32_t>(exc));
    // The number must survive the cut to 16 bits; one such as 65537 belongs to no exchange, and
    // its records are left alone.
    if (table && exc == static_cast<std::uint16_t>(exc)) {
        // Under the lock the records with windows are only collected; their notices are posted
        // after it is released, so the lock is not held while messages are queued.
        std::vector<TQuoteSymbolRecord*> registered;
        {
            TLockGuard lock(symbolLock_);
            if (lock)
                for (TQuoteSymbolRecord* r : *table) {
                    // Sub-exchange 0xFFFF stands for all of them, and an empty comn for all names.
                    // If both are given, a record has to match both.
                    if (sexc != 0xFFFF && r->Key.sexc != sexc)
                        continue;
                    if (!comn.empty() && std::strncmp(r->comn, comn.c_str(), sizeof r->comn) != 0)
                        continue;
                    r->FUTTRDSTAT = static_cast<std::uint16_t>(status);
                    r->TTIME = tm6;
                    // A record that no window shows still gets its status but no notice of its
                    // own.
                    const TWindowList* windows = QuoteList(r);
                    if (windows && !windows->empty())
                        registered.push_back(r);
                }
        }
        for (TQuoteSymbolRecord* r : registered)
            PostNotice(reinterpret_cast<WPARAM>(r), QuoteNotice(90, 13));
    }
    // Posted for the exchange as a whole, even if no record matched.
    PostNotice(static_cast<WPARAM>(exc), QuoteNotice(19, 13));
    return 1;
}
