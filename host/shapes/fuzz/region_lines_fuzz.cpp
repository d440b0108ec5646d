// Fuzz target: the region editor reading a script file. What it keeps reads back the same,
// nests no deeper than the evaluation takes, and evaluates: the only error left is a division
// by a coordinate letter's value that happens to be zero.
#include "host/shapes/regionlines.h"
#include "host/shapes/regionscript.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 4096)
        return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    TRgnLines lines;
    std::vector<std::string> messages;
    lines.SetRgnString(script, messages);
    const auto& items = lines.Items();
    if (items.empty() || items.back() != "0|")
        std::abort();
    for (std::size_t i = 0; i + 1 < items.size(); ++i) {
        const int indent = TRgnLines::IndentOf(items[i]);
        if (indent < 0 || indent > 2 * TRgnLines::kMaxBlocks || RegionLineMnemonic(TRgnLines::LineOf(items[i])).empty())
            std::abort();
    }
    const std::string written = lines.GetRgnString();
    TRgnLines again;
    std::vector<std::string> second;
    again.SetRgnString(written, second);
    if (again.Items() != items || !second.empty())
        std::abort();
    try {
        EvaluateRegionScript(written, TRegionGeometry{0, 320, 0, 240, -19, 320, 240});
    } catch (const ECannotTranslate& e) {
        if (e.Message().rfind("Division by zero", 0) != 0)
            std::abort();
    }
    return 0;
}
