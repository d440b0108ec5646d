// The class name of a component as traces and messages show it: the name of its most derived
// C++ class without namespaces ("TFormQuoteBoard").
#pragma once

#include <string>

class TComponent;

std::string ComponentClassName(const TComponent* component);
