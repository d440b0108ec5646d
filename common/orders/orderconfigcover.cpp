#include "common/orders/orderconfigcover.h"

#include "common/bindings/orderconfiginterface.h"

#include "platform/core/stringlist.h"

#include <cassert>
#include <iterator>

TOpenCloseRow OptionOpenCloseTable[4] = {
    {"0", "新倉"},
    {"1", "平倉"},
    {"9", "自動"},
    {"", ""},
};

TOpenCloseRow FutureOpenCloseTable[5] = {
    {"0", "新倉"}, {"1", "平倉"}, {"9", "自動"}, {"Y", "當沖"}, {"", ""},
};

const TOpenCloseRow* FindOpenCloseRow(const TOpenCloseRow* table, std::int32_t value)
{
    for (int row = 0; row < 31 && table[row].Code[0]; ++row)
        if ((std::int32_t{1} << row) == value)
            return &table[row];
    return nullptr;
}

bool TestBitWithLimit(std::int32_t value, std::int32_t limit, int bit)
{
    if (value == 0 || value > limit)
        return true;
    return bit >= 0 && bit < 32 && (static_cast<std::uint32_t>(value) >> bit & 1u) != 0;
}

bool TestBitStrict(std::int32_t value, int bit)
{
    if (value < 1 || value > 15)
        return false;
    return bit >= 0 && bit < 32 && (static_cast<std::uint32_t>(value) >> bit & 1u) != 0;
}

