// The form extension: its rules as tables (edge snap, aspect ratio both ways, size limits, hit
// codes), the same rules through the form's messages, the system commands, a refused close,
// dropped files, the gradient background and the registry placement.
#include "components/formex.h"

#include "components/align.h"
#include "platform/core/exceptions.h"
#include "platform/core/registry.h"
#include "platform/core/stringlist.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QMimeData>
#include <QtCore/QUrl>
#include <QtGui/QDropEvent>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenu>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace formex_test {

namespace {

// Packs a point the way mouse messages carry it: x in the low 16 bits, y in the high 16 bits. The
// masks keep a negative x from spilling into the y half. For example (150, 100) becomes 100 *
// 65536 + 150 = 6553750.
LPARAM PointParam(QPoint p)
{
    return static_cast<LPARAM>((p.x() & 0xFFFF) | ((p.y() & 0xFFFF) << 16));
}

TEST(FormExRules, EdgeSnapDistances)
{
    // Apart from Enabled, the margin keeps its initial values, and the expected positions below
    // depend on them. A changed default shows up here as a moved snap limit.
    TMargin margin;
    margin.Enabled = true;
    struct Case {
        // The two flags are independent: enabled asks for the snap near an edge, onScreen pulls a
        // window back that has left the screen. The rows with enabled false and onScreen true show
        // the pull-back working alone, as with top 700 going to 668.
        int left, top;
        bool enabled, onScreen;
        int expectLeft, expectTop;
    };
    // 200 x 100 window on a 1024 x 768 screen; the initial margins snap from 9 pixels inside to
    // 4 pixels outside an edge.
    const Case cases[] = {
        {7, 300, true, false, 0, 300},         {9, 300, true, false, 0, 300},
        {10, 300, true, false, 10, 300},       {12, 300, true, false, 12, 300},
        {-4, 300, true, false, 0, 300},        {-5, 300, true, false, -5, 300},
        {-6, 300, true, false, -6, 300},       {-6, 300, true, true, 0, 300},
        {-6, 300, false, true, 0, 300},        {7, 300, false, false, 7, 300},
        {300, 8, true, false, 300, 0},         {300, 668 - 9, true, false, 300, 668}, // bottom edge 9 inside
        {300, 668 + 4, true, false, 300, 668}, // bottom edge 4 outside
        {300, 668 + 5, true, false, 300, 673}, {300, 700, false, true, 300, 668},
        {824 - 9, 300, true, false, 824, 300}, // right edge
        {824 + 4, 300, true, false, 824, 300}, {824 - 10, 300, true, false, 814, 300},
        {900, 300, false, true, 824, 300},
    };
    // The far edges are measured from the window's right and bottom, so the snapped positions are
    // 1024 - 200 = 824 and 768 - 100 = 668. Left 815 puts the right edge at 1015, 9 pixels inside,
    // and snaps; left 814 is 10 inside and stays. A snap moves the window, so width and height
    // must come back unchanged.
    for (const Case& c : cases) {
        margin.Enabled = c.enabled;
        const TRect r = SnapWindowRect(Bounds(c.left, c.top, 200, 100), margin, c.onScreen, 1024, 768, 200, 100);
        EXPECT_EQ(r.Left, c.expectLeft) << c.left << "," << c.top;
        EXPECT_EQ(r.Top, c.expectTop) << c.left << "," << c.top;
        EXPECT_EQ(r.Width(), 200);
        EXPECT_EQ(r.Height(), 100);
    }
}

// The ratio is width divided by height. The dragged edge decides which side is kept and which is
// derived from it.
TEST(FormExRules, AspectRatioBothWays)
{
    struct Case {
        WPARAM edge;
        TRect in;
        TRect out;
    };
    // Side edges keep the width and derive the height; top, bottom and the corners keep the height
    // and derive the width. The left corners hold the right edge still and move the left one:
    // height 100 gives width 200, so left becomes 500 - 200 = 300.
    const Case cases[] = {
        {WMSZ_RIGHT, Rect(10, 10, 410, 50), Rect(10, 10, 410, 210)}, // width 400 -> height 200
        {WMSZ_LEFT, Rect(10, 10, 311, 50), Rect(10, 10, 311, 160)}, // 301 / 2 truncated
        {WMSZ_BOTTOM, Rect(10, 10, 50, 160), Rect(10, 10, 310, 160)}, // height 150 -> width 300
        {WMSZ_TOP, Rect(10, 10, 50, 160), Rect(10, 10, 310, 160)},
        {WMSZ_TOPRIGHT, Rect(0, 0, 5, 100), Rect(0, 0, 200, 100)},
        {WMSZ_BOTTOMRIGHT, Rect(0, 0, 5, 100), Rect(0, 0, 200, 100)},
        {WMSZ_TOPLEFT, Rect(0, 0, 500, 100), Rect(300, 0, 500, 100)},
        {WMSZ_BOTTOMLEFT, Rect(0, 0, 500, 100), Rect(300, 0, 500, 100)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RatioSizeRect(c.in, c.edge, 2.0f), c.out) << c.edge;

    // A zero height yields ratio 0 instead of a division by zero. In the other direction, setting
    // a ratio fills in a sample size of width 100 and the truncated height, 100 / 3 = 33; ratio 0
    // gives height 0.
    TRatio ratio;
    ratio.SetWidth(300);
    ratio.SetHeight(200);
    EXPECT_FLOAT_EQ(ratio.AspectRatio(), 1.5f);
    ratio.SetHeight(0);
    EXPECT_EQ(ratio.AspectRatio(), 0.0f);
    ratio.SetAspectRatio(3.0f);
    EXPECT_EQ(ratio.Width(), 100);
    EXPECT_EQ(ratio.Height(), 33);
    ratio.SetAspectRatio(0.0f);
    EXPECT_EQ(ratio.Height(), 0);
}

// A limit of 0 means not set, and the system's own value stays. Width and height are judged
// separately, so the third case changes the minimum width and the maximum height and leaves their
// partners alone.
TEST(FormExRules, SizeLimitsReplaceOnlyWhenSet)
{
    struct Case {
        int maxW, maxH, minW, minH;
        TPoint expectMin, expectMax;
    };
    const Case cases[] = {
        {0, 0, 0, 0, {10, 20}, {1000, 2000}},
        {640, 0, 0, 0, {10, 20}, {640, 2000}},
        {0, 480, 120, 0, {120, 20}, {1000, 480}},
        {800, 600, 320, 240, {320, 240}, {800, 600}},
    };
    for (const Case& c : cases) {
        TResize resize;
        resize.MaxWidth = c.maxW;
        resize.MaxHeight = c.maxH;
        resize.MinWidth = c.minW;
        resize.MinHeight = c.minH;
        // Filled afresh for each case because the limits are written into the structure in place;
        // a shared one would carry values over from the case before.
        MINMAXINFO info;
        info.ptMinTrackSize = {10, 20};
        info.ptMaxTrackSize = {1000, 2000};
        ApplySizeLimits(info, resize);
        EXPECT_EQ(info.ptMinTrackSize, c.expectMin);
        EXPECT_EQ(info.ptMaxTrackSize, c.expectMax);
    }
}

TEST(FormExRules, HitCodes)
{
    // The border width is left at its initial value, which the edge points below rely on: x 0 and
    // 1 count as left, 98 and 99 as right.
    TResize resize;
    resize.Enabled = true;
    // Client 100 x 80, form top at screen y 50, border 2.
    struct Case {
        bool enabled;
        int code;
        TPoint client;
        TFormMoveableStyle moveable;
        bool overGraphic;
        int expected;
    };
    // The edge test comes before the move rule, as the last row shows: fmsAlways would give
    // HTCAPTION, but x 0 is on the border and stays HTLEFT. With resizing off, fmsAlways turns
    // HTCLIENT into HTCAPTION unless the point is over a graphic control, and fmsNever turns
    // HTCAPTION back into HTCLIENT.
    const Case cases[] = {
        {true, HTCLIENT, {0, 0}, fmsDefault, false, HTTOPLEFT},
        {true, HTCLIENT, {1, 79}, fmsDefault, false, HTBOTTOMLEFT},
        {true, HTCLIENT, {1, 40}, fmsDefault, false, HTLEFT},
        {true, HTCLIENT, {98, 1}, fmsDefault, false, HTTOPRIGHT},
        {true, HTCLIENT, {99, 78}, fmsDefault, false, HTBOTTOMRIGHT},
        {true, HTCLIENT, {98, 40}, fmsDefault, false, HTRIGHT},
        {true, HTCLIENT, {50, 1}, fmsDefault, false, HTTOP},
        {true, HTCLIENT, {50, 78}, fmsDefault, false, HTBOTTOM},
        {true, HTCLIENT, {50, 40}, fmsDefault, false, HTCLIENT},
        {false, HTCLIENT, {0, 0}, fmsDefault, false, HTCLIENT},
        {false, HTCLIENT, {50, 40}, fmsAlways, false, HTCAPTION},
        {false, HTCLIENT, {50, 40}, fmsAlways, true, HTCLIENT},
        {false, HTCAPTION, {50, 40}, fmsNever, false, HTCLIENT},
        {false, HTCAPTION, {50, 40}, fmsDefault, false, HTCAPTION},
        {true, HTCLIENT, {0, 40}, fmsAlways, false, HTLEFT},
    };
    for (const Case& c : cases) {
        resize.Enabled = c.enabled;
        // The screen point matches the client point for a form whose top is at 50, the same 50
        // that is passed to the hit test. Changing one without the other would make the two
        // positions disagree.
        const TPoint screen{c.client.X + 300, c.client.Y + 50};
        EXPECT_EQ(FormHitTest(c.code, screen, c.client, 100, 80, 50, resize, c.moveable, c.overGraphic), c.expected)
            << c.client.X << "," << c.client.Y;
    }
}

TEST(FormExRules, GradientStepsFromTheFirstBand)
{
    // The gradient has 256 bands, so 512 rows give two rows a band and row r shows the value r / 2
    // + 1. Row 509 is in band 254 and reaches 255; row 511 would be 256 and is held at the
    // destination.
    const QImage img = BuildGradientImage(10, 512, clBlack, clWhite);
    EXPECT_EQ(img.pixelColor(0, 0), QColor(1, 1, 1)); // one step already
    EXPECT_EQ(img.pixelColor(9, 1), QColor(1, 1, 1));
    EXPECT_EQ(img.pixelColor(0, 2), QColor(2, 2, 2));
    EXPECT_EQ(img.pixelColor(0, 509), QColor(255, 255, 255));
    EXPECT_EQ(img.pixelColor(0, 511), QColor(255, 255, 255));
    // Channels stop at the destination one by one.
    const QImage mixed = BuildGradientImage(4, 256, RGB(250, 0, 10), RGB(255, 0, 0));
    // With 256 rows each row is one step. Red needs 5 steps from 250 to 255 and blue needs 10 from
    // 10 to 0, so row 9, the tenth step, is the first where both have arrived, and red has not run
    // past its end meanwhile.
    EXPECT_EQ(mixed.pixelColor(0, 0), QColor(251, 0, 9));
    EXPECT_EQ(mixed.pixelColor(0, 9), QColor(255, 0, 0));
}

// Gives each test a form with a recording hook beneath the extension. An empty list after a
// message means the extension handled it itself; an entry means it was passed on. Later tests also
// rely on the starting bounds, for instance width 300 and top 100 when no saved value applies.
class FormExTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->SetCaption("Extended");
        form->SetBounds(100, 100, 300, 200);
        // The form's previous procedure, as the extension finds it.
        form->HookWindowProc([this](UINT msg, WPARAM, LPARAM, LRESULT&) {
            // Returning false after noting the message leaves it unhandled, so the hook observes
            // without changing the outcome.
            previous.push_back(msg);
            return false;
        });
        // Must come after the hook is installed, otherwise the recorder would not be the previous
        // procedure that the extension passes messages on to.
        ex = new TFormEx(form.get());
    }

