#include "platform/core/messages.h"

#include "platform/core/clock.h"
#include "platform/core/handover.h"
#include "platform/core/lasterror.h"
#include "platform/core/msg_internal.h"
#include "platform/core/postwake.h"
#include "platform/core/prefetch.h"

#include <QtCore/QAbstractEventDispatcher>
#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QThread>
#include <QtCore/QTimerEvent>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <ctime>
#include <pthread.h>
#include <sched.h>
#include <sys/timerfd.h>
#include <unistd.h>

#if defined(__SANITIZE_THREAD__)
// Qt hands a posted event over under its own futex-based locks, which ThreadSanitizer cannot
// see: PostWake marks the post, and the delivery is marked as Qt begins it (its notify
// callback, with the receiver first in its data), since the application's event filters read
// the event before its receiver does.
static void TsanAcquireOnNotify()
{
    static const bool registered = QInternal::registerCallback(QInternal::EventNotifyCallback, [](void** data) {
        plat::HandOverAcquire(data[0]);
        return false; // delivered as ever
    });
    (void)registered;
}
#define MSG_TSAN_ACQUIRE_ON_NOTIFY() TsanAcquireOnNotify()
#else
#define MSG_TSAN_ACQUIRE_ON_NOTIFY() ((void)0)
#endif
#include <cstdio>
#include <exception>
#include <string>
#include <thread>
#include <unordered_map>

// The few words of thread state every post and every message read. This library is loaded with
// the program (never first by a dlopen), so its thread-locals may live in the static TLS block:
// a read is one load instead of a call into the dynamic loader. Only small, trivial variables
// are marked; the thread's objects stay where the loader puts them and are reached through them.
#define MSG_FAST_TLS __attribute__((tls_model("initial-exec")))

namespace plat::detail {

namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<HWND, std::shared_ptr<Target>> targets;
    std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> threads;
    HWND nextHwnd = 0x10000;
    DWORD nextThreadId = 1000;
    std::unordered_map<std::string, UINT> registeredMessages;
    UINT nextRegisteredMessage = 0xC000;
};

// Never destroyed: threads may still post while the process ends.
Registry& Reg()
{
    static Registry* r = new Registry;
    return *r;
}

// Posted messages one dispatcher turn runs before it lets Qt handle its own events.
constexpr int kBatchLimit = 8192;
// A thread woken with fewer messages than this queued lets their poster run on first (GetMessage).
constexpr std::size_t kYieldBelow = 4;
// A GUI turn that ran at least this many posted messages looks for more a moment before it
// lets the event loop sleep.
constexpr int kLookAfter = 64;

} // namespace

PostLane::PostLane() : tail_(new Segment), head_(tail_) { }

PostLane::~PostLane()
{
    for (Segment* s = head_; s;) {
        Segment* next = s->next.load(std::memory_order_relaxed);
        delete s;
        s = next;
    }
    for (std::atomic<Segment*>& spare : spares_)
        delete spare.load(std::memory_order_relaxed);
}

void PostLane::NextSegment()
{
    Segment* next = nullptr;
    for (std::atomic<Segment*>& spare : spares_)
        if ((next = spare.exchange(nullptr, std::memory_order_acquire)))
            break;
    if (next) {
        next->written.store(0, std::memory_order_relaxed);
        next->next.store(nullptr, std::memory_order_relaxed);
    } else {
        next = new Segment;
    }
    tail_->next.store(next, std::memory_order_release);
    tail_ = next;
    tailUsed_ = 0;
}

bool PostLane::TakeInto(std::vector<Posted>& out, const DWORD* below)
{
    bool took = false;
    for (;;) {
        const std::uint32_t written = head_->written.load(std::memory_order_acquire);
        std::uint32_t end = written;
        if (below)
            end = static_cast<std::uint32_t>(
                std::find_if(head_->items + headRead_, head_->items + written,
                             [&](const Posted& p) { return !Posted::NumberBefore(p.stamp, *below); }) -
                head_->items);
        if (headRead_ < end) {
            out.insert(out.end(), head_->items + headRead_, head_->items + end);
            headRead_ = end;
            took = true;
        }
        if (end < written || headRead_ < kSegment)
            return took;
        Segment* next = head_->next.load(std::memory_order_acquire);
        if (!next)
            return took;
        // The poster writes only its newest segment: this one is the owner's to hand back.
        Segment* used = head_;
        head_ = next;
        headRead_ = 0;
        bool kept = false;
        for (std::atomic<Segment*>& spare : spares_) {
            Segment* none = nullptr;
            if (spare.compare_exchange_strong(none, used, std::memory_order_release, std::memory_order_relaxed)) {
                kept = true;
                break;
            }
        }
        if (!kept)
            delete used;
    }
}

