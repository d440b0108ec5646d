// TOrderMsgReceiver: the one object behind BookKeep's exports. It owns a hidden message window
// that BrokerLink and PriceLink notify, the report lists the order windows read in place, the
// account lists of the log-in, the registered order windows it relays notices to, a recover queue
// of order tickets, the settings covers, the language texts and the sound player.
//
// Its members spread over these sources: ordermsgreceiver.cpp (life cycle, lists, registered
// forms, recover queue), ordermsgreceiver_relay.cpp (the window procedure, report intake, pop-ups,
// sounds and message boxes), ordermsgreceiver_setup.cpp (window placement, quote
// registrations, start-up and shutdown steps, set-up access), ordermsgreceiver_presentation.cpp
// (colours, report grids, fonts, tabs), ordermsgreceiver_orderhelpers.cpp (the small
// order-record helpers), ordermsgreceiver_prices.cpp (fraction prices, price-limit checks and
// warnings, price texts), ordermsgreceiver_priceedits.cpp (the checks of typed prices in the
// order windows' edits), ordermsgreceiver_accounts.cpp (time texts, account texts, authority and
// account checks, the small account and time exports), ordermsgreceiver_months.cpp (contract
// months, commodity look-ups, expiry, deletion and residual quantities),
// ordermsgreceiver_launch.cpp (the order log-in launch and pop-up placement),
// ordermsgreceiver_orderinfo.cpp (international futures symbols, the order information transfer
// and the account order of the set-up file), ordermsgreceiver_batchfiles.cpp (the batch order
// files, the look-ups that keep a loaded entry and new batch codes),
// ordermsgreceiver_category.cpp (whether a symbol may be ordered, exchange status, composite
// kinds, sides and touch conditions, the web-page query text), ordermsgreceiver_columns.cpp (the
// order grids' columns and cell texts, saved and default grid layouts, the ticket rebuilt from
// an order), ordermsgreceiver_ordertexts.cpp (orders in words: trigger conditions, symbols with
// names, quantities and amounts, option strikes), ordermsgreceiver_reserves.cpp (reserves and
// the closing tickets made from them) and ordermsgreceiver_status.cpp (status and trade-type
// texts of orders, reports and tickets).
#pragma once

#include "order/bookkeep/orderdialogs.h"
#include "order/bookkeep/reportrules.h"

#include "common/bindings/bindingtypes.h"
#include "platform/core/wintypes.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class COrderCfgTypeCover;
class QLineEdit;
class TOrderExch;
class TOrdSym;
class COrderLayoutCover;
class COrderSetupCfgCover;
class TFont;
class TGridConfig;
class TSoundEffectPlayer;
class TSystemColors;
class TTabLayouts;
class TTongueBoxInterface;
class TAcctPair;
class QWidget;

// The fields the latest update of a quote symbol changed, as the quote client's callback stores
// them: the first changed field number, the count and the offsets from it. The record owns the
// offsets (allocated with the C allocator) and frees them when it goes.
struct TAG_FIELDRAWDATA {
    std::uint16_t base = 0;
    std::uint8_t count = 0;
    std::uint16_t* items = nullptr;

    TAG_FIELDRAWDATA() = default;
    ~TAG_FIELDRAWDATA() { std::free(items); }
    TAG_FIELDRAWDATA(const TAG_FIELDRAWDATA&) = delete;
    TAG_FIELDRAWDATA& operator=(const TAG_FIELDRAWDATA&) = delete;
};

// The 33-byte account key, spelled as the order-server client's look-ups take it.
namespace records {
struct AccountHeader;
}

// The four words of a window message as the procedure received them; the relay changes the
// message number in place and passes wParam and lParam on.
struct TMessageRecord {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

class TOrderMsgReceiver {
public:
    static constexpr int TextCount = 225;
    // Bytes of a form name read from a named notice.
    static constexpr std::size_t NamedNoticeLimit = 256;
    // The message that makes a dialog window show its newest data.
    static constexpr UINT DialogRefresh = 32769;

    // The library's own application object stands in when a module gives none.
    explicit TOrderMsgReceiver(TApplication* ownApplication);
    ~TOrderMsgReceiver();
    TOrderMsgReceiver(const TOrderMsgReceiver&) = delete;
    TOrderMsgReceiver& operator=(const TOrderMsgReceiver&) = delete;

    // ---- registered order windows ----
    void RegisterForm(TComponent* form);
    void UnregisterForm(TComponent* form);
    void RemoveFormPtr(TComponent* form) { UnregisterForm(form); }
    // The registered windows in order of registration.
    std::vector<TComponent*> Forms() const;
    void SendToForms(const TMessageRecord& m);
    void PostToForms(const TMessageRecord& m);
    void SendToNamedForms(const TMessageRecord& m, const std::string& name);

