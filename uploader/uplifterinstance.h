// Uplifter's single-instance name: System/System.ini's Mutex (default "PalvenorMutex") with
// "_Uploader", and a digest of the application folder, so that two installations of one user
// each run their own Uplifter. Its lock and its local socket carry this name.
#pragma once

#include "platform/core/meminifile.h"

#include <cstdio>
#include <functional>
#include <string>

inline std::string UplifterInstanceName(const std::string& root)
{
    const TMemIniFile system(root + "/System/System.ini");
    const std::string mutex = system.ReadString("Application", "Mutex", "PalvenorMutex") + "_Uploader";
    char hash[32];
    std::snprintf(hash, sizeof hash, "_%016zx", std::hash<std::string>()(root));
    std::string name = mutex + hash;
    for (char& c : name)
        if (c == '/' || c == '\\' || c == ':')
            c = '_';
    return name;
}
