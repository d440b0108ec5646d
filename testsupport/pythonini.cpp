/*
 * Runs a small Python script that prints an INI file as configparser sees it, and turns the
 * printed lines into an ordered list of sections with their keys and values. The constructor does
 * all the reading; the queries only search the stored list, so a later change of the file on disk
 * goes unnoticed. When the script reports an exception, its name is kept and the section list
 * stays empty.
 */
#include "testsupport/pythonini.h"

#include "testsupport/testkit.h"

namespace plat::test {

namespace {

// One line an entry: "[section", "=key<TAB>value" or "!ErrorName"; backslash, tab and line
// break escaped so multi-line values survive.
constexpr const char* kReadIni = R"PY(import configparser, sys
def esc(t):
    return t.replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
c = configparser.ConfigParser(interpolation=None, strict=sys.argv[2] == '1')
c.optionxform = str
try:
    with open(sys.argv[1], encoding=sys.argv[3]) as f:
        c.read_file(f)
except Exception as e:
    print('!' + type(e).__name__)
    sys.exit(0)
for s in c.sections():
    print('[' + esc(s))
    for k, v in c.items(s):
        print('=' + esc(k) + '\t' + esc(v))
)PY";

// Undoes esc in one pass from left to right. Replacing one kind of escape after another would
// misread a backslash followed by the letter t: it arrives as two backslashes and a t, and must
// come back as a backslash and a t, not as a tab.
std::string Unescaped(const std::string& text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        out += next == 't' ? '\t' : next == 'n' ? '\n' : next;
    }
    return out;
}

} // namespace

PythonIni::PythonIni(const std::string& path, bool strict, const std::string& encoding)
{
    for (const std::string& line : RunPythonScript("", kReadIni, {path, strict ? "1" : "0", encoding})) {
        if (line.empty())
            continue;
        if (line[0] == '!') {
            error_ = line.substr(1);
        } else if (line[0] == '[') {
            sections_.emplace_back(Unescaped(line.substr(1)), Items{});
        } else if (line[0] == '=' && !sections_.empty()) {
            // The first raw tab parts key from value, since esc has turned any tab inside them
            // into two characters. For "=port", a tab and "80", tab is 5 and the key is the 4
            // characters from position 1.
            const std::size_t tab = line.find('\t');
            sections_.back().second.emplace_back(Unescaped(line.substr(1, tab - 1)),
                                                 tab == std::string::npos ? "" : Unescaped(line.substr(tab + 1)));
        }
    }
}

std::vector<std::string> PythonIni::Sections() const
{
    std::vector<std::string> names;
    for (const auto& [name, items] : sections_)
        names.push_back(name);
    return names;
}

PythonIni::Items PythonIni::ItemsOf(const std::string& section) const
{
    for (const auto& [name, items] : sections_)
        if (name == section)
            return items;
    return {};
}

std::optional<std::string> PythonIni::Find(const std::string& section, const std::string& key) const
{
    for (const auto& [name, items] : sections_)
        if (name == section)
            for (const auto& [k, v] : items)
                if (k == key)
                    return v;
    return std::nullopt;
}

std::string PythonIni::Value(const std::string& section, const std::string& key) const
{
    return Find(section, key).value_or(std::string());
}

// The answer has one value for each item, in step with items. The split is at the first slash, so
// a key may hold a slash but a section name may not; an item without a slash counts as missing.
std::vector<std::string> PythonIni::Values(const std::vector<std::string>& items, const std::string& missing) const
{
    std::vector<std::string> values;
    for (const std::string& item : items) {
        const std::size_t slash = item.find('/');
        values.push_back(slash == std::string::npos
                             ? missing
                             : Find(item.substr(0, slash), item.substr(slash + 1)).value_or(missing));
    }
    return values;
}

} // namespace plat::test
