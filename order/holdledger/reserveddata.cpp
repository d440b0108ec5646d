// CReservedData: life cycle, the two modes, BrokerLink's order notices and the exports' work.
#include "order/holdledger/reserveddata.h"

#include "order/holdledger/reservesummary.h"

#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/contracts/ordernotices.h"
#include "common/orders/entrust.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderreport.h"
#include "common/orders/reservedata.h"
#include "common/records/orderrecords.h"
#include "common/records/quoterecords.h"

#include "platform/core/fileutils.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/messages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Reserves and symbols are gathered from BrokerLink through list callbacks, matched to PriceLink
// quote records and passed on as board notices. The mode_ field picks the source: 1 works from
// BrokerLink's symbol lists, 0 from reserve details, composites and account reserves. The exports
// set the mode and send a request; the answer comes back later as a message to WndProc, which
// rebuilds the board if the mode still fits. The account list, the current pair and the last
// symbol lists are kept between calls as raw pointers to records that are not freed here.
template <typename T>
void AppendTo(void* item, void* data)
{
    static_cast<std::vector<T*>*>(data)->push_back(static_cast<T*>(item));
}

// Drops null, so a symbol that FindQuote cannot resolve simply stays off the list. Duplicates are
// judged by pointer, not by content, and the first occurrence keeps its place.
template <typename T>
void AppendOnce(std::vector<T*>& list, T* item)
{
    if (item && std::find(list.begin(), list.end(), item) == list.end())
        list.push_back(item);
}

// Returns null when PriceLink is not bound as well as when the symbol is unknown. A code too long
// for key.sno is cut and still ends in NUL.
records::TQuoteSymbolRecord* FindQuote(std::uint16_t exchange, std::uint16_t subExchange, const std::string& code)
{
    if (!pricelink::FindSymbol)
        return nullptr;
    records::TSymbolKey key{};
    key.exc = exchange;
    key.sexc = subExchange;
    std::snprintf(key.sno, sizeof key.sno, "%s", code.c_str());
    return pricelink::FindSymbol(&key);
}

TAccountList ListAccounts()
{
    TAccountList accounts;
    if (brokerlink::ListOrderAccount)
        brokerlink::ListOrderAccount(&AppendTo<records::AccountRecord>, &accounts);
    return accounts;
}

// The comparison must stay strict (below zero, not below or equal), since std::sort requires that
// equal items do not compare as less.
void SortReserves(TReserveList& reserves)
{
    std::sort(reserves.begin(), reserves.end(), [](auto* a, auto* b) { return CompareReserves(a, b) < 0; });
}

} // namespace

CReservedData::CReservedData()
{
    config_ = std::make_unique<COrderCfgTypeCover>(1);
    // The callback captures this, so the object must stay at one address for as long as the window
    // exists; the deleted copy operations help to keep that rule.
    handle_ = plat::CreateMessageTarget(
        [this](HWND, UINT msg, WPARAM wParam, LPARAM lParam) { return WndProc(msg, wParam, lParam); });
    BindTileBank();
    // BrokerLink is given the window handle, so the message target has to exist before the report
    // is opened.
    if (brokerlink::OpenOrderReport)
        brokerlink::OpenOrderReport(handle_);
}

CReservedData::~CReservedData()
{
    // The report is closed while the window still exists, so that BrokerLink is not left with a
    // destroyed handle.
    if (brokerlink::CloseOrderReport)
        brokerlink::CloseOrderReport(handle_);
    if (tileBank_)
        ::FreeLibrary(tileBank_);
    // The entry point belongs to the library just released and must not be called any more.
    notifyEntry_ = nullptr;
    if (handle_)
        DestroyWindow(handle_);
}

void CReservedData::FillAccountList()
{
    accounts_ = ListAccounts();
}

TReserveList CReservedData::CollectReserves(records::AccountRecord* account) const
{
    TReserveList reserves;
    if (brokerlink::ListHoldLedger)
        brokerlink::ListHoldLedger(&AppendTo<records::ReserveRecord>, account, &reserves);
    return reserves;
}

// Works from a fresh account list and leaves accounts_ empty, so the first ReservesNotify or
// OldReservesNotify still fills it. The outcome of WriteBoardFile is ignored: without a board the
// object is still usable.
void CReservedData::WriteStartupBoard()
{
    TReserveList reserves;
    for (records::AccountRecord* account : ListAccounts()) {
        TReserveList own = CollectReserves(account);
        reserves.insert(reserves.end(), own.begin(), own.end());
    }
    SortReserves(reserves);
    TQuoteList symbols;
    for (records::ReserveRecord* record : reserves) {
        TReserveData reserve(record);
        AppendOnce(symbols,
                   FindQuote(static_cast<std::uint16_t>(reserve.GetCategory()), 0xFFFF, reserve.GetSymbol().c_str()));
    }
    TQuoteList written;
    std::string section;
    std::string listSection;
    WriteBoardFile(symbols, "POSITION", 1, written, section, listSection);
}

