// TFormCateData: the board grid form that each page frame holds. It shows one board page at a
// time: the page's title decides the board kind, the kind decides which board content object
// supplies the rows, and the page's column list decides the columns. Its members spread over
// several sources by what they do:
//   formcatedata.cpp          the bars' control table, construction, creation and destruction,
//                             outside bindings, callbacks
//   formcatedata_board.cpp    board switch and the category boxes
//   formcatedata_rows.cpp     row layout, registrations, paging, quote updates, grid events
//   formcatedata_notices.cpp  window messages, quote notices, board requests and refills
//   formcatedata_cells.cpp    cell texts, colours and the cell writers
//   formcatedata_columns.cpp  column sets, headers and grid fonts
//   formcatedata_sizing.cpp   row fitting and header layout on resize
//   formcatedata_boardobjects.cpp  the alert, reserve and warrant hooks and the easy board
//   formcatedata_panels.cpp   the bars above the grid per board kind
//   formcatedata_loaders.cpp  the board-kind loaders and the content objects' change reports
//                             (what each kind loads is its loader's: boardloaders.h)
//   formcatedata_underlyings.cpp  the underlying boxes and the category table of the
//                             stock-futures and 2018 boards
//   formcatedata_options.cpp  the T boards: the strike window, the field columns of each side,
//                             fitting, paging, the link records and the session buttons
//   formcatedata_strikeboard.cpp  the strike board (one strike across the contract months)
//   formcatedata_selfboard.cpp  the self-edited boards' store, insert and delete, the stock
//                             selection and the cloud profile page
//   formcatedata_search.cpp   the symbol the symbol search chose: shown on a board that lists it
#pragma once

#include "mdichild/mdichild.h"
#include "modules/tickerwall/fontrecord.h"
#include "modules/tickerwall/shared/pagemanager.h"
#include "modules/tickerwall/shared/tickerwalltitle.h"
#include "platform/ui/menus.h"
#include "platform/ui/mousebutton.h"

#include "common/contracts/tilebankentries.h"

#include <QtCore/QPoint>
#include <QtCore/QPointer>

#include <array>
#include <functional>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QMenu;
class QTimer;
class TAdvColumnGrid;
class TStaleBanner;
class TAdvStringGrid;
class TBdContentForm;
class TBillboard;
class TComboBox;
class TContentObj;
class TFutSpread;
class TFormEasyBoard;
class TFuture2018;
class TGroupHead;
class TLabel;
class TLibInfo;
class TList;
class TOptSym;
class TWarnObj;
class TOption;
class TOptionChain;
class TPanel;
class TQuoteCalculator;
class TRegisterObj;
class TReserveSymbol;
class TSpeedButton;
class TBitBtn;
class TBookKeepInterface;
class TBoardLoader;
class TBoardPageControl;
class TBoardTableItem;
class TStockInfos;
class TStockState;
class TStream;
class TStrings;
class TStrikePrefsInterface;
class TSyncCtrl;
class TSymbol;
struct TBoardColumn;
struct TCellBrush;
struct TCellFont;
struct TStrikePrefsItem;
struct TWMKey;
struct tagSyncOrderData;
namespace records {
struct AccountPairRecord;
struct TQuoteSymbolRecord;
} // namespace records
// The form's alert, reserve and warrant objects (formcatedata_boardobjects.cpp).
struct TFormBoardObjects;
struct TFormBoardObjectsDeleter {
    void operator()(TFormBoardObjects* objects) const;
};
// The content objects of the board kinds the form loads itself (formcatedata_loaders.cpp).
struct TFormKindContents;
struct TFormKindContentsDeleter {
    void operator()(TFormKindContents* contents) const;
};
// What a T board's fills keep between fills of one chain (formcatedata_options.cpp).
struct TOptionFillCache;
struct TOptionFillCacheDeleter {
    void operator()(TOptionFillCache* cache) const;
};

// One entry per quote field id: where the field is shown and which fields change with it.
struct ColumnMapEntry {
    std::int32_t FieldId = 0;
    char Key[20] = {};
    std::int32_t Column = -1;
    std::int32_t Column2 = -1;
    std::uint8_t Shown = 0;
    std::uint8_t DependentCount = 0;
    std::int16_t Dependents[20] = {};
};

// A pop-up menu command as the board keeps it: its check mark, visibility and tag.
using TBoardMenuItem = TMenuItem;

// A change list of a quote notice: the fields it changed.
struct TFieldChangeList {
    std::int32_t Kind = 0;
    std::vector<std::int16_t> Ids;
};

using TSymbolList = std::vector<records::TQuoteSymbolRecord*>;

inline constexpr int kColumnMapSize = 552;
inline constexpr int kRowStampCount = 10001;

class TFormCateData : public TMDIChild {
public:
    explicit TFormCateData(TComponent* owner);
    ~TFormCateData() override;

