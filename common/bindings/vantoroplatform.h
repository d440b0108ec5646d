// Binding of DeskApi, the platform API library through which a module reaches the host.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace deskapi {
#define VN_LIST "common/bindings/deskapi_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace deskapi

class TVantoroPlatform : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "DeskApi.dll";

    // Whatever folder it is given, DeskApi is loaded from the program's CommonLib folder.
    explicit TVantoroPlatform(const std::string& folder = std::string());

    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;

    // The program's folder with a subfolder appended (no trailing separator).
    static std::string ProgramSubfolder(const char* name);
};

// The folder the host reports for a folder number, copied; empty when DeskApi is not bound or
// the host has no answer, so that callers never read through a null pointer.
std::string PlatformFolder(int index);

// Loads a library of the CommonLib folder through the host (LoadVNTRLibrary); with
// onlyWhenPresent nothing is asked of the host unless the file exists. 0 when DeskApi is not
// bound, the host reports no folder, or the load fails.
HMODULE LoadPlatformLibrary(const char* fileName, bool onlyWhenPresent);
