// The OPTION board end to end: the real PriceLink logged in to the loopback test quote server,
// which serves a near futures month and a chain of 21 strikes (17000 to 19000 by 100) with its
// option relation. The board shows the strikes as a T board, its window around the first strike
// above the futures' last price, subscribes only the shown strikes and moves the subscriptions
// with the window. The field columns of each side fit the window and page.
// Screenshot: build/tests/board-option-t.png.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/boardloaders.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/bindings/vantoroplatform.h"
#include "platform/core/stringlist.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/menus.h"
#include "common/contracts/hostservices.h"
#include "common/contracts/linkmessages.h"
#include "common/forms/synclist.h"
#include "common/options/option.h"
#include "common/quotes/symbol.h"
#include "common/quotes/symbolfields.h"
#include "common/records/quoterecords.h"
#include "platform/ui/application.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/panel.h"
#include "platform/core/library.h"
#include "platform/core/namedlock.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <gtest/gtest.h>

#include <QtGui/QAction>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

#include <cmath>
#include <fstream>
#include <map>
#include <set>

namespace formcatedataoptions_test {

using boardgrid::GridForm;
using plat::test::PumpUntil;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;
using plat::test::QuoteSubscription;

namespace {

const std::string g_boardAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

// Five fields on each side of the strike column.
const char* kOptionDefine = "[OPTION]\nYItemCount=5\nYItem000=BID\nYItem001=ASK\nYItem002=LAST\nYItem003=NET\n"
                            "YItem004=VOLUME\n"
                            "[OPTIONCHANGE1]\nYItemCount=5\nYItem000=BID\nYItem001=ASK\nYItem002=LAST\n"
                            "YItem003=NET\nYItem004=VOLUME\n";

std::string OptionCode(int strike, bool call)
{
    return "TXO" + std::to_string(strike) + (call ? "A6" : "M6");
}

struct OptionBoardFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    QuoteServer server;
    GridForm grid;
    TFormCateData* form = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(g_boardAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        root.Write("CustomLib/FieldDefine.ini", kOptionDefine);
        QuoteLoginScript script;
        script.exchanges = {2, 12};
        script.tradeDate = 20260105;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_boardAppRoot, server));
    }
    void TearDown() override
    {
        grid.Reset();
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    // The near futures month and the chain's calls and puts, then the option relation.
    void ServeChain(const std::vector<int>& strikes)
    {
        std::string frames;
        int n = 0;
        auto add = [&](const std::string& text) {
            frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=" + std::to_string(++n) + ",exc=2," + text);
        };
        add("sexc=0,sno=TXFA6,flag=1,name=TXF,unit=1,comn=TXF,ldate=20260121,setm=202601,");
        for (int s : strikes)
            for (bool call : {true, false})
                add("sexc=3,sno=" + OptionCode(s, call) +
                    ",flag=1,name=TXO,grp=2,unit=1,comn=TXO,ldate=20260121,setm=202601,eprc=" + std::to_string(s) +
                    ",poc=" + (call ? "C" : "P") + ",");
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260105080000,");
        frames += QuoteServer::TextFrame(2, "0", 9, 8,
                                         "2,3,TXO,TXO,0,0,2,20260105,,3,0,seq=1,bet=50,udlystk=2:65535:TXFA6:18050,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] {
            records::TQuoteSymbolRecord* option =
                strikes.empty() ? Symbol("TXFA6") : Symbol(OptionCode(strikes[0], true));
            if (!option || strikes.empty())
                return option != nullptr;
            // The link's frame thread hangs the relation on under the record fields' lock.
            TLockGuard fields(SymbolRecordFieldsLock());
            return option->Relation && option->Relation->RelInfo;
        })) << "the relation reaches the options";
    }
    static records::TQuoteSymbolRecord* Symbol(const std::string& code)
    {
        records::TSymbolKey key{2, std::uint16_t(code.rfind("TXO", 0) == 0 ? 3 : 0), {}};
        std::strcpy(key.sno, code.c_str());
        return pricelink::FindSymbol(&key);
    }
    void SetLast(int price)
    {
        ASSERT_TRUE(
            server.Send(QuoteServer::RealTimeFrame(2, "TXFA6", 0, QuoteServer::Field(4, std::uint32_t(price)))));
        TSymbol symbol;
        symbol.Attach(Symbol("TXFA6"));
        ASSERT_TRUE(PumpUntil([&] { return symbol.GetValue(4) == price; }));
    }
    void ShowOptionBoard(int width = 900, int height = 300)
    {
        form = grid.Create(width, height);
        grid.Build(grid.AddTitle("OPTION", "OPTION", 1));
    }
    std::string Loaded() const
    {
        return "products " + std::to_string(form->ComboBox1->ItemCount()) + ", chain " +
            std::to_string(form->ChainSymbols.size()) + ", months " + std::to_string(form->ComboBox2->ItemCount()) +
            ", calls " + std::to_string(form->CallSymbols.size()) + ", strikes " +
            std::to_string(form->StrikeTexts.size()) + ", rows " + std::to_string(form->VisibleStrikeRows);
    }
    // The strike shown in a row ("" for none).
    std::string StrikeAt(int row) const
    {
        return row < form->AdvColumnGrid1->RowCount() ? form->AdvColumnGrid1->Cells(form->ColumnCount, row)
                                                      : std::string();
    }
    std::string CallAt(int row) const
    {
        auto* r = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(0, row));
        return r ? r->Key.sno : "";
    }
    std::string PutAt(int row) const
    {
        auto* r = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(form->ColumnCount + 1, row));
        return r ? r->Key.sno : "";
    }
    // The label stands over the grid's columns first..last as they show: inside their stretch
    // of the bar, or centred over it when they are narrower.
    void ExpectOver(const QWidget* label, int first, int last) const
    {
        const TAdvColumnGrid* g = form->AdvColumnGrid1;
        const QWidget* view = g->viewport();
        const int origin = form->Panel4->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))).x();
        const int left = origin + g->columnViewportPosition(first);
        const int right = origin + g->columnViewportPosition(last) + g->columnWidth(last);
        SCOPED_TRACE("columns " + std::to_string(left) + ".." + std::to_string(right) + ", label " +
                     std::to_string(label->x()) + ".." + std::to_string(label->x() + label->width()));
        if (right - left >= label->width()) {
            EXPECT_GE(label->x(), left);
            EXPECT_LE(label->x() + label->width(), right);
        } else {
            EXPECT_LE(std::abs(label->x() + label->width() / 2 - (left + right) / 2), 1);
        }
        // Clear of the boxes.
        for (const QWidget* box :
             {static_cast<const QWidget*>(form->ComboBox1), static_cast<const QWidget*>(form->ComboBox2)})
            EXPECT_FALSE(label->geometry().intersects(box->geometry()));
    }
    // Codes subscribed now (subscriptions less releases).
    std::multiset<std::string> Subscribed(std::size_t from = 0) const
    {
        std::multiset<std::string> codes;
        const std::vector<QuoteSubscription> all = server.Subscriptions();
        for (std::size_t i = from; i < all.size(); ++i) {
            const QuoteSubscription& s = all[i];
            if (s.kind != 1 || s.code.rfind("TXO", 0) != 0)
                continue;
            if (s.action == 0)
                codes.insert(s.code);
            else if (auto it = codes.find(s.code); it != codes.end())
                codes.erase(it);
        }
        return codes;
    }
};

std::vector<int> Strikes(int from, int to, int step)
{
    std::vector<int> out;
    for (int s = from; s <= to; s += step)
        out.push_back(s);
    return out;
}

} // namespace

using OptionBoardLink = OptionBoardFixture;

