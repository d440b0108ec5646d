// The set-up dialog driven as a user does: the check box opens the board choice, "確定" shows
// the chosen board alone in the window the dialog was opened for.
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/setuptickerwall.h"

#include "platform/ui/buttons.h"
#include "platform/ui/checkbox.h"
#include "platform/ui/combobox.h"
#include "platform/ui/panel.h"

#include <QtTest/QTest>

namespace setuptickerwall_test {

extern "C" {
// Opens the set-up dialog through the exported SetupParam, works its controls with mouse clicks
// and reads the result from the board frame it was opened for. Both tests get their frames from
// ChildCreate, call SetupParam, and only then read the global _SetupTickerWall. The dialog is
// shared by all frames, so the last frame passed to SetupParam is the one "確定" acts on.
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
void SetupParam(TForm* form);
}

namespace {

class SetupDialog : public walltest::WallHost {
protected:
    void Prepare() override
    {
        // The page indexes follow the order of the rows, so index 2 in the combo box is WARN and
        // index 3 is POS.
        Root.Write("ChildForms/TickerWall/QuoteSet.ini",
                   walltest::TitleFile({{"FUT", "期貨", "FUTURE", 0, 1},
                                        {"OPT", "選擇權", "OPTION", 1, 1},
                                        {"WARN", "警示", "WARN", 2, 1},
                                        {"POS", "庫存", "POSITION", 3, 1}}));
    }

    // CurrentTitle is dereferenced without a check, so the frame must already have a board
    // selected.
    static std::string Shown(TFormCateView* frame) { return frame->Grid()->CurrentTitle->BoardName; }

    // Checks the box, picks the board at index and presses "確定".
    void Choose(int index)
    {
        TSetupTickerWall* dialog = _SetupTickerWall;
        // A click toggles the box, so one that is already checked must not be clicked again: that
        // would disable the combo box.
        if (!dialog->CheckBox1->Checked())
            QTest::mouseClick(dialog->CheckBox1, Qt::LeftButton, {}, QPoint(8, dialog->CheckBox1->height() / 2));
        // A failed ASSERT here leaves only Choose; the calling test goes on to its own checks.
        ASSERT_TRUE(dialog->ComboBox1->isEnabled());
        dialog->ComboBox1->SetItemIndex(index);
        QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    }
};

TEST_F(SetupDialog, TheChosenBoardShowsAloneInTheFrame)
{
    auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    frame->Show();
    SetupParam(frame);
    TSetupTickerWall* dialog = _SetupTickerWall;
    ASSERT_NE(nullptr, dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ("看盤設定", dialog->Caption());
    ASSERT_EQ(4, dialog->ComboBox1->ItemCount());
    EXPECT_EQ("警示", dialog->ComboBox1->ItemText(2));
    EXPECT_EQ(0, dialog->ComboBox1->ItemIndex());
    EXPECT_FALSE(dialog->ComboBox1->isEnabled()) << "the choice opens with the check box";

    // Unchecked, "確定" only closes.
    QTest::mouseClick(dialog->Button1, Qt::LeftButton);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(frame->Panel2->isVisible());
    EXPECT_EQ("FUT", Shown(frame));

    // The dialog was hidden by "確定", not freed, which is why the pointer taken earlier can still
    // be compared and used.
    SetupParam(frame);
    EXPECT_EQ(dialog, _SetupTickerWall) << "one dialog per process";
    Choose(2);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(frame->Panel2->isVisible()) << "no tabs";
    EXPECT_EQ("WARN", Shown(frame));
    EXPECT_EQ(boardkind::WARN, frame->Grid()->BoardKind);
}

TEST_F(SetupDialog, OpenedFromASecondFrameItMovesThereAndSendsThereOnly)
{
    auto* first = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    auto* second = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    // The two frames get different places, so the position checks below cannot pass by matching
    // the first frame.
    first->SetBounds(10, 20, 400, 300);
    second->SetBounds(300, 200, 400, 300);
    first->Show();
    second->Show();
    plat::test::PumpEvents();
    SetupParam(first);
    SetupParam(second);
    TSetupTickerWall* dialog = _SetupTickerWall;
    EXPECT_EQ(second->Handle(), dialog->Target());
    const QPoint place = second->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(place.x(), dialog->Left());
    EXPECT_EQ(place.y(), dialog->Top());
    Choose(3);
    EXPECT_EQ("POS", Shown(second));
    EXPECT_FALSE(second->Panel2->isVisible());
    // The first frame keeps its opening board and its tabs, although the dialog was opened for it
    // before.
    EXPECT_EQ("FUT", Shown(first));
    EXPECT_TRUE(first->Panel2->isVisible());
}

} // namespace

} // namespace setuptickerwall_test
