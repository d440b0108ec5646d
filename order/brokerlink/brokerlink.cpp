// BrokerLink's library frame: the one kernel, made on the first export call and destroyed when
// the library is unloaded (loading the library does no work), and the table of VN_MODULE_API entry
// points over it. Every entry point that needs the kernel answers its fixed value while there is
// none.

#include "order/brokerlink/fieldcompare.h"
#include "order/brokerlink/listlookups.h"
#include "order/brokerlink/orderfields.h"
#include "order/brokerlink/orderkernel.h"
#include "order/brokerlink/orderstate.h"
#include "order/brokerlink/referencedata.h"
#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/riskmanager.h"

#include "common/base/librarykernel.h"
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/net/connectmanager.h"
#include "common/quotes/format009.h"
#include "common/records/changerequest.h"
#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"

#include "platform/core/debugoutput.h"

#include <cstdio>
#include <cstring>
#include <memory>

#define VN_LIST "common/bindings/brokerlink_exports.def"
#define VN_EACH VN_DECLARE_EXPORT
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST

using fieldcompare::SameWithinNarrower;

namespace {

// Shared by the entry points that return a text: valid until the next such call.
char g_textBuffer[300];

void DebugLine(const char* what, bool failed)
{
    char line[128];
    std::snprintf(line, sizeof line, "<%s><%s><%s>%s", TOrderKernel::LibraryName, what, TOrderKernel::VersionText,
                  failed ? "<Fail>" : "");
    OutputDebugString(line);
}

std::unique_ptr<TOrderKernel> MakeKernel()
{
    DebugLine("LibraryLoad", false);
    try {
        return std::make_unique<TOrderKernel>(0);
    } catch (...) {
        DebugLine("LibraryLoad", true);
        throw;
    }
}

TLibraryKernel<TOrderKernel> g_library{&MakeKernel, [] { DebugLine("LibraryFree", false); }};

TOrderKernel* Kernel()
{
    return g_library.Get();
}

bool KernelReady()
{
    return Kernel() != nullptr;
}

const char* ShareText(const std::string& text)
{
    const std::size_t n = text.size() < sizeof g_textBuffer - 1 ? text.size() : sizeof g_textBuffer - 1;
    std::memcpy(g_textBuffer, text.data(), n);
    g_textBuffer[n] = '\0';
    return g_textBuffer;
}

// The branch and account number of a 33-byte account header as texts.
std::pair<std::string, std::string> HeaderTexts(const records::AccountHeader& key)
{
    return {records::FieldString(key.BranchCode), records::FieldString(key.AccountNo)};
}

template <typename Record>
bool OfAccount(const Record& r, const records::AccountRecord* account)
{
    return !account ||
        (SameWithinNarrower(r.BranchCode, account->BranchCode) && SameWithinNarrower(r.AccountNo, account->AccountNo) &&
         r.AccountType == account->AccountType);
}

// Walks one list for a list export: false without callback or on a failure while walking.
bool ListRecords(TOrderListKind kind, TItemCallback callback, void* data, bool (*filter)(void*, const void*) = nullptr,
                 const void* filterArg = nullptr)
{
    if (!callback || !KernelReady())
        return false;
    try {
        Kernel()->Lists().ForEach(kind, [&](void* record) {
            if (!filter || filter(record, filterArg))
                callback(record, data);
            return true;
        });
    } catch (...) {
        return false;
    }
    return true;
}

// Walks a copy of a reference list for a list export.
template <typename Record>
bool ListCopy(TItemCallback callback, void* data, std::vector<Record*> (TReferenceData::*copy)())
{
    if (!callback || !KernelReady())
        return false;
    try {
        for (Record* r : (Kernel()->Reference().*copy)())
            callback(r, data);
    } catch (...) {
        return false;
    }
    return true;
}

// A key whose code follows its first four bytes: exchange, sub-exchange and the code text.
struct TCodeKey {
    std::uint16_t exchange;
    std::uint16_t subExchange;
    std::string code;
};

TCodeKey CodeKey(const void* key)
{
    const auto* bytes = static_cast<const unsigned char*>(key);
    TCodeKey k{};
    std::memcpy(&k.exchange, bytes, 2);
    std::memcpy(&k.subExchange, bytes + 2, 2);
    const char* code = reinterpret_cast<const char*>(bytes + 4);
    k.code.assign(code, strnlen(code, 20));
    return k;
}

} // namespace