TEST_F(OptionBoardLink, TheWindowCentresOnTheFirstStrikeAboveTheUnderlyingsLastPrice)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ShowOptionBoard();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts.size() == 21 && form->VisibleStrikeRows > 0; })) << Loaded();
    const int rows = form->VisibleStrikeRows;
    ASSERT_GT(rows, 4);
    ASSERT_LT(rows, 21) << "the window shows fewer strikes than the chain holds";
    EXPECT_TRUE(form->ScrollBar1Visible);
    EXPECT_EQ(21 - rows, form->ScrollBar1Max);
    // No last price yet: the window at the top, no at-the-money strike.
    EXPECT_EQ(0, form->ScrollPosition);
    EXPECT_EQ("17000", StrikeAt(1));
    EXPECT_EQ(OptionCode(17000, true), CallAt(1)) << "calls left";
    EXPECT_EQ(OptionCode(17000, false), PutAt(1)) << "puts right";

    struct Case {
        int last;
        int atm;
        bool top;
    };
    const Case cases[] = {
        {18050, 18100, false}, // centred: half the window above the at-the-money row
        {16000, 17000, true}, // below the lowest strike
        {19500, 19000, true}, // above every strike
        {19000, 19000, true}, // equal to the highest strike
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.last);
        ASSERT_NO_FATAL_FAILURE(SetLast(c.last));
        form->LayoutOptionChain();
        EXPECT_EQ(c.atm, form->AtmStrike);
        ASSERT_EQ(rows, int(form->StrikeTexts2.size())) << "the window is filled";
        if (c.top) {
            EXPECT_EQ(0, form->ScrollPosition);
            EXPECT_EQ("17000", StrikeAt(1));
        } else {
            EXPECT_EQ(std::to_string(c.atm), StrikeAt(rows / 2 + 1));
        }
    }
}

TEST_F(OptionBoardLink, OnlyTheShownStrikesAreSubscribedAndAScrollMovesThem)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; }));
    const int rows = form->VisibleStrikeRows;
    const int first = form->ScrollPosition;
    std::multiset<std::string> shown;
    for (int i = 0; i < rows; ++i)
        for (bool call : {true, false})
            shown.insert(OptionCode(17000 + 100 * (first + i), call));
    ASSERT_TRUE(server.WaitUntil([&] { return Subscribed() == shown; }))
        << "every shown strike's call and put, and nothing else";

    // One strike down: the new strike is subscribed before the leaving one is released, and the
    // strikes in both windows send nothing.
    const std::size_t mark = server.Subscriptions().size();
    form->ScrollBar1Position = first + 1;
    form->ScrollBar1Change();
    EXPECT_EQ(std::to_string(17000 + 100 * (first + 1)), StrikeAt(1));
    const std::string entering = OptionCode(17000 + 100 * (first + rows), true);
    const std::string leaving = OptionCode(17000 + 100 * first, true);
    ASSERT_TRUE(server.WaitUntil([&] { return server.Subscriptions().size() >= mark + 4; }));
    const std::vector<QuoteSubscription> all = server.Subscriptions();
    std::vector<std::pair<std::string, int>> moved;
    for (std::size_t i = mark; i < all.size(); ++i)
        if (all[i].kind == 1)
            moved.emplace_back(all[i].code, all[i].action);
    ASSERT_EQ(4u, moved.size());
    std::size_t entered = moved.size(), left = moved.size();
    for (std::size_t i = 0; i < moved.size(); ++i) {
        if (moved[i].first == entering && moved[i].second == 0)
            entered = i;
        if (moved[i].first == leaving && moved[i].second != 0)
            left = i;
    }
    ASSERT_LT(entered, moved.size());
    ASSERT_LT(left, moved.size());
    EXPECT_LT(entered, left) << "the new window is registered before the old is released";

    // A quote of a shown call moves its cells.
    const int row = rows / 2 + 1;
    const std::string call = CallAt(row);
    ASSERT_FALSE(call.empty());
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, call, 0, QuoteServer::Field(4, 321))));
    ASSERT_TRUE(PumpUntil([&] {
        for (int c = 0; c < form->ColumnCount; ++c)
            if (form->AdvColumnGrid1->Cells(c, row) == "321")
                return true;
        return false;
    })) << "the call's LAST cell shows the trade";
    QApplication::processEvents();
    EXPECT_TRUE(
        grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-option-t.png").string())));
}

TEST_F(OptionBoardLink, AShortChainHidesTheScrollBarAndAnEmptyOneLeavesTheHeader)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(18000, 18400, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18150));
    ShowOptionBoard();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() == 5; }));
    EXPECT_FALSE(form->ScrollBar1Visible);
    EXPECT_EQ(0, form->ScrollBar1Max);
    EXPECT_EQ(6, form->AdvColumnGrid1->RowCount()) << "one row a strike and the header";
    EXPECT_EQ(18200, form->AtmStrike);

    // Without calls and puts: one header row.
    form->CallSymbols.clear();
    form->PutSymbols.clear();
    form->StrikeTexts.clear();
    form->LayoutOptionChain();
    EXPECT_EQ(1, form->AdvColumnGrid1->RowCount());
}

TEST_F(OptionBoardLink, TheFieldColumnsFitTheWindowPageAndKeepTheirOrder)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard(1200, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; }));
    TAdvStringGrid* g = form->AdvColumnGrid1;
    // Wide enough for every field: five on each side, symmetric order reading outward.
    ASSERT_EQ(5, form->SideColumnCount);
    ASSERT_EQ(11, g->ColCount());
    auto fieldAt = [&](int c) {
        auto* column = static_cast<TBoardColumn*>(g->Objects(c, 0));
        return column ? std::string(column->FieldKey) : std::string();
    };
    EXPECT_EQ("BID", fieldAt(4));
    EXPECT_EQ("BID", fieldAt(6));
    EXPECT_EQ("VOLUME", fieldAt(0));
    EXPECT_EQ("VOLUME", fieldAt(10));

    // Same direction: both sides read left to right.
    form->OptionSort = 1;
    form->LayoutOptionColumns(form->Columns[form->PageIndex], 1, true);
    EXPECT_EQ("BID", fieldAt(0));
    EXPECT_EQ("BID", fieldAt(6));
    EXPECT_EQ("VOLUME", fieldAt(4));
    // A hidden field leaves its pair empty, in both orders.
    auto* ask = static_cast<TBoardColumn*>(form->Columns[form->PageIndex]->Items(1));
    ask->Index = -1;
    form->LayoutOptionColumns(form->Columns[form->PageIndex], 1, true);
    EXPECT_EQ("", fieldAt(1));
    EXPECT_EQ("", fieldAt(7));
    EXPECT_EQ("LAST", fieldAt(2));
    form->OptionSort = 2;
    form->LayoutOptionColumns(form->Columns[form->PageIndex], 2, true);
    EXPECT_EQ("", fieldAt(3));
    EXPECT_EQ("", fieldAt(7));
    EXPECT_EQ("LAST", fieldAt(2));
    ask->Index = 1;

    // A narrow window: fewer fields a side; paging forward stops at the last full set, back at
    // the first field.
    form->ColumnWidths.fill(0);
    form->InitOptionColumnWidths(form->Columns[form->PageIndex]);
    for (int i = 0; i < 5; ++i)
        form->ColumnWidths[std::size_t(i)] = 150;
    form->LayoutOptionColumns(form->Columns[form->PageIndex], 2, true);
    const int side = form->SideColumnCount;
    EXPECT_LT(side, 5);
    EXPECT_GT(side, 0);
    for (int i = 0; i < 8; ++i) {
        for (int f = 0; f < 5; ++f)
            form->ColumnWidths[std::size_t(f)] = 150;
        ++form->FirstFieldColumn;
        form->LayoutOptionColumns(form->Columns[form->PageIndex], 2, true);
    }
    EXPECT_EQ(5 - form->SideColumnCount, form->FirstFieldColumn) << "the last full set";
    form->FirstFieldColumn = 0;
    form->SpeedButton8Click();
    EXPECT_EQ(0, form->FirstFieldColumn) << "back stops at the first field";
}

