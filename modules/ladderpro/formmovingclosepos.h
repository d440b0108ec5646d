// TFormMovingClosePos, "移動平倉(出清)": the user picks the position to close (a futures long or
// short, or one of the stock positions) and the ticks a moving stop trails the price; the ladder
// that asked gets the choice through OnExecute and sets the moving stop. One dialog a module
// (FormMovingClosePos), hidden on close and shown again for each request. The stock quantities it
// offers are the ladder's closable quantities (ladder::ClosableQuantities).
#pragma once

#include "common/orders/positionsummary.h"
#include "platform/ui/form.h"

#include <cstdint>
#include <functional>
#include <string>

class TBitBtn;
class TEdit;
class TLabel;
class TPageControl;
class TPanel;
class TRadioButton;
class TUpDown;

class TFormMovingClosePos : public TForm {
public:
    using TExecuteEvent =
        std::function<void(int ticks, char side, std::int32_t lots, char tradeType, char productClass)>;

    explicit TFormMovingClosePos(TComponent* owner);
    ~TFormMovingClosePos() override;

    TPanel* PanelNotice = nullptr;
    TLabel* LabelNotice = nullptr;
    TLabel* LabelNoticeMsg = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* EditMovingTicks = nullptr;
    TUpDown* UpDownMovingTicks = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LabelSymbol = nullptr;
    TLabel* Label2 = nullptr;
    TPageControl* PageReserve = nullptr;
    TPanel* TabFuture = nullptr;
    TPanel* TabStock = nullptr;
    TPanel* TabUnknown = nullptr;
    TRadioButton* RBtnRsvLong = nullptr;
    TLabel* LabelRsvLong = nullptr;
    TRadioButton* RBtnRsvShort = nullptr;
    TLabel* LabelRsvShort = nullptr;
    TLabel* LabelStock = nullptr;
    TLabel* LabelLend = nullptr;
    TLabel* LabelBorrow = nullptr;
    TRadioButton* RBtnStockBuyQty = nullptr;
    TRadioButton* RBtnStockSellQty = nullptr;
    TRadioButton* RBtnLendBuyPrevQty = nullptr;
    TRadioButton* RBtnLendBuyTodayQty = nullptr;
    TRadioButton* RBtnBorrowSellPrevQty = nullptr;
    TRadioButton* RBtnBorrowSellTodayQty = nullptr;
    TBitBtn* ButtonExecute = nullptr;
    TBitBtn* ButtonCancel = nullptr;

    // Fills the pages from copies of the summaries and shows the dialog for that ladder window;
    // boxes still open over the previous ladder are cancelled first.
    void ShowFor(HWND owner, const std::string& symbolCaption, const TFuturesPositionSummary& futures,
                 const TStockPositionSummary& stock, char productClass, std::int32_t unit, int initialTicks);
    void PageReserveChange();
    void ButtonExecuteClick(TComponent* sender);
    void ButtonCancelClick(TComponent* sender);
    void FormDeactivate();
    // IDCANCEL to the message boxes this process shows over the previous owner window.
    void CloseOwnedDialogs();

    TExecuteEvent OnExecute;
    bool Busy() const { return busy_; }
    HWND OwnerWindow() const { return owner_; }
    std::int32_t Unit() const { return unit_; }

private:
    void Notice(const char* text);

    HWND owner_ = 0;
    std::int32_t unit_ = 1;
    char productClass_ = 0;
    TFuturesPositionSummary futures_{};
    TStockPositionSummary stock_{};
    bool busy_ = false;
};

// The module's dialog, null until the first moving close.
extern TFormMovingClosePos* FormMovingClosePos;
