// TReferenceData's files (members declared in referencedata.h): the INI tables of categories,
// field references, trade groups, recommended brokers and branches (UTF-8, texts turned into
// the server's code page when read), and the record files of symbols, products, risk hints and
// trade-group members (little-endian byte images). Files are outside input: a record file whose
// sizes, counts or texts do not hold up loads nothing and is reported as damaged; every file is
// written through the platform's atomic rewrite.
#include "order/brokerlink/referencedata.h"

#include "order/brokerlink/utilitykit.h"

#include "common/records/codepagetext.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

using namespace records;

// Integers go between the records and the file bytes by memcpy with no byte swapping, so a
// big-endian build has to stop here.
static_assert(std::endian::native == std::endian::little, "the record files are written as memory images");
// The record files' byte images share the records' leading fields.
static_assert(offsetof(SymbolRecord, StatusChar) == 251);
// Sequence fills bytes 104 to 107, so the product image ends at 108. The member count takes the
// next four bytes, which gives the 112 of RelationRecordSize.
static_assert(offsetof(ProductRecord, Sequence) == 104);
// Hints, trade-group members and product members are copied whole. If one of these structs changes
// size, the stride of its file changes with it, and existing files would be read out of step.
static_assert(sizeof(RiskHintRecord) == TReferenceData::RiskHintRecordSize);
static_assert(sizeof(TradeGroupMember) == TReferenceData::TradeMemberSize);
static_assert(sizeof(ProductMember) == TReferenceData::RelationMemberSize);

