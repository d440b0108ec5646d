// The system debug output: bracketed trace lines such as "<DeskHost><SyncCtrl>...". Off unless
// the environment variable VANTORO_DEBUG is set, then written to stderr with a time stamp.
// Tests install a sink to capture the lines. Thread-safe.
#pragma once

#include "platform/core/export.h"

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

PLAT_API void OutputDebugString(const char* text);

namespace plat {

using DebugSink = std::function<void(std::string_view)>;

// Replaces the sink (an empty function restores the default); returns the previous one.
// While a sink is installed every line goes to it whether or not VANTORO_DEBUG is set.
PLAT_API DebugSink SetDebugSink(DebugSink sink);
// True when OutputDebugString goes anywhere (a sink is installed or VANTORO_DEBUG is set),
// so callers can skip building costly trace text.
PLAT_API bool DebugOutputEnabled();
PLAT_API void OutputDebugText(std::string_view text);

// Captures every debug line for its lifetime and restores the previous sink afterwards.
class PLAT_API DebugCapture {
public:
    DebugCapture();
    ~DebugCapture();
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    DebugSink previous_;
};

} // namespace plat
