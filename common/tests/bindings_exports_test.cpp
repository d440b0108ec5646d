// What a library built as a module or service library exports: exactly its extern "C" entry
// points, read from the ELF dynamic symbol table, and for DeskApi and TongueBox exactly the
// names of their export lists.
#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <gtest/gtest.h>

#include <elf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Names the file defines in its dynamic symbol table (global or weak, not undefined).
std::set<std::string> DefinedDynamicSymbols(const std::string& path)
{
    // Reads the whole file into memory; a file that cannot be opened gives an empty image, hence
    // an empty set, which fails the comparisons below because their expected sets are not empty.
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    // The size is tested first, so that the magic bytes and the class byte are there to be read.
    // Only 64-bit files go on, because the Elf64 structures below fit no others.
    if (image.size() < sizeof(Elf64_Ehdr) || std::memcmp(image.data(), ELFMAG, SELFMAG) != 0 ||
        image[EI_CLASS] != ELFCLASS64)
        return names;
    Elf64_Ehdr header;
    std::memcpy(&header, image.data(), sizeof header);
    // Returns a copy of the section header at index. One that would reach past the end of the
    // image comes back zeroed, and its type 0 (SHT_NULL) makes the loop below pass over it.
    auto section = [&](std::size_t index) {
        Elf64_Shdr s{};
        const std::size_t offset = header.e_shoff + index * header.e_shentsize;
        if (offset + sizeof s <= image.size())
            std::memcpy(&s, image.data() + offset, sizeof s);
        return s;
    };
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        const Elf64_Shdr symbols = section(i);
        if (symbols.sh_type != SHT_DYNSYM || symbols.sh_entsize != sizeof(Elf64_Sym))
            continue;
        // For a symbol table, sh_link is the section index of the string table that holds its
        // names.
        const Elf64_Shdr strings = section(symbols.sh_link);
        // Entry 0 of an ELF symbol table is the reserved undefined symbol, so counting starts at
        // 1.
        for (std::size_t k = 1; k < symbols.sh_size / sizeof(Elf64_Sym); ++k) {
            Elf64_Sym sym;
            const std::size_t offset = symbols.sh_offset + k * sizeof sym;
            if (offset + sizeof sym > image.size())
                break;
            std::memcpy(&sym, image.data() + offset, sizeof sym);
            const unsigned bind = ELF64_ST_BIND(sym.st_info);
            // Undefined entries are what the library imports, and local ones cannot be linked
            // against from outside; neither is an export.
            if (sym.st_shndx == SHN_UNDEF || (bind != STB_GLOBAL && bind != STB_WEAK))
                continue;
            if (strings.sh_offset + sym.st_name < image.size())
                names.insert(image.data() + strings.sh_offset + sym.st_name);
        }
    }
    return names;
}

std::string Env(const char* name)
{
    // A std::string must not be built from a null pointer, so an unset variable gives an empty
    // string.
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::set<std::string> DeskApiExports()
{
    std::set<std::string> names;
// Turns a list entry into an insert of its name as text. It stays defined past this function
// because TongueBoxExports uses it too and undefines it at the end.
#define VN_NAME(ret, name, params, args) names.insert(#name);
#define VN_LIST "common/bindings/deskapi_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
    return names;
}

std::set<std::string> TongueBoxExports()
{
    std::set<std::string> names;
#define VN_LIST "common/bindings/tonguebox_exports.def"
#define VN_EACH VN_NAME
#include "common/bindings/exported.inc"
#undef VN_EACH
#undef VN_LIST
#undef VN_NAME
    return names;
}

} // namespace

TEST(LibraryExports, ModuleLibraryExportsOnlyItsEntryPoints)
{
    const std::set<std::string> expected = {"SampleAttach", "SampleDetach", "SampleEntryPoint", "SampleBoundCount",
                                            "SampleHandle", "SampleCreate", "SampleDestroy",    "SampleProbe"};
    // Whole sets are compared, so an extra export fails as surely as a lacking one.
    for (const char* file : {"SampleModuleA.so", "SampleModuleB.so"})
        EXPECT_EQ(expected, DefinedDynamicSymbols(Env("VANTORO_TEST_LIBS") + "/" + file)) << file;
}

TEST(LibraryExports, ServiceLibrariesExportExactlyTheirLists)
{
    const std::set<std::string> deskapi = DeskApiExports();
    // A name dropped from both the list and the library would pass the comparison below; the fixed
    // count catches it.
    EXPECT_EQ(57u, deskapi.size()); // 56 bound names and the host's registration
    EXPECT_EQ(deskapi, DefinedDynamicSymbols(Env("VANTORO_APP_ROOT") + "/CommonLib/DeskApi.so"));

    const std::set<std::string> tonguebox = TongueBoxExports();
    EXPECT_EQ(13u, tonguebox.size());
    EXPECT_EQ(tonguebox, DefinedDynamicSymbols(Env("VANTORO_APP_ROOT") + "/CommonLib/TongueBox.so"));
}