// ---- life cycle and link ----

VN_MODULE_API void Execute()
{
    if (KernelReady())
        Kernel()->StartKernel();
}

VN_MODULE_API void Terminate()
{
    if (KernelReady())
        Kernel()->StopKernel();
}

VN_MODULE_API void SetParentHandle(HWND window)
{
    if (KernelReady())
        Kernel()->SetParentHandle(window);
}

VN_MODULE_API void SetStateEvent(TStateCallback callback)
{
    if (KernelReady())
        Kernel()->SetStateEvent(callback);
}

VN_MODULE_API void SetLogView(bool show)
{
    if (KernelReady())
        Kernel()->ShowConsole(show);
}

VN_MODULE_API bool UsedLogView()
{
    return KernelReady() && Kernel()->ConsoleShown();
}

VN_MODULE_API void* ThisPointer()
{
    return Kernel();
}

VN_MODULE_API TConnectManager* Connecter()
{
    return KernelReady() ? Kernel()->Connection() : nullptr;
}

VN_MODULE_API void CompanyChanged(const char* brokerName)
{
    if (KernelReady())
        Kernel()->SetBrokerName(brokerName);
}

VN_MODULE_API bool OnLine()
{
    return KernelReady() && Kernel()->OnLine();
}

VN_MODULE_API void Disconnect()
{
    if (KernelReady())
        Kernel()->DisconnectBy(false);
}

VN_MODULE_API void DisconnectEx(bool hard)
{
    if (KernelReady())
        Kernel()->DisconnectBy(hard);
}

VN_MODULE_API bool ConvertBig5ToGb()
{
    return KernelReady() && Kernel()->ConvertBig5ToGb();
}

VN_MODULE_API double NowTime()
{
    return KernelReady() ? Kernel()->NowTime() : 0.0;
}

VN_MODULE_API char* GetOrderPath(std::int16_t kind, char* buffer, std::int32_t size)
{
    if (!KernelReady())
        return buffer;
    if (!buffer || size < 1)
        return nullptr;
    const std::string path = Kernel()->OrderFolder(kind);
    const char* text =
        path.empty() || path.size() + 1 > static_cast<std::size_t>(size) ? "TOrderKernel\\PathError" : path.c_str();
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
    return buffer;
}

VN_MODULE_API const char* ConnectionHost()
{
    return KernelReady() ? ShareText(Kernel()->ServerName()) : nullptr;
}

VN_MODULE_API std::int32_t OpenOrderReport(HWND window)
{
    return KernelReady() ? Kernel()->RegisterReportWindow(window, true) : 0;
}

VN_MODULE_API std::int32_t CloseOrderReport(HWND window)
{
    return KernelReady() ? Kernel()->RegisterReportWindow(window, false) : 0;
}

VN_MODULE_API void QueryReserveWhenRecvOrder(std::int32_t, records::AccountRecord* account, bool query)
{
    if (KernelReady())
        Kernel()->QueryReserveOnOrder(account, query);
}

VN_MODULE_API void QueryReserveWhenRecvMatch(std::int32_t, records::AccountRecord* account, bool query)
{
    if (KernelReady())
        Kernel()->QueryReserveOnMatch(account, query);
}

// ---- log-in, log-out, messages ----

VN_MODULE_API std::int32_t LoginOrderServer(const records::TOrderLoginRecord* login)
{
    return KernelReady() ? Kernel()->LoginOrderServer(login) : 0;
}

VN_MODULE_API bool LogoutOrderServer(records::AccountRecord* account)
{
    if (!KernelReady() || !account)
        return false;
    char body[128];
    BuildLogoutBody(account, body, sizeof body);
    if (!Kernel()->SendCommand(body, nullptr, true))
        return false;
    Kernel()->PostNotice("OrderTran_03", NoticeKind(9, 11), reinterpret_cast<LPARAM>(account));
    return true;
}

