#include "platform/net/spreadsheet.h"

#include "platform/net/zipfile.h"

#include <freexl.h>
#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string_view>
#include <sys/stat.h>

namespace spreadsheet {

namespace {

constexpr int kMaxRows = 1'048'576;
constexpr int kMaxCols = 16'384;

std::uint64_t Key(int row, int col)
{
    return (static_cast<std::uint64_t>(row) << 16) | static_cast<std::uint64_t>(col);
}

// Element and attribute names without their namespace prefix ("x:c" is "c").
std::string_view Local(const char* name)
{
    std::string_view n(name);
    const auto colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

pugi::xml_node Child(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && Local(c.name()) == name)
            return c;
    return {};
}

const char* Attr(pugi::xml_node node, std::string_view name)
{
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        if (Local(a.name()) == name)
            return a.value();
    return nullptr;
}

// The text of a string item: its own <t>, or its rich-text runs' <t> joined; phonetic runs
// (<rPh>) are a reading aid and no part of the value.
std::string StringItem(pugi::xml_node item)
{
    std::string text;
    for (pugi::xml_node c = item.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element)
            continue;
        const std::string_view name = Local(c.name());
        if (name == "t")
            text += c.child_value();
        else if (name == "r")
            if (pugi::xml_node t = Child(c, "t"))
                text += t.child_value();
    }
    return text;
}

// "B12" into row 12 and column 2; false for anything else or out of the sheet's bounds.
bool ParseReference(const char* ref, int& row, int& col)
{
    if (!ref)
        return false;
    int c = 0;
    int r = 0;
    const char* p = ref;
    while (*p >= 'A' && *p <= 'Z') {
        c = c * 26 + (*p - 'A' + 1);
        if (c > kMaxCols)
            return false;
        ++p;
    }
    if (c == 0 || *p < '1' || *p > '9')
        return false;
    while (*p >= '0' && *p <= '9') {
        r = r * 10 + (*p - '0');
        if (r > kMaxRows)
            return false;
        ++p;
    }
    if (*p)
        return false;
    row = r;
    col = c;
    return true;
}

bool ParseIndex(const char* text, long long limit, long long& value)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text, &end, 10);
    if (errno != 0 || !end || *end || v < 0 || v >= limit)
        return false;
    value = v;
    return true;
}

class TXlsxParts {
public:
    TXlsxParts(zipfile::TZipReader& zip, const Limits& limits) : zip_(zip), budget_(limits.maxUnpackedBytes) { }

    // false and tooLarge set when the part would pass the unpacked budget.
    bool Load(const std::string& name, pugi::xml_document& doc, bool& missing)
    {
        missing = false;
        const int index = zip_.Find(name);
        if (index < 0) {
            missing = true;
            return false;
        }
        const std::uint64_t stated = zip_.Entries()[static_cast<std::size_t>(index)].size;
        if (stated > budget_) {
            tooLarge = true;
            return false;
        }
        std::vector<std::uint8_t> bytes;
        if (!zip_.Read(index, budget_, &bytes)) {
            // Either broken or bigger than it said and over the budget.
            tooLarge = bytes.size() >= budget_;
            return false;
        }
        budget_ -= bytes.size();
        return doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default | pugi::parse_ws_pcdata,
                               pugi::encoding_utf8);
    }

    bool tooLarge = false;

private:
    zipfile::TZipReader& zip_;
    std::uint64_t budget_;
};

// A relationship target is relative to the folder of the part that names it, or absolute from
// the archive's root.
std::string ResolveTarget(const std::string& base, const char* target)
{
    const std::string t = target ? target : "";
    std::string path = !t.empty() && t[0] == '/' ? t.substr(1) : base + t;
    // Fold "a/../b" the way the package names its parts.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    std::string out;
    for (const std::string& p : parts)
        out += (out.empty() ? "" : "/") + p;
    return out;
}

