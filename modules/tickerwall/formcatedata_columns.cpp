// TFormCateData: the column sets of the pages, the field map they give, the grid headers, and
// the grid fonts with their files.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/shared/syncfield.h"

#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/quotes/symbolfields.h"
#include "common/records/codepagetext.h"

#include "platform/core/atomicfile.h"
#include "platform/core/fileutils.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/fontdialog.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"

#include <QtWidgets/QHeaderView>

#include <cstdio>
#include <cstring>

namespace bk = boardkind;

namespace {

// The delimiter is added only where root lacks one, so AppRootDir may be stored with or without
// it.
std::string RootFile(const std::string& root, const char* relative)
{
    return IncludeTrailingPathDelimiter(root) + relative;
}

// Key of one column entry in a section: 0 gives "YItem000", 12 gives "YItem012". Both loaders cap
// their counts at kMaxColumns, so the highest index they ask for is 999 and the number keeps its
// three digits.
std::string ItemKey(int i)
{
    char key[16];
    std::snprintf(key, sizeof key, "YItem%03d", i);
    return key;
}

// Column counts come from a settings file: never more columns than a list can hold.
constexpr int kMaxColumns = 1000;

} // namespace

// Appends the default columns of a section to the list; entries already in it are left alone. The
// columns are allocated here and handed over as bare pointers, so the holder of the list must
// delete them, as ClearColumnList does for a page.
void TFormCateData::LoadFieldDefine(const std::string& section, TList* list)
{
    if (!list)
        return;
    const std::string path = RootFile(AppRootDir, "CustomLib/FieldDefine.ini");
    if (!FileExists(path)) {
        MessageBox(0, "並沒有預設的編輯欄位", "ERROR", MB_TOPMOST);
        return;
    }
    const TMemIniFile ini(path);
    // A section without entries borrows the keys of "PROFILE". Only the place they are read from
    // changes: the columns are still made with the name of the section that was asked for.
    std::string from = section;
    int count = ini.ReadInteger(section, "YItemCount", 0);
    if (count == 0) {
        from = "PROFILE";
        count = ini.ReadInteger(from, "YItemCount", 0);
    }
    // A negative count becomes 0 and adds nothing; 5000 becomes 1000.
    count = std::clamp(count, 0, kMaxColumns);
    for (int i = 0; i < count; ++i)
        list->Add(NewBoardColumn(section.c_str(), ini.ReadString(from, ItemKey(i), "").c_str(), i));
}

// Rereads one page's columns from the user's file. The checks, the count included, come before
// ClearColumnList, so a missing file, an unknown page or an empty section leaves the present
// columns in place.
void TFormCateData::LoadUserColumns(int pageIndex)
{
    const std::string path = RootFile(AppRootDir, "ChildForms/TickerWall/UserDefine.ini");
    // The index comes from a broadcast message: only pages that have a title are reloaded.
    if (!FileExists(path) || pageIndex < 0 || pageIndex >= MaxBoardPages || !Titles || pageIndex >= Titles->Count())
        return;
    const auto* title = static_cast<const TBoardTitle*>(Titles->Items(pageIndex));
    if (!title)
        return;
    const std::string section = records::FieldString(title->BoardName);
    const TMemIniFile ini(path);
    const int count = std::min(ini.ReadInteger(section, "YItemCount", 0), kMaxColumns);
    if (count <= 0)
        return;
    // If this page is on show, header cells of the grid still hold pointers to the columns deleted
    // here. ApplyColumnSet below has to follow, so that the header gets the new ones.
    ClearColumnList(pageIndex, nullptr);
    if (!Columns[pageIndex])
        Columns[pageIndex] = new TList;
    for (int i = 0; i < count; ++i)
        Columns[pageIndex]->Add(NewBoardColumn(section.c_str(), ini.ReadString(section, ItemKey(i), "").c_str(), i));
    // This reload answers a broadcast, so it sends none of its own. What gets laid out is the list
    // of PageIndex, the current page, even when pageIndex names another one.
    ApplyColumnSet(Columns[pageIndex], false, false);
}

