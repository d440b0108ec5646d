/*
 * Turns a region script into an indented, editable list and back, and keeps block braces paired as
 * blocks are inserted or deleted. SetRgnString cuts the script into lines, keeps those for which
 * RegionLineMnemonic gives text and stores each behind its indent; GetRgnString and CopyAsString
 * strip the indents again. The editing methods share items_ and itemIndex_ and find a block's
 * extent from the stored indents. They rely on the closing "0|" item, which the constructor and
 * SetRgnString put in last.
 */
#include "host/shapes/regionlines.h"

#include "host/shapes/regionscript.h"

#include <algorithm>
#include <charconv>

namespace {

// Keeps empty parts, so "1,,2" gives three and an empty text gives one; the callers' counts depend
// on this. The parts are views into the text and must not outlive it.
std::vector<std::string_view> SplitCommas(std::string_view text)
{
    std::vector<std::string_view> parts;
    for (;;) {
        const std::size_t comma = text.find(',');
        parts.push_back(text.substr(0, comma));
        if (comma == std::string_view::npos)
            return parts;
        text = text.substr(comma + 1);
    }
}

// " (P1,P2,...)" when there are exactly n parameters that all check; else empty.
std::string ParamToStr(std::string_view params, std::size_t n)
{
    const auto parts = SplitCommas(params);
    if (parts.size() != n)
        return {};
    for (std::string_view p : parts)
        if (!CheckRegionExpression(p))
            return {};
    return " (" + RegionUpperCase(params) + ")";
}

// " (X1,Y1), (X2,Y2), ..." for at least three points that all check; else empty.
std::string PolyToStr(std::string_view params)
{
    const auto parts = SplitCommas(params);
    // Three points are six numbers and so five commas; an even comma count means an odd number of
    // values, one without its partner.
    const std::size_t commas = parts.size() - 1;
    if (commas <= 4 || commas % 2 == 0)
        return {};
    std::string out = " ";
    for (std::size_t i = 0; i < parts.size(); i += 2) {
        if (!CheckRegionExpression(parts[i]) || !CheckRegionExpression(parts[i + 1]))
            return {};
        if (i)
            out += ", ";
        out += "(" + RegionUpperCase(parts[i]) + "," + RegionUpperCase(parts[i + 1]) + ")";
    }
    return out;
}

// Reads two alignment letters, two expressions and a name: "LT0,5,Shape" becomes "External Region
// (Left,Top), (0,5), Shape". The name is whatever follows the second comma and is not checked
// against the form's shapes here.
std::string ExternalToStr(std::string_view params)
{
    if (params.size() < 2)
        return {};
    // The cast to unsigned char is needed because toupper is undefined for a negative char, which
    // a non-ASCII byte can be.
    const char h = static_cast<char>(std::toupper(static_cast<unsigned char>(params[0])));
    const char v = static_cast<char>(std::toupper(static_cast<unsigned char>(params[1])));
    std::string_view rest = params.substr(2);
    const std::size_t c1 = rest.find(',');
    if (c1 == std::string_view::npos)
        return {};
    const std::size_t c2 = rest.find(',', c1 + 1);
    if (c2 == std::string_view::npos)
        return {};
    const std::string_view x = rest.substr(0, c1);
    const std::string_view y = rest.substr(c1 + 1, c2 - c1 - 1);
    if (!CheckRegionExpression(x) || !CheckRegionExpression(y))
        return {};
    const char* hWord = h == 'C' ? "Center," : h == 'L' ? "Left," : h == 'R' ? "Right," : "";
    const char* vWord = v == 'B' ? "Bottom), (" : v == 'C' ? "Center), (" : v == 'T' ? "Top), (" : "";
    return std::string("External Region (") + hWord + vWord + RegionUpperCase(x) + "," + RegionUpperCase(y) + "), " +
        std::string(rest.substr(c2 + 1));
}

// Passes a failed parameter check on: without this test a bad "R1,2" would come out as "Rectangle"
// and count as understood.
std::string Prefixed(const char* word, const std::string& params)
{
    return params.empty() ? std::string() : word + params;
}

} // namespace