TReadResult ReadXlsx(std::vector<std::uint8_t> bytes, const std::string& sheetName, TSheet* out, const Limits& limits)
{
    zipfile::TZipReader zip(std::move(bytes));
    if (!zip.Valid())
        return TReadResult::Malformed;
    TXlsxParts parts(zip, limits);
    auto failed = [&parts] { return parts.tooLarge ? TReadResult::TooLarge : TReadResult::Malformed; };
    bool missing = false;

    pugi::xml_document workbook;
    const std::string workbookPath = "xl/workbook.xml";
    if (!parts.Load(workbookPath, workbook, missing))
        return failed();
    pugi::xml_document rels;
    if (!parts.Load("xl/_rels/workbook.xml.rels", rels, missing))
        return failed();

    // Sheets in workbook order: name and relationship id.
    pugi::xml_node sheets = Child(Child(workbook, "workbook"), "sheets");
    std::string chosenId;
    std::string chosenName;
    bool first = true;
    for (pugi::xml_node s = sheets.first_child(); s; s = s.next_sibling()) {
        if (s.type() != pugi::node_element || Local(s.name()) != "sheet")
            continue;
        const char* name = Attr(s, "name");
        const char* id = Attr(s, "id");
        if (!name || !id)
            continue;
        if (first || sheetName == name) {
            chosenId = id;
            chosenName = name;
            first = false;
            if (sheetName == name)
                break;
        }
    }
    if (chosenId.empty())
        return TReadResult::Malformed;

    std::string sheetPath;
    std::string sharedPath;
    for (pugi::xml_node r = Child(rels, "Relationships").first_child(); r; r = r.next_sibling()) {
        if (r.type() != pugi::node_element || Local(r.name()) != "Relationship")
            continue;
        const char* id = Attr(r, "Id");
        const char* type = Attr(r, "Type");
        const char* target = Attr(r, "Target");
        if (!target)
            continue;
        if (id && chosenId == id)
            sheetPath = ResolveTarget("xl/", target);
        if (type && std::string_view(type).ends_with("/sharedStrings"))
            sharedPath = ResolveTarget("xl/", target);
    }
    if (sheetPath.empty())
        return TReadResult::Malformed;

    std::vector<std::string> shared;
    if (!sharedPath.empty()) {
        pugi::xml_document sst;
        if (!parts.Load(sharedPath, sst, missing) && !missing)
            return failed();
        for (pugi::xml_node si = Child(sst, "sst").first_child(); si; si = si.next_sibling()) {
            if (si.type() != pugi::node_element || Local(si.name()) != "si")
                continue;
            if (shared.size() >= limits.maxCells)
                return TReadResult::TooLarge;
            shared.push_back(StringItem(si));
        }
    }

    pugi::xml_document sheetDoc;
    if (!parts.Load(sheetPath, sheetDoc, missing))
        return failed();
    pugi::xml_node data = Child(Child(sheetDoc, "worksheet"), "sheetData");
    TSheet sheet;
    sheet.Name = chosenName;
    int rowNumber = 0;
    for (pugi::xml_node row = data.first_child(); row; row = row.next_sibling()) {
        if (row.type() != pugi::node_element || Local(row.name()) != "row")
            continue;
        long long r = 0;
        // A row without its number follows the one before.
        if (const char* rr = Attr(row, "r")) {
            if (!ParseIndex(rr, kMaxRows + 1, r) || r == 0)
                return TReadResult::Malformed;
        } else {
            r = rowNumber + 1;
        }
        if (r > kMaxRows)
            return TReadResult::Malformed;
        rowNumber = static_cast<int>(r);
        int colNumber = 0;
        for (pugi::xml_node c = row.first_child(); c; c = c.next_sibling()) {
            if (c.type() != pugi::node_element || Local(c.name()) != "c")
                continue;
            int cr = rowNumber;
            int cc = colNumber + 1;
            if (const char* ref = Attr(c, "r")) {
                if (!ParseReference(ref, cr, cc))
                    return TReadResult::Malformed;
            }
            if (cc > kMaxCols)
                return TReadResult::Malformed;
            colNumber = cc;
            const char* typeAttr = Attr(c, "t");
            const std::string_view type = typeAttr ? typeAttr : "n";
            pugi::xml_node v = Child(c, "v");
            std::string text;
            if (type == "s") {
                long long index = 0;
                if (!v)
                    continue;
                if (!ParseIndex(v.child_value(), static_cast<long long>(shared.size()), index))
                    return TReadResult::Malformed;
                text = shared[static_cast<std::size_t>(index)];
            } else if (type == "inlineStr") {
                if (pugi::xml_node is = Child(c, "is"))
                    text = StringItem(is);
            } else if (type == "b") {
                if (!v)
                    continue;
                text = std::string_view(v.child_value()) == "1" ? "True" : "False";
            } else if (type == "n") {
                if (!v)
                    continue;
                const char* raw = v.child_value();
                char* end = nullptr;
                const double value = std::strtod(raw, &end);
                if (!*raw || !end || *end)
                    return TReadResult::Malformed;
                text = NumberText(value);
            } else {
                // "str" (a formula's cached text), "e" (an error such as "#N/A"), "d" (a date text)
                if (!v)
                    continue;
                text = v.child_value();
            }
            if (text.empty())
                continue;
            if (sheet.CellCount() >= limits.maxCells)
                return TReadResult::TooLarge;
            sheet.Put(cr, cc, std::move(text));
        }
    }
    *out = std::move(sheet);
    return TReadResult::Ok;
}

