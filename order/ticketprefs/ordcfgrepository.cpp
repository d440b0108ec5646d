/*
 * Loads the order settings from ini files into section tables, answers typed reads and writes
 * against those tables, and puts them back on disk when a save is asked for. The constructor works
 * out the settings folder and runs the whole load. Reads go through FindValue and writes through
 * WriteText, and both send the two batch keys of [Property] from table 0 to table 1. Callers name
 * a table by its address, which is checked against this object's own array before the table is
 * touched. An empty settings folder gives empty paths, which loads and saves take as having no
 * files.
 */
#include "order/ticketprefs/ordcfgrepository.h"

#include "common/base/userfiles.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

const char* const LayoutSectionNames[4] = {"PopupWindow", "WindowPosition", "System", "FirstTimeOrderBitsConfirmed"};

namespace {

constexpr const char* ButtonSectionPrefix = "ButtonCollection";
constexpr const char* PropertySection = "Property";

// The key of a "key=value" line: the text before its first "=" (the whole line without one).
std::string KeyOf(const std::string& line)
{
    const auto eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

// Letter case does not count, so the line "Left=10" matches the key "LEFT". Spaces are not trimmed
// here and belong to the key.
bool SameKey(const std::string& line, const char* key)
{
    return AnsiCompareText(KeyOf(line), key) == 0;
}

// The index of the first line holding the key, or -1.
int FindKeyLine(const TSectionTable::TLines& lines, const char* key)
{
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (SameKey(lines[i], key))
            return static_cast<int>(i);
    return -1;
}

// A decimal integer filling the whole text.
bool ParseDecimal(const std::string& text, std::int32_t& value)
{
    // Every failure leaves value alone, so the callers choose their own fallback. "12" and "12 "
    // give 12, while "12x" and "3000000000" are refused, the last because it passes INT32_MAX.
    if (text.empty())
        return false;
    // strtoll reports overflow through errno but never sets it back to zero, so an older error
    // would make a good number fail below.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str())
        return false;
    while (*end == ' ' || *end == '\t')
        ++end;
    if (*end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<std::int32_t>(v);
    return true;
}

TSectionTable::TLines SectionLines(const TMemIniFile& file, const std::string& section)
{
    TStringList lines;
    file.ReadSectionValues(section, &lines);
    TSectionTable::TLines result;
    result.reserve(static_cast<std::size_t>(lines.Count()));
    for (int i = 0; i < lines.Count(); ++i)
        result.push_back(lines[i]);
    return result;
}

// Every section of the file, in file order.
void LoadAllSections(const TMemIniFile& file, TSectionTable& table)
{
    TStringList names;
    file.ReadSections(&names);
    for (int i = 0; i < names.Count(); ++i)
        table.Sections.emplace(names[i], SectionLines(file, names[i]));
}

// The four layout sections, empty when the file lacks one.
void LoadLayoutSections(const TMemIniFile& file, TSectionTable& table)
{
    // All four entries are made even when their lists are empty, so FindLines finds each layout
    // section after a load.
    for (const char* name : LayoutSectionNames)
        table.Sections.emplace(name, SectionLines(file, name));
}

std::string JoinPath(const std::string& folder, const char* name)
{
    return folder.empty() ? std::string() : folder + "/" + name;
}

} // namespace

bool IsLayoutPropertyKey(const char* section, const char* key)
{
    // The section must match exactly while the key may differ in letter case, as in the other
    // lookups here.
    if (!section || !key || std::strcmp(section, PropertySection) != 0)
        return false;
    return AnsiCompareText(key, "BatchCancelTrust") == 0 || AnsiCompareText(key, "BatchOptionMode") == 0;
}

std::string CutUtf8(const std::string& text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // Ten characters of three bytes each, cut to 28 bytes, start at n = 28. That byte and the next
    // belong to the character that begins at 27, so n steps back to 27 and nine whole characters
    // remain.
    std::size_t n = maxBytes;
    // Step back over continuation bytes to the start of the character that would be split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

std::unique_ptr<ORDCFGREPOSITORY> ORDCFGREPOSITORY::CreateFromPlatform()
{
    // Made before the DeskApi pointer is read, and held by this local while the constructor loads.
    // The repository takes it over afterwards and keeps it for its own lifetime.
    auto platform = std::make_unique<TVantoroPlatform>();
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    auto repository = std::make_unique<ORDCFGREPOSITORY>(root ? root : "", PlatformFolder(12));
    repository->platform_ = std::move(platform);
    return repository;
}

ORDCFGREPOSITORY::ORDCFGREPOSITORY(const std::string& appRoot, const std::string& commonLibFolder)
{
    // One byte is held back for the closing zero, which comes from the zero-filled array because
    // memcpy adds none. A longer root is cut to at most 259 bytes.
    const std::string root = CutUtf8(appRoot, RootPathSize - 1);
    std::memcpy(rootPath_, root.data(), root.size());
    if (!commonLibFolder.empty()) {
        settingsFolder_ = JoinPath(commonLibFolder, SettingsFolderName);
        if (!DirectoryExists(settingsFolder_) && !ForceDirectories(settingsFolder_))
            OutputDebugString(("[TicketPrefs] cannot make " + settingsFolder_).c_str());
    } else {
        OutputDebugString("[TicketPrefs] no CommonLib folder: order settings are not read or written");
    }
    LoadRepository();
}

// Defined here because deleting platform_ needs the complete TVantoroPlatform, which the header
// only declares.
ORDCFGREPOSITORY::~ORDCFGREPOSITORY() = default;

std::string ORDCFGREPOSITORY::UserFile() const
{
    return JoinPath(settingsFolder_, UserFileName);
}

std::string ORDCFGREPOSITORY::DefaultFile() const
{
    return JoinPath(settingsFolder_, DefaultFileName);
}

std::string ORDCFGREPOSITORY::SetupFile() const
{
    return JoinPath(settingsFolder_, SetupFileName);
}

// ---- loading ----

void ORDCFGREPOSITORY::LoadRepository()
{
    // Has to run before the loads, since tables 0 and 1 are filled from the user file as this step
    // leaves it.
    if (!settingsFolder_.empty())
        EnsureUserFile(DefaultFile(), UserFile(), MergeIniDefaults, nullptr);
    LoadOrderRepos();
    LoadOrderConfig();
    LoadSetupConfig();
}

void ORDCFGREPOSITORY::LoadOrderRepos()
{
    tables_[OrderRepos].Sections.clear();
    buttons_.clear();
    if (settingsFolder_.empty())
        return;
    TMemIniFile file(UserFile());
    LoadAllSections(file, tables_[OrderRepos]);
    LoadButtonCollection(file);
}

void ORDCFGREPOSITORY::LoadButtonCollection(const TMemIniFile& file)
{
    buttons_.clear();
    TStringList names;
    file.ReadSections(&names);
    // Counts up from 1 and stops at the first missing number, so sections 1, 2 and 4 give two
    // records.
    for (int n = 1;; ++n) {
        const std::string section = ButtonSectionPrefix + std::to_string(n);
        if (names.IndexOf(section) < 0)
            break;
        // A value that is missing or no number gives 0 (and an invisible button) rather than
        // stopping the library's start.
        TAG_BUTTON_DATA button{};
        // Cut one byte short of the field, so the zero-filled record still ends the name with a
        // zero.
        const std::string name = CutUtf8(file.ReadString(section, "BtnName", std::string()), sizeof button.BtnName - 1);
        std::memcpy(button.BtnName, name.data(), name.size());
        std::int32_t value = 0;
        button.BtnIndex = ParseDecimal(file.ReadString(section, "BtnIndex", std::string()), value) ? value : 0;
        value = 0;
        button.BtnVisible = ParseDecimal(file.ReadString(section, "BtnVisible", std::string()), value) && value != 0;
        buttons_.push_back(button);
    }
}

bool ORDCFGREPOSITORY::LoadOrderConfig()
{
    // Unsaved writes to tables 0 and 3 are dropped here, while table 1 and the buttons keep
    // theirs. No default merge runs on this path, so a key missing from the user file stays
    // missing in table 0.
    tables_[UsingRepos].Sections.clear();
    tables_[DefRepos].Sections.clear();
    if (settingsFolder_.empty()) {
        for (const char* name : LayoutSectionNames) {
            tables_[UsingRepos].Sections.emplace(name, TSectionTable::TLines());
            tables_[DefRepos].Sections.emplace(name, TSectionTable::TLines());
        }
        return true;
    }
    TMemIniFile file(UserFile());
    LoadLayoutSections(file, tables_[UsingRepos]);
    // Points the same object at the defaults file and reloads it, so table 0 has to be filled
    // before this line.
    file.Rename(DefaultFile(), true);
    LoadLayoutSections(file, tables_[DefRepos]);
    return true;
}

bool ORDCFGREPOSITORY::LoadSetupConfig()
{
    // Cleared before the file check, so a setup file that has gone leaves no old values behind.
    tables_[SetupRepos].Sections.clear();
    if (settingsFolder_.empty() || !FileExists(SetupFile()))
        return false;
    TMemIniFile file(SetupFile());
    LoadAllSections(file, tables_[SetupRepos]);
    return true;
}

// ---- saving ----

bool ORDCFGREPOSITORY::SaveSectionTable(const TSectionTable& table, const std::string& path) const
{
    if (path.empty())
        return false;
    // Starts from the file as it is on disk, so sections the table does not hold survive. That
    // lets SaveOrderConfig write table 0 over table 1's result without losing the rest.
    TMemIniFile file(path);
    for (const auto& [section, lines] : table.Sections) {
        // Erasing first drops the keys that were removed in memory. A section whose list is empty
        // is not written again and so leaves the file.
        file.EraseSection(section);
        for (const std::string& line : lines) {
            const std::string key = KeyOf(line);
            if (key.empty())
                continue;
            // The first line of a key gives the value, as every read does.
            const std::string& first = lines[static_cast<std::size_t>(FindKeyLine(lines, key.c_str()))];
            const auto eq = first.find('=');
            file.WriteString(section, key, eq == std::string::npos ? std::string() : first.substr(eq + 1));
        }
    }
    try {
        file.UpdateFile();
    } catch (const Exception& e) {
        OutputDebugString(("[TicketPrefs] " + path + ": " + e.Message()).c_str());
        return false;
    }
    return true;
}

void ORDCFGREPOSITORY::SaveOrderConfig()
{
    // A save does not clear the flag, so further calls write again until SetValueChanged(false).
    if (!changed_)
        return;
    // Table 0 last, so that the layout sections end as it holds them.
    SaveSectionTable(tables_[OrderRepos], UserFile());
    // Table 1 has just written its own copy of these sections. If it holds Left=99 in PopupWindow
    // and table 0 holds Left=42, the file ends with 42.
    SaveSectionTable(tables_[UsingRepos], UserFile());
}

void ORDCFGREPOSITORY::SaveCfgSetup()
{
    SaveSectionTable(tables_[SetupRepos], SetupFile());
}

// ---- tables ----

TSectionTable* ORDCFGREPOSITORY::Table(int number)
{
    return number >= 0 && number < TableCount ? &tables_[number] : nullptr;
}

int ORDCFGREPOSITORY::TableNumber(const TSectionTable* table) const
{
    // Compares addresses without reading through the pointer, so a null or foreign handle can be
    // tested.
    for (int i = 0; i < TableCount; ++i)
        if (table == &tables_[i])
            return i;
    return -1;
}

const TSectionTable::TLines* ORDCFGREPOSITORY::FindLines(const char* section, const TSectionTable* table) const
{
    if (!section || TableNumber(table) < 0)
        return nullptr;
    const auto it = table->Sections.find(section);
    return it == table->Sections.end() ? nullptr : &it->second;
}

const std::string* ORDCFGREPOSITORY::FindValue(const char* section, const char* key, const TSectionTable* table) const
{
    if (!key)
        return nullptr;
    // Only table 0 is redirected; the same keys asked of table 3 are looked up in its own
    // sections.
    if (table == &tables_[UsingRepos] && IsLayoutPropertyKey(section, key))
        table = &tables_[OrderRepos];
    const TSectionTable::TLines* lines = FindLines(section, table);
    if (!lines)
        return nullptr;
    const int i = FindKeyLine(*lines, key);
    return i < 0 ? nullptr : &(*lines)[static_cast<std::size_t>(i)];
}

std::string ORDCFGREPOSITORY::ReadText(const char* section, const char* key, const char* defaultValue,
                                       const TSectionTable* table) const
{
    const std::string* line = FindValue(section, key, table);
    if (!line)
        return defaultValue ? defaultValue : "";
    // The value starts after the first "=", so "A=b=c" gives "b=c". A line without one gives an
    // empty text.
    return line->substr(line->find('=') == std::string::npos ? line->size() : line->find('=') + 1);
}

bool ORDCFGREPOSITORY::ReadBool(const char* section, const char* key, bool defaultValue,
                                const TSectionTable* table) const
{
    // Tells a missing key from an unreadable value: the first gives the default, while "abc" gives
    // false.
    if (!FindValue(section, key, table))
        return defaultValue;
    std::int32_t value = 0;
    return ParseDecimal(ReadText(section, key, "", table), value) && value != 0;
}

std::int32_t ORDCFGREPOSITORY::ReadInt(const char* section, const char* key, std::int32_t defaultValue,
                                       const TSectionTable* table) const
{
    if (!FindValue(section, key, table))
        return defaultValue;
    std::int32_t value = 0;
    // Unlike ReadBool, a value that is not a number gives the default here.
    return ParseDecimal(ReadText(section, key, "", table), value) ? value : defaultValue;
}

void ORDCFGREPOSITORY::WriteText(const char* section, const char* key, const std::string& value, TSectionTable* table)
{
    if (!section || !key || TableNumber(table) < 0)
        return;
    // Must redirect just as FindValue does, or a value written through table 0 would not be read
    // back through it.
    if (table == &tables_[UsingRepos] && IsLayoutPropertyKey(section, key))
        table = &tables_[OrderRepos];
    const std::string line = std::string(key) + "=" + value;
    const auto it = table->Sections.find(section);
    if (it == table->Sections.end()) {
        table->Sections.emplace(section, TSectionTable::TLines{line});
        return;
    }
    TSectionTable::TLines& lines = it->second;
    const int i = FindKeyLine(lines, key);
    if (i < 0)
        lines.push_back(line);
    else if (value.empty())
        lines.erase(lines.begin() + i);
    else
        lines[static_cast<std::size_t>(i)] = line;
}

bool ORDCFGREPOSITORY::CopySection(const char* section, TStrings* lines, const TSectionTable* table) const
{
    const TSectionTable::TLines* found = FindLines(section, table);
    if (!found || !lines)
        return false;
    lines->BeginUpdate();
    // Reached only once the section is found, which keeps the caller's list on a false answer.
    lines->Clear();
    for (const std::string& line : *found)
        lines->Add(line);
    lines->EndUpdate();
    return true;
}

void ORDCFGREPOSITORY::AssignTable(const TSectionTable* source, TSectionTable* destination)
{
    if (TableNumber(source) < 0 || TableNumber(destination) < 0 || source == destination)
        return;
    // An empty source list also replaces, so copying table 3 over table 0 empties a layout section
    // that the defaults file lacks. Sections found only in the destination stay.
    for (const auto& [name, lines] : source->Sections)
        destination->Sections[name] = lines;
}

void ORDCFGREPOSITORY::RestoreSection(const char* section, TSectionTable* table)
{
    if (!section || TableNumber(table) < 0)
        return;
    const auto it = table->Sections.find(section);
    if (it == table->Sections.end())
        return;
    // Cleared before the folder check, so without files the section ends empty, as it does when
    // the defaults file lacks it. Only the table changes; the disk waits for a save.
    it->second.clear();
    if (settingsFolder_.empty())
        return;
    TMemIniFile defaults(DefaultFile());
    it->second = SectionLines(defaults, section);
}

bool ORDCFGREPOSITORY::CopyButtons(std::vector<TAG_BUTTON_DATA>* buttons) const
{
    if (buttons_.empty() || !buttons)
        return false;
    *buttons = buttons_;
    return true;
}
