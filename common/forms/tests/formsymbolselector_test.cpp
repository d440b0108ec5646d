// The symbol selector against the real quote link: PriceLink bound from the build's application
// root and logged in to the loopback test quote server, which sends the symbols, the board
// catalogue and a board's contents as the wire carries them. The dialog is driven through its
// controls as a user drives it.
#include "common/forms/formsymbolselector.h"
#include "testsupport/quotelink.h"

#include "common/bindings/quoteinterface.h"
#include "common/records/boardrecords.h"
#include "common/records/quoterecords.h"
#include "platform/core/textcodec.h"
#include "platform/ui/advstringgrid.h"
#include "platform/ui/buttons.h"
#include "platform/ui/edit.h"
#include "platform/ui/listbox.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/pagecontrol.h"
#include "testsupport/localmarketquotes.h"
#include "testsupport/modulewindows.h"
#include "testsupport/quoteserver.h"
#include "testsupport/testkit.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtGui/QGuiApplication>
#include <QtGui/QScreen>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace formsymbolselector_test {

using plat::test::PumpUntil;
using plat::test::QuoteClientFrame;
using plat::test::QuoteLoginScript;
using plat::test::QuoteServer;
using symbolselector::FormSymbolSelector;
using symbolselector::TFormSymbolSelector;

