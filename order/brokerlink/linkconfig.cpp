#include "order/brokerlink/linkconfig.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdlib>
#include <cstring>

std::string OrderPath(const std::string& root, const std::string& relative)
{
    std::string rel = relative;
    for (char& c : rel)
        if (c == '\\')
            c = '/';
    // Settings name folders below the root; nothing they name may lead out of it.
    std::size_t pos = 0;
    while (pos <= rel.size()) {
        const std::size_t end = rel.find('/', pos);
        const std::string part = rel.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (part == "..")
            return {};
        if (end == std::string::npos)
            break;
        pos = end + 1;
    }
    while (!rel.empty() && rel.front() == '/')
        rel.erase(0, 1);
    std::string base = root;
    if (!base.empty() && base.back() != '/')
        base.push_back('/');
    return plat::ResolvePath(base + rel);
}

void LoadDirectoryIni(const std::string& root, TFolderSettings& folders)
{
    TMemIniFile ini(OrderPath(root, "System\\Directory.ini"));
    folders.RiskFolder = ini.ReadString("RSKCTRL", "ORD_RRSKCTRL", orderfolders::Symbols);
    folders.ReserveFolder = ini.ReadString("Reserve", "ALLRSV", orderfolders::Reserve);
    // A folder that would leave the root falls back to its default.
    if (OrderPath(root, folders.RiskFolder).empty())
        folders.RiskFolder = orderfolders::Symbols;
    if (OrderPath(root, folders.ReserveFolder).empty())
        folders.ReserveFolder = orderfolders::Reserve;
}

void LoadFileCtrlIni(const std::string& root, TFolderSettings& folders)
{
    TMemIniFile ini(OrderPath(root, "System\\FileCtrl.ini"));
    folders.RiskFile = ini.ReadString(folders.RiskFolder, "ORD_RRSKCTRL", "RskCtrl.dat");
    folders.ReserveFile = ini.ReadString(folders.ReserveFolder, "ALLRSV", "");
    // File names only: a name that carries a folder stays inside its folder by losing it.
    for (std::string* name : {&folders.RiskFile, &folders.ReserveFile}) {
        const std::size_t cut = name->find_last_of("/\\");
        if (cut != std::string::npos)
            name->erase(0, cut + 1);
        if (*name == "." || *name == "..")
            name->clear();
    }
}

void LoadVersionsIni(const std::string& path, TVersionsIni& v)
{
    TMemIniFile ini(path);
    for (int i = 0; i < ExchangeSlots; ++i) {
        const std::string stamp = ini.ReadString("ExchInfoSerialNo", std::to_string(i), "");
        std::memset(v.Exchanges[i].Stamp, 0, sizeof v.Exchanges[i].Stamp);
        std::strncpy(v.Exchanges[i].Stamp, stamp.c_str(), sizeof v.Exchanges[i].Stamp - 1);
    }
    v.ExchCateSN = ini.ReadString("FeedSerialNo", "ExchCateSN", "");
    v.FieldRefSN = ini.ReadString("FeedSerialNo", "FieldRefSN", "");
    v.RdBrokerSN = ini.ReadString("FeedSerialNo", "RdBrokerSN", "");
    v.FutTable = ini.ReadInteger("LastDate", "FutTable", 0);
    v.Symbol = ini.ReadInteger("DataStructure", "Symbol", 0);
    v.FutSet = ini.ReadInteger("DataStructure", "FutSet", 0);
    v.Entrust = ini.ReadInteger("DataStructure", "Entrust", 0);
    v.RecvSend = ini.ReadInteger("LogFile", "RecvSend", 0);
}

