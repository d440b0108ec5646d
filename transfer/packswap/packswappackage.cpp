/*
 * Resolves catalogue records to paths under a root and moves the files at those paths into or out
 * of one zip whose bytes are XOR-ed with a key. Export runs from ItemPath through the archive
 * writer into a work file, which is read back, scrambled and put in place by ReplaceFile. Listing
 * and import both enter through OpenPackage, which unscrambles and checks the zip before an entry
 * is looked at. No state is shared: the caller passes root, items and key, and the same key must
 * serve both directions.
 */
#include "transfer/packswap/packswappackage.h"

#include "platform/core/meminifile.h"
#include "platform/net/zipfile.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

namespace packswap {

namespace fs = std::filesystem;

namespace {

// Backslashes are ordinary characters to std::filesystem on this platform, so they must be turned
// before a path is split into parts.
std::string Slashes(std::string text)
{
    std::replace(text.begin(), text.end(), '\\', '/');
    return text;
}

bool HasControl(const std::string& text)
{
    // The cast matters where char is signed: a UTF-8 byte such as 0xE8 would be negative, compare
    // below 0x20 and get a Chinese name refused.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

// All or nothing: the size is tested first, so nothing above cap is allocated, and a short read
// fails too. After such a failure out already has the full size, so its content must not be used.
bool ReadFile(const std::string& path, std::uint64_t cap, std::vector<std::uint8_t>* out)
{
    std::error_code ec;
    const auto size = fs::file_size(path, ec);
    if (ec || size > cap)
        return false;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    out->resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out->data()), static_cast<std::streamsize>(size));
    return static_cast<std::uint64_t>(in.gcount()) == size;
}

// Writes through a temporary file beside the target and renames it over the target.
bool ReplaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    const std::string temp = path + ".part" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // The flush brings out a write error such as a full disk while the old target is still
        // untouched; leaving the scope closes the stream before the rename.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temp.c_str());
            return false;
        }
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

// A unique work file in root/Temp, removed when the holder goes.
class WorkFile {
public:
    explicit WorkFile(const std::string& root)
    {
        std::error_code ec;
        const fs::path dir = fs::path(root) / "Temp";
        fs::create_directories(dir, ec);
        // mkstemp replaces the X's and creates the file, which reserves the name. If that fails,
        // path_ stays empty, and the caller has to test for it.
        std::string pattern = (dir / "packswap-XXXXXX").string();
        const int fd = ::mkstemp(pattern.data());
        if (fd >= 0) {
            ::close(fd);
            path_ = pattern;
        }
    }
    ~WorkFile()
    {
        if (!path_.empty())
            std::remove(path_.c_str());
    }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
};

bool Fail(std::string* error, const std::string& why)
{
    if (error)
        *error = why;
    return false;
}

bool ReadPackage(const std::string& package, std::uint8_t key, std::vector<std::uint8_t>* bytes, std::string* error)
{
    std::error_code ec;
    const auto size = fs::file_size(package, ec);
    if (!ec && size > kMaxPackageBytes)
        return Fail(error, "檔案 " + package + " 超過 64 MB，不是設定套件。");
    // A missing file sets ec, skips the size message above and ends here with the general one.
    if (ec || !ReadFile(package, kMaxPackageBytes, bytes))
        return Fail(error, "無法讀取檔案 " + package + "。");
    Scramble(*bytes, key);
    return true;
}

// The archive of a package, or nothing (error set) for a file that is no zip once unscrambled.
bool OpenPackage(const std::string& package, std::uint8_t key, std::unique_ptr<zipfile::TZipReader>* reader,
                 std::string* error)
{
    std::vector<std::uint8_t> bytes;
    if (!ReadPackage(package, key, &bytes, error))
        return false;
    *reader = std::make_unique<zipfile::TZipReader>(std::move(bytes));
    if (!(*reader)->Valid())
        return Fail(error, "檔案 " + package + " 不是設定套件（解開後不是 zip 壓縮檔），無法匯入。");
    return true;
}

} // namespace

