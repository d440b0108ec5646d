// Arbitrary bytes as a ladder window's saved state (a view's param stream or the pop-up's Config
// file): loading them must neither crash nor leave a state that saves a symbol code no key holds,
// a quantity below 1 or an order type outside the four.
#include "modules/ladderpad/pointform.h"

#include "platform/core/meminifile.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "platform/ui/qtapplication.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

TPointForm* Window()
{
    static int argc = 1;
    static char name[] = "state_fuzz";
    static char* argv[] = {name, nullptr};
    static TPointForm* form = nullptr;
    if (!form) {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        // Kept to the end of the process: Qt is not torn down among the exit handlers.
        new plat::QtApplication(argc, argv);
        form = CreateForm<TPointForm>(Application);
    }
    return form;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TPointForm* form = Window();
    TStringList lines;
    lines.SetText(std::string(reinterpret_cast<const char*>(data), size));
    TMemIniFile ini("");
    ini.SetStrings(&lines);
    form->LoadState(ini);
    TMemIniFile saved("");
    form->SaveState(saved);
    if (saved.ReadString("LastSymbol", "Symbol", "").size() > 19)
        std::abort();
    if (saved.ReadInteger("LastStuff", "OrderQuantity", 1) < 1)
        std::abort();
    const int type = saved.ReadInteger("LastStuff", "OrderType", 0);
    if (type < -1 || type > 3)
        std::abort();
    if (form->SymbolSet().size() > 0)
        std::abort(); // no quote store here: no item can be found
    return 0;
}
