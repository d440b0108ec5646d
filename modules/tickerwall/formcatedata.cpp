// TFormCateData: construction, creation and destruction, the outside libraries it binds and the
// small callbacks other parties call.
#include "modules/tickerwall/formcatedata.h"

#include "modules/tickerwall/boardloader.h"

#include "common/forms/stalebanner.h"

#include "modules/tickerwall/boardpagecontrol.h"

#include "common/bindings/bookkeepinterface.h"

#include "modules/tickerwall/shared/billboard.h"
#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/shared/contentobj.h"
#include "modules/tickerwall/shared/future2018.h"
#include "modules/tickerwall/shared/grouphead.h"
#include "modules/tickerwall/shared/registerobj.h"
#include "modules/tickerwall/tickerwallmodule.h"

#include "modules/calculator/shared/quotecalculator.h"

#include "common/bindings/bindingtypes.h"
#include "common/contracts/plugincontract.h"
#include "common/bindings/quoteinterface.h"
#include "common/bindings/strikeprefsinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/options/option.h"
#include "common/options/optionchain.h"
#include "common/quotes/msgsplitter.h"
#include "common/quotes/symbol.h"
#include "components/forms/formbuilder.h"

#include "platform/core/fileutils.h"
#include "platform/core/folders.h"
#include "platform/core/library.h"
#include "platform/core/list.h"
#include "platform/core/meminifile.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/label.h"
#include "platform/core/streams.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QItemSelectionModel>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QScrollBar>

#include <cstring>
#include <mutex>
#include <set>

