// The host's program-wide objects, built in this order while the program initialises and
// destroyed in the reverse order at its end: the configuration, the start time and the
// debug-text buffer.
#pragma once

#include <memory>
#include <string>

class TDebugString;
class TSystemParam;

class THostGlobals {
public:
    // An empty folder stands for the application root.
    explicit THostGlobals(const std::string& folder = std::string());
    ~THostGlobals();
    THostGlobals(const THostGlobals&) = delete;
    THostGlobals& operator=(const THostGlobals&) = delete;

    // The globals of the running host; null outside their lifetime.
    static THostGlobals* Instance();

    std::unique_ptr<TSystemParam> SystemParam;
    double StartTime = 0;
    std::unique_ptr<TDebugString> DebugText;
};

TSystemParam& SystemParam();
TDebugString& HostDebugText();