    std::unique_ptr<TForm> form;
    TFormEx* ex = nullptr;
    // Messages that got past the extension, oldest first. Tests clear it just before the message
    // they want to judge.
    std::vector<UINT> previous;
};

TEST_F(FormExTest, OwnerMustBeAForm)
{
    TComponent notAForm;
    EXPECT_THROW(TFormEx{&notAForm}, EInvalidOperation);
    // The refused constructor must not leave a half-made child registered with its owner.
    EXPECT_EQ(notAForm.ComponentCount(), 0);
}

TEST_F(FormExTest, RulesThroughTheFormsMessages)
{
    ex->Placement().Margin().Enabled = true;
    TRect moving = Bounds(6, 40, 300, 200);
    // The message carries a pointer to the caller's rectangle, and the rule edits it in place.
    // Left 6 is within the snap distance, so it becomes 0.
    form->Perform(WM_MOVING, 0, reinterpret_cast<LPARAM>(&moving));
    EXPECT_EQ(moving.Left, 0);
    EXPECT_EQ(previous.back(), WM_MOVING); // the previous procedure sees the changed rectangle

    // Setting a ratio does not switch the rule on; the first sizing message therefore leaves the
    // bottom at 10.
    ex->Resize().Ratio().SetAspectRatio(2.0f);
    TRect sizing = Rect(0, 0, 400, 10);
    form->Perform(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing));
    EXPECT_EQ(sizing.Bottom, 10); // ratio not enabled
    ex->Resize().Ratio().Enabled = true;
    previous.clear();
    // Unlike the move above, a sizing message that the ratio has changed is answered with 1 and
    // goes no further. Width 400 at ratio 2 gives bottom 200.
    EXPECT_EQ(form->Perform(WM_SIZING, WMSZ_RIGHT, reinterpret_cast<LPARAM>(&sizing)), 1);
    EXPECT_EQ(sizing.Bottom, 200);
    EXPECT_TRUE(previous.empty());

    ex->Resize().MinWidth = 150;
    ex->Resize().MaxHeight = 400;
    MINMAXINFO info;
    info.ptMaxTrackSize = {5000, 5000};
    // Limits that were not set leave the incoming values: the maximum width stays 5000 while the
    // height drops to 400.
    form->Perform(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(info.ptMinTrackSize.X, 150);
    EXPECT_EQ(info.ptMaxTrackSize, (TPoint{5000, 400}));
    // The widget keeps the same limits.
    form->Show();
    EXPECT_EQ(form->minimumWidth(), 150);
    EXPECT_EQ(form->maximumHeight(), 400);
}