TEST_F(OptionBoardLink, TheStrikeBoardShowsTheStrikeAboveTheLastPriceAcrossTheMonths)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17900, 18300, 100)));
    // A second month of two strikes.
    std::string frames;
    int n = 100;
    for (int strike : {18000, 18100})
        for (bool call : {true, false})
            frames += QuoteServer::TextFrame(
                2, "0", 9, 16,
                "cnt=" + std::to_string(++n) + ",exc=2,sexc=3,sno=TXO" + std::to_string(strike) + (call ? "B6" : "N6") +
                    ",flag=1,name=TXO,grp=2,unit=1,comn=TXO,ldate=20260218,setm=202602,eprc=" + std::to_string(strike) +
                    ",poc=" + (call ? "C" : "P") + ",");
    frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260105080001,");
    ASSERT_TRUE(server.Send(frames));
    ASSERT_TRUE(PumpUntil([&] { return Symbol("TXO18100N6") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    form = grid.Create(900, 300);
    TBoardTitle* title = grid.AddTitle("OPTIONCHANGE1", "OPTIONCHANGE1", 16);
    form->Combo2Index[std::size_t(title->iIndex)] = 0; // a saved index: the money still wins
    grid.Build(title);
    ASSERT_TRUE(PumpUntil([&] { return form->AdvColumnGrid1->ColCount() == 5; }))
        << form->ComboBox1->ItemCount() << " underlyings, " << form->ComboBox2->ItemCount() << " strikes";
    EXPECT_EQ("18100", form->ComboBox2->Text());
    EXPECT_EQ(2u, form->RowStamps[10000]) << "the centre column is the number of months";
    TAdvStringGrid* g = form->AdvColumnGrid1;
    EXPECT_EQ("月份", g->Cells(2, 0));
    auto code = [&](int c) {
        auto* r = static_cast<records::TQuoteSymbolRecord*>(g->Objects(c, 1));
        return r ? std::string(r->Key.sno) : std::string();
    };
    // The near month next to the centre on both sides.
    EXPECT_EQ("TXO18100A6", code(1));
    EXPECT_EQ("TXO18100B6", code(0));
    EXPECT_EQ("TXO18100M6", code(3));
    EXPECT_EQ("TXO18100N6", code(4));
    ASSERT_NE(nullptr, g->Objects(2, 3));
    EXPECT_EQ(std::string("LAST"), static_cast<TBoardColumn*>(g->Objects(2, 3))->FieldKey) << "row k holds field k";
    // One row a field, also after a resize, and the boxes meet over the centre column.
    form->MDIChildResize();
    EXPECT_EQ((form->width() - g->width()) / 2, g->x()) << "the board centred";
    EXPECT_EQ(6, g->RowCount()) << "no empty rows below the fields";
    EXPECT_EQ(form->width() / 2, form->ComboBox1->Left() + form->ComboBox1->Width());
    EXPECT_TRUE(form->SpeedButton8->isHidden()) << "no field columns to page";
    EXPECT_TRUE(form->PanelDayNight_O->isHidden());
    // Two months a side are narrower than the boxes over the centre: the side captions stand on
    // the bar's second line, over the calls and the puts they name.
    EXPECT_NO_FATAL_FAILURE(ExpectOver(form->LabelOptionCall, 0, 1));
    EXPECT_NO_FATAL_FAILURE(ExpectOver(form->LabelOptionPut, 3, 4));
    EXPECT_EQ(50, form->Panel4->Height());
    EXPECT_EQ(50, g->y()) << "the grid below the bar";
    QApplication::processEvents();
    EXPECT_TRUE(grid.frame->grab().save(
        QString::fromStdString((boardgrid::TestsFolder() / "board-option-strike.png").string())));
    // A column grown by a wider text: the caption follows it.
    const int callLeft = form->LabelOptionCall->x();
    g->SetColWidths(1, g->ColWidths(1) + 60);
    QApplication::processEvents();
    EXPECT_GT(form->LabelOptionCall->x(), callLeft);
    EXPECT_NO_FATAL_FAILURE(ExpectOver(form->LabelOptionCall, 0, 1));
}

// A quote of an option refills the side or the column that shows it, under a row cue (3) and a
// cell cue (2): the put's side of its T-board row, not the call's; the strike board's column of
// the option's month and side.
TEST_F(OptionBoardLink, AnOptionsQuoteRefillsItsOwnSideOrColumn)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17900, 18300, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    const auto cellsOf = [&](int row, int from, int to) {
        std::vector<std::string> cells;
        for (int c = from; c < to; ++c)
            cells.push_back(form->AdvColumnGrid1->Cells(c, row));
        return cells;
    };
    const auto shows = [](const std::vector<std::string>& cells, const std::string& text) {
        return std::find(cells.begin(), cells.end(), text) != cells.end();
    };
    std::uint32_t price = 400;
    ShowOptionBoard();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 3; })) << Loaded();
    int row = 1;
    while (row < form->AdvColumnGrid1->RowCount() && StrikeAt(row) != "18100")
        ++row;
    ASSERT_EQ("18100", StrikeAt(row));
    const int n = form->ColumnCount;
    for (int cue : {3, 2}) {
        SCOPED_TRACE("T board, cue " + std::to_string(cue));
        form->SetFieldCue(cue);
        const std::string text = std::to_string(++price);
        ASSERT_TRUE(
            server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18100, false), 0, QuoteServer::Field(4, price))));
        ASSERT_TRUE(PumpUntil([&] { return shows(cellsOf(row, n + 1, 2 * n + 1), text); })) << "the put's side";
        EXPECT_FALSE(shows(cellsOf(row, 0, n), text)) << "the call's side keeps its own";
    }

    grid.Reset();
    form = grid.Create(900, 300);
    grid.Build(grid.AddTitle("OPTIONCHANGE1", "OPTIONCHANGE1", 16));
    ASSERT_TRUE(PumpUntil([&] { return form->AdvColumnGrid1->ColCount() == 3; }));
    ASSERT_EQ("18100", form->ComboBox2->Text());
    TAdvStringGrid* g = form->AdvColumnGrid1;
    int last = 1;
    while (last < g->RowCount() &&
           !(g->Objects(1, last) && std::string(static_cast<TBoardColumn*>(g->Objects(1, last))->FieldKey) == "LAST"))
        ++last;
    ASSERT_LT(last, g->RowCount());
    for (int cue : {3, 2}) {
        SCOPED_TRACE("strike board, cue " + std::to_string(cue));
        form->SetFieldCue(cue);
        const std::string text = std::to_string(++price);
        ASSERT_TRUE(
            server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18100, false), 0, QuoteServer::Field(4, price))));
        ASSERT_TRUE(PumpUntil([&] { return g->Cells(2, last) == text; })) << "the put's column";
        EXPECT_NE(text, g->Cells(0, last)) << "the call's column keeps its own";
    }
}

// A quote whose text is wider than its column widens the column and the grid with it: the grid
// stays as wide as its columns, centred, so the last put column is whole (it was cut at the
// grid's edge).
TEST_F(OptionBoardLink, AWiderTextWidensTheStrikeBoardsGridWithItsColumn)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17900, 18300, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    form = grid.Create(900, 300);
    grid.Build(grid.AddTitle("OPTIONCHANGE1", "OPTIONCHANGE1", 16));
    ASSERT_TRUE(PumpUntil([&] { return form->AdvColumnGrid1->ColCount() == 3; }));
    TAdvStringGrid* g = form->AdvColumnGrid1;
    const int lastColumn = g->ColCount() - 1;
    const int before = g->ColWidths(lastColumn);
    form->SetFieldCue(2);
    ASSERT_TRUE(
        server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18100, false), 0, QuoteServer::Field(4, 987654321u))));
    ASSERT_TRUE(PumpUntil([&] { return g->ColWidths(lastColumn) > before; }));
    int total = 0;
    for (int c = 0; c < g->ColCount(); ++c)
        total += g->ColWidths(c);
    EXPECT_EQ(total, g->width());
    EXPECT_EQ((form->width() - total) / 2, g->x()) << "still centred";
    const TRect cell = g->CellRect(lastColumn, 1);
    EXPECT_LE(cell.Right, g->viewport()->width()) << "the last put column whole";
}