namespace {

// The grid forms alive now, for checking the form pointers that messages carry.
std::set<const void*>& LiveForms()
{
    // Built at first use, so it exists however early the first form is made. The constructor
    // inserts and the destructor erases; no lock guards the set, so forms have to be made, checked
    // and destroyed on one thread.
    static std::set<const void*> forms;
    return forms;
}

using TCateControlRow = formbuilder::TControlRow<TFormCateData, TPanel, TComboBox, TLabel, TSpeedButton, TBitBtn>;

// The bars above and below the grid. Panels have no outer bevel and are black; a label's size
// follows its caption, and the sizing code places the paging buttons and the bars' right-hand
// controls at every resize.
const TCateControlRow ControlRows[] = {
    {"Panel1", &TFormCateData::Panel1, "FormCateData", 0, 0, 400, 24, "BevelOuter=bvNone\nAlign=alTop\nColor=clBlack",
     ""},
    {"ComboBox1", &TFormCateData::ComboBox1, "Panel1", 2, 1, 130, 22,
     "Color=clWindow\nFontColor=clWindowText\nStyle=csDropDownList\nItems=台股上市分類|台股上櫃分類|台指期貨|"
     "台指選擇權|台股選擇權|"
     "新加坡期貨",
     "OnChange=ComboBox1Change\nOnSelect=ComboBox1Select"},
    {"ComboBox2", &TFormCateData::ComboBox2, "Panel1", 134, 1, 150, 22,
     "Color=clWindow\nFontColor=clWindowText\nStyle=csDropDownList", "OnChange=ComboBox2Change"},
    {"SpeedButton3", &TFormCateData::SpeedButton3, "Panel1", 288, 1, 64, 22,
     "Caption=更新查詢\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton3Click"},
    {"Label4", &TFormCateData::Label4, "Panel1", 290, 5, 0, 0, "Caption=\nFontColor=clWhite", ""},
    {"LabelInfo", &TFormCateData::LabelInfo, "Panel1", 300, 5, 0, 0,
     "Caption=N:盤下不可空 D:現股當沖 d:現沖先買 X:非信用交易\nFontColor=clYellow\nVisible=False\nEnabled=False", ""},
    {"Button6", &TFormCateData::Button6, "Panel1", 0, 1, 40, 22, "Caption=設定\nColor=clBtnFace\nFontColor=clBtnText",
     "OnClick=Button6Click"},
    {"Button7", &TFormCateData::Button7, "Panel1", 0, 1, 40, 22,
     "Caption=回報\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=Button7Click"},
    {"Label1", &TFormCateData::Label1, "Panel1", 0, 5, 0, 0, "Caption=10/10 \nFontColor=clWhite",
     "OnClick=Label1Click"},
    {"SpeedButton1", &TFormCateData::SpeedButton1, "Panel1", 0, 1, 22, 22,
     "Caption=▲\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton1Click"},
    {"SpeedButton2", &TFormCateData::SpeedButton2, "Panel1", 0, 1, 22, 22,
     "Caption=▼\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton2Click"},
    {"SpeedButton4", &TFormCateData::SpeedButton4, "Panel1", 0, 1, 22, 22,
     "Caption=◀\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton4Click"},
    {"SpeedButton5", &TFormCateData::SpeedButton5, "Panel1", 0, 1, 22, 22,
     "Caption=▶\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton5Click"},
    {"cmbAccount", &TFormCateData::cmbAccount, "Panel1", 0, 1, 120, 22,
     "Color=clWindow\nFontColor=clWindowText\nStyle=csDropDownList\nVisible=False", "OnChange=cmbAccountChange"},
    {"btnFilter", &TFormCateData::btnFilter, "Panel1", 0, 1, 64, 22,
     "Caption=紅綠選股\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=btnFilterClick"},
    {"btnStoreSelf", &TFormCateData::btnStoreSelf, "Panel1", 0, 1, 64, 22,
     "Caption=匯出自選\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=btnStoreSelfClick"},
    // The futures boards' day and night sessions; FUTURE2018 moves the pair to the futures bar.
    {"PanelDayNight_F", &TFormCateData::PanelDayNight_F, "Panel1", 0, 0, 60, 24,
     "BevelOuter=bvNone\nColor=clBlack\nVisible=False", ""},
    {"cbtDay_F", &TFormCateData::cbtDay_F, "PanelDayNight_F", 0, 1, 30, 22,
     "Caption=日盤\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=cbtDay_FClick"},
    {"cbtNight_F", &TFormCateData::cbtNight_F, "PanelDayNight_F", 30, 1, 30, 22,
     "Caption=夜盤\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=cbtNight_FClick"},
    {"Panel3", &TFormCateData::Panel3, "FormCateData", 0, 0, 400, 24,
     "BevelOuter=bvNone\nAlign=alTop\nColor=clBlack\nVisible=False", ""},
    {"Panel5", &TFormCateData::Panel5, "Panel3", 0, 0, 160, 24, "BevelOuter=bvNone\nAlign=alRight\nColor=clBlack", ""},
    {"Label7", &TFormCateData::Label7, "Panel5", 0, 5, 0, 0, "Caption=\nFontColor=clWhite", ""},
    // Shares the handler of Panel1's set-up button.
    {"Button4", &TFormCateData::Button4, "Panel5", 0, 1, 40, 22, "Caption=設定\nColor=clBtnFace\nFontColor=clBtnText",
     "OnClick=Button6Click"},
    {"Panel4", &TFormCateData::Panel4, "FormCateData", 0, 0, 400, 25,
     "BevelOuter=bvNone\nAlign=alTop\nColor=clBlack\nVisible=False", "OnResize=Panel4Resize"},
    {"ComboBoxLevel1", &TFormCateData::ComboBoxLevel1, "Panel4", 2, 1, 120, 22,
     "Color=clWindow\nFontColor=clWindowText\nStyle=csDropDownList", "OnChange=ComboBoxLevel1Change"},
    {"SpeedButton17", &TFormCateData::SpeedButton17, "Panel4", 124, 1, 22, 22,
     "Caption=…\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton17Click"},
    // The T boards' field paging (placed against the bar's right edge by the column layout) and
    // the option set-up window, shown when StrikeTune is there.
    {"SpeedButton8", &TFormCateData::SpeedButton8, "Panel4", 350, 1, 22, 22,
     "Caption=◀\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton8Click"},
    {"SpeedButton9", &TFormCateData::SpeedButton9, "Panel4", 372, 1, 22, 22,
     "Caption=▶\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton9Click"},
    // The option boards' day and night sessions (the pressed one shows down).
    {"PanelDayNight_O", &TFormCateData::PanelDayNight_O, "Panel4", 290, 0, 60, 24,
     "BevelOuter=bvNone\nColor=clBlack\nVisible=False", ""},
    {"cbtDay_O", &TFormCateData::cbtDay_O, "PanelDayNight_O", 0, 1, 30, 22,
     "Caption=日盤\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=cbtDay_OClick"},
    {"cbtNight_O", &TFormCateData::cbtNight_O, "PanelDayNight_O", 30, 1, 30, 22,
     "Caption=夜盤\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=cbtNight_OClick"},
    // The side captions either side of the boxes: calls left, puts right.
    {"LabelOptionCall", &TFormCateData::LabelOptionCall, "Panel4", 0, 5, 0, 0, "Caption= 買權 Call \nFontColor=clRed",
     ""},
    {"LabelOptionPut", &TFormCateData::LabelOptionPut, "Panel4", 0, 5, 0, 0, "Caption= 賣權 Put \nFontColor=clLime",
     ""},
    {"ButtonStrikeTune", &TFormCateData::ButtonStrikeTune, "Panel4", 0, 1, 64, 22,
     "Caption=參數設定\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=ButtonStrikeTuneClick"},
    {"Panel7", &TFormCateData::Panel7, "FormCateData", 0, 0, 400, 25,
     "BevelOuter=bvNone\nAlign=alTop\nColor=clBlack\nVisible=False", "OnResize=Panel7Resize"},
    {"Label9", &TFormCateData::Label9, "Panel7", 2, 5, 0, 0, "Caption=標的 :\nFontColor=clWhite", ""},
    {"ComboBox3", &TFormCateData::ComboBox3, "Panel7", 40, 1, 120, 22, "Color=clWindow\nFontColor=clWindowText",
     "OnSelect=ComboBox3Select"},
    {"SpeedButton6", &TFormCateData::SpeedButton6, "Panel7", 162, 1, 22, 22,
     "Caption=…\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton6Click"},
    {"Label10", &TFormCateData::Label10, "Panel7", 190, 5, 0, 0, "Caption=月份 :\nFontColor=clWhite", ""},
    {"ComboBox4", &TFormCateData::ComboBox4, "Panel7", 230, 1, 120, 22, "Color=clWindow\nFontColor=clWindowText",
     "OnChange=ComboBox4Change"},
    {"Label11", &TFormCateData::Label11, "Panel7", 0, 5, 0, 0, "Caption=\nFontColor=clWhite", ""},
    {"SpeedButton7", &TFormCateData::SpeedButton7, "Panel7", 360, 1, 22, 22,
     "Caption=▶\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=SpeedButton7Click"},
    {"Panel2", &TFormCateData::Panel2, "FormCateData", 0, 0, 400, 25,
     "BevelOuter=bvNone\nAlign=alTop\nColor=clBlack\nVisible=False", ""},
    {"SpeedButton30", &TFormCateData::SpeedButton30, "Panel2", 0, 1, 24, 22,
     "Caption=1\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton31", &TFormCateData::SpeedButton31, "Panel2", 0, 1, 24, 22,
     "Caption=2\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton32", &TFormCateData::SpeedButton32, "Panel2", 0, 1, 24, 22,
     "Caption=3\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton33", &TFormCateData::SpeedButton33, "Panel2", 0, 1, 24, 22,
     "Caption=4\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton34", &TFormCateData::SpeedButton34, "Panel2", 0, 1, 24, 22,
     "Caption=5\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton35", &TFormCateData::SpeedButton35, "Panel2", 0, 1, 24, 22,
     "Caption=6\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton30Click"},
    {"SpeedButton18", &TFormCateData::SpeedButton18, "Panel2", 0, 1, 64, 22,
     "Caption=警示設定\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton18Click"},
    {"SpeedButton19", &TFormCateData::SpeedButton19, "Panel2", 0, 1, 64, 22,
     "Caption=編輯欄位\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=N2Click"},
    {"SpeedButton20", &TFormCateData::SpeedButton20, "Panel2", 0, 1, 64, 22,
     "Caption=字型設定\nColor=clBtnFace\nFontColor=clBtnText", "OnClick=N3Click"},
    {"SpeedButton21", &TFormCateData::SpeedButton21, "Panel2", 0, 1, 64, 22,
     "Caption=自選編輯\nColor=clBtnFace\nFontColor=clBtnText\nVisible=False", "OnClick=SpeedButton21Click"},
    {"Panel6", &TFormCateData::Panel6, "FormCateData", 0, 0, 400, 24,
     "BevelOuter=bvNone\nAlign=alBottom\nColor=clBlack\nVisible=False", ""},
    {"Label5", &TFormCateData::Label5, "Panel6", 4, 5, 0, 0, "Caption=1234 / 5678 \nFontColor=clWhite", ""},
};

// The delimiter is added only where it is missing, so the roots "C:/App" and "C:/App/" lead to the
// same file.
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

// Makes the controls, the grid and their handlers; state, libraries and subscriptions wait for
// MDIChildCreate, which OnCreate calls. The order counts: the control rows are built first because
// the page control needs Panel3 and the lines after it use ComboBox3 and the labels.
TFormCateData::TFormCateData(TComponent* owner) : TMDIChild(owner)
{
    SetName("FormCateData");
    SetCaption("分類看盤");
    LiveForms().insert(this);
    for (auto& entry : ColumnMap)
        entry = nullptr;

    using F = TFormCateData;
    // The rows above give their handlers as text, and this list ties that text to methods: a
    // handler named in a row needs its entry here. One entry can serve several controls, as
    // SpeedButton30Click does for the six numbered buttons and Button6Click for both set-up
    // buttons.
    formbuilder::Build(this, "FormCateData", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("ComboBox1Change", &F::ComboBox1Change),
                                             formbuilder::Handler("ComboBox1Select", &F::ComboBox1Select),
                                             formbuilder::Handler("ComboBox2Change", &F::ComboBox2Change),
                                             formbuilder::Handler("ComboBoxLevel1Change", &F::ComboBoxLevel1Change),
                                             formbuilder::Handler("SpeedButton1Click", &F::SpeedButton1Click),
                                             formbuilder::Handler("SpeedButton2Click", &F::SpeedButton2Click),
                                             formbuilder::Handler("ComboBox3Select", &F::ComboBox3Select),
                                             formbuilder::Handler("ComboBox4Change", &F::ComboBox4Change),
                                             formbuilder::Handler("SpeedButton6Click", &F::SpeedButton6Click),
                                             formbuilder::Handler("SpeedButton17Click", &F::SpeedButton17Click),
                                             formbuilder::Handler("SpeedButton8Click", &F::SpeedButton8Click),
                                             formbuilder::Handler("SpeedButton9Click", &F::SpeedButton9Click),
                                             formbuilder::Handler("ButtonStrikeTuneClick", &F::ButtonStrikeTuneClick),
                                             formbuilder::Handler("cbtDay_OClick", &F::cbtDay_OClick),
                                             formbuilder::Handler("cbtNight_OClick", &F::cbtNight_OClick),
                                             formbuilder::Handler("Panel4Resize", &F::Panel4Resize),
                                             formbuilder::Handler("Panel7Resize", &F::Panel7Resize),
                                             formbuilder::Handler("cbtDay_FClick", &F::cbtDay_FClick),
                                             formbuilder::Handler("cbtNight_FClick", &F::cbtNight_FClick),
                                             formbuilder::Handler("SpeedButton30Click", &F::SpeedButton30Click),
                                             formbuilder::Handler("SpeedButton4Click", &F::SpeedButton4Click),
                                             formbuilder::Handler("SpeedButton5Click", &F::SpeedButton5Click),
                                             formbuilder::Handler("SpeedButton7Click", &F::SpeedButton7Click),
                                             formbuilder::Handler("Label1Click", &F::Label1Click),
                                             formbuilder::Handler("N2Click", &F::N2Click),
                                             formbuilder::Handler("Button6Click", &F::Button6Click),
                                             formbuilder::Handler("Button7Click", &F::Button7Click),
                                             formbuilder::Handler("SpeedButton3Click", &F::SpeedButton3Click),
                                             formbuilder::Handler("N3Click", &F::N3Click),
                                             formbuilder::Handler("SpeedButton18Click", &F::SpeedButton18Click),
                                             formbuilder::Handler("SpeedButton21Click", &F::SpeedButton21Click),
                                             formbuilder::Handler("btnStoreSelfClick", &F::btnStoreSelfClick),
                                             formbuilder::Handler("btnFilterClick", &F::btnFilterClick),
                                             formbuilder::Handler("cmbAccountChange", &F::cmbAccountChange)));
    PageControl1 = new TBoardPageControl(this, Panel3);
    PageControl1->SetName("PageControl1");
    plat::SetAlignOf(PageControl1, alClient);
    PageControl1->OnChange = [this] { PageControl1Change(); };
    // Enter in the underlying box looks the typed text up in the category table.
    ComboBox3->OnKeyDown = [this](TComponent*, WORD& key, TShiftState) {
        // Setting key to 0 marks the key as used, the VCL way, so the combo box does not handle
        // Enter a second time after the search.
        if (key == VK_RETURN) {
            SearchBoardTable();
            key = 0;
        }
    };
    // The rows give these labels a width and height of 0, so without this step they would stay
    // invisible until something else sized them.
    for (TLabel* label :
         {Label4, LabelInfo, Label1, Label7, Label11, Label5, Label9, Label10, LabelOptionCall, LabelOptionPut})
        label->adjustSize();

