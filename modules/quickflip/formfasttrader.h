// TFormFastTrader: the fast stock day-trade window, "快速當沖". An account of a securities customer,
// a stock symbol with its last price, change, volume and day-trade eligibility, three position
// figures in lots, and the tick ladder GridQuote whose clicks send and delete orders.
// The window's members spread over formfasttrader.cpp (controls, creation, accounts, symbol,
// board, position, notices), formfasttrader_ladder.cpp (the ladder's rows, book, own orders and
// the grid's events), formfasttrader_orders.cpp (sending and deleting) and
// formfasttrader_state.cpp (the settings file and the saved state).
#pragma once

#include "mdichild/mdichild.h"
#include "common/records/orderrecords.h"
#include "platform/core/wintypes.h"
#include "platform/ui/mousebutton.h"
#include "platform/ui/uitypes.h"

#include <memory>
#include <string>
#include <vector>

class TAdvColumnGrid;
class TAdvStringGrid;
class TBitBtn;
class TBookKeepInterface;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TMemIniFile;
class TPanel;
class TPointerSymbol;
class TPriceWithReport;
class TStream;
class TStringList;
class TStrings;
class TTicketKitInterface;
class TUpDown;
class QPainter;
struct TWMKey;
class TMovingCost;

namespace records {
struct EntrustRecord;
struct ReportEntry;
struct ReserveRecord;
} // namespace records

// One row of the ladder: its flags, its price key and shown price, and the book sizes on it.
struct TPriceItem {
    std::uint32_t Flags = 0;
    std::string Key;
    std::string Display;
    std::string BidSize;
    std::string AskSize;
};

// Flags of a ladder row.
namespace priceflags {
inline constexpr std::uint32_t MatchMask = 0x0F; // the last trade's match kind plus 1, 15 unknown
inline constexpr std::uint32_t Last = 0x10;
inline constexpr std::uint32_t Open = 0x20;
inline constexpr std::uint32_t LimitMask = 0xF00;
inline constexpr std::uint32_t Ceiling = 0x100;
inline constexpr std::uint32_t Floor = 0x200;
inline constexpr std::uint32_t MarketRow = 0x300;
inline constexpr std::uint32_t Beyond = 0xF00;
inline constexpr std::uint32_t TrendMask = 0xF000;
inline constexpr std::uint32_t AbovePrevious = 0x1000;
inline constexpr std::uint32_t BelowPrevious = 0x2000;
} // namespace priceflags

class TFormFastTrader : public TMDIChild {
public:
    static constexpr const char* kCaptionBase = "快速當沖";
    static constexpr const char* kVersion = "1.2020.619.1";
    static constexpr const char* kDefaultConfigVersion = "20200525";
    static constexpr const char* kClassName = "TFormFastTrader";
    static constexpr const char* kNoAccount = "沒有可使用快速當沖功能的帳號！";
    static constexpr const char* kMarketRow = "市價";
    static constexpr int kMaxLots = 499;

    explicit TFormFastTrader(TComponent* owner);
    ~TFormFastTrader() override;

    // ---- controls ----
    TPanel* PanelTop = nullptr;
    TLabel* LabelAccount = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    TLabel* LabelSymbol = nullptr;
    TEdit* EditSymbol = nullptr;
    TLabel* LabelStock = nullptr;
    TAdvStringGrid* GridBoard = nullptr;
    TAdvStringGrid* GridPosition = nullptr;
    TCheckBox* CheckBoxLastPriceInView = nullptr;
    TLabel* LabelDayTradeStock = nullptr;
    TLabel* LabelTime = nullptr;
    TPanel* PanelTopBottom = nullptr;
    TLabel* LabelQty = nullptr;
    TEdit* EditOrderQty = nullptr;
    TUpDown* UpDownQty = nullptr;
    TBitBtn* BtnQty01 = nullptr;
    TBitBtn* BtnQty05 = nullptr;
    TBitBtn* BtnQty10 = nullptr;
    TBitBtn* BtnQty15 = nullptr;
    TBitBtn* BtnQty20 = nullptr;
    TAdvColumnGrid* GridQuote = nullptr;
    TPanel* PanelBottom = nullptr;
    TCheckBox* CheckBoxTopMost = nullptr;
    TCheckBox* CheckBoxShowMatchQty = nullptr;
    TLabel* LabelVersion = nullptr;