// The option model's columns of a T board and of a strike board, as the board prices them a
// refresh at a time: each cell reads what an option of its own attached to the cell's record
// reads, on the first fill and after the underlying moved and a quote refilled the rows.
TEST_F(OptionBoardLink, TheModelColumnsShowWhatEachOptionPrices)
{
    const std::string models = "YItemCount=9\nYItem000=BLACKSCHOLES\nYItem001=DELTA\nYItem002=GAMMA\n"
                               "YItem003=THETA\nYItem004=VEGA\nYItem005=RHO\nYItem006=IV\nYItem007=SV\nYItem008=LAST\n";
    root.Write("CustomLib/FieldDefine.ini", "[OPTION]\n" + models + "[OPTIONCHANGE1]\n" + models);
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17800, 18300, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    // A traded option: its implied volatility has a market price to fit.
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18000, true), 0, QuoteServer::Field(4, 120u))));
    TSymbol traded;
    traded.Attach(Symbol(OptionCode(18000, true)));
    ASSERT_TRUE(PumpUntil([&] { return traded.GetValue(4) == 120; }));

    // Every model cell of the grid against a fresh option of the cell's record; the number of
    // cells that held a figure.
    auto compare = [&](const char* when, bool strikeBoard) {
        TAdvStringGrid* g = form->AdvColumnGrid1;
        int figures = 0;
        for (int r = 1; r < g->RowCount(); ++r)
            for (int c = 0; c < g->ColCount(); ++c) {
                if (strikeBoard && c == int(form->RowStamps[10000]))
                    continue; // the captions
                const TBoardColumn* column = strikeBoard
                    ? static_cast<TBoardColumn*>(g->Objects(int(form->RowStamps[10000]), r))
                    : static_cast<TBoardColumn*>(g->Objects(c, 0));
                auto* record = static_cast<records::TQuoteSymbolRecord*>(
                    strikeBoard ? g->Objects(c, 1) : g->Objects(c < form->ColumnCount ? 0 : form->ColumnCount + 1, r));
                if (!column || !column->Field || !record || column->Field->Id < 481 || column->Field->Id > 497)
                    continue;
                TOption fresh(record);
                const std::string want = fresh.GetText(column->Field->Id).bytes;
                EXPECT_EQ(want, g->Cells(c, r)) << when << ": " << record->Key.sno << " " << column->FieldKey;
                figures += want != "--";
            }
        return figures;
    };
    ShowOptionBoard(1600, 300);
    ASSERT_TRUE(
        PumpUntil([&] { return form->StrikeTexts2.size() == 6 && !form->AdvColumnGrid1->Cells(0, 1).empty(); }));
    EXPECT_GT(compare("T board", false), 12 * 7) << "premium, Greeks and volatility of every option";
    // The underlying moves and a quote of each option refills its row.
    ASSERT_NO_FATAL_FAILURE(SetLast(18120));
    for (int s : Strikes(17800, 18300, 100))
        for (bool call : {true, false})
            ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, OptionCode(s, call), 0, QuoteServer::Field(8, 7u))));
    TOption moved(Symbol(OptionCode(18300, false)));
    const std::string delta = moved.GetText(482).bytes;
    ASSERT_TRUE(PumpUntil([&] {
        for (int r = 1; r < form->AdvColumnGrid1->RowCount(); ++r)
            if (PutAt(r) == OptionCode(18300, false))
                for (int c = form->ColumnCount + 1; c < form->AdvColumnGrid1->ColCount(); ++c)
                    if (form->AdvColumnGrid1->Cells(c, r) == delta)
                        return true;
        return false;
    })) << "the rows priced again at the new price";
    compare("T board after the move", false);
    QApplication::processEvents();
    EXPECT_TRUE(grid.frame->grab().save(
        QString::fromStdString((boardgrid::TestsFolder() / "board-option-model.png").string())));

    grid.Reset();
    form = grid.Create(900, 400);
    grid.Build(grid.AddTitle("OPTIONCHANGE1", "OPTIONCHANGE1", 16));
    ASSERT_TRUE(PumpUntil([&] { return form->AdvColumnGrid1->ColCount() == 3; }));
    EXPECT_GT(compare("strike board", true), 2 * 6);
}

// A T board's fills keep what a chain does not change between them (each option's strike, the
// registrations, the texts' widths) and still write what did: the model figures after the
// underlying moved, a quote that arrived meanwhile, and another month's chain whose strikes
// differ; a fill of the same rows registers and releases nothing.
TEST_F(OptionBoardLink, EachFillWritesWhatChangedSinceTheLast)
{
    root.Write("CustomLib/FieldDefine.ini",
               "[OPTION]\nYItemCount=4\nYItem000=BLACKSCHOLES\nYItem001=DELTA\n"
               "YItem002=LAST\nYItem003=VOLUME\n");
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17800, 18300, 100)));
    // A second month of two strikes that the first has not.
    std::string frames;
    int n = 100;
    for (int strike : {18050, 18150})
        for (bool call : {true, false})
            frames += QuoteServer::TextFrame(
                2, "0", 9, 16,
                "cnt=" + std::to_string(++n) + ",exc=2,sexc=3,sno=TXO" + std::to_string(strike) + (call ? "B6" : "N6") +
                    ",flag=1,name=TXO,grp=2,unit=1,comn=TXO,ldate=20260218,setm=202602,eprc=" + std::to_string(strike) +
                    ",poc=" + (call ? "C" : "P") + ",");
    frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260105080001,");
    ASSERT_TRUE(server.Send(frames));
    ASSERT_TRUE(PumpUntil([&] { return Symbol("TXO18150N6") != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard(1600, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() == 6 && !form->AdvColumnGrid1->Cells(0, 1).empty(); }))
        << Loaded();
    TAdvStringGrid* g = form->AdvColumnGrid1;
    auto columnOf = [&](const char* key, bool put) {
        for (int c = put ? form->ColumnCount + 1 : 0; c < (put ? g->ColCount() : form->ColumnCount); ++c)
            if (auto* def = static_cast<TBoardColumn*>(g->Objects(c, 0)); def && std::string(def->FieldKey) == key)
                return c;
        return -1;
    };
    // Every model cell against a fresh option of its record.
    auto modelsMatch = [&](const char* when) {
        for (int r = 1; r < g->RowCount(); ++r)
            for (bool put : {false, true}) {
                auto* record =
                    static_cast<records::TQuoteSymbolRecord*>(g->Objects(put ? form->ColumnCount + 1 : 0, r));
                if (!record)
                    continue;
                TOption fresh(record);
                for (const char* key : {"BLACKSCHOLES", "DELTA"}) {
                    const int c = columnOf(key, put);
                    ASSERT_GE(c, 0) << key;
                    EXPECT_EQ(fresh.GetText(static_cast<TBoardColumn*>(g->Objects(c, 0))->Field->Id).bytes,
                              g->Cells(c, r))
                        << when << ": " << record->Key.sno << " " << key;
                }
            }
    };
    modelsMatch("first fill");
    const std::string before = g->Cells(columnOf("DELTA", false), 3);

    // The underlying moves and a put trades, with no notice to the board: its next fill shows both.
    ASSERT_NO_FATAL_FAILURE(SetLast(18170));
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18100, false), 0, QuoteServer::Field(4, 4321u))));
    TSymbol put;
    put.Attach(Symbol(OptionCode(18100, false)));
    ASSERT_TRUE(PumpUntil([&] { return put.GetValue(4) == 4321; }));
    server.ClearFrames();
    form->FillOptionChain();
    EXPECT_NE(before, g->Cells(columnOf("DELTA", false), 3)) << "the model figures moved with the underlying";
    modelsMatch("after the move");
    int row = 1;
    while (row < g->RowCount() && PutAt(row) != OptionCode(18100, false))
        ++row;
    ASSERT_LT(row, g->RowCount());
    EXPECT_EQ("4321", g->Cells(columnOf("LAST", true), row));
    EXPECT_GE(g->ColWidths(columnOf("LAST", true)), g->TextWidth("4321")) << "the wider text fits its column";
    // The same rows again register nothing: the next subscriptions are the month's own.
    form->FillOptionChain();

    // The second month: other strikes, other rows.
    form->ComboBox2->SetItemIndex(1 - form->ComboBox2->ItemIndex());
    form->ComboBox2Change();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() == 2; })) << Loaded();
    EXPECT_EQ("18050", StrikeAt(1));
    EXPECT_EQ("18150", StrikeAt(2));
    EXPECT_EQ("TXO18050B6", CallAt(1));
    EXPECT_EQ("TXO18150N6", PutAt(2));
    EXPECT_EQ("", StrikeAt(3)) << "rows past the chain show nothing";
    modelsMatch("second month");
    ASSERT_TRUE(PumpUntil([&] { return Subscribed().count("TXO18150N6") == 1; }));
    for (const QuoteSubscription& s : server.Subscriptions())
        if (s.kind == 1 && s.action == 0 && s.code.rfind("TXO", 0) == 0) {
            const std::string month = s.code.substr(s.code.size() - 2);
            EXPECT_TRUE(month == "B6" || month == "N6") << "a fill of the same rows subscribed " << s.code << " again";
        }
}