    // ---- controls ----
    // Client-aligned; its Tag is the kind of the board the next BuildBoard builds.
    TAdvColumnGrid* AdvColumnGrid1 = nullptr;
    TPanel* Panel1 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TSpeedButton* SpeedButton3 = nullptr;
    TLabel* Label4 = nullptr;
    TLabel* LabelInfo = nullptr;
    TBitBtn* Button6 = nullptr;
    TBitBtn* Button7 = nullptr;
    TLabel* Label1 = nullptr;
    TSpeedButton* SpeedButton1 = nullptr;
    TSpeedButton* SpeedButton2 = nullptr;
    TSpeedButton* SpeedButton4 = nullptr;
    TSpeedButton* SpeedButton5 = nullptr;
    TComboBox* cmbAccount = nullptr;
    TBitBtn* btnFilter = nullptr;
    TBitBtn* btnStoreSelf = nullptr;
    TPanel* Panel3 = nullptr;
    // The PROFILE groups as tabs (PageIsButton): one tab a group, "TabSheet<group>", tagged with
    // the group's number, all as wide as the widest caption and 10 pixels.
    TBoardPageControl* PageControl1 = nullptr;
    int ProfileTabWidth = 0;
    void PageControl1Change();
    TPanel* Panel5 = nullptr;
    TLabel* Label7 = nullptr;
    TBitBtn* Button4 = nullptr;
    TPanel* Panel4 = nullptr;
    TSpeedButton* SpeedButton8 = nullptr;
    TSpeedButton* SpeedButton9 = nullptr;
    TBitBtn* ButtonStrikeTune = nullptr;
    TPanel* PanelDayNight_O = nullptr;
    TSpeedButton* cbtDay_O = nullptr;
    TSpeedButton* cbtNight_O = nullptr;
    TLabel* LabelOptionCall = nullptr;
    TLabel* LabelOptionPut = nullptr;
    TPanel* PanelDayNight_F = nullptr;
    TSpeedButton* cbtDay_F = nullptr;
    TSpeedButton* cbtNight_F = nullptr;
    TComboBox* ComboBoxLevel1 = nullptr;
    TPanel* Panel7 = nullptr;
    TComboBox* ComboBox3 = nullptr;
    TComboBox* ComboBox4 = nullptr;
    TLabel* Label11 = nullptr;
    TSpeedButton* SpeedButton7 = nullptr;
    TPanel* Panel6 = nullptr;
    TLabel* Label5 = nullptr;
    // The tool bar of the tool-bar layout (Global2 1): the six group buttons, the alarm set-up,
    // the column and font editors and the self-edited board editor.
    TPanel* Panel2 = nullptr;
    TSpeedButton *SpeedButton30 = nullptr, *SpeedButton31 = nullptr, *SpeedButton32 = nullptr, *SpeedButton33 = nullptr,
                 *SpeedButton34 = nullptr, *SpeedButton35 = nullptr;
    TSpeedButton *SpeedButton18 = nullptr, *SpeedButton19 = nullptr, *SpeedButton20 = nullptr, *SpeedButton21 = nullptr;
    // A group button picks the group of its place (0 to 5) in ComboBox1.
    void SpeedButton30Click(TComponent* sender);
    // The vertical scroll bar of the strike board: only its state is kept here.
    bool ScrollBar1Visible = false;

    // The pop-up menu commands the board reads and checks.
    TBoardMenuItem N11{"隱藏換頁"}, N16{"使用滾軸"}, N17{"單擊連動商品"}, N18{"雙層底色"}, N19{"固定小數位數"};
    TBoardMenuItem N22{"單格底線"}, N23{"整列底線"}, N24{"單格框線"}, N25{"整列框線"}, N26{"不提示"};
    TBoardMenuItem N28{"對稱排列"}, N29{"同向排列"};
    TBoardMenuItem N110{"最小", false, true, 0}, N210{"較小", false, true, 1}, N32{"中", false, true, 2},
        N41{"較大", false, true, 3}, N51{"最大", false, true, 4};
    TBoardMenuItem NormalBoard{"基本看盤", true};

    // ---- the grid's pop-up menu and its commands (formcatedata_menu.cpp) ----
    std::unique_ptr<TPopupMenu> PopupMenu1;
    TBoardMenuItem N1{"資料重整"}, N2{"編輯欄位"}, N3{"字型設定"}, N4{"預設字型"}, N6{"設定自選股"}, N10{"技術分析"},
        N12{"警示設定"}, N13{"警示回報"}, N14{"加入自選股"}, N21{"欄位更新顯示"}, N27{"欄位排列"}, N30{"加入搶價下單"},
        N31{"欄位間距"}, MIDDE{"啟動DDE"}, MIExcel{"匯出DDE檔案"}, MISave{"報價轉檔"}, FocusBoard{"焦點看盤"},
        HighlightBoard{"微秒看盤"};
    TBoardMenuItem MenuLine1{"-"}, MenuLine2{"-"}, MenuLine3{"-"}, MenuLine4{"-"};
    // The most symbols the board's DDE service may serve (999: no limit; 0 hides the DDE items)
    // and TrendLab's entry with the host.
    std::int32_t DdeLimit = 999;
    void* TrendLabInfo = nullptr;
    // The grid's current cell: the one under the pop-up menu or the last click.
    int CurrentRow = 0;
    int CurrentCol = 0;
    bool EasyBoardShown() const;
    void BuildPopupMenu();
    void PopupMenu1Popup();
    // The menu at a point of the grid's own coordinates (its cell becomes the current one).
    void ShowBoardMenu(int x, int y);
    // The easy board's grid opens the same menu; its symbol is the easy board's selection.
    void RouteEasyBoardMenu(TFormEasyBoard* easy);
    // The symbol of the current cell: the call or the put of a T board's row by its side, a
    // strike board column's record, a list row's record; none on the header and the centre.
    records::TQuoteSymbolRecord* CurrentSymbol() const;
    // ---- clicks and double clicks (formcatedata_clicks.cpp) ----
    // The call/put chooser of a T board's strike column: the row's call (N7) and put (N8).
    std::unique_ptr<TPopupMenu> PopupMenu2;
    TBoardMenuItem N7{"買權"}, N8{"賣權"}, N20{"取消"};
    // Screen points of the last left press: the chooser's place and ChordDeal's.
    QPoint PopupPoint, ClickPoint;
    bool SortDescending = false;
    // The view's window link the board publishes through (null outside a view).
    virtual TSyncCtrl* SyncLink();
    records::TQuoteSymbolRecord* SymbolAtCell(int row, int col) const;
    void AddSymbolItems(TSyncCtrl* sync, records::TQuoteSymbolRecord* record, int boardIndex);
    // The board's TileBank index (-1 without it), its rows handed to TileBank when it has one.
    int BoardIndexForLink();
    void AdvColumnGrid1ClickCell(int row, int col);
    void AdvColumnGrid1DblClickCell(int row, int col);
    // Whether the symbol's best bid (or ask) is all market orders: its market flag is set and
    // field 36 and the side's size hold the same positive count; a side without values is not.
    // The cells show "市價" for it and a double click orders at it.
    static bool BestIsAllMarketOrders(TSymbol& symbol, bool bid);
    void AdvColumnGrid1MouseDown(TMouseButton button, int x, int y);
    void PopMenuPutCallClick(TMenuItem* item);
    void SortRowsByField(TSymbolList& list, int fieldId, bool ascending);
    // The header's double click: the rows by the column's field, the other way each time.
    void SortBoardByColumn(int col);
    // The bars' set-up (alerts, self-edited board), alert report and ranking refresh buttons.
    void Button6Click();
    void Button7Click();
    // "設定自選股": the self-edited board's editor (an empty board on other boards).
    void N6Click();
    void SpeedButton3Click();
    void N1Click();
    void N2Click();
    void N3Click();
    void N4Click();
    void N10Click();
    void N11Click();
    void N14Click();
    void N16Click();
    // "啟動DDE"/"停止DDE": starts or stops the board's DDE service (formcatedata_export.cpp).
    virtual void MIDDEClick();
    // TrendLab through the host with the symbol's launch lines (and the board's index when it
    // has one); nothing for a symbol whose code may not go into a launch list.
    bool LaunchTrendLab(records::TQuoteSymbolRecord* record, int boardIndex);
    // ---- links, the window's handle, the cloud group and the stock-state hints ----
    // "單擊連動商品" / "雙擊連動商品": whether a double instead of a single click links.
    void N17Click();
    // The form's window has a new handle: the underlying's quote registration, the exchange,
    // relation, account and utility notices and the reserve queries move to it.
    void MDIChildHandleChanged(HWND oldHandle, HWND newHandle);
    // The reserve queries of the board's account pair on for the new window, then off for the
    // old one (the order library counts them per account).
    void MoveReserveQueries();
    // The chart window a TECHLINE board embeds (null while there is none).
    virtual TForm* EmbeddedChartForm() const { return ChartForm.data(); }
    // A key on the chart board goes to the chart window's own short-cut handler, when it has one;
    // the handled flag is the chart's answer.
    void HandKeyToChart(const TWMKey& key, bool& handled);
    // Hands the board's symbols to the embedded chart (0x87D2, wParam 2) with the record's
    // place among them, then shows the chart board; false without chart or symbol.
    bool HandBoardToChart(records::TQuoteSymbolRecord* record);
    // The cloud group's own editor page.
    virtual void OpenCloudProfileSetup() { ShowCloudProfileForm(); }
    // The PROFILE group the editor starts on: the active tab or ComboBox1's.
    int SelfBoardGroup() const;
    // The position order prefill of a reserve row (item 0x30002): false without reserve data.
    bool BuildPositionPrefill(int row, records::TQuoteSymbolRecord* record, tagSyncOrderData& prefill);
    // The reserve board's rows in the order of a field, the way the header's double click asks.
    void SortReserveRows(int fieldId, bool ascending);
    // A click while DDE runs selects what the click links: a side, a row or a cell.
    void SelectDdeRange(int row, int col);
    // The stock state of a symbol and the note lines the last hint read from it.
    std::unique_ptr<TStockState> StockState;
    std::vector<std::string> TextList;

