// TOrderMsgReceiver: contract months and commodity look-ups over the quote and order clients'
// lists, and the expiry, deletion and residual-quantity answers of orders. Nothing is kept
// between calls: every look-up lists what it needs from the clients at the moment of the call.
#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/ordermsgreceiver.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/orders/orderexch.h"
#include "common/orders/orderform.h"
#include "common/orders/orderreport.h"
#include "common/quotes/relinfo.h"
#include "common/quotes/symbol.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/debugoutput.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

using records::FieldText;
using records::SymbolRecord;
using records::TQuoteSymbolRecord;
using records::TSymbolKey;

namespace {

constexpr std::uint16_t kAnySubExchange = 0xFFFF;
constexpr std::uint32_t kNearestMonth = 243;
constexpr std::uint32_t kLastMonth = 244;

void AppendItem(void* item, void* data)
{
    if (item)
        static_cast<std::vector<void*>*>(data)->push_back(item);
}

std::vector<void*> OrderSymbolsOf(std::uint16_t exchange, std::uint16_t subExchange)
{
    std::vector<void*> list;
    if (brokerlink::ListOrdSym)
        brokerlink::ListOrdSym(&AppendItem, exchange | (std::int32_t(subExchange) << 16), &list);
    return list;
}

std::vector<void*> QuoteSymbolsOf(std::uint16_t exchange)
{
    std::vector<void*> list;
    if (pricelink::CodeFinder)
        pricelink::CodeFinder(&AppendItem, exchange | (std::int32_t(kAnySubExchange) << 16), &list);
    return list;
}

TSymbolKey MakeKey(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    records::CopyFixedText(key.sno, code.data(), std::min(code.size(), sizeof key.sno - 1));
    return key;
}

// The text from position `from` on, empty when the text is shorter.
std::string From(const std::string& text, std::size_t from)
{
    return text.size() > from ? text.substr(from) : std::string();
}

// A text read whole as a decimal integer; nothing for any other text.
std::optional<long> WholeInteger(const std::string& text)
{
    if (text.empty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0')
        return std::nullopt;
    return value;
}

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A quote symbol's settlement month (SETMON) as a number: its text, else its value.
long SetMonValue(const TQuoteSymbolRecord* r)
{
    if (auto v = WholeInteger(FieldText(r->SetmText).bytes))
        return *v;
    return r->setm == 0xFFFFFFFFu ? 0 : static_cast<long>(r->setm);
}

std::string RelationCode(TQuoteSymbolRecord* r)
{
    TSymbol symbol(r);
    auto* relation = static_cast<records::TRelInfoRecord*>(symbol.GetRelationData());
    return relation ? FieldText(relation->Code).bytes : std::string();
}

records::ProductRecord* FindProduct(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!brokerlink::FindRelativeInfo)
        return nullptr;
    TSymbolKey key = MakeKey(exchange, subExchange, code);
    if (records::ProductRecord* product = brokerlink::FindRelativeInfo(&key))
        return product;
    key.sexc = kAnySubExchange;
    return brokerlink::FindRelativeInfo(&key);
}

TQuoteSymbolRecord* QuoteOfOrderSymbol(const SymbolRecord* orderSymbol)
{
    if (!orderSymbol || !pricelink::FindSymbol)
        return nullptr;
    TSymbolKey key = orderSymbol->Key;
    if (TQuoteSymbolRecord* found = pricelink::FindSymbol(&key))
        return found;
    key.sexc = kAnySubExchange;
    return pricelink::FindSymbol(&key);
}

} // namespace

// ---- live order symbols and their exchanges ----

records::ExchangeInfoRecord* TOrderMsgReceiver::ExchangeOfMarket(char letter, SymbolRecord* orderSymbol) const
{
    // A symbol-less look-up would answer the first exchange of the letter, not the symbol's.
    return orderSymbol ? GetOrdExchangeEx(letter, orderSymbol) : nullptr;
}

