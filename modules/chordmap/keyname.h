// The names the hot-key set-up shows for virtual key codes. One table of its own: the platform's
// key table (platform/ui/vkeys.h) maps keys for the key handling and names them differently.
#pragma once

#include <cstdint>
#include <string>

// The key's name (UTF-8); a single blank for a code without one.
std::string KeyName(std::uint16_t key);