VN_MODULE_API const char* OrderEchoMessage(std::int32_t index)
{
    return KernelReady() ? ShareText(Kernel()->GetEchoMessage(index)) : nullptr;
}

VN_MODULE_API bool ListEchoMessage(TTextCallback callback, void* data)
{
    if (!callback || !KernelReady())
        return false;
    try {
        for (const std::string& text : Kernel()->EchoMessages())
            callback(text.c_str(), data);
    } catch (...) {
        return false;
    }
    return true;
}

VN_MODULE_API std::int32_t OrderReportStatus(const char* key, char* buffer, std::int32_t size)
{
    if (!KernelReady())
        return 999;
    const std::string status = Kernel()->GetReportStatus(key ? key : "");
    if (status.size() >= 3 && status[0] == '#' && status[1] == 'E')
        return static_cast<unsigned char>(status[2]);
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", status.c_str());
    return 0;
}

VN_MODULE_API const char* OrderCertErrorMessage(const void* record)
{
    if (!KernelReady())
        return nullptr;
    return ShareText(Kernel()->OrderCertErrorMessage(static_cast<const records::AccountRecord*>(record)));
}

VN_MODULE_API std::int32_t CheckCertificate(records::AccountRecord* account)
{
    return KernelReady() ? Kernel()->CheckCertificate(account) : 0;
}

VN_MODULE_API std::int32_t ShowCertFileSetup(records::AccountRecord* account, std::int32_t allAccounts)
{
    return KernelReady() ? Kernel()->ShowCertFileSetup(account, allAccounts != 0) : 0;
}

VN_MODULE_API std::int32_t InsertAccount(const records::AccountHeader* key)
{
    return KernelReady() ? Kernel()->InsertAccount(key) : -1;
}

VN_MODULE_API std::int32_t NotifyPartyOfAccountsChanged()
{
    if (!KernelReady())
        return 0;
    Kernel()->PostNotice("OrderTran_104", NoticeKind(9, 102), -1);
    return 1;
}

VN_MODULE_API std::int32_t NotifyFirstAccountCertError()
{
    if (!KernelReady())
        return 0;
    Kernel()->NotifyFirstAccountCertError();
    return 1;
}

VN_MODULE_API bool CheckBirthday(records::AccountRecord* account, std::int32_t value)
{
    return KernelReady() && Kernel()->CheckBirthday(account, value);
}

VN_MODULE_API bool ResetAllAccountReportReceived()
{
    if (!KernelReady())
        return false;
    Kernel()->Lists().ForEach(TOrderListKind::OrderAccounts, [](void* r) {
        records::StoreShared(static_cast<records::AccountRecord*>(r)->ReportsReceived, std::uint8_t(0));
        return true;
    });
    return true;
}

// ---- accounts ----

VN_MODULE_API records::AccountRecord* OrderAccount(const records::AccountHeader* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const auto [branch, account] = HeaderTexts(*key);
    return FindAccountIn(Kernel()->Lists(), TOrderListKind::OrderAccounts, branch.c_str(), account.c_str(),
                         key->AccountType);
}

// The key text is an account header: branch at 0, account number at 16, type letter at 32.
VN_MODULE_API records::AccountPairRecord* OrderAcctPair(const char* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    records::AccountHeader header;
    std::memcpy(&header, key, sizeof header);
    const auto [branch, account] = HeaderTexts(header);
    records::AccountPairRecord* pair =
        FindPairByAccount(Kernel()->Lists(), branch.c_str(), account.c_str(), header.AccountType);
    return pair && records::LoadShared(pair->Withdrawn) == 0 ? pair : nullptr;
}

VN_MODULE_API records::AccountRecord* OrderErrorAccount(const records::AccountHeader* key)
{
    if (!KernelReady())
        return nullptr;
    if (!key)
        return Kernel()->ErrorAccount();
    const auto [branch, account] = HeaderTexts(*key);
    return FindAccountIn(Kernel()->Lists(), TOrderListKind::ErrorAccounts, branch.c_str(), account.c_str(),
                         key->AccountType);
}

