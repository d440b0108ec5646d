// What the log-in modules' saved files share: reading fixed-width texts and 32-bit numbers out of
// a record's bytes, the bytes of a container's sub-stream, and the password kept beside a record.
// A record's password field never holds the password: it holds a mark, and the password sits
// protected with the per-user secret in a sub-stream of its own. A field without the mark is an
// old clear value, which is read and reported so that the file is written again protected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TDrovakStream;

namespace loginstore {

std::int32_t ReadLe32(const unsigned char* p);
void WriteLe32(unsigned char* p, std::int32_t value);
// A zero-terminated text of at most width bytes at offset of data.
std::string TextAt(const unsigned char* data, std::size_t offset, std::size_t width);
// The bytes of the named sub-stream (empty when it is not there).
std::string StreamBytes(const TDrovakStream& container, const char* name);
// Adds the bytes as a sub-stream of that name.
void AddStreamBytes(TDrovakStream& container, const char* name, const std::string& bytes);

// A saved log-in file's two sub-streams: the record (its version first) and the protected password.
struct TRecordFile {
    std::string Record;
    std::string Secret;
};
// Reads them from the file; raises as the container does for a missing or damaged file.
TRecordFile ReadRecordFile(const std::string& path, const char* recordStream, const char* secretStream);
// Writes the file whole: the record and, when there is one, the secret; false when it could not
// be written.
bool WriteRecordFile(const std::string& path, const char* recordStream, const std::string& record,
                     const char* secretStream, const std::string& secret);

// The password as the record's field and the secret sub-stream keep it.
struct TStoredPassword {
    std::string Field; // the mark, or empty when nothing is kept
    std::string Secret; // the protected form for the sub-stream, or empty
};
// Protects plain for storing; empty plain (or a secret that cannot be made) keeps nothing.
TStoredPassword StorePassword(const std::string& plain, const char* mark);

struct TReadPassword {
    std::string Plain; // empty when damaged, too long or none
    bool WasClear = false; // the field held a password in the clear
};
// The password of a record's field and the secret sub-stream's bytes; a value longer than
// maxLength bytes gives none.
TReadPassword ReadPassword(const std::string& field, const char* mark, const std::string& secret,
                           std::size_t maxLength);

} // namespace loginstore