bool TOrderMsgReceiver::IsOrderExpired(SymbolRecord* orderSymbol) const
{
    if (!orderSymbol || orderSymbol->LastTradeDate == 0)
        return false;
    char letter = 'S';
    const std::uint16_t exchange = orderSymbol->Key.exc;
    if (exchange == 1) {
        letter = 'C';
    } else if (exchange == 2 || exchange == 12) {
        switch (orderSymbol->Key.sexc) {
        case 2:
        case 5:
        case 6:
        case 7:
            letter = 'T';
            break;
        case 3:
            letter = 'O';
            break;
        default:
            letter = 0;
            break;
        }
    }
    const records::ExchangeInfoRecord* info = ExchangeOfMarket(letter, orderSymbol);
    if (!info)
        return false;
    return static_cast<std::uint32_t>(orderSymbol->LastTradeDate) < static_cast<std::uint32_t>(info->TradeDate);
}

// ---- generic symbols to contracts ----

TQuoteSymbolRecord* TOrderMsgReceiver::NearestOfProduct(std::uint16_t exchange, std::uint16_t subExchange,
                                                        const std::string& commodity, bool latest) const
{
    SymbolRecord* taken = nullptr;
    std::optional<long> takenMonth;
    for (void* item : OrderSymbolsOf(exchange, subExchange)) {
        auto* s = static_cast<SymbolRecord*>(item);
        if (s->Key.exc != exchange || (subExchange != kAnySubExchange && s->Key.sexc != subExchange) ||
            !StartsWith(FieldText(s->Key.sno).bytes, commodity) || IsOrderExpired(s))
            continue;
        const std::optional<long> month = WholeInteger(FieldText(s->ContractMonth).bytes);
        if (!taken) {
            taken = s;
            takenMonth = month;
            continue;
        }
        // A month that is no number never replaces the one taken.
        if (month && (!takenMonth || (latest ? *month > *takenMonth : *month < *takenMonth))) {
            taken = s;
            takenMonth = month;
        }
    }
    return QuoteOfOrderSymbol(taken);
}

TQuoteSymbolRecord* TOrderMsgReceiver::FindMonthOfGeneric(TQuoteSymbolRecord* symbol, std::uint32_t typeCode,
                                                          bool latest) const
{
    if (!symbol || TSymbol(symbol).GetTypeCode() != typeCode)
        return nullptr;
    const std::string code = From(FieldText(symbol->Key.sno).bytes, symbol->Key.exc == 16 ? 3 : 2);
    const records::ProductRecord* product = FindProduct(symbol->Key.exc, symbol->Key.sexc, code);
    if (!product)
        return nullptr;
    return NearestOfProduct(product->Key.exc, product->Key.sexc, FieldText(product->Key.sno).bytes, latest);
}

TQuoteSymbolRecord* TOrderMsgReceiver::FindSetMon(TQuoteSymbolRecord* symbol) const
{
    return FindMonthOfGeneric(symbol, kNearestMonth, false);
}

TQuoteSymbolRecord* TOrderMsgReceiver::FindLastSetMon(TQuoteSymbolRecord* symbol) const
{
    return FindMonthOfGeneric(symbol, kLastMonth, true);
}

TQuoteSymbolRecord* TOrderMsgReceiver::FindSetMonbyGenSymbolB(const TSymbolKey* key) const
{
    if (!key)
        return nullptr;
    const std::string code = FieldText(key->sno).bytes.substr(0, 3);
    const records::ProductRecord* product = FindProduct(key->exc, key->sexc, code);
    if (!product)
        return nullptr;
    return NearestOfProduct(product->Key.exc, product->Key.sexc, FieldText(product->Key.sno).bytes, false);
}

