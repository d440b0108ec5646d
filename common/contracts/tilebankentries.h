// The board-exchange library TileBank as the quote boards bind it: its entry points by name and
// their types. TileBank keeps the settings every board of the process shares (update cue, option
// column order, column spacing), the per-board-name flags, the self-edited boards and the DDE
// service, and calls each registered board back when a shared value changes.
#pragma once

#include <cstdint>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

namespace tilebank {

// Codes of the board callback: the value that changed.
enum : std::int32_t {
    NoticeFieldCue = 1,
    NoticeOptionSort = 2,
    NoticeColumnSpacing = 3,
    NoticeTwoToneRows = 4,
    NoticePageSwitchBar = 5,
    NoticeDdeStarted = 11,
    NoticeDdeStopped = 12,
};

// callback(board, code, data, extra); data is the new value, or the board name for codes 4 and 5.
using TBoardNotice = void (*)(void* board, std::int32_t code, std::intptr_t data, std::intptr_t extra);

using TAddToProfil = std::int32_t (*)(records::TQuoteSymbolRecord* record);
using TRegisterTickerWall = std::int32_t (*)(void* board, TBoardNotice callback);
using TUnRegisterTickerWall = void (*)(void* board);
using TGetTickerWallIndex = std::int32_t (*)(void* board);
using TSetTickerWallSymbolList = void (*)(void* board, void* list);
using TGetFieldCueValue = std::int32_t (*)();
using TSetFieldCueValue = void (*)(void* board, std::int32_t style);
using TGetOptionSortValue = std::int32_t (*)();
using TSetOptionSortValue = void (*)(void* board, std::int32_t order);
using TGetGridLineWidthValue = std::int32_t (*)();
using TSetGridLineWidthValue = void (*)(void* board, std::int32_t spacing);
using TGetOneQuoteDbColor = bool (*)(const char* boardName);
using TSetOneQuoteDbColor = void (*)(void* board, const char* boardName, bool on);
using TSetOneQuotePageControl = void (*)(void* board, const char* boardName, bool hidden);
using TGetOneQuotePageControl = bool (*)(const char* boardName);
using TIsDDEStart = bool (*)();
using TSetupDDE = bool (*)(const char* serverName, std::int32_t limit);
using TStopDDE = void (*)();
using TDDESymbolCount = std::int32_t (*)();
using TSaveBoardToFile = std::int32_t (*)(std::int32_t kind, void* group);
using TSaveProfilToXML = std::int32_t (*)();
using TCloudProfileEnabled = bool (*)();
using TCloudProfileChanged = void (*)();

// The entry points in binding order: X(type, name).
#define TILEBANK_ENTRIES(X)                                                                                            \
    X(TAddToProfil, AddToProfil)                                                                                       \
    X(TRegisterTickerWall, RegisterTickerWall)                                                                         \
    X(TUnRegisterTickerWall, UnRegisterTickerWall)                                                                     \
    X(TGetTickerWallIndex, GetTickerWallIndex)                                                                         \
    X(TSetTickerWallSymbolList, SetTickerWallSymbolList)                                                               \
    X(TGetFieldCueValue, GetFieldCueValue)                                                                             \
    X(TSetFieldCueValue, SetFieldCueValue)                                                                             \
    X(TGetOptionSortValue, GetOptionSortValue)                                                                         \
    X(TSetOptionSortValue, SetOptionSortValue)                                                                         \
    X(TGetGridLineWidthValue, GetGridLineWidthValue)                                                                   \
    X(TSetGridLineWidthValue, SetGridLineWidthValue)                                                                   \
    X(TGetOneQuoteDbColor, GetOneQuoteDbColor)                                                                         \
    X(TSetOneQuoteDbColor, SetOneQuoteDbColor)                                                                         \
    X(TSetOneQuotePageControl, SetOneQuotePageControl)                                                                 \
    X(TGetOneQuotePageControl, GetOneQuotePageControl)                                                                 \
    X(TIsDDEStart, IsDDEStart)                                                                                         \
    X(TSetupDDE, SetupDDE)                                                                                             \
    X(TStopDDE, StopDDE)                                                                                               \
    X(TDDESymbolCount, DDESymbolCount)                                                                                 \
    X(TSaveBoardToFile, SaveBoardToFile)                                                                               \
    X(TSaveProfilToXML, SaveProfilToXML)                                                                               \
    X(TCloudProfileEnabled, CloudProfileEnabled)                                                                       \
    X(TCloudProfileChanged, CloudProfileChanged)

} // namespace tilebank
