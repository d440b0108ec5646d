// TTReportForm: the order desk "委託成交回報", the trader's list of the day's orders and fills. The
// orders show newest first, live, with status, filled and remaining quantity and the reason of a
// rejection; the fills under their own tab, the accounts' positions (庫存) under a third, with
// their average cost, the quote's last price (the window follows the positions' quotes) with the
// unrealised profit at it, and the day's realised profit from the fills, re-read on every fill,
// position notice and quote of a position's symbol. Stock holdings ticked there go whole to the
// batch window's 庫存 box (庫存轉批次), where the broker's batch setting gives it one. BookKeep
// relays every order notice (WM_USER+1) and the window rebuilds its rows from BrokerLink's order
// report list, for all accounts or the one chosen. The selected order is changed (price or quantity) or cancelled through TicketKit's
// change dialog in report mode (the library routes it to the stock change form, the one-order
// dialog or the general dialog); the window sends only what the dialog confirmed. A price
// change the dialog turns into a delete and a new order leaves the new order in BookKeep's
// re-entry queue: it goes once the server has taken the delete (TReentryWatch). 全部刪單 cancels
// every working order shown, after one confirmation. The columns' widths, the tab and the
// account are kept in the param stream of the view (and of WholeTicket's state file).
//
// WholeTicket hosts the window below its order form: it creates it with ChildCreate, re-parents
// and sizes it, hands it its param stream and sends it its messages: 1031 and 1045 refresh the
// list, 1049 re-reads the accounts, 1059 (the container's size preset changed) lays it out again,
// 1051 (a password request) is left to the order form; the others are taken and ignored.
#pragma once

#include "mdichild/mdichild.h"
#include "modules/reportform/reentrywatch.h"
#include "platform/core/winmessages.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TAdvStringGrid;
class TBitBtn;
class COrderCfgTypeCover;
class TBookKeepInterface;
class TComboBox;
class TLabel;
class TMenuItem;
class TPageControl;
class TPanel;
class TPopupMenu;
class TStream;
class TStrings;
class TOrderForm;
class TTicketKitInterface;

namespace records {
struct AccountRecord;
struct EntrustRecord;
struct ReportEntry;
struct ReserveRecord;
struct SymbolRecord;
struct TModDelRequest;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

class TTReportForm : public TMDIChild {
public:
    // The tabs.
    static constexpr int OrdersTab = 0;
    static constexpr int FillsTab = 1;
    static constexpr int PositionsTab = 2;

    // One row of the 庫存 tab: an account's position in one symbol on one side (a stock per trade
    // method, its cash whole lots and odd shares together), its average cost and its unrealised
    // profit at the last price (NaN without one), and the day's realised profit of its holding
    // (cash shares, credit, the contract), NaN when the point value is unknown. A holding closed
    // during the day keeps a row of quantity 0 and side 0 for its realised profit. The quantity
    // shows in lots when it is whole lots, else in shares.
    struct TPositionRow {
        std::string Account;
        std::string Symbol;
        std::string Kind; // 現股 融資 融券 期貨 選擇權
        char Side = 'B';
        std::int64_t Quantity = 0; // shares of a stock, contracts
        std::int32_t Unit = 1; // shares a lot; 1 for contracts
        double AverageCost = 0;
        double LastPrice = 0;
        double Unrealised = 0;
        double Realised = 0;
        std::int32_t Decimals = 0;
        // A stock holding's reserve, order symbol and quote, which BookKeep turns into the
        // holding's closing tickets for the batch window; null elsewhere.
        records::ReserveRecord* Reserve = nullptr;
        records::SymbolRecord* OrderSymbol = nullptr;
        records::TQuoteSymbolRecord* Quote = nullptr;
    };

    explicit TTReportForm(TComponent* owner);
    ~TTReportForm() override;

    TPanel* PanelTop = nullptr;
    TComboBox* cbbAcct = nullptr;
    TBitBtn* BtnChangePrice = nullptr;
    TBitBtn* BtnChangeQty = nullptr;
    TBitBtn* BtnCancel = nullptr;
    TBitBtn* BtnCancelAll = nullptr;
    TBitBtn* BtnToBatch = nullptr;
    TLabel* LabelCount = nullptr;
    TPageControl* PageControl1 = nullptr;
    TAdvStringGrid* GridOrders = nullptr;
    TAdvStringGrid* GridFills = nullptr;
    TAdvStringGrid* GridPositions = nullptr;
    TPanel* PanelStatus = nullptr;

