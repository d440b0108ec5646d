/*
 * Lets the user build an ordered list of quote symbols and hands it to a caller's callback when
 * the 套用 button is pressed. Selection runs left to right: the tab picks the groups of the first
 * list, a group fills the second list with its boards, a board fills the third with symbols, and
 * the first two steps select their first row and run the next handler. Typing a code or name fills
 * the third list from a search instead. The chosen symbols live in the grid, as record pointers in
 * column 0. One board at a time is registered with pricelink, and quote notices reaching WndProc
 * rebuild the lists. ShowSymbolSelector reuses the open dialog and sets its symbols and callback
 * before showing it.
 */
#include "common/forms/formsymbolselector.h"

#include "common/bindings/quoteinterface.h"
#include "common/contracts/quotenotices.h"
#include "common/quotes/boardgroup.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/label.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "platform/ui/vkeys.h"

#include <QtCore/QCollator>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

namespace symbolselector {

// Set by ShowSymbolSelector and reset by FormDestroy, so it is null again once the dialog is gone.
TFormSymbolSelector* FormSymbolSelector = nullptr;

namespace {

// Both the starting and the minimum size; Layout also uses them as a floor for its arithmetic.
constexpr int kWidth = 700;
constexpr int kHeight = 540;
// Shared by the grid column, the delete button (8 less) and the room SizeNameColumn leaves beside
// the names.
constexpr int kButtonColumnWidth = 52;
constexpr const char* kCaption = "商品設定";
// Real text in the edit, not a placeholder: it is selected after being set so that the first key
// typed replaces it.
constexpr const char* kEditPrompt = "輸入代碼";
constexpr const char* kDeleteText = "刪除";

// The open, request and close calls take the board record under another type. Only the pointer's
// type changes, so the address still matches registered_ when a notice brings it back.
records::TBoardContentsEntry* Entry(records::TBoardContents* board)
{
    return reinterpret_cast<records::TBoardContentsEntry*>(board);
}

// Callback for the catalogue and the symbol search; data must point to a std::vector<void*>, since
// the cast cannot check it.
void CollectItem(void* item, void* data)
{
    static_cast<std::vector<void*>*>(data)->push_back(item);
}

// The same for a board's items, but data must point to a vector of typed symbol records.
void CollectSymbol(records::TQuoteSymbolRecord* symbol, void* data)
{
    static_cast<std::vector<records::TQuoteSymbolRecord*>*>(data)->push_back(symbol);
}

// A substring test on the undecoded bytes, so a set text may hold several codes and match on one
// of them.
bool Contains(const records::CodePageText& text, const char* part)
{
    return text.bytes.find(part) != std::string::npos;
}

std::string Utf8(const records::CodePageText& text)
{
    return plat::Cp950ToUtf8(text.bytes);
}

// The name text of a record, as the grid and the lists show it.
std::string NameOf(records::TQuoteSymbolRecord* record)
{
    TSymbol symbol(record);
    return Utf8(symbol.GetText(fields::NAME));
}

// A futures or options series is offered only with a settlement month and a last trading day.
bool IsListedSeries(TSymbol& symbol)
{
    // Both 0 and 4294967295, the largest unsigned 32-bit value, count as having no last trading
    // day.
    const double lastDay = symbol.GetValue(fields::LDATE);
    return !symbol.GetText(fields::SETMON).empty() && lastDay != 0 && lastDay != 4294967295.0;
}

// The option series' order, with the locale's collator made once for a whole sort.
int CompareSeries(const QCollator& collator, records::TQuoteSymbolRecord* a, records::TQuoteSymbolRecord* b)
{
    // Orders by settlement month, then last trading day, then strike. Two series with the same
    // month and day and strikes 17000 and 17100 give -1.
    TOptSym left(a);
    TOptSym right(b);
    left.EmptyText.clear();
    right.EmptyText.clear();
    const records::CodePageText monthA = left.GetText(fields::SETMON);
    const records::CodePageText monthB = right.GetText(fields::SETMON);
    // Equal bytes skip the decoding and the collator. Different bytes that the collator ranks
    // equal fall through to the day instead of ending the comparison.
    if (monthA.bytes != monthB.bytes) {
        const int order = collator.compare(QString::fromStdString(Utf8(monthA)), QString::fromStdString(Utf8(monthB)));
        if (order != 0)
            return order < 0 ? -1 : 1;
    }
    const double dayA = left.GetValue(fields::LDATE);
    const double dayB = right.GetValue(fields::LDATE);
    if (dayA != dayB)
        return dayA < dayB ? -1 : 1;
    const double strikeA = left.GetStrike();
    const double strikeB = right.GetStrike();
    return strikeA < strikeB ? -1 : strikeA > strikeB ? 1 : 0;
}

// Stocks are listed by code and name, for example "2330 " followed by the name; futures and
// options series show the name alone.
std::string CodeAndName(TSymbol& symbol)
{
    return records::FieldString(symbol.GetKey().sno) + " " + Utf8(symbol.GetText(fields::NAME));
}

} // namespace

TFormSymbolSelector::TFormSymbolSelector(TComponent* owner) : TForm(owner)
{
    SetName("FormSymbolSelector");
    SetCaption(kCaption);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    resize(kWidth, kHeight);
    setMinimumSize(kWidth, kHeight);

    PageExch = new TPageControl(this, this);
    PageExch->SetName("PageExch");
    PageExch->AddPage("期權");
    PageExch->AddPage("證券");
    LabelLevel1 = new TLabel(this, this);
    LabelLevel1->SetName("LabelLevel1");
    LabelLevel1->SetCaption("商品分類");
    ListBoxLevel1 = new TListBox(this, this);
    ListBoxLevel1->SetName("ListBoxLevel1");
    ListBoxLevel2 = new TListBox(this, this);
    ListBoxLevel2->SetName("ListBoxLevel2");
    LabelLevel3 = new TLabel(this, this);
    LabelLevel3->SetName("LabelLevel3");
    LabelLevel3->SetCaption("商品選擇");
    EditInputSymbol = new TEdit(this, this);
    EditInputSymbol->SetName("EditInputSymbol");
    EditInputSymbol->SetText(kEditPrompt);
    ListBoxLevel3 = new TListBox(this, this);
    ListBoxLevel3->SetName("ListBoxLevel3");
    // Several symbols can be marked and added with one press of ButtonAdd.
    ListBoxLevel3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ButtonAdd = new TBitBtn(this, this);
    ButtonAdd->SetName("ButtonAdd");
    ButtonAdd->SetCaption("加入");
    GridSymbols = new TAdvColumnGrid(this, this);
    GridSymbols->SetName("GridSymbols");
    GridSymbols->SetColCount(2);
    GridSymbols->SetRowCount(1);
    GridSymbols->SetFixedRows(1);
    GridSymbols->SetColumn(0, TGridColumnItem{"商品", 100});
    GridSymbols->SetColumn(1, TGridColumnItem{"", kButtonColumnWidth});
    ButtonClear = new TBitBtn(this, this);
    ButtonClear->SetName("ButtonClear");
    ButtonClear->SetCaption("清除");
    ButtonMoveUp = new TBitBtn(this, this);
    ButtonMoveUp->SetName("ButtonMoveUp");
    ButtonMoveUp->SetCaption("︽");
    ButtonMoveDown = new TBitBtn(this, this);
    ButtonMoveDown->SetName("ButtonMoveDown");
    ButtonMoveDown->SetCaption("︾");
    ButtonClose = new TBitBtn(this, this);
    ButtonClose->SetName("ButtonClose");
    ButtonClose->SetCaption("套用");
    Layout();

    // The handlers are hooked after the controls are built and filled, so setting the prompt or
    // adding the tabs above cannot start a search or a page change.
    PageExch->OnChange = [this](TComponent* s) { PageExchChange(s); };
    ListBoxLevel1->OnClick = [this](TComponent* s) { ListBoxLevel1Click(s); };
    ListBoxLevel2->OnClick = [this](TComponent* s) { ListBoxLevel2Click(s); };
    ListBoxLevel3->OnDblClick = [this](TComponent* s) { ListBoxLevel3DblClick(s); };
    EditInputSymbol->OnChange = [this](TComponent* s) { EditInputSymbolChange(s); };
    ButtonAdd->OnClick = [this](TComponent* s) { ButtonAddClick(s); };
    GridSymbols->OnButtonClick = [this](TAdvStringGrid*, int column, int row) { GridSymbolsButtonClick(column, row); };
    ButtonClear->OnClick = [this](TComponent* s) { ButtonClearClick(s); };
    ButtonMoveUp->OnClick = [this](TComponent* s) { ButtonMoveUpClick(s); };
    ButtonMoveDown->OnClick = [this](TComponent* s) { ButtonMoveDownClick(s); };
    ButtonClose->OnClick = [this](TComponent* s) { ButtonCloseClick(s); };
    OnCreate = [this] { FormCreate(); };
    OnDestroy = [this] { FormDestroy(); };
    OnDeactivate = [this] { FormDeactivate(); };
    OnShortCut = [this](WORD key, TShiftState shift, bool& handled) { FormShortCut(key, shift, handled); };
    // Closing frees the dialog, so the next ShowSymbolSelector builds a new one; the chosen list
    // survives only if it was applied first.
    OnClose = [](TCloseAction& action) { action = caFree; };
}

TFormSymbolSelector::~TFormSymbolSelector()
{
    // A plain delete (the owner's, or a test's) still lets go of the registrations.
    FormDestroy();
    // The handlers capture this, so they are dropped before the base class destructor runs and
    // could call into a destroyed object.
    OnCreate = nullptr;
    OnDestroy = nullptr;
    OnDeactivate = nullptr;
    OnShortCut = nullptr;
}

void TFormSymbolSelector::Layout()
{
    // At the minimum width of 700 the grid is 684 * 30 / 100 = 205 wide and starts at 487. That
    // leaves 407 for the lists: the first two get (407 - 16) / 3 = 130 each, the third 139 from
    // 284, and ButtonAdd fills 431 to 487.
    const int w = std::max(width(), kWidth);
    const int h = std::max(height(), kHeight);
    const int top = 34; // below the tabs
    const int bottom = h - 44; // the button row
    const int listTop = top + 24;
    const int listHeight = bottom - listTop - 8;
    // Three list columns on the left, the chosen list on the right.
    const int gridWidth = (w - 16) * 30 / 100;
    const int gridLeft = w - 8 - gridWidth;
    const int addWidth = 56;
    const int listsWidth = gridLeft - 8 - addWidth - 8 - 8;
    const int levelWidth = (listsWidth - 16) / 3;
    PageExch->SetBounds(8, 6, w - 16, 26);
    LabelLevel1->SetBounds(8, top + 2, levelWidth, 20);
    ListBoxLevel1->SetBounds(8, listTop, levelWidth, listHeight);
    ListBoxLevel2->SetBounds(16 + levelWidth, listTop, levelWidth, listHeight);
    const int thirdLeft = 24 + 2 * levelWidth;
    const int thirdWidth = listsWidth - 16 - 2 * levelWidth + 8;
    LabelLevel3->SetBounds(thirdLeft, top + 2, thirdWidth, 20);
    EditInputSymbol->SetBounds(thirdLeft, listTop, thirdWidth, 26);
    ListBoxLevel3->SetBounds(thirdLeft, listTop + 32, thirdWidth, listHeight - 32);
    ButtonAdd->SetBounds(thirdLeft + thirdWidth + 8, listTop + listHeight / 2 - 16, addWidth, 32);
    GridSymbols->setGeometry(gridLeft, top, gridWidth, bottom - top - 8);
    // Four buttons with three gaps of 8 share the grid's width: (205 - 24) / 4 = 45 each at the
    // minimum size.
    const int buttonWidth = (gridWidth - 24) / 4;
    ButtonClear->SetBounds(gridLeft, bottom, buttonWidth, 32);
    ButtonMoveUp->SetBounds(gridLeft + (buttonWidth + 8), bottom, buttonWidth, 32);
    ButtonMoveDown->SetBounds(gridLeft + 2 * (buttonWidth + 8), bottom, buttonWidth, 32);
    ButtonClose->SetBounds(gridLeft + 3 * (buttonWidth + 8), bottom, buttonWidth, 32);
    // The grid's width has just changed, and the name column is sized from it.
    SizeNameColumn();
}

void TFormSymbolSelector::resizeEvent(QResizeEvent* event)
{
    TForm::resizeEvent(event);
    // ButtonClose is the last control the constructor makes, so once it is set the others that
    // Layout moves exist too. A new control placed by Layout has to be created before it.
    if (ButtonClose)
        Layout();
}

void TFormSymbolSelector::FormCreate()
{
    registered_ = nullptr;
    catalogue_.clear();
    // The pricelink entries are function pointers that may be unset, so they are tested before
    // use. relationOpen_ records that there is a relation to close.
    if (pricelink::OpenRelation) {
        pricelink::OpenRelation(Handle());
        relationOpen_ = true;
    }
    EditInputSymbol->SelectAll();
    ReloadCatalogue();
}

// Runs from OnDestroy and again from the destructor. Each registration is cleared once released,
// so the second run closes nothing twice.
void TFormSymbolSelector::FormDestroy()
{
    if (relationOpen_ && pricelink::CloseRelation)
        pricelink::CloseRelation(Handle());
    relationOpen_ = false;
    // The board's registration goes with the window, so no notice is posted to a dead handle.
    if (registered_ && pricelink::CloseBoardContents)
        pricelink::CloseBoardContents(Handle(), Entry(registered_));
    registered_ = nullptr;
    catalogue_.clear();
    // Leaves the global alone when it points to another instance.
    if (FormSymbolSelector == this)
        FormSymbolSelector = nullptr;
}

void TFormSymbolSelector::FormDeactivate()
{
    // The dialog closes when the user turns to another window. asking_ holds that off while its
    // own message box is up, and a hidden dialog has nothing to close.
    if (!asking_ && isVisible())
        Close();
}

// Refills catalogue_ with borrowed record pointers, goes back to the first tab and runs the whole
// chain of lists from there, down to registering the first board found.
void TFormSymbolSelector::ReloadCatalogue()
{
    catalogue_.clear();
    std::vector<void*> items;
    if (pricelink::GetBoardContents)
        pricelink::GetBoardContents(&CollectItem, &items);
    for (void* item : items)
        catalogue_.push_back(static_cast<records::TBoardContents*>(item));
    PageExch->SetActivePageIndex(0);
    PageExchChange(PageExch);
}

void TFormSymbolSelector::PageExchChange(TComponent*)
{
    ListBoxLevel1->Clear();
    ListBoxLevel2->Clear();
    ListBoxLevel3->Clear();
    // Any page other than index 1 counts as the futures page.
    const bool futures = PageExch->ActivePageIndex() != 1;
    TBoardContents board;
    for (records::TBoardContents* record : catalogue_) {
        board.Attach(record);
        const TBoardIndex& index = board.Index();
        // A negative Key4 marks a group, which belongs in the first list; zero or more marks a
        // board, left for ListBoxLevel1Click.
        if (index.GetEnabled() == 0 || index.GetKey4() >= 0)
            continue;
        const records::CodePageText set = index.GetSpecSet();
        bool keep = false;
        if (futures) {
            for (const char* code : kFutureSets)
                keep = keep || Contains(set, code);
        } else {
            // The stock page is stricter: Enabled must be exactly 2, while the futures page takes
            // any value but 0.
            keep = index.GetEnabled() == 2 && Contains(set, kStockSet);
        }
        if (keep)
            ListBoxLevel1->AddItem(Utf8(index.GetName()), record);
    }
    // Selecting the first row is followed by a direct call to the handler, which fills the next
    // list; with no groups the chain stops here.
    if (ListBoxLevel1->Count() > 0) {
        ListBoxLevel1->SetItemIndex(0);
        ListBoxLevel1Click(ListBoxLevel1);
    }
}

void TFormSymbolSelector::ListBoxLevel1Click(TComponent*)
{
    ListBoxLevel2->Clear();
    auto* group = static_cast<records::TBoardContents*>(ListBoxLevel1->ItemObject(ListBoxLevel1->ItemIndex()));
    if (!group)
        return;
    TBoardContents head(group);
    TBoardContents board;
    for (records::TBoardContents* record : catalogue_) {
        board.Attach(record);
        const TBoardIndex& index = board.Index();
        if (index.GetEnabled() == 0 || index.GetKey4() < 0)
            continue;
        // A board belongs to the group whose first three keys it shares; Key4 only tells the two
        // kinds apart.
        if (index.GetKey2() == head.Index().GetKey2() && index.GetKey3() == head.Index().GetKey3() &&
            index.GetKey1() == head.Index().GetKey1())
            ListBoxLevel2->AddItem(Utf8(index.GetName()), record);
    }
    if (ListBoxLevel2->Count() > 0) {
        ListBoxLevel2->SetItemIndex(0);
        ListBoxLevel2Click(ListBoxLevel2);
    }
}

void TFormSymbolSelector::ListBoxLevel2Click(TComponent*)
{
    EditInputSymbol->SetText(kEditPrompt);
    EditInputSymbol->SelectAll();
    ListBoxLevel3->Clear();
    auto* board = static_cast<records::TBoardContents*>(ListBoxLevel2->ItemObject(ListBoxLevel2->ItemIndex()));
    // Only a change of board touches the registration: the old one is closed before the new one is
    // opened and requested. When OnQuoteNotice calls this for the board already registered, the
    // block is skipped and the list is just redrawn, without another request.
    if (board && board != registered_) {
        if (registered_ && pricelink::CloseBoardContents)
            pricelink::CloseBoardContents(Handle(), Entry(registered_));
        registered_ = board;
        if (pricelink::OpenBoardContents)
            pricelink::OpenBoardContents(Handle(), Entry(registered_));
        if (pricelink::RequestBoardContents)
            pricelink::RequestBoardContents(Entry(registered_), 0);
    }
    ShowBoardSymbols();
}

// Fills the third list from registered_, so ListBoxLevel2Click must have updated that first.
void TFormSymbolSelector::ShowBoardSymbols()
{
    if (!registered_)
        return;
    TBoardContents board(registered_);
    std::vector<records::TQuoteSymbolRecord*> items;
    board.ForEachItem(&CollectSymbol, &items);
    const records::CodePageText set = board.Index().GetSpecSet();
    // Two tests are needed because "TWFXT1_OPT" does not contain "TWFX_OPT". Boards outside these
    // sets keep the order in which the store yields their items.
    if (Contains(set, "TWFX_OPT") || Contains(set, "TWFXT1_OPT")) {
        QCollator collator;
        collator.setCaseSensitivity(Qt::CaseSensitive);
        // The sort is stable, so series that compare equal stay in board order.
        std::stable_sort(items.begin(), items.end(),
                         [&](records::TQuoteSymbolRecord* a, records::TQuoteSymbolRecord* b) {
                             return CompareSeries(collator, a, b) < 0;
                         });
    }
    TSymbol symbol;
    symbol.EmptyText.clear();
    for (records::TQuoteSymbolRecord* item : items) {
        if (!item)
            continue;
        symbol.Attach(item);
        // Symbols with exc 1 are listed without the month and day check; the rest must pass
        // IsListedSeries.
        if (symbol.GetKey().exc == 1)
            ListBoxLevel3->AddItem(CodeAndName(symbol), item);
        else if (IsListedSeries(symbol))
            ListBoxLevel3->AddItem(Utf8(symbol.GetText(fields::NAME)), item);
    }
}

// Gives the board list's ordering for a single pair. It makes a collator on each call, which is
// why the sort goes to CompareSeries directly.
int TFormSymbolSelector::CompareOptions(records::TQuoteSymbolRecord* a, records::TQuoteSymbolRecord* b)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    return CompareSeries(collator, a, b);
}