VN_MODULE_API records::TOrderLoginRecord* TradeGateAccount()
{
    if (!KernelReady())
        return nullptr;
    const records::TOrderLoginRecord copy = Kernel()->LastLoginRecord();
    std::memcpy(Kernel()->ReturnBuffer(), &copy, sizeof copy);
    return reinterpret_cast<records::TOrderLoginRecord*>(Kernel()->ReturnBuffer());
}

VN_MODULE_API records::TOrderLoginRecord* OrderFirstAccount()
{
    if (!KernelReady())
        return nullptr;
    const records::TOrderLoginRecord copy = Kernel()->FirstLoginRecord();
    std::memcpy(Kernel()->ReturnBuffer() + sizeof copy, &copy, sizeof copy);
    return reinterpret_cast<records::TOrderLoginRecord*>(Kernel()->ReturnBuffer() + sizeof copy);
}

VN_MODULE_API records::AccountRecord* OrderFirstRecvAccount()
{
    if (!KernelReady())
        return nullptr;
    const records::AccountRecord* first = Kernel()->FirstRecvAccount();
    return static_cast<records::AccountRecord*>(Kernel()->Lists().Find(TOrderListKind::OrderAccounts, [first](void* r) {
        auto* a = static_cast<records::AccountRecord*>(r);
        return SameWithinNarrower(a->BranchCode, first->BranchCode) &&
            SameWithinNarrower(a->AccountNo, first->AccountNo) && a->AccountType == first->AccountType;
    }));
}

VN_MODULE_API std::int32_t NowAccountTypes()
{
    return KernelReady() ? Kernel()->AccountTypes() : 0;
}

VN_MODULE_API std::int32_t SetAccountVisible(records::AccountRecord* account, bool visible)
{
    if (!KernelReady() || !account)
        return 0;
    const std::uint8_t hidden = visible ? 0 : 1;
    if (account->Hidden == hidden)
        return 0;
    account->Hidden = hidden;
    return 1;
}

// ---- reference look-ups ----

VN_MODULE_API records::ExchangeInfoRecord* OrderExchangeInfo(const void* key)
{
    return KernelReady() && key ? Kernel()->OrderExchangeInfo(key) : nullptr;
}
VN_MODULE_API records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey* key)
{
    return KernelReady() && key ? Kernel()->Reference().FindOrderSymbol(*key) : nullptr;
}
VN_MODULE_API records::SymbolRecord* FindOrderSymbolByOriginal(const void* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const TCodeKey k = CodeKey(key);
    return Kernel()->Reference().FindSymbolByServerCode(k.exchange, k.code.c_str());
}
VN_MODULE_API records::ProductRecord* FindRelativeInfo(const void* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const TCodeKey k = CodeKey(key);
    return Kernel()->Reference().FindProduct(k.exchange, k.subExchange, k.code.c_str());
}
VN_MODULE_API records::TTradeItemData* FindTradeItem(const void* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    std::int32_t ids[2];
    std::memcpy(ids, key, sizeof ids);
    return Kernel()->Reference().FindTradeItem(ids[0], ids[1]);
}
VN_MODULE_API records::RiskHintRecord* FindRiskControlHint(const void* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const TCodeKey k = CodeKey(key);
    return Kernel()->Reference().FindRiskHint(k.exchange, k.code.c_str());
}
VN_MODULE_API records::RiskSymbolRecord* FindRiskSymbol(const void* key)
{
    return KernelReady() && key ? Kernel()->RiskManager().FindRiskSymbol(key) : nullptr;
}
VN_MODULE_API TStrings* FindRecommendSymbol(const void* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const TCodeKey k = CodeKey(key);
    char name[64];
    std::snprintf(name, sizeof name, "%03d.%03d.%s", k.exchange, k.subExchange, k.code.c_str());
    return Kernel()->Reference().FindBrokers(name);
}
VN_MODULE_API records::TTickBeatEntry* FindTickBeat(std::int16_t exchange, std::int32_t tickClass, std::int32_t date)
{
    return KernelReady() ? Kernel()->FindTickBeat(exchange, tickClass, static_cast<std::uint32_t>(date)) : nullptr;
}
VN_MODULE_API records::ReserveSymbols* FindReserveSymbol(records::AccountRecord* account)
{
    return KernelReady() ? Kernel()->FindReserveSymbol(account) : nullptr;
}
VN_MODULE_API records::TBackServer* FindBackServerData(records::AccountRecord* account, const char* name)
{
    return KernelReady() ? Kernel()->FindBackServerData(account, name) : nullptr;
}
VN_MODULE_API records::TBackServer* MakeBackServerData(records::AccountRecord* account, const char* name)
{
    if (!KernelReady())
        return nullptr;
    try {
        return Kernel()->MakeBackServerData(account, name);
    } catch (...) {
        return nullptr;
    }
}

