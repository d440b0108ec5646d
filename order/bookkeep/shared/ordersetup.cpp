/*
 * Loads the order set-up items from ini files, answers queries about them and writes the user's
 * choices back. SetRoot drives the loading: Load brings the user files up to date from the default
 * files and fills items_, then LoadDefaults reads the default files alone into defaultItems_.
 * Queries read items_ by position or by key, RestoreDefaults copies from one list to the other by
 * key, and the destructor saves.
 */
#include "order/bookkeep/shared/ordersetup.h"

#include "common/bindings/vantoroplatform.h"
#include "common/base/userfiles.h"

#include "platform/core/debugoutput.h"
#include "platform/core/exceptions.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

#include <charconv>

namespace {

constexpr const char* kFolder = "OrderInitialSetup";
constexpr const char* kVersionSection = "FileVersion";
// Both the ini key and the text GetItemValue returns for an enabled item of type 0, so changing it
// alters the file format and that answer.
constexpr const char* kEnabledKey = "Enabled";

// The six list keys of a section, with their defaults, into the item.
void ReadItem(const TMemIniFile& list, const std::string& section, TAdvOrderOption& item)
{
    item.SetKey(section);
    item.SetItemName(list.ReadString(section, "ItemName", std::string()));
    item.SetItemHint(list.ReadString(section, "ItemHint", std::string()));
    item.SetSectType(static_cast<std::uint8_t>(list.ReadInteger(section, "SectType", 0)));
    item.SetEnabled(list.ReadBool(section, kEnabledKey, false));
    item.SetDisplay(list.ReadBool(section, "Display", true));
    item.SetNoSavingEnabledStatus(list.ReadBool(section, "NoSavingEnabledStatus", false));
    // Must stay last: each setter above marks the item dirty, and a freshly read item counts as
    // unchanged.
    item.SetDirty(false);
}

// Looks the section up by the item's key, so ReadItem has to run first.
void ReadValues(const TMemIniFile& values, TAdvOrderOption& item)
{
    values.ReadSectionValues(item.Key(), item.Values());
}

bool IsValueSectType(std::uint8_t type)
{
    return type == 1 || type == 2 || type == 4 || type == 8 || type == 13;
}

// A decimal integer filling the text; 0 otherwise.
std::int32_t DecimalOrZero(const std::string& text)
{
    // The whole text must be a number that fits: "12" gives 12, while "", "12a", "+5" and
    // "3000000000" give 0.
    std::int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && at == end ? value : 0;
}

} // namespace

// ---- TOrderOption ----

TOrderOption::TOrderOption() : values_(std::make_unique<TStringList>()) { }

// Defined here because the header only forward-declares TStringList, and unique_ptr needs the full
// type to delete it.
TOrderOption::~TOrderOption() = default;

// Like the other setters, it marks the item dirty without comparing, so storing an equal value
// counts as a change too.
void TOrderOption::SetKey(const std::string& key)
{
    key_ = key;
    dirty_ = true;
}

void TOrderOption::SetItemName(const std::string& name)
{
    itemName_ = name;
    dirty_ = true;
}

void TOrderOption::SetItemHint(const std::string& hint)
{
    itemHint_ = hint;
    dirty_ = true;
}

void TOrderOption::SetSectType(std::uint8_t type)
{
    sectType_ = type;
    dirty_ = true;
}

void TOrderOption::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    dirty_ = true;
}

void TOrderOption::SetDisplay(bool display)
{
    display_ = display;
    dirty_ = true;
}

void TOrderOption::SetValueLine(int index, const std::string& text)
{
    if (index < 0) {
        values_->Add(text);
        return;
    }
    if (index < values_->Count() && values_->Get(index) != text)
        values_->Put(index, text);
}

// Going through the virtual setters leaves the target dirty. NoSavingEnabledStatus belongs to the
// derived class and is not copied.
void TOrderOption::Assign(const TOrderOption* source)
{
    if (!source || source == this)
        return;
    SetKey(source->Key());
    SetItemName(source->ItemName());
    SetItemHint(source->ItemHint());
    SetSectType(source->SectType());
    SetEnabled(source->Enabled());
    SetDisplay(source->Display());
    values_->Assign(source->Values());
}

// ---- TOrderSetup ----