    // The boards are black; the option boards' narrower grids stand on black as well.
    plat::ApplyControlColors(this, clBlack, clWhite, true);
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
        // The method takes the alignment as an int by reference, so the enum passes through a
        // local and is converted back. The vertical alignment is left as the grid offers it.
        int a = h;
        AdvColumnGrid1GetAlignment(row, col, a);
        h = static_cast<TAlignment>(a);
    };
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* grid, int row, int col, TGridDrawState state,
                                            TCellBrush& brush, TCellFont& font) {
        // The cell's own colours are set first and the chosen row is marked on the same brush
        // afterwards; the other way round the cell's ground could paint over the mark. The mark
        // applies only when the cell is selected, the grid shows selections and their colour is
        // not clNone.
        AdvColumnGrid1GetCellColor(row, col, brush, font);
        MarkChosenRow(row, col, (state & gdSelected) && grid->ShowSelection() && grid->SelectionColor() != clNone,
                      brush);
    };
    // The option bar's side captions follow the columns they name.
    QObject::connect(AdvColumnGrid1->horizontalHeader(), &QHeaderView::sectionResized, AdvColumnGrid1,
                     [this] { OptionColumnsMoved(); });
    // Sideways scrolling moves the columns without resizing one, so it needs its own signal. The
    // grid is the context object of these connections, so Qt drops them together with the grid.
    QObject::connect(AdvColumnGrid1->horizontalScrollBar(), &QScrollBar::valueChanged, AdvColumnGrid1,
                     [this] { OptionColumnsMoved(); });
    // The grid repaints only the two cells whose current state changed; the chosen row's ground
    // runs along the whole row.
    QObject::connect(AdvColumnGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, AdvColumnGrid1,
                     [this] { AdvColumnGrid1->viewport()->update(); });

    // Rows scrolled into view get the refills they waited for.
    QObject::connect(AdvColumnGrid1->verticalScrollBar(), &QScrollBar::valueChanged, AdvColumnGrid1, [this] {
        // Scrolling with nothing waiting leaves the timer alone; a tick is armed only when a
        // refill is pending.
        if (RefreshPending())
            ArmRefreshTick();
    });

    AdvColumnGrid1->OnClickCell = [this](TAdvStringGrid*, int row, int col) { AdvColumnGrid1ClickCell(row, col); };
    AdvColumnGrid1->OnDblClickCell = [this](TAdvStringGrid*, int row, int col) {
        AdvColumnGrid1DblClickCell(row, col);
    };
    AdvColumnGrid1->OnMouseDown = [this](TAdvStringGrid*, TMouseButton button, int x, int y) {
        AdvColumnGrid1MouseDown(button, x, y);
    };
    // The hints show on yellow, as the board's notes always have.
    AdvColumnGrid1->SetHintColor(clYellow);
    AdvColumnGrid1->OnGridHint = [this](TAdvStringGrid*, int row, int col, std::string& hint) {
        hint = GridHintText(row, col);
    };
    AdvColumnGrid1->OnMouseWheel = [this](TAdvStringGrid*, int delta, bool& handled) { GridWheel(delta, handled); };
    // The pop-up menu opens over the cell under the pointer; a cell dragged out carries its link.
    BuildPopupMenu();
    InstallCellDrag();
    // With this policy Qt raises customContextMenuRequested instead of opening a menu of its own.
    AdvColumnGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(AdvColumnGrid1, &QWidget::customContextMenuRequested, AdvColumnGrid1, [this](const QPoint& at) {
        // For a scroll area Qt reports the point in viewport coordinates, while ShowBoardMenu gets
        // it in those of the whole grid. With a header 21 pixels high, a click at (10,5) in the
        // viewport becomes (10,26).
        const QPoint p = AdvColumnGrid1->viewport()->mapTo(AdvColumnGrid1, at);
        ShowBoardMenu(p.x(), p.y());
    });
    Titles = new TList;
    WarrantList = new TList;
    OnCreate = [this] { MDIChildCreate(); };
    OnDestroy = [this] { MDIChildDestroy(); };
    // The children are aligned first, so MDIChildResize works with the bars' and the grid's new
    // sizes and not with those from before the resize.
    OnResize = [this] {
        plat::AlignChildren(this);
        MDIChildResize();
    };
    ScrollHelper.Init();
}

