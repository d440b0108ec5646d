#include "platform/core/workthread.h"

#include "platform/core/clock.h"
#include "platform/core/debugoutput.h"
#include "platform/core/handover.h"
#include "platform/core/lasterror.h"
#include "platform/core/messages.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <exception>
#include <string>

namespace {

constexpr DWORD kHandshakeStepMs = 100;
constexpr DWORD kStopStepMs = 100;

void ProcessCallerMessages()
{
    if (plat::IsGuiThread() && QCoreApplication::instance())
        QCoreApplication::processEvents();
    plat::PumpMessages();
}

} // namespace

void WaitProcessingMessages(DWORD ms)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    do {
        ProcessCallerMessages();
        std::this_thread::yield();
    } while (std::chrono::steady_clock::now() < until);
}

// ---------------------------------------------------------------------------------------------
// THandleThread

// The worker's state passes between the starter and the worker under mutex_ and cv_; each notify
// and each wait's look also marks the hand-over (handover.h), which the sanitizer was seen to miss.
THandleThread::THandleThread(THandleThreadBuild build) : build_(build)
{
    thread_ = std::thread([this] { ThreadMain(); });
}

DWORD THandleThread::ThreadID() const
{
    if (const DWORD id = threadId_.load())
        return id;
    std::unique_lock lock(mutex_);
    cv_.wait(lock, [this] {
        plat::HandOverAcquire(this);
        return threadId_.load() != 0;
    });
    return threadId_.load();
}

THandleThread::~THandleThread()
{
    if (!thread_.joinable())
        return;
    bool ran;
    {
        std::lock_guard lock(mutex_);
        destroying_ = true;
        ran = released_;
        if (!released_) {
            done_ = true;
            released_ = true;
        }
        abandoned_ = abandoned_ || !started_;
        suspended_ = false;
        terminated_ = true;
        plat::HandOverRelease(this);
        cv_.notify_all();
    }
    if (ran) {
        // A body still in its handshake needs WM_NULL, one in its own message loop WM_QUIT.
        std::unique_lock lock(mutex_);
        while (!finished_) {
            lock.unlock();
            PostThreadMessage(ThreadID(), WM_NULL, 0, 0);
            PostThreadMessage(ThreadID(), WM_QUIT, 0, 0);
            lock.lock();
            cv_.wait_for(lock, std::chrono::milliseconds(kStopStepMs), [this] {
                plat::HandOverAcquire(this);
                return finished_.load();
            });
        }
    }
    thread_.join();
}

void THandleThread::ThreadMain()
{
    bool runBody = false;
    {
        const DWORD id = GetCurrentThreadId(); // makes the thread's message queue
        std::unique_lock lock(mutex_);
        threadId_ = id;
        plat::HandOverRelease(this);
        cv_.notify_all();
        // Created suspended.
        cv_.wait(lock, [this] {
            plat::HandOverAcquire(this);
            return !suspended_;
        });
        // The server-link build runs a body whose work was skipped by a stop (its OnBegin and
        // OnEnd still run); one the starter or the destructor abandoned runs nothing. Decided
        // under the lock: a destructor may be setting both meanwhile.
        runBody = !done_ || (build_ == THandleThreadBuild::thbServerLink && !abandoned_);
    }
    if (runBody) {
        try {
            Execute();
        } catch (...) {
            // Execute catches what its events raise; nothing may leave the thread.
        }
    }
    std::lock_guard lock(mutex_);
    terminated_ = true;
    done_ = true;
    finished_ = true;
    plat::HandOverRelease(this);
    cv_.notify_all();
}

void THandleThread::Execute()
{
    // 1. The handshake loop: until the starter's WM_NULL arrives. WM_QUIT and every other
    //    message is dispatched and the loop goes on.
    while (!queueReady_) {
        MSG msg{};
        const BOOL got = GetMessage(&msg, 0, 0, 0);
        if (got < 0)
            break;
        if (msg.message == WM_NULL) {
            std::lock_guard lock(mutex_);
            queueReady_ = true;
            plat::HandOverRelease(this);
            cv_.notify_all();
        } else if (msg.message != WM_QUIT) {
            DispatchMessage(&msg);
        }
    }
    // 2. Until the starter has seen the answer (or given up).
    {
        std::unique_lock lock(mutex_);
        cv_.wait(lock, [this] {
            plat::HandOverAcquire(this);
            return started_ || abandoned_ || destroying_;
        });
        if (!started_ || abandoned_)
            return;
    }
    // 3. The events. The component build runs each only while Done is not set; the server-link
    //    build skips only OnExecute.
    const bool serverLink = build_ == THandleThreadBuild::thbServerLink;
    RunEvent(OnBegin, "OnBegin", !serverLink);
    RunEvent(OnExecute, "OnExecute", true);
    RunEvent(OnEnd, "OnEnd", !serverLink);
}

void THandleThread::RunEvent(const TNotifyEvent& event, const char* name, bool skippable)
{
    if ((skippable && done_) || !event)
        return;
    try {
        event(this);
    } catch (const std::exception& e) {
        // An exception ends the body; the final step still marks the thread ended so both
        // stop methods return.
        OutputDebugString(("<THandleThread><" + std::string(name) + "><Exception=" + e.what() + ">").c_str());
        done_ = true;
    } catch (...) {
        OutputDebugString(("<THandleThread><" + std::string(name) + "><Exception=unknown>").c_str());
        done_ = true;
    }
}

