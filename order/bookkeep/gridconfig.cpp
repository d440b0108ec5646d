/*
 * Loads, holds and saves the column lists and fonts of the report grids. Two stores work together:
 * pool_ has a record for each grid with its live font and columns, and options_ maps grid numbers
 * to the columns read from file. vLoadGridOption fills options_, then gives a grid its stored list
 * or, failing that, the default columns. From then on one list can sit in both stores, so
 * HeldByGrid decides who may free it. GetGridTNameB and GetGridCName answer from names_, which
 * LoadGridName must fill first. Text in the records is CP950, in the files and font objects UTF-8.
 */
#include "order/bookkeep/gridconfig.h"

#include "order/bookkeep/reportcolumns.h"

#include "common/base/userfiles.h"
#include "common/records/codepagetext.h"
#include "components/controls/canvastools.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/colors.h"

#include <charconv>
#include <cstring>
#include <new>
#include <utility>

namespace {

// A whole decimal number; nothing for any other text.
bool WholeNumber(const std::string& text, int& value)
{
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, value);
    // The end check refuses text with a tail: "12a" parses as 12 but stops before the "a". A minus
    // sign is accepted, so callers test the lower bound themselves.
    return ec == std::errc() && p == end && !text.empty();
}

bool HasColumns(const TMemIniFile& ini, const std::string& section)
{
    // Both keys must exist. A section with only one of them counts as having no columns, and the
    // grid then falls back to its default ones.
    return ini.ValueExists(section, "GridField") && ini.ValueExists(section, "Alignment");
}

// A section's grid number, 0 to 30.
bool GridOfSection(const std::string& section, int& grid)
{
    return WholeNumber(section, grid) && grid >= 0 && grid < TGridConfig::GridCount;
}

// Parses a section's columns into a new list; null when the section is malformed (the parser
// raised), so that the grid keeps its defaults.
TList* SectionColumns(const TMemIniFile& ini, const std::string& section)
{
    auto* list = new TList;
    try {
        ParseGridFieldLists(ini.ReadString(section, "GridField", ""), ini.ReadString(section, "Alignment", ""), list,
                            ",");
    } catch (const Exception&) {
        // The parser adds columns as it goes, so a failure can leave some behind: "1,x" has
        // already added column 1 when "x" raises. They must be freed before the list is.
        ReleaseColumns(list);
        delete list;
        return nullptr;
    }
    return list;
}

// Reads the eight font keys of a section. With defaults every key is set (a missing or
// malformed number takes its default); without, only keys with a usable value change the block.
void ReadFontKeys(const TMemIniFile& ini, const std::string& section, TGridFontBlock& block, bool defaults)
{
    auto number = [&](const char* key, int fallback, int current) {
        const int keep = defaults ? fallback : current;
        return ini.ReadInteger(section, key, keep);
    };
    const std::string name = ini.ReadString(section, "FontName", "");
    // With defaults set, a missing name empties the field, and vLoadDefaultGrid takes an empty
    // name as a grid without a font.
    if (defaults || !name.empty())
        records::PutField(block.FontName, plat::Utf8ToCp950(name));
    block.Charset = static_cast<std::uint8_t>(number("Charset", 0, block.Charset));
    block.Color = number("Color", 0, block.Color);
    block.Size = number("Size", 10, block.Size);
    // Any nonzero number becomes 1, because ApplyGridFont and WriteGridField treat only the exact
    // value 1 as switched on.
    block.Bold = number("Bold", 0, block.Bold) != 0 ? 1 : 0;
    block.Italic = number("Italic", 0, block.Italic) != 0 ? 1 : 0;
    block.StrikeOut = number("StrikeOut", 0, block.StrikeOut) != 0 ? 1 : 0;
    block.Underline = number("Underline", 0, block.Underline) != 0 ? 1 : 0;
}

// Copies a fixed-size name field out as terminated text. The buffer needs one byte more than the
// text; a null buffer is passed back untouched.
template <std::size_t N>
const char* CopyName(char* buffer, const char (&field)[N])
{
    if (buffer) {
        const std::string_view text = records::FieldView(field);
        std::memcpy(buffer, text.data(), text.size());
        buffer[text.size()] = '\0';
    }
    return buffer;
}

