// The saved log-in of the quote log-in dialog and its user-info file. The file is a TDrovakStream
// with one sub-stream "KVDR": a 32-bit little-endian record version, then the record. Version
// 20160713 (the record below) is written; the older 20061125 and 20061129 records are read.
//
// The password is never written in the clear: the record's password field holds a mark and the
// protected value (the per-user secret the proxy password uses) sits beside the record in the
// sub-stream "KVDP". A field without the mark is an old clear value: it is read and the file is
// written again protected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The saved log-in record, 238 bytes; texts zero-terminated in fixed widths (code page 950).
struct TSavedLogin {
    std::uint8_t SaveUserName; // 0
    std::uint8_t SavePassword; // 1
    std::uint8_t Reserved; // 2, 0
    std::uint8_t UseProxy; // 3
    char Host[64]; // 4: host text of the last connected entry
    std::uint16_t Port; // 68: its port, little-endian
    char Software[16]; // 70
    char Company[16]; // 86
    char Branch[16]; // 102
    char UserName[96]; // 118
    char Password[24]; // 214
};
static_assert(sizeof(TSavedLogin) == 238);
static_assert(offsetof(TSavedLogin, Host) == 4);
static_assert(offsetof(TSavedLogin, Port) == 68);
static_assert(offsetof(TSavedLogin, Software) == 70);
static_assert(offsetof(TSavedLogin, Company) == 86);
static_assert(offsetof(TSavedLogin, Branch) == 102);
static_assert(offsetof(TSavedLogin, UserName) == 118);
static_assert(offsetof(TSavedLogin, Password) == 214);

namespace savedlogin {

inline constexpr std::int32_t CurrentVersion = 20160713;
inline constexpr std::int32_t Version20061125 = 20061125;
inline constexpr std::int32_t Version20061129 = 20061129;
inline constexpr std::uint16_t DefaultPort = 1660;
inline constexpr const char* RecordStream = "KVDR";
inline constexpr const char* SecretStream = "KVDP";
// What the file's password field holds when the password sits protected beside the record (a
// control character no edit lets the user type).
inline constexpr const char PasswordMark[] = "\x1b"
                                             "KVDP";

// The record of one sub-stream's bytes (version and record), zero for an unknown version or
// short data. The password field is taken as it stands.
TSavedLogin FromStreamBytes(const std::string& bytes);

struct TLoadResult {
    TSavedLogin Record{}; // the password field holds the password itself (up to 23 bytes)
    bool Found = false; // a readable file with a known record
    bool ClearPassword = false; // the file held the password in the clear
};

// Reads the user-info file; a missing or unreadable file or another version leaves the record
// zero. Never raises.
TLoadResult Load(const std::string& path);
// Writes the file: the record with the password field emptied when SavePassword is off, else
// holding the mark, and the protected password beside it. False when the file could not be
// written.
bool Save(const std::string& path, const TSavedLogin& record);
// Load, and when the password was found in the clear, write the file again protected.
TSavedLogin LoadAndProtect(const std::string& path);

} // namespace savedlogin
