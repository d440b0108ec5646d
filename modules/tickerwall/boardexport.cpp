/*
 * Turns a grid into rows of text and writes them in the format WriteFile picks by file kind. The
 * CSV and HTML builders return the whole file as one string for the atomic writer, while a
 * workbook takes its own route through a temporary file. DdeFormula only builds text; the text
 * becomes a live formula when its row is at or past WriteWorkbook's firstFormulaRow.
 */
#include "modules/tickerwall/boardexport.h"

#include "platform/core/atomicfile.h"
#include "platform/net/spreadsheet.h"
#include "platform/ui/advstringgrid.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <unistd.h>

namespace boardexport {

TTexts GridTexts(const TAdvStringGrid& grid)
{
    // A negative count is raised to zero first, since cast to size_t it would ask for a huge
    // vector.
    TTexts rows(static_cast<std::size_t>(std::max(grid.RowCount(), 0)));
    for (int r = 0; r < grid.RowCount(); ++r)
        for (int c = 0; c < grid.ColCount(); ++c)
            rows[std::size_t(r)].push_back(grid.Cells(c, r));
    return rows;
}

std::string CsvText(const TTexts& rows)
{
    std::string out = "\xEF\xBB\xBF";
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c)
                out += ',';
            const std::string& cell = row[c];
            // A cell goes out bare unless it holds a comma, a quote or a line break. Otherwise it
            // is wrapped and its quotes doubled: a,"b" becomes "a,""b""".
            if (cell.find_first_of(",\"\r\n") == std::string::npos) {
                out += cell;
                continue;
            }
            out += '"';
            for (char ch : cell) {
                if (ch == '"')
                    out += '"';
                out += ch;
            }
            out += '"';
        }
        out += "\r\n";
    }
    return out;
}

std::string HtmlText(const TTexts& rows, bool asDocument)
{
    std::string out = asDocument ? "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                   "xmlns:w=\"urn:schemas-microsoft-com:office:word\">\n"
                                 : "<!DOCTYPE html>\n<html>\n";
    out += "<head><meta charset=\"utf-8\">";
    if (asDocument)
        out += "<meta name=\"ProgId\" content=\"Word.Document\">";
    out += "<title>報價轉檔</title></head>\n<body>\n<table border=\"1\" cellspacing=\"0\">\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        out += "<tr>";
        const char* tag = r == 0 ? "th" : "td";
        for (const std::string& cell : rows[r])
            out += std::string("<") + tag + ">" + spreadsheet::HtmlEscaped(cell) + "</" + tag + ">";
        out += "</tr>\n";
    }
    out += "</table>\n</body>\n</html>\n";
    return out;
}

bool WriteWorkbook(const std::string& path, const TTexts& rows, std::size_t firstFormulaRow)
{
    if (path.empty())
        return false;
    // libxlsxwriter writes its own file: it goes beside the target first, then over it.
    const std::string temp = path + ".~" + std::to_string(::getpid());
    // The temporary name carries the process id, so two processes exporting to one path do not
    // write into the same file.
    if (!spreadsheet::WriteXlsxWithFormulas(temp, "TickerWall", rows, firstFormulaRow)) {
        std::remove(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

bool WriteFile(const std::string& path, TFileKind kind, const TTexts& rows)
{
    if (path.empty())
        return false;
    switch (kind) {
    case Csv:
        return plat::WriteFileAtomic(path, CsvText(rows));
    case Workbook:
        // The formula limit is one past the last row, so a cell that begins with "=" stays text
        // here.
        return WriteWorkbook(path, rows, rows.size());
    case Document:
        return plat::WriteFileAtomic(path, HtmlText(rows, true));
    case WebPage:
        return plat::WriteFileAtomic(path, HtmlText(rows, false));
    }
    return false;
}

bool IsDdeServerName(const std::string& name)
{
    if (name.empty())
        return false;
    // Read as unsigned char because isalnum is undefined for the negative values that bytes from
    // 0x80 up can have as plain char.
    for (unsigned char ch : name)
        if (!std::isalnum(ch))
            return false;
    return true;
}

bool IsLinkableText(const std::string& text)
{
    if (text.empty() || text.size() > 20)
        return false;
    for (unsigned char ch : text)
        if (!(std::isalnum(ch) || ch == '.' || ch == '_' || ch == '-'))
            return false;
    return true;
}

std::string DdeFormula(const std::string& serverName, const std::string& fieldKey, std::uint16_t exchange,
                       std::uint16_t subExchange, const std::string& code)
{
    if (!IsDdeServerName(serverName) || !IsLinkableText(fieldKey) || !IsLinkableText(code))
        return {};
    // Server ABC, key LAST, exchange 1, sub-exchange 2 and code X5 give =ABC|LAST!'1_2_X5'.
    return "=" + serverName + "|" + fieldKey + "!'" + std::to_string(exchange) + "_" + std::to_string(subExchange) +
        "_" + code + "'";
}

} // namespace boardexport
