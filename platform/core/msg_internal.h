// Private to the message layer (messages.cpp, timers.cpp, clock.cpp): thread queues, targets
// and the handle registry.
#pragma once

#include "platform/core/messages.h"
#include "platform/core/prefetch.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace plat::detail {

class GuiDispatcher;
struct ThreadQueue;

// 32 bytes, two to a cache line: the owner reads what another core wrote, line by line. A
// message taken out of turn (or of a destroyed window) keeps its place with a handle no target
// ever has.
struct Posted {
    static constexpr HWND kTaken = static_cast<HWND>(-1);

    HWND hwnd;
    WPARAM wParam;
    LPARAM lParam;
    UINT message;
    DWORD time;

    bool Live() const { return hwnd != kTaken; }
    void Drop() { hwnd = kTaken; }
};
static_assert(sizeof(Posted) == 32);

// One poster thread's posts to one queue, in the order it made them: segments of messages that
// only that poster writes and only the queue's owner reads, so that a post takes no lock. A
// poster posts all its messages to a queue through its lane (a post of a thread whose state has
// gone, through the queue's locked list), and the owner takes the lanes before that list.
class PostLane {
public:
    PostLane();
    ~PostLane();
    PostLane(const PostLane&) = delete;
    PostLane& operator=(const PostLane&) = delete;

    // Poster only.
    void Push(const Posted& p)
    {
        if (tailUsed_ == kSegment)
            NextSegment();
        // The room a few messages ahead is asked for, to write: the owner read those lines last
        // (segments go round), and a post's fence would otherwise wait for each line to come back.
        if (tailUsed_ + kAhead < kSegment)
            PrefetchWrite(tail_->items + tailUsed_ + kAhead);
        tail_->items[tailUsed_] = p;
        tail_->written.store(++tailUsed_, std::memory_order_release);
    }
    // Owner only: appends what the poster has written so far; true when there was any.
    bool TakeInto(std::vector<Posted>& out);
    // Owner only: whether the poster has written what the owner has not taken (a post that is
    // being written may be missed; its poster then looks whether the owner sleeps).
    bool HasPosts() const
    {
        return headRead_ < head_->written.load(std::memory_order_acquire) ||
            (headRead_ == kSegment && head_->next.load(std::memory_order_acquire) != nullptr);
    }
    // Owner only: how many HasPosts finds, within a segment's worth.
    std::size_t Pending() const { return head_->written.load(std::memory_order_acquire) - headRead_; }

    // Set when the poster's thread has ended: the owner lets the lane go once it took it all.
    std::atomic<bool> closed{false};

private:
    static constexpr std::uint32_t kSegment = 512; // 16 kB of messages
    static constexpr std::uint32_t kAhead = 8; // four cache lines
    static constexpr int kSpares = 4;
    struct Segment {
        std::atomic<std::uint32_t> written{0}; // slots the poster has filled
        std::atomic<Segment*> next{nullptr};
        alignas(64) Posted items[kSegment];
    };
    void NextSegment();

    // The poster's.
    alignas(64) Segment* tail_;
    std::uint32_t tailUsed_ = 0;
    // The owner's.
    alignas(64) Segment* head_;
    std::uint32_t headRead_ = 0;
    // Segments the owner has read, handed back to the poster.
    alignas(64) std::atomic<Segment*> spares_[kSpares] = {};
};

// A SendMessage from another thread, waiting on the sender's stack for its result.
struct SentCall {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false; // guarded by sender->mutex
    std::shared_ptr<ThreadQueue> sender;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    std::int64_t intervalMs;
    std::int64_t dueMs;
    void* proc;
};

// Where a target's messages go and whether it still lives: what a poster needs of a target,
// apart from its procedure, so that posters may keep it in their caches without keeping the
// procedure (and what it holds) alive.
struct Route {
    std::shared_ptr<ThreadQueue> queue;
    std::atomic<bool> alive{true};
};

struct Target {
    HWND hwnd;
    std::shared_ptr<Route> route;
    MessageProc proc; // called only on the owning thread
    bool destroying = false; // owning thread only

    ThreadQueue* Queue() const { return route->queue.get(); }
    bool Alive() const { return route->alive.load(std::memory_order_acquire); }
};

// One per thread that uses the message layer. Its fields are grouped by who writes them, a
// cache line (or more) each, so that a poster filling the queue and its owner draining it do not
// take lines from each other for what only one of them writes: the lock and what it guards, the
// flags the owner reads without the lock, and the owner's own.
struct ThreadQueue : std::enable_shared_from_this<ThreadQueue> {
    explicit ThreadQueue(DWORD id) : threadId(id) { }

    const DWORD threadId;