TEST_F(FormExTest, ClientDragSkipsNonAlignedLabels)
{
    auto* loose = new QLabel("loose", form.get());
    loose->setGeometry(10, 10, 60, 20);
    auto* bar = new QLabel("bar", form.get());
    bar->resize(300, 20);
    SetControlAlign(bar, alBottom);
    form->Show();
    ex->Placement().Moveable = fmsAlways;
    auto hit = [&](QPoint client) {
        // The hit-test message carries screen coordinates, so the client point is mapped first.
        return static_cast<int>(form->Perform(WM_NCHITTEST, 0, PointParam(form->mapToGlobal(client))));
    };
    EXPECT_EQ(hit(QPoint(150, 100)), HTCAPTION); // empty client area
    EXPECT_EQ(hit(QPoint(20, 15)), HTCLIENT); // the loose label
    // The bar is 20 high at the bottom of a 200 high form, so y 190 falls on it. Alignment is what
    // separates it from the loose label, which keeps its clicks.
    EXPECT_EQ(hit(QPoint(150, 190)), HTCAPTION); // the aligned one drags
    ex->Placement().Moveable = fmsDefault;
    EXPECT_EQ(hit(QPoint(150, 100)), HTCLIENT);
    int asked = 0;
    // The event answers HTCAPTION on purpose. Since fmsNever is in force, the final code is still
    // HTCLIENT: a handler cannot make the form draggable against that setting.
    ex->OnNonClientEvent = [&](TFormEx*, TPoint&, int& code) {
        ++asked;
        code = HTCAPTION;
    };
    ex->Placement().Moveable = fmsNever;
    EXPECT_EQ(hit(QPoint(150, 100)), HTCLIENT);
    EXPECT_EQ(asked, 1);
}

