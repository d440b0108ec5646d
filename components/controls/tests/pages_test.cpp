// Owner-drawn page controls as real widgets on the offscreen platform, driven with QTest: tabs
// drawn from their sheets' colours with hidden tabs skipped, the veto before a tab change (by
// mouse and by keyboard), the hot-tab repaint rule, fonts, gradients, the sheets' backgrounds
// and borders, the page area, the design-time verbs and a component stream round trip. The
// looks are saved as pictures under the build's tests folder.
#include "components/controls/pages.h"

#include "components/controls/bitmapholder.h"
#include "components/imagelist.h"
#include "platform/core/streams.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QFontDatabase>
#include <QtGui/QFontInfo>
#include <QtGui/QGlyphRun>
#include <QtGui/QRawFont>
#include <QtGui/QTextLayout>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <gtest/gtest.h>

#include <functional>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace pages_test {

using plat::test::PumpEvents;
using plat::test::PumpUntil;

namespace {

// Colours pass through ColorToRGB before they become a QColor, so a test can hold grabbed pixels
// against named colours such as clBtnShadow and against literal values alike.
QColor Q(TColor c)
{
    return plat::ToQColor(ColorToRGB(c));
}

// The order form's base font: "MS Sans Serif", 11 pixels.
QFont FormFont()
{
    QFont f("MS Sans Serif");
    // A font sized in pixels reports -1 as its point size. Code that derives a smaller font
    // therefore has to treat the two units apart, and the shrinking test below feeds it both
    // kinds.
    f.setPixelSize(11);
    return f;
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // The counter hooks itself in as an event filter, so the widget under test needs no subclass.
    // Paints of child widgets go to the children and are not counted here.
    explicit PaintCounter(QWidget* w) : widget_(w) { w->installEventFilter(this); }
    ~PaintCounter() override
    {
        // The QPointer turns null when the widget is destroyed before the counter, so the filter
        // is taken off only from a widget that still exists.
        if (widget_)
            widget_->removeEventFilter(this);
    }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++count;
        // False passes the event on to the widget. Returning true would swallow the paint, and the
        // widget would stay undrawn while it is being counted.
        return false;
    }

private:
    QPointer<QWidget> widget_;
};

// Runs what is queued (posted events and the repaints they ask for) until nothing is left.
void Drain()
{
    // One pass is not enough, because handling an event may post another one or ask for a repaint
    // that only the next pass delivers. Five passes are run each time, even when the queue is
    // already empty.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        PumpEvents();
    }
}

// Builds a sheet and returns a plain pointer to it; the component passed as owner destroys it. The
// name and caption are set before the sheet joins the control, so its tab appears with the final
// caption. In the tests below the first sheet added ends up as the active page.
TTabSheetes* Sheet(TComponent* owner, TCustomPageControles* pc, const std::string& name, const std::string& caption)
{
    auto* s = new TTabSheetes(owner);
    s->SetName(name);
    s->SetCaption(caption);
    s->SetPageControl(pc);
    return s;
}

QTabBar* Bar(TCustomPageControles* pc)
{
    return pc->tabBar();
}

