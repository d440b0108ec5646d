// TOrderMsgReceiver: the small order-record helpers the order windows ask through the exports:
// second legs and compound orders, product-class codes, BrokerLink's exchange records for a
// class and symbol, international-futures categories and their trust modes, the sync record.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"

#include "common/contracts/linkmessages.h"
#include "common/orders/entrust.h"
#include "common/orders/orderexch.h"
#include "common/bindings/orderinterface.h"
#include "common/orders/orderreport.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/quotes/symbol.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The text between the first '_' of a second-leg text and the next '_' (or the end); false when
// the text has no '_'.
bool SecondPart(const std::string& leg, std::string& part)
{
    const std::size_t first = leg.find('_');
    if (first == std::string::npos)
        return false;
    const std::size_t next = leg.find('_', first + 1);
    part = leg.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1);
    return true;
}

// A two-leg order: a 10-character compound code says so by its 8th and 9th characters, any other
// by a second-leg text.
bool IsCompound(const std::string& compound, const std::string& leg)
{
    if (compound.size() == 10)
        return compound.compare(7, 2, "00") != 0;
    return !leg.empty();
}

void AppendItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

} // namespace

std::int32_t TOrderMsgReceiver::HasSecondStockA(records::EntrustRecord* report) const
{
    if (!report)
        return 0;
    const std::string leg = TEntrust(report).GetSecondLeg().bytes;
    std::string part;
    return !leg.empty() && SecondPart(leg, part) && !part.empty() ? 1 : 0;
}

bool TOrderMsgReceiver::HasSecondStockB(TOrderForm* ticket, char* buffer) const
{
    if (!ticket || ticket->SecondLeg.empty())
        return false;
    std::string part;
    if (!SecondPart(ticket->SecondLeg.bytes, part))
        return false;
    if (buffer)
        CopyOutText(part, buffer);
    return !part.empty();
}

bool TOrderMsgReceiver::GetSecondSymbol(records::EntrustRecord* report, char* buffer) const
{
    if (!report)
        return false;
    const std::string leg = TEntrust(report).GetSecondLeg().bytes;
    if (leg.empty())
        return false;
    std::string part;
    SecondPart(leg, part);
    if (buffer)
        CopyOutText(part, buffer);
    return true;
}

bool TOrderMsgReceiver::HasSecondStockforHORDRPT(records::ReportEntry* entry) const
{
    return entry && TOrderReport(entry).GetLegSymbolRecord(1) != nullptr;
}

bool TOrderMsgReceiver::IsCompoundEntrustA(TOrderForm* ticket) const
{
    return ticket && IsCompound(ticket->CompoundCode.bytes, ticket->SecondLeg.bytes);
}

bool TOrderMsgReceiver::IsCompoundEntrustB(records::EntrustRecord* report) const
{
    if (!report)
        return false;
    TEntrust entrust(report);
    return IsCompound(entrust.GetCompoundCode().bytes, entrust.GetSecondLeg().bytes);
}

BYTE TOrderMsgReceiver::TranTypeCToL(char productClass) const
{
    switch (productClass) {
    case 'C':
        return 1;
    case 'F':
        return 2;
    case 'D':
        return 3;
    case 'T':
        return 7;
    case 'O':
        return 8;
    case 'E':
        return 10;
    case 'L':
        return 13;
    case 'S':
        return 16;
    default:
        return 0;
    }
}

void TOrderMsgReceiver::GetExchangeByTran(char productClass, std::int16_t* exchange, std::int16_t* secondExchange,
                                          std::int32_t value) const
{
    std::int16_t first = 1, second = -1;
    switch (productClass) {
    case 'T':
        first = 2;
        break;
    case 'O':
        first = 2;
        second = 3;
        break;
    case 'S':
        if (value == 0) {
            first = 16;
            second = 2;
        } else if (value == 1) {
            first = 11;
            second = 3;
        } else if (value == 2) {
            first = 18;
            second = 11;
        } else {
            return; // other variants leave both as they were
        }
        break;
    default:
        break;
    }
    if (exchange)
        *exchange = first;
    if (secondExchange)
        *secondExchange = second;
}

