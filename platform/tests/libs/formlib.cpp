// Test library: a component whose class is this library's code, as a plug-in's windows are; the
// tests unload the library while it still lives.
#include "platform/ui/component.h"

#define FORMLIB_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

class TLibraryComponent : public TComponent {
public:
    using TComponent::TComponent;
    void BeforeDestruction() override { }
};

} // namespace

// A component of this library's class that owner owns.
FORMLIB_EXPORT void formlib_create(TComponent* owner)
{
    (new TLibraryComponent(owner))->SetName("LibraryComponent");
}