    // ---- lists and plain members ----
    TList* GetOrderListPtr() { return orderList_.get(); }
    TList* GetMatchListPtr() { return matchList_.get(); }
    TList* GetErrorListPtr() { return errorList_.get(); }
    void OrderListClear();
    void MatchListClear();
    void ErrorListClear();
    HWND GetHandle() const { return handle_; }
    BYTE GetErrMsgStatus() const { return errMsgStatus_; }
    void SetErrMsgStatus(BYTE status) { errMsgStatus_ = status; }
    std::int32_t GetNowActPair() const { return nowActPair_; }
    void SetNowActPair(std::int32_t value) { nowActPair_ = value; }
    TApplication* GetApplication() const { return application_; }
    void SetApplication(TApplication* application);
    void* FirstAccount() const { return firstAccount_; }
    TList* OrderAccounts() { return orderAccounts_.get(); }
    TList* AccountPairs() { return accountPairs_.get(); }
    TList* AccountGroups() { return accountGroups_.get(); }
    TList* PopupAccounts() { return popupAccounts_.get(); }
    // Replaces the pop-up accounts with copies of the caller's entries (TPopupAccountEntry*).
    void SetAcctPopupList(TList* entries);
    bool MilliSecondMatchTime() const { return milliSecondMatchTime_; }
    const std::string& Text(int index) const;
    const std::string& CommonLibFolder() const { return commonLibFolder_; }
    // The key the web-page parameter scrambler starts from (order settings, else built in).
    const std::string& ScrambleKey() const { return scrambleKey_; }

    // ---- recover queue (owns its tickets) ----
    void AddRecover(std::int32_t key, TOrderForm* ticket);
    void RemoveRecover(std::int32_t key);
    TOrderForm* GetOrdFormObj(std::int32_t key) const;
    void ClearAllRptObj();

    // ---- report intake and relay (ordermsgreceiver_relay.cpp) ----
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam);
    bool ShouldPopupReport(records::EntrustRecord* report) const;
    void PlayReportSound(records::EntrustRecord* report);
    void PlayForeignWarning(records::ReportEntry* entry);
    void ClearAccountLists();
    std::int32_t RemoveMsgBox(HWND owner);
    std::int32_t GetMsgBoxWnd(TList* list);
    void SetFocuse2MsgForm();

    // ---- placement, registrations, set-up (ordermsgreceiver_setup.cpp) ----
    void SetWindowPosition(std::int32_t flags, TForm* form);
    bool ActivateSymbol(records::TQuoteSymbolRecord** slot, records::TQuoteSymbolRecord* symbol, std::int32_t kind);
    bool ActivateSymbolEx(HWND window, records::TQuoteSymbolRecord** slot, records::TQuoteSymbolRecord* symbol);
    bool RegistSymbol(records::TQuoteSymbolRecord* symbol);
    bool UnRegistSymbol(records::TQuoteSymbolRecord* symbol);
    bool RegistBidAskSymbol(records::TQuoteSymbolRecord* symbol);
    bool UnRegistBidAskSymbol(records::TQuoteSymbolRecord* symbol);
    void SetMExch2Vec(std::int32_t exchange);
    const std::vector<std::uint16_t>& IntFutExchanges() const { return intFutExchanges_; }
    std::uint16_t QuoteRegistrationCount(records::TQuoteSymbolRecord* symbol) const;
    std::uint16_t BidAskRegistrationCount(records::TQuoteSymbolRecord* symbol) const;
    void Initialization();
    void Destroy();
    BYTE bGetSimplyOrder() const { return simplyOrder_; }
    void vSetSimplyOrder(BYTE flag) { simplyOrder_ = flag; }
    std::int32_t GetBatchByAllAccount() const;
    void* GetExeParamPtr() { return exeParam_.data(); }
    TOrderSetup* GetOrdSetupPtr() const { return orderSetup_.get(); }
    TRiskCtrlSetup* GetRiskCtrlPtr() const { return riskCtrlSetup_.get(); }
    void GetOrderSetupValues(std::string* result, BYTE item, const char* key) const;
    void GetOrderSetupData(TSetupValue* result, BYTE item, BYTE field) const;
    void GetOrderSetupParamData(TSetupValue* result, BYTE item, const char* name) const;

