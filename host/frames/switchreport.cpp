/*
 * Formats one view switch as tagged text lines: the total, a line per distinct child load time,
 * and a closing split between the children and the rest.
 */
#include "host/frames/switchreport.h"

#include <algorithm>
#include <cstdio>
#include <map>

std::vector<std::string> ViewSwitchReport(const std::string& groupName, const std::string& viewFile, std::int32_t total,
                                          const std::vector<TChildTiming>& children)
{
    constexpr const char* Tag = "<Catch The Last Turtle>";
    std::vector<std::string> lines;
    char text[256];
    std::snprintf(text, sizeof text, "<Begin><%s-%s><TotalTimeConsuming=%d ms.>", groupName.c_str(), viewFile.c_str(),
                  total);
    lines.push_back(std::string(Tag) + text);

    std::map<std::string, const TChildTiming*> sorted; // the first child keeps a time it shares
    std::int32_t slowest = 0;
    std::int64_t sum = 0;
    for (const TChildTiming& child : children) {
        if (child.LoadTime == 0)
            continue;
        // Padding to four digits makes text order match number order up to 9999 ms. Children with
        // equal times share a line, but sum counts them all.
        std::snprintf(text, sizeof text, "%04d ms.", child.LoadTime);
        sorted.emplace(text, &child);
        slowest = std::max(slowest, child.LoadTime);
        sum += child.LoadTime;
    }
    for (const auto& [time, child] : sorted) {
        std::string line = std::string(Tag) + "<" + time + "><" + child->WindowName + ">";
        // Times of 12, 40 and 40 give two lines, the second marked; with a total of 100 the end
        // line shows 92 and 8.
        if (slowest > 15 && sorted.size() > 1 && child->LoadTime == slowest)
            line += "<Gotcha !!!>";
        lines.push_back(line);
    }
    // Also holds when no child has a time, as slowest is then 0.
    if (slowest <= 15)
        lines.push_back(std::string(Tag) + "<No Turtles.>" + (sorted.size() > 1 ? "<All are Rabbits!>" : ""));
    std::snprintf(text, sizeof text, "<End><TimeConsuming Of Children=%lld ms., Parent=%lld ms.>",
                  static_cast<long long>(sum), static_cast<long long>(total - sum));
    lines.push_back(std::string(Tag) + text);
    return lines;
}
