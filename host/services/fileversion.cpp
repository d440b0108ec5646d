#include "host/services/fileversion.h"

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

// Bounds for what a file may make the reader look at: a version note is a few hundred bytes.
constexpr std::uint64_t kMaxHeaders = 4096;
constexpr std::uint64_t kMaxNoteBytes = 1 << 20;

constexpr std::uint32_t kShtNote = 7;
constexpr std::uint32_t kPtInterp = 3;
constexpr std::uint32_t kPtNote = 4;

std::uint64_t LittleEndian(const unsigned char* p, int bytes)
{
    std::uint64_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | p[i];
    return v;
}

// An ELF file opened for bounded reads.
class ElfReader {
public:
    explicit ElfReader(const std::string& path) : FFile(path, std::ios::binary)
    {
        if (!FFile)
            return;
        FFile.seekg(0, std::ios::end);
        FSize = static_cast<std::uint64_t>(FFile.tellg());
        unsigned char h[64] = {};
        if (!Read(0, h, FSize < 64 ? FSize : 64) || FSize < 52)
            return;
        if (std::memcmp(h,
                        "\x7F"
                        "ELF",
                        4) != 0 ||
            h[5] != 1)
            return;
        F64 = h[4] == 2;
        if (!F64 && h[4] != 1)
            return;
        if (F64 && FSize < 64)
            return;
        FType = static_cast<std::uint16_t>(LittleEndian(h + 16, 2));
        if (F64) {
            FPhOff = LittleEndian(h + 0x20, 8);
            FShOff = LittleEndian(h + 0x28, 8);
            FPhEntSize = LittleEndian(h + 0x36, 2);
            FPhNum = LittleEndian(h + 0x38, 2);
            FShEntSize = LittleEndian(h + 0x3A, 2);
            FShNum = LittleEndian(h + 0x3C, 2);
        } else {
            FPhOff = LittleEndian(h + 0x1C, 4);
            FShOff = LittleEndian(h + 0x20, 4);
            FPhEntSize = LittleEndian(h + 0x2A, 2);
            FPhNum = LittleEndian(h + 0x2C, 2);
            FShEntSize = LittleEndian(h + 0x2E, 2);
            FShNum = LittleEndian(h + 0x30, 2);
        }
        FValid = true;
    }

    bool Opened() const { return static_cast<bool>(FFile) || FSize > 0; }
    bool Valid() const { return FValid; }
    std::uint16_t Type() const { return FType; }

    bool Read(std::uint64_t offset, unsigned char* out, std::uint64_t size)
    {
        if (offset > FSize || size > FSize - offset)
            return false;
        FFile.clear();
        FFile.seekg(static_cast<std::streamoff>(offset));
        FFile.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(size));
        return static_cast<std::uint64_t>(FFile.gcount()) == size;
    }

    struct Range {
        std::uint64_t offset;
        std::uint64_t size;
        std::uint64_t align;
    };

    // The note areas: the note sections, or the note segments when the sections are gone.
    std::vector<Range> NoteRanges()
    {
        std::vector<Range> out;
        const std::uint64_t shSize = F64 ? 64 : 40;
        if (FShOff && FShNum && FShNum <= kMaxHeaders && FShEntSize >= shSize) {
            std::vector<unsigned char> sh(static_cast<std::size_t>(shSize));
            for (std::uint64_t i = 0; i < FShNum; ++i) {
                if (!Read(FShOff + i * FShEntSize, sh.data(), shSize))
                    break;
                if (LittleEndian(sh.data() + 4, 4) != kShtNote)
                    continue;
                if (F64)
                    out.push_back({LittleEndian(sh.data() + 0x18, 8), LittleEndian(sh.data() + 0x20, 8),
                                   LittleEndian(sh.data() + 0x30, 8)});
                else
                    out.push_back({LittleEndian(sh.data() + 0x10, 4), LittleEndian(sh.data() + 0x14, 4),
                                   LittleEndian(sh.data() + 0x20, 4)});
            }
        }
        if (out.empty())
            for (const Range& r : Segments(kPtNote))
                out.push_back(r);
        return out;
    }

    std::vector<Range> Segments(std::uint32_t type)
    {
        std::vector<Range> out;
        const std::uint64_t phSize = F64 ? 56 : 32;
        if (!FPhOff || !FPhNum || FPhNum > kMaxHeaders || FPhEntSize < phSize)
            return out;
        std::vector<unsigned char> ph(static_cast<std::size_t>(phSize));
        for (std::uint64_t i = 0; i < FPhNum; ++i) {
            if (!Read(FPhOff + i * FPhEntSize, ph.data(), phSize))
                break;
            if (LittleEndian(ph.data(), 4) != type)
                continue;
            if (F64)
                out.push_back({LittleEndian(ph.data() + 8, 8), LittleEndian(ph.data() + 0x20, 8),
                               LittleEndian(ph.data() + 0x30, 8)});
            else
                out.push_back({LittleEndian(ph.data() + 4, 4), LittleEndian(ph.data() + 0x10, 4),
                               LittleEndian(ph.data() + 0x1C, 4)});
        }
        return out;
    }