void TFormSymbolSelector::OnQuoteNotice(WPARAM wParam, LPARAM lParam)
{
    // A notice of 9 and 14 reloads the whole catalogue; one of 12 and 14 counts only when wParam
    // is the address of the registered board, so notices for other boards are ignored.
    const int format = QuoteNoticeFormat(lParam);
    const int subtype = QuoteNoticeSubtype(lParam);
    if (format == 9 && subtype == 14) {
        // The store keeps its board records for the session, so the registered board stays
        // valid across a new catalogue.
        ReloadCatalogue();
    } else if (format == 12 && subtype == 14 && registered_ && wParam == reinterpret_cast<WPARAM>(registered_)) {
        ListBoxLevel2Click(ListBoxLevel2);
    }
}

LRESULT TFormSymbolSelector::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_QUOTEUPDATE) {
        OnQuoteNotice(wParam, lParam);
        return 0;
    }
    return TForm::WndProc(msg, wParam, lParam);
}

void TFormSymbolSelector::EditInputSymbolChange(TComponent*)
{
    ListBoxLevel3->Clear();
    const std::string typed = EditInputSymbol->Text();
    if (typed.empty()) {
        // An emptied box returns to the board's own list and puts the prompt back.
        ListBoxLevel2Click(ListBoxLevel2);
        return;
    }
    // The store's codes and names are in the servers' code page.
    const std::string text = plat::Utf8ToCp950(typed);
    // The length is in code page bytes: one Latin letter or digit is too short to search, while
    // one Chinese character takes two bytes and is enough.
    if (text.size() <= 1 || !pricelink::SymbolBoard)
        return;
    std::vector<void*> found;
    pricelink::SymbolBoard(&CollectItem, text.c_str(), &found);
    TSymbol symbol;
    symbol.EmptyText.clear();
    for (void* item : found) {
        auto* record = static_cast<records::TQuoteSymbolRecord*>(item);
        if (!record)
            continue;
        symbol.Attach(record);
        // The search can return symbols that cannot be offered: only listing state 0 with a
        // nonzero trade unit goes on.
        if (symbol.GetListingState() != 0 || symbol.GetTradeUnit() == 0)
            continue;
        const std::uint16_t exchange = symbol.GetKey().exc;
        if (exchange == 1) {
            // Stocks appear only when the caller allowed them, which keeps the search in line with
            // the hidden stock tab. Exchanges other than 1, 2 and 12 are dropped.
            if (stockAllowed_ && symbol.GetKey().sexc != 4)
                ListBoxLevel3->AddItem(CodeAndName(symbol), record);
        } else if (exchange == 2 || exchange == 12) {
            if (IsListedSeries(symbol))
                ListBoxLevel3->AddItem(Utf8(symbol.GetText(fields::NAME)), record);
        }
    }
}

