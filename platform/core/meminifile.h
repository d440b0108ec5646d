// An INI file held wholly in memory: read at construction, written back whole by UpdateFile.
// Sections and keys keep their file order and are found regardless of case; values are kept
// as written (no unquoting). Comment lines (';') and blank lines are not kept. UTF-8 text;
// a byte-order mark on input is skipped, and a file that is not UTF-8 is read as code page 950
// (as older settings files were written).
#pragma once

#include "platform/core/export.h"

#include "platform/core/datetime.h"

#include <memory>
#include <string>
#include <vector>

class TStream;
class TStrings;
class TStringList;

class PLAT_API TMemIniFile {
public:
    // A missing file gives an empty image; it is created by UpdateFile.
    explicit TMemIniFile(const std::string& fileName);
    TMemIniFile(const TMemIniFile&) = delete;
    TMemIniFile& operator=(const TMemIniFile&) = delete;
    virtual ~TMemIniFile();

    const std::string& FileName() const { return fileName_; }
    // The file exists but holds bytes no text file holds (NUL and other control characters):
    // it was read as an empty file.
    bool Damaged() const { return damaged_; }

    std::string ReadString(const std::string& section, const std::string& ident, const std::string& defaultValue) const;
    // Decimal, or hexadecimal after "0x" or "$"; anything else gives the default.
    int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
    // An integer: 0 is false, any other number true; anything else gives the default.
    bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
    double ReadFloat(const std::string& section, const std::string& ident, double defaultValue) const;
    TDateTime ReadDate(const std::string& section, const std::string& ident, TDateTime defaultValue) const;
    TDateTime ReadDateTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const;
    TDateTime ReadTime(const std::string& section, const std::string& ident, TDateTime defaultValue) const;

    // Replaces the key's line in place or appends it; a new section goes to the end.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    void WriteBool(const std::string& section, const std::string& ident, bool value); // "1" / "0"
    void WriteFloat(const std::string& section, const std::string& ident, double value);
    void WriteDate(const std::string& section, const std::string& ident, TDateTime value);
    void WriteDateTime(const std::string& section, const std::string& ident, TDateTime value);
    void WriteTime(const std::string& section, const std::string& ident, TDateTime value);

    // Key names of a section in file order (replaces the list's content).
    void ReadSection(const std::string& section, TStrings* strings) const;
    void ReadSections(TStrings* strings) const;
    // The section's lines, "name=value", in file order (replaces the list's content).
    void ReadSectionValues(const std::string& section, TStrings* strings) const;
    // True when the section holds at least one line.
    bool SectionExists(const std::string& section) const;
    bool ValueExists(const std::string& section, const std::string& ident) const;
    void EraseSection(const std::string& section);
    void DeleteKey(const std::string& section, const std::string& ident);

    // Writes the image to FileName (atomic rewrite). EFOpenError when it cannot be written.
    void UpdateFile();
    // Appends the image as INI lines to list: "[section]", its lines, a blank line.
    void GetStrings(TStrings* list) const;
    // Replaces the image with INI lines.
    void SetStrings(const TStrings* list);
    // A window's saved parameters: the image read from the whole stream (from its start), or
    // written as INI lines at the stream's position.
    void LoadFromStream(TStream* stream);
    void SaveToStream(TStream* stream) const;
    // New file name; with reload the image is read again from it.
    void Rename(const std::string& fileName, bool reload);
    void Clear();

private:
    struct Section;
    const Section* FindSection(const std::string& name) const;
    Section* FindSection(const std::string& name);
    Section& AddSection(const std::string& name);
    void LoadValues();

    std::string fileName_;
    bool damaged_ = false;
    std::vector<std::unique_ptr<Section>> sections_;
};