bool THandleThread::Start(DWORD timeoutMs)
{
    if (!started_) {
        {
            std::lock_guard lock(mutex_);
            if (finished_ || released_) {
                // The worker already ran (or was stopped before it ever ran): it runs once.
                SetLastError(ERROR_INVALID_FUNCTION);
                return false;
            }
            started_ = false;
            queueReady_ = false;
            done_ = false;
            released_ = true;
            suspended_ = false;
            plat::HandOverRelease(this);
            cv_.notify_all();
        }
        return WaitForMessageQueue(timeoutMs);
    }
    std::lock_guard lock(mutex_);
    if (suspended_) {
        suspended_ = false;
        plat::HandOverRelease(this);
        cv_.notify_all();
    }
    return true;
}

bool THandleThread::WaitForMessageQueue(DWORD timeoutMs)
{
    // Sleeps between posts without running the caller's messages: Start must not re-enter
    // the caller's message handlers.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(mutex_);
    while (!queueReady_) {
        if (finished_) {
            SetLastError(ERROR_INVALID_THREAD_ID);
            return false;
        }
        lock.unlock();
        PostThreadMessage(ThreadID(), WM_NULL, 0, 0);
        lock.lock();
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) {
            // The queue never answered: give up and let the worker end without its events,
            // instead of both threads waiting for each other for ever.
            abandoned_ = true;
            done_ = true;
            plat::HandOverRelease(this);
            cv_.notify_all();
            SetLastError(WAIT_TIMEOUT_ERROR);
            return false;
        }
        const auto step =
            std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(kHandshakeStepMs), deadline - now);
        cv_.wait_for(lock, step, [this] {
            plat::HandOverAcquire(this);
            return queueReady_.load() || finished_.load();
        });
    }
    started_ = true;
    plat::HandOverRelease(this);
    cv_.notify_all();
    return true;
}

template <typename Pred>
void THandleThread::WaitWhileProcessing(DWORD ms, Pred done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        ProcessCallerMessages();
        if (done())
            return;
        const auto now = std::chrono::steady_clock::now();
        if (now >= until)
            return;
        // A short wait instead of a pure busy loop; the worker's end wakes it at once.
        std::unique_lock lock(mutex_);
        cv_.wait_for(lock, std::min<std::chrono::steady_clock::duration>(std::chrono::milliseconds(5), until - now),
                     [&] {
                         plat::HandOverAcquire(this);
                         return done();
                     });
    }
}

void THandleThread::StopBy(TStopThreadMethod method)
{
    if (build_ == THandleThreadBuild::thbServerLink) {
        StopServerLink(method);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        if (!released_) {
            // Never started: the body skips its events and the thread ends.
            done_ = true;
            started_ = false;
            queueReady_ = false;
            released_ = true;
            suspended_ = false;
            plat::HandOverRelease(this);
            cv_.notify_all();
        }
    }
    if (method == stmQuitMessage) {
        while (!terminated_ && !finished_) {
            PostThreadMessage(ThreadID(), WM_QUIT, 0, 0);
            WaitWhileProcessing(kStopStepMs, [this] { return terminated_.load() || finished_.load(); });
        }
        return;
    }
    Terminate();
    Resume();
    while (!finished_) {
        WaitWhileProcessing(kStopStepMs, [this] { return finished_.load(); });
    }
}

void THandleThread::StopServerLink(TStopThreadMethod method)
{
    if (method > stmTerminate)
        return;
    bool neverStarted;
    {
        std::lock_guard lock(mutex_);
        neverStarted = !released_;
        if (neverStarted) {
            // Never started: the worker runs its handshake and, for stmTerminate, OnBegin and
            // OnEnd without OnExecute. The quit message can not end a handshake that ignores
            // it, so under stmQuitMessage the worker ends without any event.
            done_ = true;
            started_ = false;
            queueReady_ = false;
            abandoned_ = method == stmQuitMessage;
            released_ = true;
            suspended_ = false;
            plat::HandOverRelease(this);
            cv_.notify_all();
        }
    }
    if (neverStarted) {
        if (method == stmTerminate)
            WaitForMessageQueue(DefaultStartTimeoutMs);
        return;
    }
    if (method == stmQuitMessage) {
        while (!terminated_ && !finished_) {
            PostThreadMessage(ThreadID(), WM_QUIT, 0, 0);
            WaitWhileProcessing(kStopStepMs, [this] { return terminated_.load() || finished_.load(); });
        }
        return;
    }
    // Terminate and resume again on every round: a worker that suspends itself once more after
    // a resume is released again.
    while (!finished_) {
        if (!terminated_)
            Terminate();
        if (Suspended())
            Resume();
        WaitWhileProcessing(kStopStepMs, [this] { return finished_.load(); });
    }
}

void THandleThread::Terminate()
{
    std::lock_guard lock(mutex_);
    terminated_ = true;
    plat::HandOverRelease(this);
    cv_.notify_all();
}

void THandleThread::Suspend()
{
    if (GetCurrentThreadId() != threadId_.load())
        return;
    std::unique_lock lock(mutex_);
    if (terminated_)
        return;
    suspended_ = true;
    plat::HandOverRelease(this);
    cv_.notify_all();
    cv_.wait(lock, [this] {
        plat::HandOverAcquire(this);
        return !suspended_ || terminated_.load();
    });
    suspended_ = false;
}

void THandleThread::Resume()
{
    std::lock_guard lock(mutex_);
    // The first release of a never-started worker belongs to Start and StopBy.
    if (!released_)
        return;
    suspended_ = false;
    plat::HandOverRelease(this);
    cv_.notify_all();
}

bool THandleThread::Suspended() const
{
    std::lock_guard lock(mutex_);
    return suspended_;
}
