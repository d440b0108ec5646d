// TOrderKernel: the one object behind BrokerLink's exports. It owns the order-server connection,
// the five worker threads with their queues (receive, unpack, process, transfer, send), the
// lists that modules read, the settings of the order folders, the routine logs and a hidden
// window of its own whose timers watch the link (the silence limit, common/base/linkwatch.h).
//
// Its members live in these sources:
//   orderkernel.cpp           construction, start and stop, the connection's events and the link
//                             watch's actions, the routine logs, the kernel window and the small
//                             operations the exports reach directly
//   orderkernel_threads.cpp   the five threads and their queues, sending with its retries, the
//                             registered windows and the notice fan-out with the kernel's reactions
//   orderkernel_dispatch.cpp  splitting and dispatching inbound bodies to the handler table, the
//                             handlers of the dispatcher's own rows, echo messages and report status
//   orderkernel_login.cpp     the log-in request and its records, the local address, inserted
//                             accounts, the pair links, the requests that follow a log-in and the
//                             wiping of the log-in secrets
//   orderkernel_accounts.cpp  the handlers of the account and amount messages (log-in list, log-in
//                             and certificate results, account items, signer type, withdrawals,
//                             account updates, amounts, reports received, account status)
//   orderkernel_certificates.cpp  the certificate review after a log-in, the certificate-subject
//                             check, the certificate services of the exports and of the dialog
//   orderkernel_reference.cpp the handlers of the reference-data messages (symbols, products,
//                             branches, tick sizes, risk texts, categories, field references,
//                             brokers, trade items, exchange information) and the kernel's
//                             reference look-ups
//   orderkernel_refrequests.cpp  the symbol and reference requests and the symbol query
//   orderkernel_reffiles.cpp  the reference files at start-up and after each download, the
//                             import exports, the branch table of the broker, the certificate files
//   orderkernel_reports.cpp   parsing reports, linking entries to their references, the entry
//                             index, the order reports and their merge
//   orderkernel_fills.cpp     fills and the further report messages (replacing reports, the second
//                             stream, request records, echoes, collected reports, send failures,
//                             route updates, condition states)
//   orderkernel_reserves.cpp  reserve, composite, reserve-detail and reserve-symbol messages
//   orderkernel_backserver.cpp  the back-server data channels and their answers
//   orderkernel_reportrequests.cpp  the report, detail, reserve, margin, merge, offset,
//                             condition-order and birthday requests
//   orderkernel_send.cpp      composing new orders, changes and deletes from the field table,
//                             signing, the local pending entries and orders dropped unsent
//   orderkernel_batch.cpp     batches, conditional orders and the batch delete
//   orderkernel_console.cpp   the "Order Log" console: opening and closing it, the echo of sent
//                             and received bodies, bodies typed into its input pane
//   orderkernel_recovery.cpp  the day's report transfers after a log-in, the orders on their way
//                             when the link dropped (carried, found or told as not received) and
//                             the trader's word about an order the link could not send
#pragma once

#include "common/base/linkwatch.h"
#include "common/base/postgate.h"
#include "common/base/routinelog.h"
#include "common/bindings/bindingtypes.h"
#include "common/contracts/ordernotices.h"
#include "order/brokerlink/brokerlinkwindows.h"
#include "order/brokerlink/envelope.h"
#include "order/brokerlink/linkconfig.h"
#include "order/brokerlink/orderlists.h"
#include "order/brokerlink/parsedbody.h"
#include "order/brokerlink/reportlookups.h"
#include "order/brokerlink/sendresult.h"

#include "platform/core/datetime.h"
#include "platform/core/lockedqueue.h"
#include "platform/core/namedlock.h"
#include "platform/core/winmessages.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace plat {
class TcpSocket;
}

class TCertSigner;
class TCertDialogLink;
class TFormat009;
class TSerialNumber;
namespace orderfields {
class TOrderFieldTable;
} // namespace orderfields
class THandleThread;
class TReferenceData;
class TRiskManager;
class TConnectManager;
class THostInfo;
class TTongueBoxInterface;
class TSysString;
namespace records {
struct AccountHeader;
struct AccountRecord;
struct TConditionRecord;
struct ChangeRequest;
struct TOrderRecord;
struct CompositeRecord;
struct ConditionStatusRecord;
struct TSymbolKey;
struct EntrustRecord;
struct ReportEntry;
struct ReserveRecord;
struct ReserveSymbols;
struct ReserveDetailRecord;
struct PositionLine;
struct TBackServer;
struct TRecordList;
struct CertFileRecord;
struct TOrderLoginRecord;
struct ExchangeInfoRecord;
struct SymbolRecord;
struct TTickBeatEntry;
} // namespace records

// Window messages of the kernel and of its worker threads.
namespace ordermsg {
// Kernel window: lParam names a text of ordertexts that tells the trader an order was not sent.
inline constexpr UINT TellNotSent = WM_USER + 16;
inline constexpr UINT RowData = WM_USER + 1; // unpack thread: raw rows queued
inline constexpr UINT FixBody = WM_USER + 2; // process thread: bodies queued
inline constexpr UINT SendCmd = WM_USER + 3; // send thread: commands queued
inline constexpr UINT CloseRequest = WM_USER + 4; // kernel window: lParam = close code
inline constexpr UINT AccountsComplete = WM_USER + 5;
inline constexpr UINT SignerType = WM_USER + 6;
inline constexpr UINT RegistrationDump = WM_USER + 11;
// Send thread: after the commands queued so far, a close request (lParam = code) to the kernel.
inline constexpr UINT CloseAfterSend = WM_USER + 12;
// Process thread: the link went down; a compressed transfer it was carrying is given up.
inline constexpr UINT DropTransfer = WM_USER + 13;
// Transfer thread: the process thread's notices up to this mark (lParam) have been handled.
inline constexpr UINT NoticeMark = WM_USER + 14;
// Kernel window: the transfer thread's posts to windows up to this mark (lParam) have been handled.
inline constexpr UINT WindowMark = WM_USER + 15;
} // namespace ordermsg

