#include "common/forms/ordersetupcfgcover.h"
#include "common/forms/textcut.h"

#include "common/bindings/orderconfiginterface.h"

#include "platform/ui/messagebox.h"

#include <cstring>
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

int COrderSetupCfgCover::GetFieldConfig(TStrings* list) const
{
    if (!list) {
        MessageBox(0, "List不可為空值!", "下單訊息(M) - 參數數值錯誤", MB_OK);
        return 0;
    }
    return FConfig->GetSectionValues("FIELDCONFIG", list, FConfigSet) ? 1 : 0;
}

int COrderSetupCfgCover::ReadTabName(const char* section, const char* defaultName, char* buffer, std::size_t size) const
{
    if (!buffer || size == 0)
        return 0;
    const std::string name = FConfig->GetTextValue(section, "TabName", defaultName, FConfigSet);
    const bool fits = name.size() < size;
    const std::string cut = fits ? name : CutText(name.c_str(), size - 1);
    std::memcpy(buffer, cut.data(), cut.size());
    buffer[cut.size()] = '\0';
    return fits ? 1 : 0;
}

#define VN_TAB_NAME(getter, section, defaultName)                                                                      \
    int COrderSetupCfgCover::getter(char* buffer, std::size_t size) const                                              \
    {                                                                                                                  \
        return ReadTabName(section, defaultName, buffer, size);                                                        \
    }
VN_TAB_NAME(GetReportPageFieldTabName, "REPORTPAGEFIELD", "回報欄位")
VN_TAB_NAME(GetOrderParamsTabName, "ORDERPARAMS", "下單參數")
VN_TAB_NAME(GetEntrustRptSetupTabName, "ENTRUSTRPTSETUP", "回報提示")
VN_TAB_NAME(GetBatchSetupTabName, "BATCHSETUP", "批次設定")
VN_TAB_NAME(GetGroupSetupTabName, "GROUPSETUP", "群組設定")
VN_TAB_NAME(GetAccountSetupTabName, "ACCOUNTSETUP", "帳號管理")
VN_TAB_NAME(GetHotKeyTabName, "CHORDMAP", "快速鍵設定")
VN_TAB_NAME(GetColorSetupTabName, "COLORSETUP", "顏色設定")
VN_TAB_NAME(GetPasswordSetupTabName, "PASSWORDSETUP", "密碼變更")
VN_TAB_NAME(GetHKOrderSetupTabName, "HKORDERSETUP", "")
VN_TAB_NAME(GetAlertSetupTabName, "PASSWORDSETUP", "警示下單設定")
VN_TAB_NAME(GetNewBatchAccountSetupTabName, "NEWBATCHACCOUNTSETUP", "帳號設定")
VN_TAB_NAME(GetRiskControlTabName, "RISKCONTROL", "下單警示")
#undef VN_TAB_NAME
