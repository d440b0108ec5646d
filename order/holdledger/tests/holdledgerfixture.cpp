/*
 * Runs CReservedData tests against an in-process world in place of the real order, quote and desk
 * libraries. SetUp builds the world and points the library entry points at the functions here,
 * which read all their answers from g_world. The Add and LogIn helpers change that world, so a
 * test can arrange data before or after it first calls Object, which creates the object and hooks
 * up the notice log. TearDown takes everything apart again, the object first.
 */
#include "order/holdledger/tests/holdledgerfixture.h"

#include "common/bindings/orderconfiginterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/records/codepagetext.h"
#include "testsupport/pythonini.h"

#include "platform/core/fileutils.h"
#include "platform/core/library.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace holdledgertest {

namespace {

// The entry points are plain functions with no context argument, so they reach the test's data
// through this pointer. It is set only between SetUp and TearDown.
TWorld* g_world = nullptr;

const char* AppRoot()
{
    return g_world->root.c_str();
}

HMODULE LoadFromPath(const char* path)
{
    return ::LoadLibrary(path);
}

// Only System/BrokerName comes from the world; any other key gets the caller's default, or an
// empty string when that is null.
std::string KeyValueA(const char* section, const char* key, const char* defaultValue, TSectionTable*)
{
    if (std::strcmp(section, "System") == 0 && std::strcmp(key, "BrokerName") == 0)
        return g_world->brokerName;
    return defaultValue ? defaultValue : "";
}

// A sub-exchange of 0xFFFF in the key matches any quote's. When several quotes fit, the one added
// first is returned.
records::TQuoteSymbolRecord* FindQuote(const records::TSymbolKey* key)
{
    for (auto& quote : g_world->quotes)
        if (quote->Key.exc == key->exc && (key->sexc == 0xFFFF || quote->Key.sexc == key->sexc) &&
            records::FieldString(quote->Key.sno, 20) == records::FieldString(key->sno, 20))
            return quote.get();
    return nullptr;
}

// For exchange 16 a leading '2' is removed before the look-up, so "2ABC" and "ABC" both find the
// plain code "ABC". The sub-exchange is ignored.
records::SymbolRecord* FindOrder(const records::TSymbolKey* key)
{
    std::string code = records::FieldString(key->sno, 20);
    if (key->exc == 16 && !code.empty() && code[0] == '2')
        code.erase(0, 1);
    // The address of this byte merely stands for "found". Callers may compare the result with null
    // but must not read a SymbolRecord through it.
    static char found;
    return g_world->orderSymbols.count({key->exc, code}) ? reinterpret_cast<records::SymbolRecord*>(&found) : nullptr;
}

records::TOrderLoginRecord* FirstAccount()
{
    return g_world->hasFirst ? &g_world->first : nullptr;
}

char* OrderPath(std::int16_t kind, char* buffer, std::int32_t size)
{
    // For any other kind, or an empty orderLog, the buffer is left as the caller passed it, so the
    // caller must initialise it.
    if (kind == 7 && !g_world->orderLog.empty())
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", g_world->orderLog.c_str());
    return buffer;
}

bool ListAccounts(TItemCallback callback, void* data)
{
    for (auto* account : g_world->accounts)
        callback(account, data);
    return true;
}

// A null account lists the reserves of all accounts. The map is keyed by pointer, so the order
// between accounts is not the order they were added; within one account it is.
bool ListReserves(TItemCallback callback, records::AccountRecord* account, void* data)
{
    for (auto& [owner, list] : g_world->reserves)
        if (!account || owner == account)
            for (auto* reserve : list)
                callback(reserve, data);
    return true;
}

bool ListSymbols(TItemCallback callback, void* data)
{
    for (auto* record : g_world->reserveSymbols)
        callback(record, data);
    return true;
}

// The order of World().relations matters: CompareBoardSymbols ranks exchange 2 symbols by their
// position in it.
BYTE ListRelations(TItemCallback callback, void* data)
{
    for (void* relation : g_world->relations)
        callback(relation, data);
    return 1;
}

// Branch, account number and type must all match, so two accounts that share a number but differ
// in type stay distinct.
records::AccountRecord* FindAccount(const records::AccountHeader* key)
{
    for (auto* account : g_world->accounts)
        if (records::FieldString(account->BranchCode) == records::FieldString(key->BranchCode) &&
            records::FieldString(account->AccountNo) == records::FieldString(key->AccountNo) &&
            account->AccountType == key->AccountType)
            return account;
    return nullptr;
}

std::string AccountName(records::AccountRecord* account)
{
    return account ? records::FieldString(account->AccountNo) : "none";
}

// The request is logged even for a null account, as "symbol:none:1" when the flag is set, and only
// then refused with false. A test can therefore see calls that failed.
bool RequestSymbols(records::AccountRecord* account, bool flag)
{
    g_world->requests.push_back("symbol:" + AccountName(account) + ":" + std::to_string(flag));
    return account != nullptr;
}

bool RequestReserves(records::AccountRecord* account, bool flag)
{
    g_world->requests.push_back("reserve:" + AccountName(account) + ":" + std::to_string(flag));
    return account != nullptr;
}

void QueryOnMatch(std::int32_t, records::AccountRecord* account, bool on)
{
    g_world->requests.push_back("match:" + AccountName(account) + ":" + std::to_string(on));
}

using TNoticeLog = const char* (*)(bool);
// Points into the TileBank library once Object has found it. While it is null, TakeNotices returns
// nothing.
TNoticeLog g_noticeLog = nullptr;

} // namespace

