// The account files of the order data dialogs, kept per log-in:
// - the batch account file: a container (TDrovakStream) with one sub-stream named after the file
//   id, a 32-byte version text and then 348-byte records, one per batch account;
// - the appointed-account password file ("_SRV"): the same container, 81-byte log-in records;
// - the names of the account order file (SetAct) and of both containers.
// Passwords never reach a file in the clear: a record's password field is written zero-filled and
// the protected password (the platform's stored-secret form) goes to the container's sub-stream
// "Secrets", one line per record in record order. A non-empty password field is the clear
// password of a file written before; it is read as it stands and the next save protects it.
// The files sit in the user's folders, so they are read as outside input: whole records only,
// texts cut inside their fields, a damaged container gives EInOutError naming the file.
#pragma once

#include "common/records/orderrecords.h"
#include "order/bookkeep/inouterror.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace accountfiles {

inline constexpr char BatchVersion[] = "BatchAcctStructVersion:20131216";
inline constexpr int BatchVersionBytes = 32;
inline constexpr char SecretsStream[] = "Secrets";

#pragma pack(push, 1)
struct TBatchAcctRecord {
    char BranchCode[16]; // 0
    char AccountNo[16]; // 16
    char Password[32]; // 32: zero in files we write
    char IdentityNo[16]; // 64
    char LoginKind; // 80
    char Label[263]; // 81
    std::int32_t Status; // 344
};
#pragma pack(pop)
static_assert(sizeof(TBatchAcctRecord) == 348);
static_assert(offsetof(TBatchAcctRecord, Label) == 81);
static_assert(offsetof(TBatchAcctRecord, Status) == 344);

// One stored batch account, texts in code page 950 as the records carry them.
struct TStoredBatchAccount {
    records::TOrderLoginRecord Login{}; // with the clear password
    std::string Label;
    std::int32_t Status = 0;
};

// "%04d" of the sum of the id's bytes taken as signed 8-bit values, mod 10000 keeping the sign.
std::string SubStreamName(const std::string& id);

// The batch file id: the broker name and the identity for a log-in by identity (blank type),
// else branch code and account number.
std::string BatchFileId(const records::TOrderLoginRecord& first, const std::string& brokerName);
// The password file id: broker name (blank type) or branch code, the account field, "_SRV".
std::string AppointFileId(const records::TOrderLoginRecord& first, const std::string& brokerName);
// "<identity>_SetAct.ini" for a log-in by identity, else "<branch>-<account>_SetAct.ini".
std::string SetActFileName(const records::TOrderLoginRecord& first);

// folder joined with name (code page 950, converted to UTF-8), or none when the name would leave
// the folder (a separator, "..", NUL or an absolute name); the refusal is traced.
std::optional<std::string> FileInFolder(const std::string& folder, const std::string& name);

// Batch account file. Load: no file gives no entries; another version gives no entries;
// EInOutError(path) for a damaged container.
std::vector<TStoredBatchAccount> LoadBatchAccounts(const std::string& path, const std::string& id);
// Writes the file atomically; false when it cannot be written.
bool SaveBatchAccounts(const std::string& path, const std::string& id,
                       const std::vector<TStoredBatchAccount>& accounts);
// The payload of the sub-stream alone (for the loader's tests and the fuzz target).
std::vector<TStoredBatchAccount> ParseBatchPayload(const std::string& payload, const std::vector<std::string>& secrets);

// Appointed-account password file: the records with their clear passwords.
std::vector<records::TOrderLoginRecord> LoadPasswordRecords(const std::string& path, const std::string& id);
bool SavePasswordRecords(const std::string& path, const std::string& id,
                         const std::vector<records::TOrderLoginRecord>& list);
std::vector<records::TOrderLoginRecord> ParsePasswordPayload(const std::string& payload,
                                                             const std::vector<std::string>& secrets);

// List callback of the order kernel's list functions: appends the record to a
// std::vector<void*>.
void CollectItem(void* item, void* data);

// A fixed field's text up to its first NUL, never past the field.
template <std::size_t N>
std::string FieldString(const char (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n])
        ++n;
    return std::string(field, n);
}
// Copies code-page-950 text into a field of width bytes, cut before the last byte without
// splitting a double-byte character, the rest zero-filled.
void PutText(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void PutString(char (&field)[N], const std::string& text)
{
    PutText(field, N, text);
}

} // namespace accountfiles
