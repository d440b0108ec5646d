// CodeFinder's exports: the symbol search dialog the host opens for a typed character or a
// module's request (the symbol query and the symbol selection), and the variable holding the one
// dialog.
#include "modules/codefinder/userkeyinform.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"
#include "platform/ui/form.h"

extern "C" {
__attribute__((visibility("default"))) TUserKeyInForm* _UserKeyInForm = nullptr;
}

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

namespace {

// A hidden dialog outlives no unloading of the library: the application that owns it would
// free it later through code that is gone.
struct TDialogReaper {
    ~TDialogReaper()
    {
        if (TUserKeyInForm* dialog = _UserKeyInForm) {
            _UserKeyInForm = nullptr;
            dialog->Free();
        }
    }
};

} // namespace

// The dialog is made on first use, owned by the application; with a target it opens for it.
VN_MODULE_API void CodeFinder(HWND target, void* messageRecord)
{
    moduleframe::Attach();
    static TDialogReaper reaper;
    if (!_UserKeyInForm)
        _UserKeyInForm = CreateForm<TUserKeyInForm>(moduleframe::ModuleApplication());
    if (target)
        _UserKeyInForm->OpenFor(target, messageRecord);
}

// The symbol selection a module asks the host for (DeskApi's SpecifySymbol, host message 0x8444):
// the first value is the asking form as DeskApi hands it on, the second its request record,
// whose first word is the message the dialog opens with (WM_USER: a symbol to add to a
// self-edited board). The same dialog answers, for that form's window; a value that is no live
// form asks for nothing.
VN_MODULE_API void SymbolBoard(WPARAM form, LPARAM request)
{
    if (!form || !request)
        return;
    for (TForm* live : plat::LiveForms())
        if (reinterpret_cast<WPARAM>(static_cast<TComponent*>(live)) == form) {
            CodeFinder(live->Handle(), reinterpret_cast<void*>(request));
            return;
        }
}

static_assert(std::is_same_v<decltype(&::CodeFinder), void (*)(HWND, void*)>,
              "the export keeps the host's dialog entry-point type");
static_assert(std::is_same_v<decltype(&::SymbolBoard), void (*)(WPARAM, LPARAM)>,
              "the export keeps the host's dialog entry-point type");
