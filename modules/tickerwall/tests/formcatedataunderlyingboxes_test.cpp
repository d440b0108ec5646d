// The grid form's underlying boxes against the real PriceLink and the loopback test quote
// server: the stock-futures 2018 board starts on 2330 (or the first board when the table has no
// 2330), lists the months and contracts of its board when the contents come, takes a typed code
// with Enter, moves a pick already in the box to the top and tells a typed text that matches
// nothing; the shared category table calls no board that has gone. Beside them, over no server:
// the stock-futures board's search without match, the warrant board before any list and the
// index-futures board's saved entry beyond its two entries.
#include "modules/tickerwall/tests/boardgridfixture.h"

#include "modules/tickerwall/boardloaders.h"
#include "platform/ui/panel.h"
#include "testsupport/quotelink.h"

#include "modules/tickerwall/shared/boardtableitem.h"
#include "modules/tickerwall/shared/formboardtable.h"
#include "modules/tickerwall/shared/future2018.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/list.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/combobox.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtCore/QCoreApplication>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace formcatedataunderlyingboxes_test {

using boardgrid::GridForm;
using plat::test::PumpUntil;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;

namespace {

const std::string g_boxesAppRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::string IndexRecord(int grpid, const std::string& name, const std::string& more = {})
{
    return QuoteServer::TextFrame(2, "0", 9, 14,
                                  "cnt=1,exc=2,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" +
                                      std::to_string(grpid + 10) + ",sset=TWFX_QG_SFUT|,cn=" + name + "," + more);
}

std::string IndexEnd()
{
    return QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,xtime=20260310,");
}

struct BoxesLinkFixture : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    QuoteServer server;
    GridForm grid;
    TFormCateData* form = nullptr;

    void SetUp() override
    {
        ASSERT_FALSE(g_boxesAppRoot.empty());
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        QuoteLoginScript script;
        script.exchanges = {2, 12};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_boxesAppRoot, server));
        std::string frames;
        for (const char* text :
             {"cnt=1,exc=2,sexc=0,sno=2317,flag=1,name=HonHai,", "cnt=1,exc=2,sexc=0,sno=2330,flag=1,name=TSMC,",
              "cnt=1,exc=2,sexc=0,sno=CDFD6,flag=1,setm=202604,ldate=20260408,",
              "cnt=1,exc=2,sexc=0,sno=TXF,flag=1,name=TXIndex,",
              "cnt=1,exc=2,sexc=0,sno=TXFD6,flag=1,setm=202604,ldate=20260408,name=TX04,",
              "cnt=1,exc=2,sexc=0,sno=TXFE6,flag=1,setm=202605,ldate=20260513,name=TX05,",
              "cnt=1,exc=2,sexc=0,sno=XO100D6,flag=1,comn=XO,eprc=100,poc=C,setm=202604,"
              "ldate=20260408,",
              "cnt=1,exc=2,sexc=0,sno=XO100P6,flag=1,comn=XO,eprc=100,poc=P,setm=202604,"
              "ldate=20260408,",
              "cnt=1,exc=2,sexc=0,sno=XO110D6,flag=1,comn=XO,eprc=110,poc=C,setm=202604,"
              "ldate=20260408,"})
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol("CDFD6") != nullptr; }));
    }
    void TearDown() override
    {
        grid.Reset();
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(const char* code)
    {
        records::TSymbolKey key{2, 0, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    // A new form on the stock-futures 2018 board, once the index holds `boards` boards.
    void OpenBoard(std::size_t boards)
    {
        grid.Reset();
        form = grid.Create(700, 260);
        ASSERT_TRUE(PumpUntil([&] {
            form->FutStk2018->BuildBoardTable();
            const auto& table = form->FutStk2018->CategoryTable();
            return !table.empty() && std::size_t(table[0]->GetChildCount()) == boards;
        }));
        grid.Build(grid.AddTitle("股期2018", "FUTSTK2018", boardkind::FUTSTK2018));
    }
    std::vector<std::string> BoxTexts(const TComboBox* box) const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < box->ItemCount(); ++i)
            texts.push_back(box->ItemText(i));
        return texts;
    }
    void TypeAndEnter(const char* text)
    {
        TComboBox* box = form->ComboBox3;
        box->SetText(text);
        QTest::keyClick(box->lineEdit() ? static_cast<QWidget*>(box->lineEdit()) : box, Qt::Key_Return);
    }
};

} // namespace