const char* CopyText(char* buffer, const std::string& text)
{
    if (buffer) {
        // The cut to width 29 comes before the terminator, so a caller's buffer must have room for
        // 30 bytes.
        const std::string cut = plat::Cp950CutToWidth(text, 29);
        std::memcpy(buffer, cut.data(), cut.size());
        buffer[cut.size()] = '\0';
    }
    return buffer;
}

} // namespace

// ---- fonts and columns ----

void vDefaultFontStyle(TFont* font)
{
    if (!font)
        return;
    font->SetName("細明體");
    font->SetCharset(DEFAULT_CHARSET);
    font->SetColor(clBlue);
    font->SetSize(10);
    font->SetStyle(TFontStyles());
}

// Writes a font into a settings block, the reverse of ApplyGridFont. The untyped pointer must
// point to a TGridFontBlock, since the cast cannot check it.
void TransFont(TFont* font, void* block)
{
    if (!font || !block)
        return;
    auto* b = static_cast<TGridFontBlock*>(block);
    records::PutField(b->FontName, plat::Utf8ToCp950(font->Name()));
    b->Charset = font->Charset();
    // GridFileImage copies the block byte for byte, so the padding is given a fixed value too.
    b->Padding = 0;
    b->Color = font->Color();
    b->Size = font->Size();
    const TFontStyles style = font->Style();
    b->Bold = style.Contains(fsBold) ? 1 : 0;
    b->Italic = style.Contains(fsItalic) ? 1 : 0;
    b->StrikeOut = style.Contains(fsStrikeOut) ? 1 : 0;
    b->Underline = style.Contains(fsUnderline) ? 1 : 0;
}

// Sets a font object from a block. The style is built from an empty set, so a flag that is not 1
// also turns off a style the font had before.
void ApplyGridFont(TFont* font, const TGridFontBlock& block)
{
    if (!font)
        return;
    font->SetName(plat::Cp950ToUtf8(records::FieldView(block.FontName)));
    font->SetColor(block.Color);
    font->SetSize(block.Size);
    font->SetCharset(block.Charset);
    TFontStyles style;
    if (block.Bold == 1)
        style << fsBold;
    if (block.Italic == 1)
        style << fsItalic;
    if (block.StrikeOut == 1)
        style << fsStrikeOut;
    if (block.Underline == 1)
        style << fsUnderline;
    font->SetStyle(style);
}

namespace {

// The next piece of a list text: the text before the delimiter (the text is cut behind it), or
// the whole rest when there is no delimiter.
bool NextPiece(std::string& text, const std::string& delimiter, std::string& piece)
{
    if (text.empty())
        return false;
    // An empty delimiter would be found at position 0 each time and cut nothing off, so the
    // caller's loop would not end. It is treated as not found, and the whole text is one piece.
    const std::size_t at = delimiter.empty() ? std::string::npos : text.find(delimiter);
    if (at == std::string::npos) {
        piece.swap(text);
        // The swap puts the previous piece into text. Without the clear, the next call would hand
        // that out again.
        text.clear();
        return true;
    }
    // "1,2," gives "1", then "2", and the empty rest ends the loop, so a closing delimiter adds no
    // column.
    piece = text.substr(0, at);
    text.erase(0, at + delimiter.size());
    return true;
}

} // namespace

// Makes one column for each id, then sets alignments by position. The list should come in empty,
// because alignments count from its first entry. Ids "8,10" with alignments "2" give column 8 with
// alignment 2 and column 10 with 0. When a piece raises, the columns added so far stay in the list
// for the caller to free.
void ParseGridFieldLists(std::string ids, std::string alignments, TList* list, const std::string& delimiter)
{
    if (!list)
        return;
    std::string piece;
    // A delimiter at the very end leaves an empty rest, which adds nothing.
    while (NextPiece(ids, delimiter, piece)) {
        const int id = StrToInt(piece);
        // Only the low eight bits of an id are kept, so 257 becomes 1.
        auto* column = new (std::nothrow) COLUMNCFG{static_cast<std::uint8_t>(id & 0xFF), 0};
        if (!column)
            throw EOutOfMemory("COLUMNCFG 1");
        list->Add(column);
    }
    int index = 0;
    while (NextPiece(alignments, delimiter, piece)) {
        const int alignment = StrToInt(piece);
        // Fewer alignments than ids are fine, but more are an error: one id with "0,1" raises at
        // index 1.
        if (index >= list->Count())
            throw EListError("List index out of bounds (" + std::to_string(index) + ")");
        static_cast<COLUMNCFG*>(list->Items(index))->Alignment = static_cast<std::uint8_t>(alignment & 0xFF);
        ++index;
    }
}