// Renders the widget with a fresh paint, so a grab also raises the count of a PaintCounter on that
// widget; tests reset the count after grabbing. RGB32 makes every pixel opaque, which lets it be
// compared directly with QColor::rgb() and qRgb() values.
QImage Grab(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The rectangle a tab's own drawing gets in button style (a 3-pixel gap, a 2-pixel edge).
QRect ButtonItem(QTabBar* bar, int tab)
{
    // A tab rectangle of 38 by 20 loses 3 pixels of gap on the right and then 2 on each side,
    // which leaves 31 by 16. Samples taken inside this rectangle miss the button's edge.
    return bar->tabRect(tab).adjusted(0, 0, -3, 0).adjusted(2, 2, -2, -2);
}

// The horizontal extent of the pixels in r that are not the colour bg.
std::pair<int, int> InkColumns(const QImage& img, const QRect& r, QRgb bg)
{
    // Both ends stay -1 when the rectangle holds nothing but bg. The columns found are inclusive,
    // so callers get the width as last - first + 1.
    int first = -1, last = -1;
    for (int x = r.left(); x <= r.right(); ++x)
        for (int y = r.top(); y <= r.bottom(); ++y)
            if (img.pixel(x, y) != bg) {
                if (first < 0)
                    first = x;
                last = x;
                // One differing pixel is enough to mark a column. As the columns are visited from
                // left to right, last ends up as the rightmost inked one.
                break;
            }
    return {first, last};
}

std::string ShotPath(const std::string& name)
{
    return QCoreApplication::applicationDirPath().toStdString() + "/" + name;
}

// Gives each test a form with a page control and three sheets whose tab colours differ, so a
// pixel's colour tells which sheet a tab was drawn from. The form owns the control and the sheets;
// pc, a, b and c only point at them and dangle once TearDown has reset the form. SetUp leaves the
// window hidden, so a test can set styles first and then call Show.
class PageControles : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterPageControlClasses();
        form = std::make_unique<TForm>();
        form->setFont(FormFont());
        form->resize(420, 200);
        pc = new TPageControles(form.get(), form.get());
        pc->setGeometry(10, 10, 400, 150);
        a = Sheet(form.get(), pc, "SheetA", "Alpha");
        b = Sheet(form.get(), pc, "SheetB", "B");
        c = Sheet(form.get(), pc, "SheetC", "Charlie Charlie");
        a->SetTabColor(clRed);
        a->SetTabFontColor(clWhite);
        b->SetTabColor(clGreen);
        b->SetTabFontColor(clWhite);
        c->SetTabColor(clNavy);
        c->SetTabFontColor(clYellow);
    }

    void Show()
    {
        form->show();
        // Qt does not paint a window before it is exposed. Waiting for that and then draining gets
        // the first paints out of the way, so a counter attached afterwards sees only what the
        // test causes.
        ASSERT_TRUE(PumpUntil([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        Drain();
    }

    void TearDown() override { form.reset(); }

    std::unique_ptr<TForm> form;
    TPageControles* pc = nullptr;
    TTabSheetes* a = nullptr;
    TTabSheetes* b = nullptr;
    TTabSheetes* c = nullptr;
};

TEST_F(PageControles, HiddenTabsAreSkippedWhenTabsAreDrawn)
{
    pc->SetStyle(tsButtons);
    b->SetTabVisible(false);
    Show();
    QTabBar* bar = Bar(pc);
    // With B hidden the strip holds A as tab 0 and C as tab 1, while the page indexes stay 0, 1
    // and 2. The checks that follow keep these two numberings apart: C is tab 1 but page 2, and B
    // has no tab but remains page 1.
    ASSERT_EQ(bar->count(), 2);
    EXPECT_EQ(pc->PageOfTab(1), c);
    EXPECT_EQ(c->TabIndex(), 1);
    EXPECT_EQ(b->TabIndex(), -1);
    EXPECT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(b->PageIndex(), 1);

    const QImage img = Grab(bar);
    const QRect item = ButtonItem(bar, 1);
    EXPECT_EQ(img.pixel(item.left() + 1, item.top() + 1), Q(clNavy).rgb()) << "tab 1 takes C's colour";
    // C's caption, in C's font colour, as wide as C's caption.
    auto [first, last] = InkColumns(img, item, Q(clNavy).rgb());
    const int width = QFontMetrics(c->font()).horizontalAdvance("Charlie Charlie");
    // The inked width differs slightly from the font's advance, since glyphs have bearings at both
    // ends, hence the tolerance of 3 pixels. Text of B's caption, a single letter, would be far
    // too narrow to pass.
    EXPECT_NEAR(last - first + 1, width, 3);
    // Smoothed glyph edges blend yellow with navy, so the count takes pixels near yellow instead
    // of asking for the exact colour.
    int yellow = 0;
    for (int y = item.top(); y <= item.bottom(); ++y)
        for (int x = item.left(); x <= item.right(); ++x)
            yellow += qRed(img.pixel(x, y)) > 200 && qGreen(img.pixel(x, y)) > 200 && qBlue(img.pixel(x, y)) < 90;
    EXPECT_GT(yellow, 10);

    // Showing B's tab puts it between the two.
    b->SetTabVisible(true);
    EXPECT_EQ(pc->PageOfTab(1), b);
    EXPECT_EQ(c->TabIndex(), 2);
    EXPECT_EQ(bar->count(), 3);
}

TEST_F(PageControles, ACaptionWiderThanItsTabStartsLeftOfItAndIsCutAtItsRight)
{
    Show();
    a->SetCaption("Alpha Alpha Alpha");
    a->SetTabFontColor(clBlack);
    QImage img(120, 24, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        // Drawing straight into an image lets the test choose a tab rectangle narrower than the
        // caption: it covers columns 50 to 69 of a 120-pixel image, with white on both sides to
        // show anything that spills over.
        pc->DrawTab(p, 0, QRect(50, 2, 20, 20), true);
    }
    // Counts dark pixels in the columns from up to, but not including, to. The tab's red fill has
    // a grey value of 87 and would count as dark too, so the two ranges asked about, 0 to 49 and
    // 70 to 119, leave the tab itself out.
    auto inkIn = [&](int from, int to) {
        int n = 0;
        for (int x = from; x < to; ++x)
            for (int y = 0; y < img.height(); ++y)
                n += qGray(img.pixel(x, y)) < 128;
        return n;
    };
    EXPECT_GT(inkIn(0, 50), 0) << "centred on the tab, the caption starts left of it";
    EXPECT_EQ(inkIn(70, 120), 0) << "cut at the tab's right edge";
    EXPECT_EQ(img.pixel(52, 3), Q(clRed).rgb());
}

TEST_F(PageControles, ImagesStandLeftOfTheCaption)
{
    auto* images = new TImageList(form.get());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images->Add(QIcon(red));
    pc->SetStyle(tsButtons);
    pc->SetImages(images);
    // The default red of this tab would be the same as the image's red. White separates the two
    // and also gives InkColumns a background to measure against.
    a->SetTabColor(clWhite);
    a->SetTabFontColor(clBlack);
    b->SetImageIndex(5); // no such image: none drawn
    Show();
    QTabBar* bar = Bar(pc);
    const QImage img = Grab(bar);
    const QRect item = ButtonItem(bar, 0);
    auto [first, last] = InkColumns(img, item, qRgb(255, 255, 255));
    ASSERT_GE(first, 0);
    // SheetA's image index is never set, yet its tab draws the list's only image, number 0. The
    // sample is taken at mid-height, where the 16-pixel image covers the first inked column.
    EXPECT_EQ(img.pixel(first, item.center().y()), qRgb(255, 0, 0)) << "the image comes first";
    // The caption starts 5 pixels after the image.
    int captionLeft = -1;
    for (int x = first + 16; x <= last && captionLeft < 0; ++x)
        for (int y = item.top(); y <= item.bottom(); ++y)
            if (img.pixel(x, y) != qRgb(255, 255, 255)) {
                captionLeft = x;
                break;
            }
    // The gap is counted from the column just after the 16-pixel image. A glyph may begin a little
    // to the right of its origin, so up to 2 pixels more than the 5 are accepted.
    EXPECT_GE(captionLeft - (first + 16), 5);
    EXPECT_LE(captionLeft - (first + 16), 7);
    int redInB = 0;
    const QRect itemB = ButtonItem(bar, 1);
    for (int y = itemB.top(); y <= itemB.bottom(); ++y)
        for (int x = itemB.left(); x <= itemB.right(); ++x)
            redInB += img.pixel(x, y) == qRgb(255, 0, 0);
    EXPECT_EQ(redInB, 0);

    // A control that goes first leaves nothing behind in the list; one that stays is let go
    // of the list when the list goes, and its tabs lose their images.
    const int watched = images->ComponentCount();
    auto other = std::make_unique<TPageControles>();
    other->SetImages(images);
    EXPECT_EQ(images->ComponentCount(), watched + 1);
    other.reset();
    EXPECT_EQ(images->ComponentCount(), watched);
    // The list goes while the control still refers to it. The control has to drop its pointer at
    // this moment, or the next paint would read a destroyed list.
    images->Free();
    EXPECT_EQ(pc->Images(), nullptr);
    a->SetCaption("Alpha again");
    const QImage after = Grab(bar);
    // ASSERT stops at the first red pixel, where EXPECT would report a failure for each one in the
    // strip.
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            ASSERT_NE(after.pixel(x, y), qRgb(255, 0, 0));
}

// The image a tab shows is what OnGetImageIndex leaves of its sheet's; the focus coming to the
// tab strip and leaving it raises OnEnter and OnExit.
TEST_F(PageControles, TheOwnerChoosesEachTabsImageAndHearsTheFocus)
{
    auto* images = new TImageList(form.get());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    images->Add(QIcon(red));
    pc->SetStyle(tsButtons);
    pc->SetImages(images);
    // SheetA's tab is red in the fixture, the very colour of the image. Painting all three tabs
    // white makes red pixels stand for the image alone.
    for (TTabSheetes* sheet : {a, b, c})
        sheet->SetTabColor(clWhite);
    std::vector<int> asked;
    pc->OnGetImageIndex = [&](TCustomPageControles*, int tab, int& image) {
        asked.push_back(tab);
        // The handler overrides whatever index the sheet itself holds: tab 1 gets image 0 and the
        // others get -1, which means no image.
        image = tab == 1 ? 0 : -1;
    };
    std::vector<std::string> focus;
    pc->OnEnter = [&](TCustomPageControles*) { focus.push_back("enter"); };
    pc->OnExit = [&](TCustomPageControles*) { focus.push_back("exit"); };
    auto* other = new QLineEdit(form.get());
    other->setGeometry(10, 170, 100, 20);
    Show();
    EXPECT_EQ(pc->TabImageIndex(0), -1);
    EXPECT_EQ(pc->TabImageIndex(1), 0);
    const QImage img = Grab(Bar(pc));
    const auto redIn = [&](int tab) {
        int count = 0;
        const QRect item = ButtonItem(Bar(pc), tab);
        for (int y = item.top(); y <= item.bottom(); ++y)
            for (int x = item.left(); x <= item.right(); ++x)
                count += img.pixel(x, y) == qRgb(255, 0, 0);
        return count;
    };
    EXPECT_GT(redIn(1), 0) << "the tab the owner gave an image shows it";
    EXPECT_EQ(redIn(0), 0);
    EXPECT_EQ(redIn(2), 0);
    // The test itself calls TabImageIndex only for tabs 0 and 1, so a question about tab 2 must
    // have come from painting.
    EXPECT_NE(std::find(asked.begin(), asked.end(), 2), asked.end());

    form->activateWindow();
    ASSERT_TRUE(PumpUntil([&] { return QApplication::activeWindow() == form.get(); }));
    // Activating the window may already have moved the focus. Parking it in the line edit and
    // clearing the log gives a known start, so that the later moves produce exactly one enter and
    // one exit.
    other->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return other->hasFocus(); }));
    focus.clear();
    pc->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return !focus.empty(); }));
    other->setFocus();
    ASSERT_TRUE(PumpUntil([&] { return focus.size() == 2; }));
    EXPECT_EQ(focus, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PageControles, AVetoKeepsTheTabAndRaisesNothingFurther)
{
    Show();
    std::vector<int> asked;
    int changing = 0, changed = 0;
    bool allowTab = false, allowChange = true;
    pc->OnChangingToTab = [&](TCustomPageControles* sender, int tab, bool& allow) {
        EXPECT_EQ(sender, pc);
        // The flag arrives as true, so a handler that leaves it alone permits the change; a veto
        // takes an explicit false.
        EXPECT_TRUE(allow);
        asked.push_back(tab);
        allow = allowTab;
    };
    pc->OnChanging = [&](TCustomPageControles*, bool& allow) {
        ++changing;
        allow = allowChange;
    };
    pc->OnChange = [&](TCustomPageControles*) { ++changed; };
    QTabBar* bar = Bar(pc);

    // A click puts two questions in a fixed order: OnChangingToTab with the target tab, then
    // OnChanging. Only when both allow it does the page change and OnChange follow. This click is
    // refused at the first question, so both counters stay at 0.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    EXPECT_EQ(asked, std::vector<int>{2});
    EXPECT_EQ(pc->ActivePage(), a);
    EXPECT_EQ(changing, 0) << "OnChanging is not asked after a veto";
    EXPECT_EQ(changed, 0);

    // OnChanging may veto too.
    allowTab = true;
    allowChange = false;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pc->ActivePage(), a);
    // The first question now passes and the second refuses, so OnChanging has run once and
    // OnChange not at all. The next click is allowed by both and brings the counts to 2 and 1.
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 0);

    allowChange = true;
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(changing, 2);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());

    // A click on the selected tab asks nothing; a change from code raises nothing.
    asked.clear();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    pc->SetActivePage(c);
    // Neither step reached a handler, although the page did move from tab 1 to tab 2. Code that
    // calls SetActivePage must therefore do its own follow-up work, because OnChange will not run
    // for it.
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(pc->ActivePageIndex(), 2);
}

