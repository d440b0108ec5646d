// TPointExpertForm: the expert price ladder window, "策略搶價". An account and a symbol above an
// eleven-column price ladder (GridQuote) that sends quick orders or sets the strategies that the
// window's engine (TQuoteFlusher) runs, with a strategy day log per window and the module's log
// viewer. The window's members spread over pointexpertform.cpp (controls, construction, settings,
// caption, day log, notices, accounts), pointexpertform_grid.cpp (the ladder grid's events),
// pointexpertform_positions.cpp (reserves and the position labels),
// pointexpertform_fill.cpp (the price rows), pointexpertform_send.cpp (order parameters and
// sending), pointexpertform_orders.cpp (own orders and fills by price, deletes),
// pointexpertform_ladder.cpp (switching, accounts, strategies at a price, the saved state),
// pointexpertform_state.cpp (symbol shortcuts), pointexpertform_commands.cpp (strategy radios,
// change logs, close and moving-close buttons, strategy deletes) and pointexpertform_presets.cpp
// (the preset quantity buttons).
#pragma once

#include "mdichild/mdichild.h"
#include "common/records/orderrecords.h"
#include "platform/core/wintypes.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class TAdvColumnGrid;
class TStaleBanner;
class TAdvStringGrid;
class TBitBtn;
class TCheckBox;
class TColorButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TLogFile;
class TMemIniFile;
class TPageControl;
class TPanel;
class TPointerSymbol;
class TQuoteFlusher;
class TFlushSetting;
class TRadioButton;
class TSpeedButton;
class TSyncCtrl;
class TUpDown;
class TTrackBar;
class TBookKeepInterface;
class TTicketKitInterface;
class TStream;
class TStrings;
class TStringList;
class TEntrust;
class QMenu;
class QPainter;
class QFont;
struct TSyncItem;
struct TWMKey;

namespace records {
struct EntrustRecord;
struct ReportEntry;
struct SymbolRecord;
struct ReserveRecord;
struct TQuoteSymbolRecord;
} // namespace records

class TPointExpertForm : public TMDIChild {
public:
    static constexpr const char* kCaptionBase = "策略搶價";
    static constexpr const char* kVersion = "1.2020.602.1";
    static constexpr const char* kDefaultConfigVersion = "20130527";
    static constexpr const char* kDefaultQtySets = "1,3,5,10,20,50,60,70,80,90,100";

    explicit TPointExpertForm(TComponent* owner);
    ~TPointExpertForm() override;

