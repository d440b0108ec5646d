#include "modules/pricegate/shared/storedfields.h"

#include "common/codecs/drovakstream.h"
#include "common/records/codepagetext.h"
#include "platform/core/streams.h"
#include "platform/crypto/storedsecret.h"

#include <cstring>
#include <exception>

namespace loginstore {

std::int32_t ReadLe32(const unsigned char* p)
{
    return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                        std::uint32_t(p[3]) << 24);
}

void WriteLe32(unsigned char* p, std::int32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<unsigned char>(std::uint32_t(value) >> (8 * i));
}

std::string TextAt(const unsigned char* data, std::size_t offset, std::size_t width)
{
    const char* p = reinterpret_cast<const char*>(data + offset);
    return records::FieldString(p, width);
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

void AddStreamBytes(TDrovakStream& container, const char* name, const std::string& bytes)
{
    TMemoryStream stream;
    if (!bytes.empty())
        stream.WriteBuffer(bytes.data(), int(bytes.size()));
    container.AddStream(name, &stream);
}

TRecordFile ReadRecordFile(const std::string& path, const char* recordStream, const char* secretStream)
{
    TDrovakStream container;
    container.LoadFromFile(path);
    return {StreamBytes(container, recordStream), StreamBytes(container, secretStream)};
}

bool WriteRecordFile(const std::string& path, const char* recordStream, const std::string& record,
                     const char* secretStream, const std::string& secret)
{
    try {
        TDrovakStream container;
        AddStreamBytes(container, recordStream, record);
        if (!secret.empty())
            AddStreamBytes(container, secretStream, secret);
        container.SaveToFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

TStoredPassword StorePassword(const std::string& plain, const char* mark)
{
    TStoredPassword stored;
    if (plain.empty())
        return stored;
    stored.Secret = plat::ProtectStoredSecret(plain);
    if (!stored.Secret.empty())
        stored.Field = mark;
    return stored;
}

TReadPassword ReadPassword(const std::string& field, const char* mark, const std::string& secret, std::size_t maxLength)
{
    TReadPassword read;
    if (field == mark) {
        const std::string plain = plat::UnprotectStoredSecret(secret);
        // A damaged value or a lost key gives no password, never the stored bytes.
        if (plain.size() <= maxLength)
            read.Plain = plain;
        return read;
    }
    read.WasClear = !field.empty();
    read.Plain = field.size() <= maxLength ? field : std::string();
    return read;
}

} // namespace loginstore
