// TReferenceData: the order server's reference data as the order kernel keeps it: exchange
// categories with their order-type and trust-type tables, field references, the trade groups,
// 31 sorted order-symbol lists (exchanges 0 to 30), product records linked to the symbols,
// risk-control hints, recommended brokers, the branch table and the tick-size entries handed in
// by the import exports. Every record is the kernel's; callers read them in place.
//
// The process thread refreshes these lists while the exports read them on the modules' threads:
// order symbols are created and filled under the named lock "VADE_IMPDATA" and their lists change
// only under a writer's hold of the symbols' own lock, which look-ups share; the other lists are
// read and changed under the object's own lock, and list walks go over copies. A listed record never moves and is
// never freed while the kernel runs: a text, member list or branch that the server replaces is
// kept aside until FreeAll (the kernel's stop).
//
// Members live in two sources:
//   referencedata.cpp        the lists, their keys and searches, refreshes and derived tables
//   referencedata_files.cpp  the reference files of Order\Symbols and Order\Config
#pragma once

#include "common/records/orderrecords.h"
#include "common/records/tradeinforecords.h"

#include "order/brokerlink/advstringlist.h"

#include "platform/core/namedlock.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

class TReferenceData {
public:
    static constexpr int Exchanges = 31;
    static constexpr std::size_t SymbolFileRecordSize = 264;
    static constexpr std::size_t RelationRecordSize = 112;
    static constexpr std::size_t RelationMemberSize = 32;
    static constexpr std::size_t RiskHintRecordSize = 936;
    static constexpr std::size_t TradeMemberSize = 24;
    static constexpr std::int32_t BranchTableVersion = 20040324;
    static constexpr const char* NoStamp = "00000000000000";

    // Finds the tick-size entry of a symbol (exchange, tick-table id, date).
    using TTickFinder = std::function<records::TTickBeatEntry*(std::int16_t, std::int32_t, std::uint32_t)>;
    // Where dropped records and damaged files are reported.
    using TLogger = std::function<void(const std::string&)>;

    // symbolsFolder: Order\Symbols (the trade groups' files, read here at once).
    explicit TReferenceData(const std::string& symbolsFolder);
    ~TReferenceData();
    TReferenceData(const TReferenceData&) = delete;
    TReferenceData& operator=(const TReferenceData&) = delete;

    void SetLogger(TLogger logger) { logger_ = std::move(logger); }
    void SetTickFinder(TTickFinder finder) { tickFinder_ = std::move(finder); }
    void Log(const std::string& line) const;
    static bool ValidExchange(std::int32_t exchange) { return exchange >= 0 && exchange < Exchanges; }

    // Empties every list with its records (and what was kept aside); the trade groups, read
    // once at construction, stay.
    void FreeAll();

