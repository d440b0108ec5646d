/*
 * Keeps a registry-like tree of keys and values in ini files: a section per key path, headed by
 * its root's name, with the key's values as entries. TRegistry holds no file data between calls,
 * only the root, the current path and the access flags. A call turns its key into a section name,
 * takes the shared lock, loads the image, works on it and, for a change, writes the whole image
 * back before returning. Value calls address the current path, so OpenKey comes first unless the
 * root's own values are meant.
 */
#include "platform/core/registry.h"

#include "platform/core/asciifold_internal.h"
#include "platform/core/folders.h"
#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"

#include <algorithm>
#include <charconv>
#include <memory>
#include <cstdint>
#include <mutex>
#include <vector>

namespace {

// One lock for every registry file: each operation reads the file, and a write rewrites it,
// so two writers in this process never lose each other's values.
std::mutex& FileMutex()
{
    // Not recursive: a method holding it must not call another one that locks, which is why
    // HasSubKeys and CheckWritable run without it.
    static std::mutex m;
    return m;
}

using plat::detail::Folded;

// The prefix must be folded by the caller already; only the leading part of text is folded here.
bool StartsWithNoCase(const std::string& text, const std::string& foldedPrefix)
{
    return text.size() >= foldedPrefix.size() && Folded(text.substr(0, foldedPrefix.size())) == foldedPrefix;
}

// "\a\\b\" -> "a\b": no empty components, no leading or trailing separator.
std::string CleanPath(const std::string& path)
{
    // For "\a\\b\" the search stops at 0, 2, 3 and 5, then at the end; only the stretches 1-2 and
    // 4-5 are non-empty, which gives "a\b". The loop runs to pos == size so that a last component
    // without a separator is kept too.
    std::string out;
    std::size_t pos = 0;
    while (pos <= path.size()) {
        std::size_t next = path.find('\\', pos);
        if (next == std::string::npos)
            next = path.size();
        if (next > pos) {
            if (!out.empty())
                out += '\\';
            out.append(path, pos, next - pos);
        }
        pos = next + 1;
    }
    return out;
}

// Names and texts that would break the line structure of the file (and so could forge other
// keys or values) are refused.
bool SafeText(const std::string& s)
{
    return s.find_first_of("\r\n") == std::string::npos;
}
bool SafeKeyPath(const std::string& s)
{
    // Brackets are refused because the path is written between them as a section header.
    return SafeText(s) && s.find_first_of("[]") == std::string::npos;
}
bool SafeValueName(const std::string& s)
{
    // The first '=' of a line ends the name, so a name containing one would read back as another
    // name and value.
    return SafeText(s) && s.find('=') == std::string::npos;
}

// The names are copied out, so a caller may erase sections from the image while it walks the
// result.
std::vector<std::string> Sections(const TMemIniFile& ini)
{
    TStringList list;
    ini.ReadSections(&list);
    std::vector<std::string> names;
    for (int i = 0; i < list.Count(); ++i)
        names.push_back(list[i]);
    return names;
}

// A key also exists when only a descendant has a section: "A\B" alone makes "A" exist. The added
// separator keeps "AB" from counting as a child of "A".
bool KeyIn(const TMemIniFile& ini, const std::string& section)
{
    const std::string folded = Folded(section);
    for (const auto& s : Sections(ini))
        if (Folded(s) == folded || StartsWithNoCase(s, folded + "\\"))
            return true;
    return false;
}

// The file's image; nothing when the file exists but cannot be read (then it must not be
// rewritten either, or its keys would be lost).
std::unique_ptr<TMemIniFile> Load(const std::string& file)
{
    if (file.empty())
        return nullptr;
    try {
        return std::make_unique<TMemIniFile>(file);
    } catch (const Exception&) {
        return nullptr;
    }
}

// Callers rely on this not returning: they use the image or the parsed number straight after the
// check.
[[noreturn]] void Raise(const std::string& message)
{
    throw ERegistryException(message);
}

void Save(TMemIniFile& ini, const std::string& name)
{
    try {
        ini.UpdateFile();
    } catch (const Exception&) {
        Raise("Failed to set data for '" + name + "'");
    }
}

} // namespace

ERegistryException::~ERegistryException() = default;

