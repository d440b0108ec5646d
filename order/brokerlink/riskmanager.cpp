/*
 * Keeps four lists of name=value lines in code page 950 and answers questions from them with
 * result codes and texts. Lines stay raw: a query finds the symbol's line by its key name, parses
 * it into a temporary object and reads the fields from that. Templates pass through ExpandLocked,
 * which fills placeholders from the symbol and calls itself for option texts. The mutex is not
 * recursive, so the Locked helpers run under their caller's lock, and code holding it must not
 * call a method that locks. The files hold UTF-8, and a changed serial number is what makes Save
 * write them.
 */
#include "order/brokerlink/riskmanager.h"

#include "order/brokerlink/riskdata.h"

#include "common/base/charsetconverter.h"
#include "common/orders/riskcontrol.h"
#include "common/records/orderrecords.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

const char* const kSerialSection = "SerialNumber";
const char* const kTermSection = "AlarmTerms";
const char* const kOptionSection = "OptionFormat";
const char* const kDisplaySection = "DisplayFormat";

std::string FolderFile(const std::string& folder, const char* name)
{
    // An empty folder gets no slash, since "/name" would point at the root instead of a relative
    // path.
    std::string path = folder;
    if (!path.empty() && path.back() != '/')
        path.push_back('/');
    return plat::ResolvePath(path + name);
}

// The lines of a section, read from UTF-8 into the server's code page, into a list.
void ReadSectionInto(const TMemIniFile& ini, const char* section, TAdvStringList& list)
{
    TStringList values;
    ini.ReadSectionValues(section, &values);
    for (int i = 0; i < values.Count(); ++i) {
        const std::string line = plat::Utf8ToCp950(values.Strings(i));
        // The whole line is stored, name included, because the term classes parse "key=parts" and
        // not the value alone.
        list.SetLine(TAdvStringList::NameOf(line), line);
    }
}

void WriteListInto(TMemIniFile& ini, const char* section, const TAdvStringList& list)
{
    for (int i = 0; i < list.Count(); ++i) {
        const std::string line = list.Strings(i);
        // The split is at the first "=", so a value may hold more of them: "5=1:a=b" is written as
        // key "5" with value "1:a=b".
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos || eq == 0)
            continue; // no name to be a key
        ini.WriteString(section, plat::Cp950ToUtf8(line.substr(0, eq)), plat::Cp950ToUtf8(line.substr(eq + 1)));
    }
}

// Maps a trade kind to the entry name in the display list; kinds share templates, so 0 and 7 both
// read "497". An unlisted kind gives "0", which ListManageHint answers with 2 unless the list has
// an entry of that name.
std::string DisplayKind(std::uint8_t kind)
{
    switch (kind) {
    case 0:
    case 7:
        return "497";
    case 1:
    case 3:
        return "498";
    case 2:
    case 4:
        return "499";
    default:
        return "0";
    }
}

std::string Converted(const std::string& text)
{
    return ConvertOrderText(records::CodePageText(text)).bytes;
}

} // namespace

TRiskManager::TRiskManager(const std::string& folder) : TManager(folder)
{
    Load();
}

TRiskManager::~TRiskManager()
{
    // Save can throw, and an exception leaving a destructor ends the process. It also takes the
    // mutex itself, so the lock below may only be taken after it returns.
    try {
        Save();
    } catch (...) {
        // Unsaved entries are asked for again with the old serial numbers.
    }
    std::lock_guard lock(mutex_);
    // Records still attached to a line and those set aside by StoreItem are separate sets, and
    // both are freed here. Pointers from FindRiskSymbol are invalid from then on.
    for (int i = 0; i < SymbolList.Count(); ++i)
        FreeSymbolRecord(SymbolList.Objects(i));
    for (records::RiskSymbolRecord* r : replaced_)
        FreeSymbolRecord(r);
    replaced_.clear();
}

void TRiskManager::FreeSymbolRecord(void* record)
{
    auto* r = static_cast<records::RiskSymbolRecord*>(record);
    if (!r)
        return;
    // The record comes from calloc and its text from malloc in FindRiskSymbol, so both go back
    // through free, the text first because the record holds the only pointer to it.
    std::free(const_cast<char*>(r->Line));
    std::free(r);
}