// Answers the default column ids of a grid number, in display order. The has flag separates a
// known grid without default columns (3 to 15, 24, 30) from a number with no rule here, such as 17
// or 25; both answer the empty list. The vectors are static, so the reference stays valid.
const std::vector<int>& DefaultColumnsOf(int type, bool& has)
{
    static const std::vector<int> orders = {0, 1, 2, 8, 4, 9, 10, 11, 12, 13, 17, 15, 21, 29, 28};
    static const std::vector<int> fills = {8, 4, 30, 9, 10, 11, 17, 16, 21};
    static const std::vector<int> conditions = {0, 3, 5, 6, 8, 10, 11, 12, 13, 15};
    // The real-time order report: status (its details button), account, trade type, symbol,
    // price, quantity, filled quantity and order time.
    static const std::vector<int> realtime = {4, 8, 10, 11, 12, 13, 17, 26};
    // The batch box: its select, delete, change and send buttons, then the order's account, side
    // and trade type, symbol name, price, live price, quantity and time in force (only columns the
    // batch ticket table titles and fills).
    static const std::vector<int> batch = {0, 1, 2, 53, 8, 10, 11, 12, 51, 13, 22};
    // The batch send's confirmation list: the order's account, trade type, symbol, price and
    // quantity.
    static const std::vector<int> confirmation = {8, 10, 11, 12, 13};
    static const std::vector<int> none;
    has = true;
    if (type == 19)
        return confirmation;
    if (type == 23)
        return realtime;
    if (type == 16)
        return batch;
    if (type == 0 || type == 20)
        return orders;
    if (type == 1)
        return fills;
    if (type == 2)
        return conditions;
    if ((type >= 3 && type <= 15) || type == 24 || type == 30)
        return none;
    has = false;
    return none;
}

// Frees the columns and empties the list, but leaves the TList itself to its owner. Pointers to
// its columns are invalid afterwards.
void ReleaseColumns(TList* list)
{
    if (!list)
        return;
    for (void* item : list->Items())
        delete static_cast<COLUMNCFG*>(item);
    list->Clear();
}

// Cuts the trailing zeros of a decimal text in place, and the point too when no decimals remain:
// "12.500" becomes "12.5" and "12.00" becomes "12". Text without a point is left alone, so "100"
// keeps its zeros.
char* TrimRightZero(char* text)
{
    if (!text || !*text)
        return text;
    char* dot = std::strchr(text, '.');
    if (!dot)
        return text;
    for (char* p = text + std::strlen(text) - 1; p >= dot; --p) {
        // Spaces at the end are stepped over, not removed. If a zero stands before them, the
        // terminator written there cuts them off as well: "1.50 " becomes "1.5".
        if (*p == ' ')
            continue;
        if (*p == '0') {
            *p = '\0';
            continue;
        }
        // The scan gets as far as the point only when nothing but zeros and spaces followed it.
        // Any other character ends the scan and is kept.
        if (*p == '.')
            *p = '\0';
        break;
    }
    return text;
}

// ---- the grid configuration ----

TGridConfig::TGridConfig(std::string folder, TText text, TFailureBox failed)
    : folder_(std::move(folder)), text_(std::move(text)), failed_(std::move(failed)), pool_(GridCount)
{
    for (int g = 0; g < GridCount; ++g) {
        TAG_CGRIDCFG& rec = pool_[static_cast<std::size_t>(g)];
        // The whole record is zeroed as raw bytes, so this must come before the pointers are set.
        // It also gives the bytes GridFileImage copies a known value.
        std::memset(&rec, 0, sizeof rec);
        rec.GridNo = static_cast<std::uint8_t>(g);
        rec.FontObj = new TFont;
        rec.Columns = new TList;
    }
}

