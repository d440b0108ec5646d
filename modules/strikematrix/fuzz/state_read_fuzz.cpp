// Arbitrary bytes as the enhanced option board's saved state from a view file: each hosted
// window's state comes back byte for byte (a state without the strategy buttons' section selects
// the first strategy), and the mode read is the mode written.
#include "modules/strikematrix/formstrikematrix.h"

#include "testsupport/childshellfuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return childshellfuzz::Run<TFormStrikeMatrix>(data, size, "StrikeMatrix", "Mode", TFormStrikeMatrix::BasicMode,
                                                  "TMDICSpreadKeys");
}