namespace {

void TraceSymbol(TQuoteSymbolRecord* r)
{
    if (!plat::DebugOutputEnabled())
        return;
    TSymbol symbol(r);
    char line[256];
    std::snprintf(line, sizeof line, "<In %s %s  m = %d  s = %d  cate = %d Comment = %s buff = %s>",
                  FieldText(r->name).bytes.c_str(), FieldText(r->Key.sno).bytes.c_str(), int(r->Key.exc),
                  int(r->Key.sexc), int(symbol.GetTypeCode()), FieldText(r->comn).bytes.c_str(), "");
    OutputDebugString(line);
}

} // namespace

TQuoteSymbolRecord* TOrderMsgReceiver::FindSetMonbyGenSymbolA(TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return nullptr;
    const std::string commodity = FieldText(symbol->comn).bytes;
    const bool byCommodity = commodity.size() > 1;
    std::string root = commodity;
    if (!byCommodity) {
        const std::string code = FieldText(symbol->Key.sno).bytes;
        root = From(code, code.size() > 2 && code[2] == '2' ? 3 : 2);
    }
    TraceSymbol(symbol);
    TQuoteSymbolRecord* taken = nullptr;
    for (void* item : QuoteSymbolsOf(symbol->Key.exc)) {
        auto* r = static_cast<TQuoteSymbolRecord*>(item);
        if (r->Key.exc != symbol->Key.exc || r->Key.sexc != symbol->Key.sexc)
            continue;
        TraceSymbol(r);
        TSymbol candidate(r);
        if (candidate.GetListingState() != 0 || candidate.GetTypeCode() == kNearestMonth)
            continue;
        const bool matches =
            byCommodity ? FieldText(r->comn).bytes == root : StartsWith(FieldText(r->Key.sno).bytes, root);
        if (matches && (!taken || SetMonValue(r) < SetMonValue(taken)))
            taken = r;
    }
    return taken;
}

SymbolRecord* TOrderMsgReceiver::FindOrderMonth(SymbolRecord* orderSymbol, bool latest) const
{
    if (!orderSymbol)
        return nullptr;
    const std::string commodity = FieldText(orderSymbol->CommodityCode).bytes;
    const bool byCommodity = commodity.size() > 1;
    std::string root = commodity;
    if (!byCommodity) {
        const std::string code = FieldText(orderSymbol->Key.sno).bytes;
        root = From(code, code.size() > 2 && code[2] == '2' ? 3 : 2);
    }
    SymbolRecord* taken = nullptr;
    std::string takenMonth;
    for (void* item : OrderSymbolsOf(orderSymbol->Key.exc, kAnySubExchange)) {
        auto* s = static_cast<SymbolRecord*>(item);
        if (s->Key.exc != orderSymbol->Key.exc || s->Key.sexc != orderSymbol->Key.sexc)
            continue;
        const bool matches =
            byCommodity ? FieldText(s->CommodityCode).bytes == root : StartsWith(FieldText(s->Key.sno).bytes, root);
        if (!matches || IsOrderExpired(s))
            continue;
        const std::string month = FieldText(s->ContractMonth).bytes;
        if (!taken || (latest ? month > takenMonth : month < takenMonth)) {
            taken = s;
            takenMonth = month;
        }
    }
    return taken;
}

SymbolRecord* TOrderMsgReceiver::FindOrderSetMon(SymbolRecord* orderSymbol) const
{
    return FindOrderMonth(orderSymbol, false);
}

SymbolRecord* TOrderMsgReceiver::FindLastOrderSetMon(SymbolRecord* orderSymbol) const
{
    // The latest live contract month, as the name says and as FindLastSetMon answers for quote
    // symbols.
    return FindOrderMonth(orderSymbol, true);
}

// ---- refreshed commodities ----

int TOrderMsgReceiver::CompareSetMon(void* a, void* b)
{
    const auto* x = static_cast<const TQuoteSymbolRecord*>(a);
    const auto* y = static_cast<const TQuoteSymbolRecord*>(b);
    if (!x || !y)
        return 0;
    switch (x->Key.sexc) {
    case 2:
    case 3:
    case 5:
    case 6:
    case 7:
        return std::strncmp(x->SetmText, y->SetmText, sizeof x->SetmText);
    default:
        return 0;
    }
}

