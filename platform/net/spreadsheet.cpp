#include "platform/net/spreadsheet.h"

#include "platform/core/utf8.h"
#include "platform/net/zipfile.h"

#include <pugixml.hpp>
#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iconv.h>
#include <new>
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

// ---- Dates: one rule for both formats ----------------------------------------------------------
// A number cell whose format shows a date reads as the date Excel's value holds, as ISO text:
// "2024-01-05" for a date format, "13:45:00" for a time format, "2024-01-05 13:45:00" for both.

struct TDateKind {
    bool date = false;
    bool time = false;
    bool Any() const { return date || time; }
};

// The built-in number formats that show dates or times (the same ids in both formats).
TDateKind BuiltinDateKind(unsigned id)
{
    TDateKind k;
    switch (id) {
    case 14:
    case 15:
    case 16:
    case 17:
    case 27:
    case 28:
    case 29:
    case 30:
    case 31:
    case 36:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 57:
    case 58:
        k.date = true;
        break;
    case 18:
    case 19:
    case 20:
    case 21:
    case 32:
    case 33:
    case 34:
    case 35:
    case 45:
    case 46:
    case 47:
    case 55:
    case 56:
        k.time = true;
        break;
    case 22:
        k.date = k.time = true;
        break;
    default:
        break;
    }
    return k;
}

// What a format code shows, from its first section: y, d, e (an era year) and a month m make a
// date, h, s, AM/PM and elapsed times ("[h]") a time, where an m is the minutes. Quoted texts,
// escaped characters, colours and locales do not count.
TDateKind FormatDateKind(std::string_view code)
{
    bool y = false, m = false, h = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        const char ch = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
        if (ch == ';')
            break;
        if (ch == '"') {
            const auto close = code.find('"', i + 1);
            if (close == std::string_view::npos)
                break;
            i = close;
        } else if (ch == '\\' || ch == '_' || ch == '*') {
            ++i;
        } else if (ch == '[') {
            const auto close = code.find(']', i + 1);
            if (close == std::string_view::npos)
                break;
            if (i + 1 < close && std::strchr("hHmMsS", code[i + 1]))
                h = true; // elapsed hours, minutes or seconds
            i = close;
        } else if (code.substr(i).size() >= 7 &&
                   std::equal(code.begin() + static_cast<std::ptrdiff_t>(i),
                              code.begin() + static_cast<std::ptrdiff_t>(i) + 7, "general",
                              [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; })) {
            i += 6;
        } else if (ch == 'y' || ch == 'd') {
            y = true;
        } else if (ch == 'e') {
            if (i + 1 >= code.size() || (code[i + 1] != '+' && code[i + 1] != '-'))
                y = true;
            else
                ++i;
        } else if (ch == 'm') {
            m = true;
        } else if (ch == 'h' || ch == 's') {
            h = true;
        } else if (ch == 'a' && (code.substr(i, 5) == "AM/PM" || code.substr(i, 5) == "am/pm")) {
            h = true;
            i += 4;
        }
    }
    TDateKind k;
    k.time = h;
    k.date = y || (m && !h);
    return k;
}

