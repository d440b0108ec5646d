// The order set-up items: named switches of the order entry with their parameters (default lot,
// maximum lot, prompts, ...), read from OrderSetupList.ini and OrderSetupItem.ini of the
// OrderInitialSetup folder, each completed from its "_d" default file. BookKeep owns one
// TOrderSetup and answers the order windows' queries from it; the order configuration dialog
// edits the same items and restores their defaults.
#pragma once

#include "common/bindings/bindingtypes.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TStringList;

class TOrderOption {
public:
    TOrderOption();
    virtual ~TOrderOption();
    TOrderOption(const TOrderOption&) = delete;
    TOrderOption& operator=(const TOrderOption&) = delete;

    const std::string& Key() const { return key_; }
    const std::string& ItemName() const { return itemName_; }
    const std::string& ItemHint() const { return itemHint_; }
    std::uint8_t SectType() const { return sectType_; }
    bool Enabled() const { return enabled_; }
    bool Display() const { return display_; }
    bool Dirty() const { return dirty_; }
    void SetDirty(bool dirty) { dirty_ = dirty; }
    // The item's name=value lines.
    TStringList* Values() const { return values_.get(); }

    // Each stores its field and marks the item dirty.
    virtual void SetKey(const std::string& key);
    virtual void SetItemName(const std::string& name);
    virtual void SetItemHint(const std::string& hint);
    virtual void SetSectType(std::uint8_t type);
    virtual void SetEnabled(bool enabled);
    virtual void SetDisplay(bool display);

    // A negative index appends the line; an index within the lines replaces that line when it
    // differs; an index beyond them does nothing.
    void SetValueLine(int index, const std::string& text);
    // The six fields through the setters, then every value line.
    void Assign(const TOrderOption* source);

private:
    std::string key_ = "None";
    std::string itemName_ = "Empty";
    std::string itemHint_;
    std::uint8_t sectType_ = 0;
    bool enabled_ = false;
    bool dirty_ = false;
    bool display_ = false;
    std::unique_ptr<TStringList> values_;
};

// An item whose Enabled choice may be kept out of the user's files (NoSavingEnabledStatus).
class TAdvOrderOption : public TOrderOption {
public:
    bool NoSavingEnabledStatus() const { return noSavingEnabledStatus_; }
    void SetNoSavingEnabledStatus(bool on) { noSavingEnabledStatus_ = on; }

private:
    bool noSavingEnabledStatus_ = false;
};

class TOrderSetup {
public:
    static constexpr const char* ListFile = "OrderSetupList.ini";
    static constexpr const char* DefaultListFile = "OrderSetupList_d.ini";
    static constexpr const char* ItemFile = "OrderSetupItem.ini";
    static constexpr const char* DefaultItemFile = "OrderSetupItem_d.ini";
    // The keys GetItemValue addresses by number.
    static constexpr int KeyCount = 21;
    static const char* const ItemKeys[KeyCount];

    // root: the folder that holds OrderInitialSetup; empty means the CommonLib folder.
    explicit TOrderSetup(const std::string& root = std::string());
    // Saves, then frees the items.
    ~TOrderSetup();
    TOrderSetup(const TOrderSetup&) = delete;
    TOrderSetup& operator=(const TOrderSetup&) = delete;

    const std::string& Root() const { return root_; }
    // A different root loads the items and the defaults from it; the same root does nothing.
    void SetRoot(const std::string& root);

    // The user's items refreshed from the files (each first made or completed from its default).
    void Load();
    // The shipped defaults appended to DefaultItems.
    void LoadDefaults();
    // Enabled of every item that keeps it, then every such item's values; a file that cannot be
    // written keeps its old content (and a debug line says so).
    void Save();

    int Count() const { return static_cast<int>(items_.size()); }
    TAdvOrderOption* GetItem(int position) const;
    int DefaultCount() const { return static_cast<int>(defaultItems_.size()); }
    TAdvOrderOption* GetDefaultItem(int position) const;

    // The value of an item by key number (0 to 20) and value name: empty for an unknown number,
    // a missing or disabled item; by SectType: 0 "Enabled", 1/2/4/8/13 the named value, 3 the
    // name of the first value line, any other the name itself.
    std::string GetItemValue(int keyNumber, const std::string& name) const;
    // Field 0 Key, 1 ItemName, 2 ItemHint, 3 SectType, 4 Enabled, 5 Display, 6 the item's
    // handle (its position, which GetItem turns back into the item), 7 the number of items;
    // empty for any other field or position.
    TSetupValue GetItemField(int position, int field) const;
    // For the items at positions 7, 8 and 14 that have value lines: the named value as a
    // decimal integer (0 when absent or no number); empty otherwise.
    TSetupValue GetItemParam(int position, const std::string& name) const;

    // With an item: the value lines of the default item of its key (false when there is none).
    // Without one: every item takes Enabled and the value lines of the default item of its own
    // key (items without a default keep theirs); true.
    bool RestoreDefaults(TOrderOption* item = nullptr);

    std::string FolderPath() const;

private:
    std::string root_;
    // The user's files were there (or made) at the last load: a save writes only then.
    bool loaded_ = false;
    std::vector<std::unique_ptr<TAdvOrderOption>> items_;
    std::vector<std::unique_ptr<TAdvOrderOption>> defaultItems_;
};

// The merge of the item list's user file with its default: every key of the default file is
// written into the user file, over the user's own value except for Enabled.
void RefreshIniKeysExceptEnabled(const std::string& defaultPath, const std::string& userPath, void* data);
