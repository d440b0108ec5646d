// TFormCateData: construction, creation and destruction, the outside libraries it binds and the
// small callbacks other parties call.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/billboard.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/contentobj.h"
#include "modules/tickerwall/future2018.h"
#include "modules/tickerwall/grouphead.h"
#include "modules/tickerwall/registerobj.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "common/bindings/bindingtypes.h"
#include "common/quotes/msgsplitter.h"
#include "common/options/option.h"
#include "common/quotes/symbol.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"

#include <QtWidgets/QScrollBar>

#include <cstring>
#include <mutex>
#include <set>

namespace {

// The grid forms alive now, for checking the form pointers that messages carry.
std::set<const void*>& LiveForms()
{
    static std::set<const void*> forms;
    return forms;
}

// A panel of the header row: no outer bevel, black unless told.
TPanel* MakePanel(TComponent* owner, QWidget* parent, const char* name, TAlign align, int height)
{
    auto* panel = new TPanel(owner, parent);
    panel->SetName(name);
    panel->SetBevelOuter(bvPanelNone);
    panel->SetAlign(align);
    panel->SetHeight(height);
    panel->SetColor(clBlack);
    return panel;
}

TComboBox* MakeCombo(TComponent* owner, QWidget* parent, const char* name, int left, int width)
{
    auto* combo = new TComboBox(owner, parent);
    combo->SetName(name);
    combo->SetBounds(left, 1, width, 22);
    // The black panel's colours are not the box's.
    combo->SetColor(clWindow);
    combo->SetFontColor(clWindowText);
    return combo;
}

TLabel* MakeLabel(TComponent* owner, QWidget* parent, const char* name, const char* caption, int left)
{
    auto* label = new TLabel(owner, parent);
    label->SetName(name);
    label->SetCaption(caption);
    label->SetFontColor(clWhite);
    label->SetTransparent(true);
    label->adjustSize();
    label->SetLeft(left);
    label->SetTop(5);
    return label;
}

TSpeedButton* MakeSpeed(TComponent* owner, QWidget* parent, const char* name, const char* caption)
{
    auto* button = new TSpeedButton(owner, parent);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(0, 1, 22, 22);
    button->SetColor(clBtnFace);
    button->SetFontColor(clBtnText);
    return button;
}

TBitBtn* MakeButton(TComponent* owner, QWidget* parent, const char* name, const char* caption, int width)
{
    auto* button = new TBitBtn(owner, parent);
    button->SetName(name);
    button->SetCaption(caption);
    button->SetBounds(0, 1, width, 22);
    button->SetColor(clBtnFace);
    button->SetFontColor(clBtnText);
    return button;
}

std::string RootPath(const std::string& root, const char* relative)
{
    return IncludeTrailingPathDelimiter(root) + relative;
}

// The library's file is there under the name the settings give or the one the loader maps it to.
bool LibraryPresent(const std::string& path)
{
    if (FileExists(path))
        return true;
    const std::string resolved = plat::ResolveLibraryPath(path);
    return !resolved.empty() && FileExists(resolved);
}

} // namespace