// Close codes the kernel gives itself.
inline constexpr std::int32_t CloseCodeSilence = -2;
inline constexpr std::int32_t CloseCodeUser = -1;
inline constexpr std::int32_t CloseCodeRejected = -3;

class TOrderKernel : private TLinkActions {
public:
    static constexpr const char* VersionText = "7.20231103";
    static constexpr const char* LibraryName = "BrokerLink";

    enum TThreadSlot { thRecv, thUnpack, thProc, thTran, thSend, ThreadSlots };
    // How many timer ticks of silence close the link.
    static constexpr int SilenceLimit = 60;
    // A one-second timer; sixty seconds without an envelope close the link (-2), and the count
    // starts again. No heartbeat.
    static constexpr TLinkRules LinkRules{1000, SilenceLimit * 1000, CloseCodeSilence, false, true};

    // Bounds on what the server can make the kernel hold. A full raw-row or body queue holds its
    // producer back (the socket then waits in the system's buffers); a compressed transfer beyond
    // its bounds is dropped; the echo list keeps the newest messages.
    static constexpr std::size_t MaxQueuedRows = 1024;
    static constexpr std::size_t MaxQueuedBodies = 4096;
    static constexpr std::size_t MaxCompressedTransfer = 16u << 20;
    static constexpr std::size_t MaxInflatedTransfer = 64u << 20;
    static constexpr std::size_t MaxEchoMessages = 4096;
    // Notices a batch between the marks that keep the process thread at most two batches ahead
    // of the transfer thread, and the transfer thread as far ahead of the windows.
    static constexpr std::uint32_t NoticeBatch = 1024;

    // The root folder is the application root; parent receives every notice.
    explicit TOrderKernel(HWND parent = 0);
    ~TOrderKernel();
    TOrderKernel(const TOrderKernel&) = delete;
    TOrderKernel& operator=(const TOrderKernel&) = delete;

    // ---- life cycle ----
    void StartKernel();
    void StopKernel();
    bool Executed() const { return executed_.load(); }
    void SetParentHandle(HWND parent) { parent_.store(parent); }
    HWND ParentHandle() const { return parent_.load(); }
    void SetStateEvent(TStateCallback callback) { stateCallback_.store(callback); }
    HWND KernelWindow() const { return window_; }
    const std::string& Root() const { return root_; }

    // ---- connection ----
    TConnectManager* Connection() const { return connection_.get(); }
    bool OnLine() const;
    void CloseConnection(std::int32_t code);
    void DisconnectBy(bool hard) { CloseConnection(hard ? CloseCodeRejected : CloseCodeUser); }
    std::int32_t LastCloseCode() const { return lastCloseCode_.load(); }
    bool LinkActive() const { return linkActive_.load(); }
    std::int32_t SilenceCount() const { return static_cast<std::int32_t>(linkWatch_.SilenceMs() / 1000); }
    std::string ServerName() const;
    std::string LocalAddress() const;

    // ---- sending (any thread) ----
    // Wraps the body into an envelope and queues it for the send thread. False, with nothing
    // queued, while the link is down or when the command cannot be queued.
    bool SendCommand(const char* body, const char* signature = nullptr, bool log = true, const char* sentCopy = nullptr,
                     const char* fieldNames = nullptr, const char* caCode = nullptr, const char* certText = nullptr);

    // ---- notices ----
    bool PostToThread(TThreadSlot slot, const char* label, LPARAM lParam, WPARAM wParam, UINT message);
    bool PostNotice(const char* label, WPARAM kind, LPARAM lParam, UINT message = WM_ORDERNOTICE)
    {
        return PostToThread(thTran, label, lParam, kind, message);
    }
    // A report notice under the fixed label of the certificate dialog's notices.
    bool PostLabelledNotice(UINT message, WPARAM kind, LPARAM lParam)
    {
        return PostToThread(thTran, "OrderTran_103", lParam, kind, message);
    }
    // Adds (add) or removes a window; non-zero when the list was changed or left as it was,
    // 0 for a null window, -1 when the lock could not be taken.
    int RegisterReportWindow(HWND window, bool add);
    std::vector<HWND> RegisteredWindows();

    // ---- inbound ----
    // Splits and dispatches one body (process thread; inner bodies of a compressed transfer).
    void ParseData(char* body, int length);
    // Runs received bytes through the unpack and process steps on the calling thread, as the
    // receive thread hands them on (tests and fuzzing; the kernel's threads must not be running).
    void ReceiveInline(const char* bytes, std::size_t count);
    // A body of envelope type H: only the server time message is taken.
    void AcceptImmediateBody(const char* body, int length);
    void TakeServerTime(std::uint32_t date, std::uint32_t time, const char* text);
    const TParsedBody& Parsed() const { return body_; }
    int Category() const { return category_; }
    int Function() const { return function_; }
    WPARAM Kind() const { return kind_; }

    using TMessageHandler = std::int16_t (TOrderKernel::*)();
    // Installs a handler in its category's block; false when the slot does not exist.
    bool SetMessageHandler(int category, int function, TMessageHandler handler);
    TMessageHandler MessageHandler(int category, int function) const;
    static int HandlerBlockSize(int category);

    // ---- echo messages and report status ----
    std::int32_t AddEchoMessage(const char* text);
    std::string GetEchoMessage(std::int32_t index);
    std::vector<std::string> EchoMessages();
    void SetReportStatus(const std::string& name, const std::string& value);
    std::string GetReportStatus(const std::string& name);

