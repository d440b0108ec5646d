// TLoadFileObj: a file-defined board. It reads a board file of ChildForms/TickerWall/AllBoard
// (an INI text: "Head" names the boards' sections, each board names its symbol section) into
// board definitions with their symbols, registers with TileBank, which shares these boards with
// other windows, merges TileBank's board updates and lists items and symbols for the grid form.
// The subclasses fix the kind and the file; the position boards are in positionobj.h.
// Members spread over two sources: loadfileobj.cpp (reading, TileBank, listing) and
// loadfileobj_writers.cpp (the profile and selection writers).
#pragma once

#include "modules/tickerwall/shared/basicboardobj.h"

#include "common/records/boardnotice.h"
#include "platform/core/list.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TMemIniFile;

// One board of a file: its definition (number, caption) and the record TileBank exchanges,
// whose List is the entry's own symbol list.
struct TLoadFileEntry {
    tagQBDefineStruct Define;
    TBoardNotice Record{};
    TList Symbols;
    TLoadFileEntry();
    TLoadFileEntry(const TLoadFileEntry&) = delete;
    TLoadFileEntry& operator=(const TLoadFileEntry&) = delete;
};

// One board as a board file describes it, before its symbols are looked up.
struct TBoardFileBoard {
    std::string Section;
    std::string Caption; // UTF-8, as the file holds it
    std::int32_t Index = 0;
    bool Tag = false;
    std::string ListSection;
    // exchange, second number, code of every usable item, in file order.
    struct Item {
        std::uint16_t Exchange;
        std::uint16_t Second;
        std::string Code;
    };
    std::vector<Item> Items;
};

// The limits a board file is held to: a longer name or code names nothing.
namespace boardfile {
inline constexpr std::size_t kMaxCode = 19;
inline constexpr std::size_t kMaxSectionName = 255; // below 256 characters
inline constexpr int kMaxItemKeys = 1000;
inline constexpr std::int32_t kCloudIndex = 999;
// More boards than a board strip could ever show: a file that counts more is refused whole.
inline constexpr int kMaxBoards = 1000;
// "Head"/"cCount" (fallback when absent), or nothing for a count above kMaxBoards, with the
// refusal, naming the file, in refusal (logged as well).
std::optional<int> HeadCount(const TMemIniFile& ini, int fallback, std::string* refusal = nullptr);
// Every board of a board file in "Head" order (a board whose bTag is false included: the
// caller drops it but counts it); none for a refused count. Also the fuzz target's way in.
std::vector<TBoardFileBoard> ReadBoards(const TMemIniFile& ini, std::string* refusal = nullptr);
} // namespace boardfile

// The board kind name of a kind ("PROFILE" for 6); empty for a kind without one.
std::string BoardKindName(std::int32_t kind);

class TLoadFileObj : public TBasicBoardObj {
public:
    TLoadFileObj(void* owner, std::int32_t kind, TContentNoticeCallback callback);
    ~TLoadFileObj() override;

    void WndProc(TBoardMessage& message) override;
    virtual void Reload();

    void SetFileName(const std::string& fileName);
    void ReloadIfKind(std::int32_t kind);
    bool ListItems(TBoardDefineProc callback, void* list);
    bool ListSymbols(TBoardSymbolProc callback, std::int32_t index, void* list);
    TBoardNotice* FindItemData(std::int32_t number);
    void ApplyBoardChange(TBoardNotice* record);

    bool IsSymbolsMissing() const { return FSymbolsMissing; }
    // Why the last read took no board from the file (empty when it was read).
    const std::string& Refusal() const { return FRefusal; }
    std::int32_t GetBoardKind() const { return FBoardKind; }
    const std::string& GetBoardName() const { return FBoardName; }
    const std::string& GetFileName() const { return FFileName; }
    const std::vector<std::unique_ptr<TLoadFileEntry>>& Entries() const { return FEntries; }
    // The board file's path; empty when the name would leave the AllBoard folder.
    std::string FilePath() const;

    // The writers (loadfileobj_writers.cpp). The symbols text holds the items separated by ":".
    static void SaveProfileSymbols(TLoadFileObj* board, std::int32_t group, const std::string& symbols,
                                   std::int32_t maximum, const std::string& rootFolder);
    static std::int32_t SaveSelectionBoard(TLoadFileObj* board, std::int32_t period, const std::string& symbols,
                                           const std::string& rootFolder, const std::string& filter);
    static std::int32_t ReadSelectBoardPeriod(TLoadFileObj* board, std::int32_t n, const std::string& rootFolder);

protected:
    void HandleQuoteMessage(const TBoardMessage& message);
    TLoadFileEntry* AddEntry();
    bool HasTileBank() const { return FTileBank != 0; }
    HMODULE TileBankModule() const { return FTileBank; }

    bool FSymbolsMissing = false;
    std::string FRefusal;
    std::int32_t FBoardKind = 0;
    std::string FBoardName;
    std::string FRootFolder;
    std::string FFileName;
    std::vector<std::unique_ptr<TLoadFileEntry>> FEntries;

private:
    static void OnBoardChange(TBoardNotice* record, void* data);
    static void OnReadAgain(std::int32_t kind, void* data);

    HMODULE FTileBank = 0;
    void* FCloseBoard = nullptr;
};

class TProfileObj : public TLoadFileObj {
public:
    TProfileObj(void* owner, TContentNoticeCallback callback, bool withCloud);
    void Reload() override;
    TLoadFileEntry* CloudDefinition() const { return FCloud; }

private:
    bool FWithCloud = false;
    TLoadFileEntry* FCloud = nullptr;
};

class TUKProfileObj : public TLoadFileObj {
public:
    TUKProfileObj(void* owner, TContentNoticeCallback callback);
};

class TInvestObj : public TLoadFileObj {
public:
    TInvestObj(void* owner, TContentNoticeCallback callback);
};

class TSelectionObj : public TLoadFileObj {
public:
    TSelectionObj(void* owner, TContentNoticeCallback callback);
};
