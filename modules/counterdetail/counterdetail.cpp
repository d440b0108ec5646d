// CounterDetail's exports: the emerging stock's full broker list, one window that Execute reuses.
// The window keeps the symbol it shows.
#include "modules/counterdetail/hotcfullinfor.h"

#include "common/forms/moduleframeexports.h"
#include "platform/ui/application.h"

VN_MODULE_SHARED_FORM(THotcFullInfor, _HotcFullInfor)

namespace {

struct TCounterDetailFrame {
    // The second argument, a TComponent as the host passes it, owns the window (its window
    // receives the picks); the first and the data are not read. Only emerging stocks of
    // exchange 1 open the window.
    static TForm* Execute(TComponent*, void* owner, const char*, const char* params)
    {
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
};

} // namespace

VN_MODULE_FRAME_ENTRIES(THotcFullInfor, _HotcFullInfor, TCounterDetailFrame);

VN_MODULE_API void SetupParam(TForm*)
{
    VnModuleAttach();
}
static_assert(std::is_same_v<decltype(&::SetupParam), ::TSetupParamProc>);