// Covers both ways a form can end: if OnDestroy has already run, created_ is false and
// MDIChildDestroy is skipped; otherwise it runs here, while the members still exist.
TFormCateData::~TFormCateData()
{
    // Leaves the set before anything else is taken down, so a message that arrives meanwhile with
    // this form's pointer no longer passes IsLiveForm.
    LiveForms().erase(this);
    LeaveBoardTable();
    // The base class raises OnDestroy after this object is gone: the work is done here.
    OnDestroy = nullptr;
    // The lambda uses this form's members, so a resize raised while the base class takes down the
    // window must not reach it.
    OnResize = nullptr;
    if (created_)
        MDIChildDestroy();
    // Needed even after MDIChildDestroy, as it also frees the columns of a form that was never
    // created. A second call finds empty slots and does nothing.
    ClearColumns();
    // The list alone is freed: its entries are pointers copied by SetUserColumnSets from the
    // caller's list, and they do not belong to the form.
    delete Titles;
    delete WarrantList;
}

// Compares the address and never follows it, so a pointer to a form that has already gone may be
// passed. Null gives false.
bool TFormCateData::IsLiveForm(const void* form)
{
    return form && LiveForms().count(form) != 0;
}

void TFormCateData::ReportLibraryOnce(const std::string& text)
{
    static std::mutex mutex;
    static std::set<std::string> told;
    {
        // The lock ends with this block, before the message box opens. A box runs its own message
        // loop, and a call arriving through it on the same thread would block for good on a mutex
        // still held here.
        std::lock_guard lock(mutex);
        if (!told.insert(text).second)
            return;
    }
    MessageBox(0, text.c_str(), "ERROR", MB_TOPMOST);
}