// Shows the symbols saved in the board file before newer data arrives. An existing file leads to a
// notice even when no symbol in it could be resolved.
void CReservedData::LoadPositionBoard(TQuoteList& list)
{
    LoadBoardList(list);
    if (FileExists(BoardFilePath()))
        SendBoardNotice(&list, 4, "POSITION");
}

bool CReservedData::ReservesNotify(std::uint8_t request)
{
    if (accounts_.empty())
        FillAccountList();
    // The mode is set before the requests go out, because WndProc drops answers that do not match
    // it.
    mode_ = 1;
    LoadPositionBoard(symbolModeList_);
    RebuildPositionFromSymbols();
    if (brokerlink::RequestReserveSymbol)
        for (records::AccountRecord* account : accounts_)
            brokerlink::RequestReserveSymbol(account, request != 0);
    return true;
}

bool CReservedData::OldReservesNotify(std::uint8_t)
{
    if (accounts_.empty())
        FillAccountList();
    mode_ = 0;
    LoadPositionBoard(queryModeList_);
    RegisterForFills(accounts_);
    return true;
}

void CReservedData::RegisterForFills(const TAccountList& accounts)
{
    // The loop runs over a copy, so a change to the passed list during a BrokerLink call,
    // accounts_ included, cannot invalidate it. Accounts already in queryList_ are skipped, which
    // keeps registration to one per account however often this is called.
    for (records::AccountRecord* account : TAccountList(accounts)) {
        if (!account || std::find(queryList_.begin(), queryList_.end(), account) != queryList_.end())
            continue;
        if (brokerlink::QueryReserveWhenRecvMatch)
            brokerlink::QueryReserveWhenRecvMatch(static_cast<std::int32_t>(handle_), account, true);
        queryList_.push_back(account);
    }
}

void CReservedData::ReservesNotifyByAccounts(TList* accounts)
{
    if (!accounts || accounts->Count() == 0)
        return;
    TAccountList list;
    for (int i = 0; i < accounts->Count(); ++i)
        list.push_back(static_cast<records::AccountRecord*>(accounts->Items(i)));
    RegisterForFills(list);
}

// Undoes RegisterForFills for the accounts in queryList_; clearing the list lets a later call
// register them again.
bool CReservedData::UnregisterReservesNotify()
{
    if (brokerlink::QueryReserveWhenRecvMatch)
        for (records::AccountRecord* account : queryList_)
            brokerlink::QueryReserveWhenRecvMatch(static_cast<std::int32_t>(handle_), account, false);
    queryList_.clear();
    return true;
}

void CReservedData::RebuildPositionFromSymbols()
{
    // WriteBoardFile sets keys inside an existing file, so without this emptying, items of a
    // longer earlier list would stay behind.
    RemoveReserveFile(nullptr);
    std::vector<records::ReserveSymbols*> records;
    if (brokerlink::ListSymbolInReserve)
        brokerlink::ListSymbolInReserve(&AppendTo<records::ReserveSymbols>, &records);
    TQuoteList list;
    for (records::ReserveSymbols* record : records) {
        TReserveSyms(record).ForEachSymbol(
            [](std::int32_t head, const char* code, void* data) {
                // One number carries both parts: the exchange in the low 16 bits, the sub-exchange
                // in the high 16. A head of 0x00030008 gives exchange 8 and sub-exchange 3.
                const auto exchange = static_cast<std::uint16_t>(head & 0xFFFF);
                const auto subExchange = static_cast<std::uint16_t>((head >> 16) & 0xFFFF);
                const std::string text = code ? code : "";
                // PriceLink keeps exchange-16 codes behind a leading "2", so "ABC" is looked up
                // there as "2ABC"; other exchanges use the code unchanged.
                AppendOnce(*static_cast<TQuoteList*>(data),
                           FindQuote(exchange, subExchange, exchange == 16 ? "2" + text : text));
            },
            &list);
    }
    symbolModeList_ = list;
    SendBoardNotice(&list, 2, "POSITION");
}