// A fill writes a quote cell again only when its option's record changed since the cell was
// written, whatever changed it (a quote, or a write that counts no update), and puts back a
// cell that something else overwrote; the model cells are written on every fill.
TEST_F(OptionBoardLink, AQuoteCellIsWrittenAgainOnlyWhenItsRecordChanged)
{
    root.Write("CustomLib/FieldDefine.ini", "[OPTION]\nYItemCount=3\nYItem000=DELTA\nYItem001=LAST\nYItem002=VOLUME\n");
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17800, 18300, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    std::string quotes;
    for (int s : Strikes(17800, 18300, 100))
        for (bool call : {true, false})
            quotes += QuoteServer::RealTimeFrame(2, OptionCode(s, call), 0,
                                                 QuoteServer::Field(4, std::uint32_t(s / 10 + call)) +
                                                     QuoteServer::Field(8, 12u));
    ASSERT_TRUE(server.Send(quotes));
    TSymbol last;
    last.Attach(Symbol(OptionCode(18300, false)));
    ASSERT_TRUE(PumpUntil([&] { return last.GetValue(8) == 12; }));
    ShowOptionBoard(1200, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() == 6 && !form->AdvColumnGrid1->Cells(1, 1).empty(); }))
        << Loaded();
    TAdvStringGrid* g = form->AdvColumnGrid1;
    auto columnOf = [&](const char* key, bool put) {
        for (int c = put ? form->ColumnCount + 1 : 0; c < (put ? g->ColCount() : form->ColumnCount); ++c)
            if (auto* def = static_cast<TBoardColumn*>(g->Objects(c, 0)); def && std::string(def->FieldKey) == key)
                return c;
        return -1;
    };
    const int callLast = columnOf("LAST", false), putLast = columnOf("LAST", true),
              putVolume = columnOf("VOLUME", true), callDelta = columnOf("DELTA", false);
    ASSERT_TRUE(callLast >= 0 && putLast >= 0 && putVolume >= 0 && callDelta >= 0);
    int row = 1;
    while (row < g->RowCount() && PutAt(row) != OptionCode(18100, false))
        ++row;
    ASSERT_LT(row, g->RowCount());
    ASSERT_EQ("1810", g->Cells(putLast, row));
    std::map<std::pair<int, int>, int> writes;
    g->OnCellWrite = [&](TAdvStringGrid*, int c, int r) { ++writes[{c, r}]; };
    auto writesTo = [&](int column) {
        int n = 0;
        for (const auto& [cell, count] : writes)
            n += cell.first == column ? count : 0;
        return n;
    };

    form->FillOptionChain();
    EXPECT_EQ(0, writesTo(callLast) + writesTo(putLast) + writesTo(putVolume)) << "nothing changed";
    EXPECT_EQ(int(form->StrikeTexts2.size()), writesTo(callDelta)) << "the model cells are written every fill";

    // A write to the record that counts no update, as a reload of its quotes makes; a cell that
    // another writer overwrote; and a quote.
    {
        TLockGuard fields(SymbolRecordFieldsLock());
        Symbol(OptionCode(18100, false))->LAST = 1234;
    }
    g->SetCells(putVolume, 1, "x");
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18200, true), 0, QuoteServer::Field(4, 999u))));
    TSymbol call;
    call.Attach(Symbol(OptionCode(18200, true)));
    ASSERT_TRUE(PumpUntil([&] { return call.GetValue(4) == 999; }));
    writes.clear();
    form->FillOptionChain();
    EXPECT_EQ("1234", g->Cells(putLast, row));
    EXPECT_EQ("12", g->Cells(putVolume, 1));
    int callRow = 1;
    while (callRow < g->RowCount() && CallAt(callRow) != OptionCode(18200, true))
        ++callRow;
    ASSERT_LT(callRow, g->RowCount());
    EXPECT_EQ("999", g->Cells(callLast, callRow));
    EXPECT_EQ(1, writesTo(putLast));
    EXPECT_EQ(1, writesTo(callLast));
}

// The at-the-money pair goes to the linked windows on the first fill after a (re)load only.
struct PairCountingForm : TFormCateData {
    using TFormCateData::TFormCateData;
    std::vector<std::pair<std::string, std::string>> pairs;
    void LinkAtmPair() override
    {
        pairs.emplace_back(AtmCall ? AtmCall->Key.sno : "", AtmPut ? AtmPut->Key.sno : "");
        TFormCateData::LinkAtmPair();
    }
};

TEST_F(OptionBoardLink, TheAtTheMoneyPairIsAnnouncedOnTheFirstFillOnly)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    auto* counting = grid.Create<PairCountingForm>(900, 300);
    form = counting;
    grid.Build(grid.AddTitle("OPTION", "OPTION", 1));
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; })) << Loaded();
    using Pair = std::pair<std::string, std::string>;
    ASSERT_EQ(1u, counting->pairs.size());
    EXPECT_EQ((Pair{OptionCode(18100, true), OptionCode(18100, false)}), counting->pairs[0]);

    // A scroll, a new layout and a quote refill announce nothing.
    form->ScrollBar1Position = form->ScrollPosition + 1;
    form->ScrollBar1Change();
    form->LayoutOptionChain();
    form->FitOptionBoard(true);
    ASSERT_TRUE(server.Send(QuoteServer::RealTimeFrame(2, OptionCode(18100, true), 0, QuoteServer::Field(4, 77))));
    TSymbol call;
    call.Attach(Symbol(OptionCode(18100, true)));
    ASSERT_TRUE(PumpUntil([&] { return call.GetValue(4) == 77; }));
    EXPECT_EQ(1u, counting->pairs.size());

    // The session button loads the chain again: the next fill announces the pair again.
    form->cbtDay_O->click();
    ASSERT_TRUE(PumpUntil([&] { return counting->pairs.size() == 2; }));
    EXPECT_EQ((Pair{OptionCode(18100, true), OptionCode(18100, false)}), counting->pairs[1]);
}

