/*
 * Turns a grid's texts into plain rows of strings and writes such rows as a single table in an RTF
 * or HTML file. GridTexts produces the rows, and either writer takes them, composes the whole
 * document in memory with every cell escaped for its format, and passes it to WriteText, which
 * alone touches the disk. Nothing is kept between calls.
 */
#include "modules/bulkticket/gridexport.h"

#include "platform/core/textcodec.h"
#include "platform/net/spreadsheet.h"
#include "platform/ui/advstringgrid.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace gridexport {

namespace {

bool WriteText(const std::string& path, const std::string& text)
{
    // Binary mode keeps the line breaks as composed; a file already at path is emptied on opening.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        return false;
    out << text;
    // Closing before the test flushes the buffer, so a write that fails only at the end still
    // makes the result false.
    out.close();
    return static_cast<bool>(out);
}

} // namespace

TGridTexts GridTexts(const TAdvStringGrid& grid)
{
    TGridTexts rows;
    for (int r = 0; r < grid.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 0; c < grid.ColCount(); ++c) {
            std::string text = grid.Cells(c, r);
            std::string cell;
            for (std::size_t i = 0; i < text.size(); ++i) {
                // "A\r\nB" and "A\rB" both become "A\nB": the pair's second character is skipped,
                // so one break never counts twice.
                if (text[i] == '\r') {
                    cell += '\n';
                    if (i + 1 < text.size() && text[i + 1] == '\n')
                        ++i;
                } else {
                    cell += text[i];
                }
            }
            row.push_back(std::move(cell));
        }
        rows.push_back(std::move(row));
    }
    // The page's empty rows below the last order are no part of the report.
    while (rows.size() > 1 &&
           std::all_of(rows.back().begin(), rows.back().end(), [](const std::string& t) { return t.empty(); }))
        rows.pop_back();
    return rows;
}

std::string RtfEscaped(const std::string& utf8)
{
    // Plain ASCII stays, the RTF specials take a backslash, everything else is a \u control
    // word (a signed 16-bit number, with a "?" for readers that know no Unicode).
    std::string out;
    for (char16_t u : plat::Utf8ToUtf16(utf8)) {
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\n') {
            out += "\\line ";
        } else if (u >= 0x20 && u < 0x7F) {
            out += static_cast<char>(u);
        } else if (u < 0x20) {
            out += ' ';
        } else {
            out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?";
        }
    }
    return out;
}

bool WriteRtfTable(const std::string& path, const TGridTexts& rows)
{
    std::string text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil PMingLiU;}}\\uc1\n";
    for (const auto& row : rows) {
        text += "\\trowd";
        for (std::size_t c = 0; c < row.size(); ++c)
            text += "\\cellx" + std::to_string(1600 * (c + 1));
        text += "\n";
        for (const std::string& cell : row)
            text += "\\intbl " + RtfEscaped(cell) + "\\cell ";
        text += "\\row\n";
    }
    text += "}\n";
    return WriteText(path, text);
}

bool WriteHtmlTable(const std::string& path, const TGridTexts& rows)
{
    std::string text = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>BulkTicket</title></head>"
                       "<body>\n<table border=\"1\">\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        text += "<tr>";
        for (const std::string& cell : rows[r])
            text += (r == 0 ? "<th>" : "<td>") + spreadsheet::HtmlEscaped(cell) + (r == 0 ? "</th>" : "</td>");
        text += "</tr>\n";
    }
    text += "</table>\n</body></html>\n";
    return WriteText(path, text);
}

} // namespace gridexport
