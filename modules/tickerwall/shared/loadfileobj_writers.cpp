// TLoadFileObj's writers: the profile board's export of symbols into its groups and the
// stock-selection board's ring of the latest selections, both in the board file format that
// Reload reads, each rewriting the file atomically once at its end.
#include "modules/tickerwall/shared/loadfileobj.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/quoterecords.h"
#include "platform/core/datetime.h"
#include "platform/core/fileutils.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"

#include <cstdio>
#include <cstring>

namespace {

// Where a board's file is (inside the AllBoard folder); empty without a board or a usable name.
std::string BoardFile(const TLoadFileObj* board, const std::string& rootFolder)
{
    // A missing board and a missing file name both end as an empty path. The writers test only
    // that path, and a non-empty one also proves that board may be dereferenced for the later
    // reload.
    if (!board || board->GetFileName().empty())
        return {};
    return plat::SafeJoin(IncludeTrailingPathDelimiter(rootFolder) + "ChildForms/TickerWall/AllBoard",
                          board->GetFileName())
        .value_or(std::string());
}

// A value with a line break would add keys or sections to the file: breaks become nothing.
std::string OneLine(std::string text)
{
    std::erase_if(text, [](char c) { return c == '\r' || c == '\n'; });
    return text;
}

// A caption keeps what the board record carries: 39 bytes of code page 950, whole characters.
std::string CaptionText(const std::string& utf8)
{
    // Line breaks go before the cut, so they use up none of the 39 bytes.
    return plat::Cp950ToUtf8(plat::Cp950CutToWidth(plat::Utf8ToCp950(OneLine(utf8)), 39));
}

// Runs of separators give no empty items: "2330: 2317" yields "2330" and "2317". A text of
// separators alone yields an empty vector, which both writers check for.
std::vector<std::string> SplitItems(const std::string& text)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(": \t\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        if (end > start)
            items.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return items;
}

// The number is padded to three digits but not limited to them: 7 gives "Item_007" and 1000 gives
// "Item_1000". Writing and moving lists both go through this function, so the keys match.
std::string ItemKey(int i)
{
    char key[24];
    std::snprintf(key, sizeof key, "Item_%03d", i);
    return key;
}

// The section name of place n comes from "Head"; without an entry it is built from the fallback,
// such as "SelectBoard_2" for n = 2.
std::string HeadName(const TMemIniFile& ini, int n, const char* fallback)
{
    return ini.ReadString("Head", "cName_" + std::to_string(n), fallback + std::to_string(n));
}

// A period outside 9 to 12 gives an empty word, so the caption then ends in "()".
const char* PeriodWord(int period)
{
    switch (period) {
    case 9:
        return "60分";
    case 10:
        return "日";
    case 11:
        return "週";
    case 12:
        return "月";
    default:
        return "";
    }
}

// A failed write does not stop the caller, which still reloads the board. A 0 from
// SaveSelectionBoard therefore does not prove that the file was written.
void Save(TMemIniFile& ini)
{
    try {
        ini.UpdateFile();
    } catch (...) {
        // Nothing is reported by the writers: the board reads what the file still holds.
    }
}

} // namespace

// Fills groups from the given one on, with up to maximum items each, and replaces the list of each
// group it reaches. With 3 groups, group 1, maximum 50 and 120 items, groups 1 and 2 get 50 each
// and the last 20 are dropped. A maximum of 0 or less never matches, so everything goes into one
// group.
void TLoadFileObj::SaveProfileSymbols(TLoadFileObj* board, std::int32_t group, const std::string& symbols,
                                      std::int32_t maximum, const std::string& rootFolder)
{
    const std::string path = BoardFile(board, rootFolder);
    if (path.empty())
        return;
    TMemIniFile ini(path);
    const int count = boardfile::HeadCount(ini, 0).value_or(0);
    ini.WriteString("Head", "cWhichKind", "PROFILE");
    // A refused or absent count ends here, before Save, so the kind set above is not written to
    // disk.
    if (count <= 0)
        return;
    const std::vector<std::string> items = SplitItems(symbols);
    if (!items.empty()) {
        int g = group;
        int i = 0;
        std::string list;
        for (std::size_t k = 0; k < items.size(); ++k) {
            if (i == 0) {
                const std::string section = OneLine(HeadName(ini, g, "FreeBoard_"));
                list = "SymList_" + std::to_string(g);
                // Erased first, or keys of a longer earlier list would stay behind the new ones.
                ini.EraseSection(list);
                ini.WriteString(section, "cList", list);
            }
            ini.WriteString(list, ItemKey(i), OneLine(items[k]));
            // The second test keeps a list that ends exactly at maximum from moving on to the next
            // group; its count is then written after the loop.
            if (i + 1 == maximum && k + 1 < items.size()) {
                ini.WriteInteger(list, "sCount", i + 1);
                ++g;
                i = 0;
                if (g == count) {
                    // The full group already has its sCount. Clearing the name stops the write
                    // after the loop from replacing it with 0.
                    list.clear();
                    break;
                }
            } else {
                ++i;
            }
        }
        if (!list.empty())
            ini.WriteInteger(list, "sCount", i);
    }
    Save(ini);
    board->ReloadIfKind(6);
}

