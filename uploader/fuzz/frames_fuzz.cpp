// Fuzz target: the receive path as the receive thread runs it. The input's first byte of every
// piece gives the length of the chunk that follows, so one input is a sequence of reads into one
// small ring whose state carries over. Every frame found starts "((" and ends "))", the ring never
// holds more than it can, and splitting a frame never reads outside it.
#include "uploader/readbuffer.h"
#include "uploader/uploadframes.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TReadBuffer ring(512);
    std::size_t pos = 0;
    while (pos < size) {
        const std::size_t chunk = std::min<std::size_t>(data[pos] % 97 + 1, size - pos - 1);
        ++pos;
        if (!ring.Append(data + pos, static_cast<int>(chunk)))
            ring.Clear();
        pos += chunk;
        while (const int n = ring.FindFrame()) {
            if (n < 4 || n > ring.Capacity())
                std::abort();
            std::string frame(static_cast<std::size_t>(n), '\0');
            if (ring.ReadFrame(frame.data(), n) != n)
                std::abort();
            if (frame.compare(0, 2, "((") != 0 || frame.compare(frame.size() - 2, 2, "))") != 0)
                std::abort();
            TFrameFields fields;
            SplitFrameFields(frame.data(), n, fields, '|');
            const long long dln = fields.Number("dln", 0);
            const std::string bytes = fields.Data(dln);
            if (!bytes.empty() && static_cast<long long>(bytes.size()) != dln)
                std::abort();
            (void)fields.Value("mt");
        }
        if (ring.Unread() >= ring.Capacity())
            std::abort();
    }
    return 0;
}
