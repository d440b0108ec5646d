/*
 * Turns the window's panel ratio, field mode and account into INI text and back.
 * WritePosProfitParam stores its arguments as given, and the range checks sit in
 * ReadPosProfitParam. Both sides must use the same section, key and mode names, or a saved value
 * silently falls back to its default. A bad account leaves AccountKey empty while the ratio and
 * mode are still taken.
 */
#include "modules/intradaybook/posprofitparam.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cmath>

std::optional<TPosProfitParam> ReadPosProfitParam(const std::string& text, double currentRatio)
{
    TStringList lines;
    lines.SetText(text);
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    // A missing head reads as "--", so empty or foreign text ends here too.
    if (ini.ReadString("ParamHead", "ModuleName", "--") != kPosProfitModuleName)
        return std::nullopt;
    TPosProfitParam p;
    const double ratio = ini.ReadFloat(kPosProfitModuleName, "PanelBottomHeightRatio", currentRatio);
    // With a current ratio of 0.3, a stored 0.97 gives 0.3, while 0.95 itself is accepted.
    p.Ratio = std::isfinite(ratio) && ratio >= 0.05 && ratio <= 0.95 ? ratio : currentRatio;
    p.Whole = ini.ReadString(kPosProfitModuleName, "FieldMode", "FavorDtrField") == "WholeDtrField";
    const int type = ini.ReadInteger(kPosProfitModuleName, "AcctType", 0);
    const std::string branch = ini.ReadString(kPosProfitModuleName, "BranchNo", "");
    const std::string account = ini.ReadString(kPosProfitModuleName, "Account", "");
    if (branch.size() >= 3 && branch.size() <= 15 && account.size() >= 7 && account.size() <= 15 && type >= 0 &&
        type <= 255) {
        // Zeroed first, so bytes the fields leave unwritten are the same for equal accounts.
        records::AccountHeader key{};
        records::PutField(key.BranchCode, branch);
        records::PutField(key.AccountNo, account);
        key.AccountType = static_cast<char>(type);
        p.AccountKey = std::string(reinterpret_cast<const char*>(&key), sizeof key);
    }
    return p;
}

std::string WritePosProfitParam(double ratio, bool whole, char accountType, const std::string& branch,
                                const std::string& account)
{
    TMemIniFile ini("");
    ini.WriteString("ParamHead", "ModuleName", kPosProfitModuleName);
    ini.WriteFloat(kPosProfitModuleName, "PanelBottomHeightRatio", ratio);
    ini.WriteString(kPosProfitModuleName, "FieldMode", whole ? "WholeDtrField" : "FavorDtrField");
    // The unsigned cast writes a type byte above 127 as 128 to 255; a negative number would fail
    // the reader's range check.
    ini.WriteInteger(kPosProfitModuleName, "AcctType", static_cast<unsigned char>(accountType));
    ini.WriteString(kPosProfitModuleName, "BranchNo", branch);
    ini.WriteString(kPosProfitModuleName, "Account", account);
    TStringList lines;
    ini.GetStrings(&lines);
    return lines.Text();
}