// Walks the rows from the top, so several marked symbols are added in list order, not in the order
// they were clicked.
std::vector<int> TFormSymbolSelector::SelectedLevel3() const
{
    std::vector<int> rows;
    for (int i = 0; i < ListBoxLevel3->Count(); ++i)
        if (ListBoxLevel3->item(i)->isSelected())
            rows.push_back(i);
    return rows;
}

void TFormSymbolSelector::ButtonAddClick(TComponent*)
{
    for (int i : SelectedLevel3())
        AddSymbol(static_cast<records::TQuoteSymbolRecord*>(ListBoxLevel3->ItemObject(i)));
}

void TFormSymbolSelector::ListBoxLevel3DblClick(TComponent* sender)
{
    ButtonAddClick(sender);
}

// The object is what ChosenSymbols and AddSymbol read; the text is only for display. Callers run
// SizeNameColumn afterwards, once for a whole batch.
void TFormSymbolSelector::FillRow(int row, records::TQuoteSymbolRecord* symbol)
{
    GridSymbols->SetObjects(0, row, symbol);
    GridSymbols->SetCells(0, row, NameOf(symbol));
    GridSymbols->AddButton(1, row, kButtonColumnWidth - 8, GridSymbols->DefaultRowHeight() - 4, kDeleteText);
}

