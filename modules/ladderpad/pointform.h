// TPointForm: LadderPad's window, "期權搶價下單": a five-column price ladder for futures and
// options (委買, 買量, 價格, 賣量, 委賣) that orders by a click at a row's price or at a typed
// price, deletes the user's own orders by price or side, closes the position at market, and shows
// the own working orders, fills and the position in the ladder's symbol. Its members spread over
// pointform.cpp (controls, construction, module frame, messages, settings and saved state),
// pointform_grid.cpp (the grid: geometry, rows, colours, mouse, switching symbol),
// pointform_orders.cpp (sending, deleting and closing), pointform_reports.cpp (accounts, own
// orders, fills and the position) and pointform_tools.cpp (quantity strip, symbol set and
// stay-on-top).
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
class TBitBtn;
class TBookKeepInterface;
class TCheckBox;
class TColorButton;
class TComboBox;
class TEdit;
class TGroupBox;
class TLabel;
class TMemIniFile;
class TPanel;
class TPointerSymbol;
class TPriceWithReport;
class TRadioButton;
class TSpeedButton;
class TStream;
class TStrings;
class TSyncCtrl;
class TTicketKitInterface;
class TTimerComponent;
class TTrackBar;
class TUpDown;
class QPainter;
struct TSyncItem;
struct TWMKey;

namespace records {
struct ReserveRecord;
struct TQuoteSymbolRecord;
} // namespace records

namespace symbolselector {
class TFormSymbolSelector;
} // namespace symbolselector

// The price rows of the own orders (or fills), keyed and sorted by the price text.
using TPriceRows = std::map<std::string, std::unique_ptr<TPriceWithReport>>;

class TPointForm : public TMDIChild {
public:
    static constexpr const char* kCaption = "期權搶價下單";
    static constexpr const char* kClassName = "TPointForm";
    static constexpr const char* kDefaultConfigVersion = "20130527";
    static constexpr const char* kDefaultQtySets = "1,3,5,10,20,50,60,70,80,90,100";

    explicit TPointForm(TComponent* owner);
    ~TPointForm() override;

    // ---- controls ----
    TPanel* PanelLeft = nullptr; // the right-hand panel (its design name)
    TGroupBox* GroupOrderType = nullptr; // "倉別"
    TRadioButton* OrderTypeAuto = nullptr;
    TRadioButton* OrderTypeOpen = nullptr;
    TRadioButton* OrderTypeClose = nullptr;
    TRadioButton* OrderTypeDayTrade = nullptr;
    TGroupBox* TradeType = nullptr; // "委託條件"
    TRadioButton* TradeTypeROD = nullptr;
    TRadioButton* TradeTypeIOC = nullptr;
    TRadioButton* TradeTypeFOK = nullptr;
    TColorButton* ButtonSymbolSetup = nullptr;
    TPanel* PanelSymbolSetup = nullptr;
    TPanel* pStayOnTop = nullptr;
    TCheckBox* ckbStayOnTop = nullptr;
    TPanel* PanelClient = nullptr;
    TPanel* PanelClientTop = nullptr;
    TLabel* LabelAccount = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* LabelLongPos = nullptr;
    TLabel* LabelShortPos = nullptr;
    TBitBtn* ButtonClosePos = nullptr;
    TLabel* LabelProfit = nullptr;
    TLabel* LabelFloatProfit = nullptr;
    TLabel* LabelCost = nullptr;
    TLabel* LabelLongAvgPrice = nullptr;
    TLabel* LabelShortAvgPrice = nullptr;
    TLabel* LabelOrderQty = nullptr;
    TEdit* EditOrderQty = nullptr;
    TUpDown* UpDownOrderQty = nullptr;
    TLabel* LabelOrderPrc = nullptr;
    TEdit* EditOrderPrc = nullptr;
    TColorButton* CBBtnBuy = nullptr;
    TColorButton* CBBtnSell = nullptr;
    TPanel* PanelQtySelector = nullptr;
    TBitBtn* ButtonOrderQtySetup = nullptr;
    TBitBtn* ButtonDelBuyOrder = nullptr;
    TBitBtn* ButtonDelAllOrder = nullptr;
    TBitBtn* ButtonDelSellOrder = nullptr;
    TColorButton* CBBtnMarketBuy = nullptr;
    TColorButton* CBBtnMarketSell = nullptr;
    TLabel* LabelQuoteTime = nullptr;
    TAdvColumnGrid* GridQuote = nullptr;
    // The band that marks the ladder's prices as not live (owned by the grid).
    TStaleBanner* StaleMark = nullptr;
    TPanel* PanelClientBottom = nullptr;
    TLabel* LabelNote1 = nullptr;
    TLabel* LabelNote2 = nullptr;
    TCheckBox* CheckBoxLastPriceInView = nullptr;
    TBitBtn* ButtonRecallLastPrice = nullptr;
    TCheckBox* CheckBoxShowMatchQty = nullptr;
    TPanel* PanelQtySetup = nullptr;
    TTrackBar* TrackBarQtySetup = nullptr;
    TEdit* EditQtySetup = nullptr;
    TUpDown* UpDownQtySetup = nullptr;
    TBitBtn* ButtonQtyClear = nullptr;
    TBitBtn* ButtonQtyClose = nullptr;
    TTimerComponent* TimerQtySetup = nullptr;
    std::vector<TSpeedButton*> QtyButtons;
    std::vector<TColorButton*> SymbolButtons;

