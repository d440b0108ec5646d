// TOrderMsgReceiver: the quote symbol an international futures code stands for, and the account
// order of the user's account set-up file.
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/orders/orderacct.h"
#include "common/orders/orderexch.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/records/codepagetext.h"
#include "common/orders/orderform.h"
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

bool TOrderMsgReceiver::TransOrderInfo(TOrderForm* ticket, records::TOrderInfoRecord* record)
{
    if (!record || !ticket)
        return false;
    const char productClass = record->ProductClass[0];
    TOrderAcct account(record->Account);

    // A fresh ticket keeps its own two leading flags.
    TOrderForm().CopyTo(ticket);
    ticket->PairKey = record->AccountPair ? FieldText(record->AccountPair->PairKey) : records::CodePageText();
    ticket->Price = records::CodePageText("0");

    // A contract whose last trading day lies before its exchange's trade date takes no order;
    // the first symbol is named when both have expired.
    for (records::SymbolRecord* symbol : {record->OrderSymbol, record->SecondSymbol}) {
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
    const std::string price = FieldText(record->Price).bytes;
    if (price == " 0a" || price == " 0b")
        records::PutField(record->Price, " 0");
    records::PutField(record->BranchCode, account.GetBranchCode().bytes);
    records::PutField(record->AccountNo, account.GetAccountNo().bytes);
    records::PutField(record->AccountType, std::string(1, account.GetAccountType()).c_str());
    records::PutField(record->FunctionCode, "I");

    const records::SymbolRecord* first = record->OrderSymbol;
    const std::uint16_t exchange = first ? first->Key.exc : 0;
    ticket->BranchCode = account.GetBranchCode();
    ticket->AccountNo = account.GetAccountNo();
    ticket->AccountType = account.GetAccountType();
    ticket->FunctionCode = 'I';
    ticket->TradeType = record->TradeType[0];
    ticket->ProductClass = productClass;
    if (first) {
        ticket->Exchange = static_cast<std::int16_t>(first->Key.exc);
        ticket->SubExchange = static_cast<std::int16_t>(first->Key.sexc);
    }
    ticket->Symbol = FieldText(record->SymbolCode);
    ticket->OrderQty = Number(FieldText(record->Quantity).bytes);
    const std::string cut = FieldText(record->Price).bytes;
    ticket->Price = records::CodePageText(cut.empty() ? std::string("0") : cut);
    ticket->Side = record->Side[0];
    ticket->TimeInForce = FieldText(record->TimeInForce);
    if (exchange == 1 || exchange == 2 || exchange == 12)
        ticket->CompoundCode = FieldText(record->Attribute);
    ticket->SecondLeg = FieldText(record->SecondLeg);
    ticket->OrderKind1 = record->OrderKind[0];
    ticket->OrderKind2 = record->OrderKind[1];
    ticket->TransactionNo = FieldText(record->Text340);
    ticket->SecondQty = Number(FieldText(record->QuantityCopy).bytes);
    ticket->StopType = Number(FieldText(record->StopType).bytes);
    ticket->StopPrice = FieldText(record->StopPrice);
    ticket->PriceType = FieldText(record->PriceType);
    ticket->TradeTypeMark = record->Attribute[1] == 'Y' ? 'Y' : 'N';
    if (productClass == 'S' && first)
        ticket->Denominator = TOrdSym(record->OrderSymbol).GetDenominator();
    if (exchange == 1) {
        ticket->HolderCode = FieldText(record->HolderCode);
        ticket->WarningLevel = record->WarningCode;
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
