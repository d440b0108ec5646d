// The plug-in exports of a module library over its main-window class. A module's one source
// of exports includes this header and its main form's, and writes
//
//     VN_MODULE_FRAME(TTAccountForm, TAccountForm)
//
// which defines the exported entry points Initialize, Execute, ChildCreate, ChildDestroy,
// ImportParam, ExportParam, GoSleep, WakeUp and ShortCutEvent, and the exported variable
// TAccountForm that holds the shared form Execute reuses (null until needed, and again once that
// form is gone). The library's export list names the ones it offers, for example
//
//     vantoro_module(TradePad DEST ChildForms SOURCES ... LIBS common mdichild
//       EXPORTS Initialize Execute ChildCreate ChildDestroy ImportParam ExportParam GoSleep
//               WakeUp ShortCutEvent TAccountForm)
// A module whose frame differs writes
//
//     VN_MODULE_FRAME_WITH(TMDICCalc, _MDICCalc, TCalculatorFrame)
//
// where the hooks class holds the differences as static members, each used when present:
//     static void Attach();                    // more to make at attach (after the bindings)
//     static TForm* Create(TComponent* owner);  // a new window, where T has no (owner) constructor
//                                               // (else ChildCreate(owner, 0) is used)
//     static TForm* Execute(TComponent* owner, void* item, const char* data, const char* params);
//     static TForm* ChildCreate(TComponent* owner, std::int32_t mode);
//     static void ChildDestroy(TForm* form);   // any form the host gives, null included
//     static void ImportState(T* form, TStream* params);   // in place of the class's ImportParam
//     static void ExportState(T* form, TStream* params);   // in place of ExportParam
//     static void Sleep(T* form);                          // in place of GoSleep
//     static void Wake(T* form);                           // in place of WakeUp
//     static void ShortCut(T* form, TWMKey* key, bool* handled);  // in place of ShortCutEvent
// The frame attaches the module before it calls any of them; the form-level ones are called
// only with a form of the class. VN_MODULE_FRAME_ENTRIES(T, SharedForm, Hooks) is the same over a
// shared-form variable defined elsewhere, for example by VN_MODULE_SHARED_FORM(T, SharedForm)
// ahead of hooks that use it.
// A module with further entry points (Terminate, SetupParam, RemoveNotice) defines them itself
// with VN_MODULE_API and calls VnModuleAttach() first, which attaches as the frame's entries do.
//
// The main-window class needs a constructor from its owner (TComponent*). Each of these members
// is called when the class has it and skipped otherwise:
//     void ApplyLaunchParams(TStrings* list, const char* data);
//     void ImportParam(TStream* params);
//     void ExportParam(TStream* params);
//     void GoSleep();
//     void WakeUp();
//     void ShortCutEvent(TWMKey* key, bool* handled);
//
// Every entry point attaches the module on its first call. The module detaches when the library
// is unloaded (or at process exit): a function-local object made at attach does it, so its turn
// comes before anything the platform made earlier is torn down.
//
// The exports catch nothing: an exception thrown by a form is the platform's own type, which the
// host catches around every plug-in call to name the failing module.
#pragma once

#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <type_traits>

class TStrings;

