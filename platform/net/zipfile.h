// Zip archives over libzip, for settings packages: a flat archive is written from files on disk
// and read back from bytes held in memory. Entry names are taken as they stand; callers that
// extract decide where a name may go (an archive is outside input).
#pragma once

#include "platform/core/export.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zipfile {

struct Entry {
    std::string name;
    std::uint64_t size = 0; // uncompressed size as the archive states it
    bool directory = false; // the name ends with "/"
    bool link = false; // a symbolic link by its Unix attributes
};

// Writes a new archive at path holding each file under its entry name (no folders), deflated.
// False, and no archive left behind, when a file cannot be read or the archive not written.
struct Member {
    std::string name;
    std::string source;
};
PLAT_API bool WriteArchive(const std::string& path, const std::vector<Member>& members, std::string* error = nullptr);

// An archive read from memory. Valid() is false for bytes that are no zip archive.
class PLAT_API TZipReader {
public:
    explicit TZipReader(std::vector<std::uint8_t> bytes);
    ~TZipReader();
    TZipReader(const TZipReader&) = delete;
    TZipReader& operator=(const TZipReader&) = delete;

    bool Valid() const { return archive_ != nullptr; }
    const std::vector<Entry>& Entries() const { return entries_; }
    // Index of the entry of exactly this name, or -1.
    int Find(const std::string& name) const;
    // Reads the entry's content; false when it fails or would exceed maxSize bytes.
    bool Read(int index, std::uint64_t maxSize, std::vector<std::uint8_t>* out) const;

private:
    std::vector<std::uint8_t> bytes_;
    void* source_ = nullptr;
    void* archive_ = nullptr;
    std::vector<Entry> entries_;
};

} // namespace zipfile
