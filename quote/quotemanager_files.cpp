// TQuoteManager: the load and save sequences, Version.ini, the software, exchange, symbol and
// relation files, the reference lists with their finders and the linking passes over them.
#include "quote/quotemanager.h"

#include "common/base/fileerrortext.h"
#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "platform/core/atomicfile.h"
#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"
#include "quote/storefiles.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <unordered_map>

using records::TCategoryRecord;
using records::TDividendItem;
using records::TDividendRecord;
using records::TExchClassEntry;
using records::TPropertyRecord;
using records::TQuoteSymbolRecord;
using records::TRelInfoMember;
using records::TRelInfoRecord;
using records::TSoftwareData;
using records::TTimeZoneEntry;

namespace {

// Paths are relative to the store root, and Path() turns them into full names. A load and its
// matching save share one constant, so both sides stay on the same file.
constexpr const char* kVersionFile = "Quote/Config/Version.ini";
constexpr const char* kSoftwareFile = "Quote/Config/Software.ini";
constexpr const char* kExchDataFile = "Quote/Relation/ExchData.ini";
constexpr const char* kExchInfoFile = "Quote/Relation/ExchInfo.ini";
constexpr const char* kDividendFile = "Quote/Relation/Dividend.dat";
constexpr const char* kCategoryFile = "Quote/Relation/Category.dat";

// A whole text as a decimal number; fallback when it is not one.
long NumberOr(const std::string& text, long fallback)
{
    if (text.empty())
        return fallback;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // strtol stops at the first character it cannot use, so reaching the terminator means the text
    // was consumed to its end.
    return end && *end == '\0' ? v : fallback;
}

// A UTF-8 file text into a fixed code page 950 field, cut at a character boundary.
template <std::size_t N>
void PutFileText(char (&field)[N], const std::string& utf8, std::size_t width = N - 1)
{
    // The cut counts code page 950 bytes, not UTF-8 bytes, and the N - 1 limit keeps room for the
    // terminator even when a caller passes a larger width.
    const std::string cut = plat::Cp950CutToWidth(plat::Utf8ToCp950(utf8), std::min(width, N - 1));
    // The whole field is zeroed first: the copy brings no terminator of its own, and the bytes
    // after a short text must not keep old content.
    std::memset(field, 0, N);
    std::memcpy(field, cut.data(), cut.size());
}

// The inverse of PutFileText, used when a fixed field goes back into an ini file as UTF-8.
template <std::size_t N>
std::string FileText(const char (&field)[N])
{
    return plat::Cp950ToUtf8(records::FieldView(field));
}

std::string ReadFileOrRaise(const std::string& path)
{
    std::optional<std::string> bytes = plat::ReadWholeFile(path);
    if (!bytes)
        throw EFOpenError(path);
    return std::move(*bytes);
}

// Any entry of that name: a folder where a data file belongs exists but cannot be read, which
// raises like any unreadable file instead of passing for a missing one.
bool EntryExists(const std::string& path)
{
    return FileExists(path) || DirectoryExists(path);
}

// The comparison runs through the terminator, so just the exact text "-" counts; a class such as
// "-1" is an ordinary one.
bool IsDefaultClass(const TExchClassEntry& e)
{
    return std::strncmp(e.ClassText, "-", sizeof e.ClassText) == 0;
}

} // namespace

// root_ and the relative part are joined without a separator, so root_ has to bring its own
// trailing one.
std::string TQuoteManager::Path(const char* relative) const
{
    return plat::ResolvePath(root_ + relative);
}

// ---- the load and save sequences -------------------------------------------------------------------

void TQuoteManager::LoadStore()
{
    if (loaded_)
        return;
    loaded_ = true;
    loadedParts_ = 0;
    loadAborted_ = false;
    struct Step {
        const char* text;
        void (TQuoteManager::*load)();
        std::uint32_t part;
    };
    // The order matters. Versions come first because later loaders set them to zero when their
    // file is missing, and because the symbol loader picks its files from them. Exchanges and
    // relations precede symbols, whose linking passes look both up. Properties follow symbols
    // because their members are resolved to symbol records. A null loader with part 0 just shows
    // its progress text.
    static const Step kSteps[] = {
        {"Loading Version Info.", &TQuoteManager::ReadVersionFile, spVersions},
        {"Loading Software Info.", &TQuoteManager::ReadSoftwareFile, spSoftware},
        {"Loading Exchange Info.", nullptr, spExchanges},
        {"Loading Adv. Symbol Info.", &TQuoteManager::LoadRelations, spRelations},
        {"Loading Symbol Info.", &TQuoteManager::LoadSymbolFiles, spSymbols},
        {"Loading Dividend Info.", &TQuoteManager::LoadDividends, spDividends},
        {"Loading Category Info.", &TQuoteManager::LoadCategories, spCategories},
        {"Loading Property Info.", &TQuoteManager::LoadProperties, spProperties},
        // The lists of the board, message and keyed-text parts load in their own steps.
        {"Loading GroupHead", &TQuoteManager::LoadGroupHeads, 0},
        {"Loading Board Index", &TQuoteManager::LoadBoardIndex, 0},
        {"Loading Board Contents", &TQuoteManager::LoadBoardContents, 0},
        {"Loading Warrant Info.", &TQuoteManager::LoadKeyedLists, 0},
        {"Loading Stock Property", nullptr, 0},
        {"Loading Stock Info.", nullptr, 0},
        {"Loading Stock State", nullptr, 0},
        {"Loading Message Head", &TQuoteManager::LoadMessageHeads, 0},
        {"Loading Broker Quotes", &TQuoteManager::LoadBrokerQuotes, 0},
        {"Loading Recommend Symbols", &TQuoteManager::LoadRecommendSymbols, spOthers},
    };
    try {
        for (const Step& step : kSteps) {
            Progress(0, step.text);
            // This step needs two readers and so has no single function pointer in the table. Both
            // must succeed before its part bit is set.
            if (step.part == spExchanges) {
                ReadTimeZoneFile();
                ReadExchangeClassFile();
            } else if (step.load) {
                (this->*step.load)();
            }
            // The bit is set after the loader has returned, so a step that throws leaves its part
            // marked as not loaded. spOthers hangs on the last step and therefore stands for the
            // whole run of board, message and keyed-text loaders before it.
            loadedParts_ |= step.part;
        }
    } catch (...) {
        // The loaded flag stays set (the next LoadStore does nothing), but what did not load
        // is neither saved nor claimed: its versions go back to "ask for everything".
        loadAborted_ = true;
        ForgetUnloadedParts();
        throw;
    }
    // Reached only when every step succeeded, since the clean-up can rewrite the version file and
    // that file must describe fully loaded parts.
    ClearOldHistory();
}

// Runs after an aborted load. It resets the version of each part whose bit is missing, so that
// memory does not claim data it does not hold. Parts that did load keep their versions.
void TQuoteManager::ForgetUnloadedParts()
{
    const auto missing = [this](std::uint32_t part) { return (loadedParts_ & part) == 0; };
    if (missing(spExchanges)) {
        // The inner block releases the mutex early, because it is taken again further down for the
        // symbol, board and recommend versions.
        std::lock_guard lock(versionsMutex_);
        exchangeDataVersion_.clear();
    }
    if (missing(spRelations))
        SetRelationVersion(rkRelation, 0);
    if (missing(spDividends))
        SetRelationVersion(rkDividend, 0);
    if (missing(spCategories))
        SetRelationVersion(rkCategory, 0);
    if (missing(spProperties))
        SetRelationVersion(rkProperty, 0);
    std::lock_guard lock(versionsMutex_);
    // If the symbols are missing, every line goes to "0". If just dividends, categories or
    // properties are missing, the reset is limited to "000001", the key VersionKey builds for
    // exchange 1 without a sub-exchange. This is the same entry those three loaders reset when
    // their file does not exist.
    if (missing(spSymbols) || missing(spDividends) || missing(spCategories) || missing(spProperties))
        for (int i = 0; i < symbolInfo_->Count(); ++i)
            if (missing(spSymbols) || symbolInfo_->Names(i) == "000001")
                symbolInfo_->SetValueFromIndex(i, "0");
    if (missing(spOthers)) {
        for (int i = 0; i < advSymInfo_->Count(); ++i)
            advSymInfo_->SetValueFromIndex(i, "0");
        recommendVersion_ = "0";
        for (std::string& text : boardIndexVersions_)
            text.clear();
    }
}

