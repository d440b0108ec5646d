// Binding of the language library TongueBox.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace tonguebox {
#define VN_LIST "common/bindings/tonguebox_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace tonguebox

// The function pointers belong to the namespace, not to an object, so all instances share one set.
class TTongueBoxInterface : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "TongueBox.dll";

    explicit TTongueBoxInterface(const std::string& folder);

    // Loads again at once from the new folder, using LibraryFile whatever name Load last received.
    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;
};
