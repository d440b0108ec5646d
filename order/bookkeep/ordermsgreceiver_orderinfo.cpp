// TOrderMsgReceiver: the quote symbol an international futures code stands for, and the account
// order of the user's account set-up file.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orderinterface.h"
#include "common/quoteinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/textcodec.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

using records::FieldText;

namespace {

void AppendItem(void* item, void* data)
{
    if (item)
        static_cast<std::vector<void*>*>(data)->push_back(item);
}

} // namespace

records::TQuoteSymbolRecord* TOrderMsgReceiver::FindIntFutSymbol(const char* code) const
{
    if (!code || intFutExchanges_.empty() || !pricelink::FindSymbol)
        return nullptr;
    // At most 19 characters in capitals; the second byte of a double-byte character stays.
    const std::string wanted = plat::Cp950UpperCase(plat::Cp950CutToWidth(code, sizeof records::TSymbolKey::sno - 1));
    for (const std::uint16_t exchange : intFutExchanges_) {
        if (exchange <= 2 || exchange == 12)
            continue;
        records::TSymbolKey key{};
        key.exc = exchange;
        key.sexc = 0xFFFF;
        records::CopyFixedText(key.sno, wanted.data(), wanted.size());
        records::TQuoteSymbolRecord* symbol = pricelink::FindSymbol(&key);
        if (!symbol)
            continue;
        if (records::TQuoteSymbolRecord* month = FindSetMon(symbol))
            return month;
        if (records::TQuoteSymbolRecord* month = FindLastSetMon(symbol))
            return month;
        return symbol;
    }
    return nullptr;
}

bool TOrderMsgReceiver::SortBySetAccount(TList* list) const
{
    if (!list || !brokerlink::OrderFirstAccount)
        return false;
    const records::TOrderLoginRecord* first = brokerlink::OrderFirstAccount();
    if (!first)
        return false;
    // The file is named after the log-in: its identity, or its branch and account. The name
    // comes from the server and must stay a plain file name inside the settings folder.
    const std::string name = first->LoginKind == ' '
        ? FieldText(first->IdentityNo).bytes + "_SetAct.ini"
        : FieldText(first->CompanyCode).bytes + "-" + FieldText(first->AccountNo).bytes + "_SetAct.ini";
    if (name.find_first_of("/\\") != std::string::npos)
        return false;
    const std::optional<std::string> path = plat::SafeJoin(SettingsFolder(), plat::Cp950ToUtf8(name));
    std::error_code ec;
    if (!path || !std::filesystem::is_regular_file(*path, ec))
        return false;

    list->Clear();
    std::vector<void*> groups;
    if (brokerlink::ListAccountGroup)
        brokerlink::ListAccountGroup(&AppendItem, &groups);
    TMemIniFile ini(*path);
    TStringList keys;
    for (void* item : groups) {
        const auto* group = static_cast<const records::AccountGroupRecord*>(item);
        std::string section = plat::Cp950ToUtf8(FieldText(group->GroupName).bytes);
        if (section.empty())
            section = "00000000000";
        keys.Clear();
        ini.ReadSection(section, &keys);
        for (int i = 0; i < keys.Count(); ++i) {
            const std::string key = keys[i];
            if (ini.ReadString(section, key, "0") == "0")
                continue;
            // branch_account_kind, the kind as the account type's character code.
            const std::string text = plat::Utf8ToCp950(key);
            const std::size_t a = text.find('_');
            const std::size_t b = a == std::string::npos ? std::string::npos : text.find('_', a + 1);
            records::AccountHeader header{};
            if (a != std::string::npos) {
                const std::string branch = text.substr(0, a);
                const std::string account = text.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1);
                if (!records::CopyFixedText(header.BranchCode, branch.data(), branch.size()) ||
                    !records::CopyFixedText(header.AccountNo, account.data(), account.size()))
                    continue;
                if (b != std::string::npos)
                    header.AccountType = static_cast<char>(std::atoi(text.c_str() + b + 1));
            }
            if (!brokerlink::OrderAcctPair)
                continue;
            if (records::AccountPairRecord* pair = brokerlink::OrderAcctPair(reinterpret_cast<const char*>(&header)))
                list->Add(pair);
        }
    }
    return list->Count() > 0;
}