namespace {

// Owner thread, q.mutex held: its copy of the lanes made current, those whose poster has ended
// and that hold nothing let go.
void RefreshLanesLocked(ThreadQueue& q)
{
    if (q.ownLanesChanged != q.lanesChanged) {
        q.ownLanes = q.lanes;
        q.ownLanesChanged = q.lanesChanged;
    }
}

void DropEndedLanesLocked(ThreadQueue& q)
{
    const auto ended = [](const std::shared_ptr<PostLane>& lane) {
        return lane->closed.load(std::memory_order_acquire) && !lane->HasPosts();
    };
    if (std::none_of(q.ownLanes.begin(), q.ownLanes.end(), ended))
        return;
    q.lanes.erase(std::remove_if(q.lanes.begin(), q.lanes.end(), ended), q.lanes.end());
    ++q.lanesChanged;
    RefreshLanesLocked(q);
}

// Owner thread: whether a lane holds posts not taken yet (its copy of the lanes as it is).
bool LanesHavePosts(const ThreadQueue& q)
{
    for (const std::shared_ptr<PostLane>& lane : q.ownLanes)
        if (lane->HasPosts())
            return true;
    return false;
}

std::size_t LanesPending(const ThreadQueue& q)
{
    std::size_t n = 0;
    for (const std::shared_ptr<PostLane>& lane : q.ownLanes)
        n += lane->Pending();
    return n;
}

// Owner thread, q.mutex held, with nothing queued under the lock: stops looking at the lanes
// until a post wakes it, unless one holds posts already (false: sleeping stays clear).
bool StopLookingLocked(ThreadQueue& q)
{
    RefreshLanesLocked(q);
    q.sleeping.store(true, std::memory_order_seq_cst);
    if (!LanesHavePosts(q))
        return true;
    q.sleeping.store(false, std::memory_order_relaxed);
    return false;
}

// A queue's lock is held for a push, a swap or a look: far shorter than putting a thread to
// sleep on it and waking it again, which a plain lock does whenever poster and owner meet. So a
// thread tries it for a moment first, and only then waits as usual. It tries only when the
// queue's word says the lock is free: a try takes the lock's cache line from the holder, who
// then waits for it to let go.
void LockBriefly(ThreadQueue& q)
{
    constexpr int kTries = 64;
    for (int i = 0; i < kTries; ++i) {
        if (!q.lockHeld.load(std::memory_order_relaxed) && q.mutex.try_lock()) {
            q.lockHeld.store(true, std::memory_order_relaxed);
            return;
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
    q.mutex.lock();
    q.lockHeld.store(true, std::memory_order_relaxed);
}

// How long an owner that ran out of messages looks for more before it sleeps, when posts came
// that quickly before: a sleep and its wake cost poster and owner several microseconds each.
constexpr auto kSpinWindow = std::chrono::microseconds(8);
// How long a looking owner lets posts gather once the first came.
constexpr auto kGather = std::chrono::microseconds(5);

// How often at most the GUI thread takes the queue while a flood of posts keeps it filled, unless
// what it took before lasted it longer: each take moves the lock's and the queue's lines to the
// GUI thread's core and back, which every poster then waits for. A message waits this long for
// its turn at most, behind a flood of others.
constexpr auto kFloodGather = std::chrono::microseconds(25);
// A flood: what was taken came in at one message per kFloodPace or faster since the take before
// (however few: a take right behind the last finds few even in a flood). Slower feeds are taken
// as they come, as ever.
constexpr auto kFloodPace = std::chrono::microseconds(1);

// Owner thread, without q.mutex: lets posts gather until `until`, or a sent message comes.
void GatherUntil(ThreadQueue& q, std::chrono::steady_clock::time_point until)
{
    while (q.sentCount.load(std::memory_order_relaxed) == 0 && std::chrono::steady_clock::now() < until) {
#if defined(__x86_64__) || defined(__i386__)
        for (int j = 0; j < 8; ++j)
            __builtin_ia32_pause();
#endif
    }
}

// Owner thread, without q.mutex: waits up to kSpinWindow for a post or a sent message; true
// when one came.
bool SpinForIncoming(ThreadQueue& q)
{
    const auto until = std::chrono::steady_clock::now() + kSpinWindow;
    for (;;) {
        for (int i = 0; i < 32; ++i) {
            if (q.sentCount.load(std::memory_order_relaxed) != 0)
                return true;
            if (q.hasIncoming.load(std::memory_order_relaxed) || LanesHavePosts(q)) {
                // Let a few more join the first before taking them: each take moves the lock's
                // line away from the poster.
                const auto gathered = std::chrono::steady_clock::now() + kGather;
                while (std::chrono::steady_clock::now() < gathered &&
                       q.sentCount.load(std::memory_order_relaxed) == 0) {
#if defined(__x86_64__) || defined(__i386__)
                    for (int j = 0; j < 8; ++j)
                        __builtin_ia32_pause();
#endif
                }
                return true;
            }
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        }
        if (std::chrono::steady_clock::now() >= until)
            return false;
    }
}

// A queue's lock, taken as LockBriefly does, keeping the queue's word right while it is held.
class QueueLock {
public:
    // The queue's hand-over is marked as well as locked: ThreadSanitizer was seen to miss the
    // lock's order between a poster and the owner taking the queue.
    explicit QueueLock(ThreadQueue& q) : q_(q)
    {
        LockBriefly(q_);
        plat::HandOverAcquire(&q_);
    }
    ~QueueLock()
    {
        if (held_)
            Unlock();
    }
    QueueLock(const QueueLock&) = delete;
    QueueLock& operator=(const QueueLock&) = delete;

    void Unlock()
    {
        held_ = false;
        q_.lockHeld.store(false, std::memory_order_relaxed);
        plat::HandOverRelease(&q_);
        q_.mutex.unlock();
    }

    // Waits on the queue's condition variable (wait(std::unique_lock&), the lock let go meanwhile).
    template <typename F>
    void Wait(F&& wait)
    {
        q_.lockHeld.store(false, std::memory_order_relaxed);
        plat::HandOverRelease(&q_);
        std::unique_lock lock(q_.mutex, std::adopt_lock);
        wait(lock);
        lock.release();
        plat::HandOverAcquire(&q_);
        q_.lockHeld.store(true, std::memory_order_relaxed);
    }

private:
    ThreadQueue& q_;
    bool held_ = true;
};

bool PassesFilter(HWND hwnd, UINT message, HWND hwndFilter, UINT min, UINT max)
{
    if (hwndFilter == static_cast<HWND>(-1)) {
        if (hwnd != 0)
            return false;
    } else if (hwndFilter != 0 && hwnd != hwndFilter) {
        return false;
    }
    if (message == WM_QUIT || (min == 0 && max == 0))
        return true;
    return message >= min && message <= max;
}

void Reply(SentCall* call, LRESULT result)
{
    std::shared_ptr<ThreadQueue> sender = call->sender;
    {
        std::lock_guard lock(sender->mutex);
        call->result = result;
        call->done = true; // the call lives on the sender's stack: not touched after this
    }
    // Outside the lock, as every wake of a sleeping queue (see Enqueue); our copy keeps the
    // sender's queue alive.
    sender->cv.notify_all();
}

// The calling thread's queue; ends with the thread, taking its targets with it.
struct ThreadState {
    ThreadState()
    {
        Registry& reg = Reg();
        std::lock_guard lock(reg.mutex);
        queue = std::make_shared<ThreadQueue>(reg.nextThreadId++);
        reg.threads.emplace(queue->threadId, queue);
    }

    ~ThreadState();

    std::shared_ptr<ThreadQueue> queue;
};

// Set when the calling thread's state has gone. Code may still run on that thread afterwards:
// later thread-local destructors, and on the thread that ends the process every static
// destructor (a library's kernel that stops its threads and pumps meanwhile). Such late calls
// get a queue of their own that is dead from the start, so they find nothing and post
// nothing, instead of a queue that others may free under them.
thread_local bool t_stateGone MSG_FAST_TLS = false;
// The calling thread's queue once its state is made, until the state goes.
thread_local ThreadQueue* t_queue MSG_FAST_TLS = nullptr;

ThreadState& State()
{
    static thread_local ThreadState state;
    return state;
}

const std::shared_ptr<ThreadQueue>& LateQueue()
{
    // Made only for a thread that calls late, and kept: the thread may call again until it ends.
    static thread_local std::shared_ptr<ThreadQueue>* late = nullptr;
    if (!late) {
        late = new std::shared_ptr<ThreadQueue>(std::make_shared<ThreadQueue>(0));
        (*late)->dead = true;
    }
    return *late;
}

} // namespace

// Lives in the GUI thread (a child of the application object) and runs the GUI queue in
// batches when woken; its Qt timer wakes it for the next window timer.
class GuiDispatcher final : public QObject {
public:
    explicit GuiDispatcher(ThreadQueue* queue) : m_queue(queue)
    {
        cpu_set_t cpus;
        CPU_ZERO(&cpus);
        m_manyCpus = sched_getaffinity(0, sizeof cpus, &cpus) != 0 || CPU_COUNT(&cpus) > 1;
        MSG_TSAN_ACQUIRE_ON_NOTIFY();
    }

    ~GuiDispatcher() override
    {
        std::lock_guard lock(m_queue->mutex);
        if (m_queue->dispatcher == this) {
            m_queue->dispatcher = nullptr;
            m_queue->wakePosted = false;
        }
    }

    static QEvent::Type WakeType()
    {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    void PostWake()
    {
        auto* e = new QEvent(WakeType());
        // Qt hands a posted event over under its own futex-based locks: posting happens before
        // delivery.
        plat::HandOverRelease(this);
        QCoreApplication::postEvent(this, e);
    }

    // The thread's event loop is about to sleep. While we run, posts wake nothing (we look at
    // the queue again before we stop); but when a procedure of ours runs an event loop of its
    // own (a modal window) and that loop sleeps, we are asleep too: what is queued gets a wake
    // now, and the next post wakes the loop.
    void BeforeBlock()
    {
        if (m_depth == 0)
            return;
        std::lock_guard lock(m_queue->mutex);
        m_queue->wakePosted = !m_queue->incoming.empty() || !m_queue->sentIn.empty() || !StopLookingLocked(*m_queue);
        if (m_queue->wakePosted) {
            m_queue->sleeping.store(false, std::memory_order_relaxed);
            PostWake();
        }
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() == WakeType()) {
            Run();
            return true;
        }
        return QObject::event(e);
    }

    void timerEvent(QTimerEvent* e) override
    {
        if (e->timerId() == m_timerId) {
            killTimer(m_timerId);
            m_timerId = 0;
            Run();
        }
    }

private:
    void Run();
    // knownDue: the next timer's due time as just read under the queue's lock (null: read it).
    void Rearm(const std::int64_t* knownDue = nullptr);

    ThreadQueue* m_queue;
    int m_timerId = 0;
    std::int64_t m_armedDue = 0;
    int m_depth = 0; // Run on the stack, nested runs included
    // The thread may run on more than one processor: looking for posts while a poster runs
    // elsewhere makes sense.
    bool m_manyCpus = true;
};

// take: the queue may take what others queued once what was taken before is used up (false:
// the caller took it and looks again itself); timers: due timers run too.
int ProcessQueue(ThreadQueue& q, int limit, bool* more, bool take = true, bool timers = true);
namespace {
bool TakeIncomingLocked(ThreadQueue& q);
} // namespace

void GuiDispatcher::Run()
{
    // Runs until the queue is empty (what is posted meanwhile included, without a wake of its
    // own) or a batch's worth ran, then lets Qt handle its own events. Each turn after the
    // first looks at the queue and takes what it holds under one lock, which also tells the
    // next timer when the queue is found empty: a poster meets the lock taken once a turn.
    ++m_depth;
    // Posts while we run wake nothing: we look at the lanes again before we stop.
    m_queue->sleeping.store(false, std::memory_order_relaxed);
    bool more = false;
    int done = 0;
    bool first = true;
    bool haveDue = false;
    bool looked = false;
    std::int64_t due = INT64_MAX;
    auto tookAt = std::chrono::steady_clock::now(); // the first turn takes the queue
    bool flood = false; // what was taken last came as a flood
    for (;;) {
        if (done >= kBatchLimit) {
            more = true;
            break;
        }
        try {
            // Timers run once a batch, before the first messages: the ones due later are armed
            // when the batch ends (Rearm), as ever.
            done += ProcessQueue(*m_queue, kBatchLimit - done, &more, first, first);
        } catch (const std::exception& e) {
            // Nothing may unwind through Qt's event loop.
            std::fprintf(stderr, "message procedure failed: %s\n", e.what());
            more = true;
        } catch (...) {
            std::fprintf(stderr, "message procedure failed\n");
            more = true;
        }
        first = false;
        if (more)
            break;
        // A flood that ran dry: its next posts come sooner than Qt would sleep and wake us for
        // them (while we look, wakePosted stays set and posts wake nothing). Looking without the
        // lock leaves it to the posters meanwhile.
        // Posts still coming in a flood gather a while before they are taken.
        if (done >= kLookAfter && m_manyCpus && m_queue->sentCount.load(std::memory_order_relaxed) == 0) {
            if (!m_queue->hasIncoming.load(std::memory_order_relaxed) && !LanesHavePosts(*m_queue)) {
                if (!looked)
                    looked = !SpinForIncoming(*m_queue);
            } else if (flood) {
                GatherUntil(*m_queue, tookAt + kFloodGather);
            }
        }
        QueueLock lock(*m_queue);
        if (m_queue->incoming.empty() && m_queue->sentIn.empty() && StopLookingLocked(*m_queue)) {
            m_queue->wakePosted = false; // the next post wakes us again
            if (UsingSystemClock())
                due = NextTimerDueLocked(*m_queue);
            haveDue = true;
            break;
        }
        const std::size_t before = m_queue->local.size() - std::min(m_queue->localPos, m_queue->local.size());
        TakeIncomingLocked(*m_queue);
        const std::size_t taken = m_queue->local.size() - std::min(m_queue->localPos, m_queue->local.size()) - before;
        const auto now = std::chrono::steady_clock::now();
        flood = now - tookAt <= kFloodPace * static_cast<long>(taken);
        tookAt = now;
    }
    --m_depth;
    if (more)
        PostWake(); // the queue's wake stays on its way
    Rearm(haveDue ? &due : nullptr);
}

void GuiDispatcher::Rearm(const std::int64_t* knownDue)
{
    std::int64_t due = INT64_MAX;
    if (knownDue) {
        due = *knownDue;
    } else if (UsingSystemClock()) {
        std::lock_guard lock(m_queue->mutex);
        due = NextTimerDueLocked(*m_queue);
    }
    if (m_timerId && m_armedDue == due)
        return;
    if (m_timerId) {
        killTimer(m_timerId);
        m_timerId = 0;
    }
    if (due == INT64_MAX)
        return;
    const std::int64_t delay = std::clamp<std::int64_t>(due - CurrentClock().NowMs(), 0, INT_MAX);
    m_timerId = startTimer(static_cast<int>(delay), Qt::PreciseTimer);
    m_armedDue = due;
}

namespace {
ThreadState::~ThreadState()
{
    t_queue = nullptr;
    std::vector<std::shared_ptr<Target>> mine;
    {
        Registry& reg = Reg();
        std::lock_guard lock(reg.mutex);
        reg.threads.erase(queue->threadId);
        for (auto it = reg.targets.begin(); it != reg.targets.end();) {
            if (it->second->route->queue == queue) {
                it->second->route->alive.store(false, std::memory_order_release);
                mine.push_back(std::move(it->second));
                it = reg.targets.erase(it);
            } else {
                ++it;
            }
        }
    }
    std::vector<SentCall*> calls;
    GuiDispatcher* dispatcher = nullptr;
    {
        std::lock_guard lock(queue->mutex);
        queue->dead = true;
        queue->closed.store(true, std::memory_order_relaxed);
        calls.swap(queue->sentIn);
        queue->incoming.clear();
        queue->lanes.clear();
        queue->ownLanes.clear();
        queue->timers.clear();
        dispatcher = queue->dispatcher;
    }
    // Others may keep the queue; its targets go with the thread.
    queue->ownTarget.reset();
    t_stateGone = true;
    // Senders waiting on this thread get 0 instead of waiting forever.
    for (SentCall* c : calls)
        Reply(c, 0);
    delete dispatcher;
}
} // namespace

ThreadQueue& CurrentQueue()
{
    if (ThreadQueue* q = t_queue)
        return *q;
    if (t_stateGone)
        return *LateQueue();
    ThreadQueue& q = *State().queue;
    t_queue = &q;
    return q;
}

std::shared_ptr<ThreadQueue> CurrentQueueShared()
{
    return t_stateGone ? LateQueue() : State().queue;
}

std::shared_ptr<Target> FindTarget(HWND hwnd)
{
    if (hwnd == 0)
        return nullptr;
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    auto it = reg.targets.find(hwnd);
    if (it == reg.targets.end())
        return nullptr;
    return it->second;
}

std::shared_ptr<Target> OwnTarget(ThreadQueue& q, HWND hwnd)
{
    if (q.ownHwnd != hwnd || !q.ownTarget || !q.ownTarget->Alive()) {
        q.ownTarget = FindTarget(hwnd);
        q.ownHwnd = hwnd;
    }
    return q.ownTarget;
}

std::vector<std::shared_ptr<ThreadQueue>> AllQueues()
{
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    std::vector<std::shared_ptr<ThreadQueue>> all;
    all.reserve(reg.threads.size());
    for (auto& [id, q] : reg.threads)
        all.push_back(q);
    return all;
}

namespace {
// WakeLocked's work but for the condition variable's notice, which the caller gives after it
// let go of q.mutex (true: one is owed).
bool WakeLockedNotifyLater(ThreadQueue& q)
{
    q.sleeping.store(false, std::memory_order_relaxed);
    if (q.dispatcher && !q.wakePosted) {
        q.wakePosted = true;
        q.dispatcher->PostWake();
    }
    if (!q.waiting)
        return false;
    // One notice per sleep: the owner sets the flag again before it waits again.
    q.waiting = false;
    return true;
}
} // namespace

void WakeLocked(ThreadQueue& q)
{
    if (WakeLockedNotifyLater(q))
        q.cv.notify_one();
}

void EnsureGuiDispatcher(ThreadQueue& q)
{
    if (q.dispatcher || q.dead) // written only on this thread
        return;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() != QThread::currentThread())
        return;
    auto* d = new GuiDispatcher(&q);
    d->setParent(app); // goes when the application object goes
    if (QAbstractEventDispatcher* events = QAbstractEventDispatcher::instance(app->thread()))
        QObject::connect(events, &QAbstractEventDispatcher::aboutToBlock, d, [d] { d->BeforeBlock(); });
    std::lock_guard lock(q.mutex);
    q.dispatcher = d;
    q.wakePosted = false;
    if (!q.incoming.empty() || !q.sentIn.empty() || !q.timers.empty() || q.localPos < q.local.size() ||
        !StopLookingLocked(q)) {
        q.sleeping.store(false, std::memory_order_relaxed);
        q.wakePosted = true;
        d->PostWake();
    }
}

namespace {

// A message's time, as GetTickCount tells it. On the system clock it is read from the coarse
// monotonic clock (the same scale at the kernel tick's resolution, which is finer than the
// tick count's on Windows): a take reads it in a few nanoseconds instead of a full clock read.
DWORD PostTime()
{
    if (!UsingSystemClock())
        return GetTickCount();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return static_cast<DWORD>(static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
}

// How long the calling thread's posts to the GUI thread may wait for their wake (0: none).
thread_local std::chrono::milliseconds t_wakeDelay MSG_FAST_TLS{0};

// Set on a thread whose posts left a wake waiting since it last looked (FlushDeferredWakes),
// with the queue they left it on, and when it last woke such a queue itself.
thread_local bool t_wakeLeft MSG_FAST_TLS = false;
thread_local ThreadQueue* t_wakeLeftOn MSG_FAST_TLS = nullptr;
thread_local std::weak_ptr<ThreadQueue> t_wakeLeftQueue;
thread_local std::chrono::steady_clock::time_point t_wokeLeftAt MSG_FAST_TLS{};

// Wakes the GUI thread's queue at a due time for posts that may wait: one thread for the
// process, started by the first such post and kept for the process's life. It sleeps on a timer
// of the system's set to the earliest due time, which a post moves without waking it, so that it
// wakes once for each due time and never for the post that set it.
class DeferredWaker {
public:
    static DeferredWaker& Instance()
    {
        static DeferredWaker* waker = new DeferredWaker; // never destroyed: its thread outlives statics
        return *waker;
    }

    // False when the system gave no timer: posts then wake at once.
    bool Usable() const { return timer_ >= 0; }

    // With q.mutex held (the lock order is queue, then waker).
    void AddLocked(ThreadQueue& q, std::chrono::steady_clock::time_point due)
    {
        std::lock_guard lock(mutex_);
        if (!started_) {
            started_ = true;
            std::thread([this] { Run(); }).detach();
        }
        const bool earliest = due_.empty() || due < due_.front().due;
        due_.push_back(Due{due, &q, q.weak_from_this()});
        std::push_heap(due_.begin(), due_.end(), Later);
        if (earliest)
            ArmLocked();
    }

    // With q.mutex held: q's due times are gone (it was woken otherwise).
    void RemoveLocked(const ThreadQueue& q)
    {
        std::lock_guard lock(mutex_);
        const bool wasFirst = !due_.empty() && due_.front().raw == &q;
        const auto gone = std::remove_if(due_.begin(), due_.end(), [&](const Due& d) { return d.raw == &q; });
        if (gone == due_.end())
            return;
        due_.erase(gone, due_.end());
        std::make_heap(due_.begin(), due_.end(), Later);
        if (wasFirst)
            ArmLocked();
    }

private:
    DeferredWaker() : timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC)) { }