// Writes back the parts whose bit is set. A relation file that cannot be written raises out of
// here, and then the version file, which comes last, is not rewritten either.
void TQuoteManager::SaveStore()
{
    if (!loaded_)
        return;
    // Clearing the flag makes a second SaveStore do nothing and lets a later LoadStore read the
    // store again.
    loaded_ = false;
    const auto loaded = [this](std::uint32_t part) { return (loadedParts_ & part) != 0; };
    // The board, message and keyed-text parts are kept only when they loaded whole.
    const bool others = loaded(spOthers);
    Progress(1, "Saving Broker Quotes");
    if (others)
        SaveBrokerQuotes();
    Progress(1, "Saving Recommend Symbols");
    if (others)
        SaveRecommendSymbols();
    Progress(1, "Saving Message Head");
    if (others)
        SaveMessageHeads();
    // These steps show their texts without a saver of their own; the keyed lists saved next are
    // one common step.
    for (const char* step : {"Saving Stock State", "Saving Stock Property", "Saving Stock Info.", "Saving Warrants"})
        Progress(1, step);
    if (others)
        SaveKeyedLists();
    Progress(1, "Saving Board Contents");
    if (others)
        SaveBoardContents();
    Progress(1, "Saving Board Index");
    if (others)
        SaveBoardIndex();
    Progress(1, "Saving Dividend Info.");
    if (loaded(spDividends))
        SaveDividends();
    Progress(1, "Saving Category");
    if (loaded(spCategories))
        SaveCategories();
    Progress(1, "Saving Property");
    if (loaded(spProperties))
        SaveProperties();
    Progress(1, "Saving Symbols");
    // The symbol files must be written before the version file: a failed write sets that
    // exchange's versions to "0", and this has to reach Version.ini in the same save.
    if (loaded(spSymbols))
        SaveSymbolFiles();
    Progress(1, "Saving Relation");
    if (loaded(spRelations))
        SaveRelations();
    Progress(1, "Saving Exchange Info.");
    if (loaded(spExchanges)) {
        WriteExchangeClassFile();
        WriteTimeZoneFile();
    }
    Progress(1, "Saving Version Info.");
    // After an aborted load the files of the parts that did not load stay as they were, and so
    // does the version file that describes them.
    if (!loadAborted_)
        WriteVersionFile();
    Progress(1, "Saving History Data");
    loadedParts_ = 0;
}

// ---- Version.ini -------------------------------------------------------------------------------------

std::string TQuoteManager::VersionKey(int exchange, int subExchange)
{
    char key[32];
    if (subExchange == -1 || subExchange == 0xFFFF)
        std::snprintf(key, sizeof key, "000%03d", exchange);
    else
        std::snprintf(key, sizeof key, "%03d%03d", subExchange, exchange);
    return key;
}

// Fills the version members that the rest of the load relies on. A missing entry takes the default
// that means nothing is held: "0", 0 or an empty text.
void TQuoteManager::ReadVersionFile()
{
    TMemIniFile ini(Path(kVersionFile));
    char section[40];
    std::lock_guard lock(versionsMutex_);
    // The format number is part of the section name, so lines stored under another format are
    // simply not found and the lists come back without them.
    std::snprintf(section, sizeof section, "SymbolInfo.%08u", SymbolInfoFormatCurrent);
    ini.ReadSectionValues(section, symbolInfo_.get());
    std::snprintf(section, sizeof section, "AdvSymInfo.%08u", SymbolInfoFormatCurrent);
    ini.ReadSectionValues(section, advSymInfo_.get());
    // Format 0 records that no symbol line was found under the current format. WriteVersionFile
    // uses this number to name its sections.
    symbolInfoFormat_ = symbolInfo_->Count() > 0 ? SymbolInfoFormatCurrent : 0;
    // Names that are not six characters long are rewritten to the VersionKey form, since later
    // lookups search by that form. For example "2005" splits into exchange 5 and sub-exchange 2
    // and becomes "002005", and "1" becomes "000001". The value is kept.
    for (int i = 0; i < symbolInfo_->Count(); ++i) {
        const std::string name = symbolInfo_->Names(i);
        if (name.size() == 6)
            continue;
        const long n = NumberOr(name, -1);
        symbolInfo_->Put(i,
                         VersionKey(static_cast<int>(n % 1000), static_cast<int>(n / 1000)) + "=" +
                             symbolInfo_->ValueFromIndex(i));
    }
    // Without symbol lines the advanced symbol versions cannot be relied on either, so they are
    // put back to "0".
    if (symbolInfoFormat_ == 0) {
        for (int i = 0; i < symbolInfo_->Count(); ++i)
            symbolInfo_->SetValueFromIndex(i, "0");
        for (int i = 0; i < advSymInfo_->Count(); ++i)
            advSymInfo_->SetValueFromIndex(i, "0");
    }
    for (int e = 0; e < QuoteExchangeSlots; ++e)
        boardIndexVersions_[e] = ini.ReadString("BoardIndex", std::to_string(e), "");
    relationVersions_[rkDividend] = ini.ReadInteger("SymbolRelation", "Dividend", 0);
    relationVersions_[rkCategory] = ini.ReadInteger("SymbolRelation", "Category", 0);
    relationVersions_[rkProperty] = ini.ReadInteger("SymbolRelation", "Property", 0);
    relationVersions_[rkRelation] = ini.ReadInteger("SymbolRelation", "Relation", 0);
    exchangeDataVersion_ = ini.ReadString("SymbolRelation", "ExchData", "");
    recommendVersion_ = ini.ReadString("SymbolRelation", "RdBroker", "0");
    // A missing history entry reads as 0. ClearOldHistory compares these three values with the
    // current layout numbers to decide what has to go.
    historyVersions_[0] = static_cast<std::uint32_t>(ini.ReadInteger("HistData", "Tick", 0));
    historyVersions_[1] = static_cast<std::uint32_t>(ini.ReadInteger("HistData", "KChart", 0));
    historyVersions_[2] = static_cast<std::uint32_t>(ini.ReadInteger("HistData", "Aboard", 0));
}

void TQuoteManager::WriteVersionFile()
{
    TMemIniFile ini(Path(kVersionFile));
    // The file is rebuilt from memory. Without the clear, keys and sections of an earlier format
    // would stay beside the new ones.
    ini.Clear();
    char section[40];
    {
        std::lock_guard lock(versionsMutex_);
        // While symbolInfoFormat_ is 0 the lines go under "SymbolInfo.00000000", which the next
        // start does not read as current. SaveSymbolFiles raises the number once the symbol files
        // have been dealt with.
        std::snprintf(section, sizeof section, "SymbolInfo.%08u", symbolInfoFormat_.load());
        for (int i = 0; i < symbolInfo_->Count(); ++i)
            ini.WriteString(section, symbolInfo_->Names(i), symbolInfo_->ValueFromIndex(i));
        std::snprintf(section, sizeof section, "AdvSymInfo.%08u", symbolInfoFormat_.load());
        for (int i = 0; i < advSymInfo_->Count(); ++i)
            ini.WriteString(section, advSymInfo_->Names(i), advSymInfo_->ValueFromIndex(i));
        // Slots without a version are left out, and reading them back gives the same empty text.
        for (int e = 0; e < QuoteExchangeSlots; ++e)
            if (!boardIndexVersions_[e].empty())
                ini.WriteString("BoardIndex", std::to_string(e), boardIndexVersions_[e]);
        ini.WriteInteger("SymbolRelation", "Dividend", relationVersions_[rkDividend]);
        ini.WriteInteger("SymbolRelation", "Category", relationVersions_[rkCategory]);
        ini.WriteInteger("SymbolRelation", "Property", relationVersions_[rkProperty]);
        ini.WriteInteger("SymbolRelation", "Relation", relationVersions_[rkRelation]);
        ini.WriteString("SymbolRelation", "ExchData", exchangeDataVersion_);
        ini.WriteString("SymbolRelation", "RdBroker", recommendVersion_);
    }
    // The current layout numbers are written here, not the values that were read, because history
    // files are kept in these layouts from now on. The version mutex is no longer needed for
    // constants.
    ini.WriteInteger("HistData", "Tick", static_cast<int>(TickLayout));
    ini.WriteInteger("HistData", "KChart", static_cast<int>(KChartLayout));
    ini.WriteInteger("HistData", "Aboard", static_cast<int>(AboardLayout));
    ini.UpdateFile();
}

