// TQuoteKernel: PriceLink's one kernel. It owns the connection object, the quote store, the
// three worker threads and the queues between them, the registration lists of windows, the
// named locks, the routine logs and a hidden window whose five-second timer runs the link watch
// (the heartbeat and the silence limit, common/base/linkwatch.h).
//
//   receive thread: reads the socket and queues what each read gave, unparsed (it waits while
//                   the link is closed)
//   frame thread:   cuts the stream into frames and runs the format handlers
//   notice thread:  posts the quote notification to registered windows and sends queued frames
//
// The exports call it from any thread; the hidden window and its timer belong to the thread
// that made the kernel (the GUI thread in the host).
//
// Its members live in three sources:
//   quotekernel.cpp            construction, Execute and Terminate, settings and locale, the
//                              registration of windows, the notice dispatcher, log-in and
//                              subscriptions
//   quotekernel_boards.cpp     billboard, board and pop-up hint registrations and their requests
//   quotekernel_transport.cpp  the three threads and their queues, sending, the forced
//                              disconnect, the timer and the link watch's actions, the
//                              connection's events, the routine logs and the formats the kernel
//                              handles itself
#pragma once

#include "common/net/connectmanager.h"
#include "common/base/linkwatch.h"
#include "common/base/postgate.h"
#include "common/base/manager.h"
#include "common/base/routinelog.h"
#include "platform/core/workthread.h"
#include "platform/core/lockedqueue.h"
#include "platform/core/namedlock.h"
#include "quote/frameassembler.h"
#include "quote/kernelformats.h"
#include "quote/quotemanager.h"
#include "quote/quoterequests.h"
#include "quote/quotetypes.h"
#include "quote/quotewindows.h"
#include "quote/requeststore.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class TCharsetConverter;
class TNewsManager;

class TQuoteKernel : public TManager, private TLinkActions {
public:
    using TStateCallback = void (*)(std::int32_t phase, const char* text);

    // The kernel's window lists besides those inside the records.
    enum TWindowKind {
        wkRequestStatus,
        wkUtility,
        wkExchInfo,
        wkAcctInfo,
        wkRelation,
        wkMessage,
        wkPopupHint,
        wkCount
    };

    static constexpr const char* LogVersionText = "2.20230822";
    static constexpr UINT_PTR HeartbeatTimerId = 1;
    static constexpr UINT HeartbeatPeriodMs = 5000;
    static constexpr int SilenceLimitSeconds = 30;
    // Received bytes are counted and fed to the assembler in blocks of this size; a read takes
    // whatever the socket holds, up to ReceiveSize, so a burst empties the socket in a few reads
    // instead of one read, heap block, lock and message per block.
    static constexpr std::size_t BlockSize = 256;
    static constexpr std::size_t ReceiveSize = 64 * 1024;
    // Received bytes queued beyond this hold the receive thread back (the socket then waits in
    // the system's buffers), however fast a server sends.
    static constexpr std::size_t MaxQueuedBytes = 4 * 1024 * 1024;
    // Frames a batch between the marks that keep the frame thread at most two batches ahead of
    // the notice thread, and posts a batch between those that keep the notice thread as far
    // ahead of the windows.
    static constexpr std::uint32_t FrameBatch = 512;
    static constexpr std::uint32_t WindowBatch = 1024;
    // A symbol's notices the notice thread posts together at most.
    static constexpr std::size_t NoticeRun = 64;
    // A heartbeat on every tick of the five-second timer; thirty seconds without an incoming
    // frame drop the link with code -2.
    static constexpr TLinkRules LinkRules{HeartbeatPeriodMs, SilenceLimitSeconds * 1000, -2, true, false};

    // baseFolder holds "Quote" and "System" (the application root).
    TQuoteKernel(HWND parentWindow, const std::string& baseFolder);
    ~TQuoteKernel() override;

