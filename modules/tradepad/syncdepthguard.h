// Raises the form's SyncDepth for its life and puts the previous depth back on every exit, also
// when a handler throws.
#pragma once

#include <cstdint>

class TSyncDepthGuard {
public:
    explicit TSyncDepthGuard(std::int32_t& depth) : depth_(depth), previous_(depth) { ++depth_; }
    ~TSyncDepthGuard() { depth_ = previous_; }
    TSyncDepthGuard(const TSyncDepthGuard&) = delete;
    TSyncDepthGuard& operator=(const TSyncDepthGuard&) = delete;

private:
    std::int32_t& depth_;
    std::int32_t previous_;
};