// Builds the name under which a symbol's line is listed: exchange 1, sub-exchange 2 and code
// "2330" give "1:2:2330". The result must match the stored names character for character.
std::string TRiskManager::SymbolKeyName(const void* key)
{
    const auto* bytes = static_cast<const unsigned char*>(key);
    std::int16_t exchange = 0, sub = 0;
    // Copied bytewise because the key is a plain address that need not be aligned for 16-bit
    // reads; the numbers are taken in the machine's byte order.
    std::memcpy(&exchange, bytes, 2);
    std::memcpy(&sub, bytes + 2, 2);
    const char* code = reinterpret_cast<const char*>(bytes + 4);
    char name[64];
    // A code that fills all 20 bytes has no terminator, so its length is bounded by strnlen. The
    // longest name, two six-character numbers, two colons and 20 bytes, fits the buffer.
    std::snprintf(name, sizeof name, "%d:%d:%.*s", exchange, sub, static_cast<int>(strnlen(code, 20)), code);
    return name;
}

// Takes no lock itself; the caller must hold the mutex for as long as it uses the list. An unknown
// selector gives null.
TAdvStringList* TRiskManager::List(int selector)
{
    switch (selector) {
    case lsTerms:
        return &TermList;
    case lsOptions:
        return &OptionList;
    case lsDisplays:
        return &DisplayList;
    case lsSymbols:
        return &SymbolList;
    default:
        return nullptr;
    }
}

const TAdvStringList* TRiskManager::List(int selector) const
{
    return const_cast<TRiskManager*>(this)->List(selector);
}

// ---------------------------------------------------------------------------------------------
// Serials and stored items

void TRiskManager::SetSettingsSerial(const std::string& serial)
{
    std::lock_guard lock(mutex_);
    // The same serial again leaves the flag as it is, so a repeated announcement causes no file
    // write.
    if (serial != SettingsSerial_) {
        SettingsSerial_ = serial;
        SettingsChanged_ = true;
    }
}

void TRiskManager::SetSymbolsSerial(const std::string& serial)
{
    std::lock_guard lock(mutex_);
    if (serial != SymbolsSerial_) {
        SymbolsSerial_ = serial;
        SymbolsChanged_ = true;
    }
}

std::string TRiskManager::SettingsSerial() const
{
    std::lock_guard lock(mutex_);
    return SettingsSerial_;
}

std::string TRiskManager::SymbolsSerial() const
{
    std::lock_guard lock(mutex_);
    return SymbolsSerial_;
}

bool TRiskManager::SettingsChanged() const
{
    std::lock_guard lock(mutex_);
    return SettingsChanged_;
}

bool TRiskManager::SymbolsChanged() const
{
    std::lock_guard lock(mutex_);
    return SymbolsChanged_;
}

bool TRiskManager::StoreItem(int selector, const std::string& name, const std::string& line)
{
    std::lock_guard lock(mutex_);
    TAdvStringList* list = List(selector);
    if (!list)
        return false;
    if (list == &SymbolList) {
        // A line handed out stays readable after its replacement.
        const int old = SymbolList.IndexOfName(name);
        // The old record is set aside before SetLine changes the entry, while it can still be
        // reached by name. A line FindRiskSymbol never handed out has no record and nothing to
        // keep.
        if (old >= 0 && SymbolList.Objects(old))
            replaced_.push_back(static_cast<records::RiskSymbolRecord*>(SymbolList.Objects(old)));
    }
    list->SetLine(name, line);
    return true;
}

std::vector<std::string> TRiskManager::AlarmTerms() const
{
    // Lines takes the lock, so locking here as well would deadlock.
    return Lines(lsTerms);
}

std::vector<std::string> TRiskManager::Lines(int selector) const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> lines;
    // The lines are copied out, so the caller can read them without the lock; an unknown selector
    // gives an empty result.
    if (const TAdvStringList* list = List(selector))
        for (int i = 0; i < list->Count(); ++i)
            lines.push_back(list->Strings(i));
    return lines;
}

// Makes the record at the first question and attaches it to the line, so later calls return the
// same pointer until the line is replaced. Null means no key, no such symbol or no memory. The
// manager owns the record; callers must not free it.
records::RiskSymbolRecord* TRiskManager::FindRiskSymbol(const void* key)
{
    if (!key)
        return nullptr;
    std::lock_guard lock(mutex_);
    const int i = SymbolList.IndexOfName(SymbolKeyName(key));
    if (i < 0)
        return nullptr;
    if (auto* r = static_cast<records::RiskSymbolRecord*>(SymbolList.Objects(i)))
        return r;
    const std::string line = SymbolList.Strings(i);
    auto* r = static_cast<records::RiskSymbolRecord*>(std::calloc(1, sizeof(records::RiskSymbolRecord)));
    char* text = static_cast<char*>(std::malloc(line.size() + 1));
    // Either allocation may have failed alone; free accepts null, so both can be released without
    // asking which.
    if (!r || !text) {
        std::free(r);
        std::free(text);
        return nullptr;
    }
    // The terminator is copied too, so Line reads as a C string, while Length leaves it out.
    std::memcpy(text, line.c_str(), line.size() + 1);
    r->Line = text;
    r->Length = static_cast<std::int32_t>(line.size());
    SymbolList.PutObject(i, r);
    return r;
}