// Merges three sources into one symbol list: detail positions, legs of composites, then the sorted
// reserves of the accounts. AppendOnce keeps the first hit, so a symbol found in a detail is not
// moved by a later source.
void CReservedData::RebuildPositionFromReserves()
{
    TQuoteList list;
    std::vector<records::ReserveDetailRecord*> details;
    if (brokerlink::ListReserveDetail)
        brokerlink::ListReserveDetail(&AppendTo<records::ReserveDetailRecord>, nullptr, &details);
    for (records::ReserveDetailRecord* record : details) {
        TReserveDetail detail(record);
        // The callback is a plain function with one data pointer, so the target list and the
        // exchange of this detail travel together in a struct. It lives on the stack, which is
        // enough because it is used during ForEachPosition.
        struct TCollect {
            TQuoteList* list;
            std::uint16_t exchange;
        } collect{&list, static_cast<std::uint16_t>(detail.GetExchange())};
        detail.ForEachPosition(
            [](void* line, void* data) {
                auto* c = static_cast<TCollect*>(data);
                TPosDetail position(static_cast<records::PositionLine*>(line));
                AppendOnce(*c->list, FindQuote(c->exchange, 0xFFFF, position.GetSymbol().c_str()));
            },
            &collect);
    }
    std::vector<records::CompositeRecord*> composites;
    if (brokerlink::ListCompositePos)
        brokerlink::ListCompositePos(&AppendTo<records::CompositeRecord>, &composites);
    for (records::CompositeRecord* record : composites) {
        TCompositePos(record).ForEachLeg(
            [](void* leg, void* data) {
                TReserveData reserve(static_cast<records::ReserveRecord*>(leg));
                AppendOnce(
                    *static_cast<TQuoteList*>(data),
                    FindQuote(static_cast<std::uint16_t>(reserve.GetCategory()), 0xFFFF, reserve.GetSymbol().c_str()));
            },
            &list);
    }
    RemoveReserveFile(nullptr);
    TReserveList reserves;
    for (records::AccountRecord* account : ListAccounts()) {
        TReserveList own = CollectReserves(account);
        reserves.insert(reserves.end(), own.begin(), own.end());
    }
    SortReserves(reserves);
    for (records::ReserveRecord* record : reserves) {
        TReserveData reserve(record);
        AppendOnce(list,
                   FindQuote(static_cast<std::uint16_t>(reserve.GetCategory()), 0xFFFF, reserve.GetSymbol().c_str()));
    }
    // The log gets the reserves themselves, duplicates by symbol included, while the board gets
    // the merged symbols.
    WriteReserveLog(reserves);
    queryModeList_ = list;
    SendBoardNotice(&list, 2, "POSITION");
}

namespace {

// Finds BrokerLink's account record for a pair by copying branch, account number and type into a
// look-up header. Null when OrderAccount is not bound.
records::AccountRecord* OwnAccountOf(records::AccountPairRecord* pair)
{
    TAcctPair wrapper(pair);
    records::AccountHeader header{};
    std::snprintf(header.BranchCode, sizeof header.BranchCode, "%s", wrapper.GetBranchCode().c_str());
    std::snprintf(header.AccountNo, sizeof header.AccountNo, "%s", wrapper.GetAccountNo().c_str());
    header.AccountType = wrapper.GetAccountType();
    return brokerlink::OrderAccount ? brokerlink::OrderAccount(&header) : nullptr;
}

} // namespace

// Having neither a new nor a remembered pair counts as success with nothing to do. A given pair is
// remembered by pointer, so the caller must keep it alive until another pair replaces it or
// ClearNowhAcct is called.
bool CReservedData::RequestReservebyApair(records::AccountPairRecord* pair, std::uint8_t request)
{
    if (!pair && !currentPair_)
        return true;
    currentPair_ = pair ? pair : currentPair_;
    records::AccountRecord* account = OwnAccountOf(currentPair_);
    mode_ = 1;
    // Reserves already at hand are sent first, so the board has something to show before the
    // requested answer arrives.
    SendPairReserveSymbols(currentPair_);
    if (brokerlink::RequestReserveSymbol)
        brokerlink::RequestReserveSymbol(account, request != 0);
    return true;
}

// The mode 0 counterpart of RequestReservebyApair: it requests full reserves, and the answer is
// handled by the reserve branch of WndProc.
bool CReservedData::RequestReservebyApairViaCalc(records::AccountPairRecord* pair, std::uint8_t request)
{
    if (!pair && !currentPair_)
        return true;
    currentPair_ = pair ? pair : currentPair_;
    records::AccountRecord* account = OwnAccountOf(currentPair_);
    mode_ = 0;
    SendPairReserves(currentPair_);
    if (brokerlink::RequestReserve)
        brokerlink::RequestReserve(account, request != 0);
    return true;
}

bool CReservedData::PairReserves(records::AccountPairRecord* pair, TReserveList& reserves) const
{
    if (!pair)
        pair = currentPair_;
    if (!pair)
        return false;
    records::AccountRecord* first = TAcctPair(pair).GetOrderAccountRecord();
    records::AccountRecord* second = pair->SecondAccount;
    if (!first && !second)
        return false;
    // Either account may be missing; the other one is then used alone. If both are the same
    // account its reserves are collected twice, which SendPairReserves removes again.
    for (records::AccountRecord* account : {first, second}) {
        if (!account)
            continue;
        TReserveList own = CollectReserves(account);
        reserves.insert(reserves.end(), own.begin(), own.end());
    }
    return true;
}

