// The saved choices of the order log-in dialog and their file, TradeGate_UserInfo.dat: a
// TDrovakStream with the sub-stream "KVKM" holding a 32-bit little-endian version and the record.
// Version 20180528 (the 206-byte record below) is written; the older 20061129 record is read.
//
// The password field never holds the password on disk: it holds a mark, and the password sits
// protected with the per-user secret in the sub-stream "KVKP". A file with a clear password
// field is still read; the caller writes it again protected.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#pragma pack(push, 1)
// Texts zero-terminated in fixed widths (code page 950).
struct TOrderUserInfo {
    std::uint8_t UseProxy; // 0
    char Host[65]; // 1: host address of the last connection
    std::uint16_t Port; // 66
    char AcctType; // 68: account type letter, blank for an identity log-in
    char Branch[64]; // 69
    char UserName[24]; // 133
    char Password[24]; // 157: in memory the password itself
    char DispName[25]; // 181: display name, upper case
};
#pragma pack(pop)
static_assert(sizeof(TOrderUserInfo) == 206);
static_assert(offsetof(TOrderUserInfo, Port) == 66);
static_assert(offsetof(TOrderUserInfo, AcctType) == 68);
static_assert(offsetof(TOrderUserInfo, Branch) == 69);
static_assert(offsetof(TOrderUserInfo, UserName) == 133);
static_assert(offsetof(TOrderUserInfo, Password) == 157);
static_assert(offsetof(TOrderUserInfo, DispName) == 181);

namespace orderuserinfo {

inline constexpr std::int32_t CurrentVersion = 20180528;
inline constexpr std::int32_t Version20061129 = 20061129;
inline constexpr const char* RecordStream = "KVKM";
inline constexpr const char* SecretStream = "KVKP";
inline constexpr const char PasswordMark[] = "\x1b"
                                             "KVKP";

// The record of the sub-stream's bytes (version and record); zero for another version or short
// data. A zero type letter becomes a blank. The password field is taken as it stands.
TOrderUserInfo FromStreamBytes(const std::string& bytes);

struct TLoadResult {
    TOrderUserInfo Record{};
    bool Found = false;
    bool ClearPassword = false; // the file held the password in the clear
};
// Never raises: a missing or unreadable file gives a zero record with a blank type letter.
TLoadResult Load(const std::string& path);
// Writes version 20180528 with the password protected beside the record; false on failure.
bool Save(const std::string& path, const TOrderUserInfo& record);

} // namespace orderuserinfo
