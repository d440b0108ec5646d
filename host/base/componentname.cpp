/*
 * Takes the dynamic type's name from the run-time type information, demangles it and strips the
 * namespaces; a null component gives an empty name.
 */
#include "host/base/componentname.h"

#include "platform/ui/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

std::string ComponentClassName(const TComponent* component)
{
    if (!component)
        return std::string();
    const char* mangled = typeid(*component).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    // A name that cannot be demangled is used as it is.
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Template arguments are kept; only the namespaces in front go.
    const std::size_t angle = name.find('<');
    // Searching back from the angle bracket turns "a::TList<b::TItem>" into "TList<b::TItem>".
    const std::size_t colons = name.rfind("::", angle);
    if (colons != std::string::npos)
        name.erase(0, colons + 2);
    return name;
}