    // Start and stop; each runs once per cycle.
    void Execute();
    void Terminate();
    bool Executing() const { return executing_.load(); }

    void SetParentHandle(HWND window) { parentWindow_ = window; }
    HWND ParentWindow() const { return parentWindow_; }
    // Installs the state callback for the kernel and the store (called on the caller's thread
    // of Execute and Terminate).
    void SetStateEvent(TStateCallback callback);

    // ---- connection ------------------------------------------------------------------------
    TConnectManager* Connection() { return connection_.get(); }
    bool OnLine() const;
    // Queues a frame for the notice thread; 0 (nothing queued) while the link is closed.
    BYTE SendFrame(const void* bytes, int length);
    // The forced disconnect: -1 requested, -2 silence, -3 log-in refused, 0 server closed, a
    // socket error number otherwise.
    void Disconnect(int code);
    // A refused log-in: Disconnect(-3) of the link the refusal came on.
    void RefuseLink();
    void StartRoutineLogs(const char* reason);
    std::int32_t LastError() const { return lastError_.load(); }
    std::int32_t RecvBytes() const { return recvBytes_.load(); }
    std::int32_t RecvPackets() const { return recvPackets_.load(); }
    bool Connected() const { return connected_.load(); }
    int SilenceSeconds() const { return static_cast<int>(linkWatch_.SilenceMs() / 1000); }
    bool HeartbeatTimerRunning() const { return timerRunning_.load(); }

    // ---- the quote log window's switch and bounds ("LogData" of Config.ini) -----------------
    // The window itself joins with the log window's own part; its switch and bounds are kept
    // and saved here.
    void SetLogView(bool enable);
    bool UsedLogView() const { return logViewEnabled_.load(); }
    std::array<std::int32_t, 4> LogViewBounds() const { return logViewBounds_; }

    // ---- settings and locale ---------------------------------------------------------------
    BYTE EnableOTC() const { return enableOTC_; }
    std::int32_t EnableMinTick() const { return enableMinTick_; }
    void SetLocaleIDs(std::int32_t id);
    std::int32_t LocaleId() const { return localeId_.load(); }
    BYTE ConvertBig5ToGb() const { return convertBig5ToGb_.load(); }
    BYTE DoRegister() const { return doRegister_.load(); }

    // ---- registration ----------------------------------------------------------------------
    void RegisterSymbol(HWND window, records::TQuoteSymbolRecord* symbol);
    void UnregisterSymbol(HWND window, records::TQuoteSymbolRecord* symbol);
    void RegisterBidAsk(HWND window, records::TQuoteSymbolRecord* symbol);
    void UnregisterBidAsk(HWND window, records::TQuoteSymbolRecord* symbol);
    void RegisterWindow(TWindowKind kind, HWND window);
    void UnregisterWindow(TWindowKind kind, HWND window);
    // Finds or makes the history record of the request, asks the server for what it lacks and
    // registers the window for its notices; null when there is no such record.
    records::THistRecord* OpenHistory(HWND window, const records::THistRequest& request);
    // The window leaves the record's registration (the registration stays).
    void CloseHistory(HWND window, records::THistRecord* record);
    // The windows registered for a history record.
    std::vector<HWND> HistoryWindows(const records::THistRecord* record);
    // A billboard's windows: the first registers it at the server, the last releases it.
    void RegisterBillboard(HWND window, records::TBillbrd* billboard);
    void UnregisterBillboard(HWND window, records::TBillbrd* billboard);
    // A board's windows (no request).
    void RegisterBoardContents(HWND window, records::TBoardContents* contents);
    void UnregisterBoardContents(HWND window, records::TBoardContents* contents);
    void RequestBillboard(const records::TBillbrd* billboard, int registration);
    // zeroTime: ask for the whole contents (time "0").
    void RequestBoardContents(const records::TBoardContents* contents, bool zeroTime);
    // Sends the group's user setting; with save the store keeps it.
    void ModifyHintConfig(records::TGrpHead* head, bool save);
    // Every enabled hint group whose user setting is checked, with the enable value.
    void SendHintConfigs(int enable);

