#include "modules/tickerwall/paintprobe.h"

#include <QtCore/QTimer>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr std::int64_t kStampModulus = 10000000; // tenths of a millisecond
constexpr std::size_t kBatch = 256;

struct ProbeHolder {
    TPaintProbe* probe = nullptr;
    ~ProbeHolder()
    {
        if (probe)
            probe->Flush();
    }
};

} // namespace

TPaintProbe* TPaintProbe::Instance()
{
    static ProbeHolder holder = [] {
        ProbeHolder h;
        if (const char* file = std::getenv("VANTORO_PAINT_PROBE"); file && *file)
            h.probe = new TPaintProbe(file); // lives as long as the library
        return h;
    }();
    return holder.probe;
}

void TPaintProbe::CellPainted(const void* grid, int row, const std::string& text)
{
    std::int64_t stamp = 0;
    bool digits = false;
    for (char c : text)
        if (c >= '0' && c <= '9') {
            stamp = stamp * 10 + (c - '0');
            digits = true;
        }
    if (!digits || stamp >= kStampModulus)
        return;
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(grid) * 16384u + std::uint64_t(row);
    const auto it = lastStamp_.find(key);
    if (it != lastStamp_.end() && it->second == std::uint32_t(stamp))
        return; // painted again, not changed
    lastStamp_[key] = std::uint32_t(stamp);
    painted_.push_back(std::uint32_t(stamp));
    if (!settleDue_) {
        // The paint flushes the window's backing store to the display connection when it ends;
        // the next turn of the event loop comes after that.
        settleDue_ = true;
        QTimer::singleShot(0, [this] { Settle(); });
    }
}

void TPaintProbe::Settle()
{
    settleDue_ = false;
    if (painted_.empty())
        return;
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t tenths = (std::int64_t(now.tv_sec) * 10000 + now.tv_nsec / 100000) % kStampModulus;
    for (std::uint32_t stamp : painted_)
        samples_.push_back((tenths - std::int64_t(stamp) + kStampModulus) % kStampModulus * 100);
    painted_.clear();
    if (samples_.size() >= kBatch)
        Flush();
}

void TPaintProbe::Flush()
{
    if (!painted_.empty()) {
        const bool due = settleDue_;
        Settle();
        settleDue_ = due; // the timer on its way finds nothing
    }
    if (samples_.empty())
        return;
    if (std::FILE* out = std::fopen(file_.c_str(), "a")) {
        for (std::int64_t us : samples_)
            std::fprintf(out, "%lld\n", static_cast<long long>(us));
        std::fclose(out);
    }
    samples_.clear();
}
