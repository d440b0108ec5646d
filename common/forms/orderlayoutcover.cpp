#include "common/forms/orderlayoutcover.h"
#include "common/forms/textcut.h"

#include "common/bindings/orderconfiginterface.h"

#include "platform/ui/messagebox.h"

#include <cstring>

namespace {

constexpr const char* kPopupSection = "PopupWindow";
constexpr const char* kRangeText = "Out of range!";
constexpr const char* kRangeCaption = "ERROR";
constexpr const char* kSoundCaption = "下單訊息(M) - 設定失敗";

// "<name>ORptRT" for order reports, "<name>MRptRT" for fill reports.
std::string KindKey(const char* name, int kind)
{
    return std::string(name) + (kind == 0 ? "O" : "M") + "RptRT";
}

void ShowRangeMessage()
{
    MessageBox(0, kRangeText, kRangeCaption, MB_OK);
}

void ShowSoundMessage(const std::string& text)
{
    MessageBox(0, text.c_str(), kSoundCaption, MB_OK | MB_TOPMOST);
}

} // namespace

COrderLayoutCover::COrderLayoutCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
    FConfig->GetIniFileListPtr(3, &FLayoutSet);
}

COrderLayoutCover::~COrderLayoutCover() = default;

bool COrderLayoutCover::GetBatchOptionMode() const
{
    return FConfig->GetBoolValue("Property", "BatchOptionMode", false, FConfigSet);
}

bool COrderLayoutCover::GetBatchCancelTrust() const
{
    return FConfig->GetBoolValue("Property", "BatchCancelTrust", false, FConfigSet);
}

bool COrderLayoutCover::GetPopupOrder() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupOrder", true, FConfigSet);
}

bool COrderLayoutCover::GetPopupError() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupError", true, FConfigSet);
}

bool COrderLayoutCover::GetPopupMatch() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupMatch", true, FConfigSet);
}

bool COrderLayoutCover::GetPopupBook() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupBook", true, FConfigSet);
}

bool COrderLayoutCover::GetPopupDelChg() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupDelChg", true, FConfigSet);
}

bool COrderLayoutCover::GetCheckAcctReport() const
{
    return FConfig->GetBoolValue("PopupWindow", "CheckAcctReport", false, FConfigSet);
}

bool COrderLayoutCover::GetEnableAudio(int index) const
{
    const std::string key = "EnableAudio" + std::to_string(index);
    return FConfig->GetBoolValue("System", key.c_str(), false, FConfigSet);
}

std::string COrderLayoutCover::GetAudioFileName(int index) const
{
    const std::string key = "AudioFileName" + std::to_string(index);
    return FConfig->GetTextValue("System", key.c_str(), "", FConfigSet);
}

bool COrderLayoutCover::GetINTFUTAudio() const
{
    return FConfig->GetBoolValue("System", "INTFUTAudio", false, FConfigSet);
}

bool COrderLayoutCover::GetShowReport() const
{
    return FConfig->GetBoolValue(kPopupSection, "ShowReport", true, FConfigSet);
}

const char* COrderLayoutCover::GetAudioFileName(int index, char* buffer, std::size_t size) const
{
    if (!buffer)
        return nullptr;
    if (size == 0)
        return buffer;
    const std::string text = GetAudioFileName(index);
    const std::string cut = CutText(text.c_str(), size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
    return buffer;
}

bool COrderLayoutCover::GetAutoClose(int kind) const
{
    if (kind > 1)
        ShowRangeMessage();
    if (kind < 0 || kind > 1)
        return false;
    return FConfig->GetBoolValue(kPopupSection, KindKey("AutoClose", kind).c_str(), true, FConfigSet);
}

void COrderLayoutCover::SetAutoClose(int kind, bool value)
{
    if (kind > 1)
        ShowRangeMessage();
    if (kind < 0 || kind > 1)
        return;
    FConfig->SetBoolValue(kPopupSection, KindKey("AutoClose", kind).c_str(), value, FConfigSet);
}

std::int32_t COrderLayoutCover::GetWaitTime(int kind) const
{
    if (kind < 0)
        return 0;
    if (kind > 1)
        return -1;
    return FConfig->GetIntValue(kPopupSection, KindKey("WaitTime", kind).c_str(), 20, FConfigSet);
}

bool COrderLayoutCover::SetWaitTime(int kind, std::int32_t seconds)
{
    if (kind < 0)
        return true;
    if (kind > 1)
        return false;
    FConfig->SetIntValue(kPopupSection, KindKey("WaitTime", kind).c_str(), seconds, FConfigSet);
    return true;
}

std::int32_t COrderLayoutCover::GetShowCount(int kind) const
{
    if (kind < 0)
        return 0;
    if (kind > 1) {
        ShowRangeMessage();
        return -1;
    }
    return FConfig->GetIntValue(kPopupSection, KindKey("ShowCount", kind).c_str(), 1, FConfigSet);
}

void COrderLayoutCover::SetShowCount(int kind, std::int32_t count)
{
    if (kind > 1)
        ShowRangeMessage();
    if (kind < 0 || kind > 1)
        return;
    FConfig->SetIntValue(kPopupSection, KindKey("ShowCount", kind).c_str(), count, FConfigSet);
}

void COrderLayoutCover::SetShowReport(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "ShowReport", value, FConfigSet);
}

void COrderLayoutCover::SetPopupOrder(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "PopupOrder", value, FConfigSet);
}

void COrderLayoutCover::SetPopupError(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "PopupError", value, FConfigSet);
}

void COrderLayoutCover::SetPopupMatch(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "PopupMatch", value, FConfigSet);
}

void COrderLayoutCover::SetPopupBook(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "PopupBook", value, FConfigSet);
}

void COrderLayoutCover::SetPopupDelChg(bool value)
{
    FConfig->SetBoolValue(kPopupSection, "PopupDelChg", value, FConfigSet);
}

void COrderLayoutCover::SetEnableAudio(int index, bool value)
{
    const std::string key = "EnableAudio" + std::to_string(index);
    FConfig->SetBoolValue("System", key.c_str(), value, FConfigSet);
}

void COrderLayoutCover::SetINTFUTAudio(bool value)
{
    FConfig->SetBoolValue("System", "INTFUTAudio", value, FConfigSet);
}

const char* COrderLayoutCover::SetAudioFileName(int index, const char* text, std::size_t size)
{
    if (size >= MaxPath - 1) {
        ShowSoundMessage("Buffer Size 不可大於小於 MAX_PATH!");
        return nullptr;
    }
    if (!text) {
        ShowSoundMessage("FileName 為 NULL pointer!");
        return nullptr;
    }
    if (size == 0) {
        ShowSoundMessage("Buffer Size 不可為 0!");
        return nullptr;
    }
    if (text[0] == '\0') {
        ShowSoundMessage("FileName 內容是空的!");
        return nullptr;
    }
    if (index < 0 || index >= SoundSlots) {
        ShowSoundMessage("參數一的數值不可小於0或大於" + std::to_string(SoundSlots) + "!");
        return nullptr;
    }
    const std::string key = "AudioFileName" + std::to_string(index);
    FConfig->SetTextValue("System", key.c_str(), CutText(text, size).c_str(), FConfigSet);
    return text;
}

void COrderLayoutCover::RestoreDefaults()
{
    FConfig->AssignDefRepos2UsingRepos(FLayoutSet, FConfigSet);
}