namespace {

// StatusChar at offset 251 is the last byte of the image. The other 12 of a file record's 264
// bytes are padding: zero when written, ignored when read.
constexpr std::size_t kSymbolImage = 252; // up to the first pointer
constexpr std::size_t kProductImage = 108; // up to the member list

// Applies to texts that go into records. Section names used to query the INI object again must
// stay in their UTF-8 form, so the loaders keep both.
std::string FromFile(const std::string& utf8)
{
    return plat::Utf8ToCp950(utf8);
}

// Takes a null pointer as an empty text, so the savers can pass record texts without checking them
// first.
std::string ToFile(const char* cp950)
{
    return plat::Cp950ToUtf8(cp950 ? cp950 : "");
}

using records::FieldString;

// Looks for a zero inside the field itself. "ABC" in a four-byte field passes, while four letters
// with no zero fail. Texts copied from a record file need this test before anything reads them as
// C strings.
template <std::size_t N>
bool Terminated(const char (&field)[N])
{
    return std::memchr(field, 0, N) != nullptr;
}

// The text is limited to N - 1 before the copy and the whole field is zeroed first, so a
// terminator remains and no old bytes stay behind the text.
template <std::size_t N>
void PutText(char (&field)[N], std::string_view text)
{
    const std::string cut = plat::Cp950CutToWidth(text, N - 1);
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// Accepts a text only when strtol consumes all of it: "007" gives 7, "12x" fails. Empty text needs
// its own test, because strtol would stop at once on the terminator and look like a success with
// 0. The value may be overwritten even when the result is false.
bool StrictInt(const std::string& text, long& value)
{
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtol(text.c_str(), &end, 10);
    return end && *end == '\0';
}

// Keeps empty parts so that each field stays at its fixed index: "a::b" gives "a", "" and "b".
// There is one part more than there are delimiters, so an empty text gives one empty part and
// parts[0] exists in any result.
std::vector<std::string> SplitKeepingEmpty(const std::string& text, char delimiter)
{
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(delimiter, from);
        parts.push_back(text.substr(from, at == std::string::npos ? std::string::npos : at - from));
        if (at == std::string::npos)
            return parts;
        from = at + 1;
    }
}

// Run on each symbol right after its bytes are copied in. An empty sno fails as well, since a
// symbol without a code has no usable key. One failing record makes LoadSymbolFile reject the
// whole file.
bool SymbolTextsHold(const SymbolRecord& s)
{
    return Terminated(s.Key.sno) && s.Key.sno[0] != '\0' && Terminated(s.Name) && Terminated(s.CommodityCode) &&
        Terminated(s.ContractMonth) && Terminated(s.KindText) && Terminated(s.Currency) &&
        Terminated(s.SecondShortText) && Terminated(s.LotUnitText) && Terminated(s.ShareUnitText) &&
        Terminated(s.ServerCode);
}

bool HintTextsHold(const RiskHintRecord& h)
{
    return Terminated(h.Code) && h.Code[0] != '\0' && Terminated(h.Title) && Terminated(h.CashHint1) &&
        Terminated(h.CashHint2) && Terminated(h.CashHint3) && Terminated(h.MarginHint1) && Terminated(h.ShortHint1) &&
        Terminated(h.MarginHint2) && Terminated(h.ShortHint2) && Terminated(h.ShortHint3);
}

// Unlike the symbol and hint checks, this one lets an empty code pass and asks only that the texts
// end inside their fields.
bool ProductTextsHold(const ProductRecord& p)
{
    return Terminated(p.Key.sno) && Terminated(p.Name) && Terminated(p.Text64) && Terminated(p.Currency);
}

// Loader and saver must build the same name, so both come here: group 1, item 12 gives
// "TradeGroup_001_012.dat". Three digits is a minimum width; larger numbers are written in full
// and still fit the buffer.
std::string MembersFile(const std::string& folder, std::int32_t group, std::int32_t item)
{
    char name[48];
    std::snprintf(name, sizeof name, "TradeGroup_%03d_%03d.dat", group, item);
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return plat::ResolvePath(path + name);
}

std::string FolderFile(const std::string& folder, const char* name)
{
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return plat::ResolvePath(path + name);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Byte images

void TReferenceData::SymbolToFile(const SymbolRecord& symbol, unsigned char* out)
{
    // Clears the padding too, so the record's pointers, which start after the image, never reach
    // the file.
    std::memset(out, 0, SymbolFileRecordSize);
    std::memcpy(out, &symbol, kSymbolImage);
}

void TReferenceData::SymbolFromFile(const unsigned char* in, SymbolRecord& symbol)
{
    // Everything after the image, the pointers included, starts as zero. The file has no values
    // for those fields.
    std::memset(&symbol, 0, sizeof symbol);
    std::memcpy(&symbol, in, kSymbolImage);
}

// ---------------------------------------------------------------------------------------------
// Field references and categories

int TReferenceData::LoadFieldRefs(const std::string& path)
{
    if (!FileExists(path))
        return 0;
    const TMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    int loaded = 0;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        const std::vector<std::string> parts = SplitKeepingEmpty(section, ':');
        long fieldId = -1;
        // A section is named "fieldId:productType:code". "012::ABC" is accepted as field 12 with
        // an empty product type, but an empty code or a negative id drops the entry. Parts after
        // the third are ignored.
        if (parts.size() < 3 || !StrictInt(parts[0], fieldId) || fieldId < 0 || parts[2].empty())
            continue;
        TFieldRefData values{};
        values.FieldId = static_cast<std::int32_t>(fieldId);
        values.LinkedFieldId = ini.ReadInteger(section, "subtag", -1);
        const std::string productType = FromFile(parts[1]);
        const std::string code = FromFile(parts[2]);
        const std::string name = FromFile(ini.ReadString(section, "name", ""));
        // The record only borrows the buffers of strings local to this pass, so these pointers
        // must not be used after the pass ends.
        values.ProductType = const_cast<char*>(productType.c_str());
        values.Code = const_cast<char*>(code.c_str());
        values.Name = const_cast<char*>(name.c_str());
        values.Sequence = ini.ReadInteger(section, "seq", 0);
        // SaveFieldRefs writes only enabled entries, so being in the file already means enabled.
        values.Enabled = 1;
        if (StoreFieldRef(values))
            ++loaded;
    }
    return loaded;
}

void TReferenceData::SaveFieldRefs(const std::string& path)
{
    TMemIniFile ini(path);
    // The object starts with what the file held. Without clearing it, entries that are no longer
    // enabled would survive the rewrite.
    ini.Clear();
    for (const TFieldRefData* f : FieldRefs()) {
        if (f->Enabled != 1)
            continue;
        char head[16];
        std::snprintf(head, sizeof head, "%03d:", f->FieldId);
        const std::string section = head + ToFile(f->ProductType) + ":" + ToFile(f->Code);
        ini.WriteInteger(section, "subtag", f->LinkedFieldId);
        ini.WriteString(section, "name", ToFile(f->Name));
        ini.WriteInteger(section, "seq", f->Sequence);
    }
    ini.UpdateFile();
}

int TReferenceData::LoadCategories(const std::string& path, const std::string& serial)
{
    if (!FileExists(path))
        return 0;
    const TMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    int loaded = 0;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        int id = 0, subId = 0;
        // Both numbers must be present. A name such as "Common" or "12" is skipped.
        if (std::sscanf(section.c_str(), "%d:%d", &id, &subId) != 2)
            continue;
        const auto exchange = static_cast<std::int16_t>(ini.ReadInteger(section, "mexc", 0));
        // A missing "mexc" reads as 0 and is dropped here. This range is narrower than
        // ValidExchange, which also takes 0.
        if (exchange < 1 || exchange > 30)
            continue;
        TExchCateData values{};
        values.CategoryId = id;
        values.SubCategoryId = subId;
        values.Exchange = exchange;
        // SaveCategories writes this as an unsigned 16-bit number, so -1 stands in the file as
        // 65535. The cast back to 16 bits turns it into -1 again, the same value a missing key
        // gets.
        values.SubExchange = static_cast<std::int16_t>(ini.ReadInteger(section, "sexc", -1));
        const std::string texts[7] = {
            FromFile(ini.ReadString(section, "comn", "")),  FromFile(ini.ReadString(section, "comn1", "")),
            FromFile(ini.ReadString(section, "clsn", "")),  FromFile(ini.ReadString(section, "sset", "")),
            FromFile(ini.ReadString(section, "name", "")),  FromFile(ini.ReadString(section, "otype", "")),
            FromFile(ini.ReadString(section, "fordt", "")),
        };
        // As with the field references, these pointers borrow from the local texts and from the
        // caller's serial. They hold only for the StoreCategory call below.
        values.CommodityCode = const_cast<char*>(texts[0].c_str());
        values.MemberCodes = const_cast<char*>(texts[1].c_str());
        values.ProductType = const_cast<char*>(texts[2].c_str());
        values.ClassText = const_cast<char*>(texts[3].c_str());
        values.Name = const_cast<char*>(texts[4].c_str());
        values.OrderTypeText = const_cast<char*>(texts[5].c_str());
        values.TrustTypeText = const_cast<char*>(texts[6].c_str());
        values.Sequence = ini.ReadInteger(section, "seq", 0);
        // The file keeps no serial per category. Each one loaded gets the caller's, which works
        // because SaveCategories writes only categories of a single serial.
        values.Serial = const_cast<char*>(serial.c_str());
        values.Enabled = 1;
        values.Received = 0;
        if (StoreCategory(values))
            ++loaded;
    }
    // The tables are derived from the category texts, so they are built once after all categories
    // are stored, and not at all when nothing was loaded.
    if (loaded)
        BuildTypeTables();
    return loaded;
}