// Dereferences without a check, so it may be called only between SetUp and TearDown.
TWorld& World()
{
    return *g_world;
}

void HoldLedgerWorld::SetUp()
{
    // The temporary root comes first because the world's root is taken from its path, and
    // BoardPath in turn reads the world's root. Changing this order would dereference a null world
    // or create the folders in the wrong place.
    appRoot_ = std::make_unique<plat::test::TempAppRoot>();
    boxes_ = std::make_unique<plat::test::MessageBoxRecorder>();
    g_world = new TWorld;
    g_world->root = appRoot_->Path();
    g_world->orderLog = g_world->root + "Order/Log";
    std::filesystem::create_directories(BoardPath());
    appRoot_->CopyFromBuildRoot("CommonLib/TileBank.so");
    deskapi::GetAppRootDir = &AppRoot;
    deskapi::LoadVNTRLibrary = &LoadFromPath;
    pricelink::FindSymbol = &FindQuote;
    pricelink::GetSymbolRelation = &ListRelations;
    brokerlink::FindOrderSymbol = &FindOrder;
    brokerlink::OrderFirstAccount = &FirstAccount;
    brokerlink::GetOrderPath = &OrderPath;
    brokerlink::ListOrderAccount = &ListAccounts;
    brokerlink::OrderAccount = &FindAccount;
    brokerlink::ListHoldLedger = &ListReserves;
    brokerlink::ListSymbolInReserve = &ListSymbols;
    brokerlink::RequestReserveSymbol = &RequestSymbols;
    brokerlink::RequestReserve = &RequestReserves;
    brokerlink::QueryReserveWhenRecvMatch = &QueryOnMatch;
    LogInByAccount("9A95", "0011223");
}

void HoldLedgerWorld::TearDown()
{
    // The object goes first, while the entry points and the world can still answer calls from its
    // destructor. The pointers are then cleared before the world is deleted, since the functions
    // behind them use g_world unchecked.
    object_.reset();
    g_noticeLog = nullptr;
    deskapi::GetAppRootDir = nullptr;
    deskapi::LoadVNTRLibrary = nullptr;
    pricelink::FindSymbol = nullptr;
    pricelink::GetSymbolRelation = nullptr;
    brokerlink::FindOrderSymbol = nullptr;
    brokerlink::OrderFirstAccount = nullptr;
    brokerlink::GetOrderPath = nullptr;
    brokerlink::ListOrderAccount = nullptr;
    brokerlink::OrderAccount = nullptr;
    brokerlink::ListHoldLedger = nullptr;
    brokerlink::ListSymbolInReserve = nullptr;
    brokerlink::RequestReserveSymbol = nullptr;
    brokerlink::RequestReserve = nullptr;
    brokerlink::QueryReserveWhenRecvMatch = nullptr;
    ticketprefs::GetKeyValueA = nullptr;
    delete g_world;
    g_world = nullptr;
    boxes_.reset();
    appRoot_.reset();
}

// The returned pointer stays valid as more quotes are added, because the vector holds owning
// pointers and only those move when it grows.
records::TQuoteSymbolRecord* HoldLedgerWorld::AddQuote(int exchange, int subExchange, const std::string& code,
                                                       bool tradable)
{
    auto quote = std::make_unique<records::TQuoteSymbolRecord>();
    quote->Key.exc = static_cast<std::uint16_t>(exchange);
    quote->Key.sexc = static_cast<std::uint16_t>(subExchange);
    std::snprintf(quote->Key.sno, sizeof quote->Key.sno, "%s", code.c_str());
    // Order symbols are stored under the plain code, so for exchange 16 the first character is
    // cut: "2ABC" is stored as "ABC". Such a quote needs a non-empty code, as substr(1) throws on
    // an empty one. With tradable false, FindOrder does not learn of the symbol from this call.
    if (tradable)
        World().orderSymbols.insert({exchange, exchange == 16 ? code.substr(1) : code});
    World().quotes.push_back(std::move(quote));
    return World().quotes.back().get();
}

records::AccountRecord* HoldLedgerWorld::AddAccount(const char* branch, const char* account, char type)
{
    auto record = std::make_unique<records::AccountRecord>();
    std::snprintf(record->BranchCode, sizeof record->BranchCode, "%s", branch);
    std::snprintf(record->AccountNo, sizeof record->AccountNo, "%s", account);
    record->AccountType = type;
    // The world gets a borrowed pointer while the fixture keeps ownership, so the record outlives
    // the world deleted in TearDown.
    World().accounts.push_back(record.get());
    accounts_.push_back(std::move(record));
    return accounts_.back().get();
}

