// The caption region and the window buttons on real forms (offscreen), driven by mouse and key
// events as the desktop delivers them: the caption drags, maximises and opens its menu, the
// picture opens the menu once per double click, the buttons send their window commands only
// when released over themselves, and the turned caption text keeps its angle and size.
#include "host/tests/shapeskit.h"

#include "host/shapes/captionpaint.h"

#include "platform/ui/application.h"
#include "platform/ui/vkeys.h"
#include "testsupport/testkit.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace captionregion_test {

using plat::test::DrivenClock;
using plat::test::MessageBoxRecorder;
using plat::test::PumpUntil;
using shapestest::MakeShapeForm;

namespace {

void SendMouse(QWidget* to, QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton)
{
    const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent e(type, QPointF(local), QPointF(to->mapToGlobal(local)),
                  type == QEvent::MouseMove ? Qt::NoButton : button, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(to, &e);
}

bool SendKey(QWidget* to, int key, Qt::KeyboardModifiers modifiers, const QString& text = QString())
{
    QKeyEvent e(QEvent::KeyPress, key, modifiers, text);
    QCoreApplication::sendEvent(to, &e);
    return e.isAccepted();
}

QColor PixelOf(QWidget* w, QPoint at)
{
    return w->grab().toImage().pixelColor(at);
}

class CaptionRegion : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = MakeShapeForm(200, 120);
        menu = new QMenu(form);
        defaultItem = menu->addAction("Restore");
        menu->setDefaultAction(defaultItem);
        shortcutItem = menu->addAction("Keep on top");
        shortcutItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
        QObject::connect(defaultItem, &QAction::triggered, [this] { ++defaultRuns; });
        QObject::connect(shortcutItem, &QAction::triggered, [this] { ++shortcutRuns; });
        caption = new TCaptionRegion(form);
        caption->SetRegion("R0,0,W,20");
        caption->SetPopupMenu(menu);
        caption->SysMenuPicture().SetLeft(2);
        caption->SysMenuPicture().SetTop(2);
        caption->SysMenuPicture().SetVisible(true);
    }
    void TearDown() override
    {
        if (menu)
            menu->hide();
        delete form.data();
    }

    // Where a point of the form's client area is on the screen, as WM_NCHITTEST takes it.
    LPARAM ScreenPoint(int x, int y) const
    {
        const QPoint p = form->mapToGlobal(QPoint(x, y));
        return PointToLParam(p.x(), p.y());
    }

    QPointer<TForm> form;
    QPointer<QMenu> menu;
    QAction* defaultItem = nullptr;
    QAction* shortcutItem = nullptr;
    TCaptionRegion* caption = nullptr;
    int defaultRuns = 0;
    int shortcutRuns = 0;
    MessageBoxRecorder boxes{IDOK};
};

TEST_F(CaptionRegion, TheCaptionAreaActsAsACaption)
{
    // Inside the area but off the picture is caption; the picture and the rest are client.
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, ScreenPoint(100, 10)), kHitCaption);
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, ScreenPoint(5, 5)), kHitClient);
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, ScreenPoint(100, 60)), kHitClient);
    // Hidden, the picture is caption too.
    caption->SysMenuPicture().SetVisible(false);
    EXPECT_EQ(form->Perform(WM_NCHITTEST, 0, ScreenPoint(5, 5)), kHitCaption);
    caption->SysMenuPicture().SetVisible(true);

    // A double click on the caption maximises the borderless form and restores it again.
    SendMouse(form, QEvent::MouseButtonDblClick, QPoint(100, 10));
    EXPECT_TRUE(form->isMaximized());
    SendMouse(form, QEvent::MouseButtonDblClick, QPoint(100, 10));
    EXPECT_FALSE(form->isMaximized());

    // A right click opens the menu at the pointer.
    SendMouse(form, QEvent::MouseButtonPress, QPoint(120, 8), Qt::RightButton);
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), form->mapToGlobal(QPoint(120, 8)));
    menu->hide();
    // Not in the client area below the caption.
    SendMouse(form, QEvent::MouseButtonPress, QPoint(120, 60), Qt::RightButton);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(CaptionRegion, ThePictureOpensTheMenuOncePerDoubleClick)
{
    DrivenClock clock(5000);
    const QPoint below = form->mapToGlobal(QPoint(2, 2 + 16));
    SendMouse(form, QEvent::MouseButtonPress, QPoint(6, 6));
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), below);
    menu->hide();
    // The second press of a double click does not open it again; the double click runs the
    // default item.
    clock.Advance(QApplication::doubleClickInterval() / 2);
    SendMouse(form, QEvent::MouseButtonPress, QPoint(6, 6));
    EXPECT_FALSE(menu->isVisible());
    SendMouse(form, QEvent::MouseButtonDblClick, QPoint(6, 6));
    EXPECT_EQ(defaultRuns, 1);
    // Later, a press opens it again.
    clock.Advance(QApplication::doubleClickInterval() + 1);
    SendMouse(form, QEvent::MouseButtonPress, QPoint(6, 6));
    EXPECT_TRUE(menu->isVisible());
    menu->hide();
}

