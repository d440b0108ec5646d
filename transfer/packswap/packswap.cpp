// PackSwap's exports: Initialize and Execute, one settings-package window a launch.
#include "common/base/launchparams.h"
#include "common/bindings/bindingmacros.h"
#include "common/forms/moduleframe.h"
#include "platform/core/stringlist.h"
#include "platform/ui/application.h"
#include "transfer/packswap/zipfileform.h"

#include <cstdlib>
#include <string>

VN_MODULE_API void Initialize(TApplication*) { }

namespace {

// The data's Flag (1 import, 2 export); 0 when absent or no number.
int FlagOf(const char* data)
{
    if (!data)
        return 0;
    const std::string text(data);
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('&', start), text.size());
        const std::string pair = text.substr(start, end - start);
        if (pair.rfind("Flag=", 0) == 0) {
            char* tail = nullptr;
            const long value = std::strtol(pair.c_str() + 5, &tail, 10);
            return tail && *tail == 0 ? static_cast<int>(value) : 0;
        }
        start = end + 1;
    }
    return 0;
}

} // namespace

VN_MODULE_API TForm* Execute(TComponent*, void*, const char* data, const char* params)
{
    moduleframe::Attach();
    TStringList list;
    if (params)
        SplitParams(params, &list);
    const std::string caption = GetParamText(CL_NAME_INDEX, &list, "");
    // Owned by the application, not by the launching frame; it frees itself on closing. Left
    // open, it goes when the library is unloaded (the module frame frees what the application
    // still holds of its classes), never later in the application's end when its code is gone.
    auto* window = new TZipFile(Application);
    window->Start(FlagOf(data), caption);
    return window;
}
