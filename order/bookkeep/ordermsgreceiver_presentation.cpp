// TOrderMsgReceiver: the presentation settings shared by the order windows (colours, report
// grids and their fonts, tab layouts) and the text table's message ids.
#include "order/bookkeep/ordermsgreceiver.h"

#include "order/bookkeep/frameexports.h"
#include "order/bookkeep/gridconfig.h"
#include "order/bookkeep/systemcolors.h"
#include "order/bookkeep/tablayouts.h"

#include "common/bindings/vantoroplatform.h"
#include "common/orders/entrust.h"

#include "platform/core/fileutils.h"
#include "platform/core/textcodec.h"
#include "platform/ui/application.h"
#include "platform/ui/messagebox.h"

#include <cstdint>
#include <cstring>

namespace {

// The grid argument of the methods below carries a grid number in the pointer value itself. It is
// turned back into a number and must not be dereferenced. The step through intptr_t is needed
// because a pointer cannot be cast straight to a narrower int.
int GridNumber(TComponent* grid)
{
    return static_cast<int>(reinterpret_cast<std::intptr_t>(grid));
}

// Building a std::string from a null pointer is undefined, so a null path becomes an empty one
// before it reaches the stores.
std::string AsText(const char* text)
{
    return text ? std::string(text) : std::string();
}

} // namespace

// Entries are found by position, so inserting or removing one in the middle shifts the meaning of
// all that follow. Too many entries fail to compile, but too few leave zeros at the end without a
// word. The array is built on first use and lives until the program ends, so the reference may be
// kept.
const std::array<std::int32_t, TOrderMsgReceiver::TextCount>& TOrderMsgReceiver::TextIds()
{
    static const std::array<std::int32_t, TextCount> ids = {
        20271, 20270, 20272, 20269, 33111, 32476, 32268, 32269, 32270, 32271, 32266, 32272, 32267, 3284,  3709,
        3756,  34128, 3604,  3717,  3337,  32967, 3506,  3193,  3501,  3549,  3511,  3626,  33349, 34012, 30928,
        34011, 34010, 32915, 32483, 30098, 30097, 32474, 30111, 30110, 3843,  30252, 3845,  30254, 3097,  3103,
        3633,  3096,  3102,  33877, 32470, 3681,  3309,  3282,  32490, 3285,  32890, 3286,  3711,  31142, 3301,
        103,   32763, 104,   105,   106,   107,   108,   109,   110,   111,   3397,  113,   114,   33059, 116,
        117,   118,   119,   120,   121,   122,   123,   124,   125,   126,   127,   128,   129,   130,   131,
        132,   133,   134,   135,   136,   137,   138,   139,   140,   141,   142,   143,   32805, 3387,  31587,
        30385, 33453, 33054, 33620, 32499, 33070, 32762, 30440, 31166, 3534,  112,   300,   31339, 3857,  31340,
        306,   304,   307,   20031, 30175, 20285, 20410, 20411, 20408, 20286, 20284, 32257, 30192, 32484, 20375,
        20376, 20377, 20378, 20372, 20373, 20352, 20440, 20339, 20340, 20341, 20342, 20336, 20337, 20399, 20400,
        3676,  32699, 3261,  20456, 20266, 3638,  30179, 3677,  30628, 3262,  20251, 20252, 3187,  20386, 20415,
        20374, 20380, 20379, 20421, 20419, 20338, 20344, 20343, 20398, 33658, 20345, 20333, 20331, 20313, 20323,
        20320, 20369, 20300, 20254, 20301, 20334, 20314, 20324, 20321, 20405, 20403, 20404, 20396, 20335, 20315,
        20325, 20332, 20365, 20354, 20298, 33048, 33749, 33763, 33051, 32880, 32949, 32943, 33074, 32885, 32950,
        33047, 33046, 32879, 32948, 32942, 33467, 32765, 20260, 34273, 33390, 33299, 32725, 20287, 32467, 20242,
    };
    return ids;
}

// The folder comes back without a trailing delimiter; whoever appends a file name adds the
// separator, as PresentationStartup does.
std::string TOrderMsgReceiver::SettingsFolder() const
{
    return IncludeTrailingPathDelimiter(commonLibFolder_) + "OrderInitialSetup";
}

void TOrderMsgReceiver::ShowSaveFailure(const char* text) const
{
    // The application handed in is preferred over the receiver's own; with neither, the box opens
    // without an owner window.
    TApplication* app = application_ ? application_ : ownApplication_;
    MessageBox(app ? app->Handle() : HWND(0), text, Text(53).c_str(), 0);
}

