/*
 * Reads a fixed choice of order settings through one TOrderConfigInterface, which the object owns.
 * The constructor obtains two section tables; the getters pass the one for the chosen set type
 * with each query and name the section, the key and the fallback, false or an empty text. No value
 * is cached here, so each call asks the interface again.
 */
#include "common/orders/orderlayoutcover.h"

#include "common/bindings/orderconfiginterface.h"

COrderLayoutCover::COrderLayoutCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
    FConfig->GetIniFileListPtr(3, &FLayoutSet);
}

// Defined here and not in the header, where TOrderConfigInterface is only forward-declared:
// unique_ptr needs the complete type to delete it.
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
    return FConfig->GetBoolValue("PopupWindow", "PopupOrder", false, FConfigSet);
}

bool COrderLayoutCover::GetPopupError() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupError", false, FConfigSet);
}

bool COrderLayoutCover::GetPopupMatch() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupMatch", false, FConfigSet);
}

bool COrderLayoutCover::GetPopupBook() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupBook", false, FConfigSet);
}

bool COrderLayoutCover::GetPopupDelChg() const
{
    return FConfig->GetBoolValue("PopupWindow", "PopupDelChg", false, FConfigSet);
}

bool COrderLayoutCover::GetCheckAcctReport() const
{
    return FConfig->GetBoolValue("PopupWindow", "CheckAcctReport", false, FConfigSet);
}

bool COrderLayoutCover::GetEnableAudio(int index) const
{
    // The index is appended in plain decimal without padding, so 3 asks for "EnableAudio3".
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
