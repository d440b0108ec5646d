// The board titles: which boards a quote board window offers, in which order, under which
// caption and of which kind. TTickerWallTitle reads them from the board title file
// (ChildForms/TickerWall/QuoteSet.ini, with the self-edited boards of AllBoard/PROFIL.ini) into
// TBoardTitle records; the page frame and the set-up dialog turn them into tabs and choices, the
// grid form builds each board from one. Also here: the kind table (kind name → kind number), the
// category list reader of the futures boards, the self-board symbol count and the two collecting
// callbacks the board code passes around.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class TList;
struct tagQBDefineStruct;
namespace records {
struct TSymbolKey;
} // namespace records

// One board page. The texts are zero-terminated in fixed fields: each keeps at most its width
// less one byte, cut on a character boundary.
struct TBoardTitle {
    char BoardName[20] = {}; // also the section of its other keys, its columns and saved state
    char cName[40] = {}; // tab caption
    char cWhichKind[20] = {}; // kind name (the kind table)
    std::int32_t iIndex = 0; // tab index and slot in the grid form's per-page arrays (0..99)
    std::int32_t bTag = 0; // 0 tab hidden, 1 tab shown, 2 tab shown but disabled
    bool bHaveChild = false;
    std::int32_t iComboBoxCount = 0; // category boxes of the board
    char cFileName[256] = {}; // board definition file, "NULL" when none
    std::int32_t SelfBoardIndex = -1; // number of the self-edited board, or -1
    std::int32_t Kind = 32; // kind number of cWhichKind
    std::int32_t ImageIndex = -1; // tab image, -1 for none
};

// The per-page arrays of the grid form hold this many pages, and at most this many titles are
// kept; a column set holds at most as many columns.
inline constexpr int MaxBoardPages = 100;

// Board kind numbers (the kind table).
namespace boardkind {
inline constexpr int FUTURE = 0;
inline constexpr int OPTION = 1;
inline constexpr int INTERNATIONAL = 2;
inline constexpr int POSITION = 3;
inline constexpr int INDUSTRY = 4;
inline constexpr int POTENIALITY = 5;
inline constexpr int PROFILE = 6;
inline constexpr int WARN = 7;
inline constexpr int INVEST = 8;
inline constexpr int FSPREAD = 9;
inline constexpr int INDUSTRY2 = 11;
inline constexpr int CME = 15;
inline constexpr int OPTIONCHANGE1 = 16;
inline constexpr int TWFT = 18;
inline constexpr int QJUSESELFBOARD = 19;
inline constexpr int TWGRP = 20;
inline constexpr int WARRANTBOARD = 26;
inline constexpr int NEWLOADFILE = 27;
inline constexpr int TWGRPFSPREAD = 28;
inline constexpr int TWOTC4 = 31;
inline constexpr int Unknown = 32; // any text outside the table
inline constexpr int QuorOPTION = 33;
inline constexpr int QRXFUTQ = 34;
inline constexpr int TWFXFUTDS = 35;
inline constexpr int EUREXOPTION = 36;
inline constexpr int NEWFUTURE = 37;
inline constexpr int INTFUTURE = 38;
inline constexpr int NEWPOSITION = 39;
inline constexpr int SELECTION = 40;
inline constexpr int TECHLINE = 41;
inline constexpr int FUTURE2018 = 42;
inline constexpr int FUTSTK2018 = 43;
inline constexpr int OPTION2018 = 44;
inline constexpr int OPTSTK2018 = 45;
} // namespace boardkind

// Copies text into a fixed field of `width` bytes, zero-terminated: at most width - 1 bytes, cut
// before a UTF-8 character that would not fit whole.
void CopyBoardText(char* field, std::size_t width, const std::string& text);
template <std::size_t N>
void CopyBoardText(char (&field)[N], const std::string& text)
{
    CopyBoardText(field, N, text);
}

// The kind number of a kind name (exact, case-sensitive); 32 for every other text.
std::int32_t GetDefineKind(const char* kindName);

// One category of a futures board (16 bytes).
struct TCategoryDefine {
    std::int32_t YmExch;
    std::int32_t YsExch;
    std::int32_t YCate;
    std::int32_t Count;
};
static_assert(sizeof(TCategoryDefine) == 16);

// Adds a new TCategoryDefine per category of the section (HaveCate of them) to the list; the
// caller owns them. Nothing for a missing file. A limit of 0 or more caps the count, so that a
// settings file's HaveCate never makes more entries than the caller's table holds.
void LoadCategoryDefines(TList* list, const std::string& filePath, const std::string& section, int limit = -1);
// Frees, last to first, the definitions the entries point to and the entries, then clears.
// Entries are owned tagQBDefineStruct records.
void FreeDefineItems(TList* list);
// SymbolCount of [SelfBoardSet] in System/SelfBoardEdit.ini under the root; 30 by default.
std::int32_t GetSelfBoardSymbolCount(const std::string& rootFolder);
// Collecting callbacks: the item goes to the list (the index it got); a symbol key becomes the
// record PriceLink finds for it (an empty entry when none).
int AddItemToList(void* item, TList* list);
void AddFoundSymbolToList(const records::TSymbolKey* key, TList* list);

class TTickerWallTitle {
public:
    using TTitleCallback = void (*)(TBoardTitle* title, TList* list);

    // Reads the title file under the root folder at once.
    explicit TTickerWallTitle(const std::string& rootFolder);
    ~TTickerWallTitle();
    TTickerWallTitle(const TTickerWallTitle&) = delete;
    TTickerWallTitle& operator=(const TTickerWallTitle&) = delete;

    // Reads the title file again.
    void Load();
    // False without titles; otherwise callback(title, list) for every title in order.
    bool ForEachTitle(TTitleCallback callback, TList* list) const;
    std::int32_t GetPageIsButton() const { return FPageIsButton; }

    int Count() const;
    TBoardTitle* Title(int index) const;
    const std::string& Path() const { return FPath; }

private:
    void Clear();
    void ApplyLanguageCaptions();

    TList* FTitles;
    std::string FRootFolder;
    std::string FPath;
    std::int32_t FPageIsButton = 0;
};
