// The plug-in contract between the host and a module library, and the module-wide state every
// module library keeps while it is loaded.
//
// The host resolves up to twelve entry points by name (TLibFunctions, in its table order) and
// hands modules its catalogue entries (TLibInfo) by pointer; the field order and the order of
// the virtual operations are binding for both ends.
//
// Module-wide state lives from attach to detach. A module attaches at the first call of any of
// its entry points (the host's first call is Initialize, right after loading) rather than in a
// static constructor, so that loading a library runs no code of ours; it detaches when the
// library is unloaded, or at process exit when it never is (see moduleframeexports.h).
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class TApplication;
class TComponent;
class TForm;
class TStream;
class TStrings;
struct TWMKey;
class TVantoroPlatform;
class TQuoteInterface;
class TOrderInterface;

// ---- entry points of a module library, as the host calls them ----
using TInitializeProc = void (*)(TApplication* application);
// owner, a second object of the caller's choice (main form, menu item ...), data text,
// launch-parameter text ("NAME=VALUE&" pairs); the created or reused form, or null.
using TExecuteProc = TForm* (*)(TComponent* owner, void* item, const char* data, const char* params);
using TTerminateProc = void (*)(TForm* form);
// mode: 1 for a window that becomes a child of a frame, 0 for a pop-up; a module may ignore it.
using TChildCreateProc = TForm* (*)(TComponent* owner, std::int32_t mode);
using TChildDestroyProc = void (*)(TForm* form);
using TImportParamProc = void (*)(TForm* form, TStream* params, TStream* extra);
using TExportParamProc = void (*)(TForm* form, TStream* params);
using TGoSleepProc = void (*)(TForm* form);
using TWakeUpProc = void (*)(TForm* form);
using TSetupParamProc = void (*)(TForm* form);
using TRemoveNoticeProc = void (*)(TForm* form);
// The module sets *handled to true when it used the key.
using TShortCutEventProc = void (*)(TForm* form, TWMKey* key, bool* handled);

inline constexpr int LibFunctionCount = 12;
// Entry-point names by table index; the index is also the bit of TLibInfo::Available.
inline constexpr const char* LibFunctionNames[LibFunctionCount] = {
    "Initialize", "Execute", "Terminate", "ChildCreate", "ChildDestroy", "ImportParam",
    "ExportParam", "GoSleep", "WakeUp", "SetupParam", "RemoveNotice", "ShortCutEvent"};

struct TLibFunctions {
    TInitializeProc Initialize = nullptr;
    TExecuteProc Execute = nullptr;
    TTerminateProc Terminate = nullptr;
    TChildCreateProc ChildCreate = nullptr;
    TChildDestroyProc ChildDestroy = nullptr;
    TImportParamProc ImportParam = nullptr;
    TExportParamProc ExportParam = nullptr;
    TGoSleepProc GoSleep = nullptr;
    TWakeUpProc WakeUp = nullptr;
    TSetupParamProc SetupParam = nullptr;
    TRemoveNoticeProc RemoveNotice = nullptr;
    TShortCutEventProc ShortCutEvent = nullptr;
};

// The host's catalogue entry of one module window class. Modules only read it and call
// GetFunctions; the host's own entry class derives from it and binds the library there.
class TLibInfo {
public:
    TLibInfo() = default;
    virtual ~TLibInfo() = default;
    TLibInfo(const TLibInfo&) = delete;
    TLibInfo& operator=(const TLibInfo&) = delete;

    virtual void SetClassName(const std::string&) {}
    virtual void SetChildName(const std::string&) {}
    virtual void SetFileName(const std::string&) {}
    virtual void SetCategory(const std::string&) {}
    // The entry-point table; the host's entry binds its library first.
    virtual TLibFunctions* GetFunctions() { return &Functions; }

    // Whether entry point `index` is the library's own (false outside 0..11).
    bool Has(int index) const
    {
        return index >= 0 && index < LibFunctionCount && ((Available >> index) & 1u) != 0;
    }

    std::string ClassName;   // form class of the module's main window (the look-up key)
    std::string ChildName;   // caption offered in menus
    std::string FileName;    // library file, relative to the catalogue folder
    std::string Category;
    TLibFunctions Functions;
    HMODULE Handle = 0;
    std::uint32_t Available = 0;   // bit i: entry point i is the library's own
};

// ---- module-wide state ----
namespace moduleframe {

// Saves the application object and creates the bindings: platform first (the others take
// their folder from it), then quote, then order. Only the first call does anything.
void Attach();
// Destroys the bindings (quote, order, platform) and puts the saved application object back.
void Detach();
bool Attached();

// The module's application object: the platform's at attach, then whatever Initialize gave.
TApplication* ModuleApplication();
void SetModuleApplication(TApplication* application);

// The bindings made at attach; null before attach and after detach.
TVantoroPlatform* PlatformBinding();
TQuoteInterface* QuoteBinding();
TOrderInterface* OrderBinding();

} // namespace moduleframe
