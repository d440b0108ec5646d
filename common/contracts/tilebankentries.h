// The board-exchange library TileBank as the quote boards bind it: its entry points by name and
// their types. TileBank keeps the settings every board of the process shares (update cue, option
// column order, column spacing), the per-board-name flags, the self-edited boards and the DDE
// service, and calls each registered board back when a shared value changes.
#pragma once

#include <cstdint>

namespace records {
struct TQuoteSymbolRecord;
} // namespace records
struct TBoardNotice; // the board record (common/records/boardnotice.h)
class TList;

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
// board: the board's form (a TForm*), which TileBank also sends the board-reload quote notice.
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
using TUpdateProfilFromXML = std::int32_t (*)(std::int32_t mode);
using TUploadXML = std::int32_t (*)(void* window);
using TAddToProfilEx = std::int32_t (*)(records::TQuoteSymbolRecord* record, std::int32_t kind);
using TInquirySV = std::int32_t (*)(void* window);
// The file-defined boards' registration: TileBank calls change (board record, data) when a board
// changed and readAgain (board kind, data) when a kind's file must be read again, on the GUI
// thread, between OpenBoard and CloseBoard of the owner.
using TBoardChangeProc = void (*)(::TBoardNotice* board, void* data);
using TBoardReadAgainProc = void (*)(std::int32_t kind, void* data);
using TOpenBoard = std::int32_t (*)(void* owner, TBoardChangeProc change, TBoardReadAgainProc readAgain, void* data);
using TCloseBoard = std::int32_t (*)(void* owner);
// Fills the list with the cloud watch list's quote records; false when there is none.
using TGetCloudProfileSymbols = bool (*)(TList* list);
using TSaveBoardItem = std::int32_t (*)(::TBoardNotice* board);
using TCustomBoardNotify = std::int32_t (*)(::TBoardNotice* board);
// Kind 6 holds the six watch-list groups.
using TResetAllSonBoard = void (*)(std::int32_t kind);
// Fills the list with new board records of the kind (each with a new symbol list); the caller
// owns and frees the records and their lists.
using TInquirySonBoard = bool (*)(std::int32_t kind, TList* list);
using TRegistFBEditClose = void (*)(void* window);
using TUnRegistFBEditClose = void (*)(void* window);
using TNotifyFBEditClose = void (*)();
using TGetKeyUpDownSymbol = void* (*)(void* board, std::int32_t direction);
using TItemAddrEx = const char* (*)(std::int32_t item);
using TRegistNotify = void (*)(void* window);
using TUnRegistNotifyAll = void (*)();
using TNotify = void (*)(std::int32_t code);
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

// The entry points the settings-transfer modules bind (common/quotes/tilebankbinding.h), in
// their binding order. The quote boards bind their own list above: they register themselves
// for the shared-setting callbacks, which the transfer modules never use.
#define TILEBANK_EXCHANGE_ENTRIES(X)                                                                                   \
    X(TAddToProfil, AddToProfil)                                                                                       \
    X(TAddToProfilEx, AddToProfilEx)                                                                                   \
    X(TInquirySV, InquirySV)                                                                                           \
    X(TOpenBoard, OpenBoard)                                                                                           \
    X(TCloseBoard, CloseBoard)                                                                                         \
    X(TSaveBoardItem, SaveBoardItem)                                                                                   \
    X(TCustomBoardNotify, CustomBoardNotify)                                                                           \
    X(TResetAllSonBoard, ResetAllSonBoard)                                                                             \
    X(TInquirySonBoard, InquirySonBoard)                                                                               \
    X(TRegistFBEditClose, RegistFBEditClose)                                                                           \
    X(TUnRegistFBEditClose, UnRegistFBEditClose)                                                                       \
    X(TNotifyFBEditClose, NotifyFBEditClose)                                                                           \
    X(TRegisterTickerWall, RegisterTickerWall)                                                                         \
    X(TUnRegisterTickerWall, UnRegisterTickerWall)                                                                     \
    X(TGetTickerWallIndex, GetTickerWallIndex)                                                                         \
    X(TSetTickerWallSymbolList, SetTickerWallSymbolList)                                                               \
    X(TGetKeyUpDownSymbol, GetKeyUpDownSymbol)                                                                         \
    X(TIsDDEStart, IsDDEStart)                                                                                         \
    X(TSetupDDE, SetupDDE)                                                                                             \
    X(TStopDDE, StopDDE)                                                                                               \
    X(TItemAddrEx, ItemAddrEx)                                                                                         \
    X(TDDESymbolCount, DDESymbolCount)                                                                                 \
    X(TRegistNotify, RegistNotify)                                                                                     \
    X(TUnRegistNotifyAll, UnRegistNotifyAll)                                                                           \
    X(TNotify, Notify)                                                                                                 \
    X(TSaveProfilToXML, SaveProfilToXML)                                                                               \
    X(TUpdateProfilFromXML, UpdateProfilFromXML)                                                                       \
    X(TUploadXML, UploadXML)                                                                                           \
    X(TSaveBoardToFile, SaveBoardToFile)

} // namespace tilebank