    // ---- folders and settings ----
    // The folder of a kind (1 Order, 2 Config, 5 Symbols, 7 Log, 8 exception log, 9 Routine,
    // 10-13 Recv, Send, Sent, CertSign); empty for another kind.
    std::string OrderFolder(int kind) const;
    const TSystemSettings& Settings() const { return system_; }
    TSystemSettings& MutableSettings() { return system_; }
    const TFolderSettings& Folders() const { return folders_; }
    TVersionsIni& Versions() { return versions_; }
    TConsoleSettings& Console() { return console_; }
    void SetBrokerName(const char* name);
    const std::string& BrokerName() const { return system_.BrokerName; }
    // Opens or closes the "Order Log" console (GUI thread); the flag is kept in Config.ini.
    void ShowConsole(bool show);
    bool ConsoleShown() const { return console_.Enabled; }
    // The open console (null while it is closed, without a GUI or without the window library):
    // the window library's, a TFormOrderCommand (order/brokerlink/windows/).
    void* ConsoleForm() const { return consoleForm_; }
    // A body handled as if the server had sent it (the console's input pane): queued for the
    // process thread. False when it could not be queued.
    bool QueueReceivedBody(const std::string& body);

    // ---- clock of the server ----
    std::uint32_t TradeDate() const { return tradeDate_.load(); }
    std::uint32_t ServerTime() const { return serverTime_.load(); }
    // The server's time of day (from the last server time message).
    TDateTime NowTime() const;
    // Local time of day minus the server's.
    TDateTime ClockDifference() const;

    // ---- language ----
    void ReadLanguageInfo();
    bool ConvertBig5ToGb() const { return big5ToGb_.load(); }
    std::int32_t CurrentLanguage() const { return currentLanguage_.load(); }
    TSysString& SysStrings() { return *sysString_; }

    // ---- log-in, accounts and certificates ----
    // Queues the log-in request of the record: 1 when queued; 0 for a missing or empty password,
    // a text that would break the body (a ';'), or no link.
    std::int32_t LoginOrderServer(const records::TOrderLoginRecord* login);
    // Copies of the last log-in record and of the first one of this connection.
    records::TOrderLoginRecord LastLoginRecord() const;
    records::TOrderLoginRecord FirstLoginRecord() const;
    // This computer's name resolved to its first IPv4 address; "0.0.0.0" when that fails.
    static std::string LocalAddressText();
    // An account the server did not list: 0 done, 1 no key, 2 branch or account too short,
    // 3 no group leader.
    std::int32_t InsertAccount(const records::AccountHeader* key);
    void NotifyFirstAccountCertError() { notifyFirstCertError_.store(true); }
    bool NotifiesFirstAccountCertError() const { return notifyFirstCertError_.load(); }
    // Points every pair at its own and its second account.
    void LinkAccountPairs();
    // Orders of the account are signed.
    bool AccountMustSign(const records::AccountRecord* account) const;
    // Asks for the account items again (9-14), for the first log-in of the connection.
    bool RequestAppointAccount();

    std::int32_t CheckCertificate(records::AccountRecord* account);
    BYTE ShowCertFileSetup(records::AccountRecord* account, bool allAccounts);
    std::string OrderCertErrorMessage(const records::AccountRecord* account) const;
    // The certificate dialog's services: drop the link, the first log-in record, the notice that
    // otherwise announces a connection.
    void CertFormDisconnect();
    records::TOrderLoginRecord CertFormFirstLogin() const;
    void CertFormNotice();
    // The review of the accounts' certificates after a completed log-in list (GUI thread):
    // CopyCertificateInfo, then ReviewAccountCertificates of the list's copy.
    void CopyCertificateInfo();
    void ReviewAccountCertificates(const std::vector<void*>& accounts);
    // The certificate-subject check: the result of the last signing trial; checked tells whether
    // a check was made.
    bool CheckCertSubject(records::AccountRecord& account, bool& checked);
    TCertSigner& Signer() { return *signer_; }
    // Replaces the signer (the null signer until the signing component is installed).
    void SetSigner(std::unique_ptr<TCertSigner> signer);
    // The signer of the certificate authorities, over the kernel's texts, server clock and
    // certificate file settings.
    std::unique_ptr<TCertSigner> MakeCertificateSigner();
    // Makes the signer's certificate file dialog slot over the kernel's services and installs it.
    void InstallCertFileDialog();
    // Opens an address in the desktop's browser; only http and https addresses are opened.
    using TBrowserOpener = std::function<bool(const std::string&)>;
    bool OpenRenewalAddress(const std::string& address);
    // Replaces how an address is opened (tests); an empty opener restores the desktop's.
    void SetBrowserOpener(TBrowserOpener opener);
    // The certificate files of the accounts (branch, account, type, file, password).
    std::vector<records::CertFileRecord>& CertFileInfo() { return certFileInfo_; }

    // ---- lists and account records ----
    TOrderLists& Lists() { return lists_; }
    records::AccountRecord* FirstRecvAccount() { return firstRecvAccount_.get(); }
    records::AccountRecord* ErrorAccount() { return errorAccount_.get(); }
    unsigned char* LoginRecord() { return loginRecord_; }
    unsigned char* FirstAccountRecord() { return firstAccount_; }
    unsigned char* ReturnBuffer() { return returnBuffer_; }
    std::uint16_t AccountTypes() const { return accountTypes_.load(); }
    // The signing library type the server named (tag 279 of 9-17).
    void SetSignerType(std::int8_t type) { signerType_.store(type); }
    // Takes the account's order entries out of the current list (their reports are asked for
    // again); the entries retired before for it are freed, the taken ones retired.
    void RetireAccountReports(const records::AccountRecord* account);
    void QueryReserveOnOrder(records::AccountRecord* account, bool query);
    void QueryReserveOnMatch(records::AccountRecord* account, bool query);
    void RequeryReserves();

