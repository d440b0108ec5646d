// CounterDetail's exports: the emerging stock's full broker list, one window that Execute reuses.
#include "modules/counterdetail/hotcfullinfor.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"

extern "C" {
__attribute__((visibility("default"))) THotcFullInfor* _HotcFullInfor = nullptr;
}

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<THotcFullInfor>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (form)
        form->Free();
}

// The window keeps no saved state.
VN_MODULE_API void ImportParam(TForm*, TStream*, TStream*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ExportParam(TForm*, TStream*)
{
    moduleframe::Attach();
}

VN_MODULE_API void ShortCutEvent(TForm*, TWMKey*, bool*)
{
    moduleframe::Attach();
}

VN_MODULE_API void SetupParam(TForm*)
{
    moduleframe::Attach();
}

// The second argument, a TComponent as the host passes it, owns the window (its window receives
// the picks); the first and the data
// are not read. Only emerging stocks of exchange 1 open the window.
VN_MODULE_API TForm* Execute(TComponent*, void* owner, const char*, const char* params)
{
    moduleframe::Attach();
    const records::TSymbolKey key = LaunchSymbolKey(params);
    if (key.exc != 1)
        return nullptr;
    auto* ownerComponent = static_cast<TComponent*>(owner);
    if (!_HotcFullInfor)
        _HotcFullInfor = CreateForm<THotcFullInfor>(ownerComponent);
    if (auto* ownerForm = dynamic_cast<TForm*>(ownerComponent))
        _HotcFullInfor->SetPickTarget(ownerForm->Handle());
    _HotcFullInfor->LoadSymbol(&key);
    _HotcFullInfor->SetWidth(500);
    _HotcFullInfor->SetHeight(400);
    if (TForm* main = Application->MainForm())
        _HotcFullInfor->move(main->x() + (main->width() - 500) / 2, main->y() + (main->height() - 400) / 2);
    _HotcFullInfor->Show();
    return _HotcFullInfor;
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
