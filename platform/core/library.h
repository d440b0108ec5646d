// Run-time loading of plug-in and service libraries over dlopen, with the Windows loader's
// load count: loading a library twice gives the same handle, and it stays mapped until it
// has been freed as many times as it was loaded.
#pragma once

#include "platform/core/export.h"
#include "platform/core/wintypes.h"

#include <string>

// Loads a library by name or path ("\" and "/" both accepted, "X.dll" loads "X.so", a relative
// name is looked up under the application root). 0 with last error ERROR_MOD_NOT_FOUND when missing.
PLAT_API HMODULE LoadLibrary(const char* path);
// An entry point of a loaded library; nullptr with last error ERROR_PROC_NOT_FOUND when missing.
PLAT_API void* GetProcAddress(HMODULE module, const char* name);
// Counts the library's load count down and unloads it at zero. FALSE for 0 or an unknown handle.
PLAT_API BOOL FreeLibrary(HMODULE module);
// The handle of an already loaded library (no count taken), or of the program for nullptr.
PLAT_API HMODULE GetModuleHandle(const char* name);
// Copies the module's file name (NUL-terminated, truncated to size); returns its length, 0 on error.
PLAT_API DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

namespace plat {

// Why the calling thread's last LoadLibrary failed, as the system's loader said it (missing, not
// a library, an unresolved symbol ...; without the file's name, which the caller knows); empty
// after a success.
PLAT_API std::string LastLoadError();

// Full path of a loaded library (or of the program for 0); empty when unknown.
PLAT_API std::string ModuleFileName(HMODULE module);
// The library (or program) an address lies in, as the same handle LoadLibrary gives for that
// file; a library's own instance handle. 0 when the address lies in no loaded object.
PLAT_API HMODULE ModuleOfAddress(const void* address);
// The path of a file named fileName in the folder of the library (or program) an address lies
// in, for a module a library opens from beside itself; empty when the address lies in no loaded
// object.
PLAT_API std::string FileBesideModuleOf(const void* address, const std::string& fileName);
// The file a library name refers to: "\" becomes "/", a ".dll" extension (any case) becomes
// ".so", a relative name is taken under the application root, and each path component that
// does not exist as spelt is matched case-insensitively. Returns the mapped path even when
// nothing matches.
PLAT_API std::string ResolveLibraryPath(const std::string& name);

// True while FreeLibrary unloads a library on the calling thread (its destructors run), false
// when a library's destructors run because the process ends: the application may then be
// half gone (exit() called from the window system's lost connection), and a library must not
// free its windows from them.
PLAT_API bool UnloadingLibrary();

// FreeLibrary for a window module's library: at zero, on the GUI thread, the library stays until
// the Qt single-shot timers pending then have ended and the calls posted until then (zero-time
// shots, queued calls) have run or gone with their receivers, since their function objects may
// be its code. (Service libraries are torn down in their own order and keep FreeLibrary's.)
PLAT_API BOOL FreeModuleLibrary(HMODULE module);

// The addresses a loaded library's (or the program's) segments take, from its handle: false when
// the handle is no loaded object's.
PLAT_API bool ModuleSpan(HMODULE module, const void*& begin, const void*& end);

} // namespace plat
