// BrokerLink's library frame: the one kernel, made on the first export call and destroyed when
// the library is unloaded, and the table of extern "C" entry points over it. Every entry point
// that needs the kernel answers its fixed value while there is none.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/requestbody.h"

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/connectmanager.h"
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

namespace {

TOrderKernel* g_kernel = nullptr;
bool g_created = false;
bool g_loadAttempted = false;
// Shared by the entry points that return a text: valid until the next such call.
char g_textBuffer[300];

void DebugLine(const char* what, bool failed)
{
    char line[128];
    std::snprintf(line, sizeof line, "<%s><%s><%s>%s", TOrderKernel::LibraryName, what, TOrderKernel::VersionText,
                  failed ? "<Fail>" : "");
    OutputDebugString(line);
}

void LoadKernelOnce()
{
    if (g_loadAttempted || g_kernel)
        return;
    g_loadAttempted = true;
    DebugLine("LibraryLoad", false);
    try {
        g_kernel = new TOrderKernel(0);
    } catch (...) {
        g_kernel = nullptr;
        DebugLine("LibraryLoad", true);
    }
}

bool KernelReady()
{
    if (!g_created) {
        LoadKernelOnce();
        g_created = g_kernel != nullptr;
    }
    return g_created;
}

void UnloadKernel()
{
    if (g_kernel) {
        bool failed = false;
        try {
            delete g_kernel;
        } catch (...) {
            failed = true;
        }
        g_kernel = nullptr;
        g_created = false;
        DebugLine("LibraryFree", failed);
    }
    g_loadAttempted = false;
}

// Unloading the library destroys the kernel; loading does no work.
struct TLibraryFrame {
    ~TLibraryFrame() { UnloadKernel(); }
} g_frame;

const char* ShareText(const std::string& text)
{
    const std::size_t n = text.size() < sizeof g_textBuffer - 1 ? text.size() : sizeof g_textBuffer - 1;
    std::memcpy(g_textBuffer, text.data(), n);
    g_textBuffer[n] = '\0';
    return g_textBuffer;
}

template <std::size_t N, std::size_t M>
bool SameField(const char (&a)[N], const char (&b)[M])
{
    return std::strncmp(a, b, N < M ? N : M) == 0;
}

bool SameAccount(const records::AccountRecord& a, const records::AccountHeader& key)
{
    return SameField(a.BranchCode, key.BranchCode) && SameField(a.AccountNo, key.AccountNo) &&
        a.AccountType == key.AccountType;
}

template <typename Record>
bool OfAccount(const Record& r, const records::AccountRecord* account)
{
    return !account ||
        (SameField(r.BranchCode, account->BranchCode) && SameField(r.AccountNo, account->AccountNo) &&
         r.AccountType == account->AccountType);
}

// Walks one list for a list export: false without callback or on a failure while walking.
bool ListRecords(TOrderListKind kind, TItemCallback callback, void* data, bool (*filter)(void*, const void*) = nullptr,
                 const void* filterArg = nullptr)
{
    if (!callback || !KernelReady())
        return false;
    try {
        g_kernel->Lists().ForEach(kind, [&](void* record) {
            if (!filter || filter(record, filterArg))
                callback(record, data);
            return true;
        });
    } catch (...) {
        return false;
    }
    return true;
}

bool EmptyList(TItemCallback callback)
{
    // Lists that the reference-data units fill: nothing is held yet.
    return callback && KernelReady();
}

} // namespace

// ---- life cycle and link ----

extern "C" void Execute()
{
    if (KernelReady())
        g_kernel->StartKernel();
}

extern "C" void Terminate()
{
    if (KernelReady())
        g_kernel->StopKernel();
}

extern "C" void SetParentHandle(HWND window)
{
    if (KernelReady())
        g_kernel->SetParentHandle(window);
}

extern "C" void SetStateEvent(TStateCallback callback)
{
    if (KernelReady())
        g_kernel->SetStateEvent(callback);
}

extern "C" void SetLogView(bool show)
{
    if (KernelReady())
        g_kernel->ShowConsole(show);
}

extern "C" bool UsedLogView()
{
    return KernelReady() && g_kernel->ConsoleShown();
}

