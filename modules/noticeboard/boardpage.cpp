/*
 * Turns a board message into an HTML page in code page 950 and maintains the sections of the
 * investment board INI file. The body's symbol list is read into keys, and rows filled in by the
 * caller become table cells whose colour depends on the last price against the previous one.
 * Language texts are converted from UTF-8 at the point where they join the page. In the INI file a
 * FreeBoard_n section names its SymList_n section, and the writers here change both together. The
 * functions keep no state between calls.
 */
#include "modules/noticeboard/boardpage.h"

#include "modules/noticeboard/noticetexts.h"
#include "platform/core/meminifile.h"
#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "common/records/codepagetext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace noticeboard {

const char* const WhiteOpener =
    "<strong style=\"mso-bidi-font-weight: normal\"><span lang=\"EN-US\" style=\"COLOR: #EEEEEE; FONT-FAMILY: Arial\">";
const char* const RedOpener =
    "<strong style=\"mso-bidi-font-weight: normal\"><span lang=\"EN-US\" style=\"COLOR: #EE0000; FONT-FAMILY: Arial\">";
const char* const GreenOpener =
    "<strong style=\"mso-bidi-font-weight: normal\"><span lang=\"EN-US\" style=\"COLOR: #00EE00; FONT-FAMILY: Arial\">";

namespace {

// The decimal number at the start of text (0 when there is none), as the body's items write them.
std::uint16_t NumberAt(std::string_view text)
{
    // from_chars leaves value untouched when no digits are found or the number does not fit a
    // long, so both cases give 0. The cast keeps the low 16 bits: 65537 gives 1.
    long value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return static_cast<std::uint16_t>(value);
}

// Zero counts as missing just like NaN, which decides both the "--" in the price cell and the
// white opener.
bool HasValue(double v)
{
    return !std::isnan(v) && v != 0;
}

std::string Cp950(const std::string& utf8)
{
    return plat::Utf8ToCp950(utf8);
}

// A format of the language texts with one text argument, the argument's bytes as they are.
std::string FormatOne(const std::string& format, const std::string& argument)
{
    // Plain replacement of the first "%s", not printf, so percent signs in the argument stay
    // literal. A format without "%s" comes back unchanged and the argument is dropped.
    std::string out;
    const std::size_t at = format.find("%s");
    if (at == std::string::npos)
        return format;
    out = format.substr(0, at) + argument + format.substr(at + 2);
    return out;
}

} // namespace

bool SafeHeadId(std::string_view id)
{
    if (id.empty() || id.size() > 64 || id.find("..") != std::string_view::npos)
        return false;
    // The bytes are taken as unsigned, since with a signed char the bytes from 0x80 up would be
    // negative and fail the test against 0x20.
    for (unsigned char c : id)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\' || c == ':')
            return false;
    return true;
}

// For "sno=1:2:ABC|" the item is "1:2:ABC", which gives exc 1, sexc 2 and sno "ABC". Without
// "sno=" the result is empty, and keys read before a broken item are kept.
std::vector<records::TSymbolKey> ReadBoardKeys(std::string_view body)
{
    std::vector<records::TSymbolKey> keys;
    const std::size_t start = body.find("sno=");
    if (start == std::string_view::npos)
        return keys;
    std::size_t cursor = start + 4;
    // After a final "|" the cursor equals body.size(); the search for the next bar then fails and
    // ends the loop.
    while (cursor <= body.size()) {
        const std::size_t bar = body.find('|', cursor);
        if (bar == std::string_view::npos)
            break;
        const std::string_view item = body.substr(cursor, bar - cursor);
        const std::size_t first = item.find(':');
        if (first == std::string_view::npos)
            break;
        const std::size_t second = item.find(':', first + 1);
        if (second == std::string_view::npos)
            break;
        const std::string_view code = item.substr(second + 1);
        // The strict comparison leaves at least one zero byte in the zero-initialised key, so sno
        // stays terminated after the memcpy.
        if (code.size() < sizeof(records::TSymbolKey::sno)) {
            records::TSymbolKey key{};
            key.exc = NumberAt(item.substr(0, first));
            key.sexc = NumberAt(item.substr(first + 1, second - first - 1));
            std::memcpy(key.sno, code.data(), code.size());
            keys.push_back(key);
        }
        cursor = bar + 1;
    }
    return keys;
}

// One pass over the input, so the "&" of an inserted entity is not escaped again.
std::string EscapeHtml(std::string_view text)
{
    // The three bytes lie below the second bytes of code page 950, so a byte-wise pass never
    // touches half a character.
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '<')
            out += "&lt;";
        else if (c == '>')
            out += "&gt;";
        else if (c == '&')
            out += "&amp;";
        else
            out += c;
    }
    return out;
}

// Red marks a rise and green a fall: 10.5 against 10.0 is red. White covers an unchanged price and
// the case where either value is missing.
const char* PriceOpener(double last, double prev)
{
    if (!HasValue(last) || !HasValue(prev) || last == prev)
        return WhiteOpener;
    return last > prev ? RedOpener : GreenOpener;
}

