#include "platform/core/debugoutput.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <sys/time.h>

namespace {

std::recursive_mutex& SinkMutex()
{
    static std::recursive_mutex m;
    return m;
}

plat::DebugSink& Sink()
{
    static plat::DebugSink sink;
    return sink;
}

bool EnvEnabled()
{
    const char* v = std::getenv("VANTORO_DEBUG");
    return v != nullptr && *v != '\0';
}

void WriteToStderr(std::string_view text)
{
    timeval tv{};
    gettimeofday(&tv, nullptr);
    std::tm tm{};
    localtime_r(&tv.tv_sec, &tm);
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d.%03d", tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(tv.tv_usec / 1000));
    // One fprintf per line so lines from different threads do not interleave.
    std::fprintf(stderr, "[%s] %.*s\n", stamp, static_cast<int>(text.size()), text.data());
}

} // namespace

void OutputDebugString(const char* text)
{
    plat::OutputDebugText(text != nullptr ? std::string_view(text) : std::string_view());
}

namespace plat {

DebugSink SetDebugSink(DebugSink sink)
{
    std::lock_guard lock(SinkMutex());
    DebugSink previous = std::move(Sink());
    Sink() = std::move(sink);
    return previous;
}

bool DebugOutputEnabled()
{
    if (EnvEnabled())
        return true;
    std::lock_guard lock(SinkMutex());
    return static_cast<bool>(Sink());
}

void OutputDebugText(std::string_view text)
{
    // Trailing line ends are the caller's habit, not part of the line.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    {
        // The sink runs under the lock so that it is never called after it was replaced.
        std::lock_guard lock(SinkMutex());
        if (Sink()) {
            Sink()(text);
            return;
        }
    }
    if (EnvEnabled())
        WriteToStderr(text);
}

DebugCapture::DebugCapture()
{
    previous_ = SetDebugSink([this](std::string_view line) {
        std::lock_guard lock(mutex_);
        lines_.emplace_back(line);
    });
}

DebugCapture::~DebugCapture()
{
    SetDebugSink(std::move(previous_));
}

std::vector<std::string> DebugCapture::Lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

bool DebugCapture::Contains(std::string_view fragment) const
{
    std::lock_guard lock(mutex_);
    for (const auto& line : lines_)
        if (line.find(fragment) != std::string::npos)
            return true;
    return false;
}

void DebugCapture::Clear()
{
    std::lock_guard lock(mutex_);
    lines_.clear();
}

} // namespace plat
