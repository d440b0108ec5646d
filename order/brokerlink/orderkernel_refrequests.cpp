// The symbol and reference requests (members of TOrderKernel declared in orderkernel.h): symbol
// downloads per exchange with their companions, products, price tables, categories, field
// references, the trade group, the branch table, and the query of one symbol. A full request
// asks for everything; an incremental one sends the stamp of what this client holds.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/riskmanager.h"

#include "common/quotes/format009.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/datetime.h"

#include <cmath>
#include <cstdio>
#include <cstring>

using namespace records;

namespace {

constexpr const char* kNoStamp = "00000000000000";
// What a category or field-reference request sends when no table is held.
constexpr const char* kFirstStamp = "20080101000000";

std::int32_t Packed(std::uint32_t exchange, std::uint32_t subExchange = 0xFFFFu)
{
    return static_cast<std::int32_t>((exchange & 0xFFFFu) | subExchange << 16);
}

std::string StampOr(const std::string& stored, const char* fallback)
{
    return stored.size() < 14 ? std::string(fallback) : stored;
}

} // namespace

bool TOrderKernel::RequestExchangeSymbols(std::int32_t exchange, bool full)
{
    if (!TReferenceData::ValidExchange(exchange))
        return false;
    std::string stamp;
    std::string brokerStamp;
    {
        std::lock_guard lock(serialMutex_);
        TExchangeSerial& e = versions_.Exchanges[exchange];
        const std::string held(e.Stamp, strnlen(e.Stamp, sizeof e.Stamp));
        stamp = full || held.size() < 14 ? std::string("0") : held;
        e.Requested = 1;
        e.Changed = 0;
        e.Unsaved = 0;
        brokerStamp = full ? std::string(kNoStamp) : versions_.RdBrokerSN;
    }
    const bool risk = system_.RiskManageEnabled;
    char body[300];
    auto send = [&](int function, std::int32_t packed, const std::string& text, bool riskPart = false) {
        BuildRequestBody(function, nullptr, nullptr, packed, text.c_str(), body, sizeof body, riskPart);
        return SendCommand(body);
    };
    if (!system_.UseOrderSymbols) {
        // Without symbol downloads only the stock exchange's risk data is asked for.
        if (exchange != 1 || !risk)
            return false;
        return send(18, -1, full ? std::string(kNoStamp) : riskManager_->SettingsSerial());
    }
    bool sent = send(5, Packed(static_cast<std::uint32_t>(exchange)), stamp, exchange == 1 && risk);
    if (exchange == 1) {
        sent = send(5, Packed(1, 4), stamp);
        sent = send(27, Packed(1, 4), brokerStamp);
        if (risk) {
            sent = send(18, -1, full ? std::string(kNoStamp) : riskManager_->SettingsSerial());
            sent = send(18, Packed(1, 0), full ? std::string(kNoStamp) : riskManager_->SymbolsSerial());
        }
    } else if (exchange == 2) {
        for (std::uint32_t sub : {5u, 6u, 7u})
            sent = send(5, Packed(2, sub), stamp);
    }
    return sent;
}

bool TOrderKernel::RequestSymbols(bool full)
{
    std::vector<std::int32_t> inUse;
    {
        std::lock_guard lock(serialMutex_);
        for (std::int32_t i = 0; i < ExchangeSlots; ++i)
            if (versions_.Exchanges[i].Requested)
                inUse.push_back(i);
    }
    bool sent = false;
    for (std::int32_t exchange : inUse)
        sent = RequestExchangeSymbols(exchange, full);
    return sent;
}

bool TOrderKernel::RequestSymbolRelation(bool full)
{
    if (!system_.UseOrderSymbols)
        return true;
    std::int32_t version = 0;
    {
        std::lock_guard lock(serialMutex_);
        if (full)
            versions_.FutTable = 0;
        version = versions_.FutTable;
    }
    char body[300];
    const std::string text = std::to_string(version);
    for (std::uint32_t sub : {0xFFFFu, 5u, 6u, 7u}) {
        BuildRequestBody(4, nullptr, nullptr, Packed(2, sub), text.c_str(), body, sizeof body);
        SendCommand(body);
    }
    return true;
}