TQuoteSymbolRecord* TOrderMsgReceiver::ReflashCommodity(std::uint16_t exchange, std::uint16_t subExchange,
                                                        const std::string& relation, const std::string& code,
                                                        const std::string* strike, bool prefix, bool option) const
{
    if (exchange != 2 && exchange != 12)
        return nullptr;
    std::vector<TQuoteSymbolRecord*> candidates;
    for (void* item : QuoteSymbolsOf(exchange)) {
        auto* r = static_cast<TQuoteSymbolRecord*>(item);
        TSymbol symbol(r);
        if (r->Key.exc != exchange || r->Key.sexc != subExchange || symbol.GetListingState() != 0 ||
            symbol.GetTypeCode() == kNearestMonth || symbol.GetTypeCode() == kLastMonth)
            continue;
        const std::string own = RelationCode(r);
        if (prefix) {
            // B: the candidate's relation code begins the key's code.
            if (own.empty() || !StartsWith(code, own))
                continue;
            if (option) {
                const std::string mine = FieldText(r->Key.sno).bytes;
                if (From(code, own.size()).substr(0, 5) != From(mine, own.size()).substr(0, 5))
                    continue;
            }
        } else {
            if (own != relation)
                continue;
            if (option && strike && TOptSym(r).GetStrikeText().bytes != *strike)
                continue;
        }
        candidates.push_back(r);
    }
    if (candidates.empty())
        return nullptr;
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](TQuoteSymbolRecord* a, TQuoteSymbolRecord* b) { return CompareSetMon(a, b) < 0; });
    return candidates.front();
}

TQuoteSymbolRecord* TOrderMsgReceiver::ReflashFutCommodityA(TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return nullptr;
    return ReflashCommodity(symbol->Key.exc, symbol->Key.sexc, RelationCode(symbol), std::string(), nullptr, false,
                            false);
}

TQuoteSymbolRecord* TOrderMsgReceiver::ReflashFutCommodityB(const TSymbolKey* key) const
{
    if (!key)
        return nullptr;
    return ReflashCommodity(key->exc, key->sexc, std::string(), FieldText(key->sno).bytes, nullptr, true, false);
}

TQuoteSymbolRecord* TOrderMsgReceiver::ReflashOptCommodityA(TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return nullptr;
    const std::string strike = TOptSym(symbol).GetStrikeText().bytes;
    return ReflashCommodity(symbol->Key.exc, symbol->Key.sexc, RelationCode(symbol), std::string(), &strike, false,
                            true);
}

TQuoteSymbolRecord* TOrderMsgReceiver::ReflashOptCommodityB(const TSymbolKey* key) const
{
    if (!key)
        return nullptr;
    return ReflashCommodity(key->exc, key->sexc, std::string(), FieldText(key->sno).bytes, nullptr, true, true);
}

// ---- exchange names and month texts ----

char* TOrderMsgReceiver::GetIntFutExchName(std::int32_t id, char* buffer) const
{
    std::vector<void*> categories;
    if (brokerlink::ListExchCategory)
        brokerlink::ListExchCategory(&AppendItem, &categories);
    if (categories.empty())
        return nullptr;
    for (void* item : categories) {
        TExchCate category(static_cast<records::TExchCateData*>(item));
        if (category.GetKind() != 0 && category.IsTopLevel() && category.GetId() == std::int16_t(id))
            return CopyOutText(category.GetDisplayName().bytes, buffer);
    }
    return buffer;
}

bool TOrderMsgReceiver::IsFutCompound(SymbolRecord* orderSymbol) const
{
    return orderSymbol && (orderSymbol->Key.exc == 2 || orderSymbol->Key.exc == 12) && orderSymbol->Key.sexc == 5;
}

