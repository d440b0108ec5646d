// A font set-up library for the batch window's tests, installed as CustomLib/TypeFace.so, with
// the entry points the window calls: its dialog answers at once by calling the request's callback
// with the mode the test chose (0 apply the font, 1 go back to the saved font), and it counts the
// calls the window makes and keeps the font it was handed.
#include "common/contracts/fontnotices.h"

#include <cstdint>

namespace {

int exeModalCalls = 0;
int freeFormCalls = 0;
int nextMode = 0;
void* lastFont = nullptr;

} // namespace

extern "C" {

__attribute__((visibility("default"))) std::int32_t ExeModal(void*, void* request)
{
    ++exeModalCalls;
    auto* r = static_cast<TFontRequest*>(request);
    if (!r)
        return 0;
    lastFont = r->Font;
    TFontNotice notice{};
    notice.Font = r->Font;
    notice.Tag = r->Tag;
    notice.Action = static_cast<std::uint8_t>(nextMode);
    if (r->Callback && r->Tag)
        r->Callback(&notice);
    return 1;
}

__attribute__((visibility("default"))) void FreeForm(void*)
{
    ++freeFormCalls;
}

__attribute__((visibility("default"))) int ExeModalCalls()
{
    return exeModalCalls;
}

__attribute__((visibility("default"))) int FreeFormCalls()
{
    return freeFormCalls;
}

__attribute__((visibility("default"))) void SetDialogMode(int mode)
{
    nextMode = mode;
}

__attribute__((visibility("default"))) void* LastFont()
{
    return lastFont;
}
}
