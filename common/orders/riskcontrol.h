// Risk control of stock orders: the option record read from the user's RiskCtrlList.ini (which
// checks of the order form are on, and the lot limits of margin and short trades), the settings
// holder that BookKeep creates and hands out, and TRiskControl, a read-only wrapper of a symbol's
// risk hint record (a title and eight hint texts).
#pragma once

#include "common/base/attendant.h"
#include "common/records/codepagetext.h"

#include <cstdint>
#include <string>

namespace records {
struct RiskHintRecord;
}

// The risk manager's own files, read by BrokerLink and the order configuration dialog.
inline constexpr const char* RiskCtrlSettingFile = "RiskCtrlSetting.ini";
inline constexpr const char* RiskCtrlSymbolsFile = "RiskCtrlSymbols.txt";

// One risk-control option record.
struct TRCOption {
    std::string Key = "None"; // the INI section it was read from
    std::int32_t Enabled = 0; // bit i switches on the order form's risk check i
    std::string MarginPieces; // decimal lot limit of margin trades
    std::string ShortPieces; // decimal lot limit of short trades

    void SetKey(const std::string& key) { Key = key; }
    // Copies the mask and both limits, not the key; a null source changes nothing.
    void Assign(const TRCOption* other);
};

// The holder of the risk settings: created and owned by BookKeep with its root folder (the
// application's CommonLib folder when none is given).
class TRiskCtrlSetup {
public:
    static constexpr const char* UserFile = "RiskCtrlList.ini";
    static constexpr const char* DefaultFile = "RiskCtrlList_D.ini";

    explicit TRiskCtrlSetup(const std::string& rootFolder = std::string());

    const std::string& RootFolder() const { return rootFolder_; }
    void SetRootFolder(const std::string& rootFolder) { rootFolder_ = rootFolder; }
    const TRCOption& Current() const { return current_; }
    // A new root loads its settings; the same root again reads nothing.
    void SetRoot(const std::string& rootFolder);

    // Re-reads "<root>/OrderInitialSetup/RiskCtrlList.ini", first completed from its "_D"
    // default, into the current record: every section in file order writes the one record, so
    // the last section is in force. False (and a debug line) when the settings cannot be read;
    // the record then keeps its values, so the order form can warn instead of running with every
    // check silently off.
    bool Load();
    // Copies the current record into option (null: ignored).
    void GetOption(TRCOption* option) const;
    // Writes the mask and both limits of option into the section the current record came from
    // ("None" before any was read); the current record itself changes at the next Load. False
    // (and a debug line) when the file cannot be written; null writes nothing.
    bool Save(const TRCOption* option);

    std::string UserPath() const;
    std::string DefaultPath() const;

private:
    std::string rootFolder_;
    TRCOption current_;
};

// The risk hint record of a stock: after the 24-byte symbol key, nine 101-byte text slots. Every
// getter gives the slot's text (code page 950) through ConvertOrderText, empty without a record.
class TRiskControl : public TAttendant {
public:
    explicit TRiskControl(records::RiskHintRecord* record = nullptr) : TAttendant(record) { }

    records::CodePageText GetTitle() const;
    records::CodePageText GetCashHint1() const;
    records::CodePageText GetCashHint2() const;
    records::CodePageText GetCashHint3() const;
    records::CodePageText GetMarginHint1() const;
    records::CodePageText GetShortHint1() const;
    records::CodePageText GetMarginHint2() const;
    records::CodePageText GetShortHint2() const;
    records::CodePageText GetShortHint3() const;

private:
    const records::RiskHintRecord* Rec() const;
};
