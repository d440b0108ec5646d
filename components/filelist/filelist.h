// TFileList collects the files under a folder tree that match its patterns as name=folder lines.
// The program's files are Linux files: "*.dll" and "*.bpl" find shared libraries ("*.so"), "*.exe"
// finds ELF programs; a dot name counts as hidden and a file without write permission as
// read-only, and neither is listed. Folders that are hidden or links are not entered.
// A static library of its own below the host, so that modules (the ladder's log calendar) list
// folders the same way.
#pragma once

#include "platform/core/stringlist.h"
#include "platform/core/wintypes.h"

#include <memory>
#include <string>

// Attribute bits of the file search.
inline constexpr DWORD faReadOnly = 0x01;
inline constexpr DWORD faHidden = 0x02;
inline constexpr DWORD faSysFile = 0x04;
inline constexpr DWORD faDirectory = 0x10;
inline constexpr DWORD faArchive = 0x20;
inline constexpr DWORD faSymLink = 0x400;

class TFileList : public TStringList {
public:
    explicit TFileList(const std::string& root = std::string());
    ~TFileList() override;

    const std::string& Root() const { return FRoot; }
    void SetRoot(const std::string& folder);
    TStringList* Patterns() const { return FPatterns.get(); }
    void AddPattern(const std::string& pattern, bool rescan);
    void Scan(const std::string& folder);
    // Adds name=folder for every entry of folder that matches pattern and whose attributes all
    // lie within mask; true when the search found anything.
    bool AddMatches(const std::string& folder, const std::string& pattern, TStrings* target, DWORD mask) const;

private:
    std::string FRoot;
    std::unique_ptr<TStringList> FPatterns;
};
