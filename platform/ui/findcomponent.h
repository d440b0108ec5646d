// FindComponent: the component an owner owns under a name, as forms find their controls by the
// names their handlers, saved states and language texts use.
#pragma once

#include "platform/core/export.h"

#include <string>

class TComponent;

// The component owner owns with this name (letter case ignored, as names are), or nullptr; an
// empty name or no owner finds nothing.
PLAT_API TComponent* FindComponent(const TComponent* owner, const std::string& name);