// Deletes the page's columns except those that also stand in keep, then empties the list; the
// TList itself stays. With old columns A and B and a keep of B and C, only A is deleted and B
// stays valid for the new set.
void TFormCateData::ClearColumnList(int pageIndex, TList* keep)
{
    if (pageIndex < 0 || pageIndex >= MaxBoardPages || !Columns[pageIndex])
        return;
    TList* list = Columns[pageIndex];
    for (void* item : list->Items())
        if (!keep || keep->IndexOf(item) < 0)
            delete static_cast<TBoardColumn*>(item);
    list->Clear();
}

// Lays out the current page from its column set: field map, grid columns, headers and rows. With
// replace the page takes over the pointers in list, and ClearColumnList will delete them later, so
// the caller must not delete them as well. A null list means the page's own.
void TFormCateData::ApplyColumnSet(TList* list, bool notify, bool replace)
{
    if (PageIndex < 0 || PageIndex >= MaxBoardPages)
        PageIndex = 0;
    if (!Columns[PageIndex])
        Columns[PageIndex] = new TList;
    // A copy of the given list becomes the page's list.
    if (replace && list && list != Columns[PageIndex]) {
        ClearColumnList(PageIndex, list);
        for (void* item : list->Items())
            Columns[PageIndex]->Add(item);
        list = Columns[PageIndex];
    }
    if (!list)
        list = Columns[PageIndex];
    // Defaults of the kind for an empty list.
    if (list->Count() == 0 && CurrentTitle)
        LoadFieldDefine(records::FieldString(CurrentTitle->cWhichKind), list);
    TList* shown = Columns[PageIndex];
    // Counted only now, because the defaults may just have filled the list.
    ColumnCount = shown->Count();
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    // Every entry from scratch, with the dependents of its field.
    const bool optionSource = BoardKind == bk::OPTION || BoardKind == bk::OPTIONCHANGE1 ||
        BoardKind == bk::QuorOPTION || BoardKind == bk::EUREXOPTION || BoardKind == bk::OPTION2018 ||
        BoardKind == bk::OPTSTK2018;
    TSyncField plain(-1);
    TSyncOptionField option(-1);
    // Option kinds take the dependents from TSyncOptionField, the others from TSyncField. Both
    // objects live until the function ends, so the reference stays valid through the loop.
    TSyncField& source = optionSource ? static_cast<TSyncField&>(option) : plain;
    for (int id = 0; id < kColumnMapSize; ++id) {
        ColumnMapEntry& entry = *ColumnMap[std::size_t(id)];
        // Wipes what the previous set left; otherwise a field no longer on the page would still
        // point at its old grid column.
        entry.Shown = 0;
        entry.Column = entry.Column2 = -1;
        source.SetField(id);
        // At most 20 dependents are kept per field. DependentCount holds the capped number, and
        // slots beyond it may still carry ids of an earlier set, so read only up to the count.
        const int count = std::min<int>(source.Count(), 20);
        entry.DependentCount = static_cast<std::uint8_t>(count);
        for (int d = 0; d < count; ++d)
            entry.Dependents[d] = source.Dependents()[std::size_t(d)];
    }
    // Where each column's field is shown.
    for (void* item : shown->Items()) {
        const auto* column = static_cast<const TBoardColumn*>(item);
        // A key that is no quote field, or an id outside the map, is never written.
        if (!column || !column->Field || column->Field->Id < 0 || column->Field->Id >= kColumnMapSize)
            continue;
        // When two columns show the same field, the later one overwrites the entry and its index
        // is the one kept.
        ColumnMapEntry& entry = *ColumnMap[std::size_t(column->Field->Id)];
        // On a T board Shown stays 0, although the column index is recorded all the same.
        entry.Shown = IsTBoard() ? 0 : 1;
        entry.Column = entry.Column2 = column->Index;
        entry.FieldId = column->Field->Id;
        // Zeroing first and copying at most one byte less than the size keeps Key terminated, even
        // if Name fills its whole array.
        std::memset(entry.Key, 0, sizeof entry.Key);
        std::memcpy(entry.Key, column->Field->Name, std::min(sizeof entry.Key - 1, sizeof column->Field->Name));
    }
    // By kind.
    if (IsTBoard()) {
        // A T board gives up the client alignment set above; the other kinds keep it.
        plat::SetAlignOf(AdvColumnGrid1, alNone);
        InitOptionColumnWidths(shown);
        LayoutOptionColumns(shown, OptionSort);
        LayoutOptionChain();
    } else if (BoardKind == bk::WARN) {
        // One grid column more than the set has, for the status in front: five fields make
        // ColumnCount 6.
        ++ColumnCount;
        SetStatusColumnHeaders(AdvColumnGrid1, shown, ColumnCount);
        LayoutRows(false);
        RefreshRows();
    } else if (BoardKind == bk::OPTIONCHANGE1) {
        BuildStrikeBoard();
    } else {
        AdvColumnGrid1->SetColCount(ColumnCount);
        SetColumnHeaders(AdvColumnGrid1, shown, ColumnCount);
        RefreshRows();
    }
    // The page number sits above the low byte, which is 1: page 3 sends 3 * 256 + 1 = 769.
    if (notify && deskapi::Broadcasting)
        deskapi::Broadcasting(Owner(), static_cast<LPARAM>(PageIndex) * 256 + 1, 1);
    AutoSizeGrid(AdvColumnGrid1, ColumnSpacing);
    MDIChildResize();
}

