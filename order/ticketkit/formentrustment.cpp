/*
 * Shows one order as a modal confirmation ticket and answers 1 if the user confirms it, otherwise
 * 2. The controls come from a table plus three hand-built grids. ShowTicket picks the panel for
 * the product class, fills it, sizes and places the window, then blocks in the modal loop while
 * the buttons and keys set FResult. FormCreate has to run before that, since it makes the
 * language, layout and bookkeeping objects and loads the texts; FormDestroy saves the window
 * position and lets them go. Open tickets share a list through which a language change reaches
 * them, and a timer can keep a ticket in front.
 */
#include "order/ticketkit/formentrustment.h"

#include "order/ticketkit/ticketlayoutcover.h"

#include "common/bindings/bookkeepinterface.h"
#include "common/bindings/orderinterface.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "common/orders/orderacct.h"
#include "common/orders/orderconfigcover.h"
#include "common/orders/orderform.h"
#include "common/records/orderrecords.h"
#include "common/bindings/tongueboxinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "components/forms/formbuilder.h"

#include "platform/core/sysutils.h"
#include "platform/core/textcodec.h"
#include "platform/core/timers.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/label.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/panel.h"
#include "platform/ui/screen.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QPointer>
#include <QtWidgets/QTextBrowser>

#include <algorithm>
#include <vector>

