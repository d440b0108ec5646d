// TQuoteKernel's frame transport (members declared in quotekernel.h): the receive, frame and
// notice threads, the send queue, the timer with the link watch's heartbeat and silence close,
// the forced disconnect, the connection's events and the routine logs; and the formats the
// kernel handles itself.
#include "quote/quotekernel.h"

#include "platform/core/clock.h"
#include "platform/core/datetime.h"
#include "platform/core/debugoutput.h"
#include "platform/core/lasterror.h"
#include "platform/core/meminifile.h"
#include "platform/core/messages.h"
#include "platform/core/postwake.h"
#include "platform/core/timers.h"
#include "platform/net/socket.h"
#include "quote/loginresult.h"
#include "quote/newsmanager.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <pthread.h>
#include <thread>

namespace {

constexpr std::uint8_t kHeartbeat[3] = {0xFF, 0x03, 0xFE};

// How long the notice thread's posts may wait to wake the GUI thread: the windows repaint a
// quote at most once a frame (about 33 ms), so a feed of thousands of notices a second wakes the
// GUI thread about a hundred times a second instead of once a notice.
constexpr int kNoticeWakeDelayMs = 6;

// Reads follow each other at least this far apart: a feed's packets then wait in the socket and
// are taken together, so the three threads wake once for a few milliseconds' updates instead of
// once a packet each (a quiet link's read still comes at once). The notice thread wakes the GUI
// thread for a read's notices as soon as it has posted them, unless it did so less than the delay
// above ago, so an update waits about the gather before it reaches the GUI thread. A feed faster
// than kFloodBytesPerSecond (about 50,000 updates a second) is read at once: its reads take many
// updates each anyway, and its updates would queue behind the pause.
constexpr auto kReceiveGather = std::chrono::milliseconds(6);
constexpr double kFloodBytesPerSecond = 1e6;
// A slow feed (below about 5,000 updates a second) is read at most every 10 ms instead: each read
// takes a handful of updates, and the three threads' wakes are then what its updates cost.
constexpr auto kSlowFeedGather = std::chrono::milliseconds(10);
constexpr double kSlowFeedBytesPerSecond = 2e5;

// Set on the frame thread and the notice thread: only they wait for the thread after them (a
// test or an export that routes a frame on its own thread never does).
thread_local bool t_frameThread = false;
thread_local bool t_noticeThread = false;

int DisconnectMode(int code)
{
    switch (code) {
    case -1:
        return dmUserAsked;
    case -2:
        return dmAsTimeout;
    case -3:
        return dmProcError;
    case 0:
        return dmServerOff;
    default:
        return code > 0 ? dmAddrError : dmUserAsked;
    }
}

std::string Hex(std::uint8_t b)
{
    char t[8];
    std::snprintf(t, sizeof t, "<%02X>", b);
    return t;
}

} // namespace

// ---- threads -------------------------------------------------------------------------------------