namespace {

const std::string g_appRoot = std::getenv("VANTORO_APP_ROOT") ? std::getenv("VANTORO_APP_ROOT") : "";

std::string Big5(const char* utf8)
{
    return plat::Utf8ToCp950(utf8);
}

std::vector<std::string> Items(const TListBox* list)
{
    std::vector<std::string> texts;
    for (int i = 0; i < list->Count(); ++i)
        texts.push_back(list->Item(i));
    return texts;
}

void ClickItem(TListBox* list, int row)
{
    list->scrollToItem(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void Type(QWidget* w, const char* text)
{
    QTest::keyClicks(w, QString::fromUtf8(text));
}

std::vector<std::vector<records::TQuoteSymbolRecord*>> g_applied;
void Applied(void* context, const std::vector<records::TQuoteSymbolRecord*>& symbols)
{
    EXPECT_EQ(context, &g_applied);
    g_applied.push_back(symbols);
}

// PriceLink logged in to the test quote server with a stock, TXF's months, a series past its last
// day and a TXO chain in the store.
struct Selector : ::testing::Test, plat::test::QuoteLink {
    plat::test::TempAppRoot root;
    QuoteServer server;

    void SetUp() override
    {
        ASSERT_FALSE(g_appRoot.empty());
        g_applied.clear();
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        QuoteLoginScript script;
        script.exchanges = {1, 2};
        script.tradeDate = 20260310;
        server.ServeLogins(script);
        ASSERT_NO_FATAL_FAILURE(OpenQuoteLink(g_appRoot, server));

        const std::string f = "flag=1,unit=1,";
        const std::vector<std::string> futures = {
            "cnt=1,exc=2,sexc=0,sno=TXFD6," + f + "setm=202604,ldate=20260415,name=" + Big5("台指期04") + ",",
            "cnt=1,exc=2,sexc=0,sno=TXFE6," + f + "setm=202605,ldate=20260520,name=" + Big5("台指期05") + ",",
            "cnt=1,exc=2,sexc=0,sno=TXF," + f + "name=" + Big5("台指期現貨") + ",",
            "cnt=1,exc=2,sexc=0,sno=MXFD6," + f + "setm=202604,ldate=20260415,name=" + Big5("小台指04") + ",",
            // The chain: two months, strikes out of order.
            "cnt=1,exc=2,sexc=0,sno=TXO22000E6," + f +
                "setm=202605,ldate=20260520,eprc=22000,poc=C,name=" + Big5("台指選05月22000C") + ",",
            "cnt=1,exc=2,sexc=0,sno=TXO22100D6," + f +
                "setm=202604,ldate=20260415,eprc=22100,poc=C,name=" + Big5("台指選04月22100C") + ",",
            "cnt=1,exc=2,sexc=0,sno=TXO21900D6," + f +
                "setm=202604,ldate=20260415,eprc=21900,poc=C,name=" + Big5("台指選04月21900C") + ",",
            "cnt=1,exc=2,sexc=0,sno=TXO22000D6," + f +
                "setm=202604,ldate=20260415,eprc=22000,poc=C,name=" + Big5("台指選04月22000C") + ",",
        };
        std::string frames;
        for (const std::string& text : futures)
            frames += QuoteServer::TextFrame(2, "0", 9, 16, text);
        frames += QuoteServer::TextFrame(2, "0", 9, 16, "cnt=-1,exc=2,xtime=20260310080000,");
        frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                         "cnt=1,exc=1,sexc=0,sno=2330,flag=1,trdunt=" + Big5("張") + ":" + Big5("股") +
                                             ":1000,name=" + Big5("台積電") + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 16,
                                         "cnt=1,exc=1,sexc=4,sno=2331,flag=1,trdunt=" + Big5("張") + ":" + Big5("股") +
                                             ":1000,name=" + Big5("興櫃股") + ",");
        frames += QuoteServer::TextFrame(1, "0", 9, 16, "cnt=-1,exc=1,xtime=20260310080000,");
        ASSERT_TRUE(server.Send(frames));
        ASSERT_TRUE(PumpUntil([&] { return Symbol(2, "TXO22000D6") && Symbol(1, "2330"); }));
        server.ClearFrames();
    }
    void TearDown() override
    {
        plat::SetMessageBoxAnswerer(nullptr);
        delete FormSymbolSelector;
        EXPECT_EQ(FormSymbolSelector, nullptr);
        CloseQuoteLink();
        unsetenv("XDG_CONFIG_HOME");
    }
    static records::TQuoteSymbolRecord* Symbol(int exchange, const char* code)
    {
        records::TSymbolKey key{static_cast<std::uint16_t>(exchange), 0xFFFF, {}};
        std::strcpy(key.sno, code);
        return pricelink::FindSymbol(&key);
    }
    static std::string IndexRecord(int sgrp, int grpid, const std::string& sset, const char* name, int seq)
    {
        return QuoteServer::TextFrame(2, "0", 9, 14,
                                      "cnt=1,exc=2,grptp=2,sgrp=" + std::to_string(sgrp) +
                                          ",grpid=" + std::to_string(grpid) + ",qtetp=1,seq=" + std::to_string(seq) +
                                          ",sset=" + sset + ",cn=" + Big5(name) + ",");
    }
    // Futures under one heading, the chain under another, and a group of another set, which the
    // "期權" tab leaves out.
    void SendCatalogue()
    {
        ASSERT_TRUE(
            server.Send(IndexRecord(1, -1, "TAIFEX_FUT|TWFX_FUT|", "期貨", 1) +
                        IndexRecord(1, 1, "TAIFEX_FUT|TWFX_FUT|", "台指期", 2) +
                        IndexRecord(1, 2, "TAIFEX_FUT|TWFX_FUT|", "小台指", 3) +
                        IndexRecord(2, -1, "TWFX_OPT|", "選擇權", 4) + IndexRecord(2, 1, "TWFX_OPT|", "台指選", 5) +
                        IndexRecord(3, -1, "TAIFEX_FUT|", "舊期貨", 6) + IndexRecord(3, 1, "TAIFEX_FUT|", "舊台指", 7) +
                        QuoteServer::TextFrame(2, "0", 9, 14, "cnt=-1,exc=2,xtime=20260310,")));
    }
    std::vector<std::string> ContentsRequests() const
    {
        std::vector<std::string> texts;
        for (const QuoteClientFrame& f : server.Frames())
            if (f.kind == QuoteClientFrame::Request && f.format == 12 && f.subtype == 14)
                texts.push_back(f.text);
        return texts;
    }
    void SendContents(int sgrp, int grpid, const std::string& codes)
    {
        ASSERT_TRUE(server.Send(QuoteServer::TextFrame(2, "0", 12, 14,
                                                       "cnt=1,grptp=2,sgrp=" + std::to_string(sgrp) +
                                                           ",grpid=" + std::to_string(grpid) + ",sno=" + codes +
                                                           ",xtime=20260310090000,")));
    }
    // Under the list's own lock, which the link's frame thread fills it under.
    static std::size_t BoardSize(records::TBoardContents* board)
    {
        if (!board)
            return 0;
        std::lock_guard symbols(board->SymbolsLock);
        return board->Symbols.size();
    }
    // The dialog as the ladder opens it, with the catalogue in the store and the first board's
    // contents arrived.
    TFormSymbolSelector* OpenWithFirstBoard(bool stockAllowed = true)
    {
        SendCatalogue();
        EXPECT_TRUE(PumpUntil([] {
            int n = 0;
            pricelink::GetBoardContents([](void*, void* c) { ++*static_cast<int*>(c); }, &n);
            return n == 7;
        }));
        TFormSymbolSelector* dialog =
            symbolselector::ShowSymbolSelector(nullptr, {}, stockAllowed, Applied, &g_applied);
        EXPECT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 1; }));
        SendContents(1, 1, "2:65535:TXFD6|2:65535:TXF|2:65535:TXFE6");
        EXPECT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 2; }));
        return dialog;
    }
};

} // namespace

