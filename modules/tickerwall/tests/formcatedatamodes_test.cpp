// The board modes of the grid form in a test host: a stored Highlight value shows the easy
// board's list view with its two values swapped as the easy board takes them; a mode change is
// stored in Config/TickerWall.ini and told to the sibling frames (1041); paging past the easy
// board's last page moves to the next category, past the last to the first; "加入搶價下單" on a
// T board's strike column hands the row's put to SnapSlip's launch list; the chart window's
// state goes through the chart module's own export and import unchanged, and on the chart board
// every key goes to the chart window's own short-cut handler.
#include "modules/tickerwall/tests/wallhost.h"

#include "modules/tickerwall/boardcolumn.h"
#include "modules/tickerwall/shared/formeasyboard.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "common/bindings/vantoroplatform.h"
#include "common/contracts/plugincontract.h"
#include "common/records/codepagetext.h"
#include "platform/core/meminifile.h"
#include "platform/core/streams.h"
#include "platform/core/textcodec.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/combobox.h"
#include "platform/core/debugoutput.h"
#include "platform/ui/menus.h"
#include "platform/ui/vkeys.h"
#include "components/message.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>

#include <cstring>
#include <functional>
#include <memory>

namespace formcatedatamodes_test {

extern "C" {
TForm* ChildCreate(TComponent* owner, std::int32_t mode);
}

namespace {

class BoardModes : public walltest::WallHost {
protected:
    void Prepare() override { Root.Write("Config/TickerWall.ini", "[EasyBoards]\nINDUSTRY=Highlight,3,1\n"); }
    void MakeRecords(int count)
    {
        records.resize(std::size_t(count));
        for (int i = 0; i < count; ++i)
            boardtest::InitSymbol(records[std::size_t(i)], 1, std::to_string(2300 + i).c_str());
    }
    std::vector<records::TQuoteSymbolRecord> records;
};

// The action of a caption in a shown menu or its submenus.
QAction* ActionOf(const QMenu* menu, const std::string& caption)
{
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text().toStdString() == caption)
            return action;
        if (QAction* inner = ActionOf(action->menu(), caption))
            return inner;
    }
    return nullptr;
}

std::vector<std::string> g_launched;
std::string g_chartBytes;
TLibInfo g_chartInfo;

} // namespace

TEST_F(BoardModes, TheStoredModeTheChangeAndThePagingPastTheLastCategory)
{
    auto* one = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    auto* two = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    ASSERT_TRUE(one && two);
    std::vector<WPARAM> told;
    two->HookWindowProc([&told](UINT msg, WPARAM w, LPARAM, LRESULT&) {
        if (msg == WM_USER + 17)
            told.push_back(w);
        return false;
    });
    TFormCateData* form = one->Grid();
    MakeRecords(5);
    for (auto& r : records)
        form->RowItems.push_back(&r);
    form->BoardKey = "INDUSTRY";
    form->BoardKind = 4;
    form->ApplyBoardMode();
    TFormEasyBoard* easy = form->EasyBoard();
    ASSERT_NE(nullptr, easy);
    EXPECT_TRUE(form->HighlightBoard.Checked);
    EXPECT_FALSE(form->NormalBoard.Checked);
    EXPECT_TRUE(form->IsEasyBoardActive());
    EXPECT_EQ(TFormEasyBoard::kListMode, easy->Mode());
    EXPECT_EQ(1, easy->TimeFormat()) << "the second value first";
    EXPECT_EQ(3, easy->SizeChoice());
    EXPECT_EQ(5u, easy->Symbols().size());

    form->NormalBoardClick(&form->FocusBoard);
    EXPECT_EQ(TFormEasyBoard::kTileMode, easy->Mode());
    EXPECT_EQ("Focus,3,1", TMemIniFile(Root.Path() + "Config/TickerWall.ini").ReadString("EasyBoards", "INDUSTRY", ""));
    ASSERT_TRUE(plat::test::PumpUntil([&] { return !told.empty(); }));
    EXPECT_EQ(reinterpret_cast<WPARAM>(form), told.front());
    form->NormalBoardClick(&form->NormalBoard);
    EXPECT_FALSE(easy->isVisible());
    EXPECT_FALSE(form->IsEasyBoardActive());
    EXPECT_EQ("Normal,3,1",
              TMemIniFile(Root.Path() + "Config/TickerWall.ini").ReadString("EasyBoards", "INDUSTRY", ""));

    // A kind without easy board keeps its grid whatever was stored.
    form->BoardKind = 1;
    form->NormalBoardClick(&form->FocusBoard);
    EXPECT_TRUE(form->NormalBoard.Checked);

    // Past the easy board's last page on the last category: the first category.
    form->BoardKind = 4;
    form->ComboBox2->AddItem("A", nullptr);
    form->ComboBox2->AddItem("B", nullptr);
    form->ComboBox2->AddItem("C", nullptr);
    form->ComboBox2->SetItemIndex(2);
    // Hidden, the box's change handler (which would load the category from PriceLink) stays out.
    form->ComboBox2->Hide();
    form->OnEasyBoardOverflow(easy, 1);
    EXPECT_EQ(0, form->ComboBox2->ItemIndex());
    form->OnEasyBoardOverflow(easy, 0);
    EXPECT_EQ(2, form->ComboBox2->ItemIndex()) << "before the first: the last";
    form->OnEasyBoardOverflow(easy, 7);
    EXPECT_EQ(2, form->ComboBox2->ItemIndex());
    EXPECT_EQ(0, form->EasyBoardPaging);
}