bool TOrderKernel::RequestPriceTable(bool full)
{
    if (!system_.UseOrderSymbols)
        return true;
    const std::string version = full ? std::string("0") : format009_->GetTickBeatStamp(2);
    char body[300];
    BuildRequestBody(14, nullptr, nullptr, 0, version.c_str(), body, sizeof body);
    return SendCommand(body);
}

bool TOrderKernel::RequestExchCategory(bool full)
{
    std::string stamp = kFirstStamp;
    if (full) {
        reference_->ClearCategoryFlags();
    } else {
        std::lock_guard lock(serialMutex_);
        stamp = StampOr(versions_.ExchCateSN, kFirstStamp);
    }
    char body[300];
    BuildRequestBody(25, nullptr, nullptr, 0, stamp.c_str(), body, sizeof body);
    const bool sent = SendCommand(body);
    if (full)
        RequestTradeGroup(true);
    return sent;
}

bool TOrderKernel::RequestFieldReference(bool full)
{
    std::string stamp = kFirstStamp;
    if (full) {
        reference_->ClearFieldRefFlags();
    } else {
        std::lock_guard lock(serialMutex_);
        stamp = StampOr(versions_.FieldRefSN, kFirstStamp);
    }
    char body[300];
    BuildRequestBody(26, nullptr, nullptr, 0, stamp.c_str(), body, sizeof body);
    return SendCommand(body);
}

bool TOrderKernel::RequestTradeGroup(bool full)
{
    const std::string stamp = full ? std::string(kNoStamp) : StampOr(reference_->TradeGroupStamp(), kNoStamp);
    char body[300];
    BuildRequestBody(28, nullptr, nullptr, 0, stamp.c_str(), body, sizeof body);
    return SendCommand(body);
}

bool TOrderKernel::RequestBranchTable()
{
    const std::string stamp = BranchTableSerial();
    char body[300];
    BuildRequestBody(10, nullptr, nullptr, 0, stamp.c_str(), body, sizeof body);
    return SendCommand(body);
}

std::int32_t TOrderKernel::QueryOrderSymbol(const SymbolRecord* symbol)
{
    if (!symbol || !symbol->Key.sno[0])
        return 1;
    SymbolRecord* s = reference_->FindOrderSymbol(symbol->Key);
    if (!s)
        return 1;
    // The minute of the server's clock: the local time less the clock difference.
    double serverTime = Time() - ClockDifference();
    serverTime -= std::floor(serverTime);
    int hours = 0, minutes = 0, seconds = 0, ms = 0;
    DecodeTime(serverTime, hours, minutes, seconds, ms);
    const std::uint32_t minute = static_cast<std::uint32_t>(hours * 100 + minutes) + 1;
    if (s->QueryMinute == minute)
        return 2;

    // The account part: the first account that trades on the exchange.
    const int exchange = s->Key.exc;
    AccountRecord* account = nullptr;
    lists_.ForEach(TOrderListKind::OrderAccounts, [&](void* r) {
        auto* a = static_cast<AccountRecord*>(r);
        const bool fits = exchange == 1 ? (a->AccountType == 'T' || a->AccountType == 'M')
            : exchange == 2             ? (a->AccountType == 'F' || a->AccountType == 'M')
                                        : true;
        if (fits)
            account = a;
        return !fits;
    });
    std::string body = "1=2;2=2;51=" + std::to_string(s->Key.exc) + ";";
    if (s->Key.sexc != 0xFFFF)
        body += "52=" + std::to_string(s->Key.sexc) + ";";
    body += "13=" + records::FieldString(s->Key.sno) + ";";
    if (account) {
        body += "4=" + records::FieldString(account->BranchCode) + ";";
        body += "5=" + records::FieldString(account->AccountNo) + ";";
        body += "48=" + (account->AccountType ? std::string(1, account->AccountType) : std::string()) + ";";
    }
    if (!SendCommand(body.c_str()))
        return 2;
    s->QueryMinute = minute;
    return 0;
}