namespace {

// With add false this updates an existing key and ignores an unknown one, so a reset to "0" does
// not create entries for exchanges the list has never held. The caller holds versionsMutex_.
void SetKeyedVersion(TStringList& list, const std::string& key, bool add, const std::string& text)
{
    const int i = list.IndexOfName(key);
    if (i >= 0)
        list.SetValueFromIndex(i, text);
    else if (add)
        list.Add(key + "=" + text);
}

// An unknown key answers "0", the same text a reset leaves, so callers need not tell the two
// apart. The caller holds versionsMutex_.
std::string KeyedVersion(const TStringList& list, const std::string& key)
{
    const int i = list.IndexOfName(key);
    return i >= 0 ? list.ValueFromIndex(i) : std::string("0");
}

// Returns copies, so callers can walk the lines without holding versionsMutex_ and may call the
// version setters while doing so. SaveSymbolFiles does this when a write fails.
std::vector<std::string> Lines(const TStringList& list)
{
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list.Strings(i));
    return out;
}

} // namespace

// The key is built by VersionKey, so sub-exchanges -1 and 0xFFFF address the same line. The add
// argument decides whether a missing line is created.
void TQuoteManager::SetSymbolInfoVersion(int exchange, int subExchange, bool add, const std::string& text)
{
    std::lock_guard lock(versionsMutex_);
    SetKeyedVersion(*symbolInfo_, VersionKey(exchange, subExchange), add, text);
}

void TQuoteManager::SetAdvSymInfoVersion(int exchange, int subExchange, bool add, const std::string& text)
{
    std::lock_guard lock(versionsMutex_);
    SetKeyedVersion(*advSymInfo_, VersionKey(exchange, subExchange), add, text);
}

std::string TQuoteManager::SymbolInfoVersion(int exchange, int subExchange)
{
    std::lock_guard lock(versionsMutex_);
    return KeyedVersion(*symbolInfo_, VersionKey(exchange, subExchange));
}

std::string TQuoteManager::AdvSymInfoVersion(int exchange, int subExchange)
{
    std::lock_guard lock(versionsMutex_);
    return KeyedVersion(*advSymInfo_, VersionKey(exchange, subExchange));
}

std::vector<std::string> TQuoteManager::SymbolInfoLines()
{
    std::lock_guard lock(versionsMutex_);
    return Lines(*symbolInfo_);
}

std::vector<std::string> TQuoteManager::AdvSymInfoLines()
{
    std::lock_guard lock(versionsMutex_);
    return Lines(*advSymInfo_);
}

// The relation versions are read and written one by one as atomics, without versionsMutex_. A kind
// outside 0 to 3 reads as 0, and the setter ignores it.
std::int32_t TQuoteManager::RelationVersion(TRelationKind kind) const
{
    return kind >= 0 && kind < 4 ? relationVersions_[kind].load() : 0;
}

void TQuoteManager::SetRelationVersion(TRelationKind kind, std::int32_t value)
{
    if (kind >= 0 && kind < 4)
        relationVersions_[kind] = value;
}

// Empties or marks one list without removing its records, because callers hold plain pointers
// obtained from the finders and list getters. Categories and properties that stay marked are
// dropped at the next save.
void TQuoteManager::ResetReferenceList(TRelationKind kind)
{
    std::lock_guard lock(referenceMutex_);
    switch (kind) {
    case rkDividend:
        // The file goes too, so dividend data that has been reset cannot be loaded again at the
        // next start.
        DeleteFile(Path(kDividendFile));
        for (TDividendRecord* r : dividends_) {
            for (std::int32_t i = 0; i < records::RecordListCount(r->Items); ++i)
                std::free(r->Items->Items[i]);
            // The freed item pointers still sit in the array; a count of 0 is what keeps them from
            // being read or freed a second time.
            if (r->Items)
                r->Items->Count = 0;
        }
        break;
    case rkCategory:
        for (TCategoryRecord* r : categories_)
            r->VersionMark = -1;
        break;
    case rkProperty:
        for (TPropertyRecord* r : properties_)
            r->HasMembers = 0;
        break;
    default:
        break;
    }
}

std::string TQuoteManager::ExchangeDataVersion()
{
    std::lock_guard lock(versionsMutex_);
    return exchangeDataVersion_;
}

void TQuoteManager::SetExchangeDataVersion(const std::string& text)
{
    std::lock_guard lock(versionsMutex_);
    exchangeDataVersion_ = text;
}

std::string TQuoteManager::RecommendVersion()
{
    std::lock_guard lock(versionsMutex_);
    return recommendVersion_;
}

void TQuoteManager::SetRecommendVersion(const std::string& text)
{
    std::lock_guard lock(versionsMutex_);
    recommendVersion_ = text;
}

// An exchange outside the slot range answers an empty text, just as a slot without a version does.
std::string TQuoteManager::BoardIndexVersion(int exchange)
{
    if (exchange < 0 || exchange >= QuoteExchangeSlots)
        return std::string();
    std::lock_guard lock(versionsMutex_);
    return boardIndexVersions_[exchange];
}

void TQuoteManager::SetBoardIndexVersion(int exchange, const std::string& text)
{
    if (exchange < 0 || exchange >= QuoteExchangeSlots)
        return;
    std::lock_guard lock(versionsMutex_);
    boardIndexVersions_[exchange] = text;
}

std::uint32_t TQuoteManager::HistoryVersion(int kind) const
{
    return kind >= 0 && kind < 3 ? historyVersions_[kind] : 0;
}

// ---- Software.ini, ExchData.ini, ExchInfo.ini --------------------------------------------------------

void TQuoteManager::ReadSoftwareFile()
{
    TMemIniFile ini(Path(kSoftwareFile));
    TStringList sections;
    ini.ReadSections(&sections);
    std::vector<std::unique_ptr<TSoftwareData>> list;
    // Each entry is zeroed as a whole before its fields are set, so fields not named here start at
    // zero.
    auto add = [&list](const std::string& key, const std::string& name, std::int32_t id, bool doRegister) {
        auto d = std::make_unique<TSoftwareData>();
        std::memset(d.get(), 0, sizeof *d);
        PutFileText(d->Key, key);
        PutFileText(d->Name, name);
        d->StringID = id;
        d->DoRegister = doRegister ? 1 : 0;
        list.push_back(std::move(d));
    };
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string key = sections.Strings(i);
        // Four keys default to not registering, the others to registering. An explicit DoRegister
        // entry in the section overrides either default.
        bool doRegister = !(key == "qobin" || key == "kx640" || key == "kxbas" || key == "pv640");
        if (ini.ValueExists(key, "DoRegister"))
            doRegister = ini.ReadBool(key, "DoRegister", true);
        add(key, ini.ReadString(key, "Name", "0"), ini.ReadInteger(key, "StringID", 0), doRegister);
    }
    // The list is given one default entry when the file is missing or has no sections, so it is
    // not left empty.
    if (list.empty())
        add("murzo", "Vantoro Window", 0, true);
    // The new list is built without the lock and swapped in as a whole, so readers see the old
    // list or the new one, not a half-filled one.
    std::lock_guard lock(referenceMutex_);
    software_ = std::move(list);
}