void TQuoteKernel::ReceiveBody(THandleThread* thread)
{
    pthread_setname_np(pthread_self(), "pl-receive"); // named for the profilers and the benchmarks
    const std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[ReceiveSize]);
    std::chrono::steady_clock::time_point lastRead{};
    double bytesPerSecond = 0;
    while (!thread->Terminated()) {
        std::shared_ptr<plat::TcpSocket> socket = connected_.load() ? connection_->Socket() : nullptr;
        if (!socket) {
            // Sleeps while the link is closed; the connected notice wakes it.
            std::unique_lock lock(receiveMutex_);
            receiveWake_.wait(lock,
                              [&] { return thread->Terminated() || (connected_.load() && connection_->Socket()); });
            continue;
        }
        const auto gather = bytesPerSecond < kSlowFeedBytesPerSecond ? kSlowFeedGather : kReceiveGather;
        if (const auto since = std::chrono::steady_clock::now() - lastRead;
            bytesPerSecond < kFloodBytesPerSecond && since < gather) {
            std::this_thread::sleep_for(gather - since);
            if (thread->Terminated())
                break;
        }
        const std::uint64_t generation = connectionGeneration_.load();
        const int got = socket->Receive(buffer.get(), ReceiveSize);
        // The feed's rate, smoothed over the last few reads: what a read took over the time since
        // the one before.
        const auto readAt = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(readAt - lastRead).count();
        if (got > 0 && seconds > 0)
            bytesPerSecond = 0.75 * bytesPerSecond + 0.25 * (got / seconds);
        lastRead = readAt;
        if (got > 0) {
            recvBytes_.fetch_add(got, std::memory_order_relaxed);
            // A packet is a block of at most BlockSize bytes, as reads of that size would have
            // counted the same bytes.
            recvPackets_.fetch_add(
                static_cast<std::int32_t>((static_cast<std::size_t>(got) + BlockSize - 1) / BlockSize),
                std::memory_order_relaxed);
            while (rawBytes_.load() >= MaxQueuedBytes && !thread->Terminated() && connected_.load()) {
                // The frame thread drains without being told; this side looks again now and then.
                std::unique_lock lock(receiveMutex_);
                receiveWake_.wait_for(lock, std::chrono::milliseconds(2));
            }
            TQuoteBlock block;
            block.Generation = generation;
            block.Data.assign(buffer.get(), buffer.get() + got);
            rawBytes_.fetch_add(static_cast<std::size_t>(got));
            if (!rawList_.Push(std::move(block))) {
                rawBytes_.fetch_sub(static_cast<std::size_t>(got));
                continue; // dropped when the lock fails
            }
            // One wake-up for a burst of blocks: the frame thread takes all that are queued.
            if (!rawWake_.exchange(true) && !PostThreadMessage(FrameThreadId(), WM_QUOTERAWDATA, 0, 0))
                rawWake_ = false;
            continue;
        }
        recvBytes_ = 0;
        recvPackets_ = 0;
        SocketFailure(socket, got, socket->LastError());
    }
}

void TQuoteKernel::SocketFailure(const std::shared_ptr<plat::TcpSocket>& socket, int got, DWORD error)
{
    if (!connected_.load())
        return;
    std::lock_guard lock(disconnectLock_);
    // Another path (a requested disconnect, the silence limit) may have closed this link
    // already: its code stays, and the error of our cancelled call is no news.
    if (!connected_.load() || connection_->Socket() != socket)
        return;
    lastError_ = got < 0 ? static_cast<std::int32_t>(error) : 0;
    connection_->SetLastError(lastError_.load());
    connection_->Disconnect(got < 0 ? dmAddrError : dmServerOff);
}

void TQuoteKernel::PaceFrames()
{
    if (!t_frameThread)
        return;
    if (const std::uint64_t mark = frameGate_.Count())
        if (!PostThreadMessage(NoticeThreadId(), WM_QUOTENOTICEMARK, 0, static_cast<LPARAM>(mark)))
            frameGate_.Reached(mark);
    frameGate_.Wait([this] { return stopping_.load(); });
}

void TQuoteKernel::CountWindowPost()
{
    if (!t_noticeThread)
        return;
    if (const std::uint64_t mark = windowGate_.Count())
        if (!PostMessage(timerWindow_, WM_QUOTEWINDOWMARK, 0, static_cast<LPARAM>(mark)))
            windowGate_.Reached(mark);
}

void TQuoteKernel::WakeReceiver()
{
    std::lock_guard lock(receiveMutex_);
    receiveWake_.notify_all();
}

void TQuoteKernel::FrameBody()
{
    pthread_setname_np(pthread_self(), "pl-frame"); // named for the profilers and the benchmarks
    t_frameThread = true;
    MSG msg{};
    while (GetMessage(&msg, 0, 0, 0) > 0) {
        if (msg.hwnd == 0 && msg.message == WM_QUOTERAWDATA) {
            DrainRawList();
        } else if (msg.hwnd == 0 && msg.message == WM_QUOTEREPLAY) {
            // A replay runs here, between the live stream's blocks, with a reassembly of its own.
            std::unique_ptr<std::vector<std::uint8_t>> bytes(reinterpret_cast<std::vector<std::uint8_t>*>(msg.lParam));
            TFrameAssembler replay{};
            replay.Reset();
            for (std::size_t at = 0; at < bytes->size(); at += BlockSize) {
                const std::size_t n = std::min(BlockSize, bytes->size() - at);
                try {
                    FeedBlock(replay, bytes->data() + at, static_cast<std::uint32_t>(n), router_);
                } catch (...) {
                }
            }
            --replays_;
        } else
            DispatchMessage(&msg);
    }
}

