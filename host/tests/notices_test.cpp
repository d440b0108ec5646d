// Host notices: the registries, the idle tick on a driven one-second timer, and the link relay
// with its queue and loop test.
#include "host/services/notices.h"

#include "common/contracts/hostservices.h"
#include "common/forms/synclist.h"
#include "platform/core/messages.h"
#include "platform/core/timers.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace notices_test {

namespace {

// Exercises THostNotices with plain function callbacks for the popup, view and idle registries,
// and with live windows for the link relay. The callbacks capture nothing, so they reach the
// running test through file-level pointers, which a test sets before it dispatches anything. A
// link starts in Publish, goes through Relay to the target's window procedure, and from there the
// target's sync controller asks the host window for the items, which Notices->Pull answers.
// Reactions can publish again while that delivery is still on the stack, and this nesting is what
// the loop and queue tests depend on.
std::vector<std::string>* g_log = nullptr;

// Logs the record's text and the op, so "second:2" proves both which record was called and which
// op reached it. The data pointer must be a C string.
void PopupA(TComponent*, BYTE op, void* data)
{
    g_log->push_back(std::string(static_cast<const char*>(data)) + ":" + std::to_string(op));
}

void ViewChanged(TForm*, void* item, void* data)
{
    g_log->push_back(std::string(static_cast<const char*>(data)) + ":" + static_cast<const char*>(item));
}

TEST(HostNotices, ASecondRegistrationOfAKeyReplacesItsEntry)
{
    std::vector<std::string> log;
    g_log = &log;
    THostNotices notices(0);
    int key1 = 0, key2 = 0;
    TPopupFormNoticeRecord first{PopupA, const_cast<char*>("first")};
    TPopupFormNoticeRecord second{PopupA, const_cast<char*>("second")};
    TPopupFormNoticeRecord other{PopupA, const_cast<char*>("other")};
    TPopupFormNoticeRecord silent{nullptr, nullptr};
    notices.SetPopupNotice(&key1, &first);
    notices.SetPopupNotice(&key2, &other);
    notices.SetPopupNotice(&key1, &second);
    notices.SetPopupNotice(&key2, &silent); // stored, skipped when dispatching
    // Four registrations over two keys leave two entries, and the one with a null callback still
    // counts.
    EXPECT_EQ(2, notices.PopupNoticeCount());
    notices.NotifyPopup(nullptr, 2);
    // "first" and "other" are missing because their records were replaced under the same keys, not
    // because dispatch stopped early.
    EXPECT_EQ(std::vector<std::string>{"second:2"}, log);

    // A null record removes the key's entry, which leaves only the silent one of key2.
    notices.SetPopupNotice(&key1, nullptr);
    notices.SetPopupNotice(&key1, nullptr); // nothing left to remove
    EXPECT_EQ(1, notices.PopupNoticeCount());

    log.clear();
    TViewChangedRecord view{ViewChanged, const_cast<char*>("v")};
    notices.SetViewChangedNotice(&key1, &view);
    TForm frame;
    notices.NotifyViewChanged(&frame, const_cast<char*>("Main"));
    // A null form or a null item reaches no callback, so the log keeps the single line of the call
    // before.
    notices.NotifyViewChanged(nullptr, const_cast<char*>("Main"));
    notices.NotifyViewChanged(&frame, nullptr);
    EXPECT_EQ(std::vector<std::string>{"v:Main"}, log);
}

struct IdleCalls {
    std::vector<std::int64_t> at; // clock time of each call, in seconds since the last input
};

plat::test::DrivenClock* g_clock = nullptr;
// Clock time in milliseconds of the last simulated input. It must be set whenever idleSeconds goes
// back to 0, or the recorded seconds would count from an older input.
std::int64_t g_inputAt = 0;

void Idle(std::int32_t, void* data)
{
    static_cast<IdleCalls*>(data)->at.push_back((g_clock->NowMs() - g_inputAt) / 1000);
}

TEST(HostNotices, IdleEntriesFireAfterTheirSecondsOnTheOneSecondTimer)
{
    plat::test::DrivenClock clock;
    g_clock = &clock;
    THostNotices notices(0);
    std::int32_t idleSeconds = 0;
    // The counter belongs to the test, but IdleTick changes it in place. The test itself only
    // resets it, and each WM_TIMER advances it through this handler.
    HWND timer = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM, LPARAM) -> LRESULT {
        if (msg == WM_TIMER)
            notices.IdleTick(idleSeconds);
        return 0;
    });
    ASSERT_NE(0u, SetTimer(timer, 1, 1000));

    IdleCalls minute, zero;
    int keyMinute = 0, keyZero = 0;
    deskapi::TIdleRegistration regMinute{&keyMinute, 60, Idle, &minute};
    deskapi::TIdleRegistration regZero{&keyZero, 0, Idle, &zero};
    deskapi::TIdleRegistration noCallback{&keyZero, 5, nullptr, nullptr};
    EXPECT_EQ(0, notices.SetIdleNotice(&keyMinute, &regMinute));
    EXPECT_EQ(0, notices.SetIdleNotice(&keyZero, &regZero));
    // A registration without a callback is refused with 2 and leaves the key's earlier entry
    // alone: regZero still fires below.
    EXPECT_EQ(2, notices.SetIdleNotice(&keyZero, &noCallback));

    g_inputAt = clock.NowMs(); // the last input: the counter was just reset
    // Steps of 1000 ms give 60 separate ticks. The entry needs more than its 60 seconds, so
    // nothing has fired yet.
    clock.Advance(60 * 1000, 1000);
    EXPECT_TRUE(minute.at.empty());
    clock.Advance(1000);
    EXPECT_EQ(std::vector<std::int64_t>{61}, minute.at); // the 61st tick
    clock.Advance(60 * 1000, 1000);
    // The wait starts again after a call: 61 + 60 = 121. The zero-second entry, in contrast, does
    // not repeat during the same 121 ticks.
    EXPECT_EQ((std::vector<std::int64_t>{61, 121}), minute.at);
    EXPECT_EQ(std::vector<std::int64_t>{1}, zero.at); // once, at the first tick

    // Input resets every entry.
    idleSeconds = 0;
    g_inputAt = clock.NowMs();
    minute.at.clear();
    zero.at.clear();
    clock.Advance(61 * 1000, 1000);
    EXPECT_EQ(std::vector<std::int64_t>{61}, minute.at);
    EXPECT_EQ(std::vector<std::int64_t>{1}, zero.at);

    // Disabled entries stay in the list and come back with their first registration.
    EXPECT_EQ(0, notices.SetIdleNotice(&keyMinute, nullptr));
    int unknown = 0;
    // Disabling a key that was never registered returns 3, which tells it apart from the 0 of a
    // known key.
    EXPECT_EQ(3, notices.SetIdleNotice(&unknown, nullptr));
    deskapi::TIdleRegistration again{&keyMinute, 1, Idle, &zero};
    idleSeconds = 0;
    g_inputAt = clock.NowMs();
    minute.at.clear();
    zero.at.clear();
    clock.Advance(61 * 1000, 1000);
    EXPECT_TRUE(minute.at.empty());
    // Returns 1 for an entry that was switched back on. The 1 second and the &zero data of this
    // registration are ignored, as the call at 61 in minute.at shows.
    EXPECT_EQ(1, notices.SetIdleNotice(&keyMinute, &again));
    EXPECT_EQ(2, notices.IdleNoticeCount());
    idleSeconds = 0;
    g_inputAt = clock.NowMs();
    clock.Advance(61 * 1000, 1000);
    EXPECT_EQ(std::vector<std::int64_t>{61}, minute.at); // 60 seconds and its own callback

    // A wrapped counter only starts again.
    idleSeconds = -1;
    notices.IdleTick(idleSeconds);
    EXPECT_EQ(0, idleSeconds);

    // The window's handler refers to notices and idleSeconds, both locals, so the timer and window
    // must go before the test returns.
    KillTimer(timer, 1);
    DestroyWindow(timer);
}

