// Arbitrary bytes as the container's state file: the reader must take only what the lengths
// name inside the file, and what it took must write out and read back the same.
#include "modules/wholeticket/containerstate.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    TContainerState state;
    if (!ParseContainerState(file, state)) {
        if (!state.OwnText.empty() || !state.OrderStream.empty() || !state.ReportStream.empty())
            std::abort(); // a refused file gives nothing
        return 0;
    }
    const std::size_t header = state.OlderLayout ? 8 : 12;
    if (header + state.OwnText.size() + state.OrderStream.size() + state.ReportStream.size() != size)
        std::abort();
    const std::string again = BuildContainerState(state.OwnText, state.OrderStream, state.ReportStream);
    TContainerState back;
    if (!ParseContainerState(again, back) || back.OlderLayout || back.OwnText != state.OwnText ||
        back.OrderStream != state.OrderStream || back.ReportStream != state.ReportStream)
        std::abort();
    if (!state.OlderLayout && again != file)
        std::abort();
    (void)ReadStayOnTop(state.OwnText);
    return 0;
}