TEST_F(FormExTest, SystemCommandsAndMenuItems)
{
    std::vector<std::string> order;
    // The window state is stored at the moment of each event, which proves the order: not yet
    // minimized in the first, minimized in the second.
    ex->OnMinimize = [&](TFormEx*) { order.push_back("on:" + std::to_string(form->isMinimized())); };
    ex->AfterMinimize = [&](TFormEx*) { order.push_back("after:" + std::to_string(form->isMinimized())); };
    form->Show();
    ex->Appearance().SetShowOnTaskbar(ftsAlways);
    previous.clear();
    form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"on:0", "after:1"}));
    EXPECT_TRUE(previous.empty()) << "handled commands skip the previous procedure";

    // Without ftsAlways the previous procedure runs after the After event.
    ex->Appearance().SetShowOnTaskbar(ftsDefault);
    order.clear();
    ex->OnMaximize = [&](TFormEx*) { order.push_back("on"); };
    // Records how many messages the previous procedure had seen by then. A count of 0 here, with
    // WM_SYSCOMMAND in the list afterwards, shows that the message is passed on last.
    ex->AfterMaximize = [&](TFormEx*) { order.push_back("after:" + std::to_string(previous.size())); };
    previous.clear();
    form->Perform(WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"on", "after:0"}));
    EXPECT_EQ(previous, std::vector<UINT>{WM_SYSCOMMAND});

    QMenu menu;
    int clicked = 0;
    QAction* item = menu.addAction("Five");
    item->setData(5);
    QObject::connect(item, &QAction::triggered, [&] { ++clicked; });
    menu.addAction("Six")->setData(6);
    // Command 4100 has to trigger the action whose data is 5. The second action has no counter, so
    // picking it by mistake would leave clicked at 0.
    ex->SetSysMenuEx(&menu);
    form->Perform(WM_SYSCOMMAND, 4100, 0);
    EXPECT_EQ(clicked, 1);
}