private:
    std::ifstream FFile;
    std::uint64_t FSize = 0;
    bool FValid = false;
    bool F64 = false;
    std::uint16_t FType = 0;
    std::uint64_t FPhOff = 0, FShOff = 0, FPhEntSize = 0, FPhNum = 0, FShEntSize = 0, FShNum = 0;
};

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

// True for an ELF program (not a shared library): a fixed-address executable, or a
// position-independent one that names its program interpreter.
bool IsElfProgram(const std::string& path)
{
    ElfReader elf(path);
    if (!elf.Valid())
        return false;
    if (elf.Type() == 2)
        return true;
    return elf.Type() == 3 && !elf.Segments(kPtInterp).empty();
}

std::string PatternExtension(const std::string& pattern)
{
    return LowerCase(ExtractFileExt(pattern));
}

bool MatchesFilePattern(const std::string& path, const std::string& name, const std::string& pattern, mode_t mode)
{
    if (plat::MatchesMask(name, pattern))
        return true;
    const std::string ext = PatternExtension(pattern);
    const std::string stem = pattern.substr(0, pattern.size() - ext.size());
    // Libraries here end in ".so", programs carry no extension.
    if (ext == ".dll" || ext == ".bpl")
        return plat::MatchesMask(name, stem + ".so");
    if (ext == ".exe")
        return (mode & 0111) != 0 && LowerCase(ExtractFileExt(name)) != ".so" && plat::MatchesMask(name, stem + "*") &&
            IsElfProgram(path);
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

// ---- TFileList -----------------------------------------------------------------------------

TFileList::TFileList(const std::string& root) : FPatterns(std::make_unique<TStringList>())
{
    SetRoot(root);
}

TFileList::~TFileList() = default;

void TFileList::SetRoot(const std::string& folder)
{
    if (folder == FRoot)
        return;
    FRoot = folder;
    Clear();
    if (FPatterns->Count() > 0)
        Scan(FRoot);
}

void TFileList::AddPattern(const std::string& pattern, bool rescan)
{
    FPatterns->Add(pattern);
    if (!rescan)
        return;
    Clear();
    Scan(FRoot);
}

bool TFileList::AddMatches(const std::string& folder, const std::string& pattern, TStrings* target, DWORD mask) const
{
    const std::string native = ExcludeTrailingPathDelimiter(plat::ResolvePath(folder));
    DIR* dir = opendir(native.empty() ? "/" : native.c_str());
    if (!dir)
        return false;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    closedir(dir);
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return CompareText(a, b) < 0; });
    bool found = false;
    for (const std::string& name : names) {
        const std::string path = native + "/" + name;
        struct stat st { };
        if (lstat(path.c_str(), &st) != 0)
            continue;
        DWORD attributes = 0;
        if (S_ISLNK(st.st_mode))
            attributes |= faSymLink;
        else if (S_ISDIR(st.st_mode))
            attributes |= faDirectory;
        else if (S_ISREG(st.st_mode))
            attributes |= faArchive | ((st.st_mode & S_IWUSR) ? 0 : faReadOnly);
        else
            attributes |= faSysFile;
        if (name[0] == '.')
            attributes |= faHidden;
        if (!MatchesFilePattern(path, name, pattern, st.st_mode))
            continue;
        found = true;
        if ((attributes & ~mask) != 0)
            continue;
        const std::string line = name + "=" + folder;
        // "*.dll" and "*.bpl" both find the shared libraries: each file is listed once.
        if (target->IndexOf(line) < 0)
            target->Add(line);
    }
    return found;
}

void TFileList::Scan(const std::string& folder)
{
    for (int i = 0; i < FPatterns->Count(); ++i)
        AddMatches(folder, (*FPatterns)[i], this, faArchive);
    TStringList folders;
    AddMatches(folder, "*.*", &folders, faDirectory);
    for (int i = 0; i < folders.Count(); ++i) {
        const std::string line = folders[i];
        if (line.empty() || line[0] == '.')
            continue;
        Scan(IncludeTrailingPathDelimiter(folder) + folders.Names(i));
    }
}
