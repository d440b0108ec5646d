// The click splitter between aligned panels, driven by the mouse: collapse and restore by the
// handle for every side, dragging with its limits and veto, Escape, and the handle's drawing.
#include "components/clicksplitter.h"

#include "platform/core/exceptions.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace clicksplitter_test {

namespace {

class SplitterTest : public ::testing::Test {
protected:
    // parent 400 x 300: `panel` on the splitter's side, the splitter, `client` filling the rest.
    void Build(TAlign align, int panelSize = 200)
    {
        parent = std::make_unique<QWidget>();
        parent->resize(400, 300);
        panel = new QWidget(parent.get());
        const bool vertical = align == alLeft || align == alRight;
        panel->resize(vertical ? panelSize : 400, vertical ? 300 : panelSize);
        // Strips of one side line up by position: the splitter must come after the panel.
        if (align == alRight)
            panel->move(400 - panelSize, 0);
        if (align == alBottom)
            panel->move(0, 300 - panelSize);
        SetControlAlign(panel, align);
        // Placed before it joins the parent, so the parent lays it out once, where it belongs.
        splitter = new TUPClickSplitter(nullptr, nullptr);
        splitter->SetAlign(align);
        splitter->resize(vertical ? 7 : 400, vertical ? 300 : 7);
        if (align == alLeft)
            splitter->move(panelSize + 1, 0);
        if (align == alTop)
            splitter->move(0, panelSize + 1);
        if (align == alRight)
            splitter->move(400 - panelSize - 8, 0);
        if (align == alBottom)
            splitter->move(0, 300 - panelSize - 8);
        splitter->setParent(parent.get());
        client = new QWidget(parent.get());
        SetControlAlign(client, alClient);
        edit = new QLineEdit(client);
        parent->show();
        QApplication::setActiveWindow(parent.get());
        edit->setFocus();
        ASSERT_TRUE(plat::test::PumpUntil([&] { return edit->hasFocus(); }));
        splitter->Loaded();
    }

    int PanelSize() const
    {
        const TAlign a = splitter->Align();
        return a == alLeft || a == alRight ? panel->width() : panel->height();
    }

    QPoint HandleCentre() const
    {
        const int middle = (splitter->HandleStart() + splitter->HandleEnd()) / 2;
        const TAlign a = splitter->Align();
        return a == alLeft || a == alRight ? QPoint(3, middle) : QPoint(middle, 3);
    }

    // A point of the bar outside the handle.
    QPoint BarOutsideHandle() const
    {
        const TAlign a = splitter->Align();
        return a == alLeft || a == alRight ? QPoint(3, 5) : QPoint(5, 3);
    }

    bool FeedbackShown() const
    {
        for (QObject* o : parent->children())
            if (o != panel && o != splitter && o != client && o->isWidgetType() &&
                static_cast<QWidget*>(o)->isVisible())
                return true;
        return false;
    }

