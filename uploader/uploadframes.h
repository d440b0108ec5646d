// The uploader's frames: splitting a received frame into its key=value fields (and the raw
// bytes of its data field), and the client's frames as the service expects them, byte for byte.
//
// A value cannot be escaped: "|", "))" and "dt=" inside one would end the field or the frame
// early, so the builders refuse such values (they return an empty frame).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The fields of one frame (separator "|") or of one list element (separator ",").
class TFrameFields {
public:
    std::vector<std::string> Entries; // "key=value" texts in frame order; the data field last
    // Offset in the split text where the data field's entry begins (its bytes start 3 later);
    // -1 without one.
    int DataEntry = -1;

    // The value of the first entry whose key matches case-insensitively; empty when absent.
    std::string Value(std::string_view key) const;
    bool Has(std::string_view key) const;
    // A decimal value; the default when the key is missing or its value is not a number.
    long long Number(std::string_view key, long long fallback) const;
    // The raw data bytes: `dln` bytes after "dt=", or empty when the frame holds fewer.
    std::string Data(long long dln) const;

private:
    friend void SplitFrameFields(const char* text, int length, TFrameFields& fields, char separator);
    std::string text_;
};

// Splits a frame text after its leading "(" or "((" into entries ending at the separator; text
// after the last separator (the closing "))") is no entry. "dt=" anywhere makes the rest of the
// text the last entry and marks where the raw bytes begin.
void SplitFrameFields(const char* text, int length, TFrameFields& fields, char separator);

// True when a value can stand in a text field: no "|", no "))" and no "dt=".
bool FrameValueAllowed(std::string_view value);

namespace uploadframes {

inline constexpr int DataChunk = 2048; // data bytes in one frame at most
inline constexpr int SendBufferSize = 2560; // header, data and "|))" of one data frame

// "((mt=..|st=..|scnt=0|compid=..|softn=..|user=..|fn=..|fsize=..|md5=..|))"
std::string UploadHeader(std::string_view mt, std::string_view st, std::string_view compid, std::string_view softn,
                         std::string_view user, std::string_view fn, std::int64_t fsize, std::string_view md5);
// The data frame for the bytes at offset into buffer (SendBufferSize bytes); returns its length,
// 0 when length is outside 1..DataChunk. scnt is offset / 2048 + 1.
int DataFrame(char* buffer, std::string_view mt, std::string_view st, std::int64_t offset, const char* data,
              int length);
// "((mt=..|st=..|scnt=-1|))"
std::string EndFrame(std::string_view mt, std::string_view st);
// "((mt=cfgsys|st=reqlst|...|))", "((mt=cfgsys|st=reqcfgd|...|))"
std::string ListRequest(std::string_view compid, std::string_view softn, std::string_view user);
std::string ConfigDownloadRequest(std::string_view compid, std::string_view softn, std::string_view user);
// "((mt=cfgsys|st=reqdnlfn|compid=..|softn=..|user=..|fn=..|))"
std::string BackupDownloadRequest(std::string_view compid, std::string_view softn, std::string_view user,
                                  std::string_view fn);

} // namespace uploadframes