    alignas(64) std::mutex mutex;
    // Set while a thread holds mutex through the queue's lock (QueueLock): one waiting for the
    // lock reads it, which leaves the line shared with the holder, instead of trying the lock
    // over and over, which takes the line from the holder at every try. A hint only: whoever
    // takes mutex otherwise leaves it clear.
    std::atomic<bool> lockHeld{false};
    std::condition_variable cv;

    // Guarded by mutex.
    std::vector<Posted> incoming;
    std::vector<SentCall*> sentIn;
    std::vector<Timer> timers;
    bool waiting = false; // the owner is blocked on cv
    int wakerCpu = -1; // the processor of the post that woke the owner last (-1: none or another kind)
    bool dead = false; // the thread has ended
    GuiDispatcher* dispatcher = nullptr;
    // The GUI thread: a wake is on its way or the dispatcher is still running and looks at the
    // queue again before it stops, so a post needs to wake nothing.
    bool wakePosted = false;
    // The GUI thread: the process's waker holds a wake due for this queue soon (posts that may
    // wait a little for their wake, see plat::SetPostWakeDelay).
    bool wakeDeferred = false;

    // Guarded by mutex: the lanes of the threads that post here (each poster adds its own), and
    // a count of their changes.
    std::vector<std::shared_ptr<PostLane>> lanes;
    unsigned lanesChanged = 0;

    // Read by every post through a lane, written seldom. sleeping: the owner stopped looking at
    // the lanes until woken, so a poster that finds it set after its post takes the lock and
    // wakes the owner (the owner sets it, then looks at the lanes once more; both sides fence,
    // so one of them sees the other). closed mirrors dead for posters without the lock.
    alignas(64) std::atomic<bool> sleeping{false};
    std::atomic<bool> closed{false};

    // Lets a batch notice sent messages without taking the lock for every posted message.
    alignas(64) std::atomic<int> sentCount{0};
    // Set with `incoming` going from empty to not (under mutex), cleared when the owner takes it:
    // an owner about to sleep looks at it for a moment without the lock.
    std::atomic<bool> hasIncoming{false};

    // Owner thread only: its last sleep ended by a post soon after it began, so it looks a moment
    // longer before the next one (a feed faster than a sleep and a wake).
    alignas(64) bool spinBeforeSleep = false;
    // Owner thread only: the post that woke it last ran on its processor.
    bool wakerSharesCpu = false;

    // Owner thread only: the target of the window message looked at last, so that a run of
    // messages for one window finds it without the registry's lock (dropped when the thread ends).
    HWND ownHwnd = 0;
    std::shared_ptr<Target> ownTarget;

    // Owner thread only: its copy of the lanes, as of lanesChanged == ownLanesChanged.
    std::vector<std::shared_ptr<PostLane>> ownLanes;
    unsigned ownLanesChanged = 0;

    // Owner thread only: posted messages taken out of the lanes and `incoming`, read from localPos on.
    std::vector<Posted> local;
    std::size_t localPos = 0;
    bool quitPending = false;
    int quitCode = 0;
};

// The calling thread's queue (made on first use).
ThreadQueue& CurrentQueue();
std::shared_ptr<ThreadQueue> CurrentQueueShared();
// The live target of a handle, or null.
std::shared_ptr<Target> FindTarget(HWND hwnd);
// The same on the thread that owns q, through q's own cache of the last target.
std::shared_ptr<Target> OwnTarget(ThreadQueue& q, HWND hwnd);

// Wakes the owner of q (Qt event for the GUI thread, the condition variable otherwise) unless
// it is awake already or a wake is on its way. Call with q.mutex held.
void WakeLocked(ThreadQueue& q);

// Makes the Qt-side dispatcher when q is the GUI thread's queue (owner thread only).
void EnsureGuiDispatcher(ThreadQueue& q);
// Delivers one message to its target on the calling thread, as DispatchMessage does.
LRESULT Deliver(ThreadQueue& q, const MSG& msg);

// Timers (timers.cpp). With q.mutex held: the next due time of a timer passing the filter,
// or INT64_MAX.
std::int64_t NextTimerDueLocked(const ThreadQueue& q, HWND hwndFilter = 0, UINT min = 0, UINT max = 0);
// Delivers WM_TIMER for every due timer of q (owner thread); returns how many.
int RunDueTimers(ThreadQueue& q);
// Finds the first due timer passing the filter; with remove it is rescheduled.
bool TakeDueTimer(ThreadQueue& q, HWND hwndFilter, UINT min, UINT max, bool remove, MSG* out);
// Drops the timers of a destroyed handle.
void DropTimersLocked(ThreadQueue& q, HWND hwnd);
// Every queue with a timer looks again at the clock (after the clock moved).
void WakeTimerQueues();
// Moves every timer's due time by shiftMs (a new clock was installed) and wakes its queue.
void ShiftTimers(std::int64_t shiftMs);
bool UsingSystemClock();

// Every live thread queue.
std::vector<std::shared_ptr<ThreadQueue>> AllQueues();

} // namespace plat::detail