// Loads a library once and fetches its entries. A module already loaded is left alone; a file that
// is not there and a file that does not load get different messages. After either failure module
// stays null and the slots keep what they held, so a later call tries again.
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
    // A name the library does not export gives null, so a loaded module does not prove that an
    // entry is there: test the slot itself before calling it.
    for (const auto& [name, slot] : entries)
        *slot = GetProcAddress(module, name);
}

// Works through TILEBANK_ENTRIES, which applies the macro it is given to the library's entries.
// They are cleared first, so that the early returns leave null pointers, which the code elsewhere
// tests before a call. No message is shown when the library is missing.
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
// #name turns the variable's own name into the text looked up, so a pointer in the entry list must
// be spelt exactly like the library's export. Renaming one alone would leave it null.
#define TILEBANK_BIND(type, name) name = reinterpret_cast<tilebank::type>(GetProcAddress(TileBankModule, #name));
    TILEBANK_ENTRIES(TILEBANK_BIND)
#undef TILEBANK_BIND
    // TileBank knows a board by its form.
    if (RegisterTickerWall)
        RegisterTickerWall(static_cast<TForm*>(this), &TFormCateData::OnTileBankNotice);
    // Also false when the library has no such entry. The early returns above rely on
    // MDIChildCreate having set it to false before calling here.
    CloudProfileOn = CloudProfileEnabled ? CloudProfileEnabled() : false;
}

