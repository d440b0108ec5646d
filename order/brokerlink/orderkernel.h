// TOrderKernel: the one object behind BrokerLink's exports. It owns the order-server connection,
// the five worker threads with their queues (receive, unpack, process, transfer, send), the
// lists that modules read, the settings of the order folders, the routine logs and a hidden
// window of its own whose timers watch the link (the silence limit, common/linkwatch.h).
//
// Its members live in three sources:
//   orderkernel.cpp           construction, start and stop, the connection's events and the link
//                             watch's actions, the routine logs, the kernel window and the small
//                             operations the exports reach directly
//   orderkernel_threads.cpp   the five threads and their queues, sending with its retries, the
//                             registered windows and the notice fan-out with the kernel's reactions
//   orderkernel_dispatch.cpp  splitting and dispatching inbound bodies to the handler table, the
//                             handlers of the dispatcher's own rows, echo messages and report status
#pragma once

#include "common/bindings/bindingtypes.h"
#include "common/contracts/ordernotices.h"
#include "common/linkwatch.h"
#include "common/postgate.h"
#include "common/routinelog.h"
#include "order/brokerlink/envelope.h"
#include "order/brokerlink/linkconfig.h"
#include "order/brokerlink/orderlists.h"
#include "order/brokerlink/parsedbody.h"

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

class THandleThread;
class TConnectManager;
class THostInfo;
class TTongueBoxInterface;
class TSysString;
namespace records {
struct AccountRecord;
}

// Window messages of the kernel and of its worker threads.
namespace ordermsg {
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
    // Notices a batch between the marks that keep the process thread at most one batch ahead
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
    void ShowConsole(bool show);
    bool ConsoleShown() const { return console_.Enabled; }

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

private:
    struct TRowData {
        std::vector<char> bytes;
    };
    struct TBodyItem {
        std::vector<char> body; // NUL-terminated
    };
    struct TSendCommand {
        std::string envelope;
        std::string logCopy; // the form that logs show (password masked); empty: envelope
        bool log = false;
        std::uint64_t id = 0;
    };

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
    std::atomic<bool> executed_{false};
    std::atomic<bool> referencesSent_{false};
    std::atomic<bool> stopping_{false};
};

// The kernel's message texts, reachable from every unit of the library (the fallback text
// while no kernel exists).
std::string SysText(std::int32_t number);