void TReferenceData::SaveCategories(const std::string& path, const std::string& serial)
{
    TMemIniFile ini(path);
    ini.Clear();
    for (const TExchCateData* c : Categories()) {
        // Categories left from another serial must stay out, because the next load would stamp
        // them with the current serial and make them look up to date.
        if (c->Enabled != 1 || serial != RecordTextOf(c->Serial))
            continue;
        char section[32];
        std::snprintf(section, sizeof section, "%03d:%03d", c->CategoryId, c->SubCategoryId);
        ini.WriteInteger(section, "mexc", static_cast<std::uint16_t>(c->Exchange));
        ini.WriteInteger(section, "sexc", static_cast<std::uint16_t>(c->SubExchange));
        ini.WriteString(section, "comn", ToFile(c->CommodityCode));
        ini.WriteString(section, "comn1", ToFile(c->MemberCodes));
        ini.WriteString(section, "clsn", ToFile(c->ProductType));
        ini.WriteString(section, "sset", ToFile(c->ClassText));
        ini.WriteString(section, "name", ToFile(c->Name));
        ini.WriteString(section, "otype", ToFile(c->OrderTypeText));
        ini.WriteString(section, "fordt", ToFile(c->TrustTypeText));
        ini.WriteInteger(section, "seq", c->Sequence);
    }
    ini.UpdateFile();
}

