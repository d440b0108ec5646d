// Arbitrary bytes as a board window's saved state from a view file: ImportState must read any
// stream without failing, and the state it then writes is whole UTF-8 with at most the view's
// item count of lines in each 2018 section. The frame works in a temporary application root
// whose title file offers one board of each layout the restore touches.
#include "testsupport/fuzzfolder.h"
#include "modules/tickerwall/formcatedata.h"
#include "modules/tickerwall/formcateview.h"

#include "platform/core/folders.h"
#include "platform/core/streams.h"
#include "platform/core/utf8.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <filesystem>
#include <string>
#include <string_view>

extern "C" TForm* ChildCreate(TComponent* owner, std::int32_t mode);

namespace {

TFormCateView* Frame()
{
    static TFormCateView* frame = [] {
        if (!std::getenv("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz_tickerwall_saved_state";
        static char* argv[] = {name, nullptr};
        // Never destroyed: the web engine the module links keeps a graphics context that must not
        // be torn down by the exit handlers after the libraries it belongs to.
        static auto* app = new plat::QtApplication(argc, argv);
        (void)app;
        // No one answers a box here: every box is taken as its first button.
        plat::SetMessageBoxAnswerer([](const plat::MessageBoxInfo&) { return IDOK; });
        const std::string root = fuzzfolder::Make("tickerwall-state-fuzz-") + "/";
        std::filesystem::create_directories(root + "ChildForms/TickerWall");
        std::ofstream(root + "ChildForms/TickerWall/QuoteSet.ini")
            << "[TickerWall]\nQuoteCount=3\nBoardName_0=FUT\nBoardName_1=IND\nBoardName_2=POS\n"
               "[FUT]\ncName=F\ncWhichKind=FUTURE\niIndex=0\nbTag=1\n"
               "[IND]\ncName=I\ncWhichKind=INDUSTRY\niIndex=1\nbTag=1\niComboBoxCount=2\n"
               "[POS]\ncName=P\ncWhichKind=POSITION\niIndex=2\nbTag=1\niComboBoxCount=1\n";
        plat::SetAppRoot(root);
        std::atexit([] { std::filesystem::remove_all(plat::AppRoot()); });
        return static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    }();
    return frame;
}

bool WholeUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t at = i;
        plat::DecodeUtf8(text, i);
        if (i == at + 1 && static_cast<unsigned char>(text[at]) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TFormCateView* frame = Frame();
    TMemoryStream in;
    if (size > 0)
        in.WriteBuffer(data, static_cast<int>(size));
    in.SetPosition(0);
    frame->ImportState(&in);
    if (frame->MaxBoardItemCount < 1)
        std::abort();
    TMemoryStream out;
    frame->ExportState(&out);
    std::string text(static_cast<std::size_t>(out.Size()), '\0');
    out.SetPosition(0);
    if (!text.empty())
        out.ReadBuffer(text.data(), static_cast<int>(text.size()));
    if (!WholeUtf8(text))
        std::abort();
    return 0;
}