records::ReserveRecord* HoldLedgerWorld::AddReserve(records::AccountRecord* account, int category, int market,
                                                    const char* code)
{
    auto reserve = std::make_unique<records::ReserveRecord>();
    reserve->Exchange = category;
    reserve->Market = market;
    std::snprintf(reserve->Symbol, sizeof reserve->Symbol, "%s", code);
    // Each reserve gets its own detail list, which AddDetail later fills.
    lists_.push_back(std::make_unique<records::TRecordList>());
    reserve->Details = lists_.back().get();
    // Without an account the reserve is still created and returned, but ListReserves does not
    // report it. That suits tests that pass the record in directly.
    if (account)
        World().reserves[account].push_back(reserve.get());
    reserves_.push_back(std::move(reserve));
    return reserves_.back().get();
}

void HoldLedgerWorld::AddDetail(records::ReserveRecord* reserve, int market, char method, char side, int item,
                                double value, double amount)
{
    auto detail = std::make_unique<records::PositionDetail>();
    detail->Market = market;
    detail->TradeType = method;
    detail->Side = side;
    detail->ItemCode = item;
    detail->Value = value;
    detail->Amount = amount;
    detail->InUse = 1;
    records::TRecordList* list = reserve->Details;
    // Each call builds an array one longer, copies the old pointers and appends the new one; the
    // third detail makes an array of 3 and copies 2. Earlier arrays stay in arrays_, so an Items
    // pointer read before the call remains valid.
    auto items = std::make_unique<void*[]>(static_cast<std::size_t>(list->Count + 1));
    for (int i = 0; i < list->Count; ++i)
        items[static_cast<std::size_t>(i)] = list->Items[i];
    items[static_cast<std::size_t>(list->Count)] = detail.get();
    list->Items = items.get();
    ++list->Count;
    list->Capacity = list->Count;
    // Moving the unique_ptr does not move the array, so the address just stored in the list still
    // holds.
    arrays_.push_back(std::move(items));
    details_.push_back(std::move(detail));
}

void HoldLedgerWorld::LogInByAccount(const char* branch, const char* account, char type)
{
    World().first = {};
    std::snprintf(World().first.CompanyCode, sizeof World().first.CompanyCode, "%s", branch);
    std::snprintf(World().first.AccountNo, sizeof World().first.AccountNo, "%s", account);
    World().first.LoginKind = type;
}

// The whole record is reset first, so no branch or account number remains from an earlier
// LogInByAccount.
void HoldLedgerWorld::LogInById(const char* id)
{
    World().first = {};
    std::snprintf(World().first.IdentityNo, sizeof World().first.IdentityNo, "%s", id);
    World().first.LoginKind = ' ';
}

CReservedData& HoldLedgerWorld::Object()
{
    if (!object_) {
        object_ = std::make_unique<CReservedData>();
        // Set only after the constructor has run, so the broker name is available to later calls
        // but not during construction.
        ticketprefs::GetKeyValueA = &KeyValueA;
        // A library that is already loaded is looked up by path first; only if that yields no log
        // function is it loaded here. The log then comes from the same module the object notifies.
        if (HMODULE module = ::GetModuleHandle((World().root + "CommonLib/TileBank.so").c_str()))
            g_noticeLog = reinterpret_cast<TNoticeLog>(::GetProcAddress(module, "TileBankNoticeLog"));
        if (!g_noticeLog)
            if (HMODULE module = ::LoadLibrary((World().root + "CommonLib/TileBank.so").c_str()))
                g_noticeLog = reinterpret_cast<TNoticeLog>(::GetProcAddress(module, "TileBankNoticeLog"));
        if (g_noticeLog)
            g_noticeLog(true);
    }
    return *object_;
}

std::vector<std::string> HoldLedgerWorld::TakeNotices()
{
    std::vector<std::string> lines;
    if (!g_noticeLog)
        return lines;
    // The text is copied before it is split. Only lines ended by a newline are returned, so "a\nb"
    // yields just "a".
    std::string text = g_noticeLog(true);
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

std::vector<std::string> HoldLedgerWorld::ConfigParse(const std::string& path)
{
    const plat::test::PythonIni ini(path);
    if (!ini.Error().empty())
        return {"ERROR " + ini.Error()};
    std::vector<std::string> lines;
    for (const std::string& section : ini.Sections()) {
        // The bare section line makes a section without keys visible: section A with k=1 gives
        // "A/" and then "A/k=1", an empty one just "A/".
        lines.push_back(section + "/");
        for (const auto& [key, value] : ini.ItemsOf(section))
            lines.push_back(section + "/" + key + "=" + value);
    }
    return lines;
}

} // namespace holdledgertest