TFormCateData::TFormCateData(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormCateData");
    SetCaption("分類看盤");
    LiveForms().insert(this);
    for (auto& entry : ColumnMap)
        entry = nullptr;

    Panel1 = MakePanel(this, this, "Panel1", alTop, 24);
    ComboBox1 = MakeCombo(this, Panel1, "ComboBox1", 2, 130);
    ComboBox1->SetItems({"台股上市分類", "台股上櫃分類", "台指期貨", "台指選擇權", "台股選擇權", "新加坡期貨"});
    ComboBox1->OnChange = [this](auto*) { ComboBox1Change(); };
    ComboBox1->OnSelect = [this](auto*) { ComboBox1Select(); };
    ComboBox2 = MakeCombo(this, Panel1, "ComboBox2", 134, 150);
    ComboBox2->SetStyle(csDropDownList);
    ComboBox2->OnChange = [this](auto*) { ComboBox2Change(); };
    SpeedButton3 = MakeSpeed(this, Panel1, "SpeedButton3", "更新查詢");
    SpeedButton3->SetBounds(288, 1, 64, 22);
    SpeedButton3->Hide();
    Label4 = MakeLabel(this, Panel1, "Label4", "", 290);
    LabelInfo = MakeLabel(this, Panel1, "LabelInfo", "N:盤下不可空 D:現股當沖 d:現沖先買 X:非信用交易", 300);
    LabelInfo->SetFontColor(clYellow);
    LabelInfo->Hide();
    LabelInfo->SetEnabled(false);
    Button6 = MakeButton(this, Panel1, "Button6", "設定", 40);
    Button7 = MakeButton(this, Panel1, "Button7", "回報", 40);
    Button7->Hide();
    Label1 = MakeLabel(this, Panel1, "Label1", "10/10 ", 0);
    SpeedButton1 = MakeSpeed(this, Panel1, "SpeedButton1", "▲");
    SpeedButton2 = MakeSpeed(this, Panel1, "SpeedButton2", "▼");
    SpeedButton4 = MakeSpeed(this, Panel1, "SpeedButton4", "◀");
    SpeedButton5 = MakeSpeed(this, Panel1, "SpeedButton5", "▶");
    SpeedButton1->OnClick = [this](auto*) { ScrollHelper.SetPage(ScrollHelper.CurrentPage - 1); };
    SpeedButton2->OnClick = [this](auto*) { ScrollHelper.SetPage(ScrollHelper.CurrentPage + 1); };
    SpeedButton4->Hide();
    SpeedButton5->Hide();
    cmbAccount = MakeCombo(this, Panel1, "cmbAccount", 0, 120);
    cmbAccount->Hide();
    btnFilter = MakeButton(this, Panel1, "btnFilter", "紅綠選股", 64);
    btnFilter->Hide();
    btnStoreSelf = MakeButton(this, Panel1, "btnStoreSelf", "匯出自選", 64);
    btnStoreSelf->Hide();

    Panel3 = MakePanel(this, this, "Panel3", alTop, 24);
    Panel5 = MakePanel(this, Panel3, "Panel5", alRight, 24);
    Panel5->SetWidth(160);
    Label7 = MakeLabel(this, Panel5, "Label7", "", 0);
    Button4 = MakeButton(this, Panel5, "Button4", "設定", 40);
    Panel3->Hide();
    Panel4 = MakePanel(this, this, "Panel4", alTop, 25);
    ComboBoxLevel1 = MakeCombo(this, Panel4, "ComboBoxLevel1", 2, 120);
    ComboBoxLevel1->OnChange = [this](auto*) { ComboBoxLevel1Change(); };
    Panel4->Hide();
    Panel7 = MakePanel(this, this, "Panel7", alTop, 25);
    ComboBox3 = MakeCombo(this, Panel7, "ComboBox3", 40, 120);
    ComboBox4 = MakeCombo(this, Panel7, "ComboBox4", 200, 120);
    Label11 = MakeLabel(this, Panel7, "Label11", "", 0);
    SpeedButton7 = MakeSpeed(this, Panel7, "SpeedButton7", "▶");
    Panel7->Hide();
    Panel6 = MakePanel(this, this, "Panel6", alBottom, 24);
    Label5 = MakeLabel(this, Panel6, "Label5", "1234 / 5678 ", 4);
    Panel6->Hide();

    AdvColumnGrid1 = new TAdvColumnGrid(this, this);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    plat::SetAlignOf(AdvColumnGrid1, alClient);
    AdvColumnGrid1->SetColor(clBlack);
    AdvColumnGrid1->SetFixedColor(clBlack);
    AdvColumnGrid1->SetTag(-1);
    AdvColumnGrid1->SetDefaultRowHeight(21);
    AdvColumnGrid1->SetColCount(3);
    AdvColumnGrid1->setFrameShape(QFrame::NoFrame);
    AdvColumnGrid1->setShowGrid(false);
    AdvColumnGrid1->setSelectionMode(QAbstractItemView::NoSelection);
    AdvColumnGrid1->OnGetAlignment = [this](TAdvStringGrid*, int row, int col, TAlignment& h, TVAlignment&) {
        int a = h;
        AdvColumnGrid1GetAlignment(row, col, a);
        h = static_cast<TAlignment>(a);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid*, int row, int col, TGridDrawState, TCellBrush& brush,
                                            TCellFont& font) { AdvColumnGrid1GetCellColor(row, col, brush, font); };

    // Rows scrolled into view get the refills they waited for.
    QObject::connect(AdvColumnGrid1->verticalScrollBar(), &QScrollBar::valueChanged, AdvColumnGrid1, [this] {
        if (RefreshPending())
            ArmRefreshTick();
    });

    Titles = new TList;
    WarrantList = new TList;
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    OnResize = [this] {
        plat::AlignChildren(this);
        MDIChildResize();
    };
    ScrollHelper.Init();
}