// The option bar: the side captions either side of the centred boxes, the session pair left of
// the paging buttons; a narrow window wraps the bar to two lines and moves the grid down.
// An option chosen in the symbol search (or handed over by a link) that stands outside the
// window scrolls the window to its strike, and its side's cell next to the strike column becomes
// the current one; one already shown leaves the window where it is.
TEST_F(OptionBoardLink, AChosenOptionScrollsTheWindowToItsStrike)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(16000, 20000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard(900, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; })) << Loaded();
    const int rows = form->VisibleStrikeRows;
    ASSERT_LT(rows, 30) << "the chain's ends lie outside the window";
    TAdvColumnGrid* cells = form->AdvColumnGrid1;
    struct Case {
        int strike;
        bool call;
    };
    const Case cases[] = {{20000, false}, {16000, true}, {16100, false}, {18500, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(OptionCode(c.strike, c.call));
        const int before = form->ScrollPosition;
        const std::string shownBefore = StrikeAt(1);
        const bool wasShown = c.strike - 16000 >= before * 100 && c.strike - 16000 < (before + rows) * 100;
        ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1,
                      reinterpret_cast<LPARAM>(Symbol(OptionCode(c.strike, c.call))));
        const int row = cells->Row();
        ASSERT_GE(row, 1);
        ASSERT_LE(row, rows);
        EXPECT_EQ(std::to_string(c.strike), StrikeAt(row));
        EXPECT_EQ(OptionCode(c.strike, c.call), c.call ? CallAt(row) : PutAt(row));
        EXPECT_EQ(c.call ? form->ColumnCount - 1 : form->ColumnCount + 1, cells->currentIndex().column());
        EXPECT_EQ(form->ScrollPosition, form->ScrollBar1Position) << "the scroll bar follows";
        if (wasShown)
            EXPECT_EQ(shownBefore, StrikeAt(1)) << "a shown strike moves nothing";
    }
}

TEST_F(OptionBoardLink, TheOptionBarCentresItsBoxesAndWrapsWhenNarrow)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard(900, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; })) << Loaded();
    auto right = [](const QWidget* w) { return w->x() + w->width(); };
    auto checkBar = [&] {
        const int total = form->ComboBox1->Width() + form->ComboBox2->Width();
        EXPECT_EQ((form->Panel4->Width() - total) / 2, form->ComboBox1->Left());
        EXPECT_EQ(right(form->ComboBox1), form->ComboBox2->Left());
        EXPECT_EQ(form->ComboBox1->Left(), right(form->LabelOptionCall));
        EXPECT_EQ(right(form->ComboBox2), form->LabelOptionPut->Left());
        EXPECT_EQ(form->Panel4->Width() - 5, right(form->SpeedButton9));
        EXPECT_EQ(form->SpeedButton8->Left() - 5, right(form->PanelDayNight_O));
    };
    checkBar();
    EXPECT_EQ(25, form->Panel4->Height());
    EXPECT_EQ(0, form->PanelDayNight_O->y());
    EXPECT_EQ(" 買權 Call ", form->LabelOptionCall->Caption());
    EXPECT_EQ(" 賣權 Put ", form->LabelOptionPut->Caption());

    grid.frame->resize(560, 300);
    form->SetBounds(0, 0, 560, 300);
    QApplication::processEvents();
    checkBar();
    EXPECT_EQ(50, form->Panel4->Height()) << "the session pair would run into the put caption";
    EXPECT_EQ(25, form->PanelDayNight_O->y());
    EXPECT_EQ(50, form->AdvColumnGrid1->y()) << "the grid starts below the bar";
    EXPECT_GT(form->StrikeTexts2.size(), 4u);
    QApplication::processEvents();
    EXPECT_TRUE(grid.frame->grab().save(
        QString::fromStdString((boardgrid::TestsFolder() / "board-option-t-narrow.png").string())));

    // The labels again in the user's language, and the board built again.
    const std::size_t before = form->StrikeTexts2.size();
    form->ApplyOptionLabels();
    EXPECT_FALSE(form->LabelOptionCall->Caption().empty());
    EXPECT_EQ(before, form->StrikeTexts2.size());
}

// A right click on a T board: the menu's symbol is the call left of the strike column and the
// put right of it, none on the strike column; the chart gets the put's launch lines.
std::vector<std::string> g_chartLines;
BOOL RecordChartLaunch(TComponent*, TStrings* lines)
{
    g_chartLines.clear();
    for (int i = 0; i < lines->Count(); ++i)
        g_chartLines.push_back(lines->Strings(i));
    return TRUE;
}

TEST_F(OptionBoardLink, TheMenuRightOfTheStrikeColumnIsThePuts)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    ShowOptionBoard(900, 300);
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; })) << Loaded();
    TAdvStringGrid* g = form->AdvColumnGrid1;
    const int row = form->VisibleStrikeRows / 2 + 1;
    // The point of a cell, found as the grid maps points to cells.
    auto pointOf = [&](int col, int r) {
        for (int y = 0; y < g->height(); y += 2)
            for (int x = 0; x < g->width(); x += 4) {
                int c = -1, rr = -1;
                if (g->MouseToCell(x, y, c, rr) && c == col && rr == r)
                    return QPoint(x, y);
            }
        return QPoint(-1, -1);
    };
    auto menuItems = [&](int col) {
        const QPoint p = pointOf(col, row);
        EXPECT_GE(p.x(), 0) << col;
        form->ShowBoardMenu(p.x(), p.y());
        std::map<std::string, bool> items;
        QMenu* menu = form->PopupMenu1->Shown();
        EXPECT_NE(nullptr, menu);
        if (menu)
            for (QAction* a : menu->actions())
                items[a->text().toStdString()] = a->isEnabled();
        return items;
    };
    EXPECT_TRUE(menuItems(form->ColumnCount + 2)["技術分析"]) << "the put right of the strike";
    EXPECT_EQ(PutAt(row), std::string(form->CurrentSymbol()->Key.sno));
    EXPECT_FALSE(menuItems(form->ColumnCount)["技術分析"]) << "the strike column has no symbol";
    EXPECT_TRUE(menuItems(1)["技術分析"]);
    EXPECT_EQ(CallAt(row), std::string(form->CurrentSymbol()->Key.sno));

    // The picture: the menu open over the board, right of the strike column.
    menuItems(form->ColumnCount + 2);
    QMenu* menu = form->PopupMenu1->Shown();
    ASSERT_NE(nullptr, menu);
    QApplication::processEvents();
    QPixmap picture = grid.frame->grab();
    {
        QPainter painter(&picture);
        painter.drawPixmap(grid.frame->mapFromGlobal(menu->pos()), menu->grab());
    }
    EXPECT_TRUE(picture.save(QString::fromStdString((boardgrid::TestsFolder() / "board-option-menu.png").string())));

    deskapi::LibraryExecute = &RecordChartLaunch;
    int trendLab = 0;
    form->TrendLabInfo = &trendLab;
    form->N10.Click();
    deskapi::LibraryExecute = nullptr;
    EXPECT_EQ((std::vector<std::string>{"CL_SNO=2_3_" + PutAt(row), "BoardIndex=-1", "CL_FILE=ChildForms\\TrendLab.dll",
                                        "CL_NEWWINDOW=1"}),
              g_chartLines);
    menu->close();
}

// The board's link items as a linked window would pull them (the list the board last filled).
struct LinkForm : TFormCateData {
    using TFormCateData::TFormCateData;
    TSyncCtrl sync{nullptr};
    int broadcasts = 0;
    TSyncCtrl* SyncLink() override
    {
        ++broadcasts;
        return &sync;
    }
    std::map<std::int32_t, std::string> Items() const
    {
        std::map<std::int32_t, std::string> items;
        for (int i = 0; i < sync.List()->Count(); ++i) {
            const TSyncItem* item = sync.List()->GetItem(i);
            items[item->Id] = std::string(static_cast<const char*>(item->Data), std::size_t(item->Size));
        }
        return items;
    }
};

