// The rules that decide, for one order or match report, whether its pop-up window shows and
// which report sound plays. They read the report and the settings handed in and nothing else.
#pragma once

#include <cstdint>
#include <optional>

class TList;
namespace records {
struct EntrustRecord;
} // namespace records

// One entry of the pop-up account list (SetAcctPopupList): selected flag, entry kind (3 = an
// account pair) and BrokerLink's account-pair record.
struct TPopupAccountEntry {
    std::uint8_t Selected;
    std::uint16_t Kind;
    void* Record;
};
inline constexpr std::uint16_t PopupEntryAccountPair = 3;

// The settings the rules read: [PopupWindow] of the layout settings and [VenderCommand]
// ForceShowErrRpt of the set-up settings.
struct TReportPopupSettings {
    bool PopupOrder = false;
    bool PopupError = false;
    bool PopupMatch = false;
    bool PopupBook = false;
    bool PopupDelChg = false;
    bool CheckAcctReport = false;
    bool ForceShowErrRpt = false;
};

// Report sound indexes ("EnableAudio%d", "AudioFileName%d").
namespace reportsound {
inline constexpr int Accepted = 0;
inline constexpr int Error = 1;
inline constexpr int Waiting = 2; // status 'W' or 'X'
inline constexpr int Filled = 3; // nothing remaining
inline constexpr int PartFilled = 4;
inline constexpr int Deleted = 5;
inline constexpr int Changed = 6;
} // namespace reportsound

// With CheckAcctReport on, a report passes only when a selected account-pair entry of
// popupAccounts (TPopupAccountEntry*) has the report's branch code and account number; with it
// off every report passes.
bool PassesPopupAccounts(const records::EntrustRecord& report, const TList* popupAccounts,
                         const TReportPopupSettings& settings);

// Whether the report's pop-up window shows (the account filter included).
bool ShouldPopupReport(const records::EntrustRecord& report, const TList* popupAccounts,
                       const TReportPopupSettings& settings);

// The sound of a report by its status, function code and matched quantity; remaining is the open
// quantity of its order. None for a stock report (product class 'S') and for a report without a
// sound. The account filter is the caller's.
std::optional<int> ReportSoundIndex(const records::EntrustRecord& report, std::int32_t remaining);
