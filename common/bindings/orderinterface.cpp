/*
 * Loads BrokerLink from a given folder and resolves its entry points into pointers shared by the
 * module. Construction and each SetPath end in Load, so a new folder takes effect at once. The
 * exchange lookup is a free function that uses those pointers, so it finds something only while
 * some wrapper holds the library.
 */
#include "common/bindings/orderinterface.h"

#include "common/records/codepagetext.h"
#include "common/records/orderrecords.h"
#include "platform/core/library.h"

#define VN_LIST "common/bindings/brokerlink_exports.def"
namespace brokerlink {
#include "common/bindings/bindingtable.inc"
} // namespace brokerlink
#undef VN_LIST

TOrderInterface::TOrderInterface(const std::string& folder) : TLibraryInterface(folder, &brokerlink::Table)
{
    Load(LibraryFile);
}

void TOrderInterface::SetPath(const std::string& folder)
{
    TLibraryInterface::SetPath(folder);
    Load(LibraryFile);
}

void TOrderInterface::Load(const std::string& name)
{
    TLibraryInterface::Load(name);
    // Also runs when the library was loaded already; it then looks up the same names in the same
    // handle again.
    if (Handle())
        brokerlink::ResolveAll(Handle());
}

records::ExchangeInfoRecord* brokerlink::FindExchangeInfo(std::uint16_t exchange, std::uint16_t subExchange,
                                                          std::uint8_t marketKind, const std::string& code)
{
    if (!OrderExchangeInfo)
        return nullptr;
    // Value-initialised so that no part of the key reaches the lookup with an indeterminate value.
    records::ExchangeInfoKey key{};
    key.Exchange = exchange;
    key.SubExchange = subExchange;
    key.MarketKind = marketKind;
    records::PutField(key.Code, code);
    return OrderExchangeInfo(&key);
}