    // ---- presentation settings and helpers (ordermsgreceiver_presentation.cpp) ----
    // The settings folder: the common library folder's "OrderInitialSetup".
    std::string SettingsFolder() const;
    TSystemColors* Colors() const { return colors_.get(); }
    TGridConfig* Grids() const { return grids_.get(); }
    TTabLayouts* Tabs() const { return tabs_.get(); }
    std::int32_t GetSystemColor(const char* name, char kind) const;
    void* GetSystemColorPtr();
    std::int32_t bLoadSystemColor(const char* path);
    std::int32_t bDefaultLoadSystemColor();
    void vSaveSystemColor();
    void vLoadGridOption(const char* path, TComponent* grid);
    std::int32_t bLoadGridField(const char* path, TComponent* grid);
    std::int32_t bLoadDefGridField(const char* path, TComponent* grid);
    std::int32_t bLoadGridField2List(const char* path, TList* list, TComponent* grid);
    bool bLoadGridOptionEx(TComponent* grid, std::int32_t value);
    void SaveGridOptionEx(TComponent* grid);
    void SaveGridOption();
    void TransData2Ini(TComponent* grid, const char* path);
    void LoadGridName();
    void SaveGridName();
    const char* GetGridTNameA(char* buffer, TComponent* grid);
    const char* GetGridTNameB(TComponent* grid, char* buffer);
    const char* GetGridCName(TComponent* grid, char* buffer);
    std::int32_t GetCOLUMNCFGSizebyIndex(TComponent* grid);
    void* GetCOLUMNCFGPtrbyIndex(TComponent* grid, std::int32_t column);
    void* GetReportBoardPoolPtr();
    const char* TrimRightZero(const char* text);
    void TransFont(TFont* font, void* fontBlock);
    void AssignFont2Node(TComponent* grid, TFont* font, bool assign);
    bool RestoreFontSet2MyFont(TComponent* grid, TFont* font);
    void vDefaultFontStyle(TFont* font);
    void* GetStkTabPoolPtr();
    void* GetFutTabPoolPtr();
    void* GetOptTabPoolPtr();
    void* GetIntTabPoolPtr();
    void vLoadTabList(const char* folder);
    void vClearTabList();
    std::int32_t bReloadTabList(std::int32_t mode);
    void SaveTabList();
    void SaveTabListEx(void* tabPool);
    // ---- order-record helpers (ordermsgreceiver_orderhelpers.cpp) ----
    std::int32_t HasSecondStockA(records::EntrustRecord* report) const;
    bool HasSecondStockB(TOrderForm* ticket, char* buffer) const;
    bool GetSecondSymbol(records::EntrustRecord* report, char* buffer) const;
    bool HasSecondStockforHORDRPT(records::ReportEntry* entry) const;
    bool IsCompoundEntrustA(TOrderForm* ticket) const;
    bool IsCompoundEntrustB(records::EntrustRecord* report) const;
    BYTE TranTypeCToL(char productClass) const;
    void GetExchangeByTran(char productClass, std::int16_t* exchange, std::int16_t* secondExchange,
                           std::int32_t value) const;
    // BrokerLink's exchange record for a product class and a quote symbol (or, without a symbol,
    // the first of the class's letter); an international futures commodity without a record of
    // its own gets its exchange's "ALL" record.
    records::ExchangeInfoRecord* GetOrdExchange(char productClass, records::TQuoteSymbolRecord* symbol) const;
    records::ExchangeInfoRecord* GetOrdExchangeEx(char productClass, records::SymbolRecord* orderSymbol) const;
    // The international-futures category of an order symbol's product, or null.
    records::TExchCateData* GetIntFutExch(records::SymbolRecord* orderSymbol) const;
    // An enabled trust type of the category has this mode text.
    bool HasTrustMode(records::TExchCateData* category, const char* mode) const;
    // Fills a sync item {id, size, data}; the data pointer is kept whole.
    bool AddSyncData(TSyncItem* out, std::int32_t id, std::int32_t size, void* data) const;

    // The message ids of the text table, by index.
    static const std::array<std::int32_t, TextCount>& TextIds();

    // ---- fraction prices, price checks and price texts (ordermsgreceiver_prices.cpp) ----
    // Price texts are in the order server's code page; messages of boxes are UTF-8.
    bool IsOrderFraction(records::SymbolRecord* orderSymbol) const;
    bool IsQuoteFraction(records::TQuoteSymbolRecord* symbol) const;
    bool TransformOrderFraction(records::SymbolRecord* orderSymbol, double price, std::string* whole,
                                std::string* fraction) const;
    bool TransformQuoteFraction(records::TQuoteSymbolRecord* symbol, double price, std::string* whole,
                                std::string* fraction) const;
    void ShiftPointRecoveryA(TOrderForm* ticket) const;
    void ShiftPointRecoveryB(void* record) const;
    // Release check: 0 inside, 1 beyond the release limits, 3 refused. Over-limit check: 0, 2
    // beyond the over-limit percentages, 3 refused.
    BYTE CheckReleaseLimit(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price) const;
    BYTE CheckOverLimit(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price) const;
    bool CheckOrdWarn(TOrderExch* exchange, records::AccountRecord* account, TOrdSym* orderSymbol, BYTE* level,
                      const char* price);
    bool AssignCeilFloor(records::SymbolRecord* orderSymbol, double* ceiling, double* floor,
                         records::ExchangeInfoRecord* exchange) const;
    bool IsInitialPublicOffering(records::SymbolRecord* orderSymbol) const;
    bool InsideUpDownRange(records::ExchangeInfoRecord* exchange, records::SymbolRecord* orderSymbol, double price,
                           char* buffer) const;
    std::string FormatOrdPriceExA(records::EntrustRecord* report, char* buffer, std::int32_t flag) const;
    char* FormatOrdPriceExB(TOrderForm* ticket, char* buffer) const;
    void CheckFloorCeilPrice(const char* text, char* buffer) const;
    std::string FormatOrdPrice(const char* price, char* buffer, records::SymbolRecord* orderSymbol, BYTE mode) const;
    std::string FormatOrdLimitPrice(const char* price, char* buffer, records::SymbolRecord* orderSymbol,
                                    BYTE mode) const;
    std::string GetOrdFractionDPFormatPrice(const char* price, char* buffer, records::SymbolRecord* orderSymbol,
                                            BYTE mode) const;
    std::string FormatQuotePriceEx(const char* price, char* buffer, const char* priceType,
                                   records::SymbolRecord* orderSymbol, BYTE mode) const;
    std::string FormatQuotePrice(const char* price, char* buffer, const char* priceType,
                                 records::TQuoteSymbolRecord* symbol) const;
    std::string GetQuoteFractionDPFormatPrice(const char* price, char* buffer,
                                              records::TQuoteSymbolRecord* symbol) const;
    std::string TrimMaPrice(records::ReportEntry* entry, char* buffer) const;
    std::string FormatFloat(float value, char* buffer) const;
    std::string OrderKeywordPriceText(records::EntrustRecord* report, records::SymbolRecord* orderSymbol,
                                      BYTE mode) const;
    void BindNatureNumber(std::string* result, BYTE power, BYTE width, std::int32_t integer, double fraction) const;