    // ---- form events ----
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildClose();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);

    // ---- module frame ----
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep();
    void WakeUp();
    void ShortCutEvent(TWMKey* key, bool* handled);

    // ---- settings and saved state ----
    void LoadModuleSettings();
    void ApplySettings();
    void LoadState(TMemIniFile& ini);
    void SaveState(TMemIniFile& ini);
    void LoadPopupState();
    void SavePopupState();
    void ShowAsPopup();
    void CheckOrderType(int tag);
    void ReadConfirmSwitches();
    void StartNotices(HWND handle);
    void StopNotices(HWND handle);

    // ---- grid ----
    void GridQuoteResize();
    void GridQuoteGetCellColor(int row, int column, std::int32_t& brush, std::int32_t& font);
    void GridQuoteDrawCell(int column, int row, const TRect& rect, QPainter* canvas);
    void GridQuoteMouseDown(TMouseButton button, int x, int y);
    void GridQuoteMouseWheelUp();
    void GridQuoteMouseWheelDown();
    void FillLadder();
    // Whether the mouse pointer is over the ladder's price rows (between the header and the
    // footer): while it is, a refill keeps the centre, so the row under it keeps its price.
    bool PointerOnPriceRows() const;
    void ScrollLadder(int n);
    // Takes key and records from the holder (which has no wrappers).
    void SwitchSymbol(const TPointerSymbol& next);
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void CheckBoxLastPriceInViewClick(TComponent* sender);
    void CheckBoxShowMatchQtyClick(TComponent* sender);
    void ButtonRecallLastPriceClick(TComponent* sender);
    int RowHeight() const;

    // ---- orders ----
    void SendOrder(char side, bool market, std::int32_t quantityOverride, const std::string& price);
    void OrderAtTypedPrice(char side);
    void CBBtnBuyClick(TComponent*) { OrderAtTypedPrice('B'); }
    void CBBtnSellClick(TComponent*) { OrderAtTypedPrice('S'); }
    void CBBtnMarketBuyClick(TComponent*);
    void CBBtnMarketSellClick(TComponent*);
    void ButtonClosePosClick(TComponent*);
    void DeleteAtPrice(char side, TPriceWithReport* row);
    void DeleteBySide(char side);
    void ButtonDelBuyOrderClick(TComponent*);
    void ButtonDelSellOrderClick(TComponent*);
    void ButtonDelAllOrderClick(TComponent*);
    bool ConfirmDelete();
    int SelectedOrderType() const;
    int TradeTypeIndex() const;

    // ---- accounts, own orders, fills, position ----
    void LoadAccounts();
    void ComboBoxAccountChange(TComponent* sender);
    void OnAccountLink(TSyncItem* item);
    void RebuildReports();
    void AddReport(records::ReportEntry* report, bool withFills);
    void ApplyReport(records::ReportEntry* report, bool withFills);
    void AddFillAtPrice(const std::string& key, records::EntrustRecord* fill);
    void RemoveOrderFromPrices(records::EntrustRecord* order);
    void OnOrderNotice(WPARAM wParam, LPARAM lParam);
    void RefreshPositions();
    void FindPosition();
    void ShowPosition();
    void ShowFloatingProfit();

    // ---- quantity strip, symbol set, stay on top ----
    void PanelQtySelectorResize();
    void ButtonOrderQtySetupClick(TComponent*);
    void TimerQtySetupTimer();
    void TrackBarQtySetupChange(TComponent*);
    void EditQtySetupChange(TComponent*);
    void ButtonQtyClearClick(TComponent*);
    void ButtonQtyCloseClick(TComponent*);
    void PanelQtySetupExit();
    void UseQtyButton(TSpeedButton* button);
    void EditQtyButton(TSpeedButton* button);
    void ShowQtyCaptions();
    void StoreQtySets();
    void PanelLeftResize();
    void PanelSymbolSetupResize();
    void ButtonSymbolSetupClick(TComponent*);
    void SymbolButtonClick(TColorButton* button);
    void ChooseSetSymbol(records::TQuoteSymbolRecord* record);
    void ShowSymbolCaptions();
    void ParseSymbolSets();
    void SymbolSelectorDone(const std::vector<records::TQuoteSymbolRecord*>& chosen);
    void ApplyStayOnTop();
    void ckbStayOnTopClick(TComponent*);

    // ---- what tests and the module read ----
    TPointerSymbol* Symbol() const { return symbol_.get(); }
    records::AccountRecord* Account() const { return account_; }
    const TPriceRows& WorkingRows() const { return working_; }
    const TPriceRows& FillRows() const { return fills_; }
    const std::vector<records::ReportEntry*>& Reports() const { return reports_; }
    const std::string& ConfigVersion() const { return configVersion_; }
    int EnableOrderTypes() const { return enableOrderTypes_; }
    bool ConfirmOrder() const { return confirmOrder_; }
    bool ConfirmDeleteSwitch() const { return confirmDelete_; }
    void SetConfirmSwitches(bool order, bool del)
    {
        confirmOrder_ = order;
        confirmDelete_ = del;
    }
    bool Popup() const { return popup_; }
    bool QtySetupMode() const;
    int BlinkPosition() const { return blinkPosition_; }
    TSpeedButton* EditedQtyButton() const { return editedQtyButton_; }
    const std::string& OrderQtySets() const { return orderQtySets_; }
    const std::string& SymbolSets() const { return symbolSets_; }
    void SetSymbolSets(const std::string& text) { symbolSets_ = text; }
    const std::vector<records::TQuoteSymbolRecord*>& SymbolSet() const { return symbolSet_; }
    const std::vector<std::string>& QtySet() const { return qtySet_; }
    bool StayOnTopChecked() const { return stayOnTop_; }
    std::int32_t WorkingBuyTotal() const;
    std::int32_t WorkingSellTotal() const;
    HWND NoticeHandle() const { return noticeHandle_; }
    const records::AccountHeader& LastAccountKey() const { return lastAccountKey_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The pointer was over the price rows at its last move.
    bool pointerOnRows_ = false;
    void BuildControls();
    void SetupGrid();
    void ClearRows();
    void ClearPriceRows();
    void Message(const std::string& text) const;
    void Refuse(const std::string& text, TEdit* focus) const;
    bool TradingPeriodConfirmed();
    std::int32_t QuantityLimit() const;
    void SelectSavedSymbol();
    void ResetPositionLabels();
    void Trace(const std::string& text) const;
    bool IsAccountRecord(const records::AccountRecord* record) const;

    bool destroyed_ = false;
    bool popup_ = false;
    bool lastPriceInView_ = true;
    bool showMatchQty_ = true;
    bool showStayOnTop_ = false;
    bool stayOnTop_ = false;
    bool confirmOrder_ = false;
    bool confirmDelete_ = false;
    int enableOrderTypes_ = 15;
    int blinkPosition_ = 0;
    int lastRowCount_ = 0;
    std::string configVersion_ = kDefaultConfigVersion;
    std::string orderQtySets_ = kDefaultQtySets;
    std::string symbolSets_;
    std::vector<std::string> qtySet_;
    std::vector<records::TQuoteSymbolRecord*> symbolSet_;
    TSpeedButton* editedQtyButton_ = nullptr;
    int savedBounds_[4] = {0, 0, 0, 0}; // left, top, right, bottom
    records::TSymbolKey savedKey_{};
    records::AccountRecord* account_ = nullptr;
    records::AccountHeader lastAccountKey_{};
    std::vector<records::AccountRecord*> accounts_;
    std::vector<records::ReportEntry*> reports_;
    std::vector<records::ReserveRecord*> reserves_;
    TPriceRows working_;
    TPriceRows fills_;
    std::unique_ptr<TPointerSymbol> symbol_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::unique_ptr<TSyncCtrl> sync_;
    HWND noticeHandle_ = 0;
    std::string lastRowsTrace_;
    std::string lastPositionTrace_;
};
