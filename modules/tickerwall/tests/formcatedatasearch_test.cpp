// The symbol the symbol search chose for a board, on real grid forms over a stand-in quote library
// with industry groups: the board shown lists it (its page and row), the window's board of its
// market lists it (the group holding it chosen), its group's contents come only later (asked
// for, then shown), or no board lists it (the board stays). And the category box takes no typed
// text, so a character typed there opens the search as anywhere on the board.
#include "modules/tickerwall/tests/boardgridfixture.h"
#include "modules/tickerwall/tests/fakepricelink.h"

#include "modules/tickerwall/formcateview.h"

#include "common/contracts/hostservices.h"
#include "common/contracts/quotenotices.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/messages.h"
#include "platform/core/textcodec.h"
#include "platform/ui/combobox.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace formcatedatasearch_test {

using boardgrid::GridForm;
namespace bk = boardkind;

namespace {

// A frame that switches its grid form to the title asked for, as the board window does.
struct SwitchingFrame : boardgrid::FrameStandIn {
    GridForm* grid = nullptr;
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override
    {
        if (msg == boardmsg::ShowBoard && wParam && grid) {
            grid->Build(reinterpret_cast<TBoardTitle*>(wParam));
            return 0;
        }
        return FrameStandIn::WndProc(msg, wParam, lParam);
    }
};

struct ChosenSymbol : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    boardtest::FakeQuoteLibrary fake;
    GridForm grid;
    TFormCateData* form = nullptr;
    TBoardTitle* profile = nullptr;
    TBoardTitle* industry = nullptr;
    std::vector<std::unique_ptr<records::TBoardIndexRecord>> indexes;
    std::vector<std::unique_ptr<records::TBoardContents>> boards;
    std::vector<std::unique_ptr<records::TQuoteSymbolRecord>> stocks;

    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        // The frame the fixture makes, replaced by one that switches boards.
        auto frame = std::make_unique<SwitchingFrame>();
        frame->grid = &grid;
        frame->resize(640, 300);
        form = new TFormCateData(frame.get());
        form->SetParent(frame.get());
        form->SetBounds(0, 0, 640, 300);
        form->MDIChildCreate();
        frame->show();
        grid.frame = std::move(frame);
        grid.form = form;
        profile = grid.AddTitle("PROFILE", "PROFILE", bk::PROFILE);
        industry = grid.AddTitle("INDUSTRY", "INDUSTRY", bk::INDUSTRY);
        profile->bTag = industry->bTag = 1;
        grid.form->SetUserColumnSets(&grid.titleList);
    }
    void TearDown() override { grid.Reset(); }

    records::TQuoteSymbolRecord* Stock(const std::string& code)
    {
        stocks.push_back(std::make_unique<records::TQuoteSymbolRecord>());
        boardtest::InitSymbol(*stocks.back(), 1, code.c_str());
        stocks.back()->flag = 1; // listed and trading
        return stocks.back().get();
    }
    // An industry board of the quote library: the heading (group -1) or a group with its stocks;
    // a group whose contents never came has no update time and no stocks.
    records::TBoardContents* Board(int group, const char* name, std::vector<records::TQuoteSymbolRecord*> symbols,
                                   bool came = true)
    {
        auto index = std::make_unique<records::TBoardIndexRecord>();
        std::memset(index.get(), 0, sizeof(records::TBoardIndexRecord));
        index->exc = 1;
        index->grptp = 1;
        index->sgrp = 1;
        index->grpid = group;
        std::strcpy(index->SpecSet, "TWTGRP|MURZO_GRP|");
        std::strcpy(index->Name, plat::Utf8ToCp950(name).c_str());
        index->Enabled = 1;
        auto board = std::make_unique<records::TBoardContents>();
        board->Index = index.get();
        board->Symbols = std::move(symbols);
        if (came)
            std::strcpy(board->UpdateTime, "20270101090000");
        indexes.push_back(std::move(index));
        boards.push_back(std::move(board));
        fake.contents.push_back(boards.back().get());
        return boards.back().get();
    }
    bool Choose(records::TQuoteSymbolRecord* record)
    {
        ::SendMessage(form->Handle(), deskapi::VNTR_CUSTOMNOTICE, 1, reinterpret_cast<LPARAM>(record));
        return form->ListsSymbol(record);
    }
    records::TQuoteSymbolRecord* RowRecord() const
    {
        return static_cast<records::TQuoteSymbolRecord*>(form->AdvColumnGrid1->Objects(0, form->AdvColumnGrid1->Row()));
    }
};

} // namespace

TEST_F(ChosenSymbol, AStockOnAnotherBoardGoesToTheIndustryGroupThatListsIt)
{
    records::TQuoteSymbolRecord* cement = Stock("1101");
    records::TQuoteSymbolRecord* tsmc = Stock("2330");
    records::TQuoteSymbolRecord* umc = Stock("2303");
    Board(-1, "上市類股", {});
    Board(1, "水泥工業", {cement});
    Board(24, "半導體業", {umc, tsmc});
    grid.Build(profile);
    ASSERT_FALSE(form->ListsSymbol(tsmc));

    ASSERT_TRUE(Choose(tsmc));
    EXPECT_EQ(industry, form->CurrentTitle);
    EXPECT_EQ("半導體業", form->ComboBox2->Text());
    EXPECT_EQ(tsmc, RowRecord()) << "its row chosen";

    // On the board that lists it now, another stock moves it to that stock's group.
    ASSERT_TRUE(Choose(cement));
    EXPECT_EQ(industry, form->CurrentTitle);
    EXPECT_EQ("水泥工業", form->ComboBox2->Text());
    EXPECT_EQ(cement, RowRecord());
}

