// TfrmBulkTicketList: "下單委託清單", the list of the orders a batch send is about to place,
// shown modally before the send. It pages the rows in a report grid, states their number, holds
// the auto-clear choice and, in the VKN batch mode, a quantity multiplier from 1 to 9 checked
// against each row's lot limits, with the running amount. While it is open a one-second timer
// keeps an order message box, or else the list, in front.
#pragma once

#include "platform/ui/form.h"

#include <cstdint>
#include <memory>

class COrderCfgTypeCover;
class TAdvColumnGrid;
class TAdvStringGrid;
class TApBulkTicketReport;
class TBookKeepInterface;
class TCheckBox;
class TColorBitBtn;
class TBitBtn;
class TEdit;
class TLabel;
class TList;
class TOrderConfigInterface;
class TPanel;
class TTimerComponent;
class TUpDown;

class TfrmBulkTicketList : public TForm {
public:
    explicit TfrmBulkTicketList(TComponent* owner);
    ~TfrmBulkTicketList() override;

    TAdvColumnGrid* advGrid = nullptr;
    TLabel* LabelReportCount = nullptr;
    TLabel* LabelReportPage = nullptr;
    TCheckBox* checkboxClearBatch = nullptr;
    TColorBitBtn* BtnYes = nullptr;
    TBitBtn* BtnNo = nullptr;
    TBitBtn* btnPageControlUp = nullptr;
    TBitBtn* btnPageControlDown = nullptr;
    TPanel* PanelMultiply = nullptr;
    TLabel* Label1 = nullptr;
    TEdit* Edit1 = nullptr;
    TUpDown* UpDown1 = nullptr;
    TLabel* Label2 = nullptr;
    TPanel* PanelAmount = nullptr;
    TLabel* Label3 = nullptr;
    TLabel* LabelPrice = nullptr;
    TTimerComponent* Timer1 = nullptr;

    // Keeps the caller's rows and multiplier, adopts its BookKeep binding (or makes one), and
    // lays the window out for the rows (the grid filled while the order link is up).
    void LoadSendList(TList* sendList, std::int32_t* multiplier, TBookKeepInterface* bookKeep);
    // Ticks the check box from the caller's auto-clear flag and shows the list modally: 1 after
    // "確認批次下單", 2 after "取消下單".
    int ShowWithClearFlag(std::int32_t* clearFlag);
    void UpdateListLabels();
    void ShowListAmount(TList* list, std::int32_t multiplier);
    // A press on the multiplier: the edit's number checked (1 to 9) and every row's quantity
    // times it against its lot limit; a refused value gives the last accepted one back. True
    // when it was accepted.
    bool CheckMultiplier();
    std::int32_t Multiplier() const { return multiplier_; }

    void BtnYesClick();
    void BtnNoClick();
    void checkboxClearBatchClick();
    void btnPageControlUpClick();
    void btnPageControlDownClick();
    void advGridMouseWheelUp(bool& handled);
    void advGridMouseWheelDown(bool& handled);
    void UpDown1MouseDown();
    void FormShortCut(unsigned short key, bool ctrlHeld);
    void Timer1Timer();

private:
    void FormShow();
    void FormResize();
    void FormDestroy();
    void StretchColumns();
    bool VknMode() const;
    // The multiplier put back into the edit and the up-down after a refusal.
    void RestoreMultiplier();
    // A refusal shown unless an order message box is showing already.
    void GuardedMessage(const std::string& text);
    // The edit's value checked and the rows' limits tested; the refusal shown. The candidate
    // becomes the multiplier when it passes.
    bool AcceptMultiplier(const std::string& text);

    std::unique_ptr<TApBulkTicketReport> adapter_;
    std::int32_t* clearFlag_ = nullptr;
    TBookKeepInterface* bookKeep_ = nullptr;
    bool ownsBookKeep_ = false;
    std::unique_ptr<TOrderConfigInterface> orderConfig_;
    std::unique_ptr<COrderCfgTypeCover> cfgCover_;
    TList* sendList_ = nullptr;
    int board_ = 0;
    std::int32_t multiplier_ = 1;
    std::int32_t* multiplierOut_ = nullptr;
    bool destroyed_ = false;
};

// The one confirmation list that exists, null when none.
extern TfrmBulkTicketList* frmBulkTicketList;
