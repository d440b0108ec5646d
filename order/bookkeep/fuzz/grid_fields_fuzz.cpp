// Fuzz target of the column-list parser of the grid layouts: the first byte picks the delimiter
// ("," or one of a few others, or a two-character one), the rest is the id list and the
// alignment list split at the first newline. The parser may only raise its conversion or list
// index error; otherwise every id piece is one entry, and the entries hold what the pieces said.
#include "order/bookkeep/gridconfig.h"

#include "platform/core/exceptions.h"
#include "platform/core/list.h"
#include "platform/core/sysutils.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::size_t Pieces(const std::string& text, const std::string& delimiter)
{
    if (text.empty())
        return 0;
    if (delimiter.empty())
        return 1;
    std::size_t n = 1, at = 0;
    while ((at = text.find(delimiter, at)) != std::string::npos) {
        at += delimiter.size();
        if (at < text.size())
            ++n;
        else
            break;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static const char* const delimiters[] = {",", ";", "|", ", ", "", ",,"};
    const std::string delimiter = delimiters[data[0] % 6];
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t cut = body.find('\n');
    const std::string ids = body.substr(0, cut);
    const std::string alignments = cut == std::string::npos ? std::string() : body.substr(cut + 1);
    TList list;
    bool raised = false;
    try {
        ParseGridFieldLists(ids, alignments, &list, delimiter);
    } catch (const EConvertError&) {
        raised = true;
    } catch (const EListError&) {
        raised = true;
    }
    if (!raised && static_cast<std::size_t>(list.Count()) != Pieces(ids, delimiter))
        std::abort();
    if (!raised && list.Count() > 0) {
        // The first entry holds the first piece's value.
        const std::size_t at = delimiter.empty() ? std::string::npos : ids.find(delimiter);
        const int first = StrToInt(ids.substr(0, at));
        if (static_cast<const COLUMNCFG*>(list.Items(0))->FieldId != static_cast<std::uint8_t>(first & 0xFF))
            std::abort();
    }
    ReleaseColumns(&list);
    return 0;
}