TGridConfig::~TGridConfig()
{
    // The store goes first, while the records still hold their lists: HeldByGrid then spares the
    // shared ones, and the loop below frees each of those once.
    ClearStore();
    for (TAG_CGRIDCFG& rec : pool_) {
        ReleaseColumns(rec.Columns);
        delete rec.Columns;
        delete rec.FontObj;
    }
}

TAG_CGRIDCFG* TGridConfig::Grid(int grid)
{
    return grid >= 0 && grid < GridCount ? &pool_[static_cast<std::size_t>(grid)] : nullptr;
}

// Tells a grid missing from the store (false) from one stored without columns (true, with a null
// list). The list pointer may be null when only that answer is wanted.
bool TGridConfig::StoredColumns(int grid, TList** list) const
{
    auto it = options_.find(grid);
    if (it == options_.end())
        return false;
    if (list)
        *list = it->second;
    return true;
}

bool TGridConfig::HeldByGrid(const TList* list) const
{
    for (const TAG_CGRIDCFG& rec : pool_)
        if (rec.Columns == list)
            return true;
    return false;
}

// Frees a stored list unless a grid record still points to it; in that case the record goes on
// owning it. Call it before the store entry is overwritten, or the pointer is lost.
void TGridConfig::DropStored(TList* list)
{
    if (list && !HeldByGrid(list)) {
        ReleaseColumns(list);
        delete list;
    }
}

void TGridConfig::ClearStore()
{
    for (auto& [grid, list] : options_)
        DropStored(list);
    options_.clear();
}

void TGridConfig::ShowFailure(const std::string& text) const
{
    if (failed_)
        failed_(text);
}

// Prepares the working file from the defaults file, loads the store from it, then hands the
// results to the grids. The copy and the merge must come before the load, which reads what they
// wrote.
void TGridConfig::vLoadGridOption(const std::string& path, int grid)
{
    const std::string defaults = ExtractFilePath(path) + "DEFGRIDFIELD.ini";
    if (!FileExists(path) && FileExists(defaults))
        CopyFile(defaults, path, false);
    if (FileExists(path) && FileExists(defaults)) {
        try {
            MergeIniDefaults(defaults, path, nullptr);
        } catch (const Exception&) {
            // A working file that cannot be rewritten is still read as it stands.
        }
    }
    // False here means the working file does not exist, even after the copy. A malformed section
    // does not lead here.
    if (!bLoadGridField(path, grid)) {
        bLoadDefGridField(defaults, grid);
        SaveGridField2File(AllGrids, nullptr, ",");
    }
    auto take = [this](int g) {
        // A grid with no store entry, or with a null one, gets its built-in columns.
        if (!bLoadGridOptionEx(g))
            vLoadDefaultGrid(g);
    };
    if (grid == AllGrids) {
        for (int g = 0; g < GridCount; ++g)
            take(g);
    } else {
        take(grid);
    }
}

bool TGridConfig::bLoadGridField(const std::string& path, int grid)
{
    if (!FileExists(path))
        return false;
    // A single load only refreshes a grid that is already in the store, so an earlier load of all
    // grids must have put it there. True says that the file exists, not that the grid changed.
    if (grid != AllGrids) {
        TMemIniFile work(path);
        const std::string section = std::to_string(grid);
        auto it = options_.find(grid);
        TAG_CGRIDCFG* rec = Grid(grid);
        if (!work.SectionExists(section) || it == options_.end() || !rec)
            return true;
        TList* fresh = nullptr;
        if (HasColumns(work, section)) {
            fresh = SectionColumns(work, section);
            if (!fresh)
                return true; // a malformed section changes nothing
            // The font is read only after the columns have parsed, so a malformed section leaves
            // font and columns both as they were.
            ReadFontKeys(work, section, rec->Font, true);
        }
        // The old list is emptied even if the grid's record shares it and DropStored therefore
        // keeps it. The record then holds an empty list, to which default columns can be added
        // without mixing with the old ones.
        ReleaseColumns(it->second);
        DropStored(it->second);
        it->second = fresh;
        return true;
    }

    // Lists that a record shares survive this call and are freed when bLoadGridOptionEx puts a new
    // list in their place.
    ClearStore();
    TMemIniFile defaults(ExtractFilePath(path) + "DEFGRIDFIELD.ini");
    TMemIniFile work(path);
    TStringList sections, lines;
    // The defaults file decides which sections are visited; one found only in the working file is
    // not loaded.
    defaults.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        if (!work.SectionExists(section)) {
            defaults.ReadSectionValues(section, &lines);
            for (int k = 0; k < lines.Count(); ++k)
                work.WriteString(section, lines.Names(k), lines.ValueFromIndex(k));
            try {
                work.UpdateFile();
            } catch (const Exception&) {
                // A failed save is only reported. The copied values are in memory, so the section
                // is still read below.
                ShowFailure("Failed to save " + path);
            }
        }
        int n = 0;
        if (!work.SectionExists(section) || !GridOfSection(section, n))
            continue;
        TAG_CGRIDCFG& rec = pool_[static_cast<std::size_t>(n)];
        if (HasColumns(work, section)) {
            TList* list = SectionColumns(work, section);
            if (!list)
                continue; // malformed: the grid keeps its defaults
            options_[n] = list;
            ReadFontKeys(work, section, rec.Font, true);
        } else {
            // The null entry marks the grid as known but without columns of its own, which sends
            // it to the defaults. Its font changes only where a key has a usable value.
            options_[n] = nullptr;
            ReadFontKeys(work, section, rec.Font, false);
        }
    }
    return true;
}

