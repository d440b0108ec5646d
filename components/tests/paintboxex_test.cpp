// The extended paint box: its owner's resizes before the owner's own handling, forwarded keys,
// short cuts for the paging and arrow keys only, and the mouse entering and leaving.
#include "components/paintboxex.h"

#include "platform/ui/form.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtGui/QEnterEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace paintboxex_test {

namespace {

// Each test gets a fresh 200 by 100 form with a 50 by 40 box at (10, 10). Handlers append to seen,
// so its order is the order in which they ran.
class PaintBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->resize(200, 100);
        // Nothing in the fixture deletes the box. The resize test deletes it by hand, and from
        // then on the pointer dangles and must not be used.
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
    // Drops whatever showing the form reported, so that only the two explicit resizes count. The
    // form must be visible by then, because Qt holds back the resize event of a hidden widget
    // until it is shown.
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
        // The key arrives by reference and was recorded before this change, so the list still
        // holds VK_UP while the message ends up with VK_DOWN.
        if (key == VK_UP)
            key = VK_DOWN;
    };
    for (WORD k : {VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, VK_HOME, VK_END, VK_RETURN}) {
        TWMKey msg{WM_KEYDOWN, k, 0, 0};
        bool handled = false;
        box->MyShortCut(msg, handled);
        // Stays false even for the keys that reached OnKeyDown: running the handler does not claim
        // the key.
        EXPECT_FALSE(handled);
        if (k == VK_UP) {
            EXPECT_EQ(msg.CharCode, VK_DOWN); // written back
        }
    }
    // Home, End and Return are absent because MyShortCut never called the handler for them.
    EXPECT_EQ(keys, (std::vector<WORD>{VK_PRIOR, VK_NEXT, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN}));

    std::vector<std::string> forwarded;
    box->OnKeyDown = [&](TPaintBoxEx*, WORD& key, TShiftState) { forwarded.push_back("down " + std::to_string(key)); };
    box->OnKeyUp = [&](TPaintBoxEx*, WORD& key, TShiftState) { forwarded.push_back("up " + std::to_string(key)); };
    // The key is a WORD, so only the low half of 0x10041 arrives: 0x41, reported as 65.
    box->WMKeyEvent(TMessage{WM_KEYDOWN, 0x10041, 0, 0});
    box->WMKeyEvent(TMessage{WM_KEYUP, 0x41, 0, 0});
    // Must add nothing to the list, as a character message is neither a press nor a release.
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
    // Grabbing renders the box, which runs OnPaint. The point (25, 20) is the middle of the box.
    EXPECT_EQ(box->grab().toImage().pixelColor(25, 20), QColor(Qt::magenta));
    // The canvas exists only during painting, so code outside OnPaint must expect null.
    EXPECT_EQ(box->Canvas(), nullptr);
}

TEST_F(PaintBoxTest, MouseMovesAndTheOverlayAboveACopiedPicture)
{
    std::vector<std::string> moves;
    box->OnMouseMove = [&](TPaintBoxEx*, TShiftState shift, int x, int y) {
        moves.push_back(std::to_string(x) + "," + std::to_string(y) + (shift.Contains(ssLeft) ? " left" : "") +
                        (shift.Contains(ssShift) ? " shift" : ""));
    };
    form->Show();
    QMouseEvent plain(QEvent::MouseMove, QPointF(3, 4), QPointF(13, 14), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &plain);
    // A move has no button that caused it, hence NoButton first; the held left button is in the
    // state argument after it.
    QMouseEvent held(QEvent::MouseMove, QPointF(7, 8), QPointF(17, 18), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QCoreApplication::sendEvent(box, &held);
    EXPECT_EQ(moves, (std::vector<std::string>{"3,4", "7,8 left shift"}));

    // A copied picture, a mark drawn on the box itself above it, gone with the next copy.
    QImage picture(box->size(), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    box->CopyImage(picture);
    // The temporary painter ends with this statement, before the overlay is shown. The mark covers
    // pixels 5 to 8 both ways.
    QPainter(&box->Overlay()).fillRect(QRect(5, 5, 4, 4), Qt::red);
    box->OverlayChanged();
    QImage shown = box->grab().toImage();
    EXPECT_EQ(shown.pixelColor(6, 6), QColor(Qt::red));
    EXPECT_EQ(shown.pixelColor(20, 20), QColor(Qt::blue));
    // Clears pixels 5 and 6 only: (5, 5) shows the blue picture again while (7, 7) keeps its red.
    box->ClearOverlay(QRect(5, 5, 2, 2));
    shown = box->grab().toImage();
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_EQ(shown.pixelColor(7, 7), QColor(Qt::red));
    picture.fill(Qt::green);
    box->CopyImage(picture);
    // This pixel was still red before the second copy, so green proves that CopyImage dropped the
    // overlay too.
    EXPECT_EQ(box->grab().toImage().pixelColor(7, 7), QColor(Qt::green));
}

} // namespace

} // namespace paintboxex_test
