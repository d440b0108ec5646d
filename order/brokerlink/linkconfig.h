// The order link's settings files and folders: Directory.ini and FileCtrl.ini of the System
// folder, and Versions.ini, System.ini, Config.ini and CertSubject.ini of Order\Config, with
// their keys, defaults and clamps; the certificate kinds; the routine log file names.
#pragma once

#include "platform/core/datetime.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace records {
struct AccountRecord;
}

// Folders under the application root, as the settings name them.
namespace orderfolders {
inline constexpr const char* Order = "Order";
inline constexpr const char* Config = "Order\\Config";
inline constexpr const char* Symbols = "Order\\Symbols";
inline constexpr const char* Reserve = "Order\\Reserve";
inline constexpr const char* Log = "Order\\Log";
inline constexpr const char* ExceptionLog = "Order\\Log\\Execption";
inline constexpr const char* Routine = "Order\\Log\\Routine";
inline constexpr const char* RecvLog = "Order\\Log\\Routine\\Recv";
inline constexpr const char* SendLog = "Order\\Log\\Routine\\Send";
inline constexpr const char* SentLog = "Order\\Log\\Routine\\Sent";
inline constexpr const char* CertSignLog = "Order\\Log\\Routine\\CertSign";
inline constexpr const char* System = "System";
} // namespace orderfolders

// root joined with a relative path that may use "\"; the result uses "/" and the letter case
// found on disk. A relative path that climbs out of the root ("..") is refused (empty result).
std::string OrderPath(const std::string& root, const std::string& relative);

// The reserve and risk-control folders and files (Directory.ini and FileCtrl.ini).
struct TFolderSettings {
    std::string RiskFolder = orderfolders::Symbols;
    std::string ReserveFolder = orderfolders::Reserve;
    std::string RiskFile = "RskCtrl.dat";
    std::string ReserveFile; // empty: no reserve file
};
void LoadDirectoryIni(const std::string& root, TFolderSettings& folders);
void LoadFileCtrlIni(const std::string& root, TFolderSettings& folders);

inline constexpr int ExchangeSlots = 31;

// One exchange's symbol serial with its marks.
struct TExchangeSerial {
    char Stamp[16];
    BYTE Requested;
    BYTE Changed;
    BYTE Unsaved;
};

struct TVersionsIni {
    TExchangeSerial Exchanges[ExchangeSlots] = {};
    std::string ExchCateSN;
    std::string FieldRefSN;
    std::string RdBrokerSN;
    std::int32_t FutTable = 0;
    std::int32_t Symbol = 0; // DataStructure: 20160608 in the current layout
    std::int32_t FutSet = 0; // 20080930 in the current layout
    std::int32_t Entrust = 0;
    std::int32_t RecvSend = 0; // packed file date of the current routine logs
};
inline constexpr std::int32_t CurrentSymbolLayout = 20160608;
inline constexpr std::int32_t CurrentRelationLayout = 20080930;

void LoadVersionsIni(const std::string& path, TVersionsIni& versions);
// Writes every key; exchange serials only for exchanges marked changed.
void SaveVersionsIni(const std::string& path, const TVersionsIni& versions);
// With order symbols from the server, an old symbol layout empties every exchange serial so that
// all symbols are asked for again.
void ApplySymbolLayout(TVersionsIni& versions, bool useOrderSymbols);

struct TSystemSettings {
    std::string Software = "murzo";
    std::string BrokerName = "KVT";
    std::int32_t LogType = 0;
    std::int32_t UseCertificate = 0;
    bool PromptCertFileImport = false;
    bool CheckSalesClerkOnly = false;
    bool CheckSignature = false;
    bool CheckCertExp = false;
    std::int32_t MultiOrder = 1;
    bool VellonMode = false;
    bool QMPTFuture = false;
    bool AutoQueryReport = false;
    bool SerialNumberEnabled = false;
    bool RiskManageEnabled = false;
    bool QueryReserveProfit = false;
    bool CollectReportEnabled = false;
    bool BatchDeleteOrder = false;
    bool UseOrderSymbols = false;
    bool BreakAfterSend = true;
    bool NoDayTradeBuy = true;
    bool ClearEntrustAsReq = false;
    std::string CertKindCode; // code text of UseCertificate, empty outside 1..26
};
void LoadSystemIni(const std::string& path, TSystemSettings& settings);
// The code text of a certificate kind 1..26; empty for any other value.
const char* CertKindCode(std::int32_t kind);
// MultiOrder as read: negative gives 1, above 20 gives 20.
std::int32_t ClampMultiOrder(std::int32_t value);

struct TConsoleSettings {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 500;
    std::int32_t Bottom = 220;
    bool Selftest = false;
    bool Enabled = false;
};
void LoadConfigIni(const std::string& path, TConsoleSettings& console);
// Left, Top, Right, Bottom and Enabled; Selftest is not written.
void SaveConfigIni(const std::string& path, const TConsoleSettings& console);

// The broker's section of CertSubject.ini: key characters per account type and the subject lines.
class TCertSubjectRules {
public:
    void Load(const std::string& path, const std::string& brokerName);
    // Key characters to try for an account type 'T', 'F', 'M' or 'S'; empty for other types.
    const std::string& KeyCharacters(char accountType) const;
    // The subject of the account for one key character (0: none) into its CertSubject.
    void BuildSubject(records::AccountRecord& account, char keyCharacter) const;

private:
    std::string keys_[4];
    std::vector<std::pair<std::string, std::string>> lines_;
};

// yyyymmdd of a date. (The routine logs' weekday file names and packed file dates are
// common/base/routinelog.h's.)
std::uint32_t DecimalDate(TDateTime date);