std::string RegionLineMnemonic(std::string_view line)
{
    if (line.empty())
        return {};
    const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
    // A single character can only be an operation or a brace, and those take no parameters: "R"
    // alone and "A1" both give an empty text.
    if (line.size() == 1) {
        switch (command) {
        case 'A':
            return "Operation AND";
        case 'D':
            return "Operation Diff";
        case 'O':
            return "Operation OR";
        case 'X':
            return "Operation XOR";
        case '{':
            return "begin";
        case '}':
            return "end";
        default:
            return {};
        }
    }
    const std::string_view params = line.substr(1);
    switch (command) {
    case 'E':
        return Prefixed("Ellipse", ParamToStr(params, 4));
    case 'R':
        return Prefixed("Rectangle", ParamToStr(params, 4));
    case 'U':
        return Prefixed("RoundRect", ParamToStr(params, 6));
    case 'L':
        return Prefixed("Alternate Polygon", PolyToStr(params));
    case 'W':
        return Prefixed("Winding Polygon", PolyToStr(params));
    case 'T':
        return ExternalToStr(params);
    default:
        return {};
    }
}

TRgnLines::TRgnLines()
{
    items_.push_back("0|");
}

// Reading stops at the bar, so "12|R0,0,W,H" gives 12; an item without leading digits gives 0.
int TRgnLines::IndentOf(std::string_view item)
{
    int indent = 0;
    std::from_chars(item.data(), item.data() + item.size(), indent);
    return indent;
}

std::string TRgnLines::LineOf(std::string_view item)
{
    // The first bar is the separator, so a further bar inside the line stays part of it.
    const std::size_t bar = item.find('|');
    return bar == std::string_view::npos ? std::string() : std::string(item.substr(bar + 1));
}

void TRgnLines::SetItemIndex(int index)
{
    // The end line is a valid choice; an index outside the list clears the choice instead of being
    // clamped.
    itemIndex_ = index >= 0 && index < Count() ? index : -1;
}

void TRgnLines::SetRgnString(std::string_view script, std::vector<std::string>& messages)
{
    items_.clear();
    itemIndex_ = -1;
    std::vector<std::string_view> lines;
    for (;;) {
        const std::size_t end = script.find("\r\n");
        // Empty lines are dropped before numbering, so the numbers in the messages count from 0
        // over the non-empty lines only.
        if (const std::string_view line = script.substr(0, end); !line.empty())
            lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        script = script.substr(end + 2);
    }
    // Twice the number of open blocks, so it stays even while the braces themselves are stored
    // with odd indents.
    int indent = 0;
    for (std::size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (RegionLineMnemonic(line).empty()) {
            messages.push_back("Unknown command in line " + std::to_string(n));
            continue;
        }
        const std::string prefix = std::to_string(indent) + "|";
        const char command = static_cast<char>(std::toupper(static_cast<unsigned char>(line[0])));
        if (command == 'T') {
            // Only the part up to the last comma goes through RegionUpperCase, so the shape's name
            // keeps its spelling. The comma is there, since a "T" line without two of them has no
            // mnemonic and was dropped above.
            const std::size_t lastComma = line.rfind(',');
            items_.push_back(prefix + RegionUpperCase(line.substr(0, lastComma + 1)) +
                             std::string(line.substr(lastComma + 1)));
        } else if (line == "{") {
            // The fourteenth block opens at indent 26 and raises it to 28; the next "{" stops the
            // reading, and the lines after it are left out.
            if (indent >= 2 * kMaxBlocks) {
                messages.emplace_back(kTooManyBlocks);
                break;
            }
            items_.push_back(std::to_string(indent + 1) + "|{");
            indent += 2;
        } else if (line == "}") {
            if (indent < 1) {
                messages.push_back("'}' without '{' in line " + std::to_string(n));
                continue;
            }
            items_.push_back(std::to_string(indent - 1) + "|}");
            indent -= 2;
        } else {
            items_.push_back(prefix + RegionUpperCase(line));
        }
    }
    // Closes what is still open, also after reading stopped early. With two open blocks the indent
    // is 4, so "3|}" and then "1|}" are added, inner block first.
    while (indent > 0) {
        items_.push_back(std::to_string(indent - 1) + "|}");
        indent -= 2;
    }
    items_.push_back("0|");
}

