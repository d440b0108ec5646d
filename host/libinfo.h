// The catalogue entries the host hands to modules by pointer: a module window class with its
// library's twelve plug-in entry points, and a category. Modules hold only TLibInfo and TCateInfo
// pointers and rely on the field order and the order of the virtual operations below.
#pragma once

#include "platform/core/exceptions.h"
#include "platform/core/wintypes.h"

#include <cstdint>
#include <string>

class TApplication;
class TComponent;
class TForm;
class TStream;
struct TWMKey;

// The plug-in entry points of a module library, as the host calls them.
using TInitializeProc = void (*)(TApplication* application);
// owner, a second object chosen by the caller (the main form, a menu item ...), data text,
// launch-parameter text; the created form or null.
using TExecuteProc = TForm* (*)(TComponent* owner, void* item, const char* data, const char* launch);
using TTerminateProc = void (*)(TForm* form);
// owner, mode (1: a child window of a frame, 0: a pop-up window)
using TChildCreateProc = TForm* (*)(TComponent* owner, std::int32_t mode);
using TChildDestroyProc = void (*)(TForm* form);
using TImportParamProc = void (*)(TForm* form, TStream* param, TStream* extra);
using TExportParamProc = void (*)(TForm* form, TStream* param);
using TGoSleepProc = void (*)(TForm* form);
using TWakeUpProc = void (*)(TForm* form);
using TSetupParamProc = void (*)(TForm* form);
using TRemoveNoticeProc = void (*)(TForm* form);
using TShortCutEventProc = void (*)(TForm* form, TWMKey* key, bool* handled);

// The index of an entry point is also its bit in TLibInfo::Available.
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

// A category of modules (a section of Category.ini).
class TCateInfo {
public:
    TCateInfo() = default;
    virtual ~TCateInfo();
    TCateInfo(const TCateInfo&) = delete;
    TCateInfo& operator=(const TCateInfo&) = delete;

    virtual void SetCategory(const std::string&) {}
    virtual void SetName(const std::string&) {}
    virtual void SetFullName(const std::string&) {}
    virtual void SetDescription(const std::string&) {}

    std::string Category = "Other";
    std::string Name = "Other";
    std::string FullName = "Other";
    std::string Description = "Empty";
};

// A module window class and its library (a "LibInfo." section of ChildForms.ini).
class TLibInfo {
public:
    TLibInfo() = default;
    virtual ~TLibInfo();
    TLibInfo(const TLibInfo&) = delete;
    TLibInfo& operator=(const TLibInfo&) = delete;

    virtual void SetClassName(const std::string&) {}
    virtual void SetChildName(const std::string&) {}
    virtual void SetFileName(const std::string&) {}
    virtual void SetCategory(const std::string&) {}
    // The entry-point table; the host's entries bind their library first.
    virtual TLibFunctions* GetFunctions() { return &Functions; }

    // Whether entry point `index` was exported by the library itself (false outside 0..11).
    bool Has(int index) const
    {
        return index >= 0 && index < LibFunctionCount && (Available >> index) & 1u;
    }

    std::string ClassName;
    std::string ChildName;
    std::string FileName;
    std::string Category;
    TLibFunctions Functions;
    HMODULE Handle = 0;
    std::uint32_t Available = 0;
};

// A module entry point that threw: names the entry point and the module file.
class EModuleError : public Exception {
public:
    EModuleError(const std::string& caughtMessage, const std::string& entryPoint,
                 const std::string& fileName);
    ~EModuleError() override;
};