TEST_F(FormExTest, AlwaysMinimizeKeepsTheWindowDown)
{
    ex->Appearance().SetAlwaysMinimize(true);
    // Answering 0 to WM_QUERYOPEN tells the system not to open the minimized window.
    EXPECT_EQ(form->Perform(WM_QUERYOPEN, 0, 0), 0);
    form->Show();
    form->showMinimized();
    // Window state changes may arrive through the event loop, so the test pumps events until the
    // state is reached instead of checking once.
    ASSERT_TRUE(plat::test::PumpUntil([&] { return form->isMinimized(); }));
    // Two ways up are tried, the system command and a direct call on the widget. Both must end
    // with the window minimized again.
    form->Perform(WM_SYSCOMMAND, SC_RESTORE, 0);
    form->showNormal();
    EXPECT_TRUE(plat::test::PumpUntil([&] { return form->isMinimized(); }));
}

TEST_F(FormExTest, NonClientButtonsReachTheEvents)
{
    TPoint seen;
    int seenCode = 0;
    ex->OnNCMouseDown = [&](TFormEx*, TMouseButton& button, TPoint& pos, int& code, bool& handled) {
        EXPECT_EQ(button, mbRight);
        seen = pos;
        seenCode = code;
        handled = true;
    };
    previous.clear();
    // A y of 40000 is above 32767, so reading the half as signed would give -25536.
    form->Perform(WM_NCRBUTTONDOWN, HTCAPTION, PointParam(QPoint(1200, 40000)));
    EXPECT_EQ(seen, (TPoint{1200, 40000})); // unsigned halves
    EXPECT_EQ(seenCode, HTCAPTION);
    EXPECT_TRUE(previous.empty());
    std::vector<std::string> order;
    // The two events surround the previous procedure: the list is empty at the first and holds the
    // double click at the second.
    ex->OnNCDblClick = [&](TFormEx*, TMouseButton&) { order.push_back("dbl:" + std::to_string(previous.size())); };
    ex->OnNCDblClicked = [&](TFormEx*, TMouseButton&) { order.push_back("done:" + std::to_string(previous.size())); };
    form->Perform(WM_NCLBUTTONDBLCLK, HTCAPTION, 0);
    EXPECT_EQ(order, (std::vector<std::string>{"dbl:0", "done:1"}));
}

TEST_F(FormExTest, RefusedCloseThenFreedExtensionLeavesTheFormClean)
{
    int minimized = 0;
    int keys = 0;
    ex->OnMinimize = [&](TFormEx*) { ++minimized; };
    ex->OnKeyMessage = [&](TFormEx*, TMessage&, bool&) { ++keys; };
    // The refusal keeps the form alive through both the message and the widget's own close, so the
    // extension can then be freed while its form is still in use.
    form->OnCloseQuery = [](bool& canClose) { canClose = false; };
    form->Show();
    form->Perform(WM_CLOSE, 0, 0);
    form->close();
    ASSERT_TRUE(form->isVisible());
    // From here on ex points to a destroyed object and only the form may be used. The calls below
    // cover a system command, a key, a resize and a repaint.
    ex->Free();
    // Neither the hook nor the filter of the freed extension may run.
    form->Perform(WM_SYSCOMMAND, SC_MINIMIZE, 0);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
    QCoreApplication::sendEvent(form.get(), &key);
    form->resize(310, 210);
    form->repaint();
    EXPECT_EQ(minimized, 0);
    EXPECT_EQ(keys, 0);
    // The recorder still receives the command, so freeing the extension took out its own hook and
    // left the earlier one in place.
    EXPECT_EQ(previous.back(), WM_SYSCOMMAND);
}

