// TOrderKernel's worker threads (members declared in orderkernel.h): receive, unpack, process,
// transfer and send with their queues; the send path with its retries and timing log; the notice
// fan-out to registered windows.
#include "order/brokerlink/orderkernel.h"

#include "order/brokerlink/orderstate.h"

#include "order/brokerlink/requestbody.h"
#include "order/brokerlink/sysstring.h"

#include "common/net/connectmanager.h"
#include "common/records/orderrecords.h"
#include "platform/core/workthread.h"

#include "platform/core/clock.h"
#include "platform/core/lasterror.h"
#include "platform/core/messages.h"
#include "platform/net/socket.h"

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr const char* kThreadNames[TOrderKernel::ThreadSlots] = {"OrderRecv", "OrdUnpack", "OrderProc", "OrderTran",
                                                                 "OrderSend"};
constexpr const char* kActivateTexts[TOrderKernel::ThreadSlots] = {
    "Activate Thread RecvData", "Activate Thread Unpacker", "Activate Thread ProcData", "Activate Thread Transfer",
    "Activate Thread SendData"};
constexpr const char* kShutdownTexts[TOrderKernel::ThreadSlots] = {
    "Shutdown Thread RecvData", "Shutdown Thread Unpacker", "Shutdown Thread ProcData", "Shutdown Thread Transfer",
    "Shutdown Thread SendData"};

constexpr std::size_t kReceiveSize = 256;
constexpr std::size_t kLoggedBytes = 4096;
constexpr int kWouldBlock = 10035;

std::string ClockText()
{
    return FormatDateTime("hh:nn:ss", Now());
}

// "%02d:%02d:%02d.%03d" of a time of day.
std::string MillisecondText(TDateTime t)
{
    double day = t - std::floor(t);
    long long ms = std::llround(day * 86400000.0);
    if (ms < 0)
        ms = 0;
    ms %= 86400000LL;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(ms / 3600000),
                  static_cast<int>(ms / 60000 % 60), static_cast<int>(ms / 1000 % 60), static_cast<int>(ms % 1000));
    return text;
}

bool IsRecordPointer(LPARAM lParam)
{
    return lParam != 0 && lParam != -1 && static_cast<std::uintptr_t>(lParam) > 0xFFFF;
}

