// KinPrices' exports: the related-quote window. Execute reuses one window unless asked for a new one.
#include "modules/kinprices/warrantboardform.h"

#include "common/base/launchparams.h"
#include "common/forms/moduleframeexports.h"
#include "components/message.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"

#include <cstdio>
#include <cstring>

VN_MODULE_SHARED_FORM(TWarrantBoardForm, _WarrantBoardForm)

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

struct TKinPricesFrame {
    // Only a window of the module is freed.
    static void ChildDestroy(TForm* form)
    {
        if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
            window->Free();
    }
    static void ImportState(TWarrantBoardForm* window, TStream* param) { window->LoadState(param); }
    static void ExportState(TWarrantBoardForm* window, TStream* param) { window->SaveState(param); }

    static TForm* Execute(TComponent* owner, void*, const char*, const char* params)
    {
        TStringList list;
        SplitParams(params, &list);
        TWarrantBoardForm* window = moduleframe::LaunchWindow(&list, _WarrantBoardForm, owner);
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
};

} // namespace

VN_MODULE_FRAME_ENTRIES(TWarrantBoardForm, _WarrantBoardForm, TKinPricesFrame);

VN_MODULE_API void DisplayChange(TForm* form, std::int32_t view)
{
    VnModuleAttach();
    if (auto* window = dynamic_cast<TWarrantBoardForm*>(form))
        window->DisplayChange(view);
}