TFormCateData::~TFormCateData()
{
    LiveForms().erase(this);
    // The base class raises OnDestroy after this object is gone: the work is done here.
    OnDestroy = nullptr;
    OnResize = nullptr;
    if (created_)
        MDIChildDestroy();
    ClearColumns();
    delete Titles;
    delete WarrantList;
}

void TFormCateData::MDIChildShortCut(TWMKey*, bool*) { }

bool TFormCateData::IsLiveForm(const void* form)
{
    return form && LiveForms().count(form) != 0;
}

void TFormCateData::ReportLibraryOnce(const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        std::lock_guard lock(mutex);
        if (!told.insert(text).second)
            return;
    }
    MessageBox(0, text.c_str(), "ERROR", MB_TOPMOST);
}

void TFormCateData::BindOutside(const char* file, const char* missing, const char* broken, HMODULE& module,
                                std::initializer_list<std::pair<const char*, void**>> entries)
{
    if (module)
        return;
    const std::string path = RootPath(AppRootDir, file);
    if (!LibraryPresent(path)) {
        ReportLibraryOnce(missing);
        return;
    }
    module = LoadLibrary(path.c_str());
    if (!module) {
        ReportLibraryOnce(broken);
        return;
    }
    for (const auto& [name, slot] : entries)
        *slot = GetProcAddress(module, name);
}

void TFormCateData::BindTileBank()
{
#define TILEBANK_CLEAR(type, name) name = nullptr;
    TILEBANK_ENTRIES(TILEBANK_CLEAR)
#undef TILEBANK_CLEAR
    const std::string path = RootPath(AppRootDir, "CommonLib/TileBank.dll");
    if (!LibraryPresent(path))
        return;
    TileBankModule = LoadLibrary(path.c_str());
    if (!TileBankModule)
        return;
#define TILEBANK_BIND(type, name) name = reinterpret_cast<tilebank::type>(GetProcAddress(TileBankModule, #name));
    TILEBANK_ENTRIES(TILEBANK_BIND)
#undef TILEBANK_BIND
    if (RegisterTickerWall)
        RegisterTickerWall(this, &TFormCateData::OnTileBankNotice);
    CloudProfileOn = CloudProfileEnabled ? CloudProfileEnabled() : false;
}