// The pointers stay owned by software_. The next ReadSoftwareFile replaces the list and frees the
// entries, so they must not be kept across it.
std::vector<TSoftwareData*> TQuoteManager::Software()
{
    std::lock_guard lock(referenceMutex_);
    std::vector<TSoftwareData*> out;
    for (const auto& d : software_)
        out.push_back(d.get());
    return out;
}

// A key that is not listed counts as one that registers.
std::uint8_t TQuoteManager::SoftwareDoRegister(const std::string& key)
{
    std::lock_guard lock(referenceMutex_);
    for (const auto& d : software_)
        if (records::FieldString(d->Key) == key)
            return d->DoRegister;
    return 1;
}

void TQuoteManager::ReadTimeZoneFile()
{
    TMemIniFile ini(Path(kExchDataFile));
    TStringList sections;
    ini.ReadSections(&sections);
    std::vector<std::unique_ptr<TTimeZoneEntry>> list;
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections.Strings(i);
        // Section names have the form "exchange.subexchange", for example "05.02". Sections
        // without a dot are skipped.
        const std::size_t dot = name.find('.');
        if (dot == std::string::npos)
            continue;
        auto e = std::make_unique<TTimeZoneEntry>();
        std::memset(e.get(), 0, sizeof *e);
        // A part that is not a number becomes 0xFFFF. As a sub-exchange, that value marks the
        // entry LinkTimeZones falls back to for the whole exchange.
        e->Exchange = static_cast<std::uint16_t>(NumberOr(name.substr(0, dot), 0xFFFF));
        e->SubExchange = static_cast<std::uint16_t>(NumberOr(name.substr(dot + 1), 0xFFFF));
        PutFileText(e->ShortName, ini.ReadString(name, "ShortName", ""), 31);
        e->TimeZoneOffset = ini.ReadInteger(name, "TimeZoneOffset", 0);
        // Derived from the file's offset and the local one, with the fraction cut toward zero.
        // WriteTimeZoneFile leaves it out because each read computes it afresh.
        e->LocalDifference = static_cast<std::int32_t>(std::trunc(e->TimeZoneOffset - localTimeZoneOffset_));
        PutFileText(e->DaylightSaveTime, ini.ReadString(name, "DaylightSaveTime", ""), 31);
        e->SerialNo = ini.ReadInteger(name, "SerialNo", 999999);
        list.push_back(std::move(e));
    }
    std::lock_guard lock(referenceMutex_);
    // The swap frees the previous entries. Symbol relations hold plain pointers to these entries,
    // so they are to be linked after this read, as the load sequence does.
    timeZones_ = std::move(list);
}

void TQuoteManager::WriteTimeZoneFile()
{
    TMemIniFile ini(Path(kExchDataFile));
    ini.Clear();
    {
        std::lock_guard lock(referenceMutex_);
        for (const auto& e : timeZones_) {
            char section[32];
            // Two digits is a minimum width: a sub-exchange of 0xFFFF is written as "65535" and
            // reads back as the same value.
            std::snprintf(section, sizeof section, "%02d.%02d", e->Exchange, e->SubExchange);
            ini.WriteString(section, "ShortName", FileText(e->ShortName));
            ini.WriteInteger(section, "TimeZoneOffset", e->TimeZoneOffset);
            ini.WriteString(section, "DaylightSaveTime", FileText(e->DaylightSaveTime));
            ini.WriteInteger(section, "SerialNo", e->SerialNo);
        }
    }
    ini.UpdateFile();
}

std::vector<TTimeZoneEntry*> TQuoteManager::TimeZones()
{
    std::lock_guard lock(referenceMutex_);
    std::vector<TTimeZoneEntry*> out;
    for (const auto& e : timeZones_)
        out.push_back(e.get());
    return out;
}

void TQuoteManager::ReadExchangeClassFile()
{
    TMemIniFile ini(Path(kExchInfoFile));
    TStringList sections;
    ini.ReadSections(&sections);
    const int local = static_cast<int>(localTimeZoneOffset_);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string name = sections.Strings(i);
        const std::size_t a = name.find('.');
        // The name is split at its first two dots into exchange, sub-exchange and class:
        // "05.02.AB" gives 5, 2 and "AB". Further dots belong to the class. If the first dot is
        // missing, the npos result carries over and the section is skipped.
        const std::size_t b = a == std::string::npos ? a : name.find('.', a + 1);
        if (b == std::string::npos)
            continue;
        TExchClassEntry e{};
        e.Exchange = static_cast<std::uint16_t>(NumberOr(name.substr(0, a), 0xFFFF));
        e.SubExchange = static_cast<std::uint16_t>(NumberOr(name.substr(a + 1, b - a - 1), 0xFFFF));
        PutFileText(e.ClassText, name.substr(b + 1), 7);
        e.vdDate = static_cast<std::uint32_t>(ini.ReadInteger(name, "vdDate", 0));
        e.dtDate = static_cast<std::uint32_t>(ini.ReadInteger(name, "dtDate", 0));
        e.exDate = static_cast<std::uint32_t>(ini.ReadInteger(name, "exDate", 0));
        e.pvDate = static_cast<std::uint32_t>(ini.ReadInteger(name, "pvDate", 0));
        e.opTime = static_cast<std::uint32_t>(ini.ReadInteger(name, "opTime", 0));
        e.BestBA = static_cast<std::uint8_t>(ini.ReadInteger(name, "BestBA", 0));
        e.DoClear = static_cast<char>(ini.ReadInteger(name, "DoClear", 89));
        e.TimeZoneOffsetOfQuote = ini.ReadInteger(name, "TimeZoneOffsetOfQuote", local);
        e.QuoteTimeShift = static_cast<std::int32_t>(std::trunc(e.TimeZoneOffsetOfQuote + localTimeZoneOffset_));
        e.Flag = 0;
        // A zero vdDate or exDate takes the value of dtDate, so the comparisons made later work on
        // a filled date. For example dtDate 500 with vdDate 0 gives vdDate 500.
        if (e.vdDate == 0)
            e.vdDate = e.dtDate;
        if (e.exDate == 0)
            e.exDate = e.dtDate;
        AddExchangeClass(e);
    }
}

void TQuoteManager::WriteExchangeClassFile()
{
    TMemIniFile ini(Path(kExchInfoFile));
    ini.Clear();
    // Works on copies, so the class lock is not held while the file is built and written. Flag and
    // QuoteTimeShift are left out because the read sets both again.
    for (const TExchClassEntry& e : ExchangeClassCopies()) {
        // The fixed buffer holds just the two numbers. The class text is appended as a string,
        // because it can grow when it is converted to UTF-8.
        const std::string section = [&] {
            char s[64];
            std::snprintf(s, sizeof s, "%02d.%02d.", e.Exchange, e.SubExchange);
            return std::string(s) + FileText(e.ClassText);
        }();
        ini.WriteInteger(section, "vdDate", static_cast<int>(e.vdDate));
        ini.WriteInteger(section, "dtDate", static_cast<int>(e.dtDate));
        ini.WriteInteger(section, "exDate", static_cast<int>(e.exDate));
        ini.WriteInteger(section, "pvDate", static_cast<int>(e.pvDate));
        ini.WriteInteger(section, "opTime", static_cast<int>(e.opTime));
        ini.WriteInteger(section, "BestBA", e.BestBA);
        // The cast keeps a character code above 127 from being written as a negative number where
        // char is signed.
        ini.WriteInteger(section, "DoClear", static_cast<unsigned char>(e.DoClear));
        ini.WriteInteger(section, "TimeZoneOffsetOfQuote", e.TimeZoneOffsetOfQuote);
    }
    ini.UpdateFile();
}