namespace {

constexpr const char* Property = "Property";
constexpr const char* VenderCommand = "VenderCommand";
constexpr const char* VenderProperty = "VenderProperty";

constexpr std::int32_t MaxSizeLimit = 9999;

enum TKeyType { Bool, Int };

struct TKeyDef {
    const char* Section;
    const char* Key;
    TKeyType Type;
    std::int32_t Default;
    std::int32_t BitLimit; // for the bit tests with a limit
};

// The keys in getter order: section, key, type, default, and the limit of the bit tests.
#define VN_ORDER_CFG_KEYS(X)                                                                                           \
    X(Property, ShowOCTPO, Bool, 1, 0)                                                                                 \
    X(Property, StockOCTP, Bool, 0, 0)                                                                                 \
    X(Property, OptionFixed, Bool, 0, 0)                                                                               \
    X(Property, MarketPrice, Bool, 1, 0)                                                                               \
    X(Property, StkTradeMode, Int, 0, 0)                                                                               \
    X(Property, FMaxSize, Int, 9999, 0)                                                                                \
    X(Property, OMaxSize, Int, 9999, 0)                                                                                \
    X(Property, AccountType, Int, 0, 0)                                                                                \
    X(Property, DefaultAccountType, Int, 0, 0)                                                                         \
    X(Property, CanOrderOtherAccount, Bool, 0, 0)                                                                      \
    X(Property, PacketOrderType, Int, 0, 0)                                                                            \
    X(Property, ShowLoginGroup, Bool, 1, 0)                                                                            \
    X(Property, EnableFavorGroup, Bool, 0, 0)                                                                          \
    X(Property, ReturnDigital, Bool, 1, 0)                                                                             \
    X(Property, CanOrderOption, Bool, 1, 0)                                                                            \
    X(Property, ConditionEnabled, Bool, 0, 0)                                                                          \
    X(Property, HintType, Int, 0, 0)                                                                                   \
    X(Property, ShowTickPriceRef, Bool, 0, 0)                                                                          \
    X(Property, ShowBatchOptionType, Int, 0, 0)                                                                        \
    X(Property, EnableScaleTrade, Bool, 0, 0)                                                                          \
    X(Property, AccountSortingType, Int, 0, 0)                                                                         \
    X(Property, NTCMode, Int, 0, 0)                                                                                    \
    X(Property, ShowNTCRefPrice, Bool, 0, 0)                                                                           \
    X(Property, ShowExchTabByAcctList, Bool, 0, 0)                                                                     \
    X(Property, Sync, Int, 0, 0)                                                                                       \
    X(Property, SyncToQuote, Int, 0, 0)                                                                                \
    X(Property, CeilFloorButton, Int, 1, 0)                                                                            \
    X(Property, StkOpenCloseButton, Int, 0, 0)                                                                         \
    X(Property, CloseBatchClip, Bool, 0, 0)                                                                            \
    X(Property, SendHotKey, Bool, 0, 0)                                                                                \
    X(Property, AdmitInt, Int, 0, 0)                                                                                   \
    X(Property, StockDayTrade, Int, 0, 0)                                                                              \
    X(Property, CanBitsDayTrade, Bool, 0, 0)                                                                           \
    X(Property, EnableOrderBitsConfirmed, Bool, 0, 0)                                                                  \
    X(Property, ShowNightTrade, Bool, 1, 0)                                                                            \
    X(Property, EnableStockFunction20200323, Bool, 1, 0)                                                               \
    X(Property, ShowOrdTabOneWord, Bool, 0, 0)                                                                         \
                                                                                                                       \
    X(VenderCommand, AccountCmptPlacement, Bool, 0, 0)                                                                 \
    X(VenderCommand, IsIntFutTraderRoomVer, Bool, 0, 0)                                                                \
    X(VenderCommand, FCMPSShowDT, Bool, 1, 0)                                                                          \
                                                                                                                       \
    X(VenderProperty, ShowVKNBatchMode, Bool, 0, 0)                                                                    \
    X(VenderProperty, DefaultOptStoreType, Int, 4, 0)                                                                  \
    X(VenderProperty, DefaultOptCxStoreType, Int, 4, 0)                                                                \
    X(VenderProperty, UseFutDefaultType, Bool, 0, 0)                                                                   \
    X(VenderProperty, DefaultFutStoreType, Int, 4, 0)                                                                  \
    X(VenderProperty, BtnClearChangePos, Bool, 0, 0)                                                                   \
    X(VenderProperty, TradePadUIStyle, Int, 0, 0)                                                                      \
    X(VenderProperty, FutOrdConditionMode, Int, 0, 7)                                                                  \
    X(VenderProperty, OptOrdConditionMode, Int, 0, 7)                                                                  \
    X(VenderProperty, OptComplexOrdCndMode, Int, 6, 7)                                                                 \
    X(VenderProperty, OptStoreType, Int, 7, 7)                                                                         \
    X(VenderProperty, FutPanelShowMode, Int, 0, 0)                                                                     \
    X(VenderProperty, FutCommodityMode, Int, 0, 3)                                                                     \
    X(VenderProperty, EnabledMarketToLimit, Bool, 1, 0)                                                                \
    X(VenderProperty, OptShowDoubleMode, Bool, 1, 0)                                                                   \
    X(VenderProperty, FutStoreType, Int, 0, 15)                                                                        \
    X(VenderProperty, ShowSymbolListMode, Int, 15, 0)                                                                  \
    X(VenderProperty, AllowHotKeyMarketOrder, Bool, 0, 0)                                                              \
    X(VenderProperty, B2BMode, Bool, 0, 0)                                                                             \
    X(VenderProperty, HKAPMode, Bool, 0, 0)                                                                            \
    X(VenderProperty, EnabledMarginQuery, Bool, 0, 0)                                                                  \
    X(VenderProperty, OrderFormQMRX, Bool, 0, 0)                                                                       \
    X(VenderProperty, B2BNoSwitchAcct, Bool, 0, 0)                                                                     \
    /* end */

enum TKey : int {
#define VN_KEY_ID(section, key, type, def, limit) k##key,
    VN_ORDER_CFG_KEYS(VN_KEY_ID)
#undef VN_KEY_ID
        kKeyCount
};

constexpr TKeyDef Keys[] = {
#define VN_KEY_DEF(section, key, type, def, limit) {section, #key, type, def, limit},
    VN_ORDER_CFG_KEYS(VN_KEY_DEF)
#undef VN_KEY_DEF
};

static_assert(std::size(Keys) == kKeyCount, "one table row per key");
static_assert(kKeyCount == 63, "37 property, 3 vendor command and 23 vendor property keys");

} // namespace

COrderCfgTypeCover::COrderCfgTypeCover(std::int32_t setType) : FConfig(std::make_unique<TOrderConfigInterface>())
{
    FConfig->GetIniFileListPtr(setType, &FConfigSet);
}

COrderCfgTypeCover::~COrderCfgTypeCover() = default;

bool COrderCfgTypeCover::ReadBool(int key) const
{
    const TKeyDef& k = Keys[key];
    assert(k.Type == Bool);
    return FConfig->GetBoolValue(k.Section, k.Key, k.Default != 0, FConfigSet);
}