    // ---- the board's kind ----
    // The loader of the kind shown, and of any kind: each made on first use from the kind
    // table (boardloader.cpp) and kept while the form lives.
    TBoardLoader& Loader() const;
    TBoardLoader& LoaderOf(int kind) const;
    // Whether the kind shown is a T board (calls, strikes, puts) or the strike board.
    bool IsTBoard() const;
    bool IsStrikeBoard() const;

    // ---- the frame's side ----
    // Switches the form to the board of the title (the frame has put the title's kind into the
    // grid's Tag first).
    virtual void BuildBoard(TBoardTitle* title);
    // Takes the frame's titles (in page order) and makes sure each position has a column list.
    void SetUserColumnSets(TList* titles);
    // The INDUSTRY board's launch parameter: selects the category with that id.
    void SelectCategoryById(std::int32_t categoryId);
    // The host's short-cut keys for the board (paging, menu keys).
    virtual void MDIChildShortCut(TWMKey* key, bool* handled);
    // The symbol chosen in the symbol search typed into the board: its row on the board shown
    // when it lists the symbol, else on the category that lists it, else on the first board of
    // the window whose kind lists such symbols (a stock on 產業類股, a futures contract on 期貨,
    // an option on 選擇權); the board stays as it was when none does. Whether it was shown.
    bool ShowChosenSymbol(records::TQuoteSymbolRecord* record);
    // Whether the board's rows (or a T board's calls and puts) hold the record.
    bool ListsSymbol(const records::TQuoteSymbolRecord* record) const;
    // A list board's page that holds the record, with its row chosen.
    void ShowRowOf(const records::TQuoteSymbolRecord* record);
    // On a T board: the option's strike row, the window scrolled to it when it is not shown.
    void ShowStrikeRowOf(const records::TQuoteSymbolRecord* record);
    // The chosen symbol is on the board now (its row shown), or on none.
    void ChosenSymbolShown(records::TQuoteSymbolRecord* record);
    void ChosenSymbolMissed(records::TQuoteSymbolRecord* record);
    // Asks the shown board's content object for its board contents.
    virtual void RegisterBoard();

    void MDIChildCreate();
    void MDIChildDestroy();
    void MDIChildResize();

    // The board shown.
    TBoardTitle* CurrentTitle = nullptr;
    std::string BoardKey;
    std::int32_t BoardKind = -1;
    std::int32_t PageIndex = 0;

    // The column list of each page index (TBoardColumn records owned by the form).
    TList* Columns[MaxBoardPages] = {};
    // The frame's titles, copied by SetUserColumnSets, and their number.
    TList* Titles = nullptr;
    std::int32_t PageCount = 0;
    // The warrant list the frame last handed over for the warrant board (symbol records), and
    // whether a search has handed one over at all (an empty one then means nothing matched).
    TList* WarrantList = nullptr;
    bool WarrantListReceived = false;
    static constexpr const char* NoWarrantMatchedText = "沒有符合搜尋條件的權證";

    // Settings the frame copies in (or read at creation).
    bool Launched = false;
    std::uint8_t StateRestored = 0;
    std::int32_t DataMode = 0;
    std::int32_t PotenialityTime = 0;
    bool SystemManager = false;
    std::int32_t PageIsButton = 0;
    bool ExportToExcel = false;
    std::int32_t Global2 = 0;
    std::int32_t MaxRegSymCount = 500;
    std::int32_t WatchRegSym = 0;
    bool CloudProfileOn = false;
    bool WheelScroll = true;
    bool ChartEnabled = false;
    std::string OptionCombo1;
    std::string OptionCombo2;
    std::uint8_t EasyBoardPaging = 0;
    // [System] of System/TickerWall.ini, read again by every restore of a saved view.
    bool UseChordDeal = false;
    bool FastOrderUse = true;
    bool N11Visible = true;
    std::int32_t DblClickOrder = 0;
    bool SignalKBar = false;
    // The user column file's double-click choice (QBDBCLICKSET DBCLICK).
    bool DblClickSet = false;
    // The stock-information column (TRADEINFO) in front of the restored columns.
    bool StockInfoColumn = false;
    // Cell hints on the grid; a saved view may have turned them off.
    bool GridHintOn = true;
    // The saved state of the form the chart board embeds, kept as it came until that form
    // takes it, so that a restore followed by a save hands it on unchanged.
    std::string ChartState;
    void SaveChartState(TStream& stream) const;
    void RestoreChartState(TStream& stream);
    // The large-font preset of a first run (the display settings fill it).
    virtual void ApplyLargeFontPreset();

