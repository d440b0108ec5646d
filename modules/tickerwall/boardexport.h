// The writers of "報價轉檔" and "匯出DDE檔案": a board's cells as CSV (RFC 4180, UTF-8 with a byte
// order mark so spreadsheets take it as UTF-8), an Office Open XML workbook, a web page and a
// word-processor document (HTML that a word processor opens). Every file is written to a
// temporary file beside the target and renamed over it, so a failed export leaves the previous
// file whole. Also the DDE link formula and the checks on what goes into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TAdvStringGrid;

namespace boardexport {

using TTexts = std::vector<std::vector<std::string>>;

// Every cell of the grid, row by row, the header row first.
TTexts GridTexts(const TAdvStringGrid& grid);

std::string CsvText(const TTexts& rows);
std::string HtmlText(const TTexts& rows, bool asDocument);

// The file kinds of the save dialog's filter, by its 1-based index.
enum TFileKind : int { Csv = 1, Workbook = 2, Document = 3, WebPage = 4 };
// False when the file cannot be written (the old file then stays as it was).
bool WriteFile(const std::string& path, TFileKind kind, const TTexts& rows);
// A workbook whose texts from row firstFormulaRow on that start with "=" are formulas.
bool WriteWorkbook(const std::string& path, const TTexts& rows, std::size_t firstFormulaRow);

// A DDE server name: letters and digits only, not empty.
bool IsDdeServerName(const std::string& name);
// What may stand in a link's item and topic: a symbol code or field key of letters, digits
// and ". _ -", at most 20 characters. Anything else could end the formula's quoted item.
bool IsLinkableText(const std::string& text);
// "=%s|%s!'%d_%d_%s'"; "" when the name, the key or the code does not pass the checks above.
std::string DdeFormula(const std::string& serverName, const std::string& fieldKey, std::uint16_t exchange,
                       std::uint16_t subExchange, const std::string& code);

} // namespace boardexport