TEST_F(BoardModes, QuickOrderOnAStrikeColumnTakesThePutAndTheChartStateGoesThroughItsModule)
{
    auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    TFormCateData* form = frame->Grid();
    MakeRecords(2);
    records[0].Key.exc = 2;
    records[0].Key.sexc = 3;
    records[1].Key.exc = 2;
    records[1].Key.sexc = 3;
    std::strcpy(records[1].Key.sno, "TXO20000R6");
    auto execute = deskapi::LibraryExecute;
    deskapi::LibraryExecute = [](TComponent*, TStrings* lines) -> BOOL {
        g_launched.clear();
        for (int i = 0; i < lines->Count(); ++i)
            g_launched.push_back(lines->Strings(i));
        return TRUE;
    };
    // A T board of one strike row: call | strike | put.
    form->BoardKind = 1;
    form->ColumnCount = 1;
    TAdvColumnGrid* g = form->AdvColumnGrid1;
    g->SetColCount(3);
    g->SetRowCount(2);
    g->SetObjects(0, 1, &records[0]);
    g->SetCells(1, 1, "20000");
    g->SetObjects(2, 1, &records[1]);
    g->setCurrentIndex(g->model()->index(0, 1));
    ASSERT_EQ(1, g->Row());
    form->FastOrderUse = true;
    form->N30Click();
    EXPECT_EQ((std::vector<std::string>{"CL_FILE=ChildForms\\SnapSlip.dll", "CL_LEFT=0", "CL_TOP=0",
                                        "CL_SNO=2_3_TXO20000R6", "CL_NEWWINDOW=0", "WINPOS=1"}),
              g_launched);
    // Dragging the strike column hands over the strike; a side column its record's link.
    std::unique_ptr<TBoardColumn> header(NewBoardColumn("OPTION", "LAST", 0));
    for (int c = 0; c < 3; ++c)
        g->SetObjects(c, 0, header.get());
    form->IsDDEStart = [] { return true; };
    std::strcpy(form->DdeName, "ABC123");
    std::string text;
    form->AdvColumnGrid1ChangeTextWhenDrop(g, 1, text, 1);
    EXPECT_EQ("20000", text);
    form->AdvColumnGrid1ChangeTextWhenDrop(g, 1, text, 2);
    EXPECT_EQ("=ABC123|LAST!'2_3_TXO20000R6'", text);
    form->AdvColumnGrid1ChangeTextWhenDrop(g, 1, text, 0);
    EXPECT_EQ("=ABC123|LAST!'2_3_2300'", text);
    for (int c = 0; c < 3; ++c)
        g->SetObjects(c, 0, nullptr);
    form->IsDDEStart = nullptr;
    // A code that could carry another launch key launches nothing.
    std::strcpy(records[1].Key.sno, "X&CL_FILE=Y");
    g_launched.clear();
    form->N30Click();
    EXPECT_TRUE(g_launched.empty());
    deskapi::LibraryExecute = execute;

    // The chart stand-in: its state written and read back through its own entries.
    auto info = deskapi::GetLibraryInfo;
    g_chartInfo.Functions.ChildCreate = [](TComponent* owner, std::int32_t) -> TForm* { return new TForm(owner); };
    g_chartInfo.Functions.ExportParam = [](TForm*, TStream* stream) {
        stream->WriteBuffer(g_chartBytes.data(), static_cast<int>(g_chartBytes.size()));
    };
    g_chartInfo.Functions.ImportParam = [](TForm*, TStream* stream, TStream*) {
        g_chartBytes.assign(static_cast<std::size_t>(stream->Size() - stream->Position()), '\0');
        stream->ReadBuffer(g_chartBytes.data(), static_cast<int>(g_chartBytes.size()));
    };
    deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
        return std::strcmp(name, "TFormKBar") == 0 ? &g_chartInfo : nullptr;
    };
    form->BoardKind = boardkind::TECHLINE;
    form->SetChartEnabled(true);
    ASSERT_TRUE(form->ChartForm);
    const std::string state("K\0\xff bars", 7);
    TMemoryStream in;
    in.WriteBuffer(state.data(), static_cast<int>(state.size()));
    in.SetPosition(0);
    form->RestoreChartState(in);
    EXPECT_EQ(state, g_chartBytes) << "handed to the chart window unchanged";
    g_chartBytes = state + "+";
    TMemoryStream out;
    out.WriteBuffer("old", 3);
    form->SaveChartState(out);
    EXPECT_EQ(0, out.Position());
    std::string saved(static_cast<std::size_t>(out.Size()), '\0');
    out.ReadBuffer(saved.data(), static_cast<int>(saved.size()));
    EXPECT_EQ(state + "+", saved);
    deskapi::GetLibraryInfo = info;
}