namespace moduleframe {

// What the export bodies need of a main-window class, as plain functions; null members are
// operations the class does not have.
struct TFormClass {
    TForm* (*Create)(TComponent* owner);
    bool (*IsInstance)(TForm* form);
    TForm* (*Shared)();
    void (*SetShared)(TForm* form);
    void (*ApplyLaunchParams)(TForm* form, TStrings* list, const char* data);
    void (*ImportParam)(TForm* form, TStream* params);
    void (*ExportParam)(TForm* form, TStream* params);
    void (*GoSleep)(TForm* form);
    void (*WakeUp)(TForm* form);
    void (*ShortCutEvent)(TForm* form, TWMKey* key, bool* handled);
    // The module's own versions of whole entries; null where the frame's serve.
    void (*Attach)() = nullptr;
    TForm* (*Execute)(TComponent* owner, void* item, const char* data, const char* params) = nullptr;
    TForm* (*ChildCreate)(TComponent* owner, std::int32_t mode) = nullptr;
    void (*ChildDestroy)(TForm* form) = nullptr;
};

// Attaches the module, then makes what the class's Attach hook adds.
void Attach(const TFormClass& cls);
// A frame with no differences.
struct TNoHooks { };

// The window a launch asks for: a new one when its keys ask for a new window (CL_NEWWINDOW=1),
// else the shared one, made when missing.
template <class T>
T* LaunchWindow(const TStrings* list, T*& shared, TComponent* owner)
{
    if (GetNewWindowParam(list, 0) == 1)
        return CreateForm<T>(owner);
    if (!shared)
        shared = CreateForm<T>(owner);
    return shared;
}

// The export bodies. A form argument that is not of the class (or null) is left alone.
void Initialize(TApplication* application);
void Initialize(const TFormClass& cls, TApplication* application);
TForm* Execute(const TFormClass& cls, TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(const TFormClass& cls, TComponent* owner, std::int32_t mode);
// Frees any non-null form it is given; the shared form is forgotten first.
void ChildDestroy(const TFormClass& cls, TForm* form);
void ImportParam(const TFormClass& cls, TForm* form, TStream* params, TStream* extra);
void ExportParam(const TFormClass& cls, TForm* form, TStream* params);
void GoSleep(const TFormClass& cls, TForm* form);
void WakeUp(const TFormClass& cls, TForm* form);
void ShortCutEvent(const TFormClass& cls, TForm* form, TWMKey* key, bool* handled);

template <class T, T** SharedForm, class Hooks = TNoHooks>
struct TFormClassOf {
    static TForm* Create(TComponent* owner)
    {
        if constexpr (requires(TComponent * o) { Hooks::Create(o); })
            return Hooks::Create(owner);
        else if constexpr (std::is_constructible_v<T, TComponent*>)
            return CreateForm<T>(owner);
        else
            return Hooks::ChildCreate(owner, 0);
    }
    static bool IsInstance(TForm* form) { return dynamic_cast<T*>(form) != nullptr; }
    static TForm* Shared() { return *SharedForm; }
    static void SetShared(TForm* form) { *SharedForm = static_cast<T*>(form); }
    static void ApplyLaunchParams(TForm* form, TStrings* list, const char* data)
    {
        static_cast<T*>(form)->ApplyLaunchParams(list, data);
    }
    static void ImportParam(TForm* form, TStream* params)
    {
        if constexpr (requires(T * f, TStream * s) { Hooks::ImportState(f, s); })
            Hooks::ImportState(static_cast<T*>(form), params);
        else
            static_cast<T*>(form)->ImportParam(params);
    }
    static void ExportParam(TForm* form, TStream* params)
    {
        if constexpr (requires(T * f, TStream * s) { Hooks::ExportState(f, s); })
            Hooks::ExportState(static_cast<T*>(form), params);
        else
            static_cast<T*>(form)->ExportParam(params);
    }
    static void GoSleep(TForm* form)
    {
        if constexpr (requires(T * f) { Hooks::Sleep(f); })
            Hooks::Sleep(static_cast<T*>(form));
        else
            static_cast<T*>(form)->GoSleep();
    }
    static void WakeUp(TForm* form)
    {
        if constexpr (requires(T * f) { Hooks::Wake(f); })
            Hooks::Wake(static_cast<T*>(form));
        else
            static_cast<T*>(form)->WakeUp();
    }
    static void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
    {
        if constexpr (requires(T * f, TWMKey * k, bool* h) { Hooks::ShortCut(f, k, h); })
            Hooks::ShortCut(static_cast<T*>(form), key, handled);
        else
            static_cast<T*>(form)->ShortCutEvent(key, handled);
    }

    static constexpr TFormClass Table()
    {
        TFormClass t{&Create, &IsInstance, &Shared, &SetShared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        if constexpr (requires(T * f, TStrings * l, const char* d) { f->ApplyLaunchParams(l, d); })
            t.ApplyLaunchParams = &ApplyLaunchParams;
        if constexpr (
            requires(T * f, TStream * s) { f->ImportParam(s); } ||
            requires(T * f, TStream * s) { Hooks::ImportState(f, s); })
            t.ImportParam = &ImportParam;
        if constexpr (
            requires(T * f, TStream * s) { f->ExportParam(s); } ||
            requires(T * f, TStream * s) { Hooks::ExportState(f, s); })
            t.ExportParam = &ExportParam;
        if constexpr (
            requires(T * f) { f->GoSleep(); } || requires(T * f) { Hooks::Sleep(f); })
            t.GoSleep = &GoSleep;
        if constexpr (
            requires(T * f) { f->WakeUp(); } || requires(T * f) { Hooks::Wake(f); })
            t.WakeUp = &WakeUp;
        if constexpr (
            requires(T * f, TWMKey * k, bool* h) { f->ShortCutEvent(k, h); } ||
            requires(T * f, TWMKey * k, bool* h) { Hooks::ShortCut(f, k, h); })
            t.ShortCutEvent = &ShortCutEvent;
        if constexpr (requires { Hooks::Attach(); })
            t.Attach = &Hooks::Attach;
        if constexpr (requires(TComponent * o, void* i, const char* d) { Hooks::Execute(o, i, d, d); })
            t.Execute = &Hooks::Execute;
        if constexpr (requires(TComponent * o, std::int32_t m) { Hooks::ChildCreate(o, m); })
            t.ChildCreate = &Hooks::ChildCreate;
        if constexpr (requires(TForm * f) { Hooks::ChildDestroy(f); })
            t.ChildDestroy = &Hooks::ChildDestroy;
        return t;
    }
};

} // namespace moduleframe

#define VN_MODULE_FRAME(FormClass, SharedForm) VN_MODULE_FRAME_WITH(FormClass, SharedForm, ::moduleframe::TNoHooks)

#define VN_MODULE_SHARED_FORM(FormClass, SharedForm)                                                                   \
    extern "C" {                                                                                                       \
    __attribute__((visibility("default"))) FormClass* SharedForm = nullptr;                                            \
    }

#define VN_MODULE_FRAME_WITH(FormClass, SharedForm, Hooks)                                                             \
    extern "C" {                                                                                                       \
    __attribute__((visibility("default"))) FormClass* SharedForm = nullptr;                                            \
    }                                                                                                                  \
    VN_MODULE_FRAME_ENTRIES(FormClass, SharedForm, Hooks)

#define VN_MODULE_FRAME_ENTRIES(FormClass, SharedForm, Hooks)                                                          \
    namespace {                                                                                                        \
    constexpr ::moduleframe::TFormClass VnModuleFormClass =                                                            \
        ::moduleframe::TFormClassOf<FormClass, &SharedForm, Hooks>::Table();                                           \
    [[maybe_unused]] void VnModuleAttach()                                                                             \
    {                                                                                                                  \
        ::moduleframe::Attach(VnModuleFormClass);                                                                      \
    }                                                                                                                  \
    }                                                                                                                  \
    VN_MODULE_API void Initialize(TApplication* application)                                                           \
    {                                                                                                                  \
        ::moduleframe::Initialize(VnModuleFormClass, application);                                                     \
    }                                                                                                                  \
    VN_MODULE_API TForm* Execute(TComponent* owner, void* item, const char* data, const char* params)                  \
    {                                                                                                                  \
        return ::moduleframe::Execute(VnModuleFormClass, owner, item, data, params);                                   \
    }                                                                                                                  \
    VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t mode)                                             \
    {                                                                                                                  \
        return ::moduleframe::ChildCreate(VnModuleFormClass, owner, mode);                                             \
    }                                                                                                                  \
    VN_MODULE_API void ChildDestroy(TForm* form)                                                                       \
    {                                                                                                                  \
        ::moduleframe::ChildDestroy(VnModuleFormClass, form);                                                          \
    }                                                                                                                  \
    VN_MODULE_API void ImportParam(TForm* form, TStream* params, TStream* extra)                                       \
    {                                                                                                                  \
        ::moduleframe::ImportParam(VnModuleFormClass, form, params, extra);                                            \
    }                                                                                                                  \
    VN_MODULE_API void ExportParam(TForm* form, TStream* params)                                                       \
    {                                                                                                                  \
        ::moduleframe::ExportParam(VnModuleFormClass, form, params);                                                   \
    }                                                                                                                  \
    VN_MODULE_API void GoSleep(TForm* form)                                                                            \
    {                                                                                                                  \
        ::moduleframe::GoSleep(VnModuleFormClass, form);                                                               \
    }                                                                                                                  \
    VN_MODULE_API void WakeUp(TForm* form)                                                                             \
    {                                                                                                                  \
        ::moduleframe::WakeUp(VnModuleFormClass, form);                                                                \
    }                                                                                                                  \
    VN_MODULE_API void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)                                          \
    {                                                                                                                  \
        ::moduleframe::ShortCutEvent(VnModuleFormClass, form, key, handled);                                           \
    }                                                                                                                  \
    static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&                                        \
                      std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&                                          \
                      std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&                                  \
                      std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&                                \
                      std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&                                  \
                      std::is_same_v<decltype(&::ExportParam), ::TExportParamProc> &&                                  \
                      std::is_same_v<decltype(&::GoSleep), ::TGoSleepProc> &&                                          \
                      std::is_same_v<decltype(&::WakeUp), ::TWakeUpProc> &&                                            \
                      std::is_same_v<decltype(&::ShortCutEvent), ::TShortCutEventProc>,                                \
                  "the exports keep the host's entry-point types")