void TFormCateData::MDIChildCreate()
{
    if (created_)
        return;
    created_ = true;
    ScrollBar1Visible = false;
    FirstShow = true;
    ChordDealBusy = false;
    ColumnSpacing = 0;
    MaxRegSymCount = 500;
    WatchRegSym = 0;
    BoardKind = -1;
    CloudProfileOn = false;
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(reinterpret_cast<TLanguageNotice>(&TFormCateData::OnLanguageChanged), this);

    Register = std::make_unique<TRegisterObj>(this, &TFormCateData::OnRegisteredSymbol);
    Register->Watch = WatchRegSym;
    PutCallPending = false;
    WheelScroll = true;
    N16.Visible = false;
    OptionSort = 0;

    // Without a host to ask, the platform's application root.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    AppRootDir = root && *root ? root : plat::AppRoot();
    BoardTime = (23.0 * 3600 + 59 * 60 + 59.059) / 86400.0;
    WorkSymbol = std::make_unique<TSymbol>();
    WorkSymbol2 = std::make_unique<TSymbol>();
    WorkSymbol3 = std::make_unique<TSymbol>();
    Underlying = std::make_unique<TSymbol>();
    WorkSpread = std::make_unique<TFutSpread>();
    WorkSpread->SetSeparator('.');
    StockInfos = std::make_unique<TStockInfos>();
    WorkOptSym = std::make_unique<TOptSym>();
    GroupHead = std::make_unique<TGroupHead>();
    Billboard = std::make_unique<TBillboard>();
    WorkOption = std::make_unique<TOption>();

    for (auto& entry : ColumnMap)
        entry = std::make_unique<ColumnMapEntry>();

    {
        const std::string ini = RootPath(AppRootDir, "System/TickerWall.ini");
        if (FileExists(ini))
            ExportToExcel = TMemIniFile(ini).ReadBool("System", "ExportToExcel", false);
    }

    ScrollHelper.OnChange = [this](TPageManager&) { PageChanged(); };
    ScrollHelper.OnOverflow = [this](TPageManager&, int direction, bool& cancel) { PageOverflow(direction, cancel); };
    BindTileBank();

    BoardKey.clear();
    ReadPureQuote();
    BindOutside("CustomLib/ALARM.DLL", "Not Find ALARM.DLL", "Can not open ALARM.DLL", AlarmModule,
                {{"SetCallAlarmChangeEvent", &AlarmEntries[0]},
                 {"Execute", &AlarmEntries[1]},
                 {"ShowAlarmListForm", &AlarmEntries[2]},
                 {"SetHDSymbol", &AlarmEntries[3]},
                 {"CancelCallAlarmChangeEvent", &AlarmEntries[4]}});
    BindOutside("CustomLib/LayoutKit.DLL", "Not Find LAYOUTKIT.DLL", "Can not open LAYOUTKIT.DLL", LayoutKitModule,
                {{"Execute", &LayoutKitExecute}});
    BindOutside("CustomLib/CellWright.dll", "Not Find CellWright.dll", "Can not open CellWright.dll", CellWrightModule,
                {{"Execute", &CellWrightExecute}, {"RegistCellWright", &CellWrightRegister}});
    {
        // StrikePrefs is optional and silent.
        const std::string path = RootPath(AppRootDir, "CommonLib/StrikePrefs.dll");
        if (LibraryPresent(path)) {
            StrikePrefsModule = LoadLibrary(path.c_str());
            if (StrikePrefsModule) {
                OpenStrikePrefs = GetProcAddress(StrikePrefsModule, "OpenStrikePrefs");
                CloseStrikePrefs = GetProcAddress(StrikePrefsModule, "CloseStrikePrefs");
                StrikePrefsChanged = GetProcAddress(StrikePrefsModule, "StrikePrefsChanged");
                using TOpen = void (*)(void (*)(std::int32_t, void*), void*);
                if (OpenStrikePrefs)
                    reinterpret_cast<TOpen>(OpenStrikePrefs)(&TFormCateData::OnStrikePrefsChanged, this);
            }
        }
    }
    {
        const std::string path = RootPath(AppRootDir, "ChildForms/ChordDeal.dll");
        if (LibraryPresent(path)) {
            ChordDealModule = LoadLibrary(path.c_str());
            if (ChordDealModule)
                ChordDealExecute = GetProcAddress(ChordDealModule, "Execute");
        }
    }

    AdvColumnGrid1->SetFlashColor(0xAAAAAA);
    Combo1Index.fill(-1);
    Combo2Index.fill(-1);

    LoadTileBankSettings();
    ApplyFieldCueMenu();
    ApplyOptionSortMenu();
    ApplyColumnSpacingMenu();

    N16.Tag = 0;
    BindStrikeTune();
    ApplyOptionLabels();

    FirstShow = true;
    Future2018 = std::make_unique<TFuture2018>(this, &TFormCateData::OnContentChanged);
    FutStk2018 = std::make_unique<TFutStk2018>(this, &TFormCateData::OnContentChanged);
    Option2018 = std::make_unique<TOption2018>(this, &TFormCateData::OnContentChanged);
    OptStk2018 = std::make_unique<TOptStk2018>(this, &TFormCateData::OnContentChanged);
}

