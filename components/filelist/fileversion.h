// The file inventory of the program folder and the version resources of its files.
//
// TFileList (filelist.h) collects the files under a folder tree.
//
// TFileVersion reads a file's version resource: the ELF note (owner "Vantoro", type "VERS") that
// the build adds to every deliverable, holding the fixed version record, the translation and
// the version texts under "\StringFileInfo\<language><code page>\<name>".
#pragma once

#include "components/filelist/filelist.h"
#include "platform/core/stringlist.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <memory>
#include <string>

// The fixed version record as a version resource stores it.
struct TVSFixedFileInfo {
    std::uint32_t dwSignature;
    std::uint32_t dwStrucVersion;
    std::uint32_t dwFileVersionMS;
    std::uint32_t dwFileVersionLS;
    std::uint32_t dwProductVersionMS;
    std::uint32_t dwProductVersionLS;
    std::uint32_t dwFileFlagsMask;
    std::uint32_t dwFileFlags;
    std::uint32_t dwFileOS;
    std::uint32_t dwFileType;
    std::uint32_t dwFileSubtype;
    std::uint32_t dwFileDateMS;
    std::uint32_t dwFileDateLS;
};
static_assert(sizeof(TVSFixedFileInfo) == 52);

inline constexpr std::uint32_t kFixedFileInfoSignature = 0xFEEF04BD;
// The note that carries a version resource.
inline constexpr const char* kVersionNoteOwner = "Vantoro";
inline constexpr std::uint32_t kVersionNoteType = 0x56455253;

class TFileVersion {
public:
    explicit TFileVersion(const std::string& fileName = std::string());

    void SetFileName(const std::string& fileName);
    void Reset();
    std::string FileVersionText() const;
    std::string ProductVersionText() const;

    DWORD LastError = 0;
    TVSFixedFileInfo FixedInfo{};
    WORD Language = 0;
    WORD CodePage = 0;
    std::string FileName;
    std::string ProductName;
    std::string ProductVersion;
    std::string OriginalFilename;
    std::string FileDescription;
    std::string FileVersion;
    std::string CompanyName;
    std::string LegalCopyright;
    std::string LegalTrademarks;
    std::string InternalName;
    std::string Comments;

private:
    void ReadVersionInfo();
};

// The version resource block of a file (the note's description), or nothing with the error:
// 2 when the file cannot be opened, 1813 when it holds no version resource.
bool ReadVersionBlock(const std::string& path, std::string& block, DWORD& error);
// A value of a version block by its query path: "\" the fixed record, "\VarFileInfo\Translation"
// the first translation (4 bytes), "\StringFileInfo\<lang><cp>\<name>" a text. False when missing.
bool QueryVersionValue(const std::string& block, const std::string& query, std::string& value);
