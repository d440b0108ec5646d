/*
 * Moves bytes between callers and memory or files behind one interface, TStream. The base builds
 * Position, Size, ReadBuffer, WriteBuffer and CopyFrom out of Read, Write and Seek, so a new kind
 * needs just those three. Memory and string streams share one byte string and a position, while a
 * file stream leaves its position to the descriptor. Read and Write report trouble as a short
 * count, which the Buffer calls turn into exceptions.
 */
#include "platform/core/streams.h"

#include "platform/core/atomicfile.h"
#include "platform/core/exceptions.h"
#include "platform/core/folders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// ---- TStream ----

TStream::~TStream() = default;

std::int64_t TStream::Position() const
{
    // Seeking by zero from the current position leaves the stream as it was.
    return const_cast<TStream*>(this)->Seek(0, soFromCurrent);
}

void TStream::SetPosition(std::int64_t position)
{
    Seek(position, soFromBeginning);
}

// Measures by seeking to the end and back, so the position is the same afterwards. The memory and
// file kinds override it with a direct answer.
std::int64_t TStream::Size() const
{
    auto* self = const_cast<TStream*>(this);
    const std::int64_t pos = self->Seek(0, soFromCurrent);
    const std::int64_t end = self->Seek(0, soFromEnd);
    self->Seek(pos, soFromBeginning);
    return end;
}

void TStream::SetSize(std::int64_t)
{
    throw EStreamError("Stream size cannot be changed");
}

void TStream::ReadBuffer(void* buffer, int count)
{
    // Bytes that moved before a shortfall stay moved; the position is not put back.
    if (count > 0 && Read(buffer, count) != count)
        throw EReadError();
}

void TStream::WriteBuffer(const void* buffer, int count)
{
    if (count > 0 && Write(buffer, count) != count)
        throw EWriteError();
}

std::int64_t TStream::CopyFrom(TStream* source, std::int64_t count)
{
    if (count == 0) {
        source->SetPosition(0);
        count = source->Size();
    }
    const std::int64_t total = count;
    constexpr int chunk = 64 * 1024;
    // Copying in pieces of at most 64 KiB keeps memory use small: 150000 bytes go as 65536, 65536
    // and 18928.
    std::string buf(static_cast<size_t>(std::min<std::int64_t>(count, chunk)), '\0');
    while (count > 0) {
        const int n = static_cast<int>(std::min<std::int64_t>(count, chunk));
        source->ReadBuffer(buf.data(), n);
        WriteBuffer(buf.data(), n);
        count -= n;
    }
    return total;
}

// ---- TMemoryStream ----

TMemoryStream::TMemoryStream() = default;
TMemoryStream::~TMemoryStream() = default;