    struct Due {
        std::chrono::steady_clock::time_point due;
        const ThreadQueue* raw; // for RemoveLocked only; never followed
        std::weak_ptr<ThreadQueue> queue;
    };
    static bool Later(const Due& a, const Due& b) { return a.due > b.due; }

    // The timer at the earliest due time, or stopped when there is none (steady_clock is the
    // monotonic clock).
    void ArmLocked()
    {
        itimerspec at{};
        if (!due_.empty()) {
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(due_.front().due.time_since_epoch());
            at.it_value.tv_sec = static_cast<time_t>(ns.count() / 1000000000);
            at.it_value.tv_nsec = static_cast<long>(ns.count() % 1000000000);
            if (at.it_value.tv_sec == 0 && at.it_value.tv_nsec == 0)
                at.it_value.tv_nsec = 1; // zero would stop it
        }
        ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &at, nullptr);
    }

    void Run()
    {
        ::pthread_setname_np(::pthread_self(), "msg-waker"); // named for the profilers and tests
        std::vector<std::weak_ptr<ThreadQueue>> now;
        for (;;) {
            std::uint64_t expired = 0;
            if (::read(timer_, &expired, sizeof expired) < 0 && errno != EINTR && errno != EAGAIN)
                std::this_thread::sleep_for(std::chrono::milliseconds(1)); // cannot be: never spin
            {
                std::lock_guard lock(mutex_);
                const auto at = std::chrono::steady_clock::now();
                while (!due_.empty() && due_.front().due <= at) {
                    std::pop_heap(due_.begin(), due_.end(), Later);
                    now.push_back(std::move(due_.back().queue));
                    due_.pop_back();
                }
                ArmLocked();
            }
            for (const std::weak_ptr<ThreadQueue>& weak : now) {
                if (const std::shared_ptr<ThreadQueue> q = weak.lock()) {
                    std::lock_guard queueLock(q->mutex);
                    if (!q->wakeDeferred)
                        continue; // woken meanwhile by the thread that posted
                    q->wakeDeferred = false;
                    // What waits may be in the lanes, which only the owner reads: it looks.
                    if (!q->dead)
                        WakeLocked(*q);
                }
            }
            now.clear();
        }
    }