// Builds the colour, grid and tab stores, and must run before PresentationStartup and the
// forwarding methods below, nearly all of which use their store untested. The callbacks capture
// this, so the receiver must stay at its address while the stores live. A second call replaces the
// stores, and settings loaded into the old ones go with them.
void TOrderMsgReceiver::MakePresentation()
{
    const std::string folder = SettingsFolder();
    colors_ = std::make_unique<TSystemColors>(folder, [this](const char* text) { ShowSaveFailure(text); });
    // The grid store gets its texts in the code page, so the UTF-8 text is converted on each
    // request.
    grids_ = std::make_unique<TGridConfig>(
        folder, [this](int index) { return plat::Utf8ToCp950(Text(index)); },
        [this](const std::string& text) { ShowSaveFailure(text.c_str()); });
    // The tab store asks for grid names through grids_ at the time of the call, so the grid store
    // must exist whenever a name is requested.
    tabs_ = std::make_unique<TTabLayouts>(
        folder, PlatformFolder(1),
        [this](int grid) {
            // The name is written without a length being passed, so it has to fit into 32 bytes
            // with its terminator.
            char name[32] = {};
            grids_->GetGridTNameB(grid, name);
            return std::string(name);
        },
        [this](int index) { return plat::Utf8ToCp950(Text(index)); },
        [this](const char* text) { ShowSaveFailure(text); });
}

// Colours and grid settings are guarded separately, so a failure in one does not keep the other
// from loading. LoadGridName stands outside both guards, and an exception from it reaches the
// caller.
void TOrderMsgReceiver::PresentationStartup()
{
    try {
        colors_->StartupLoad();
    } catch (const Exception&) {
        // Colour files that cannot be read leave the built-in set.
        colors_->bDefaultLoadSystemColor();
    }
    // Names first, so that a grid that falls back to its defaults finds its caption.
    grids_->LoadGridName();
    // A failure may come after some grids were read; resetting all of them avoids a mix of loaded
    // and default settings.
    try {
        grids_->vLoadGridOption(SettingsFolder() + "/GRIDFIELD.ini", TGridConfig::AllGrids);
    } catch (const Exception&) {
        // Settings that cannot be read leave every grid with its defaults.
        for (int g = 0; g < TGridConfig::GridCount; ++g)
            grids_->vLoadDefaultGrid(g);
    }
}

// ---- colours ----

std::int32_t TOrderMsgReceiver::GetSystemColor(const char* name, char kind) const
{
    // Unlike the other colour methods this one may be called before MakePresentation, and then
    // answers -1.
    return colors_ ? colors_->GetSystemColor(name, kind) : -1;
}
void* TOrderMsgReceiver::GetSystemColorPtr()
{
    // Requires the colour store. MakePresentation replaces that store, so a pointer taken earlier
    // should be fetched again afterwards.
    return colors_->Collection();
}
std::int32_t TOrderMsgReceiver::bLoadSystemColor(const char* path)
{
    // The store's bool is handed out as 1 or 0, as in the other methods here that return a 32-bit
    // number for success.
    return colors_->bLoadSystemColor(path) ? 1 : 0;
}
std::int32_t TOrderMsgReceiver::bDefaultLoadSystemColor()
{
    return colors_->bDefaultLoadSystemColor() ? 1 : 0;
}
void TOrderMsgReceiver::vSaveSystemColor()
{
    colors_->vSaveSystemColor();
}

// ---- report grids ----

