// Fuzz target: a package as anyone may hand it over, imported into a scratch root whose
// catalogue names two files (one with a folder). Whatever the bytes, nothing but those two files
// (and the emptied work folder) appears under the root, and nothing is written above it.
#include "transfer/packswap/packswappackage.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path& Scratch()
{
    static const fs::path base = [] {
        std::string pattern = (fs::temp_directory_path() / "packswap-fuzz-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return base;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1u << 20))
        return 0;
    const fs::path root = Scratch() / "root";
    fs::remove_all(Scratch());
    fs::create_directories(root);
    const std::string package = (Scratch() / "in.vqx").string();
    std::ofstream(package, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    std::vector<packswap::TItemRecord> items(3);
    items[0].Patch = "ChildForms\\TickerWall\\AllBoard";
    items[0].FileName = "PROFIL.ini";
    items[1].FileName = "ViewsGroup.ini";
    items[2].Patch = "..";
    items[2].FileName = "x";
    std::vector<const packswap::TItemRecord*> chosen{&items[0], &items[1], &items[2]};

    std::vector<std::string> names;
    packswap::ListPackage(package, 0, &names);
    packswap::ImportResult result;
    std::string error;
    packswap::ImportPackage(root.string() + "/", chosen, package, 0, &result, &error);

    for (const auto& entry : fs::recursive_directory_iterator(Scratch())) {
        const fs::path rel = fs::relative(entry.path(), Scratch());
        const std::string text = rel.generic_string();
        if (text == "in.vqx" || text == "root" || text == "root/ChildForms" || text == "root/ChildForms/TickerWall" ||
            text == "root/ChildForms/TickerWall/AllBoard" || text == "root/ChildForms/TickerWall/AllBoard/PROFIL.ini" ||
            text == "root/ViewsGroup.ini")
            continue;
        std::abort(); // a file the catalogue does not name
    }
    if (result.restored > 2 || fs::is_symlink(root / "ViewsGroup.ini"))
        std::abort();
    return 0;
}