VN_MODULE_API std::int32_t LoadSymbolFromOrderServer()
{
    return KernelReady() ? (Kernel()->Settings().UseOrderSymbols ? 1 : 0) : 1;
}

VN_MODULE_API void ImportSymbol(std::int16_t exchange, void* symbols, std::int32_t count)
{
    if (!KernelReady())
        return;
    try {
        Kernel()->ImportSymbol(exchange, symbols, count);
    } catch (...) {
    }
}
VN_MODULE_API void ImportTickBeat(records::TTickBeatEntry* entry)
{
    if (!KernelReady())
        return;
    try {
        Kernel()->ImportTickBeat(entry);
    } catch (...) {
    }
}
VN_MODULE_API void ImportSymbolRelation(void* product, void* members, std::int32_t count)
{
    if (!KernelReady())
        return;
    try {
        Kernel()->ImportSymbolRelation(product, members, count);
    } catch (...) {
    }
}

// ---- requests and orders (sent by the request and order units; nothing is queued here) ----

VN_MODULE_API bool RequestReport(records::AccountRecord* account, bool all)
{
    return KernelReady() && Kernel()->RequestReport(account, all, false);
}
VN_MODULE_API bool RequestValidReportOnly(records::AccountRecord* account, bool all)
{
    return KernelReady() && Kernel()->RequestReport(account, all, true);
}
VN_MODULE_API bool RequestConditionOrder(records::AccountRecord* account)
{
    return KernelReady() && Kernel()->RequestConditionOrder(account);
}
VN_MODULE_API bool RequestReserve(records::AccountRecord* account, bool force)
{
    return KernelReady() && Kernel()->RequestReserve(account, force);
}
VN_MODULE_API bool RequestReserveSymbol(records::AccountRecord* account, bool all)
{
    return KernelReady() && Kernel()->RequestReserveSymbol(account, all);
}
VN_MODULE_API bool RequestMargin(records::AccountRecord* account, const char* text)
{
    return KernelReady() && Kernel()->RequestMargin(account, text);
}
// The detail requests take an order entry and ask for its main record's details.
VN_MODULE_API bool RequestReportDetail(records::ReportEntry* entry)
{
    return KernelReady() && entry && Kernel()->RequestReportDetail(entry->Main, false);
}
VN_MODULE_API bool RequestMatchDetail(records::ReportEntry* entry)
{
    return KernelReady() && entry && Kernel()->RequestReportDetail(entry->Main, true);
}
VN_MODULE_API bool RequestMassReportDetail(records::AccountRecord* account, const records::TSymbolKey* key)
{
    return KernelReady() && Kernel()->RequestMassDetail(account, key, false);
}
VN_MODULE_API bool RequestMassMatchDetail(records::AccountRecord* account, const records::TSymbolKey* key)
{
    return KernelReady() && Kernel()->RequestMassDetail(account, key, true);
}
VN_MODULE_API bool RequestSymbolRelation()
{
    return KernelReady() && Kernel()->RequestSymbolRelation(true);
}
VN_MODULE_API std::int32_t QueryOrderSymbol(records::SymbolRecord* symbol)
{
    return KernelReady() ? Kernel()->QueryOrderSymbol(symbol) : 0;
}
VN_MODULE_API bool RequestSymbol()
{
    return KernelReady() && Kernel()->RequestSymbols(true);
}
VN_MODULE_API bool RequestPriceTable()
{
    return KernelReady() && Kernel()->RequestPriceTable(true);
}
VN_MODULE_API bool RequestExchCategory()
{
    return KernelReady() && Kernel()->RequestExchCategory(true);
}
VN_MODULE_API bool RequestFieldReference()
{
    return KernelReady() && Kernel()->RequestFieldReference(true);
}
VN_MODULE_API bool RequestAppointAccount()
{
    return KernelReady() && Kernel()->RequestAppointAccount();
}
VN_MODULE_API std::int32_t RequestBackServerData(records::TBackServer* record)
{
    return KernelReady() ? Kernel()->RequestBackServerData(record) : 0;
}
VN_MODULE_API std::int32_t OpenNewOrder(const records::AccountHeader* account, records::TOrderRecord* order,
                                        records::ReportEntry** entry)
{
    if (entry)
        *entry = nullptr;
    return KernelReady() ? Kernel()->OpenNewOrder(account, order, entry) : 0;
}
VN_MODULE_API std::int32_t RecoverOrder(records::ReportEntry* entry, records::ChangeRequest* request)
{
    return KernelReady() ? Kernel()->RecoverOrder(entry, request) : 0;
}
VN_MODULE_API std::int32_t BulkTicketBegin()
{
    return KernelReady() ? Kernel()->BulkTicketBegin() : 0;
}
VN_MODULE_API std::int32_t BatchOpenNewOrder(const records::AccountHeader* account, records::TOrderRecord* order,
                                             records::ReportEntry** entry)
{
    if (entry)
        *entry = nullptr;
    return KernelReady() ? Kernel()->BatchOpenNewOrder(account, order, entry) : 0;
}
VN_MODULE_API std::int32_t BatchRecoverOrder(records::ReportEntry* entry, records::ChangeRequest* request)
{
    return KernelReady() ? Kernel()->BatchRecoverOrder(entry, request) : 0;
}
VN_MODULE_API std::int32_t BulkTicketEnd()
{
    return KernelReady() ? Kernel()->BulkTicketEnd() : 0;
}
VN_MODULE_API std::int32_t ConditionBegin(const records::AccountHeader* account, records::TConditionRecord* record)
{
    return KernelReady() ? Kernel()->ConditionBegin(account, record) : 0;
}
VN_MODULE_API std::int32_t ConditionOrder(const records::AccountHeader* account, records::TOrderRecord* order,
                                          records::ReportEntry** entry)
{
    if (entry)
        *entry = nullptr;
    return KernelReady() ? Kernel()->ConditionOrder(account, order, entry) : 0;
}
VN_MODULE_API std::int32_t ConditionEnd(const records::AccountHeader* account, const records::TConditionRecord* record)
{
    return KernelReady() ? Kernel()->ConditionEnd(account, record) : 0;
}
// The key is a pair of 32-bit numbers: the condition's date (yyyymmdd) and its number.
VN_MODULE_API bool CancelConditionOrder(const std::int32_t* key)
{
    return KernelReady() && Kernel()->CancelConditionOrder(key);
}
VN_MODULE_API bool MergeAllReserve(void* record)
{
    return KernelReady() && Kernel()->MergeAllReserve(static_cast<const records::AccountHeader*>(record), false);
}
VN_MODULE_API bool TakeApartAllReserve(void* record)
{
    return KernelReady() && Kernel()->MergeAllReserve(static_cast<const records::AccountHeader*>(record), true);
}
VN_MODULE_API bool MergeOrTakeApartOne(std::int32_t operation, records::ReserveDetailRecord* first,
                                       records::PositionLine* firstLine, records::ReserveDetailRecord* second,
                                       records::PositionLine* secondLine, std::int32_t quantity)
{
    if (!KernelReady())
        return false;
    try {
        return Kernel()->MergeOrTakeApartOne(operation, first, firstLine, second, secondLine, quantity);
    } catch (...) {
        return false;
    }
}
VN_MODULE_API std::int32_t SummaryOffset(const char* text, const void* key, std::int32_t value)
{
    if (!KernelReady())
        return 0;
    return Kernel()->SummaryOffset(reinterpret_cast<const records::AccountHeader*>(text),
                                   static_cast<const records::TSymbolKey*>(key), value);
}
VN_MODULE_API bool GetFinanceSecLoanPercent(const void* key, double* financing, double* lending)
{
    if (!KernelReady() || !key)
        return false;
    std::string financeText, lendText;
    try {
        if (Kernel()->RiskManager().FinanceSecLoanPercent(key, financeText, lendText) != 0)
            return false;
    } catch (...) {
        return false;
    }
    // "60%" gives 0.6; an empty text leaves its output as it was.
    auto store = [](const std::string& text, double* out) {
        if (text.empty() || !out)
            return;
        const std::string number = text.substr(0, text.find('%'));
        char* end = nullptr;
        const double value = std::strtod(number.c_str(), &end);
        if (end != number.c_str())
            *out = value * 0.01;
    };
    store(financeText, financing);
    store(lendText, lending);
    return true;
}
VN_MODULE_API std::int32_t GetRiskAlarmStatus(const void* key, const char* text, std::int32_t value)
{
    if (!KernelReady())
        return 999;
    try {
        return Kernel()->RiskManager().AlarmStatus(key, text, value);
    } catch (...) {
        return 999;
    }
}
VN_MODULE_API std::int32_t GetRiskAlarmMessage(const void* key, const char* text, std::int32_t size, char* buffer)
{
    if (!KernelReady())
        return 999;
    try {
        return Kernel()->RiskManager().AlarmMessage(key, text, buffer, size);
    } catch (...) {
        return 999;
    }
}
VN_MODULE_API std::int32_t BatchDeleteOrder(records::AccountRecord* account, records::SymbolRecord* symbol,
                                            char productClass, char side)
{
    return KernelReady() ? Kernel()->BatchDeleteOrder(account, symbol, productClass, side) : 999;
}