TRegistry::TRegistry() = default;

TRegistry::TRegistry(DWORD access) : access_(access) { }

TRegistry::~TRegistry() = default;

void TRegistry::SetRootKey(HKEY root)
{
    // The current path belongs to the old root and would otherwise name an unrelated key under the
    // new one.
    CloseKey();
    rootKey_ = root;
}

std::string TRegistry::Section(const std::string& path) const
{
    const std::string root = plat::RegistryRootName(rootKey_);
    return path.empty() ? root : root + "\\" + path;
}

std::string TRegistry::Resolve(const std::string& key) const
{
    // A leading separator starts from the root, anything else from the open key: with "A\B" open,
    // "C" gives "A\B\C" and "\C" gives "C". An empty key gives the open key itself.
    if (!key.empty() && key[0] == '\\')
        return CleanPath(key);
    return CleanPath(open_ ? currentPath_ + "\\" + key : key);
}

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    const std::string path = Resolve(key);
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty() || !SafeKeyPath(path))
        return false;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    if (!ini)
        return false;
    // The root (empty path) needs no section and opens whenever its file can be loaded.
    if (!path.empty() && !KeyIn(*ini, Section(path))) {
        if (!canCreate)
            return false;
        // An empty key is an empty section: add its header to the image and write it.
        TStringList lines;
        ini->GetStrings(&lines);
        lines.Add("[" + Section(path) + "]");
        ini->SetStrings(&lines);
        try {
            ini->UpdateFile();
        } catch (const Exception&) {
            return false;
        }
    }
    // Set only after every step succeeded, so a failed open leaves the previously open key in use.
    currentPath_ = path;
    open_ = true;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    const bool ok = OpenKey(key, false);
    // Set after the call, since OpenKey clears the flag.
    if (ok)
        readOnly_ = true;
    return ok;
}

void TRegistry::CloseKey()
{
    currentPath_.clear();
    open_ = false;
    readOnly_ = false;
}

bool TRegistry::KeyExists(const std::string& key) const
{
    const std::string path = Resolve(key);
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty())
        return false;
    if (path.empty())
        return true;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    return ini && KeyIn(*ini, Section(path));
}

bool TRegistry::DeleteKey(const std::string& key)
{
    const std::string path = Resolve(key);
    const std::string file = plat::RegistryFile(rootKey_);
    // An empty path would match every section of the root, so the root itself cannot be deleted.
    if (file.empty() || path.empty())
        return false;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    if (!ini)
        return false;
    const std::string folded = Folded(Section(path));
    bool found = false;
    for (const auto& s : Sections(*ini)) {
        // Subkeys go with their key, as separate sections; the file is then written once for all
        // of them.
        if (Folded(s) == folded || StartsWithNoCase(s, folded + "\\")) {
            ini->EraseSection(s);
            found = true;
        }
    }
    if (found)
        Save(*ini, key);
    return found;
}

void TRegistry::GetKeyNames(TStrings* strings) const
{
    if (strings == nullptr)
        return;
    strings->Clear();
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty())
        return;
    // Only sections below the current key match, not its own, because of the trailing separator.
    const std::string prefix = Folded(Section(currentPath_)) + "\\";
    std::vector<std::string> seen;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    if (!ini)
        return;
    for (const auto& s : Sections(*ini)) {
        if (!StartsWithNoCase(s, prefix))
            continue;
        const std::string rest = s.substr(prefix.size());
        // Deeper sections count for their first component: under "A", both "A\B" and "A\B\C" give
        // "B", listed once in the spelling met first.
        const std::string child = rest.substr(0, rest.find('\\'));
        if (child.empty() || std::find(seen.begin(), seen.end(), Folded(child)) != seen.end())
            continue;
        seen.push_back(Folded(child));
        strings->Add(child);
    }
}

bool TRegistry::HasSubKeys() const
{
    TStringList names;
    GetKeyNames(&names);
    return names.Count() > 0;
}

bool TRegistry::ValueExists(const std::string& name) const
{
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty())
        return false;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    return ini && ini->ValueExists(Section(currentPath_), name);
}