// Brings the form to life once: plain state first, then the root folder, the helper objects, the
// outside libraries, the settings read from them and last the content objects. Later steps depend
// on earlier ones, so keep the order when adding to it. MDIChildDestroy is the counterpart and
// must undo whatever is added here.
void TFormCateData::MDIChildCreate()
{
    if (created_)
        return;
    // Set before the work starts, so a nested call returns at once and MDIChildDestroy will clean
    // up whatever has been made by then.
    created_ = true;
    SetTimer2Enabled(true);
    ScrollBar1Visible = false;
    FirstShow = true;
    ChordDealBusy = false;
    ColumnSpacing = 0;
    MaxRegSymCount = 500;
    WatchRegSym = 0;
    BoardKind = -1;
    CloudProfileOn = false;
    // The form passes itself as the user pointer, which the static callback receives back as
    // void*. The entry is tested because the library behind it may not be bound.
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(reinterpret_cast<TLanguageNotice>(&TFormCateData::OnLanguageChanged), this);

    Register = std::make_unique<TRegisterObj>(this, &TFormCateData::OnRegisteredSymbol);
    // The banner gets a function for the header height instead of a number, so it can ask again
    // after the row height has changed.
    StaleMark = new TStaleBanner(AdvColumnGrid1, [grid = AdvColumnGrid1] { return grid->FixedRowHeight(); });
    // Copies the value set above, so WatchRegSym must have its start value before this line.
    Register->Watch = WatchRegSym;
    PutCallPending = false;
    WheelScroll = true;
    N16.Visible = false;
    OptionSort = 0;

    // Without a host to ask, the platform's application root.
    const char* root = deskapi::GetAppRootDir ? deskapi::GetAppRootDir() : nullptr;
    // A null answer and an empty one both fall back. The ini file and the libraries below take
    // their paths from AppRootDir, so it has to be set before any of them is touched.
    AppRootDir = root && *root ? root : plat::AppRoot();
    TrendLabInfo = deskapi::GetLibraryInfo ? deskapi::GetLibraryInfo("TFormTrendLab") : nullptr;
    // A time of day as a fraction of a day, the TDateTime way: 23:59:59.059 is 86399.059 seconds,
    // and divided by 86400 that is about 0.999989, just short of midnight.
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
    OptionChain = std::make_unique<TOptionChain>();
    Calculator = std::make_unique<TQuoteCalculator>("0", nullptr);

    // The slots hold an entry from here until MDIChildDestroy and are null outside that span, so
    // the column map may be used only while the form is created.
    for (auto& entry : ColumnMap)
        entry = std::make_unique<ColumnMapEntry>();

    {
        const std::string ini = RootPath(AppRootDir, "System/TickerWall.ini");
        // A file without the key gives false; without the file the flag keeps the value it had.
        if (FileExists(ini))
            ExportToExcel = TMemIniFile(ini).ReadBool("System", "ExportToExcel", false);
    }

    ScrollHelper.OnChange = [this](TPageManager&) { PageChanged(); };
    ScrollHelper.OnOverflow = [this](TPageManager&, int direction, bool& cancel) { PageOverflow(direction, cancel); };
    BindTileBank();

    BoardKey.clear();
    ReadPureQuote();
    // In AlarmEntries the index is all that tells the entries apart, as they are stored as untyped
    // pointers. Changing this order means changing the code that picks an entry by its number.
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
        // The link object is kept until MDIChildDestroy, which closes the callback before letting
        // it go. Both the handle and the entry are tested, since one does not imply the other.
        StrikePrefsLink = std::make_unique<TStrikePrefsInterface>(path);
        if (StrikePrefsLink->Handle() && strikeprefs::OpenStrikePrefs)
            strikeprefs::OpenStrikePrefs(&TFormCateData::OnStrikePrefsChanged, this);
    }
    {
        const std::string path = RootPath(AppRootDir, "ChildForms/ChordDeal.dll");
        if (LibraryPresent(path)) {
            // Loaded without BindOutside, so a missing or broken file brings no message;
            // ChordDealExecute is assigned only once the library has loaded.
            ChordDealModule = LoadLibrary(path.c_str());
            if (ChordDealModule)
                ChordDealExecute = GetProcAddress(ChordDealModule, "Execute");
        }
    }

    // The three bytes of this grey are equal, so the blue-green-red order of a TColor makes no
    // difference.
    AdvColumnGrid1->SetFlashColor(0xAAAAAA);
    // -1 is the item index of a combo box with nothing chosen; 0 would already name the first
    // item.
    Combo1Index.fill(-1);
    Combo2Index.fill(-1);

    // The settings are read before the three menu steps below, which copy them into the menu ticks
    // and the grid. They come from the entries BindTileBank fetched, so that call must already
    // have been made.
    LoadTileBankSettings();
    ApplyFieldCueMenu();
    ApplyOptionSortMenu();
    ApplyColumnSpacingMenu();

    N16.Tag = 0;
    BindStrikeTune();
    ApplyOptionLabels();

    FirstShow = true;
    // Made last because their callback, OnContentChanged, leads straight into this form's methods,
    // which may need the objects set up above.
    Future2018 = std::make_unique<TFuture2018>(this, &TFormCateData::OnContentChanged);
    FutStk2018 = std::make_unique<TFutStk2018>(this, &TFormCateData::OnContentChanged);
    Option2018 = std::make_unique<TOption2018>(this, &TFormCateData::OnContentChanged);
    OptStk2018 = std::make_unique<TOptStk2018>(this, &TFormCateData::OnContentChanged);
}