// ---------------------------------------------------------------------------------------------
// Trade groups

void TReferenceData::LoadTradeGroup()
{
    const TMemIniFile ini(FolderFile(folder_, "TradeGroup.ini"));
    SetTradeGroupStamp(ini.ReadString("Common", "UpdateTime", NoStamp));
    TStringList sections;
    ini.ReadSections(&sections);
    bool damaged = false;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections.Strings(i);
        long group = 0;
        // Group 0 and item 0 are refused along with names that are not numbers; "Common" holds the
        // stamp and not a group.
        if (section == "Common" || !StrictInt(section, group) || group == 0)
            continue;
        TStringList values;
        ini.ReadSectionValues(section, &values);
        for (int k = 0; k < values.Count(); ++k) {
            long item = 0;
            if (!StrictInt(values.Names(k), item) || item == 0)
                continue;
            const std::string value = values.ValueFromIndex(k);
            const std::size_t comma = value.find(',');
            // Only the first comma separates, so a name may contain commas: "A,B,C" gives class
            // "A" and name "B,C". Without a comma the whole value is the class, the name is empty
            // and the entry is skipped.
            const std::string classText = FromFile(value.substr(0, comma));
            const std::string name = comma == std::string::npos ? std::string() : FromFile(value.substr(comma + 1));
            if (classText.empty() || name.empty())
                continue;
            const std::optional<std::string> data = plat::ReadWholeFile(
                MembersFile(folder_, static_cast<std::int32_t>(group), static_cast<std::int32_t>(item)));
            // The item is created only after its members file has given at least one record. A
            // missing or too short file therefore leaves no empty item behind, and does not count
            // as damage.
            if (!data || data->size() < TradeMemberSize)
                continue;
            std::vector<TradeGroupMember> members;
            // Only full records are taken: 50 bytes give two members and the last two bytes are
            // ignored.
            for (std::size_t pos = 0; pos + TradeMemberSize <= data->size(); pos += TradeMemberSize) {
                TradeGroupMember m{};
                std::memcpy(&m, data->data() + pos, TradeMemberSize);
                // One bad code discards all members of this item, but the other items still load.
                // The flag is acted on once, after the loop.
                if (!Terminated(m.Code)) {
                    members.clear();
                    damaged = true;
                    break;
                }
                members.push_back(m);
            }
            if (members.empty())
                continue;
            TTradeItemData* t =
                FindOrCreateTradeItem(static_cast<std::int32_t>(group), static_cast<std::int32_t>(item));
            // The name has to come before the members, because setting a name drops the members
            // the item already has.
            SetTradeItemName(t, name);
            SetTradeItemClass(t, classText);
            for (const TradeGroupMember& m : members)
                AddTradeItemMember(t, m);
        }
    }
    if (damaged) {
        // A member file that does not hold up is asked for again with the whole trade group.
        Log("<TradeGroup><Damaged member file><Discarded>");
        SetTradeGroupStamp(NoStamp);
    }
}

void TReferenceData::SaveTradeGroup()
{
    TMemIniFile ini(FolderFile(folder_, "TradeGroup.ini"));
    ini.Clear();
    ini.WriteString("Common", "UpdateTime", TradeGroupStamp());
    // Held until the INI is written, so that the item list and the members files describe the same
    // state. Look-ups in the lists under this lock wait for the file writes.
    std::lock_guard lock(mutex_);
    for (std::int32_t i = 0; i < RecordListCount(tradeGroup_.Items); ++i) {
        const auto* t = static_cast<const TTradeItemData*>(tradeGroup_.Items->Items[i]);
        // LoadTradeGroup skips an entry with an empty class, so such an item is not written at
        // all.
        if (!*RecordTextOf(t->ClassText))
            continue;
        char section[16], key[16];
        std::snprintf(section, sizeof section, "%03d", t->GroupId);
        std::snprintf(key, sizeof key, "%03d", t->ItemId);
        ini.WriteString(section, key, ToFile(t->ClassText) + "," + ToFile(t->Name));
        const std::string file = MembersFile(folder_, t->GroupId, t->ItemId);
        const std::int32_t count = RecordListCount(t->Members);
        // A members file from an earlier save must go, or the next load would give this item its
        // old members back.
        if (count == 0) {
            DeleteFile(file);
            continue;
        }
        std::string bytes;
        for (std::int32_t k = 0; k < count; ++k)
            if (const void* m = RecordListItem(t->Members, k))
                bytes.append(static_cast<const char*>(m), TradeMemberSize);
        if (!plat::WriteFileAtomic(file, bytes))
            Log("<TradeGroup><Write Fail><" + file + ">");
    }
    // The INI with the new stamp is written after the members files. A stop in between leaves the
    // earlier stamp on disk.
    ini.UpdateFile();
}