TEST_F(CaptionRegion, KeysGoToTheMenu)
{
    int formKeys = 0;
    form->OnKeyDown = [&](WORD&, TShiftState) { ++formKeys; };
    // A short cut of the menu runs its item; other keys are kept from the form as well.
    SendKey(form, Qt::Key_K, Qt::ControlModifier, "\x0b");
    EXPECT_EQ(shortcutRuns, 1);
    SendKey(form, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(formKeys, 0);

    // Alt+Space opens the menu below the picture, only while the picture shows.
    SendKey(form, Qt::Key_Space, Qt::AltModifier, " ");
    ASSERT_TRUE(menu->isVisible());
    EXPECT_EQ(menu->pos(), form->mapToGlobal(QPoint(2, 18)));
    menu->hide();
    caption->SysMenuPicture().SetVisible(false);
    SendKey(form, Qt::Key_Space, Qt::AltModifier, " ");
    EXPECT_FALSE(menu->isVisible());

    // Without a menu the keys reach the form.
    caption->SetPopupMenu(nullptr);
    SendKey(form, Qt::Key_A, Qt::NoModifier, "a");
    EXPECT_EQ(formKeys, 1);
}

TEST_F(CaptionRegion, TheCaptionIsPaintedInTheColourOfTheFormsState)
{
    caption->SetActiveColor(clRed);
    caption->SetInactiveColor(clGreen);
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(PumpUntil([&] { return form->isActiveWindow(); }));
    EXPECT_EQ(PixelOf(form, QPoint(100, 10)), QColor(255, 0, 0));
    EXPECT_NE(PixelOf(form, QPoint(100, 60)), QColor(255, 0, 0));
    // With clNone nothing is painted: the form's own background shows.
    caption->SetActiveColor(clNone);
    EXPECT_EQ(PixelOf(form, QPoint(100, 10)), PixelOf(form, QPoint(100, 60)));

    // A label in the caption colours.
    caption->SetActiveColor(clNavy);
    TCaptionLabel* label = caption->Labels().Add();
    label->SetText("Quotes");
    label->SetLeft(30);
    label->SetActiveColor(clWhite);
    QFont font = label->Font();
    font.setPixelSize(14);
    font.setBold(true);
    label->SetFont(font);
    const QImage image = form->grab().toImage();
    int white = 0;
    for (int x = 30; x < 90; ++x)
        for (int y = 0; y < 20; ++y)
            white += image.pixelColor(x, y) == QColor(255, 255, 255);
    EXPECT_GT(white, 10);
    EXPECT_EQ(caption->Labels().GetItem(0)->DisplayName(), "Quotes");
}

TEST_F(CaptionRegion, OneCaptionRegionPerFormAndItsPartsNeedAnOwner)
{
    try {
        new TCaptionRegion(form);
        ADD_FAILURE() << "a second caption region was made";
    } catch (const EDuplicateComponent& e) {
        EXPECT_EQ(e.Message(), "Only one TCaptionRegion component on a form is allowed");
    }
    try {
        TSysMenuPicture picture(nullptr);
        ADD_FAILURE() << "a picture without a caption region was made";
    } catch (const EOwnerNotAssigned& e) {
        EXPECT_EQ(e.Message(), "TSysMenuPicture must have a owner");
    }
    TComponent notAForm;
    try {
        new TCaptionText(&notAForm);
        ADD_FAILURE() << "a caption text without a form was made";
    } catch (const EOwnerMustBeForm& e) {
        EXPECT_EQ(e.Message(), "The owner of TCaptionText component must be TForm descendant");
    }
    try {
        new TSystemButton(&notAForm);
        ADD_FAILURE() << "a button without a form was made";
    } catch (const EOwnerMustBeForm& e) {
        EXPECT_EQ(e.Message(), "The owner of TSystemButton component must be the TForm descendant");
    }
    EXPECT_EQ(notAForm.ComponentCount(), 0);
}

class SystemButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = MakeShapeForm(200, 120);
        hook = form->HookWindowProc([this](UINT msg, WPARAM wParam, LPARAM, LRESULT&) {
            if (msg == WM_SYSCOMMAND)
                commands.push_back(wParam);
            return false;
        });
    }
    void TearDown() override { delete form.data(); }

    TSystemButton* MakeButton(TSysButtonKind kind)
    {
        auto* button = new TSystemButton(form);
        button->SetKind(kind);
        button->move(170, 2);
        button->show();
        return button;
    }

    QPointer<TForm> form;
    int hook = 0;
    std::vector<WPARAM> commands;
};

