// COrderCfgTypeCover: the order properties of TicketPrefs' configuration set, one typed getter
// per key, each knowing its section, its type, its default and how the stored value is turned
// into the result (as read, non-zero test, clamped limit, table row, bit test). Every getter
// reads the repository afresh, so a change made in the configuration dialog is seen at once.
//
// When TicketPrefs is not ready it answers false for a bool key and -1 for an integer key,
// whatever the default; the rules below then treat -1 like any other stored value.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class TOrderConfigInterface;
class TStrings;
struct TSectionTable;

// One row of an open/close table; a row with an empty code ends the table.
struct TOpenCloseRow {
    char Code[30];
    char Name[32];
};
static_assert(sizeof(TOpenCloseRow) == 62, "a row is a 30-byte code and a 32-byte name");

// Each module keeps its own copy of both tables; a form may write its language's names into them,
// which the default getters below then return.
// Rows 0 to 2: "0" 新倉, "1" 平倉, "9" 自動, then the end row.
extern TOpenCloseRow OptionOpenCloseTable[4];
// The option rows and row 3, "Y" 當沖, then the end row.
extern TOpenCloseRow FutureOpenCloseTable[5];

// The first row i whose bit value 1 << i equals value exactly; null when none (0, 3, 16, any
// value with two bits).
const TOpenCloseRow* FindOpenCloseRow(const TOpenCloseRow* table, std::int32_t value);
// True when value is 0, or greater than limit, or has bit set: a value of 0 or out of range
// offers every choice. A bit outside 0..31 is never set.
bool TestBitWithLimit(std::int32_t value, std::int32_t limit, int bit);
// True only when value lies in 1..15 and has bit set.
bool TestBitStrict(std::int32_t value, int bit);

class COrderCfgTypeCover {
public:
    // setType: the configuration set of TicketPrefs (the order form reads type 1).
    explicit COrderCfgTypeCover(std::int32_t setType);
    ~COrderCfgTypeCover();
    COrderCfgTypeCover(const COrderCfgTypeCover&) = delete;
    COrderCfgTypeCover& operator=(const COrderCfgTypeCover&) = delete;

    // [Property]
    bool GetShowOCTPO() const;
    bool GetStockOCTP() const;
    bool GetOptionFixed() const;
    bool GetMarketPrice() const;
    std::int32_t GetStkTradeMode() const;
    // 10000 or more gives 9999; smaller values, 0 and negative ones as read.
    std::int32_t GetFMaxSize() const;
    std::int32_t GetOMaxSize() const;
    std::int32_t GetAccountType() const;
    std::int32_t GetDefaultAccountType() const;
    bool GetCanOrderOtherAccount() const;
    std::int32_t GetPacketOrderType() const;
    bool GetShowLoginGroup() const;
    bool GetEnableFavorGroup() const;
    bool GetReturnDigital() const;
    bool GetCanOrderOption() const;
    bool GetConditionEnabled() const;
    std::int32_t GetHintType() const;
    bool GetShowTickPriceRef() const;
    std::int32_t GetShowBatchOptionType() const;
    bool GetEnableScaleTrade() const;
    std::int32_t GetAccountSortingType() const;
    std::int32_t GetNTCMode() const;
    bool GetShowNTCRefPrice() const;
    bool GetShowExchTabByAcctList() const;
    // Sync, SyncToQuote, CeilFloorButton, StkOpenCloseButton and AdmitInt are stored as
    // integers and answer whether the value is not 0.
    bool GetSync() const;
    bool GetSyncToQuote() const;
    bool GetCeilFloorButton() const;
    bool GetStkOpenCloseButton() const;
    bool GetCloseBatchClip() const;
    bool GetSendHotKey() const;
    bool GetAdmitInt() const;
    std::int32_t GetStockDayTrade() const;
    bool GetCanBitsDayTrade() const;
    bool GetEnableOrderBitsConfirmed() const;
    bool GetShowNightTrade() const;
    bool GetEnableStockFunction20200323() const;
    bool GetShowOrdTabOneWord() const;

    // [OrderPrice] CheckUpDownLimit: typed prices are checked against the limit-up and
    // limit-down prices (default on).
    bool GetCheckUpDownLimit() const;

    // [TriggerList] UseAccountFlag (default 1): alert orders follow each account's risk-consent
    // mark; with 0 every account follows DefaultConsent (default 0), where 1 means consented.
    std::int32_t GetTriggerListUseAccountFlag() const;
    std::int32_t GetTriggerListDefaultConsent() const;

    // [VenderCommand]
    bool GetAccountCmptPlacement() const;
    bool GetIsIntFutTraderRoomVer() const;
    bool GetFCMPSShowDT() const;
    // bIsQERNVersion: the batch window's inventory box is captioned "部位".
    bool GetIsQERNVersion() const;