TEST_F(Selector, OpensOnTheFuturesTabAndFillsWhenItsBoardArrives)
{
    // Made before the catalogue: the catalogue's notice fills it.
    TFormSymbolSelector* dialog = symbolselector::ShowSymbolSelector(nullptr, {}, true, Applied, &g_applied);
    ASSERT_EQ(dialog, FormSymbolSelector);
    EXPECT_EQ(dialog->Caption(), "商品設定");
    EXPECT_EQ(dialog->Width(), 700);
    EXPECT_EQ(dialog->Height(), 540);
    EXPECT_EQ(dialog->ListBoxLevel1->Count(), 0);
    SendCatalogue();
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel1->Count() == 2; }));
    EXPECT_EQ(dialog->PageExch->ActivePageIndex(), 0);
    EXPECT_EQ(dialog->PageExch->PageCaption(0), "期權");
    EXPECT_EQ(Items(dialog->ListBoxLevel1), (std::vector<std::string>{"期貨", "選擇權"}));
    EXPECT_EQ(dialog->ListBoxLevel1->ItemIndex(), 0);
    EXPECT_EQ(Items(dialog->ListBoxLevel2), (std::vector<std::string>{"台指期", "小台指"}));
    EXPECT_EQ(dialog->ListBoxLevel2->ItemIndex(), 0);
    ASSERT_NE(dialog->RegisteredBoard(), nullptr);
    EXPECT_EQ(dialog->EditInputSymbol->Text(), "輸入代碼");
    ASSERT_TRUE(server.WaitUntil([&] { return !ContentsRequests().empty(); }));
    EXPECT_EQ(ContentsRequests(), (std::vector<std::string>{"grptp=2,sgrp=1,grpid=1,cpos=0,xtime=0,"}))
        << "one registration, one request";
    EXPECT_EQ(dialog->ListBoxLevel3->Count(), 0);

    // Another board's contents leave the lists alone; the registered board's fill the third level,
    // the underlying without a month left out.
    records::TBoardContents* registered = dialog->RegisteredBoard();
    auto* small = static_cast<records::TBoardContents*>(dialog->ListBoxLevel2->ItemObject(1));
    SendContents(1, 2, "2:65535:MXFD6");
    ASSERT_TRUE(PumpUntil([&] { return BoardSize(small) == 1; }));
    plat::test::PumpEvents();
    EXPECT_EQ(dialog->ListBoxLevel3->Count(), 0);
    SendContents(1, 1, "2:65535:TXFD6|2:65535:TXF|2:65535:TXFE6");
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 2; }));
    EXPECT_EQ(Items(dialog->ListBoxLevel3), (std::vector<std::string>{"台指期04", "台指期05"}));
    EXPECT_EQ(dialog->ListBoxLevel3->ItemObject(0), Symbol(2, "TXFD6"));
    EXPECT_EQ(dialog->RegisteredBoard(), registered);

    // The option group: its board is registered instead, and its series come by month, last day
    // and strike.
    ClickItem(dialog->ListBoxLevel1, 1);
    EXPECT_EQ(Items(dialog->ListBoxLevel2), (std::vector<std::string>{"台指選"}));
    ASSERT_TRUE(server.WaitUntil([&] { return ContentsRequests().size() == 2; }));
    EXPECT_EQ(ContentsRequests()[1], "grptp=2,sgrp=2,grpid=1,cpos=0,xtime=0,");
    SendContents(2, 1, "2:65535:TXO22000E6|2:65535:TXO22100D6|2:65535:TXO21900D6|2:65535:TXO22000D6");
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 4; }));
    EXPECT_EQ(
        Items(dialog->ListBoxLevel3),
        (std::vector<std::string>{"台指選04月21900C", "台指選04月22000C", "台指選04月22100C", "台指選05月22000C"}));
    EXPECT_LT(TFormSymbolSelector::CompareOptions(Symbol(2, "TXO22100D6"), Symbol(2, "TXO22000E6")), 0)
        << "month first";
    EXPECT_GT(TFormSymbolSelector::CompareOptions(Symbol(2, "TXO22100D6"), Symbol(2, "TXO21900D6")), 0);
    EXPECT_EQ(TFormSymbolSelector::CompareOptions(Symbol(2, "TXO22000D6"), Symbol(2, "TXO22000D6")), 0);
    modulewindows::Shot(dialog, "formsymbolselector.png");
}

