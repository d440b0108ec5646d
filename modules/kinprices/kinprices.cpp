// KinPrices' exports: the related-quote window. Execute reuses one window unless asked for a new one.
#include "modules/kinprices/warrantboardform.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "components/message.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <cstdio>
#include <cstring>

extern "C" {
__attribute__((visibility("default"))) TWarrantBoardForm* _WarrantBoardForm = nullptr;
}

namespace {

// "exchange_sub_code"; false for anything else, and for a code longer than a key holds (19 bytes).
bool ParseSymbolKey(const std::string& text, records::TSymbolKey& key)
{
    int exchange = 0;
    int second = 0;
    int used = 0;
    if (std::sscanf(text.c_str(), "%d_%d_%n", &exchange, &second, &used) != 2 || used <= 0)
        return false;
    const std::string code = text.substr(static_cast<std::size_t>(used));
    if (code.empty() || code.size() >= sizeof key.sno)
        return false;
    key = records::TSymbolKey{};
    key.exc = static_cast<std::uint16_t>(exchange);
    key.sexc = static_cast<std::uint16_t>(second);
    std::memcpy(key.sno, code.data(), code.size());
    return true;
}

} // namespace

VN_MODULE_API void Initialize(TApplication* application)
{
    moduleframe::Initialize(application);
}

VN_MODULE_API TForm* ChildCreate(TComponent* owner, std::int32_t)
{
    moduleframe::Attach();
    return CreateForm<TWarrantBoardForm>(owner);
}

VN_MODULE_API void ChildDestroy(TForm* form)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->Free();
}

VN_MODULE_API void ImportParam(TForm* form, TStream* param, TStream*)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->LoadState(param);
}

VN_MODULE_API void ExportParam(TForm* form, TStream* param)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->SaveState(param);
}

VN_MODULE_API void DisplayChange(TForm* form, std::int32_t view)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->DisplayChange(view);
}

VN_MODULE_API void ShortCutEvent(TForm* form, TWMKey* key, bool* handled)
{
    moduleframe::Attach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->ShortCutEvent(key, handled);
}

VN_MODULE_API TForm* Execute(TComponent* owner, void*, const char*, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    SplitParams(params, &list);
    TWarrantBoardForm* window = nullptr;
    if (GetNewWindowParam(&list, 0) == 1) {
        window = CreateForm<TWarrantBoardForm>(owner);
    } else {
        if (!_WarrantBoardForm)
            _WarrantBoardForm = CreateForm<TWarrantBoardForm>(owner);
        window = _WarrantBoardForm;
    }
    window->SetOuterBounds(GetParamInt(CL_LEFT_INDEX, &list, 0), GetParamInt(CL_TOP_INDEX, &list, 0),
                           GetParamInt(CL_WIDTH_INDEX, &list, 600), GetParamInt(CL_HEIGHT_INDEX, &list, 450));
    records::TSymbolKey key{};
    if (!ParseSymbolKey(GetParamText(CL_SNO_INDEX, &list, ""), key)) {
        key = records::TSymbolKey{1, 0, {}};
        std::memcpy(key.sno, "2330", 4);
    }
    window->SetSymbol(key);
    window->N1Click();
    window->Show();
    // Shown, an MDI child has its frame: the place and size are the frame's.
    window->SetOuterBounds(GetParamInt(CL_LEFT_INDEX, &list, 0), GetParamInt(CL_TOP_INDEX, &list, 0),
                           GetParamInt(CL_WIDTH_INDEX, &list, 600), GetParamInt(CL_HEIGHT_INDEX, &list, 450));
    return window;
}

static_assert(std::is_same_v<decltype(&::Initialize), ::TInitializeProc> &&
                  std::is_same_v<decltype(&::Execute), ::TExecuteProc> &&
                  std::is_same_v<decltype(&::ChildCreate), ::TChildCreateProc> &&
                  std::is_same_v<decltype(&::ChildDestroy), ::TChildDestroyProc> &&
                  std::is_same_v<decltype(&::ImportParam), ::TImportParamProc> &&
                  std::is_same_v<decltype(&::ExportParam), ::TExportParamProc>,
              "the exports keep the host's entry-point types");