TEST_F(PageControles, AKeyboardChangeIsAskedAboutWithTheTabItGoesTo)
{
    Show();
    std::vector<int> asked;
    bool allow = false;
    int changed = 0;
    pc->OnChangingToTab = [&](TCustomPageControles*, int tab, bool& ok) {
        asked.push_back(tab);
        ok = allow;
    };
    pc->OnChange = [&](TCustomPageControles*) { ++changed; };
    QTabBar* bar = Bar(pc);
    // The last press was on tab 2 (vetoed); the arrow key goes from tab 0 to tab 1.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(2).center());
    allow = true;
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    // The 2 comes from the refused click and the 1 from the arrow key. A control that remembered
    // the last pressed tab instead of working out the key's target would have asked about 2 again.
    EXPECT_EQ(asked, (std::vector<int>{2, 1}));
    EXPECT_EQ(pc->ActivePage(), b);
    EXPECT_EQ(changed, 1);

    // Ctrl+Tab goes round the end: from the last tab to the first.
    pc->SetActivePage(c);
    // The change to the last page just before this came from code and raised nothing, so the count
    // is still 1 here. Ctrl+Tab asks about tab 0 and brings it to 2.
    QTest::keyClick(bar, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(asked.back(), 0);
    EXPECT_EQ(pc->ActivePage(), a);
    allow = false;
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(pc->ActivePage(), a) << "no tab before the first";
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(asked.back(), 1);
    EXPECT_EQ(pc->ActivePage(), a);
    // Only the first Right key and Ctrl+Tab changed the page for the user. The Left key at tab 0
    // and the refused Right key add nothing.
    EXPECT_EQ(changed, 2);
}

TEST_F(PageControles, LeavingTheTabsRepaintsOnce)
{
    pc->SetHotTrack(true);
    a->SetHotColor(clYellow);
    Show();
    QTabBar* bar = Bar(pc);
    // The counter watches the tab strip alone, since that is where the hot look is drawn. It is
    // attached after Show, so the first paints are not in its count.
    PaintCounter paints(bar);

    QTest::mouseMove(bar, bar->tabRect(1).center());
    Drain();
    EXPECT_EQ(pc->HotTab(), 1);
    EXPECT_GE(paints.count, 1) << "the hot tab is drawn";

    paints.count = 0;
    QTest::mouseMove(a, QPoint(60, 50));
    Drain();
    EXPECT_EQ(pc->HotTab(), -1);
    // The count must be exact: 0 would leave the old hot tab on screen, and more than 1 would mean
    // flicker while the mouse crosses the page.
    EXPECT_EQ(paints.count, 1) << "moving from a tab to the page repaints once";
    for (int x : {70, 90, 120}) {
        QTest::mouseMove(a, QPoint(x, 60));
        Drain();
    }
    EXPECT_EQ(paints.count, 1) << "further moves over the page repaint nothing";

    // Back over a tab and away again: one more repaint of the control.
    QTest::mouseMove(bar, bar->tabRect(0).center());
    Drain();
    EXPECT_EQ(pc->HotTab(), 0);
    EXPECT_EQ(Grab(bar).pixel(ButtonItem(bar, 0).topLeft() + QPoint(1, 3)), Q(clYellow).rgb());
    // The grab in the line before painted the strip as well, so the count has to start afresh
    // before the next move.
    paints.count = 0;
    QTest::mouseMove(a, QPoint(60, 50));
    Drain();
    EXPECT_EQ(paints.count, 1);

    // Leaving the control straight from a tab drops the hot look too.
    QTest::mouseMove(bar, bar->tabRect(0).center());
    Drain();
    ASSERT_EQ(pc->HotTab(), 0);
    // The control covers x from 10 to 409 and y from 10 to 159 in the form, so this point is
    // outside it. No sheet sees this move, and the hot tab has to be dropped because the mouse
    // left the strip.
    QTest::mouseMove(form.get(), QPoint(5, 190));
    Drain();
    EXPECT_EQ(pc->HotTab(), -1);
    EXPECT_NE(Grab(bar).pixel(ButtonItem(bar, 0).topLeft() + QPoint(1, 3)), Q(clYellow).rgb());
}

TEST_F(PageControles, InactiveTabFontsShrinkByTwoPointsOnlyAsTabs)
{
    struct Case {
        TTabStyle style;
        QFont font;
        // The size is checked in the unit the font was given in. For a pixel font this field holds
        // the expected pixels and inactivePoints is unused; -1 switches the check to points.
        int inactivePixels; // -1: compare point sizes
        double inactivePoints;
    };
    QFont points = FormFont();
    // Setting a point size replaces the 11 pixels, so this copy keeps the family but is a font
    // measured in points: 10 shrinks to 8 without any conversion.
    points.setPointSize(10);
    // 11 pixels at 96 dpi are 8 points; 6 points are 8 pixels.
    const Case cases[] = {
        {tsButtons, FormFont(), 11, 0}, {tsFlatButtons, FormFont(), 11, 0},
        {tsTabs, FormFont(), 8, 0},     {tsButtons, points, -1, 10},
        {tsTabs, points, -1, 8},
    };
    Show();
    // The expected 8 pixels hold only at this resolution: 11 * 72 / 96 is 8.25, taken as 8 points;
    // less 2 that is 6 points, and 6 * 96 / 72 is 8 pixels.
    ASSERT_EQ(pc->logicalDpiY(), 96);
    for (const Case& k : cases) {
        pc->SetStyle(k.style);
        a->setFont(k.font);
        c->setFont(k.font);
        // Tab 0 has to be the active one and tab 2 an inactive one in each round, since the two
        // looks are read by these numbers.
        pc->SetActivePage(a);
        const auto active = pc->TabLook(0);
        const auto inactive = pc->TabLook(2);
        EXPECT_TRUE(active.activePage);
        EXPECT_FALSE(inactive.activePage);
        EXPECT_EQ(active.font, k.font) << "style " << k.style;
        if (k.inactivePixels >= 0)
            EXPECT_EQ(inactive.font.pixelSize(), k.inactivePixels) << "style " << k.style;
        else
            EXPECT_DOUBLE_EQ(inactive.font.pointSizeF(), k.inactivePoints) << "style " << k.style;
    }
}

TEST_F(PageControles, TabLooksFollowHotAndActiveColours)
{
    for (TTabSheetes* s : {a, b, c}) {
        s->SetHotColor(clYellow);
        s->SetHotFontColor(clBlack);
        s->SetActiveColor(clWhite);
        s->SetActiveFontColor(clRed);
    }
    Show();
    QTabBar* bar = Bar(pc);
    EXPECT_EQ(pc->TabLook(0).brushColor, clRed) << "ActiveColorOn is off";
    pc->setActiveColorOn(true);
    EXPECT_EQ(pc->TabLook(0).brushColor, clWhite);
    EXPECT_EQ(pc->TabLook(0).fontColor, clRed);
    EXPECT_EQ(pc->TabLook(1).brushColor, clGreen);
    // The hot look wins over the active look, only with HotTrack.
    QTest::mouseMove(bar, bar->tabRect(0).center());
    Drain();
    // The mouse is over tab 0, but with HotTrack off the active look stays.
    EXPECT_EQ(pc->TabLook(0).brushColor, clWhite);
    pc->SetHotTrack(true);
    // The mouse has not moved since HotTrack was switched on. The look is worked out from the
    // position already known, so it turns hot at once.
    EXPECT_EQ(pc->TabLook(0).brushColor, clYellow);
    EXPECT_EQ(pc->TabLook(0).fontColor, clBlack);

    // Without an active page no tab counts as the active page's tab.
    TPageControles empty(nullptr, form.get());
    // The sheet is hidden before it joins the control, so the control has a page but no tab and no
    // active page. TabLook(0) must cope with a tab number that does not exist and return a look
    // without a sheet.
    auto* lone = new TTabSheetes(&empty);
    lone->SetTabVisible(false);
    lone->SetPageControl(&empty);
    EXPECT_EQ(empty.ActivePage(), nullptr);
    EXPECT_EQ(empty.TabLook(0).sheet, nullptr);
    EXPECT_FALSE(empty.TabLook(0).activePage);
}

TEST_F(PageControles, GradientTabsShowNoCaptions)
{
    for (TTabSheetes* s : {a, b, c}) {
        s->SetTabColor(clRed);
        s->SetTabFontColor(clLime);
    }
    pc->SetStyle(tsButtons);
    Show();
    QTabBar* bar = Bar(pc);
    auto limePixels = [&] {
        const QImage img = Grab(bar);
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += qGreen(img.pixel(x, y)) > 200 && qRed(img.pixel(x, y)) < 60;
        return n;
    };
    // This first count proves that the counter does find captions in this setup. Without it, the
    // zero after switching the gradient on could also mean that nothing is ever counted.
    EXPECT_GT(limePixels(), 10);
    pc->setGradientFill(true);
    Drain();
    EXPECT_EQ(limePixels(), 0);
    // An inactive tab runs from its colour at the left to grey at the right.
    const QImage img = Grab(bar);
    // Tab 1 is inactive because the first sheet is the active page. Its two samples sit one pixel
    // inside the ends of the item: nearly pure red on the left, and about 0x88 in red and green on
    // the right.
    const QRect item = ButtonItem(bar, 1);
    const QRgb left = img.pixel(item.left() + 1, item.center().y());
    const QRgb right = img.pixel(item.right() - 1, item.center().y());
    EXPECT_GT(qRed(left), 230);
    EXPECT_LT(qGreen(left), 30);
    EXPECT_NEAR(qRed(right), 0x88, 8);
    EXPECT_NEAR(qGreen(right), 0x88, 8);
    // With HotTrack the gradient is not used.
    pc->SetHotTrack(true);
    Drain();
    EXPECT_GT(limePixels(), 10);
}

TEST_F(PageControles, AColourSetToItsOwnValueRepaintsNothing)
{
    Show();
    PaintCounter paints(Bar(pc));
    using Setter = std::function<void(TCustomTabSheetes*, TColor)>;
    // The six setters share one loop so that each is held to the same rule: a new value repaints
    // the strip and the same value again does not. SheetC is not the page on show, but its tab is
    // drawn, so a change must still reach the strip.
    const Setter setters[] = {
        [](TCustomTabSheetes* s, TColor v) { s->SetTabColor(v); },
        [](TCustomTabSheetes* s, TColor v) { s->SetTabFontColor(v); },
        [](TCustomTabSheetes* s, TColor v) { s->SetHotColor(v); },
        [](TCustomTabSheetes* s, TColor v) { s->SetHotFontColor(v); },
        [](TCustomTabSheetes* s, TColor v) { s->SetActiveColor(v); },
        [](TCustomTabSheetes* s, TColor v) { s->SetActiveFontColor(v); },
    };
    for (const Setter& set : setters) {
        paints.count = 0;
        set(c, 0x123456);
        Drain();
        EXPECT_GE(paints.count, 1);
        paints.count = 0;
        set(c, 0x123456);
        Drain();
        // Setting the same value must return early. Otherwise code that reapplies colours on each
        // update would keep the strip repainting.
        EXPECT_EQ(paints.count, 0);
    }
    EXPECT_EQ(c->TabColor(), 0x123456);
    EXPECT_EQ(c->ActiveFontColor(), 0x123456);
}

TEST_F(PageControles, PageAreaFollowsTabPositionAndBorder)
{
    Show();
    struct Case {
        TTabPosition position;
        bool borderInvisible;
    };
    const Case cases[] = {
        {tpTop, false},  {tpTop, true},  {tpBottom, false}, {tpBottom, true},
        {tpLeft, false}, {tpLeft, true}, {tpRight, false},  {tpRight, true},
    };
    for (const Case& k : cases) {
        pc->SetTabPosition(k.position);
        pc->SetBorderInvisible(k.borderInvisible);
        Drain();
        const QRect pane = pc->PaneRect();
        // The parent of a sheet is the container that holds the pages, so its geometry is the page
        // area as laid out. It is compared with PageRect first and then with a rectangle worked
        // out here from the pane.
        const QRect page = a->parentWidget()->geometry();
        EXPECT_EQ(page, pc->PageRect());
        // With the border kept, the page lies 4 pixels inside the pane on all sides. With it
        // covered, the page fills the pane except for 2 pixels at the right, bottom or left where
        // the tabs are. For tabs at the top the formula takes nothing off, so page and pane are
        // equal.
        QRect expected;
        if (k.borderInvisible)
            // Over the border, 2 pixels short of it on the tabs' side only.
            expected = pane.adjusted(k.position == tpLeft ? 2 : 0, 0, k.position == tpRight ? -2 : 0,
                                     k.position == tpBottom ? -2 : 0);
        else
            expected = pane.adjusted(4, 4, -4, -4);
        EXPECT_EQ(page, expected) << "position " << k.position << " border invisible " << k.borderInvisible;
        // The strip lies on its side.
        const QRect strip = Bar(pc)->geometry();
        switch (k.position) {
        case tpTop:
            EXPECT_EQ(strip.top(), 0);
            break;
        case tpBottom:
            // QRect::bottom() and right() name the last pixel inside the rectangle, so an edge
            // flush with the control is its height or width less 1.
            EXPECT_EQ(strip.bottom(), pc->height() - 1);
            break;
        case tpLeft:
            EXPECT_EQ(strip.left(), 0);
            break;
        case tpRight:
            EXPECT_EQ(strip.right(), pc->width() - 1);
            break;
        }
    }
}

TEST_F(PageControles, TabSizesAndThePlainControlsPageArea)
{
    pc->SetStyle(tsButtons);
    pc->SetTabWidth(35);
    pc->SetTabHeight(20);
    Show();
    QTabBar* bar = Bar(pc);
    // In button style a tab is the set width plus the 3-pixel gap that ButtonItem takes off again,
    // so 35 gives 38. The caption has no say: the short and the long one get the same size.
    EXPECT_EQ(bar->tabRect(0).size(), QSize(35 + 3, 20));
    EXPECT_EQ(bar->tabRect(2).size(), QSize(35 + 3, 20));
    // Width 0 goes back to tabs sized by their captions, so SheetC's long caption needs a wider
    // tab than SheetB's single letter.
    pc->SetTabWidth(0);
    Drain();
    EXPECT_GT(bar->tabRect(2).width(), bar->tabRect(1).width()) << "sized by the captions";

    TPageControlBles plain(nullptr, form.get());
    plain.setGeometry(0, 0, 200, 100);
    auto* page = new QLabel("page");
    plain.addTab(page, "One");
    plain.show();
    Drain();
    // The page area covers the border on the three sides away from the tabs.
    const QRect area = page->parentWidget()->geometry();
    EXPECT_EQ(area, plain.PageRect());
    // The control is 200 by 100, so 0, 199 and 99 are its own outermost pixels. The top equals the
    // strip's height: the page starts right below the tabs.
    EXPECT_EQ(area.left(), 0);
    EXPECT_EQ(area.right(), 199);
    EXPECT_EQ(area.bottom(), 99);
    EXPECT_EQ(area.top(), plain.tabBar()->height());
    plain.SetTabPosition(tpLeft);
    Drain();
    EXPECT_EQ(page->parentWidget()->geometry().top(), 0);
    // With the tabs at the left the page keeps 2 pixels of distance from the strip, unlike at the
    // top, where the two touch.
    EXPECT_EQ(page->parentWidget()->geometry().left(), plain.tabBar()->width() + 2);
}

// ---- sheets ----

class TabSheetes : public ::testing::Test {
protected:
    // Unlike the fixture above, this one shows the form at once with a single sheet, so its tests
    // change properties of a sheet that is already on screen.
    void SetUp() override
    {
        form = std::make_unique<TForm>();
        form->resize(300, 200);
        pc = new TPageControles(form.get(), form.get());
        pc->setGeometry(0, 0, 300, 200);
        sheet = Sheet(form.get(), pc, "Sheet1", "One");
        form->show();
        ASSERT_TRUE(PumpUntil([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        Drain();
    }
    void TearDown() override { form.reset(); }

    // One solid colour in a 6 by 6 tile: any pixel of the tiled area must have it, so the tests do
    // not depend on where a tile begins.
    QImage Picture(QColor colour)
    {
        QImage img(6, 6, QImage::Format_RGB32);
        img.fill(colour);
        return img;
    }

    std::unique_ptr<TForm> form;
    TPageControles* pc = nullptr;
    TTabSheetes* sheet = nullptr;
};

TEST_F(TabSheetes, PlainColourAndBorderWithoutAPicture)
{
    // The holder is linked but has no picture, so the sheet must fall back to its colour. It is a
    // local object and dies before the form does, at which point it has to leave both its owner
    // and the sheet.
    TBitmapHolder holder(form.get());
    sheet->SetBitmapHolder(&holder);
    sheet->SetColor(0x40A040);
    // Setting a colour of its own ends the sheet's following of the control's colour.
    EXPECT_FALSE(sheet->ParentColor());
    const QImage img = Grab(sheet);
    const int w = img.width(), h = img.height();
    // Outer lowered: dark at the top left, light at the bottom right; inner raised inside it.
    EXPECT_EQ(img.pixel(0, 0), Q(clBtnShadow).rgb());
    EXPECT_EQ(img.pixel(w - 1, h - 1), Q(clBtnHighlight).rgb());
    EXPECT_EQ(img.pixel(1, 1), Q(clBtnHighlight).rgb());
    EXPECT_EQ(img.pixel(w - 2, h - 2), Q(clBtnShadow).rgb());
    EXPECT_EQ(img.pixel(w / 2, h / 2), Q(0x40A040).rgb());
    // Each of the two frames is 1 pixel wide, at offsets 0 and 1, so offset 2 is the first pixel
    // of the fill.
    EXPECT_EQ(img.pixel(2, 2), Q(0x40A040).rgb());
}

TEST_F(TabSheetes, BevelsAndBorderWidth)
{
    struct Case {
        TBevelCut outer, inner;
        int borderWidth;
        // Three pixels on the diagonal from the top left corner. In the last case the outer frame
        // takes offset 0, the border 1 and 2, and the inner frame 3, so at00 and at33 are light
        // while at11 shows the fill.
        QRgb at00, at11, at33;
    };
    const TColor face = 0x30C0F0;
    const QRgb light = Q(clBtnHighlight).rgb(), dark = Q(clBtnShadow).rgb(), fill = Q(face).rgb();
    const Case cases[] = {
        // bvSpace outside draws nothing, bvSpace inside draws a frame (light at the top left).
        {bvSpace, bvNone, 0, fill, fill, fill},
        {bvSpace, bvSpace, 0, light, fill, fill},
        {bvRaised, bvNone, 0, light, fill, fill},
        {bvLowered, bvLowered, 0, dark, dark, fill},
        // A border of 2 in the sheet's colour between the two frames.
        {bvRaised, bvRaised, 2, light, fill, light},
    };
    sheet->SetColor(face);
    for (const Case& k : cases) {
        sheet->SetBevelOuter(k.outer);
        sheet->SetBevelInner(k.inner);
        sheet->SetBorderWidth(k.borderWidth);
        const QImage img = Grab(sheet);
        EXPECT_EQ(img.pixel(0, 0), k.at00) << k.outer << "/" << k.inner << "/" << k.borderWidth;
        EXPECT_EQ(img.pixel(1, 1), k.at11) << k.outer << "/" << k.inner << "/" << k.borderWidth;
        EXPECT_EQ(img.pixel(3, 3), k.at33) << k.outer << "/" << k.inner << "/" << k.borderWidth;
    }
}

TEST_F(TabSheetes, OwnPictureOrTheHoldersTiled)
{
    TBitmapHolder holder(form.get());
    holder.SetBitmap(Picture(Qt::blue));
    sheet->SetBitmapHolder(&holder);
    // A link is an entry by which the holder tells a sheet about changes. The count must be 1
    // exactly while the sheet shows the holder's picture, and 0 while it has its own.
    EXPECT_EQ(holder.LinkCount(), 1);
    const QPoint mid(sheet->width() / 2, sheet->height() / 2);
    EXPECT_EQ(Grab(sheet).pixel(mid), qRgb(0, 0, 255));

    // An own picture stops following the holder; clearing it follows the holder again.
    sheet->SetBitmap(Picture(Qt::red));
    EXPECT_EQ(holder.LinkCount(), 0);
    EXPECT_EQ(Grab(sheet).pixel(mid), qRgb(255, 0, 0));
    sheet->SetBitmap(QImage());
    EXPECT_EQ(holder.LinkCount(), 1);
    EXPECT_EQ(Grab(sheet).pixel(mid), qRgb(0, 0, 255));
    // Cleared again: still one entry, so the sheet can go without leaving a stale one behind.
    sheet->SetBitmap(QImage());
    EXPECT_EQ(holder.LinkCount(), 1);

    // A change of the holder's picture repaints the sheet.
    PaintCounter paints(sheet);
    holder.SetBitmap(Picture(Qt::cyan));
    // The repaint arrives through the event queue, so the count is read after draining and before
    // the grab, which paints the sheet itself.
    Drain();
    EXPECT_GE(paints.count, 1);
    EXPECT_EQ(Grab(sheet).pixel(mid), qRgb(0, 255, 255));

    // An empty holder picture: plain colour.
    holder.SetBitmap(QImage());
    EXPECT_EQ(Grab(sheet).pixel(mid), Q(sheet->Color()).rgb());

    // The destructor must take the sheet's link out of the holder. The call to Change afterwards
    // notifies whoever is linked, and would reach a destroyed sheet if the entry had stayed.
    delete sheet;
    EXPECT_EQ(holder.LinkCount(), 0);
    holder.Change();
}

TEST_F(TabSheetes, AHolderThatGoesIsForgotten)
{
    // This holder has no owner, so the test can end its life while the sheet and the page control
    // are both still linked to it.
    auto holder = std::make_unique<TBitmapHolder>();
    holder->SetBitmap(Picture(Qt::blue));
    sheet->SetBitmapHolder(holder.get());
    pc->SetBitmapHolder(holder.get());
    EXPECT_EQ(holder->LinkCount(), 2);
    holder.reset();
    EXPECT_EQ(sheet->BitmapHolder(), nullptr);
    EXPECT_EQ(pc->BitmapHolder(), nullptr);
    // Painting after the holder is gone shows that neither widget draws from a pointer it kept.
    Grab(pc);
    // Another holder after it: the old one is not touched.
    TBitmapHolder other;
    sheet->SetBitmapHolder(&other);
    sheet->SetBitmapHolder(nullptr);
    EXPECT_EQ(other.LinkCount(), 0);
}

TEST_F(TabSheetes, ThePageControlsBackgroundAndBevels)
{
    pc->SetBorderInvisible(false);
    pc->SetBevelOuter(bvRaised);
    pc->SetColor(0x2080FF);
    QImage img = Grab(pc);
    EXPECT_EQ(img.pixel(0, 0), Q(clBtnHighlight).rgb());
    // The raised frame is light at the left and dark at the right. The sample is taken one pixel
    // down, clear of the corner where the two sides meet.
    EXPECT_EQ(img.pixel(img.width() - 1, 1), Q(clBtnShadow).rgb());
    // Next to the tabs the control's colour shows.
    EXPECT_EQ(img.pixel(img.width() - 5, 3), Q(0x2080FF).rgb());
    // The sheet follows the control's colour.
    EXPECT_EQ(sheet->Color(), 0x2080FF);

    pc->SetBitmap(Picture(Qt::magenta));
    img = Grab(pc);
    EXPECT_EQ(img.pixel(img.width() - 5, 3), qRgb(255, 0, 255));
}

TEST_F(TabSheetes, MovesOverTheSheetReachThePageControlInItsOwnCoordinates)
{
    pc->SetHotTrack(true);
    QTabBar* bar = pc->tabBar();
    QTest::mouseMove(bar, bar->tabRect(0).center());
    Drain();
    // The test needs a hot tab to begin with. If the sheet passed on (2, 2) without translating
    // it, the control would read it as a point in the strip and the tab would stay hot.
    ASSERT_EQ(pc->HotTab(), 0);
    // The top left of the page lies below the strip in the control's coordinates: no tab there.
    QTest::mouseMove(sheet, QPoint(2, 2));
    Drain();
    EXPECT_EQ(pc->HotTab(), -1);
}

// ---- design-time verbs ----

TEST(PageControlesEditor, FourVerbsAndAModifiedNoticeAfterEach)
{
    TForm root;
    auto* pc = new TPageControles(&root, &root);
    int modified = 0;
    // The callback stands for the designer's note that the form has changed. The second editor
    // below gets the same counter, so the expected numbers run on across both.
    TPageControlesEditor editor(pc, &root, [&] { ++modified; });
    ASSERT_EQ(editor.GetVerbCount(), 4);
    EXPECT_EQ(editor.GetVerb(0), "New Page");
    EXPECT_EQ(editor.GetVerb(1), "delete Page");
    EXPECT_EQ(editor.GetVerb(2), "Next page");
    EXPECT_EQ(editor.GetVerb(3), "Previous page");
    // An index past the last verb gives an empty string instead of failing.
    EXPECT_EQ(editor.GetVerb(4), "");

    editor.ExecuteVerb(0);
    editor.ExecuteVerb(0);
    editor.ExecuteVerb(0);
    ASSERT_EQ(pc->PageCount(), 3);
    EXPECT_EQ(pc->Pages(0)->Name(), "tbSheetes1");
    EXPECT_EQ(pc->Pages(2)->Caption(), "tbSheetes3");
    // A new sheet belongs to the root form and not to the page control, which is why deleting one
    // shows up in the root's component count below.
    EXPECT_EQ(pc->Pages(2)->Owner(), &root);
    EXPECT_EQ(modified, 3);

    // The verbs of a sheet's editor act on its page control; looking up changes nothing.
    pc->Pages(1)->SetTabVisible(false);
    pc->SetActivePage(pc->Pages(0));
    TPageControlesEditor sheetEditor(pc->Pages(2), &root, [&] { ++modified; });
    sheetEditor.ExecuteVerb(2);
    EXPECT_EQ(sheetEditor.LookedUp(), pc->Pages(1)) << "hidden tabs included";
    sheetEditor.ExecuteVerb(3);
    // Both verbs start from the active page, 0 here: next is 1 and previous wraps round to 2.
    // Starting from the page last looked up would have given 0 instead.
    EXPECT_EQ(sheetEditor.LookedUp(), pc->Pages(2)) << "round the start";
    EXPECT_EQ(pc->ActivePage(), pc->Pages(0));
    EXPECT_EQ(modified, 5);

    // The pointer is kept only to compare addresses. The delete verb destroys the active page, so
    // it must not be used to reach the sheet afterwards.
    TCustomTabSheetes* first = pc->Pages(0);
    const int owned = root.ComponentCount();
    editor.ExecuteVerb(1);
    EXPECT_EQ(pc->PageCount(), 2);
    // One component fewer in the root shows that the sheet was destroyed, not merely taken off the
    // control.
    EXPECT_EQ(root.ComponentCount(), owned - 1);
    EXPECT_NE(pc->Pages(0), first);
    EXPECT_EQ(modified, 6);
}

// ---- streams ----

TEST(PageControlesStream, ARoundTripKeepsColoursBevelsAndCaptions)
{
    RegisterPageControlClasses();
    TForm form1;
    auto* holder = new TBitmapHolder(&form1);
    // The stream refers to the holder by name, so it needs one here, and the form that is read
    // into needs a component with the same name.
    holder->SetName("Backdrop");
    auto* pc = new TPageControles(&form1, &form1);
    pc->SetName("PageControl1");
    pc->setGeometry(4, 5, 245, 60);
    pc->SetStyle(tsButtons);
    pc->setActiveColorOn(true);
    pc->SetTabWidth(35);
    pc->SetTabHeight(20);
    pc->SetBevelOuter(bvRaised);
    pc->SetBitmapHolder(holder);
    const std::string captions[3] = {"證券", "期貨", "Odd lots"};
    // One row per sheet, one column per colour in the order the setters run below. The last two
    // rows hold six different values each, so a pair of properties swapped in writing or reading
    // would show.
    const TColor colours[3][6] = {
        {clBtnFace, clBlack, clBlack, clBlack, clBlack, clBlack},
        {0x8C8C8C, clWhite, clYellow, clNavy, 0x123456, 0x654321},
        {clSkyBlue, clMaroon, 0x010203, 0x040506, 0x070809, 0x0A0B0C},
    };
    for (int i = 0; i < 3; ++i) {
        auto* s = Sheet(&form1, pc, "TabSheet" + std::to_string(i + 1), captions[i]);
        s->SetTabColor(colours[i][0]);
        s->SetTabFontColor(colours[i][1]);
        s->SetHotColor(colours[i][2]);
        s->SetHotFontColor(colours[i][3]);
        s->SetActiveColor(colours[i][4]);
        s->SetActiveFontColor(colours[i][5]);
        s->SetTag(i);
    }
    // Only the second sheet gets bevels, a border width and a colour of its own. The first keeps
    // its defaults, so the two together show both what is written and what is left out.
    auto* s2 = static_cast<TTabSheetes*>(pc->Pages(1));
    s2->SetBevelInner(bvNone);
    s2->SetBevelOuter(bvSpace);
    s2->SetBevelWidth(3);
    s2->SetBorderWidth(2);
    s2->SetColor(clCream);
    s2->SetBitmapHolder(holder);
    auto* s3 = static_cast<TTabSheetes*>(pc->Pages(2));
    s3->SetTabVisible(false);
    pc->SetActivePage(s2);

    const TStreamObject tree = WriteComponentTree(pc, &form1);
    const std::string text = StreamObjectToText(tree);
    // Defaults are not written; the six tab colours always are.
    auto occurrences = [&](const std::string& what) {
        int n = 0;
        // The search goes on one character after each hit, so it ends once no further match is
        // left.
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(occurrences("ActiveFontColor = "), 3) << text;
    // One sheet in three departs from the default, so one line is expected. The ParentColor line
    // comes from setting that sheet's colour, which switched the property off.
    EXPECT_EQ(occurrences("BevelWidth = "), 1) << text;
    EXPECT_EQ(occurrences("BevelInner = "), 1) << text;
    EXPECT_EQ(occurrences("ParentColor = "), 1) << text;
    EXPECT_EQ(occurrences("TabVisible = "), 1) << text;
    EXPECT_EQ(occurrences("TabFillGradient"), 0) << text;
    EXPECT_NE(text.find("ActivePage = TabSheet2"), std::string::npos) << text;

    // The binary round writes the same tree and reads it back, while the text round parses the
    // text checked above. Both must produce the same components.
    for (bool binary : {false, true}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        TStreamObject read;
        if (binary) {
            TMemoryStream stream;
            WriteStreamObject(&stream, tree);
            // Writing leaves the position at the end, so the stream is rewound or the reader would
            // find nothing.
            stream.SetPosition(0);
            read = ReadStreamObject(&stream);
        } else {
            read = StreamObjectFromText(text);
        }
        TForm form2;
        auto* holder2 = new TBitmapHolder(&form2);
        holder2->SetName("Backdrop");
        TReader reader;
        // The reader hands the root over to the caller. Being declared after form2, it is
        // destroyed first and can still sign off from an owner that exists.
        std::unique_ptr<TComponent> root(reader.ReadRootComponent(read, nullptr, &form2, &form2));
        auto* pc2 = dynamic_cast<TPageControles*>(root.get());
        ASSERT_NE(pc2, nullptr);
        pc2->setParent(&form2);
        EXPECT_EQ(pc2->geometry(), QRect(4, 5, 245, 60));
        EXPECT_EQ(pc2->Style(), tsButtons);
        EXPECT_TRUE(pc2->ActiveColorOn());
        EXPECT_EQ(pc2->TabWidth(), 35);
        EXPECT_EQ(pc2->TabHeight(), 20);
        EXPECT_EQ(pc2->BevelOuter(), bvRaised);
        // The reference must resolve to the holder of the new form. The old one has the same name
        // and is still alive, so comparing names would not tell them apart.
        EXPECT_EQ(pc2->BitmapHolder(), holder2);
        ASSERT_EQ(pc2->PageCount(), 3);
        for (int i = 0; i < 3; ++i) {
            auto* s = dynamic_cast<TTabSheetes*>(pc2->Pages(i));
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->Owner(), &form2);
            EXPECT_EQ(s->Name(), "TabSheet" + std::to_string(i + 1));
            EXPECT_EQ(s->Caption(), captions[i]);
            EXPECT_EQ(s->Tag(), i);
            const TColor got[6] = {s->TabColor(),     s->TabFontColor(), s->HotColor(),
                                   s->HotFontColor(), s->ActiveColor(),  s->ActiveFontColor()};
            for (int k = 0; k < 6; ++k)
                EXPECT_EQ(got[k], colours[i][k]) << "sheet " << i << " colour " << k;
        }
        auto* r2 = static_cast<TTabSheetes*>(pc2->Pages(1));
        EXPECT_EQ(r2->BevelInner(), bvNone);
        EXPECT_EQ(r2->BevelOuter(), bvSpace);
        EXPECT_EQ(r2->BevelWidth(), 3);
        EXPECT_EQ(r2->BorderWidth(), 2);
        EXPECT_EQ(r2->Color(), clCream);
        EXPECT_EQ(r2->BitmapHolder(), holder2);
        auto* r1 = static_cast<TTabSheetes*>(pc2->Pages(0));
        // These values were not in the stream, so they come from the constructor. A changed
        // default would alter forms saved earlier, and this check would catch it.
        EXPECT_EQ(r1->BevelInner(), bvRaised);
        EXPECT_EQ(r1->BevelOuter(), bvLowered);
        EXPECT_TRUE(r1->ParentColor());
        EXPECT_FALSE(pc2->Pages(2)->TabVisible());
        EXPECT_EQ(pc2->ActivePage(), r2);
        // The third sheet is read back as a page, but it is hidden and gets no tab.
        EXPECT_EQ(pc2->tabBar()->count(), 2);
    }
}

TEST(PageControlesStream, TheClassesAreFoundByName)
{
    RegisterPageControlClasses();
    for (const char* name : {"TTabSheetes", "TPageControles", "TPageControlBles", "TBitmapHolder"})
        EXPECT_NE(FindComponentClass(name), nullptr) << name;
    TPageControlBles plain;
    auto* sheet = new TTabSheetes(&plain);
    sheet->SetName("Only");
    sheet->SetCaption("唯一");
    plain.addTab(sheet, "唯一");
    const std::string text = StreamObjectToText(WriteComponentTree(&plain, &plain));
    TReader reader;
    // Nothing in this stream refers to a component outside it, so it can be read without an owner
    // or a form to look names up in.
    std::unique_ptr<TComponent> back(reader.ReadRootComponent(StreamObjectFromText(text), nullptr, nullptr, nullptr));
    auto* plain2 = dynamic_cast<TPageControlBles*>(back.get());
    ASSERT_NE(plain2, nullptr);
    ASSERT_EQ(plain2->count(), 1);
    EXPECT_EQ(plain2->tabText(0), QString("唯一"));
}

// ---- fonts ----

TEST(PageControlesFonts, TheFormFontAndChineseCaptionsFindInstalledFonts)
{
    // "MS Sans Serif" is not installed: fontconfig maps it to an installed sans-serif face.
    const QFontInfo info(FormFont());
    EXPECT_FALSE(info.family().isEmpty());
    EXPECT_TRUE(QFontDatabase::families().contains(info.family())) << info.family().toStdString();
    // The tabs' Chinese captions are drawn with glyphs of a font that has them (not empty boxes).
    for (const char* caption : {"證券", "興櫃", "期貨", "選擇權", "外期", "外選", "零股"}) {
        // Text layout picks a substitute font where the requested one lacks a character, as
        // drawing does. The raw font of each run is therefore the font really used, not the one
        // asked for.
        QTextLayout layout(QString::fromUtf8(caption), FormFont());
        // The glyph runs exist only after a line has been created between beginLayout and
        // endLayout.
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        const QString text = QString::fromUtf8(caption);
        // Each run is checked against the whole caption, not just its own part, so a caption
        // pieced together from fonts that each lack some of its characters fails.
        for (const QGlyphRun& run : layout.glyphRuns())
            for (const QChar ch : text)
                EXPECT_TRUE(run.rawFont().supportsCharacter(ch))
                    << caption << " in " << run.rawFont().familyName().toStdString();
    }
}

// ---- pictures ----

// The order form's product tabs, seven of them, in the looks a user sees.
class PageControlesPictures : public ::testing::Test {
protected:
    // Each test calls this itself because position, style and size differ. The control gets the
    // form's size less 8 pixels on every side: 380 by 120 gives 364 by 104.
    void Build(TTabPosition position, TTabStyle style, QSize size)
    {
        form = std::make_unique<TForm>();
        form->setFont(FormFont());
        form->resize(size);
        form->setAutoFillBackground(true);
        pc = new TPageControles(form.get(), form.get());
        pc->setGeometry(QRect(QPoint(8, 8), size - QSize(16, 16)));
        pc->SetStyle(style);
        pc->SetTabPosition(position);
        const char* captions[] = {"證券", "興櫃", "期貨", "選擇權", "外期", "外選", "零股"};
        for (const char* caption : captions) {
            // The sheets stay unnamed. Nothing here looks them up by name; the tests reach them by
            // index.
            auto* s = Sheet(form.get(), pc, "", caption);
            s->SetTabColor(clBtnFace);
            s->SetTabFontColor(clBlack);
            s->SetHotColor(0x00C8FF);
            s->SetHotFontColor(clNavy);
            s->SetActiveColor(0x8C8C8C);
            s->SetActiveFontColor(clWhite);
            s->SetColor(0xF4EEE8);
            auto* label = new QLabel(QString::fromUtf8("委託 ") + QString::fromUtf8(caption), s);
            label->move(16, 14);
        }
        form->show();
        ASSERT_TRUE(PumpUntil([&] { return form->windowHandle() && form->windowHandle()->isExposed(); }));
        Drain();
    }

    void Save(const std::string& name)
    {
        Drain();
        const QImage img = form->grab().toImage();
        // The picture is saved before the ink check, so it is there to look at when that check
        // fails.
        ASSERT_TRUE(img.save(QString::fromStdString(ShotPath(name))));
        // Chinese captions drew glyphs: the first tab holds plenty of caption pixels.
        const QImage strip = pc->tabBar()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The threshold of 90 lies below the grey of the active look, 0x8C or 140, so that
        // background is not taken for ink.
        int ink = 0;
        const QRect r = pc->tabBar()->tabRect(0);
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += qGray(strip.pixel(x, y)) < 90;
        EXPECT_GT(ink, 20) << name;
    }

    void TearDown() override { form.reset(); }

    std::unique_ptr<TForm> form;
    TPageControles* pc = nullptr;
};

TEST_F(PageControlesPictures, ButtonsWithTheActiveLook)
{
    Build(tpTop, tsButtons, QSize(380, 120));
    pc->setActiveColorOn(true);
    pc->SetActivePageIndex(2);
    // Hiding pages 4 and 5 leaves five tabs, and the picture shows the strip closing the gap.
    pc->Pages(4)->SetTabVisible(false);
    pc->Pages(5)->SetTabVisible(false);
    Save("pages-active.png");
}

TEST_F(PageControlesPictures, TabsWithTheHotLook)
{
    Build(tpTop, tsTabs, QSize(420, 120));
    pc->SetHotTrack(true);
    pc->SetActivePageIndex(0);
    QTabBar* bar = pc->tabBar();
    QTest::mouseMove(bar, bar->tabRect(3).center());
    Drain();
    // Tab 0 is active and tab 3 is hot, so one picture shows both. The hot state is asserted
    // first, or a lost mouse move would give a picture of ordinary tabs without any failure.
    ASSERT_EQ(pc->HotTab(), 3);
    Save("pages-hot.png");
}

TEST_F(PageControlesPictures, GradientTabs)
{
    Build(tpTop, tsTabs, QSize(420, 120));
    pc->setGradientFill(true);
    for (int i = 0; i < pc->PageCount(); ++i)
        pc->Pages(i)->SetTabColor(i % 2 ? 0x3060C0 : 0x30A060);
    pc->SetActivePageIndex(1);
    Drain();
    // The picture is saved here and not through Save, because gradient tabs draw no captions and
    // Save insists on finding caption pixels in the first tab.
    const QImage img = form->grab().toImage();
    ASSERT_TRUE(img.save(QString::fromStdString(ShotPath("pages-gradient.png"))));
}

TEST_F(PageControlesPictures, LeftTabs)
{
    // Tabs at the left stack downwards, so the form is taller than in the other pictures to give
    // all seven room.
    Build(tpLeft, tsTabs, QSize(300, 330));
    pc->setActiveColorOn(true);
    pc->SetActivePageIndex(3);
    Save("pages-left.png");
}

} // namespace

} // namespace pages_test
