#include "components/filelist/filelist.h"

#include "components/filelist/elfreader.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/sysutils.h"

#include <algorithm>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

using hostfiles::ElfReader;
using hostfiles::kPtInterp;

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
