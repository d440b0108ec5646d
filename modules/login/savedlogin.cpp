/*
 * Turns the saved log-in into a container file and back. The record stream holds a four-byte
 * version, low byte first, followed by the record; a kept password goes into a second stream in
 * protected form, with a mark in the record's password field. Load reads the bytes, lets
 * FromStreamBytes decode the current or an older layout and then resolves the password, while Save
 * writes the current layout only. LoadAndProtect joins the two to rewrite a file that still holds
 * a readable password.
 */
#include "modules/login/savedlogin.h"

#include "common/drovakstream.h"
#include "common/records/codepagetext.h"
#include "platform/core/streams.h"
#include "platform/crypto/storedsecret.h"

#include <cstring>
#include <exception>

namespace savedlogin {

namespace {

// Puts the value together byte by byte, so neither the machine's byte order nor the alignment of p
// matters: 01 02 00 00 gives 513. The caller must have checked that four bytes are there.
std::int32_t ReadLe32(const unsigned char* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

// A zero-terminated text of at most width bytes at offset of data.
std::string TextAt(const unsigned char* data, std::size_t offset, std::size_t width)
{
    const char* p = reinterpret_cast<const char*>(data + offset);
    return std::string(p, strnlen(p, width));
}

template <std::size_t N>
void Put(char (&field)[N], const std::string& text)
{
    records::PutField(field, text);
}

std::string StreamBytes(const TDrovakStream& container, const char* name)
{
    TMemoryStream stream;
    container.GetStream(name, &stream);
    std::string bytes(std::size_t(stream.Size()), '\0');
    if (!bytes.empty())
        std::memcpy(bytes.data(), stream.Memory(), bytes.size());
    return bytes;
}

} // namespace

// Bytes that are too short for their version, or carry an unknown one, give the default record
// instead of an error.
TSavedLogin FromStreamBytes(const std::string& bytes)
{
    TSavedLogin r{};
    if (bytes.size() < 4)
        return r;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const std::int32_t version = ReadLe32(data);
    const unsigned char* rec = data + 4;
    const std::size_t size = bytes.size() - 4;
    if (version == CurrentVersion && size >= sizeof(TSavedLogin)) {
        std::memcpy(&r, rec, sizeof r);
        // The copy above took the port in the machine's own byte order; this reads it again as low
        // byte first, so 34 12 is 0x1234 everywhere. Save writes the same two bytes.
        r.Port = std::uint16_t(rec[68] | rec[69] << 8);
        // Every text ends within its field.
        r.Host[sizeof r.Host - 1] = r.Software[sizeof r.Software - 1] = r.Company[sizeof r.Company - 1] = 0;
        r.Branch[sizeof r.Branch - 1] = r.UserName[sizeof r.UserName - 1] = r.Password[sizeof r.Password - 1] = 0;
        return r;
    }
    // Each minimum is the end of the last field read below: 76 + 24 = 100 and 142 + 24 = 166.
    // Lowering one would let TextAt read past the buffer.
    const bool old25 = version == Version20061125 && size >= 100;
    const bool old29 = version == Version20061129 && size >= 166;
    if (!old25 && !old29)
        return r;
    r.SaveUserName = rec[0];
    r.SavePassword = rec[1];
    r.Reserved = rec[2];
    r.UseProxy = rec[3];
    r.Port = DefaultPort;
    // The 20061125 layout has no host, so its texts follow the four flags directly. In 20061129
    // the host fills 4 to 67 and the texts start at 70, which puts the user name at 70 + 48 = 118.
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
        TDrovakStream container;
        container.LoadFromFile(path);
        const std::string bytes = StreamBytes(container, RecordStream);
        result.Record = FromStreamBytes(bytes);
        if (bytes.size() < 4)
            return result;
        const std::int32_t version = ReadLe32(reinterpret_cast<const unsigned char*>(bytes.data()));
        result.Found = version == CurrentVersion || version == Version20061125 || version == Version20061129;
        if (!result.Found)
            return result;
        const std::string field = std::string(records::FieldView(result.Record.Password));
        // The mark says that the real password is in the secret stream. Any other text that is not
        // empty is itself a readable password, and ClearPassword reports it to LoadAndProtect.
        if (field == PasswordMark) {
            const std::string plain = plat::UnprotectStoredSecret(StreamBytes(container, SecretStream));
            // A damaged value or a lost key gives no password, never the stored bytes.
            Put(result.Record.Password, plain.size() < sizeof result.Record.Password ? plain : std::string());
        } else {
            result.ClearPassword = !field.empty();
        }
    } catch (const std::exception&) {
        // Drops whatever was filled in before the exception, so the caller gets either a whole
        // result or the default one.
        result = TLoadResult{};
    }
    return result;
}

bool Save(const std::string& path, const TSavedLogin& record)
{
    TSavedLogin out = record;
    const std::string password = std::string(records::FieldView(record.Password));
    std::string stored;
    if (record.SavePassword && !password.empty()) {
        stored = plat::ProtectStoredSecret(password);
        // If protecting fails, the field stays empty and no secret stream is added below, so the
        // mark never stands in a file without its secret.
        Put(out.Password, stored.empty() ? std::string() : std::string(PasswordMark));
    } else {
        std::memset(out.Password, 0, sizeof out.Password);
    }
    unsigned char bytes[4 + sizeof(TSavedLogin)];
    const std::uint32_t version = std::uint32_t(CurrentVersion);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<unsigned char>(version >> (8 * i));
    std::memcpy(bytes + 4, &out, sizeof out);
    // Overwrites the copied port with a fixed byte order; 68 is the port's offset in the record
    // and 4 skips the version.
    bytes[4 + 68] = static_cast<unsigned char>(out.Port & 0xFF);
    bytes[4 + 69] = static_cast<unsigned char>(out.Port >> 8);
    try {
        TDrovakStream container;
        TMemoryStream rec;
        rec.WriteBuffer(bytes, int(sizeof bytes));
        container.AddStream(RecordStream, &rec);
        if (!stored.empty()) {
            TMemoryStream secret;
            secret.WriteBuffer(stored.data(), int(stored.size()));
            container.AddStream(SecretStream, &secret);
        }
        container.SaveToFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The returned record keeps the password as loaded even when Save replaces or erases it in the
// file. The result of Save is not needed for that: a failed rewrite still leaves the caller a
// usable record.
TSavedLogin LoadAndProtect(const std::string& path)
{
    TLoadResult loaded = Load(path);
    if (loaded.ClearPassword)
        Save(path, loaded.Record);
    return loaded.Record;
}

} // namespace savedlogin
