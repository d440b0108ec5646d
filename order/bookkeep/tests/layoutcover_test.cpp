// The report pop-up settings cover over the real TicketPrefs of a fixture root: the defaults of
// a configuration without [PopupWindow], the out-of-range kinds of the kind-indexed keys, the
// checks of the sound-file setter in their order, and the restore from the shipped defaults.
#include "common/bindings/vantoroplatform.h"
#include "common/forms/orderlayoutcover.h"

#include "platform/ui/messagebox.h"
#include "testsupport/orderlinkfixture.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace layoutcover_test {

namespace {

using plat::test::MessageBoxRecorder;

// Each test calls Open first and only then builds its cover, because the cover works through the
// platform binding that Open creates last. TearDown undoes this in reverse.
class LayoutCover : public plat::test::OrderRootFixture {
protected:
    // The user's and the default configuration, then TicketPrefs loaded over them.
    void Open(const std::string& user, const std::string& defaults = std::string())
    {
        // An empty text writes no file at all, so a test that passes only the user text runs
        // without a defaults file from here.
        if (!user.empty())
            Root.Write("CommonLib/OrderInitialSetup/OrdConfig.ini", user);
        if (!defaults.empty())
            Root.Write("CommonLib/OrderInitialSetup/OrdConfig_d.ini", defaults);
        // A fatal assertion inside a helper only leaves that helper. The wrapper makes Open return
        // too, so no binding is made over a host that failed to open.
        ASSERT_NO_FATAL_FAILURE(OpenDeskHost({"CommonLib/DeskApi.so", "CommonLib/TicketPrefs.so"}));
        ASSERT_NO_FATAL_FAILURE(LoadPrefs());
        // The cover reaches TicketPrefs through the platform binding, as a module does.
        platform_ = std::make_unique<TVantoroPlatform>();
    }
    void TearDown() override
    {
        // The binding goes before the host it reaches TicketPrefs through.
        platform_.reset();
        CloseDeskHost();
    }

