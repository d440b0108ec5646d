// Page 2 of the order settings dialog over the real TicketPrefs: the forced error pop-up, the
// timing editors per report class with Apply's range checks, the sound rows, and exactly which
// keys of the order configuration an Apply writes (read back by Python's configparser).
#include "modules/ticketsetup/tests/setuphost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/edit.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/updown.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace reportprompts_test {

namespace {

using Ini = std::map<std::string, std::string>;

// Each test opens page 2 with its own set-up lines, acts on the dialog's controls, then clicks
// Button3, which is Apply. OpenWith keeps a snapshot of OrdConfig.ini in before_, and Changed
// compares the file with it later, so a test can state exactly which keys an Apply touched.
// OpenWith therefore has to run before Changed means anything.
class ReportPrompts : public setuptest::SetupHost {
protected:
    void OpenWith(const std::string& more = std::string())
    {
        // The extra lines land after the [APLAYOUT] keys, so text passed in has to start with its
        // own section header.
        ASSERT_NO_FATAL_FAILURE(Open(setuptest::AllPages(more)));
        NewDialog();
        ShowPage(2);
        // Taken after the page is shown, so whatever opening writes does not count as a change by
        // Apply.
        before_ = Read();
    }
    Ini Read() const
    {
        plat::test::PythonIni ini(SetupFile("OrdConfig.ini"), false);
        Ini all;
        for (const std::string& section : ini.Sections())
            for (const auto& [key, value] : ini.ItemsOf(section))
                all[section + "/" + key] = value;
        return all;
    }
    // The keys an Apply changed since the page opened.
    Ini Changed() const
    {
        Ini changed;
        const Ini after = Read();
        // The loop walks the later file, so a key that was removed, or rewritten with the same
        // value, does not appear in the result.
        for (const auto& [key, value] : after)
            if (auto it = before_.find(key); it == before_.end() || it->second != value)
                changed[key] = value;
        return changed;
    }
    Ini before_;
};

TEST_F(ReportPrompts, ForcedErrorPopupStaysOnWithTheMasterSwitchOff)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith("[VenderCommand]\nForceShowErrRpt=1\n"));
    ASSERT_TRUE(Dialog->CheckBox1->Checked());
    EXPECT_FALSE(Dialog->PopupBoxes[1]->isEnabled());
    // Turns the master switch off. Box 0 loses its check with it, while box 1 is held on by
    // ForceShowErrRpt=1.
    Dialog->CheckBox1->click();
    EXPECT_TRUE(Dialog->PopupBoxes[1]->Checked());
    EXPECT_FALSE(Dialog->PopupBoxes[1]->isEnabled());
    EXPECT_FALSE(Dialog->PopupBoxes[0]->Checked());
    modulewindows::Shot(Dialog, "ticketsetup_page2.png");
    Dialog->Button3->Click();
    const Ini changed = Changed();
    // The "?" makes a missing key fail the comparison instead of letting at() throw.
    EXPECT_EQ("0", changed.count("PopupWindow/ShowReport") ? changed.at("PopupWindow/ShowReport") : "?");
    EXPECT_FALSE(changed.count("PopupWindow/PopupError"));
    // PopupError was already 1 when the page opened, so it is absent from Changed and has to be
    // read from the whole file.
    EXPECT_EQ("1", Read()["PopupWindow/PopupError"]);
}

TEST_F(ReportPrompts, ApplyChecksTheTimingEditors)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    // Created after the page is open, so it counts the boxes of the Apply clicks alone.
    plat::test::MessageBoxRecorder boxes;
    const struct {
        const char* wait;
        const char* rows;
        const char* message; // empty: accepted
        const char* waitAfter;
        const char* rowsAfter;
    } cases[] = {
        {"181", "5", "上限秒數為180秒，請重新確認!", "20", "5"},
        {"30", "101", "上限筆數為100筆，請重新確認!", "30", "1"},
        {"", "5", "回報視窗關閉時間必須 大於等於0或 小於180秒", "", "5"},
        {"30", "0", "", "30", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.wait) + "/" + c.rows);
        boxes.Clear();
        Dialog->Edit1->SetText(c.wait);
        Dialog->Edit2->SetText(c.rows);
        // Read again for each case, just before the click, so a refused Apply is shown to write
        // nothing at all, not even the editor that was in range.
        const Ini before = Read();
        Dialog->Button3->Click();
        EXPECT_EQ(c.waitAfter, Dialog->Edit1->Text());
        EXPECT_EQ(c.rowsAfter, Dialog->Edit2->Text());
        if (*c.message) {
            ASSERT_EQ(1, boxes.Count());
            EXPECT_EQ(c.message, boxes.Last().text);
            EXPECT_EQ("下單訊息 - 下單設定失敗！", boxes.Last().caption);
            EXPECT_EQ(before, Read());
        } else {
            EXPECT_EQ(0, boxes.Count());
            // Compared with the state at page opening, which still holds because the refused cases
            // wrote nothing. The values fit the one accepted case, 30 and 0; another accepted case
            // would need its own.
            EXPECT_EQ((Ini{{"PopupWindow/ShowCountORptRT", "0"}, {"PopupWindow/WaitTimeORptRT", "30"}}), Changed());
        }
    }
}