    const int timer_;
    std::mutex mutex_;
    std::vector<Due> due_; // a heap, the earliest first
    bool started_ = false;
};

// A thread that posted with a delay has nothing more to do: what it left waiting is woken now,
// unless it woke the queue so less than the delay ago (a feed whose batches come more often than
// that then still wakes it about once per delay, the waker waking it for the batches between).
void FlushDeferredWakes()
{
    const std::shared_ptr<ThreadQueue> q = t_wakeLeftQueue.lock();
    if (!q) {
        t_wakeLeft = false;
        return;
    }
    bool notify = false;
    {
        QueueLock lock(*q);
        if (!q->wakeDeferred || q->dead) {
            t_wakeLeft = false;
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (now - t_wokeLeftAt < t_wakeDelay)
            return; // the waker's, at its time; we look again the next time we run out
        t_wakeLeft = false;
        t_wokeLeftAt = now;
        q->wakeDeferred = false;
        DeferredWaker::Instance().RemoveLocked(*q);
        notify = WakeLockedNotifyLater(*q);
    }
    if (notify)
        q->cv.notify_one();
}

// The queue's room a few messages ahead of the last is asked for, for writing, before a post
// writes there: the owner read those lines last (the two vectors trade places), and a store that
// has to fetch its line back would hold up the lock's release behind it.
void PrepareAhead(const std::vector<Posted>& incoming)
{
    constexpr std::size_t kAhead = 8; // four cache lines
    const std::size_t next = incoming.size() + kAhead;
    if (next < incoming.capacity())
        PrefetchWrite(incoming.data() + next);
}

// With q.mutex held, for a post that may have to wake q's owner (wake: it must, unless its wake
// may wait): the GUI thread sleeping is woken by the waker by the delay for everything posted
// until then; else the owner is woken now. True when a notice of the condition variable is owed.
bool WakeForPostLocked(ThreadQueue& q, bool wake)
{
    if (t_wakeDelay.count() > 0 && q.dispatcher && !q.wakePosted && DeferredWaker::Instance().Usable()) {
        if (!q.wakeDeferred) {
            q.wakeDeferred = true;
            DeferredWaker::Instance().AddLocked(q, std::chrono::steady_clock::now() + t_wakeDelay);
        }
        t_wakeLeft = true;
        if (t_wakeLeftOn != &q) {
            t_wakeLeftOn = &q;
            t_wakeLeftQueue = q.weak_from_this();
        }
        return false;
    }
    if (!wake)
        return false;
    const bool notify = WakeLockedNotifyLater(q);
    if (notify)
        q.wakerCpu = ::sched_getcpu();
    return notify;
}

// A post through a lane found the owner not looking: wakes it as a post to an empty queue does.
// A deferred wake leaves the owner asleep, so later posts still come here and those that may not
// wait wake it at once.
bool WakeForLanePost(ThreadQueue& q)
{
    bool notify = false;
    {
        QueueLock lock(q);
        if (q.dead || !q.sleeping.load(std::memory_order_relaxed))
            return true; // ended since (the post is dropped with the queue), or woken by another
        notify = WakeForPostLocked(q, true);
    }
    if (notify)
        q.cv.notify_one();
    return true;
}

// lane: the calling thread's lane to q, or null (its state has gone): the locked list then.
bool Enqueue(ThreadQueue& q, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, PostLane* lane)
{
    if (lane) {
        if (q.closed.load(std::memory_order_relaxed))
            return false;
        // Its time is the owner's to stamp, once for all it takes together (see TakeIncomingLocked).
        lane->Push(Posted{hwnd, wParam, lParam, message, 0}, q.postOrder);
        // Our post before the owner's flag, or its flag before our look: it sets the flag and
        // then looks at the lanes once more, we post and then look at the flag.
        std::atomic_thread_fence(std::memory_order_seq_cst);
        if (!q.sleeping.load(std::memory_order_relaxed))
            return true;
        return WakeForLanePost(q);
    }
    bool notify = false;
    {
        QueueLock lock(q);
        if (q.dead)
            return false;
        const bool wasEmpty = q.incoming.empty();
        // Numbered under the lock, so that the list is in its numbers' order.
        q.incoming.push_back(
            Posted{hwnd, wParam, lParam, message, q.postOrder.fetch_add(1, std::memory_order_relaxed)});
        PrepareAhead(q.incoming);
        if (wasEmpty)
            q.hasIncoming.store(true, std::memory_order_relaxed);
        // One wake per empty-to-non-empty change (the owner takes everything queued at once), and
        // at once for posts queued behind ones that wait for their wake.
        notify = WakeForPostLocked(q, wasEmpty || q.wakeDeferred);
    }
    // Told outside the lock: a sleeper woken under it would at once block on the lock we still
    // hold, and each wake of a worker that drains faster than it is fed would cost the poster a
    // second system call (the lock's hand-over) and the sleeper a second sleep. The queue lives
    // on: our caller holds its route.
    if (notify)
        q.cv.notify_one();
    return true;
}

// Merges the runs of one take at the end of `local` (each in its numbers' order, starting where
// `runs` says, the last ending with `local`) into one, in the order of their numbers; q's owner
// keeps the room it takes.
void MergeRuns(ThreadQueue& q)
{
    std::vector<Posted>& local = q.local;
    std::vector<std::size_t>& runs = q.takenRuns;
    // Runs that follow one another in order already (a trickle beside a flood) need no merge.
    bool ordered = true;
    for (std::size_t r = 1; ordered && r < runs.size(); ++r)
        ordered = Posted::Before(local[runs[r] - 1], local[runs[r]]);
    if (ordered)
        return;
    const std::size_t from = runs.front();
    std::vector<Posted>& taken = q.mergeTaken;
    taken.assign(local.begin() + static_cast<std::ptrdiff_t>(from), local.end());
    local.resize(from);
    auto& heads = q.mergeHeads;
    heads.clear();
    for (std::size_t r = 0; r < runs.size(); ++r)
        heads.emplace_back(taken.data() + (runs[r] - from),
                           taken.data() + ((r + 1 < runs.size() ? runs[r + 1] : from + taken.size()) - from));
    // The runs are few (a lane each that gave anything): the next is the least of their heads.
    while (heads.size() > 1) {
        std::size_t least = 0;
        for (std::size_t h = 1; h < heads.size(); ++h)
            if (Posted::Before(*heads[h].first, *heads[least].first))
                least = h;
        local.push_back(*heads[least].first);
        if (++heads[least].first == heads[least].second)
            heads.erase(heads.begin() + static_cast<std::ptrdiff_t>(least));
    }
    local.insert(local.end(), heads.front().first, heads.front().second);
}

// Owner thread, q.mutex held: moves what others queued behind what is still unread, in the order
// it was posted in; false when nothing was queued.
//
// A message must not come out before one whose post returned before its own post began; that
// one has the lower number. Every message posted before one that a look at a lane found (an
// acquire of what its poster wrote), or before one that the list held under the lock, is in
// reach of every later look. So a take looks at every lane, then goes on round them for what is
// numbered below the highest it took, until it has looked at every other lane since the last
// look that found anything: then nothing it leaves was posted before anything it took. What was
// taken is merged by number; most takes hold one lane's messages alone, which need no merge.
bool TakeIncomingLocked(ThreadQueue& q)
{
    if (q.localPos >= q.local.size()) {
        q.local.clear();
        q.localPos = 0;
    }
    RefreshLanesLocked(q);
    std::vector<Posted>& local = q.local;
    std::vector<std::size_t>& runs = q.takenRuns;
    const std::size_t from = local.size();
    if (!q.incoming.empty()) {
        q.hasIncoming.store(false, std::memory_order_relaxed);
        runs.push_back(from);
        if (local.empty()) {
            // The two vectors trade places, each keeping its room: nothing is copied.
            local.swap(q.incoming);
        } else {
            local.insert(local.end(), q.incoming.begin(), q.incoming.end());
            q.incoming.clear();
        }
    }
    const std::size_t lanes = q.ownLanes.size();
    std::size_t quiet = 0; // looks in a row that found nothing
    const auto look = [&](std::size_t i, const DWORD* below) {
        const std::size_t start = local.size();
        if (q.ownLanes[i]->TakeInto(local, below)) {
            runs.push_back(start);
            quiet = 0;
        } else {
            ++quiet;
        }
    };
    for (std::size_t i = 0; i < lanes; ++i)
        look(i, nullptr);
    if (quiet + 1 < lanes) {
        // The highest number is the last of one of the runs.
        DWORD highest = local.back().stamp;
        for (std::size_t r = 1; r < runs.size(); ++r)
            if (Posted::NumberBefore(highest, local[runs[r] - 1].stamp))
                highest = local[runs[r] - 1].stamp;
        for (std::size_t i = 0; quiet + 1 < lanes; i = i + 1 == lanes ? 0 : i + 1)
            look(i, &highest);
    }
    DropEndedLanesLocked(q);
    if (runs.empty())
        return false;
    if (runs.size() > 1)
        MergeRuns(q);
    runs.clear();
    // What was taken gets the time of its taking, read once for all of it: the clock would
    // otherwise cost every post as much as the rest of it, and the coarse clock tells the same
    // millisecond for a flood taken at once (nothing of ours reads the time).
    const DWORD now = PostTime();
    for (std::size_t i = from; i < local.size(); ++i)
        local[i].stamp = now;
    return true;
}

// Owner thread: the same, taking the lock.
bool TakeIncoming(ThreadQueue& q)
{
    QueueLock lock(q);
    return TakeIncomingLocked(q);
}

// Replies 0 to the calls not yet answered when a procedure throws.
struct PendingReplies {
    std::vector<SentCall*>& calls;
    std::size_t next = 0;
    ~PendingReplies()
    {
        for (; next < calls.size(); ++next)
            Reply(calls[next], 0);
    }
};

int RunSent(ThreadQueue& q)
{
    // Counted under the lock with every call queued: a call that this misses woke the owner,
    // who looks under the lock before it sleeps.
    if (q.sentCount.load(std::memory_order_relaxed) == 0)
        return 0;
    std::vector<SentCall*> calls;
    {
        QueueLock lock(q);
        if (q.sentIn.empty())
            return 0;
        calls.swap(q.sentIn);
        q.sentCount.store(0, std::memory_order_relaxed);
    }
    PendingReplies pending{calls};
    for (; pending.next < calls.size();) {
        SentCall* c = calls[pending.next];
        LRESULT result = 0;
        std::shared_ptr<Target> t = FindTarget(c->hwnd);
        if (t && t->Queue() == &q && t->Alive() && t->proc)
            result = t->proc(c->hwnd, c->message, c->wParam, c->lParam);
        ++pending.next;
        Reply(c, result);
    }
    return static_cast<int>(calls.size());
}

// Read and written on the GUI thread only.
PreDispatchHook g_preDispatch = nullptr;
ProcExceptionHook g_procException = nullptr;

// current: the target of the messages delivered just before, kept for a run of messages to
// one window.
void DeliverPosted(ThreadQueue& q, const Posted& p, std::shared_ptr<Target>& current)
{
    if (p.hwnd == 0) {
        // Thread messages have no procedure; a queued WM_QUIT ends the thread's loop later.
        if (p.message == WM_QUIT)
            PostQuitMessage(static_cast<int>(p.wParam));
        return;
    }
    if (!current || current->hwnd != p.hwnd || !current->Alive())
        current = OwnTarget(q, p.hwnd);
    Target* t = current.get();
    if (!t || t->Queue() != &q || !t->Alive() || !t->proc)
        return; // destroyed before delivery
    if (!q.dispatcher) {
        t->proc(p.hwnd, p.message, p.wParam, p.lParam);
        return;
    }
    // The GUI thread: the application's hooks see the message first and what its procedure throws.
    MSG msg{p.hwnd, p.message, p.wParam, p.lParam, 0};
    if (g_preDispatch && g_preDispatch(msg))
        return;
    if (!g_procException) {
        t->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
        return;
    }
    try {
        t->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    } catch (...) {
        g_procException(msg.hwnd, std::current_exception());
    }
}

} // namespace