    // ---- typed prices of the order windows' edits (ordermsgreceiver_priceedits.cpp) ----
    // Each reads the edit, accepts a keyword or a number, checks it and writes the price code
    // (a keyword code, or " " and the number) into code: 1 accepted, 0 refused.
    std::int32_t FormatPriceStringFA(records::SymbolRecord* orderSymbol, BYTE market, std::int32_t skipChecks,
                                     QLineEdit* edit, char* code, char* priceType);
    std::int32_t FormatPriceStringFB(records::SymbolRecord* orderSymbol, records::ExchangeInfoRecord* exchange,
                                     QLineEdit* integerEdit, char* code, char* priceType, QLineEdit* numeratorEdit);
    std::int32_t FormatPriceStringFC(BYTE market, records::SymbolRecord* orderSymbol, QLineEdit* edit, char* code,
                                     char* priceType);
    std::int32_t FormatPriceStringTEx(records::SymbolRecord* orderSymbol, BYTE market, QLineEdit* edit, char* code,
                                      BYTE limitKeywords);
    // The price rule's requests of the same checks for a symbol, without an edit: everything
    // but the typed text (and a fraction's numerator and the edits' Tag-given answers), for a
    // window that reads its own edits and calls the rule. False without a request.
    bool TicketPriceRequest(records::SymbolRecord* orderSymbol, BYTE market, BYTE limitKeywords,
                            orders::TPriceRequest* request);
    bool DerivativePriceRequest(records::SymbolRecord* orderSymbol, BYTE market, std::int32_t skipChecks,
                                orders::TPriceRequest* request);
    // fractionShown: the window shows the numerator edit (a symbol with a denominator then takes
    // its price as an integer and a numerator).
    bool ForeignPriceRequest(records::SymbolRecord* orderSymbol, records::ExchangeInfoRecord* exchange,
                             bool fractionShown, orders::TPriceRequest* request);

    // ---- time texts, account texts, authority (ordermsgreceiver_accounts.cpp) ----
    std::string TransDateTime(std::int32_t value, char separator, char* buffer) const;
    std::string TransMatchTime(std::int32_t value, char* buffer) const;
    std::string TransTime9(std::int32_t value, char* buffer) const;
    bool CanOrderOtherAccount(records::AccountRecord* account) const;
    bool CanOrderAllUnderBranch(records::AccountRecord* account) const;
    bool CanOrderOverallCompany(records::AccountRecord* account) const;
    bool CanOrderOthers(records::AccountRecord* account) const;
    bool IsClerkAccount(records::AccountRecord* account) const;
    char* AccountAuthorityString(records::AccountRecord* account, char* buffer) const;
    std::string AccountFormatString(records::AccountRecord* account, char* buffer) const;
    std::string FormatLoginStatus(records::AccountRecord* account, char* buffer) const;
    void AssignAccountPair(records::AccountRecord** own, records::AccountRecord** paired,
                           records::AccountPairRecord* pair) const;
    void AssignBhnoCseqByLtype(char accountType, records::AccountHeader* key, void* record, TAcctPair* pair) const;

    // ---- account checks ----
    std::int32_t bCheckAccountValid(records::AccountRecord* account, std::int16_t kind) const;
    std::int32_t bCheckAcctPairValid(records::AccountPairRecord* pair, std::int16_t kind) const;
    bool CheckAccPairTypebySymbol(records::AccountPairRecord* pair, records::TQuoteSymbolRecord* symbol);
    bool CheckAccountTypebySymbolA(records::AccountRecord* account, records::TQuoteSymbolRecord* symbol);
    bool CheckAccountTypebySymbolB(records::AccountRecord* account, std::int32_t kind);
    bool CanOrderAccount(records::AccountRecord* account) const;
    bool CheckOrderAccount01(records::AccountRecord* first, records::AccountRecord* second, char kind);
    char* AccountPairFormatString(records::AccountPairRecord* pair, char* buffer) const;
    records::AccountRecord* FindAccount(const char* branch, const char* account, char type, TList* list) const;

    // ---- small account, exchange and time exports ----
    void GetExchangeByLType(std::int32_t type, std::vector<std::int16_t>* list) const;
    char TranTypeLToC(std::int32_t kind) const;
    std::int32_t GetNowValue() const;
    bool TheSameAccountType(char wanted, char found) const;
    std::string szFormatTime(std::int32_t value, char* buffer, BYTE style) const;
    std::int32_t GetMatchQty(records::ReportEntry* entry) const;
    bool bValidCommoditybyAcct(TList* pairs, TOrderForm* ticket) const;
    std::int32_t IsValidSheet(const char* text) const;
    void GetBatchLoginAcctList(TList* list);
    // The language text of a message id of the text table (empty for an id it does not hold).
    const std::string& TextById(std::int32_t id) const;
    // Where set, the order set-up answers from here (until the order data dialogs' set-up
    // object exists, tests give it).
    using TSetupDataSource = TSetupValue (*)(BYTE item, BYTE field);
    void SetSetupDataSource(TSetupDataSource source) { setupDataSource_ = source; }

