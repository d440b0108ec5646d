// The host's readers of launch-parameter lists (lines NAME=VALUE with the CL_ keys).
#pragma once

#include <string>

class TStrings;

// True when name is one of the fifteen launch keys, letter case ignored.
bool IsLaunchKey(const std::string& name);
// CL_RUNMODE as an integer; the default when missing or not a number.
int GetRunModeParam(const TStrings* list, int defaultValue);
// CL_FILE and CL_EXEPARAM.
std::string GetFileParam(const TStrings* list, const std::string& defaultValue);
std::string GetExeParam(const TStrings* list, const std::string& defaultValue);