std::vector<TItemRecord> ReadCatalogue(const std::string& path)
{
    std::vector<TItemRecord> items;
    if (!fs::exists(path))
        return items;
    TMemIniFile ini(path);
    const int count = ini.ReadInteger("AboutSet", "AllCount", 0);
    // The limit of 1000 keeps i within the key's three digits, Item000 to Item999, whatever
    // AllCount says. A gap is skipped but still uses up a number: with AllCount=3 and no Item001,
    // items 0 and 2 are read.
    for (int i = 0; i < count && i < 1000; ++i) {
        char key[16];
        std::snprintf(key, sizeof key, "Item%03d", i);
        TItemRecord item;
        item.Section = ini.ReadString("AboutSet", key, "");
        if (item.Section.empty())
            continue;
        item.Name = ini.ReadString(item.Section, "Name", "");
        item.About = ini.ReadString(item.Section, "About", "");
        item.Patch = ini.ReadString(item.Section, "Patch", "");
        item.FileName = ini.ReadString(item.Section, "FileName", "");
        items.push_back(std::move(item));
    }
    return items;
}

std::uint8_t ReadScrambleByte(const std::string& catalogue)
{
    if (!fs::exists(catalogue))
        return kDefaultScrambleByte;
    TMemIniFile ini(catalogue);
    const std::string text = ini.ReadString("Package", "ScrambleByte", "");
    if (text.empty())
        return kDefaultScrambleByte;
    char* end = nullptr;
    // Base 0 takes decimal, 0x hex and, after a leading 0, octal: "010" gives 8. Trailing text
    // ("12x") or a value outside 0 to 255 falls back to the default.
    const long value = std::strtol(text.c_str(), &end, 0);
    if (!end || *end || value < 0 || value > 255)
        return kDefaultScrambleByte;
    return static_cast<std::uint8_t>(value);
}

// Works on the text alone and gives "" for a refusal, which callers must test. FileName does not
// go through Slashes, so both separators are looked for in it; the colon test catches "C:\x",
// which would count as a relative path here.
std::string ItemPath(const std::string& root, const TItemRecord& item)
{
    const std::string patch = Slashes(item.Patch);
    const std::string name = item.FileName;
    if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos ||
        HasControl(name) || HasControl(patch) || (!patch.empty() && patch.front() == '/') ||
        patch.find(':') != std::string::npos)
        return std::string();
    // Whole parts are compared, so "a..b" passes, while "a/../b" is refused although it would end
    // inside the root.
    for (const auto& part : fs::path(patch))
        if (part == "..")
            return std::string();
    fs::path path = fs::path(root);
    if (!patch.empty())
        path /= patch;
    path /= name;
    return path.lexically_normal().string();
}

void Scramble(std::vector<std::uint8_t>& bytes, std::uint8_t key)
{
    // XOR undoes itself, so one function serves both ways: 0x50 with key 0xA7 gives 0xF7, and 0xF7
    // gives 0x50 again.
    for (auto& b : bytes)
        b ^= key;
}

