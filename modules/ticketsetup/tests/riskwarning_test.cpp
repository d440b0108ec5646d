// Page 12 of the order settings dialog with BrokerLink's alarm terms from the test order server:
// the rows checked by the stored mask, a check rebuilding it, the threshold box of each term, the
// restore button, and what Apply stores in RiskCtrlList.ini (read back by Python's configparser).
#include "modules/ticketsetup/tests/linkedsetuphost.h"

#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "testsupport/modulewindows.h"
#include "testsupport/pythonini.h"

#include <gtest/gtest.h>

#include <string>

namespace riskwarning_test {

namespace {

class RiskWarning : public setuptest::LinkedSetupHost {
protected:
    void OpenWithMask(int enabled)
    {
        ASSERT_NO_FATAL_FAILURE(OpenLinked());
        // In each term the third part becomes the row's text and the fourth its hint; the
        // threshold label is 設定 followed by the third part.
        ASSERT_NO_FATAL_FAILURE(PushTerms({"481@盤中警示|0:1:600:=:1|處置股票|處置股票下單前提示",
                                           "482@融資超過張數|1:999:5:>=:X|融資張數|融資委託超過設定張數時提示",
                                           "483@融券超過張數|1:999:6:>=:X|融券張數|融券委託超過設定張數時提示"}));
        // Has to be written before the page is shown, which loads it. The thresholds differ, 20
        // and 30, so a mix-up of the two boxes would be noticed.
        Root.Write("CommonLib/OrderInitialSetup/RiskCtrlList.ini",
                   "[None]\nEnabled=" + std::to_string(enabled) + "\nMarginPiece=20\nShortPiece=30\n");
        NewDialog();
        ShowPage(12);
    }
    bool Checked(int row) const { return Dialog->lstRiskListBox->item(row)->checkState() == Qt::Checked; }
    void Select(int row) { Dialog->lstRiskListBox->SetItemIndex(row); }
    std::string Stored(const char* key) const
    {
        // Parses the file anew on each call, so it sees the latest Apply.
        return plat::test::PythonIni(SetupFile("RiskCtrlList.ini"), false).Value("None", key);
    }
};

TEST_F(RiskWarning, TheMaskChecksTheRowsAndACheckRebuildsIt)
{
    // 5 is binary 101: bits 0 and 2 check rows 0 and 2, and row 1 stays clear.
    ASSERT_NO_FATAL_FAILURE(OpenWithMask(5));
    ASSERT_EQ(3, Dialog->lstRiskListBox->Count());
    EXPECT_EQ("處置股票", Dialog->lstRiskListBox->Item(0));
    EXPECT_TRUE(Checked(0));
    EXPECT_FALSE(Checked(1));
    EXPECT_TRUE(Checked(2));
    // Opening the page selects the first term, which marks the dialog changed.
    EXPECT_EQ(0, Dialog->lstRiskListBox->ItemIndex());
    EXPECT_TRUE(Dialog->Button3->isEnabled());
    EXPECT_EQ("處置股票下單前提示", Dialog->lblRiskHint->Caption());
    EXPECT_FALSE(Dialog->edtPiece->isVisible());

    // Row 1 stands for bit 1, worth 2, so the mask goes from 5 to 7.
    Dialog->lstRiskListBox->item(1)->setCheckState(Qt::Checked);
    Dialog->Button3->Click();
    EXPECT_EQ("7", Stored("Enabled"));
    EXPECT_EQ("20", Stored("MarginPiece"));
}

TEST_F(RiskWarning, EachThresholdTermShowsItsOwnBox)
{
    ASSERT_NO_FATAL_FAILURE(OpenWithMask(0));
    // Qt reports a child as not visible while its window is hidden, so the dialog must be shown
    // before the boxes are compared.
    Dialog->show();
    Select(2);
    EXPECT_EQ("設定融券張數", Dialog->lblPiece->Caption());
    EXPECT_TRUE(Dialog->edtPiece2->isVisible());
    EXPECT_FALSE(Dialog->edtPiece->isVisible());
    EXPECT_EQ("30", Dialog->edtPiece2->Text());
    Select(1);
    EXPECT_EQ("設定融資張數", Dialog->lblPiece->Caption());
    EXPECT_TRUE(Dialog->edtPiece->isVisible());
    EXPECT_FALSE(Dialog->edtPiece2->isVisible());
    EXPECT_EQ(5, Dialog->edtPiece->MaxLength());
    modulewindows::Shot(Dialog, "ticketsetup_page12.png");
    Dialog->edtPiece->SetText("5");
    Dialog->Button3->Click();
    EXPECT_EQ("5", Stored("MarginPiece"));
    // The other threshold keeps its 30 although its box is hidden when Apply runs.
    EXPECT_EQ("30", Stored("ShortPiece"));
}

TEST_F(RiskWarning, RestoreThenApplyTurnsEveryTermOffWithThresholdsOne)
{
    // 7 is binary 111, so all three rows start checked and the restore has something to clear.
    ASSERT_NO_FATAL_FAILURE(OpenWithMask(7));
    // Opening the page already marked the dialog changed; applying first disables the button
    // again.
    Dialog->Button3->Click();
    EXPECT_FALSE(Dialog->Button3->isEnabled());
    Dialog->btnRecover->Click();
    EXPECT_TRUE(Dialog->Button3->isEnabled() || !Dialog->Button3->isVisible());
    for (int row = 0; row < 3; ++row)
        EXPECT_FALSE(Checked(row)) << row;
    Dialog->Button3->Click();
    EXPECT_EQ("0", Stored("Enabled"));
    // The restore sets both thresholds to 1, replacing the file's 20 and 30.
    EXPECT_EQ("1", Stored("MarginPiece"));
    EXPECT_EQ("1", Stored("ShortPiece"));
}

} // namespace

} // namespace riskwarning_test