// Order-state tests work on the entry they are given and need no kernel.
VN_MODULE_API bool CanModifyOrder(records::ReportEntry* entry)
{
    return ModifiableOrder(entry);
}
VN_MODULE_API std::int32_t GetLeftQuantity(records::ReportEntry* entry)
{
    return LeftQuantity(entry);
}
VN_MODULE_API std::int32_t GetDeletingQuantity(records::ReportEntry* entry)
{
    return DeletingQuantity(entry);
}
VN_MODULE_API std::int32_t GetDeletedQuantity(records::ReportEntry* entry)
{
    return DeletedQuantity(entry);
}
VN_MODULE_API bool IsAllMatchStatus(records::ReportEntry* entry)
{
    return AllMatched(entry);
}

// Holds (true) or lets go (false) the lock the process thread changes the order entries under,
// so that a window reads an entry it was told of while no report changes it (recursive: the
// order exports a window calls meanwhile take it again).
VN_MODULE_API void LockOrderReport(bool lock)
{
    if (lock)
        EntriesLock().lock();
    else
        EntriesLock().unlock();
}

// ---- list exports ----

VN_MODULE_API bool ListBranchTable(TItemCallback callback, void* data)
{
    return ListCopy(callback, data, &TReferenceData::Branches);
}
VN_MODULE_API bool ListFieldReference(TItemCallback callback, void* data)
{
    return ListCopy(callback, data, &TReferenceData::FieldRefs);
}
VN_MODULE_API bool ListExchCategory(TItemCallback callback, void* data)
{
    return ListCopy(callback, data, &TReferenceData::Categories);
}
VN_MODULE_API bool ListTradeItem(TItemCallback callback, void* data)
{
    return ListCopy(callback, data, &TReferenceData::TradeItems);
}
VN_MODULE_API bool ListAdvSym(TItemCallback callback, void* data)
{
    return ListCopy(callback, data, &TReferenceData::Products);
}
VN_MODULE_API bool ListOrdSym(TItemCallback callback, std::int32_t exchange, void* data)
{
    if (!callback || !KernelReady())
        return false;
    const std::int32_t index = exchange & 0xFFFF;
    if (!TReferenceData::ValidExchange(index))
        return false;
    try {
        for (records::SymbolRecord* s : Kernel()->Reference().Symbols(index))
            callback(s, data);
    } catch (...) {
        return false;
    }
    return true;
}

