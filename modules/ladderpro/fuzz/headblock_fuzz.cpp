// Arbitrary bytes as the first bytes of a "*.log" in the ladder's log folder: the head-block
// reader must answer either no date or an 8-character one, whatever the file holds.
#include "modules/ladderpro/formlogcalendar.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The calendar reads at most 100 bytes of a file.
    const std::string head(reinterpret_cast<const char*>(data), size < 100 ? size : 100);
    const std::string date = HeadBlockDate(head);
    if (!date.empty() && date.size() != 8)
        std::abort();
    return 0;
}
