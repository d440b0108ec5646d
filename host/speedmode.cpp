#include "host/speedmode.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <sys/resource.h>

#include <dirent.h>

std::optional<int> SpeedModeNice(int mode, int lowestAllowedNice)
{
    int wanted = 0;
    switch (mode) {
    case 0:
        wanted = 0;
        break;
    case 1:
        wanted = -5;
        break;
    case 2:
        wanted = -10;
        break;
    // Real time would let the terminal starve the desktop and needs privileges an ordinary
    // user lacks: it becomes the highest priority the user may set.
    case 3:
        wanted = -20;
        break;
    default:
        return std::nullopt;
    }
    return std::max(wanted, lowestAllowedNice);
}

int LowestAllowedNice()
{
    struct rlimit limit { };
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return 0;
    // RLIMIT_NICE holds 20 - nice; an unprivileged process may go no lower than that.
    const long lowest = 20 - static_cast<long>(limit.rlim_cur == RLIM_INFINITY ? 40 : limit.rlim_cur);
    const int current = getpriority(PRIO_PROCESS, 0);
    // Raising the nice value is always allowed; lowering it only down to the limit.
    return static_cast<int>(std::clamp<long>(std::min<long>(lowest, current), -20, 19));
}

bool ApplySpeedMode(int mode)
{
    const std::optional<int> nice = SpeedModeNice(mode, LowestAllowedNice());
    if (!nice)
        return false;
    // On Linux the nice value belongs to each thread: set it for all of the process's threads.
    bool changed = false;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (dirent* entry = readdir(tasks)) {
            const int tid = std::atoi(entry->d_name);
            if (tid > 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(tid), *nice) == 0)
                changed = true;
        }
        closedir(tasks);
    }
    return changed;
}