// Undoes MDIChildCreate and runs at most once per creation, called by OnDestroy or by the
// destructor. Timer and subscriptions stop first, then the columns and content objects go, and the
// libraries are released after them. A call into a library has to come before its FreeLibrary.
void TFormCateData::MDIChildDestroy()
{
    if (!created_)
        return;
    created_ = false;
    // Stopped first, so no tick finds the form half taken down.
    SetTimer2Enabled(false);
    // Ends the subscriptions now, but the object itself stays until Register.reset() below, after
    // the content objects have gone.
    if (Register)
        Register->CloseAll();
    CloseUnderlying();
    // The record is handed back only if the closing entry is bound; the pointer is cleared in
    // either case, so nothing uses it afterwards.
    if (ShownBillboard && pricelink::CloseBillboard)
        pricelink::CloseBillboard(Handle(), reinterpret_cast<records::TBillboardRecord*>(ShownBillboard));
    ShownBillboard = nullptr;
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
    // BindOutside returns early for a non-zero module, so the handles must go back to 0: a form
    // created again then loads its libraries anew instead of relying on freed ones.
    ChordDealModule = AlarmModule = CellWrightModule = LayoutKitModule = 0;
    Register.reset();
    if (TileBankModule) {
        // TileBank holds this form's pointer and callback, so the form signs off while the
        // library's code is still loaded. The cast matches the one used for registering, which
        // gives the library the same address to look for.
        if (UnRegisterTickerWall)
            UnRegisterTickerWall(static_cast<TForm*>(this));
        FreeLibrary(TileBankModule);
        TileBankModule = 0;
    }
// The entries point into the library just released. Null makes tests such as the one on
// GetFieldCueValue take their fallback instead of jumping into unloaded code.
#define TILEBANK_CLEAR(type, name) name = nullptr;
    TILEBANK_ENTRIES(TILEBANK_CLEAR)
#undef TILEBANK_CLEAR
    for (auto& entry : ColumnMap)
        entry.reset();
    // The callback is withdrawn before the link is dropped; otherwise a later change of the
    // preferences could call into a form that has gone.
    if (StrikePrefsLink) {
        if (StrikePrefsLink->Handle() && strikeprefs::CloseStrikePrefs)
            strikeprefs::CloseStrikePrefs(&TFormCateData::OnStrikePrefsChanged);
        StrikePrefsLink.reset();
    }
    if (tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(reinterpret_cast<TLanguageNotice>(&TFormCateData::OnLanguageChanged));
    // Another board may have become the current one meanwhile; its pointer must stay.
    if (_FormCateData == this)
        _FormCateData = nullptr;
}

// Deletes the columns of the pages together with their lists. The slots are taken by reference and
// set to null, so calling this twice is harmless and SetUserColumnSets can tell which pages need a
// new list.
void TFormCateData::ClearColumns()
{
    for (TList*& list : Columns) {
        if (!list)
            continue;
        // The list stores void*, so the cast is what makes the column's destructor run; deleting a
        // void* is undefined in C++.
        for (void* item : list->Items())
            delete static_cast<TBoardColumn*>(item);
        delete list;
        list = nullptr;
    }
}

// Reads the three settings, with 3, 2 and 0 as the values when TileBank gives no entry. The first
// two are narrowed to one byte: 259 would arrive as 3, and -1 as 255, which SetFieldCue turns
// away.
void TFormCateData::LoadTileBankSettings()
{
    FieldCue = static_cast<std::uint8_t>(GetFieldCueValue ? GetFieldCueValue() : 3);
    OptionSort = static_cast<std::uint8_t>(GetOptionSortValue ? GetOptionSortValue() : 2);
    ColumnSpacing = GetGridLineWidthValue ? GetGridLineWidthValue() : 0;
}

// Ticks one of five menu items and gives the grid the same number as its flash style. The array's
// order is the mapping and does not follow the item names: cue 1 is N26, 2 is N22, 3 is N23 and 5
// is N25.
void TFormCateData::SetFieldCue(int cue)
{
    TBoardMenuItem* items[] = {&N26, &N22, &N23, &N24, &N25};
    // The range is tested before cue - 1 is used as an index. A number outside 1 to 5 leaves the
    // ticks and the flash style as they were.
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
    // Passes the loaded value through SetFieldCue, so it meets the same range test as a cue chosen
    // later.
    SetFieldCue(FieldCue);
}

// A sort other than 1 or 2 ticks neither item. On a T board the choice also changes the grid:
// widths first, then the columns in their order, and the chain last, as it fills the columns just
// laid out.
void TFormCateData::ApplyOptionSortMenu()
{
    N29.Checked = OptionSort == 1;
    N28.Checked = OptionSort == 2;
    if (IsTBoard()) {
        InitOptionColumnWidths(ShownColumns());
        LayoutOptionColumns(ShownColumns(), OptionSort);
        LayoutOptionChain();
    }
}

void TFormCateData::ApplyColumnSpacingMenu()
{
    // The items' Tag values are the spacings they stand for, so a spacing that none of them
    // carries leaves all five without a tick. The resize afterwards brings the new spacing into
    // the layout.
    for (TBoardMenuItem* item : {&N110, &N210, &N32, &N41, &N51})
        item->Checked = item->Tag == ColumnSpacing;
    MDIChildResize();
}

// ---- callbacks ----

void TFormCateData::OnLanguageChanged(void* form)
{
    // The form was registered as a TFormCateData pointer, so the void* may be cast straight back
    // to that type.
    if (form)
        static_cast<TFormCateData*>(form)->ApplyOptionLabels();
}

// The library was given a TForm pointer, so the way back goes through TForm first. A direct cast
// from void* would be wrong if the TForm part did not start at the object's own address. A code of
// 0 is ignored.
void TFormCateData::OnTileBankNotice(void* form, std::int32_t code, std::intptr_t data, std::intptr_t)
{
    if (form && code)
        static_cast<TFormCateData*>(static_cast<TForm*>(form))->OnTileBankChange(code, data);
}

void TFormCateData::OnRegisteredSymbol(records::TQuoteSymbolRecord* record, std::int32_t extra, std::uint32_t counter,
                                       void* form)
{
    // Hands a quote update on to the form that owns the registration; a call without a record or a
    // form is dropped.
    if (form && record)
        static_cast<TFormCateData*>(form)->SymbolUpdated(record, extra, counter);
}

// Which item changed is not looked at: a change of the preferences is reported to the form as a
// change of the symbols, with the value 1.
void TFormCateData::OnStrikePrefsChanged(TStrikePrefsItem*, void* form)
{
    if (form)
        static_cast<TFormCateData*>(form)->ContentSymbolsChanged(1);
}

// Shared by the content objects; type says what changed and value is passed on untouched. Types 0,
// 1 and 3 have a method of the form behind them, and others, 2 among them, are ignored. A new type
// needs its own case here.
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

// The list arrives as void* and the cast is not checked, so the caller must pass a TSymbolList and
// nothing else.
void TFormCateData::AddToList(records::TQuoteSymbolRecord* item, void* list)
{
    if (list)
        static_cast<TSymbolList*>(list)->push_back(item);
}

// The name is converted from code page 950 for the combo box. The number travels in the item's
// object slot as a pointer value: 7 is stored as address 7, so it must be cast back to an integer
// and never followed.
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
    // The result tells the cases apart: 1 for no list, 3 for a list that still has items under a
    // mode outside 0 to 2, 0 otherwise. With mode 5, two items give 3 and are left in place, while
    // an empty list gives 0.
    if (!list)
        return 1;
    if (mode < 0 || mode > 2) {
        if (list->Count() > 0)
            return 3;
        return 0;
    }
    // ::operator delete gives back the memory without running a destructor. The items must
    // therefore be plain records allocated with operator new; an object that owns strings or lists
    // would leak them.
    for (void* item : list->Items())
        if (item)
            ::operator delete(item);
    list->Clear();
    return 0;
}