void TOrderMsgReceiver::vLoadGridOption(const char* path, TComponent* grid)
{
    // The number goes on unchecked, so a caller can also pass the AllGrids value that startup
    // uses, cast to the pointer type.
    grids_->vLoadGridOption(AsText(path), GridNumber(grid));
}
std::int32_t TOrderMsgReceiver::bLoadGridField(const char* path, TComponent* grid)
{
    return grids_->bLoadGridField(AsText(path), GridNumber(grid)) ? 1 : 0;
}
std::int32_t TOrderMsgReceiver::bLoadDefGridField(const char* path, TComponent* grid)
{
    return grids_->bLoadDefGridField(AsText(path), GridNumber(grid)) ? 1 : 0;
}
std::int32_t TOrderMsgReceiver::bLoadGridField2List(const char* path, TList* list, TComponent* grid)
{
    return grids_->bLoadGridField2List(AsText(path), list, GridNumber(grid)) ? 1 : 0;
}
// The second argument has no effect; the grid number alone decides what is loaded.
bool TOrderMsgReceiver::bLoadGridOptionEx(TComponent* grid, std::int32_t)
{
    return grids_->bLoadGridOptionEx(GridNumber(grid));
}
void TOrderMsgReceiver::SaveGridOptionEx(TComponent* grid)
{
    grids_->SaveGridOptionEx(GridNumber(grid));
}
void TOrderMsgReceiver::SaveGridOption()
{
    grids_->SaveGridOption();
}
void TOrderMsgReceiver::TransData2Ini(TComponent* grid, const char* path)
{
    grids_->TransData2Ini(GridNumber(grid), AsText(path));
}
void TOrderMsgReceiver::LoadGridName()
{
    grids_->LoadGridName();
}
void TOrderMsgReceiver::SaveGridName()
{
    grids_->SaveGridName();
}
// The buffer comes first here, while GetGridTNameB and GetGridCName take the grid first. Both are
// pointers, so take care when changing a call from one to another.
const char* TOrderMsgReceiver::GetGridTNameA(char* buffer, TComponent* grid)
{
    return grids_->GetGridTNameA(buffer, GridNumber(grid));
}
const char* TOrderMsgReceiver::GetGridTNameB(TComponent* grid, char* buffer)
{
    return grids_->GetGridTNameB(GridNumber(grid), buffer);
}
const char* TOrderMsgReceiver::GetGridCName(TComponent* grid, char* buffer)
{
    return grids_->GetGridCName(GridNumber(grid), buffer);
}
std::int32_t TOrderMsgReceiver::GetCOLUMNCFGSizebyIndex(TComponent* grid)
{
    return grids_->GetCOLUMNCFGSizebyIndex(GridNumber(grid));
}
// Neither the grid number nor the column is checked here before it is passed on.
void* TOrderMsgReceiver::GetCOLUMNCFGPtrbyIndex(TComponent* grid, std::int32_t column)
{
    return grids_->GetCOLUMNCFGPtrbyIndex(GridNumber(grid), column);
}
void* TOrderMsgReceiver::GetReportBoardPoolPtr()
{
    return grids_->Pool();
}
// The const in the signature does not protect the text: it must lie in writable memory, so a
// string literal must not be passed. The leading :: in the call selects the free function; without
// it the method would call itself.
const char* TOrderMsgReceiver::TrimRightZero(const char* text)
{
    // The caller's text is trimmed in place.
    return ::TrimRightZero(const_cast<char*>(text));
}

// ---- fonts ----

void TOrderMsgReceiver::TransFont(TFont* font, void* fontBlock)
{
    ::TransFont(font, fontBlock);
}
void TOrderMsgReceiver::AssignFont2Node(TComponent* grid, TFont* font, bool assign)
{
    grids_->AssignFont2Node(GridNumber(grid), font, assign);
}
bool TOrderMsgReceiver::RestoreFontSet2MyFont(TComponent* grid, TFont* font)
{
    return grids_->RestoreFontSet2MyFont(GridNumber(grid), font);
}
// The :: in the body reaches the free function of the same name and keeps the method from calling
// itself.
void TOrderMsgReceiver::vDefaultFontStyle(TFont* font)
{
    ::vDefaultFontStyle(font);
}

// ---- tabs ----

void* TOrderMsgReceiver::GetStkTabPoolPtr()
{
    // The four pool getters read from the one tab store, which MakePresentation must have built
    // first.
    return tabs_->Stocks();
}
void* TOrderMsgReceiver::GetFutTabPoolPtr()
{
    return tabs_->Futures();
}
void* TOrderMsgReceiver::GetOptTabPoolPtr()
{
    return tabs_->Options();
}
void* TOrderMsgReceiver::GetIntTabPoolPtr()
{
    return tabs_->IntFutures();
}
void TOrderMsgReceiver::vLoadTabList(const char* folder)
{
    // A null folder arrives at the store as an empty text.
    tabs_->vLoadTabList(AsText(folder));
}
void TOrderMsgReceiver::vClearTabList()
{
    tabs_->vClearTabList();
}
std::int32_t TOrderMsgReceiver::bReloadTabList(std::int32_t mode)
{
    return tabs_->bReloadTabList(mode) ? 1 : 0;
}
void TOrderMsgReceiver::SaveTabList()
{
    tabs_->SaveTabList();
}
void TOrderMsgReceiver::SaveTabListEx(void* tabPool)
{
    // The pool is passed on as an untyped pointer, so the compiler cannot catch a wrong one.
    tabs_->SaveTabListEx(tabPool);
}
