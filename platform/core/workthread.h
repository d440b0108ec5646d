// A worker thread with its own message queue. THandleThread's body first runs a message loop
// until the starting thread has seen the queue answer (so thread messages posted after Start
// reach the worker), then calls OnBegin, OnExecute and OnEnd on the worker thread. Stop either
// by posting WM_QUIT (for an OnExecute that runs its own message loop) or by the terminate flag.
// It needs no widgets: the server links run their threads on it; the component package's
// TWorkThread (components/workthread.h) wraps one for forms.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// How StopBy stops a worker: 0 by quit message, any other value by terminate flag.
using TStopThreadMethod = BYTE;
inline constexpr TStopThreadMethod stmQuitMessage = 0;
inline constexpr TStopThreadMethod stmTerminate = 1;

// Kept for callers that set it; user processes cannot raise thread priorities here, so the
// value is recorded and has no effect on scheduling.
enum TThreadPriority { tpIdle, tpLowest, tpLower, tpNormal, tpHigher, tpHighest, tpTimeCritical };

// Which behaviour a THandleThread has. thbComponent is the component package's (TWorkThread's):
// a skipped body skips all three events, and every stop method other than the quit message
// stops by the terminate flag. thbServerLink is the one the server links and the log-in modules
// use: a stop that skipped OnExecute still runs OnBegin and OnEnd (a never-started worker stopped
// by stmTerminate runs through its handshake and those two events), stmTerminate keeps
// terminating and resuming until the body has ended, and methods above stmTerminate do nothing.
enum class THandleThreadBuild { thbComponent, thbServerLink };

// Runs the calling thread's messages (and Qt's events on the GUI thread) until ms milliseconds
// have passed.
PLAT_API void WaitProcessingMessages(DWORD ms);

class PLAT_API THandleThread {
public:
    // sender is the object that publishes the event (the thread, or the owning component).
    using TNotifyEvent = std::function<void(void* sender)>;

    // How long Start waits for the worker's queue to answer before it gives up.
    static constexpr DWORD DefaultStartTimeoutMs = 10000;

    // Created suspended: the system thread exists but runs nothing until Start. The
    // constructor does not wait for the new thread (it may be made while the loader holds its
    // lock, inside a library's load); ThreadID waits for it.
    explicit THandleThread(THandleThreadBuild build = THandleThreadBuild::thbComponent);
    // A worker that is still running is told to end (terminate flag and quit message) and
    // waited for; one that never started ends without running its events.
    virtual ~THandleThread();
    THandleThread(const THandleThread&) = delete;
    THandleThread& operator=(const THandleThread&) = delete;

    // First call: clears the flags, lets the worker run and waits (without running the calling
    // thread's messages) until its message loop has answered WM_NULL. False when it did not
    // answer within timeoutMs or the worker ended first; the worker then skips its events and
    // ends. Later calls resume a suspended worker. A worker runs once: Start after it ended
    // does nothing.
    bool Start(DWORD timeoutMs = DefaultStartTimeoutMs);
    // stmQuitMessage: posts WM_QUIT every 100 ms until the body has ended. Any other method:
    // sets the terminate flag, resumes the worker and waits until the body has ended. Both
    // keep the calling thread's messages flowing while they wait. A worker that was never
    // started ends at once without running any event, whatever the method.
    // The server-link build differs as THandleThreadBuild says.
    void StopBy(TStopThreadMethod method);

    THandleThreadBuild Build() const { return build_; }

    void Terminate();
    bool Terminated() const { return terminated_.load(); }
    // Only the worker suspends itself (it waits until Resume or the terminate flag); a call
    // from another thread does nothing.
    void Suspend();
    void Resume();
    bool Suspended() const;

    bool Started() const { return started_.load(); }
    bool QueueReady() const { return queueReady_.load(); }
    bool Done() const { return done_.load(); }
    // True once the system thread has left its body (or skipped it).
    bool Finished() const { return finished_.load(); }
    // The target of thread messages; waits until the new thread has its queue.
    DWORD ThreadID() const;

    TThreadPriority Priority() const { return priority_; }
    void SetPriority(TThreadPriority priority) { priority_ = priority; }

    // Called on the worker thread with the thread as sender. Set them before Start.
    TNotifyEvent OnExecute;
    TNotifyEvent OnBegin;
    TNotifyEvent OnEnd;

protected:
    // The thread body: the handshake loop, then the three events.
    virtual void Execute();

private:
    void ThreadMain();
    bool WaitForMessageQueue(DWORD timeoutMs);
    // Waits (running the calling thread's messages) until done() or finishing, at most ms.
    template <typename Pred>
    void WaitWhileProcessing(DWORD ms, Pred done);
    // skippable: the event is left out once Done is set.
    void RunEvent(const TNotifyEvent& event, const char* name, bool skippable);
    void StopServerLink(TStopThreadMethod method);

    mutable std::mutex mutex_;
    mutable std::condition_variable cv_;
    bool suspended_ = true; // guarded by mutex_
    bool released_ = false; // Start or a stop let the worker leave its first suspension
    bool abandoned_ = false; // the starter gave up waiting; the body skips its events
    bool destroying_ = false;
    std::atomic<bool> terminated_{false};
    std::atomic<bool> started_{false};
    std::atomic<bool> queueReady_{false};
    std::atomic<bool> done_{false};
    std::atomic<bool> finished_{false};
    std::atomic<DWORD> threadId_{0};
    TThreadPriority priority_ = tpNormal;
    const THandleThreadBuild build_;
    std::thread thread_;
};
