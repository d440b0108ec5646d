// Binding of BrokerLink, the order-server client, from the folder it is given.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/libraryinterface.h"

namespace brokerlink {
#define VN_LIST "common/bindings/brokerlink_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST
} // namespace brokerlink

class TOrderInterface : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "BrokerLink.dll";

    explicit TOrderInterface(const std::string& folder);

    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;
};
