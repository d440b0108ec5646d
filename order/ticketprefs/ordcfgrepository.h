// ORDCFGREPOSITORY: the order settings of the whole process, one object shared by every order-side
// module through TicketPrefs' exports. Three files of the OrderInitialSetup folder (under
// CommonLib) are read into four section tables:
//   0 UsingRepos  OrdConfig.ini,   the four layout sections only
//   1 OrderRepos  OrdConfig.ini,   every section
//   2 SetupRepos  SetupCfg.ini,    every section
//   3 DefRepos    OrdConfig_d.ini, the four layout sections only
// Section names are matched exactly (and kept in byte order); keys without regard to letter
// case, the first line of a key winning. Nothing is written until a save is asked for, and the
// repository is destroyed unsaved. GUI thread only: it has no lock.
#pragma once

#include "common/contracts/orderconfig.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TStrings;
class TMemIniFile;
class TVantoroPlatform;

// One section table: section name -> the section's "key=value" lines in file order.
struct TSectionTable {
    using TLines = std::vector<std::string>;
    std::map<std::string, TLines> Sections;
};

class ORDCFGREPOSITORY {
public:
    enum TTableNumber { UsingRepos = 0, OrderRepos = 1, SetupRepos = 2, DefRepos = 3, TableCount = 4 };

    static constexpr const char* SettingsFolderName = "OrderInitialSetup";
    static constexpr const char* UserFileName = "OrdConfig.ini";
    static constexpr const char* DefaultFileName = "OrdConfig_d.ini";
    static constexpr const char* SetupFileName = "SetupCfg.ini";
    static constexpr std::size_t RootPathSize = 260;

    // The repository of a running host: binds DeskApi for the application root and the CommonLib
    // folder, then loads.
    static std::unique_ptr<ORDCFGREPOSITORY> CreateFromPlatform();

    // A repository over the given application root and CommonLib folder (no trailing separator);
    // makes the settings folder when it is missing and loads at once. An empty CommonLib folder
    // (no host to ask) gives a repository without files: every table stays as if both files
    // were missing, and saves write nothing.
    ORDCFGREPOSITORY(const std::string& appRoot, const std::string& commonLibFolder);
    ~ORDCFGREPOSITORY();
    ORDCFGREPOSITORY(const ORDCFGREPOSITORY&) = delete;
    ORDCFGREPOSITORY& operator=(const ORDCFGREPOSITORY&) = delete;

    // ---- loading and saving ----
    // Default merge of OrdConfig.ini, then tables 1 (with the button records), 0, 3 and 2.
    void LoadRepository();
    void LoadOrderRepos();
    // Tables 0 and 3 again from OrdConfig.ini and OrdConfig_d.ini; true.
    bool LoadOrderConfig();
    // Table 2 again; false (table empty) when SetupCfg.ini is missing.
    bool LoadSetupConfig();
    // Tables 1 and then 0 to OrdConfig.ini, only while the changed flag is set.
    void SaveOrderConfig();
    void SaveCfgSetup();

    // ---- tables ----
    // Table n (0 to 3), or null.
    TSectionTable* Table(int number);
    // Which of this repository's tables the handle is; -1 for null or a foreign address.
    int TableNumber(const TSectionTable* table) const;

    std::string ReadText(const char* section, const char* key, const char* defaultValue,
                         const TSectionTable* table) const;
    bool ReadBool(const char* section, const char* key, bool defaultValue, const TSectionTable* table) const;
    std::int32_t ReadInt(const char* section, const char* key, std::int32_t defaultValue,
                         const TSectionTable* table) const;

    // A non-empty value replaces the key's line (or is appended, or starts the section); an empty
    // value removes an existing key and adds "key=" for a new one. The changed flag is left alone.
    void WriteText(const char* section, const char* key, const std::string& value, TSectionTable* table);

    // Replaces the list with a copy of the section's lines; false (list untouched) when the table
    // lacks the section.
    bool CopySection(const char* section, TStrings* lines, const TSectionTable* table) const;
    // Every section of source replaces (or joins) the same section of destination.
    void AssignTable(const TSectionTable* source, TSectionTable* destination);
    // The section's lines replaced by those of OrdConfig_d.ini; a section the table lacks is left
    // uncreated.
    void RestoreSection(const char* section, TSectionTable* table);

    // ---- the rest of the repository ----
    // Replaces the array with the button records; false (array untouched) when there are none.
    bool CopyButtons(std::vector<TAG_BUTTON_DATA>* buttons) const;
    const std::vector<TAG_BUTTON_DATA>& Buttons() const { return buttons_; }
    bool ValueChanged() const { return changed_; }
    void SetValueChanged(bool changed) { changed_ = changed; }
    KMWCOLOR* Colors() { return &colors_; }
    const char* RootPath() const { return rootPath_; }

    std::string UserFile() const;
    std::string DefaultFile() const;
    std::string SetupFile() const;

private:
    const TSectionTable::TLines* FindLines(const char* section, const TSectionTable* table) const;
    const std::string* FindValue(const char* section, const char* key, const TSectionTable* table) const;
    void LoadButtonCollection(const TMemIniFile& file);
    bool SaveSectionTable(const TSectionTable& table, const std::string& path) const;

    std::unique_ptr<TVantoroPlatform> platform_;
    char rootPath_[RootPathSize] = {};
    bool changed_ = false;
    KMWCOLOR colors_{};
    std::vector<TAG_BUTTON_DATA> buttons_;
    TSectionTable tables_[TableCount];
    std::string settingsFolder_; // CommonLib/OrderInitialSetup; empty without a host
};

// The four layout sections of tables 0 and 3, in load order.
extern const char* const LayoutSectionNames[4];

// The [Property] keys that the layout reader asks of table 0. Table 0 holds no [Property]
// section; these two are read from and written to table 1's, so that a save of table 0 never
// touches the rest of [Property].
bool IsLayoutPropertyKey(const char* section, const char* key);

// Cuts a UTF-8 text to at most maxBytes bytes without splitting a character.
std::string CutUtf8(const std::string& text, std::size_t maxBytes);
