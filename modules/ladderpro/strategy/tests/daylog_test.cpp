// The strategy day log's openings: the first of a day empties last cycle's slot and writes the
// head block, later ones that day append without it, a window opened again says so, and the day
// is kept per log-in and window.
#include "modules/ladderpro/strategy/daylog.h"

#include "common/base/routinelog.h"
#include "platform/core/meminifile.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <string>

namespace daylog_test {

namespace {

TEST(StrategyDayLog, HeadBlockOnlyOnTheDaysFirstOpening)
{
    plat::test::TempAppRoot root;
    TDayLogPlace place;
    place.Folder = root.Path() + "Order/Log/LadderPro/A123456789";
    place.LoginId = "A123456789";
    place.FormName = "PointExpertForm";
    place.DateFile = root.Path() + "Config/LadderExpert_LogFiledate.ini";
    const TDateTime monday = EncodeDateTime(2026, 12, 21, 8, 45, 1, 0);
    const std::string name = StrategyDayLogName(place, monday);
    EXPECT_EQ(place.Folder + "/003_MON_PointExpertForm.log", name);
    root.Write(name.substr(root.Path().size()), "35 days ago\r\n");

    const std::string head = "[FileHead]\r\nDate=20261221\r\nLogin=A123456789\r\nForm=PointExpertForm\r\n"
                             "Version=1.2020.602.1\r\n\r\n";
    const std::string opened = "############################### 視窗開啟 ###############################\r\n";
    {
        TLogFile log;
        ASSERT_TRUE(OpenStrategyDayLog(log, place, monday));
        EXPECT_EQ(head + "<08:45:01>" + opened, root.Read(name.substr(root.Path().size())));
        ASSERT_TRUE(OpenStrategyDayLog(log, place, monday + 0.01)); // after another log-in: same file
        EXPECT_EQ(head + "<08:45:01>" + opened, root.Read(name.substr(root.Path().size())));
    }
    TMemIniFile dates(place.DateFile);
    EXPECT_EQ(PackedFileDate(monday), dates.ReadInteger("A123456789", "PointExpertForm", 0));

    TLogFile again; // the window opened again that day
    ASSERT_TRUE(OpenStrategyDayLog(again, place, EncodeDateTime(2026, 12, 21, 13, 0, 0, 0)));
    EXPECT_EQ(head + "<08:45:01>" + opened + "<13:00:00>" + opened, root.Read(name.substr(root.Path().size())));

    // Without a log-in the day is kept under its own section.
    place.LoginId.clear();
    place.FormName = "PointExpertForm_2";
    TLogFile second;
    ASSERT_TRUE(OpenStrategyDayLog(second, place, monday));
    TMemIniFile after(place.DateFile);
    EXPECT_EQ(PackedFileDate(monday), after.ReadInteger("LogFileDate", "PointExpertForm_2", 0));
    EXPECT_NE(std::string::npos,
              root.Read(StrategyDayLogName(place, monday).substr(root.Path().size())).find("Login=\r\n"));
}

} // namespace

} // namespace daylog_test