TEST_F(SystemButton, ReleasedOutsideItSendsNothing)
{
    TSystemButton* close = MakeButton(sbClose);
    EXPECT_EQ(close->size(), QSize(16, 14));
    SendMouse(close, QEvent::MouseButtonPress, QPoint(5, 5));
    EXPECT_TRUE(close->Pressed());
    SendMouse(close, QEvent::MouseMove, QPoint(40, 5));
    EXPECT_FALSE(close->Pressed());
    SendMouse(close, QEvent::MouseMove, QPoint(6, 6));
    EXPECT_TRUE(close->Pressed());
    SendMouse(close, QEvent::MouseMove, QPoint(-3, 5));
    SendMouse(close, QEvent::MouseButtonRelease, QPoint(-3, 5));
    EXPECT_FALSE(close->Pressed());
    EXPECT_TRUE(commands.empty());
    EXPECT_TRUE(form->isVisible());

    // Released over itself, it closes the form.
    int clicks = 0;
    close->OnClick = [&](TSystemButton*) { ++clicks; };
    SendMouse(close, QEvent::MouseButtonPress, QPoint(5, 5));
    SendMouse(close, QEvent::MouseButtonRelease, QPoint(5, 5));
    EXPECT_EQ(commands, std::vector<WPARAM>{SC_CLOSE});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SystemButton, WindowButtonsFollowTheFormsState)
{
    TSystemButton* minimize = MakeButton(sbMinimize);
    TSystemButton* maximize = MakeButton(sbMaximize);
    maximize->move(150, 2);
    EXPECT_EQ(minimize->Command(), SC_MINIMIZE);
    EXPECT_EQ(maximize->Command(), SC_MAXIMIZE);
    SendMouse(maximize, QEvent::MouseButtonPress, QPoint(4, 4));
    SendMouse(maximize, QEvent::MouseButtonRelease, QPoint(4, 4));
    EXPECT_TRUE(form->isMaximized());
    EXPECT_EQ(maximize->Command(), SC_RESTORE);
    SendMouse(maximize, QEvent::MouseButtonPress, QPoint(4, 4));
    SendMouse(maximize, QEvent::MouseButtonRelease, QPoint(4, 4));
    EXPECT_FALSE(form->isMaximized());

    // A minimise button on a minimised form restores it.
    form->showMinimized();
    ASSERT_TRUE(form->isMinimized());
    EXPECT_EQ(minimize->Command(), SC_RESTORE);
    SendMouse(minimize, QEvent::MouseButtonPress, QPoint(4, 4));
    SendMouse(minimize, QEvent::MouseButtonRelease, QPoint(4, 4));
    EXPECT_EQ(commands, (std::vector<WPARAM>{SC_MAXIMIZE, SC_RESTORE, SC_RESTORE}));
    EXPECT_FALSE(form->isMinimized());

    // Picture and owner-drawn kinds send nothing; a size of its own ends the automatic size.
    TSystemButton* glyph = MakeButton(sbHelp);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    glyph->SetGlyph(picture);
    EXPECT_EQ(glyph->Kind(), sbGlyph);
    EXPECT_EQ(glyph->Command(), 0u);
    EXPECT_TRUE(glyph->AutoSize());
    glyph->SetBounds(100, 2, 30, 20);
    EXPECT_FALSE(glyph->AutoSize());
    glyph->SetAutoSize(true);
    EXPECT_EQ(glyph->size(), TSystemButton::StandardSize());
    int drawn = 0;
    glyph->SetKind(sbOwnerDraw);
    glyph->OnDrawButton = [&](TSystemButton* b) { drawn += b->Canvas() != nullptr; };
    glyph->grab();
    EXPECT_EQ(drawn, 1);
}