TEST_F(Selector, AddsOnceFillsEmptyRowsMovesDeletesAndApplies)
{
    TFormSymbolSelector* dialog = OpenWithFirstBoard();
    records::TQuoteSymbolRecord* txo = Symbol(2, "TXO22000D6");
    dialog->SetSymbols({txo, nullptr}, true);
    EXPECT_EQ(dialog->GridSymbols->RowCount(), 3);
    EXPECT_EQ(dialog->GridSymbols->Cells(0, 0), "商品");
    EXPECT_EQ(dialog->GridSymbols->Cells(0, 1), "台指選04月22000C");
    EXPECT_TRUE(dialog->GridSymbols->HasButton(1, 1));

    // Both board symbols selected and added: the first fills the empty row, the second a new one.
    dialog->ListBoxLevel3->selectAll();
    QTest::mouseClick(dialog->ButtonAdd, Qt::LeftButton);
    EXPECT_EQ(dialog->ChosenSymbols(),
              (std::vector<records::TQuoteSymbolRecord*>{txo, Symbol(2, "TXFD6"), Symbol(2, "TXFE6")}));
    EXPECT_EQ(dialog->GridSymbols->Row(), 3);
    // Added again, a listed symbol only selects its row.
    dialog->GridSymbols->SetRow(1);
    dialog->ListBoxLevel3->clearSelection();
    dialog->ListBoxLevel3->item(0)->setSelected(true);
    QTest::mouseClick(dialog->ButtonAdd, Qt::LeftButton);
    EXPECT_EQ(dialog->GridSymbols->RowCount(), 4);
    EXPECT_EQ(dialog->GridSymbols->Row(), 2);

    // Row 1 never goes up, the last never down; a move keeps the row selected.
    dialog->GridSymbols->SetRow(1);
    QTest::mouseClick(dialog->ButtonMoveUp, Qt::LeftButton);
    EXPECT_EQ(dialog->ChosenSymbols()[0], txo);
    QTest::mouseClick(dialog->ButtonMoveDown, Qt::LeftButton);
    EXPECT_EQ(dialog->ChosenSymbols(),
              (std::vector<records::TQuoteSymbolRecord*>{Symbol(2, "TXFD6"), txo, Symbol(2, "TXFE6")}));
    EXPECT_EQ(dialog->GridSymbols->Row(), 2);
    EXPECT_EQ(dialog->GridSymbols->Cells(0, 2), "台指選04月22000C");
    dialog->GridSymbols->SetRow(3);
    QTest::mouseClick(dialog->ButtonMoveDown, Qt::LeftButton);
    EXPECT_EQ(dialog->ChosenSymbols()[2], Symbol(2, "TXFE6"));

    // A row's "刪除" takes that row out.
    dialog->show();
    plat::test::PumpEvents();
    const TRect button = dialog->GridSymbols->ButtonRect(1, 2);
    ASSERT_GT(button.Width(), 0);
    QTest::mouseClick(
        dialog->GridSymbols->viewport(), Qt::LeftButton, {},
        dialog->GridSymbols->viewport()->mapFrom(
            dialog->GridSymbols, QPoint(button.Left + button.Width() / 2, button.Top + button.Height() / 2)));
    EXPECT_EQ(dialog->ChosenSymbols(),
              (std::vector<records::TQuoteSymbolRecord*>{Symbol(2, "TXFD6"), Symbol(2, "TXFE6")}));
    EXPECT_EQ(dialog->GridSymbols->Cells(0, 2), "台指期05");

    // "套用" hands the list over in row order and closes the dialog.
    QTest::mouseClick(dialog->ButtonClose, Qt::LeftButton);
    ASSERT_EQ(g_applied.size(), 1u);
    EXPECT_EQ(g_applied[0], (std::vector<records::TQuoteSymbolRecord*>{Symbol(2, "TXFD6"), Symbol(2, "TXFE6")}));
    ASSERT_TRUE(PumpUntil([] { return FormSymbolSelector == nullptr; }));

    // The next "商品設定" makes a fresh dialog; "清除" empties its list and losing activation closes it
    // without applying.
    dialog = symbolselector::ShowSymbolSelector(nullptr, {txo}, true, Applied, &g_applied);
    QTest::mouseClick(dialog->ButtonClear, Qt::LeftButton);
    EXPECT_EQ(dialog->GridSymbols->RowCount(), 1);
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(dialog, &deactivate);
    ASSERT_TRUE(PumpUntil([] { return FormSymbolSelector == nullptr; }));
    EXPECT_EQ(g_applied.size(), 1u);
}

