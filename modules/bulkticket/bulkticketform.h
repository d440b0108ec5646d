// TBulkTicketForm: the batch order window. Prepared orders wait in boxes (lettered boxes "A" to
// "Z", and when the order settings' PacketOrderType asks for them the chase box of orders to
// re-price and the box of orders made from reserves); the tabs show one page of boxes at a time
// and the grid, drawn by the batch report adapter, shows the rows of the box whose tab is active.
// Other windows drop orders into the boxes with WM_BOOKKEEPBATCHADD; BookKeep keeps the boxes in
// its batch files, which the window loads at every settings application and at BookKeep's batch
// notice, and saves before a dirty reload and at teardown. The members spread over
// bulkticketform.cpp (set-up, boxes, tabs, navigation and the batch delete),
// bulkticketform_grid.cpp (the grid's events), bulkticketform_summary.cpp (the counts and
// amounts under the grid), bulkticketform_send.cpp (sending a box's checked rows),
// bulkticketform_import.cpp (the workbook import behind "匯入" and "設定") and
// bulkticketform_editors.cpp (the editors, the grid's pop-up menu, the font and the colours).
#pragma once

#include "mdichild/mdichild.h"
#include "common/contracts/fontnotices.h"
#include "common/contracts/ordernotices.h"
#include "platform/core/winmessages.h"
#include "platform/ui/advstringgrid.h"

#include <QtCore/QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class QComboBox;
class COrderCfgTypeCover;
class TApBatchReport;
class TBitBtn;
class TBookKeepInterface;
class TLabel;
class TList;
class TOrderConfigInterface;
class TOrderForm;
class TPageControles;
class TCustomPageControles;
class TPanel;
class TStream;
class TMemoryStream;
class TTabSheetes;
class TTicketKitInterface;
class TUpDown;
class QMenu;
struct TTabStyleHead;
struct TWMKey;

namespace records {
struct ReportEntry;
struct TAG_BULKTICKETDATA;
struct TBatchData;
struct TModDelRequest;
struct TQuoteSymbolRecord;
struct TSymbolKey;
} // namespace records

// Sent to the form with the font chosen in TypeFace's dialog (lParam the dialog's TFontNotice).
inline constexpr UINT WM_BULKTICKETFONT = WM_USER + 34; // 1058

class TFont;
class TBulkTicketForm;

// The editor a batch grid cell opens.
enum class TBatchCellEditor { None, DropDownList };

class TBulkTicketForm : public TMDIChild {
public:
    explicit TBulkTicketForm(TComponent* owner, std::int16_t sideFilter = 2);
    ~TBulkTicketForm() override;

    TPanel* Panel1 = nullptr;
    TPageControles* PageControl1 = nullptr;
    TTabSheetes* TabSheet1 = nullptr;
    TPanel* PanelTabs = nullptr;
    TPageControles* PageControles1 = nullptr;
    TTabSheetes* TabSheetes1 = nullptr;
    TTabSheetes* TabSheetes2 = nullptr;
    TTabSheetes* TabSheetes3 = nullptr;
    TTabSheetes* TabSheetes4 = nullptr;
    TTabSheetes* TabSheetes5 = nullptr;
    TTabSheetes* TabSheetes6 = nullptr;
    TTabSheetes* TabSheetes7 = nullptr;
    TTabSheetes* TabSheetes8 = nullptr;
    TBitBtn* btnPageControlUp = nullptr;
    TBitBtn* btnPageControlDown = nullptr;
    TAdvColumnGrid* advGridBatch = nullptr;
    TUpDown* LeftRightGrid = nullptr;
    TPanel* PanelBtn = nullptr;
    TPanel* AmountPanel = nullptr;
    TLabel* Label1 = nullptr;
    TLabel* LabelTotalSum = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TLabel* LabelStock = nullptr;
    TLabel* LabelBits = nullptr;
    TLabel* LabelFuture = nullptr;
    TLabel* LabelOption = nullptr;
    TLabel* LabelIntFut = nullptr;
    TPanel* panelButton = nullptr;
    TBitBtn* btnPageUp = nullptr;
    TBitBtn* btnPageDown = nullptr;
    TBitBtn* btnBatchDelete = nullptr;
    TBitBtn* btnBulkTicket = nullptr;
    TBitBtn* btnSetMultipleArticle = nullptr;
    TBitBtn* btnConditionOrder = nullptr;