extern "C" void* ThisPointer()
{
    return KernelReady() ? g_kernel : nullptr;
}

extern "C" TConnectManager* Connecter()
{
    return KernelReady() ? g_kernel->Connection() : nullptr;
}

extern "C" void CompanyChanged(const char* brokerName)
{
    if (KernelReady())
        g_kernel->SetBrokerName(brokerName);
}

extern "C" bool OnLine()
{
    return KernelReady() && g_kernel->OnLine();
}

extern "C" void Disconnect()
{
    if (KernelReady())
        g_kernel->DisconnectBy(false);
}

extern "C" void DisconnectEx(bool hard)
{
    if (KernelReady())
        g_kernel->DisconnectBy(hard);
}

extern "C" bool ConvertBig5ToGb()
{
    return KernelReady() && g_kernel->ConvertBig5ToGb();
}

extern "C" double NowTime()
{
    return KernelReady() ? g_kernel->NowTime() : 0.0;
}

extern "C" char* GetOrderPath(std::int16_t kind, char* buffer, std::int32_t size)
{
    if (!KernelReady())
        return buffer;
    if (!buffer || size < 1)
        return nullptr;
    const std::string path = g_kernel->OrderFolder(kind);
    const char* text =
        path.empty() || path.size() + 1 > static_cast<std::size_t>(size) ? "TOrderKernel\\PathError" : path.c_str();
    std::snprintf(buffer, static_cast<std::size_t>(size), "%s", text);
    return buffer;
}

extern "C" const char* ConnectionHost()
{
    return KernelReady() ? ShareText(g_kernel->ServerName()) : nullptr;
}

extern "C" std::int32_t OpenOrderReport(HWND window)
{
    return KernelReady() ? g_kernel->RegisterReportWindow(window, true) : 0;
}

extern "C" std::int32_t CloseOrderReport(HWND window)
{
    return KernelReady() ? g_kernel->RegisterReportWindow(window, false) : 0;
}

extern "C" void QueryReserveWhenRecvOrder(std::int32_t, records::AccountRecord* account, bool query)
{
    if (KernelReady())
        g_kernel->QueryReserveOnOrder(account, query);
}

extern "C" void QueryReserveWhenRecvMatch(std::int32_t, records::AccountRecord* account, bool query)
{
    if (KernelReady())
        g_kernel->QueryReserveOnMatch(account, query);
}

// ---- log-in, log-out, messages ----

extern "C" bool LoginOrderServer(const records::TOrderLoginRecord*)
{
    // The log-in request belongs to the log-in unit, which is not part of this library yet.
    KernelReady();
    return false;
}

extern "C" bool LogoutOrderServer(records::AccountRecord* account)
{
    if (!KernelReady() || !account)
        return false;
    char body[128];
    BuildLogoutBody(account, body, sizeof body);
    if (!g_kernel->SendCommand(body, nullptr, true))
        return false;
    g_kernel->PostNotice("OrderTran_03", NoticeKind(9, 11), reinterpret_cast<LPARAM>(account));
    return true;
}

extern "C" const char* OrderEchoMessage(std::int32_t index)
{
    return KernelReady() ? ShareText(g_kernel->GetEchoMessage(index)) : nullptr;
}

extern "C" bool ListEchoMessage(TTextCallback callback, void* data)
{
    if (!callback || !KernelReady())
        return false;
    try {
        for (const std::string& text : g_kernel->EchoMessages())
            callback(text.c_str(), data);
    } catch (...) {
        return false;
    }
    return true;
}

extern "C" std::int32_t OrderReportStatus(const char* key, char* buffer, std::int32_t size)
{
    if (!KernelReady())
        return 999;
    const std::string status = g_kernel->GetReportStatus(key ? key : "");
    if (status.size() >= 3 && status[0] == '#' && status[1] == 'E')
        return static_cast<unsigned char>(status[2]);
    if (buffer && size > 0)
        std::snprintf(buffer, static_cast<std::size_t>(size), "%s", status.c_str());
    return 0;
}

extern "C" const char* OrderCertErrorMessage(const void*)
{
    return KernelReady() ? ShareText("") : nullptr;
}

extern "C" std::int32_t CheckCertificate(records::AccountRecord*)
{
    KernelReady();
    return 0;
}