// Days since 1970-01-01 of a civil date, and back (proleptic Gregorian).
long long DaysFromCivil(long long y, unsigned m, unsigned d)
{
    y -= m <= 2;
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d)
{
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

std::string DateText(double serial, bool date1904, TDateKind kind)
{
    // Excel shows no date before its epoch or after 9999-12-31.
    if (!std::isfinite(serial) || serial < 0 || serial >= (date1904 ? 2957004.0 : 2958466.0))
        return NumberText(serial);
    long long days = static_cast<long long>(std::floor(serial));
    long long seconds = std::llround((serial - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    char date[32] = "";
    if (date1904) {
        int y;
        unsigned m, d;
        CivilFromDays(DaysFromCivil(1904, 1, 1) + days, y, m, d);
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", y, m, d);
    } else if (days == 60) {
        std::snprintf(date, sizeof date, "1900-02-29"); // the leap day Excel counts in 1900
    } else {
        int y;
        unsigned m, d;
        CivilFromDays(DaysFromCivil(1899, 12, days < 60 ? 31 : 30) + days, y, m, d);
        std::snprintf(date, sizeof date, "%04d-%02u-%02u", y, m, d);
    }
    char time[32];
    std::snprintf(time, sizeof time, "%02lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60, seconds % 60);
    if (kind.date && kind.time)
        return std::string(date) + " " + time;
    return kind.date ? std::string(date) : std::string(time);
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

    // Dates counted from 1904 (old Mac workbooks) instead of 1900.
    bool date1904 = false;
    if (const char* d = Attr(Child(Child(workbook, "workbook"), "workbookPr"), "date1904"))
        date1904 = std::string_view(d) == "1" || std::string_view(d) == "true";

    std::string sheetPath;
    std::string sharedPath;
    std::string stylesPath;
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
        if (type && std::string_view(type).ends_with("/styles"))
            stylesPath = ResolveTarget("xl/", target);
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

    // Which cell formats show dates: the cell's style names a format record, whose number
    // format is a built-in one or one the workbook defines.
    std::vector<TDateKind> styleDates;
    if (!stylesPath.empty()) {
        pugi::xml_document styles;
        if (!parts.Load(stylesPath, styles, missing) && !missing)
            return failed();
        const pugi::xml_node root = Child(styles, "styleSheet");
        std::unordered_map<long long, TDateKind> custom;
        for (pugi::xml_node f = Child(root, "numFmts").first_child(); f; f = f.next_sibling()) {
            long long id = 0;
            if (f.type() == pugi::node_element && Local(f.name()) == "numFmt" &&
                ParseIndex(Attr(f, "numFmtId"), 1 << 16, id))
                custom[id] = FormatDateKind(Attr(f, "formatCode") ? Attr(f, "formatCode") : "");
        }
        for (pugi::xml_node xf = Child(root, "cellXfs").first_child(); xf; xf = xf.next_sibling()) {
            if (xf.type() != pugi::node_element || Local(xf.name()) != "xf")
                continue;
            if (styleDates.size() >= limits.maxCells)
                return TReadResult::TooLarge;
            long long id = 0;
            TDateKind kind;
            if (ParseIndex(Attr(xf, "numFmtId"), 1 << 16, id)) {
                auto it = custom.find(id);
                kind = it != custom.end() ? it->second : BuiltinDateKind(static_cast<unsigned>(id));
            }
            styleDates.push_back(kind);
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
            // An empty cached value (a formula not yet computed) is an empty text.
            if (v && !*v.child_value())
                v = {};
            TDateKind dateKind;
            if (const char* style = Attr(c, "s")) {
                long long index = 0;
                if (ParseIndex(style, static_cast<long long>(styleDates.size()), index))
                    dateKind = styleDates[static_cast<std::size_t>(index)];
            }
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
                if (!end || *end)
                    return TReadResult::Malformed;
                text = dateKind.Any() ? DateText(value, date1904, dateKind) : NumberText(value);
            } else if (type == "d") {
                // An ISO 8601 date text: the same form as a date number reads.
                if (!v)
                    continue;
                text = v.child_value();
                if (text.size() > 19)
                    text.resize(19);
                if (text.size() > 10 && text[10] == 'T')
                    text[10] = ' ';
                if (dateKind.date && !dateKind.time && text.size() > 10)
                    text.resize(10);
            } else {
                // "str" (a formula's cached text), "e" (an error such as "#N/A")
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

// ---- UTF-16 -----------------------------------------------------------------------------------

// UTF-16 code units into UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromUtf16(const std::vector<std::uint16_t>& units)
{
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            plat::AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            plat::AppendUtf8(out, 0xFFFD);
        } else {
            plat::AppendUtf8(out, u);
        }
    }
    return out;
}

// ---- The compound document around an .xls --------------------------------------------------------

std::uint16_t U16(const std::uint8_t* p)
{
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t U32(const std::uint8_t* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
        (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The streams of a compound document held in memory. Every chain it follows is bounded by the
// sectors the file really has, so what it allocates never passes a few times the file's size.
// Read here rather than through Debian's libgsf: the workbook reader needs only this much of the
// format, libgsf would bring GLib's object system and libxml2 into the workbook library, and its
// own compound-document reader has had allocation faults of its own with such files.
class TCompoundFile {
public:
    explicit TCompoundFile(const std::vector<std::uint8_t>& bytes) : d_(bytes) { }

    bool Open()
    {
        if (d_.size() < 512)
            return false;
        const unsigned shift = U16(&d_[0x1E]);
        if (U16(&d_[0x1C]) != 0xFFFE || (shift != 9 && shift != 12) || U16(&d_[0x20]) != 6)
            return false;
        sector_ = std::size_t{1} << shift;
        // The sectors after the header, the last maybe cut short.
        sectors_ = d_.size() > sector_ ? (d_.size() - 1) / sector_ : 0;
        version3_ = shift == 9;
        cutoff_ = U32(&d_[0x38]);
        const std::uint32_t fatCount = U32(&d_[0x2C]);
        if (fatCount > sectors_)
            return false;
        // The FAT's own sectors: 109 in the header, the rest along the DIFAT chain.
        std::vector<std::uint32_t> fatSectors;
        for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(U32(&d_[0x4C + 4 * i]));
        std::uint32_t difat = U32(&d_[0x44]);
        std::size_t steps = 0;
        while (fatSectors.size() < fatCount) {
            if (difat >= sectors_ || ++steps > sectors_)
                return false;
            const std::uint8_t* s = Sector(difat);
            if (!s)
                return false;
            const std::size_t per = sector_ / 4 - 1;
            for (std::size_t i = 0; i < per && fatSectors.size() < fatCount; ++i)
                fatSectors.push_back(U32(s + 4 * i));
            difat = U32(s + 4 * per);
        }
        fat_.reserve(fatSectors.size() * (sector_ / 4));
        for (std::uint32_t s : fatSectors) {
            const std::uint8_t* p = s < sectors_ ? Sector(s) : nullptr;
            if (!p)
                return false;
            for (std::size_t i = 0; i < sector_ / 4; ++i)
                fat_.push_back(U32(p + 4 * i));
        }
        std::vector<std::uint8_t> dir;
        if (!Chain(fat_, U32(&d_[0x30]), SIZE_MAX, false, &dir) || dir.size() < 128)
            return false;
        for (std::size_t off = 0; off + 128 <= dir.size(); off += 128) {
            TEntry e;
            const std::uint8_t* p = &dir[off];
            const unsigned nameBytes = std::min<unsigned>(U16(p + 0x40), 64);
            for (unsigned i = 0; i + 1 < nameBytes; i += 2)
                if (const std::uint16_t u = U16(p + i))
                    e.name += u < 0x80 ? static_cast<char>(std::tolower(u)) : '?';
            e.type = p[0x42];
            e.start = U32(p + 0x74);
            e.size = U32(p + 0x78) | (version3_ ? 0 : static_cast<std::uint64_t>(U32(p + 0x7C)) << 32);
            entries_.push_back(std::move(e));
        }
        if (entries_.empty() || entries_[0].type != 5)
            return false;
        const std::uint32_t miniFatStart = U32(&d_[0x3C]);
        if (miniFatStart != kEnd) {
            std::vector<std::uint8_t> mf;
            if (!Chain(fat_, miniFatStart, SIZE_MAX, false, &mf))
                return false;
            for (std::size_t i = 0; i + 4 <= mf.size(); i += 4)
                miniFat_.push_back(U32(&mf[i]));
        }
        return true;
    }

    // The stream of that name (lower case) in the document, whole; false when there is none or
    // its chain is broken.
    bool Stream(const std::string& name, std::vector<std::uint8_t>* out, bool* missing)
    {
        *missing = false;
        for (const TEntry& e : entries_) {
            if (e.type != 2 || e.name != name)
                continue;
            if (e.size > d_.size())
                return false; // a stream is never bigger than the file holding it
            const std::size_t size = static_cast<std::size_t>(e.size);
            if (e.size >= cutoff_)
                return Chain(fat_, e.start, size, false, out);
            if (!miniLoaded_) {
                miniLoaded_ = true;
                if (entries_[0].size > d_.size() ||
                    !Chain(fat_, entries_[0].start, static_cast<std::size_t>(entries_[0].size), false, &mini_))
                    return false;
            }
            return Chain(miniFat_, e.start, size, true, out);
        }
        *missing = true;
        return false;
    }

    bool Has(const std::string& name) const
    {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const TEntry& e) { return e.type == 2 && e.name == name; });
    }

private:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE;
    struct TEntry {
        std::string name;
        unsigned type = 0;
        std::uint32_t start = kEnd;
        std::uint64_t size = 0;
    };

    const std::uint8_t* Sector(std::uint32_t s) const
    {
        const std::size_t off = (static_cast<std::size_t>(s) + 1) * sector_;
        return off + sector_ <= d_.size() ? &d_[off] : nullptr;
    }

    // Follows a chain from start, up to want bytes (all of it for SIZE_MAX); a chain longer
    // than the sectors there are loops, and one shorter than want is cut.
    bool Chain(const std::vector<std::uint32_t>& table, std::uint32_t start, std::size_t want, bool mini,
               std::vector<std::uint8_t>* out) const
    {
        out->clear();
        const std::size_t unit = mini ? 64 : sector_;
        const std::size_t count = mini ? mini_.size() / 64 : sectors_;
        std::uint32_t s = start;
        std::size_t steps = 0;
        while (s != kEnd && out->size() < want) {
            if (s >= table.size() || s >= count || ++steps > count)
                return false;
            const std::uint8_t* p = mini ? &mini_[static_cast<std::size_t>(s) * 64] : Sector(s);
            if (!p) {
                // The file's last sector may be cut short where the stream ends inside it.
                const std::size_t off = (static_cast<std::size_t>(s) + 1) * sector_;
                if (want == SIZE_MAX || off >= d_.size() || out->size() + (d_.size() - off) < want)
                    return false;
                out->insert(out->end(), d_.begin() + static_cast<std::ptrdiff_t>(off), d_.end());
                break;
            }
            out->insert(out->end(), p, p + unit);
            s = table[s];
        }
        if (want == SIZE_MAX)
            return true;
        if (out->size() < want)
            return false;
        out->resize(want);
        return true;
    }

    const std::vector<std::uint8_t>& d_;
    std::size_t sector_ = 512;
    std::size_t sectors_ = 0;
    bool version3_ = true;
    std::uint64_t cutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> miniFat_;
    std::vector<TEntry> entries_;
    bool miniLoaded_ = false;
    std::vector<std::uint8_t> mini_;
};

// ---- BIFF8 and BIFF5 records -------------------------------------------------------------------

struct TRecord {
    std::uint16_t id = 0;
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

// The records of a workbook stream, one after the other; false at the stream's end or at a
// record cut short (broken set then).
constexpr std::uint16_t kContinueId = 0x003C;

class TRecords {
public:
    TRecords(const std::vector<std::uint8_t>& stream, std::size_t pos) : s_(stream), pos_(pos) { }
    bool Next(TRecord& r)
    {
        if (pos_ + 4 > s_.size()) {
            broken = pos_ != s_.size();
            return false;
        }
        r.id = U16(&s_[pos_]);
        r.size = U16(&s_[pos_ + 2]);
        if (pos_ + 4 + r.size > s_.size()) {
            broken = true;
            return false;
        }
        r.data = r.size ? &s_[pos_ + 4] : nullptr;
        pos_ += 4 + r.size;
        return true;
    }
    // The next record's id, 0 at the end.
    std::uint16_t PeekId() const { return pos_ + 4 <= s_.size() ? U16(&s_[pos_]) : 0; }
    // Adds the CONTINUE records that follow to c; false when one of them runs past the stream.
    template <typename Continued>
    bool AddContinues(Continued& c)
    {
        TRecord r;
        while (PeekId() == kContinueId) {
            if (!Next(r))
                return false;
            c.Add(r.data, r.size);
        }
        return true;
    }
    std::size_t Pos() const { return pos_; }
    bool broken = false;

private:
    const std::vector<std::uint8_t>& s_;
    std::size_t pos_;
};

enum : std::uint16_t {
    kBof = 0x0809,
    kEof = 0x000A,
    kBoundSheet = 0x0085,
    kSst = 0x00FC,
    kFormat = 0x041E,
    kXf = 0x00E0,
    kDateMode = 0x0022,
    kCodePage = 0x0042,
    kFilePass = 0x002F,
    kDimensions = 0x0200,
    kLabelSst = 0x00FD,
    kLabel = 0x0204,
    kRString = 0x00D6,
    kNumber = 0x0203,
    kRk = 0x027E,
    kMulRk = 0x00BD,
    kBoolErr = 0x0205,
    kFormula = 0x0006,
    kString = 0x0207,
};

// A record's data and the CONTINUE records after it, read as one with BIFF8's rule for texts: a
// text's characters that go on in the next record start there with their own flags byte.
class TContinued {
public:
    void Add(const std::uint8_t* data, std::size_t size) { segments_.push_back({data, size}); }

    bool Byte(std::uint8_t& b)
    {
        if (!Settle())
            return false;
        b = segments_[seg_].first[off_++];
        return true;
    }
    bool Word(std::uint16_t& w)
    {
        std::uint8_t lo, hi;
        if (!Byte(lo) || !Byte(hi))
            return false;
        w = static_cast<std::uint16_t>(lo | (hi << 8));
        return true;
    }
    bool Dword(std::uint32_t& v)
    {
        std::uint16_t lo, hi;
        if (!Word(lo) || !Word(hi))
            return false;
        v = lo | (static_cast<std::uint32_t>(hi) << 16);
        return true;
    }
    bool Skip(std::uint64_t n)
    {
        while (n > 0) {
            if (!Settle())
                return false;
            const std::size_t take =
                static_cast<std::size_t>(std::min<std::uint64_t>(n, segments_[seg_].second - off_));
            off_ += take;
            n -= take;
        }
        return true;
    }
    // Up to n plain bytes (BIFF5's texts, which go on in the next record without a flags byte).
    void Bytes(std::size_t n, std::string& out)
    {
        while (out.size() < n && Settle()) {
            const std::size_t take = std::min(n - out.size(), segments_[seg_].second - off_);
            out.append(reinterpret_cast<const char*>(segments_[seg_].first + off_), take);
            off_ += take;
        }
    }
    // An XLUnicodeRichExtendedString (rich) or an XLUnicodeString.
    bool Text(std::string& out, bool rich)
    {
        std::uint16_t count = 0;
        std::uint8_t flags = 0;
        if (!Word(count) || !Byte(flags))
            return false;
        std::uint16_t runs = 0;
        std::uint32_t extra = 0;
        if (rich && (flags & 0x08) && !Word(runs))
            return false;
        if (rich && (flags & 0x04) && !Dword(extra))
            return false;
        std::vector<std::uint16_t> units;
        units.reserve(count);
        bool high = flags & 0x01;
        while (units.size() < count) {
            if (off_ == Size()) {
                // The characters go on in the next record, under a flags byte of their own.
                if (seg_ + 1 >= segments_.size())
                    return false;
                ++seg_;
                off_ = 0;
                std::uint8_t f = 0;
                if (!Byte(f))
                    return false;
                high = f & 0x01;
                continue;
            }
            const std::uint8_t* p = segments_[seg_].first;
            if (high) {
                if (off_ + 2 > Size())
                    return false;
                units.push_back(U16(p + off_));
                off_ += 2;
            } else {
                units.push_back(p[off_++]);
            }
        }
        out = Utf8FromUtf16(units);
        return Skip(4ull * runs) && Skip(extra);
    }

private:
    std::size_t Size() const { return seg_ < segments_.size() ? segments_[seg_].second : 0; }
    bool Settle()
    {
        while (seg_ < segments_.size() && off_ >= segments_[seg_].second) {
            ++seg_;
            off_ = 0;
        }
        return seg_ < segments_.size();
    }
    std::vector<std::pair<const std::uint8_t*, std::size_t>> segments_;
    std::size_t seg_ = 0;
    std::size_t off_ = 0;
};

std::string ErrorText(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    default:
        return "#N/A";
    }
}

double RkValue(std::uint32_t rk)
{
    double v;
    if (rk & 0x02) {
        v = static_cast<double>(static_cast<std::int32_t>(rk) >> 2);
    } else {
        const std::uint64_t bits = static_cast<std::uint64_t>(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&v, &bits, sizeof v);
    }
    return rk & 0x01 ? v / 100 : v;
}

double Float64(const std::uint8_t* p)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

struct TXlsSheetInfo {
    std::uint32_t pos = 0;
    std::string name;
};

// What the workbook's globals give the cells: the shared texts, which formats show dates, and
// the date system.
// An Excel 5/95 workbook's byte texts in its code page (CODEPAGE record) into UTF-8; bytes the
// code page does not know read as U+FFFD, and a code page iconv does not know as Latin-1.
std::string CodePageText(const std::uint8_t* p, std::size_t n, unsigned codePage)
{
    std::string name;
    switch (codePage) {
    case 367:
        name = "ASCII";
        break;
    case 10000:
        name = "MACINTOSH";
        break;
    case 32768:
        name = "MACINTOSH";
        break;
    case 32769:
        name = "CP1252";
        break;
    case 1200:
        name = "UTF-16LE";
        break;
    default:
        name = "CP" + std::to_string(codePage);
        break;
    }
    std::string out;
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        for (std::size_t i = 0; i < n; ++i)
            plat::AppendUtf8(out, p[i]);
        return out;
    }
    char* in = const_cast<char*>(reinterpret_cast<const char*>(p));
    std::size_t inLeft = n;
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t rc = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
            plat::AppendUtf8(out, 0xFFFD); // a byte the code page does not know, or a cut character
            ++in;
            --inLeft;
        }
    }
    iconv_close(cd);
    return out;
}

struct TXlsGlobals {
    bool biff8 = true; // else BIFF5 (Excel 5/95): texts in the code page, no shared texts
    unsigned codePage = 1252;
    std::vector<TXlsSheetInfo> sheets; // worksheets in workbook order
    std::vector<std::string> shared;
    std::unordered_map<unsigned, std::string> formats;
    std::vector<unsigned> xfFormats; // number format id by format record index
    bool date1904 = false;

    // A text of a cell record at p (n bytes left): BIFF8's XLUnicodeString, or BIFF5's byte
    // string after a 16-bit (wide) or 8-bit length.
    bool Text(const std::uint8_t* p, std::size_t n, bool wide, std::string& out) const
    {
        TContinued c;
        c.Add(p, n);
        return Text(c, wide, out);
    }
    // The same over a record and its CONTINUE records. A BIFF5 text whose length runs past what
    // the records hold keeps the bytes they do hold, as other readers of these files do.
    bool Text(TContinued& c, bool wide, std::string& out) const
    {
        if (biff8)
            return c.Text(out, false);
        std::uint8_t lo = 0, hi = 0;
        if (!c.Byte(lo) || (wide && !c.Byte(hi)))
            return false;
        std::string bytes;
        c.Bytes(static_cast<std::size_t>(lo | (hi << 8)), bytes);
        out = CodePageText(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), codePage);
        return true;
    }

    TDateKind DateKind(unsigned xf) const
    {
        if (xf >= xfFormats.size())
            return {};
        const unsigned id = xfFormats[xf];
        auto it = formats.find(id);
        return it != formats.end() ? FormatDateKind(it->second) : BuiltinDateKind(id);
    }
    std::string NumberCell(unsigned xf, double v) const
    {
        const TDateKind k = DateKind(xf);
        return k.Any() ? DateText(v, date1904, k) : NumberText(v);
    }
};

// Reads the globals substream, whose BOF opens the stream.
TReadResult ReadXlsGlobals(const std::vector<std::uint8_t>& stream, const Limits& limits, TXlsGlobals& g)
{
    TRecords records(stream, 0);
    TRecord r;
    if (!records.Next(r) || r.id != kBof || r.size < 4 || (U16(r.data) != 0x0600 && U16(r.data) != 0x0500) ||
        U16(r.data + 2) != 0x0005)
        return TReadResult::Malformed;
    g.biff8 = U16(r.data) == 0x0600;
    std::size_t cellBudget = limits.maxCells;
    while (records.Next(r)) {
        switch (r.id) {
        case kEof:
            return g.sheets.empty() ? TReadResult::Malformed : TReadResult::Ok;
        case kFilePass:
            return TReadResult::Encrypted;
        case kDateMode:
            if (r.size >= 2)
                g.date1904 = U16(r.data) == 1;
            break;
        case kCodePage:
            if (r.size >= 2)
                g.codePage = U16(r.data);
            break;
        case kBoundSheet: {
            if (r.size < 8)
                return TReadResult::Malformed;
            if (r.data[5] != 0) // charts, macro sheets: no cells to read
                break;
            if (!g.biff8) {
                std::string name;
                if (!g.Text(r.data + 6, r.size - 6, false, name))
                    return TReadResult::Malformed;
                g.sheets.push_back({U32(r.data), std::move(name)});
                break;
            }
            TContinued c;
            c.Add(r.data + 6, r.size - 6);
            std::uint8_t count = 0, flags = 0;
            if (!c.Byte(count) || !c.Byte(flags))
                return TReadResult::Malformed;
            const std::size_t width = (flags & 1) ? 2 : 1;
            if (r.size < 8 + width * count)
                return TReadResult::Malformed;
            std::vector<std::uint16_t> units;
            for (std::size_t i = 0; i < count; ++i)
                units.push_back(width == 2 ? U16(r.data + 8 + 2 * i) : r.data[8 + i]);
            g.sheets.push_back({U32(r.data), Utf8FromUtf16(units)});
            break;
        }
        case kFormat: {
            if (r.size < 2)
                return TReadResult::Malformed;
            std::string code;
            if (!g.Text(r.data + 2, r.size - 2, g.biff8, code))
                return TReadResult::Malformed;
            g.formats[U16(r.data)] = std::move(code);
            break;
        }
        case kXf:
            if (r.size < 4)
                return TReadResult::Malformed;
            g.xfFormats.push_back(U16(r.data + 2));
            break;
        case kSst: {
            if (r.size < 8)
                return TReadResult::Malformed;
            // The counts it states are not trusted: the texts are counted as they are read.
            const std::uint32_t unique = U32(r.data + 4);
            TContinued c;
            c.Add(r.data + 8, r.size - 8);
            if (!records.AddContinues(c))
                return TReadResult::Malformed;
            for (std::uint32_t i = 0; i < unique; ++i) {
                if (g.shared.size() >= cellBudget)
                    return TReadResult::TooLarge;
                std::string text;
                if (!c.Text(text, true))
                    return TReadResult::Malformed;
                g.shared.push_back(std::move(text));
            }
            break;
        }
        default:
            break;
        }
    }
    return TReadResult::Malformed;
}

// Walks each worksheet's substream once, in stream order, adding up the grids their DIMENSIONS
// records claim; false with the result when the substreams are broken or together over the limit.
TReadResult CheckXlsClaims(const std::vector<std::uint8_t>& stream, const TXlsGlobals& g, const Limits& limits)
{
    std::vector<std::uint32_t> starts;
    for (const TXlsSheetInfo& s : g.sheets)
        starts.push_back(s.pos);
    std::sort(starts.begin(), starts.end());
    std::uint64_t claimed = 0;
    std::size_t walkedTo = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (i > 0 && starts[i] == starts[i - 1])
            continue; // the same substream named twice: already counted
        if (starts[i] < walkedTo || starts[i] >= stream.size())
            return TReadResult::Malformed; // substreams overlap or lie outside the stream
        TRecords records(stream, starts[i]);
        TRecord r;
        if (!records.Next(r) || r.id != kBof)
            return TReadResult::Malformed;
        int depth = 1;
        while (depth > 0 && records.Next(r)) {
            if (r.id == kBof)
                ++depth;
            else if (r.id == kEof)
                --depth;
            else if (r.id == kDimensions && depth == 1 && r.size >= 8) {
                // The last row and column, each plus one: 32-bit rows in BIFF8, 16-bit in BIFF5.
                const bool wideRows = r.size >= 14;
                const std::uint64_t rows = wideRows ? U32(r.data + 4) : U16(r.data + 2);
                const std::uint64_t cols = wideRows ? U16(r.data + 10) : U16(r.data + 6);
                claimed += rows * cols;
                if (claimed > limits.maxGridPositions)
                    return TReadResult::TooLarge;
            }
        }
        if (depth > 0)
            return TReadResult::Malformed;
        walkedTo = records.Pos();
    }
    return TReadResult::Ok;
}

// Reads the cells of the worksheet whose substream starts at pos.
TReadResult ReadXlsCells(const std::vector<std::uint8_t>& stream, std::uint32_t pos, const TXlsGlobals& g,
                         const Limits& limits, TSheet& sheet)
{
    TRecords records(stream, pos);
    TRecord r;
    if (!records.Next(r) || r.id != kBof || r.size < 4 || U16(r.data + 2) != 0x0010)
        return TReadResult::Malformed;
    auto put = [&](unsigned row, unsigned col, std::string text) {
        if (col >= static_cast<unsigned>(kMaxCols))
            return TReadResult::Malformed;
        if (text.empty())
            return TReadResult::Ok;
        if (sheet.CellCount() >= limits.maxCells)
            return TReadResult::TooLarge;
        sheet.Put(static_cast<int>(row) + 1, static_cast<int>(col) + 1, std::move(text));
        return TReadResult::Ok;
    };
    int depth = 1;
    // A formula whose result is a text takes it from the STRING record that follows it.
    bool awaitingString = false;
    unsigned stringRow = 0, stringCol = 0;
    while (records.Next(r)) {
        if (r.id == kBof) {
            ++depth;
            continue;
        }
        if (r.id == kEof) {
            if (--depth == 0)
                break;
            continue;
        }
        if (depth > 1)
            continue; // a chart's records inside the sheet
        TReadResult result = TReadResult::Ok;
        const bool cell = r.id == kLabelSst || r.id == kLabel || r.id == kRString || r.id == kNumber || r.id == kRk ||
            r.id == kMulRk || r.id == kBoolErr || r.id == kFormula;
        if (cell && r.size < 6)
            return TReadResult::Malformed;
        if (cell || r.id == kEof)
            awaitingString = false;
        const unsigned row = cell ? U16(r.data) : 0;
        const unsigned col = cell ? U16(r.data + 2) : 0;
        const unsigned xf = cell ? U16(r.data + 4) : 0;
        switch (r.id) {
        case kLabelSst: {
            if (r.size < 10)
                return TReadResult::Malformed;
            const std::uint32_t index = U32(r.data + 6);
            if (index >= g.shared.size())
                return TReadResult::Malformed;
            result = put(row, col, g.shared[index]);
            break;
        }
        case kLabel:
        case kRString: {
            // A text longer than a record holds goes on in CONTINUE records.
            TContinued c;
            c.Add(r.data + 6, r.size - 6);
            std::string text;
            if (!records.AddContinues(c) || !g.Text(c, true, text))
                return TReadResult::Malformed;
            result = put(row, col, std::move(text));
            break;
        }
        case kNumber:
            if (r.size < 14)
                return TReadResult::Malformed;
            result = put(row, col, g.NumberCell(xf, Float64(r.data + 6)));
            break;
        case kRk:
            if (r.size < 10)
                return TReadResult::Malformed;
            result = put(row, col, g.NumberCell(xf, RkValue(U32(r.data + 6))));
            break;
        case kMulRk: {
            // row, first column, then xf and RK pairs, then the last column.
            const std::size_t n = (r.size - 6) / 6;
            if ((r.size - 6) % 6 != 0 || n == 0 || U16(r.data + r.size - 2) != col + n - 1)
                return TReadResult::Malformed;
            for (std::size_t i = 0; i < n && result == TReadResult::Ok; ++i) {
                const std::uint8_t* p = r.data + 4 + 6 * i;
                result = put(row, col + static_cast<unsigned>(i), g.NumberCell(U16(p), RkValue(U32(p + 2))));
            }
            break;
        }
        case kBoolErr:
            if (r.size < 8)
                return TReadResult::Malformed;
            result = put(row, col, r.data[7] ? ErrorText(r.data[6]) : (r.data[6] ? "True" : "False"));
            break;
        case kFormula: {
            if (r.size < 20)
                return TReadResult::Malformed;
            const std::uint8_t* v = r.data + 6;
            if (U16(v + 6) != 0xFFFF) {
                result = put(row, col, g.NumberCell(xf, Float64(v)));
            } else if (v[0] == 0) {
                awaitingString = true;
                stringRow = row;
                stringCol = col;
            } else if (v[0] == 1) {
                result = put(row, col, v[2] ? "True" : "False");
            } else if (v[0] == 2) {
                result = put(row, col, ErrorText(v[2]));
            } // 3: an empty text
            break;
        }
        case kString: {
            if (!awaitingString)
                break;
            awaitingString = false;
            std::string text;
            TContinued c;
            c.Add(r.data, r.size);
            if (!records.AddContinues(c) || !g.Text(c, true, text))
                return TReadResult::Malformed;
            result = put(stringRow, stringCol, std::move(text));
            break;
        }
        default:
            break;
        }
        if (result != TReadResult::Ok)
            return result;
    }
    return depth == 0 && !records.broken ? TReadResult::Ok : TReadResult::Malformed;
}

TReadResult ReadXls(const std::vector<std::uint8_t>& bytes, const std::string& sheetName, TSheet* out,
                    const Limits& limits)
{
    TCompoundFile file(bytes);
    if (!file.Open())
        return TReadResult::Malformed;
    std::vector<std::uint8_t> stream;
    bool missing = false;
    // Excel 97 and later name the stream "Workbook", Excel 5/95 "Book".
    if (!file.Stream("workbook", &stream, &missing) && (!missing || !file.Stream("book", &stream, &missing))) {
        // A workbook saved with a password to open is an encrypted package in a compound document.
        return missing && file.Has("encryptedpackage") ? TReadResult::Encrypted : TReadResult::Malformed;
    }
    TXlsGlobals globals;
    if (const TReadResult r = ReadXlsGlobals(stream, limits, globals); r != TReadResult::Ok)
        return r;
    if (const TReadResult r = CheckXlsClaims(stream, globals, limits); r != TReadResult::Ok)
        return r;
    const TXlsSheetInfo* chosen = &globals.sheets.front();
    for (const TXlsSheetInfo& s : globals.sheets)
        if (s.name == sheetName) {
            chosen = &s;
            break;
        }
    TSheet sheet;
    sheet.Name = chosen->name;
    if (const TReadResult r = ReadXlsCells(stream, chosen->pos, globals, limits, sheet); r != TReadResult::Ok)
        return r;
    *out = std::move(sheet);
    return TReadResult::Ok;
}

// The bytes of the longest start of a UTF-8 text that holds at most units UTF-16 units (a
// character past U+FFFF takes two), never half a character.
std::size_t Utf16Prefix(const std::string& utf8, std::size_t units)
{
    std::size_t i = 0;
    std::size_t used = 0;
    while (i < utf8.size()) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        std::size_t len = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        len = std::min(len, utf8.size() - i);
        const std::size_t need = len == 4 ? 2 : 1;
        if (used + need > units)
            break;
        used += need;
        i += len;
    }
    return i;
}

