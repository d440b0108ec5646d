// The order kernel's record files that are not reference lists: the certificate file of each
// account ("CertFileInfo.dat", a stream container) and the reserve file. Both are written
// through the platform's atomic rewrite.
//
// "CertFileInfo.dat" holds the 320-byte entries in its sub-stream "KVCA". A certificate password
// is never stored there in the clear: its protected form (the platform's protection of stored
// secrets, as the proxy password) is longer than the entry's 32-byte field, so the field stays
// empty and the protected forms go, one line per entry in entry order, into the sub-stream
// "KVCAPWD". A clear password found in a field (an older file) is read as it stands and
// protected at the next save.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace records {
struct CertFileRecord;
struct ReserveRecord;
} // namespace records

inline constexpr const char* CertFileStream = "KVCA";
inline constexpr const char* CertSecretStream = "KVCAPWD";

// False (entries empty, a line to log) when the file is missing, unreadable or corrupt; entries
// empty when "KVCA" is not a whole number of entries.
bool LoadCertFileInfo(const std::string& path, std::vector<records::CertFileRecord>& entries, std::string& problem);
// An empty list deletes the file. False when it cannot be written.
bool SaveCertFileInfo(const std::string& path, const std::vector<records::CertFileRecord>& entries);

// The reserve file: the format version 20060308, then each record's 104-byte image. An empty
// list deletes the file. False when it cannot be written.
inline constexpr int ReserveFileVersion = 20060308;
inline constexpr std::size_t ReserveRecordSize = 104;
bool SaveReserveFile(const std::string& path, const std::vector<const records::ReserveRecord*>& reserves);
