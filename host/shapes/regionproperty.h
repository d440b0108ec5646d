// The editor of a region component's script property: opens the region editor on the value,
// with the names of the form's outside shapes, and takes the edited script back on OK.
#pragma once

#include <string>

class TComponent;

// Opens the editor captioned "<component name>.<property name>" (the property name alone
// without a component); true, with value replaced, when the user confirmed.
bool EditRegionProperty(TComponent* component, const std::string& propertyName, std::string& value);