// freexl keeps one handle per open file; closing it is owed even after a failed open.
struct TXlsHandle {
    const void* handle = nullptr;
    ~TXlsHandle()
    {
        if (handle)
            freexl_close(handle);
    }
};

TReadResult ReadXls(const std::string& path, const std::string& sheetName, TSheet* out, const Limits& limits)
{
    TXlsHandle xls;
    if (freexl_open(path.c_str(), &xls.handle) != FREEXL_OK)
        return TReadResult::Malformed;
    unsigned int count = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK || count == 0)
        return TReadResult::Malformed;
    unsigned short chosen = 0;
    std::string chosenName;
    for (unsigned int i = 0; i < count && i < 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(xls.handle, static_cast<unsigned short>(i), &name) != FREEXL_OK || !name)
            continue;
        if (i == 0)
            chosenName = name;
        if (sheetName == name) {
            chosen = static_cast<unsigned short>(i);
            chosenName = name;
            break;
        }
    }
    if (freexl_select_active_worksheet(xls.handle, chosen) != FREEXL_OK)
        return TReadResult::Malformed;
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.handle, &rows, &cols) != FREEXL_OK)
        return TReadResult::Malformed;
    if (static_cast<std::uint64_t>(rows) * cols > limits.maxGridPositions)
        return TReadResult::TooLarge;
    TSheet sheet;
    sheet.Name = chosenName;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK)
                return TReadResult::Malformed;
            std::string text;
            switch (value.type) {
            case FREEXL_CELL_INT:
                text = std::to_string(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = NumberText(value.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = value.value.text_value ? value.value.text_value : "";
                break;
            default:
                break;
            }
            if (text.empty())
                continue;
            if (sheet.CellCount() >= limits.maxCells)
                return TReadResult::TooLarge;
            sheet.Put(static_cast<int>(r) + 1, static_cast<int>(c) + 1, std::move(text));
        }
    *out = std::move(sheet);
    return TReadResult::Ok;
}

} // namespace

const std::string& TSheet::Text(int row, int col) const
{
    static const std::string empty;
    if (row < 1 || col < 1)
        return empty;
    auto it = cells_.find(Key(row, col));
    return it == cells_.end() ? empty : it->second;
}

void TSheet::Put(int row, int col, std::string text)
{
    if (row < 1 || col < 1 || row > kMaxRows || col > kMaxCols)
        return;
    if (text.empty()) {
        cells_.erase(Key(row, col));
        return;
    }
    cells_[Key(row, col)] = std::move(text);
    Rows = std::max(Rows, row);
    Cols = std::max(Cols, col);
}

void TSheet::Clear()
{
    cells_.clear();
    Rows = 0;
    Cols = 0;
}

std::string NumberText(double value)
{
    if (!std::isfinite(value))
        return "#NUM!";
    if (value == 0)
        return "0";
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    std::string text(buffer);
    const auto e = text.find('e');
    if (e != std::string::npos)
        text[e] = 'E';
    return text;
}