// Puts the new selection in place 0 after moving the stored ones down. Returns 0 once a selection
// was built, even if no symbol was found for it, and -1 without a usable path, board count or
// item.
std::int32_t TLoadFileObj::SaveSelectionBoard(TLoadFileObj* board, std::int32_t period, const std::string& symbols,
                                              const std::string& rootFolder, const std::string& filter)
{
    const std::string path = BoardFile(board, rootFolder);
    if (path.empty())
        return -1;
    TMemIniFile ini(path);
    const int count = boardfile::HeadCount(ini, 0).value_or(0);
    ini.WriteString("Head", "cWhichKind", "SELECTION");
    if (count <= 0)
        return -1;
    const std::vector<std::string> items = SplitItems(symbols);
    // Without items the stored selections keep their places; only the kind in "Head" is saved.
    if (items.empty()) {
        Save(ini);
        board->ReloadIfKind(40);
        return -1;
    }
    // Every stored selection moves one place down; the oldest drops out.
    for (int k = count - 2; k >= 0; --k) {
        // The walk runs from the end so that each place is copied before it is overwritten: with 4
        // places, 2 goes to 3, 1 to 2, then 0 to 1. Counting upwards would spread place 0 over all
        // of them. With one place the loop does not run.
        const std::string source = HeadName(ini, k, "SelectBoard_");
        const std::string sourceList = ini.ReadString(source, "cList", "NULL");
        const int items = ini.ReadInteger(sourceList, "sCount", 0);
        const std::string target = OneLine(HeadName(ini, k + 1, "SelectBoard_"));
        ini.WriteString(target, "cName", OneLine(ini.ReadString(source, "cName", "")));
        if (items < 1) {
            ini.WriteString(target, "cList", "NULL");
            continue;
        }
        const std::string targetList = "SymList_" + std::to_string(k + 1);
        ini.WriteString(target, "cList", targetList);
        // Read before the erase: a source that shares the target's list section keeps its items.
        std::vector<std::string> moved;
        for (int t = 0; t < items && t < boardfile::kMaxItemKeys; ++t)
            moved.push_back(ini.ReadString(sourceList, ItemKey(t), ""));
        ini.EraseSection(targetList);
        ini.WriteInteger(targetList, "sCount", items);
        for (std::size_t t = 0; t < moved.size(); ++t)
            ini.WriteString(targetList, ItemKey(static_cast<int>(t)), OneLine(moved[t]));
    }
    const std::string section = OneLine(HeadName(ini, 0, "SelectBoard_"));
    const std::string list = "SymList_0";
    // The parts around the filter take 23 bytes for period 10, which leaves the filter 16 of the
    // 39. A longer filter pushes the period, then the time, out of the caption.
    const std::string caption =
        CaptionText("選股:" + filter + FormatDateTime("  mm/dd hh:nn", Now()) + " (" + PeriodWord(period) + ")");
    ini.WriteString(section, "cName", caption);
    ini.WriteString(section, "cList", list);
    ini.WriteString(section, "Filter", OneLine(filter));
    ini.WriteInteger(section, "Period", period);
    // This must follow the moves above, which may still read the old place 0 from this section.
    ini.EraseSection(list);
    int written = 0;
    for (const std::string& item : items) {
        // The length test comes before the copy, so at most 19 bytes reach sno, and the rest of
        // the zeroed key stays zero.
        if (item.size() > boardfile::kMaxCode || !pricelink::FindSymbol)
            continue;
        records::TSymbolKey key{};
        key.exc = 1;
        key.sexc = 0xFFFF;
        std::memcpy(key.sno, item.data(), item.size());
        const records::TQuoteSymbolRecord* record = pricelink::FindSymbol(&key);
        if (!record)
            continue;
        char value[64];
        // The numbers and code come from the record found, not from the search key, so its own
        // second number replaces the 0xFFFF searched with. The length is bounded because sno may
        // fill its array without a terminator.
        std::snprintf(value, sizeof value, "%u,%u,%.*s", unsigned{record->Key.exc}, unsigned{record->Key.sexc},
                      static_cast<int>(strnlen(record->Key.sno, sizeof record->Key.sno)), record->Key.sno);
        // The number advances only for a symbol that was found, so keys have no gaps: if the
        // second of three items is unknown, Item_000 and Item_001 are written and sCount is 2.
        ini.WriteString(list, ItemKey(written++), value);
    }
    ini.WriteInteger(list, "sCount", written);
    Save(ini);
    board->ReloadIfKind(40);
    return 0;
}

// Gives -1 both when there is no usable path and when the section of place n holds no "Period".
std::int32_t TLoadFileObj::ReadSelectBoardPeriod(TLoadFileObj* board, std::int32_t n, const std::string& rootFolder)
{
    const std::string path = BoardFile(board, rootFolder);
    if (path.empty())
        return -1;
    const TMemIniFile ini(path);
    return ini.ReadInteger(HeadName(ini, n, "SelectBoard_"), "Period", -1);
}