std::string TRgnLines::GetRgnString() const
{
    std::string out;
    // Stopping one short of Count() leaves out the end line; a list with nothing else gives an
    // empty string.
    for (int i = 0; i + 1 < Count(); ++i) {
        if (i)
            out += "\r\n";
        out += LineOf(items_[static_cast<std::size_t>(i)]);
    }
    return out;
}

std::string TRgnLines::CopyAsString() const
{
    std::string out;
    for (int i = 0; i + 1 < Count(); ++i) {
        if (i)
            out += "#13#10";
        // The quotes close around each line and the break stands between them, so lines A and O
        // give 'A'#13#10'O'.
        out += "'" + LineOf(items_[static_cast<std::size_t>(i)]) + "'";
    }
    return out;
}

int TRgnLines::NewLineIndent(int index) const
{
    if (index < 0 || index >= Count())
        return 0;
    const std::string& item = items_[static_cast<std::size_t>(index)];
    const std::string line = LineOf(item);
    const int indent = IndentOf(item);
    // A brace of an outermost block has indent 1: a line before its "{" gets 0, a line before its
    // "}" gets 2.
    if (line == "{")
        return indent - 1;
    if (line == "}")
        return indent + 1;
    return indent;
}

void TRgnLines::InsCommand(const std::string& line)
{
    if (itemIndex_ < 0) {
        items_.insert(items_.end() - 1, "0|" + line);
        // After the insertion this is the end line's index, so further commands are appended in
        // the order they are given.
        itemIndex_ = Count() - 1;
        return;
    }
    const int indent = NewLineIndent(itemIndex_);
    items_.insert(items_.begin() + itemIndex_, std::to_string(indent) + "|" + line);
    // The insertion pushed the chosen item down by one; following it makes repeated commands line
    // up before it in order.
    ++itemIndex_;
}

bool TRgnLines::InsertBlock(std::string& message)
{
    message.clear();
    if (itemIndex_ < 0)
        return false;
    // Before an outermost item b is 1; inside thirteen blocks it is 27, the last value allowed.
    const int b = NewLineIndent(itemIndex_) + 1;
    // b = 2k + 1 for a block inside k others.
    if (b > 2 * kMaxBlocks - 1) {
        message = kTooManyBlocks;
        return false;
    }
    const std::string indent = std::to_string(b);
    items_.insert(items_.begin() + itemIndex_, {indent + "|{", indent + "|}"});
    // The "{" took the old index and the "}" the one after it, so the next command lands inside
    // the new block.
    itemIndex_ += 1;
    return true;
}

void TRgnLines::DeleteRange(int index, int& first, int& last) const
{
    first = last = index;
    if (index < 0 || index >= Count() - 1)
        return;
    const std::string& item = items_[static_cast<std::size_t>(index)];
    const std::string line = LineOf(item);
    const int indent = IndentOf(item);
    if (line == "{") {
        // Everything inside the block has a higher indent than its braces, so the scan passes over
        // nested blocks and stops at the matching "}", the first item back at the same indent.
        int i = index + 1;
        while (i < Count() - 1 && IndentOf(items_[static_cast<std::size_t>(i)]) > indent)
            ++i;
        // Keeps the end line out of the range whatever the scan reached.
        last = std::min(i, Count() - 2);
    } else if (line == "}") {
        // The same search backwards, from the "}" up to its "{".
        int i = index - 1;
        while (i > 0 && IndentOf(items_[static_cast<std::size_t>(i)]) > indent)
            --i;
        first = std::max(i, 0);
    }
}

void TRgnLines::Delete(int index)
{
    if (index < 0 || index >= Count() - 1)
        return;
    int first = 0;
    int last = 0;
    DeleteRange(index, first, last);
    // Both braces go with their contents, so the remaining indents stay right without renumbering.
    // The end line is never in the range, so the list cannot become empty.
    items_.erase(items_.begin() + first, items_.begin() + last + 1);
    itemIndex_ = std::min(first, Count() - 1);
}

void TRgnLines::SetLine(int index, const std::string& line)
{
    if (index < 0 || index >= Count() - 1)
        return;
    std::string& item = items_[static_cast<std::size_t>(index)];
    // IndentOf must read the old item before the assignment replaces it.
    item = std::to_string(IndentOf(item)) + "|" + line;
}
