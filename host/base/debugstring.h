// A formatted debug-text buffer: the host writes its bracketed traces through one of these.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class TDebugString {
public:
    // Mode 0: Output does nothing; 2: format and write to the debug output; other: format only.
    explicit TDebugString(std::uint32_t size);
    ~TDebugString();
    TDebugString(const TDebugString&) = delete;
    TDebugString& operator=(const TDebugString&) = delete;

    void SetSize(std::uint32_t size);
    std::uint32_t Size() const { return FSize; }
    int Mode() const { return FMode; }
    void SetMode(int mode) { FMode = mode; }

    // Formats into the buffer, growing it once when the text does not fit; the text's length.
    int FormatText(const char* format, va_list args);
    // The host's own trace formats only; false when formatting failed or there is no buffer.
    bool Output(const char* format, ...) __attribute__((format(printf, 2, 3)));
    std::string Text() const;

private:
    std::uint32_t FSize = 0;
    std::unique_ptr<char[]> FBuffer;
    int FMode = 2;
    // The link libraries' state callbacks trace from their own threads.
    mutable std::recursive_mutex FLock;
};
