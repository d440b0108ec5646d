// Fuzz target: a region script as it comes from a component file, evaluated against a form's
// geometry and a chain with one picture shape. Every input ends in a region, no region or a
// script error, quickly, and the region stays within the coordinate bounds.
#include "host/shapes/regionscript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Scripts are a few lines; longer inputs only make the same shapes bigger.
    if (size > 2048)
        return 0;
    const std::string script(reinterpret_cast<const char*>(data), size);
    const TRegionGeometry geometry{0, 320, 0, 240, -19, 320, 240};
    const TExternalShapeLookup lookup = [](const std::string& name) {
        TExternalShape shape;
        if (name == "CARTOON") {
            shape.found = true;
            shape.region = QRegion(3, 4, 40, 30).united(QRegion(10, 30, 5, 20));
        } else if (name == "EMPTY") {
            shape.found = true;
        }
        return shape;
    };
    try {
        const auto region = EvaluateRegionScript(script, geometry, lookup, [](const std::string&) {});
        if (region && !region->isEmpty()) {
            const QRect box = region->boundingRect();
            const int far = 4 * kRegionCoordLimit;
            if (box.left() < -far || box.top() < -far || box.right() > far || box.bottom() > far)
                std::abort();
        }
    } catch (const ECannotTranslate&) {
    }
    return 0;
}
