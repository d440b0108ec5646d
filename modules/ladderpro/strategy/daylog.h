// The expert ladder window's strategy day log: one file a day in 35 weekday slots, each reused
// after 35 days, under the module's log folder and named after the window. The first opening of a
// day empties the slot and writes the head block that the log calendar reads back; the day of the
// last opening is kept per log-in and window in the module's date file.
#pragma once

#include "platform/core/datetime.h"

#include <string>

class TLogFile;

struct TDayLogPlace {
    std::string Folder; // the module's log folder of the log-in, created when missing
    std::string LoginId; // empty: no log-in yet
    std::string FormName; // the window's component name ("PointExpertForm", "PointExpertForm_2")
    std::string DateFile; // "LadderExpert_LogFiledate.ini" in the platform's settings folder
    std::string Version = "1.2020.602.1";
};

// The slot of today's log: LogFileName(folder, 5 weeks, no prefix, "_" + form name).
std::string StrategyDayLogName(const TDayLogPlace& place, TDateTime now);
// Opens (or keeps) today's log: emptied with a head block on the day's first opening, appended to
// otherwise; a line "視窗開啟" when it is another file than the one open before. False when the
// file cannot be opened (the log stays closed).
bool OpenStrategyDayLog(TLogFile& log, const TDayLogPlace& place, TDateTime now);