    // ---- form events ----
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildClose();
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    void MDIChildResize() { }
    void MDIChildShortCut(WORD key, bool& handled);
    void ComboBoxAccountChange(TComponent* sender);
    void EditSymbolKeyDown(TComponent* sender, WORD& key, TShiftState shift);
    void EditSymbolMouseMove();
    void EditOrderQtyMouseMove();
    void BtnQty01Click(TComponent* sender);
    void CheckBoxTopMostClick(TComponent* sender);
    void CheckBoxShowMatchQtyClick(TComponent* sender);
    void CheckBoxLastPriceInViewClick(TComponent* sender);
    void GridBoardResize();
    void GridPositionResize();
    void PanelTopBottomResize();

    // ---- module frame ----
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void GoSleep();
    void WakeUp();
    void ShortCutEvent(TWMKey* key, bool* handled);

    // ---- window ----
    void SetCaptionText(const std::string& text);
    void LoadAccounts();
    void EnterSymbol(const records::TSymbolKey& key);
    void AttachSymbol(const TPointerSymbol& holder);
    void ReloadOrders();
    void OnOrderReport(records::ReportEntry* report, bool withFills);
    void ReloadReserves();
    // The day's fills of the window's stock and account by the holding's cost rule.
    TMovingCost DayBook() const;
    void RefreshPosition();
    void RefreshSymbolLabels();
    void RefreshBoard();
    void OpenNotices(HWND handle);
    void CloseNotices(HWND handle);
    void ReadOrderPrompts();
    void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    void OnOrderNotice(WPARAM wParam, LPARAM lParam);

    // ---- ladder ----
    void RefreshLadder(const std::string& centre, bool last, bool orders, bool book);
    // Whether the mouse pointer is over the ladder's price rows (between the header and the
    // footer): while it is, a refill keeps the centre, so the row under it keeps its price.
    bool PointerOnPriceRows() const;
    // Anchored and not moved by the wheel, the last price lies on none of the rows shown.
    bool LastPriceOffRows() const;
    void BuildLadder(const std::string& centre);
    void ShowLadderRows();
    void MarkLastPrice();
    void ShowLastPriceRow();
    void ShowBookSizes();
    void ShowOwnOrders();
    void AddOrderReport(records::ReportEntry* report, bool withFills);
    void AddFill(const std::string& key, records::EntrustRecord* fill);
    void ScrollLadder(int direction);
    void FreePriceItems();
    void FreeOrderRows();
    void ClearLadderRows(int fromRow);
    void GridQuoteResize();
    void GridQuoteMouseDown(TMouseButton button, int x, int y);
    void GridQuoteMouseWheelDown();
    void GridQuoteMouseWheelUp();
    void GridQuoteGetCellColor(int row, int column, std::int32_t& brush, std::int32_t& font);
    void GridQuoteDrawCell(int column, int row, const TRect& rect, QPainter* canvas);
    void GridQuoteGetAlignment(int row, int column, int& hAlign);

    // ---- orders ----
    void SendOrder(char side, int priceKind, const std::string& priceText, char tradeType, std::int32_t lots);
    void DeleteOrdersAtPrice(char side, TPriceWithReport* row);
    std::int32_t DeleteOneOrder(records::ReportEntry* report);
    void BatchDeleteSide(char side);
    void DeleteAllOrders();
    bool ConfirmDelete();