// ---------------------------------------------------------------------------------------------
// Order symbols and risk hints

TReferenceData::TFileResult TReferenceData::LoadSymbolFile(std::int32_t exchange, const std::string& path,
                                                           std::int32_t serialDate)
{
    // An exchange out of range is reported as Missing, and the test must come first because
    // exchange indexes symbols_ below.
    if (!ValidExchange(exchange) || !FileExists(path))
        return TFileResult::Missing;
    const std::optional<std::string> data = plat::ReadWholeFile(path);
    if (!data) {
        Log("<Symbol><Read Fail><" + path + "><Discarded>");
        return TFileResult::Damaged;
    }
    // The new blocks belong to this function until they are inserted into the list. Every exit
    // before that has to go through discard, which is also how damage in a late record undoes the
    // earlier ones.
    std::vector<SymbolRecord*> loaded;
    auto discard = [&loaded] {
        for (SymbolRecord* s : loaded)
            std::free(s);
        loaded.clear();
    };
    for (std::size_t pos = 0; pos + SymbolFileRecordSize <= data->size(); pos += SymbolFileRecordSize) {
        SymbolRecord record;
        SymbolFromFile(reinterpret_cast<const unsigned char*>(data->data() + pos), record);
        // The file belongs to one exchange. A record of another one counts as damage, since it
        // would end up in a list where searches for its key never look.
        if (record.Key.exc != exchange || !SymbolTextsHold(record)) {
            discard();
            Log("<Symbol><Damaged><" + path + "><Discarded>");
            return TFileResult::Damaged;
        }
        // These fields are state of the running kernel. LinkProducts and LinkTickBeats set the two
        // pointers later.
        record.ProductInfo = nullptr;
        record.TickBeat = nullptr;
        record.QueryMinute = 0;
        // The dates are yyyymmdd numbers, so they compare in calendar order. The last trading date
        // is compared with the record's own PriceDate, not with serialDate, and 0 means there is
        // none to check.
        if (record.PriceDate < serialDate || (record.LastTradeDate != 0 && record.LastTradeDate < record.PriceDate))
            continue; // an old symbol
        auto* s = static_cast<SymbolRecord*>(std::malloc(sizeof(SymbolRecord)));
        if (!s) {
            discard();
            throw EOutOfMemory("CreateSymbol");
        }
        *s = record;
        loaded.push_back(s);
    }
    // Reading and checking are done before any lock is taken, so look-ups wait only for the append
    // and the sort. The named lock is taken first and the symbols' lock second.
    TLockGuard lock(importLock_);
    // Without the lock the list must not be touched. The blocks are still ours, so they are freed
    // and the load ends as it does for damage.
    if (!lock.Held()) {
        discard();
        return TFileResult::Damaged;
    }
    std::unique_lock symbols(symbolsMutex_);
    std::vector<SymbolRecord*>& list = symbols_[exchange];
    list.insert(list.end(), loaded.begin(), loaded.end());
    // The searches halve the list by this same comparison, so the list must be back in order
    // before the lock is released. Equal keys are not merged: the stable sort leaves an entry that
    // was already listed ahead of the one just loaded.
    std::stable_sort(list.begin(), list.end(), [](const SymbolRecord* a, const SymbolRecord* b) {
        return CompareSymbolKey(a->Key, b->Key, false) < 0;
    });
    return TFileResult::Loaded;
}

