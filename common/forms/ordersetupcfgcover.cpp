#include "common/forms/ordersetupcfgcover.h"

#include "common/bindings/orderconfiginterface.h"

#include "platform/ui/messagebox.h"

#include <string>

COrderSetupCfgCover::COrderSetupCfgCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
}

COrderSetupCfgCover::~COrderSetupCfgCover() = default;

bool COrderSetupCfgCover::GetTabSheetShow(int index) const
{
    // No caller passes a negative index; it is refused like one past the last tab.
    if (index < 0 || index >= TabSheetCount) {
        MessageBox(0, "給予的索引值超過頁籤總數!", "下單訊息(M) - 數值範圍錯誤", MB_OK);
        return false;
    }
    const std::string key = "TabSheetShow" + std::to_string(index + 1);
    return FConfig->GetBoolValue("APLAYOUT", key.c_str(), false, FConfigSet);
}

bool COrderSetupCfgCover::GetForceShowErrRpt() const
{
    return FConfig->GetBoolValue("VenderCommand", "ForceShowErrRpt", false, FConfigSet);
}