    // ---- data model ----
    std::array<std::unique_ptr<ColumnMapEntry>, kColumnMapSize> ColumnMap;
    std::int32_t ColumnSpacing = 0;
    std::int32_t ColumnCount = 0;
    std::vector<std::uint32_t> RowStamps = std::vector<std::uint32_t>(kRowStampCount, 0);
    std::uint8_t FieldCue = 3;
    std::uint8_t OptionSort = 2;
    bool OptionPainted = false;
    double BoardTime = 0;
    std::array<std::int32_t, MaxBoardPages> Combo1Index{};
    std::array<std::int32_t, MaxBoardPages> Combo2Index{};
    std::array<std::uint8_t, MaxBoardPages> FloatZero{};
    std::vector<FontRecord> Fonts;
    std::string AppRootDir;
    bool FirstShow = true;
    bool PutCallPending = false;
    bool ChordDealBusy = false;
    bool ProfileLinkPending = false;
    std::uint32_t NightSession = 0;
    std::uint32_t FutNightSession = 0;
    // The other session's board of the 2018 futures (1) and option (2) underlying shown: its
    // category-table item and the board itself; null when the underlying has none.
    TBoardTableItem* BoardTableItem1 = nullptr;
    TBoardTableItem* BoardPair1 = nullptr;
    TBoardTableItem* BoardTableItem2 = nullptr;
    TBoardTableItem* BoardPair2 = nullptr;
    std::int32_t CountdownNow = 0;
    // Timer2: the ranking board's one-second countdown tick, a window timer on the platform
    // clock; on from creation, stopped by the countdown itself.
    static constexpr std::uintptr_t kTimer2Id = 2;
    void SetTimer2Enabled(bool enabled);
    bool Timer2Enabled() const { return timer2On_; }

    // Record wrappers, re-attached to whatever record is being read.
    std::unique_ptr<TSymbol> WorkSymbol, WorkSymbol2, WorkSymbol3, Underlying;
    std::unique_ptr<TFutSpread> WorkSpread;
    std::unique_ptr<TOptSym> WorkOptSym;
    std::unique_ptr<TOption> WorkOption;
    // The option rows' figures: each option resolved once, each refresh priced in one pass.
    std::unique_ptr<TOptionChain> OptionChain;
    // The formula engine the boards' formula columns read through (made on "0", no record).
    std::unique_ptr<TQuoteCalculator> Calculator;
    std::unique_ptr<TStockInfos> StockInfos;
    std::unique_ptr<TGroupHead> GroupHead;
    std::unique_ptr<TBillboard> Billboard;

    // Content objects (created on first use, except the four 2018 ones and Register).
    std::unique_ptr<TRegisterObj> Register;
    // The band that marks the board's prices as not live (owned by the grid).
    TStaleBanner* StaleMark = nullptr;
    std::unique_ptr<TFuture2018> Future2018, FutStk2018, Option2018, OptStk2018;
    std::unique_ptr<TContentObj> GroupContent, CmeContent, IntFutureContent, QrxFutContent, NewFutureContent,
        QuorOptionContent, EurexOptionContent, TwOtcContent, TwftContent, TwfxFutdsContent;

    // Row lists: records owned by the quote library.
    TSymbolList RowItems, RegList, RegListOld, ChainSymbols, CallSymbols, PutSymbols, UnderlyingRegList,
        UnderlyingRegListOld, AlarmItems;
    // The reserve board's row symbols (owned by the form's board objects), one per row of RowItems.
    std::vector<TReserveSymbol*> ReserveRows;
    // The reserve rows as last written to the debug output.
    std::string lastReserveTrace_;
    // The reserve rows kept, greyed, through the order link's outage until the chosen account's
    // positions are in again.
    bool ReserveStale = false;
    std::vector<void*> Billboards;
    // The billboard opened for the form's window.
    void* ShownBillboard = nullptr;
    // Strike texts with one record each.
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> StrikeTexts;

    // The paging record of the list boards.
    TPageManager ScrollHelper;

    // ---- outside libraries (null when missing) ----
    HMODULE TileBankModule = 0;
#define TILEBANK_FIELD(type, name) tilebank::type name = nullptr;
    TILEBANK_ENTRIES(TILEBANK_FIELD)
#undef TILEBANK_FIELD
    HMODULE AlarmModule = 0;
    void* AlarmEntries[5] = {};
    HMODULE LayoutKitModule = 0;
    void* LayoutKitExecute = nullptr;
    HMODULE CellWrightModule = 0;
    void* CellWrightExecute = nullptr;
    void* CellWrightRegister = nullptr;
    std::unique_ptr<TStrikePrefsInterface> StrikePrefsLink;
    HMODULE ChordDealModule = 0;
    void* ChordDealExecute = nullptr;

    // ---- callbacks handed to other parties ----
    static void OnLanguageChanged(void* form);
    static void OnTileBankNotice(void* form, std::int32_t code, std::intptr_t data, std::intptr_t extra);
    static void OnRegisteredSymbol(records::TQuoteSymbolRecord* record, std::int32_t extra, std::uint32_t counter,
                                   void* form);
    static void OnStrikePrefsChanged(TStrikePrefsItem* record, void* form);
    static void OnContentChanged(std::int32_t value, std::int32_t type, void* form);
    static void AddToList(records::TQuoteSymbolRecord* item, void* list);
    static void AddDefineToCombo(struct tagQBDefineStruct* define, void* combo);