    // ---- contract months and commodity look-ups (ordermsgreceiver_months.cpp) ----
    records::TQuoteSymbolRecord* FindSetMon(records::TQuoteSymbolRecord* symbol) const;
    records::TQuoteSymbolRecord* FindLastSetMon(records::TQuoteSymbolRecord* symbol) const;
    records::TQuoteSymbolRecord* FindSetMonbyGenSymbolA(records::TQuoteSymbolRecord* symbol) const;
    records::TQuoteSymbolRecord* FindSetMonbyGenSymbolB(const records::TSymbolKey* key) const;
    records::SymbolRecord* FindOrderSetMon(records::SymbolRecord* orderSymbol) const;
    records::SymbolRecord* FindLastOrderSetMon(records::SymbolRecord* orderSymbol) const;
    bool IsOrderExpired(records::SymbolRecord* orderSymbol) const;
    records::TQuoteSymbolRecord* ReflashFutCommodityA(records::TQuoteSymbolRecord* symbol) const;
    records::TQuoteSymbolRecord* ReflashFutCommodityB(const records::TSymbolKey* key) const;
    records::TQuoteSymbolRecord* ReflashOptCommodityA(records::TQuoteSymbolRecord* symbol) const;
    records::TQuoteSymbolRecord* ReflashOptCommodityB(const records::TSymbolKey* key) const;
    char* GetIntFutExchName(std::int32_t id, char* buffer) const;
    bool IsFutCompound(records::SymbolRecord* orderSymbol) const;
    char* TransMonth_F(records::SymbolRecord* orderSymbol, char* buffer) const;
    char* TransMonth_FD(records::SymbolRecord* orderSymbol, char* buffer) const;
    // List-sort comparator of quote records by their SETMON texts (sub-exchanges 2, 3, 5, 6, 7).
    static int CompareSetMon(void* a, void* b);
    // The quote client's callback of CheckFieldVariation; out is a TAG_FIELDRAWDATA.
    static void StoreChangedFields(std::int16_t base, BYTE count, const std::int16_t* offsets, void* out);

    // ---- expiry, deletion and residual quantities ----
    bool IsExpiredA(records::TQuoteSymbolRecord* symbol) const;
    bool IsExpiredB(records::TQuoteSymbolRecord* symbol, std::int32_t date) const;
    records::TQuoteSymbolRecord* CheckSymbolExpired(records::TQuoteSymbolRecord* symbol) const;
    bool IsValid2ConvertOrdSymbol(records::TQuoteSymbolRecord* symbol) const;
    bool InTradeDate(records::EntrustRecord* report, records::ExchangeInfoRecord* exchange) const;
    bool CanDeleteOrderA(records::ReportEntry* entry) const;
    bool CanDeleteOrderB(TOrderForm* ticket) const;
    void GetExchangeByTran_T(std::int32_t type, std::int16_t* exchange, std::int16_t* subExchange) const;
    bool CheckRecvCountVariation(std::int32_t* counter, records::TQuoteSymbolRecord* symbol) const;
    std::int32_t CheckFieldVariation(const std::vector<std::int32_t>* fields, std::int32_t position) const;
    std::int32_t GetDeletingQty(records::ReportEntry* entry) const;
    std::int32_t GetDeletingFailureQty(records::ReportEntry* entry) const;
    std::int32_t dwResidualVolumn(records::ReportEntry* entry, WORD unit) const;
    std::int32_t dwGetResidualVolumn(records::ReportEntry* entry) const;
    bool IsODDLOT(records::EntrustRecord* report, bool* boardLot) const;
    bool IsBITs(char productClass) const;

    // ---- order log-in launch and pop-up placement (ordermsgreceiver_launch.cpp) ----
    std::int32_t ExecuteOrder(std::int32_t kind, TForm* owner) const;
    void SetPosition(TForm* form, QWidget* control, HWND insertAfter) const;

    // ---- international futures symbols, order information, account order
    //      (ordermsgreceiver_orderinfo.cpp) ----
    records::TQuoteSymbolRecord* FindIntFutSymbol(const char* code) const;
    // Fills the ticket from an order window's order-information record.
    bool TransOrderInfo(TOrderForm* ticket, records::TOrderInfoRecord* record);
    bool SortBySetAccount(TList* list) const;

