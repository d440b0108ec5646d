/*
 * Holds the option parameters of each product as records in memory, loaded from an ini file and
 * written back when a client closes. Reads, stores and volatility requests go through
 * FindOrCreate, which ties a relation handle to its record and creates one from the defaults when
 * there is none. Records refer to their volatility estimator by id, not by pointer, so a stale id
 * simply finds nothing. A store or reloaded history reaches the registered clients through Notify.
 * Once the last registration is closed, records and estimators are released, and the next request
 * loads the file again.
 */
#include "modules/strikeprefs/strikeprefs.h"

#include "modules/tickerwall/shared/histvola.h"

#include "common/quotes/relinfo.h"
#include "common/records/recordtypes.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kConfigFile = "StrikePrefs.Ini";
constexpr const char* kDefaultsFile = "StrikeTune.ini";

// Adds a slash only when the folder lacks a separator: "cfg" and "cfg/" both give
// "cfg/StrikePrefs.Ini", while an empty folder gives the bare file name.
std::string Join(const std::string& folder, const char* name)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + name;
    return folder + "/" + name;
}

std::string SectionName(const TStrikePrefsItem& item)
{
    return std::to_string(item.ProductId) + "." + item.ProductCode;
}

// The id in front of the first dot (0 when it does not parse) and the code after it; false for a
// name this record cannot hold.
bool ParseSection(const std::string& name, std::int32_t& id, std::string& code)
{
    if (name.size() > TStrikePrefs::kMaxSectionName)
        return false;
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos || dot + 1 >= name.size())
        return false;
    // Only the first dot separates, so "12.A.B" gives id 12 and code "A.B"; "12." and a name
    // without a dot are refused above.
    code = name.substr(dot + 1);
    // A code as long as the field is refused too, because the last byte is needed for the
    // terminating zero.
    if (code.size() >= sizeof(TStrikePrefsItem::ProductCode))
        return false;
    char* end = nullptr;
    const std::string number = name.substr(0, dot);
    const long value = std::strtol(number.c_str(), &end, 10);
    // The whole prefix must be a number: "12x.A" and ".A" are accepted, but with id 0.
    id = (!number.empty() && end && *end == '\0') ? static_cast<std::int32_t>(value) : 0;
    return true;
}

} // namespace

records::TQuoteSymbolRecord* StrikePrefsSymbol(records::TRelInfoRecord* relation)
{
    if (!relation)
        return nullptr;
    TRelInfo info(relation);
    if (records::TQuoteSymbolRecord* underlying = info.GetUnderlyingRecord())
        return underlying;
    return info.GetMemberCount() > 0 ? info.GetMemberRecord(0) : nullptr;
}

TStrikePrefs::TStrikePrefs(std::string systemFolder, std::string configFolder, TRelationLookup lookup)
    : configPath_(Join(configFolder, kConfigFile)), lookup_(lookup)
{
    // The defaults must be read before LoadItems, which fills keys missing from a section with
    // them.
    const TMemIniFile defaults(Join(systemFolder, kDefaultsFile));
    defaultRate_ = defaults.ReadFloat("Options", "無風險利率", 1.5);
    defaultTradeDays_ = defaults.ReadInteger("Options", "年度交易天數", 250);
    items_ = std::make_unique<std::vector<TStrikePrefsItem>>();
    LoadItems();
    ResolveLoadedItems();
}

TStrikePrefs::~TStrikePrefs() = default;

// Fills only the saved parameters. Relation handle, estimator and computed volatility stay zero
// here; ResolveLoadedItems or a later FindOrCreate supplies the first two.
void TStrikePrefs::LoadItems()
{
    const TMemIniFile ini(configPath_);
    TStringList names;
    ini.ReadSections(&names);
    for (int i = 0; i < names.Count(); ++i) {
        const std::string name = names.Strings(i);
        TStrikePrefsItem item{};
        std::string code;
        if (!ParseSection(name, item.ProductId, code))
            continue;
        // The record was zeroed and ParseSection limits the length, so the copied code stays
        // zero-terminated.
        std::memcpy(item.ProductCode, code.data(), code.size());
        item.DividendYield = ini.ReadFloat(name, "DividendYield", 0);
        item.RisklessInterestRatio = ini.ReadFloat(name, "RisklessInterestRatio", defaultRate_);
        item.CustomSwingMeter = ini.ReadFloat(name, "CustomSwingMeter", 15.0);
        item.CustomHVSamplingDays = ini.ReadInteger(name, "CustomHVSamplingDays", 30);
        item.UsedMode = ini.ReadInteger(name, "UsedMode", 0);
        item.TradeDays = ini.ReadInteger(name, "TradeDays", defaultTradeDays_);
        items_->push_back(item);
    }
}