using UnderlyingBoxesLink = BoxesLinkFixture;

TEST_F(UnderlyingBoxesLink, TheStockFuturesBoardStartsOn2330AndTakesTypedAndPickedUnderlyings)
{
    // Without 2330 in the table: the first board.
    ASSERT_TRUE(
        server.Send(IndexRecord(-1, "Stocks") + IndexRecord(1, "HonHaiF", "udlystk=2:0:2317;1:0:2317,") + IndexEnd()));
    ASSERT_NO_FATAL_FAILURE(OpenBoard(1));
    EXPECT_EQ(std::vector<std::string>{"HonHaiF"}, BoxTexts(form->ComboBox3));
    EXPECT_EQ(csSimple, form->ComboBox3->Style()) << "a single underlying";

    ASSERT_TRUE(server.Send(IndexRecord(-1, "Stocks") + IndexRecord(1, "HonHaiF", "udlystk=2:0:2317;1:0:2317,") +
                            IndexRecord(2, "TSMCF", "udlystk=2:0:2330;1:0:2330,") + IndexEnd()));
    ASSERT_NO_FATAL_FAILURE(OpenBoard(2));
    EXPECT_EQ(std::vector<std::string>{"TSMCF"}, BoxTexts(form->ComboBox3)) << "2330's board first";
    const auto& table = form->FutStk2018->CategoryTable();
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(table[0]->GetChild(1)->Record), form->ComboBox3->Tag());

    // The board's contents: its months and contracts.
    ASSERT_TRUE(server.Send(
        QuoteServer::TextFrame(2, "0", 12, 14, "cnt=1,grptp=5,sgrp=0,grpid=2,sno=2:0:CDFD6,xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBox4->ItemCount() == 2; }));
    EXPECT_EQ((std::vector<std::string>{"全部月份", "2026/04 (30天)"}), BoxTexts(form->ComboBox4));
    EXPECT_NE(form->RowItems.end(), std::find(form->RowItems.begin(), form->RowItems.end(), Symbol("CDFD6")));

    // Typed "2317" and Enter: the first child whose code holds it.
    TypeAndEnter("2317");
    EXPECT_EQ((std::vector<std::string>{"HonHaiF", "TSMCF"}), BoxTexts(form->ComboBox3));
    EXPECT_EQ("HonHaiF", form->ComboBox3->Text());
    EXPECT_EQ(csDropDown, form->ComboBox3->Style());
    EXPECT_EQ(reinterpret_cast<std::intptr_t>(table[0]->GetChild(0)->Record), form->ComboBox3->Tag());
    EXPECT_FALSE(boxes.Saw("查無此商品"));

    // A pick that the box holds moves to the top, not in again.
    form->PickFutureTableItem(table[0].get(), table[0]->GetChild(1));
    EXPECT_EQ((std::vector<std::string>{"TSMCF", "HonHaiF"}), BoxTexts(form->ComboBox3));
    form->PickFutureTableItem(table[0].get(), nullptr);
    EXPECT_EQ(2, form->ComboBox3->ItemCount()) << "no child: nothing";

    // No match: the message, and the box back on its first text.
    TypeAndEnter("9999");
    ASSERT_TRUE(boxes.Saw("查無此商品的股票期貨 : 9999"));
    EXPECT_EQ("商品查詢", boxes.Last().caption);
    EXPECT_EQ("TSMCF", form->ComboBox3->Text());

    // Leaving for another kind keeps the list in the content object for the next visit.
    grid.Build(grid.AddTitle("期貨", "FUTURE", boardkind::FUTURE));
    EXPECT_EQ(0, form->ComboBox3->ItemCount());
    grid.Build(grid.titles[0].get());
    EXPECT_EQ((std::vector<std::string>{"TSMCF", "HonHaiF"}), BoxTexts(form->ComboBox3));
}

TEST_F(UnderlyingBoxesLink, TheSharedTableCallsNoBoardThatHasGone)
{
    ASSERT_TRUE(server.Send(IndexRecord(-1, "Stocks") + IndexRecord(1, "HonHaiF", "udlystk=2:0:2317;1:0:2317,") +
                            IndexRecord(2, "TSMCF", "udlystk=2:0:2330;1:0:2330,") + IndexEnd()));
    ASSERT_NO_FATAL_FAILURE(OpenBoard(2));
    form->SpeedButton6Click();
    ASSERT_NE(nullptr, FormBoardTable);
    ASSERT_TRUE(FormBoardTable->OnSelect);
    EXPECT_EQ(form, TFormCateData::TableOpener());
    ASSERT_EQ(1u, FormBoardTable->Items().size());
    TBoardTableItem* category = FormBoardTable->Items()[0].get();
    FormBoardTable->OnSelect(category, category->GetChild(0));
    EXPECT_EQ("HonHaiF", form->ComboBox3->Text()) << "the table's pick reaches the board that opened it";

    // The board closes with the table open; a pick then does nothing.
    grid.Reset();
    EXPECT_EQ(nullptr, TFormCateData::TableOpener());
    if (FormBoardTable->OnSelect)
        FormBoardTable->OnSelect(category, category->GetChild(1));
    delete FormBoardTable;
}

TEST_F(UnderlyingBoxesLink, TheFuturesBoardOfTheCategoryTableListsItsMonthsContracts)
{
    auto index = [](int grpid, const std::string& name, const std::string& more = {}) {
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=1,exc=2,grptp=5,sgrp=0,grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" +
                                          std::to_string(grpid + 10) + ",sset=TWFX_QG_QFUT|,cn=" + name + "," + more);
    };
    ASSERT_TRUE(
        server.Send(index(-1, "Day") + index(1, "TXday", "udlystk=2:0:TXF;3:0:X,") + index(2, "MTXday") + IndexEnd()));
    form = grid.Create(700, 220);
    ASSERT_TRUE(PumpUntil([&] {
        form->Future2018->BuildBoardTable();
        return !form->Future2018->CategoryTable().empty();
    }));
    grid.Build(grid.AddTitle("期貨2018", "FUTURE2018", boardkind::FUTURE2018));
    EXPECT_EQ(std::vector<std::string>{"TXday"}, BoxTexts(form->ComboBox3)) << "the first board of the table";
    EXPECT_FALSE(form->Panel7->isHidden());

    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(
        2, "0", 12, 14, "cnt=1,grptp=5,sgrp=0,grpid=1,sno=2:0:TXFD6|2:0:TXFE6,xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] { return form->ComboBox4->ItemCount() == 3; }));
    EXPECT_EQ((std::vector<std::string>{"全部月份", "2026/04 (30天)", "2026/05 (65天)"}), BoxTexts(form->ComboBox4));
    ASSERT_GE(form->RowItems.size(), 3u) << "all months: the underlying and both contracts";

    // One month: its contract only (with the underlying).
    form->ComboBox4->SetItemIndex(2);
    form->ComboBox4Change();
    EXPECT_EQ((TSymbolList{Symbol("TXF"), Symbol("TXFE6")}), form->RowItems);
    form->ComboBox4->SetItemIndex(0);
    form->ComboBox4Change();
    QCoreApplication::processEvents();
    EXPECT_EQ(form->Panel7->y() + form->Panel7->height(), form->AdvColumnGrid1->y()) << "the bar above the grid";
    EXPECT_EQ(form->width(), form->Panel7->width());
    EXPECT_TRUE(
        grid.frame->grab().save(QString::fromStdString((boardgrid::TestsFolder() / "board-future2018.png").string())));
}

// An underlying with a board in both sessions (market 2 by day, 12 by night) shows the session
// pair with the button of the board shown pressed; a click on the other button moves the board to
// the other session's board. An underlying with one board only hides the pair.
TEST_F(UnderlyingBoxesLink, TheFuturesBoardsSessionButtonsFollowTheBoardShown)
{
    auto index = [](int exchange, int grpid, const std::string& name) {
        return QuoteServer::TextFrame(
            exchange, "0", 9, 14,
            "cnt=1,exc=" + std::to_string(exchange) + ",grptp=5,sgrp=0,grpid=" + std::to_string(grpid) +
                ",qtetp=1,seq=" + std::to_string(grpid + 10) + ",sset=TWFX_QG_QFUT|,cn=" + name + ",");
    };
    ASSERT_TRUE(server.Send(index(2, -1, "Day") + index(2, 1, "TXday") + index(2, 2, "MTXday") +
                            index(12, -1, "Night") + index(12, 1, "TXnight") + IndexEnd() +
                            QuoteServer::TextFrame(12, "0", 9, 14, "cnt=-1,xtime=20260310,")));
    form = grid.Create(700, 220);
    ASSERT_TRUE(PumpUntil([&] {
        form->Future2018->BuildBoardTable();
        return form->Future2018->CategoryTable().size() == 2;
    }));
    grid.Build(grid.AddTitle("期貨2018", "FUTURE2018", boardkind::FUTURE2018));
    ASSERT_FALSE(form->ComboBox3->Text().empty());
    const bool startedAtNight = form->ComboBox3->Text() == "TXnight";
    EXPECT_TRUE(form->PanelDayNight_F->isVisible()) << "the board has a twin in the other session";
    ASSERT_NE(nullptr, form->BoardPair1);
    EXPECT_EQ(startedAtNight, form->cbtNight_F->Down());
    EXPECT_EQ(!startedAtNight, form->cbtDay_F->Down());

    // The other session's button: its board heads the box and its button stays pressed.
    TSpeedButton* other = startedAtNight ? form->cbtDay_F : form->cbtNight_F;
    other->Click();
    EXPECT_EQ(startedAtNight ? "TXday" : "TXnight", form->ComboBox3->Text());
    EXPECT_TRUE(other->Down());
    EXPECT_EQ(startedAtNight ? 0u : 1u, form->FutNightSession);
    ASSERT_NE(nullptr, form->BoardPair1) << "and the first board is now the twin";
    other = startedAtNight ? form->cbtNight_F : form->cbtDay_F;
    other->Click();
    EXPECT_EQ(startedAtNight ? "TXnight" : "TXday", form->ComboBox3->Text());
    EXPECT_TRUE(other->Down());

    // MTX has a day board only: no session pair.
    TBoardTableItem* day = nullptr;
    TBoardTableItem* mtx = nullptr;
    for (const auto& item : form->Future2018->CategoryTable())
        for (int c = 0; c < item->GetChildCount(); ++c)
            if (item->GetChild(c)->Caption == "MTXday") {
                day = item.get();
                mtx = item->GetChild(c);
            }
    ASSERT_NE(nullptr, mtx);
    form->PickFutureTableItem(day, mtx);
    EXPECT_EQ("MTXday", form->ComboBox3->Text());
    EXPECT_EQ(nullptr, form->BoardPair1);
    EXPECT_FALSE(form->PanelDayNight_F->isVisible());
}

// The 2018 option board pairs its sessions as the futures board does: the pair shows with the
// shown board's button pressed while the underlying has a board in the other session, a click
// on the other button moves to that board, and an underlying of one session hides the pair.
TEST_F(UnderlyingBoxesLink, TheOptionBoardsSessionButtonsFollowTheBoardShown)
{
    auto index = [](int exchange, int grpid, const std::string& name) {
        return QuoteServer::TextFrame(
            exchange, "0", 9, 14,
            "cnt=1,exc=" + std::to_string(exchange) + ",grptp=6,sgrp=0,grpid=" + std::to_string(grpid) +
                ",qtetp=1,seq=" + std::to_string(grpid + 10) + ",sset=TWFX_QG_QOPT|,cn=" + name + ",");
    };
    ASSERT_TRUE(server.Send(index(2, -1, "Day") + index(2, 1, "TXOday") + index(2, 2, "TEOday") +
                            index(12, -1, "Night") + index(12, 1, "TXOnight") + IndexEnd() +
                            QuoteServer::TextFrame(12, "0", 9, 14, "cnt=-1,xtime=20260310,")));
    form = grid.Create(900, 260);
    ASSERT_TRUE(PumpUntil([&] {
        form->Option2018->BuildBoardTable();
        return form->Option2018->CategoryTable().size() == 2;
    }));
    grid.Build(grid.AddTitle("選擇權2018", "OPTION2018", boardkind::OPTION2018));
    ASSERT_FALSE(form->ComboBox1->Text().empty());
    const bool startedAtNight = form->ComboBox1->Text() == "TXOnight";
    ASSERT_TRUE(startedAtNight || form->ComboBox1->Text() == "TXOday") << form->ComboBox1->Text();
    ASSERT_NE(nullptr, form->BoardPair2) << "the board has a twin in the other session";
    EXPECT_TRUE(form->PanelDayNight_O->isVisible());
    EXPECT_EQ(startedAtNight, form->cbtNight_O->Down());
    EXPECT_EQ(!startedAtNight, form->cbtDay_O->Down());
    EXPECT_EQ(startedAtNight ? 1u : 0u, form->NightSession);

    // The other session's button: its board heads the box and its button stays pressed.
    TSpeedButton* other = startedAtNight ? form->cbtDay_O : form->cbtNight_O;
    other->Click();
    EXPECT_EQ(startedAtNight ? "TXOday" : "TXOnight", form->ComboBox1->Text());
    EXPECT_TRUE(other->Down());
    EXPECT_EQ(startedAtNight ? 0u : 1u, form->NightSession);
    ASSERT_NE(nullptr, form->BoardPair2) << "and the pair now points back";
    EXPECT_TRUE(form->PanelDayNight_O->isVisible());
    other = startedAtNight ? form->cbtNight_O : form->cbtDay_O;
    other->Click();
    EXPECT_EQ(startedAtNight ? "TXOnight" : "TXOday", form->ComboBox1->Text());
    EXPECT_TRUE(other->Down());

    // TEO has a day board only: no session pair.
    TBoardTableItem* day = nullptr;
    TBoardTableItem* teo = nullptr;
    for (const auto& item : form->Option2018->CategoryTable())
        for (int c = 0; c < item->GetChildCount(); ++c)
            if (item->GetChild(c)->Caption == "TEOday") {
                day = item.get();
                teo = item->GetChild(c);
            }
    ASSERT_NE(nullptr, teo);
    form->PickOptionTableItem(day, teo);
    EXPECT_EQ("TEOday", form->ComboBox1->Text());
    EXPECT_EQ(nullptr, form->BoardPair2);
    EXPECT_FALSE(form->PanelDayNight_O->isVisible());
}

TEST_F(UnderlyingBoxesLink, TheForeignOptionBoardListsItsProductsChainAndStrikes)
{
    auto index = [](int grpid, const std::string& name) {
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=1,exc=2,grptp=6,sgrp=0,grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" +
                                          std::to_string(grpid + 10) + ",sset=QRX_OPT_Q|,cn=" + name + ",");
    };
    ASSERT_TRUE(server.Send(index(-1, "Quor") + index(1, "XO") + IndexEnd()));
    form = grid.Create(700, 220);
    TBoardTitle* title = grid.AddTitle("海外選擇權", "QuorOPTION", boardkind::QuorOPTION);
    ASSERT_TRUE(PumpUntil([&] {
        grid.Build(title);
        return form->ComboBox1->ItemCount() == 1;
    }));
    EXPECT_EQ("XO", form->ComboBox1->ItemText(0));
    EXPECT_TRUE(form->ChainSymbols.empty()) << "before its contents";

    ASSERT_TRUE(server.Send(QuoteServer::TextFrame(
        2, "0", 12, 14, "cnt=1,grptp=6,sgrp=0,grpid=1,sno=2:0:XO100D6|2:0:XO100P6|2:0:XO110D6,xtime=20260310090000,")));
    ASSERT_TRUE(PumpUntil([&] { return form->ChainSymbols.size() == 3; }));
    ASSERT_EQ(1, form->ComboBox2->ItemCount());
    EXPECT_EQ(0, form->ComboBox2->ItemIndex());
    EXPECT_EQ((TSymbolList{Symbol("XO100D6"), Symbol("XO110D6")}), form->CallSymbols);
    EXPECT_EQ((TSymbolList{Symbol("XO100P6")}), form->PutSymbols);
    EXPECT_EQ(2u, form->StrikeTexts.size());
}

// ---- over no server ----

struct BoxesFixture : ::testing::Test {
    plat::test::TempAppRoot root;
    plat::test::MessageBoxRecorder boxes;
    GridForm grid;
    TFormCateData* form = nullptr;
    void SetUp() override
    {
        root.Write("CustomLib/FieldDefine.ini", boardgrid::kFieldDefine);
        form = grid.Create(700, 260);
    }
};

using UnderlyingBoxes = BoxesFixture;

TEST_F(UnderlyingBoxes, AStockFuturesSearchWithoutMatchSaysSoInTheFirstRow)
{
    grid.Build(grid.AddTitle("股票期貨", "TWFXFUTDS", boardkind::TWFXFUTDS));
    form->ComboBox3->SetText("XYZ");
    form->ComboBox3Select();
    EXPECT_TRUE(form->RowItems.empty());
    EXPECT_EQ("", form->ComboBox3->Text());
    EXPECT_EQ("查無此商品的股票期貨", form->AdvColumnGrid1->Cells(0, 1));
}

TEST_F(UnderlyingBoxes, TheWarrantBoardKeepsItsRowsUntilAListComes)
{
    grid.Build(grid.AddTitle("權證", "WARRANTBOARD", boardkind::WARRANTBOARD));
    // The rows are registered with the form, which closes them when the fixture frees it: the
    // records outlive the test's body.
    static records::TQuoteSymbolRecord kept{}, warrant{};
    form->RowItems = {&kept};
    dynamic_cast<TWarrantBoard&>(form->Loader()).Rows();
    EXPECT_EQ(TSymbolList{&kept}, form->RowItems) << "no list yet";
    TList list;
    list.Add(&warrant);
    form->SetWarrantRows(&list, true);
    dynamic_cast<TWarrantBoard&>(form->Loader()).Rows();
    EXPECT_EQ(TSymbolList{&warrant}, form->RowItems);
}

TEST_F(UnderlyingBoxes, AnIndexFuturesBoardsSavedEntryBeyondItsTwoSelectsTheFirst)
{
    TBoardTitle* title = grid.AddTitle("期貨", "TWFT", boardkind::TWFT);
    title->iComboBoxCount = 1;
    form->Combo1Index[std::size_t(title->iIndex)] = 5;
    grid.Build(title);
    ASSERT_EQ(2, form->ComboBox1->ItemCount());
    EXPECT_EQ("指數期貨", form->ComboBox1->ItemText(0));
    EXPECT_EQ(0, form->ComboBox1->ItemIndex());
}

} // namespace formcatedataunderlyingboxes_test