    // ---- reference data ----
    TReferenceData& Reference() { return *reference_; }
    TFormat009& TradeInfo() { return *format009_; }
    TRiskManager& RiskManager() { return *riskManager_; }
    // With symbols from the order server, the trade-info tables' entry (the default one when none
    // matches); otherwise the first imported entry that matches, or null.
    records::TTickBeatEntry* FindTickBeat(std::int16_t exchange, std::int32_t tickClass, std::uint32_t date);
    // Symbols of the exchange (-1: all) pointed at their products, their tick-size entries.
    void LinkSymbolsToAdvInfo(std::int32_t exchange);
    void LinkSymbolsToTickBeats(std::int32_t exchange);
    // The exchange information of the key (exchange, 2 bytes, market kind, code from byte 5),
    // the exchange's "ALL" entry when the code has none of its own.
    records::ExchangeInfoRecord* OrderExchangeInfo(const void* key);
    // The stamp of the branch table held for the broker.
    std::string BranchTableSerial() const;
    std::int32_t LastMarketKind() const { return lastMarketKind_.load(); }

    // Requests (each the result of its send, see the source): the symbols of every exchange in
    // use, of one exchange with its companions, products, price tables, categories (with the trade
    // group in full), field references, the trade group, the branch table.
    bool RequestSymbols(bool full);
    bool RequestExchangeSymbols(std::int32_t exchange, bool full);
    bool RequestSymbolRelation(bool full);
    bool RequestPriceTable(bool full);
    bool RequestExchCategory(bool full);
    bool RequestFieldReference(bool full);
    bool RequestTradeGroup(bool full);
    bool RequestBranchTable();
    // The server asked for the latest of one order symbol, found by the record's key in this
    // kernel's own list (the given record is only read). 0 queued; 1 no record, no such symbol
    // or an empty code; 2 asked already this minute, or not queued.
    std::int32_t QueryOrderSymbol(const records::SymbolRecord* symbol);

    // The import exports (nothing while the order server supplies the symbols).
    void ImportSymbol(std::int16_t exchange, void* symbols, std::int32_t count);
    void ImportTickBeat(const records::TTickBeatEntry* entry);
    void ImportSymbolRelation(const void* product, const void* members, std::int32_t count);
    // The certificate files rebuilt from the order accounts (with their passwords when asked)
    // and saved, when the certificate kind keeps a file per account.
    void TakeCertificateFiles(bool withPassword);
    // The save that follows a completed reference download of category 2 (transfer thread).
    void SaveReferenceDownload(int function);

    // ---- queues (tests and the stop path) ----
    void ClearQueues();
    std::size_t QueuedCommands();
    // The worker threads (null outside Execute ... Terminate).
    THandleThread* Thread(TThreadSlot slot);

    // One send with the would-block retries: send returns bytes sent or -1 (then error() gives
    // the error); pause waits between tries. Returns the error left (0 when sent) and the retries.
    struct TSendResult {
        int sent = 0;
        int error = 0;
        int retries = 0;
    };
    static TSendResult SendWithRetries(const std::function<int()>& send, const std::function<int()>& error,
                                       const std::function<void(DWORD)>& pause);

    // ---- order reports (orderkernel_reports.cpp, orderkernel_fills.cpp) ----
    // Called with (kind, the changed record, its entry, channel or nothing) on the processing
    // thread before the handler's notice: an order record of a report, an account record of the
    // account lists (an empty one at a list's end).
    using TReportHook = std::function<void(WPARAM kind, void* record, void* owner)>;
    void SetReportHook(TReportHook hook);
    bool ReportsLive() const { return reportsLive_.load(); }
    // Fills a zeroed record from the parsed body; account gets the account the report touched.
    // True when the report names a symbol. With keys, the report's entry is to be looked for: its
    // keys are made first and the index's cells for them asked for while the rest is parsed.
    bool ParseEntrust(records::EntrustRecord& record, records::AccountRecord** account,
                      TEntryIndex::TReportKeys* keys = nullptr);
    static void ApplyEntrustTag(int tag, const char* value, records::EntrustRecord& record);
    void AttachReferences(records::ReportEntry* entry);
    // The entry's exchange information (and its second leg's) looked up again.
    void LinkExchangeInfo(records::ReportEntry* entry);
    // Every entry still without exchange information looks for it again (a new record came).
    void LinkEntriesToNewExchangeInfo();
    // The entry a report belongs to (the index's answer, which is the literal scan's).
    records::ReportEntry* FindEntryByReport(const records::EntrustRecord& record);
    // An entry made elsewhere (a pending order) joins the list and the index; an entry whose main
    // record's identifiers changed is indexed again. Both under the entries lock.
    void AddOrderEntry(records::ReportEntry* entry);
    void ReindexEntry(records::ReportEntry* entry);
    records::ConditionStatusRecord* FindConditionStatus(std::int32_t date, std::int32_t number);

    // ---- reserves (orderkernel_reserves.cpp) ----
    records::ReserveRecord* BuildReserve(TOrderListKind list, bool keyed);
    records::ReserveSymbols* FindReserveSymbol(const records::AccountRecord* account);

    // ---- back-server data channels (orderkernel_backserver.cpp) ----
    static constexpr std::size_t MaxBackServerItem = 16u << 20;
    static constexpr std::size_t MaxBackServerChannel = 16u << 20;
    records::TBackServer* MakeBackServerData(records::AccountRecord* account, const char* name);
    records::TBackServer* FindBackServerData(records::AccountRecord* account, const char* name);
    std::int32_t RequestBackServerData(records::TBackServer* channel);

    // ---- report and position requests (orderkernel_reportrequests.cpp) ----
    bool RequestReport(records::AccountRecord* account, bool flag, bool validOnly);
    bool RequestReportDetail(const records::EntrustRecord* report, bool fills);
    bool RequestMassDetail(const records::AccountRecord* account, const records::TSymbolKey* key, bool fills);
    bool RequestReserve(records::AccountRecord* account, bool flag);
    bool RequestReserveSymbol(records::AccountRecord* account, bool flag);
    bool RequestMargin(records::AccountRecord* account, const char* text);
    bool MergeAllReserve(const records::AccountHeader* key, bool takeApart);
    bool MergeOrTakeApartOne(std::int32_t operation, records::ReserveDetailRecord* first,
                             records::PositionLine* firstLine, records::ReserveDetailRecord* second,
                             records::PositionLine* secondLine, std::int32_t quantity);
    std::int32_t SummaryOffset(const records::AccountHeader* key, const records::TSymbolKey* symbol,
                               std::int32_t quantity);
    bool RequestConditionOrder(const records::AccountRecord* account);
    bool CheckBirthday(records::AccountRecord* account, std::int32_t number);

