// Arbitrary bytes as a container file: loading must either succeed or raise the corrupt-file
// error with the container left exactly as it was. A loaded container saves and loads back
// to the same contents.
#include "common/codecs/drovakstream.h"
#include "platform/core/streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string Body(TDrovakStream& c)
{
    TStringStream s;
    c.SaveToStreamNor(&s);
    return s.DataString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // A compressed, clear file: keep the announced length below 4 MB so each input runs fast.
    if (bytes.size() >= 6 && bytes[0] == '&' && bytes[1] != '*' && static_cast<unsigned char>(bytes[5]) < 0x80) {
        bytes[5] = 0;
        bytes[4] = static_cast<char>(bytes[4] & 0x3F);
    }

    TDrovakStream container;
    container.SetCompressed(false);
    container.SetKey("fuzz key");
    TStringStream kept("kept data");
    container.AddStream("Kept", &kept);
    const std::string before = Body(container);

    TStringStream file(bytes);
    try {
        container.LoadFromStream(&file);
    } catch (const ECorruptFile&) {
        if (Body(container) != before || container.Compressed() || container.Encrypted() ||
            container.Key() != "fuzz key")
            std::abort();
        return 0;
    }

    const std::string loaded = Body(container);
    TStringStream again;
    container.SaveToStream(&again);
    TDrovakStream copy;
    copy.SetKey(container.Key());
    copy.LoadFromStream(&again);
    if (Body(copy) != loaded)
        std::abort();
    return 0;
}