bool TQuoteKernel::ReplayRawData(std::vector<std::uint8_t> bytes)
{
    if (!executing_.load())
        return false;
    auto held = std::make_unique<std::vector<std::uint8_t>>(std::move(bytes));
    ++replays_;
    if (!PostThreadMessage(FrameThreadId(), WM_QUOTEREPLAY, 0, reinterpret_cast<LPARAM>(held.get()))) {
        --replays_;
        return false;
    }
    held.release(); // the frame thread's now
    return true;
}

void TQuoteKernel::DrainRawList()
{
    // Blocks queued from here on wake this thread again.
    rawWake_ = false;
    while (std::optional<TQuoteBlock> taken = rawList_.Pop()) {
        const TQuoteBlock& block = *taken;
        rawBytes_.fetch_sub(block.Data.size());
        // Bytes of a link that has gone go with it: a frame of the old link must not act on
        // the new one (a refused log-in would end it).
        if (block.Generation != connectionGeneration_.load())
            continue;
        // A new connection starts with a fresh search for the start mark.
        if (block.Generation != assemblerGeneration_) {
            assembler_.Reset();
            assemblerGeneration_ = block.Generation;
        }
        for (std::size_t at = 0; at < block.Data.size(); at += BlockSize) {
            const std::size_t n = std::min(BlockSize, block.Data.size() - at);
            try {
                FeedBlock(assembler_, block.Data.data() + at, static_cast<std::uint32_t>(n), router_);
            } catch (...) {
                // A handler's exception drops the rest of this block; the next one starts afresh.
            }
        }
    }
}

void TQuoteKernel::NoticeBody()
{
    pthread_setname_np(pthread_self(), "pl-notice"); // named for the profilers and the benchmarks
    t_noticeThread = true;
    plat::SetPostWakeDelay(kNoticeWakeDelayMs);
    // A symbol's notices that follow each other in the queue are posted as one run (see
    // PostSymbolNotices); the message after a run is kept for the next turn, so the order stays.
    std::array<MSG, NoticeRun> run;
    MSG msg{};
    bool kept = false;
    for (;;) {
        if (kept) {
            kept = false;
            if (msg.message == WM_QUIT)
                break;
        } else if (GetMessage(&msg, 0, 0, 0) <= 0) {
            break;
        }
        if (msg.hwnd == 0) {
            try {
                if (msg.message == WM_QUOTEUPDATE && SymbolNotice(msg.lParam)) {
                    std::size_t n = 0;
                    run[n++] = msg;
                    while (n < run.size() && PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
                        if (msg.hwnd != 0 || msg.message != WM_QUOTEUPDATE || !SymbolNotice(msg.lParam)) {
                            kept = true;
                            break;
                        }
                        run[n++] = msg;
                    }
                    PostSymbolNotices(run.data(), n);
                    // A flood of posts to windows holds this thread back until their thread has
                    // caught up, outside every lock.
                    windowGate_.Wait([this] { return stopping_.load(); });
                    continue;
                }
                if (msg.message == WM_QUOTEUPDATE) {
                    DispatchNotice(msg.wParam, msg.lParam);
                    windowGate_.Wait([this] { return stopping_.load(); });
                    continue;
                }
                if (msg.message == WM_QUOTENOTICEMARK) {
                    frameGate_.Reached(static_cast<std::uint64_t>(msg.lParam));
                    continue;
                }
                if (msg.message == WM_QUOTESEND) {
                    DrainSendList();
                    continue;
                }
                if (msg.message == WM_QUOTEREQSTAT) {
                    PostToList(wkRequestStatus, msg.wParam, msg.lParam);
                    continue;
                }
            } catch (...) {
                // A notice that fails is dropped; the thread goes on.
                continue;
            }
        }
        DispatchMessage(&msg);
    }
}

void TQuoteKernel::DrainSendList()
{
    while (std::optional<std::string> taken = sendList_.Pop()) {
        const std::string& frame = *taken;
        std::shared_ptr<plat::TcpSocket> socket = connected_.load() ? connection_->Socket() : nullptr;
        if (!socket)
            continue; // the link closed: freed unsent
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(frame.data());
        const bool heartbeat =
            frame.size() == sizeof kHeartbeat && std::memcmp(bytes, kHeartbeat, sizeof kHeartbeat) == 0;
        if (socket->Send(frame.data(), frame.size())) {
            if (!heartbeat)
                WriteSendLog("<" + NowText() + ">" + RenderFrame(bytes, frame.size()));
            LogSentFrame(bytes, frame.size());
        } else {
            const DWORD error = socket->LastError();
            WriteSendLog("<" + NowText() + "><SOCKET_ERROR><Send Error>" + RenderFrame(bytes, frame.size()));
            SocketFailure(socket, -1, error);
        }
    }
}