    // ==== Report columns, status texts, trade-type texts, symbol checks and small texts ====
    // (ordermsgreceiver_columns.cpp: grid columns, layouts and tickets; ordermsgreceiver_status.cpp:
    // status and trade-type texts; ordermsgreceiver_ordertexts.cpp: conditions, symbol names,
    // quantities; ordermsgreceiver_category.cpp: symbol checks, small texts, web-page parameters.)
    // Texts are UTF-8 (record texts converted once); where a rule counts bytes it counts them on
    // the code-page-950 form of the text and never splits a character. Methods that build a
    // whole text return it and the library frame copies it out; those that may leave the
    // caller's buffer as it was write into it themselves.
    // -- grid layouts: a grid number (TGridConfig::AllGrids saves every stored layout)
    void SaveGridField2File(std::int32_t grid, TList* columns, const char* separator);
    void vLoadDefaultGrid(std::int32_t grid);
    // -- report and ticket grid columns: mode 0/1 title, 2 alignment (data a COLUMNCFG), 3 cell
    //    (data a report item, or a ticket)
    void vGetColumnValueA(BYTE fieldId, BYTE mode, void* data, char* buffer) const;
    void vGetColumnValueB(void* data, std::int32_t fieldId, std::int32_t mode, char* buffer) const;
    // The text vGetColumnValueA writes for modes 0, 1 and 3 (empty for mode 2).
    std::string ColumnValueA(int fieldId, int mode, records::ReportEntry* entry) const;
    std::string ColumnValueB(int fieldId, int mode, TOrderForm* ticket) const;
    void TransOrderFormToObj(TOrderForm* ticket, records::AccountHeader* key, records::TOrderRecord* record) const;
    std::string TransOrderSource(records::EntrustRecord* report, char* buffer) const;
    std::string FormatStopTypeText(records::EntrustRecord* report) const;
    std::string FormatFirstRequestTime(records::ReportEntry* entry, char* buffer) const;
    // The [OrderInterface] value of a code (then of its first character, "0" for an empty code);
    // nothing when neither is named.
    std::optional<std::string> OrderInterfaceName(const std::string& code) const;
    // -- status texts (separator null: a carriage return)
    std::string TransStatusA(records::ReportEntry* entry, char* buffer, const char* separator) const;
    std::string TransEntrustStatus(records::EntrustRecord* report, char* buffer, const char* separator) const;
    // The text of a request reported done (state 'Y'), by its function.
    std::string SuccessText(records::EntrustRecord* report, const char* separator) const;
    std::string TransCndlStatus(records::ReportEntry* entry, char* buffer) const;
    char* Insert13(char* text) const;
    std::string TransOrderType(char functionCode, char* buffer) const;
    std::string TransTouchType(std::int32_t number, char* buffer) const;
    // Null without ticket; the buffer as it was for a state 'I' ticket of another function.
    char* TicketStatusText(TOrderForm* ticket, char* buffer) const;
    // -- trade-type texts
    char* TransTradeTypeB(TOrderForm* ticket, char infix, char* buffer) const;
    std::string TransTradeTypeExA(records::EntrustRecord* report, char infix, char* buffer) const;
    char* TransTradeTypeExB(TOrderForm* ticket, char infix, char* buffer) const;
    char* TransTradeTypeA(records::EntrustRecord* report, char separator, char* buffer) const;
    // -- order texts
    std::string ParseCondition(std::int32_t productClass, const char* condition, char* buffer) const;
    std::string TransCompareSymbol(const char* text, char* buffer) const;
    std::string TransOrderCondition(const char* text, char* buffer) const;
    std::string TransSymbolNameA(records::ReportEntry* entry, char* buffer) const;
    std::string TransSymbolNameB(TOrderForm* ticket, char* buffer) const;
    std::string FormatQty(std::int32_t quantity, char* buffer, const char* suffix) const;
    std::string FormatdbValue(double value, char* buffer, const char* suffix) const;
    bool GetPriceFromSymbol(records::SymbolRecord* orderSymbol, char* buffer) const;
    // -- symbol checks and small texts
    bool CheckValidCategory(records::TQuoteSymbolRecord* symbol, std::int32_t show) const;
    bool bIsIndexSymbol(records::TQuoteSymbolRecord* symbol, std::int32_t show) const;
    bool IsMessageOpen() const { return messageOpen_; }
    void SetMessageOpen(bool open) { messageOpen_ = open; }
    std::string GetExchStatus(records::ExchangeInfoRecord* exchange, char* buffer) const;
    bool GetMonthFromSymbol(const char* code, char* buffer) const;
    std::string GetCompositeSetByInteger(std::int32_t value, char* buffer) const;
    std::string TransBuySell(char side, char* buffer) const;
    std::string TransTouchName(std::int32_t value, char* buffer) const;
    std::string UnformatQty(const char* text, char* buffer) const;
    BYTE GetOSVersion() const;
    // The platform's version query as GetOSVersion reads it (major, minor); tests put their own.
    using TVersionQuery = std::pair<int, int> (*)();
    void SetVersionQuery(TVersionQuery query) { versionQuery_ = query; }
    // Appends "?" and the parameters (TURLParam entries) to the text in buffer.
    char* AppendURLParamString(records::AccountRecord* account, TList* params, char* buffer) const;
    // A language text: the receiver's copy, else the language library's (empty when unknown).
    std::string LanguageText(std::int32_t id) const;

    // ---- collaborators ----
    TSoundEffectPlayer* SoundPlayer() const { return soundPlayer_.get(); }
    // The dialogs of the order data dialogs; null puts back the one that creates nothing. Not
    // owned.
    void SetDialogs(TOrderDialogs* dialogs) { dialogs_ = dialogs ? dialogs : &noDialogs_; }
    TOrderDialogs* Dialogs() const { return dialogs_; }
    void SetFormVariables(const TFormVariables& variables) { formVariables_ = variables; }
    const TFormVariables& FormVariables() const { return formVariables_; }
    // The open quantity of an order entry (BrokerLink's, when bound); tests put their own.
    using TRemainingQuantity = std::int32_t (*)(records::ReportEntry* entry);
    void SetRemainingQuantity(TRemainingQuantity remaining) { remaining_ = remaining; }

private:
    struct TRegisteredForm {
        TComponent* Form;
        HWND Handle; // 0 for a component without a window
    };