    // Bound handlers.
    void btnPageControlUpClick(TComponent* sender);
    void btnPageControlDownClick(TComponent* sender);
    void PageControles1Change(TCustomPageControles* sender);
    // False while the order link is off line; else shows the active tab's box and its
    // select-all button.
    bool PageControles1ChangeEx(TCustomPageControles* sender);
    void advGridBatchButtonClick(TAdvStringGrid* grid, int col, int row);
    void advGridBatchCheckBoxClick(TAdvStringGrid* grid, int col, int row, bool state);
    void advGridBatchGetAlignment(TAdvStringGrid* grid, int row, int col, TAlignment& hAlign, TVAlignment& vAlign);
    void advGridBatchMouseMove(TAdvStringGrid* grid, int x, int y);
    void LeftRightGridClick(TComponent* sender, int button);
    void advGridBatchMouseWheelDown(TAdvStringGrid* grid, bool& handled);
    void advGridBatchMouseWheelUp(TAdvStringGrid* grid, bool& handled);
    // The buttons the sending, import and delete drafts fill.
    void BitBtn1Click(TComponent* sender);
    void BitBtn2Click(TComponent* sender);
    void btnPageUpClick(TComponent* sender);
    void btnPageDownClick(TComponent* sender);
    void btnBatchDeleteClick(TComponent* sender);
    void btnBulkTicketClick(TComponent* sender);

    // The module frame's hooks.
    void ImportParam(TStream* params);
    void ExportParam(TStream* params);
    void ShortCutEvent(TWMKey* key, bool* handled);

    void InitForm(TBookKeepInterface* bookKeep, bool singleLine);
    void ReadSettings(TStream* params);
    void ReloadBatchData(bool clearFirst);
    std::string GetOwnerKey() const;
    void ClearBoxRows();
    void RestoreChasePrices();
    void SaveAndClear();
    void LayoutTabs(int direction);
    void SelectBatchKind();
    void ShowCurrentBox();
    void RefreshCurrentBox();
    void AddOrderToBox(const TBatchAddRequest* request);
    void DestroyForm();
    // Mode 1 recounts the shown box; any other mode adds the one row to the counters.
    void RefreshSummaries(int mode, records::TAG_BULKTICKETDATA* row = nullptr);
    void ShowCountSummary(int mode, records::TAG_BULKTICKETDATA* row);
    // The VKN mode's quantities over every box and the amount of the shown one.
    void ShowVKNSummary();
    // The amount of the shown box as it is shown ("1,234,567", "--").
    std::string ActiveBoxAmount() const;
    const std::int32_t* Counters() const { return counts_; }

    // ---- box navigation, select-all, batch delete and report rows ----
    void ToggleSelectAll();
    bool IsSelectAll();
    // Puts the header button of that select-all state into the cell (nothing without a grid).
    void ShowSelectAllButton(TAdvStringGrid* grid, bool state, int col, int row);
    // A chase row (with an order report) or an inventory row (without), appended unchecked to its
    // box, whose tab becomes the active one.
    void AddReportRow(TOrderForm* ticket, void* inventoryItem, records::ReportEntry* report);
    bool IsInventoryItemInBox(void* item) const;

    // ---- the spreadsheet import (bulkticketform_import.cpp) ----
    // Imports a workbook (mode 1); any other mode does nothing.
    void ImportFile(int mode, const std::string& path);
    // Hands one converted order to its box through the batch-add message (both sides); true only
    // when the box took the row (a form that shows one side only refuses the other's rows).
    bool AddImportedRow(char box, TOrderForm* ticket);
    // What the last import's summary said ("" when it showed none), and the workbook dialog's
    // result of the last BitBtn2Click.
    const std::string& LastImportSummary() const { return lastImportSummary_; }
    bool FileChosen() const { return fileChosen_; }
    // The folder the workbook dialog opens on when no workbook is stored (the user's home).
    static std::string DefaultImportFolder();
    // A file dialog filter of the class library's form ("name|patterns|...") as the dialog's
    // names ("name (*.a *.b)").
    static std::vector<std::string> DialogFilters(const std::string& filter);

