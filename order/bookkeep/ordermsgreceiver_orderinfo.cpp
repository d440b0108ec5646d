// TOrderMsgReceiver: the quote symbol an international futures code stands for, and the account
// order of the user's account set-up file.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orderacct.h"
#include "common/orderexch.h"
#include "common/orderinterface.h"
#include "common/quoteinterface.h"
#include "common/records/codepagetext.h"
#include "common/records/orderentryblock.h"
#include "common/records/orderinforecord.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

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
        // A symbol that may not be ordered (an index, a generic near or far month) comes back as
        // it is, after its message.
        if (!CheckValidCategory(symbol, 1))
            return symbol;
        if (records::TQuoteSymbolRecord* month = FindSetMon(symbol))
            return month;
        if (records::TQuoteSymbolRecord* month = FindLastSetMon(symbol))
            return month;
        return symbol;
    }
    return nullptr;
}

namespace {

// A decimal text of the block as a number (0 for anything else).
std::int32_t Number(const std::string& text)
{
    return static_cast<std::int32_t>(std::strtol(text.c_str(), nullptr, 10));
}

} // namespace

bool TOrderMsgReceiver::TransOrderInfo(records::TOrderInfoRecord* info, void* entryBlock)
{
    auto* block = static_cast<records::TOrderEntryBlock*>(entryBlock);
    if (!block || !info)
        return false;
    const char productClass = block->ProductClass[0];
    TOrderAcct account(block->Account);

    *info = records::TOrderInfoRecord{};
    info->PairKey = block->AccountPair ? FieldText(block->AccountPair->PairKey) : records::CodePageText();
    info->Price = records::CodePageText("0");

    // A contract whose last trading day lies before its exchange's trade date takes no order;
    // the first symbol is named when both have expired.
    for (records::SymbolRecord* symbol : {block->FirstSymbol, block->SecondSymbol}) {
        if (!symbol)
            continue;
        const records::ExchangeInfoRecord* exchange = GetOrdExchangeEx(productClass, symbol);
        const auto last = static_cast<std::uint32_t>(symbol->LastTradeDate);
        if (last == 0 || !exchange || last >= static_cast<std::uint32_t>(exchange->TradeDate))
            continue;
        const std::string date = TransDateTime(symbol->LastTradeDate, '/', nullptr);
        std::string text;
        try {
            text = Format(Text(222), date);
        } catch (...) {
            text = Text(222) + " " + date; // a language text that is no format still names the date
        }
        TApplication* app = application_ ? application_ : ownApplication_;
        const BYTE was = errMsgStatus_;
        errMsgStatus_ = 1;
        MessageBox(app ? app->Handle() : HWND(0), text.c_str(), Text(223).c_str(), MB_OK | MB_ICONWARNING | MB_TOPMOST);
        errMsgStatus_ = was;
        return false;
    }

    // " 0a" and " 0b" are price words of the form that the order carries as " 0".
    const std::string price = FieldText(block->Price).bytes;
    if (price == " 0a" || price == " 0b")
        records::PutField(block->Price, " 0");
    records::PutField(block->BranchCode, account.GetBranchCode().bytes);
    records::PutField(block->AccountNo, account.GetAccountNo().bytes);
    records::PutField(block->AccountType, std::string(1, account.GetAccountType()).c_str());
    records::PutField(block->FunctionCode, "I");

    const records::SymbolRecord* first = block->FirstSymbol;
    const std::uint16_t exchange = first ? first->Key.exc : 0;
    info->BranchCode = account.GetBranchCode();
    info->AccountNo = account.GetAccountNo();
    info->AccountType = static_cast<std::uint8_t>(account.GetAccountType());
    info->FunctionCode = 'I';
    info->ByteB = static_cast<std::uint8_t>(block->ByteB[0]);
    info->ProductClass = productClass;
    if (first) {
        info->Exchange = static_cast<std::int16_t>(first->Key.exc);
        info->SubExchange = static_cast<std::int16_t>(first->Key.sexc);
    }
    info->SymbolCode = FieldText(block->SymbolCode);
    info->Quantity = Number(FieldText(block->Quantity).bytes);
    const std::string cut = FieldText(block->Price).bytes;
    info->Price = records::CodePageText(cut.empty() ? std::string("0") : cut);
    info->ByteD = static_cast<std::uint8_t>(block->ByteD[0]);
    info->TextF = FieldText(block->TextF);
    if (exchange == 1 || exchange == 2 || exchange == 12)
        info->CompoundCode = FieldText(block->CompoundCode);
    info->SecondLeg = FieldText(block->SecondLeg);
    info->ExtraByte1 = block->Extra[1];
    info->ExtraByte2 = block->Extra[2];
    info->TextC = FieldText(block->TextC);
    info->ValueA = Number(FieldText(block->ValueA).bytes);
    info->ValueG = Number(FieldText(block->ValueG).bytes);
    info->TextE = FieldText(block->TextE);
    info->TextH = FieldText(block->TextH);
    info->YesNoFlag = block->CompoundCode[1] == 'Y' ? 'Y' : 'N';
    if (productClass == 'S' && first)
        info->Denominator = TOrdSym(block->FirstSymbol).GetDenominator();
    if (exchange == 1) {
        // The text from the sixth byte of the extra area, bounded by the area.
        const char* extra = reinterpret_cast<const char*>(block->Extra + 5);
        info->ExtraText = records::CodePageText(std::string(extra, strnlen(extra, sizeof block->Extra - 5)));
        info->WarningLevel = block->Extra[21];
    }
    return true;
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