    // ---- small operations ----
    // 1 for a missing list; 3 (list untouched) for a mode other than 0 to 2; else 0.
    static int FreeListItems(TList* list, int mode);
    void ClearGridCells(TAdvStringGrid* grid, bool keepHeader);
    void ClearComboBox(TComboBox* combo);
    void AutoSizeGrid(TAdvStringGrid* grid, int spacing);
    static bool IsValueUnset(std::int32_t value)
    {
        return value == -1;
    }

    // ---- board switch and categories ----
    void SetRowItemCount(int count);
    void ComboBox1Change();
    void ComboBox1Select();
    void ComboBox2Change();
    void ComboBoxLevel1Change();
    // The second box back on the page's saved item when the first box is on its saved one
    // (else on its first item), then its change.
    void RestoreSubCategory();
    // ---- paging and keys (formcatedata_keys.cpp) ----
    // The grid one screen left (1) or right (2).
    void SpeedButton1Click();
    void SpeedButton2Click();
    // One page back (4, 7) or forward (5, the page counter): the easy board's pages while it
    // shows; nothing on the option boards, which scroll their strikes.
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton7Click();
    void Label1Click();
    void PageBy(int step);
    // The wheel: the strike window on the option boards, the pages elsewhere.
    void GridWheel(int delta, bool& handled);
    // The self-edited board's row under the cursor goes (formcatedata_selfboard.cpp).
    virtual void DeleteProfileRow();
    // Clicks the menu item of a field cue (1..5) and applies it.
    void SetFieldCue(int cue);

    // ---- rows ----
    virtual void LayoutRows(bool doRegister);
    void FillRow(records::TQuoteSymbolRecord* record, int row, bool fromGrid, void* rowData,
                 const TFieldChangeList* changes);
    void SymbolUpdated(records::TQuoteSymbolRecord* record, std::int32_t notice, std::uint32_t counter);
    // Quote updates mark rows for a refill; the refills run together on the next refresh tick,
    // at most once a frame (kRefreshTickMs) however often a row's symbol trades, and no later: a
    // refill marked a frame or more after the last ran soon after the notices being handled.
    // Rows scrolled out of view wait until they are scrolled in.
    static constexpr unsigned kRefreshTickMs = 33;
    bool RefreshPending() const
    {
        return !pendingRefills_.empty();
    }
    void FlushRefills();
    void ShowPageNumber(int page, int pageCount);
    void PageChanged();
    void PageOverflow(int direction, bool& cancel);
    // Empties the grid's rows from row on: no objects, no stamps, no texts.
    void EmptyRowsFrom(int row);
    virtual void RefreshRows();
    // Every row's stamp back to 0: the next update refills each row.
    void ClearRowStamps();
    bool ScrollMode() const
    {
        return N16.Tag != 0;
    }

    // ---- notices and refills ----
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override;
    virtual void OnQuoteNotice(WPARAM wParam, LPARAM lParam);
    virtual void FillOptionMonths();
    // The product and month boxes over the middle of the grid, the side captions either side.
    void CenterOptionHeader();
    void RegisterUnderlying(records::TQuoteSymbolRecord* option);
    void CloseUnderlying();

    // ---- cells ----
    std::string GetCellText(records::TQuoteSymbolRecord* record, int fieldId);
    void GetCellColors(TAdvStringGrid* grid, int blockStart, records::TQuoteSymbolRecord* record, TCellFont& font,
                       TCellBrush& brush, int column, int row);
    std::string FormatAmountText(records::TQuoteSymbolRecord* record, double value);
    static void AppendCreditMarks(const std::string& item, std::string& buffer);
    void UpdateFieldCell(TAdvStringGrid* grid, int side, bool volume, void* rowObject,
                         records::TQuoteSymbolRecord* record, int fieldId, int row);
    void UpdateRowCells(records::TQuoteSymbolRecord* record, int firstColumn, const TFieldChangeList* changes,
                        TAdvStringGrid* grid, int row);
    // One side of a T board row as the chain's refresh writes it: UpdateRowCells' texts, with the
    // quote cells whose record did not change left as they are.
    void FillChainRowCells(records::TQuoteSymbolRecord* record, int firstColumn, int row);
    void AdvColumnGrid1GetAlignment(int row, int column, int& hAlign);
    void AdvColumnGrid1GetCellColor(int row, int column, TCellBrush& brush, TCellFont& font);
    // The grid's current row on a board of symbol rows, grounded so that the chosen row shows
    // (the grid's own selection stays hidden unless DDE runs); selected tells a shown selection.
    void MarkChosenRow(int row, int column, bool selected, TCellBrush& brush) const;
    void AdvColumnGrid1StockFormat(int row, int column, bool& first, bool& second);

    // ---- columns and fonts ----
    void LoadFieldDefine(const std::string& section, TList* list);
    void LoadUserColumns(int pageIndex);
    void ClearColumnList(int pageIndex, TList* keep);
    void ApplyColumnSet(TList* list, bool notify, bool replace);
    void SetColumnHeaders(TAdvStringGrid* grid, TList* list, int count);
    void SetStatusColumnHeaders(TAdvStringGrid* grid, TList* list, int count);
    void LoadFonts();
    void SaveFonts();
    void ClearFonts()
    {
        Fonts.clear();
    }
    // The grid's font from the kind's record; withDialog lets the user edit the record first.
    void ApplyGridFont(TAdvStringGrid* grid, bool withDialog);
    static bool FontStyleHas(int styles, int bit)
    {
        return (styles >> bit) & 1;
    }
    // The grid font the cells are painted with.
    struct GridFont {
        std::string Name;
        int Size = 9;
        std::int32_t Color = 0xFFFFFF;
        bool Bold = false, Italic = false, Underline = false, StrikeOut = false;
    } CellFont;