void TFormSymbolSelector::SizeNameColumn()
{
    // Layout can get here before the grid exists.
    if (!GridSymbols)
        return;
    int widest = GridSymbols->TextWidth("商品");
    for (int row = 0; row < GridSymbols->RowCount(); ++row)
        widest = std::max(widest, GridSymbols->TextWidth(GridSymbols->Cells(0, row)));
    // At least the grid's width beside the button column, so the list reads as one.
    const int room = GridSymbols->width() - kButtonColumnWidth - 2 * GridSymbols->frameWidth() - 2;
    // The column takes the larger of the widest text and the free room. In a grid 205 wide with a
    // 1-pixel frame the room is 205 - 52 - 2 - 2 = 149.
    GridSymbols->SetColWidths(0, std::max(widest + 2 * GridSymbols->CellMargin() + 4, room));
}

void TFormSymbolSelector::SetSymbols(const std::vector<records::TQuoteSymbolRecord*>& symbols, bool stockAllowed)
{
    stockAllowed_ = stockAllowed;
    // The stock tab is hidden, not removed, so the page indexes stay the same. If it was the
    // active page, the first one is opened and its lists are rebuilt.
    PageExch->Tabs()->setTabVisible(1, stockAllowed);
    if (!stockAllowed && PageExch->ActivePageIndex() == 1) {
        PageExch->SetActivePageIndex(0);
        PageExchChange(PageExch);
    }
    // Shrinking to the header first drops the previous rows. Row 0 is the header, so row r shows
    // symbols[r - 1]: three symbols give four rows.
    GridSymbols->SetRowCount(1);
    GridSymbols->SetRowCount(1 + static_cast<int>(symbols.size()));
    GridSymbols->SetFixedRows(1);
    for (int row = 1; row < GridSymbols->RowCount(); ++row) {
        GridSymbols->SetCells(0, row, std::string());
        GridSymbols->SetObjects(0, row, nullptr);
        FillRow(row, symbols[static_cast<std::size_t>(row - 1)]);
    }
    SizeNameColumn();
}

