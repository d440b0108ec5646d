// Window links: list copies and masks, publishing to the main window, pulling on a notice.
#include "common/forms/synclist.h"

#include "common/contracts/hostservices.h"
#include "platform/core/messages.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace synclist_test {

namespace {

TEST(SyncList, AddDataMasksAndRefusesEmptyData)
{
    TSyncCtrl ctrl(nullptr);
    const int value = 7;
    EXPECT_TRUE(ctrl.AddData(33, sizeof value, &value));
    EXPECT_EQ(0x2u, ctrl.List()->Mask()); // 33 mod 32 = bit 1
    EXPECT_FALSE(ctrl.AddData(4, 0, &value));
    EXPECT_FALSE(ctrl.AddData(4, 4, nullptr));
    ASSERT_EQ(1, ctrl.List()->Count());
    TSyncItem* item = ctrl.List()->GetItem(0);
    EXPECT_NE(static_cast<const void*>(&value), item->Data); // a copy
    EXPECT_EQ(7, *static_cast<int*>(item->Data));
    EXPECT_EQ(nullptr, ctrl.List()->GetItem(1));
    EXPECT_EQ(nullptr, ctrl.List()->GetItem(-1));
    ctrl.ClearData();
    EXPECT_EQ(0, ctrl.List()->Count());
    EXPECT_EQ(0u, ctrl.List()->Mask());
}

TEST(SyncList, AssignCopiesItemsDeeplyAndKeepsEmptyOnes)
{
    TSyncList source;
    const char text[] = "2330";
    source.AppendCopy(TSyncItem{1, sizeof text, const_cast<char*>(text)});
    source.AppendCopy(TSyncItem{2, 0, nullptr});
    source.SetMask(0x6);

    TSyncList copy;
    copy.AppendCopy(TSyncItem{9, 1, const_cast<char*>("x")});
    copy.Assign(&source);
    ASSERT_EQ(2, copy.Count());
    EXPECT_EQ(0x6u, copy.Mask());
    EXPECT_STREQ("2330", static_cast<char*>(copy.GetItem(0)->Data));
    EXPECT_NE(source.GetItem(0)->Data, copy.GetItem(0)->Data);
    EXPECT_EQ(2, copy.GetItem(1)->Id);
    EXPECT_EQ(nullptr, copy.GetItem(1)->Data);
    copy.Assign(nullptr); // nothing
    EXPECT_EQ(2, copy.Count());

    copy.Move(1, 0);
    EXPECT_EQ(2, copy.GetItem(0)->Id);
    copy.Delete(5); // outside: nothing
    copy.Delete(0);
    ASSERT_EQ(1, copy.Count());
    copy.Remove(copy.GetItem(0));
    EXPECT_EQ(0, copy.Count());
}

// A main window that answers the frame questions and records the links it gets.
class SyncHost : public ::testing::Test {
protected:
    void SetUp() override
    {
        Main = CreateForm<TForm>();
        Application->SetMainForm(Main);
        Main->HookWindowProc([this](UINT msg, WPARAM w, LPARAM l, LRESULT& result) {
            if (msg == deskapi::VNTR_GETMDIFORM) {
                result = reinterpret_cast<LRESULT>(FrameAnswer);
                return true;
            }
            if (msg == deskapi::VNTR_GETMDICHILD) {
                result = reinterpret_cast<LRESULT>(ChildAnswer);
                return true;
            }
            if (msg == VNTR_SYNCLINK) {
                auto* r = reinterpret_cast<TSyncLinkRecord*>(l);
                Links.push_back(*r);
                LinkCount = r->List->Count();
                (void)w;
                result = 0;
                return true;
            }
            return false;
        });
    }
    void TearDown() override
    {
        Application->SetMainForm(nullptr);
        delete Main;
    }

    TForm* Main = nullptr;
    TForm* FrameAnswer = nullptr;
    TForm* ChildAnswer = nullptr;
    std::vector<TSyncLinkRecord> Links;
    int LinkCount = 0;
};

TEST_F(SyncHost, BroadcastNamesTheFramesTheHostAnswers)
{
    TForm frame;
    TForm child;
    FrameAnswer = &frame;
    ChildAnswer = &child;
    TForm source;
    TSyncCtrl ctrl(&source);
    EXPECT_EQ(&frame, ctrl.MDIForm());
    EXPECT_EQ(&child, ctrl.MDIChild());
    const int v = 1;
    ctrl.AddData(1, sizeof v, &v);
    ASSERT_TRUE(ctrl.Broadcast());
    ASSERT_EQ(1u, Links.size());
    EXPECT_EQ(&source, Links[0].Source);
    EXPECT_EQ(&frame, Links[0].Frame);
    EXPECT_EQ(&child, Links[0].Child);
    EXPECT_EQ(1, LinkCount);

    EXPECT_FALSE(TSyncCtrl(nullptr).Broadcast());
}

TEST_F(SyncHost, WithoutFramesTheOwnerFormStandsInAndTheGapIsTraced)
{
    plat::test::DebugCapture capture;
    TForm owner;
    auto* source = new TForm(&owner); // freed by its owner
    source->SetName("Board1");
    TSyncCtrl ctrl(source);
    EXPECT_EQ(nullptr, ctrl.MDIForm());
    EXPECT_EQ(&owner, ctrl.MDIChild());
    EXPECT_TRUE(capture.Contains("<DeskHost><SyncCtrl><SourceName=Board1><No MDIForm"));
    EXPECT_TRUE(capture.Contains("<SourceName=Board1><No MDIChild"));

    TForm alone;
    TSyncCtrl self(&alone);
    EXPECT_EQ(&alone, self.MDIChild());
}

TEST(SyncReceive, PullsEveryItemAndCallsTheHandlerForThoseWithData)
{
    TSyncList mailbox;
    const char a[] = "2330";
    mailbox.AppendCopy(TSyncItem{1, sizeof a, const_cast<char*>(a)});
    mailbox.AppendCopy(TSyncItem{3, 0, nullptr});
    std::vector<LPARAM> requests;
    HWND source = plat::CreateMessageTarget([&](HWND, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg != VNTR_SYNCPULL)
            return 0;
        requests.push_back(l);
        if (w == VNTR_SYNCCOUNT)
            return mailbox.Count();
        return reinterpret_cast<LRESULT>(mailbox.GetItem(static_cast<int>((l >> 16) & 0xFFFF)));
    });

    TSyncCtrl ctrl(nullptr);
    EXPECT_FALSE(ctrl.ReceiveSync(nullptr));
    TSyncNotice notice{source, 2, 0xA};
    EXPECT_FALSE(ctrl.ReceiveSync(&notice)); // no handler
    std::vector<std::string> got;
    ctrl.OnSyncData = [&](TSyncItem* item) { got.emplace_back(static_cast<char*>(item->Data)); };
    EXPECT_TRUE(ctrl.ReceiveSync(&notice));
    EXPECT_EQ(std::vector<std::string>{"2330"}, got);
    EXPECT_EQ(2, ctrl.List()->Count());
    EXPECT_EQ(0xAu, ctrl.List()->Mask());
    EXPECT_EQ((std::vector<LPARAM>{2, 2, (1 << 16) | 2}), requests);

    mailbox.Clear();
    got.clear();
    EXPECT_TRUE(ctrl.ReceiveSync(&notice)); // nothing to pull: no call, still true
    EXPECT_TRUE(got.empty());
    DestroyWindow(source);
}

} // namespace

} // namespace synclist_test