    std::unique_ptr<QWidget> parent;
    QWidget* panel = nullptr;
    QWidget* client = nullptr;
    QLineEdit* edit = nullptr;
    TUPClickSplitter* splitter = nullptr;
};

TEST_F(SplitterTest, HandleClickCollapsesAndRestoresOnEverySide)
{
    struct Case {
        TAlign align;
        TClickOrientation open;
        TClickOrientation closed;
    };
    const Case cases[] = {
        {alLeft, coLeft, coRight},
        {alRight, coRight, coLeft},
        {alTop, coUp, coDown},
        {alBottom, coDown, coUp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.align);
        Build(c.align, 120);
        ASSERT_EQ(splitter->ResizedControl(), panel);
        EXPECT_EQ(splitter->ClickOrientation(), c.open);
        EXPECT_TRUE(splitter->IsAligned());
        int moved = 0;
        splitter->OnMoved = [&](TUPClickSplitter*) { ++moved; };

        QTest::mouseClick(splitter, Qt::LeftButton, {}, HandleCentre());
        EXPECT_EQ(PanelSize(), 0);
        EXPECT_EQ(splitter->ClickOrientation(), c.closed);
        EXPECT_FALSE(splitter->IsAligned());
        EXPECT_GE(moved, 1);

        QTest::mouseClick(splitter, Qt::LeftButton, {}, HandleCentre());
        EXPECT_EQ(PanelSize(), 120);
        EXPECT_EQ(splitter->ClickOrientation(), c.open);

        // The bar stays right beside the panel, whichever side it is on.
        const QRect bar = splitter->geometry();
        const QRect p = panel->geometry();
        switch (c.align) {
        case alLeft:
            EXPECT_EQ(bar.left(), p.right() + 1);
            break;
        case alRight:
            EXPECT_EQ(bar.right() + 1, p.left());
            break;
        case alTop:
            EXPECT_EQ(bar.top(), p.bottom() + 1);
            break;
        default:
            EXPECT_EQ(bar.bottom() + 1, p.top());
            break;
        }
    }
}

TEST_F(SplitterTest, PressInTheHandleThenDragDoesNotResize)
{
    Build(alLeft);
    const QPoint start = HandleCentre();
    QTest::mousePress(splitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(splitter, start + QPoint(60, 0));
    // Released off the handle: no collapse and no drag.
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(3, 2));
    EXPECT_EQ(panel->width(), 200);
    EXPECT_EQ(splitter->ClickOrientation(), coLeft);
}

TEST_F(SplitterTest, DraggingKeepsTheLimitsAndTheOwnersVeto)
{
    struct Case {
        TResizeStyle style;
        int dx;
        bool accept;
        int expected;
    };
    const Case cases[] = {
        {rsPattern, -40, true, 160},         {rsUpdate, 30, true, 230}, {rsPattern, -190, true, 30}, // MinSize
        {rsUpdate, 500, true, 400 - 30 - 7}, // the client keeps MinSize
        {rsPattern, -40, false, 200}, // refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dx);
        Build(alLeft);
        splitter->SetResizeStyle(c.style);
        splitter->OnCanResize = [&](TUPClickSplitter*, int&, bool& accept) { accept = c.accept; };
        const QPoint start = BarOutsideHandle();
        QTest::mousePress(splitter, Qt::LeftButton, {}, start);
        QTest::mouseMove(splitter, start + QPoint(c.dx, 0));
        if (c.style == rsUpdate && c.accept) {
            EXPECT_EQ(panel->width(), c.expected) << "resized at once";
        }
        if (c.style == rsPattern && c.accept) {
            EXPECT_TRUE(FeedbackShown());
        }
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(c.dx, 0));
        EXPECT_EQ(panel->width(), c.expected);
        EXPECT_FALSE(FeedbackShown());
    }
}

TEST_F(SplitterTest, EscapeDuringADragRemovesTheLineAndKeepsTheSize)
{
    Build(alLeft);
    const QPoint start = BarOutsideHandle();
    QTest::mousePress(splitter, Qt::LeftButton, {}, start);
    QTest::mouseMove(splitter, start + QPoint(-50, 0));
    ASSERT_TRUE(FeedbackShown());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(FeedbackShown());
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, start + QPoint(-50, 0));
    EXPECT_EQ(panel->width(), 200);
    // The focused control has its keys back.
    QTest::keyClicks(edit, "ok");
    EXPECT_EQ(edit->text().toStdString(), "ok");
}

TEST_F(SplitterTest, HandleIsDrawnInItsColoursAndMayOverrunTheBar)
{
    Build(alLeft);
    splitter->SetHandleColor(clRed);
    splitter->SetColor(clLime);
    QImage img = splitter->grab().toImage();
    const int start = splitter->HandleStart();
    EXPECT_EQ(img.pixelColor(3, start + 2), QColor(255, 0, 0)); // handle fill
    EXPECT_EQ(img.pixelColor(0, start), plat::ToQColor(clBtnShadow)); // outline
    EXPECT_EQ(img.pixelColor(1, start + 1), plat::ToQColor(clBtnHighlight));
    EXPECT_EQ(img.pixelColor(3, 2), QColor(0, 255, 0)); // bar outside the handle

    // A handle longer than the bar starts before it and covers all of it.
    splitter->SetHandleSize(400);
    EXPECT_LT(splitter->HandleStart(), 0);
    img = splitter->grab().toImage();
    EXPECT_EQ(img.pixelColor(3, 2), QColor(255, 0, 0));
    EXPECT_TRUE(splitter->MouseInHandle(QPoint(3, 2)));
}

TEST_F(SplitterTest, RefusedValuesLeaveThePropertiesAsTheyWere)
{
    Build(alLeft);
    EXPECT_THROW(splitter->SetAlign(alClient), Exception);
    EXPECT_THROW(splitter->SetAlign(alNone), Exception);
    EXPECT_EQ(splitter->Align(), alLeft);
    try {
        splitter->SetWidth(5);
        FAIL() << "narrow handled bar accepted";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "Min. width for a handled TUPClickSplitter component is 7");
    }
    EXPECT_EQ(splitter->width(), 7);
    splitter->SetHandled(false);
    splitter->SetWidth(3);
    splitter->SetHandled(true);
    EXPECT_EQ(splitter->width(), 7);
    splitter->SetVersion("1.0");
    EXPECT_EQ(splitter->Version(), "20040903");
}

} // namespace

} // namespace clicksplitter_test