int ProcessQueue(ThreadQueue& q, int limit, bool* more, bool take, bool timers)
{
    int count = RunSent(q);
    int posted = 0;
    std::shared_ptr<Target> current;
    // What was taken before goes first; the others' queue is taken (once a call) when that is
    // used up, so that the two vectors only trade places.
    bool took = !take;
    for (;;) {
        if (q.localPos >= q.local.size()) {
            if (took || !TakeIncoming(q))
                break;
            took = true;
        }
        if (limit > 0 && posted >= limit) {
            if (more)
                *more = true;
            break;
        }
        const Posted p = q.local[q.localPos++];
        if (!p.Live())
            continue;
        ++posted;
        DeliverPosted(q, p, current);
        if (q.sentCount.load(std::memory_order_relaxed) != 0)
            count += RunSent(q);
    }
    if (q.localPos >= q.local.size()) {
        q.local.clear();
        q.localPos = 0;
    }
    return count + posted + (timers ? RunDueTimers(q) : 0);
}

LRESULT Deliver(ThreadQueue& q, const MSG& msg)
{
    if (msg.message == WM_TIMER && msg.lParam != 0) {
        using TimerProc = void (*)(HWND, UINT, UINT_PTR, DWORD);
        reinterpret_cast<TimerProc>(msg.lParam)(msg.hwnd, WM_TIMER, msg.wParam, GetTickCount());
        return 0;
    }
    if (msg.hwnd == 0)
        return 0;
    std::shared_ptr<Target> t = OwnTarget(q, msg.hwnd);
    if (!t) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (t->Queue() != &q || !t->Alive() || !t->proc)
        return 0;
    return t->proc(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

} // namespace plat::detail

using namespace plat::detail;

namespace plat {

HWND CreateMessageTarget(MessageProc proc)
{
    std::shared_ptr<ThreadQueue> q = CurrentQueueShared();
    EnsureGuiDispatcher(*q);
    auto target = std::make_shared<Target>();
    target->route = std::make_shared<Route>();
    target->route->queue = std::move(q);
    target->proc = std::move(proc);
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    target->hwnd = reg.nextHwnd++;
    reg.targets.emplace(target->hwnd, target);
    return target->hwnd;
}

int PumpMessages()
{
    ThreadQueue& q = CurrentQueue();
    EnsureGuiDispatcher(q);
    return ProcessQueue(q, 0, nullptr);
}

DWORD WindowThreadId(HWND hwnd)
{
    std::shared_ptr<Target> t = FindTarget(hwnd);
    return t ? t->Queue()->threadId : 0;
}

void SetGuiMessageHooks(PreDispatchHook preDispatch, ProcExceptionHook onException)
{
    g_preDispatch = preDispatch;
    g_procException = onException;
}

void SetPostWakeDelay(int delayMs)
{
    t_wakeDelay = std::chrono::milliseconds(std::max(delayMs, 0));
}

bool IsGuiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && app->thread() == QThread::currentThread();
}

} // namespace plat