bool TReferenceData::SaveSymbolFile(std::int32_t exchange, const std::string& path)
{
    // Works on a copy of the list, which is enough because listed records stay in place. An empty
    // list still writes a file, of zero bytes, which loads as Loaded with no symbols.
    const std::vector<SymbolRecord*> list = Symbols(exchange);
    std::string bytes(list.size() * SymbolFileRecordSize, '\0');
    {
        // Symbols are filled under this lock, so it covers the copying of their bytes. The slow
        // file write happens after it is released.
        TLockGuard lock(importLock_);
        for (std::size_t i = 0; i < list.size(); ++i)
            SymbolToFile(*list[i], reinterpret_cast<unsigned char*>(bytes.data() + i * SymbolFileRecordSize));
    }
    if (plat::WriteFileAtomic(path, bytes))
        return true;
    Log("<Symbol><Write Fail><" + path + ">");
    // After a failed write no older file may remain, or the next start would load outdated
    // symbols. With the file gone the load reports Missing.
    DeleteFile(path);
    return false;
}

TReferenceData::TFileResult TReferenceData::LoadRiskHints(const std::string& path)
{
    if (!FileExists(path))
        return TFileResult::Missing;
    const std::optional<std::string> data = plat::ReadWholeFile(path);
    if (!data) {
        Log("<RiskHint><Read Fail><" + path + "><Discarded>");
        return TFileResult::Damaged;
    }
    std::vector<RiskHintRecord*> loaded;
    for (std::size_t pos = 0; pos + RiskHintRecordSize <= data->size(); pos += RiskHintRecordSize) {
        auto* h = static_cast<RiskHintRecord*>(std::malloc(sizeof(RiskHintRecord)));
        if (!h) {
            for (RiskHintRecord* r : loaded)
                std::free(r);
            throw EOutOfMemory("RiskHint");
        }
        std::memcpy(h, data->data() + pos, RiskHintRecordSize);
        // Listed before it is checked, so that the cleanup loop below also frees the record that
        // fails.
        loaded.push_back(h);
        if (!HintTextsHold(*h)) {
            for (RiskHintRecord* r : loaded)
                std::free(r);
            Log("<RiskHint><Damaged><" + path + "><Discarded>");
            return TFileResult::Damaged;
        }
    }
    std::lock_guard lock(mutex_);
    riskHints_.insert(riskHints_.end(), loaded.begin(), loaded.end());
    // Builds the key FindRiskHint searches by: exchange 1 with code "AB" gives "001AB". Both must
    // use the same format, or the binary search would miss entries in the sorted list.
    auto key = [](const RiskHintRecord* h) {
        char text[48];
        std::snprintf(text, sizeof text, "%03d%s", h->Exchange, h->Code);
        return std::string(text);
    };
    std::stable_sort(riskHints_.begin(), riskHints_.end(),
                     [&key](const RiskHintRecord* a, const RiskHintRecord* b) { return key(a) < key(b); });
    return TFileResult::Loaded;
}

