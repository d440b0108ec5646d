// Fuzz target of the report grid settings: the first byte chooses the input's kind, the rest is
// a per-grid record file for TransData2Ini (even first byte) or a GRIDFIELD.ini text for the full
// and single-grid loads (odd). Every grid must come out with a font and a column list, and
// nothing but the record file's own input/output error may leave the loads.
#include "order/bookkeep/gridconfig.h"

#include "platform/core/list.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

const std::filesystem::path& Folder()
{
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("bk_grid_fuzz_" + std::to_string(getpid()));
        std::filesystem::create_directories(path);
        // A defaults file that lists every grid, so each section of the input is read.
        std::ofstream defaults(path / "DEFGRIDFIELD.ini");
        for (int g = 0; g < TGridConfig::GridCount; ++g)
            defaults << "[" << g << "]\nGridField=1,2\nAlignment=0,0\nFontName=A\nCharset=0\nColor=0\nSize=9\n"
                     << "Bold=0\nItalic=0\nStrikeOut=0\nUnderline=0\n";
        return path;
    }();
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::filesystem::path& folder = Folder();
    const std::string body(reinterpret_cast<const char*>(data) + 1, size - 1);
    TGridConfig grids(folder.string());
    if (data[0] % 2 == 0) {
        std::ofstream(folder / "in.dat", std::ios::binary) << body;
        try {
            grids.TransData2Ini(data[0] % 31, (folder / "in.dat").string());
        } catch (const EInOutError&) {
            if (size - 1 >= TGridConfig::FileHead)
                std::abort(); // a whole head must be taken
        }
        return 0;
    }
    std::ofstream(folder / "GRIDFIELD.ini", std::ios::binary) << body;
    grids.vLoadGridOption((folder / "GRIDFIELD.ini").string(), TGridConfig::AllGrids);
    grids.bLoadGridField((folder / "GRIDFIELD.ini").string(), data[0] % 31);
    TList list;
    grids.bLoadGridField2List((folder / "GRIDFIELD.ini").string(), &list, data[0] % 31);
    ReleaseColumns(&list);
    for (int g = 0; g < TGridConfig::GridCount; ++g)
        if (!grids.Grid(g)->FontObj || !grids.Grid(g)->Columns)
            std::abort();
    return 0;
}