// Fills gaps in the store from the defaults file. Loading all grids keeps existing entries, while
// loading one grid replaces its entry, which must already exist.
bool TGridConfig::bLoadDefGridField(const std::string& path, int grid)
{
    if (!FileExists(path))
        return false;
    TMemIniFile defaults(path);
    if (grid != AllGrids) {
        const std::string section = std::to_string(grid);
        auto it = options_.find(grid);
        TAG_CGRIDCFG* rec = Grid(grid);
        if (!defaults.SectionExists(section) || it == options_.end() || !rec)
            return true;
        TList* fresh = nullptr;
        if (HasColumns(defaults, section)) {
            fresh = SectionColumns(defaults, section);
            if (!fresh)
                return true;
            ReadFontKeys(defaults, section, rec->Font, false);
        }
        ReleaseColumns(it->second);
        DropStored(it->second);
        it->second = fresh;
        return true;
    }
    TStringList sections;
    defaults.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        int n = 0;
        if (!defaults.SectionExists(section) || !GridOfSection(section, n))
            continue;
        TList* list = nullptr;
        if (HasColumns(defaults, section)) {
            list = SectionColumns(defaults, section);
            if (!list)
                continue;
        }
        // An existing entry wins, even a null one. The list just parsed then has no owner and is
        // freed here.
        if (options_.count(n) == 0) {
            options_[n] = list;
        } else if (list) {
            ReleaseColumns(list);
            delete list;
        }
        ReadFontKeys(defaults, section, pool_[static_cast<std::size_t>(n)].Font, false);
    }
    return true;
}

// Reads one grid's columns into the caller's list without changing the store or the record. The
// list is emptied first, so an unknown grid or malformed section gives true with an empty list.
// The caller owns the columns.
bool TGridConfig::bLoadGridField2List(const std::string& path, TList* list, int grid)
{
    if (!list || !FileExists(path))
        return false;
    ReleaseColumns(list);
    TMemIniFile ini(path);
    const std::string section = std::to_string(grid);
    if (ini.SectionExists(section) && options_.count(grid) && HasColumns(ini, section)) {
        if (TList* parsed = SectionColumns(ini, section)) {
            for (void* item : parsed->Items())
                list->Add(item);
            // Only the container is deleted, since the columns now belong to the caller's list.
            delete parsed;
        }
    }
    return true;
}

bool TGridConfig::bLoadGridOptionEx(int grid)
{
    TAG_CGRIDCFG* rec = Grid(grid);
    auto it = options_.find(grid);
    if (!rec || it == options_.end() || !it->second)
        return false;
    // After an earlier call both pointers can be the same list, and freeing it then would destroy
    // the columns about to be used.
    if (rec->Columns != it->second) {
        ReleaseColumns(rec->Columns);
        delete rec->Columns;
    }
    rec->Columns = it->second;
    delete rec->FontObj;
    // The font object is replaced, not updated, so a FontObj pointer taken before this call is no
    // longer valid.
    rec->FontObj = new TFont;
    ApplyGridFont(rec->FontObj, rec->Font);
    return true;
}