    // ---- order symbols ----
    // The binary search of the symbol list of the key's exchange on "%04X%-20s%04X" (sub-exchange
    // 0xFFFF: "%04X%-20s", any sub-exchange); null for an exchange above 30.
    records::SymbolRecord* FindSymbol(const records::TSymbolKey& key);
    // FindSymbol with the look-up rule of exchange 16 (any sub-exchange, a leading '2' dropped).
    records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey& key);
    // The first symbol of the exchange whose server code is code.
    records::SymbolRecord* FindSymbolByServerCode(std::int32_t exchange, const char* code);
    // Looks up (exchange, subExchange, code); when missing and subExchange is not -1 a symbol of
    // the code with any sub-exchange is taken and given subExchange; else a new symbol is made at
    // its sorted place. Null (and a log line) for an exchange outside 0 to 30 or an empty code.
    // created tells whether it was made now.
    records::SymbolRecord* FindOrCreateSymbol(std::int32_t exchange, std::int32_t subExchange, const char* code,
                                              std::int32_t tradeDate, bool* created = nullptr);
    std::vector<records::SymbolRecord*> Symbols(std::int32_t exchange);
    std::size_t SymbolCount(std::int32_t exchange);
    // Every symbol of the exchange list (by a copy of the list); false outside 0 to 30.
    bool ListSymbols(std::int32_t exchange, const std::function<void(records::SymbolRecord*)>& visit);
    // Puts a symbol (a heap block of ours) into its exchange's list at its sorted place; false
    // (and the block freed) for a bad exchange. Used by the loaders.
    bool InsertSymbol(records::SymbolRecord* symbol);
    // Compares a symbol with a key as the key texts compare: <0, 0, >0. With anySub the
    // sub-exchange is left out.
    static int CompareSymbolKey(const records::TSymbolKey& entry, const records::TSymbolKey& key, bool anySub);
    // The search of the sorted-list look-ups: n entries, compare(i) the sign of entry i against
    // the key. Returns the found index or -1; insertAt the place where the key belongs (-1 for an
    // empty list: append).
    template <typename Compare>
    static int SortedSearch(int n, const Compare& compare, int& insertAt);

    // ---- product records ----
    // FindRelativeInfo: exchange and sub-exchange (0xFFFF any) and code ("-" any), first in order.
    records::ProductRecord* FindProduct(std::uint16_t exchange, std::uint16_t subExchange, const char* code);
    // A product message or import: the stored product of the key gets the values (its members
    // kept aside and a new empty member list); a missing one is appended when create is set.
    // Null when there is none and none was made.
    records::ProductRecord* StoreProduct(const records::ProductRecord& values, bool create);
    bool AddProductMember(records::ProductRecord* product, const records::ProductMember& member);
    // Sorted by "%09d" of the sequence, with "A" after it for variant 0.
    void SortProducts();
    std::vector<records::ProductRecord*> Products();
    // Points the symbols of the exchange (-1: all) at their products.
    void LinkProducts(std::int32_t exchange);
    // Points the symbols of the exchange (-1: all) at their tick-size entries.
    void LinkTickBeats(std::int32_t exchange);

    // ---- risk-control hints ----
    // Binary search on "%03d%s".
    records::RiskHintRecord* FindRiskHint(std::int32_t exchange, const char* code);
    // The hint of (exchange, code) cleared, or a new one at its sorted place.
    records::RiskHintRecord* ClearOrCreateRiskHint(std::int32_t exchange, const char* code);
    std::vector<records::RiskHintRecord*> RiskHints();

    // ---- exchange categories and field references ----
    // A category message: the category of the key is overwritten (its type lists kept) or the
    // values appended as a new one; Received becomes 1.
    records::TExchCateData* StoreCategory(const records::TExchCateData& values);
    // The end of a category refresh with its serial.
    void FinishCategoryRefresh(const std::string& serial);
    records::TFieldRefData* StoreFieldRef(const records::TFieldRefData& values);
    void FinishFieldRefRefresh();
    // Derives every category's order-type and trust-type tables from its texts.
    void BuildTypeTables();
    // The full requests: every category's Enabled and Received, every field reference's Enabled.
    void ClearCategoryFlags();
    void ClearFieldRefFlags();
    std::vector<records::TExchCateData*> Categories();
    std::vector<records::TFieldRefData*> FieldRefs();
    // The searches of the refreshes.
    records::TExchCateData* FindCategory(std::int32_t id, std::int32_t subId, const char* commodity);
    records::TFieldRefData* FindFieldRef(std::int32_t fieldId, const char* productType, const char* code);

    // ---- trade groups ----
    records::TTradeItemData* FindTradeItem(std::int32_t group, std::int32_t item);
    records::TTradeItemData* FindOrCreateTradeItem(std::int32_t group, std::int32_t item);
    // A name frees the members (kept aside).
    void SetTradeItemName(records::TTradeItemData* item, const std::string& name);
    bool AddTradeItemMember(records::TTradeItemData* item, const records::TradeGroupMember& member);
    void SetTradeItemClass(records::TTradeItemData* item, const std::string& classText);
    std::vector<records::TTradeItemData*> TradeItems();
    std::string TradeGroupStamp();
    void SetTradeGroupStamp(const std::string& stamp);

    // ---- recommended brokers ----
    // Sets the broker's line of the symbol key "%03d.%03d.%s" (a new list for a new key).
    void SetBrokerLine(const std::string& key, const std::string& broker, const std::string& line);
    // The broker lines of a symbol key, or null.
    TAdvStringList* FindBrokers(const std::string& key);
    std::vector<std::pair<std::string, std::vector<std::string>>> BrokerLines();

    // ---- branch table ----
    records::BranchRecord* StoreBranch(const records::BranchRecord& values);
    // Empties the list (the records kept aside: a caller may still hold one).
    void ClearBranches();
    void SortBranches();
    std::vector<records::BranchRecord*> Branches();

    // ---- imported tick-size entries ----
    // A copy of the entry joins the list unless an entry of its exchange and tick-table id
    // already covers its start date.
    void ImportTickBeat(const records::TTickBeatEntry* entry);
    records::TTickBeatEntry* FindImportedTickBeat(std::int16_t exchange, std::int32_t priceType, std::uint32_t date);

    // ---- files (referencedata_files.cpp) ----
    enum class TFileResult { Loaded, Missing, Damaged };
    // "FieldRef.ini": the entries loaded.
    int LoadFieldRefs(const std::string& path);
    void SaveFieldRefs(const std::string& path);
    // "ExchCate.ini": categories of exchanges 1 to 30, with the current serial.
    int LoadCategories(const std::string& path, const std::string& serial);
    void SaveCategories(const std::string& path, const std::string& serial);
    // "TradeGroup.ini" with its members files, in the trade groups' folder.
    void LoadTradeGroup();
    void SaveTradeGroup();
    // "Exchange%02d.dat" of one exchange; symbols dated before serialDate (yyyymmdd) or past
    // their last trading date are dropped. A damaged file loads nothing.
    TFileResult LoadSymbolFile(std::int32_t exchange, const std::string& path, std::int32_t serialDate);
    bool SaveSymbolFile(std::int32_t exchange, const std::string& path);
    TFileResult LoadRiskHints(const std::string& path);
    bool SaveRiskHints(const std::string& path);
    // "Relation.dat": products of a usable variant and date.
    TFileResult LoadRelation(const std::string& path);
    bool SaveRelation(const std::string& path);
    void LoadBrokers(const std::string& path);
    void SaveBrokers(const std::string& path);
    // The broker's section of "BranchTable.ini" (the list emptied first); serial gets "DateTime".
    void LoadBranchTable(const std::string& path, const std::string& broker, std::string& serial);
    void SaveBranchTable(const std::string& path, const std::string& broker, const std::string& serial);

    // Byte images of the file records (little-endian, as the files lay them out).
    static void SymbolToFile(const records::SymbolRecord& symbol, unsigned char* out);
    static void SymbolFromFile(const unsigned char* in, records::SymbolRecord& symbol);

    const std::string& SymbolsFolder() const { return folder_; }

