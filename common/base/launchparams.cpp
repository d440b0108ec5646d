/*
 * Splits an "&"-separated launch text into NAME=VALUE lines and reads values back out of such a
 * list by key index. SplitParams fills the list; both integer readers go through GetParamText and
 * so share its index check and its handling of a null list.
 */
#include "common/base/launchparams.h"

#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"

namespace {

constexpr const char* LaunchKeys[LaunchKeyCount] = {
    "CL_FILE",      "CL_NAME",   "CL_NEWWINDOW",   "CL_LEFT",    "CL_TOP", "CL_WIDTH",   "CL_HEIGHT",
    "CL_WINSTATE",  "CL_WINPOS", "CL_BORDERICONS", "CL_RUNMODE", "CL_SNO", "CL_RECVKEY", "CL_EXEPARAM",
    "CL_PRODUCTID", "",
};

} // namespace

const char* LaunchKeyText(int index)
{
    return index >= 0 && index < LaunchKeyCount ? LaunchKeys[index] : "";
}

std::string GetParamText(int index, const TStrings* list, const std::string& defaultValue)
{
    if (!list || index < 0 || index > LaunchKeyLimit)
        return defaultValue;
    const int line = list->IndexOfName(LaunchKeys[index]);
    return line < 0 ? defaultValue : list->ValueFromIndex(line);
}

int GetParamInt(int index, const TStrings* list, int defaultValue)
{
    // "None" is not a number, so an absent key ends in the same fallback as a value that does not
    // convert.
    return StrToIntDef(GetParamText(index, list, "None"), defaultValue);
}

int GetNewWindowParam(const TStrings* list, int defaultValue)
{
    return GetParamInt(CL_NEWWINDOW_INDEX, list, defaultValue);
}

bool SplitParams(const char* text, TStrings* list)
{
    if (!text || !list)
        return false;
    const std::string all(text);
    std::string::size_type start = 0;
    while (start <= all.size()) {
        std::string::size_type end = all.find('&', start);
        if (end == std::string::npos)
            end = all.size();
        if (end > start)
            list->Add(all.substr(start, end - start));
        // After the last piece end equals all.size(), so start passes it and the loop ends:
        // "A=1&&B=2" adds "A=1" and "B=2".
        start = end + 1;
    }
    return true;
}

bool IsSafeLaunchValue(std::string_view value)
{
    if (value.size() > 20)
        return false;
    for (const char c : value)
        if (c < 0x20 || c > 0x7E || c == '&' || c == '=')
            return false;
    return true;
}