// Looks for an exact match of all three parts; 0xFFFF and "-" are ordinary values here, not
// wildcards. The entry returned belongs to the manager and is used after the lock has been
// released.
TExchClassEntry* TQuoteManager::FindExchangeClass(std::uint16_t exchange, std::uint16_t subExchange, const char* text)
{
    std::lock_guard lock(classesMutex_);
    for (TExchClassEntry* e : exchangeClasses_)
        if (e->Exchange == exchange && e->SubExchange == subExchange &&
            std::strncmp(e->ClassText, text, sizeof e->ClassText) == 0)
            return e;
    return nullptr;
}

// ---- symbol files ------------------------------------------------------------------------------------

void TQuoteManager::ReadSymbolFile(const std::string& fileName, TSymbolTable& table)
{
    const std::string bytes = ReadFileOrRaise(fileName);
    std::vector<TQuoteSymbolRecord*> records = storefiles::DecodeSymbols(bytes);
    table.insert(table.end(), records.begin(), records.end());
}

bool TQuoteManager::WriteSymbolFile(const std::string& fileName, const TSymbolTable& table)
{
    std::string bytes;
    bytes.reserve(table.size() * sizeof(TQuoteSymbolRecord));
    {
        // The lock covers only the copying of the records into the byte buffer. The disk write
        // comes after it, so a slow disk does not hold up users of the symbols.
        TLockGuard lock(symbolLock_);
        for (const TQuoteSymbolRecord* r : table) {
            const TQuoteSymbolRecord image = FileImageOf(*r);
            bytes.append(reinterpret_cast<const char*>(&image), sizeof image);
        }
    }
    // A file that cannot be written (a full disk) keeps what it held: the caller marks it stale,
    // so that it is not read back as current.
    return plat::WriteFileAtomic(fileName, bytes);
}

namespace {

// The number is padded to two digits: exchange 5 gives "Exchange05.dat".
std::string SymbolFileName(const std::string& folder, int exchange)
{
    char name[32];
    std::snprintf(name, sizeof name, "Exchange%02d.dat", exchange);
    return folder + name;
}

} // namespace

// The version lines decide which files are read: a symbol file whose exchange has no full version
// is left alone even if it exists. An unreadable file raises and so aborts the whole load.
void TQuoteManager::LoadSymbolFiles()
{
    bool done[QuoteExchangeSlots] = {};
    const std::string folder = Path("Quote/Symbols/");
    for (const std::string& line : SymbolInfoLines()) {
        const std::size_t eq = line.find('=');
        // Only a value of exactly 14 characters counts as a full version. A line reset to "0"
        // fails this test, so the file kept after a failed save is not loaded as current.
        if (eq == std::string::npos || line.size() - eq - 1 != 14)
            continue;
        const long exchange = NumberOr(line.substr(0, eq), 0) % 1000;
        // Several lines can belong to one exchange, such as "000005" and "002005", but they share
        // one file. The done flag keeps it from being loaded twice.
        if (exchange < 0 || exchange >= QuoteExchangeSlots || done[exchange])
            continue;
        done[exchange] = true;
        const std::string file = SymbolFileName(folder, static_cast<int>(exchange));
        if (!EntryExists(file))
            continue;
        TSymbolTable loaded;
        try {
            ReadSymbolFile(file, loaded);
        } catch (...) {
            for (TQuoteSymbolRecord* r : loaded)
                std::free(r);
            throw;
        }
        // ResetSymbolRelations takes over the records, so they are not freed on this path. When
        // there is nothing to hand over or no table for the exchange, they are freed here. The
        // linking passes gather their records by exchange, so they come after the hand-over.
        if (!loaded.empty() && SymbolTable(static_cast<std::uint32_t>(exchange))) {
            ResetSymbolRelations(static_cast<int>(exchange), std::move(loaded));
            LinkRelationInfo(static_cast<int>(exchange));
            LinkTradeTables(static_cast<int>(exchange), 0);
            LinkTradeTables(static_cast<int>(exchange), 1);
            LinkTimeZones(static_cast<int>(exchange));
        } else {
            for (TQuoteSymbolRecord* r : loaded)
                std::free(r);
        }
    }
    // Filling the tables from disk is not a change; without this reset the next save could rewrite
    // files that are already current.
    symbolsChanged_ = false;
    // Done once after the loop, because a relation can point to a symbol of another exchange whose
    // file is loaded later.
    ResolveRelations();
}

void TQuoteManager::SaveSymbolFiles()
{
    if (!symbolsChanged_)
        return;
    bool done[QuoteExchangeSlots] = {};
    const std::string folder = Path("Quote/Symbols/");
    for (const std::string& line : SymbolInfoLines()) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || line.size() - eq - 1 != 14)
            continue;
        const long number = NumberOr(line.substr(0, eq), 0);
        const long exchange = number % 1000;
        // A name that is not a number reads as 0 and is skipped along with exchange 0, so saving
        // starts at exchange 1.
        if (number == 0 || exchange < 1 || exchange >= QuoteExchangeSlots || done[exchange])
            continue;
        done[exchange] = true;
        char text[40];
        std::snprintf(text, sizeof text, "Saving Symbols - %02ld", exchange);
        Progress(1, text);
        const TSymbolTable table = CollectSymbols(static_cast<int>(exchange));
        const std::string file = SymbolFileName(folder, static_cast<int>(exchange));
        // An exchange without symbols loses its file; otherwise the next start would bring the old
        // symbols back under the version still listed.
        if (table.empty()) {
            DeleteFile(file);
        } else if (!WriteSymbolFile(file, table)) {
            // Taken before anything else runs, since the calls that follow may overwrite errno.
            const int error = errno;
            // The old file stays; its exchange's symbol information is asked for in full at the
            // next log-in (a version of "0"), and the start reads no file for a version it lacks.
            {
                std::lock_guard lock(versionsMutex_);
                // Each sub-exchange line of this exchange is reset, because they all describe the
                // one file that was not written. For exchange 5 that covers both "000005" and
                // "002005".
                for (int i = 0; i < symbolInfo_->Count(); ++i)
                    if (NumberOr(symbolInfo_->Names(i), 0) % 1000 == exchange)
                        symbolInfo_->SetValueFromIndex(i, "0");
            }
            const std::string told = "無法儲存 " + file + "：" + FileErrorReason(error, true) +
                "，保留原檔，下次登入時重新下載此市場的商品資料";
            OutputDebugString(("<KVPLK><Symbols><" + told + ">").c_str());
            std::fprintf(stderr, "PriceLink: %s\n", told.c_str());
        }
    }
    symbolsChanged_ = false;
    // From here on WriteVersionFile uses section names that ReadVersionFile looks for, so the
    // versions count again at the next start.
    symbolInfoFormat_ = SymbolInfoFormatCurrent;
}

// ---- relation files ----------------------------------------------------------------------------------

namespace {

// The layout version is part of the name, so a file of another layout is not found and is handled
// like a missing one, with the relation version going to 0.
std::string PropertyFile()
{
    return "Quote/Relation/Property_" + std::to_string(TQuoteManager::PropertyFileVersion) + ".dat";
}

std::string RelationFile()
{
    return "Quote/Relation/Relation_" + std::to_string(TQuoteManager::RelationFileVersion) + ".dat";
}

// Writes a relation file; a failure raises, as a failed write of the version file does.
void WriteOrRaise(const std::string& path, const std::string& bytes)
{
    if (!plat::WriteFileAtomic(path, bytes))
        throw EFOpenError(path);
}

} // namespace

void TQuoteManager::LoadDividends()
{
    const std::string path = Path(kDividendFile);
    // Without the file the dividend version goes to 0, and so does the line of exchange 1 without
    // a sub-exchange if it exists. The false argument keeps this from adding a line.
    if (!EntryExists(path)) {
        SetRelationVersion(rkDividend, 0);
        SetSymbolInfoVersion(1, -1, false, "0");
        return;
    }
    // The file is read and decoded before the lock is taken and before the old list is freed, so a
    // failure here leaves the previous list whole.
    std::vector<TDividendRecord*> list = storefiles::DecodeDividends(ReadFileOrRaise(path));
    std::lock_guard lock(referenceMutex_);
    for (TDividendRecord* r : dividends_)
        storefiles::FreeDividend(r);
    dividends_ = std::move(list);
}