    // ---- controls ----
    TPanel* PanelLeft = nullptr;
    TCheckBox* CheckBoxTopMost = nullptr;
    TBitBtn* ButtonNotice = nullptr;
    TColorButton* ButtonSymbolSetup = nullptr;
    TPanel* PanelSymbolSetup = nullptr;
    TPanel* PanelClient = nullptr;
    TPanel* PanelClientTop0 = nullptr;
    TRadioButton* RBtnStopStrategy = nullptr;
    TRadioButton* RBtnTouchPrice = nullptr;
    TRadioButton* RBtnOneCancelOther = nullptr;
    TRadioButton* RBtnStopLimit = nullptr;
    TRadioButton* RBtnMovingStopLoss = nullptr;
    TSpeedButton* SBtnHelp1 = nullptr;
    TPanel* PanelClientTop1 = nullptr;
    TLabel* LabelAccount = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    TPageControl* PageCommodity = nullptr;
    TPanel* TabFuture = nullptr;
    TPanel* TabStock = nullptr;
    TPanel* TabUnknown = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* LabelProfit = nullptr;
    TLabel* LabelFloatProfit = nullptr;
    TLabel* LabelPos = nullptr;
    TLabel* LabelAvgPrice = nullptr;
    TLabel* Label7 = nullptr;
    TLabel* LabelLongPos = nullptr;
    TLabel* LabelLongAvgPrice = nullptr;
    TLabel* Label8 = nullptr;
    TLabel* LabelShortPos = nullptr;
    TLabel* LabelShortAvgPrice = nullptr;
    TBitBtn* ButtonClosePos = nullptr;
    TBitBtn* ButtonMovingClosePos = nullptr;
    TLabel* LabelStockInfo = nullptr;
    TLabel* LabelStock = nullptr;
    TLabel* LabelLend = nullptr;
    TLabel* LabelBorrow = nullptr;
    TLabel* LabelCashBuy = nullptr; // "普買"
    TLabel* LabelLendYesterday = nullptr; // "資昨"
    TLabel* LabelLendToday = nullptr; // "資買"
    TLabel* LabelBorrowYesterday = nullptr; // "券昨"
    TLabel* LabelBorrowToday = nullptr; // "券賣"
    TSpeedButton* SBtnHelp = nullptr;
    TPanel* PanelClientTop2 = nullptr;
    TPageControl* PageStradegy = nullptr;
    TPanel* TabLadderPad = nullptr;
    TPanel* TabTouchPrice = nullptr;
    TPanel* TabOneCancelOther = nullptr;
    TPanel* TabStopLimit = nullptr;
    TPanel* TabMovingStopLoss = nullptr;
    TLabel* LabelStradegy = nullptr;
    TBitBtn* ButtonHistoryLog = nullptr;
    TLabel* LabelStopLoss = nullptr;
    TEdit* EditStopLoss = nullptr;
    TUpDown* UpDownStopLoss = nullptr;
    TLabel* LabelStopProfit = nullptr;
    TEdit* EditStopProfit = nullptr;
    TUpDown* UpDownStopProfit = nullptr;
    TLabel* LabelMoveStopLoss = nullptr;
    TEdit* EditMoveStopLoss = nullptr;
    TUpDown* UpDownMoveStopLoss = nullptr;
    TGroupBox* GroupBoxOrderPriceType = nullptr;
    TRadioButton* RBtnMarketPrice = nullptr;
    TRadioButton* RBtnMarketToPrice = nullptr;
    TRadioButton* RBtnLimitPrice = nullptr;
    TEdit* EditOffsetTicks = nullptr;
    TUpDown* UpDownOffsetTicks = nullptr;
    TLabel* LabelOffsetTicks = nullptr;
    TPanel* PanelClientTop3 = nullptr;
    TGroupBox* OrderTypeFut = nullptr;
    TRadioButton* OrderTypeAuto = nullptr;
    TRadioButton* OrderTypeOpen = nullptr;
    TRadioButton* OrderTypeClose = nullptr;
    TRadioButton* OrderTypeDayTrade = nullptr;
    TGroupBox* OrderTypeStk = nullptr;
    TRadioButton* OrderTypeStock = nullptr;
    TRadioButton* OrderTypeLend = nullptr;
    TRadioButton* OrderTypeBorrow = nullptr;
    TRadioButton* OrderTypeDayTradeSell = nullptr;
    TGroupBox* OrderTerm = nullptr;
    TRadioButton* OrderTermROD = nullptr;
    TRadioButton* OrderTermIOC = nullptr;
    TRadioButton* OrderTermFOK = nullptr;
    TSpeedButton* SBtnHelp2 = nullptr;
    TLabel* LabelOrderQty = nullptr;
    TEdit* EditOrderQty = nullptr;
    TUpDown* UpDownOrderQty = nullptr;
    TPanel* PanelQtySelector = nullptr;
    TBitBtn* ButtonOrderQtySetup = nullptr;
    TPanel* PanelQtySetup = nullptr; // the editor of one preset button, under it
    TTrackBar* TrackBarQtySetup = nullptr;
    TEdit* EditQtySetup = nullptr;
    TUpDown* UpDownQtySetup = nullptr;
    TBitBtn* ButtonQtyClear = nullptr;
    TBitBtn* ButtonQtyClose = nullptr;
    TPanel* PanelClientTop4 = nullptr;
    TColorButton* CBBtnMarketBuy = nullptr;
    TBitBtn* ButtonDelBuyOrder = nullptr;
    TBitBtn* ButtonDelAllOrder = nullptr;
    TBitBtn* ButtonDelSellOrder = nullptr;
    TColorButton* CBBtnMarketSell = nullptr;
    TBitBtn* ButtonDelStrategyBuy = nullptr;
    TBitBtn* ButtonDelStrategyAll = nullptr;
    TBitBtn* ButtonDelStrategySell = nullptr;
    TAdvColumnGrid* GridQuote = nullptr;
    // The band that marks the ladder's prices as not live (owned by the grid).
    TStaleBanner* StaleMark = nullptr;
    TPanel* PanelClientBottom = nullptr;
    TLabel* LabelQuoteTime = nullptr;
    TBitBtn* ButtonRecallLastPrice = nullptr;
    TCheckBox* CheckBoxLastPriceInView = nullptr;
    TCheckBox* CheckBoxShowMatchQty = nullptr;
    TPanel* StatusBar = nullptr;
    TLabel* StatusPanel0 = nullptr; // "委託狀態": the pending count over the status light
    TLabel* StatusPanel1 = nullptr; // the order prompts
    TLabel* StatusPanel2 = nullptr; // "v" and the version
    std::vector<TSpeedButton*> QtyButtons; // the preset quantity buttons of PanelQtySelector
    std::vector<TColorButton*> SymbolButtons; // the symbol shortcut buttons of PanelSymbolSetup