void TFormSymbolSelector::SetApplyCallback(TApplySymbolsProc proc, void* context)
{
    // Both are kept until the next call, so context has to stay valid for as long as the dialog
    // can still apply.
    apply_ = proc;
    applyContext_ = context;
}

std::vector<records::TQuoteSymbolRecord*> TFormSymbolSelector::ChosenSymbols() const
{
    std::vector<records::TQuoteSymbolRecord*> symbols;
    for (int row = 1; row < GridSymbols->RowCount(); ++row)
        symbols.push_back(static_cast<records::TQuoteSymbolRecord*>(GridSymbols->Objects(0, row)));
    return symbols;
}

void TFormSymbolSelector::AddSymbol(records::TQuoteSymbolRecord* symbol)
{
    if (!symbol)
        return;
    // Looks for the first row that holds this symbol or holds none. With A and B in rows 1 and 2,
    // adding A only selects row 1, while adding C finds nothing and appends row 3.
    int target = -1;
    for (int row = 1; row < GridSymbols->RowCount() && target < 0; ++row) {
        void* held = GridSymbols->Objects(0, row);
        if (held == symbol || !held)
            target = row;
    }
    // target is tested first, so Objects is not asked for row -1. A row already holding the symbol
    // is left as it is.
    if (target < 0 || GridSymbols->Objects(0, target) != symbol) {
        if (target < 0) {
            target = GridSymbols->RowCount();
            GridSymbols->SetRowCount(target + 1);
        }
        FillRow(target, symbol);
        SizeNameColumn();
    }
    GridSymbols->SetRow(target);
    GridSymbols->ScrollInView(0, target);
}