// A reader that runs out of memory or meets what it cannot handle refuses the file instead of
// ending the program that asked for it.
template <typename Read>
TReadResult Refusing(TSheet* out, Read read)
{
    TReadResult result = TReadResult::Malformed;
    try {
        result = read();
    } catch (const std::bad_alloc&) {
        result = TReadResult::TooLarge;
    } catch (const std::exception&) {
        result = TReadResult::Malformed;
    }
    if (result != TReadResult::Ok)
        out->Clear();
    return result;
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
    return Refusing(out, [&] { return ReadXlsx(std::move(bytes), sheetName, out, limits); });
}

TReadResult ReadXlsBytes(const std::vector<std::uint8_t>& bytes, const std::string& sheetName, TSheet* out,
                         const Limits& limits)
{
    if (!out)
        return TReadResult::Malformed;
    out->Clear();
    if (bytes.size() > limits.maxFileBytes)
        return TReadResult::TooLarge;
    return Refusing(out, [&] { return ReadXls(bytes, sheetName, out, limits); });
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
    const bool zip = std::memcmp(magic, zipMagic, 4) == 0;
    if (!zip && (in.gcount() != 8 || std::memcmp(magic, oleMagic, 8) != 0))
        return TReadResult::NotAWorkbook;
    return Refusing(out, [&] {
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(st.st_size));
        in.seekg(0);
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (static_cast<std::size_t>(in.gcount()) != bytes.size())
            return TReadResult::NotFound;
        return zip ? ReadXlsx(std::move(bytes), sheetName, out, limits) : ReadXls(bytes, sheetName, out, limits);
    });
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
    name.resize(Utf16Prefix(name, 31));
    if (name.empty() || workbook_validate_sheet_name(workbook, name.c_str()) != LXW_NO_ERROR)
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
            // Excel holds at most 32,767 characters (UTF-16 units) a cell.
            const std::string text = rows[r][c].substr(0, Utf16Prefix(rows[r][c], 32767));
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