bool TReferenceData::SaveRiskHints(const std::string& path)
{
    std::string bytes;
    {
        std::lock_guard lock(mutex_);
        // Only the copying is done under the lock; the file is written from the buffer afterwards.
        for (const RiskHintRecord* h : riskHints_)
            bytes.append(reinterpret_cast<const char*>(h), RiskHintRecordSize);
    }
    if (plat::WriteFileAtomic(path, bytes))
        return true;
    Log("<RiskHint><Write Fail><" + path + ">");
    DeleteFile(path);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Products

TReferenceData::TFileResult TReferenceData::LoadRelation(const std::string& path)
{
    if (!FileExists(path))
        return TFileResult::Missing;
    const std::optional<std::string> data = plat::ReadWholeFile(path);
    if (!data) {
        Log("<Relation><Read Fail><" + path + "><Discarded>");
        return TFileResult::Damaged;
    }
    // The whole file is first parsed into plain values, so damage found halfway returns without
    // having touched products_.
    struct Loaded {
        ProductRecord product;
        std::vector<ProductMember> members;
    };
    std::vector<Loaded> loaded;
    std::size_t pos = 0;
    while (pos + RelationRecordSize <= data->size()) {
        Loaded entry{};
        std::memcpy(&entry.product, data->data() + pos, kProductImage);
        std::int32_t count = 0;
        std::memcpy(&count, data->data() + pos + kProductImage, sizeof count);
        pos += RelationRecordSize;
        const std::size_t left = data->size() - pos;
        // The count comes from the file and is checked before it drives the loop. Dividing the
        // bytes left avoids an overflow that multiplying the count could cause: with 100 bytes
        // left at most 3 members of 32 fit, so a count of 4 is damage.
        if (count < 0 || static_cast<std::size_t>(count) > left / RelationMemberSize ||
            !ProductTextsHold(entry.product)) {
            Log("<Relation><Damaged><" + path + "><Discarded>");
            return TFileResult::Damaged;
        }
        for (std::int32_t k = 0; k < count; ++k, pos += RelationMemberSize) {
            ProductMember m{};
            std::memcpy(&m, data->data() + pos, RelationMemberSize);
            if (!Terminated(m.Code)) {
                Log("<Relation><Damaged><" + path + "><Discarded>");
                return TFileResult::Damaged;
            }
            // A member without an exchange or code is dropped without condemning the file. The
            // position still moves past it, since the loop header advances it.
            if (m.Exchange != 0 && m.Code[0])
                entry.members.push_back(m);
        }
        // This test has to come after the member loop. By then the position is past the members,
        // so skipping the product leaves it at the start of the next one.
        if (entry.product.Variant == 0 || entry.product.TableDate == 0)
            continue;
        // Exchange 0 is refused for products although ValidExchange accepts it. Such a product is
        // logged and dropped; the rest of the file still loads.
        if (entry.product.Key.exc == 0 || !ValidExchange(entry.product.Key.exc)) {
            Log("<Relation><Exchange=" + std::to_string(entry.product.Key.exc) + "><Dropped>");
            continue;
        }
        loaded.push_back(std::move(entry));
    }
    // Products are appended in file order, behind those already listed. They are neither sorted
    // nor linked to symbols here; SortProducts and LinkProducts do that.
    std::lock_guard lock(mutex_);
    for (const Loaded& entry : loaded) {
        auto* p = static_cast<ProductRecord*>(std::calloc(1, sizeof(ProductRecord)));
        if (!p)
            throw EOutOfMemory("Relation.dat");
        // Copies only the image. The zeroes from calloc stand for the rest until the member list
        // is set.
        std::memcpy(p, &entry.product, kProductImage);
        p->Members = NewRecordList();
        if (!p->Members) {
            std::free(p);
            throw EOutOfMemory("Relation.dat");
        }
        // From here the list owns the product, so if a member allocation throws below, FreeAll can
        // still reach the product and the members added so far.
        products_.push_back(p);
        for (const ProductMember& m : entry.members) {
            auto* copy = static_cast<ProductMember*>(std::malloc(sizeof(ProductMember)));
            if (!copy || !RecordListAppend(p->Members, copy)) {
                // Either the allocation failed and this frees null, which does nothing, or the
                // append failed and the block has no other owner.
                std::free(copy);
                throw EOutOfMemory("Relation.dat");
            }
            *copy = m;
        }
    }
    return TFileResult::Loaded;
}

bool TReferenceData::SaveRelation(const std::string& path)
{
    std::string bytes;
    {
        std::lock_guard lock(mutex_);
        // With no products the function succeeds without writing, so a file from an earlier save
        // stays as it is. The other record savers write an empty file in this case.
        if (products_.empty())
            return true;
        for (const ProductRecord* p : products_) {
            const std::int32_t count = RecordListCount(p->Members);
            bytes.append(reinterpret_cast<const char*>(p), kProductImage);
            // The count directly follows the 108 image bytes and completes the 112-byte head that
            // LoadRelation steps over.
            bytes.append(reinterpret_cast<const char*>(&count), sizeof count);
            for (std::int32_t k = 0; k < count; ++k)
                bytes.append(static_cast<const char*>(RecordListItem(p->Members, k)), RelationMemberSize);
        }
    }
    if (plat::WriteFileAtomic(path, bytes))
        return true;
    Log("<Relation><Write Fail><" + path + ">");
    DeleteFile(path);
    return false;
}

// ---------------------------------------------------------------------------------------------
// Recommended brokers and branches

void TReferenceData::LoadBrokers(const std::string& path)
{
    if (!FileExists(path))
        return;
    const TMemIniFile ini(path);
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string key = FromFile(sections.Strings(i));
        TStringList values;
        // The section is asked for by its name as it stands in the file; the converted key is only
        // for the broker list.
        ini.ReadSectionValues(sections.Strings(i), &values);
        for (int k = 0; k < values.Count(); ++k) {
            const std::string line = FromFile(values.Strings(k));
            // The name part of the line identifies the broker, but the line is stored whole, name
            // included. SaveBrokers splits it again at the first '='.
            SetBrokerLine(key, TAdvStringList::NameOf(line), line);
        }
    }
}