// Call this only when nobody reads a replaced line any more. Records of the current lines stay
// valid.
void TRiskManager::ReleaseReplacedLines()
{
    std::lock_guard lock(mutex_);
    for (records::RiskSymbolRecord* r : replaced_)
        FreeSymbolRecord(r);
    replaced_.clear();
}

// The caller must hold the mutex. The entry is copied out, and left untouched when the symbol is
// unknown.
bool TRiskManager::SymbolEntryLocked(const void* key, std::string& entry) const
{
    const int i = SymbolList.IndexOfName(SymbolKeyName(key));
    if (i < 0)
        return false;
    entry = SymbolList.Strings(i);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Templates

void TRiskManager::ExtractPlaceholders(const std::string& pattern, std::vector<std::string>& names)
{
    if (pattern.empty())
        return;
    names.clear();
    // Each "#" switches between text and name: "a#x#b#y#" gives x and y. "##" gives no name, an
    // unclosed "#x" is dropped, and a repeated name is listed each time. Reading byte by byte is
    // sound in code page 950, whose second bytes start at 0x40, above "#" (0x23).
    bool inside = false;
    std::string name;
    for (char c : pattern) {
        if (c == '#') {
            if (inside && !name.empty())
                names.push_back(name);
            name.clear();
            inside = !inside;
        } else if (inside) {
            name.push_back(c);
        }
    }
}

std::string TRiskManager::ExpandTemplate(const std::string& pattern, const TRiskSymbol& symbol)
{
    // Entry for callers without the lock; the queries here already hold it and call ExpandLocked
    // directly.
    std::lock_guard lock(mutex_);
    std::vector<std::string> chain;
    return ExpandLocked(pattern, symbol, 0, chain);
}

// A template's placeholders are taken out in order of appearance (each name's first remaining
// "#name#"), and the values go into the places left behind, left to right. Only "%%" in the
// remaining text stands for "%"; a text with any other "%" is given back as it stands. An option
// text is expanded in turn, at most MaxTemplateDepth deep and never into a name that is being
// expanded already.
std::string TRiskManager::ExpandLocked(const std::string& pattern, const TRiskSymbol& symbol, int depth,
                                       std::vector<std::string>& chain)
{
    std::vector<std::string> names;
    ExtractPlaceholders(pattern, names);
    // A text without placeholders returns before the "%" handling, so its "%%" stays doubled.
    if (names.empty())
        return pattern;

    std::vector<std::string> values;
    for (const std::string& name : names) {
        std::string value;
        symbol.PartValue(name, value);
        std::int32_t code = 0;
        // Only a whole number other than RiskNoValue is looked up as an option code; other values
        // go into the text as they are.
        if (RiskInteger(value, code) && code != RiskNoValue) {
            const int i = OptionList.IndexOfName(name);
            if (i >= 0) {
                const TRiskOptionFormat format(OptionList.Strings(i));
                std::string text;
                format.PartValue(value, text);
                // The chain holds the option names being expanded above this one. If option A's
                // text is "#A#", the first level expands it, the second finds A in the chain and
                // leaves "#A#" as plain text.
                const bool cycle = std::find(chain.begin(), chain.end(), name) != chain.end();
                if (!cycle && depth + 1 <= MaxTemplateDepth) {
                    chain.push_back(name);
                    text = ExpandLocked(text, symbol, depth + 1, chain);
                    // Taken off again so that the same option may be expanded in a neighbouring
                    // placeholder; only nesting counts as a cycle.
                    chain.pop_back();
                }
                value = text;
            }
        }
        values.push_back(std::move(value));
    }

    std::string work = pattern;
    struct Slot {
        std::size_t position;
        std::size_t order;
    };
    std::vector<Slot> marks;
    // For "a#x#b#y#c" the first pass leaves "ab#y#c" with a mark at 1, the second "abc" with a
    // mark at 2. Positions thus always refer to the shortened text.
    for (const std::string& name : names) {
        const std::string needle = "#" + name + "#";
        const std::size_t at = work.find(needle);
        if (at == std::string::npos)
            continue;
        work.erase(at, needle.size());
        for (Slot& s : marks)
            if (s.position > at)
                s.position -= std::min(s.position - at, needle.size());
        marks.push_back({at, marks.size()});
    }
    // Adjacent placeholders such as "#a##b#" leave marks at the same position; the stable sort
    // keeps them in the order they were taken out.
    std::stable_sort(marks.begin(), marks.end(), [](const Slot& a, const Slot& b) { return a.position < b.position; });

    std::string result;
    std::size_t next = 0;
    std::size_t slot = 0;
    // Runs one step past the last character so that a mark at the end is filled too; "#a#" alone
    // leaves an empty text with one mark at 0.
    for (std::size_t i = 0; i <= work.size(); ++i) {
        while (slot < marks.size() && marks[slot].position == i) {
            // Values are appended straight to the result and not scanned again, so a "%" inside a
            // value does no harm.
            if (next < values.size())
                result += values[next];
            ++next;
            ++slot;
        }
        if (i == work.size())
            break;
        if (work[i] == '%') {
            // Two "%" count as a pair only if no placeholder stood between them: "%#a#%" shrinks
            // to "%%" with a mark at 1, so it is given back unfilled.
            if (i + 1 < work.size() && work[i + 1] == '%' && !(slot < marks.size() && marks[slot].position == i + 1)) {
                result.push_back('%');
                ++i;
                continue;
            }
            return pattern; // a format the template cannot mean
        }
        result.push_back(work[i]);
    }
    return result;
}

// ---------------------------------------------------------------------------------------------
// Queries

int TRiskManager::ListManageHint(const void* key, std::uint8_t kind, std::vector<std::string>* lines)
{
    if (!key || !lines)
        return 3;
    std::lock_guard lock(mutex_);
    std::string entry;
    if (!SymbolEntryLocked(key, entry))
        return 1;
    const int d = DisplayList.IndexOfName(DisplayKind(kind));
    if (d < 0)
        return 2;
    const TRiskSymbol symbol(entry);
    const TRiskDisplayFormat display(DisplayList.Strings(d));
    lines->clear();
    for (const std::string& item : display.GetParts()) {
        // Each template starts with its own empty chain and depth 0.
        std::vector<std::string> chain;
        lines->push_back(Converted(ExpandLocked(item, symbol, 0, chain)));
    }
    return 0;
}

int TRiskManager::FinanceSecLoanPercent(const void* key, std::string& financing, std::string& lending)
{
    if (!key)
        return 2;
    std::lock_guard lock(mutex_);
    std::string entry;
    if (!SymbolEntryLocked(key, entry))
        return 1;
    const TRiskSymbol symbol(entry);
    // Both texts are cleared only after the symbol is found; on answers 1 and 2 the caller's texts
    // stay as they were.
    financing.clear();
    lending.clear();
    symbol.PartValue("506", financing);
    symbol.PartValue("507", lending);
    return 0;
}

// Answers 1 when the term fires and 0 when not; 2 when the symbol or a whole number in its field
// is missing, 3 for a term that cannot be used, 4 for a user value out of range and 5 for a null
// argument. The symbol is checked first, so an unknown symbol with an empty term gives 2.
int TRiskManager::AlarmStatus(const void* key, const char* termText, std::int32_t userValue)
{
    if (!key || !termText)
        return 5;
    std::lock_guard lock(mutex_);
    std::string entry;
    if (!SymbolEntryLocked(key, entry))
        return 2;
    if (!*termText)
        return 3;
    const TRiskAlarmTerm term(termText);
    std::int32_t id = 0;
    // The number itself is not used further; the term's key only has to be a whole number.
    if (!RiskInteger(term.GetKey(), id) || term.Condition.empty())
        return 3;
    std::int32_t limit = 0;
    if (term.UserThreshold) {
        if (term.Content.MinValue == RiskNoValue || term.Content.MaxValue == RiskNoValue)
            return 3;
        // Both bounds are allowed values: with 10 to 50, a user value of 50 passes and 51 gives 4.
        if (userValue < term.Content.MinValue || userValue > term.Content.MaxValue)
            return 4;
        limit = userValue;
    } else if (!RiskInteger(term.Content.Threshold, limit)) {
        return 3;
    }
    const TRiskSymbol symbol(entry);
    std::string text;
    std::int32_t value = 0;
    if (!symbol.PartValue(std::to_string(term.Content.FieldId), text) || !RiskInteger(text, value))
        return 2;
    const std::string& op = term.Content.Operator;
    bool fires;
    // The symbol's value stands on the left: value 8 with "<" and limit 10 fires.
    if (op == "<")
        fires = value < limit;
    else if (op == "<=")
        fires = value <= limit;
    else if (op == ">")
        fires = value > limit;
    else if (op == ">=")
        fires = value >= limit;
    else if (op == "=")
        fires = value == limit;
    else
        return 3;
    return fires ? 1 : 0;
}

int TRiskManager::AlarmMessage(const void* key, const char* termText, char* buffer, std::int32_t size)
{
    if (!key || !termText)
        return 3;
    std::lock_guard lock(mutex_);
    std::string entry;
    if (!SymbolEntryLocked(key, entry))
        return 1;
    if (!*termText)
        return 2;
    const TRiskAlarmTerm term(termText);
    std::int32_t id = 0;
    if (!RiskInteger(term.GetKey(), id) || term.Condition.empty())
        return 2;
    std::string text = term.Message;
    // Only a term with a user threshold has its message expanded; any other message keeps its "#"
    // and "%" as written.
    if (term.UserThreshold) {
        const TRiskSymbol symbol(entry);
        std::vector<std::string> chain;
        text = ExpandLocked(term.Message, symbol, 0, chain);
    }
    text = Converted(text);
    // With no buffer or a size below 1 nothing is written and the answer is still 0. The test also
    // keeps size - 1 from wrapping round to a huge unsigned number.
    if (buffer && size > 0) {
        const std::string cut = plat::Cp950CutToWidth(text, static_cast<std::size_t>(size) - 1);
        std::memcpy(buffer, cut.data(), cut.size());
        buffer[cut.size()] = '\0';
    }
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Files

void TRiskManager::Load()
{
    std::lock_guard lock(mutex_);
    const TMemIniFile ini(FolderFile(Folder(), RiskCtrlSettingFile));
    // Both serials live in the settings file, though the symbol lines have a file of their own.
    // Loading sets no changed flag, so Save writes nothing until a serial changes.
    SettingsSerial_ = ini.ReadString(kSerialSection, "Setting", NoSerial);
    SymbolsSerial_ = ini.ReadString(kSerialSection, "Symbols", NoSerial);
    ReadSectionInto(ini, kTermSection, TermList);
    ReadSectionInto(ini, kOptionSection, OptionList);
    ReadSectionInto(ini, kDisplaySection, DisplayList);
    const std::string symbols = FolderFile(Folder(), RiskCtrlSymbolsFile);
    if (!FileExists(symbols))
        return;
    const std::optional<std::string> text = plat::ReadWholeFile(symbols);
    if (!text)
        return;
    std::size_t pos = 0;
    while (pos < text->size()) {
        // Either character ends a line, so "\r\n" yields an empty line in between, which is
        // skipped below. A last line without a line end runs to the end of the text.
        std::size_t end = text->find_first_of("\r\n", pos);
        if (end == std::string::npos)
            end = text->size();
        const std::string line = plat::Utf8ToCp950(text->substr(pos, end - pos));
        pos = end + 1;
        if (!line.empty())
            SymbolList.SetLine(TAdvStringList::NameOf(line), line);
    }
}

void TRiskManager::Save()
{
    std::lock_guard lock(mutex_);
    if (!SettingsChanged_ && !SymbolsChanged_)
        return;
    // The existing file is read first, so the part whose flag is not set is written back with its
    // old content and serial.
    TMemIniFile ini(FolderFile(Folder(), RiskCtrlSettingFile));
    if (SettingsChanged_) {
        ini.WriteString(kSerialSection, "Setting", SettingsSerial_);
        WriteListInto(ini, kTermSection, TermList);
        WriteListInto(ini, kOptionSection, OptionList);
        WriteListInto(ini, kDisplaySection, DisplayList);
    }
    if (SymbolsChanged_) {
        ini.WriteString(kSerialSection, "Symbols", SymbolsSerial_);
        std::string text;
        for (int i = 0; i < SymbolList.Count(); ++i)
            text += plat::Cp950ToUtf8(SymbolList.Strings(i)) + "\r\n";
        // The symbol file goes before UpdateFile: if it fails, the throw leaves the old serial on
        // disk, and new lines are never recorded as stored when they are not.
        if (!plat::WriteFileAtomic(FolderFile(Folder(), RiskCtrlSymbolsFile), text))
            throw EFOpenError::Of(FolderFile(Folder(), RiskCtrlSymbolsFile), errno, true);
    }
    ini.UpdateFile();
    // Cleared last, so after a failure the flags still stand and the next Save tries again.
    SettingsChanged_ = SymbolsChanged_ = false;
}