    // ---- requests ---------------------------------------------------------------------------
    // 1 no kernel (not here), 2 a required field empty, 9256 not connected, 0 queued.
    std::int32_t LoginServer(records::TQuoteLoginRecord* login);
    // The subscription request of a symbol: kind 1 quotes, 2 bid/ask; action 0 subscribe, -1
    // unsubscribe. Sent only once a log-in allowed registrations.
    void SubscribeSymbol(const records::TQuoteSymbolRecord* symbol, int kind, int action);
    // The request encoders and the stamps of what the store holds, which they send back.
    TQuoteRequests& Requests() { return *requests_; }
    TStoreStamps& Stamps() { return *stamps_; }
    std::uint32_t PendingSymbolExchanges() const { return pendingSymbolExchanges_.load(); }
    const TBulkTransfer& BulkTransfer() const { return bulk_; }

    // ---- news ------------------------------------------------------------------------------
    // Windows told of news (the news store's registrations, under "KVQK_REGNEWS").
    void OpenNews(HWND window);
    void CloseNews(HWND window);

    // ---- parts for the exports and tests ---------------------------------------------------
    TQuoteManager& Store() { return *store_; }
    TNewsManager& News() { return *news_; }
    // The quote log window while it is shown (null otherwise): the window library's console,
    // a TFormQuoteCommand (quote/windows/).
    void* LogWindow() const { return logForm_; }
    // The quote log window's counters: bytes received per format 0..19 and per format-9 subtype.
    std::uint32_t FormatBytes(int format) const;
    std::uint32_t Format9Bytes(int subtype) const;
    // Raw received bytes replayed as if they came from the socket (the quote log window's
    // replay): handed to the frame thread in pieces, so the live stream's handlers stay the
    // store's only writer. Returns at once; Replaying() holds until the frame thread is done.
    bool ReplayRawData(std::vector<std::uint8_t> bytes);
    bool Replaying() const { return replays_.load() > 0; }
    // The log window's destructor: a window closed by the user leaves the kernel here.
    void LogFormGone(void* form, const std::int32_t* bounds);
    // Hides and frees the window, keeping its bounds.
    void DestroyLogForm();
    // The sending thread hands each frame it sent to the quote log window (heartbeats too).
    void LogSentFrame(const std::uint8_t* bytes, std::size_t n);
    TFrameRouter& Router() { return router_; }
    DWORD NoticeThreadId() const;
    DWORD FrameThreadId() const;
    HWND TimerWindow() const { return timerWindow_; }
    const std::string& QuoteFolder() const { return quoteFolder_; }

    // Renders a sent frame for the send log (never the text of a log-in frame).
    static std::string RenderFrame(const std::uint8_t* bytes, std::size_t n);

private:
    // What one read gave.
    struct TQuoteBlock {
        std::uint64_t Generation = 0; // the connection the bytes came from
        std::vector<std::uint8_t> Data;
    };

    void ReceiveBody(THandleThread* thread);
    void FrameBody();
    void NoticeBody();
    void DrainRawList();
    void DrainSendList();
    void WakeReceiver();
    void DisconnectLocked(int code); // under disconnectLock_
    // The frame thread, for every frame routed: waits while the notice thread is behind.
    void PaceFrames();
    // The notice thread, for every post to a window.
    void CountWindowPost();
    void SocketFailure(const std::shared_ptr<plat::TcpSocket>& socket, int got, DWORD error);

