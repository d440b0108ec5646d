// TNewLoadFileObj: the named file boards (kind 27). One board set of System/LoadFileBoard.ini,
// read once when the object is made: its groups name boards, each board's section names its
// symbols as "exchange_second_code" keys. The grid form offers the boards as its categories.
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TMemIniFile;

struct TNamedFileBoard {
    std::string Name; // at most 63 bytes
    std::vector<records::TQuoteSymbolRecord*> Symbols;
};

class TNewLoadFileObj : public TBasicBoardObj {
public:
    // The widths the board set's texts must keep: a longer one names nothing.
    static constexpr std::size_t kMaxBoardName = 63;
    static constexpr std::size_t kMaxCode = 19;
    static constexpr std::size_t kMaxSectionName = 255; // below 256 characters
    // The most symbol keys read from one board's section.
    static constexpr int kMaxKeys = 1000;

    TNewLoadFileObj(const std::string& setName, void* owner, TContentNoticeCallback callback);
    ~TNewLoadFileObj() override;

    void WndProc(TBoardMessage& message) override;
    bool ListItems(TBoardDefineProc callback, void* list);
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list);

    const std::vector<std::unique_ptr<TNamedFileBoard>>& Boards() const { return FBoards; }

    // The boards of one set of a board set file, looked up with PriceLink's FindSymbol (also the
    // fuzz target's way in).
    static std::vector<std::unique_ptr<TNamedFileBoard>> ReadBoards(const TMemIniFile& ini, const std::string& setName);

private:
    void Load();
    void HandleQuoteMessage(const TBoardMessage& message);

    std::string FSetName;
    std::string FRootFolder;
    std::vector<std::unique_ptr<TNamedFileBoard>> FBoards;
    std::vector<std::unique_ptr<tagQBDefineStruct>> FDefinitions;
};