std::string TRegistry::ReadString(const std::string& name) const
{
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty())
        return {};
    std::lock_guard lock(FileMutex());
    const auto ini = Load(file);
    // A missing value and an unreadable file both give an empty text; ValueExists tells an empty
    // value from a missing one.
    return ini ? ini->ReadString(Section(currentPath_), name, "") : std::string();
}

int TRegistry::ReadInteger(const std::string& name) const
{
    const std::string file = plat::RegistryFile(rootKey_);
    std::string text;
    bool exists = false;
    if (!file.empty()) {
        std::lock_guard lock(FileMutex());
        if (const auto ini = Load(file)) {
            exists = ini->ValueExists(Section(currentPath_), name);
            text = ini->ReadString(Section(currentPath_), name, "");
        }
    }
    // Stored as the decimal text of a 32-bit value, signed or not.
    std::int64_t value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text must be a number: "12x" stops before the end and raises, as does a missing
    // value, where ReadString would return an empty text.
    if (!exists || error != std::errc() || end != last || text.empty() || value < INT32_MIN ||
        value > static_cast<std::int64_t>(UINT32_MAX))
        Raise("Invalid data type for '" + name + "'");
    // Values above INT32_MAX wrap to the same 32 bits: "4294967295" and "-1" both give -1.
    return static_cast<int>(static_cast<std::int32_t>(static_cast<std::uint32_t>(value)));
}

bool TRegistry::ReadBool(const std::string& name) const
{
    return ReadInteger(name) != 0;
}

void TRegistry::CheckWritable(const std::string& name) const
{
    if (readOnly_ || (access_ & KEY_SET_VALUE) == 0 || plat::RegistryFile(rootKey_).empty() || !SafeValueName(name))
        Raise("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    CheckWritable(name);
    if (!SafeText(value))
        Raise("Failed to set data for '" + name + "'");
    std::lock_guard lock(FileMutex());
    const auto ini = Load(plat::RegistryFile(rootKey_));
    // Without an image there is nothing to merge the value into, and writing a fresh one would
    // drop the other keys.
    if (!ini)
        Raise("Failed to set data for '" + name + "'");
    ini->WriteString(Section(currentPath_), name, value);
    Save(*ini, name);
}

void TRegistry::WriteInteger(const std::string& name, int value)
{
    WriteString(name, std::to_string(value));
}

void TRegistry::WriteBool(const std::string& name, bool value)
{
    WriteInteger(name, value ? 1 : 0);
}

bool TRegistry::DeleteValue(const std::string& name)
{
    if (readOnly_ || plat::RegistryFile(rootKey_).empty())
        return false;
    std::lock_guard lock(FileMutex());
    const auto ini = Load(plat::RegistryFile(rootKey_));
    if (!ini || !ini->ValueExists(Section(currentPath_), name))
        return false;
    ini->DeleteKey(Section(currentPath_), name);
    try {
        ini->UpdateFile();
    } catch (const Exception&) {
        // A failed write is reported as false here, while DeleteKey raises for it.
        return false;
    }
    return true;
}

void TRegistry::GetValueNames(TStrings* strings) const
{
    if (strings == nullptr)
        return;
    strings->Clear();
    const std::string file = plat::RegistryFile(rootKey_);
    if (file.empty())
        return;
    std::lock_guard lock(FileMutex());
    if (const auto ini = Load(file))
        ini->ReadSection(Section(currentPath_), strings);
}

namespace plat {

std::string RegistryRootName(HKEY root)
{
    // The name starts every section, which keeps roots that share a file apart.
    switch (root) {
    case HKEY_CLASSES_ROOT:
        return "HKEY_CLASSES_ROOT";
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    case HKEY_USERS:
        return "HKEY_USERS";
    default:
        return {};
    }
}

std::string RegistryFile(HKEY root)
{
    // An empty result means that the root has no store; callers test for it before loading. The
    // file name is appended directly, so both folder strings have to end in a separator.
    switch (root) {
    case HKEY_CURRENT_USER:
    case HKEY_USERS:
        return UserConfigFolder() + "registry.ini";
    case HKEY_LOCAL_MACHINE:
    case HKEY_CLASSES_ROOT:
        return AppFolder(kFolderSystem) + "Registry.ini";
    default:
        return {};
    }
}

} // namespace plat
