// "回報轉檔": the batch grid's texts saved as a file another program opens: a workbook (.xlsx),
// a Word-readable RTF table (the ".doc" the user names) or a web page. Every text is escaped for
// its format, so no grid text can change the document around it.
#pragma once

#include <string>
#include <vector>

class TAdvStringGrid;

namespace gridexport {

using TGridTexts = std::vector<std::vector<std::string>>;

// Every cell of the grid, the header row first, by row, without the empty rows at the end of the
// page; line breaks inside a cell become "\n".
TGridTexts GridTexts(const TAdvStringGrid& grid);
// One table; false when the file cannot be written.
bool WriteRtfTable(const std::string& path, const TGridTexts& rows);
bool WriteHtmlTable(const std::string& path, const TGridTexts& rows);
// The escaped form itself (HTML cells go through spreadsheet::HtmlEscaped).
std::string RtfEscaped(const std::string& utf8);

} // namespace gridexport
