/*
 * Converts the saved log-in choices between the in-memory record and the bytes of their file. Load
 * parses the record first and then replaces its password field with the readable password; Save
 * does the reverse on a copy. Both layouts end up in the same structure, so callers need not know
 * which version was on disk.
 */
#include "modules/tradegate/orderuserinfo.h"

#include "modules/pricegate/shared/storedfields.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"

#include <cstring>
#include <exception>

namespace orderuserinfo {

namespace {

// The sum of the older layout's widths: 1 + 1 + 64 + 2 + 1 + 64 + 24 + 25.
constexpr std::size_t kLegacySize = 182;

template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    // Clears the whole field, so a shorter text leaves no tail of a longer one, such as a former
    // password, to be saved.
    std::memset(field, 0, N);
    records::PutField(field, text);
}

void EndTexts(TOrderUserInfo& r)
{
    // A record copied raw from a file may fill a field to its last byte; readers rely on a NUL
    // there.
    r.Host[sizeof r.Host - 1] = r.Branch[sizeof r.Branch - 1] = r.UserName[sizeof r.UserName - 1] = 0;
    r.Password[sizeof r.Password - 1] = r.DispName[sizeof r.DispName - 1] = 0;
}

} // namespace

TOrderUserInfo FromStreamBytes(const std::string& bytes)
{
    TOrderUserInfo r{};
    if (bytes.size() >= 4) {
        const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
        const std::int32_t version = loginstore::ReadLe32(data);
        const unsigned char* rec = data + 4;
        const std::size_t size = bytes.size() - 4;
        if (version == CurrentVersion && size >= sizeof r) {
            std::memcpy(&r, rec, sizeof r);
            // Built from bytes, low one first, so the host's byte order does not matter: AF 0B
            // gives 0x0BAF, 2991.
            r.Port = std::uint16_t(rec[66] | rec[67] << 8);
            EndTexts(r);
        } else if (version == Version20061129 && size >= kLegacySize) {
            // Reserved byte, proxy flag, host (64), port, type, branch (64), user (24), password (25).
            r.UseProxy = rec[1];
            Put(r.Host, loginstore::TextAt(rec, 2, 64));
            r.Port = std::uint16_t(rec[66] | rec[67] << 8);
            r.AcctType = char(rec[68]);
            Put(r.Branch, loginstore::TextAt(rec, 69, 64));
            Put(r.UserName, loginstore::TextAt(rec, 133, 24));
            Put(r.Password, loginstore::TextAt(rec, 157, 25));
            // The older layout has no display name, so the user name stands in.
            Put(r.DispName, loginstore::TextAt(rec, 133, 24));
        }
    }
    if (r.AcctType == 0)
        r.AcctType = ' ';
    return r;
}

TLoadResult Load(const std::string& path)
{
    TLoadResult result;
    result.Record.AcctType = ' ';
    try {
        const loginstore::TRecordFile file = loginstore::ReadRecordFile(path, RecordStream, SecretStream);
        const std::string& bytes = file.Record;
        result.Record = FromStreamBytes(bytes);
        // Without four bytes there is no version to read; the blank record goes back as not found.
        if (bytes.size() < 4)
            return result;
        const std::int32_t version = loginstore::ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data()));
        result.Found = version == CurrentVersion || version == Version20061129;
        if (!result.Found)
            return result;
        // Until here the field holds what the file had, the mark or a clear password. The limit
        // leaves room for the NUL.
        const loginstore::TReadPassword password =
            loginstore::ReadPassword(std::string(records::FieldView(result.Record.Password)), PasswordMark, file.Secret,
                                     sizeof result.Record.Password - 1);
        Put(result.Record.Password, password.Plain);
        result.ClearPassword = password.WasClear;
    } catch (const std::exception&) {
        // Starts over, because the failure may come after the record was already filled.
        result = TLoadResult{};
        result.Record.AcctType = ' ';
    }
    return result;
}

bool Save(const std::string& path, const TOrderUserInfo& record)
{
    // Works on a copy, so the caller's record keeps its usable password.
    TOrderUserInfo out = record;
    const loginstore::TStoredPassword stored =
        loginstore::StorePassword(std::string(records::FieldView(record.Password)), PasswordMark);
    Put(out.Password, stored.Field);
    std::string bytes(4 + sizeof out, '\0');
    auto* p = reinterpret_cast<unsigned char*>(bytes.data());
    loginstore::WriteLe32(p, CurrentVersion);
    std::memcpy(p + 4, &out, sizeof out);
    // Offset 66 of the record follows the 4 version bytes; writing the port bytewise matches how
    // FromStreamBytes reads it.
    p[4 + 66] = static_cast<unsigned char>(out.Port & 0xFF);
    p[4 + 67] = static_cast<unsigned char>(out.Port >> 8);
    std::memset(&out, 0, sizeof out);
    return loginstore::WriteRecordFile(path, RecordStream, bytes, SecretStream, stored.Secret);
}

} // namespace orderuserinfo
