// The ranking board's update countdown on the test clock: the time left to the billboard's next
// update in Label4, the one-second ticks of Timer2 that advance the cached time from 08:00:00
// on (and re-read the server time before), and the stops: another board kind, an update time
// already passed, and any update time that is not a full 14-digit time.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/shared/billboard.h"
#include "common/records/boardrecords.h"
#include "platform/ui/label.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace formcatedatacountdown_test {

using boardgrid::GridForm;
namespace bk = boardkind;

namespace {

double TimeOf(int h, int m, int s)
{
    return 46000.0 + (h * 3600.0 + m * 60.0 + s) / 86400.0;
}

struct CountdownFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    std::unique_ptr<plat::test::DrivenClock> clock = std::make_unique<plat::test::DrivenClock>();
    GridForm grid;
    TFormCateData* form = nullptr;
    records::TBillbrd billboard;

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create(700, 260);
        form->BoardKind = bk::POTENIALITY;
        form->PotenialityTime = 1;
        form->Billboard->Attach(&billboard);
    }
    void TearDown() override
    {
        grid.Reset();
        clock.reset();
    }
    std::string Caption() const { return form->Label4->Caption(); }
};

} // namespace

using RankingCountdown = CountdownFixture;

TEST_F(RankingCountdown, CountsToTheNextUpdateAndTicksOnTheTimer)
{
    billboard.UpdateTime = "20240101093000";
    form->BoardTime = TimeOf(9, 28, 15);
    form->SetTimer2Enabled(true);
    form->UpdateCountdown(false);
    EXPECT_EQ("更新倒數: 01:45", Caption());
    EXPECT_EQ(92815, form->CountdownNow);
    EXPECT_EQ(form->Label4->Left() + form->Label4->Width() + 4, form->LabelInfo->Left());

    // Timer2's ticks advance the cached time, not the (unchanged) server time.
    clock->Advance(3000, 1000);
    EXPECT_EQ(92818, form->CountdownNow);
    EXPECT_EQ("更新倒數: 01:42", Caption());

    form->CountdownNow = 92859;
    form->UpdateCountdown(true);
    EXPECT_EQ(92900, form->CountdownNow) << "seconds carry into the minutes";
    EXPECT_EQ("更新倒數: 01:00", Caption());

    // Before 08:00:00 a tick reads the server time again.
    form->CountdownNow = 75959;
    form->BoardTime = TimeOf(9, 0, 0);
    form->UpdateCountdown(true);
    EXPECT_EQ(90000, form->CountdownNow);
    EXPECT_EQ("更新倒數: 30:00", Caption());
    EXPECT_TRUE(form->Timer2Enabled());
}

TEST_F(RankingCountdown, StopsOnAnotherKindAPassedTimeOrATimeThatIsNotFourteenDigits)
{
    struct Case {
        const char* updateTime;
        int kind;
        int potenialityTime;
        const char* caption; // nullptr: the label is left alone
    };
    const Case cases[] = {
        {"20240101093000", bk::FUTURE, 1, nullptr},
        {"20240101093000", bk::POTENIALITY, 0, nullptr},
        {"20240101092000", bk::POTENIALITY, 1, "更新倒數: --:--"},
        {"2024010109x000", bk::POTENIALITY, 1, "更新倒數: --:--"},
        {"202401010930", bk::POTENIALITY, 1, "更新倒數: --:--"},
        {"20240101000000", bk::POTENIALITY, 1, "更新倒數: --:--"},
        {"", bk::POTENIALITY, 1, "更新倒數: --:--"},
    };
    for (const Case& c : cases) {
        billboard.UpdateTime = c.updateTime;
        form->BoardKind = c.kind;
        form->PotenialityTime = c.potenialityTime;
        form->BoardTime = TimeOf(9, 28, 15);
        form->CountdownNow = 92815;
        form->Label4->SetCaption("before");
        form->SetTimer2Enabled(true);
        // Stopped on the timer's first tick.
        clock->Advance(1000, 1000);
        EXPECT_FALSE(form->Timer2Enabled()) << c.updateTime << " kind " << c.kind;
        EXPECT_EQ(0, form->CountdownNow) << c.updateTime;
        EXPECT_EQ(c.caption ? std::string(c.caption) : std::string("before"), Caption()) << c.updateTime;
    }
}

} // namespace formcatedatacountdown_test
