// Arbitrary bytes as the lines of a saved 2018 underlying section: Import2018Underlyings keeps
// only the lines whose key names a board the quote library holds (any 16-bit market from 1 on
// is one here), never more lines than it was given, each with its board as object.
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "platform/core/stringlist.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

records::TBoardIndexRecord g_index{};
records::TBoardContents g_board{};

records::TBoardContentsEntry* AnyBoard(const records::TBoardKey* key)
{
    if (key->Exchange <= 0 || key->Exchange > 0xFFFF)
        std::abort(); // only a positive 16-bit market is looked up
    g_board.Index = &g_index;
    return reinterpret_cast<records::TBoardContentsEntry*>(&g_board);
}

TFormCateData* Grid()
{
    static TFormCateData* form = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_tickerwall_underlyings";
        static char* argv[] = {name, nullptr};
        // Never destroyed: the web engine the module links keeps a graphics context that must not
        // be torn down by the exit handlers after the libraries it belongs to.
        static auto* app = new plat::QtApplication(argc, argv);
        (void)app;
        // No one answers a box here: every box is taken as its first button.
        plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return IDOK; });
        auto* grid = new TFormCateData(nullptr);
        grid->MDIChildCreate();
        pricelink::FindBoardContent = &AnyBoard;
        return grid;
    }();
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFormCateData* grid = Grid();
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    for (const char* section : {"Future2018", "OptStk2018"}) {
        TStrings* entries = grid->Content2018(section)->SelectorEntries();
        entries->Clear();
        grid->Import2018Underlyings(section, lines);
        if (entries->Count() > lines.Count())
            std::abort();
        for (int i = 0; i < entries->Count(); ++i)
            if (entries->Objects(i) != &g_board)
                std::abort();
    }
    return 0;
}