TEST_F(FormExTest, DroppedFileNamesArriveWhole)
{
    plat::test::TempAppRoot root;
    // The name alone is over 300 characters, longer than the classic 260 character path limit, so
    // a fixed buffer of that size would cut it. The files need not exist, because a drop carries
    // just their names.
    const std::string longName = root.Path() + std::string(300, 'n') + ".txt";
    const std::string shortName = root.Path() + "a.txt";
    std::vector<std::string> got;
    TPoint at;
    ex->OnDropFiles = [&](TFormEx*, TStrings*& files, TPoint& pos) {
        for (int i = 0; i < files->Count(); ++i)
            got.push_back(files->Get(i));
        at = pos;
    };
    ex->Appearance().SetAcceptFiles(true);
    // Accepting files must also switch on the widget's own drop flag, without which Qt would not
    // deliver the drag events.
    EXPECT_TRUE(form->acceptDrops());
    form->Show();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(longName)),
                  QUrl::fromLocalFile(QString::fromStdString(shortName))});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(form.get(), &drop);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], longName);
    EXPECT_EQ(got[0].size(), longName.size());
    EXPECT_EQ(got[1], shortName);
    EXPECT_EQ(at, (TPoint{30, 40}));

    // The message form of a drop: no names, no event.
    got.clear();
    TDropFiles none;
    form->Perform(WM_DROPFILES, reinterpret_cast<WPARAM>(&none), 0);
    EXPECT_TRUE(got.empty());
}

TEST_F(FormExTest, PlacementFromTheRegistry)
{
    plat::test::TempAppRoot root;
    ex->FormSaver().Enabled = true;
    // Goes with HKEY_LOCAL_MACHINE, the root under which the test writes its values below.
    ex->FormSaver().Global = true;
    ex->FormSaver().KeyName = "Software\\VantoroTest\\Missing";
    form->Show();
    EXPECT_EQ(form->Width(), 300); // a missing key changes nothing
    // Placement is read when the form is shown, so it is hidden here to let the next Show read the
    // second key.
    form->Hide();

    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey("\\Software\\VantoroTest\\Saved", true));
    reg.WriteInteger("Width", 345);
    reg.WriteInteger("Height", 234);
    reg.WriteInteger("X", 17);
    // One unreadable value must not spoil the rest: width, height and X are applied, while the top
    // stays at the 100 from the fixture.
    reg.WriteString("Y", "not a number");
    ex->FormSaver().KeyName = "Software\\VantoroTest\\Saved";
    ex->FormSaver().Position = true;
    form->Show();
    EXPECT_EQ(form->Width(), 345);
    EXPECT_EQ(form->Height(), 234);
    EXPECT_EQ(form->Left(), 17);
    EXPECT_EQ(form->Top(), 100);
}

TEST_F(FormExTest, ShapeAndBackground)
{
    // The points make a right triangle with its square corner at the top left. (5, 5) lies inside;
    // (190, 90) is far beyond the slanted side.
    ex->Appearance().SetShapePoints({"0,0", "199,0", "0,99"});
    ex->Loaded();
    EXPECT_FALSE(form->mask().isEmpty());
    EXPECT_TRUE(form->mask().contains(QPoint(5, 5)));
    EXPECT_FALSE(form->mask().contains(QPoint(190, 90)));
    // The setter takes the text as it is. Points are parsed in Loaded, so that is where an entry
    // that is not a pair of numbers raises the conversion error.
    ex->Appearance().SetShapePoints({"0,0", "oops"});
    EXPECT_THROW(ex->Loaded(), EConvertError);

    ex->Appearance().Cover().Gradient().Source = clBlack;
    ex->Appearance().Cover().Gradient().Destination = clWhite;
    ex->Appearance().SetCover(fcsGradient);
    form->SetHeight(512); // two rows a band
    form->Show();
    const QImage shot = form->grab().toImage();
    EXPECT_EQ(shot.pixelColor(150, 0), QColor(1, 1, 1));
    EXPECT_EQ(shot.pixelColor(150, 511), QColor(255, 255, 255));
    // The answer 1 reports the background as already erased, so no default fill follows over the
    // gradient.
    EXPECT_EQ(form->Perform(WM_ERASEBKGND, 0, 0), 1);
}

} // namespace

} // namespace formex_test