    // ---- editors, pop-up menu and appearance (bulkticketform_editors.cpp) ----
    void advGridBatchGetEditorType(TAdvStringGrid* grid, int col, int row, TBatchCellEditor& editor);
    bool FillTimeInForceCombo(TAdvStringGrid* grid, records::TAG_BULKTICKETDATA* row);
    void advGridBatchComboChange(TAdvStringGrid* grid, int col, int row, int itemIndex, const std::string& text);
    void advGridBatchComboObjectChange(TAdvStringGrid* grid, int col, int row, int itemIndex, const std::string& text,
                                       void* object);
    void advGridBatchCanEditCell(TAdvStringGrid* grid, int row, int col, bool& canEdit);
    // The drop-down list of the time-in-force editor and its selected item.
    const std::vector<std::string>& TimeInForceItems() const { return tifItems_; }
    int TimeInForceIndex() const { return tifIndex_; }
    // A click on a time-in-force cell that may be edited drops its list down over the cell; the
    // item chosen goes into the row's ticket and the cell. False (nothing opened) for any other
    // cell. The open list, or null.
    bool OpenTimeInForceList(int col, int row);
    QComboBox* TimeInForceList() const;
    // "字型設定": TypeFace's font dialog over the board's font.
    void N2Click(TComponent* sender);
    // "回報轉檔": saves the grid's texts as .xlsx, an RTF table (.doc) or a web page (.htm).
    void N3Click(TComponent* sender);
    // Writes the grid as the save dialog's filter index would (1 .xlsx, 2 .doc, 3 .htm).
    bool SaveGridAs(const std::string& file, int filterIndex);
    void ApplyFontMessage(TFontNotice* request);
    bool ApplyBoardFontChange(int kind);
    void ApplyColours();
    bool CreateConfigBindings();
    void CreateTicketKitBinding();
    // The grid's pop-up menu ("字型設定", "回報轉檔").
    QMenu* PopupMenu1() const { return popupMenu_; }

    // ---- sending ----
    // Sends one row of the shown box (the row's own send button), when it is checked.
    void SendBatchFromList(int index);
    // Hands one row to BrokerLink's open batch: a re-pricing for the chase box (tag 17), else a
    // new order of the row's ticket times the multiplier. False only without a row or ticket;
    // code, when given, takes BrokerLink's answer.
    bool SendRow(records::TAG_BULKTICKETDATA* row, int boxTag, std::int32_t multiplier, std::int32_t* code = nullptr);
    // The auto-clear choice and the confirmation list's multiplier of the last send that got as
    // far as the list (tests read them).
    std::int32_t LastMultiplier() const { return lastMultiplier_; }
    // A reload or a clear that arrived while a send was running, run once it is over.
    bool ReloadPending() const { return pendingReload_ || pendingClear_; }
    // The embedded form's hot keys: Ctrl+2, Ctrl+E, Ctrl+R while the host says status 4.
    void SendKey(std::uint16_t key, bool ctrlHeld);
    void ApplyColors();

