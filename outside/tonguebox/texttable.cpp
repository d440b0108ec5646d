/*
 * Turns a sectioned key=value text into two lookup tables: entries with numeric keys become texts
 * that remember their section, while everything under "Language" becomes string settings. Loading
 * from a file reads it whole and passes it to the text parser, and each load replaces the earlier
 * contents. The lookups then read those tables without changing them.
 */
#include "outside/tonguebox/texttable.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tonguebox {

namespace {

std::string Trim(const std::string& s)
{
    const std::string::size_type first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    const std::string::size_type last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Works in one pass, so an escaped backslash can't start a second escape: \\n gives a backslash
// and an n, not a line break. Unknown escapes and a lone backslash at the end stay as written.
std::string Unescape(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (std::string::size_type i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            const char c = s[++i];
            switch (c) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                out += '\\';
                out += c;
                break;
            }
        } else {
            out += s[i];
        }
    }
    return out;
}

bool ParseId(const std::string& s, std::int32_t& id)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    const long value = std::strtol(s.c_str(), &end, 10);
    // Trailing characters reject the whole key, so "12a" is no id rather than 12.
    if (*end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return false;
    id = static_cast<std::int32_t>(value);
    return true;
}

} // namespace

bool TextTable::LoadFromFile(const std::string& path)
{
    // Cleared before the open, so a file that can't be opened leaves an empty table, not the
    // previous language's texts.
    FTexts.clear();
    FSettings.clear();
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream content;
    content << in.rdbuf();
    LoadFromText(content.str());
    return true;
}

void TextTable::LoadFromText(const std::string& content)
{
    FTexts.clear();
    FSettings.clear();
    std::string sector;
    std::istringstream lines(content);
    std::string line;
    bool first = true;
    while (std::getline(lines, line)) {
        if (first) {
            // A byte-order mark some editors put in front of UTF-8 text.
            if (line.compare(0, 3, "\xEF\xBB\xBF") == 0)
                line.erase(0, 3);
            first = false;
        }
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == ';')
            continue;
        if (trimmed.front() == '[' && trimmed.back() == ']') {
            sector = Trim(trimmed.substr(1, trimmed.size() - 2));
            continue;
        }
        // Searches the uncut line, since the trimmed one has lost the blanks a text may end with.
        // Only the first '=' splits, so "5=a=b" gives id 5 the text "a=b".
        const std::string::size_type eq = line.find('=');
        if (eq == std::string::npos)
            continue;
        const std::string key = Trim(line.substr(0, eq));
        // Texts keep their own blanks; only the line's end is cut.
        const std::string value = Unescape(line.substr(eq + 1));
        if (sector == "Language") {
            FSettings[key] = Trim(value);
            continue;
        }
        std::int32_t id = 0;
        if (ParseId(key, id))
            FTexts[id] = TextEntry{value, sector};
    }
}

// The pointer refers into the table, so it must not be kept across another load.
const TextEntry* TextTable::Find(std::int32_t id) const
{
    const auto it = FTexts.find(id);
    return it == FTexts.end() ? nullptr : &it->second;
}

std::string TextTable::Setting(const std::string& key, const std::string& defaultValue) const
{
    const auto it = FSettings.find(key);
    return it == FSettings.end() ? defaultValue : it->second;
}

int TextTable::IntSetting(const std::string& key, int defaultValue) const
{
    std::int32_t value = 0;
    return ParseId(Setting(key), value) ? value : defaultValue;
}

std::string LanguageFileName(int languageId)
{
    // The mask limits the number to four hex digits, which fits the buffer: 1028 gives "0404.txt".
    char name[16];
    std::snprintf(name, sizeof name, "%04X.txt", static_cast<unsigned>(languageId) & 0xFFFFu);
    return name;
}

} // namespace tonguebox