int TMemoryStream::Read(void* buffer, int count)
{
    const auto size = static_cast<std::int64_t>(data_.size());
    if (count <= 0 || position_ >= size)
        return 0;
    const int n = static_cast<int>(std::min<std::int64_t>(count, size - position_));
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int TMemoryStream::Write(const void* buffer, int count)
{
    if (count <= 0 || position_ < 0)
        return 0;
    // Bytes from the position on are overwritten and the string grows just as far as needed. With
    // 3 bytes stored and the position at 5, writing 2 gives 7 bytes, those at offsets 3 and 4
    // being zero.
    const std::int64_t end = position_ + count;
    if (end > static_cast<std::int64_t>(data_.size()))
        data_.resize(static_cast<size_t>(end), '\0');
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

std::int64_t TMemoryStream::Seek(std::int64_t offset, int origin)
{
    switch (origin) {
    case soFromBeginning:
        position_ = offset;
        break;
    case soFromCurrent:
        position_ += offset;
        break;
    case soFromEnd:
        position_ = static_cast<std::int64_t>(data_.size()) + offset;
        break;
    default:
        break;
    }
    // A position past the end is allowed (a later write fills the gap); before the start is not.
    if (position_ < 0)
        position_ = 0;
    return position_;
}

std::int64_t TMemoryStream::Size() const
{
    return static_cast<std::int64_t>(data_.size());
}

// Keeps the bytes that still fit and fills new ones with zero. The position is pulled back when it
// would lie past the new end.
void TMemoryStream::SetSize(std::int64_t size)
{
    if (size < 0)
        size = 0;
    try {
        data_.resize(static_cast<size_t>(size), '\0');
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }
    if (position_ > size)
        position_ = size;
}

void TMemoryStream::Clear()
{
    data_.clear();
    data_.shrink_to_fit();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* source)
{
    source->SetPosition(0);
    const std::int64_t size = source->Size();
    SetSize(size);
    position_ = 0;
    if (size > 0)
        source->ReadBuffer(data_.data(), static_cast<int>(size));
}

void TMemoryStream::LoadFromFile(const std::string& path)
{
    // The content is replaced after the read has succeeded, so a failed load leaves it and the
    // position as they were.
    auto bytes = plat::ReadWholeFile(plat::ResolvePath(path));
    if (!bytes) {
        const int err = errno;
        throw EFOpenError::Of(path, err, false);
    }
    data_ = std::move(*bytes);
    position_ = 0;
}

void TMemoryStream::SaveToStream(TStream* dest) const
{
    if (!data_.empty())
        dest->WriteBuffer(data_.data(), static_cast<int>(data_.size()));
}

void TMemoryStream::SaveToFile(const std::string& path) const
{
    if (!plat::WriteFileAtomic(plat::ResolvePath(path), data_)) {
        const int err = errno;
        throw EFOpenError::Of(path, err, true);
    }
}

// ---- TFileStream ----

TFileStream::TFileStream(const std::string& path, unsigned mode) : path_(path)
{
    // The high byte decides creation, which also empties an existing file; otherwise the low two
    // bits pick the access. fmOpenReadWrite with fmShareDenyWrite is 0x22, and 0x22 & 0x3 is 2, so
    // O_RDWR.
    int flags = O_CLOEXEC;
    const bool create = (mode & 0xFF00) == fmCreate;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (mode & 0x3) {
        case fmOpenWrite:
            flags |= O_WRONLY;
            break;
        case fmOpenReadWrite:
            flags |= O_RDWR;
            break;
        default:
            flags |= O_RDONLY;
            break;
        }
    }
    fd_ = ::open(plat::ResolvePath(path).c_str(), flags, 0644);
    if (fd_ < 0) {
        const int err = errno;
        throw EFOpenError::Of(path, err, create);
    }
}

TFileStream::~TFileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int TFileStream::Read(void* buffer, int count)
{
    if (count <= 0)
        return 0;
    // One read call may return fewer bytes than asked, so the loop goes on until count is reached,
    // the file ends or a real error occurs; an interrupted call is repeated. The caller sees an
    // error as a short count, just like the end of the file.
    int done = 0;
    while (done < count) {
        const ssize_t r = ::read(fd_, static_cast<char*>(buffer) + done, static_cast<size_t>(count - done));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            break;
        done += static_cast<int>(r);
    }
    return done;
}

int TFileStream::Write(const void* buffer, int count)
{
    if (count <= 0)
        return 0;
    int done = 0;
    while (done < count) {
        const ssize_t w = ::write(fd_, static_cast<const char*>(buffer) + done, static_cast<size_t>(count - done));
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            break;
        done += static_cast<int>(w);
    }
    return done;
}

std::int64_t TFileStream::Seek(std::int64_t offset, int origin)
{
    const int whence = origin == soFromCurrent ? SEEK_CUR : origin == soFromEnd ? SEEK_END : SEEK_SET;
    const off_t r = ::lseek(fd_, static_cast<off_t>(offset), whence);
    // A refused seek, such as one before the start, leaves the file position alone and returns it;
    // TMemoryStream goes to 0 instead.
    if (r < 0)
        return ::lseek(fd_, 0, SEEK_CUR);
    return r;
}

std::int64_t TFileStream::Size() const
{
    struct stat st { };
    if (::fstat(fd_, &st) != 0)
        return 0;
    return st.st_size;
}

void TFileStream::SetSize(std::int64_t size)
{
    if (size < 0 || ::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        throw EStreamError("無法變更檔案大小 \"" + path_ + "\"：" + plat::FileErrorReason(errno, true));
    // ftruncate does not move the file position, so it is brought back here when it lies past the
    // new end.
    if (Position() > size)
        Seek(size, soFromBeginning);
}

// ---- TStringStream ----

TStringStream::TStringStream(const std::string& data)
{
    // The position stays 0, so writing starts over the given text: "abc" followed by
    // WriteString("X") holds "Xbc".
    data_ = data;
}

TStringStream::~TStringStream() = default;

// Returns fewer than count bytes near the end and an empty string at or past it.
std::string TStringStream::ReadString(int count)
{
    std::string out;
    const auto size = static_cast<std::int64_t>(data_.size());
    if (count > 0 && position_ < size) {
        const auto n = std::min<std::int64_t>(count, size - position_);
        out.assign(data_, static_cast<size_t>(position_), static_cast<size_t>(n));
        position_ += n;
    }
    return out;
}

void TStringStream::WriteString(const std::string& text)
{
    Write(text.data(), static_cast<int>(text.size()));
}