char* TOrderMsgReceiver::TransMonth_F(SymbolRecord* orderSymbol, char* buffer) const
{
    if (!orderSymbol)
        return buffer;
    const std::uint16_t exchange = orderSymbol->Key.exc;
    const std::uint16_t sub = orderSymbol->Key.sexc;
    if ((exchange == 2 || exchange == 12) && (sub == 5 || sub == 7))
        return TransMonth_FD(orderSymbol, buffer);
    return CopyOutText(FieldText(orderSymbol->ContractMonth).bytes, buffer);
}

char* TOrderMsgReceiver::TransMonth_FD(SymbolRecord* orderSymbol, char* buffer) const
{
    if (!orderSymbol)
        return buffer;
    // A spread carries two months, "202311-202312": the first in full, then the second's month.
    const std::string month = FieldText(orderSymbol->ContractMonth).bytes;
    const std::size_t dash = month.find('-');
    const std::string first = dash == std::string::npos ? std::string() : month.substr(0, dash);
    const std::string second = dash == std::string::npos ? From(month, 4) : From(month.substr(dash + 1), 4);
    return CopyOutText(first + "/" + second, buffer);
}

// ---- expiry ----

bool TOrderMsgReceiver::IsExpiredA(TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return false;
    const auto last = static_cast<std::int32_t>(symbol->ldate);
    const auto valid = static_cast<std::int32_t>(symbol->VDATE);
    if (last < 0 || valid <= 0)
        return false;
    return last >= valid || last == 0;
}

bool TOrderMsgReceiver::IsExpiredB(TQuoteSymbolRecord* symbol, std::int32_t date) const
{
    if (!symbol || symbol->ldate == 0)
        return false;
    return static_cast<std::int32_t>(symbol->ldate) < date;
}

TQuoteSymbolRecord* TOrderMsgReceiver::CheckSymbolExpired(TQuoteSymbolRecord* symbol) const
{
    if (!symbol)
        return nullptr;
    if (TSymbol(symbol).GetListingState() != 2)
        return symbol;
    if (symbol->Key.exc == 1)
        return nullptr;
    return FindSetMonbyGenSymbolA(symbol);
}

bool TOrderMsgReceiver::IsValid2ConvertOrdSymbol(TQuoteSymbolRecord* symbol) const
{
    if (!symbol || !brokerlink::FindOrderSymbol)
        return false;
    const std::string code = FieldText(symbol->Key.sno).bytes;
    const TSymbolKey key = MakeKey(symbol->Key.exc, kAnySubExchange, symbol->Key.exc == 16 ? From(code, 1) : code);
    return brokerlink::FindOrderSymbol(&key) != nullptr;
}

bool TOrderMsgReceiver::InTradeDate(records::EntrustRecord* report, records::ExchangeInfoRecord* exchange) const
{
    if (!report)
        return false;
    if (!exchange)
        return true;
    if (report->Status != 'W' &&
        static_cast<std::uint32_t>(report->TradeDate) < static_cast<std::uint32_t>(exchange->TradeDate))
        return false;
    return exchange->SessionState != 9;
}

// ---- deletion ----

namespace {

// The pending requests (or fills) of an entry that count: international orders, and changes
// and deletions of the others.
std::vector<records::EntrustRecord*> Counted(records::ReportEntry* entry, bool fills)
{
    std::vector<void*> all;
    TOrderReport report(entry);
    if (fills)
        report.ForEachFill(&AppendItem, &all);
    else
        report.ForEachPendingRequest(&AppendItem, &all);
    std::vector<records::EntrustRecord*> counted;
    for (void* item : all) {
        auto* r = static_cast<records::EntrustRecord*>(item);
        if (r->ProductClass == 'S' || r->FunctionCode != 'I')
            counted.push_back(r);
    }
    return counted;
}

bool IsDeleting(char status)
{
    return status == 'Y' || status == 'X';
}

bool IsImmediate(const std::string& timeInForce)
{
    return timeInForce == "IOC" || timeInForce == "FOK";
}

} // namespace