VN_MODULE_API bool ListOrderAccount(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderAccounts, callback, data, [](void* r, const void*) {
        auto* a = static_cast<records::AccountRecord*>(r);
        return records::AccountLoginResult(*a) == 1 && a->Hidden == 0;
    });
}

VN_MODULE_API bool ListAccountPair(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountPairs, callback, data, [](void* r, const void*) {
        auto* p = static_cast<records::AccountPairRecord*>(r);
        return records::LoadShared(p->Withdrawn) == 0 && (!p->OwnAccount || p->OwnAccount->Hidden == 0);
    });
}

VN_MODULE_API bool ListOrderAccountOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderAccounts, callback, data, [](void* r, const void*) {
        return records::AccountLoginWord(*static_cast<records::AccountRecord*>(r)) != 0;
    });
}

VN_MODULE_API bool ListAccountPairOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountPairs, callback, data, [](void* r, const void*) {
        return records::LoadShared(static_cast<records::AccountPairRecord*>(r)->Withdrawn) == 0;
    });
}

VN_MODULE_API bool ListAccountGroup(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountGroups, callback, data);
}

VN_MODULE_API bool ListAccountItem(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountItems, callback, data,
                       [](void* r, const void*) { return static_cast<records::AccountItemRecord*>(r)->Seen == 0; });
}