extern "C" std::int32_t ShowCertFileSetup(records::AccountRecord*, std::int32_t)
{
    KernelReady();
    return 0;
}

extern "C" std::int32_t InsertAccount(const records::AccountHeader*)
{
    KernelReady();
    return -1;
}

extern "C" std::int32_t NotifyPartyOfAccountsChanged()
{
    if (!KernelReady())
        return 0;
    g_kernel->PostNotice("OrderTran_104", NoticeKind(9, 102), -1);
    return 1;
}

extern "C" std::int32_t NotifyFirstAccountCertError()
{
    KernelReady();
    return 0;
}

extern "C" bool CheckBirthday(records::AccountRecord*, std::int32_t)
{
    KernelReady();
    return false;
}

extern "C" bool ResetAllAccountReportReceived()
{
    if (!KernelReady())
        return false;
    g_kernel->Lists().ForEach(TOrderListKind::OrderAccounts, [](void* r) {
        static_cast<records::AccountRecord*>(r)->ReportsReceived = 0;
        return true;
    });
    return true;
}

// ---- accounts ----

extern "C" records::AccountRecord* OrderAccount(const records::AccountHeader* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    return static_cast<records::AccountRecord*>(g_kernel->Lists().Find(TOrderListKind::OrderAccounts, [key](void* r) {
        return SameAccount(*static_cast<records::AccountRecord*>(r), *key);
    }));
}

extern "C" records::AccountPairRecord* OrderAcctPair(const char* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const std::string wanted = key;
    return static_cast<records::AccountPairRecord*>(g_kernel->Lists().Find(TOrderListKind::AccountPairs, [&](void* r) {
        auto* p = static_cast<records::AccountPairRecord*>(r);
        std::string own(p->BranchCode, strnlen(p->BranchCode, sizeof p->BranchCode));
        own += '_';
        own.append(p->AccountNo, strnlen(p->AccountNo, sizeof p->AccountNo));
        own += '_';
        own += p->AccountType;
        return own == wanted;
    }));
}

extern "C" records::AccountRecord* OrderErrorAccount(const records::AccountHeader* key)
{
    if (!KernelReady())
        return nullptr;
    if (!key)
        return g_kernel->ErrorAccount();
    return static_cast<records::AccountRecord*>(g_kernel->Lists().Find(TOrderListKind::ErrorAccounts, [key](void* r) {
        return SameAccount(*static_cast<records::AccountRecord*>(r), *key);
    }));
}

extern "C" records::TOrderLoginRecord* TradeGateAccount()
{
    if (!KernelReady())
        return nullptr;
    std::memcpy(g_kernel->ReturnBuffer(), g_kernel->LoginRecord(), 81);
    return reinterpret_cast<records::TOrderLoginRecord*>(g_kernel->ReturnBuffer());
}

extern "C" records::TOrderLoginRecord* OrderFirstAccount()
{
    if (!KernelReady())
        return nullptr;
    std::memcpy(g_kernel->ReturnBuffer() + 81, g_kernel->FirstAccountRecord(), 81);
    return reinterpret_cast<records::TOrderLoginRecord*>(g_kernel->ReturnBuffer() + 81);
}

extern "C" records::AccountRecord* OrderFirstRecvAccount()
{
    if (!KernelReady())
        return nullptr;
    const records::AccountRecord* first = g_kernel->FirstRecvAccount();
    return static_cast<records::AccountRecord*>(g_kernel->Lists().Find(TOrderListKind::OrderAccounts, [first](void* r) {
        auto* a = static_cast<records::AccountRecord*>(r);
        return SameField(a->BranchCode, first->BranchCode) && SameField(a->AccountNo, first->AccountNo) &&
            a->AccountType == first->AccountType;
    }));
}

extern "C" std::int32_t NowAccountTypes()
{
    return KernelReady() ? g_kernel->AccountTypes() : 0;
}

extern "C" std::int32_t SetAccountVisible(records::AccountRecord* account, bool visible)
{
    if (!KernelReady() || !account)
        return 0;
    const std::uint8_t hidden = visible ? 0 : 1;
    if (account->Hidden == hidden)
        return 0;
    account->Hidden = hidden;
    return 1;
}

