// Spreadsheets without Excel: one sheet of a workbook read as the texts of its cells (".xlsx"
// over libzip and pugixml, the old ".xls" of Excel 5 and later from its own compound document
// and BIFF5/BIFF8 records), and a plain ".xlsx" written over libxlsxwriter. A workbook is outside input: the reader bounds what it unpacks, how many cells it
// keeps and every index it follows, and a file it cannot make sense of is refused whole.
#pragma once

#include "platform/core/export.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace spreadsheet {

struct Limits {
    std::uint64_t maxFileBytes = 64ull << 20; // the workbook file itself
    std::uint64_t maxUnpackedBytes = 256ull << 20; // every part of an .xlsx unpacked, together
    std::size_t maxCells = 2'000'000; // cells holding a value
    // rows x columns the sheets of an .xls claim, all of them together, checked before any cell
    std::uint64_t maxGridPositions = 8'000'000;
};

// The cells that hold a value, by 1-based row and column; Rows and Cols are the used range (the
// last row and the last column that hold a value), 0 for a sheet without any.
class PLAT_API TSheet {
public:
    std::string Name;
    int Rows = 0;
    int Cols = 0;

    // The cell's text as Excel's value reads: numbers in their shortest form of up to 15
    // significant digits ("2330", "12.5"), booleans "True" or "False", errors as Excel writes
    // them ("#N/A"), a formula as its computed value; a number shown as a date as ISO text,
    // "2024-01-05", "13:45:00" or "2024-01-05 13:45:00" as its format shows date, time or both;
    // "" for an empty cell.
    const std::string& Text(int row, int col) const;
    void Put(int row, int col, std::string text);
    std::size_t CellCount() const { return cells_.size(); }
    void Clear();

private:
    std::unordered_map<std::uint64_t, std::string> cells_;
};

enum class TReadResult {
    Ok,
    NotFound, // no file, or it cannot be read
    NotAWorkbook, // neither a zip archive nor a compound document
    Malformed, // a part is missing or broken, an index points nowhere
    TooLarge, // over one of the limits, or more memory than there is
    Encrypted, // saved with a password to open it
};

// Reads the sheet named sheetName, or the first sheet when no sheet has that name. The format is
// told by the file's first bytes, not by its name. On any result but Ok the sheet is left empty;
// nothing a file holds makes these throw or loop.
PLAT_API TReadResult ReadSheet(const std::string& path, const std::string& sheetName, TSheet* out,
                               const Limits& limits = Limits());
// The same over an .xlsx or an .xls held in memory (the fuzz target's roads).
PLAT_API TReadResult ReadXlsxBytes(std::vector<std::uint8_t> bytes, const std::string& sheetName, TSheet* out,
                                   const Limits& limits = Limits());
PLAT_API TReadResult ReadXlsBytes(const std::vector<std::uint8_t>& bytes, const std::string& sheetName, TSheet* out,
                                  const Limits& limits = Limits());

// The text of a number cell: the shortest that reads back as the same value to 15 significant
// digits, without trailing zeros ("2330", "12.5", "1E+20").
PLAT_API std::string NumberText(double value);

// Writes rows of UTF-8 texts as the one sheet of a new .xlsx at path (replacing a file there).
// Texts that read as plain numbers stay texts: what a grid showed is what the file holds. A text
// is cut to Excel's 32,767 characters and the sheet name to 31 (both in UTF-16 units), each on a
// character's boundary.
PLAT_API bool WriteXlsx(const std::string& path, const std::string& sheetName,
                        const std::vector<std::vector<std::string>>& rows, std::string* error = nullptr);
// The same, except that from row firstFormulaRow (0-based) on a text starting with "=" is written
// as the cell's formula (the link sheets' DDE links), kept as it stands.
PLAT_API bool WriteXlsxWithFormulas(const std::string& path, const std::string& sheetName,
                                    const std::vector<std::vector<std::string>>& rows, std::size_t firstFormulaRow,
                                    std::string* error = nullptr);

// A cell's UTF-8 text for an HTML table: the five markup characters as entities, a line break
// as <br>.
PLAT_API std::string HtmlEscaped(const std::string& utf8);

} // namespace spreadsheet
