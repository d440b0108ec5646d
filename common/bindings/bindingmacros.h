// Expansions of the export lists (*_exports.def). Every list line is
//   VN_EXPORT(result, name, (parameters), (arguments))
// or one of its kinds: VN_EXPORT_ONLY (exported, not bound by the common wrapper), VN_BIND_ONLY
// (looked up, never exported: its pointer stays null) and VN_FORWARD (bound, with a forwarding
// method on the wrapper). A consumer defines the four names, includes the list and undefines them.
#pragma once

// The one spelling of an exported entry point of a module or service library: extern "C", and
// visible although everything else of the library is hidden.
#define VN_MODULE_API extern "C" __attribute__((visibility("default")))

// A module-wide entry-point pointer: a type name##_fn and a variable named as the entry point.
#define VN_DECLARE_POINTER(ret, name, params, args)                                                                    \
    using name##_fn = ret(*) params;                                                                                   \
    extern name##_fn name;
#define VN_DEFINE_POINTER(ret, name, params, args) name##_fn name = nullptr;
// Resolves one entry point from the HMODULE named `module` in scope; null when it is missing
// (the expanding file includes platform/core/library.h).
#define VN_RESOLVE_POINTER(ret, name, params, args) name = reinterpret_cast<name##_fn>(::GetProcAddress(module, #name));
#define VN_CLEAR_POINTER(ret, name, params, args) name = nullptr;
#define VN_IGNORE(ret, name, params, args)
// The prototype of an exported entry point, for the library that implements the list.
#define VN_DECLARE_EXPORT(ret, name, params, args) VN_MODULE_API ret name params;
