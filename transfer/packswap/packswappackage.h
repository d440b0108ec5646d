// The settings package of PackSwap: the item catalogue (CustomLib/PackSwap.ini), the package
// name rules, and the package itself, a flat zip archive of the chosen files whose every byte is
// XOR-ed with the scramble byte. Packages come from anywhere, so an import extracts only the
// entries the catalogue names, only into places inside the application root, with bounded sizes,
// and replaces each file through a temporary file and a rename.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace packswap {

struct TItemRecord {
    std::string Section;
    std::string Name;
    std::string About;
    std::string Patch;
    std::string FileName;
};

// The catalogue's items in order; an absent file or a count of 0 gives none.
std::vector<TItemRecord> ReadCatalogue(const std::string& path);

// The scramble byte from the catalogue's [Package] ScrambleByte (decimal or 0x..), else the
// default.
constexpr std::uint8_t kDefaultScrambleByte = 0xA7;
std::uint8_t ReadScrambleByte(const std::string& catalogue);

// The item's file: root/Patch/FileName, or "" when it would leave the root (an absolute or ".."
// Patch, a FileName with a separator, a control character or an empty name).
std::string ItemPath(const std::string& root, const TItemRecord& item);

void Scramble(std::vector<std::uint8_t>& bytes, std::uint8_t key);

// What the export and import dialogs' chosen names come to.
enum class NameRule { Use, Append, BareExtension, OtherExtension };
NameRule ExportNameRule(const std::string& trimmed);
NameRule ImportNameRule(const std::string& trimmed);
std::string Trim(const std::string& text);

// Caps: a package and each entry it holds.
constexpr std::uint64_t kMaxPackageBytes = 64ull << 20;
constexpr std::uint64_t kMaxEntryBytes = 16ull << 20;

// Writes the package of the items' files. The plain archive is a unique work file in
// root/Temp, removed whatever happens; the package is written through a temporary file.
bool ExportPackage(const std::string& root, const std::vector<const TItemRecord*>& items, const std::string& package,
                   std::uint8_t key, std::string* error);

// The names of the regular files a package holds (links and folders are left out); false when
// the file cannot be read, is too large or is no archive, with why in error (Chinese, for the
// user: a file that is no zip once unscrambled is named as such).
bool ListPackage(const std::string& package, std::uint8_t key, std::vector<std::string>* names,
                 std::string* error = nullptr);

struct ImportResult {
    int restored = 0;
    bool profile = false; // "PROFIL.INI" in any case was among them
    std::vector<const TItemRecord*> imported;
    // An item not written, and why (Chinese, for the user).
    struct Refusal {
        const TItemRecord* item;
        std::string reason;
    };
    std::vector<Refusal> refused;
};
// Extracts the entry of each item's FileName to the item's file; false (error as for
// ListPackage) when the package itself cannot be used.
bool ImportPackage(const std::string& root, const std::vector<const TItemRecord*>& items, const std::string& package,
                   std::uint8_t key, ImportResult* result, std::string* error);

} // namespace packswap
