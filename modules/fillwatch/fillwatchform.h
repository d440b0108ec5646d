// TFillWatchForm: the real-time order report window "搶價下單 即時回報明細", a live list of the
// user's orders as BrokerLink keeps them, newest first, one row per order. It never talks to the
// order server for the list: BookKeep relays every order notice (WM_USER+1) after updating its
// own lists, and the window rebuilds its rows from BrokerLink's order report list, filtered by
// order kind (regular, rush, alert) and by account (all accounts or the chosen pair). The rows
// are drawn a page at a time by its report adapter over BookKeep's report layout 23; a row's
// status button opens the order's details. The three kind switches are kept in
// OrderInitialSetup/FastOrderReport.ini; the window keeps nothing in the view file.
#pragma once

#include "mdichild/mdichild.h"
#include "platform/core/winmessages.h"
#include "platform/ui/advstringgrid.h"

#include <QtCore/QPointer>

#include <memory>
#include <string>
#include <vector>

class CApReport;
class CAPRptFilterManager;
class COrderCfgTypeCover;
class TBookKeepInterface;
class TCheckBox;
class TComboBox;
class TLabel;
class TList;
class TOrdRptExt;
class TOrderConfigInterface;
class TPanel;
class TRadioButton;
class TSpeedButton;
class TTicketKitInterface;

namespace records {
struct AccountPairRecord;
struct ReportEntry;
} // namespace records

// The account pair a sender names with WM_FILLWATCHPAIR (wParam the pair record).
inline constexpr UINT WM_FILLWATCHPAIR = WM_USER + 7;
// Sent to the launching window when the report window goes (wParam 0, lParam 0).
inline constexpr UINT WM_FILLWATCHGONE = WM_USER + 36;

class TFillWatchForm : public TMDIChild {
public:
    static constexpr int ReportNumber = 23;
    static constexpr int MinimumClientWidth = 630;

    explicit TFillWatchForm(TComponent* owner);
    ~TFillWatchForm() override;

    TPanel* PanelTop = nullptr;
    TComboBox* cbbAcct = nullptr;
    TRadioButton* rbAll = nullptr;
    TRadioButton* rbNow = nullptr;
    TLabel* Label1 = nullptr;
    TCheckBox* CheckBox1 = nullptr;
    TCheckBox* CheckBox2 = nullptr;
    TCheckBox* CheckBox3 = nullptr;
    TAdvColumnGrid* AdvColumnGrid = nullptr;
    TPanel* PanelBottom = nullptr;
    TSpeedButton* ButtonUp = nullptr;
    TSpeedButton* ButtonDown = nullptr;
    TLabel* LabelReportCount = nullptr;
    TLabel* LabelReportPage = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;

    void cbbAcctChange(TComponent* sender);
    void RadioButtonClick(TComponent* sender);
    void CheckBox1Click(TComponent* sender);
    void ButtonUpClick(TComponent* sender);
    void ButtonDownClick(TComponent* sender);
    void SpeedButton1Click(TComponent* sender);
    void AdvColumnGridGetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& hAlign, TVAlignment& vAlign);
    void AdvColumnGridButtonClick(TAdvStringGrid* sender, int col, int row);
    void AdvColumnGridMouseWheelDown(TAdvStringGrid* sender);
    void AdvColumnGridMouseWheelUp(TAdvStringGrid* sender);

    // From Execute: normal state, the launching window (a TForm, told when this one goes), shown.
    void ShowReport(void* item);
    void RefreshReport();
    void RebuildReport();
    void ClearReport();
    void LoadAccounts();

    // Read-outs for the owner and the tests.
    records::AccountPairRecord* CurrentPair() const { return currentPair_; }
    const std::vector<records::ReportEntry*>& ShownReports() const { return shown_; }
    int WindowStatus() const { return status_; }
    CApReport* Adapter() const { return adapter_.get(); }
    CAPRptFilterManager* FilterManager() const { return filter_.get(); }
    // <CommonLib>/OrderInitialSetup/FastOrderReport.ini.
    static std::string ModeSettingsPath();

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();
    void PlaceCloseButton();
    void SetUpReport();
    void TearDownReport();
    void LoadSystemColors();
    void LoadModeSettings();
    void SaveModeSettings();
    void SelectReportBoard();
    void LoadReportRows();
    bool RowMatches(records::ReportEntry* report) const;
    bool MatchesCurrentAccount(records::ReportEntry* report) const;
    void OrderNotice(WPARAM kind, LPARAM record);
    void ReportChanged(LPARAM record);
    void FitClientWidth();
    void ShowReportCounts();
    void FreeRows();
    void ShowOrderDetails(records::ReportEntry* report);
    void Wheel(int delta, bool& handled);
    bool LinkUp() const;

    int reportNo_ = ReportNumber;
    int status_ = 0;
    records::AccountPairRecord* currentPair_ = nullptr;
    QPointer<QObject> launcher_;
    HWND launcherHandle_ = 0;
    std::vector<records::ReportEntry*> shown_;
    std::vector<std::unique_ptr<TOrdRptExt>> rows_;
    // What the adapter shows: the row wrappers, in the order of the shown reports.
    std::unique_ptr<TList> rowList_;
    std::unique_ptr<TList> accountPairs_;
    std::vector<void*> orderAccounts_;
    std::vector<void*> accountGroups_;
    std::vector<void*> accountLeaders_;
    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TOrderConfigInterface> orderConfig_;
    std::unique_ptr<COrderCfgTypeCover> cfgCover_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::unique_ptr<CApReport> adapter_;
    std::unique_ptr<CAPRptFilterManager> filter_;
    bool setUp_ = false;
    bool openedTicketDetails_ = false;
    std::string lastTrace_;
};