    // ---- form events ----
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildClose();
    // Closing destroys the engine, which cancels the working orders of stop strategies: asks
    // first while strategies are active.
    bool MDIChildCloseQuery();
    void MDIChildResize() { }
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void PageCommodityResize();
    void ComboBoxAccountChange(TComponent* sender);
    void PageCommodityChange();
    void PageStradegyChange();
    void ButtonSymbolSetupClick();
    const std::vector<records::TQuoteSymbolRecord*>& ShortcutRecords() const { return shortcutRecords_; }
    void ButtonHistoryLogClick(TComponent* sender);
    void StrategyRadioClick(TComponent* sender);
    void CheckBoxTopMostClick(TComponent* sender);
    void CheckBoxLastPriceInViewClick(TComponent* sender);
    void CheckBoxShowMatchQtyClick(TComponent* sender);
    void ButtonRecallLastPriceClick(TComponent* sender);
    void EditOrderQtyKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    // "說明" pops its menu up below the button; the menu's four items and "?" show help pages.
    void ButtonNoticeClick(TComponent* sender);
    void MUserGuideClick() { ShowHelp(0); }
    void MDisclaimerClick() { ShowHelp(1); }
    void MRiskNoticeClick() { ShowHelp(2); }
    void MAnnotationClick() { ShowHelp(3); }
    void SBtnHelp1Click(TComponent* sender);
    // Their texts are their hints.
    void SBtnHelpClick(TComponent*) { }
    void SBtnHelp2Click(TComponent*) { }
    QMenu* PopupMenuNotice = nullptr;

    // ---- module frame ----
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep();
    void WakeUp();
    void ShortCutEvent(TWMKey* key, bool* handled);

    // ---- settings, state and the day log ----
    void LoadModuleSettings();
    void LoadLastState();
    void SaveLastState();
    void CheckFirstOpenToday();
    void WriteFirstOpenDate();
    void ReadLogDate(const std::string& login);
    void WriteLogDate(const std::string& login);
    void OpenDayLog();
    void WriteLogLine(const std::string& text);
    void OpenNotices(HWND handle);
    void CloseNotices(HWND handle);
    void SetCaption(const std::string& base);
    void AccountLinkReceived(TSyncItem* item);
    void ReadState(TMemIniFile& ini);
    void WriteState(TMemIniFile& ini);
    void ApplyState();

    // ---- ladder grid ----
    void GridQuoteResize();
    void GridQuoteGetAlignment(int row, int column, int& hAlign);
    void GridQuoteGetCellColor(int row, int column, std::int32_t& brush, std::int32_t& font);
    void GridQuoteDrawCell(int column, int row, const TRect& rect, QPainter* canvas);
    std::string GridQuoteGridHint(int row, int column);
    void GridQuoteMouseDown(TMouseButton button, int x, int y);
    void GridQuoteMouseWheelUp();
    void GridQuoteMouseWheelDown();
    int GridRowHeight(double factor) const;

