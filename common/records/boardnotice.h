// The board notice HoldLedger hands to the board-exchange library's CustomBoardNotify: a fixed
// record naming a board and carrying a list of quote symbol records (valid only during the call).
#pragma once

#include <cstddef>
#include <cstdint>

class TList;

#pragma pack(push, 4)
struct TBoardNotice {
    std::int32_t Reserved0; // 0
    char SectionName[20]; // 4: "RESERVE_1" or empty
    char SourceTag[40]; // 24: "Ass"
    char KindName[20]; // 64: "POSITION", "ONERESERVE" or empty
    std::int32_t BoardNo; // 84: 1
    char Reserved88[8]; // 88
    std::uint8_t Flag; // 96: 1
    char ListSection[255]; // 97: "RESLIST_1", "NULL" or empty
    TList* List; // 352: TQuoteSymbolRecord* entries, owned by the sender
};
#pragma pack(pop)
static_assert(offsetof(TBoardNotice, SectionName) == 4);
static_assert(offsetof(TBoardNotice, SourceTag) == 24);
static_assert(offsetof(TBoardNotice, KindName) == 64);
static_assert(offsetof(TBoardNotice, BoardNo) == 84);
static_assert(offsetof(TBoardNotice, Flag) == 96);
static_assert(offsetof(TBoardNotice, ListSection) == 97);
static_assert(offsetof(TBoardNotice, List) == 352);
static_assert(sizeof(TBoardNotice) == (sizeof(void*) == 4 ? 356 : 360));
