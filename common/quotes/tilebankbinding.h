// The board-exchange library TileBank as the settings-transfer modules bind it: one binding a
// module, shared by its windows. Bind loads root + "CommonLib/TileBank" through the host and
// looks up every entry point by name; each stays null when the library or its export is
// missing, and callers skip a call whose pointer is null.
#pragma once

#include "common/contracts/tilebankentries.h"

#include <string>

namespace tilebankbinding {

#define TILEBANK_DECLARE(type, name) extern tilebank::type name;
TILEBANK_EXCHANGE_ENTRIES(TILEBANK_DECLARE)
#undef TILEBANK_DECLARE

// A second call while bound does nothing.
void Bind(const std::string& root);
// Frees the library and clears every entry point.
void Release();
bool Bound();

} // namespace tilebankbinding
