// The terminal's instance name and its local socket, which DeskHost listens on (the single-instance
// rule) and Uplifter speaks to: Uplifter runs as a program of its own, so the windows its commands
// name (DeskHost's) are reached through DeskHost's socket rather than by posting to them.
#pragma once

#include "platform/core/wintypes.h"

#include <string>
#include <string_view>

// [Application] Mutex of System.ini under root (default "Vantoro_KVTR"), cut to 63 bytes without
// splitting a character. Read without building the whole configuration.
std::string ReadInstanceName(const std::string& root);
std::string CutInstanceName(const std::string& name);
// The instance's socket: its lock file's path with ".sock" for ".lock"; empty where no per-user
// lock folder exists.
std::string InstanceSocketPath(const std::string& instanceName);

namespace instancechannel {

// "VANTORO POST <window> <first parameter> <second parameter>\n" (decimal): posts the one message
// the channel relays, the uploader's completion message, to a window of the host.
inline constexpr std::string_view PostRequestPrefix = "VANTORO POST ";
inline constexpr const char* RelayedMessageName = "Palvenor Sync Config File With Server";

// The request text, and its reading back (false for anything but a well-formed request).
std::string PostRequest(HWND target, WPARAM wParam, LPARAM lParam);
bool ParsePostRequest(std::string_view bytes, HWND& target, WPARAM& wParam, LPARAM& lParam);
// Sends a post request to the instance's socket; false when it could not be delivered.
bool SendPostRequest(const std::string& instanceName, HWND target, WPARAM wParam, LPARAM lParam);

} // namespace instancechannel