namespace {

// The id that SetTimer and KillTimer share with the WM_TIMER test in WndProc; the three must
// agree. The interval below is in milliseconds, so about ten ticks a second.
constexpr UINT_PTR kForegroundTimer = 1;
constexpr UINT kForegroundInterval = 100;
constexpr int kClientWidth = 624;
// Equals the height of Panel0 in ControlRows. The grids and the moved Panel1 are placed below it,
// so the two values have to change together.
constexpr int kHeaderHeight = 75;

// The open tickets; the one language notice of the library reloads each of them. The language
// library keeps one registration per callback, so the tickets share it: registered with the
// first ticket and removed with the last.
std::vector<TFormEntrustment*>& OpenTickets()
{
    // A function-local static, built on first use, so the list exists however early a ticket is
    // made.
    static std::vector<TFormEntrustment*> tickets;
    return tickets;
}

// Works on a copy of the list, so a ticket opened or freed during a reload can't upset the loop.
// Each pointer is looked up in the live list before it is used; one freed in the meantime is no
// longer there and is skipped without being dereferenced.
void LanguageChanged(void*)
{
    const std::vector<TFormEntrustment*> tickets = OpenTickets();
    for (TFormEntrustment* ticket : tickets)
        if (std::find(OpenTickets().begin(), OpenTickets().end(), ticket) != OpenTickets().end())
            ticket->LoadTexts();
}

// Changes a copy of the widget's font, so the family and other attributes stay. The underline is
// written on every call, so leaving out the last argument removes an earlier one.
void SetPixelFont(QWidget* widget, int pixels, bool bold, bool underline = false)
{
    QFont font = widget->font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setUnderline(underline);
    widget->setFont(font);
}

using TTicketControlRow = formbuilder::TControlRow<TFormEntrustment, TPanel, TLabel, TBitBtn>;

// The three content panels lie on top of each other; the one shown is brought to the front. The
// grids are built by hand: their columns and their centred places are worked out from the
// ticket's width.
const TTicketControlRow ControlRows[] = {
    {"PanelOption", &TFormEntrustment::PanelOption, "FormEntrustment", 0, 0, 624, 348, "BevelOuter=bvNone", ""},
    {"PanelIntFut", &TFormEntrustment::PanelIntFut, "FormEntrustment", 0, 0, 624, 335, "BevelOuter=bvNone", ""},
    {"PanelFuture", &TFormEntrustment::PanelFuture, "FormEntrustment", 0, 0, 624, 170, "BevelOuter=bvNone", ""},
    {"Panel0", &TFormEntrustment::Panel0, "PanelFuture", 0, 0, 624, 75, "BevelOuter=bvNone", ""},
    {"LabelTitle", &TFormEntrustment::LabelTitle, "Panel0", 0, 6, 624, 32, "Caption=委  託  書", ""},
    {"LabelCustomer", &TFormEntrustment::LabelCustomer, "Panel0", 10, 48, 50, 20, "", ""},
    {"LabelName", &TFormEntrustment::LabelName, "Panel0", 60, 48, 140, 20, "FontColor=clNavy", ""},
    {"LabelAccount", &TFormEntrustment::LabelAccount, "Panel0", 205, 48, 44, 20, "", ""},
    {"LabelCSEQ", &TFormEntrustment::LabelCSEQ, "Panel0", 250, 48, 160, 20, "FontColor=clNavy", ""},
    {"LabelBDateCaption", &TFormEntrustment::LabelBDateCaption, "Panel0", 420, 48, 70, 20, "", ""},
    {"LabelBDate", &TFormEntrustment::LabelBDate, "Panel0", 490, 48, 120, 20, "Caption=--\nFontColor=clNavy", ""},
    {"LabelOpenCloseTime", &TFormEntrustment::LabelOpenCloseTime, "Panel0", 414, 4, 200, 16, "", ""},
    {"LabelOpenCloseTime2", &TFormEntrustment::LabelOpenCloseTime2, "Panel0", 414, 22, 200, 16, "", ""},
    {"Panel1", &TFormEntrustment::Panel1, "PanelFuture", 0, 75, 624, 30, "BevelOuter=bvNone", ""},
    {"Label5", &TFormEntrustment::Label5, "Panel1", 10, 6, 80, 20, "Caption=委託種類：", ""},
    {"LabeloClass", &TFormEntrustment::LabeloClass, "Panel1", 90, 6, 120, 20, "FontColor=clNavy", ""},
    {"Label6", &TFormEntrustment::Label6, "Panel1", 220, 6, 80, 20, "Caption=委託條件：", ""},
    {"LabeloCondition", &TFormEntrustment::LabeloCondition, "Panel1", 300, 6, 100, 20, "FontColor=clNavy", ""},
    {"Label7", &TFormEntrustment::Label7, "Panel1", 420, 6, 70, 20, "Caption=倉別：", ""},
    {"LabelocType", &TFormEntrustment::LabelocType, "Panel1", 490, 6, 124, 20, "FontColor=clNavy", ""},
    {"Label2", &TFormEntrustment::Label2, "PanelFuture", 6, 75, 58, 67, "FontColor=clRed", ""},
    {"LabelFutComment", &TFormEntrustment::LabelFutComment, "PanelFuture", 10, 146, 604, 20,
     "Caption=*請注意期貨跨月價差交易買賣別以遠月為主\nFontColor=clMaroon", ""},
    {"PanelBottom", &TFormEntrustment::PanelBottom, "FormEntrustment", 0, 170, 624, 80, "BevelOuter=bvNone", ""},
    {"Label10", &TFormEntrustment::Label10, "PanelBottom", 6, 2, 612, 18,
     "Caption=※處置有價證券、特殊異常股票、抽檢理財節目之異常推介股票，請注意交易風險!※\nFontColor=clRed", ""},
    {"Label8", &TFormEntrustment::Label8, "PanelBottom", 6, 2, 612, 18,
     "Caption=明確之下單價位及異常有價證券等限制，投資人應以盤中揭示資訊及主管機關公告資料為準", ""},
    {"Label11", &TFormEntrustment::Label11, "PanelBottom", 6, 20, 612, 18,
     "Caption=因應主管機關推動零股交易，本公司零股手續費依0.1425％計算，最低計收1元。", ""},
    {"BitBtn1", &TFormEntrustment::BitBtn1, "PanelBottom", 140, 42, 160, 32, "Caption=確定（F12,＋）",
     "OnClick=BitBtn1Click"},
    {"BitBtn2", &TFormEntrustment::BitBtn2, "PanelBottom", 324, 42, 160, 32, "Caption=取消（－, Esc）",
     "OnClick=BitBtn2Click"},
    {"PanelStockDayTradeHint", &TFormEntrustment::PanelStockDayTradeHint, "PanelBottom", 0, 80, 624, 100,
     "BevelOuter=bvNone\nVisible=False", ""},
};

} // namespace

// The controls are built before the events are hooked up, because FormCreate writes to labels and
// grids straight away. The handlers capture this, which is why the destructor has to clear them.
TFormEntrustment::TFormEntrustment(TComponent* owner) : TForm(owner)
{
    SetName("FormEntrustment");
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    // With key preview the form sees a key before the focused control does, which the ticket's own
    // keys depend on.
    SetKeyPreview(true);
    BuildControls();
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnClose = [this](TCloseAction& action) { FormClose(action); };
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    OnKeyDown = [this](WORD& key, TShiftState shift) { FormKeyDown(key, shift); };
}