namespace {

// The language library numbers the texts of every window in one range, and a field's key may
// name another window's text there (315, the time field, is a weekday of the message centre,
// kept in the library's part for the module windows). A heading takes the language's text
// unless it is one of those; then the field dictionary's own caption.
bool FieldHeadingText(std::int32_t id)
{
    // Without GetSector, or with no sector for the id, the language's text is accepted.
    const char* sector = tonguebox::GetSector ? tonguebox::GetSector(id) : nullptr;
    return !sector || std::strcmp(sector, "Modules") != 0;
}

// The dictionary's caption, converted from code page 950, is the fallback when the language
// library is not bound, the key belongs to another window, or its text is null or empty.
std::string FieldCaption(const records::TSymbolFieldDef* field)
{
    const std::string own = plat::Cp950ToUtf8(records::FieldView(field->Caption));
    if (tonguebox::GetString && FieldHeadingText(field->Key)) {
        const char* text = tonguebox::GetString(field->Key, 0);
        if (text && *text)
            return text;
    }
    return own;
}

} // namespace

namespace {

// The grid keeps row 0 when its rows go: the header of the last column set goes with them here.
void ClearHeaderRow(TAdvStringGrid* grid)
{
    // The loop runs over the old column count, so callers clear first and set the new count
    // afterwards.
    grid->SetRowCount(1);
    for (int c = 0; c < grid->ColCount(); ++c) {
        grid->SetObjects(c, 0, nullptr);
        grid->SetCells(c, 0, "");
    }
}

} // namespace

// Each header cell carries its TBoardColumn as object, a pointer to a column the page's list owns.
// An entry without a field or with a negative index leaves its cell blank, so grid column i still
// matches entry i of the list.
void TFormCateData::SetColumnHeaders(TAdvStringGrid* grid, TList* list, int count)
{
    ClearHeaderRow(grid);
    LabelInfo->Hide();
    LabelInfo->SetEnabled(false);
    grid->SetColCount(count);
    for (int i = 0; i < count && list && i < list->Count(); ++i) {
        auto* column = static_cast<TBoardColumn*>(list->Items(i));
        if (!column || column->Index < 0 || !column->Field)
            continue;
        grid->SetObjects(i, 0, column);
        const int id = column->Field->Id;
        // Ids up to 1000 get the translated caption; from 1001 on the field's Name is shown as it
        // is.
        grid->SetCells(i, 0, id < 1001 ? FieldCaption(column->Field) : std::string(column->Field->Name));
        // LabelInfo was hidden above and returns only when field 551 is among the columns.
        if (id == 551) {
            LabelInfo->Show();
            LabelInfo->SetEnabled(true);
        }
    }
}

// Like SetColumnHeaders, but shifted by the status column: entry i goes to grid column i + 1. With
// a count of 6, entries 0 to 4 fill columns 1 to 5.
void TFormCateData::SetStatusColumnHeaders(TAdvStringGrid* grid, TList* list, int count)
{
    ClearHeaderRow(grid);
    grid->SetColCount(count);
    grid->SetCells(0, 0, "顯示狀態");
    LabelInfo->Hide();
    LabelInfo->SetEnabled(false);
    for (int i = 0; list && i < list->Count() && i + 1 < count; ++i) {
        auto* column = static_cast<TBoardColumn*>(list->Items(i));
        if (!column || column->Index < 0 || !column->Field)
            continue;
        grid->SetObjects(i + 1, 0, column);
        grid->SetCells(i + 1, 0, FieldCaption(column->Field));
        if (column->Field->Id == 551) {
            LabelInfo->Show();
            LabelInfo->SetEnabled(true);
        }
    }
}

