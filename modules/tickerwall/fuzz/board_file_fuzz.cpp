// Arbitrary text as a board file of ChildForms/TickerWall/AllBoard: the reader must keep to the
// file's limits (codes of at most 19 bytes, names below 256 characters, at most 1,000 items a
// board) whatever counts and names the text gives.
#include "modules/tickerwall/shared/loadfileobj.h"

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
    for (const TBoardFileBoard& board : boardfile::ReadBoards(ini)) {
        if (board.Items.size() > static_cast<std::size_t>(boardfile::kMaxItemKeys))
            std::abort();
        if (!board.Items.empty() &&
            (board.Section.size() > boardfile::kMaxSectionName ||
             board.ListSection.size() > boardfile::kMaxSectionName || !board.Tag))
            std::abort();
        for (const TBoardFileBoard::Item& item : board.Items)
            if (item.Code.empty() || item.Code.size() > boardfile::kMaxCode)
                std::abort();
    }
    return 0;
}