VN_MODULE_API bool ListAccountLeader(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountLeaders, callback, data);
}

VN_MODULE_API bool ListOrderExchInfo(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::ExchangeInfo, callback, data);
}

VN_MODULE_API bool ListOrderReport(TItemCallback callback, void* data)
{
    // The walk holds the entries lock, so no entry changes under the callback.
    std::lock_guard lock(EntriesLock());
    return ListRecords(TOrderListKind::OrderEntries, callback, data);
}

VN_MODULE_API bool ListHoldLedger(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::Reserves, callback, data,
        [](void* r, const void* a) {
            return !a ||
                ReserveOfAccount(static_cast<records::ReserveRecord*>(r),
                                 static_cast<const records::AccountRecord*>(a));
        },
        account);
}

VN_MODULE_API bool ListCompositePos(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::CompositePositions, callback, data);
}

VN_MODULE_API bool ListReserveDetail(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::ReserveDetails, callback, data,
        [](void* r, const void* a) {
            return !a ||
                ReserveDetailOfAccount(static_cast<records::ReserveDetailRecord*>(r),
                                       static_cast<const records::AccountRecord*>(a));
        },
        account);
}

VN_MODULE_API bool ListAMTInfo(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::AmountEntries, callback, data,
        [](void* r, const void* a) {
            return OfAccount(*static_cast<records::AmountRecord*>(r), static_cast<const records::AccountRecord*>(a));
        },
        account);
}

VN_MODULE_API bool ListSymbolInReserve(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::SymbolsInReserve, callback, data);
}

VN_MODULE_API std::int32_t ListRiskManageHint(TRiskHintCallback callback, const void* key, BYTE kind, void* data)
{
    if (!KernelReady())
        return 1001;
    if (!callback || !key)
        return 101;
    try {
        std::vector<std::string> lines;
        const int code = Kernel()->RiskManager().ListManageHint(key, kind, &lines);
        if (code == 0)
            for (const std::string& line : lines)
                callback(key, line.c_str(), data);
        return code;
    } catch (...) {
        return 1002;
    }
}

VN_MODULE_API std::int32_t ListRiskAlarmTerm(TTextCallback callback, void* data)
{
    if (!KernelReady())
        return 1001;
    if (!callback)
        return 101;
    try {
        for (const std::string& term : Kernel()->RiskManager().AlarmTerms())
            callback(term.c_str(), data);
        return 0;
    } catch (...) {
        return 1002;
    }
}
