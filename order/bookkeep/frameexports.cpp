#include "order/bookkeep/frameexports.h"

#include "common/bindings/bookkeeptext.h"
#include "platform/core/textcodec.h"

#include <cstring>

char* CopyOutText(const std::string& text, char* buffer)
{
    static char shared[BookKeepTextCapacity];
    char* out = buffer ? buffer : shared;
    const std::string cut = plat::Cp950CutToWidth(text, BookKeepTextCapacity - 1);
    std::memcpy(out, cut.data(), cut.size());
    out[cut.size()] = '\0';
    return out;
}
