// Binding of StrikePrefs, the option parameter library, loaded from a given file only when the
// file is there; a missing library or entry point leaves its pointer null and the caller's
// feature off.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"

#include <string>

namespace strikeprefs {
#define VN_LIST "common/bindings/strikeprefs_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace strikeprefs

class TStrikePrefsInterface {
public:
    static constexpr const char* LibraryFile = "StrikePrefs.dll";

    // path: the library file itself.
    explicit TStrikePrefsInterface(const std::string& path);
    ~TStrikePrefsInterface();

    TStrikePrefsInterface(const TStrikePrefsInterface&) = delete;
    TStrikePrefsInterface& operator=(const TStrikePrefsInterface&) = delete;

    HMODULE Handle() const { return FHandle; }

private:
    HMODULE FHandle = 0;
};