void TQuoteManager::SaveDividends()
{
    if (!dividendsChanged_)
        return;
    dividendsChanged_ = false;
    std::string bytes;
    {
        std::lock_guard lock(referenceMutex_);
        if (dividends_.empty())
            return; // the old file stays
        bytes = storefiles::EncodeDividends(dividends_);
    }
    WriteOrRaise(Path(kDividendFile), bytes);
}

void TQuoteManager::LoadCategories()
{
    const std::string path = Path(kCategoryFile);
    if (!EntryExists(path)) {
        SetRelationVersion(rkCategory, 0);
        SetSymbolInfoVersion(1, -1, false, "0");
        return;
    }
    // Decoding comes first here as well, so a file that cannot be read raises while the old
    // categories are still in place.
    std::vector<TCategoryRecord*> list = storefiles::DecodeCategories(ReadFileOrRaise(path));
    std::lock_guard lock(referenceMutex_);
    for (TCategoryRecord* r : categories_)
        std::free(r);
    categories_ = std::move(list);
}

void TQuoteManager::SaveCategories()
{
    if (!categoriesChanged_)
        return;
    categoriesChanged_ = false;
    std::string bytes;
    {
        std::lock_guard lock(referenceMutex_);
        // The predicate also frees what it rejects. This works because remove_if calls it exactly
        // once per record, and erase then just drops the leftover pointers.
        auto unconfirmed = [](TCategoryRecord* r) {
            if (r->VersionMark >= 0)
                return false;
            std::free(r);
            return true;
        };
        categories_.erase(std::remove_if(categories_.begin(), categories_.end(), unconfirmed), categories_.end());
        // Unlike the dividend, property and relation savers, this one also writes an empty list,
        // so categories that were all dropped do not come back from the old file.
        bytes = storefiles::EncodeCategories(categories_);
    }
    WriteOrRaise(Path(kCategoryFile), bytes);
}

void TQuoteManager::LoadProperties()
{
    const std::string path = Path(PropertyFile().c_str());
    if (!EntryExists(path)) {
        SetRelationVersion(rkProperty, 0);
        SetSymbolInfoVersion(1, -1, false, "0");
        return;
    }
    std::vector<TPropertyRecord*> list = storefiles::DecodeProperties(ReadFileOrRaise(path));
    {
        std::lock_guard lock(referenceMutex_);
        for (TPropertyRecord* r : properties_)
            storefiles::FreeProperty(r);
        properties_ = std::move(list);
    }
    // Called outside the block because it fetches the list through Properties(), which takes the
    // same mutex.
    ResolvePropertyMembers();
}

void TQuoteManager::SaveProperties()
{
    if (!propertiesChanged_)
        return;
    propertiesChanged_ = false;
    std::string bytes;
    {
        std::lock_guard lock(referenceMutex_);
        auto empty = [](TPropertyRecord* r) {
            if (r->HasMembers)
                return false;
            storefiles::FreeProperty(r);
            return true;
        };
        properties_.erase(std::remove_if(properties_.begin(), properties_.end(), empty), properties_.end());
        // When no property with members is left, nothing is written and the old file stays.
        if (properties_.empty())
            return;
        bytes = storefiles::EncodeProperties(properties_);
    }
    WriteOrRaise(Path(PropertyFile().c_str()), bytes);
}

void TQuoteManager::LoadRelations()
{
    const std::string path = Path(RelationFile().c_str());
    if (!EntryExists(path)) {
        SetRelationVersion(rkRelation, 0);
        return;
    }
    std::vector<TRelInfoRecord*> list = storefiles::DecodeRelations(ReadFileOrRaise(path));
    std::lock_guard lock(referenceMutex_);
    for (TRelInfoRecord* r : relations_)
        storefiles::FreeRelation(r);
    relations_ = std::move(list);
}

void TQuoteManager::SaveRelations()
{
    if (!relationsChanged_)
        return;
    relationsChanged_ = false;
    std::string bytes;
    {
        std::lock_guard lock(referenceMutex_);
        // Relations with K4 at 0 are freed and dropped here. If none remain, the function returns
        // before writing and the old file stays.
        auto unused = [](TRelInfoRecord* r) {
            if (r->K4 != 0)
                return false;
            storefiles::FreeRelation(r);
            return true;
        };
        relations_.erase(std::remove_if(relations_.begin(), relations_.end(), unused), relations_.end());
        if (relations_.empty())
            return;
        bytes = storefiles::EncodeRelations(relations_);
    }
    WriteOrRaise(Path(RelationFile().c_str()), bytes);
}

// ---- the reference lists and their finders -----------------------------------------------------------

std::vector<TDividendRecord*> TQuoteManager::Dividends()
{
    std::lock_guard lock(referenceMutex_);
    return dividends_;
}

std::vector<TCategoryRecord*> TQuoteManager::Categories()
{
    std::lock_guard lock(referenceMutex_);
    return categories_;
}

std::vector<TPropertyRecord*> TQuoteManager::Properties()
{
    std::lock_guard lock(referenceMutex_);
    return properties_;
}

std::vector<TRelInfoRecord*> TQuoteManager::Relations()
{
    std::lock_guard lock(referenceMutex_);
    return relations_;
}

namespace {

// Codes are compared over at most 20 bytes, so a code that fills its field without a terminator is
// not read past its end.
int CompareCode(const char* a, const char* b)
{
    return std::strncmp(a, b, 20);
}

} // namespace

// A binary search, so dividends_ must be kept in ascending byte order of Code. In an unsorted list
// it would miss records that are there.
TDividendRecord* TQuoteManager::FindDividend(const char* code)
{
    if (!code)
        return nullptr;
    // The code is cut to 20 bytes in a zeroed buffer of 21, so the key is terminated whatever
    // length comes in.
    char key[21] = {};
    std::strncpy(key, code, 20);
    std::lock_guard lock(referenceMutex_);
    auto it = std::lower_bound(dividends_.begin(), dividends_.end(), key,
                               [](const TDividendRecord* r, const char* k) { return CompareCode(r->Code, k) < 0; });
    return it != dividends_.end() && CompareCode((*it)->Code, key) == 0 ? *it : nullptr;
}

// Walks the list and returns the first match, so list order decides between several candidates. A
// subExchange of 0xFFFF matches each sub-exchange. The casts to 16 unsigned bits let a stored -1
// equal 0xFFFF.
TRelInfoRecord* TQuoteManager::FindRelation(std::uint16_t exchange, std::uint16_t subExchange, const char* code)
{
    if (!code)
        return nullptr;
    std::lock_guard lock(referenceMutex_);
    for (TRelInfoRecord* r : relations_)
        if (static_cast<std::uint16_t>(r->Exchange) == exchange &&
            (subExchange == 0xFFFF || static_cast<std::uint16_t>(r->SubExchange) == subExchange) &&
            std::strncmp(r->Code, code, sizeof r->Code) == 0 && std::strlen(code) < sizeof r->Code)
            return r;
    return nullptr;
}

// Derives the code under which a symbol's relation is filed. LinkRelationInfo looks this text up
// together with the exchange.
std::string TQuoteManager::RelInfoKeyOf(const TQuoteSymbolRecord& record)
{
    const std::string comn = records::FieldString(record.comn);
    // A class text of the symbol's own comes first. One that is empty or starts with '-' says
    // nothing, and the key is then cut out of the symbol code.
    if (!comn.empty() && comn[0] != '-')
        return comn;
    const std::string code = records::FieldString(record.Key.sno);
    // For group 243 the first two characters are dropped: "XX1234" gives "1234". A code of one or
    // two characters gives an empty key.
    if (record.grp == 243)
        return code.size() > 2 ? code.substr(2) : std::string();
    // Ten-character codes keep their first three, so "ABC12345D6" gives "ABC". Other codes lose
    // their last two, so "ABCD5" gives "ABC".
    if (code.size() == 10)
        return code.substr(0, 3);
    return code.size() > 2 ? code.substr(0, code.size() - 2) : std::string();
}