std::int32_t TOrderMsgReceiver::GetDeletingQty(records::ReportEntry* entry) const
{
    std::int32_t sum = 0;
    for (const records::EntrustRecord* r : Counted(entry, false))
        if (IsDeleting(r->Status))
            sum += r->OrderQty;
    return sum;
}

std::int32_t TOrderMsgReceiver::GetDeletingFailureQty(records::ReportEntry* entry) const
{
    std::int32_t sum = 0;
    for (const records::EntrustRecord* r : Counted(entry, false))
        if (!IsDeleting(r->Status))
            sum += r->CancelQty;
    return sum;
}

std::int32_t TOrderMsgReceiver::OpenQuantity(records::ReportEntry* entry) const
{
    const records::EntrustRecord* m = entry->Main;
    if (m->RemainingQty != 0)
        return m->RemainingQty;
    if (m->EffectiveQty != 0)
        return m->EffectiveQty - m->MatchedQty;
    if (m->Status == '@')
        return 0;
    if (m->CancelledQty != 0)
        return m->OrderQty - m->MatchedQty - m->CancelledQty;
    return m->OrderQty - m->MatchedQty - GetDeletingQty(entry);
}

bool TOrderMsgReceiver::CanDeleteOrderA(records::ReportEntry* entry) const
{
    if (!entry || !entry->Main)
        return false;
    records::EntrustRecord* m = entry->Main;
    if (m->Flag122 == 'N')
        return false;
    if (m->Flag122 == 'Y')
        return true;
    records::ExchangeInfoRecord* exchange = TOrderReport(entry).GetLegExchangeRecord(0);
    bool allowed = InTradeDate(m, exchange);
    if (allowed) {
        const std::int32_t open = OpenQuantity(entry);
        if (HasSecondStockA(m) || open < 1)
            allowed = false;
        else if (m->Status == 'E' || m->Status == 'M')
            allowed = m->FunctionCode != 'I';
    }
    if (allowed && IsImmediate(FieldText(m->TimeInForce).bytes))
        allowed = exchange && exchange->SessionState == 3;
    return allowed;
}

bool TOrderMsgReceiver::CanDeleteOrderB(TOrderForm* ticket) const
{
    return ticket && !IsImmediate(ticket->TimeInForce.bytes) && ticket->OrderQty != 0;
}

void TOrderMsgReceiver::GetExchangeByTran_T(std::int32_t type, std::int16_t* exchange, std::int16_t* subExchange) const
{
    std::int16_t first = 16, second = -1;
    switch (static_cast<std::uint32_t>(type)) {
    case 1:
    case 2:
    case 3:
    case 13:
        first = 1;
        break;
    case 7:
        first = 2;
        break;
    case 8:
        first = 2;
        second = 3;
        break;
    default:
        break;
    }
    if (exchange)
        *exchange = first;
    if (subExchange)
        *subExchange = second;
}

// ---- quote changes ----

bool TOrderMsgReceiver::CheckRecvCountVariation(std::int32_t* counter, TQuoteSymbolRecord* symbol) const
{
    if (!symbol || !counter)
        return false;
    const auto count = static_cast<std::int32_t>(symbol->UpdateCount);
    if (count == *counter)
        return false;
    *counter = count;
    return true;
}

void TOrderMsgReceiver::StoreChangedFields(std::int16_t base, BYTE count, const std::int16_t* offsets, void* out)
{
    auto* data = static_cast<TAG_FIELDRAWDATA*>(out);
    if (!data)
        return;
    std::free(data->items);
    data->items = nullptr;
    data->base = static_cast<std::uint16_t>(base);
    data->count = count;
    if (count == 0 || !offsets)
        return;
    data->items = static_cast<std::uint16_t*>(std::malloc(count * sizeof(std::uint16_t)));
    if (!data->items) {
        data->count = 0;
        return;
    }
    std::memcpy(data->items, offsets, count * sizeof(std::uint16_t));
}