std::int32_t COrderCfgTypeCover::ReadInt(int key) const
{
    const TKeyDef& k = Keys[key];
    assert(k.Type == Int);
    return FConfig->GetIntValue(k.Section, k.Key, k.Default, FConfigSet);
}

bool COrderCfgTypeCover::BitTest(int key, int bit) const
{
    return TestBitWithLimit(ReadInt(key), Keys[key].BitLimit, bit);
}

namespace {

std::int32_t ClampMaxSize(std::int32_t value)
{
    return value > MaxSizeLimit ? MaxSizeLimit : value;
}

} // namespace

bool COrderCfgTypeCover::GetShowOCTPO() const
{
    return ReadBool(kShowOCTPO);
}
bool COrderCfgTypeCover::GetStockOCTP() const
{
    return ReadBool(kStockOCTP);
}
bool COrderCfgTypeCover::GetOptionFixed() const
{
    return ReadBool(kOptionFixed);
}
bool COrderCfgTypeCover::GetMarketPrice() const
{
    return ReadBool(kMarketPrice);
}
std::int32_t COrderCfgTypeCover::GetStkTradeMode() const
{
    return ReadInt(kStkTradeMode);
}
std::int32_t COrderCfgTypeCover::GetFMaxSize() const
{
    return ClampMaxSize(ReadInt(kFMaxSize));
}
std::int32_t COrderCfgTypeCover::GetOMaxSize() const
{
    return ClampMaxSize(ReadInt(kOMaxSize));
}
std::int32_t COrderCfgTypeCover::GetAccountType() const
{
    return ReadInt(kAccountType);
}
std::int32_t COrderCfgTypeCover::GetDefaultAccountType() const
{
    return ReadInt(kDefaultAccountType);
}
bool COrderCfgTypeCover::GetCanOrderOtherAccount() const
{
    return ReadBool(kCanOrderOtherAccount);
}
std::int32_t COrderCfgTypeCover::GetPacketOrderType() const
{
    return ReadInt(kPacketOrderType);
}
bool COrderCfgTypeCover::GetShowLoginGroup() const
{
    return ReadBool(kShowLoginGroup);
}
bool COrderCfgTypeCover::GetEnableFavorGroup() const
{
    return ReadBool(kEnableFavorGroup);
}
bool COrderCfgTypeCover::GetReturnDigital() const
{
    return ReadBool(kReturnDigital);
}
bool COrderCfgTypeCover::GetCanOrderOption() const
{
    return ReadBool(kCanOrderOption);
}
bool COrderCfgTypeCover::GetConditionEnabled() const
{
    return ReadBool(kConditionEnabled);
}
std::int32_t COrderCfgTypeCover::GetHintType() const
{
    return ReadInt(kHintType);
}
bool COrderCfgTypeCover::GetShowTickPriceRef() const
{
    return ReadBool(kShowTickPriceRef);
}
std::int32_t COrderCfgTypeCover::GetShowBatchOptionType() const
{
    return ReadInt(kShowBatchOptionType);
}
bool COrderCfgTypeCover::GetEnableScaleTrade() const
{
    return ReadBool(kEnableScaleTrade);
}
std::int32_t COrderCfgTypeCover::GetAccountSortingType() const
{
    return ReadInt(kAccountSortingType);
}
std::int32_t COrderCfgTypeCover::GetNTCMode() const
{
    return ReadInt(kNTCMode);
}
bool COrderCfgTypeCover::GetShowNTCRefPrice() const
{
    return ReadBool(kShowNTCRefPrice);
}
bool COrderCfgTypeCover::GetShowExchTabByAcctList() const
{
    return ReadBool(kShowExchTabByAcctList);
}
bool COrderCfgTypeCover::GetSync() const
{
    return ReadInt(kSync) != 0;
}
bool COrderCfgTypeCover::GetSyncToQuote() const
{
    return ReadInt(kSyncToQuote) != 0;
}
bool COrderCfgTypeCover::GetCeilFloorButton() const
{
    return ReadInt(kCeilFloorButton) != 0;
}
bool COrderCfgTypeCover::GetStkOpenCloseButton() const
{
    return ReadInt(kStkOpenCloseButton) != 0;
}
bool COrderCfgTypeCover::GetCloseBatchClip() const
{
    return ReadBool(kCloseBatchClip);
}
bool COrderCfgTypeCover::GetSendHotKey() const
{
    return ReadBool(kSendHotKey);
}
bool COrderCfgTypeCover::GetAdmitInt() const
{
    return ReadInt(kAdmitInt) != 0;
}
std::int32_t COrderCfgTypeCover::GetStockDayTrade() const
{
    return ReadInt(kStockDayTrade);
}
bool COrderCfgTypeCover::GetCanBitsDayTrade() const
{
    return ReadBool(kCanBitsDayTrade);
}
bool COrderCfgTypeCover::GetEnableOrderBitsConfirmed() const
{
    return ReadBool(kEnableOrderBitsConfirmed);
}
bool COrderCfgTypeCover::GetShowNightTrade() const
{
    return ReadBool(kShowNightTrade);
}
bool COrderCfgTypeCover::GetEnableStockFunction20200323() const
{
    return ReadBool(kEnableStockFunction20200323);
}
bool COrderCfgTypeCover::GetShowOrdTabOneWord() const
{
    return ReadBool(kShowOrdTabOneWord);
}

