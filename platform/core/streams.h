// Byte streams of the run-time library: the abstract TStream and its memory, file and string
// kinds. Positions and sizes are 64-bit; a single Read or Write moves at most an int's worth.
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <string>

// Seek origins (the word-sized constants and the enumeration both work).
inline constexpr int soFromBeginning = 0;
inline constexpr int soFromCurrent = 1;
inline constexpr int soFromEnd = 2;
enum TSeekOrigin { soBeginning = 0, soCurrent = 1, soEnd = 2 };

// TFileStream open modes; the share flags are accepted and ignored (no mandatory locks here).
inline constexpr unsigned fmCreate = 0xFF00;
inline constexpr unsigned fmOpenRead = 0x0000;
inline constexpr unsigned fmOpenWrite = 0x0001;
inline constexpr unsigned fmOpenReadWrite = 0x0002;
inline constexpr unsigned fmShareCompat = 0x0000;
inline constexpr unsigned fmShareExclusive = 0x0010;
inline constexpr unsigned fmShareDenyWrite = 0x0020;
inline constexpr unsigned fmShareDenyRead = 0x0030;
inline constexpr unsigned fmShareDenyNone = 0x0040;

class PLAT_API TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream();

    // Moves up to count bytes; returns how many moved (0 at the end).
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    // Returns the new position. origin is soFromBeginning, soFromCurrent or soFromEnd.
    virtual std::int64_t Seek(std::int64_t offset, int origin) = 0;

    std::int64_t Position() const;
    void SetPosition(std::int64_t position);
    virtual std::int64_t Size() const;
    virtual void SetSize(std::int64_t size);

    // All or nothing: EReadError / EWriteError when fewer bytes move than asked.
    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);
    // Copies count bytes from source's position; count 0 copies the whole of source from
    // its start. Returns the bytes copied; EReadError when source runs short.
    std::int64_t CopyFrom(TStream* source, std::int64_t count);
};

class PLAT_API TMemoryStream : public TStream {
public:
    TMemoryStream();
    ~TMemoryStream() override;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    void* Memory() { return data_.data(); }
    const void* Memory() const { return data_.data(); }
    void Clear();
    // Replace the content with source's whole content (from its start); position 0.
    void LoadFromStream(TStream* source);
    void LoadFromFile(const std::string& path); // EFOpenError when unreadable
    // Writes the whole content, whatever the position.
    void SaveToStream(TStream* dest) const;
    void SaveToFile(const std::string& path) const; // atomic rewrite; EFOpenError on failure

protected:
    std::string data_;
    std::int64_t position_ = 0;
};

class PLAT_API TFileStream : public TStream {
public:
    // EFOpenError when the file cannot be opened or created.
    TFileStream(const std::string& path, unsigned mode);
    ~TFileStream() override;

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    std::int64_t Seek(std::int64_t offset, int origin) override;
    std::int64_t Size() const override;
    void SetSize(std::int64_t size) override;

    const std::string& FileName() const { return path_; }
    int Handle() const { return fd_; }

private:
    std::string path_;
    int fd_ = -1;
};

class PLAT_API TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const std::string& data = {});
    ~TStringStream() override;

    // The whole content as a string.
    std::string DataString() const { return data_; }
    // Reads up to count bytes from the position.
    std::string ReadString(int count);
    void WriteString(const std::string& text);
};