// Font.cfg, the file SaveFonts writes, is preferred; dFont.cfg serves when it does not exist. The
// present fonts are dropped only once the bytes are read, so a failed read keeps them.
void TFormCateData::LoadFonts()
{
    std::string path = RootFile(AppRootDir, "ChildForms/TickerWall/Font.cfg");
    if (!FileExists(path))
        path = RootFile(AppRootDir, "ChildForms/TickerWall/dFont.cfg");
    if (!FileExists(path))
        return;
    const auto bytes = plat::ReadWholeFile(path);
    if (!bytes)
        return;
    ClearFonts();
    Fonts = ParseFontFile(*bytes);
}

// An empty set is not written, so it cannot replace a file saved earlier.
void TFormCateData::SaveFonts()
{
    if (Fonts.empty())
        return;
    plat::WriteFileAtomic(RootFile(AppRootDir, "ChildForms/TickerWall/Font.cfg"), FontFileBytes(Fonts));
}

// The grid's Tag selects the font record; a negative tag means no record and nothing is done.
void TFormCateData::ApplyGridFont(TAdvStringGrid* grid, bool withDialog)
{
    if (!grid || grid->Tag() < 0)
        return;
    const auto tag = static_cast<std::int32_t>(grid->Tag());
    FontRecord* record = nullptr;
    for (FontRecord& f : Fonts)
        if (f.Tag == tag) {
            record = &f;
            break;
        }
    if (!record) {
        if (Fonts.empty())
            return;
        // A tag without a record starts from a copy of the first one. The pointer is taken after
        // push_back, which may move the whole vector.
        FontRecord copy = Fonts.front();
        copy.Tag = tag;
        Fonts.push_back(copy);
        record = &Fonts.back();
    }
    // The user edits the kind's record; a cancel keeps it as it was.
    if (withDialog) {
        TFontDialog dialog;
        dialog.Font.Name = FontRecordName(*record);
        dialog.Font.Size = record->Size;
        dialog.Font.Color = record->Color;
        // A flag counts as set only when it is exactly 1, and is stored back as 1 or 0.
        dialog.Font.Bold = record->Bold == 1;
        dialog.Font.Italic = record->Italic == 1;
        dialog.Font.Underline = record->Underline == 1;
        dialog.Font.StrikeOut = record->StrikeOut == 1;
        if (dialog.Execute(this)) {
            SetFontRecordName(*record, dialog.Font.Name);
            record->Size = dialog.Font.Size;
            record->Color = dialog.Font.Color;
            record->Bold = dialog.Font.Bold ? 1 : 0;
            record->Italic = dialog.Font.Italic ? 1 : 0;
            record->Underline = dialog.Font.Underline ? 1 : 0;
            record->StrikeOut = dialog.Font.StrikeOut ? 1 : 0;
        }
    }
    // Reached after a cancel too, so the grid shows the record's font either way.
    ApplyFontToGrid(*record);
}

// CellFont takes the whole record, including the colour, which a QFont cannot hold. The QFont
// starts from the grid's present font, so an empty name keeps the family in use.
void TFormCateData::ApplyFontToGrid(const FontRecord& record)
{
    CellFont.Name = FontRecordName(record);
    // QFont needs a point size above zero; 0 or less becomes 9.
    CellFont.Size = record.Size > 0 ? record.Size : 9;
    CellFont.Color = record.Color;
    CellFont.Bold = record.Bold == 1;
    CellFont.Italic = record.Italic == 1;
    CellFont.Underline = record.Underline == 1;
    CellFont.StrikeOut = record.StrikeOut == 1;
    QFont font = AdvColumnGrid1->font();
    if (!CellFont.Name.empty())
        font.setFamily(QString::fromStdString(CellFont.Name));
    font.setPointSize(CellFont.Size);
    font.setBold(CellFont.Bold);
    font.setItalic(CellFont.Italic);
    font.setUnderline(CellFont.Underline);
    font.setStrikeOut(CellFont.StrikeOut);
    AdvColumnGrid1->setFont(font);
    AdvColumnGrid1->horizontalHeader()->setFont(font);
}
