#include "common/orderinterface.h"

#include "platform/core/library.h"

#define VN_LIST "common/bindings/brokerlink_exports.def"
namespace brokerlink {
#define VN_EACH VN_DEFINE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH

namespace {

void ClearAll()
{
#define VN_EACH VN_CLEAR_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
}

void ResolveAll(HMODULE module)
{
#define VN_EACH VN_RESOLVE_POINTER
#include "common/bindings/bound.inc"
#undef VN_EACH
}

TBindingTable Table{0, ClearAll};

} // namespace
} // namespace brokerlink
#undef VN_LIST

TOrderInterface::TOrderInterface(const std::string& folder)
    : TLibraryInterface(folder, &brokerlink::Table)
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