    // Read-outs for the embedding window and the tests.
    std::int16_t SideFilter() const { return sideFilter_; }
    int BatchKind() const { return batchKind_; }
    int TabPage() const { return tabPage_; }
    int PageCount() const;
    int LettersPerPage() const { return 8 - SpecialBoxes(); }
    bool ChaseBoxOn() const { return chaseOn_; }
    bool InventoryBoxOn() const { return inventoryOn_; }
    bool Dirty() const { return dirty_; }
    bool Sending() const { return sending_; }
    void SetSending(bool on) { sending_ = on; }
    TList* CurrentBox() const { return currentBox_; }
    TList* Box(int key) const;
    records::TBatchData* Boxes() const { return boxes_.get(); }
    bool SelectAll(int key) const;
    TApBatchReport* Adapter() const { return adapter_.get(); }
    HMODULE TypeFaceHandle() const { return typeFace_; }
    // The first price a chase row's ticket had before its first price change, or "".
    std::string SavedFirstPrice(TOrderForm* ticket) const;
    // The change dialog; TicketKit's CreateModDelOrderForm unless replaced.
    std::function<std::int32_t(records::TModDelRequest*)> ChangeDialog;
    // The quote symbol of a price change; PriceLink's FindSymbol unless replaced.
    std::function<records::TQuoteSymbolRecord*(const records::TSymbolKey*)> SymbolLookup;
    // Takes a destroyed ticket's saved first price with it.
    void ForgetTicket(TOrderForm* ticket);
    // The font dialog of TypeFace; false when the library or its entry is missing.
    bool OpenFontDialog();
    // How many font choices came back from TypeFace's dialog (WM_BULKTICKETFONT).
    int FontNotices() const { return fontNotices_; }
    // The caption the select-all header button was last given.
    const std::string& SelectAllCaption() const { return selectAllCaption_; }

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

private:
    void FormCreate();
    int SpecialBoxes() const { return (chaseOn_ ? 1 : 0) + (inventoryOn_ ? 1 : 0); }
    bool LinkUp() const;
    TTabSheetes* Sheet(int position) const;
    int ActiveBoxKey() const;
    TList* EnsureBox(int key);
    void FreeRow(records::TAG_BULKTICKETDATA* row);
    bool Admits(char side) const;
    void AddChaseRows(const TBatchChaseRequest* request);
    void AddInventoryRows(WPARAM wParam, LPARAM lParam);
    void RunSelectAll(int col, int row);
    void ChangePrice(records::TAG_BULKTICKETDATA* row);
    void LoadTypeFace();
    void ReleaseTypeFace();
    // Waits for a running send to end before rows are freed.
    void WaitForSendEnd();
    void TraceShownBox();
    // The box key the summaries take from the active tab's caption.
    int SummaryBoxKey() const;
    // Rows of a send's list stay alive until the send is over; one freed meanwhile waits here.
    void DropRow(records::TAG_BULKTICKETDATA* row);
    // The common road of both sends: the accounts checked, the list shown, the batch handed over,
    // the box cleared. all: every checked row, last first; else the one row at index.
    void SendRows(bool all, int index);
    // Shows a message unless the order data store's message flag says one is showing already.
    void GuardedMessage(HWND owner, const std::string& text, const std::string& caption);
    void EndSend();

    std::unique_ptr<TApBatchReport> adapter_;
    TBookKeepInterface* bookKeep_ = nullptr;
    bool ownsBookKeep_ = false;
    std::unique_ptr<TOrderConfigInterface> orderConfig_;
    std::unique_ptr<COrderCfgTypeCover> cfgCover_;
    std::unique_ptr<TTicketKitInterface> ticketKit_;
    std::unique_ptr<records::TBatchData> boxes_;
    std::map<int, bool> selectAll_;
    std::map<TOrderForm*, std::string> firstPrices_;
    std::vector<std::string> stockTif_, futureTif_, foreignTif_;
    const TTabStyleHead* tabStyle_ = nullptr;
    HMODULE typeFace_ = 0;
    int tabPage_ = 0;
    int batchKind_ = 16;
    std::int16_t sideFilter_ = 2;
    TList* currentBox_ = nullptr;
    bool singleLine_ = false;
    bool chaseOn_ = false;
    bool inventoryOn_ = false;
    bool initialised_ = false;
    bool gridChanged_ = false;
    bool sending_ = false;
    bool dirty_ = false;
    bool tabsLaidOut_ = false;
    std::int32_t counts_[11] = {};
    std::int32_t lastMultiplier_ = 1;
    bool pendingReload_ = false;
    bool pendingReloadClear_ = false;
    bool pendingClear_ = false;
    std::vector<records::TAG_BULKTICKETDATA*> doomedRows_;
    std::function<void(TAdvStringGrid*)> savedResize_;
    std::string lastTrace_;
    std::string selectAllCaption_;
    int fontNotices_ = 0;
    bool fileChosen_ = false;
    std::string lastImportSummary_;
    std::vector<std::string> tifItems_;
    int tifIndex_ = -1;
    QPointer<QComboBox> tifList_;
    QMenu* popupMenu_ = nullptr;
};

// The module's param stream: the settings text the settings dialog last wrote.
TMemoryStream& BulkTicketParams();
