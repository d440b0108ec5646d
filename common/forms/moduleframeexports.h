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
// A module with further entry points (Terminate, SetupParam, RemoveNotice) defines them itself
// with VN_MODULE_API and calls moduleframe::Attach() first.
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
};

// The export bodies. A form argument that is not of the class (or null) is left alone.
void Initialize(TApplication* application);
TForm* Execute(const TFormClass& cls, TComponent* owner, void* item, const char* data, const char* params);
TForm* ChildCreate(const TFormClass& cls, TComponent* owner, std::int32_t mode);
// Frees any non-null form it is given; the shared form is forgotten first.
void ChildDestroy(const TFormClass& cls, TForm* form);
void ImportParam(const TFormClass& cls, TForm* form, TStream* params, TStream* extra);
void ExportParam(const TFormClass& cls, TForm* form, TStream* params);
void GoSleep(const TFormClass& cls, TForm* form);
void WakeUp(const TFormClass& cls, TForm* form);
void ShortCutEvent(const TFormClass& cls, TForm* form, TWMKey* key, bool* handled);

template <class T, T** SharedForm>
struct TFormClassOf {
    static TForm* Create(TComponent* owner) { return CreateForm<T>(owner); }
    static bool IsInstance(TForm* form) { return dynamic_cast<T*>(form) != nullptr; }
    static TForm* Shared() { return *SharedForm; }
    static void SetShared(TForm* form) { *SharedForm = static_cast<T*>(form); }
    static void ApplyLaunchParams(TForm* form, TStrings* list, const char* data)
    {
        static_cast<T*>(form)->ApplyLaunchParams(list, data);
    }
    static void ImportParam(TForm* form, TStream* params) { static_cast<T*>(form)->ImportParam(params); }
    static void ExportParam(TForm* form, TStream* params) { static_cast<T*>(form)->ExportParam(params); }
    static void GoSleep(TForm* form) { static_cast<T*>(form)->GoSleep(); }
    static void WakeUp(TForm* form) { static_cast<T*>(form)->WakeUp(); }
    static void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
    {
        static_cast<T*>(form)->ShortCutEvent(key, handled);
    }

    static constexpr TFormClass Table()
    {
        TFormClass t{&Create, &IsInstance, &Shared, &SetShared, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
        if constexpr (requires(T * f, TStrings * l, const char* d) { f->ApplyLaunchParams(l, d); })
            t.ApplyLaunchParams = &ApplyLaunchParams;
        if constexpr (requires(T * f, TStream * s) { f->ImportParam(s); })
            t.ImportParam = &ImportParam;
        if constexpr (requires(T * f, TStream * s) { f->ExportParam(s); })
            t.ExportParam = &ExportParam;
        if constexpr (requires(T * f) { f->GoSleep(); })
            t.GoSleep = &GoSleep;
        if constexpr (requires(T * f) { f->WakeUp(); })
            t.WakeUp = &WakeUp;
        if constexpr (requires(T * f, TWMKey * k, bool* h) { f->ShortCutEvent(k, h); })
            t.ShortCutEvent = &ShortCutEvent;
        return t;
    }
};

} // namespace moduleframe

#define VN_MODULE_FRAME(FormClass, SharedForm)                                                                         \
    extern "C" {                                                                                                       \
    __attribute__((visibility("default"))) FormClass* SharedForm = nullptr;                                            \
    }                                                                                                                  \
    namespace {                                                                                                        \
    constexpr ::moduleframe::TFormClass VnModuleFormClass =                                                            \
        ::moduleframe::TFormClassOf<FormClass, &SharedForm>::Table();                                                  \
    }                                                                                                                  \
    VN_MODULE_API void Initialize(TApplication* application)                                                           \
    {                                                                                                                  \
        ::moduleframe::Initialize(application);                                                                        \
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