    // The option bar's side captions in the user's language (TongueBox 3877 and 3878), then the
    // board again; run when the language changes.
    virtual void ApplyOptionLabels();
    virtual void OnTileBankChange(std::int32_t code, std::intptr_t value);
    // The change reports of the content objects (the rows of the boards filled by this form).
    virtual void ContentSymbolsChanged(std::int32_t kind);
    virtual void ContentCategoriesChanged(std::int32_t kind);
    virtual void ContentAccountsChanged(std::int32_t kind);
    // The content objects of the kinds loaded here, each made on first use and kept until the
    // form goes.
    TFormKindContents& KindContents();
    // The saved underlying lists of the four 2018 boards, one section each ("Future2018",
    // "FutStk2018", "Option2018", "OptStk2018"), one "exc:type:group:id=text" line per
    // underlying. Import adds the lines whose board PriceLink holds; export writes at most
    // maxItems lines and is false for any other section.
    void Import2018Underlyings(const std::string& section, const TStrings& lines);
    bool Export2018Underlyings(const std::string& section, TStrings& lines, int maxItems);
    TFuture2018* Content2018(const std::string& section) const;
    // ---- underlyings of the stock-futures and 2018 boards (formcatedata_underlyings.cpp) ----
    TSpeedButton* SpeedButton6 = nullptr;
    TSpeedButton* SpeedButton17 = nullptr;
    TLabel* Label9 = nullptr;
    TLabel* Label10 = nullptr;
    void ComboBox3Select();
    void ComboBox4Change();
    // The typed text of the 2018 stock boards looked up in their category table (Enter).
    void SearchBoardTable();
    void SpeedButton6Click();
    void SpeedButton17Click();
    // The category table's picks: (category, child) of the table's own copies.
    void PickFutureTableItem(TBoardTableItem* item, TBoardTableItem* child);
    void PickOptionTableItem(TBoardTableItem* item, TBoardTableItem* child);
    // Keeps ComboBox3 as the recent underlyings: the record's item to the top, or a new one.
    void AddRecentUnderlying(void* record, const std::string& text);
    // The shown text of a 2018 underlying: "NULL" without one.
    static std::string UnderlyingText(const TBoardTableItem* item, const TBoardTableItem* pair, bool withGroup);
    // The form the shared category table calls back; null when it has gone.
    static TFormCateData* TableOpener();
    // The content object of a 2018 kind; null for any other kind.
    TFuture2018* Content2018Of(int kind) const;
    // The board content list of the stock-futures board, made on first use, owned by the form.
    TBdContentForm* ContentForm = nullptr;
    virtual void ApplyBoardMode();
    virtual void UpdatePageSwitchBar();
    // Lays the bars above the grid out for the board kind (formcatedata_panels.cpp): the
    // tool-bar layout when Global2 is 1, the classic one otherwise.
    virtual void LayoutPanels();
    void LayoutToolBar();
    // ---- T boards (formcatedata_options.cpp) ----
    virtual void InitOptionColumnWidths(TList* columnSet);
    virtual void LayoutOptionColumns(TList* columnSet, int order, bool recount = true);
    virtual void LayoutOptionChain();
    virtual void FillOptionChain();
    virtual void LinkOptionChain();
    virtual void LinkAtmPair();
    virtual void FitOptionBoard(bool relayout);
    void FitHeaderWidths(TAdvStringGrid* grid, int spacing);
    // The option bar after a layout: the paging buttons against its right edge, the boxes
    // centred (on the strike board: against the centre column) with the side captions either
    // side, the set-up button left of the call caption, the session pair left of the paging
    // buttons; then Panel4Resize.
    void ArrangeOptionBar();
    // The strike board's side captions over the columns they name: where the bar's arrangement
    // put them (arranged: it just did) unless that is over none of their side's columns (few
    // months, whose columns lie under the boxes), then on the bar's second line over the middle
    // of them. Whether a caption moved. The grid's column widths and horizontal scroll place them
    // again.
    bool PlaceOptionLabels(bool arranged);
    void OptionColumnsMoved();
    // The option and futures bars wrap to a second line when their right-hand controls would
    // run into the boxes (the option bar moves the grid down with it).
    void Panel4Resize();
    void Panel7Resize();
    // Paints a session pair: the active one down and dark, the other raised.
    void PaintSessionPair(TSpeedButton* day, TSpeedButton* night, bool nightActive);
    // The session panels of the classic layout: the futures pair on the category bar (FUTURE,
    // NEWFUTURE, its session pressed again) or on the futures bar (FUTURE2018), the option pair
    // on the option boards.
    void PlaceSessionPanels();
    // The futures pair on the category bar left of the page counter, the counter hidden when the
    // bar has no room for both.
    void PlaceFuturesPairOnCategoryBar();
    // StrikeTexts in ascending order of their strikes as numbers.
    virtual void SortStrikeTexts();
    static std::int64_t StrikeSortKey(const std::string& text);
    // The field columns one field forward (9) or back (8).
    void SpeedButton9Click();
    void SpeedButton8Click();
    // The column order of every board: symmetric (N28) or same direction (N29).
    void N28Click();
    void N29Click();
    // The strike window moved (the scroll bar's position is ScrollBar1Position).
    void ScrollBar1Change();
    // The session buttons of the futures (_F) and option (_O) bars; a null sender repaints.
    void cbtDay_FClick(TComponent* sender);
    void cbtNight_FClick(TComponent* sender);
    void cbtDay_OClick(TComponent* sender);
    void cbtNight_OClick(TComponent* sender);
    // Which session glyph each button shows (ImageList1: 0 day, 1 day active, 2 night, 3 night
    // active).
    int DayGlyph_F = 1, NightGlyph_F = 2, DayGlyph_O = 1, NightGlyph_O = 2;
    void ButtonStrikeTuneClick();
    // ---- the strike board (formcatedata_strikeboard.cpp) ----
    virtual void BuildStrikeBoard();
    // Fills a month column from the option its row 1 holds (a cell is written when its text
    // changed).
    virtual void FillStrikeBoardColumn(int column);

