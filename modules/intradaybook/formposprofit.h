// TFormPosProfit "庫存洗價下單": the day-trade position parts of one securities account, the open
// ones with their costs, profit and stop levels and the switches of the stop-profit watch, the
// stop-loss watch and the timed close-out, and the parts closed today below them. Every window
// owns one position book and talks to the module's one engine, which tells it of every change by
// the messages 1025 to 1033; a message's entry or record is only ever looked up among the
// window's own rows, never read blindly, since the engine may have freed it meanwhile.
#pragma once

#include "mdichild/mdichild.h"
#include "platform/ui/advstringgrid.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QMenu;
class QAction;
class TBitBtn;
class TComboBox;
class TDayTradeProfit;
class TFlushReserve;
class TLabel;
class TPanel;
class TRsvProfit;
class TSpeedButton;
class TSplitter;
class TStream;
class TStrings;
struct TStopEntry;

namespace records {
struct AccountRecord;
struct TQuoteSymbolRecord;
} // namespace records

// Column ids of the grids.
enum TPosColumn : int {
    pcRowNo = 0,
    pcCode = 1,
    pcName = 2,
    pcSide = 3,
    pcDay = 4,
    pcLots = 5,
    pcBuyPrice = 6,
    pcBuyFee = 7,
    pcBuyAmount = 8,
    pcSellPrice = 9,
    pcSellFee = 10,
    pcSellAmount = 11,
    pcTax = 12,
    pcProfit = 13,
    pcRatio = 14,
    pcLast = 15,
    pcProfit1 = 16,
    pcLoss1 = 17,
    pcForced = 18,
    pcStatus = 19,
    pcProfit2 = 66,
    pcExecute = 67,
    pcProfitCheck = 75,
    pcLoss2 = 117,
    pcLossCheck = 126
};

// "%.*f" of a price, "--" for 0 or no value.
std::string PosPriceText(double value, int decimals);
// A sum of money rounded to a whole number and grouped by thousands, "--" for 0 or no value.
std::string PosMoneyText(double value);
// "(證券)branch-account name" of an account record.
std::string PosAccountText(records::AccountRecord* account);

class TFormPosProfit;
// The module's single window (ChildCreate's mode 0, Execute without CL_NEWWINDOW); null when none.
extern TFormPosProfit* PosProfitSingle;

class TFormPosProfit : public TMDIChild {
public:
    explicit TFormPosProfit(TComponent* owner);
    ~TFormPosProfit() override;

    TPanel* PanelTop = nullptr;
    TLabel* LabelAccount = nullptr;
    TComboBox* ComboBoxAccount = nullptr;
    TBitBtn* ButtonFlushSetting = nullptr;
    TBitBtn* ButtonTradeFee = nullptr;
    TBitBtn* ButtonRequestReserve = nullptr;
    TLabel* LabelCloseResult = nullptr;
    TPanel* PanelClient = nullptr;
    TPanel* PanelProfit = nullptr;
    TSpeedButton* SpBtnFavor = nullptr;
    TSpeedButton* SpBtnAll = nullptr;
    TAdvColumnGrid* GridProfit = nullptr;
    TSplitter* Splitter1 = nullptr;
    TPanel* PanelBottom = nullptr;
    TPanel* PanelClose = nullptr;
    TAdvColumnGrid* GridClose = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* MenuItemSelAll = nullptr;
    QAction* MenuItemCancelAll = nullptr;

    void ComboBoxAccountChange(TComponent* sender);
    void ButtonFlushSettingClick(TComponent* sender);
    void ButtonTradeFeeClick(TComponent* sender);
    void ButtonRequestReserveClick(TComponent* sender);
    void SpBtnFavorClick(TComponent* sender);
    void SpBtnAllClick(TComponent* sender);
    void MenuItemSelAllClick();
    void MenuItemCancelAllClick();
    void GridProfitClickCell(TAdvStringGrid* grid, int row, int col);
    void GridProfitButtonClick(TAdvStringGrid* grid, int col, int row);

    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    // The param stream as INI text.
    void ReadParam(const std::string& text);
    std::string WriteParam() const;

    void ReloadAccounts();
    void RefreshGrids();
    // Writes where the stop-loss column's header lies in the window to the debug output, when it
    // shows.
    void TraceLossHeader();
    void UpdateCaption();

    records::AccountRecord* Account() const { return account_; }
    TDayTradeProfit* Book() const { return book_; }
    bool WholeFields() const { return whole_; }
    double BottomRatio() const { return ratio_; }
    // The grid column of an id, -1 when the open grid does not show it.
    int ColumnOf(int id) const;
    int ClosedColumnOf(int id) const;
    // The open grid's row of an entry, -1 when none.
    int RowOf(const TStopEntry* entry) const;
    TRsvProfit* RowObject(int row) const;
    // The menu's target column id (75 or 126), 0 when none.
    int MenuTarget() const { return menuTarget_; }
    // The fee input: the answer in *text, false when cancelled (tests stand in for the box).
    std::function<bool(std::string& text)> FeeInput;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void Splitter1Moved(TComponent* sender);
    void BuildColumns();
    void FillRows();
    void FillOpenRow(int row, TRsvProfit* r);
    void WriteOpenCell(int row, int id, TRsvProfit* r);
    void WriteOpenFooter();
    void WriteClosedFooter();
    std::string CellText(int id, TRsvProfit* r) const;
    void OnQuote(records::TQuoteSymbolRecord* record);
    void OnSwitches(WPARAM sender, TStopEntry* entry);
    void SetCheck(int row, int id, bool on);
    void SwitchColumn(int id, int row, bool on);
    void ClearAccounts();
    void FitColumn(TAdvStringGrid* grid, int col);
    void GetAlignment(TAdvStringGrid* grid, int row, int col, TAlignment& h, TVAlignment& v);
    void GetCellColor(TAdvStringGrid* grid, int row, int col, TCellBrush& brush, TCellFont& font);
    std::string StopParamHint() const;
    std::string TradeFeeHint() const;

    TFlushReserve* engine_ = nullptr;
    double ratio_ = 0.3;
    records::AccountRecord* account_ = nullptr;
    std::string pendingKey_; // 33 bytes, empty when none
    std::string captionBase_ = "庫存洗價下單";
    bool whole_ = false;
    TDayTradeProfit* book_ = nullptr;
    std::vector<int> openIds_;
    std::vector<int> closedIds_;
    int menuTarget_ = 0;
    bool destroyed_ = false;
    bool filling_ = false;
};
