/*
 * Buffers received bytes in a ring and cuts "((...))" frames out of it. Append adds at writePos_,
 * FindFrame scans from readPos_ and remembers the frame's ends, and ReadFrame copies that frame
 * out and moves readPos_ past it. An incomplete frame stays in the ring and is scanned again from
 * its start on the next call. Data is skipped by its announced length, so brackets inside it do
 * not end a frame.
 */
#include "uploader/readbuffer.h"

#include <cstring>

TReadBuffer::TReadBuffer(int capacity)
    : capacity_(capacity > 0 ? capacity : DefaultCapacity),
      data_(std::make_unique<char[]>(static_cast<std::size_t>(capacity_)))
{
}

// Takes all the bytes or none: on false the ring is unchanged. A capacity of 512 holds at most 511
// unread bytes.
bool TReadBuffer::Append(const void* bytes, int length)
{
    if (length <= 0)
        return true;
    // One byte stays free so that a full ring never looks empty.
    if (length >= capacity_ || length > capacity_ - 1 - Unread())
        return false;
    const char* in = static_cast<const char*>(bytes);
    // With capacity 10, writePos_ 8 and length 5, two bytes go to the end, three to the start, and
    // writePos_ becomes 3.
    const int first = capacity_ - writePos_ < length ? capacity_ - writePos_ : length;
    std::memcpy(data_.get() + writePos_, in, static_cast<std::size_t>(first));
    if (first < length)
        std::memcpy(data_.get(), in + first, static_cast<std::size_t>(length - first));
    writePos_ = (writePos_ + length) % capacity_;
    return true;
}

bool TReadBuffer::Skip()
{
    if (Empty())
        return false;
    readPos_ = Next(readPos_);
    return true;
}

void TReadBuffer::Clear()
{
    readPos_ = writePos_;
    frameStart_ = frameEnd_ = -1;
}

int TReadBuffer::FindFrame()
{
    // Each dropped head consumes at least one byte, so this ends.
    for (;;) {
        int length = 0;
        switch (ScanOnce(length)) {
        case TScan::Frame:
            return length;
        case TScan::Incomplete:
            return 0;
        case TScan::Dropped:
            break;
        }
    }
}

// One pass over the unread bytes. Dropped means that a bad head or a stray tail was consumed and
// the caller should scan again.
TReadBuffer::TScan TReadBuffer::ScanOnce(int& length)
{
    if (Empty())
        return TScan::Incomplete;
    frameStart_ = frameEnd_ = -1;
    while (data_[readPos_] != '(') {
        if (!Skip() || Empty())
            return TScan::Incomplete;
    }

    enum class TKey { None, Length, Data };
    bool header = true;
    long long dln = -1;
    TKey lastKey = TKey::None;
    int tokenStart = -1;
    // Position within the current token, 1 at its first byte; in data it runs on from the "dt="
    // before it.
    long long counter = 0;
    const char* d = data_.get();

    // The token text from its start up to and including position i.
    auto tokenIs = [&](int i, const char* text) {
        // The text must fill the token exactly from its start to i, so "xdln=" is no match.
        // Stepping with Next lets a token wrap around the ring's end.
        if (tokenStart < 0)
            return false;
        const int n = static_cast<int>(std::strlen(text));
        int p = tokenStart;
        for (int k = 0; k < n; ++k) {
            if (d[p] != text[k])
                return false;
            if (k + 1 < n) {
                if (p == i)
                    return false;
                p = Next(p);
            }
        }
        return p == i;
    };

    for (int i = Next(readPos_); i != writePos_ && frameEnd_ < 0; i = Next(i)) {
        ++counter;
        const char c = d[i];
        if (!header) {
            // Raw data: only the byte after the announced length matters.
            if (counter == dln + 4) {
                if (c != '|') {
                    Skip();
                    return TScan::Dropped;
                }
                header = true;
                tokenStart = -1;
                counter = 0;
            }
            continue;
        }
        if (c == '(') {
            // A later "((" in the header moves the start, so an unfinished frame is passed over:
            // "((a|((b|))" yields "((b|))".
            if (d[Prev(i)] == '(') {
                frameStart_ = Prev(i);
                tokenStart = -1;
            }
        } else if (c == ')') {
            if (d[Prev(i)] == ')')
                frameEnd_ = i;
        } else if (c == '=') {
            lastKey = tokenIs(i, "dln=") ? TKey::Length : tokenIs(i, "dt=") ? TKey::Data : TKey::None;
            if (lastKey == TKey::Data) {
                // A length the ring could never hold is as bad as none.
                if (dln > 0 && dln < capacity_) {
                    header = false;
                } else {
                    Skip();
                    return TScan::Dropped;
                }
            }
        } else if (c == '|') {
            if (lastKey == TKey::Length && tokenStart >= 0) {
                long long value = 0;
                bool digits = false, negative = false;
                int p = tokenStart;
                for (int k = 0; k < 4; ++k)
                    p = Next(p); // past "dln="
                if (p != i && d[p] == '-') {
                    negative = true;
                    p = Next(p);
                }
                for (; p != i; p = Next(p)) {
                    if (d[p] < '0' || d[p] > '9') {
                        digits = false;
                        break;
                    }
                    digits = true;
                    // Digits past this bound are ignored, which prevents overflow; the value is
                    // still far above any int capacity and is refused at "dt=".
                    if (value < (1LL << 40))
                        value = value * 10 + (d[p] - '0');
                }
                // Text that is not a number gives 0 and a minus sign a negative value; "dt="
                // accepts neither.
                dln = digits ? (negative ? -value : value) : 0;
            }
            tokenStart = -1;
            counter = 0;
        } else if (tokenStart < 0) {
            tokenStart = i;
            counter = 1;
        }
    }

    if (frameEnd_ >= 0 && frameStart_ < 0) {
        // The tail of a frame whose head was dropped: consume it so the next frame can be found.
        readPos_ = Next(frameEnd_);
        frameEnd_ = -1;
        return TScan::Dropped;
    }
    if (frameStart_ < 0 || frameEnd_ < 0) {
        // Nothing is consumed here, so a later Append can complete the frame.
        frameStart_ = frameEnd_ = -1;
        return TScan::Incomplete;
    }
    // Both ends are included. Wrapped, with capacity 512, start 510 and end 3, this gives 3 + 512
    // - 510 + 1 = 6.
    length = frameEnd_ >= frameStart_ ? frameEnd_ - frameStart_ + 1 : frameEnd_ + capacity_ - frameStart_ + 1;
    return TScan::Frame;
}

// Uses the frame FindFrame remembered, or looks for one itself. The copy gets no terminating zero.
int TReadBuffer::ReadFrame(char* target, int length)
{
    if (frameStart_ < 0 || frameEnd_ < 0) {
        if (FindFrame() == 0)
            return 0;
    }
    const int size = frameEnd_ >= frameStart_ ? frameEnd_ - frameStart_ + 1 : frameEnd_ + capacity_ - frameStart_ + 1;
    // The frame stays remembered, so the caller can try again with a larger target.
    if (size > length)
        return 0;
    const int first = capacity_ - frameStart_ < size ? capacity_ - frameStart_ : size;
    std::memcpy(target, data_.get() + frameStart_, static_cast<std::size_t>(first));
    if (first < size)
        std::memcpy(target + first, data_.get(), static_cast<std::size_t>(size - first));
    readPos_ = Next(frameEnd_);
    frameStart_ = frameEnd_ = -1;
    return size;
}