    // The T board's strikes: all of the month (ascending) and the shown window (row r + 1 shows
    // entry r).
    std::vector<std::pair<std::string, records::TQuoteSymbolRecord*>> StrikeTexts2;
    std::int32_t AtmStrike = 0;
    std::int32_t VisibleStrikeRows = 0;
    std::int32_t ScrollPosition = 0;
    std::int32_t ScrollBar1Position = 0;
    std::int32_t ScrollBar1Max = 0;
    records::TQuoteSymbolRecord* AtmCall = nullptr;
    records::TQuoteSymbolRecord* AtmPut = nullptr;
    std::int32_t SideColumnCount = 0;
    std::int32_t FirstFieldColumn = 0;
    std::array<std::int32_t, 100> ColumnWidths{};
    // The option set-up window of StrikeTune (a guarded pointer: the window frees itself).
    HMODULE StrikeTuneModule = 0;
    void* StrikeTuneExecute = nullptr;
    QPointer<TForm> StrikeTuneForm;
    // The stamp slot at a position of RowStamps; null from element 10000 on (that one holds the
    // strike board's centre column): a cell without a stamp always repaints and nothing is
    // written past the stamps, however many columns or months a board has.
    std::uint32_t* RowStamp(std::size_t at)
    {
        return at < kRowStampCount - 1 ? &RowStamps[at] : nullptr;
    }
    // Whether a refill is due for a stamp position and an update counter (and the stamp taken).
    bool TakeStamp(std::size_t at, std::uint32_t counter)
    {
        std::uint32_t* slot = RowStamp(at);
        if (slot && *slot == counter)
            return false;
        if (slot)
            *slot = counter;
        return true;
    }
    virtual void InsertProfileSymbol(LPARAM record);
    // The ranking board's countdown to the billboard's next update, in Label4.
    virtual void UpdateCountdown(bool fromTimer = false);
    virtual void LoadCategoryGlyphs();
    // System/QuoteConfig.ini [Config] PureQuote: the hints leave out the order hand-over.
    virtual void ReadPureQuote();
    bool PureQuote = false;
    // The hint of a cell (empty for none): sorting on the header, what a click or a double click
    // does on a cell, a stock's volumes in shares.
    std::string GridHintText(int row, int col);
    virtual void BindStrikeTune();
    void SetWarrantRows(TList* list, bool received);
    virtual void Load2018Months(int kind);
    // Finds the other session's board of the underlying shown, presses the session button of
    // the board shown and shows the session pair, or hides it when there is no other board.
    void Pair2018Sessions(int kind);
    // The first load of a 2018 board: its underlyings into the box, the months, the rows.
    virtual void Load2018Underlyings(int kind);
    virtual void ReleaseKindHoldings(int kind);
    virtual void ClickFilterButton();
    // ---- self-edited boards and stock selection (formcatedata_selfboard.cpp) ----
    // "匯出自選": the group menu pmnStoreSelf (one item a group, Tag = group + 1) at the right
    // edge and top of btnStoreSelf; an item stores every symbol of the board into its group.
    void btnStoreSelfClick();
    void mnuStoreClick(std::intptr_t tag);
    QMenu* pmnStoreSelf = nullptr;
    // "紅綠選股": the stock-selection page, its result stored as a new selection board.
    void btnFilterClick();
    void cmbAccountChange();
    // The chosen PROFILE group (the active tab's Tag with page-is-button, else ComboBox1's
    // object); negative for none.
    int ProfileGroupIndex() const;
    // The cloud profile page; a change reported there reloads the PROFILE board.
    void ShowCloudProfileForm();
    // The reserve board's rows of the account chosen in cmbAccount (moving the reserve queries
    // to that account).
    virtual void RefreshReserveBoard();
    void TraceReserveRows();
    // NEWPOSITION: the account pairs in cmbAccount, the running reserve queries' pair chosen;
    // any other kind: the box hidden and emptied. Then the reserve rows.
    void ShowAccountSelector(int kind);
    // The account box as wide as its widest account (the accounts' texts are longer than the
    // box's design width), the legend after it.
    void FitAccountBox();
    // The order data store's binding and the account pair list of NEWPOSITION, made on first use.
    void LoadNewPositionAccounts();
    std::vector<records::AccountPairRecord*> AccountItems;
    std::unique_ptr<TBookKeepInterface> BookKeep;
    virtual void EasyBoardSymbolUpdated(records::TQuoteSymbolRecord* record);
    virtual void EasyBoardLoad();
    virtual std::string SignedChangeText(records::TQuoteSymbolRecord* record, int fieldId);
    // The alert board's state text of the condition a row's symbol belongs to.
    virtual std::string GetAlarmStateText(records::TQuoteSymbolRecord* record);
    // A position field of a reserve row (its TReserveSymbol).
    virtual std::string ReserveRowText(void* row, int fieldId);
    // A warrant field (351 to 374); "--" when PriceLink cannot give warrants.
    std::string WarrantFieldText(records::TQuoteSymbolRecord* record, int fieldId);
    // The alert board's object, created and started on first use.
    TWarnObj* StartWarnObj();
    TWarnObj* WarnObject() const;
    // The easy board, created on first use (hidden, filling the client area).
    TFormEasyBoard* EnsureEasyBoard();
    TFormEasyBoard* EasyBoard() const;
    // The halt, resume and note lines of a symbol's hint; empty when it has none.
    virtual std::string GetStockStateText(records::TQuoteSymbolRecord* record);

    // Whether a pointer names a grid form that lives now (message 1041 carries one in wParam).
    static bool IsLiveForm(const void* form);

    // Shows a board-level message box once per process for a library that is missing or will
    // not load (the host may open many boards).
    static void ReportLibraryOnce(const std::string& text);

    // ---- display settings (formcatedata_display.cpp) ----
    // The pop-up menu's display items: two-tone rows, fixed decimals, the update marks, the
    // column spacing and the call/put menu's "取消".
    void N18Click();
    void N19Click();
    void N22Click();
    void N23Click();
    void N24Click();
    void N25Click();
    void N26Click();
    void N01Click(TBoardMenuItem* item);
    void N20Click() { }
    void AdvColumnGrid1DrawCell() { }
    // The update-mark item of a style ticked alone, the style stored and the cell frames
    // switched for it.
    void PickFieldCue(int style);
    // The glyph file each group button shows now ("" for none).
    std::array<std::string, 6> GroupGlyphs;