TEST_F(Selector, CodeSearchAndItsKeys)
{
    TFormSymbolSelector* dialog = OpenWithFirstBoard();
    dialog->show();
    dialog->activateWindow();
    dialog->EditInputSymbol->SetFocus();
    plat::test::PumpEvents();
    const std::vector<std::string> board = Items(dialog->ListBoxLevel3);

    // One character lists nothing; two list the listed series and the stock, by code; deleting
    // every character brings the board back.
    dialog->EditInputSymbol->selectAll();
    Type(dialog->EditInputSymbol, "T");
    EXPECT_EQ(dialog->ListBoxLevel3->Count(), 0);
    Type(dialog->EditInputSymbol, "X");
    EXPECT_EQ(Items(dialog->ListBoxLevel3),
              (std::vector<std::string>{"台指期04", "台指期05", "台指選04月21900C", "台指選04月22000C",
                                        "台指選05月22000C", "台指選04月22100C"}))
        << "by code; TXF without a month is left out";
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Backspace);
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Backspace);
    EXPECT_EQ(Items(dialog->ListBoxLevel3), board);
    EXPECT_EQ(dialog->EditInputSymbol->Text(), "輸入代碼");

    dialog->EditInputSymbol->selectAll();
    Type(dialog->EditInputSymbol, "23");
    EXPECT_EQ(Items(dialog->ListBoxLevel3), (std::vector<std::string>{"2330 台積電"})) << "sub-exchange 4 is left out";

    // Enter on one match adds it and empties the edit, which keeps the focus.
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Return);
    EXPECT_EQ(dialog->ChosenSymbols(), (std::vector<records::TQuoteSymbolRecord*>{Symbol(1, "2330")}));
    EXPECT_EQ(dialog->EditInputSymbol->Text(), "");
    EXPECT_EQ(dialog->focusWidget(), dialog->EditInputSymbol);

    // Enter on no match says so, and the box does not close the dialog.
    std::vector<plat::MessageBoxInfo> boxes;
    plat::SetMessageBoxAnswerer([&](const plat::MessageBoxInfo& info) {
        boxes.push_back(info);
        QEvent deactivate(QEvent::WindowDeactivate);
        QApplication::sendEvent(dialog, &deactivate);
        return 1;
    });
    Type(dialog->EditInputSymbol, "ZZ9");
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Return);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "找不到商品 : ZZ9");
    EXPECT_EQ(boxes[0].caption, "商品設定");
    plat::test::PumpEvents();
    EXPECT_EQ(FormSymbolSelector, dialog);

    // Enter on several selects the first and hands the focus to the list, where Enter adds only
    // the item at the list's position; Escape there brings the board back and the focus to the edit.
    dialog->EditInputSymbol->selectAll();
    Type(dialog->EditInputSymbol, "TXO");
    ASSERT_EQ(dialog->ListBoxLevel3->Count(), 4);
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Return);
    EXPECT_EQ(dialog->ListBoxLevel3->ItemIndex(), 0);
    EXPECT_EQ(dialog->focusWidget(), dialog->ListBoxLevel3);
    QTest::keyClick(dialog->ListBoxLevel3, Qt::Key_Down);
    dialog->ListBoxLevel3->item(3)->setSelected(true);
    QTest::keyClick(dialog->ListBoxLevel3, Qt::Key_Return);
    EXPECT_EQ(dialog->ChosenSymbols(),
              (std::vector<records::TQuoteSymbolRecord*>{Symbol(1, "2330"), Symbol(2, "TXO22000D6")}));
    QTest::keyClick(dialog->ListBoxLevel3, Qt::Key_Escape);
    EXPECT_EQ(Items(dialog->ListBoxLevel3), board);
    EXPECT_EQ(dialog->focusWidget(), dialog->EditInputSymbol);

    // Escape in the edit brings the board back too.
    dialog->EditInputSymbol->selectAll();
    Type(dialog->EditInputSymbol, "MX");
    EXPECT_EQ(Items(dialog->ListBoxLevel3), (std::vector<std::string>{"小台指04"}));
    QTest::keyClick(dialog->EditInputSymbol, Qt::Key_Escape);
    EXPECT_EQ(Items(dialog->ListBoxLevel3), board);
    // A double click adds the item under it.
    QTest::mouseDClick(dialog->ListBoxLevel3->viewport(), Qt::LeftButton, {},
                       dialog->ListBoxLevel3->visualItemRect(dialog->ListBoxLevel3->item(1)).center());
    EXPECT_EQ(dialog->ChosenSymbols().back(), Symbol(2, "TXFE6"));
    modulewindows::Shot(dialog, "formsymbolselector-chosen.png");
}