TEST_F(OptionBoardLink, ClicksLinkTheRowsOptionsAndTheChooserPicksTheCall)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17000, 19000, 100)));
    ASSERT_NO_FATAL_FAILURE(SetLast(18050));
    auto* linked = grid.Create<LinkForm>(900, 300);
    form = linked;
    grid.Build(grid.AddTitle("OPTION", "OPTION", 1));
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() > 4; })) << Loaded();
    const int row = 3;
    auto* call = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(0, row));
    auto* put = static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(form->ColumnCount + 1, row));
    ASSERT_TRUE(call && put);
    // BID reads outward from the strike on both sides: the first put column.
    const int putBid = form->ColumnCount + 1;
    ASSERT_EQ(std::string("BID"), static_cast<TBoardColumn*>(form->AdvColumnGrid1->Objects(putBid, 0))->FieldKey);

    // The strike column links nothing.
    linked->sync.ClearData();
    form->AdvColumnGrid1ClickCell(row, form->ColumnCount);
    EXPECT_TRUE(linked->Items().empty());
    // A put-side BID: the put's key and record, and the pair without call, put marked bid.
    form->AdvColumnGrid1ClickCell(row, putBid);
    auto items = linked->Items();
    ASSERT_EQ(3u, items.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&put->Key), sizeof put->Key), items[0]);
    TSyncBoardSymbol symbol;
    ASSERT_EQ(sizeof symbol, items[VNTR_SYNCBOARDSYMBOL].size());
    std::memcpy(&symbol, items[VNTR_SYNCBOARDSYMBOL].data(), sizeof symbol);
    EXPECT_EQ(-1, symbol.BoardIndex) << "no TileBank";
    EXPECT_EQ(put, symbol.Record);
    TSyncOptionPair pair;
    ASSERT_EQ(sizeof pair, items[VNTR_SYNCOPTIONPAIR].size());
    std::memcpy(&pair, items[VNTR_SYNCOPTIONPAIR].data(), sizeof pair);
    EXPECT_EQ(nullptr, pair.Call);
    EXPECT_EQ(put, pair.Put);
    EXPECT_EQ(0, pair.CallSide);
    EXPECT_EQ(1, pair.PutSide);

    // A double click on the put's BID links it with an order request at the bid.
    form->AdvColumnGrid1DblClickCell(row, putBid);
    items = linked->Items();
    TSyncBoardOrder order;
    ASSERT_EQ(sizeof order, items[1].size());
    std::memcpy(&order, items[1].data(), sizeof order);
    EXPECT_EQ(1, order.Side);
    EXPECT_EQ(6, order.PriceField);
    EXPECT_EQ(0, order.Derived);

    // With ChordDeal an ASK double click opens it at the press point with side S, no order item.
    static std::vector<std::string> chordCalls;
    chordCalls.clear();
    form->UseChordDeal = true;
    form->ChordDealExecute = reinterpret_cast<void*>(+[](TComponent*, void*, const char* a, const char* b) -> void* {
        chordCalls.push_back(std::string(a) + "|" + b);
        return nullptr;
    });
    form->AdvColumnGrid1MouseDown(mbLeft, 5, 6);
    const QPoint press = form->AdvColumnGrid1->mapToGlobal(QPoint(5, 6));
    linked->sync.ClearData();
    ASSERT_EQ(std::string("ASK"), static_cast<TBoardColumn*>(form->AdvColumnGrid1->Objects(putBid + 1, 0))->FieldKey);
    form->AdvColumnGrid1DblClickCell(row, putBid + 1);
    ASSERT_EQ(1u, chordCalls.size());
    EXPECT_EQ("CL_FILE=ChildForms\\chorddeal.dll&CL_SNO=2_3_" + PutAt(row) + "|Left=" + std::to_string(press.x()) +
                  "&Top=" + std::to_string(press.y()) + "&BS=S&",
              chordCalls[0]);
    EXPECT_EQ(0u, linked->Items().count(1)) << "no order request";
    EXPECT_FALSE(form->ChordDealBusy);
    form->UseChordDeal = false;
    form->ChordDealExecute = nullptr;

    // A press then a double click on the strike shows the chooser with the row's call and put;
    // "買權" links the call in the first slot.
    form->AdvColumnGrid1MouseDown(mbLeft, 10, 10);
    EXPECT_TRUE(form->PutCallPending);
    form->AdvColumnGrid1DblClickCell(row, form->ColumnCount);
    QMenu* chooser = form->PopupMenu2->Shown();
    ASSERT_NE(nullptr, chooser);
    // "買權", "賣權" and "取消", which closes the chooser and links nothing.
    ASSERT_EQ(3, chooser->actions().size());
    EXPECT_EQ("取消", chooser->actions()[2]->text().toStdString());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(call), form->N7.Tag);
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(put), form->N8.Tag);
    linked->sync.ClearData();
    chooser->actions()[0]->trigger();
    items = linked->Items();
    ASSERT_EQ(2u, items.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&call->Key), sizeof call->Key), items[0]);
    TSyncOptionChoice choice;
    ASSERT_EQ(sizeof choice, items[VNTR_SYNCOPTIONCHOICE].size());
    std::memcpy(&choice, items[VNTR_SYNCOPTIONCHOICE].data(), sizeof choice);
    EXPECT_EQ(7, choice.Kind);
    EXPECT_EQ(call, choice.Call);
    EXPECT_EQ(nullptr, choice.Put);
    EXPECT_FALSE(form->PutCallPending);
    chooser->close();
    // Without the press the strike's double click opens no chooser.
    form->N7.Tag = 0;
    form->AdvColumnGrid1DblClickCell(row, 0);
    form->AdvColumnGrid1DblClickCell(row, form->ColumnCount);
    EXPECT_EQ(0, form->N7.Tag);
}

TEST_F(OptionBoardLink, TheNightButtonListsTheNightExchangesProducts)
{
    ASSERT_NO_FATAL_FAILURE(ServeChain(Strikes(17900, 18300, 100)));
    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(12, "0", 9, 16,
                                                   "cnt=1,exc=12,sexc=3,sno=TXO18000A6,flag=1,name=TXO,grp=2,unit=1,"
                                                   "comn=TXON,ldate=20260121,setm=202601,eprc=18000,poc=C,") +
                            QuoteServer::TextFrame(12, "0", 9, 16, "cnt=-1,exc=12,xtime=20260105080000,") +
                            QuoteServer::TextFrame(12, "0", 9, 8, "12,3,TXON,TXONIGHT,0,0,2,20260105,,3,0,seq=1,")));
    ShowOptionBoard();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTexts2.size() == 5; })) << Loaded();
    ASSERT_TRUE(PumpUntil([&] {
        std::vector<void*> relations;
        pricelink::GetSymbolRelation([](void* r, void* list) { static_cast<std::vector<void*>*>(list)->push_back(r); },
                                     &relations);
        return relations.size() >= 2;
    }));
    form->cbtNight_O->click();
    EXPECT_EQ(1u, form->NightSession);
    ASSERT_EQ(1, form->ComboBox1->ItemCount());
    EXPECT_EQ("TXONIGHT", form->ComboBox1->ItemText(0));
    form->cbtDay_O->click();
    ASSERT_EQ(1, form->ComboBox1->ItemCount());
    EXPECT_EQ("TXO", form->ComboBox1->ItemText(0));
}

// ---- without the quote link ----

struct OptionFormFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    void SetUp() override { root.Write("CustomLib/FieldDefine.ini", kOptionDefine); }
};
using OptionForm = OptionFormFixture;

TEST_F(OptionForm, StampPositionsPastTheArrayHaveNoStampAndWriteNothing)
{
    TFormCateData* form = grid.Create();
    form->RowStamps[10000] = 7; // the strike board's centre column
    EXPECT_TRUE(form->TakeStamp(5, 3));
    EXPECT_FALSE(form->TakeStamp(5, 3)) << "the same counter again: nothing to repaint";
    // The put side of a T board with 99 field columns, and a strike board of 50 months.
    for (std::size_t at : {std::size_t(10000), std::size_t(99 * 100 + 100 + 1), std::size_t(120 * 100 + 50)}) {
        SCOPED_TRACE(at);
        EXPECT_EQ(nullptr, form->RowStamp(at));
        EXPECT_TRUE(form->TakeStamp(at, 3));
        EXPECT_TRUE(form->TakeStamp(at, 3)) << "a cell without a stamp always repaints";
    }
    EXPECT_EQ(7u, form->RowStamps[10000]);
    EXPECT_EQ(std::size_t(kRowStampCount), form->RowStamps.size());
}