namespace {

// -1 stands for every exchange from 1 up; slot 0 is not visited. A number out of range gives an
// empty list, so the linking passes then do nothing.
std::vector<int> ExchangesOf(int exchange)
{
    std::vector<int> out;
    for (int e = 1; e < QuoteExchangeSlots; ++e)
        if (exchange == -1 || exchange == e)
            out.push_back(e);
    return out;
}

} // namespace

void TQuoteManager::LinkRelationInfo(int exchange)
{
    // The relations by exchange and code, in list order, so that each symbol finds what
    // FindRelation would without a walk over the whole list.
    std::unordered_map<std::string, std::vector<TRelInfoRecord*>> byCode;
    // The key is code, '|' and exchange, for example "ABC|5". The lookup below must build it the
    // same way or no symbol would find its relation.
    for (TRelInfoRecord* r : Relations()) {
        std::string key = records::FieldString(r->Code);
        key += '|';
        key += std::to_string(static_cast<std::uint16_t>(r->Exchange));
        byCode[key].push_back(r);
    }
    if (byCode.empty())
        return;
    for (int e : ExchangesOf(exchange))
        for (TQuoteSymbolRecord* r : CollectSymbols(e)) {
            // Symbols without relation data and symbols already linked are skipped, so repeated
            // runs fill gaps and do not replace a link.
            if (!r->Relation || r->Relation->RelInfo)
                continue;
            const auto it = byCode.find(RelInfoKeyOf(*r) + '|' + std::to_string(r->Key.exc));
            if (it == byCode.end())
                continue;
            for (TRelInfoRecord* rel : it->second)
                if (r->Key.sexc == 0xFFFF || static_cast<std::uint16_t>(rel->SubExchange) == r->Key.sexc) {
                    TLockGuard fields(recordFieldsLock_);
                    r->Relation->RelInfo = rel;
                    break;
                }
        }
}

// With which at 0 the pass sets the trade times, otherwise the tick sizes. It overwrites what was
// linked before, so a run after a date change brings in the tables for the new date.
void TQuoteManager::LinkTradeTables(int exchange, int which)
{
    for (int e : ExchangesOf(exchange))
        for (TQuoteSymbolRecord* r : CollectSymbols(e)) {
            if (!r->Relation)
                continue;
            // The tables depend on the date. It comes from the symbol's exchange class, with a
            // default date where no class is linked, so the class links should be in place first.
            const std::uint32_t date = r->Relation->ExchClass ? r->Relation->ExchClass->dtDate : DefaultTradeDate;
            const auto exc = static_cast<std::int16_t>(r->Key.exc);
            // The windows' symbol objects read the relation's tables under the fields lock.
            if (which == 0) {
                // The search runs before the fields lock is taken, so the lock covers a single
                // assignment.
                auto* times = format009_->FindTradeTime(exc, r->prctp, date);
                TLockGuard fields(recordFieldsLock_);
                r->Relation->TradeTime = times;
            } else {
                auto* ticks = format009_->FindTickBeat(exc, r->prctp, date);
                TLockGuard fields(recordFieldsLock_);
                r->Relation->TickSize = ticks;
            }
        }
}

void TQuoteManager::LinkTimeZones(int exchange)
{
    const std::vector<TTimeZoneEntry*> zones = TimeZones();
    // An entry with the same sub-exchange wins over the general one of the exchange. With entries
    // 5.2 and 5.65535, a symbol of sub-exchange 2 gets the first and one of sub-exchange 7 the
    // second. Without either the result is null.
    auto find = [&zones](std::uint16_t e, std::uint16_t s) -> TTimeZoneEntry* {
        for (TTimeZoneEntry* z : zones)
            if (z->Exchange == e && z->SubExchange == s)
                return z;
        for (TTimeZoneEntry* z : zones)
            if (z->Exchange == e && z->SubExchange == 0xFFFF)
                return z;
        return nullptr;
    };
    for (int e : ExchangesOf(exchange))
        for (TQuoteSymbolRecord* r : CollectSymbols(e))
            if (r->Relation && !r->Relation->TimeZone) {
                TTimeZoneEntry* zone = find(r->Key.exc, r->Key.sexc);
                TLockGuard fields(recordFieldsLock_);
                r->Relation->TimeZone = zone;
            }
}

TQuoteSymbolRecord* TQuoteManager::ResolvedUnderlying(const TRelInfoRecord& r)
{
    // No usable underlying key: either the whole value or its low 16 bits are all ones, as in
    // 0x0002FFFF. Returning the present link makes ResolveRelations leave it as it is.
    if (r.UnderlyingKey == 0xFFFFFFFFu || static_cast<std::int16_t>(r.UnderlyingKey & 0xFFFF) == -1)
        return r.Underlying;
    return LookupSymbol(r.UnderlyingKey, records::FieldString(r.UnderlyingCode).c_str());
}

TQuoteSymbolRecord* TQuoteManager::ResolvedMember(const TRelInfoMember& m)
{
    return LookupSymbol(MakeKey(static_cast<std::uint16_t>(m.Exchange), static_cast<std::uint16_t>(m.SubExchange)),
                        records::FieldString(m.Code).c_str());
}

void TQuoteManager::ResolveRelations()
{
    // The windows read the links under the fields lock; only a link that changes is written.
    for (TRelInfoRecord* r : Relations()) {
        TQuoteSymbolRecord* underlying = ResolvedUnderlying(*r);
        if (underlying != r->Underlying) {
            TLockGuard fields(recordFieldsLock_);
            r->Underlying = underlying;
        }
        for (std::int32_t i = 0; i < records::RecordListCount(r->Members); ++i) {
            auto* m = static_cast<TRelInfoMember*>(records::RecordListItem(r->Members, i));
            if (!m)
                continue;
            TQuoteSymbolRecord* record = ResolvedMember(*m);
            if (record != m->Record) {
                TLockGuard fields(recordFieldsLock_);
                m->Record = record;
            }
        }
    }
}

void TQuoteManager::ResolvePropertyMembers()
{
    for (TPropertyRecord* p : Properties()) {
        // Member texts are looked up as codes of exchange 1 without a sub-exchange. Members that
        // already have an object are skipped, so a later run just retries those that were not
        // found.
        for (int i = 0; p->Members && i < p->Members->Count(); ++i)
            if (!p->Members->Objects(i))
                p->Members->PutObject(i, LookupSymbol(MakeKey(1, 0xFFFF), p->Members->Strings(i).c_str()));
    }
}

// ---- exchange-class entries applied to the symbols ---------------------------------------------------

void TQuoteManager::ApplyExchangeClass(const TExchClassEntry& entry)
{
    TSymbolTable* table = SymbolTable(entry.Exchange);
    if (!table)
        return;
    // Symbols are linked to the stored entry, not to the argument, which may not outlive the call.
    // The entry therefore has to be in the manager's list before this runs. classesMutex_ is
    // released again before symbolLock_ is taken.
    TExchClassEntry* stored = FindExchangeClass(entry.Exchange, entry.SubExchange, entry.ClassText);
    const bool anyClass = IsDefaultClass(entry);
    TLockGuard lock(symbolLock_);
    // The guard can come back without the lock, in which case no symbol is touched.
    if (!lock)
        return;
    for (TQuoteSymbolRecord* r : *table) {
        if (!r->Relation)
            continue;
        // The class "-" applies to each symbol of the table, another class to the symbols whose
        // comn text equals it.
        if (!anyClass && std::strncmp(r->comn, entry.ClassText, sizeof entry.ClassText) != 0)
            continue;
        // A class that is already linked is kept, so a general "-" entry does not displace a more
        // specific one.
        if (!r->Relation->ExchClass)
            r->Relation->ExchClass = stored;
        // Dates only move forward, so an old entry cannot set a symbol back. VDATE is raised after
        // PDATE because it must not fall behind it: PDATE 10 and VDATE 12 with an entry of dtDate
        // 15 and vdDate 14 end as 15 and 15.
        r->PDATE = std::max(r->PDATE, entry.dtDate);
        r->VDATE = std::max(std::max(r->VDATE, entry.vdDate), r->PDATE);
        r->UpdateCount = 0;
        r->BIDASKTIME = 0;
    }
}

