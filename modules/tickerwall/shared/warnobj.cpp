#include "modules/tickerwall/shared/warnobj.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/quotenotices.h"
#include "common/records/alarmcondition.h"
#include "modules/tickerwall/shared/alarmcondition.h"
#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/ui/messagebox.h"

#include <algorithm>

namespace {

using TSetProc = std::intptr_t (*)(std::intptr_t window, TWarnObj::TAlarmChangeProc callback, void* user);
using TCancelProc = std::intptr_t (*)(std::intptr_t window, TWarnObj::TAlarmChangeProc callback);

void ShowError(const std::string& text)
{
    MessageBox(0, text.c_str(), "ERROR", MB_TOPMOST);
}

} // namespace

TWarnObj::TWarnObj(void* owner, TContentNoticeCallback callback) : TBasicBoardObj(owner, callback)
{
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    FAppFolder = root && *root ? root : plat::AppRoot();
}

TWarnObj::~TWarnObj()
{
    FConditions.clear();
    if (FCancel)
        reinterpret_cast<TCancelProc>(FCancel)(static_cast<std::intptr_t>(FNoticeWindow), &TWarnObj::AlarmChanged);
    if (FLibrary)
        FreeLibrary(FLibrary);
    FLibrary = 0;
    FRegister = FCancel = nullptr;
}

void TWarnObj::LoadLibraryFile()
{
    const std::string path =
        FLibraryPath.empty() ? IncludeTrailingPathDelimiter(FAppFolder) + kLibraryFile : FLibraryPath;
    FLibrary = deskapi::LoadVNTRLibrary ? deskapi::LoadVNTRLibrary(path.c_str()) : LoadLibrary(path.c_str());
    if (!FLibrary) {
        (FReport ? FReport : &ShowError)(kOpenFailedText);
        return;
    }
    FRegister = GetProcAddress(FLibrary, "SetCallAlarmChangeEvent");
    FCancel = GetProcAddress(FLibrary, "CancelCallAlarmChangeEvent");
}

void TWarnObj::Start()
{
    if (!FLibrary)
        LoadLibraryFile();
    if (FRegister)
        reinterpret_cast<TSetProc>(FRegister)(static_cast<std::intptr_t>(FNoticeWindow), &TWarnObj::AlarmChanged, this);
}

bool TWarnObj::ListConditions(void (*callback)(records::AlarmConditionItem* item, void* list), void* list) const
{
    if (callback)
        for (records::AlarmConditionItem* item : FConditions)
            callback(item, list);
    return true;
}

void TWarnObj::AlarmChanged(records::AlarmConditionItem* item, std::int32_t, std::uint8_t kind, const char*, void* user)
{
    if (user)
        static_cast<TWarnObj*>(user)->OnAlarmChanged(item, kind);
}

void TWarnObj::OnAlarmChanged(records::AlarmConditionItem* item, std::uint8_t kind)
{
    switch (kind) {
    case 1:
        FConditions.push_back(item);
        Notify(kBoardKind, boardnotice::ContentsChanged);
        break;
    case 2: {
        const auto it = std::find(FConditions.begin(), FConditions.end(), item);
        if (it == FConditions.end())
            return;
        FConditions.erase(it);
        Notify(kBoardKind, boardnotice::ContentsChanged);
        break;
    }
    case 3:
        if (std::find(FConditions.begin(), FConditions.end(), item) != FConditions.end())
            Notify(kBoardKind, boardnotice::ContentsChanged);
        break;
    default:
        MessageBox(0, GetAlarmConditionText(item).c_str(), "錯誤", MB_TOPMOST);
        break;
    }
}

void TWarnObj::WndProc(TBoardMessage& message)
{
    if (message.Msg == WM_QUOTEUPDATE) {
        HandleQuoteMessage(message);
        return;
    }
    TBasicBoardObj::WndProc(message);
}

void TWarnObj::HandleQuoteMessage(const TBoardMessage& message)
{
    const int format = QuoteNoticeFormat(message.LParam);
    const int subtype = QuoteNoticeSubtype(message.LParam);
    if ((format == 9 && subtype == 1) || format == 10 || (format == 18 && subtype == 1) ||
        (format == 19 && subtype == 13))
        Notify(kBoardKind, boardnotice::ContentsChanged);
}