// Empties text and attached pointers but keeps the grid's size. In a grid of 3 rows and 2 columns,
// keepHeader spares row 0 and clears four cells. Note that the setters take the column before the
// row.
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
    // Set separately because an editable box, such as ComboBox3, can hold typed text that is not
    // one of its items.
    combo->SetText("");
}

void TFormCateData::AutoSizeGrid(TAdvStringGrid* grid, int spacing)
{
    // The spacing asked for goes to the rows; the columns have a fixed one of their own.
    grid->AutoSizeColumns(true, 4);
    grid->AutoSizeRows(true, spacing);
}

// Takes over the user's pages: pointers to their titles, and a column list for pages that have
// none yet. A null list means no pages, and more than MaxBoardPages are cut off. The argument must
// not be the form's own Titles, which is cleared before the argument is read.
void TFormCateData::SetUserColumnSets(TList* titles)
{
    if (!Titles)
        Titles = new TList;
    Titles->Clear();
    const int count = titles ? std::min(titles->Count(), MaxBoardPages) : 0;
    for (int i = 0; i < count; ++i) {
        Titles->Add(titles->Items(i));
        // Existing lists are kept with their columns. Going from five pages to three leaves
        // Columns[3] and Columns[4] allocated but beyond PageCount; ClearColumns frees them later.
        if (!Columns[i])
            Columns[i] = new TList;
    }
    PageCount = count;
}

void TFormCateData::SaveChartState(TStream& stream) const
{
    // A live chart window writes its own state; without one the bytes restored last go on.
    if (ChartForm && ChartInfo && ChartInfo->GetFunctions()->ExportParam) {
        // The stream is emptied before the window writes and rewound after it, so the caller can
        // read from the start.
        stream.SetSize(0);
        ChartInfo->GetFunctions()->ExportParam(ChartForm.data(), &stream);
        stream.SetPosition(0);
        return;
    }
    // Here the bytes go in at the stream's present position, which ends up behind them. An empty
    // state writes nothing, which RestoreChartState reads back as no state.
    if (!ChartState.empty())
        stream.WriteBuffer(ChartState.data(), static_cast<int>(ChartState.size()));
}

void TFormCateData::RestoreChartState(TStream& stream)
{
    // Cleared before the size is known, so a stream with nothing left drops the old state instead
    // of keeping it.
    ChartState.clear();
    // Takes what is left from the present position to the end: a stream of 120 bytes standing at
    // 20 gives 100. The caller must therefore have placed it at the start of the chart's part.
    const std::int64_t size = stream.Size() - stream.Position();
    if (size <= 0)
        return;
    ChartState.resize(static_cast<std::size_t>(size));
    stream.ReadBuffer(ChartState.data(), static_cast<int>(size));
    // An open chart window gets the new state at once; otherwise the bytes stay in ChartState,
    // where SaveChartState finds them.
    if (ChartForm) {
        TMemoryStream bytes;
        bytes.WriteBuffer(ChartState.data(), static_cast<int>(ChartState.size()));
        // Writing leaves the position at the end, so without this step LoadChartState would find
        // nothing to read.
        bytes.SetPosition(0);
        LoadChartState(bytes);
    }
}