// On the chart board every key is the chart window's: handed with its shift keys to the chart's
// own short-cut handler, which alone decides the handled flag; without chart or handler the key
// stays unhandled, and none of the board's own keys (paging, the chart launch) applies.
TEST_F(BoardModes, TheChartBoardHandsEveryKeyToTheChartWindowsOwnShortCutHandler)
{
    auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    TFormCateData* form = frame->Grid();
    MakeRecords(1);
    form->RowItems.push_back(&records[0]);
    form->AdvColumnGrid1->SetRowCount(2);
    form->AdvColumnGrid1->SetObjects(0, 1, &records[0]);
    form->CurrentRow = 1;
    int trendLab = 0;
    form->TrendLabInfo = &trendLab;
    auto execute = deskapi::LibraryExecute;
    g_launched.clear();
    deskapi::LibraryExecute = [](TComponent*, TStrings*) -> BOOL {
        g_launched.push_back("launched");
        return TRUE;
    };
    form->ScrollHelper.SetPageSize(1);
    form->ScrollHelper.SetItemCount(5);
    form->ScrollHelper.SetPage(2);
    form->BoardKind = boardkind::TECHLINE;

    auto press = [&](WORD code, LPARAM data) {
        TWMKey key;
        key.CharCode = code;
        key.KeyData = data;
        bool handled = true; // the board's answer replaces whatever the caller held
        form->ProfileLinkPending = true;
        form->MDIChildShortCut(&key, &handled);
        EXPECT_FALSE(form->ProfileLinkPending) << "every key disarms the self board's insertion";
        return handled;
    };
    // No chart window yet.
    EXPECT_FALSE(press(VK_NEXT, 0));
    EXPECT_FALSE(press(VK_INSERT, 0));

    auto info = deskapi::GetLibraryInfo;
    g_chartInfo.Functions.ChildCreate = [](TComponent* owner, std::int32_t) -> TForm* { return new TForm(owner); };
    deskapi::GetLibraryInfo = [](const char* name) -> TLibInfo* {
        return std::strcmp(name, "TFormKBar") == 0 ? &g_chartInfo : nullptr;
    };
    form->SetChartEnabled(true);
    ASSERT_TRUE(form->ChartForm);
    EXPECT_FALSE(press(VK_NEXT, 0)) << "a chart window without a short-cut handler";

    struct Seen {
        WORD key;
        bool shift, ctrl, alt;
    };
    std::vector<Seen> seen;
    form->ChartForm->OnShortCut = [&seen](WORD key, TShiftState shift, bool& handled) {
        seen.push_back({key, shift.Contains(ssShift), shift.Contains(ssCtrl), shift.Contains(ssAlt)});
        handled = key != VK_INSERT;
    };
    const struct {
        WORD key;
        LPARAM data;
        bool shift, ctrl, alt, handled;
    } cases[] = {
        {VK_NEXT, 0x510001, false, false, false, true},
        {VK_PRIOR, KeyDataCtrl | KeyDataShift, true, true, false, true},
        {VK_RETURN, KeyDataAlt, false, false, true, true},
        {VK_INSERT, 0, false, false, false, false},
        {'K', KeyDataCtrl, false, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        seen.clear();
        EXPECT_EQ(c.handled, press(c.key, c.data));
        ASSERT_EQ(1u, seen.size());
        EXPECT_EQ(c.key, seen[0].key);
        EXPECT_EQ(c.shift, seen[0].shift);
        EXPECT_EQ(c.ctrl, seen[0].ctrl);
        EXPECT_EQ(c.alt, seen[0].alt);
    }
    EXPECT_EQ(2, form->ScrollHelper.CurrentPage) << "the board's pages stay where they were";
    EXPECT_TRUE(g_launched.empty()) << "Insert is the chart's, not a TrendLab launch";

    // A chart that drops its own handler while the key runs: the key still completes.
    form->ChartForm->OnShortCut = [form](WORD, TShiftState, bool& handled) {
        form->ChartForm->OnShortCut = nullptr;
        handled = true;
    };
    EXPECT_TRUE(press(VK_F5, 0));
    EXPECT_FALSE(press(VK_F5, 0));

    // On any other board the same keys are the board's again.
    form->BoardKind = 4;
    EXPECT_TRUE(press(VK_NEXT, 0));
    deskapi::GetLibraryInfo = info;
    deskapi::LibraryExecute = execute;
}

TEST_F(BoardModes, APriceDoubleClickOnTheEasyBoardHandsOverThePriceOrTheMarket)
{
    auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    TFormCateData* form = frame->Grid();
    TForm* linked = CreateForm<TForm>();
    LinkTargets = {linked};
    MakeRecords(1);
    records::TQuoteSymbolRecord& r = records[0];
    r.BIDSIZE = 12;
    r.Value36 = 12;
    r.MATCHTYPE = 0x10; // the best bid holds market orders
    struct Price {
        std::int16_t Side;
        std::uint8_t Zero[2];
        std::int32_t FieldId;
        char Text[8];
    };
    auto handedOver = [&](int field) {
        Mailbox.Clear();
        form->OnEasyBoardPriceDblClick(nullptr, &r, field);
        Price price{};
        bool symbol = false, board = false;
        for (int i = 0; i < Mailbox.Count(); ++i) {
            const TSyncItem* item = Mailbox.GetItem(i);
            symbol |= item->Id == 0 && item->Size == 24;
            board |= item->Id == 4 && item->Size == 8;
            if (item->Id == 1 && item->Size == 16)
                std::memcpy(&price, item->Data, sizeof price);
        }
        EXPECT_TRUE(symbol && board) << field;
        return price;
    };
    Price bid = handedOver(6);
    EXPECT_EQ(1, bid.Side);
    EXPECT_EQ(-1, bid.FieldId);
    EXPECT_EQ("市價", plat::Cp950ToUtf8(records::FieldString(bid.Text, 8)));
    r.Value36 = 11;
    bid = handedOver(6);
    EXPECT_EQ(6, bid.FieldId) << "sizes that differ: the bid price";
    EXPECT_EQ(0, bid.Text[0]);
    const Price ask = handedOver(7);
    EXPECT_EQ(2, ask.Side);
    EXPECT_EQ(7, ask.FieldId) << "no market flag on the ask";
    const Price other = handedOver(18);
    EXPECT_EQ(0, other.Side);
    EXPECT_EQ(4, other.FieldId);
    linked->Free();
}

// The grid's right click opens the board's one menu, whose commands reach the display, export
// and mode handlers; once the easy board shows, its grid opens the same menu with the easy-board
// items, and the menu's trace names each shown command with its place on the screen.
TEST_F(BoardModes, TheGridsMenuRunsTheBoardsCommandsAndTheEasyBoardOpensTheSameMenu)
{
    auto* frame = static_cast<TFormCateView*>(ChildCreate(nullptr, 0));
    TFormCateData* form = frame->Grid();
    MakeRecords(3);
    for (auto& r : records)
        form->RowItems.push_back(&r);
    form->BoardKey = "INDUSTRY";
    form->BoardKind = 4;
    plat::DebugCapture trace;
    const auto openOn = [&](QWidget* grid) {
        if (QMenu* old = form->PopupMenu1->Shown())
            old->close();
        emit grid->customContextMenuRequested(QPoint(20, 20));
        return form->PopupMenu1->Shown();
    };
    struct Case {
        const char* caption;
        std::function<bool()> done;
    } cases[] = {
        {"最大", [&] { return form->ColumnSpacing == 4 && form->N51.Checked; }},
        {"較小", [&] { return form->ColumnSpacing == 1 && form->N210.Checked && !form->N51.Checked; }},
        {"整列框線", [&] { return form->FieldCue == 5 && form->N25.Checked; }},
        {"單格底線", [&] { return form->FieldCue == 2 && form->N22.Checked && !form->N25.Checked; }},
        {"雙層底色", [&] { return form->N18.Checked; }},
    };
    for (const Case& c : cases) {
        QAction* action = ActionOf(openOn(form->AdvColumnGrid1), c.caption);
        ASSERT_NE(nullptr, action) << c.caption;
        action->trigger();
        EXPECT_TRUE(c.done()) << c.caption;
    }
    EXPECT_TRUE(trace.Contains(" 報價轉檔@")) << "the grid's menu offers the export";

    // "報價轉檔" asks for the file (cancelled here: nothing is written).
    int asked = 0;
    auto savedRunner = TFormCateData::SaveDialogRunner();
    TFormCateData::SaveDialogRunner() = [&asked](TFormCateData&, int dialog, std::string&, int&) {
        asked = dialog;
        return false;
    };
    ActionOf(openOn(form->AdvColumnGrid1), "報價轉檔")->trigger();
    TFormCateData::SaveDialogRunner() = savedRunner;
    EXPECT_EQ(1, asked);

    ActionOf(openOn(form->AdvColumnGrid1), "焦點看盤")->trigger();
    TFormEasyBoard* easy = form->EasyBoard();
    ASSERT_NE(nullptr, easy);
    EXPECT_TRUE(form->FocusBoard.Checked);
    EXPECT_EQ(TFormEasyBoard::kTileMode, easy->Mode());
    trace.Clear();
    QMenu* onEasy = openOn(easy->BoardGrid);
    ASSERT_NE(nullptr, onEasy) << "the easy board's grid opens the board's menu";
    EXPECT_EQ(nullptr, ActionOf(onEasy, "報價轉檔")) << "the grid's commands hide over the easy board";
    ASSERT_NE(nullptr, ActionOf(onEasy, "焦點看盤"));
    EXPECT_TRUE(ActionOf(onEasy, "焦點看盤")->isChecked());
    EXPECT_TRUE(trace.Contains(" 基本看盤@"));
    ActionOf(onEasy, "微秒看盤")->trigger();
    EXPECT_EQ(TFormEasyBoard::kListMode, easy->Mode());
    ActionOf(openOn(easy->BoardGrid), "基本看盤")->trigger();
    EXPECT_TRUE(form->NormalBoard.Checked);
    EXPECT_FALSE(easy->isVisible());
    if (QMenu* old = form->PopupMenu1->Shown())
        old->close();
}

} // namespace formcatedatamodes_test