    // ---- orders (orderkernel_send.cpp, orderkernel_batch.cpp; the caller's thread) ----
    // 0 queued; 1 to 9 as the export documents. The ticket may be changed (class F price " 0",
    // exchanged option legs). entry gets the local pending entry under SerialNumberEnabled.
    std::int32_t OpenNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                              records::ReportEntry** entry, bool conditional = false);
    // 0 queued; 101 to 111.
    std::int32_t RecoverOrder(records::ReportEntry* entry, const records::ChangeRequest* request);
    std::int32_t BulkTicketBegin();
    std::int32_t BatchOpenNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                   records::ReportEntry** entry);
    std::int32_t BatchRecoverOrder(records::ReportEntry* entry, const records::ChangeRequest* request);
    std::int32_t BulkTicketEnd();
    std::int32_t ConditionBegin(const records::AccountHeader* header, records::TConditionRecord* record);
    std::int32_t ConditionOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                records::ReportEntry** entry);
    std::int32_t ConditionEnd(const records::AccountHeader* header, const records::TConditionRecord* record);
    // key: order date (yyyymmdd) and the conditional order's number.
    bool CancelConditionOrder(const std::int32_t* key);
    std::int32_t BatchDeleteOrder(records::AccountRecord* account, records::SymbolRecord* symbol, char productClass,
                                  char side);
    // The serial-number source of tag 195 (tests replace it); empty: none.
    using TSerialSource = std::function<std::string()>;
    void SetSerialSource(TSerialSource source) { serialSource_ = std::move(source); }

