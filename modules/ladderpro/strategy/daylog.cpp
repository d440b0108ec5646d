/*
 * Names the day's log file, decides from a date kept in an ini file whether its slot must start
 * empty, and switches the caller's log to it. The stored date changes only after the switch has
 * succeeded, so a failed opening leaves the next attempt still counting as the day's first. The
 * caller owns the log and passes the same object again to keep it open.
 */
#include "modules/ladderpro/strategy/daylog.h"

#include "common/base/routinelog.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"

#include <cstdio>

std::string StrategyDayLogName(const TDayLogPlace& place, TDateTime now)
{
    return LogFileName(place.Folder, 5, "", "_" + place.FormName, now);
}

bool OpenStrategyDayLog(TLogFile& log, const TDayLogPlace& place, TDateTime now)
{
    if (!place.Folder.empty())
        ForceDirectories(place.Folder);
    const std::string name = StrategyDayLogName(place, now);
    // Taken before SwitchFile, which can change the name that is compared further down.
    const std::string before = log.FileName();
    // Before log-in, windows share one section and are told apart by FormName.
    const std::string section = place.LoginId.empty() ? "LogFileDate" : place.LoginId;
    const std::int32_t today = PackedFileDate(now);
    TMemIniFile dates(place.DateFile);
    const bool newDay = dates.ReadInteger(section, place.FormName, 0) != today;
    if (!log.SwitchFile(name, newDay))
        return false;
    if (newDay) {
        dates.WriteInteger(section, place.FormName, today);
        // TMemIniFile keeps changes in memory until this call writes them out.
        dates.UpdateFile();
        int y = 0, m = 0, d = 0;
        DecodeDate(now, y, m, d);
        char date[16];
        std::snprintf(date, sizeof date, "%04d%02d%02d", y, m, d);
        log.WriteLine("[FileHead]");
        log.WriteLine(std::string("Date=") + date);
        log.WriteLine("Login=" + place.LoginId);
        log.WriteLine("Form=" + place.FormName);
        log.WriteLine("Version=" + place.Version);
        log.WriteLine("");
    }
    if (name != before) {
        int h = 0, n = 0, s = 0, ms = 0;
        DecodeTime(now, h, n, s, ms);
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "<%02d:%02d:%02d>", h, n, s);
        log.WriteLine(std::string(stamp) + "############################### 視窗開啟 ###############################");
    }
    return true;
}