TFormEntrustment::~TFormEntrustment()
{
    // Freed by a plain delete, the base form still raises its events as it goes.
    OnCreate = nullptr;
    // The base destructor runs after this class's members are gone, so a handler still set here
    // would call into a half-destroyed ticket.
    OnDestroy = nullptr;
    OnClose = nullptr;
    OnShortCut = nullptr;
    OnKeyDown = nullptr;
    Unregister();
}

// Takes the ticket out of the two globals and the open list, and answers true when no ticket is
// left in the list. A global that already points to another ticket is left alone. It may run
// twice, from FormDestroy and then the destructor: the second call finds nothing to remove.
bool TFormEntrustment::Unregister()
{
    if (_FormEntrustment == this)
        _FormEntrustment = nullptr;
    if (_ReflactorFormEntrustment == this)
        _ReflactorFormEntrustment = nullptr;
    auto& tickets = OpenTickets();
    tickets.erase(std::remove(tickets.begin(), tickets.end(), this), tickets.end());
    return tickets.empty();
}

// Creates the controls from ControlRows, then the grids and the hint pane that the table can't
// describe. The general 13-pixel font has to be set first, because the lines after it override it
// for single labels.
void TFormEntrustment::BuildControls()
{
    resize(kClientWidth, 539);
    // The handler names are matched as strings with the OnClick entries of ControlRows, so
    // renaming one means renaming both.
    formbuilder::Build(this, "FormEntrustment", ControlRows,
                       formbuilder::Handlers(formbuilder::Handler("BitBtn1Click", &TFormEntrustment::BitBtn1Click),
                                             formbuilder::Handler("BitBtn2Click", &TFormEntrustment::BitBtn2Click)));
    for (TLabel* label : findChildren<TLabel*>())
        SetPixelFont(label, 13, false);
    LabelTitle->setAlignment(Qt::AlignCenter);
    SetPixelFont(LabelTitle, 24, true, true);
    for (TLabel* value : {LabelName, LabelCSEQ, LabelBDate, LabeloClass, LabeloCondition, LabelocType})
        SetPixelFont(value, 13, true);
    for (TLabel* session : {LabelOpenCloseTime, LabelOpenCloseTime2}) {
        session->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        SetPixelFont(session, 12, false);
    }
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setWordWrap(true);
    SetPixelFont(Label2, 27, true);
    LabelFutComment->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    SetPixelFont(LabelFutComment, 13, true);
    SetPixelFont(Label10, 12, true);
    SetPixelFont(Label8, 12, false);
    SetPixelFont(Label11, 12, false);
    for (TLabel* note : {Label10, Label8, Label11})
        note->setAlignment(Qt::AlignCenter);
    for (TBitBtn* button : {BitBtn1, BitBtn2}) {
        SetPixelFont(button, 14, true);
        // Enter confirms nothing: only the button, F12 or the keypad + do.
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Column widths add up to 557 and row heights to 65; the extra 2 pixels on each side length
    // give the 559 by 67 of setGeometry. The left edge, 64, is where Label2 ends (6 + 58), so
    // changing a width or height means changing the geometry too.
    AdvColumnGrid1 = new TAdvColumnGrid(this, PanelFuture);
    AdvColumnGrid1->SetName("AdvColumnGrid1");
    AdvColumnGrid1->SetColCount(5);
    AdvColumnGrid1->SetRowCount(2);
    AdvColumnGrid1->SetFixedRows(1);
    const char* headers[] = {"期貨商品", "交易月份", "口數", "價位", "最後交易日"};
    const int widths[] = {163, 88, 100, 96, 110};
    for (int c = 0; c < 5; ++c) {
        // Columns hands out an item that is changed locally; the change reaches the grid with
        // SetColumn.
        TGridColumnItem item = AdvColumnGrid1->Columns(c);
        item.Header = headers[c];
        item.Width = widths[c];
        item.Alignment = taCenter;
        AdvColumnGrid1->SetColumn(c, item);
    }
    AdvColumnGrid1->SetRowHeights(0, 25);
    AdvColumnGrid1->SetRowHeights(1, 40);
    AdvColumnGrid1->setGeometry(64, kHeaderHeight, 557 + 2, 67);
    AdvColumnGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AdvColumnGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The panel is for reading: the grid takes no clicks and no focus.
    AdvColumnGrid1->setAttribute(Qt::WA_TransparentForMouseEvents);
    AdvColumnGrid1->setFocusPolicy(Qt::NoFocus);
    SetPixelFont(AdvColumnGrid1, 15, false);
    AdvColumnGrid1->OnGetCellColor = [this](TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state,
                                            TCellBrush& brush, TCellFont& font) {
        AdvColumnGrid1GetCellColor(sender, ARow, ACol, state, brush, font);
    };
    // The option grid: first leg, the row labels, second leg.
    AdvColumnGrid2 = new TAdvColumnGrid(this, PanelOption);
    AdvColumnGrid2->SetName("AdvColumnGrid2");
    AdvColumnGrid2->SetColCount(3);
    AdvColumnGrid2->SetRowCount(9);
    AdvColumnGrid2->SetFixedRows(2);
    const int optionWidths[] = {244, 109, 223};
    for (int c = 0; c < 3; ++c) {
        TGridColumnItem item = AdvColumnGrid2->Columns(c);
        item.Header = c == 1 ? "價差/價和" : "";
        item.Width = optionWidths[c];
        item.Alignment = taCenter;
        AdvColumnGrid2->SetColumn(c, item);
    }
    AdvColumnGrid2->SetDefaultRowHeight(25);
    // Widths 244 + 109 + 223 = 576, plus 2 gives 578, so the grid starts at (624 - 578) / 2 = 23.
    // Its top is 75 + 36 = 111, which leaves room for Panel1, 30 high, when ShowTicket moves it to
    // 75. Nine rows of 25 plus 2 end at 338, inside the 348 of PanelOption.
    AdvColumnGrid2->setGeometry((kClientWidth - 578) / 2, kHeaderHeight + 36, 578, 9 * 25 + 2);
    AdvColumnGrid2->OnGetCellColor = [this](TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state,
                                            TCellBrush& brush, TCellFont& font) {
        AdvColumnGrid2GetCellColor(sender, ARow, ACol, state, brush, font);
    };
    // The foreign futures grid: captions and values, no header row.
    AdvColumnGrid3 = new TAdvColumnGrid(this, PanelIntFut);
    AdvColumnGrid3->SetName("AdvColumnGrid3");
    AdvColumnGrid3->SetColCount(2);
    AdvColumnGrid3->SetRowCount(9);
    AdvColumnGrid3->SetFixedRows(0);
    const int foreignWidths[] = {130, 441};
    for (int c = 0; c < 2; ++c) {
        TGridColumnItem item = AdvColumnGrid3->Columns(c);
        item.Width = foreignWidths[c];
        item.Alignment = c == 0 ? taCenter : taLeftJustify;
        item.Color = c == 0 ? clBtnFace : clWindow;
        AdvColumnGrid3->SetColumn(c, item);
    }
    AdvColumnGrid3->SetDefaultRowHeight(25);
    // Widths 130 + 441 = 571, plus 2 gives 573; (624 - 573) / 2 is cut to 25 by integer division.
    // The grid ends at 81 + 227 = 308, within the 335 of PanelIntFut.
    AdvColumnGrid3->setGeometry((kClientWidth - 573) / 2, kHeaderHeight + 6, 573, 9 * 25 + 2);
    const char* captions[] = {"買    賣", "交 易 所", "商    品", "數    量", "顯示數量",
                              "價    位", "觸價價位", "觸價種類", "委託條件"};
    // Nine captions for nine rows. LoadTexts writes the same cells from its own table, so the row
    // order of both lists must stay the same.
    for (int r = 0; r < 9; ++r)
        AdvColumnGrid3->SetCells(0, r, captions[r]);
    AdvColumnGrid3->OnGetCellColor = [this](TAdvStringGrid* sender, int ARow, int ACol, TGridDrawState state,
                                            TCellBrush& brush, TCellFont& font) {
        AdvColumnGrid3GetCellColor(sender, ARow, ACol, state, brush, font);
    };
    // Centres every cell of the option grid in both directions, whatever its row or column.
    AdvColumnGrid2->OnGetAlignment = [](TAdvStringGrid*, int, int, TAlignment& hAlign, TVAlignment& vAlign) {
        hAlign = taCenter;
        vAlign = vtaCenter;
    };
    for (TAdvColumnGrid* grid : {AdvColumnGrid2, AdvColumnGrid3}) {
        grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        grid->setAttribute(Qt::WA_TransparentForMouseEvents);
        grid->setFocusPolicy(Qt::NoFocus);
        grid->setStyleSheet("QTableView { gridline-color: black; }");
        SetPixelFont(grid, 16, true);
    }

    // A plain Qt child that fills PanelStockDayTradeHint exactly (624 by 100) and so shows and
    // hides with it.
    WebBrowser1 = new QTextBrowser(PanelStockDayTradeHint);
    WebBrowser1->setObjectName("WebBrowser1");
    WebBrowser1->setGeometry(0, 0, kClientWidth, 100);
    WebBrowser1->setFrameShape(QFrame::NoFrame);
    WebBrowser1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WebBrowser1->setContextMenuPolicy(Qt::NoContextMenu);
    // With this off, QTextBrowser doesn't replace its document when a link is clicked.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setFocusPolicy(Qt::NoFocus);
    WebBrowser1->document()->setDocumentMargin(2);
}

// Answers an empty string both when the language library offers no GetString and when it has no
// text for the id, so callers can join the result to other text without a test.
std::string TFormEntrustment::Text(std::int32_t id) const
{
    if (!tonguebox::GetString)
        return std::string();
    const char* text = tonguebox::GetString(id, 0);
    return text ? std::string(text) : std::string();
}

// Runs once the controls exist. The language object is made before the first use of the tonguebox
// functions, and these are still tested for null, so a ticket can open without them, though with
// empty texts.
void TFormEntrustment::FormCreate()
{
    LabelFutComment->SetCaption("");
    FLanguage = std::make_unique<TTongueBoxInterface>(PlatformFolder(12));
    auto& tickets = OpenTickets();
    // Guards against a second entry, which would make a language change reload this ticket twice.
    if (std::find(tickets.begin(), tickets.end(), this) == tickets.end())
        tickets.push_back(this);
    if (tonguebox::OpenTongueBox)
        tonguebox::OpenTongueBox(&LanguageChanged, nullptr);
    LoadTexts();
    FillOptionGridLabels();
    FLayout = std::make_unique<TTicketLayoutCover>(0);
    FBookKeep = std::make_unique<TBookKeepInterface>(nullptr, nullptr);
    // The pane gets its empty document, which later notes are loaded into.
    WebBrowser1->setHtml(QString());
    // Set after the pane has its empty document, so the flag marks a pane that notes can be loaded
    // into.
    FHintReady = true;
}

// Used both by FormCreate and by LanguageChanged, so it must be able to run again at any time
// after the controls are built. It also overwrites the designed captions of the labels it names.
void TFormEntrustment::LoadTexts()
{
    SetCaption(Text(3074));
    LabelCustomer->SetCaption(Text(3348) + "：");
    LabelName->SetCaption(Text(3406));
    LabelAccount->SetCaption(Text(33358));
    LabelTitle->SetCaption(Text(33039));
    LabelBDateCaption->SetCaption(Text(3205) + "：");
    Label5->SetCaption(Text(3363) + "：");
    LabeloClass->SetCaption(Text(3063));
    Label6->SetCaption(Text(124) + "：");
    LabeloCondition->SetCaption(Text(32376));
    Label7->SetCaption(Text(30241) + "：");
    LabelocType->SetCaption(Text(33641));
    LabelFutComment->SetCaption(Text(32261));
    Label8->SetCaption(Text(30025));
    BitBtn1->SetCaption(Text(33851));
    BitBtn2->SetCaption(Text(3342));
    AdvColumnGrid2->SetCells(1, 0, Text(33808));
    // One text id for each row of the foreign futures grid, from top to bottom; the loop below
    // counts on exactly nine.
    static const std::int32_t foreignCaptions[] = {34951, 30381, 34950, 34952, 122, 34953, 30389, 126, 124};
    for (int r = 0; r < 9; ++r)
        AdvColumnGrid3->SetCells(0, r, Text(foreignCaptions[r]));
}

// The order matters: the timer stops while the window handle is still in use, and the position is
// handed to FLayout before that object is released. FLanguage goes last, after the call that takes
// the language callback back.
void TFormEntrustment::FormDestroy()
{
    StopForegroundTimer();
    if (FLayout)
        FLayout->SetEntrustmentPosition(Left(), Top());
    FBookKeep.reset();
    FLayout.reset();
    // Unregister stands on the left of the && so that it runs in any case, even when
    // CloseTongueBox is null. The shared callback is taken back just when the list has become
    // empty; earlier, the other open tickets would miss language changes.
    if (Unregister() && tonguebox::CloseTongueBox)
        tonguebox::CloseTongueBox(&LanguageChanged);
    FLanguage.reset();
}

// Hiding instead of freeing also keeps FResult readable for ShowTicket after the modal loop.
void TFormEntrustment::FormClose(TCloseAction& action)
{
    // The caller frees the ticket; closing only ends its modal loop.
    action = caHide;
}

// Needs FTicket to be set, so ShowTicket calls it after its null test. The account is looked up by
// branch, number and type. If the lookup is unavailable, finds nothing or gives an empty holder
// name, the account number stands in for the name.
void TFormEntrustment::FillAccount()
{
    // Zeroed first, so fields that aren't filled here hold no stray bytes during the lookup.
    records::AccountHeader key{};
    records::PutField(key.BranchCode, FTicket->BranchCode.bytes);
    records::PutField(key.AccountNo, FTicket->AccountNo.bytes);
    key.AccountType = FTicket->AccountType;
    records::AccountRecord* account = brokerlink::OrderAccount ? brokerlink::OrderAccount(&key) : nullptr;
    std::string name;
    if (account)
        name = plat::Cp950ToUtf8(TOrderAcct(account).GetHolderName().bytes);
    if (!account || name.empty())
        name = plat::Cp950ToUtf8(FTicket->AccountNo.bytes);
    LabelName->SetCaption(name);
    // Joins branch and number with a dash: branch "A01" and account "1234567" show as
    // "A01-1234567". The bytes are code page 950 and are converted to UTF-8 for the label.
    LabelCSEQ->SetCaption(plat::Cp950ToUtf8(FTicket->BranchCode.bytes) + "-" +
                          plat::Cp950ToUtf8(FTicket->AccountNo.bytes));
}

// Fills the window for one order, shows it modally and answers 1 for confirmed or 2 for anything
// else. A null ticket gives a message box and 2, and no window. The order of work is: reset, fill
// the panel of the product class, set size and position, then show. With showFlag 1 the timer
// keeps the window in front.
std::int32_t TFormEntrustment::ShowTicket(TOrderForm* ticket, std::int32_t showFlag)
{
    // Preset to "not confirmed", so Esc and the title bar's close button, which set no result of
    // their own, come out as 2.
    FResult = 2;
    FTicket = ticket;
    if (!ticket) {
        MessageBox(Handle(), "The pointer of pOrderForm is NULL", "ERROR", MB_OK | MB_TOPMOST);
        return 2;
    }
    FillAccount();
    Label8->Hide();
    Label10->Hide();
    Label11->Hide();
    LabelBDate->SetCaption("--");
    LabelOpenCloseTime->SetCaption("");
    LabelOpenCloseTime2->SetCaption("");
    // What an earlier order left behind is cleared before the panel is filled. FUnitTag is tested
    // after FillFuturesPanel, so clearing it any later would lose what the fill found.
    FUnitTag = 0;
    FUnitText.clear();
    FNoteState = 0;
    FHint = THint::None;
    FOrderSymbol = nullptr;
    Panel1->Show();
    Label10->SetColor(clBtnFace);

    TPanel* shown = PanelFuture;
    std::string caption;
    const char productClass = ticket->ProductClass;
    bool panel1InFutures = false;
    if (productClass == 'O') {
        FillOptionPanel();
        caption = Text(3805);
        shown = PanelOption;
        // Panel1 is one shared row, so an option ticket borrows it from the futures panel and puts
        // it right below the header.
        Panel1->SetParent(PanelOption);
        Panel1->move(0, kHeaderHeight);
    } else if (productClass == 'S') {
        FillForeignFuturesPanel();
        caption = Text(3490);
        shown = PanelIntFut;
    } else if (productClass == 'T') {
        FillFuturesPanel();
        caption = Text(3591);
        panel1InFutures = true;
        // The compound test comes first and wins over the 'Y' mark. Without the bookkeeping
        // function the mark alone decides.
        if (bookkeep::IsCompoundEntrustA && bookkeep::IsCompoundEntrustA(ticket))
            FNoteState = 1;
        else if (ticket->TradeTypeMark == 'Y')
            FNoteState = 2;
    } else {
        FillFuturesPanel();
        caption = Text(3395);
        // The row with class, condition and type is meant for class 'C' with a SubExchange other
        // than 4.
        const bool stockLine = productClass == 'C' && ticket->SubExchange != 4;
        // A unit note makes the layout count Panel1 as present even when the row itself is hidden.
        // With FUnitTag 2, class 'C' and SubExchange 4, Panel1 is invisible, yet
        // LayoutFuturesPanel gets true and note 3 is chosen. With FUnitTag 0 the same order passes
        // false.
        if (FUnitTag >= 1) {
            panel1InFutures = true;
            FNoteState = 3;
            Panel1->SetVisible(stockLine);
        } else {
            panel1InFutures = stockLine;
        }
        if (productClass == 'C') {
            const char type = ticket->TradeType;
            std::int32_t hintType = 0;
            // The configured hint type matters to trade types '2' and '4' alone, so it is read
            // just for them and stays 0 otherwise.
            if (type == '2' || type == '4')
                hintType = COrderCfgTypeCover(1).GetHintType();
            // Types '0' and '7' are checked on either side. Types '2' and '4' need hint type 4 and
            // a sell: type '2' with side 'S' and hint type 4 is checked, the same order with side
            // 'B' isn't.
            if (type == '0' || type == '7' || ((type == '2' || type == '4') && hintType == 4 && ticket->Side == 'S'))
                CheckDayTrade();
        }
    }
    if (shown == PanelFuture) {
        if (!panel1InFutures)
            Panel1->Hide();
        LayoutFuturesPanel(panel1InFutures);
    }
    ShowHint();
    SetCaption(caption);
    // The header is shared by the three content panels and moves into the one on show.
    Panel0->SetParent(shown);
    Panel0->move(0, 0);
    // The panels behind the shown one have no ground of their own to hide them: they go.
    for (TPanel* panel : {PanelFuture, PanelIntFut, PanelOption})
        panel->SetVisible(panel == shown);
    shown->raise();
    // The buttons follow the content panel, so its height must be final by now. With the heights
    // in ControlRows, an option ticket puts PanelBottom at 348 and makes the window 348 + 80 = 428
    // high.
    PanelBottom->SetTop(shown->Top() + shown->Height());
    PanelBottom->raise();
    setFixedSize(kClientWidth, shown->Top() + shown->Height() + PanelBottom->Height());
    LabelFutComment->Show();
    switch (FNoteState) {
    case 1:
        LabelFutComment->SetCaption("*請注意期貨時間價差交易買賣別以遠月為主");
        break;
    case 2:
        LabelFutComment->SetCaption(Text(32749));
        break;
    case 3:
        // The note needs the order's symbol; without one the label's text isn't touched here.
        if (FOrderSymbol) {
            std::string note;
            try {
                note = Format(Text(20279), {FUnitTag, FUnitText});
            } catch (const std::exception&) {
                // If the translated pattern can't be formatted, the raw text is shown instead, so
                // a bad translation doesn't stop the ticket from opening.
                note = Text(20279);
            }
            LabelFutComment->SetCaption(note);
        }
        break;
    default:
        LabelFutComment->Hide();
        LabelFutComment->SetCaption("");
        break;
    }
    // Comes after setFixedSize, because the placement works with the window's final width and
    // height.
    PlaceOnScreen();
    if (showFlag == 1)
        StartForegroundTimer();
    else
        DetachFromForeground();
    // The ticket itself holds the focus as it opens, not a button.
    setFocusPolicy(Qt::StrongFocus);
    setFocus();
    // A ticket freed while it shows (its owner going) answers "not confirmed".
    QPointer<TFormEntrustment> self(this);
    ShowModal();
    // No member may be touched before this test: if the ticket was freed inside the modal loop,
    // this points to a dead object.
    if (!self)
        return 2;
    StopForegroundTimer();
    return FResult;
}

// Restores the saved position if there is one, otherwise centres the window. FLayout exists from
// FormCreate on, hence the null test.
void TFormEntrustment::PlaceOnScreen()
{
    const int width = Width();
    const int height = Height();
    if (FLayout && FLayout->HasEntrustmentPosition()) {
        int left = FLayout->GetEntrustmentX();
        int top = FLayout->GetEntrustmentY();
        // The saved point may lie on a screen that is gone or has changed, so it is checked
        // against the monitor found for it. The window is also cut down to that monitor's size if
        // it is larger.
        const TMonitor monitor = Screen->MonitorFromPoint(TPoint{left, top});
        const TRect area = monitor.BoundsRect;
        const int w = std::min(width, area.Width());
        const int h = std::min(height, area.Height());
        if (w != width || h != height)
            setFixedSize(w, h);
        // Each axis is tested on its own, and Right and Bottom count as outside. On an area from 0
        // to 1920, a saved left of 1920 with a width of 624 becomes (1920 - 624) / 2 = 648, while
        // a valid top is kept.
        if (left < area.Left || left >= area.Right)
            left = area.Left + (area.Width() - w) / 2;
        if (top < area.Top || top >= area.Bottom)
            top = area.Top + (area.Height() - h) / 2;
        move(left, top);
        return;
    }
    const TRect area = Screen->Monitors(-1).BoundsRect;
    move(area.Left + (area.Width() - width) / 2, area.Top + (area.Height() - height) / 2);
}

void TFormEntrustment::StartForegroundTimer()
{
    // SetTimer answers 0 on failure; FTimerOn then stays false and nothing is killed later.
    FTimerOn = SetTimer(Handle(), kForegroundTimer, kForegroundInterval) != 0;
}

// Can be called at any time and more than once: FTimerOn makes sure that just a running timer is
// killed.
void TFormEntrustment::StopForegroundTimer()
{
    if (FTimerOn)
        KillTimer(Handle(), kForegroundTimer);
    FTimerOn = false;
}

void TFormEntrustment::DetachFromForeground()
{
    StopForegroundTimer();
    // A window of its own (no tool window), so that it keeps its task-bar button when another
    // ticket comes in front of it.
    const Qt::WindowFlags flags = windowFlags();
    if (flags.testFlag(Qt::Tool)) {
        const bool wasVisible = isVisible();
        // Qt hides a window when its flags change, so one that was visible has to be shown again.
        setWindowFlags((flags & ~Qt::Tool) | Qt::Window);
        if (wasVisible)
            show();
    }
}

// Picks out the ticks of its own timer and answers 0 for handled; every other message, including
// timers with another id, goes on to the base form.
LRESULT TFormEntrustment::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_TIMER && wParam == kForegroundTimer) {
        Timer1Timer();
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

// While the ticket is visible the timer keeps running, so a ticket that loses activation is raised
// again at the next tick. If the tick finds it hidden, it stops the timer first and then shows the
// window, so this is the last tick until the timer is started anew.
void TFormEntrustment::Timer1Timer()
{
    if (!isVisible()) {
        StopForegroundTimer();
        SetVisible(true);
    }
    if (!isActiveWindow()) {
        raise();
        activateWindow();
    }
}

// Turns keys into button clicks before the controls see them. Setting handled keeps the key from
// going further, so a focused button doesn't react to the same press again.
void TFormEntrustment::FormShortCut(WORD key, TShiftState, bool& handled)
{
    switch (key) {
    case VK_F12:
    case VK_ADD:
        handled = true;
        BitBtn1Click();
        break;
    case VK_SUBTRACT:
        handled = true;
        BitBtn2Click();
        break;
    case VK_ESCAPE:
        handled = true;
        // Closes without a click, so FResult keeps the 2 that ShowTicket set.
        Close();
        break;
    case VK_RETURN:
    case VK_SPACE:
        // They press the button the user moved the focus to; the ticket opens with the focus on
        // none, so a key carried over from the order form confirms nothing.
        handled = true;
        // With the focus on neither button, Enter and Space are swallowed and do nothing.
        if (focusWidget() == BitBtn1)
            BitBtn1Click();
        else if (focusWidget() == BitBtn2)
            BitBtn2Click();
        break;
    default:
        break;
    }
}

void TFormEntrustment::FormKeyDown(WORD&, TShiftState) { }

// Records the answer before the modal result ends the loop, since ShowTicket returns FResult and
// not the modal result.
void TFormEntrustment::BitBtn1Click()
{
    FResult = 1;
    SetModalResult(1);
}

// The same order as for confirming; 2 is also the preset value, so cancelling and closing look
// alike to the caller.
void TFormEntrustment::BitBtn2Click()
{
    FResult = 2;
    SetModalResult(2);
}