void TFormCateData::MDIChildDestroy()
{
    if (!created_)
        return;
    created_ = false;
    if (Register)
        Register->CloseAll();
    CloseUnderlying();
    if (shownBillboard_ && pricelink::CloseBillboard)
        pricelink::CloseBillboard(Handle(), reinterpret_cast<records::TBillboardRecord*>(shownBillboard_));
    shownBillboard_ = nullptr;
    ClearColumns();
    GroupContent.reset();
    CmeContent.reset();
    IntFutureContent.reset();
    QrxFutContent.reset();
    NewFutureContent.reset();
    QuorOptionContent.reset();
    EurexOptionContent.reset();
    TwOtcContent.reset();
    TwftContent.reset();
    TwfxFutdsContent.reset();
    Future2018.reset();
    FutStk2018.reset();
    Option2018.reset();
    OptStk2018.reset();
    if (ChordDealModule)
        FreeLibrary(ChordDealModule);
    if (AlarmModule)
        FreeLibrary(AlarmModule);
    if (CellWrightModule)
        FreeLibrary(CellWrightModule);
    if (LayoutKitModule)
        FreeLibrary(LayoutKitModule);
    ChordDealModule = AlarmModule = CellWrightModule = LayoutKitModule = 0;
    Register.reset();
    if (TileBankModule) {
        if (UnRegisterTickerWall)
            UnRegisterTickerWall(this);
        FreeLibrary(TileBankModule);
        TileBankModule = 0;
    }
#define TILEBANK_CLEAR(type, name) name = nullptr;
    TILEBANK_ENTRIES(TILEBANK_CLEAR)
#undef TILEBANK_CLEAR
    for (auto& entry : ColumnMap)
        entry.reset();
    if (StrikePrefsModule) {
        using TClose = void (*)(void (*)(std::int32_t, void*));
        if (CloseStrikePrefs)
            reinterpret_cast<TClose>(CloseStrikePrefs)(&TFormCateData::OnStrikePrefsChanged);
        FreeLibrary(StrikePrefsModule);
        StrikePrefsModule = 0;
        OpenStrikePrefs = CloseStrikePrefs = StrikePrefsChanged = nullptr;
    }
    if (tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(reinterpret_cast<TLanguageNotice>(&TFormCateData::OnLanguageChanged));
    if (_FormCateData == this)
        _FormCateData = nullptr;
}

void TFormCateData::ClearColumns()
{
    for (TList*& list : Columns) {
        if (!list)
            continue;
        for (void* item : list->Items())
            delete static_cast<TBoardColumn*>(item);
        delete list;
        list = nullptr;
    }
}

void TFormCateData::LoadTileBankSettings()
{
    FieldCue = static_cast<std::uint8_t>(GetFieldCueValue ? GetFieldCueValue() : 3);
    OptionSort = static_cast<std::uint8_t>(GetOptionSortValue ? GetOptionSortValue() : 2);
    ColumnSpacing = GetGridLineWidthValue ? GetGridLineWidthValue() : 0;
}

void TFormCateData::SetFieldCue(int cue)
{
    TBoardMenuItem* items[] = {&N26, &N22, &N23, &N24, &N25};
    if (cue < 1 || cue > 5)
        return;
    for (TBoardMenuItem* item : items)
        item->Checked = false;
    items[cue - 1]->Checked = true;
    FieldCue = static_cast<std::uint8_t>(cue);
    AdvColumnGrid1->SetFlashStyle(cue);
}

void TFormCateData::ApplyFieldCueMenu()
{
    SetFieldCue(FieldCue);
}

void TFormCateData::ApplyOptionSortMenu()
{
    N29.Checked = OptionSort == 1;
    N28.Checked = OptionSort == 2;
    if (IsSymmetricOptionBoard()) {
        InitOptionColumnWidths(ShownColumns());
        LayoutOptionColumns(ShownColumns(), OptionSort);
        LayoutOptionChain();
    }
}

void TFormCateData::ApplyColumnSpacingMenu()
{
    for (TBoardMenuItem* item : {&N110, &N210, &N32, &N41, &N51})
        item->Checked = item->Tag == ColumnSpacing;
    MDIChildResize();
}

// ---- callbacks ----

void TFormCateData::OnLanguageChanged(void* form)
{
    if (form)
        static_cast<TFormCateData*>(form)->ApplyOptionLabels();
}

void TFormCateData::OnTileBankNotice(void* form, std::int32_t code, std::intptr_t data, std::intptr_t)
{
    if (form && code)
        static_cast<TFormCateData*>(form)->OnTileBankChange(code, data);
}

void TFormCateData::OnRegisteredSymbol(records::TQuoteSymbolRecord* record, std::int32_t extra, std::uint32_t counter,
                                       void* form)
{
    if (form && record)
        static_cast<TFormCateData*>(form)->SymbolUpdated(record, extra, counter);
}

void TFormCateData::OnStrikePrefsChanged(std::int32_t, void* form)
{
    if (form)
        static_cast<TFormCateData*>(form)->ContentSymbolsChanged(1);
}

void TFormCateData::OnContentChanged(std::int32_t value, std::int32_t type, void* form)
{
    if (!form)
        return;
    auto* self = static_cast<TFormCateData*>(form);
    switch (type) {
    case 0:
        self->ContentSymbolsChanged(value);
        break;
    case 1:
        self->ContentCategoriesChanged(value);
        break;
    case 3:
        self->ContentAccountsChanged(value);
        break;
    default:
        break;
    }
}

void TFormCateData::AddToList(records::TQuoteSymbolRecord* item, void* list)
{
    if (list)
        static_cast<TSymbolList*>(list)->push_back(item);
}

void TFormCateData::AddDefineToCombo(tagQBDefineStruct* define, void* combo)
{
    if (!define || !combo)
        return;
    static_cast<TComboBox*>(combo)->AddItem(plat::Cp950ToUtf8(define->Name),
                                            reinterpret_cast<void*>(static_cast<std::intptr_t>(define->Number)));
}

// ---- small operations ----

int TFormCateData::FreeListItems(TList* list, int mode)
{
    if (!list)
        return 1;
    if (mode < 0 || mode > 2) {
        if (list->Count() > 0)
            return 3;
        return 0;
    }
    for (void* item : list->Items())
        if (item)
            ::operator delete(item);
    list->Clear();
    return 0;
}

void TFormCateData::ClearGridCells(TAdvStringGrid* grid, bool keepHeader)
{
    for (int r = keepHeader ? 1 : 0; r < grid->RowCount(); ++r)
        for (int c = 0; c < grid->ColCount(); ++c) {
            grid->SetObjects(c, r, nullptr);
            grid->SetCells(c, r, "");
        }
}

void TFormCateData::ClearComboBox(TComboBox* combo)
{
    combo->Clear();
    combo->SetText("");
}

void TFormCateData::AutoSizeGrid(TAdvStringGrid* grid, int spacing)
{
    grid->AutoSizeColumns(true, 4);
    grid->AutoSizeRows(true, spacing);
}

void TFormCateData::SetUserColumnSets(TList* titles)
{
    if (!Titles)
        Titles = new TList;
    Titles->Clear();
    const int count = titles ? std::min(titles->Count(), MaxBoardPages) : 0;
    for (int i = 0; i < count; ++i) {
        Titles->Add(titles->Items(i));
        if (!Columns[i])
            Columns[i] = new TList;
    }
    PageCount = count;
}