void TGridConfig::vLoadDefaultGrid(int grid)
{
    TAG_CGRIDCFG* rec = Grid(grid);
    if (!rec)
        return;
    rec->GridNo = static_cast<std::uint8_t>(grid);
    GetGridCName(grid, rec->GridCName);
    if (!rec->FontObj)
        rec->FontObj = new TFont;
    // A grid that no file gave a font takes the default font first.
    if (rec->Font.FontName[0] == '\0') {
        vDefaultFontStyle(rec->FontObj);
        // The default font is copied into the block as well, because the block is what gets saved
        // and what the next step applies.
        TransFont(rec->FontObj, &rec->Font);
    }
    ApplyGridFont(rec->FontObj, rec->Font);
    AppendDefaultColumns(grid, rec);
}

void TGridConfig::AppendDefaultColumns(int type, TAG_CGRIDCFG* entry)
{
    bool has = false;
    const std::vector<int>& ids = DefaultColumnsOf(type, has);
    if (!has || !entry)
        return;
    if (!entry->Columns)
        entry->Columns = new TList;
    for (const int id : ids) {
        auto* column = new (std::nothrow) COLUMNCFG{static_cast<std::uint8_t>(id), 0};
        if (!column)
            throw EOutOfMemory("COLUMNCFG 1");
        // A column the report table does not know keeps alignment 0.
        if (const TReportColumn* known = ReportColumnA(id))
            column->Alignment = static_cast<std::uint8_t>(known->Align);
        entry->Columns->Add(column);
    }
}

// Saves one grid with the given list, or the whole store for AllGrids, where the list is ignored.
// A failed write is reported through the callback and not raised to the caller.
void TGridConfig::SaveGridField2File(int grid, TList* list, const std::string& separator)
{
    if (grid < 0 || (grid >= GridCount && grid != AllGrids) || (grid != AllGrids && !list))
        return;
    try {
        WriteGridField(grid, list, separator);
    } catch (const Exception&) {
        ShowFailure("Failed to save GRIDFIELD.ini !");
    }
}

void TGridConfig::WriteGridField(int grid, TList* list, const std::string& separator)
{
    // The present file is loaded first, so sections that are not written here keep their values
    // when it is saved.
    TMemIniFile ini(GridFieldPath());
    auto write = [&](int n, TList* columns) {
        const TAG_CGRIDCFG* rec = Grid(n);
        if (!rec)
            return;
        std::string fields, aligns;
        if (columns) {
            // Columns 8 and 10 with alignments 0 and 2 become "8,10" and "0,2". The loaders split
            // at a comma, so a text written with another separator will not read back as the same
            // list.
            for (int k = 0; k < columns->Count(); ++k) {
                const auto* c = static_cast<const COLUMNCFG*>(columns->Items(k));
                if (k) {
                    fields += separator;
                    aligns += separator;
                }
                fields += std::to_string(c->FieldId);
                aligns += std::to_string(c->Alignment);
            }
        }
        const std::string section = std::to_string(n);
        ini.WriteString(section, "GridField", fields);
        ini.WriteString(section, "Alignment", aligns);
        ini.WriteString(section, "FontName", plat::Cp950ToUtf8(records::FieldView(rec->Font.FontName)));
        ini.WriteInteger(section, "Charset", rec->Font.Charset);
        ini.WriteInteger(section, "Color", rec->Font.Color);
        ini.WriteInteger(section, "Size", rec->Font.Size);
        ini.WriteString(section, "Bold", rec->Font.Bold == 1 ? "1" : "0");
        ini.WriteString(section, "Italic", rec->Font.Italic == 1 ? "1" : "0");
        ini.WriteString(section, "StrikeOut", rec->Font.StrikeOut == 1 ? "1" : "0");
        ini.WriteString(section, "Underline", rec->Font.Underline == 1 ? "1" : "0");
    };
    if (grid == AllGrids) {
        for (const auto& [n, columns] : options_)
            write(n, columns);
    } else {
        write(grid, list);
    }
    ini.UpdateFile();
}