private:
    // A replaced block and how it is freed, kept until FreeAll.
    struct Retired {
        void* block;
        void (*release)(void*);
    };
    void RetireLocked(void* block, void (*release)(void*));
    // Replaces a record text (the old one kept aside); equal texts are left as they are.
    void ReplaceTextLocked(records::RecordText& field, const std::string& value);
    records::SymbolRecord* FindSymbolLocked(const records::TSymbolKey& key);
    void InsertSymbolLocked(records::SymbolRecord* symbol);
    int SortedPlaceLocked(const records::SymbolRecord* symbol);
    records::RiskHintRecord* FindRiskHintLocked(std::int32_t exchange, const char* code, int* insertAt);
    records::ProductRecord* FindProductLocked(std::uint16_t exchange, std::uint16_t subExchange, const char* code);
    records::TExchCateData* FindCategoryLocked(std::int32_t id, std::int32_t subId, const char* commodity);
    records::TFieldRefData* FindFieldRefLocked(std::int32_t fieldId, const char* productType, const char* code);
    records::TTradeItemData* FindTradeItemLocked(std::int32_t group, std::int32_t item);
    void BuildTypeTablesLocked();
    void LinkProductsLocked(std::int32_t exchange);
    void FreeListsLocked();

    std::string folder_;
    TLogger logger_;
    TTickFinder tickFinder_;

    TNamedLock importLock_{"VADE_IMPDATA"}; // symbol imports and creation
    mutable std::shared_mutex symbolsMutex_; // the symbol lists: shared by look-ups
    std::vector<records::SymbolRecord*> symbols_[Exchanges];

    mutable std::recursive_mutex mutex_; // every other list
    std::vector<records::TExchCateData*> categories_;
    std::vector<records::TFieldRefData*> fieldRefs_;
    records::TTradeGroup tradeGroup_{};
    std::vector<records::ProductRecord*> products_;
    std::vector<records::RiskHintRecord*> riskHints_;
    TAdvStringList brokers_; // objects: TAdvStringList* of broker lines, owned
    std::vector<records::BranchRecord*> branches_;
    std::mutex importedMutex_;
    std::vector<records::TTickBeatEntry*> importedTicks_;
    std::vector<Retired> retired_;
};

template <typename Compare>
int TReferenceData::SortedSearch(int n, const Compare& compare, int& insertAt)
{
    // Halving steps from the middle; the last probe tells where a missing key belongs.
    insertAt = -1;
    if (n <= 0)
        return -1;
    int step = n / 2;
    int p = step + 1; // 1-based
    for (;;) {
        const int c = compare(p - 1);
        if (c == 0)
            return p - 1;
        const bool smaller = c < 0;
        if (step == 0) {
            insertAt = smaller ? p : p - 1;
            return -1;
        }
        step /= 2;
        p = smaller ? p + step + 1 : p - (step + 1);
        p = p < 1 ? 1 : (p > n ? n : p);
    }
}

// Record helpers of the reference lists.
void FreeCategory(void* category);
void FreeFieldRef(void* fieldRef);
void FreeTradeItem(void* item);
void FreeProduct(void* product);
