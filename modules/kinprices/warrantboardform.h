// TWarrantBoardForm: the related-quote window "相關報價". For one underlying it shows, in one grid,
// the warrants on it (view 1), a text page of its properties, information and state (view 2) or
// the stock futures on it (view 3). Its symbol comes from the saved state, Execute and the window
// link; only an active window (shown, or the host's WM_USER+5 with bit 4) registers symbols and
// takes quotes. Grid layout, paging, colours, hints and clicks are in warrantboardform_views.cpp.
#pragma once

#include "common/records/recordtypes.h"
#include "mdichild/mdichild.h"
#include "platform/ui/advstringgrid.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class TBitBtn;
class TPanel;
class TMemIniFile;
class TStockWarrant;
class TStream;
class TSymbol;
class TSyncCtrl;
class TTickBeat;
class TTwFutdsUseObj;
struct TPageManager;
struct TSyncItem;
struct TWMKey;

namespace records {
struct TQuoteSymbolRecord;
} // namespace records

class TWarrantBoardForm : public TMDIChild {
public:
    explicit TWarrantBoardForm(TComponent* owner);
    ~TWarrantBoardForm() override;

    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* Panel1 = nullptr;
    TPanel* Panel2 = nullptr;
    TBitBtn* Button1 = nullptr;
    TBitBtn* Button2 = nullptr;
    TBitBtn* Button3 = nullptr;
    TBitBtn* Button4 = nullptr;
    // The views' menu: "權證", "相關", "股票期貨". It belongs to no control, so nothing opens it;
    // its items' handlers are what the saved state, Execute and DisplayChange switch views with,
    // and the first two carry the check mark of the view last chosen through them.
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;
    QAction* N3 = nullptr;

    // Views: the pop-up menu's items.
    void N1Click();
    void N2Click();
    void N3Click();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void AdvColumnGrid1ClickCell(TAdvStringGrid* sender, int row, int col);
    void AdvColumnGrid1DblClickCell(TAdvStringGrid* sender, int row, int col);
    void AdvColumnGrid1GetAlignment(TAdvStringGrid* sender, int row, int col, TAlignment& h, TVAlignment& v);
    void AdvColumnGrid1GetCellColor(TAdvStringGrid* sender, int row, int col, unsigned state, TCellBrush& brush,
                                    TCellFont& font);
    void AdvColumnGrid1GridHint(TAdvStringGrid* sender, int row, int col, std::string& hint);
    void MDIChildResize();
    // The paging keys (Home, End, Up, Down); true when the key was one of them.
    bool MDIChildShortCut(int key);
    void ShortCutEvent(TWMKey* key, bool* handled);

    void SetSymbol(const records::TSymbolKey& key);
    void Refresh();
    void LoadState(TStream* stream);
    void SaveState(TStream* stream);
    void LoadState(const TMemIniFile& ini);
    void SaveState(TMemIniFile& ini) const;
    // The window's outer place and size: its MDI frame's while it is an MDI child.
    void SetOuterBounds(int left, int top, int width, int height);
    // DisplayChange: 1, 2 or 3 switch views, then the layout is done again and the form shown.
    void DisplayChange(int view);
    // The stock-futures finder's board data arrived.
    void OnFuturesBoard();

    // Read by tests and the module.
    int View() const { return FView; }
    bool Active() const { return FActive; }
    records::TQuoteSymbolRecord* CurrentRecord() const { return FRecord; }
    const records::TSymbolKey& CurrentKey() const { return FKey; }
    const std::string& SectionName() const { return FSection; }
    int SortField() const { return FSortField; }
    bool SortAscending() const { return FSortMode; }
    TPageManager& Pager() { return *FPager; }
    const std::vector<records::TQuoteSymbolRecord*>& ShownWarrants() const { return FWarrants; }
    const std::vector<records::TQuoteSymbolRecord*>& StockFutures() const { return FFutures; }
    const std::vector<std::string>& PropTexts() const { return FProps; }
    const std::vector<std::string>& InfoTexts() const { return FInfos; }
    const std::vector<std::string>& StateTexts() const { return FStates; }
    TStockWarrant& Warrants() { return *FStockWarrant; }
    TSyncCtrl* Sync() const { return FSync.get(); }
    int UnitAlign() const { return FUnitAlign; }
    int SortSwitch() const { return FSortSwitch; }
    // The text a cell shows for a price or a volume value (views 1 and 3).
    static std::string VolumeText(double value);

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    // No part of the host sends the activity notice: a window that is shown is active.
    void showEvent(QShowEvent* event) override;

private:
    void MDIChildCreate();
    void MDIChildDestroy();
    void HandleChanged(HWND oldHandle, HWND newHandle);
    void OnSyncData(TSyncItem* item);
    void OnWarrantsChanged();
    void QuoteNotice(WPARAM wParam, LPARAM lParam);
    // Active: the shown list is registered and rendered; inactive: every registration goes and
    // the current record is forgotten.
    void SetActive(bool active);
    void ReadTexts(const records::TSymbolKey& key);
    void ReadInfos();
    void SelectFutures(records::TQuoteSymbolRecord* record);

    // Registrations of a shown list under the window's handle.
    void RegisterList(const std::vector<records::TQuoteSymbolRecord*>& list);
    void CloseList(const std::vector<records::TQuoteSymbolRecord*>& list);

    // warrantboardform_views.cpp
    void ClearGrid();
    void Layout();
    void RenderWarrants();
    void RenderWarrantTitle();
    void RenderFuturesTitle();
    void RenderFuturesRows();
    void RenderLines();
    void WarrantRow(int row, records::TQuoteSymbolRecord* record);
    void FuturesRow(int row, records::TQuoteSymbolRecord* record);
    void PriceCells(int row, records::TQuoteSymbolRecord* record);
    void EmptyRow(int row, int cols);
    void FitColumns();
    void CheckColumns();
    void PageTo(int page);
    std::string LineText(const std::vector<std::string>& items) const;
    std::string UnitLine();
    TColor PriceColor(records::TQuoteSymbolRecord* record, int col);

    int FView = 1;
    bool FActive = false;
    records::TQuoteSymbolRecord* FRecord = nullptr;
    records::TSymbolKey FKey{};
    std::unique_ptr<TSymbol> FSymbol;
    std::unique_ptr<TPageManager> FPager;
    std::string FSection = "Mode1";
    std::vector<records::TQuoteSymbolRecord*> FWarrants;
    std::vector<records::TQuoteSymbolRecord*> FFutures;
    std::vector<std::string> FProps;
    std::vector<std::string> FInfos;
    std::vector<std::string> FStates;
    std::unique_ptr<TSyncCtrl> FSync;
    std::string FFontName = "Tahoma";
    int FFontPixels = 12;
    std::unique_ptr<TStockWarrant> FStockWarrant;
    int FUnitAlign = 0;
    std::array<int, 6> FWidths{};
    bool FSortMode = false;
    bool FListCopied = false;
    int FSortField = 331;
    std::unique_ptr<TSymbol> FHintSymbol;
    int FSortSwitch = 0;
    std::unique_ptr<TTwFutdsUseObj> FFinder;
    std::unique_ptr<TTickBeat> FTick;
    HWND FRegistered = 0;
    // The last traces of the related lines and of the stock futures, so that each change is
    // traced once.
    std::string FLinesTrace;
    std::string FFuturesTrace;
    bool FDestroyed = false;
};