TEST(CaptionText, AngleStaysWithinATurnAndTurnsTheSize)
{
    std::unique_ptr<TForm> form(MakeShapeForm(200, 120));
    auto* text = new TCaptionText(form.get());
    text->SetCaption("Vantoro");
    const QSize flat = text->size();
    EXPECT_EQ(flat, text->CalcSize());
    text->SetAngle(-900);
    EXPECT_EQ(text->Angle(), 2700);
    text->SetAngle(3600);
    EXPECT_EQ(text->Angle(), 0);
    text->SetAngle(900);
    EXPECT_EQ(text->size(), flat.transposed());
    text->SetAngle(450);
    const QSize diagonal = text->size();
    EXPECT_GT(diagonal.width(), flat.height());
    EXPECT_GT(diagonal.height(), flat.height());
    // The start points keep the turned text inside the control.
    EXPECT_EQ(TCaptionText::StartPoint(900, 50, 10), QPoint(0, 50));
    EXPECT_EQ(TCaptionText::StartPoint(1800, 50, 10), QPoint(50, 10));
    EXPECT_EQ(TCaptionText::StartPoint(2700, 50, 10), QPoint(10, 0));
    // Rounding half to even.
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(RoundHalfEven(-2.5), -2);
}

TEST(MenuHotSpot, OpensItsMenuBelowItAndRunsTheDefaultItem)
{
    DrivenClock clock(9000);
    std::unique_ptr<TForm> form(MakeShapeForm(200, 120));
    auto* spot = new TMenuHotSpot(form.get());
    spot->move(4, 4);
    spot->show();
    EXPECT_EQ(spot->size(), QSize(16, 16));
    QMenu menu;
    int runs = 0;
    QAction* item = menu.addAction("Close");
    menu.setDefaultAction(item);
    QObject::connect(item, &QAction::triggered, [&] { ++runs; });
    spot->SetPopupMenu(&menu);
    SendMouse(spot, QEvent::MouseButtonPress, QPoint(3, 3));
    ASSERT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.pos(), spot->mapToGlobal(QPoint(0, 16)));
    menu.hide();
    clock.Advance(10);
    SendMouse(spot, QEvent::MouseButtonPress, QPoint(3, 3));
    EXPECT_FALSE(menu.isVisible());
    SendMouse(spot, QEvent::MouseButtonDblClick, QPoint(3, 3));
    EXPECT_EQ(runs, 1);
}

} // namespace

} // namespace captionregion_test
