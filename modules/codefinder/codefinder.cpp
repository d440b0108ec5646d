// CodeFinder's exports: the symbol search dialog the host opens for a typed character or a
// module's request, and the variable holding the one dialog.
#include "modules/codefinder/userkeyinform.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"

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

static_assert(std::is_same_v<decltype(&::CodeFinder), void (*)(HWND, void*)>,
              "the export keeps the host's dialog entry-point type");