// Builds the record file: a head of FileHead bytes, then an id byte and an alignment byte per
// column, so three columns add six bytes. The raw copy relies on number, caption and font filling
// the first 76 bytes of the record; the count goes at offset 80. A grid number out of range raises
// from at().
std::string TGridConfig::GridFileImage(int grid) const
{
    const TAG_CGRIDCFG& rec = pool_.at(static_cast<std::size_t>(grid));
    std::string image(FileHead, '\0');
    std::memcpy(image.data(), &rec, 76); // number, caption and font block
    const std::int32_t count = rec.Columns ? rec.Columns->Count() : 0;
    std::memcpy(image.data() + 80, &count, sizeof count);
    for (int k = 0; k < count; ++k) {
        const auto* c = static_cast<const COLUMNCFG*>(rec.Columns->Items(k));
        image.push_back(static_cast<char>(c->FieldId));
        image.push_back(static_cast<char>(c->Alignment));
    }
    return image;
}

void TGridConfig::SaveGridOptionEx(int grid)
{
    if (grid < 0 || grid >= GridCount)
        return;
    // The buffer must start zeroed: GetGridTNameB leaves it untouched for a grid without a name,
    // and the empty first byte is the test for that.
    char name[32] = {};
    GetGridTNameB(grid, name);
    // A grid without a template name has no file; a name must stay inside the settings folder.
    const std::optional<std::string> path =
        name[0] ? plat::SafeJoin(folder_, plat::Cp950ToUtf8(name) + ".dat") : std::nullopt;
    if (!path || plat::Cp950ToUtf8(name).find_first_of("/\\") != std::string::npos)
        return;
    if (!plat::WriteFileAtomic(*path, GridFileImage(grid)))
        ShowFailure("Failed to save " + *path);
}

void TGridConfig::SaveGridOption()
{
    for (int g = 0; g < GridCount; ++g)
        SaveGridOptionEx(g);
}

// Turns a record file into a section of the settings file. Only the columns come from the file;
// the font written is the one in the grid's record. A file that cannot be read or is shorter than
// the head raises EInOutError.
void TGridConfig::TransData2Ini(int grid, const std::string& path)
{
    const std::optional<std::string> data = plat::ReadWholeFile(path);
    if (!data || data->size() < FileHead)
        throw EInOutError(path);
    TList columns;
    // The column number follows from the file's length, not from the count in the head. An odd
    // last byte is dropped: five bytes after the head give two columns.
    for (std::size_t at = FileHead; at + 2 <= data->size(); at += 2)
        columns.Add(new COLUMNCFG{static_cast<std::uint8_t>((*data)[at]), static_cast<std::uint8_t>((*data)[at + 1])});
    SaveGridField2File(grid, &columns, ",");
    ReleaseColumns(&columns);
}

void TGridConfig::LoadGridName()
{
    if (!FileExists(GridNamePath()))
        return;
    TMemIniFile ini(GridNamePath());
    TStringList sections;
    ini.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        const std::string section = sections[i];
        int n = 0;
        if (!ini.SectionExists(section) || !WholeNumber(section, n) || n < 0)
            continue;
        const std::string tname = plat::Utf8ToCp950(ini.ReadString(section, "GridTName", ""));
        const std::string cname = plat::Utf8ToCp950(ini.ReadString(section, "GridCName", ""));
        // A number already in names_ keeps its first names, while the caption in the grid's record
        // takes the file's text on each load.
        if (names_.count(n) == 0) {
            tagORDERNode node{};
            records::PutField(node.GridTName, tname);
            records::PutField(node.GridCName, cname);
            names_[n] = node;
        }
        if (TAG_CGRIDCFG* rec = Grid(n)) {
            rec->GridNo = static_cast<std::uint8_t>(n);
            records::PutField(rec->GridCName, cname);
        }
    }
}

void TGridConfig::SaveGridName()
{
    try {
        TMemIniFile ini(GridNamePath());
        for (const auto& [n, node] : names_) {
            ini.WriteString(std::to_string(n), "GridTName", plat::Cp950ToUtf8(records::FieldView(node.GridTName)));
            ini.WriteString(std::to_string(n), "GridCName", plat::Cp950ToUtf8(records::FieldView(node.GridCName)));
        }
        ini.UpdateFile();
    } catch (const Exception&) {
        ShowFailure("Failed to save GRIDTNAME.ini !");
    }
}

