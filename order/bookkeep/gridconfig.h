// Report grid settings shared by every order window: 31 grid records (columns, caption, font),
// the option store of column lists read from GRIDFIELD.ini (completed from DEFGRIDFIELD.ini), the
// grid-name store of GRIDTNAME.ini, the per-grid record files, and the font helpers that move a
// font between a font object and a grid's 44-byte font block.
#pragma once

#include "order/bookkeep/inouterror.h"

#include "common/records/gridrecords.h"

#include "platform/core/exceptions.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class TFont;
class TList;

// One grid column; allocated on its own and owned by the list that holds it.
struct COLUMNCFG {
    std::uint8_t FieldId;
    std::uint8_t Alignment;
};
static_assert(sizeof(COLUMNCFG) == 2);

// The grid record and its font block (see GridFileImage for the rest of the per-grid file).
using records::TAG_CGRIDCFG;
using records::TGridFontBlock;

// One entry of the grid-name store.
struct tagORDERNode {
    char GridTName[30];
    char GridCName[30];
};

// Sets the default grid font: "細明體", charset 1, blue, 10 points, no style.
void vDefaultFontStyle(TFont* font);
// Captures a font into a 44-byte font block.
void TransFont(TFont* font, void* block);
// Sets a font object from a font block: face name, colour, size and character set, and each
// style whose byte is 1 (any other byte leaves the style out). Nothing without a font.
void ApplyGridFont(TFont* font, const TGridFontBlock& block);
// Appends one COLUMNCFG (alignment 0) for each value of ids, in order, then sets the alignment
// of the list's 1st, 2nd, ... entry from each value of alignments. A value that is no number
// raises EConvertError, more alignments than entries raise EListError; the entries appended
// before the error stay in the list (the caller frees them). An empty delimiter reads each text
// as one value.
void ParseGridFieldLists(std::string ids, std::string alignments, TList* list, const std::string& delimiter);
// The default columns of a grid type (0 to 30) in order; empty for a type without defaults.
// has is false for the types whose defaults are left alone (16 to 19, 21 to 23, 25 to 29, and
// any number outside 0 to 30).
const std::vector<int>& DefaultColumnsOf(int type, bool& has);
// Releases the COLUMNCFG entries of a list and empties it.
void ReleaseColumns(TList* list);
// Trims the zeros after the decimal point of a text in place.
char* TrimRightZero(char* text);

class TGridConfig {
public:
    static constexpr int GridCount = 31;
    static constexpr int AllGrids = 1024;
    static constexpr std::size_t FileHead = 84;

    // folder: the settings folder; text: the owner's text by index; failed: a save that failed.
    using TText = std::function<std::string(int index)>;
    using TFailureBox = std::function<void(const std::string& text)>;
    TGridConfig(std::string folder, TText text = {}, TFailureBox failed = {});
    ~TGridConfig();
    TGridConfig(const TGridConfig&) = delete;
    TGridConfig& operator=(const TGridConfig&) = delete;

    const std::string& Folder() const { return folder_; }
    std::vector<TAG_CGRIDCFG>* Pool() { return &pool_; }
    TAG_CGRIDCFG* Grid(int grid);
    // The stored column list of a grid: nothing when the store has no entry, null for no list.
    bool StoredColumns(int grid, TList** list) const;

    void vLoadGridOption(const std::string& path, int grid);
    bool bLoadGridField(const std::string& path, int grid);
    bool bLoadDefGridField(const std::string& path, int grid);
    bool bLoadGridField2List(const std::string& path, TList* list, int grid);
    bool bLoadGridOptionEx(int grid);
    // Rebuilds a grid's number, caption and font and appends its default columns after those it
    // holds; nothing for a number outside 0 to 30.
    void vLoadDefaultGrid(int grid);
    // Appends the default columns of a grid type to an entry, each aligned as the report
    // columns align it; nothing for the types without defaults.
    void AppendDefaultColumns(int type, TAG_CGRIDCFG* entry);
    void SaveGridField2File(int grid, TList* list, const std::string& separator);
    void SaveGridOptionEx(int grid);
    void SaveGridOption();
    void TransData2Ini(int grid, const std::string& path);
    void LoadGridName();
    void SaveGridName();
    const char* GetGridTNameA(char* buffer, int grid) const;
    const char* GetGridTNameB(int grid, char* buffer) const;
    const char* GetGridCName(int grid, char* buffer) const;
    std::int32_t GetCOLUMNCFGSizebyIndex(int grid) const;
    COLUMNCFG* GetCOLUMNCFGPtrbyIndex(int grid, int column) const;

    void AssignFont2Node(int grid, TFont* font, bool assign);
    bool RestoreFontSet2MyFont(int grid, TFont* font) const;

    // The 84-byte head and columns of a grid's per-grid file.
    std::string GridFileImage(int grid) const;

private:
    std::string GridFieldPath() const { return folder_ + "/GRIDFIELD.ini"; }
    std::string GridNamePath() const { return folder_ + "/GRIDTNAME.ini"; }
    // Drops a list from the store, freeing it when no grid record holds it.
    void DropStored(TList* list);
    void ClearStore();
    bool HeldByGrid(const TList* list) const;
    void ShowFailure(const std::string& text) const;
    void WriteGridField(int grid, TList* list, const std::string& separator);

    std::string folder_;
    TText text_;
    TFailureBox failed_;
    std::vector<TAG_CGRIDCFG> pool_;
    std::map<std::int32_t, TList*> options_;
    std::map<std::int32_t, tagORDERNode> names_;
};