void TFormSymbolSelector::RemoveRow(int row)
{
    const int count = GridSymbols->RowCount();
    // Row 0 is the header and cannot be removed.
    if (row < 1 || row >= count)
        return;
    // Moves each later row up by one, then cuts the last. Removing row 1 of A, B, C gives B, C, C
    // and then B, C. Only column 0 moves, as the delete button is the same in every row.
    for (int r = row; r + 1 < count; ++r) {
        GridSymbols->SetCells(0, r, GridSymbols->Cells(0, r + 1));
        GridSymbols->SetObjects(0, r, GridSymbols->Objects(0, r + 1));
    }
    GridSymbols->SetRowCount(count - 1);
    GridSymbols->SetFixedRows(1);
    SizeNameColumn();
}

// Text and object must move together, or the name shown would no longer match the symbol that is
// applied. Callers check the range.
void TFormSymbolSelector::SwapRows(int a, int b)
{
    const std::string text = GridSymbols->Cells(0, a);
    void* object = GridSymbols->Objects(0, a);
    GridSymbols->SetCells(0, a, GridSymbols->Cells(0, b));
    GridSymbols->SetObjects(0, a, GridSymbols->Objects(0, b));
    GridSymbols->SetCells(0, b, text);
    GridSymbols->SetObjects(0, b, object);
}