// A module window that follows links: it pulls the items from the notice's window and, when
// told to, publishes data of its own while it handles the link.
class LinkedWindow {
public:
    explicit LinkedWindow(const char* name)
    {
        Form = CreateForm<TForm>();
        Form->SetName(name);
        Form->SetCaption(name);
        Sync = std::make_unique<TSyncCtrl>(nullptr);
        Sync->OnSyncData = [this](TSyncItem* item) {
            // The id is recorded before React runs, so a link that React publishes in turn finds
            // it already listed.
            Received.push_back(item->Id);
            if (React)
                React(item);
        };
        Form->HookWindowProc([this](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
            if (msg != VNTR_SYNCLINK)
                return false;
            // A child's message carries a TSyncNotice in its LPARAM, while a frame gets a
            // TSyncLinkRecord under the same message.
            Sync->ReceiveSync(reinterpret_cast<TSyncNotice*>(l));
            result = 0;
            return true;
        });
    }
    // The form goes first, while Sync, which its hook uses, is still alive; the members are
    // destroyed after this body.
    ~LinkedWindow() { delete Form; }

    TForm* Form;
    std::unique_ptr<TSyncCtrl> Sync;
    std::vector<int> Received;
    std::function<void(TSyncItem*)> React;
};

class LinkRelay : public ::testing::Test {
protected:
    void SetUp() override
    {
        Host = plat::CreateMessageTarget([this](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == VNTR_SYNCPULL)
                return Notices->Pull(w, l);
            return 0;
        });
        // Needs the window handle, so it comes after Host. The handler above dereferences Notices,
        // so no pull may arrive before this line.
        Notices = std::make_unique<THostNotices>(Host);
    }
    void TearDown() override
    {
        Notices.reset();
        DestroyWindow(Host);
    }

    // Publishes one item of id from source, linked to child (no frame), as a sync controller does.
    void Publish(TForm* source, TForm* child, int id, const char* text)
    {
        // The list dies when Publish returns, yet a queued link is delivered later, so the relay
        // has to work from its own copy.
        TSyncList list;
        // The size includes the terminating zero: "2330" is passed as 5 bytes.
        list.AppendCopy(TSyncItem{id, static_cast<std::int32_t>(std::strlen(text) + 1), const_cast<char*>(text)});
        // One bit per id modulo 32: id 5 sets 0x20, and id 37 would set the same bit.
        list.SetMask(1u << (id % 32));
        TSyncLinkRecord record{source, nullptr, child, &list};
        Notices->Relay(&record);
    }

    HWND Host = 0;
    std::unique_ptr<THostNotices> Notices;
};