    // ---- the window's other half: ladder, orders, strategies ----
    void FillLadder();
    // Whether the mouse pointer is over the ladder's price rows (between the header and the
    // footer): while it is, a refill keeps the centre, so the row under it keeps its price.
    bool PointerOnPriceRows() const;
    void ScrollLadder(int ticks);
    void RefillAfterResize();
    void FillAccounts();
    void RebuildOrderRows();
    void ReloadPositions();
    void ResetPending();
    void UpdateOrderPrompts();
    void ClearOrderRows();
    bool ConfirmClearStrategies();
    // Every strategy setting of both sides removed, with the reason's two log lines: 1 the quote
    // link lost, 2 the order link lost, 3 the symbol's session left normal trading.
    void ClearAllStrategies(int reason);
    bool SetStrategyMode(int mode);
    void ApplyStrategyMode(int mode);
    void SwitchToSymbolRecord(records::TQuoteSymbolRecord* record);
    // By key, without asking about running strategies (the restored state).
    void SwitchToKey(const records::TSymbolKey& key);
    // The switch itself: subscriptions, page, accounts, positions, rows, log line, engine.
    void SwitchSymbol(const TPointerSymbol& next);
    bool IsOptionSymbol() const;
    // "當沖" off for options; a change re-checks the mode's default position type.
    void UpdateDayTradeChoice();
    // The special annotation page, once on a new day when the account list is first filled.
    void ShowPendingAnnotation();
    bool AnnotationPending() const { return annotationPending_; }
    void SetAnnotationPending(bool on) { annotationPending_ = on; }
    // Every order of the window: a click, the market buttons, the close buttons and the engine's
    // triggers. True when the order link took the order.
    bool SendLadderOrder(int mode, char side, bool useTerm, std::int32_t quantity, char tradeType,
                         const std::string& price, int priceType);
    // The engine's reached setting sent: the side of its reached condition, its lots (cut into
    // orders of 499 for securities), trade type, order price and price kind. True when every
    // order went out.
    bool StrategyTriggered(TFlushSetting& setting);
    // Posted to the window when a triggered order was refused: the message waits until the
    // engine's walk is over.
    static constexpr UINT kTriggerRefusedNotice = 0x8000 + 0x291;
    static constexpr std::uintptr_t kQtySetupTimer = 0x51;
    // A touch or OCO condition set at a clicked price of a strategy column (strategies 1 and 2).
    void SetStrategyAtPrice(char side, const std::string& price);
    // The conditions at a price removed (the strategy delete columns).
    void DeleteStrategyAtPrice(char side, const std::string& price);
    const TFlushSetting* OcoHolder() const { return ocoHolder_.get(); }
    TFlushSetting* MovingCloseHolder(int index) const;
    bool ConfirmDelete();

    // ---- order parameters (pointexpertform_send.cpp) ----
    int GetFuturesOrderType() const;
    void SetFuturesOrderType(int tag);
    int GetStockOrderType() const;
    void SetStockOrderType(int tag);
    int GetOrderTerm();
    void SetOrderTerm(int tag);
    int GetPriceType(bool check);
    void SetPriceType(int type, bool quiet);
    int GetOffsetTicks();
    std::string GetTermText(int priceType, bool useTerm);
    std::string GetStockTermText(int priceType, bool useTerm);

    // ---- own orders by price (pointexpertform_orders.cpp) ----
    void OnOrderReport(records::ReportEntry* report, bool withFills);
    void AddReportToRows(records::ReportEntry* report, bool withFills);
    void AddFillToRows(const std::string& key, records::EntrustRecord* fill);
    void IncPending();
    void DecPending();
    std::int32_t PendingCount() const { return pendingCount_; }
    void DeleteOrdersAtPrice(char side, void* row);
    void BatchDeleteSide(char side);
    void ButtonDelBuyOrderClick(TComponent*) { DeleteButtonClick('B'); }
    void ButtonDelSellOrderClick(TComponent*) { DeleteButtonClick('S'); }
    void ButtonDelAllOrderClick(TComponent*) { DeleteButtonClick(0); }
    void CBBtnMarketBuyClick(TComponent*) { MarketButtonClick('B'); }
    void CBBtnMarketSellClick(TComponent*) { MarketButtonClick('S'); }
    std::string BuildOrderHint(const std::string& price, char side, void* fillRow, void* orderRow) const;
    std::string BuildCancelHint(const std::string& price, char side, void* orderRow) const;
    static std::string FormatOrderNo(const TEntrust& order);
    // The price rows of the working orders and of the fills, sorted by price key.
    TStringList* OrderRows();
    TStringList* FillRows();
    const std::vector<records::ReportEntry*>& AccountReports() const { return accountReports_; }
    // What the order settings' two prompts say (UpdateOrderPrompts reads them from BookKeep).
    void SetOrderPrompts(bool confirmTicket, bool confirmDelete)
    {
        confirmTicket_ = confirmTicket;
        confirmDelete_ = confirmDelete;
    }
    std::string BuildStrategyHint() const;
    void ShowQtySets();
    // The preset text rebuilt from the shown preset buttons' captions.
    void CollectQuantityPresets();
    const std::string& QuantityPresets() const { return qtyPresets_; }
    void ShowSymbolButtons();
    // The symbol sets text into the shortcut records: items "exchange.code" found in the quote
    // store; an item without "." or of exchange 0 is skipped.
    void LoadSymbolSets();
    std::string SymbolSetsText() const;
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void OnOrderNotice(WPARAM wParam, LPARAM lParam);
    void OnSettingsNotice(WPARAM wParam, LPARAM lParam);