TEST_F(Selector, WithoutSecuritiesTheStockTabAndCodesAreHidden)
{
    TFormSymbolSelector* dialog = OpenWithFirstBoard(false);
    EXPECT_FALSE(dialog->StockAllowed());
    EXPECT_FALSE(dialog->PageExch->Tabs()->isTabVisible(1));
    dialog->EditInputSymbol->SetFocus();
    dialog->EditInputSymbol->selectAll();
    Type(dialog->EditInputSymbol, "2330");
    EXPECT_EQ(dialog->ListBoxLevel3->Count(), 0);

    // With securities the tab shows; the catalogue has no group of its set, so its lists stay empty.
    dialog->SetSymbols({}, true);
    EXPECT_TRUE(dialog->PageExch->Tabs()->isTabVisible(1));
    dialog->PageExch->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(dialog->ListBoxLevel1->Count(), 0);
    EXPECT_EQ(dialog->ListBoxLevel3->Count(), 0);
}

// The ladder's window is centred on and the dialog stays on top when the ladder does.
TEST_F(Selector, CentredOverTheLadderAndOnTopWithIt)
{
    TForm ladder(nullptr);
    ladder.SetBounds(0, 50, 800, 700);
    ladder.SetFormStyle(fsStayOnTop);
    TFormSymbolSelector* dialog = symbolselector::ShowSymbolSelector(&ladder, {}, true, nullptr, nullptr);
    EXPECT_EQ(dialog->Left(), (800 - 700) / 2);
    EXPECT_EQ(dialog->Top(), 50 + (700 - 540) / 2);
    EXPECT_EQ(dialog->FormStyle(), fsStayOnTop);
    EXPECT_EQ(symbolselector::ShowSymbolSelector(&ladder, {}, true, nullptr, nullptr), dialog) << "one a module";

    // A small ladder inside a frame near the screen's top: centred on its place on the screen,
    // the dialog stays inside the work area, its top (and title) not above it.
    QWidget frame;
    frame.setGeometry(0, 0, 800, 700);
    frame.show();
    TForm inner(nullptr);
    inner.setParent(&frame);
    inner.SetBounds(250, 10, 300, 120);
    inner.show();
    dialog = symbolselector::ShowSymbolSelector(&inner, {}, true, nullptr, nullptr);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(dialog->Top(), area.top());
    EXPECT_EQ(dialog->Left(), inner.mapToGlobal(QPoint(0, 0)).x() + (300 - dialog->Width()) / 2);
}