    std::unique_ptr<TVantoroPlatform> platform_;
};

TEST_F(LayoutCover, WithoutItsSectionEveryPopUpIsOnForTwentySecondsAndOneReport)
{
    // The file has a [Property] section only, so the pop-up values below are defaults, while
    // BatchOptionMode is a value it really sets.
    ASSERT_NO_FATAL_FAILURE(Open("[Property]\nBatchOptionMode=1\n"));
    COrderLayoutCover cover(0);
    EXPECT_TRUE(cover.GetShowReport());
    EXPECT_TRUE(cover.GetPopupOrder());
    EXPECT_TRUE(cover.GetPopupError());
    EXPECT_TRUE(cover.GetPopupMatch());
    EXPECT_TRUE(cover.GetPopupBook());
    EXPECT_TRUE(cover.GetPopupDelChg());
    EXPECT_FALSE(cover.GetCheckAcctReport());
    EXPECT_TRUE(cover.GetBatchOptionMode());
    for (int kind : {0, 1}) {
        EXPECT_TRUE(cover.GetAutoClose(kind));
        EXPECT_EQ(20, cover.GetWaitTime(kind));
        EXPECT_EQ(1, cover.GetShowCount(kind));
    }
    // Each setter writes its own key of its kind.
    cover.SetPopupMatch(false);
    // Kind 0 maps to the ORptRT keys and kind 1 to the MRptRT keys: this call lands in
    // WaitTimeMRptRT and leaves kind 0 at 20.
    cover.SetWaitTime(1, 7);
    cover.SetShowCount(0, 3);
    cover.SetAutoClose(1, false);
    EXPECT_FALSE(cover.GetPopupMatch());
    EXPECT_EQ(7, Stored("PopupWindow", "WaitTimeMRptRT", 0));
    EXPECT_EQ(20, cover.GetWaitTime(0));
    EXPECT_EQ(3, Stored("PopupWindow", "ShowCountORptRT", 0));
    EXPECT_EQ(0, Stored("PopupWindow", "AutoCloseMRptRT", 0));
    EXPECT_TRUE(cover.GetAutoClose(0));
}

TEST_F(LayoutCover, KindsOutOfRangeAnswerByOperation)
{
    // Kind 0 gets 9 and 4, unlike the defaults 20 and 1, and kind 1 stays unset, so a stray write
    // to either kind would show at the end.
    ASSERT_NO_FATAL_FAILURE(Open("[PopupWindow]\nWaitTimeORptRT=9\nShowCountORptRT=4\n"));
    COrderLayoutCover cover(0);
    MessageBoxRecorder boxes;
    struct Case {
        const char* what;
        int kind;
        int result;
        bool message;
    };
    // Kind 2 gives -1 for the wait time and the count but 0 for auto-close, and the wait time
    // alone raises no box. Kind -1 gives 0 silently in all three.
    const Case gets[] = {
        {"wait", 2, -1, false},  {"wait", -1, 0, false}, {"count", 2, -1, true},
        {"count", -1, 0, false}, {"close", 2, 0, true},  {"close", -1, 0, false},
    };
    for (const Case& c : gets) {
        boxes.Clear();
        const std::string what = c.what;
        // The bool of GetAutoClose becomes 0 or 1 so that one result column serves all three
        // getters.
        const int got = what == "wait" ? cover.GetWaitTime(c.kind)
            : what == "count"          ? cover.GetShowCount(c.kind)
                                       : int(cover.GetAutoClose(c.kind));
        EXPECT_EQ(c.result, got) << c.what << " " << c.kind;
        EXPECT_EQ(c.message ? 1 : 0, boxes.Count()) << c.what << " " << c.kind;
        if (c.message) {
            EXPECT_EQ("Out of range!", boxes.Last().text);
            EXPECT_EQ("ERROR", boxes.Last().caption);
            EXPECT_EQ(HWND(0), boxes.Last().owner);
        }
    }
    boxes.Clear();
    // The return value does not tell whether something was stored: kind -1 answers true, yet both
    // wait times are unchanged below.
    EXPECT_FALSE(cover.SetWaitTime(2, 5));
    EXPECT_TRUE(cover.SetWaitTime(-1, 5));
    EXPECT_EQ(0, boxes.Count());
    cover.SetShowCount(2, 5);
    cover.SetAutoClose(2, false);
    // The boxes are not cleared between these checks: kind 2 adds one per setter, and the count
    // staying at 2 afterwards shows that kind -1 adds none.
    EXPECT_EQ(2, boxes.Count());
    cover.SetShowCount(-1, 5);
    cover.SetAutoClose(-1, false);
    EXPECT_EQ(2, boxes.Count());
    // Nothing was written by any of them.
    EXPECT_EQ(9, cover.GetWaitTime(0));
    EXPECT_EQ(4, cover.GetShowCount(0));
    EXPECT_EQ(20, cover.GetWaitTime(1));
    EXPECT_EQ(1, cover.GetShowCount(1));
}

TEST_F(LayoutCover, SoundFileChecksInTheirOrder)
{
    // Slot 1 starts with a known name, so a refused call that still wrote to it would be noticed.
    ASSERT_NO_FATAL_FAILURE(Open("[System]\nAudioFileName1=old.wav\n"));
    COrderLayoutCover cover(0);
    MessageBoxRecorder boxes;
    const std::string path = "/snd/ok.wav";
    // The second row breaks several rules at once and so fixes which check wins. Sizes 258 and 259
    // are the two sides of the upper limit.
    const struct {
        int slot;
        const char* text;
        std::size_t size;
        const char* message; // null: accepted
    } cases[] = {
        {1, path.c_str(), 259, "Buffer Size 不可大於小於 MAX_PATH!"},
        {9, nullptr, 300, "Buffer Size 不可大於小於 MAX_PATH!"}, // the size is checked first
        {1, nullptr, 10, "FileName 為 NULL pointer!"},
        {1, path.c_str(), 0, "Buffer Size 不可為 0!"},
        {1, "", 10, "FileName 內容是空的!"},
        {7, path.c_str(), 10, "參數一的數值不可小於0或大於7!"},
        {-1, path.c_str(), 10, "參數一的數值不可小於0或大於7!"},
        {2, path.c_str(), 258, nullptr},
        {3, path.c_str(), 5, nullptr},
    };
    for (const auto& c : cases) {
        boxes.Clear();
        const char* result = cover.SetAudioFileName(c.slot, c.text, c.size);
        if (c.message) {
            EXPECT_EQ(nullptr, result) << c.message;
            // Fatal, since the next lines read the last recorded box.
            ASSERT_EQ(1, boxes.Count()) << c.message;
            EXPECT_EQ(c.message, boxes.Last().text);
            EXPECT_EQ("下單訊息(M) - 設定失敗", boxes.Last().caption);
        } else {
            // Both sides are const char*, so this compares addresses: success hands back the
            // caller's own pointer.
            EXPECT_EQ(c.text, result);
            EXPECT_EQ(0, boxes.Count());
        }
    }
    EXPECT_EQ("old.wav", cover.GetAudioFileName(1));
    EXPECT_EQ(path, cover.GetAudioFileName(2));
    // The size 5 given for slot 3 cut the 11-character path to its first five characters.
    EXPECT_EQ("/snd/", cover.GetAudioFileName(3)); // at most the given size
    char buffer[8];
    // Eight bytes hold seven characters and the terminating null, hence "/snd/ok".
    EXPECT_STREQ("/snd/ok", cover.GetAudioFileName(2, buffer, sizeof buffer));
    EXPECT_EQ(nullptr, cover.GetAudioFileName(2, nullptr, 8));
}

TEST_F(LayoutCover, DefaultsComeBackFromTheShippedFile)
{
    // The shipped 15 differs from the user's 9 and from the built-in 20, so the final check can
    // only pass with the value from the defaults file.
    ASSERT_NO_FATAL_FAILURE(
        Open("[PopupWindow]\nPopupOrder=1\nWaitTimeORptRT=9\n", "[PopupWindow]\nPopupOrder=0\nWaitTimeORptRT=15\n"));
    COrderLayoutCover cover(0);
    EXPECT_TRUE(cover.GetPopupOrder());
    cover.RestoreDefaults();
    // The same cover object sees the restored values, without being built again.
    EXPECT_FALSE(cover.GetPopupOrder());
    EXPECT_EQ(15, cover.GetWaitTime(0));
}

} // namespace

} // namespace layoutcover_test