    // ordermsgreceiver.cpp
    void LoadTexts();
    static void LanguageChanged(void* data);
    bool StillRegistered(const TRegisteredForm& entry) const;
    std::vector<TRegisteredForm> FormsSnapshot() const;
    TReportPopupSettings PopupSettings() const;

    // ordermsgreceiver_relay.cpp
    void OnOrderNotice(TMessageRecord& m);
    void OnQuoteNotice(TMessageRecord& m);
    void OnReportNotice(TMessageRecord& m);
    void OnServerDataNotice(TMessageRecord& m);
    void OnAccountNotice(TMessageRecord& m);
    void OnExchangeNotice(TMessageRecord& m);
    void OnSessionNotice(TMessageRecord& m);
    void AddOrderReport(records::EntrustRecord* report);
    void AddMatchReport(records::EntrustRecord* report);
    void RefillAccountLists();
    void PlayAudio(int index);
    std::int32_t Remaining(records::ReportEntry* entry) const;

    // ordermsgreceiver_setup.cpp
    using TRegistrations = std::map<records::TQuoteSymbolRecord*, std::uint16_t>;
    bool CountedRegister(TRegistrations& map, records::TQuoteSymbolRecord* symbol, bool bidAsk);
    bool CountedRelease(TRegistrations& map, records::TQuoteSymbolRecord* symbol, bool bidAsk);

    std::array<std::string, TextCount> texts_;
    std::string commonLibFolder_;
    // Exchanges (0 to 63) whose order symbols BrokerLink has announced.
    std::uint64_t symbolExchanges_ = 0;
    std::map<std::int32_t, TOrderForm*> recoverQueue_;
    HWND handle_ = 0;
    std::unique_ptr<TSoundEffectPlayer> soundPlayer_;
    std::vector<TRegisteredForm> forms_;
    void* firstAccount_ = nullptr;
    std::unique_ptr<TList> orderAccounts_, accountPairs_, accountGroups_;
    mutable std::mutex formsLock_;
    std::int32_t nowActPair_ = 0;
    std::unique_ptr<TList> matchList_, orderList_, errorList_;
    std::unique_ptr<TList> popupAccounts_;
    std::vector<std::unique_ptr<TPopupAccountEntry>> popupEntries_; // the copies popupAccounts_ lists
    bool milliSecondMatchTime_ = false;
    TApplication* application_ = nullptr;
    TApplication* ownApplication_ = nullptr;
    std::unique_ptr<COrderCfgTypeCover> cfgTypeCover_;
    std::unique_ptr<COrderLayoutCover> layoutCover_;
    std::unique_ptr<COrderSetupCfgCover> setupCfgCover_;
    std::unique_ptr<TTongueBoxInterface> language_;
    BYTE errMsgStatus_ = 0;
    std::array<std::uint8_t, 4> exeParam_{};
    BYTE simplyOrder_ = 1;
    std::vector<std::uint16_t> intFutExchanges_;
    TRegistrations quoteRegistrations_, bidAskRegistrations_;
    std::unique_ptr<TOrderSetup> orderSetup_;
    std::unique_ptr<TRiskCtrlSetup> riskCtrlSetup_;
    std::string scrambleKey_;

    TOrderDialogs noDialogs_;
    TOrderDialogs* dialogs_ = &noDialogs_;
    TFormVariables formVariables_;
    TRemainingQuantity remaining_ = nullptr;
    TSetupDataSource setupDataSource_ = nullptr;
    // Report columns and symbol checks: the open symbol-error box, the version query.
    mutable bool messageOpen_ = false;
    TVersionQuery versionQuery_ = nullptr;

    // ordermsgreceiver_accounts.cpp
    bool SetupShowsMilliseconds() const;
    bool TypeRule(char type, std::int32_t kind) const;
    // Shows a topmost box owned by the application window while the message-open flag is set.
    void ShowAccountMessage(const std::string& text, const std::string& caption);
    std::string TypeName(char type) const;

    // ordermsgreceiver_months.cpp
    records::TQuoteSymbolRecord* FindMonthOfGeneric(records::TQuoteSymbolRecord* symbol, std::uint32_t typeCode,
                                                    bool latest) const;
    records::TQuoteSymbolRecord* NearestOfProduct(std::uint16_t exchange, std::uint16_t subExchange,
                                                  const std::string& code, bool latest) const;
    records::SymbolRecord* FindOrderMonth(records::SymbolRecord* orderSymbol, bool latest) const;
    records::TQuoteSymbolRecord* ReflashCommodity(std::uint16_t exchange, std::uint16_t subExchange,
                                                  const std::string& relation, const std::string& code,
                                                  const std::string* strike, bool prefix, bool option) const;
    records::ExchangeInfoRecord* ExchangeOfMarket(char letter, records::SymbolRecord* orderSymbol) const;
    std::int32_t OpenQuantity(records::ReportEntry* entry) const;

