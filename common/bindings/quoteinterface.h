// Binding of PriceLink, the quote-server client, from the folder it is given.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

namespace pricelink {
#define VN_LIST "common/bindings/pricelink_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace pricelink

class TQuoteInterface : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "PriceLink.dll";

    explicit TQuoteInterface(const std::string& folder);

    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;
};
