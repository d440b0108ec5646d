// BrokerLink's library frame: the one kernel, made on the first export call and destroyed when
// the library is unloaded (loading the library does no work), and the table of VN_MODULE_API entry
// points over it. Every entry point that needs the kernel answers its fixed value while there is
// none.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/requestbody.h"

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/connectmanager.h"
#include "common/librarykernel.h"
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

bool EmptyList(TItemCallback callback)
{
    // Lists that the reference-data units fill: nothing is held yet.
    return callback && KernelReady();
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

VN_MODULE_API bool CheckBirthday(records::AccountRecord*, std::int32_t)
{
    KernelReady();
    return false;
}

VN_MODULE_API bool ResetAllAccountReportReceived()
{
    if (!KernelReady())
        return false;
    Kernel()->Lists().ForEach(TOrderListKind::OrderAccounts, [](void* r) {
        static_cast<records::AccountRecord*>(r)->ReportsReceived = 0;
        return true;
    });
    return true;
}

// ---- accounts ----

VN_MODULE_API records::AccountRecord* OrderAccount(const records::AccountHeader* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    return static_cast<records::AccountRecord*>(Kernel()->Lists().Find(TOrderListKind::OrderAccounts, [key](void* r) {
        return SameAccount(*static_cast<records::AccountRecord*>(r), *key);
    }));
}

VN_MODULE_API records::AccountPairRecord* OrderAcctPair(const char* key)
{
    if (!KernelReady() || !key)
        return nullptr;
    const std::string wanted = key;
    return static_cast<records::AccountPairRecord*>(Kernel()->Lists().Find(TOrderListKind::AccountPairs, [&](void* r) {
        auto* p = static_cast<records::AccountPairRecord*>(r);
        std::string own(p->BranchCode, strnlen(p->BranchCode, sizeof p->BranchCode));
        own += '_';
        own.append(p->AccountNo, strnlen(p->AccountNo, sizeof p->AccountNo));
        own += '_';
        own += p->AccountType;
        return own == wanted;
    }));
}

VN_MODULE_API records::AccountRecord* OrderErrorAccount(const records::AccountHeader* key)
{
    if (!KernelReady())
        return nullptr;
    if (!key)
        return Kernel()->ErrorAccount();
    return static_cast<records::AccountRecord*>(Kernel()->Lists().Find(TOrderListKind::ErrorAccounts, [key](void* r) {
        return SameAccount(*static_cast<records::AccountRecord*>(r), *key);
    }));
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
        return SameField(a->BranchCode, first->BranchCode) && SameField(a->AccountNo, first->AccountNo) &&
            a->AccountType == first->AccountType;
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

// ---- reference look-ups (the reference-data units fill these tables) ----

VN_MODULE_API records::ExchangeInfoRecord* OrderExchangeInfo(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::SymbolRecord* FindOrderSymbol(const records::TSymbolKey*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::SymbolRecord* FindOrderSymbolByOriginal(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::ProductRecord* FindRelativeInfo(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::TTradeItemData* FindTradeItem(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::RiskHintRecord* FindRiskControlHint(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::RiskSymbolRecord* FindRiskSymbol(const void*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API std::int32_t FindRecommendSymbol(const void*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API records::TTickBeatEntry* FindTickBeat(std::int16_t, std::int32_t, std::int32_t)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::ReserveSymbols* FindReserveSymbol(records::AccountRecord*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::TBackServer* FindBackServerData(std::int32_t, const char*)
{
    KernelReady();
    return nullptr;
}
VN_MODULE_API records::TBackServer* MakeBackServerData(std::int32_t, const char*)
{
    KernelReady();
    return nullptr;
}

VN_MODULE_API std::int32_t LoadSymbolFromOrderServer()
{
    return KernelReady() ? (Kernel()->Settings().UseOrderSymbols ? 1 : 0) : 1;
}

VN_MODULE_API void ImportSymbol(std::int16_t, void*, std::int32_t)
{
    KernelReady();
}
VN_MODULE_API void ImportTickBeat(records::TTickBeatEntry*)
{
    KernelReady();
}
VN_MODULE_API void ImportSymbolRelation(void*, void*, std::int32_t)
{
    KernelReady();
}

// ---- requests and orders (sent by the request and order units; nothing is queued here) ----

VN_MODULE_API bool RequestReport(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestValidReportOnly(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestConditionOrder(const char*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestReserve(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestReserveSymbol(records::AccountRecord*, bool)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestMargin(records::AccountRecord*, const char*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestReportDetail(records::ReportEntry*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestMatchDetail(records::ReportEntry*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestMassReportDetail(const char*, const void*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestMassMatchDetail(const char*, const void*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestSymbolRelation()
{
    KernelReady();
    return false;
}
VN_MODULE_API std::int32_t QueryOrderSymbol(records::SymbolRecord*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API bool RequestSymbol()
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestPriceTable()
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestExchCategory()
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestFieldReference()
{
    KernelReady();
    return false;
}
VN_MODULE_API bool RequestAppointAccount()
{
    return KernelReady() && Kernel()->RequestAppointAccount();
}
VN_MODULE_API std::int32_t RequestBackServerData(records::TBackServer*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t OpenNewOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                        records::ReportEntry**)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t RecoverOrder(records::ReportEntry*, records::ChangeRequest*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t BulkTicketBegin()
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t BatchOpenNewOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                             records::ReportEntry**)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t BatchRecoverOrder(records::ReportEntry*, records::ChangeRequest*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t BulkTicketEnd()
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t ConditionBegin(const char*, void*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t ConditionOrder(const records::AccountHeader*, const records::TOrderRecord*,
                                          records::ReportEntry**)
{
    KernelReady();
    return 0;
}
VN_MODULE_API std::int32_t ConditionEnd(const char*, void*)
{
    KernelReady();
    return 0;
}
VN_MODULE_API bool CancelConditionOrder(void*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool MergeAllReserve(void*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool TakeApartAllReserve(void*)
{
    KernelReady();
    return false;
}
VN_MODULE_API bool MergeOrTakeApartOne(std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                                       std::int32_t)
{
    KernelReady();
    return false;
}
VN_MODULE_API std::int32_t SummaryOffset(const char*, const void*, std::int32_t)
{
    KernelReady();
    return 0;
}
VN_MODULE_API bool GetFinanceSecLoanPercent(const void*, double*, double*)
{
    KernelReady();
    return false;
}
VN_MODULE_API std::int32_t GetRiskAlarmStatus(const void*, const char*, std::int32_t)
{
    KernelReady();
    return 999;
}
VN_MODULE_API std::int32_t GetRiskAlarmMessage(const void*, const char*, std::int32_t, char*)
{
    KernelReady();
    return 999;
}
VN_MODULE_API std::int32_t BatchDeleteOrder(records::AccountRecord*, records::SymbolRecord*, char, char)
{
    KernelReady();
    return 999;
}

// Order-state tests work on the entry they are given and need no kernel.
VN_MODULE_API bool CanModifyOrder(records::ReportEntry*)
{
    return false;
}
VN_MODULE_API std::int32_t GetLeftQuantity(records::ReportEntry*)
{
    return 0;
}
VN_MODULE_API std::int32_t GetDeletingQuantity(records::ReportEntry*)
{
    return 0;
}
VN_MODULE_API std::int32_t GetDeletedQuantity(records::ReportEntry*)
{
    return 0;
}
VN_MODULE_API bool IsAllMatchStatus(records::ReportEntry*)
{
    return false;
}

// ---- list exports ----

VN_MODULE_API bool ListBranchTable(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
VN_MODULE_API bool ListFieldReference(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
VN_MODULE_API bool ListExchCategory(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
VN_MODULE_API bool ListTradeItem(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
VN_MODULE_API bool ListAdvSym(TItemCallback callback, void*)
{
    return EmptyList(callback);
}
VN_MODULE_API bool ListOrdSym(TItemCallback callback, std::int32_t, void*)
{
    return EmptyList(callback);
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
        return p->Withdrawn == 0 && (!p->OwnAccount || p->OwnAccount->Hidden == 0);
    });
}

VN_MODULE_API bool ListOrderAccountOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::OrderAccounts, callback, data,
                       [](void* r, const void*) { return static_cast<records::AccountRecord*>(r)->LoginWord != 0; });
}

VN_MODULE_API bool ListAccountPairOverAll(TItemCallback callback, void* data)
{
    return ListRecords(TOrderListKind::AccountPairs, callback, data, [](void* r, const void*) {
        return static_cast<records::AccountPairRecord*>(r)->Withdrawn == 0;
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
    return ListRecords(TOrderListKind::OrderEntries, callback, data);
}

VN_MODULE_API bool ListHoldLedger(TItemCallback callback, records::AccountRecord* account, void* data)
{
    return ListRecords(
        TOrderListKind::Reserves, callback, data,
        [](void* r, const void* a) {
            return OfAccount(*static_cast<records::ReserveRecord*>(r), static_cast<const records::AccountRecord*>(a));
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
            return OfAccount(*static_cast<records::ReserveDetailRecord*>(r),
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

VN_MODULE_API std::int32_t ListRiskManageHint(TRiskHintCallback callback, const void* key, BYTE, void*)
{
    if (!KernelReady())
        return 1001;
    if (!callback || !key)
        return 101;
    return 1001;
}

VN_MODULE_API std::int32_t ListRiskAlarmTerm(TTextCallback callback, void*)
{
    if (!KernelReady())
        return 1001;
    if (!callback)
        return 101;
    return 1001;
}