    // ordermsgreceiver_orderhelpers.cpp
    records::ExchangeInfoRecord* OrdExchangeByKey(char productClass, bool hasSymbol, std::uint16_t exchange,
                                                  std::uint16_t subExchange, const std::string& commodity) const;

    // ordermsgreceiver_prices.cpp
    // Shows a topmost box owned by the application window with the message-open flag set
    // around it; a guarded box is skipped (answer 0) while another one is open.
    int ShowPriceBox(const std::string& text, const std::string& caption, UINT flags, bool guarded);
    // ShowPriceBox as the price answers take it.
    std::function<int(const std::string&, const std::string&, UINT, bool)> PriceBox();
    // The daily price-range message (UTF-8), or empty when the price is inside it.
    std::string RangeMessage(records::ExchangeInfoRecord* exchange, records::SymbolRecord* orderSymbol,
                             double price) const;
    std::string FractionDPText(const std::string& price, records::SymbolRecord* orderSymbol, BYTE mode) const;
    std::string OrdPriceText(const std::string& price, records::SymbolRecord* orderSymbol, BYTE mode) const;
    std::string OrdLimitPriceText(const std::string& price, records::SymbolRecord* orderSymbol, BYTE mode) const;
    BYTE PercentCheck(TOrderExch* exchange, TOrdSym* orderSymbol, const char* price, std::int32_t upPercent,
                      std::int32_t downPercent, BYTE beyond) const;

    // ordermsgreceiver_presentation.cpp
    void MakePresentation();
    void PresentationStartup();
    void ShowSaveFailure(const char* text) const;
    std::unique_ptr<TSystemColors> colors_;
    std::unique_ptr<TGridConfig> grids_;
    std::unique_ptr<TTabLayouts> tabs_;

    // ==== Batch order files (ordermsgreceiver_batchfiles.cpp) and reserves to order tickets
    //      (ordermsgreceiver_reserves.cpp) ====
public:
    // The clip's files under the common library folder's BulkTicket/BatchClip; the first
    // argument is not used. Save answers false when a key cannot be named or a file cannot be
    // replaced (that file stays as it was; the others are still written).
    bool SaveBatchDataToFile(std::int32_t ignored, records::TBatchData* clip);
    bool LoadBatchDataFromFile(std::int32_t ignored, records::TBatchData* clip);
    // The ticket's symbol, and its second-leg symbol when it has one, are order symbols. Until
    // the order symbols of an exchange are in (BrokerLink's notice 2-105 of that exchange) a
    // symbol of it counts as existing: the batch boxes load at the log-in's account notice,
    // before the symbols arrive, and an unknown symbol then says nothing about the row.
    bool IsCommodityExists(TOrderForm* ticket) const;
    // Whether the order symbols of the exchange have arrived since the receiver started.
    bool OrderSymbolsIn(int exchange) const;
    // The first report item (records::ReportEntry*) of the list whose order date and sheet number
    // are the ticket's, or null.
    records::ReportEntry* IsEntrustExists(TOrderForm* ticket, TList* reports) const;
    // A new batch code from the prefix into out (at most 12 bytes with the terminator).
    void AssignBatchCode(const char* prefix, char* out) const;

    // The reserve of the account in the quote symbol (or its exchange-2/12 twin), or null.
    records::ReserveRecord* GetCommodityHSVDATA(records::TQuoteSymbolRecord* symbol,
                                                records::AccountRecord* account) const;
    records::TQuoteSymbolRecord* FindReserveSymbol(records::ReserveRecord* reserve) const;
    // content: eight 32-bit fields, of which a securities or a futures reserve writes its own.
    void GetReserveContent(records::ReserveRecord* reserve, void* content) const;
    // The ticked rows of a reserve grid as closing tickets, sent to the batch window.
    void TranReserveToBatchClip(TComponent* grid, HWND window);
    // reserve: a records::ReserveRecord*; summary: a TStockPositionSummary*.
    bool TransEntrustA(TOrderForm* ticket, void* reserve, records::SymbolRecord* orderSymbol) const;
    bool TransEntrustB(records::SymbolRecord* orderSymbol, records::CompositeRecord* combination,
                       TOrderForm* ticket) const;
    bool HasOptionPosition(void* reserve) const;
    bool GetReserveQty(void* reserve, void* summary) const;
    // setting: the caller's four bytes (closing blocks, two bytes kept, default price).
    void SetCloseReserve(void* setting);
    // The default price of a closing ticket: 0 the quote's last price or previous close, 1 "0",
    // 2 "+0"/"-0" by side.
    std::string ReservePriceText(BYTE choice, char side, records::TQuoteSymbolRecord* quote) const;

private:
    void SumStockReserve(records::ReserveRecord* reserve, std::int32_t* content) const;
    void SumFuturesReserve(records::ReserveRecord* reserve, std::int32_t* content) const;
    // Appends the closing tickets of one ticked row of a reserve grid by its layout.
    void ReserveRowTickets(TComponent* grid, std::int32_t layout, int row, TList& tickets, TList& items) const;
    // "Failed to open specify directory" in a topmost box with the caption text captionId.
    void ShowBatchFolderFailure(std::int32_t captionId);

    std::array<std::uint8_t, 4> closeReserve_{};
    // ==== end of batch order files and reserves ====
};