bool COrderCfgTypeCover::GetAccountCmptPlacement() const
{
    return ReadBool(kAccountCmptPlacement);
}
bool COrderCfgTypeCover::GetIsIntFutTraderRoomVer() const
{
    return ReadBool(kIsIntFutTraderRoomVer);
}
bool COrderCfgTypeCover::GetFCMPSShowDT() const
{
    return ReadBool(kFCMPSShowDT);
}

bool COrderCfgTypeCover::GetShowVKNBatchMode() const
{
    return ReadBool(kShowVKNBatchMode);
}
const TOpenCloseRow* COrderCfgTypeCover::GetDefaultOptStoreType() const
{
    return FindOpenCloseRow(OptionOpenCloseTable, ReadInt(kDefaultOptStoreType));
}
const TOpenCloseRow* COrderCfgTypeCover::GetDefaultOptCxStoreType() const
{
    return FindOpenCloseRow(OptionOpenCloseTable, ReadInt(kDefaultOptCxStoreType));
}
bool COrderCfgTypeCover::GetUseFutDefaultType() const
{
    return ReadBool(kUseFutDefaultType);
}
const TOpenCloseRow* COrderCfgTypeCover::GetDefaultFutStoreType() const
{
    return FindOpenCloseRow(FutureOpenCloseTable, ReadInt(kDefaultFutStoreType));
}
bool COrderCfgTypeCover::GetBtnClearChangePos() const
{
    return ReadBool(kBtnClearChangePos);
}
std::int32_t COrderCfgTypeCover::GetTradePadUIStyle() const
{
    return ReadInt(kTradePadUIStyle);
}
bool COrderCfgTypeCover::TestFutOrdConditionMode(int bit) const
{
    return BitTest(kFutOrdConditionMode, bit);
}
bool COrderCfgTypeCover::TestOptOrdConditionMode(int bit) const
{
    return BitTest(kOptOrdConditionMode, bit);
}
bool COrderCfgTypeCover::TestOptComplexOrdCndMode(int bit) const
{
    return BitTest(kOptComplexOrdCndMode, bit);
}
bool COrderCfgTypeCover::TestOptStoreType(int bit) const
{
    return BitTest(kOptStoreType, bit);
}
std::int32_t COrderCfgTypeCover::GetFutPanelShowMode() const
{
    return ReadInt(kFutPanelShowMode);
}
bool COrderCfgTypeCover::TestFutCommodityMode(int bit) const
{
    return BitTest(kFutCommodityMode, bit);
}
bool COrderCfgTypeCover::GetEnabledMarketToLimit() const
{
    return ReadBool(kEnabledMarketToLimit);
}
bool COrderCfgTypeCover::GetOptShowDoubleMode() const
{
    return ReadBool(kOptShowDoubleMode);
}
bool COrderCfgTypeCover::TestFutStoreType(int bit) const
{
    return BitTest(kFutStoreType, bit);
}
bool COrderCfgTypeCover::TestShowSymbolListMode(int bit) const
{
    return TestBitStrict(ReadInt(kShowSymbolListMode), bit);
}
bool COrderCfgTypeCover::GetAllowHotKeyMarketOrder() const
{
    return ReadBool(kAllowHotKeyMarketOrder);
}
bool COrderCfgTypeCover::GetB2BMode() const
{
    return ReadBool(kB2BMode);
}
bool COrderCfgTypeCover::GetHKAPMode() const
{
    return ReadBool(kHKAPMode);
}
bool COrderCfgTypeCover::GetEnabledMarginQuery() const
{
    return ReadBool(kEnabledMarginQuery);
}
bool COrderCfgTypeCover::GetOrderFormQMRX() const
{
    return ReadBool(kOrderFormQMRX);
}
bool COrderCfgTypeCover::GetB2BNoSwitchAcct() const
{
    return ReadBool(kB2BNoSwitchAcct);
}