records::ExchangeInfoRecord* TOrderMsgReceiver::OrdExchangeByKey(char productClass, bool hasSymbol,
                                                                 std::uint16_t exchange, std::uint16_t subExchange,
                                                                 const std::string& commodity) const
{
    if (!hasSymbol) {
        // International futures need a symbol; any other class takes the first exchange record
        // of its letter.
        if (productClass == 'S' || !brokerlink::ListOrderExchInfo)
            return nullptr;
        std::vector<void*> infos;
        brokerlink::ListOrderExchInfo(&AppendItem, &infos);
        for (void* info : infos) {
            if (TOrderExch(static_cast<records::ExchangeInfoRecord*>(info)).GetExchangeCode() == productClass)
                return static_cast<records::ExchangeInfoRecord*>(info);
        }
        return nullptr;
    }
    const std::uint8_t kind = static_cast<std::uint8_t>(TranTypeCToL(productClass));
    records::ExchangeInfoRecord* found = brokerlink::FindExchangeInfo(exchange, subExchange, kind, commodity);
    if (!found && productClass == 'S') {
        // A foreign commodity without a record of its own trades under its exchange's "ALL".
        found = brokerlink::FindExchangeInfo(exchange, subExchange, kind, "ALL");
    }
    return found;
}

records::ExchangeInfoRecord* TOrderMsgReceiver::GetOrdExchange(char productClass,
                                                               records::TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return OrdExchangeByKey(productClass, false, 0, 0, std::string());
    TSymbol quote(symbol);
    return OrdExchangeByKey(productClass, true, quote.GetKey().exc, quote.GetKey().sexc,
                            quote.GetCommodityCode().bytes);
}

records::ExchangeInfoRecord* TOrderMsgReceiver::GetOrdExchangeEx(char productClass,
                                                                 records::SymbolRecord* orderSymbol) const
{
    if (!orderSymbol)
        return OrdExchangeByKey(productClass, false, 0, 0, std::string());
    TOrdSym order(orderSymbol);
    return OrdExchangeByKey(productClass, true, order.GetKey().exc, order.GetKey().sexc,
                            order.GetCommodityCode().bytes);
}

records::TExchCateData* TOrderMsgReceiver::GetIntFutExch(records::SymbolRecord* orderSymbol) const
{
    if (!orderSymbol || !brokerlink::ListExchCategory)
        return nullptr;
    std::vector<void*> categories;
    brokerlink::ListExchCategory(&AppendItem, &categories);
    if (categories.empty())
        return nullptr;
    TOrdSym order(orderSymbol);
    records::ProductRecord* product = order.GetAdvSymInfoRecord();
    // Without its product there is no product code to look for.
    if (!product)
        return nullptr;
    TAdvSymInfo info(product);
    const records::TSymbolKey& key = info.GetKey();
    const std::string wanted = "|" + std::string(records::FieldView(key.sno)) + "|";
    TExchCate category;
    for (void* item : categories) {
        category.Attach(item);
        // A category covers the symbols of its own exchange; its sub-exchange is no exchange number.
        if (category.GetKind() == 0 || category.IsTopLevel() ||
            static_cast<std::uint16_t>(category.GetExchange()) != key.exc)
            continue;
        // The member key lists the category code and its members, each after a '|'; the last one
        // is closed here so that it matches like the others.
        std::string members = category.GetMemberKey().bytes;
        if (members.empty() || members.back() != '|')
            members += '|';
        if (members.find(wanted) != std::string::npos)
            return static_cast<records::TExchCateData*>(item);
    }
    return nullptr;
}

bool TOrderMsgReceiver::HasTrustMode(records::TExchCateData* category, const char* mode) const
{
    if (!category || !mode)
        return false;
    std::vector<void*> entries;
    TExchCate(category).ForEachTrustType(&AppendItem, &entries);
    TTrustType trust;
    for (void* entry : entries) {
        trust.Attach(entry);
        if (trust.IsEnabled() && Trim(trust.GetModeText().bytes) == mode)
            return true;
    }
    return false;
}

bool TOrderMsgReceiver::AddSyncData(TSyncItem* out, std::int32_t id, std::int32_t size, void* data) const
{
    if (!out || size == 0 || !data)
        return false;
    out->Id = id;
    out->Size = size;
    out->Data = data;
    return true;
}