const char* const TOrderSetup::ItemKeys[KeyCount] = {
    "DefLot",
    "MaxLot",
    "DefPrc",
    "BestBA",
    "NoEntrustPrompt",
    "NoDelOrdPrompt",
    "BSConvert",
    "BatchChip",
    "ClearAfterOrder",
    "DeleteAllWithoutConfirm",
    "MaxAmount",
    "ExchWarn",
    "HighlightSpecificPrice",
    "AddSubOrder",
    "ClearButton",
    "PointExpert_UseMarketToLimit",
    "EasyAcctSearch",
    "OrderCondMode2",
    "UnselectBuySell",
    "ShowMilliSecond",
    "OpenBitsOrder",
};

TOrderSetup::TOrderSetup(const std::string& root)
{
    SetRoot(root.empty() ? PlatformFolder(12) : root);
}

// The body runs before the members are destroyed, so the items are still there to be written.
TOrderSetup::~TOrderSetup()
{
    Save();
}

void TOrderSetup::SetRoot(const std::string& root)
{
    if (root == root_)
        return;
    // Set before loading, because Load and LoadDefaults build their paths from it through
    // FolderPath.
    root_ = root;
    Load();
    LoadDefaults();
}

std::string TOrderSetup::FolderPath() const
{
    return ExcludeTrailingPathDelimiter(root_) + "/" + kFolder + "/";
}

// The list keeps ownership. Items are held by unique_ptr and not removed before the set-up is
// destroyed, so the pointer stays valid when a later load adds more.
TAdvOrderOption* TOrderSetup::GetItem(int position) const
{
    return position >= 0 && position < Count() ? items_[static_cast<std::size_t>(position)].get() : nullptr;
}

TAdvOrderOption* TOrderSetup::GetDefaultItem(int position) const
{
    return position >= 0 && position < DefaultCount() ? defaultItems_[static_cast<std::size_t>(position)].get()
                                                      : nullptr;
}

// Merges by key instead of rebuilding: a known item stays the same object and takes Enabled again,
// a new section is appended, and an item whose section has gone from the file remains. Value lines
// are then read for all items, old and new.
void TOrderSetup::Load()
{
    const std::string folder = FolderPath();
    // Stays false on either early return, which keeps Save from writing files that could not be
    // prepared.
    loaded_ = false;
    if (!EnsureUserFile(folder + DefaultListFile, folder + ListFile, RefreshIniKeysExceptEnabled, nullptr))
        return;
    if (!EnsureUserFile(folder + DefaultItemFile, folder + ItemFile, MergeIniDefaults, nullptr))
        return;
    loaded_ = true;
    const TMemIniFile list(folder + ListFile);
    TStringList sections;
    list.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (section == kVersionSection)
            continue;
        TAdvOrderOption* known = nullptr;
        for (const auto& item : items_)
            if (item->Key() == section)
                known = item.get();
        if (known) {
            // Save leaves this choice out of the file for items with the flag, so the value in
            // memory must not be replaced by the file's.
            if (!known->NoSavingEnabledStatus())
                known->SetEnabled(list.ReadBool(section, kEnabledKey, false));
            continue;
        }
        auto item = std::make_unique<TAdvOrderOption>();
        ReadItem(list, section, *item);
        items_.push_back(std::move(item));
    }
    const TMemIniFile values(folder + ItemFile);
    for (const auto& item : items_)
        ReadValues(values, *item);
}

void TOrderSetup::LoadDefaults()
{
    const std::string folder = FolderPath();
    const TMemIniFile list(folder + DefaultListFile);
    TStringList sections;
    list.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        auto item = std::make_unique<TAdvOrderOption>();
        ReadItem(list, sections[i], *item);
        defaultItems_.push_back(std::move(item));
    }
    const TMemIniFile values(folder + DefaultItemFile);
    for (const auto& item : defaultItems_)
        ReadValues(values, *item);
}

void TOrderSetup::Save()
{
    if (root_.empty() || !loaded_)
        return;
    const std::string folder = FolderPath();
    {
        // The existing list file is read first and only Enabled is changed, so names, hints and
        // types in it survive the save.
        TMemIniFile list(folder + ListFile);
        for (const auto& item : items_)
            if (!item->NoSavingEnabledStatus())
                list.WriteString(item->Key(), kEnabledKey, item->Enabled() ? "1" : "0");
        WriteIniBack(list, "TOrderSetup");
    }
    TMemIniFile values(folder + ItemFile);
    // Unlike the list, this file is rebuilt from the items, so a value line removed from an item
    // also disappears from the file. Items with NoSavingEnabledStatus get no section.
    values.Clear();
    for (const auto& item : items_) {
        if (item->NoSavingEnabledStatus())
            continue;
        const TStringList* lines = item->Values();
        for (int i = 0; i < lines->Count(); ++i)
            values.WriteString(item->Key(), lines->Names(i), lines->ValueFromIndex(i));
    }
    WriteIniBack(values, "TOrderSetup");
}