std::string COrderCfgTypeCover::GetXLSFilePath() const
{
    return FConfig->GetTextValue(VenderProperty, "XLSFilePath", "", FConfigSet);
}

void COrderCfgTypeCover::SetXLSFilePath(const std::string& path)
{
    if (FConfig->SetTextValue(VenderProperty, "XLSFilePath", path.c_str(), FConfigSet))
        FConfig->SetValueChanged(true);
}

bool COrderCfgTypeCover::GetShowAppointAcct() const
{
    return FConfig->GetBoolValue(VenderCommand, "ShowAppointAcct", false, FConfigSet);
}

bool COrderCfgTypeCover::GetShowCertSetupMenuItem() const
{
    return FConfig->GetBoolValue(VenderCommand, "ShowCertSetupMenuItem", false, FConfigSet);
}

bool COrderCfgTypeCover::GetShowLogoutQuitMenu() const
{
    return FConfig->GetBoolValue(VenderCommand, "ShowLogoutQuitMenu", false, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetPasswordMenuShowType() const
{
    return FConfig->GetIntValue(VenderProperty, "PasswordMenuShowType", 0, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetWholeTicketStateMode() const
{
    return FConfig->GetIntValue(VenderProperty, "WholeTicketStateMode", 0, FConfigSet);
}

void COrderCfgTypeCover::SetWholeTicketStateMode(std::int32_t mode)
{
    if (FConfig->SetIntValue(VenderProperty, "WholeTicketStateMode", mode, FConfigSet))
        FConfig->SetValueChanged(true);
}

void COrderCfgTypeCover::SaveOrderConfig()
{
    FConfig->SaveOrderConfig();
}

std::string COrderCfgTypeCover::GetVKNSheetName() const
{
    return FConfig->GetTextValue(VenderProperty, "VKNSheetName", "Palvenor Bulk Ticket", FConfigSet);
}

bool COrderCfgTypeCover::GetIsQERNVersion() const
{
    return FConfig->GetBoolValue(VenderCommand, "bIsQERNVersion", false, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetVKNModeType() const
{
    return FConfig->GetIntValue(VenderProperty, "VKNModeType", 1, FConfigSet);
}

bool COrderCfgTypeCover::GetCheckUpDownLimit() const
{
    return FConfig->GetBoolValue("OrderPrice", "CheckUpDownLimit", true, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetTriggerListUseAccountFlag() const
{
    return FConfig->GetIntValue("TriggerList", "UseAccountFlag", 1, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetTriggerListDefaultConsent() const
{
    return FConfig->GetIntValue("TriggerList", "DefaultConsent", 0, FConfigSet);
}

bool COrderCfgTypeCover::GetEnabledTTimeMilliSecond() const
{
    return FConfig->GetBoolValue(VenderProperty, "EnabledTTimeMilliSecond", false, FConfigSet);
}

bool COrderCfgTypeCover::GetShowAlertNotice() const
{
    return FConfig->GetBoolValue(VenderProperty, "ShowAlertNotice", false, FConfigSet);
}

bool COrderCfgTypeCover::GetBatchMultiAccount() const
{
    return FConfig->GetBoolValue("BATCHOPTION", "MultiAccount", false, FConfigSet);
}

void COrderCfgTypeCover::SetBatchMultiAccount(bool value)
{
    FConfig->SetBoolValue("BATCHOPTION", "MultiAccount", value, FConfigSet);
}

bool COrderCfgTypeCover::GetShowAlertEntrustForm() const
{
    return FConfig->GetBoolValue(VenderProperty, "ShowAlertEntrustForm", true, FConfigSet);
}

void COrderCfgTypeCover::SetShowAlertEntrustForm(bool value)
{
    FConfig->SetBoolValue(VenderProperty, "ShowAlertEntrustForm", value, FConfigSet);
}

bool COrderCfgTypeCover::GetClearAfterBulkTicket() const
{
    return FConfig->GetBoolValue("Property", "ClearAfterBulkTicket", true, FConfigSet);
}

void COrderCfgTypeCover::SetClearAfterBulkTicket(bool value)
{
    FConfig->SetBoolValue("Property", "ClearAfterBulkTicket", value, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetExchType() const
{
    return FConfig->GetIntValue("Property", "ExchType", 63, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetExchType2() const
{
    return FConfig->GetIntValue("Property", "ExchType2", 255, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetClearTradeType() const
{
    return FConfig->GetIntValue("Property", "ClearTradeType", 15, FConfigSet);
}

namespace {
constexpr const char* UntouchableFuture = "UntouchableSymbolOfFuture";
constexpr const char* UntouchableOption = "UntouchableSymbolOfOption";
} // namespace

std::string COrderCfgTypeCover::GetUntouchableFutureIndex() const
{
    return FConfig->GetTextValue(UntouchableFuture, "Index", "", FConfigSet);
}

void COrderCfgTypeCover::SetUntouchableFutureIndex(const char* text)
{
    FConfig->SetTextValue(UntouchableFuture, "Index", text ? text : "", FConfigSet);
}

std::string COrderCfgTypeCover::GetUntouchableFutureStock() const
{
    return FConfig->GetTextValue(UntouchableFuture, "Stock", "", FConfigSet);
}

void COrderCfgTypeCover::SetUntouchableFutureStock(const char* text)
{
    FConfig->SetTextValue(UntouchableFuture, "Stock", text ? text : "", FConfigSet);
}

std::string COrderCfgTypeCover::GetUntouchableOptionIndex() const
{
    return FConfig->GetTextValue(UntouchableOption, "Index", "", FConfigSet);
}

void COrderCfgTypeCover::SetUntouchableOptionIndex(const char* text)
{
    FConfig->SetTextValue(UntouchableOption, "Index", text ? text : "", FConfigSet);
}

std::string COrderCfgTypeCover::GetUntouchableOptionStock() const
{
    return FConfig->GetTextValue(UntouchableOption, "Stock", "", FConfigSet);
}

void COrderCfgTypeCover::SetUntouchableOptionStock(const char* text)
{
    FConfig->SetTextValue(UntouchableOption, "Stock", text ? text : "", FConfigSet);
}

void COrderCfgTypeCover::RestoreUntouchableFuture()
{
    if (ticketprefs::RestoreOrderConfigSectionValues)
        ticketprefs::RestoreOrderConfigSectionValues(UntouchableFuture, FConfigSet);
}

void COrderCfgTypeCover::RestoreUntouchableOption()
{
    if (ticketprefs::RestoreOrderConfigSectionValues)
        ticketprefs::RestoreOrderConfigSectionValues(UntouchableOption, FConfigSet);
}

std::string COrderCfgTypeCover::GetURLParamKey(const char* builtIn) const
{
    return FConfig->GetTextValue(VenderProperty, "URLParamKey", builtIn, FConfigSet);
}

std::string COrderCfgTypeCover::GetBrokerName() const
{
    return FConfig->GetTextValue("System", "BrokerName", "REdudav", FConfigSet);
}

bool COrderCfgTypeCover::GetRevealedSize() const
{
    return FConfig->GetBoolValue("IntFuture", "RevealedSize", false, FConfigSet);
}

bool COrderCfgTypeCover::GetNewBenefit() const
{
    return FConfig->GetBoolValue(VenderProperty, "NewBenefit", false, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetShowDeleteAll() const
{
    return FConfig->GetIntValue(Property, "ShowDeleteAll", 0, FConfigSet);
}

std::int32_t COrderCfgTypeCover::GetAccountTypeBA() const
{
    return FConfig->GetIntValue(Property, "AccountTypeBA", 6, FConfigSet);
}

bool COrderCfgTypeCover::GetPasswdTrimLeftZero() const
{
    return FConfig->GetIntValue(Property, "PasswdTrimLeftZero", 0, FConfigSet) != 0;
}

void COrderCfgTypeCover::GetOrderInterfaceLines(TStrings* lines) const
{
    if (!lines)
        return;
    lines->Clear();
    FConfig->GetSectionValues("OrderInterface", lines, FConfigSet);
}
