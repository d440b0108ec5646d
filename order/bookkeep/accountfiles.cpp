/*
 * Stores account lists in container files with two sub-streams: fixed-size records whose password
 * field is blank, and one line of protected password per record. Record and line belong together
 * by position alone, so both must be written and read in the same order. Saving builds the records
 * and the list of clear passwords side by side and hands them to WriteContainer; loading goes
 * through ReadContainer to a parser that joins them again. The remaining functions derive file and
 * stream names from the first login record and fit text into fixed fields.
 */
#include "order/bookkeep/accountfiles.h"

#include "common/codecs/drovakstream.h"

#include "platform/core/debugoutput.h"
#include "platform/core/fileutils.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/crypto/storedsecret.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace accountfiles {

namespace {

// The protected form of each password, one line per record; an empty line for none.
std::string JoinSecrets(const std::vector<std::string>& clear)
{
    std::string text;
    // An account without a password still gets its line break; leaving it out would give every
    // later record its neighbour's password. For the same reason a protected form must not contain
    // a line break.
    for (const std::string& plain : clear)
        text += (plain.empty() ? std::string() : plat::ProtectStoredSecret(plain)) + "\n";
    return text;
}

std::vector<std::string> SplitSecrets(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t at = 0;
    // Empty lines are kept and the final break adds none: "x\n\ny\n" gives "x", "" and "y". A last
    // line without a break is taken as well.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The password of record i: a clear legacy field wins (it was written so); else the secret line.
std::string PasswordOf(const char* field, std::size_t width, const std::vector<std::string>& secrets, std::size_t i)
{
    // The field may be filled to its last byte with no terminating zero, so the length is bounded
    // by the width.
    const std::string clear(field, strnlen(field, width));
    if (!clear.empty())
        return clear;
    // With fewer lines than records, the records left over get an empty password.
    return i < secrets.size() && !secrets[i].empty() ? plat::UnprotectStoredSecret(secrets[i]) : std::string();
}

std::string StreamText(const TDrovakStream& container, const std::string& name)
{
    TMemoryStream data;
    container.GetStream(name, &data);
    return std::string(static_cast<const char*>(data.Memory()), static_cast<std::size_t>(data.Size()));
}

// The named payload and the secret lines of a container file; nothing for a missing file.
bool ReadContainer(const std::string& path, const std::string& id, std::string& payload,
                   std::vector<std::string>& secrets)
{
    // A missing file is an ordinary case and returns false, while a file that cannot be loaded
    // raises EInOutError with its path. Callers can thus tell "nothing stored yet" from
    // "unreadable".
    if (!FileExists(path))
        return false;
    TDrovakStream container;
    try {
        container.LoadFromFile(path);
    } catch (const Exception&) {
        throw EInOutError(path);
    }
    payload = StreamText(container, SubStreamName(id));
    secrets = SplitSecrets(StreamText(container, SecretsStream));
    return true;
}

bool WriteContainer(const std::string& path, const std::string& id, const std::string& payload,
                    const std::vector<std::string>& clear)
{
    TDrovakStream container;
    TMemoryStream data;
    data.Write(payload.data(), static_cast<int>(payload.size()));
    container.AddStream(SubStreamName(id), &data);
    const std::string secrets = JoinSecrets(clear);
    TMemoryStream secretData;
    secretData.Write(secrets.data(), static_cast<int>(secrets.size()));
    container.AddStream(SecretsStream, &secretData);
    // Unlike reading, a failed save does not throw; the caller must look at the result.
    try {
        container.SaveToFile(path);
    } catch (const Exception&) {
        return false;
    }
    return true;
}

} // namespace

void CollectItem(void* item, void* data)
{
    // The untyped data must point to a std::vector<void*>, as the cast cannot check it. Null items
    // are left out.
    if (item && data)
        static_cast<std::vector<void*>*>(data)->push_back(item);
}

// Copies as much text as fits, keeps at least one zero at the end and never cuts a two-byte
// character in half. With width 4 and two such characters, the first takes 2 bytes and the second
// would need 4 of the 3 usable, so only the first is stored. The width must be at least 1, since
// width - 1 would wrap round at 0.
void PutText(char* field, std::size_t width, const std::string& text)
{
    std::memset(field, 0, width);
    std::size_t at = 0;
    while (at < text.size()) {
        const auto lead = static_cast<unsigned char>(text[at]);
        const std::size_t step = lead >= 0x81 && lead <= 0xFE && at + 1 < text.size() ? 2 : 1;
        if (at + step > width - 1)
            break;
        at += step;
    }
    std::memcpy(field, text.data(), at);
}

std::string SubStreamName(const std::string& id)
{
    int sum = 0;
    // The signed cast fixes the value of bytes from 0x80 up, which count as negative, whatever the
    // platform's plain char is. "AB1" gives 65 + 66 + 49 = 180 and so "0180". The order of the
    // characters does not matter: "12" and "21" both give "0099". Stored files are found by this
    // name, so the sum must not change.
    for (char c : id)
        sum += static_cast<signed char>(c);
    char text[16];
    std::snprintf(text, sizeof text, "%04d", sum % 10000);
    return text;
}

std::string BatchFileId(const records::TOrderLoginRecord& first, const std::string& brokerName)
{
    // A blank login kind names the file by broker and identity number, any other by company and
    // account number.
    if (first.LoginKind == ' ' || first.LoginKind == '\0')
        return brokerName + FieldString(first.IdentityNo);
    return FieldString(first.CompanyCode) + FieldString(first.AccountNo);
}

std::string AppointFileId(const records::TOrderLoginRecord& first, const std::string& brokerName)
{
    // Here the kind only chooses between broker name and company code; the account number is used
    // in both cases.
    const bool blank = first.LoginKind == ' ' || first.LoginKind == '\0';
    return (blank ? brokerName : FieldString(first.CompanyCode)) + FieldString(first.AccountNo) + "_SRV";
}

std::string SetActFileName(const records::TOrderLoginRecord& first)
{
    if (first.LoginKind == ' ')
        return FieldString(first.IdentityNo) + "_SetAct.ini";
    return FieldString(first.CompanyCode) + "-" + FieldString(first.AccountNo) + "_SetAct.ini";
}

std::optional<std::string> FileInFolder(const std::string& folder, const std::string& name)
{
    std::optional<std::string> path;
    // The explicit length 3 keeps the zero character in the set of refused characters; without it
    // the string would end after the backslash.
    if (!name.empty() && name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name != "." &&
        name != "..")
        path = plat::SafeJoin(folder, plat::Cp950ToUtf8(name));
    // Reached both for a name refused above and for a join that gave no path; the caller gets an
    // empty optional in either case.
    if (!path)
        plat::OutputDebugText("<BookKeep><AccountFiles>refused a file name outside its folder");
    return path;
}

std::vector<TStoredBatchAccount> ParseBatchPayload(const std::string& payload, const std::vector<std::string>& secrets)
{
    std::vector<TStoredBatchAccount> list;
    // A payload that is too short or starts with another version gives an empty list, the same
    // result as a missing file.
    if (payload.size() < BatchVersionBytes || std::memcmp(payload.data(), BatchVersion, sizeof BatchVersion) != 0)
        return list;
    // The division rounds down, so an incomplete record at the end is ignored: room for two and a
    // half records gives 2.
    const std::size_t count = (payload.size() - BatchVersionBytes) / sizeof(TBatchAcctRecord);
    for (std::size_t i = 0; i < count; ++i) {
        TBatchAcctRecord record;
        // Copied out rather than read through a cast pointer, because a record's place in the
        // payload need not suit its alignment.
        std::memcpy(&record, payload.data() + BatchVersionBytes + i * sizeof record, sizeof record);
        TStoredBatchAccount entry;
        PutString(entry.Login.CompanyCode, FieldString(record.BranchCode));
        PutString(entry.Login.AccountNo, FieldString(record.AccountNo));
        PutString(entry.Login.IdentityNo, FieldString(record.IdentityNo));
        PutString(entry.Login.Password, PasswordOf(record.Password, sizeof record.Password, secrets, i));
        entry.Login.LoginKind = record.LoginKind;
        entry.Label = FieldString(record.Label).substr(0, sizeof record.Label - 1);
        entry.Status = record.Status;
        list.push_back(std::move(entry));
    }
    return list;
}

std::vector<TStoredBatchAccount> LoadBatchAccounts(const std::string& path, const std::string& id)
{
    std::string payload;
    std::vector<std::string> secrets;
    if (!ReadContainer(path, id, payload, secrets))
        return {};
    return ParseBatchPayload(payload, secrets);
}

bool SaveBatchAccounts(const std::string& path, const std::string& id, const std::vector<TStoredBatchAccount>& accounts)
{
    // The header is zero-filled to its full length and the version then laid over its start; the
    // records begin right after BatchVersionBytes, where the parser looks for them.
    std::string payload(BatchVersionBytes, '\0');
    std::memcpy(payload.data(), BatchVersion, sizeof BatchVersion);
    std::vector<std::string> clear;
    for (const TStoredBatchAccount& entry : accounts) {
        // Zeroed, and the password field is never filled in, so that PasswordOf finds it empty on
        // loading and turns to the secret line.
        TBatchAcctRecord record{};
        PutString(record.BranchCode, FieldString(entry.Login.CompanyCode));
        PutString(record.AccountNo, FieldString(entry.Login.AccountNo));
        PutString(record.IdentityNo, FieldString(entry.Login.IdentityNo));
        record.LoginKind = entry.Login.LoginKind;
        PutString(record.Label, entry.Label);
        record.Status = entry.Status;
        // Added for every account, even with an empty password, to keep the lines in step with the
        // records.
        clear.push_back(FieldString(entry.Login.Password));
        payload.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return WriteContainer(path, id, payload, clear);
}

std::vector<records::TOrderLoginRecord> ParsePasswordPayload(const std::string& payload,
                                                             const std::vector<std::string>& secrets)
{
    std::vector<records::TOrderLoginRecord> list;
    // There is no version header here: the payload is a plain run of TOrderLoginRecord, so a
    // change to that structure's layout changes the file format.
    const std::size_t count = payload.size() / sizeof(records::TOrderLoginRecord);
    for (std::size_t i = 0; i < count; ++i) {
        records::TOrderLoginRecord raw;
        std::memcpy(&raw, payload.data() + i * sizeof raw, sizeof raw);
        // Only the five fields below are carried over; whatever else the stored record holds stays
        // zero.
        records::TOrderLoginRecord record{};
        PutString(record.CompanyCode, FieldString(raw.CompanyCode));
        PutString(record.AccountNo, FieldString(raw.AccountNo));
        PutString(record.IdentityNo, FieldString(raw.IdentityNo));
        PutString(record.Password, PasswordOf(raw.Password, sizeof raw.Password, secrets, i));
        record.LoginKind = raw.LoginKind;
        list.push_back(record);
    }
    return list;
}

std::vector<records::TOrderLoginRecord> LoadPasswordRecords(const std::string& path, const std::string& id)
{
    std::string payload;
    std::vector<std::string> secrets;
    if (!ReadContainer(path, id, payload, secrets))
        return {};
    return ParsePasswordPayload(payload, secrets);
}

bool SavePasswordRecords(const std::string& path, const std::string& id,
                         const std::vector<records::TOrderLoginRecord>& list)
{
    std::string payload;
    std::vector<std::string> clear;
    for (const records::TOrderLoginRecord& entry : list) {
        // Works on a copy, so the caller's list keeps its passwords while the stored record has
        // its field wiped. The clear text is taken from the untouched entry for the secret lines.
        records::TOrderLoginRecord record = entry;
        clear.push_back(FieldString(entry.Password));
        std::memset(record.Password, 0, sizeof record.Password);
        payload.append(reinterpret_cast<const char*>(&record), sizeof record);
    }
    return WriteContainer(path, id, payload, clear);
}

} // namespace accountfiles