// ---- sending, disconnecting, the timer ----------------------------------------------------------

bool TQuoteKernel::OnLine() const
{
    return connection_ && connection_->Connected();
}

BYTE TQuoteKernel::SendFrame(const void* bytes, int length)
{
    if (!OnLine() || !bytes || length <= 0)
        return 0;
    if (!sendList_.Push(std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(length))))
        return 0;
    PostThreadMessage(NoticeThreadId(), WM_QUOTESEND, 0, 0);
    return 1;
}

void TQuoteKernel::RefuseLink()
{
    std::lock_guard lock(disconnectLock_);
    // On the frame thread the refusal belongs to the link its bytes came from: once that link
    // has gone (and another may be connecting or connected) it ends nothing.
    if (t_frameThread && (!connected_.load() || assemblerGeneration_ != connectionGeneration_.load()))
        return;
    DisconnectLocked(-3);
}

void TQuoteKernel::Disconnect(int code)
{
    std::lock_guard lock(disconnectLock_);
    DisconnectLocked(code);
}

void TQuoteKernel::DisconnectLocked(int code)
{
    lastError_ = code;
    if (code > 0)
        connection_->SetLastError(code);
    connection_->Disconnect(DisconnectMode(code));
    if (lastError_.load() < 0)
        lastError_ = 0;
}

LRESULT TQuoteKernel::TimerProc(HWND, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == HeartbeatTimerId)
        linkWatch_.Tick(plat::CurrentClock().NowMs());
    else if (msg == WM_QUOTEWINDOWMARK)
        windowGate_.Reached(static_cast<std::uint64_t>(lParam));
    return 0;
}

void TQuoteKernel::SendHeartbeat()
{
    SendFrame(kHeartbeat, sizeof kHeartbeat);
}

void TQuoteKernel::CloseLink(std::int32_t code)
{
    Disconnect(code);
}

// ---- the connection's events ---------------------------------------------------------------------

void TQuoteKernel::OnConnected()
{
    while (std::optional<TQuoteBlock> dropped = rawList_.Pop())
        rawBytes_.fetch_sub(dropped->Data.size());
    sendList_.Clear();
    // Blocks of this connection make the frame thread start its assembler afresh.
    connectionGeneration_.fetch_add(1);
    store_->ClearLoginEcho();
    linkWatch_.Received(); // a new connection starts without silence
    {
        std::lock_guard state(linkStateLock_);
        linkSocket_ = connection_->Socket();
        connected_ = true;
    }
    PostThreadMessage(NoticeThreadId(), WM_QUOTEUPDATE, 0, QuoteNotice(90, 1));
}

void TQuoteKernel::OnDisconnected()
{
    {
        std::lock_guard state(linkStateLock_);
        const std::shared_ptr<plat::TcpSocket> current = connection_->Socket();
        if (current && current == linkSocket_.lock())
            return; // the old connection's end, told after the new one was announced
        linkSocket_.reset();
        connected_ = false;
    }
    PostThreadMessage(NoticeThreadId(), WM_QUOTEUPDATE,
                      static_cast<WPARAM>(static_cast<std::intptr_t>(lastError_.load())), QuoteNotice(90, 2));
}

void TQuoteKernel::OnConnectError(const std::string& host, int port, int error)
{
    std::int32_t current = lastError_.load();
    while (current >= 0 && !lastError_.compare_exchange_weak(current, error)) {
    }
    char line[160];
    std::snprintf(line, sizeof line, "<%s><ConnectError><%s:%d><ErrorCode=%d>", NowText().c_str(), host.c_str(), port,
                  error);
    WriteSendLog(line);
}