TEST_F(ReportPrompts, EachReportClassKeepsItsOwnTiming)
{
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    Dialog->RptSecondSetupList->SetItemIndex(1);
    Dialog->RptSecondSetupListChange();
    Dialog->Edit1->SetText("45");
    // Leaving the edit comes before the class changes, so 45 is kept for class 1 and not for class
    // 0.
    Dialog->Edit1Exit();
    Dialog->RptSecondSetupList->SetItemIndex(0);
    Dialog->RptSecondSetupListChange();
    EXPECT_EQ("20", Dialog->Edit1->Text());
    // An empty wait edit left behind stores the default.
    Dialog->Edit1->SetText("");
    // With the exit handler run, the empty text becomes the default; in
    // ApplyChecksTheTimingEditors it is not run, and Apply refuses the empty text.
    Dialog->Edit1Exit();
    Dialog->RptSecondSetupList->SetItemIndex(1);
    Dialog->RptSecondSetupListChange();
    EXPECT_EQ("45", Dialog->Edit1->Text());
    Dialog->Button3->Click();
    // Class 0 ends at the value it had on opening, so its key is missing here and class 1's is the
    // one difference.
    EXPECT_EQ((Ini{{"PopupWindow/WaitTimeMRptRT", "45"}}), Changed());
}

TEST_F(ReportPrompts, SoundRowsNeedTheirDefaultFiles)
{
    // Six default files are present and the one for sound 4 is left out, which is what separates
    // the two rows checked below.
    for (const char* file : {"entrust_success.mp3", "entrust_error.mp3", "order_success.mp3", "complete_deal.mp3",
                             "delete_success.mp3", "change_success.mp3"})
        Root.Write(std::string("Sound/") + file, "tone");
    ASSERT_NO_FATAL_FAILURE(OpenWith());
    Store("System", "EnableAudio4", "1", 0);
    Store("System", "EnableAudio3", "1", 0);
    Store("System", "AudioFileName4", "/music/mine.wav", 0);
    // The settings were stored after page 2 was opened; leaving it and coming back makes it load
    // them.
    ShowPage(1);
    ShowPage(2);
    // Position 3 is sound 4 (部分成交), whose default file is missing; position 4 is sound 3.
    EXPECT_FALSE(Dialog->SoundChecks[3]->Checked());
    EXPECT_EQ("/music/mine.wav", Dialog->SoundEdits[3]->Text());
    EXPECT_TRUE(Dialog->SoundChecks[4]->Checked());
    EXPECT_NE(std::string::npos, Dialog->SoundEdits[4]->Text().find("/Sound/complete_deal.mp3"));

    // A name too long for a path is refused; the other keys are still written.
    plat::test::MessageBoxRecorder boxes;
    Dialog->SoundEdits[4]->SetText(std::string(300, 'a') + ".mp3");
    Dialog->PopupBoxes[4]->click();
    Dialog->Button3->Click();
    EXPECT_TRUE(boxes.Saw("Buffer Size 不可大於小於 MAX_PATH!"));
    EXPECT_EQ("下單訊息(M) - 設定失敗", boxes.Last().caption);
    // Read directly, since the Store calls came after the snapshot and would show up in Changed
    // too.
    plat::test::PythonIni ini(SetupFile("OrdConfig.ini"), false);
    EXPECT_EQ("0", ini.Value("PopupWindow", "PopupDelChg"));
    // Stored as 1 above; the row came up unchecked for want of its default file, so Apply writes
    // 0.
    EXPECT_EQ("0", ini.Value("System", "EnableAudio4"));
    EXPECT_EQ("", ini.Value("System", "AudioFileName3"));
}

} // namespace

} // namespace reportprompts_test