TEST_F(ChosenSymbol, AGroupWhoseContentsComeLaterIsAskedForAndShowsTheStockWhenTheyCome)
{
    records::TQuoteSymbolRecord* tsmc = Stock("2330");
    Board(-1, "上市類股", {});
    Board(1, "水泥工業", {Stock("1101")});
    records::TBoardContents* chips = Board(24, "半導體業", {}, false);
    grid.Build(profile);
    fake.calls.clear();

    EXPECT_FALSE(Choose(tsmc));
    EXPECT_EQ(industry, form->CurrentTitle) << "the board waits on the industry groups";
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "Request 2 0"), fake.calls.end())
        << ::testing::PrintToString(fake.calls);

    // The quote library's contents arrive, and their notice reaches the form's window.
    {
        std::lock_guard lock(chips->SymbolsLock);
        chips->Symbols = {tsmc};
        std::strcpy(chips->UpdateTime, "20270101090000");
    }
    ::SendMessage(form->Handle(), WM_QUOTEUPDATE, reinterpret_cast<WPARAM>(chips), QuoteNotice(12, 14));
    EXPECT_TRUE(form->ListsSymbol(tsmc));
    EXPECT_EQ("半導體業", form->ComboBox2->Text());
    EXPECT_EQ(tsmc, RowRecord());
    EXPECT_NE(std::find(fake.calls.begin(), fake.calls.end(), "Close 2"), fake.calls.end())
        << "the asked group is let go";
}

// The chosen row shows as chosen: its ground, painted, differs from every other row's, and it
// moves with a click on another row.
TEST_F(ChosenSymbol, TheChosenRowShowsOnItsGround)
{
    records::TQuoteSymbolRecord* cement = Stock("1101");
    records::TQuoteSymbolRecord* tsmc = Stock("2330");
    records::TQuoteSymbolRecord* umc = Stock("2303");
    Board(-1, "上市類股", {});
    Board(24, "半導體業", {cement, umc, tsmc});
    grid.Build(industry);
    ASSERT_TRUE(Choose(tsmc));
    TAdvColumnGrid* cells = form->AdvColumnGrid1;
    const int chosen = cells->Row();
    ASSERT_EQ(tsmc, RowRecord());
    const auto ground = [&](int row, int col = 1) {
        TCellBrush brush;
        TCellFont font;
        cells->CellColors(col, row, 0, brush, font);
        return brush.Color;
    };
    // The painted ground, read at the right end of a cell (the text is right-aligned from there
    // in every quote column but the name, so the left edge is bare).
    const auto painted = [&](int row) {
        QApplication::processEvents();
        const QImage image = cells->viewport()->grab().toImage();
        const int y = cells->rowViewportPosition(row - (cells->FixedRows() > 0 ? 1 : 0)) + 2;
        return image.pixelColor(cells->columnViewportPosition(1) + 1, y);
    };
    const auto rowOf = [&](records::TQuoteSymbolRecord* record) {
        for (int r = 1; r < cells->RowCount(); ++r)
            if (cells->Objects(0, r) == record)
                return r;
        return -1;
    };
    const int other = rowOf(cement);
    ASSERT_GT(other, 0);
    ASSERT_NE(other, chosen);
    EXPECT_NE(ground(other), ground(chosen));
    EXPECT_EQ(ground(chosen), ground(chosen, 0)) << "the whole row";
    EXPECT_EQ(ground(other), ground(rowOf(umc)));
    EXPECT_NE(painted(other), painted(chosen));
    EXPECT_EQ(plat::ToQColor(ground(chosen)), painted(chosen));

    // A click on another row chooses it, and the old one is painted as any other.
    const QRect cell = cells->visualRect(cells->model()->index(other - (cells->FixedRows() > 0 ? 1 : 0), 1));
    QTest::mouseClick(cells->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(other, cells->Row());
    EXPECT_EQ(plat::ToQColor(ground(other)), painted(other));
    EXPECT_EQ(painted(rowOf(umc)), painted(chosen)) << "the row chosen before is painted as the others";
}

TEST_F(ChosenSymbol, ASymbolNoBoardListsLeavesTheBoardAsItWas)
{
    Board(-1, "上市類股", {});
    Board(1, "水泥工業", {Stock("1101")});
    grid.Build(profile);
    records::TQuoteSymbolRecord foreign{};
    boardtest::InitSymbol(foreign, 13, "ES");
    EXPECT_FALSE(Choose(&foreign));
    EXPECT_EQ(profile, form->CurrentTitle);
    EXPECT_FALSE(Choose(Stock("9999")));
    EXPECT_EQ(profile, form->CurrentTitle) << "tried on the industry groups, then back";
}

TEST_F(ChosenSymbol, TheCategoryBoxTakesNoTypedTextAfterTheStockOptionBoard)
{
    TBoardTitle* stockOptions = grid.AddTitle("OPTSTK2018", "OPTSTK2018", bk::OPTSTK2018);
    grid.Build(stockOptions);
    form->ComboBox1->SetStyle(csDropDown); // the stock option board's typed stock box
    grid.Build(industry);
    EXPECT_FALSE(form->ComboBox1->isEditable());
    EXPECT_FALSE(form->cmbAccount->isEditable());
    EXPECT_FALSE(form->ComboBoxLevel1->isEditable());
}

} // namespace formcatedatasearch_test
