// The plug-in contract between the host and a module library: the entry points the host resolves
// by name (TLibFunctions, in its table order) and the catalogue entries it hands modules by
// pointer (TLibInfo, TCateInfo). Host and modules are built apart and meet only through these
// types, so this header is their one definition: the field order and the order of the virtual
// operations are binding for both ends, and nothing here may change one without the other.
#pragma once

#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class TApplication;
class TComponent;
class TForm;
class TStream;
struct TWMKey;
namespace records {
struct TQuoteSymbolRecord;
} // namespace records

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

// The index of an entry point in the table; also its bit in TLibInfo::Available.
enum TLibFunctionIndex : int {
    lfInitialize = 0,
    lfExecute,
    lfTerminate,
    lfChildCreate,
    lfChildDestroy,
    lfImportParam,
    lfExportParam,
    lfGoSleep,
    lfWakeUp,
    lfSetupParam,
    lfRemoveNotice,
    lfShortCutEvent,
};
inline constexpr int LibFunctionCount = 12;
// Entry-point names by table index.
inline constexpr const char* LibFunctionNames[LibFunctionCount] = {
    "Initialize",  "Execute", "Terminate", "ChildCreate", "ChildDestroy", "ImportParam",
    "ExportParam", "GoSleep", "WakeUp",    "SetupParam",  "RemoveNotice", "ShortCutEvent"};
static_assert(lfShortCutEvent + 1 == LibFunctionCount, "one name and one slot per entry point");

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
// The table is indexed by TLibFunctionIndex as a row of pointer slots.
static_assert(sizeof(TLibFunctions) == LibFunctionCount * sizeof(void*));

// A category of modules (a section of Category.ini). The host's entry class derives from it.
class TCateInfo {
public:
    TCateInfo() = default;
    virtual ~TCateInfo() = default;
    TCateInfo(const TCateInfo&) = delete;
    TCateInfo& operator=(const TCateInfo&) = delete;

    virtual void SetCategory(const std::string&) { }
    virtual void SetName(const std::string&) { }
    virtual void SetFullName(const std::string&) { }
    virtual void SetDescription(const std::string&) { }

    std::string Category = "Other";
    std::string Name = "Other";
    std::string FullName = "Other";
    std::string Description = "Empty";
};

// A module window class and its library (a "LibInfo." section of ChildForms.ini). Modules only
// read it and call GetFunctions; the host's entry class derives from it and binds the library.
class TLibInfo {
public:
    TLibInfo() = default;
    virtual ~TLibInfo() = default;
    TLibInfo(const TLibInfo&) = delete;
    TLibInfo& operator=(const TLibInfo&) = delete;

    virtual void SetClassName(const std::string&) { }
    virtual void SetChildName(const std::string&) { }
    virtual void SetFileName(const std::string&) { }
    virtual void SetCategory(const std::string&) { }
    // The entry-point table; the host's entry binds its library first.
    virtual TLibFunctions* GetFunctions() { return &Functions; }

    // Whether entry point `index` is the library's own (false outside 0..11).
    bool Has(int index) const { return index >= 0 && index < LibFunctionCount && ((Available >> index) & 1u) != 0; }

    std::string ClassName; // form class of the module's main window (the look-up key)
    std::string ChildName; // caption offered in menus
    std::string FileName; // library file, relative to the catalogue folder
    std::string Category;
    TLibFunctions Functions;
    HMODULE Handle = 0;
    std::uint32_t Available = 0; // bit i: entry point i is the library's own
};

// The historical volatility request that the quote board, SwingMeter and the warrant windows
// export under the name RequestSV: the symbol record, the number of daily returns and the trade
// days a year; the value in extended precision (0 until the history has come).
using TRequestSVProc = long double (*)(records::TQuoteSymbolRecord* record, std::int32_t count, std::int32_t tradeDays);
