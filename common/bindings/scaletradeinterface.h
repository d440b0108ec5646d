// Binding of TierFill, the scale-trading library in the program's CustomLib folder.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace tierfill {
#define VN_LIST "common/bindings/tierfill_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace tierfill

class TScaleTradeInterface : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "TierFill.dll";

    explicit TScaleTradeInterface(const std::string& folder);

    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;

    // The form's scale notices, each only when TierFill offers the entry point; OpenNotice
    // answers whether the notices were opened.
    static bool OpenNotice(TComponent* form, TScaleNoticeProc callback, void* data);
    static void CloseNotice(TComponent* form);
};
