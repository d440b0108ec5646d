// The texts of one language, read from its UTF-8 text file in the Language folder.
//
// File format: "[Section]" lines name the area the following texts belong to; "number=text"
// lines give a text (\n, \t and \\ escapes); lines starting with ";" are comments. The section
// [Language] holds the language's own settings (Name, EnglishName, FontName, CodePage, Charset,
// LocaleId) instead of texts.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace tonguebox {

struct TextEntry {
    std::string Text;
    std::string Sector;
};

class TextTable {
public:
    // False when the file cannot be read; the table is then empty.
    bool LoadFromFile(const std::string& path);
    void LoadFromText(const std::string& content);

    // nullptr for a number the language has no text for.
    const TextEntry* Find(std::int32_t id) const;
    std::size_t Count() const { return FTexts.size(); }
    // A setting of the [Language] section, or the default.
    std::string Setting(const std::string& key, const std::string& defaultValue = std::string()) const;
    int IntSetting(const std::string& key, int defaultValue) const;

private:
    std::map<std::int32_t, TextEntry> FTexts;
    std::map<std::string, std::string> FSettings;
};

// The file name of a language's texts: its identifier in four hex digits, "0404.txt".
std::string LanguageFileName(int languageId);

} // namespace tonguebox
