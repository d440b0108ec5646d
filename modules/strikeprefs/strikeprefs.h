// TStrikePrefs: the option parameters of every option product, one object per process behind
// StrikePrefs' exports. It keeps the products of Config/StrikePrefs.Ini (one section "<id>.<code>"
// each), gives new products the defaults of System/StrikeTune.ini, runs one volatility estimator
// per product over its underlying's daily history and calls its clients back on the GUI thread.
#pragma once

#include "common/contracts/strikeprefs.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class THistVola;

namespace records {
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

class TStrikePrefs {
public:
    // Looks a relation key up in the quote store; null when the store has no such relation.
    using TRelationLookup = records::TRelInfoRecord* (*)(const records::TSymbolKey* key);

    // systemFolder holds StrikeTune.ini, configFolder StrikePrefs.Ini (both end with a separator
    // or are joined with one).
    TStrikePrefs(std::string systemFolder, std::string configFolder, TRelationLookup lookup);
    ~TStrikePrefs();
    TStrikePrefs(const TStrikePrefs&) = delete;
    TStrikePrefs& operator=(const TStrikePrefs&) = delete;

    std::int32_t OpenStrikePrefs(StrikePrefsCallback callback, void* user);
    void CloseStrikePrefs(StrikePrefsCallback callback);
    void StrikePrefsChanged(TStrikePrefsItem* record);
    bool GetStrikePrefsByHandle(records::TRelInfoRecord* handle, TStrikePrefsItem* record);
    void SetStrikePrefs(TStrikePrefsItem* record);
    bool ListConfigItems(StrikePrefsCallback callback, void* user);
    long double CalculatingSV(records::TRelInfoRecord* handle, std::int32_t days, std::int32_t tradeDays);

    const std::string& ConfigPath() const { return configPath_; }
    double DefaultRate() const { return defaultRate_; }
    std::int32_t DefaultTradeDays() const { return defaultTradeDays_; }
    bool Changed() const { return changed_; }
    // Null while the items are released.
    const std::vector<TStrikePrefsItem>* Items() const { return items_.get(); }
    THistVola* EstimatorOf(std::uint32_t id) const;

    // Section names over this many characters are refused, as are codes that do not fit the record.
    static constexpr std::size_t kMaxSectionName = 63;

private:
    struct TRegistration {
        StrikePrefsCallback callback;
        void* user;
    };

    void LoadItems();
    void ResolveLoadedItems();
    TStrikePrefsItem* FindOrCreate(records::TRelInfoRecord* handle);
    std::uint32_t NewEstimator(records::TQuoteSymbolRecord* symbol);
    void DropEstimator(std::uint32_t id);
    void HistoryReloaded(std::uint32_t id);
    void Notify(TStrikePrefsItem* record);
    void Save();

    bool changed_ = false;
    std::string configPath_;
    TRelationLookup lookup_;
    std::vector<TRegistration> registrations_;
    std::unique_ptr<std::vector<TStrikePrefsItem>> items_;
    std::map<std::uint32_t, std::unique_ptr<THistVola>> estimators_;
    std::uint32_t nextEstimator_ = 1;
    double defaultRate_ = 1.5;
    std::int32_t defaultTradeDays_ = 250;
};

// The symbol an option product's volatility follows: the relation's underlying, else its first
// member; null without a relation.
records::TQuoteSymbolRecord* StrikePrefsSymbol(records::TRelInfoRecord* relation);