void SaveVersionsIni(const std::string& path, const TVersionsIni& v)
{
    TMemIniFile ini(path);
    for (int i = 0; i < ExchangeSlots; ++i) {
        const TExchangeSerial& e = v.Exchanges[i];
        if (e.Changed)
            ini.WriteString("ExchInfoSerialNo", std::to_string(i), records::FieldString(e.Stamp));
    }
    ini.WriteString("FeedSerialNo", "ExchCateSN", v.ExchCateSN);
    ini.WriteString("FeedSerialNo", "FieldRefSN", v.FieldRefSN);
    ini.WriteString("FeedSerialNo", "RdBrokerSN", v.RdBrokerSN);
    ini.WriteInteger("LastDate", "FutTable", v.FutTable);
    ini.WriteInteger("DataStructure", "Symbol", v.Symbol);
    ini.WriteInteger("DataStructure", "FutSet", v.FutSet);
    ini.WriteInteger("DataStructure", "Entrust", v.Entrust);
    ini.WriteInteger("LogFile", "RecvSend", v.RecvSend);
    ini.UpdateFile();
}

void ApplySymbolLayout(TVersionsIni& v, bool useOrderSymbols)
{
    if (!useOrderSymbols || v.Symbol == CurrentSymbolLayout)
        return;
    for (TExchangeSerial& e : v.Exchanges)
        std::memset(e.Stamp, 0, sizeof e.Stamp);
}

std::int32_t ClampMultiOrder(std::int32_t value)
{
    if (value < 0)
        return 1;
    return value > 20 ? 20 : value;
}

const char* CertKindCode(std::int32_t kind)
{
    static const char* const kCodes[26] = {"FSN", "FSP", "STN", "STP", "TCN", "EC",  "VSN", "VSP", "AKN",
                                           "KM",  "CAN", "CAP", "SIN", "SIP", "HTN", "HTP", "DCN", "DCP",
                                           "MGN", "MGP", "YTN", "YTP", "TCN", "TCP", "JSN", "JSP"};
    return kind >= 1 && kind <= 26 ? kCodes[kind - 1] : "";
}

void LoadSystemIni(const std::string& path, TSystemSettings& s)
{
    TMemIniFile ini(path);
    s.Software = ini.ReadString("System", "Software", "murzo");
    s.BrokerName = ini.ReadString("System", "BrokerName", "KVT");
    s.LogType = ini.ReadInteger("System", "LogType", 0);
    s.UseCertificate = ini.ReadInteger("Property", "UseCertificate", 0);
    s.PromptCertFileImport = ini.ReadBool("Property", "PromptCertFileImport", false);
    s.CheckSalesClerkOnly = ini.ReadBool("Property", "CheckSalesClerkOnly", false);
    s.CheckSignature = ini.ReadBool("Property", "CheckSignature", false);
    s.CheckCertExp = ini.ReadBool("Property", "CheckCertExp", false);
    s.MultiOrder = ClampMultiOrder(ini.ReadInteger("Property", "MultiOrder", 1));
    s.VellonMode = ini.ReadBool("Property", "VellonMode", false);
    s.QMPTFuture = ini.ReadBool("Property", "QMPTFuture", false);
    s.AutoQueryReport = ini.ReadBool("Property", "AutoQueryReport", false);
    s.SerialNumberEnabled = ini.ReadBool("Property", "SerialNumberEnabled", false);
    s.RiskManageEnabled = ini.ReadBool("Property", "RiskManageEnabled", false);
    s.QueryReserveProfit = ini.ReadBool("Property", "QueryReserveProfit", false);
    s.CollectReportEnabled = ini.ReadBool("Property", "CollectReportEnabled", false);
    s.BatchDeleteOrder = ini.ReadBool("Property", "BatchDeleteOrder", false);
    s.UseOrderSymbols = ini.ReadBool("Property", "UseOrderSymbols", false);
    s.BreakAfterSend = ini.ReadBool("Property", "BreakAfterSend", true);
    s.NoDayTradeBuy = ini.ReadBool("Property", "NoDayTradeBuy", true);
    s.ClearEntrustAsReq = ini.ReadBool("Property", "ClearEntrustAsReq", false);
    s.CertKindCode = CertKindCode(s.UseCertificate);
}

