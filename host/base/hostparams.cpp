/*
 * Recognises launch keys and reads single values from a parameter list by key index, handing the
 * parsing to the common launch-parameter functions.
 */
#include "host/base/hostparams.h"

#include "common/base/launchparams.h"
#include "platform/core/sysutils.h"

bool IsLaunchKey(const std::string& name)
{
    // LaunchKeyLimit is itself a valid index, hence the inclusive bound.
    for (int i = 0; i <= LaunchKeyLimit; ++i)
        if (SameText(name, LaunchKeyText(i)))
            return true;
    return false;
}

int GetRunModeParam(const TStrings* list, int defaultValue)
{
    return GetParamInt(CL_RUNMODE_INDEX, list, defaultValue);
}

std::string GetFileParam(const TStrings* list, const std::string& defaultValue)
{
    return GetParamText(CL_FILE_INDEX, list, defaultValue);
}

std::string GetExeParam(const TStrings* list, const std::string& defaultValue)
{
    return GetParamText(CL_EXEPARAM_INDEX, list, defaultValue);
}