void TQuoteKernel::ConnectionNotice(int subtype, WPARAM wParam)
{
    char line[256];
    if (subtype == 1) {
        StartRoutineLogs("ConnectUp");
        WakeReceiver();
        linkWatch_.Start(plat::CurrentClock().NowMs());
        if (SetTimer(timerWindow_, HeartbeatTimerId, LinkRules.TickMs))
            timerRunning_ = true;
        const std::string server = connection_->ConnectedIP();
        if (connection_->ThroughProxy()) {
            std::snprintf(line, sizeof line, "<%s><ConnectUP><%s:%d><%s:%d>", NowText().c_str(),
                          connection_->Proxy.Host.c_str(), connection_->Proxy.Port,
                          connection_->Proxy.TargetHost.c_str(), connection_->Proxy.TargetPort);
        } else {
            std::snprintf(line, sizeof line, "<%s><ConnectUP><%s:%d>", NowText().c_str(), server.c_str(),
                          connection_->ConnectedPort());
        }
        WriteSendLog(line);
    } else if (subtype == 2) {
        KillTimer(timerWindow_, HeartbeatTimerId);
        timerRunning_ = false;
        linkWatch_.Stop();
        std::snprintf(line, sizeof line, "<%s><Disconnect><Code=%d>\n\r", NowText().c_str(),
                      static_cast<int>(static_cast<std::intptr_t>(wParam)));
        WriteSendLog(line);
    }
}

// ---- routine logs ----------------------------------------------------------------------------------

std::string TQuoteKernel::NowText() const
{
    return FormatDateTime("hh:nn:ss", Now());
}

void TQuoteKernel::WriteSendLog(const std::string& text)
{
    sendLog_.WriteLine(text);
}

void TQuoteKernel::StartRoutineLogs(const char* reason)
{
    std::lock_guard lock(logStartMutex_);
    const TDateTime date = Date();
    const std::int32_t today = PackedFileDate(date);
    const bool fresh = today != logFileDate_;
    if (fresh)
        logFileDate_ = today;
    char start[128];
    std::snprintf(start, sizeof start, "<%s>[%s,FileDate=%d,Version=%s]", NowText().c_str(), reason, logFileDate_,
                  LogVersionText);
    if (sendLog_.SwitchFile(quoteFolder_ + "Log/Routine/Send/" + RoutineLogFileName(date), fresh))
        sendLog_.WriteLine(start);
    if (recvLog_.SwitchFile(quoteFolder_ + "Log/Routine/Recv/" + RoutineLogFileName(date, "_Debug"), fresh))
        recvLog_.WriteLine(start);
    if (fresh) {
        try {
            TMemIniFile ini(configFolder_ + "Config.ini");
            ini.WriteInteger("RecvSend", "LogFileDate", logFileDate_);
            ini.UpdateFile();
        } catch (const std::exception&) {
            // The logs work without their day stamp.
        }
    }
}

std::string TQuoteKernel::RenderFrame(const std::uint8_t* b, std::size_t n)
{
    auto text = [&](std::size_t from, std::size_t to) {
        return from < to ? std::string(reinterpret_cast<const char*>(b) + from, to - from) : std::string();
    };
    const int second = n > 1 ? b[1] : -1;
    if (second == 3 && n >= 3)
        return Hex(b[0]) + Hex(b[1]) + Hex(b[2]);
    if ((second == 1 || second == 2) && n >= 5)
        return Hex(b[0]) + Hex(b[1]) + Hex(b[2]) + "<" + text(3, n - 2) + ">" + Hex(b[n - 2]) + Hex(b[n - 1]);
    if (second == 6 && n >= 5)
        return Hex(b[0]) + Hex(b[1]) + Hex(b[2]) + Hex(b[n - 2]) + Hex(b[n - 1]); // never the log-in text
    if ((second == 49 || second == 50 || second == 51) && n >= 3)
        return Hex(b[0]) + "<" + text(1, n - 2) + ">" + Hex(b[n - 2]) + Hex(b[n - 1]);
    if (second != 6 && n > 6)
        return Hex(b[0]) + Hex(b[1]) + Hex(b[2]) + Hex(b[3]) + "<" + text(4, n - 2) + ">" + Hex(b[n - 2]) +
            Hex(b[n - 1]);
    std::string out = "<Unknown Format>";
    for (std::size_t i = 0; i < n; ++i) {
        if (second == 6)
            break; // a short log-in frame shows nothing of itself either
        if (b[i] >= 0x20 && b[i] <= 0x7E)
            out += Hex(b[i]);
        else
            out += static_cast<char>(b[i]);
    }
    return out;
}