std::string Trim(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

NameRule ExportNameRule(const std::string& trimmed)
{
    const std::string name = Slashes(trimmed);
    // The extension is sought anywhere and in lower case only: "/u/board.vqx.bak" comes to Use,
    // while "/u/board.VQX" is not found, has a dot in its last part and comes to OtherExtension.
    const auto found = name.find(".vqx");
    const auto slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    // A bare ".vqx" (also as the last part of a path) names no file.
    if (found == 0 || base == ".vqx")
        return NameRule::BareExtension;
    if (found == std::string::npos) {
        if (name.empty() || name.back() == '/' || base.find('.') != std::string::npos)
            return NameRule::OtherExtension;
        return NameRule::Append;
    }
    return NameRule::Use;
}

NameRule ImportNameRule(const std::string& trimmed)
{
    const std::string name = Slashes(trimmed);
    const auto found = name.find(".vqx");
    const auto slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (found == 0 || base == ".vqx")
        return NameRule::BareExtension;
    // Unlike the export rule, an empty name or one ending in a slash comes to Append here, because
    // only a dot in the last part is tested.
    if (found == std::string::npos)
        return base.find('.') == std::string::npos ? NameRule::Append : NameRule::OtherExtension;
    return NameRule::Use;
}

bool ExportPackage(const std::string& root, const std::vector<const TItemRecord*>& items, const std::string& package,
                   std::uint8_t key, std::string* error)
{
    auto fail = [&](const std::string& why) {
        if (error)
            *error = why;
        return false;
    };
    std::vector<zipfile::Member> members;
    for (const TItemRecord* item : items) {
        const std::string path = ItemPath(root, *item);
        // An item without a usable path or a file is left out silently; the export fails only when
        // no member remains.
        if (path.empty() || !fs::is_regular_file(path))
            continue;
        // One entry a name: a second item of the same file name would shadow the first on import.
        if (std::any_of(members.begin(), members.end(), [&](const auto& m) { return m.name == item->FileName; }))
            continue;
        members.push_back({item->FileName, path});
    }
    if (members.empty())
        return fail("no file to export");
    WorkFile work(root);
    if (work.Path().empty())
        return fail("no work file in " + root + "Temp");
    if (!zipfile::WriteArchive(work.Path(), members, error))
        return false;
    std::vector<std::uint8_t> bytes;
    // XOR keeps the length, so holding the plain archive to the import's own cap means no package
    // is written that ReadPackage would refuse for its size.
    if (!ReadFile(work.Path(), kMaxPackageBytes, &bytes))
        return fail("the package would be too large");
    Scramble(bytes, key);
    if (!ReplaceFile(package, bytes))
        return fail("cannot write " + package);
    return true;
}

bool ListPackage(const std::string& package, std::uint8_t key, std::vector<std::string>* names, std::string* error)
{
    std::unique_ptr<zipfile::TZipReader> reader;
    if (!OpenPackage(package, key, &reader, error))
        return false;
    names->clear();
    for (const auto& e : reader->Entries())
        if (!e.directory && !e.link && !e.name.empty())
            names->push_back(e.name);
    return true;
}

// The loop runs over the items, not the entries, so an entry that no item names is never
// extracted. True means only that the package could be opened: each item may still be in refused.
// The result is added to, not reset, and keeps pointers into the caller's items, which must
// outlive it.
bool ImportPackage(const std::string& root, const std::vector<const TItemRecord*>& items, const std::string& package,
                   std::uint8_t key, ImportResult* result, std::string* error)
{
    std::unique_ptr<zipfile::TZipReader> opened;
    if (!OpenPackage(package, key, &opened, error))
        return false;
    const zipfile::TZipReader& reader = *opened;
    for (const TItemRecord* item : items) {
        const int index = reader.Find(item->FileName);
        const std::string path = ItemPath(root, *item);
        std::vector<std::uint8_t> content;
        if (path.empty()) {
            result->refused.push_back({item, "它的位置不在應用程式資料夾之內"});
            continue;
        }
        if (index < 0 || reader.Entries()[static_cast<std::size_t>(index)].link ||
            reader.Entries()[static_cast<std::size_t>(index)].directory) {
            result->refused.push_back({item, "套件中沒有這個檔案 " + item->FileName});
            continue;
        }
        // The cap is on the unpacked size: 17 MB of zeros deflate to a small package that passes
        // the package cap, and are refused here.
        if (!reader.Read(index, kMaxEntryBytes, &content)) {
            result->refused.push_back({item, "套件中的 " + item->FileName + " 超過 16 MB 或已損壞"});
            continue;
        }
        std::error_code ec;
        // ec is not looked at: if the folder cannot be made, ReplaceFile fails next and the item
        // is refused there.
        fs::create_directories(fs::path(path).parent_path(), ec);
        // A link planted where the file goes would carry the write elsewhere: replace the link.
        if (!ReplaceFile(path, content)) {
            result->refused.push_back({item, "無法寫入 " + path});
            continue;
        }
        result->imported.push_back(item);
        ++result->restored;
        std::string upper = item->FileName;
        std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return std::toupper(c); });
        // Reached only after the file was written, so a refused profile leaves the flag false.
        if (upper == "PROFIL.INI")
            result->profile = true;
    }
    return true;
}

} // namespace packswap
