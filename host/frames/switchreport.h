// The timing report a frame writes to the debug output after each view switch: the total, the
// children's times in text order, and which child was the slowest when one took more than
// 15 ms ("the last turtle").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct TChildTiming {
    std::int32_t LoadTime = 0; // ms
    std::string WindowName; // the window's component name
};

// The report's lines. total is the switch's milliseconds; children are the records whose
// LoadTime is not 0, in view order.
std::vector<std::string> ViewSwitchReport(const std::string& groupName, const std::string& viewFile, std::int32_t total,
                                          const std::vector<TChildTiming>& children);