std::string BoardPageText(const std::string& sendTime, const std::string& subject, const std::vector<TBoardRow>& rows,
                          const std::string& now, const TNoticeTexts& texts)
{
    std::string page = "<BODY BGCOLOR=#000020 TEXT=#FFFFFF>\r\n";
    std::string closing;
    if (!rows.empty()) {
        page += "<TABLE ALIGN=center BORDER=2 WIDTH=75% CELLPADDING=0 CELLSPACING=2>\r\n";
        page += "<TR ALIGN=center>\r\n";
        page += "<TH COLSPAN=3><FONT COLOR =#99CCFF>";
        if (!sendTime.empty()) {
            // substr throws when its start lies beyond the end, so a short send time yields empty
            // parts instead. "20240305" becomes "2024.03.05", while "2024" becomes "2024..".
            const auto part = [&](std::size_t from, std::size_t n) {
                return from < sendTime.size() ? sendTime.substr(from, n) : std::string();
            };
            page += part(0, 4) + "." + part(4, 2) + "." + part(6, 2) + "    ";
        }
        page += EscapeHtml(subject) + "\r\n";
        page += "<TR ALIGN=center>\r\n";
        // The language texts go in unescaped and may carry markup; subject, code and name are data
        // and pass through EscapeHtml.
        page += Cp950(texts.BoardHeaderRow);
        page += WhiteOpener;
        for (const TBoardRow& row : rows) {
            page += "<TR ALIGN=center>\r\n";
            page += "<TD>";
            page += WhiteOpener;
            page += EscapeHtml(row.Code);
            page += "<TD>";
            page += Cp950(texts.BoardNamePrefix);
            page += EscapeHtml(row.Name);
            page += "<TD>";
            page += PriceOpener(row.Last, row.Prev);
            if (HasValue(row.Last)) {
                // snprintf cuts a very large price to the buffer instead of writing past it.
                char price[64];
                std::snprintf(price, sizeof price, "%.2f\r\n", row.Last);
                page += price;
            } else {
                page += "--\r\n";
            }
        }
        page += Cp950(texts.BoardAfterRows);
        // The format is converted before the argument is inserted, because the subject used in the
        // other branch is already code page 950 and must not be converted twice.
        closing = FormatOne(Cp950(texts.BoardClosingFormat), now);
    } else {
        closing = FormatOne(Cp950(texts.BoardEmptyFormat), EscapeHtml(subject));
    }
    // The width limit applies to the closing text alone; the end tag is added afterwards and stays
    // whole.
    page += plat::Cp950CutToWidth(closing, 255);
    page += "</BODY>";
    return page;
}

std::string DefaultBoardName(int n, const TNoticeTexts& texts)
{
    // The second modulo keeps the index within 0 to 9 for negative numbers too: -3 gives 7. For n
    // = 12 the name is the prefix, BoardNames[9] and BoardNames[2].
    const int unit = ((n % 10) + 10) % 10;
    if (n < 11)
        return texts.BoardNamePrefixText + texts.BoardNames[unit];
    return texts.BoardNamePrefixText + texts.BoardNames[9] + texts.BoardNames[unit];
}

std::string OneLine(std::string_view text)
{
    // A line break inside a value would start a new line in the INI file. Each replaced byte gives
    // one blank, so the length is unchanged.
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            c = ' ';
    return out;
}

namespace {

std::string BoardSection(int n)
{
    return "FreeBoard_" + std::to_string(n);
}

std::string ListSection(int n)
{
    return "SymList_" + std::to_string(n);
}

} // namespace

void WriteDefaultBoard(TMemIniFile& ini, int n, const TNoticeTexts& texts)
{
    const std::string section = BoardSection(n);
    ini.WriteString(section, "cName", OneLine(DefaultBoardName(n, texts)));
    ini.WriteString(section, "cWhichKind", "INVEST");
    ini.WriteInteger(section, "iGroup", 1);
    ini.WriteInteger(section, "iIndex", n);
    ini.WriteInteger(section, "bTag", 1);
    // "NULL" stands where UpdateInvestBoard puts the name of the list section, so the old list is
    // removed below.
    ini.WriteString(section, "cList", "NULL");
    if (ini.SectionExists(ListSection(n)))
        ini.EraseSection(ListSection(n));
}

bool EnsureInvestHead(TMemIniFile& ini, const TNoticeTexts& texts)
{
    // The Head section alone decides. Boards already present without it are overwritten with
    // defaults.
    if (ini.SectionExists("Head"))
        return false;
    ini.WriteInteger("Head", "cCount", FreeBoardCount);
    for (int i = 0; i < FreeBoardCount; ++i)
        ini.WriteString("Head", "cName_" + std::to_string(i), BoardSection(i));
    for (int i = 0; i < FreeBoardCount; ++i)
        WriteDefaultBoard(ini, i, texts);
    return true;
}

void UpdateInvestBoard(TMemIniFile& ini, int n, const std::string& name, const std::vector<records::TSymbolKey>& keys,
                       const TNoticeTexts& texts)
{
    if (keys.empty()) {
        WriteDefaultBoard(ini, n, texts);
        return;
    }
    const std::string section = BoardSection(n);
    // The default supplies cWhichKind, iGroup, iIndex and bTag, which are not written below. An
    // existing section keeps its own values for them.
    if (!ini.SectionExists(section))
        WriteDefaultBoard(ini, n, texts);
    ini.WriteString(section, "cName", OneLine(name));
    ini.WriteString(section, "cList", ListSection(n));
    const std::string list = ListSection(n);
    // Erased first, so that a shorter list leaves no items of a longer one behind.
    ini.EraseSection(list);
    ini.WriteInteger(list, "sCount", static_cast<int>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Sixteen bytes hold "Item_", ten digits and the zero. The eighth key is stored under
        // Item_007 as "exc,sexc,sno".
        char item[16];
        std::snprintf(item, sizeof item, "Item_%03d", static_cast<int>(i));
        ini.WriteString(list, item,
                        std::to_string(keys[i].exc) + "," + std::to_string(keys[i].sexc) + "," +
                            records::FieldString(keys[i].sno));
    }
}

} // namespace noticeboard
