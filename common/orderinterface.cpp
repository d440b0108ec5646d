#include "common/orderinterface.h"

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
    if (Handle())
        brokerlink::ResolveAll(Handle());
}