// The number selects a key from ItemKeys, not a position in items_. For example, 1 finds MaxLot;
// if that item is enabled, has type 1 and holds the line "Qty=50", the name "Qty" returns "50".
std::string TOrderSetup::GetItemValue(int keyNumber, const std::string& name) const
{
    if (keyNumber < 0 || keyNumber >= KeyCount)
        return std::string();
    const TAdvOrderOption* item = nullptr;
    for (const auto& candidate : items_)
        if (candidate->Key() == ItemKeys[keyNumber]) {
            item = candidate.get();
            break;
        }
    if (!item || !item->Enabled())
        return std::string();
    const std::uint8_t type = item->SectType();
    // A plain switch has no value to give, so a non-empty text tells the caller it is on; empty
    // already means off or missing.
    if (type == 0)
        return kEnabledKey;
    if (IsValueSectType(type))
        return item->Values()->Values(name);
    if (type == 3)
        return item->Values()->Count() > 0 ? item->Values()->Names(0) : std::string();
    return name;
}

TSetupValue TOrderSetup::GetItemField(int position, int field) const
{
    // Checked before the field, so even the item count (field 7) comes back empty for a position
    // out of range, as when the list is empty.
    const TAdvOrderOption* item = GetItem(position);
    if (!item)
        return TSetupValue();
    switch (field) {
    case 0:
        return item->Key();
    case 1:
        return item->ItemName();
    case 2:
        return item->ItemHint();
    case 3:
        return static_cast<std::int32_t>(item->SectType());
    case 4:
        return item->Enabled();
    case 5:
        return item->Display();
    case 6:
        // A pointer does not fit the 32-bit integer of the variant: the position stands for it.
        return static_cast<std::int32_t>(position);
    case 7:
        return static_cast<std::int32_t>(Count());
    default:
        return TSetupValue();
    }
}

TSetupValue TOrderSetup::GetItemParam(int position, const std::string& name) const
{
    // These are positions in items_, which follow the order of sections as loaded, not the key
    // numbers of GetItemValue.
    if (position != 7 && position != 8 && position != 14)
        return TSetupValue();
    const TAdvOrderOption* item = GetItem(position);
    // No lines at all gives an empty result, whereas lines without this name give 0.
    if (!item || item->Values()->Count() == 0)
        return TSetupValue();
    return DecimalOrZero(item->Values()->Values(name));
}

bool TOrderSetup::RestoreDefaults(TOrderOption* item)
{
    auto defaultOf = [this](const std::string& key) -> const TAdvOrderOption* {
        for (const auto& candidate : defaultItems_)
            if (candidate->Key() == key)
                return candidate.get();
        return nullptr;
    };
    // For a single item only the value lines go back; its Enabled choice is kept.
    if (item) {
        const TAdvOrderOption* source = defaultOf(item->Key());
        if (!source)
            return false;
        item->Values()->Assign(source->Values());
        // Assigning the lines bypasses the setters, so the flag is set by hand. In the loop below
        // SetEnabled does it.
        item->SetDirty(true);
        return true;
    }
    // Paired by key, not by position: the default list may hold other sections (FileVersion)
    // or another order, and each item must take its own values.
    for (const auto& own : items_) {
        const TAdvOrderOption* source = defaultOf(own->Key());
        if (!source)
            continue;
        own->SetEnabled(source->Enabled());
        own->Values()->Assign(source->Values());
    }
    return true;
}

// Keys found only in the user file stay. With defaults ItemName=A, Enabled=0 and user values
// ItemName=B, Enabled=1, the user file ends up with ItemName=A, Enabled=1.
void RefreshIniKeysExceptEnabled(const std::string& defaultPath, const std::string& userPath, void*)
{
    const TMemIniFile defaults(defaultPath);
    TMemIniFile user(userPath);
    TStringList sections;
    TStringList keys;
    defaults.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        defaults.ReadSection(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            const std::string key = keys[k];
            // The existence test matters for a section new to the user file: its Enabled is still
            // copied from the default.
            if (SameText(key, kEnabledKey) && user.ValueExists(section, key))
                continue;
            user.WriteString(section, key, defaults.ReadString(section, key, std::string()));
        }
    }
    // The merge above works in memory; this writes it to the user file.
    WriteIniBack(user, "TOrderSetup");
}