std::int32_t CReservedData::SendPairReserves(records::AccountPairRecord* pair)
{
    TReserveList reserves;
    if (!PairReserves(pair, reserves))
        return 0;
    SortReserves(reserves);
    TReserveList unique;
    for (records::ReserveRecord* record : reserves)
        AppendOnce(unique, record);
    // The kind must match the list type behind the untyped pointer: kind 1 goes with a
    // TReserveList, kinds 2, 4 and 5 with a TQuoteList.
    SendBoardNotice(&unique, 1, "ONERESERVE");
    return 1;
}

std::int32_t CReservedData::SendPairReserveSymbols(records::AccountPairRecord* pair)
{
    TReserveList reserves;
    if (!PairReserves(pair, reserves))
        return 0;
    SendBoardNotice(&reserves, 1, "ONERESERVE");
    return 1;
}

void CReservedData::ReservesbyReport(records::EntrustRecord* order)
{
    if (!order || !order->Owner)
        return;
    RefreshAccountReserves(static_cast<records::ReportEntry*>(order->Owner)->Account, 0);
}

// Sends what BrokerLink holds now, then asks for newer data if flag is set or the account's
// QueryLetter is 'Y'. ReservesbyReport passes 0, so on that path the letter alone decides.
void CReservedData::RefreshAccountReserves(records::AccountRecord* account, std::uint8_t flag)
{
    if (!account)
        return;
    TReserveList reserves = CollectReserves(account);
    SortReserves(reserves);
    TReserveList kept;
    for (records::ReserveRecord* record : reserves) {
        // Category 1 goes to the stock check and the remaining categories to the futures check; a
        // reserve that fails its check is left out of the notice.
        const bool held = TReserveData(record).GetCategory() == 1 ? CheckStockReserve(record, nullptr, 0, 0)
                                                                  : CheckFutureReserve(record, nullptr, 0, 0);
        if (held)
            kept.push_back(record);
    }
    SendBoardNotice(&kept, 1, "ONERESERVE");
    if (flag || account->QueryLetter == 'Y') {
        if (brokerlink::RequestReserve)
            brokerlink::RequestReserve(account, flag != 0);
        if (brokerlink::RequestReserveSymbol)
            brokerlink::RequestReserveSymbol(account, flag != 0);
    }
}

// Without a board file nothing happens at all, so the empty-list notice is not sent even when
// notify is 1.
void CReservedData::ClearReserves(std::uint8_t notify)
{
    const std::string path = BoardFilePath();
    if (path.empty() || !FileExists(path))
        return;
    RemoveReserveFile(nullptr);
    if (notify == 1) {
        const TQuoteList empty;
        SendBoardNotice(&empty, 5, nullptr);
    }
}

bool CReservedData::ClearNowhAcct()
{
    currentPair_ = nullptr;
    return true;
}

LRESULT CReservedData::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_ORDERNOTICE)
        return 0;
    const int kind = NoticeCategory(wParam);
    const int subtype = NoticeFunction(wParam);
    switch (kind) {
    case 1:
        // Both 0 and -1 are ruled out because lParam is about to be used as a pointer to a report
        // entry. In mode 1 an order with a matched quantity then triggers a new symbol request for
        // its account.
        if ((subtype == 2 || subtype == 21) && mode_ == 1 && lParam && lParam != -1) {
            TOrderReport report(reinterpret_cast<records::ReportEntry*>(lParam));
            const records::EntrustRecord* order = report.GetEntrustRecord();
            if (order && order->MatchedQty != 0 && brokerlink::RequestReserveSymbol)
                brokerlink::RequestReserveSymbol(report.GetAccountRecord(), true);
        }
        break;
    case 2:
        if (lParam != -1)
            break;
        // Each mode reacts to its own subtypes: a 17 arriving in mode 0, or a 6 in mode 1, changes
        // nothing. With no current pair the second call sends nothing.
        if ((subtype == 6 || subtype == 34) && mode_ == 0) {
            RebuildPositionFromReserves();
            SendPairReserves(currentPair_);
        } else if (subtype == 17 && mode_ == 1) {
            RebuildPositionFromSymbols();
            SendPairReserveSymbols(currentPair_);
        }
        break;
    case 9:
        if (subtype == 1 && lParam == -1) {
            FillAccountList();
        } else if (subtype == 2 || subtype == 3 || subtype == 4 || subtype == 5 || subtype == 9 || subtype == 11) {
            // Emptying the list makes the next ReservesNotify or OldReservesNotify fetch the
            // accounts afresh.
            accounts_.clear();
            ClearReserves(1);
        }
        break;
    case 1001:
        if (subtype == 2)
            accounts_.clear();
        break;
    default:
        break;
    }
    return 0;
}