    LRESULT TimerProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The link watch's actions (the GUI thread's timer).
    void SendHeartbeat() override;
    void CloseLink(std::int32_t code) override;

    void OnConnected();
    void OnDisconnected();
    void OnConnectError(const std::string& host, int port, int error);

    // Notice dispatcher (notice thread).
    void DispatchNotice(WPARAM wParam, LPARAM lParam);
    // Symbol and window registrations (under the list's lock).
    void ChangeSymbolWindow(HWND window, records::TQuoteSymbolRecord* symbol, bool bidAsk, bool add);
    const TNamedLock* WindowLock(TWindowKind kind) const; // null for an unknown kind

    void PostToList(TWindowKind kind, WPARAM wParam, LPARAM lParam);
    void PostToSymbolList(records::TQuoteSymbolRecord* symbol, bool bidAsk, WPARAM wParam, LPARAM lParam);
    // A symbol's quote or bid/ask notice (formats 1 and 5, and 89's subtypes 1 and 5), which
    // PostSymbolNotices takes.
    static bool SymbolNotice(LPARAM lParam);
    // Notices of SymbolNotice, in their order, each to its symbol's windows (PostToSymbolList's work).
    void PostSymbolNotices(const MSG* run, std::size_t n);
    void ResubscribeAll();
    // After an accepted log-in: the registered boards and billboards again.
    void RequestRegisteredBoards();
    // The history requests of an exchange's registrations again: bar histories (ticks false)
    // or tick histories (ticks true).
    void RequestHistoryAgain(int exchange, bool ticks);
    // Under historyLock_: sends the registration's stored request for its record.
    struct THistDataReg;
    bool SendHistoryRequest(THistDataReg& registration);
    // Format 11 (exchange-class information) and 18/2: the exchange's reference data again.
    void RequestExchangeData(int exchange, bool withCategories);
    void ConnectionNotice(int subtype, WPARAM wParam);

    // Format handlers (frame thread).
    static int DummyFormat(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                           std::uint32_t n);
    static int IgnoredFormat(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                             std::uint32_t n);
    static int RealTimeFormat(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                              std::uint32_t n);
    // A format the store handles itself.
    template <int (TQuoteManager::*Handler)(std::uint16_t, const char*, const std::uint8_t*, std::uint32_t)>
    static int StoreFormat(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                           std::uint32_t n)
    {
        return (static_cast<TQuoteKernel*>(context)->store_.get()->*Handler)(exchange, code, body, n);
    }
    static int Format9(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                       std::uint32_t n);
    static int Format14(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                        std::uint32_t n);
    static int Format15(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                        std::uint32_t n);
    static int Format17(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                        std::uint32_t n);
    static int Format4(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                       std::uint32_t n);
    static int Format19(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                        std::uint32_t n);

    void WriteSendLog(const std::string& text);
    void State(int phase, const char* text);
    void ReadSettings();
    std::string NowText() const;

    // Settings and state.
    std::string base_;
    std::string quoteFolder_;
    std::string configFolder_;
    std::atomic<std::int32_t> lastError_{0};
    std::int32_t logFileDate_ = 0;
    std::atomic<BYTE> doRegister_{0};
    BYTE enableOTC_ = 0;
    std::atomic<bool> executing_{false};
    std::atomic<bool> stopping_{false}; // Terminate has begun: no thread waits for another
    std::atomic<bool> connected_{false};
    // The connection the last connected notice announced. A disconnect that reaches the kernel
    // after the next connection was announced (its thread was held up between closing the old
    // socket and telling us) belongs to the old one and changes nothing.
    std::mutex linkStateLock_;
    std::weak_ptr<plat::TcpSocket> linkSocket_;
    std::atomic<BYTE> convertBig5ToGb_{0};
    std::atomic<std::int32_t> recvBytes_{0};
    std::atomic<std::int32_t> recvPackets_{0};
    std::atomic<std::uint32_t> pendingSymbolExchanges_{0};
    HWND parentWindow_ = 0;
    HWND timerWindow_ = 0;
    std::atomic<bool> timerRunning_{false};
    std::int32_t codePage_ = 950;
    std::int32_t baseLocaleId_ = 1028;
    std::atomic<std::int32_t> localeId_{0};
    std::int32_t enableMinTick_ = 0;
    std::atomic<TStateCallback> stateCallback_{nullptr};
    std::atomic<bool> logViewEnabled_{false};
    std::array<std::int32_t, 4> logViewBounds_{0, 0, 600, 220};

    // Named locks (shared by every copy of the library in the process); the queues below have
    // theirs, "KVQK_ROWDATA" and "KVQK_SENDCMD".
    TNamedLock reqStatLock_{"KVQK_REQSTAT"};
    TNamedLock utilityLock_{"KVQK_UTILITY"};
    TNamedLock exchLock_{"KVQK_REGEXCH"};
    TNamedLock acctLock_{"KVQK_REGACCT"};
    TNamedLock relationLock_{"KVQK_REGRELA"};
    TNamedLock symbolLock_{"KVRTQ_RegisterRTQuote"};
    TNamedLock billboardLock_{"KVQK_REGBBRD"};
    std::set<std::string> requestedMessageIds_; // message bodies asked for; the notice thread's only
    TNamedLock boardLock_{"KVQK_REGBCNT"};
    TNamedLock messageLock_{"KVQK_REGMSGS"};
    TNamedLock newsLock_{"KVQK_REGNEWS"};
    TNamedLock historyLock_{"KVQK_REGHIST"};
    std::mutex disconnectLock_;
    std::mutex logStartMutex_; // StartRoutineLogs runs on the caller's and the notice thread

    TFrameAssembler assembler_{};
    std::uint64_t assemblerGeneration_ = 0; // frame thread only
    std::atomic<std::uint64_t> connectionGeneration_{0};
    TFrameRouter router_;

    TLockedQueue<TQuoteBlock> rawList_{"KVQK_ROWDATA"};
    std::atomic<std::size_t> rawBytes_{0}; // bytes in rawList_
    std::atomic<bool> rawWake_{false}; // a wake-up for the frame thread is on its way
    TPostGate frameGate_{FrameBatch};
    TPostGate windowGate_{WindowBatch};
    TLockedQueue<std::string> sendList_{"KVQK_SENDCMD"};
    TLinkWatch linkWatch_{LinkRules, *this};
    std::array<TWindowList, wkCount> windows_;

    TLogFile sendLog_;
    TLogFile recvLog_;

    std::unique_ptr<TConnectManager> connection_;
    std::unique_ptr<THandleThread> receiveThread_;
    std::unique_ptr<THandleThread> frameThread_;
    std::unique_ptr<THandleThread> noticeThread_;
    std::unique_ptr<TQuoteManager> store_;
    std::unique_ptr<TNewsManager> news_;
    void* logForm_ = nullptr; // the GUI thread's; made by logWindows_
    const TQuoteWindowTable* logWindows_ = nullptr;
    TQuoteConsoleCalls logCalls_{}; // what the window reads of the kernel
    std::atomic<HWND> logWindow_{0}; // its handle, read by the notice and sending threads
    std::mutex logFormMutex_; // the sending thread's use of the form against its destruction
    std::atomic<int> replays_{0}; // replays posted to the frame thread and not yet done
    // One per history record a window ever opened (under historyLock_).
    struct THistDataReg {
        records::THistRecord* Record = nullptr;
        records::TExchClassEntry* Entry = nullptr;
        records::THistRequest Request{};
        std::vector<HWND> Windows;
    };
    std::vector<std::unique_ptr<THistDataReg>> histRegistrations_;
    std::unique_ptr<TStoreStamps> stamps_;
    std::unique_ptr<TQuoteRequests> requests_;
    TBulkTransfer bulk_; // frame thread only (and Terminate after the thread ended)
    std::unique_ptr<TCharsetConverter> converter_;

    std::mutex receiveMutex_;
    std::condition_variable receiveWake_;
};
