#include "components/filelist/fileversion.h"

#include "components/filelist/elfreader.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/syserror.h"
#include "platform/core/sysutils.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <sys/stat.h>
#include <vector>

namespace {

using hostfiles::ElfReader;
using hostfiles::kMaxHeaders;
using hostfiles::kMaxNoteBytes;
using hostfiles::kPtInterp;
using hostfiles::kPtNote;
using hostfiles::kShtNote;
using hostfiles::LittleEndian;

std::uint64_t AlignUp(std::uint64_t v, std::uint64_t align)
{
    return (v + align - 1) / align * align;
}

// The description of the version note in one note area; false when it holds none.
bool FindVersionNote(ElfReader& elf, const ElfReader::Range& range, std::string& block)
{
    if (range.size == 0 || range.size > kMaxNoteBytes)
        return false;
    std::vector<unsigned char> data(static_cast<std::size_t>(range.size));
    if (!elf.Read(range.offset, data.data(), range.size))
        return false;
    const std::uint64_t align = range.align == 8 ? 8 : 4;
    const std::size_t ownerSize = std::strlen(kVersionNoteOwner) + 1;
    std::uint64_t at = 0;
    while (at + 12 <= data.size()) {
        const std::uint64_t nameSize = LittleEndian(&data[at], 4);
        const std::uint64_t descSize = LittleEndian(&data[at + 4], 4);
        const std::uint64_t type = LittleEndian(&data[at + 8], 4);
        const std::uint64_t nameAt = at + 12;
        const std::uint64_t descAt = nameAt + AlignUp(nameSize, align);
        if (nameSize > data.size() || descSize > data.size() || descAt > data.size() || descSize > data.size() - descAt)
            return false;
        if (type == kVersionNoteType && nameSize == ownerSize &&
            std::memcmp(&data[nameAt], kVersionNoteOwner, ownerSize) == 0) {
            block.assign(reinterpret_cast<const char*>(&data[descAt]), static_cast<std::size_t>(descSize));
            return true;
        }
        at = descAt + AlignUp(descSize, align);
    }
    return false;
}

} // namespace

// ---- version blocks ------------------------------------------------------------------------

bool ReadVersionBlock(const std::string& path, std::string& block, DWORD& error)
{
    block.clear();
    const std::string native = plat::ResolvePath(path);
    if (!FileExists(native)) {
        error = ERROR_FILE_NOT_FOUND;
        return false;
    }
    ElfReader elf(native);
    if (!elf.Opened()) {
        error = ERROR_ACCESS_DENIED;
        return false;
    }
    error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    if (!elf.Valid())
        return false;
    for (const ElfReader::Range& range : elf.NoteRanges())
        if (FindVersionNote(elf, range, block)) {
            error = ERROR_SUCCESS;
            return true;
        }
    return false;
}

bool QueryVersionValue(const std::string& block, const std::string& query, std::string& value)
{
    constexpr std::size_t fixedSize = sizeof(TVSFixedFileInfo);
    if (query == "\\") {
        if (block.size() < fixedSize)
            return false;
        value = block.substr(0, fixedSize);
        return true;
    }
    if (SameText(query, "\\VarFileInfo\\Translation")) {
        if (block.size() < fixedSize + 4)
            return false;
        value = block.substr(fixedSize, 4);
        return true;
    }
    // The texts: "name\0value\0" pairs after the translation.
    std::size_t at = fixedSize + 4;
    while (at < block.size()) {
        const std::size_t nameEnd = block.find('\0', at);
        if (nameEnd == std::string::npos)
            return false;
        const std::size_t valueEnd = block.find('\0', nameEnd + 1);
        const std::size_t end = valueEnd == std::string::npos ? block.size() : valueEnd;
        if (nameEnd > at && SameText(block.substr(at, nameEnd - at), query)) {
            value = block.substr(nameEnd + 1, end - nameEnd - 1);
            return true;
        }
        at = end + 1;
    }
    return false;
}

// ---- TFileVersion --------------------------------------------------------------------------

TFileVersion::TFileVersion(const std::string& fileName)
{
    Reset();
    SetFileName(fileName);
}

void TFileVersion::Reset()
{
    FixedInfo = TVSFixedFileInfo{};
    Language = 0;
    CodePage = 0;
    for (std::string* text : {&ProductName, &ProductVersion, &OriginalFilename, &FileDescription, &FileVersion,
                              &CompanyName, &LegalCopyright, &LegalTrademarks, &InternalName, &Comments})
        text->clear();
}

void TFileVersion::SetFileName(const std::string& fileName)
{
    Reset();
    if (fileName.empty())
        return;
    FileName = fileName;
    ReadVersionInfo();
}

void TFileVersion::ReadVersionInfo()
{
    std::string block;
    if (!ReadVersionBlock(FileName, block, LastError))
        return;
    std::string fixed;
    std::string translation;
    if (!QueryVersionValue(block, "\\", fixed) ||
        !QueryVersionValue(block, "\\VarFileInfo\\Translation", translation)) {
        LastError = ERROR_RESOURCE_TYPE_NOT_FOUND;
        return;
    }
    std::memcpy(&FixedInfo, fixed.data(), sizeof FixedInfo);
    const auto* t = reinterpret_cast<const unsigned char*>(translation.data());
    Language = static_cast<WORD>(LittleEndian(t, 2));
    CodePage = static_cast<WORD>(LittleEndian(t + 2, 2));
    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", Language, CodePage);
    const std::pair<const char*, std::string*> names[] = {
        {"ProductName", &ProductName},           {"ProductVersion", &ProductVersion},
        {"OriginalFilename", &OriginalFilename}, {"FileDescription", &FileDescription},
        {"FileVersion", &FileVersion},           {"CompanyName", &CompanyName},
        {"LegalCopyright", &LegalCopyright},     {"LegalTrademarks", &LegalTrademarks},
        {"InternalName", &InternalName},         {"Comments", &Comments},
    };
    for (const auto& [name, text] : names)
        if (!QueryVersionValue(block, prefix + std::string(name), *text))
            text->clear();
    LastError = ERROR_SUCCESS;
}

namespace {
std::string VersionText(std::uint32_t ms, std::uint32_t ls)
{
    char text[48];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF);
    return text;
}
} // namespace

std::string TFileVersion::FileVersionText() const
{
    return VersionText(FixedInfo.dwFileVersionMS, FixedInfo.dwFileVersionLS);
}

std::string TFileVersion::ProductVersionText() const
{
    return VersionText(FixedInfo.dwProductVersionMS, FixedInfo.dwProductVersionLS);
}