    // ---- window commands (pointexpertform_commands.cpp) ----
    void StockOrderTypeChangeClick(TComponent* sender);
    void FutureOrderTypeChangeClick(TComponent* sender);
    void OrderTermChangeClick(TComponent* sender);
    void PriceTypeChangeClick(TComponent* sender);
    void EditOffsetTicksChange(TComponent* sender);
    void ButtonClosePosClick(TComponent* sender);
    void ButtonMovingClosePosClick(TComponent* sender);
    void ButtonDelStrategyBuyClick(TComponent* sender);
    void ButtonDelStrategySellClick(TComponent* sender);
    void ButtonDelStrategyAllClick(TComponent* sender);
    // The moving close dialog's choice: a moving stop-loss that closes the position.
    void MovingCloseConfirmed(int ticks, char side, std::int32_t lots, char tradeType, char productClass);
    // The market buttons' hints: "市價 IOC 買進" on futures, the checked time in force on stocks.
    std::string MarketButtonHint(char side) const;
    void SymbolButtonClick(TComponent* sender);
    // The shortcut panel takes the left panel's height below "商品設定"; it holds as many
    // shortcut buttons as fit, the others hidden.
    void PanelLeftResize();
    void PanelSymbolSetupResize();
    // The selector's choice: the shortcut records and their text "0x%08X.code,...".
    void OnSymbolsChosen(const std::vector<records::TQuoteSymbolRecord*>& symbols);
    // The radio checked with a hint that its change log names (nothing when it is checked already).
    void CheckWithHint(TRadioButton* button, const std::string& hint);

    // ---- preset quantities (pointexpertform_presets.cpp) ----
    // Edit mode on and off: the buttons pulse and a click edits them.
    void ButtonOrderQtySetupClick(TComponent* sender);
    void QtyButtonClick(TSpeedButton* button);
    void QtyButtonEdit(TSpeedButton* button);
    // As many 64-pixel preset buttons as the selector's width holds beside "設定"; the others
    // hide and keep their presets.
    void PanelQtySelectorResize();
    // Every 100 ms in edit mode: the pulse 8, 10, 12, 10, 8 (the edited button stays 10).
    void TimerQtySetupTimer();
    void TrackBarQtySetupChange(TComponent* sender);
    void EditQtySetupChange(TComponent* sender);
    void ButtonQtyClearClick(TComponent* sender);
    void ButtonQtyCloseClick(TComponent* sender);
    // The focus left the editor: the preset text from the buttons.
    void PanelQtySetupExit();
    bool QtyEditMode() const { return qtyEditMode_; }
    TSpeedButton* EditedQtyButton() const { return editedQtyButton_; }

    // ---- positions ----
    void RefreshReserves();
    void RefreshPositions();
    void ShowPositions();
    void ShowFloatingProfit();

    // ---- what tests and the module read ----
    const std::string& CaptionBase() const { return captionBase_; }
    TLogFile* Log() const { return log_.get(); }
    TQuoteFlusher* Engine() const { return engine_.get(); }
    TPointerSymbol* Symbol() const { return symbol_.get(); }
    records::AccountRecord* Account() const { return account_; }
    const std::vector<records::AccountRecord*>& Accounts() const { return accounts_; }
    int StrategyMode() const { return strategyMode_; }
    bool FreeStyle() const { return freeStyle_; }
    // Free style on enables every order choice in the quick-order mode.
    void SetFreeStyle(bool on);
    bool LastPriceInView() const { return lastPriceInView_; }
    bool UserScrolled() const { return userScrolled_; }
    bool HintPending() const { return hintPending_; }
    bool NewDay() const { return newDay_; }
    const std::string& ConfigVersion() const { return configVersion_; }
    // The file name of the window's day log without its folder.
    std::string LogFileNameOnly() const;
    std::vector<records::ReserveRecord*>& Reserves() { return reserves_; }
    // What the grid's clicks handed to the other half, in order (read by the tests).
    struct TLadderCall {
        std::string Operation;
        int Mode = 0;
        char Side = 0;
        std::string Price;
        int PriceType = 0;
    };
    std::vector<TLadderCall> LadderCalls;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void BuildControls();
    void SetupGrid();
    // Rows 1 to the footer emptied, the quote time "--:--:--".
    void ClearLadderRows();
    bool TradingNow() const;

public:
    // Whether the symbol trades now; tests pin it (-1: ask the quote link).
    int TradingOverride = -1;

private:
    // The pointer was over the price rows at its last move.
    bool pointerOnRows_ = false;
    void Message(const std::string& text) const;
    bool SendStillValid(records::AccountRecord* account, records::SymbolRecord* symbol) const;
    bool ReportIsOurs(records::ReportEntry* report) const;
    void ForgetEarlierRecords(records::ReportEntry* report);
    std::int32_t TradeUnit() const;
    std::int32_t WorkingTotal(char side) const;
    void DeleteButtonClick(char side);
    void LogOrderChoice(TRadioButton* button, const char* head);
    void ApplyModeEnables(int mode);
    // Lots still working in this window's orders of that side and trade type.
    std::int32_t WorkingCloseLots(char side, char tradeType) const;
    void MarketButtonClick(char side);
    std::string ModeName(int mode) const;
    std::string DateFileName() const;
    std::string PriceOfRow(int row) const;
    void Trace(const std::string& text) const;
    void ShowHelp(int page);
    // Switches to the saved symbol once both links know it.
    void SwitchToSavedSymbol();