void TQuoteManager::StartNewDay(const TExchClassEntry& entry)
{
    if (entry.Exchange >= QuoteExchangeSlots)
        return;
    // The caller's entry stays unchanged. In the copy a "-" class is replaced by an all-zero text,
    // and the clean-up calls receive that as their scope.
    TExchClassEntry scope = entry;
    if (IsDefaultClass(scope))
        std::memset(scope.ClassText, 0, sizeof scope.ClassText);
    ClearQuotes(entry.Exchange, &scope, true);
    ClearIntradayHistory(entry.Exchange, scope);
}

// ---- history clean-ups -------------------------------------------------------------------------------

namespace {

// Indexed by the history kind, 0 to 8. Kinds 1 to 4 and 5 to 8 share the same four folders, so
// their files differ just by the exchange, period and code in the name.
constexpr const char* kKindFolders[] = {"Tick", "Minute", "Day", "Week", "Month", "Minute", "Day", "Week", "Month"};
// The file head and the two bar sizes, in bytes. ConvertOldBars turns bars of 56 bytes into bars
// of 80; the head keeps its size.
constexpr std::size_t kHistoryHeadSize = 48;
constexpr std::size_t kOldBarSize = 56;
constexpr std::size_t kBarSize = 80;

// The folder must end with a slash, because names are appended directly. The names are listed
// before the first deletion, and each is reported before its file goes.
void DeleteAll(const std::string& folder, const char* mask, const std::function<void(const std::string&)>& report)
{
    for (const std::string& name : plat::ListFiles(folder, mask)) {
        report(name);
        DeleteFile(folder + name);
    }
}

} // namespace

// A code is placed in a file name as it stands, so path separators, a colon, ".." and control
// characters are refused, as is an empty code. Bytes are read as unsigned, so code page 950 lead
// bytes pass; as signed values they would be taken for control characters.
bool TQuoteManager::SafeFileCode(const std::string& code)
{
    if (code.empty() || code.find("..") != std::string::npos)
        return false;
    for (unsigned char c : code)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// Builds names such as "Quote/HistData/Minute/0C_05_ABC.dat" for kind 5, exchange 12, period 5 and
// code "ABC": the exchange is hexadecimal and limited to its low 16 bits. A refused code or kind
// gives an empty text, which callers must test for.
std::string TQuoteManager::HistoryFileName(int kind, std::uint32_t exchange, int period, const std::string& code) const
{
    if (kind < 0 || kind > 8 || !SafeFileCode(code)) {
        DebugRefusedName(code);
        return std::string();
    }
    char name[64];
    std::snprintf(name, sizeof name, "%02X_%02d_", exchange & 0xFFFF, period);
    return Path("Quote/HistData/") + kKindFolders[kind] + "/" + name + code + ".dat";
}

void TQuoteManager::DebugRefusedName(const std::string& code)
{
    if (!plat::DebugOutputEnabled())
        return;
    std::string shown;
    // At most 20 bytes are shown, and bytes outside printable ASCII appear as an escape such as
    // \x0A, so an odd code cannot break up the debug line.
    for (unsigned char c : code.substr(0, 20)) {
        char hex[8];
        std::snprintf(hex, sizeof hex, c < 0x20 || c >= 0x7F ? "\\x%02X" : "%c", c);
        shown += hex;
    }
    OutputDebugString(("<KVPLK><HistData><refused file name><sno=" + shown + ">").c_str());
}

// Compares the layout numbers read from Version.ini with the current ones. Tick and Aboard files
// of another layout are deleted; chart files of some older layouts are converted instead.
void TQuoteManager::ClearOldHistory()
{
    const std::string history = Path("Quote/HistData/");
    if (historyVersions_[0] != TickLayout) {
        Progress(0, "Clearing Old Tick Data");
        DeleteAll(history + "Tick/", "*.dat",
                  [this](const std::string& name) { Progress(0, ("Clearing Old Tick Data - " + name).c_str()); });
    }
    if (historyVersions_[1] != KChartLayout) {
        Progress(0, "Reset Old KChart Data");
        // Just the layouts between these two bounds hold bars that ConvertOldBars can read.
        if (historyVersions_[1] > 20081104 && historyVersions_[1] < KChartLayout) {
            for (int kind : {5, 6, 7, 8}) {
                const std::string folder = history + kKindFolders[kind] + "/";
                for (const std::string& name : plat::ListFiles(folder, "*.dat")) {
                    // Kind 6 files are deleted without an attempt to convert them. The others are
                    // deleted only if the conversion fails; after a success the file has been
                    // rewritten or, under a new name, already replaced.
                    if (kind == 6 || !ConvertOldBars(kind, folder + name))
                        DeleteFile(folder + name);
                }
            }
        }
        historyVersions_[1] = KChartLayout;
        // The new layout is recorded at once. If the next start still saw the old number, it would
        // read converted 80-byte bars as 56-byte ones.
        WriteVersionFile();
    }
    if (historyVersions_[2] != AboardLayout) {
        Progress(0, "Clearing Old Aboard Data");
        DeleteAll(history + "Aboard/", "*.dat",
                  [this](const std::string& name) { Progress(0, ("Clearing Old Aboard Data - " + name).c_str()); });
    }
}

// Returns true when the converted file is in place. On false the caller deletes the old file, so a
// file that is too short, unreadable or not writable costs its history but does not stop the load.
bool TQuoteManager::ConvertOldBars(int kind, const std::string& path)
{
    try {
        const std::optional<std::string> bytes = plat::ReadWholeFile(path);
        if (!bytes || bytes->size() < kHistoryHeadSize)
            return false;
        std::string head = bytes->substr(0, kHistoryHeadSize);
        // The division drops an incomplete bar at the end: 226 bytes less the head of 48 leave
        // 178, which is 3 bars and 10 spare bytes.
        const std::size_t count = (bytes->size() - kHistoryHeadSize) / kOldBarSize;
        if (count == 0)
            return false; // a record without entries has no file
        std::string out;
        out.reserve(kHistoryHeadSize + count * kBarSize);
        const auto n = static_cast<std::uint32_t>(count);
        // The last four bytes of the head hold the bar count, which is set to the number of bars
        // actually converted.
        std::memcpy(head.data() + 44, &n, sizeof n);
        out += head;
        for (std::size_t i = 0; i < count; ++i) {
            const char* old = bytes->data() + kHistoryHeadSize + i * kOldBarSize;
            // Bytes 0 to 11 and 16 to 55 keep their positions. Bytes 12 to 15 are not carried
            // over, and together with the new bytes 56 to 79 they stay filled with 0xFF.
            std::string bar(kBarSize, '\xFF');
            std::memcpy(bar.data(), old, 12);
            std::memcpy(bar.data() + 16, old + 16, 40);
            out += bar;
        }
        // The name is rebuilt from the head: exchange at offset 0, code at 4, period at 26. memcpy
        // is used because these offsets need not be aligned for the types.
        std::uint32_t exchange = 0;
        std::uint16_t period = 0;
        std::memcpy(&exchange, head.data(), 4);
        std::memcpy(&period, head.data() + 26, 2);
        const std::string target = HistoryFileName(kind, exchange, period, records::FieldString(head.data() + 4, 20));
        if (target.empty() || !plat::WriteFileAtomic(target, out))
            return false;
        // The old file is removed only after the new one has been written. With equal names the
        // write has already replaced it, and deleting here would destroy the result.
        if (target != path)
            DeleteFile(path);
        return true;
    } catch (...) {
        return false;
    }
}