int TFormSymbolSelector::FirstSelectedRow() const
{
    return GridSymbols->Row();
}

void TFormSymbolSelector::GridSymbolsButtonClick(int, int row)
{
    RemoveRow(row);
}

void TFormSymbolSelector::ButtonClearClick(TComponent*)
{
    GridSymbols->SetRowCount(1);
    GridSymbols->SetFixedRows(1);
    SizeNameColumn();
}

void TFormSymbolSelector::ButtonMoveUpClick(TComponent*)
{
    const int row = FirstSelectedRow();
    // Row 1 is the first symbol and has only the header above it, so moving up starts at row 2.
    if (row < 2 || row >= GridSymbols->RowCount())
        return;
    SwapRows(row, row - 1);
    // The selection follows the symbol, so repeated presses keep moving the same one.
    GridSymbols->SetRow(row - 1);
}

void TFormSymbolSelector::ButtonMoveDownClick(TComponent*)
{
    const int row = FirstSelectedRow();
    if (row < 1 || row >= GridSymbols->RowCount() - 1)
        return;
    SwapRows(row, row + 1);
    GridSymbols->SetRow(row + 1);
}

void TFormSymbolSelector::ButtonCloseClick(TComponent*)
{
    // The only place that calls the callback; closing by the title bar or by deactivation discards
    // the changes. It runs before Close because closing frees the dialog.
    if (apply_) {
        const std::vector<records::TQuoteSymbolRecord*> symbols = ChosenSymbols();
        apply_(applyContext_, symbols);
    }
    Close();
}

