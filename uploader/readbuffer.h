// The uploader's receive ring: bytes read from the connection go in at the write position and
// come out again as whole frames "((key=value|...|))". A frame may carry one raw data field
// "dt=" whose length the earlier field "dln" announces; its bytes are never read as syntax.
//
// Used by the receive thread alone.
#pragma once

#include <cstdint>
#include <memory>

class TReadBuffer {
public:
    static constexpr int UploaderCapacity = 1048576;
    static constexpr int DefaultCapacity = 1024;

    // A size of 0 or less takes DefaultCapacity.
    explicit TReadBuffer(int capacity);
    TReadBuffer(const TReadBuffer&) = delete;
    TReadBuffer& operator=(const TReadBuffer&) = delete;

    // Copies the bytes in at the write position, wrapping at the end. Lengths of 0 or less are
    // ignored; bytes that would overwrite unread ones (and any length not below the capacity)
    // are refused whole and false is returned, so the caller can drop what cannot be framed.
    bool Append(const void* bytes, int length);
    // The length of the next complete frame, 0 when there is none yet; a returned length has
    // recorded the frame's start and end. Malformed heads are consumed on the way (a "dt=" without
    // a usable length, data not closed by "|", a "))" without a "((" before it), so they never
    // block the frames behind them.
    int FindFrame();
    // Copies the recorded frame (finding one first when none is recorded) into the target and
    // consumes it together with any noise before it. 0 when there is no frame or it is longer
    // than the length given.
    int ReadFrame(char* target, int length);
    // Moves the read position one byte on; false when the buffer is empty.
    bool Skip();
    // Drops every unread byte.
    void Clear();

    bool Empty() const { return writePos_ == readPos_; }
    int Unread() const { return (writePos_ - readPos_ + capacity_) % capacity_; }
    int Capacity() const { return capacity_; }

private:
    enum class TScan { Frame, Incomplete, Dropped };
    TScan ScanOnce(int& length);
    int Next(int pos) const { return pos + 1 == capacity_ ? 0 : pos + 1; }
    int Prev(int pos) const { return pos == 0 ? capacity_ - 1 : pos - 1; }

    int writePos_ = 0;
    int readPos_ = 0;
    int capacity_;
    int frameStart_ = -1;
    int frameEnd_ = -1;
    std::unique_ptr<char[]> data_;
};
