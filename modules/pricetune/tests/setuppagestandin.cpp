// A set-up library for the set-up host's tests, put into an application root under several
// names. Execute gives a form named and captioned after the library's file name ("SetupA" for
// SetupA.so), or none when that name begins with "NoForm" (one whose name begins with "Wide" is
// at least 1000 pixels wide); FreeOwnForm frees the form the
// library gave, as a library that closes its own page does. ExecuteCalls counts the calls.
#include "platform/ui/form.h"
#include "platform/ui/label.h"

#include <dlfcn.h>

#include <string>

namespace {

TForm* g_form = nullptr;

std::string OwnName()
{
    Dl_info info{};
    std::string path = dladdr(reinterpret_cast<void*>(&OwnName), &info) && info.dli_fname ? info.dli_fname : "";
    path = path.substr(path.find_last_of('/') + 1);
    return path.substr(0, path.find('.'));
}

} // namespace

extern "C" {

__attribute__((visibility("default"))) int ExecuteCalls = 0;

__attribute__((visibility("default"))) void Initialize(void*) { }

__attribute__((visibility("default"))) TForm* Execute(TComponent* owner, void*, const char*, const char*)
{
    ++ExecuteCalls;
    const std::string name = OwnName();
    if (name.rfind("NoForm", 0) == 0)
        return nullptr;
    g_form = CreateForm<TForm>(owner);
    g_form->SetName(name);
    g_form->SetCaption(name);
    auto* label = new TLabel(g_form, g_form);
    label->SetCaption("Page " + name);
    label->setGeometry(8, 8, 200, 20);
    if (name.rfind("Wide", 0) == 0)
        g_form->setMinimumWidth(1000);
    g_form->OnDestroy = [] { g_form = nullptr; };
    return g_form;
}

__attribute__((visibility("default"))) void FreeOwnForm()
{
    if (g_form)
        g_form->Free();
}
}