// Looks the template name up in the names file on each call, whereas GetGridTNameB uses the names
// in memory. A grid without a section leaves the buffer as it was, so the caller should set it
// beforehand.
const char* TGridConfig::GetGridTNameA(char* buffer, int grid) const
{
    if (grid >= GridCount || !FileExists(GridNamePath()))
        return CopyText(buffer, "dRPT");
    TMemIniFile ini(GridNamePath());
    const std::string section = std::to_string(grid);
    if (ini.SectionExists(section))
        return CopyText(buffer, plat::Utf8ToCp950(ini.ReadString(section, "GridTName", "")));
    return buffer;
}

const char* TGridConfig::GetGridTNameB(int grid, char* buffer) const
{
    if (grid >= GridCount)
        return CopyText(buffer, "dRPT");
    auto it = names_.find(grid);
    return it == names_.end() ? buffer : CopyName(buffer, it->second.GridTName);
}

// Numbers past the last grid get a general caption from the text callback, or an empty one without
// it. A grid with no name leaves the buffer unchanged, so vLoadDefaultGrid keeps the caption
// already in the record.
const char* TGridConfig::GetGridCName(int grid, char* buffer) const
{
    if (grid >= GridCount)
        return CopyText(buffer, text_ ? text_(57) : std::string());
    auto it = names_.find(grid);
    return it == names_.end() ? buffer : CopyName(buffer, it->second.GridCName);
}

// Answers -1 for a grid number out of range, so that it differs from a grid with no columns, which
// gives 0.
std::int32_t TGridConfig::GetCOLUMNCFGSizebyIndex(int grid) const
{
    if (grid < 0 || grid >= GridCount)
        return -1;
    const TList* columns = pool_[static_cast<std::size_t>(grid)].Columns;
    return columns ? columns->Count() : 0;
}

// The column index goes to the list unchecked here, so take it from below GetCOLUMNCFGSizebyIndex.
// The column still belongs to the grid and is gone after the next reload of its list.
COLUMNCFG* TGridConfig::GetCOLUMNCFGPtrbyIndex(int grid, int column) const
{
    if (grid < 0 || grid >= GridCount)
        return nullptr;
    const TList* columns = pool_[static_cast<std::size_t>(grid)].Columns;
    return columns ? static_cast<COLUMNCFG*>(columns->Items(column)) : nullptr;
}

void TGridConfig::AssignFont2Node(int grid, TFont* font, bool assign)
{
    TAG_CGRIDCFG* rec = Grid(grid);
    if (!font || !rec)
        return;
    if (!rec->FontObj)
        rec->FontObj = new TFont;
    if (assign)
        rec->FontObj->Assign(*font);
    // The block must be refreshed before the save, because WriteGridField reads the font from the
    // block and not from the font object.
    TransFont(rec->FontObj, &rec->Font);
    if (rec->Columns)
        SaveGridField2File(grid, rec->Columns, ",");
}

// Sets the caller's font from the defaults file and leaves the grid's record alone. To make the
// grid use and save it, pass the font on to AssignFont2Node.
bool TGridConfig::RestoreFontSet2MyFont(int grid, TFont* font) const
{
    if (grid < 0 || grid >= GridCount || !font)
        return false;
    const std::string path = folder_ + "/DEFGRIDFIELD.ini";
    if (!FileExists(path))
        return false;
    TMemIniFile ini(path);
    const std::string section = std::to_string(grid);
    if (!ini.SectionExists(section))
        return false;
    // A missing or malformed number keeps the font's own value.
    font->SetName(ini.ReadString(section, "FontName", ""));
    font->SetCharset(static_cast<BYTE>(ini.ReadInteger(section, "Charset", font->Charset())));
    font->SetColor(ini.ReadInteger(section, "Color", font->Color()));
    font->SetSize(ini.ReadInteger(section, "Size", font->Size()));
    // Styles start from an empty set, so a missing style key switches that style off, unlike
    // charset, color and size, which keep the font's value.
    TFontStyles style;
    if (ini.ReadInteger(section, "Bold", 0) != 0)
        style << fsBold;
    if (ini.ReadInteger(section, "Italic", 0) != 0)
        style << fsItalic;
    if (ini.ReadInteger(section, "StrikeOut", 0) != 0)
        style << fsStrikeOut;
    if (ini.ReadInteger(section, "Underline", 0) != 0)
        style << fsUnderline;
    font->SetStyle(style);
    return true;
}
