// Apply on each page of the order settings dialog, with the real BookKeep passing the change
// notices on to two registered order forms: which notices, in which order, with which record
// bytes, and whether Apply stays available afterwards.
#include "modules/ticketsetup/tests/setuphost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/messagebox.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace applynotices_test {

namespace {

using setuptest::NoticeForm;

class ApplyNotices : public setuptest::SetupHost {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages("[FIELDCONFIG]\nOrders=0\nFills=5\nLost=-1\nAll=20\n")));
        Forms.push_back(std::make_unique<NoticeForm>("TTAccountForm1"));
        Forms.push_back(std::make_unique<NoticeForm>("TTAccountForm2"));
        NewDialog();
    }
};

TEST_F(ApplyNotices, EachPageTellsBothFormsItsNoticesInOrder)
{
    plat::test::MessageBoxRecorder boxes;
    const struct {
        int page;
        std::function<void(TOrderCfgSetup*)> prepare;
        std::vector<std::string> notices;
        bool applyAfter;
    } cases[] = {
        // The column sub-page of grid 5 (the grid below 0 is not offered).
        {0, [](TOrderCfgSetup* d) { d->ComboBox1->SetItemIndex(1); }, {"0:1000", "0:1001/5"}, false},
        // The font sub-page without TypeFace's form: nothing to apply.
        {0, [](TOrderCfgSetup* d) { d->ShowAtTab(1, 0); }, {}, false},
        {1, nullptr, {"1:1002", "2:1001"}, false},
        {2, nullptr, {}, false},
        {3, nullptr, {"1:1002"}, false},
        {4, nullptr, {}, false},
        {5, nullptr, {"6:1000"}, true},
        {6, nullptr, {}, false},
        {7, nullptr, {"2:1000", "2:1001"}, false},
        {9, nullptr, {}, false},
        {10, nullptr, {}, false},
        {11, nullptr, {}, false},
        {12, nullptr, {}, false},
        {13, nullptr, {"4:1002"}, false},
        // No leader accounts on the favourites page: nothing is written or told.
        {14, nullptr, {}, false},
    };
    ASSERT_EQ(3, Dialog->ComboBox1->ItemCount());
    for (const auto& c : cases) {
        SCOPED_TRACE("page " + std::to_string(c.page));
        ShowPage(c.page);
        if (c.prepare)
            c.prepare(Dialog);
        EXPECT_TRUE(Dialog->Button3->isEnabled());
        for (auto& form : Forms)
            form->heard.clear();
        Dialog->Button3->Click();
        EXPECT_EQ(c.notices, Forms[0]->heard);
        EXPECT_EQ(c.notices, Forms[1]->heard);
        EXPECT_EQ(c.applyAfter, Dialog->Button3->isEnabled());
    }
    // The only message: the group page needs the order log-in.
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("請先登入下單！", boxes.Last().text);
}

TEST_F(ApplyNotices, PasswordPageWithoutAccountsSaysSoOnceAndLeavesApplyOff)
{
    plat::test::MessageBoxRecorder boxes;
    ShowPage(8);
    ASSERT_EQ(1, boxes.Count());
    EXPECT_EQ("尚未登入或無任何下單帳號", boxes.Last().text);
    EXPECT_EQ("下單訊息 - 無法變更", boxes.Last().caption);
    EXPECT_FALSE(Dialog->Button3->isEnabled());
    EXPECT_FALSE(Dialog->ComboBox2->isEnabled());
    // Any other page makes Apply available again.
    ShowPage(5);
    EXPECT_TRUE(Dialog->Button3->isEnabled());
}

TEST_F(ApplyNotices, SetupMessagesDriveApply)
{
    const struct {
        UINT msg;
        WPARAM w;
        bool enabled;
    } cases[] = {{1064, 0, true}, {1056, 0, false}, {1056, 1, true}};
    auto changed = reinterpret_cast<bool (*)()>(GetProcAddress(Prefs, "GetValueChanged"));
    ASSERT_NE(nullptr, changed);
    Dialog->SetModified(false);
    for (const auto& c : cases) {
        SendMessage(Dialog->Handle(), c.msg, c.w, 0);
        EXPECT_EQ(c.enabled, Dialog->Button3->isEnabled()) << c.msg << " " << c.w;
        EXPECT_EQ(c.enabled, changed()) << "TicketPrefs follows Apply";
    }
}

} // namespace

} // namespace applynotices_test