    // [VenderProperty]
    bool GetShowVKNBatchMode() const;
    // The batch window's import: the workbook last chosen (UTF-8 path, "" none), the sheet it
    // reads ("Palvenor Bulk Ticket") and the buttons' mode (1: every import starts with the
    // workbook dialog). Setting the path marks the configuration changed.
    std::string GetXLSFilePath() const;
    void SetXLSFilePath(const std::string& path);
    std::string GetVKNSheetName() const;
    std::int32_t GetVKNModeType() const;
    // Rows of the option (or futures) open/close table for the stored bit value; null when none.
    const TOpenCloseRow* GetDefaultOptStoreType() const;
    const TOpenCloseRow* GetDefaultOptCxStoreType() const;
    bool GetUseFutDefaultType() const;
    const TOpenCloseRow* GetDefaultFutStoreType() const;
    bool GetBtnClearChangePos() const;
    std::int32_t GetTradePadUIStyle() const;
    // Bit tests with a limit (7, 3 or 15): see TestBitWithLimit.
    bool TestFutOrdConditionMode(int bit) const;
    bool TestOptOrdConditionMode(int bit) const;
    bool TestOptComplexOrdCndMode(int bit) const;
    bool TestOptStoreType(int bit) const;
    std::int32_t GetFutPanelShowMode() const;
    bool TestFutCommodityMode(int bit) const;
    bool GetEnabledMarketToLimit() const;
    bool GetOptShowDoubleMode() const;
    bool TestFutStoreType(int bit) const;
    // Strict bit test: see TestBitStrict.
    bool TestShowSymbolListMode(int bit) const;
    bool GetAllowHotKeyMarketOrder() const;
    bool GetB2BMode() const;
    bool GetHKAPMode() const;
    bool GetEnabledMarginQuery() const;
    bool GetOrderFormQMRX() const;
    bool GetB2BNoSwitchAcct() const;

    // Read by the order data store: [VenderProperty] EnabledTTimeMilliSecond (fill times with
    // milliseconds), [BATCHOPTION] MultiAccount (batch orders for every account), both default
    // false; [VenderProperty] URLParamKey, the key of the web-page parameter scrambler, default
    // the built-in key it is given.
    bool GetEnabledTTimeMilliSecond() const;
    // [VenderProperty] ShowAlertNotice: the alert-order form shows its two notice labels.
    bool GetShowAlertNotice() const;
    bool GetBatchMultiAccount() const;
    std::string GetURLParamKey(const char* builtIn) const;
    // [System] BrokerName, default "REdudav": the broker part of a reserve file name.
    std::string GetBrokerName() const;
    // [IntFuture] RevealedSize (default false): the order lists show the second quantity.
    bool GetRevealedSize() const;
    // [VenderProperty] NewBenefit (default false): the report windows keep the currencies'
    // decimal places in the order folder's FloatDP.ini.
    bool GetNewBenefit() const;
    // [Property] ShowDeleteAll (int, default 0).
    std::int32_t GetShowDeleteAll() const;
    // [Property] AccountTypeBA (int, default 6): bit i offers row i of the batch log-in types.
    std::int32_t GetAccountTypeBA() const;
    // [Property] PasswdTrimLeftZero (int, default 0): leading zeros of a typed order password
    // are dropped when it is not 0.
    bool GetPasswdTrimLeftZero() const;
    // The full order container's menu and layout: [VenderCommand] ShowAppointAcct,
    // ShowCertSetupMenuItem, ShowLogoutQuitMenu (bool, default false); [VenderProperty]
    // PasswordMenuShowType and WholeTicketStateMode (int, default 0). Setting the state mode
    // marks the configuration changed.
    bool GetShowAppointAcct() const;
    bool GetShowCertSetupMenuItem() const;
    bool GetShowLogoutQuitMenu() const;
    std::int32_t GetPasswordMenuShowType() const;
    std::int32_t GetWholeTicketStateMode() const;
    void SetWholeTicketStateMode(std::int32_t mode);
    // Writes the changed order configuration to its files.
    void SaveOrderConfig();
    // The whole [OrderInterface] section as name=value lines (lines emptied first).
    void GetOrderInterfaceLines(TStrings* lines) const;

    // What the order settings dialog edits. SetBatchMultiAccount writes what
    // GetBatchMultiAccount reads.
    void SetBatchMultiAccount(bool value);
    // [VenderProperty] ShowAlertEntrustForm, default true: alert orders wait for the ticket's
    // confirmation.
    bool GetShowAlertEntrustForm() const;
    void SetShowAlertEntrustForm(bool value);
    // [Property] ClearAfterBulkTicket, default true: the batch window empties the rows it sent
    // out of their box; its confirmation list writes the user's choice back.
    bool GetClearAfterBulkTicket() const;
    void SetClearAfterBulkTicket(bool value);
    // [Property] bit sets of the markets offered: ExchType (default 63), ExchType2 (255),
    // ClearTradeType (15).
    std::int32_t GetExchType() const;
    std::int32_t GetExchType2() const;
    std::int32_t GetClearTradeType() const;
    // The untradable products: [UntouchableSymbolOfFuture] and [UntouchableSymbolOfOption], keys
    // Index and Stock, text, default empty; the restores put a section's shipped values back.
    std::string GetUntouchableFutureIndex() const;
    void SetUntouchableFutureIndex(const char* text);
    std::string GetUntouchableFutureStock() const;
    void SetUntouchableFutureStock(const char* text);
    std::string GetUntouchableOptionIndex() const;
    void SetUntouchableOptionIndex(const char* text);
    std::string GetUntouchableOptionStock() const;
    void SetUntouchableOptionStock(const char* text);
    void RestoreUntouchableFuture();
    void RestoreUntouchableOption();

private:
    bool ReadBool(int key) const;
    std::int32_t ReadInt(int key) const;
    bool BitTest(int key, int bit) const;

    TSectionTable* FConfigSet = nullptr;
    std::unique_ptr<TOrderConfigInterface> FConfig;
};
