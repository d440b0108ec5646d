// Arbitrary text as System/LoadFileBoard.ini: the board set reader must name no board beyond the
// file's widths (board names of at most 63 bytes, section names below 256 characters) and read
// at most 1,000 symbol keys a board, whatever ComboBoxCount says. No quote library is bound, so
// no key finds a symbol.
#include "modules/tickerwall/shared/newloadfileobj.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    for (const char* set : {"Brassway", "A"}) {
        for (const auto& board : TNewLoadFileObj::ReadBoards(ini, set)) {
            if (board->Name.size() > TNewLoadFileObj::kMaxBoardName ||
                std::string(set).size() + 1 + board->Name.size() > TNewLoadFileObj::kMaxSectionName ||
                !board->Symbols.empty())
                std::abort();
        }
    }
    return 0;
}
