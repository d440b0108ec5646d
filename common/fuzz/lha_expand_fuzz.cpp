// Arbitrary bytes as a compressed stream: the expander must raise its corrupt-file error or
// produce exactly the announced length, never crash or read outside its input.
#include "common/codecs/lha.h"
#include "platform/core/streams.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Counts what it is given and keeps nothing, so a large legitimate expansion costs no memory.
class CountingStream : public TStream {
public:
    int Read(void*, int) override { return 0; }
    int Write(const void*, int count) override
    {
        written += count;
        return count;
    }
    std::int64_t Seek(std::int64_t, int) override { return written; }
    std::int64_t written = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string bytes(reinterpret_cast<const char*>(data), size);
    // Keep positive lengths below 4 MB so that each input runs quickly; negative ones stay.
    if (bytes.size() >= 4 && static_cast<unsigned char>(bytes[3]) < 0x80) {
        bytes[3] = 0;
        bytes[2] = static_cast<char>(bytes[2] & 0x3F);
    }
    std::int32_t announced = 0;
    if (bytes.size() >= 4)
        for (int i = 3; i >= 0; --i)
            announced = static_cast<std::int32_t>(static_cast<std::uint32_t>(announced) << 8 |
                                                  static_cast<unsigned char>(bytes[i]));
    TStringStream source(bytes);
    CountingStream target;
    try {
        LHAExpand(&source, &target);
    } catch (const ECorruptFile&) {
        return 0;
    }
    if (target.written != announced)
        std::abort();
    return 0;
}
