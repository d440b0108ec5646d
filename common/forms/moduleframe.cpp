#include "common/forms/moduleframe.h"

#include "common/base/launchparams.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/forms/moduleframeexports.h"

#include "platform/core/library.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <QtCore/QObject>

#include <memory>

namespace moduleframe {
namespace {

struct TModuleState {
    bool Attached = false;
    TApplication* SavedApplication = nullptr;
    TApplication* Application = nullptr;
    std::unique_ptr<TVantoroPlatform> Platform;
    std::unique_ptr<TQuoteInterface> Quote;
    std::unique_ptr<TOrderInterface> Order;

    // Where this library's code lies, taken at attach (while it is surely loaded).
    const char* CodeBegin = nullptr;
    const char* CodeEnd = nullptr;

    // Reached when the library is unloaded (or the process ends) without a Detach: the state
    // was made at attach, so the platform it uses is still whole.
    ~TModuleState()
    {
        FreeOwnComponents();
        Teardown();
    }

    // Made at the first attach, the state goes after whatever the module made later (its
    // windows' own guards among them). What the application still owns of this library's classes
    // when the host unloads it (a window left open) is freed here, while its code and the
    // bindings its destructors may use are still there: left, the application's shutdown would
    // free it into code that is gone. Not at the process's end, when the windows are left to it.
    // Only the process's application is looked at: an application a host handed in may be gone.
    void FreeOwnComponents()
    {
        TApplication* application = ::Application;
        if (!Attached || !plat::UnloadingLibrary() || !application || CodeBegin == CodeEnd)
            return;
        auto ours = [this](const TComponent* c) {
            const char* table = *reinterpret_cast<const char* const*>(c);
            return table >= CodeBegin && table < CodeEnd;
        };
        // A free may free others: looked up afresh each time.
        for (int guard = 0; guard < 10000; ++guard) {
            TComponent* found = nullptr;
            for (int i = application->ComponentCount() - 1; i >= 0 && !found; --i)
                if (ours(application->Components(i)))
                    found = application->Components(i);
            if (!found)
                break;
            found->Free();
        }
    }

    void Teardown()
    {
        if (!Attached)
            return;
        Quote.reset();
        Order.reset();
        Platform.reset();
        Application = SavedApplication;
        Attached = false;
    }
};

TModuleState& State()
{
    static TModuleState state;
    return state;
}

// Remembers the shared form, and forgets it whatever way it goes (ChildDestroy, its owner,
// a close that frees it), so that Execute never hands out a form that no longer exists.
void RememberShared(const TFormClass& cls, TForm* form)
{
    cls.SetShared(form);
    auto* shared = cls.Shared;
    auto* setShared = cls.SetShared;
    QObject::connect(form, &QObject::destroyed, [form, shared, setShared]() {
        if (shared() == form)
            setShared(nullptr);
    });
}

} // namespace

void Attach()
{
    TModuleState& s = State();
    if (s.Attached)
        return;
    s.Attached = true;
    const void* begin = nullptr;
    const void* end = nullptr;
    if (plat::ModuleSpan(plat::ModuleOfAddress(reinterpret_cast<const void*>(&State)), begin, end)) {
        s.CodeBegin = static_cast<const char*>(begin);
        s.CodeEnd = static_cast<const char*>(end);
    }
    s.SavedApplication = ::Application;
    if (!s.Application)
        s.Application = ::Application;
    // The server links' folder comes from the platform binding, so it goes first.
    s.Platform = std::make_unique<TVantoroPlatform>(std::string());
    s.Quote = std::make_unique<TQuoteInterface>(PlatformFolder(12));
    s.Order = std::make_unique<TOrderInterface>(PlatformFolder(12));
}

void Detach()
{
    State().Teardown();
}

bool Attached()
{
    return State().Attached;
}

TApplication* ModuleApplication()
{
    TModuleState& s = State();
    return s.Application ? s.Application : ::Application;
}

void SetModuleApplication(TApplication* application)
{
    State().Application = application;
}

TVantoroPlatform* PlatformBinding()
{
    return State().Platform.get();
}
TQuoteInterface* QuoteBinding()
{
    return State().Quote.get();
}
TOrderInterface* OrderBinding()
{
    return State().Order.get();
}

void Initialize(TApplication* application)
{
    Attach();
    if (application)
        SetModuleApplication(application);
}

void Attach(const TFormClass& cls)
{
    Attach();
    if (cls.Attach)
        cls.Attach();
}

void Initialize(const TFormClass& cls, TApplication* application)
{
    Attach();
    if (application)
        SetModuleApplication(application);
    if (cls.Attach)
        cls.Attach();
}

TForm* Execute(const TFormClass& cls, TComponent* owner, void* item, const char* data, const char* params)
{
    Attach(cls);
    if (cls.Execute)
        return cls.Execute(owner, item, data, params);
    TStringList list;
    SplitParams(params, &list);
    TForm* form = nullptr;
    if (GetNewWindowParam(&list, 0) == 1) {
        form = cls.Create(ModuleApplication());
    } else {
        form = cls.Shared();
        if (!form) {
            form = cls.Create(ModuleApplication());
            RememberShared(cls, form);
        }
    }
    if (cls.ApplyLaunchParams)
        cls.ApplyLaunchParams(form, &list, data);
    return form;
}

TForm* ChildCreate(const TFormClass& cls, TComponent* owner, std::int32_t mode)
{
    Attach(cls);
    if (cls.ChildCreate)
        return cls.ChildCreate(owner, mode);
    // Whether the window becomes an MDI child is the form's own decision, from its owner.
    return cls.Create(owner);
}

void ChildDestroy(const TFormClass& cls, TForm* form)
{
    Attach(cls);
    if (cls.ChildDestroy) {
        cls.ChildDestroy(form);
        return;
    }
    if (!form)
        return;
    if (cls.Shared() == form)
        cls.SetShared(nullptr);
    form->Free();
}

void ImportParam(const TFormClass& cls, TForm* form, TStream* params, TStream*)
{
    Attach(cls);
    if (cls.ImportParam && cls.IsInstance(form))
        cls.ImportParam(form, params);
}

void ExportParam(const TFormClass& cls, TForm* form, TStream* params)
{
    Attach(cls);
    if (cls.ExportParam && cls.IsInstance(form))
        cls.ExportParam(form, params);
}

void GoSleep(const TFormClass& cls, TForm* form)
{
    Attach(cls);
    if (cls.GoSleep && cls.IsInstance(form))
        cls.GoSleep(form);
}

void WakeUp(const TFormClass& cls, TForm* form)
{
    Attach(cls);
    if (cls.WakeUp && cls.IsInstance(form))
        cls.WakeUp(form);
}

void ShortCutEvent(const TFormClass& cls, TForm* form, TWMKey* key, bool* handled)
{
    Attach(cls);
    if (cls.ShortCutEvent && cls.IsInstance(form))
        cls.ShortCutEvent(form, key, handled);
}

} // namespace moduleframe