void TFormSymbolSelector::FormShortCut(WORD key, TShiftState, bool&)
{
    // The keys go on to the control as well.
    QWidget* focused = focusWidget();
    if (key == VK_RETURN) {
        if (focused == EditInputSymbol) {
            const int count = ListBoxLevel3->Count();
            // Enter in the edit depends on the hits: a single one is added and the box emptied for
            // the next code, none brings a message, and several move the focus to the first row,
            // where Enter adds it.
            if (count == 1) {
                AddSymbol(static_cast<records::TQuoteSymbolRecord*>(ListBoxLevel3->ItemObject(0)));
                EditInputSymbol->Clear();
                EditInputSymbol->SetFocus();
            } else if (count == 0 && !EditInputSymbol->Text().empty()) {
                const std::string text = "找不到商品 : " + EditInputSymbol->Text();
                // The message box takes the activation; without the flag FormDeactivate would
                // close the dialog while this handler is still running.
                asking_ = true;
                MessageBox(Handle(), text.c_str(), kCaption, MB_OK);
                asking_ = false;
            } else if (count >= 2) {
                ListBoxLevel3->clearSelection();
                ListBoxLevel3->SetItemIndex(0);
                ListBoxLevel3->SetFocus();
            }
        } else if (focused == ListBoxLevel3) {
            AddSymbol(static_cast<records::TQuoteSymbolRecord*>(ListBoxLevel3->ItemObject(ListBoxLevel3->ItemIndex())));
        }
    } else if (key == VK_ESCAPE) {
        if (focused == EditInputSymbol) {
            // Escape drops the search and shows the board's symbols again; from the list it also
            // returns the focus to the edit.
            ListBoxLevel2Click(ListBoxLevel2);
        } else if (focused == ListBoxLevel3) {
            ListBoxLevel2Click(ListBoxLevel2);
            EditInputSymbol->SetFocus();
        }
    }
}

TFormSymbolSelector* ShowSymbolSelector(TForm* ladder, const std::vector<records::TQuoteSymbolRecord*>& symbols,
                                        bool stockAllowed, TApplySymbolsProc proc, void* context)
{
    // A dialog that is still open is reused, and its list and callback are replaced by those of
    // the new caller.
    if (!FormSymbolSelector)
        FormSymbolSelector = CreateForm<TFormSymbolSelector>(Application);
    TFormSymbolSelector* dialog = FormSymbolSelector;
    dialog->SetSymbols(symbols, stockAllowed);
    dialog->SetApplyCallback(proc, context);
    if (ladder) {
        // Follows the ladder's style, so a ladder that stays on top does not cover its own dialog.
        dialog->SetFormStyle(ladder->FormStyle() == fsStayOnTop ? fsStayOnTop : fsNormal);
        // Centred over the ladder on the screen (a ladder inside a frame has its place in the
        // frame's client), and kept inside the screen's work area with its caption: over a small
        // ladder at the top its title bar would stand above the screen.
        const QRect over(ladder->mapToGlobal(QPoint(0, 0)), ladder->size());
        // A ladder 300 wide at x = 100 puts a 700-wide dialog at 100 + (300 - 700) / 2 = -100,
        // which the clamp below brings back to the work area's left edge.
        QPoint at(over.left() + (over.width() - dialog->Width()) / 2,
                  over.top() + (over.height() - dialog->Height()) / 2);
        const QScreen* screen = ladder->screen() ? ladder->screen() : QGuiApplication::primaryScreen();
        if (screen) {
            const QRect area = screen->availableGeometry();
            // Until the window has a frame both rectangles are equal and the margins are zero.
            // Afterwards the top margin is the caption's height, which the clamp keeps on the
            // screen.
            const QMargins frame = dialog->frameGeometry() != dialog->geometry()
                ? QMargins(dialog->geometry().left() - dialog->frameGeometry().left(),
                           dialog->geometry().top() - dialog->frameGeometry().top(), 0, 0)
                : QMargins();
            // QRect::right() and bottom() are one less than the true edge, hence the + 1. The
            // inner max keeps the upper bound from falling below the lower one when the dialog is
            // larger than the work area, since std::clamp is undefined for such a pair.
            at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() + 1 - dialog->Width())));
            at.setY(std::clamp(at.y(), area.top() + frame.top(),
                               std::max(area.top() + frame.top(), area.bottom() + 1 - dialog->Height())));
        }
        dialog->SetLeft(at.x());
        dialog->SetTop(at.y());
    }
    dialog->Show();
    return dialog;
}

} // namespace symbolselector
