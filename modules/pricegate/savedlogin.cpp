/*
 * Moves the saved log-in between its file and TSavedLogin. Load has FromStreamBytes bring any of
 * three record layouts into the current one, then swaps the password field for the password
 * itself, so callers hold it in memory in plain form. Save goes the other way on a copy, and
 * LoadAndProtect runs Save after Load only when the field was found clear.
 */
#include "modules/pricegate/savedlogin.h"

#include "modules/pricegate/shared/storedfields.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"
#include "platform/core/streams.h"

#include <cstring>
#include <exception>

namespace savedlogin {

namespace {

using loginstore::ReadLe32;
using loginstore::StreamBytes;
using loginstore::TextAt;

template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    records::PutField(field, text);
}

} // namespace

TSavedLogin FromStreamBytes(const std::string& bytes)
{
    TSavedLogin r{};
    if (bytes.size() < 4)
        return r;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int32_t version = ReadLe32(data);
    const unsigned char* rec = data + 4;
    const std::size_t size = bytes.size() - 4;
    // Longer input is accepted and its tail ignored. A current version with a short record falls
    // through both older cases and comes back zero.
    if (version == CurrentVersion && size >= sizeof(TSavedLogin)) {
        std::memcpy(&r, rec, sizeof r);
        // Built from its two bytes so the value doesn't depend on the machine's byte order: 7C 06
        // gives 0x067C, 1660.
        r.Port = std::uint16_t(rec[68] | rec[69] << 8);
        // Every text ends within its field.
        r.Host[sizeof r.Host - 1] = r.Software[sizeof r.Software - 1] = r.Company[sizeof r.Company - 1] = 0;
        r.Branch[sizeof r.Branch - 1] = r.UserName[sizeof r.UserName - 1] = r.Password[sizeof r.Password - 1] = 0;
        return r;
    }
    // The minimum sizes are where the password field ends: 76 + 24 = 100, and 142 + 24 = 166.
    const bool old25 = version == Version20061125 && size >= 100;
    const bool old29 = version == Version20061129 && size >= 166;
    if (!old25 && !old29)
        return r;
    r.SaveUserName = rec[0];
    r.SavePassword = rec[1];
    r.Reserved = rec[2];
    r.UseProxy = rec[3];
    // Neither older layout has its port read, so both get the default.
    r.Port = DefaultPort;
    // The four 16-byte texts follow the flags directly in the 20061125 record, which has no host;
    // in the 20061129 record they start at 70, after it.
    const std::size_t texts = old25 ? 4 : 70;
    if (old29)
        Put(r.Host, TextAt(rec, 4, 64));
    Put(r.Software, TextAt(rec, texts, 16));
    Put(r.Company, TextAt(rec, texts + 16, 16));
    Put(r.Branch, TextAt(rec, texts + 32, 16));
    Put(r.UserName, TextAt(rec, texts + 48, 16));
    Put(r.Password, TextAt(rec, old25 ? 76 : 142, 24));
    return r;
}

TLoadResult Load(const std::string& path)
{
    TLoadResult result;
    try {
        const loginstore::TRecordFile file = loginstore::ReadRecordFile(path, RecordStream, SecretStream);
        const std::string& bytes = file.Record;
        result.Record = FromStreamBytes(bytes);
        if (bytes.size() < 4)
            return result;
        const std::int32_t version = ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data()));
        result.Found = version == CurrentVersion || version == Version20061125 || version == Version20061129;
        if (!result.Found)
            return result;
        const loginstore::TReadPassword password =
            loginstore::ReadPassword(std::string(records::FieldView(result.Record.Password)), PasswordMark, file.Secret,
                                     sizeof result.Record.Password - 1);
        // Replaces the mark, or the old clear value, with the password. Save expects it in this
        // form.
        Put(result.Record.Password, password.Plain);
        result.ClearPassword = password.WasClear;
    } catch (const std::exception&) {
        // Drops whatever was filled in before the failure, so the caller sees the same result as
        // for a file not found.
        result = TLoadResult{};
    }
    return result;
}

bool Save(const std::string& path, const TSavedLogin& record)
{
    TSavedLogin out = record;
    const std::string password = std::string(records::FieldView(record.Password));
    const loginstore::TStoredPassword stored =
        loginstore::StorePassword(record.SavePassword ? password : std::string(), PasswordMark);
    // The copy still holds the plain password here; zeroing all 24 bytes keeps its tail from
    // reaching the file behind a shorter mark.
    std::memset(out.Password, 0, sizeof out.Password);
    Put(out.Password, stored.Field);
    unsigned char bytes[4 + sizeof(TSavedLogin)];
    const std::uint32_t version = std::uint32_t(CurrentVersion);
    // Low byte first, as ReadLe32 takes it back: 20160713 is 0x0133A0C9 and is stored as C9 A0 33
    // 01.
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(version >> (8 * i));
    std::memcpy(bytes + 4, &out, sizeof out);
    bytes[4 + 68] = static_cast<unsigned char>(out.Port & 0xFF);
    bytes[4 + 69] = static_cast<unsigned char>(out.Port >> 8);
    return loginstore::WriteRecordFile(path, RecordStream,
                                       std::string(reinterpret_cast<const char*>(bytes), sizeof bytes), SecretStream,
                                       stored.Secret);
}

TSavedLogin LoadAndProtect(const std::string& path)
{
    TLoadResult loaded = Load(path);
    // Save's result isn't used: the caller gets the loaded record, password included, whether or
    // not the file was rewritten.
    if (loaded.ClearPassword)
        Save(path, loaded.Record);
    return loaded.Record;
}

} // namespace savedlogin