// The option set-up window: Execute per click with the application and the board; a second
// click replaces the first window only while it lives.
std::vector<std::pair<TComponent*, void*>> g_executeCalls;
TForm* StandInExecute(TComponent* owner, void* board, const char* data, const char* params)
{
    g_executeCalls.emplace_back(owner, board);
    EXPECT_EQ(nullptr, data);
    EXPECT_EQ(nullptr, params);
    auto* form = new TForm(nullptr);
    // The set-up window frees itself when the user closes it.
    form->OnClose = [](TCloseAction& action) { action = caFree; };
    return form;
}

TEST_F(OptionForm, TheSetUpWindowIsDeletedOnlyWhileItLives)
{
    TFormCateData* form = grid.Create();
    form->ButtonStrikeTuneClick(); // no StrikeTune: nothing
    g_executeCalls.clear();
    form->StrikeTuneExecute = reinterpret_cast<void*>(&StandInExecute);
    form->ButtonStrikeTuneClick();
    ASSERT_EQ(1u, g_executeCalls.size());
    EXPECT_EQ(static_cast<TComponent*>(Application), g_executeCalls[0].first);
    EXPECT_EQ(static_cast<void*>(form), g_executeCalls[0].second);
    QPointer<TForm> first = form->StrikeTuneForm;
    ASSERT_TRUE(first);
    form->ButtonStrikeTuneClick();
    EXPECT_FALSE(first) << "the first window went with the second click";
    ASSERT_TRUE(form->StrikeTuneForm);
    // The user closes it: it frees itself, and the next click deletes nothing twice.
    form->StrikeTuneForm->Close();
    ASSERT_TRUE(PumpUntil([&] { return form->StrikeTuneForm.isNull(); }));
    form->ButtonStrikeTuneClick();
    EXPECT_EQ(3u, g_executeCalls.size());
    delete form->StrikeTuneForm.data();
    form->StrikeTuneExecute = nullptr;
}

// The session buttons: the futures boards take their day or night contents, the 2018 boards
// reload only on a click that changed the session, and the option board lists its products again.
struct SessionForm : TFormCateData {
    using TFormCateData::TFormCateData;
    int underlyingLoads = 0, monthLoads = 0, productLists = 0;
    void Load2018Underlyings(int) override { ++underlyingLoads; }
    void Load2018Months(int) override { ++monthLoads; }
    struct CountingOptionBoard : TOptionBoard {
        using TOptionBoard::TOptionBoard;
        void FillOptionProducts() override { ++static_cast<SessionForm&>(Form).productLists; }
    };
    std::unique_ptr<TBoardLoader> MakeLoader(int kind) override
    {
        if (kind == boardkind::OPTION)
            return std::make_unique<CountingOptionBoard>(*this, kind);
        return TFormCateData::MakeLoader(kind);
    }
};

TEST_F(OptionForm, TheSessionButtonsReloadOnlyWhatTheirBoardNeeds)
{
    auto* form = grid.Create<SessionForm>();
    form->BoardKind = boardkind::FUTURE2018;
    form->cbtDay_FClick(form);
    EXPECT_EQ(0, form->underlyingLoads) << "already on the day session";
    EXPECT_EQ(1, form->DayGlyph_F);
    form->cbtNight_FClick(form);
    EXPECT_EQ(1, form->underlyingLoads);
    EXPECT_EQ(1u, form->FutNightSession);
    EXPECT_EQ(0, form->DayGlyph_F);
    EXPECT_EQ(3, form->NightGlyph_F);
    form->cbtNight_FClick(nullptr);
    EXPECT_EQ(1, form->underlyingLoads) << "no sender only repaints the pair";

    form->BoardKind = boardkind::OPTION2018;
    form->cbtDay_OClick(form);
    EXPECT_EQ(0, form->monthLoads);
    form->cbtNight_OClick(form);
    EXPECT_EQ(1, form->monthLoads);

    form->BoardKind = boardkind::OPTION;
    form->FirstShow = true;
    form->cbtDay_OClick(form);
    EXPECT_EQ(1, form->productLists) << "the option board lists its products on every click";
    EXPECT_FALSE(form->FirstShow) << "the next fill announces the at-the-money pair again";
    EXPECT_EQ(0u, form->NightSession);
}

// The column order goes to TileBank, which calls every registered board back with it.
struct SortNoticeForm : TFormCateData {
    using TFormCateData::TFormCateData;
    std::vector<std::pair<std::int32_t, std::intptr_t>> notices;
    void OnTileBankChange(std::int32_t code, std::intptr_t data) override { notices.emplace_back(code, data); }
};

TEST_F(OptionForm, TheColumnOrderReachesTileBankAndEveryBoard)
{
    ASSERT_TRUE(root.CopyFromBuildRoot("CommonLib/TileBank.so"));
    HMODULE bank = LoadLibrary((root.Path() + "CommonLib/TileBank.dll").c_str());
    ASSERT_NE(0u, bank);
    auto reset = reinterpret_cast<void (*)()>(GetProcAddress(bank, "TileBankResetState"));
    auto order = reinterpret_cast<std::int32_t (*)()>(GetProcAddress(bank, "GetOptionSortValue"));
    ASSERT_TRUE(reset && order);
    reset();
    GridForm other;
    auto* first = grid.Create<SortNoticeForm>();
    auto* second = other.Create<SortNoticeForm>();
    ASSERT_NE(nullptr, first->SetOptionSortValue);
    first->N29Click();
    EXPECT_EQ(1, order());
    using Notice = std::pair<std::int32_t, std::intptr_t>;
    for (SortNoticeForm* board : {first, second})
        EXPECT_EQ((std::vector<Notice>{{tilebank::NoticeOptionSort, 1}}), board->notices);
    second->N28Click();
    EXPECT_EQ(2, order());
    for (SortNoticeForm* board : {first, second})
        EXPECT_EQ(Notice(tilebank::NoticeOptionSort, 2), board->notices.back());
    other.Reset();
    grid.Reset();
    reset();
    FreeLibrary(bank);
}

// The two link records as a receiver reads them on this 64-bit layout.
TEST_F(OptionForm, TheLinkRecordsReadAsTheirLayoutsGive)
{
    TSyncOptionPair pair;
    pair.Call = reinterpret_cast<records::TQuoteSymbolRecord*>(std::uintptr_t(0x1122334455667788));
    pair.Put = reinterpret_cast<records::TQuoteSymbolRecord*>(std::uintptr_t(0x0102030405060708));
    pair.CallSide = 1;
    pair.PutSide = 2;
    TSyncOptionChain chain;
    chain.First = pair.Call;
    std::string bytes(reinterpret_cast<const char*>(&pair), sizeof pair);
    bytes.append(reinterpret_cast<const char*>(&chain), sizeof chain);
    {
        std::ofstream out(root.Path() + "records.bin", std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    EXPECT_EQ(0x60003, VNTR_SYNCOPTIONPAIR);
    EXPECT_EQ(0x30003, VNTR_SYNCOPTIONCHAIN);
    const std::vector<std::string> lines =
        plat::test::RunPythonScript(root.Path(),
                                    "import struct, sys\n"
                                    "data = open(sys.argv[1], 'rb').read()\n"
                                    "kind, call, put, cs, ps, z = struct.unpack_from('<i4xQQBBH4x', data, 0)\n"
                                    "print(kind, hex(call), hex(put), cs, ps, z)\n"
                                    "c = data[32:]\n"
                                    "assert len(c) == 80\n"
                                    "f = struct.unpack_from('<iB3xQiB3xii3BxiiiiiiiiBBBBi4x', c, 0)\n"
                                    "print(' '.join(str(v) for v in f))\n",
                                    {root.Path() + "records.bin"});
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("6 0x1122334455667788 0x102030405060708 1 2 0", lines[0]);
    EXPECT_EQ("3 255 1234605616436508552 0 255 0 0 255 255 255 0 0 0 0 0 0 1 1 1 1 255 255 0", lines[1]);
}

} // namespace formcatedataoptions_test
