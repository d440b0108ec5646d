/*
 * Searches an owner's direct components in index order and returns the first whose name matches,
 * without descending into what those own.
 */
#include "platform/ui/findcomponent.h"

#include "platform/ui/component.h"

#include <algorithm>
#include <cctype>

TComponent* FindComponent(const TComponent* owner, const std::string& name)
{
    if (!owner || name.empty())
        return nullptr;
    // Comparing sizes first keeps std::equal within name; the unsigned char casts keep
    // std::tolower defined for bytes above 127.
    const auto sameName = [&name](const std::string& other) {
        return other.size() == name.size() && std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (int i = 0; i < owner->ComponentCount(); ++i) {
        TComponent* component = owner->Components(i);
        if (component && sameName(component->Name()))
            return component;
    }
    return nullptr;
}