void TReferenceData::SaveBrokers(const std::string& path)
{
    TMemIniFile ini(path);
    ini.Clear();
    for (const auto& [key, lines] : BrokerLines())
        for (const std::string& line : lines) {
            const std::size_t eq = line.find('=');
            // Only lines with a name and a final 'Y' are kept: "AB=1,Y" is written, while "AB=1,N"
            // and "=Y" are left out.
            if (eq == std::string::npos || eq == 0 || line.empty() || line.back() != 'Y')
                continue;
            ini.WriteString(ToFile(key.c_str()), ToFile(line.substr(0, eq).c_str()),
                            ToFile(line.substr(eq + 1).c_str()));
        }
    ini.UpdateFile();
}

void TReferenceData::LoadBranchTable(const std::string& path, const std::string& broker, std::string& serial)
{
    ClearBranches();
    const TMemIniFile ini(path);
    serial = ini.ReadString(broker, "DateTime", "0");
    const int version = ini.ReadInteger(broker, "Version", 0);
    TStringList values;
    ini.ReadSectionValues(broker, &values);
    for (int i = 0; i < values.Count(); ++i) {
        const std::string key = values.Names(i);
        if (SameText(key, "DateTime") || SameText(key, "Version") || key.empty())
            continue;
        // SaveBranchTable ends each value with a comma, so "S,1234,7," gives four parts, the last
        // one empty. Three are required and further ones are ignored.
        const std::vector<std::string> parts = SplitKeepingEmpty(values.ValueFromIndex(i), ',');
        if (parts.size() < 3)
            continue;
        BranchRecord b{};
        PutText(b.BrokerName, FromFile(broker));
        b.AccountType = parts[0].empty() ? '\0' : parts[0][0];
        // The version decides which text is the key. Without one, the key is the branch code and
        // the second part the name; with any other number it is the reverse. SaveBranchTable
        // writes a version that is not 0, so its files take the second way.
        if (version == 0) {
            PutText(b.BranchCode, FromFile(key));
            PutText(b.BranchName, FromFile(parts[1]));
        } else {
            PutText(b.BranchName, FromFile(key));
            PutText(b.BranchCode, FromFile(parts[1]));
        }
        // The file does not store this flag, because only branches with Valid '1' are saved.
        b.Valid = '1';
        // A part that does not start with a number gives 0, and the branch is still kept.
        b.Number = static_cast<std::int32_t>(std::strtol(parts[2].c_str(), nullptr, 10));
        std::lock_guard lock(mutex_);
        auto* stored = static_cast<BranchRecord*>(SafeCalloc(1, sizeof(BranchRecord), "LoadBranchTable"));
        *stored = b;
        branches_.push_back(stored);
    }
}

void TReferenceData::SaveBranchTable(const std::string& path, const std::string& broker, const std::string& serial)
{
    SortBranches();
    TMemIniFile ini(path);
    // Only this broker's section is replaced. Clearing the whole INI, as the other savers do,
    // would lose the sections of other brokers in the same file.
    ini.EraseSection(broker);
    ini.WriteString(broker, "DateTime", serial);
    ini.WriteInteger(broker, "Version", BranchTableVersion);
    for (const BranchRecord* b : Branches()) {
        if (b->Valid != '1')
            continue;
        char value[96];
        // A zero account type would end the text at its first character, so a space is written
        // instead. It is read back as a space, not as zero.
        std::snprintf(value, sizeof value, "%c,%s,%d,", b->AccountType ? b->AccountType : ' ',
                      ToFile(FieldString(b->BranchCode).c_str()).c_str(), b->Number);
        // The name is the key and the code is inside the value, which is the layout the loader
        // expects for the version written above.
        ini.WriteString(broker, ToFile(FieldString(b->BranchName).c_str()), value);
    }
    ini.UpdateFile();
}