TReadResult ReadXlsxBytes(std::vector<std::uint8_t> bytes, const std::string& sheetName, TSheet* out,
                          const Limits& limits)
{
    if (!out)
        return TReadResult::Malformed;
    out->Clear();
    if (bytes.size() > limits.maxFileBytes)
        return TReadResult::TooLarge;
    return ReadXlsx(std::move(bytes), sheetName, out, limits);
}

TReadResult ReadSheet(const std::string& path, const std::string& sheetName, TSheet* out, const Limits& limits)
{
    if (!out)
        return TReadResult::Malformed;
    out->Clear();
    struct stat st { };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return TReadResult::NotFound;
    if (static_cast<std::uint64_t>(st.st_size) > limits.maxFileBytes)
        return TReadResult::TooLarge;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return TReadResult::NotFound;
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    if (in.gcount() < 4)
        return TReadResult::NotAWorkbook;
    static const unsigned char zipMagic[4] = {'P', 'K', 3, 4};
    static const unsigned char oleMagic[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    if (std::memcmp(magic, zipMagic, 4) == 0) {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (static_cast<std::size_t>(in.gcount()) != bytes.size())
            return TReadResult::NotFound;
        return ReadXlsx(std::move(bytes), sheetName, out, limits);
    }
    if (in.gcount() == 8 && std::memcmp(magic, oleMagic, 8) == 0) {
        in.close();
        return ReadXls(path, sheetName, out, limits);
    }
    return TReadResult::NotAWorkbook;
}

bool WriteXlsx(const std::string& path, const std::string& sheetName, const std::vector<std::vector<std::string>>& rows,
               std::string* error)
{
    return WriteXlsxWithFormulas(path, sheetName, rows, rows.size(), error);
}

bool WriteXlsxWithFormulas(const std::string& path, const std::string& sheetName,
                           const std::vector<std::vector<std::string>>& rows, std::size_t firstFormulaRow,
                           std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        std::remove(path.c_str());
        return false;
    };
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (!workbook)
        return fail("cannot create " + path);
    // A sheet name is at most 31 characters, without the few Excel keeps for references.
    std::string name;
    for (char ch : sheetName)
        if (!std::strchr("[]:*?/\\", ch))
            name += ch;
    if (name.empty() || name.size() > 31 || workbook_validate_sheet_name(workbook, name.c_str()) != LXW_NO_ERROR)
        name = "Sheet1";
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, name.c_str());
    if (!sheet) {
        workbook_close(workbook);
        return fail("cannot add a sheet");
    }
    for (std::size_t r = 0; r < rows.size() && r < static_cast<std::size_t>(kMaxRows); ++r)
        for (std::size_t c = 0; c < rows[r].size() && c < static_cast<std::size_t>(kMaxCols); ++c) {
            if (rows[r][c].empty())
                continue;
            // Excel holds at most 32,767 characters a cell.
            std::size_t n = std::min<std::size_t>(rows[r][c].size(), 32767);
            while (n < rows[r][c].size() && n > 0 && (static_cast<unsigned char>(rows[r][c][n]) & 0xC0) == 0x80)
                --n; // never half a character
            const std::string text = rows[r][c].substr(0, n);
            if (r >= firstFormulaRow && text.size() > 1 && text[0] == '=') {
                if (worksheet_write_formula(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(),
                                            nullptr) != LXW_NO_ERROR) {
                    workbook_close(workbook);
                    return fail("cannot write a formula");
                }
                continue;
            }
            if (worksheet_write_string(sheet, static_cast<lxw_row_t>(r), static_cast<lxw_col_t>(c), text.c_str(),
                                       nullptr) != LXW_NO_ERROR) {
                workbook_close(workbook);
                return fail("cannot write a cell");
            }
        }
    if (const lxw_error e = workbook_close(workbook); e != LXW_NO_ERROR)
        return fail(lxw_strerror(e));
    return true;
}

std::string HtmlEscaped(const std::string& utf8)
{
    std::string out;
    for (char ch : utf8) {
        switch (ch) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        case '\n':
            out += "<br>";
            break;
        default:
            out += ch;
        }
    }
    return out;
}

} // namespace spreadsheet
