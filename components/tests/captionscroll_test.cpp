// The scrolling caption and the animated window icon on a driven clock.
#include "components/captionscroll.h"

#include "components/animatedicon.h"
#include "components/formex.h"
#include "components/imagelist.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"
#include "testsupport/testkit.h"

#include <QtGui/QPixmap>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace captionscroll_test {

namespace {

class CaptionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->SetTitle("App");
        form = std::make_unique<TForm>();
        form->SetCaption("Start");
        ex = new TFormEx(form.get());
        scroll = &ex->Appearance().CaptionScroll();
    }
    void TearDown() override { Application->SetTitle(""); }

    // The captions of n ticks, one interval apart.
    std::vector<std::string> Ticks(int n, int interval = 200)
    {
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            clock.Advance(interval);
            seen.push_back(form->Caption());
        }
        return seen;
    }

    plat::test::DrivenClock clock;
    std::unique_ptr<TForm> form;
    TFormEx* ex = nullptr;
    TCaptionScroll* scroll = nullptr;
};

TEST_F(CaptionTest, TickerRotatesOneCharacterATimeBothWays)
{
    scroll->SetCaption("ABC");
    EXPECT_EQ(form->Caption(), "Start"); // a form that has a caption keeps it until scrolling
    scroll->SetSpace("  ");
    scroll->SetEnabled(true);
    EXPECT_EQ(form->Caption(), "ABC");
    EXPECT_EQ(Ticks(6), (std::vector<std::string>{"ABC  ", "BC  A", "C  AB", "  ABC", " ABC ", "ABC  "}));

    scroll->SetEnabled(false);
    scroll->SetDirection(dRight);
    scroll->SetEnabled(true);
    EXPECT_EQ(Ticks(4), (std::vector<std::string>{"ABC  ", " ABC ", "  ABC", "C  AB"}));
}

TEST_F(CaptionTest, SwitchingOffRestoresWhatTheFormHadAtCreation)
{
    form->SetCaption("Changed later");
    scroll->SetCaption("Tick");
    scroll->SetIsMainWindow(true);
    scroll->SetEnabled(true);
    EXPECT_EQ(Application->Title(), "Tick");
    Ticks(2);
    EXPECT_EQ(Application->Title(), form->Caption());
    scroll->SetEnabled(false);
    EXPECT_EQ(form->Caption(), "Start");
    EXPECT_EQ(Application->Title(), "App");
    const std::string before = form->Caption();
    Ticks(3);
    EXPECT_EQ(form->Caption(), before);
}

TEST_F(CaptionTest, WholeCharactersAndIntervalChanges)
{
    scroll->SetCaption("報價");
    scroll->SetSpace("-");
    scroll->SetInterval(500); // off: stored only
    EXPECT_EQ(scroll->Interval(), 500);
    scroll->SetEnabled(true);
    clock.Advance(499);
    EXPECT_EQ(form->Caption(), "報價");
    EXPECT_EQ(Ticks(2, 250), (std::vector<std::string>{"報價-", "報價-"}));
    clock.Advance(251);
    EXPECT_EQ(form->Caption(), "價-報");
    scroll->SetInterval(100); // on: applies at once
    EXPECT_EQ(Ticks(1, 100), std::vector<std::string>{"-報價"});
}

TEST_F(CaptionTest, AnimatedIconStepsThroughItsList)
{
    TImageList icons;
    const QColor colors[] = {Qt::red, Qt::green};
    for (const QColor& c : colors) {
        QPixmap p(16, 16);
        p.fill(c);
        icons.Add(QIcon(p));
    }
    TAnimatedIcon& anim = ex->Appearance().AnimatedIcon();
    anim.SetIcons(&icons);
    anim.SetDelay(300);
    anim.SetEnabled(true);
    std::vector<QColor> seen;
    for (int i = 0; i < 3; ++i) {
        clock.Advance(300);
        seen.push_back(form->windowIcon().pixmap(16, 16).toImage().pixelColor(8, 8));
    }
    EXPECT_EQ(seen, (std::vector<QColor>{Qt::red, Qt::green, Qt::red}));
    anim.SetEnabled(false);
    anim.SetDelay(50); // takes effect at the next switch-on
    clock.Advance(1000);
    EXPECT_EQ(anim.Index(), 1);
    anim.SetEnabled(true);
    EXPECT_EQ(anim.Index(), 0);
    clock.Advance(50);
    EXPECT_EQ(anim.Index(), 1);
}

} // namespace

} // namespace captionscroll_test
