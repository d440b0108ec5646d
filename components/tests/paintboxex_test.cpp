// The extended paint box: its owner's resizes before the owner's own handling, forwarded keys,
// short cuts for the paging and arrow keys only, and the mouse entering and leaving.
#include "components/paintboxex.h"

#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtGui/QEnterEvent>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class PaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->resize(200, 100);
        box = new TPaintBoxEx(form.get(), form.get());
        box->setGeometry(10, 10, 50, 40);
    }
    std::unique_ptr<TForm> form;
    TPaintBoxEx* box = nullptr;
    std::vector<std::string> seen;
};

TEST_F(PaintBoxTest, OwnerResizeComesFirstOncePerSize)
{
    box->OnResize = [&](TPaintBoxEx*) { seen.push_back("box"); };
    form->OnResize = [&] { seen.push_back("form"); };
    form->Show();
    seen.clear();
    form->resize(300, 150);
    form->resize(320, 150);
    EXPECT_EQ(seen, (std::vector<std::string>{"box", "form", "box", "form"}));
    // Gone with the box: the form resizes on its own.
    delete box;
    seen.clear();
    form->resize(330, 150);
    EXPECT_EQ(seen, std::vector<std::string>{"form"});
}

TEST_F(PaintBoxTest, ShortCutsOnlyForPagingAndArrows)
{
    std::vector<WORD> keys;
    box->OnKeyDown = [&](TPaintBoxEx*, WORD& key, TShiftState shift) {
        EXPECT_TRUE(shift.Empty());
        keys.push_back(key);
        if (key == VK_UP)
            key = VK_DOWN;
    };
    for (WORD k : {VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_HOME, VK_END, VK_RETURN}) {
        TWMKey msg{WM_KEYDOWN, k, 0, 0};
        bool handled = false;
        box->MyShortCut(msg, handled);
        EXPECT_FALSE(handled);
        if (k == VK_UP) {
            EXPECT_EQ(msg.CharCode, VK_DOWN); // written back
        }
    }
    EXPECT_EQ(keys, (std::vector<WORD>{VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}));

    std::vector<std::string> forwarded;
    box->OnKeyDown = [&](TPaintBoxEx*, WORD& key, TShiftState) { forwarded.push_back("down " + std::to_string(key)); };
    box->OnKeyUp = [&](TPaintBoxEx*, WORD& key, TShiftState) { forwarded.push_back("up " + std::to_string(key)); };
    box->WMKeyEvent(TMessage{WM_KEYDOWN, 0x10041, 0, 0});
    box->WMKeyEvent(TMessage{WM_KEYUP, 0x41, 0, 0});
    box->WMKeyEvent(TMessage{WM_CHAR, 0x41, 0, 0});
    EXPECT_EQ(forwarded, (std::vector<std::string>{"down 65", "up 65"}));
}

TEST_F(PaintBoxTest, MouseEnterAndLeaveAndPainting)
{
    box->OnMouseEnter = [&](TPaintBoxEx*, TShiftState shift, int, int) {
        seen.push_back(shift.Empty() ? "enter" : "?");
    };
    box->OnMouseLeave = [&](TPaintBoxEx*, TShiftState, int, int) { seen.push_back("leave"); };
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(box, &enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(box, &leave);
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "leave"}));

    box->OnPaint = [](TPaintBoxEx* b) { b->Canvas()->fillRect(b->rect(), Qt::magenta); };
    form->Show();
    EXPECT_EQ(box->grab().toImage().pixelColor(25, 20), QColor(Qt::magenta));
    EXPECT_EQ(box->Canvas(), nullptr);
}

} // namespace