void LoadConfigIni(const std::string& path, TConsoleSettings& c)
{
    TMemIniFile ini(path);
    c.Left = ini.ReadInteger("LogData", "Left", 0);
    c.Top = ini.ReadInteger("LogData", "Top", 0);
    c.Right = ini.ReadInteger("LogData", "Right", 500);
    c.Bottom = ini.ReadInteger("LogData", "Bottom", 220);
    c.Selftest = ini.ReadBool("LogData", "Selftest", false);
    c.Enabled = ini.ReadBool("LogData", "Enabled", false);
}

void SaveConfigIni(const std::string& path, const TConsoleSettings& c)
{
    TMemIniFile ini(path);
    ini.WriteInteger("LogData", "Left", c.Left);
    ini.WriteInteger("LogData", "Top", c.Top);
    ini.WriteInteger("LogData", "Right", c.Right);
    ini.WriteInteger("LogData", "Bottom", c.Bottom);
    ini.WriteBool("LogData", "Enabled", c.Enabled);
    ini.UpdateFile();
}

namespace {
int TypeSlot(char type)
{
    switch (type) {
    case 'T':
        return 0;
    case 'F':
        return 1;
    case 'M':
        return 2;
    case 'S':
        return 3;
    default:
        return -1;
    }
}

template <std::size_t N>
void AppendField(char (&field)[N], std::size_t& used, const char* text, std::size_t length)
{
    for (std::size_t i = 0; i < length && used + 1 < N; ++i)
        field[used++] = text[i];
    field[used] = '\0';
}
} // namespace

void TCertSubjectRules::Load(const std::string& path, const std::string& brokerName)
{
    TMemIniFile ini(path);
    static const char* const kKeys[4] = {"CertSignLibKeyT", "CertSignLibKeyF", "CertSignLibKeyM", "CertSignLibKeyS"};
    for (int i = 0; i < 4; ++i)
        keys_[i] = ini.ReadString(brokerName, kKeys[i], "");
    lines_.clear();
    TStringList values;
    ini.ReadSectionValues(brokerName, &values);
    for (int i = 0; i < values.Count(); ++i)
        lines_.emplace_back(values.Names(i), values.ValueFromIndex(i));
}

const std::string& TCertSubjectRules::KeyCharacters(char accountType) const
{
    static const std::string none;
    const int slot = TypeSlot(accountType);
    return slot < 0 ? none : keys_[slot];
}

void TCertSubjectRules::BuildSubject(records::AccountRecord& account, char keyCharacter) const
{
    std::memset(account.CertSubject, 0, sizeof account.CertSubject);
    std::size_t used = 0;
    for (const auto& [name, value] : lines_) {
        if (name.size() < 1 || name[0] != account.AccountType)
            continue;
        if (keyCharacter && (name.size() < 2 || name[1] != keyCharacter))
            continue;
        if (!value.empty() && value[0] == '$') {
            switch (std::atoi(value.c_str() + 1)) {
            case 4:
                AppendField(account.CertSubject, used, account.BranchCode,
                            strnlen(account.BranchCode, sizeof account.BranchCode));
                break;
            case 5:
                AppendField(account.CertSubject, used, account.AccountNo,
                            strnlen(account.AccountNo, sizeof account.AccountNo));
                break;
            case 28:
                AppendField(account.CertSubject, used, account.UserId, strnlen(account.UserId, sizeof account.UserId));
                break;
            default:
                break;
            }
        } else if (!value.empty() && value[0] == '#') {
            const char c = static_cast<char>(std::atoi(value.c_str() + 1));
            AppendField(account.CertSubject, used, &c, 1);
        } else {
            AppendField(account.CertSubject, used, value.data(), value.size());
        }
    }
}

std::uint32_t DecimalDate(TDateTime date)
{
    int y = 0, m = 0, d = 0;
    DecodeDate(date, y, m, d);
    return static_cast<std::uint32_t>(y * 10000 + m * 100 + d);
}