// ---- reference look-ups (the reference-data units fill these tables) ----

extern "C" records::ExchangeInfoRecord* OrderExchangeInfo(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::SymbolRecord* FindOrderSymbolByOriginal(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::ProductRecord* FindRelativeInfo(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::TTradeItemData* FindTradeItem(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::RiskHintRecord* FindRiskControlHint(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::RiskSymbolRecord* FindRiskSymbol(const void*)
{
    KernelReady();
    return nullptr;
}
extern "C" std::int32_t FindRecommendSymbol(const void*)
{
    KernelReady();
    return 0;
}
extern "C" records::TTickBeatEntry* FindTickBeat(std::int16_t, std::int32_t, std::int32_t)
{
    KernelReady();
    return nullptr;
}
extern "C" records::ReserveSymbols* FindReserveSymbol(records::AccountRecord*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::TBackServer* FindBackServerData(std::int32_t, const char*)
{
    KernelReady();
    return nullptr;
}
extern "C" records::TBackServer* MakeBackServerData(std::int32_t, const char*)
{
    KernelReady();
    return nullptr;
}

extern "C" std::int32_t LoadSymbolFromOrderServer()
{
    return KernelReady() ? (g_kernel->Settings().UseOrderSymbols ? 1 : 0) : 1;
}

extern "C" void ImportSymbol(std::int16_t, void*, std::int32_t)
{
    KernelReady();
}
extern "C" void ImportTickBeat(records::TTickBeatEntry*)
{
    KernelReady();
}
extern "C" void ImportSymbolRelation(void*, void*, std::int32_t)
{
    KernelReady();
}

// ---- requests and orders (sent by the request and order units; nothing is queued here) ----

extern "C" bool RequestReport(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
extern "C" bool RequestValidReportOnly(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
extern "C" bool RequestConditionOrder(const char*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestReserve(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
extern "C" bool RequestReserveSymbol(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
extern "C" bool RequestMargin(records::AccountRecord*, const char*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestReportDetail(records::ReportEntry*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestMatchDetail(records::ReportEntry*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestMassReportDetail(const char*, const void*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestMassMatchDetail(const char*, const void*)
{
    KernelReady();
    return false;
}
extern "C" bool RequestSymbolRelation()
{
    KernelReady();
    return false;
}
extern "C" std::int32_t QueryOrderSymbol(records::SymbolRecord*)
{
    KernelReady();
    return 0;
}
extern "C" bool RequestSymbol()
{
    KernelReady();
    return false;
}
extern "C" bool RequestPriceTable()
{
    KernelReady();
    return false;
}
extern "C" bool RequestExchCategory()
{
    KernelReady();
    return false;
}
extern "C" bool RequestFieldReference()
{
    KernelReady();
    return false;
}
extern "C" bool RequestAppointAccount()
{
    KernelReady();
    return false;
}
extern "C" std::int32_t RequestBackServerData(records::TBackServer*)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t OpenNewOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                     records::ReportEntry**)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t RecoverOrder(records::ReportEntry*, records::ChangeRequest*)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t BulkTicketBegin()
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t BatchOpenNewOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                          records::ReportEntry**)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t BatchRecoverOrder(records::ReportEntry*, records::ChangeRequest*)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t BulkTicketEnd()
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t ConditionBegin(const char*, void*)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t ConditionOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                       records::ReportEntry**)
{
    KernelReady();
    return 0;
}
extern "C" std::int32_t ConditionEnd(const char*, void*)
{
    KernelReady();
    return 0;
}
extern "C" bool CancelConditionOrder(void*)
{
    KernelReady();
    return false;
}
extern "C" bool MergeAllReserve(void*)
{
    KernelReady();
    return false;
}
extern "C" bool TakeApartAllReserve(void*)
{
    KernelReady();
    return false;
}
extern "C" bool MergeOrTakeApartOne(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t)
{
    KernelReady();
    return false;
}
extern "C" std::int32_t SummaryOffset(const char*, const void*, std::int32_t)
{
    KernelReady();
    return 0;
}
extern "C" bool GetFinanceSecLoanPercent(const void*, double*, double*)
{
    KernelReady();
    return false;
}
extern "C" std::int32_t GetRiskAlarmStatus(const void*, const char*, std::int32_t)
{
    KernelReady();
    return 999;
}
extern "C" std::int32_t GetRiskAlarmMessage(const void*, const char*, std::int32_t, char*)
{
    KernelReady();
    return 999;
}
extern "C" std::int32_t BatchDeleteOrder(records::AccountRecord*, records::SymbolRecord*, char, char)
{
    KernelReady();
    return 999;
}

// Order-state tests work on the entry they are given and need no kernel.
extern "C" bool CanModifyOrder(records::ReportEntry*)
{
    return false;
}
extern "C" std::int32_t GetLeftQuantity(records::ReportEntry*)
{
    return 0;
}
extern "C" std::int32_t GetDeletingQuantity(records::ReportEntry*)
{
    return 0;
}
extern "C" std::int32_t GetDeletedQuantity(records::ReportEntry*)
{
    return 0;
}
extern "C" bool IsAllMatchStatus(records::ReportEntry*)
{
    return false;
}

// ---- list exports ----

extern "C" bool ListBranchTable(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
extern "C" bool ListFieldReference(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
extern "C" bool ListExchCategory(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
extern "C" bool ListTradeItem(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
extern "C" bool ListAdvSym(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
extern "C" bool ListOrdSym(TItemCallback callback, std::int32_t, void*)
{
    return EmptyList(callback);
}

extern "C" bool ListOrderAccount(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderAccounts, callback, data, [](void* r, const void*) {
        auto* a = static_cast<records::AccountRecord*>(r);
        return records::AccountLoginResult(*a) == 1 && a->Hidden == 0;
    });
}

extern "C" bool ListAccountPair(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountPairs, callback, data, [](void* r, const void*) {
        auto* p = static_cast<records::AccountPairRecord*>(r);
        return p->Withdrawn == 0 && (!p->OwnAccount || p->OwnAccount->Hidden == 0);
    });
}

extern "C" bool ListOrderAccountOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderAccounts, callback, data,
                       [](void* r, const void*) { return static_cast<records::AccountRecord*>(r)->LoginWord != 0; });
}

extern "C" bool ListAccountPairOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountPairs, callback, data, [](void* r, const void*) {
        return static_cast<records::AccountPairRecord*>(r)->Withdrawn == 0;
    });
}

extern "C" bool ListAccountGroup(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountGroups, callback, data);
}

extern "C" bool ListAccountItem(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountItems, callback, data,
                       [](void* r, const void*) { return static_cast<records::AccountItemRecord*>(r)->Seen == 0; });
}

extern "C" bool ListAccountLeader(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountLeaders, callback, data);
}

extern "C" bool ListOrderExchInfo(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::ExchangeInfo, callback, data);
}

extern "C" bool ListOrderReport(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderEntries, callback, data);
}

extern "C" bool ListHoldLedger(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::Reserves, callback, data,
        [](void* r, const void* a) {
            return OfAccount(*static_cast<records::ReserveRecord*>(r), static_cast<const records::AccountRecord*>(a));
        },
        account);
}

extern "C" bool ListCompositePos(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::CompositePositions, callback, data);
}

extern "C" bool ListReserveDetail(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::ReserveDetails, callback, data,
        [](void* r, const void* a) {
            return OfAccount(*static_cast<records::ReserveDetailRecord*>(r),
                             static_cast<const records::AccountRecord*>(a));
        },
        account);
}

extern "C" bool ListAMTInfo(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::AmountEntries, callback, data,
        [](void* r, const void* a) {
            return OfAccount(*static_cast<records::AmountRecord*>(r), static_cast<const records::AccountRecord*>(a));
        },
        account);
}

extern "C" bool ListSymbolInReserve(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::SymbolsInReserve, callback, data);
}

extern "C" std::int32_t ListRiskManageHint(TRiskHintCallback callback, const void* key, BYTE, void*)
{
    if (!KernelReady())
        return 1001;
    if (!callback || !key)
        return 101;
    return 1001;
}

extern "C" std::int32_t ListRiskAlarmTerm(TTextCallback callback, void*)
{
    if (!KernelReady())
        return 1001;
    if (!callback)
        return 101;
    return 1001;
}