BOOL DestroyWindow(HWND hwnd)
{
    std::shared_ptr<Target> t = FindTarget(hwnd);
    if (!t) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    ThreadQueue& q = CurrentQueue();
    if (t->Queue() != &q) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (t->destroying)
        return FALSE;
    t->destroying = true;
    struct Unregister {
        Target& t;
        ~Unregister()
        {
            t.route->alive.store(false, std::memory_order_release);
            {
                std::lock_guard lock(Reg().mutex);
                Reg().targets.erase(t.hwnd);
            }
            // Our cache must not keep the procedure (whose code may be a library's that is
            // unloaded next) beyond the callers that run it.
            ThreadQueue& q = *t.Queue();
            if (q.ownHwnd == t.hwnd)
                q.ownTarget.reset();
            std::lock_guard lock(q.mutex);
            DropTimersLocked(q, t.hwnd);
        }
    } unregister{*t};
    if (t->proc)
        t->proc(hwnd, WM_DESTROY, 0, 0);
    return TRUE;
}

BOOL IsWindow(HWND hwnd)
{
    return FindTarget(hwnd) ? TRUE : FALSE;
}

namespace {

// The routes this thread posted to last, so that a post finds its queue without the registry's
// lock. Handles and thread ids are never reused, so an entry stays right for as long as its
// target lives (or its thread, which a dead queue tells).
struct PostRoutes {
    static constexpr std::size_t kSize = 16;
    struct WindowEntry {
        HWND hwnd = 0;
        std::shared_ptr<Route> route;
        PostLane* lane = nullptr; // this thread's lane to the route's queue
    };
    struct ThreadEntry {
        DWORD threadId = 0;
        std::shared_ptr<ThreadQueue> queue;
        PostLane* lane = nullptr;
    };
    WindowEntry windows[kSize];
    ThreadEntry threads[kSize];