    void cbbAcctChange(TComponent* sender);
    void BtnChangePriceClick(TComponent* sender);
    void BtnChangeQtyClick(TComponent* sender);
    void BtnCancelClick(TComponent* sender);
    void BtnCancelAllClick(TComponent* sender);
    // The ticked stock holdings of the 庫存 tab, each whole, to the batch window's 庫存 box.
    void BtnToBatchClick(TComponent* sender);
    void PageControl1Change(TComponent* sender);

    // The module frame's calls.
    void ApplyLaunchParams(TStrings* list, const char* data);
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);

    void RefreshOrders();
    // Re-reads the positions of the accounts shown from BrokerLink's reserves.
    void RefreshPositions();
    void LoadAccounts();

    // What the window shows, for the owner and the tests.
    const std::vector<records::ReportEntry*>& ShownOrders() const { return shown_; }
    const std::vector<records::EntrustRecord*>& ShownFills() const { return fills_; }
    const std::vector<TPositionRow>& ShownPositions() const { return positions_; }
    records::ReportEntry* SelectedOrder() const;
    bool SelectOrder(records::ReportEntry* node);
    records::AccountRecord* ShownAccount() const { return account_; }
    TPopupMenu* OrderMenu() const { return menu_.get(); }
    const TReentryWatch& Reentries() const { return reentries_; }
    // The last line of the status bar (what was sent, refused or dropped).
    std::string StatusText() const;

    // The change dialog; TicketKit's CreateModDelOrderForm in report mode unless replaced.
    std::function<std::int32_t(records::TModDelRequest*)> ChangeDialog;
    // The quote record of a symbol; PriceLink's FindSymbol unless replaced.
    std::function<records::TQuoteSymbolRecord*(const records::TSymbolKey&)> QuoteLookup;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class TAction { ChangePrice, ChangeQty, Cancel };

    void FormCreate();
    void FormDestroy();
    void FormResize();
    void PlaceCountLabel();
    void SetUpGrids();
    void OrderNotice(WPARAM kind, LPARAM record);
    void FillOrderRows();
    void FillFillRows();
    void FillPositionRows();
    void FollowQuotes(std::vector<records::TQuoteSymbolRecord*> records);
    void QuoteNotice(WPARAM record, LPARAM kind);
    void TracePositions();
    // The batch window has a 庫存 box to take holdings (the broker's batch setting).
    bool InventoryBoxOn() const;
    std::vector<records::AccountRecord*> ListAccounts() const;
    std::string OrderPriceText(records::ReportEntry* node) const;
    void WatchFills();
    bool Shows(records::ReportEntry* node) const;
    bool Modifiable(records::ReportEntry* node) const;
    void UpdateButtons();
    void ModifySelected(TAction action);
    void Modify(records::ReportEntry* node, TAction action);
    bool SendChange(records::ReportEntry* node, const TOrderForm& ticket, char function);
    void CheckReentry(records::ReportEntry* node);
    void SendReentry(records::ReportEntry* node);
    void CancelAll();
    void ShowStatus(const std::string& text);
    void PopupAt(const QPoint& global);
    bool LinkUp() const;
    std::int32_t RunChangeDialog(records::TModDelRequest* request);
    void DropReentries();
    void TraceRows();
    void TraceFills();

    std::unique_ptr<TBookKeepInterface> bookKeep_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::unique_ptr<COrderCfgTypeCover> orderSettings_;
    std::unique_ptr<TPopupMenu> menu_;
    std::vector<std::unique_ptr<TMenuItem>> menuItems_;
    std::vector<records::AccountRecord*> accounts_;
    records::AccountRecord* account_ = nullptr; // null: all accounts
    std::string savedAccount_; // the account of the param stream until the log-in lists it
    std::vector<records::ReportEntry*> shown_;
    std::vector<records::EntrustRecord*> fills_;
    std::vector<TPositionRow> positions_;
    TReentryWatch reentries_;
    bool setUp_ = false;
    // The link went down: the lists keep the rows they showed, greyed, without the entries
    // behind them (the link retires those), until its day's reports are in again.
    bool stale_ = false;
    bool ReportsIn() const;
    bool dialogOpen_ = false;
    std::string lastTrace_;
    std::string lastListTrace_;
    std::string lastPositionsTrace_;
    std::string lastFillsTrace_;
    std::string lastCombinationTrace_;
    // The quote records of the positions shown, registered with the quote link for this window.
    std::vector<records::TQuoteSymbolRecord*> followed_;
    bool quoteRefreshQueued_ = false;
    int reservesRead_ = 0;
    // The cost of each cash holding's shares from earlier days as last told: once they are sold
    // the server tells it no more, and the day's realised profit still needs it.
    std::map<std::string, double> earlierCosts_;
    // The accounts whose fills make the order link ask for their positions again.
    std::vector<records::AccountRecord*> watched_;
};