    std::int32_t logDate_ = 0;
    std::int32_t firstOpenDate_ = 0;
    std::int32_t pendingCount_ = 0;
    bool newDay_ = false;
    bool userScrolled_ = false;
    // The centre was taken from a last price or set by scrolling (cleared by a symbol switch).
    bool centrePlaced_ = false;
    bool serialNumbers_ = true;
    bool lastPriceInView_ = true;
    bool topMost_ = false;
    bool confirmTicket_ = false;
    bool confirmDelete_ = false;
    bool showMatchQty_ = true;
    bool accountLevelCheck_ = true;
    bool freeStyle_ = false;
    bool futuresOnly_ = false;
    bool hintPending_ = false;
    bool annotationPending_ = false;
    bool qtyEditMode_ = false;
    int qtyPulse_ = 0;
    TSpeedButton* editedQtyButton_ = nullptr;
    // The preset and shortcut button lists exist (their panels' resizes build the buttons).
    bool buttonListsReady_ = false;
    // Lots the close button sent since the reserves were last read, by side and trade type.
    std::map<std::string, std::int32_t> closeSent_;
    // OpenNewOrder's answer to the last send (-1 when nothing reached it).
    std::int32_t lastSendCode_ = 0;
    bool destroyed_ = false;
    bool stateSaved_ = false;
    // The host's own destruction (ChildDestroy at shutdown) closes without asking.
    bool askBeforeClose_ = true;
    records::AccountRecord* account_ = nullptr;
    records::AccountHeader accountKey_{};
    std::unique_ptr<TPointerSymbol> symbol_;
    int strategyMode_ = 0;
    TRadioButton* currentModeButton_ = nullptr;
    std::string configVersion_;
    std::string qtyPresets_;
    std::string symbolShortcuts_;
    std::string captionBase_;
    std::string savedSymbolKey_;
    int lastRect_[4] = {0, 0, 0, 0};
    std::vector<records::AccountRecord*> accounts_;
    std::vector<records::ReserveRecord*> reserves_;
    std::vector<records::ReportEntry*> accountReports_;
    std::unique_ptr<TStringList> orderRows_;
    std::unique_ptr<TStringList> fillRows_;
    std::vector<records::TQuoteSymbolRecord*> shortcutRecords_;
    std::vector<std::string> qtyPresetTexts_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::unique_ptr<TSyncCtrl> sync_;
    std::unique_ptr<TLogFile> log_;
    std::unique_ptr<TQuoteFlusher> engine_;
    std::unique_ptr<TFlushSetting> ocoHolder_;
    std::vector<std::unique_ptr<TFlushSetting>> movingCloseHolders_;
    bool settingFromCode_ = false;
    HWND noticeHandle_ = 0;
    std::string givenName_;
    std::string lastRowsTrace_;
    std::string lastPositionTrace_;

public:
    void SetAskBeforeClose(bool on) { askBeforeClose_ = on; }
};

// Account records in the order of "%10s%15s" of branch and account, compared byte by byte.
void SortAccounts(std::vector<records::AccountRecord*>& accounts);

// The text as it fits a control of that client width in that font: cut by characters and
// ended with " ..." when it is wider than the width less 12.
std::string FitText(const QFont& font, int clientWidth, const std::string& text);

// False for -1, the quote store's mark of a count without value.
bool IsValidCount(std::int64_t value);

// The row height the ladder's rows take: the grid's "中" height times the factor and a little.
int GridRowHeight(const TAdvStringGrid& grid, double factor);
