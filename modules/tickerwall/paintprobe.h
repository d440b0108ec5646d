// The paint probe of the terminal benchmark (scripts/bench-terminal.sh). With VANTORO_PAINT_PROBE
// naming a file, the board reads the send stamp that the local market puts in each trade's size
// (its --stamp option: the steady clock in tenths of a millisecond, modulo 10,000,000) as the
// size cell is painted, and appends to the file how long ago that was when the painted frame
// had gone to the X server (the next turn of the event loop after the paint: the window's
// backing store is flushed to the display connection at the end of the paint), in microseconds,
// one a line. Without the variable the board asks one flag and does nothing more.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

class TPaintProbe {
public:
    // The process's probe, or null when VANTORO_PAINT_PROBE is not set.
    static TPaintProbe* Instance();

    // A size cell of this row painted with this text: a new stamp is a sample.
    void CellPainted(const void* grid, int row, const std::string& text);
    // Writes what is kept to the file (stamps still waiting for their frame count from now).
    void Flush();

private:
    explicit TPaintProbe(std::string file) : file_(std::move(file)) { }

    std::string file_;
    std::unordered_map<std::uint64_t, std::uint32_t> lastStamp_; // by grid and row
    std::vector<std::int64_t> samples_;
    std::vector<std::uint32_t> painted_; // stamps painted, their frame not yet gone
    bool settleDue_ = false;

    // The frames of the stamps painted have gone: each becomes a sample.
    void Settle();
};