std::int32_t TOrderMsgReceiver::CheckFieldVariation(const std::vector<std::int32_t>* fields,
                                                    std::int32_t position) const
{
    if (!fields || fields->empty())
        return 1;
    if (!pricelink::GetRealTimeField)
        return 0;
    // The record frees the offsets however this ends.
    TAG_FIELDRAWDATA changed;
    if (!pricelink::GetRealTimeField(&StoreChangedFields, position, &changed))
        return 0;
    for (std::uint8_t i = 0; i < changed.count && changed.items; ++i) {
        const std::int32_t field = changed.base + changed.items[i];
        if (std::find(fields->begin(), fields->end(), field) != fields->end())
            return 1;
    }
    return 0;
}

// ---- residual quantities ----

bool TOrderMsgReceiver::IsODDLOT(records::EntrustRecord* report, bool* boardLot) const
{
    const char productClass = report ? report->ProductClass : 0;
    const bool lots = productClass == 'C' || productClass == 'F';
    if (boardLot)
        *boardLot = lots;
    return productClass == 'D' || productClass == 'L';
}

bool TOrderMsgReceiver::IsBITs(char productClass) const
{
    return productClass == 'D' || productClass == 'L';
}

std::int32_t TOrderMsgReceiver::dwResidualVolumn(records::ReportEntry* entry, WORD unit) const
{
    if (!entry || !entry->Main)
        return 0;
    // A unit of 0 would divide by zero; it counts as 1.
    const std::int32_t u = unit ? unit : 1;
    const records::EntrustRecord* m = entry->Main;
    if ((m->FunctionCode != 'D' && m->Status == 'U') || m->Status == 'I')
        return m->OrderQty / u;
    if (m->Status == 'E') {
        if (m->FunctionCode == 'C')
            return m->OrderQty / u;
        if (m->FunctionCode == 'I')
            return 0;
    }
    if (m->RemainingQty != 0)
        return m->RemainingQty / u;
    if (m->EffectiveQty != 0)
        return (m->EffectiveQty - m->MatchedQty) / u;
    if (m->CancelledQty != 0)
        return (m->OrderQty - m->MatchedQty - m->CancelledQty) / u;
    if (m->Status == '@')
        return 0;
    const std::int32_t deleting = GetDeletingQty(entry);
    if (m->OrderQty < m->MatchedQty + deleting)
        return 0;
    if (FieldText(m->TimeInForce).bytes == "IOC") {
        if (!Counted(entry, true).empty())
            return 0;
    } else if (m->ProductClass == 'S') {
        return 0;
    }
    return (m->OrderQty - m->MatchedQty - deleting) / u;
}

std::int32_t TOrderMsgReceiver::dwGetResidualVolumn(records::ReportEntry* entry) const
{
    if (!entry || !entry->Main)
        return 0;
    records::EntrustRecord* m = entry->Main;
    std::int16_t exchange = 1, sub = -1;
    GetExchangeByTran(m->ProductClass, &exchange, &sub, 0);
    const TSymbolKey key = MakeKey(static_cast<std::uint16_t>(exchange), kAnySubExchange, FieldText(m->Symbol).bytes);
    const SymbolRecord* symbol = brokerlink::FindOrderSymbol ? brokerlink::FindOrderSymbol(&key) : nullptr;
    bool boardLot = false;
    IsODDLOT(m, &boardLot);
    std::int32_t unit = 1;
    if (symbol)
        unit = boardLot && symbol->TradeUnit > 0 ? symbol->TradeUnit : 1;
    else
        unit = boardLot ? 1000 : 1;
    return dwResidualVolumn(entry, static_cast<WORD>(std::min<std::int32_t>(unit, 0xFFFF)));
}