TEST_F(LinkRelay, AChildWithoutFramePullsTheItemsFromTheHost)
{
    LinkedWindow source("Source"), child("Child");
    Publish(source.Form, child.Form, 5, "2330");
    EXPECT_EQ(std::vector<int>{5}, child.Received);
    // The delivered list can still be pulled after Relay has returned, although the source's own
    // list is gone.
    EXPECT_EQ(1, Notices->Pull(VNTR_SYNCCOUNT, 0));
    EXPECT_NE(0, Notices->Pull(VNTR_SYNCITEM, 0));
    EXPECT_EQ(0, Notices->Pull(VNTR_SYNCITEM, 1 << 16)); // beyond the list: null
    EXPECT_FALSE(Notices->Busy());
}

TEST_F(LinkRelay, ALinkWithTheSameIdWhileDeliveringIsOneLoopMessageAndIsDropped)
{
    plat::test::MessageBoxRecorder boxes;
    LinkedWindow a("WindowA"), b("WindowB");
    // b answers every link by publishing the same id back to a: a loop.
    b.React = [&](TSyncItem*) { Publish(b.Form, a.Form, 5, "1101"); };
    a.React = [&](TSyncItem*) { Publish(a.Form, b.Form, 5, "2330"); };
    // b records 5 and publishes 5 to a while the first delivery is still running. That second link
    // ends in the one message box, so a receives nothing and its React never runs.
    Publish(a.Form, b.Form, 5, "2330");
    EXPECT_EQ(1, boxes.Count());
    EXPECT_NE(std::string::npos, boxes.Last().caption.find(Application->Title()));
    EXPECT_EQ(std::vector<int>{5}, b.Received);
    EXPECT_TRUE(a.Received.empty());
    EXPECT_FALSE(Notices->Busy());
}

TEST_F(LinkRelay, ALinkWithAnotherIdIsQueuedAndDeliveredAfterTheCurrentOne)
{
    plat::test::MessageBoxRecorder boxes;
    LinkedWindow a("WindowA"), b("WindowB"), c("WindowC");
    std::vector<std::string> order;
    b.React = [&](TSyncItem*) {
        order.push_back("b gets 5");
        Publish(b.Form, c.Form, 6, "TXF");
        order.push_back("b published 6");
    };
    c.React = [&](TSyncItem*) { order.push_back("c gets 6"); };
    Publish(a.Form, b.Form, 5, "2330");
    EXPECT_EQ(0, boxes.Count());
    // "b published 6" before "c gets 6" shows that the nested Publish returned without delivering;
    // c's turn came once b's handler was finished.
    EXPECT_EQ((std::vector<std::string>{"b gets 5", "b published 6", "c gets 6"}), order);
}

TEST_F(LinkRelay, AFrameGetsTheRecordItselfAndAClosedTargetGetsNothing)
{
    TForm* frame = CreateForm<TForm>();
    TSyncLinkRecord seen{};
    int seenItems = 0;
    frame->HookWindowProc([&](UINT msg, WPARAM, LPARAM l, LRESULT& result) {
        if (msg != VNTR_SYNCLINK)
            return false;
        seen = *reinterpret_cast<TSyncLinkRecord*>(l);
        // Counted while the message is being handled, because the list belongs to the host and may
        // not outlast the delivery.
        seenItems = seen.List->Count();
        result = 0;
        return true;
    });
    LinkedWindow source("Source");
    TSyncList list;
    list.AppendCopy(TSyncItem{1, 2, const_cast<char*>("x")});
    TSyncLinkRecord record{source.Form, frame, nullptr, &list};
    Notices->Relay(&record);
    EXPECT_EQ(source.Form, seen.Source);
    EXPECT_NE(&list, seen.List); // the host's copy
    EXPECT_EQ(1, seenItems);

    delete frame;
    // Cleared so that a value left from the first delivery cannot hide or imitate a second one.
    seen = TSyncLinkRecord{};
    Notices->Relay(&record); // the frame is gone: dropped
    EXPECT_EQ(nullptr, seen.Source);
    Notices->Relay(nullptr);
}

} // namespace

} // namespace notices_test