// ---- formats of the kernel -------------------------------------------------------------------------

int TQuoteKernel::DummyFormat(void*, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                              std::uint32_t n)
{
    if (!plat::DebugOutputEnabled())
        return 1;
    const std::string text = n >= 2 ? std::string(reinterpret_cast<const char*>(body) + 2, n - 1) : std::string();
    char line[256];
    std::snprintf(line, sizeof line, "<PLK><DummyFormat><exch=%d><sno=%s><mt=%d><%s>", exchange, code,
                  n >= 1 ? body[1] : 0, text.c_str());
    OutputDebugString(line);
    return 1;
}

int TQuoteKernel::IgnoredFormat(void*, std::uint16_t, const char*, const std::uint8_t*, std::uint32_t)
{
    return 1;
}

int TQuoteKernel::RealTimeFormat(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                                 std::uint32_t n)
{
    return static_cast<TQuoteKernel*>(context)->store_->RealTimeQuote(exchange, code, body, n);
}

int TQuoteKernel::Format9(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                          std::uint32_t n)
{
    auto* self = static_cast<TQuoteKernel*>(context);
    if (n >= 1 && body[1] == 9) {
        if (!self->noticeThread_->Terminated())
            PostThreadMessage(self->NoticeThreadId(), WM_QUOTEUPDATE, exchange, QuoteNotice(9, 9));
        return 1;
    }
    // The reference-data subtypes are the store's.
    return self->store_->ReferenceFormat(exchange, code, body, n);
}

int TQuoteKernel::Format14(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                           std::uint32_t n)
{
    auto* self = static_cast<TQuoteKernel*>(context);
    if (n < 1)
        return 1;
    const std::uint8_t subtype = body[1];
    if (subtype == 25)
        self->router_.ZeroCounters();
    // A refusal ends the link first, so windows hear of the disconnect before the result.
    if (subtype != 25 && subtype != 11)
        self->RefuseLink();
    LoginResultFormat(*self->store_, exchange, code, body, n);
    return 1;
}

int TQuoteKernel::Format15(void* context, std::uint16_t, const char*, const std::uint8_t* body, std::uint32_t n)
{
    auto* self = static_cast<TQuoteKernel*>(context);
    // The batch's frames are routed here, on the frame thread, before any later live frame.
    return self->bulk_.Handle(body, n, self->router_);
}

int TQuoteKernel::Format17(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                           std::uint32_t n)
{
    return UserNameFormat(*static_cast<TQuoteKernel*>(context)->store_, exchange, code, body, n);
}

int TQuoteKernel::Format4(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                          std::uint32_t n)
{
    auto* self = static_cast<TQuoteKernel*>(context);
    const int result = self->news_->NewsFormat(exchange, code, body, n);
    // The news requests continue from the highest serial and id seen.
    self->stamps_->SetMaxNewsId(static_cast<std::int32_t>(self->news_->MaxNewsId()));
    self->stamps_->SetMaxNewsSerial(static_cast<std::int32_t>(self->news_->MaxSerial()));
    return result;
}

int TQuoteKernel::Format19(void* context, std::uint16_t exchange, const char* code, const std::uint8_t* body,
                           std::uint32_t n)
{
    using THandler = int (TQuoteManager::*)(std::uint16_t, const char*, const std::uint8_t*, std::uint32_t);
    struct TRoute {
        std::uint8_t Subtype;
        THandler Handler;
    };
    static constexpr TRoute kRoutes[] = {
        {1, &TQuoteManager::RealTimeQuote},   {2, &TQuoteManager::CompactTicks},       {5, &TQuoteManager::BookFormat},
        {6, &TQuoteManager::OddLotQuote},     {7, &TQuoteManager::HistoryData},        {9, &TQuoteManager::MinuteTick},
        {10, &TQuoteManager::PriceTableText}, {11, &TQuoteManager::BrokerQuoteFormat}, {12, &TQuoteManager::MarginText},
        {13, &TQuoteManager::TradingStatus},
    };
    auto* self = static_cast<TQuoteKernel*>(context);
    if (n < 1)
        return 1;
    for (const TRoute& route : kRoutes)
        if (route.Subtype == body[1])
            return (self->store_.get()->*route.Handler)(exchange, code, body, n);
    return 1;
}