private:
    // Rows and bodies carry the number of the connection they came on (counted by the receive
    // thread): the first of a new connection makes its consumer drop what the last one left.
    struct TRowData {
        std::vector<char> bytes;
        std::uint64_t link = 0;
    };
    struct TBodyItem {
        std::vector<char> body; // NUL-terminated
        std::uint64_t link = 0;
    };
    struct TSendCommand {
        std::string envelope;
        std::string logCopy; // the form that logs show (password masked); empty: envelope
        bool log = false;
        std::uint64_t id = 0;
        std::string clientKey; // an order's serial number: its pending record is marked when dropped
    };

    // The next serial number of tag 195 (the test source when one is set).
    std::string NextSerial();
    // Builds the command's envelope and puts it on the send queue: false when it was not queued.
    bool QueueCommand(const ordersend::TOutgoingCommand& command);
    // An order dropped unsent: its pending record becomes an error record, announced (send thread).
    void MarkUnsent(const std::string& clientKey);

    // recovery across a dropped link (orderkernel_recovery.cpp; under the entries lock)
    // The server opens an account's transfer of the day's reports (59 below 0); its close (59
    // above 0) is true when no transfer it opened is left.
    void OpenReportTransfer(records::AccountRecord* account);
    bool CloseReportTransfer(records::AccountRecord* account);
    // A new order sent and never answered by the server (no number of its, still '#', or marked
    // as dropped unsent).
    static bool Unanswered(const records::ReportEntry* entry);
    // At a drop: the unanswered orders are kept for the next connection.
    void CarryUnansweredOrders();
    // At the first transfer of a connection: the kept orders join the list again, not yet
    // confirmed, for the day's reports to find them.
    void RecreateCarriedOrders();
    // An awaited entry whose account's reports are taken out to be asked for again is kept again.
    void CarryAwaited(const records::ReportEntry* entry);
    // A report of the day found an order carried over the drop: it takes its place there.
    void FoundAwaited(records::ReportEntry* entry);
    // An account's day's reports are in (all: every transfer is closed): its carried orders that
    // none of them found are told as not received by the server.
    void ResolveCarriedOrders(const records::AccountRecord* account, bool all);
    void DropCarriedOrders();
    // The trader hears of an order or change the link refused for want of the link or the
    // account (a box on the GUI thread, the caller's answer unchanged); newOrder: a new order.
    void TellNotSent(ordersend::TOrderSendResult result, bool newOrder);
    void ShowNotSent(const char* text);

    // order composition (orderkernel_send.cpp)
    records::AccountRecord* OrderAccount(const records::AccountHeader* header);
    records::AccountRecord* FirstLeader();
    void LogMissingAccount(const records::AccountHeader* header);
    // 0, or 5 refused.
    bool FillNewOrder(orderfields::TOrderFieldTable& t, records::AccountRecord* account, records::TOrderRecord* order,
                      bool conditional, std::int32_t& subExchange);
    bool FillRecover(orderfields::TOrderFieldTable& t, records::ReportEntry* entry,
                     const records::ChangeRequest* request);
    // The legs put in order; the spread flag.
    int OrderLegs(orderfields::TOrderFieldTable& t, records::TOrderRecord* order, std::int32_t subExchange);
    std::string ServerTimeText() const;
    // Signing texts: false when they cannot be built.
    bool SigningTexts(orderfields::TOrderFieldTable& t, const std::string& body, bool newOrder, int spread,
                      std::string& text, std::string& names, std::string& copy);
    // Signs (when the account must) and sends: Queued, SignedRefused, SigningFailed or
    // UnsignedRefused.
    ordersend::TOrderSendResult SignAndSend(records::AccountRecord* signer, bool sign, const std::string& body,
                                            const std::string& text, const std::string& names, const std::string& copy,
                                            const std::string& clientKey);
    // OpenNewOrder and RecoverOrder before their answers become the exports' numbers.
    ordersend::TOrderSendResult SendNewOrder(const records::AccountHeader* header, records::TOrderRecord* order,
                                             records::ReportEntry** entry, bool conditional);
    ordersend::TOrderSendResult SendRecover(records::ReportEntry* entry, const records::ChangeRequest* request);
    records::ReportEntry* MakePendingEntry(orderfields::TOrderFieldTable& t, records::AccountRecord* account,
                                           const records::TOrderRecord* order);
    void AddPendingCopy(orderfields::TOrderFieldTable& t, records::ReportEntry* entry);
    // batches (orderkernel_batch.cpp)
    std::int32_t CollectBatch(records::AccountRecord* account, orderfields::TOrderFieldTable& t);
    std::int32_t FlushBatch(records::AccountRecord* account);

    // construction helpers
    void CreateFolders();
    void SetupMessageHandlers();
    LRESULT WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    void StateEvent(std::int32_t state, const char* text);

    // connection events (any thread)
    void OnConnected();
    void OnDisconnected();
    void OnConnectError(THostInfo* host, int error, int port, const std::string& address);
    void OpenRoutineLogs(bool newDay);
    // The link watch's actions (the kernel window's timer).
    void SendHeartbeat() override;
    void CloseLink(std::int32_t code) override;

    // threads
    void CreateThreads();
    void StopThreads();
    std::unique_ptr<THandleThread> MakeThread(TThreadSlot slot);
    void RecvThreadBody(THandleThread* self);
    void MessageThreadBody(THandleThread* self, TThreadSlot slot);
    void UnpackDrain();
    void ProcDrain();
    // Holds a producer back while its consumer's queue is full (until it has room, the kernel
    // stops or the consumer thread is gone).
    template <typename Queue>
    void WaitForRoom(Queue& queue, std::size_t bound, TThreadSlot consumer);
    void SendDrain();
    void ProcessOrderMessage(const MSG& msg);
    void WriteRegistrationDump();
    void LogException(const std::string& line, const char* data, std::size_t length, const char* tail);

    // envelope callbacks
    static void AcceptOrderBody(void* context, orderwire::TParseFix* scanner, char* body, int length);
    static void AcceptUnzippedBody(void* context, orderwire::TParseFix* scanner, char* body, int length);
    void LogReceived(const char* body, int length);
    // console (orderkernel_console.cpp): a body to the open console, 0 received, 1 sent (any
    // thread); making and freeing the form with its bounds kept (GUI thread).
    void EchoToConsole(std::int32_t direction, const char* body, std::size_t length);
    void OpenConsole();
    void CloseConsole();

    // handlers of the dispatcher's own rows
    std::int16_t HandleIgnored();
    std::int16_t HandleProgress();
    std::int16_t HandleServerNotice(); // 8-1
    std::int16_t HandleServerMessage(); // 8-2
    std::int16_t HandleServerTime(); // 8-8
    std::int16_t HandleZipBegin(); // 13-1
    std::int16_t HandleZipChunk(); // 13-2
    std::int16_t HandleZipEnd(); // 13-3
    // A category-13 body met inside a transfer's content: dropped (counted, logged at its end).
    std::int16_t DropInnerTransferBody();
    // Gives up the running transfer: its chunks are freed and its end dispatches nothing.
    void RefuseTransfer(const char* reason, std::size_t detail);
    void ReleaseTransfer();
    void DispatchResult(std::int16_t result);

    // account and amount messages
    void SetupAccountHandlers();
    std::int16_t HandleLoginAccount(); // 9-1
    std::int16_t HandleLoginResult(); // 9-2, 9-3, 9-4, 9-5, 9-9, 9-16
    std::int16_t HandleCertResult(); // 9-13
    std::int16_t HandleAccountItem(); // 9-14
    std::int16_t HandleSignerType(); // 9-17
    std::int16_t HandleAccountWithdrawn(); // 9-22
    std::int16_t HandleAccountUpdate(); // 2-1
    std::int16_t HandleAmounts(); // 2-3
    std::int16_t HandleReportsReceived(); // 2-8
    std::int16_t HandleAccountStatus(); // 2-41

    // log-in
    std::string BuildLoginMessage(const records::TOrderLoginRecord& login) const;
    void CopyLastLoginToFirst();
    void SendReferenceRequests();
    void AskForAccountReports(records::AccountRecord* account);
    void WipeLoginSecrets();
    void OnAccountsComplete(std::unique_ptr<std::vector<void*>> accounts);

    // reference-data messages
    void SetupReferenceHandlers();
    std::int16_t HandleSymbolUpdate(); // 2-2
    std::int16_t HandleProductInfo(); // 2-4
    std::int16_t HandleSymbolDownload(); // 2-5
    std::int16_t HandleBranch(); // 2-10
    std::int16_t HandleTradeInfo(); // 2-14
    std::int16_t HandleRiskTexts(); // 2-18
    std::int16_t HandleCategories(); // 2-25
    std::int16_t HandleFieldRefs(); // 2-26
    std::int16_t HandleBrokers(); // 2-27
    std::int16_t HandleTradeItems(); // 2-28
    std::int16_t HandleExchangeInfo(); // 21-1
    // The one-shot reserve timer of exchange 12, 1 to 60 seconds from now (kernel window).
    void ArmReserveTimer();

    // reference files: the start-up steps from "Loading Field Reference" to "Loading Cert-File
    // Information", each announced to the state callback; the broker's branch table.
    void LoadReferenceFiles();
    void LoadBranchTable();
    void RetireText(char* text);
    void FreeRetiredTexts();

    // order reports
    void SetupReportHandlers();
    std::int16_t HandleOrderReport(); // 1-1, 1-3, 12-3
    std::int16_t HandleMatchReport(); // 1-2, 1-4
    std::int16_t HandleReplacingReport(); // 1-5, 1-6
    std::int16_t HandleSecondStream(); // 1-20, 1-21, 2-20
    std::int16_t StoreRequestRecord(); // 2-19, 2-21
    std::int16_t HandleAccountEcho(); // 1-9
    std::int16_t HandleCollectedReport(); // 1-24
    std::int16_t HandleCollectedEnd(); // 2-23
    std::int16_t HandleCollectedAccount(); // 2-24
    std::int16_t HandleSendFailure(); // 8-7
    std::int16_t HandleRouteUpdate(); // 8-10
    std::int16_t HandleConditionStatus(); // 12-1
    std::int16_t HandleConditionDetails(); // 12-2
    std::int16_t StoreOrderLine(records::ReportEntry*& entry, records::EntrustRecord*& record, bool replace,
                                records::EntrustRecord& parsed);
    void MergeOrderReport(records::ReportEntry* entry, records::EntrustRecord& r, bool condition,
                          records::EntrustRecord*& changed);
    records::ReportEntry* NewEntry(const records::EntrustRecord& main, const char* label, bool attach);
    records::ReportEntry* ReplaceOrCreate(records::EntrustRecord& r);
    records::EntrustRecord* AppendCopy(records::TRecordList* list, const records::EntrustRecord& r,
                                       records::ReportEntry* owner);
    void Overwrite(records::EntrustRecord* to, const records::EntrustRecord& from, records::ReportEntry* owner);
    void TakeMessage(records::EntrustRecord& to, const char* message);
    records::EntrustRecord* NoticeCopy(const records::EntrustRecord& r, records::ReportEntry* owner);
    void RetireEntrust(records::EntrustRecord* record);
    void MoveEntryToEnd(records::ReportEntry* entry);
    void CallReportHook(void* record, void* owner);
    // Report notices wait until the handler has let the entries lock go: the transfer thread's
    // reactions take that lock, and a flood of notices holds the process thread back.
    void QueueNotice(const char* label, WPARAM kind, LPARAM lParam);
    void FlushNotices();
    void ClearEntryIndex();

    // reserves
    void SetupReserveHandlers();
    std::int16_t HandleReserveData(); // 2-6, 2-34
    std::int16_t HandleComposite(); // 2-11
    std::int16_t HandleReserveDetail(); // 2-13
    std::int16_t HandleReserveSymbols(); // 2-17
    void RetireUnkeyedLegs(const char* branch, const char* accountNo, char type);

    // back-server answers
    std::int16_t HandleBackServerData(); // 2-29
    void FreeBackServers();

    // kernel reactions of the transfer thread
    bool KernelReaction(WPARAM& kind, LPARAM lParam, bool serverMessage);
    void WithdrawAccount(records::AccountRecord* account);
    void SendReserveRequest(records::AccountRecord* account);

    std::string root_;
    TDateTime createdAt_ = 0;
    std::string encodingId_ = orderwire::kScrambledBodyId;
    std::size_t envelopeOverhead_ = 0;

    TSystemSettings system_;
    TFolderSettings folders_;
    TVersionsIni versions_;
    TConsoleSettings console_;
    TCertSubjectRules certSubject_;

    std::atomic<HWND> parent_{0};
    HWND window_ = 0;
    std::atomic<TStateCallback> stateCallback_{nullptr};

    std::unique_ptr<TConnectManager> connection_;
    std::atomic<std::int32_t> lastCloseCode_{0};
    std::atomic<bool> linkActive_{false};
    std::mutex linkMutex_; // with linkCv_: wakes the receive thread
    // The connection the last connected notice announced (under linkMutex_). A disconnect that
    // reaches the kernel after the next connection was announced belongs to the old one and
    // changes nothing.
    std::weak_ptr<plat::TcpSocket> linkSocket_;
    std::condition_variable linkCv_;
    TLinkWatch linkWatch_{LinkRules, *this};
    std::atomic<bool> reportsLive_{false};
    mutable std::mutex textMutex_; // serverName_, localAddress_
    std::string serverName_;
    std::string localAddress_;

    std::atomic<std::uint32_t> tradeDate_{0};
    std::atomic<std::uint32_t> serverTime_{0};
    std::atomic<double> serverTimeOfDay_{0.0};
    std::atomic<double> clockDifference_{0.0};

    // The six named locks: raw rows, bodies and send commands (each with its queue), echo
    // messages, registered windows, symbol imports.
    TLockedQueue<TRowData> rowQueue_{"VADE_ROWDATA"};
    TLockedQueue<TBodyItem> bodyQueue_{"VADE_FIXBODY"};
    TLockedQueue<TSendCommand> sendQueue_{"VADE_SENDCMD"};
    TNamedLock echoLock_{"VADE_ECHOMSG"};
    TNamedLock regLock_{"VADE_REGHWND"};
    TNamedLock impLock_{"VADE_IMPDATA"};

    std::mutex threadMutex_; // the thread slots (PostToThread may replace the transfer thread)
    std::unique_ptr<THandleThread> threads_[ThreadSlots];
    std::atomic<std::uint64_t> nextCommandId_{0};
    std::vector<HWND> registered_;

    TOrderLists lists_;
    std::deque<std::string> echoMessages_;
    std::map<std::string, std::string> reportStatus_;

    mutable std::mutex loginMutex_; // the two log-in records (GUI, process and transfer threads)
    unsigned char loginRecord_[81] = {};
    unsigned char firstAccount_[81] = {};
    unsigned char returnBuffer_[162] = {};
    std::unique_ptr<records::AccountRecord> firstRecvAccount_;
    std::unique_ptr<records::AccountRecord> errorAccount_;
    std::atomic<std::uint16_t> accountTypes_{0};

    static constexpr std::int32_t BaseLanguage = 1028;
    std::atomic<std::int32_t> currentLanguage_{1028};
    std::atomic<bool> big5ToGb_{false};
    std::unique_ptr<TSysString> sysString_;
    std::unique_ptr<TTongueBoxInterface> tongueBox_;

    orderwire::TParseFix socketScanner_;
    orderwire::TParseFix unzipScanner_;
    // The connection the receive thread reads now (its rows' number), the one the socket
    // scanner holds bytes of (unpack thread), and the one the running transfer is of (process
    // thread). A link that ends inside an envelope or a transfer leaves its part behind: the
    // next connection's bytes must not complete it.
    std::atomic<std::uint64_t> receivedLink_{0};
    std::uint64_t scannedLink_ = 0;
    std::uint64_t processedLink_ = 0;
    // The running compressed transfer (process thread only). Its content goes to the unzip
    // scanner piece by piece from a buffer of HandleZipEnd's own, which nothing the content
    // dispatches can replace or free.
    std::string zipChunks_; // compressed bytes so far
    bool zipRefused_ = false; // a chunk lied or the transfer passed a bound: its end is dropped
    bool inTransfer_ = false; // a transfer's content is being dispatched
    std::size_t innerTransferBodies_ = 0; // category-13 bodies dropped inside that content
    // Set while a wake-up message for the queue's consumer is on its way, so a burst of rows or
    // bodies posts one message instead of one each.
    std::atomic<bool> rowWake_{false};
    std::atomic<bool> bodyWake_{false};
    // The process thread's notices to the transfer thread, and the transfer thread's to the
    // windows (marked to the kernel window, whose thread is theirs).
    TPostGate noticeGate_{NoticeBatch};
    TPostGate windowGate_{NoticeBatch};
    std::size_t echoBase_ = 0; // index of echoMessages_.front() (under echoLock_)

    TLogFile recvLog_;
    TLogFile sendLog_;
    TLogFile sentLog_;
    TLogFile exceptionLog_;

    TParsedBody body_;
    int category_ = 0;
    int function_ = 0;
    WPARAM kind_ = 0;
    std::vector<TMessageHandler> handlers_[22];

    std::atomic<std::int8_t> signerType_{0};
    std::unique_ptr<TCertSigner> signer_;
    // The certificate file dialog of the signer, made on first use; goes before the signer.
    std::unique_ptr<TCertDialogLink> certDialog_;
    TBrowserOpener browserOpener_;
    std::atomic<bool> notifyFirstCertError_{false};
    std::vector<records::CertFileRecord> certFileInfo_;
    // Reference data: the trade-info tables, the risk manager, the reference lists; the stamps
    // of the versions file are read and written under serialMutex_.
    std::unique_ptr<TFormat009> format009_;
    std::unique_ptr<TRiskManager> riskManager_;
    std::unique_ptr<TReferenceData> reference_;
    mutable std::mutex serialMutex_;
    std::string branchSerial_ = "0";
    std::atomic<std::int32_t> lastMarketKind_{0};
    // The running symbol download (process thread).
    struct TSymbolDownload {
        std::int32_t exchange = 0;
        std::int32_t subExchange = -1;
        std::int32_t date = 0;
        std::int32_t downloading = 0;
        std::uint32_t messages = 0;
    } download_;
    std::int32_t productSequence_ = 1;
    std::uint32_t productMessages_ = 0;
    // The trade item being received (process thread).
    struct TTradeRun {
        void* item = nullptr;
        std::int32_t group = 0;
        std::int32_t itemId = 0;
    } tradeRun_;
    std::mutex retiredTextMutex_; // texts of exchange information replaced while readers may hold them
    std::vector<char*> retiredTexts_;
    // Order entries by account and identifier (under the entries lock).
    TEntryIndex entryIndex_;
    struct TQueuedNotice {
        const char* label;
        WPARAM kind;
        LPARAM lParam;
    };
    std::vector<TQueuedNotice> queuedNotices_; // process thread
    // The day's report transfers the server opened and has not closed (a null account stands for
    // an opening that named none); under the entries lock.
    std::vector<records::AccountRecord*> openTransfers_;
    // The orders on their way when the link dropped, kept for the next connection, and the entries
    // made again for them that the day's reports have not found yet (under the entries lock).
    struct TCarriedOrder {
        records::EntrustRecord main{}; // without its message
        bool unsent = false; // the link dropped it before writing it
    };
    std::vector<TCarriedOrder> carried_;
    struct TAwaitedOrder {
        records::ReportEntry* entry = nullptr;
        bool unsent = false;
    };
    std::vector<TAwaitedOrder> awaited_;
    bool notSentBoxOpen_ = false; // GUI thread
    TReportHook reportHook_;
    // Reserve transfers (process thread): the account of the last reserve message, the composite
    // that legs without a combination id join, the accounts whose composite transfer is running.
    struct TReserveKey {
        char BranchCode[10] = {};
        char AccountNo[15] = {};
        char AccountType = 0;
    } reserveKey_;
    records::CompositeRecord* currentComposite_ = nullptr;
    std::vector<std::string> compositeTransfers_;
    // The back-server channels, in creation order (kept until the kernel goes).
    std::mutex backServerMutex_;
    std::vector<records::TBackServer*> backServers_;
    // Orders: the serial numbers, the open batch and the open condition (the caller's thread).
    TSerialSource serialSource_;
    std::unique_ptr<TSerialNumber> serial_;
    std::mutex orderMutex_;
    struct TBulkTicket {
        bool active = false;
        int count = 0;
        std::string text;
        records::AccountRecord* leader = nullptr;
        records::AccountRecord* first = nullptr;
    } bulk_;
    bool conditionOpen_ = false;
    // The console and the queue the echo fills (the echo takes them under consoleMutex_).
    void* consoleForm_ = nullptr; // made by consoleWindows_
    const TBrokerWindowTable* consoleWindows_ = nullptr;
    TOrderConsoleCalls consoleCalls_{}; // what the console asks of the kernel
    std::mutex consoleMutex_;
    std::shared_ptr<TOrderLogQueue> consoleQueue_;
    HWND consoleWindow_ = 0;
    std::atomic<bool> consoleOpen_{false};
    std::atomic<bool> executed_{false};
    std::atomic<bool> referencesSent_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<DWORD> processThread_{0}; // the running process thread's number, 0 when none
};

// The kernel's message texts, reachable from every unit of the library (the fallback text
// while no kernel exists).
std::string SysText(std::int32_t number);
