// The host's own routine log: one file per weekday in the application root's log folder
// (Log/Routine/DeskHost/001_SAT.log ...), started afresh at the first opening of a day and
// appended to after that. What the user must also learn at once (start errors, damaged settings
// files, libraries that do not load) goes to standard error as well.
#pragma once

#include <string>

// Opens the log under the root (its folders made when missing); false when it cannot be opened,
// and the lines then go to standard error only.
bool OpenHostLog(const std::string& root);
void CloseHostLog();
// The open log file; empty when none is open.
std::string HostLogFile();

// One line "<hh:nn:ss>text" in the log.
void HostLog(const std::string& text);
// The same line in the log, and "DeskHost: text" on standard error.
void HostReport(const std::string& text);