void TStrikePrefs::ResolveLoadedItems()
{
    if (!items_ || !lookup_)
        return;
    for (TStrikePrefsItem& item : *items_) {
        // The item's own address serves as the lookup key, so the start of the record must stay
        // laid out like records::TSymbolKey.
        item.RelationHandle = lookup_(reinterpret_cast<const records::TSymbolKey*>(&item));
        item.Estimator = NewEstimator(StrikePrefsSymbol(item.RelationHandle));
    }
}

std::uint32_t TStrikePrefs::NewEstimator(records::TQuoteSymbolRecord* symbol)
{
    // Ids start at 1, leaving 0 to mean no estimator, and the counter runs on after a close
    // empties the map, so an old id does not reach a new estimator.
    const std::uint32_t id = nextEstimator_++;
    auto estimator = std::make_unique<THistVola>(symbol);
    // Captures the id instead of an item pointer, since items_ may reallocate or be released
    // before the history arrives.
    estimator->SetReloaded([this, id] { HistoryReloaded(id); });
    estimators_.emplace(id, std::move(estimator));
    return id;
}

void TStrikePrefs::DropEstimator(std::uint32_t id)
{
    // The estimator closes its history registration with PriceLink as it goes.
    estimators_.erase(id);
}

THistVola* TStrikePrefs::EstimatorOf(std::uint32_t id) const
{
    const auto found = estimators_.find(id);
    return found == estimators_.end() ? nullptr : found->second.get();
}

void TStrikePrefs::HistoryReloaded(std::uint32_t id)
{
    if (!items_)
        return;
    THistVola* estimator = EstimatorOf(id);
    // A callback run by Notify may add items or release them all, so the loop goes by index and
    // tests items_ and its size again on each pass.
    for (std::size_t i = 0; estimator && items_ && i < items_->size(); ++i) {
        TStrikePrefsItem& item = (*items_)[i];
        if (item.Estimator != id)
            continue;
        item.ComputedVolatility = static_cast<float>(estimator->Calculate(item.CustomHVSamplingDays, item.TradeDays));
        // Clients get a copy: what they write to it does not reach the stored item, and it
        // outlives a release of the list.
        TStrikePrefsItem copy = item;
        Notify(&copy);
    }
}

// Looks for the handle first, then for id and code, and otherwise appends a new item. The pointer
// returned leads into items_, so it holds only until the list grows or is released.
TStrikePrefsItem* TStrikePrefs::FindOrCreate(records::TRelInfoRecord* handle)
{
    // A zero handle names no product: matching "the first unresolved item" would hand out, and
    // let a store overwrite, some other product's parameters.
    if (!handle)
        return nullptr;
    TRelInfo info(handle);
    const std::int32_t id = info.GetId();
    const std::string code = info.GetCode().bytes;
    records::TQuoteSymbolRecord* symbol = StrikePrefsSymbol(handle);

    if (!items_)
        items_ = std::make_unique<std::vector<TStrikePrefsItem>>();
    // After a release the saved parameters come back from the file here, still without handles;
    // the match by id and code below attaches them.
    if (items_->empty())
        LoadItems();

    for (TStrikePrefsItem& item : *items_)
        if (item.RelationHandle == handle)
            return &item;
    for (TStrikePrefsItem& item : *items_) {
        if (item.ProductId != id || code != item.ProductCode)
            continue;
        if (!item.RelationHandle)
            item.RelationHandle = handle;
        // Covers an item just reloaded, whose id is 0, as well as an id no longer in the map.
        if (!item.Estimator || !EstimatorOf(item.Estimator))
            item.Estimator = NewEstimator(symbol);
        return &item;
    }

    TStrikePrefsItem item{};
    item.ProductId = id;
    std::strncpy(item.ProductCode, code.c_str(), sizeof(item.ProductCode) - 1);
    item.RelationHandle = handle;
    item.RisklessInterestRatio = defaultRate_;
    item.CustomSwingMeter = 15.0;
    item.CustomHVSamplingDays = 30;
    item.TradeDays = defaultTradeDays_;
    item.Estimator = NewEstimator(symbol);
    // A new product gets its volatility at once, whereas a loaded one has 0 until its history is
    // reloaded.
    item.ComputedVolatility = static_cast<float>(EstimatorOf(item.Estimator)->Calculate(30, defaultTradeDays_));
    items_->push_back(item);
    return &items_->back();
}