    // This thread's lane to a queue, made (and given to the queue) on its first post there; null
    // when the queue's thread has ended.
    PostLane* LaneTo(const std::shared_ptr<ThreadQueue>& queue);
    struct LaneEntry {
        std::shared_ptr<ThreadQueue> queue;
        std::shared_ptr<PostLane> lane;
    };
    std::vector<LaneEntry> lanes;
    PostLane* ownLane = nullptr; // to this thread's own queue

    ~PostRoutes();
};

// Set when the calling thread's routes have gone (it posts late, as LateQueue says): its
// posts look in the registry every time.
thread_local bool t_routesGone MSG_FAST_TLS = false;
// The calling thread's routes once made, until they go.
thread_local PostRoutes* t_routes MSG_FAST_TLS = nullptr;

PostLane* PostRoutes::LaneTo(const std::shared_ptr<ThreadQueue>& queue)
{
    for (const LaneEntry& e : lanes)
        if (e.queue == queue)
            return e.queue->closed.load(std::memory_order_relaxed) ? nullptr : e.lane.get();
    // The lanes to queues whose thread has ended go first: such a queue reads nothing more.
    lanes.erase(std::remove_if(lanes.begin(), lanes.end(),
                               [](const LaneEntry& e) { return e.queue->closed.load(std::memory_order_relaxed); }),
                lanes.end());
    auto lane = std::make_shared<PostLane>();
    {
        std::lock_guard lock(queue->mutex);
        if (queue->dead)
            return nullptr;
        queue->lanes.push_back(lane);
        ++queue->lanesChanged;
    }
    lanes.push_back({queue, lane});
    return lane.get();
}

PostRoutes::~PostRoutes()
{
    t_routes = nullptr;
    t_routesGone = true;
    // What the lanes hold is still read; the owners let them go when it is all taken.
    for (const LaneEntry& e : lanes)
        e.lane->closed.store(true, std::memory_order_release);
}

PostRoutes& Routes()
{
    if (PostRoutes* r = t_routes)
        return *r;
    static thread_local PostRoutes routes;
    t_routes = &routes;
    return routes;
}

std::shared_ptr<Route> RouteOf(HWND hwnd)
{
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    auto it = reg.targets.find(hwnd);
    return it != reg.targets.end() ? it->second->route : nullptr;
}

std::shared_ptr<ThreadQueue> QueueOfThread(DWORD threadId)
{
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    auto it = reg.threads.find(threadId);
    return it != reg.threads.end() ? it->second : nullptr;
}

// The live target's queue, or null, and the calling thread's lane to it; late keeps the queue
// alive when the thread's routes have gone (and there is no lane).
ThreadQueue* WindowQueue(HWND hwnd, std::shared_ptr<Route>& late, PostLane*& lane)
{
    lane = nullptr;
    if (t_routesGone) {
        late = RouteOf(hwnd);
        return late ? late->queue.get() : nullptr;
    }
    PostRoutes& routes = Routes();
    PostRoutes::WindowEntry& e = routes.windows[hwnd % PostRoutes::kSize];
    if (e.hwnd != hwnd || !e.route || !e.route->alive.load(std::memory_order_acquire)) {
        std::shared_ptr<Route> route = RouteOf(hwnd);
        if (!route)
            return nullptr;
        e.hwnd = hwnd;
        e.route = std::move(route);
        e.lane = routes.LaneTo(e.route->queue);
    }
    lane = e.lane;
    return e.route->queue.get();
}

ThreadQueue* ThreadQueueOf(DWORD threadId, std::shared_ptr<ThreadQueue>& late, PostLane*& lane)
{
    lane = nullptr;
    if (t_routesGone) {
        late = QueueOfThread(threadId);
        return late.get();
    }
    PostRoutes& routes = Routes();
    PostRoutes::ThreadEntry& e = routes.threads[threadId % PostRoutes::kSize];
    if (e.threadId != threadId || !e.queue) {
        std::shared_ptr<ThreadQueue> queue = QueueOfThread(threadId);
        if (!queue)
            return nullptr;
        e.threadId = threadId;
        e.queue = std::move(queue);
        e.lane = routes.LaneTo(e.queue);
    }
    lane = e.lane;
    return e.queue.get();
}

// The calling thread's own queue, and its lane to it.
ThreadQueue& OwnQueue(PostLane*& lane)
{
    ThreadQueue& q = CurrentQueue();
    lane = nullptr;
    if (t_routesGone || t_stateGone)
        return q;
    PostRoutes& routes = Routes();
    if (!routes.ownLane)
        routes.ownLane = routes.LaneTo(CurrentQueueShared());
    lane = routes.ownLane;
    return q;
}

} // namespace

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Route> late;
    PostLane* lane = nullptr;
    ThreadQueue* q = hwnd == 0 ? &OwnQueue(lane) : WindowQueue(hwnd, late, lane);
    if (!q || !Enqueue(*q, hwnd, msg, wParam, lParam, lane)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<Target> t = FindTarget(hwnd);
    if (!t) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    std::shared_ptr<ThreadQueue> me = CurrentQueueShared();
    if (t->Queue() == me.get())
        return t->proc ? t->proc(hwnd, msg, wParam, lParam) : 0;

    SentCall call{hwnd, msg, wParam, lParam, 0, false, me};
    {
        ThreadQueue& tq = *t->Queue(); // t keeps it alive
        bool notify = false;
        {
            std::lock_guard lock(tq.mutex);
            if (tq.dead) {
                SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return 0;
            }
            tq.sentIn.push_back(&call);
            tq.sentCount.fetch_add(1, std::memory_order_relaxed);
            notify = WakeLockedNotifyLater(tq);
        }
        if (notify)
            tq.cv.notify_one();
    }
    // Wait, answering calls sent to this thread meanwhile so two threads sending to each
    // other do not deadlock.
    std::unique_lock lock(me->mutex);
    while (!call.done) {
        if (!me->sentIn.empty()) {
            lock.unlock();
            RunSent(*me);
            lock.lock();
            continue;
        }
        me->waiting = true;
        me->cv.wait(lock);
        me->waiting = false;
    }
    return call.result;
}