    // ---- settings and state ----
    void ReadSystemSettings();
    void ReadState(TMemIniFile& ini);
    void WriteState(TMemIniFile& ini);
    void ApplyState();
    void LoadSavedState();
    void SaveState();
    void ShowWindowAt();

    // ---- what tests and the module read ----
    const std::string& CaptionBase() const { return captionBase_; }
    const std::string& ConfigVersion() const { return configVersion_; }
    TPointerSymbol* Symbol() const { return symbol_.get(); }
    records::AccountRecord* Account() const { return account_; }
    const records::AccountHeader& RememberedAccount() const { return accountKey_; }
    const std::vector<records::AccountRecord*>& Accounts() const { return accounts_; }
    const std::vector<TPriceItem*>& PriceItems() const { return priceItems_; }
    TStringList* OrderRows() const { return orderRows_.get(); }
    TStringList* FillRows() const { return fillRows_.get(); }
    int LastPriceRow() const { return lastPriceRow_; }
    bool LastPriceInView() const { return lastPriceInView_; }
    bool ShowMatchQty() const { return showMatchQty_; }
    bool TopMost() const { return topMost_; }
    bool LadderAnchored() const { return ladderAnchored_; }
    // Through an order link's outage the position cells keep what they showed, greyed, until the
    // link's positions are in again.
    bool PositionKept() const;
    bool ConfirmOrders() const { return confirmOrders_; }
    bool ConfirmDeletes() const { return confirmDeletes_; }
    const int* SavedRect() const { return savedRect_; }
    void SetConfirmOrders(bool on) { confirmOrders_ = on; }
    void SetConfirmDeletes(bool on) { confirmDeletes_ = on; }
    // Where the ticket library is looked for; tests that have none set it to a folder without one.
    void DropTicketKit();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    // The pointer was over the price rows at its last move.
    bool pointerOnRows_ = false;
    void BuildControls();
    void SetupGrids();
    void SetupLadderGrid();
    void Message(const std::string& text) const;
    // A line for those who follow the terminal's trace; the same line twice in a row is written once.
    void Trace(const std::string& text, std::string* last = nullptr) const;
    std::int32_t TradeUnit() const;
    std::int32_t OrderRowIndex(const std::string& key) const;
    void PlaceRow(TPriceWithReport* row, bool orderRow);

    bool destroyed_ = false;
    bool topMost_ = false;
    bool lastPriceInView_ = false;
    bool showMatchQty_ = true;
    bool confirmOrders_ = false;
    bool confirmDeletes_ = false;
    bool ladderAnchored_ = false;
    // The wheel moved the rows: they stay where the user put them until centred on the last again.
    bool userScrolled_ = false;
    records::AccountRecord* account_ = nullptr;
    records::AccountHeader accountKey_{};
    std::unique_ptr<TPointerSymbol> symbol_;
    std::string captionBase_;
    std::string configVersion_;
    int savedRect_[4] = {0, 0, 0, 0};
    std::vector<records::AccountRecord*> accounts_;
    std::vector<records::ReportEntry*> reports_;
    std::vector<records::ReserveRecord*> reserves_;
    std::vector<TPriceItem*> priceItems_;
    std::unique_ptr<TStringList> orderRows_;
    std::unique_ptr<TStringList> fillRows_;
    int lastPriceRow_ = -1;
    // The grid row last drawn with the last-price underline (-1 none).
    int shownLastRow_ = -1;
    int bidLevels_[5] = {-1, -1, -1, -1, -1};
    int askLevels_[5] = {-1, -1, -1, -1, -1};
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    bool ticketKitDropped_ = false;
    HWND noticeHandle_ = 0;
    std::string lastRowsTrace_;
    std::string lastMarkTrace_;
    std::string lastBoardTrace_;
    std::string lastOrdersTrace_;
    std::string lastPositionTrace_;
    // The symbol whose position is kept through an outage (none while the link is up).
    bool positionKept_ = false;
    records::TSymbolKey keptKey_{};
};