// Hands the same record to the clients in order of registration, so a change one makes to it is
// seen by those after it.
void TStrikePrefs::Notify(TStrikePrefsItem* record)
{
    // A copy of the list: a callback may register or close while it runs.
    const std::vector<TRegistration> registrations = registrations_;
    for (const TRegistration& entry : registrations) {
        try {
            entry.callback(record, entry.user);
        } catch (...) {
            // One failing client does not keep the others from hearing of the change.
        }
    }
}

std::int32_t TStrikePrefs::OpenStrikePrefs(StrikePrefsCallback callback, void* user)
{
    // A callback is registered once: opening again replaces its user pointer and returns the
    // existing position, and a single close removes it.
    for (std::size_t i = 0; i < registrations_.size(); ++i) {
        if (registrations_[i].callback == callback) {
            registrations_[i].user = user;
            return static_cast<std::int32_t>(i);
        }
    }
    registrations_.push_back({callback, user});
    return static_cast<std::int32_t>(registrations_.size() - 1);
}

void TStrikePrefs::CloseStrikePrefs(StrikePrefsCallback callback)
{
    std::erase_if(registrations_, [callback](const TRegistration& entry) { return entry.callback == callback; });
    // Must come before the release below, as Save does nothing without items.
    Save();
    if (registrations_.empty() && items_) {
        items_.reset();
        estimators_.clear();
    }
}

void TStrikePrefs::Save()
{
    if (!items_)
        return;
    // An empty list removes the file, whereas a released one (null) leaves it alone.
    if (items_->empty()) {
        std::error_code ignored;
        std::filesystem::remove(configPath_, ignored);
        return;
    }
    // Items created by a mere query are not written until SetStrikePrefs has stored something.
    if (!changed_)
        return;
    // Starts from the file's present content, so sections that loading refused are kept.
    TMemIniFile ini(configPath_);
    for (const TStrikePrefsItem& item : *items_) {
        const std::string section = SectionName(item);
        ini.WriteFloat(section, "DividendYield", item.DividendYield);
        ini.WriteFloat(section, "RisklessInterestRatio", item.RisklessInterestRatio);
        ini.WriteFloat(section, "CustomSwingMeter", item.CustomSwingMeter);
        ini.WriteInteger(section, "CustomHVSamplingDays", item.CustomHVSamplingDays);
        ini.WriteInteger(section, "UsedMode", item.UsedMode);
        ini.WriteInteger(section, "TradeDays", item.TradeDays);
    }
    try {
        ini.UpdateFile();
    } catch (...) {
        // No export raises to its caller; the parameters stay in memory for the next save.
    }
}

// Only passes the record on to the clients; nothing is stored or marked for saving.
void TStrikePrefs::StrikePrefsChanged(TStrikePrefsItem* record)
{
    Notify(record);
}

// An unknown product succeeds as well, with the defaults, because FindOrCreate adds it; a null
// handle or record gives false.
bool TStrikePrefs::GetStrikePrefsByHandle(records::TRelInfoRecord* handle, TStrikePrefsItem* record)
{
    TStrikePrefsItem* item = FindOrCreate(handle);
    if (!item || !record)
        return false;
    *record = *item;
    return true;
}

void TStrikePrefs::SetStrikePrefs(TStrikePrefsItem* record)
{
    if (!record)
        return;
    TStrikePrefsItem* item = FindOrCreate(record->RelationHandle);
    if (!item)
        return;
    // Identity, estimator and computed volatility belong to the stored item, so they are copied
    // into the caller's record before it replaces the item whole. The caller's record is therefore
    // changed too.
    record->ProductId = item->ProductId;
    std::memcpy(record->ProductCode, item->ProductCode, sizeof(record->ProductCode));
    record->Estimator = item->Estimator;
    record->ComputedVolatility = item->ComputedVolatility;
    *item = *record;
    changed_ = true;
    Notify(record);
}

bool TStrikePrefs::ListConfigItems(StrikePrefsCallback callback, void* user)
{
    if (!callback)
        return false;
    if (!items_)
        return true;
    // Iterates over a copy, since a callback may add items or release the list.
    const std::vector<TStrikePrefsItem> items = *items_;
    for (const TStrikePrefsItem& item : items) {
        TStrikePrefsItem copy = item;
        try {
            callback(&copy, user);
        } catch (...) {
        }
    }
    return true;
}

// Uses the days passed in, not the item's own, and leaves the stored volatility untouched; without
// a product or estimator the result is 0.
long double TStrikePrefs::CalculatingSV(records::TRelInfoRecord* handle, std::int32_t days, std::int32_t tradeDays)
{
    TStrikePrefsItem* item = FindOrCreate(handle);
    THistVola* estimator = item ? EstimatorOf(item->Estimator) : nullptr;
    return estimator ? estimator->Calculate(days, tradeDays) : 0.0L;
}
