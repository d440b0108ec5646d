// TRiskManager: BrokerLink's risk-control reference data as the order server sends it item by
// item: alarm terms, option formats, display formats (hint templates per trade kind) and one
// risk record per symbol, kept in RiskCtrlSettingFile and RiskCtrlSymbolsFile (common/orders/riskcontrol.h) of its folder
// with one serial number for the terms and formats and one for the symbol records. It answers
// the order modules' questions: the risk hints of a symbol and trade kind, its financing and
// lending percentages, whether an alarm term fires and the alarm's message.
//
// The process thread stores items while the modules' threads ask, so every list is read and
// changed under the manager's lock. A symbol line handed out by FindRiskSymbol stays readable
// until the kernel stops, even when the server replaces it.
#pragma once

#include "common/base/manager.h"

#include "order/brokerlink/advstringlist.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace records {
struct RiskSymbolRecord;
}
class TRiskSymbol;

class TRiskManager : public TManager {
public:
    static constexpr const char* NoSerial = "00000000000000";
    // How deep option texts are expanded inside each other.
    static constexpr int MaxTemplateDepth = 8;

    // The lists a risk-control message names (tag 500).
    enum TListSelector { lsTerms = 1, lsOptions = 2, lsDisplays = 3, lsSymbols = 4 };

    // Loads both files of the folder.
    explicit TRiskManager(const std::string& folder);
    // Saves what the serial numbers mark as changed.
    ~TRiskManager() override;

    void SetSettingsSerial(const std::string& serial);
    void SetSymbolsSerial(const std::string& serial);
    std::string SettingsSerial() const;
    std::string SymbolsSerial() const;
    bool SettingsChanged() const;
    bool SymbolsChanged() const;

    // Stores a received item "name=value" as that name's line of the selected list; false for
    // another selector. Does not mark anything changed.
    bool StoreItem(int selector, const std::string& name, const std::string& line);

    // The queries; the key is exchange (16 bits), sub-exchange (16 bits), then the code from the
    // fifth byte (at most 20 bytes). Codes as the risk-control table of the order modules gives.
    int ListManageHint(const void* key, std::uint8_t kind, std::vector<std::string>* lines);
    int FinanceSecLoanPercent(const void* key, std::string& financing, std::string& lending);
    int AlarmStatus(const void* key, const char* termText, std::int32_t userValue);
    int AlarmMessage(const void* key, const char* termText, char* buffer, std::int32_t size);

    // The template with its #name# placeholders filled from the symbol's items (an integer value
    // whose name has an option format shows as its option text, itself expanded); see the source.
    std::string ExpandTemplate(const std::string& pattern, const TRiskSymbol& symbol);
    // The placeholders' names in order of appearance; an empty template leaves names alone.
    static void ExtractPlaceholders(const std::string& pattern, std::vector<std::string>& names);

    // Every alarm term entry in list order.
    std::vector<std::string> AlarmTerms() const;
    // The symbol's whole line, or null.
    records::RiskSymbolRecord* FindRiskSymbol(const void* key);
    // Lines of a list (tests and the console).
    std::vector<std::string> Lines(int selector) const;

    // Frees the symbol lines replaced since the last call (the kernel's stop).
    void ReleaseReplacedLines();

    void Load();
    void Save();

    // "%d:%d:%s" of a key (exchange and sub-exchange as signed 16-bit numbers).
    static std::string SymbolKeyName(const void* key);

private:
    TAdvStringList* List(int selector);
    const TAdvStringList* List(int selector) const;
    std::string ExpandLocked(const std::string& pattern, const TRiskSymbol& symbol, int depth,
                             std::vector<std::string>& chain);
    bool SymbolEntryLocked(const void* key, std::string& entry) const;
    static void FreeSymbolRecord(void* record);

    mutable std::mutex mutex_;
    bool SettingsChanged_ = false;
    bool SymbolsChanged_ = false;
    std::string SettingsSerial_ = NoSerial;
    std::string SymbolsSerial_ = NoSerial;
    TAdvStringList TermList;
    TAdvStringList OptionList;
    TAdvStringList DisplayList;
    TAdvStringList SymbolList; // objects: the RiskSymbolRecord handed out for the line, or null
    std::vector<records::RiskSymbolRecord*> replaced_;
};
