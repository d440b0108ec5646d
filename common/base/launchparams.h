// Launch parameters: the CL_ keys a launch list may carry, and the readers of a list of
// NAME=VALUE lines.
#pragma once

#include <string>
#include <string_view>

class TStrings;

// Indexes of the key table; 15 is an empty key that no reader accepts.
enum TLaunchKey : int {
    CL_FILE_INDEX = 0,
    CL_NAME_INDEX = 1,
    CL_NEWWINDOW_INDEX = 2,
    CL_LEFT_INDEX = 3,
    CL_TOP_INDEX = 4,
    CL_WIDTH_INDEX = 5,
    CL_HEIGHT_INDEX = 6,
    CL_WINSTATE_INDEX = 7,
    CL_WINPOS_INDEX = 8,
    CL_BORDERICONS_INDEX = 9,
    CL_RUNMODE_INDEX = 10,
    CL_SNO_INDEX = 11,
    CL_RECVKEY_INDEX = 12,
    CL_EXEPARAM_INDEX = 13,
    CL_PRODUCTID_INDEX = 14,
};

inline constexpr int LaunchKeyCount = 16;
inline constexpr int LaunchKeyLimit = 14; // the last index a reader accepts

// The key of an index ("CL_FILE" ...); "" for 15 and for any index outside the table.
const char* LaunchKeyText(int index);

// The value of launch key `index` in the list (the text after the first "=" of the first line
// whose name matches, letter case ignored), else the default.
std::string GetParamText(int index, const TStrings* list, const std::string& defaultValue);
// The value as an integer; an absent key, an empty or non-numeric value gives the default.
int GetParamInt(int index, const TStrings* list, int defaultValue);
// GetParamInt of CL_NEWWINDOW.
int GetNewWindowParam(const TStrings* list, int defaultValue);
// Adds every non-empty "&"-separated piece of the text to the list as one line; false for a
// null text or list. The text is not altered.
bool SplitParams(const char* text, TStrings* list);

// Whether a code or name from outside (a quote server's symbol code, a board name) may go into a
// launch list: at most 20 bytes of printable ASCII without "&" or "=", which would start another
// key of the list (and so another library). Callers that get false launch nothing.
bool IsSafeLaunchValue(std::string_view value);