DWORD GetCurrentThreadId()
{
    return CurrentQueue().threadId;
}

BOOL PostThreadMessage(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> late;
    PostLane* lane = nullptr;
    ThreadQueue* q = ThreadQueueOf(threadId, late, lane);
    if (!q || !Enqueue(*q, 0, msg, wParam, lParam, lane)) {
        SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax, UINT removeFlags)
{
    ThreadQueue& q = CurrentQueue();
    const bool remove = (removeFlags & PM_REMOVE) != 0;
    RunSent(q);
    // What was taken before comes first; the others' queue is locked only when that holds
    // nothing that passes.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1 && !TakeIncoming(q))
            break;
        for (std::size_t i = q.localPos; i < q.local.size(); ++i) {
            Posted& p = q.local[i];
            if (p.Live() && p.hwnd != 0) {
                // Messages of a destroyed window are never returned.
                const std::shared_ptr<Target> target = OwnTarget(q, p.hwnd);
                if (!target || target->Queue() != &q)
                    p.Drop();
            }
            if (!p.Live()) {
                if (i == q.localPos)
                    ++q.localPos;
                continue;
            }
            if (!PassesFilter(p.hwnd, p.message, hwnd, msgFilterMin, msgFilterMax))
                continue;
            if (msg)
                *msg = MSG{p.hwnd, p.message, p.wParam, p.lParam, p.stamp};
            if (remove) {
                if (i == q.localPos)
                    ++q.localPos;
                else
                    p.Drop();
            }
            return TRUE;
        }
    }
    if (q.localPos >= q.local.size()) {
        q.local.clear();
        q.localPos = 0;
    }
    if (q.quitPending) {
        if (msg)
            *msg = MSG{0, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0, GetTickCount()};
        if (remove)
            q.quitPending = false;
        return TRUE;
    }
    MSG timerMsg{};
    if (TakeDueTimer(q, hwnd, msgFilterMin, msgFilterMax, remove, &timerMsg)) {
        if (msg)
            *msg = timerMsg;
        return TRUE;
    }
    return FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT msgFilterMin, UINT msgFilterMax)
{
    if (hwnd != 0 && hwnd != static_cast<HWND>(-1) && !IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    ThreadQueue& q = CurrentQueue();
    MSG local{};
    MSG* out = msg ? msg : &local;
    bool flushLooked = false;
    for (;;) {
        if (PeekMessage(out, hwnd, msgFilterMin, msgFilterMax, PM_REMOVE))
            return out->message == WM_QUIT ? FALSE : TRUE;
        QueueLock lock(q);
        RefreshLanesLocked(q);
        if (!q.incoming.empty() || !q.sentIn.empty() || LanesHavePosts(q))
            continue;
        if (q.spinBeforeSleep && !q.wakerSharesCpu) {
            // Posts came quicker than a sleep lasts: look for the next a moment before sleeping.
            // Whatever came (a timer may have fallen due meanwhile too), the loop looks again
            // before it sleeps, as after any wake.
            lock.Unlock();
            q.spinBeforeSleep = SpinForIncoming(q);
            continue;
        }
        if (!StopLookingLocked(q))
            continue;
        // Out of work, about to sleep: what our posts left waiting for its wake need wait no
        // longer (looked at once a sleep; then once more round, for what came meanwhile).
        if (t_wakeLeft && !flushLooked) {
            flushLooked = true;
            lock.Unlock();
            FlushDeferredWakes();
            continue;
        }
        flushLooked = false;
        const std::int64_t due = NextTimerDueLocked(q, hwnd, msgFilterMin, msgFilterMax);
        const auto sleptAt = std::chrono::steady_clock::now();
        q.waiting = true;
        if (due != INT64_MAX && UsingSystemClock()) {
            const std::int64_t delay = std::max<std::int64_t>(due - plat::CurrentClock().NowMs(), 1);
            lock.Wait([&](std::unique_lock<std::mutex>& l) { q.cv.wait_for(l, std::chrono::milliseconds(delay)); });
        } else {
            // A manual clock wakes the queue when it moves.
            lock.Wait([&](std::unique_lock<std::mutex>& l) { q.cv.wait(l); });
        }
        // A poster that woke us cleared the flag and said on which processor it ran. On ours,
        // woken for a message or two, we let it run on first: sharing a core with it, we would
        // otherwise take each message alone and cost it a wake for every one.
        const bool woken = !q.waiting;
        const int wakerCpu = q.wakerCpu;
        q.waiting = false;
        q.sleeping.store(false, std::memory_order_relaxed);
        q.wakerCpu = -1;
        const bool sameCpu = woken && wakerCpu >= 0 && wakerCpu == ::sched_getcpu();
        q.wakerSharesCpu = sameCpu;
        q.spinBeforeSleep = woken && std::chrono::steady_clock::now() - sleptAt < kSpinWindow;
        if (sameCpu && q.incoming.size() + LanesPending(q) < kYieldBelow) {
            lock.Unlock();
            std::this_thread::yield();
        }
    }
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg)
        return 0;
    return Deliver(CurrentQueue(), *msg);
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue& q = CurrentQueue();
    q.quitPending = true;
    q.quitCode = exitCode;
    if (plat::IsGuiThread() && QThread::currentThread()->loopLevel() > 0)
        QCoreApplication::exit(exitCode);
}

UINT RegisterWindowMessage(const char* name)
{
    if (!name || !*name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    Registry& reg = Reg();
    std::lock_guard lock(reg.mutex);
    auto it = reg.registeredMessages.find(key);
    if (it != reg.registeredMessages.end())
        return it->second;
    if (reg.nextRegisteredMessage > 0xFFFF) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return 0;
    }
    const UINT id = reg.nextRegisteredMessage++;
    reg.registeredMessages.emplace(std::move(key), id);
    return id;
}