namespace {

// PriceLink logged in to a local market in the test's process, as the terminal's run command
// serves it: its exchange-2 boards are the futures by product and the option chain.
struct SelectorLocalMarket : ::testing::Test, plat::test::LocalMarketQuotes {
    plat::test::TempAppRoot root;

    void SetUp() override
    {
        ASSERT_FALSE(g_appRoot.empty());
        g_applied.clear();
        setenv("XDG_CONFIG_HOME", (root.Path() + "userconfig").c_str(), 1);
        ASSERT_NO_FATAL_FAILURE(OpenMarketQuotes(LOCALMARKET_DATA, 20, false));
    }
    void TearDown() override
    {
        delete FormSymbolSelector;
        CloseMarketQuotes();
        unsetenv("XDG_CONFIG_HOME");
    }
};

} // namespace

TEST_F(SelectorLocalMarket, ListsTheMarketsFuturesAndOptionBoardsAndHandsBackTheNearMonth)
{
    TFormSymbolSelector* dialog = symbolselector::ShowSymbolSelector(nullptr, {}, true, Applied, &g_applied);
    // The catalogue comes with the log-in; its notice fills the dialog if it was not there yet.
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel1->Count() == 2; }));
    EXPECT_EQ(dialog->PageExch->ActivePageIndex(), 0);
    EXPECT_EQ(Items(dialog->ListBoxLevel1), (std::vector<std::string>{"期貨", "選擇權"}));
    EXPECT_EQ(Items(dialog->ListBoxLevel2), (std::vector<std::string>{"台股期貨", "小型台指"}));
    // The near month and the one after, when the board's contents have come.
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 2; }));
    auto* nearMonth = static_cast<records::TQuoteSymbolRecord*>(dialog->ListBoxLevel3->ItemObject(0));
    ASSERT_NE(nearMonth, nullptr);
    EXPECT_EQ(std::string(nearMonth->Key.sno).rfind("TXF", 0), 0u) << nearMonth->Key.sno;

    ClickItem(dialog->ListBoxLevel1, 1);
    ASSERT_EQ(dialog->ListBoxLevel2->Count(), 1);
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 44; }))
        << "the chain's calls and puts of both months";

    dialog->ListBoxLevel3->clearSelection();
    ClickItem(dialog->ListBoxLevel1, 0);
    ASSERT_TRUE(PumpUntil([&] { return dialog->ListBoxLevel3->Count() == 2; }));
    dialog->ListBoxLevel3->item(0)->setSelected(true);
    QTest::mouseClick(dialog->ButtonAdd, Qt::LeftButton);
    modulewindows::Shot(dialog, "formsymbolselector-localmarket.png");
    QTest::mouseClick(dialog->ButtonClose, Qt::LeftButton);
    ASSERT_EQ(g_applied.size(), 1u);
    EXPECT_EQ(g_applied[0], std::vector<records::TQuoteSymbolRecord*>{nearMonth});
}

} // namespace formsymbolselector_test