    // ---- board modes and the easy board (formcatedata_modes.cpp) ----
    struct TBoardModeValue {
        std::string Name = "Normal";
        std::int32_t First = 1;
        std::int32_t Second = 2;
    } BoardMode;
    void SetBoardKind(std::int32_t kind);
    bool SupportsEasyBoard() const;
    bool IsEasyBoardActive() const;
    void NormalBoardClick(TBoardMenuItem* sender);
    void OnEasyBoardSettings(TFormEasyBoard* easyBoard, bool firstChanged, bool secondChanged);
    void OnEasyBoardPage(TFormEasyBoard* easyBoard);
    void OnEasyBoardOverflow(TFormEasyBoard* easyBoard, int direction);
    void OnEasyBoardClick(TFormEasyBoard* easyBoard, records::TQuoteSymbolRecord* record);
    void OnEasyBoardPriceDblClick(TFormEasyBoard* easyBoard, records::TQuoteSymbolRecord* record, int fieldId);
    void N30Click();
    void SpeedButton21Click();
    void SpeedButton18Click();
    // The K-bar chart window a TECHLINE board embeds (form class "TFormKBar", through the host's
    // library information), made when the chart is allowed; its state goes through the chart
    // module's own ExportParam and ImportParam.
    TLibInfo* ChartInfo = nullptr;
    QPointer<TForm> ChartForm;
    void SetChartEnabled(bool on);
    void EnsureChartForm();
    // Hands saved chart bytes to the chart window; nothing without a live one.
    void LoadChartState(TStream& stream);

    // ---- export, DDE links and link sheets (formcatedata_export.cpp) ----
    // The board's DDE server name: the quote account's two texts, upper-cased.
    char DdeName[64] = {};
    // The selection colour that shows the DDE state: clMaroon while DDE runs, else clNone.
    std::int32_t DdeSelectionColor = -1;
    void BuildDdeName();
    // A sender that is the form itself only refreshes the DDE name and state.
    void MIDDEClick(const void* sender);
    void MISaveClick();
    void MIExcelClick();
    void AdvColumnGrid1ChangeTextWhenDrop(TComponent* sender, int row, std::string& text, int column);
    // Drags a cell's text (ChangeTextWhenDrop's) out of the grid as a copy.
    void StartCellDrag(int column, int row);
    // A press and a move past the drag distance on the grid drags the pressed cell.
    void InstallCellDrag();
    // Seams of the outside world, each replaceable (tests): the save dialogs (1 the export's,
    // 2 the link sheet's; false when cancelled), whether the desktop has a program for
    // workbooks, and opening a file with it.
    using TSaveDialogRunner = std::function<bool(TFormCateData& form, int dialog, std::string& file, int& filterIndex)>;
    static TSaveDialogRunner& SaveDialogRunner();
    static std::function<bool()>& WorkbookHandlerProbe();
    static std::function<bool(const std::string& file)>& WorkbookOpener();

protected:
    // GetCellText of any cell but a figure of the option chain's open refresh.
    std::string QuoteCellText(records::TQuoteSymbolRecord* record, int fieldId);
    // The category table below a box, calling back pick of this board.
    void OpenBoardTable(TComboBox* below, void (TFormCateData::*pick)(TBoardTableItem*, TBoardTableItem*));
    // The shared category table forgets this board (it goes).
    void LeaveBoardTable();
    void ShowBoardOfKind(WPARAM wParam, std::int32_t kind);
    void ClearColumns();
    void LoadTileBankSettings();
    void ApplyFieldCueMenu();
    void ApplyOptionSortMenu();
    void ApplyColumnSpacingMenu();
    void BindTileBank();
    void BindOutside(const char* file, const char* missing, const char* broken, HMODULE& module,
                     std::initializer_list<std::pair<const char*, void**>> entries);
    void ApplyFontToGrid(const FontRecord& record);
    std::string ComboTextToUtf8(const std::string& text) const;
    TList* ShownColumns() const;
    TBoardColumn* HeaderColumn(int column) const;
    int GridClientHeight() const;
    void RowRefill(int row, records::TQuoteSymbolRecord* record);

    bool created_ = false;
    bool timer2On_ = false;
    // Set while a bar wraps, whose own height change comes back as a resize.
    bool wrappingBars_ = false;
    bool optionColumnsMoved_ = false;
    std::array<int, 2> optionLabelLefts_{};
    // The rows whose column 0, 1 or 3 object is a record, for the quote updates of the list
    // boards; built again whenever the grid's objects have changed.
    const std::vector<int>& RowsShowing(records::TQuoteSymbolRecord* record);
    std::unordered_map<const void*, std::vector<int>> rowIndex_;
    std::uint64_t rowIndexGeneration_ = ~std::uint64_t(0);
    // A refill waiting for the refresh tick: the row, the block (0, or the put side's first
    // column of a T board), the record the block showed when it was marked, and what to write
    // (the whole block, or the fields the notices changed).
    struct PendingRefill {
        records::TQuoteSymbolRecord* Record = nullptr;
        bool Whole = false;
        std::vector<std::int16_t> Ids;
    };
    void MarkRefill(int row, int side, records::TQuoteSymbolRecord* record, const TFieldChangeList* changes);
    void ArmRefreshTick();
    bool RowInView(int row) const;
    std::map<std::pair<int, int>, PendingRefill> pendingRefills_; // by (row, side)
    // The tick follows the display, not the market's clock: a Qt timer on real time.
    QTimer* refreshTimer_ = nullptr;
    std::int64_t lastFlushMs_ = 0; // the platform clock when the refills last ran (0: never)
    std::unique_ptr<TFormBoardObjects, TFormBoardObjectsDeleter> boardObjects_;
    std::unique_ptr<TFormKindContents, TFormKindContentsDeleter> kindContents_;
    std::unique_ptr<TOptionFillCache, TOptionFillCacheDeleter> optionFill_;
    TOptionFillCache& OptionFill();
    // The record whose cells are being written (a row's block, a strike board column): the
    // working symbol is loaded for it once, not once a cell (CellsOfRecord).
    records::TQuoteSymbolRecord* cellsRecord_ = nullptr;
    class CellsOfRecord {
    public:
        CellsOfRecord(TFormCateData& form, records::TQuoteSymbolRecord* record);
        ~CellsOfRecord() { form_.cellsRecord_ = saved_; }
        CellsOfRecord(const CellsOfRecord&) = delete;
        CellsOfRecord& operator=(const CellsOfRecord&) = delete;

    private:
        TFormCateData& form_;
        records::TQuoteSymbolRecord* saved_;
    };
    TFormBoardObjects& BoardObjects();
    // The loader a kind gets (the kind table's; tests put their own in its place).
    virtual std::unique_ptr<TBoardLoader> MakeLoader(int kind);
    // Destroyed first: a loader may reach the form's members as it goes.
    mutable std::map<int, std::unique_ptr<TBoardLoader>> loaders_;
};
