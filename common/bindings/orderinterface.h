// Binding of BrokerLink, the order-server client, from the folder it is given.
#pragma once

#include "common/bindings/bindingmacros.h"
#include "common/bindings/bindingtypes.h"
#include "common/bindings/libraryinterface.h"

#include <cstdint>
#include <string>

namespace brokerlink {
#define VN_LIST "common/bindings/brokerlink_exports.def"
#define VN_EACH VN_DECLARE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
#undef VN_LIST

// The exchange record of an exchange, sub-exchange, market kind and code (empty: the exchange's
// first record) through OrderExchangeInfo; null when none is found or the entry is not bound.
records::ExchangeInfoRecord* FindExchangeInfo(std::uint16_t exchange, std::uint16_t subExchange,
                                              std::uint8_t marketKind, const std::string& code);
} // namespace brokerlink

class TOrderInterface : public TLibraryInterface {
public:
    static constexpr const char* LibraryFile = "BrokerLink.dll";

    explicit TOrderInterface(const std::string& folder);

    void SetPath(const std::string& folder) override;
    void Load(const std::string& name) override;
};