template <std::size_t N, std::size_t M>
bool SameText(const char (&a)[N], const char (&b)[M])
{
    return std::strncmp(a, b, N < M ? N : M) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Threads

std::unique_ptr<THandleThread> TOrderKernel::MakeThread(TThreadSlot slot)
{
    auto thread = std::make_unique<THandleThread>(THandleThreadBuild::thbServerLink);
    thread->OnExecute = [this, slot](void* sender) {
        auto* self = static_cast<THandleThread*>(sender);
        NameWorkerThread(kThreadNames[slot]);
        if (slot == thRecv)
            RecvThreadBody(self);
        else
            MessageThreadBody(self, slot);
    };
    // Past its first steps (its message queue, its thread-local state) before the kernel goes
    // on: a thread still taking them when the library is unloaded would wait for the loader's
    // lock while the unload waits for it.
    thread->ThreadID();
    return thread;
}

void TOrderKernel::CreateThreads()
{
    {
        std::lock_guard lock(threadMutex_);
        for (int s = 0; s < ThreadSlots; ++s)
            threads_[s] = MakeThread(static_cast<TThreadSlot>(s));
    }
    for (int s = 0; s < ThreadSlots; ++s) {
        StateEvent(0, kActivateTexts[s]);
        THandleThread* thread;
        {
            std::lock_guard lock(threadMutex_);
            thread = threads_[s].get();
        }
        thread->Start();
    }
}

void TOrderKernel::StopThreads()
{
    for (int s = 0; s < ThreadSlots; ++s) {
        StateEvent(1, kShutdownTexts[s]);
        std::unique_ptr<THandleThread> thread;
        {
            std::lock_guard lock(threadMutex_);
            thread = std::move(threads_[s]);
        }
        if (!thread)
            continue;
        try {
            if (s == thRecv) {
                linkCv_.notify_all();
                thread->StopBy(stmTerminate);
            } else {
                thread->StopBy(stmQuitMessage);
            }
            thread.reset();
        } catch (...) {
            // One thread that fails to stop keeps the others from being stopped no longer.
        }
    }
}

THandleThread* TOrderKernel::Thread(TThreadSlot slot)
{
    std::lock_guard lock(threadMutex_);
    return threads_[slot].get();
}

void TOrderKernel::MessageThreadBody(THandleThread* self, TThreadSlot slot)
{
    // Only the process thread's notices wait for the transfer thread (a notice from any other
    // thread, a test's or the connection's, never waits). The thread is known by its number, not
    // by a thread-local flag: the library has no thread storage of its own, which the loader
    // would have to keep for every thread after the library is unloaded.
    const DWORD me = GetCurrentThreadId();
    if (slot == thProc)
        processThread_ = me;
    struct Forget {
        std::atomic<DWORD>& id;
        DWORD me;
        ~Forget() { id.compare_exchange_strong(me, 0); }
    } forget{processThread_, me};
    MSG msg{};
    while (!self->Terminated()) {
        const BOOL got = GetMessage(&msg, 0, 0, 0);
        if (got == 0 || got == -1) {
            self->Terminate();
            break;
        }
        switch (slot) {
        case thUnpack:
            if (msg.message == ordermsg::RowData) {
                UnpackDrain();
                continue;
            }
            break;
        case thProc:
            if (msg.message == ordermsg::FixBody) {
                ProcDrain();
                continue;
            }
            if (msg.message == ordermsg::DropTransfer) {
                // Told at a link's end; bodies of a newer connection may have come first.
                if (processedLink_ <= static_cast<std::uint64_t>(msg.lParam))
                    ReleaseTransfer();
                continue;
            }
            break;
        case thTran:
            if (msg.message == ordermsg::NoticeMark) {
                noticeGate_.Reached(static_cast<std::uint64_t>(msg.lParam));
                continue;
            }
            if (msg.message == WM_ORDERNOTICE || msg.message == WM_ORDERMESSAGE) {
                try {
                    ProcessOrderMessage(msg);
                } catch (...) {
                    char line[160];
                    std::snprintf(
                        line, sizeof line,
                        "<%s><TransferThread : ProcessOrderMessage Fail><Message WParam=0x%08X, LPARAM=0x%08X>",
                        ClockText().c_str(), static_cast<unsigned>(msg.wParam), static_cast<unsigned>(msg.lParam));
                    exceptionLog_.WriteLine(line);
                }
                continue;
            }
            break;
        case thSend:
            if (msg.message == ordermsg::SendCmd) {
                SendDrain();
                continue;
            }
            if (msg.message == ordermsg::CloseAfterSend) {
                SendDrain();
                PostMessage(window_, ordermsg::CloseRequest, 0, msg.lParam);
                continue;
            }
            break;
        default:
            break;
        }
        DispatchMessage(&msg);
    }
}

void TOrderKernel::RecvThreadBody(THandleThread* self)
{
    char buffer[kReceiveSize + 1];
    // Held weakly: a socket freed and another made at its address is still a new connection.
    std::weak_ptr<plat::TcpSocket> lastSocket;
    while (!self->Terminated()) {
        if (!OnLine() || !linkActive_.load()) {
            // Idle until a connection wakes the thread (or the kernel stops it).
            std::unique_lock lock(linkMutex_);
            linkCv_.wait_for(lock, std::chrono::milliseconds(100),
                             [&] { return self->Terminated() || (linkActive_.load() && OnLine()); });
            continue;
        }
        std::shared_ptr<plat::TcpSocket> socket = connection_->Socket();
        if (!socket) {
            // Between a close and the link flags catching up: wait rather than spin.
            std::unique_lock lock(linkMutex_);
            linkCv_.wait_for(lock, std::chrono::milliseconds(10), [&] { return self->Terminated(); });
            continue;
        }
        if (socket != lastSocket.lock()) {
            lastSocket = socket;
            receivedLink_.fetch_add(1);
        }
        std::memset(buffer, 0, sizeof buffer);
        const int got = socket->Receive(buffer, kReceiveSize);
        if (got <= 0) {
            // A socket closed by a disconnect of our own is already accounted for; the link flag
            // may already belong to the next connection, so it is left alone.
            if (socket->Cancelled() && connection_->Socket() != socket)
                continue;
            std::int32_t code = got;
            if (linkActive_.exchange(false))
                code = got < 0 ? static_cast<std::int32_t>(socket->LastError()) : 0;
            PostMessage(window_, ordermsg::CloseRequest, 0, code);
            continue;
        }
        TRowData row;
        row.bytes.assign(buffer, buffer + got);
        row.link = receivedLink_.load();
        WaitForRoom(rowQueue_, MaxQueuedRows, thUnpack);
        if (!rowQueue_.Push(std::move(row)))
            continue; // the row is dropped
        if (!rowWake_.exchange(true) && !PostToThread(thUnpack, "OrdUnpack_01", 0, 0, ordermsg::RowData))
            rowWake_ = false;
    }
}

template <typename Queue>
void TOrderKernel::WaitForRoom(Queue& queue, std::size_t bound, TThreadSlot consumer)
{
    // The consumer drains without being told; this side only looks again now and then. A stop
    // or a disconnection (which empties the queues) lets it go at once.
    while (queue.Size() >= bound && !stopping_.load() && executed_.load()) {
        THandleThread* thread = Thread(consumer);
        if (!thread || thread->Finished())
            return;
        std::unique_lock lock(linkMutex_);
        linkCv_.wait_for(lock, std::chrono::milliseconds(2));
    }
}

void TOrderKernel::ReceiveInline(const char* bytes, std::size_t count)
{
    if (!bytes)
        return;
    // In reads of the receive thread's size, each taken through both steps before the next.
    for (std::size_t at = 0; at < count; at += kReceiveSize) {
        TRowData row;
        row.bytes.assign(bytes + at, bytes + std::min(count, at + kReceiveSize));
        row.link = receivedLink_.load();
        if (rowQueue_.Push(std::move(row)))
            UnpackDrain();
        ProcDrain();
    }
}

void TOrderKernel::LogException(const std::string& line, const char* data, std::size_t length, const char* tail)
{
    exceptionLog_.Write(line.data(), line.size(), true);
    exceptionLog_.Write(data, std::min(length, kLoggedBytes), false);
    exceptionLog_.WriteLine(tail);
}

void TOrderKernel::UnpackDrain()
{
    // Rows queued from here on wake this thread again.
    rowWake_ = false;
    while (std::optional<TRowData> taken = rowQueue_.Pop()) {
        TRowData& row = *taken;
        if (row.link != scannedLink_) {
            // An envelope the last connection cut off is never completed by this one's bytes.
            socketScanner_.Reset();
            scannedLink_ = row.link;
        }
        try {
            socketScanner_.TakeOutFIX(row.bytes.data(), row.bytes.size());
        } catch (...) {
            char line[128];
            std::snprintf(line, sizeof line, "<%s><UnpackerThread : TakeOutFIX Fail><RowData Length=%d>",
                          ClockText().c_str(), static_cast<int>(row.bytes.size()));
            LogException(line, row.bytes.data(), row.bytes.size(), "\r\n<UnpackerThread : End of RowData>");
        }
    }
}

void TOrderKernel::ProcDrain()
{
    bodyWake_ = false;
    while (std::optional<TBodyItem> taken = bodyQueue_.Pop()) {
        TBodyItem& item = *taken;
        if (item.link != processedLink_) {
            // Nor a transfer: its chunks so far go with the connection that carried them.
            ReleaseTransfer();
            processedLink_ = item.link;
        }
        const int length = static_cast<int>(item.body.size()) - 1;
        // The copy is kept for the failure log: parsing writes into the body.
        std::vector<char> original;
        try {
            original = item.body;
            ParseData(item.body.data(), length);
        } catch (...) {
            char line[128];
            std::snprintf(line, sizeof line, "<%s><ProcDataThread : ParseData Fail><FixData Length=%d>",
                          ClockText().c_str(), length);
            LogException(line, original.data(), original.empty() ? 0 : original.size() - 1,
                         "\r\n<ProcDataThread : End of FixData>");
        }
    }
}

void TOrderKernel::ClearQueues()
{
    rowQueue_.Clear();
    bodyQueue_.Clear();
    // Orders among the cleared commands were never sent: their pending records say so.
    while (std::optional<TSendCommand> dropped = sendQueue_.Pop())
        if (!dropped->clientKey.empty())
            MarkUnsent(dropped->clientKey);
}

std::size_t TOrderKernel::QueuedCommands()
{
    return sendQueue_.Size();
}

// ---------------------------------------------------------------------------------------------
// Inbound bodies from the scanners

void TOrderKernel::LogReceived(const char* body, int length)
{
    const std::string stamp = "<" + ClockText() + ">";
    std::string line;
    line.reserve(stamp.size() + static_cast<std::size_t>(length));
    line.append(stamp).append(body, static_cast<std::size_t>(length));
    recvLog_.WriteLine(line);
}

void TOrderKernel::AcceptOrderBody(void* context, orderwire::TParseFix* scanner, char* body, int length)
{
    auto* k = static_cast<TOrderKernel*>(context);
    k->linkWatch_.Received();
    const std::string_view view(body, static_cast<std::size_t>(length));
    if (orderwire::ShouldLogReceivedBody(view, scanner->MessageType(), k->system_.LogType, true))
        k->LogReceived(body, length);
    k->EchoToConsole(0, body, static_cast<std::size_t>(length));
    if (scanner->MessageType() == 'H') {
        k->AcceptImmediateBody(body, length);
        return;
    }
    TBodyItem item;
    item.body.reserve(static_cast<std::size_t>(length) + 1);
    item.body.assign(body, body + length);
    item.body.push_back('\0');
    item.link = k->scannedLink_;
    k->WaitForRoom(k->bodyQueue_, MaxQueuedBodies, thProc);
    if (!k->bodyQueue_.Push(std::move(item)))
        return;
    if (!k->bodyWake_.exchange(true) && !k->PostToThread(thProc, "OrderProc_01", 0, 0, ordermsg::FixBody))
        k->bodyWake_ = false;
}

void TOrderKernel::AcceptUnzippedBody(void* context, orderwire::TParseFix* scanner, char* body, int length)
{
    auto* k = static_cast<TOrderKernel*>(context);
    const std::string_view view(body, static_cast<std::size_t>(length));
    if (orderwire::ShouldLogReceivedBody(view, scanner->MessageType(), k->system_.LogType, false))
        k->LogReceived(body, length);
    k->EchoToConsole(0, body, static_cast<std::size_t>(length));
    k->ParseData(body, length);
}

// ---------------------------------------------------------------------------------------------
// Sending

bool TOrderKernel::SendCommand(const char* body, const char* signature, bool log, const char* sentCopy,
                               const char* fieldNames, const char* caCode, const char* certText)
{
    ordersend::TOutgoingCommand command;
    command.Body = body;
    command.Signature = signature;
    command.Log = log;
    command.SentCopy = sentCopy;
    command.FieldNames = fieldNames;
    command.CaCode = caCode;
    command.CertText = certText;
    return QueueCommand(command);
}

bool TOrderKernel::QueueCommand(const ordersend::TOutgoingCommand& outgoing)
{
    const char* body = outgoing.Body;
    if (!body || !OnLine())
        return false;
    const std::string timeText = FormatDateTime("hhnnss", Now());
    orderwire::TSignatureBlock sig;
    sig.Signature = outgoing.Signature;
    sig.CertText = outgoing.CertText;
    sig.CaCode = outgoing.CaCode;
    sig.FieldNames = outgoing.FieldNames;
    sig.SentCopy = outgoing.SentCopy;
    TSendCommand command;
    const std::string_view view(body);
    orderwire::BuildEnvelope(command.envelope, view, encodingId_.c_str(), timeText.c_str(), &sig);
    // A log-in envelope is logged (and shown) with its password masked, wherever it is logged.
    if (orderwire::IsLoginBody(view)) {
        orderwire::BuildEnvelope(command.logCopy, orderwire::MaskPassword(view), encodingId_.c_str(), timeText.c_str(),
                                 &sig);
    }
    command.log = outgoing.Log;
    command.clientKey = outgoing.ClientKey;
    if (command.log) {
        const std::string& copy = command.logCopy.empty() ? command.envelope : command.logCopy;
        sendLog_.Write(copy.data(), copy.size(), true);
    }
    const std::uint64_t id = command.id = ++nextCommandId_;
    if (!sendQueue_.Push(std::move(command))) {
        sendLog_.WriteLine("<" + ClockText() + "><SendCommand : WaitForSingleObject(VADE_SENDCMD) Failed>");
        return false;
    }
    if (!PostToThread(thSend, "OrderSend_01", 0, 0, ordermsg::SendCmd)) {
        // Nobody will send it: take it back and tell the caller it was not queued.
        sendQueue_.RemoveFirst([id](const TSendCommand& queued) { return queued.id == id; });
        return false;
    }
    // The console shows the plain body as it went, with its source mark; a log-in body with its
    // password masked.
    if (consoleOpen_.load(std::memory_order_relaxed)) {
        std::string shown = orderwire::IsLoginBody(view) ? orderwire::MaskPassword(view) : std::string(view);
        if (orderwire::NeedsSourceMark(view))
            shown += orderwire::kSourceMark;
        EchoToConsole(1, shown.data(), shown.size());
    }
    return true;
}

TOrderKernel::TSendResult TOrderKernel::SendWithRetries(const std::function<int()>& send,
                                                        const std::function<int()>& error,
                                                        const std::function<void(DWORD)>& pause)
{
    TSendResult r;
    int sent = send();
    if (sent >= 0) {
        r.sent = sent;
        return r;
    }
    int err = error();
    while (err == kWouldBlock && r.retries < 10) {
        pause(300);
        ++r.retries;
        sent = send();
        if (sent >= 0) {
            r.sent = sent;
            r.error = 0;
            return r;
        }
        err = error();
    }
    r.sent = -1;
    r.error = err;
    return r;
}

void TOrderKernel::SendDrain()
{
    std::size_t left = 0;
    while (std::optional<TSendCommand> taken = sendQueue_.Pop(&left)) {
        const TSendCommand& command = *taken;
        const int remaining = static_cast<int>(left);
        const TDateTime before = Now();
        TSendResult result;
        bool closedUnderUs = false;
        std::shared_ptr<plat::TcpSocket> socket = OnLine() ? connection_->Socket() : nullptr;
        if (socket) {
            result = SendWithRetries(
                [&] {
                    return socket->Send(command.envelope.data(), command.envelope.size())
                        ? static_cast<int>(command.envelope.size())
                        : -1;
                },
                [&] { return static_cast<int>(socket->LastError()); }, [](DWORD ms) { Sleep(ms); });
            closedUnderUs = result.error != 0 && socket->Cancelled() && connection_->Socket() != socket;
        }
        const TDateTime after = Now();
        if (result.error != 0 && !closedUnderUs)
            PostMessage(window_, ordermsg::CloseRequest, 0, result.error);
        // The entry's time texts are built only for an entry that is written.
        const bool logged = result.error != 0 || result.retries > 0 || command.log || !socket;
        if (logged) {
            const std::string a = MillisecondText(after);
            const std::string b = MillisecondText(before);
            const std::string s = MillisecondText(after - ClockDifference());
            char head[160];
            if (result.error != 0)
                std::snprintf(head, sizeof head, "<A=%s><B=%s><S=%s><QCNT=%03d><SendError=%d>", a.c_str(), b.c_str(),
                              s.c_str(), remaining, result.error);
            else if (result.retries > 0)
                std::snprintf(head, sizeof head, "<A=%s><B=%s><S=%s><QCNT=%03d><ResendCount=%d>", a.c_str(), b.c_str(),
                              s.c_str(), remaining, 10 - result.retries);
            else
                std::snprintf(head, sizeof head, "<A=%s><B=%s><S=%s><QCNT=%03d>%s", a.c_str(), b.c_str(), s.c_str(),
                              remaining, socket ? "" : "<SocketClosed>");
            const std::string& copy = command.logCopy.empty() ? command.envelope : command.logCopy;
            sentLog_.Write(head, std::strlen(head), false);
            sentLog_.Write(copy.data(), copy.size(), true);
        }
        if ((!socket || result.error != 0) && !command.clientKey.empty())
            MarkUnsent(command.clientKey);
        // The pause between sends may be switched while this thread runs.
        if (std::atomic_ref<bool>(system_.BreakAfterSend).load(std::memory_order_relaxed))
            Sleep(10);
    }
}

// ---------------------------------------------------------------------------------------------
// Notices

bool TOrderKernel::PostToThread(TThreadSlot slot, const char* label, LPARAM lParam, WPARAM wParam, UINT message)
{
    const DWORD caller = GetCurrentThreadId();
    const bool fromProcess = caller != 0 && caller == processThread_.load();
    bool posted = false;
    {
        std::unique_ptr<THandleThread> retired;
        std::lock_guard lock(threadMutex_);
        THandleThread* thread = threads_[slot].get();
        if (!thread) {
            exceptionLog_.WriteLine("<" + ClockText() + "><PostThreadMessage Fail><Name=" + label +
                                    "><Thread is NULL>");
            return false;
        }
        if (thread->Terminated() || thread->Finished()) {
            exceptionLog_.WriteLine("<" + ClockText() + "><PostThreadMessage Fail><Name=" + label +
                                    "><Thread is Terminated. Delete it and Recreate One.>");
            if (stopping_.load() || !executed_.load())
                return false;
            auto fresh = MakeThread(slot);
            fresh->Start();
            retired = std::move(threads_[slot]);
            threads_[slot] = std::move(fresh);
            thread = threads_[slot].get();
            if (slot == thTran)
                noticeGate_.Reset(); // the marks in the old thread's queue are gone with it
            exceptionLog_.WriteLine("<Create Successfully>");
        }
        if (!thread->ThreadID()) {
            exceptionLog_.WriteLine("<" + ClockText() + "><PostThreadMessage Fail><Name=" + label + "><No ThreadID>");
            return false;
        }
        posted = PostThreadMessage(thread->ThreadID(), message, wParam, lParam) != FALSE;
        if (posted && slot == thTran && fromProcess) {
            if (const std::uint64_t mark = noticeGate_.Count())
                if (!PostThreadMessage(thread->ThreadID(), ordermsg::NoticeMark, 0, static_cast<LPARAM>(mark)))
                    noticeGate_.Reached(mark);
        }
    }
    // A flood of notices holds the process thread back here, outside every lock.
    if (posted && slot == thTran && fromProcess)
        noticeGate_.Wait([this] { return stopping_.load(); });
    return posted;
}

int TOrderKernel::RegisterReportWindow(HWND window, bool add)
{
    if (!window)
        return 0;
    TLockGuard lock(regLock_);
    if (!lock.Held())
        return -1;
    const auto it = std::find(registered_.begin(), registered_.end(), window);
    if (add && it == registered_.end())
        registered_.push_back(window);
    else if (!add && it != registered_.end())
        registered_.erase(it);
    return 1;
}

std::vector<HWND> TOrderKernel::RegisteredWindows()
{
    TLockGuard lock(regLock_);
    return lock.Held() ? registered_ : std::vector<HWND>{};
}

void TOrderKernel::WriteRegistrationDump()
{
    exceptionLog_.WriteLine("<" + ClockText() + "><即時訊息通知><RegisterHandle Dump><Begin>");
    std::vector<HWND> windows;
    {
        TLockGuard lock(regLock_);
        if (lock.Held())
            windows = registered_;
    }
    char line[160];
    for (HWND w : windows) {
        if (IsWindow(w))
            std::snprintf(line, sizeof line, "<Handle=%08X><Name=>", static_cast<unsigned>(w));
        else
            std::snprintf(line, sizeof line, "<Handle=%08X><No Name : GetWindowText - Fail><ErrorCode=%d>",
                          static_cast<unsigned>(w), static_cast<int>(ERROR_INVALID_WINDOW_HANDLE));
        exceptionLog_.WriteLine(line);
    }
    exceptionLog_.WriteLine("<即時訊息通知><RegisterHandle Dump><End>");
}

void TOrderKernel::WithdrawAccount(records::AccountRecord* account)
{
    // The windows read these on the GUI thread as they change.
    records::SetAccountLoginWord(*account, 0x00FFFF00u);
    lists_.ForEach(TOrderListKind::AccountPairs, [account](void* r) {
        auto* pair = static_cast<records::AccountPairRecord*>(r);
        if (SameText(pair->BranchCode, account->BranchCode) && SameText(pair->AccountNo, account->AccountNo) &&
            pair->AccountType == account->AccountType)
            records::StoreShared(pair->Withdrawn, std::uint8_t(1));
        return true;
    });
    lists_.ForEach(TOrderListKind::AccountItems, [account](void* r) {
        auto* item = static_cast<records::AccountItemRecord*>(r);
        if (SameText(item->Item.BranchCode, account->BranchCode) &&
            SameText(item->Item.AccountNo, account->AccountNo) && item->Item.AccountType == account->AccountType)
            records::StoreShared(item->Account, static_cast<records::AccountRecord*>(nullptr));
        return true;
    });
    bool anyLeft = false;
    lists_.ForEach(TOrderListKind::OrderAccounts, [&](void* r) {
        anyLeft = records::AccountLoginWord(*static_cast<records::AccountRecord*>(r)) != 0x00FFFF00u;
        return !anyLeft;
    });
    // The link ends once what was queued before (the log-out itself) has gone out.
    if (!anyLeft && !PostToThread(thSend, "OrderSend_02", CloseCodeRejected, 0, ordermsg::CloseAfterSend))
        PostMessage(window_, ordermsg::CloseRequest, 0, CloseCodeRejected);
}

bool TOrderKernel::KernelReaction(WPARAM& kind, LPARAM lParam, bool serverMessage)
{
    const int category = static_cast<int>(kind & 0xFFFF);
    const int function = static_cast<int>((kind >> 16) & 0xFFFF);
    switch (category) {
    case 1: {
        if ((function == 1 || function == 20 || function == 2 || function == 21) && IsRecordPointer(lParam)) {
            auto* entry = reinterpret_cast<records::ReportEntry*>(lParam);
            // The process thread may be merging the next report into this entry.
            std::unique_lock entries(EntriesLock());
            records::AccountRecord* account = entry->Account;
            const records::EntrustRecord* main = entry->Main;
            if (!account || !main || main->Status != 'Y')
                break;
            const std::int32_t matched = main->MatchedQty;
            const bool hasReports = records::LoadShared(account->HasReports) != 0; // the report handlers mark it
            entries.unlock();
            if (function == 1 || function == 20) {
                if (account->OrderWatchCount > 0) {
                    account->QueryLetter = 'N';
                    SendReserveRequest(account);
                }
            } else if ((function == 21 || matched != 0) && hasReports && account->MatchWatchCount > 0) {
                account->QueryLetter = 'N';
                SendReserveRequest(account);
            }
        } else if (function == 109 && IsRecordPointer(lParam)) {
            auto* account = reinterpret_cast<records::AccountRecord*>(lParam);
            std::unique_lock entries(EntriesLock());
            const bool hasReports = records::LoadShared(account->HasReports) != 0;
            entries.unlock();
            if (hasReports && account->MatchWatchCount > 0) {
                account->QueryLetter = 'N';
                SendReserveRequest(account);
            }
        }
        return true;
    }
    case 2:
        // A completed reference download is saved.
        if (lParam == -1)
            SaveReferenceDownload(function);
        return true;
    case 8:
    case 12:
    case 21:
        return true;
    case 9:
        switch (function) {
        case 1:
            CopyLastLoginToFirst();
            if (lParam == -1) {
                if (!referencesSent_.exchange(true))
                    SendReferenceRequests();
                LinkAccountPairs();
            }
            break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 9:
            if (lists_.Count(TOrderListKind::OrderAccounts) == 0)
                PostMessage(window_, ordermsg::CloseRequest, 0, CloseCodeRejected);
            break;
        case 11:
        case 22:
            if (IsRecordPointer(lParam))
                WithdrawAccount(reinterpret_cast<records::AccountRecord*>(lParam));
            break;
        case 13:
            if (!serverMessage && IsRecordPointer(lParam) &&
                reinterpret_cast<records::AccountRecord*>(lParam)->MessageIndex >= 0)
                PostMessage(window_, ordermsg::CloseRequest, 0, CloseCodeRejected);
            break;
        case 17:
            if (lParam == -1 && signerType_.load() > 0)
                PostMessage(window_, ordermsg::SignerType, 0, 0);
            break;
        case 102:
            kind = NoticeKind(9, 1);
            break;
        default:
            break;
        }
        return true;
    case 1001:
        if (function == 2) {
            std::lock_guard lock(serialMutex_);
            for (TExchangeSerial& e : versions_.Exchanges)
                e.Requested = e.Changed = e.Unsaved = 0;
        }
        return true;
    default:
        return false;
    }
    return true;
}

void TOrderKernel::ProcessOrderMessage(const MSG& msg)
{
    WPARAM kind = msg.wParam;
    const LPARAM lParam = msg.lParam;
    const bool serverMessage = msg.message == WM_ORDERMESSAGE;
    const WPARAM original = kind;
    if (!KernelReaction(kind, lParam, serverMessage))
        return;
    if (HWND parent = parent_.load())
        PostMessage(parent, msg.message, kind, lParam);
    {
        TLockGuard lock(regLock_);
        if (lock.Held()) {
            for (HWND w : registered_) {
                if (PostMessage(w, msg.message, kind, lParam))
                    continue;
                char line[192];
                std::snprintf(line, sizeof line,
                              "<%s><即時訊息通知><PostMessage Fail><TargetHandle=%08X><WParam=%08X><ErrorCode=%d>",
                              ClockText().c_str(), static_cast<unsigned>(w), static_cast<unsigned>(kind),
                              static_cast<int>(GetLastError()));
                exceptionLog_.WriteLine(line);
                PostMessage(window_, ordermsg::RegistrationDump, 0, 0);
            }
        }
    }
    // A flood of notices holds this thread back until the windows' thread has caught up,
    // outside every lock (the marks go to the kernel window, which lives on that thread).
    if (const std::uint64_t mark = windowGate_.Count())
        if (!PostMessage(window_, ordermsg::WindowMark, 0, static_cast<LPARAM>(mark)))
            windowGate_.Reached(mark);
    windowGate_.Wait([this] { return stopping_.load(); });
    // The complete account list of the log-in goes to the kernel window for the certificate
    // review, after the windows were told.
    if (original == NoticeKind(9, 1) && lParam == -1 && !serverMessage) {
        auto* copy = new std::vector<void*>(lists_.Snapshot(TOrderListKind::OrderAccounts));
        if (!PostMessage(window_, ordermsg::AccountsComplete, reinterpret_cast<WPARAM>(copy), 0))
            delete copy;
    }
}
